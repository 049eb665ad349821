/*
 * Makes disk writes fail on purpose: by capping file size for the process, by filling a small
 * mounted tmpfs, or by sealing a folder against writing. ReadOnlyFolder uses a volume only when
 * running as root, while FullDisk tries one first and falls back to the cap. The destructors undo
 * what was done, and the temporary folder members are removed after those bodies have run. Files
 * that must exist beforehand go in through writeFile(), before seal() or arm().
 */
#include "testing/support/diskfaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif
#ifdef Q_OS_LINUX
#include <sys/mount.h>
#endif

namespace corvalde::testing {

namespace {

// fill(), unfill() and FullDisk::entries() must agree on this name.
const char kFiller[] = ".filler";

// Returns full on success and an empty string when the file cannot be opened or written. flush()
// belongs to the check because QFile buffers: without it, a lack of room would show only when the
// file closes, too late to be reported.
QString writeInto(const QString &full, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile f(full);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(content) != content.size() || !f.flush())
        return QString();
    return full;
}

bool runningAsRoot()
{
#ifdef Q_OS_UNIX
    return ::geteuid() == 0;
#else
    return false;
#endif
}

} // namespace

// --- WriteLimit

WriteLimit::WriteLimit(qint64 limitBytes)
{
#ifdef Q_OS_UNIX
    rlimit old{};
    if (::getrlimit(RLIMIT_FSIZE, &old) != 0)
        return;
    m_oldSoft = old.rlim_cur;
    m_oldHard = old.rlim_max;
    // Past the limit the kernel sends SIGXFSZ, which ends the process unless ignored.
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit capped = old;
    // Only the soft limit is lowered. A process without privileges may raise it again up to the
    // hard limit, but could not win back a lowered hard limit.
    capped.rlim_cur = rlim_t(limitBytes);
    m_active = ::setrlimit(RLIMIT_FSIZE, &capped) == 0;
    if (!m_active)
        std::signal(SIGXFSZ, m_oldHandler);
#else
    Q_UNUSED(limitBytes);
#endif
}

WriteLimit::~WriteLimit()
{
#ifdef Q_OS_UNIX
    if (!m_active)
        return;
    rlimit old{};
    old.rlim_cur = rlim_t(m_oldSoft);
    old.rlim_max = rlim_t(m_oldHard);
    ::setrlimit(RLIMIT_FSIZE, &old);
    // The handler comes back after the limit is lifted. In the other order, a write past the cap
    // between the two calls, say from another thread, would raise SIGXFSZ with the old handler in
    // place.
    std::signal(SIGXFSZ, m_oldHandler);
#endif
}

// --- SmallVolume

