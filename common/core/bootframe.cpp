/*
 * Builds and parses boot-loader frames held in byte arrays. The parser checks start, length and
 * CRC in that order and returns at the first failure, so code and payload are filled in only when
 * the error is None.
 */
#include "common/core/bootframe.h"

#include "common/core/crc16.h"

namespace corvalde {

QByteArray buildBootFrame(quint8 code, const QByteArray &payload)
{
    if (payload.size() > kBootMaxPayload)
        return QByteArray();
    QByteArray frame;
    frame.reserve(payload.size() + 5);
    frame.append(kBootStart);
    // Code and CRC add 3, so the longest payload, 252, gives exactly 255.
    frame.append(char(payload.size() + 3));
    frame.append(char(code));
    frame.append(payload);
    // The CRC starts at index 1, leaving out the start byte.
    appendCrc16(frame, crc16(frame, 1, frame.size()));
    return frame;
}

BootFrame parseBootFrame(const QByteArray &bytes, BootLenReading reading)
{
    BootFrame result;
    if (bytes.isEmpty())
        return result;
    const int start = bytes.indexOf(kBootStart);
    if (start < 0) {
        result.error = BootParseError::NoStart;
        return result;
    }
    const int lenPos = start + 1;
    if (lenPos >= bytes.size()) {
        result.error = BootParseError::Truncated;
        return result;
    }
    const int len = reading == BootLenReading::Signed ? int(qint8(bytes.at(lenPos))) : int(quint8(bytes.at(lenPos)));
    // The frame's last byte sits at lenPos + len, so that index must exist.
    if (lenPos + len >= bytes.size()) {
        result.error = BootParseError::Truncated;
        return result;
    }
    // A negative length passes the check above and stops here, before it can serve as an index.
    if (len < 3) {
        result.error = BootParseError::BadLength;
        return result;
    }
    const int crcPos = lenPos + len - 1;
    if (crc16(bytes, lenPos, crcPos) != storedCrc16(bytes, crcPos)) {
        result.error = BootParseError::BadCrc;
        return result;
    }
    result.error = BootParseError::None;
    result.code = quint8(bytes.at(lenPos + 1));
    result.payload = bytes.mid(lenPos + 2, len - 3);
    return result;
}

} // namespace corvalde
