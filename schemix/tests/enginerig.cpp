/*
 * Runs the engine against a simulated radio system for tests. Call loadScheme, startSimulator and
 * makeSystem in this order, because makeSystem needs the scheme and the simulator's port path.
 * surveyed then waits until the engine has found the simulated devices, and stop takes everything
 * down in the reverse order.
 */
#include "schemix/tests/enginerig.h"

#include "schemix/engine/coordinator.h"
#include "schemix/engine/hub.h"
#include "schemix/engine/message.h"
#include "schemix/engine/transmitter.h"
#include "schemix/engine/work_with_dnlz_rk_r.h"
#include "schemix/scheme/deviceschemefile.h"
#include "schemix/scheme/gui/nodeitem.h"
#include "schemix/scheme/schemeprofile.h"
#include "testing/support/signalwait.h"
#include "testing/support/tempfolder.h"

using cc::Coordinator;
using cc::DeviceSystem;
using cc::Hub;
using corvalde::sim::RadioSystemSim;
using corvalde::testing::waitUntil;

EngineRig::~EngineRig()
{
    stop();
}

bool EngineRig::loadScheme()
{
    cc::registerEngineMetaTypes();
    cc::gui::registerNodeItemMetaTypes();
    cc::SchemeProfile profile(corvalde::testing::fixturePath(QStringLiteral("schemix/engine")));
    cc::DeviceSchemeFile file;
    if (!file.read(profile))
        return false;
    // A failed read leaves the member as it was, but a channel refused further down returns false
    // with the scheme already set.
    scheme = file.scheme();
    cc::PropertyDescriptions extra; // the terminal identity texts, which this scheme does not carry
    for (const char *id : {"ID_num", "DeviceID", "IsBinding"}) {
        auto p = std::make_shared<cc::PropertyDescription>();
        p->setId(QLatin1String(id));
        extra.push_back(p);
    }
    scheme->addProperties(extra);
    // A terminal of class 0x20 with two channels.
    for (quint8 index : {0, 1}) {
        // Index 0 becomes Output1 at 20 01 00 and index 1 becomes Output2 at 20 01 01, the two
        // channels that the simulated terminal reports in startSimulator.
        auto channel = std::make_shared<cc::ChannelDescription>();
        channel->setId(QStringLiteral("Output%1").arg(index + 1));
        channel->setDeviceId(cc::DeviceId(0x20, 0x01, index));
        if (!scheme->addChannel(channel))
            return false;
    }
    return true;
}

bool EngineRig::startSimulator(QString *error)
{
    // stop() deletes it, so a second start needs a stop() first.
    sim = new RadioSystemSim;
    sim->coordinatorAddress = 2;
    sim->relayAddress = 2; // the relay block under the coordinator's address
    sim->busyChannels.insert(0x35, QByteArray::fromHex("0300000000000000"));
    // Terminal 5, serial 12345: channel 1 (20 01 00) and channel 2 (20 01 01).
    const QByteArray terminal5 = QByteArray::fromHex("053930" "01200100" "02200101");
    // The shift binds tighter than the bar, so the keys are 0x3401 and 0x3402. In the record 05 is
    // the terminal, 39 30 is the serial with its low byte first (0x3039 is 12345), and each
    // channel number stands before its device id.
    sim->deviceInfo.insert(0x34 << 8 | 1, terminal5);
    sim->deviceInfo.insert(0x34 << 8 | 2, terminal5);
    // Relvane's configuration read finds every block output and script.
    for (int device = 1; device < 64; ++device)
        for (int output = 0; output < 2; ++output)
            sim->configs.insert(device << 8 | output, QByteArray(1, 0));
    for (int number = 0; number < 32; ++number)
        sim->scripts.insert(number, QByteArray(32, 0));
    return sim->start(error);
}

bool EngineRig::answerRoom(int ms)
{
    cc::Transmitter *t = transmitter;
    // The lambda runs in the transmitter's thread and this call waits for it, so the time-out
    // holds on return. Never call it from that thread, since the wait would not end. A transmitter
    // not yet made or already deleted gives false.
    return t && QMetaObject::invokeMethod(t, [t, ms] { t->setMinimumTimeout(ms); }, Qt::BlockingQueuedConnection);
}

