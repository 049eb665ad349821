#include "common/core/childprocess.h"

#include <QCoreApplication>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>
#endif

namespace corvalde {

ChildProcess::ChildProcess(QObject *parent) : QProcess(parent), m_starter(QCoreApplication::applicationPid()) {}

void ChildProcess::setupChildProcess()
{
#ifdef Q_OS_LINUX
    // In the child between fork and exec; the signal stays through exec. The
    // parent may have died before it was asked for: then nobody is there to
    // send it.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != pid_t(m_starter))
        ::_exit(127);
#endif
}

} // namespace corvalde
