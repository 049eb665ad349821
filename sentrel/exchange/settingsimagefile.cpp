/*
 * Stores a memory image and its identification values as one flat file and reads them back. The
 * file is the image followed by four little-endian 32-bit values, with no header or checksum, so
 * the exact size is the only test of the format. save and load do the file handling and leave the
 * layout to encode and decode.
 */
#include "sentrel/exchange/settingsimagefile.h"

#include <QFile>
#include <QtEndian>

#include "common/core/savefile.h"

namespace sentrel {

const QString SettingsImageFile::kSaveFilter = QStringLiteral("Firmware file (.bin)|*.bin");
const QString SettingsImageFile::kOpenFilter = QStringLiteral("Firmware file (.bin)|*.bin|All files|*");
const QString SettingsImageFile::kDefaultName = QStringLiteral("default");
const QString SettingsImageFile::kDefaultSuffix = QStringLiteral(".bin");

QByteArray SettingsImageFile::encode(const QByteArray &image, const DeviceIdent &ident)
{
    // Cuts or zero-fills the image to exactly 8192 bytes, so that the values always start at the
    // same offset.
    QByteArray bytes = image.left(kImageSize);
    if (bytes.size() < kImageSize)
        bytes.append(QByteArray(kImageSize - bytes.size(), '\0'));
    for (qint32 v : ident.values) {
        char le[4];
        qToLittleEndian<qint32>(v, le);
        bytes.append(le, 4);
    }
    return bytes;
}

bool SettingsImageFile::decode(const QByteArray &bytes, QByteArray *image, DeviceIdent *ident, QString *error)
{
    // Must come first: the reads below use fixed offsets and do not check the length.
    if (bytes.size() != kFileSize) {
        if (error)
            *error = QStringLiteral("Неверный размер файла настроек: %1 байт вместо %2").arg(bytes.size()).arg(kFileSize);
        return false;
    }
    DeviceIdent decoded;
    // Value k lies at 8192 + 4k, so value 3 starts at byte 8204.
    for (int k = 0; k < 4; ++k)
        decoded.values[size_t(k)] = qFromLittleEndian<qint32>(bytes.constData() + kImageSize + 4 * k);
    if (image)
        *image = bytes.left(kImageSize);
    if (ident)
        *ident = decoded;
    return true;
}

bool SettingsImageFile::save(const QString &path, const QByteArray &image, const DeviceIdent &ident, QString *error)
{
    corvalde::SaveFile file(path);
    if (!file.open()) {
        if (error)
            *error = QStringLiteral("Не удалось создать файл %1: %2").arg(path, file.errorString());
        return false;
    }
    // Success needs both the write and the commit; a failed write skips the commit.
    if (!file.write(encode(image, ident)) || !file.commit()) {
        if (error)
            *error = QStringLiteral("Не удалось записать файл %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

bool SettingsImageFile::load(const QString &path, QByteArray *image, DeviceIdent *ident, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Не удалось открыть файл %1: %2").arg(path, file.errorString());
        return false;
    }
    // One byte more than a file can hold is enough to tell a longer file.
    const QByteArray bytes = file.read(kFileSize + 1);
    // A short read also ends here as a wrong size, and image and ident then stay untouched.
    return decode(bytes, image, ident, error);
}

} // namespace sentrel
