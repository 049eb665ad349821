/*
 * Lists the serial ports, picks a default port name and checks whether a port's device still
 * exists. The full list puts the system's ports first and then adds names from an environment
 * variable, whereas the default choice prefers those extra names. Nothing is cached, so each
 * listing scans the system again.
 */
#include "common/serial/serialports.h"

#include <QFileInfo>
#include <QSerialPort>
#include <QSerialPortInfo>

namespace corvalde {

QList<PortEntry> systemPorts()
{
    QList<PortEntry> entries;
    const auto ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : ports) {
        PortEntry entry;
        // Windows entries carry the short name, such as COM3; elsewhere it is the full path, such
        // as /dev/ttyUSB0.
        entry.name = kThisPortPlatform == PortPlatform::Windows ? info.portName() : info.systemLocation();
        if (info.hasProductIdentifier())
            entry.productId = info.productIdentifier();
        if (info.hasVendorIdentifier())
            entry.vendorId = info.vendorIdentifier();
        entries.append(entry);
    }
    return entries;
}

QStringList systemPortNames()
{
    QStringList names;
    const QList<PortEntry> ports = systemPorts();
    for (const PortEntry &entry : ports)
        names.append(entry.name);
    return names;
}

QStringList extraPortNames()
{
    // Skipping empty parts makes an unset variable give an empty list, and "a::b" give just a and
    // b.
    return qEnvironmentVariable(kExtraPortsVariable).split(QLatin1Char(':'), Qt::SkipEmptyParts);
}

QList<PortEntry> availablePorts()
{
    QList<PortEntry> entries = systemPorts();
    QStringList names;
    for (const PortEntry &entry : qAsConst(entries))
        names.append(entry.name);
    const QStringList paths = extraPortNames();
    for (const QString &path : paths) {
        // The names list grows with the loop, so a path repeated within the variable is also added
        // once.
        if (names.contains(path))
            continue;
        names.append(path);
        PortEntry entry;
        entry.name = path;
        entries.append(entry);
    }
    return entries;
}

QStringList availablePortNames()
{
    QStringList names;
    const QList<PortEntry> ports = availablePorts();
    for (const PortEntry &entry : ports)
        names.append(entry.name);
    return names;
}

// Works only from its arguments, so the choice for either platform can be computed on any system.
// Windows ignores both lists.
QString defaultPortName(const QStringList &extraPorts, const QStringList &systemPorts, PortPlatform platform)
{
    const QString com1 = QStringLiteral("COM1");
    if (platform == PortPlatform::Windows)
        return com1;
    if (!extraPorts.isEmpty())
        return extraPorts.first();
    if (!systemPorts.isEmpty())
        return systemPorts.first();
    return com1;
}

QString defaultPortName(const QStringList &extraPorts, const QStringList &systemPorts)
{
    return defaultPortName(extraPorts, systemPorts, kThisPortPlatform);
}

QString defaultPortName()
{
    if (kThisPortPlatform == PortPlatform::Windows)
        return defaultPortName({}, {}, kThisPortPlatform); // no need to scan the ports
    return defaultPortName(extraPortNames(), systemPortNames(), kThisPortPlatform);
}

bool serialDeviceGone(const QSerialPort &port)
{
    const QString name = port.portName();
    // Without a name there is nothing to look up, so the device is not reported as gone.
    if (name.isEmpty())
        return false;
#ifdef Q_OS_WIN
    const auto ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : ports) {
        if (info.portName().compare(name, Qt::CaseInsensitive) == 0)
            return false;
    }
    return true;
#else
    // portName() drops the /dev/ prefix, so "ttyUSB0" becomes "/dev/ttyUSB0" again; an absolute
    // name is used as it stands.
    const QString path = name.startsWith(QLatin1Char('/')) ? name : QStringLiteral("/dev/") + name;
    // exists() follows symbolic links, so a link whose target has vanished counts as gone.
    return !QFileInfo::exists(path);
#endif
}

} // namespace corvalde
