/*
 * Runs a DeviceSystem and its hubs against a simulated radio port and checks what a refresh does:
 * trying line speeds, asking for coordinators, reading the channel table and turning it into
 * occupancy texts. The usual path is to set the simulator's answers, create or refresh a hub, wait
 * for probingFinished, then compare the requests the simulator saw with the state of the hub. The
 * simulator has to be set up first, because creating a hub starts its probing. Tests of the
 * factory and of manual mode look at result codes, reported port states and log lines instead.
 */
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QSemaphore>
#include <QSignalSpy>
#include <thread>

#include "common/core/workerthread.h"
#include "schemix/engine/channel.h"
#include "schemix/engine/coordinator.h"
#include "schemix/engine/devicesystem.h"
#include "schemix/engine/hub.h"
#include "schemix/engine/hubfactory.h"
#include "schemix/engine/messageprotocol.h"
#include "schemix/engine/protocol.h"
#include "schemix/engine/terminal.h"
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

// Shared by the whole run: made in initTestCase, emptied in init, so a test that counts log lines
// counts only its own.
corvalde::testing::LogCapture *logCapture = nullptr;

// A probe of the port: 0x61 to coordinator 0.
bool isProbe(const QByteArray &raw)
{
    // The size check has to come first, as at(5) needs six bytes. Requests to other coordinator
    // numbers fail on byte 2, so pre-probing does not add to probeSpeeds.
    return raw.size() > 5 && quint8(raw.at(1)) == 0x06 && raw.at(2) == 0 && quint8(raw.at(5)) == 0x61;
}

// Gives lower-case bytes with a space between them, so the bytes 0x13 0x01 become "13 01".
// Expected lists such as kTableRead must be written the same way.
QStringList hexList(const QList<QByteArray> &list)
{
    QStringList out;
    for (const QByteArray &b : list)
        out << QString::fromLatin1(b.toHex(' '));
    return out;
}

// The Halvex requests of one whole table read.
const QStringList kTableRead{"13 01", "12 01", "12 02", "12 03", "12 04", "11 01", "11 02", "11 03", "11 04"};

} // namespace

// The simulator and the system are new for each test function and data row; the scheme and the log
// capture last for the whole run. A test may therefore leave hubs, faults and table contents
// behind.
class TestSchemixEngineRefresh : public QObject
{
    Q_OBJECT

    RadioSystemSim *sim = nullptr;
    std::unique_ptr<DeviceSystem> system;
    // Read once in initTestCase and handed to each system, so a test that changed it would change
    // it for the tests after it.
    std::shared_ptr<cc::DeviceScheme> scheme;
    QList<int> probeSpeeds; // line speed at each probe the simulator saw

