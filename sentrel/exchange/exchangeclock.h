#pragma once

#include <QtGlobal>

namespace sentrel {

// The adapter exchange blocks with fixed sleeps between its steps. They all go
// through this interface so that the program sleeps for real and tests can
// shorten (and record) every wait.
class ExchangeClock
{
public:
    virtual ~ExchangeClock() = default;
    virtual void sleep(int ms) = 0;
};

// Real sleeps on the calling thread.
class SystemClock : public ExchangeClock
{
public:
    void sleep(int ms) override;
    static SystemClock *instance();
};

} // namespace sentrel
