#pragma once

#include "schemix/scheme/devicescheme.h"
#include "schemix/scheme/gui/propertyitemgenerator.h"

namespace cc::gui {

class NodeNameStore;

// The "NodeName" column: display names of terminals and channels from the
// GUI scheme's name store, fixed texts for coordinators and hubs.
class NodeNameGenerator : public PropertyItemGenerator
{
public:
    // Keeps the GUI scheme's device scheme and name store; true when both exist.
    bool isApplicable(GuiScheme &scheme, const QVariant &data) override;
    // Passes the item's node as a "cc::INode*" value to itemForValue; never none.
    NodePropertyItem *generateItem(const NodeItem &item) const override;
    // value holds the node (a QObject pointer or a "cc::INode*" value); none without one.
    NodePropertyItem *itemForValue(const NodeId &node, const QVariant &value,
                                   const QVariant &newValue) const override;

    NodeNameStore *nodeNames() const { return m_nodeNames; }
    void setNodeNames(NodeNameStore *names) { m_nodeNames = names; }
    DeviceSchemePtr deviceScheme() const { return m_deviceScheme; }
    void setDeviceScheme(const DeviceSchemePtr &scheme) { m_deviceScheme = scheme; }

    // The name of a node of this type: row is a channel's place among its
    // terminal's channels, address what the node gives as its address.
    QString nodeName(NodeType::Type type, const NodeId &node, int row, const QVariant &address) const;

private:
    NodeNameStore *m_nodeNames = nullptr; // the GUI scheme's, not owned
    DeviceSchemePtr m_deviceScheme;
};

} // namespace cc::gui
