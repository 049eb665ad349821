#pragma once

#include <QString>
#include <QStringList>

class QSerialPort;

namespace corvalde {

// Extra device paths (":"-separated) offered besides the system's ports, so that
// pseudo-terminals and virtual ports can be chosen.
constexpr const char kExtraPortsVariable[] = "CORVALDE_EXTRA_PORTS";

// The system's serial ports by name, then every extra path, without repeats.
QStringList availablePortNames();

// True when the port's device node has disappeared (a USB adapter pulled, the
// far end of a pseudo-terminal closed). A read on such a port returns nothing
// for ever, and the port should be treated as lost.
bool serialDeviceGone(const QSerialPort &port);

} // namespace corvalde
