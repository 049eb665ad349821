// The coordinator's user actions and the answers they bring: memory and
// new-data clearing, restarts, terminal removal and routers; binding and
// firmware loading through its helpers.
#include "schemix/engine/coordinator.h"

#include <QTimer>

#include "schemix/engine/channel.h"
#include "schemix/engine/commandcodes.h"
#include "schemix/engine/coordinatorbinding.h"
#include "schemix/engine/coordinatorfirmwareloader.h"
#include "schemix/engine/coordinatorsurvey.h"
#include "schemix/engine/devicesystem.h"
#include "schemix/engine/hub.h"
#include "schemix/engine/messagecodec.h"
#include "schemix/engine/messageprotocol.h"
#include "schemix/engine/nodestate.h"
#include "schemix/engine/protocol.h"
#include "schemix/engine/routerstate.h"

namespace cc {

namespace {
// Null for a missing terminal or one without children, so callers can pass a failed lookup
// straight in and test only the result. The cast has no runtime check: a terminal's first child
// must be a channel.
Channel *firstChannel(const Terminal *terminal)
{
    return terminal && terminal->childCount() > 0 ? static_cast<Channel *>(terminal->child(0).get()) : nullptr;
}

// A terminal's key: its first channel's address.
quint16 terminalKey(const Terminal *terminal)
{
    // A terminal without a channel gets key 0, so code that needs a real key has to check for a
    // channel first.
    const Channel *first = firstChannel(terminal);
    return first ? channelKey(first->channelAddress().channelClass, first->channelAddress().number) : 0;
}
} // namespace

// The resume delay is handed on to the survey helper, while the restart and loading delays are
// read from m_timings when a restart action runs. New timings must therefore come in through here
// to reach both.
void Coordinator::setTimings(const CoordinatorTimings &timings)
{
    m_timings = timings;
    m_survey->setResumeDelay(timings.resumeDelay);
}

// Null when the parent is not a Hub; the loops over other coordinators at the end treat that as
// having no neighbours.
Hub *Coordinator::hub() const
{
    return qobject_cast<Hub *>(parent());
}

void Coordinator::refreshHub()
{
    if (auto *owner = qobject_cast<INode *>(parent()))
        owner->refresh();
}

// A name of "COM3 9600" with number 5 gives "COM3|5". The entry is built afresh when a load is
// added and again when it is removed, so name and number must stay the same in between for the two
// to match.
QString Coordinator::firmwareLoadingEntry() const
{
    // The hub ends a load by port name and number: the label's baud rate stays out.
    return name.section(QLatin1Char(' '), 0, 0) + QLatin1Char('|') + QString::number(number);
}

// Takes pairs of byte number and new value. The current state is read first and only the named
// bytes are replaced, so {{2, 1}} leaves bytes 3 and 4 as they were. Byte numbers other than 2 to
// 4 are ignored.
void Coordinator::setNodeStateBytes(std::initializer_list<std::pair<int, quint8>> bytes)
{
    if (!m_nodeStateProperty)
        return;
    NodeState state = propertyValue(m_nodeStateProperty).value<NodeState>();
    for (const auto &b : bytes) {
        switch (b.first) {
        case 2: state.setByte2(b.second); break;
        case 3: state.setByte3(b.second); break;
        case 4: state.setByte4(b.second); break;
        default: break;
        }
    }
    // Written once after the loop, so several bytes changed together reach the property as one
    // update.
    updateProperty(m_nodeStateProperty, QVariant::fromValue(state));
}

// --- actions

void Coordinator::executeAction(NodeActionType action, const QVariant &value)
{
    // Binding and the relay configurator need the survey enabled, while clearing new data needs it
    // disabled. An action whose condition fails, or whose number is unknown, is dropped silently.
    switch (action) {
    case 0:
        refresh();
        break;
    case 2:
        if (value.canConvert<int>())
            removeChild(unsigned(value.toInt()));
        break;
    case 3:
        if (isSurveyEnabled())
            startBinding();
        break;
    case 4:
        if (isSurveyEnabled())
            startBindingToAddress(value);
        break;
    case 5:
        m_binding->stopBinding(value);
        break;
    case 6:
        requestBusyChannels();
        break;
    case 7: {
        // Sent without a channel address; removeChild sends the same kind aimed at a single
        // terminal number.
        MessagePtr m = makeRequest(13);
        sendMessage(m);
        break;
    }
    case 8: {
        journal(this, QStringLiteral("Clear_Memory"), true);
        MessagePtr m = makeRequest(14);
        sendMessage(m);
        break;
    }
    case 9:
        // A null value means a plain restart followed by a refresh; any other value restarts the
        // coordinator and then enters loading mode. Both wait on a timer because the restart needs
        // time to take effect. With this object as the timer's context, nothing fires after it is
        // destroyed.
        if (value.isNull()) {
            journal(this, QStringLiteral("Restart"), true);
            sendRestart();
            QTimer::singleShot(m_timings.restartRefreshDelay, this, &Coordinator::refresh);
        } else {
            sendRestart();
            QTimer::singleShot(m_timings.loadingModeDelay, this, [this] { enterLoadingMode(false); });
            journal(this, QStringLiteral("Start_Firmware"), m_firmware->fileName());
        }
        break;
    case 10:
        journal(this, QStringLiteral("Start_Firmware"), m_firmware->fileName());
        // The image comes with the action and a restart is asked for first. Action 11 instead uses
        // the image the firmware helper already holds and skips the restart.
        startFirmwareLoading(value.toByteArray(), true);
        break;
    case 11:
        startFirmwareLoading(m_firmware->image(), false);
        break;
    case 14:
        // Starts a loop that onClearNewData carries on: it repeats request 16 until nothing is
        // left, then resumes the survey timers.
        if (!isSurveyEnabled()) {
            log(QStringLiteral("...Clear New Data For All Terminals Has Started!!!!"));
            MessagePtr m = makeRequest(16);
            sendMessage(m);
        }
        break;
    case 15:
        stopSurvey();
        break;
    case 16:
    case 17:
    case 18:
        // The three router actions share one handler. 16 always transfers and 17 always removes,
        // while 18 takes the direction from the parameters.
        if (value.canConvert<RouterActionParameters>())
            routerAction(value.value<RouterActionParameters>(), action);
        break;
    case 19:
        if (isSurveyEnabled())
            openRelayConfigurator();
        break;
    default:
        break;
    }
}

// The index is the terminal's position among the children, not its channel number. This only sends
// two requests, a clear and then a removal; the child list is not touched here.
void Coordinator::removeChild(unsigned index)
{
    if (index >= m_children.size()) {
        log(QStringLiteral("Cannot find terminal to remove ") + QString::number(index));
        return;
    }
    const Channel *first = firstChannel(static_cast<Terminal *>(m_children[index].get()));
    if (!first)
        return;
    const quint8 n = first->channelAddress().number;
    MessagePtr clear = makeRequest(13);
    clear->setCoordinatorNumber(quint8(number));
    // The clear goes to class 0x10 whatever the terminal's own class is, while the removal below
    // uses the terminal's class. Both carry the channel number as their data byte.
    clear->setChannelAddress(0x10, n);
    clear->setRequestData({n});
    sendMessage(clear);
    MessagePtr remove = makeRequest(18);
    remove->setCoordinatorNumber(quint8(number));
    remove->setChannelAddress(first->channelAddress().channelClass, n);
    remove->setRequestData({n});
    sendMessage(remove);
}

void Coordinator::sendRestart()
{
    // Number 0 marks a coordinator that has not been identified. A known one gets a single restart
    // through its usual protocol.
    if (number != 0) {
        MessagePtr m = makeRequest(kind::RestartCoordinator);
        sendMessage(m);
        return;
    }
    // Not identified yet: the restart goes out at every rate it may listen on.
    for (qint32 rate : qAsConst(baudRates)) {
        MessagePtr m = makeRequest(kind::RestartCoordinator);
        // Each message gets a protocol object of its own because the baud rate is stored in it.
        // With one shared object, messages still waiting to be sent would all take the last rate
        // set.
        auto binding = std::make_shared<MessageProtocol>(std::make_shared<TessivaRkProtocol>());
        binding->setBaudRate(rate);
        m->setProtocolBinding(binding);
        sendMessage(m);
    }
}

// --- user values of the coordinator

bool Coordinator::hasNewData(const PropertyPtr &property) const
{
    // Tests for the entry and not its value, so a pending value that is itself invalid still
    // counts. newDataValue alone cannot tell that case from no entry at all.
    return newData.find(property) != newData.end();
}

QVariant Coordinator::newDataValue(const PropertyPtr &property) const
{
    const auto it = newData.find(property);
    return it == newData.end() ? QVariant() : it->second;
}

// True means the setter message was handed to the parent, not that the device accepted it; the
// property keeps its old value here. A value equal to the current or the pending one is refused,
// so no needless message goes out.
bool Coordinator::setPropertyFromUser(const PropertyPtr &property, const QVariant &value)
{
    if (!property || value == propertyValue(property) || (hasNewData(property) && value == newDataValue(property)))
        return false;
    if (property->id() == QLatin1String("NetworkNumber")) {
        bool ok = false;
        // Accepts 1 to 126: 0, 127 and text that is not a number are all refused before any
        // message is formed.
        const int n = value.toInt(&ok);
        if (!ok || n < 1 || n > 126)
            return false;
    }
    DeviceSystem *system = deviceSystem();
    MessageCodec *codec = system ? system->messageCodec() : nullptr;
    auto *owner = qobject_cast<INode *>(parent());
    if (!codec || !owner)
        return false;
    MessagePtr message = codec->formCoordinatorSetterMessage(this, property, value);
    if (!message)
        return false;
    journal(this, property->id() + QStringLiteral("_User"), value);
    message->setProtocolBinding(m_messageProtocol);
    message->setCoordinatorNumber(quint8(number));
    owner->sendMessage(message); // past the send gate
    return true;
}

// Keeps a value pending beside the property's current one until confirmNewData settles it.
// Repeating the current or pending value is ignored, so listeners get no duplicate announcement.
void Coordinator::setNewData(const PropertyPtr &property, const QVariant &value)
{
    if (!property || value == propertyValue(property) || (hasNewData(property) && value == newDataValue(property)))
        return;
    newData[property] = value;
    if (DeviceSystem *system = deviceSystem())
        system->announceNodeDataChanged(this, property, true);
}

// Settles a pending value and does nothing if there is none. With reportOnly the entry is dropped
// and announced but the property stays as it is; otherwise the pending value becomes the
// property's value.
void Coordinator::confirmNewData(const PropertyPtr &property, bool reportOnly)
{
    const auto it = property ? newData.find(property) : newData.end();
    if (it == newData.end())
        return;
    // Copied before the erase, which invalidates the iterator.
    const QVariant value = it->second;
    newData.erase(it);
    if (!value.isValid())
        log(QStringLiteral("Invalid confirmation"));
    if (reportOnly) {
        if (DeviceSystem *system = deviceSystem())
            system->announceNodeDataChanged(this, property, false);
    } else {
        updateProperty(property, value);
    }
}

// --- memory, new data, restart

void Coordinator::removeAllTerminals(const MessagePtr &cause)
{
    // Announced while the children are still in place, so listeners can still reach them. The flag
    // is true only when a restart message is the cause; a null cause counts as false.
    if (DeviceSystem *system = deviceSystem())
        system->announceRemoveAllTerminals(this, cause && cause->kind() == kind::RestartCoordinator);
    // Children are detached from last to first before the list lets go of them. The channel map is
    // cleared with the list so that the two stay in step.
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it)
        (*it)->detach();
    m_children.clear();
    channelMap.clear();
}

