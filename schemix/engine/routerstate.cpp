/*
 * Tracks which terminals a router has and which changes still wait for an answer. Each request,
 * cancel and confirm goes through change, which acts only if the key is in the expected state and
 * otherwise returns false, so a repeated confirmation alters nothing. A cancelled transfer and a
 * confirmed removal both erase the key.
 */
#include "schemix/engine/routerstate.h"

namespace cc {

namespace {
// Must equal what state() returns for a missing key, so that absence can serve as a from state in
// change.
constexpr int kAbsent = -1;
}

void RouterChildState::addMembers(const QList<quint16> &keys)
{
    // Insert overwrites, so a key that was waiting for an answer becomes a plain Member.
    for (quint16 key : keys)
        m_states.insert(key, Member);
}

bool RouterChildState::change(quint16 key, int from, int to)
{
    if (state(key) != from)
        return false;
    if (to == kAbsent)
        m_states.remove(key);
    else
        m_states.insert(key, quint8(to));
    return true;
}

bool RouterChildState::requestRemoval(quint16 key) { return change(key, Member, RemovalRequested); }
bool RouterChildState::requestTransfer(quint16 key) { return change(key, kAbsent, TransferRequested); }
bool RouterChildState::cancelRemoval(quint16 key) { return change(key, RemovalRequested, Member); }
bool RouterChildState::cancelTransfer(quint16 key) { return change(key, TransferRequested, kAbsent); }
bool RouterChildState::confirmRemoval(quint16 key) { return change(key, RemovalRequested, kAbsent); }
bool RouterChildState::confirmTransfer(quint16 key) { return change(key, TransferRequested, Member); }

void registerRouterMetaTypes()
{
    static const bool registered = [] {
        qRegisterMetaType<RouterChildState>("cc::RouterChildState");
        qRegisterMetaType<RouterActionParameters>("cc::RouterActionParameters");
        return true;
    }();
    Q_UNUSED(registered)
}

} // namespace cc
