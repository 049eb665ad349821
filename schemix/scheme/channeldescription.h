/*
 * Holds the identity, comment and property list of one channel kind. The channel class has no
 * field of its own: it is read from and written into the device id, and nodeId() is built from
 * that id on each call, so the three cannot drift apart.
 */
#pragma once

#include <QMetaType>
#include <QString>
#include <memory>
#include <vector>

#include "schemix/scheme/nodeid.h"
#include "schemix/scheme/propertydescription.h"

namespace cc {

// The property set of one channel kind, keyed by the DeviceId it describes;
// the class nibble of that id is the channel's class.
class ChannelDescription
{
public:
    ChannelDescription() = default;

    QString id() const { return m_id; }
    const QString &idRef() const { return m_id; }
    void setId(const QString &id) { m_id = id; }
    QString comment() const { return m_comment; }
    void setComment(const QString &comment) { m_comment = comment; }
    DeviceId deviceId() const { return m_deviceId; }
    void setDeviceId(const DeviceId &id) { m_deviceId = id; }
    DeviceType channelClass() const { return m_deviceId.channelClass(); }
    void setChannelClass(DeviceType code) { m_deviceId.setChannelClass(code); }
    PropertyDescriptions properties() const { return m_properties; }
    // Refers to the member itself, so it must not outlive this object; properties() gives a
    // separate list object instead.
    const PropertyDescriptions &propertiesRef() const { return m_properties; }
    void setProperties(const PropertyDescriptions &properties) { m_properties = properties; }
    NodeId nodeId() const { return NodeId(NodeType::Channel, m_deviceId); }

private:
    QString m_id;
    QString m_comment;
    DeviceId m_deviceId;
    PropertyDescriptions m_properties;
};

using ChannelDescriptionPtr = std::shared_ptr<ChannelDescription>;
using ChannelDescriptions = std::vector<ChannelDescriptionPtr>;

} // namespace cc

// The macro has to stand outside the namespace, with full type names; it lets a QVariant hold
// these types.
Q_DECLARE_METATYPE(std::shared_ptr<cc::ChannelDescription>)
Q_DECLARE_METATYPE(std::vector<std::shared_ptr<cc::ChannelDescription>>)
