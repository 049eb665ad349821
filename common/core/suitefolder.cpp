/*
 * Keeps one process-wide override of the folder in a function-local static, built on first use,
 * and falls back to the platform's default while it is empty.
 */
#include "common/core/suitefolder.h"

#include <QCoreApplication>

namespace corvalde {

namespace {
QString &overridden()
{
    static QString path;
    return path;
}
} // namespace

QString defaultSuiteFolder()
{
#ifdef Q_OS_WIN
    return QStringLiteral("C:/Corvalde");
#else
    return QCoreApplication::applicationDirPath();
#endif
}

QString suiteFolder()
{
    return overridden().isEmpty() ? defaultSuiteFolder() : overridden();
}

void setSuiteFolder(const QString &path)
{
    overridden() = path;
}

} // namespace corvalde
