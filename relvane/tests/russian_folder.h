#pragma once

#include <QDir>
#include <QFile>

#include "testing/support/tempfolder.h"

// The program's folder holds its Russian translation (RELVANE_QM_FILE, the
// built ZOD_RU.qm), where the build lays it out beside the program.
inline bool withRussianTranslation(const corvalde::testing::TempFolder &folder)
{
    return QDir().mkpath(folder.filePath(QStringLiteral("Translations")))
           && QFile::copy(QStringLiteral(RELVANE_QM_FILE), folder.filePath(QStringLiteral("Translations/ZOD_RU.qm")));
}
