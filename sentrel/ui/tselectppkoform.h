#pragma once

#include <QWidget>

#include <array>

class QComboBox;
class QLabel;
class QPushButton;
class TMainForm;

namespace corvalde::vcl {
class RadioGroup;
}

// The panel type dialog. A family choice sets the family's model code and
// enables its execution list; an execution choice sets the model, the type
// label and the main window's layout at once. "ОК" leaves with an empty
// dialog for the next opening, the close box with the choice kept. The main
// window takes no input while the dialog is up, so the dialog is a window of
// its own: a child window would be disabled with it.
class TSelectPPKOForm : public QWidget
{
    Q_OBJECT
public:
    explicit TSelectPPKOForm(TMainForm *mainForm, QWidget *parent = nullptr);

    QLabel *lblSelectPPKO = nullptr;
    corvalde::vcl::RadioGroup *rdgSelectPPKO = nullptr;
    QLabel *lblIspol_11 = nullptr;
    QComboBox *cbIspol_11 = nullptr;
    QComboBox *cbIspol_14 = nullptr;
    QComboBox *cbIspol_15 = nullptr;
    QComboBox *cbIspol_16 = nullptr;
    QComboBox *cbIspol_VOD4 = nullptr;
    QPushButton *btmSelectOK = nullptr;

    void rdgSelectPPKOClick();
    void cbIspol_11Change();
    void cbIspol_14Change();
    void cbIspol_15Change();
    void cbIspol_16Change();
    void cbIspol_VOD4Change();
    void btmSelectOKClick();
    void FormClose();
    // The family loses its choice, every list is disabled and emptied.
    void ResetPanelTypeChoice();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // The execution lists by family, in the order of rdgSelectPPKO's items.
    std::array<QComboBox *, 5> lists() const;
    void executionChosen(int family);
    void leaveWithoutFamily();

    TMainForm *m_mainForm;
};
