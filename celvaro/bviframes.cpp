/*
 * Builds the frames sent to the indication units and computes the two checksums used with them.
 * The builders append command, header and payload in wire order and finish with sealed, which must
 * come last because its CRC covers the bytes already in the frame. No state is shared, so the
 * calls may come in any order.
 */
#include "celvaro/bviframes.h"

#include <QtEndian>

#include "common/core/crc16.h"

namespace celvaro::bvi {
namespace {

void appendU32(QByteArray &frame, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    frame.append(bytes, 4);
}

QByteArray sealed(QByteArray frame)
{
    corvalde::appendCrc16(frame, BviCrc16(frame));
    return frame;
}

} // namespace

quint16 BviCrc16(const QByteArray &bytes)
{
    return corvalde::crc16(bytes);
}

quint8 OneWireCrc8(const QByteArray &bytes)
{
    quint8 crc = 0;
    for (const char c : bytes) {
        quint8 b = quint8(c);
        for (int bit = 0; bit < 8; ++bit) {
            // Bits are taken lowest first, to suit the right-shifting register. The single byte
            // 0x01 leaves 0x8C after its first bit and 0x5E after the eighth.
            const bool mix = (crc ^ b) & 0x01;
            crc >>= 1;
            if (mix)
                crc ^= 0x8C;
            b >>= 1;
        }
    }
    return crc;
}

QByteArray ProbeFrame(int address, quint32 counter)
{
    QByteArray frame;
    frame.append(char(kStart)).append(char(Command::Probe)).append(char(address));
    appendU32(frame, counter);
    frame.append('\0');
    return sealed(frame);
}

QByteArray ColourFrame(int address, Colour colour)
{
    const bool red = colour == Colour::Red;
    QByteArray frame;
    frame.append(char(kStart)).append(char(Command::Colour)).append(char(address));
    frame.append(QByteArray(3, '\0'));
    frame.append(QByteArray(4, red ? char(0xFF) : '\0'));
    frame.append(QByteArray(4, char(0xFF)));
    frame.append(QByteArray(16, '\0'));
    frame.append(char(red ? 0xFE : 0x51)).append(char(red ? 0x01 : 0x00));
    return sealed(frame);
}

QByteArray RegistersFrame(quint32 counter, const std::array<bool, kUnits> &red)
{
    QByteArray frame;
    frame.append(char(kStart)).append(char(Command::Registers));
    appendU32(frame, counter);
    // Three bytes per unit, so eight units fill 24 of the 40 bytes.
    for (const bool r : red) {
        const char pair = r ? char(0x22) : '\0';
        frame.append(pair).append(pair).append('\0');
    }
    frame.append(QByteArray(8, '\0'));
    return sealed(frame);
}

} // namespace celvaro::bvi
