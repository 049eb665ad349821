#pragma once

#include <QFile>
#include <QSharedMemory>

namespace corvalde::sim {

// Creates memory's segment as the peers' owning side does: a segment a
// crashed owner left under the key goes when its last user detaches, and so
// do crashed owners' segments of other keys that the new key file's system
// key meets (16 bits of its inode), found once create() has made the file.
// A segment a living owner holds stays: then create() fails as "already
// exists", and *error says so. The last detach of a segment removes its key
// file with it.
inline bool createPastLeftovers(QSharedMemory &memory, int size, QString *error)
{
    if (memory.attach())
        memory.detach();
    bool created = memory.create(size, QSharedMemory::ReadWrite);
    QSharedMemory::SharedMemoryError failure = memory.error();
    *error = memory.errorString();
    for (int round = 0; !created && round < 8; ++round) {
        if (failure != QSharedMemory::AlreadyExists || !memory.attach())
            break;
        memory.detach();
        if (QFile::exists(memory.nativeKey()))
            break; // a living owner's
        created = memory.create(size, QSharedMemory::ReadWrite);
        failure = memory.error();
        *error = memory.errorString();
    }
    return created;
}

} // namespace corvalde::sim
