#include "common/ipc/systemvsegment.h"

#ifdef Q_OS_LINUX

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <limits>
#include <mutex>
#include <thread>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/ipc.h>
#include <sys/sem.h>
#include <sys/shm.h>
#include <unistd.h>

namespace corvalde {

namespace systemvsegment {

// QSharedMemory's file names for a key: its native key names the segment's
// file; the semaphore's has the same name under the semaphore's prefix.
const char kSegmentPrefix[] = "qipc_sharedmemory_";
const char kSemaphorePrefix[] = "qipc_systemsem_";
constexpr int kProjectId = 'Q';
// A semaphore made this recently (seconds, as the system counts them) and not
// set yet may be its living maker's, about to set it.
constexpr long kFreshSeconds = 2;
// The first line of a key file this layer made; the key and its maker follow.
const char kRecordMark[] = "corvalde mailbox";
constexpr qint64 kLongestRecord = 4096;
// The kernel's flag of a process in its exit (/proc/<pid>/stat, field 9).
constexpr unsigned kExitingFlag = 0x4;

union SemaphoreArgument
{
    int val;
    semid_ds *buf;
    unsigned short *array;
};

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
    const int end = stat.lastIndexOf(')');
    if (end < 0)
        return {};
    return stat.mid(end + 2).split(' ');
}

bool isDeadState(const QByteArray &state)
{
    return state == "Z" || state == "X" || state == "x";
}

// When a living process started (clock ticks after boot); 0 when there is
// none, or only its remains (a zombie).
quint64 startTimeOf(pid_t pid)
{
    const QList<QByteArray> fields = statFields(pid);
    if (fields.size() < 20 || isDeadState(fields.at(0)))
        return 0;
    return fields.at(19).toULongLong();
}

// Gone, a zombie, or in its exit (a killed process whose mappings are being
// torn down).
bool isGoing(pid_t pid)
{
    const QList<QByteArray> fields = statFields(pid);
    if (fields.size() < 7 || isDeadState(fields.at(0)))
        return true;
    return fields.at(6).toUInt() & kExitingFlag;
}

qint64 bootTime()
{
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

// Whether the process that made a segment has gone: no process of its number,
// or one that started after the segment was made (the number taken again).
bool creatorGone(const shmid_ds &state)
{
    const quint64 start = startTimeOf(state.shm_cpid);
    if (start == 0)
        return true;
    const long ticks = ::sysconf(_SC_CLK_TCK);
    if (ticks <= 0 || bootTime() == 0)
        return false;
    // Both clocks count whole seconds: two of slack.
    return bootTime() + qint64(start / quint64(ticks)) > qint64(state.shm_ctime) + 2;
}

// The IPC and pid namespaces of this process: a record of other ones names
// objects and processes this process cannot see.
QByteArray linkOf(const char *path)
{
    char target[256];
    const ssize_t n = ::readlink(path, target, sizeof target);
    return n > 0 ? QByteArray(target, int(n)) : QByteArray("-");
}

QByteArray namespacesOfThisProcess()
{
    static const QByteArray names = linkOf("/proc/self/ns/ipc") + ' ' + linkOf("/proc/self/ns/pid");
    return names;
}

QByteArray recordOfThisProcess(const QString &key)
{
    const pid_t pid = ::getpid();
    return QByteArray(kRecordMark) + '\n' + key.toUtf8() + '\n' + QByteArray::number(pid) + ' '
           + QByteArray::number(startTimeOf(pid)) + '\n' + namespacesOfThisProcess() + '\n';
}

// 1 made, 0 there already, -1 failed (errno set). A file made holds the record.
int makeKeyFile(const QByteArray &path, const QString &key)
{
    const int fd = ::open(path.constData(), O_EXCL | O_CREAT | O_RDWR | O_CLOEXEC, 0640);
    if (fd < 0)
        return errno == EEXIST ? 0 : -1;
    const QByteArray record = recordOfThisProcess(key);
    // A record not written only keeps the sweep away from the file.
    const ssize_t written = ::write(fd, record.constData(), size_t(record.size()));
    Q_UNUSED(written);
    ::close(fd);
    return 1;
}

// A key file's record: the key and the maker.
struct Record
{
    QString key;
    pid_t maker = 0;
    quint64 makerStart = 0;
    QByteArray namespaces;
};

bool readRecord(const QString &path, Record *record)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> lines = file.read(kLongestRecord).split('\n');
    if (lines.size() < 4 || lines.at(0) != kRecordMark)
        return false;
    const QList<QByteArray> maker = lines.at(2).split(' ');
    bool pidOk = false;
    bool startOk = false;
    if (maker.size() != 2)
        return false;
    record->key = QString::fromUtf8(lines.at(1));
    record->maker = pid_t(maker.at(0).toLong(&pidOk));
    record->makerStart = maker.at(1).toULongLong(&startOk);
    record->namespaces = lines.at(3);
    return pidOk && startOk && record->maker > 0 && !record->key.isEmpty();
}

bool makerGone(const Record &record)
{
    const quint64 start = startTimeOf(record.maker);
    return start == 0 || start != record.makerStart;
}

// The mapping stays out of children: a fork would count as one more
// attachment (and its exec as a detach, by the child's pid) until the child
// has started its program, as if a peer had come and gone.
void keepFromChildren(void *address, int size)
{
    ::madvise(address, size_t(size), MADV_DONTFORK);
}

bool setSemaphoreValue(int id, int value)
{
    SemaphoreArgument argument;
    argument.val = value;
    return ::semctl(id, 0, SETVAL, argument) == 0;
}

// A semaphore its maker never set (System V makes it at 0): still 0, and no
// operation on it yet. One in use has been taken at least once.
bool isUnfinished(int id)
{
    semid_ds state{};
    SemaphoreArgument argument;
    argument.buf = &state;
    return ::semctl(id, 0, GETVAL) == 0 && ::semctl(id, 0, IPC_STAT, argument) == 0 && state.sem_otime == 0;
}

// Whether a semaphore found by a left-over key file's system key is a living
// mailbox's (another key's file can have the same system key: 16 bits of its
// inode): last taken or given by a process still there, or made a moment ago
// and not set yet.
bool semaphoreInUse(int id)
{
    semid_ds state{};
    SemaphoreArgument argument;
    argument.buf = &state;
    if (::semctl(id, 0, IPC_STAT, argument) != 0)
        return false;
    if (state.sem_otime == 0)
        return std::time(nullptr) - state.sem_ctime <= kFreshSeconds;
    const int last = ::semctl(id, 0, GETPID);
    return last > 0 && last != ::getpid() && startTimeOf(pid_t(last)) != 0;
}

// What an operation on a removed segment's or semaphore's id fails with.
bool isRemoved(int error)
{
    return error == EIDRM || error == EINVAL;
}

key_t systemKeyOf(const QByteArray &file)
{
    return ::ftok(file.constData(), kProjectId);
}

QString reasonOf(int error, QSharedMemory::SharedMemoryError *code)
{
    switch (error) {
    case EACCES:
    case EPERM:
        *code = QSharedMemory::PermissionDenied;
        return QStringLiteral("permission denied");
    case EEXIST:
        *code = QSharedMemory::AlreadyExists;
        return QStringLiteral("already exists");
    case ENOENT:
        *code = QSharedMemory::NotFound;
        return QStringLiteral("doesn't exist");
    case EMFILE:
    case ENOMEM:
    case ENOSPC:
        *code = QSharedMemory::OutOfResources;
        return QStringLiteral("out of resources");
    case EINVAL:
        *code = QSharedMemory::InvalidSize;
        return QStringLiteral("invalid size");
    case EAGAIN:
        *code = QSharedMemory::LockError;
        return QStringLiteral("lock not obtained in time");
    default:
        *code = QSharedMemory::UnknownError;
        return QStringLiteral("unknown error %1 (%2)").arg(error).arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}

void sweepOnce()
{
    static std::once_flag swept;
    std::call_once(swept, [] { SystemVSegment::removeLeftovers(); });
}

} // namespace systemvsegment

namespace sv = systemvsegment;

SystemVSegment::~SystemVSegment()
{
    detach();
}

void SystemVSegment::fail(const char *function, int error)
{
    QSharedMemory::SharedMemoryError code = QSharedMemory::UnknownError;
    const QString reason = sv::reasonOf(error, &code);
    fail(code, QStringLiteral("%1: %2").arg(QLatin1String(function), reason));
}

void SystemVSegment::fail(QSharedMemory::SharedMemoryError code, const QString &text)
{
    m_errorCode = code;
    m_error = text;
}

void SystemVSegment::clear()
{
    m_address = nullptr;
    m_size = 0;
    m_segmentId = -1;
    m_semaphoreId = -1;
    m_owner = false;
    m_locked = false;
    m_retired = false;
    m_madeSegmentFile = false;
    m_madeSemaphoreFile = false;
    m_madeSemaphore = false;
}

bool SystemVSegment::setKeyFiles(const QString &key)
{
    if (key.isEmpty()) {
        fail(QSharedMemory::KeyError, QStringLiteral("SharedSegment: key is empty"));
        return false;
    }
    const QFileInfo segment(QSharedMemory(key).nativeKey());
    const QString name = segment.fileName();
    const QLatin1String prefix(sv::kSegmentPrefix);
    if (!name.startsWith(prefix)) {
        fail(QSharedMemory::KeyError, QStringLiteral("SharedSegment: no key file for ") + key);
        return false;
    }
    m_key = key;
    m_segmentFile = QFile::encodeName(segment.filePath());
    m_semaphoreFile =
        QFile::encodeName(segment.dir().filePath(QLatin1String(sv::kSemaphorePrefix) + name.mid(prefix.size())));
    return true;
}

bool SystemVSegment::openSemaphore(const char *function)
{
    const int made = sv::makeKeyFile(m_semaphoreFile, m_key);
    if (made < 0) {
        fail(function, errno);
        return false;
    }
    m_madeSemaphoreFile = made == 1;
    const key_t key = sv::systemKeyOf(m_semaphoreFile);
    if (key == -1) {
        fail(function, errno);
        return false;
    }
    for (int round = 0; round < kStartRounds; ++round) {
        int id = ::semget(key, 1, 0600 | IPC_CREAT | IPC_EXCL);
        if (id >= 0) {
            // A new System V semaphore starts at 0: the lock is free at 1.
            if (sv::setSemaphoreValue(id, 1)) {
                m_semaphoreId = id;
                m_madeSemaphore = true;
                return true;
            }
            if (sv::isRemoved(errno))
                continue; // taken over as unfinished while this process stood still
            const int error = errno;
            ::semctl(id, 0, IPC_RMID);
            fail(function, error);
            return false;
        }
        if (errno != EEXIST || (id = ::semget(key, 1, 0600)) < 0) {
            if (errno == ENOENT)
                continue; // removed between the two
            fail(function, errno);
            return false;
        }
        if (sv::isUnfinished(id)) {
            // Its maker sets it in a moment, or was killed before it could:
            // then every later lock would wait for nothing.
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kUnfinishedWaitMs);
            while (sv::isUnfinished(id) && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            if (sv::isUnfinished(id)) {
                ::semctl(id, 0, IPC_RMID);
                continue;
            }
        }
        // Let go more often than taken (a peer on plain QSharedMemory makes it
        // anew once it has been removed, and may be killed then), it would let
        // two in at once.
        if (::semctl(id, 0, GETVAL) > 1)
            sv::setSemaphoreValue(id, 1);
        m_semaphoreId = id;
        return true;
    }
    fail(function, EAGAIN);
    return false;
}

bool SystemVSegment::segmentInUse() const
{
    const key_t systemKey = sv::systemKeyOf(m_segmentFile);
    const int id = systemKey == -1 ? -1 : ::shmget(systemKey, 0, 0);
    shmid_ds state{};
    if (id < 0 || ::shmctl(id, IPC_STAT, &state) != 0)
        return false;
    return state.shm_nattch != 0 || !sv::creatorGone(state);
}

bool SystemVSegment::keyFilesHold(key_t systemKey) const
{
    const key_t semaphoreKey = sv::systemKeyOf(m_semaphoreFile);
    return sv::systemKeyOf(m_segmentFile) == systemKey && semaphoreKey != -1 && m_semaphoreId >= 0
           && ::semget(semaphoreKey, 1, 0600) == m_semaphoreId;
}

void SystemVSegment::forgetFailedStart()
{
    if (m_address)
        ::shmdt(m_address);
    m_address = nullptr;
    // Another owner that won the key, or one still starting, may use any of
    // it: only under the lock, and only with no segment in use under the key.
    if (m_locked && m_semaphoreId >= 0 && !segmentInUse()) {
        if (m_madeSegmentFile)
            ::unlink(m_segmentFile.constData());
        // The semaphore goes with its file: under no file, nobody would find it.
        if (m_madeSemaphoreFile)
            ::unlink(m_semaphoreFile.constData());
        if (m_madeSemaphoreFile || m_madeSemaphore) {
            removeSemaphore();
            m_locked = false;
        }
    }
    release();
    clear();
}

SystemVSegment::Start SystemVSegment::startOnce(int size, int lockTimeoutMs, int reclaimRounds)
{
    static const char function[] = "SharedSegment::create";
    // The semaphore's key file first, then the segment's, as QSharedMemory makes them.
    if (!openSemaphore(function)) {
        forgetFailedStart();
        return Start::Failed;
    }
    const int made = sv::makeKeyFile(m_segmentFile, m_key);
    if (made < 0) {
        fail(function, errno);
        forgetFailedStart();
        return Start::Failed;
    }
    m_madeSegmentFile = made == 1;
    const key_t systemKey = sv::systemKeyOf(m_segmentFile);
    if (systemKey == -1) {
        fail(function, errno);
        forgetFailedStart();
        return Start::Failed;
    }
    switch (take(lockTimeoutMs)) {
    case Take::Taken:
        break;
    case Take::TimedOut:
        fail(function, EAGAIN);
        forgetFailedStart();
        return Start::Failed;
    case Take::Removed:
        // Taken over or swept while this waited: whoever did it has the rest.
        clear();
        return Start::Again;
    }
    if (!keyFilesHold(systemKey)) {
        release();
        clear();
        return Start::Again;
    }
    int id = -1;
    int error = 0;
    for (int round = 0;; ++round) {
        id = ::shmget(systemKey, size_t(size), 0600 | IPC_CREAT | IPC_EXCL);
        if (id >= 0)
            break;
        error = errno;
        if (error != EEXIST || round >= reclaimRounds)
            break;
        // A segment under that system key already: one a crashed owner left,
        // of this key or of another whose key file had the same system key
        // (16 bits of its inode). Only with nothing attached and its creator
        // gone: a living owner's stays where it is, its key files with it.
        const int old = ::shmget(systemKey, 0, 0);
        shmid_ds state{};
        if (old < 0 || ::shmctl(old, IPC_STAT, &state) != 0)
            continue; // gone meanwhile
        if (state.shm_nattch != 0 || !sv::creatorGone(state))
            break;
        ::shmctl(old, IPC_RMID, nullptr);
    }
    if (id < 0) {
        fail(function, error);
        forgetFailedStart();
        return Start::Failed;
    }
    void *address = ::shmat(id, nullptr, 0);
    if (address == reinterpret_cast<void *>(-1)) {
        error = errno;
        ::shmctl(id, IPC_RMID, nullptr);
        fail(function, error);
        forgetFailedStart();
        return Start::Failed;
    }
    sv::keepFromChildren(address, size);
    m_address = address;
    m_segmentId = id;
    m_size = size;
    m_owner = true;
    std::memset(m_address, 0, size_t(m_size));
    release();
    m_madeSegmentFile = m_madeSemaphoreFile = m_madeSemaphore = false;
    return Start::Done;
}

bool SystemVSegment::create(const QString &key, int size, int lockTimeoutMs, int reclaimRounds)
{
    static const char function[] = "SharedSegment::create";
    detach();
    fail(QSharedMemory::NoError, QString());
    sv::sweepOnce();
    if (!setKeyFiles(key))
        return false;
    if (size <= 0) {
        fail(QSharedMemory::InvalidSize, QStringLiteral("%1: invalid size").arg(QLatin1String(function)));
        return false;
    }
    for (int round = 0; round < kStartRounds; ++round) {
        switch (startOnce(size, lockTimeoutMs, reclaimRounds)) {
        case Start::Done:
            return true;
        case Start::Failed:
            return false;
        case Start::Again:
            break;
        }
    }
    fail(QSharedMemory::LockError, QStringLiteral("%1: its key files or semaphore went every time").arg(QLatin1String(function)));
    return false;
}

bool SystemVSegment::attach(const QString &key, int lockTimeoutMs)
{
    static const char function[] = "SharedSegment::attach";
    detach();
    fail(QSharedMemory::NoError, QString());
    sv::sweepOnce();
    if (!setKeyFiles(key))
        return false;
    // Looked for before the semaphore: a failed attach makes nothing.
    const key_t systemKey = sv::systemKeyOf(m_segmentFile);
    if (systemKey == -1 || ::shmget(systemKey, 0, 0600) < 0) {
        fail(function, errno);
        clear();
        return false;
    }
    if (!openSemaphore(function)) {
        forgetFailedStart();
        return false;
    }
    // Not in the middle of the owner's create or detach; an owner stopped
    // while it holds the lock costs the wait.
    const bool held = acquire(lockTimeoutMs);
    const int id = ::shmget(systemKey, 0, 0600);
    void *address = id < 0 ? reinterpret_cast<void *>(-1) : ::shmat(id, nullptr, 0);
    if (address == reinterpret_cast<void *>(-1)) {
        fail(function, errno);
        forgetFailedStart();
        return false;
    }
    shmid_ds state{};
    ::shmctl(id, IPC_STAT, &state);
    m_address = address;
    m_segmentId = id;
    m_size = int(qMin<size_t>(state.shm_segsz, size_t(std::numeric_limits<int>::max())));
    sv::keepFromChildren(address, m_size);
    m_owner = false;
    m_madeSegmentFile = m_madeSemaphoreFile = m_madeSemaphore = false;
    checkPeers(false);
    if (held)
        release();
    return true;
}

void SystemVSegment::detach()
{
    if (!isAttached()) {
        clear();
        return;
    }
    const bool held = acquire(kDetachLockMs);
    ::shmdt(m_address);
    m_address = nullptr;
    shmid_ds state{};
    if (::shmctl(m_segmentId, IPC_STAT, &state) != 0) {
        // Marked, and ours was its last mapping: it has gone.
        removeSemaphore();
    } else if (state.shm_nattch == 0) {
        // Never shared, or its peer went without a word before we looked.
        ::shmctl(m_segmentId, IPC_RMID, nullptr);
        ::unlink(m_segmentFile.constData());
        ::unlink(m_semaphoreFile.constData());
        removeSemaphore();
    } else if (state.shm_nattch == 1) {
        // The other side holds it alone (or is being torn down, killed):
        // it goes with that side, however it ends.
        retire(state.shm_perm.mode & SHM_DEST);
        removeSemaphore();
    } else if (held) {
        release();
    }
    clear();
}

bool SystemVSegment::isFoundByKey() const
{
    shmid_ds state{};
    return isAttached() && !m_retired && ::shmctl(m_segmentId, IPC_STAT, &state) == 0
           && !(state.shm_perm.mode & SHM_DEST);
}

bool SystemVSegment::checkFoundByKey(int lockTimeoutMs)
{
    if (!isAttached())
        return false;
    const bool held = m_locked;
    if (held || acquire(lockTimeoutMs)) {
        checkPeers(true);
        if (!held)
            release();
    }
    return isFoundByKey();
}

SystemVSegment::Take SystemVSegment::take(int timeoutMs)
{
    if (m_locked)
        return Take::Taken;
    if (m_semaphoreId < 0)
        return Take::Removed;
    using Steady = std::chrono::steady_clock;
    const Steady::time_point deadline = Steady::now() + std::chrono::milliseconds(qMax(0, timeoutMs));
    sembuf down{0, -1, SEM_UNDO};
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(
            std::max(deadline - Steady::now(), Steady::duration::zero())).count();
        timespec wait{time_t(left / 1000000000), long(left % 1000000000)};
        if (::semtimedop(m_semaphoreId, &down, 1, &wait) == 0) {
            m_locked = true;
            return Take::Taken;
        }
        if (errno == EINTR)
            continue;
        if (!sv::isRemoved(errno))
            return Take::TimedOut; // EAGAIN: not in time
        m_semaphoreId = -1;
        return Take::Removed;
    }
}