void EngineRig::makeSystem(bool manual)
{
    DeviceSystem::Settings settings;
    settings.firstProbeNumber = 1;
    settings.lastProbeNumber = 2;
    settings.portCheckInterval = 1000;
    ports = std::make_shared<PortList>();
    ports->set({sim->portPath()});
    // The lambda below shares ownership of the list, so the list lives as long as the system's
    // settings need it.
    std::shared_ptr<PortList> list = ports;
    settings.portNames = [list] { return list->get(); };
    // Keeps a pointer to the rig, which must therefore outlive the system; the destructor sees to
    // that by calling stop().
    settings.prepareTransmitter = [this](cc::Transmitter *t) { transmitter = t; };
    system = std::make_unique<DeviceSystem>(scheme, settings);
    // The window double: confirms every announcement at once.
    DeviceSystem *s = system.get();
    // A direct connection confirms inside the emitting call, in the emitting thread, so no event
    // loop is needed for the answer.
    QObject::connect(s, &DeviceSystem::sig_newNode, s, [s] { s->NewNodeComplete(); }, Qt::DirectConnection);
    QObject::connect(s, &DeviceSystem::sig_nodeRemoved, s, [s] { s->NodeRemovedComplete(); }, Qt::DirectConnection);
    QObject::connect(s, &DeviceSystem::sig_nodeDataChanged, s, [s] { s->NodeDataChangedComplete(); },
                     Qt::DirectConnection);
    QObject::connect(s, &DeviceSystem::sig_RemoveAllTerminals, s, [s] { s->RemoveAllTerminalsComplete(); },
                     Qt::DirectConnection);
    QObject::connect(s, &DeviceSystem::sig_terminalTransferredToRouter, s,
                     [s] { s->TerminalTransferredToRouterComplete(); }, Qt::DirectConnection);
    QObject::connect(s, &DeviceSystem::sig_terminalRemovedFromRouter, s, [s] { s->TerminalRemovedFromRouterComplete(); },
                     Qt::DirectConnection);
    QObject::connect(s, &DeviceSystem::sendMessageConsole, s, [this](QString line) { console << line; },
                     Qt::DirectConnection);
    QObject::connect(s, &DeviceSystem::sig_Occured_Port_Error, s,
                     [this](QString, QString info, QDateTime) { portErrors << info; }, Qt::DirectConnection);
    // Comes after all the connections, so that no announcement goes by unconfirmed.
    system->initialization();
    system->sl_SetModeProgram(manual, {57600}); // outside manual mode: a port check at once
    if (manual)
        system->sl_CreateNewHubInManualMode(sim->portPath(), true);
}

void EngineRig::stop()
{
    // The engine works on the simulator's port, so it ends first. Clearing sim afterwards lets the
    // destructor call this again after a test has done so.
    system.reset();
    delete sim;
    sim = nullptr;
}

Hub *EngineRig::hub() const
{
    // The cast is not checked; it relies on the system's direct children being hubs.
    return system && system->childCount() ? static_cast<Hub *>(system->child(0).get()) : nullptr;
}

Coordinator *EngineRig::coordinator() const
{
    Hub *h = hub();
    // 2 is the coordinator address given to the simulator in startSimulator.
    return h ? h->findCoordinator(2) : nullptr;
}

Coordinator *EngineRig::surveyed()
{
    // The first of three bounded waits, 20 and twice 10 seconds, so a failure shows after 40
    // seconds at most. The coordinator is looked up anew at each try because it may not exist yet.
    if (!waitUntil([&] { return coordinator() && coordinator()->childCount() == 1; }, 20000))
        return nullptr;
    Coordinator *c = coordinator();
    // Not coordinator properties in this scheme.
    const cc::PropertyPtr serial = system->scheme()->property(QStringLiteral("SerialNumber"));
    const cc::PropertyPtr firmware = system->scheme()->property(QStringLiteral("Firmware"));
    // Both properties must be there before refresh(), whose answer is to fill them.
    c->addProperty(serial);
    c->addProperty(firmware);
    c->refresh(); // the information request again, for those two
    if (!waitUntil([&] { return !c->propertyValue(serial).toString().isEmpty()
                                && !c->propertyValue(firmware).toString().isEmpty(); }, 10000))
        return nullptr;
    // The relay is tested before it is used, and an integrator byte of 255 counts as not ready.
    if (!waitUntil([&] { return c->relay() && c->relay()->isSegmentReady() && c->integratorByte() != 255; }, 10000))
        return nullptr;
    return c;
}
