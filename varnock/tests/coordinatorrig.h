#pragma once

#include <QObject>

#include <memory>

#include "common/core/workerthread.h"
#include "testing/sim/loop/loopcoordinatorsim.h"
#include "varnock/link/connectionclass.h"
#include "varnock/link/modelwork.h"

class ConnectionStateMachine;

// One coordinator's link, command layer and connection against the loop
// simulator on a pty, held as the main window holds them: the port owner
// and the link in a serial thread, the rest in the calling thread.
class CoordinatorRig
{
public:
    static constexpr quint8 kCoordinator = 1;

    CoordinatorRig();
    ~CoordinatorRig();

    // Starts the simulator (add its tables before) and the monitoring.
    bool start();

    corvalde::sim::LoopCoordinatorSim sim;
    std::unique_ptr<ModelWork> work;
    std::unique_ptr<ConnectionClass> connection;

private:
    std::unique_ptr<corvalde::WorkerThread> serial;
};
