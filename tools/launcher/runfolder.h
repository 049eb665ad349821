#pragma once

#include <QString>
#include <QStringList>

namespace corvalde {

// The run folder of a call: BASE, made when missing, held for as long as
// anything of the run lives (a lock on its .run.lock, on a descriptor the
// program and the simulator inherit, so that it stays held while they run
// even when the launcher itself is gone). A call that finds BASE held by a
// running one takes BASE-2 (or -3, ...), seeded with BASE's settings files
// where it has none of its own yet; BASE's files are left alone.
class RunFolder
{
public:
    static constexpr int kMostFolders = 100;

    RunFolder() = default;
    ~RunFolder();
    RunFolder(const RunFolder &) = delete;
    RunFolder &operator=(const RunFolder &) = delete;

    // False when no folder could be made or held.
    bool take(const QString &base, const QStringList &settingsFiles);
    // Its absolute path, as a shell's "cd FOLDER && pwd" gives it (cleaned,
    // links kept as named), from which its port is named.
    QString path() const { return m_path; }
    // Another run held BASE: this one runs in a folder of its own.
    bool isAnother() const { return m_number > 1; }

private:
    QString m_path;
    int m_number = 0;
    int m_lock = -1;
};

} // namespace corvalde
