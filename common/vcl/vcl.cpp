/*
 * Collects small helpers that give Qt widgets the behaviour the VCL-style forms rely on: sizing
 * and restricting edits, tightening layouts, stacking widgets in one spot, integer tags and
 * message boxes. The functions hold no state of their own; a tag lives in a dynamic property of
 * the object it belongs to. Both message functions go through the shared Dialogs instance.
 */
#include "common/vcl/vcl.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVariant>

namespace corvalde::vcl {

namespace {
constexpr char kTagProperty[] = "Tag";
}

QLineEdit *digitsEdit(QWidget *parent, const QString &name, int maxDigits)
{
    auto *edit = named(new QLineEdit(parent), name);
    // The pattern also matches an empty string, so the field may be cleared. The edit owns the
    // validator.
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,%1}").arg(maxDigits)), edit));
    edit->setMaxLength(maxDigits);
    return edit;
}

// Works out the text width first, then lets the style add its frame. With a widest digit of 8
// pixels, count 3 and no text margins, the text part is 24 + 4 + 2 = 30 pixels. An existing larger
// minimum width is kept.
void fitDigits(QLineEdit *edit, int count)
{
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    int widest = 0;
    // Digits may differ in width in a proportional font, so the widest one is taken for every
    // position.
    for (char digit = '0'; digit <= '9'; ++digit)
        widest = qMax(widest, edit->fontMetrics().horizontalAdvance(QLatin1Char(digit)));
    const QMargins margins = edit->textMargins();
    // Two pixels on each side of the text, one behind it and one for the cursor.
    const int text = widest * count + 4 + 2 + margins.left() + margins.right();
    const QSize size = edit->style()->sizeFromContents(QStyle::CT_LineEdit, &option,
                                                       QSize(text, edit->sizeHint().height()), edit);
    edit->setMinimumWidth(qMax(edit->minimumWidth(), size.width()));
}

void showEnabled(QWidget *widget, bool on)
{
    widget->setVisible(on);
    widget->setEnabled(on);
}

void setCloseLayouts(QWidget *form, int margin, int spacing)
{
    // The search is recursive, so nested layouts are changed too.
    const auto layouts = form->findChildren<QLayout *>();
    for (QLayout *l : layouts) {
        // A layout that keeps no margins (a place, an area within a column) keeps none.
        if (!l->contentsMargins().isNull())
            l->setContentsMargins(margin, margin, margin, margin);
        l->setSpacing(spacing);
    }
}

namespace {

// Holds widgets that take turns in one spot; at least as large as the
// largest of them asks, whichever shows, measured when it is laid out.
class SharedPlace : public QWidget
{
public:
    using QWidget::QWidget;
    QSize minimumSizeHint() const override
    {
        QSize size;
        for (const QObject *child : children()) {
            // The children include the layout itself, which the cast skips. Asking each widget
            // directly also counts the hidden ones, which a grid layout leaves out of its own
            // size.
            if (const auto *w = qobject_cast<const QWidget *>(child))
                size = size.expandedTo(w->sizeHint());
        }
        return size;
    }
};

} // namespace

QWidget *sharedPlace(QWidget *parent, std::initializer_list<QWidget *> widgets)
{
    auto *place = new SharedPlace(parent);
    auto *grid = new QGridLayout(place);
    grid->setContentsMargins(0, 0, 0, 0);
    // Adding a widget to the grid also makes it a child of place, where minimumSizeHint() finds
    // it.
    for (QWidget *w : widgets)
        grid->addWidget(w, 0, 0);
    return place;
}

int tag(const QObject *control)
{
    // An object that never got a tag has an invalid property value, which reads as 0.
    return control->property(kTagProperty).toInt();
}

void setTag(QObject *control, int value)
{
    control->setProperty(kTagProperty, value);
}

QString qtFileFilter(const QString &vclFilter)
{
    const QStringList parts = vclFilter.split(QLatin1Char('|'));
    QStringList filters;
    // Parts go in pairs of description and patterns: "Images|*.bin;*.hex|All|*" becomes "Images
    // (*.bin *.hex);;All (*)". A last part without a partner is dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts.at(i + 1);
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters.append(QStringLiteral("%1 (%2)").arg(parts.at(i), patterns));
    }
    return filters.join(QStringLiteral(";;"));
}

void showMessage(const QString &text, QWidget *parent)
{
    Dialogs::instance().message(parent, Dialogs::Icon::Information, QCoreApplication::applicationName(), text);
}

void messageBox(const QString &text, const QString &title, Dialogs::Icon icon, QWidget *parent)
{
    Dialogs::instance().message(parent, icon, title, text);
}

} // namespace corvalde::vcl
