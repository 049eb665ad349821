#include "testing/support/clippedtexts.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTextDocument>
#include <QToolButton>

namespace corvalde::testing {

namespace {

// Lays out what a change of contents asked to be laid out again: the window
// is drawn only after that, so that is what its user reads.
void settleLayouts()
{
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
        .arg(w->objectName())
        .arg(shown.width())
        .arg(shown.height())
        .arg(whole.width())
        .arg(whole.height());
}

int widestLine(const QFontMetrics &metrics, const QString &text)
{
    int needs = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        needs = qMax(needs, metrics.horizontalAdvance(line));
    return needs;
}

// Every item of a list view whose text its item cannot show: wider than the
// item, or, wrapped, taller than what the item shows of it at once.
QStringList clippedItems(const QListView *view)
{
    QStringList found;
    const QAbstractItemModel *model = view->model();
    if (!model || view->viewMode() != QListView::ListMode)
        return found;
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
        const QModelIndex index = model->index(row, view->modelColumn(), view->rootIndex());
        const QString text = index.data(Qt::DisplayRole).toString();
        const QRect rect = view->visualRect(index);
        if (text.isEmpty() || rect.isEmpty() || view->isRowHidden(row))
            continue;
        const QVariant font = index.data(Qt::FontRole);
        const QFontMetrics metrics(font.canConvert<QFont>() ? font.value<QFont>() : view->font());
        const int room = rect.width() - 2 * margin;
        const QString name = QStringLiteral("%1 row %2: \"%3\"").arg(view->objectName()).arg(row).arg(text);
        if (!view->wordWrap()) {
            const int needs = widestLine(metrics, text);
            if (needs > room)
                found.append(QStringLiteral("%1 (needs %2, has %3)").arg(name).arg(needs).arg(room));
            continue;
        }
        const int needs =
            metrics.boundingRect(QRect(0, 0, qMax(room, 1), 1 << 20), Qt::TextWordWrap, text).height();
        const int shows = qMin(rect.height(), view->viewport()->height());
        if (needs > shows)
            found.append(QStringLiteral("%1 (needs %2 high, shows %3)").arg(name).arg(needs).arg(shows));
    }
    return found;
}

} // namespace

QStringList clippedChoices(const QWidget *window)
{
    settleLayouts();
    QStringList found;
    const auto boxes = window->findChildren<QComboBox *>();
    for (const QComboBox *c : boxes) {
        const QString text = c->currentText();
        if (!c->isVisibleTo(window) || text.isEmpty())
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
        int needs = 0;
        for (const QString &line : text.split(QLatin1Char('\n')))
            needs = qMax(needs, c->fontMetrics().horizontalAdvance(line));
        if (needs > room)
            found.append(QStringLiteral("%1: \"%2\" (needs %3, has %4)").arg(c->objectName(), text).arg(needs).arg(room));
    }
    const auto edits = window->findChildren<QAbstractSpinBox *>();
    for (const QAbstractSpinBox *e : edits) {
        if (!e->isVisibleTo(window))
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
                QStringLiteral("%1: \"%2\" (needs %3, has %4)").arg(e->objectName(), line->text()).arg(needs).arg(room));
    }
    return found;
}

