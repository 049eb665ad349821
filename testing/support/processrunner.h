#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace corvalde::testing {

// Finds the built programs a test starts, and runs one to its end with what
// it wrote.
// - A built program: by the name the suite starts it by (".exe" on Windows),
//   in CORVALDE_BIN_DIR (set by CTest), else the build's own bin folder.
// - runProcess: started with an argument list (never through a shell) as a
//   corvalde::ChildProcess, fed its input, killed once its time-out runs out
//   (then not finished).
// - Whatever a test starts ends with it: a corvalde::ChildProcess gets SIGTERM
//   when the thread that started it ends (start it from the test's own
//   thread), which covers a test killed at once; the run guard (runguard.h)
//   ends, beside it, whatever the program itself started. A test that talks to
//   a program while it runs starts a corvalde::ChildProcess of its own.

struct ProcessResult
{
    bool started = false;
    bool finished = false; // false: killed after the time-out
    int exitCode = -1;
    QProcess::ExitStatus exitStatus = QProcess::CrashExit;
    QByteArray out;
    QByteArray err;
};

// Folder of the built programs (CORVALDE_BIN_DIR, set by CTest, or the build's own).
QString binDir();
// Path of a built program by the name the suite starts it by (".exe" on Windows).
QString builtProgram(const QString &name);

// Starts program with args, feeds input, waits at most timeoutMs and kills it
// after that.
ProcessResult runProcess(const QString &program, const QStringList &args, int timeoutMs = 10000,
                         const QByteArray &input = QByteArray(), const QString &workingDir = QString());

} // namespace corvalde::testing
