/*
 * Turns setter calls and arrow steps into whole dates that exist before setDate gets them, since
 * an invalid QDate could not be shown. The setters put 1 in place of an impossible number and
 * raise the mark that the base class paints red. Steps arrive from the base's event filter, or
 * from its timer through the slot connected in the constructor, and wrap by hand.
 */
#include "relvane/scripts/special_dateedit.h"

#include <QTimer>

namespace {
int Days_In_Month(int month)
{
    return QDate(Special_DateEdit::Year, month, 1).daysInMonth();
}
} // namespace

Special_DateEdit::Special_DateEdit(QWidget *parent)
    : Special_Edit_Buttons(parent, {"Month", false}, {"Day", true}, QDateTimeEdit::DaySection,
                           QStringLiteral("dd MMM"))
{
    connect(Repeat_Timer, &QTimer::timeout, this, &Special_DateEdit::sl_checkPressingButton);
}

Special_DateEdit::~Special_DateEdit() = default;

bool Special_DateEdit::setDay(int day)
{
    // Judged against the month shown now, so set the month first: while April is current, day 31
    // is refused and marked, even if setMonth(5) follows.
    const int month = date().month();
    const bool valid = day >= 0 && day <= Days_In_Month(month);
    setDate(QDate(Year, month, valid && day > 0 ? day : 1));
    Left_Out_Of_Range = !valid;
    update();
    return valid;
}

bool Special_DateEdit::setMonth(int month)
{
    // As unsigned, a negative number becomes huge, so one comparison rejects both ends.
    const unsigned value = unsigned(month);
    const bool valid = value <= 12;
    const int shown = valid && value > 0 ? int(value) : 1;
    // A day the new month lacks is limited to its last day, as stepping does.
    setDate(QDate(Year, shown, qMin(date().day(), Days_In_Month(shown))));
    Right_Out_Of_Range = !valid;
    update();
    return valid;
}

void Special_DateEdit::stepSection(bool day_section, bool up)
{
    int day = date().day();
    int month = date().month();
    if (day_section) {
        if (up) {
            ++day;
            if (day > Days_In_Month(month))
                day = 1;
        } else {
            --day;
            if (day <= 0)
                day = Days_In_Month(month);
        }
        // Makes the stepped section current, so the next Up or Down key goes on with it.
        setCurrentSection(QDateTimeEdit::DaySection);
    } else {
        if (up)
            month = month >= 12 ? 1 : month + 1;
        else
            month = month <= 1 ? 12 : month - 1;
        // 31 March stepped up gives 30 April; the next step gives 30 May, as the earlier 31 is not
        // remembered.
        day = day <= 0 ? Days_In_Month(month) : qMin(day, Days_In_Month(month));
        setCurrentSection(QDateTimeEdit::MonthSection);
    }
    setDate(QDate(Year, month, day));
    Right_Out_Of_Range = false;
    update();
}

void Special_DateEdit::sl_checkPressingButton()
{
    Repeat_Tick();
}

void Special_DateEdit::showEvent(QShowEvent *event)
{
    Special_Edit_Buttons::showEvent(event);
    setMaximumDate(QDate(3000, 1, 1));
}
