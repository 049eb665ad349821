// Round trips of relay search requests through a Transmitter to the simulator
// over a pseudo-terminal, beside bare write/read round trips over a
// pseudo-terminal between two plain threads.
//   bench_relvane_transmitter [count]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QThread>
#include <QTextStream>

#include <algorithm>
#include <cerrno>

#include "relvane/link/link_thread.h"
#include "relvane/link/protocol_dnlz_rk_r.h"
#include "testing/sim/roundtrips.h"
#include "testing/sim/radio/radiosystemsim.h"

namespace {

using Figures = corvalde::sim::RoundTripFigures;
using corvalde::sim::roundTripFigures;

Figures runTransmitter(int count, int *failed)
{
    // The device answers from a thread of its own, as in the bare run.
    QThread deviceThread;
    auto *sim = new corvalde::sim::RadioSystemSim;
    sim->start();
    sim->moveToThread(&deviceThread);
    QObject::connect(&deviceThread, &QThread::finished, sim, &QObject::deleteLater);
    deviceThread.start();
    Link_Thread link = Make_Link_Thread();
    Transmitter *t = link.transmitter.data();
    QVector<qint64> nanos;
    nanos.reserve(count);
    QElapsedTimer total;
    QElapsedTimer one;
    const message request = protocol_DNLZ_RK_R::Request_Periodic_Relay();
    auto sendOne = [&] {
        one.start();
        QMetaObject::invokeMethod(t, [t, request] { t->sl_AddRequestInQueue(t, request); }, Qt::QueuedConnection);
    };
    *failed = 0;
    QObject::connect(t, &Transmitter::sig_SendAnswer, qApp, [&](Transmitter *, message m) {
        nanos.append(one.nsecsElapsed());
        if (!m.Is_Parsed())
            ++*failed;
        if (nanos.size() == count)
            QCoreApplication::quit();
        else
            sendOne();
    });
    QObject::connect(t, &Transmitter::sig_SendStatePort, qApp, [&](Transmitter *, StatePort s) {
        if (s == Search_Coordinator && nanos.isEmpty()) {
            total.start();
            sendOne();
        }
    });
    const QString path = sim->portPath();
    QMetaObject::invokeMethod(t, [t, path] { t->sl_initialization(t, path); }, Qt::QueuedConnection);
    QCoreApplication::exec();
    const Figures f = roundTripFigures(nanos, total.nsecsElapsed());
    link = Link_Thread();
    deviceThread.quit();
    deviceThread.wait(3000);
    return f;
}

// Same frames, same pty, no Transmitter: one thread writes the request and
// waits for the answer, the other answers with a fixed frame.
Figures runBare(int count)
{
    const QByteArray request = protocol_DNLZ_RK_R::Request_Periodic_Relay().Get_Request();
    const QByteArray answer = corvalde::sim::RadioSystemSim::answerFrame(0x86, 5, 0, QByteArray::fromHex("5704010a"));
    return corvalde::sim::bareRoundTrips(request, answer, count);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("Transmitter.debug=false"));
    const int count = argc > 1 ? qMax(1, atoi(argv[1])) : 2000;
    QTextStream out(stdout);
    int failed = 0;
    const Figures link = runTransmitter(count, &failed);
    const Figures bare = runBare(count);
    out << "requests: " << count << " (failed " << failed << ")\n";
    out << QStringLiteral("Transmitter: %1 req/s, median %2 ms, p99 %3 ms\n")
               .arg(link.perSecond, 0, 'f', 1).arg(link.medianMs, 0, 'f', 3).arg(link.p99Ms, 0, 'f', 3);
    out << QStringLiteral("bare pty:    %1 req/s, median %2 ms, p99 %3 ms\n")
               .arg(bare.perSecond, 0, 'f', 1).arg(bare.medianMs, 0, 'f', 3).arg(bare.p99Ms, 0, 'f', 3);
    if (bare.medianMs > 0)
        out << QStringLiteral("median ratio: %1\n").arg(link.medianMs / bare.medianMs, 0, 'f', 2);
    return failed ? 1 : 0;
}
