#pragma once

#include <QMetaType>
#include <QString>
#include <cstddef>

#include "schemix/scheme/deviceid.h"

namespace cc {

namespace NodeType {
enum Type : int { System = 0, Hub = 1, Coordinator = 2, Terminal = 3, Channel = 4, None = 5 };
}

// Names one node of the device tree. Address and index 0xFF mean none; in
// equality index 0xFF matches any index and the address takes no part.
class NodeId
{
public:
    NodeId() = default;
    NodeId(NodeType::Type type, const DeviceId &deviceId) : m_type(type), m_deviceId(deviceId) {}
    // Four or five blank-separated hex parts: type, the three id bytes, index.
    explicit NodeId(const QString &text);
    static NodeId fromString(const QString &text) { return NodeId(text); }
    static NodeId makeDefault() { return NodeId(); }

    NodeType::Type type() const { return NodeType::Type(m_type); }
    void setType(NodeType::Type type) { m_type = type; }
    DeviceId deviceId() const { return m_deviceId; }
    void setDeviceId(const DeviceId &id) { m_deviceId = id; }
    quint8 address() const { return m_address; }
    quint8 index() const { return m_index; }
    // Index 0xFF leaves the present index.
    void setAddress(quint8 address, quint8 index = 0xFF);
    void setChannelClass(DeviceType code) { m_deviceId.setChannelClass(code); }

    bool isValid() const { return m_type != NodeType::None && m_deviceId.isValid(); }
    quint32 hashKey() const { return (quint32(m_type & 0xFF) << 24) + m_deviceId.toUInt(); }
    quint64 orderKey() const
    {
        return (quint64(m_type & 0xFF) << 32) + (quint64(m_deviceId.toUInt()) << 8) + m_index;
    }
    QString toString() const;

    bool operator==(const NodeId &o) const
    {
        return m_type == o.m_type && m_deviceId == o.m_deviceId
            && (m_index == o.m_index || m_index == 0xFF || o.m_index == 0xFF);
    }
    bool operator!=(const NodeId &o) const { return !(*this == o); }
    bool operator<(const NodeId &o) const
    {
        return m_type != o.m_type ? m_type < o.m_type : m_deviceId < o.m_deviceId;
    }

private:
    int m_type = NodeType::None;
    DeviceId m_deviceId;
    quint8 m_address = 0xFF;
    quint8 m_index = 0xFF;
};

// FNV-1a over the four bytes of hashKey (index and address left out, so that
// equal ids always hash alike).
quint32 nodeIdHash(const NodeId &id);

struct NodeIdHash
{
    std::size_t operator()(const NodeId &id) const { return nodeIdHash(id); }
};

inline uint qHash(const NodeId &id, uint seed = 0) { return nodeIdHash(id) ^ seed; }

// Orders maps keyed by node with the index taking part (0xFF after every index).
struct NodeIdOrderLess
{
    bool operator()(const NodeId &a, const NodeId &b) const { return a.orderKey() < b.orderKey(); }
};

} // namespace cc

Q_DECLARE_METATYPE(cc::NodeType::Type)
Q_DECLARE_METATYPE(cc::NodeId)
