#include "relvane/ui/status_item_delegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QHelpEvent>
#include <QListWidget>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QTextOption>
#include <QToolTip>
#include <QtMath>

namespace {

// A message as the status panel draws it: a line may also break after a
// path's separators, so that a long path wraps instead of running out of
// the panel. The message itself keeps its text.
QString Breakable_Text(QString text)
{
    // A zero-width space: a place to break that draws nothing.
    const QString breakAfter(QChar(0x200B));
    text.replace(QLatin1Char('/'), QLatin1Char('/') + breakAfter);
    if (QDir::separator() != QLatin1Char('/'))
        text.replace(QDir::separator(), QDir::separator() + breakAfter);
    return text;
}

// The room a status message's lines take in an item of the list.
QRect Status_Text_Room(const QListWidget *list, const QRect &item)
{
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    return item.adjusted(margin, 0, -margin, 0);
}

// Lays text out in layout as the status panel shows it, in centred lines
// width wide; returns their height. Lines break at blanks and after a path's
// separators, and a word wider than the panel (a long file name) where the
// line ends: the style would elide it, and a message is to read whole.
qreal Lay_Out_Status_Text(QTextLayout &layout, const QString &text, int width)
{
    QString shown = Breakable_Text(text);
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    layout.setText(shown);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(qMax(1, width));
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return height;
}

} // namespace

Status_Item_Delegate::Status_Item_Delegate(QListWidget *list) : QStyledItemDelegate(list), List(list) {}

int Status_Item_Delegate::Text_Height(const QListWidget *list, const QString &text)
{
    QTextLayout layout(QString(), list->font());
    return qCeil(Lay_Out_Status_Text(layout, text, Status_Text_Room(list, list->viewport()->rect()).width()));
}

QSize Status_Item_Delegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    const QWidget *view = List->viewport();
    const int text = Text_Height(List, index.data(Qt::DisplayRole).toString());
    const int wanted = qMax(size.height(), text);
    size.setHeight(text <= view->height() ? qMin(wanted, view->height()) : text);
    return size;
}

void Status_Item_Delegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    QTextLayout layout(QString(), item.font);
    const QString text = item.text;
    // The style draws the ground, selection and focus; the lines are ours.
    item.text.clear();
    const QWidget *widget = item.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, widget);
    const QRect room = Status_Text_Room(List, item.rect);
    const qreal height = Lay_Out_Status_Text(layout, text, room.width());
    const QPalette::ColorGroup group = !(item.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (item.state & QStyle::State_Active) ? QPalette::Normal
                                                                             : QPalette::Inactive;
    const QPalette::ColorRole role =
        (item.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text;
    painter->save();
    painter->setPen(item.palette.color(group, role));
    layout.draw(painter, QPointF(room.left(), room.top() + qMax<qreal>(0, (room.height() - height) / 2)));
    painter->restore();
}

bool Status_Item_Delegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                                     const QModelIndex &index)
{
    if (!event || event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QString tip = index.data(Qt::ToolTipRole).toString();
    if (tip.isEmpty())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    // A tip wider than the screen wraps: at a path's separators as well.
    QToolTip::showText(event->globalPos(), Breakable_Text(tip), view->viewport(), option.rect);
    return true;
}
