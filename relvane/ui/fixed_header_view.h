#pragma once

#include <QHeaderView>

// A table's header held at a fixed height (horizontal) or width (vertical).
// A table asks its headers for their size hints each time it lays itself out
// (after every row it gains), and a plain header measures up to two hundred
// sections through the style to answer, only for the table to clamp the
// answer to the fixed extent; this one answers with that extent.
// No Q_OBJECT: style sheets see it as the QHeaderView it is.
class Fixed_Header_View : public QHeaderView
{
public:
    Fixed_Header_View(Qt::Orientation orientation, QWidget *parent = nullptr);

    QSize sizeHint() const override;
};
