#pragma once

#include <QWidget>

class PanelMainForm;
class QCloseEvent;
class QLabel;
class QPushButton;

namespace corvalde::vcl {
class RadioGroup;
}

// What the configurators' panel type dialog has alike; each program adds its
// families, its execution lists and what choosing them applies.
//  - A window of its own, "Выбор типа ППКО", with the system menu's close box
//    alone: the main window takes no input while the dialog is up, and a child
//    window would be disabled with it. It opens with "Выберите" (bold, italic,
//    underlined).
//  - Leaving with no family chosen sets the type label to "Тип прибора не
//    определен" and the model code to 0.
//  - "ОК" (leaveToMainForm): so, then the main window shown and enabled, the
//    dialog disabled and hidden.
//  - The close box (FormClose): so, then the main window enabled, the dialog
//    disabled and hidden, the main window shown; the choices stay as they are.
class PanelTypeForm : public QWidget
{
    Q_OBJECT
public:
    QLabel *lblSelectPPKO = nullptr;
    corvalde::vcl::RadioGroup *rdgSelectPPKO = nullptr;
    QLabel *lblIspol_11 = nullptr;
    QPushButton *btmSelectOK = nullptr;

    void FormClose();

protected:
    // Makes lblSelectPPKO; the program makes the rest.
    PanelTypeForm(PanelMainForm *mainForm, QWidget *parent);
    void closeEvent(QCloseEvent *event) override;
    void leaveWithoutFamily();
    void leaveToMainForm();

private:
    PanelMainForm *m_mainWindow;
};
