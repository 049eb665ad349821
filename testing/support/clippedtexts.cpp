#include "testing/support/clippedtexts.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QAbstractItemModel>
#include <QGroupBox>
#include <QHeaderView>
#include <QAbstractSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTextDocument>

namespace corvalde::testing {

namespace {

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

} // namespace

QStringList clippedChoices(const QWidget *window)
{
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
        const auto *line = e->findChild<QLineEdit *>();
        if (!e->isVisibleTo(window) || !line || line->text().isEmpty())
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
    return found;
}

} // namespace corvalde::testing
