#pragma once

#include <QString>
#include <QVariant>
#include <memory>

#include "schemix/engine/inode.h"
#include "schemix/scheme/devicescheme.h"

namespace cc {

class Channel;
class Terminal;

// Where the scheme meets the radio link: packs a user's value into a setter
// by the command's locations, and spreads an answer's bytes over the
// channels' properties. Several decoded values are display texts (a
// temperature with its unit, a power in watts), as the views show them.
// Holds no transport; engine thread only.
class MessageCodec
{
public:
    explicit MessageCodec(std::shared_ptr<DeviceScheme> scheme = nullptr);

    // The guarded property counts only while the channel's marker is set.
    void setMarkerProperty(const PropertyPtr &property) { m_markerProperty = property; }
    void setGuardedProperty(const PropertyPtr &property) { m_guardedProperty = property; }
    PropertyPtr markerProperty() const { return m_markerProperty; }
    PropertyPtr guardedProperty() const { return m_guardedProperty; }

    // An answered getter (kind 0) or setter (kind 1); other kinds are ignored.
    void handleAnswer(const MessagePtr &message, Terminal *terminal);
    // The setter for a user's change, the value then pending; none when the
    // scheme has no setter for the property.
    MessagePtr formSetterMessage(Channel *channel, const PropertyPtr &property, const QVariant &value);
    MessagePtr formCoordinatorSetterMessage(INode *coordinator, const PropertyPtr &property, const QVariant &value);
    // A setter was refused or not answered: its pending values go.
    void resetPendingValues(const MessagePtr &message, Terminal *terminal);

    // The translated units of the display texts; the user-setting rules clean them off again.
    static QString unitWatt();
    static QString unitAmpere();
    static QString unitVolt();
    static QString notEnoughData();

    QVariant decodeValue(const Message &message, const PropertyLocation &location, const PropertyPtr &property,
                         const Channel *channel) const;
    static void encodeValue(const PropertyLocation &location, const PropertyPtr &property, const QVariant &value,
                            Bytes &requestData);

private:
    void applyGetterAnswer(const MessagePtr &message, Terminal *terminal);
    void confirmSetterAnswer(const MessagePtr &message, Terminal *terminal);
    MessagePtr buildSetterMessage(Channel *channel, const PropertyPtr &property, const QVariant &value) const;
    MessagePtr buildCoordinatorSetterMessage(INode *coordinator, const PropertyPtr &property,
                                             const QVariant &value) const;
    static void setJointNewData(Channel *channel, const PropertyPtr &property, const QVariant &value);
    int sensorKind(const Message &message, const QString &id, const Channel *channel) const;
    static bool extendedSensorFormat(const Channel *channel);

    std::shared_ptr<DeviceScheme> m_scheme;
    PropertyPtr m_markerProperty;
    PropertyPtr m_guardedProperty;
};

} // namespace cc