SmallVolume::SmallVolume(qint64 bytes) : m_base(QDir::tempPath() + QStringLiteral("/corvalde-vol-XXXXXX"))
{
#ifdef Q_OS_LINUX
    // Each early return below leaves m_mounted false and m_path empty, with m_reason saying why.
    if (!runningAsRoot()) {
        m_reason = QStringLiteral("mounting a small tmpfs needs root");
        return;
    }
    if (qEnvironmentVariableIsSet("CORVALDE_TEST_NO_MOUNT")) {
        m_reason = QStringLiteral("CORVALDE_TEST_NO_MOUNT is set");
        return;
    }
    const QString target = m_base.filePath(QStringLiteral("volume"));
    if (!m_base.isValid() || !QDir().mkpath(target)) {
        m_reason = QStringLiteral("no folder to mount on");
        return;
    }
    // The default of 256 * 1024 bytes gives "size=262144,mode=0755".
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
    if (::mount("tmpfs", QFile::encodeName(target).constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData())
        != 0) {
        m_reason = QStringLiteral("cannot mount a tmpfs: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    m_mounted = true;
    m_path = target;
#else
    Q_UNUSED(bytes);
    m_reason = QStringLiteral("small volumes are mounted on Linux only");
#endif
}

// MNT_DETACH takes the mount away from the folder even while a file on it is still open. This has
// to happen before m_base is destroyed, as a folder that is a mount point cannot be removed.
SmallVolume::~SmallVolume()
{
#ifdef Q_OS_LINUX
    if (m_mounted)
        ::umount2(QFile::encodeName(m_path).constData(), MNT_DETACH);
#endif
}

QString SmallVolume::filePath(const QString &name) const
{
    return QDir(m_path).filePath(name);
}

bool SmallVolume::fill()
{
#ifdef Q_OS_UNIX
    // Without a mount m_path is empty, and filePath() would name a filler in the current
    // directory.
    if (!m_mounted)
        return false;
    const int fd = ::open(QFile::encodeName(filePath(QLatin1String(kFiller))).constData(),
                          O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0)
        return false;
    const QByteArray chunk(4096, 'F');
    // Writes at each size until one fails, then halves it: 4096, 2048 and so on down to 1, where 1
    // / 2 gives 0 and ends the loop. A large write can be refused while a few bytes are still
    // free, so only a refused single byte shows that nothing is left.
    for (int size = chunk.size(); size > 0; size /= 2) {
        while (::write(fd, chunk.constData(), size_t(size)) > 0) {
        }
    }
    // errno still comes from the last one-byte write here; close() could overwrite it. Another
    // error than ENOSPC means the volume was not filled.
    const bool full = errno == ENOSPC;
    ::close(fd);
    return full;
#else
    return false;
#endif
}

bool SmallVolume::unfill()
{
    return QFile::remove(filePath(QLatin1String(kFiller)));
}

bool SmallVolume::makeReadOnly()
{
#ifdef Q_OS_LINUX
    // The kernel refuses this remount while a file on the volume is open for writing, so writers
    // must have closed theirs first.
    return m_mounted
           && ::mount(nullptr, QFile::encodeName(m_path).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
#else
    return false;
#endif
}

// --- ReadOnlyFolder

ReadOnlyFolder::ReadOnlyFolder() : m_base(QDir::tempPath() + QStringLiteral("/corvalde-ro-XXXXXX"))
{
    if (!runningAsRoot()) {
#ifdef Q_OS_UNIX
        const QString folder = m_base.filePath(QStringLiteral("locked"));
        if (m_base.isValid() && QDir().mkpath(folder))
            m_path = folder;
        else
            m_reason = QStringLiteral("no temporary folder");
#else
        m_reason = QStringLiteral("read-only folders are made on Unix only");
#endif
        return;
    }
    // Permissions do not stop root: a read-only mount does.
    m_volume = std::make_unique<SmallVolume>();
    if (m_volume->isMounted())
        m_path = m_volume->path();
    else
        m_reason = QStringLiteral("running as root and ") + m_volume->skipReason();
}

ReadOnlyFolder::~ReadOnlyFolder()
{
#ifdef Q_OS_UNIX
    if (m_sealed && !m_volume)
        ::chmod(QFile::encodeName(m_path).constData(), 0755); // so that the folder can be removed
#endif
}

QString ReadOnlyFolder::filePath(const QString &name) const
{
    return QDir(m_path).filePath(name);
}

QString ReadOnlyFolder::writeFile(const QString &name, const QByteArray &content) const
{
    // Refused once sealed; the empty result is the same as for a failed write.
    return m_sealed ? QString() : writeInto(filePath(name), content);
}

bool ReadOnlyFolder::seal()
{
    if (!isValid())
        return false;
#ifdef Q_OS_UNIX
    // With a volume the whole mount turns read-only; otherwise the folder loses its write bits. If
    // the call fails, m_sealed stays false and the destructor has no mode to restore.
    m_sealed = m_volume ? m_volume->makeReadOnly() : ::chmod(QFile::encodeName(m_path).constData(), 0555) == 0;
#endif
    return m_sealed;
}

// --- FullDisk

FullDisk::FullDisk() : m_base(QDir::tempPath() + QStringLiteral("/corvalde-full-XXXXXX"))
{
    // A volume that did not mount is dropped when the constructor ends. m_volume then stays null,
    // which is how kind(), arm() and disarm() know that the file-size cap is in use.
    auto volume = std::make_unique<SmallVolume>();
    if (volume->isMounted()) {
        m_volume = std::move(volume);
        m_path = m_volume->path();
        return;
    }
    const QString folder = m_base.filePath(QStringLiteral("disk"));
    if (m_base.isValid() && QDir().mkpath(folder))
        m_path = folder;
}

FullDisk::~FullDisk()
{
    disarm();
}

QString FullDisk::kind() const
{
    return m_volume ? QStringLiteral("tmpfs") : QStringLiteral("file-size limit");
}

QString FullDisk::filePath(const QString &name) const
{
    return QDir(m_path).filePath(name);
}

QString FullDisk::writeFile(const QString &name, const QByteArray &content) const
{
    return writeInto(filePath(name), content);
}

// A file that cannot be opened and an empty file both give an empty array.
QByteArray FullDisk::readFile(const QString &name) const
{
    QFile f(filePath(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList FullDisk::entries() const
{
    // Hidden entries are listed so that leftover dot files show up too; this also brings in the
    // filler, which is taken out next.
    QStringList names = QDir(m_path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    names.removeAll(QLatin1String(kFiller));
    return names;
}

bool FullDisk::arm()
{
    if (m_volume)
        return m_volume->fill();
    // With a cap of 0 bytes even the first byte written to a regular file fails, anywhere in the
    // process and not just in this folder.
    m_limit = std::make_unique<WriteLimit>(0);
    return m_limit->isActive();
}

// The destructor calls this whether or not arm() ran: removing an absent filler merely fails, and
// resetting an empty m_limit does nothing.
void FullDisk::disarm()
{
    if (m_volume)
        m_volume->unfill();
    m_limit.reset();
}

} // namespace corvalde::testing
