#include "common/core/savefile.h"

#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <unistd.h>
#endif

namespace corvalde {

SaveFile::SaveFile(const QString &path) : m_file(path)
{
}

SaveFile::~SaveFile()
{
    if (m_file.isOpen())
        m_file.cancelWriting(); // the QSaveFile destructor then removes the temporary file
}

void SaveFile::fail(const QString &reason)
{
    if (!m_failed)
        m_error = reason.isEmpty() ? QStringLiteral("write error") : reason;
    m_failed = true;
}

bool SaveFile::open()
{
    m_failed = false;
    m_error.clear();
    // Unbuffered: a refused write shows at once, not in a flush nobody checks.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        fail(m_file.errorString());
        return false;
    }
    return true;
}

bool SaveFile::write(const QByteArray &bytes)
{
    if (m_failed || !m_file.isOpen()) {
        fail(QStringLiteral("file not open"));
        return false;
    }
    if (m_file.write(bytes) != bytes.size()) {
        fail(m_file.errorString());
        return false;
    }
    return true;
}

bool SaveFile::commit()
{
    if (!m_file.isOpen()) {
        fail(QStringLiteral("file not open"));
        return false;
    }
    if (!m_failed && !m_file.flush())
        fail(m_file.errorString());
#ifdef Q_OS_UNIX
    // commit() syncs too but ignores the result; a file system that reports a
    // full disk only here (network, quota) must not get the file renamed.
    if (!m_failed && ::fsync(m_file.handle()) != 0 && errno != EINVAL)
        fail(QString::fromLocal8Bit(std::strerror(errno)));
#endif
    if (m_failed) {
        m_file.cancelWriting();
        m_file.commit(); // removes the temporary file, keeps the target
        return false;
    }
    if (!m_file.commit()) {
        fail(m_file.errorString());
        return false;
    }
    return true;
}

bool SaveFile::save(const QString &path, const QByteArray &bytes, QString *error)
{
    SaveFile file(path);
    const bool saved = file.open() && file.write(bytes) && file.commit();
    if (!saved && error)
        *error = file.errorString();
    return saved;
}

} // namespace corvalde
