#include "testing/support/clippedtexts.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractSpinBox>
#include <QAbstractTextDocumentLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHash>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTableView>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QToolButton>
#include <QTreeView>
#include <QWindow>
#include <QtMath>

#include "common/ui/screenfit.h"

namespace corvalde::testing {

namespace {

// Rows of a table or tree whose cells are measured: a long log repeats a few
// kinds of rows, and measuring thousands would only slow the check.
constexpr int kRowsMeasured = 200;
// Widgets held in widgets, deeper than any form here nests them.
constexpr int kLayoutLevels = 24;
// Columns of bare ground a label's inked text keeps on each side.
constexpr int kTextGap = 1;
// Colours closer than this, channels summed, are one colour to the eye.
constexpr int kColourStep = 48;

// Lays out what a change of contents asked to be laid out again: the window
// is drawn only after that, so that is what its user reads. A layout asks
// the one holding its widget in turn, one level a round.
void settleLayouts()
{
    for (int round = 0; round < kLayoutLevels; ++round)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

// A single "&" marks the mnemonic and is not drawn; "&&" draws one.
QString drawnText(QString text)
{
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// A widget's name in a finding: its object name, else its class and the
// nearest named widget that holds it.
QString nameOf(const QWidget *w)
{
    if (!w->objectName().isEmpty())
        return w->objectName();
    const QString className = QLatin1String(w->metaObject()->className());
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
        if (!p->objectName().isEmpty())
            return QStringLiteral("%1 in %2").arg(className, p->objectName());
        if (p->isWindow())
            break;
    }
    return className;
}

// Shown when window is, in window itself (a dialog under it is a window of
// its own).
bool shownIn(const QWidget *w, const QWidget *window)
{
    return w->window() == window->window() && w->isVisibleTo(window);
}

int widestLine(const QFontMetrics &metrics, const QString &text)
{
    int needs = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        needs = qMax(needs, metrics.horizontalAdvance(line));
    return needs;
}

// The width a line of text takes as a text layout sets it, as item views
// draw their texts: a view elides a line wider than its room by any fraction.
qreal naturalWidth(const QFont &font, const QString &text)
{
    qreal widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        QTextLayout layout(line, font);
        layout.beginLayout();
        QTextLine set = layout.createLine();
        if (set.isValid())
            set.setLineWidth(1 << 20);
        layout.endLayout();
        if (set.isValid())
            widest = qMax(widest, set.naturalTextWidth());
    }
    return widest;
}

bool isRich(const QLabel *label)
{
    return label->textFormat() == Qt::RichText
           || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
}

int labelRoom(const QLabel *label)
{
    int indent = label->indent();
    if (indent < 0)
        indent = label->frameWidth() > 0 ? label->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 : 0;
    const Qt::Alignment a = label->alignment();
    // The indent applies to the side the text is aligned to.
    const int indents = (a & (Qt::AlignLeft | Qt::AlignRight)) ? indent : 0;
    return label->contentsRect().width() - 2 * label->margin() - indents;
}

int buttonRoom(const QAbstractButton *button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    QStyle::SubElement element = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox *>(button))
        element = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton *>(button))
        element = QStyle::SE_RadioButtonContents;
    else if (!qobject_cast<const QPushButton *>(button))
        return button->width();
    return button->style()->subElementRect(element, &option, button).width();
}

// The text a widget shows, for a finding about the widget.
QString shownText(const QWidget *w)
{
    if (const auto *label = qobject_cast<const QLabel *>(w))
        return label->text();
    if (const auto *button = qobject_cast<const QAbstractButton *>(w))
        return drawnText(button->text());
    if (const auto *group = qobject_cast<const QGroupBox *>(w))
        return drawnText(group->title());
    return QString();
}

// The part of w, in window's coordinates, that its parents leave to be seen,
// up to window or to the view of a scroll area: what lies past a view is
// reached by scrolling.
QRect shownPart(const QWidget *w, const QWidget *window)
{
    QRect shown(w->mapTo(window, QPoint()), w->size());
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
        const auto *area = qobject_cast<const QAbstractScrollArea *>(p->parentWidget());
        if (area && area->viewport() == p)
            break;
        shown &= QRect(p == window ? QPoint() : p->mapTo(window, QPoint()), p->size());
        if (p == window)
            break;
    }
    return shown;
}

// "name: cut by its parents (shows WxH of WxH)" when a part of w is hidden.
QString cutByParents(const QWidget *w, const QWidget *window)
{
    const QRect whole(w->mapTo(window, QPoint()), w->size());
    const QRect shown = shownPart(w, window);
    if (shown == whole)
        return QString();
    return QStringLiteral("%1: cut by its parents (shows %2x%3 of %4x%5)")
        .arg(nameOf(w))
        .arg(shown.width())
        .arg(shown.height())
        .arg(whole.width())
        .arg(whole.height());
}

