// The hub's refresh: probing for the baud rate and coordinator, the channel
// occupancy table of the second family, and pre-probing for coordinators.
#include "schemix/engine/hub.h"

#include <QLoggingCategory>
#include <QTimer>

#include "schemix/engine/channel.h"
#include "schemix/engine/coordinator.h"
#include "schemix/engine/devicesystem.h"
#include "schemix/engine/messageprotocol.h"
#include "schemix/engine/probingqueue.h"
#include "schemix/engine/protocol.h"
#include "schemix/engine/terminal.h"

Q_DECLARE_LOGGING_CATEGORY(lcHub)

namespace cc {

namespace {
// Every channel-table request goes to coordinator 1.
constexpr quint8 kTableCoordinator = 1;
// An occupancy list is groups of channel and three occupant bytes.
constexpr int kOccupantGroup = 4;
constexpr int kBitsPerByte = 8;
// Message::resetAnswer leaves this same value in answerCoordinator, so a probe nobody answered
// names no coordinator to onPreProbingAnswer.
constexpr quint8 kNoNumber = 255;

// Each call makes a new binding, so setting the rate for one message leaves the bindings held by
// others as they are.
template <class P>
std::shared_ptr<MessageProtocol> bindingAt(int baudRate)
{
    auto binding = std::make_shared<MessageProtocol>(std::make_shared<P>());
    binding->setBaudRate(baudRate);
    return binding;
}

// The table's answers fail on these, and when nothing came at all.
bool tableAnswerFailed(const Message &m)
{
    const quint8 f = m.failureCode();
    // A silent message still has failure code 0 from resetAnswer, so awaitingAnswer has to be
    // checked as well. Failure codes not listed here, such as 3, pass as an answer.
    return f == 1 || f == 2 || f == 4 || m.awaitingAnswer();
}

// Guards the step from class numbers, which start at 1, to m_channelTable, which is indexed from
// 0. Check it before using number - 1 as an index.
bool isTableClass(int k)
{
    return k >= 1 && k <= Hub::kChannelClasses;
}

// Class number of the re-read after a change of a channel assignment.
quint8 rereadClass(quint8 channelClass)
{
    switch (channelClass) {
    case 0x20: return 2;
    case 0x30: return 3;
    case 0x40: return 4;
    default: return 1;
    }
}
} // namespace

// Must run before a table read, because readOccupants and the bitmap step index into lists that
// are built here. The retry timer fires once per start: sendNextProbing arms it after a fruitless
// manual run, and startProbing stops it.
void Hub::initRefresh()
{
    buildChannelTable();
    m_probingRetry.setSingleShot(true);
    m_probingRetry.setInterval(kManualProbingRetry);
    connect(&m_probingRetry, &QTimer::timeout, this, &Hub::startProbing);
}

// Lays out one list per class, with class k at index k - 1 and channel c at entry c - 1. The
// answer handlers find entries by that position and do not search for them, so the order must
// stay.
void Hub::buildChannelTable()
{
    m_channelTable.clear();
    for (int k = 1; k <= kChannelClasses; ++k) {
        QList<ChannelOccupancyEntry> entries;
        for (int c = 1; c <= kChannelsPerClass; ++c) {
            ChannelOccupancyEntry e;
            e.channel = quint8(c);
            // A starting value only: readOccupants overwrites it whenever it marks the entry
            // occupied.
            e.occupant2 = quint8(k);
            entries.append(e);
        }
        m_channelTable.append(entries);
    }
}

// The occupant bytes stay as they were. Setting free is enough to hide them, since
// findOccupiedChannel skips free entries.
void Hub::resetChannelTable()
{
    m_channelTableValid = false;
    for (auto &entries : m_channelTable) {
        for (auto &e : entries) {
            e.bitmapFlag = 0;
            e.free = 1;
        }
    }
}

// classIndex counts from 0, unlike the class numbers in the table requests: index 0 is the list
// filled for class 1. An index past the table or a trio of occupants not found gives kNoChannel.
quint8 Hub::findOccupiedChannel(quint8 classIndex, quint8 a, quint8 b, quint8 c) const
{
    if (classIndex >= m_channelTable.size())
        return kNoChannel;
    for (const ChannelOccupancyEntry &e : m_channelTable.at(classIndex))
        if (e.free == 0 && e.occupant1 == a && e.occupant2 == b && e.occupant3 == c)
            return e.channel;
    return kNoChannel;
}

void Hub::refreshNodeNext()
{
    removeInaccessibleCoordinators();
    // Iterates over a copy, which keeps the nodes alive and the loop valid should a refresh change
    // m_children.
    const std::vector<std::shared_ptr<INode>> coordinators = m_children;
    for (const auto &c : coordinators)
        c->refresh();
    if (m_children.empty())
        emit sig_ClearQueue();
    startProbing();
}

// Starts a run from scratch, forgetting the earlier findings. An automatic hub that still has
// coordinators skips the search for a rate and reads the channel table at the current one.
// Otherwise the candidate rates are probed first, and the table read follows from sendNextProbing
// once a rate is found.
void Hub::startProbing()
{
    m_probingRetry.stop();
    m_foundBaudRate = 0;
    m_foundCoordinator = 0;
    if (!m_manualMode && !m_children.empty()) {
        m_foundBaudRate = m_currentBaudRate.load();
        startChannelTableRead();
        return;
    }
    // Every rate twice: a coordinator that missed the first round may answer the second.
    QList<ProbingOption> options;
    const int n = m_baudRates.size();
    // With three rates this makes six options, and i = 4 takes the rate at index 1, so a whole
    // round passes before a rate comes up again.
    for (int i = 0; i < 2 * n; ++i) {
        ProbingOption option;
        option.messageProtocol = bindingAt<TessivaRkProtocol>(m_baudRates.at(i % n));
        options.append(option);
    }
    m_probingQueue->setOptions(options);
    // Set already in this stage because it marks the refresh as open: without it endRefresh would
    // return at once when no rate is found.
    m_preProbingActive = true;
    m_probingActive = true;
    sendNextProbing();
}

// Remembers the probe without owning it. The answer handlers compare an incoming message with it
// by identity, so at most one probe counts as current.
void Hub::sendProbe(MessagePtr &message)
{
    m_probeInFlight = message;
    sendMessage(message);
}

void Hub::sendNextProbing()
{
    MessagePtr probe = m_probingQueue->next();
    if (probe) {
        probe->setKind(kProbingKind);
        sendProbe(probe);
        return;
    }
    // Has to be cleared before the table read, which leads on to pre-probing: onPreProbingAnswer
    // drops answers while it is set.
    m_probingActive = false;
    if (m_foundBaudRate != 0) {
        startChannelTableRead();
        return;
    }
    // Started before the refresh ends, so that the empty-hub check there leaves the restart to it.
    if (m_manualMode)
        m_probingRetry.start();
    endRefresh();
    if (m_manualMode)
        if (DeviceSystem *system = deviceSystem())
            emit system->sig_changeStateManualPort(StatePort(6), displayName());
}

// Collects what one probe shows about the rate and the coordinator, then lets the queue move on.
// Probing does not stop at the first success, so a later good answer replaces the earlier rate and
// coordinator together.
void Hub::onProbingAnswer(MessagePtr &message)
{
    if (message != m_probeInFlight.lock())
        return; // of a run that has been restarted or ended since
    // Any reply, even a faulty one, is taken as a sign of the right rate, but only until a
    // coordinator is found. After that a faulty reply at another rate cannot displace the good
    // one.
    if (!message->awaitingAnswer() && m_foundCoordinator == 0)
        m_foundBaudRate = m_currentBaudRate.load();
    if (message->failureCode() == 0 && message->answerCode() == 0 && message->answerError() == 0
        && !message->awaitingAnswer() && message->answerCoordinator() != 0) {
        m_foundCoordinator = message->answerCoordinator();
        m_foundBaudRate = m_currentBaudRate.load();
    }
    m_probingQueue->handleMessage(message);
    sendNextProbing();
}

// Prepares pre-probing and then reads the channel table, in that order: the queue filled here
// stays untouched until endChannelTableRead calls sendNextPreProbing. Without a device system the
// default settings give the address range.
void Hub::startChannelTableRead()
{
    const DeviceSystemSettings settings = deviceSystem() ? deviceSystem()->settings() : DeviceSystemSettings();
    ProbingOption option;
    option.messageProtocol = bindingAt<TessivaRkProtocol>(m_foundBaudRate);
    option.firstAddress = settings.firstProbeNumber;
    option.setLastAddress(settings.lastProbeNumber);
    option.probeEvery = settings.extraPeriodEnabled ? settings.extraPeriod : 0;
    option.startAddress = m_foundCoordinator;
    m_probingQueue->setOptions({option});
    m_preProbingActive = true;
    updateNodeState();
    // Frees all entries first, since readOccupants only marks channels as occupied and would leave
    // old ones standing.
    resetChannelTable();
    sendTableRequest(kTableStartKind, {1, 1, 1});
}

// For bitmap, list and re-read requests the first data byte is the class number.
// onChannelTableAnswer reads it back from the request to know which class an answer belongs to.
void Hub::sendTableRequest(quint8 kind, const Bytes &data)
{
    auto m = std::make_shared<Message>();
    m->setKind(kind);
    m->setCoordinatorNumber(kTableCoordinator);
    m->setProtocolBinding(bindingAt<Halvex_Protocol>(tableBaudRate()));
    m->setRequestData(data);
    // A re-read can follow a change of assignment while the table is being read. Recording it here
    // would make the pending answer of that read look outdated and break the chain.
    if (kind != kTableRereadKind)
        m_tableInFlight = m;
    sendMessage(m);
}

int Hub::tableBaudRate() const
{
    // A change of assignment may come before any refresh found a rate.
    return m_foundBaudRate != 0 ? m_foundBaudRate : m_currentBaudRate.load();
}

// The class number must have passed isTableClass, and the caller must have freed the entries. For
// example, the answer 3, 10, 20, 30, 5 marks channel 3 (entry 2) as occupied by 10, 20 and 30, if
// 3 is within the range, and ignores the trailing 5 as an incomplete group.
void Hub::readOccupants(int classNumber, const Bytes &answer)
{
    QList<ChannelOccupancyEntry> &entries = m_channelTable[classNumber - 1];
    for (size_t i = 0; i + kOccupantGroup <= answer.size(); i += kOccupantGroup) {
        const int channel = answer[i];
        if (channel < 1 || channel > kChannelsPerClass)
            continue;
        ChannelOccupancyEntry &e = entries[channel - 1];
        e.free = 0;
        e.occupant1 = answer[i + 1];
        e.occupant2 = answer[i + 2];
        e.occupant3 = answer[i + 3];
    }
}

// Drives the table read as a chain in which each answer sends the next request: start, a bitmap
// for each class, an occupancy list for each class, then endChannelTableRead. Change and re-read
// messages run beside the chain, so they are not compared with m_tableInFlight.
void Hub::onChannelTableAnswer(MessagePtr &message)
{
    const quint8 k = message->kind();
    const bool chain = k == kTableStartKind || k == kTableListKind || k == kTableBitmapKind;
    if (chain && message != m_tableInFlight.lock())
        return; // of a table read that has been restarted or ended since
    if (tableAnswerFailed(*message)) {
        if (message->repeatsLeft() > 0) {
            message->prepareRepeat();
            // prepareRepeat has dropped the binding, so a new one is needed before sending. The
            // message object stays the same and therefore still matches m_tableInFlight.
            message->setProtocolBinding(bindingAt<Halvex_Protocol>(tableBaudRate()));
            sendMessage(message);
            return;
        }
        // A change that has used up its repeats carries on to the switch, where the class is read
        // again, so the table follows the device whatever became of the change. Other kinds give
        // up the table, but the chain still goes on to pre-probing.
        if (k != kTableChangeKind) {
            resetChannelTable();
            if (k == kTableRereadKind)
                updateChannelOccupancy();
            else
                endChannelTableRead();
            return;
        }
    }
    const Bytes &request = message->requestData();
    const Bytes &answer = message->answerData();
    const int classNumber = request.empty() ? -1 : request[0];
    switch (k) {
    case kTableStartKind:
        // Set before the bitmaps and lists have arrived; a failure later in the chain clears it
        // again through resetChannelTable.
        m_channelTableValid = true;
        sendTableRequest(kTableBitmapKind, {1});
        break;
    case kTableBitmapKind:
        if (request.empty()) {
            sendTableRequest(kTableBitmapKind, {1});
            break;
        }
        if (isTableClass(classNumber)) {
            QList<ChannelOccupancyEntry> &entries = m_channelTable[classNumber - 1];
            for (size_t j = 0; j < answer.size(); ++j)
                for (int b = 0; b < kBitsPerByte; ++b) {
                    // The lowest bit comes first: bit 2 of byte 1 is index 10, which is channel
                    // 11. Surplus bits past the last channel are ignored.
                    const size_t index = kBitsPerByte * j + size_t(b);
                    if (index < size_t(kChannelsPerClass))
                        entries[int(index)].bitmapFlag = (answer[j] >> b) & 1;
                }
        }
        if (classNumber >= kChannelClasses && classNumber <= 254)
            sendTableRequest(kTableListKind, {1});
        else
            sendTableRequest(kTableBitmapKind, {quint8(classNumber + 1)});
        break;
    case kTableListKind:
        if (request.empty()) {
            sendTableRequest(kTableListKind, {1});
            break;
        }
        if (isTableClass(classNumber))
            readOccupants(classNumber, answer);
        if (((classNumber + 1) & 0xFF) > kChannelClasses)
            endChannelTableRead();
        else
            sendTableRequest(kTableListKind, {quint8(classNumber + 1)});
        break;
    case kTableRereadKind:
        if (request.empty())
            break;
        if (isTableClass(classNumber)) {
            // The list can only mark channels as occupied, so a channel released since the last
            // read would stay occupied without this.
            for (ChannelOccupancyEntry &e : m_channelTable[classNumber - 1])
                e.free = 1;
            readOccupants(classNumber, answer);
        }
        updateChannelOccupancy();
        break;
    case kTableChangeKind:
        // Class code 0x30, for example, re-reads class 3, and a code that rereadClass does not
        // list re-reads class 1.
        sendTableRequest(kTableRereadKind, {rereadClass(message->channelClass())});
        break;
    default:
        break;
    }
}

void Hub::endChannelTableRead()
{
    // With nothing in flight, a late answer of this chain no longer matches and is dropped.
    m_tableInFlight.reset();
    updateChannelOccupancy();
    sendNextPreProbing();
}

// Walks coordinators, terminals and their children, and passes over children that are not
// channels. It must run after the table has changed, also after a reset.
void Hub::updateChannelOccupancy()
{
    const std::vector<std::shared_ptr<INode>> coordinators = m_children;
    for (const auto &coordinator : coordinators)
        for (unsigned t = 0; t < coordinator->childCount(); ++t) {
            const std::shared_ptr<INode> terminal = coordinator->child(t);
            for (unsigned c = 0; terminal && c < terminal->childCount(); ++c)
                if (auto *channel = qobject_cast<Channel *>(terminal->child(c).get()))
                    channel->updateOccupancy();
        }
}

// Sends the next probe whose number has no coordinator yet, and ends the refresh when the queue is
// empty.
void Hub::sendNextPreProbing()
{
    MessagePtr probe = m_probingQueue->next();
    if (!probe) {
        endRefresh();
        return;
    }
    std::shared_ptr<INode> existing;
    for (const auto &child : m_children) {
        auto *c = qobject_cast<Coordinator *>(child.get());
        if (c && c->coordinatorNumber() == probe->coordinatorNumber()) {
            existing = child;
            break;
        }
    }
    if (!existing) {
        sendProbe(probe);
        return;
    }
    // A number that has its coordinator counts as answered.
    m_probingQueue->handleMessage(probe);
    // Going on first puts the next probe ahead of the refresh messages. If numbers 1 and 2 have
    // inaccessible coordinators and 3 has none, 3 is probed, then 2 is refreshed, then 1. The
    // shared pointer keeps the node alive meanwhile, even if the recursion ends the refresh.
    sendNextPreProbing();
    if (existing->status() == Inaccessible)
        existing->refresh();
}

void Hub::onPreProbingAnswer(MessagePtr &message)
{
    if (m_probingActive) {
        log(QStringLiteral("__________WARNING(!)__________: PreProbing at time Probing. Probing stopped"));
        return;
    }
    if (message != m_probeInFlight.lock())
        return;
    const quint8 n = message->answerCoordinator();
    if (n != kNoNumber && !findCoordinator(n)) {
        if (m_manualMode)
            removeInaccessibleCoordinators();
        createCoordinator(n);
        if (Coordinator *c = findCoordinator(n)) {
            // The coordinator takes over the binding its probe was answered with, and needs it
            // before the refresh below sends anything.
            c->setMessageProtocol(message->protocolBinding());
            c->resumeSurveyTimers();
            c->refresh();
            if (m_manualMode)
                if (DeviceSystem *system = deviceSystem())
                    emit system->sig_changeStateManualPort(StatePort(7), displayName());
        }
    }
    if (m_preProbingActive) {
        m_probingQueue->handleMessage(message);
        sendNextPreProbing();
    }
}

// Can be reached by several paths, and the flag makes a second call do nothing. The flags and
// in-flight messages are cleared before the device system is told, so late answers are ignored
// from then on.
void Hub::endRefresh()
{
    if (!m_preProbingActive)
        return;
    m_preProbingActive = false;
    m_probingActive = false;
    m_probeInFlight.reset();
    m_tableInFlight.reset();
    if (m_children.empty())
        closePortAndWait();
    DeviceSystem *system = deviceSystem();
    if (system)
        system->hubProbingFinished(this);
    updateNodeState();
    if (m_manualMode && m_children.empty() && system)
        system->checkEmptyManualHub();
}

} // namespace cc
