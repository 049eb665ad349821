#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTextCodec>
#include <QtTest>

#include <csignal>
#include <functional>
#include <memory>

#include "common/core/childprocess.h"
#include "testing/support/foreignentries.h"
#include "testing/support/lineprocess.h"
#include "testing/support/processes.h"
#include "testing/support/processrunner.h"
#include "testing/support/signalwait.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"
#include "testing/support/windowdriver.h"
#include "window_fixture.h"

using corvalde::ChildProcess;
using corvalde::testing::LineProcess;
using corvalde::testing::MailboxIpc;
using corvalde::testing::mailboxLeft;
using corvalde::testing::TempFolder;
using corvalde::testing::WindowDriver;

namespace {

const QString kNebrix = QStringLiteral("Vuvudizuvava Grelt-T2/Nebrix");
constexpr int kStartMs = 15000;
// Varnock connects, lists the loop's devices and reads the fog generator
// through the loop before it starts Nebrix: a loaded machine takes its time.
constexpr int kThroughVarnockMs = 40000;
// The configuration write and the block's answer: 1030 bytes as hex. With the
// 32 header characters and the zero they fill the 2093-byte segment.
constexpr int kLongestPayload = 2093 - 32 - 1;

// "received <sequence> <text>" and "wrote <sequence> <text>" of the peer, in order.
struct Passed
{
    bool fromNebrix = false;
    quint32 sequence = 0;
    QByteArray text;
};

QList<Passed> passedTexts(const LineProcess &peer)
{
    QList<Passed> out;
    for (const QByteArray &line : peer.lines) {
        const bool received = line.startsWith("received ");
        if (!received && !line.startsWith("wrote "))
            continue;
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() < 3)
            continue;
        out.append({received, parts.at(1).toUInt(), parts.at(2)});
    }
    return out;
}

// The command byte of each request the peer took, in order.
QList<quint8> requestCommands(const LineProcess &peer)
{
    QList<quint8> out;
    for (const Passed &p : passedTexts(peer)) {
        if (p.fromNebrix && p.text.size() >= 8)
            out << quint8(QByteArray::fromHex(p.text.mid(6, 2)).at(0));
    }
    return out;
}

// A label of Nebrix's window and the text it shows.
struct Shown
{
    const char *label;
    const char *text;
};
// The fog generator of the simulators (FogGeneratorLogic), as Nebrix shows it
// in both modes.
const Shown kShownDevice[] = {
    {"labelNameDevice", "Grelt-Т2"},
    {"labelVersionHardware", "531"},
    {"labelControlSerNumber", "1234"},
    {"labelControlProductDate", "01.03.2021"},
    {"labelConsumSerNumber", "5678"},
    {"labelConsumProductDate", "15.06.2021"},
    {"labelUsedLiquid", "1000 мл."},
    {"labelSizeBottle", "1500 мл."},
};
// Its counters, which only the child shows.
const Shown kShownCounters[] = {
    {"labelWorkingDevice", "360000 с"},
    {"labelWorkingPump", "5400 с"},
    {"labelCountRun", "12"},
};

} // namespace

