#pragma once

#include <QString>
#include <QStringList>

class QSerialPort;

namespace corvalde {

// Extra device paths (":"-separated) offered besides the system's ports, so that
// pseudo-terminals and virtual ports can be chosen.
constexpr const char kExtraPortsVariable[] = "CORVALDE_EXTRA_PORTS";

// The port the programs fall back to where nothing else is known.
constexpr const char kWindowsDefaultPort[] = "COM1";

// The system's serial ports: "COM3" on Windows, device paths ("/dev/ttyS0") elsewhere.
QStringList systemPortNames();
// The paths named in CORVALDE_EXTRA_PORTS, in order, without empty entries.
QStringList extraPortNames();
// The system's serial ports, then every extra path, without repeats.
QStringList availablePortNames();

// "COM1" on Windows; elsewhere the first extra port, else the first system
// port, else "COM1".
QString defaultPortName(const QStringList &extraPorts, const QStringList &systemPorts, bool windows);
// The same on this platform.
QString defaultPortName(const QStringList &extraPorts, const QStringList &systemPorts);
QString defaultPortName();

// True when the port's device node has disappeared (a USB adapter pulled, the
// far end of a pseudo-terminal closed). A read on such a port returns nothing
// for ever, and the port should be treated as lost.
bool serialDeviceGone(const QSerialPort &port);

} // namespace corvalde
