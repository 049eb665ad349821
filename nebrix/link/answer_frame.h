#pragma once

#include <initializer_list>
#include <type_traits>

#include "common/core/answerlimit.h"
#include "common/core/crc16.h"
#include "nebrix/link/message.h"

// The answer layout the device and its boot loader share, and the parser
// that fills a request's record from the bytes collected for it.
//  - Layout: 0xFA, LEN (little-endian, lengthBytes wide), status, data,
//    CRC-16 low byte first. LEN counts status, data and CRC; the CRC covers
//    LEN .. data.
//  - Bytes before the first 0xFA and after the CRC are ignored; a stray first
//    0xFA fails the parse, no later one is tried.
//  - Positions are as wide as LEN: only the first 256 (boot loader) or 65536
//    (device) bytes received are looked at, a 0xFA first found at the last of
//    those positions counts as none, and a frame must end within them.
//  - The parse sets the record's error code and, for a correct frame, appends
//    its data; it returns the status byte, or -1 when the frame is not correct.
int parseAnswerFrame(message &mess, int lengthBytes);

// Bytes before an answer's first 0xFA that the link still waits through:
// the buffers are cleared before each request, so these are only what the
// line brings between the request and its answer (a glitch byte of an
// adapter, a short burst of line noise): a few in practice.
constexpr int kAnswerLeadBytes = 16;

// The most bytes an answer of lengthBytes-wide LEN can take: LEN counts up
// to 2^(8 lengthBytes) - 1 bytes after it, and the parser looks no further
// than its window, so past it no frame can come.
constexpr corvalde::AnswerLimit answerFrameLimit(int lengthBytes)
{
    return corvalde::AnswerLimit::frame(1 + lengthBytes, (1 << (8 * lengthBytes)) - 1).within(1 << (8 * lengthBytes));
}

// The most bytes collected for an answer whose data (between status byte and
// CRC) is at most longestData bytes: the lead bytes, then 0xFA, LEN, status,
// data and CRC, within the parser's window.
constexpr corvalde::AnswerLimit answerFrameLimit(int lengthBytes, int longestData)
{
    return corvalde::AnswerLimit::frame(kAnswerLeadBytes + 1 + lengthBytes, 1 + longestData + 2)
        .within(1 << (8 * lengthBytes));
}

// The frame functions of a protocol whose LEN is LengthBytes wide: the device's
// (2) and its boot loader's (1). Each protocol gives its own status table.
//  - crc16: the CRC-16 over a frame from its second byte, which a request
//    appends and an answer carries; 0xFFFF for fewer than 2 bytes.
//  - checkCrc: the CRC-16 over bytes [from, to) equals expected; an empty
//    range has 0xFFFF. Positions are as wide as LEN.
//  - parseAnswer: the frame parsed as above; a correct one sets the record's
//    state from its status byte by the table, a status not in it giving
//    AnswerState::Other. A frame that is not correct leaves the state as it was.
template <int LengthBytes>
class AnswerFrame
{
public:
    static_assert(LengthBytes == 1 || LengthBytes == 2, "LEN is one or two bytes");
    static constexpr int kLengthBytes = LengthBytes;
    using Position = std::conditional_t<LengthBytes == 1, quint8, quint16>;

    static quint16 crc16(const QByteArray &frame) { return corvalde::crc16(frame, 1, frame.size()); }
    static bool checkCrc(const QByteArray &bytes, Position from, Position to, quint16 expected)
    {
        return corvalde::crc16(bytes, int(from), int(to)) == expected;
    }

protected:
    struct StatusState
    {
        quint8 status;
        AnswerState state;
    };

    static message parseAnswer(message mess, std::initializer_list<StatusState> states)
    {
        const int status = parseAnswerFrame(mess, kLengthBytes);
        if (status < 0)
            return mess;
        AnswerState state = AnswerState::Other;
        for (const StatusState &s : states) {
            if (s.status == status) {
                state = s.state;
                break;
            }
        }
        mess.setState(qint32(state));
        return mess;
    }
};