    void makeSystem(DeviceSystem::Settings settings = DeviceSystem::Settings())
    {
        // These two numbers replace whatever the caller set. Pre-probing thus covers 1 to 3, which
        // holds the simulator's usual coordinator 2 and leaves two numbers without one.
        settings.firstProbeNumber = 1;
        settings.lastProbeNumber = 3;
        system = std::make_unique<DeviceSystem>(scheme, settings);
        // The window double: confirms every announcement at once.
        connect(system.get(), &DeviceSystem::sig_newNode, system.get(), [this] { system->NewNodeComplete(); },
                Qt::DirectConnection);
        // The confirmation runs inside the emission, so a removal is finished when the removing
        // call returns. Tests rely on this when they check childCount() straight after
        // sl_SetModeProgram or sl_DeleteAll.
        connect(system.get(), &DeviceSystem::sig_nodeRemoved, system.get(), [this] { system->NodeRemovedComplete(); },
                Qt::DirectConnection);
        connect(system.get(), &DeviceSystem::sig_nodeDataChanged, system.get(),
                [this] { system->NodeDataChangedComplete(); }, Qt::DirectConnection);
    }
    // Null while the system has no child. The pointer is only borrowed and must not be used after
    // the hub has been removed.
    Hub *hub() const { return system->childCount() ? static_cast<Hub *>(system->child(0).get()) : nullptr; }
    // The hub of the simulator's port, refreshed until its probing has finished.
    void createHub(const QList<qint32> &rates)
    {
        // wait() counts only emissions that come while it waits, so this relies on probing ending
        // from the event loop and not inside sl_CreateNewHub. A failed check leaves only this
        // helper; the calling test goes on.
        QSignalSpy finished(system.get(), &DeviceSystem::probingFinished);
        system->sl_CreateNewHub(sim->portPath(), rates);
        QVERIFY(hub());
        QVERIFY(finished.wait(10000));
    }
    void refreshAndWait(int action = 21)
    {
        QSignalSpy finished(system.get(), &DeviceSystem::probingFinished);
        hub()->executeAction(action, QVariant());
        QVERIFY(finished.wait(10000));
    }
    // Searches the terminals of coordinator 2 and gives null if the coordinator or the channel is
    // not there yet. Children that are not channels are passed over by the cast. Channels may
    // appear after probing has finished, so occupancyTexts polls this.
    cc::Channel *channelAt(quint8 channelClass, quint8 number) const
    {
        Coordinator *c = hub()->findCoordinator(2);
        if (!c)
            return nullptr;
        for (unsigned t = 0; t < c->childCount(); ++t) {
            const auto terminal = c->child(t);
            for (unsigned i = 0; i < terminal->childCount(); ++i) {
                auto *channel = qobject_cast<cc::Channel *>(terminal->child(i).get());
                if (channel && channel->channelAddress() == cc::ChannelAddress{channelClass, number})
                    return channel;
            }
        }
        return nullptr;
    }
    // A message sent by hand needs its own protocol and line speed. The rate has to be the one the
    // simulator is reached at, 57600 in these tests.
    std::shared_ptr<cc::MessageProtocol> halvexAt(int rate)
    {
        auto binding = std::make_shared<cc::MessageProtocol>(std::make_shared<cc::Halvex_Protocol>());
        binding->setBaudRate(rate);
        return binding;
    }

private slots:
    void initTestCase()
    {
        // Comes before any spy is made, since QSignalSpy can record only argument types that the
        // meta-object system knows.
        cc::registerEngineMetaTypes();
        logCapture = new corvalde::testing::LogCapture("cc.");
        cc::SchemeProfile profile(fixturePath(QStringLiteral("schemix/engine")));
        cc::DeviceSchemeFile file;
        QVERIFY(file.read(profile));
        cc::PropertyDescriptions extra;
        // Added to the scheme read from the fixture. occupancyTexts depends on "Halvex", the id it
        // looks for in the reported property changes.
        for (const char *id : {"ID_num", "DeviceID", "Halvex"}) {
            auto p = std::make_shared<cc::PropertyDescription>();
            p->setId(QLatin1String(id));
            extra.push_back(p);
        }
        file.scheme()->addProperties(extra);
        scheme = file.scheme();
    }
    void cleanupTestCase() { delete logCapture; }

    void init()
    {
        logCapture->clear();
        probeSpeeds.clear();
        sim = new RadioSystemSim;
        sim->coordinatorAddress = 2;
        QString error;
        QVERIFY2(sim->start(&error), qPrintable(error));
        // The speed is read as the request arrives, because the next probe may already use another
        // one.
        connect(sim, &RadioSystemSim::requestReceived, this, [this](const QByteArray &raw) {
            if (isProbe(raw))
                probeSpeeds << sim->lineSpeed();
        });
        makeSystem();
    }
    void cleanup()
    {
        // The system goes before the simulator, so that no hub is still using the port when its
        // other end disappears.
        system.reset();
        delete sim;
        sim = nullptr;
    }

