#pragma once

#include "relvane/scripts/special_edit_buttons.h"

// Hour-and-minute editor of the script calendar, shown as "HH:mm", on the
// arrow buttons of Special_Edit_Buttons (hour on the left, minute on the right).
//  - Seconds are always 0; minutes never carry into hours.
//  - Stepping wraps inside each section.
//  - Out of 0..23 (or 0..59) a setter sets 0 and marks its section.
class Special_TimeEdit : public Special_Edit_Buttons<QTimeEdit>
{
    Q_OBJECT

public:
    explicit Special_TimeEdit(QWidget *parent = nullptr);
    ~Special_TimeEdit() override;

    bool setHour(int hour);
    bool setMinute(int minute);
    void stepSection(bool hour_section, bool up) override;

    bool hourOutOfRange() const { return Left_Out_Of_Range; }
    bool minuteOutOfRange() const { return Right_Out_Of_Range; }

public slots:
    void sl_checkPressingButton();
};
