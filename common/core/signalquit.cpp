#include "common/core/signalquit.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <atomic>

#include "common/core/logoutput.h"

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>
#endif

// The leak check LeakSanitizer runs at exit, which a raised signal skips.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(leak_sanitizer)
#define CORVALDE_LEAK_CHECKED 1
#endif
#endif
#if !defined(CORVALDE_LEAK_CHECKED) && defined(__SANITIZE_ADDRESS__)
#define CORVALDE_LEAK_CHECKED 1
#endif
#if defined(CORVALDE_LEAK_CHECKED) && defined(Q_OS_UNIX) && __has_include(<sanitizer/lsan_interface.h>)
#include <sanitizer/lsan_interface.h>
#else
#undef CORVALDE_LEAK_CHECKED
#endif

Q_LOGGING_CATEGORY(lcSignalQuit, "SignalQuit")

namespace corvalde {

namespace {

// Set by the handler itself; lock-free, so a handler may store it.
std::atomic<int> g_received{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler stores it");
QPointer<QObject> g_quitContext;
std::function<void()> g_quit;

#ifdef Q_OS_UNIX
// In the application's thread only.
bool g_quitRun = false;

void quitNow(int number)
{
    if (g_quitRun)
        return;
    g_quitRun = true;
    // Written as every debug line is: dropped, not waited for, where the
    // output takes nothing (LogOutput).
    qCInfo(lcSignalQuit) << "ending on signal" << number;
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
// Written once by the handler and never read: readable from then on, so that
// every wait that polls it ends, in whichever thread it runs.
int g_wake[2] = {-1, -1};

// The first signal, as the handler saw it: its number, and when it came
// (ms of the monotonic clock; 0 while its handler has not stored it yet).
std::atomic<int> g_first{0};
std::atomic<long long> g_firstAtMs{0};
static_assert(std::atomic<long long>::is_always_lock_free, "the signal handler stores it");
// The parent the program was started by, as install() found it: its copies
// are the same request at any time.
volatile pid_t g_parent = 0;
// As install() was asked; read by the handler.
volatile unsigned g_graceSeconds = SignalQuit::kGraceSeconds;
volatile bool g_laterIsSameRequest = false;

long long nowMs()
{
    timespec now = {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000 + now.tv_nsec / 1000000 + 1; // never 0
}

// Whether a signal after the first is a copy of the same request.
bool isCopy(pid_t sender)
{
    if (g_laterIsSameRequest || (sender != 0 && sender == g_parent))
        return true;
    const long long first = g_firstAtMs.load();
    // A handler in another thread is still storing the first: at the same moment.
    return first == 0 || nowMs() - first < SignalQuit::kRepeatMs;
}

void onSignal(int number, siginfo_t *info, void *)
{
    const int saved = errno;
    const pid_t sender = info ? info->si_pid : 0;
    int none = 0;
    if (g_first.compare_exchange_strong(none, number)) {
        g_firstAtMs.store(nowMs());
        g_received.store(number);
        // The grace time starts here, before anything of the quit can block
        // (a wait on the window's thread): a quit that hangs still ends the
        // program.
        struct sigaction alarmAction = {};
        alarmAction.sa_handler = SIG_DFL;
        sigemptyset(&alarmAction.sa_mask);
        ::sigaction(SIGALRM, &alarmAction, nullptr);
        ::alarm(g_graceSeconds);
        const unsigned char byte = static_cast<unsigned char>(number);
        (void)!::write(g_wake[1], &byte, 1);
        (void)!::write(g_pipe[1], &byte, 1);
    } else if (!isCopy(sender)) {
        // A second request: its default action once this handler returns, so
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

bool makePipe(int (&ends)[2])
{
    if (::pipe(ends) != 0)
        return false;
    for (int fd : ends) {
        // Never inherited by a child; the handler never blocks on a full pipe.
        ::fcntl(fd, F_SETFD, ::fcntl(fd, F_GETFD) | FD_CLOEXEC);
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
    return true;
}
#endif

} // namespace

void SignalQuit::install(unsigned graceSeconds, Later later)
{
    LogOutput::install();
#ifndef Q_OS_UNIX
    Q_UNUSED(graceSeconds);
    Q_UNUSED(later);
#else
    QCoreApplication *application = QCoreApplication::instance();
    if (!application || g_pipe[0] >= 0 || !makePipe(g_wake) || !makePipe(g_pipe))
        return;
    g_parent = ::getppid();
    g_graceSeconds = graceSeconds;
    g_laterIsSameRequest = later == Later::SameRequest;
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
    keepOnBrokenPipe();
#endif
}

void SignalQuit::keepOnBrokenPipe()
{
#ifdef Q_OS_UNIX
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

bool SignalQuit::isQuitSignal(int signal)
{
#ifdef Q_OS_UNIX
    for (int s : kSignals) {
        if (s == signal)
            return true;
    }
#else
    Q_UNUSED(signal);
#endif
    return false;
}

int SignalQuit::wakeHandle()
{
#ifdef Q_OS_UNIX
    return g_wake[0];
#else
    return -1;
#endif
}

bool SignalQuit::sleep(int ms)
{
    if (received())
        return false;
    if (ms <= 0)
        return true;
#ifdef Q_OS_UNIX
    if (g_wake[0] >= 0) {
        const QDeadlineTimer deadline(ms);
        for (qint64 left = ms; left > 0; left = deadline.remainingTime()) {
            pollfd wake = {g_wake[0], POLLIN, 0};
            // A signal for another thread interrupts the poll (EINTR) as well.
            if (::poll(&wake, 1, int(left)) > 0 || received())
                return false;
        }
        return !received();
    }
#endif
    QThread::msleep(static_cast<unsigned long>(ms));
    return !received();
}

int SignalQuit::finish(int code)
{
#ifdef Q_OS_UNIX
    const int number = g_received.load();
    if (number == 0)
        return code;
    // What exit would do for us: the output buffers written, a debug line
    // that was cut ended, the leak check.
    std::fflush(nullptr);
    LogOutput::finish();
#ifdef CORVALDE_LEAK_CHECKED
    __lsan_do_leak_check();
#endif
    struct sigaction fallback = {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(number, &fallback, nullptr);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, number);
    ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(number);
    // Not reached: the default action of each of our signals ends the program.
    return 128 + number;
#else
    return code;
#endif
}

} // namespace corvalde
