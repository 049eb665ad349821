#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>

#include <csignal>

#include "common/serialports.h"
#include "testing/sim/ptypair.h"
#include "testing/support/childprocess.h"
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

// One call of "tools/run.sh <program>" through its whole path: the build
// folder this test was built in, configured and built already, so that the
// configure and build steps check and find nothing to do.
class ScriptCall
{
public:
    ScriptCall(const QString &program, const TempFolder &folder, int call, const QString &build = kBuild)
        : m_program(program)
    {
        m_record = folder.filePath(QStringLiteral("record-%1-%2").arg(program).arg(call));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("CORVALDE_BUILT"));
        env.remove(QLatin1String(corvalde::kExtraPortsVariable));
        env.insert(QStringLiteral("CORVALDE_BUILD_DIR"), build);
        env.insert(QStringLiteral("CORVALDE_SIM_RECORD"), m_record);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // A window that is painted says so on the program's error output.
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.widgets.painting=true"));
        m_script.setProcessEnvironment(env);
        m_script.setWorkingDirectory(kTree);
    }
    ~ScriptCall()
    {
        if (m_script.state() != QProcess::NotRunning) {
            ::kill(-pid_t(m_script.processId()), SIGKILL);
            m_script.waitForFinished(5000);
        }
    }

    // Starts the script as from a terminal (a process group of its own) and
    // waits until the program shows it started.
    bool start(Seen seen)
    {
        m_script.start(QStringLiteral("setsid"), {kScript, m_program});
        if (!m_script.waitForStarted(5000))
            return false;
        const auto started = [&] {
            return seen == Seen::Request ? firstRequestRecorded() : m_errors.contains("Flushing QRegion");
        };
        waitUntil([&] {
            read();
            return m_script.state() == QProcess::NotRunning || started();
        }, 180000); // a first configure step on a loaded machine
        return m_script.state() != QProcess::NotRunning && started();
    }
    // Ctrl+C; true once the script, its program and its simulator have ended.
    bool interrupt()
    {
        ::kill(-pid_t(m_script.processId()), SIGINT);
        const bool ended = m_script.waitForFinished(15000);
        read();
        return ended && waitUntil([&] {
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
    QString said() const { return QString::fromLocal8Bit(m_output); }
    QProcess &script() { return m_script; }

private:
    void read()
    {
        m_output += m_script.readAllStandardOutput();
        m_errors += m_script.readAllStandardError();
    }
    QString m_program;
    QString m_record;
    corvalde::testing::ChildProcess m_script;
    QByteArray m_output;
    QByteArray m_errors;
};

// The canonical path of a file, or an empty string.
QString canonical(const QString &path)
{
    return QFileInfo(path).canonicalFilePath();
}

} // namespace

// tools/run.sh as a new user runs it after "tools/run.sh Tollend" once: no
// already built folder named, every step of the script taken on every call.
class TestRunScriptPath : public QObject
{
    Q_OBJECT

    // Files beside the built programs that the script writes; put back as they were.
    QMap<QString, QByteArray> m_kept;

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

    // Every call starts its program: its simulator's first request is
    // recorded, or, where nothing is asked of a device at start, its first
    // window is painted. Once for each kind of program the script knows, and
    // twenty calls in a row for three of them.
    void everyCallStarts_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<int>("calls");
        QTest::addColumn<bool>("window"); // else a request
        QTest::newRow("Tollend: port file in the run folder, 20 calls") << "Tollend" << 20 << false;
        QTest::newRow("Sentrel: port stored beside it, 20 calls") << "Sentrel" << 20 << true;
        QTest::newRow("Relvane: simulator alone, 20 calls") << "Relvane" << 20 << false;
        QTest::newRow("Celvaro: simulator with options") << "Celvaro" << 1 << true;
        QTest::newRow("Varnock: ini in the run folder") << "Varnock" << 1 << false;
        QTest::newRow("Nebrix: setting in the run folder, built in a sub-folder") << "Nebrix" << 1 << false;
        QTest::newRow("Drevick: example command line") << "Drevick" << 1 << true;
        QTest::newRow("Schemix: alone") << "Schemix" << 1 << true;
    }
    void everyCallStarts()
    {
        QFETCH(QString, program);
        QFETCH(int, calls);
        QFETCH(bool, window);
        const Seen seen = window ? Seen::Window : Seen::Request;
        TempFolder folder;
        for (int call = 1; call <= calls; ++call) {
            ScriptCall run(program, folder, call);
            QVERIFY2(run.start(seen), qPrintable(QStringLiteral("call %1: %2").arg(call).arg(run.output())));
            QVERIFY2(!run.output().contains(QStringLiteral("No program named")), qPrintable(run.output()));
            QVERIFY2(run.interrupt(), qPrintable(QStringLiteral("call %1: %2").arg(call).arg(run.output())));
        }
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
            corvalde::testing::ChildProcess cmake;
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
            QCOMPARE(run.output(), said);
            // The build script, which the test script builds with, says the same.
            corvalde::testing::ChildProcess buildScript;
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
                QRegularExpression(QStringLiteral("^simulated fog generator on (%1/fog-[0-9a-f]{6})$")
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