    void probingFindsTheRateAndCreatesTheCoordinator()
    {
        sim->setRequiredSpeed(57600);
        createHub({9600, 57600});
        // The list of rates is gone through twice: two rates give four probes here, and a single
        // rate gives two, as accessibleCoordinatorSkipsProbing expects.
        QCOMPARE(probeSpeeds, (QList<int>{9600, 57600, 9600, 57600}));
        QCOMPARE(hub()->foundBaudRate(), 57600);
        QCOMPARE(hub()->foundCoordinator(), quint8(2));
        QCOMPARE(hexList(sim->halvexRequests), kTableRead);
        QVERIFY(hub()->channelTableValid());
        // Pre-probing asked 1 and 3 once each; 2, found by probing, got its coordinator once.
        int asked1 = 0;
        int asked3 = 0;
        // Decoded requests are used here because these questions carry a coordinator number of
        // their own. Number 2 is not counted, as it was already found by probing.
        for (const QByteArray &plain : sim->decodedRequests()) {
            if (quint8(plain.at(1)) != 0x06 || quint8(plain.at(5)) != 0x61)
                continue;
            asked1 += plain.at(2) == 1;
            asked3 += plain.at(2) == 3;
        }
        QCOMPARE(asked1, 1);
        QCOMPARE(asked3, 1);
        QCOMPARE(hub()->childCount(), 1u);
        QVERIFY(hub()->findCoordinator(2));
        QVERIFY(!hub()->isPreProbingActive());
        QVERIFY(!hub()->isProbingActive());
        QVERIFY(!system->isProbing(hub()));
    }

    void coordinatorNumberNoneCreatesNothing()
    {
        // 0xFF is the value for "no number": the port answers the probe, but there is no
        // coordinator to create.
        sim->coordinatorAddress = 0xFF;
        createHub({57600});
        QCOMPARE(hub()->foundCoordinator(), quint8(0xFF));
        QCOMPARE(hub()->childCount(), 0u);
        QVERIFY(!hub()->isPortOpen()); // an empty hub closes its port
    }

    void endOfRefreshStopsARunningProbing()
    {
        sim->setFault(RadioSystemSim::Fault::Silence);
        QSignalSpy finished(system.get(), &DeviceSystem::probingFinished);
        system->sl_CreateNewHub(sim->portPath(), {9600, 19200, 38400});
        // Waits for a first probe, so that the stop comes in the middle of a run and not before it
        // has begun.
        QVERIFY(waitUntil([&] { return hub()->isProbingActive() && !probeSpeeds.isEmpty(); }, 3000));
        hub()->executeAction(13, QVariant());
        QVERIFY(!hub()->isPreProbingActive());
        QVERIFY(!hub()->isProbingActive());
        // Checked without waiting: action 13 ends the probing and reports it before executeAction
        // returns. The second check after the pause shows that the late end of the probe in flight
        // does not report again.
        QCOMPARE(finished.count(), 1);
        const int sent = probeSpeeds.size();
        settle(400); // the probe in flight comes back and starts nothing
        // One more is allowed because a probe may already be on its way when the count is taken.
        QVERIFY(probeSpeeds.size() <= sent + 1);
        QCOMPARE(finished.count(), 1);
    }

    void rereadWithoutClassChangesNothing()
    {
        // Four bytes make one entry: channel 7, then its occupant as coordinator 2, class 1,
        // channel 1. findOccupiedChannel(0, 2, 1, 1) asks the other way round and gets 7; its
        // first argument counts table classes from 0.
        sim->channelOccupants.insert(1, QByteArray::fromHex("07020101"));
        createHub({57600});
        sim->halvexRequests.clear();
        auto reread = std::make_shared<Message>();
        reread->setKind(33);
        reread->setCoordinatorNumber(1);
        reread->setProtocolBinding(halvexAt(57600));
        hub()->sendMessage(reread);
        QVERIFY(waitUntil([&] { return sim->halvexRequests.size() == 1; }, 3000));
        // The simulator sees the request before the hub has its answer. The pause lets the answer
        // come in, so that a table spoilt by it would be noticed.
        settle(100);
        QCOMPARE(hexList(sim->halvexRequests), QStringList{"11"});
        QCOMPARE(hub()->findOccupiedChannel(0, 2, 1, 1), quint8(7));
        QVERIFY(hub()->channelTableValid());
    }