// What widgets ink: each painted once over a clear ground, as it draws
// itself with what it holds, and the bounds of its painted pixels taken.
class Inks
{
public:
    // The painted pixels of w within area (w's own coordinates, all of w
    // when null), as their bounding rectangle; null when it paints none there.
    QRect inked(const QWidget *w, const QRect &area = QRect())
    {
        const QImage &image = painted(w);
        const QRect scan = (area.isNull() ? image.rect() : area).intersected(image.rect());
        int left = scan.right() + 1, right = scan.left() - 1, top = scan.bottom() + 1, bottom = scan.top() - 1;
        for (int y = scan.top(); y <= scan.bottom(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = scan.left(); x <= scan.right(); ++x) {
                if (qAlpha(line[x]) == 0)
                    continue;
                left = qMin(left, x);
                right = qMax(right, x);
                top = qMin(top, y);
                bottom = qMax(bottom, y);
            }
        }
        return right < left ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
    }

    // w as it paints itself with what it holds, over a clear ground.
    const QImage &painted(const QWidget *w)
    {
        auto it = m_images.find(w);
        if (it == m_images.end()) {
            QImage image(w->size(), QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            const_cast<QWidget *>(w)->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
            it = m_images.insert(w, image);
        }
        return *it;
    }

private:
    QHash<const QWidget *, QImage> m_images;
};

// Whether w paints anything outside shown, the part of it (in its own
// coordinates) its holders leave to be seen.
bool inksOutside(Inks &inks, const QWidget *w, const QRect &shown)
{
    const QRect all = w->rect();
    if (shown.isEmpty())
        return !inks.inked(w).isNull();
    const QRect bands[] = {
        QRect(QPoint(all.left(), all.top()), QPoint(all.right(), shown.top() - 1)),
        QRect(QPoint(all.left(), shown.bottom() + 1), QPoint(all.right(), all.bottom())),
        QRect(QPoint(all.left(), shown.top()), QPoint(shown.left() - 1, shown.bottom())),
        QRect(QPoint(shown.right() + 1, shown.top()), QPoint(all.right(), shown.bottom())),
    };
    for (const QRect &band : bands) {
        if (band.isValid() && !inks.inked(w, band).isNull())
            return true;
    }
    return false;
}

// Every visible widget its holders cut where it paints: what lies past a
// holder's edge and paints nothing there (a picture's clear border) is no
// loss. A child lying whole inside a holder that is told cut is told by its
// holder's line.
void findCutWidgets(const QWidget *window, QStringList &found)
{
    Inks inks;
    QSet<const QWidget *> told;
    const auto widgets = window->findChildren<QWidget *>();
    for (const QWidget *w : widgets) {
        // Spin boxes are told by clippedChoices, with their fields.
        if (w->isWindow() || !shownIn(w, window) || w->size().isEmpty() || qobject_cast<const QAbstractSpinBox *>(w))
            continue;
        const QString cut = cutByParents(w, window);
        if (cut.isEmpty())
            continue;
        const QWidget *holder = w->parentWidget();
        if (told.contains(holder) && holder->rect().contains(w->geometry()))
            continue;
        const QPoint at = w->mapTo(window, QPoint());
        if (!inksOutside(inks, w, shownPart(w, window).translated(-at)))
            continue;
        told.insert(w);
        const QString text = shownText(w);
        found.append(text.isEmpty() ? cut : QStringLiteral("%1, \"%2\"").arg(cut, text));
    }
}

// ----------------------------------------------------------------- item views

// A paint engine that draws nothing and keeps every text run painted through
// it: what a delegate shows of an item, character by character.
class TextRecordingEngine : public QPaintEngine
{
public:
    struct Run
    {
        QString text;
        QRectF box; // ink box of the run, trailing blanks left out
    };

    TextRecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawImage(const QRectF &, const QImage &, const QRectF &, Qt::ImageConversionFlags) override {}
    void drawTiledPixmap(const QRectF &, const QPixmap &, const QPointF &) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath &) override {}
    void drawRects(const QRectF *, int) override {}
    void drawLines(const QLineF *, int) override {}
    void drawEllipse(const QRectF &) override {}
    void drawPoints(const QPointF *, int) override {}
    Type type() const override { return QPaintEngine::User; }

    void drawTextItem(const QPointF &at, const QTextItem &item) override
    {
        const QString text = item.text();
        int kept = text.size();
        while (kept > 0 && text.at(kept - 1).isSpace())
            --kept;
        // A line's last blank may stand past the room the line was set in.
        const qreal blanks = QFontMetricsF(item.font()).horizontalAdvance(text.mid(kept));
        const QRectF box(at.x(), at.y() - item.ascent(), qMax<qreal>(0, item.width() - blanks),
                         item.ascent() + item.descent());
        m_runs.append({text, painter()->combinedTransform().mapRect(box)});
    }

    const QVector<Run> &runs() const { return m_runs; }

private:
    QVector<Run> m_runs;
};

// A surface of a widget's resolution that only records the texts painted on it.
class TextRecorder : public QPaintDevice
{
public:
    explicit TextRecorder(const QWidget *like) : m_like(like) {}
    QPaintEngine *paintEngine() const override { return &m_engine; }
    const QVector<TextRecordingEngine::Run> &runs() const { return m_engine.runs(); }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return 1 << 16;
        case PdmWidthMM:
        case PdmHeightMM:
            return (1 << 16) * 254 / (10 * m_like->logicalDpiX());
        case PdmNumColors:
            return m_like->colorCount();
        case PdmDepth:
            return m_like->depth();
        case PdmDpiX:
            return m_like->logicalDpiX();
        case PdmDpiY:
            return m_like->logicalDpiY();
        case PdmPhysicalDpiX:
            return m_like->physicalDpiX();
        case PdmPhysicalDpiY:
            return m_like->physicalDpiY();
        case PdmDevicePixelRatio:
            return m_like->devicePixelRatio();
        case PdmDevicePixelRatioScaled:
            return qRound(m_like->devicePixelRatioF() * devicePixelRatioFScale());
        }
        return 0;
    }

