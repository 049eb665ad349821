#pragma once

#include <QString>
#include <QStringList>

namespace corvalde {

// Starts an outside program with an argument list, never through a shell,
// and tells the ways it can fail apart so each gets its own message.
class ProcessStart
{
public:
    enum class Outcome {
        Started,       // detached and running
        // awaited and ended: exitCode holds its code, 128 + the signal for one
        // that ended by SIGTERM, SIGINT or SIGHUP (its own quit run)
        Finished,
        NotFound,      // no such file
        NotExecutable, // the file may not be run (rights, not a program)
        Failed,        // any other failure to start or to run to its end
    };
    struct Result
    {
        Outcome outcome = Outcome::Failed;
        int exitCode = -1;
        QString errorText;
    };

    // wait: block until the program ends, without a time-out of its own; it
    // is our child then (it ends with us), and a signal that asks us to quit
    // (SignalQuit) ends it through ChildProcess::end(), so that our quit
    // runs. An empty workingDir keeps the caller's current folder.
    static Result run(const QString &program, const QStringList &arguments, bool wait,
                      const QString &workingDir = QString());

    // A program the suite names by its Windows file name: "Tollend.exe" is
    // "Tollend" off Windows.
    static QString programFileName(const QString &windowsName);
};

} // namespace corvalde
