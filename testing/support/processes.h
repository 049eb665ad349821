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

} // namespace corvalde::testing
