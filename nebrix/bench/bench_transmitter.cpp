// Clock requests through Nebrix's Transmitter in its thread over a
// pseudo-terminal, beside bare write/read round trips of the same frames over
// a pseudo-terminal between two plain threads. The Transmitter runs twice:
// against a device thread like the bare run's (same far end, so the ratio is
// the link's own cost) and against the fog generator simulator.
//
// A fourth run is the floor of a link in a worker thread (WorkerFloor): the
// same two thread hops with nothing of the Transmitter in them.
//
// The runs keep their threads and ports for the whole benchmark and take
// turns in blocks, so that a change in the machine's load weighs on all of
// them alike. The first kWarmup exchanges of each run are not counted.
//   bench_nebrix_transmitter [count [blocks]]
#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTextStream>

#include <memory>

#include "common/core/workerthread.h"
#include "nebrix/link/protocol_grelt_t.h"
#include "nebrix/link/transmitter.h"
#include "testing/sim/fog/foggeneratorsim.h"
#include "testing/sim/roundtrips.h"

namespace {

using corvalde::sim::RoundTripTimes;

constexpr int kWarmup = 100;

const message &clockRequest()
{
    static const message request = protocol_Grelt_T().getRequestReadTime();
    return request;
}

// A Transmitter in its worker thread on one port.
class TransmitterRun : public corvalde::sim::LinkRun
{
public:
    explicit TransmitterRun(const QString &path)
    {
        auto *t = new Transmitter(false);
        m_t = t;
        connect(t, &Transmitter::sig_SendAnswer, this, [this](message m) { answered(m.isAnswerOk()); });
        connect(t, &Transmitter::sig_SendStatePort, this,
                [this](QString text, QString) { opened(text == Transmitter::statePortText(0)); });
        m_thread = startTransmitterThread(t);
        QMetaObject::invokeMethod(t, [t, path] { t->sl_SetNewPort(path); }, Qt::QueuedConnection);
        waitOpen();
    }

private:
    void sendOne() override
    {
        Transmitter *t = m_t;
        const message &request = clockRequest();
        startClock();
        QMetaObject::invokeMethod(t, [t, request] { t->sl_AddRequestInQueue(request); }, Qt::QueuedConnection);
    }

    Transmitter *m_t = nullptr;
    std::unique_ptr<corvalde::WorkerThread> m_thread;
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("Transmitter.debug=false\nSerialLink.debug=false"));
    registerLinkTypes();
    const int count = argc > 1 ? qMax(1, atoi(argv[1])) : 2000;
    const int blocks = qBound(1, argc > 2 ? atoi(argv[2]) : 20, count);
    QTextStream out(stdout);
    const QByteArray request = clockRequest().getRequest();
    corvalde::sim::FogGeneratorLogic logic;
    const QByteArray answer = logic.answer(request);

    return corvalde::sim::runTransmitterBenchmark(
        out, request, answer, new corvalde::sim::FogGeneratorSim,
        [](const QString &port) { return std::make_unique<TransmitterRun>(port); }, count, blocks, kWarmup);
}
