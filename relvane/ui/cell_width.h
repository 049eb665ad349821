#pragma once

#include <QStringList>

class QFont;
class QTableView;

// The width a column of table needs for every line of each text to show on
// one line in its cells, in font: the text's width (exact or rounded, the
// larger: one a little short wraps), the room the style keeps beside a cell's
// text, and the grid's line with a pixel between it and the text.
int Unwrapped_Column_Width(const QTableView *table, const QFont &font, const QStringList &texts);
