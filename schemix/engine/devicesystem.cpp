/*
 * Keeps the hubs at the root of the device tree and tells the windows of changes in it. A port
 * check starts in the engine thread, which copies out the port names of its hubs; the port-check
 * thread compares them with the available ports and sends back requests to refresh or create a
 * hub. Announcements share one set of counters and one exit flag, so one runs at a time: reset,
 * emit, then mostly wait for the windows' confirmations. initialization() has to come first, as it
 * makes the threads and connections that carry the checks and the wait timer.
 */
#include "schemix/engine/devicesystem.h"

#include <QLoggingCategory>
#include <QTime>
#include <QTimer>

#include "common/core/clock.h"
#include "common/core/workerthread.h"
#include "schemix/engine/checkports.h"
#include "schemix/engine/hub.h"
#include "schemix/engine/hubfactory.h"
#include "schemix/engine/messagecodec.h"
#include "schemix/engine/nodebuilder.h"
#include "schemix/engine/specialtimer.h"
#include "schemix/engine/transmitter.h"

Q_LOGGING_CATEGORY(lcDeviceSystem, "cc.DeviceSystem")

namespace cc {

namespace {
QString pointerText(const void *p)
{
    return QStringLiteral("0x%1").arg(quintptr(p), 0, 16);
}

QString removeAllSuffix(bool restart)
{
    return restart ? QStringLiteral("(Restart)") : QStringLiteral("(Clear Memory)");
}

void logPlain(const QString &text)
{
    qCDebug(lcDeviceSystem).noquote() << text;
}

// A check under way tests its ports to the end before the thread can stop.
constexpr int kPortCheckStopWait = 10000; // ms
} // namespace

DeviceSystem::DeviceSystem(std::shared_ptr<DeviceScheme> scheme, const Settings &settings)
    : GeneralNode<INode>(nullptr, NodeId(NodeType::System, DeviceId())),
      m_settings(settings),
      m_scheme(std::move(scheme)),
      m_clock(corvalde::Clock::system())
{
    registerEngineMetaTypes();
    for (auto &c : m_confirmations)
        c = 0;
    // Without a scheme both the node builder and the codec stay null.
    if (m_scheme) {
        m_nodeBuilder = std::make_unique<NodeBuilder>(m_scheme, this);
        m_codec = std::make_unique<MessageCodec>(m_scheme);
    }
}

DeviceSystem::~DeviceSystem()
{
    // Raised before the threads are stopped: sl_OtherThreadRunCheckPort() reads it before each
    // port and leaves its loop, and waitForWindows() ends on it too, so an announcement made
    // during the teardown does not wait.
    m_quitFromProgram = true;
    m_portCheckTimer.reset();
    m_unnamedHubTimer.reset();
    // No check may come back to a system that is going.
    m_portCheckThread.reset();
    m_unnamedHubs.clear();
    // The hubs go while the system they report to is whole.
    std::vector<std::shared_ptr<INode>> hubs = std::move(m_children);
    m_children.clear();
    // m_children is empty by now, so a findHub() made while a hub is being destroyed cannot return
    // one that is half gone.
    hubs.clear();
    m_timerThread.reset(); // quits and waits; the timer dies in its thread
}

// Null brings back the system clock. The clock is not owned and must outlive its use here; it
// paces the confirmation waits and is handed to the hub factory for later hubs.
void DeviceSystem::setClock(corvalde::Clock *clock)
{
    m_clock = clock ? clock : corvalde::Clock::system();
}

void DeviceSystem::logLine(const QString &text) const
{
    qCDebug(lcDeviceSystem).noquote() << QTime::currentTime().toString(QStringLiteral("HH:mm:ss:zzz")) + text;
}

void DeviceSystem::initialization()
{
    // The timer thread marks a system already set up; a second pass would connect everything twice
    // and replace running workers.
    if (m_timerThread)
        return;
    m_portCheckTimer = std::make_unique<QTimer>();
    m_specialTimer = new SpecialTimer;
    // These stay automatic connections: Qt picks direct or queued at each emit by the receiver's
    // thread at that moment, so the calls are queued once the timer object lives in its own
    // thread.
    connect(this, &DeviceSystem::sig_runTimer, m_specialTimer, &SpecialTimer::setAndRunTimer);
    connect(this, &DeviceSystem::sig_stopTimer, m_specialTimer, &SpecialTimer::stopTimer);
    // Direct: the flag is set from the timer thread while the engine thread waits.
    connect(m_specialTimer, &SpecialTimer::sig_timeIsOver, this, &DeviceSystem::setExitFromInfinity,
            Qt::DirectConnection);
    m_timerThread = std::make_unique<corvalde::WorkerThread>(m_specialTimer, QStringLiteral("engine timer"));
    // The thread runs already: its started signal has gone, so the timer is made by a queued call.
    QMetaObject::invokeMethod(m_specialTimer, &SpecialTimer::initialization, Qt::QueuedConnection);
    m_exitFromInfinity = false;

    m_unnamedHubTimer = std::make_unique<QTimer>();
    m_unnamedHubTimer->setInterval(m_settings.unnamedHubInterval);
    connect(m_unnamedHubTimer.get(), &QTimer::timeout, this, &DeviceSystem::sl_CheckUnknownHub);

    // The check request crosses into the port-check thread and runs there;
    // what it asks for crosses back into this thread behind it.
    m_checkPorts = new CheckPorts;
    connect(this, &DeviceSystem::sig_RunCheckPort, m_checkPorts, &CheckPorts::sig_RunCheckPortInOtherThread);
    // Direct, because this object belongs to the engine thread: an automatic connection would
    // queue the slot back there, and listing the ports would hold up the engine.
    connect(m_checkPorts, &CheckPorts::sig_RunCheckPortInOtherThread, this, &DeviceSystem::sl_OtherThreadRunCheckPort,
            Qt::DirectConnection);
    // The way back has two hops. The request is emitted in the port-check thread and relayed by
    // m_checkPorts there, then queued into the engine thread, the one place where the hubs are
    // touched.
    connect(this, &DeviceSystem::sig_RefreshInActiveHub, m_checkPorts, &CheckPorts::sig_RefreshHubInOtherThread);
    connect(m_checkPorts, &CheckPorts::sig_RefreshHubInOtherThread, this, &DeviceSystem::sl_RefreshInActiveHub);
    connect(this, &DeviceSystem::sig_CreateNewHub, m_checkPorts, &CheckPorts::sig_CreateNewHubInOtherThread);
    connect(m_checkPorts, &CheckPorts::sig_CreateNewHubInOtherThread, this, &DeviceSystem::sl_CreateNewHub);
    m_portCheckThread =
        std::make_unique<corvalde::WorkerThread>(m_checkPorts, QStringLiteral("port check"), kPortCheckStopWait);

    // Only set up here; refresh() starts it, and only outside manual mode.
    connect(m_portCheckTimer.get(), &QTimer::timeout, this, &DeviceSystem::sl_RunCheckPort);
    m_portCheckTimer->setInterval(m_settings.portCheckInterval);
}

void DeviceSystem::refresh()
{
    if (m_manualMode)
        return;
    // Starting a running QTimer begins its interval anew, so the next timed check comes a full
    // portCheckInterval after the immediate one below.
    if (m_portCheckTimer)
        m_portCheckTimer->start();
    sl_RunCheckPort();
}

void DeviceSystem::sendNodeCommandFromGUI(std::shared_ptr<INode> node, NodeActionType action, QVariant value)
{
    if (node)
        node->executeAction(action, value);
}

// Has to run before the signal is emitted: a window may confirm while the emit is still under way,
// and a reset after it would lose that count. The exit flag is cleared as well, since one left by
// an earlier time-out would end the new wait at once.
void DeviceSystem::beginWait(Handshake kind)
{
    m_confirmations[kind] = 0;
    m_exitFromInfinity = false;
}

void DeviceSystem::waitForWindows(Handshake kind)
{
    // The engine timer ends a wait the windows leave unanswered; the wait
    // also counts its own polls, so that it ends without that timer too.
    int polls = 0;
    // Whichever comes first ends the wait: enough confirmations, the engine timer, the program's
    // end or the poll limit. With 2 expected and a waitTime of 500, one confirmation alone leads
    // to at most 500 polls; with 0 expected the loop is not entered. The caller is not told which
    // it was and goes on in every case.
    while (m_confirmations[kind] < m_settings.expectedCounts[kind] && !m_exitFromInfinity && !m_quitFromProgram
           && polls < m_settings.waitTime) {
        m_clock->sleep(1);
        ++polls;
    }
}

// The model for the waiting announcements: reset, emit, arm the engine timer, poll, disarm.
// Callers add the node to the tree first, so that a window reacting to the signal finds it there.
void DeviceSystem::announceNewNode(const std::shared_ptr<INode> &node)
{
    beginWait(NewNode);
    emit sig_newNode(node, true);
    emit sig_runTimer(m_settings.waitTime);
    logLine(QStringLiteral(" - DEVICE SYSTEM: START waiting signal <NEW NODE> (") + pointerText(node.get())
            + QLatin1Char(')'));
    waitForWindows(NewNode);
    logLine(QStringLiteral(" - DEVICE SYSTEM: END waiting signal <NEW NODE>"));
    emit sig_stopTimer();
}

// Raw pointers go out, so the child must still be held while this runs; removeChild() takes it out
// of the tree only after the wait has returned.
void DeviceSystem::announceNodeRemoved(INode *parentNode, INode *childNode, size_t index)
{
    beginWait(NodeRemoved);
    emit sig_nodeRemoved(parentNode, childNode, index);
    emit sig_runTimer(m_settings.waitTime);
    logLine(QStringLiteral(" - DEVICE SYSTEM: START waiting signal <NODE REMOVED> (") + pointerText(childNode)
            + QLatin1Char(')'));
    waitForWindows(NodeRemoved);
    logLine(QStringLiteral(" - DEVICE SYSTEM: END waiting signal <NODE REMOVED>"));
    emit sig_stopTimer();
}

void DeviceSystem::announceTerminalTransferredToRouter(const INode *terminal, const INode *router, bool request)
{
    beginWait(TerminalTransferredToRouter);
    emit sig_terminalTransferredToRouter(terminal, router, request);
    emit sig_runTimer(m_settings.waitTime);
    logLine(QStringLiteral(" - DEVICE SYSTEM: START waiting signal <TERMINAL TRANSFERRED TO ROUTER>"));
    waitForWindows(TerminalTransferredToRouter);
    logLine(QStringLiteral(" - DEVICE SYSTEM: END waiting signal <TERMINAL TRANSFERRED TO ROUTER>"));
    emit sig_stopTimer();
}

void DeviceSystem::announceTerminalRemovedFromRouter(const INode *terminal, const INode *router, bool request)
{
    beginWait(TerminalRemovedFromRouter);
    emit sig_terminalRemovedFromRouter(terminal, router, request);
    emit sig_runTimer(m_settings.waitTime);
    logLine(QStringLiteral(" - DEVICE SYSTEM: START waiting signal <TERMINAL REMOVED FROM ROUTER>"));
    waitForWindows(TerminalRemovedFromRouter);
    logLine(QStringLiteral(" - DEVICE SYSTEM: END waiting signal <TERMINAL REMOVED FROM ROUTER>"));
    emit sig_stopTimer();
}

// The restart flag travels with the signal and picks the log suffix; the wait is the same for both
// cases.
void DeviceSystem::announceRemoveAllTerminals(INode *coordinator, bool restart)
{
    beginWait(RemoveAllTerminals);
    emit sig_RemoveAllTerminals(coordinator, restart);
    emit sig_runTimer(m_settings.waitTime);
    logLine(QStringLiteral(" - DEVICE SYSTEM: START waiting signal <REMOVE ALL TERMINAL> ") + removeAllSuffix(restart));
    waitForWindows(RemoveAllTerminals);
    logLine(QStringLiteral(" - DEVICE SYSTEM: END waiting signal <REMOVE ALL TERMINAL> ") + removeAllSuffix(restart));
    emit sig_stopTimer();
}

// Does not call waitForWindows(), so a changed value does not hold the caller for up to waitTime;
// the windows may handle it after this has returned.
void DeviceSystem::announceNodeDataChanged(INode *node, const PropertyPtr &property, bool requested)
{
    beginWait(NodeDataChanged);
    emit sig_nodeDataChanged(node, property, requested);
    emit sig_runTimer(m_settings.waitTime);
    // A null node is announced all the same and logged as NodeType::None with a default id.
    const DeviceId id = node ? node->nodeId().deviceId() : DeviceId();
    logLine(QStringLiteral(" - DEVICE SYSTEM: START waiting signal <NODE DATA CHANGED> (%1) - %2.%3.%4")
                .arg(node ? int(node->type()) : int(NodeType::None))
                .arg(id.b0())
                .arg(id.b1())
                .arg(id.b2()));
    qCDebug(lcDeviceSystem).noquote() << "___IGNORE WAITING SIGNAL___";
    logLine(QStringLiteral(" - DEVICE SYSTEM: END waiting signal <NODE DATA CHANGED>"));
    emit sig_stopTimer();
}

// Returns without waiting for confirmations, as announceNodeDataChanged() does.
void DeviceSystem::announceNodeStatusChanged(INode *node, NodeStatus status, bool noSignal)
{
    beginWait(NodeStatusChanged);
    emit sig_nodeStatusChanged(node, status, noSignal);
    emit sig_runTimer(m_settings.waitTime);
    logLine(QStringLiteral(" - DEVICE SYSTEM: START waiting signal <NODE STATUS CHANGED>"));
    qCDebug(lcDeviceSystem).noquote() << "___IGNORE WAITING SIGNAL___";
    logLine(QStringLiteral(" - DEVICE SYSTEM: END waiting signal <NODE STATUS CHANGED>"));
    emit sig_stopTimer();
}

// As long as the list holds an entry, sl_RunCheckPort() skips its checks on all ports, so each
// entry has to be removed when its loading ends.
void DeviceSystem::addFirmwareLoading(const QString &entry)
{
    m_firmwareLoading.append(entry);
}

void DeviceSystem::removeFirmwareLoading(const QString &entry)
{
    // Takes out every equal entry, so one call undoes repeated additions of the same text.
    m_firmwareLoading.removeAll(entry);
}

bool DeviceSystem::isFirmwareLoading(const QString &text) const
{
    for (const QString &entry : m_firmwareLoading)
        if (entry.contains(text, Qt::CaseSensitive))
            return true;
    return false;
}

void DeviceSystem::stopFirmwareLoadingOnPort(INode *hub, const QString &portName)
{
    // Works on a copy, because a slot answering the signal may call removeFirmwareLoading() and
    // change the list in the middle of the loop.
    const QStringList entries = m_firmwareLoading;
    for (const QString &entry : entries)
        if (entry.contains(portName))
            emit sig_StopBoolLoadingDeactivePort(hub, entry);
}

// The hub serves only as a key in the set of hubs still probing; the signal goes out when that set
// is empty, so with two hubs probing the first to finish stays silent.
void DeviceSystem::hubProbingFinished(Hub *hub)
{
    m_probing.remove(hub);
    if (m_probing.isEmpty())
        emit probingFinished();
}

void DeviceSystem::checkEmptyManualHub()
{
    // Only the first child is looked at, and only in manual mode.
    if (!m_manualMode || m_children.empty())
        return;
    auto *hub = qobject_cast<Hub *>(m_children.front().get());
    if (!hub)
        return;
    // Left alone is a hub that has children and is either inaccessible itself or has an active
    // first child. A hub without children is probed again whatever its status, and so is an
    // accessible one whose first child is not active.
    if (hub->childCount() > 0 && (hub->status() == Inaccessible || hub->child(0)->status() == Active))
        return;
    emit sig_changeStateManualPort(StatePort(5), hub->displayName());
    // The queue is cleared only for a hub without children; one with an inactive child keeps its
    // pending messages.
    if (hub->children().isEmpty())
        emit hub->sig_ClearQueue();
    // A retry already due in a second is not doubled by one now.
    if (!hub->isProbingRetryPending())
        hub->startProbing();
}

// Matches the name as given or in the short form from Transmitter::portNameOf(). The search runs
// from the newest hub back and returns null when none matches; hubs still waiting for their name
// are not among the children and are not found.
Hub *DeviceSystem::findHub(const QString &portName) const
{
    const QString shortName = Transmitter::portNameOf(portName);
    for (int i = int(m_children.size()) - 1; i >= 0; --i) {
        auto *hub = qobject_cast<Hub *>(m_children[size_t(i)].get());
        if (hub && (hub->portName() == portName || hub->portName() == shortName))
            return hub;
    }
    return nullptr;
}

void DeviceSystem::removeChild(unsigned index)
{
    if (index >= m_children.size())
        return;
    // This reference keeps the child alive through the announcement, detach() and the erase. The
    // order matters: the windows are told while the child still stands at the index they are
    // given.
    std::shared_ptr<INode> child = m_children[index];
    announceNodeRemoved(this, child.get(), index);
    m_probing.remove(qobject_cast<Hub *>(child.get()));
    child->detach();
    m_children.erase(m_children.begin() + index);
}

void DeviceSystem::sl_DeleteAll()
{
    // Runs from the back, so that an erase does not shift the children still to go: three go as 2,
    // 1, 0. Counting up, the old child 1 would move to 0 and be skipped.
    for (int i = int(m_children.size()) - 1; i >= 0; --i)
        removeChild(unsigned(i));
}

void DeviceSystem::sl_SetModeProgram(bool manual, QList<qint32> baudrates)
{
    // Rates and mode are stored first, since refresh() at the end reads the mode and its check
    // hands the rates on.
    m_baudRates = baudrates;
    m_manualMode = manual;
    if (manual && m_portCheckTimer)
        m_portCheckTimer->stop();
    // Hubs waiting for a name are not children, so sl_DeleteAll() would leave them to turn up
    // later in the new mode.
    m_unnamedHubs.clear();
    sl_DeleteAll();
    if (!manual)
        refresh();
}

void DeviceSystem::sl_CreateNewHubInManualMode(QString nameHub, bool clear)
{
    if (clear)
        sl_DeleteAll();
    // Uses the rates last stored by sl_SetModeProgram() or sl_CreateNewHub(). Without clear, the
    // other hubs stay.
    sl_CreateNewHub(nameHub, m_baudRates);
}

void DeviceSystem::sl_CreateNewHub(QString nameHub, QList<qint32> baudrates)
{
    m_baudRates = baudrates;
    // A check works on lists copied when it was asked for, so a port may be requested again after
    // its hub was made; that hub then gets the new rates and a refresh, not a twin.
    if (Hub *existing = findHub(nameHub)) {
        existing->setBaudRates(m_baudRates);
        existing->refresh();
        return;
    }
    if (m_manualMode)
        emit sig_changeStateManualPort(StatePort(4), nameHub);
    quint8 error = HubFactory::Created;
    std::unique_ptr<Hub> late;
    HubFactory::Options options;
    options.clock = m_clock;
    options.createWait = m_settings.hubCreateWait;
    // Receives a hub whose port opened but which had not reported in time; it must outlive the
    // factory call, which writes through this pointer.
    options.unreported = &late;
    options.prepareTransmitter = m_settings.prepareTransmitter;
    std::shared_ptr<Hub> hub = HubFactory::createHubAndWait(nameHub, m_manualMode, m_baudRates, &error, options);
    if (!hub && late) {
        // Its port opened; the transmitter is only slow to say so.
        logPlain(QStringLiteral("DEVICE_SYSTEM : Port ") + nameHub + QStringLiteral(" waits for its name"));
        addUnnamedHub(std::move(late));
        return;
    }
    if (!hub) {
        qCDebug(lcDeviceSystem).noquote() << "DEVICE_SYSTEM: error create Hub!";
        // The window is told 1 when the device was not found and 2 for any other failure.
        if (m_manualMode)
            emit sig_changeStateManualPort(StatePort(error == HubFactory::DeviceNotFound ? 1 : 2), nameHub);
        return;
    }
    addChild(hub);
    qCDebug(lcDeviceSystem).noquote() << QStringLiteral("DEVICE_SYSTEM: ") + hub->displayName()
                                             + QStringLiteral(" was created!");
    announceNewNode(hub);
    // Entered before refresh(), so that a probing that ends inside that call finds its hub in the
    // set; entered afterwards, the hub would stay there and hold back probingFinished().
    m_probing.insert(hub.get());
    hub->refresh();
}

void DeviceSystem::sl_RunCheckPort()
{
    // A check can end in a refresh() of existing hubs, so none is started while a firmware load is
    // listed.
    if (!m_firmwareLoading.isEmpty()) {
        logPlain(QStringLiteral(">>>>>>>>>> Skip Check Port <<<<<<<<<<"));
        return;
    }
    QStringList connected;
    QStringList disabled;
    for (int i = int(m_children.size()) - 1; i >= 0; --i) {
        auto *hub = qobject_cast<Hub *>(m_children[size_t(i)].get());
        if (!hub)
            continue;
        connected.append(hub->portName());
        // A manually disabled hub stands in both lists; the check looks at the disabled list
        // first.
        if (hub->isDisabledManually())
            disabled.append(hub->portName());
    }
    emit sig_RunCheckPort(connected, disabled, m_baudRates);
}

void DeviceSystem::sl_OtherThreadRunCheckPort(QStringList listConnectedHub, QStringList listDisabledHub,
                                              QList<qint32> baudrates)
{
    // The port-check thread: only the lists handed over and the fixed settings are read here.
    logPlain(QStringLiteral("vvvvvvvvvv Start Check Port vvvvvvvvvv"));
    const QStringList available = HubFactory::listAvailablePorts(m_settings.portNames);
    const QString separator = QStringLiteral(", ");
    logPlain(QStringLiteral("DEVICE_SYSTEM : Available hubs = ") + available.join(separator)
             + QStringLiteral("| Connected hubs = ") + listConnectedHub.join(separator)
             + QStringLiteral("| Disable hubs = ") + listDisabledHub.join(separator));
    for (const QString &port : available) {
        if (m_quitFromProgram)
            break;
        logPlain(QStringLiteral("CHECKPORT : Check ") + port);
        // The order decides. A port in both lists is skipped, one only in the connected list is
        // refreshed, and one in neither gets a new hub. A port that has a hub and is still
        // available counts as a hub that lost its connection.
        if (listDisabledHub.contains(port)) {
            logPlain(QStringLiteral("CHECKPORT : Port ") + port + QStringLiteral(" is disabled manually! Skip port"));
        } else if (listConnectedHub.contains(port)) {
            logPlain(QStringLiteral("CHECKPORT : Port ") + port
                     + QStringLiteral(" is inaccessible. Port will be refresh"));
            emit sig_RefreshInActiveHub(port);
        } else {
            logPlain(QStringLiteral("CHECKPORT : Port ") + port + QStringLiteral(" will be created"));
            emit sig_CreateNewHub(port, baudrates);
        }
    }
    logPlain(QStringLiteral("^^^^^^^^^^ End Check Port ^^^^^^^^^^"));
}

// The request arrives queued, so the hub may have been removed meanwhile; then nothing happens.
void DeviceSystem::sl_RefreshInActiveHub(QString nameHub)
{
    for (int i = int(m_children.size()) - 1; i >= 0; --i) {
        auto *hub = qobject_cast<Hub *>(m_children[size_t(i)].get());
        if (!hub || hub->portName() != nameHub)
            continue;
        logPlain(QStringLiteral("DEVICE_SYSTEM : Port ") + nameHub + QStringLiteral(" will be refresh"));
        hub->refresh();
        return;
    }
}

void DeviceSystem::addUnnamedHub(std::shared_ptr<Hub> hub)
{
    if (!hub)
        return;
    m_unnamedHubs.append(std::move(hub));
    // A running timer is not restarted, so another late hub does not put off the check already
    // due. Before initialization() there is no timer and the hub only waits in the list.
    if (m_unnamedHubTimer && !m_unnamedHubTimer->isActive())
        m_unnamedHubTimer->start();
}

void DeviceSystem::sl_CheckUnknownHub()
{
    // Stopped for the length of the pass, as each announcement below may wait for the windows; the
    // last lines start it again only if some hub is still unnamed.
    if (m_unnamedHubTimer)
        m_unnamedHubTimer->stop();
    // The index moves on only past a hub that stays, because removeAt() brings the next one to the
    // same place. With unnamed, named, unnamed, the second is taken out at 1 and the third is then
    // looked at there.
    for (int i = 0; i < m_unnamedHubs.size();) {
        // A copy of the pointer, not a reference into the list: removeAt() below drops the list's
        // own hold on the hub.
        const std::shared_ptr<Hub> hub = m_unnamedHubs.at(i);
        if (hub->portName().toUpper().contains(QLatin1String("UNKNOWN"))) {
            ++i;
            continue;
        }
        m_unnamedHubs.removeAt(i);
        // Same order as in sl_CreateNewHub(): into the tree, announced, marked as probing, and
        // only then refreshed.
        addChild(hub);
        announceNewNode(hub);
        m_probing.insert(hub.get());
        hub->refresh();
        logPlain(QStringLiteral("__________MESSAGE__________: Device system: ") + hub->displayName()
                 + QStringLiteral(" Created!"));
    }
    if (!m_unnamedHubs.isEmpty() && m_unnamedHubTimer)
        m_unnamedHubTimer->start();
}

} // namespace cc
