/*
 * Gives tests files and names of their own: a temporary folder to write and read in, the fixtures
 * to read from, and names built from the process id.
 */
#include "testing/support/tempfolder.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QAtomicInt>

namespace corvalde::testing {

// QTemporaryDir replaces the XXXXXX with random characters. The parent is looked up here, so
// guardRun() must have set TMPDIR before.
TempFolder::TempFolder() : m_dir(QDir::tempPath() + QStringLiteral("/corvalde-XXXXXX")) {}

QString TempFolder::writeFile(const QString &name, const QByteArray &content) const
{
    const QString full = filePath(name);
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile f(full);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    // A short write, as on a full disk, counts as a failure too.
    if (f.write(content) != content.size())
        return QString();
    return full;
}

QByteArray TempFolder::readFile(const QString &name) const
{
    // A file that cannot be opened reads the same as an empty one.
    QFile f(filePath(name));
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

QString fixturePath(const QString &name)
{
    return QStringLiteral(CORVALDE_FIXTURES_DIR "/") + name;
}

QByteArray readFixture(const QString &name)
{
    QFile f(fixturePath(name));
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

QString uniqueName(const QString &prefix)
{
    // The process id separates runs, the counter calls within one millisecond.
    static QAtomicInt counter;
    return QStringLiteral("%1_%2_%3_%4")
        .arg(prefix)
        .arg(QCoreApplication::applicationPid())
        .arg(QDateTime::currentMSecsSinceEpoch() % 1000000)
        .arg(counter.fetchAndAddRelaxed(1));
}

QString missingPort(const QString &name)
{
    return QStringLiteral("/dev/%1-%2").arg(name).arg(QCoreApplication::applicationPid());
}

} // namespace corvalde::testing
