#pragma once

#include <QByteArray>
#include <QString>

#include "sentrel/exchange/memoryimage.h"

namespace celvaro {

// The encrypted settings file ".cfg" (integers little-endian):
//
//   0      4     CRC-32 of every byte from offset 4 to the end
//   4      4     "RPEE"
//   8      185   record bytes 0-184, plain
//   193    4     n, the length of the cipher block (2304)
//   197    n     record bytes 185-2479 (the key table), AES-128-ECB, PKCS#7
//   197+n  2057  record bytes 2480-4536, plain
//   2254+n 16    the four identification values, signed 32-bit
//
// 4574 bytes in all.
class ConfigFile
{
public:
    static constexpr int kRecordSize = 4537;
    static constexpr int kPlainHead = 185;      // record bytes 0-184
    static constexpr int kCipherPlain = 2295;   // record bytes 185-2479
    static constexpr int kCipherSize = 2304;    // 2295 bytes padded to whole blocks
    static constexpr int kTailFirst = kPlainHead + kCipherPlain; // 2480
    static constexpr int kTailSize = kRecordSize - kTailFirst;   // 2057
    static constexpr int kIdentSize = 16;
    static constexpr int kLengthOffset = 193;
    static constexpr int kCipherOffset = 197;
    static constexpr int kFixedSize = 2270; // everything but the cipher block
    static constexpr int kFileSize = kFixedSize + kCipherSize; // 4574
    static const QByteArray kSignature; // "RPEE"

    enum Result : int {
        Done = 0,
        CannotOpen = -1,  // also: cannot be created or written
        BadCrc = -2,
        BadSignature = -3,
        BadLayout = -4,   // length field, file length or cipher block not as written
    };

    static const QString kSaveFilter;    // "Configuration files (*.cfg)|*.cfg|All files (*.*)|*.*"
    static const QString kOpenFilter;    // "Config file (.cfg)|*.cfg|Firmware (.bin)|*.bin"

    // The whole file; empty when the record is not 4537 bytes or the cipher fails.
    static QByteArray encode(const QByteArray &record, const sentrel::DeviceIdent &ident, const QByteArray &key);
    // Parses into fresh values; record and ident are written only on Done.
    static Result decode(const QByteArray &bytes, const QByteArray &key, QByteArray *record,
                         sentrel::DeviceIdent *ident);
};

// All or nothing: an existing file stays as it was when the save fails.
int SaveConfigFile(const QString &path, const QByteArray &record, const sentrel::DeviceIdent &ident,
                   const QByteArray &key);
int LoadConfigFile(const QString &path, QByteArray *record, sentrel::DeviceIdent *ident, const QByteArray &key);

} // namespace celvaro
