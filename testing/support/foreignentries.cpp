/*
 * Puts FIFOs, sockets, symlinks and plain files at given paths and later tells whether any of them
 * was replaced or altered. The add methods end in note(), which records an entry's type, device,
 * inode and content in m_entries; changed() looks at the same paths again and compares. The
 * destructor removes what is at the recorded paths, including those taken on by addExisting().
 * Outside Linux note() fails, so nothing is recorded.
 */
#include "testing/support/foreignentries.h"

#include <QFile>
#include <QFileInfo>

#include "testing/support/processes.h"
#include "testing/support/tempfolder.h"

#ifdef Q_OS_LINUX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace corvalde::testing {

namespace foreignentries {

QByteArray nameOf(const QString &path)
{
    return QFile::encodeName(QFileInfo(path).fileName());
}

#ifdef Q_OS_LINUX
// Expects a mode already masked with S_IFMT; character and block devices fall to the default.
QByteArray typeName(unsigned type)
{
    switch (type) {
    case S_IFREG:
        return "a file";
    case S_IFIFO:
        return "a FIFO";
    case S_IFSOCK:
        return "a socket";
    case S_IFLNK:
        return "a symlink";
    case S_IFDIR:
        return "a folder";
    default:
        return "a device";
    }
}

QByteArray linkTarget(const QByteArray &path)
{
    char target[4096];
    // readlink() adds no terminating zero, so the length has to come from n.
    const ssize_t n = ::readlink(path.constData(), target, sizeof target);
    return n > 0 ? QByteArray(target, int(n)) : QByteArray();
}

// A file's bytes read without waiting or following a link; a FIFO's are none.
QByteArray contentOf(const QByteArray &path, unsigned type)
{
    if (type == S_IFLNK)
        return linkTarget(path);
    // Opening a FIFO for reading would block until a writer comes, and a socket cannot be opened
    // as a file, so only regular files go on to QFile.
    if (type != S_IFREG)
        return QByteArray();
    QFile file(QFile::decodeName(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
#endif

} // namespace foreignentries

namespace fe = foreignentries;

ForeignEntries::~ForeignEntries()
{
    // Removal goes by path alone, so a file that has since replaced an entry is removed as well;
    // for a symlink the link goes, not its target.
    for (const Entry &entry : qAsConst(m_entries))
        QFile::remove(entry.path);
}

// Takes its reason from errno, so it must be called before anything else can change that. The
// constant false lets callers return its result directly.
bool ForeignEntries::failed(const QString &what)
{
#ifdef Q_OS_LINUX
    m_error = what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno));
#else
    m_error = what + QStringLiteral(": not on this system");
#endif
    return false;
}

bool ForeignEntries::note(const QString &path)
{
#ifdef Q_OS_LINUX
    const QByteArray name = QFile::encodeName(path);
    struct stat state {};
    // lstat() describes a symlink itself; stat() would follow it and fail on a dangling one.
    if (::lstat(name.constData(), &state) != 0)
        return failed(QStringLiteral("no entry ") + path);
    Entry entry;
    entry.path = path;
    entry.type = state.st_mode & S_IFMT;
    entry.device = state.st_dev;
    entry.inode = state.st_ino;
    entry.content = fe::contentOf(name, entry.type);
    m_entries << entry;
    return true;
#else
    return failed(path);
#endif
}

bool ForeignEntries::addFifo(const QString &path)
{
#ifdef Q_OS_LINUX
    if (::mkfifo(QFile::encodeName(path).constData(), 0666) != 0)
        return failed(QStringLiteral("mkfifo ") + path);
#endif
    return note(path);
}

bool ForeignEntries::addSocket(const QString &path)
{
#ifdef Q_OS_LINUX
    // Bound through the folder's descriptor: the socket's path must fit in
    // sun_path, a key file's full name may not.
    const QFileInfo info(path);
    const int folder = ::open(QFile::encodeName(info.absolutePath()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return failed(QStringLiteral("no folder for ") + path);
    // For descriptor 7 and a file named "key" this gives "/proc/self/fd/7/key", so the folder's
    // own length no longer counts.
    const QByteArray through = "/proc/self/fd/" + QByteArray::number(folder) + '/' + fe::nameOf(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The strict comparison keeps one byte of sun_path free for the terminating zero, which the
    // zeroed address already holds.
    bool bound = fd >= 0 && size_t(through.size()) < sizeof address.sun_path;
    if (bound) {
        std::memcpy(address.sun_path, through.constData(), size_t(through.size()));
        bound = ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    }
    // The close() calls may overwrite errno, and failed() needs the value that bind() left, so it
    // is kept and put back.
    const int error = errno;
    if (fd >= 0)
        ::close(fd); // the socket's entry stays, with nobody listening
    ::close(folder);
    errno = error;
    if (!bound)
        return failed(QStringLiteral("bind ") + path);
#endif
    return note(path);
}

bool ForeignEntries::addSymlink(const QString &path, const QString &target)
{
#ifdef Q_OS_LINUX
    if (::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()) != 0)
        return failed(QStringLiteral("symlink ") + path);
#endif
    return note(path);
}

bool ForeignEntries::addFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // NewOnly refuses a path that exists, as mkfifo(), bind() and symlink() do, so an entry
    // already there is not overwritten.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) || file.write(bytes) != bytes.size())
        return failed(QStringLiteral("write ") + path);
    // Closing writes out QFile's buffer before note() reads the file back. Otherwise a few bytes
    // still buffered would be recorded as missing, and changed() would later report the file as
    // altered.
    file.close();
    return note(path);
}

bool ForeignEntries::addExisting(const QString &path)
{
    return note(path);
}

bool ForeignEntries::addFifoSocketAndDanglingLink(const QString &prefix)
{
    // The link's target is a name beside the segment files, and the link dangles as long as nobody
    // creates it. The chain below stops at the first failure; entries made before it stay recorded
    // and are removed by the destructor.
    const QString missing = QFileInfo(mailboxIpcOf(prefix).segmentFile).absolutePath() + QStringLiteral("/nothing-here");
    return addFifo(mailboxIpcOf(uniqueName(prefix + QStringLiteral("_fifo"))).segmentFile)
           && addSocket(mailboxIpcOf(uniqueName(prefix + QStringLiteral("_socket"))).segmentFile)
           && addSymlink(mailboxIpcOf(uniqueName(prefix + QStringLiteral("_link"))).segmentFile, missing);
}

// Gives at most one finding per entry, joined as in "a: gone; b: its bytes changed", and an empty
// array when nothing differs. Identity is checked before content, so a file swapped for a copy
// with equal bytes but a different inode is reported as "another entry". Outside Linux the result
// is always empty.
QByteArray ForeignEntries::changed() const
{
    QByteArrayList changes;
#ifdef Q_OS_LINUX
    for (const Entry &entry : m_entries) {
        const QByteArray name = QFile::encodeName(entry.path);
        const QByteArray label = fe::nameOf(entry.path) + ": ";
        struct stat state {};
        if (::lstat(name.constData(), &state) != 0)
            changes << label + "gone";
        else if ((state.st_mode & S_IFMT) != entry.type)
            changes << label + "now " + fe::typeName(state.st_mode & S_IFMT);
        else if (quint64(state.st_dev) != entry.device || quint64(state.st_ino) != entry.inode)
            changes << label + "another entry";
        else if (fe::contentOf(name, entry.type) != entry.content)
            changes << label + "its bytes changed";
    }
#endif
    return changes.join("; ");
}

} // namespace corvalde::testing
