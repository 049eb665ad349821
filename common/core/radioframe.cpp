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
            out.append(kRadioEscape);
            out.append(char(b ^ 0xC0));
        } else {
            out.append(char(b));
        }
    }
    return out;
}

bool unstuffRadioFrame(const QByteArray &frame, QByteArray *out, int from)
{
    QByteArray result;
    result.reserve(frame.size());
    result.append(frame.left(from));
    for (int i = from; i < frame.size(); ++i) {
        const quint8 b = quint8(frame.at(i));
        if (b == 0xC1 || b == 0xC2)
            return false;
        if (b == 0xC0) {
            if (i + 1 >= frame.size())
                return false;
            const quint8 x = quint8(frame.at(i + 1));
            if (x > 2)
                return false;
            result.append(char(0xC0 + x));
            ++i;
        } else {
            result.append(char(b));
        }
    }
    *out = result;
    return true;
}

QByteArray buildRadioRequest(quint8 level, quint8 address, quint8 flags, const QByteArray &body)
{
    QByteArray frame;
    frame.reserve(body.size() + kRadioMinimumSize);
    frame.append(kRadioRequestStart);
    frame.append(char(level));
    frame.append(char(address));
    frame.append(char(flags));
    frame.append(char(body.size()));
    frame.append(body);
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
    if ((quint8(frame.at(1)) & 0x7F) != protocol) {
        f.result = RadioParseResult::WrongLevel;
        return f;
    }
    const int len = qint8(frame.at(4));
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
