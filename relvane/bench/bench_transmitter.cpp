// Round trips of relay search requests through a Transmitter over a
// pseudo-terminal, beside bare write/read round trips over a pseudo-terminal
// between two plain threads. The Transmitter runs twice: against the bare
// run's own device thread (same far end, so the ratio is the link's own cost)
// and against the relay block simulator.
//
// The three runs take turns in rounds, each round with fresh threads and
// ports, so that the load of the machine and where the scheduler happens to
// put the threads weigh on all three alike; the figures pool every round.
// The first kWarmup exchanges of each round are not counted.
//   bench_relvane_transmitter [count [rounds]]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QThread>
#include <QTextStream>

#include "relvane/link/link_thread.h"
#include "relvane/link/protocol_dnlz_rk_r.h"
#include "testing/sim/roundtrips.h"
#include "testing/sim/radio/radiosystemsim.h"

namespace {

using Figures = corvalde::sim::RoundTripFigures;
using corvalde::sim::roundTripFigures;

constexpr int kWarmup = 100;

// Exchange times of one kind of run, pooled over the rounds.
struct Run
{
    QVector<qint64> nanos;
    qint64 totalNs = 0;
    Figures figures() const { return roundTripFigures(nanos, totalNs); }
};

const message &relayRequest()
{
    static const message request = protocol_DNLZ_RK_R::Request_Periodic_Relay();
    return request;
}

QByteArray relayAnswer()
{
    return corvalde::sim::RadioSystemSim::answerFrame(0x86, 5, 0, QByteArray::fromHex("5704010a"));
}

void runTransmitter(const QString &path, int count, Run *run, int *failed)
{
    // Receives the answers; calls still pending die with it, before the next run.
    QObject receiver;
    Link_Thread link = Make_Link_Thread();
    Transmitter *t = link.transmitter.data();
    int done = 0;
    QElapsedTimer total;
    QElapsedTimer one;
    const message request = relayRequest();
    auto sendOne = [&] {
        one.start();
        QMetaObject::invokeMethod(t, [t, request] { t->sl_AddRequestInQueue(t, request); }, Qt::QueuedConnection);
    };
    QObject::connect(t, &Transmitter::sig_SendAnswer, &receiver, [&](Transmitter *, message m) {
        if (done >= kWarmup)
            run->nanos.append(one.nsecsElapsed());
        if (!m.Is_Parsed())
            ++*failed;
        if (++done == kWarmup)
            total.start();
        if (done == kWarmup + count)
            QCoreApplication::quit();
        else
            sendOne();
    });
    QObject::connect(t, &Transmitter::sig_SendStatePort, &receiver, [&](Transmitter *, StatePort s) {
        if (s == Search_Coordinator && done == 0)
            sendOne();
        else if (s != Connecting_Port && s != Search_Coordinator)
            QCoreApplication::quit(); // the port did not open: the run counts short
    });
    QMetaObject::invokeMethod(t, [t, path] { t->sl_initialization(t, path); }, Qt::QueuedConnection);
    QCoreApplication::exec();
    if (total.isValid())
        run->totalNs += total.nsecsElapsed();
}

// The bare run's device thread answers.
void runOnBareDevice(int count, Run *run, int *failed)
{
    corvalde::sim::BareDevice device(relayRequest().Get_Request(), relayAnswer());
    if (device.start())
        runTransmitter(device.portPath(), count, run, failed);
}

// The simulator answers, from a thread of its own.
void runOnSimulator(int count, Run *run, int *failed)
{
    QThread deviceThread;
    auto *sim = new corvalde::sim::RadioSystemSim;
    sim->start();
    sim->moveToThread(&deviceThread);
    QObject::connect(&deviceThread, &QThread::finished, sim, &QObject::deleteLater);
    deviceThread.start();
    runTransmitter(sim->portPath(), count, run, failed);
    deviceThread.quit();
    deviceThread.wait(3000);
}

// Same frames, same pty, no Transmitter: one thread writes the request and
// waits for the answer, the other answers with a fixed frame.
void runBare(int count, Run *run)
{
    run->totalNs += corvalde::sim::bareRoundTrips(relayRequest().Get_Request(), relayAnswer(), count, kWarmup,
                                                  &run->nanos);
}

QString figuresLine(const QString &name, const Figures &f)
{
    return QStringLiteral("%1 %2 req/s, median %3 ms, p99 %4 ms\n")
        .arg(name, -24)
        .arg(f.perSecond, 0, 'f', 1)
        .arg(f.medianMs, 0, 'f', 3)
        .arg(f.p99Ms, 0, 'f', 3);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("Transmitter.debug=false"));
    const int count = argc > 1 ? qMax(1, atoi(argv[1])) : 2000;
    const int rounds = qBound(1, argc > 2 ? atoi(argv[2]) : 5, count);
    QTextStream out(stdout);
    int failed = 0;
    Run link, onSim, bare;
    for (int r = 0; r < rounds; ++r) {
        const int n = count / rounds + (r < count % rounds ? 1 : 0);
        runOnBareDevice(n, &link, &failed);
        runOnSimulator(n, &onSim, &failed);
        runBare(n, &bare);
    }
    const Figures linkFigures = link.figures();
    const Figures simFigures = onSim.figures();
    const Figures bareFigures = bare.figures();
    out << "requests: " << count << " each run, in " << rounds << " rounds (failed " << failed << ")\n";
    out << figuresLine(QStringLiteral("Transmitter:"), linkFigures);
    out << figuresLine(QStringLiteral("Transmitter, simulator:"), simFigures);
    out << figuresLine(QStringLiteral("bare pty:"), bareFigures);
    if (bareFigures.medianMs > 0) {
        out << QStringLiteral("median ratio: %1\n").arg(linkFigures.medianMs / bareFigures.medianMs, 0, 'f', 2);
        out << QStringLiteral("median ratio, simulator: %1\n")
                   .arg(simFigures.medianMs / bareFigures.medianMs, 0, 'f', 2);
    }
    return failed || link.nanos.size() != count || onSim.nanos.size() != count ? 1 : 0;
}
