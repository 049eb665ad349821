/*
 * Drives the engine's port check against simulated radio systems and confirms which ports are
 * refreshed, skipped or given a new hub. A test starts simulators, puts their paths into the
 * shared port list and builds a DeviceSystem that reads this list through a callback. The check
 * then compares the listed ports with the hubs the system holds. Outcomes are read from signals,
 * hub state and captured log lines, mostly by waiting, since listing and probing finish after the
 * triggering call has returned. The system has to go before the simulators whose ports its hubs
 * hold.
 */
#include <QCoreApplication>
#include <QMutex>
#include <QSemaphore>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>

#include "common/core/workerthread.h"
#include "schemix/engine/coordinator.h"
#include "schemix/engine/devicesystem.h"
#include "schemix/engine/hub.h"
#include "schemix/engine/hubfactory.h"
#include "schemix/engine/transmitter.h"
#include "schemix/scheme/deviceschemefile.h"
#include "schemix/scheme/schemeprofile.h"
#include "schemix/tests/portlist.h"
#include "testing/sim/radio/radiosystemsim.h"
#include "testing/support/logcapture.h"
#include "testing/support/signalwait.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"

using cc::DeviceSystem;
using cc::Hub;
using corvalde::sim::RadioSystemSim;
using corvalde::testing::fixturePath;
using corvalde::testing::settle;
using corvalde::testing::waitUntil;

namespace {

// Valid between initTestCase() and cleanupTestCase(). One capture serves the whole run, and init()
// empties it before each test, so a test sees only its own lines.
corvalde::testing::LogCapture *logCapture = nullptr;

// Of this process alone: the port's lock file comes before the device, so a
// name tried by two processes at once would fail as locked.
const QString kMissingPort = QStringLiteral("/dev/corvalde-no-port-%1").arg(QCoreApplication::applicationPid());

// The name a hub reports for a port path.
QString shortName(const QString &path)
{
    return cc::Transmitter::portNameOf(path);
}

// The check's own lines, in the order logged.
QStringList checkLines()
{
    QStringList out;
    const QStringList lines = logCapture->lines();
    for (const QString &line : lines)
        for (const char *start : {"vvvvvvvvvv", "^^^^^^^^^^", ">>>>>>>>>>", "CHECKPORT", "DEVICE_SYSTEM : Available"})
            if (line.startsWith(QLatin1String(start))) {
                out << line;
                // Leaves the prefix loop, so a line is added once at most.
                break;
            }
    return out;
}

} // namespace

class TestSchemixEnginePortCheck : public QObject
{
    Q_OBJECT

    std::shared_ptr<cc::DeviceScheme> scheme;
    // Shared because the callbacks given to a DeviceSystem hold their own copy: a list stays alive
    // for its system even after init() has put a new one here.
    std::shared_ptr<PortList> ports;
    // Null until makeSystem() runs. A test that builds its own system leaves it so, and the hub
    // helpers below must not be called then.
    std::unique_ptr<DeviceSystem> system;
    // Owned here as raw pointers. cleanup() deletes them, so a test must not delete a simulator
    // itself.
    QList<RadioSystemSim *> sims;

