#include "relvane/scripts/special_edit_buttons.h"

#include <QAbstractSpinBox>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QWheelEvent>

#include "relvane/resources/relvane_resources.h"

namespace Special_Edit {

QPushButton *Make_Button(QAbstractSpinBox *editor, bool up, const char *name)
{
    Init_Relvane_Resources();
    auto *button = new QPushButton(editor);
    button->setObjectName(QLatin1String(name));
    button->setStyleSheet(QStringLiteral("border: 1px solid rgb(171,171,171); background-color: white;"));
    button->setIcon(QIcon(up ? QStringLiteral(":/icons/up_arrow.png") : QStringLiteral(":/icons/down_arrow.png")));
    button->setFocusPolicy(Qt::NoFocus);
    button->installEventFilter(editor);
    return button;
}

void Paint(QAbstractSpinBox *editor, const Buttons &buttons, bool red)
{
    const int w = editor->width();
    const int h = editor->height();
    const int h2 = h / 2;
    buttons.Left_Up->setGeometry(QRect(QPoint(1, 2), QPoint(20, h2)));
    buttons.Left_Down->setGeometry(QRect(QPoint(1, h2), QPoint(20, 2 * h2 - 2)));
    buttons.Right_Up->setGeometry(QRect(QPoint(w - 21, 2), QPoint(w - 2, h2)));
    buttons.Right_Down->setGeometry(QRect(QPoint(w - 21, h2), QPoint(w - 2, 2 * h2 - 2)));

    QPainter painter(editor);
    painter.setPen(QPen(QColor(171, 171, 171), 1));
    painter.drawRect(1, 2, w, h - 5);
    if (red)
        painter.fillRect(0, 0, w, h, QBrush(Qt::red));
}

bool Take(QAbstractSpinBox *editor, const Buttons &buttons, QObject *watched, QEvent *event,
          bool left_section_current, QTimer *repeat_timer, bool &repeat_left, bool &repeat_up, const Step &step)
{
    if (watched == editor) {
        if (event->type() == QEvent::Wheel) {
            if (editor->isEnabled()) {
                const auto *wheel = static_cast<QWheelEvent *>(event);
                step(qRound(wheel->position().x()) < editor->width() / 2, wheel->angleDelta().y() > 0);
            }
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key != Qt::Key_Up && key != Qt::Key_Down)
                return false;
            if (editor->isEnabled())
                step(left_section_current, key == Qt::Key_Up);
            return true;
        }
        return false;
    }
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
        return false;
    const bool left = watched == buttons.Left_Up || watched == buttons.Left_Down;
    if (!left && watched != buttons.Right_Up && watched != buttons.Right_Down)
        return false;
    // Taken either way: the button itself never looks pressed nor emits clicked.
    if (!editor->isEnabled())
        return true;
    const bool up = watched == buttons.Left_Up || watched == buttons.Right_Up;
    step(left, up);
    repeat_left = left;
    repeat_up = up;
    repeat_timer->start();
    return true;
}

void Repeat_Tick(QTimer *repeat_timer, bool repeat_left, bool repeat_up, const Step &step)
{
    if (QGuiApplication::mouseButtons() == Qt::LeftButton)
        step(repeat_left, repeat_up);
    else
        repeat_timer->stop();
}

} // namespace Special_Edit
