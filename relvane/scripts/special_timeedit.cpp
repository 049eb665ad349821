#include "relvane/scripts/special_timeedit.h"

#include <QPushButton>
#include <QTimer>

#include "relvane/scripts/special_edit_buttons.h"

Special_TimeEdit::Special_TimeEdit(QWidget *parent)
    : QTimeEdit(parent)
{
    Button_Hour_Up = Special_Edit::Make_Button(this, true, "Button_Hour_Up");
    Button_Hour_Down = Special_Edit::Make_Button(this, false, "Button_Hour_Down");
    Button_Minute_Up = Special_Edit::Make_Button(this, true, "Button_Minute_Up");
    Button_Minute_Down = Special_Edit::Make_Button(this, false, "Button_Minute_Down");
    Repeat_Timer = new QTimer(this);
    Repeat_Timer->setObjectName(QStringLiteral("Repeat_Timer"));
    Repeat_Timer->setInterval(Special_Edit::Repeat_Interval_Ms);
    connect(Repeat_Timer, &QTimer::timeout, this, &Special_TimeEdit::sl_checkPressingButton);
    installEventFilter(this);
}

Special_TimeEdit::~Special_TimeEdit() = default;

bool Special_TimeEdit::setHour(int hour)
{
    const bool valid = unsigned(hour) <= 23;
    setTime(QTime(valid ? hour : 0, time().minute(), 0));
    Hour_Out_Of_Range = !valid;
    update();
    return valid;
}

bool Special_TimeEdit::setMinute(int minute)
{
    const bool valid = minute >= 0 && minute <= 59;
    setTime(QTime(time().hour(), valid ? minute : 0, 0));
    Minute_Out_Of_Range = !valid;
    update();
    return valid;
}

void Special_TimeEdit::stepSection(bool hour_section, bool up)
{
    int hour = time().hour();
    int minute = time().minute();
    if (hour_section) {
        if (up)
            hour = hour >= 23 ? 0 : hour + 1;
        else
            hour = hour <= 0 ? 23 : hour - 1;
        setCurrentSection(QDateTimeEdit::HourSection);
    } else {
        if (up)
            minute = minute >= 59 ? 0 : minute + 1;
        else
            minute = minute <= 0 ? 59 : minute - 1;
        setCurrentSection(QDateTimeEdit::MinuteSection);
    }
    setTime(QTime(hour, minute, 0));
    Minute_Out_Of_Range = false;
    update();
}

bool Special_TimeEdit::eventFilter(QObject *watched, QEvent *event)
{
    const Special_Edit::Buttons buttons{Button_Hour_Up, Button_Hour_Down, Button_Minute_Up, Button_Minute_Down};
    const auto step = [this](bool left, bool up) { stepSection(left, up); };
    if (Special_Edit::Take(this, buttons, watched, event, currentSection() == QDateTimeEdit::HourSection, Repeat_Timer,
                           Repeat_On_Hour, Repeat_Up, step))
        return true;
    return QTimeEdit::eventFilter(watched, event);
}

void Special_TimeEdit::sl_checkPressingButton()
{
    Special_Edit::Repeat_Tick(Repeat_Timer, Repeat_On_Hour, Repeat_Up, [this](bool left, bool up) { stepSection(left, up); });
}

void Special_TimeEdit::paintEvent(QPaintEvent *)
{
    Special_Edit::Paint(this, {Button_Hour_Up, Button_Hour_Down, Button_Minute_Up, Button_Minute_Down},
                        Minute_Out_Of_Range || Hour_Out_Of_Range);
}

void Special_TimeEdit::showEvent(QShowEvent *)
{
    setAlignment(Qt::AlignCenter);
    setDisplayFormat(QStringLiteral("HH:mm"));
    setMinimumWidth(100);
    setButtonSymbols(QAbstractSpinBox::NoButtons);
}
