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

// A Transmitter in its link thread on one port.
class TransmitterRun : public corvalde::sim::LinkRun
{
public:
    explicit TransmitterRun(const QString &path) : m_link(Make_Link_Thread())
    {
        Transmitter *t = m_link.transmitter.data();
        connect(t, &Transmitter::sig_SendAnswer, this, [this](Transmitter *, message m) { answered(m.Is_Parsed()); });
        connect(t, &Transmitter::sig_SendStatePort, this, [this](Transmitter *, StatePort s) {
            if (s != Connecting_Port)
                opened(s == Search_Coordinator);
        });
        QMetaObject::invokeMethod(t, [t, path] { t->sl_initialization(t, path); }, Qt::QueuedConnection);
        waitOpen();
    }

private:
    void sendOne() override
    {
        Transmitter *t = m_link.transmitter.data();
        const message &request = relayRequest();
        startClock();
        QMetaObject::invokeMethod(t, [t, request] { t->sl_AddRequestInQueue(t, request); }, Qt::QueuedConnection);
    }

    Link_Thread m_link;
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
            const QVector<Times> times = corvalde::sim::runInTurns(
                {[&](int n, QVector<qint64> *t) { return link.run(n, t); },
                 [&](int n, QVector<qint64> *t) { return onSim.run(n, t); },
                 [&](int n, QVector<qint64> *t) { return bare.run(n, t); },
                 [&](int n, QVector<qint64> *t) { return floor.run(n, t); }},
                count, blocks, kWarmup);
            const int failed = link.failed + onSim.failed;
            out << "requests: " << count << " each run, in " << blocks << " blocks (failed " << failed << ")\n";
            corvalde::sim::printTransmitterFigures(out, times.at(0).figures(), times.at(1).figures(),
                                                   times.at(3).figures(), times.at(2).figures());
            result = failed ? 1 : 0;
        } else {
            out << "a port did not open\n";
        }
    }
    simThread.quit();
    simThread.wait(3000);
    return result;
}
