/*
 * Makes the display name of a node from its type, its id, its row and its address. isApplicable
 * has to run first, or the setters be used, because terminal and channel names come from the name
 * store and their description ids from the device scheme. generateItem hands the engine node to
 * itemForValue, which reads type, row and address from it and lets nodeName choose the text.
 */
#include "schemix/scheme/gui/nodenamegenerator.h"

#include <QCoreApplication>

#include "schemix/engine/inode.h"
#include "schemix/scheme/gui/guischeme.h"
#include "schemix/scheme/gui/nodeitem.h"
#include "schemix/scheme/gui/nodepropertyitem.h"
#include "schemix/scheme/nodenamestore.h"

namespace cc::gui {

bool NodeNameGenerator::isApplicable(GuiScheme &scheme, const QVariant &)
{
    // Both are kept even when the result is false. The name store is a plain pointer and must
    // outlive its use here.
    m_deviceScheme = scheme.deviceScheme();
    m_nodeNames = scheme.nodeNames();
    return m_deviceScheme && m_nodeNames;
}

NodePropertyItem *NodeNameGenerator::generateItem(const NodeItem &item) const
{
    NodePropertyItem *made = itemForValue(nodeIdOf(item), QVariant::fromValue(item.node().get()), QVariant());
    // An item without a node passes a null pointer, for which itemForValue gives none; the cell
    // then gets an empty item.
    return made ? made : new NodePropertyItem;
}

NodePropertyItem *NodeNameGenerator::itemForValue(const NodeId &node, const QVariant &value, const QVariant &) const
{
    INode *n = nullptr;
    // A value holding a QObject pointer is read as QObject and cast, so an object of another class
    // ends as null instead of being taken for a node.
    if (QMetaType::typeFlags(value.userType()) & QMetaType::PointerToQObject)
        n = qobject_cast<INode *>(value.value<QObject *>());
    else if (value.canConvert<INode *>())
        n = value.value<INode *>();
    if (!n)
        return nullptr;
    auto *item = new NodePropertyItem;
    item->setText(nodeName(n->type(), node, int(n->row()), n->address()));
    return item;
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
        // The first lookup goes by description and row with the node id left at its default, so
        // channels with the same description and row share a name.
        key.channelIndex = row;
        const QString text = m_nodeNames->displayName(key);
        // The store's answer "ff ff ff" is treated as no name found. The second lookup keeps the
        // description and the row and adds the node id.
        if (text != QLatin1String("ff ff ff"))
            return text;
        // no name for the description: the one stored for this very node
        key.nodeId = node;
        return m_nodeNames->displayName(key);
    }
    case NodeType::Terminal:
        if (!m_nodeNames)
            return QStringLiteral("?");
        // Unlike a channel, a terminal is looked up once, with node id and description id
        // together. Without a description the id keeps its default.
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