    // The coordinator number decides whether probing succeeds: makeSystem() probes numbers 1 to 2,
    // so a simulator at 2 is found and one at 0xFF is not.
    RadioSystemSim *startSim(quint8 coordinator)
    {
        auto *sim = new RadioSystemSim;
        sim->coordinatorAddress = coordinator;
        // Registered before the start, so that cleanup() also deletes a simulator that failed to
        // start.
        sims << sim;
        QString error;
        // A failed start only warns. The simulator is still returned, and the test then fails at
        // its own checks.
        if (!sim->start(&error))
            qWarning() << "simulator did not start:" << error;
        return sim;
    }
    void makeSystem(DeviceSystem::Settings settings = DeviceSystem::Settings())
    {
        // The probe range and the port source are set here whatever the caller passed; the other
        // settings, such as waits and intervals, stay as given. Two numbers keep the probing
        // short.
        settings.firstProbeNumber = 1;
        settings.lastProbeNumber = 2;
        // Captured by value instead of through this, which ties the system to the list of the
        // current test.
        std::shared_ptr<PortList> list = ports;
        settings.portNames = [list] { return list->get(); };
        system = std::make_unique<DeviceSystem>(scheme, settings);
        // The window double: confirms every announcement at once.
        connect(system.get(), &DeviceSystem::sig_newNode, system.get(), [this] { system->NewNodeComplete(); },
                Qt::DirectConnection);
        connect(system.get(), &DeviceSystem::sig_nodeRemoved, system.get(), [this] { system->NodeRemovedComplete(); },
                Qt::DirectConnection);
        system->initialization();
    }
    // The cast is unchecked: i must be below childCount() and the child must be a Hub. The pointer
    // is borrowed from the system.
    Hub *hubAt(unsigned i) const { return static_cast<Hub *>(system->child(i).get()); }
    // A hub for the port whose refresh has ended.
    Hub *createHub(const QString &path)
    {
        // Set up before the creation, so that no end of probing goes unrecorded.
        QSignalSpy finished(system.get(), &DeviceSystem::probingFinished);
        system->sl_CreateNewHub(path, {57600});
        Hub *hub = system->findHub(path);
        // Null comes back both when no hub was made and when its probing did not end within ten
        // seconds; callers need only the one test.
        if (hub && !finished.wait(10000))
            return nullptr;
        return hub;
    }
    bool hasWorkingHub(const QString &path) const
    {
        // Looks the hub up anew on each call, so it can be polled with waitUntil() while the hub
        // does not exist yet. The last condition holds it back until the probing is over, even if
        // the coordinator is already found.
        Hub *hub = system->findHub(path);
        return hub && hub->isPortOpen() && hub->status() == cc::Active && hub->findCoordinator(2)
               && !hub->isPreProbingActive();
    }

private slots:
    void initTestCase()
    {
        cc::registerEngineMetaTypes();
        logCapture = new corvalde::testing::LogCapture("cc.");
        cc::SchemeProfile profile(fixturePath(QStringLiteral("schemix/engine")));
        cc::DeviceSchemeFile file;
        // On failure the function returns here and the scheme stays null.
        QVERIFY(file.read(profile));
        scheme = file.scheme();
    }
    void cleanupTestCase() { delete logCapture; }

    void init()
    {
        logCapture->clear();
        ports = std::make_shared<PortList>();
    }
    void cleanup()
    {
        // The order matters: the hubs still use the simulators' ports, so the system is destroyed
        // while the simulators exist. reset() does nothing if the test made no system.
        system.reset();
        qDeleteAll(sims);
        // qDeleteAll() leaves the pointers in the list; without this the next cleanup() would
        // delete them a second time.
        sims.clear();
    }

    void listingNamesEachPortAsItsHubReportsIt()
    {
        RadioSystemSim *sim = startSim(2);
        // One path that cannot be opened and one given twice: the listing must drop the first with
        // a logged error and return the second once, in its short form.
        ports->set({kMissingPort, sim->portPath(), sim->portPath()});
        const QStringList listed = cc::HubFactory::listAvailablePorts([this] { return ports->get(); });
        QCOMPARE(listed, QStringList{shortName(sim->portPath())});
        QVERIFY(logCapture->contains(QStringLiteral("HUB_FACTORY : ERROR!: Cannot open for readwrite port ")
                                     + kMissingPort + QStringLiteral(" DeviceNotFoundError")));
        // A source without ports gives an empty list.
        QVERIFY(cc::HubFactory::listAvailablePorts([] { return QStringList(); }).isEmpty());
        // A port a hub holds open is not available.
        std::unique_ptr<Hub> hub = cc::HubFactory::createHubAndWait(sim->portPath(), false, {57600});
        QVERIFY(hub && hub->isPortOpen());
        QCOMPARE(hub->portName(), shortName(sim->portPath()));
        QCOMPARE(cc::HubFactory::listAvailablePorts([this] { return ports->get(); }), QStringList());
    }

