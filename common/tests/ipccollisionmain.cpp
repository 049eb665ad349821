// Run by tst_common_ipc in a System V IPC namespace of its own, so that the
// crashed owners' segments it makes stand in nobody else's way: segments
// under the system keys that the next key files of the temporary folder get
// (16 bits of their inodes), made by a process that has ended, then a
// SharedSegment created among them. Prints
// "reclaimed N" (leftovers the creator removed) and ends with 0 when the
// segment was made, 1 when it was not, 3 without a namespace of its own.
#include <QCoreApplication>
#include <QFile>
#include <QSharedMemory>

#include <cstdio>
#include <fcntl.h>
#include <sched.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/wait.h>
#include <unistd.h>

#include "common/ipc/sharedsegment.h"

namespace {

bool writeFile(const char *path, const QByteArray &text)
{
    const int fd = ::open(path, O_WRONLY);
    if (fd < 0)
        return false;
    const bool done = ::write(fd, text.constData(), size_t(text.size())) == text.size();
    ::close(fd);
    return done;
}

// As root the namespace alone; otherwise inside a user namespace that maps
// the same user and group, so that the temporary folder stays ours.
bool ownIpcNamespace()
{
    if (::unshare(CLONE_NEWIPC) == 0)
        return true;
    const QByteArray uid = QByteArray::number(uint(::getuid()));
    const QByteArray gid = QByteArray::number(uint(::getgid()));
    if (::unshare(CLONE_NEWUSER | CLONE_NEWIPC) != 0)
        return false;
    return writeFile("/proc/self/setgroups", "deny") && writeFile("/proc/self/uid_map", uid + ' ' + uid + " 1")
           && writeFile("/proc/self/gid_map", gid + ' ' + gid + " 1");
}

} // namespace

int main(int argc, char *argv[])
{
    if (!ownIpcNamespace())
        return 3;
    QCoreApplication app(argc, argv);
    const QString key = QStringLiteral("ipc_collision_%1").arg(QCoreApplication::applicationPid());
    // A file made in the folder tells where the inodes it hands out are; the
    // next six are held by leftovers (the semaphore's key file comes first,
    // then the segment's), so that the new key file, and the one made after
    // each reclaim, meets one, while the creator's rounds reach past them.
    const QString file = QSharedMemory(key).nativeKey();
    const QString probe = file + QStringLiteral(".probe");
    QFile made(probe);
    if (!made.open(QIODevice::WriteOnly))
        return 1;
    made.close();
    const key_t probeKey = ::ftok(QFile::encodeName(probe).constData(), 'Q');
    QList<key_t> keys;
    for (int next = 1; next <= 6; ++next)
        keys << key_t((probeKey & ~0xffff) | ((probeKey + next) & 0xffff));
    // Made by a process that has ended, as a crashed owner's are.
    const pid_t maker = ::fork();
    if (maker < 0)
        return 1;
    if (maker == 0) {
        for (key_t k : qAsConst(keys))
            ::shmget(k, 64, IPC_CREAT | IPC_EXCL | 0600);
        ::_exit(0);
    }
    int status = 0;
    if (::waitpid(maker, &status, 0) != maker)
        return 1;
    QList<int> leftovers;
    for (key_t k : qAsConst(keys)) {
        const int id = ::shmget(k, 0, 0);
        if (id >= 0)
            leftovers << id;
    }
    corvalde::SharedSegment segment;
    const bool created = segment.create(key, 1024) && segment.size() == 1024;
    int reclaimed = 0;
    for (int id : qAsConst(leftovers)) {
        shmid_ds state{};
        if (::shmctl(id, IPC_STAT, &state) == 0)
            ::shmctl(id, IPC_RMID, nullptr);
        else
            ++reclaimed;
    }
    QFile::remove(probe);
    std::printf("reclaimed %d\n", reclaimed);
    if (!created)
        std::printf("%s\n", qPrintable(segment.errorString()));
    return created ? 0 : 1;
}
