#include "nebrix/ui/widgets/circlespinbox.h"

#include <QTimer>

namespace {

// Lets the step or edit that showed the sentinel finish first.
constexpr int kWrapDelayMs = 1;

} // namespace

CircleSpinBox::CircleSpinBox(QWidget *parent)
    : QSpinBox(parent)
{
}

void CircleSpinBox::setCircleMaximum(int v)
{
    setMaximum(v + 1);
}

int CircleSpinBox::circleMaximum() const
{
    return maximum() - 1;
}

void CircleSpinBox::setCircleMinimum(int v)
{
    setMinimum(v - 1);
}

int CircleSpinBox::circleMinimum() const
{
    return minimum() + 1;
}

void CircleSpinBox::sl_setValueMinimum()
{
    setValue(minimum() + 1);
    selectAll();
}

void CircleSpinBox::sl_setValueMaximum()
{
    setValue(maximum() - 1);
    selectAll();
}

QValidator::State CircleSpinBox::validate(QString &input, int &pos) const
{
    QString copy = input;
    if (!suffix().isEmpty())
        copy.remove(suffix());
    if (!prefix().isEmpty())
        copy.remove(prefix());
    bool ok = false;
    const int v = copy.toInt(&ok);
    if (ok) {
        // The base calls validate on every set or edit of the text, stepping
        // included: that is where a sentinel shows up.
        auto *self = const_cast<CircleSpinBox *>(this);
        if (v == maximum())
            QTimer::singleShot(kWrapDelayMs, self, &CircleSpinBox::sl_setValueMinimum);
        if (v == minimum())
            QTimer::singleShot(kWrapDelayMs, self, &CircleSpinBox::sl_setValueMaximum);
    }
    return QSpinBox::validate(input, pos);
}
