/*
 * Builds the coordinator's objects around a simulated port and starts them talking. The simulator
 * comes up first, because its port path goes to the connection and the link; the signals are
 * joined next, and the link then moves to the serial thread before startWork is emitted. The
 * destructor stops that thread before it frees the connection and the work.
 */
#include "varnock/tests/coordinatorrig.h"

#include "varnock/link/comportwork.h"
#include "varnock/link/connectionstatemachine.h"
#include "varnock/link/coordinatorwiring.h"

CoordinatorRig::CoordinatorRig() = default;

CoordinatorRig::~CoordinatorRig()
{
    // Null when start() was not called or the simulator did not start.
    if (serial)
        serial->stop();
    serial.reset();
    connection.reset();
    work.reset();
}

bool CoordinatorRig::start()
{
    if (!sim.start())
        return false;
    const QString port = sim.portPath();
    auto *portOwner = new ComPortWork;
    serial = std::make_unique<corvalde::WorkerThread>(portOwner, QStringLiteral("serial"));
    QObject::connect(serial->thread(), &QThread::finished, portOwner, &ComPortWork::finishedWork);

    work = std::make_unique<ModelWork>();
    connection = std::make_unique<ConnectionClass>(port, kCoordinator);
    auto *link = new ConnectionStateMachine(kCoordinator);
    link->timings.startMs = 10;
    link->timings.searchMs = 100;
    // The simulator answers from the test's busy thread: a late answer taken for a lost one
    // repeats the command. No step of the rig's tests waits for a time-out.
    link->timings.answerTimeoutMs = 2000;
    // Port owner and link share one thread, where an automatic connection would call straight
    // through; queued, each slot returns before the other side reacts.
    const auto q = Qt::QueuedConnection;
    QObject::connect(link, &ConnectionStateMachine::appToWaitList, portOwner, &ComPortWork::appToWaitList, q);
    QObject::connect(link, &ConnectionStateMachine::sendMessage, portOwner, &ComPortWork::sendMessage, q);
    QObject::connect(link, &ConnectionStateMachine::stopWaitAnswer, portOwner, &ComPortWork::stopWaitAnswer, q);
    QObject::connect(link, &ConnectionStateMachine::removeFromWaitList, portOwner, &ComPortWork::removeFromWaitList, q);
    QObject::connect(portOwner, &ComPortWork::nowTurnID, link, &ConnectionStateMachine::nowTurnID, q);
    QObject::connect(portOwner, &ComPortWork::answerMessage, link, &ConnectionStateMachine::answerMessage, q);
    QObject::connect(serial->thread(), &QThread::finished, link, &ConnectionStateMachine::finishedWork);
    // The link has no parent; finishedWork is connected first, so it runs before this deletion.
    QObject::connect(serial->thread(), &QThread::finished, link, &QObject::deleteLater);
    connectCoordinator(connection.get(), work.get(), link);

    connection->setPortName(port);
    link->setPortName(port);
    link->moveToThread(serial->thread());
    connection->changeCurrentAddres(kCoordinator);
    emit connection->startWork();
    return true;
}
