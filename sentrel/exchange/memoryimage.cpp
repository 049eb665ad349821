/*
 * Decodes the device's identification answer and moves the settings record in and out of the start
 * of the fixed-size memory image. Copying tolerates short buffers by filling up with zeros, and
 * the layout decides how many bytes belong to the record.
 */
#include "sentrel/exchange/memoryimage.h"

#include <cstring>

namespace sentrel {

namespace {

int upperHexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

bool DecodeIdentAnswer(const QByteArray &answer, DeviceIdent *ident, QString *error)
{
    DeviceIdent decoded;
    // Each pair gives 0..255, for example "4F" gives 16 * 4 + 15 = 79. Characters after the eighth
    // are ignored.
    for (int k = 0; k < 4; ++k) {
        // A missing byte reads as zero, which is no digit either.
        const char hi = answer.size() > 2 * k ? answer.at(2 * k) : '\0';
        const char lo = answer.size() > 2 * k + 1 ? answer.at(2 * k + 1) : '\0';
        const int h = upperHexDigit(hi);
        const int l = upperHexDigit(lo);
        if (h < 0 || l < 0) {
            if (error) {
                QString pair;
                // A missing character is left out of the message, so an answer ending in a lone
                // "4" reports '$4'.
                for (char c : {hi, lo})
                    pair += c ? QString(QLatin1Char(c)) : QString();
                *error = QStringLiteral("'$%1' is not a valid integer value").arg(pair);
            }
            return false;
        }
        decoded.values[size_t(k)] = 16 * h + l;
    }
    if (ident)
        *ident = decoded;
    return true;
}

QByteArray NewDeviceImage()
{
    return QByteArray(kImageSize, '\0');
}

void ClearDeviceConfig(QByteArray &record, const RecordLayout &layout)
{
    record = QByteArray(layout.length, '\0');
}

void CopyConfigToImage(const QByteArray &record, QByteArray &image, const RecordLayout &layout)
{
    if (image.size() < kImageSize)
        image.append(QByteArray(kImageSize - image.size(), '\0'));
    // A record shorter than the layout replaces only the bytes it has; the image keeps the others.
    const int n = qMin(layout.length, record.size());
    std::memcpy(image.data(), record.constData(), size_t(n));
}

void CopyConfigFromImage(QByteArray &record, const QByteArray &image, const RecordLayout &layout)
{
    record = image.left(layout.length);
    if (record.size() < layout.length)
        record.append(QByteArray(layout.length - record.size(), '\0'));
}

} // namespace sentrel
