#pragma once

#include <QObject>
#include <QStringList>
#include <QVariant>
#include <memory>

#include "schemix/engine/enginetypes.h"
#include "schemix/engine/message.h"
#include "schemix/scheme/nodeid.h"
#include "schemix/scheme/propertydescription.h"

namespace cc {

class DeviceSystem;
class MessageProtocol;

using PropertyPtr = std::shared_ptr<PropertyDescription>;
using Byte = quint8;
// What the user asks of a node (refresh 0, remove a terminal 2, binding 5, ...).
using NodeActionType = int;

// One node of the engine's tree: device system, hub, coordinator, terminal
// or channel. Lives in the engine thread.
class INode : public QObject
{
    Q_OBJECT
public:
    ~INode() override;

    virtual DeviceSystem *deviceSystem() const = 0;
    virtual void setDeviceSystem(DeviceSystem *system) = 0;
    virtual QObject *parentNode() const { return parent(); }
    // This node for its own type, else the nearest node of a smaller type above.
    virtual INode *ancestor(NodeType::Type type);
    virtual QObject *ownerNode() const { return parent(); }
    virtual void setParentNode(QObject *parentNode);
    virtual unsigned childCount() const = 0;
    virtual std::shared_ptr<INode> child(unsigned index) const = 0;
    // Position under the parent; without one, the child count.
    virtual unsigned row() const;
    virtual unsigned indexOfChild(const INode *node) const = 0;
    virtual void removeChild(unsigned index) { Q_UNUSED(index) }
    virtual void refresh() {}
    virtual void detach() {}
    virtual void executeAction(NodeActionType action, const QVariant &value);
    virtual NodeId nodeId() const = 0;
    virtual void setNodeId(const NodeId &id) = 0;
    virtual void setAddress(quint8 address, quint8 index) = 0;
    virtual NodeType::Type type() const = 0;
    virtual QVariant address() const { return QVariant(); }
    virtual NodeStatus status() const = 0;
    virtual void setStatus(NodeStatus status, QStringList path, bool noSignal) = 0;
    virtual bool hasProperty(const PropertyPtr &property) const = 0;
    virtual bool hasNewData(const PropertyPtr &property) const;
    // A value received from the device.
    virtual void updateProperty(const PropertyPtr &property, const QVariant &value) = 0;
    virtual QVariant propertyValue(const PropertyPtr &property) const = 0;
    virtual QVariant newDataValue(const PropertyPtr &property) const;
    virtual bool setPropertyFromUser(const PropertyPtr &property, const QVariant &value);
    virtual void setNewData(const PropertyPtr &property, const QVariant &value);
    virtual void removeNewData(const PropertyPtr &property);
    virtual void addProperty(const PropertyPtr &property) = 0;
    virtual MessageProtocol *messageProtocol() const { return nullptr; }
    // Climbs to the owner until a node kind that sends it.
    virtual bool sendMessage(MessagePtr &message);
    virtual void receiveMessage(MessagePtr &message) { Q_UNUSED(message) }
    // Makes this node the child's parent and hands the device system down the subtree.
    virtual void adopt(const std::shared_ptr<INode> &child);

protected:
    INode() = default;
};

using NodePtr = std::shared_ptr<INode>;

} // namespace cc

Q_DECLARE_METATYPE(cc::INode *)
Q_DECLARE_METATYPE(const cc::INode *)
Q_DECLARE_METATYPE(std::shared_ptr<cc::INode>)
