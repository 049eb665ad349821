#pragma once

#include <QMetaType>
#include <QString>
#include <vector>

#include "schemix/scheme/propertydescription.h"

namespace cc {

// Where one property's value lies in the data of a command or its answer;
// bits count from bit 0 of `byte` and may run past it.
class PropertyLocation
{
public:
    PropertyLocation() = default;

    PropertyDescriptionPtr property() const { return m_property; }
    void setProperty(const PropertyDescriptionPtr &property) { m_property = property; }

    int number = 0;
    QString propertyId;
    quint8 byte = 0;
    quint8 firstBit = 0;
    quint8 lastBit = 0;

private:
    PropertyDescriptionPtr m_property;
};

using PropertyLocations = std::vector<PropertyLocation>;

} // namespace cc

Q_DECLARE_METATYPE(cc::PropertyLocation)
Q_DECLARE_METATYPE(std::vector<cc::PropertyLocation>)
