#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>

#include <csignal>
#include <functional>

#include "common/core/childprocess.h"
#include "common/serial/serialports.h"
#include "tools/tests/runscriptsupport.h"
#include "testing/sim/extender/extendersim.h"
#include "testing/sim/ptypair.h"
#include "testing/support/diskfaults.h"
#include "testing/support/processes.h"
#include "testing/support/processrunner.h"
#include "testing/support/signalwait.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"

using corvalde::sim::ExtenderSim;
using corvalde::testing::builtProgram;
using corvalde::testing::TempFolder;
using corvalde::testing::waitUntil;

namespace {

const QString kScript = QStringLiteral(CORVALDE_SOURCE_DIR "/tools/run.sh");

// The requests of a simulator's record ("> " lines), decoded by its own tables.
QList<ExtenderSim::Request> recordedRequests(const QString &path, int *answers)
{
    QList<ExtenderSim::Request> requests;
    *answers = 0;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return requests;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray &line : lines) {
        if (line.startsWith("< ")) {
            ++*answers;
            continue;
        }
        if (!line.startsWith("> "))
            continue;
        QByteArray bytes = QByteArray::fromHex(line.mid(2));
        ExtenderSim::Request r;
        if (ExtenderSim::takeRequest(bytes, &r))
            requests.append(r);
    }
    return requests;
}

bool writeScript(const TempFolder &dir, const QString &name, const QByteArray &body)
{
    const QString path = dir.writeFile(name, "#!/bin/sh\n" + body);
    return !path.isEmpty()
           && QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// A program's stand-in that keeps its arguments, port list, folder and the
// named settings file it found there, and a simulator runner that reports
// a port /tmp/corvalde-ports/sim-0a77ff and stays until the script stops it.
bool writeFolderStandIns(const TempFolder &tree, const QString &program, const char *settingFile)
{
    const QByteArray seen = QFile::encodeName(tree.filePath(QStringLiteral("seen")));
    return layOutScriptTools(tree.path()) && writeScript(tree, program,
                       "printf '%s|%s' \"$*\" \"$CORVALDE_EXTRA_PORTS\" > '" + seen + "'\n"
                       "pwd > '" + seen + ".folder'\n"
                       "[ -f " + QByteArray(settingFile) + " ] && cp " + settingFile + " '" + seen + ".settings'\n"
                       "exit 0\n")
           && writeScript(tree, QStringLiteral("bin/corvalde-sim"),
                          "printf '%s' \"$*\" > sim-started\necho \"PORT /tmp/corvalde-ports/sim-0a77ff\"\nexec sleep 30\n");
}

// tools/run.sh <program> <args> in the tree, with /dev/earlier already offered;
// its output, or an empty string and a failed check when it does not end well.
QString runInTree(const TempFolder &tree, const QString &program, const QStringList &args, bool *ok)
{
    QProcessEnvironment env = scriptEnvironment(tree.path());
    env.insert(QLatin1String(corvalde::kExtraPortsVariable), QStringLiteral("/dev/earlier"));
    corvalde::ChildProcess script;
    script.setProcessEnvironment(env);
    script.setWorkingDirectory(tree.path());
    script.start(QStringLiteral("setsid"), QStringList{kScript, program} + args);
    *ok = script.waitForFinished(15000);
    const QString output = QString::fromLocal8Bit(script.readAllStandardOutput() + script.readAllStandardError());
    *ok = *ok && script.exitCode() == 0;
    return output;
}

// The simulator runner started in the tree has ended.
bool simulatorStopped(const TempFolder &tree)
{
    return waitUntil([&] {
        return processes([&](const QStringList &c, const QString &cwd) {
                   return c.contains(QStringLiteral("sleep")) && cwd == QFileInfo(tree.path()).canonicalFilePath();
               }).isEmpty();
    }, 5000);
}

// The options the script gives the runner for a run folder: the folder's own port name.
QByteArray keptPortOptions(const QString &device, const QString &runFolder)
{
    const QByteArray hash = QCryptographicHash::hash(runFolder.toLocal8Bit(), QCryptographicHash::Sha1).toHex();
    return "--port-name " + device.toLatin1() + '-' + hash.left(6);
}


} // namespace

