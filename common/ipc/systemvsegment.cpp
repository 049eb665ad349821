#include "common/ipc/systemvsegment.h"

#ifdef Q_OS_LINUX

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <limits>
#include <thread>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/ipc.h>
#include <sys/sem.h>
#include <sys/shm.h>
#include <unistd.h>

#include "common/ipc/ipcprocesses.h"
#include "common/ipc/leftoversweep.h"

namespace corvalde {

namespace systemvsegment {

constexpr int kProjectId = 'Q';

union SemaphoreArgument
{
    int val;
    semid_ds *buf;
    unsigned short *array;
};

// 1 made, 0 there already, -1 failed (errno set). A file made holds the
// record, the sweep's sign of this layer's own files. O_EXCL follows no link
// and opens nothing that is there already (another user's FIFO among them).
int makeKeyFile(const QByteArray &path, const QString &key)
{
    const int fd = ::open(path.constData(), O_EXCL | O_CREAT | O_RDWR | O_CLOEXEC, 0640);
    if (fd < 0)
        return errno == EEXIST ? 0 : -1;
    const QByteArray record = LeftoverSweep::recordOfThisProcess(key);
    // A record not written only keeps the sweep away from the file.
    const ssize_t written = ::write(fd, record.constData(), size_t(record.size()));
    Q_UNUSED(written);
    ::close(fd);
    return 1;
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

bool SystemVSegment::keyFilesOf(const QString &key, QByteArray *segmentFile, QByteArray *semaphoreFile)
{
    const QFileInfo segment(QSharedMemory(key).nativeKey());
    const QString name = segment.fileName();
    const QLatin1String prefix(kSegmentPrefix);
    if (key.isEmpty() || !name.startsWith(prefix))
        return false;
    *segmentFile = QFile::encodeName(segment.filePath());
    *semaphoreFile =
        QFile::encodeName(segment.dir().filePath(QLatin1String(kSemaphorePrefix) + name.mid(prefix.size())));
    return true;
}

key_t SystemVSegment::systemKeyOf(const QByteArray &keyFile)
{
    return ::ftok(keyFile.constData(), sv::kProjectId);
}

bool SystemVSegment::setKeyFiles(const QString &key)
{
    if (key.isEmpty()) {
        fail(QSharedMemory::KeyError, QStringLiteral("SharedSegment: key is empty"));
        return false;
    }
    if (!keyFilesOf(key, &m_segmentFile, &m_semaphoreFile)) {
        fail(QSharedMemory::KeyError, QStringLiteral("SharedSegment: no key file for ") + key);
        return false;
    }
    m_key = key;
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
    const key_t key = systemKeyOf(m_semaphoreFile);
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
    return ipcprocesses::segmentInUse(systemKeyOf(m_segmentFile));
}

bool SystemVSegment::keyFilesHold(key_t systemKey) const
{
    const key_t semaphoreKey = systemKeyOf(m_semaphoreFile);
    return systemKeyOf(m_segmentFile) == systemKey && semaphoreKey != -1 && m_semaphoreId >= 0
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
    const key_t systemKey = systemKeyOf(m_segmentFile);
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
        if (state.shm_nattch != 0 || !ipcprocesses::creatorGone(state))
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
    LeftoverSweep::runOnce();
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
    LeftoverSweep::runOnce();
    if (!setKeyFiles(key))
        return false;
    // Looked for before the semaphore: a failed attach makes nothing.
    const key_t systemKey = systemKeyOf(m_segmentFile);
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
    if (lookAtLastUser && state.shm_nattch == 2 && state.shm_lpid != self && ipcprocesses::isGoing(state.shm_lpid))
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

} // namespace corvalde

#endif // Q_OS_LINUX
