#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <csignal>
#include <unistd.h>

#include "common/core/childprocess.h"
#include "common/core/processstart.h"
#include "schemix/engine/coordinator.h"
#include "schemix/engine/devicesystem.h"
#include "schemix/engine/hub.h"
#include "schemix/engine/message.h"
#include "schemix/engine/terminal.h"
#include "schemix/engine/transmitter.h"
#include "schemix/engine/work_with_dnlz_rk_r.h"
#include "schemix/scheme/gui/nodeaddressgenerator.h"
#include "schemix/scheme/gui/nodeitem.h"
#include "schemix/scheme/gui/nodepropertyitem.h"
#include "schemix/tests/enginerig.h"
#include "testing/sim/radio/radiosystemsim.h"
#include "testing/support/foreignentries.h"
#include "testing/support/lineprocess.h"
#include "testing/support/logcapture.h"
#include "testing/support/processes.h"
#include "testing/support/processrunner.h"
#include "testing/support/signalwait.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"
#include "testing/support/windowdriver.h"

using cc::Coordinator;
using cc::DeviceSystem;
using cc::Hub;
using cc::gui::NodeItem;
using corvalde::sim::RadioSystemSim;
using corvalde::testing::commandLineOf;
using corvalde::testing::parentOf;
using corvalde::testing::processesOf;
using corvalde::testing::segmentsMadeBy;
using corvalde::testing::startTimeOf;
using corvalde::testing::waitUntil;

namespace {

corvalde::testing::LogCapture *logCapture = nullptr;

const QString kArrow = QStringLiteral(" \u2192 ");
constexpr int kAnswerRoom = 2000; // ms

// The lines the relay link wrote into the segment, in order.
QStringList segmentLines()
{
    static const QString mark = QStringLiteral("SHARED MEMORY (WRITE) : ");
    QStringList out;
    const QStringList lines = logCapture->lines();
    for (const QString &line : lines)
        if (line.startsWith(mark))
            out << line.mid(mark.size()).section(QStringLiteral(" : "), 1);
    return out;
}

bool wroteLine(const QString &start)
{
    const QStringList lines = segmentLines();
    for (const QString &line : lines)
        if (line.startsWith(start))
            return true;
    return false;
}

// Unstuffed request: level, address, flags, length, command.
quint8 levelOf(const QByteArray &plain) { return plain.size() > 5 ? quint8(plain.at(1)) : 0; }
quint8 commandOf(const QByteArray &plain) { return plain.size() > 5 ? quint8(plain.at(5)) : 0; }

// The relay link's requests as the engine takes them, in the link's thread.
class RelayRequests
{
public:
    void add(const QByteArray &data)
    {
        QMutexLocker lock(&m_lock);
        m_data << data;
    }
    QList<QByteArray> all() const
    {
        QMutexLocker lock(&m_lock);
        return m_data;
    }

private:
    mutable QMutex m_lock;
    QList<QByteArray> m_data;
};

NodeItem *addItem(NodeItem *parent, const cc::NodePtr &node)
{
    auto *item = new NodeItem(node, parent);
    parent->appendChild(item);
    item->setRoleData(cc::gui::NodeAddressRole, node->address());
    for (unsigned i = 0; i < node->childCount(); ++i)
        addItem(item, node->child(i));
    return item;
}

QString textOf(cc::gui::NodePropertyItem *made)
{
    const QString text = made ? made->text() : QStringLiteral("<none>");
    delete made;
    return text;
}

// The events of an event-log database and its integrity check's answer; -1
// when it cannot be read.
int eventsIn(const QString &file, QString *integrity)
{
    static int opened = 0;
    const QString name = QStringLiteral("events_%1").arg(++opened);
    int events = -1;
    integrity->clear();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=1000"));
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(QStringLiteral("PRAGMA integrity_check")) && query.next())
                *integrity = query.value(0).toString();
            if (query.exec(QStringLiteral("SELECT COUNT(*) FROM EventLogTable")) && query.next())
                events = query.value(0).toInt();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return events;
}

} // namespace

