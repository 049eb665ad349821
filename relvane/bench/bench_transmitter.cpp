// Round trips of relay search requests through a Transmitter over a
// pseudo-terminal, beside bare write/read round trips over a pseudo-terminal
// between two plain threads. The Transmitter runs twice: against the bare
// run's own device thread (same far end, so the ratio is the link's own cost)
// and against the relay block simulator.
//   bench_relvane_transmitter [count]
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

const message &relayRequest()
{
    static const message request = protocol_DNLZ_RK_R::Request_Periodic_Relay();
    return request;
}

QByteArray relayAnswer()
{
    return corvalde::sim::RadioSystemSim::answerFrame(0x86, 5, 0, QByteArray::fromHex("5704010a"));
}

Figures runTransmitter(const QString &path, int count, int *failed)
{
    // Receives the answers; pending calls die with it, before the next run.
    QObject receiver;
    Link_Thread link = Make_Link_Thread();
    Transmitter *t = link.transmitter.data();
    QVector<qint64> nanos;
    nanos.reserve(count);
    QElapsedTimer total;
    QElapsedTimer one;
    const message request = relayRequest();
    auto sendOne = [&] {
        one.start();
        QMetaObject::invokeMethod(t, [t, request] { t->sl_AddRequestInQueue(t, request); }, Qt::QueuedConnection);
    };
    QObject::connect(t, &Transmitter::sig_SendAnswer, &receiver, [&](Transmitter *, message m) {
        nanos.append(one.nsecsElapsed());
        if (!m.Is_Parsed())
            ++*failed;
        if (nanos.size() == count)
            QCoreApplication::quit();
        else
            sendOne();
    });
    QObject::connect(t, &Transmitter::sig_SendStatePort, &receiver, [&](Transmitter *, StatePort s) {
        if (s == Search_Coordinator && nanos.isEmpty()) {
            total.start();
            sendOne();
        }
    });
    QMetaObject::invokeMethod(t, [t, path] { t->sl_initialization(t, path); }, Qt::QueuedConnection);
    QCoreApplication::exec();
    return roundTripFigures(nanos, total.nsecsElapsed());
}

// The bare run's device thread answers.
Figures runOnBareDevice(int count, int *failed)
{
    corvalde::sim::BareDevice device(relayRequest().Get_Request(), relayAnswer());
    if (!device.start())
        return {};
    return runTransmitter(device.portPath(), count, failed);
}

// The simulator answers, from a thread of its own.
Figures runOnSimulator(int count, int *failed)
{
    QThread deviceThread;
    auto *sim = new corvalde::sim::RadioSystemSim;
    sim->start();
    sim->moveToThread(&deviceThread);
    QObject::connect(&deviceThread, &QThread::finished, sim, &QObject::deleteLater);
    deviceThread.start();
    const Figures f = runTransmitter(sim->portPath(), count, failed);
    deviceThread.quit();
    deviceThread.wait(3000);
    return f;
}

// Same frames, same pty, no Transmitter: one thread writes the request and
// waits for the answer, the other answers with a fixed frame.
Figures runBare(int count)
{
    return corvalde::sim::bareRoundTrips(relayRequest().Get_Request(), relayAnswer(), count);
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
    QTextStream out(stdout);
    int failed = 0;
    const Figures link = runOnBareDevice(count, &failed);
    const Figures onSim = runOnSimulator(count, &failed);
    const Figures bare = runBare(count);
    out << "requests: " << count << " each run (failed " << failed << ")\n";
    out << figuresLine(QStringLiteral("Transmitter:"), link);
    out << figuresLine(QStringLiteral("Transmitter, simulator:"), onSim);
    out << figuresLine(QStringLiteral("bare pty:"), bare);
    if (bare.medianMs > 0) {
        out << QStringLiteral("median ratio: %1\n").arg(link.medianMs / bare.medianMs, 0, 'f', 2);
        out << QStringLiteral("median ratio, simulator: %1\n").arg(onSim.medianMs / bare.medianMs, 0, 'f', 2);
    }
    return failed ? 1 : 0;
}
