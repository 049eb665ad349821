/*
 * Drives a hub, its coordinators and their terminals over a simulated radio port and checks what
 * comes out at both ends. Before a test runs, a new simulator and a device system built from a
 * fixture scheme are set up; the test then prepares the simulator's answers, opens the port and
 * lets the survey or a numbered action run. The transmitter works in its own thread, so results
 * are mostly awaited with a time limit rather than read at once. Checks use node state, signals,
 * captured log text and the requests the simulator recorded. Teardown goes from hub to device
 * system to simulator, because each uses the next.
 */
#include <QMutex>
#include <QRegularExpression>
#include <QSignalSpy>

#include <QDir>
#include <QFile>
#include <QSemaphore>

#include "common/core/clock.h"
#include "common/core/processstart.h"
#include "common/core/workerthread.h"
#include "schemix/engine/channel.h"
#include "schemix/engine/coordinator.h"
#include "schemix/engine/devicesystem.h"
#include "schemix/engine/hub.h"
#include "schemix/engine/messageprotocol.h"
#include "schemix/engine/protocol.h"
#include "schemix/engine/transmitter.h"
#include "schemix/engine/work_with_dnlz_rk_r.h"
#include "schemix/scheme/deviceschemefile.h"
#include "schemix/scheme/schemeprofile.h"
#include "testing/sim/radio/radiosystemsim.h"
#include "schemix/engine/routerstate.h"
#include "testing/support/logcapture.h"
#include "testing/support/processrunner.h"
#include "testing/support/signalwait.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"

using cc::Coordinator;
using cc::DeviceSystem;
using cc::Hub;
using cc::Message;
using cc::MessagePtr;
using corvalde::sim::RadioSystemSim;
using corvalde::testing::fixturePath;
using corvalde::testing::settle;
using corvalde::testing::waitUntil;

namespace {

// Created in initTestCase and deleted in cleanupTestCase, so loggedCount() works only between the
// two. init() clears it, which lets tests compare exact counts.
corvalde::testing::LogCapture *logCapture = nullptr;

int loggedCount(const QString &part) { return logCapture->count(part); }

// Counts the waits instead of sleeping.
class CountingClock : public corvalde::Clock
{
public:
    int sleeps = 0;
    void sleep(int) override { ++sleeps; }
};

} // namespace

// Qt Test runs as tests only those private slots that take no arguments and return void. Helpers
// placed among the slots stay out of the run through their parameter or return type.
class TestSchemixEngineHub : public QObject
{
    Q_OBJECT

    RadioSystemSim *sim = nullptr;
    std::unique_ptr<DeviceSystem> system;
    // Holds a plain pointer to the device system, so it has to be reset before system is.
    std::unique_ptr<Hub> hub;
    QStringList console;
    // Attached to the messages that request() builds by hand. useProfile() replaces it together
    // with the device system.
    std::shared_ptr<cc::MessageProtocol> binding;

    // The hub on the simulator's port, with the port reported.
    void startHub()
    {
        // The device system, the baud rate and the transmitter are in place before the port is
        // requested. init() must have started the simulator, since its port path is read here.
        hub = std::make_unique<Hub>();
        hub->setDeviceSystem(system.get());
        // With a single rate on offer the result is fixed, and tests can expect "(57600)" in the
        // hub's display name.
        hub->setBaudRates({57600});
        auto *tx = new cc::Transmitter;
        const QString path = sim->portPath();
        // The path is captured by value because the function outlives this scope inside the
        // transmitter.
        tx->setPortListSource([path] { return QStringList{path}; });
        hub->setTransmitter(std::make_unique<corvalde::WorkerThread>(tx, QStringLiteral("transmitter")));
        emit hub->sig_SetPort(path);
        // The request returns before the port is open. Creation and opening are awaited first,
        // then the Active status, so callers begin with a usable hub.
        QVERIFY(waitUntil([&] { return hub->isPortCreated() && hub->isPortOpen(); }, 3000));
        QVERIFY(waitUntil([&] { return hub->status() == cc::Active; }, 3000));
    }
    MessagePtr request(quint8 kind, quint8 coordinator)
    {
        // Goes round Coordinator::makeRequest(), so a message can name a coordinator that the hub
        // does not have. The protocol binding is needed: a message without one comes back as a
        // failure.
        auto m = std::make_shared<Message>();
        m->setKind(kind);
        m->setCoordinatorNumber(coordinator);
        m->setProtocolBinding(binding);
        return m;
    }

private slots:
    void initTestCase()
    {
        // Queued signals between threads can carry only registered types, so this comes before any
        // hub exists.
        cc::registerEngineMetaTypes();
        logCapture = new corvalde::testing::LogCapture("cc.");
    }
    void cleanupTestCase() { delete logCapture; }

