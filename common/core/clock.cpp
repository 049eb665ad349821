#include "common/core/clock.h"

#include <QThread>

namespace corvalde {

Clock::~Clock() = default;

void Clock::sleep(int ms)
{
    if (ms > 0)
        QThread::msleep(static_cast<unsigned long>(ms));
}

Clock *Clock::system()
{
    static Clock clock;
    return &clock;
}

} // namespace corvalde
