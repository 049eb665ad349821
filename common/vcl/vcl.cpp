#include "common/vcl/vcl.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStringList>
#include <QVariant>

namespace corvalde::vcl {

namespace {
constexpr char kTagProperty[] = "Tag";
}

QLineEdit *digitsEdit(QWidget *parent, const QString &name, int maxDigits)
{
    auto *edit = named(new QLineEdit(parent), name);
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,%1}").arg(maxDigits)), edit));
    edit->setMaxLength(maxDigits);
    return edit;
}

void showEnabled(QWidget *widget, bool on)
{
    widget->setVisible(on);
    widget->setEnabled(on);
}

QWidget *sharedPlace(QWidget *parent, std::initializer_list<QWidget *> widgets)
{
    auto *place = new QWidget(parent);
    auto *grid = new QGridLayout(place);
    grid->setContentsMargins(0, 0, 0, 0);
    QSize size;
    for (QWidget *w : widgets) {
        grid->addWidget(w, 0, 0);
        size = size.expandedTo(w->sizeHint());
    }
    place->setMinimumSize(size);
    return place;
}

int tag(const QObject *control)
{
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
