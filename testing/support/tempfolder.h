#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace corvalde::testing {

// A folder of the test's own, removed with the object.
class TempFolder
{
public:
    TempFolder();

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

    // Writes (creating parent folders) and returns the full path; empty on failure.
    QString writeFile(const QString &name, const QByteArray &content) const;
    QByteArray readFile(const QString &name) const;

private:
    QTemporaryDir m_dir;
};

// Path of a file under testing/fixtures.
QString fixturePath(const QString &name);
QByteArray readFixture(const QString &name);

// A name no other test run uses at the same time (shared-memory keys and the like).
QString uniqueName(const QString &prefix);

// A device path that names no device ("/dev/<name>-<pid>"), of this test
// process alone: opening it fails as for a missing port, and the lock file the
// serial port takes for the attempt ("LCK..<name>-<pid>") is nobody else's,
// so that a test beside it never finds it locked instead of missing.
QString missingPort(const QString &name);

} // namespace corvalde::testing
