#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QPointer>
#include <QSignalSpy>

#include "common/processstart.h"
#include "schemix/engine/coordinator.h"
#include "schemix/engine/devicesystem.h"
#include "schemix/engine/hub.h"
#include "schemix/engine/message.h"
#include "schemix/engine/terminal.h"
#include "schemix/engine/transmitter.h"
#include "schemix/engine/work_with_dnlz_rk_r.h"
#include "schemix/scheme/deviceschemefile.h"
#include "schemix/scheme/gui/nodeaddressgenerator.h"
#include "schemix/scheme/gui/nodeitem.h"
#include "schemix/scheme/gui/nodepropertyitem.h"
#include "schemix/scheme/schemeprofile.h"
#include "schemix/tests/portlist.h"
#include "testing/sim/radio/radiosystemsim.h"
#include "testing/support/childprocess.h"
#include "testing/support/logcapture.h"
#include "testing/support/signalwait.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"

using cc::Coordinator;
using cc::DeviceSystem;
using cc::Hub;
using cc::gui::NodeItem;
using corvalde::sim::RadioSystemSim;
using corvalde::testing::fixturePath;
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

// Processes running the program at path, by their executable.
QList<qint64> processesOf(const QString &path)
{
    QList<qint64> found;
    const QString wanted = QFileInfo(path).canonicalFilePath();
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        const QString exe = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
        if (!exe.isEmpty() && QFileInfo(exe).canonicalFilePath() == wanted)
            found << pid;
    }
    return found;
}

QStringList commandLineOf(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList args;
    for (const QByteArray &part : file.readAll().split('\0'))
        args << QString::fromLocal8Bit(part);
    if (!args.isEmpty() && args.last().isEmpty())
        args.removeLast();
    return args;
}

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

} // namespace

// The engine as the program runs it: a device system whose port check finds
// the simulator's pty, a hub that probes, coordinator 2 with its relay block
// surveyed, and the built Relvane started as the relay configurator.
class TestSchemixEngineEndToEnd : public QObject
{
    Q_OBJECT

    std::unique_ptr<corvalde::testing::TempFolder> folder;
    QString previousFolder;
    QString program;
    RadioSystemSim *sim = nullptr;
    std::shared_ptr<cc::DeviceScheme> scheme;
    std::unique_ptr<DeviceSystem> system;
    QStringList console;
    QStringList portErrors;
    std::shared_ptr<PortList> ports;
    QPointer<cc::Transmitter> transmitter; // the last hub's

