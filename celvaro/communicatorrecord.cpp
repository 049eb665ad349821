/*
 * Moves loop settings between the flat settings record and its two editable views, the own-loop
 * pages and the side records. EncodeLoops clears the masks it rebuilds, lays down the page values
 * for loops 1-4, then merges in loops 5-32, the extender blocks and the zone table; DecodeLoops
 * takes the values back out. Both walk the same offset tables, so a row added there works in both
 * directions. Offsets are not checked here: the record needs its full 4537 bytes and the side
 * records their declared sizes.
 */
#include "celvaro/communicatorrecord.h"

#include <QtEndian>

namespace celvaro {

bool OwnLoopValues::operator==(const OwnLoopValues &o) const
{
    return type == o.type && delay == o.delay && confirmSound == o.confirmSound && armSound == o.armSound
           && relay1 == o.relay1 && relay2 == o.relay2 && reaction300ms == o.reaction300ms
           && disarmConfirm == o.disarmConfirm && confirmTime == o.confirmTime && relay1Time == o.relay1Time
           && relay2Time == o.relay2Time && delayTime == o.delayTime;
}

// Filling keeps the array sizes, on which the fixed offsets depend. The in-use mask is set after
// the fill, which would otherwise wipe it.
void SideRecords::reset()
{
    LoopOptionsRecord.fill('\0');
    ExtenderLoops.fill('\0');
    ZoneTable.fill('\0');
    ExtraSettingsRecord.fill('\0');
    setMask(LoopOptionsRecord, loopoptions::kInUse, kOwnLoopBits);
}

// Reads four bytes, so offset + 4 must not pass the end. The offset need not be aligned: several
// masks start at odd places, such as 17.
quint32 mask(const QByteArray &bytes, int offset)
{
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

void setMask(QByteArray &bytes, int offset, quint32 value)
{
    qToLittleEndian<quint32>(value, bytes.data() + offset);
}

namespace {

void orMask(QByteArray &bytes, int offset, quint32 value)
{
    setMask(bytes, offset, mask(bytes, offset) | value);
}

void setBit(QByteArray &bytes, int offset, int bit, bool on)
{
    const quint32 m = mask(bytes, offset);
    setMask(bytes, offset, on ? m | (1u << bit) : m & ~(1u << bit));
}

// Replaces count bytes by the same number, so the target keeps its length and later offsets stay
// valid.
void copyBytes(QByteArray &to, int toOffset, const QByteArray &from, int fromOffset, int count)
{
    to.replace(toOffset, count, from.constData() + fromOffset, count);
}

// Masks of the own loops' options: record offset, group-1 offset, and the page box.
struct OptionMask
{
    int recordOffset;
    int loopOptionsOffset;
    bool OwnLoopValues::*box;
};

// Options whose masks are handled alike in both directions. Relay 2 is absent because its side
// mask lies in ExtraSettingsRecord, and the 300 ms reaction because loops 1-4 keep it in a single
// byte of its own.
const OptionMask kOptionMasks[] = {
    {record::kDelay, loopoptions::kDelay, &OwnLoopValues::delay},
    {record::kDisarmConfirm, loopoptions::kDisarmConfirm, &OwnLoopValues::disarmConfirm},
    {record::kRelay1, loopoptions::kRelay1, &OwnLoopValues::relay1},
    {record::kConfirmSound, loopoptions::kConfirmSound, &OwnLoopValues::confirmSound},
    {record::kArmSound, loopoptions::kArmSound, &OwnLoopValues::armSound},
};

// The row index is the value of OwnLoopValues::type, so the order of the rows must not change.
const int kTypeMasks[3][2] = {
    {record::kTypeGuard, loopoptions::kTypeGuard},
    {record::kTypeAlarmDisarmable, loopoptions::kTypeAlarmDisarmable},
    {record::kTypeAlarm24h, loopoptions::kTypeAlarm24h},
};

// A table of one time byte per loop, 32 in a row: where it starts in the record, where in the side
// record, and which page field holds it for loops 1-4.
struct TimeTable
{
    int recordOffset;
    bool extra; // in ExtraSettingsRecord, else in LoopOptionsRecord
    int sideOffset;
    quint8 OwnLoopValues::*time;
};

const TimeTable kTimeTables[] = {
    {record::kDelayTimes, false, loopoptions::kDelayTimes, &OwnLoopValues::delayTime},
    {record::kConfirmTimes, false, loopoptions::kConfirmTimes, &OwnLoopValues::confirmTime},
    {record::kRelay1Times, false, loopoptions::kRelay1Times, &OwnLoopValues::relay1Time},
    {record::kRelay2Times, true, extrasettings::kRelay2Times, &OwnLoopValues::relay2Time},
};

} // namespace

// Writes into side as well: the in-use bits of loops 1-4 are forced on there before that word is
// copied to the record.
void EncodeLoops(QByteArray &r, const OwnLoopsValues &loops, SideRecords &side)
{
    QByteArray &options = side.LoopOptionsRecord;
    QByteArray &extra = side.ExtraSettingsRecord;

    // These masks are rebuilt by OR further down, so a bit left from the previous contents would
    // survive and an option could never be switched off.
    for (const int offset : {record::kTypeGuard, record::kTypeAlarmDisarmable, record::kTypeAlarm24h, record::kDelay,
                             record::kDisarmConfirm, record::kRelay1, record::kConfirmSound, record::kArmSound,
                             record::kRelay2})
        setMask(r, offset, 0);
    r[record::kReaction300ms] = '\0';
    // Zeroed for the same reason: the extender and zone masks are merged in by OR.
    r.replace(record::kExtenderBlocks, extenderloop::kSize * extenderloop::kCount,
              QByteArray(extenderloop::kSize * extenderloop::kCount, '\0'));
    r.replace(record::kZoneTable, zonetable::kSize, QByteArray(zonetable::kSize, '\0'));

    r[record::kIndicationUnits] = extra.at(extrasettings::kIndicationUnits);
    copyBytes(r, record::kIndicatorZones, extra, extrasettings::kIndicatorZones, record::kIndicatorZoneCount);

    for (int b = 0; b < kOwnLoops; ++b) {
        const OwnLoopValues &loop = loops[size_t(b)];
        for (const OptionMask &m : kOptionMasks) {
            if (loop.*m.box)
                orMask(r, m.recordOffset, 1u << b);
        }
        if (loop.relay2)
            orMask(r, record::kRelay2, 1u << b);
        // A read-modify-write of one byte. A 32-bit mask here would run into the delay mask that
        // starts at the next byte, 17.
        if (loop.reaction300ms)
            r[record::kReaction300ms] = char(quint8(r.at(record::kReaction300ms)) | (1u << b));
        setBit(options, loopoptions::kInUse, b, true);
        for (const auto &type : kTypeMasks)
            setBit(r, type[0], b, false);
        // Type -1 leaves the loop's bit clear in the three masks. For loop 3 (b = 2) with type 1,
        // bit 0x04 goes into the mask at offset 8.
        if (loop.type >= 0 && loop.type < 3)
            orMask(r, kTypeMasks[loop.type][0], 1u << b);
        for (const TimeTable &t : kTimeTables)
            r[t.recordOffset + b] = char(loop.*t.time);
    }

    // Loops 5-32 of group 1 come from the radio-loops window's record; the
    // own loops' bits there are only what the last decode found.
    for (const OptionMask &m : kOptionMasks)
        orMask(r, m.recordOffset, mask(options, m.loopOptionsOffset));
    // A loop's type is spread over three masks, so the three are merged separately.
    for (const auto &type : kTypeMasks)
        orMask(r, type[0], mask(options, type[1]));
    // Relay 2 of loops 1-4 is the boxes' alone, or an unticked box could
    // never reach the device.
    orMask(r, record::kRelay2, mask(extra, extrasettings::kRelay2) & ~kOwnLoopBits);
    // This mask is not cleared above: replace the bits of loops 5-32 so that an
    // option taken off in the radio-loops window leaves the device too, and
    // keep the rest as read.
    setMask(r, record::kReaction300msMask,
            (mask(r, record::kReaction300msMask) & kOwnLoopBits)
                | (mask(options, loopoptions::kReaction300ms) & ~kOwnLoopBits));
    // The whole word is copied, not merged, so a loop taken out of use in the side record is also
    // cleared in the device record.
    setMask(r, record::kLoopsInUse, mask(options, loopoptions::kInUse));

    // Starts at loop 5: the times of loops 1-4 were written from the pages above, and the side
    // record's copies of them must not replace those.
    for (int b = kOwnLoops; b < kGroupLoops; ++b) {
        for (const TimeTable &t : kTimeTables)
            r[t.recordOffset + b] = (t.extra ? extra : options).at(t.sideOffset + b);
    }

    // Extender n = 1 starts at 3194 + 169 = 3363. The seven blocks end at 4377, exactly where the
    // zone table begins.
    for (int n = 0; n < extenderloop::kCount; ++n) {
        const int block = record::kExtenderBlocks + extenderloop::kSize * n;
        const int from = extenderloop::kSize * n;
        for (const int offset : {extenderloop::kInUse, extenderloop::kTypeGuard, extenderloop::kTypeAlarmDisarmable,
                                 extenderloop::kTypeAlarm24h, extenderloop::kDelay, extenderloop::kDisarmConfirm,
                                 extenderloop::kRelay1, extenderloop::kConfirmSound, extenderloop::kArmSound,
                                 extenderloop::kRelay2})
            orMask(r, block + offset, mask(side.ExtenderLoops, from + offset));
        r[block + extenderloop::kReaction300ms] =
            char(quint8(r.at(block + extenderloop::kReaction300ms))
                 | quint8(side.ExtenderLoops.at(from + extenderloop::kReaction300ms)));
        for (const int offset : {extenderloop::kDelayTimes, extenderloop::kConfirmTimes, extenderloop::kRelay1Times,
                                 extenderloop::kRelay2Times})
            copyBytes(r, block + offset, side.ExtenderLoops, from + offset, kGroupLoops);
    }

    // Zone 3 (z = 2) has its kind byte at 4377 + 10 = 4387 and its member mask in the four bytes
    // after it. The last entry ends at 4537, the record's end.
    for (int z = 0; z < zonetable::kZones; ++z) {
        const int entry = zonetable::kEntrySize * z;
        r[record::kZoneTable + entry] = side.ZoneTable.at(entry);
        orMask(r, record::kZoneTable + entry + 1, mask(side.ZoneTable, entry + 1));
    }
}

// Fills side in place and leaves the record untouched. Only the ranges copied below change in
// side; its other bytes keep their values.
OwnLoopsValues DecodeLoops(const QByteArray &r, SideRecords &side)
{
    QByteArray &options = side.LoopOptionsRecord;
    QByteArray &extra = side.ExtraSettingsRecord;

    OwnLoopsValues loops;
    for (int b = 0; b < kOwnLoops; ++b) {
        OwnLoopValues &loop = loops[size_t(b)];
        const quint32 bit = 1u << b;
        for (const OptionMask &m : kOptionMasks)
            loop.*m.box = mask(r, m.recordOffset) & bit;
        loop.relay2 = mask(r, record::kRelay2) & bit;
        loop.reaction300ms = quint8(r.at(record::kReaction300ms)) & bit;
        // Runs downwards so that the lowest type wins if a record has a loop's bit in more than
        // one mask: with types 0 and 2 both set the result is 0. With none set, type stays -1.
        for (int type = 2; type >= 0; --type) {
            if (mask(r, kTypeMasks[type][0]) & bit)
                loop.type = type;
        }
        for (const TimeTable &t : kTimeTables)
            loop.*t.time = quint8(r.at(t.recordOffset + b));
    }

    extra[extrasettings::kIndicationUnits] = r.at(record::kIndicationUnits);
    copyBytes(extra, extrasettings::kIndicatorZones, r, record::kIndicatorZones, record::kIndicatorZoneCount);

    // The bits of loops 1-4 are dropped here because EncodeLoops merges these masks by OR; kept,
    // they would turn a box unticked on the page back on.
    for (const OptionMask &m : kOptionMasks)
        setMask(options, m.loopOptionsOffset, mask(r, m.recordOffset) & ~kOwnLoopBits);
    for (const auto &type : kTypeMasks)
        setMask(options, type[1], mask(r, type[0]) & ~kOwnLoopBits);
    setMask(options, loopoptions::kReaction300ms, mask(r, record::kReaction300msMask) & ~kOwnLoopBits);
    setMask(options, loopoptions::kInUse, mask(r, record::kLoopsInUse));
    // Kept with the bits of loops 1-4, unlike the masks above. EncodeLoops strips them when it
    // merges this mask.
    setMask(extra, extrasettings::kRelay2, mask(r, record::kRelay2));
    // Covers loops 1-4 too, although their times also go to the pages; on encoding, the page
    // values are the ones used.
    for (int b = 0; b < kGroupLoops; ++b) {
        for (const TimeTable &t : kTimeTables)
            (t.extra ? extra : options)[t.sideOffset + b] = r.at(t.recordOffset + b);
    }

    // Extender blocks and zone entries have the same layout in the side records as in the record,
    // so they move as whole blocks.
    copyBytes(side.ExtenderLoops, 0, r, record::kExtenderBlocks, extenderloop::kSize * extenderloop::kCount);
    copyBytes(side.ZoneTable, 0, r, record::kZoneTable, zonetable::kSize);
    return loops;
}

} // namespace celvaro
