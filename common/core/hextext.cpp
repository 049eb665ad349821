/*
 * Converts between bytes and hex text for logs and typed input. Both writers share
 * appendHexByte(), while the two readers split on blanks alike and differ in how they treat a bad
 * piece.
 */
#include "common/core/hextext.h"

#include <QStringList>

namespace corvalde {

namespace {
// Packet logs write every byte of every frame: two digits, no formatting call.
inline void appendHexByte(QString &text, quint8 byte)
{
    static const char digits[] = "0123456789abcdef";
    text += QLatin1Char(digits[byte >> 4]);
    text += QLatin1Char(digits[byte & 0x0F]);
}
} // namespace

QString hexByte(quint8 byte)
{
    QString text;
    text.reserve(2);
    appendHexByte(text, byte);
    return text;
}

QString toHexText(const QByteArray &bytes, const QString &separator)
{
    QString text;
    // Reserves one separator too many, which spares a special case for empty input.
    text.reserve(bytes.size() * (2 + separator.size()));
    for (int i = 0; i < bytes.size(); ++i) {
        if (i)
            text += separator;
        appendHexByte(text, quint8(bytes.at(i)));
    }
    return text;
}

QByteArray hexPiecesToBytes(const QString &text)
{
    QByteArray bytes;
    const QStringList pieces = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    bytes.reserve(pieces.size());
    for (const QString &piece : pieces) {
        bool ok = false;
        const qulonglong v = piece.toULongLong(&ok, 16);
        // "1ff" gives 0xff; a piece too large for 64 bits fails to convert and gives 0.
        bytes.append(char(ok ? (v & 0xFF) : 0));
    }
    return bytes;
}

bool hexTextToBytes(const QString &text, QByteArray *bytes)
{
    // Collected apart from the caller's array, which stays untouched when a piece is refused.
    QByteArray out;
    const QStringList pieces = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &piece : pieces) {
        bool ok = false;
        const uint v = piece.toUInt(&ok, 16);
        // The size test refuses "0ff", although its value would fit in a byte.
        if (!ok || piece.size() > 2)
            return false;
        out.append(char(v));
    }
    *bytes = out;
    return true;
}

} // namespace corvalde
