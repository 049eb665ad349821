/*
 * Builds coordinator, terminal and channel nodes from a device scheme and plans the requests that
 * read their properties. Raw bytes become records, the first record's device id picks or forms a
 * terminal description, and that description yields the channels. Getter plans are made once per
 * device id and kept in m_commandCache as templates. Building a terminal turns them into addressed
 * messages, so a description must be cached before its terminal asks for its commands. The
 * constructor does this for the scheme's terminals, formTerminalDescription for the others.
 */
#include "schemix/engine/nodebuilder.h"

#include <QLoggingCategory>
#include <algorithm>

#include "schemix/engine/channel.h"
#include "schemix/engine/coordinator.h"
#include "schemix/engine/devicesystem.h"
#include "schemix/engine/terminal.h"

Q_LOGGING_CATEGORY(lcNodeBuilder, "cc.NodeBuilder")

namespace cc {

namespace {
constexpr int kRecordSize = 4;
constexpr quint8 kSurveyOnlyCode = 1; // never repeated in the survey
const DeviceId kPowerMeter(0x26, 0x1A, 0x4E);
constexpr quint8 kPowerMeterGetter = 0x12;

void addOnce(NodeBuilder::QueryList &list, quint8 code, int index)
{
    const std::pair<quint8, int> entry(code, index);
    if (std::find(list.begin(), list.end(), entry) == list.end())
        list.push_back(entry);
}
} // namespace

NodeBuilder::NodeBuilder(const std::shared_ptr<DeviceScheme> &scheme, DeviceSystem *system)
    : m_scheme(scheme), m_system(system)
{
    // Without a scheme nothing is planned, and createTerminal refuses to build as well.
    if (!m_scheme)
        return;
    for (const TerminalDescriptionPtr &terminal : m_scheme->terminals())
        if (terminal)
            cache(*terminal);
}

ChannelRecords NodeBuilder::channelRecords(const Bytes &bytes)
{
    ChannelRecords records;
    // Adding to i, rather than subtracting from the unsigned size, keeps inputs shorter than one
    // record from wrapping around. Ten bytes give records at 0 and 4; at 8 the test 12 <= 10 fails
    // and the last two bytes are dropped.
    for (size_t i = 0; i + kRecordSize <= bytes.size(); i += kRecordSize)
        records.push_back({DeviceId(bytes[i], bytes[i + 1], bytes[i + 2]), bytes[i + 3]});
    return records;
}

void NodeBuilder::console(const QString &line) const
{
    // The system is optional; without one the line is dropped.
    if (m_system)
        emit m_system->sendMessageConsole(line);
}

void NodeBuilder::cache(const TerminalDescription &description)
{
    if (m_commandCache.count(description.deviceId()))
        return; // the first entry of a kind is kept
    const auto queries = planQueries(description);
    // The pair keeps the order of planQueries, refresh first and survey second, and
    // commandMessagesFor picks its list by that position.
    m_commandCache.emplace(description.deviceId(),
                           std::make_pair(makeCommandMessages(queries.first), makeCommandMessages(queries.second)));
}

std::unique_ptr<Coordinator> NodeBuilder::createCoordinator(quint8 number, const QString &label)
{
    auto coordinator = std::make_unique<Coordinator>(label);
    coordinator->setNodeId(NodeId(NodeType::Coordinator, DeviceId()));
    coordinator->setCoordinatorNumber(number);
    // A coordinator can be built without a scheme; it then has its number and label but gets no
    // properties here.
    if (m_scheme)
        for (const auto &property : m_scheme->coordinatorProperties())
            coordinator->addProperty(property);
    if (m_scheme)
        coordinator->setDesignatedProperties(m_scheme->property(QStringLiteral("IsBinding")),
                                             m_scheme->property(QStringLiteral("SignalLevel")),
                                             m_scheme->property(QStringLiteral("SerialNumber")),
                                             m_scheme->property(QStringLiteral("NodeState")));
    return coordinator;
}

std::unique_ptr<Terminal> NodeBuilder::createTerminal(const ChannelRecords &records, const QStringList &labelPath)
{
    // The helpers called from here on use m_scheme without testing it, so a missing scheme has to
    // be caught at this point.
    if (records.empty() || !m_scheme)
        return nullptr;
    const std::shared_ptr<TerminalDescription> description = terminalDescriptionFor(records);
    if (!description)
        return nullptr;
    auto terminal = std::make_unique<Terminal>(labelPath);
    // The id comes from the description, not from the records, because it is the key under which
    // the getter plan was cached and commandMessagesFor looks it up again.
    terminal->setNodeId(NodeId(NodeType::Terminal, description->deviceId()));
    terminal->setDescription(*description);
    for (const std::shared_ptr<Channel> &channel : createChannels(*description, records, terminal->displayNames())) {
        terminal->addChild(channel);
        const QStringList p = channel->labelPath();
        // QStringList::value gives an empty string past the end, so a short label path is still
        // logged.
        console(QStringLiteral(" %1 -> %2 -> %3 -> %4: create!").arg(p.value(0), p.value(1), p.value(2), p.value(3)));
    }
    // The channels must already be children: commandMessagesFor reads each address from the child
    // at the planned index and skips indexes that have no child.
    terminal->setRefreshCommands(commandMessagesFor(*terminal, true));
    terminal->setSurveyCommands(commandMessagesFor(*terminal, false));
    if (const PropertyDescriptionPtr serial = m_scheme->property(QStringLiteral("SerialNumber")))
        terminal->addProperty(serial);
    return terminal;
}

std::shared_ptr<TerminalDescription> NodeBuilder::terminalDescriptionFor(const ChannelRecords &records)
{
    if (records.empty())
        return nullptr;
    // Only the first record decides the kind of terminal; the other records are not compared with
    // the description found.
    if (TerminalDescriptionPtr known = m_scheme->terminalDescription(records.front().deviceId))
        return known;
    return formTerminalDescription(records);
}

std::shared_ptr<TerminalDescription> NodeBuilder::formTerminalDescription(const ChannelRecords &records)
{
    auto description = std::make_shared<TerminalDescription>();
    description->setId(records.front().deviceId.toString());
    description->setDeviceId(records.front().deviceId);
    const ChannelDescriptions channels = findChannelDescriptions(records);
    if (channels.empty()) {
        qCDebug(lcNodeBuilder).noquote() << "Cannot form channel descriptions";
        return nullptr;
    }
    description->setChannels(channels);
    // The formed description is unknown to the constructor, so its plan is made here, before
    // createTerminal asks for the commands.
    cache(*description);
    return description;
}

// All or nothing: one record without a description empties the result, which
// formTerminalDescription takes as failure. A partial list would no longer match the records by
// position.
ChannelDescriptions NodeBuilder::findChannelDescriptions(const ChannelRecords &records)
{
    ChannelDescriptions found;
    for (const ChannelRecord &record : records) {
        const ChannelDescriptionPtr description = m_scheme->channelDescription(record.deviceId);
        if (!description) {
            qCDebug(lcNodeBuilder).noquote() << "Cannot find channel description for" << record.deviceId.toString();
            return {};
        }
        // True when the scheme answered with the default of the channel class in place of an entry
        // for this very device. A default whose own id equals the reported one is used as it is.
        const bool classDefault = m_scheme->defaultChannels().value(record.deviceId.channelClass()) == description
                                  && description->deviceId() != record.deviceId;
        if (!classDefault) {
            found.push_back(description);
            continue;
        }
        // Only the first copy of a default enters the scheme (they share its
        // id); every copy still serves the terminal being built.
        auto copy = std::make_shared<ChannelDescription>(*description);
        // createChannel takes the node id from the description, so the copy must carry the
        // reported id instead of the default's.
        copy->setDeviceId(record.deviceId);
        m_scheme->addChannel(copy);
        found.push_back(copy);
    }
    return found;
}

std::pair<NodeBuilder::QueryList, NodeBuilder::QueryList>
NodeBuilder::planQueries(const TerminalDescription &description) const
{
    QueryList refresh;
    QueryList survey;
    std::vector<QString> jointPlanned;
    const ChannelDescriptions &channels = description.channelsRef();
    for (size_t index = 0; index < channels.size(); ++index) {
        if (!channels[index])
            continue;
        for (const PropertyDescriptionPtr &listed : channels[index]->propertiesRef()) {
            if (!listed)
                continue;
            const QString id = listed->id();
            // Joint and survey flags are read from the scheme's entry. An id with no entry counts
            // as neither, yet still gets a refresh getter if the command set has one.
            const PropertyDescriptionPtr property = m_scheme->property(id);
            if (property && property->isJoint()) {
                if (std::find(jointPlanned.begin(), jointPlanned.end(), id) != jointPlanned.end())
                    continue;
                // A joint property is planned once per terminal, on the first channel that lists
                // it. If channels 0 and 1 both list it, only channel 0 is asked; a property that
                // is not joint is asked on both.
                jointPlanned.push_back(id);
            }
            const std::vector<quint8> codes = m_scheme->commandSet().getterCodesForProperty(id);
            if (codes.empty())
                continue;
            // Refresh takes just the first getter, the survey all of them except code 1. Codes 1,
            // 7 and 9 on channel 2 give refresh (1,2) and survey (7,2), (9,2). Properties of one
            // channel that share a getter end up as one entry.
            addOnce(refresh, codes.front(), int(index));
            if (!property || !property->useInSurvey())
                continue;
            for (quint8 code : codes)
                if (code != kSurveyOnlyCode)
                    addOnce(survey, code, int(index));
        }
    }
    return {refresh, survey};
}

NodeBuilder::CommandList NodeBuilder::makeCommandMessages(const QueryList &queries)
{
    CommandList list;
    for (const auto &query : queries) {
        auto m = std::make_shared<Message>();
        m->setKind(0);
        // The template holds only the getter code; the channel address differs between terminals
        // and is set in commandMessagesFor.
        m->setRequestData({query.first});
        list.push_back({m, query.second});
    }
    return list;
}

QList<MessagePtr> NodeBuilder::commandMessagesFor(const Terminal &terminal, bool refresh) const
{
    const DeviceId id = terminal.nodeId().deviceId();
    const auto it = m_commandCache.find(id);
    if (it == m_commandCache.end()) {
        qCDebug(lcNodeBuilder).noquote() << "Cannot find command messages for terminal" << id.toString();
        return {};
    }
    QList<MessagePtr> messages;
    for (const CommandEntry &entry : refresh ? it->second.first : it->second.second) {
        // A terminal may report fewer channels than its description has. With four described and
        // two reported, entries for channels 2 and 3 are skipped. The negative test comes first
        // because the cast would turn such an index into a huge one.
        if (entry.channelIndex < 0 || unsigned(entry.channelIndex) >= terminal.childCount())
            continue;
        // The template serves every terminal of this kind, so the address and the extra byte go
        // into a new message.
        auto m = std::make_shared<Message>();
        m->assign(*entry.message);
        Bytes &data = m->requestData();
        // These two getters are sent with a trailing zero byte, so 0x0F goes out as 0F 00. Since
        // data is a reference, the push changes the message itself.
        if (data.size() == 1 && (data[0] == 0x0F || data[0] == 0x0C))
            data.push_back(0x00);
        // The cast is unchecked and relies on createTerminal adding nothing but Channel objects as
        // children.
        const auto channel = std::static_pointer_cast<Channel>(terminal.child(unsigned(entry.channelIndex)));
        m->setChannelAddress(channel->channelAddress().channelClass, channel->channelAddress().number);
        // For this device the getter is kept only for the channel with node index 0; other kinds
        // send the same code to each planned channel.
        if (id == kPowerMeter && !data.empty() && data[0] == kPowerMeterGetter && channel->nodeId().index() != 0)
            continue;
        messages.append(m);
    }
    return messages;
}

std::vector<std::shared_ptr<Channel>> NodeBuilder::createChannels(const TerminalDescription &description,
                                                                  const ChannelRecords &records,
                                                                  const QStringList &labelPath)
{
    std::vector<std::shared_ptr<Channel>> channels;
    for (const ChannelDescriptionPtr &channelDescription : description.channelsRef()) {
        // A description with more channels than were reported: the rest have no address.
        if (channels.size() >= records.size())
            break;
        std::shared_ptr<Channel> channel = createChannel(channelDescription, labelPath);
        if (!channel) {
            qCDebug(lcNodeBuilder).noquote() << "Cannot create channel"
                                             << (channelDescription ? channelDescription->id() : QString());
            continue;
        }
        // The count of channels built so far selects the record and is also the new channel's
        // index. With reported numbers 4, 5 and 6, the second channel gets number 5 and index 1.
        const quint8 n = quint8(channels.size());
        channel->setAddress(records[n].number, n);
        channels.push_back(channel);
    }
    return channels;
}

std::shared_ptr<Channel> NodeBuilder::createChannel(const ChannelDescriptionPtr &description,
                                                    const QStringList &labelPath)
{
    if (!description)
        return nullptr;
    auto channel = std::make_shared<Channel>(labelPath);
    channel->setNodeId(NodeId(NodeType::Channel, description->deviceId()));
    channel->setChannelClass(description->channelClass());
    for (const PropertyDescriptionPtr &listed : description->propertiesRef()) {
        // The scheme's own description, so that every node shares one key.
        const PropertyDescriptionPtr property = listed ? m_scheme->property(listed->id()) : nullptr;
        // A property the scheme does not know keeps the description listed by the channel.
        channel->addProperty(property ? property : listed);
    }
    // Added to the node and not to the description, so planQueries, which reads descriptions,
    // plans no getter on account of it.
    if (description->channelClass() == 0x00)
        if (const PropertyDescriptionPtr routers = m_scheme->property(QStringLiteral("RouterTerminals")))
            channel->addProperty(routers);
    return channel;
}

} // namespace cc
