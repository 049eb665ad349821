#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace corvalde::testing {

// Processes as /proc shows them (Linux; elsewhere nothing is found).
// Processes running the program at path, by their executable.
QList<qint64> processesOf(const QString &path);
// The arguments a process was started with, its program first; empty while
// its new executable does not show them yet.
QStringList commandLineOf(qint64 pid);
// When the process started (clock ticks after boot), telling it apart from a
// later one of the same number; 0 when there is none or it has ended (a
// zombie).
quint64 startTimeOf(qint64 pid);
// The process's parent; 0 when there is no such process.
qint64 parentOf(qint64 pid);
// Sends the signal from a process of its own, not the target's parent, as a
// kill typed elsewhere or a terminal's own signal; returns once it is sent
// (Unix; elsewhere nothing is sent). Nothing is sent to a pid of 0 or less.
void sendFromAnother(qint64 pid, int signal);

// A System V shared-memory segment, as /proc/sysvipc/shm shows it.
struct Segment
{
    int id = -1;
    qint64 size = 0;
    qint64 creator = 0; // its creator's pid, also once that has ended
    int attached = 0;
};
// The segments the process creator made that are still there, ended or not.
QList<Segment> segmentsMadeBy(qint64 creator);
// "id <id> size <size> attached <n>" for each, for a failure's message.
QByteArray segmentsText(const QList<Segment> &segments);

// What a mailbox under key holds in System V IPC, as QSharedMemory names it
// (Linux): its two key files in the temporary folder and, looked up while
// those are there, the ids of its segment and of its lock's semaphore.
struct MailboxIpc
{
    QString segmentFile;
    QString semaphoreFile;
    int segmentId = -1;
    int semaphoreId = -1;
};
MailboxIpc mailboxIpcOf(const QString &key);
// What of it is still there, for a failure's message: the segment ("segment
// <id> attached <n>", "marked" once it goes with its last user), the
// semaphore, the key files; empty when nothing is.
QByteArray mailboxLeft(const MailboxIpc &ipc);
// The key files of a mailbox, and nothing else, gone: the segment lives on
// until its last user detaches.
bool mailboxFilesGone(const MailboxIpc &ipc);

} // namespace corvalde::testing
