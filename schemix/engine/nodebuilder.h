#pragma once

#include <QList>
#include <QStringList>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "schemix/engine/message.h"
#include "schemix/scheme/devicescheme.h"

namespace cc {

class Channel;
class Coordinator;
class DeviceSystem;
class Terminal;

// What a coordinator reports of one channel of a terminal: its DeviceId and
// its number; a terminal is its records in channel order.
struct ChannelRecord
{
    DeviceId deviceId;
    quint8 number = 0;
};
using ChannelRecords = std::vector<ChannelRecord>;

// Turns what the coordinators report into nodes: a terminal with its
// channels and the getters that read its properties (the refresh list and
// the survey list). A terminal the scheme does not describe gets a
// description formed from its reported channels.
class NodeBuilder
{
public:
    // A planned getter: the message template and the channel's position.
    struct CommandEntry
    {
        MessagePtr message;
        int channelIndex = 0;
    };
    using CommandList = std::vector<CommandEntry>;
    // (code, channel index), each pair once.
    using QueryList = std::vector<std::pair<quint8, int>>;

    // Plans the getters of every terminal the scheme describes.
    NodeBuilder(const std::shared_ptr<DeviceScheme> &scheme, DeviceSystem *system = nullptr);

    // Whole 4-byte records (three DeviceId bytes, the number); a cut tail is left out.
    static ChannelRecords channelRecords(const Bytes &bytes);

    // Coordinator number of a hub labelled label, with its designated properties.
    std::unique_ptr<Coordinator> createCoordinator(quint8 number, const QString &label);

    // None when no description can be found or formed.
    std::unique_ptr<Terminal> createTerminal(const ChannelRecords &records, const QStringList &labelPath);

    std::shared_ptr<TerminalDescription> terminalDescriptionFor(const ChannelRecords &records);
    std::shared_ptr<TerminalDescription> formTerminalDescription(const ChannelRecords &records);
    ChannelDescriptions findChannelDescriptions(const ChannelRecords &records);
    // The refresh list, then the survey list.
    std::pair<QueryList, QueryList> planQueries(const TerminalDescription &description) const;
    static CommandList makeCommandMessages(const QueryList &queries);
    QList<MessagePtr> commandMessagesFor(const Terminal &terminal, bool refresh) const;

private:
    std::vector<std::shared_ptr<Channel>> createChannels(const TerminalDescription &description,
                                                         const ChannelRecords &records, const QStringList &labelPath);
    std::shared_ptr<Channel> createChannel(const ChannelDescriptionPtr &description, const QStringList &labelPath);
    void cache(const TerminalDescription &description);
    void console(const QString &line) const;

    std::shared_ptr<DeviceScheme> m_scheme;
    DeviceSystem *m_system;
    std::unordered_map<DeviceId, std::pair<CommandList, CommandList>, DeviceIdHasher> m_commandCache;
};

} // namespace cc
