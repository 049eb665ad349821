#include "testing/sim/ptypair.h"

#include <QByteArray>
#include <QFile>
#include <QLockFile>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <pty.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace corvalde::sim {

namespace {
int speedToBaud(speed_t s)
{
    switch (s) {
    case B1200: return 1200;
    case B2400: return 2400;
    case B4800: return 4800;
    case B9600: return 9600;
    case B19200: return 19200;
    case B38400: return 38400;
    case B57600: return 57600;
    case B115200: return 115200;
    case B230400: return 230400;
    default: return 0;
    }
}

// A folder we may publish in: a real directory (not a link someone planted),
// writable by us.
bool usableFolder(const QByteArray &path)
{
    struct stat st{};
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && ::access(path.constData(), W_OK | X_OK) == 0;
}

// The one folder every user's simulators share, like /tmp itself (anyone may
// add, only the owner may remove), so that each sweep sees every stale link.
// When another user keeps it closed to us, a folder of our own.
QByteArray linkFolder()
{
    const QByteArray shared = "/tmp/corvalde-ports";
    if (::mkdir(shared.constData(), 0777) == 0)
        ::chmod(shared.constData(), 01777);
    if (usableFolder(shared))
        return shared;
    const QByteArray own = shared + '-' + QByteArray::number(uint(::getuid()));
    ::mkdir(own.constData(), 0700);
    struct stat st{};
    if (usableFolder(own) && ::lstat(own.constData(), &st) == 0 && st.st_uid == ::getuid())
        return own;
    return QByteArray();
}

// Removes the links that can only be stale: those whose pty has gone (their
// owner was killed before it could remove them) and those pointing at the pty
// just opened, which no living owner can have published. Links of other
// users, which we may not remove, stay: their programs cannot open our pty.
void sweep(const QByteArray &folder, const QByteArray &ownDevice)
{
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return;
    while (const dirent *entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        const QByteArray path = folder + '/' + entry->d_name;
        char target[PATH_MAX];
        const ssize_t n = ::readlink(path.constData(), target, sizeof target - 1);
        if (n <= 0)
            continue;
        target[n] = '\0';
        struct stat st{};
        const bool gone = ::stat(path.constData(), &st) != 0 && errno == ENOENT;
        if (gone || ownDevice == target)
            ::unlink(path.constData());
    }
    ::closedir(dir);
}
} // namespace

PtyPair::PtyPair() = default;

PtyPair::~PtyPair()
{
    close();
    release();
}

QString PtyPair::portFolder()
{
    return QFile::decodeName(linkFolder());
}

bool PtyPair::open(QString *error)
{
    close();
    release();
    m_portPath.clear();
    char name[128] = {};
    int master = -1;
    int slave = -1;
    if (::openpty(&master, &slave, name, nullptr, nullptr) != 0) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    termios tio{};
    ::tcgetattr(slave, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(slave, TCSANOW, &tio);
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    ::fcntl(master, F_SETFD, FD_CLOEXEC);
    ::fcntl(slave, F_SETFD, FD_CLOEXEC);
    m_master = master;
    m_slave = slave;
    m_devicePath = QFile::decodeName(name);
    if (!publish(error)) {
        close();
        release();
        return false;
    }
    return true;
}

bool PtyPair::publish(QString *error)
{
    const QByteArray folder = linkFolder();
    if (folder.isEmpty()) {
        if (error)
            *error = QStringLiteral("no folder to publish the port in (/tmp/corvalde-ports)");
        return false;
    }
    const QByteArray device = QFile::encodeName(m_devicePath);
    sweep(folder, device);
    if (!m_keptName.isEmpty() && publishKept(folder, device))
        return true;
    // Fresh names are never reused, so that a program still polling an old
    // one finds nothing there; its last part alone tells ports (and the
    // serial port's lock files) apart.
    for (int attempt = 0; attempt < 16; ++attempt) {
        const QByteArray suffix = QByteArray::number(QRandomGenerator::global()->bounded(0x1000000), 16)
                                      .rightJustified(6, '0');
        const QByteArray link = folder + '/' + QFile::encodeName(m_stem) + '-' + suffix;
        if (::symlink(device.constData(), link.constData()) == 0) {
            m_portPath = QFile::decodeName(link);
            m_linked = true;
            return true;
        }
        if (errno != EEXIST) {
            if (error)
                *error = QStringLiteral("cannot publish the port as %1: %2")
                             .arg(QFile::decodeName(link), QString::fromLocal8Bit(std::strerror(errno)));
            return false;
        }
    }
    if (error)
        *error = QStringLiteral("no free port name in %1").arg(QFile::decodeName(folder));
    return false;
}

bool PtyPair::isKeptName(const QString &name)
{
    return !name.isEmpty() && !name.startsWith(QLatin1Char('.')) && !name.contains(QLatin1Char('/'))
           && !name.contains(QChar(0));
}

bool PtyPair::publishKept(const QByteArray &folder, const QByteArray &device)
{
    if (!isKeptName(m_keptName))
        return false;
    const QByteArray name = QFile::encodeName(m_keptName);
    auto lock = std::make_unique<QLockFile>(QFile::decodeName(folder + "/." + name + ".lock"));
    lock->setStaleLockTime(0); // only the lock of a pair that is gone is stale
    if (!lock->tryLock(0))
        return false;
    // The sweep took away a link its killed holder left; one still there
    // leads to a living pty (an owner that took the name fresh): not ours.
    const QByteArray link = folder + '/' + name;
    if (::symlink(device.constData(), link.constData()) != 0)
        return false;
    m_portPath = QFile::decodeName(link);
    m_linked = true;
    m_nameLock = std::move(lock);
    return true;
}

int PtyPair::slaveSpeed() const
{
    if (m_slave < 0)
        return 0;
    termios tio{};
    if (::tcgetattr(m_slave, &tio) != 0)
        return 0;
    return speedToBaud(::cfgetospeed(&tio));
}

void PtyPair::close()
{
    // The name goes before the pty, so that no living owner's link ever points at nothing.
    if (m_linked)
        ::unlink(QFile::encodeName(m_portPath).constData());
    m_linked = false;
    m_nameLock.reset(); // the kept name is free once its link is gone
    if (m_master >= 0)
        ::close(m_master);
    m_master = -1;
    // The node is gone with the master; the number stays taken while we hold the slave.
    if (m_slave >= 0) {
        release();
        m_held = m_slave;
    }
    m_slave = -1;
}

void PtyPair::release()
{
    if (m_held >= 0)
        ::close(m_held);
    m_held = -1;
}

} // namespace corvalde::sim
