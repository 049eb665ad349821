#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace corvalde {

// CRC-16/MCRF4XX: reflected polynomial 0x8408, initial 0xFFFF, no final XOR.
// Every frame of the suite carries it low byte first.
constexpr quint16 kCrc16Init = 0xFFFF;

quint16 crc16(const char *data, int size, quint16 crc = kCrc16Init);
quint16 crc16(const QByteArray &bytes);
// CRC of bytes [from, to); an empty or inverted range gives 0xFFFF.
quint16 crc16(const QByteArray &bytes, int from, int to);
void appendCrc16(QByteArray &frame, quint16 crc);
// Reads a CRC stored low byte first at pos; pos must leave two bytes.
quint16 storedCrc16(const QByteArray &bytes, int pos);

} // namespace corvalde
