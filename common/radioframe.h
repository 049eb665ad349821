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

} // namespace corvalde
