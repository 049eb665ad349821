/*
 * Reads from /proc, and asks System V IPC, which processes, shared-memory segments and semaphores
 * exist, so a test can see what a program leaves behind. A mailbox is first resolved by
 * mailboxIpcOf, and mailboxLeft and mailboxFilesGone later check the record it returned. That
 * first step has to come while the key files exist, since the ids are found through them.
 */
#include "testing/support/processes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSharedMemory>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/ipc.h>
#include <sys/sem.h>
#include <sys/shm.h>
#endif

namespace corvalde::testing {

namespace {
// The fields of /proc/<pid>/stat after the program's name in parentheses,
// from the state on; empty when there is no such process.
QList<QByteArray> statFields(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray stat = file.readAll();
    // The name may itself hold spaces and parentheses, so the cut is after the last one: "7 (a) b)
    // S 1 ..." gives "S", "1" and so on. Index 0 here is therefore field 3 of the file.
    return stat.mid(stat.lastIndexOf(')') + 2).split(' ');
}
} // namespace

QList<qint64> processesOf(const QString &path)
{
    QList<qint64> found;
    // Both sides are made canonical, so a path given through a symbolic link still matches.
    const QString wanted = QFileInfo(path).canonicalFilePath();
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        const QString exe = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
        if (!exe.isEmpty() && QFileInfo(exe).canonicalFilePath() == wanted)
            found << pid;
    }
    return found;
}

QStringList commandLineOf(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList args;
    for (const QByteArray &part : file.readAll().split('\0'))
        args << QString::fromLocal8Bit(part);
    // Each argument ends in a zero byte, so "a\0b\0" splits into "a", "b" and an empty part. Just
    // that one is dropped, which keeps a real empty last argument.
    if (!args.isEmpty() && args.last().isEmpty())
        args.removeLast();
    return args;
}

quint64 startTimeOf(qint64 pid)
{
    const QList<QByteArray> fields = statFields(pid);
    if (fields.size() < 20 || fields.at(0) == "Z" || fields.at(0) == "X")
        return 0;
    // Index 19 is field 22, the start time, as the list begins at field 3.
    return fields.at(19).toULongLong();
}

qint64 parentOf(qint64 pid)
{
    const QList<QByteArray> fields = statFields(pid);
    return fields.size() < 2 ? 0 : fields.at(1).toLongLong();
}

QList<Segment> segmentsMadeBy(qint64 creator)
{
    QList<Segment> found;
    QFile file(QStringLiteral("/proc/sysvipc/shm"));
    if (!file.open(QIODevice::ReadOnly))
        return found;
    QList<QByteArray> lines = file.readAll().split('\n');
    if (lines.isEmpty())
        return found;
    // The columns by the names of the first line.
    const QList<QByteArray> names = lines.takeFirst().simplified().split(' ');
    // With a header of "key shmid perms size cpid lpid nattch" the four positions are 1, 3, 4 and
    // 6.
    const int idAt = names.indexOf("shmid");
    const int sizeAt = names.indexOf("size");
    const int creatorAt = names.indexOf("cpid");
    const int attachedAt = names.indexOf("nattch");
    if (idAt < 0 || sizeAt < 0 || creatorAt < 0 || attachedAt < 0)
        return found;
    for (const QByteArray &line : qAsConst(lines)) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < names.size() || fields.at(creatorAt).toLongLong() != creator)
            continue;
        found.append({fields.at(idAt).toInt(), fields.at(sizeAt).toLongLong(), creator,
                      fields.at(attachedAt).toInt()});
    }
    return found;
}

QByteArray segmentsText(const QList<Segment> &segments)
{
    QByteArrayList texts;
    for (const Segment &segment : segments)
        texts << "id " + QByteArray::number(segment.id) + " size " + QByteArray::number(segment.size) + " attached "
                     + QByteArray::number(segment.attached);
    return texts.join("; ");
}

MailboxIpc mailboxIpcOf(const QString &key)
{
    MailboxIpc ipc;
    // The object only works out the name; it neither creates nor attaches a segment.
    const QFileInfo segment(QSharedMemory(key).nativeKey());
    const QString prefix = QStringLiteral("qipc_sharedmemory_");
    if (!segment.fileName().startsWith(prefix))
        return ipc;
    ipc.segmentFile = segment.filePath();
    ipc.semaphoreFile =
        segment.dir().filePath(QStringLiteral("qipc_systemsem_") + segment.fileName().mid(prefix.size()));
#ifdef Q_OS_LINUX
    // ftok needs the file itself, as it makes the key from the inode and device, and gives -1 when
    // the file is gone.
    const key_t segmentKey = ::ftok(QFile::encodeName(ipc.segmentFile).constData(), 'Q');
    const key_t semaphoreKey = ::ftok(QFile::encodeName(ipc.semaphoreFile).constData(), 'Q');
    // Size 0 and no IPC_CREAT make this a lookup: -1 means nothing was found, and nothing is
    // created.
    ipc.segmentId = segmentKey == -1 ? -1 : ::shmget(segmentKey, 0, 0);
    ipc.semaphoreId = semaphoreKey == -1 ? -1 : ::semget(semaphoreKey, 0, 0);
#endif
    return ipc;
}

QByteArray mailboxLeft(const MailboxIpc &ipc)
{
    QByteArrayList left;
#ifdef Q_OS_LINUX
    shmid_ds segment{};
    if (ipc.segmentId >= 0 && ::shmctl(ipc.segmentId, IPC_STAT, &segment) == 0)
        left << "segment " + QByteArray::number(ipc.segmentId) + " attached "
                    + QByteArray::number(qulonglong(segment.shm_nattch))
                    + ((segment.shm_perm.mode & SHM_DEST) ? " marked" : "");
    if (ipc.semaphoreId >= 0 && ::semctl(ipc.semaphoreId, 0, GETVAL) >= 0)
        left << "semaphore " + QByteArray::number(ipc.semaphoreId);
#endif
    for (const QString &file : {ipc.segmentFile, ipc.semaphoreFile}) {
        if (!file.isEmpty() && QFile::exists(file))
            left << "key file " + QFile::encodeName(QFileInfo(file).fileName());
    }
    return left.join("; ");
}

bool mailboxFilesGone(const MailboxIpc &ipc)
{
    // A record with empty paths also counts as gone.
    return !QFile::exists(ipc.segmentFile) && !QFile::exists(ipc.semaphoreFile);
}

void sendFromAnother(qint64 pid, int signal)
{
#ifdef Q_OS_UNIX
    // kill would take 0 or a negative number as a group of processes, not as one.
    if (pid <= 0)
        return;
    // The child leaves by _exit, which runs none of the exit handlers it has copied from the test.
    const pid_t sender = ::fork();
    if (sender == 0) {
        ::kill(pid_t(pid), signal);
        ::_exit(0);
    }
    // Waiting reaps the child, and is why the signal has been sent by the time of return.
    if (sender > 0)
        ::waitpid(sender, nullptr, 0);
#else
    Q_UNUSED(pid)
    Q_UNUSED(signal)
#endif
}

} // namespace corvalde::testing