bool SystemVSegment::acquire(int timeoutMs)
{
    switch (take(timeoutMs)) {
    case Take::Taken:
        return true;
    case Take::Removed:
        // Removed by the other side as it went: this side is alone now.
        m_locked = true;
        return true;
    case Take::TimedOut:
        break;
    }
    return false;
}

void SystemVSegment::release()
{
    if (!m_locked)
        return;
    m_locked = false;
    if (m_semaphoreId < 0)
        return;
    sembuf up{0, 1, SEM_UNDO};
    while (::semop(m_semaphoreId, &up, 1) != 0) {
        if (errno == EINTR)
            continue;
        if (sv::isRemoved(errno))
            m_semaphoreId = -1;
        break;
    }
}

bool SystemVSegment::lock(int timeoutMs)
{
    if (m_locked)
        return true;
    if (!isAttached())
        return false;
    if (!acquire(timeoutMs)) {
        fail("SharedSegment::lock", errno);
        return false;
    }
    checkPeers(false);
    return true;
}

void SystemVSegment::unlock()
{
    release();
}

void SystemVSegment::checkPeers(bool lookAtLastUser)
{
    if (m_retired)
        return;
    shmid_ds state{};
    if (::shmctl(m_segmentId, IPC_STAT, &state) != 0)
        return;
    const pid_t self = ::getpid();
    bool alone = state.shm_nattch == 1;
    // Two mappings, the other one's process going: a killed peer whose
    // mappings are still being torn down.
    if (lookAtLastUser && state.shm_nattch == 2 && state.shm_lpid != self && sv::isGoing(state.shm_lpid))
        alone = true;
    if (!alone)
        return;
    const bool marked = state.shm_perm.mode & SHM_DEST;
    // Alone on it. The owner alone since its create waits for its peer (it
    // was the last to attach); alone after another came, or as the peer,
    // this side stays alone for good.
    if (marked || !m_owner || state.shm_lpid != self) {
        retire(marked);
        removeSemaphore();
    }
}

