#include "common/core/processstart.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>

Q_LOGGING_CATEGORY(lcProcessStart, "ProcessStart")

namespace corvalde {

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
    QProcess process;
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
    process.waitForFinished(-1);
    if (process.exitStatus() == QProcess::NormalExit) {
        result.outcome = Outcome::Finished;
        result.exitCode = process.exitCode();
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
