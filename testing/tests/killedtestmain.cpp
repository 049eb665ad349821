// A window test that tst_sim_ports kills in its middle. Through the test kit
// it starts a simulator runner and Relvane polling the runner's port; as a
// program of the suite starts its children (a plain QProcess, nothing of the
// kit's) it starts Drevick; it runs a simulator of its own and holds a
// shared-memory segment. It also holds a segment that no key file names, as
// a segment is once its key file has gone, and so does a process it starts
// as it starts Drevick (this program with --hold-segment). Once Relvane talks
// to the runner it prints one line
//   STARTED <runner pid> <Relvane pid> <Drevick pid> <runner port> <own port> <temporary folder> <segment's key file>
//           <own segment without key file> <its child's segment without key file>
// and waits to be killed.
#include <QDir>
#include <QFile>
#include <QSharedMemory>
#include <QWidget>

#include <cstdio>
#include <cstring>

#include <sys/ipc.h>
#include <sys/shm.h>
#include <unistd.h>

#include "common/core/childprocess.h"
#include "common/ipc/sharedsegment.h"
#include "common/serial/serialports.h"
#include "testing/sim/radio/radiosystemsim.h"
#include "testing/support/processrunner.h"
#include "testing/support/signalwait.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"

namespace {

const char kHoldSegment[] = "--hold-segment";

// A 64-byte segment no key file names, attached; its id, -1 when none was made.
int holdSegment()
{
    const int id = ::shmget(IPC_PRIVATE, 64, IPC_CREAT | 0600);
    if (id < 0 || ::shmat(id, nullptr, 0) == reinterpret_cast<void *>(-1))
        return -1;
    return id;
}

} // namespace

using corvalde::testing::builtProgram;
using corvalde::ChildProcess;
using corvalde::testing::waitUntil;

class KilledWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void windowWaitsToBeKilled()
    {
        QWidget window;
        window.setObjectName(QStringLiteral("window"));
        window.show();
        corvalde::testing::TempFolder folder;
        const QString record = folder.filePath(QStringLiteral("record"));

        ChildProcess runner;
        runner.start(builtProgram(QStringLiteral("corvalde-sim")), {QStringLiteral("radio"), QStringLiteral("--record"), record});
        QVERIFY(runner.waitForStarted(5000));
        QVERIFY(waitUntil([&] { return runner.canReadLine(); }, 10000));
        const QByteArray line = runner.readLine().trimmed();
        QVERIFY2(line.startsWith("PORT "), line.constData());
        const QString port = QString::fromLocal8Bit(line.mid(5));

        // Relvane keeps its settings beside itself: a copy in the test's folder.
        const QString relvaneCopy = folder.filePath(QStringLiteral("Relvane"));
        QVERIFY(QFile::copy(builtProgram(QStringLiteral("Relvane")), relvaneCopy));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QLatin1String(corvalde::kExtraPortsVariable), port);
        ChildProcess relvane;
        relvane.setProcessEnvironment(env);
        relvane.setStandardOutputFile(QProcess::nullDevice());
        relvane.setStandardErrorFile(QProcess::nullDevice());
        relvane.start(relvaneCopy, {QStringLiteral("ENG")});
        QVERIFY(relvane.waitForStarted(5000));

        QProcess drevick;
        drevick.setProcessEnvironment(env);
        drevick.setStandardOutputFile(QProcess::nullDevice());
        drevick.setStandardErrorFile(QProcess::nullDevice());
        drevick.start(builtProgram(QStringLiteral("Drevick")), {QStringLiteral("ASH"), QStringLiteral("17"), QStringLiteral("5")});
        QVERIFY(drevick.waitForStarted(5000));

        corvalde::sim::RadioSystemSim own;
        QVERIFY(own.start());
        corvalde::SharedSegment memory;
        QVERIFY2(memory.create(corvalde::testing::uniqueName(QStringLiteral("killed")), 64),
                 qPrintable(memory.errorString()));
        const int ownSegment = holdSegment();
        QVERIFY(ownSegment >= 0);
        QProcess holder;
        holder.setStandardErrorFile(QProcess::nullDevice());
        holder.start(QCoreApplication::applicationFilePath(), {QLatin1String(kHoldSegment)});
        QVERIFY(holder.waitForStarted(5000));
        QVERIFY(waitUntil([&] { return holder.canReadLine(); }, 10000));
        const QByteArray held = holder.readLine().trimmed();
        QVERIFY2(held.startsWith("SEGMENT "), held.constData());

        QVERIFY(waitUntil([&] {
            QFile f(record);
            return f.open(QIODevice::ReadOnly) && f.readAll().startsWith("> ");
        }, 30000));
        std::printf("STARTED %lld %lld %lld %s %s %s %s %d %s\n", runner.processId(), relvane.processId(),
                    drevick.processId(), QFile::encodeName(port).constData(),
                    QFile::encodeName(own.portPath()).constData(), QFile::encodeName(QDir::tempPath()).constData(),
                    QFile::encodeName(QSharedMemory(memory.key()).nativeKey()).constData(), ownSegment,
                    held.mid(8).constData());
        std::fflush(stdout);
        QTest::qWait(120000);
        QFAIL("not killed");
    }
};

// As CORVALDE_TEST_MAIN; with --hold-segment, the process that holds a
// segment without key file until it is ended ("SEGMENT <id>").
int main(int argc, char *argv[])
{
    if (argc == 2 && std::strcmp(argv[1], kHoldSegment) == 0) {
        const int id = holdSegment();
        if (id < 0)
            return 1;
        std::printf("SEGMENT %d\n", id);
        std::fflush(stdout);
        for (;;)
            ::pause();
    }
    corvalde::testing::guardRun();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    corvalde::installLogPattern();
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    KilledWindowTest tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}
#include "killedtestmain.moc"
