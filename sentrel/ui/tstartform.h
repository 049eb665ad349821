#pragma once

#include <QDialog>

class QPlainTextEdit;
class QProgressBar;
class QTimer;
class TMainForm;

namespace corvalde {
class Clock;
}

// The splash: shown first, it hands over to the main window once, about a
// second after start.
class TStartForm : public QDialog
{
    Q_OBJECT
public:
    TStartForm(TMainForm *mainForm, corvalde::Clock *clock, QWidget *parent = nullptr);

    QPlainTextEdit *Memo1;
    QProgressBar *pbStart;
    QTimer *Timer1;

public slots:
    void Timer1Timer();

private:
    TMainForm *m_mainForm;
    corvalde::Clock *m_clock;
};
