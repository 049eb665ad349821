#include "relvane/ui/cell_width.h"

#include <QFont>
#include <QFontMetricsF>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QtMath>

int Unwrapped_Column_Width(const QTableView *table, const QFont &font, const QStringList &texts)
{
    const QStyle *style = table->style();
    QStyleOptionViewItem option;
    option.initFrom(table);
    option.font = font;
    option.features = QStyleOptionViewItem::HasDisplay;
    option.text = QStringLiteral("-");
    option.rect = QRect(0, 0, 1000, 100);
    const int around = option.rect.width() - style->subElementRect(QStyle::SE_ItemViewItemText, &option, table).width()
                       + 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1)
                       + (table->showGrid() ? 1 : 0);
    const QFontMetricsF metrics(font);
    qreal widest = 0;
    for (const QString &text : texts) {
        for (const QString &line : text.split(QLatin1Char('\n')))
            widest = qMax(widest, metrics.horizontalAdvance(line));
    }
    return qCeil(widest) + around;
}
