/*
 * Runs zlib's CRC-32 over a whole byte array, starting from zlib's own initial value.
 */
#include "common/core/crc32.h"

#include <zlib.h>

namespace corvalde {

quint32 crc32(const QByteArray &bytes)
{
    uLong crc = ::crc32(0L, Z_NULL, 0);
    crc = ::crc32(crc, reinterpret_cast<const Bytef *>(bytes.constData()), uInt(bytes.size()));
    return quint32(crc);
}

} // namespace corvalde
