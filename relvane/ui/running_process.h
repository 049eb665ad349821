#pragma once

#include <QString>

// Whether a process of this name runs on the machine, looked up natively (no
// outside program is started). Windows compares the executable's file name
// ("name.exe") without regard to case; Linux compares the name /proc gives for
// the process, which the kernel cuts to its first 15 characters.
bool Is_Process_Running(const QString &name);
