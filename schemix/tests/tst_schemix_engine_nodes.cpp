/*
 * Checks the engine's node tree and the handshakes by which its device system waits for the
 * window. The first tests build small trees in the test's own thread and read results from return
 * values, signal spies and captured log lines. The later ones put a device system in an engine
 * thread, post calls to it through the event queue and poll an atomic flag to learn whether a call
 * is still waiting. The log capture and the engine pointers are shared between tests, so they are
 * reset around each one.
 */
#include <QElapsedTimer>
#include <QMutex>
#include <QSignalSpy>
#include <atomic>

#include "common/core/clock.h"
#include "common/core/workerthread.h"
#include "schemix/engine/basenode.h"
#include "schemix/engine/devicesystem.h"
#include "schemix/engine/nodestate.h"
#include "testing/support/logcapture.h"
#include "testing/support/signalwait.h"
#include "testing/support/testmain.h"

using cc::DeviceSystem;
using cc::INode;
using cc::MessagePtr;
using cc::NodeType::Type;
using corvalde::testing::settle;
using corvalde::testing::waitUntil;
namespace NodeType = cc::NodeType;

namespace {

// Lives from initTestCase to cleanupTestCase and is emptied before each test, so the exact counts
// compared below belong to the running test alone.
corvalde::testing::LogCapture *logCapture = nullptr;

// Callers may pass just a piece of a line, such as one that stops at an opening bracket, and so
// leave the varying rest unchecked.
int loggedCount(const QString &part) { return logCapture->count(part); }

// Polls that take five times their millisecond, so that the engine timer ends a
// wait before the wait's own count does.
class SlowPollClock : public corvalde::Clock
{
public:
    // A 10 ms poll really takes 50 ms. The qualified call goes straight to the base; an
    // unqualified one would land in this override again and never end.
    void sleep(int ms) override { Clock::sleep(5 * ms); }
};

// Node kinds of the tree, as far as the base gives them.
template <class T, Type kType>
class Node : public cc::GeneralNode<T>
{
public:
    // The kind is fixed at compile time by the template argument. In the aliases below the first
    // argument is the kind of child a node takes, which is why they must be declared from the leaf
    // upwards.
    Type type() const override { return kType; }
};

using Channel = Node<cc::ChildlessNode, NodeType::Channel>;
using Terminal = Node<Channel, NodeType::Terminal>;
using Coordinator = Node<Terminal, NodeType::Coordinator>;
using Hub = Node<Coordinator, NodeType::Hub>;

// A parent that keeps what climbs up to it.
class RecordingParent : public Node<Terminal, NodeType::Coordinator>
{
public:
    QList<MessagePtr> received;
    // Returning true without passing the message on ends the climb here, and the sender gets that
    // true back. The list keeps shared pointers, so a test can check that the very same message
    // arrived.
    bool sendMessage(MessagePtr &message) override
    {
        received.append(message);
        return true;
    }
};

// Makes a new object on every call. Nodes look properties up by pointer, so a test must keep the
// returned pointer to reach the value again; a second call with the same id gives a different key.
cc::PropertyPtr makeProperty(const QString &id)
{
    auto p = std::make_shared<cc::PropertyDescription>();
    p->setId(id);
    return p;
}

} // namespace

class TestSchemixEngineNodes : public QObject
{
    Q_OBJECT

    // The device system in an engine thread of its own.
    DeviceSystem *system = nullptr;
    corvalde::WorkerThread *engine = nullptr;
    // The device system gets just a pointer to this clock. As a member of the test object it
    // outlives the engine, which cleanup deletes after each test.
    SlowPollClock slowPolls;

