/*
 * Checks serial ports by opening them and builds a hub on a port that passes. testPort is the gate
 * for both uses: listAvailablePorts keeps the ports it accepts, and createHub goes on only when it
 * returns Created. The test closes its own link before the transmitter is given the port name.
 * createHub returns without waiting for the transmitter's report, so createHubAndWait polls the
 * hub until the report is in or the wait runs out.
 */
#include "schemix/engine/hubfactory.h"

#include <QLoggingCategory>

#include "common/core/clock.h"
#include "common/core/workerthread.h"
#include "common/serial/seriallink.h"
#include "common/serial/serialports.h"
#include "schemix/engine/hub.h"
#include "schemix/engine/transmitter.h"

Q_LOGGING_CATEGORY(lcHubFactory, "cc.HubFactory")

namespace cc::HubFactory {

namespace {
void log(const QString &text)
{
    qCDebug(lcHubFactory).noquote() << text;
}

// QSerialPort's names of the open errors.
QString errorName(corvalde::SerialError error)
{
    switch (error) {
    case corvalde::SerialError::NotFound: return QStringLiteral("DeviceNotFoundError");
    case corvalde::SerialError::AccessDenied: return QStringLiteral("PermissionError");
    case corvalde::SerialError::SettingsRefused: return QStringLiteral("UnsupportedOperationError");
    default: return QStringLiteral("OpenError");
    }
}
} // namespace

Result testPort(const QString &portName, QString *shortName)
{
    corvalde::SerialLink port;
    corvalde::SerialLine line;
    line.port = portName;
    corvalde::SerialError error = port.open(line);
    if (error != corvalde::SerialError::None) {
        port.close();
        error = port.open(line);
    }
    port.close();
    // Filled in after a failed test too, so a caller should look at the result before using the
    // name.
    if (shortName)
        *shortName = port.portName();
    if (error == corvalde::SerialError::None)
        return Created;
    log(QStringLiteral("HUB_FACTORY : ERROR!: Cannot open for readwrite port ") + portName + QLatin1Char(' ')
        + errorName(error));
    return error == corvalde::SerialError::NotFound ? DeviceNotFound : CannotOpen;
}

QStringList listAvailablePorts(const PortNames &names)
{
    // A port another program holds fails the test: the open takes the port's lock.
    const QStringList candidates = names ? names() : corvalde::availablePortNames();
    QStringList available;
    for (const QString &candidate : candidates) {
        QString name;
        // Two candidates may lead to the same port, so duplicates are judged by the port's own
        // name, not by the candidate's.
        if (testPort(candidate, &name) == Created && !available.contains(name))
            available.append(name);
    }
    return available;
}

std::unique_ptr<Hub> createHub(const QString &portName, bool manualMode, const QList<qint32> &baudRates,
                               quint8 *hubCreateError, const Options &options)
{
    log(QStringLiteral("HUB_FACTORY : Port ") + portName + QStringLiteral(" will be created"));
    const Result result = testPort(portName);
    // Written on success as well, so the caller's byte need not be preset.
    if (hubCreateError)
        *hubCreateError = result;
    if (result != Created)
        return {};
    auto *transmitter = new Transmitter;
    if (options.prepareTransmitter)
        options.prepareTransmitter(transmitter);
    auto thread = std::make_unique<corvalde::WorkerThread>(transmitter, QStringLiteral("transmitter ") + portName);
    auto hub = std::make_unique<Hub>();
    hub->setManualMode(manualMode);
    hub->setBaudRates(baudRates);
    hub->setNodeId(NodeId(NodeType::Hub, DeviceId()));
    hub->setTransmitter(std::move(thread));
    // Comes last, because the transmitter must already be attached to the hub for the port name to
    // reach it.
    emit hub->sig_SetPort(portName);
    return hub;
}

std::unique_ptr<Hub> createHubAndWait(const QString &portName, bool manualMode, const QList<qint32> &baudRates,
                                      quint8 *hubCreateError, const Options &options)
{
    std::unique_ptr<Hub> hub = createHub(portName, manualMode, baudRates, hubCreateError, options);
    if (!hub)
        return {};
    corvalde::Clock *clock = options.clock ? options.clock : corvalde::Clock::system();
    // Counts sleep steps, not measured time. With the default 5000 ms and steps of 10 ms it sleeps
    // 500 times and checks once more before giving up; a createWait of 0 allows one check and no
    // sleep.
    for (int waited = 0; !hub->isPortCreated(); waited += kPollStep) {
        if (waited >= options.createWait) {
            log(QStringLiteral("HUB_FACTORY : ERROR!: Port ") + portName + QStringLiteral(" was not reported in ")
                + QString::number(options.createWait) + QStringLiteral(" ms"));
            // Replaces the Created that createHub stored when the port passed its test.
            if (hubCreateError)
                *hubCreateError = CannotOpen;
            // Else the hub takes its transmitter's thread down with it.
            if (options.unreported)
                *options.unreported = std::move(hub);
            return {};
        }
        clock->sleep(kPollStep);
    }
    return hub;
}

} // namespace cc::HubFactory