private:
    const QWidget *m_like;
    mutable TextRecordingEngine m_engine;
};

// A text as a reader compares it: without its blanks, line breaks and the
// invisible marks that only offer a place to break.
QString readCharacters(QString text)
{
    text.remove(QChar(0x200B));
    text.remove(QChar(0x00AD));
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}

QStyleOptionViewItem viewOption(const QAbstractItemView *view);

// The text runs the view's delegate paints for index in rect.
QVector<TextRecordingEngine::Run> paintedRuns(const QListView *view, const QModelIndex &index, const QRect &rect)
{
    TextRecorder recorder(view->viewport());
    QStyleOptionViewItem option = viewOption(view);
    option.rect = rect;
    if (view->wordWrap())
        option.features |= QStyleOptionViewItem::WrapText;
    QPainter painter(&recorder);
    painter.setFont(view->font());
    view->itemDelegate(index)->paint(&painter, option, index);
    painter.end();
    return recorder.runs();
}

// Every item of a list view whose text its item cannot show: wider than the
// item, or, wrapped, not every character of it painted within the item (a
// word wider than the item elided, lines lower than the item's foot); and
// every item the view cannot show at once, higher or wider than the view:
// one message that needs the scroll arrows.
QStringList clippedItems(const QListView *view)
{
    QStringList found;
    const QAbstractItemModel *model = view->model();
    if (!model || view->viewMode() != QListView::ListMode)
        return found;
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const QSize viewport = view->viewport()->size();
    const int rows = model->rowCount(view->rootIndex());
    // One message alone, and the view scrolls.
    if (rows == 1 && (view->verticalScrollBar()->maximum() > 0 || view->horizontalScrollBar()->maximum() > 0)) {
        const QModelIndex index = model->index(0, view->modelColumn(), view->rootIndex());
        const QRect rect = view->visualRect(index);
        found.append(QStringLiteral("%1 row 0: \"%2\" needs scroll arrows (needs %3x%4, has %5x%6)")
                         .arg(nameOf(view), index.data(Qt::DisplayRole).toString())
                         .arg(rect.width())
                         .arg(rect.height())
                         .arg(viewport.width())
                         .arg(viewport.height()));
        return found;
    }
    for (int row = 0; row < rows; ++row) {
        const QModelIndex index = model->index(row, view->modelColumn(), view->rootIndex());
        const QString text = index.data(Qt::DisplayRole).toString();
        const QRect rect = view->visualRect(index);
        if (text.isEmpty() || rect.isEmpty() || view->isRowHidden(row))
            continue;
        const QString name = QStringLiteral("%1 row %2: \"%3\"").arg(nameOf(view)).arg(row).arg(text);
        if (rect.height() > viewport.height()) {
            found.append(QStringLiteral("%1 needs scroll arrows (needs %2, has %3)")
                             .arg(name).arg(rect.height()).arg(viewport.height()));
            continue;
        }
        const QVariant font = index.data(Qt::FontRole);
        const QFontMetrics metrics(font.canConvert<QFont>() ? font.value<QFont>() : view->font());
        // Unwrapped items are all as wide as the widest: it is the text that asks.
        const int wide = widestLine(metrics, text) + 2 * margin;
        if (!view->wordWrap() && wide > viewport.width() - 2 * view->spacing()) {
            found.append(QStringLiteral("%1 needs scroll arrows (needs %2, has %3)")
                             .arg(name).arg(wide).arg(viewport.width() - 2 * view->spacing()));
            continue;
        }
        const int room = rect.width() - 2 * margin;
        if (!view->wordWrap()) {
            const int needs = widestLine(metrics, text);
            if (needs > room)
                found.append(QStringLiteral("%1 (needs %2, has %3)").arg(name).arg(needs).arg(room));
            continue;
        }
        // Wrapped, the delegate decides where lines break: what it paints is
        // what the item shows.
        const QVector<TextRecordingEngine::Run> runs = paintedRuns(view, index, rect);
        if (!runs.isEmpty()) {
            QString drawn;
            QRectF ink;
            for (const TextRecordingEngine::Run &run : runs) {
                drawn += run.text;
                ink |= run.box;
            }
            if (readCharacters(drawn) != readCharacters(text))
                found.append(QStringLiteral("%1 drawn as \"%2\"").arg(name, drawn));
            else if (!QRectF(rect).adjusted(-1, -1, 1, 1).contains(ink))
                found.append(QStringLiteral("%1 drawn past its item (needs %2x%3, has %4x%5)")
                                 .arg(name)
                                 .arg(qCeil(ink.width()))
                                 .arg(qCeil(ink.height()))
                                 .arg(rect.width())
                                 .arg(rect.height()));
            continue;
        }
        const int needs =
            metrics.boundingRect(QRect(0, 0, qMax(room, 1), 1 << 20), Qt::TextWordWrap, text).height();
        const int shows = qMin(rect.height(), viewport.height());
        if (needs > shows)
            found.append(QStringLiteral("%1 (needs %2 high, shows %3)").arg(name).arg(needs).arg(shows));
    }
    return found;
}

