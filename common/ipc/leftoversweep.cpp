#include "common/ipc/leftoversweep.h"

#ifdef Q_OS_LINUX

#include <QDir>
#include <QFile>
#include <QList>
#include <QStringList>

#include <cerrno>
#include <ctime>
#include <mutex>
#include <dirent.h>
#include <fcntl.h>
#include <sys/ipc.h>
#include <sys/sem.h>
#include <sys/shm.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/ipc/ipcprocesses.h"
#include "common/ipc/systemvsegment.h"

namespace corvalde {

namespace leftoversweep {

// The first line of a key file this layer made; the key and its maker follow.
const char kRecordMark[] = "corvalde mailbox";
// No record is longer: a longer file is none of ours.
constexpr qint64 kLongestRecord = 4096;
// A semaphore made this recently (seconds, as the system counts them) and not
// set yet may be its living maker's, about to set it.
constexpr long kFreshSeconds = 2;

union SemaphoreArgument
{
    int val;
    semid_ds *buf;
    unsigned short *array;
};

// A key file's record: the key and the maker.
struct Record
{
    QString key;
    pid_t maker = 0;
    quint64 makerStart = 0;
    QByteArray namespaces;
};

bool parseRecord(const QByteArray &bytes, Record *record)
{
    const QList<QByteArray> lines = bytes.split('\n');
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

// What is under a key file's name, as the sweep may know it.
struct KeyFile
{
    enum class Kind {
        Absent,
        Ours,  // a regular file of this user, no longer than a record, holding one
        Other, // anything else: never opened unless a regular file, never removed
    };
    Kind kind = Kind::Absent;
    Record record;
    dev_t device = 0;
    ino_t inode = 0;
};

bool mayBeOurs(const struct stat &entry)
{
    return S_ISREG(entry.st_mode) && entry.st_uid == ::geteuid() && entry.st_size <= kLongestRecord;
}

// Only a regular file is opened (a FIFO's open would wait for a writer, a
// device's may act on it), never through a link, and without waiting should
// something else have taken its name since.
KeyFile look(const QByteArray &path)
{
    KeyFile file;
    struct stat entry {};
    if (::lstat(path.constData(), &entry) != 0) {
        file.kind = errno == ENOENT ? KeyFile::Kind::Absent : KeyFile::Kind::Other;
        return file;
    }
    file.kind = KeyFile::Kind::Other;
    if (!mayBeOurs(entry))
        return file;
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return file;
    QByteArray bytes;
    bool whole = ::fstat(fd, &entry) == 0 && mayBeOurs(entry);
    if (whole) {
        bytes.resize(int(entry.st_size));
        qint64 got = 0;
        while (whole && got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
            if (n < 0 && errno == EINTR)
                continue;
            whole = n > 0;
            got += n > 0 ? n : 0;
        }
    }
    ::close(fd);
    if (whole && parseRecord(bytes, &file.record)) {
        file.kind = KeyFile::Kind::Ours;
        file.device = entry.st_dev;
        file.inode = entry.st_ino;
    }
    return file;
}

// Ours, and made for key by a process of this one's namespaces.
bool isOf(const KeyFile &file, const QString &key)
{
    return file.kind == KeyFile::Kind::Ours && file.record.key == key
           && file.record.namespaces == ipcprocesses::namespacesOfThisProcess();
}

// The entry under path is still the file that was read there.
bool isStillThere(const QByteArray &path, const KeyFile &file)
{
    struct stat entry {};
    return file.kind == KeyFile::Kind::Ours && ::lstat(path.constData(), &entry) == 0 && S_ISREG(entry.st_mode)
           && entry.st_dev == file.device && entry.st_ino == file.inode;
}

// The system key of a key file of ours still there; -1 for anything else.
key_t systemKeyOf(const QByteArray &path, const KeyFile &file)
{
    return isStillThere(path, file) ? SystemVSegment::systemKeyOf(path) : -1;
}

bool makerGone(const Record &record)
{
    const quint64 start = ipcprocesses::startTimeOf(record.maker);
    return start == 0 || start != record.makerStart;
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
    return last > 0 && last != ::getpid() && ipcprocesses::startTimeOf(pid_t(last)) != 0;
}

// The lock, if nobody holds it now; kept until the semaphore goes (SEM_UNDO
// gives it back should this process end first).
bool takeAtOnce(int semaphore)
{
    sembuf down{0, -1, SEM_UNDO | IPC_NOWAIT};
    int result;
    while ((result = ::semop(semaphore, &down, 1)) != 0 && errno == EINTR) {
    }
    return result == 0;
}

void giveBack(int semaphore)
{
    sembuf up{0, 1, SEM_UNDO};
    while (::semop(semaphore, &up, 1) != 0 && errno == EINTR) {
    }
}

// A key's two key files.
struct KeyFiles
{
    QByteArray segmentPath;
    QByteArray semaphorePath;
    KeyFile segment;
    KeyFile semaphore;

    // Each absent or ours with its maker gone, one of them there, and no
    // segment that a living process holds or makes under the key.
    bool lookLeftOver(const QString &key)
    {
        segment = look(segmentPath);
        semaphore = look(semaphorePath);
        if (segment.kind == KeyFile::Kind::Absent && semaphore.kind == KeyFile::Kind::Absent)
            return false;
        for (const KeyFile *file : {&segment, &semaphore}) {
            if (file->kind != KeyFile::Kind::Absent && (!isOf(*file, key) || !makerGone(file->record)))
                return false;
        }
        return !ipcprocesses::segmentInUse(systemKeyOf(segmentPath, segment));
    }
};

void removeIfStillThere(const QByteArray &path, const KeyFile &file)
{
    if (isStillThere(path, file))
        ::unlink(path.constData());
}

// Whether the key's mailbox was left over and has gone.
bool removeIfLeftOver(const QString &key)
{
    KeyFiles files;
    if (!SystemVSegment::keyFilesOf(key, &files.segmentPath, &files.semaphorePath) || !files.lookLeftOver(key))
        return false;
    // Only what is there is looked at: nothing is made for the look. A
    // semaphore a living mailbox uses under the same system key stays.
    const key_t semaphoreKey = systemKeyOf(files.semaphorePath, files.semaphore);
    const int semaphore = semaphoreKey == -1 ? -1 : ::semget(semaphoreKey, 1, 0600);
    if (semaphore >= 0) {
        if (semaphoreInUse(semaphore) || !takeAtOnce(semaphore))
            return false;
        // Nobody in the middle of a create() or a lock, and still left over
        // once nobody can start on it.
        if (!files.lookLeftOver(key) || systemKeyOf(files.semaphorePath, files.semaphore) != semaphoreKey) {
            giveBack(semaphore);
            return false;
        }
    }
    // The segment by its id, once it is seen to be the left-over one itself:
    // a living owner's of a key with the same system key may have come since.
    const key_t systemKey = systemKeyOf(files.segmentPath, files.segment);
    const int id = systemKey == -1 ? -1 : ::shmget(systemKey, 0, 0);
    shmid_ds state{};
    if (id >= 0 && ::shmctl(id, IPC_STAT, &state) == 0 && state.shm_nattch == 0 && ipcprocesses::creatorGone(state))
        ::shmctl(id, IPC_RMID, nullptr);
    removeIfStillThere(files.segmentPath, files.segment);
    removeIfStillThere(files.semaphorePath, files.semaphore);
    // Whoever waits for it meets a removed semaphore and starts over.
    if (semaphore >= 0)
        ::semctl(semaphore, 0, IPC_RMID);
    return true;
}

} // namespace leftoversweep

namespace ls = leftoversweep;

QByteArray LeftoverSweep::recordOfThisProcess(const QString &key)
{
    const pid_t pid = ::getpid();
    return QByteArray(ls::kRecordMark) + '\n' + key.toUtf8() + '\n' + QByteArray::number(pid) + ' '
           + QByteArray::number(ipcprocesses::startTimeOf(pid)) + '\n' + ipcprocesses::namespacesOfThisProcess()
           + '\n';
}

void LeftoverSweep::runOnce()
{
    static std::once_flag swept;
    std::call_once(swept, [] { run(); });
}

void LeftoverSweep::run()
{
    // Names only: the listing looks at no entry.
    const QByteArray folder = QFile::encodeName(QDir::tempPath());
    DIR *listing = ::opendir(folder.constData());
    if (!listing)
        return;
    QStringList keys;
    while (const dirent *entry = ::readdir(listing)) {
        const QByteArray name(entry->d_name);
        if (!name.startsWith(SystemVSegment::kSegmentPrefix) && !name.startsWith(SystemVSegment::kSemaphorePrefix))
            continue;
        const QByteArray path = folder + '/' + name;
        const ls::KeyFile file = ls::look(path);
        if (!ls::isOf(file, file.record.key) || keys.contains(file.record.key))
            continue;
        // Only the files QSharedMemory names by that key: a record copied
        // into another file takes nothing.
        QByteArray segmentPath;
        QByteArray semaphorePath;
        if (SystemVSegment::keyFilesOf(file.record.key, &segmentPath, &semaphorePath)
            && (path == segmentPath || path == semaphorePath))
            keys << file.record.key;
    }
    ::closedir(listing);
    for (const QString &key : qAsConst(keys))
        ls::removeIfLeftOver(key);
}

} // namespace corvalde

#endif // Q_OS_LINUX
