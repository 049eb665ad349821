#pragma once

#include <functional>

namespace corvalde::testing {

// Processes events until pred() holds or timeoutMs pass; returns pred()'s last value.
bool waitUntil(const std::function<bool()> &pred, int timeoutMs = 5000);
// Processes events for ms milliseconds (for "nothing happens" checks only).
void settle(int ms);

} // namespace corvalde::testing
