#include "testing/sim/ptypair.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace corvalde::sim {

namespace {
int speedToBaud(speed_t s)
{
    switch (s) {
    case B1200: return 1200;
    case B2400: return 2400;
    case B4800: return 4800;
    case B9600: return 9600;
    case B19200: return 19200;
    case B38400: return 38400;
    case B57600: return 57600;
    case B115200: return 115200;
    case B230400: return 230400;
    default: return 0;
    }
}
} // namespace

PtyPair::~PtyPair()
{
    close();
    release();
}

bool PtyPair::open(QString *error)
{
    close();
    release();
    char name[128] = {};
    int master = -1;
    int slave = -1;
    if (::openpty(&master, &slave, name, nullptr, nullptr) != 0) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    termios tio{};
    ::tcgetattr(slave, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(slave, TCSANOW, &tio);
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    ::fcntl(master, F_SETFD, FD_CLOEXEC);
    ::fcntl(slave, F_SETFD, FD_CLOEXEC);
    m_master = master;
    m_slave = slave;
    m_slavePath = QString::fromLocal8Bit(name);
    return true;
}

int PtyPair::slaveSpeed() const
{
    if (m_slave < 0)
        return 0;
    termios tio{};
    if (::tcgetattr(m_slave, &tio) != 0)
        return 0;
    return speedToBaud(::cfgetospeed(&tio));
}

void PtyPair::close()
{
    if (m_master >= 0)
        ::close(m_master);
    m_master = -1;
    // The node is gone with the master; the number stays taken while we hold the slave.
    if (m_slave >= 0) {
        release();
        m_held = m_slave;
    }
    m_slave = -1;
}

void PtyPair::release()
{
    if (m_held >= 0)
        ::close(m_held);
    m_held = -1;
}

} // namespace corvalde::sim