    void init()
    {
        logCapture->clear();
        console.clear();
        sim = new RadioSystemSim;
        // The tests create coordinator 2 to match this address; another number would leave the
        // simulator's answers without a receiver.
        sim->coordinatorAddress = 2;
        QString error;
        QVERIFY2(sim->start(&error), qPrintable(error));
        // The default scheme. A test that needs another one calls useProfile() again before
        // startHub(), because that call drops the hub.
        useProfile(QStringLiteral("schemix/engine"));
    }
    // The parameter keeps Qt Test from running this as a test.
    void useProfile(const QString &folder)
    {
        // Order matters when a profile is replaced: the hub goes first because it still points to
        // the old device system.
        hub.reset();
        system.reset();
        cc::SchemeProfile profile(fixturePath(folder));
        cc::DeviceSchemeFile file;
        QVERIFY(file.read(profile));
        // The terminal identity texts, which this scheme does not carry.
        cc::PropertyDescriptions extra;
        for (const char *id : {"ID_num", "DeviceID", "IsBinding"}) {
            auto p = std::make_shared<cc::PropertyDescription>();
            p->setId(QLatin1String(id));
            extra.push_back(p);
        }
        // The extra descriptions join the scheme before the device system is built on it.
        // surveyCreatesTerminals() later looks up DeviceID and ID_num from here.
        file.scheme()->addProperties(extra);
        system = std::make_unique<DeviceSystem>(file.scheme());
        // The window double: confirms every announcement at once.
        connect(system.get(), &DeviceSystem::sig_newNode, system.get(), [this] { system->NewNodeComplete(); },
                Qt::DirectConnection);
        // A direct connection runs the confirmation inside the emit, so the announcing code has
        // its reply before its next statement, without a pass through the event loop.
        connect(system.get(), &DeviceSystem::sig_nodeRemoved, system.get(), [this] { system->NodeRemovedComplete(); },
                Qt::DirectConnection);
        connect(system.get(), &DeviceSystem::sig_nodeDataChanged, system.get(),
                [this] { system->NodeDataChangedComplete(); }, Qt::DirectConnection);
        // The connection ends with the device system that sends, so a second useProfile() does not
        // record lines twice.
        connect(system.get(), &DeviceSystem::sendMessageConsole, this, [this](QString line) { console << line; },
                Qt::DirectConnection);
        connect(system.get(), &DeviceSystem::sig_RemoveAllTerminals, system.get(),
                [this] { system->RemoveAllTerminalsComplete(); }, Qt::DirectConnection);
        connect(system.get(), &DeviceSystem::sig_terminalTransferredToRouter, system.get(),
                [this] { system->TerminalTransferredToRouterComplete(); }, Qt::DirectConnection);
        connect(system.get(), &DeviceSystem::sig_terminalRemovedFromRouter, system.get(),
                [this] { system->TerminalRemovedFromRouterComplete(); }, Qt::DirectConnection);
        binding = std::make_shared<cc::MessageProtocol>(std::make_shared<cc::TessivaRkProtocol>());
    }
    // Coordinator 2 on the simulator's port with its survey running.
    Coordinator *surveyedCoordinator()
    {
        // Returns null if the coordinator was not created, so callers check the result. The survey
        // has only been started on return; they still have to wait for the serial number or
        // children they need.
        startHub();
        hub->createCoordinator(2);
        Coordinator *c = hub->findCoordinator(2);
        if (!c)
            return nullptr;
        // Before this step the coordinator refuses to send, as answerReachesItsCoordinator()
        // checks.
        c->resumeSurveyTimers();
        c->refresh();
        return c;
    }
    void cleanup()
    {
        // Also runs after a failed test, so nothing carries over to the next one. The simulator
        // goes last because the hub may still have its port open.
        hub.reset();
        system.reset();
        delete sim;
        sim = nullptr;
    }

    void unknownUntilThePortReports()
    {
        // This hub has neither transmitter nor device system, so it shows the values a hub starts
        // with: the placeholder name and baud rate 0.
        Hub fresh;
        QCOMPARE(fresh.displayName(), QStringLiteral("UnKnOwN (0)"));
        QCOMPARE(fresh.portName(), QStringLiteral("UnKnOwN"));
        QVERIFY(!fresh.address().isValid());
        QCOMPARE(fresh.status(), cc::Inaccessible);
        startHub();
        const QString port = cc::Transmitter::portNameOf(sim->portPath());
        // The name is filled in by a report from the transmitter, which can arrive after
        // startHub() has returned, hence the retrying compare.
        QTRY_COMPARE(hub->displayName(), port + QStringLiteral(" (57600)"));
        QCOMPARE(hub->address().toString(), port);
    }

