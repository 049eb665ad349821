#include "common/core/logpattern.h"

#include <QString>
#include <QtGlobal>

#include "common/core/logoutput.h"

namespace corvalde {

void installLogPattern()
{
    // QT_MESSAGE_PATTERN in the environment still wins, as Qt documents.
    qSetMessagePattern(QString::fromLatin1(kLogPattern));
    LogOutput::install();
}

} // namespace corvalde
