/*
 * Converts between bytes and text of hexadecimal numbers, with a lenient and a strict way back
 * from blank-separated text.
 */
#include "common/hextext.h"

#include <QStringList>

namespace corvalde {

QString hexByte(quint8 byte)
{
    // Padded to two digits, in lowercase: 10 gives "0a".
    return QStringLiteral("%1").arg(uint(byte), 2, 16, QLatin1Char('0'));
}

QString toHexText(const QByteArray &bytes, const QString &separator)
{
    QString text;
    text.reserve(bytes.size() * (2 + separator.size()));
    for (int i = 0; i < bytes.size(); ++i) {
        if (i)
            text += separator;
        text += hexByte(quint8(bytes.at(i)));
    }
    return text;
}

// A piece that is no hex number becomes 0 and a longer one keeps its low byte ("1ff" gives 0xFF),
// so there is one byte for each piece.
QByteArray hexPiecesToBytes(const QString &text)
{
    QByteArray bytes;
    const QStringList pieces = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    bytes.reserve(pieces.size());
    for (const QString &piece : pieces) {
        bool ok = false;
        const qulonglong v = piece.toULongLong(&ok, 16);
        bytes.append(char(ok ? (v & 0xFF) : 0));
    }
    return bytes;
}

bool hexTextToBytes(const QString &text, QByteArray *bytes)
{
    QByteArray out;
    const QStringList pieces = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &piece : pieces) {
        bool ok = false;
        const uint v = piece.toUInt(&ok, 16);
        // One bad or overlong piece fails the whole text, and *bytes then stays untouched; an
        // empty text succeeds with no bytes.
        if (!ok || piece.size() > 2)
            return false;
        out.append(char(v));
    }
    *bytes = out;
    return true;
}

} // namespace corvalde
