#pragma once

class QCoreApplication;

namespace corvalde::sim {

// A simulator runner lives no longer than the process that started it (a
// test, the run script, a shell): when that one ends, however it ends, the
// runner gets SIGTERM. False when it has already ended.
bool endWithParent();

// SIGTERM, SIGINT and SIGHUP end app's event loop instead of the process, so
// that what the runner published (its port) is taken down on the way out.
void quitOnSignals(QCoreApplication *app);

} // namespace corvalde::sim
