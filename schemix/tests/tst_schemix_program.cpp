/*
 * Starts the built Schemix program as a child process and judges it from outside: by /proc, its
 * error output, its settings file and the requests that reach a simulated coordinator. Both cases
 * point HOME and XDG_CONFIG_HOME into a temporary folder and use the offscreen platform, so a run
 * needs no display and keeps its settings apart from the user's. One case watches an idle editor
 * for two seconds, the other ends it with SIGTERM and reads back what it stored. The environment
 * must be complete before start(), as the child gets its copy then.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>

#include <csignal>

#include "common/core/childprocess.h"
#include "common/serial/serialports.h"
#include "testing/sim/radio/radiosystemsim.h"
#include "testing/support/processrunner.h"
#include "testing/support/signalwait.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"
#include "testing/support/windowdriver.h"

using corvalde::sim::RadioSystemSim;
using corvalde::testing::builtProgram;
using corvalde::testing::settle;
using corvalde::testing::TempFolder;
using corvalde::testing::waitUntil;

namespace {

// Children of a running process, over all its threads (Linux).
QStringList childrenOf(qint64 pid, bool *readable)
{
    // The kernel lists a child under the thread that started it, so reading the main thread alone
    // would miss children started elsewhere.
    QStringList children;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    const QStringList ids = tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    *readable = !ids.isEmpty();
    for (const QString &id : ids) {
        QFile file(tasks.filePath(id + QStringLiteral("/children")));
        // A thread may end between the listing and this open. The look then counts as not
        // readable, but the remaining threads are still read.
        if (!file.open(QIODevice::ReadOnly)) {
            *readable = false;
            continue;
        }
        // The pids are separated by spaces with one more at the end; skipping empty parts keeps
        // that last space from adding an empty entry.
        children += QString::fromLatin1(file.readAll()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }
    return children;
}

} // namespace

// The built program is the editor: the engine is linked in but never started,
// so a radio coordinator on a listed port is left alone.
class TestSchemixProgram : public QObject
{
    Q_OBJECT

private slots:
    // Proves an absence: no child process, no request at the simulator, no shared-memory key file.
    // The watch says something only once the window code is known to run, so the wait for its log
    // lines comes first.
    void editorLeavesTheListedPortAlone()
    {
        if (!QFile::exists(QStringLiteral("/proc/self/task")))
            QSKIP("no /proc to list the program's children");
        // Has to run before the editor starts, because its port path goes into the child's
        // environment.
        RadioSystemSim sim;
        sim.coordinatorAddress = 2;
        QString error;
        QVERIFY2(sim.start(&error), qPrintable(error));
        TempFolder home;
        QVERIFY(home.isValid());

        corvalde::ChildProcess schemix;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QString::fromLatin1(corvalde::kExtraPortsVariable), sim.portPath());
        // Settings of the run stay in its own folder.
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        // The start-up wait below looks for the lines of this logging category in the error
        // output.
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("MainWindow.debug=true"));
        // A shared-memory segment leaves its key file in the temporary folder:
        // one of the run's own, as pseudo-terminal numbers and keys are shared
        // with everything else running.
        const QDir tmp(home.filePath(QStringLiteral("tmp")));
        QVERIFY(tmp.mkpath(QStringLiteral(".")));
        env.insert(QStringLiteral("TMPDIR"), tmp.path());
        schemix.setProcessEnvironment(env);
        schemix.setWorkingDirectory(home.path());
        schemix.setProcessChannelMode(QProcess::SeparateChannels);
        schemix.start(builtProgram(QStringLiteral("Schemix")), QStringList());
        QVERIFY2(schemix.waitForStarted(5000), qPrintable(schemix.errorString()));

        QByteArray err;
        // Also stops when the process is gone, since no log line can follow then. That is why the
        // state is checked once more after the wait.
        const bool up = waitUntil(
            [&] {
                err += schemix.readAllStandardError();
                return schemix.state() != QProcess::Running || err.contains("[MainWindow]")
                    || err.contains("[GuiSchemeLoader]");
            },
            15000);
        QVERIFY2(up && schemix.state() == QProcess::Running, err.constData());

        // A moment in which a running engine would have found the port at once.
        QStringList children;
        QStringList segments;
        // A single failed look spoils the run: an empty list that could not be read would
        // otherwise pass as proof of no children.
        bool readable = true;
        const auto look = [&] {
            segments += tmp.entryList({QStringLiteral("qipc_*")}, QDir::Files);
        };
        // Here running into the timeout is the wanted result. Each poll adds to the lists, so a
        // child or segment that lives only for a moment can still be caught.
        const bool ended = waitUntil(
            [&] {
                bool ok = false;
                children += childrenOf(schemix.processId(), &ok);
                readable = readable && ok;
                look();
                return schemix.state() != QProcess::Running;
            },
            2000);
        QVERIFY2(!ended, err.constData());
        QVERIFY(readable);
        // A kill leaves the program no chance to tidy up, so a key file still present at this
        // point remains for the last look() below.
        schemix.kill();
        QVERIFY(schemix.waitForFinished(5000));
        settle(100); // whatever was on its way to the simulator

        QVERIFY2(children.isEmpty(), qPrintable(children.join(QLatin1Char(' '))));
        QVERIFY(sim.requests().isEmpty());
        QVERIFY(sim.decodedRequests().isEmpty());
        look();
        QVERIFY2(segments.isEmpty(), qPrintable(segments.join(QLatin1Char(' '))));
    }

    // Ended by a signal, it stores its window's geometry and state as a close
    // does, and asks nothing.
    void signalStoresTheWindow()
    {
        TempFolder home;
        QVERIFY(home.isValid());
        // QSettings builds this path itself from the configuration folder, the organisation as
        // folder name and the application as file name.
        const QString ini = home.filePath(QStringLiteral("config/Morvane/Vuvudizuvava Schemix.ini"));
        corvalde::ChildProcess schemix;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QString::fromLatin1(corvalde::kExtraPortsVariable), QString());
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        // Changes the environment through the pointer, so it must come before
        // setProcessEnvironment(), which stores a copy.
        corvalde::testing::WindowDriver::load(&env, home.path());
        schemix.setProcessEnvironment(env);
        schemix.setWorkingDirectory(home.path());
        schemix.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        schemix.start(builtProgram(QStringLiteral("Schemix")), QStringList());
        QVERIFY2(schemix.waitForStarted(5000), qPrintable(schemix.errorString()));
        corvalde::testing::WindowDriver driver(home.path(), QStringLiteral("Schemix"));
        QVERIFY2(waitUntil([&] { return driver.noted("shown cc::gui::kvo::MainWindow Schemix v"); }, 20000),
                 driver.notes().join('\n').constData());
        // Nothing is stored yet, so the geometry found after the signal can only have been written
        // on the way out.
        QVERIFY(!QSettings(ini, QSettings::IniFormat).contains(QStringLiteral("main_window/window_geometry")));

        ::kill(pid_t(schemix.processId()), SIGTERM);
        QVERIFY(schemix.waitForFinished(10000));
        // After its quit, by the signal itself.
        QCOMPARE(schemix.exitStatus(), QProcess::CrashExit);
        // On Unix, QProcess gives the signal's number as the exit code of a process that a signal
        // ended.
        QCOMPARE(schemix.exitCode(), int(SIGTERM));
        // Opened only after the process has finished, so the values read are the final ones.
        QSettings stored(ini, QSettings::IniFormat);
        // What saveGeometry() writes begins with its magic number.
        QVERIFY(stored.value(QStringLiteral("main_window/window_geometry")).toByteArray().startsWith("\x01\xd9\xd0\xcb"));
        QVERIFY(!stored.value(QStringLiteral("main_window/window_state")).toByteArray().isEmpty());
        QVERIFY(stored.value(QStringLiteral("main_window/size")).toSize().isValid());
        // canonicalPath() resolves links and relative parts, so two spellings of the same folder
        // compare equal.
        QCOMPARE(QDir(stored.value(QStringLiteral("last_profile")).toString()).canonicalPath(),
                 QDir(corvalde::testing::binDir() + QStringLiteral("/profiles/default")).canonicalPath());
        // A note about another window would mean that a question was shown while quitting.
        for (const QByteArray &line : driver.notes())
            QVERIFY2(line.startsWith("shown cc::gui::kvo::MainWindow "), line.constData());
    }
};

CORVALDE_TEST_MAIN(TestSchemixProgram)
#include "tst_schemix_program.moc"
