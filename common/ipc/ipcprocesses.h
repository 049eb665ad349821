#pragma once

#include <QtGlobal>

#ifdef Q_OS_LINUX

#include <QByteArray>

#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/types.h>

// The processes behind a mailbox's System V objects as /proc shows them: who
// made them and whether it is still there, for the mailbox layer and its sweep.
namespace corvalde::ipcprocesses {

// When a living process started (clock ticks after boot); 0 when there is
// none, or only its remains (a zombie).
quint64 startTimeOf(pid_t pid);
// Gone, a zombie, or in its exit (a killed process whose mappings are being
// torn down).
bool isGoing(pid_t pid);
// Whether the process that made a segment has gone: no process of its
// number, or one that started after the segment was made (the number taken
// again).
bool creatorGone(const shmid_ds &state);
// Whether a segment that a living process holds or makes is under systemKey.
bool segmentInUse(key_t systemKey);
// This process's IPC and pid namespaces: a record of other ones names objects
// and processes this process cannot see.
QByteArray namespacesOfThisProcess();

} // namespace corvalde::ipcprocesses

#endif // Q_OS_LINUX
