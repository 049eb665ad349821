#pragma once

#include <QDialog>

#include <functional>

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QWidget;

// The start window: the application's main window, shown first; "OK" hides
// it for good and shows the configurator, its close box ends the program.
class TStartForm : public QDialog
{
    Q_OBJECT
public:
    explicit TStartForm(std::function<void()> terminate, QWidget *parent = nullptr);

    void setMainForm(QWidget *mainForm) { m_mainForm = mainForm; }

    QLabel *Image1;
    QGroupBox *GroupBox1;
    QWidget *PnlStart;
    QPlainTextEdit *memTipPKO;
    QPushButton *btmOkStartForm;

    void btmOkStartFormClick();

protected:
    void reject() override;

private:
    QWidget *m_mainForm = nullptr;
    std::function<void()> m_terminate;
    bool m_handedOver = false;
};
