#pragma once

#include <functional>

class QAbstractSpinBox;
class QEvent;
class QObject;
class QPushButton;
class QTimer;

// What Special_DateEdit and Special_TimeEdit share: their four arrow buttons, the
// painting that places them, and the reading of wheel, key and button input. The left
// column of buttons steps the left section of the text (day; hour), the right column
// the right one (month; minute); the upper button of a column steps up.
namespace Special_Edit {

// Auto-repeat period while an arrow button is held.
constexpr int Repeat_Interval_Ms = 250;

struct Buttons
{
    QPushButton *Left_Up = nullptr;
    QPushButton *Left_Down = nullptr;
    QPushButton *Right_Up = nullptr;
    QPushButton *Right_Down = nullptr;
};

// A child arrow button of the editor, without focus, its input read by the editor.
QPushButton *Make_Button(QAbstractSpinBox *editor, bool up, const char *name);

// Places the buttons, draws the outline and, when red, fills the widget with red. The
// base class is not painted: the text is drawn by the editor's own line edit.
void Paint(QAbstractSpinBox *editor, const Buttons &buttons, bool red);

// One step of a section: left section or right one, up or down.
using Step = std::function<void(bool left, bool up)>;

// Takes a wheel turn or an Up / Down key on the editor and a press or double click on
// one of its buttons: steps (nothing when the editor is disabled) and returns true,
// so the event goes no further. A button press also stores its section and direction
// in repeat_left and repeat_up and starts the repeat timer. Other events: false.
bool Take(QAbstractSpinBox *editor, const Buttons &buttons, QObject *watched, QEvent *event,
          bool left_section_current, QTimer *repeat_timer, bool &repeat_left, bool &repeat_up, const Step &step);

// A tick of the repeat timer: one more step while the left mouse button alone is held,
// else the timer stops (where the pointer is plays no part).
void Repeat_Tick(QTimer *repeat_timer, bool repeat_left, bool repeat_up, const Step &step);

} // namespace Special_Edit
