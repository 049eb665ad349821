/*
 * Keeps the descriptions of one device system in multi-index containers, so the same shared
 * pointers can be walked in the order they were added and found by hashed id or DeviceId. Bulk
 * setters empty a container and refill it one description at a time, leaving it to the unique
 * indexes to turn away duplicates. Lookups hand back the shared pointer itself, so a caller works
 * on the description the scheme holds.
 */
#include "schemix/scheme/devicescheme.h"

#include "schemix/scheme/schememetatypes.h"

namespace cc {

DeviceScheme::DeviceScheme()
{
    registerSchemeMetaTypes();
}

PropertyDescriptionPtr DeviceScheme::property(const QString &id) const
{
    const auto &index = m_properties.get<scheme_index::Id>();
    const auto it = index.find(id);
    return it != index.end() ? *it : PropertyDescriptionPtr();
}

PropertyDescriptions DeviceScheme::properties() const
{
    return PropertyDescriptions(m_properties.begin(), m_properties.end());
}

void DeviceScheme::addProperties(const PropertyDescriptions &properties)
{
    for (const PropertyDescriptionPtr &property : properties) {
        // The indexes read their keys through the pointer while inserting, so an empty pointer
        // must never reach push_back.
        if (!property)
            continue;
        m_properties.push_back(property);
        // Listed even when dropped as a duplicate id.
        if (property->isCoordinatorProperty())
            m_coordinatorProperties.push_back(property);
    }
}

void DeviceScheme::setProperties(const PropertyDescriptions &properties)
{
    m_properties.clear();
    m_coordinatorProperties.clear();
    for (const PropertyDescriptionPtr &property : properties) {
        // The second member of the push_back result is false when the id is already there, so a
        // dropped duplicate stays out of the coordinator list.
        if (property && m_properties.push_back(property).second && property->isCoordinatorProperty())
            m_coordinatorProperties.push_back(property);
    }
}

ChannelDescriptionPtr DeviceScheme::channelById(const QString &id) const
{
    const auto &index = m_channels.get<scheme_index::Id>();
    const auto it = index.find(id);
    return it != index.end() ? *it : ChannelDescriptionPtr();
}

ChannelDescriptionPtr DeviceScheme::channelDescription(const DeviceId &deviceId) const
{
    const auto &index = m_channels.get<scheme_index::Device>();
    const auto it = index.find(deviceId);
    if (it != index.end())
        return *it;
    // Only an id with no exact match gets here. QHash::value gives an empty pointer for a class
    // without a default channel, so the caller has to test the result.
    const ChannelDescriptionPtr fallback = m_defaultChannels.value(deviceId.channelClass());
    return fallback ? fallback : ChannelDescriptionPtr();
}

ChannelDescriptions DeviceScheme::channels() const
{
    return ChannelDescriptions(m_channels.begin(), m_channels.end());
}

void DeviceScheme::setChannels(const ChannelDescriptions &channels)
{
    m_channels.clear();
    for (const ChannelDescriptionPtr &channel : channels) {
        if (channel)
            m_channels.push_back(channel);
    }
}

bool DeviceScheme::addChannel(const ChannelDescriptionPtr &channel)
{
    if (!channel || channelById(channel->id()))
        return false;
    m_channels.push_back(channel);
    return true;
}

TerminalDescriptionPtr DeviceScheme::terminalDescription(const DeviceId &deviceId) const
{
    const auto &index = m_terminals.get<scheme_index::Device>();
    const auto it = index.find(deviceId);
    return it != index.end() ? *it : TerminalDescriptionPtr();
}

TerminalDescriptions DeviceScheme::terminals() const
{
    return TerminalDescriptions(m_terminals.begin(), m_terminals.end());
}

void DeviceScheme::setTerminals(const TerminalDescriptions &terminals)
{
    m_terminals.clear();
    for (const TerminalDescriptionPtr &terminal : terminals) {
        if (terminal)
            m_terminals.push_back(terminal);
    }
}

} // namespace cc
