#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

// The modal progress form of a device sequence. The abort button only raises a
// flag; the running sequence looks at it when its next answer arrives.
class QTimer;

class FormWaiting : public QWidget
{
    Q_OBJECT

public:
    explicit FormWaiting(QWidget *parent = nullptr);

    void Set_Operation(const QString &text, int minimum, int maximum, bool abortShown);
    void Step();
    void Set_Maximum(int maximum);
    void Set_Text(const QString &text);
    bool Is_Aborted() const { return Abort_Requested; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *label = nullptr;
    QProgressBar *progressBar = nullptr;
    QPushButton *pushButton_Abort = nullptr;
    QTimer *Step_Timer = nullptr;
    int Steps_Value = 0;
    bool Abort_Requested = false;
    static constexpr int kStepShowMs = 40;
};
