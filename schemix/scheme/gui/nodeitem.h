#pragma once

#include <QHash>
#include <QObject>
#include <QVariant>
#include <memory>
#include <vector>

#include "schemix/engine/inode.h"
#include "schemix/engine/messageprotocol.h"
#include "schemix/scheme/nodeid.h"

namespace cc::gui {

class NodePropertyItem;

// Roles of node items, above Qt's user role.
enum NodeItemRole : int {
    NodeStatusRole = Qt::UserRole + 1,     // cc::NodeStatus
    NodeIdRole = Qt::UserRole + 2,         // cc::NodeId
    NodeTextRole = Qt::UserRole + 3,       // text of the column-0 item
    NodeTypeRole = Qt::UserRole + 4,       // cc::NodeType::Type
    NodeAddressRole = Qt::UserRole + 5,    // the node's address as it gives it
    MessageProtocolRole = Qt::UserRole + 7, // cc::MessageProtocol*
    JointFirstRole = Qt::UserRole + 18,    // cc::gui::NodePropertyItem* of a joint column
    JointSecondRole = Qt::UserRole + 19,
    ItemNumberRole = Qt::UserRole + 21,    // the item's number, as stored
    ChildCountRole = Qt::UserRole + 26,
    RowRole = Qt::UserRole + 28,
};

// Text alignment of every column but the first.
constexpr int kCentredAlignment = Qt::AlignHCenter | Qt::AlignVCenter;

// The item of one engine node in a node tree: the node, its parent and child
// items, the property item shown in each column and a table of role values.
// Owns its children and its column items.
class NodeItem : public QObject
{
    Q_OBJECT
public:
    explicit NodeItem(const NodePtr &node, NodeItem *parent = nullptr);
    ~NodeItem() override;
    NodeItem(const NodeItem &) = delete;
    NodeItem &operator=(const NodeItem &) = delete;

    NodePtr node() const { return m_node; }
    NodeItem *parentItem() const { return m_parent; }

    int childCount() const { return int(m_children.size()); }
    // None for an index outside the children.
    NodeItem *child(int index) const;
    // Takes the child over and becomes its parent.
    void appendChild(NodeItem *child);
    // Destroys the child at index; false when there is none.
    bool removeChild(int index);

    // None for an invalid column or an empty entry.
    NodePropertyItem *columnItem(int column) const;
    int columnCount() const { return int(m_columnItems.size()); }
    // Takes the item over (none empties the entry); the previous one is destroyed.
    void setColumnItem(int column, NodePropertyItem *item);

    int itemNumber() const { return m_itemNumber; }
    void setItemNumber(int number) { m_itemNumber = number; }

    // Place among the parent's children: 0 without a parent, -1 when the parent does not list it.
    int row() const;
    // The stored value of a role; RowRole gives row().
    QVariant roleData(int role) const;
    void setRoleData(int role, const QVariant &value);
    // What the model shows for a column and a role: the node's own values for
    // the node roles, the column item's data for the rest.
    QVariant data(int column, int role) const;

    QVariant propertyValue(const PropertyPtr &property) const;
    QVariant newDataValue(const PropertyPtr &property) const;

    // This item or the nearest one above whose node is of type; none once a
    // deeper type than the item's own is asked for, or past the top.
    const NodeItem *ancestorOfType(NodeType::Type type) const;
    NodeItem *ancestorOfType(NodeType::Type type);

signals:
    // What the user asks of the node, as DeviceSystem::sendNodeCommandFromGUI takes it.
    void sig_sendNodeCommand(cc::NodePtr node, cc::NodeActionType action, QVariant argument);
    void sig_setFileNameFirmware(QString fileName);

private:
    NodePtr m_node;
    NodeItem *m_parent;
    int m_itemNumber = 0;
    std::vector<NodeItem *> m_children;
    QHash<int, QVariant> m_roleValues;
    std::vector<NodePropertyItem *> m_columnItems;
};

// The types node items carry in QVariant values, registered once per process.
void registerNodeItemMetaTypes();

QVariant nodeIdToVariant(const NodeId &id);
// The item's role-258 NodeId; the default NodeId when it does not convert.
NodeId nodeIdOf(const NodeItem &item);

} // namespace cc::gui

Q_DECLARE_METATYPE(cc::MessageProtocol *)
Q_DECLARE_METATYPE(const cc::gui::NodeItem *)