    void checkRefreshesSkipsAndCreates()
    {
        // Coordinator number 0xFF: the refresh finds none, and the hub closes its port.
        RadioSystemSim *closed = startSim(0xFF);
        // Same set-up as the first simulator; the two hubs will differ only in the manual
        // disabling further down.
        RadioSystemSim *disabled = startSim(0xFF);
        RadioSystemSim *fresh = startSim(2);
        makeSystem();
        Hub *closedHub = createHub(closed->portPath());
        Hub *disabledHub = createHub(disabled->portPath());
        QVERIFY(closedHub && disabledHub);
        // Both ports must be closed before the check. A port still held by its hub would not be
        // listed as available, and neither the refresh nor the skip would be reached.
        QTRY_VERIFY(!closedHub->isPortOpen() && !disabledHub->isPortOpen());
        disabledHub->setDisabledManually(true);
        const QString a = shortName(closed->portPath());
        const QString b = shortName(disabled->portPath());
        const QString c = shortName(fresh->portPath());

        ports->set({closed->portPath(), kMissingPort, disabled->portPath(), fresh->portPath()});
        // The spies start after the hubs were created, so the refreshes belonging to the creation
        // are not counted.
        QSignalSpy closedRefreshes(closedHub, &Hub::sig_Refresh);
        QSignalSpy disabledRefreshes(disabledHub, &Hub::sig_Refresh);
        QSignalSpy requests(system.get(), &DeviceSystem::sig_RunCheckPort);
        // Drops the lines of the set-up, so that checkLines() holds this check alone.
        logCapture->clear();
        system->sl_RunCheckPort();
        // The request is emitted inside the call, so it can be compared without waiting.
        QCOMPARE(requests.count(), 1);
        // The connected hubs come in the reverse of their creation order: a was made first, yet b
        // leads. The second argument holds the disabled ones.
        QCOMPARE(requests.at(0).at(0).toStringList(), (QStringList{b, a}));
        QCOMPARE(requests.at(0).at(1).toStringList(), QStringList{b});

        QVERIFY(waitUntil([&] { return hasWorkingHub(fresh->portPath()); }, 10000));
        QTRY_VERIFY(logCapture->contains(QStringLiteral("^^^^^^^^^^ End Check Port ^^^^^^^^^^")));
        // The ports are handled in the order of the list set above. The missing port has no line
        // because the listing already dropped it, so the available hubs are a, b and c.
        const QStringList expected{
            QStringLiteral("vvvvvvvvvv Start Check Port vvvvvvvvvv"),
            QStringLiteral("DEVICE_SYSTEM : Available hubs = %1, %2, %3| Connected hubs = %2, %1| Disable hubs = %2")
                .arg(a, b, c),
            QStringLiteral("CHECKPORT : Check ") + a,
            QStringLiteral("CHECKPORT : Port ") + a + QStringLiteral(" is inaccessible. Port will be refresh"),
            QStringLiteral("CHECKPORT : Check ") + b,
            QStringLiteral("CHECKPORT : Port ") + b + QStringLiteral(" is disabled manually! Skip port"),
            QStringLiteral("CHECKPORT : Check ") + c,
            QStringLiteral("CHECKPORT : Port ") + c + QStringLiteral(" will be created"),
            QStringLiteral("^^^^^^^^^^ End Check Port ^^^^^^^^^^"),
        };
        QCOMPARE(checkLines(), expected);
        // The refresh may come after the closing log line, so it is waited for.
        QTRY_COMPARE(closedRefreshes.count(), 1);
        QVERIFY(logCapture->contains(QStringLiteral("DEVICE_SYSTEM : Port ") + a + QStringLiteral(" will be refresh")));
        QCOMPARE(disabledRefreshes.count(), 0);
        QVERIFY(disabledHub->isDisabledManually());
        // Two hubs from the set-up and the new one, which was added last and therefore sits at
        // index 2.
        QCOMPARE(system->childCount(), 3u);
        QCOMPARE(hubAt(2)->portName(), c);

        // The new hub holds its port: the next check makes no second one.
        QTRY_VERIFY(!closedHub->isPreProbingActive());
        // The refresh from the first check has to end first; otherwise it would still be running
        // on the closed hub when the second check starts.
        logCapture->clear();
        system->sl_RunCheckPort();
        QTRY_VERIFY(logCapture->contains(QStringLiteral("^^^^^^^^^^ End Check Port ^^^^^^^^^^")));
        // Gives a wrongly requested hub time to appear before the count is taken.
        settle(200);
        QCOMPARE(system->childCount(), 3u);
        QVERIFY(!logCapture->contains(QStringLiteral("CHECKPORT : Check ") + c));
    }

