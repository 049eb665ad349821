#pragma once

#include <QMetaType>
#include <QString>
#include <memory>
#include <vector>

#include "schemix/scheme/channeldescription.h"

namespace cc {

// One terminal device: its channels in channel order (position = index).
class TerminalDescription
{
public:
    TerminalDescription() = default;

    QString id() const { return m_id; }
    void setId(const QString &id) { m_id = id; }
    DeviceId deviceId() const { return m_deviceId; }
    void setDeviceId(const DeviceId &id) { m_deviceId = id; }
    ChannelDescriptions channels() const { return m_channels; }
    const ChannelDescriptions &channelsRef() const { return m_channels; }
    // Appends without touching the terminal's DeviceId.
    void addChannel(const ChannelDescriptionPtr &channel) { m_channels.push_back(channel); }
    // A terminal is known by its first channel's DeviceId (FF FF FF when none).
    void setChannels(const ChannelDescriptions &channels);
    ChannelDescriptionPtr channelAt(std::size_t index) const
    {
        return index < m_channels.size() ? m_channels[index] : ChannelDescriptionPtr();
    }
    bool hasChannelClass(DeviceType code) const { return m_deviceId.channelClass() == code; }

private:
    QString m_id;
    DeviceId m_deviceId;
    ChannelDescriptions m_channels;
};

using TerminalDescriptionPtr = std::shared_ptr<TerminalDescription>;
using TerminalDescriptions = std::vector<TerminalDescriptionPtr>;

inline void TerminalDescription::setChannels(const ChannelDescriptions &channels)
{
    m_channels = channels;
    m_deviceId = m_channels.empty() || !m_channels.front() ? DeviceId() : m_channels.front()->deviceId();
}

} // namespace cc

Q_DECLARE_METATYPE(std::shared_ptr<cc::TerminalDescription>)
Q_DECLARE_METATYPE(std::vector<std::shared_ptr<cc::TerminalDescription>>)
