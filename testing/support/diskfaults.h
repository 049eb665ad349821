#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace corvalde::testing {

// Caps the size of every regular file this process writes at limitBytes while
// the object lives: a write past the limit fails (EFBIG) as on a device that
// takes N bytes and then no more. Process-wide, so arm it only around the save
// under test. Unix only; isActive() tells.
class WriteLimit
{
public:
    explicit WriteLimit(qint64 limitBytes);
    ~WriteLimit();
    WriteLimit(const WriteLimit &) = delete;
    WriteLimit &operator=(const WriteLimit &) = delete;

    bool isActive() const { return m_active; }

private:
    bool m_active = false;
    quint64 m_oldSoft = 0;
    quint64 m_oldHard = 0;
    void (*m_oldHandler)(int) = nullptr;
};

// A small tmpfs mounted on a folder of its own: a real disk that can be filled
// to its last byte or made read-only. Needs the right to mount (root on Linux);
// skipReason() says why there is none otherwise. CORVALDE_TEST_NO_MOUNT in the
// environment makes the tests run as where none can be mounted.
class SmallVolume
{
public:
    explicit SmallVolume(qint64 bytes = 256 * 1024);
    ~SmallVolume();
    SmallVolume(const SmallVolume &) = delete;
    SmallVolume &operator=(const SmallVolume &) = delete;

    bool isMounted() const { return m_mounted; }
    QString skipReason() const { return m_reason; }
    QString path() const { return m_path; }
    QString filePath(const QString &name) const;

    bool fill();   // takes the free space to the last byte
    bool unfill(); // gives it back
    bool makeReadOnly();

private:
    QTemporaryDir m_base;
    QString m_path;
    QString m_reason;
    bool m_mounted = false;
};

// A folder this process cannot write to: without write permission where that
// stops the process (not root), else a read-only SmallVolume. Files are placed
// with writeFile() before seal().
class ReadOnlyFolder
{
public:
    ReadOnlyFolder();
    ~ReadOnlyFolder();

    bool isValid() const { return !m_path.isEmpty(); }
    QString skipReason() const { return m_reason; }
    QString path() const { return m_path; }
    QString filePath(const QString &name) const;
    QString writeFile(const QString &name, const QByteArray &content) const;
    bool seal();

private:
    QTemporaryDir m_base;
    std::unique_ptr<SmallVolume> m_volume;
    QString m_path;
    QString m_reason;
    bool m_sealed = false;
};

// A folder on a full disk while armed: a SmallVolume filled to its last byte
// where one can be mounted, else an ordinary folder and a WriteLimit of 0 bytes
// for the whole process.
class FullDisk
{
public:
    FullDisk();
    ~FullDisk();

    bool isValid() const { return !m_path.isEmpty(); }
    QString kind() const; // "tmpfs" or "file-size limit"
    QString path() const { return m_path; }
    QString filePath(const QString &name) const;
    QString writeFile(const QString &name, const QByteArray &content) const;
    QByteArray readFile(const QString &name) const;
    // Names in the folder but the filler of a filled volume.
    QStringList entries() const;

    bool arm();
    void disarm();

private:
    QTemporaryDir m_base;
    std::unique_ptr<SmallVolume> m_volume;
    std::unique_ptr<WriteLimit> m_limit;
    QString m_path;
};

} // namespace corvalde::testing