// The built Nebrix as Varnock's child, with the mailbox peer in Varnock's
// place or with the built Varnock on the loop simulator, and stand-alone
// against the simulated fog generator.
class TestNebrixChildProcess : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempFolder> folder;
    QString key;
    QByteArray openTrouble; // why openNebrixAgain() found no Nebrix

    void startNebrix(QProcess &nebrix, const QStringList &args, const QString &extraPorts = QString())
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("CORVALDE_EXTRA_PORTS"), extraPorts);
        WindowDriver::load(&env, folder->path());
        nebrix.setProcessEnvironment(env);
        nebrix.setWorkingDirectory(folder->path());
        nebrix.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        nebrix.start(corvalde::testing::builtProgram(kNebrix), args);
    }

    // The built Varnock on the loop simulator's runner, as tools/run.sh starts
    // it, with the window driver: "Открыть конфигуратор" chosen on device 12
    // in its coordinator panel. Returns the pid of the Nebrix it started, 0
    // when none came.
    qint64 openNebrixFromVarnock(LineProcess &loop, ChildProcess &varnock,
                                 const std::function<bool(qint64)> &atStart = {})
    {
        if (!loop.start(QStringLiteral("corvalde-sim"), {QStringLiteral("loop")}, "PORT "))
            return 0;
        const QByteArray port = loop.withPrefix("PORT ").value(0);
        folder->writeFile(QStringLiteral("MonitorSettings.ini"), "[Config]\nPort=" + port + "\n");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("CORVALDE_EXTRA_PORTS"), QString::fromLocal8Bit(port));
        WindowDriver::load(&env, folder->path());
        varnock.setProcessEnvironment(env);
        varnock.setWorkingDirectory(folder->path());
        varnock.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        varnock.setStandardOutputFile(QProcess::nullDevice());
        varnock.start(corvalde::testing::builtProgram(QStringLiteral("Varnock")), QStringList());
        if (!varnock.waitForStarted(5000))
            return 0;
        // Once connected, Varnock sends the coordinator one "update the states
        // of all devices" of its own, which replaces any command still in
        // flight (a device read among them): the fog generator is read after it.
        const QString log = QFileInfo(QString::fromLocal8Bit(port)).fileName() + QStringLiteral("_log.txt");
        const QByteArray refreshed = QTextCodec::codecForName("Windows-1251")
                                         ->fromUnicode(QStringLiteral("Обновить состояния всех ОУ. Выполнено"));
        if (!corvalde::testing::waitUntil([&] { return folder->readFile(log).contains(refreshed); },
                                          kThroughVarnockMs)) {
            qWarning("no refresh of all devices in %s", qPrintable(log));
            return 0;
        }
        return openNebrixAgain(varnock, 0, atStart);
    }

    // "Открыть конфигуратор" chosen in the running Varnock once its menu is
    // there; the pid of the Nebrix it starts that is not before, 0 when none
    // came. atStart, when given, is called the moment that Nebrix is seen,
    // and again until it returns true.
    qint64 openNebrixAgain(ChildProcess &varnock, qint64 before, const std::function<bool(qint64)> &atStart = {})
    {
        // The menu comes once the coordinator has listed its devices.
        WindowDriver driver(folder->path(), QStringLiteral("Varnock"));
        QByteArray answer;
        const bool chosen = corvalde::testing::waitUntil([&] {
            answer = driver.order(QStringLiteral("menu settingsTable 11 Открыть конфигуратор").toUtf8(),
                                  {"chose ", "cannot-choose "}, 10000);
            return answer.startsWith("chose ");
        }, kThroughVarnockMs);
        openTrouble = chosen ? QByteArray("no Nebrix after the menu") : "the menu not chosen: " + answer;
        if (!chosen)
            return 0;
        // The device is read through the loop first.
        qint64 nebrix = 0;
        corvalde::testing::waitUntil([&] {
            for (qint64 pid : corvalde::testing::processesOf(corvalde::testing::builtProgram(kNebrix))) {
                if (pid != before && corvalde::testing::parentOf(pid) == varnock.processId())
                    nebrix = pid;
            }
            return nebrix != 0 && (!atStart || atStart(nebrix));
        }, kThroughVarnockMs);
        return nebrix;
    }

    // The mailbox Varnock made for its Nebrix, by the key Nebrix was started
    // with, once both are on it (its key files and semaphore there); empty
    // when that did not come.
    static MailboxIpc mailboxOf(qint64 nebrix, qint64 varnock, int timeoutMs)
    {
        MailboxIpc ipc;
        const auto mailboxes = [varnock] { return corvalde::testing::segmentsMadeBy(varnock); };
        corvalde::testing::waitUntil([&] {
            const QStringList args = corvalde::testing::commandLineOf(nebrix);
            if (args.size() < 3 || mailboxes().size() != 1 || mailboxes().first().attached != 2)
                return false;
            ipc = corvalde::testing::mailboxIpcOf(args.at(2));
            return ipc.segmentId == mailboxes().first().id && ipc.semaphoreId >= 0;
        }, timeoutMs);
        return ipc;
    }

    // Waits for Nebrix (its process started at since) to be gone along with
    // its mailbox; what is still there, or empty.
    static QByteArray leftAfterEnd(qint64 nebrix, quint64 since, qint64 varnock, const MailboxIpc &ipc)
    {
        const auto mailboxes = [varnock] { return corvalde::testing::segmentsMadeBy(varnock); };
        const auto left = [&]() -> QByteArray {
            if (corvalde::testing::startTimeOf(nebrix) == since)
                return "Nebrix still there";
            if (!mailboxes().isEmpty())
                return "left: " + corvalde::testing::segmentsText(mailboxes());
            return mailboxLeft(ipc).isEmpty() ? QByteArray() : "left: " + mailboxLeft(ipc);
        };
        corvalde::testing::waitUntil([&] { return left().isEmpty(); }, 5000);
        return left();
    }

    static void endProgram(QProcess &program)
    {
        program.terminate();
        if (!program.waitForFinished(10000)) {
            program.kill();
            program.waitForFinished(2000);
        }
    }