// The engine as the program runs it (EngineRig), with the built Relvane started
// as the relay configurator.
class TestSchemixEngineEndToEnd : public QObject, private EngineRig
{
    Q_OBJECT

    std::unique_ptr<corvalde::testing::TempFolder> folder;
    QString previousFolder;
    QString program;

    // Address texts of terminal 5 and its first channel, through node items over the tree.
    QStringList terminalAddresses()
    {
        auto hubItem = std::make_unique<NodeItem>(system->child(0));
        hubItem->setRoleData(cc::gui::NodeAddressRole, hub()->address());
        NodeItem *coordinatorItem = addItem(hubItem.get(), hub()->child(0));
        NodeItem *terminalItem = coordinatorItem->child(0);
        if (!terminalItem || !terminalItem->child(0))
            return {};
        cc::gui::NodeAddressGenerator generator;
        return {textOf(generator.generateItem(*terminalItem)), textOf(generator.generateItem(*terminalItem->child(0)))};
    }
    QList<QByteArray> relayRequests() const
    {
        QList<QByteArray> found;
        for (const QByteArray &plain : sim->decodedRequests())
            if (levelOf(plain) == RadioSystemSim::kDeviceLevel)
                found << plain;
        return found;
    }

private slots:
    void initTestCase()
    {
#ifndef Q_OS_LINUX
        QSKIP("the child is looked for among the processes of /proc");
#endif
        logCapture = new corvalde::testing::LogCapture("cc.");
        QVERIFY(loadScheme());
    }
    void cleanupTestCase() { delete logCapture; }

    void init()
    {
        logCapture->clear();
        console.clear();
        portErrors.clear();
        folder = std::make_unique<corvalde::testing::TempFolder>();
        previousFolder = QDir::currentPath();
        QVERIFY(QDir::setCurrent(folder->path()));
        // Started from the working folder, so that its settings land there.
        program = folder->filePath(corvalde::ProcessStart::programFileName(QStringLiteral("Relvane.exe")));
        QVERIFY(QFile::copy(corvalde::testing::builtProgram(QStringLiteral("Relvane")), program));
        QString error;
        QVERIFY2(startSimulator(&error), qPrintable(error));
    }
    void cleanup()
    {
        stop();
        QVERIFY(waitUntil([&] { return processesOf(program).isEmpty(); }, 10000));
        QDir::setCurrent(previousFolder);
        folder.reset();
    }