void Coordinator::onClearMemory(MessagePtr &message)
{
    const quint8 result = message->answerCode();
    // Code 7 repeats the exchange and leaves the terminals alone. Code 0 is the only one that goes
    // on to drop them; any other is logged and changes nothing.
    if (result == 7) {
        repeatAnswer(message);
        return;
    }
    if (result != 0) {
        log(QStringLiteral("__________ERROR__________: Coordinator: Wrong answer code (") + QString::number(result)
            + QStringLiteral(") when cleaning memory"));
        return;
    }
    // Both signals go out before the terminals are removed, and the refresh comes last so that it
    // starts from an empty child list.
    if (DeviceSystem *system = deviceSystem())
        emit system->sig_ClearMemoryCoordinator(this);
    emit sig_SpecialCommandForConfigDNLZ({QStringLiteral("RemoveAllTerminals")});
    removeAllTerminals(message);
    refresh();
}

// Answers to request 16 arrive here in a loop. Two bytes or more lead to another request; one byte
// or none ends the loop, and only then do the survey timers resume and the terminals refresh.
void Coordinator::onClearNewData(MessagePtr &message)
{
    if (message->answerData().size() > 1) { // records still held: ask again
        MessagePtr again = makeRequest(16);
        sendMessage(again);
        return;
    }
    log(QStringLiteral("...Clear New Data For All Terminals Completed!!!!"));
    resumeSurveyTimers();
    for (const auto &child : m_children)
        child->refresh();
}