    void firmwareLoadSkipsTheCheck()
    {
        RadioSystemSim *sim = startSim(2);
        makeSystem();
        ports->set({sim->portPath()});
        // The same string is needed later to remove the entry. While it is registered, the check
        // logs a skip line and requests nothing.
        system->addFirmwareLoading(QStringLiteral("K.2|2"));
        QSignalSpy requests(system.get(), &DeviceSystem::sig_RunCheckPort);
        system->sl_SetModeProgram(false, {57600}); // a check at once
        // An absence is tested next, so time must pass in which a request could have shown up.
        settle(300);
        QCOMPARE(requests.count(), 0);
        QCOMPARE(checkLines(), QStringList{QStringLiteral(">>>>>>>>>> Skip Check Port <<<<<<<<<<")});
        QCOMPARE(system->childCount(), 0u);
        // The simulator saw no traffic at all, so its port was not probed behind the log's back.
        QVERIFY(sim->requests().isEmpty());

        system->removeFirmwareLoading(QStringLiteral("K.2|2"));
        // Called directly instead of waiting for the next timer tick. With the entry gone, the
        // same port now gets its hub.
        system->sl_RunCheckPort();
        QVERIFY(waitUntil([&] { return hasWorkingHub(sim->portPath()); }, 10000));
    }

    void unnamedHubWaitsForItsName_data()
    {
        QTest::addColumn<QString>("name");
        // All rows must be held back: the placeholder is recognised whatever its case, and also as
        // part of a longer name.
        QTest::newRow("as made") << QStringLiteral("UnKnOwN");
        QTest::newRow("lower case") << QStringLiteral("unknown");
        QTest::newRow("upper case") << QStringLiteral("UNKNOWN");
        QTest::newRow("inside a name") << QStringLiteral("pts/Unknown3");
    }
    void unnamedHubWaitsForItsName()
    {
        QFETCH(QString, name);
        makeSystem();
        // Made outside the system and never opened, so its name changes only when the test changes
        // it.
        auto hub = std::make_shared<Hub>();
        hub->changePortName(name, 0);
        QSignalSpy created(system.get(), &DeviceSystem::sig_newNode);
        QSignalSpy refreshes(hub.get(), &Hub::sig_Refresh);
        auto *timer = const_cast<QTimer *>(system->unnamedHubTimer());
        QVERIFY(timer);
        QCOMPARE(timer->interval(), 500);
        QVERIFY(!timer->isActive());
        QSignalSpy ticks(timer, &QTimer::timeout);
        system->addUnnamedHub(hub);
        // Adding the first unnamed hub is what starts the timer.
        QVERIFY(timer->isActive());
        // At 500 ms per tick, 1300 ms has room for the ticks at 500 and 1000 ms, hence at least
        // two. Each must leave the hub waiting and the timer running.
        settle(1300);
        QVERIFY2(ticks.count() >= 2, qPrintable(QString::number(ticks.count())));
        QVERIFY(timer->isActive());
        QCOMPARE(system->unnamedHubCount(), 1);
        QCOMPARE(system->childCount(), 0u);
        QCOMPARE(created.count(), 0);

        hub->changePortName(QStringLiteral("pts/77"), 0);
        // The rename alone does not move the hub; a following tick finds the new name and adopts
        // it.
        QTRY_COMPARE(system->childCount(), 1u);
        // The very same object becomes the child, not a new hub for the same port.
        QCOMPARE(system->child(0), std::static_pointer_cast<cc::INode>(hub));
        QCOMPARE(system->unnamedHubCount(), 0);
        QCOMPARE(created.count(), 1);
        QCOMPARE(refreshes.count(), 1);
        QVERIFY(system->isProbing(hub.get()));
        // The list is empty again, so the timer has stopped.
        QVERIFY(!timer->isActive());
        QVERIFY(logCapture->contains(
            QStringLiteral("__________MESSAGE__________: Device system: pts/77 (0) Created!")));
    }

