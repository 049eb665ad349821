#include <QMutex>
#include <QSignalSpy>

#include "common/workerthread.h"
#include "schemix/engine/coordinator.h"
#include "schemix/engine/devicesystem.h"
#include "schemix/engine/hub.h"
#include "schemix/engine/messageprotocol.h"
#include "schemix/engine/protocol.h"
#include "schemix/engine/transmitter.h"
#include "schemix/scheme/deviceschemefile.h"
#include "schemix/scheme/schemeprofile.h"
#include "testing/sim/radio/radiosystemsim.h"
#include "testing/support/logcapture.h"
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

corvalde::testing::LogCapture *logCapture = nullptr;

int loggedCount(const QString &part) { return logCapture->count(part); }

} // namespace

class TestSchemixEngineHub : public QObject
{
    Q_OBJECT

    RadioSystemSim *sim = nullptr;
    std::unique_ptr<DeviceSystem> system;
    std::unique_ptr<Hub> hub;
    QStringList console;
    std::shared_ptr<cc::MessageProtocol> binding;

    // The hub on the simulator's port, with the port reported.
    void startHub()
    {
        hub = std::make_unique<Hub>();
        hub->setDeviceSystem(system.get());
        hub->setBaudRates({57600});
        auto *tx = new cc::Transmitter;
        const QString path = sim->portPath();
        tx->setPortListSource([path] { return QStringList{path}; });
        hub->setTransmitter(std::make_unique<corvalde::WorkerThread>(tx, QStringLiteral("transmitter")));
        emit hub->sig_SetPort(path);
        QVERIFY(waitUntil([&] { return hub->isPortCreated() && hub->isPortOpen(); }, 3000));
        QVERIFY(waitUntil([&] { return hub->status() == cc::Active; }, 3000));
    }
    MessagePtr request(quint8 kind, quint8 coordinator)
    {
        auto m = std::make_shared<Message>();
        m->setKind(kind);
        m->setCoordinatorNumber(coordinator);
        m->setProtocolBinding(binding);
        return m;
    }

private slots:
    void initTestCase()
    {
        cc::registerEngineMetaTypes();
        logCapture = new corvalde::testing::LogCapture("cc.");
    }
    void cleanupTestCase() { delete logCapture; }

    void init()
    {
        logCapture->clear();
        console.clear();
        sim = new RadioSystemSim;
        sim->coordinatorAddress = 2;
        QString error;
        QVERIFY2(sim->start(&error), qPrintable(error));
        cc::SchemeProfile profile(fixturePath(QStringLiteral("schemix/engine")));
        cc::DeviceSchemeFile file;
        QVERIFY(file.read(profile));
        // The terminal identity texts, which this scheme does not carry.
        cc::PropertyDescriptions extra;
        for (const char *id : {"ID_num", "DeviceID"}) {
            auto p = std::make_shared<cc::PropertyDescription>();
            p->setId(QLatin1String(id));
            extra.push_back(p);
        }
        file.scheme()->addProperties(extra);
        system = std::make_unique<DeviceSystem>(file.scheme());
        // The window double: confirms every announcement at once.
        connect(system.get(), &DeviceSystem::sig_newNode, system.get(), [this] { system->NewNodeComplete(); },
                Qt::DirectConnection);
        connect(system.get(), &DeviceSystem::sig_nodeRemoved, system.get(), [this] { system->NodeRemovedComplete(); },
                Qt::DirectConnection);
        connect(system.get(), &DeviceSystem::sig_nodeDataChanged, system.get(),
                [this] { system->NodeDataChangedComplete(); }, Qt::DirectConnection);
        connect(system.get(), &DeviceSystem::sendMessageConsole, this, [this](QString line) { console << line; },
                Qt::DirectConnection);
        binding = std::make_shared<cc::MessageProtocol>(std::make_shared<cc::TessivaRkProtocol>());
    }
    void cleanup()
    {
        hub.reset();
        system.reset();
        delete sim;
        sim = nullptr;
    }

    void unknownUntilThePortReports()
    {
        Hub fresh;
        QCOMPARE(fresh.displayName(), QStringLiteral("UnKnOwN (0)"));
        QCOMPARE(fresh.portName(), QStringLiteral("UnKnOwN"));
        QVERIFY(!fresh.address().isValid());
        QCOMPARE(fresh.status(), cc::Inaccessible);
        startHub();
        const QString port = cc::Transmitter::portNameOf(sim->portPath());
        QTRY_COMPARE(hub->displayName(), port + QStringLiteral(" (57600)"));
        QCOMPARE(hub->address().toString(), port);
    }

    void createsCoordinatorTwo()
    {
        startHub();
        QTRY_VERIFY(hub->displayName().endsWith(QStringLiteral("(57600)")));
        hub->createCoordinator(255);
        QCOMPARE(hub->childCount(), 0u);
        hub->createCoordinator(2);
        QCOMPARE(hub->childCount(), 1u);
        Coordinator *c = hub->findCoordinator(2);
        QVERIFY(c);
        QCOMPARE(c->label(), hub->displayName());
        QCOMPARE(c->nodePath(), (QStringList{hub->displayName(), QStringLiteral("Coordinator #2")}));
        QVERIFY(console.contains(QStringLiteral(" ") + hub->displayName() + QStringLiteral(" -> Coordinator #2: create!")));
        QVERIFY(!hub->findCoordinator(3));
    }