// The style's own reading of an item: what a styled delegate draws from.
struct ItemOption : QStyledItemDelegate
{
    using QStyledItemDelegate::initStyleOption;
};

// The options an item view draws its items with.
QStyleOptionViewItem viewOption(const QAbstractItemView *view)
{
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.state &= ~QStyle::State_MouseOver;
    option.font = view->font();
    const int small = view->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, view);
    option.decorationSize = view->iconSize().isValid() ? view->iconSize() : QSize(small, small);
    option.decorationPosition = QStyleOptionViewItem::Left;
    option.decorationAlignment = Qt::AlignCenter;
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    option.textElideMode = view->textElideMode();
    option.widget = view;
    return option;
}

// A cell that cannot show what it holds: a line of its text wider than the
// style's room for it (elided, or wrapped against the cell's width), its
// lines higher than the cell, or a widget placed in it smaller than its
// least size.
void clippedCell(const QAbstractItemView *view, const QModelIndex &index, const QRect &cell,
                 const QStyleOptionViewItem &base, QStringList &found)
{
    const QString where = QStringLiteral("%1 cell %2,%3").arg(nameOf(view)).arg(index.row()).arg(index.column());
    if (const QWidget *w = view->indexWidget(index)) {
        if (!w->isVisibleTo(view))
            return;
        const QSize least = w->minimumSizeHint().expandedTo(w->minimumSize());
        if (least.width() > cell.width() || least.height() > cell.height())
            found.append(QStringLiteral("%1: %2 (needs %3x%4, has %5x%6)")
                             .arg(where, nameOf(w))
                             .arg(least.width())
                             .arg(least.height())
                             .arg(cell.width())
                             .arg(cell.height()));
        return;
    }
    QStyleOptionViewItem option = base;
    option.rect = cell;
    const QAbstractItemDelegate *delegate = view->itemDelegate(index);
    if (!qobject_cast<const QStyledItemDelegate *>(delegate)) {
        // A delegate of its own draws as it likes: what it asks for must fit.
        const QString text = index.data(Qt::DisplayRole).toString();
        const int needs = delegate ? delegate->sizeHint(option, index).width() : 0;
        if (!text.isEmpty() && needs > cell.width())
            found.append(QStringLiteral("%1: \"%2\" (needs %3, has %4)").arg(where, text).arg(needs).arg(cell.width()));
        return;
    }
    ItemOption().initStyleOption(&option, index);
    if (option.text.isEmpty())
        return;
    const QStyle *style = view->style();
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &option, view);
    // The style keeps this margin inside the text's rectangle on each side.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const int room = textRect.width() - 2 * margin;
    const QFontMetrics metrics(option.font);
    const qreal needs = naturalWidth(option.font, option.text);
    if (needs > room) {
        found.append(
            QStringLiteral("%1: \"%2\" (needs %3, has %4)").arg(where, option.text).arg(qCeil(needs)).arg(room));
        return;
    }
    const int high = (option.text.count(QLatin1Char('\n')) + 1) * metrics.height();
    if (high > textRect.height())
        found.append(QStringLiteral("%1: \"%2\" (needs %3 high, has %4)")
                         .arg(where, option.text)
                         .arg(high)
                         .arg(textRect.height()));
}

void clippedCells(const QTableView *table, QStringList &found)
{
    const QAbstractItemModel *model = table->model();
    if (!model)
        return;
    const QStyleOptionViewItem base = viewOption(table);
    const QModelIndex root = table->rootIndex();
    const int rows = qMin(model->rowCount(root), kRowsMeasured);
    for (int row = 0; row < rows; ++row) {
        if (table->isRowHidden(row))
            continue;
        for (int column = 0; column < model->columnCount(root); ++column) {
            if (table->isColumnHidden(column))
                continue;
            const QModelIndex index = model->index(row, column, root);
            // Without the grid's line, which a cell's widget does not cover either.
            const QRect cell = table->visualRect(index);
            if (!cell.isEmpty())
                clippedCell(table, index, cell, base, found);
        }
    }
}

void clippedCells(const QTreeView *tree, QStringList &found)
{
    const QAbstractItemModel *model = tree->model();
    if (!model)
        return;
    const QStyleOptionViewItem base = viewOption(tree);
    QModelIndex index = model->index(0, 0, tree->rootIndex());
    for (int n = 0; index.isValid() && n < kRowsMeasured; ++n, index = tree->indexBelow(index)) {
        for (int column = 0; column < model->columnCount(index.parent()); ++column) {
            if (tree->isColumnHidden(column))
                continue;
            const QModelIndex cellIndex = index.sibling(index.row(), column);
            const QRect cell = tree->visualRect(cellIndex);
            if (!cell.isEmpty())
                clippedCell(tree, cellIndex, cell, base, found);
        }
    }
}

