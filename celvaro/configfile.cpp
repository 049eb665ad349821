/*
 * Converts a settings record and its identification values to and from the encrypted settings
 * file, and saves or loads that file. Encoding cuts the record into a plain head, an encrypted
 * middle and a plain tail, then puts a CRC in front of the result. Decoding checks in the opposite
 * direction, CRC first, and hands out values only after the last check has passed. The same key is
 * needed both ways.
 */
#include "celvaro/configfile.h"

#include <QFile>
#include <QtEndian>

#include "celvaro/filecipher.h"
#include "common/core/crc32.h"
#include "common/core/savefile.h"

namespace celvaro {
namespace {

void appendU32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

quint32 u32At(const QByteArray &bytes, int pos)
{
    return qFromLittleEndian<quint32>(bytes.constData() + pos);
}

} // namespace

const QByteArray ConfigFile::kSignature = QByteArrayLiteral("RPEE");
const QString ConfigFile::kSaveFilter = QStringLiteral("Configuration files (*.cfg)|*.cfg|All files (*.*)|*.*");
const QString ConfigFile::kOpenFilter = QStringLiteral("Config file (.cfg)|*.cfg|Firmware (.bin)|*.bin");

QByteArray ConfigFile::encode(const QByteArray &record, const sentrel::DeviceIdent &ident, const QByteArray &key)
{
    if (record.size() != kRecordSize)
        return QByteArray();
    // Encrypted before the body is assembled because the length field written ahead of the block
    // needs the padded size, 2304 for 2295 bytes.
    const QByteArray cipher = filecipher::encrypt(key, record.mid(kPlainHead, kCipherPlain));
    if (cipher.isEmpty())
        return QByteArray();
    QByteArray body;
    body.reserve(kFixedSize + cipher.size());
    body.append(kSignature);
    body.append(record.left(kPlainHead));
    appendU32(body, quint32(cipher.size()));
    body.append(cipher);
    body.append(record.mid(kTailFirst, kTailSize));
    for (qint32 v : ident.values)
        appendU32(body, quint32(v));
    QByteArray file;
    // The CRC stands first in the file but covers the finished body, so it is computed last and
    // does not include itself.
    appendU32(file, corvalde::crc32(body));
    return file + body;
}

ConfigFile::Result ConfigFile::decode(const QByteArray &bytes, const QByteArray &key, QByteArray *record,
                                      sentrel::DeviceIdent *ident)
{
    // Too short to hold even the CRC, and u32At does no range check of its own.
    if (bytes.size() < 4)
        return BadCrc;
    const QByteArray body = bytes.mid(4);
    if (corvalde::crc32(body) != u32At(bytes, 0))
        return BadCrc;
    if (!body.startsWith(kSignature))
        return BadSignature;
    // Only the layout the program writes is taken: nothing is read past the
    // file, nothing written past the record.
    if (bytes.size() < kCipherOffset)
        return BadLayout;
    // The length field occupies bytes 193-196, which the size check above guarantees to exist.
    const quint32 n = u32At(bytes, kLengthOffset);
    if (n != quint32(kCipherSize) || bytes.size() != kFixedSize + kCipherSize)
        return BadLayout;
    QByteArray plain;
    if (!filecipher::decrypt(key, bytes.mid(kCipherOffset, kCipherSize), &plain) || plain.size() != kCipherPlain)
        return BadLayout;

    // Joins the three parts in record order: 185 + 2295 + 2057 = 4537 bytes. Offset 8 skips the
    // CRC and the signature.
    QByteArray fresh = bytes.mid(8, kPlainHead);
    fresh.append(plain);
    fresh.append(bytes.mid(kCipherOffset + kCipherSize, kTailSize));
    sentrel::DeviceIdent values;
    // 197 + 2304 + 2057 = 4558; the four 32-bit values from there end at 4574, the file length
    // checked above.
    const int identAt = kCipherOffset + kCipherSize + kTailSize;
    for (int i = 0; i < 4; ++i)
        values.values[size_t(i)] = qint32(u32At(bytes, identAt + 4 * i));
    *record = fresh;
    *ident = values;
    return Done;
}

int SaveConfigFile(const QString &path, const QByteArray &record, const sentrel::DeviceIdent &ident,
                   const QByteArray &key)
{
    const QByteArray file = ConfigFile::encode(record, ident, key);
    // An empty result means encoding failed; it is caught before the save so that no empty file
    // replaces an existing one. Both failures return CannotOpen.
    if (file.isEmpty() || !corvalde::SaveFile::save(path, file))
        return ConfigFile::CannotOpen;
    return ConfigFile::Done;
}

int LoadConfigFile(const QString &path, QByteArray *record, sentrel::DeviceIdent *ident, const QByteArray &key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return ConfigFile::CannotOpen;
    const QByteArray bytes = file.readAll();
    // readAll returns whatever it got before a failure, so the error state is checked to report a
    // read error as such and not as a bad CRC.
    if (file.error() != QFileDevice::NoError)
        return ConfigFile::CannotOpen;
    return ConfigFile::decode(bytes, key, record, ident);
}

} // namespace celvaro
