#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <csignal>
#include <memory>
#include <vector>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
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
using corvalde::testing::TempFolder;
using corvalde::testing::waitUntil;

namespace {

const QString kTree = QStringLiteral(CORVALDE_SOURCE_DIR);
const QString kScript = kTree + QStringLiteral("/tools/run.sh");
const QString kBuild = QStringLiteral(CORVALDE_BUILD_FOLDER);

// How a call shows that its program started.
enum class Seen { Request, Window };

// Which of the script's paths a call takes: the whole one (the build folder
// named as a user's, whose configure and build steps check and find nothing
// to do), or the start alone (the built folder named, as CORVALDE_BUILT does).
enum class Path { Whole, Start };

// The environment of a call in the build folder build: named as a user's
// (the whole path) or as the built folder; the simulator keeps its record.
QProcessEnvironment callEnvironment(const QString &build, Path path, const QString &record)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("CORVALDE_BUILT"));
    env.remove(QStringLiteral("CORVALDE_BUILD_DIR"));
    env.remove(QLatin1String(corvalde::kExtraPortsVariable));
    env.insert(path == Path::Whole ? QStringLiteral("CORVALDE_BUILD_DIR") : QStringLiteral("CORVALDE_BUILT"), build);
    env.insert(QStringLiteral("CORVALDE_SIM_RECORD"), record);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

// One call of "tools/run.sh <program>" in the build folder this test was
// built in, configured and built already. What it waits for, it waits on as
// events: what the script and its program write, the simulator's record as
// it grows, the script's end.
class ScriptCall : public QObject
{
    Q_OBJECT
public:
    ScriptCall(const QString &program, const TempFolder &folder, int call, const QString &build = kBuild,
               Path path = Path::Whole, const QString &launcher = QString())
        : m_program(program)
    {
        m_record = folder.filePath(QStringLiteral("record-%1-%2").arg(program).arg(call));
        QProcessEnvironment env = callEnvironment(build, path, m_record);
        // What a new build folder is configured with.
        if (!launcher.isEmpty() && !env.contains(QStringLiteral("CMAKE_CXX_COMPILER_LAUNCHER"))) {
            env.insert(QStringLiteral("CMAKE_CXX_COMPILER_LAUNCHER"), launcher);
            env.insert(QStringLiteral("CMAKE_C_COMPILER_LAUNCHER"), launcher);
        }
        // A window that is painted says so on the program's error output.
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.widgets.painting=true"));
        m_script.setProcessEnvironment(env);
        m_script.setWorkingDirectory(kTree);
        m_watcher.addPath(QFileInfo(m_record).absolutePath());
        connect(&m_script, &QProcess::readyReadStandardOutput, this, &ScriptCall::check);
        connect(&m_script, &QProcess::readyReadStandardError, this, &ScriptCall::check);
        connect(&m_script, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this, &ScriptCall::check);
        connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &ScriptCall::check);
        connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &ScriptCall::check);
        m_deadline.setSingleShot(true);
        connect(&m_deadline, &QTimer::timeout, this, &ScriptCall::giveUp);
    }
    ~ScriptCall() override
    {
        if (m_script.state() != QProcess::NotRunning) {
            ::kill(-pid_t(m_script.processId()), SIGKILL);
            m_script.waitForFinished(5000);
        }
    }

    // Starts the script as from a terminal (a process group of its own);
    // settled() follows once the program shows it started, or the script
    // ended, or a first configure step on a loaded machine would have had
    // time enough (or the time given).
    void begin(Seen seen, int deadlineMs = 180000)
    {
        m_seen = seen;
        m_waiting = true;
        m_script.start(QStringLiteral("setsid"), {kScript, m_program});
        m_deadline.start(deadlineMs);
        check();
    }
    // begin(), and the wait for its outcome: true when the program started.
    bool start(Seen seen, int deadlineMs = 180000)
    {
        QEventLoop loop;
        connect(this, &ScriptCall::settled, &loop, &QEventLoop::quit);
        begin(seen, deadlineMs);
        if (m_waiting)
            loop.exec();
        return started();
    }
    // The program started and the script still runs.
    bool started() const { return m_script.state() != QProcess::NotRunning && programSeen(); }
    // Ctrl+C, as a terminal sends it to the script's process group.
    void sendInterrupt() { ::kill(-pid_t(m_script.processId()), SIGINT); }
    // Ctrl+C; true once the script, its program and its simulator have ended.
    bool interrupt()
    {
        sendInterrupt();
        const bool ended = m_script.waitForFinished(15000);
        read();
        return ended && simulatorGone();
    }
    bool simulatorGone() const
    {
        return waitUntil([&] {
            return processes([&](const QStringList &c, const QString &) { return c.contains(m_record); }).isEmpty();
        }, 5000);
    }
    bool firstRequestRecorded() const
    {
        QFile file(m_record);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const QByteArray text = file.readAll();
        return text.startsWith("> ") || text.contains("\n> ");
    }
    QString output() const { return QString::fromLocal8Bit(m_output + m_errors.right(4000)); }
    // The temporary folder (TMPDIR) of the call and of what it starts (before begin()).
    void useTemporaryFolder(const QString &folder)
    {
        QProcessEnvironment env = m_script.processEnvironment();
        env.insert(QStringLiteral("TMPDIR"), folder);
        m_script.setProcessEnvironment(env);
    }
    // What the script said: its lines on its error output (with what the build printed).
    QString said() const { return scriptLines(m_errors).join(QLatin1Char('\n')); }
    QProcess &script() { return m_script; }

