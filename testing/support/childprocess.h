#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include "common/core/childprocess.h"

namespace corvalde::testing {

struct ChildResult
{
    bool started = false;
    bool finished = false; // false: killed after the time-out
    int exitCode = -1;
    QProcess::ExitStatus exitStatus = QProcess::CrashExit;
    QByteArray out;
    QByteArray err;
};

// A QProcess for what a test starts: the program ends with the test. It gets
// SIGTERM when the thread that started it ends (start it from the test's own
// thread), which covers a test killed at once; the run guard (runguard.h)
// ends, beside it, whatever the program itself started.
using ChildProcess = corvalde::ChildProcess;

// Folder of the built programs (CORVALDE_BIN_DIR, set by CTest, or the build's own).
QString binDir();
// Path of a built program by the name the suite starts it by (".exe" on Windows).
QString builtProgram(const QString &name);

// Starts program with args (never through a shell) as a ChildProcess, feeds
// input, waits at most timeoutMs and kills it after that.
ChildResult runChild(const QString &program, const QStringList &args, int timeoutMs = 10000,
                     const QByteArray &input = QByteArray(), const QString &workingDir = QString());

} // namespace corvalde::testing
