#pragma once

#include <QByteArray>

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

// payload must not exceed kBootMaxPayload bytes.
QByteArray buildBootFrame(quint8 code, const QByteArray &payload = QByteArray());
// Parses the first frame that starts at the first 0xFA; bytes around it are ignored.
BootFrame parseBootFrame(const QByteArray &bytes, BootLenReading reading);

} // namespace corvalde
