#include "schemix/engine/channel.h"

#include "schemix/engine/devicesystem.h"
#include "schemix/engine/terminal.h"

namespace cc {

namespace {
const DeviceId kOldThresholdDevice(0x15, 0x60, 0x20);
constexpr int kThresholdFirmware = 0x0105; // older firmware wants the flag bit in the threshold

// "1.4" or "1,4(*)" as 0x0104; -1 when the text is no version.
int versionNumber(const QVariant &value)
{
    QString text = value.toString();
    text.remove(QStringLiteral("(*)"));
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    const QStringList parts = text.trimmed().split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if (parts.size() < 2)
        return -1;
    bool ok0 = false;
    bool ok1 = false;
    const uint major = parts.at(0).toUInt(&ok0);
    const uint minor = parts.at(1).toUInt(&ok1);
    if (!ok0 || !ok1)
        return -1;
    return int(major * 256 + (minor % 256));
}
} // namespace

Channel::Channel(const QStringList &labelPath) : m_labelPath(labelPath) {}

void Channel::refresh()
{
    if (auto *owner = qobject_cast<INode *>(ownerNode()))
        owner->refresh();
}

void Channel::detach()
{
    if (DeviceSystem *ds = deviceSystem()) {
        const QStringList p = labelPath();
        emit ds->sendMessageConsole(QStringLiteral(" %1 -> %2 -> %3 -> %4: detach!")
                                        .arg(p.value(0), p.value(1), p.value(2), p.value(3)));
    }
    setParent(nullptr);
}

void Channel::executeAction(NodeActionType action, const QVariant &value)
{
    switch (action) {
    case 0:
        if (auto *owner = qobject_cast<INode *>(ownerNode()))
            owner->executeAction(0, value);
        break;
    case 12:
        m_actionFlag = true;
        break;
    case 22:
    case 23: {
        MessagePtr m = std::make_shared<Message>();
        m->setKind(0);
        m->setChannelAddress(m_channelAddress.channelClass, m_channelAddress.number);
        m->setRequestData({0x0B, quint8(action == 22 ? 0x54 : 0x55), 0x00});
        sendMessage(m);
        break;
    }
    default:
        break;
    }
}

QVariant Channel::address() const
{
    return QVariant::fromValue(m_channelAddress);
}

NodeStatus Channel::status() const
{
    auto *owner = qobject_cast<INode *>(ownerNode());
    const NodeStatus own = BaseNode::status();
    return owner && owner->status() == own ? own : Inaccessible;
}

bool Channel::hasNewData(const PropertyPtr &property) const
{
    return m_pending.count(property) != 0;
}

QVariant Channel::newDataValue(const PropertyPtr &property) const
{
    const auto it = m_pending.find(property);
    return it == m_pending.end() ? QVariant() : it->second;
}

QVariant Channel::adjustedThreshold(const QVariant &value) const
{
    if (nodeId().deviceId() != kOldThresholdDevice || nodeId().index() != 1)
        return value;
    DeviceSystem *ds = deviceSystem();
    auto *owner = qobject_cast<INode *>(ownerNode());
    if (!ds || !ds->scheme() || !owner || owner->childCount() == 0)
        return value;
    const PropertyPtr firmware = ds->scheme()->property(QStringLiteral("Firmware"));
    const std::shared_ptr<INode> first = owner->child(0);
    const int version = first && firmware ? versionNumber(first->propertyValue(firmware)) : -1;
    bool ok = false;
    const uint n = value.toUInt(&ok);
    if (version < 0 || version >= kThresholdFirmware || !ok)
        return value;
    return int((n % 256) | 0x80);
}

void Channel::updateProperty(const PropertyPtr &property, const QVariant &value)
{
    if (!property || hasNewData(property))
        return; // a pending user value wins until it is confirmed or dropped
    const QVariant v = property->id() == QLatin1String("ThresholdSensor") ? adjustedThreshold(value) : value;
    BaseNode::updateProperty(property, v);
    if (property->id() == QLatin1String("Connection")) {
        bool ok = false;
        const uint c = v.toUInt(&ok);
        emit sig_updatePropertyChannel(property, m_channelAddress.number, ok ? uchar(c) : 0);
    } else if (property->id() == QLatin1String("SignalLevel")) {
        bool ok = false;
        const uint level = v.toUInt(&ok);
        emit sig_updatePropertyChannel(property, m_channelAddress.number, ok ? uchar(quint16(level) & 0xFF) : 0);
    }
}

void Channel::setNewData(const PropertyPtr &property, const QVariant &value)
{
    if (!property)
        return;
    const bool workMode = property->id() == QLatin1String("CurrentWorkMode");
    if (!workMode && (value == propertyValue(property) || value == newDataValue(property)))
        return;
    m_pending[property] = value;
    DeviceSystem *ds = deviceSystem();
    if (ds)
        ds->announceNodeDataChanged(this, property, true);
    if (auto *terminal = qobject_cast<Terminal *>(ownerNode())) {
        if (terminal->busyTime() == Terminal::kNoBusyTime)
            terminal->setBusyTime(Terminal::kPendingValues);
    }
    if (ds)
        emit ds->sig_startStatusCommandTimer(this);
}

void Channel::removeNewData(const PropertyPtr &property)
{
    m_pending.erase(property);
    if (DeviceSystem *ds = deviceSystem())
        ds->announceNodeDataChanged(this, property, true);
}

void Channel::setAddress(quint8 number, quint8 index)
{
    m_channelAddress.number = number;
    BaseNode::setAddress(number, index);
}

QStringList Channel::labelPath() const
{
    return m_labelPath + QStringList{QStringLiteral("Channel %1").arg(m_channelAddress.number)};
}

void Channel::confirmNewData(const PropertyPtr &property)
{
    const auto it = m_pending.find(property);
    if (it == m_pending.end())
        return;
    const QString text = it->second.toString() + QStringLiteral("(*)");
    m_pending.erase(it);
    BaseNode::updateProperty(property, QVariant(text));
}

} // namespace cc
