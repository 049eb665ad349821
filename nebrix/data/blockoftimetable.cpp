/*
 * Converts a timetable entry to and from its eight-byte slot. encode and decode mirror each other
 * through kDayZero, minuteOf and timeOf, so a changed bit position has to change in both.
 * isEmptySlot must be asked before decode, which would turn an all-0xFF slot into an entry with
 * status 3.
 */
#include "nebrix/data/blockoftimetable.h"

#include <QtEndian>

namespace {

const QDate kDayZero(1970, 1, 1);

// Minutes are 11-bit fields: masking keeps a bad time from spilling into its
// neighbours, and an invalid time (-61) lands at 1987, which reads back as none.
quint32 minuteOf(const QTime &t)
{
    // 13:45 gives 13 * 60 + 45 = 825, well inside the 11 bits.
    return quint32(t.hour() * 60 + t.minute()) & 0x7FF;
}

QTime timeOf(quint32 minute)
{
    if (minute >= 1440)
        return QTime();
    return QTime(int(minute / 60), int(minute % 60));
}

} // namespace

QByteArray BlockOfTimeTable::encode() const
{
    QByteArray e(kSize, '\0');
    // daysTo gives 0 for an invalid date, which is therefore stored as 1970-01-01.
    qToBigEndian(quint16(kDayZero.daysTo(beginDate)), e.data());
    qToBigEndian(quint16(kDayZero.daysTo(endDate)), e.data() + 2);
    quint32 v = (minuteOf(beginTime) << 21) | (minuteOf(endTime) << 10);
    for (int k = 0; k < 7 && k < days.size(); ++k)
        if (days.at(k))
            v |= 1u << k;
    if (status == 1)
        v |= 0x80;
    else if (status == 2)
        v |= 0x100;
    // Bit 9 stays zero in every encoded entry, so none can equal the empty-slot marker.
    qToBigEndian(v, e.data() + 4);
    return e;
}

BlockOfTimeTable BlockOfTimeTable::decode(const QByteArray &eight)
{
    BlockOfTimeTable entry;
    if (eight.size() < kSize)
        return entry;
    const auto *b = eight.constData();
    entry.beginDate = kDayZero.addDays(qFromBigEndian<quint16>(b));
    entry.endDate = kDayZero.addDays(qFromBigEndian<quint16>(b + 2));
    const quint32 v = qFromBigEndian<quint32>(b + 4);
    entry.beginTime = timeOf(v >> 21);
    entry.endTime = timeOf((v >> 10) & 0x7FF);
    for (int k = 0; k < 7; ++k)
        entry.days[k] = (v >> k) & 1;
    entry.status = int((v >> 7) & 1) + 2 * int((v >> 8) & 1);
    return entry;
}

bool BlockOfTimeTable::isEmptySlot(const QByteArray &eight)
{
    return eight == QByteArray(kSize, char(0xFF));
}