void clippedHeaders(const QWidget *window, QStringList &found)
{
    const auto headers = window->findChildren<QHeaderView *>();
    for (const QHeaderView *h : headers) {
        const QAbstractItemModel *model = h->model();
        if (!model || !shownIn(h, window))
            continue;
        const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        for (int section = 0; section < h->count(); ++section) {
            if (h->isSectionHidden(section))
                continue;
            const QString text = model->headerData(section, h->orientation()).toString();
            int room = (h->orientation() == Qt::Horizontal ? h->sectionSize(section) : h->width()) - 2 * margin;
            if (h->isSortIndicatorShown() && h->sortIndicatorSection() == section)
                room -= h->style()->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, h) + margin;
            const QVariant font = model->headerData(section, h->orientation(), Qt::FontRole);
            const QFontMetrics metrics(font.canConvert<QFont>() ? font.value<QFont>() : h->font());
            const int needs = widestLine(metrics, text);
            if (needs > room)
                found.append(QStringLiteral("%1 section %2: \"%3\" (needs %4, has %5)")
                                 .arg(nameOf(h)).arg(section).arg(text).arg(needs).arg(room));
        }
    }
}

// ------------------------------------------------------------------- tab bars

// The options a tab bar draws tab i with.
QStyleOptionTab tabOption(const QTabBar *bar, int i)
{
    QStyleOptionTab option;
    option.initFrom(bar);
    option.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
    option.rect = bar->tabRect(i);
    option.shape = bar->shape();
    option.text = bar->tabText(i);
    option.icon = bar->tabIcon(i);
    option.iconSize = bar->iconSize();
    option.documentMode = bar->documentMode();
    if (bar->currentIndex() == i)
        option.state |= QStyle::State_Selected;
    if (const QWidget *b = bar->tabButton(i, QTabBar::LeftSide))
        option.leftButtonSize = b->size();
    if (const QWidget *b = bar->tabButton(i, QTabBar::RightSide))
        option.rightButtonSize = b->size();
    return option;
}

bool isVertical(QTabBar::Shape shape)
{
    return shape == QTabBar::RoundedWest || shape == QTabBar::RoundedEast || shape == QTabBar::TriangularWest
           || shape == QTabBar::TriangularEast;
}

void clippedTabs(const QTabBar *t, const QWidget *window, QStringList &found)
{
    // A bar too narrow for its tabs shows its scroll arrows, and the tabs
    // past its edge are not seen.
    QList<const QWidget *> tabButtons;
    for (int i = 0; i < t->count(); ++i) {
        for (QTabBar::ButtonPosition side : {QTabBar::LeftSide, QTabBar::RightSide})
            tabButtons.append(t->tabButton(i, side));
    }
    const int before = found.size();
    for (int i = 0; i < t->count(); ++i) {
        if (t->isTabVisible(i) && !t->rect().contains(t->tabRect(i)))
            found.append(QStringLiteral("%1 tab %2: \"%3\" past the bar's edge")
                             .arg(nameOf(t)).arg(i).arg(drawnText(t->tabText(i))));
    }
    for (const QToolButton *arrow : t->findChildren<QToolButton *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (arrow->isVisibleTo(window) && !tabButtons.contains(arrow)) {
            found.append(QStringLiteral("%1: scrolls its tabs").arg(nameOf(t)));
            break;
        }
    }
    // The tabs at their own sizes, side by side.
    const bool vertical = isVertical(t->shape());
    const int needs = vertical ? t->sizeHint().height() : t->sizeHint().width();
    const int has = vertical ? t->height() : t->width();
    if (found.size() == before && needs > has)
        found.append(QStringLiteral("%1: its tabs need more than the bar (needs %2, has %3)")
                         .arg(nameOf(t)).arg(needs).arg(has));
    for (int i = 0; i < t->count(); ++i) {
        if (!t->isTabVisible(i))
            continue;
        const QString text = drawnText(t->tabText(i));
        if (text.isEmpty() && t->tabIcon(i).isNull()) {
            found.append(QStringLiteral("%1 tab %2: no title").arg(nameOf(t)).arg(i));
            continue;
        }
        if (text.isEmpty())
            continue;
        const QStyleOptionTab option = tabOption(t, i);
        const QRect textRect = t->style()->subElementRect(QStyle::SE_TabBarTabText, &option, t);
        const int along = vertical ? textRect.height() : textRect.width();
        const int across = vertical ? textRect.width() : textRect.height();
        const int wide = widestLine(t->fontMetrics(), text);
        const int high = (text.count(QLatin1Char('\n')) + 1) * t->fontMetrics().height();
        if (wide > along)
            found.append(QStringLiteral("%1 tab %2: \"%3\" (needs %4, has %5)")
                             .arg(nameOf(t)).arg(i).arg(text).arg(wide).arg(along));
        else if (high > across)
            found.append(QStringLiteral("%1 tab %2: \"%3\" (needs %4 high, has %5)")
                             .arg(nameOf(t)).arg(i).arg(text).arg(high).arg(across));
    }
}

// ------------------------------------------------ scroll bars the screen spares

