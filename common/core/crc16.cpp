/*
 * Computes the CRC with one table step per byte and stores or reads it in frames. The byte array
 * overloads hand their range to the pointer version.
 */
#include "common/core/crc16.h"

namespace corvalde {

namespace {
struct Crc16Table
{
    quint16 v[256];
    // Each entry is the register after eight shifts of its index, worked out at compile time.
    constexpr Crc16Table() : v()
    {
        for (int i = 0; i < 256; ++i) {
            quint16 c = quint16(i);
            for (int b = 0; b < 8; ++b)
                c = (c & 1) ? quint16((c >> 1) ^ 0x8408) : quint16(c >> 1);
            v[i] = c;
        }
    }
};
constexpr Crc16Table kTable;
} // namespace

// Passing an earlier result as crc continues it over the next piece of data.
quint16 crc16(const char *data, int size, quint16 crc)
{
    for (int i = 0; i < size; ++i)
        crc = quint16((crc >> 8) ^ kTable.v[(crc ^ quint8(data[i])) & 0xFF]);
    return crc;
}

quint16 crc16(const QByteArray &bytes)
{
    return crc16(bytes.constData(), bytes.size());
}

quint16 crc16(const QByteArray &bytes, int from, int to)
{
    // Clamped first, so the pointer stays inside the array.
    from = qMax(from, 0);
    to = qMin(to, bytes.size());
    if (to <= from)
        return kCrc16Init;
    return crc16(bytes.constData() + from, to - from);
}

void appendCrc16(QByteArray &frame, quint16 crc)
{
    // 0x1234 goes out as 0x34, 0x12.
    frame.append(char(crc & 0xFF));
    frame.append(char(crc >> 8));
}

quint16 storedCrc16(const QByteArray &bytes, int pos)
{
    return quint16(quint8(bytes.at(pos)) | (quint8(bytes.at(pos + 1)) << 8));
}

} // namespace corvalde
