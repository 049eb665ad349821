#include "common/ipc/sharedsegment.h"

#include <cstring>

#ifndef Q_OS_LINUX
#include <QFile>
#include <QLoggingCategory>
#include <QSystemSemaphore>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

Q_LOGGING_CATEGORY(lcSharedSegment, "SharedSegment")
#endif

namespace corvalde {

SharedSegment::SharedSegment() = default;

SharedSegment::~SharedSegment()
{
    detach();
}

bool SharedSegment::create(const QString &key, int size)
{
    detach();
    m_error.clear();
    m_errorCode = QSharedMemory::NoError;
    m_key = key;
    if (size <= 0) {
        m_error = QStringLiteral("bad segment size");
        m_errorCode = QSharedMemory::InvalidSize;
        return false;
    }
    if (!createNative(key, size))
        return false;
    m_size = size;
    return true;
}

bool SharedSegment::attach(const QString &key, int maxSize)
{
    detach();
    m_error.clear();
    m_errorCode = QSharedMemory::NoError;
    m_key = key;
    if (key.isEmpty()) {
        m_error = QStringLiteral("no key");
        m_errorCode = QSharedMemory::NotFound;
        return false;
    }
    if (maxSize <= 0) {
        m_error = QStringLiteral("bad segment size");
        m_errorCode = QSharedMemory::InvalidSize;
        return false;
    }
    int size = 0;
    if (!attachNative(key, &size))
        return false;
    m_size = qMin(size, maxSize);
    if (m_size <= 0) {
        m_error = QStringLiteral("empty segment");
        m_errorCode = QSharedMemory::InvalidSize;
        detach();
        return false;
    }
    return true;
}

void SharedSegment::detach()
{
    detachNative();
    m_locked = false;
    m_size = 0;
}

bool SharedSegment::reopen()
{
    if (!isAttached())
        return false;
    if (isFoundByKeyNow())
        return true;
    QByteArray held;
    if (lock()) {
        readMessage(&held);
        unlock();
    }
    const QString key = m_key;
    const int size = m_size;
    if (!create(key, size))
        return false;
    if (!held.isEmpty())
        write(held);
    return true;
}

bool SharedSegment::lock(int timeoutMs)
{
    if (m_locked)
        return true;
    if (!isAttached() || !lockNative(timeoutMs))
        return false;
    m_locked = true;
    return true;
}

void SharedSegment::unlock()
{
    if (!m_locked)
        return;
    m_locked = false;
    unlockNative();
}

#ifdef Q_OS_LINUX

bool SharedSegment::createNative(const QString &key, int size)
{
    if (m_native.create(key, size, kLockTimeoutMs, kReclaimRounds))
        return true;
    m_error = m_native.errorString();
    m_errorCode = m_native.error();
    return false;
}

bool SharedSegment::attachNative(const QString &key, int *size)
{
    if (!m_native.attach(key, kLockTimeoutMs)) {
        m_error = m_native.errorString();
        m_errorCode = m_native.error();
        return false;
    }
    *size = m_native.size();
    return true;
}

void SharedSegment::detachNative()
{
    m_native.detach();
}

bool SharedSegment::lockNative(int timeoutMs)
{
    if (m_native.lock(timeoutMs))
        return true;
    m_error = m_native.errorString();
    return false;
}

void SharedSegment::unlockNative()
{
    m_native.unlock();
}

bool SharedSegment::isAttached() const
{
    return m_native.isAttached();
}

bool SharedSegment::isFoundByKeyNow()
{
    return m_native.checkFoundByKey(kLockTimeoutMs);
}

char *SharedSegment::data()
{
    return m_native.data();
}

const char *SharedSegment::constData() const
{
    return m_native.data();
}

#else

// QSystemSemaphore has no timed acquire. A locker thread of our own sits in
// the blocking acquire; lock() waits for it a bounded time. When the waiter
// has given up by the time the acquire succeeds, the locker releases again.
// A later lock() joins an acquire still in progress instead of starting one.
// The semaphore is the one QSharedMemory makes for the key (initial count 1),
// so every process that locks the segment meets this lock.
struct SharedSegment::LockState
{
    enum class Phase { Idle, Requested, Acquiring, Held };

