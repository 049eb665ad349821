/*
 * Turns a text label into a clickable one: a left button press released inside the label's
 * rectangle emits the signal.
 */
#include "common/vcl/clicklabel.h"

#include <QMouseEvent>

namespace corvalde::vcl {

ClickLabel::ClickLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setCursor(Qt::PointingHandCursor);
}

void ClickLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->pos()))
        emit click();
    QLabel::mouseReleaseEvent(event);
}

} // namespace corvalde::vcl