void Coordinator::onRestart(MessagePtr &message)
{
    // During a firmware load the restart is a step of that load, so the transfer begins and the
    // terminals are kept. Otherwise the survey is enabled, the terminals are dropped and the
    // survey resumes with an empty list.
    if (isLoading()) {
        beginBootTransfer();
        return;
    }
    m_survey->setEnabled(true);
    removeAllTerminals(message);
    m_survey->resumeAfterRestart();
}

// --- binding

bool Coordinator::isBindingActive() const
{
    return m_binding->isActive();
}

void Coordinator::startBinding()
{
    m_binding->startBinding();
}

void Coordinator::startBindingToAddress(const QVariant &value)
{
    m_binding->startBindingToAddress(value);
}

// Does nothing when the scheme gave this coordinator no binding property.
void Coordinator::updateIsBinding(bool on)
{
    if (m_isBindingProperty)
        updateProperty(m_isBindingProperty, on);
}

void Coordinator::showMessage(const QString &type, const QList<Byte> &data)
{
    if (DeviceSystem *system = deviceSystem())
        emit system->sig_ShowMessageFromCore(type, data);
}

void Coordinator::announceBindingStopped()
{
    if (DeviceSystem *system = deviceSystem())
        emit system->sig_StopBinding();
}

// --- routers