    // A refresh with an active coordinator reads the table again but sends no probe, and keeps the
    // same Coordinator object, so pointers held elsewhere stay good.
    void accessibleCoordinatorSkipsProbing()
    {
        createHub({57600});
        QCOMPARE(probeSpeeds.size(), 2);
        Coordinator *c = hub()->findCoordinator(2);
        QVERIFY(c);
        // The status becomes active some time after the coordinator node exists. Refreshing
        // earlier would not test the case of a coordinator that is accessible.
        QTRY_COMPARE(c->status(), cc::Active);
        probeSpeeds.clear();
        sim->halvexRequests.clear();
        refreshAndWait(0);
        QCOMPARE(probeSpeeds.size(), 0);
        QCOMPARE(hexList(sim->halvexRequests), kTableRead);
        QCOMPARE(hub()->childCount(), 1u);
        QCOMPARE(hub()->findCoordinator(2), c);
        // Outside manual mode a coordinator that stops answering starts no probing.
        QSignalSpy states(system.get(), &DeviceSystem::sig_changeStateManualPort);
        c->setStatus(cc::Inaccessible, QStringList(), false);
        QCOMPARE(states.count(), 0);
        QVERIFY(!hub()->isProbingActive());
    }

    // Takes one channel through four texts: "..." before a refresh has followed its appearance,
    // the zone once the table names it as occupant, "?" when a valid table does not name it, and
    // "-" when the table could not be read.
    void occupancyTexts()
    {
        sim->busyChannels.insert(0x15, QByteArray::fromHex("0100000000000000"));
        // The shift binds tighter than the "or", so the key is 0x1401: 0x14 in the high byte and 1
        // in the low one.
        sim->deviceInfo.insert(0x14 << 8 | 1, QByteArray::fromHex("05393001100300"));
        // Channel 5 of class 1 belongs to coordinator 2, class 0x10, channel 1.
        sim->channelOccupants.insert(1, QByteArray::fromHex("05020101"));
        createHub({57600});
        QVERIFY(waitUntil([&] { return channelAt(0x10, 1) != nullptr; }, 5000));
        cc::Channel *channel = channelAt(0x10, 1);
        QCOMPARE(channel->occupancyText(), QStringLiteral("..."));
        QSignalSpy changes(system.get(), &DeviceSystem::sig_nodeDataChanged);
        refreshAndWait();
        QCOMPARE(channel->occupancyText(), QStringLiteral("Zone \u21165"));
        bool halvexReported = false;
        // Node and property must match in the same emission; other nodes and other properties also
        // report through this signal during a refresh.
        for (const QList<QVariant> &c : qAsConst(changes))
            halvexReported |= c.at(0).value<cc::INode *>() == channel
                              && c.at(1).value<cc::PropertyPtr>()->id() == QStringLiteral("Halvex");
        QVERIFY(halvexReported);

        // Channel 5 now belongs to channel 2 of the same class, so channel 1 no longer has an
        // entry although the table itself is valid.
        sim->channelOccupants.insert(1, QByteArray::fromHex("05020102"));
        refreshAndWait();
        QCOMPARE(channel->occupancyText(), QStringLiteral("?"));

        sim->halvexAnswers = false;
        refreshAndWait();
        QVERIFY(!hub()->channelTableValid());
        QCOMPARE(channel->occupancyText(), QStringLiteral("-"));
        QCOMPARE(sim->halvexRequests.count("\x13\x01"), 3 + 4); // three reads, then the first and three repeats
    }

