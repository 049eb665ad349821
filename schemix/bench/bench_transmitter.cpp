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
#include <QEventLoop>
#include <QLoggingCategory>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <memory>

#include "common/clock.h"
#include "common/workerthread.h"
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

// A Transmitter in its thread on one port, sending one getter after the
// answer to the one before, block after block.
class TransmitterRun : public QObject
{
public:
    TransmitterRun(const QString &path, corvalde::Clock *clock)
        : m_binding(std::make_shared<cc::MessageProtocol>(std::make_shared<cc::TessivaRkProtocol>()))
    {
        auto *tx = new cc::Transmitter;
        m_tx = tx;
        tx->setClock(clock);
        connect(tx, &cc::Transmitter::sig_receiveMessageInHub, this, [this](cc::MessagePtr &m) {
            if (m_times)
                m_times->nanos.append(m_one.nsecsElapsed());
            if (m->answerCode() != 0 || m->failureCode() != 0)
                ++failed;
            if (--m_left > 0)
                sendOne();
            else
                m_loop.quit();
        });
        connect(tx, &cc::Transmitter::sig_changeIsPort, this, [this](bool assigned, int) {
            if (assigned)
                m_loop.quit();
        });
        connect(tx, &cc::Transmitter::sig_changeIsOpen, this, [this](bool open, int) { m_open = open; });
        m_thread = std::make_unique<corvalde::WorkerThread>(tx, QStringLiteral("transmitter"));
        QMetaObject::invokeMethod(tx, [tx, path] { tx->setPort(path); }, Qt::QueuedConnection);
        m_loop.exec();
    }

    bool isOpen() const { return m_open; }

    // count exchanges, each one's time added to times (none when null).
    void run(int count, RoundTripTimes *times)
    {
        if (!m_open || count <= 0)
            return;
        m_times = times;
        m_left = count;
        QElapsedTimer total;
        total.start();
        sendOne();
        m_loop.exec();
        if (times)
            times->totalNs += total.nsecsElapsed();
    }

    int failed = 0;

private:
    void sendOne()
    {
        cc::Transmitter *tx = m_tx;
        const cc::MessagePtr m = getter(m_binding);
        m_one.start();
        QMetaObject::invokeMethod(tx, [tx, m] { tx->sendMessage(m, false); }, Qt::QueuedConnection);
    }

    std::shared_ptr<cc::MessageProtocol> m_binding;
    cc::Transmitter *m_tx = nullptr;
    std::unique_ptr<corvalde::WorkerThread> m_thread;
    QEventLoop m_loop;
    QElapsedTimer m_one;
    bool m_open = false;
    RoundTripTimes *m_times = nullptr;
    int m_left = 0;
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
            bare.run(kWarmup, nullptr);
            paused.run(kWarmup, nullptr);
            link.run(kWarmup, nullptr);
            linkNoPause.run(kWarmup, nullptr);
            onSim.run(kWarmup, nullptr);
            RoundTripTimes linkTimes, noPauseTimes, simTimes, bareTimes, pausedTimes;
            for (int b = 0; b < blocks; ++b) {
                const int n = count / blocks + (b < count % blocks ? 1 : 0);
                link.run(n, &linkTimes);
                linkNoPause.run(n, &noPauseTimes);
                onSim.run(n, &simTimes);
                bareTimes.totalNs += bare.run(n, &bareTimes.nanos);
                pausedTimes.totalNs += paused.run(n, &pausedTimes.nanos);
            }
            const int failed = link.failed + linkNoPause.failed + onSim.failed;
            const corvalde::sim::RoundTripFigures linkFigures = linkTimes.figures();
            const corvalde::sim::RoundTripFigures bareFigures = bareTimes.figures();
            const corvalde::sim::RoundTripFigures pausedFigures = pausedTimes.figures();
            out << "getters: " << count << " each run, in " << blocks << " blocks (failed " << failed << ")\n";
            out << figuresLine(QStringLiteral("cc::Transmitter:"), linkFigures);
            out << figuresLine(QStringLiteral("  without pause:"), noPauseTimes.figures());
            out << figuresLine(QStringLiteral("  simulator:"), simTimes.figures());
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
