#pragma once

#include <QtGlobal>

#ifdef Q_OS_LINUX

#include <QByteArray>
#include <QSharedMemory>
#include <QString>

#include <sys/types.h>

namespace corvalde {

// A mailbox's life in System V IPC, one row per state. "Sides" are the
// processes attached; "alone" is one mapping left (the owner alone since its
// own create() waits for its peer instead). The sweep is the first create()
// or attach() of every program: it removes each left-over mailbox of the
// suite's key files.
//
// state       | what is there          | marks it for removal  | removes key files    | a late peer meets  | a second owner     | its owner dies     | its peer dies
//             |                        |                       | and semaphore        |                    | meets              |                    |
// ------------+------------------------+-----------------------+----------------------+--------------------+--------------------+--------------------+-------------------
// unfinished  | a semaphore at 0, never| -                     | the next create() of | no segment:        | takes it over      | (how it comes)     | -
//             | operated on, under its |                       | the key (takes it    | NotFound           | after a short wait |                    |
//             | key file               |                       | over), or the sweep  |                    |                    |                    |
// starting    | the owner's create()   | -                     | a create() that      | the lock's wait,   | the lock's wait,   | SEM_UNDO frees the | -
//             | under the lock         |                       | fails: what it made, | then "waiting"     | then "already      | lock: "unfinished" |
//             |                        |                       | and only with no     |                    | exists"            | or "left over"     |
//             |                        |                       | segment under the key|                    |                    |                    |
// waiting     | the owner alone since  | the owner's detach()  | the owner's detach() | attaches: "shared" | "already exists";  | "left over"        | -
//             | its create()           |                       |                      |                    | nothing of the     |                    |
//             |                        |                       |                      |                    | owner's removed    |                    |
// shared      | owner and peer         | the first to detach,  | the side that marks  | a third side: the  | "already exists"   | the peer at its next lock() or detach() marks it:
//             |                        | or the one left at its| it, as it marks it   | segment found till |                    | "alone"; so does an owner's reopen(), which first
//             |                        | next lock(), detach() |                      | one side is left   |                    | learns whether its peer is gone (also one being
//             |                        | or reopen()           |                      |                    |                    | torn down, killed)
// alone       | marked; goes with the  | (marked)              | (gone already)       | NotFound; reopen() | a fresh segment    | the kernel removes the segment with its last
//             | last mapping           |                       |                      | makes a fresh one  | under new files    | mapping
// left over   | its owner killed before| the sweep, a create() | the same, under the  | attaches and is    | reclaims it under  | (how it comes)     | -
//             | any peer: no mapping,  | of the key, a peer    | lock                 | alone: "alone"     | the lock           |                    |
//             | files and semaphore    | that attaches         |                      |                    |                    |                    |
//
// Rules every row keeps:
//  - Key files and a semaphore are removed only under the key's lock, and
//    only while no segment that a living process holds or makes is under the
//    key; a create() whose semaphore was removed while it waited, or whose
//    key files went, starts over.
//  - The sweep takes only key files this layer made: it writes "corvalde
//    mailbox", the key and its maker (pid and start time) into each one it
//    makes (QSharedMemory reads no key file's contents), and the file's name
//    must be the one QSharedMemory gives that key. It removes a mailbox only
//    when every maker and the segment's creator are gone (a pid taken by a
//    later process counts as gone) and nothing is attached.
//  - A segment left by a crashed owner is reclaimed (by create(), under the
//    lock) only when nothing is attached and its creator is gone, also one of
//    another key whose key file has the same system key (16 bits of its inode).
//  - The mapping is kept out of forked children, which would otherwise count
//    as a side that came and went.
//
// Not shared between threads.
class SystemVSegment
{
public:
    // A detach waits this long for the lock held by a peer, then goes on without it.
    static constexpr int kDetachLockMs = 200;
    // How long a semaphore still at 0 and never operated on gets to be set by
    // its maker before it is taken over.
    static constexpr int kUnfinishedWaitMs = 100;
    // Starts over of a create() whose semaphore or key files went meanwhile.
    static constexpr int kStartRounds = 8;

    SystemVSegment() = default;
    ~SystemVSegment();
    SystemVSegment(const SystemVSegment &) = delete;
    SystemVSegment &operator=(const SystemVSegment &) = delete;

    // The owner's: a new segment of size bytes under key, zero-filled. A
    // crashed owner's segment in the way is removed first, at most
    // reclaimRounds of them.
    bool create(const QString &key, int size, int lockTimeoutMs, int reclaimRounds);
    // The peer's: the segment under key.
    bool attach(const QString &key, int lockTimeoutMs);
    void detach();
    bool isAttached() const { return m_address != nullptr; }
    // Whether a new peer still finds the segment by its key.
    bool isFoundByKey() const;
    // The same, learnt under the lock, as an owner asks before a new peer
    // comes: a segment whose peer has gone (also a killed one still being
    // torn down) is marked first, to go with this side.
    bool checkFoundByKey(int lockTimeoutMs);
    // The segment's whole size.
    int size() const { return m_size; }
    char *data() const { return static_cast<char *>(m_address); }

    bool lock(int timeoutMs);
    void unlock();

    QSharedMemory::SharedMemoryError error() const { return m_errorCode; }
    QString errorString() const { return m_error; }

    // The sweep, once per process (the first create() or attach() runs it):
    // every left-over mailbox of this layer's key files in the temporary
    // folder removed. Its number.
    static int removeLeftovers();

private:
    enum class Take { Taken, TimedOut, Removed };
    enum class Start { Done, Failed, Again };

    bool setKeyFiles(const QString &key);
    bool openSemaphore(const char *function);
    Take take(int timeoutMs);
    bool acquire(int timeoutMs);
    void release();
    Start startOnce(int size, int lockTimeoutMs, int reclaimRounds);
    // Under the lock: the key files still name this semaphore and system key.
    bool keyFilesHold(key_t systemKey) const;
    // Whether a segment that a living process holds or makes is under the key.
    bool segmentInUse() const;
    // Without a living maker of the key files or creator of the segment, and
    // nothing attached.
    bool looksLeftOver() const;
    bool removeIfLeftOver(const QString &key);
    // Under the lock: the segment left to this side alone goes with it.
    void checkPeers(bool lookAtLastUser);
    void retire(bool markedAlready);
    void removeSemaphore();
    // A failed start: detached, and under the lock what it made removed when
    // nobody else uses it.
    void forgetFailedStart();
    void fail(const char *function, int error);
    void fail(QSharedMemory::SharedMemoryError code, const QString &text);
    void clear();

    QString m_key;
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