    // The high digit of the channel class picks the table class to read again, 0x30 giving 3,
    // except that 0x21 goes with class 1 while 0x20 goes with class 2.
    void changeOfAssignmentRereadsItsClass_data()
    {
        QTest::addColumn<int>("channelClass");
        QTest::addColumn<int>("reread");
        QTest::newRow("0x21 is class 1") << 0x21 << 1;
        QTest::newRow("0x10") << 0x10 << 1;
        QTest::newRow("0x20") << 0x20 << 2;
        QTest::newRow("0x30") << 0x30 << 3;
        QTest::newRow("0x40") << 0x40 << 4;
    }
    void changeOfAssignmentRereadsItsClass()
    {
        QFETCH(int, channelClass);
        QFETCH(int, reread);
        sim->channelOccupants.insert(reread, QByteArray::fromHex("07020101"));
        createHub({57600});
        QCOMPARE(hub()->findOccupiedChannel(quint8(reread - 1), 2, 1, 1), quint8(7));
        sim->halvexRequests.clear();
        // The simulator's answer changes from channel 7 to channel 9 for the same occupant. Only a
        // hub that really reads the class again can find 9.
        sim->channelOccupants.insert(reread, QByteArray::fromHex("09020101"));
        auto change = std::make_shared<Message>();
        change->setKind(32);
        change->setCoordinatorNumber(1);
        change->setChannelAddress(quint8(channelClass), 5);
        change->setRequestData({0x05, 0x02, 0x01, 0x01});
        change->setProtocolBinding(halvexAt(57600));
        hub()->sendMessage(change);
        const QString rereadRequest = QStringLiteral("11 0%1").arg(reread);
        QVERIFY(waitUntil([&] { return hexList(sim->halvexRequests).contains(rereadRequest); }, 3000));
        // The whole list is compared: the change for channel 5 comes first, then the read of its
        // one class, and no other class is read.
        QCOMPARE(hexList(sim->halvexRequests), (QStringList{"14 05", rereadRequest}));
        // The class is replaced, not added to.
        QTRY_COMPARE(hub()->findOccupiedChannel(quint8(reread - 1), 2, 1, 1), quint8(9));
        // Entries are indexed from 0, so at(6) is channel 7. It must be free again, or the same
        // occupant would be listed under both 7 and 9.
        QCOMPARE(hub()->channelTable().at(reread - 1).at(6).free, quint8(1));
    }

    void tableAnswersOfOddLength()
    {
        // The lowest bit is the first channel: 0x81 has bits 0 and 7 set, so entries 0 and 7 are
        // flagged. Entry 8 lies past the short answer and stays 0.
        sim->channelBitmaps.insert(1, QByteArray::fromHex("81"));
        sim->channelBitmaps.insert(2, QByteArray::fromHex("ffffffffffffffffff")); // one byte too many
        // The first byte flags entry 0, the second, 0xff, flags entries 8 to 15, and the third
        // leaves entry 16 clear.
        sim->channelBitmaps.insert(3, QByteArray::fromHex("01ff00"));
        // Two whole groups and a stray byte; channel 0 and 65 are no channels.
        sim->channelOccupants.insert(3, QByteArray::fromHex("0302030700020308aa"));
        // 0x41 is channel 65, one past the last, so its group is ignored. The remaining 40 02 03
        // would be channel 64 but is a byte short, so entry 63 must stay without an occupant.
        sim->channelOccupants.insert(4, QByteArray::fromHex("41020304400203"));
        createHub({57600});
        const auto &table = hub()->channelTable();
        QCOMPARE(table.size(), 4);
        QCOMPARE(table.at(0).at(0).bitmapFlag, quint8(1));
        QCOMPARE(table.at(0).at(1).bitmapFlag, quint8(0));
        QCOMPARE(table.at(0).at(7).bitmapFlag, quint8(1));
        QCOMPARE(table.at(0).at(8).bitmapFlag, quint8(0));
        for (const cc::ChannelOccupancyEntry &e : table.at(1))
            QCOMPARE(e.bitmapFlag, quint8(1));
        QCOMPARE(table.at(2).at(0).bitmapFlag, quint8(1));
        QCOMPARE(table.at(2).at(15).bitmapFlag, quint8(1));
        QCOMPARE(table.at(2).at(16).bitmapFlag, quint8(0));
        QCOMPARE(hub()->findOccupiedChannel(2, 2, 3, 7), quint8(3));
        int occupied = 0;
        for (const auto &entries : table)
            for (const cc::ChannelOccupancyEntry &e : entries)
                occupied += e.free == 0;
        // Only 03 02 03 07 in class 3 is both whole and in range, so exactly one entry in all four
        // classes is taken.
        QCOMPARE(occupied, 1);
        QCOMPARE(table.at(3).at(63).occupant1, quint8(0xFF));
        QCOMPARE(table.at(3).at(63).channel, quint8(64));
        QCOMPARE(table.at(3).at(63).occupant2, quint8(4));
        // Class indexes run from 0 to 3. Index 4 must give the "not found" value 255 and not read
        // past the table.
        QCOMPARE(hub()->findOccupiedChannel(4, 2, 3, 7), quint8(255));
    }

