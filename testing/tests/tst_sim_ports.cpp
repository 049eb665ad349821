#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>

#include <csignal>
#include <fcntl.h>
#include <list>
#include <memory>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/core/childprocess.h"
#include "common/serial/serialports.h"
#include "testing/sim/ptypair.h"
#include "testing/sim/radio/radiosystemsim.h"
#include "testing/support/lineprocess.h"
#include "testing/support/processes.h"
#include "testing/support/processrunner.h"
#include "testing/support/signalwait.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"

using corvalde::sim::PtyPair;
using corvalde::testing::builtProgram;
using corvalde::ChildProcess;
using corvalde::testing::settle;
using corvalde::testing::startTimeOf;
using corvalde::testing::TempFolder;
using corvalde::testing::waitUntil;

namespace {

// The name is there at all, as a link or a file, whether or not anything is behind it.
bool nameExists(const QString &path)
{
    return QFileInfo(path).isSymLink() || QFileInfo::exists(path);
}

// The pseudo-terminal behind a port's link, told from a later one of the same
// number by the time its node was made; a null identity when none is there.
struct NodeIdentity
{
    dev_t device = 0;
    qint64 madeAt = 0;
    bool operator!=(const NodeIdentity &other) const { return device != other.device || madeAt != other.madeAt; }
};
NodeIdentity nodeBehind(const QString &link)
{
    struct stat node = {};
    if (::stat(QFile::encodeName(link).constData(), &node) != 0)
        return {};
    return {node.st_rdev, qint64(node.st_ctim.tv_sec) * 1000000000 + node.st_ctim.tv_nsec};
}

// The requests ("> " lines) of a simulator runner's record that begin with head.
int recordedRequests(const QString &record, const QByteArray &head = QByteArray())
{
    QFile file(record);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    int n = 0;
    for (const QByteArray &line : file.readAll().split('\n'))
        n += line.startsWith("> ") && QByteArray::fromHex(line.mid(2)).startsWith(head);
    return n;
}

// A simulator runner started through the kit, with its port.
struct Runner
{
    ChildProcess process;
    QString port;

