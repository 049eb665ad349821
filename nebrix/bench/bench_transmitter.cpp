// Clock requests through Nebrix's Transmitter in its thread to the fog
// generator simulator over a pseudo-terminal, beside bare write/read round
// trips of the same frames over a pseudo-terminal between two plain threads.
//   bench_nebrix_transmitter [count]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTextStream>
#include <QThread>

#include <algorithm>

#include "common/workerthread.h"
#include "nebrix/link/protocol_grelt_t.h"
#include "nebrix/link/transmitter.h"
#include "testing/sim/fog/foggeneratorsim.h"
#include "testing/sim/roundtrips.h"

namespace {

using Figures = corvalde::sim::RoundTripFigures;
using corvalde::sim::roundTripFigures;

Figures runTransmitter(int count, int *failed)
{
    // The device answers from a thread of its own, as in the bare run.
    QThread deviceThread;
    auto *sim = new corvalde::sim::FogGeneratorSim;
    sim->start();
    sim->moveToThread(&deviceThread);
    QObject::connect(&deviceThread, &QThread::finished, sim, &QObject::deleteLater);
    deviceThread.start();

    auto *t = new Transmitter(false);
    std::unique_ptr<corvalde::WorkerThread> thread = startTransmitterThread(t);
    QVector<qint64> nanos;
    nanos.reserve(count);
    QElapsedTimer total;
    QElapsedTimer one;
    const message request = protocol_Grelt_T().getRequestReadTime();
    auto sendOne = [&] {
        one.start();
        QMetaObject::invokeMethod(t, [t, request] { t->sl_AddRequestInQueue(request); }, Qt::QueuedConnection);
    };
    *failed = 0;
    QObject::connect(t, &Transmitter::sig_SendAnswer, qApp, [&](message m) {
        nanos.append(one.nsecsElapsed());
        if (!m.isAnswerOk())
            ++*failed;
        if (nanos.size() == count)
            QCoreApplication::quit();
        else
            sendOne();
    });
    QObject::connect(t, &Transmitter::sig_SendStatePort, qApp, [&](QString text, QString) {
        if (text == Transmitter::statePortText(0) && nanos.isEmpty()) {
            total.start();
            sendOne();
        }
    });
    const QString path = sim->portPath();
    QMetaObject::invokeMethod(t, [t, path] { t->sl_SetNewPort(path); }, Qt::QueuedConnection);
    QCoreApplication::exec();
    const Figures f = roundTripFigures(nanos, total.nsecsElapsed());
    thread.reset();
    deviceThread.quit();
    deviceThread.wait(3000);
    return f;
}

// Same frames, same pty, no Transmitter: one thread writes the request and
// waits for the whole answer, the other answers with a fixed frame.
Figures runBare(int count)
{
    const QByteArray request = protocol_Grelt_T().getRequestReadTime().getRequest();
    corvalde::sim::FogGeneratorLogic logic;
    const QByteArray answer = logic.answer(request);
    return corvalde::sim::bareRoundTrips(request, answer, count);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("Transmitter.debug=false\nSerialLink.debug=false"));
    registerLinkTypes();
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