    void manualModeRetriesUntilACoordinatorAnswers()
    {
        system->sl_SetModeProgram(true, {57600});
        QVERIFY(system->manualMode());
        sim->setFault(RadioSystemSim::Fault::Silence);
        QSignalSpy states(system.get(), &DeviceSystem::sig_changeStateManualPort);
        system->sl_CreateNewHubInManualMode(sim->portPath(), true);
        QVERIFY(hub());
        QVERIFY(hub()->isManualMode());
        // Counts the reports of one state so far. The numbers seen here are 4 as the creation
        // starts, 6 for a run without an answer, 7 for a coordinator found and 5 for a hub whose
        // coordinators do not answer.
        auto count = [&](int state) {
            int n = 0;
            for (const QList<QVariant> &s : qAsConst(states))
                n += s.at(0).value<cc::StatePort>() == state;
            return n;
        };
        QCOMPARE(states.first().at(0).value<cc::StatePort>(), cc::StatePort(4));
        QCOMPARE(states.first().at(1).toString(), sim->portPath());
        QElapsedTimer clock;
        clock.start();
        QList<qint64> notFound; // when each run ended without an answer
        // Ties the connection to this function: the lambda holds references to clock and notFound,
        // and receiver, declared after them, is destroyed before them.
        QObject receiver;
        connect(system.get(), &DeviceSystem::sig_changeStateManualPort, &receiver, [&](cc::StatePort state) {
            if (state == 6)
                notFound << clock.elapsed();
        });
        // Three ends are needed for the gap between the second and the third. The limit of 900 ms
        // leaves some slack for timers around the one-second pace.
        QVERIFY(waitUntil([&] { return notFound.size() >= 3; }, 8000));
        // One run a second, not one after the other.
        QVERIFY2(notFound.at(2) - notFound.at(1) >= 900, qPrintable(QString::number(notFound.at(2) - notFound.at(1))));
        QVERIFY(count(5) >= 1);
        QCOMPARE(hub()->childCount(), 0u);
        sim->setFault(RadioSystemSim::Fault::None);
        QVERIFY(waitUntil([&] { return count(7) >= 1; }, 8000));
        QVERIFY(hub()->findCoordinator(2));
        // Read after the coordinator was found, as state 7 is reported with the hub's display name
        // and not with the port path that came with state 4.
        const QString name = hub()->displayName();
        bool found = false;
        for (const QList<QVariant> &s : qAsConst(states))
            found |= s.at(0).value<cc::StatePort>() == 7 && s.at(1).toString() == name;
        QVERIFY(found);

        // Its first coordinator answers: nothing to do; then it stops answering.
        QVERIFY(waitUntil([&] { return !hub()->isPreProbingActive(); }, 5000));
        Coordinator *c = hub()->findCoordinator(2);
        QTRY_COMPARE(c->status(), cc::Active);
        const int emptyReports = count(5);
        system->checkEmptyManualHub();
        QCOMPARE(count(5), emptyReports);
        QVERIFY(!hub()->isProbingActive());
        // The opposite of accessibleCoordinatorSkipsProbing: in manual mode losing the only
        // coordinator reports state 5 and starts probing at once, within this call.
        c->setStatus(cc::Inaccessible, QStringList(), false);
        QCOMPARE(count(5), emptyReports + 1);
        QCOMPARE(states.last().at(1).toString(), hub()->displayName());
        QVERIFY(hub()->isProbingActive());
    }

