#pragma once

#include <QString>

namespace corvalde {

// The suite's folder, where the programs find each other and their documents:
// "C:/Corvalde" on Windows, the running program's own folder elsewhere, unless
// set otherwise (tests, installations elsewhere).
QString suiteFolder();
// An empty path restores the default.
void setSuiteFolder(const QString &path);
QString defaultSuiteFolder();

} // namespace corvalde
