#pragma once

#include <QProcess>

#include <functional>

namespace corvalde {

// A QProcess for a program the suite starts as its child (on a mailbox or on
// standard output): it ends with its parent, and is ended one way.
//  - On Linux the program gets SIGTERM when the thread that started it ends,
//    so it ends with its parent also when the parent is killed (through its
//    own quit, see signalquit.h). Start it from a thread that lives as long as
//    the child is wanted (the GUI thread, or the worker thread whose worker
//    ends the child anyway).
//  - A child whose parent is already gone when it starts ends at once.
//  - Every child a program of the suite no longer wants ends one way: it is
//    asked (its own command, or SIGTERM), given a bounded time to end by its
//    own quit (its mailbox detached, what it writes closed), and killed only
//    after that.
//  - A killed child leaves what only its quit would have cleaned up.
class ChildProcess : public QProcess
{
    Q_OBJECT
public:
    // Time a child asked to end has for its own quit.
    static constexpr int kOwnQuitMs = 3000;
    // A killed child ends at once; this only bounds one the system holds.
    static constexpr int kReapMs = 3000;

    enum class End {
        NotRunning, // had ended (or never started) before it was asked
        OwnQuit,    // ended by its own quit once asked
        Terminated, // its own request went unanswered; ended on the SIGTERM that followed
        Killed,     // killed when its own quit did not come in time
        Stuck,      // still there after the kill's wait
    };

    explicit ChildProcess(QObject *parent = nullptr);

    // Ends child and waits for it, in the calling thread (which owns child).
    // ask, when given, is the child's own request to end (a command on its
    // mailbox); SIGTERM follows when that has not ended it within ownQuitMs,
    // and a kill another ownQuitMs later.
    static End end(QProcess *child, int ownQuitMs = kOwnQuitMs, const std::function<void()> &ask = {});

    // The same for a child that gets the quit signal its parent got, passed
    // on (SIGINT of a Ctrl+C, SIGHUP of a closed terminal, SIGTERM; one
    // request to a child with SignalQuit, see signalquit.h): ownQuitMs for
    // its quit, then a kill. Off Unix, end() without a request.
    static End endWith(QProcess *child, int signal, int ownQuitMs);

    // The same without blocking, in the application's thread: SIGTERM, then a
    // kill when ownQuitMs runs out; the object is deleted once the child has
    // ended. Until then it belongs to the application, whose end gives what is
    // still running its own bounded end().
    static void release(QProcess *child, int ownQuitMs = kOwnQuitMs);

    // Whether a child ended as it does when asked to: a normal exit, or by
    // the signal it is asked or killed with (its own quit ends by the signal
    // that asked for it: SIGTERM, or SIGINT or SIGHUP from a terminal).
    static bool endedAsAsked(const QProcess &child);

protected:
    void setupChildProcess() override;

private:
    qint64 m_starter; // this process, as the child sees its parent
};

} // namespace corvalde
