#pragma once

#include <QByteArray>
#include <QSharedMemory>
#include <QString>

#include <functional>
#include <memory>

#include "common/ipc/systemvsegment.h"

namespace corvalde {

// Outcome of one mailbox operation.
enum class SegmentResult {
    Ok,           // written, or taken
    Empty,        // take: nothing in the segment
    Busy,         // write: the segment still holds a message
    Left,         // take: the message was not accepted and stays where it is
    Unterminated, // take: no zero in the whole segment; cleared, nothing read past its end
    TooLarge,     // write: the message and its zero do not fit; nothing written
    LockTimeout,  // the lock was not obtained in time; try again later
    NotAttached,
};

// The mechanics every shared-memory mailbox of the suite shares: a segment
// under a key, its lock, and one zero-terminated message at a time.
//
//  - create() is the owning side's, attach() the other side's. attach()
//    never uses more than maxSize bytes, nor more than the segment has; no
//    byte past size() is ever read or written.
//  - A message is written only into an empty segment and taken (read and
//    cleared) by the other side. Each mailbox puts its own format on top
//    (Relvane's "0: " / "1: " / "2: " lines, the packet mailbox's header and
//    hex text).
//  - lock() is the segment's own lock, the one QSharedMemory::lock() takes in
//    every process that uses the key, tried for a bounded time: a peer that
//    is stopped (or hangs) while holding it costs a time-out and a later
//    retry, never a thread.
//  - On Linux (SystemVSegment, whose header holds the lifetime table)
//    nothing of a mailbox outlives its two sides, however and whenever they
//    end: once one side is alone, the segment goes with its last mapping and
//    its key files and semaphore are gone already; an owner killed before
//    any peer came leaves a mailbox that the next program to open one
//    removes. A segment no longer found by its key needs reopen() for a new
//    peer.
//  - Elsewhere QSharedMemory's own rules hold: on Windows a segment goes with
//    its last handle; on other Unix systems a crashed owner's segment stays
//    until a create() of its key reclaims it.
//
// Not shared between threads: one owner thread uses it.
class SharedSegment
{
public:
    static constexpr int kLockTimeoutMs = 200;
    // Crashed owners' segments create() reclaims, at most, that stand in the
    // way of a new key (see create()).
    static constexpr int kReclaimRounds = 8;

    SharedSegment();
    ~SharedSegment();
    SharedSegment(const SharedSegment &) = delete;
    SharedSegment &operator=(const SharedSegment &) = delete;

    bool create(const QString &key, int size);
    bool attach(const QString &key, int maxSize);
    // Releases the lock if held, then detaches. The owner's detach removes the segment.
    void detach();
    bool isAttached() const;
    QString key() const { return m_key; }
    // The owner's, for a new peer: when the segment is no longer found by its
    // key (its last peer has gone; reopen() learns that first), a fresh one
    // under the key and of the same size, holding the message the old one
    // held. False when none could be made (then the segment is detached).
    bool reopen();
    // Bytes in use: at most the maxSize given to attach().
    int size() const { return m_size; }
    QString errorString() const { return m_error; }
    // Why the last create() or attach() failed, as QSharedMemory says it.
    QSharedMemory::SharedMemoryError error() const { return m_errorCode; }

    bool lock(int timeoutMs = kLockTimeoutMs);
    void unlock();
    bool isLocked() const { return m_locked; }
    // The segment's bytes; touch them only while locked, and only size() of them.
    char *data();
    const char *constData() const;

    // Writes message and its zero, only into an empty segment.
    SegmentResult write(const QByteArray &message, int timeoutMs = kLockTimeoutMs);
    // Reads the message up to its zero. accept (none: accept all) decides
    // whether it is taken (the segment emptied) or left in place; *message
    // holds it either way.
    SegmentResult take(QByteArray *message, const std::function<bool(const QByteArray &)> &accept = {},
                       int timeoutMs = kLockTimeoutMs);
    // Capacity for a message: size() less the zero.
    int capacity() const { return m_size > 0 ? m_size - 1 : 0; }

private:
    // Under the lock: the message up to its zero; false when none in size().
    bool readMessage(QByteArray *message) const;
    // The platform's part; a failure leaves its reason in m_error (and m_errorCode).
    bool createNative(const QString &key, int size);
    bool attachNative(const QString &key, int *size);
    void detachNative();
    bool lockNative(int timeoutMs);
    void unlockNative();
    // Whether a new peer still finds the segment, once it has learnt whether its last peer has gone.
    bool isFoundByKeyNow();

    QString m_key;
    int m_size = 0;
    bool m_locked = false;
    QString m_error;
    QSharedMemory::SharedMemoryError m_errorCode = QSharedMemory::NoError;
#ifdef Q_OS_LINUX
    SystemVSegment m_native;
#else
    struct LockState;
    void resetLock();
    QSharedMemory m_memory;
    std::shared_ptr<LockState> m_lock;
#endif
};

} // namespace corvalde
