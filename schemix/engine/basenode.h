#pragma once

#include <unordered_map>

#include "schemix/engine/inode.h"

namespace cc {

// What every node kind shares: identity, status, property values, upward
// message routing and the status line.
class BaseNode : public INode
{
    Q_OBJECT
public:
    // Takes the parent's device system; the QObject parent is set on adoption.
    explicit BaseNode(INode *parentNode = nullptr, const NodeId &id = NodeId());

    DeviceSystem *deviceSystem() const override { return m_deviceSystem; }
    void setDeviceSystem(DeviceSystem *system) override { m_deviceSystem = system; }
    NodeId nodeId() const override { return m_nodeId; }
    void setNodeId(const NodeId &id) override { m_nodeId = id; }
    void setAddress(quint8 address, quint8 index) override { m_nodeId.setAddress(address, index); }
    NodeStatus status() const override { return m_status; }
    void setStatus(NodeStatus status, QStringList path, bool noSignal) override;
    bool hasProperty(const PropertyPtr &property) const override;
    void updateProperty(const PropertyPtr &property, const QVariant &value) override;
    QVariant propertyValue(const PropertyPtr &property) const override;
    void addProperty(const PropertyPtr &property) override;

protected:
    // The stored value without notification (for node kinds that keep more).
    void storeProperty(const PropertyPtr &property, const QVariant &value);

private:
    DeviceSystem *m_deviceSystem = nullptr;
    NodeStatus m_status = Inaccessible;
    NodeId m_nodeId;
    std::unordered_map<PropertyPtr, QVariant> m_properties; // keyed by the description's address
};

// Tag for the child type of a node without children.
struct ChildlessNode
{
};

// A node with children of type T, in insertion order.
template <class T>
class GeneralNode : public BaseNode
{
public:
    using BaseNode::BaseNode;

    unsigned childCount() const override { return unsigned(m_children.size()); }
    std::shared_ptr<INode> child(unsigned index) const override
    {
        return index < m_children.size() ? m_children[index] : std::shared_ptr<INode>();
    }
    unsigned indexOfChild(const INode *node) const override
    {
        for (size_t i = 0; i < m_children.size(); ++i)
            if (m_children[i].get() == node)
                return unsigned(i);
        return childCount();
    }
    virtual void addChild(const std::shared_ptr<T> &node)
    {
        m_children.push_back(node);
        adopt(m_children.back());
    }

protected:
    std::vector<std::shared_ptr<INode>> m_children;
};

template <>
class GeneralNode<ChildlessNode> : public BaseNode
{
public:
    using BaseNode::BaseNode;

    unsigned childCount() const override { return 0; }
    std::shared_ptr<INode> child(unsigned) const override { return {}; }
    unsigned indexOfChild(const INode *) const override { return 0; }
};

} // namespace cc
