// Round trips of relay search requests through a Transmitter over a
// pseudo-terminal, beside bare write/read round trips over a pseudo-terminal
// between two plain threads. The Transmitter runs twice: against the bare
// run's own device thread (same far end, so the ratio is the link's own cost)
// and against the relay block simulator.
//
// A fourth run is the floor of a link in a worker thread (WorkerFloor): the
// same two thread hops with nothing of the Transmitter in them.
//
// The runs keep their threads and ports for the whole benchmark and take
// turns in blocks, so that a change in the machine's load weighs on all of
// them alike. The first kWarmup exchanges of each run are not counted.
//   bench_relvane_transmitter [count [blocks]]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QTextStream>
#include <QThread>

#include "relvane/link/link_thread.h"
#include "relvane/link/protocol_dnlz_rk_r.h"
#include "testing/sim/radio/radiosystemsim.h"
#include "testing/sim/roundtrips.h"

namespace {

using Times = corvalde::sim::RoundTripTimes;

constexpr int kWarmup = 100;

const message &relayRequest()
{
    static const message request = protocol_DNLZ_RK_R::Request_Periodic_Relay();
    return request;
}

QByteArray relayAnswer()
{
    return corvalde::sim::RadioSystemSim::answerFrame(0x86, 5, 0, QByteArray::fromHex("5704010a"));
}

// A Transmitter in its link thread on one port, sending one request after
// the answer to the one before, block after block.
class TransmitterRun : public QObject
{
public:
    explicit TransmitterRun(const QString &path) : m_link(Make_Link_Thread())
    {
        Transmitter *t = m_link.transmitter.data();
        connect(t, &Transmitter::sig_SendAnswer, this, [this](Transmitter *, message m) {
            if (m_times)
                m_times->nanos.append(m_one.nsecsElapsed());
            if (!m.Is_Parsed())
                ++failed;
            if (--m_left > 0)
                sendOne();
            else
                m_loop.quit();
        });
        connect(t, &Transmitter::sig_SendStatePort, this, [this](Transmitter *, StatePort s) {
            m_state = s;
            if (s != Connecting_Port)
                m_loop.quit();
        });
        QMetaObject::invokeMethod(t, [t, path] { t->sl_initialization(t, path); }, Qt::QueuedConnection);
        m_loop.exec();
    }

    bool isOpen() const { return m_state == Search_Coordinator; }

    // count exchanges, each one's time added to times (none when null).
    void run(int count, Times *times)
    {
        if (!isOpen() || count <= 0)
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
        Transmitter *t = m_link.transmitter.data();
        const message &request = relayRequest();
        m_one.start();
        QMetaObject::invokeMethod(t, [t, request] { t->sl_AddRequestInQueue(t, request); }, Qt::QueuedConnection);
    }

    Link_Thread m_link;
    QEventLoop m_loop;
    QElapsedTimer m_one;
    StatePort m_state = Connecting_Port;
    Times *m_times = nullptr;
    int m_left = 0;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("Transmitter.debug=false"));
    const int count = argc > 1 ? qMax(1, atoi(argv[1])) : 2000;
    const int blocks = qBound(1, argc > 2 ? atoi(argv[2]) : 20, count);
    QTextStream out(stdout);
    const QByteArray request = relayRequest().Get_Request();
    const QByteArray answer = relayAnswer();

    // The bare run's device answers both the bare host and the first Transmitter.
    corvalde::sim::BareDevice bareDevice(request, answer);
    corvalde::sim::BareDevice linkDevice(request, answer);
    corvalde::sim::BareDevice floorDevice(request, answer);
    // The simulator answers the second one, from a thread of its own.
    QThread simThread;
    auto *sim = new corvalde::sim::RadioSystemSim;
    QObject::connect(&simThread, &QThread::finished, sim, &QObject::deleteLater);
    if (!bareDevice.start() || !linkDevice.start() || !floorDevice.start() || !sim->start()) {
        out << "cannot open a pseudo-terminal\n";
        return 1;
    }
    sim->moveToThread(&simThread);
    simThread.start();
    int result = 1;
    {
        corvalde::sim::BareHost bare(bareDevice.portPath(), request, answer.size());
        TransmitterRun link(linkDevice.portPath());
        TransmitterRun onSim(sim->portPath());
        corvalde::sim::WorkerFloor floor(floorDevice.portPath(), request, answer.size());
        if (bare.isOpen() && link.isOpen() && onSim.isOpen() && floor.isOpen()) {
            bare.run(kWarmup, nullptr);
            link.run(kWarmup, nullptr);
            onSim.run(kWarmup, nullptr);
            floor.run(kWarmup, nullptr);
            Times linkTimes, simTimes, bareTimes, floorTimes;
            for (int b = 0; b < blocks; ++b) {
                const int n = count / blocks + (b < count % blocks ? 1 : 0);
                link.run(n, &linkTimes);
                onSim.run(n, &simTimes);
                bareTimes.totalNs += bare.run(n, &bareTimes.nanos);
                floorTimes.totalNs += floor.run(n, &floorTimes.nanos);
            }
            const int failed = link.failed + onSim.failed;
            out << "requests: " << count << " each run, in " << blocks << " blocks (failed " << failed << ")\n";
            corvalde::sim::printTransmitterFigures(out, linkTimes.figures(), simTimes.figures(),
                                                   floorTimes.figures(), bareTimes.figures());
            result = failed ? 1 : 0;
        } else {
            out << "a port did not open\n";
        }
    }
    simThread.quit();
    simThread.wait(3000);
    return result;
}
