#pragma once

#include "common/core/clock.h"
#include "sentrel/ui/sentrelsetup.h"
#include "testing/support/tempfolder.h"

// Surroundings for a window test: the ini file in the test's folder, no
// system ports (the simulator's comes through CORVALDE_EXTRA_PORTS), every
// wait through the test's clock, and no real end of the program.
inline SentrelSetup windowTestSetup(const corvalde::testing::TempFolder &folder, corvalde::Clock *clock)
{
    SentrelSetup s;
    s.IniFileName = folder.filePath(QStringLiteral("Sentrel.ini"));
    s.SystemPorts = [] { return QStringList(); };
    s.Clock = clock;
    s.Terminate = [] {};
    return s;
}
