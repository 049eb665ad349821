/*
 * Runs one coordinator of the tree: it sends requests, sorts the answers and owns the terminals.
 * An answer enters through receiveMessage(), which handles failures and repeats, shows it to the
 * addressed terminal and lets dispatchAnswer() pick the handler registered for its kind, either
 * here or in the survey, binding, relay or firmware helper. Requests leave through sendMessage(),
 * which refuses them by loading, survey and status; those put off wait in pendingCommands for a
 * timer. The channel map turns an address into a row of the terminal list, so the two must change
 * together.
 */
#include "schemix/engine/coordinator.h"

#include <QLoggingCategory>
#include <QRegularExpression>
#include <QTimer>

#include "schemix/engine/channel.h"
#include "schemix/engine/commandcodes.h"
#include "schemix/engine/coordinatorbinding.h"
#include "schemix/engine/coordinatorfirmwareloader.h"
#include "schemix/engine/coordinatorrelay.h"
#include "schemix/engine/coordinatorsurvey.h"
#include "schemix/engine/coordinatorsurveyqueue.h"
#include "schemix/engine/devicesystem.h"
#include "schemix/engine/messagecodec.h"
#include "schemix/engine/messageprotocol.h"
#include "schemix/engine/nametables.h"
#include "schemix/engine/nodebuilder.h"
#include "schemix/engine/protocol.h"
#include "schemix/engine/routerstate.h"
#include "schemix/engine/work_with_dnlz_rk_r.h"

Q_LOGGING_CATEGORY(lcCoordinator, "cc.Coordinator")

