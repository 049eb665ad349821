#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>

#include <csignal>
#include <memory>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "common/core/childprocess.h"
#include "common/serial/serialports.h"
#include "testing/sim/ptypair.h"
#include "testing/support/processes.h"
#include "testing/support/processrunner.h"
#include "testing/support/signalwait.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"
#include "tools/tests/runscriptsupport.h"

using corvalde::testing::builtProgram;
using corvalde::testing::sendFromAnother;
using corvalde::testing::TempFolder;
using corvalde::testing::waitUntil;

namespace {

#ifdef Q_OS_LINUX
// The stand-in program's quit (CORVALDE_STUB_QUIT_MS) and the grace it is given.
constexpr int kStubQuitMs = 300;
constexpr int kProgramGraceMs = 11000;

// A simulator runner of the tree's own that prints its port and notes in
// the record when SIGTERM or SIGINT reach it, or one that fails as a runner
// with no pseudo-terminal left does.
QByteArray standInRunner(const QString &record, bool printsPort)
{
    const QByteArray file = QFile::encodeName(record);
    QByteArray body = "trap 'echo simulator ended >> \"" + file + "\"; exit 0' TERM\n"
                      "trap 'echo simulator got INT >> \"" + file + "\"' INT\n";
    if (!printsPort)
        return "#!/bin/sh\necho 'Cannot open a pseudo-terminal: none left' >&2\nexit 1\n";
    body += "echo PORT /dev/corvalde-stand-in-port\nwhile :; do sleep 0.05; done\n";
    return "#!/bin/sh\n" + body;
}

bool writeExecutable(const TempFolder &folder, const QString &name, const QByteArray &body)
{
    const QString path = folder.writeFile(name, body);
    return !path.isEmpty() && QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The process group of a process, from /proc; 0 when there is none.
qint64 groupOf(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray stat = file.readAll();
    // After "(command)": state, parent, group.
    return stat.mid(stat.lastIndexOf(')') + 2).split(' ').value(2).toLongLong();
}

// What a process's descriptor is (a file, a pipe, a terminal), as /proc names it.
QByteArray descriptorOf(qint64 pid, int fd)
{
    char target[256] = {};
    const ssize_t n = ::readlink(QByteArray("/proc/" + QByteArray::number(pid) + "/fd/" + QByteArray::number(fd)).constData(),
                                 target, sizeof target - 1);
    return n > 0 ? QByteArray(target, int(n)) : QByteArray();
}

// Whether a process holds a descriptor on the file.
bool holds(qint64 pid, const QString &file)
{
    const QString target = QFileInfo(file).canonicalFilePath();
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QString &fd : fds.entryList(QDir::Files | QDir::System)) {
        if (QFileInfo(fds.filePath(fd)).symLinkTarget() == target)
            return true;
    }
    return false;
}

// Whether someone holds the run folder's lock: ours cannot be taken.
bool lockHeld(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder + QStringLiteral("/.run.lock")).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

// The port name of a run folder: the device and six hexadecimal digits of a hash of its path.
QString portNameOf(const QString &device, const QString &folder)
{
    return device + QLatin1Char('-')
           + QString::fromLatin1(QCryptographicHash::hash(QFile::encodeName(folder), QCryptographicHash::Sha1).toHex().left(6));
}

// A tree of the test's own: bin/ with the simulator runner (the built one,
// or a stand-in) and the stand-in program as bin/Prog, run/ for the run
// folders, the record the stand-ins write to.
class Tree
{
public:
    enum class Runner { Built, StandIn, NoPort, None };