    void lastHubOutEmitsProbingFinishedOnce()
    {
        RadioSystemSim second;
        second.coordinatorAddress = 4;
        QVERIFY(second.start());
        QSignalSpy finished(system.get(), &DeviceSystem::probingFinished);
        system->sl_CreateNewHub(sim->portPath(), {57600});
        system->sl_CreateNewHub(second.portPath(), {57600});
        // Both hubs are in the probing set before the event loop runs, so the first to finish
        // cannot empty it and the signal has to wait for the second.
        QCOMPARE(system->childCount(), 2u);
        auto *other = static_cast<Hub *>(system->child(1).get());
        QVERIFY(system->isProbing(hub()));
        QVERIFY(system->isProbing(other));
        QVERIFY(finished.wait(10000));
        QVERIFY(waitUntil([&] { return !system->isProbing(hub()) && !system->isProbing(other); }, 10000));
        // Leaves time for a second emission, which would otherwise come after the count was
        // checked.
        settle(100);
        QCOMPARE(finished.count(), 1);
        QVERIFY(other->findCoordinator(4));
        QVERIFY(hub()->findCoordinator(2));
        // A hub outside the set reporting to an empty set: once more.
        system->hubProbingFinished(other);
        QCOMPARE(finished.count(), 2);
        // Removes the hubs while the local simulator "second" still exists; cleanup runs only
        // after it has been destroyed.
        system->sl_DeleteAll();
        QCOMPARE(system->childCount(), 0u);
    }

    // Factory.

    void portThatDoesNotExist()
    {
        // 0xEE is none of the expected results 0, 1 and 2, so a factory that did not write its
        // result would be noticed.
        quint8 result = 0xEE;
        const QString missing = corvalde::testing::missingPort(QStringLiteral("corvalde-no-such-port"));
        const std::unique_ptr<Hub> made = cc::HubFactory::createHub(missing, false, {9600}, &result);
        QVERIFY(!made);
        QCOMPARE(result, quint8(2));
        QVERIFY(logCapture->count(QStringLiteral("HUB_FACTORY : ERROR!: Cannot open for readwrite port ") + missing
                                  + QStringLiteral(" DeviceNotFoundError"))
                == 1);
    }

    void portThatWillNotOpen()
    {
        // A plain file stands for a port held by another program: root ignores exclusive access.
        corvalde::testing::TempFolder folder;
        const QString path = folder.writeFile(QStringLiteral("ttyS99"), QByteArray("not a port"));
        QVERIFY(!path.isEmpty());
        quint8 result = 0xEE;
        QVERIFY(!cc::HubFactory::createHubAndWait(path, false, {9600}, &result));
        QCOMPARE(result, quint8(1));
        QCOMPARE(cc::HubFactory::testPort(path), cc::HubFactory::CannotOpen);
    }

    void createHubAndWaitReportsThePort()
    {
        quint8 result = 0xEE;
        std::unique_ptr<Hub> made = cc::HubFactory::createHub(sim->portPath(), false, {19200, 57600}, &result);
        QVERIFY(made);
        QCOMPARE(result, quint8(0));
        // The first hub has to go before the next is made on the same port. Assignment alone would
        // destroy it only after the new one had been created.
        made.reset();
        made = cc::HubFactory::createHubAndWait(sim->portPath(), true, {19200, 57600}, &result);
        QVERIFY(made);
        QCOMPARE(result, quint8(0));
        QVERIFY(made->isPortCreated());
        // With no probing done yet, the name shows the first rate of the list.
        QCOMPARE(made->displayName(), cc::Transmitter::portNameOf(sim->portPath()) + QStringLiteral(" (19200)"));
        QCOMPARE(made->nodeId().type(), cc::NodeType::Hub);
        QVERIFY(made->isManualMode());
        QCOMPARE(made->baudRates(), (QList<qint32>{19200, 57600}));
        QVERIFY(made->isPortOpen());
    }