QRect availableGeometry(const QWidget *window)
{
    const QWidget *top = window->window();
    const QScreen *screen = top->windowHandle() ? top->windowHandle()->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

// Columns past a table's view, or a page past its area's view, that the
// window would show whole if it were as much wider (higher) as is missing,
// and the screen has that room.
void scrolledWithRoom(const QWidget *window, QStringList &found)
{
    const QRect available = availableGeometry(window);
    // A window takes the room of its frame as well, where a window manager
    // draws one (as the programs fit their windows to the screen).
    const QWidget *top = window->window();
    const QSize frame = top->frameGeometry().size().expandedTo(
        top->size() + QSize(corvalde::kFrameAllowanceWidth, corvalde::kFrameAllowanceHeight));
    const auto views = window->findChildren<QAbstractItemView *>();
    for (const QAbstractItemView *v : views) {
        const QHeaderView *header = nullptr;
        if (const auto *table = qobject_cast<const QTableView *>(v))
            header = table->horizontalHeader();
        else if (const auto *tree = qobject_cast<const QTreeView *>(v))
            header = tree->header();
        if (!header || !shownIn(v, window))
            continue;
        const int needs = header->length();
        const int has = v->viewport()->width();
        if (needs > has && frame.width() + needs - has <= available.width())
            found.append(QStringLiteral("%1: columns past the view while the screen has room (needs %2, has %3)")
                             .arg(nameOf(v)).arg(needs).arg(has));
    }
    const auto areas = window->findChildren<QScrollArea *>();
    for (const QScrollArea *a : areas) {
        const QWidget *content = a->widget();
        if (!shownIn(a, window) || !content || !content->isVisibleTo(window))
            continue;
        const int needs = content->height();
        const int has = a->viewport()->height();
        if (needs > has && frame.height() + needs - has <= available.height())
            found.append(QStringLiteral("%1: page past the view while the screen has room (needs %2, has %3)")
                             .arg(nameOf(a)).arg(needs).arg(has));
    }
}

// --------------------------------------------------------- labels and neighbours

// The rectangle label draws its text in, in its parent's coordinates, as the
// label lays it out; empty when it draws no text.
QRect drawnTextRect(const QLabel *label)
{
    const QString text = label->text();
    if (text.isEmpty())
        return QRect();
    const int margin = label->margin();
    QRect room = label->contentsRect().adjusted(margin, margin, -margin, -margin);
    const Qt::Alignment align = QStyle::visualAlignment(label->layoutDirection(), label->alignment());
    int indent = label->indent();
    if (indent < 0 && label->frameWidth() > 0)
        indent = label->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - margin;
    if (indent > 0) {
        if (align & Qt::AlignLeft)
            room.setLeft(room.left() + indent);
        if (align & Qt::AlignRight)
            room.setRight(room.right() - indent);
        if (align & Qt::AlignTop)
            room.setTop(room.top() + indent);
        if (align & Qt::AlignBottom)
            room.setBottom(room.bottom() - indent);
    }
    QRect box;
    if (isRich(label)) {
        QTextDocument document;
        document.setDefaultFont(label->font());
        QTextOption option = document.defaultTextOption();
        option.setAlignment(align);
        option.setWrapMode(label->wordWrap() ? QTextOption::WordWrap : QTextOption::ManualWrap);
        document.setDefaultTextOption(option);
        document.setHtml(text);
        QTextFrameFormat frame = document.rootFrame()->frameFormat();
        frame.setMargin(0);
        document.rootFrame()->setFrameFormat(frame);
        document.setTextWidth(room.width());
        const qreal height = document.documentLayout()->documentSize().height();
        QRectF lines;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            const QTextLayout *layout = block.layout();
            for (int i = 0; layout && i < layout->lineCount(); ++i)
                lines |= layout->lineAt(i).naturalTextRect().translated(layout->position());
        }
        qreal top = 0;
        if (align & Qt::AlignVCenter)
            top = qMax((room.height() - height) / 2, qreal(0));
        else if (align & Qt::AlignBottom)
            top = qMax(room.height() - height, qreal(0));
        box = lines.translated(room.left(), room.top() + top).toAlignedRect();
    } else {
        int flags = int(align);
        if (label->wordWrap())
            flags |= Qt::TextWordWrap;
        if (label->buddy())
            flags |= Qt::TextShowMnemonic;
        box = label->style()->itemTextRect(label->fontMetrics(), room, flags, label->isEnabled(), text);
    }
    return box.translated(label->pos());
}

// The pixels label's text inks, in the label's parent's coordinates. A
// glyph may reach a pixel or two past its advance, not into the label's frame.
QRect inkedText(Inks &inks, const QLabel *label)
{
    const QRect box = drawnTextRect(label);
    if (box.isEmpty())
        return QRect();
    const QRect area = box.translated(-label->pos()).adjusted(-2, -2, 2, 2) & label->contentsRect();
    const QRect ink = inks.inked(label, area);
    return ink.isNull() ? QRect() : ink.translated(label->pos());
}

// Colours the eye tells apart: channels summed.
bool differs(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b))
               + qAbs(qAlpha(a) - qAlpha(b))
           > kColourStep;
}