void Coordinator::addRouterChild(Terminal *router, Terminal *terminal)
{
    // A router's member list is stored as a property of its first channel, not of the terminal, so
    // a router without channels cannot hold members.
    Channel *first = firstChannel(router);
    const PropertyPtr routers = schemeProperty(QStringLiteral("RouterTerminals"));
    if (!first || !routers || !terminal)
        return;
    // This is a copy, so the change has no effect until the whole set is written back.
    RouterChildState set = first->propertyValue(routers).value<RouterChildState>();
    set.addMembers({terminalKey(terminal)});
    first->updateProperty(routers, QVariant::fromValue(set));
}

// The answer is a bitmap of terminal numbers that start at 1, lowest bit first. The router is
// looked up under class 0x00, its members under the message's own class. A number without a known
// terminal is logged and the rest are still added.
void Coordinator::onRouterChildChannels(MessagePtr &message)
{
    Terminal *router = terminalByAddress(0x00, message->channelNumber());
    if (!router) {
        log(QStringLiteral("Cannot find router"));
        return;
    }
    const Bytes &a = message->answerData();
    for (size_t i = 0; i < a.size(); ++i)
        for (int b = 0; b < 8; ++b) {
            if (!(a[i] & (1u << b)))
                continue;
            // Byte 1 with value 0x05 has bits 0 and 2 set and gives terminals 9 and 11.
            const int n = int(8 * i) + b + 1;
            // Numbers above 255 do not fit the one-byte address: 257, from byte 32 bit 0, would
            // wrap to 1 and pick the wrong terminal. They are treated as not found.
            Terminal *terminal = n <= 0xFF ? terminalByAddress(message->channelClass(), quint8(n)) : nullptr;
            if (terminal)
                addRouterChild(router, terminal);
            else
                log(QStringLiteral("Cannot find terminal ") + QString::number(n));
        }
}

