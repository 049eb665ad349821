#pragma once

#include <QHash>
#include <QList>
#include <QMetaType>
#include <vector>

namespace cc {

// The terminals of one router by channel key (class byte << 8 | number), as
// the "RouterTerminals" value of the router's first channel. A key waits in
// state 1 or 2 until the coordinator answers the transfer or the removal.
class RouterChildState
{
public:
    enum State : quint8 { Member = 0, TransferRequested = 1, RemovalRequested = 2 };

    void addMembers(const QList<quint16> &keys);
    bool requestRemoval(quint16 key);
    bool requestTransfer(quint16 key);
    bool cancelRemoval(quint16 key);
    bool cancelTransfer(quint16 key);
    bool confirmRemoval(quint16 key);
    bool confirmTransfer(quint16 key);

    bool contains(quint16 key) const { return m_states.contains(key); }
    // -1 for a key that is not there.
    int state(quint16 key) const { return m_states.contains(key) ? int(m_states.value(key)) : -1; }
    const QHash<quint16, quint8> &states() const { return m_states; }
    bool operator==(const RouterChildState &o) const { return m_states == o.m_states; }

private:
    bool change(quint16 key, int from, int to);

    QHash<quint16, quint8> m_states;
};

// What actions 16, 17 and 18 of a coordinator do with a router.
struct RouterActionParameters
{
    enum Action : int { Transfer = 1, Remove = 2 };
    int action = Transfer;
    quint16 router = 0;
    std::vector<quint16> terminals;
};

void registerRouterMetaTypes();

} // namespace cc

Q_DECLARE_METATYPE(cc::RouterChildState)
Q_DECLARE_METATYPE(cc::RouterActionParameters)
