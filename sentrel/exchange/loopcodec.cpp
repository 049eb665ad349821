/*
 * Translates between the loop fields of the settings record and what the windows hold: form values
 * for loops 1-8, two side records for loops 9-32. Encoding clears the masks it rebuilds, writes
 * loops 1-8 from the form, merges the side records for loops 9-32, then strips the loops not in
 * use and stores the in-use mask. The steps must run in that order, since each works on the bytes
 * the previous one left. Decoding walks the same offset tables the other way, so a mask added to a
 * table is carried in both directions.
 */
#include "sentrel/exchange/loopcodec.h"

#include <QtEndian>

namespace sentrel {

namespace {

// Bits 0-7 of a loop mask, loops 1-8. The complement selects loops 9-32, which is how the two
// sources of a mask are kept apart.
constexpr quint32 kMainLoopBits = 0x000000FFu;

// The caller must make sure that four bytes exist from offset on; nothing is checked here. The
// conversion copes with unaligned offsets such as 17 or 22.
quint32 mask(const QByteArray &bytes, int offset)
{
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

void setMask(QByteArray &bytes, int offset, quint32 value)
{
    qToLittleEndian<quint32>(value, bytes.data() + offset);
}

// Can only add bits, so whatever must be able to go away has to be cleared beforehand.
void orMask(QByteArray &bytes, int offset, quint32 value)
{
    setMask(bytes, offset, mask(bytes, offset) | value);
}

// Reads, changes and rewrites the whole mask, so the other 31 loops keep their bits. bit must be
// 0..31, as a wider shift of a 32-bit value is undefined.
void setBit(QByteArray &bytes, int offset, int bit, bool on)
{
    const quint32 m = mask(bytes, offset);
    setMask(bytes, offset, on ? (m | (1u << bit)) : (m & ~(1u << bit)));
}

bool bitOf(const QByteArray &bytes, int offset, int bit)
{
    return (mask(bytes, offset) >> bit) & 1u;
}

quint8 byteAt(const QByteArray &bytes, int offset)
{
    return quint8(bytes.at(offset));
}

void setByte(QByteArray &bytes, int offset, quint8 value)
{
    bytes[offset] = char(value);
}

// A mask of the record paired with its copy in a side record.
struct MaskPair
{
    // Both are byte offsets, and they differ between the two records: the delay mask is at 17 in
    // the settings record and at 20 in the side record.
    int record;
    int side;
};

// Masks shared with the loop side record. The technological type is missing here because its copy
// sits in the module side record, so encoder and decoder move it in a line of their own.
constexpr MaskPair kLoopOptionMasks[] = {
    {looprecord::kDelay, loopoptions::kDelay},
    {looprecord::kExtReaction300ms, loopoptions::kReaction300ms},
    {looprecord::kDisarmConfirm, loopoptions::kDisarmConfirm},
    {looprecord::kPanelRelay, loopoptions::kPanelRelay},
    {looprecord::kDisarmSound, loopoptions::kDisarmSound},
    {looprecord::kArmSound, loopoptions::kArmSound},
    {looprecord::kTypeGuard, loopoptions::kTypeGuard},
    {looprecord::kTypeAlarm, loopoptions::kTypeAlarm},
    {looprecord::kTypeAlarm24h, loopoptions::kTypeAlarm24h},
};

// Module relay 1-4, module ВЗО 1-4 and panel ВЗО.
constexpr MaskPair kModuleMasks[] = {
    {looprecord::kModuleRelay1, moduleoptions::kModuleRelay1},
    {looprecord::kModuleRelay1 + 4, moduleoptions::kModuleRelay1 + 4},
    {looprecord::kModuleRelay1 + 8, moduleoptions::kModuleRelay1 + 8},
    {looprecord::kModuleRelay1 + 12, moduleoptions::kModuleRelay1 + 12},
    {looprecord::kModuleBeep1, moduleoptions::kModuleBeep1},
    {looprecord::kModuleBeep1 + 4, moduleoptions::kModuleBeep1 + 4},
    {looprecord::kModuleBeep1 + 8, moduleoptions::kModuleBeep1 + 8},
    {looprecord::kModuleBeep1 + 12, moduleoptions::kModuleBeep1 + 12},
    {looprecord::kPanelBeep, moduleoptions::kPanelBeep},
};

// Type item -> its mask, in the order the decoder tests them.
constexpr int kTypeMasks[] = {looprecord::kTypeGuard, looprecord::kTypeAlarm, looprecord::kTypeAlarm24h,
                              looprecord::kTypeTechnical};

// Each box of a main-window loop with its record mask.
struct BoxField
{
    // Pointer to member, so that one loop over the table can read or set a different box on each
    // pass.
    bool MainLoopValues::*box;
    int mask;
};

// Only single boxes backed by a 32-bit mask fit here. The module relay and beep boxes are arrays,
// and the 300 ms reaction of loops 1-8 is a single byte, so both directions handle those
// separately.
constexpr BoxField kBoxes[] = {
    {&MainLoopValues::delay, looprecord::kDelay},
    {&MainLoopValues::disarmSound, looprecord::kDisarmSound},
    {&MainLoopValues::armSound, looprecord::kArmSound},
    {&MainLoopValues::panelRelay, looprecord::kPanelRelay},
    {&MainLoopValues::panelBeep, looprecord::kPanelBeep},
    {&MainLoopValues::disarmConfirm, looprecord::kDisarmConfirm},
};

// Links a list choice to its 32-byte time table. longList tells whether the list also offers 255;
// only decoding needs it, because item 8 encodes to 255 by itself.
struct TimeField
{
    int MainLoopValues::*item;
    int table;
    bool longList;
};

constexpr TimeField kTimes[] = {
    {&MainLoopValues::disarmConfirmTime, looprecord::kDisarmConfirmTimes, false},
    {&MainLoopValues::relayTime, looprecord::kRelayTimes, true},
    {&MainLoopValues::beepTime, looprecord::kBeepTimes, true},
    {&MainLoopValues::delayTime, looprecord::kDelayTimes, false},
};

} // namespace

// Items 0-7 give 30 to 240 in steps of 30, for example item 2 gives 30 * 3 = 90. Item 8 and above
// give 255, and a negative item gives 0, the record's "no time chosen".
int LoopTimeOfItem(int item)
{
    if (item < 0)
        return 0;
    return item >= kShortTimeItems ? 255 : 30 * (item + 1);
}

// Inverse of LoopTimeOfItem for the times a list offers: 90 gives 90 / 30 - 1 = 2. 255 gives 8 for
// a long list but -1 for a short one, and 45 gives -1 because it is no multiple of 30.
int LoopTimeItem(int seconds, bool longList)
{
    if (longList && seconds == 255)
        return kShortTimeItems;
    if (seconds >= 30 && seconds <= 240 && seconds % 30 == 0)
        return seconds / 30 - 1;
    return -1;
}

// Names each field by hand, and LoopFormValues compares through it. A field added to the struct
// but not here would let two different loops pass as equal.
bool MainLoopValues::operator==(const MainLoopValues &o) const
{
    return type == o.type && delay == o.delay && disarmSound == o.disarmSound && armSound == o.armSound
           && panelRelay == o.panelRelay && moduleRelay == o.moduleRelay && panelBeep == o.panelBeep
           && moduleBeep == o.moduleBeep && reaction300ms == o.reaction300ms && disarmConfirm == o.disarmConfirm
           && disarmConfirmTime == o.disarmConfirmTime && relayTime == o.relayTime && beepTime == o.beepTime
           && delayTime == o.delayTime;
}

void EncodeLoopsFromForm(QByteArray &record, const LoopFormValues &form, const QByteArray &loopOptions,
                         const QByteArray &moduleOptions)
{
    // Sizes are checked in debug builds only; the helpers below rely on the caller for them.
    Q_ASSERT(record.size() >= looprecord::kEnd);
    Q_ASSERT(loopOptions.size() >= loopoptions::kSize && moduleOptions.size() >= moduleoptions::kSize);

    // These masks are rebuilt from nothing, for all 32 loops. The technological type is not among
    // them: its bits for loops 1-8 are cleared loop by loop further down.
    for (int offset : {looprecord::kTypeGuard, looprecord::kTypeAlarm, looprecord::kTypeAlarm24h, looprecord::kDelay,
                       looprecord::kDisarmConfirm, looprecord::kPanelRelay, looprecord::kDisarmSound,
                       looprecord::kArmSound})
        setMask(record, offset, 0);
    setByte(record, looprecord::kReaction300ms, 0);
    // Loops 1-8 of the module and ВЗО masks are the boxes' alone, so that
    // unticking one takes its bit away; loops 9-32 keep accumulating.
    for (const MaskPair &m : kModuleMasks)
        setMask(record, m.record, mask(record, m.record) & ~kMainLoopBits);

    // Adds the side record's four module bits to those already in the record. Bits 4-7 of the side
    // byte are masked off and bits 4-7 of the record's byte stay.
    setByte(record, looprecord::kOutputModules,
            byteAt(record, looprecord::kOutputModules) | (byteAt(moduleOptions, moduleoptions::kOutputModules) & 0x0F));
    setByte(record, looprecord::kZezAddresses, byteAt(moduleOptions, moduleoptions::kZezAddresses));
    for (int i = 0; i < looprecord::kIndicatorCount; ++i)
        setByte(record, looprecord::kIndicators + i, byteAt(moduleOptions, moduleoptions::kIndicators + i));

    // b is the loop number less one, serving both as bit in the masks and as index in the time
    // tables.
    for (int b = 0; b < 8; ++b) {
        const MainLoopValues &loop = form.loops[size_t(b)];
        // Setting ticked boxes is enough, since bits 0-7 of these masks were cleared above.
        for (const BoxField &f : kBoxes)
            if (loop.*f.box)
                setBit(record, f.mask, b, true);
        for (int m = 0; m < 4; ++m) {
            if (loop.moduleRelay[size_t(m)])
                setBit(record, looprecord::kModuleRelay1 + 4 * m, b, true);
            if (loop.moduleBeep[size_t(m)])
                setBit(record, looprecord::kModuleBeep1 + 4 * m, b, true);
        }
        // One bit per loop in a single byte: loop 3 has b = 2 and adds 0x04.
        if (loop.reaction300ms)
            setByte(record, looprecord::kReaction300ms, byteAt(record, looprecord::kReaction300ms) | (1u << b));

        // Clearing all four types first leaves a loop with one type at most. Without it a loop
        // changed from type 3 to type 0 would keep its old technological bit next to the new one.
        for (int typeMask : kTypeMasks)
            setBit(record, typeMask, b, false);
        // Type -1, none chosen, leaves the loop without a type bit; the check also keeps the table
        // index in range.
        if (loop.type >= 0 && loop.type < 4)
            setBit(record, kTypeMasks[loop.type], b, true);

        for (const TimeField &t : kTimes)
            setByte(record, t.table + b, quint8(LoopTimeOfItem(loop.*t.item)));
    }

    // Side records speak for loops 9-32 only: the external-loops window starts
    // with every loop "Охранный" in its type mask, which must not give loops
    // 1-8 a second type before the first read.
    for (const MaskPair &m : kLoopOptionMasks)
        orMask(record, m.record, mask(loopOptions, m.side) & ~kMainLoopBits);
    for (const MaskPair &m : kModuleMasks)
        orMask(record, m.record, mask(moduleOptions, m.side) & ~kMainLoopBits);
    orMask(record, looprecord::kTypeTechnical, mask(moduleOptions, moduleoptions::kTypeTechnical) & ~kMainLoopBits);

    // Times are plain bytes, so they are overwritten rather than merged. Starting at 8 protects
    // the times of loops 1-8 just written from the form.
    for (int b = 8; b < 32; ++b) {
        setByte(record, looprecord::kDelayTimes + b, byteAt(loopOptions, loopoptions::kDelayTimes + b));
        setByte(record, looprecord::kDisarmConfirmTimes + b, byteAt(loopOptions, loopoptions::kDisarmConfirmTimes + b));
        setByte(record, looprecord::kRelayTimes + b, byteAt(loopOptions, loopoptions::kRelayTimes + b));
        setByte(record, looprecord::kBeepTimes + b, byteAt(moduleOptions, moduleoptions::kBeepTimes + b));
    }

    // Loops 1-8 always count as in use. With only loop 9 ticked the mask becomes 0xFF | 0x100 =
    // 0x1FF.
    quint32 inUse = kMainLoopBits;
    for (int b = 8; b < 32; ++b) {
        if (form.externalInUse[size_t(b - 8)]) {
            inUse |= 1u << b;
            continue;
        }
        // A loop not in use loses these times, options and types. This has to follow the merge of
        // the side records, which would otherwise put the bits back.
        setByte(record, looprecord::kDelayTimes + b, 0);
        setByte(record, looprecord::kDisarmConfirmTimes + b, 0);
        setByte(record, looprecord::kRelayTimes + b, 0);
        for (int offset : {looprecord::kDelay, looprecord::kDisarmSound, looprecord::kArmSound, looprecord::kPanelRelay,
                           looprecord::kDisarmConfirm, looprecord::kTypeGuard, looprecord::kTypeAlarm,
                           looprecord::kTypeAlarm24h, looprecord::kTypeTechnical})
            setBit(record, offset, b, false);
    }
    setMask(record, looprecord::kInUse, inUse);
}

void DecodeLoopsToForm(const QByteArray &record, LoopFormValues &form, QByteArray &loopOptions,
                       QByteArray &moduleOptions)
{
    Q_ASSERT(record.size() >= looprecord::kEnd);
    Q_ASSERT(loopOptions.size() >= loopoptions::kSize && moduleOptions.size() >= moduleoptions::kSize);

    for (int b = 0; b < 8; ++b) {
        MainLoopValues &loop = form.loops[size_t(b)];
        for (const BoxField &f : kBoxes)
            loop.*f.box = bitOf(record, f.mask, b);
        for (int m = 0; m < 4; ++m) {
            loop.moduleRelay[size_t(m)] = bitOf(record, looprecord::kModuleRelay1 + 4 * m, b);
            loop.moduleBeep[size_t(m)] = bitOf(record, looprecord::kModuleBeep1 + 4 * m, b);
        }
        loop.reaction300ms = (byteAt(record, looprecord::kReaction300ms) >> b) & 1u;

        // Starts from "none chosen", so a loop with no type bit does not keep the form's earlier
        // type. When several bits are set, the first in kTypeMasks wins: guard and alarm together
        // decode as 0.
        loop.type = -1;
        for (int item = 0; item < 4; ++item) {
            if (bitOf(record, kTypeMasks[item], b)) {
                loop.type = item;
                break;
            }
        }

        for (const TimeField &t : kTimes) {
            const int seconds = byteAt(record, t.table + b);
            if (seconds == 0) {
                // Zero is a real "no choice" and resets the list, unlike an unlisted time such as
                // 45, which falls through below and changes nothing.
                loop.*t.item = -1;
                continue;
            }
            const int item = LoopTimeItem(seconds, t.longList);
            if (item >= 0)
                loop.*t.item = item;
        }
    }

    for (int b = 8; b < 32; ++b)
        form.externalInUse[size_t(b - 8)] = bitOf(record, looprecord::kInUse, b);

    // Replaces the side masks outright, so bits from an earlier read do not linger. Loops 1-8 are
    // stripped because the form holds them.
    for (const MaskPair &m : kLoopOptionMasks)
        setMask(loopOptions, m.side, mask(record, m.record) & ~kMainLoopBits);
    // Copies all 32 bits, loops 1-8 included; the encoder masks those off again, so they cannot
    // override the form.
    for (const MaskPair &m : kModuleMasks)
        setMask(moduleOptions, m.side, mask(record, m.record));
    setMask(moduleOptions, moduleoptions::kTypeTechnical, mask(record, looprecord::kTypeTechnical) & ~kMainLoopBits);
    // Takes only the four module bits from the record and keeps the upper half of the side byte.
    setByte(moduleOptions, moduleoptions::kOutputModules,
            (byteAt(moduleOptions, moduleoptions::kOutputModules) & 0xF0) | (byteAt(record, looprecord::kOutputModules) & 0x0F));
    setByte(moduleOptions, moduleoptions::kZezAddresses, byteAt(record, looprecord::kZezAddresses));
    for (int i = 0; i < looprecord::kIndicatorCount; ++i)
        setByte(moduleOptions, moduleoptions::kIndicators + i, byteAt(record, looprecord::kIndicators + i));
    // Copies the times of all 32 loops, though the encoder reads back only indexes 8-31.
    for (int b = 0; b < 32; ++b) {
        setByte(loopOptions, loopoptions::kDelayTimes + b, byteAt(record, looprecord::kDelayTimes + b));
        setByte(loopOptions, loopoptions::kDisarmConfirmTimes + b, byteAt(record, looprecord::kDisarmConfirmTimes + b));
        setByte(loopOptions, loopoptions::kRelayTimes + b, byteAt(record, looprecord::kRelayTimes + b));
        setByte(moduleOptions, moduleoptions::kBeepTimes + b, byteAt(record, looprecord::kBeepTimes + b));
    }
}

} // namespace sentrel
