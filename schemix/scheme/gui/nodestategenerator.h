#pragma once

#include <QIcon>
#include <array>

#include "schemix/scheme/gui/propertyitemgenerator.h"

namespace cc::gui {

// The six bytes of a node's "NodeState" property.
using NodeStateBytes = std::array<quint8, 6>;

// The "node_state" columns: one icon for the state of a hub, coordinator,
// terminal or channel. Binds to the scheme property named by its id.
class NodeStateGenerator : public PropertyItemGenerator
{
public:
    enum class StateIcon { Refresh, SurveyStopped, Firmware, Connect, Ok, Inaccessible, DisabledPort, StopPort };

    NodeStateGenerator();

    // The icon for the node's "NodeState" value (default state when it holds
    // none) and its status; never none.
    NodePropertyItem *generateItem(const NodeItem &item) const override;

    QIcon stateIcon(StateIcon which) const { return m_icons.at(std::size_t(which)); }
    // A new item, owned by the caller; status is the node's (0 accessible).
    NodePropertyItem *itemForState(NodeType::Type type, const NodeStateBytes &state, int status) const;

private:
    std::array<QIcon, 8> m_icons;
};

} // namespace cc::gui
