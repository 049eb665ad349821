/*
 * Schedules the traffic of one terminal and passes its status on to its channels. One tick timer
 * drives two counters, for the survey commands and for commands waiting to be repeated, and
 * setStatus starts or stops it by the coordinator's status. Outgoing messages go through
 * sendMessage, which hands them to the owner, except for certain executive setters that are held
 * in a slot until a countdown ends. Answers come back through receiveMessage, which may change the
 * survey period, and through channel property updates, which may change the status.
 */
#include "schemix/engine/terminal.h"

#include <QLoggingCategory>
#include <QTimer>
#include <algorithm>

#include "schemix/engine/commandcodes.h"
#include "schemix/engine/devicesystem.h"
#include "schemix/engine/messagecodec.h"
#include "schemix/engine/messageprotocol.h"

namespace cc {

namespace {
constexpr quint8 kExecutiveClass = 0x20;
constexpr quint8 kWorkModeSetter = 9;
constexpr quint8 kPeriodGetter = 0x0C;
const char kExecutiveTimerName[] = "TimerExeSetter";

// Survey period in seconds by the low nibble of the 0x0C answer.
quint64 surveyPeriodFor(quint8 nibble)
{
    // Indexed by the nibble: 4 gives 60, while 9 to 15 lie past the table and give kNever.
    static const quint64 kPeriods[] = {4, 10, 15, 30, 60, 300, 600, 120, 10};
    return nibble < sizeof kPeriods / sizeof kPeriods[0] ? kPeriods[nibble] : Terminal::kNever;
}
} // namespace

Terminal::Terminal(const QStringList &parentNames)
    : GeneralNode<Channel>(nullptr, NodeId(NodeType::Terminal, DeviceId())),
      m_surveyTimer(new QTimer(this)),
      m_parentNames(parentNames)
{
    m_surveyTimer->setInterval(kTickInterval);
    connect(m_surveyTimer, &QTimer::timeout, this, &Terminal::onTimerTimeout);
    m_surveyTimer->start();
    for (ExecutiveSlot &slot : m_executive) {
        slot.timer = new QTimer(this);
        slot.timer->setInterval(kExecutiveInterval);
        connect(slot.timer, &QTimer::timeout, this, &Terminal::sl_TimerExeTimeout);
    }
    auto *starter = new QTimer(this);
    starter->setInterval(kTickInterval);
    // sendMessage only raises startRequested; the slot timer is started here, so a countdown
    // begins up to one tick after its setter was held.
    connect(starter, &QTimer::timeout, this, [this] {
        for (ExecutiveSlot &slot : m_executive) {
            if (slot.startRequested) {
                slot.startRequested = false;
                slot.timer->start();
            }
        }
    });
    starter->start();
    // The terminal has no channels yet while it is being constructed, so the first report waits
    // one tick.
    QTimer::singleShot(kTickInterval, this, &Terminal::reportExecutiveSlots);
}

Terminal::~Terminal() = default;

Channel *Terminal::channelAt(int position) const
{
    return position >= 0 && position < int(m_children.size()) ? static_cast<Channel *>(m_children[position].get())
                                                               : nullptr;
}

void Terminal::reportExecutiveSlots()
{
    DeviceSystem *ds = deviceSystem();
    if (!ds)
        return;
    for (int i = 0; i < int(m_children.size()) && i < kExecutiveSlots; ++i) {
        Channel *channel = channelAt(i);
        if (channel && channel->channelAddress().channelClass == kExecutiveClass)
            emit ds->sig_ChangeTimerValue(channel, QLatin1String(kExecutiveTimerName), false,
                                          m_executive[i].remaining, m_executive[i].total);
    }
}

void Terminal::addChild(const std::shared_ptr<Channel> &channel)
{
    GeneralNode<Channel>::addChild(channel);
    // Qt::UniqueConnection keeps a single connection per channel, so adding the same channel again
    // does not make its updates run twice.
    if (channel)
        connect(channel.get(), &Channel::sig_updatePropertyChannel, this, &Terminal::setPropertyChannel,
                Qt::UniqueConnection);
}

void Terminal::setNumber(quint8 number)
{
    m_number = number;
    const QStringList names = displayNames();
    for (const auto &child : m_children)
        static_cast<Channel *>(child.get())->setLabelPath(names);
}

void Terminal::setSurveyCommands(const QList<MessagePtr> &messages)
{
    m_surveyCommands.clear();
    // Stored by value, so later changes to the caller's message do not reach the survey.
    for (const MessagePtr &m : messages)
        if (m)
            m_surveyCommands.append(*m);
}

QStringList Terminal::displayNames() const
{
    QString name = m_description.id();
    // Number 0 adds no suffix; number 7 appends " (7)" to the description's id.
    if (m_number != 0)
        name += QStringLiteral(" (%1)").arg(m_number);
    return m_parentNames + QStringList{name};
}

std::shared_ptr<Channel> Terminal::findChannel(quint8 channelClass, quint8 number) const
{
    for (const auto &child : m_children) {
        auto channel = std::static_pointer_cast<Channel>(child);
        if (channel->channelAddress() == ChannelAddress{channelClass, number})
            return channel;
    }
    return {};
}

bool Terminal::coordinatorAccessible() const
{
    auto *owner = qobject_cast<INode *>(ownerNode());
    return owner && owner->status() == Active;
}

void Terminal::restartSurvey()
{
    m_surveyTicks = 0;
    m_surveyTimer->start();
}

// Resets only the pending counter, but restarting the shared timer also begins the running tick
// anew for the survey.
void Terminal::restartSetterTimer()
{
    m_pendingTicks = 0;
    m_surveyTimer->start();
}

// The survey counter starts over even when the coordinator is not active, so a missed survey waits
// another full period. Pending commands are sent without that check.
void Terminal::onTimerTimeout()
{
    if (++m_surveyTicks >= m_surveyPeriod) {
        m_surveyTicks = 0;
        if (coordinatorAccessible())
            sendSurveyCommands();
    }
    if (++m_pendingTicks >= m_pendingPeriod) {
        m_pendingTicks = 0;
        sendPendingCommands();
    }
}

void Terminal::sendSurveyCommands()
{
    if (!coordinatorAccessible())
        return;
    for (const Message &command : qAsConst(m_surveyCommands)) {
        // sendMessage takes a non-const message and may hold on to it, so each round sends a fresh
        // copy and the stored command stays as it was set.
        MessagePtr m = std::make_shared<Message>(command);
        m->setWaitTime(kSurveyPriority);
        sendMessage(m);
    }
}

void Terminal::sendPendingCommands()
{
    while (!m_pendingCommands.empty()) {
        MessagePtr m = m_pendingCommands.front();
        // Taken out before sending and not put back when sendMessage returns false; the command is
        // repeated only if it reaches queuePendingCommand again.
        m_pendingCommands.pop_front();
        sendMessage(m);
    }
}

void Terminal::refresh()
{
    for (const MessagePtr &command : qAsConst(m_refreshCommands)) {
        if (!command)
            continue;
        MessagePtr m = std::make_shared<Message>(*command);
        sendMessage(m);
    }
}

// Action 2 asks the owner to remove this terminal's own row. The node in value only has to be
// non-null and is not used otherwise.
void Terminal::executeAction(NodeActionType action, const QVariant &value)
{
    if (action == 0) {
        refresh();
    } else if (action == 2 && value.canConvert<INode *>() && value.value<INode *>()) {
        if (auto *owner = qobject_cast<INode *>(ownerNode()))
            owner->removeChild(row());
    }
}

bool Terminal::passUp(MessagePtr &message)
{
    if (auto *owner = qobject_cast<INode *>(ownerNode()))
        return owner->sendMessage(message);
    return BaseNode::sendMessage(message); // logs the missing parent
}

// Returns false for a null message but also for one that is held, so false does not mean that a
// setter is lost. Only setters with protocol byte 0 are held: queuePendingCommand assigns the
// protocol's byte, normally 0x80, so repeated setters go straight up without a second delay.
bool Terminal::sendMessage(MessagePtr &message)
{
    if (!message)
        return false;
    const bool executiveSetter = message->kind() == kind::Setter && message->channelClass() == kExecutiveClass
                                 && !message->requestData().empty()
                                 && message->requestData()[0] == kWorkModeSetter && message->protocolByte() == 0;
    if (!executiveSetter)
        return passUp(message);
    const std::shared_ptr<Channel> channel = findChannel(message->channelClass(), message->channelNumber());
    const int index = channel ? channel->nodeId().index() : -1;
    // Only four slots: a setter for any further executive channel goes at once.
    if (index < 0 || index >= kExecutiveSlots || m_executive[index].total == 0)
        return passUp(message);
    ExecutiveSlot &slot = m_executive[index];
    // A running countdown is not extended by another setter. The new message just replaces the
    // held one below, so only the latest is sent when the time runs out.
    if (!slot.timer->isActive()) {
        slot.remaining = slot.total;
        slot.startRequested = true;
    }
    slot.held = message;
    if (DeviceSystem *ds = deviceSystem())
        emit ds->sig_ChangeTimerValue(channel.get(), QLatin1String(kExecutiveTimerName), true, slot.remaining,
                                      slot.total);
    return false;
}

// Counts one slot down and sends its message at zero. With a total of 3 the timeouts leave 2, 1
// and 0, and the third one sends. The timer is stopped on entry and started again only while time
// remains.
void Terminal::sl_TimerExeTimeout()
{
    auto *timer = qobject_cast<QTimer *>(sender());
    for (int i = 0; i < kExecutiveSlots; ++i) {
        ExecutiveSlot &slot = m_executive[i];
        if (slot.timer != timer)
            continue;
        slot.timer->stop();
        Channel *channel = nullptr;
        for (const auto &child : m_children)
            if (child->nodeId().index() == i)
                channel = static_cast<Channel *>(child.get());
        DeviceSystem *ds = deviceSystem();
        const QString name = QLatin1String(kExecutiveTimerName);
        if (!slot.held) {
            slot.remaining = 0;
            if (ds)
                emit ds->sig_ChangeTimerValue(channel, name, false, 0, slot.total);
            return;
        }
        if (slot.remaining > 0)
            --slot.remaining;
        if (slot.remaining != 0) {
            if (ds)
                emit ds->sig_ChangeTimerValue(channel, name, true, slot.remaining, slot.total);
            slot.timer->start();
            return;
        }
        // The slot is emptied before the send, so a setter that gets held meanwhile is not erased.
        // passUp is called directly because sendMessage would hold this same message again.
        MessagePtr held = slot.held;
        slot.held.reset();
        passUp(held);
        if (ds)
            emit ds->sig_ChangeTimerValue(channel, name, false, 0, slot.total);
        return;
    }
}

void Terminal::receiveMessage(MessagePtr &message)
{
    if (!message)
        return;
    if (message->kind() == 15 && status() == Inaccessible)
        refresh();
    if (message->kind() != kind::Getter)
        return;
    const Bytes &data = message->requestData();
    const Bytes &answer = message->answerData();
    // Only the low nibble counts: an answer byte of 0x17 has nibble 7 and sets 120 seconds. The
    // tick counter keeps its value, so a shorter period can fall due at the next tick.
    if (!data.empty() && data[0] == kPeriodGetter && !answer.empty())
        m_surveyPeriod = surveyPeriodFor(answer[0] & 0x0F);
}

void Terminal::setPropertyChannel(PropertyPtr property, Byte, uchar value)
{
    if (!property)
        return;
    if (property->id() == QLatin1String("Connection")) {
        // Read before setStatus overwrites it, because the refresh below is meant only for a
        // return from Inaccessible to Active.
        const NodeStatus old = status();
        const NodeStatus now = value == 1 ? Inaccessible : Active;
        setStatus(now, displayNames(), m_noSignal);
        if (old == Inaccessible && now == Active)
            refresh();
    } else if (property->id() == QLatin1String("SignalLevel")) {
        // The level counts only as zero or not zero, so a change from 3 to 5 announces nothing.
        const bool noSignal = value == 0;
        if (noSignal != m_noSignal) {
            m_noSignal = noSignal;
            if (DeviceSystem *ds = deviceSystem())
                ds->announceNodeStatusChanged(this, status(), m_noSignal);
        }
    }
}

void Terminal::setStatus(NodeStatus status, QStringList names, bool noSignal)
{
    if (status == this->status())
        return;
    BaseNode::setStatus(status, names, noSignal); // stores, logs and tells the device system
    // The timer follows the coordinator's status, not the one just set. Stopping it halts the
    // pending commands as well as the survey.
    if (coordinatorAccessible())
        m_surveyTimer->start();
    else
        m_surveyTimer->stop();
    if (status == Active && !m_children.empty()) {
        const Channel *first = channelAt(0);
        MessagePtr version = std::make_shared<Message>();
        version->setKind(27);
        version->setChannelAddress(first->nodeId().deviceId().channelClass(), first->channelAddress().number);
        version->setRequestData({first->channelAddress().number, 0x00});
        sendMessage(version);
    }
    const QStringList channelNames = displayNames() + QStringList{QStringLiteral("UnKnOwN")};
    for (const auto &child : m_children)
        child->setStatus(status, channelNames, noSignal);
}

// Queues a command for repetition unless a two-byte answer reports it done. The answer is a busy
// time, low byte first: {0x2C, 0x01} gives 1 * 256 + 44 = 300 and the command stays pending, while
// 0 finishes it. An answer of any other size leaves m_busyTime alone, and the command is still
// queued.
void Terminal::queuePendingCommand(const MessagePtr &message)
{
    if (!message)
        return;
    const Bytes &answer = message->answerData();
    if (answer.size() == 2) {
        m_busyTime = quint16(answer[1] * 256 + answer[0]);
        if (m_busyTime == 0) {
            // Done: the codec applies a setter's values.
            if (message->kind() == kind::Setter) {
                if (DeviceSystem *ds = deviceSystem())
                    if (MessageCodec *codec = ds->answerDecoder())
                        codec->handleAnswer(message, this);
            }
            m_busyTime = kNoBusyTime;
            return;
        }
    }
    // A setter that already carries a protocol byte replaces an older queued one for the same
    // channel and the same data[0]. It takes over that place in the queue, so the outdated value
    // is not sent.
    if (message->kind() == kind::Setter && message->protocolByte() != 0 && !message->requestData().empty()) {
        for (MessagePtr &queued : m_pendingCommands) {
            if (queued->kind() == kind::Setter && !queued->requestData().empty()
                && queued->requestData()[0] == message->requestData()[0]
                && queued->channelAddress() == message->channelAddress()
                && queued->timestamp() < message->timestamp()) {
                queued = message;
                return;
            }
        }
    }
    const auto binding = message->protocolBinding();
    message->setProtocolByte(binding && binding->protocol() ? binding->protocol()->protocolByte()
                                                            : Protocol::kDefaultProtocolByte);
    // The radio packet readers append to answerData, so the old answer must be gone before the
    // command is sent again.
    message->answerData().clear();
    const bool queued = std::any_of(m_pendingCommands.begin(), m_pendingCommands.end(),
                                    [&](const MessagePtr &q) { return *q == *message; });
    if (!queued)
        m_pendingCommands.push_back(message);
}

void Terminal::clearBusyTimeIfIdle()
{
    if (m_busyTime == kNoBusyTime)
        return;
    // A single channel with values still pending is enough to keep the busy time.
    for (const auto &child : m_children)
        if (static_cast<Channel *>(child.get())->hasPendingValues())
            return;
    m_busyTime = kNoBusyTime;
}

void Terminal::detach()
{
    if (DeviceSystem *ds = deviceSystem()) {
        const QStringList n = displayNames();
        // value() gives an empty string past the end of the list, so fewer than three names still
        // make a complete line.
        emit ds->sendMessageConsole(QStringLiteral(" %1 -> %2 -> %3: detach!").arg(n.value(0), n.value(1), n.value(2)));
    }
    m_surveyTimer->stop();
    for (const auto &child : m_children)
        child->detach();
    setParent(nullptr);
}

} // namespace cc
