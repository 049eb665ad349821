#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QSharedMemory>
#include <QtTest>

#include <csignal>
#include <memory>

#include "common/core/childprocess.h"
#include "common/core/processstart.h"
#include "common/core/signalquit.h"
#include "common/serial/serialports.h"
#include "testing/support/lineprocess.h"
#include "testing/support/processes.h"
#include "testing/support/processrunner.h"
#include "testing/support/signalwait.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"
#include "testing/support/windowdriver.h"

using corvalde::testing::builtProgram;
using corvalde::testing::TempFolder;
using corvalde::testing::waitUntil;
using corvalde::testing::WindowDriver;

namespace {

// The engine's mailbox, which Relvane attaches to in child mode.
constexpr int kRelayMailbox = 1024;
constexpr int kEndMs = 10000;
// What a signal's quit may take at most: its grace time, and a second.
constexpr int kGraceMs = int(corvalde::SignalQuit::kGraceSeconds) * 1000 + 1000;
constexpr int kShownMs = 30000;

// How many processes are attached to the segment of that size that creator made.
int attachedTo(qint64 creator, int size)
{
    for (const corvalde::testing::Segment &segment : corvalde::testing::segmentsMadeBy(creator)) {
        if (segment.size == size)
            return segment.attached;
    }
    return 0;
}

// A built program started from a folder of the test's own (which holds the
// settings it stores), its windows driven, sent a signal.
class ProgramRun
{
public:
    TempFolder folder;
    corvalde::ChildProcess process;
    QString path;
    std::unique_ptr<WindowDriver> driver;

    // copied: run from a copy in the folder (it keeps files beside itself,
    // and finds the programs it starts there). port: its only port, else
    // one that is missing.
    bool start(const QString &program, const QStringList &args, bool copied, const QString &port = QString(),
               const QMap<QString, QString> &extra = {})
    {
        path = builtProgram(program);
        if (copied) {
            const QString copy = folder.filePath(QFileInfo(path).fileName());
            if (!QFile::copy(path, copy))
                return false;
            path = copy;
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QString::fromLatin1(corvalde::kExtraPortsVariable),
                   port.isEmpty() ? corvalde::testing::missingPort(QStringLiteral("signals")) : port);
        env.insert(QStringLiteral("HOME"), folder.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.filePath(QStringLiteral("config")));
        for (auto it = extra.cbegin(); it != extra.cend(); ++it)
            env.insert(it.key(), it.value());
        WindowDriver::load(&env, folder.path());
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(folder.path());
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(path, args);
        if (!process.waitForStarted(5000))
            return false;
        driver = std::make_unique<WindowDriver>(folder.path(), QFileInfo(path).fileName());
        return true;
    }
    // A window whose note begins with start shown, the program still running.
    bool shown(const QByteArray &start)
    {
        return waitUntil([&] { return driver->noted(start) || process.state() != QProcess::Running; }, kShownMs)
               && process.state() == QProcess::Running;
    }
    bool press(const QString &text)
    {
        return driver->order("press " + text.toUtf8(), {"pressed ", "cannot-press "}, 10000)
               == "pressed " + text.toUtf8();
    }
    void send(int signal) { ::kill(pid_t(process.processId()), signal); }
    // Sends signal and waits at most ms for the end: the time it took, -1
    // while it still runs.
    qint64 sendAndWait(int signal, int ms)
    {
        QElapsedTimer sent;
        send(signal);
        sent.start();
        return process.waitForFinished(ms) ? sent.elapsed() : -1;
    }
    // Ended by that signal itself once its quit ran: its parent sees 128 + it.
    bool endedBy(int signal) const
    {
        return process.exitStatus() == QProcess::CrashExit && process.exitCode() == signal;
    }
    // Nothing asked or told after the first notes.
    QByteArray shownAfter(int notes) const
    {
        for (const QByteArray &note : driver->notes().mid(notes)) {
            if (note.startsWith("shown "))
                return note;
        }
        return QByteArray();
    }
};

// Starts the simulator runner with args; the port it prints, empty when none.
QString startSimulator(corvalde::testing::LineProcess &sim, const QStringList &args)
{
    if (!sim.start(QStringLiteral("corvalde-sim"), args, "PORT "))
        return QString();
    return QString::fromLatin1(sim.withPrefix("PORT ").value(0));
}

// A panel configurator in run.folder against the adapter simulator on port,
// the radio configurator's stand-in beside it (its record in
// "stub-record.txt", env its other settings), its line handed over: its
// external loops window opened and "Связывание радиодатчиков" pressed.
// click: a button clicked before its main window shows, if any.
bool handOver(ProgramRun &run, const QString &program, const QString &port, const QByteArray &click,
              QMap<QString, QString> env)
{
    const QString stand = run.folder.filePath(corvalde::ProcessStart::programFileName(QStringLiteral("configurator.exe")));
    if (port.isEmpty() || !QFile::copy(builtProgram(QStringLiteral("corvalde-radio-stub")), stand))
        return false;
    env.insert(QStringLiteral("CORVALDE_STUB_RECORD"), run.folder.filePath(QStringLiteral("stub-record.txt")));
    if (!run.start(program, {}, true, port, env) || !run.shown("shown "))
        return false;
    if (!click.isEmpty() && run.driver->order("click " + click, {"clicked ", "cannot-click "}, 10000) != "clicked " + click)
        return false;
    return run.shown("shown TMainForm ") && run.press(QStringLiteral("Внешние шлейфы"))
           && run.shown("shown TZentorForm ") && run.press(QStringLiteral("Связывание радиодатчиков"));
}

// The record of a simulator's exchange (--record), request lines only.
int requestsIn(const TempFolder &folder, const QString &record, const QByteArray &hex)
{
    int count = 0;
    for (const QByteArray &line : folder.readFile(record).split('\n')) {
        if (line.trimmed().compare("> " + hex, Qt::CaseInsensitive) == 0)
            ++count;
    }
    return count;
}

} // namespace

