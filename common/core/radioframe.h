#pragma once

#include <QByteArray>

#include "common/core/answerlimit.h"

namespace corvalde {

// Radio-system frames start with 0xC1 (request) or 0xC2 (answer). After the
// first byte every 0xC0, 0xC1 or 0xC2 travels as 0xC0, byte ^ 0xC0.
constexpr char kRadioEscape = char(0xC0);
constexpr char kRadioRequestStart = char(0xC1);
constexpr char kRadioAnswerStart = char(0xC2);

// How a reader undoes the stuffing. An escape followed by 0, 1 or 2 stands for
// 0xC0, 0xC1 or 0xC2 under every rule; the readers of the system differ in
// what they make of the pairs no sender writes, and each keeps its own.
struct RadioStuffingRules
{
    // An escape followed by a byte b above 2.
    enum class WideEscape {
        Added,    // stands for (b + 0xC0) modulo 256
        Xored,    // stands for b ^ 0xC0
        Rejected, // refuses the frame
        Kept,     // stays as the byte 0xC0, and b is read on its own
    };
    // An escape that is the last byte.
    enum class LastEscape {
        Rejected, // refuses the frame
        Kept,     // stays as the byte 0xC0
        Held,     // waits for the byte that comes next (answers taken chunk by chunk)
    };

    WideEscape wide;
    LastEscape last;
    bool bareStartRejected; // an unescaped 0xC1 or 0xC2 refuses the frame
};

// What a sender's own stuffing always satisfies, and nothing else: no bare
// start byte, no escape last, no escape followed by a byte above 2.
constexpr RadioStuffingRules kStrictRadioStuffing{RadioStuffingRules::WideEscape::Rejected,
                                                  RadioStuffingRules::LastEscape::Rejected, true};

// Undoes the stuffing one byte at a time, under one set of rules: for a
// reader that takes an answer chunk by chunk, or a whole frame at once.
class RadioUnstuffer
{
public:
    // escapeHeld: an escape taken before (the last byte of an earlier chunk)
    // pairs with the first byte taken now.
    explicit RadioUnstuffer(const RadioStuffingRules &rules, bool escapeHeld = false)
        : m_rules(rules), m_held(escapeHeld)
    {
    }

    // Appends what one stuffed byte stands for to out: nothing while it
    // holds an escape, else one byte, or two where a kept escape goes first.
    // False when the rules refuse it; out is then as it was.
    bool take(quint8 b, QByteArray &out);
    // No more bytes: what the rules make of an escape held last. False when
    // they refuse it; a kept one is appended, a held one stays held.
    bool finish(QByteArray &out);
    bool escapeHeld() const { return m_held; }

private:
    RadioStuffingRules m_rules;
    bool m_held;
};

// Stuffs everything from offset `from` on; bytes before it are copied as they are.
QByteArray stuffRadioFrame(const QByteArray &frame, int from = 1);
// Reverses the stuffing from offset `from` on under rules; bytes before it
// are copied as they are. False, out untouched, when the rules refuse the
// frame. An escape held last is left out.
bool unstuffRadioFrame(const QByteArray &frame, QByteArray *out, int from, const RadioStuffingRules &rules);
// Under the strict rules: false for a bare 0xC1/0xC2, an escape at the end or
// an escape followed by a byte above 2.
bool unstuffRadioFrame(const QByteArray &frame, QByteArray *out, int from = 1);

// The envelope, before stuffing:
//   start, level, address, flags, LEN, LEN body bytes, CRC-16 low byte first
// with the CRC over every byte before it. The level's low seven bits name the
// protocol; its top bit sends the frame on through the coordinator.
constexpr int kRadioHeaderSize = 5;  // start .. LEN
constexpr int kRadioMinimumSize = 8; // header, one body byte, CRC
constexpr int kRadioCrcSize = 2;
// LEN is read signed: 127 is the longest body a frame carries.
constexpr int kRadioMaxBody = 127;
// The longest answer on the line: the whole frame after its start byte in escape pairs.
constexpr AnswerLimit kRadioAnswerLimit = AnswerLimit::frame(kRadioHeaderSize, kRadioMaxBody, kRadioCrcSize).stuffed();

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

// A stuffed request frame (0xC1 first); empty for a body of more than
// kRadioMaxBody bytes, which LEN cannot announce.
QByteArray buildRadioRequest(quint8 level, quint8 address, quint8 flags, const QByteArray &body);
// Parses the answer that begins at the last 0xC2 of bytes (bytes before it,
// an echo or noise, are passed over). protocol: the low seven bits the level
// must carry. An escape that is the last byte is BadStuffing, marked
// incomplete while the frame before it is.
RadioFrame parseRadioAnswer(const QByteArray &bytes, quint8 protocol);

} // namespace corvalde
