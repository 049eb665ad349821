/*
 * Carries radio frames between their plain form and their stuffed form on the line. A request is
 * assembled plain, closed with its CRC and stuffed last; an answer is located by its start byte,
 * unstuffed and only then checked, because LEN and the CRC describe the unstuffed bytes.
 * Unstuffing goes through a byte-at-a-time state machine whose only state between bytes is whether
 * an escape is held. Parsing uses the strict rules and also reports whether waiting for more bytes
 * could still help.
 */
#include "common/core/radioframe.h"

#include "common/core/crc16.h"

namespace corvalde {

namespace {
inline bool needsEscape(quint8 b)
{
    return b >= 0xC0 && b <= 0xC2;
}
} // namespace

QByteArray stuffRadioFrame(const QByteArray &frame, int from)
{
    QByteArray out;
    out.reserve(frame.size() + 8);
    for (int i = 0; i < frame.size(); ++i) {
        const quint8 b = quint8(frame.at(i));
        if (i >= from && needsEscape(b)) {
            // 0xC1 goes out as 0xC0 0x01, so no start byte appears in the stuffed part.
            out.append(kRadioEscape);
            out.append(char(b ^ 0xC0));
        } else {
            out.append(char(b));
        }
    }
    return out;
}

bool RadioUnstuffer::take(quint8 b, QByteArray &out)
{
    using R = RadioStuffingRules;
    if (m_held) {
        if (b <= 2) {
            m_held = false;
            out.append(char(0xC0 + b));
            return true;
        }
        // The wide rules agree for b below 0x40 and part above it: 0x41 gives 0x01 when added,
        // 0x81 when xored.
        switch (m_rules.wide) {
        case R::WideEscape::Added:
            m_held = false;
            out.append(char(quint8(b + 0xC0)));
            return true;
        case R::WideEscape::Xored:
            m_held = false;
            out.append(char(b ^ 0xC0));
            return true;
        case R::WideEscape::Rejected:
            return false;
        case R::WideEscape::Kept:
            // The escape stands for itself; b is read as if nothing came before it.
            if (m_rules.bareStartRejected && (b == 0xC1 || b == 0xC2))
                return false;
            out.append(kRadioEscape);
            // Of two escapes in a row the first is written and the second takes its place as the
            // held one.
            if (b == 0xC0)
                return true; // held again
            m_held = false;
            out.append(char(b));
            return true;
        }
    }
    if (b == 0xC0) {
        m_held = true;
        return true;
    }
    if (m_rules.bareStartRejected && (b == 0xC1 || b == 0xC2))
        return false;
    out.append(char(b));
    return true;
}

bool RadioUnstuffer::finish(QByteArray &out)
{
    if (!m_held)
        return true;
    switch (m_rules.last) {
    case RadioStuffingRules::LastEscape::Rejected:
        return false;
    case RadioStuffingRules::LastEscape::Kept:
        m_held = false;
        out.append(kRadioEscape);
        return true;
    case RadioStuffingRules::LastEscape::Held:
        break;
    }
    return true;
}

bool unstuffRadioFrame(const QByteArray &frame, QByteArray *out, int from, const RadioStuffingRules &rules)
{
    QByteArray result;
    result.reserve(frame.size());
    result.append(frame.left(from));
    RadioUnstuffer unstuffer(rules);
    // A negative offset unstuffs from the first byte, as left() then copies nothing.
    for (int i = qMax(from, 0); i < frame.size(); ++i) {
        if (!unstuffer.take(quint8(frame.at(i)), result))
            return false;
    }
    if (!unstuffer.finish(result))
        return false;
    *out = result;
    return true;
}

bool unstuffRadioFrame(const QByteArray &frame, QByteArray *out, int from)
{
    return unstuffRadioFrame(frame, out, from, kStrictRadioStuffing);
}

QByteArray buildRadioRequest(quint8 level, quint8 address, quint8 flags, const QByteArray &body)
{
    if (body.size() > kRadioMaxBody)
        return QByteArray();
    QByteArray frame;
    frame.reserve(body.size() + kRadioMinimumSize);
    frame.append(kRadioRequestStart);
    frame.append(char(level));
    frame.append(char(address));
    frame.append(char(flags));
    frame.append(char(body.size()));
    frame.append(body);
    // The CRC goes in before stuffing, since its own bytes may need escaping too.
    appendCrc16(frame, crc16(frame));
    return stuffRadioFrame(frame, 1);
}

namespace {
// Checks an unstuffed answer frame.
RadioFrame checkRadioFrame(const QByteArray &frame, quint8 protocol)
{
    RadioFrame f;
    f.incomplete = false;
    if (frame.size() < kRadioMinimumSize) {
        f.result = RadioParseResult::TooShort;
        f.incomplete = true;
        return f;
    }
    // The top bit is masked off: level 0x85 passes for protocol 5, and f.level keeps the bit.
    if ((quint8(frame.at(1)) & 0x7F) != protocol) {
        f.result = RadioParseResult::WrongLevel;
        return f;
    }
    const int len = qint8(frame.at(4));
    // Header and CRC take 7 bytes, so LEN 3 needs at least 10; bytes beyond that are ignored. A
    // LEN byte above 127 reads as negative, passes here and is refused below as BadLength, which
    // no further bytes can mend.
    if (!(len + 6 < frame.size())) {
        f.result = RadioParseResult::Truncated;
        f.incomplete = true;
        return f;
    }
    if (len <= 0) {
        f.result = RadioParseResult::BadLength;
        return f;
    }
    const int crcAt = kRadioHeaderSize + len;
    if (crc16(frame, 0, crcAt) != storedCrc16(frame, crcAt)) {
        f.result = RadioParseResult::BadCrc;
        return f;
    }
    f.result = RadioParseResult::Ok;
    f.level = quint8(frame.at(1));
    f.address = quint8(frame.at(2));
    f.flags = quint8(frame.at(3));
    f.body = frame.mid(kRadioHeaderSize, len);
    return f;
}
} // namespace

RadioFrame parseRadioAnswer(const QByteArray &bytes, quint8 protocol)
{
    RadioFrame f;
    if (bytes.isEmpty())
        return f;
    // Stuffing leaves no bare 0xC2 inside a frame, so the last one can only begin the newest
    // answer.
    const int start = bytes.lastIndexOf(kRadioAnswerStart);
    if (start < 0) {
        f.result = RadioParseResult::NoStart;
        f.incomplete = false;
        return f;
    }
    const QByteArray stuffed = bytes.mid(start);
    if (stuffed.size() == 1) {
        f.result = RadioParseResult::TooShort;
        return f;
    }
    QByteArray frame;
    if (!unstuffRadioFrame(stuffed, &frame, 1)) {
        f.result = RadioParseResult::BadStuffing;
        // The line may have cut the frame between an escape and its byte.
        f.incomplete = stuffed.endsWith(kRadioEscape) && unstuffRadioFrame(stuffed.chopped(1), &frame, 1)
                       && checkRadioFrame(frame, protocol).incomplete;
        return f;
    }
    return checkRadioFrame(frame, protocol);
}

} // namespace corvalde
