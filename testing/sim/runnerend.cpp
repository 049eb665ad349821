/*
 * Ends the process with its parent, and turns termination signals into an orderly end of the Qt
 * event loop: the handler only writes a byte to a pipe, and a socket notifier on its read end
 * quits from ordinary code.
 */
#include "testing/sim/runnerend.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#endif

namespace corvalde::sim {

namespace {
int g_signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char byte = 1;
    // The interrupted code may be about to read errno, which write() can change.
    const int saved = errno;
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &byte, 1);
    errno = saved;
}
} // namespace

bool endWithParent()
{
#ifdef Q_OS_LINUX
    // Taken before prctl(), so that a parent that ends in between shows as a changed id.
    const pid_t parent = ::getppid();
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    // The parent may have gone before the signal was asked for.
    return ::getppid() == parent;
#else
    return true;
#endif
}

void quitOnSignals(QCoreApplication *app)
{
    if (::pipe(g_signalPipe) != 0)
        return;
    // The write end must not block, or a full pipe would hang the handler.
    for (int fd : g_signalPipe)
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    ::fcntl(g_signalPipe[1], F_SETFL, ::fcntl(g_signalPipe[1], F_GETFL) | O_NONBLOCK);
    auto *notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, app);
    QObject::connect(notifier, &QSocketNotifier::activated, app, [notifier] {
        char byte;
        [[maybe_unused]] const ssize_t n = ::read(g_signalPipe[0], &byte, 1);
        notifier->setEnabled(false);
        QCoreApplication::quit();
    });
    struct sigaction action{};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(sig, &action, nullptr);
}

} // namespace corvalde::sim