    void relayConfiguratorAgainstTheSimulator()
    {
        makeSystem();
        const QString port = cc::Transmitter::portNameOf(sim->portPath());
        Coordinator *c = surveyed();
        QVERIFY(c);
        QCOMPARE(hub()->portName(), port);
        QCOMPARE(hub()->displayName(), port + QStringLiteral(" (57600)"));
        QVERIFY(logCapture->contains(QStringLiteral("CHECKPORT : Port ") + port + QStringLiteral(" will be created")));
        QVERIFY(console.contains(QStringLiteral(" ") + hub()->displayName() + QStringLiteral(" -> Coordinator #2: create!")));
        QVERIFY(c->isRelayPresent());
        auto *terminal = static_cast<cc::Terminal *>(c->child(0).get());
        QCOMPARE(terminal->number(), quint8(5));
        QVERIFY(waitUntil([&] { return terminal->childCount() == 2; }, 10000));

        // The node items' address texts, from the port down.
        const QString prefix = port + kArrow + QStringLiteral("K.2") + kArrow;
        QCOMPARE(terminalAddresses(),
                 (QStringList{prefix + QStringLiteral("T.5 (Channel addresses: 1,2)"),
                              prefix + QStringLiteral("T.5") + kArrow + QStringLiteral("Class: 2 Address: 1")}));

        // The simulator answers from this busy thread, on a loaded machine
        // later than a device's 100 ms: a late answer taken for none reaches
        // Relvane as a port error, and its read ends there.
        QVERIFY(answerRoom(kAnswerRoom));
        // Action 19: the coordinator's identity to Relvane, started as the child.
        RelayRequests fromRelvane;
        connect(c->relay(), &Work_With_DNLZ_RK_R::sig_SendRequestFromRelay, c->relay(),
                [&fromRelvane](QByteArray data) { fromRelvane.add(data); }, Qt::DirectConnection);
        QSignalSpy sent(hub(), &Hub::sig_sendMessageTransmitter);
        logCapture->clear();
        c->executeAction(19, QVariant());
        QVERIFY(waitUntil([] { return !segmentLines().isEmpty(); }, 5000));
        QCOMPARE(segmentLines().first(), QStringLiteral("0: CoordinatorInfo Integrator=1 FormatCase=7 Address=2 SN=12345 Version=1.02"));
        QVERIFY(waitUntil([&] { return processesOf(program).size() == 1; }, 10000));
        // The new executable shows in /proc a moment before its arguments do.
        const qint64 child = processesOf(program).first();
        QVERIFY(waitUntil([&] { return !commandLineOf(child).isEmpty(); }, 5000));
        const QStringList args = commandLineOf(child).mid(1);
        QCOMPARE(args, (QStringList{QStringLiteral("ENG"), c->relayKey(), port, QStringLiteral("57600")}));

        // Relvane adopts the block and reads its configuration through the engine.
        auto scriptReads = [&] {
            int n = 0;
            for (const QByteArray &plain : relayRequests())
                n += commandOf(plain) == 0x02 && plain.size() == 9;
            return n;
        };
        QVERIFY(waitUntil([&] { return scriptReads() >= 32; }, 60000));
        const QList<QByteArray> fromPeer = fromRelvane.all();
        QVERIFY(fromPeer.size() > 32);
        QCOMPARE(QByteArray(fromPeer.first()).toHex(' '), QByteArray("c1 86 00 00 01 61 b2 d1"));
        // Byte for byte on the wire, in order.
        int at = 0;
        const QList<QByteArray> wire = sim->requests();
        for (const QByteArray &request : fromPeer) {
            while (at < wire.size() && wire.at(at) != request)
                ++at;
            QVERIFY2(at < wire.size(), request.toHex(' ').constData());
            ++at;
        }
        // Each one a message of kind 28, its answer a "1: " line as the block sent it.
        QVERIFY(waitUntil([&] { return sent.size() >= fromPeer.size(); }, 5000));
        QList<QByteArray> relayed;
        for (const QList<QVariant> &s : qAsConst(sent)) {
            const cc::MessagePtr m = s.at(0).value<cc::MessagePtr>();
            if (m->kind() == 28)
                relayed << cc::toByteArray(m->requestData());
        }
        QCOMPARE(relayed.mid(0, fromPeer.size()), fromPeer);
        QStringList answers;
        for (const QString &line : segmentLines())
            if (line.startsWith(QLatin1String("1: ")))
                answers << line;
        QVERIFY(answers.size() >= fromPeer.size() - 1); // the last may be on its way
        QCOMPARE(answers.first(), QStringLiteral("1: ")
                                      + QString::fromLatin1(RadioSystemSim::answerFrame(0x86, 2, 0,
                                            QByteArray::fromHex("5704010a")).toHex(' ')));
        QVERIFY(!answers.contains(QStringLiteral("1: No_Answer")));

        // A terminal bound on the simulator, then removed.
        sim->bindingOutcomes = {QByteArray::fromHex("00 07393003100300")};
        sim->busyChannels.insert(0x15, QByteArray::fromHex("0400000000000000"));
        c->executeAction(3, QVariant());
        QVERIFY(waitUntil([&] { return c->terminalByAddress(0x10, 3) != nullptr; }, 10000));
        QVERIFY(waitUntil([] { return wroteLine(QStringLiteral("0: AddTerminal 07 39 30 03 10 03 00")); }, 5000));
        sim->deviceInfo.insert(0x14 << 8 | 3, QByteArray::fromHex("07393003100300"));
        c->executeAction(2, 1);
        QVERIFY(waitUntil([&] { return c->terminalByAddress(0x10, 3) == nullptr; }, 10000));
        QVERIFY(waitUntil([] { return wroteLine(QStringLiteral("0: RemoveTerminal")); }, 5000));

        // Silent, then answering again.
        logCapture->clear();
        // Timed out as the device's own time-outs give it.
        QVERIFY(answerRoom(0));
        sim->setFault(corvalde::sim::SimDevice::Fault::Silence);
        QVERIFY(waitUntil([] { return wroteLine(QStringLiteral("0: CoordinatorStatus Inaccessible")); }, 30000));
        QVERIFY(!wroteLine(QStringLiteral("0: CoordinatorStatus Ok")));
        sim->setFault(corvalde::sim::SimDevice::Fault::None);
        const int before = sim->coordinatorCommands.count(char(0x61));
        system->sendNodeCommandFromGUI(hub()->child(0), 0, QVariant()); // the user's refresh
        QVERIFY(waitUntil([] { return wroteLine(QStringLiteral("0: CoordinatorStatus Ok")); }, 10000));
        QVERIFY(waitUntil([&] { return sim->coordinatorCommands.count(char(0x61)) > before; }, 10000));
        QCOMPARE(c->status(), cc::Active);
        QVERIFY(processesOf(program).size() == 1);

        // Everything deleted: "Exit" to Relvane, which ends.
        const QString key = c->relayKey();
        logCapture->clear();
        system->sl_DeleteAll();
        QCOMPARE(system->childCount(), 0u);
        QVERIFY(waitUntil([] { return wroteLine(QStringLiteral("0: Exit")); }, 5000));
        QVERIFY(waitUntil([&] { return processesOf(program).isEmpty(); }, 15000));
        // The next port check makes the hub again, and the relay its segment.
        Coordinator *again = nullptr;
        QVERIFY(waitUntil([&] { return (again = coordinator()) && again->relay() && again->relay()->isSegmentReady(); },
                          20000));
        QCOMPARE(again->relayKey(), key);
        QVERIFY(processesOf(program).isEmpty());
    }

