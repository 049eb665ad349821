/*
 * Builds the port choices from the system's list and an environment variable, and judges by that
 * same list on Windows, or by the file system elsewhere, whether a port still exists; neither
 * function opens a port.
 */
#include "common/serialports.h"

#include <QFileInfo>
#include <QSerialPort>
#include <QSerialPortInfo>

namespace corvalde {

QStringList availablePortNames()
{
    QStringList names;
    const auto ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : ports)
        names.append(info.portName());
    const QString extra = qEnvironmentVariable(kExtraPortsVariable);
    const QStringList paths = extra.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString &path : paths) {
        if (!names.contains(path))
            names.append(path);
    }
    return names;
}

bool serialDeviceGone(const QSerialPort &port)
{
    const QString name = port.portName();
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
    // QSerialPort drops a leading /dev/ from its name, so ttyS0 is looked up as /dev/ttyS0 while
    // /tmp/vport stays as it is.
    const QString path = name.startsWith(QLatin1Char('/')) ? name : QStringLiteral("/dev/") + name;
    return !QFileInfo::exists(path);
#endif
}

} // namespace corvalde
