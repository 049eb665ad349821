#pragma once

#include <QByteArray>
#include <QString>

namespace corvalde {

// Two lowercase digits, zero padded ("0a").
QString hexByte(quint8 byte);
// Bytes as lowercase pairs joined by separator, none at the end ("c1 86 00").
QString toHexText(const QByteArray &bytes, const QString &separator = QStringLiteral(" "));
// Lenient reading of blank-separated hex pieces: empty pieces are skipped, each
// piece keeps its low eight bits and a piece that is no hex number gives 0.
QByteArray hexPiecesToBytes(const QString &text);
// Strict reading of blank-separated two-digit pairs; false on any bad piece.
bool hexTextToBytes(const QString &text, QByteArray *bytes);

} // namespace corvalde