// A label's text runs into what is drawn beside it: its holder painted with
// all it holds, the columns of kTextGap pixels to the left and the right of
// the text's ink must show the ground the text stands on (the colour seen
// most between its strokes) wherever the label itself does not paint there.
void textsIntoNeighbours(const QWidget *window, QStringList &found)
{
    Inks inks;
    const auto labels = window->findChildren<QLabel *>();
    for (const QLabel *l : labels) {
        QWidget *parent = l->parentWidget();
        if (!parent || l->isWindow() || !shownIn(l, window) || drawnTextRect(l).isEmpty())
            continue;
        const QRect text = inkedText(inks, l);
        if (text.isNull())
            continue;
        const QImage &seen = inks.painted(parent);
        // The ground: the commonest colour seen in the text's lines, between and around its strokes.
        const QRect lines = drawnTextRect(l).united(text) & l->geometry();
        QHash<QRgb, int> grounds;
        for (int y = lines.top(); y <= lines.bottom(); ++y) {
            for (int x = lines.left(); x <= lines.right(); ++x) {
                if (seen.rect().contains(x, y))
                    ++grounds[seen.pixel(x, y)];
            }
        }
        if (grounds.isEmpty())
            continue;
        QRgb ground = grounds.constBegin().key();
        for (auto it = grounds.constBegin(); it != grounds.constEnd(); ++it) {
            if (it.value() > grounds.value(ground))
                ground = it.key();
        }
        const QWidget *into = nullptr;
        int has = 0;
        for (int side : {1, -1}) {
            for (int step = 1; step <= kTextGap && !into; ++step) {
                const int x = side > 0 ? text.right() + step : text.left() - step;
                for (int y = text.top(); y <= text.bottom() && !into; ++y) {
                    const QPoint at(x, y);
                    if (!seen.rect().contains(at))
                        continue;
                    const QWidget *there = parent->childAt(at);
                    // What the label paints itself (a border of its own) is its design.
                    if (there == l || (there && l->isAncestorOf(there)))
                        continue;
                    if (differs(seen.pixel(at), ground)) {
                        into = there ? there : parent;
                        has = side > 0 ? x - text.left() : text.right() - x;
                    }
                }
            }
        }
        if (into)
            found.append(QStringLiteral("%1: \"%2\" runs into %3 (needs %4, has %5)")
                             .arg(nameOf(l), l->text(), nameOf(into))
                             .arg(text.width() + kTextGap)
                             .arg(has));
    }
}

// ---------------------------------------------------------------- text panels

// A text panel that needs its scroll arrows for a message of one paragraph.
void scrolledMessages(const QWidget *window, QStringList &found)
{
    const auto report = [&](const QAbstractScrollArea *panel, int needs, int has) {
        found.append(QStringLiteral("%1: one message needs scroll arrows (needs %2, has %3)")
                         .arg(nameOf(panel)).arg(needs).arg(has));
    };
    const auto edits = window->findChildren<QTextEdit *>();
    for (const QTextEdit *e : edits) {
        const QTextDocument *document = e->document();
        if (!shownIn(e, window) || document->isEmpty() || document->blockCount() != 1)
            continue;
        const QSizeF size = document->documentLayout()->documentSize();
        const QSize view = e->viewport()->size();
        if (qCeil(size.height()) > view.height())
            report(e, qCeil(size.height()), view.height());
        else if (e->lineWrapMode() == QTextEdit::NoWrap && qCeil(document->idealWidth()) > view.width())
            report(e, qCeil(document->idealWidth()), view.width());
    }
    const auto plainEdits = window->findChildren<QPlainTextEdit *>();
    for (const QPlainTextEdit *e : plainEdits) {
        const QTextDocument *document = e->document();
        if (!shownIn(e, window) || document->isEmpty() || document->blockCount() != 1)
            continue;
        const QRectF block = document->documentLayout()->blockBoundingRect(document->firstBlock());
        const int needs = qCeil(block.height() + 2 * document->documentMargin());
        const int has = e->viewport()->height();
        if (needs > has)
            report(e, needs, has);
    }
}

} // namespace

QStringList clippedChoices(const QWidget *window)
{
    settleLayouts();
    QStringList found;
    const auto boxes = window->findChildren<QComboBox *>();
    for (const QComboBox *c : boxes) {
        const QString text = c->currentText();
        if (!shownIn(c, window) || text.isEmpty())
            continue;
        QStyleOptionComboBox option;
        option.initFrom(c);
        option.editable = c->isEditable();
        option.frame = c->hasFrame();
        option.currentText = text;
        const QRect field = c->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, c);
        // The label is drawn a pixel in from each side of the field.
        int room = field.width() - 2;
        if (!c->itemIcon(c->currentIndex()).isNull())
            room -= c->iconSize().width() + 4;
        const int needs = widestLine(c->fontMetrics(), text);
        if (needs > room)
            found.append(QStringLiteral("%1: \"%2\" (needs %3, has %4)").arg(nameOf(c), text).arg(needs).arg(room));
    }
    // A field's text wider than its field scrolls inside it: part of it is not seen.
    const auto lines = window->findChildren<QLineEdit *>();
    for (const QLineEdit *e : lines) {
        const QWidget *holder = e->parentWidget();
        if (!shownIn(e, window) || e->text().isEmpty() || qobject_cast<const QAbstractSpinBox *>(holder)
            || qobject_cast<const QComboBox *>(holder))
            continue;
        QStyleOptionFrame option;
        option.initFrom(e);
        option.rect = e->contentsRect();
        option.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, e) : 0;
        option.midLineWidth = 0;
        option.state |= QStyle::State_Sunken;
        if (e->isReadOnly())
            option.state |= QStyle::State_ReadOnly;
        const QRect field = e->style()->subElementRect(QStyle::SE_LineEditContents, &option, e);
        const QMargins margins = e->textMargins();
        // A line edit keeps two pixels of its own on each side.
        const int room = field.width() - margins.left() - margins.right() - 4;
        const QString text = e->displayText();
        // It scrolls once its text, a pixel behind it and its cursor need more.
        const int cursor = e->style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, e);
        const int needs = e->fontMetrics().horizontalAdvance(text) + 1 + cursor;
        if (needs > room)
            found.append(QStringLiteral("%1: \"%2\" (needs %3, has %4)").arg(nameOf(e), text).arg(needs).arg(room));
    }
    const auto edits = window->findChildren<QAbstractSpinBox *>();
    for (const QAbstractSpinBox *e : edits) {
        if (!shownIn(e, window))
            continue;
        // Its arrows stand at its right edge: a box cut by its frame loses them first.
        const QString cut = cutByParents(e, window);
        if (!cut.isEmpty())
            found.append(cut);
        const auto *line = e->findChild<QLineEdit *>();
        if (!line || line->text().isEmpty())
            continue;
        const QMargins margins = line->textMargins();
        // A line edit keeps two pixels of its own on each side.
        const int room = line->contentsRect().width() - margins.left() - margins.right() - 4;
        const int needs = line->fontMetrics().horizontalAdvance(line->text());
        if (needs > room)
            found.append(
                QStringLiteral("%1: \"%2\" (needs %3, has %4)").arg(nameOf(e), line->text()).arg(needs).arg(room));
    }
    return found;
}

