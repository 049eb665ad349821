#pragma once

#include <QtGlobal>

namespace corvalde {

// The most bytes one answer of a protocol can take on the line. A link that
// collects an answer chunk by chunk until the line falls silent gives it up,
// as an answer that did not parse, once more bytes than that have come
// without a frame: a line that never falls silent (another talker, a noisy
// adapter) would otherwise keep the request in flight for ever.
class AnswerLimit
{
public:
    // A frame of head bytes up to and including its length field, at most
    // longestCount bytes counted by that field after it, and tail bytes after
    // those that the field does not count (a CRC outside it).
    static constexpr AnswerLimit frame(int head, int longestCount, int tail = 0)
    {
        return AnswerLimit(head + longestCount + tail);
    }
    // The same frame on a line where every byte after the first plain ones
    // may travel as an escape pair.
    constexpr AnswerLimit stuffed(int plain = 1) const { return AnswerLimit(plain + 2 * (m_bytes - plain)); }
    // A parser that looks at the first window bytes only takes no longer frame.
    constexpr AnswerLimit within(int window) const { return AnswerLimit(m_bytes < window ? m_bytes : window); }

    constexpr int bytes() const { return m_bytes; }
    // More bytes collected than any answer of the protocol can hold.
    constexpr bool passedBy(qint64 collected) const { return collected > m_bytes; }

private:
    constexpr explicit AnswerLimit(int bytes) : m_bytes(bytes) {}

    int m_bytes;
};

} // namespace corvalde