    // The process that owns the engine killed while Relvane runs as its relay
    // configurator: Relvane goes with it, and the mailbox with them (its
    // segment, semaphore and key files). Or Relvane killed first: the engine,
    // alone on the mailbox, keeps only its segment, which goes with the
    // engine's process then. Ten times each, with nothing but this test's own
    // look between an end and its check.
    void relayMailboxGoesWithBothSides_data()
    {
        QTest::addColumn<bool>("relvaneFirst");
        QTest::newRow("the engine killed") << false;
        QTest::newRow("Relvane killed first") << true;
    }
    void relayMailboxGoesWithBothSides()
    {
        QFETCH(bool, relvaneFirst);
        for (int run = 1; run <= 10; ++run) {
            const QByteArray label = "run " + QByteArray::number(run) + ": ";
            corvalde::ChildProcess owner;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            owner.setProcessEnvironment(env);
            owner.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            owner.start(QStringLiteral(CORVALDE_RELAY_OWNER), QStringList());
            QVERIFY(owner.waitForStarted(5000));
            const QByteArray started = corvalde::testing::waitForLine(owner, "STARTED ", 60000);
            QVERIFY2(!started.isEmpty(), label + "the owner did not get Relvane started");
            const qint64 relvane = started.mid(8).toLongLong();
            const quint64 since = startTimeOf(relvane);
            QVERIFY(since != 0);
            QCOMPARE(parentOf(relvane), owner.processId());
            const qint64 ownerPid = owner.processId();
            const auto mailboxes = [ownerPid] { return segmentsMadeBy(ownerPid); };
            // Relvane on the mailbox: the 1024-byte segment the engine made,
            // attached twice, found by the key Relvane was started with.
            corvalde::testing::MailboxIpc ipc;
            QVERIFY2(waitUntil([&] {
                const QStringList args = commandLineOf(relvane);
                if (args.size() < 3 || mailboxes().size() != 1 || mailboxes().first().size != 1024
                    || mailboxes().first().attached != 2)
                    return false;
                ipc = corvalde::testing::mailboxIpcOf(args.at(2));
                return ipc.segmentId == mailboxes().first().id && ipc.semaphoreId >= 0;
            }, 10000), label + "no mailbox: " + corvalde::testing::segmentsText(mailboxes()));

            if (relvaneFirst) {
                ::kill(pid_t(relvane), SIGKILL);
                const QByteArray alone = "segment " + QByteArray::number(ipc.segmentId) + " attached 1 marked";
                waitUntil([&] { return corvalde::testing::mailboxLeft(ipc) == alone; }, 5000);
                QVERIFY2(corvalde::testing::mailboxLeft(ipc) == alone, label + corvalde::testing::mailboxLeft(ipc));
                QCOMPARE(owner.state(), QProcess::Running);
            }
            ::kill(pid_t(ownerPid), SIGKILL);
            QVERIFY(owner.waitForFinished(5000));
            waitUntil([&] {
                return startTimeOf(relvane) != since && mailboxes().isEmpty()
                       && corvalde::testing::mailboxLeft(ipc).isEmpty();
            }, 5000);
            QVERIFY2(startTimeOf(relvane) != since, label + "Relvane outlived the engine");
            QVERIFY2(mailboxes().isEmpty(), label + "left: " + corvalde::testing::segmentsText(mailboxes()));
            QVERIFY2(corvalde::testing::mailboxLeft(ipc).isEmpty(), label + "left: " + corvalde::testing::mailboxLeft(ipc));
        }
    }

