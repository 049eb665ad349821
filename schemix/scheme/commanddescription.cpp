/*
 * Compares a property id with each location's stored id first, then with the property the location
 * resolves to, if there is one.
 */
#include "schemix/scheme/commanddescription.h"

namespace cc {

bool CommandDescription::contains(const PropertyLocations &locations, const QString &propertyId)
{
    for (const PropertyLocation &location : locations) {
        if (location.propertyId == propertyId)
            return true;
        const PropertyDescriptionPtr property = location.property();
        if (property && property->id() == propertyId)
            return true;
    }
    return false;
}

} // namespace cc
