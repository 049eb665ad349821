/*
 * Switches the process's time zone through the TZ variable and puts the saved value back at the
 * end.
 */
#include "testing/support/timezone.h"

#include <QDateTime>
#include <ctime>

namespace corvalde::testing {

namespace {
void applyZone()
{
#ifdef Q_OS_WIN
    _tzset();
#else
    tzset();
#endif
}
} // namespace

TimeZoneScope::TimeZoneScope() : m_saved(qgetenv("TZ")), m_wasSet(qEnvironmentVariableIsSet("TZ")) {}

TimeZoneScope::~TimeZoneScope()
{
    restore();
}

bool TimeZoneScope::use(const QByteArray &zone, const QByteArray &posix, int offsetSeconds)
{
    for (const QByteArray &z : {zone, posix}) {
        qputenv("TZ", z);
        applyZone();
        // An unknown zone name raises no error, so the resulting offset is checked. It is today's
        // offset, daylight saving included.
        if (QDateTime::currentDateTime().offsetFromUtc() == offsetSeconds)
            return true;
    }
    return false;
}

void TimeZoneScope::restore()
{
    // An unset TZ means the system's zone, an empty one does not, hence the flag.
    if (m_wasSet)
        qputenv("TZ", m_saved);
    else
        qunsetenv("TZ");
    applyZone();
}

} // namespace corvalde::testing