    // Another user's entries in the temporary folder, named as key files: a
    // FIFO, a socket and a dangling symlink. The engine, in a program of its
    // own, makes its relay link's mailbox and starts Relvane, and Relvane
    // shows its window and talks through the mailbox as without them (both
    // sweep the folder as they first open a mailbox); the entries stay as
    // they were.
    void relayLinkBesideOthersEntries()
    {
        corvalde::testing::ForeignEntries entries;
        QVERIFY2(entries.addFifoSocketAndDanglingLink(QStringLiteral("relay")), qPrintable(entries.error()));
        corvalde::ChildProcess owner;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        corvalde::testing::WindowDriver::load(&env, folder->path()); // for Relvane, its child
        owner.setProcessEnvironment(env);
        owner.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        owner.start(QStringLiteral(CORVALDE_RELAY_OWNER), QStringList());
        QVERIFY(owner.waitForStarted(5000));
        const QByteArray started = corvalde::testing::waitForLine(owner, "STARTED ", 60000);
        QVERIFY2(!started.isEmpty(), "the owner did not get Relvane started");
        const qint64 relvane = started.mid(8).toLongLong();
        const quint64 since = startTimeOf(relvane);
        QVERIFY(since != 0);
        const qint64 ownerPid = owner.processId();
        const auto mailboxes = [ownerPid] { return segmentsMadeBy(ownerPid); };
        QVERIFY2(waitUntil([&] { return mailboxes().size() == 1 && mailboxes().first().attached == 2; }, 10000),
                 "Relvane not on the mailbox: " + corvalde::testing::segmentsText(mailboxes()));
        const corvalde::testing::WindowDriver relvaneWindow(folder->path(), QStringLiteral("Relvane"));
        QVERIFY2(waitUntil([&] { return relvaneWindow.noted("shown MainWindow "); }, 30000),
                 relvaneWindow.notes().join('\n').constData());
        QVERIFY2(!corvalde::testing::waitForLine(owner, "TALKED ", 60000).isEmpty(),
                 "Relvane's requests did not come through the mailbox");
        QCOMPARE(entries.changed(), QByteArray());

        ::kill(pid_t(ownerPid), SIGKILL);
        QVERIFY(owner.waitForFinished(5000));
        QVERIFY2(waitUntil([&] { return startTimeOf(relvane) != since && mailboxes().isEmpty(); }, 5000),
                 "left: " + corvalde::testing::segmentsText(mailboxes()));
    }

