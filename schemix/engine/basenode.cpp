/*
 * Holds a node's status and property values and reports their changes to the device system. A node
 * without a device system still stores both but reports nothing. Values are kept only for
 * properties registered through addProperty; a value for any other property is not stored.
 */
#include "schemix/engine/basenode.h"

#include <QLoggingCategory>

#include "schemix/engine/devicesystem.h"

Q_LOGGING_CATEGORY(lcBaseNode, "cc.BaseNode")

namespace cc {

BaseNode::BaseNode(INode *parentNode, const NodeId &id) : m_nodeId(id)
{
    if (parentNode)
        m_deviceSystem = parentNode->deviceSystem();
}

void BaseNode::setStatus(NodeStatus status, QStringList path, bool noSignal)
{
    const NodeStatus old = m_status;
    m_status = status;
    if (!m_deviceSystem)
        return;
    // Sent even when the status is the same as before; only the console and log line below is
    // limited to real changes.
    m_deviceSystem->announceNodeStatusChanged(this, status, noSignal);
    if (old == status)
        return;
    // The path A, B with Active gives " A -> B: Change status = Active"; every other status is
    // written as Inaccessible.
    const QString line = QLatin1Char(' ') + path.join(QStringLiteral(" -> ")) + QStringLiteral(": Change status = ")
                         + (status == Active ? QStringLiteral("Active") : QStringLiteral("Inaccessible"));
    emit m_deviceSystem->sendMessageConsole(line);
    qCDebug(lcBaseNode).noquote() << line;
}

bool BaseNode::hasProperty(const PropertyPtr &property) const
{
    return m_properties.count(property) != 0;
}

void BaseNode::updateProperty(const PropertyPtr &property, const QVariant &value)
{
    const auto it = m_properties.find(property);
    // An invalid stored value means that none has arrived yet, so the first update is announced
    // even if it is itself invalid.
    if (it != m_properties.end() && (!it->second.isValid() || it->second != value)) {
        it->second = value;
        if (m_deviceSystem)
            m_deviceSystem->announceNodeDataChanged(this, property, false);
    }
    // The journal hears every value from the device, also a repeated one,
    // but never a confirmed user value.
    if (m_deviceSystem && property && !value.toString().contains(QLatin1String("(*)")))
        emit m_deviceSystem->sig_nodeDataChangedForJournal(this, property->id(), value);
}

// An invalid result means an unknown property or one without a value yet; hasProperty tells them
// apart.
QVariant BaseNode::propertyValue(const PropertyPtr &property) const
{
    const auto it = m_properties.find(property);
    return it == m_properties.end() ? QVariant() : it->second;
}

void BaseNode::addProperty(const PropertyPtr &property)
{
    // emplace leaves an existing entry alone, so adding a property twice keeps its value.
    if (property)
        m_properties.emplace(property, QVariant());
}

void BaseNode::storeProperty(const PropertyPtr &property, const QVariant &value)
{
    const auto it = m_properties.find(property);
    if (it != m_properties.end())
        it->second = value;
}

} // namespace cc
