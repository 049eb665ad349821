#pragma once

#include <QMetaType>
#include <array>

namespace cc {

// Six flag bytes of a node, carried as its "NodeState" value. Hubs set bytes
// 0, 1 and 5; coordinators bytes 2 (binding), 3 (survey running) and 4
// (firmware loading).
class NodeState
{
public:
    using Bytes = std::array<quint8, 6>;

    NodeState() = default;

    quint8 byte0() const { return m_bytes[0]; }
    quint8 byte1() const { return m_bytes[1]; }
    quint8 byte2() const { return m_bytes[2]; }
    quint8 byte3() const { return m_bytes[3]; }
    quint8 byte4() const { return m_bytes[4]; }
    quint8 byte5() const { return m_bytes[5]; }
    void setByte0(quint8 v) { m_bytes[0] = v; }
    void setByte1(quint8 v) { m_bytes[1] = v; }
    void setByte2(quint8 v) { m_bytes[2] = v; }
    void setByte3(quint8 v) { m_bytes[3] = v; }
    void setByte4(quint8 v) { m_bytes[4] = v; }
    void setByte5(quint8 v) { m_bytes[5] = v; }
    // All six, as the state icons read them.
    const Bytes &bytes() const { return m_bytes; }

    bool operator==(const NodeState &o) const { return m_bytes == o.m_bytes; }
    bool operator!=(const NodeState &o) const { return !(*this == o); }

private:
    Bytes m_bytes{{0, 0, 0, 1, 0, 0}};
};

} // namespace cc

Q_DECLARE_METATYPE(cc::NodeState)
