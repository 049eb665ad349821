#pragma once

#include <QByteArray>
#include <QList>
#include <QSet>

namespace corvalde::sim {

// The fog generator of an addressable loop as the loop commands 80 to 95
// reach it: information blocks, the five-byte compact configuration, the
// weekly timetable of 47 entries, the clock and its correction, the DIP
// switches. Data bytes are those after the device address.
struct LoopFogGenerator
{
    static constexpr int kEntries = 47;
    static constexpr int kEntrySize = 8;
    static constexpr quint8 kResultDone = 0;
    static constexpr quint8 kResultFailed = 1;
    static constexpr quint8 kResultNotDone = 9;

    LoopFogGenerator();

    QByteArray board = QByteArray::fromHex("0102030405060708090a0b0c");     // 85
    QByteArray container = QByteArray::fromHex("2122232425262728292a2b2c"); // 84
    QByteArray runTime = QByteArray::fromHex("4142434445464748494a4b4c");   // 86
    // Version 7; duration code 3, Turbo, timetable on; custom 30 s;
    // alert time 2 (read back with 5 in the high half); relays 1 and 2.
    QByteArray compact = QByteArray::fromHex("07931e5221");                 // 87, 88
    QList<QByteArray> timetable;                                             // 89, 90, 91
    quint32 time = 1700000000;                                               // 92, 93
    QByteArray correction = QByteArray::fromHex("f4ff");                     // 94, 95: -12
    quint8 dip = 0x5a;                                                       // 83
    bool remoteStart = false;                                                // 80, 81
    int restarts = 0;                                                        // 82
    // Commands this one answers with "not done".
    QSet<quint8> refused;

    // The 376 timetable bytes in entry order.
    QByteArray timetableBytes() const;
    // False for a code outside 80..95.
    bool answer(quint8 code, const QByteArray &data, quint8 *result, QByteArray *payload);
};

} // namespace corvalde::sim
