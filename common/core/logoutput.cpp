#include "common/core/logoutput.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "common/core/signalquit.h"

#ifdef Q_OS_UNIX
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace corvalde {

namespace {

#ifdef Q_OS_UNIX
// Everything below under this lock: lines of several threads do not mix.
std::mutex g_outputLock;
bool g_outputInstalled = false;
// A description of standard error of our own with O_NONBLOCK, or -1.
int g_nonBlocking = -1;
bool g_toSocket = false;
// The last line did not go whole: the next ones do not wait.
bool g_stalled = false;
// What must go before the next line: the "\n" that ends a line cut short, or
// the rest of a notice that went in part. Plain data, so that the end of the
// program can still write it after everything else is gone.
char g_pending[64];
std::size_t g_pendingSize = 0;
// Lines lost or cut since the last notice.
unsigned long long g_dropped = 0;
// Off: lines are dropped without a notice.
bool g_notices = true;

void countDropped()
{
    if (g_notices)
        ++g_dropped;
}

// A write of up to this much to a pipe with room goes whole, never in part.
constexpr std::size_t kAtomicWrite = 4096;

void openOutput()
{
    struct stat output = {};
    if (::fstat(STDERR_FILENO, &output) != 0)
        return;
    if (S_ISSOCK(output.st_mode)) {
        g_toSocket = true;
        return;
    }
    if (!S_ISFIFO(output.st_mode) && !(S_ISCHR(output.st_mode) && ::isatty(STDERR_FILENO)))
        return;
    // Opened anew, the pipe or terminal gets a file description of its own,
    // whose O_NONBLOCK the others that write to it never see. A pipe whose
    // reader has gone cannot be opened (ENXIO): its writes fail at once anyway.
    const int fd = ::open("/proc/self/fd/2", O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat opened = {};
    if (::fstat(fd, &opened) == 0 && opened.st_dev == output.st_dev && opened.st_ino == output.st_ino) {
        g_nonBlocking = fd;
        return;
    }
    ::close(fd);
}

// Waits until standard error takes bytes, a quit signal comes or ms pass.
bool writable(int ms)
{
    if (ms <= 0)
        return false;
    pollfd waits[2] = {{STDERR_FILENO, POLLOUT, 0}, {SignalQuit::wakeHandle(), POLLIN, 0}};
    const int n = ::poll(waits, waits[1].fd >= 0 ? 2 : 1, ms);
    return n > 0 && waits[0].revents != 0 && !SignalQuit::received();
}

// One try, never blocking: what went, or -1 with errno.
ssize_t writeOnce(const char *data, std::size_t size)
{
    if (g_toSocket)
        return ::send(STDERR_FILENO, data, size, MSG_DONTWAIT | MSG_NOSIGNAL);
    if (g_nonBlocking >= 0)
        return ::write(g_nonBlocking, data, size);
    // A blocking output of another kind: a pipe or terminal that could not be
    // opened anew is written in pieces it has room for, others (files) as they are.
    struct stat output = {};
    if (::fstat(STDERR_FILENO, &output) == 0 && (S_ISFIFO(output.st_mode) || S_ISCHR(output.st_mode))) {
        pollfd room = {STDERR_FILENO, POLLOUT, 0};
        if (::poll(&room, 1, 0) <= 0) {
            errno = EAGAIN;
            return -1;
        }
        return ::write(STDERR_FILENO, data, qMin(size, kAtomicWrite));
    }
    return ::write(STDERR_FILENO, data, size);
}

// What of data goes before the deadline.
std::size_t writeWithin(const char *data, std::size_t size, const QDeadlineTimer &deadline)
{
    std::size_t went = 0;
    while (went < size) {
        const ssize_t n = writeOnce(data + went, size - went);
        if (n > 0) {
            went += std::size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && writable(SignalQuit::received() ? 0 : int(deadline.remainingTime())))
            continue;
        break; // no room in time, the reader gone (EPIPE), a terminal hung up (EIO)
    }
    return went;
}

void keepPending(const char *data, std::size_t size)
{
    std::memmove(g_pending, data, size);
    g_pendingSize = size;
}

// What is pending, then the notice of the lines dropped, then the line, in
// one write (a pipe takes up to kAtomicWrite whole or not at all). What must
// come first next time is kept; a line of which nothing went is counted as
// lost, one of which part went is ended and counted as cut. A notice is never
// cut: its rest is kept, and no line holds two messages.
bool writeMessage(const char *data, std::size_t size, const QDeadlineTimer &deadline)
{
    char notice[sizeof g_pending] = {};
    const std::size_t noticeSize =
        g_dropped > 0 ? std::size_t(std::snprintf(notice, sizeof notice, "[%llu lines dropped]\n", g_dropped)) : 0;
    std::size_t went = 0;
    if (g_pendingSize == 0 && noticeSize == 0) {
        went = writeWithin(data, size, deadline);
    } else {
        QByteArray joined;
        joined.reserve(int(g_pendingSize + noticeSize + size));
        joined.append(g_pending, int(g_pendingSize)).append(notice, int(noticeSize)).append(data, int(size));
        went = writeWithin(joined.constData(), std::size_t(joined.size()), deadline);
        if (went < g_pendingSize) {
            keepPending(g_pending + went, g_pendingSize - went);
            countDropped();
            return false;
        }
        went -= g_pendingSize;
        g_pendingSize = 0;
        if (noticeSize > 0 && went == 0) {
            countDropped();
            return false;
        }
        if (went < noticeSize) {
            keepPending(notice + went, noticeSize - went);
            g_dropped = 1;
            return false;
        }
        went -= noticeSize;
        g_dropped = 0;
    }
    if (went == size)
        return true;
    if (went == 0) {
        countDropped();
        return false;
    }
    // Whole but for its end, it is not counted.
    if (went + 1 < size || data[size - 1] != '\n')
        countDropped();
    keepPending("\n", 1);
    return false;
}

void endPendingAtExit()
{
    LogOutput::finish();
}

void writeLine(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // As Qt's own handler: nothing where the pattern gives nothing.
    const QString formatted = qFormatLogMessage(type, context, message);
    if (formatted.isNull())
        return;
    const QByteArray line = formatted.toLocal8Bit() + '\n';
    LogOutput::write(line.constData(), std::size_t(line.size()));
}
#endif

} // namespace

void LogOutput::install()
{
#ifdef Q_OS_UNIX
    {
        std::lock_guard<std::mutex> lock(g_outputLock);
        if (g_outputInstalled)
            return;
        g_outputInstalled = true;
        openOutput();
        std::atexit(endPendingAtExit);
    }
    qInstallMessageHandler(writeLine);
#endif
}

bool LogOutput::write(const char *data, std::size_t size)
{
#ifdef Q_OS_UNIX
    std::lock_guard<std::mutex> lock(g_outputLock);
    const QDeadlineTimer deadline(g_stalled || SignalQuit::received() ? 0 : kWaitMs);
    g_stalled = !writeMessage(data, size, deadline);
    return !g_stalled;
#else
    return std::fwrite(data, 1, size, stderr) == size && std::fflush(stderr) == 0;
#endif
}

void LogOutput::setDropNotices(bool on)
{
#ifdef Q_OS_UNIX
    std::lock_guard<std::mutex> lock(g_outputLock);
    g_notices = on;
    if (!on)
        g_dropped = 0;
#else
    Q_UNUSED(on)
#endif
}

void LogOutput::finish()
{
#ifdef Q_OS_UNIX
    // Never waits for the lock either: a line of another thread may be waiting for room.
    std::unique_lock<std::mutex> lock(g_outputLock, std::try_to_lock);
    if (!lock.owns_lock() || g_pendingSize == 0)
        return;
    const std::size_t went = writeWithin(g_pending, g_pendingSize, QDeadlineTimer(0));
    keepPending(g_pending + went, g_pendingSize - went);
#endif
}

} // namespace corvalde
