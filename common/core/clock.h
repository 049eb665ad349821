#pragma once

namespace corvalde {

// The blocking programs (the configurators' adapter exchange, the extender
// tool) wait with fixed sleeps between the steps of an exchange. Every such
// wait goes through one Clock, so that the program sleeps for real and a test
// can record each wait and shorten it.
class Clock
{
public:
    virtual ~Clock();
    // Blocks the calling thread for ms milliseconds; nothing for ms <= 0.
    virtual void sleep(int ms);

    // The real clock, shared by everyone who has not been given another.
    static Clock *system();
};

} // namespace corvalde