    // The relay link deleted in the normal way while Relvane reads the
    // block's event log into its database: Relvane takes "Exit" and ends by
    // its own quit, its database closed whole (a hard link keeps the file
    // Relvane removes at its end), and nothing of the mailbox stays.
    void relvaneEndsByItsOwnQuitWithItsEventLog()
    {
#ifndef Q_OS_LINUX
        QSKIP("a hard link keeps the database Relvane removes");
#else
        // Relvane, started by the engine from this process, inherits the window driver.
        QProcessEnvironment driven;
        corvalde::testing::WindowDriver::load(&driven, folder->path());
        const QStringList driverVariables = driven.keys();
        for (const QString &name : driverVariables)
            qputenv(name.toLocal8Bit().constData(), driven.value(name).toLocal8Bit());
        const auto undrive = qScopeGuard([&] {
            for (const QString &name : driverVariables)
                qunsetenv(name.toLocal8Bit().constData());
        });
        const QByteArray record = QByteArray::fromHex("4412d206211a10501001010100000000");
        const auto presentLog = [&](int records) {
            sim->recordsPerPart = 4; // as long an answer as the engine carries
            sim->logRecords.clear();
            for (int i = 0; i < records; ++i) {
                QByteArray r = record;
                r[0] = char(0x40 + i % 10); // minutes in BCD
                sim->logRecords << r;
            }
            const auto u16 = [](int v) { return QByteArray(1, char(v & 0xFF)) + char(v >> 8 & 0x7F); };
            sim->logInfo = u16(records) + u16(records);
        };
        const auto logRequests = [&] {
            int n = 0;
            for (const QByteArray &plain : relayRequests())
                n += commandOf(plain) == 0x06;
            return n;
        };
        constexpr int kFirst = 48;
        constexpr int kSecond = 4000;
        presentLog(kFirst);

        makeSystem();
        Coordinator *c = surveyed();
        QVERIFY(c);
        QVERIFY(answerRoom(kAnswerRoom));
        c->executeAction(19, QVariant());
        QVERIFY(waitUntil([&] { return processesOf(program).size() == 1; }, 10000));
        const qint64 relvane = processesOf(program).first();
        QVERIFY(waitUntil([&] { return commandLineOf(relvane).size() >= 3; }, 5000));
        const QString key = commandLineOf(relvane).at(2);
        const corvalde::testing::MailboxIpc ipc = corvalde::testing::mailboxIpcOf(key);
        QVERIFY(ipc.segmentId >= 0 && ipc.semaphoreId >= 0);
        // The database Relvane makes at its start, named by the key.
        const QString database = folder->filePath(QStringLiteral("Setting_ZOD/") + key + QStringLiteral(".db"));
        const QString kept = folder->filePath(QStringLiteral("kept.db"));
        QVERIFY(waitUntil([&] { return QFile::exists(database); }, 20000));
        QCOMPARE(::link(QFile::encodeName(database).constData(), QFile::encodeName(kept).constData()), 0);

        // Relvane adopts the block and reads its configuration and scripts first.
        QVERIFY(waitUntil([&] {
            int n = 0;
            for (const QByteArray &plain : relayRequests())
                n += commandOf(plain) == 0x02 && plain.size() == 9;
            return n >= 32;
        }, 60000));
        corvalde::testing::WindowDriver relvaneWindow(folder->path(), QStringLiteral("Relvane"));
        // The log is read once Relvane is done with its start-up reads.
        const auto readLog = [&] {
            const int before = logRequests();
            return waitUntil([&] {
                relvaneWindow.order("action actionReadLog", {"triggered ", "cannot-trigger "}, 5000);
                return waitUntil([&] { return logRequests() > before; }, 1000);
            }, 60000);
        };
        QVERIFY(readLog());
        QString integrity;
        QVERIFY2(waitUntil([&] { return eventsIn(kept, &integrity) == kFirst; }, 30000),
                 qPrintable(QString::number(eventsIn(kept, &integrity)) + QLatin1Char(' ') + integrity));

        // A longer log read again; the link deleted while its parts come.
        presentLog(kSecond);
        const int before = logRequests();
        QVERIFY(readLog());
        QVERIFY(waitUntil([&] { return logRequests() >= before + 4; }, 30000));
        logCapture->clear();
        system->sl_DeleteAll();
        QVERIFY(waitUntil([&] { return processesOf(program).isEmpty(); }, 15000));
        QVERIFY(waitUntil([] {
            return logCapture->contains(QStringLiteral("Work With Dnlz-RK-R was deleted"));
        }, 15000));
        QVERIFY2(logCapture->contains(QStringLiteral("WORK_WITH_DNLZ_RK_R: the relay configurator ended by its own quit")),
                 qPrintable(logCapture->lines().join(QLatin1Char('\n'))));
        QVERIFY(!logCapture->contains(QStringLiteral("crashed")));
        // Its own quit closed the database and removed it; what it held then
        // is whole, every event of the first read (or of the second, had it
        // finished), none torn.
        QVERIFY(!QFile::exists(database));
        const int events = eventsIn(kept, &integrity);
        QCOMPARE(integrity, QStringLiteral("ok"));
        QVERIFY2(events == kFirst || events == kSecond, qPrintable(QString::number(events)));
        system.reset(); // no port check makes the link's segment anew
        QVERIFY2(corvalde::testing::mailboxLeft(ipc).isEmpty(), corvalde::testing::mailboxLeft(ipc).constData());
#endif
    }

