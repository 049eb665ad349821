#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <initializer_list>
#include <utility>

#include "schemix/engine/inode.h"

namespace cc {

// What binding reaches of its coordinator.
class CoordinatorBindingHost
{
public:
    virtual MessagePtr makeRequest(quint8 kind) const = 0;
    virtual bool sendMessage(MessagePtr &message) = 0;
    // Queued for the next pending flush.
    virtual void enqueueCommand(const MessagePtr &message) = 0;
    virtual void dropQueuedCommands(quint8 kind) = 0;
    virtual void refresh() = 0;

    virtual void log(const QString &text) const = 0;
    // A journal record of the coordinator.
    virtual void journal(const QString &id, const QVariant &value) = 0;
    // Whether the coordinator has the "IsBinding" value, and that value set.
    virtual bool hasBindingProperty() const = 0;
    virtual void updateIsBinding(bool on) = 0;
    virtual void setNodeStateBytes(std::initializer_list<std::pair<int, quint8>> bytes) = 0;
    // A characteristic answer: the terminal it describes is created.
    virtual void onTerminalCharacteristic(MessagePtr &message) = 0;

    // To the device system, when there is one.
    virtual void showMessage(const QString &type, const QList<Byte> &data) = 0;
    virtual void announceBindingStopped() = 0;

protected:
    ~CoordinatorBindingHost() = default;
};

} // namespace cc
