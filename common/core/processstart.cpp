#include "common/core/processstart.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>

#include "common/core/childprocess.h"
#include "common/core/signalquit.h"

Q_LOGGING_CATEGORY(lcProcessStart, "ProcessStart")

namespace corvalde {

namespace {
// How often the wait for an awaited program looks whether a signal has asked
// us to quit (QProcess's wait cannot be woken).
constexpr int kQuitLookMs = 50;
} // namespace

ProcessStart::Result ProcessStart::run(const QString &program, const QStringList &arguments, bool wait,
                                       const QString &workingDir)
{
    Result result;
    const QFileInfo info(program);
    if (!info.exists()) {
        result.outcome = Outcome::NotFound;
        result.errorText = QStringLiteral("not found: %1").arg(program);
        return result;
    }
    if (!info.isFile() || !info.isExecutable()) {
        result.outcome = Outcome::NotExecutable;
        result.errorText = QStringLiteral("not executable: %1").arg(program);
        return result;
    }
    const QString path = info.absoluteFilePath();
    if (!wait) {
        if (QProcess::startDetached(path, arguments, workingDir)) {
            result.outcome = Outcome::Started;
        } else {
            result.outcome = Outcome::Failed;
            result.errorText = QStringLiteral("cannot start %1").arg(path);
        }
        qCDebug(lcProcessStart) << "detached" << path << arguments << int(result.outcome);
        return result;
    }
    // A child: it ends with us, also when we are killed.
    ChildProcess process;
    process.setProgram(path);
    process.setArguments(arguments);
    if (!workingDir.isEmpty())
        process.setWorkingDirectory(workingDir);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start();
    if (!process.waitForStarted(-1)) {
        result.outcome = process.error() == QProcess::FailedToStart && !info.isReadable() ? Outcome::NotExecutable
                                                                                            : Outcome::Failed;
        result.errorText = process.errorString();
        qCDebug(lcProcessStart) << "not started" << path << result.errorText;
        return result;
    }
    // No time-out of its own; a signal that asks us to quit ends it, so that
    // our quit runs.
    bool endedByUs = false;
    while (!process.waitForFinished(kQuitLookMs) && process.state() != QProcess::NotRunning) {
        if (SignalQuit::received()) {
            qCInfo(lcProcessStart) << "ending" << path << "for our quit";
            endedByUs = ChildProcess::end(&process) != ChildProcess::End::NotRunning;
            break;
        }
    }
    // A program ended by the signal that asked it to quit, its own quit run,
    // has finished as well.
    const bool crashed = process.exitStatus() != QProcess::NormalExit;
    if (!crashed) {
        result.outcome = Outcome::Finished;
        result.exitCode = process.exitCode();
    } else if (endedByUs ? ChildProcess::endedAsAsked(process) : SignalQuit::isQuitSignal(process.exitCode())) {
        result.outcome = Outcome::Finished;
        result.exitCode = 128 + process.exitCode(); // as a shell gives it
    } else {
        result.outcome = Outcome::Failed;
        result.errorText = process.errorString();
    }
    qCDebug(lcProcessStart) << "ended" << path << result.exitCode;
    return result;
}

QString ProcessStart::programFileName(const QString &windowsName)
{
#ifdef Q_OS_WIN
    return windowsName;
#else
    if (windowsName.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        return windowsName.left(windowsName.size() - 4);
    return windowsName;
#endif
}

} // namespace corvalde
