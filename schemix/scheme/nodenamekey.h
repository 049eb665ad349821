#pragma once

#include <QString>

#include "schemix/scheme/nodeid.h"

namespace cc::gui {

// What a display name belongs to: a terminal description, every channel of a
// channel description (index -1) or its channel at one position.
class NodeNameKey
{
public:
    NodeNameKey() = default;
    explicit NodeNameKey(const QString &descriptionId) : descriptionId(descriptionId) {}
    NodeNameKey(NodeType::Type type, const QString &descriptionId, int channelIndex = -1)
        : type(type), descriptionId(descriptionId), channelIndex(channelIndex)
    {
    }
    static NodeNameKey makeDefault() { return NodeNameKey(); }

    bool isStorable() const { return nodeId.isValid() || !descriptionId.isEmpty(); }
    // "Terminal | id", "Channel | id | index"; empty for any other type.
    QString toText() const;

    // The name plays no part in equality.
    bool operator==(const NodeNameKey &o) const
    {
        return type == o.type && nodeId == o.nodeId && channelIndex == o.channelIndex
            && descriptionId == o.descriptionId;
    }
    bool operator!=(const NodeNameKey &o) const { return !(*this == o); }

    NodeType::Type type = NodeType::None;
    NodeId nodeId;
    QString descriptionId;
    int channelIndex = -1;
    QString name;
};

uint qHash(const NodeNameKey &key, uint seed = 0);

// Reads a key text; a type word needs all its parts (terminal 2, channel 3),
// otherwise the default key comes back.
NodeNameKey parseNodeNameKey(const QString &text);

} // namespace cc::gui