    void createsCoordinatorTwo()
    {
        startHub();
        QTRY_VERIFY(hub->displayName().endsWith(QStringLiteral("(57600)")));
        // Number 255 is refused without creating a child, while 2 is accepted just after it.
        hub->createCoordinator(255);
        QCOMPARE(hub->childCount(), 0u);
        hub->createCoordinator(2);
        QCOMPARE(hub->childCount(), 1u);
        Coordinator *c = hub->findCoordinator(2);
        QVERIFY(c);
        QCOMPARE(c->label(), hub->displayName());
        QCOMPARE(c->nodePath(), (QStringList{hub->displayName(), QStringLiteral("Coordinator #2")}));
        // No wait is needed: the console connection is direct, so the line is already stored when
        // createCoordinator() returns.
        QVERIFY(console.contains(QStringLiteral(" ") + hub->displayName() + QStringLiteral(" -> Coordinator #2: create!")));
        QVERIFY(!hub->findCoordinator(3));
    }

    void blockedRequestsLetOnlyKind21Pass()
    {
        startHub();
        QSignalSpy out(hub.get(), &Hub::sig_sendMessageTransmitter);
        // Action 20 blocks requests until refresh() lifts the block.
        hub->executeAction(20, QVariant());
        QVERIFY(hub->requestsAreBlocked());
        MessagePtr info = request(2, 2);
        // sendMessage() returns true for a blocked request too, so its result does not show that
        // anything went out. The signal count does.
        QVERIFY(hub->sendMessage(info));
        QCOMPARE(out.count(), 0);
        MessagePtr passing = request(21, 2);
        QVERIFY(hub->sendMessage(passing));
        QCOMPARE(out.count(), 1);
        QCOMPARE(out.first().at(1).toBool(), false); // the port is accessible
        hub->refresh();
        QVERIFY(!hub->requestsAreBlocked());
        // The earlier blocked request was dropped, not queued: the count goes from 1 to 2 with
        // this call, where a held copy would have made it 3.
        QVERIFY(hub->sendMessage(info));
        QCOMPARE(out.count(), 2);
    }

    void unacceptableAnswerIsRepeatedThrice()
    {
        startHub();
        hub->createCoordinator(2);
        // Without a protocol binding the transmitter answers failure 4.
        auto m = std::make_shared<Message>();
        m->setKind(2);
        m->setCoordinatorNumber(2);
        hub->sendMessage(m);
        const QString repeating = QStringLiteral(": Inacceptable answer (receiveMessage()). Repeating send request");
        // The space before the colon matters. It tells the final line from the three repeat lines,
        // which hold otherwise the same words.
        const QString dropped = QStringLiteral(" : Inacceptable answer (receiveMessage())");
        // The message is sent once and repeated three times before it is given up. Waiting for the
        // final line means the repeats are already logged when they are counted.
        QVERIFY(waitUntil([&] { return loggedCount(dropped) == 1; }, 3000));
        QCOMPARE(loggedCount(repeating), 3);
        // Leaves time for a wrong fourth repeat or a second drop to show up before the counts are
        // compared again.
        settle(100);
        QCOMPARE(loggedCount(repeating), 3);
        QCOMPARE(loggedCount(dropped), 1);
    }

    void answerReachesItsCoordinator()
    {
        startHub();
        hub->createCoordinator(2);
        Coordinator *c = hub->findCoordinator(2);
        MessagePtr info = c->makeRequest(2);
        QCOMPARE(info->waitTime(), quint8(200));
        QVERIFY(!c->sendMessage(info)); // the survey has not started
        c->resumeSurveyTimers();
        c->refresh();
        // 0xFFFF stands for a serial number not yet received, so any other value shows that the
        // information answer reached this coordinator.
        QVERIFY(waitUntil([&] { return c->serialNumber() != 0xFFFF; }, 3000));
        QCOMPARE(c->serialNumber(), sim->coordinatorSerial);
        QCOMPARE(c->firmwareVersion(), sim->coordinatorVersion);
        QCOMPARE(c->status(), cc::Active);
        QCOMPARE(loggedCount(QStringLiteral("NOT FOUND FOR RECEIVE MESSAGE")), 0);
    }

