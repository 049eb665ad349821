#pragma once

#include <QByteArray>

namespace corvalde::testing {

// The process's local time zone set for a test, and the one before given
// back by restore() (and the destructor).
class TimeZoneScope
{
public:
    TimeZoneScope();
    ~TimeZoneScope();
    TimeZoneScope(const TimeZoneScope &) = delete;
    TimeZoneScope &operator=(const TimeZoneScope &) = delete;

    // The zone by tzdata's name, else its POSIX form; false when neither
    // puts the local time offsetSeconds east of UTC.
    static bool use(const QByteArray &zone, const QByteArray &posix, int offsetSeconds);
    void restore();

private:
    QByteArray m_saved;
    bool m_wasSet;
};

} // namespace corvalde::testing
