/*
 * Short-circuits the header's size query when its extent is pinned, leaving other headers to Qt.
 */
#include "relvane/ui/fixed_header_view.h"

Fixed_Header_View::Fixed_Header_View(Qt::Orientation orientation, QWidget *parent)
    : QHeaderView(orientation, parent)
{
    // As a table view's own headers.
    setSectionsClickable(true);
    setHighlightSections(true);
}

QSize Fixed_Header_View::sizeHint() const
{
    // setFixedHeight makes both limits equal; while they differ, the base class measures as usual.
    if (orientation() == Qt::Horizontal && minimumHeight() == maximumHeight())
        return QSize(defaultSectionSize(), minimumHeight());
    if (orientation() == Qt::Vertical && minimumWidth() == maximumWidth())
        return QSize(minimumWidth(), defaultSectionSize());
    return QHeaderView::sizeHint();
}
