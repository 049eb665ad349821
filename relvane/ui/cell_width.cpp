#include "relvane/ui/cell_width.h"

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QStyle>
#include <QTableView>
#include <QtMath>

int Unwrapped_Column_Width(const QTableView *table, const QFont &font, const QStringList &texts)
{
    // The style keeps a margin on each side of a cell's text; the grid takes
    // the cell's last column of pixels, and one more keeps the text off it.
    const int around = 2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1)
                       + (table->showGrid() ? 2 : 0);
    const QFontMetricsF exact(font);
    const QFontMetrics rounded(font);
    int widest = 0;
    for (const QString &text : texts) {
        for (const QString &line : text.split(QLatin1Char('\n')))
            widest = qMax(widest, qMax(qCeil(exact.horizontalAdvance(line)), rounded.horizontalAdvance(line)));
    }
    return widest + around;
}
