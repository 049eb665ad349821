#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace corvalde {
class Clock;
}

namespace cc {

class Hub;
class Transmitter;

// Makes the hub of a port: tests that the port opens, starts the port's
// transmitter in a thread of its own and wires it to a new hub made in the
// calling (engine) thread.
namespace HubFactory {

constexpr int kPollStep = 10;      // ms
constexpr int kCreateWait = 5000;  // ms: a transmitter silent this long counts as a failed creation

// Result bytes of a creation.
enum Result : quint8 { Created = 0, CannotOpen = 1, DeviceNotFound = 2 };

struct Options
{
    corvalde::Clock *clock = nullptr; // the waiting steps; the system clock when none
    int createWait = kCreateWait;
    // Called with the new transmitter before it goes to its thread.
    std::function<void(Transmitter *)> prepareTransmitter;
    // Takes the hub whose transmitter has not reported within createWait,
    // instead of dropping it; its port name is then still unknown.
    std::unique_ptr<Hub> *unreported = nullptr;
};

// Opens and closes the port, a second time after a failure: Created, CannotOpen or DeviceNotFound.
// shortName gets the name the port gives itself once open ("pts/3" for "/dev/pts/3").
Result testPort(const QString &portName, QString *shortName = nullptr);

// The names a port listing starts from: corvalde::availablePortNames() when empty.
using PortNames = std::function<QStringList()>;
// The ports of names that open for reading and writing, in their order, each
// named as its hub will report it (the port's own name, as testPort gives it).
// Opens and closes every port it lists: run it outside the engine thread.
QStringList listAvailablePorts(const PortNames &names = PortNames());

// None when the port fails the test; the hub's port name is not known yet on return.
std::unique_ptr<Hub> createHub(const QString &portName, bool manualMode, const QList<qint32> &baudRates,
                               quint8 *hubCreateError = nullptr, const Options &options = Options());
// createHub, then waits until the transmitter has reported its port (name, rate, state).
std::unique_ptr<Hub> createHubAndWait(const QString &portName, bool manualMode, const QList<qint32> &baudRates,
                                      quint8 *hubCreateError = nullptr, const Options &options = Options());

} // namespace HubFactory

} // namespace cc