    void lateTransmitterHubIsAdoptedOnceNamed()
    {
        RadioSystemSim *sim = startSim(2);
        makeSystem();
        // Starts with no permits, so the task posted to the transmitter blocks until release() or
        // for five seconds at most.
        QSemaphore hold;
        cc::HubFactory::Options options;
        // Far shorter than the block, so the factory gives up before the transmitter can report
        // its port.
        options.createWait = 100;
        std::unique_ptr<Hub> late;
        // Receives the hub that the factory gave up waiting for; the return value is null in that
        // case.
        options.unreported = &late;
        options.prepareTransmitter = [&hold](cc::Transmitter *t) {
            // Keeps the transmitter's thread busy before it sees its port.
            QMetaObject::invokeMethod(t, [&hold] { hold.tryAcquire(1, 5000); }, Qt::QueuedConnection);
        };
        // A start value different from the expected 1, which proves that the factory wrote the
        // result.
        quint8 result = 0xEE;
        QVERIFY(!cc::HubFactory::createHubAndWait(sim->portPath(), false, {57600}, &result, options));
        QCOMPARE(result, quint8(1));
        QVERIFY(late);
        QCOMPARE(late->portName(), QStringLiteral("UnKnOwN"));
        QSignalSpy finished(system.get(), &DeviceSystem::probingFinished);
        system->addUnnamedHub(std::move(late));
        // Longer than one 500 ms tick, so at least one look at the list has found the hub still
        // unnamed.
        settle(600);
        QCOMPARE(system->unnamedHubCount(), 1);
        // Lets the transmitter go on and report its port. A later tick then adopts the hub, and
        // its probing ends with the signal awaited here.
        hold.release();
        QVERIFY(finished.wait(10000));
        QCOMPARE(system->unnamedHubCount(), 0);
        QVERIFY(hasWorkingHub(sim->portPath()));
    }

    void hubSlowToReportWaitsInTheUnnamedList()
    {
        RadioSystemSim *sim = startSim(2);
        DeviceSystem::Settings settings;
        // Leaves the transmitter no time to report, so the hub normally goes to the unnamed list.
        settings.hubCreateWait = 0;
        makeSystem(settings);
        QSignalSpy finished(system.get(), &DeviceSystem::probingFinished);
        system->sl_CreateNewHub(sim->portPath(), {57600});
        // With a fast thread the hub may have its name already and be a child at once; there is
        // then nothing to test.
        if (system->childCount() == 1)
            QSKIP("the transmitter reported before the first look");
        QCOMPARE(system->unnamedHubCount(), 1);
        QVERIFY(logCapture->contains(QStringLiteral("DEVICE_SYSTEM : Port ") + sim->portPath()
                                     + QStringLiteral(" waits for its name")));
        // A late name is not a failed creation, so no error may be logged.
        QVERIFY(!logCapture->contains(QStringLiteral("DEVICE_SYSTEM: error create Hub!")));
        QVERIFY(finished.wait(10000));
        QCOMPARE(system->unnamedHubCount(), 0);
        QVERIFY(hasWorkingHub(sim->portPath()));
    }

