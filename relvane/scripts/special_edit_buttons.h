#pragma once

#include <QDateTimeEdit>

#include <array>

class QPushButton;
class QTimer;

// What Special_DateEdit and Special_TimeEdit share: an editor of two sections
// of text, each stepped by a column of two arrow buttons of its own.
//  - The left column steps the left section (day; hour), the right column the
//    right one (month; minute); the upper button of a column steps up.
//  - A wheel turn steps the section of the half it is over, Up / Down the
//    current section, a press or double click on a button its section. While
//    the editor is disabled nothing steps; the event goes no further either way.
//  - A button held repeats its step every Repeat_Interval_Ms while the left
//    mouse button alone is down (where the pointer is plays no part); the
//    button itself never looks pressed nor emits clicked.
//  - A value set from outside out of range marks its section: the editor is
//    red while either mark stands.
//  - The base class is not painted: the editor's own line edit draws the text.
//    Each show sets the look: centred, the display format, at least 100
//    pixels wide, no spin buttons.
template <class Base>
class Special_Edit_Buttons : public Base
{
public:
    static constexpr int Repeat_Interval_Ms = 250;

    // One step of the left section or the right one.
    virtual void stepSection(bool left_section, bool up) = 0;

    bool eventFilter(QObject *watched, QEvent *event) override;

protected:
    // A column of buttons: "Day" names them Button_Day_Up and Button_Day_Down.
    struct Column
    {
        const char *Name;
        bool Left;
    };

    // The first column's buttons are made first, then the second's, then
    // Repeat_Timer. Up / Down step the left section while left_section is
    // current, else the right one.
    Special_Edit_Buttons(QWidget *parent, Column first, Column second, QDateTimeEdit::Section left_section,
                         const QString &display_format);

    // A tick of Repeat_Timer: one more step while the left mouse button alone
    // is held, else the timer stops.
    void Repeat_Tick();

    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

    bool Left_Out_Of_Range = false;
    bool Right_Out_Of_Range = false;
    QTimer *Repeat_Timer = nullptr;

private:
    enum Arrow { Left_Up, Left_Down, Right_Up, Right_Down };

    void Make_Column(const Column &column);

    QDateTimeEdit::Section Left_Section;
    QString Display_Format;
    bool Repeat_Left = false;
    bool Repeat_Up = false;
    std::array<QPushButton *, 4> Arrows{};
};

extern template class Special_Edit_Buttons<QDateEdit>;
extern template class Special_Edit_Buttons<QTimeEdit>;
