#pragma once

#include "relvane/scripts/special_edit_buttons.h"

// Day-and-month editor of the script calendar, shown as "dd MMM", on the arrow
// buttons of Special_Edit_Buttons (day on the left, month on the right).
//  - Every date it sets lies in 2024, a leap year, so 29 February exists.
//  - Stepping wraps inside each section; a month step limits the day to the
//    new month's last day.
class Special_DateEdit : public Special_Edit_Buttons<QDateEdit>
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
    void stepSection(bool day_section, bool up) override;

    bool dayOutOfRange() const { return Left_Out_Of_Range; }
    bool monthOutOfRange() const { return Right_Out_Of_Range; }

public slots:
    void sl_checkPressingButton();

protected:
    void showEvent(QShowEvent *event) override;
};