signals:
    void settled();

private:
    bool programSeen() const
    {
        return m_seen == Seen::Request ? firstRequestRecorded() : m_errors.contains("Flushing QRegion");
    }
    void read()
    {
        m_output += m_script.readAllStandardOutput();
        m_errors += m_script.readAllStandardError();
    }
    void check()
    {
        read();
        if (!m_waiting)
            return;
        if (!m_watcher.files().contains(m_record) && QFileInfo::exists(m_record))
            m_watcher.addPath(m_record);
        if (m_script.state() == QProcess::NotRunning || programSeen())
            giveUp();
    }
    void giveUp()
    {
        if (!m_waiting)
            return;
        m_waiting = false;
        m_deadline.stop();
        emit settled();
    }

    QString m_program;
    QString m_record;
    corvalde::ChildProcess m_script;
    QFileSystemWatcher m_watcher;
    QTimer m_deadline;
    Seen m_seen = Seen::Request;
    bool m_waiting = false;
    QByteArray m_output;
    QByteArray m_errors;
};

// Calls of one program in a row on the script's start path, each begun once
// the one before has ended (Ctrl+C), so that several programs' series can
// run at once; done() once the last has ended or one failed.
class CallSeries : public QObject
{
    Q_OBJECT
public:
    CallSeries(const QString &program, int calls, Seen seen, const TempFolder &folder)
        : m_program(program)
        , m_calls(calls)
        , m_seen(seen)
        , m_folder(folder)
    {
    }
    void begin() { next(); }
    bool isDone() const { return m_done; }
    // Empty when every call started and ended.
    QString failure() const { return m_failure; }

signals:
    void done();

private:
    void next()
    {
        m_current.reset();
        if (!m_failure.isEmpty() || m_call == m_calls) {
            m_done = true;
            emit done();
            return;
        }
        ++m_call;
        m_current = std::make_unique<ScriptCall>(m_program, m_folder, m_call, kBuild, Path::Start);
        connect(m_current.get(), &ScriptCall::settled, this, &CallSeries::startedOrNot);
        m_current->begin(m_seen);
    }
    void startedOrNot()
    {
        if (!m_current->started() || m_current->output().contains(QStringLiteral("No program named"))) {
            fail(QStringLiteral("did not start"));
            return;
        }
        connect(&m_current->script(), qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this,
                &CallSeries::ended, Qt::QueuedConnection);
        m_current->sendInterrupt();
    }
    void ended()
    {
        if (!m_current->simulatorGone()) {
            fail(QStringLiteral("left its simulator running"));
            return;
        }
        next();
    }
    void fail(const QString &what)
    {
        m_failure = QStringLiteral("%1, call %2 %3: %4").arg(m_program).arg(m_call).arg(what, m_current->output());
        // Not from within the call's own signal: the call goes in next().
        QTimer::singleShot(0, this, &CallSeries::next);
    }

    QString m_program;
    int m_calls;
    Seen m_seen;
    const TempFolder &m_folder;
    int m_call = 0;
    std::unique_ptr<ScriptCall> m_current;
    QString m_failure;
    bool m_done = false;
};

// The canonical path of a file, or an empty string.
QString canonical(const QString &path)
{
    return QFileInfo(path).canonicalFilePath();
}

// The script a shell started, its child; 0 while there is none.
qint64 scriptUnder(qint64 shell)
{
    const QList<qint64> found = processes([&](const QStringList &c, const QString &) { return c.contains(kScript); });
    for (qint64 pid : found) {
        if (corvalde::testing::parentOf(pid) == shell)
            return pid;
    }
    return 0;
}

// The Tollend a script started, of the build folder build.
QList<qint64> tollendOf(qint64 script, const QString &build = kBuild)
{
    const QString tollend = canonical(build + QStringLiteral("/bin/Tollend"));
    QList<qint64> found;
    if (script == 0)
        return found;
    for (qint64 pid : processes([&](const QStringList &c, const QString &) { return canonical(c.value(0)) == tollend; })) {
        if (corvalde::testing::parentOf(pid) == script)
            found << pid;
    }
    return found;
}


