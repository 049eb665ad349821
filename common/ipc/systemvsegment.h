#pragma once

#include <QtGlobal>

#ifdef Q_OS_LINUX

#include <QByteArray>
#include <QSharedMemory>
#include <QString>

namespace corvalde {

// The Linux layer under SharedSegment: a mailbox segment and its lock in
// System V IPC, laid out as QSharedMemory lays them out (a key file for the
// segment and one for its semaphore in the temporary folder, each keyed by
// ftok(file, 'Q'); the lock is that semaphore, taken with SEM_UNDO), so that
// a peer on plain QSharedMemory meets it. What QSharedMemory cannot do is
// done here: the lock is taken for a bounded time, and nothing of a mailbox
// outlives the two sides that shared it, whichever ends first and however.
//
//  - While a segment waits for its peer it is found by its key.
//  - Once one side is alone on it (the other detached, was killed or is
//    being torn down as a killed process), the segment is marked for removal
//    (the kernel removes it with its last mapping, also the mapping of a
//    process that is killed next), its two key files are removed, and so is
//    the semaphore: the side left alone needs no lock, and a System V
//    semaphore has no removal with its last user. The side that detaches
//    first does this as it goes; the one left over, when the other went
//    without a word, at its next lock() or at its own detach.
//  - A semaphore found removed means the other side has gone: lock() then
//    succeeds without one.
//  - Only a segment whose sides were both killed, or one never shared (its
//    owner killed before the peer came), stays behind with its key files and
//    semaphore; create() of its key reclaims it.
//  - "Alone" is one mapping left: with a third process attached beside the
//    two, the segment stays found until only one of them is left on it. The mapping is kept out
//    of forked children, which would otherwise count as a side that came and
//    went.
//
// Not shared between threads.
class SystemVSegment
{
public:
    // A detach waits this long for the lock held by a peer, then goes on without it.
    static constexpr int kDetachLockMs = 200;

    SystemVSegment() = default;
    ~SystemVSegment();
    SystemVSegment(const SystemVSegment &) = delete;
    SystemVSegment &operator=(const SystemVSegment &) = delete;

    // The owner's: a new segment of size bytes under key, zero-filled. A
    // crashed owner's segment in the way (nobody attached) is removed first,
    // at most reclaimRounds of them.
    bool create(const QString &key, int size, int lockTimeoutMs, int reclaimRounds);
    // The peer's: the segment under key.
    bool attach(const QString &key, int lockTimeoutMs);
    void detach();
    bool isAttached() const { return m_address != nullptr; }
    // Whether a new peer still finds the segment by its key.
    bool isFoundByKey() const;
    // The segment's whole size.
    int size() const { return m_size; }
    char *data() const { return static_cast<char *>(m_address); }

    bool lock(int timeoutMs);
    void unlock();

    QSharedMemory::SharedMemoryError error() const { return m_errorCode; }
    QString errorString() const { return m_error; }

private:
    bool setKeyFiles(const QString &key);
    bool openSemaphore(const char *function);
    bool acquire(int timeoutMs);
    void release();
    // Under the lock: the segment left to this side alone goes with it.
    void checkPeers();
    void retire(bool markedAlready);
    void removeSemaphore();
    void forgetFailedStart();
    void fail(const char *function, int error);
    void fail(QSharedMemory::SharedMemoryError code, const QString &text);
    void clear();

    QByteArray m_segmentFile;
    QByteArray m_semaphoreFile;
    void *m_address = nullptr;
    int m_size = 0;
    int m_segmentId = -1;
    int m_semaphoreId = -1; // -1 once removed: the side is alone
    bool m_owner = false;
    bool m_locked = false;
    bool m_retired = false; // marked for removal, its key files and semaphore gone
    // What a failed create() or attach() made and takes away again.
    bool m_madeSegmentFile = false;
    bool m_madeSemaphoreFile = false;
    bool m_madeSemaphore = false;
    QSharedMemory::SharedMemoryError m_errorCode = QSharedMemory::NoError;
    QString m_error;
};

} // namespace corvalde

#endif // Q_OS_LINUX