    // The survey of a coordinator with a relay block and two busy channels of class 0x10.
    void surveyCreatesTerminals()
    {
        sim->relayAddress = sim->coordinatorAddress;
        // Busy channels are a bit mask with the lowest bit for channel 1: 0x05 is binary 101, so
        // channels 1 and 3 are busy. The key is the command byte that asks for the mask.
        sim->busyChannels.insert(0x15, QByteArray::fromHex("0500000000000000"));
        // The key holds the command in the high byte and the channel in the low one, here 0x1401.
        // In the answer, 05 is the terminal number, 01 the channel and 10 03 00 the device ID, as
        // the checks below confirm.
        sim->deviceInfo.insert(0x14 << 8 | 1, QByteArray::fromHex("05393001100300"));
        sim->deviceInfo.insert(0x14 << 8 | 3, QByteArray::fromHex("063930031003")); // too short
        sim->terminalVersions.insert(0x1E << 8 | 1, QByteArray::fromHex("0105"));
        startHub();
        hub->createCoordinator(2);
        Coordinator *c = hub->findCoordinator(2);
        // Attached before the survey starts, so the AddTerminal words cannot be missed.
        QSignalSpy words(c, &Coordinator::sig_SpecialCommandForConfigDNLZ);
        c->resumeSurveyTimers();
        c->refresh();
        QVERIFY(waitUntil([&] { return c->childCount() == 1; }, 5000));
        // information, relay check, ID, parameters, busy checks of 0x10 0x20 0x30 0x00 0x40, characteristics
        QVERIFY(waitUntil([&] { return sim->coordinatorCommands.contains(char(0x1E)); }, 3000));
        QStringList survey; // level and command of every request but the survey timer's events
        // Event requests (0x69) come from a timer and can fall between any two survey steps, so
        // they are left out to keep the order comparable.
        for (const QByteArray &plain : sim->decodedRequests())
            if (quint8(plain.at(5)) != 0x69)
                survey << QString::fromLatin1(plain.mid(1, 1).toHex() + ':' + plain.mid(5, 1).toHex());
        // Only the first ten requests have a fixed place here. 06:61 and 86:61 are the same
        // command at two levels: the coordinator's information, then the relay check. The five
        // busy checks are 15, 35, 55, 7f and 95.
        QCOMPARE(survey.mid(0, 10).join(' '),
                 QStringLiteral("06:61 86:61 06:60 06:6c 06:15 06:35 06:55 06:7f 06:95 06:14"));
        // One characteristics request for each busy channel, 1 and 3, though only the first yields
        // a terminal.
        QVERIFY(waitUntil([&] { return sim->coordinatorCommands.count(char(0x14)) == 2; }, 3000));
        QVERIFY(c->isRelayPresent());
        QVERIFY(c->relay());
        // Slashes in the port name become underscores and the coordinator number is appended:
        // "pts/3" gives "pts_3_2".
        QCOMPARE(c->relayKey(), cc::Transmitter::portNameOf(sim->portPath()).replace(QLatin1Char('/'), QLatin1Char('_'))
                                    + QStringLiteral("_2"));
        auto *terminal = static_cast<cc::Terminal *>(c->child(0).get());
        QCOMPARE(terminal->number(), quint8(5));
        QVERIFY(c->terminalByAddress(0x10, 1));
        QVERIFY(!c->terminalByAddress(0x10, 3));
        bool added = false;
        // Other words may be sent as well, so all of them are searched for the one that carries
        // the raw answer of channel 1.
        for (const QList<QVariant> &w : qAsConst(words))
            added |= w.at(0).toStringList()
                     == QStringList{QStringLiteral("AddTerminal"), QStringLiteral("05 39 30 01 10 03 00")};
        QVERIFY(added);
        const cc::PropertyPtr deviceId = system->scheme()->property(QStringLiteral("DeviceID"));
        QVERIFY(deviceId);
        QCOMPARE(terminal->propertyValue(deviceId).toString(), QStringLiteral("0x10 0x03 0x00"));
        const cc::PropertyPtr idNum = system->scheme()->property(QStringLiteral("ID_num"));
        QVERIFY(idNum);
        const QString port = cc::Transmitter::portNameOf(sim->portPath());
        // The trailing digits of the port's name ("pts/3", "radio-3f9a2c").
        const QRegularExpressionMatch digits = QRegularExpression(QStringLiteral("(\\d+)$")).match(port);
        // A name without trailing digits counts as 0. For "pts/3", coordinator 2 and terminal 5
        // the terminal's ID_num is 3002050 and its first channel's is 3002051; for "radio-3f9a2c"
        // they are 2050 and 2051.
        const qint64 portNumber = digits.hasMatch() ? digits.captured(1).toLongLong() : 0;
        QCOMPARE(terminal->propertyValue(idNum).toLongLong(), portNumber * 1000000 + 2000 + 50);
        QCOMPARE(terminal->child(0)->propertyValue(idNum).toLongLong(), portNumber * 1000000 + 2000 + 51);
        const cc::PropertyPtr firmware = system->scheme()->property(QStringLiteral("Firmware"));
        QVERIFY(firmware);
        // The version comes from a later request (0x1E), so it may arrive after the terminal
        // exists. The bytes 01 05 are shown as "1.05", with two digits after the point.
        QTRY_COMPARE(terminal->propertyValue(firmware).toString(), QStringLiteral("1.05"));
        // The six-byte answer for channel 3 is one byte short, so it is logged and creates no
        // terminal.
        QVERIFY(waitUntil(
            [] { return loggedCount(QStringLiteral("not enought info in answer TerminalCharacteristic - 06 39 30 03 10 03")) >= 1; },
            3000));
        QCOMPARE(c->childCount(), 1u);
        // An event record of the terminal's channel comes with the next event request.
        sim->eventAnswers.append(QByteArray::fromHex("00 0101 050000"));
        // The record is queued only now that the terminal exists, so its channel can be found. The
        // 05 in it is the value expected in Alarm.
        const cc::PropertyPtr alarm = system->scheme()->property(QStringLiteral("Alarm"));
        QVERIFY(waitUntil([&] { return terminal->child(0)->propertyValue(alarm).toInt() == 5; }, 3000));
    }