// Each built program, its first window shown, sent a signal: it ends through
// its event loop as its own quit does, asking nothing, and then by that
// signal.
class TestProgramSignals : public QObject
{
    Q_OBJECT

private slots:
    void endsAsItsQuit_data()
    {
        QTest::addColumn<QString>("program"); // as the suite starts it, from the build's folder
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("copied"); // run from a copy: it keeps files beside itself
        QTest::addColumn<QByteArray>("click"); // a button clicked first, if any
        QTest::addColumn<QByteArray>("window"); // the window shown when the signal comes
        QTest::addColumn<int>("signal");
        QTest::addColumn<QString>("stored"); // the file its close writes in its folder, if any
        const QStringList none;
        const QStringList child{QStringLiteral("ENG"), QStringLiteral("<key>"), QStringLiteral("COM7"),
                                QStringLiteral("57600")};
        const QStringList modes{QStringLiteral("ASH"), QStringLiteral("17"), QStringLiteral("5")};
        const QString relvane = QStringLiteral("Relvane");
        const QString drevick = QStringLiteral("Drevick");
        const QString sentrel = QStringLiteral("Sentrel");
        const QString celvaro = QStringLiteral("Celvaro");
        const QString tollend = QStringLiteral("Tollend");
        const QByteArray first = "shown ";
        const QByteArray main = "shown TMainForm ";
        const QByteArray ok = "btmOkStartForm";
        const QString tollendIni = QStringLiteral("configurator.ini");
        QTest::newRow("Relvane on its mailbox, SIGTERM")
            << relvane << child << true << QByteArray() << first << int(SIGTERM) << QString();
        QTest::newRow("Relvane on its mailbox, SIGHUP")
            << relvane << child << true << QByteArray() << first << int(SIGHUP) << QString();
        QTest::newRow("Schemix, SIGTERM") << QStringLiteral("Schemix") << none << false << QByteArray() << first
                                          << int(SIGTERM)
                                          << QStringLiteral("config/Morvane/Vuvudizuvava Schemix.ini");
        QTest::newRow("Varnock, SIGTERM") << QStringLiteral("Varnock") << none << false << QByteArray() << first
                                          << int(SIGTERM) << QStringLiteral("MonitorSettings.ini");
        QTest::newRow("Nebrix, SIGTERM") << QStringLiteral("Vuvudizuvava Grelt-T2/Nebrix") << none << false
                                         << QByteArray() << first << int(SIGTERM) << QStringLiteral("Setting.cfg");
        QTest::newRow("Drevick, SIGTERM") << drevick << modes << false << QByteArray() << first << int(SIGTERM)
                                          << QString();
        QTest::newRow("Drevick, SIGINT") << drevick << modes << false << QByteArray() << first << int(SIGINT)
                                         << QString();
        // In the start window, before the main window's close could store anything.
        QTest::newRow("Sentrel starting, SIGTERM") << sentrel << none << true << QByteArray() << first
                                                   << int(SIGTERM) << QString();
        QTest::newRow("Sentrel, SIGTERM") << sentrel << none << true << QByteArray() << main << int(SIGTERM)
                                          << QStringLiteral("Sentrel.ini");
        QTest::newRow("Celvaro starting, SIGTERM") << celvaro << none << true << QByteArray() << first
                                                   << int(SIGTERM) << QString();
        QTest::newRow("Celvaro, SIGTERM") << celvaro << none << true << ok << main << int(SIGTERM)
                                          << QStringLiteral("Celvaro.ini");
        QTest::newRow("Tollend, SIGTERM") << tollend << none << false << QByteArray() << first << int(SIGTERM)
                                          << tollendIni;
        QTest::newRow("Tollend, SIGHUP") << tollend << none << false << QByteArray() << first << int(SIGHUP)
                                         << tollendIni;
    }
    void endsAsItsQuit()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, args);
        QFETCH(bool, copied);
        QFETCH(QByteArray, click);
        QFETCH(QByteArray, window);
        QFETCH(int, signal);
        QFETCH(QString, stored);
        ProgramRun run;
        QVERIFY(run.folder.isValid());
        QSharedMemory mailbox(corvalde::testing::uniqueName(QStringLiteral("tst_program_signals")));
        const int key = args.indexOf(QStringLiteral("<key>"));
        if (key >= 0) {
            QVERIFY2(mailbox.create(kRelayMailbox), qPrintable(mailbox.errorString()));
            args[key] = mailbox.key();
        }
        const qint64 self = QCoreApplication::applicationPid();

        QVERIFY2(run.start(program, args, copied), qPrintable(run.process.errorString()));
        QVERIFY2(run.shown("shown "), "no window shown");
        if (!click.isEmpty())
            QCOMPARE(run.driver->order("click " + click, {"clicked ", "cannot-click "}, 10000), "clicked " + click);
        QVERIFY2(run.shown(window), run.driver->notes().join('\n').constData());
        if (!stored.isEmpty())
            QFile::remove(run.folder.filePath(stored)); // written at start by some
        if (key >= 0)
            QVERIFY(waitUntil([&] { return attachedTo(self, kRelayMailbox) == 2; }, 10000));

        const int before = run.driver->notes().size();
        run.send(signal);
        QVERIFY2(run.process.waitForFinished(kEndMs), "still running");
        // Its quit ran (the mailbox detached, what its close stores stored),
        // then it ended by the signal, as a parent sees it.
        QVERIFY2(run.endedBy(signal), QByteArray::number(run.process.exitCode()).constData());
        if (key >= 0)
            QCOMPARE(attachedTo(self, kRelayMailbox), 1);
        if (!stored.isEmpty())
            QVERIFY2(QFile::exists(run.folder.filePath(stored)), qPrintable(stored));
        QCOMPARE(run.shownAfter(before), QByteArray());
    }

    // Waiting on its window's thread for the program it handed the panel's
    // line to (a stand-in that stays 30 s): the signal ends that program, as
    // its child, and the quit runs, with no restart prompt.
    void endsWhileWaitingForTheProgramItStarted_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("memory"); // the simulator's memory behind the adapter
        QTest::addColumn<QByteArray>("click"); // a button clicked before the main window, if any
        QTest::newRow("Sentrel") << QStringLiteral("Sentrel") << QStringList() << QByteArray();
        QTest::newRow("Celvaro") << QStringLiteral("Celvaro")
                                 << QStringList{QStringLiteral("--memory"), QStringLiteral("communicator")}
                                 << QByteArray("btmOkStartForm");
    }
    void endsWhileWaitingForTheProgramItStarted()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, memory);
        QFETCH(QByteArray, click);
        ProgramRun run;
        QVERIFY(run.folder.isValid());
        corvalde::testing::LineProcess sim;
        const QString port = startSimulator(sim, QStringList{QStringLiteral("adapter")} + memory);
        QVERIFY2(handOver(run, program, port, click, {{QStringLiteral("CORVALDE_STUB_DELAY_MS"), QStringLiteral("30000")}}),
                 run.driver ? run.driver->notes().join('\n').constData() : "not started");
        // The pass-through's waits, then the program: started, and waited for.
        const QString stand = run.folder.filePath(corvalde::ProcessStart::programFileName(QStringLiteral("configurator.exe")));
        QVERIFY(waitUntil([&] { return QFile(run.folder.filePath(QStringLiteral("stub-record.txt"))).size() > 0; }, 20000));
        QVERIFY(waitUntil([&] { return corvalde::testing::processesOf(stand).size() == 1; }, 5000));
        const qint64 standIn = corvalde::testing::processesOf(stand).value(0);
        QCOMPARE(corvalde::testing::parentOf(standIn), run.process.processId());
        const QString stored = program + QStringLiteral(".ini");
        QFile::remove(run.folder.filePath(stored));

        const int before = run.driver->notes().size();
        const qint64 took = run.sendAndWait(SIGTERM, kGraceMs);
        QVERIFY2(took >= 0, "still running");
        QVERIFY2(run.endedBy(SIGTERM), QByteArray::number(run.process.exitCode()).constData());
        QVERIFY2(QFile::exists(run.folder.filePath(stored)), qPrintable(stored));
        QVERIFY(corvalde::testing::processesOf(stand).isEmpty());
        QCOMPARE(run.shownAfter(before), QByteArray());
    }

    // In the middle of a synchronous exchange with its simulator (the
    // pass-through's): the waits are cut short, nothing more goes out, no
    // program is started, and the quit runs.
    void endsInTheMiddleOfAnExchange()
    {
        ProgramRun run;
        QVERIFY(run.folder.isValid());
        const QString record = QStringLiteral("sim-record.txt");
        corvalde::testing::LineProcess sim;
        const QString port = startSimulator(sim, {QStringLiteral("adapter"), QStringLiteral("--record"),
                                                  run.folder.filePath(record)});
        QVERIFY2(handOver(run, QStringLiteral("Sentrel"), port, QByteArray(), {}),
                 run.driver ? run.driver->notes().join('\n').constData() : "not started");
        // The wake-up burst of the serial adapter is out: 3 s before "X", 1 s after it.
        QVERIFY(waitUntil([&] { return requestsIn(run.folder, record, "48") == 6; }, 10000));
        QFile::remove(run.folder.filePath(QStringLiteral("Sentrel.ini")));

        const int before = run.driver->notes().size();
        const qint64 took = run.sendAndWait(SIGTERM, kGraceMs);
        QVERIFY2(took >= 0, "still running");
        QVERIFY2(run.endedBy(SIGTERM), QByteArray::number(run.process.exitCode()).constData());
        // Sooner than the exchange's own waits would have let it.
        QVERIFY2(took < 3000, QByteArray::number(took).constData());
        QCOMPARE(requestsIn(run.folder, record, "58"), 0);
        QVERIFY(!QFile::exists(run.folder.filePath(QStringLiteral("stub-record.txt"))));
        QVERIFY(QFile::exists(run.folder.filePath(QStringLiteral("Sentrel.ini"))));
        QCOMPARE(run.shownAfter(before), QByteArray());
    }

    // Tollend polls its extender in synchronous exchanges: a signal in one
    // ends it within its bound, its port stored.
    void tollendEndsInTheMiddleOfAnExchange()
    {
        ProgramRun run;
        QVERIFY(run.folder.isValid());
        corvalde::testing::LineProcess sim;
        const QString port = startSimulator(sim, {QStringLiteral("extender"), QStringLiteral("--record"),
                                                  run.folder.filePath(QStringLiteral("sim-record.txt"))});
        QVERIFY(!port.isEmpty());
        QVERIFY(run.start(QStringLiteral("Tollend"), {}, false, port));
        QVERIFY2(run.shown("shown "), "no window shown");
        // A request after the handshake: the poll's exchange waits for its answer.
        const auto requests = [&] {
            int count = 0;
            for (const QByteArray &line : run.folder.readFile(QStringLiteral("sim-record.txt")).split('\n'))
                count += line.startsWith("> ") && line.size() > 4 ? 1 : 0;
            return count;
        };
        QVERIFY(waitUntil([&] { return requests() >= 1; }, 15000));
        const int polls = requests();
        QVERIFY(waitUntil([&] { return requests() > polls; }, 10000));
        QFile::remove(run.folder.filePath(QStringLiteral("configurator.ini")));

        const int before = run.driver->notes().size();
        QVERIFY2(run.sendAndWait(SIGTERM, kGraceMs) >= 0, "still running");
        QVERIFY2(run.endedBy(SIGTERM), QByteArray::number(run.process.exitCode()).constData());
        QVERIFY(QFile::exists(run.folder.filePath(QStringLiteral("configurator.ini"))));
        QCOMPARE(run.shownAfter(before), QByteArray());
    }
};

CORVALDE_TEST_MAIN(TestProgramSignals)
#include "tst_program_signals.moc"
