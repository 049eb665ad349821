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

#include <memory>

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

    return corvalde::sim::runTransmitterBenchmark(
        out, request, answer, new corvalde::sim::RadioSystemSim,
        [](const QString &port) { return std::make_unique<TransmitterRun>(port); }, count, blocks, kWarmup);
}
