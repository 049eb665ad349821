/*
 * Simulates indication units that share one bus. processInput cuts frames of a fixed length per
 * command off the input, drops those with a bad CRC-16 and logs the rest. Only a probe to a fitted
 * unit goes on to answerTo, which builds the reply from that unit's settings, including its
 * faults.
 */
#include "testing/sim/bvi/indicationunitsim.h"

#include "common/core/crc16.h"

namespace corvalde::sim {
namespace {

constexpr char kStart = char(0xC2);

// Request lengths by the command byte.
int requestLength(quint8 command)
{
    switch (command) {
    case 0x04: return 10; // probe
    case 0xF0: return 34; // colour
    case 0xFE: return 40; // registers
    // Zero marks an unknown command; processInput then drops the start byte as noise and searches
    // on.
    default: return 0;
    }
}

bool crcOk(const QByteArray &frame)
{
    const int n = frame.size();
    const quint16 stored = quint16(quint8(frame.at(n - 2)) | (quint8(frame.at(n - 1)) << 8));
    return corvalde::crc16(frame.left(n - 2)) == stored;
}

} // namespace

IndicationUnitSim::IndicationUnitSim(QObject *parent) : SimDevice(parent)
{
    // The times of logged frames count from construction.
    m_clock.start();
}

bool IndicationUnitSim::unitFaultFromName(const QString &name, UnitFault *fault)
{
    if (name == QLatin1String("none"))
        *fault = UnitFault::None;
    else if (name == QLatin1String("otheraddress"))
        *fault = UnitFault::OtherAddress;
    else if (name == QLatin1String("badcrc8"))
        *fault = UnitFault::BadCrc8;
    else
        return false;
    return true;
}

quint8 IndicationUnitSim::crc8(const QByteArray &bytes)
{
    // Dallas/Maxim 1-Wire: x^8 + x^5 + x^4 + 1, bits least significant first.
    quint8 crc = 0;
    for (const char c : bytes) {
        quint8 in = quint8(c);
        for (int i = 0; i < 8; ++i) {
            // Each bit shifts the CRC right and mixes in the reflected polynomial when the low
            // bits differ. The single byte 0x01 gives 0x5E.
            const quint8 mix = (crc ^ in) & 1;
            crc >>= 1;
            if (mix)
                crc ^= 0x8C;
            in >>= 1;
        }
    }
    return crc;
}

void IndicationUnitSim::processInput(QByteArray &input)
{
    while (!input.isEmpty()) {
        if (input.at(0) != kStart || (input.size() >= 2 && requestLength(quint8(input.at(1))) == 0)) {
            input.remove(0, 1); // noise between frames
            continue;
        }
        if (input.size() < 2)
            return;
        const int length = requestLength(quint8(input.at(1)));
        if (input.size() < length)
            return;
        const QByteArray frame = input.left(length);
        input.remove(0, length);
        // The whole frame is already off the input here, so a bad CRC costs its full length, not
        // just the start byte.
        if (!crcOk(frame))
            continue;
        const quint8 command = quint8(frame.at(1));
        if (command == 0xF0) {
            m_colour.append({m_clock.elapsed(), frame});
            continue;
        }
        if (command == 0xFE) {
            m_registers.append({m_clock.elapsed(), frame});
            continue;
        }
        // Logged before the address check, so probes to absent units are in the list too.
        m_probes.append(frame);
        const int address = quint8(frame.at(2));
        if (address < 1 || address > kUnits || !m_units[size_t(address - 1)].fitted)
            continue;
        if (!acceptRequest(frame))
            continue;
        sendAnswer(answerTo(frame));
    }
}

QByteArray IndicationUnitSim::answerTo(const QByteArray &probe) const
{
    const int address = quint8(probe.at(2));
    const Unit &u = m_units[size_t(address - 1)];
    QByteArray a;
    a.append(kStart).append(char(0x04));
    // Adding kUnits keeps the remainder from going negative for address 1: (1 + 8 - 2) % 8 + 1 =
    // 8.
    a.append(char(u.fault == UnitFault::OtherAddress ? (address + kUnits - 2) % kUnits + 1 : address));
    a.append(probe.mid(3, 4));
    a.append(char(u.dataLength));
    a.append(char(u.tamperOpen ? 0x80 : 0x00));
    // Nine is the status byte, seven ROM bytes and their CRC-8. A shorter ROM is padded with zeros
    // first, so the CRC-8 covers the padding.
    if (u.dataLength >= 9) {
        const QByteArray rom = u.rom.left(7).leftJustified(7, '\0');
        a.append(rom);
        const quint8 crc = crc8(rom);
        a.append(char(u.fault == UnitFault::BadCrc8 ? quint8(crc ^ 0x5A) : crc));
    }
    quint16 crc = corvalde::crc16(a);
    if (corruptCrc())
        crc ^= 0x0101;
    a.append(char(crc & 0xFF)).append(char(crc >> 8));
    // Cut after the CRC is added: a whole answer is 11 bytes, or 19 with the ROM code, and a lower
    // limit loses the end.
    return u.cutTo > 0 ? a.left(u.cutTo) : a;
}

} // namespace corvalde::sim
