/*
 * Packs one slice of the device record into a signed, encrypted file and takes it apart again.
 * decode() goes from the outside in: size, signature, CRC, then decryption, so the first check
 * that fails names the error.
 */
#include "celvaro/keysbackupfile.h"

#include <QtEndian>

#include "celvaro/configfile.h"
#include "celvaro/filecipher.h"
#include "common/core/crc32.h"

namespace celvaro {

const QString KeysBackupFile::kFilter = QStringLiteral("Data files (*.dat)|*.dat");
const QString KeysBackupFile::kBadFormat = QStringLiteral("Файл поврежден или имеет неверный формат.");
const QString KeysBackupFile::kBadSignature = QStringLiteral("Неверная сигнатура файла.");
const QString KeysBackupFile::kBadCrc = QStringLiteral("Ошибка CRC32. Файл изменен или поврежден.");
const QString KeysBackupFile::kTooFewKeys = QStringLiteral("В файле недостаточно данных для 64 ключей.");

QByteArray KeysBackupFile::encode(const QByteArray &record, const QByteArray &key)
{
    // The record must reach the end of the slice: 1904 + 576 = 2480 bytes.
    if (record.size() < kFirst + kBlockSize)
        return QByteArray();
    const QByteArray cipher = filecipher::encrypt(key, record.mid(kFirst, kBlockSize));
    if (cipher.isEmpty())
        return QByteArray();
    // The CRC covers signature and cipher, so it is computed before its own four bytes are
    // appended.
    QByteArray file = ConfigFile::kSignature + cipher;
    char crc[4];
    qToLittleEndian(corvalde::crc32(file), crc);
    file.append(crc, 4);
    return file;
}

bool KeysBackupFile::decode(const QByteArray &bytes, const QByteArray &key, QByteArray *block, QString *error)
{
    if (bytes.size() < kMinimumSize) {
        *error = kBadFormat;
        return false;
    }
    if (!bytes.startsWith(ConfigFile::kSignature)) {
        *error = kBadSignature;
        return false;
    }
    // In a 600-byte file the CRC starts at 596, and the cipher takes the 592 bytes from 4 on.
    const int crcAt = bytes.size() - 4;
    if (corvalde::crc32(bytes.left(crcAt)) != qFromLittleEndian<quint32>(bytes.constData() + crcAt)) {
        *error = kBadCrc;
        return false;
    }
    const QByteArray cipher = bytes.mid(4, crcAt - 4);
    QByteArray plain;
    // The result is kept, not acted on yet, because the size check below has to come first.
    const bool decrypted = filecipher::decrypt(key, cipher, &plain);
    // A block too short for 64 keys says so whatever its padding; a longer
    // one that does not decrypt (another key, re-padded) is not ours.
    if (cipher.size() < kBlockSize || (decrypted && plain.size() < kBlockSize)) {
        *error = kTooFewKeys;
        return false;
    }
    if (!decrypted) {
        *error = kBadFormat;
        return false;
    }
    *block = plain.left(kBlockSize);
    return true;
}

} // namespace celvaro
