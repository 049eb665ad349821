#pragma once

#include <QByteArray>
#include <QSet>

#include "testing/sim/fog/foggeneratorsim.h"

namespace corvalde::sim {

// The fog generator of an addressable loop as the loop commands 80 to 95
// reach it: information blocks, the five-byte compact configuration, the
// weekly timetable of 47 entries, the clock and its correction, the DIP
// switches. Data bytes are those after the device address. The device is the
// stand-alone simulator's (its information blocks, clock, configuration block
// and event log) in its loop variant, so that Nebrix shows the same device
// through Varnock as on its own port.
struct LoopFogGenerator
{
    static constexpr int kEntries = 47;
    static constexpr int kEntrySize = 8;
    static constexpr quint8 kResultDone = 0;
    static constexpr quint8 kResultFailed = 1;
    static constexpr quint8 kResultNotDone = 9;

    LoopFogGenerator();

    FogGeneratorLogic device;
    // Bits 4-7 of compact byte 3, which the device keeps beside its block:
    // what the last 88 wrote there.
    quint8 alertTimeHigh = 0;
    bool remoteStart = false; // 80, 81
    int restarts = 0;         // 82
    // Commands this one answers with "not done".
    QSet<quint8> refused;

    // The control board as the loop device lays it out (85): serial number and
    // production date as on its own port, then the hardware version (u16) and
    // the firmware version (u16, major × 100 + minor).
    QByteArray board() const;
    // What the device answers to 87: its block's settings in five bytes.
    QByteArray compact() const;
    // Timetable entry n (89), and the 376 timetable bytes in entry order (91).
    QByteArray entry(int n) const;
    QByteArray timetableBytes() const;
    // The correction as 94 answers it, low byte first.
    QByteArray correction() const;

    // False for a code outside 80..95.
    bool answer(quint8 code, const QByteArray &data, quint8 *result, QByteArray *payload);

private:
    // 88 and 90: the changed block, resealed; its bytes 0x00C-0x00F are the
    // loop device's own.
    void store(QByteArray block);
};

} // namespace corvalde::sim
