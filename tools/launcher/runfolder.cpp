#include "tools/launcher/runfolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace corvalde {

namespace {

// The current folder as the shell that started us names it: $PWD where it
// is this folder (perhaps through a link), else the folder's own path.
QString shellCurrentFolder()
{
    const QString named = qEnvironmentVariable("PWD");
#ifdef Q_OS_UNIX
    struct stat here = {};
    struct stat there = {};
    if (QDir::isAbsolutePath(named) && ::stat(".", &here) == 0
        && ::stat(QFile::encodeName(named).constData(), &there) == 0 && here.st_dev == there.st_dev
        && here.st_ino == there.st_ino)
        return named;
#endif
    return QDir::currentPath();
}

// A copy that keeps the file's times, as "cp -p" makes it.
void seed(const QString &from, const QString &to)
{
    const QFileInfo source(from);
    if (!source.isFile() || QFileInfo::exists(to) || QFileInfo(to).isSymLink() || !QFile::copy(from, to))
        return;
    QFile copy(to);
    if (copy.open(QIODevice::ReadWrite)) {
        copy.setFileTime(source.lastModified(), QFileDevice::FileModificationTime);
        copy.setFileTime(source.lastRead(), QFileDevice::FileAccessTime);
    }
}

} // namespace

RunFolder::~RunFolder()
{
#ifdef Q_OS_UNIX
    if (m_lock >= 0)
        ::close(m_lock);
#endif
}

bool RunFolder::take(const QString &base, const QStringList &settingsFiles)
{
    QString folder;
    int number = 1;
    for (; number <= kMostFolders; ++number) {
        folder = number == 1 ? base : QStringLiteral("%1-%2").arg(base).arg(number);
        if (!QDir().mkpath(folder))
            return false;
#ifdef Q_OS_UNIX
        // Inherited by what the run starts, as the lock that holds the folder.
        const int lock = ::open(QFile::encodeName(folder + QStringLiteral("/.run.lock")).constData(),
                                O_WRONLY | O_APPEND | O_CREAT, 0666);
        if (lock < 0)
            return false;
        if (::flock(lock, LOCK_EX | LOCK_NB) == 0) {
            m_lock = lock;
            break;
        }
        ::close(lock);
#else
        break;
#endif
    }
    if (number > kMostFolders)
        return false;
    m_number = number;
    m_path = QDir::cleanPath(QDir(shellCurrentFolder()).absoluteFilePath(folder));
    if (isAnother()) {
        for (const QString &file : settingsFiles) {
            if (!file.isEmpty())
                seed(base + QLatin1Char('/') + file, m_path + QLatin1Char('/') + file);
        }
    }
    return true;
}

} // namespace corvalde
