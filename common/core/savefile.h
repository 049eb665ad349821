#pragma once

#include <QByteArray>
#include <QSaveFile>
#include <QString>

namespace corvalde {

// A user's or settings file written all-or-nothing: the bytes go to a temporary
// file beside the target, which replaces the target only once every byte has
// been written and flushed.
//  - A failure keeps the old file as it was and leaves no temporary file
//    behind.
//  - QSaveFile alone is not enough: in Qt 5 its commit() ignores a failed
//    flush of the bytes it still buffers (up to 16 KiB) and renames the short
//    or empty file over the old one, reporting success. That is what a full
//    disk does to every small save.
//  - Here the file is unbuffered, every write is checked, and the data is
//    synced before the rename.
class SaveFile
{
public:
    explicit SaveFile(const QString &path);
    ~SaveFile(); // without a commit: the temporary file goes, the target stays

    bool open();
    bool write(const QByteArray &bytes);
    // False when any step failed; the target is then untouched.
    bool commit();
    QString errorString() const { return m_error; }

    // open, write and commit in one; error: the reason on failure.
    static bool save(const QString &path, const QByteArray &bytes, QString *error = nullptr);

private:
    void fail(const QString &reason);

    QSaveFile m_file;
    QString m_error;
    bool m_failed = false;
};

} // namespace corvalde
