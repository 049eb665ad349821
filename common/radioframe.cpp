/*
 * Escapes the reserved bytes of a radio frame and restores them, so that past the first `from`
 * bytes a start byte never appears inside a stuffed frame; both directions need the same `from`.
 */
#include "common/radioframe.h"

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
            // The code byte is 0 to 2, itself never reserved: with from 1, C1 05 C2 becomes C1 05
            // C0 02.
            out.append(char(b ^ 0xC0));
        } else {
            out.append(char(b));
        }
    }
    return out;
}

bool unstuffRadioFrame(const QByteArray &frame, QByteArray *out, int from)
{
    // Built apart from *out, so a rejected frame leaves the caller's buffer unchanged.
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
            // Skips the code byte, already consumed with its escape.
            ++i;
        } else {
            result.append(char(b));
        }
    }
    *out = result;
    return true;
}

} // namespace corvalde
