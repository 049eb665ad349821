#include "common/core/logpattern.h"

#include <QString>
#include <QtGlobal>

namespace corvalde {

void installLogPattern()
{
    // QT_MESSAGE_PATTERN in the environment still wins, as Qt documents.
    qSetMessagePattern(QString::fromLatin1(kLogPattern));
}

} // namespace corvalde
