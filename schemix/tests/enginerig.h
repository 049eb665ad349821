#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

#include "schemix/engine/devicesystem.h"
#include "schemix/scheme/devicescheme.h"
#include "schemix/tests/portlist.h"
#include "testing/sim/radio/radiosystemsim.h"

namespace cc {
class Coordinator;
class Hub;
class Transmitter;
} // namespace cc

// The engine as the program runs it: a device system whose port check finds
// the simulator's pty, a hub that probes, coordinator 2 with its relay block
// and terminal 5 surveyed. Relvane, started as the relay configurator, is
// looked for in the current folder.
struct EngineRig
{
    corvalde::sim::RadioSystemSim *sim = nullptr;
    std::shared_ptr<cc::DeviceScheme> scheme;
    std::unique_ptr<cc::DeviceSystem> system;
    QStringList console;
    QStringList portErrors;
    std::shared_ptr<PortList> ports;
    QPointer<cc::Transmitter> transmitter; // the last hub's

    EngineRig() = default;
    EngineRig(const EngineRig &) = delete;
    EngineRig &operator=(const EngineRig &) = delete;
    ~EngineRig();

    // The engine's record types registered, the fixture's scheme with what
    // the survey needs beside it; false when the scheme cannot be read.
    bool loadScheme();
    // Coordinator 2 with its relay block under its address, terminal 5
    // (serial 12345, two channels) and every block output and script.
    bool startSimulator(QString *error);
    // Outside manual mode the first port check runs at once.
    void makeSystem(bool manual = false);
    // Ends the system before the simulator.
    void stop();

    // The hub's time-outs last at least ms from its next request on.
    bool answerRoom(int ms);

    cc::Hub *hub() const;
    cc::Coordinator *coordinator() const;
    // Coordinator 2 found by the port check with its relay block and terminal
    // surveyed and its relay link's segment made; nullptr after bounded waits.
    cc::Coordinator *surveyed();
};
