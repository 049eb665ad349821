/*
 * Ties the default clock to the process-wide quit signal state, so sleeping and asking about
 * interruption agree.
 */
#include "common/core/clock.h"

#include "common/core/signalquit.h"

namespace corvalde {

Clock::~Clock() = default;

void Clock::sleep(int ms)
{
    SignalQuit::sleep(ms);
}

bool Clock::interrupted() const
{
    return SignalQuit::received();
}

Clock *Clock::system()
{
    static Clock clock;
    return &clock;
}

} // namespace corvalde