QStringList clippedTexts(const QWidget *window)
{
    settleLayouts();
    QStringList found;
    const auto check = [&](const QWidget *w, const QString &text, int room) {
        if (!w->isVisibleTo(window) || text.isEmpty())
            return;
        int needs = 0;
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (const QString &line : lines)
            needs = qMax(needs, w->fontMetrics().horizontalAdvance(line));
        if (needs > room)
            found.append(QStringLiteral("%1: \"%2\" (needs %3, has %4)").arg(w->objectName(), text).arg(needs).arg(room));
        const QString cut = cutByParents(w, window);
        if (!cut.isEmpty())
            found.append(QStringLiteral("%1, \"%2\"").arg(cut, text));
    };
    const auto labels = window->findChildren<QLabel *>();
    for (const QLabel *l : labels) {
        const bool rich = l->textFormat() == Qt::RichText
                          || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()));
        if (!l->wordWrap() && !rich) {
            check(l, l->text(), labelRoom(l));
            continue;
        }
        if (!l->isVisibleTo(window) || l->text().isEmpty())
            continue;
        const QString cut = cutByParents(l, window);
        if (!cut.isEmpty())
            found.append(QStringLiteral("%1, \"%2\"").arg(cut, l->text()));
        // Wrapped and rich text as the label itself lays it out: its least
        // width (the longest word, or the rich text's line) and the height it
        // needs at its width.
        const QSize least = l->minimumSizeHint();
        const int height = l->wordWrap() ? l->heightForWidth(l->width()) : least.height();
        if (least.width() > l->width() || height > l->height())
            found.append(QStringLiteral("%1: \"%2\" (needs %3x%4, has %5x%6)")
                             .arg(l->objectName(), l->text())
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
        if (!g->title().isEmpty() && g->isVisibleTo(window) && label.right() > frame.right())
            found.append(QStringLiteral("%1: title \"%2\" ends at %3, past the frame's %4")
                             .arg(g->objectName(), g->title())
                             .arg(label.right())
                             .arg(frame.right()));
    }
    const auto headers = window->findChildren<QHeaderView *>();
    for (const QHeaderView *h : headers) {
        const QAbstractItemModel *model = h->model();
        if (!model || !h->isVisibleTo(window))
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
            int needs = 0;
            for (const QString &line : text.split(QLatin1Char('\n')))
                needs = qMax(needs, metrics.horizontalAdvance(line));
            if (needs > room)
                found.append(QStringLiteral("%1 section %2: \"%3\" (needs %4, has %5)")
                                 .arg(h->objectName()).arg(section).arg(text).arg(needs).arg(room));
        }
    }
    const auto tabBars = window->findChildren<QTabBar *>();
    for (const QTabBar *t : tabBars) {
        if (!t->isVisibleTo(window))
            continue;
        // A bar too narrow for its tabs shows its scroll arrows, and the
        // tabs past its edge are not seen.
        QList<const QWidget *> tabButtons;
        for (int i = 0; i < t->count(); ++i) {
            for (QTabBar::ButtonPosition side : {QTabBar::LeftSide, QTabBar::RightSide})
                tabButtons.append(t->tabButton(i, side));
        }
        for (const QToolButton *arrow : t->findChildren<QToolButton *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (arrow->isVisibleTo(window) && !tabButtons.contains(arrow)) {
                found.append(QStringLiteral("%1: scrolls its tabs").arg(t->objectName()));
                break;
            }
        }
        for (int i = 0; i < t->count(); ++i) {
            if (t->isTabVisible(i) && !t->rect().contains(t->tabRect(i)))
                found.append(QStringLiteral("%1 tab %2: \"%3\" past the bar's edge")
                                 .arg(t->objectName()).arg(i).arg(drawnText(t->tabText(i))));
        }
        const QString cut = cutByParents(t, window);
        if (!cut.isEmpty())
            found.append(cut);
        const int space = t->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, t);
        for (int i = 0; i < t->count(); ++i) {
            if (!t->isTabVisible(i))
                continue;
            const QString text = drawnText(t->tabText(i));
            if (text.isEmpty() && t->tabIcon(i).isNull()) {
                found.append(QStringLiteral("%1 tab %2: no title").arg(t->objectName()).arg(i));
                continue;
            }
            int room = t->tabRect(i).width() - space;
            if (!t->tabIcon(i).isNull())
                room -= t->iconSize().width() + 4;
            for (QTabBar::ButtonPosition side : {QTabBar::LeftSide, QTabBar::RightSide}) {
                if (const QWidget *b = t->tabButton(i, side))
                    room -= b->width();
            }
            const int needs = t->fontMetrics().horizontalAdvance(text);
            if (needs > room)
                found.append(QStringLiteral("%1 tab %2: \"%3\" (needs %4, has %5)")
                                 .arg(t->objectName()).arg(i).arg(text).arg(needs).arg(room));
        }
    }
    const auto lists = window->findChildren<QListView *>();
    for (const QListView *v : lists) {
        if (v->isVisibleTo(window))
            found += clippedItems(v);
    }
    // A page wider than its view shows part of what it holds until scrolled.
    const auto areas = window->findChildren<QScrollArea *>();
    for (const QScrollArea *a : areas) {
        const QWidget *content = a->widget();
        if (!a->isVisibleTo(window) || !content || !content->isVisibleTo(window))
            continue;
        if (content->width() > a->viewport()->width())
            found.append(QStringLiteral("%1: content %2 wide in a view of %3")
                             .arg(a->objectName())
                             .arg(content->width())
                             .arg(a->viewport()->width()));
    }
    found += clippedChoices(window);
    return found;
}

} // namespace corvalde::testing
