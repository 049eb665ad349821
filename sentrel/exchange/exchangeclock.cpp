/*
 * Sleeps the calling thread; zero or negative waits return at once, which keeps negatives out of
 * the unsigned cast.
 */
#include "sentrel/exchange/exchangeclock.h"

#include <QThread>

namespace sentrel {

void SystemClock::sleep(int ms)
{
    if (ms > 0)
        QThread::msleep(static_cast<unsigned long>(ms));
}

SystemClock *SystemClock::instance()
{
    static SystemClock clock;
    return &clock;
}

} // namespace sentrel