    void modeSwitchStopsAndStartsTheCheck()
    {
        RadioSystemSim *sim = startSim(2);
        makeSystem();
        ports->set({sim->portPath()});
        const QTimer *timer = system->portCheckTimer();
        QVERIFY(timer);
        QCOMPARE(timer->interval(), 10000);
        QVERIFY(!timer->isActive());
        // Automatic mode: a check at once, then one every ten seconds.
        system->sl_SetModeProgram(false, {57600});
        QVERIFY(timer->isActive());
        // The limit of eight seconds is below the ten-second interval, so the hub must come from
        // the immediate check and not from the first tick.
        QVERIFY(waitUntil([&] { return hasWorkingHub(sim->portPath()); }, 8000));

        // Manual mode stops the timer and removes the hubs within the call, so both are compared
        // without waiting.
        system->sl_SetModeProgram(true, {57600});
        QVERIFY(!timer->isActive());
        QCOMPARE(system->childCount(), 0u);
        logCapture->clear();
        system->refreshNode(); // no check in manual mode
        settle(300);
        QVERIFY(checkLines().isEmpty());
        QCOMPARE(system->childCount(), 0u);

        // Going back to automatic mode must behave like the first time, again with a hub before
        // the first tick.
        system->sl_SetModeProgram(false, {57600});
        QVERIFY(timer->isActive());
        QVERIFY(waitUntil([&] { return hasWorkingHub(sim->portPath()); }, 8000));
        QCOMPARE(system->childCount(), 1u);
    }

    void rateListTravelsWithTheRequest()
    {
        RadioSystemSim *sim = startSim(2);
        // Only the second rate of the request fits. With the list that replaces it below, 9600
        // alone, the port would never be answered.
        sim->setRequiredSpeed(57600);
        makeSystem();
        ports->set({sim->portPath()});
        system->sl_SetModeProgram(false, {19200, 57600});
        // Replaces the system's list while the check is on its way.
        system->sl_CreateNewHub(kMissingPort, {9600});
        // The system's own list is replaced even though the port of that call does not exist.
        QCOMPARE(system->baudRates(), QList<qint32>{9600});
        QVERIFY(waitUntil([&] { return hasWorkingHub(sim->portPath()); }, 10000));
        // The hub carries the rates of the request that led to it, not the system's current ones.
        QCOMPARE(system->findHub(sim->portPath())->baudRates(), (QList<qint32>{19200, 57600}));
    }

