#pragma once

#include "sentrel/forms/paneltypeform.h"

class QComboBox;
class TMainForm;

// The variant dialog: the one family "УОО Brivon-VOD4" and its four
// executions. "ОК" (and a click on the family) applies the communicator's
// layout and the chosen variant to the main window; the close box leaves
// without a variant. The choices stay for the next opening.
class TSelectPPKOForm : public PanelTypeForm
{
    Q_OBJECT
public:
    explicit TSelectPPKOForm(TMainForm *mainForm, QWidget *parent = nullptr);

    QComboBox *cbIspol_VOD4 = nullptr;

    void btmSelectOKClick();

private:
    TMainForm *m_mainForm;
};
