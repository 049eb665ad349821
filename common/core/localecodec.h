#pragma once

namespace corvalde {

// Qt 5 names files, and reads and writes command lines, the environment and
// standard output, in the local 8-bit encoding: here UTF-8 where it would be ASCII.
//  - That encoding follows the locale's character set unless Qt was built
//    with ICU. Under the POSIX locale (LANG and LC_ALL unset, LC_ALL=C: a
//    container, a cron job, an ssh session) that set is ASCII, and every
//    Cyrillic letter of a file name becomes "?".
//  - Where the environment's locale has such a plain ASCII set, or cannot be
//    loaded (which leaves the process in the POSIX locale), Qt uses UTF-8
//    instead, as Qt 6 does; any other character set stays.
//  - Called first in main: it decides from the environment, so that the
//    application object already decodes the program's own path with it.
void useUtf8WhereLocaleIsAscii();

// Whether the locale the environment names has a plain ASCII character set
// (or cannot be loaded); false off Unix, whose programs do not name files in it.
bool localeCharsetIsAscii();

} // namespace corvalde
