#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace corvalde::testing {

// What another user may leave in the temporary folder under the names of a
// mailbox's key files (the folder is every user's): planted by a test, then
// checked to be just as it was planted, and removed with the object (Linux;
// elsewhere nothing is made).
class ForeignEntries
{
public:
    ForeignEntries() = default;
    ~ForeignEntries();
    ForeignEntries(const ForeignEntries &) = delete;
    ForeignEntries &operator=(const ForeignEntries &) = delete;

    // Each false, with the reason in error(), when it could not be made.
    bool addFifo(const QString &path);
    bool addSocket(const QString &path);
    // A symbolic link to target, which need not exist.
    bool addSymlink(const QString &path, const QString &target);
    bool addFile(const QString &path, const QByteArray &bytes);
    // An entry the test made itself, kept as it is now.
    bool addExisting(const QString &path);
    // A FIFO, a socket and a dangling symlink, each named as the segment's
    // key file of a key of its own that begins with prefix.
    bool addFifoSocketAndDanglingLink(const QString &prefix);

    // What is no longer as it was planted ("<name>: gone", "<name>: another
    // entry", "<name>: its bytes changed", ...); empty when every entry is.
    QByteArray changed() const;
    QString error() const { return m_error; }

private:
    struct Entry
    {
        QString path;
        unsigned type = 0; // the file-type bits of st_mode
        quint64 device = 0;
        quint64 inode = 0;
        QByteArray content; // a file's bytes, a link's target
    };
    bool note(const QString &path);
    bool failed(const QString &what);

    QList<Entry> m_entries;
    QString m_error;
};

} // namespace corvalde::testing
