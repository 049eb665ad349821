#pragma once

#include "common/core/answerlimit.h"
#include "nebrix/link/message.h"

// The answer layout the device and its boot loader share:
//   0xFA, LEN (little-endian, lengthBytes wide), status, data, CRC-16 low byte first
// LEN counts status, data and CRC; the CRC covers LEN .. data. Bytes before
// the first 0xFA and after the CRC are ignored; a stray first 0xFA fails the
// parse, no later one is tried.
//
// Positions are as wide as LEN: only the first 256 (boot loader) or 65536
// (device) bytes received are looked at, a 0xFA first found at the last of
// those positions counts as none, and a frame must end within them.
//
// Sets the record's error code and, for a correct frame, appends its data;
// returns the status byte, or -1 when the frame is not correct.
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
