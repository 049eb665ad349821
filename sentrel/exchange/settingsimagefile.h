#pragma once

#include <QByteArray>
#include <QString>

#include "sentrel/exchange/memoryimage.h"

namespace sentrel {

// The ".bin" settings file: the 8192-byte image, then the four identification
// values as 32-bit little-endian numbers. No header, no checksum.
class SettingsImageFile
{
public:
    static constexpr int kFileSize = kImageSize + 16; // 8208
    static const QString kSaveFilter;  // "Firmware file (.bin)|*.bin"
    static const QString kOpenFilter;  // "Firmware file (.bin)|*.bin|All files|*"
    static const QString kDefaultName; // "default"
    static const QString kDefaultSuffix; // ".bin"

    static QByteArray encode(const QByteArray &image, const DeviceIdent &ident);
    // False unless bytes is exactly one file; outputs untouched then.
    static bool decode(const QByteArray &bytes, QByteArray *image, DeviceIdent *ident, QString *error);

    // All or nothing: an existing file stays as it was when the write fails.
    static bool save(const QString &path, const QByteArray &image, const DeviceIdent &ident, QString *error);
    // Refuses a file of any other length than 8208 bytes with a message; image and ident stay unchanged then.
    static bool load(const QString &path, QByteArray *image, DeviceIdent *ident, QString *error);
};

} // namespace sentrel
