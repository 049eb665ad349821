#include "common/core/logoutput.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>
#include <QtGlobal>

#include <cstdio>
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
// The last line was dropped: the next ones do not wait.
bool g_stalled = false;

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

bool writeWithin(const char *data, std::size_t size, int waitMs)
{
    const QDeadlineTimer deadline(waitMs);
    while (size > 0) {
        const ssize_t n = writeOnce(data, size);
        if (n > 0) {
            data += n;
            size -= std::size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && writable(SignalQuit::received() ? 0 : int(deadline.remainingTime())))
            continue;
        return false; // dropped: no room in time, the reader gone (EPIPE), a terminal hung up (EIO)
    }
    return true;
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
    }
    qInstallMessageHandler(writeLine);
#endif
}

bool LogOutput::write(const char *data, std::size_t size)
{
#ifdef Q_OS_UNIX
    std::lock_guard<std::mutex> lock(g_outputLock);
    const int waitMs = g_stalled || SignalQuit::received() ? 0 : kWaitMs;
    g_stalled = !writeWithin(data, size, waitMs);
    return !g_stalled;
#else
    return std::fwrite(data, 1, size, stderr) == size && std::fflush(stderr) == 0;
#endif
}

} // namespace corvalde
