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
        // A wrap runs only while the sentinel still stands: a text shown
        // while the range is being set up (the base's 0 before the circle
        // minimum is set) must not overwrite the value set after it.
        auto *self = const_cast<CircleSpinBox *>(this);
        if (v == maximum()) {
            QTimer::singleShot(kWrapDelayMs, self, [self] {
                if (self->value() == self->maximum())
                    self->sl_setValueMinimum();
            });
        }
        if (v == minimum()) {
            QTimer::singleShot(kWrapDelayMs, self, [self] {
                if (self->value() == self->minimum())
                    self->sl_setValueMaximum();
            });
        }
    }
    return QSpinBox::validate(input, pos);
}