void Coordinator::routerAction(const RouterActionParameters &parameters, int action)
{
    // A key holds the class in its high byte and the number in its low byte: 0x1005 is class 0x10,
    // number 5.
    Terminal *router = terminalByAddress(quint8(parameters.router >> 8), quint8(parameters.router & 0xFF));
    if (!router) {
        log(QStringLiteral("Cannot find router"));
        return;
    }
    const bool transfer = action == 16 || (action == 18 && parameters.action == RouterActionParameters::Transfer);
    const bool remove = action == 17 || (action == 18 && parameters.action == RouterActionParameters::Remove);
    for (quint16 key : parameters.terminals) {
        Terminal *terminal = terminalByAddress(quint8(key >> 8), quint8(key & 0xFF));
        // An unknown terminal is logged and skipped, so one bad key does not stop the others. An
        // unknown router, above, ends the whole action.
        if (!terminal) {
            log(QStringLiteral("Cannot find terminal ") + QString::number(key, 16));
            continue;
        }
        if (transfer)
            transferToRouter(router, terminal);
        else if (remove)
            removeFromRouter(router, terminal);
    }
}

namespace {
// Kind 23 or 24 for a terminal under a router: (terminal class, router number), router then terminal number.
MessagePtr routerRequest(const Coordinator &c, quint8 kind, const Channel *router, const Channel *terminal)
{
    // answerRouterChange reads these fields back from the request to find both terminals, so the
    // order of the two data bytes and the use of the terminal's class must stay matched there.
    MessagePtr m = c.makeRequest(kind);
    const quint8 routerNumber = router->channelAddress().number;
    m->setChannelAddress(terminal->channelAddress().channelClass, routerNumber);
    m->setRequestData({routerNumber, terminal->channelAddress().number});
    return m;
}
} // namespace

void Coordinator::transferToRouter(Terminal *router, Terminal *terminal)
{
    requestRouterChange(router, terminal, true);
}

void Coordinator::removeFromRouter(Terminal *router, Terminal *terminal)
{
    requestRouterChange(router, terminal, false);
}

// The request flag is true when a change has been sent and is waiting, and false once the device
// has confirmed it.
void Coordinator::announceRouterChange(Terminal *router, Terminal *terminal, bool transfer, bool request)
{
    DeviceSystem *system = deviceSystem();
    if (!system)
        return;
    if (transfer)
        system->announceTerminalTransferredToRouter(terminal, router, request);
    else
        system->announceTerminalRemovedFromRouter(terminal, router, request);
}

// First half of a two-step change: the key is marked as requested here, and answerRouterChange
// confirms or cancels it when the answer arrives.
void Coordinator::requestRouterChange(Terminal *router, Terminal *terminal, bool transfer)
{
    Channel *first = firstChannel(router);
    const Channel *member = firstChannel(terminal);
    const PropertyPtr routers = schemeProperty(QStringLiteral("RouterTerminals"));
    if (!first || !member || !routers)
        return;
    RouterChildState set = first->propertyValue(routers).value<RouterChildState>();
    const quint16 key = terminalKey(terminal);
    // The set itself decides whether the request is allowed in its present state. A refusal ends
    // here with nothing sent; the log text is the same for transfers and removals.
    if (!(transfer ? set.requestTransfer(key) : set.requestRemoval(key))) {
        log(QStringLiteral("Cannot transfer to router"));
        return;
    }
    MessagePtr m = routerRequest(*this, transfer ? 23 : 24, first, member);
    // The marked set is still a local copy. If the message is not accepted for sending, it is
    // discarded and the stored property never shows a request that did not go out.
    if (!sendMessage(m))
        return;
    first->updateProperty(routers, QVariant::fromValue(set));
    announceRouterChange(router, terminal, transfer, true);
}

