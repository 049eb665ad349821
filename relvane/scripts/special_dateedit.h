#pragma once

#include <QDateEdit>

class QPushButton;
class QTimer;

// Day-and-month editor of the script calendar, shown as "dd MMM". Every date it sets
// lies in 2024 (a leap year, so 29 February exists); four arrow buttons of its own
// step the day (left) and the month (right), wrapping inside each section, with
// auto-repeat while a button is held. A value set from outside that is out of range
// marks the widget red.
class Special_DateEdit : public QDateEdit
{
    Q_OBJECT

public:
    static constexpr int Year = 2024;

    explicit Special_DateEdit(QWidget *parent = nullptr);
    ~Special_DateEdit() override;

    // 0 shows day 1 and is valid; beyond the month or negative shows day 1, marked.
    bool setDay(int day);
    // 0 shows January and is valid; beyond 12 or negative shows January, marked. The
    // day is limited to the new month's last day.
    bool setMonth(int month);
    void stepSection(bool day_section, bool up);

    bool dayOutOfRange() const { return Day_Out_Of_Range; }
    bool monthOutOfRange() const { return Month_Out_Of_Range; }

    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    void sl_checkPressingButton();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool Day_Out_Of_Range = false;
    bool Month_Out_Of_Range = false;
    QTimer *Repeat_Timer = nullptr;
    bool Repeat_On_Day = false;
    bool Repeat_Up = false;
    QPushButton *Button_Month_Up = nullptr;
    QPushButton *Button_Month_Down = nullptr;
    QPushButton *Button_Day_Up = nullptr;
    QPushButton *Button_Day_Down = nullptr;
};
