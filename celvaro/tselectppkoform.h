#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class TMainForm;

namespace corvalde::vcl {
class RadioGroup;
}

// The variant dialog: the one family "УОО Brivon-VOD4" and its four
// executions. "ОК" (and a click on the family) applies the communicator's
// layout and the chosen variant to the main window; the close box leaves
// without a variant. The choices stay for the next opening.
class TSelectPPKOForm : public QWidget
{
    Q_OBJECT
public:
    explicit TSelectPPKOForm(TMainForm *mainForm, QWidget *parent = nullptr);

    QLabel *lblSelectPPKO;
    corvalde::vcl::RadioGroup *rdgSelectPPKO;
    QLabel *lblIspol_11;
    QComboBox *cbIspol_VOD4;
    QPushButton *btmSelectOK;

    void btmSelectOKClick();
    void FormClose();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // No family chosen: the type is not determined.
    void leaveWithoutFamily();
    void backToMainForm();

    TMainForm *m_mainForm;
};
