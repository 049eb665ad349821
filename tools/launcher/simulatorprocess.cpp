/*
 * Makes the forked child lead a new process group before exec.
 */
#include "tools/launcher/simulatorprocess.h"

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace corvalde {

void SimulatorProcess::setupChildProcess()
{
    // Without this call the base's setup would be skipped.
    ChildProcess::setupChildProcess();
#ifdef Q_OS_UNIX
    ::setpgid(0, 0);
#endif
}

} // namespace corvalde
