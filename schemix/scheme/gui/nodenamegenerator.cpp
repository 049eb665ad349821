#include "schemix/scheme/gui/nodenamegenerator.h"

#include <QCoreApplication>

#include "schemix/scheme/gui/guischeme.h"
#include "schemix/scheme/nodenamestore.h"

namespace cc::gui {

bool NodeNameGenerator::isApplicable(GuiScheme &scheme, const QVariant &)
{
    m_deviceScheme = scheme.deviceScheme();
    m_nodeNames = scheme.nodeNames();
    return m_deviceScheme && m_nodeNames;
}

QString NodeNameGenerator::nodeName(NodeType::Type type, const NodeId &node, int row, const QVariant &address) const
{
    NodeNameKey key = NodeNameKey::makeDefault();
    key.type = type;
    switch (type) {
    case NodeType::Channel: {
        if (!m_nodeNames)
            return QStringLiteral("?");
        if (m_deviceScheme) {
            if (const ChannelDescriptionPtr channel = m_deviceScheme->channelDescription(node.deviceId()))
                key.descriptionId = channel->id();
        }
        key.channelIndex = row;
        const QString text = m_nodeNames->displayName(key);
        if (text != QLatin1String("ff ff ff"))
            return text;
        // no name for the description: the one stored for this very node
        key.nodeId = node;
        return m_nodeNames->displayName(key);
    }
    case NodeType::Terminal:
        if (!m_nodeNames)
            return QStringLiteral("?");
        key.nodeId = node;
        if (m_deviceScheme) {
            if (const TerminalDescriptionPtr terminal = m_deviceScheme->terminalDescription(node.deviceId()))
                key.descriptionId = terminal->id();
        }
        return m_nodeNames->displayName(key);
    case NodeType::Coordinator:
        return QCoreApplication::translate("Node name translation", "Coordinator") + QStringLiteral(" #")
            + address.toString();
    case NodeType::Hub:
        return address.toString();
    default:
        return QStringLiteral("?");
    }
}

} // namespace cc::gui