// The processes of the script's configure and build steps in a build
// folder: cmake and the build tool, which name the folder or work in it, and
// the compilers they start, which work in it; each as "pid command line".
QStringList buildProcesses(const QString &build)
{
    QStringList found;
    for (qint64 pid : processes([&](const QStringList &c, const QString &cwd) {
             return cwd == build || cwd.startsWith(build + QLatin1Char('/'))
                 || std::any_of(c.begin(), c.end(), [&](const QString &arg) { return arg.contains(build); });
         })) {
        QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (file.open(QIODevice::ReadOnly))
            found << QString::number(pid) + QLatin1Char(' ') + QString::fromLocal8Bit(file.readAll().replace('\0', ' '));
    }
    return found;
}

// A compiler of the build itself runs in the folder (not one of the configure step's checks).
bool compilerRuns(const QString &build)
{
    static const QRegularExpression compiler(
        QStringLiteral("^(cc1plus|cc1|c\\+\\+|g\\+\\+|gcc|cc|clang\\+\\+|clang|ccache)(-[0-9.]+)?$"));
    return QFile::exists(build + QStringLiteral("/build.ninja"))
        && !processes([&](const QStringList &c, const QString &cwd) {
                return cwd == build && compiler.match(QFileInfo(c.value(0)).fileName()).hasMatch();
            }).isEmpty();
}

// The compiler launcher this tree is built with (ccache, say), for a build
// folder of the test's own to share its compiled objects; empty for none.
QString compilerLauncher()
{
    QFile cache(kBuild + QStringLiteral("/CMakeCache.txt"));
    if (!cache.open(QIODevice::ReadOnly))
        return QString();
    const QRegularExpression line(QStringLiteral("^CMAKE_CXX_COMPILER_LAUNCHER:[A-Z]+=(.*)$"),
                                  QRegularExpression::MultilineOption);
    return line.match(QString::fromLocal8Bit(cache.readAll())).captured(1).trimmed();
}

} // namespace

// tools/run.sh as a new user runs it after "tools/run.sh Tollend" once: no
// already built folder named, every step of the script taken on every call
// (but the calls in a row, which share the build step that the first call of
// each program took).
class TestRunScriptPath : public QObject
{
    Q_OBJECT

    // Files beside the built programs that the script writes; put back as they were.
    QMap<QString, QByteArray> m_kept;
    // The new Ninja folder buildEndsWithTheScript built whole, kept for readerGoneStopsNoBuild.
    std::unique_ptr<TempFolder> m_builtNinjaFolder;

    // "bash -c line" with the script as $0 in build, as from a terminal (the
    // shell leads a process group, which Ctrl+C signals as a whole), with no
    // runtime folder, as in a console with no desktop session: Qt warns on
    // standard error while Tollend's application is made, before its window
    // exists, and that write must fail, not end Tollend. Tollend must start
    // and still poll after its first answers within deadlineMs; then Ctrl+C
    // ends the shell, the script, Tollend and the simulator.
    void startsWithTheReaderGone(const QString &build, const QString &line, int deadlineMs)
    {
        TempFolder folder;
        const QString record = folder.filePath(QStringLiteral("record"));
        QProcessEnvironment env = callEnvironment(build, Path::Whole, record);
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        // A whole build among the suite's other tests: four compilers at a
        // time (the script builds with nproc's count, which this sets).
        env.insert(QStringLiteral("OMP_NUM_THREADS"), QStringLiteral("4"));
        corvalde::ChildProcess shell;
        shell.setProcessEnvironment(env);
        shell.setWorkingDirectory(kTree);
        shell.setProcessChannelMode(QProcess::MergedChannels);
        shell.start(QStringLiteral("setsid"), {QStringLiteral("bash"), QStringLiteral("-c"), line, kScript});
        QVERIFY(shell.waitForStarted(5000));
        const auto stop = qScopeGuard([&] {
            if (shell.state() != QProcess::NotRunning)
                ::kill(-pid_t(shell.processId()), SIGKILL);
            shell.waitForFinished(5000);
        });
        const auto simulators = [&] {
            return processes([&](const QStringList &c, const QString &) { return c.contains(record); });
        };
        // Started, and still polling after its first answers.
        qint64 script = 0;
        QList<qint64> tollend;
        QVERIFY2(waitUntil([&] {
                     script = scriptUnder(shell.processId());
                     tollend = tollendOf(script, build);
                     return shell.state() == QProcess::NotRunning || (tollend.size() == 1 && requestsIn(record) >= 3);
                 }, deadlineMs),
                 shell.readAll().constData());
        QVERIFY2(shell.state() == QProcess::Running && script != 0, shell.readAll().constData());
        QCOMPARE(tollend.size(), 1);
        QCOMPARE(simulators().size(), 1);

        ::kill(-pid_t(shell.processId()), SIGINT);
        QVERIFY(shell.waitForFinished(20000));
        QVERIFY2(waitUntil([&] {
                     return scriptUnder(shell.processId()) == 0 && simulators().isEmpty()
                            && corvalde::testing::parentOf(tollend.first()) != script;
                 }, 5000),
                 qPrintable(QStringLiteral("%1 simulator(s)").arg(simulators().size())));
    }

private slots:
    void initTestCase()
    {
        if (const char *why = runScriptUnsupported())
            QSKIP(why);
        QVERIFY2(QFile::exists(kBuild + QStringLiteral("/programs.txt")), qPrintable(kBuild));
        for (const QString &name : {QStringLiteral("Sentrel.ini"), QStringLiteral("Celvaro.ini")}) {
            QFile file(kBuild + QStringLiteral("/bin/") + name);
            if (file.open(QIODevice::ReadOnly))
                m_kept.insert(file.fileName(), file.readAll());
        }
    }
    void cleanupTestCase()
    {
        for (const QString &name : {QStringLiteral("Sentrel.ini"), QStringLiteral("Celvaro.ini")}) {
            const QString path = kBuild + QStringLiteral("/bin/") + name;
            if (!m_kept.contains(path)) {
                QFile::remove(path);
                continue;
            }
            QFile file(path);
            if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                file.write(m_kept.value(path));
        }
    }

