/*
 * Gives tree nodes their shared default behaviour: climbing to an ancestor, passing messages up
 * and handing the device system down. The defaults for actions and user-entered values do nothing,
 * so a node kind overrides those it supports.
 */
#include "schemix/engine/inode.h"

#include <QLoggingCategory>

#include "schemix/engine/devicesystem.h"

Q_LOGGING_CATEGORY(lcNode, "cc.Node")

namespace cc {

INode::~INode() = default;

INode *INode::ancestor(NodeType::Type wanted)
{
    if (wanted == type())
        return this;
    auto *owner = qobject_cast<INode *>(parent());
    // Types get smaller towards the root, so a larger type than this node's cannot lie above and
    // the climb stops early.
    if (wanted >= type() || !owner)
        return nullptr;
    return owner->ancestor(wanted);
}

void INode::setParentNode(QObject *parentNode)
{
    setParent(parentNode);
    // An owner that is no node, or none at all, clears the device system.
    auto *owner = qobject_cast<INode *>(ownerNode());
    setDeviceSystem(owner ? owner->deviceSystem() : nullptr);
}

unsigned INode::row() const
{
    auto *owner = qobject_cast<INode *>(parent());
    return owner ? owner->indexOfChild(this) : childCount();
}

void INode::executeAction(NodeActionType action, const QVariant &value)
{
    Q_UNUSED(action)
    Q_UNUSED(value)
}

bool INode::hasNewData(const PropertyPtr &) const
{
    return false;
}

QVariant INode::newDataValue(const PropertyPtr &) const
{
    return QVariant();
}

bool INode::setPropertyFromUser(const PropertyPtr &, const QVariant &)
{
    return false;
}

void INode::setNewData(const PropertyPtr &, const QVariant &) {}

void INode::removeNewData(const PropertyPtr &) {}

bool INode::sendMessage(MessagePtr &message)
{
    if (auto *owner = qobject_cast<INode *>(ownerNode()))
        return owner->sendMessage(message);
    qCDebug(lcNode).noquote() << "_____ERROR: parent not found in baseNode.sendMessage()";
    return false;
}

void INode::adopt(const std::shared_ptr<INode> &child)
{
    if (!child)
        return;
    child->setParentNode(this);
    // Set before the descent, because each level hands on its own device system.
    child->setDeviceSystem(deviceSystem());
    for (unsigned i = 0; i < child->childCount(); ++i)
        child->adopt(child->child(i));
}

} // namespace cc
