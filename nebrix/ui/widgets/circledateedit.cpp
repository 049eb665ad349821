#include "nebrix/ui/widgets/circledateedit.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>
#include <QWheelEvent>

namespace {

// Character positions of "dd.MM.yyyy": day 0-1, month 3-4, year 6-9.
constexpr int kDayEnd = 2;
constexpr int kMonthEnd = 5;
// The press places the cursor first; the selection follows.
constexpr int kSelectDelayMs = 10;

} // namespace

circleDateEdit::circleDateEdit(QWidget *parent)
    : QDateEdit(parent)
{
    setFocusPolicy(Qt::ClickFocus);
    lineEdit()->installEventFilter(this);
}

bool circleDateEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lineEdit() && event->type() == QEvent::MouseButtonPress && isEnabled()) {
        QTimer::singleShot(kSelectDelayMs, this, [this] {
            const int p = lineEdit()->cursorPosition();
            if (p <= kDayEnd)
                lineEdit()->setSelection(0, 2);
            else if (p <= kMonthEnd)
                lineEdit()->setSelection(3, 2);
            else
                lineEdit()->setSelection(6, 4);
        });
    }
    return false;
}

void circleDateEdit::wheelEvent(QWheelEvent *event)
{
    if (!hasFocus())
        return;
    const QDate d0 = date();
    QDateEdit::wheelEvent(event);
    wrapIfUnchanged(d0);
}

void circleDateEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Up && event->key() != Qt::Key_Down) {
        QDateEdit::keyPressEvent(event);
        return;
    }
    const QDate d0 = date();
    QDateEdit::keyPressEvent(event);
    wrapIfUnchanged(d0);
}

void circleDateEdit::wrapIfUnchanged(const QDate &d0)
{
    // The base's own wrapping is off, so a step into the end of a section
    // leaves the date as it was.
    if (date() == d0)
        setDate(wrappedDate(d0));
}

QDate circleDateEdit::wrappedDate(const QDate &d0) const
{
    const int p = lineEdit()->cursorPosition();
    if (p <= kDayEnd) {
        const int day = d0.day() == 1 ? d0.daysInMonth() : 1;
        return QDate(d0.year(), d0.month(), day);
    }
    if (p <= kMonthEnd) {
        // Months 1 and 12 both have 31 days: the day stays valid.
        const int month = d0.month() == 1 ? 12 : 1;
        return QDate(d0.year(), month, d0.day());
    }
    return d0;
}