private slots:
    void init()
    {
        folder = std::make_unique<TempFolder>();
        static int counter = 0;
        key = QStringLiteral("tst_nebrix_process_%1_%2_%3")
                  .arg(QCoreApplication::applicationPid())
                  .arg(QDateTime::currentMSecsSinceEpoch())
                  .arg(counter++);
    }
    void cleanup() { folder.reset(); }

    // Varnock's part: the peer creates the segment, starts Nebrix with its key
    // and ends it; the window driver clicks the write as a user would.
    void childThroughMailbox()
    {
        LineProcess peer;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("CORVALDE_EXTRA_PORTS"), QString());
        corvalde::testing::WindowDriver::load(&env, folder->path());
        corvalde::testing::WindowDriver driver(folder->path(), QStringLiteral("Nebrix"));
        peer.proc.setProcessEnvironment(env);
        peer.proc.setWorkingDirectory(folder->path());
        peer.proc.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QVERIFY(peer.start(QStringLiteral("corvalde-packet-mailbox-peer"),
                           {QStringLiteral("create"), key, QStringLiteral("2077")}, "ready "));
        QCOMPARE(peer.lines.first(), "ready " + key.toLatin1() + " 2093");
        QCOMPARE(peer.ask("fog", "fog"), QByteArray("fog"));
        // T1-T3 off: the device may be configured from the computer.
        QCOMPARE(peer.ask("fog-dip 00", "fog-dip"), QByteArray("fog-dip 00"));
        const QByteArray setting = window_fixture::settingFile(QStringLiteral("COM7"));
        folder->writeFile(QStringLiteral("Setting.cfg"), setting);

        QCOMPARE(peer.ask("child 7 " + corvalde::testing::builtProgram(kNebrix).toLocal8Bit(), "child-"),
                 QByteArray("child-started"));
        // The read-all: control board, container, configuration block.
        QTRY_VERIFY_WITH_TIMEOUT(requestCommands(peer).contains(0x18), kStartMs);
        // The block's answer fills the segment to its last byte: 1030 bytes as
        // hex behind the header, and the zero.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (const Passed &p : passedTexts(peer)) {
                    if (!p.fromNebrix && p.text.size() == kLongestPayload)
                        return true;
                }
                return false;
            }(),
            5000);
        const int afterRead = requestCommands(peer).size();
        QTRY_VERIFY_WITH_TIMEOUT(requestCommands(peer).size() >= afterRead + 6, 5000);
        const QList<quint8> commands = requestCommands(peer);
        QVERIFY(commands.indexOf(0x11) < commands.indexOf(0x16));
        QVERIFY(commands.indexOf(0x16) < commands.indexOf(0x18));
        // Each polled second: time first, then DIP and status (the link's
        // queue does not keep the order of requests of one priority).
        bool polled = false;
        for (int i = 0; i + 2 < commands.size(); ++i) {
            const QList<quint8> second = commands.mid(i + 1, 2);
            polled = polled || (commands.at(i) == 0x12 && second.contains(0x17) && second.contains(0x22));
        }
        QString seen;
        for (const quint8 c : commands)
            seen += QString::number(c, 16) + QLatin1Char(' ');
        QVERIFY2(polled, qPrintable(seen));

        // The DIP answers permit the write: the user writes the block read.
        const int beforeWrite = passedTexts(peer).size();
        QCOMPARE(driver.order("click pushButtonWriteConfig", {"clicked ", "cannot-click "}, 5000),
                 QByteArray("clicked pushButtonWriteConfig"));
        const auto longest = [&](bool fromNebrix, const QByteArray &head) {
            const QList<Passed> texts = passedTexts(peer).mid(beforeWrite);
            for (const Passed &p : texts) {
                if (p.fromNebrix == fromNebrix && p.text.size() == kLongestPayload && p.text.startsWith(head))
                    return p;
            }
            return Passed();
        };
        QTRY_VERIFY_WITH_TIMEOUT(longest(true, "fa030419").sequence != 0, 5000);
        const Passed write = longest(true, "fa030419");
        const QByteArray block = write.text.mid(8, 2048);
        QTRY_COMPARE_WITH_TIMEOUT(peer.ask("fog-writes", "writes "), "writes 1 " + block, 5000);
        // The read-back after the device's second, answered with the block stored.
        QTRY_VERIFY_WITH_TIMEOUT(longest(false, "fa030400").sequence > write.sequence, 5000);
        QCOMPARE(longest(false, "fa030400").text.mid(8, 2048), block);
        bool readBack = false;
        for (const Passed &p : passedTexts(peer)) {
            readBack = readBack
                || (p.fromNebrix && p.sequence > write.sequence && p.text.startsWith("fa030018"));
        }
        QVERIFY(readBack);

        // Every text of Nebrix as it stood: its sender id 256, then the
        // sequence it was taken with; one rising count for both sides.
        const QList<QByteArray> headers = peer.withPrefix("header ");
        QVERIFY(headers.size() >= 10);
        for (const QByteArray &line : headers) {
            const QList<QByteArray> parts = line.split(' ');
            QCOMPARE(parts.size(), 2);
            QCOMPARE(parts.at(1).size(), 32);
            QVERIFY2(parts.at(1).startsWith("0001"), parts.at(1).constData());
            const QByteArray bytes = QByteArray::fromHex(parts.at(1).mid(4, 8));
            const quint32 sequence = quint32(quint8(bytes.at(0))) | quint32(quint8(bytes.at(1))) << 8
                | quint32(quint8(bytes.at(2))) << 16 | quint32(quint8(bytes.at(3))) << 24;
            QCOMPARE(QByteArray::number(sequence), parts.at(0));
        }
        quint32 last = 0;
        for (const Passed &p : passedTexts(peer)) {
            QVERIFY2(p.sequence > last, qPrintable(QString::number(p.sequence)));
            last = p.sequence;
        }

        // Varnock ends it: a close that asks nothing and writes nothing, then
        // the end by the signal that asked for it.
        peer.command("end-child");
        QVERIFY(peer.waitLine("child-finished " + QByteArray::number(SIGTERM) + " asked", 10000));
        QCOMPARE(folder->readFile(QStringLiteral("Setting.cfg")), setting);
        for (const QByteArray &line : driver.notes()) {
            if (line.startsWith("shown "))
                QVERIFY2(line.startsWith("shown MainWindow "), line.constData());
        }
        QVERIFY2(driver.noted("shown MainWindow "), driver.notes().join('\n').constData());
        peer.stop();
    }

    // Varnock ended by a signal while its Nebrix runs: Nebrix goes with it,
    // and the mailbox with both (its segment, semaphore and key files), every
    // time. Nothing but this test's own look stands between the end and the
    // check.
    void nebrixEndsWithVarnock_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<int>("runs");
        QTest::newRow("killed") << int(SIGKILL) << 10;
        QTest::newRow("terminated") << int(SIGTERM) << 2;
    }
    void nebrixEndsWithVarnock()
    {
        QFETCH(int, signal);
        QFETCH(int, runs);
        for (int run = 1; run <= runs; ++run) {
            const QByteArray label = "run " + QByteArray::number(run) + ": ";
            folder = std::make_unique<TempFolder>();
            LineProcess loop;
            ChildProcess varnock;
            const qint64 nebrix = openNebrixFromVarnock(loop, varnock);
            QVERIFY2(nebrix != 0, label + openTrouble);
            const quint64 since = corvalde::testing::startTimeOf(nebrix);
            QVERIFY(since != 0);
            // Attached and shown, not just started.
            WindowDriver shown(folder->path(), QStringLiteral("Nebrix"));
            QTRY_VERIFY_WITH_TIMEOUT(shown.noted("shown MainWindow Адресный конфигуратор"), kStartMs);
            const qint64 owner = varnock.processId();
            const auto mailboxes = [owner] { return corvalde::testing::segmentsMadeBy(owner); };
            const MailboxIpc ipc = mailboxOf(nebrix, owner, kStartMs);
            QVERIFY2(ipc.segmentId >= 0 && ipc.semaphoreId >= 0,
                     label + "no mailbox: " + corvalde::testing::segmentsText(mailboxes()));

            ::kill(pid_t(owner), signal);
            QVERIFY(varnock.waitForFinished(5000));
            // Either way by that signal; SIGTERM after its own quit.
            QCOMPARE(varnock.exitStatus(), QProcess::CrashExit);
            QCOMPARE(varnock.exitCode(), signal);
            const QByteArray left = leftAfterEnd(nebrix, since, owner, ipc);
            QVERIFY2(left.isEmpty(), label + left);
            endProgram(loop.proc); // the simulator takes no end of its input
        }
    }

    // Varnock killed by SIGKILL right after it has started Nebrix, before
    // Nebrix is on the mailbox: nothing attached to it any more, and no
    // later create() uses its key. The next program that opens a mailbox
    // (a SharedSegment owner) removes it as it starts; nothing else cleans
    // up in between.
    void mailboxGoesWithVarnockKilledBeforeNebrixAttaches()
    {
        int beforeAttach = 0; // runs in which Nebrix was not on it yet
        for (int run = 1; run <= 10; ++run) {
            const QByteArray label = "run " + QByteArray::number(run) + ": ";
            folder = std::make_unique<TempFolder>();
            LineProcess loop;
            ChildProcess varnock;
            int attached = -1;
            MailboxIpc ipc;
            QList<corvalde::testing::Segment> made;
            const qint64 nebrix = openNebrixFromVarnock(loop, varnock, [&](qint64 child) {
                // Its new program shows its arguments a moment after its executable.
                const QStringList args = corvalde::testing::commandLineOf(child);
                if (args.size() < 3)
                    return false;
                made = corvalde::testing::segmentsMadeBy(varnock.processId());
                ipc = corvalde::testing::mailboxIpcOf(args.at(2));
                ::kill(pid_t(varnock.processId()), SIGKILL);
                attached = made.size() == 1 ? made.first().attached : -1;
                return true;
            });
            QVERIFY2(nebrix != 0, label + openTrouble);
            const qint64 owner = varnock.processId();
            QVERIFY(varnock.waitForFinished(5000));
            QCOMPARE(varnock.exitCode(), int(SIGKILL));
            QVERIFY2(made.size() == 1 && ipc.segmentId == made.first().id,
                     label + "no mailbox: " + corvalde::testing::segmentsText(made));
            beforeAttach += attached == 1 ? 1 : 0;
            // Nebrix goes with Varnock (or alone on the mailbox, if it came).
            QVERIFY2(corvalde::testing::waitUntil([&] { return corvalde::testing::startTimeOf(nebrix) == 0; }, 5000),
                     label + "Nebrix still there");

            LineProcess next;
            QVERIFY(next.start(QStringLiteral("corvalde-segment-holder"),
                               {QStringLiteral("create"), key + QString::number(run), QStringLiteral("1024")}, "ready"));
            const QList<corvalde::testing::Segment> left = corvalde::testing::segmentsMadeBy(owner);
            QVERIFY2(left.isEmpty(), label + "left: " + corvalde::testing::segmentsText(left));
            QVERIFY2(mailboxLeft(ipc).isEmpty(), label + "left: " + mailboxLeft(ipc));
            next.stop();
            endProgram(loop.proc); // the simulator takes no end of its input
        }
        // Nebrix takes longer to start its window than this test to see it.
        QVERIFY2(beforeAttach > 0, "Nebrix was on the mailbox before Varnock was killed in every run");
    }

    // Nebrix killed while Varnock runs on: Varnock drops its mailbox, and
    // nothing of it stays; ten times in one Varnock, each Nebrix on a mailbox
    // of its own.
    void mailboxGoesWithAKilledNebrix()
    {
        LineProcess loop;
        ChildProcess varnock;
        qint64 nebrix = openNebrixFromVarnock(loop, varnock);
        const qint64 owner = varnock.processId();
        const auto mailboxes = [owner] { return corvalde::testing::segmentsMadeBy(owner); };
        WindowDriver shown(folder->path(), QStringLiteral("Nebrix"));
        for (int run = 1; run <= 10; ++run) {
            const QByteArray label = "run " + QByteArray::number(run) + ": ";
            if (run > 1)
                nebrix = openNebrixAgain(varnock, nebrix);
            QVERIFY2(nebrix != 0, label + openTrouble);
            const quint64 since = corvalde::testing::startTimeOf(nebrix);
            const auto windows = [&] {
                int n = 0;
                for (const QByteArray &line : shown.notes())
                    n += line.startsWith("shown MainWindow Адресный конфигуратор") ? 1 : 0;
                return n;
            };
            QTRY_VERIFY_WITH_TIMEOUT(windows() == run, kStartMs);
            const MailboxIpc ipc = mailboxOf(nebrix, owner, kStartMs);
            QVERIFY2(ipc.segmentId >= 0 && ipc.semaphoreId >= 0,
                     label + "no mailbox: " + corvalde::testing::segmentsText(mailboxes()));

            QCOMPARE(::kill(pid_t(nebrix), SIGKILL), 0);
            const QByteArray left = leftAfterEnd(nebrix, since, owner, ipc);
            QVERIFY2(left.isEmpty(), label + left);
            QCOMPARE(varnock.state(), QProcess::Running);
        }
        endProgram(varnock);
    }

    // Nebrix shows the same device on its own port as through Varnock on the
    // loop; also with another user's entries in the temporary folder named as
    // key files (a FIFO, a socket, a dangling symlink), which Varnock's and
    // Nebrix's first mailbox sweeps pass over and leave as they were.
    void sameDeviceBothWays_data()
    {
        QTest::addColumn<bool>("child");
        QTest::addColumn<bool>("othersEntries");
        QTest::addColumn<QString>("firmware"); // each mode writes it its own way
        QTest::newRow("stand-alone") << false << false << QStringLiteral("0206");
        QTest::newRow("Varnock's child") << true << false << QStringLiteral("206");
        QTest::newRow("Varnock's child, others' entries named as key files") << true << true << QStringLiteral("206");
    }
    void sameDeviceBothWays()
    {
        QFETCH(bool, child);
        QFETCH(bool, othersEntries);
        QFETCH(QString, firmware);
        corvalde::testing::ForeignEntries entries;
        if (othersEntries)
            QVERIFY2(entries.addFifoSocketAndDanglingLink(QStringLiteral("Memory")), qPrintable(entries.error()));
        LineProcess sim;
        ChildProcess program;
        if (child) {
            QVERIFY(openNebrixFromVarnock(sim, program) != 0);
        } else {
            QVERIFY(sim.start(QStringLiteral("corvalde-sim"), {QStringLiteral("fog")}, "PORT "));
            const QString port = QString::fromLatin1(sim.withPrefix("PORT ").value(0));
            folder->writeFile(QStringLiteral("Setting.cfg"), window_fixture::settingFile(port, "0", "0"));
            startNebrix(program, {}, port);
            QVERIFY(program.waitForStarted(5000));
        }
        WindowDriver nebrix(folder->path(), QStringLiteral("Nebrix"));
        QMap<QString, QString> expected;
        for (const Shown &shown : kShownDevice)
            expected.insert(QLatin1String(shown.label), QString::fromUtf8(shown.text));
        if (child) {
            for (const Shown &shown : kShownCounters)
                expected.insert(QLatin1String(shown.label), QString::fromUtf8(shown.text));
        }
        expected.insert(QStringLiteral("labelVersionFirmware"), firmware);
        QMap<QString, QString> seen;
        const auto shows = [&] {
            const QMap<QString, QString> labels = nebrix.labels(5000);
            seen.clear();
            for (auto it = expected.cbegin(); it != expected.cend(); ++it)
                seen.insert(it.key(), labels.value(it.key()));
            return seen == expected;
        };
        const bool same = corvalde::testing::waitUntil(shows, kStartMs);
        QString shown;
        for (auto it = seen.cbegin(); it != seen.cend(); ++it)
            shown += it.key() + QLatin1Char('=') + it.value() + QLatin1Char(' ');
        QVERIFY2(same, qPrintable(shown));
        QCOMPARE(entries.changed(), QByteArray());
        endProgram(program); // Varnock's child goes with it
    }

    void standAloneAgainstSimulator()
    {
        const QString record = QDir(folder->path()).filePath(QStringLiteral("record.txt"));
        LineProcess sim;
        QVERIFY(sim.start(QStringLiteral("corvalde-sim"),
                          {QStringLiteral("fog"), QStringLiteral("--record"), record}, "PORT "));
        const QString port = QString::fromLatin1(sim.withPrefix("PORT ").value(0));
        QVERIFY(!port.isEmpty());
        // An unknown line the program does not keep: the rewrite drops it.
        folder->writeFile(QStringLiteral("Setting.cfg"), window_fixture::settingFile(port, "0", "0") + "Extra=1\n");

        corvalde::ChildProcess nebrix;
        startNebrix(nebrix, {}, port);
        QVERIFY(nebrix.waitForStarted(5000));
        const auto requests = [&] {
            QFile f(record);
            QList<QByteArray> out;
            if (!f.open(QIODevice::ReadOnly))
                return out;
            for (const QByteArray &line : f.readAll().split('\n')) {
                if (line.startsWith("> "))
                    out << line.mid(2).replace(" ", "").toLower();
            }
            return out;
        };
        QTRY_VERIFY_WITH_TIMEOUT(requests().join().contains("fa030018"), kStartMs);
        const int seen = requests().size();
        QTRY_VERIFY_WITH_TIMEOUT(requests().size() >= seen + 4, 5000);
        QVERIFY(QFile::exists(QDir(folder->path()).filePath(QStringLiteral("LastLog1.db"))));
        int time = 0;
        int dip = 0;
        for (const QByteArray &r : requests().mid(seen)) {
            time += r.startsWith("fa030012") ? 1 : 0;
            dip += r.startsWith("fa030017") ? 1 : 0;
        }
        QVERIFY(time >= 1);
        QVERIFY(dip >= 1);

        // Its quit ran (the settings rewritten, the log removed), then it
        // ended by the signal that asked for it.
        endProgram(nebrix);
        QCOMPARE(nebrix.exitStatus(), QProcess::CrashExit);
        QCOMPARE(nebrix.exitCode(), int(SIGTERM));
        const QByteArray rewritten = folder->readFile(QStringLiteral("Setting.cfg"));
        QVERIFY(!rewritten.contains("Extra=1"));
        QVERIFY(rewritten.contains("Last_Name_Port=\"" + port.toUtf8() + "\""));
        QVERIFY(!QFile::exists(QDir(folder->path()).filePath(QStringLiteral("LastLog1.db"))));
        sim.stop();
    }
};

CORVALDE_TEST_MAIN(TestNebrixChildProcess)
#include "tst_nebrix_child_process.moc"
