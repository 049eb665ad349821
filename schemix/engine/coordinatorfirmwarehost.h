#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <initializer_list>
#include <memory>
#include <utility>

#include "schemix/engine/enginetypes.h"
#include "schemix/engine/inode.h"

namespace cc {

class AbstractMessageQueue;
class MessageProtocol;
struct CoordinatorTimings;

// What firmware loading reaches of its coordinator.
class CoordinatorFirmwareHost
{
public:
    virtual bool sendMessage(MessagePtr &message) = 0;
    virtual void sendRestart() = 0;
    // The survey's queue, a boot loader's while loading.
    virtual AbstractMessageQueue *queue() const = 0;
    virtual void setQueue(std::unique_ptr<AbstractMessageQueue> queue) = 0;
    virtual std::shared_ptr<MessageProtocol> protocol() const = 0;
    virtual void setMessageProtocol(const std::shared_ptr<MessageProtocol> &binding) = 0;

    virtual void log(const QString &text) const = 0;
    // A journal record of the coordinator.
    virtual void journal(const QString &id, const QVariant &value) = 0;
    virtual void setNodeStateBytes(std::initializer_list<std::pair<int, quint8>> bytes) = 0;
    virtual void setStatus(NodeStatus status, QStringList path, bool noSignal) = 0;
    virtual int coordinatorNumber() const = 0;
    virtual const CoordinatorTimings &timings() const = 0;

    virtual void setSurveyEnabled(bool on) = 0;
    virtual void stopSurveyTimers() = 0;
    // The survey back resumeDelay from now.
    virtual void scheduleSurveyResume() = 0;
    virtual void cancelSurveyResume() = 0;

    // To the device system, when there is one: the running load's entry and its progress.
    virtual void addFirmwareLoading() = 0;
    virtual void removeFirmwareLoading() = 0;
    virtual void announceBootLoadingStarted(ushort operations) = 0;
    virtual void announceBootLoadingStep(bool done, bool warning, ushort operations) = 0;
    virtual void announceBootLoadingStopped(uchar error) = 0;

    // The hub's refresh, which finds its coordinators anew.
    virtual void refreshHub() = 0;
    // Whether another coordinator of the hub is loading; finishing the load of every such one.
    virtual bool isOtherCoordinatorLoading() const = 0;
    virtual void finishOtherLoads() = 0;

protected:
    ~CoordinatorFirmwareHost() = default;
};

} // namespace cc
