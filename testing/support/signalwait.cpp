/*
 * Waits by running the calling thread's event loop in short slices, so timers and queued calls go
 * on meanwhile.
 */
#include "testing/support/signalwait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace corvalde::testing {

bool waitUntil(const std::function<bool()> &pred, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!pred()) {
        // Asked once more, as pred may have come true since the loop's check.
        if (deadline.hasExpired())
            return pred();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

void settle(int ms)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
}

} // namespace corvalde::testing
