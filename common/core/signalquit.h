#pragma once

#include <functional>

class QObject;

namespace corvalde {

// SIGTERM, SIGINT and SIGHUP (the parent-death signal of ChildProcess among
// them) end the program as its own quit does, through its event loop. Their
// default action runs no destructor: a mailbox stays attached (on Linux the
// last detach is what removes a segment, so it outlives both sides) and what a
// close stores is not stored.
//
// The handler only writes the signal's number into a pipe; the event loop
// reads it (after the handler that runs, a blocking exchange included) and
// runs the program's quit. A second signal ends a program whose quit hangs by
// its default action, and one still there kGraceSeconds after its quit began
// ends by SIGALRM. The same signal again from the same sender within
// kRepeatMs is the same request: a parent's death sends its signal once for
// each of the parent's threads as they end. A signal the program was started
// with ignored (nohup's SIGHUP) stays ignored. SIGPIPE no longer ends the
// program: a write to an output whose reader is gone (a killed parent) fails
// instead. Off Unix nothing is installed: none of these reach a Windows
// program with windows.
class SignalQuit
{
public:
    static constexpr unsigned kGraceSeconds = 10;
    static constexpr long kRepeatMs = 2000;
    // A quit that came in a loop run before the program's own (a box at
    // start) would be lost when that loop starts: asked again this often.
    static constexpr int kRequitMs = 1000;

    // Once, in main, after the application exists.
    static void install();
    // The program's own quit, with no question and no message box, run at the
    // first signal in the application's thread; it ends the event loop. Without
    // one (or once context is gone) the signal is QCoreApplication::quit().
    static void setQuit(QObject *context, std::function<void()> quit);
    // True once a signal has asked the program to quit: nobody is there to
    // answer a question any more.
    static bool received();
    // The signal that did, 0 before one.
    static int signalNumber();
};

} // namespace corvalde