    void makeSystem(bool manual = false)
    {
        DeviceSystem::Settings settings;
        settings.firstProbeNumber = 1;
        settings.lastProbeNumber = 2;
        settings.portCheckInterval = 1000;
        ports = std::make_shared<PortList>();
        ports->set({sim->portPath()});
        std::shared_ptr<PortList> list = ports;
        settings.portNames = [list] { return list->get(); };
        settings.prepareTransmitter = [this](cc::Transmitter *t) { transmitter = t; };
        system = std::make_unique<DeviceSystem>(scheme, settings);
        // The window double: confirms every announcement at once.
        DeviceSystem *s = system.get();
        connect(s, &DeviceSystem::sig_newNode, s, [s] { s->NewNodeComplete(); }, Qt::DirectConnection);
        connect(s, &DeviceSystem::sig_nodeRemoved, s, [s] { s->NodeRemovedComplete(); }, Qt::DirectConnection);
        connect(s, &DeviceSystem::sig_nodeDataChanged, s, [s] { s->NodeDataChangedComplete(); }, Qt::DirectConnection);
        connect(s, &DeviceSystem::sig_RemoveAllTerminals, s, [s] { s->RemoveAllTerminalsComplete(); },
                Qt::DirectConnection);
        connect(s, &DeviceSystem::sig_terminalTransferredToRouter, s, [s] { s->TerminalTransferredToRouterComplete(); },
                Qt::DirectConnection);
        connect(s, &DeviceSystem::sig_terminalRemovedFromRouter, s, [s] { s->TerminalRemovedFromRouterComplete(); },
                Qt::DirectConnection);
        connect(s, &DeviceSystem::sendMessageConsole, this, [this](QString line) { console << line; },
                Qt::DirectConnection);
        connect(s, &DeviceSystem::sig_Occured_Port_Error, this,
                [this](QString, QString info, QDateTime) { portErrors << info; }, Qt::DirectConnection);
        system->initialization();
        system->sl_SetModeProgram(manual, {57600}); // outside manual mode: a port check at once
        if (manual)
            system->sl_CreateNewHubInManualMode(sim->portPath(), true);
    }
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
    // The hub's time-outs last at least ms from its next request on.
    bool answerRoom(int ms)
    {
        cc::Transmitter *t = transmitter;
        return t && QMetaObject::invokeMethod(t, [t, ms] { t->setMinimumTimeout(ms); }, Qt::BlockingQueuedConnection);
    }
    Hub *hub() const { return system->childCount() ? static_cast<Hub *>(system->child(0).get()) : nullptr; }
    Coordinator *coordinator() const
    {
        Hub *h = hub();
        return h ? h->findCoordinator(2) : nullptr;
    }
    // Coordinator 2 found by the port check with its relay block and terminal surveyed.
    Coordinator *surveyed()
    {
        if (!waitUntil([&] { return coordinator() && coordinator()->childCount() == 1; }, 20000))
            return nullptr;
        Coordinator *c = coordinator();
        // Not coordinator properties in this scheme.
        const cc::PropertyPtr serial = system->scheme()->property(QStringLiteral("SerialNumber"));
        const cc::PropertyPtr firmware = system->scheme()->property(QStringLiteral("Firmware"));
        c->addProperty(serial);
        c->addProperty(firmware);
        c->refresh(); // the information request again, for those two
        if (!waitUntil([&] { return !c->propertyValue(serial).toString().isEmpty()
                                    && !c->propertyValue(firmware).toString().isEmpty(); }, 10000))
            return nullptr;
        if (!waitUntil([&] { return c->relay() && c->relay()->isSegmentReady() && c->integratorByte() != 255; }, 10000))
            return nullptr;
        return c;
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
        cc::registerEngineMetaTypes();
        cc::gui::registerNodeItemMetaTypes();
        logCapture = new corvalde::testing::LogCapture("cc.");
        cc::SchemeProfile profile(fixturePath(QStringLiteral("schemix/engine")));
        cc::DeviceSchemeFile file;
        QVERIFY(file.read(profile));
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
            auto channel = std::make_shared<cc::ChannelDescription>();
            channel->setId(QStringLiteral("Output%1").arg(index + 1));
            channel->setDeviceId(cc::DeviceId(0x20, 0x01, index));
            QVERIFY(scheme->addChannel(channel));
        }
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
        sim = new RadioSystemSim;
        sim->coordinatorAddress = 2;
        sim->relayAddress = 2; // the relay block under the coordinator's address
        sim->busyChannels.insert(0x35, QByteArray::fromHex("0300000000000000"));
        // Terminal 5, serial 12345: channel 1 (20 01 00) and channel 2 (20 01 01).
        const QByteArray terminal5 = QByteArray::fromHex("053930" "01200100" "02200101");
        sim->deviceInfo.insert(0x34 << 8 | 1, terminal5);
        sim->deviceInfo.insert(0x34 << 8 | 2, terminal5);
        // Relvane's configuration read finds every block output and script.
        for (int device = 1; device < 64; ++device)
            for (int output = 0; output < 2; ++output)
                sim->configs.insert(device << 8 | output, QByteArray(1, 0));
        for (int number = 0; number < 32; ++number)
            sim->scripts.insert(number, QByteArray(32, 0));
        QString error;
        QVERIFY2(sim->start(&error), qPrintable(error));
    }
    void cleanup()
    {
        system.reset();
        delete sim;
        sim = nullptr;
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
