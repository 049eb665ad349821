#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "schemix/engine/inode.h"

class Work_With_DNLZ_RK_R;

namespace cc {

// What the relay side reaches of its coordinator.
class CoordinatorRelayHost
{
public:
    // The hub's display name, "<port> (<baud>)".
    virtual QString label() const = 0;
    virtual int coordinatorNumber() const = 0;
    virtual quint8 integratorByte() const = 0;
    virtual quint8 formatCaseByte() const = 0;
    virtual PropertyPtr schemeProperty(const QString &id) const = 0;
    // The coordinator's value of the scheme's property of that id; invalid without one.
    virtual QVariant namedPropertyValue(const QString &id) const = 0;
    // The device system told that the coordinator's value of the property changed; nothing without one.
    virtual void announceDataChanged(const PropertyPtr &property) = 0;

    virtual bool sendMessage(MessagePtr &message) = 0;
    virtual void log(const QString &text) const = 0;
    virtual void logRefused(const QString &command, int code) const = 0;

    // The coordinator's three signals to the link, queued; the link's requests come back to sendRequest.
    virtual void wireRelayLink(Work_With_DNLZ_RK_R *link) = 0;
    virtual void sendRelaySpecialCommand(const QStringList &command) = 0;
    virtual void runRelayConfigurator() = 0;
    virtual void sendRelayAnswer(const QByteArray &answer) = 0;

protected:
    ~CoordinatorRelayHost() = default;
};

} // namespace cc