    void answerForMissingCoordinatorAndEmptyHub()
    {
        startHub();
        hub->createCoordinator(3);
        MessagePtr info = request(2, 2);
        hub->sendMessage(info);
        QVERIFY(waitUntil([&] { return loggedCount(QStringLiteral("COORDINATOR(2) NOT FOUND FOR RECEIVE MESSAGE!!!!!!")) == 1; },
                          3000));
        // An answer without a receiver closes the port only if the hub has no coordinators at all.
        // Coordinator 3 is still there, so the port stays open.
        QCOMPARE(loggedCount(QStringLiteral("hub is empty! Port will be closed")), 0);
        // Action 1 with argument 0 removes the only coordinator, after which the same unclaimed
        // answer closes the port.
        hub->executeAction(1, 0);
        QCOMPARE(hub->childCount(), 0u);
        MessagePtr again = request(2, 2);
        hub->sendMessage(again);
        QVERIFY(waitUntil([&] { return loggedCount(QStringLiteral(": hub is empty! Port will be closed")) == 1; }, 3000));
        QVERIFY(!hub->isPortOpen());
    }

    void closingWaitIsBounded()
    {
        startHub();
        // The transmitter's thread is stuck: the port never reports closed.
        auto entered = std::make_shared<QSemaphore>();
        // Both semaphores are shared with the queued function, so they live as long as it does,
        // even if this test returns early.
        auto stuck = std::make_shared<QSemaphore>();
        QMetaObject::invokeMethod(
            hub->transmitter(),
            [entered, stuck] {
                entered->release();
                stuck->acquire();
            },
            Qt::QueuedConnection);
        // Makes sure the transmitter's thread is really inside the blocking function before the
        // close is requested.
        QVERIFY(entered->tryAcquire(1, 3000));
        CountingClock clock;
        hub->setClock(&clock);
        hub->closePortAndWait();
        // The thread is released and the clock restored before the checks: a failing check returns
        // at once and would leave the thread blocked and the hub pointing to a destroyed local
        // clock.
        stuck->release();
        hub->setClock(corvalde::Clock::system());
        QVERIFY(hub->isPortOpen());
        // One sleep for each poll step that fits into the whole wait. The counting clock returns
        // at once, so the full wait costs no real time.
        QCOMPARE(clock.sleeps, Hub::kClosePortWait / Hub::kClosePollStep);
        QCOMPARE(loggedCount(QStringLiteral(": the port did not close in time")), 1);
    }

    // A zone terminal (10 05 00) on channel 1 whose threshold the user sets.
    void userThresholdReachesTheSimulator()
    {
        useProfile(QStringLiteral("schemix/codec"));
        sim->busyChannels.insert(0x15, QByteArray::fromHex("0100000000000000"));
        sim->deviceInfo.insert(0x14 << 8 | 1, QByteArray::fromHex("02393001100500"));
        sim->channelAnswers.insert(0x17 << 8 | 1, QByteArray()); // the Threshold1 setter
        // The getter of "Bits" is in progress once, then answered.
        sim->channelAnswers.insert(0x21 << 8 | 1, QByteArray::fromHex("10205a"));
        // Status 7 is used up by the first request; the second one gets the answer stored above.
        sim->channelStatuses.insert(0x21 << 8 | 1, {7});
        Coordinator *c = surveyedCoordinator();
        QVERIFY(c);
        QVERIFY(waitUntil([&] { return c->childCount() == 1; }, 5000));
        auto *terminal = static_cast<cc::Terminal *>(c->child(0).get());
        auto *channel = static_cast<cc::Channel *>(terminal->child(0).get());
        const cc::PropertyPtr threshold = system->scheme()->property(QStringLiteral("Threshold1"));
        const cc::PropertyPtr bits = system->scheme()->property(QStringLiteral("Bits"));

        // The getter answered 7 stays with the terminal and goes again from there.
        QVERIFY(waitUntil([&] { return !terminal->pendingCommands().empty(); }, 3000));
        QCOMPARE(terminal->pendingCommands().front()->requestData().front(), quint8(0x21));
        // Calling the slot by name sends the kept command now, so the test controls when the
        // repeat happens.
        QMetaObject::invokeMethod(terminal, "sendPendingCommands");
        QVERIFY(waitUntil([&] { return channel->propertyValue(bits).toInt() == 5; }, 3000));
        // The getter for channel 1 went out twice: once answered with 7, once with data.
        QCOMPARE(sim->channelRequests.count(QByteArray::fromHex("2101")), 2);

        QVERIFY(channel->setPropertyFromUser(threshold, QStringLiteral("12")));
        // Command 17, channel 1, then the value 12 as 0c 00, low byte first.
        QVERIFY(waitUntil([&] { return sim->channelRequests.contains(QByteArray::fromHex("17010c00")); }, 3000));
        QVERIFY(waitUntil([&] { return channel->propertyValue(threshold).toString() == QStringLiteral("12(*)"); }, 3000));
        // Once the simulator has answered the setter, the value no longer counts as waiting to be
        // sent.
        QVERIFY(!channel->hasNewData(threshold));
    }

