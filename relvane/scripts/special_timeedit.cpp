/*
 * Turns setter calls and arrow steps into whole QTime values. A setter changes one section, keeps
 * the other and raises the mark that the base class paints red when the number is out of range.
 * Steps come from the base's event filter, or from its timer through the slot connected in the
 * constructor; they wrap by hand, so 59 goes to 0 with the hour unchanged.
 */
#include "relvane/scripts/special_timeedit.h"

#include <QTimer>

Special_TimeEdit::Special_TimeEdit(QWidget *parent)
    : Special_Edit_Buttons(parent, {"Hour", true}, {"Minute", false}, QDateTimeEdit::HourSection,
                           QStringLiteral("HH:mm"))
{
    connect(Repeat_Timer, &QTimer::timeout, this, &Special_TimeEdit::sl_checkPressingButton);
}

Special_TimeEdit::~Special_TimeEdit() = default;

bool Special_TimeEdit::setHour(int hour)
{
    // As unsigned, -1 becomes a huge number, so one comparison rejects both ends.
    const bool valid = unsigned(hour) <= 23;
    setTime(QTime(valid ? hour : 0, time().minute(), 0));
    Left_Out_Of_Range = !valid;
    update();
    return valid;
}

bool Special_TimeEdit::setMinute(int minute)
{
    const bool valid = minute >= 0 && minute <= 59;
    setTime(QTime(time().hour(), valid ? minute : 0, 0));
    Right_Out_Of_Range = !valid;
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
        // Makes the stepped section current, so the next Up or Down key goes on with the hour.
        setCurrentSection(QDateTimeEdit::HourSection);
    } else {
        if (up)
            minute = minute >= 59 ? 0 : minute + 1;
        else
            minute = minute <= 0 ? 59 : minute - 1;
        setCurrentSection(QDateTimeEdit::MinuteSection);
    }
    setTime(QTime(hour, minute, 0));
    Right_Out_Of_Range = false;
    update();
}

void Special_TimeEdit::sl_checkPressingButton()
{
    Repeat_Tick();
}
