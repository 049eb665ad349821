#pragma once

#include <array>

#include "sentrel/forms/paneltypeform.h"

class QComboBox;
class TMainForm;

// The panel type dialog. A family choice sets the family's model code and
// enables its execution list; an execution choice sets the model, the type
// label and the main window's layout at once. "ОК" leaves with an empty
// dialog for the next opening, the close box with the choice kept.
class TSelectPPKOForm : public PanelTypeForm
{
    Q_OBJECT
public:
    explicit TSelectPPKOForm(TMainForm *mainForm, QWidget *parent = nullptr);

    QComboBox *cbIspol_11 = nullptr;
    QComboBox *cbIspol_14 = nullptr;
    QComboBox *cbIspol_15 = nullptr;
    QComboBox *cbIspol_16 = nullptr;
    QComboBox *cbIspol_VOD4 = nullptr;

    void rdgSelectPPKOClick();
    void cbIspol_11Change();
    void cbIspol_14Change();
    void cbIspol_15Change();
    void cbIspol_16Change();
    void cbIspol_VOD4Change();
    void btmSelectOKClick();
    // The family loses its choice, every list is disabled and emptied.
    void ResetPanelTypeChoice();

private:
    // The execution lists by family, in the order of rdgSelectPPKO's items.
    std::array<QComboBox *, 5> lists() const;
    void executionChosen(int family);

    TMainForm *m_mainForm;
};