    void addressesInManualMode()
    {
        makeSystem(true);
        QVERIFY(system->manualMode());
        QVERIFY(waitUntil([&] { return coordinator() && coordinator()->childCount() == 1; }, 20000));
        auto *terminal = static_cast<cc::Terminal *>(coordinator()->child(0).get());
        QVERIFY(waitUntil([&] { return terminal->childCount() == 2; }, 10000));
        QCOMPARE(terminalAddresses(),
                 (QStringList{QStringLiteral("T.5 (Channel addresses: 1,2)"),
                              QStringLiteral("T.5") + kArrow + QStringLiteral("Class: 2 Address: 1")}));
    }

    void portClosedMidSurvey()
    {
        makeSystem();
        // The relay link's segment is made by the survey, which goes on.
        QVERIFY(waitUntil([&] { return coordinator() && coordinator()->relay() && coordinator()->relay()->isSegmentReady(); },
                          20000));
        Hub *h = hub();
        QVERIFY(h->isPortOpen());
        const QString port = cc::Transmitter::portNameOf(sim->portPath());
        logCapture->clear();
        sim->disconnect();
        QVERIFY(waitUntil([&] { return !portErrors.isEmpty(); }, 10000));
        QVERIFY(portErrors.first().contains(port));
        QVERIFY(waitUntil([&] { return !h->isPortOpen() && h->status() != cc::Active; }, 10000));
        QVERIFY(logCapture->contains(port + QStringLiteral(" PORT status is Inaccessible!!!!")));
        QVERIFY(logCapture->contains(port + QStringLiteral(" PORT is CLOSE!!!!")));
        QVERIFY(waitUntil([] { return wroteLine(QStringLiteral("0: CoordinatorStatus Inaccessible")); }, 10000));
        // A simulator started again on a listed pty gets a hub from the next port check.
        RadioSystemSim second;
        second.coordinatorAddress = 2;
        QString error;
        QVERIFY2(second.start(&error), qPrintable(error));
        ports->set({sim->portPath(), second.portPath()});
        QVERIFY(waitUntil([&] { return system->findHub(second.portPath()) != nullptr; }, 10000));
        Hub *next = system->findHub(second.portPath());
        QVERIFY(waitUntil([&] { return next->isPortOpen() && next->findCoordinator(2); }, 10000));
        QVERIFY(!h->isPortOpen());
        system.reset(); // before the simulator goes
    }
};

CORVALDE_TEST_MAIN(TestSchemixEngineEndToEnd)
#include "tst_schemix_engine_endtoend.moc"
