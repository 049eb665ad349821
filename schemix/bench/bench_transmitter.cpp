// Getters through a cc::Transmitter in its thread over a pseudo-terminal,
// beside bare write/read round trips of the same frames over a
// pseudo-terminal between two plain threads. The Transmitter runs against a
// device thread like the bare run's (same far end, so the difference is the
// link's own cost), once with its 1 ms pause before each write and once
// without it, and against the radio system simulator.
//
// The bare run goes twice too: back to back, and with the host sleeping the
// pause before each write (not timed). The pause lets every processor of the
// exchange fall idle, and on a virtual machine waking an idle one costs more
// than the whole back-to-back round trip: the goal counts the round trip
// that follows the pause, as the Transmitter's does.
//
// The runs keep their threads and ports for the whole benchmark and take
// turns in blocks, so that a change in the machine's load weighs on all of
// them alike. The first kWarmup exchanges of each run are not counted.
//   bench_schemix_transmitter [count [blocks]]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <memory>

#include "common/core/clock.h"
#include "common/core/workerthread.h"
#include "schemix/engine/messageprotocol.h"
#include "schemix/engine/protocol.h"
#include "schemix/engine/transmitter.h"
#include "testing/sim/radio/radiosystemsim.h"
#include "testing/sim/roundtrips.h"

namespace {

using corvalde::sim::figuresLine;
using corvalde::sim::RoundTripTimes;

constexpr int kWarmup = 100;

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

// A Transmitter in its thread on one port.
class TransmitterRun : public corvalde::sim::LinkRun
{
public:
    TransmitterRun(const QString &path, corvalde::Clock *clock)
        : m_binding(std::make_shared<cc::MessageProtocol>(std::make_shared<cc::TessivaRkProtocol>()))
    {
        auto *tx = new cc::Transmitter;
        m_tx = tx;
        tx->setClock(clock);
        connect(tx, &cc::Transmitter::sig_receiveMessageInHub, this,
                [this](cc::MessagePtr &m) { answered(m->answerCode() == 0 && m->failureCode() == 0); });
        connect(tx, &cc::Transmitter::sig_changeIsOpen, this, [this](bool open, int) { m_portOpen = open; });
        connect(tx, &cc::Transmitter::sig_changeIsPort, this, [this](bool assigned, int) {
            if (assigned)
                opened(m_portOpen);
        });
        m_thread = std::make_unique<corvalde::WorkerThread>(tx, QStringLiteral("transmitter"));
        QMetaObject::invokeMethod(tx, [tx, path] { tx->setPort(path); }, Qt::QueuedConnection);
        waitOpen();
    }

private:
    void sendOne() override
    {
        cc::Transmitter *tx = m_tx;
        const cc::MessagePtr m = getter(m_binding);
        startClock();
        QMetaObject::invokeMethod(tx, [tx, m] { tx->sendMessage(m, false); }, Qt::QueuedConnection);
    }

    std::shared_ptr<cc::MessageProtocol> m_binding;
    cc::Transmitter *m_tx = nullptr;
    std::unique_ptr<corvalde::WorkerThread> m_thread;
    bool m_portOpen = false;
};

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
    QLoggingCategory::setFilterRules(QStringLiteral("cc.Transmitter.debug=false\nSerialLink.debug=false"));
    const int count = argc > 1 ? qMax(1, atoi(argv[1])) : 2000;
    const int blocks = qBound(1, argc > 2 ? atoi(argv[2]) : 20, count);
    QTextStream out(stdout);
    const auto binding = std::make_shared<cc::MessageProtocol>(std::make_shared<cc::TessivaRkProtocol>());
    const cc::MessagePtr m = getter(binding);
    const QByteArray request = binding->writer()->encodePacket(binding->writer()->createPacket(*m));
    const QByteArray answer = corvalde::sim::RadioSystemSim::answerFrame(0x06, 1, 0, QByteArray::fromHex("01211a10"));

    corvalde::sim::BareDevice bareDevice(request, answer);
    corvalde::sim::BareDevice pausedDevice(request, answer);
    corvalde::sim::BareDevice linkDevice(request, answer);
    corvalde::sim::BareDevice noPauseDevice(request, answer);
    QThread simThread;
    auto *sim = new corvalde::sim::RadioSystemSim;
    QObject::connect(&simThread, &QThread::finished, sim, &QObject::deleteLater);
    if (!bareDevice.start() || !pausedDevice.start() || !linkDevice.start() || !noPauseDevice.start()
        || !sim->start()) {
        out << "cannot open a pseudo-terminal\n";
        return 1;
    }
    sim->moveToThread(&simThread);
    simThread.start();
    NoPauseClock noPause;
    int result = 1;
    {
        corvalde::sim::BareHost bare(bareDevice.portPath(), request, answer.size());
        corvalde::sim::BareHost paused(pausedDevice.portPath(), request, answer.size());
        paused.setPauseBeforeWrite(cc::Transmitter::kWritePause);
        TransmitterRun link(linkDevice.portPath(), corvalde::Clock::system());
        TransmitterRun linkNoPause(noPauseDevice.portPath(), &noPause);
        TransmitterRun onSim(sim->portPath(), corvalde::Clock::system());
        if (bare.isOpen() && paused.isOpen() && link.isOpen() && linkNoPause.isOpen() && onSim.isOpen()) {
            const QVector<RoundTripTimes> times = corvalde::sim::runInTurns(
                {[&](int n, QVector<qint64> *t) { return link.run(n, t); },
                 [&](int n, QVector<qint64> *t) { return linkNoPause.run(n, t); },
                 [&](int n, QVector<qint64> *t) { return onSim.run(n, t); },
                 [&](int n, QVector<qint64> *t) { return bare.run(n, t); },
                 [&](int n, QVector<qint64> *t) { return paused.run(n, t); }},
                count, blocks, kWarmup);
            const int failed = link.failed + linkNoPause.failed + onSim.failed;
            const corvalde::sim::RoundTripFigures linkFigures = times.at(0).figures();
            const corvalde::sim::RoundTripFigures bareFigures = times.at(3).figures();
            const corvalde::sim::RoundTripFigures pausedFigures = times.at(4).figures();
            out << "getters: " << count << " each run, in " << blocks << " blocks (failed " << failed << ")\n";
            out << figuresLine(QStringLiteral("cc::Transmitter:"), linkFigures);
            out << figuresLine(QStringLiteral("  without pause:"), times.at(1).figures());
            out << figuresLine(QStringLiteral("  simulator:"), times.at(2).figures());
            out << figuresLine(QStringLiteral("bare pty:"), bareFigures);
            out << figuresLine(QStringLiteral("bare pty after the pause:"), pausedFigures);
            const double pause = pauseMedianMs(qMin(count, 500));
            out << QStringLiteral("the 1 ms pause as slept: median %1 ms\n").arg(pause, 0, 'f', 3);
            // Twice the round trip that follows the pause, plus the pause.
            const double goal = 2 * pausedFigures.medianMs + pause;
            out << QStringLiteral("goal: median within %1 ms: %2\n")
                       .arg(goal, 0, 'f', 3)
                       .arg(linkFigures.medianMs <= goal ? QStringLiteral("met") : QStringLiteral("missed"));
            result = failed ? 1 : 0;
        } else {
            out << "a port did not open\n";
        }
    }
    simThread.quit();
    simThread.wait(3000);
    return result;
}