QStringList clippedTexts(const QWidget *window)
{
    settleLayouts();
    QStringList found;
    const auto check = [&](const QWidget *w, const QString &text, int room) {
        if (!shownIn(w, window) || text.isEmpty())
            return;
        const int needs = widestLine(w->fontMetrics(), text);
        if (needs > room)
            found.append(QStringLiteral("%1: \"%2\" (needs %3, has %4)").arg(nameOf(w), text).arg(needs).arg(room));
    };
    const auto labels = window->findChildren<QLabel *>();
    for (const QLabel *l : labels) {
        if (!l->wordWrap() && !isRich(l)) {
            check(l, l->text(), labelRoom(l));
            continue;
        }
        if (!shownIn(l, window) || l->text().isEmpty())
            continue;
        // Wrapped and rich text as the label itself lays it out: its least
        // width (the longest word, or the rich text's line) and the height it
        // needs at its width.
        const QSize least = l->minimumSizeHint();
        const int height = l->wordWrap() ? l->heightForWidth(l->width()) : least.height();
        if (least.width() > l->width() || height > l->height())
            found.append(QStringLiteral("%1: \"%2\" (needs %3x%4, has %5x%6)")
                             .arg(nameOf(l), l->text())
                             .arg(least.width())
                             .arg(height)
                             .arg(l->width())
                             .arg(l->height()));
    }
    const auto buttons = window->findChildren<QAbstractButton *>();
    for (const QAbstractButton *b : buttons)
        check(b, drawnText(b->text()), buttonRoom(b));
    const auto groups = window->findChildren<QGroupBox *>();
    for (const QGroupBox *g : groups) {
        QStyleOptionGroupBox option;
        option.initFrom(g);
        option.text = g->title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        const QRect frame = g->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, g);
        check(g, drawnText(g->title()), frame.width());
        // A title placed in from the frame's edge (a style sheet's offset and
        // padding) must still end inside it.
        const QRect label = g->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, g);
        if (!g->title().isEmpty() && shownIn(g, window) && label.right() > frame.right())
            found.append(QStringLiteral("%1: title \"%2\" ends at %3, past the frame's %4")
                             .arg(nameOf(g), g->title())
                             .arg(label.right())
                             .arg(frame.right()));
    }
    findCutWidgets(window, found);
    clippedHeaders(window, found);
    const auto tabBars = window->findChildren<QTabBar *>();
    for (const QTabBar *t : tabBars) {
        if (shownIn(t, window))
            clippedTabs(t, window, found);
    }
    const auto views = window->findChildren<QAbstractItemView *>();
    for (const QAbstractItemView *v : views) {
        if (!shownIn(v, window))
            continue;
        if (const auto *list = qobject_cast<const QListView *>(v))
            found += clippedItems(list);
        else if (const auto *table = qobject_cast<const QTableView *>(v))
            clippedCells(table, found);
        else if (const auto *tree = qobject_cast<const QTreeView *>(v))
            clippedCells(tree, found);
    }
    // A page wider than its view shows part of what it holds until scrolled.
    const auto areas = window->findChildren<QScrollArea *>();
    for (const QScrollArea *a : areas) {
        const QWidget *content = a->widget();
        if (!shownIn(a, window) || !content || !content->isVisibleTo(window))
            continue;
        if (content->width() > a->viewport()->width())
            found.append(QStringLiteral("%1: content %2 wide in a view of %3")
                             .arg(nameOf(a))
                             .arg(content->width())
                             .arg(a->viewport()->width()));
    }
    scrolledWithRoom(window, found);
    textsIntoNeighbours(window, found);
    scrolledMessages(window, found);
    found += clippedChoices(window);
    return found;
}

} // namespace corvalde::testing
