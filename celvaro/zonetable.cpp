/*
 * Reads and edits the five-byte zone entries inside a table the caller owns, each access finding
 * its entry through offset(). The removal functions scan all the zones and rewrite matching
 * entries whole through setEntry(). Nothing here checks a zone number or the table's size.
 */
#include "celvaro/zonetable.h"

#include "celvaro/communicatorrecord.h"

namespace celvaro::zones {

namespace {
int offset(int zone)
{
    // Zones count from 1, so zone 3 starts at byte 10.
    return zonetable::kEntrySize * (zone - 1);
}
} // namespace

quint8 kind(const QByteArray &table, int zone)
{
    return quint8(table.at(offset(zone)));
}

quint32 members(const QByteArray &table, int zone)
{
    return mask(table, offset(zone) + 1);
}

void setEntry(QByteArray &table, int zone, quint8 kind, quint32 members)
{
    table[offset(zone)] = char(kind);
    setMask(table, offset(zone) + 1, members);
}

bool isLoopZone(quint8 kind)
{
    return kind >= 1 && kind <= kLoopGroups;
}

bool isUnknown(quint8 kind)
{
    // Kinds 9 to 0x7F and 0x81 to 0xFF end up here.
    return kind != kFree && kind != kGroupZone && !isLoopZone(kind);
}

void removeLoop(QByteArray &table, int group, int loop)
{
    // A zone that loses its last loop keeps its kind, with an empty mask.
    for (int z = 1; z <= kZones; ++z) {
        if (kind(table, z) == group)
            setEntry(table, z, quint8(group), members(table, z) & ~(1u << (loop - 1)));
    }
}

void removeFromGroupZones(QByteArray &table, int zone)
{
    for (int z = 1; z <= kZones; ++z) {
        if (kind(table, z) == kGroupZone)
            setEntry(table, z, kGroupZone, members(table, z) & ~(1u << (zone - 1)));
    }
}

} // namespace celvaro::zones
