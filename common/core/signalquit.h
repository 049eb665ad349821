#pragma once

#include <functional>

class QObject;

namespace corvalde {

// Ends the program on SIGTERM, SIGINT or SIGHUP as its own quit does (its
// close stores, children asked to end), then by that signal for its parent.
// - Why: the default action runs no destructor: children are not asked to
//   end, a database is cut where it stands, what a close stores is lost.
// - The handler marks the signal received (nobody answers a box from then
//   on), starts the grace time and wakes every wait of ours (sleep(), the
//   Clock's sleeps, a wait for a started program); the event loop then reads
//   the signal from a pipe and runs the program's quit (setQuit()).
// - One request, however many copies of it arrive: any of the three signals
//   within kRepeatMs of the first (Ctrl+C reaches the whole foreground group,
//   so the program gets it from the terminal and again from the run script or
//   a parent of ours that passes it on), and any from the parent it was
//   started by, at any time (a parent passes on what it got; its death
//   signals once for each of its threads as they end).
// - Any other signal later (a second Ctrl+C, a kill from elsewhere) ends a
//   quit that hangs by its default action.
// - One still there kGraceSeconds after the first signal ends by SIGALRM. The
//   quit's own lines wait for no reader (see LogOutput), so a full output
//   pipe does not hold the quit; the alarm covers any other hang.
// - A program that runs another and bounds that one's quit itself (the run
//   launcher) installs with a grace time longer than its child's and takes
//   every later signal as the same request: its own quit is the wait for
//   the child, which a second Ctrl+C must not cut short.
// - A signal the program was started with ignored (nohup's SIGHUP) stays
//   ignored. SIGPIPE no longer ends the program: a write to an output whose
//   reader is gone (a killed parent) fails instead.
// - Off Unix nothing is installed: none of these reach a Windows program.
class SignalQuit
{
public:
    static constexpr unsigned kGraceSeconds = 10;
    static constexpr long kRepeatMs = 2000;
    // A quit that came in a loop run before the program's own (a box at
    // start) would be lost when that loop starts: asked again this often.
    static constexpr int kRequitMs = 1000;

    // What a signal after the first is, when it is no copy (see above).
    enum class Later {
        EndsAHungQuit, // its default action
        SameRequest,   // nothing: the grace time alone bounds the quit
    };

    // Once, in main, after the application exists; installs LogOutput too.
    // A supervisor of another program passes its own grace time and Later::SameRequest.
    static void install(unsigned graceSeconds = kGraceSeconds, Later later = Later::EndsAHungQuit);
    // main's first step, before the application (whose constructor may
    // already warn on standard error): a write to an output whose reader is
    // gone fails instead of ending the program by SIGPIPE. install() does it
    // too.
    static void keepOnBrokenPipe();
    // The program's own quit, with no question and no message box, run at the
    // first signal in the application's thread; it ends the event loop. Without
    // one (or once context is gone) the signal is QCoreApplication::quit().
    static void setQuit(QObject *context, std::function<void()> quit);
    // True from the moment a signal has asked the program to quit (in its
    // handler already): nobody is there to answer a question any more, and a
    // wait of ours ends early.
    static bool received();
    // The signal that did, 0 before one.
    static int signalNumber();
    // Whether signal is one of those that quit a program of ours.
    static bool isQuitSignal(int signal);
    // A descriptor that becomes readable at the first signal, for a poll of
    // one's own; -1 before install() (and off Unix).
    static int wakeHandle();

    // Blocks the calling thread for ms milliseconds, or less: it returns as
    // soon as a signal asks the program to quit (at once once one has). True
    // when the whole time was slept.
    static bool sleep(int ms);

    // main's last step, once everything of main's scope (the application
    // among it) is gone: code, or, when a signal asked the program to quit,
    // the end by that signal (its default action restored and the signal
    // raised again), so that the parent sees 128 + its number. In a build
    // with LeakSanitizer the leak check that exit would run runs first.
    static int finish(int code);
};

} // namespace corvalde