    // Binding, removal, memory clear and router children answered by the simulator.
    void actionsAgainstTheSimulator()
    {
        // With no busy channels of its own choosing left, the simulator gives the survey nothing
        // to create, so the first child must come from the binding.
        sim->deviceInfo.clear();
        sim->busyChannels.clear();
        sim->busyChannels.insert(0x15, QByteArray::fromHex("0400000000000000")); // the bound terminal's channel
        // Outcomes are used in order. The lone 7 means binding is still in progress and makes the
        // coordinator ask again; 00 followed by characteristics completes it with terminal 7 on
        // channel 3.
        sim->bindingOutcomes = {QByteArray(1, char(7)), QByteArray::fromHex("00 07393003100300")};
        Coordinator *c = surveyedCoordinator();
        QVERIFY(c);
        QVERIFY(waitUntil([&] { return c->serialNumber() != 0xFFFF; }, 3000));
        c->executeAction(3, QVariant());
        QVERIFY(waitUntil([&] { return c->childCount() == 1; }, 5000)); // 7, then bound a second later
        QCOMPARE(sim->coordinatorCommands.count(char(0x63)), 2);
        QVERIFY(!c->isBindingActive());
        QVERIFY(c->terminalByAddress(0x10, 3));

        sim->deviceInfo.insert(0x14 << 8 | 3, QByteArray::fromHex("07393003100300"));
        c->executeAction(2, 0);
        QVERIFY(waitUntil([&] { return c->childCount() == 0; }, 3000));
        QCOMPARE(sim->coordinatorCommands.count(char(0x62)), 1);
        QVERIFY(!sim->deviceInfo.contains(0x14 << 8 | 3));
        // Removal clears the channel's bit in the simulator too: 0x04 for channel 3 becomes 0.
        QCOMPARE(sim->busyChannels.value(0x15).at(0), '\0');

        // A router bound next takes the zone terminal 3 (class 0x10) as its member.
        auto router = std::make_shared<cc::ChannelDescription>();
        router->setId(QStringLiteral("Router"));
        // This ID matches the 00 20 00 at the end of the router's binding answer below, so the
        // scheme can describe the device.
        router->setDeviceId(cc::DeviceId(0x00, 0x20, 0x00));
        QVERIFY(system->scheme()->addChannel(router));
        // The same kind of mask as for busy channels: 0x04 marks channel 3 as a member of the
        // router on channel 5.
        sim->routerChildren.insert(0x1C << 8 | 5, QByteArray::fromHex("04"));
        sim->bindingOutcomes = {QByteArray::fromHex("00 07393003100300")};
        c->executeAction(3, QVariant());
        QVERIFY(waitUntil([&] { return c->terminalByAddress(0x10, 3) != nullptr; }, 3000));
        sim->bindingOutcomes = {QByteArray::fromHex("00 0a393005002000")};
        // The first removal request is refused with 3. The list is then empty, so the second
        // attempt goes through.
        sim->routerResults = {3};
        c->executeAction(3, QVariant());
        QVERIFY(waitUntil([&] { return c->terminalByAddress(0x00, 5) != nullptr; }, 3000));
        const cc::PropertyPtr routers = system->scheme()->property(QStringLiteral("RouterTerminals"));
        // Reads the property anew at each call, because value() returns a copy that would not
        // follow later changes.
        auto set = [&] {
            return c->terminalByAddress(0x00, 5)->child(0)->propertyValue(routers).value<cc::RouterChildState>();
        };
        // Terminals are keyed by class and channel, so 0x1003 is class 0x10, channel 3. State 0 is
        // a member, 2 a removal under way and -1 no longer in the set.
        QVERIFY(waitUntil([&] { return set().state(0x1003) == 0; }, 3000));
        cc::RouterActionParameters leave;
        leave.action = cc::RouterActionParameters::Remove;
        leave.router = 0x0005;
        leave.terminals = {0x1003};
        c->executeAction(18, QVariant::fromValue(leave));
        // The state changes inside executeAction(), before any answer, so it is read without
        // waiting.
        QCOMPARE(set().state(0x1003), 2);
        QVERIFY(waitUntil([&] { return set().state(0x1003) == 0; }, 3000)); // refused: a member again
        c->executeAction(18, QVariant::fromValue(leave));
        QVERIFY(waitUntil([&] { return set().state(0x1003) == -1; }, 3000));
        QVERIFY(sim->coordinatorCommands.contains(char(0x1B)));

        c->executeAction(8, QVariant());
        QVERIFY(waitUntil([&] { return sim->memoryClears == 1; }, 3000));
        QVERIFY(waitUntil([] { return loggedCount(QStringLiteral("<REMOVE ALL TERMINAL> (Clear Memory)")) == 2; }, 3000));
    }

