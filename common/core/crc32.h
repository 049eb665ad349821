#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace corvalde {

// Standard reflected CRC-32 (0xEDB88320), through zlib.
quint32 crc32(const QByteArray &bytes);

} // namespace corvalde