    void blockedRequestsLetOnlyKind21Pass()
    {
        startHub();
        QSignalSpy out(hub.get(), &Hub::sig_sendMessageTransmitter);
        hub->executeAction(20, QVariant());
        QVERIFY(hub->requestsAreBlocked());
        MessagePtr info = request(2, 2);
        QVERIFY(hub->sendMessage(info));
        QCOMPARE(out.count(), 0);
        MessagePtr passing = request(21, 2);
        QVERIFY(hub->sendMessage(passing));
        QCOMPARE(out.count(), 1);
        QCOMPARE(out.first().at(1).toBool(), false); // the port is accessible
        hub->refresh();
        QVERIFY(!hub->requestsAreBlocked());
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
        const QString dropped = QStringLiteral(" : Inacceptable answer (receiveMessage())");
        QVERIFY(waitUntil([&] { return loggedCount(dropped) == 1; }, 3000));
        QCOMPARE(loggedCount(repeating), 3);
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
        sim->busyChannels.insert(0x15, QByteArray::fromHex("0500000000000000"));
        sim->deviceInfo.insert(0x14 << 8 | 1, QByteArray::fromHex("05393001100300"));
        sim->deviceInfo.insert(0x14 << 8 | 3, QByteArray::fromHex("063930031003")); // too short
        sim->terminalVersions.insert(0x1E << 8 | 1, QByteArray::fromHex("0105"));
        startHub();
        hub->createCoordinator(2);
        Coordinator *c = hub->findCoordinator(2);
        QSignalSpy words(c, &Coordinator::sig_SpecialCommandForConfigDNLZ);
        c->resumeSurveyTimers();
        c->refresh();
        QVERIFY(waitUntil([&] { return c->childCount() == 1; }, 5000));
        // information, relay check, ID, parameters, busy checks of 0x10 0x20 0x30 0x00 0x40, characteristics
        QVERIFY(waitUntil([&] { return sim->coordinatorCommands.contains(char(0x1E)); }, 3000));
        QStringList survey; // level and command of every request but the survey timer's events
        for (const QByteArray &plain : sim->decodedRequests())
            if (quint8(plain.at(5)) != 0x69)
                survey << QString::fromLatin1(plain.mid(1, 1).toHex() + ':' + plain.mid(5, 1).toHex());
        QCOMPARE(survey.mid(0, 10).join(' '),
                 QStringLiteral("06:61 86:61 06:60 06:6c 06:15 06:35 06:55 06:7f 06:95 06:14"));
        QVERIFY(waitUntil([&] { return sim->coordinatorCommands.count(char(0x14)) == 2; }, 3000));
        QVERIFY(c->isRelayPresent());
        QVERIFY(c->relay());
        QCOMPARE(c->relayKey(), cc::Transmitter::portNameOf(sim->portPath()).replace(QLatin1Char('/'), QLatin1Char('_'))
                                    + QStringLiteral("_2"));
        auto *terminal = static_cast<cc::Terminal *>(c->child(0).get());
        QCOMPARE(terminal->number(), quint8(5));
        QVERIFY(c->terminalByAddress(0x10, 1));
        QVERIFY(!c->terminalByAddress(0x10, 3));
        bool added = false;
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
        const qint64 portNumber = port.section(QLatin1Char('/'), -1).toLongLong();
        QCOMPARE(terminal->propertyValue(idNum).toLongLong(), portNumber * 1000000 + 2000 + 50);
        QCOMPARE(terminal->child(0)->propertyValue(idNum).toLongLong(), portNumber * 1000000 + 2000 + 51);
        const cc::PropertyPtr firmware = system->scheme()->property(QStringLiteral("Firmware"));
        QVERIFY(firmware);
        QTRY_COMPARE(terminal->propertyValue(firmware).toString(), QStringLiteral("1.05"));
        QVERIFY(waitUntil(
            [] { return loggedCount(QStringLiteral("not enought info in answer TerminalCharacteristic - 06 39 30 03 10 03")) >= 1; },
            3000));
        QCOMPARE(c->childCount(), 1u);
    }

    void answerForMissingCoordinatorAndEmptyHub()
    {
        startHub();
        hub->createCoordinator(3);
        MessagePtr info = request(2, 2);
        hub->sendMessage(info);
        QVERIFY(waitUntil([&] { return loggedCount(QStringLiteral("COORDINATOR(2) NOT FOUND FOR RECEIVE MESSAGE!!!!!!")) == 1; },
                          3000));
        QCOMPARE(loggedCount(QStringLiteral("hub is empty! Port will be closed")), 0);
        hub->executeAction(1, 0);
        QCOMPARE(hub->childCount(), 0u);
        MessagePtr again = request(2, 2);
        hub->sendMessage(again);
        QVERIFY(waitUntil([&] { return loggedCount(QStringLiteral(": hub is empty! Port will be closed")) == 1; }, 3000));
        QVERIFY(!hub->isPortOpen());
    }
};

CORVALDE_TEST_MAIN(TestSchemixEngineHub)
#include "tst_schemix_engine_hub.moc"
