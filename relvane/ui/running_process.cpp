/*
 * Looks a name up in the system's own process list, with one of two bodies of the same function
 * chosen at compile time. Windows walks a Toolhelp snapshot, other systems the numbered
 * directories of /proc, and both stop at the first match. A list that can't be read also gives
 * false, so false doesn't prove that the process is absent.
 */
#include "relvane/ui/running_process.h"

#ifdef Q_OS_WIN
#include <windows.h>
#include <tlhelp32.h>
#else
#include <QDir>
#include <QFile>
#endif

#ifdef Q_OS_WIN

bool Is_Process_Running(const QString &name)
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return false;
    PROCESSENTRY32W entry;
    // Process32FirstW fails unless the size is filled in first.
    entry.dwSize = sizeof entry;
    bool found = false;
    for (BOOL more = Process32FirstW(snapshot, &entry); more && !found; more = Process32NextW(snapshot, &entry))
        found = QString::fromWCharArray(entry.szExeFile).compare(name, Qt::CaseInsensitive) == 0;
    // A match ends the loop through its condition, not by a return, so the handle is closed on
    // that path too.
    CloseHandle(snapshot);
    return found;
}

#else

namespace {
constexpr int kCommLength = 15; // the kernel's task name holds 15 characters
}

bool Is_Process_Running(const QString &name)
{
    if (name.isEmpty())
        return false;
    const QByteArray wanted = name.left(kCommLength).toLocal8Bit();
    const QDir proc(QStringLiteral("/proc"));
    const QStringList entries = proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool numeric = false;
        entry.toLongLong(&numeric);
        // Only directories named by a number, the process id, stand for processes.
        if (!numeric)
            continue;
        QFile comm(proc.filePath(entry + QStringLiteral("/comm")));
        if (!comm.open(QIODevice::ReadOnly))
            continue; // the process has just ended
        // The kernel ends the name with a newline; untrimmed, it would never match.
        if (comm.readAll().trimmed() == wanted)
            return true;
    }
    return false;
}

#endif
