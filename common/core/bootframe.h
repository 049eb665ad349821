#pragma once

#include <QByteArray>

#include "common/core/answerlimit.h"

namespace corvalde {

// Boot-loader frame: 0xFA, LEN, code, payload, CRC-16 over LEN..payload, low
// byte first. LEN counts the code, the payload and the two CRC bytes.
constexpr char kBootStart = char(0xFA);
constexpr int kBootMaxPayload = 252; // LEN is one byte

// The numbers are the parse codes callers keep in their records.
enum class BootParseError : int {
    None = 0,
    Empty = 2,
    NoStart = 4,
    Truncated = 6,
    BadLength = 7,
    BadCrc = 8,
};

// How a protocol reads the LEN byte of an answer. Where it is signed, 0x80 to
// 0xFF are negative and so below the least length of 3.
enum class BootLenReading {
    Unsigned,
    Signed,
};

struct BootFrame
{
    BootParseError error = BootParseError::Empty;
    quint8 code = 0;
    QByteArray payload;
};

// The longest answer a reading takes: 0xFA, LEN and the LEN bytes it counts.
constexpr AnswerLimit bootAnswerLimit(BootLenReading reading)
{
    return AnswerLimit::frame(2, reading == BootLenReading::Signed ? 127 : 255);
}

// Empty for a payload of more than kBootMaxPayload bytes, which LEN cannot count.
QByteArray buildBootFrame(quint8 code, const QByteArray &payload = QByteArray());
// Parses the first frame that starts at the first 0xFA; bytes around it are ignored.
BootFrame parseBootFrame(const QByteArray &bytes, BootLenReading reading);

} // namespace corvalde
