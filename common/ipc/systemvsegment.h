#pragma once

#include <QtGlobal>

#ifdef Q_OS_LINUX

#include <QByteArray>
#include <QSharedMemory>
#include <QString>

#include <sys/types.h>

namespace corvalde {

// The Linux layer under SharedSegment: a mailbox's segment and its lock in
// System V IPC, so that nothing of a mailbox outlives the two sides that shared it.
//  - Laid out as QSharedMemory lays them out (a key file for the segment and
//    one for its semaphore in the temporary folder, each keyed by ftok(file,
//    'Q'); the lock is that semaphore, taken with SEM_UNDO), so that a peer on
//    plain QSharedMemory meets it (Qt reads no key file's contents).
//  - The lock is taken for a bounded time. Not shared between threads.
//
// A mailbox's life, one row per state. "Sides" are the processes attached;
// a side is "alone" with one mapping left, except the owner alone since its
// own create(), which waits for its peer. "The sweep" is the first create()
// or attach() of every program: it removes the left-over mailboxes of the
// key files this layer made.
//
// state      | what is there         | marked for removal by | key files, semaphore | a late peer meets | a second owner      | its owner dies     | its peer dies
//            |                       |                       | removed by           |                   | meets               |                    |
// -----------+-----------------------+-----------------------+----------------------+-------------------+---------------------+--------------------+-------------------
// unfinished | a semaphore at 0,     | -                     | the next create() of | no segment:       | takes it over after | (how it comes)     | -
//            | never operated on,    |                       | the key (it takes it | NotFound          | kUnfinishedWaitMs   |                    |
//            | under its key file    |                       | over), or the sweep  |                   |                     |                    |
// starting   | the owner's create()  | -                     | a failed create():   | the lock's wait,  | the lock's wait,    | SEM_UNDO frees the | -
//            | under the lock        |                       | what it made, only   | then "waiting"    | then "already       | lock: "unfinished" |
//            |                       |                       | with no segment in   |                   | exists"             | or "left over"     |
//            |                       |                       | use under the key    |                   |                     |                    |
// waiting    | the owner alone since | the owner's detach()  | the owner's detach() | attaches:         | "already exists",   | "left over"        | -
//            | its create()          |                       |                      | "shared"          | nothing removed     |                    |
// shared     | owner and peer        | the first to detach;  | the side that marks  | a third side: the | "already exists",   | the peer is alone  | the owner is alone
//            |                       | the one left, at its  | it, as it marks it   | segment is found  | nothing removed     | at its next lock() | at its next lock()
//            |                       | next lock(), detach() |                      | until one side is |                     | or detach():       | or detach(), or at
//            |                       | or reopen()           |                      | left              |                     | "alone"            | once at reopen()*
// alone      | marked: goes with its | (marked)              | (gone already)       | NotFound;         | a fresh segment     | the kernel removes the segment with
//            | last mapping          |                       |                      | reopen() makes a  | under new key files | its last mapping
//            |                       |                       |                      | fresh one for it  |                     |
// left over  | the owner killed      | the sweep, a create() | the same, under the  | attaches and is   | reclaims it         | (how it comes)     | -
//            | before any peer: no   | of the key, or a peer | lock                 | alone: "alone"    |                     |                    |
//            | mapping, its files    | that attaches         |                      |                   |                     |                    |
//            | and semaphore         |                       |                      |                   |                     |                    |
//  * reopen() learns first whether the old peer has gone, also a killed one
//    whose mappings are still being torn down.
//
// Rules every row keeps:
//  - Key files and a semaphore are removed under the key's lock (or with no
//    semaphore left to take it by), and only while no segment that a living
//    process holds or makes is under the key. A create() whose semaphore went while
//    it waited for it, or whose key files went, starts over (at most
//    kStartRounds times).
//  - Except after a bounded wait for the lock that ran out (a peer stopped,
//    or hung, while it holds it): detach() (kDetachLockMs) and attach() (its
//    lock time-out) then go on without the lock. detach() unmaps and, when
//    its mapping was the last, removes the segment, both key files and the
//    semaphore (of a segment marked already, the semaphore only: its key
//    files went as it was marked); when one is left (the other side alone),
//    marks the segment, removes the key files if it was the one to mark it,
//    and removes the semaphore; with more left it removes nothing. attach()
//    maps the segment and, when it is then alone on it (its owner gone),
//    does what detach() does with one left. The side that held the lock
//    meets a removed semaphore at its next lock() or unlock(): it is alone
//    then.
//  - A segment in the way of a create() (a crashed owner's, also one of
//    another key whose key file has the same system key: 16 bits of its
//    inode) is reclaimed only with nothing attached and its creator gone.
//  - The sweep (leftoversweep.h, with its rules) takes only what this layer
//    made: a key whose key files are its own regular files of this user
//    holding its record, whose makers are gone, nothing attached and nobody
//    holding its lock. It never touches an entry of the temporary folder
//    that is not such a file (a FIFO, a socket, a device, a symlink, another
//    user's file, a longer one): it never opens one that is no regular file,
//    never waits for one, and never removes it, nor any segment or semaphore
//    of a key that has one.
//  - The mapping is kept out of forked children, which would otherwise count
//    as a side that came and went.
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

    // QSharedMemory's names of the key files in the temporary folder: its
    // native key names the segment's file; the semaphore's has the same name
    // under the semaphore's prefix.
    static constexpr char kSegmentPrefix[] = "qipc_sharedmemory_";
    static constexpr char kSemaphorePrefix[] = "qipc_systemsem_";
    // The key files of key; false when QSharedMemory names none for it.
    static bool keyFilesOf(const QString &key, QByteArray *segmentFile, QByteArray *semaphoreFile);
    // ftok() of a key file, as QSharedMemory keys its segment and semaphore.
    static key_t systemKeyOf(const QByteArray &keyFile);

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
