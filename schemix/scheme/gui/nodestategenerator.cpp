/*
 * Chooses one icon for a node from its state bytes or its status. The constructor registers the
 * icon resources and fills the icon table; generateItem then reads the state property and the
 * node's status and passes them to itemForState. Hubs and coordinators are judged by the state
 * bytes, terminals and channels by the status.
 */
#include "schemix/scheme/gui/nodestategenerator.h"

#include "schemix/engine/nodestate.h"
#include "schemix/scheme/gui/nodeitem.h"
#include "schemix/scheme/gui/nodepropertyitem.h"

// Resources of a static library are registered by hand, outside any namespace.
static void initSchemeGuiResources()
{
    Q_INIT_RESOURCE(schemix_scheme_gui);
}

namespace cc::gui {

namespace {
// The order must match the StateIcon enumerators, whose number is the index into this table. A new
// state needs an entry at the same place in both and a larger m_icons.
constexpr const char *kIconPaths[] = {
    ":/icons/update.png",     ":/icons/survey_stopped.png", ":/icons/firmware.png",    ":/icons/connect.png",
    ":/icons/ok.png",         ":/icons/innacessible.png",   ":/icons/DisabledPort.png", ":/icons/StopPort.png",
};
} // namespace

NodeStateGenerator::NodeStateGenerator()
{
    // The resources are registered once per process and before the icons below, which refer to
    // files in them.
    static const bool initialised = [] {
        initSchemeGuiResources();
        return true;
    }();
    Q_UNUSED(initialised)
    for (std::size_t i = 0; i < m_icons.size(); ++i)
        m_icons[i] = QIcon(QString::fromLatin1(kIconPaths[i]));
}

NodePropertyItem *NodeStateGenerator::generateItem(const NodeItem &item) const
{
    const QVariant value = item.propertyValue(property());
    // A value that holds no state is replaced by a default NodeState, and an item without a node
    // counts as Inaccessible.
    const NodeState state = value.canConvert<NodeState>() ? value.value<NodeState>() : NodeState();
    const NodePtr node = item.node();
    return itemForState(nodeIdOf(item).type(), state.bytes(), node ? int(node->status()) : int(Inaccessible));
}

NodePropertyItem *NodeStateGenerator::itemForState(NodeType::Type type, const NodeStateBytes &state, int status) const
{
    auto *item = new NodePropertyItem;
    switch (type) {
    case NodeType::Hub:
        // The first match wins: with bytes 1 and 0 both set, a hub shows DisabledPort and not
        // Refresh.
        if (state[1] != 0)
            item->setIcon(stateIcon(StateIcon::DisabledPort));
        else if (state[5] != 0)
            item->setIcon(stateIcon(StateIcon::StopPort));
        else if (state[0] != 0)
            item->setIcon(stateIcon(StateIcon::Refresh));
        else
            item->setIcon(QIcon());
        break;
    case NodeType::Coordinator:
        // Byte 3 works the other way round: zero selects the icon. Six zero bytes therefore show
        // SurveyStopped, and Connect needs byte 3 set and byte 4 clear.
        if (state[4] != 0)
            item->setIcon(stateIcon(StateIcon::Firmware));
        else if (state[3] == 0)
            item->setIcon(stateIcon(StateIcon::SurveyStopped));
        else if (state[2] != 0)
            item->setIcon(stateIcon(StateIcon::Connect));
        else
            item->setIcon(QIcon());
        break;
    case NodeType::Terminal:
    case NodeType::Channel:
        item->setIcon(stateIcon(status != 0 ? StateIcon::Inaccessible : StateIcon::Ok));
        break;
    default:
        break;
    }
    return item;
}

} // namespace cc::gui