    explicit Tree(Runner runner = Runner::Built)
    {
        m_ready = QDir().mkpath(bin())
                  && QFile::link(QFileInfo(builtProgram(QStringLiteral("corvalde-program-stub"))).absoluteFilePath(),
                                 program());
        if (runner == Runner::Built)
            m_ready = m_ready && QFile::link(QFileInfo(builtProgram(QStringLiteral("corvalde-sim"))).absoluteFilePath(), runnerFile());
        else if (runner != Runner::None)
            m_ready = m_ready && writeExecutable(m_folder, QStringLiteral("bin/corvalde-sim"), standInRunner(record(), runner == Runner::StandIn));
    }
    bool isReady() const { return m_ready && m_folder.isValid(); }
    QString path() const { return m_folder.path(); }
    QString bin() const { return m_folder.filePath(QStringLiteral("bin")); }
    QString program() const { return bin() + QStringLiteral("/Prog"); }
    QString runnerFile() const { return bin() + QStringLiteral("/corvalde-sim"); }
    QString base() const { return m_folder.filePath(QStringLiteral("run/Prog")); }
    QString record() const { return m_folder.filePath(QStringLiteral("record")); }
    const TempFolder &folder() const { return m_folder; }
    // The record's lines so far.
    QStringList lines() const
    {
        return QString::fromLocal8Bit(m_folder.readFile(QStringLiteral("record"))).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    // The simulator runners running from the tree.
    QList<qint64> simulators() const
    {
        const QString runner = runnerFile();
        return processes([&](const QStringList &c, const QString &) {
            return c.value(0) == runner || (c.value(0) == QLatin1String("/bin/sh") && c.value(1) == runner);
        });
    }
    // The stand-in programs running in the tree.
    QList<qint64> programs() const
    {
        const QString here = QFileInfo(path()).canonicalFilePath();
        QList<qint64> found;
        for (qint64 pid : corvalde::testing::processesOf(QFileInfo(program()).canonicalFilePath())) {
            const QString cwd = QFileInfo(QStringLiteral("/proc/%1/cwd").arg(pid)).symLinkTarget();
            if (cwd == here || cwd.startsWith(here + QLatin1Char('/')))
                found << pid;
        }
        return found;
    }

private:
    TempFolder m_folder;
    bool m_ready = false;
};

// One call of the launcher in a tree: "corvalde-launch --name Prog --bin
// BIN OPTIONS -- BIN/Prog ARGUMENTS", leading a process group of its own as
// the script does from a terminal, the stand-in steered by its environment.
class Launch
{
public:
    Launch(const Tree &tree, const QStringList &options, const QStringList &arguments = {}) : m_tree(tree)
    {
        m_env = QProcessEnvironment::systemEnvironment();
        m_env.remove(QLatin1String(corvalde::kExtraPortsVariable));
        m_env.remove(QStringLiteral("CORVALDE_SIM_RECORD"));
        m_env.insert(QStringLiteral("CORVALDE_STUB_RECORD"), tree.record());
        m_env.insert(QStringLiteral("CORVALDE_STUB_QUIT_MS"), QString::number(kStubQuitMs));
        m_env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        m_arguments = QStringList{QFileInfo(builtProgram(QStringLiteral("corvalde-launch"))).absoluteFilePath(),
                                  QStringLiteral("--name"), QStringLiteral("Prog"), QStringLiteral("--bin"), tree.bin()}
                      + options + QStringList{QStringLiteral("--"), tree.program()} + arguments;
        m_process.setWorkingDirectory(tree.path());
        m_process.setReadChannel(QProcess::StandardError);
    }
    ~Launch()
    {
        if (m_process.state() != QProcess::NotRunning) {
            ::kill(-pid_t(m_process.processId()), SIGKILL);
            m_process.waitForFinished(5000);
        }
    }
    QProcessEnvironment &environment() { return m_env; }
    bool start()
    {
        m_process.setProcessEnvironment(m_env);
        m_process.start(QStringLiteral("setsid"), m_arguments);
        if (!m_process.waitForStarted(5000))
            return false;
        m_pid = m_process.processId();
        return true;
    }
    // The stand-in program runs (its "ready" noted) under this call.
    bool programRuns(int ms = 20000)
    {
        return waitUntil([&] {
            read();
            return programPid() != 0 || m_process.state() == QProcess::NotRunning;
        }, ms) && programPid() != 0;
    }
    // The stand-in this call started (its child, or itself in its place); 0 for none yet.
    qint64 programPid() const
    {
        for (const QString &line : m_tree.lines()) {
            const QStringList words = line.split(QLatin1Char(' '));
            if (words.value(0) == QLatin1String("start")
                && (words.value(1).toLongLong() == m_pid || words.value(2).toLongLong() == m_pid)
                && m_tree.lines().contains(QStringLiteral("ready")))
                return words.value(1).toLongLong();
        }
        return 0;
    }
    // The signals the stand-in noted, as "number sender" ("launcher" for this call).
    QStringList signalsNoted() const
    {
        QStringList found;
        for (const QString &line : m_tree.lines()) {
            const QStringList words = line.split(QLatin1Char(' '));
            if (words.value(0) == QLatin1String("signal"))
                found << words.value(1) + QLatin1Char(' ')
                             + (words.value(2).toLongLong() == m_pid ? QStringLiteral("launcher") : QStringLiteral("other"));
        }
        return found;
    }
    bool ended(int ms)
    {
        const bool done = m_process.state() == QProcess::NotRunning || m_process.waitForFinished(ms);
        read();
        return done;
    }
    // Ended with an exit status of its own (not by a signal).
    bool exitedWith(int code) const
    {
        return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == code;
    }
    // What it wrote so far, also what the system holds for us yet unread.
    void read()
    {
        while (m_process.state() == QProcess::Running && m_process.waitForReadyRead(0)) {
        }
        m_errors += m_process.readAllStandardError();
    }
    // What it said: its lines on standard error.
    QStringList said()
    {
        read();
        return QString::fromLocal8Bit(m_errors).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    QString output()
    {
        return said().join(QLatin1Char('\n')) + QStringLiteral("\nrecord:\n") + m_tree.lines().join(QLatin1Char('\n'));
    }
    qint64 pid() const { return m_pid; }
    QProcess &process() { return m_process; }

private:
    const Tree &m_tree;
    QProcessEnvironment m_env;
    QStringList m_arguments;
    corvalde::ChildProcess m_process;
    QByteArray m_errors;
    qint64 m_pid = 0;
};

// What each way of storing the port takes and says.
struct Store
{
    QStringList options;
    QString file;     // below the tree
    QString said;     // %1 the file's path
    QByteArray holds; // %1 the port
};
#endif

} // namespace

Q_DECLARE_METATYPE(Tree::Runner)

// The launcher tools/run.sh hands a run over to, run as the script runs it,
// with the built simulator runner or a stand-in, and a stand-in program that
// notes its start and the signals it gets.
class TestLauncher : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
#ifndef Q_OS_LINUX
        QSKIP("the process table and signals of Linux");
#else
        if (const char *why = runScriptUnsupported())
            QSKIP(why);
#endif
    }

#ifdef Q_OS_LINUX
    // The run folder: taken and held (its lock on a descriptor the launcher,
    // the simulator and the program hold) while the run lives, its port named
    // after it; a second call meanwhile runs in BASE-2, seeded with the
    // first's settings file and on a port of its own, and says so, the
    // first's file left as it was; also while only the first's program is
    // left, its launcher killed; a call after the first has ended takes BASE
    // and its port name again.
    void runFolder_data()
    {
        QTest::addColumn<QString>("first");   // how the first call is left: running, launcher killed, ended
        QTest::addColumn<QString>("folder");  // the second call's folder, below the tree
        QTest::newRow("one call") << "" << "run/Prog";
        QTest::newRow("a second call meanwhile") << "running" << "run/Prog-2";
        QTest::newRow("a second call while the killed first's program runs") << "launcher killed" << "run/Prog-2";
        QTest::newRow("a call after the first ended") << "ended" << "run/Prog";
    }
    void runFolder()
    {
        QFETCH(QString, first);
        QFETCH(QString, folder);
        Tree tree;
        QVERIFY(tree.isReady());
        const auto cleanup = qScopeGuard([&] {
            for (qint64 pid : tree.programs())
                ::kill(pid_t(pid), SIGKILL);
        });
        const QStringList options{QStringLiteral("--run-folder"), tree.base(), QStringLiteral("--simulator"),
                                  QStringLiteral("extender"), QStringLiteral("--simulator-text"), QStringLiteral("simulated radio extender"),
                                  QStringLiteral("--run-ini"), QStringLiteral("MonitorSettings.ini"), QStringLiteral("--run-ini-key"),
                                  QStringLiteral("Config/Port")};
        // The settings file with its port and a setting of the program's own.
        const auto settings = [](const QString &port) { return "[Config]\r\nPort=" + port.toLocal8Bit() + "\r\nBaud=9600\r\n"; };
        QVERIFY(!tree.folder().writeFile(QStringLiteral("run/Prog/MonitorSettings.ini"), settings(QStringLiteral("/dev/gone"))).isEmpty());
        std::unique_ptr<Launch> earlier;
        const QString earlierPort = corvalde::sim::PtyPair::portFolder() + QLatin1Char('/')
                                    + portNameOf(QStringLiteral("extender"), tree.base());
        if (!first.isEmpty()) {
            earlier = std::make_unique<Launch>(tree, options);
            // One that outlives its launcher's end, as a program whose quit hangs.
            if (first == QLatin1String("launcher killed"))
                earlier->environment().insert(QStringLiteral("CORVALDE_STUB_SIGNALS"), QStringLiteral("ignore"));
            QVERIFY(earlier->start());
            QVERIFY2(earlier->programRuns(), qPrintable(earlier->output()));
            QCOMPARE(tree.folder().readFile(QStringLiteral("run/Prog/MonitorSettings.ini")), settings(earlierPort));
            if (first == QLatin1String("launcher killed")) {
                const qint64 program = earlier->programPid();
                ::kill(pid_t(earlier->pid()), SIGKILL);
                QVERIFY(earlier->ended(5000));
                QVERIFY(waitUntil([&] { return tree.simulators().isEmpty(); }, 5000));
                QVERIFY(tree.programs().contains(program));
            } else if (first == QLatin1String("ended")) {
                ::kill(pid_t(earlier->pid()), SIGTERM);
                QVERIFY(earlier->ended(10000));
                QVERIFY(earlier->exitedWith(128 + SIGTERM));
                QVERIFY(!lockHeld(tree.base()));
            }
            QFile::remove(tree.record());
        }

        Launch launch(tree, options);
        QVERIFY(launch.start());
        QVERIFY2(launch.programRuns(), qPrintable(launch.output()));
        const QString runFolder = tree.folder().filePath(folder);
        const QString port = corvalde::sim::PtyPair::portFolder() + QLatin1Char('/') + portNameOf(QStringLiteral("extender"), runFolder);
        QStringList expected;
        if (folder.endsWith(QLatin1String("-2")))
            expected << QStringLiteral("run.sh: %1 is in use by another run; this one runs in %2").arg(tree.base(), runFolder);
        expected << QStringLiteral("run.sh: simulated radio extender on %1").arg(port)
                 << QStringLiteral("run.sh: stored as Config/Port in %1/MonitorSettings.ini").arg(runFolder);
        QCOMPARE(launch.said(), expected);
        // A folder's own port name, the same from run to run.
        if (first.isEmpty() || first == QLatin1String("ended"))
            QCOMPARE(port, earlierPort);
        else
            QVERIFY(port != earlierPort);
        // Seeded from the first's file where it had none: the program's own setting kept.
        QCOMPARE(tree.folder().readFile(folder + QStringLiteral("/MonitorSettings.ini")), settings(port));
        // The lock: held, and held by each of the run's processes.
        QVERIFY(lockHeld(runFolder));
        const QString lock = runFolder + QStringLiteral("/.run.lock");
        const QList<qint64> simulators = corvalde::testing::processesOf(QFileInfo(tree.runnerFile()).canonicalFilePath());
        qint64 simulator = 0;
        for (qint64 pid : simulators) {
            if (corvalde::testing::parentOf(pid) == launch.pid())
                simulator = pid;
        }
        QVERIFY(simulator != 0);
        QVERIFY(holds(launch.pid(), lock));
        QVERIFY(holds(launch.programPid(), lock));
        QVERIFY(holds(simulator, lock));
        if (folder.endsWith(QLatin1String("-2"))) // the first's file as it was
            QCOMPARE(tree.folder().readFile(QStringLiteral("run/Prog/MonitorSettings.ini")), settings(earlierPort));

        ::kill(pid_t(launch.pid()), SIGTERM);
        QVERIFY2(launch.ended(10000), qPrintable(launch.output()));
        QVERIFY(launch.exitedWith(128 + SIGTERM));
        QVERIFY(!lockHeld(runFolder));
        QVERIFY(!QFileInfo(port).isSymLink());
    }

