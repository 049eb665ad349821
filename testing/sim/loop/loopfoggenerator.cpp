#include "testing/sim/loop/loopfoggenerator.h"

#include "common/crc16.h"

namespace corvalde::sim {

LoopFogGenerator::LoopFogGenerator()
{
    // Entry n: its number, a day mask, start and stop hours and minutes, flags.
    for (int n = 0; n < kEntries; ++n)
        timetable.append(QByteArray::fromHex("007f081e1200a500").replace(0, 1, QByteArray(1, char(n))));
}

QByteArray LoopFogGenerator::timetableBytes() const
{
    QByteArray all;
    for (const QByteArray &entry : timetable)
        all += entry;
    return all;
}

bool LoopFogGenerator::answer(quint8 code, const QByteArray &data, quint8 *result, QByteArray *payload)
{
    if (code < 80 || code > 95)
        return false;
    *result = kResultDone;
    if (refused.contains(code)) {
        *result = kResultNotDone;
        return true;
    }
    const auto needs = [&](int size) {
        if (data.size() >= size)
            return true;
        *result = kResultFailed;
        return false;
    };
    switch (code) {
    case 80: remoteStart = true; break;
    case 81: remoteStart = false; break;
    case 82: ++restarts; break;
    case 83: payload->append(char(dip)); break;
    case 84: *payload = container; break;
    case 85: *payload = board; break;
    case 86: *payload = runTime; break;
    case 87: *payload = compact; break;
    case 88:
        if (needs(5))
            compact = data.left(5);
        break;
    case 89:
        if (needs(1) && quint8(data.at(0)) < kEntries)
            *payload = timetable.at(quint8(data.at(0)));
        else
            *result = kResultFailed;
        break;
    case 90:
        if (needs(1 + kEntrySize) && quint8(data.at(0)) < kEntries)
            timetable[quint8(data.at(0))] = data.mid(1, kEntrySize);
        else
            *result = kResultFailed;
        break;
    case 91: {
        const quint16 crc = crc16(timetableBytes());
        payload->append(char(crc & 0xFF)).append(char(crc >> 8));
        break;
    }
    case 92:
        for (int i = 0; i < 4; ++i)
            payload->append(char(time >> (8 * i)));
        payload->append(2, '\0');
        break;
    case 93:
        if (needs(4))
            time = quint32(quint8(data.at(0))) | quint32(quint8(data.at(1))) << 8 | quint32(quint8(data.at(2))) << 16
                   | quint32(quint8(data.at(3))) << 24;
        break;
    case 94: *payload = correction; break;
    default: // 95
        if (needs(2))
            correction = data.left(2);
        break;
    }
    return true;
}

} // namespace corvalde::sim
