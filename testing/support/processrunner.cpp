/*
 * Finds a built program's path and runs a program to its end, gathering its output and exit state
 * in one result.
 */
#include "testing/support/processrunner.h"

#include "common/core/childprocess.h"

namespace corvalde::testing {

QString binDir()
{
    const QString env = qEnvironmentVariable("CORVALDE_BIN_DIR");
    return env.isEmpty() ? QStringLiteral(CORVALDE_DEFAULT_BIN_DIR) : env;
}

QString builtProgram(const QString &name)
{
#ifdef Q_OS_WIN
    return binDir() + QLatin1Char('/') + name + QStringLiteral(".exe");
#else
    return binDir() + QLatin1Char('/') + name;
#endif
}

ProcessResult runProcess(const QString &program, const QStringList &args, int timeoutMs, const QByteArray &input,
                         const QString &workingDir)
{
    ProcessResult r;
    ChildProcess p;
    if (!workingDir.isEmpty())
        p.setWorkingDirectory(workingDir);
    p.start(program, args);
    r.started = p.waitForStarted(5000);
    // The defaults stay, so a failed start shows exit code -1 and CrashExit.
    if (!r.started)
        return r;
    if (!input.isEmpty())
        p.write(input);
    // Done even without input, so that a program reading to the end of its input does not wait for
    // more.
    p.closeWriteChannel();
    r.finished = p.waitForFinished(timeoutMs);
    // finished stays false after the kill; the second wait lets the exit state and last output
    // come in before they are read.
    if (!r.finished) {
        p.kill();
        p.waitForFinished(2000);
    }
    r.exitCode = p.exitCode();
    r.exitStatus = p.exitStatus();
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

} // namespace corvalde::testing
