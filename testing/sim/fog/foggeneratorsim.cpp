/*
 * Simulates a fog generator that answers requests from a set of stored values and can be switched
 * into its boot loader. FogGeneratorSim cuts frames with takeFrame and sends what answer returns;
 * answer checks the frame, applies the configured faults and lets deviceData read or change the
 * state. An executed Reset turns on boot mode, where BootLoaderLogic cuts and answers the frames
 * until the image is finished. The mode is looked up for every frame, so the format can change in
 * the middle of the input.
 */
#include "testing/sim/fog/foggeneratorsim.h"

#include <QDateTime>
#include <QtEndian>
#include <algorithm>

#include "common/core/crc16.h"

namespace corvalde::sim {

namespace {

// Command bytes of the device protocol.
enum Command : quint8 {
    Reset = 0x10,
    ReadControlBoard = 0x11,
    ReadTime = 0x12,
    SetTime = 0x13,
    LogRewind = 0x14,
    LogRead = 0x15,
    ReadConsumable = 0x16,
    ReadDip = 0x17,
    ReadConfiguration = 0x18,
    WriteConfiguration = 0x19,
    ReadLastTimeSetting = 0x1A,
    ReadCorrection = 0x1B,
    ReadTimeSync = 0x1C,
    SetTimeCorrection = 0x1D,
    UpdateTime = 0x20,
    UpdateDip = 0x21,
    ReadStatus = 0x22,
};

// Request payload sizes; a request of another size is refused.
int payloadSizeOf(quint8 command)
{
    switch (command) {
    case SetTime: return 4;
    case LogRead: return 1;
    case WriteConfiguration: return FogGeneratorLogic::kBlockSize;
    case SetTimeCorrection: return 8;
    // Unknown commands land here too: with a payload they are refused for its size, without one by
    // deviceData.
    default: return 0;
    }
}

// Control board, stand-alone layout: serial 1234, made 01.03.2021, firmware
// 02 (byte 8) and 06 (byte 11), hardware version 531 (bytes 9-10).
const char kControlBoard[] = "d2040000 802e3c60 02 1302 06";
// Container: serial 5678, made 15.06.2021, 500 ml used of 30 x 50 ml, liquid 3.
const char kConsumable[] = "2e160000 80edc760 f401 1e 03";
// Run time: device 360000 s, pump 5400 s, 12 launches.
const char kRunTime[] = "407e0500 18150000 0c000000";
// The stored timetable entry: 01.03.2021-31.03.2021, 08:00-20:00, Monday to Friday.
const char kTimetableEntry[] = "48ff491d 3c12c01f";
constexpr quint32 kLastSetting = 1796119200; // 01.12.2026 10:00
constexpr quint32 kWriteTime = 1614515400;   // 28.02.2021 12:30
// 01.03.2021 00:00, the start of the sample log.
constexpr quint32 kFirstEventTime = 1614556800;
constexpr int kEvents = 150; // two full parts and a short one

QByteArray u32le(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

quint32 readU32(const QByteArray &b, int pos)
{
    // Reads four bytes without a check of its own; the payload size test in answer ensures they
    // are there.
    return qFromLittleEndian<quint32>(b.constData() + pos);
}

QList<FogGeneratorLogic::Event> sampleEvents()
{
    // Power-up with device info, initialisation done, launch inputs normal,
    // tamper open and closed, DIP setting, 12 V normal.
    static const struct { quint16 code; quint32 parameter; } kCycle[] = {
        {10, 0x06021302}, {19, 0}, {22, 0}, {32, 0}, {50, 0}, {51, 0}, {52, 0x29}, {53, 0},
    };
    QList<FogGeneratorLogic::Event> events;
    // Counters start at 1 and events are 600 s apart. The eight codes repeat, so the last event (i
    // = 149) takes entry 5, code 51, and lies 89400 s after the first.
    for (int i = 0; i < kEvents; ++i) {
        const auto &c = kCycle[i % (sizeof kCycle / sizeof kCycle[0])];
        events.append({quint32(i + 1), kFirstEventTime + quint32(i) * 600, c.parameter, c.code});
    }
    return events;
}

} // namespace

FogGeneratorLogic::FogGeneratorLogic()
    : m_lastSetting(kLastSetting)
    , m_correction(-120)
    , m_dip(0x09) // T1 and TURBO on
    , m_statusByte(0x04) // bytes 1-2 carry the correction
    , m_controlBoard(QByteArray::fromHex(kControlBoard))
    , m_consumable(QByteArray::fromHex(kConsumable))
    , m_runTime(QByteArray::fromHex(kRunTime))
    , m_events(sampleEvents())
    , m_loopBytes(QByteArray::fromHex("01010000")) // timetable on, 1 s, relay 2 off, both written
{
    // A stand-alone device's block: mode bytes 0x00C-0x00F not written,
    // custom duration 160 s, Turbo, Eco and Mute off, constant output.
    QByteArray block(kBlockSize, char(0xFF));
    // Each replacement is as long as the range it replaces; otherwise the block would change size
    // and the later offsets would shift.
    block.replace(0x000, 4, "GLT2");
    block.replace(0x004, 4, u32le(1));
    block.replace(0x008, 4, u32le(kWriteTime));
    block.replace(0x010, 6, QByteArray::fromHex("080000 0001a0"));
    block.replace(0x280, 8, QByteArray::fromHex(kTimetableEntry));
    // Comes last, since the CRC has to cover all the values set above.
    sealBlock(block);
    m_configuration = block;
}

void FogGeneratorLogic::sealBlock(QByteArray &block)
{
    // The CRC takes the last two bytes and covers all before them, so the block must be kBlockSize
    // long and has to be sealed again after a change.
    const quint16 crc = crc16(block, 0, kBlockSize - 2);
    block[kBlockSize - 2] = char(crc & 0xFF);
    block[kBlockSize - 1] = char(crc >> 8);
}

quint32 FogGeneratorLogic::deviceTime() const
{
    const QDateTime now = QDateTime::currentDateTime();
    // The local date and time are read as if they were UTC, so 10:00 on the wall clock gives the
    // seconds of 10:00 UTC. The device thus counts local time without a zone.
    return quint32(QDateTime(now.date(), now.time(), Qt::UTC).toSecsSinceEpoch() + m_clockOffset);
}

void FogGeneratorLogic::setDeviceTime(quint32 seconds)
{
    // deviceTime() already includes the present offset, so only the difference is added: a device
    // at 1000 set to 1600 gains 600. The signed 64-bit difference also lets the clock go back.
    m_clockOffset += qint64(seconds) - qint64(deviceTime());
    m_lastSetting = seconds;
}

bool FogGeneratorLogic::takeFrame(QByteArray &input, QByteArray *frame) const
{
    if (m_bootMode)
        return BootLoaderLogic::takeFrame(input, frame);
    for (;;) {
        const int start = input.indexOf(char(0xFA));
        if (start < 0) {
            input.clear();
            return false;
        }
        input.remove(0, start);
        if (input.size() < 3)
            return false;
        // LEN is two bytes wide here, against one in the boot loader, and counts command, payload
        // and CRC. The shortest request has LEN 3 and is 6 bytes long.
        const int len = quint8(input.at(1)) | (quint8(input.at(2)) << 8);
        // Only the start byte goes, as a real frame may begin inside the supposed one. Without the
        // upper limit, a stray 0xFA could hold up the input until tens of thousands of bytes had
        // come in.
        if (len < 3 || len > kMaxRequestLen) {
            input.remove(0, 1); // noise that happens to hold 0xFA
            continue;
        }
        if (input.size() < len + 3)
            return false;
        *frame = input.left(len + 3);
        input.remove(0, len + 3);
        return true;
    }
}

QByteArray FogGeneratorLogic::frameOf(quint8 status, const QByteArray &data, bool corruptCrc)
{
    QByteArray f;
    const int len = data.size() + 3;
    f.append(char(0xFA));
    f.append(char(len & 0xFF));
    f.append(char(len >> 8));
    f.append(char(status));
    f.append(data);
    // Covers everything after the start byte, LEN included.
    quint16 crc = crc16(f, 1, f.size());
    if (corruptCrc)
        crc ^= 0x5A5A;
    appendCrc16(f, crc);
    return f;
}

QByteArray FogGeneratorLogic::logStream() const
{
    QByteArray stream;
    // The size so far is the offset of the next record, so changing the order or number of events
    // changes the CRC of those that follow.
    for (const Event &e : m_events)
        stream.append(encodeRecord(e, quint32(stream.size())));
    return stream;
}

QByteArray FogGeneratorLogic::encodeRecord(const Event &event, quint32 offset)
{
    QByteArray r = u32le(event.counter) + u32le(event.time) + u32le(event.parameter);
    r.append(char(event.code & 0xFF));
    r.append(char(event.code >> 8));
    // The offset goes into the CRC but not into the record. Records are 16 bytes long, so the
    // third is checked with offset 32 and fails if it is read at another place.
    appendCrc16(r, crc16(u32le(offset) + r));
    return r;
}

void FogGeneratorLogic::storeConfiguration(const QByteArray &block)
{
    QByteArray stored = block;
    // A loop device keeps its own four bytes here, whatever the written block holds.
    if (m_loopDevice && m_loopBytes.size() == 4)
        stored.replace(0x00C, 4, m_loopBytes);
    // Flips one bit so that the block read back differs from the one written. The two CRC bytes
    // are left out of the range.
    if (m_readBackChange >= 0 && m_readBackChange < kBlockSize - 2)
        stored[m_readBackChange] = char(stored.at(m_readBackChange) ^ 0x01);
    // A changed block gets a matching CRC again, so the difference shows in the data alone. An
    // unchanged one is kept with the CRC it came with.
    if (m_loopDevice || m_readBackChange >= 0)
        sealBlock(stored);
    m_configuration = stored;
    ++m_writes;
}

QByteArray FogGeneratorLogic::deviceData(quint8 command, const QByteArray &payload, bool *known)
{
    *known = true;
    switch (command) {
    case Reset:
    case UpdateTime:
    case UpdateDip:
        return QByteArray();
    case ReadControlBoard:
        return m_controlBoard;
    case ReadTime:
    case ReadTimeSync:
        return u32le(deviceTime());
    case SetTime:
    case SetTimeCorrection: {
        // Both commands begin with the time; the correction follows in the next four bytes.
        setDeviceTime(readU32(payload, 0));
        if (command == SetTimeCorrection)
            m_correction = qint32(readU32(payload, 4));
        return QByteArray();
    }
    case LogRewind:
        // Just counted: each LogRead names its own part, so there is no read position to put back.
        ++m_rewinds;
        return QByteArray();
    case LogRead:
        // A part beyond the end of the stream comes back empty, and the last one may be short.
        return logStream().mid(quint8(payload.at(0)) * kBlockSize, kBlockSize);
    case ReadConsumable:
        return m_consumable;
    case ReadDip:
        return QByteArray(1, char(m_dip));
    case ReadConfiguration:
        return m_configuration;
    case WriteConfiguration:
        storeConfiguration(payload);
        return QByteArray();
    case ReadLastTimeSetting:
        return u32le(m_lastSetting);
    case ReadCorrection:
        return u32le(quint32(m_correction));
    case ReadStatus: {
        QByteArray status(1, char(m_statusByte));
        // Only the low 16 bits fit, low byte first: -120 is sent as 88 FF. ReadCorrection sends
        // all 32.
        status.append(char(m_correction & 0xFF));
        status.append(char((m_correction >> 8) & 0xFF));
        return status + m_runTime;
    }
    default:
        *known = false;
        return QByteArray();
    }
}

QByteArray FogGeneratorLogic::answer(const QByteArray &frame, bool corruptCrc)
{
    if (m_bootMode) {
        // A packet handed in whole may claim more than it holds.
        if (frame.size() < 2 || frame.size() < quint8(frame.at(1)) + 2)
            return QByteArray();
        const QByteArray a = m_boot.answer(frame, corruptCrc);
        // Checked after the answer is built, so the closing command is still answered in the boot
        // loader's format.
        if (m_boot.finished())
            m_bootMode = false; // the new firmware starts
        return a;
    }
    if (frame.size() < 6 || quint8(frame.at(0)) != 0xFA)
        return QByteArray();
    const int len = quint8(frame.at(1)) | (quint8(frame.at(2)) << 8);
    if (len < 3 || frame.size() < len + 3)
        return QByteArray();
    // A frame has LEN + 3 bytes, the last two being the CRC: with LEN 3 it is at positions 4 and
    // 5.
    const int crcPos = len + 1;
    if (crc16(frame, 1, crcPos) != storedCrc16(frame, crcPos))
        return QByteArray();
    const quint8 command = quint8(frame.at(3));
    const QByteArray payload = frame.mid(4, len - 3);
    // Comes before deviceData, so a silenced command changes nothing either.
    if (m_silent.contains(command))
        return QByteArray();

    // A configured status ends the request before it is carried out, except 0xE0, which goes out
    // with the usual data after the command has taken effect.
    quint8 status = m_statusFor.value(command, kAccepted);
    if (status != kAccepted && status != 0xE0)
        return frameOf(status, QByteArray(), corruptCrc);
    if (payload.size() != payloadSizeOf(command))
        return frameOf(kRefused, QByteArray(), corruptCrc);
    bool known = false;
    QByteArray data = deviceData(command, payload, &known);
    if (!known)
        return frameOf(kRefused, QByteArray(), corruptCrc);
    // Cut after the command has run and before frameOf, so LEN and CRC match the shortened data.
    if (m_shortPayload.contains(command))
        data = data.left(m_shortPayload.value(command));
    // The answer to Reset itself still has the two-byte LEN; the next frame is taken in the boot
    // loader's format.
    if (command == Reset)
        m_bootMode = true;
    return frameOf(status, data, corruptCrc);
}

namespace {
// Byte 3 of a request (FA LEN(u16) command ...) is its command.
bool hasCommand(const QByteArray &frame, quint8 command)
{
    return frame.size() > 3 && quint8(frame.at(3)) == command;
}
} // namespace

int FogGeneratorSim::requestCount(quint8 command) const
{
    const QList<QByteArray> &all = requests();
    return int(std::count_if(all.cbegin(), all.cend(), [command](const QByteArray &r) { return hasCommand(r, command); }));
}

QByteArray FogGeneratorSim::lastRequest(quint8 command) const
{
    const QList<QByteArray> &all = requests();
    // Searches from the newest back; the result is empty if the command was never requested.
    for (int i = all.size() - 1; i >= 0; --i) {
        if (hasCommand(all.at(i), command))
            return all.at(i);
    }
    return QByteArray();
}

void FogGeneratorSim::processInput(QByteArray &input)
{
    QByteArray frame;
    while (m_logic.takeFrame(input, &frame)) {
        if (!acceptRequest(frame))
            continue;
        // Noted before the call because answer may leave boot mode. Comparing the two states emits
        // the signal once per finished image, after its last answer is sent; the image stays
        // readable until a new transfer starts.
        const bool booting = m_logic.inBootLoader();
        const QByteArray a = m_logic.answer(frame, corruptCrc());
        if (!a.isEmpty())
            sendAnswer(a);
        if (booting && !m_logic.inBootLoader())
            emit imageComplete(m_logic.bootLoader().image());
    }
}

} // namespace corvalde::sim
