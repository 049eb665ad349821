#pragma once

namespace corvalde {

// Debug lines: time to the millisecond, then the logging category, which names
// the class that wrote the line (Q_LOGGING_CATEGORY(lc, "Transmitter")).
constexpr const char kLogPattern[] =
    "%{time hh:mm:ss.zzz} [%{category}] %{if-warning}W %{endif}%{if-critical}C %{endif}%{message}";

// The pattern, and LogOutput for the lines.
void installLogPattern();

} // namespace corvalde
