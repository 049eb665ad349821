#include "common/core/childprocess.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>

#include "common/core/signalquit.h"

#ifdef Q_OS_UNIX
#include <csignal>
#endif
#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#include <unistd.h>
#endif

Q_LOGGING_CATEGORY(lcChildProcess, "ChildProcess")

namespace corvalde {

namespace {

// The one owner of children that are ending, a child of the application:
// what is still running when the application goes is ended and reaped then,
// so no child outlives its event loop unowned.
class EndingChildren : public QObject
{
public:
    explicit EndingChildren(QObject *application) : QObject(application)
    {
        setObjectName(QStringLiteral("EndingChildren"));
    }
    ~EndingChildren() override
    {
        for (QProcess *child : findChildren<QProcess *>(QString(), Qt::FindDirectChildrenOnly))
            ChildProcess::end(child);
    }
};

QPointer<EndingChildren> g_endingChildren;

// The end of a child sent its signal: its quit's time, then a kill.
ChildProcess::End waitThenKill(QProcess *child, int ownQuitMs, ChildProcess::End ended, const QString &signalName)
{
    if (child->waitForFinished(ownQuitMs) || child->state() == QProcess::NotRunning)
        return ended;
    qCWarning(lcChildProcess).noquote() << child->program() << "did not end within" << ownQuitMs
                                        << QStringLiteral("ms of %1; killed").arg(signalName);
    child->kill();
    if (child->waitForFinished(ChildProcess::kReapMs) || child->state() == QProcess::NotRunning)
        return ChildProcess::End::Killed;
    return ChildProcess::End::Stuck;
}

} // namespace

ChildProcess::ChildProcess(QObject *parent) : QProcess(parent), m_starter(QCoreApplication::applicationPid()) {}

void ChildProcess::setupChildProcess()
{
#ifdef Q_OS_LINUX
    // In the child between fork and exec; the signal stays through exec. The
    // parent may have died before it was asked for: then nobody is there to
    // send it.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != pid_t(m_starter))
        ::_exit(127);
#endif
}

ChildProcess::End ChildProcess::end(QProcess *child, int ownQuitMs, const std::function<void()> &ask)
{
    if (!child || child->state() == QProcess::NotRunning)
        return End::NotRunning;
    if (ask) {
        ask();
        if (child->waitForFinished(ownQuitMs) || child->state() == QProcess::NotRunning)
            return End::OwnQuit;
        qCWarning(lcChildProcess).noquote() << child->program() << "did not end on its own request within"
                                            << ownQuitMs << "ms; asked by SIGTERM";
    }
    child->terminate();
    return waitThenKill(child, ownQuitMs, ask ? End::Terminated : End::OwnQuit, QStringLiteral("SIGTERM"));
}

ChildProcess::End ChildProcess::endWith(QProcess *child, int signal, int ownQuitMs)
{
#ifdef Q_OS_UNIX
    if (!child || child->state() == QProcess::NotRunning)
        return End::NotRunning;
    ::kill(pid_t(child->processId()), signal);
    return waitThenKill(child, ownQuitMs, End::OwnQuit, QStringLiteral("signal %1").arg(signal));
#else
    Q_UNUSED(signal);
    return end(child, ownQuitMs);
#endif
}

void ChildProcess::release(QProcess *child, int ownQuitMs)
{
    if (!child)
        return;
    QCoreApplication *application = QCoreApplication::instance();
    if (!application || QCoreApplication::closingDown()) {
        // No event loop to wait in any more.
        end(child, ownQuitMs);
        delete child;
        return;
    }
    Q_ASSERT(child->thread() == application->thread());
    // Its owner's no more: it goes by itself once it has ended, even after the owner.
    if (!g_endingChildren)
        g_endingChildren = new EndingChildren(application);
    child->setParent(g_endingChildren);
    if (child->state() == QProcess::NotRunning) {
        child->deleteLater();
        return;
    }
    QObject::connect(child, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), child,
                     &QObject::deleteLater);
    QObject::connect(child, &QProcess::errorOccurred, child, [child](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            child->deleteLater();
    });
    QTimer::singleShot(ownQuitMs, child, [child] {
        if (child->state() != QProcess::NotRunning)
            child->kill();
    });
    child->terminate();
}

bool ChildProcess::endedAsAsked(const QProcess &child)
{
    if (child.exitStatus() == QProcess::NormalExit)
        return true;
#ifdef Q_OS_UNIX
    // QProcess gives a child ended by a signal as a crash, the signal as its
    // code. A child of ours ends by the signal that asked it to quit once its
    // quit has run (SIGTERM from us or its parent's death, SIGINT or SIGHUP
    // from the terminal it shares with us); SIGKILL is our last resort.
    const int signal = child.exitCode();
    return SignalQuit::isQuitSignal(signal) || signal == SIGKILL;
#else
    return false;
#endif
}

} // namespace corvalde
