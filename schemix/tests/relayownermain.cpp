// The owner of an engine that tst_schemix_engine_endtoend kills. In a folder
// of its own, with a copy of the built Relvane in it, it runs the engine
// (EngineRig) against the radio simulator until coordinator 2 has started
// Relvane as its relay configurator, prints
//   STARTED <Relvane's pid>
// then, once Relvane's 32nd request has come through the mailbox (it writes
// one only after the answer to the one before),
//   TALKED 32
// and runs on until it is killed. It has no run guard: what it started ends
// through the engine's own means, or is left for the test's guard.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <QVariant>

#include <atomic>
#include <cstdio>

#include "common/core/logpattern.h"
#include "common/core/processstart.h"
#include "schemix/engine/coordinator.h"
#include "schemix/engine/work_with_dnlz_rk_r.h"
#include "schemix/tests/enginerig.h"
#include "testing/support/processes.h"
#include "testing/support/processrunner.h"
#include "testing/support/signalwait.h"
#include "testing/support/tempfolder.h"

namespace {
constexpr int kTalked = 32;
// The hub's time-outs on a loaded machine: a late answer taken for none
// would reach Relvane as a port error, and its read would end there.
constexpr int kAnswerRoomMs = 2000;

int fail(const char *what)
{
    std::fprintf(stderr, "relay owner: %s\n", what);
    return 1;
}
} // namespace

int main(int argc, char *argv[])
{
    corvalde::installLogPattern();
    QCoreApplication app(argc, argv);
    corvalde::testing::TempFolder folder;
    const QString program =
        folder.filePath(corvalde::ProcessStart::programFileName(QStringLiteral("Relvane.exe")));
    if (!QDir::setCurrent(folder.path())
        || !QFile::copy(corvalde::testing::builtProgram(QStringLiteral("Relvane")), program))
        return fail("no Relvane in the folder");
    std::atomic<int> requests{0}; // Relvane's, counted in the relay link's thread; outlives the engine
    EngineRig rig;
    QString error;
    if (!rig.loadScheme())
        return fail("no scheme");
    if (!rig.startSimulator(&error))
        return fail(qPrintable(error));
    rig.makeSystem();
    cc::Coordinator *coordinator = rig.surveyed();
    if (!coordinator)
        return fail("coordinator 2 not surveyed");
    if (!rig.answerRoom(kAnswerRoomMs))
        return fail("no room for the answers");
    QObject::connect(coordinator->relay(), &Work_With_DNLZ_RK_R::sig_SendRequestFromRelay, coordinator->relay(),
                     [&requests](const QByteArray &) { ++requests; }, Qt::DirectConnection);
    coordinator->executeAction(19, QVariant()); // its identity to Relvane, started for it
    QList<qint64> relvane;
    if (!corvalde::testing::waitUntil([&] { return (relvane = corvalde::testing::processesOf(program)).size() == 1; },
                                      20000))
        return fail("Relvane not started");
    std::printf("STARTED %lld\n", relvane.first());
    std::fflush(stdout);
    QTimer talked;
    QObject::connect(&talked, &QTimer::timeout, [&] {
        if (requests < kTalked)
            return;
        talked.stop();
        std::printf("TALKED %d\n", kTalked);
        std::fflush(stdout);
    });
    talked.start(50);
    return app.exec();
}
