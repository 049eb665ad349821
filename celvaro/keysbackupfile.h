#pragma once

#include <QByteArray>
#include <QString>

namespace celvaro {

// The keys backup file ".dat": the installer and group-zone keys (record
// bytes 1904-2479, the key entries with indexes 191-254 counted from 0).
//
//   0    4    "RPEE"
//   4    592  the 576 bytes, AES-128-ECB, PKCS#7
//   596  4    CRC-32 of bytes 0-595, little-endian
//
// 600 bytes in all.
class KeysBackupFile
{
public:
    static constexpr int kFirst = 1904;
    static constexpr int kBlockSize = 576;
    static constexpr int kFileSize = 600;
    static constexpr int kMinimumSize = 12;

    static const QString kFilter;           // "Data files (*.dat)|*.dat"
    static const QString kBadFormat;        // "Файл поврежден или имеет неверный формат."
    static const QString kBadSignature;     // "Неверная сигнатура файла."
    static const QString kBadCrc;           // "Ошибка CRC32. Файл изменен или поврежден."
    static const QString kTooFewKeys;       // "В файле недостаточно данных для 64 ключей."

    // The whole file; empty when the record is too short or the cipher fails.
    static QByteArray encode(const QByteArray &record, const QByteArray &key);
    // The first 576 bytes the file decrypts to; false with the reason in *error,
    // block untouched.
    static bool decode(const QByteArray &bytes, const QByteArray &key, QByteArray *block, QString *error);
};

} // namespace celvaro
