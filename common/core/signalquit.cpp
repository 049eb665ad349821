#include "common/core/signalquit.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <atomic>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>
#endif

Q_LOGGING_CATEGORY(lcSignalQuit, "SignalQuit")

namespace corvalde {

namespace {

std::atomic<int> g_received{0};
QPointer<QObject> g_quitContext;
std::function<void()> g_quit;

#ifdef Q_OS_UNIX
void quitNow(int number)
{
    if (g_received.exchange(number) != 0)
        return;
    qCInfo(lcSignalQuit) << "ending on signal" << number;
    // A quit that hangs (a thread that never ends) still ends the program: a
    // child whose parent is gone gets no second signal.
    ::signal(SIGALRM, SIG_DFL);
    ::alarm(SignalQuit::kGraceSeconds);
    if (g_quitContext && g_quit)
        g_quit();
    else
        QCoreApplication::quit();
    auto *again = new QTimer(QCoreApplication::instance());
    QObject::connect(again, &QTimer::timeout, again, [] { QCoreApplication::quit(); });
    again->start(SignalQuit::kRequitMs);
}

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int kSignalCount = int(sizeof kSignals / sizeof kSignals[0]);
bool g_caught[kSignalCount] = {};
int g_pipe[2] = {-1, -1};

// The first signal, as the handler saw it.
volatile sig_atomic_t g_first = 0;
volatile pid_t g_firstSender = 0;
timespec g_firstAt = {};

long msSince(const timespec &then)
{
    timespec now = {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return long(now.tv_sec - then.tv_sec) * 1000 + (now.tv_nsec - then.tv_nsec) / 1000000;
}

void onSignal(int number, siginfo_t *info, void *)
{
    const int saved = errno;
    const pid_t sender = info ? info->si_pid : 0;
    if (g_first == 0) {
        g_firstSender = sender;
        ::clock_gettime(CLOCK_MONOTONIC, &g_firstAt);
        g_first = number;
        const unsigned char byte = static_cast<unsigned char>(number);
        (void)!::write(g_pipe[1], &byte, 1);
    } else if (number != g_first || sender != g_firstSender || msSince(g_firstAt) >= SignalQuit::kRepeatMs) {
        // A second one: its default action once this handler returns, so
        // that a quit that hangs still ends.
        struct sigaction fallback = {};
        fallback.sa_handler = SIG_DFL;
        sigemptyset(&fallback.sa_mask);
        for (int i = 0; i < kSignalCount; ++i) {
            if (g_caught[i])
                ::sigaction(kSignals[i], &fallback, nullptr);
        }
        ::raise(number);
    }
    errno = saved;
}

// Writes to a pipe whose reader is gone (a killed parent reading the output)
// fail with EPIPE instead of ending the program by SIGPIPE before its quit
// has run. A handler, unlike SIG_IGN, is not handed on to the programs it starts.
void onBrokenPipe(int) {}

bool makePipe()
{
    if (::pipe(g_pipe) != 0)
        return false;
    for (int fd : g_pipe) {
        // Never inherited by a child; the handler never blocks on a full pipe.
        ::fcntl(fd, F_SETFD, ::fcntl(fd, F_GETFD) | FD_CLOEXEC);
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
    return true;
}
#endif

} // namespace

void SignalQuit::install()
{
#ifdef Q_OS_UNIX
    QCoreApplication *application = QCoreApplication::instance();
    if (!application || g_pipe[0] >= 0 || !makePipe())
        return;
    auto *notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, application);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        unsigned char byte = 0;
        int number = 0;
        while (::read(g_pipe[0], &byte, 1) == 1) {
            if (number == 0)
                number = byte;
        }
        if (number != 0)
            quitNow(number);
    });
    struct sigaction action = {};
    action.sa_sigaction = onSignal;
    sigemptyset(&action.sa_mask);
    for (int s : kSignals)
        sigaddset(&action.sa_mask, s);
    action.sa_flags = SA_RESTART | SA_SIGINFO;
    for (int i = 0; i < kSignalCount; ++i) {
        struct sigaction before = {};
        if (::sigaction(kSignals[i], nullptr, &before) != 0 || before.sa_handler == SIG_IGN)
            continue;
        g_caught[i] = true;
        ::sigaction(kSignals[i], &action, nullptr);
    }
    struct sigaction pipeAction = {};
    struct sigaction pipeBefore = {};
    pipeAction.sa_handler = onBrokenPipe;
    sigemptyset(&pipeAction.sa_mask);
    pipeAction.sa_flags = SA_RESTART;
    if (::sigaction(SIGPIPE, nullptr, &pipeBefore) == 0 && pipeBefore.sa_handler == SIG_DFL)
        ::sigaction(SIGPIPE, &pipeAction, nullptr);
#endif
}

void SignalQuit::setQuit(QObject *context, std::function<void()> quit)
{
    g_quitContext = context;
    g_quit = std::move(quit);
}

bool SignalQuit::received()
{
    return g_received.load() != 0;
}

int SignalQuit::signalNumber()
{
    return g_received.load();
}

} // namespace corvalde
