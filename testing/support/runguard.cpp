#include "testing/support/runguard.h"

#include <QByteArray>
#include <QRandomGenerator>

#ifdef Q_OS_LINUX
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <poll.h>
#include <sys/ipc.h>
#include <sys/mount.h>
#include <sys/sem.h>
#include <sys/shm.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace corvalde::testing {

namespace {
char g_mark[64] = {};
char g_folder[4096] = {};

#ifdef Q_OS_LINUX
// What follows runs in the guard process, forked from the test while it had
// one thread; the scan of /proc works in fixed buffers.

constexpr int kMaxMarked = 1024;
constexpr long kTermGraceMs = 3000; // then SIGKILL
constexpr long kGiveUpMs = 6000;
constexpr int kMaxSeenSegments = 8192;
constexpr int kMaxOwnSegments = 1024;
constexpr int kSegmentLookMs = 100;

long nowMs()
{
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return long(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

void sleepMs(long ms)
{
    timespec t{ms / 1000, (ms % 1000) * 1000000};
    while (::nanosleep(&t, &t) != 0 && errno == EINTR) {
    }
}

// True when the environment block holds CORVALDE_TEST_RUN with mark among its ":"-separated parts.
bool carriesMark(const char *env, size_t size, const char *mark)
{
    const size_t nameLength = std::strlen(kRunMarkVariable);
    const size_t markLength = std::strlen(mark);
    size_t at = 0;
    while (at < size) {
        const char *entry = env + at;
        const size_t length = ::strnlen(entry, size - at);
        if (length > nameLength && std::memcmp(entry, kRunMarkVariable, nameLength) == 0 && entry[nameLength] == '=') {
            const char *part = entry + nameLength + 1;
            const char *end = entry + length;
            while (part < end) {
                const char *colon = static_cast<const char *>(std::memchr(part, ':', size_t(end - part)));
                const char *partEnd = colon ? colon : end;
                if (size_t(partEnd - part) == markLength && std::memcmp(part, mark, markLength) == 0)
                    return true;
                part = partEnd + 1;
            }
        }
        at += length + 1;
    }
    return false;
}

// True when the process was started with the mark in its environment
// (a zombie has none left).
bool processCarriesMark(pid_t pid, const char *mark)
{
    static char env[1 << 20];
    char path[48];
    std::snprintf(path, sizeof path, "/proc/%d/environ", int(pid));
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    size_t size = 0;
    for (;;) {
        const ssize_t r = ::read(fd, env + size, sizeof env - size);
        if (r > 0 && size + size_t(r) < sizeof env) {
            size += size_t(r);
            continue;
        }
        if (r < 0 && errno == EINTR)
            continue;
        if (r > 0)
            size += size_t(r);
        break;
    }
    ::close(fd);
    return carriesMark(env, size, mark);
}

// The processes that carry the mark.
int marked(const char *mark, pid_t *pids)
{
    static char entries[1 << 15];
    const int proc = ::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (proc < 0)
        return 0;
    const pid_t self = ::getpid();
    int count = 0;
    for (;;) {
        const long n = ::syscall(SYS_getdents64, proc, entries, sizeof entries);
        if (n <= 0)
            break;
        for (long at = 0; at < n;) {
            const auto *d = reinterpret_cast<const dirent64 *>(entries + at);
            at += d->d_reclen;
            pid_t pid = 0;
            const char *c = d->d_name;
            for (; *c >= '0' && *c <= '9'; ++c)
                pid = pid * 10 + (*c - '0');
            if (*c != '\0' || pid <= 0 || pid == self || count >= kMaxMarked)
                continue;
            if (processCarriesMark(pid, mark))
                pids[count++] = pid;
        }
    }
    ::close(proc);
    return count;
}

// The System V segments a process of the test made, by id and creator. A
// segment outlives a process killed while attached, and its key file may be
// gone by then (another key's segment reclaimed it, or a folder of the test
// was removed), so the guard notes each segment as it appears, while its
// creator still runs and shows whose it is: the test process itself (whose
// environment in /proc is the one it started with, before the mark), or a
// process that carries the mark.
struct OwnSegments
{
    int seen[kMaxSeenSegments];
    int seenCount = 0;
    int ids[kMaxOwnSegments];
    pid_t creators[kMaxOwnSegments];
    int count = 0;
};
OwnSegments g_segments;
pid_t g_test = 0;

bool contains(const int *ids, int count, int id)
{
    for (int i = 0; i < count; ++i) {
        if (ids[i] == id)
            return true;
    }
    return false;
}

// Looks at the segments made since the last look.
void noteSegments(const char *mark)
{
    OwnSegments &own = g_segments;
    shm_info info{};
    const int highest = ::shmctl(0, SHM_INFO, reinterpret_cast<shmid_ds *>(&info));
    for (int index = 0; index <= highest; ++index) {
        shmid_ds state{};
        const int id = ::shmctl(index, SHM_STAT, &state);
        if (id < 0 || contains(own.seen, own.seenCount, id) || contains(own.ids, own.count, id))
            continue;
        if (own.seenCount < kMaxSeenSegments)
            own.seen[own.seenCount++] = id;
        if (own.count < kMaxOwnSegments && (state.shm_cpid == g_test || processCarriesMark(state.shm_cpid, mark))) {
            own.ids[own.count] = id;
            own.creators[own.count++] = state.shm_cpid;
        }
    }
}

// Removes the test's segments that no process is attached to any more. One
// still attached is in use by a process outside the test.
void removeOwnSegments()
{
    const OwnSegments &own = g_segments;
    for (int i = 0; i < own.count; ++i) {
        shmid_ds state{};
        if (::shmctl(own.ids[i], IPC_STAT, &state) == 0 && state.shm_cpid == own.creators[i] && state.shm_nattch == 0)
            ::shmctl(own.ids[i], IPC_RMID, nullptr);
    }
}

// Ends every marked process: SIGTERM first, so that a simulator runner takes
// its port down, SIGKILL for what is still there after the grace time. Runs
// until none is left (a process may start another meanwhile) or it gives up.
void endMarked(const char *mark)
{
    static pid_t pids[kMaxMarked];
    static pid_t termed[kMaxMarked];
    int termedCount = 0;
    const long start = nowMs();
    for (;;) {
        noteSegments(mark);
        const int count = marked(mark, pids);
        const long elapsed = nowMs() - start;
        if (count == 0 || elapsed > kGiveUpMs)
            return;
        for (int i = 0; i < count; ++i) {
            bool wasTermed = false;
            for (int j = 0; j < termedCount && !wasTermed; ++j)
                wasTermed = termed[j] == pids[i];
            if (!wasTermed) {
                ::kill(pids[i], SIGTERM);
                if (termedCount < kMaxMarked)
                    termed[termedCount++] = pids[i];
            } else if (elapsed > kTermGraceMs) {
                ::kill(pids[i], SIGKILL);
            }
        }
        sleepMs(50);
    }
}

int openEntry(const char *path, const struct stat *st, int type, struct FTW *)
{
    // A folder a test made read-only keeps its files from being removed.
    if (type == FTW_D && (st->st_mode & S_IRWXU) != S_IRWXU)
        ::chmod(path, st->st_mode | S_IRWXU);
    return 0;
}

int removeEntry(const char *path, const struct stat *, int type, struct FTW *)
{
    if (type == FTW_DP)
        ::rmdir(path);
    else
        ::unlink(path);
    return 0;
}

// Qt names shared memory and semaphores by files in the temporary folder and
// keys them by those files: what a killed process left under the folder's
// files goes with it, so that it never stands in the way of a later run. A
// segment still attached, or a semaphore last used by a living process, is
// another's that happens to have the same key.
void removeLeftIpc(const char *folder)
{
    DIR *dir = ::opendir(folder);
    if (!dir)
        return;
    while (const dirent *entry = ::readdir(dir)) {
        const bool memory = std::strncmp(entry->d_name, "qipc_sharedmemory_", 18) == 0;
        const bool semaphore = std::strncmp(entry->d_name, "qipc_systemsem_", 15) == 0;
        if (!memory && !semaphore)
            continue;
        char path[4096 + 256];
        std::snprintf(path, sizeof path, "%s/%s", folder, entry->d_name);
        const key_t key = ::ftok(path, 'Q');
        if (key == -1)
            continue;
        if (memory) {
            const int id = ::shmget(key, 0, 0);
            shmid_ds state{};
            if (id >= 0 && ::shmctl(id, IPC_STAT, &state) == 0 && state.shm_nattch == 0)
                ::shmctl(id, IPC_RMID, nullptr);
        } else {
            const int id = ::semget(key, 0, 0);
            if (id < 0)
                continue;
            const int last = ::semctl(id, 0, GETPID);
            if (last == 0 || (last > 0 && ::kill(last, 0) != 0 && errno == ESRCH))
                ::semctl(id, 0, IPC_RMID);
        }
    }
    ::closedir(dir);
}

// Removes the test's temporary folder, with the small volumes a killed test
// left mounted below it and what its processes left of shared memory.
void removeFolder(const char *folder)
{
    if (folder[0] == '\0')
        return;
    removeLeftIpc(folder);
    static char mounts[1 << 16];
    const size_t length = std::strlen(folder);
    for (int round = 0; round < 4; ++round) {
        const int fd = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            break;
        size_t size = 0;
        ssize_t r;
        while (size < sizeof mounts - 1 && (r = ::read(fd, mounts + size, sizeof mounts - 1 - size)) > 0)
            size += size_t(r);
        ::close(fd);
        mounts[size] = '\0';
        bool found = false;
        // "id parent major:minor root mountpoint ...": the fifth field.
        for (char *line = mounts; line && *line;) {
            char *next = std::strchr(line, '\n');
            if (next)
                *next++ = '\0';
            char *field = line;
            for (int i = 0; i < 4 && field; ++i) {
                field = std::strchr(field, ' ');
                if (field)
                    ++field;
            }
            if (field) {
                char *end = std::strchr(field, ' ');
                if (end)
                    *end = '\0';
                if (std::strncmp(field, folder, length) == 0 && field[length] == '/') {
                    ::umount2(field, MNT_DETACH);
                    found = true;
                }
            }
            line = next;
        }
        if (!found)
            break;
    }
    ::nftw(folder, openEntry, 16, FTW_PHYS | FTW_MOUNT);
    ::nftw(folder, removeEntry, 16, FTW_DEPTH | FTW_PHYS | FTW_MOUNT);
}

[[noreturn]] void guard(int testGone, const char *mark, pid_t test)
{
    g_test = test;
    // Holds nothing of the test's: not its output (ctest waits for that to
    // close), not its folder, not the write end of the pipe.
    const int null = ::open("/dev/null", O_RDWR);
    if (null >= 0) {
        for (int fd = 0; fd <= 2; ++fd)
            ::dup2(null, fd);
        if (null > 2)
            ::close(null);
    }
    const long maxFd = qMin(::sysconf(_SC_OPEN_MAX), 65536L);
    for (int fd = 3; fd < maxFd; ++fd) {
        if (fd != testGone)
            ::close(fd);
    }
    if (::chdir("/") != 0) {
    }
    for (int sig : {SIGINT, SIGHUP, SIGTERM, SIGQUIT, SIGPIPE})
        ::signal(sig, SIG_IGN);
    // Until the test has gone (the pipe's end of file), a look at the
    // segments every kSegmentLookMs.
    pollfd gone{testGone, POLLIN, 0};
    for (;;) {
        noteSegments(mark);
        const int r = ::poll(&gone, 1, kSegmentLookMs);
        if (r > 0 || (r < 0 && errno != EINTR))
            break;
    }
    endMarked(mark);
    removeOwnSegments();
    removeFolder(g_folder);
    ::_exit(0);
}
#endif
} // namespace

void guardRun()
{
#ifdef Q_OS_LINUX
    if (g_mark[0] != '\0')
        return;
    std::snprintf(g_mark, sizeof g_mark, "%d-%08x", int(::getpid()), QRandomGenerator::system()->generate());
    const QByteArray above = qgetenv(kRunMarkVariable);
    qputenv(kRunMarkVariable, above.isEmpty() ? QByteArray(g_mark) : above + ':' + QByteArray(g_mark));
    const QByteArray tmp = qEnvironmentVariableIsEmpty("TMPDIR") ? QByteArray("/tmp") : qgetenv("TMPDIR");
    std::snprintf(g_folder, sizeof g_folder, "%s/corvalde-run-XXXXXX", tmp.constData());
    if (::mkdtemp(g_folder)) {
        qputenv("TMPDIR", g_folder);
        // Settings a program stores on its close (Schemix's window) go
        // there too, not into the user's own.
        qputenv("XDG_CONFIG_HOME", QByteArray(g_folder) + "/config");
    } else
        g_folder[0] = '\0';
    // The write end stays open in this process alone (never inherited): the
    // guard reads its end of file when the test process is gone.
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return;
    const pid_t test = ::getpid();
    const pid_t child = ::fork();
    if (child == 0) {
        // Twice forked and in a session of its own: outside the test's
        // process tree, so that whatever ends the test and its tree (a
        // time-out, Ctrl+C) leaves the guard to end what got away.
        ::setsid();
        if (::fork() != 0)
            ::_exit(0);
        guard(fds[0], g_mark, test);
    }
    ::close(fds[0]);
    if (child > 0) {
        while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
        }
    } else {
        ::close(fds[1]);
    }
#endif
}

const char *runMark()
{
    return g_mark;
}

} // namespace corvalde::testing
