#pragma once

#include "common/core/childprocess.h"

namespace corvalde {

// The run's simulator runner: a child that ends with the launcher, in a
// process group of its own, so that the terminal's Ctrl+C and a hangup of
// the launcher's group do not reach it. The launcher ends it itself once
// the program has ended, so that the program's own quit still finds its
// port.
class SimulatorProcess : public ChildProcess
{
    Q_OBJECT
public:
    using ChildProcess::ChildProcess;

protected:
    void setupChildProcess() override;
};

} // namespace corvalde