    // The simulator's port, offered first in CORVALDE_EXTRA_PORTS, stored
    // where the program reads it, the rest of the file kept, and said in
    // one line; one that cannot be stored is said so, and the program still
    // starts on it.
    void portStored_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("file");       // below the tree
        QTest::addColumn<QByteArray>("before");  // the file before the run; empty: none
        QTest::addColumn<QString>("said");       // %1 the file's path, %2 the port
        QTest::addColumn<QByteArray>("after");   // %1 the port; empty: left as it was
        QTest::newRow("a port file of the run folder")
            << QStringList{"--port-file", "configurator.ini"} << "run/Prog/configurator.ini" << QByteArray("/dev/gone")
            << "stored in %1" << QByteArray("%1");
        QTest::newRow("an ini of the run folder")
            << QStringList{"--run-ini", "MonitorSettings.ini", "--run-ini-key", "Config/Port"} << "run/Prog/MonitorSettings.ini"
            << QByteArray("[Config]\r\nPort=/dev/gone\r\nBaud=9600\r\n") << "stored as Config/Port in %1"
            << QByteArray("[Config]\r\nPort=%1\r\nBaud=9600\r\n");
        QTest::newRow("the run folder's Setting.cfg")
            << QStringList{"--run-setting", "Setting.cfg"} << "run/Prog/Setting.cfg"
            << QByteArray("Current_Language=\"en_EN\"\nLast_Name_Port=\"/dev/gone\"\nFilter_Port_PID=0x0483\nFilter_Port_VID=0x5740\n")
            << "stored in %1"
            << QByteArray("Current_Language=\"en_EN\"\nLast_Name_Port=\"%1\"\nFilter_Port_PID=0\nFilter_Port_VID=0\n");
        QTest::newRow("the ini beside the program")
            << QStringList{"--ini-port-key", "ComPort/Port"} << "bin/Prog.ini"
            << QByteArray("; kept\r\n[ComPort]\r\nPort=/dev/gone\r\n") << "stored as ComPort/Port in %1"
            << QByteArray("; kept\r\n[ComPort]\r\nPort=%1\r\n");
        QTest::newRow("a port file that cannot be written")
            << QStringList{"--port-file", "configurator.ini"} << "run/Prog/configurator.ini" << QByteArray()
            << "cannot write %1: .*; the stored port was left as it is, %2 is offered in the port list" << QByteArray();
    }
    void portStored()
    {
        QFETCH(QStringList, options);
        QFETCH(QString, file);
        QFETCH(QByteArray, before);
        QFETCH(QString, said);
        QFETCH(QByteArray, after);
        Tree tree;
        QVERIFY(tree.isReady());
        if (before.isEmpty())
            QVERIFY(QDir().mkpath(tree.folder().filePath(file))); // a folder in its place
        else
            QVERIFY(!tree.folder().writeFile(file, before).isEmpty());
        Launch launch(tree, QStringList{QStringLiteral("--run-folder"), tree.base(), QStringLiteral("--simulator"),
                                        QStringLiteral("extender"), QStringLiteral("--simulator-text"),
                                        QStringLiteral("simulated radio extender")}
                                + options);
        launch.environment().insert(QLatin1String(corvalde::kExtraPortsVariable), QStringLiteral("/dev/earlier"));
        QVERIFY(launch.start());
        QVERIFY2(launch.programRuns(), qPrintable(launch.output()));
        const QString port = corvalde::sim::PtyPair::portFolder() + QLatin1Char('/') + portNameOf(QStringLiteral("extender"), tree.base());
        const QStringList lines = launch.said();
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.at(0), QStringLiteral("run.sh: simulated radio extender on ") + port);
        const QString path = tree.folder().filePath(file);
        // Its words as given, the reason the system gives (".*") whatever it is.
        QStringList parts = said.split(QStringLiteral(".*"));
        for (QString &part : parts)
            part = QRegularExpression::escape(part.replace(QStringLiteral("%1"), path).replace(QStringLiteral("%2"), port));
        const QRegularExpression line(QStringLiteral("^run\\.sh: ") + parts.join(QStringLiteral(".*")) + QLatin1Char('$'));
        QVERIFY2(line.match(lines.at(1)).hasMatch(), qPrintable(lines.at(1)));
        if (!after.isEmpty())
            QCOMPARE(tree.folder().readFile(file), QByteArray(after).replace("%1", port.toLocal8Bit()));
        else
            QVERIFY(QFileInfo(path).isDir());
        QVERIFY(tree.lines().contains(QStringLiteral("ports %1:/dev/earlier").arg(port)));
        ::kill(pid_t(launch.pid()), SIGTERM);
        QVERIFY2(launch.ended(10000), qPrintable(launch.output()));
    }

    // The program's start: in the run folder, with the arguments given, the
    // launcher's child in the launcher's process group (the terminal's
    // Ctrl+C reaches it directly), its standard input, output and error the
    // launcher's own; the simulator in the launcher's folder, in a group of
    // its own, its input none.
    void programStart()
    {
        Tree tree;
        QVERIFY(tree.isReady());
        Launch launch(tree,
                      {QStringLiteral("--run-folder"), tree.base(), QStringLiteral("--simulator"), QStringLiteral("extender"),
                       QStringLiteral("--simulator-text"), QStringLiteral("simulated radio extender")},
                      {QStringLiteral("ENG"), QStringLiteral("two words"), QString()});
        QVERIFY(launch.start());
        QVERIFY2(launch.programRuns(), qPrintable(launch.output()));
        const qint64 program = launch.programPid();
        const QStringList lines = tree.lines();
        QCOMPARE(lines.at(0), QStringLiteral("start %1 %2 %2").arg(program).arg(launch.pid()));
        QCOMPARE(lines.at(1), QStringLiteral("cwd ") + tree.base());
        QCOMPARE(lines.mid(3, 3), QStringList({QStringLiteral("arg ENG"), QStringLiteral("arg two words"), QStringLiteral("arg ")}));
        for (int fd = 0; fd <= 2; ++fd)
            QCOMPARE(descriptorOf(program, fd), descriptorOf(launch.pid(), fd));
        const QList<qint64> simulators = tree.simulators();
        QCOMPARE(simulators.size(), 1);
        const qint64 simulator = simulators.first();
        QCOMPARE(corvalde::testing::parentOf(simulator), launch.pid());
        QCOMPARE(groupOf(simulator), simulator);
        QCOMPARE(QFileInfo(QStringLiteral("/proc/%1/cwd").arg(simulator)).symLinkTarget(), QFileInfo(tree.path()).canonicalFilePath());
        QCOMPARE(descriptorOf(simulator, 0), QByteArray("/dev/null"));
        ::kill(pid_t(launch.pid()), SIGTERM);
        QVERIFY2(launch.ended(10000), qPrintable(launch.output()));
    }

    // SIGTERM, SIGINT and SIGHUP to the launcher, alone, all three, or as
    // Ctrl+C to its process group: one request. The program gets the first
    // signal from the launcher once and ends by its own quit, then the
    // simulator is ended (Ctrl+C never reaches it), then the launcher exits
    // with 128 + the first signal's number, saying nothing more.
    void signalIsOneRequest_data()
    {
        QTest::addColumn<QList<int>>("sent"); // to the launcher, in a row
        QTest::addColumn<bool>("group");      // to its process group, as a terminal's Ctrl+C
        QTest::newRow("SIGTERM") << QList<int>{SIGTERM} << false;
        QTest::newRow("SIGINT") << QList<int>{SIGINT} << false;
        QTest::newRow("SIGHUP") << QList<int>{SIGHUP} << false;
        QTest::newRow("SIGHUP, SIGTERM and SIGINT") << QList<int>{SIGHUP, SIGTERM, SIGINT} << false;
        QTest::newRow("Ctrl+C") << QList<int>{SIGINT} << true;
    }
    void signalIsOneRequest()
    {
        QFETCH(QList<int>, sent);
        QFETCH(bool, group);
        Tree tree(Tree::Runner::StandIn);
        QVERIFY(tree.isReady());
        Launch launch(tree, {QStringLiteral("--run-folder"), tree.base(), QStringLiteral("--simulator"), QStringLiteral("radio"),
                             QStringLiteral("--simulator-text"), QStringLiteral("simulated radio coordinator")});
        QVERIFY(launch.start());
        QVERIFY2(launch.programRuns(), qPrintable(launch.output()));
        const QStringList before = launch.said();
        QElapsedTimer clock;
        clock.start();
        for (int signal : sent)
            ::kill(group ? -pid_t(launch.pid()) : pid_t(launch.pid()), signal);
        QVERIFY2(launch.ended(kStubQuitMs + 5000), qPrintable(launch.output()));
        QVERIFY2(clock.elapsed() < kStubQuitMs + 4000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY2(launch.exitedWith(128 + sent.first()), qPrintable(launch.output()));
        QCOMPARE(launch.said(), before);
        const QString fromLauncher = QString::number(sent.first()) + QStringLiteral(" launcher");
        QStringList noted = launch.signalsNoted();
        if (group) {
            // The terminal's own as well; two of one signal that arrive
            // before its handler runs are one for the system.
            const QString fromTerminal = QString::number(sent.first()) + QStringLiteral(" other");
            QVERIFY2(!noted.isEmpty() && noted.count(fromLauncher) <= 1 && noted.count(fromTerminal) <= 1
                         && noted.count(fromLauncher) + noted.count(fromTerminal) == noted.size(),
                     qPrintable(noted.join(QStringLiteral(", "))));
        } else {
            QCOMPARE(noted, QStringList{fromLauncher});
        }
        // The program first, by its own quit; then the simulator, which Ctrl+C did not reach.
        const QStringList lines = tree.lines();
        const int programEnd = lines.indexOf(QStringLiteral("end signal %1").arg(sent.first()));
        QVERIFY2(programEnd >= 0, qPrintable(lines.join(QLatin1Char('\n'))));
        QCOMPARE(lines.indexOf(QStringLiteral("simulator ended")), lines.size() - 1);
        QVERIFY(programEnd < lines.size() - 1);
        QVERIFY(!lines.contains(QStringLiteral("simulator got INT")));
        QVERIFY(tree.simulators().isEmpty());
        QVERIFY(tree.programs().isEmpty());
    }

    // A program that ignores its signal: killed once its grace (its own 10 s
    // and one more) is over, not before; later signals, also from elsewhere,
    // are the same request and cut nothing short; the launcher, not ended by
    // an alarm of its own, ends the simulator and exits with 128 + the first
    // signal's number.
    void ignoredSignalKilledAfterTheGrace()
    {
        Tree tree(Tree::Runner::StandIn);
        QVERIFY(tree.isReady());
        Launch launch(tree, {QStringLiteral("--run-folder"), tree.base(), QStringLiteral("--simulator"), QStringLiteral("radio"),
                             QStringLiteral("--simulator-text"), QStringLiteral("simulated radio coordinator")});
        launch.environment().insert(QStringLiteral("CORVALDE_STUB_SIGNALS"), QStringLiteral("ignore"));
        QVERIFY(launch.start());
        QVERIFY2(launch.programRuns(), qPrintable(launch.output()));
        const qint64 program = launch.programPid();
        QElapsedTimer clock;
        clock.start();
        ::kill(pid_t(launch.pid()), SIGINT);
        corvalde::testing::settle(3000);
        sendFromAnother(launch.pid(), SIGTERM);
        sendFromAnother(launch.pid(), SIGHUP);
        QVERIFY(waitUntil([&] { return !tree.programs().contains(program); }, kProgramGraceMs + 3000));
        const qint64 killedAfter = clock.elapsed();
        QVERIFY2(killedAfter >= kProgramGraceMs - 500, qPrintable(QString::number(killedAfter)));
        QVERIFY2(launch.ended(5000), qPrintable(launch.output()));
        QVERIFY2(launch.exitedWith(128 + SIGINT), qPrintable(launch.output()));
        QCOMPARE(launch.signalsNoted(), QStringList{QStringLiteral("%1 launcher").arg(SIGINT)});
        QVERIFY(!tree.lines().contains(QStringLiteral("end signal %1").arg(SIGINT)));
        QCOMPARE(tree.lines().last(), QStringLiteral("simulator ended"));
        QVERIFY(tree.simulators().isEmpty());
    }

    // How a run ends: its exit status, and what the launcher says last.
    void endOfTheRun_data()
    {
        QTest::addColumn<Tree::Runner>("runner");
        QTest::addColumn<QString>("how");   // exit N, signal N (from outside), none: not started
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("last"); // the launcher's last lines; %1 the tree
        QTest::newRow("program exits 0 by itself") << Tree::Runner::StandIn << "exit 0" << 0 << QStringList();
        QTest::newRow("program exits 3 by itself") << Tree::Runner::StandIn << "exit 3" << 3 << QStringList();
        QTest::newRow("program killed") << Tree::Runner::StandIn << "signal 9" << 128 + SIGKILL
                                        << QStringList{"run.sh: Prog ended by signal KILL."};
        QTest::newRow("program aborted") << Tree::Runner::StandIn << "signal 6" << 128 + SIGABRT
                                         << QStringList{"run.sh: Prog ended by signal ABRT."};
        QTest::newRow("program sent SIGTERM") << Tree::Runner::StandIn << "signal 15" << 128 + SIGTERM
                                              << QStringList{"run.sh: Prog ended by signal TERM."};
        QTest::newRow("simulator prints no port")
            << Tree::Runner::NoPort << "none" << 1
            << QStringList{"run.sh: Cannot start the simulated radio coordinator: the simulator runner printed no port; Prog not started.",
                           "run.sh: Cannot open a pseudo-terminal: none left"};
        QTest::newRow("no simulator runner")
            << Tree::Runner::None << "none" << 1
            << QStringList{"run.sh: Cannot start the simulated radio coordinator: no simulator runner %1/bin/corvalde-sim; Prog not started."};
        QTest::newRow("no run folder") << Tree::Runner::StandIn << "no folder" << 1
                                       << QStringList{"run.sh: Cannot make the run folder %1/run/Prog; Prog not started."};
    }
    void endOfTheRun()
    {
        QFETCH(Tree::Runner, runner);
        QFETCH(QString, how);
        QFETCH(int, status);
        QFETCH(QStringList, last);
        Tree tree(runner);
        QVERIFY(tree.isReady());
        if (how == QLatin1String("no folder"))
            QVERIFY(!tree.folder().writeFile(QStringLiteral("run"), "a file where the folder goes").isEmpty());
        Launch launch(tree, {QStringLiteral("--run-folder"), tree.base(), QStringLiteral("--simulator"), QStringLiteral("radio"),
                             QStringLiteral("--simulator-text"), QStringLiteral("simulated radio coordinator")});
        const QStringList words = how.split(QLatin1Char(' '));
        if (words.first() == QLatin1String("exit")) {
            launch.environment().insert(QStringLiteral("CORVALDE_STUB_EXIT_MS"), QStringLiteral("500"));
            launch.environment().insert(QStringLiteral("CORVALDE_STUB_EXIT"), words.last());
        }
        QVERIFY(launch.start());
        const bool starts = words.first() == QLatin1String("exit") || words.first() == QLatin1String("signal");
        if (starts)
            QVERIFY2(launch.programRuns(), qPrintable(launch.output()));
        if (words.first() == QLatin1String("signal"))
            ::kill(pid_t(launch.programPid()), words.last().toInt());
        QVERIFY2(launch.ended(10000), qPrintable(launch.output()));
        QVERIFY2(launch.exitedWith(status), qPrintable(launch.output() + QStringLiteral("\nexit ") + QString::number(launch.process().exitCode())));
        QStringList said = launch.said();
        if (starts) {
            QCOMPARE(said.value(0), QStringLiteral("run.sh: simulated radio coordinator on /dev/corvalde-stand-in-port"));
            said.removeFirst();
        }
        for (QString &line : last)
            line.replace(QStringLiteral("%1"), tree.path());
        QCOMPARE(said, last);
        QVERIFY(launch.programPid() == 0 || !tree.programs().contains(launch.programPid()));
        // The simulator ended before the launcher's last line.
        QVERIFY(tree.simulators().isEmpty());
        if (runner == Tree::Runner::StandIn && how != QLatin1String("no folder"))
            QCOMPARE(tree.lines().last(), QStringLiteral("simulator ended"));
    }

    // Standard error a pipe already full, as a reader that reads no more
    // leaves it: the start's lines wait their bound and are lost, the program
    // starts all the same; once the pipe is read, the run's last line comes
    // whole, and nothing but the script's own lines: no count of those lost.
    void fullOutputLosesLinesWhole()
    {
        Tree tree(Tree::Runner::StandIn);
        QVERIFY(tree.isReady());
        int ends[2] = {-1, -1};
        QVERIFY(::pipe2(ends, O_CLOEXEC) == 0);
        const auto closeEnds = qScopeGuard([&] {
            for (int fd : ends)
                if (fd >= 0)
                    ::close(fd);
        });
        QVERIFY(::fcntl(ends[1], F_SETFL, O_NONBLOCK) == 0);
        const QByteArray chunk(4096, 'x');
        qint64 filled = 0;
        for (ssize_t n; (n = ::write(ends[1], chunk.constData(), std::size_t(chunk.size()))) > 0;)
            filled += n;
        QVERIFY(filled > 0);
        Launch launch(tree, {QStringLiteral("--run-folder"), tree.base(), QStringLiteral("--simulator"), QStringLiteral("radio"),
                             QStringLiteral("--simulator-text"), QStringLiteral("simulated radio coordinator")});
        // Opened anew through /proc: the launcher's own description of the pipe, blocking.
        launch.process().setStandardErrorFile(QStringLiteral("/proc/self/fd/%1").arg(ends[1]));
        QVERIFY(launch.start());
        QVERIFY2(launch.programRuns(), qPrintable(tree.lines().join(QLatin1Char('\n'))));
        ::close(ends[1]);
        ends[1] = -1;
        QByteArray read;
        QVERIFY(::fcntl(ends[0], F_SETFL, O_NONBLOCK) == 0);
        const auto readOn = [&] {
            char buffer[4096];
            for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;)
                read.append(buffer, int(n));
        };
        QVERIFY(waitUntil([&] { readOn(); return read.size() >= filled; }, 5000));
        QCOMPARE(read.count('x'), int(filled));
        read.remove(0, int(filled));
        ::kill(pid_t(launch.programPid()), SIGKILL);
        QVERIFY(launch.ended(10000));
        QVERIFY(launch.exitedWith(128 + SIGKILL));
        readOn();
        QCOMPARE(read, QByteArray("run.sh: Prog ended by signal KILL.\n"));
    }

    // The launcher killed (SIGKILL), while it waits for its simulator's port
    // or while the program runs: the simulator and the program end with it,
    // the simulator's port goes, it leaves no file in the temporary folder,
    // its run folder holds only what the run stored, and the folder is free.
    void killedLauncherLeavesNothing_data()
    {
        QTest::addColumn<bool>("programRuns");
        QTest::newRow("while the simulator starts") << false;
        QTest::newRow("while the program runs") << true;
    }
    void killedLauncherLeavesNothing()
    {
        QFETCH(bool, programRuns);
        Tree tree(programRuns ? Tree::Runner::Built : Tree::Runner::NoPort);
        QVERIFY(tree.isReady());
        if (!programRuns) // a runner that prints nothing and waits
            QVERIFY(writeExecutable(tree.folder(), QStringLiteral("bin/corvalde-sim"), "#!/bin/sh\nexec sleep 30\n"));
        TempFolder tmp;
        Launch launch(tree, {QStringLiteral("--run-folder"), tree.base(), QStringLiteral("--simulator"), QStringLiteral("extender"),
                             QStringLiteral("--simulator-text"), QStringLiteral("simulated radio extender"),
                             QStringLiteral("--port-file"), QStringLiteral("configurator.ini")});
        launch.environment().insert(QStringLiteral("TMPDIR"), tmp.path());
        QVERIFY(launch.start());
        const auto cleanup = qScopeGuard([&] {
            for (qint64 pid : tree.simulators() + tree.programs())
                ::kill(pid_t(pid), SIGKILL);
            for (qint64 pid : corvalde::testing::processesOf(QStringLiteral("/usr/bin/sleep"))) {
                if (corvalde::testing::parentOf(pid) == launch.pid())
                    ::kill(pid_t(pid), SIGKILL);
            }
        });
        QString port;
        qint64 sleeper = 0;
        if (programRuns) {
            QVERIFY2(launch.programRuns(), qPrintable(launch.output()));
            port = corvalde::sim::PtyPair::portFolder() + QLatin1Char('/') + portNameOf(QStringLiteral("extender"), tree.base());
            QVERIFY(QFileInfo(port).isSymLink());
        } else {
            QVERIFY(waitUntil([&] {
                for (qint64 pid : processes([&](const QStringList &c, const QString &) {
                         return c.value(0) == QLatin1String("sleep") && c.value(1) == QLatin1String("30");
                     })) {
                    if (corvalde::testing::parentOf(pid) == launch.pid())
                        sleeper = pid;
                }
                return sleeper != 0;
            }, 10000));
        }
        const qint64 program = launch.programPid();
        QVERIFY(lockHeld(tree.base()));

        ::kill(pid_t(launch.pid()), SIGKILL);
        QVERIFY(launch.ended(5000));
        QVERIFY2(waitUntil([&] {
                     return tree.simulators().isEmpty() && tree.programs().isEmpty()
                            && (sleeper == 0 || corvalde::testing::startTimeOf(sleeper) == 0);
                 }, 5000),
                 qPrintable(launch.output()));
        QVERIFY(program == 0 || !tree.programs().contains(program));
        if (programRuns)
            QVERIFY(waitUntil([&] { return !QFileInfo(port).isSymLink() && !QFileInfo::exists(port); }, 5000));
        QCOMPARE(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
        QStringList stored{QStringLiteral(".run.lock")};
        if (programRuns)
            stored << QStringLiteral("configurator.ini");
        QCOMPARE(QDir(tree.base()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name), stored);
        QVERIFY(!lockHeld(tree.base()));
    }

    // Started alone (no simulator), the program takes the launcher's place:
    // the same process, its arguments byte for byte; the example command
    // line said first where asked; in the run folder, whose setting names
    // the port given, where one is, the folder's lock held by the program.
    void aloneInItsPlace_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("said"); // %1 the run folder
        QTest::addColumn<bool>("inRunFolder");
        QTest::newRow("arguments") << QStringList() << QStringList{"ASH", "19", "two words", ""} << QStringList() << false;
        QTest::newRow("the example command line") << QStringList{"--example"} << QStringList{"ASH", "17", "5"}
                                                  << QStringList{"run.sh: example command line: Prog ASH 17 5"} << false;
        QTest::newRow("in the run folder on the port named")
            << QStringList{"--run-setting", "Setting.cfg", "--port", "/dev/ttyUSB3"} << QStringList()
            << QStringList{"run.sh: /dev/ttyUSB3 stored in %1/Setting.cfg"} << true;
    }
    void aloneInItsPlace()
    {
        QFETCH(QStringList, options);
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, said);
        QFETCH(bool, inRunFolder);
        Tree tree(Tree::Runner::None);
        QVERIFY(tree.isReady());
        if (inRunFolder)
            options = QStringList{QStringLiteral("--run-folder"), tree.base()} + options;
        Launch launch(tree, options, arguments);
        QVERIFY(launch.start());
        QVERIFY2(launch.programRuns(), qPrintable(launch.output()));
        const QStringList lines = tree.lines();
        QCOMPARE(lines.value(0).section(QLatin1Char(' '), 1, 1).toLongLong(), launch.pid());
        QCOMPARE(lines.value(1), QStringLiteral("cwd ") + (inRunFolder ? tree.base() : QFileInfo(tree.path()).canonicalFilePath()));
        QStringList noted;
        for (const QString &argument : arguments)
            noted << QStringLiteral("arg ") + argument;
        QCOMPARE(lines.mid(3, arguments.size()), noted);
        for (QString &line : said)
            line.replace(QStringLiteral("%1"), tree.base());
        QCOMPARE(launch.said(), said);
        if (inRunFolder) {
            const QByteArray setting = tree.folder().readFile(QStringLiteral("run/Prog/Setting.cfg"));
            QVERIFY2(setting.contains("\nLast_Name_Port=\"/dev/ttyUSB3\"\nFilter_Port_PID=0\nFilter_Port_VID=0\n"), setting.constData());
            QVERIFY(lockHeld(tree.base()));
            QVERIFY(holds(launch.pid(), tree.base() + QStringLiteral("/.run.lock")));
        }
        ::kill(pid_t(launch.pid()), SIGTERM);
        QVERIFY(launch.ended(5000));
        // The program itself, ended by the signal: the shell sees 128 + its number.
        QCOMPARE(launch.process().exitStatus(), QProcess::CrashExit);
        QCOMPARE(launch.process().exitCode(), int(SIGTERM));
    }
#endif
};

CORVALDE_TEST_MAIN(TestLauncher)
#include "tst_launcher.moc"