// tools/run.sh as a user starts it, against the tree this test was built in
// (nothing is installed or built) and against small stand-in trees.
class TestRunScript : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (const char *why = runScriptUnsupported())
            QSKIP(why);
    }

    // The default for Tollend, run twice in a row from the top of the source
    // tree: each run's simulator port is the program's port (an earlier run's
    // port stored in the run folder is replaced), its poll is answered and
    // acknowledged, the simulator ends with the program, and the tree is left
    // as it was.
    void tollendAgainstItsSimulator_data()
    {
        QTest::addColumn<bool>("interrupt");
        QTest::newRow("program sent SIGTERM") << false;
        QTest::newRow("Ctrl+C") << true;
    }

    void tollendAgainstItsSimulator()
    {
        QFETCH(bool, interrupt);
        // A built tree of its own, holding the programs built here, so that its run folder is this test's.
        TempFolder built;
        QVERIFY(layOutScriptTools(built.path()));
        for (const QString &name : {QStringLiteral("Tollend"), QStringLiteral("corvalde-sim")})
            QVERIFY(QFile::link(QFileInfo(builtProgram(name)).absoluteFilePath(), built.filePath("bin/" + name)));
        const QString runFolder = built.filePath(QStringLiteral("run/Tollend"));
        QVERIFY(QDir().mkpath(runFolder));
        built.writeFile(QStringLiteral("run/Tollend/configurator.ini"), "/dev/corvalde-gone-port");
        const QString tollend = QFileInfo(builtProgram(QStringLiteral("Tollend"))).canonicalFilePath();
        const QString runHere = QFileInfo(runFolder).canonicalFilePath();
        const QString tree = QStringLiteral(CORVALDE_SOURCE_DIR);
        const QByteArray treeBefore = gitStatus(tree);

        corvalde::sim::PtyPair held; // keeps the first run's pty number from the second
        for (int run = 1; run <= 2; ++run) {
            const QString record = built.filePath(QStringLiteral("record%1").arg(run));
            QProcessEnvironment env = scriptEnvironment(built.path());
            env.insert(QStringLiteral("CORVALDE_SIM_RECORD"), record);
            const auto simulators = [&] {
                return processes([&](const QStringList &c, const QString &) { return c.contains(record); });
            };
            const auto programs = [&] {
                return processes([&](const QStringList &c, const QString &cwd) {
                    return cwd == runHere && QFileInfo(c.value(0)).canonicalFilePath() == tollend;
                });
            };

            corvalde::ChildProcess script;
            script.setProcessEnvironment(env);
            script.setWorkingDirectory(tree);
            // As from a terminal: the script leads a process group, which Ctrl+C signals as a whole.
            script.start(QStringLiteral("setsid"), {kScript, QStringLiteral("Tollend")});
            QVERIFY(script.waitForStarted(5000));
            const auto stop = qScopeGuard([&] {
                if (script.state() != QProcess::NotRunning)
                    ::kill(-pid_t(script.processId()), SIGKILL);
                script.waitForFinished(5000);
            });

            const QRegularExpression started(
                QStringLiteral("^run\\.sh: simulated radio extender on (%1/extender-[0-9a-f]{6})\nrun\\.sh: stored in %2/configurator.ini$")
                    .arg(QRegularExpression::escape(corvalde::sim::PtyPair::portFolder()),
                         QRegularExpression::escape(runHere)),
                QRegularExpression::MultilineOption);
            // What the script says comes on its error output, before what the program writes there.
            QByteArray errors;
            QRegularExpressionMatch said;
            QVERIFY2(waitUntil([&] {
                         errors += script.readAllStandardError();
                         said = started.match(scriptLines(errors).join(QLatin1Char('\n')));
                         return said.hasMatch();
                     }, 20000),
                     errors + script.readAllStandardOutput());
            QCOMPARE(scriptLines(errors).size(), 2); // what was started, where its port is
            QCOMPARE(script.readAllStandardOutput(), QByteArray());
            QCOMPARE(QFile(runFolder + QStringLiteral("/configurator.ini")).exists(), true);

            int answers = 0;
            QList<ExtenderSim::Request> requests;
            // The first acknowledgement; an answer that came late on a loaded
            // machine counts as none, and the poll goes again before it.
            const auto firstAck = [&] {
                for (int i = 0; i < requests.size(); ++i) {
                    if (requests.at(i).command == 0)
                        return i;
                }
                return -1;
            };
            const bool acknowledged = waitUntil([&] {
                requests = recordedRequests(record, &answers);
                return firstAck() >= 0;
            }, 20000);
            QVERIFY2(acknowledged, script.readAllStandardError());
            const int ack = firstAck();
            QVERIFY(ack >= 1);
            for (int i = 0; i < ack; ++i) {
                QCOMPARE(requests.at(i).command, quint8(3)); // the poll...
                QVERIFY(requests.at(i).crcOk);
            }
            QVERIFY(answers >= 1); // ...answered, and the answer taken
            QCOMPARE(requests.at(ack).sequence, requests.at(ack - 1).sequence);
            QCOMPARE(simulators().size(), 1);
            const QList<qint64> program = programs();
            QCOMPARE(program.size(), 1);
            // Once built, the run is the launcher's, in the script's place:
            // the simulator and the program are its children.
            QCOMPARE(QFileInfo(QStringLiteral("/proc/%1/exe").arg(script.processId())).canonicalFilePath(),
                     QFileInfo(builtProgram(QStringLiteral("corvalde-launch"))).canonicalFilePath());
            QCOMPARE(corvalde::testing::parentOf(program.first()), script.processId());
            QCOMPARE(corvalde::testing::parentOf(simulators().first()), script.processId());

            if (interrupt)
                ::kill(-pid_t(script.processId()), SIGINT);
            else
                ::kill(pid_t(program.first()), SIGTERM);
            QVERIFY(script.waitForFinished(10000));
            QCOMPARE(script.exitStatus(), QProcess::NormalExit);
            // The program alone sent SIGTERM ends as its own quit does and then
            // by the signal, which the script names and hands on.
            QCOMPARE(script.exitCode(), interrupt ? 130 : 128 + SIGTERM);
            if (!interrupt) {
                // On standard error, with the script's other lines.
                const QByteArray said = errors + script.readAllStandardError();
                QVERIFY2(said.contains("Tollend ended by signal TERM.\n"), said.constData());
                QVERIFY(!script.readAllStandardOutput().contains("ended by signal"));
            }
            QVERIFY(waitUntil([&] { return simulators().isEmpty() && programs().isEmpty(); }, 5000));
            if (run == 1)
                QVERIFY(held.open());
        }
        QCOMPARE(gitStatus(tree), treeBefore);
    }

    // The script killed while its program runs (SIGKILL, a hang guard): the
    // program and the simulator end with it, and the simulator's port goes.
    // It leaves no file of its own: once the next call runs, nothing of the
    // killed one is in the temporary folder or in the run folder.
    void killedScriptLeavesNothingRunning()
    {
        TempFolder built;
        QVERIFY(layOutScriptTools(built.path()));
        for (const QString &name : {QStringLiteral("Tollend"), QStringLiteral("corvalde-sim")})
            QVERIFY(QFile::link(QFileInfo(builtProgram(name)).absoluteFilePath(), built.filePath("bin/" + name)));
        const QString record = built.filePath(QStringLiteral("record"));
        const QString tollend = QFileInfo(builtProgram(QStringLiteral("Tollend"))).canonicalFilePath();
        // A temporary folder of the runs' own; Qt's runtime folder, which a
        // program makes there where none is named, elsewhere.
        TempFolder tmp;
        TempFolder runtime;
        QProcessEnvironment env = scriptEnvironment(built.path());
        env.insert(QStringLiteral("CORVALDE_SIM_RECORD"), record);
        env.insert(QStringLiteral("TMPDIR"), tmp.path());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        corvalde::ChildProcess script;
        script.setProcessEnvironment(env);
        script.setWorkingDirectory(built.path());
        // Into files: what the script leaves behind must not end by a closed pipe.
        const QString output = built.filePath(QStringLiteral("output"));
        script.setStandardOutputFile(output);
        script.setStandardErrorFile(built.filePath(QStringLiteral("errors")));
        script.start(QStringLiteral("setsid"), {kScript, QStringLiteral("Tollend")});
        QVERIFY(script.waitForStarted(5000));
        const auto stop = qScopeGuard([&] {
            if (script.state() != QProcess::NotRunning)
                ::kill(-pid_t(script.processId()), SIGKILL);
            script.waitForFinished(5000);
            for (qint64 pid : processes([&](const QStringList &c, const QString &) { return c.contains(record); }))
                ::kill(pid_t(pid), SIGKILL);
        });
        const auto simulators = [&] {
            return processes([&](const QStringList &c, const QString &) { return c.contains(record); });
        };
        const auto programs = [&] {
            const QString runHere = QFileInfo(built.filePath(QStringLiteral("run/Tollend"))).canonicalFilePath();
            return processes([&](const QStringList &c, const QString &cwd) {
                return cwd == runHere && QFileInfo(c.value(0)).canonicalFilePath() == tollend;
            });
        };
        const QRegularExpression said(QStringLiteral("^run\\.sh: simulated radio extender on (\\S+)$"),
                                      QRegularExpression::MultilineOption);
        QRegularExpressionMatch port;
        QVERIFY2(waitUntil([&] {
                     port = said.match(QString::fromLocal8Bit(built.readFile(QStringLiteral("errors"))));
                     int answers = 0;
                     return port.hasMatch() && !recordedRequests(record, &answers).isEmpty();
                 }, 20000),
                 built.readFile(QStringLiteral("output")) + built.readFile(QStringLiteral("errors")));
        const QString portPath = port.captured(1);
        QVERIFY(QFileInfo::exists(portPath));
        QCOMPARE(simulators().size(), 1);
        QCOMPARE(programs().size(), 1);
        const QString runFolder = built.filePath(QStringLiteral("run/Tollend"));
        const auto entries = [](const QString &folder) {
            return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
        };
        const QStringList running = entries(runFolder);

        // The script's own process only, as a time-out kills it: not its group.
        ::kill(pid_t(script.processId()), SIGKILL);
        QVERIFY(script.waitForFinished(5000));
        QVERIFY2(waitUntil([&] { return simulators().isEmpty() && programs().isEmpty(); }, 5000),
                 qPrintable(QStringLiteral("%1 simulator(s), %2 program(s)").arg(simulators().size()).arg(programs().size())));
        QVERIFY(waitUntil([&] { return !QFileInfo(portPath).isSymLink() && !QFileInfo::exists(portPath); }, 5000));

        // The next call of the script, running Tollend.
        corvalde::ChildProcess next;
        next.setProcessEnvironment(env);
        next.setWorkingDirectory(built.path());
        next.start(QStringLiteral("setsid"), {kScript, QStringLiteral("Tollend")});
        QVERIFY(next.waitForStarted(5000));
        const auto stopNext = qScopeGuard([&] {
            if (next.state() != QProcess::NotRunning)
                ::kill(-pid_t(next.processId()), SIGKILL);
            next.waitForFinished(5000);
        });
        QByteArray nextSaid;
        QVERIFY2(waitUntil([&] {
                     nextSaid += next.readAllStandardError();
                     return said.match(QString::fromLocal8Bit(nextSaid)).hasMatch() && programs().size() == 1;
                 }, 20000),
                 nextSaid.constData());
        QCOMPARE(entries(tmp.path()), QStringList());
        QCOMPARE(entries(runFolder), running);
        ::kill(pid_t(next.processId()), SIGTERM);
        QVERIFY(next.waitForFinished(10000));
        QCOMPARE(next.exitCode(), 128 + SIGTERM);
        QCOMPARE(entries(tmp.path()), QStringList());
    }

    // Stand-in programs note how they were started; a stand-in runner prints
    // what a runner would, or fails.
    void whatTheScriptStarts_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("runner"); // empty: no runner in the tree
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("started"); // "arguments|extra ports"; empty: not started
        QTest::addColumn<QString>("said");       // in the output
        const QByteArray runner = "printf '%s' \"$*\" > sim-started\necho \"PORT /tmp/corvalde-ports/sim-0a77ff\"\nexec sleep 30\n";
        QTest::newRow("Tollend: simulator's port first")
            << "Tollend" << QStringList() << runner << 0 << QByteArray("|/tmp/corvalde-ports/sim-0a77ff:/dev/earlier")
            << "simulated radio extender on /tmp/corvalde-ports/sim-0a77ff";
        QTest::newRow("Tollend --hardware") << "Tollend" << QStringList{"--hardware"} << runner << 0
                                            << QByteArray("|/dev/earlier") << "";
        QTest::newRow("Drevick: example command line") << "Drevick" << QStringList() << runner << 0
                                                       << QByteArray("ASH 17 5|/dev/earlier") << "Drevick ASH 17 5";
        QTest::newRow("Drevick with arguments") << "Drevick" << QStringList{"ASH", "19", "3"} << runner << 0
                                                << QByteArray("ASH 19 3|/dev/earlier") << "";
        QTest::newRow("Sentrel: simulator's port stored")
            << "Sentrel" << QStringList() << runner << 0 << QByteArray("|/tmp/corvalde-ports/sim-0a77ff:/dev/earlier")
            << "simulated panel behind its programming adapter on /tmp/corvalde-ports/sim-0a77ff";
        QTest::newRow("Sentrel PORT: offered, not passed")
            << "Sentrel" << QStringList{"/dev/ttyUSB3"} << runner << 0 << QByteArray("|/dev/ttyUSB3:/dev/earlier") << "";
        QTest::newRow("Celvaro: communicator simulated, its port stored")
            << "Celvaro" << QStringList() << runner << 0 << QByteArray("|/tmp/corvalde-ports/sim-0a77ff:/dev/earlier")
            << "simulated communicator behind its programming adapter on /tmp/corvalde-ports/sim-0a77ff";
        QTest::newRow("Celvaro PORT: offered, not passed")
            << "Celvaro" << QStringList{"/dev/ttyUSB3"} << runner << 0 << QByteArray("|/dev/ttyUSB3:/dev/earlier") << "";
        QTest::newRow("runner missing") << "Tollend" << QStringList() << QByteArray() << 1 << QByteArray()
                                        << "Cannot start the simulated radio extender";
        QTest::newRow("runner prints no port")
            << "Tollend" << QStringList() << QByteArray("echo 'Cannot open a pseudo-terminal' >&2\nexit 1\n") << 1
            << QByteArray() << "Cannot start the simulated radio extender";
    }

    void whatTheScriptStarts()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, args);
        QFETCH(QByteArray, runner);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, started);
        QFETCH(QString, said);
        TempFolder tree;
        QVERIFY(layOutScriptTools(tree.path()));
        QVERIFY(writeScript(tree, QStringLiteral("bin/") + program,
                            "printf '%s|%s' \"$*\" \"$CORVALDE_EXTRA_PORTS\" > started\n"));
        if (!runner.isEmpty())
            QVERIFY(writeScript(tree, QStringLiteral("bin/corvalde-sim"), runner));
        QProcessEnvironment env = scriptEnvironment(tree.path());
        env.insert(QLatin1String(corvalde::kExtraPortsVariable), QStringLiteral("/dev/earlier"));
        const QByteArray staleIni = "; kept\r\n[Program]\r\nDevice=USB\r\n[ComPort]\r\nPort=/dev/gone\r\nBaudRate=9600\r\n";
        const bool storesPort = program == QLatin1String("Sentrel") || program == QLatin1String("Celvaro");
        const QString iniName = QStringLiteral("bin/%1.ini").arg(program);
        if (storesPort)
            tree.writeFile(iniName, staleIni);

        corvalde::ChildProcess script;
        script.setProcessEnvironment(env);
        script.setWorkingDirectory(tree.path());
        script.start(QStringLiteral("setsid"), QStringList{kScript, program} + args);
        QVERIFY(script.waitForFinished(15000));
        // The stand-ins write nothing: all the script says is on its error output.
        const QByteArray standardOutput = script.readAllStandardOutput();
        const QString output = QString::fromLocal8Bit(script.readAllStandardError());
        QCOMPARE(script.exitCode(), exitCode);
        QVERIFY2(output.contains(said), qPrintable(output));
        // Each line of the script's own begins with its name.
        for (const QString &line : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            QVERIFY2(line.startsWith(QLatin1String("run.sh: ")), qPrintable(line));
        QCOMPARE(standardOutput, QByteArray());
        // The runner is asked only for a program started on its default, and
        // the program then runs in its run folder; else where it was started.
        const bool simulated = args.isEmpty()
                               && (program == QLatin1String("Tollend") || storesPort) && exitCode == 0;
        const QString runFolder = QStringLiteral("run/") + program + QLatin1Char('/');
        QCOMPARE(tree.readFile((simulated ? runFolder : QString()) + QStringLiteral("started")), started);
        QCOMPARE(QFile::exists(tree.filePath(QStringLiteral("sim-started"))), simulated);
        QVERIFY(!QFile::exists(tree.filePath(QStringLiteral("configurator.ini"))));
        // Tollend finds the simulator's port as the first line of its configurator.ini.
        if (program == QLatin1String("Tollend"))
            QCOMPARE(tree.readFile(runFolder + QStringLiteral("configurator.ini")),
                     simulated ? QByteArray("/tmp/corvalde-ports/sim-0a77ff") : QByteArray());
        // Celvaro's adapter answers with the communicator's memory.
        if (simulated && program == QLatin1String("Celvaro"))
            QCOMPARE(tree.readFile(QStringLiteral("sim-started")),
                     "adapter --memory communicator "
                         + keptPortOptions(QStringLiteral("adapter"),
                                           QFileInfo(tree.filePath(QStringLiteral("run/Celvaro"))).canonicalFilePath()));
        // Sentrel and Celvaro find the simulator's port stored beside them, the rest of the ini kept.
        if (storesPort) {
            QByteArray expected = staleIni;
            if (simulated)
                expected.replace("Port=/dev/gone", "Port=/tmp/corvalde-ports/sim-0a77ff");
            QCOMPARE(tree.readFile(iniName), expected);
        }
        // ...and stopped with it.
        QVERIFY(simulatorStopped(tree));
    }

    // What the script starts gets a UTF-8 character set where the shell's
    // locale has none (LANG and LC_ALL unset, LC_ALL=C), as Qt's tools write
    // file names in it; every other setting of the locale, the language of
    // messages among them, stays as the shell has it, and a UTF-8 locale as it is.
    void localeOfWhatItStarts_data()
    {
        QTest::addColumn<QStringList>("variables"); // NAME=value; every other locale variable unset
        QTest::addColumn<QStringList>("seen");      // the program's LC_CTYPE, LC_NUMERIC, LC_TIME, LC_MESSAGES, LANGUAGE
        QTest::newRow("no locale variables") << QStringList() << QStringList{"C.UTF-8", "POSIX", "POSIX", "POSIX", ""};
        QTest::newRow("LC_ALL=C over LANG=C.UTF-8")
            << QStringList{"LC_ALL=C", "LANG=C.UTF-8", "LC_NUMERIC=C.UTF-8", "LANGUAGE=ru"}
            << QStringList{"C.UTF-8", "C", "C", "C", "ru"};
        QTest::newRow("LANG=C, LC_TIME=C.UTF-8") << QStringList{"LANG=C", "LC_TIME=C.UTF-8"}
                                                << QStringList{"C.UTF-8", "C", "C.UTF-8", "C", ""};
        QTest::newRow("LANG=C.UTF-8, LC_NUMERIC=C") << QStringList{"LANG=C.UTF-8", "LC_NUMERIC=C"}
                                                   << QStringList{"C.UTF-8", "C", "C.UTF-8", "C.UTF-8", ""};
        QTest::newRow("LC_ALL=C.UTF-8") << QStringList{"LC_ALL=C.UTF-8", "LANG=C", "LANGUAGE=ru"}
                                        << QStringList{"C.UTF-8", "C.UTF-8", "C.UTF-8", "C.UTF-8", "ru"};
    }

    void localeOfWhatItStarts()
    {
        QFETCH(QStringList, variables);
        QFETCH(QStringList, seen);
        TempFolder tree;
        QVERIFY(layOutScriptTools(tree.path()));
        const QByteArray file = QFile::encodeName(tree.filePath(QStringLiteral("seen")));
        QVERIFY(writeScript(tree, QStringLiteral("bin/Drevick"),
                            "locale > '" + file + "'\nprintf 'LANGUAGE=%s\\n' \"$LANGUAGE\" >> '" + file + "'\n"));
        corvalde::ChildProcess script;
        script.setProcessEnvironment(localeEnvironment(scriptEnvironment(tree.path()), variables));
        script.setWorkingDirectory(tree.path());
        script.start(QStringLiteral("setsid"), {kScript, QStringLiteral("Drevick")});
        QVERIFY(script.waitForFinished(15000));
        QCOMPARE(script.exitCode(), 0);
        QMap<QString, QString> values;
        for (const QByteArray &line : tree.readFile(QStringLiteral("seen")).split('\n')) {
            const QString text = QString::fromUtf8(line);
            values.insert(text.section(QLatin1Char('='), 0, 0), text.section(QLatin1Char('='), 1).remove(QLatin1Char('"')));
        }
        QStringList found;
        for (const char *name : {"LC_CTYPE", "LC_NUMERIC", "LC_TIME", "LC_MESSAGES", "LANGUAGE"})
            found << values.value(QLatin1String(name), QStringLiteral("(none)"));
        QCOMPARE(found, seen);
    }

    // Varnock reads its port from "MonitorSettings.ini" in its current folder:
    // against its simulator it runs in its run folder, whose file names the
    // simulator's port (the rest of it kept); with a port given it runs alone
    // where it was started.
    void varnockFolders_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("earlier"); // MonitorSettings.ini in the run folder before the run
        QTest::addColumn<QByteArray>("extraPorts");
        QTest::addColumn<QByteArray>("settings"); // what the program found; empty: none
        QTest::newRow("Varnock: loop simulator, its port in the run folder")
            << QStringList() << QByteArray() << QByteArray("/tmp/corvalde-ports/sim-0a77ff:/dev/earlier")
            << QByteArray("[Config]\r\nPort=/tmp/corvalde-ports/sim-0a77ff\r\n");
        QTest::newRow("Varnock: the run folder's other settings kept")
            << QStringList() << QByteArray("[Config]\r\nPort=/dev/gone\r\nBaud=9600\r\n[Logs]\r\nKeep=1\r\n")
            << QByteArray("/tmp/corvalde-ports/sim-0a77ff:/dev/earlier")
            << QByteArray("[Config]\r\nPort=/tmp/corvalde-ports/sim-0a77ff\r\nBaud=9600\r\n[Logs]\r\nKeep=1\r\n");
        QTest::newRow("Varnock PORT: offered, not passed")
            << QStringList{"/dev/ttyUSB3"} << QByteArray() << QByteArray("/dev/ttyUSB3:/dev/earlier") << QByteArray();
    }
    void varnockFolders()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, earlier);
        QFETCH(QByteArray, extraPorts);
        QFETCH(QByteArray, settings);
        const bool simulated = args.isEmpty();
        TempFolder tree;
        QVERIFY(writeFolderStandIns(tree, QStringLiteral("bin/Varnock"), "MonitorSettings.ini"));
        if (!earlier.isEmpty())
            QVERIFY(!tree.writeFile(QStringLiteral("run/Varnock/MonitorSettings.ini"), earlier).isEmpty());
        bool ok = false;
        const QString output = runInTree(tree, QStringLiteral("Varnock"), args, &ok);
        QVERIFY2(ok, qPrintable(output));
        QCOMPARE(tree.readFile(QStringLiteral("seen")), QByteArray("|") + extraPorts);
        const QString folder = QString::fromLocal8Bit(tree.readFile(QStringLiteral("seen.folder")).trimmed());
        const QString runFolder = QFileInfo(tree.filePath(QStringLiteral("run/Varnock"))).canonicalFilePath();
        QCOMPARE(tree.readFile(QStringLiteral("sim-started")),
                 simulated ? "loop " + keptPortOptions(QStringLiteral("loop"), runFolder) : QByteArray());
        if (simulated) {
            QVERIFY2(output.contains(QStringLiteral("simulated loop coordinator 1 with its loop devices on /tmp/corvalde-ports/sim-0a77ff")),
                     qPrintable(output));
            QCOMPARE(tree.readFile(QStringLiteral("seen.settings")), settings);
            // What the program keeps in its folder stays there after the run.
            QCOMPARE(folder, runFolder);
            QVERIFY2(output.contains(QStringLiteral("stored as Config/Port in %1/MonitorSettings.ini").arg(runFolder)),
                     qPrintable(output));
            QCOMPARE(tree.readFile(QStringLiteral("run/Varnock/MonitorSettings.ini")), settings);
        } else {
            QCOMPARE(folder, QFileInfo(tree.path()).canonicalFilePath());
            QVERIFY(!QFile::exists(tree.filePath(QStringLiteral("seen.settings"))));
        }
        QVERIFY(!QFile::exists(tree.filePath(QStringLiteral("MonitorSettings.ini"))));
        QVERIFY(simulatorStopped(tree));
    }

    // Nebrix keeps its port in "Setting.cfg" of its current folder and is
    // built in its own sub-folder: against the fog generator, or on a port
    // given, it runs in its run folder, whose Setting.cfg names that port with
    // the USB filter off and keeps the program's other settings.
    void nebrixFolders_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("earlier"); // Setting.cfg in the run folder before the run
        QTest::addColumn<QByteArray>("port");
        QTest::addColumn<QByteArray>("extraPorts");
        QTest::addColumn<bool>("simulated");
        QTest::newRow("Nebrix: fog simulator") << QStringList() << QByteArray() << QByteArray("/tmp/corvalde-ports/sim-0a77ff")
                                               << QByteArray("/tmp/corvalde-ports/sim-0a77ff:/dev/earlier") << true;
        QTest::newRow("Nebrix PORT: alone on it") << QStringList{"/dev/ttyUSB3"} << QByteArray() << QByteArray("/dev/ttyUSB3")
                                                  << QByteArray("/dev/ttyUSB3:/dev/earlier") << false;
        QTest::newRow("Nebrix: the program's own settings kept")
            << QStringList() << QByteArray("Current_Language=\"en_EN\"\nLast_Name_Port=\"/dev/gone\"\nFilter_Port_PID=0x0483\n"
                                           "Filter_Port_VID=0x5740\nFirmware=\"/home/user/fw.bin\"\n")
            << QByteArray("/tmp/corvalde-ports/sim-0a77ff") << QByteArray("/tmp/corvalde-ports/sim-0a77ff:/dev/earlier") << true;
    }
    void nebrixFolders()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, earlier);
        QFETCH(QByteArray, port);
        QFETCH(QByteArray, extraPorts);
        QFETCH(bool, simulated);
        TempFolder tree;
        QVERIFY(writeFolderStandIns(tree, QStringLiteral("bin/Vuvudizuvava Grelt-T2/Nebrix"), "Setting.cfg"));
        if (!earlier.isEmpty())
            QVERIFY(!tree.writeFile(QStringLiteral("run/Nebrix/Setting.cfg"), earlier).isEmpty());
        bool ok = false;
        const QString output = runInTree(tree, QStringLiteral("Nebrix"), args, &ok);
        QVERIFY2(ok, qPrintable(output));
        QCOMPARE(tree.readFile(QStringLiteral("seen")), QByteArray("|") + extraPorts);
        QCOMPARE(tree.readFile(QStringLiteral("sim-started")),
                 simulated ? "fog " + keptPortOptions(QStringLiteral("fog"), QFileInfo(tree.filePath(QStringLiteral("run/Nebrix"))).canonicalFilePath())
                           : QByteArray());
        if (simulated)
            QVERIFY2(output.contains(QStringLiteral("simulated fog generator on /tmp/corvalde-ports/sim-0a77ff")), qPrintable(output));
        const QByteArray setting = tree.readFile(QStringLiteral("seen.settings"));
        QVERIFY2(setting.contains("\nLast_Name_Port=\"" + port + "\"\n"), setting.constData());
        QVERIFY(setting.contains("\nFilter_Port_PID=0\nFilter_Port_VID=0\n"));
        if (earlier.isEmpty()) {
            QVERIFY(setting.startsWith("Current_Language=\"ru_RU\"\n"));
        } else {
            QCOMPARE(setting, QByteArray(earlier).replace("/dev/gone", port)
                                  .replace("PID=0x0483", "PID=0").replace("VID=0x5740", "VID=0"));
        }
        // What the program saves in its folder stays there after the run.
        const QString folder = QString::fromLocal8Bit(tree.readFile(QStringLiteral("seen.folder")).trimmed());
        const QString runFolder = QFileInfo(tree.filePath(QStringLiteral("run/Nebrix"))).canonicalFilePath();
        QCOMPARE(folder, runFolder);
        QVERIFY2(output.contains(QStringLiteral("stored in %1/Setting.cfg").arg(runFolder)), qPrintable(output));
        QCOMPARE(tree.readFile(QStringLiteral("run/Nebrix/Setting.cfg")), setting);
        QVERIFY(!QFile::exists(tree.filePath(QStringLiteral("run/Nebrix/Setting.cfg.new"))));
        QVERIFY(!QFile::exists(tree.filePath(QStringLiteral("Setting.cfg"))));
        QVERIFY(simulatorStopped(tree));
    }

    // A stored port that cannot be written: the program still starts on the
    // simulator, whose port it is offered, and the file is left as it was.
    void readOnlyIni_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("Sentrel") << "Sentrel";
        QTest::newRow("Celvaro") << "Celvaro";
    }
    void readOnlyIni()
    {
        QFETCH(QString, program);
        corvalde::testing::ReadOnlyFolder bin;
        if (!bin.isValid())
            QSKIP(qPrintable(bin.skipReason()));
        const QByteArray ini = "[ComPort]\r\nPort=/dev/gone\r\n";
        const QString iniPath = bin.writeFile(program + QStringLiteral(".ini"), ini);
        const QByteArray runner = "echo \"PORT /tmp/corvalde-ports/sim-0a77ff\"\nexec sleep 30\n";
        const QByteArray stand = "printf '%s' \"$CORVALDE_EXTRA_PORTS\" > started\n";
        QVERIFY(!bin.writeFile(QStringLiteral("corvalde-sim"), "#!/bin/sh\n" + runner).isEmpty());
        QVERIFY(!bin.writeFile(program, "#!/bin/sh\n" + stand).isEmpty());
        const QFile::Permissions exec = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup;
        QVERIFY(QFile::setPermissions(bin.filePath(QStringLiteral("corvalde-sim")), exec));
        QVERIFY(QFile::setPermissions(bin.filePath(program), exec));
        QVERIFY(QFile::setPermissions(iniPath, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        TempFolder tree;
        QVERIFY(layOutScriptTools(tree.path(), bin.path()));
        QVERIFY(bin.seal());
        QVERIFY(QFile::link(bin.path(), tree.filePath(QStringLiteral("bin"))));
        TempFolder tmp;
        QProcessEnvironment env = scriptEnvironment(tree.path());
        env.insert(QStringLiteral("TMPDIR"), tmp.path());

        corvalde::ChildProcess script;
        script.setProcessEnvironment(env);
        script.setWorkingDirectory(tree.path());
        script.start(QStringLiteral("setsid"), {kScript, program});
        QVERIFY(script.waitForFinished(15000));
        const QString output = QString::fromLocal8Bit(script.readAllStandardOutput() + script.readAllStandardError());
        QCOMPARE(script.exitCode(), 0);
        QCOMPARE(tree.readFile(QStringLiteral("run/%1/started").arg(program)), QByteArray("/tmp/corvalde-ports/sim-0a77ff"));
        QVERIFY2(output.contains(QStringLiteral("the stored port was left as it is")), qPrintable(output));
        QCOMPARE(output.count(QLatin1Char('\n')), 2); // what was started, and the port not stored
        QFile kept(iniPath);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), ini);
        QCOMPARE(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }

    // Tollend's port file in its run folder that cannot be written: the
    // program still starts there, the simulator's port offered in its menu.
    void tollendPortFileUnwritable()
    {
        TempFolder tree;
        QVERIFY(layOutScriptTools(tree.path()));
        QVERIFY(writeScript(tree, QStringLiteral("bin/corvalde-sim"), "echo \"PORT /tmp/corvalde-ports/sim-0a77ff\"\nexec sleep 30\n"));
        QVERIFY(writeScript(tree, QStringLiteral("bin/Tollend"), "printf '%s' \"$CORVALDE_EXTRA_PORTS\" > started\n"));
        QVERIFY(QDir().mkpath(tree.filePath(QStringLiteral("run/Tollend/configurator.ini"))));
        corvalde::ChildProcess script;
        script.setProcessEnvironment(scriptEnvironment(tree.path()));
        script.setWorkingDirectory(tree.path());
        script.start(QStringLiteral("setsid"), {kScript, QStringLiteral("Tollend")});
        QVERIFY(script.waitForFinished(15000));
        const QString output = QString::fromLocal8Bit(script.readAllStandardOutput() + script.readAllStandardError());
        QCOMPARE(script.exitCode(), 0);
        QVERIFY2(output.contains(QStringLiteral("the stored port was left as it is")), qPrintable(output));
        QCOMPARE(tree.readFile(QStringLiteral("run/Tollend/started")), QByteArray("/tmp/corvalde-ports/sim-0a77ff"));
        QVERIFY(QFileInfo(tree.filePath(QStringLiteral("run/Tollend/configurator.ini"))).isDir());
        QVERIFY(!QFile::exists(tree.filePath(QStringLiteral("run/Tollend/configurator.ini.new"))));
    }

    // The script leaves no temporary file, however it ends.
    void noTemporaryFileLeft_data()
    {
        QTest::addColumn<QString>("end");
        QTest::newRow("program ends") << "exit";
        QTest::newRow("Ctrl+C") << "interrupt";
        QTest::newRow("simulator fails to start") << "no simulator";
    }
    void noTemporaryFileLeft()
    {
        QFETCH(QString, end);
        TempFolder tree;
        QVERIFY(layOutScriptTools(tree.path()));
        const bool interrupt = end == QLatin1String("interrupt");
        const QByteArray runner = end == QLatin1String("no simulator")
                                      ? QByteArray("echo 'Cannot open a pseudo-terminal' >&2\nexit 1\n")
                                      : QByteArray("echo \"PORT /tmp/corvalde-ports/sim-0a77ff\"\nexec sleep 30\n");
        QVERIFY(writeScript(tree, QStringLiteral("bin/corvalde-sim"), runner));
        QVERIFY(writeScript(tree, QStringLiteral("bin/Sentrel"),
                            interrupt ? "touch started\nexec sleep 30\n" : "touch started\n"));
        TempFolder tmp;
        QProcessEnvironment env = scriptEnvironment(tree.path());
        env.insert(QStringLiteral("TMPDIR"), tmp.path());

        corvalde::ChildProcess script;
        script.setProcessEnvironment(env);
        script.setWorkingDirectory(tree.path());
        script.start(QStringLiteral("setsid"), {kScript, QStringLiteral("Sentrel")});
        QVERIFY(script.waitForStarted(5000));
        const auto stop = qScopeGuard([&] {
            if (script.state() != QProcess::NotRunning)
                ::kill(-pid_t(script.processId()), SIGKILL);
            script.waitForFinished(5000);
        });
        if (interrupt) {
            // The simulator sleeping in the tree and the program in its run folder by now.
            const QString here = QFileInfo(tree.path()).canonicalFilePath();
            const QString runFolder = here + QStringLiteral("/run/Sentrel");
            // By their folders and their 30 s: the script's own short sleeps,
            // while it waits for the port, are none of them.
            const auto sleeping = [&](const QString &folder) {
                return processes([&](const QStringList &c, const QString &cwd) {
                           return cwd == folder && c == QStringList{QStringLiteral("sleep"), QStringLiteral("30")};
                       }).size() == 1;
            };
            QVERIFY(waitUntil([&] { return sleeping(here) && sleeping(runFolder); }, 10000));
            QVERIFY(QFile::exists(tree.filePath(QStringLiteral("run/Sentrel/started"))));
            // Nothing of the run there while it runs either: its port and errors come through pipes.
            QCOMPARE(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
            ::kill(-pid_t(script.processId()), SIGINT);
        }
        QVERIFY(script.waitForFinished(15000));
        QCOMPARE(script.exitCode(), interrupt ? 130 : end == QLatin1String("exit") ? 0 : 1);
        QCOMPARE(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }
};

CORVALDE_TEST_MAIN(TestRunScript)
#include "tst_run_script.moc"
