/*
 * Answers the loop commands 80 to 95 from the wrapped device's configuration block, clock,
 * correction and DIP switches. answer() is the way in: it unpacks the data bytes, while the small
 * readers build payloads. The two commands that write settings, 88 and 90, change a copy of the
 * block and pass it to store(), which seals it and gives it back to the device. Numbers put
 * together here go low byte first.
 */
#include "testing/sim/loop/loopfoggenerator.h"

#include "common/core/crc16.h"

namespace corvalde::sim {

namespace {

// Where the settings of the compact configuration stand in the 1024-byte block.
enum BlockAt {
    VersionAt = 0x004,
    TimetableSwitchAt = 0x00C, // then alert time, relay 2 and the flags: the loop device's own
    AlertTimeAt = 0x00D,
    Relay2At = 0x00E,
    DurationAt = 0x010,
    TurboAt = 0x011,
    EcoAt = 0x012,
    MuteAt = 0x013,
    Relay1At = 0x014,
    CustomDurationAt = 0x015,
    TimetableAt = 0x280,
};

// The cast keeps a byte of 0x80 or more from turning negative where char is signed.
quint8 at(const QByteArray &block, int offset)
{
    return quint8(block.at(offset));
}

// Any nonzero byte counts as set: a byte of 3 with bit 4 gives 0x10, not 0x30.
quint8 flag(const QByteArray &block, int offset, int bit)
{
    return quint8((at(block, offset) != 0 ? 1 : 0) << bit);
}

} // namespace

LoopFogGenerator::LoopFogGenerator()
{
    // The loop variant keeps its own mode bytes in the block.
    device.setLoopDevice(true);
    // Storing the unchanged block brings the loop variant's own bytes into it, so the variant has
    // to be switched on first.
    store(device.configuration());
}

void LoopFogGenerator::store(QByteArray block)
{
    // Whatever the caller left at 0x00C to 0x00F is overwritten here, so changes to those bytes go
    // through device.setLoopBytes() before store(). Sealing comes last, once the block has its
    // final bytes.
    block.replace(TimetableSwitchAt, 4, device.loopBytes());
    FogGeneratorLogic::sealBlock(block);
    device.setConfiguration(block);
}

QByteArray LoopFogGenerator::board() const
{
    // On its own port: firmware major at 8, hardware at 9-10, firmware minor at 11.
    const QByteArray own = device.controlBoard();
    // Major 3 and minor 7 give 307, or 0x0133, sent as 33 01.
    const quint16 firmware = quint16(quint8(own.at(8)) * 100 + quint8(own.at(11)));
    return own.left(8) + own.mid(9, 2) + char(firmware & 0xFF) + char(firmware >> 8);
}

QByteArray LoopFogGenerator::compact() const
{
    const QByteArray b = device.configuration();
    QByteArray c(5, '\0');
    c[0] = char(at(b, VersionAt));
    // Duration 5 with turbo and mute on, the other two off, gives 0x05 | 0x10 | 0x40 = 0x55.
    c[1] = char((at(b, DurationAt) & 0x0F) | flag(b, TurboAt, 4) | flag(b, EcoAt, 5) | flag(b, MuteAt, 6)
                | flag(b, TimetableSwitchAt, 7));
    c[2] = char(at(b, CustomDurationAt));
    c[3] = char((at(b, AlertTimeAt) & 0x0F) | alertTimeHigh << 4);
    c[4] = char((at(b, Relay1At) & 0x0F) | (at(b, Relay2At) & 0x0F) << 4);
    return c;
}

QByteArray LoopFogGenerator::entry(int n) const
{
    // n is checked in answer(), not here. The last entry, 46, covers bytes 1008 to 1015, still
    // inside the block.
    return device.configuration().mid(TimetableAt + kEntrySize * n, kEntrySize);
}

QByteArray LoopFogGenerator::timetableBytes() const
{
    return device.configuration().mid(TimetableAt, kEntries * kEntrySize);
}

QByteArray LoopFogGenerator::correction() const
{
    const qint32 value = device.correction();
    return QByteArray(1, char(value & 0xFF)) + char((value >> 8) & 0xFF);
}

// Some commands append to the payload and others replace it, so the caller passes it in empty. A
// code out of range leaves both outputs untouched.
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
    case 83: payload->append(char(device.dip())); break;
    case 84: *payload = device.consumable(); break;
    case 85: *payload = board(); break;
    case 86: *payload = device.runTime(); break;
    case 87: *payload = compact(); break;
    case 88:
        if (needs(5)) {
            const auto c = [&data](int i) { return quint8(data.at(i)); };
            QByteArray block = device.configuration();
            block.replace(VersionAt, 4, QByteArray(1, char(c(0))) + QByteArray(3, '\0'));
            // A second byte of 0x95 means duration 5, turbo on, eco and mute off, and the
            // timetable switch (bit 7) on.
            block[DurationAt] = char(c(1) & 0x0F);
            block[TurboAt] = char(c(1) >> 4 & 1);
            block[EcoAt] = char(c(1) >> 5 & 1);
            block[MuteAt] = char(c(1) >> 6 & 1);
            block[CustomDurationAt] = char(c(2));
            block[Relay1At] = char(c(4) & 0x0F);
            // Timetable switch, alert time and relay 2 are the loop device's own bytes; its flags stay.
            QByteArray own = device.loopBytes();
            own[0] = char(c(1) >> 7);
            own[1] = char(c(3) & 0x0F);
            own[2] = char(c(4) >> 4);
            device.setLoopBytes(own);
            alertTimeHigh = c(3) >> 4;
            store(block);
        }
        break;
    case 89:
        if (needs(1) && quint8(data.at(0)) < kEntries)
            *payload = entry(quint8(data.at(0)));
        else
            *result = kResultFailed;
        break;
    case 90:
        if (needs(1 + kEntrySize) && quint8(data.at(0)) < kEntries) {
            QByteArray block = device.configuration();
            block.replace(TimetableAt + kEntrySize * quint8(data.at(0)), kEntrySize, data.mid(1, kEntrySize));
            store(block);
        } else {
            *result = kResultFailed;
        }
        break;
    case 91: {
        const quint16 crc = crc16(timetableBytes());
        payload->append(char(crc & 0xFF)).append(char(crc >> 8));
        break;
    }
    case 92: {
        const quint32 time = device.deviceTime();
        for (int i = 0; i < 4; ++i)
            payload->append(char(time >> (8 * i)));
        payload->append(2, '\0');
        break;
    }
    case 93:
        // Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would
        // run into the sign bit.
        if (needs(4))
            device.setDeviceTime(quint32(quint8(data.at(0))) | quint32(quint8(data.at(1))) << 8
                                 | quint32(quint8(data.at(2))) << 16 | quint32(quint8(data.at(3))) << 24);
        break;
    case 94: *payload = correction(); break;
    default: // 95
        if (needs(2))
            device.setCorrection(qint16(quint16(quint8(data.at(0))) | quint16(quint8(data.at(1))) << 8));
        break;
    }
    return true;
}

} // namespace corvalde::sim
