#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QTime>

// One launch timetable entry. In the configuration block it takes 8 bytes:
//   0-1 begin day, 2-3 end day: days since 1970-01-01, u16 big-endian
//   4-7 u32 big-endian: bits 31-21 begin minute of the day, 20-10 end minute,
//       9 zero, 8 state 2, 7 state 1, 6-0 days (bit 0 Monday .. bit 6 Sunday)
// Eight 0xFF bytes are an empty slot.
struct BlockOfTimeTable
{
    static constexpr int kSize = 8;

    QDate beginDate;
    QDate endDate;
    QTime beginTime; // minute resolution
    QTime endTime;
    QList<bool> days{false, false, false, false, false, false, false}; // Monday first
    int status = 0; // 0 forbidden, 1 forbidden as a correction of the ban, 2 allowed

    QByteArray encode() const;
    // Decodes a used slot; the status may come out as the undefined 3.
    static BlockOfTimeTable decode(const QByteArray &eight);
    static bool isEmptySlot(const QByteArray &eight);
};
