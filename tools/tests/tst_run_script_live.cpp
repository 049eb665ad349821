#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>

#include <csignal>
#include <memory>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "tools/tests/runscriptsupport.h"
#include "testing/support/processes.h"
#include "testing/support/signalwait.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"
#include "testing/support/windowdriver.h"

using corvalde::testing::TempFolder;
using corvalde::testing::waitUntil;

namespace {

// The name is there at all, as a link or a file, whether or not anything is behind it.
bool nameExists(const QString &path)
{
    return QFileInfo(path).isSymLink() || QFileInfo::exists(path);
}

// The process ignores the signal (its SigIgn mask in /proc).
bool ignores(qint64 pid, int sig)
{
    QFile file(QStringLiteral("/proc/%1/status").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith("SigIgn:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (sig - 1)) & 1;
    }
    return false;
}

// A run folder as another run could change it: the names of its files and
// the settings file's content (the logs grow with the folder's own run).
QByteArray folderState(const QString &folder, const QString &settings)
{
    QByteArray state = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name)
                           .join(QLatin1Char(' '))
                           .toUtf8();
    QFile file(folder + QLatin1Char('/') + settings);
    if (file.open(QIODevice::ReadOnly))
        state += '\n' + file.readAll();
    return state;
}

} // namespace

// tools/run.sh as a user starts it, with the programs built here on their
// simulators, ended as a user ends it.
class TestRunScriptLive : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (const char *why = runScriptUnsupported())
            QSKIP(why);
    }

    // SIGTERM, SIGINT or SIGHUP sent to the script alone (kill <pid>) while
    // its program runs against its simulator: the program ends, then the
    // simulator and its port, then the script, within 5 s, and the script's
    // exit status names the signal. The program, run in the background for
    // this, still takes Ctrl+C from the terminal itself.
    void scriptEndsOnSignal_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<int>("sig");
        const struct { int number; const char *name; } signals_[] = {
            {SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};
        for (const char *program : {"Relvane", "Varnock", "Nebrix", "Tollend"}) {
            for (const auto &sig : signals_)
                QTest::addRow("%s, %s", program, sig.name) << QString::fromLatin1(program) << sig.number;
        }
    }
    void scriptEndsOnSignal()
    {
        QFETCH(QString, program);
        QFETCH(int, sig);
        TempFolder built;
        QVERIFY(layOutBuiltTree(built, {program}));
        LiveRun run(built, program);
        QVERIFY2(run.start(), qPrintable(run.output()));
        const QList<qint64> started = run.programs();
        QCOMPARE(started.size(), 1);
        QCOMPARE(run.simulators().size(), 1);
        QVERIFY(QFileInfo::exists(run.port()));
        QVERIFY(!ignores(started.first(), SIGINT));

        QElapsedTimer clock;
        clock.start();
        QVERIFY2(run.end(sig, 5000),
                 qPrintable(QStringLiteral("after %1 ms: script %2, %3 program(s), %4 simulator(s)")
                                .arg(clock.elapsed())
                                .arg(run.script().state() == QProcess::NotRunning ? QStringLiteral("ended") : QStringLiteral("running"))
                                .arg(run.programs().size())
                                .arg(run.simulators().size())));
        QCOMPARE(run.script().exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.script().exitCode(), 128 + sig);
        QVERIFY2(!nameExists(run.port()), qPrintable(run.port()));
    }

    // The program alone ended by a signal from outside (killed, crashed):
    // the script says so in one line that names the program and the signal,
    // and nothing of bash's own job line ("line 412: 2386 Killed ( cd ...)");
    // its simulator and port go, it leaves no temporary folder, and its exit
    // status is the program's, 128 + the signal's number. Sent SIGTERM, the
    // program ends as its own quit does and then by the signal, which the
    // script names in the same way.
    void programEndedBySignal_data()
    {
        QTest::addColumn<int>("sig");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("said");
        QTest::newRow("SIGKILL") << int(SIGKILL) << 128 + SIGKILL << QStringList{QStringLiteral("run.sh: Tollend ended by signal KILL.")};
        // A crash by abort (an assert, qFatal); the sanitizers take SIGSEGV over to report it.
        QTest::newRow("SIGABRT") << int(SIGABRT) << 128 + SIGABRT << QStringList{QStringLiteral("run.sh: Tollend ended by signal ABRT.")};
        QTest::newRow("SIGTERM") << int(SIGTERM) << 128 + SIGTERM
                                 << QStringList{QStringLiteral("run.sh: Tollend ended by signal TERM.")};
    }
    void programEndedBySignal()
    {
        QFETCH(int, sig);
        QFETCH(int, status);
        QFETCH(QStringList, said);
        TempFolder built;
        QVERIFY(layOutBuiltTree(built, {QStringLiteral("Tollend")}));
        TempFolder tmp;
        LiveRun run(built, QStringLiteral("Tollend"));
        run.environment().insert(QStringLiteral("TMPDIR"), tmp.path());
        const auto scriptFolders = [&] {
            return QDir(tmp.path()).entryList({QStringLiteral("tmp.*")}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
        };
        QVERIFY2(run.start(), qPrintable(run.output()));
        const QList<qint64> program = run.programs();
        QCOMPARE(program.size(), 1);
        QCOMPARE(run.simulators().size(), 1);
        QCOMPARE(scriptFolders(), QStringList()); // none while it runs either

        ::kill(pid_t(program.first()), sig);
        QVERIFY2(run.script().waitForFinished(10000), qPrintable(run.output()));
        run.read();
        QCOMPARE(run.script().exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.script().exitCode(), status);
        const QStringList lines = QString::fromLocal8Bit(run.standardOutput() + run.errors()).split(QLatin1Char('\n'));
        QStringList named;
        for (const QString &line : lines) {
            if (line.contains(QLatin1String("ended by signal")))
                named << line;
            // Bash's job line: "<script>: line N: <pid> Killed ...", its texts for the signals.
            QVERIFY2(!line.contains(QRegularExpression(QStringLiteral("run\\.sh: line \\d+:")))
                         && !line.contains(QRegularExpression(QStringLiteral("\\b(Killed|Aborted|Segmentation fault|Terminated)\\b"))),
                     qPrintable(line));
        }
        QCOMPARE(named, said);
        // Said on the script's error output: its standard output is the program's.
        QCOMPARE(scriptLines(run.errors()).filter(QStringLiteral("ended by signal")), said);
        QVERIFY(!run.standardOutput().contains("ended by signal"));
        QVERIFY(run.programs().isEmpty());
        QVERIFY(run.simulators().isEmpty());
        QVERIFY2(!nameExists(run.port()), qPrintable(run.port()));
        QCOMPARE(scriptFolders(), QStringList());
    }

    // Schemix and Drevick, which the script runs in its own place: SIGTERM to
    // the script is SIGTERM to the program, which ends as its own quit does
    // and then by the signal, so that a shell sees 128 + its number.
    void programInTheScriptsPlaceEndsBySignal_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("Schemix") << QStringLiteral("Schemix");
        QTest::newRow("Drevick") << QStringLiteral("Drevick");
    }
    void programInTheScriptsPlaceEndsBySignal()
    {
        QFETCH(QString, program);
        TempFolder built;
        QVERIFY(layOutBuiltTree(built, {program}));
        TempFolder notes;
        LiveRun run(built, program, {}, QStringLiteral("record"), notes.path());
        QVERIFY2(run.start(LiveRun::Until::ProgramRuns), qPrintable(run.output()));
        QCOMPARE(run.programs(), QList<qint64>{run.script().processId()});
        // Its window up: its quit is installed.
        corvalde::testing::WindowDriver driver(notes.path(), program);
        QVERIFY2(waitUntil([&] { return driver.noted("shown "); }, 30000), qPrintable(run.output()));
        QVERIFY2(run.end(SIGTERM, 10000), qPrintable(run.output()));
        QCOMPARE(run.script().exitStatus(), QProcess::CrashExit);
        QCOMPARE(run.script().exitCode(), int(SIGTERM));
    }

    // "tools/run.sh Relvane ENG" starts Relvane in English against the
    // simulated radio system, as the Russian start does: its window shows
    // the block (serial number 1111, version 10.02) in its status panel and
    // the names read from it in its device tree, among the window's own
    // texts in the language asked for.
    void relvaneOnItsSimulator_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("outputs"); // the window's names of the block's relays and a terminal's output
        QTest::addColumn<QStringList>("otherLanguage");
        const QStringList english{"Internal relay", "Output"};
        const QStringList russian{"Встроенное реле", "Выход"};
        QTest::newRow("Relvane ENG: English") << QStringList{"ENG"} << english << russian;
        QTest::newRow("Relvane: Russian") << QStringList() << russian << english;
    }
    void relvaneOnItsSimulator()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, outputs);
        QFETCH(QStringList, otherLanguage);
        TempFolder built;
        QVERIFY(layOutBuiltTree(built, {QStringLiteral("Relvane")}));
        TempFolder notes;
        LiveRun run(built, QStringLiteral("Relvane"), args, QStringLiteral("record"), notes.path());
        QVERIFY2(run.start(), qPrintable(run.output()));
        QVERIFY2(run.said().startsWith(QStringLiteral("run.sh: simulated radio coordinator with relay block on ")),
                 qPrintable(run.output()));
        corvalde::testing::WindowDriver window(notes.path(), QStringLiteral("Relvane"));
        const QStringList tree = QStringList{QStringLiteral("Hall siren")} + outputs;
        QMap<QString, QString> panel;
        QStringList texts;
        const auto missing = [&] {
            QStringList left;
            if (!panel.value(QStringLiteral("Label_Device")).contains(QStringLiteral("DNLZ-RK-R<br>\u21161")))
                left << QStringLiteral("Label_Device: ") + panel.value(QStringLiteral("Label_Device"));
            if (!panel.value(QStringLiteral("Label_Serial")).contains(QStringLiteral("1111")))
                left << QStringLiteral("Label_Serial: ") + panel.value(QStringLiteral("Label_Serial"));
            if (!panel.value(QStringLiteral("Label_Version")).contains(QStringLiteral("10.02")))
                left << QStringLiteral("Label_Version: ") + panel.value(QStringLiteral("Label_Version"));
            for (const QString &name : tree) {
                if (!texts.contains(name))
                    left << name;
            }
            return left;
        };
        QVERIFY2(waitUntil([&] {
                     panel = window.labels(5000);
                     texts = window.texts(5000);
                     return missing().isEmpty();
                 }, 60000),
                 qPrintable(missing().join(QStringLiteral(", ")) + QLatin1Char('\n') + run.output()));
        for (const QString &name : otherLanguage)
            QVERIFY2(!texts.contains(name), qPrintable(name));
        const QList<qint64> program = run.programs();
        QCOMPARE(program.size(), 1);
        QCOMPARE(corvalde::testing::commandLineOf(program.first()).mid(1), args);
        QVERIFY2(run.end(SIGTERM), qPrintable(run.output()));
    }

    // Each program the script runs on a simulator or an example, its standard
    // output and error one pipe nobody reads any more (full), sent SIGTERM
    // once it runs: its quit runs to its end (what its close stores is
    // written again), it is gone within 11 s by that signal, and the script
    // exits as it did, 143 (the programs run in the script's place end by
    // the signal itself, which a shell shows as 143).
    void fullOutputEndsOnSigterm_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QByteArray>("click");
        QTest::addColumn<QByteArray>("window"); // shown before the signal; empty: a request taken
        QTest::addColumn<QString>("stored");    // below the tree: what its close writes, if anything
        QTest::newRow("Relvane") << "Relvane" << QByteArray() << QByteArray() << QString();
        QTest::newRow("Varnock") << "Varnock" << QByteArray() << QByteArray() << "run/Varnock/MonitorSettings.ini";
        QTest::newRow("Nebrix") << "Nebrix" << QByteArray() << QByteArray() << "run/Nebrix/Setting.cfg";
        QTest::newRow("Sentrel") << "Sentrel" << QByteArray() << QByteArray("shown TMainForm ") << "bin/Sentrel.ini";
        QTest::newRow("Celvaro") << "Celvaro" << QByteArray("btmOkStartForm") << QByteArray("shown TMainForm ")
                                 << "bin/Celvaro.ini";
        QTest::newRow("Tollend") << "Tollend" << QByteArray() << QByteArray() << "run/Tollend/configurator.ini";
        QTest::newRow("Drevick") << "Drevick" << QByteArray() << QByteArray("shown ") << QString();
    }
    void fullOutputEndsOnSigterm()
    {
#ifndef Q_OS_UNIX
        QSKIP("a named pipe of the system's own");
#else
        QFETCH(QString, program);
        QFETCH(QByteArray, click);
        QFETCH(QByteArray, window);
        QFETCH(QString, stored);
        TempFolder built;
        QVERIFY(layOutBuiltTree(built, {program}));
        TempFolder notes;
        const QString record = built.filePath(QStringLiteral("record"));
        StalledOutput output(built.path());
        QVERIFY(output.isOpen());
        QProcessEnvironment env = scriptEnvironment(built.path());
        env.insert(QStringLiteral("CORVALDE_SIM_RECORD"), record);
        corvalde::testing::WindowDriver::load(&env, notes.path());
        corvalde::testing::WindowDriver driver(notes.path(), program);
        corvalde::ChildProcess script;
        script.setProcessEnvironment(env);
        script.setWorkingDirectory(built.path());
        script.setStandardOutputFile(output.path());
        script.setStandardErrorFile(output.path());
        script.setStandardInputFile(QProcess::nullDevice());
        script.start(QStringLiteral("setsid"), {QStringLiteral(CORVALDE_SOURCE_DIR "/tools/run.sh"), program});
        QVERIFY(script.waitForStarted(5000));
        const QString executable = QFileInfo(built.filePath(QStringLiteral("bin/") + programFile(program))).canonicalFilePath();
        qint64 pid = 0;
        const auto stop = qScopeGuard([&] {
            if (pid != 0 && QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).canonicalFilePath() == executable)
                ::kill(pid_t(pid), SIGKILL);
            if (script.state() != QProcess::NotRunning)
                ::kill(-pid_t(script.processId()), SIGKILL);
            script.waitForFinished(5000);
        });
        const auto simulators = [&] {
            return processes([&](const QStringList &c, const QString &) { return c.contains(record); });
        };
        // The program: the script's child, or the script itself once it became it.
        const auto findProgram = [&] {
            for (qint64 candidate : QList<qint64>{script.processId()}
                     + processes([&](const QStringList &c, const QString &) {
                           return QFileInfo(c.value(0)).canonicalFilePath() == executable;
                       })) {
                if (QFileInfo(QStringLiteral("/proc/%1/exe").arg(candidate)).canonicalFilePath() == executable
                    && (candidate == script.processId() || corvalde::testing::parentOf(candidate) == script.processId()))
                    return candidate;
            }
            return qint64(0);
        };
        // Read while the program starts.
        const QByteArray &said = output.said;
        const auto shown = [&] { return window.isEmpty() ? requestsIn(record) >= 1 : driver.noted(window); };
        if (!click.isEmpty()) {
            QVERIFY2(waitUntil([&] {
                         output.read();
                         return script.state() == QProcess::NotRunning || driver.noted("shown ");
                     }, 60000),
                     said.right(3000).constData());
            QCOMPARE(driver.order("click " + click, {"clicked ", "cannot-click "}, 10000), "clicked " + click);
        }
        QVERIFY2(waitUntil([&] {
                     output.read();
                     pid = findProgram();
                     return script.state() == QProcess::NotRunning || (pid != 0 && shown());
                 }, 60000),
                 said.right(3000).constData());
        QVERIFY2(script.state() == QProcess::Running && pid != 0, said.right(3000).constData());
        if (!stored.isEmpty()) {
            QVERIFY2(QFile::exists(built.filePath(stored)), qPrintable(stored));
            QVERIFY(QFile::remove(built.filePath(stored)));
        }

        QVERIFY(output.fill());
        QElapsedTimer clock;
        clock.start();
        ::kill(pid_t(pid), SIGTERM);
        // Its number taken now: processId() says 0 once the script has ended.
        const qint64 scriptPid = script.processId();
        const bool inScriptsPlace = pid == scriptPid;
        const auto gone = [&] {
            return inScriptsPlace ? script.state() == QProcess::NotRunning : corvalde::testing::parentOf(pid) != scriptPid;
        };
        QVERIFY2(waitUntil(gone, 11000), qPrintable(QStringLiteral("%1 ms after SIGTERM").arg(clock.elapsed())));
        QVERIFY2(script.waitForFinished(8000) || script.state() == QProcess::NotRunning,
                 qPrintable(QStringLiteral("script still there after %1 ms").arg(clock.elapsed())));
        if (inScriptsPlace) {
            QCOMPARE(script.exitStatus(), QProcess::CrashExit);
            QCOMPARE(script.exitCode(), int(SIGTERM));
        } else {
            QCOMPARE(script.exitStatus(), QProcess::NormalExit);
            QCOMPARE(script.exitCode(), 128 + SIGTERM);
        }
        if (!stored.isEmpty())
            QVERIFY2(QFile::exists(built.filePath(stored)), qPrintable(stored + QStringLiteral(" not written again")));
        QVERIFY(waitUntil([&] { return simulators().isEmpty(); }, 5000));
