#pragma once

namespace corvalde::testing {

// Environment variable that marks every process a test started, directly or
// through others (a program, the run script, a simulator runner): the marks
// of the test processes above it, ":"-separated.
constexpr const char kRunMarkVariable[] = "CORVALDE_TEST_RUN";

// Called first in a test's main, while it is the only thread: whatever the
// test starts from then on ends when the test process ends, however it ends.
//  - A guard process of its own, outside the test's process tree, waits for
//    the test to end (its own end, a crash, SIGKILL, ctest's time-out) and
//    then ends every process that carries the test's mark: SIGTERM, then
//    SIGKILL for those still there after a grace time.
//  - The test and what it starts also get a temporary folder of their own
//    (TMPDIR), which the guard removes at the end: the files Qt names shared
//    memory and semaphores by live there, so that fixed keys of two runs on
//    one machine never meet, and nothing a killed test wrote stays behind.
//  - The settings of the user scope (XDG_CONFIG_HOME) are kept there as well,
//    so that no program a test starts stores its window in the user's own.
void guardRun();

// The mark of this test process, empty before guardRun().
const char *runMark();

} // namespace corvalde::testing
