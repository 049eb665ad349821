#pragma once

#include <QTimeEdit>

class QPushButton;
class QTimer;

// Hour-and-minute editor of the script calendar, shown as "HH:mm", with the arrow
// buttons, stepping, auto-repeat and red out-of-range mark of Special_DateEdit.
// Seconds are always 0; minutes never carry into hours.
class Special_TimeEdit : public QTimeEdit
{
    Q_OBJECT

public:
    explicit Special_TimeEdit(QWidget *parent = nullptr);
    ~Special_TimeEdit() override;

    // Out of 0..23 (or 0..59) sets 0 and marks the widget red.
    bool setHour(int hour);
    bool setMinute(int minute);
    void stepSection(bool hour_section, bool up);

    bool hourOutOfRange() const { return Hour_Out_Of_Range; }
    bool minuteOutOfRange() const { return Minute_Out_Of_Range; }

    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    void sl_checkPressingButton();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool Minute_Out_Of_Range = false;
    bool Hour_Out_Of_Range = false;
    QTimer *Repeat_Timer = nullptr;
    bool Repeat_On_Hour = false;
    bool Repeat_Up = false;
    QPushButton *Button_Hour_Up = nullptr;
    QPushButton *Button_Hour_Down = nullptr;
    QPushButton *Button_Minute_Up = nullptr;
    QPushButton *Button_Minute_Down = nullptr;
};