    void openingTheRelayConfigurator()
    {
        corvalde::testing::TempFolder folder;
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(folder.path()));
        const QString program = folder.filePath(corvalde::ProcessStart::programFileName(QStringLiteral("Relvane.exe")));
        QVERIFY(QFile::copy(corvalde::testing::builtProgram(QStringLiteral("corvalde-mailbox-child")), program));
        QVERIFY(!folder.writeFile(QStringLiteral("mailbox-child.script"), "hold\n").isEmpty());
        sim->relayAddress = sim->coordinatorAddress;
        startHub();
        hub->createCoordinator(2);
        Coordinator *c = hub->findCoordinator(2);
        QVERIFY(c);
        for (const char *id : {"SerialNumber", "Firmware"}) // not coordinator properties in this scheme
            c->addProperty(system->scheme()->property(QLatin1String(id)));
        c->resumeSurveyTimers();
        c->refresh();
        // The relay's segment and the integrator byte, which is 255 until known, must be there
        // before action 19, since the start and its CoordinatorInfo words depend on them.
        QVERIFY(waitUntil([&] { return c->relay() && c->relay()->isSegmentReady(); }, 5000));
        QVERIFY(waitUntil([&] { return c->integratorByte() != 255; }, 3000));
        QSignalSpy words(c, &Coordinator::sig_SpecialCommandForConfigDNLZ);
        c->executeAction(19, QVariant());
        QCOMPARE(words.size(), 1);
        QCOMPARE(words.first().at(0).toStringList(),
                 (QStringList{QStringLiteral("CoordinatorInfo"), QStringLiteral("Integrator=1"),
                              QStringLiteral("FormatCase=7"), QStringLiteral("Address=2"), QStringLiteral("SN=12345"),
                              QStringLiteral("Version=1.02")}));
        QVERIFY(waitUntil([&] { return c->relay()->isRunning(); }, 5000));
        QVERIFY(waitUntil([&] { return folder.readFile(QStringLiteral("mailbox-child.log")).contains("attached"); },
                          5000));
        // Relvane gets the safe key and the port's own name.
        const QByteArray args = folder.readFile(QStringLiteral("mailbox-child.log")).split('\n').first();
        // The key and the port name differ on purpose: for "pts/3" the line is "args:
        // ENG|pts_3_2|pts/3|57600".
        QCOMPARE(QString::fromUtf8(args), QStringLiteral("args: ENG|") + c->relayKey() + QLatin1Char('|')
                                              + cc::Transmitter::portNameOf(sim->portPath()) + QStringLiteral("|57600"));
        // With the program already running, the same action sends only ActiveWindow and not the
        // coordinator's data again.
        c->executeAction(19, QVariant());
        QCOMPARE(words.last().at(0).toStringList(), QStringList{QStringLiteral("ActiveWindow")});
        hub.reset(); // ends the child
        // The current folder is restored after the child has ended and before the temporary folder
        // is removed at the end of the scope.
        QDir::setCurrent(previous);
    }

    void newEventsClearedWhileTheSurveyIsStopped()
    {
        Coordinator *c = surveyedCoordinator();
        QVERIFY(c);
        QVERIFY(waitUntil([&] { return c->serialNumber() != 0xFFFF; }, 3000));
        c->executeAction(15, QVariant());
        // Action 15 stops the survey; the pause lets a request already under way finish, so it
        // does not disturb the count taken below.
        settle(50);
        // Two answers still hold event records; the third is the status byte alone.
        sim->eventAnswers = {QByteArray::fromHex("00 0107000000"), QByteArray::fromHex("00 0108000000")};
        const int before = sim->coordinatorCommands.count(char(0x69));
        c->executeAction(14, QVariant());
        QVERIFY(waitUntil([&] { return c->isSurveyEnabled(); }, 3000));
        // Two answers with records and one without make three requests. The empty one ends the
        // clearing, and the survey is enabled again without another action.
        QCOMPARE(sim->coordinatorCommands.count(char(0x69)) - before, 3);
        QVERIFY(sim->eventAnswers.isEmpty());
    }

    void restartWithoutTheBootLoader()
    {
        sim->busyChannels.insert(0x15, QByteArray::fromHex("0100000000000000"));
        sim->deviceInfo.insert(0x14 << 8 | 1, QByteArray::fromHex("05393001100300"));
        startHub();
        hub->createCoordinator(2);
        Coordinator *c = hub->findCoordinator(2);
        QVERIFY(c);
        cc::CoordinatorTimings quick = c->timings();
        // Shortened delays let the restart and the new survey fit into the waits below.
        quick.restartSurveyDelay = 100;
        quick.restartRefreshDelay = 100;
        c->setTimings(quick);
        c->resumeSurveyTimers();
        c->refresh();
        QVERIFY(waitUntil([&] { return c->childCount() == 1; }, 5000));
        // Watching the signal is more reliable than polling childCount(), since the survey may
        // bring the terminal back soon after the removal.
        QSignalSpy removed(system.get(), &DeviceSystem::sig_RemoveAllTerminals);
        c->executeAction(9, QVariant());
        QVERIFY(waitUntil([&] { return !removed.isEmpty(); }, 5000));
        QCOMPARE(removed.first().at(1).toBool(), true);
        QVERIFY(!sim->inBootLoader());
        // The survey comes back and finds the terminal again.
        QVERIFY(waitUntil([&] { return c->childCount() == 1 && !c->isRestarting(); }, 5000));
    }

    void firmwareThroughTheBootLoader()
    {
        sim->bootAfterRestart = true;
        sim->bootLoader().setReportedBlockSize(64);
        Coordinator *c = surveyedCoordinator();
        QVERIFY(c);
        cc::CoordinatorTimings quick = c->timings();
        quick.resumeDelay = 200;
        c->setTimings(quick);
        QVERIFY(waitUntil([&] { return c->serialNumber() != 0xFFFF; }, 3000));
        QSignalSpy started(system.get(), &DeviceSystem::sig_StartBootLoading);
        QSignalSpy stopped(system.get(), &DeviceSystem::sig_StopBootLoading);
        QSignalSpy journal(system.get(), &DeviceSystem::sig_nodeDataChangedForJournal);
        // 211 bytes at 64 bytes a block give more than three blocks and fewer than four, so the
        // last one is partly filled and the numbers run from 0 to 3.
        QByteArray image(2 + 3 * 64 + 17, 0);
        // The step of 7 gives a different byte at each position of this image, because values
        // repeat only after 256 bytes. A swapped or shifted block would show in the comparison.
        for (int i = 0; i < image.size(); ++i)
            image[i] = char(i * 7 + 1);
        c->executeAction(10, image);
        QVERIFY(c->isLoading());
        // A running load is listed as port name and coordinator number, such as "pts/3|2", and is
        // listed as soon as the action returns.
        QCOMPARE(system->firmwareLoadingList(),
                 QStringList{cc::Transmitter::portNameOf(sim->portPath()) + QStringLiteral("|2")});
        QVERIFY(waitUntil([&] { return !stopped.isEmpty(); }, 30000));
        QCOMPARE(started.size(), 1);
        // 0 is the result of a completed load. The cast makes a failed compare print a number
        // instead of a character.
        QCOMPARE(int(stopped.first().at(1).value<uchar>()), 0);
        QCOMPARE(sim->bootLoader().image(), image);
        QCOMPARE(sim->bootLoader().blockNumbers(), (QList<quint8>{0, 1, 2, 3}));
        QVERIFY(!c->isLoading());
        QVERIFY(system->firmwareLoadingList().isEmpty());
        auto newFirmware = [&] {
            for (const QList<QVariant> &j : qAsConst(journal))
                if (j.at(1).toString() == QLatin1String("New_Firmware"))
                    return true;
            return false;
        };
        // The journal entry comes only after the load has stopped and the coordinator has resumed,
        // so it is awaited separately, among other data changes.
        QVERIFY(waitUntil(newFirmware, 10000));
        QVERIFY(c->isSurveyEnabled());
    }
};

// Supplies the program's main(). The moc include after it is needed because a Q_OBJECT class is
// defined in this source file itself.
CORVALDE_TEST_MAIN(TestSchemixEngineHub)
#include "tst_schemix_engine_hub.moc"
