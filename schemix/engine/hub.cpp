/*
 * Ties one serial port's transmitter, which lives in a thread of its own, to the coordinators
 * below the hub. Requests climb to sendMessage() and leave as a signal; answers return through
 * receiveMessage(), which sorts them by kind and then by coordinator number. Port name, rate, open
 * flag and status are copies that the transmitter's signals keep current, some of them written
 * from its thread, hence the atomics and the name lock. setTransmitter() has to run before any
 * request can leave, and both it and the destructor cut the connections before they end the
 * thread.
 */
#include "schemix/engine/hub.h"

#include <QLoggingCategory>
#include <QTime>

#include "common/core/clock.h"
#include "common/core/workerthread.h"
#include "schemix/engine/coordinator.h"
#include "schemix/engine/devicesystem.h"
#include "schemix/engine/nodebuilder.h"
#include "schemix/engine/nodestate.h"
#include "schemix/engine/probingqueue.h"
#include "schemix/engine/transmitter.h"

Q_LOGGING_CATEGORY(lcHub, "cc.Hub")

namespace cc {

namespace {
// As a coordinator number, 255 means none: createCoordinator() refuses it, and in an answer it
// sends receiveMessage() to the number the request asked for.
constexpr quint8 kNoCoordinator = 255;
}

Hub::Hub() : m_clock(corvalde::Clock::system()), m_probingQueue(std::make_unique<ProbingQueue>())
{
    // Queued signals can carry only registered types, so this comes before wire() makes any
    // connection.
    registerEngineMetaTypes();
    initRefresh();
}

Hub::~Hub()
{
    // The order matters: the direct slots run in the transmitter's thread and use this object's
    // members, so they are cut first. Once the thread is gone the raw pointer is stale and is
    // cleared before the children go.
    wire(false);
    m_thread.reset(); // the transmitter dies in its thread
    m_transmitter = nullptr;
    m_children.clear();
}

void Hub::log(const QString &text) const
{
    qCDebug(lcHub).noquote() << text;
}

QString Hub::portName() const
{
    // changePortName() writes the text from the transmitter's thread, so the copy is taken under
    // the lock.
    QMutexLocker lock(&m_nameLock);
    return m_portNameText;
}

QString Hub::displayName() const
{
    // Port COM3 at 9600 gives "COM3 (9600)"; before the transmitter has reported anything it is
    // "UnKnOwN (0)".
    return portName() + QStringLiteral(" (") + QString::number(m_currentBaudRate.load()) + QLatin1Char(')');
}

QVariant Hub::address() const
{
    // An invalid QVariant tells the caller that the hub has no transmitter yet, whatever name is
    // stored.
    return m_transmitter ? QVariant(portName()) : QVariant();
}

void Hub::setBaudRates(const QList<qint32> &rates)
{
    if (rates != m_baudRates)
        m_baudRates = rates;
}

Coordinator *Hub::findCoordinator(quint8 number) const
{
    for (const auto &child : m_children) {
        auto *c = qobject_cast<Coordinator *>(child.get());
        if (c && c->coordinatorNumber() == number)
            return c;
    }
    return nullptr;
}

void Hub::createCoordinator(quint8 number)
{
    if (number == kNoCoordinator || !deviceSystem() || !deviceSystem()->nodeBuilder())
        return;
    std::shared_ptr<Coordinator> coordinator = deviceSystem()->nodeBuilder()->createCoordinator(number, displayName());
    if (!coordinator)
        return;
    // The node joins the tree before it is announced: announceNewNode() holds this thread until
    // the windows confirm or the engine timer fires, and by then they can find it under its hub.
    addChild(coordinator);
    if (DeviceSystem *system = deviceSystem()) {
        const QStringList path = coordinator->nodePath();
        emit system->sendMessageConsole(QStringLiteral(" ") + path.value(0) + QStringLiteral(" -> ") + path.value(1)
                                        + QStringLiteral(": create!"));
        system->announceNewNode(coordinator);
    }
}

void Hub::removeChild(unsigned index)
{
    if (index >= m_children.size())
        return;
    // This copy keeps the child alive through the wait and past the erase. The windows are told
    // first, while the index still matches the tree; only then is the child detached and taken
    // out.
    std::shared_ptr<INode> child = m_children[index];
    if (DeviceSystem *system = deviceSystem())
        system->announceNodeRemoved(this, child.get(), index);
    child->detach();
    m_children.erase(m_children.begin() + index);
}

void Hub::removeInaccessibleCoordinators()
{
    // Runs from last to first because a removal shifts the indexes behind it. With children 0, 1,
    // 2 of which 1 and 2 are inaccessible, it removes 2, then 1, and 0 keeps its place.
    for (int i = int(m_children.size()) - 1; i >= 0; --i)
        if (m_children[size_t(i)]->status() != Active)
            removeChild(unsigned(i));
}

void Hub::refresh()
{
    // Both bars are lifted before the transmitter is asked to refresh. The hub's own part
    // continues in refreshNodeNext(), once the transmitter emits refreshComplete.
    m_disabledManually = false;
    m_requestsBlocked = false;
    emit sig_Refresh();
}

void Hub::detach()
{
    setParent(nullptr);
    emit sig_Detach();
    if (DeviceSystem *system = deviceSystem())
        emit system->sendMessageConsole(QStringLiteral(" ") + displayName() + QStringLiteral(": detach!"));
    // The children are told to detach but stay in m_children.
    for (const auto &child : m_children)
        child->detach();
}

void Hub::executeAction(NodeActionType action, const QVariant &value)
{
    switch (action) {
    case 0:
    case 21:
        refresh();
        break;
    case 1:
        // The value is a child index. A negative one is harmless to the list: -1 becomes
        // 4294967295 as unsigned, and removeChild() ignores an index past the end.
        if (value.canConvert<int>())
            removeChild(unsigned(value.toInt()));
        break;
    case 10:
        startFirmware(value);
        break;
    case 20:
        // From here sendMessage() drops every request except kind 21, until refresh() clears the
        // flag.
        m_requestsBlocked = true;
        updateNodeState();
        break;
    case 13:
        endRefresh();
        break;
    default:
        break;
    }
}

void Hub::startFirmware(const QVariant &value)
{
    createCoordinator(0);
    Coordinator *loader = findCoordinator(0);
    // No other coordinator has been switched to loading mode yet, so giving up here leaves them as
    // they were.
    if (!loader)
        return;
    for (const auto &child : m_children) {
        auto *other = qobject_cast<Coordinator *>(child.get());
        if (other && other != loader)
            other->enterLoadingMode(true);
    }
    endRefresh();
    if (DeviceSystem *system = deviceSystem())
        emit system->sig_nodeDataChangedForJournal(this, QStringLiteral("Start_Firmware"), m_firmwareNote);
    loader->setBaudRates(m_baudRates);
    loader->startFirmwareLoading(value.toByteArray(), true);
}

void Hub::updateNodeState()
{
    // One cause is shown at a time, the first that holds: a hub both disabled and blocked sets
    // byte 1 only. With no cause the default state is written, which clears an earlier one.
    NodeState state;
    if (m_disabledManually)
        state.setByte1(1);
    else if (m_requestsBlocked)
        state.setByte5(1);
    else if (m_preProbingActive)
        state.setByte0(1);
    DeviceSystem *system = deviceSystem();
    if (!system || !system->scheme())
        return;
    const PropertyPtr property = system->scheme()->property(QStringLiteral("NodeState"));
    if (!property)
        return;
    if (!hasProperty(property))
        addProperty(property);
    updateProperty(property, QVariant::fromValue(state));
}

void Hub::setStatus(NodeStatus status, QStringList path, bool noSignal)
{
    // The caller's path is replaced by the hub's own name. m_hubStatus, which status() returns, is
    // not written here but in changeStatusPort().
    Q_UNUSED(path)
    BaseNode::setStatus(status, QStringList{displayName()}, noSignal);
    for (const auto &child : m_children)
        child->setStatus(status, QStringList(), noSignal);
}

bool Hub::sendMessage(MessagePtr &message)
{
    // A dropped request also returns true, so the result does not tell the caller whether anything
    // was sent.
    if (m_requestsBlocked && message->kind() != kUnblockedKind)
        return true;
    // On an inaccessible port a probe of kind 26 goes out with checkPort true, a boot frame of
    // kind 20 with false; on an active port it is false for both.
    const bool checkPort = m_hubStatus.load() != Active && message->kind() != kBootFrameKind;
    emit sig_sendMessageTransmitter(message, checkPort);
    return true;
}

void Hub::receiveMessageFromTransmitter(MessagePtr &message)
{
    receiveMessage(message);
}

void Hub::receiveMessage(MessagePtr &message)
{
    const quint8 kind = message->kind();
    if (kind == kUnblockedKind)
        return;
    // Table answers, kinds 29 to 33, leave before the failure check below, so
    // onChannelTableAnswer() also receives the failed ones and has to judge them itself.
    if (kind >= kTableStartKind && kind <= kTableRereadKind) {
        onChannelTableAnswer(message);
        return;
    }
    // While firmware is loading on this port, answers to probes are dropped and drive no further
    // probing.
    const bool probe = kind == kPreProbingKind || kind == kProbingKind;
    if (probe && deviceSystem() && deviceSystem()->isFirmwareLoading(portName()))
        return;
    if (kind == kProbingKind) {
        onProbingAnswer(message);
        return;
    }
    if (kind != kRelayKind) {
        const quint8 failure = message->failureCode();
        // Codes 1, 2 and 4 count as unacceptable; any other code goes on to the routing below. The
        // repeat passes through sendMessage(), so a hub blocked in the meantime drops it.
        if (failure == 1 || failure == 2 || failure == 4) {
            if (message->repeatsLeft() > 0) {
                message->prepareRepeat();
                sendMessage(message);
                log(QStringLiteral("__________ERROR__________: ") + portName()
                    + QStringLiteral(": Inacceptable answer (receiveMessage()). Repeating send request"));
                return;
            }
            log(QStringLiteral("__________ERROR(!)__________: ") + portName()
                + QStringLiteral(" : Inacceptable answer (receiveMessage())"));
            // A boot frame still goes to its coordinator: the boot queue's own repeats end a load
            // whose port has gone.
            if (kind != kBootFrameKind)
                return;
        }
    }
    // The number in the answer wins over the one in the request: an answer from 3 to a request for
    // 1 goes to coordinator 3. If the answer carries 255 and the request 2, coordinator 2 gets it,
    // or nobody if it does not exist.
    const quint8 n = message->answerCoordinator();
    if (m_preProbingActive && kind == kPreProbingKind) {
        onPreProbingAnswer(message);
    } else if (n != kNoCoordinator) {
        dispatchToCoordinator(n, message);
    } else if (message->coordinatorNumber() == kNoCoordinator) {
        log(QStringLiteral("__________ERROR(!)__________: ") + portName() + QStringLiteral(": COORDINATOR(")
            + QString::number(kNoCoordinator) + QStringLiteral(") NOT FOUND FOR RECEIVE MESSAGE!!!!!!"));
    } else if (Coordinator *c = findCoordinator(message->coordinatorNumber())) {
        c->receiveMessage(message);
    }
    // During pre-probing a hub may rightly have no children yet, so the port stays open then.
    if (!m_preProbingActive && m_children.empty()) {
        log(QStringLiteral("__________MESSAGE__________: ") + displayName()
            + QStringLiteral(": hub is empty! Port will be closed"));
        closePortAndWait();
    }
}

void Hub::dispatchToCoordinator(quint8 number, MessagePtr &message)
{
    if (Coordinator *c = findCoordinator(number)) {
        c->receiveMessage(message);
        return;
    }
    log(QStringLiteral("__________ERROR(!)__________: ") + portName() + QStringLiteral(": COORDINATOR(")
        + QString::number(number) + QStringLiteral(") NOT FOUND FOR RECEIVE MESSAGE!!!!!!"));
    // A boot frame without its coordinator means the load cannot go on. Its entry, such as
    // "COM3|0", is taken off the list and the windows are told to stop showing it.
    if (message->kind() == kBootFrameKind) {
        if (DeviceSystem *system = deviceSystem()) {
            system->removeFirmwareLoading(portName() + QLatin1Char('|') + QString::number(number));
            emit system->sig_StopBoolLoadingDeactivePort(this, portName());
        }
    }
}

void Hub::closePortAndWait()
{
    emit sig_ClosePort();
    if (!m_transmitter)
        return;
    // The flag is cleared by changeIsOpenPort(), called directly in the transmitter's thread, so
    // the loop can end although this thread handles no events meanwhile. It gives up after 300
    // sleeps of 10 ms, 3000 ms in all.
    for (int waited = 0; m_portOpen.load(); waited += kClosePollStep) {
        if (waited >= kClosePortWait) {
            log(QStringLiteral("__________ERROR__________: ") + displayName()
                + QStringLiteral(": the port did not close in time"));
            return;
        }
        m_clock->sleep(kClosePollStep);
    }
}

void Hub::portLine(int id, const QString &suffix) const
{
    log(QTime::currentTime().toString(QStringLiteral("HH:mm:ss:zzz")) + QStringLiteral(" : (") + QString::number(id)
        + QStringLiteral(") ") + portName() + suffix);
}

void Hub::changeIsPort(bool created, int id)
{
    m_portCreated = created;
    portLine(id, created ? QStringLiteral(" PORT is CREATE!!!!") : QStringLiteral(" PORT is DELETE!!!!"));
}

void Hub::changeIsOpenPort(bool open, int id)
{
    m_portOpen = open;
    portLine(id, open ? QStringLiteral(" PORT is OPEN!!!!") : QStringLiteral(" PORT is CLOSE!!!!"));
}

void Hub::changeStatusPort(NodeStatus status, int id)
{
    // Stored before the device system is called, so status() already gives the new value there.
    m_hubStatus = status;
    portLine(id, status == Active ? QStringLiteral(" PORT status is Ok!!!!")
                                  : QStringLiteral(" PORT status is Inaccessible!!!!"));
    DeviceSystem *system = deviceSystem();
    if (status != Active && system && !system->firmwareLoadingEmpty())
        system->stopFirmwareLoadingOnPort(this, portName());
}

void Hub::changePortName(QString name, int id)
{
    {
        // The inner block releases the lock before portLine(), which calls portName() and takes
        // the same non-recursive mutex; holding it longer would deadlock.
        QMutexLocker lock(&m_nameLock);
        m_portNameText = name;
    }
    portLine(id, QStringLiteral(" PORT name is changed!!!!"));
}

void Hub::changeBaudRate(int rate, int id)
{
    m_currentBaudRate = rate;
    portLine(id, QStringLiteral(" PORT baudrate (") + QString::number(rate) + QStringLiteral(") is changed!!!!"));
}

void Hub::changeNodeStatus(NodeStatus status)
{
    // Runs in the hub's own thread through a queued connection, because setStatus() walks the
    // children.
    setStatus(status, QStringList(), true);
}

void Hub::onPortError(QString portName, QString error_Info, QDateTime time)
{
    setStatus(Inaccessible, QStringList(), true);
    if (DeviceSystem *system = deviceSystem())
        emit system->sig_Occured_Port_Error(portName, error_Info, time);
}

void Hub::packetReceivedOnSystem(QString transmitter, QString command, QByteArray packet, QDateTime time,
                                 bool userMessage)
{
    // This slot and the three after it run in the transmitter's thread over direct connections, so
    // they only pass the signal on and touch no child.
    if (DeviceSystem *system = deviceSystem())
        emit system->packetReceived(transmitter, command, packet, time, userMessage);
}

void Hub::packetSentOnSystem(QString transmitter, QString command, QByteArray packet, QDateTime time, bool userMessage)
{
    if (DeviceSystem *system = deviceSystem())
        emit system->packetSent(transmitter, command, packet, time, userMessage);
}

void Hub::sendMessageConsoleOnSystem(QString mess)
{
    if (DeviceSystem *system = deviceSystem())
        emit system->sendMessageConsole(mess);
}

void Hub::sendPackageConsoleOnSystem(QString transmitter, QByteArray packet, QDateTime time, bool userMessage)
{
    if (DeviceSystem *system = deviceSystem())
        emit system->sendPackageConsole(transmitter, packet, time, userMessage);
}

void Hub::sl_SendStatePortOnForm(StatePort state, QString portName)
{
    if (DeviceSystem *system = deviceSystem())
        emit system->sig_changeStateManualPort(state, portName);
}

void Hub::wire(bool connectThem)
{
    // Old connections go first even when new ones follow, so a second call does not deliver each
    // signal twice.
    for (const auto &c : qAsConst(m_connections))
        disconnect(c);
    m_connections.clear();
    if (!connectThem || !m_transmitter)
        return;
    Transmitter *t = m_transmitter;
    const auto direct = Qt::DirectConnection;
    // Direct connections keep the port's state current while the hub's thread is blocked, as in
    // closePortAndWait(). Those without the flag are queued between the two threads, so answers,
    // errors and refresh steps reach the children in the hub's thread only.
    m_connections << connect(t, &Transmitter::sig_changePortName, this, &Hub::changePortName, direct)
                  << connect(t, &Transmitter::sig_changeBaudrate, this, &Hub::changeBaudRate, direct)
                  << connect(t, &Transmitter::sig_changeStatus, this, &Hub::changeStatusPort, direct)
                  << connect(t, &Transmitter::sig_changeIsOpen, this, &Hub::changeIsOpenPort, direct)
                  << connect(t, &Transmitter::sig_changeIsPort, this, &Hub::changeIsPort, direct)
                  << connect(t, &Transmitter::sig_setNodeStatus, this, &Hub::changeNodeStatus)
                  << connect(t, &Transmitter::sig_PortErrorOccured, this, &Hub::onPortError)
                  << connect(t, &Transmitter::sig_receiveMessageInHub, this, &Hub::receiveMessageFromTransmitter)
                  << connect(t, &Transmitter::sendMessageConsoleTransmitter, this, &Hub::sendMessageConsoleOnSystem,
                             direct)
                  << connect(t, &Transmitter::sendPackageConsoleTransmitter, this, &Hub::sendPackageConsoleOnSystem,
                             direct)
                  << connect(t, &Transmitter::packetSentTransmitter, this, &Hub::packetSentOnSystem, direct)
                  << connect(t, &Transmitter::packetReceivedTransmitter, this, &Hub::packetReceivedOnSystem, direct)
                  << connect(t, &Transmitter::refreshComplete, this, &Hub::refreshNodeNext)
                  << connect(this, &Hub::sig_sendMessageTransmitter, t, &Transmitter::sendMessage)
                  << connect(this, &Hub::sig_SetPort, t, &Transmitter::setPort)
                  << connect(this, &Hub::sig_Refresh, t, &Transmitter::refreshNode)
                  << connect(this, &Hub::sig_ClosePort, t, &Transmitter::closePort)
                  << connect(this, &Hub::sig_ClearQueue, t, &Transmitter::clearQueue)
                  << connect(t, &Transmitter::sig_changeStateManualPort, this, &Hub::sl_SendStatePortOnForm);
}

void Hub::setTransmitter(std::unique_ptr<corvalde::WorkerThread> thread)
{
    // The old transmitter is cut off before its thread is stopped, so nothing it still emits on
    // the way out reaches the hub through these connections.
    wire(false);
    if (m_thread && !m_thread->stop())
        log(QStringLiteral("__________ERROR__________: ") + displayName()
            + QStringLiteral(": the transmitter thread did not end in time"));
    m_thread = std::move(thread);
    m_transmitter = m_thread ? m_thread->worker<Transmitter>() : nullptr;
    if (!m_transmitter)
        return;
    // Handed over before wiring. setManualMode() and setBaudRates() change only the hub's copies,
    // so they must be called before this method for the transmitter to start with their values.
    m_transmitter->setManualPortMode(m_manualMode);
    m_transmitter->setBaudRates(m_baudRates);
    wire(true);
    // Not kept in m_connections, so wire(false) leaves it in place; Qt drops it when either object
    // is destroyed.
    connect(this, &Hub::sig_Detach, m_transmitter, &Transmitter::detach);
}

} // namespace cc
