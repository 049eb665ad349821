/*
 * Answers from /proc and the System V calls whether a process lives and whether a shared memory
 * segment still has a use. The process checks share one parser of /proc/<pid>/stat; segmentInUse()
 * builds on creatorGone(), which compares the creator's start time with the segment's change time.
 */
#include "common/ipc/ipcprocesses.h"

#ifdef Q_OS_LINUX

#include <QFile>
#include <QList>

#include <unistd.h>

namespace corvalde::ipcprocesses {

namespace {
// The kernel's flag of a process in its exit (/proc/<pid>/stat, field 9).
constexpr unsigned kExitingFlag = 0x4;

// The fields of /proc/<pid>/stat after the program's name, from the state on;
// empty when there is no such process.
QList<QByteArray> statFields(pid_t pid)
{
    if (pid <= 0)
        return {};
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray stat = file.readAll();
    // The program's name may itself hold blanks and parentheses, so the last one ends it.
    const int end = stat.lastIndexOf(')');
    if (end < 0)
        return {};
    // Skips ") ", so the state, field 3, has index 0 and field N has index N - 3.
    return stat.mid(end + 2).split(' ');
}

bool isDeadState(const QByteArray &state)
{
    return state == "Z" || state == "X" || state == "x";
}

qint64 bootTime()
{
    // Read once per process; a failure is kept as 0 too.
    static const qint64 seconds = [] {
        QFile file(QStringLiteral("/proc/stat"));
        if (!file.open(QIODevice::ReadOnly))
            return qint64(0);
        for (const QByteArray &line : file.readAll().split('\n')) {
            if (line.startsWith("btime "))
                return line.mid(6).trimmed().toLongLong();
        }
        return qint64(0);
    }();
    return seconds;
}

QByteArray linkOf(const char *path)
{
    char target[256];
    const ssize_t n = ::readlink(path, target, sizeof target);
    // readlink() writes no terminating zero, so the length comes from n.
    return n > 0 ? QByteArray(target, int(n)) : QByteArray("-");
}
} // namespace

quint64 startTimeOf(pid_t pid)
{
    const QList<QByteArray> fields = statFields(pid);
    // The start time is field 22, hence index 19.
    if (fields.size() < 20 || isDeadState(fields.at(0)))
        return 0;
    return fields.at(19).toULongLong();
}

bool isGoing(pid_t pid)
{
    const QList<QByteArray> fields = statFields(pid);
    if (fields.size() < 7 || isDeadState(fields.at(0)))
        return true;
    return fields.at(6).toUInt() & kExitingFlag;
}

bool creatorGone(const shmid_ds &state)
{
    const quint64 start = startTimeOf(state.shm_cpid);
    if (start == 0)
        return true;
    // Turns ticks into seconds: at 100 ticks a second, a start of 5000 is 50 seconds after boot.
    // With boot at 1000, that process started at 1050 and cannot have made a segment dated 1040.
    const long ticks = ::sysconf(_SC_CLK_TCK);
    // With no way to compare, the creator counts as still there.
    if (ticks <= 0 || bootTime() == 0)
        return false;
    // Both clocks count whole seconds: two of slack.
    return bootTime() + qint64(start / quint64(ticks)) > qint64(state.shm_ctime) + 2;
}

bool segmentInUse(key_t systemKey)
{
    // Size 0 and no flags only look a segment up; none is created.
    const int id = systemKey == -1 ? -1 : ::shmget(systemKey, 0, 0);
    shmid_ds state{};
    if (id < 0 || ::shmctl(id, IPC_STAT, &state) != 0)
        return false;
    return state.shm_nattch != 0 || !creatorGone(state);
}

QByteArray namespacesOfThisProcess()
{
    static const QByteArray names = linkOf("/proc/self/ns/ipc") + ' ' + linkOf("/proc/self/ns/pid");
    return names;
}

} // namespace corvalde::ipcprocesses

#endif // Q_OS_LINUX