    // The transmitter's thread is blocked for about 400 ms while the factory waits only 100 ms for
    // the port to be reported. The factory must then give up with result 1 and leave no
    // transmitter behind.
    void silentTransmitterIsAFailedCreation()
    {
        QSemaphore hold;
        QPointer<cc::Transmitter> transmitter;
        cc::HubFactory::Options options;
        options.createWait = 100;
        options.prepareTransmitter = [&](cc::Transmitter *t) {
            transmitter = t;
            // Keeps the transmitter's thread busy before it sees its port.
            QMetaObject::invokeMethod(t, [&hold] { hold.tryAcquire(1, 5000); }, Qt::QueuedConnection);
        };
        std::thread release([&hold] {
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            hold.release();
        });
        quint8 result = 0xEE;
        const std::unique_ptr<Hub> made =
            cc::HubFactory::createHubAndWait(sim->portPath(), false, {9600}, &result, options);
        // Joined before the first check, because a failed QVERIFY returns at once and destroying a
        // thread that is still joinable ends the program.
        release.join();
        QVERIFY(!made);
        QCOMPARE(result, quint8(1));
        QVERIFY(logCapture->count(QStringLiteral(" was not reported in 100 ms")) == 1);
        QTRY_VERIFY(transmitter.isNull()); // its thread ended and took it along
    }

    // A port has at most one hub: a second request for it keeps the Hub object, gives the hub and
    // the system the new rates and asks for one refresh.
    void createForAPortWithAHubRefreshesIt()
    {
        createHub({57600});
        Hub *first = hub();
        QSignalSpy refreshes(first, &Hub::sig_Refresh);
        system->sl_CreateNewHub(sim->portPath(), {9600, 57600});
        QCOMPARE(system->childCount(), 1u);
        QCOMPARE(hub(), first);
        QCOMPARE(first->baudRates(), (QList<qint32>{9600, 57600}));
        QCOMPARE(system->baudRates(), (QList<qint32>{9600, 57600}));
        QCOMPARE(refreshes.count(), 1);
    }

    void manualCreationFailuresReportTheirState_data()
    {
        QTest::addColumn<bool>("missing");
        QTest::addColumn<int>("state");
        QTest::newRow("not found") << true << 1;
        QTest::newRow("will not open") << false << 2;
    }
    void manualCreationFailuresReportTheirState()
    {
        QFETCH(bool, missing);
        QFETCH(int, state);
        corvalde::testing::TempFolder folder;
        // filePath only builds the name, so the port is missing; writeFile makes a plain file,
        // which exists but cannot be opened as a port.
        const QString path = missing ? folder.filePath(QStringLiteral("ttyS98"))
                                     : folder.writeFile(QStringLiteral("ttyS98"), QByteArray("x"));
        system->sl_SetModeProgram(true, {9600});
        QSignalSpy states(system.get(), &DeviceSystem::sig_changeStateManualPort);
        system->sl_CreateNewHub(path, {9600});
        QCOMPARE(system->childCount(), 0u);
        // Exactly two reports, both made before the call returns: state 4 for the attempt, then
        // the reason it failed, 1 or 2, with the path.
        QCOMPARE(states.count(), 2);
        QCOMPARE(states.at(0).at(0).value<cc::StatePort>(), cc::StatePort(4));
        QCOMPARE(states.at(1).at(0).value<cc::StatePort>(), cc::StatePort(state));
        QCOMPARE(states.at(1).at(1).toString(), path);
        QCOMPARE(logCapture->count(QStringLiteral("DEVICE_SYSTEM: error create Hub!")), 1);
    }

    void setModeRemovesEveryHub()
    {
        createHub({57600});
        QSignalSpy removed(system.get(), &DeviceSystem::sig_nodeRemoved);
        // Changing the mode removes the hubs before it returns, with one removal report for the
        // one hub, and puts the new rates in place of the old.
        system->sl_SetModeProgram(true, {9600});
        QCOMPARE(system->childCount(), 0u);
        QCOMPARE(removed.count(), 1);
        QVERIFY(system->manualMode());
        QCOMPARE(system->baudRates(), QList<qint32>{9600});
        system->sl_SetModeProgram(false, {57600});
        QVERIFY(!system->manualMode());
    }
};

// The class with Q_OBJECT is defined in a .cpp, so its generated meta-object code has to be
// included after it; without that the program does not link.
CORVALDE_TEST_MAIN(TestSchemixEngineRefresh)
#include "tst_schemix_engine_refresh.moc"
