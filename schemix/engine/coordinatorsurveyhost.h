#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <initializer_list>
#include <utility>

#include "schemix/engine/inode.h"

namespace cc {

class AbstractMessageQueue;
class Terminal;
struct CoordinatorTimings;

// What the survey reaches of its coordinator.
class CoordinatorSurveyHost
{
public:
    // Sending through the coordinator's gate, and its own handling of an answer.
    virtual MessagePtr makeRequest(quint8 kind) const = 0;
    virtual bool sendMessage(MessagePtr &message) = 0;
    virtual void receiveMessage(MessagePtr &message) = 0;
    virtual void refresh() = 0;
    // The survey's queue, a boot loader's while loading.
    virtual AbstractMessageQueue *queue() const = 0;

    virtual void log(const QString &text) const = 0;
    virtual void logNote(const QString &text) const = 0;
    virtual void logRefused(const QString &command, int code) const = 0;
    virtual QString logLabel() const = 0;
    // A journal record of the coordinator.
    virtual void journal(const QString &id, const QVariant &value) = 0;
    // The journal's records of the coordinator and each of its terminals as created.
    virtual void journalNodesCreated() = 0;

    virtual PropertyPtr schemeProperty(const QString &id) const = 0;
    virtual void updateNamedProperty(const QString &id, const QVariant &value) = 0;
    virtual void confirmNewData(const PropertyPtr &property, bool reportOnly) = 0;
    // The device system told that the coordinator's value of the property changed; nothing without one.
    virtual void announceDataChanged(const PropertyPtr &property) = 0;
    virtual PropertyPtr serialNumberProperty() const = 0;
    virtual PropertyPtr signalLevelProperty() const = 0;
    virtual void setNodeStateBytes(std::initializer_list<std::pair<int, quint8>> bytes) = 0;

    virtual int coordinatorNumber() const = 0;
    virtual unsigned terminalCount() const = 0;
    virtual Terminal *terminalAt(unsigned index) const = 0;
    virtual Terminal *terminalByAddress(quint8 channelClass, quint8 channelNumber) const = 0;
    virtual void removeTerminalFromTree(Terminal *terminal) = 0;

    virtual bool isRelayPresent() const = 0;
    virtual void sendRelaySpecialCommand(const QStringList &command) = 0;
    // The information answer's version, for the report of a completed firmware load.
    virtual void reportNewFirmware(quint16 version) = 0;
    virtual const CoordinatorTimings &timings() const = 0;

protected:
    ~CoordinatorSurveyHost() = default;
};

} // namespace cc