namespace cc {

namespace {
const QString kRefused = QStringLiteral("__________ERROR(!)__________: Coordinator: ");
const QString kLost = QStringLiteral("__________ERROR__________: Coordinator: ");
const QString kNote = QStringLiteral("__________MESSAGE__________: Coordinator: ");

// The cast is unchecked: the node passed in must be a Channel, which a terminal's children are.
quint16 channelKeyOf(const INode *channel)
{
    const ChannelAddress a = static_cast<const Channel *>(channel)->channelAddress();
    return channelKey(a.channelClass, a.number);
}
} // namespace

template <class Owner>
void Coordinator::addHandler(quint8 kind, Owner *owner, void (Owner::*handler)(MessagePtr &message))
{
    // The owner is captured as a raw pointer, so it has to live as long as answers can be
    // dispatched. The owners are this object and the helpers it holds.
    answerHandlers.insert(kind, [owner, handler](MessagePtr &message) { (owner->*handler)(message); });
}

// The helpers receive a reference to this object while it is still being constructed, so their
// constructors may keep it but must not rely on members that are initialised later.
Coordinator::Coordinator(const QString &label)
    : name(label),
      m_messageProtocol(std::make_shared<MessageProtocol>(std::make_shared<TessivaRkProtocol>())),
      surveyQueue(std::make_unique<CoordiantorSurveyQueue>()),
      m_survey(std::make_unique<CoordinatorSurvey>(static_cast<CoordinatorSurveyHost &>(*this), this)),
      m_binding(std::make_unique<CoordinatorBinding>(static_cast<CoordinatorBindingHost &>(*this))),
      m_relay(std::make_unique<CoordinatorRelay>(static_cast<CoordinatorRelayHost &>(*this))),
      m_firmware(std::make_unique<CoordinatorFirmwareLoader>(static_cast<CoordinatorFirmwareHost &>(*this), this))
{
    // One timer flushes the commands that were put off, the other asks the coordinator for new
    // events.
    connect(m_survey->pendingTimer(), &QTimer::timeout, this, &Coordinator::sendPendingCommands);
    connect(m_survey->surveyTimer(), &QTimer::timeout, this, &Coordinator::sl_TimeoutSurveyTimer);
    registerRouterMetaTypes();
    CoordinatorSurvey *survey = m_survey.get();
    CoordinatorBinding *binding = m_binding.get();
    CoordinatorRelay *relay = m_relay.get();
    // Ties each message kind to its handler. Some kinds share one, such as 5 and 6 or 10 and 11. A
    // kind without an entry, such as 25, ends in the "Unknown command" log line of
    // dispatchAnswer().
    addHandler(0, this, &Coordinator::onPropertyGetter);
    addHandler(1, this, &Coordinator::onPropertySetter);
    addHandler(2, survey, &CoordinatorSurvey::onCoordinatorInfo);
    addHandler(3, relay, &CoordinatorRelay::onCheckRelay);
    addHandler(5, survey, &CoordinatorSurvey::onCommunicationParameters);
    addHandler(6, survey, &CoordinatorSurvey::onCommunicationParameters);
    addHandler(7, survey, &CoordinatorSurvey::onBusyChannelCheck);
    addHandler(8, this, &Coordinator::onBusyChannels);
    addHandler(9, this, &Coordinator::onTerminalCharacteristic);
    addHandler(15, survey, &CoordinatorSurvey::onNewEvent);
    addHandler(17, survey, &CoordinatorSurvey::onPower);
    addHandler(18, this, &Coordinator::onRemoveTerminal);
    addHandler(4, survey, &CoordinatorSurvey::onCoordinatorId);
    addHandler(13, this, &Coordinator::onNothing);
    addHandler(10, binding, &CoordinatorBinding::onStartBinding);
    addHandler(11, binding, &CoordinatorBinding::onStartBinding);
    addHandler(12, binding, &CoordinatorBinding::onStopBinding);
    addHandler(14, this, &Coordinator::onClearMemory);
    addHandler(16, this, &Coordinator::onClearNewData);
    addHandler(19, this, &Coordinator::onRestart);
    addHandler(20, m_firmware.get(), &CoordinatorFirmwareLoader::onFirmwareFrame);
    addHandler(22, this, &Coordinator::onRouterChildChannels);
    addHandler(23, this, &Coordinator::onTransferToRouter);
    addHandler(24, this, &Coordinator::onRemoveFromRouter);
    addHandler(27, this, &Coordinator::onTerminalFirmwareVersion);
    addHandler(28, relay, &CoordinatorRelay::onRelayAnswer);
}

Coordinator::~Coordinator()
{
    // Must come before the list is cleared, since detach() still walks the terminals and ends the
    // relay link.
    detach();
    m_children.clear();
}

void Coordinator::setDesignatedProperties(const PropertyPtr &isBinding, const PropertyPtr &signalLevel,
                                          const PropertyPtr &serialNumber, const PropertyPtr &nodeState)
{
    m_isBindingProperty = isBinding;
    m_signalLevelProperty = signalLevel;
    m_serialNumberProperty = serialNumber;
    m_nodeStateProperty = nodeState;
}

void Coordinator::log(const QString &text) const
{
    qCDebug(lcCoordinator).noquote() << text;
}

void Coordinator::logNote(const QString &text) const
{
    log(kNote + text);
}

void Coordinator::logRefused(const QString &command, int code) const
{
    log(kRefused + logLabel() + command + QString::number(code));
}

QStringList Coordinator::nodePath() const
{
    return {name, QStringLiteral("Coordinator #") + QString::number(number)};
}

QString Coordinator::logLabel() const
{
    return name + QStringLiteral("->Coordinator") + QString::number(number);
}

MessagePtr Coordinator::makeRequest(quint8 kind) const
{
    auto m = std::make_shared<Message>();
    m->setKind(kind);
    m->setWaitTime(kRequestPriority);
    return m;
}

// Stricter than the stored status: a coordinator that is loading firmware or hangs on an inactive
// hub reads as Inaccessible even when its own status is Active. Code that needs the stored value
// calls BaseNode::status().
NodeStatus Coordinator::status() const
{
    if (isLoading() || BaseNode::status() != Active)
        return Inaccessible;
    if (auto *hub = qobject_cast<INode *>(parent()))
        if (hub->status() != Active)
            return Inaccessible;
    return Active;
}

Terminal *Coordinator::terminalByAddress(quint8 channelClass, quint8 channelNumber) const
{
    const auto it = channelMap.constFind(channelKey(channelClass, channelNumber));
    // The row is checked against the list as well, so an outdated entry gives null and not a read
    // past the end.
    if (it == channelMap.constEnd() || size_t(*it) >= m_children.size())
        return nullptr;
    // The result is a plain pointer into the list; it is good until that terminal is removed.
    return static_cast<Terminal *>(m_children[size_t(*it)].get());
}

Terminal *Coordinator::terminalAt(unsigned index) const
{
    return static_cast<Terminal *>(child(index).get());
}

void Coordinator::updateNamedProperty(const QString &id, const QVariant &value)
{
    DeviceSystem *system = deviceSystem();
    if (!system || !system->scheme())
        return;
    if (const PropertyPtr property = system->scheme()->property(id))
        updateProperty(property, value);
}

QVariant Coordinator::namedPropertyValue(const QString &id) const
{
    const PropertyPtr property = schemeProperty(id);
    return property ? propertyValue(property) : QVariant();
}

void Coordinator::announceDataChanged(const PropertyPtr &property)
{
    if (DeviceSystem *system = deviceSystem())
        if (property)
            system->announceNodeDataChanged(this, property, false);
}

// Decides what becomes of an answer: repeat the request, give it up, or pass it on. Answer codes
// other than 1, 2 and 12 are not treated as failures here, so a handler still has to look at the
// code; several of them act on 7.
void Coordinator::receiveMessage(MessagePtr &message)
{
    const quint8 k = message->kind();
    // These kinds go straight to their handlers, failed or not: no repeat, no loss counting and no
    // survey step happens for them here.
    if (k == 19 || k == 20 || k == 28) {
        dispatchAnswer(message);
        return;
    }
    const quint8 result = message->answerCode();
    const bool failed = message->failureCode() != 0 || result == 1 || result == 2 || result == 12;
    if (failed) {
        // A failed relay check is repeated while repeats are left and then passed over, so that
        // the survey goes on. It neither costs a loss nor makes the coordinator inaccessible.
        if (k == 3) {
            if (message->repeatsLeft() > 0) {
                message->prepareRepeat();
                sendMessage(message);
            } else if (isSurveyEnabled()) {
                m_survey->sendNextSurveyMessage(message);
            }
            return;
        }
        if (result == 12) { // not one answer byte came
            // Counts silent answers in a row. With 2 left, two more are borne and the third makes
            // the coordinator Inaccessible; that message is then dropped without a repeat.
            if (lossCounter == 0) {
                setStatus(Inaccessible, QStringList(), false);
                return;
            }
            --lossCounter;
        }
        if (message->repeatsLeft() > 0) {
            message->prepareRepeat();
            sendMessage(message);
            return;
        }
        log(kLost + logLabel() + QStringLiteral(": NOT Answer on command ") + messageCommandText(message));
        // The setter is given up, so the user's pending values are withdrawn; otherwise they would
        // go on hiding what the device reports.
        if (k == kind::Setter)
            if (Terminal *terminal = terminalByAddress(message->channelClass(), message->channelNumber())) {
                if (DeviceSystem *system = deviceSystem())
                    if (MessageCodec *codec = system->messageCodec())
                        codec->resetPendingValues(message, terminal);
                terminal->clearBusyTimeIfIdle();
            }
        // A refused parameters write still reports the user's values back and re-reads.
        if (k == 6)
            dispatchAnswer(message);
        return;
    }
    // One good answer restores the full loss budget, so the losses must be consecutive to count.
    lossCounter = kLossBudget;
    // Asks the base class because status() also reflects the hub. Going back to Active refreshes
    // the terminals through setStatus().
    if (BaseNode::status() != Active)
        setStatus(Active, QStringList(), false);
    // The terminal sees the message before the handler does: the handler for kind 18 may remove
    // that very terminal, and the pointer would then be dead.
    if (Terminal *terminal = terminalByAddress(message->channelClass(), message->channelNumber()))
        terminal->receiveMessage(message);
    dispatchAnswer(message);
    // Read after the handler has run, so a handler that switches the survey on or off takes effect
    // at once.
    if (isSurveyEnabled())
        m_survey->sendNextSurveyMessage(message);
}

void Coordinator::dispatchAnswer(MessagePtr &message)
{
    const auto it = answerHandlers.constFind(message->kind());
    if (it == answerHandlers.constEnd()) {
        logRefused(QStringLiteral(": Unknown command - "), message->kind());
        return;
    }
    (*it)(message);
}

PropertyPtr Coordinator::schemeProperty(const QString &id) const
{
    DeviceSystem *system = deviceSystem();
    return system && system->scheme() ? system->scheme()->property(id) : PropertyPtr();
}

void Coordinator::journal(INode *node, const QString &id, const QVariant &value)
{
    if (DeviceSystem *system = deviceSystem())
        emit system->sig_nodeDataChangedForJournal(node, id, value);
}

void Coordinator::journal(const QString &id, const QVariant &value)
{
    journal(this, id, value);
}

void Coordinator::journalNodesCreated()
{
    // The coordinator is reported before its terminals, so a listener meets the parent first.
    DeviceSystem *system = deviceSystem();
    if (!system)
        return;
    emit system->sig_nodeCreatedForJournal(this);
    for (unsigned i = 0; i < childCount(); ++i)
        emit system->sig_nodeCreatedForJournal(child(i).get());
}

QString Coordinator::modelName() const
{
    return coordinatorModelName(m_survey->integrator(), m_survey->formatCase(), m_survey->rtrMode(), isRelayPresent(),
                                m_survey->isExtendedFormat(), number);
}

// --- sending

bool Coordinator::sendMessage(MessagePtr &message)
{
    if (!message)
        return false;
    const quint8 k = message->kind();
    // While firmware is loading, nothing but a restart or a firmware frame may reach the line;
    // other requests are refused and logged.
    if (isLoading() && k != 19 && k != 20) {
        log(QStringLiteral("_____ERROR: Wrong command ") + modelName() + QStringLiteral(" : ") + QString::number(k));
        return false;
    }
    // With the survey off, kind 16 is the one request still let through.
    if (!isLoading() && !isSurveyEnabled() && k != 16) {
        log(QStringLiteral("______WARNING: ALL REQUEST DISABLED (")
            + QString::fromLatin1(toByteArray(message->requestData()).toHex(' ')) + QStringLiteral(" is ignored)"));
        // The configurator behind the relay link waits for a reply, so a refused relay command is
        // answered in the device's place.
        if (k == kind::RelayCommand)
            emit sig_AnswerForConfigDNLZ(QByteArrayLiteral("No_Answer"));
        return false;
    }
    // A binding that is already set is kept, which matters for messages that are sent again.
    if (!message->protocolBinding())
        message->setProtocolBinding(m_messageProtocol);
    // 0xFF stands for "not addressed yet"; a message with a number of its own, 0 included, keeps
    // it.
    if (message->coordinatorNumber() == 0xFF)
        message->setCoordinatorNumber(quint8(number));
    // status() is Inaccessible during the whole loading, so kinds 19 and 20 need this exemption or
    // no firmware frame would go out.
    if (status() != Active && k != 19 && k != 20) {
        if (k == kind::RelayCommand)
            emit sig_AnswerForConfigDNLZ(QByteArrayLiteral("No_Answer"));
        return false;
    }
    return BaseNode::sendMessage(message);
}

// Compares what would go out, meaning kind, addresses and data; repeat counts and answers play no
// part.
bool Coordinator::sameQueuedCommand(const Message &a, const Message &b)
{
    return a.kind() == b.kind() && a.channelAddress() == b.channelAddress()
           && a.answerCoordinator() == b.answerCoordinator() && a.coordinatorNumber() == b.coordinatorNumber()
           && a.requestData() == b.requestData();
}

// Puts a command off until the pending timer fires. Callers go through enqueueCommand() for a
// fresh send or repeatAnswer() for a counted repeat, which prepare the message differently.
void Coordinator::queueCommand(const MessagePtr &message)
{
    // Getters and setters are also handed to their terminal, and this happens before the duplicate
    // check, so the terminal hears of a command that is not queued a second time.
    if (message->kind() == kind::Getter || message->kind() == kind::Setter)
        if (Terminal *terminal = terminalByAddress(message->channelClass(), message->channelNumber()))
            terminal->queuePendingCommand(message);
    // The earlier of two equal commands keeps its place and the later one is dropped.
    for (const MessagePtr &queued : pendingCommands)
        if (sameQueuedCommand(*queued, *message))
            return;
    pendingCommands.push_back(message);
}

void Coordinator::enqueueCommand(const MessagePtr &message)
{
    message->prepareSend();
    queueCommand(message);
}

void Coordinator::repeatAnswer(MessagePtr &message)
{
    message->prepareRepeat();
    queueCommand(message);
}

// Empties the queue in the order of arrival. Each command is taken off before it is sent, so one
// that sendMessage() refuses is not kept for the next timer tick.
void Coordinator::sendPendingCommands()
{
    while (!pendingCommands.empty()) {
        MessagePtr m = pendingCommands.front();
        pendingCommands.pop_front();
        sendMessage(m);
    }
}

void Coordinator::dropQueuedCommands(quint8 kind)
{
    // erase() returns the next position, so the iterator is stepped by hand for the entries that
    // stay.
    for (auto it = pendingCommands.begin(); it != pendingCommands.end();)
        it = (*it)->kind() == kind ? pendingCommands.erase(it) : it + 1;
}

// Sends one request for each of the five channel classes. The class travels in the address with
// number 0, and onBusyChannels() reads it back from there, as the answer's bitmap does not name
// it.
void Coordinator::requestBusyChannels()
{
    for (quint8 c : {0x10, 0x20, 0x30, 0x00, 0x40}) {
        auto m = std::make_shared<Message>();
        m->setKind(8);
        m->setChannelAddress(c, 0);
        m->setRequestData({0xFF, 0xFF, 0xFF, 0xFF});
        sendMessage(m);
    }
}

// --- the survey

void Coordinator::setQueue(std::unique_ptr<AbstractMessageQueue> queue)
{
    // The old queue is destroyed here, so no pointer to it may be kept across this call.
    surveyQueue = std::move(queue);
}

void Coordinator::setSurveyEnabled(bool on)
{
    m_survey->setEnabled(on);
}

bool Coordinator::isSurveyEnabled() const
{
    return m_survey->isEnabled();
}

void Coordinator::sl_TimeoutSurveyTimer()
{
    m_survey->requestEvents();
}

void Coordinator::resumeSurveyTimers()
{
    m_survey->resumeTimers();
}

void Coordinator::stopSurveyTimers()
{
    m_survey->stopTimers();
}

void Coordinator::scheduleSurveyResume()
{
    m_survey->scheduleResume();
}

void Coordinator::cancelSurveyResume()
{
    m_survey->cancelResume();
}

void Coordinator::stopSurvey()
{
    m_survey->stop();
}

quint8 Coordinator::integratorByte() const
{
    return m_survey->integrator();
}

quint8 Coordinator::formatCaseByte() const
{
    return m_survey->formatCase();
}

quint16 Coordinator::serialNumber() const
{
    return m_survey->serialNumber();
}

quint16 Coordinator::firmwareVersion() const
{
    return m_survey->firmwareWord();
}

bool Coordinator::isExtendedFormat() const
{
    return m_survey->isExtendedFormat();
}

bool Coordinator::isRestarting() const
{
    return m_survey->isRestarting();
}

int Coordinator::unknownTerminalCount() const
{
    return m_survey->heldTerminalCount();
}

QString Coordinator::powerText(int which) const
{
    return m_survey->powerText(which);
}

// --- refresh, status, detach

void Coordinator::refresh()
{
    if (isLoading())
        return;
    if (auto *hub = qobject_cast<INode *>(parent()))
        if (hub->status() != Active)
            return;
    // Gives a coordinator that was lost a full budget again before the next request.
    lossCounter = kLossBudget;
    // Wakes the coordinator and starts over once, so the information request below is sent as
    // well. The recursion ends there because the status is now Active; if it could not be raised,
    // nothing is sent.
    if (status() != Active) {
        setStatus(Active, QStringList(), true);
        if (status() == Active)
            refresh();
        return;
    }
    // The answer to this request goes to the survey's onCoordinatorInfo().
    auto m = std::make_shared<Message>();
    m->setKind(2);
    m->setCoordinatorNumber(quint8(number));
    sendMessage(m);
    m_survey->setPowerQueryWanted(true);
}

// Changes during loading are ignored, so silence on the line while firmware is written does not
// mark the coordinator as lost. The path argument is unused; nodePath() takes its place.
void Coordinator::setStatus(NodeStatus status, QStringList path, bool noSignal)
{
    Q_UNUSED(path)
    if (isLoading())
        return;
    BaseNode::setStatus(status, nodePath(), noSignal);
    if (status != Active) {
        // A restart takes the coordinator away for a while by intention, and number 0 is no
        // address of its own, so neither is written to the journal as a removal.
        if (!isRestarting() && number != 0)
            if (DeviceSystem *system = deviceSystem())
                emit system->sig_nodeRemovedForJournal(this);
        emit sig_SpecialCommandForConfigDNLZ({QStringLiteral("CoordinatorStatus"), QStringLiteral("Inaccessible")});
        if (DeviceSystem *system = deviceSystem())
            system->checkEmptyManualHub();
        // The terminals follow the coordinator down at once. On the way up they are refreshed and
        // not merely marked, so that their values are read again.
        for (const auto &child : m_children)
            child->setStatus(Inaccessible, QStringList(), true);
    } else {
        emit sig_SpecialCommandForConfigDNLZ({QStringLiteral("CoordinatorStatus"), QStringLiteral("Ok")});
        if (DeviceSystem *system = deviceSystem())
            if (system->manualMode())
                emit system->sig_changeStateManualPort(Coordinator_Lost, name);
        for (const auto &child : m_children)
            child->refresh();
    }
}

// The destructor calls this too, so a coordinator that was detached earlier passes through here a
// second time. The terminals are detached but stay in the list.
void Coordinator::detach()
{
    setParent(nullptr);
    emit sig_SpecialCommandForConfigDNLZ({QStringLiteral("Exit")});
    if (DeviceSystem *system = deviceSystem()) {
        const QStringList path = nodePath();
        emit system->sendMessageConsole(QStringLiteral(" ") + path[0] + QStringLiteral(" -> ") + path[1]
                                        + QStringLiteral(": detach!"));
    }
    for (const auto &child : m_children)
        child->detach();
    m_relay->end();
}

// --- terminals

void Coordinator::addChild(const std::shared_ptr<Terminal> &terminal)
{
    m_children.push_back(terminal);
    adopt(m_children.back());
    // The row is the terminal's position in the list and becomes the value in the channel map.
    const int row = int(m_children.size()) - 1;
    for (unsigned i = 0; i < terminal->childCount(); ++i) {
        const quint16 key = channelKeyOf(terminal->child(i).get());
        // The first terminal to claim an address keeps it; rebuildChannelMap() goes by the same
        // rule, so a rebuild does not change the owner.
        if (!channelMap.contains(key))
            channelMap.insert(key, row);
    }
    if (DeviceSystem *system = deviceSystem()) {
        system->announceNewNode(terminal);
        const QStringList path = terminal->displayNames();
        emit system->sendMessageConsole(QStringLiteral(" ") + path.value(0) + QStringLiteral(" -> ") + path.value(1)
                                        + QStringLiteral(" -> ") + path.value(2) + QStringLiteral(": create!"));
    }
    // The map has to be filled by now, as the answers to these requests find the terminal through
    // it.
    sendTerminalStartRequests(terminal.get());
    m_survey->startSurveyTimer();
    log(QStringLiteral("...Survey Timer started... Create New Terminal"));
}

void Coordinator::sendTerminalStartRequests(Terminal *terminal)
{
    for (const MessagePtr &ready : terminal->refreshCommands()) {
        // The terminal keeps its prepared messages, so a copy is sent; addressing and send state
        // then do not leak into the next refresh.
        auto copy = std::make_shared<Message>(*ready);
        copy->setCoordinatorNumber(quint8(number));
        copy->setWaitTime(101);
        sendMessage(copy);
    }
}

// Needed after a removal because later rows move up: with row 1 of three gone, the terminal of row
// 2 is found at row 1.
void Coordinator::rebuildChannelMap()
{
    channelMap.clear();
    for (size_t row = 0; row < m_children.size(); ++row) {
        INode *terminal = m_children[row].get();
        for (unsigned i = 0; i < terminal->childCount(); ++i) {
            const quint16 key = channelKeyOf(terminal->child(i).get());
            if (!channelMap.contains(key))
                channelMap.insert(key, int(row));
        }
    }
}

void Coordinator::removeTerminalFromTree(Terminal *terminal)
{
    const unsigned index = indexOfChild(terminal);
    // A terminal that is not in the list is left alone.
    if (index >= m_children.size())
        return;
    // Keeps the terminal alive until the end of this method, past the erase. A caller must not use
    // its pointer afterwards.
    std::shared_ptr<INode> held = m_children[index];
    DeviceSystem *system = deviceSystem();
    // The journal is given the first channel in place of the terminal, so a terminal without
    // channels leaves no entry.
    if (system && terminal->childCount() > 0)
        emit system->sig_nodeRemovedForJournal(terminal->child(0).get());
    // Announced while the terminal is still in the list, so the index is valid for whoever
    // listens.
    if (system)
        system->announceNodeRemoved(this, terminal, index);
    terminal->detach();
    m_children.erase(m_children.begin() + index);
    rebuildChannelMap();
}

// Creates a terminal from its description. The answer holds the terminal number, the serial number
// in two bytes and then four bytes for each channel: its number and a three-byte device id. The
// order below matters: tree, properties, signals, further requests, then held events.
void Coordinator::onTerminalCharacteristic(MessagePtr &message)
{
    if (message->answerCode() != 0) {
        logRefused(QStringLiteral(": code error on command GetCharacteristicTerminal ="), message->answerCode());
        return;
    }
    const Bytes &a = message->answerData();
    const QByteArray answer = toByteArray(a);
    // Three leading bytes and one record of four make 7, the least that describes a terminal; this
    // also guarantees that records[0] exists below.
    if (a.size() <= 6) {
        log(logLabel() + QStringLiteral(": not enought info in answer TerminalCharacteristic - ")
            + QString::fromLatin1(answer.toHex(' ')));
        return;
    }
    const quint8 terminalNumber = a[0];
    // The low byte comes first: 34 12 is 0x1234.
    const quint16 serial = quint16(a[1] + 256 * a[2]);
    ChannelRecords records;
    // An answer of 11 bytes gives two records; an incomplete record at the end is ignored.
    for (size_t d = 0; d < (a.size() - 3) / 4; ++d) {
        ChannelRecord r;
        r.number = a[3 + 4 * d];
        r.deviceId = DeviceId(a[4 + 4 * d], a[5 + 4 * d], a[6 + 4 * d]);
        records.push_back(r);
    }
    const quint8 keyClass = quint8(records[0].deviceId.channelClass());
    // The first channel stands for the terminal. If its address is already taken the answer is a
    // repeat, and nothing is created.
    if (terminalByAddress(keyClass, records[0].number))
        return;
    DeviceSystem *system = deviceSystem();
    NodeBuilder *builder = system ? system->nodeBuilder() : nullptr;
    std::shared_ptr<Terminal> terminal = builder ? builder->createTerminal(records, nodePath()) : nullptr;
    if (!terminal) {
        log(kLost + logLabel() + QStringLiteral(": cann't create terminal - ") + QStringLiteral("ID = ")
            + records[0].deviceId.toString());
        return;
    }
    // Set before addChild(), which announces the terminal to the device system.
    terminal->setNumber(terminalNumber);
    addChild(terminal);
    logNote(terminal->displayNames().join(QStringLiteral(", ")) + QStringLiteral(": was created!"));
    emit sig_SpecialCommandForConfigDNLZ({QStringLiteral("AddTerminal"), QString::fromLatin1(answer.toHex(' '))});

    // Port number: the trailing digits of the port name ("COM12", "ttyUSB0", "pts/3").
    const QString port = name.section(QLatin1Char(' '), 0, 0);
    // A port name without digits at its end counts as port 0.
    const QRegularExpressionMatch digits = QRegularExpression(QStringLiteral("(\\d+)$")).match(port);
    const qint64 portNumber = digits.hasMatch() ? digits.captured(1).toLongLong() : 0;
    // On COM12, terminal 7 of coordinator 3 gets 12003070; the last digit is left for its
    // channels, which become 12003071, 12003072 and so on.
    const qint64 idNum = portNumber * 1000000 + qint64(number) * 1000 + terminalNumber * 10;
    if (const PropertyPtr p = schemeProperty(QStringLiteral("ID_num"))) {
        terminal->addProperty(p);
        terminal->updateProperty(p, idNum);
        for (unsigned t = 0; t < terminal->childCount(); ++t) {
            terminal->child(t)->addProperty(p);
            terminal->child(t)->updateProperty(p, idNum + t + 1);
        }
    }
    const DeviceId id = terminal->nodeId().deviceId();
    // Two hex digits are padded for each byte, so an id of 5, 0x60 and 0x20 reads "0x05 0x60
    // 0x20".
    const QString deviceText = QStringLiteral("0x%1 0x%2 0x%3")
                                   .arg(id.b0(), 2, 16, QLatin1Char('0'))
                                   .arg(id.b1(), 2, 16, QLatin1Char('0'))
                                   .arg(id.b2(), 2, 16, QLatin1Char('0'));
    if (const PropertyPtr p = schemeProperty(QStringLiteral("DeviceID"))) {
        terminal->addProperty(p);
        terminal->updateProperty(p, deviceText);
        for (unsigned t = 0; t < terminal->childCount(); ++t) {
            terminal->child(t)->addProperty(p);
            terminal->child(t)->updateProperty(p, deviceText);
        }
    }
    for (unsigned t = 0; t < terminal->childCount(); ++t) {
        auto channel = std::static_pointer_cast<Channel>(terminal->child(t));
        // Connection and signal level changes of a channel reach the terminal this way; the unique
        // flag keeps a repeated connect from delivering them twice.
        connect(channel.get(), &Channel::sig_updatePropertyChannel, terminal.get(), &Terminal::setPropertyChannel,
                Qt::UniqueConnection);
    }
    if (m_serialNumberProperty) {
        terminal->addProperty(m_serialNumberProperty);
        terminal->updateProperty(m_serialNumberProperty, serial);
        for (unsigned t = 0; t < terminal->childCount(); ++t) {
            auto channel = std::static_pointer_cast<Channel>(terminal->child(t));
            channel->addProperty(m_serialNumberProperty);
            channel->updateProperty(m_serialNumberProperty, serial);
            logNote(QStringLiteral("(") + channel->labelPath().join(QStringLiteral(", "))
                + QStringLiteral("): serial number = ") + QString::number(serial));
        }
    }
    // Addressed to the first channel, through which onTerminalFirmwareVersion() finds the terminal
    // again.
    auto version = std::make_shared<Message>();
    version->setKind(27);
    version->setChannelAddress(keyClass, records[0].number);
    version->setRequestData({records[0].number, 0});
    version->setWaitTime(255);
    sendMessage(version);

    // Events held for this terminal can be delivered now that it is in the channel map and has its
    // properties.
    m_survey->replayHeldEvents(terminal.get());
    if (system)
        emit system->sig_nodeCreatedForJournal(terminal.get());
    // A first channel of class 0x00 may have channels of the other four classes behind it, so each
    // class is asked for; the answers go to onRouterChildChannels().
    if (keyClass == 0x00)
        for (quint8 c : {0x10, 0x20, 0x30, 0x40}) {
            auto m = std::make_shared<Message>();
            m->setKind(22);
            m->setChannelAddress(c, records[0].number);
            m->setRequestData({records[0].number});
            sendMessage(m);
        }
    updateIsBinding(false);
}

// --- the relay link

Work_With_DNLZ_RK_R *Coordinator::relay() const
{
    return m_relay->link();
}

QString Coordinator::relayKey() const
{
    return m_relay->key();
}

bool Coordinator::isRelayPresent() const
{
    return m_relay->isPresent();
}

void Coordinator::openRelayConfigurator()
{
    m_relay->openConfigurator();
}

void Coordinator::sl_SendMessageOnPort(QByteArray data)
{
    m_relay->sendRequest(data);
}

void Coordinator::sendRelaySpecialCommand(const QStringList &command)
{
    emit sig_SpecialCommandForConfigDNLZ(command);
}

void Coordinator::runRelayConfigurator()
{
    emit sig_RunConfigDNLZ();
}

void Coordinator::sendRelayAnswer(const QByteArray &answer)
{
    emit sig_AnswerForConfigDNLZ(answer);
}

// Wires both directions as queued connections: each side's slot runs from its own event loop and
// not inside the other's emit, which also holds when the link lives in another thread.
void Coordinator::wireRelayLink(Work_With_DNLZ_RK_R *link)
{
    connect(link, &Work_With_DNLZ_RK_R::sig_SendRequestFromRelay, this, &Coordinator::sl_SendMessageOnPort,
            Qt::QueuedConnection);
    connect(this, &Coordinator::sig_RunConfigDNLZ, link, &Work_With_DNLZ_RK_R::sl_RunConfig, Qt::QueuedConnection);
    connect(this, &Coordinator::sig_SpecialCommandForConfigDNLZ, link, &Work_With_DNLZ_RK_R::sl_ReceiveSpecialForRelay,
            Qt::QueuedConnection);
    connect(this, &Coordinator::sig_AnswerForConfigDNLZ, link, &Work_With_DNLZ_RK_R::sl_ReceiveAnswerForRelay,
            Qt::QueuedConnection);
}

// --- answers on channels and terminal data

void Coordinator::onBusyChannels(MessagePtr &message)
{
    if (message->answerCode() != 0) {
        logRefused(QStringLiteral(": code error on command GetBusyChannel ="), message->answerCode());
        return;
    }
    // The class is taken from the address of the request, as requestBusyChannels() set it.
    if (DeviceSystem *system = deviceSystem())
        emit system->sig_ListBusyChannels(DeviceType(message->channelClass()), busyChannelNumbers(message->answerData()));
}

void Coordinator::onTerminalFirmwareVersion(MessagePtr &message)
{
    Terminal *terminal = terminalByAddress(message->channelClass(), message->channelNumber());
    const quint8 result = message->answerCode();
    // Code 7 is let through along with 0: it means the version is not there yet, and the request
    // is repeated below.
    if (result != 0 && result != 7) {
        logRefused(QStringLiteral(": code error on command GetVersionTerminal ="), result);
        return;
    }
    if (!terminal) {
        log(kLost + logLabel() + QStringLiteral(": Unable to determine terminal when receiving version of firmware"));
        return;
    }
    QString text;
    if (result == 7) {
        // Stops the chain of repeats for a terminal that is gone; otherwise each code 7 would
        // queue the next request.
        if (terminal->status() != Active) {
            log(QStringLiteral("__________WARNING__________: Coordinator: ") + logLabel() + QStringLiteral("->")
                + terminal->displayNames().value(2) + QStringLiteral(": Terminal was disabled when receiving version of firmware"));
            return;
        }
        repeatAnswer(message);
        text = QStringLiteral(".....");
    } else {
        // The bytes are shown as hex digits: 01 05 reads "1.05", a lone 02 reads "2.XX" and an
        // empty answer reads "X.XX".
        const Bytes &a = message->answerData();
        if (a.empty())
            text = QStringLiteral("X.XX");
        else if (a.size() == 1)
            text = QString::number(a[0], 16) + QStringLiteral(".XX");
        else
            text = QStringLiteral("%1.%2").arg(a[0], 0, 16).arg(a[1], 2, 16, QLatin1Char('0'));
    }
    DeviceSystem *system = deviceSystem();
    const PropertyPtr firmware = system && system->scheme() ? system->scheme()->property(QStringLiteral("Firmware"))
                                                            : PropertyPtr();
    // The channels get the same text as the terminal because Channel::adjustedThreshold() reads
    // the version from a channel.
    if (firmware) {
        terminal->addProperty(firmware);
        terminal->updateProperty(firmware, text);
        for (unsigned i = 0; i < terminal->childCount(); ++i) {
            const auto channel = terminal->child(i);
            channel->addProperty(firmware);
            channel->updateProperty(firmware, text);
        }
    }
    // The number is stored for a real answer and not while waiting: 01 05 is kept as 0x0105, and
    // an empty answer as 0.
    if (result == 0) {
        const Bytes &a = message->answerData();
        terminal->setVersion(quint16(a.empty() ? 0 : a[0] * 256 + (a.size() > 1 ? a[1] : 0)));
    }
    if (result == 0)
        logNote(terminal->displayNames().join(QStringLiteral(", ")) + QStringLiteral(": Firmware = ") + text);
}

void Coordinator::onPropertyGetter(MessagePtr &message)
{
    Terminal *terminal = terminalByAddress(message->channelClass(), message->channelNumber());
    if (!terminal) {
        log(QStringLiteral("No terminal ") + QString::number(channelKey(message->channelClass(), message->channelNumber()), 16));
        return;
    }
    const quint8 result = message->answerCode();
    // The value is not ready, so the request goes back to the terminal's own queue and the busy
    // time stays as it is.
    if (result == 7) {
        terminal->queuePendingCommand(message);
        return;
    }
    if (result != 0) {
        // The journal entry packs the answer code, three zero bytes, the answer data, the word
        // "command" and the request data, in this order.
        QByteArray bytes(1, char(result));
        bytes.append(3, '\0').append(toByteArray(message->answerData())).append("command").append(
            toByteArray(message->requestData()));
        journal(terminal, QStringLiteral("RK_Error"), bytes);
        return;
    }
    DeviceSystem *system = deviceSystem();
    if (system && system->answerDecoder())
        system->answerDecoder()->handleAnswer(message, terminal);
    terminal->clearBusyTimeIfIdle();
}

// Finishes a user's change. On success the codec settles the pending values, on refusal it
// withdraws them; in both cases the terminal is read again, so that the tree shows what the device
// really holds.
void Coordinator::onPropertySetter(MessagePtr &message)
{
    Terminal *terminal = terminalByAddress(message->channelClass(), message->channelNumber());
    if (!terminal) {
        log(QStringLiteral("Cannot find terminal for address") + QString::number(message->channelClass())
            + QString::number(message->channelNumber()));
        return;
    }
    const quint8 result = message->answerCode();
    // The change is still under way: the pending values and the busy time must stay until a final
    // answer comes.
    if (result == 7) {
        terminal->queuePendingCommand(message);
        return;
    }
    DeviceSystem *system = deviceSystem();
    MessageCodec *codec = system ? system->messageCodec() : nullptr;
    if (result != 0) {
        if (codec)
            codec->resetPendingValues(message, terminal);
        QByteArray bytes(1, char(result));
        bytes.append(3, '\0').append(toByteArray(message->answerData())).append("command").append(
            toByteArray(message->requestData()));
        journal(terminal, QStringLiteral("User_Error"), bytes);
    } else if (codec) {
        codec->handleAnswer(message, terminal);
    }
    terminal->clearBusyTimeIfIdle();
    terminal->refresh();
}

void Coordinator::onRemoveTerminal(MessagePtr &message)
{
    const quint8 result = message->answerCode();
    // The removal is not done yet, so the same request is queued and the terminal stays in the
    // tree meanwhile.
    if (result == 7) {
        enqueueCommand(message);
        return;
    }
    // A refused removal leaves the tree unchanged.
    if (result != 0)
        return;
    Terminal *terminal = terminalByAddress(message->channelClass(), message->channelNumber());
    if (!terminal) {
        log(QStringLiteral("Cannot find terminal to remove")
            + QString::number(channelKey(message->channelClass(), message->channelNumber()), 16));
        return;
    }
    // The number is read before the removal, which may destroy the terminal.
    emit sig_SpecialCommandForConfigDNLZ({QStringLiteral("RemoveTerminal"), QString::number(terminal->number())});
    removeTerminalFromTree(terminal);
    // With the last terminal gone, the device system is told that this coordinator's memory can be
    // cleared.
    if (m_children.empty())
        if (DeviceSystem *system = deviceSystem())
            emit system->sig_ClearMemoryCoordinator(this);
}

} // namespace cc