    void checkRunsBesideTheEngineThread()
    {
        RadioSystemSim *sim = startSim(2);
        DeviceSystem::Settings settings;
        settings.firstProbeNumber = 1;
        settings.lastProbeNumber = 2;
        std::shared_ptr<PortList> list = ports;
        settings.portNames = [list] { return list->get(); };
        ports->set({sim->portPath()});
        // Built here instead of by makeSystem(), because this system is to live in another thread
        // and the member stays unused.
        auto *engineSystem = new DeviceSystem(scheme, settings);
        connect(engineSystem, &DeviceSystem::sig_newNode, engineSystem,
                [engineSystem] { engineSystem->NewNodeComplete(); }, Qt::DirectConnection);
        connect(engineSystem, &DeviceSystem::sig_nodeRemoved, engineSystem,
                [engineSystem] { engineSystem->NodeRemovedComplete(); }, Qt::DirectConnection);
        // Guards the two thread pointers, which are written in other threads and read by the test.
        QMutex lock;
        QThread *checkThread = nullptr;
        QThread *creationThread = nullptr;
        // Direct: each records the thread it is emitted in.
        connect(engineSystem, &DeviceSystem::sig_CreateNewHub, engineSystem, [&] {
            QMutexLocker locker(&lock);
            checkThread = QThread::currentThread();
        }, Qt::DirectConnection);
        connect(engineSystem, &DeviceSystem::sig_newNode, engineSystem, [&] {
            QMutexLocker locker(&lock);
            creationThread = QThread::currentThread();
        }, Qt::DirectConnection);
        int finished = 0;
        // Lives in the test's thread, so the signal from the engine thread arrives queued and the
        // counter is touched by this thread alone.
        QObject receiver;
        connect(engineSystem, &DeviceSystem::probingFinished, &receiver, [&finished] { ++finished; });
        // From here on the system belongs to the engine thread; calls to it go through
        // invokeMethod().
        auto engine = std::make_unique<corvalde::WorkerThread>(engineSystem, QStringLiteral("engine"));
        QMetaObject::invokeMethod(engineSystem, &DeviceSystem::initialization, Qt::QueuedConnection);
        QMetaObject::invokeMethod(engineSystem, [engineSystem] { engineSystem->sl_SetModeProgram(false, {57600}); },
                                  Qt::QueuedConnection);
        QVERIFY(waitUntil([&] { return finished > 0; }, 10000));
        bool working = false;
        // Runs in the engine thread while this thread waits, so the hub is inspected where it
        // lives and the local variables can be captured by reference.
        QMetaObject::invokeMethod(engineSystem, [&] {
            Hub *hub = engineSystem->findHub(sim->portPath());
            working = hub && hub->findCoordinator(2) && engineSystem->portCheckTimer()->isActive();
        }, Qt::BlockingQueuedConnection);
        QVERIFY(working);
        {
            QMutexLocker locker(&lock);
            // Three threads are told apart: hubs are created in the engine thread, while the check
            // emits its request from a thread that is neither that one nor the test's.
            QCOMPARE(creationThread, engine->thread());
            QVERIFY(checkThread);
            QVERIFY(checkThread != engine->thread());
            QVERIFY(checkThread != QThread::currentThread());
        }
        // The system ends in its own thread, its port check and hubs with it.
        QVERIFY(engine->stop());
        engine.reset();
        // Its hub let the port go.
        QCOMPARE(cc::HubFactory::listAvailablePorts([this] { return ports->get(); }),
                 QStringList{shortName(sim->portPath())});
    }

    void simulatorStartedAgainGetsAHub()
    {
        RadioSystemSim *sim = startSim(2);
        DeviceSystem::Settings settings;
        // Short enough for several checks to run within the waits below.
        settings.portCheckInterval = 300;
        makeSystem(settings);
        ports->set({sim->portPath()});
        system->sl_SetModeProgram(false, {57600});
        QVERIFY(waitUntil([&] { return hasWorkingHub(sim->portPath()); }, 8000));
        // Kept to watch this hub go inaccessible after the simulator drops the line.
        Hub *first = system->findHub(sim->portPath());

        sim->disconnect();
        QVERIFY(waitUntil([&] { return first->status() == cc::Inaccessible; }, 5000));
        QVERIFY(sim->start());
        // The restarted simulator may have a new path, so the list is filled again.
        ports->set({sim->portPath()});
        QVERIFY(waitUntil([&] { return hasWorkingHub(sim->portPath()); }, 10000));
        // One hub per port name, whether the system gave the pty its old number or a new one.
        QStringList names;
        for (unsigned i = 0; i < system->childCount(); ++i)
            names << hubAt(i)->portName();
        // A hub left from before and a second one under the same name would give 2 here.
        QCOMPARE(names.count(shortName(sim->portPath())), 1);
    }
};

CORVALDE_TEST_MAIN(TestSchemixEnginePortCheck)
#include "tst_schemix_engine_portcheck.moc"
