#pragma once

#include <QByteArray>

// The zone table's entries: zone z (1..32) at 5(z-1), a kind byte and a
// 32-bit little-endian member mask. A loop zone's member bit j is loop j+1 of
// its group, a group zone's member bit j is zone j+1.
namespace celvaro::zones {

constexpr int kZones = 32;
constexpr quint8 kFree = 0;
constexpr quint8 kGroupZone = 0x80;
constexpr int kLoopGroups = 8;

quint8 kind(const QByteArray &table, int zone);
quint32 members(const QByteArray &table, int zone);
void setEntry(QByteArray &table, int zone, quint8 kind, quint32 members);

bool isLoopZone(quint8 kind);
// A kind neither free, nor a loop group, nor a group zone: only a device or a
// file can bring one.
bool isUnknown(quint8 kind);

// Takes loop `loop` (1..32) of group g out of every zone of that group.
void removeLoop(QByteArray &table, int group, int loop);
// Takes zone z out of every group zone's members.
void removeFromGroupZones(QByteArray &table, int zone);

} // namespace celvaro::zones
