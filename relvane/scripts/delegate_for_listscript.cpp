/*
 * Paints list rows in two ways: unselected rows go to QItemDelegate, while selected ones are drawn
 * here from the colours and text stored under the index's item roles.
 */
#include "relvane/scripts/delegate_for_listscript.h"

#include <QPainter>

#include "relvane/ui/relvane_services.h"

Delegate_For_ListScript::Delegate_For_ListScript(QObject *parent)
    : QItemDelegate(parent)
{
}

Delegate_For_ListScript::~Delegate_For_ListScript() = default;

void Delegate_For_ListScript::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    if (!(option.state & QStyle::State_Selected)) {
        QItemDelegate::paint(painter, option, index);
        return;
    }
    const QRect r = option.rect;
    const int x1 = r.left();
    const int y1 = r.top();
    const int x2 = r.right();
    const int y2 = r.bottom();
    // Update_List_Scripts stores both colours on the list items.
    const QColor background = index.data(Qt::BackgroundRole).value<QColor>();
    const QColor text = index.data(Qt::ForegroundRole).value<QColor>();
    const QColor light_blue(165, 205, 249);

    painter->save();
    painter->fillRect(r, background);
    // A one-pixel outline of a rectangle covers its right and bottom edges too, so the
    // three lines fall on the outermost three pixel rings of the row.
    painter->setPen(QPen(light_blue, 1));
    painter->drawRect(QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1)));
    painter->setPen(QPen(Qt::black, 1));
    // In a row spanning 0 to 99 this rectangle runs from 1 to 97, and its outline lands on 1 and
    // 98.
    painter->drawRect(QRect(QPoint(x1 + 1, y1 + 1), QPoint(x2 - 2, y2 - 2)));
    painter->setPen(QPen(light_blue, 1));
    painter->drawRect(QRect(QPoint(x1 + 2, y1 + 2), QPoint(x2 - 3, y2 - 3)));

    painter->setPen(text);
    painter->setFont(Get_Font(true));
    // The point is the left end of the baseline, not a top corner; x1 + 3 is the first column
    // inside the frame.
    painter->drawText(QPoint(x1 + 3, y2 - 3), index.data(Qt::DisplayRole).toString());
    painter->restore();
}

QSize Delegate_For_ListScript::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return QSize(QItemDelegate::sizeHint(option, index).width(), Row_Height);
}
