/*
 * Gives a date or time editor its own arrow buttons and turns wheel, key and mouse input into
 * calls of stepSection, which the derived class supplies. The constructor makes the buttons and
 * sets the editor as event filter on itself and on each of them; eventFilter then works out the
 * section and the direction. A mouse press also stores both and starts Repeat_Timer. The derived
 * class has to connect that timer to a slot that calls Repeat_Tick, or a held button would step
 * once only.
 */
#include "relvane/scripts/special_edit_buttons.h"

#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>

#include "relvane/resources/relvane_resources.h"

template <class Base>
Special_Edit_Buttons<Base>::Special_Edit_Buttons(QWidget *parent, Column first, Column second,
                                                 QDateTimeEdit::Section left_section, const QString &display_format)
    : Base(parent), Left_Section(left_section), Display_Format(display_format)
{
    Init_Relvane_Resources();
    Make_Column(first);
    Make_Column(second);
    Repeat_Timer = new QTimer(this);
    Repeat_Timer->setObjectName(QStringLiteral("Repeat_Timer"));
    Repeat_Timer->setInterval(Repeat_Interval_Ms);
    // Filtering its own events lets the editor take wheel and arrow keys before the base class
    // steps the value in its own way.
    this->installEventFilter(this);
}

template <class Base>
void Special_Edit_Buttons<Base>::Make_Column(const Column &column)
{
    for (const bool up : {true, false}) {
        auto *button = new QPushButton(this);
        button->setObjectName(QStringLiteral("Button_%1_%2").arg(QLatin1String(column.Name),
                                                                  up ? QLatin1String("Up") : QLatin1String("Down")));
        button->setStyleSheet(QStringLiteral("border: 1px solid rgb(171,171,171); background-color: white;"));
        button->setIcon(QIcon(up ? QStringLiteral(":/icons/up_arrow.png") : QStringLiteral(":/icons/down_arrow.png")));
        button->setFocusPolicy(Qt::NoFocus);
        button->installEventFilter(this);
        // The place in Arrows is the button's meaning: eventFilter turns the index back into
        // section and direction, so the enum and this choice must agree.
        Arrows[size_t(column.Left ? (up ? Left_Up : Left_Down) : (up ? Right_Up : Right_Down))] = button;
    }
}

template <class Base>
bool Special_Edit_Buttons<Base>::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == this) {
        if (event->type() == QEvent::Wheel) {
            if (this->isEnabled()) {
                const auto *wheel = static_cast<QWheelEvent *>(event);
                // At a width of 100, x = 49 steps the left section and x = 50 the right one.
                stepSection(qRound(wheel->position().x()) < this->width() / 2, wheel->angleDelta().y() > 0);
            }
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Up || key == Qt::Key_Down) {
                if (this->isEnabled())
                    stepSection(this->currentSection() == Left_Section, key == Qt::Key_Up);
                return true;
            }
        }
        return Base::eventFilter(watched, event);
    }
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
        return Base::eventFilter(watched, event);
    const auto arrow = std::find(Arrows.begin(), Arrows.end(), watched);
    if (arrow == Arrows.end())
        return Base::eventFilter(watched, event);
    // Taken either way: the button itself never looks pressed nor emits clicked.
    if (!this->isEnabled())
        return true;
    const auto k = arrow - Arrows.begin();
    const bool left = k == Left_Up || k == Left_Down;
    const bool up = k == Left_Up || k == Right_Up;
    stepSection(left, up);
    // The first step has been made at once; the ticks repeat this same section and direction, the
    // first of them one interval later.
    Repeat_Left = left;
    Repeat_Up = up;
    Repeat_Timer->start();
    return true;
}

template <class Base>
void Special_Edit_Buttons<Base>::Repeat_Tick()
{
    // An exact comparison, not a bit test: a press of the right button steps once, and the first
    // tick then stops the timer.
    if (QGuiApplication::mouseButtons() == Qt::LeftButton)
        stepSection(Repeat_Left, Repeat_Up);
    else
        Repeat_Timer->stop();
}

template <class Base>
void Special_Edit_Buttons<Base>::paintEvent(QPaintEvent *)
{
    const int w = this->width();
    const int h = this->height();
    const int h2 = h / 2;
    // Placed at each paint, so the buttons follow the editor's size; an unchanged rectangle makes
    // setGeometry do nothing, so this does not set off endless repaints. Both corners belong to a
    // QRect: at 100 by 30 the upper buttons cover rows 2 to 15, the lower ones 15 to 28, and the
    // right column x = 79 to 98.
    Arrows[Left_Up]->setGeometry(QRect(QPoint(1, 2), QPoint(20, h2)));
    Arrows[Left_Down]->setGeometry(QRect(QPoint(1, h2), QPoint(20, 2 * h2 - 2)));
    Arrows[Right_Up]->setGeometry(QRect(QPoint(w - 21, 2), QPoint(w - 2, h2)));
    Arrows[Right_Down]->setGeometry(QRect(QPoint(w - 21, h2), QPoint(w - 2, 2 * h2 - 2)));

    QPainter painter(this);
    painter.setPen(QPen(QColor(171, 171, 171), 1));
    painter.drawRect(1, 2, w, h - 5);
    // Fills over the outline just drawn; the buttons and the line edit are child widgets, painted
    // later, and stay on top.
    if (Left_Out_Of_Range || Right_Out_Of_Range)
        painter.fillRect(0, 0, w, h, QBrush(Qt::red));
}

template <class Base>
void Special_Edit_Buttons<Base>::showEvent(QShowEvent *)
{
    this->setAlignment(Qt::AlignCenter);
    this->setDisplayFormat(Display_Format);
    this->setMinimumWidth(100);
    this->setButtonSymbols(QAbstractSpinBox::NoButtons);
}

// The member bodies are in this source file, so another base class needs its own line here and an
// extern one in the header, or it will not link.
template class Special_Edit_Buttons<QDateEdit>;
template class Special_Edit_Buttons<QTimeEdit>;