    void startEngine(const cc::DeviceSystemSettings &settings, bool initialize = true)
    {
        system = new DeviceSystem(nullptr, settings);
        // The clock is set before the worker thread is created, so no wait can start with another
        // clock.
        system->setClock(&slowPolls);
        engine = new corvalde::WorkerThread(system, QStringLiteral("engine"));
        // Posted before any call made through inEngine. Qt delivers events of equal priority to
        // one receiver in posting order, so initialization has run by the time a test's own
        // function starts.
        if (initialize)
            QMetaObject::invokeMethod(system, &DeviceSystem::initialization, Qt::QueuedConnection);
    }
    // Runs f in the engine thread; done turns true when it has returned.
    void inEngine(std::function<void()> f, std::atomic<bool> *done)
    {
        *done = false;
        // The device system is the context object, so the lambda runs in the thread that object
        // lives in. f is copied into the posted call, but done is merely pointed to and must live
        // until f has returned. It is cleared before posting, so a true left over from an earlier
        // call can't be mistaken for this one's.
        QMetaObject::invokeMethod(system, [f, done] {
            f();
            *done = true;
        }, Qt::QueuedConnection);
    }
    static cc::DeviceSystemSettings settingsWith(int waitTime, quint8 expected = 1)
    {
        cc::DeviceSystemSettings s;
        s.waitTime = waitTime;
        // Gives all signal kinds the same number of expected confirmations: with 1 a handshake
        // waits for one answer, with 0 it returns without waiting.
        s.expectedCounts.fill(expected);
        return s;
    }

private slots:
    void initTestCase()
    {
        // Signal spies and queued connections can carry the engine's own types only once Qt knows
        // them as meta types, so this comes before any test.
        cc::registerEngineMetaTypes();
        logCapture = new corvalde::testing::LogCapture("cc.");
    }
    void cleanupTestCase() { delete logCapture; }
    void init() { logCapture->clear(); }
    void cleanup()
    {
        // Quitting comes first because it ends a wait in progress; some tests allow waits of 60000
        // ms, and the engine thread must be out of them before its object is deleted. Tests that
        // start no engine leave both pointers null, and deleting null does nothing. Resetting them
        // here keeps that true for the next test.
        if (system)
            system->setQuitFromProgram();
        delete engine;
        engine = nullptr;
        system = nullptr;
    }

    // --- node base, in the test's thread (nothing here waits)

    void valueReceivedTwice()
    {
        DeviceSystem ds;
        auto hub = std::make_shared<Hub>();
        ds.addChild(hub);
        const cc::PropertyPtr p = makeProperty(QStringLiteral("Level"));
        hub->addProperty(p);
        QSignalSpy changed(&ds, &DeviceSystem::sig_nodeDataChanged);
        QSignalSpy journal(&ds, &DeviceSystem::sig_nodeDataChangedForJournal);
        hub->updateProperty(p, 5);
        hub->updateProperty(p, 5);
        QCOMPARE(hub->propertyValue(p), QVariant(5));
        // The value 5 arrives twice. The second one equals the stored value, so the change signal
        // stays at 1, while the journal records both arrivals.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(journal.count(), 2);
        QCOMPARE(journal.at(0).at(1).toString(), QStringLiteral("Level"));
        QCOMPARE(loggedCount(QStringLiteral("___IGNORE WAITING SIGNAL___")), 1);
        QCOMPARE(loggedCount(QStringLiteral(" - DEVICE SYSTEM: START waiting signal <NODE DATA CHANGED> (1) - 255.255.255")), 1);
    }

    void firstValueIsAlwaysNotified()
    {
        DeviceSystem ds;
        auto hub = std::make_shared<Hub>();
        ds.addChild(hub);
        const cc::PropertyPtr p = makeProperty(QStringLiteral("Level"));
        hub->addProperty(p);
        QSignalSpy changed(&ds, &DeviceSystem::sig_nodeDataChanged);
        // Zero is the telling case: a comparison that took an unset value for 0 would see no
        // change and stay silent.
        hub->updateProperty(p, QVariant(0));
        QCOMPARE(changed.count(), 1);
        // Equal contents make another key: only that very description counts.
        const cc::PropertyPtr twin = makeProperty(QStringLiteral("Level"));
        QVERIFY(!hub->hasProperty(twin));
        QVERIFY(!hub->propertyValue(twin).isValid());
    }

