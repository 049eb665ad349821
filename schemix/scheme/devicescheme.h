#pragma once

#include <QHash>
#include <QString>
#include <boost/multi_index/hashed_index.hpp>
#include <boost/multi_index/mem_fun.hpp>
#include <boost/multi_index/random_access_index.hpp>
#include <boost/multi_index/sequenced_index.hpp>
#include <boost/multi_index/tag.hpp>
#include <boost/multi_index_container.hpp>
#include <memory>

#include "schemix/scheme/channeldescription.h"
#include "schemix/scheme/commandset.h"
#include "schemix/scheme/propertydescription.h"
#include "schemix/scheme/terminaldescription.h"

namespace cc {

struct QStringHasher
{
    std::size_t operator()(const QString &text) const { return qHash(text); }
};

namespace scheme_index {
struct Order {};
struct Id {};
struct Device {};
} // namespace scheme_index

namespace bmi = boost::multi_index;

// Keys are read from the descriptions, so an id or DeviceId changed in place
// is only re-indexed when the collection is set again.
using PropertyContainer = bmi::multi_index_container<
    PropertyDescriptionPtr,
    bmi::indexed_by<
        bmi::sequenced<bmi::tag<scheme_index::Order>>,
        bmi::hashed_unique<bmi::tag<scheme_index::Id>,
                           bmi::const_mem_fun<PropertyDescription, const QString &, &PropertyDescription::idRef>,
                           QStringHasher>>>;

using ChannelContainer = bmi::multi_index_container<
    ChannelDescriptionPtr,
    bmi::indexed_by<
        bmi::random_access<bmi::tag<scheme_index::Order>>,
        bmi::hashed_unique<bmi::tag<scheme_index::Id>,
                           bmi::const_mem_fun<ChannelDescription, const QString &, &ChannelDescription::idRef>,
                           QStringHasher>,
        bmi::hashed_unique<bmi::tag<scheme_index::Device>,
                           bmi::const_mem_fun<ChannelDescription, DeviceId, &ChannelDescription::deviceId>,
                           DeviceIdHasher>>>;

using TerminalContainer = bmi::multi_index_container<
    TerminalDescriptionPtr,
    bmi::indexed_by<
        bmi::random_access<bmi::tag<scheme_index::Order>>,
        bmi::hashed_unique<bmi::tag<scheme_index::Device>,
                           bmi::const_mem_fun<TerminalDescription, DeviceId, &TerminalDescription::deviceId>,
                           DeviceIdHasher>>>;

using DefaultChannels = QHash<DeviceType, ChannelDescriptionPtr>;

// The whole description of one device system. Duplicates are dropped
// silently (first wins); lookups that find nothing give an empty pointer.
class DeviceScheme
{
public:
    DeviceScheme();

    PropertyDescriptionPtr property(const QString &id) const;
    PropertyDescriptions properties() const;
    void addProperties(const PropertyDescriptions &properties);
    // Replaces the properties and rebuilds the coordinator list from them.
    void setProperties(const PropertyDescriptions &properties);
    const PropertyDescriptions &coordinatorProperties() const { return m_coordinatorProperties; }
    const PropertyContainer &propertyContainer() const { return m_properties; }

    ChannelDescriptionPtr channelById(const QString &id) const;
    // Falls back to the default channel of the id's class.
    ChannelDescriptionPtr channelDescription(const DeviceId &deviceId) const;
    ChannelDescriptions channels() const;
    void setChannels(const ChannelDescriptions &channels);
    // False when the id is taken; a taken DeviceId is refused silently.
    bool addChannel(const ChannelDescriptionPtr &channel);
    const DefaultChannels &defaultChannels() const { return m_defaultChannels; }
    void setDefaultChannels(const DefaultChannels &channels) { m_defaultChannels = channels; }
    const ChannelContainer &channelContainer() const { return m_channels; }

    TerminalDescriptionPtr terminalDescription(const DeviceId &deviceId) const;
    TerminalDescriptions terminals() const;
    void setTerminals(const TerminalDescriptions &terminals);
    const TerminalContainer &terminalContainer() const { return m_terminals; }

    CommandSet &commandSet() { return m_commandSet; }
    const CommandSet &commandSet() const { return m_commandSet; }

private:
    PropertyContainer m_properties;
    PropertyDescriptions m_coordinatorProperties;
    ChannelContainer m_channels;
    DefaultChannels m_defaultChannels;
    TerminalContainer m_terminals;
    CommandSet m_commandSet;
};

using DeviceSchemePtr = std::shared_ptr<DeviceScheme>;

} // namespace cc