void Coordinator::answerRouterChange(MessagePtr &message, bool transfer)
{
    // Code 7 puts the same message back in the queue and leaves the pending mark in place, since
    // the change is not settled yet.
    if (message->answerCode() == 7) {
        enqueueCommand(message);
        return;
    }
    // Both numbers come from the request, not the answer. The size check guards the reads of bytes
    // 0 and 1 below.
    const Bytes &data = message->requestData();
    if (data.size() < 2)
        return;
    Terminal *router = terminalByAddress(0x00, data[0]);
    Terminal *terminal = terminalByAddress(message->channelClass(), data[1]);
    Channel *first = firstChannel(router);
    const PropertyPtr routers = schemeProperty(QStringLiteral("RouterTerminals"));
    if (!first || !terminal || !routers)
        return;
    RouterChildState set = first->propertyValue(routers).value<RouterChildState>();
    const quint16 key = terminalKey(terminal);
    const bool confirmed = message->answerCode() == 0;
    // Code 0 confirms the pending change and any other code cancels it. When the set reports that
    // nothing was applied, the property is not rewritten and nobody is told.
    const bool applied = transfer ? (confirmed ? set.confirmTransfer(key) : set.cancelTransfer(key))
                                  : (confirmed ? set.confirmRemoval(key) : set.cancelRemoval(key));
    if (!applied)
        return;
    first->updateProperty(routers, QVariant::fromValue(set));
    // A cancelled change still updates the property above but is not announced.
    if (confirmed)
        announceRouterChange(router, terminal, transfer, false);
}

void Coordinator::onTransferToRouter(MessagePtr &message)
{
    answerRouterChange(message, true);
}

void Coordinator::onRemoveFromRouter(MessagePtr &message)
{
    answerRouterChange(message, false);
}

// --- firmware

bool Coordinator::isLoading() const
{
    return m_firmware->isLoading();
}

bool Coordinator::isLoaderRunning() const
{
    return m_firmware->isLoaderRunning();
}

bool Coordinator::isSoleLoader() const
{
    return m_firmware->isSoleLoader();
}

void Coordinator::setFirmwareFileName(const QString &fileName)
{
    m_firmware->setFileName(fileName);
}

void Coordinator::startFirmwareLoading(const QByteArray &image, bool restartFirst)
{
    m_firmware->startFirmwareLoading(image, restartFirst);
}

void Coordinator::enterLoadingMode(bool quiet)
{
    m_firmware->enterLoadingMode(quiet);
}

void Coordinator::beginBootTransfer()
{
    m_firmware->beginBootTransfer();
}

void Coordinator::finishFirmwareLoading()
{
    m_firmware->finishFirmwareLoading();
}

void Coordinator::reportNewFirmware(quint16 version)
{
    m_firmware->reportNewFirmware(version);
}

// The entry added here has to be taken out by removeFirmwareLoading. Like the announcements below,
// both do nothing when there is no device system.
void Coordinator::addFirmwareLoading()
{
    if (DeviceSystem *system = deviceSystem())
        system->addFirmwareLoading(firmwareLoadingEntry());
}

void Coordinator::removeFirmwareLoading()
{
    if (DeviceSystem *system = deviceSystem())
        system->removeFirmwareLoading(firmwareLoadingEntry());
}

void Coordinator::announceBootLoadingStarted(ushort operations)
{
    if (DeviceSystem *system = deviceSystem())
        emit system->sig_StartBootLoading(this, operations);
}

void Coordinator::announceBootLoadingStep(bool done, bool warning, ushort operations)
{
    if (DeviceSystem *system = deviceSystem())
        emit system->sig_OperationBootLoading(this, done, warning, operations);
}

void Coordinator::announceBootLoadingStopped(uchar error)
{
    if (DeviceSystem *system = deviceSystem())
        emit system->sig_StopBootLoading(this, error);
}

namespace {
// The coordinator at that index of the hub when it is another one and loading.
Coordinator *otherLoader(const Coordinator *self, const Hub *hub, unsigned index)
{
    // The cast gives null for hub children that are not coordinators. Leaving out self keeps a
    // loading coordinator from counting, or ending, its own load as another's.
    auto *other = qobject_cast<Coordinator *>(hub->child(index).get());
    return other && other != self && other->isLoading() ? other : nullptr;
}
} // namespace

bool Coordinator::isOtherCoordinatorLoading() const
{
    if (const Hub *h = hub())
        for (unsigned i = 0; i < h->childCount(); ++i)
            if (otherLoader(this, h, i))
                return true;
    return false;
}

void Coordinator::finishOtherLoads()
{
    if (const Hub *h = hub())
        for (unsigned i = 0; i < h->childCount(); ++i)
            if (Coordinator *other = otherLoader(this, h, i))
                other->finishFirmwareLoading();
}

} // namespace cc
