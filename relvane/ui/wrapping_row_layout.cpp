/*
 * Lays out two groups of widgets kept in one list: the first Left_Count items form the left group
 * and the rest the right one. Each group is measured as a whole, the two widths decide between one
 * line and two, and Arrange turns that into positions or only into a height. heightForWidth and
 * setGeometry both go through Arrange, so the height reported to Qt for a width is the height the
 * items then take.
 */
#include "relvane/ui/wrapping_row_layout.h"

#include <QStyle>
#include <QWidget>

Wrapping_Row_Layout::Wrapping_Row_Layout(QWidget *parent) : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
}

Wrapping_Row_Layout::~Wrapping_Row_Layout()
{
    // Qt leaves deleting the items to the layout subclass. A QWidgetItem does not own its widget,
    // which stays with its parent widget.
    while (!Items.isEmpty())
        delete Items.takeLast();
}

void Wrapping_Row_Layout::Add_Left(QWidget *widget)
{
    addChildWidget(widget);
    // Inserting at the boundary keeps the left group in front of the right one, whatever the order
    // of the Add calls.
    Items.insert(Left_Count++, new QWidgetItem(widget));
    invalidate();
}

void Wrapping_Row_Layout::Add_Right(QWidget *widget)
{
    addChildWidget(widget);
    Items.append(new QWidgetItem(widget));
    invalidate();
}

void Wrapping_Row_Layout::addItem(QLayoutItem *item)
{
    Items.append(item);
    invalidate();
}

int Wrapping_Row_Layout::count() const
{
    return Items.size();
}

QLayoutItem *Wrapping_Row_Layout::itemAt(int index) const
{
    // value() gives a null pointer for an index out of range, by which Qt finds the end of a
    // layout.
    return Items.value(index);
}

QLayoutItem *Wrapping_Row_Layout::takeAt(int index)
{
    if (index < 0 || index >= Items.size())
        return nullptr;
    // The boundary moves with an item taken from the left; otherwise the first right item would
    // count as a left one.
    if (index < Left_Count)
        --Left_Count;
    invalidate();
    return Items.takeAt(index);
}

Qt::Orientations Wrapping_Row_Layout::expandingDirections() const
{
    return Qt::Horizontal;
}

bool Wrapping_Row_Layout::hasHeightForWidth() const
{
    return true;
}

int Wrapping_Row_Layout::heightForWidth(int width) const
{
    return Arrange(QRect(0, 0, width, 0), false);
}

int Wrapping_Row_Layout::Spacing() const
{
    if (spacing() >= 0)
        return spacing();
    const QWidget *parent = parentWidget();
    // A style may answer -1 when the gap depends on the controls; qMax turns that into 0, so items
    // do not overlap.
    return parent ? qMax(0, parent->style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing, nullptr, parent)) : 0;
}

Wrapping_Row_Layout::Group Wrapping_Row_Layout::Measure(int first, int last) const
{
    Group group;
    bool any = false;
    for (int i = first; i < last; ++i) {
        const QLayoutItem *item = Items.at(i);
        // Hidden widgets take neither width nor a gap: three items 50 wide at spacing 6 measure
        // 162, and 106 with the middle one hidden.
        if (item->isEmpty())
            continue;
        const QSize size = item->sizeHint().expandedTo(item->minimumSize());
        group.width += (any ? Spacing() : 0) + size.width();
        group.height = qMax(group.height, size.height());
        any = true;
    }
    return group;
}

bool Wrapping_Row_Layout::Fits_One_Line(int width) const
{
    const Group left = Measure(0, Left_Count);
    const Group right = Measure(Left_Count, Items.size());
    // With one group empty there is nothing to wrap, however narrow the row is.
    if (left.width == 0 || right.width == 0)
        return true;
    return left.width + Spacing() + right.width <= width;
}

int Wrapping_Row_Layout::Arrange(const QRect &rect, bool apply) const
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    getContentsMargins(&left, &top, &right, &bottom);
    const QRect area = rect.adjusted(left, top, -right, -bottom);
    const Group leftGroup = Measure(0, Left_Count);
    const Group rightGroup = Measure(Left_Count, Items.size());
    const bool oneLine = Fits_One_Line(area.width());
    const int firstHeight = oneLine ? qMax(leftGroup.height, rightGroup.height) : leftGroup.height;
    // With a left height of 20, a right height of 24 and spacing 6, two lines put the second 26
    // below the first and take 50 in all; one line takes 24.
    const int secondTop = area.top() + (oneLine ? 0 : firstHeight + (leftGroup.height > 0 ? Spacing() : 0));
    const int secondHeight = oneLine ? firstHeight : rightGroup.height;
    if (apply) {
        const auto place = [this](int first, int last, int x, int y, int height) {
            for (int i = first; i < last; ++i) {
                QLayoutItem *item = Items.at(i);
                if (item->isEmpty())
                    continue;
                const QSize size = item->sizeHint().expandedTo(item->minimumSize());
                item->setGeometry(QRect(x, y + (height - size.height()) / 2, size.width(), size.height()));
                x += size.width() + Spacing();
            }
        };
        place(0, Left_Count, area.left(), area.top(), firstHeight);
        // The right group ends at the right edge; qMax stops it from starting left of the area
        // when it is wider than the row.
        place(Left_Count, Items.size(), area.left() + qMax(0, area.width() - rightGroup.width), secondTop, secondHeight);
    }
    return secondTop - area.top() + secondHeight + top + bottom;
}

QSize Wrapping_Row_Layout::Extent(bool oneLine) const
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    getContentsMargins(&left, &top, &right, &bottom);
    const Group leftGroup = Measure(0, Left_Count);
    const Group rightGroup = Measure(Left_Count, Items.size());
    const int between = leftGroup.width > 0 && rightGroup.width > 0 ? Spacing() : 0;
    const int width = oneLine ? leftGroup.width + between + rightGroup.width : qMax(leftGroup.width, rightGroup.width);
    // The height is that of a single line in both cases; the room for a second line is asked for
    // through heightForWidth.
    return {width + left + right, qMax(leftGroup.height, rightGroup.height) + top + bottom};
}

QSize Wrapping_Row_Layout::sizeHint() const
{
    return Extent(true);
}

QSize Wrapping_Row_Layout::minimumSize() const
{
    return Extent(false);
}

void Wrapping_Row_Layout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    Arrange(rect, true);
}
