#pragma once

#include <QtGlobal>

#ifdef Q_OS_LINUX

#include <QByteArray>
#include <QString>

namespace corvalde {

// The sweep of left-over mailboxes, once per process (SystemVSegment's first
// create() or attach() runs it): the mailbox an owner killed before any peer
// came leaves, its key files, segment and semaphore, is removed by the next
// program of the suite that opens a mailbox.
//
// Its rules:
//  - The temporary folder is every user's. The sweep reads there only what
//    it could have made: an entry named as a key file is opened only when it
//    is a regular file (no link followed; O_NONBLOCK|O_NOFOLLOW, then fstat)
//    of this process's user and of a record's size at most. Anything else
//    named so (a FIFO, a socket, a device, a symlink, dangling or not, another
//    user's file, a longer one) is passed over at once, with no line for it,
//    and never removed; so is a key that has such an entry among its two key
//    files, and every segment and semaphore under such a key.
//  - It takes only what this layer made: each key file this layer makes holds
//    its record (recordOfThisProcess(): "corvalde mailbox", the key, its maker
//    as pid and start time, the maker's IPC and pid namespaces, which must be
//    this process's), and the file's name must be the one QSharedMemory gives
//    that key. A key file without it (a plain QSharedMemory peer's, one whose
//    record was never written) keeps its key out of the sweep.
//  - It removes a mailbox only when the makers of its key files and the
//    creator of its segment are gone (a pid taken by a later process counts
//    as gone), nothing is attached and nobody holds its lock, which it takes
//    without a wait and keeps until the semaphore goes.
//  - As another key's file can have the same system key (16 bits of its
//    inode), it makes nothing for its look, leaves a semaphore that a living
//    process last used (or that was made seconds ago and not set yet), and
//    removes a segment by its id once that segment is seen to be the
//    left-over one itself. It removes a key file only while the entry under
//    its name is still the file it read.
class LeftoverSweep
{
public:
    // What a key file this layer makes holds, for the sweep to know it by.
    static QByteArray recordOfThisProcess(const QString &key);

    // The sweep of the temporary folder, the first time only in a process.
    static void runOnce();

private:
    static void run();
};

} // namespace corvalde

#endif // Q_OS_LINUX
