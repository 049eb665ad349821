#pragma once

#include <QByteArray>

#include <array>

#include "sentrel/exchange/loopcodec.h"
#include "sentrel/exchange/memoryimage.h"

namespace celvaro {

// The communicator's settings record: the panel's common and network part,
// key and phone tables at the panel's places, and a tail for its four own
// loops with a second relay, the RS485 indication units, seven radio
// extenders and the zone table. Masks are 32-bit little-endian, bit k-1 =
// loop k of the group.
namespace record {
constexpr int kLength = 4537;

constexpr int kLoopsInUse = 0;
constexpr int kTypeGuard = 4;            // "Охранный"
constexpr int kTypeAlarmDisarmable = 8;  // "Тревожный снимаемый"
constexpr int kTypeAlarm24h = 12;        // "Тревожный круглосуточный"
constexpr int kReaction300ms = 16;       // one byte: loops 1-4
constexpr int kDelay = 17;
constexpr int kDisarmConfirm = 22;
constexpr int kRelay1 = 27;
constexpr int kConfirmSound = 32;
constexpr int kArmSound = 36;
constexpr int kDelayTimes = 2672;
constexpr int kConfirmTimes = 2704;
constexpr int kRelay1Times = 2736;
constexpr int kReaction300msMask = 2768; // loops 5-32
constexpr int kIndicationUnits = 3124;   // bit a-1: a unit at RS485 address a
constexpr int kRelay2 = 3125;
constexpr int kRelay2Times = 3129;
constexpr int kIndicatorZones = 3161;    // 8 units x 4 indicators
constexpr int kIndicatorZoneCount = 32;
constexpr int kReaderInterface = 3193;
constexpr int kExtenderBlocks = 3194;
constexpr int kZoneTable = 4377;
} // namespace record

constexpr int kOwnLoops = 4;
constexpr int kGroupLoops = 32;
constexpr quint32 kOwnLoopBits = 0x0F;

// Group 1 (the communicator's own loops and its radio interface) in the
// panel's loop side record, with the in-use word at its start and relay 1
// where the panel keeps its relay.
namespace loopoptions {
using namespace sentrel::loopoptions;
constexpr int kInUse = 0;
constexpr int kTypeAlarmDisarmable = sentrel::loopoptions::kTypeAlarm;
constexpr int kRelay1 = sentrel::loopoptions::kPanelRelay;
constexpr int kConfirmSound = sentrel::loopoptions::kDisarmSound;
constexpr int kConfirmTimes = sentrel::loopoptions::kDisarmConfirmTimes;
constexpr int kRelay1Times = sentrel::loopoptions::kRelayTimes;
} // namespace loopoptions

// One radio extender's loops (groups 2-8).
namespace extenderloop {
constexpr int kSize = 169;
constexpr int kCount = 7;
constexpr int kInUse = 0;
constexpr int kTypeGuard = 4;
constexpr int kTypeAlarmDisarmable = 8;
constexpr int kTypeAlarm24h = 12;
constexpr int kReaction300ms = 16; // one byte: loops 1-8
constexpr int kDelay = 17;
constexpr int kDelayTimes = 21;
constexpr int kDisarmConfirm = 53;
constexpr int kConfirmTimes = 57;
constexpr int kRelay1 = 89;
constexpr int kRelay1Times = 93;
constexpr int kConfirmSound = 125;
constexpr int kArmSound = 129;
constexpr int kRelay2 = 133;
constexpr int kRelay2Times = 137;
} // namespace extenderloop

// Zone z at 5(z-1): a kind byte and a 32-bit member mask.
namespace zonetable {
constexpr int kEntrySize = 5;
constexpr int kZones = 32;
constexpr int kSize = kEntrySize * kZones;
} // namespace zonetable

namespace extrasettings {
constexpr int kSize = 1413;
constexpr int kIndicationUnits = 0;
constexpr int kRelay2 = 1;
constexpr int kRelay2Times = 5;
constexpr int kIndicatorZones = 37;
} // namespace extrasettings

// What one of the main window's loop pages ("ШС1".."ШС4") holds. Times are
// the seconds of the chosen item, 0 with none chosen.
struct OwnLoopValues
{
    int type = -1; // RadioGroupSHn: 0, 1, 2, or -1 for none
    bool delay = false;         // cbShlfnD
    bool confirmSound = false;  // cbShlfnPPS
    bool armSound = false;      // cbShlfnPSound
    bool relay1 = false;        // cbShlfnSound
    bool relay2 = false;        // cbShlfnRele2
    bool reaction300ms = false; // cbShlfn300ms
    bool disarmConfirm = false; // cbShlfnPS
    quint8 confirmTime = 0;     // cbShlfnPSTime
    quint8 relay1Time = 0;      // cbShlfnZTime
    quint8 relay2Time = 0;      // cbShlfnRele2Time
    quint8 delayTime = 0;       // cbShlfnDELAYTime

    bool operator==(const OwnLoopValues &o) const;
    bool operator!=(const OwnLoopValues &o) const { return !(*this == o); }
};

using OwnLoopsValues = std::array<OwnLoopValues, kOwnLoops>;

// The main window's records beside the settings record, which the loop codec
// moves into and out of it.
struct SideRecords
{
    QByteArray LoopOptionsRecord = QByteArray(loopoptions::kSize, '\0');
    QByteArray ExtenderLoops = QByteArray(extenderloop::kSize * extenderloop::kCount, '\0');
    QByteArray ZoneTable = QByteArray(zonetable::kSize, '\0');
    QByteArray ExtraSettingsRecord = QByteArray(extrasettings::kSize, '\0');

    // Loops 1-4 always in use.
    void reset();
};

quint32 mask(const QByteArray &bytes, int offset);
void setMask(QByteArray &bytes, int offset, quint32 value);

// Loop pages and side records into the record.
void EncodeLoops(QByteArray &record, const OwnLoopsValues &loops, SideRecords &side);
// Record into the side records; returns what the loop pages show.
OwnLoopsValues DecodeLoops(const QByteArray &record, SideRecords &side);

} // namespace celvaro