#endif
    }

    // Two calls of the script for one program at once: the second finds the
    // run folder in use and runs in one of its own, seeded from the first's
    // settings; each program polls its own simulator, Varnock opens its
    // Nebrix in each, and ending one leaves the other polling and its files
    // as they were.
    void twoRunsAtOnce_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("settings"); // the run folder's settings file
        QTest::newRow("Varnock") << "Varnock" << "MonitorSettings.ini";
        QTest::newRow("Tollend") << "Tollend" << "configurator.ini";
    }
    void twoRunsAtOnce()
    {
        QFETCH(QString, program);
        QFETCH(QString, settings);
        const bool nebrix = program == QLatin1String("Varnock");
        TempFolder built;
        QVERIFY(layOutBuiltTree(built, nebrix ? QStringList{program, QStringLiteral("Nebrix")} : QStringList{program}));
        TempFolder notes[2];
        std::unique_ptr<LiveRun> runs[2];
        for (int i = 0; i < 2; ++i) {
            runs[i] = std::make_unique<LiveRun>(built, program, QStringList(), QStringLiteral("record%1").arg(i + 1),
                                                notes[i].path());
            QVERIFY2(runs[i]->start(), qPrintable(runs[i]->output()));
            QCOMPARE(runs[i]->programs().size(), 1);
        }
        LiveRun &first = *runs[0];
        LiveRun &second = *runs[1];
        QCOMPARE(QFileInfo(first.runFolder()).canonicalFilePath(),
                 QFileInfo(built.filePath(QStringLiteral("run/") + program)).canonicalFilePath());
        QCOMPARE(QFileInfo(second.runFolder()).canonicalFilePath(),
                 QFileInfo(built.filePath(QStringLiteral("run/") + program + QStringLiteral("-2"))).canonicalFilePath());
        QVERIFY2(second.said().contains(QStringLiteral(" is in use by another run; this one runs in ")), qPrintable(second.said()));
        QVERIFY(second.port() != first.port());
        // Each run folder's settings name its own simulator's port.
        for (LiveRun *run : {&first, &second}) {
            QFile file(run->runFolder() + QLatin1Char('/') + settings);
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
            QVERIFY2(file.readAll().contains(run->port().toLocal8Bit()), qPrintable(file.fileName()));
        }
        // Each polls its own simulator.
        const auto polling = [&](const LiveRun &run) {
            const QString record = built.filePath(QStringLiteral("record%1").arg(&run == &first ? 1 : 2));
            const int before = requestsIn(record);
            return waitUntil([&] { return requestsIn(record) > before + 1; }, 20000);
        };
        QVERIFY2(polling(first), qPrintable(first.output()));
        QVERIFY2(polling(second), qPrintable(second.output()));
        if (nebrix) {
            // "Открыть конфигуратор" on the loop's fog generator (device 12) in each.
            for (int i = 0; i < 2; ++i) {
                corvalde::testing::WindowDriver varnock(notes[i].path(), QStringLiteral("Varnock"));
                corvalde::testing::WindowDriver shown(notes[i].path(), QStringLiteral("Nebrix"));
                QVERIFY2(waitUntil([&] {
                             return varnock.order(QStringLiteral("menu settingsTable 11 Открыть конфигуратор").toUtf8(),
                                                  {"chose ", "cannot-choose "}, 10000).startsWith("chose ");
                         }, 60000),
                         qPrintable(runs[i]->output()));
                QVERIFY2(waitUntil([&] { return shown.noted("shown MainWindow "); }, 60000), qPrintable(runs[i]->output()));
            }
            // Both still open: neither found the other's event log held.
            const QString nebrixFile = QFileInfo(built.filePath(QStringLiteral("bin/") + programFile(QStringLiteral("Nebrix"))))
                                           .canonicalFilePath();
            for (int i = 0; i < 2; ++i) {
                const qint64 varnock = runs[i]->programs().value(0);
                QVERIFY2(waitUntil([&] {
                             return !processes([&](const QStringList &c, const QString &) {
                                         return QFileInfo(c.value(0)).canonicalFilePath() == nebrixFile;
                                     }).isEmpty();
                         }, 5000),
                         qPrintable(runs[i]->output()));
                corvalde::testing::settle(500);
                int children = 0;
                for (qint64 pid : processes([&](const QStringList &c, const QString &) {
                         return QFileInfo(c.value(0)).canonicalFilePath() == nebrixFile;
                     })) {
                    children += corvalde::testing::parentOf(pid) == varnock ? 1 : 0;
                }
                QVERIFY2(children == 1, qPrintable(runs[i]->output()));
            }
        }

        // The second ended: the first runs on, its files as they were.
        const QByteArray firstFiles = folderState(first.runFolder(), settings);
        QVERIFY2(second.end(SIGTERM, 15000), qPrintable(second.output()));
        QCOMPARE(second.script().exitCode(), 128 + SIGTERM);
        QCOMPARE(first.programs().size(), 1);
        QVERIFY2(polling(first), qPrintable(first.output()));
        QCOMPARE(folderState(first.runFolder(), settings), firstFiles);
        QVERIFY2(first.end(SIGTERM, 15000), qPrintable(first.output()));
    }

    // Varnock names its event log after its port: every run of one run
    // folder gets the folder's own port name, so the folder keeps one set of
    // log files from run to run; two runs of it at the same time still get
    // ports of their own.
    void varnockRunFolderKeepsItsLogNames()
    {
        TempFolder built;
        QVERIFY(layOutBuiltTree(built, {QStringLiteral("Varnock")}));
        const auto logs = [&] {
            return QDir(built.filePath(QStringLiteral("run/Varnock")))
                .entryList({QStringLiteral("*_log.txt")}, QDir::Files, QDir::Name);
        };
        QStringList ports;
        QList<QStringList> left;
        for (int call = 1; call <= 2; ++call) {
            LiveRun run(built, QStringLiteral("Varnock"), QStringList(), QStringLiteral("record%1").arg(call));
            QVERIFY2(run.start(), qPrintable(run.output()));
            const QString eventLog = QFileInfo(run.port()).fileName() + QStringLiteral("_log.txt");
            QVERIFY2(waitUntil([&] { return logs().contains(eventLog); }, 20000), qPrintable(logs().join(QLatin1Char(' '))));
            QVERIFY2(run.end(SIGTERM), qPrintable(run.output()));
            ports << run.port();
            left << logs();
        }
        QCOMPARE(ports.at(1), ports.at(0));
        QCOMPARE(left.at(0), QStringList({QStringLiteral("communication_log.txt"),
                                          QFileInfo(ports.at(0)).fileName() + QStringLiteral("_log.txt")}));
        QCOMPARE(left.at(1), left.at(0));

        LiveRun first(built, QStringLiteral("Varnock"), QStringList(), QStringLiteral("record-first"));
        LiveRun second(built, QStringLiteral("Varnock"), QStringList(), QStringLiteral("record-second"));
        QVERIFY2(first.start(), qPrintable(first.output()));
        QVERIFY2(second.start(), qPrintable(second.output()));
        QCOMPARE(first.port(), ports.at(0));
        QVERIFY2(second.port() != first.port(), qPrintable(second.port()));
        QVERIFY(QFileInfo::exists(first.port()));
        QVERIFY(QFileInfo::exists(second.port()));
        QVERIFY2(second.end(SIGTERM), qPrintable(second.output()));
        QVERIFY2(first.end(SIGTERM), qPrintable(first.output()));
        QVERIFY(!nameExists(first.port()));
        QVERIFY(!nameExists(second.port()));
    }
};

CORVALDE_TEST_MAIN(TestRunScriptLive)
#include "tst_run_script_live.moc"