    explicit LockState(const QString &key) : semaphore(key, 1, QSystemSemaphore::Open) {}

    std::mutex mutex;
    std::condition_variable changed;
    QSystemSemaphore semaphore;
    Phase phase = Phase::Idle;
    bool wanted = false; // a lock() waits for the acquire in progress
    bool failed = false;
    bool quit = false;
    std::thread locker;

    static void run(std::shared_ptr<LockState> self)
    {
        std::unique_lock<std::mutex> guard(self->mutex);
        for (;;) {
            self->changed.wait(guard, [&] { return self->quit || self->phase == Phase::Requested; });
            if (self->quit)
                return;
            self->phase = Phase::Acquiring;
            guard.unlock();
            const bool acquired = self->semaphore.acquire();
            guard.lock();
            if (!acquired) {
                self->phase = Phase::Idle;
                self->failed = true;
            } else if (self->wanted && !self->quit) {
                self->phase = Phase::Held;
            } else {
                self->semaphore.release();
                self->phase = Phase::Idle;
            }
            self->changed.notify_all();
        }
    }
};

void SharedSegment::resetLock()
{
    if (!m_lock)
        return;
    std::shared_ptr<LockState> state = std::move(m_lock);
    {
        std::lock_guard<std::mutex> guard(state->mutex);
        state->quit = true;
        if (state->phase == LockState::Phase::Held) {
            state->semaphore.release();
            state->phase = LockState::Phase::Idle;
        }
        state->changed.notify_all();
    }
    m_locked = false;
    if (!state->locker.joinable())
        return;
    bool stuck;
    {
        std::lock_guard<std::mutex> guard(state->mutex);
        stuck = state->phase == LockState::Phase::Acquiring;
    }
    if (stuck) {
        // Blocked in the acquire behind a peer that holds the lock: it lets go
        // of the lock and ends by itself when it gets through; the state lives
        // as long as it does.
        qCWarning(lcSharedSegment) << "lock still held by a peer; the waiting acquire is left behind";
        state->locker.detach();
    } else {
        state->locker.join();
    }
}

namespace {
// After an attach() and detach() of a segment: whether that detach removed
// it as its last user. On Unix the last detach removes the key file too; a
// segment elsewhere never outlives its owner.
bool detachRemovedIt(const QSharedMemory &memory)
{
#ifdef Q_OS_UNIX
    return !QFile::exists(memory.nativeKey());
#else
    Q_UNUSED(memory);
    return false;
#endif
}
} // namespace

bool SharedSegment::createNative(const QString &key, int size)
{
    m_memory.setKey(key);
    // On Unix a segment outlives a crashed owner; attaching and detaching as
    // its last user removes it, so that create() can start afresh.
    if (m_memory.attach())
        m_memory.detach();
    bool created = m_memory.create(size, QSharedMemory::ReadWrite);
    QSharedMemory::SharedMemoryError failure = m_memory.error();
    QString failureText = m_memory.errorString();
    // The system's key of a segment is made of 16 bits of its key file's
    // inode: a crashed owner's segment of another key, its file gone, can
    // hold the one a new file gets. create() has made the file by then, so
    // the leftover is reclaimed the same way, and create() tried again (with
    // a new file, which may meet the next leftover of a crashed run).
    // A segment a living owner holds stays where it is (its key file with
    // it): that is a real "already exists", and retrying would only take its
    // lock's ownership again and again.
    for (int round = 0; !created && round < kReclaimRounds; ++round) {
        if (failure != QSharedMemory::AlreadyExists || !m_memory.attach())
            break;
        m_memory.detach();
        if (!detachRemovedIt(m_memory))
            break;
        created = m_memory.create(size, QSharedMemory::ReadWrite);
        failure = m_memory.error();
        failureText = m_memory.errorString();
    }
    if (!created) {
        m_error = failureText;
        m_errorCode = failure;
        return false;
    }
    m_lock = std::make_shared<LockState>(key);
    if (lock()) {
        std::memset(m_memory.data(), 0, size_t(size));
        unlock();
    }
    return true;
}

bool SharedSegment::attachNative(const QString &key, int *size)
{
    m_memory.setKey(key);
    if (!m_memory.attach(QSharedMemory::ReadWrite)) {
        m_error = m_memory.errorString();
        m_errorCode = m_memory.error();
        return false;
    }
    *size = m_memory.size();
    m_lock = std::make_shared<LockState>(key);
    return true;
}

void SharedSegment::detachNative()
{
    // QSharedMemory::detach() takes the same lock: ours must be free first.
    resetLock();
    if (m_memory.isAttached())
        m_memory.detach();
}

bool SharedSegment::lockNative(int timeoutMs)
{
    if (!m_lock)
        return false;
    LockState &state = *m_lock;
    std::unique_lock<std::mutex> guard(state.mutex);
    if (!state.locker.joinable())
        state.locker = std::thread(&LockState::run, m_lock);
    state.failed = false;
    if (state.phase == LockState::Phase::Idle) {
        state.phase = LockState::Phase::Requested;
        state.changed.notify_all();
    }
    state.wanted = true;
    state.changed.wait_for(guard, std::chrono::milliseconds(qMax(0, timeoutMs)),
                           [&] { return state.phase == LockState::Phase::Held || state.failed; });
    state.wanted = false;
    if (state.phase == LockState::Phase::Held)
        return true;
    m_error = state.failed ? state.semaphore.errorString() : QStringLiteral("lock not obtained in time");
    return false;
}

void SharedSegment::unlockNative()
{
    if (!m_lock)
        return;
    std::lock_guard<std::mutex> guard(m_lock->mutex);
    if (m_lock->phase == LockState::Phase::Held) {
        m_lock->semaphore.release();
        m_lock->phase = LockState::Phase::Idle;
        m_lock->changed.notify_all();
    }
}

char *SharedSegment::data()
{
    return m_memory.isAttached() ? static_cast<char *>(m_memory.data()) : nullptr;
}

const char *SharedSegment::constData() const
{
    return m_memory.isAttached() ? static_cast<const char *>(m_memory.constData()) : nullptr;
}

bool SharedSegment::isAttached() const
{
    return m_memory.isAttached();
}

// QSharedMemory's segment is found by its key as long as it lives.
bool SharedSegment::isFoundByKeyNow()
{
    return true;
}

#endif

bool SharedSegment::readMessage(QByteArray *message) const
{
    const char *bytes = constData();
    const int length = int(qstrnlen(bytes, uint(m_size)));
    if (length >= m_size)
        return false;
    *message = QByteArray(bytes, length);
    return true;
}

SegmentResult SharedSegment::write(const QByteArray &message, int timeoutMs)
{
    if (!isAttached())
        return SegmentResult::NotAttached;
    if (message.size() + 1 > m_size || message.contains('\0'))
        return SegmentResult::TooLarge;
    const bool wasLocked = m_locked;
    if (!lock(timeoutMs))
        return SegmentResult::LockTimeout;
    char *bytes = data();
    SegmentResult result = SegmentResult::Busy;
    if (bytes[0] == 0) {
        std::memcpy(bytes, message.constData(), size_t(message.size()));
        bytes[message.size()] = 0;
        result = SegmentResult::Ok;
    }
    if (!wasLocked)
        unlock();
    return result;
}

SegmentResult SharedSegment::take(QByteArray *message, const std::function<bool(const QByteArray &)> &accept,
                                  int timeoutMs)
{
    message->clear();
    if (!isAttached())
        return SegmentResult::NotAttached;
    const bool wasLocked = m_locked;
    if (!lock(timeoutMs))
        return SegmentResult::LockTimeout;
    SegmentResult result;
    if (!readMessage(message)) {
        // No zero in the whole segment: no valid message. Clearing it keeps the
        // mailbox usable for both sides.
        data()[0] = 0;
        result = SegmentResult::Unterminated;
    } else if (message->isEmpty()) {
        result = SegmentResult::Empty;
    } else if (accept && !accept(*message)) {
        result = SegmentResult::Left;
    } else {
        data()[0] = 0;
        result = SegmentResult::Ok;
    }
    if (!wasLocked)
        unlock();
    return result;
}

} // namespace corvalde
