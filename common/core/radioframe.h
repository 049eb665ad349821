#pragma once

#include <QByteArray>

namespace corvalde {

// Radio-system frames start with 0xC1 (request) or 0xC2 (answer). After the
// first byte every 0xC0, 0xC1 or 0xC2 travels as 0xC0, byte ^ 0xC0.
constexpr char kRadioEscape = char(0xC0);
constexpr char kRadioRequestStart = char(0xC1);
constexpr char kRadioAnswerStart = char(0xC2);

// Stuffs everything from offset `from` on; bytes before it are copied as they are.
QByteArray stuffRadioFrame(const QByteArray &frame, int from = 1);
// Reverses the stuffing from offset `from` on. False for a bare 0xC1/0xC2, an
// escape at the end or an escape followed by a byte above 2.
bool unstuffRadioFrame(const QByteArray &frame, QByteArray *out, int from = 1);

// The envelope, before stuffing:
//   start, level, address, flags, LEN, LEN body bytes, CRC-16 low byte first
// with the CRC over every byte before it. The level's low seven bits name the
// protocol; its top bit sends the frame on through the coordinator.
constexpr int kRadioHeaderSize = 5;  // start .. LEN
constexpr int kRadioMinimumSize = 8; // header, one body byte, CRC

// Results of parsing an answer. The numbers are the parse codes callers keep
// in their records.
enum class RadioParseResult : int {
    Ok = 0,
    BadStuffing = 1, // a bare start byte or a bad escape inside the frame
    Empty = 2,
    TooShort = 3,    // fewer bytes than the smallest frame
    NoStart = 4,
    WrongLevel = 5,  // another protocol's frame
    Truncated = 6,   // fewer bytes than LEN announces
    BadLength = 7,   // LEN of zero or above 127
    BadCrc = 8,
};

// True for results that more bytes from the line may still turn into a frame
// (a bare escape last may be one too: see RadioFrame::incomplete).
constexpr bool radioFrameIncomplete(RadioParseResult result)
{
    return result == RadioParseResult::Empty || result == RadioParseResult::TooShort
           || result == RadioParseResult::Truncated;
}

struct RadioFrame
{
    RadioParseResult result = RadioParseResult::Empty;
    // More bytes from the line may still make a frame of these: an incomplete
    // result, or a bare escape last (BadStuffing) after bytes that are one.
    bool incomplete = true;
    quint8 level = 0;
    quint8 address = 0;
    quint8 flags = 0;
    QByteArray body; // the LEN bytes; an answer's first one is its status
};

// A stuffed request frame (0xC1 first).
QByteArray buildRadioRequest(quint8 level, quint8 address, quint8 flags, const QByteArray &body);
// Parses the answer that begins at the last 0xC2 of bytes (bytes before it,
// an echo or noise, are passed over). protocol: the low seven bits the level
// must carry. An escape that is the last byte is BadStuffing, marked
// incomplete while the frame before it is.
RadioFrame parseRadioAnswer(const QByteArray &bytes, quint8 protocol);

} // namespace corvalde