    // Every kind of program the script knows starts through the whole path:
    // its simulator's first request is recorded, or, where nothing is asked
    // of a device at start, its first window is painted.
    void everyProgramStarts_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("window"); // else a request
        QTest::newRow("Tollend: port file in the run folder") << "Tollend" << false;
        QTest::newRow("Sentrel: port stored beside it") << "Sentrel" << true;
        QTest::newRow("Relvane: simulator alone") << "Relvane" << false;
        QTest::newRow("Celvaro: simulator with options") << "Celvaro" << true;
        QTest::newRow("Varnock: ini in the run folder") << "Varnock" << false;
        QTest::newRow("Nebrix: setting in the run folder, built in a sub-folder") << "Nebrix" << false;
        QTest::newRow("Drevick: example command line") << "Drevick" << true;
        QTest::newRow("Schemix: alone") << "Schemix" << true;
    }
    void everyProgramStarts()
    {
        QFETCH(QString, program);
        QFETCH(bool, window);
        TempFolder folder;
        ScriptCall run(program, folder, 1);
        QVERIFY2(run.start(window ? Seen::Window : Seen::Request), qPrintable(run.output()));
        QVERIFY2(!run.output().contains(QStringLiteral("No program named")), qPrintable(run.output()));
        QVERIFY2(run.interrupt(), qPrintable(run.output()));
    }

    // Twenty calls in a row start their program every time, for three kinds
    // of program (a port file in the run folder, a port stored beside the
    // program, the simulator alone), each call once the one before has
    // ended. The build step the whole path takes is everyProgramStarts'; these
    // calls name the built folder, and the three series run at once.
    void everyCallStarts()
    {
        TempFolder folder;
        std::vector<std::unique_ptr<CallSeries>> series;
        series.push_back(std::make_unique<CallSeries>(QStringLiteral("Tollend"), 20, Seen::Request, folder));
        series.push_back(std::make_unique<CallSeries>(QStringLiteral("Sentrel"), 20, Seen::Window, folder));
        series.push_back(std::make_unique<CallSeries>(QStringLiteral("Relvane"), 20, Seen::Request, folder));
        QEventLoop loop;
        const auto allDone = [&] {
            return std::all_of(series.begin(), series.end(), [](const auto &s) { return s->isDone(); });
        };
        for (const auto &s : series) {
            connect(s.get(), &CallSeries::done, &loop, [&] {
                if (allDone())
                    loop.quit();
            });
            s->begin();
        }
        if (!allDone())
            loop.exec();
        for (const auto &s : series)
            QVERIFY2(s->failure().isEmpty(), qPrintable(s->failure()));
    }

    // A name that is no program of the build: its message and exit code 2, nothing started.
    void noSuchProgram()
    {
        TempFolder folder;
        ScriptCall run(QStringLiteral("Nobody"), folder, 1);
        QVERIFY(!run.start(Seen::Request));
        QCOMPARE(run.script().exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.script().exitCode(), 2);
        QVERIFY2(run.output().contains(QStringLiteral("No program named Nobody in this build.")), qPrintable(run.output()));
        QVERIFY(!run.firstRequestRecorded());
    }

    // A build folder never configured: the first call configures it, which
    // lists every program of the build; a name that is none of them gets its
    // message, then as now without a second configure step.
    void freshBuildFolderListsThePrograms()
    {
        TempFolder folder;
        const QString build = folder.filePath(QStringLiteral("build"));
        for (int call = 1; call <= 2; ++call) {
            ScriptCall run(QStringLiteral("Nobody"), folder, call, build);
            QVERIFY(!run.start(Seen::Request));
            QCOMPARE(run.script().exitCode(), 2);
            QVERIFY2(run.output().contains(QStringLiteral("No program named Nobody in this build.")),
                     qPrintable(run.output()));
        }
        QFile list(build + QStringLiteral("/programs.txt"));
        QVERIFY(list.open(QIODevice::ReadOnly));
        QStringList names = QString::fromUtf8(list.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        names.sort();
        QCOMPARE(names, QStringList({"Celvaro", "Drevick", "Nebrix", "Relvane", "Schemix", "Sentrel", "Tollend",
                                     "Varnock", "corvalde-sim"}));
        QVERIFY(!QFile::exists(build + QStringLiteral("/bin/Relvane"))); // nothing was built
    }

    // A call in a new build folder ended by a signal to the script alone
    // while its first build runs: cmake, the build tool and its compilers end
    // with the script, within 5 s, and its exit status names the signal. The
    // next call in the folder builds the program and starts it. Killed
    // (SIGKILL), its standard error a pipe (the build's output relayed), the
    // script takes its build with it as well, and leaves nothing of its own:
    // once the next call's build runs, no folder or file of the killed call
    // is in the temporary folder, and none in the run folder.
    void buildEndsWithTheScript_data()
    {
        QTest::addColumn<int>("sig");
        QTest::addColumn<QString>("then"); // the next call: none, started, or built and run
        QTest::newRow("SIGTERM, then the next call") << int(SIGTERM) << "built and run";
        QTest::newRow("SIGINT") << int(SIGINT) << "none";
        QTest::newRow("SIGHUP") << int(SIGHUP) << "none";
        QTest::newRow("SIGKILL, then the next call starts") << int(SIGKILL) << "started";
    }
    void buildEndsWithTheScript()
    {
        QFETCH(int, sig);
        QFETCH(QString, then);
        auto folder = std::make_unique<TempFolder>();
        const QString build = canonical(folder->path()) + QStringLiteral("/build");
        const auto cleanup = qScopeGuard([&] {
            for (const QString &process : buildProcesses(build))
                ::kill(pid_t(process.section(QLatin1Char(' '), 0, 0).toLongLong()), SIGKILL);
        });
        // The calls' temporary folder, where the compilers keep theirs as well.
        TempFolder tmp;
        const auto scriptsLeft = [&] {
            QStringList left = QDir(tmp.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
            left += QDir(tmp.path()).entryList({QStringLiteral("tmp.*")}, QDir::Files | QDir::Hidden);
            const QDir runFolders(build + QStringLiteral("/run"));
            for (const QString &run : runFolders.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
                left += QDir(runFolders.filePath(run)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
            return left;
        };
        ScriptCall first(QStringLiteral("Tollend"), *folder, 1, build, Path::Whole, compilerLauncher());
        if (sig == SIGKILL)
            first.useTemporaryFolder(tmp.path());
        first.begin(Seen::Request);
        // The configure step first, on a loaded machine.
        QVERIFY2(waitUntil([&] { return first.script().state() == QProcess::NotRunning || compilerRuns(build); },
                           180000),
                 qPrintable(first.output()));
        QVERIFY2(first.script().state() == QProcess::Running, qPrintable(first.output()));

        QElapsedTimer clock;
        clock.start();
        ::kill(pid_t(first.script().processId()), sig);
        QVERIFY2(first.script().waitForFinished(5000), qPrintable(buildProcesses(build).join(QLatin1Char('\n'))));
        QStringList left;
        QVERIFY2(waitUntil([&] {
                     left = buildProcesses(build);
                     return left.isEmpty();
                 }, qMax(0, 5000 - int(clock.elapsed()))),
                 qPrintable(left.join(QLatin1Char('\n'))));
        if (sig == SIGKILL) {
            QCOMPARE(first.script().exitStatus(), QProcess::CrashExit);
            QCOMPARE(first.script().exitCode(), sig);
        } else {
            QCOMPARE(first.script().exitStatus(), QProcess::NormalExit);
            QCOMPARE(first.script().exitCode(), 128 + sig);
        }
        if (then == QLatin1String("none"))
            return;
        if (then == QLatin1String("started")) {
            QCOMPARE(scriptsLeft(), QStringList());
            ScriptCall again(QStringLiteral("Tollend"), *folder, 2, build, Path::Whole, compilerLauncher());
            again.useTemporaryFolder(tmp.path());
            again.begin(Seen::Request);
            QVERIFY2(waitUntil([&] { return again.script().state() == QProcess::NotRunning || compilerRuns(build); }, 180000),
                     qPrintable(again.output()));
            QVERIFY2(again.script().state() == QProcess::Running, qPrintable(again.output()));
            QCOMPARE(scriptsLeft(), QStringList());
            ::kill(pid_t(again.script().processId()), SIGTERM);
            QVERIFY2(again.script().waitForFinished(5000), qPrintable(buildProcesses(build).join(QLatin1Char('\n'))));
            QCOMPARE(again.script().exitCode(), 128 + SIGTERM);
            QVERIFY(waitUntil([&] { return buildProcesses(build).isEmpty(); }, 5000));
            return;
        }

        // The whole build of the program and the simulator, on a loaded machine.
        ScriptCall next(QStringLiteral("Tollend"), *folder, 2, build, Path::Whole, compilerLauncher());
        QVERIFY2(next.start(Seen::Request, 480000), qPrintable(next.output()));
        QVERIFY2(next.interrupt(), qPrintable(next.output()));
        QCOMPARE(next.script().exitCode(), 128 + SIGINT);
        m_builtNinjaFolder = std::move(folder);
    }

    // A build folder another tool set up with another generator: the script
    // configures and builds there with that generator, and a name that is no
    // program gets its message, not CMake's complaint about the generator.
    // A folder set up for another source tree gets one line saying which and
    // what to do.
    void buildFolderOfAnotherSetUp_data()
    {
        QTest::addColumn<bool>("otherTree");
        QTest::newRow("Unix Makefiles") << false;
        QTest::newRow("another source tree") << true;
    }
    void buildFolderOfAnotherSetUp()
    {
        QFETCH(bool, otherTree);
        TempFolder folder;
        const QString build = folder.filePath(QStringLiteral("build"));
        if (otherTree) {
            QVERIFY(!folder.writeFile(QStringLiteral("build/CMakeCache.txt"),
                                      "CMAKE_GENERATOR:INTERNAL=Ninja\nCMAKE_HOME_DIRECTORY:INTERNAL=/elsewhere/corvalde\n")
                         .isEmpty());
        } else {
            corvalde::ChildProcess cmake;
            cmake.setProcessChannelMode(QProcess::MergedChannels);
            cmake.start(QStringLiteral("cmake"), {QStringLiteral("-S"), kTree, QStringLiteral("-B"), build,
                                                  QStringLiteral("-G"), QStringLiteral("Unix Makefiles"),
                                                  QStringLiteral("-DCMAKE_BUILD_TYPE=RelWithDebInfo")});
            QVERIFY(cmake.waitForFinished(180000));
            QVERIFY2(cmake.exitCode() == 0, cmake.readAll().right(2000).constData());
        }
        ScriptCall run(QStringLiteral("Nobody"), folder, 1, build);
        QVERIFY(!run.start(Seen::Request));
        QCOMPARE(run.script().exitStatus(), QProcess::NormalExit);
        QCOMPARE(run.script().exitCode(), 2);
        QVERIFY2(!run.output().contains(QStringLiteral("Does not match the generator")), qPrintable(run.output()));
        if (otherTree) {
            const QString said = QStringLiteral("The build folder %1 was set up for the source tree /elsewhere/corvalde; "
                                                "remove it or name another one with CORVALDE_BUILD_DIR.\n")
                                     .arg(build);
            QCOMPARE(run.output(), QStringLiteral("run.sh: ") + said);
            // The build script, which the test script builds with, says the same as its own.
            corvalde::ChildProcess buildScript;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("CORVALDE_BUILD_DIR"), build);
            buildScript.setProcessEnvironment(env);
            buildScript.setProcessChannelMode(QProcess::MergedChannels);
            buildScript.start(kTree + QStringLiteral("/tools/build.sh"), QStringList());
            QVERIFY(buildScript.waitForFinished(30000));
            QCOMPARE(buildScript.exitCode(), 2);
            QCOMPARE(QString::fromLocal8Bit(buildScript.readAll()), said);
            return;
        }
        QVERIFY2(run.output().contains(QStringLiteral("No program named Nobody in this build.")), qPrintable(run.output()));
        QFile cache(build + QStringLiteral("/CMakeCache.txt"));
        QVERIFY(cache.open(QIODevice::ReadOnly));
        QVERIFY(cache.readAll().contains("\nCMAKE_GENERATOR:INTERNAL=Unix Makefiles\n"));
        QVERIFY(!QFile::exists(build + QStringLiteral("/build.ninja")));
    }

    // A reader of the script's output that goes away (head -c1 takes one
    // byte and ends) stops no start: the script's lines and what its build
    // prints go to standard error, and a line that cannot be written any
    // more is dropped. Tollend starts, polls its simulator until it is ended
    // (Ctrl+C), and the script, Tollend and the simulator end.
    void readerGoneStopsNoStart_data()
    {
        QTest::addColumn<QString>("line"); // the shell's command line, the script as $0
        QTest::newRow("tools/run.sh Tollend | head -c1") << "\"$0\" Tollend | head -c1";
        QTest::newRow("tools/run.sh Tollend 2>&1 | head -c1") << "\"$0\" Tollend 2>&1 | head -c1";
    }
    void readerGoneStopsNoStart()
    {
        QFETCH(QString, line);
        startsWithTheReaderGone(kBuild, line, 180000);
    }

    // The same while the build has work to do, which it prints: the whole
    // first build of a Makefile folder, and in a Ninja and a Makefile folder
    // the build after a source changed (Tollend's objects made older than
    // their sources; the tree itself is left as it is). What the build
    // prints goes to the reader that has gone, and neither the build nor
    // the start stops.
    void readerGoneStopsNoBuild_data()
    {
        QTest::addColumn<QString>("generator");
        QTest::newRow("Ninja") << "Ninja";
        QTest::newRow("Unix Makefiles") << "Unix Makefiles";
    }
    void readerGoneStopsNoBuild()
    {
        QFETCH(QString, generator);
        const QByteArray treeBefore = gitStatus(kTree);
        // The Ninja folder buildEndsWithTheScript built, where it ran.
        std::unique_ptr<TempFolder> folder;
        if (generator == QLatin1String("Ninja"))
            folder = std::move(m_builtNinjaFolder);
        if (!folder)
            folder = std::make_unique<TempFolder>();
        const QString build = canonical(folder->path()) + QStringLiteral("/build");
        const auto cleanup = qScopeGuard([&] {
            for (const QString &process : buildProcesses(build))
                ::kill(pid_t(process.section(QLatin1Char(' '), 0, 0).toLongLong()), SIGKILL);
        });
        const QString line = QStringLiteral("\"$0\" Tollend 2>&1 | head -c1");
        if (!QFile::exists(build + QStringLiteral("/bin/Tollend"))) {
            if (!QFile::exists(build + QStringLiteral("/CMakeCache.txt"))) {
                corvalde::ChildProcess cmake;
                cmake.setProcessChannelMode(QProcess::MergedChannels);
                QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
                const QString launcher = compilerLauncher();
                if (!launcher.isEmpty()) {
                    env.insert(QStringLiteral("CMAKE_CXX_COMPILER_LAUNCHER"), launcher);
                    env.insert(QStringLiteral("CMAKE_C_COMPILER_LAUNCHER"), launcher);
                }
                cmake.setProcessEnvironment(env);
                cmake.start(QStringLiteral("cmake"), {QStringLiteral("-S"), kTree, QStringLiteral("-B"), build,
                                                      QStringLiteral("-G"), generator,
                                                      QStringLiteral("-DCMAKE_BUILD_TYPE=RelWithDebInfo"),
                                                      QStringLiteral("-DCORVALDE_PCH=ON"), QStringLiteral("-DCORVALDE_UNITY=ON")});
                QVERIFY(cmake.waitForFinished(180000));
                QVERIFY2(cmake.exitCode() == 0, cmake.readAll().right(2000).constData());
            }
            // Its whole first build, on a loaded machine.
            startsWithTheReaderGone(build, line, 480000);
            if (QTest::currentTestFailed())
                return;
        }
        // A source changed since its object was made.
        QStringList objects;
        QDirIterator it(build + QStringLiteral("/tollend/CMakeFiles/Tollend.dir"), {QStringLiteral("*.o")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            objects << it.next();
        QVERIFY2(!objects.isEmpty(), qPrintable(build));
        const timespec old[2] = {{946684800, 0}, {946684800, 0}}; // 2000-01-01
        for (const QString &object : qAsConst(objects))
            QVERIFY(::utimensat(AT_FDCWD, QFile::encodeName(object).constData(), old, 0) == 0);
        startsWithTheReaderGone(build, line, 300000);
        if (QTest::currentTestFailed())
            return;
        // Built again.
        for (const QString &object : qAsConst(objects))
            QVERIFY2(QFileInfo(object).lastModified().date().year() > 2000, qPrintable(object));
        QCOMPARE(gitStatus(kTree), treeBefore);
    }

    // Tollend under the script whose output is a pipe nobody reads any more
    // (full), sent SIGTERM once: gone within 11 s, however its quit blocks on
    // the pipe. The script's line about it, which cannot be written, holds
    // neither the script nor its simulator.
    void fullOutputEndsOnSigterm()
    {
#ifndef Q_OS_UNIX
        QSKIP("a named pipe of the system's own");
#else
        TempFolder folder;
        const QString record = folder.filePath(QStringLiteral("record"));
        StalledOutput output(folder.path());
        QVERIFY(output.isOpen());
        corvalde::ChildProcess script;
        script.setProcessEnvironment(callEnvironment(kBuild, Path::Whole, record));
        script.setWorkingDirectory(kTree);
        script.setStandardOutputFile(output.path());
        script.setStandardErrorFile(output.path());
        script.start(QStringLiteral("setsid"), {kScript, QStringLiteral("Tollend")});
        QVERIFY(script.waitForStarted(5000));
        QList<qint64> tollend;
        const auto stop = qScopeGuard([&] {
            for (qint64 pid : qAsConst(tollend))
                ::kill(pid_t(pid), SIGKILL);
            if (script.state() != QProcess::NotRunning)
                ::kill(-pid_t(script.processId()), SIGKILL);
            script.waitForFinished(5000);
        });
        const auto simulators = [&] {
            return processes([&](const QStringList &c, const QString &) { return c.contains(record); });
        };
        // Read while Tollend starts and takes its first answers.
        const QByteArray &said = output.said;
        QVERIFY2(waitUntil([&] {
                     output.read();
                     tollend = tollendOf(script.processId());
                     return script.state() == QProcess::NotRunning || (tollend.size() == 1 && requestsIn(record) >= 1);
                 }, 180000),
                 said.constData());
        QVERIFY2(script.state() == QProcess::Running && tollend.size() == 1, said.constData());
        QVERIFY2(said.contains("simulated radio extender on "), said.constData());

        QVERIFY(output.fill());
        QElapsedTimer clock;
        clock.start();
        ::kill(pid_t(tollend.first()), SIGTERM);
        const auto gone = [&] { return corvalde::testing::parentOf(tollend.first()) != script.processId(); };
        QVERIFY2(waitUntil(gone, 11000), qPrintable(QStringLiteral("%1 ms after SIGTERM").arg(clock.elapsed())));
        if (!gone())
            ::kill(pid_t(tollend.first()), SIGKILL);
        QVERIFY(waitUntil(gone, 5000));

        // Its script and simulator end with it, nobody reading.
        clock.restart();
        QVERIFY2(script.waitForFinished(8000), qPrintable(QStringLiteral("script still there after %1 ms").arg(clock.elapsed())));
        QCOMPARE(script.exitStatus(), QProcess::NormalExit);
        QVERIFY2(script.exitCode() > 128, qPrintable(QString::number(script.exitCode()))); // as Tollend ended: by a signal
        QVERIFY(waitUntil([&] { return simulators().isEmpty(); }, 5000));
#endif
    }

    // Nebrix run twice on its simulator: it runs in its run folder of the
    // build, whose Setting.cfg names that run's port; a log saved where its
    // save dialog suggests (its current folder) is still there after the
    // program ends, also after the next run, and the source tree is left as it was.
    void nebrixKeepsWhatItSaves()
    {
        const QByteArray treeBefore = gitStatus(kTree);
        const QString nebrix = canonical(builtProgram(QStringLiteral("Vuvudizuvava Grelt-T2/Nebrix")));
        QVERIFY(!nebrix.isEmpty());
        const QString runFolder = kBuild + QStringLiteral("/run/Nebrix");
        TempFolder folder;
        QStringList saved;
        const auto cleanup = qScopeGuard([&] {
            for (const QString &path : qAsConst(saved))
                QFile::remove(path);
        });
        for (int call = 1; call <= 2; ++call) {
            ScriptCall run(QStringLiteral("Nebrix"), folder, call);
            QVERIFY2(run.start(Seen::Request), qPrintable(run.output()));
            const QRegularExpressionMatch port =
                QRegularExpression(QStringLiteral("^run\\.sh: simulated fog generator on (%1/fog-[0-9a-f]{6})$")
                                       .arg(QRegularExpression::escape(corvalde::sim::PtyPair::portFolder())),
                                   QRegularExpression::MultilineOption).match(run.said());
            QVERIFY2(port.hasMatch(), qPrintable(run.output()));
            const QString cwd = canonical(runFolder);
            QCOMPARE(processes([&](const QStringList &c, const QString &in) {
                         return in == cwd && canonical(c.value(0)) == nebrix;
                     }).size(), 1);
            QFile setting(cwd + QStringLiteral("/Setting.cfg"));
            QVERIFY(setting.open(QIODevice::ReadOnly));
            QVERIFY(setting.readAll().contains("\nLast_Name_Port=\"" + port.captured(1).toLocal8Bit() + "\"\n"));
            // The save dialog suggests the program's current folder.
            saved << cwd + QStringLiteral("/log-%1.csv").arg(QCoreApplication::applicationPid() * 10 + call);
            QFile log(saved.last());
            QVERIFY(log.open(QIODevice::WriteOnly));
            QVERIFY(log.write("Журнал событий\n") > 0);
            log.close();
            QVERIFY2(run.interrupt(), qPrintable(run.output()));
            for (const QString &path : qAsConst(saved))
                QVERIFY2(QFile::exists(path), qPrintable(path));
        }
        QCOMPARE(gitStatus(kTree), treeBefore);
    }
};

CORVALDE_TEST_MAIN(TestRunScriptPath)
#include "tst_run_script_path.moc"
