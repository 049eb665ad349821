/*
 * Holds the tree of node items and answers the role queries made on it. Values come from three
 * places: the engine node for the node roles, the property items for what a column shows, and a
 * separate table that roleData reads. Parents own their children and column items through plain
 * pointers, so items enter and leave by appendChild, removeChild and setColumnItem. Creating an
 * item also registers the meta types its values and signals need.
 */
#include "schemix/scheme/gui/nodeitem.h"

#include <algorithm>

#include "schemix/engine/nodestate.h"
#include "schemix/scheme/gui/nodepropertyitem.h"
#include "schemix/scheme/schememetatypes.h"

namespace cc::gui {

void registerNodeItemMetaTypes()
{
    // The initialiser of a local static runs once, on the first call, so each constructor can call
    // this at little cost.
    static const bool registered = [] {
        registerSchemeMetaTypes();
        registerEngineMetaTypes();
        qRegisterMetaType<cc::NodeStatus>("cc::NodeStatus");
        qRegisterMetaType<cc::NodeType::Type>("cc::NodeType::Type");
        qRegisterMetaType<cc::MessageProtocol *>("cc::MessageProtocol*");
        qRegisterMetaType<cc::gui::NodePropertyItem *>("cc::gui::NodePropertyItem*");
        qRegisterMetaType<const cc::gui::NodeItem *>("const cc::gui::NodeItem*");
        qRegisterMetaType<cc::INode *>("cc::INode*");
        // The arguments of sig_sendNodeCommand, as it names them.
        qRegisterMetaType<cc::NodePtr>("cc::NodePtr");
        qRegisterMetaType<cc::NodeActionType>("cc::NodeActionType");
        qRegisterMetaType<cc::NodeState>("cc::NodeState");
        // Registered under the meta-type system's own name, "std::vector<uchar>",
        // with its converter to a sequential iterable.
        qRegisterMetaType<std::vector<unsigned char>>();
        return true;
    }();
    Q_UNUSED(registered)
}

QVariant nodeIdToVariant(const NodeId &id)
{
    return QVariant::fromValue(id);
}

NodeId nodeIdOf(const NodeItem &item)
{
    // Without a node the value is invalid and does not convert, which leads to the default NodeId.
    const QVariant value = item.data(0, NodeIdRole);
    return value.canConvert<NodeId>() ? value.value<NodeId>() : NodeId::makeDefault();
}

// Sets the parent pointer but does not enter the item in the parent's list: until appendChild is
// called, row() gives -1 and the parent does not destroy it. The QObject base gets no parent, so
// Qt does not delete the item either.
NodeItem::NodeItem(const NodePtr &node, NodeItem *parent) : m_node(node), m_parent(parent)
{
    registerNodeItemMetaTypes();
}

// The destructor does not take the item out of its parent's list. An item that is listed there
// must go through removeChild, or the parent would delete it a second time.
NodeItem::~NodeItem()
{
    for (NodeItem *child : m_children)
        delete child;
    for (NodePropertyItem *item : m_columnItems)
        delete item;
}

NodeItem *NodeItem::child(int index) const
{
    return index >= 0 && index < childCount() ? m_children[std::size_t(index)] : nullptr;
}

// The child is not removed from a former parent's list, so it must not be listed anywhere yet;
// otherwise two parents would delete it.
void NodeItem::appendChild(NodeItem *child)
{
    if (!child)
        return;
    child->m_parent = this;
    m_children.push_back(child);
}

bool NodeItem::removeChild(int index)
{
    NodeItem *gone = child(index);
    if (!gone)
        return false;
    // The entry goes before the object does, so the list holds no pointer to a destroyed child.
    // Later siblings move up one row.
    m_children.erase(m_children.begin() + index);
    delete gone;
    return true;
}

NodePropertyItem *NodeItem::columnItem(int column) const
{
    return column >= 0 && column < columnCount() ? m_columnItems[std::size_t(column)] : nullptr;
}

void NodeItem::setColumnItem(int column, NodePropertyItem *item)
{
    // A negative column is ignored and the item is not taken over; it stays with the caller.
    if (column < 0)
        return;
    // Setting column 3 on an empty list makes four entries, with 0 to 2 left empty. The reference
    // below is taken after this, because resizing can move the entries.
    if (column >= columnCount())
        m_columnItems.resize(std::size_t(column) + 1, nullptr);
    NodePropertyItem *&entry = m_columnItems[std::size_t(column)];
    // Setting the same item again must not destroy it, since the entry goes on pointing to it.
    if (entry != item)
        delete entry;
    entry = item;
}

// Searches the parent's list on each call, so the cost grows with the number of siblings.
int NodeItem::row() const
{
    if (!m_parent)
        return 0;
    const auto &siblings = m_parent->m_children;
    const auto found = std::find(siblings.begin(), siblings.end(), this);
    return found == siblings.end() ? -1 : int(found - siblings.begin());
}

QVariant NodeItem::roleData(int role) const
{
    if (role == RowRole)
        return row();
    return m_roleValues.value(role);
}

void NodeItem::setRoleData(int role, const QVariant &value)
{
    m_roleValues.insert(role, value);
}

// The node roles give the same value for whichever column is asked. Values stored with setRoleData
// are not consulted here; they are read through roleData.
QVariant NodeItem::data(int column, int role) const
{
    // This comes before the column items, so an alignment stored in one has an effect in column 0
    // alone.
    if (column != 0 && role == Qt::TextAlignmentRole)
        return kCentredAlignment;
    switch (role) {
    case NodeStatusRole:
        return m_node ? QVariant::fromValue(m_node->status()) : QVariant();
    case NodeIdRole:
        return m_node ? nodeIdToVariant(m_node->nodeId()) : QVariant();
    case NodeTextRole:
        if (const NodePropertyItem *first = columnItem(0))
            return first->data(Qt::DisplayRole);
        break;
    case NodeTypeRole:
        return m_node ? QVariant::fromValue(m_node->type()) : QVariant();
    case NodeAddressRole:
        return m_node ? m_node->address() : QVariant();
    case MessageProtocolRole:
        return m_node ? QVariant::fromValue(m_node->messageProtocol()) : QVariant();
    case ItemNumberRole:
        return m_itemNumber;
    case ChildCountRole:
        return childCount();
    case RowRole:
        return row();
    default:
        break;
    }
    if (const NodePropertyItem *item = columnItem(column))
        return item->data(role);
    return QVariant();
}

QVariant NodeItem::propertyValue(const PropertyPtr &property) const
{
    return m_node ? m_node->propertyValue(property) : QVariant();
}

QVariant NodeItem::newDataValue(const PropertyPtr &property) const
{
    return m_node ? m_node->newDataValue(property) : QVariant();
}

// The walk starts at the item itself. Asked for a coordinator, a terminal directly under a hub
// moves up to the hub and stops there with none, because a coordinator is deeper than a hub. An
// item without a node counts as NodeType::None.
const NodeItem *NodeItem::ancestorOfType(NodeType::Type type) const
{
    for (const NodeItem *item = this; item; item = item->m_parent) {
        const NodeType::Type own = item->m_node ? item->m_node->type() : NodeType::None;
        if (own == type)
            return item;
        // Types grow downwards: a deeper type is never found above.
        if (type >= own)
            return nullptr;
    }
    return nullptr;
}

NodeItem *NodeItem::ancestorOfType(NodeType::Type type)
{
    // The cast is sound because this is not const here and parents are held as non-const pointers.
    return const_cast<NodeItem *>(static_cast<const NodeItem *>(this)->ancestorOfType(type));
}

} // namespace cc::gui
