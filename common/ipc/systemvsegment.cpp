#include "common/ipc/systemvsegment.h"

#ifdef Q_OS_LINUX

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <limits>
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

union SemaphoreArgument
{
    int val;
    semid_ds *buf;
    unsigned short *array;
};

// 1 made, 0 there already, -1 failed (errno set).
int makeKeyFile(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_EXCL | O_CREAT | O_RDWR | O_CLOEXEC, 0640);
    if (fd >= 0) {
        ::close(fd);
        return 1;
    }
    return errno == EEXIST ? 0 : -1;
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

// What an operation on a removed segment's or semaphore's id fails with.
bool isRemoved(int error)
{
    return error == EIDRM || error == EINVAL;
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
    m_segmentFile = QFile::encodeName(segment.filePath());
    m_semaphoreFile =
        QFile::encodeName(segment.dir().filePath(QLatin1String(sv::kSemaphorePrefix) + name.mid(prefix.size())));
    return true;
}

bool SystemVSegment::openSemaphore(const char *function)
{
    const int made = sv::makeKeyFile(m_semaphoreFile);
    if (made < 0) {
        fail(function, errno);
        return false;
    }
    m_madeSemaphoreFile = made == 1;
    const key_t key = ::ftok(m_semaphoreFile.constData(), sv::kProjectId);
    if (key == -1) {
        fail(function, errno);
        return false;
    }
    int id = ::semget(key, 1, 0600 | IPC_CREAT | IPC_EXCL);
    if (id >= 0) {
        m_semaphoreId = id;
        m_madeSemaphore = true;
        // A new System V semaphore starts at 0: the lock is free at 1.
        if (!sv::setSemaphoreValue(id, 1)) {
            fail(function, errno);
            return false;
        }
        return true;
    }
    if (errno != EEXIST || (id = ::semget(key, 1, 0600)) < 0) {
        fail(function, errno);
        return false;
    }
    // Let go more often than taken (a peer on plain QSharedMemory makes it
    // anew once it has been removed, and may be killed then), it would let
    // two in at once.
    if (::semctl(id, 0, GETVAL) > 1)
        sv::setSemaphoreValue(id, 1);
    m_semaphoreId = id;
    return true;
}

void SystemVSegment::forgetFailedStart()
{
    if (m_address)
        ::shmdt(m_address);
    release();
    if (m_madeSemaphore && m_semaphoreId >= 0)
        ::semctl(m_semaphoreId, 0, IPC_RMID);
    if (m_madeSemaphoreFile)
        ::unlink(m_semaphoreFile.constData());
    if (m_madeSegmentFile)
        ::unlink(m_segmentFile.constData());
    clear();
}

bool SystemVSegment::create(const QString &key, int size, int lockTimeoutMs, int reclaimRounds)
{
    static const char function[] = "SharedSegment::create";
    detach();
    fail(QSharedMemory::NoError, QString());
    if (!setKeyFiles(key))
        return false;
    if (size <= 0) {
        fail(QSharedMemory::InvalidSize, QStringLiteral("%1: invalid size").arg(QLatin1String(function)));
        return false;
    }
    // The semaphore's key file first, then the segment's, as QSharedMemory makes them.
    if (!openSemaphore(function)) {
        forgetFailedStart();
        return false;
    }
    const int made = sv::makeKeyFile(m_segmentFile);
    const key_t systemKey = made < 0 ? key_t(-1) : ::ftok(m_segmentFile.constData(), sv::kProjectId);
    m_madeSegmentFile = made == 1;
    if (systemKey == -1) {
        fail(function, errno);
        forgetFailedStart();
        return false;
    }
    if (!acquire(lockTimeoutMs)) {
        fail(function, EAGAIN);
        forgetFailedStart();
        return false;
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
        // (16 bits of its inode), when nobody is attached to it. A living
        // owner's stays where it is, its key files with it.
        const int old = ::shmget(systemKey, 0, 0);
        shmid_ds state{};
        if (old >= 0 && ::shmctl(old, IPC_STAT, &state) == 0) {
            if (state.shm_nattch != 0)
                break;
            ::shmctl(old, IPC_RMID, nullptr);
        }
    }
    if (id < 0) {
        fail(function, error);
        forgetFailedStart();
        return false;
    }
    void *address = ::shmat(id, nullptr, 0);
    if (address == reinterpret_cast<void *>(-1)) {
        error = errno;
        ::shmctl(id, IPC_RMID, nullptr);
        fail(function, error);
        forgetFailedStart();
        return false;
    }
    sv::keepFromChildren(address, size);
    m_address = address;
    m_segmentId = id;
    m_size = size;
    m_owner = true;
    std::memset(m_address, 0, size_t(m_size));
    release();
    m_madeSegmentFile = m_madeSemaphoreFile = m_madeSemaphore = false;
    return true;
}

bool SystemVSegment::attach(const QString &key, int lockTimeoutMs)
{
    static const char function[] = "SharedSegment::attach";
    detach();
    fail(QSharedMemory::NoError, QString());
    if (!setKeyFiles(key))
        return false;
    // Looked for before the semaphore: a failed attach makes nothing.
    const key_t systemKey = ::ftok(m_segmentFile.constData(), sv::kProjectId);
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
    checkPeers();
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

bool SystemVSegment::acquire(int timeoutMs)
{
    if (m_locked)
        return true;
    if (m_semaphoreId < 0) {
        m_locked = true; // alone: nobody to keep out
        return true;
    }
    using Steady = std::chrono::steady_clock;
    const Steady::time_point deadline = Steady::now() + std::chrono::milliseconds(qMax(0, timeoutMs));
    sembuf take{0, -1, SEM_UNDO};
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(
            std::max(deadline - Steady::now(), Steady::duration::zero())).count();
        timespec wait{time_t(left / 1000000000), long(left % 1000000000)};
        if (::semtimedop(m_semaphoreId, &take, 1, &wait) == 0) {
            m_locked = true;
            return true;
        }
        if (errno == EINTR)
            continue;
        if (!sv::isRemoved(errno))
            return false; // EAGAIN: not in time
        // Removed by the other side as it went: this side is alone now.
        m_semaphoreId = -1;
        m_locked = true;
        return true;
    }
}

void SystemVSegment::release()
{
    if (!m_locked)
        return;
    m_locked = false;
    if (m_semaphoreId < 0)
        return;
    sembuf give{0, 1, SEM_UNDO};
    while (::semop(m_semaphoreId, &give, 1) != 0) {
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
    checkPeers();
    return true;
}

void SystemVSegment::unlock()
{
    release();
}

void SystemVSegment::checkPeers()
{
    if (m_retired)
        return;
    shmid_ds state{};
    if (::shmctl(m_segmentId, IPC_STAT, &state) != 0 || state.shm_nattch != 1)
        return;
    const bool marked = state.shm_perm.mode & SHM_DEST;
    // Alone on it. The owner alone since its create waits for its peer (it
    // was the last to attach); alone after another came, or as the peer,
    // this side stays alone for good.
    if (marked || !m_owner || state.shm_lpid != ::getpid()) {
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

} // namespace corvalde

#endif // Q_OS_LINUX
