#pragma once

#include <QString>

#include "common/serial/serialline.h"
#include "sentrel/exchange/comport.h"

namespace corvalde {
class IniFile;
}

namespace sentrel {

// The port component's stored properties: its basic settings in an ini
// section named after the component, as the configurators keep them beside
// the program. Keys: Port, BaudRate ("9600", or "Custom" with CustomBaudRate),
// StopBits ("1", "1.5", "2"), DataBits ("5".."8"), Parity ("None", "Odd",
// "Even", "Mark", "Space"), FlowControl ("None", "Hardware", "Software").
namespace comportstore {
constexpr const char kSection[] = "ComPort";
constexpr const char kPort[] = "Port";
constexpr const char kBaudRate[] = "BaudRate";
constexpr const char kCustomBaudRate[] = "CustomBaudRate";
constexpr const char kStopBits[] = "StopBits";
constexpr const char kDataBits[] = "DataBits";
constexpr const char kParity[] = "Parity";
constexpr const char kFlowControl[] = "FlowControl";
constexpr const char kCustom[] = "Custom";
} // namespace comportstore

corvalde::SerialLine LineOf(const ComPort::Settings &settings);
void ApplyLine(ComPort::Settings &settings, const corvalde::SerialLine &line);

// Keys that are missing or hold a text the component does not know keep the
// component's current value.
void LoadComPortSettings(ComPort &port, const corvalde::IniFile &ini,
                         const QString &section = QString::fromLatin1(comportstore::kSection));
// False when the ini file could not be written.
bool StoreComPortSettings(const ComPort &port, corvalde::IniFile &ini,
                          const QString &section = QString::fromLatin1(comportstore::kSection));

} // namespace sentrel
