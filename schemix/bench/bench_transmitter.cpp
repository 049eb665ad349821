// Getters through a cc::Transmitter to the simulator over a pseudo-terminal,
// beside bare write/read round trips over a pseudo-terminal between two plain
// threads.
//   bench_schemix_transmitter [count]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTextStream>
#include <QThread>

#include <algorithm>

#include "common/clock.h"
#include "common/workerthread.h"
#include "schemix/engine/messageprotocol.h"
#include "schemix/engine/protocol.h"
#include "schemix/engine/transmitter.h"
#include "testing/sim/roundtrips.h"
#include "testing/sim/radio/radiosystemsim.h"

namespace {

using Figures = corvalde::sim::RoundTripFigures;
using corvalde::sim::roundTripFigures;

// A getter of the executive channel 1 of coordinator 1, which the simulator answers.
cc::MessagePtr getter(const std::shared_ptr<cc::MessageProtocol> &binding)
{
    auto m = std::make_shared<cc::Message>();
    m->setProtocolBinding(binding);
    m->setKind(0);
    m->setCoordinatorNumber(1);
    m->setChannelAddress(0x20, 1);
    m->setRequestData({0x14});
    return m;
}

// Skips the pause before each write, to show what the transmitter costs besides it.
class NoPauseClock : public corvalde::Clock
{
public:
    void sleep(int) override {}
};

Figures runTransmitter(int count, int *failed, corvalde::Clock *clock)
{
    QThread deviceThread;
    auto *sim = new corvalde::sim::RadioSystemSim;
    sim->start();
    const QString path = sim->portPath();
    sim->moveToThread(&deviceThread);
    QObject::connect(&deviceThread, &QThread::finished, sim, &QObject::deleteLater);
    deviceThread.start();

    auto *tx = new cc::Transmitter;
    tx->setClock(clock);
    QVector<qint64> nanos;
    nanos.reserve(count);
    QElapsedTimer total;
    QElapsedTimer one;
    const auto binding = std::make_shared<cc::MessageProtocol>(std::make_shared<cc::TessivaRkProtocol>());
    auto sendOne = [&] {
        one.start();
        const cc::MessagePtr m = getter(binding);
        QMetaObject::invokeMethod(tx, [tx, m] { tx->sendMessage(m, false); }, Qt::QueuedConnection);
    };
    *failed = 0;
    QObject::connect(tx, &cc::Transmitter::sig_receiveMessageInHub, qApp, [&](cc::MessagePtr &m) {
        nanos.append(one.nsecsElapsed());
        if (m->answerCode() != 0 || m->failureCode() != 0)
            ++*failed;
        if (nanos.size() == count)
            QCoreApplication::quit();
        else
            sendOne();
    });
    QObject::connect(tx, &cc::Transmitter::sig_changeIsPort, qApp, [&](bool assigned, int) {
        if (assigned && nanos.isEmpty()) {
            total.start();
            sendOne();
        }
    });
    {
        corvalde::WorkerThread worker(tx, QStringLiteral("transmitter"));
        QMetaObject::invokeMethod(tx, [tx, path] { tx->setPort(path); }, Qt::QueuedConnection);
        QCoreApplication::exec();
    }
    const Figures f = roundTripFigures(nanos, total.nsecsElapsed());
    deviceThread.quit();
    deviceThread.wait(3000);
    return f;
}

// Same frames, same kind of pty, no Transmitter: one thread writes the
// request and waits for the answer, the other answers with a fixed frame.
Figures runBare(int count)
{
    const auto binding = std::make_shared<cc::MessageProtocol>(std::make_shared<cc::TessivaRkProtocol>());
    const cc::MessagePtr m = getter(binding);
    const QByteArray request = binding->writer()->encodePacket(binding->writer()->createPacket(*m));
    const QByteArray answer =
        corvalde::sim::RadioSystemSim::answerFrame(0x06, 1, 0, QByteArray::fromHex("01211a10"));
    return corvalde::sim::bareRoundTrips(request, answer, count);
}

// What the 1 ms pause really takes on this machine (the sleep overshoots).
double pauseMedianMs(int count)
{
    QVector<qint64> nanos;
    nanos.reserve(count);
    for (int i = 0; i < count; ++i) {
        QElapsedTimer one;
        one.start();
        corvalde::Clock::system()->sleep(cc::Transmitter::kWritePause);
        nanos.append(one.nsecsElapsed());
    }
    std::sort(nanos.begin(), nanos.end());
    return nanos.at(nanos.size() / 2) / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    cc::registerEngineMetaTypes();
    QLoggingCategory::setFilterRules(QStringLiteral("cc.Transmitter.debug=false"));
    const int count = argc > 1 ? qMax(1, atoi(argv[1])) : 2000;
    QTextStream out(stdout);
    int failed = 0;
    const Figures link = runTransmitter(count, &failed, corvalde::Clock::system());
    NoPauseClock noPause;
    int failedNoPause = 0;
    const Figures bareLink = runTransmitter(count, &failedNoPause, &noPause);
    failed += failedNoPause;
    const Figures bare = runBare(count);
    out << "getters: " << count << " per run (failed " << failed << ")\n";
    out << QStringLiteral("cc::Transmitter: %1 msg/s, median %2 ms, p99 %3 ms\n")
               .arg(link.perSecond, 0, 'f', 1).arg(link.medianMs, 0, 'f', 3).arg(link.p99Ms, 0, 'f', 3);
    out << QStringLiteral("  without pause: %1 msg/s, median %2 ms, p99 %3 ms\n")
               .arg(bareLink.perSecond, 0, 'f', 1).arg(bareLink.medianMs, 0, 'f', 3).arg(bareLink.p99Ms, 0, 'f', 3);
    out << QStringLiteral("bare pty:        %1 msg/s, median %2 ms, p99 %3 ms\n")
               .arg(bare.perSecond, 0, 'f', 1).arg(bare.medianMs, 0, 'f', 3).arg(bare.p99Ms, 0, 'f', 3);
    const double pause = pauseMedianMs(qMin(count, 500));
    out << QStringLiteral("the 1 ms pause as slept: median %1 ms\n").arg(pause, 0, 'f', 3);
    // The goal: within twice the bare round trip plus the pause before each write.
    const double goal = 2 * bare.medianMs + pause;
    out << QStringLiteral("goal: median within %1 ms: %2\n").arg(goal, 0, 'f', 3)
               .arg(link.medianMs <= goal ? QStringLiteral("met") : QStringLiteral("missed"));
    return failed ? 1 : 0;
}