    bool start(const QStringList &args)
    {
        process.start(builtProgram(QStringLiteral("corvalde-sim")), args);
        if (!process.waitForStarted(5000) || !waitUntil([&] { return process.canReadLine(); }, 10000))
            return false;
        const QByteArray line = process.readLine().trimmed();
        if (!line.startsWith("PORT "))
            return false;
        port = QString::fromLocal8Bit(line.mid(5));
        return true;
    }
    void stop()
    {
        if (process.state() == QProcess::NotRunning)
            return;
        process.terminate();
        if (!process.waitForFinished(5000)) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
    ~Runner() { stop(); }
};

// Pseudo-terminals of this test that take the numbers below device, so that
// the next one opened anywhere gets device itself once it is free.
class NumberSteer
{
public:
    // False when device could not be freed for the next one (another process has it).
    bool freeFor(const QString &device)
    {
        for (int i = 0; i < 64; ++i) {
            auto pair = std::make_unique<PtyPair>();
            if (!pair->open())
                return false;
            if (pair->devicePath() == device)
                return true; // freed again as it goes
            if (number(pair->devicePath()) > number(device))
                return false;
            m_held.push_back(std::move(pair));
        }
        return false;
    }
    void release() { m_held.clear(); }

private:
    static int number(const QString &device) { return device.section(QLatin1Char('/'), -1).toInt(); }
    std::list<std::unique_ptr<PtyPair>> m_held;
};

} // namespace

// A simulator's port is a name of its own that goes with the simulator, and
// whatever a test starts ends with the test, however the test ends.
class TestSimPorts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
#ifndef Q_OS_LINUX
        QSKIP("pseudo-terminals, parent-death signals and /proc are those of Linux");
#endif
    }

    // The runner prints its port: a link of its own to its pseudo-terminal,
    // named after the device, in the one folder of ports. However the runner
    // ends, the name stops leading to anything; unless it was killed, the
    // name itself is gone, and a killed runner's is swept by the next
    // simulator to start.
    void runnerPortGoesWithIt_data()
    {
        QTest::addColumn<QString>("end");
        QTest::newRow("SIGTERM") << "SIGTERM";
        QTest::newRow("SIGINT (Ctrl+C)") << "SIGINT";
        QTest::newRow("SIGHUP (terminal closed)") << "SIGHUP";
        QTest::newRow("the process that started it ends") << "parent";
        QTest::newRow("SIGKILL") << "SIGKILL";
    }
    void runnerPortGoesWithIt()
    {
        QFETCH(QString, end);
        ChildProcess starter; // for "parent": a shell that starts the runner and ends when told
        Runner runner;
        QString port;
        if (end == QLatin1String("parent")) {
            starter.start(QStringLiteral("/bin/sh"),
                          {QStringLiteral("-c"), QStringLiteral("\"$0\" loop & read line"),
                           builtProgram(QStringLiteral("corvalde-sim"))});
            QVERIFY(starter.waitForStarted(5000));
            QVERIFY(waitUntil([&] { return starter.canReadLine(); }, 10000));
            const QByteArray line = starter.readLine().trimmed();
            QVERIFY2(line.startsWith("PORT "), line.constData());
            port = QString::fromLocal8Bit(line.mid(5));
        } else {
            QVERIFY(runner.start({QStringLiteral("loop")}));
            port = runner.port;
        }
        const QRegularExpression form(QStringLiteral("^%1/loop-[0-9a-f]{6}$")
                                          .arg(QRegularExpression::escape(PtyPair::portFolder())));
        QVERIFY2(form.match(port).hasMatch(), qPrintable(port));
        const QString device = QFileInfo(port).symLinkTarget();
        QVERIFY2(device.startsWith(QLatin1String("/dev/pts/")), qPrintable(device));
        QVERIFY(QFileInfo::exists(port));

        if (end == QLatin1String("parent")) {
            starter.closeWriteChannel();
            QVERIFY(starter.waitForFinished(5000));
            QVERIFY2(waitUntil([&] { return !nameExists(port); }, 5000), qPrintable(port));
            return;
        }
        const int sig = end == QLatin1String("SIGTERM") ? SIGTERM
                        : end == QLatin1String("SIGINT") ? SIGINT
                        : end == QLatin1String("SIGHUP") ? SIGHUP
                                                         : SIGKILL;
        ::kill(pid_t(runner.process.processId()), sig);
        QVERIFY(runner.process.waitForFinished(5000));
        QVERIFY(!QFileInfo::exists(port)); // nothing behind the name
        if (sig != SIGKILL) {
            QCOMPARE(runner.process.exitStatus(), QProcess::NormalExit);
            QVERIFY2(!nameExists(port), qPrintable(port));
            return;
        }
        PtyPair next;
        QVERIFY(next.open());
        QVERIFY2(!nameExists(port), qPrintable(port));
        QVERIFY(nameExists(next.portPath()));
    }

    // A pair made in the test process: its link goes before its pty, when it
    // is closed (a pulled adapter) and when it is destroyed; a name is never
    // used twice.
    void pairPortGoesWithIt_data()
    {
        QTest::addColumn<bool>("destroyed");
        QTest::newRow("closed") << false;
        QTest::newRow("destroyed") << true;
    }
    void pairPortGoesWithIt()
    {
        QFETCH(bool, destroyed);
        auto pair = std::make_unique<PtyPair>();
        QVERIFY(pair->open());
        const QString port = pair->portPath();
        const QString device = pair->devicePath();
        QCOMPARE(QFileInfo(port).symLinkTarget(), device);
        QVERIFY(QFileInfo(port).fileName().startsWith(QLatin1String("pty-")));
        if (destroyed) {
            pair.reset();
        } else {
            pair->close();
            QCOMPARE(pair->portPath(), port); // the name it had, for messages about it
            QVERIFY(!QFileInfo::exists(device));
        }
        QVERIFY(!nameExists(port));
        PtyPair again;
        QVERIFY(again.open());
        QVERIFY(again.portPath() != port);
    }

    // A runner given a port name publishes its port under that name while
    // no other living runner holds it, with a lock beside it for its life: a
    // second one at the same time gets a fresh name of its own, and once the
    // first has ended, also killed, the next one gets the name again. A
    // living link of another owner under the name is left alone.
    void keptPortName()
    {
        const QString name = QStringLiteral("loop-kept%1").arg(QCoreApplication::applicationPid());
        const QString kept = PtyPair::portFolder() + QLatin1Char('/') + name;
        const QString lock = PtyPair::portFolder() + QStringLiteral("/.") + name + QStringLiteral(".lock");
        const QRegularExpression fresh(QStringLiteral("^%1/loop-[0-9a-f]{6}$")
                                           .arg(QRegularExpression::escape(PtyPair::portFolder())));
        const QStringList args{QStringLiteral("loop"), QStringLiteral("--port-name"), name};
        PtyPair other; // the owner of a link under the name, last
        const auto cleanup = qScopeGuard([&] {
            if (other.isOpen() && QFileInfo(kept).symLinkTarget() == other.devicePath())
                QFile::remove(kept);
        });

        auto first = std::make_unique<Runner>();
        QVERIFY(first->start(args));
        QCOMPARE(first->port, kept);
        const QString firstDevice = QFileInfo(kept).symLinkTarget();
        QVERIFY(QFileInfo::exists(kept));
        QVERIFY(QFile::exists(lock));
        {
            Runner second;
            QVERIFY(second.start(args));
            QVERIFY2(fresh.match(second.port).hasMatch(), qPrintable(second.port));
            QCOMPARE(QFileInfo(kept).symLinkTarget(), firstDevice);
        }
        first->stop();
        QVERIFY(!nameExists(kept));
        QVERIFY(!QFile::exists(lock));

        Runner third;
        QVERIFY(third.start(args));
        QCOMPARE(third.port, kept);
        // Its pty's number stays taken after it is killed, so that the link it
        // leaves leads nowhere rather than to another process's pty.
        const int held = ::open(QFile::encodeName(kept).constData(), O_RDWR | O_NOCTTY);
        QVERIFY(held >= 0);
        const auto release = qScopeGuard([held] { ::close(held); });
        ::kill(pid_t(third.process.processId()), SIGKILL);
        QVERIFY(third.process.waitForFinished(5000));
        // The link leads nowhere (or is gone: any simulator that starts
        // meanwhile, another test's too, sweeps such links).
        QVERIFY(!QFileInfo::exists(kept));
        QVERIFY(QFile::exists(lock)); // a lock nobody holds
        Runner fourth;
        QVERIFY(fourth.start(args));
        QCOMPARE(fourth.port, kept);
        QVERIFY(QFileInfo::exists(kept));
        fourth.stop();
        QVERIFY(!nameExists(kept));
        QVERIFY(!QFile::exists(lock));

        QVERIFY(other.open());
        QVERIFY(QFile::link(other.devicePath(), kept));
        Runner fifth;
        QVERIFY(fifth.start(args));
        QVERIFY2(fresh.match(fifth.port).hasMatch(), qPrintable(fifth.port));
        QCOMPARE(QFileInfo(kept).symLinkTarget(), other.devicePath());
    }

    // A port name that would leave the folder of ports, or hide among its
    // locks, is refused with a message.
    void badPortNameRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("another folder") << "../loop";
        QTest::newRow("a folder below") << "run/loop";
        QTest::newRow("hidden") << ".loop";
        QTest::newRow("empty") << "";
    }
    void badPortNameRefused()
    {
        QFETCH(QString, name);
        const corvalde::testing::ProcessResult run = corvalde::testing::runProcess(
            builtProgram(QStringLiteral("corvalde-sim")), {QStringLiteral("loop"), QStringLiteral("--port-name=") + name});
        QVERIFY(run.finished);
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains("Bad --port-name"), run.err.constData());
        QVERIFY(run.out.isEmpty());
    }

    // A link that a killed owner left, pointing at the number a new
    // simulator takes, is gone before that simulator publishes its own; the
    // link of a living owner stays.
    void staleLinkSwept()
    {
        PtyPair living;
        QVERIFY(living.open());
        QString device;
        {
            PtyPair killed;
            QVERIFY(killed.open());
            device = killed.devicePath();
        }
        const QString stale = PtyPair::portFolder() + QStringLiteral("/radio-%1")
                                                           .arg(QCoreApplication::applicationPid() % 0x1000000, 6, 16,
                                                                QLatin1Char('0'));
        QVERIFY(QFile::link(device, stale));
        const auto removeStale = qScopeGuard([&] { QFile::remove(stale); });
        // Before the next one starts, the number is free or another pty has it already.
        corvalde::sim::RadioSystemSim next;
        QVERIFY(next.start());
        QVERIFY2(!nameExists(stale), qPrintable(stale));
        QVERIFY(QFileInfo::exists(living.portPath()));
        QVERIFY(QFileInfo(next.portPath()).fileName().startsWith(QLatin1String("radio-")));
    }

    // Relvane left polling the port of a simulator that ended (its
    // coordinator choice tries its ports again and again) never reaches the
    // simulator started after it, even on the same pseudo-terminal: the old
    // name leads nowhere, and the new simulator's record holds no request.
    void programLeftPollingNeverReachesTheNext()
    {
        TempFolder folder;
        const QString firstRecord = folder.filePath(QStringLiteral("first"));
        const QString secondRecord = folder.filePath(QStringLiteral("second"));
        // Declared before the program, which stops first.
        Runner first;
        Runner second;
        QVERIFY(first.start({QStringLiteral("radio"), QStringLiteral("--record"), firstRecord}));
        const QString device = QFileInfo(first.port).canonicalFilePath();

        const QString relvaneCopy = folder.filePath(QStringLiteral("Relvane"));
        QVERIFY(QFile::copy(builtProgram(QStringLiteral("Relvane")), relvaneCopy));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QLatin1String(corvalde::kExtraPortsVariable), first.port);
        ChildProcess relvane;
        relvane.setProcessEnvironment(env);
        relvane.setStandardOutputFile(QProcess::nullDevice());
        relvane.start(relvaneCopy, {QStringLiteral("ENG")});
        QVERIFY(relvane.waitForStarted(5000));
        const auto stopRelvane = qScopeGuard([&] {
            relvane.kill();
            relvane.waitForFinished(5000);
        });
        // The coordinator choice found the coordinator and checks it every second.
        const QByteArray coordinatorCheck = QByteArray::fromHex("c10601000161");
        QVERIFY(waitUntil([&] { return recordedRequests(firstRecord, coordinatorCheck) >= 2; }, 60000));

        first.stop();
        QVERIFY(!nameExists(first.port));
        relvane.readAllStandardError();
        // The next simulator on the very pseudo-terminal the first one had, where the system allows it.
        bool same = false;
        for (int attempt = 0; attempt < 10 && !same; ++attempt) {
            if (attempt > 0)
                settle(300); // Relvane may still hold the old pty open
            second.stop();
            NumberSteer steer;
            if (!steer.freeFor(device))
                continue;
            QVERIFY(second.start({QStringLiteral("radio"), QStringLiteral("--record"), secondRecord}));
            same = QFileInfo(second.port).canonicalFilePath() == device;
        }
        if (!same)
            QSKIP("other processes keep taking the first simulator's pseudo-terminal");
        QVERIFY(second.port != first.port);

        // Relvane goes on trying the old port, which is not there.
        const QByteArray tried = "cannot open \"" + QFile::encodeName(first.port) + '"';
        QByteArray errors;
        QVERIFY2(waitUntil([&] {
                     errors += relvane.readAllStandardError();
                     return errors.count(tried) >= 3;
                 }, 30000),
                 errors.right(2000).constData());

        QCOMPARE(relvane.state(), QProcess::Running);
        QCOMPARE(recordedRequests(secondRecord), 0);
    }

    // What a test and the programs it starts store in the user's settings
    // (Schemix its window on a close or a signal) lands in the test's own
    // temporary folder, which goes with it, never in the user's.
    void settingsStayInTheTestsFolder()
    {
        const QString own = QDir::tempPath() + QLatin1Char('/');
        QSettings mine(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Morvane"), QStringLiteral("check"));
        QVERIFY2(mine.fileName().startsWith(own), qPrintable(mine.fileName()));
        ChildProcess child;
        child.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("printf %s \"$XDG_CONFIG_HOME\"")});
        QVERIFY(child.waitForFinished(10000));
        const QString theirs = QDir(QFile::decodeName(child.readAllStandardOutput())).absolutePath();
        QVERIFY2((theirs + QLatin1Char('/')).startsWith(own), qPrintable(theirs));
    }

    // A test killed in the middle of a window test: the simulator and the
    // program it started through the kit, the program it started as the
    // suite's programs start theirs, its own simulator's port, its
    // temporary folder and the shared memory it and its child held, also
    // where no key file names a segment, all go with it.
    void killedTestLeavesNothingRunning()
    {
        ChildProcess helper;
        helper.setStandardErrorFile(QProcess::nullDevice());
        helper.start(QStringLiteral(CORVALDE_KILLED_TEST), QStringList());
        QVERIFY(helper.waitForStarted(5000));
        const auto stop = qScopeGuard([&] {
            helper.kill();
            helper.waitForFinished(5000);
        });
        const QByteArray started = corvalde::testing::waitForLine(helper, "STARTED ", 60000);
        const QList<QByteArray> parts = started.split(' ');
        QCOMPARE(parts.size(), 10);
        const QList<qint64> pids{parts.at(1).toLongLong(), parts.at(2).toLongLong(), parts.at(3).toLongLong()};
        const QString runnerPort = QFile::decodeName(parts.at(4));
        const QString ownPort = QFile::decodeName(parts.at(5));
        const QString folder = QFile::decodeName(parts.at(6));
        const int segment = ::shmget(::ftok(parts.at(7).constData(), 'Q'), 0, 0);
        QVERIFY(segment >= 0);
        // Segments no key file names: the test process's own and its child's.
        const QList<int> keyless{parts.at(8).toInt(), parts.at(9).toInt()};
        for (int id : keyless) {
            shmid_ds state{};
            QVERIFY2(::shmctl(id, IPC_STAT, &state) == 0 && state.shm_nattch == 1, qPrintable(QString::number(id)));
        }
        QList<quint64> startTimes;
        for (qint64 pid : pids) {
            startTimes << startTimeOf(pid);
            QVERIFY(startTimes.last() != 0);
        }
        QVERIFY(QFileInfo::exists(runnerPort));
        const NodeIdentity ownPty = nodeBehind(ownPort);
        QVERIFY(ownPty != NodeIdentity());
        QVERIFY(QFileInfo::exists(folder));

        ::kill(pid_t(helper.processId()), SIGKILL);
        QVERIFY(helper.waitForFinished(5000));
        const char *names[] = {"simulator runner", "Relvane", "Drevick"};
        QStringList running;
        const bool ended = waitUntil([&] {
            running.clear();
            for (int i = 0; i < pids.size(); ++i) {
                if (startTimeOf(pids.at(i)) == startTimes.at(i))
                    running << QLatin1String(names[i]);
            }
            return running.isEmpty();
        }, 15000);
        QVERIFY2(ended, qPrintable(running.join(QStringLiteral(", "))));
        QVERIFY2(waitUntil([&] { return !nameExists(runnerPort); }, 5000), qPrintable(runnerPort));
        // Its own pty goes as the system closes its master; the number may
        // already be another test's pty by then.
        QVERIFY2(waitUntil([&] { return nodeBehind(ownPort) != ownPty; }, 5000), qPrintable(ownPort));
        QVERIFY2(waitUntil([&] { return !QFileInfo::exists(folder); }, 10000), qPrintable(folder));
        shmid_ds state{};
        QVERIFY(::shmctl(segment, IPC_STAT, &state) != 0); // the segment it held is gone too
        for (int id : keyless)
            QVERIFY2(::shmctl(id, IPC_STAT, &state) != 0, qPrintable(QString::number(id)));
    }
};

CORVALDE_TEST_MAIN(TestSimPorts)
#include "tst_sim_ports.moc"
