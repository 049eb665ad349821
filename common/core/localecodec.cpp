#include "common/core/localecodec.h"

#include <QTextCodec>
#include <QtGlobal>

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
#include <langinfo.h>
#include <locale.h>
#include <strings.h>
#endif

namespace corvalde {

bool localeCharsetIsAscii()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    // All categories, as the application object sets them: one that cannot
    // be loaded makes that call fail and leaves the POSIX locale.
    const locale_t wanted = newlocale(LC_ALL_MASK, "", locale_t(nullptr));
    if (wanted == locale_t(nullptr))
        return true;
    const char *codeset = nl_langinfo_l(CODESET, wanted);
    bool ascii = false;
    // glibc's name for it first, then those of other C libraries.
    for (const char *name : {"ANSI_X3.4-1968", "ASCII", "US-ASCII", "646"})
        ascii = ascii || (codeset && strcasecmp(codeset, name) == 0);
    freelocale(wanted);
    return ascii;
#else
    // Windows names files in UTF-16 and macOS in UTF-8, whatever the locale.
    return false;
#endif
}

void useUtf8WhereLocaleIsAscii()
{
    if (localeCharsetIsAscii())
        QTextCodec::setCodecForLocale(QTextCodec::codecForMib(106)); // UTF-8
}

} // namespace corvalde