void SystemVSegment::retire(bool markedAlready)
{
    m_retired = true;
    // The side that marks it removes the key files; a new peer could not
    // attach any more, and a new owner of the key starts afresh.
    if (markedAlready || ::shmctl(m_segmentId, IPC_RMID, nullptr) != 0)
        return;
    ::unlink(m_segmentFile.constData());
    ::unlink(m_semaphoreFile.constData());
}

void SystemVSegment::removeSemaphore()
{
    if (m_semaphoreId < 0)
        return;
    ::semctl(m_semaphoreId, 0, IPC_RMID);
    m_semaphoreId = -1;
}

bool SystemVSegment::looksLeftOver() const
{
    for (const QByteArray &file : {m_segmentFile, m_semaphoreFile}) {
        sv::Record record;
        if (sv::readRecord(QFile::decodeName(file), &record) && !sv::makerGone(record))
            return false;
    }
    return !segmentInUse();
}

bool SystemVSegment::removeIfLeftOver(const QString &key)
{
    if (!setKeyFiles(key) || !looksLeftOver())
        return false;
    // Only what is there is looked at: nothing is made for the look. A
    // semaphore a living mailbox uses under the same system key stays.
    const key_t semaphoreKey = sv::systemKeyOf(m_semaphoreFile);
    const int semaphore = semaphoreKey == -1 ? -1 : ::semget(semaphoreKey, 1, 0600);
    if (semaphore >= 0) {
        if (sv::semaphoreInUse(semaphore)) {
            clear();
            return false;
        }
        m_semaphoreId = semaphore;
        // Nobody in the middle of a create() or a lock, and still left over
        // once nobody can start on it.
        if (take(0) != Take::Taken || !looksLeftOver()) {
            release();
            clear();
            return false;
        }
    }
    // The segment by its id, once it is seen to be the left-over one itself:
    // a living owner's of a key with the same system key may have come since.
    const key_t systemKey = sv::systemKeyOf(m_segmentFile);
    const int id = systemKey == -1 ? -1 : ::shmget(systemKey, 0, 0);
    shmid_ds state{};
    if (id >= 0 && ::shmctl(id, IPC_STAT, &state) == 0 && state.shm_nattch == 0 && sv::creatorGone(state))
        ::shmctl(id, IPC_RMID, nullptr);
    ::unlink(m_segmentFile.constData());
    ::unlink(m_semaphoreFile.constData());
    // Whoever waits for it meets a removed semaphore and starts over.
    removeSemaphore();
    clear();
    return true;
}

int SystemVSegment::removeLeftovers()
{
    const QDir folder(QDir::tempPath());
    const QStringList names = folder.entryList(
        {QLatin1String(sv::kSegmentPrefix) + QLatin1Char('*'), QLatin1String(sv::kSemaphorePrefix) + QLatin1Char('*')},
        QDir::Files | QDir::System | QDir::Hidden);
    QStringList keys;
    for (const QString &name : names) {
        sv::Record record;
        if (!sv::readRecord(folder.filePath(name), &record) || keys.contains(record.key)
            || record.namespaces != sv::namespacesOfThisProcess())
            continue;
        // Only the files QSharedMemory names by that key: a record copied
        // into another file takes nothing.
        SystemVSegment probe;
        if (!probe.setKeyFiles(record.key))
            continue;
        const QByteArray path = QFile::encodeName(folder.filePath(name));
        if (path == probe.m_segmentFile || path == probe.m_semaphoreFile)
            keys << record.key;
    }
    int removed = 0;
    for (const QString &key : qAsConst(keys)) {
        SystemVSegment probe;
        if (probe.removeIfLeftOver(key))
            ++removed;
    }
    return removed;
}

} // namespace corvalde

#endif // Q_OS_LINUX
