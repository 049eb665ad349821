#pragma once

namespace corvalde {

// The blocking programs (the configurators' adapter exchange, the extender
// tool) wait with fixed sleeps between the steps of an exchange. Every such
// wait goes through one Clock, so that the program sleeps for real and a test
// can record each wait and shorten it.
//
// Once a signal has asked the program to quit (SignalQuit) every sleep of the
// clock returns at once, and an exchange that waits on it asks interrupted()
// and ends as one that did not complete, so that the program's quit runs.
class Clock
{
public:
    virtual ~Clock();
    // Blocks the calling thread for ms milliseconds; nothing for ms <= 0.
    // Returns early when a signal asks the program to quit.
    virtual void sleep(int ms);
    // True once a signal has asked the program to quit.
    virtual bool interrupted() const;

    // The real clock, shared by everyone who has not been given another.
    static Clock *system();
};

} // namespace corvalde
