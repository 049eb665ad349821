#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QSerialPort;

namespace corvalde {

// Extra device paths (":"-separated) offered besides the system's ports, so that
// pseudo-terminals and virtual ports can be chosen.
constexpr const char kExtraPortsVariable[] = "CORVALDE_EXTRA_PORTS";

// A port as a port list offers it, with the USB identifiers the system
// reports for it (0 when it reports none, as for every extra path).
struct PortEntry
{
    QString name;
    quint16 productId = 0;
    quint16 vendorId = 0;
};

// The system's serial ports: "COM3" on Windows, device paths ("/dev/ttyS0") elsewhere.
QStringList systemPortNames();
// The same ports, in the same order, with their identifiers.
QList<PortEntry> systemPorts();
// The paths named in CORVALDE_EXTRA_PORTS, in order, without empty entries.
QStringList extraPortNames();
// The system's serial ports, then every extra path, without repeats.
QStringList availablePortNames();
// The same list with the identifiers: the system's ports in the system's
// order, then the extra paths not yet listed.
QList<PortEntry> availablePorts();

enum class PortPlatform { Windows, Other };

#ifdef Q_OS_WIN
constexpr PortPlatform kThisPortPlatform = PortPlatform::Windows;
#else
constexpr PortPlatform kThisPortPlatform = PortPlatform::Other;
#endif

// The port a program uses until one is chosen or stored. "COM1" on Windows;
// elsewhere, where no COM1 exists, the first extra port (a simulator's
// pseudo-terminal), else the first port the system lists, else "COM1".
QString defaultPortName(const QStringList &extraPorts, const QStringList &systemPorts, PortPlatform platform);
// The same on this platform.
QString defaultPortName(const QStringList &extraPorts, const QStringList &systemPorts);
QString defaultPortName();

// True when the port's device node has disappeared (a USB adapter pulled, the
// far end of a pseudo-terminal closed). A read on such a port returns nothing
// for ever, and the port should be treated as lost.
bool serialDeviceGone(const QSerialPort &port);

} // namespace corvalde
