#include "relvane/scripts/special_dateedit.h"

#include <QPushButton>
#include <QTimer>

#include "relvane/scripts/special_edit_buttons.h"

namespace {
int Days_In_Month(int month)
{
    return QDate(Special_DateEdit::Year, month, 1).daysInMonth();
}
} // namespace

Special_DateEdit::Special_DateEdit(QWidget *parent)
    : QDateEdit(parent)
{
    Button_Month_Up = Special_Edit::Make_Button(this, true, "Button_Month_Up");
    Button_Month_Down = Special_Edit::Make_Button(this, false, "Button_Month_Down");
    Button_Day_Up = Special_Edit::Make_Button(this, true, "Button_Day_Up");
    Button_Day_Down = Special_Edit::Make_Button(this, false, "Button_Day_Down");
    Repeat_Timer = new QTimer(this);
    Repeat_Timer->setObjectName(QStringLiteral("Repeat_Timer"));
    Repeat_Timer->setInterval(Special_Edit::Repeat_Interval_Ms);
    connect(Repeat_Timer, &QTimer::timeout, this, &Special_DateEdit::sl_checkPressingButton);
    installEventFilter(this);
}

Special_DateEdit::~Special_DateEdit() = default;

bool Special_DateEdit::setDay(int day)
{
    const int month = date().month();
    const bool valid = day >= 0 && day <= Days_In_Month(month);
    setDate(QDate(Year, month, valid && day > 0 ? day : 1));
    Day_Out_Of_Range = !valid;
    update();
    return valid;
}

bool Special_DateEdit::setMonth(int month)
{
    const unsigned value = unsigned(month);
    const bool valid = value <= 12;
    const int shown = valid && value > 0 ? int(value) : 1;
    // A day the new month lacks is limited to its last day, as stepping does.
    setDate(QDate(Year, shown, qMin(date().day(), Days_In_Month(shown))));
    Month_Out_Of_Range = !valid;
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
        setCurrentSection(QDateTimeEdit::DaySection);
    } else {
        if (up)
            month = month >= 12 ? 1 : month + 1;
        else
            month = month <= 1 ? 12 : month - 1;
        day = day <= 0 ? Days_In_Month(month) : qMin(day, Days_In_Month(month));
        setCurrentSection(QDateTimeEdit::MonthSection);
    }
    setDate(QDate(Year, month, day));
    Month_Out_Of_Range = false;
    update();
}

bool Special_DateEdit::eventFilter(QObject *watched, QEvent *event)
{
    const Special_Edit::Buttons buttons{Button_Day_Up, Button_Day_Down, Button_Month_Up, Button_Month_Down};
    const auto step = [this](bool left, bool up) { stepSection(left, up); };
    if (Special_Edit::Take(this, buttons, watched, event, currentSection() == QDateTimeEdit::DaySection, Repeat_Timer,
                           Repeat_On_Day, Repeat_Up, step))
        return true;
    return QDateEdit::eventFilter(watched, event);
}

void Special_DateEdit::sl_checkPressingButton()
{
    Special_Edit::Repeat_Tick(Repeat_Timer, Repeat_On_Day, Repeat_Up, [this](bool left, bool up) { stepSection(left, up); });
}

void Special_DateEdit::paintEvent(QPaintEvent *)
{
    Special_Edit::Paint(this, {Button_Day_Up, Button_Day_Down, Button_Month_Up, Button_Month_Down},
                        Day_Out_Of_Range || Month_Out_Of_Range);
}

void Special_DateEdit::showEvent(QShowEvent *)
{
    setAlignment(Qt::AlignCenter);
    setDisplayFormat(QStringLiteral("dd MMM"));
    setMinimumWidth(100);
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    setMaximumDate(QDate(3000, 1, 1));
}
