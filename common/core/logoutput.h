#pragma once

#include <cstddef>

namespace corvalde {

// Where the debug lines go: standard error, written so that an output nobody
// reads (a full pipe, a stopped terminal) never holds the program; a line it
// cannot take is dropped.
// - A line waits for a slow reader at most kWaitMs; once one was dropped, the
//   next ones do not wait until the output takes one again.
// - A line that went only in part (a pipe or a terminal takes what it has
//   room for) is ended where it was cut, so that the next line begins a line
//   of its own; once the output takes bytes again, the line
//   "[N lines dropped]" before the next one counts the lines lost or cut.
// - Once a signal asked the program to quit, no line waits: its quit comes first.
// - A pipe or terminal is written through a non-blocking description of its
//   own, so the flag touches nobody else sharing the output (the run script,
//   a shell); a file, /dev/null and the like are written as they are.
class LogOutput
{
public:
    static constexpr int kWaitMs = 2000;

    // The message handler for the debug lines (the message pattern applies);
    // installLogPattern() and SignalQuit::install() call it, and a second call
    // changes nothing. Off Unix Qt's own handler is kept.
    static void install();

    // Writes one line (size bytes of data, ending in "\n") to standard error
    // as above; true when all of it went.
    static bool write(const char *data, std::size_t size);

    // Off: a line dropped goes without the "[N lines dropped]" notice, for a
    // program whose every line must keep its own form (the run launcher's
    // "run.sh: " lines). On by default.
    static void setDropNotices(bool on);

    // At the program's end: a line that was cut is ended if the output takes
    // it now, never waiting. install() has it run at exit, and
    // SignalQuit::finish() runs it before the program ends by its signal.
    static void finish();
};

} // namespace corvalde