    void confirmedValueNeverReachesTheJournal()
    {
        DeviceSystem ds;
        auto hub = std::make_shared<Hub>();
        ds.addChild(hub);
        const cc::PropertyPtr p = makeProperty(QStringLiteral("Mode"));
        hub->addProperty(p);
        QSignalSpy changed(&ds, &DeviceSystem::sig_nodeDataChanged);
        QSignalSpy journal(&ds, &DeviceSystem::sig_nodeDataChangedForJournal);
        // The value is stored with its "(*)" ending intact and announced as a change, but the
        // journal signal is left out, unlike for the plain values in the tests above.
        hub->updateProperty(p, QStringLiteral("3(*)"));
        QCOMPARE(hub->propertyValue(p).toString(), QStringLiteral("3(*)"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(journal.count(), 0);
        // A property the node lacks changes nothing, and is journaled still.
        const cc::PropertyPtr other = makeProperty(QStringLiteral("Other"));
        hub->updateProperty(other, 1);
        QVERIFY(!hub->propertyValue(other).isValid());
        QCOMPARE(changed.count(), 1);
        // This one entry comes from the second update, as the count was still 0 after the first.
        QCOMPARE(journal.count(), 1);
    }

    void treeQueries()
    {
        DeviceSystem ds;
        auto hub = std::make_shared<Hub>();
        auto coordinator = std::make_shared<Coordinator>();
        auto terminal = std::make_shared<Terminal>();
        auto channel = std::make_shared<Channel>();
        terminal->addChild(channel);
        coordinator->addChild(terminal);
        hub->addChild(coordinator);
        ds.addChild(hub);
        QCOMPARE(channel->ancestor(NodeType::Hub), static_cast<INode *>(hub.get()));
        QCOMPARE(channel->ancestor(NodeType::System), static_cast<INode *>(&ds));
        // The search runs upwards only, so the channel below this terminal isn't found. It starts
        // at the node itself, which is why the next line gets the terminal back.
        QCOMPARE(terminal->ancestor(NodeType::Channel), nullptr);
        QCOMPARE(terminal->ancestor(NodeType::Terminal), static_cast<INode *>(terminal.get()));
        QCOMPARE(channel->row(), 0u);
        Terminal loose;
        loose.addChild(std::make_shared<Channel>());
        loose.addChild(std::make_shared<Channel>());
        QCOMPARE(loose.row(), 2u); // no parent: the child count
        // A node that isn't among the children yields the child count, here 2, while valid indexes
        // are 0 and 1. Callers must compare with the count before using the result.
        QCOMPARE(loose.indexOfChild(channel.get()), 2u);
        QCOMPARE(loose.child(1)->row(), 1u);
    }

    void adoptionReachesTheSubtree()
    {
        DeviceSystem ds;
        auto hub = std::make_shared<Hub>();
        auto coordinator = std::make_shared<Coordinator>();
        hub->addChild(coordinator);
        ds.addChild(hub);
        auto terminal = std::make_shared<Terminal>();
        terminal->addChild(std::make_shared<Channel>());
        terminal->addChild(std::make_shared<Channel>());
        // A subtree built on its own has no device system until it is attached to a tree that has
        // one.
        QCOMPARE(terminal->child(0)->deviceSystem(), nullptr);
        // The coordinator already belongs to the system, so attaching the terminal must hand the
        // pointer on to both channels below it, not just to the terminal.
        coordinator->addChild(terminal);
        QCOMPARE(terminal->deviceSystem(), &ds);
        QCOMPARE(terminal->child(0)->deviceSystem(), &ds);
        QCOMPARE(terminal->child(1)->deviceSystem(), &ds);
        QCOMPARE(terminal->child(1)->parentNode(), static_cast<QObject *>(terminal.get()));
        // Detaching clears the system of the terminal itself; the two channels aren't checked
        // here.
        terminal->setParentNode(nullptr);
        QCOMPARE(terminal->deviceSystem(), nullptr);
    }

    void statusLine()
    {
        DeviceSystem ds;
        auto hub = std::make_shared<Hub>();
        ds.addChild(hub);
        QSignalSpy console(&ds, &DeviceSystem::sendMessageConsole);
        QSignalSpy status(&ds, &DeviceSystem::sig_nodeStatusChanged);
        QCOMPARE(hub->status(), cc::Inaccessible);
        // The path parts are joined with " -> " in the console line. The last argument decides
        // whether that line is written: false writes it, true suppresses it. The status signal
        // goes out either way, even though the second call repeats the same status, and carries
        // the flag as its third argument.
        hub->setStatus(cc::Active, {QStringLiteral("COM3"), QStringLiteral("Coordinator #1")}, false);
        hub->setStatus(cc::Active, {QStringLiteral("COM3"), QStringLiteral("Coordinator #1")}, true);
        QCOMPARE(console.count(), 1);
        QCOMPARE(console.first().first().toString(), QStringLiteral(" COM3 -> Coordinator #1: Change status = Active"));
        QCOMPARE(status.count(), 2);
        QCOMPARE(status.at(1).at(2).toBool(), true);
        hub->setStatus(cc::Inaccessible, {QStringLiteral("COM3")}, false);
        QCOMPARE(console.last().first().toString(), QStringLiteral(" COM3: Change status = Inaccessible"));
    }

    void messagesClimb()
    {
        auto parent = std::make_shared<RecordingParent>();
        auto terminal = std::make_shared<Terminal>();
        auto channel = std::make_shared<Channel>();
        terminal->addChild(channel);
        parent->addChild(terminal);
        MessagePtr m = std::make_shared<cc::Message>();
        // Neither the channel nor the terminal handles the message, so it climbs two levels to the
        // recording parent, whose true comes back through both.
        QVERIFY(channel->sendMessage(m));
        QCOMPARE(parent->received.size(), 1);
        QCOMPARE(parent->received.first(), m);

        Channel orphan;
        // With no parent to pass the message to, the call reports failure by its result and logs
        // one error instead of crashing.
        QVERIFY(!orphan.sendMessage(m));
        QCOMPARE(loggedCount(QStringLiteral("_____ERROR: parent not found in baseNode.sendMessage()")), 1);
    }

    void nodeStateDefaults()
    {
        cc::NodeState state;
        // The byte at index 3 starts as 1, the others as 0. The setters count from zero, so
        // setting bytes 2 and 4 turns 0,0,0,1,0,0 into 0,0,1,1,1,0.
        QCOMPARE(state.bytes(), (cc::NodeState::Bytes{{0, 0, 0, 1, 0, 0}}));
        state.setByte2(1);
        state.setByte4(1);
        QCOMPARE(state.byte2(), quint8(1));
        QCOMPARE(state.bytes(), (cc::NodeState::Bytes{{0, 0, 1, 1, 1, 0}}));
        const QVariant v = QVariant::fromValue(state);
        QCOMPARE(v.value<cc::NodeState>(), state);
    }

    void firmwareLoadingList()
    {
        DeviceSystem ds;
        ds.addFirmwareLoading(QStringLiteral("COM3|0"));
        ds.addFirmwareLoading(QStringLiteral("COM4|0"));
        // Duplicates are kept, so the list now holds three entries.
        ds.addFirmwareLoading(QStringLiteral("COM3|0"));
        // The query takes the bare port while the entries read "COM3|0", so it matches the port
        // part, with case respected.
        QVERIFY(ds.isFirmwareLoading(QStringLiteral("COM3")));
        QVERIFY(!ds.isFirmwareLoading(QStringLiteral("com3")));
        QSignalSpy stopped(&ds, &DeviceSystem::sig_StopBoolLoadingDeactivePort);
        ds.stopFirmwareLoadingOnPort(nullptr, QStringLiteral("COM4"));
        QCOMPARE(stopped.count(), 1);
        QCOMPARE(stopped.first().at(1).toString(), QStringLiteral("COM4|0"));
        QCOMPARE(ds.firmwareLoadingList().size(), 3); // the entries stay
        // Removal takes the whole entry text and drops both equal copies, which brings the list
        // from three entries to one.
        ds.removeFirmwareLoading(QStringLiteral("COM3|0"));
        QCOMPARE(ds.firmwareLoadingList(), QStringList{QStringLiteral("COM4|0")});
        ds.resetListProcessLoading();
        QVERIFY(ds.firmwareLoadingEmpty());
    }

    // --- handshakes, with the device system in its engine thread

    void newNodeWaitsForTheWindow()
    {
        startEngine(settingsWith(5000));
        std::atomic<bool> done{false};
        auto hub = std::make_shared<Hub>();
        int seen = 0;
        // The signal is emitted in the engine thread, but the test object is the context and lives
        // in the test's thread, so the lambda is queued to that thread. That is why seen can be a
        // plain int, and why the test must process events while it waits.
        connect(system, &DeviceSystem::sig_newNode, this, [&](std::shared_ptr<INode> node, bool fromCore) {
            QCOMPARE(node, std::static_pointer_cast<INode>(hub));
            QVERIFY(fromCore);
            ++seen;
        });
        inEngine([this, hub] { system->announceNewNode(hub); }, &done);
        QVERIFY(waitUntil([&] { return seen == 1; }));
        // Long enough for a call that failed to wait to come back, yet far below the 5000 ms
        // limit.
        settle(150);
        QVERIFY(!done); // still waiting for the window
        system->NewNodeComplete(); // the window confirms by a direct call
        // The 1000 ms allowed here are well short of the 5000 ms wait, so a return in time is due
        // to the confirmation and not to a timeout.
        QVERIFY(waitUntil([&] { return done.load(); }, 1000));
        QCOMPARE(loggedCount(QStringLiteral(" - DEVICE SYSTEM: START waiting signal <NEW NODE> (")), 1);
        QCOMPARE(loggedCount(QStringLiteral(" - DEVICE SYSTEM: END waiting signal <NEW NODE>")), 1);
        QCOMPARE(loggedCount(QStringLiteral("_________TIMEOUT ANSWER GUI: NOT ANSWER FROM GUI___________")), 0);
    }

    void engineTimerEndsAnUnansweredWait()
    {
        startEngine(settingsWith(200));
        std::atomic<bool> done{false};
        QElapsedTimer took;
        took.start();
        inEngine([this] { system->announceNodeRemoved(nullptr, nullptr, 0); }, &done);
        QVERIFY(waitUntil([&] { return done.load(); }, 3000));
        // The clock starts before the call is posted, so the measured time includes the whole 200
        // ms wait; 190 leaves 10 ms for timer tolerance. With the slowed polls the wait's own
        // count would need about 1000 ms, which leaves the engine timer to end it first.
        QVERIFY2(took.elapsed() >= 190, qPrintable(QString::number(took.elapsed())));
        // Polled rather than compared at once, so the test doesn't depend on the line being logged
        // before done turns true.
        QVERIFY(waitUntil(
            [] { return loggedCount(QStringLiteral("_________TIMEOUT ANSWER GUI: NOT ANSWER FROM GUI___________")) == 1; },
            1000));
        QCOMPARE(loggedCount(QStringLiteral(" - DEVICE SYSTEM: END waiting signal <NODE REMOVED>")), 1);

        // A confirmation after the wait counts for nothing: the next wait still waits.
        system->NodeRemovedComplete();
        // Were the late confirmation remembered, this second wait would return at once and miss
        // the 190 ms minimum below.
        took.restart();
        inEngine([this] { system->announceNodeRemoved(nullptr, nullptr, 0); }, &done);
        QVERIFY(waitUntil([&] { return done.load(); }, 3000));
        QVERIFY2(took.elapsed() >= 190, qPrintable(QString::number(took.elapsed())));
    }

    void waitLines_data()
    {
        // The kind selects a call in the switch of waitLines; the two texts must each be logged
        // exactly once by that call. The last two rows share a signal name and differ just in the
        // bracketed reason.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::newRow("removed") << 0 << QStringLiteral(" - DEVICE SYSTEM: START waiting signal <NODE REMOVED> (")
                                 << QStringLiteral(" - DEVICE SYSTEM: END waiting signal <NODE REMOVED>");
        QTest::newRow("to router") << 1
                                   << QStringLiteral(" - DEVICE SYSTEM: START waiting signal <TERMINAL TRANSFERRED TO ROUTER>")
                                   << QStringLiteral(" - DEVICE SYSTEM: END waiting signal <TERMINAL TRANSFERRED TO ROUTER>");
        QTest::newRow("from router") << 2
                                     << QStringLiteral(" - DEVICE SYSTEM: START waiting signal <TERMINAL REMOVED FROM ROUTER>")
                                     << QStringLiteral(" - DEVICE SYSTEM: END waiting signal <TERMINAL REMOVED FROM ROUTER>");
        QTest::newRow("restart") << 3
                                 << QStringLiteral(" - DEVICE SYSTEM: START waiting signal <REMOVE ALL TERMINAL> (Restart)")
                                 << QStringLiteral(" - DEVICE SYSTEM: END waiting signal <REMOVE ALL TERMINAL> (Restart)");
        QTest::newRow("clear memory")
            << 4 << QStringLiteral(" - DEVICE SYSTEM: START waiting signal <REMOVE ALL TERMINAL> (Clear Memory)")
            << QStringLiteral(" - DEVICE SYSTEM: END waiting signal <REMOVE ALL TERMINAL> (Clear Memory)");
    }
    void waitLines()
    {
        QFETCH(int, kind);
        QFETCH(QString, start);
        QFETCH(QString, end);
        startEngine(settingsWith(5000, 0)); // nobody to wait for: returns at once
        std::atomic<bool> done{false};
        QElapsedTimer took;
        took.start();
        // The kind is captured by value because the lambda runs later, in the other thread. For
        // the last two cases the flag picks the reason in the log: true gives Restart, false gives
        // Clear Memory.
        inEngine([this, kind] {
            switch (kind) {
            case 0: system->announceNodeRemoved(nullptr, nullptr, 3); break;
            case 1: system->announceTerminalTransferredToRouter(nullptr, nullptr, true); break;
            case 2: system->announceTerminalRemovedFromRouter(nullptr, nullptr, false); break;
            case 3: system->announceRemoveAllTerminals(nullptr, true); break;
            default: system->announceRemoveAllTerminals(nullptr, false); break;
            }
        }, &done);
        // Finishing within 1000 ms of a 5000 ms limit shows that no wait took place, yet the start
        // and end lines are still written.
        QVERIFY(waitUntil([&] { return done.load(); }, 1000));
        QVERIFY(took.elapsed() < 1000);
        QCOMPARE(loggedCount(start), 1);
        QCOMPARE(loggedCount(end), 1);
    }

    void quitEndsWaits()
    {
        startEngine(settingsWith(60000));
        std::atomic<bool> done{false};
        inEngine([this] { system->announceNewNode(nullptr); }, &done);
        settle(100);
        QVERIFY(!done);
        // Called from the test's thread while the engine is inside the wait. With 60000 ms
        // allowed, only the quit can bring the call back within the next second.
        system->setQuitFromProgram();
        QVERIFY(waitUntil([&] { return done.load(); }, 1000));
        // The quit state lasts: a handshake begun afterwards returns promptly too, without any
        // confirmation.
        inEngine([this] { system->announceRemoveAllTerminals(nullptr, true); }, &done);
        QVERIFY(waitUntil([&] { return done.load(); }, 1000));
    }

    void dataAndStatusDoNotWait()
    {
        startEngine(settingsWith(60000));
        std::atomic<bool> done{false};
        auto hub = std::make_shared<Hub>();
        inEngine([this, hub] {
            system->announceNodeDataChanged(hub.get(), makeProperty(QStringLiteral("X")), true);
            system->announceNodeStatusChanged(hub.get(), cc::Active, false);
        }, &done);
        // One confirmation is expected and 60000 ms are allowed, but nobody confirms, so a prompt
        // return proves that these two announcements skip the wait. Each logs the ignore line
        // once, hence the 2 below.
        QVERIFY(waitUntil([&] { return done.load(); }, 1000));
        QCOMPARE(loggedCount(QStringLiteral("___IGNORE WAITING SIGNAL___")), 2);
        QCOMPARE(loggedCount(QStringLiteral(" - DEVICE SYSTEM: END waiting signal <NODE STATUS CHANGED>")), 1);
    }

    void waitWithoutEngineTimerEndsByItself()
    {
        startEngine(settingsWith(100), false); // no initialization: no engine timer
        std::atomic<bool> done{false};
        inEngine([this] { system->announceNewNode(nullptr); }, &done);
        // The wait has to run out on its own count: 100 ms of polls, slowed five times, take about
        // 500 ms, well inside the 3000 ms limit.
        QVERIFY(waitUntil([&] { return done.load(); }, 3000));
        QCOMPARE(loggedCount(QStringLiteral(" - DEVICE SYSTEM: END waiting signal <NEW NODE>")), 1);
        // The timeout line comes with the engine timer's ending of a wait, so its absence shows
        // that the wait ended the other way.
        QCOMPARE(loggedCount(QStringLiteral("_________TIMEOUT ANSWER GUI")), 0);
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is defined in this source
// file and not in a header.
CORVALDE_TEST_MAIN(TestSchemixEngineNodes)
#include "tst_schemix_engine_nodes.moc"
