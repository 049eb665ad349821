/*
 * Moves a port's basic line settings between the component and an ini section. Loading starts from
 * the port's current line, lets each readable key replace one value, and applies the result in a
 * single setSettings call. Storing writes the same keys back and combines the results of the
 * writes into one answer.
 */
#include "sentrel/exchange/comportstore.h"

#include "common/core/inifile.h"

namespace sentrel {

using namespace comportstore;
namespace text = corvalde::serialtext;

corvalde::SerialLine LineOf(const ComPort::Settings &settings)
{
    // Returning the derived settings as the base type copies the line part alone; buffer size and
    // time-outs are left behind.
    return settings;
}

void ApplyLine(ComPort::Settings &settings, const corvalde::SerialLine &line)
{
    // Assigns the base part alone, so the buffer size and read time-outs in settings survive.
    static_cast<corvalde::SerialLine &>(settings) = line;
}

void LoadComPortSettings(ComPort &port, const corvalde::IniFile &ini, const QString &section)
{
    corvalde::SerialLine line = LineOf(port.settings());
    const auto key = [](const char *k) { return QString::fromLatin1(k); };
    line.port = ini.readString(section, key(kPort), line.port);
    const QString rate = ini.readString(section, key(kBaudRate), QString());
    bool ok = false;
    const int value = rate.toInt(&ok);
    // A positive number is the rate itself; the text "Custom" fails toInt and sends the lookup to
    // CustomBaudRate. A missing or zero rate leaves the current one.
    if (ok && value > 0) {
        line.baudRate = value;
    } else if (rate.compare(key(kCustom), Qt::CaseInsensitive) == 0) {
        const int custom = ini.readInteger(section, key(kCustomBaudRate), 0);
        if (custom > 0)
            line.baudRate = custom;
    }
    text::parseStopBits(ini.readString(section, key(kStopBits), QString()), &line.stopBits);
    text::parseDataBits(ini.readString(section, key(kDataBits), QString()), &line.dataBits);
    text::parseParity(ini.readString(section, key(kParity), QString()), &line.parity);
    text::parseFlowControl(ini.readString(section, key(kFlowControl), QString()), &line.flowControl);
    ComPort::Settings settings = port.settings();
    ApplyLine(settings, line);
    port.setSettings(settings);
}

bool StoreComPortSettings(const ComPort &port, corvalde::IniFile &ini, const QString &section)
{
    const ComPort::Settings &s = port.settings();
    const auto key = [](const char *k) { return QString::fromLatin1(k); };
    const bool standard = text::isStandardBaudRate(s.baudRate);
    bool ok = ini.writeString(section, key(kPort), s.port);
    // The write stands left of && so that it runs even after an earlier one failed; ok then stays
    // false.
    ok = ini.writeString(section, key(kBaudRate), standard ? QString::number(s.baudRate) : key(kCustom)) && ok;
    if (!standard)
        ok = ini.writeInteger(section, key(kCustomBaudRate), s.baudRate) && ok;
    ok = ini.writeString(section, key(kStopBits), text::stopBitsText(s.stopBits)) && ok;
    ok = ini.writeString(section, key(kDataBits), QString::number(text::dataBitsValue(s.dataBits))) && ok;
    ok = ini.writeString(section, key(kParity), text::parityName(s.parity)) && ok;
    ok = ini.writeString(section, key(kFlowControl), text::flowControlName(s.flowControl)) && ok;
    return ok;
}

} // namespace sentrel
