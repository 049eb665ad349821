/*
 * Plays a loop coordinator's side of the line. processInput cuts stuffed requests out of the
 * incoming bytes, handle chooses a result byte and payload, and answerFrame packs them for
 * sending. handle tries the poll codes first, then the fixed commandAnswers, then handleCommand,
 * which reads and changes the public tables. Device lists, device states and the log do not fit
 * that path: they are queued in pendingEvents and leave with later 'i' polls. A restart request
 * that matches firmwareMode is answered first; then the line belongs to the boot loader until it
 * finishes or a request mark appears.
 */
#include "testing/sim/loop/loopcoordinatorsim.h"

#include "common/core/crc16.h"

namespace corvalde::sim {

namespace {
constexpr char kEscape = char(0xC0);
constexpr char kRequestMark = char(0xC1); // start and end of a request, end of an answer
constexpr char kAnswerMark = char(0xC2);
// 7 bytes from the start mark to PARAM, 2 of CRC and 81 of data, doubled, plus the end mark: 181
// bytes.
constexpr int kLongestRequest = 2 * (7 + 2 + 81) + 1; // every byte stuffed, the end byte
constexpr int kLongestPayload = 194;                  // LEN 195

// Unsigned, because a plain char may be negative, which would spoil the comparisons with 0xC0 and
// the shifts. The index must lie inside the array, so callers check sizes first.
quint8 byteAt(const QByteArray &b, int i)
{
    return quint8(b.at(i));
}
} // namespace

// The map key and byte 0 of a record both hold the address and have to agree; registration and
// command 107 keep it so.
LoopCoordinatorSim::LoopCoordinatorSim(QObject *parent) : SimDevice(parent)
{
    // A smoke detector at 5 (ID 1001, version 0205, made 11.22, light
    // indication, channel 1) and a sounder at 17.
    devices.insert(5, QByteArray::fromHex("0503e90300000502 0b16 40 01"));
    // ID 1234 (d2 04, low byte first), model byte 0x11, the 17 that handleOutputCommand takes for
    // a sounder.
    devices.insert(17, QByteArray::fromHex("1111d2040000 0101 0116 20 03"));
    for (auto &output : relayScripts)
        for (QByteArray &script : output)
            script = QByteArray(kScriptSize, '\0');
}

// plain must not be empty. The first byte is a real mark and stays bare: C1 12 C2 becomes C1 12 C0
// 02.
QByteArray LoopCoordinatorSim::stuff(const QByteArray &plain)
{
    QByteArray out(1, plain.at(0));
    for (int i = 1; i < plain.size(); ++i) {
        const quint8 b = byteAt(plain, i);
        if (b >= 0xC0 && b <= 0xC2) {
            out.append(kEscape);
            out.append(char(b - 0xC0));
        } else {
            out.append(char(b));
        }
    }
    return out;
}

// LEN counts the result byte and the payload, so an answer without payload has LEN 1. It is a
// single byte, which limits the payload to 254.
QByteArray LoopCoordinatorSim::answerFrame(quint8 type, quint8 address, quint8 sequence, quint8 result,
                                           const QByteArray &payload, bool corruptCrc)
{
    QByteArray f;
    f.append(kAnswerMark);
    f.append(char(type));
    f.append(char(address));
    f.append(char(sequence));
    f.append(char(payload.size() + 1));
    f.append(char(result));
    f.append(payload);
    // Taken before stuffing and without the mark; the receiver has to unstuff before it checks.
    quint16 crc = crc16(f, 1, f.size());
    // Flips the lowest bit of both CRC bytes, so neither matches.
    if (corruptCrc)
        crc ^= 0x0101;
    f.append(char(crc & 0xFF));
    f.append(char(crc >> 8));
    // The end mark is added after stuffing, otherwise it would be escaped and the frame would have
    // no end.
    return stuff(f) + kRequestMark;
}

// True means that something was cut off and the caller should call again, even when *plain is
// empty; false means that more bytes are needed.
bool LoopCoordinatorSim::takeRequest(QByteArray &input, QByteArray *raw, QByteArray *plain)
{
    plain->clear();
    const int start = input.indexOf(kRequestMark);
    if (start < 0) {
        input.clear();
        return false;
    }
    input.remove(0, start);
    const int end = input.indexOf(kRequestMark, 1);
    if (end < 0) {
        // No other mark is in the input here, so the next call starts at a mark among new bytes or
        // drops everything.
        if (input.size() > kLongestRequest) // no end byte will come for this one
            input.remove(0, 1);
        return false;
    }
    QByteArray frame(1, kRequestMark);
    bool broken = false;
    for (int i = 1; i < end && !broken; ++i) {
        const quint8 b = byteAt(input, i);
        // A bare answer mark cannot occur inside a stuffed request. A bare C1 cannot turn up here
        // either, since end is the first one after the start.
        if (b == 0xC2) {
            broken = true;
        } else if (b == 0xC0) {
            // An escape needs a following byte of 0 to 2 before the end mark; C0 01 gives back C1.
            if (i + 1 >= end || byteAt(input, i + 1) > 2)
                broken = true;
            else
                frame.append(char(0xC0 + byteAt(input, ++i)));
        } else {
            frame.append(char(b));
        }
    }
    // LEN counts CMD, PARAM and data. The shortest request has LEN 2 and 2 + 7 = 9 bytes, so later
    // code may read bytes 0 to 6 unchecked.
    if (broken || frame.size() < 9 || frame.size() != byteAt(frame, 4) + 7) {
        // Not a request up to here (a lost start, say): look again from the mark found.
        input.remove(0, end);
        // The mark at end stays in the input, as it may be the start of the next request. Taking
        // it away would lose that request too.
        return true;
    }
    *raw = input.left(end + 1);
    // With a plausible length the second mark was the end of this request, so it goes as well,
    // whether or not the CRC holds.
    input.remove(0, end + 1);
    const int n = frame.size();
    if (crc16(frame, 1, n - 2) == quint16(byteAt(frame, n - 2) | byteAt(frame, n - 1) << 8))
        *plain = frame;
    return true;
}

bool LoopCoordinatorSim::isStateRefresh(const QByteArray &request)
{
    return request.size() >= 7 && byteAt(request, 5) == 106 && byteAt(request, 6) >= 10 && byteAt(request, 6) <= 19;
}

// Counts from m_decoded, so requests that acceptRequest turned down are included.
int LoopCoordinatorSim::stateRefreshes(quint8 coordinator) const
{
    int n = 0;
    for (const QByteArray &r : m_decoded)
        n += isStateRefresh(r) && byteAt(r, 2) == coordinator ? 1 : 0;
    return n;
}

// The length byte covers address, code, parameter, result and status: 15 status bytes give a body
// of 19 and a record of 20.
void LoopCoordinatorSim::queueDeviceStatus(quint8 address, const QByteArray &status)
{
    QByteArray record;
    record.append(char(4 + status.size())); // short form: body length
    record.append(char(address));
    record.append(char(kDeviceStatusCode));
    record.append(char(0));
    record.append(char(kResultDone));
    record.append(status);
    pendingEvents.append(record);
}

// Same layout as a device status record, with address 0 standing for the coordinator itself.
void LoopCoordinatorSim::queueRecord(quint8 code, quint8 param, quint8 result, const QByteArray &data)
{
    QByteArray record;
    record.append(char(4 + data.size()));
    record.append(char(0));
    record.append(char(code));
    record.append(char(param));
    record.append(char(result));
    record.append(data);
    pendingEvents.append(record);
}

void LoopCoordinatorSim::presentLoopBoardLoader()
{
    firmwareMode = FirmwareMode::LoopBoard;
    QByteArray id("RELE-ASH-BOOT v.1.01");
    // The text has 20 characters, so 12 spaces bring it to 32.
    id.append(32 - id.size(), ' ');
    m_boot.setIdentification(id);
    m_boot.setCompleteOnShortBlock(true);
}

bool LoopCoordinatorSim::isCoordinator(quint8 address) const
{
    return address == coordinatorAddress || otherCoordinators.contains(address);
}

// True while the loader keeps the line and waits for more bytes. On false the rest of input is
// left for takeRequest.
bool LoopCoordinatorSim::processBootInput(QByteArray &input)
{
    for (;;) {
        // The application's frames again: the link gave up, the device restarts normally.
        if (!input.isEmpty() && input.at(0) == kRequestMark) {
            m_inBoot = false;
            return false;
        }
        QByteArray frame;
        if (!BootLoaderLogic::takeFrame(input, &frame))
            return true;
        // A frame turned down here is used up without an answer and does not reach the loader.
        if (!acceptRequest(frame))
            continue;
        const QByteArray a = m_boot.answer(frame, corruptCrc());
        if (!a.isEmpty())
            sendAnswer(a);
        // Checked after sending, so the last frame of an image still gets its answer.
        if (m_boot.finished()) {
            m_inBoot = false;
            return false;
        }
    }
}

void LoopCoordinatorSim::processInput(QByteArray &input)
{
    if (m_inBoot && processBootInput(input))
        return;
    QByteArray raw;
    QByteArray plain;
    while (takeRequest(input, &raw, &plain)) {
        if (plain.isEmpty())
            continue; // a damaged request: the coordinator stays silent
        // Noted before acceptRequest, so decodedRequests also shows requests that got no answer.
        m_decoded.append(plain);
        if (!acceptRequest(raw))
            continue;
        quint8 result = kResultDone;
        QByteArray payload;
        // Addressed to a coordinator that is not simulated here.
        if (!handle(plain, &result, &payload))
            continue;
        sendAnswer(answerFrame(byteAt(plain, 1), byteAt(plain, 2), byteAt(plain, 3), result, payload, corruptCrc()));
        const quint8 code = byteAt(plain, 5);
        // Switching only after sendAnswer lets the restart be confirmed in the coordinator's own
        // framing.
        if (byteAt(plain, 6) == kPollParam
            && ((code == 'r' && firmwareMode == FirmwareMode::Coordinator)
                || (code == 'o' && firmwareMode == FirmwareMode::LoopBoard))) {
            m_inBoot = true;
            // Bytes already received behind the restart request belong to the loader. If it gives
            // the line back at once, the loop goes on with what is left.
            if (processBootInput(input))
                return;
        }
    }
}

bool LoopCoordinatorSim::handle(const QByteArray &plain, quint8 *result, QByteArray *payload)
{
    if (!isCoordinator(byteAt(plain, 2)))
        return false;
    const quint8 code = byteAt(plain, 5);
    const quint8 param = byteAt(plain, 6);
    // LEN minus CMD and PARAM; takeRequest has matched LEN with the frame size, so the CRC is not
    // part of data.
    const QByteArray data = plain.mid(7, byteAt(plain, 4) - 2);
    *result = kResultDone;
    if (param == kPollParam) {
        switch (code) {
        case 'o':
            return true;
        case 'r':
            ++m_restarts;
            return true;
        case 'a':
            *payload = coordinatorRecord;
            return true;
        case 'b':
            *payload = deviceBitmap();
            return true;
        case 'c':
            if (data.size() == 1 && devices.contains(byteAt(data, 0)))
                *payload = devices.value(byteAt(data, 0));
            else
                *result = kResultFailed;
            return true;
        // Reading is destructive: the records handed over here are gone from pendingEvents.
        case 'i':
            *payload = QByteArray(1, char(status)) + takeEvents();
            return true;
        case 'q':
            *payload = voltages;
            return true;
        case 's':
            *payload = clock;
            return true;
        // Other codes with the poll parameter are treated like ordinary commands below.
        default:
            break;
        }
    }
    // Looked up by code alone, whatever the parameter. "0505" gives result 5 and payload 05; an
    // empty entry counts as none. Poll codes answered above do not get here.
    const auto it = commandAnswers.constFind(code);
    if (it != commandAnswers.constEnd() && !it->isEmpty()) {
        *result = byteAt(*it, 0);
        *payload = it->mid(1);
        return true;
    }
    // The return value is not needed: a command without handling keeps result done and an empty
    // payload.
    handleCommand(byteAt(plain, 1), code, param, data, result, payload);
    return true;
}

namespace {
// The record needs at least 6 bytes. Bytes e9 03 00 00 give 1001; the casts come before the shifts
// so that the top byte cannot overflow an int.
quint32 idOf(const QByteArray &record)
{
    return quint32(byteAt(record, 2)) | quint32(byteAt(record, 3)) << 8 | quint32(byteAt(record, 4)) << 16
           | quint32(byteAt(record, 5)) << 24;
}

constexpr quint8 kTypeById = 0x12;
constexpr quint8 kNoAddress = 0xFF;
constexpr int kStatusSize = 15;
constexpr int kLogRecordSize = 16;
} // namespace

// *result arrives as done, so the cases set it only for something else. True means handled, which
// includes a refusal.
bool LoopCoordinatorSim::handleCommand(quint8 type, quint8 code, quint8 param, const QByteArray &data,
                                       quint8 *result, QByteArray *payload)
{
    const auto refuse = [result](quint8 r) {
        *result = r;
        return true;
    };
    // These go first because they claim 80 and up for their own devices; 80 and 81 for other
    // addresses fall through to the shock detector cases.
    if (handleOutputCommand(code, data, result, payload) || handleFogCommand(code, data, result, payload))
        return true;
    switch (code) {
    case 2: { // reset a registration, by ID
        if (type != kTypeById || data.size() < 4)
            return refuse(kResultFailed);
        const quint32 id = quint32(byteAt(data, 0)) | quint32(byteAt(data, 1)) << 8 | quint32(byteAt(data, 2)) << 16
                           | quint32(byteAt(data, 3)) << 24;
        for (auto d = devices.begin(); d != devices.end(); ++d) {
            if (idOf(*d) == id) {
                // Copied before erase makes d invalid. Address FF keeps command 107 from
                // registering the device again; it takes command 100 with a new address.
                QByteArray freed = *d;
                freed[0] = char(kNoAddress);
                waitingDevices.append(freed);
                devices.erase(d);
                return true;
            }
        }
        // Already waiting, so a repeated reset succeeds too.
        for (const QByteArray &w : qAsConst(waitingDevices))
            if (idOf(w) == id)
                return true;
        return refuse(kResultNotDone);
    }
    case 3: // supply voltage of a device
        if (data.isEmpty() || !devices.contains(byteAt(data, 0)))
            return refuse(kResultWrongAddress);
        payload->append(char(deviceVoltages.value(byteAt(data, 0), defaultDeviceVoltage)));
        return true;
    case 80: { // a shock detector's settings
        if (data.size() < 2 || !shockSettings.contains(byteAt(data, 0)))
            return false; // no shock detector there: a plain device command
        const quint8 address = byteAt(data, 0);
        QByteArray state = deviceStates.value(address, QByteArray(kStatusSize, '\0')).leftJustified(kStatusSize, '\0');
        // Bits 0 and 7 stay, the settings byte goes in between. Setting 05 on a state byte 81
        // (hex) gives 0A | 81 = 8B, from which command 81 reads 05 again.
        state[4] = char((byteAt(state, 4) & 0x81) | ((byteAt(data, 1) << 1) & 0x7E));
        deviceStates.insert(address, state);
        // Address, settings byte and four detail bytes; a shorter command leaves the stored
        // details alone.
        if (data.size() >= 6)
            shockSettings.insert(address, data.mid(2, 4));
        return true;
    }
    case 81: { // a shock detector's detailed settings
        if (data.isEmpty() || !shockSettings.contains(byteAt(data, 0)))
            return false;
        const quint8 address = byteAt(data, 0);
        const QByteArray state =
            deviceStates.value(address, QByteArray(kStatusSize, '\0')).leftJustified(kStatusSize, '\0');
        payload->append(char((byteAt(state, 4) >> 1) & 0x1F));
        payload->append(shockSettings.value(address).leftJustified(4, '\0', true));
        return true;
    }
    case 97:
        *payload = coordinatorRecord;
        return true;
    // The answer itself only says "started". With nobody waiting, the end record is still queued.
    case 99: // the waiting devices, then the end record
        *result = kResultStarted;
        for (const QByteArray &w : qAsConst(waitingDevices))
            queueRecord(code, param, kResultStarted, w);
        queueRecord(code, param, kResultDone);
        return true;
    case 100:
        return registerDevice(data, result, payload);
    // The device is dropped for good, not moved to waitingDevices as 2 and 110 do.
    case 102: // delete the device of an address
        if (data.isEmpty() || devices.remove(byteAt(data, 0)) == 0)
            return refuse(kResultWrongAddress);
        return true;
    // The answer frame still echoes the old address from the request, while the payload carries
    // the new one, which the next request must use.
    case 104: // report or set the coordinator's address
        if (!data.isEmpty())
            coordinatorAddress = byteAt(data, 0);
        payload->append(char(coordinatorAddress));
        return true;
    case 106: // every device reports its state
        for (auto d = devices.constBegin(); d != devices.constEnd(); ++d)
            queueDeviceStatus(d.key(), deviceStates.value(d.key(), QByteArray(kStatusSize, '\0')));
        return true;
    case 107: // clear and register every device that has an address
        // Backwards, so that removeAt does not shift entries still to be visited. Of two waiting
        // devices with the same address the later one is registered.
        for (int i = waitingDevices.size() - 1; i >= 0; --i) {
            const QByteArray w = waitingDevices.at(i);
            if (byteAt(w, 0) != kNoAddress && !devices.contains(byteAt(w, 0))) {
                devices.insert(byteAt(w, 0), w);
                waitingDevices.removeAt(i);
            }
        }
        return true;
    case 110: // clear the memory: the devices wait again, with their addresses
        for (const QByteArray &d : qAsConst(devices))
            waitingDevices.append(d);
        devices.clear();
        return true;
    case 112:
        *payload = fullStatus;
        return true;
    case 113:
        *payload = voltages;
        return true;
    case 115:
        // The present clock value sets the length, 7 bytes by default; extra bytes are cut off.
        if (data.size() < clock.size())
            return refuse(kResultFailed);
        clock = data.left(clock.size());
        *payload = clock;
        return true;
    case 116: // the event log, then the end record
        *result = kResultStarted;
        for (const QByteArray &r : qAsConst(eventLog))
            queueRecord(code, param, kResultStarted, r.leftJustified(kLogRecordSize, '\0', true));
        queueRecord(code, param, kResultDone);
        return true;
    case 117:
        eventLog.clear();
        return true;
    case 118: { // output, script
        // Both indexes are checked before they reach the fixed-size arrays.
        if (data.size() < 2 || byteAt(data, 0) >= kRelayOutputs || byteAt(data, 1) >= kRelayScripts)
            return refuse(kResultFailed);
        const int output = byteAt(data, 0);
        payload->append(char(relayConfig[output]));
        payload->append(relayScripts[output][byteAt(data, 1)]);
        return true;
    }
    case 119: { // output, configuration, script, the 64 script bytes
        // At least 3 + 64 = 67 bytes, so the stored script is always full length.
        if (data.size() < 3 + kScriptSize || byteAt(data, 0) >= kRelayOutputs || byteAt(data, 2) >= kRelayScripts)
            return refuse(kResultFailed);
        const int output = byteAt(data, 0);
        relayConfig[output] = byteAt(data, 1);
        relayScripts[output][byteAt(data, 2)] = data.mid(3, kScriptSize);
        return true;
    }
    default:
        return false;
    }
}

// 100: address [model [ID, low byte first]].
bool LoopCoordinatorSim::registerDevice(const QByteArray &data, quint8 *result, QByteArray *payload)
{
    // Unlike the refusals in handleCommand, these carry a detail byte as payload.
    const auto refuse = [result, payload](quint8 detail) {
        *result = kResultRefused;
        payload->append(char(detail));
        return true;
    };
    if (data.isEmpty()) {
        *result = kResultFailed;
        return true;
    }
    const quint8 address = byteAt(data, 0);
    if (devices.contains(address))
        return refuse(kRefusedAddressTaken);
    int chosen = -1;
    for (int i = 0; i < waitingDevices.size() && chosen < 0; ++i) {
        const QByteArray &w = waitingDevices.at(i);
        // With an ID the device must match it, and a different model is then refused. With 2 to 5
        // bytes the first waiting device of that model is taken, with the address alone the first
        // of any model.
        if (data.size() >= 6) {
            if (idOf(w) != idOf(data)) // the ID stands at bytes 2..5 of both
                continue;
            if (byteAt(w, 1) != byteAt(data, 1))
                return refuse(kRefusedOtherModel);
        } else if (data.size() >= 2 && byteAt(w, 1) != byteAt(data, 1)) {
            continue;
        }
        chosen = i;
    }
    if (chosen < 0)
        return refuse(kRefusedTimeout);
    QByteArray record = waitingDevices.takeAt(chosen);
    // Byte 0 takes the new address, to agree with the map key.
    record[0] = char(address);
    devices.insert(address, record);
    *payload = record;
    return true;
}

// Bit 0 of byte 0 is address 1. Address 5 sets bit 4 of byte 0, address 17 bit 0 of byte 2,
// address 250 bit 1 of byte 31.
QByteArray LoopCoordinatorSim::deviceBitmap() const
{
    QByteArray bits(32, '\0');
    for (auto it = devices.constBegin(); it != devices.constEnd(); ++it) {
        const int a = it.key();
        if (a >= 1 && a <= 250)
            bits[(a - 1) / 8] = char(byteAt(bits, (a - 1) / 8) | 1 << ((a - 1) % 8));
    }
    return bits;
}

QByteArray LoopCoordinatorSim::takeEvents()
{
    QByteArray out;
    // Strictly less, because the status byte goes in front: at most 193 + 1 = 194. Records are not
    // split; of ten 20-byte status records nine go now (180 bytes) and one waits for the next
    // poll.
    while (!pendingEvents.isEmpty() && out.size() + pendingEvents.first().size() < kLongestPayload)
        out += pendingEvents.takeFirst();
    return out;
}

namespace {
constexpr quint8 kModelSounder = 17;
constexpr quint8 kModelOutputBlock = 19;
constexpr quint8 kOutputChannels = 4;
// Behind four channels of two bytes each.
constexpr int kCommonAt = 8;
} // namespace

// False leaves the command to the fog generator and shock detector handling; a failed parameter
// check returns true with kResultFailed.
bool LoopCoordinatorSim::handleOutputCommand(quint8 code, const QByteArray &data, quint8 *result,
                                             QByteArray *payload)
{
    if (code < 81 || code > 85 || data.isEmpty() || !devices.contains(byteAt(data, 0)))
        return false;
    const quint8 address = byteAt(data, 0);
    const quint8 model = byteAt(devices.value(address), 1);
    // An output block takes 81 to 85, a sounder 81 alone.
    if (model != kModelOutputBlock && (model != kModelSounder || code != 81))
        return false;
    if (code == 81) {
        outputModes.insert(address, data.mid(1));
        return true;
    }
    // A reference into the map: a new entry starts empty, gets the default through the size check,
    // and later writes stay stored.
    QByteArray &config = outputConfig[address];
    if (config.size() != defaultOutputConfig.size())
        config = defaultOutputConfig;
    // data: the address, then the command's own bytes; a command short of
    // them is refused as having invalid parameters.
    const quint8 channel = data.size() >= 2 ? byteAt(data, 1) : 0;
    // A missing channel byte was read as 0 and fails here.
    const bool channelOk = channel >= 1 && channel <= kOutputChannels;
    switch (code) {
    case 82: // channel, configuration byte, time byte
        if (data.size() < 4 || !channelOk)
            break;
        // Channel 2 uses bytes 2 and 3, which are c5 05 in the default; command 83 then answers 02
        // c5 05.
        config[2 * (channel - 1)] = data.at(2);
        config[2 * (channel - 1) + 1] = data.at(3);
        return true;
    case 83: // channel
        if (!channelOk)
            break;
        payload->append(char(channel)).append(config.mid(2 * (channel - 1), 2));
        return true;
    case 84: // common byte
        if (data.size() < 2)
            break;
        config[kCommonAt] = data.at(1);
        return true;
    default: // 85: the address alone
        payload->append(config.at(kCommonAt));
        return true;
    }
    *result = kResultFailed;
    return true;
}

// The address must be in devices as well as in fogGenerators, so a deleted or reset generator no
// longer answers here although its store remains.
bool LoopCoordinatorSim::handleFogCommand(quint8 code, const QByteArray &data, quint8 *result, QByteArray *payload)
{
    if (data.isEmpty() || !devices.contains(byteAt(data, 0)))
        return false;
    const auto fog = fogGenerators.find(byteAt(data, 0));
    return fog != fogGenerators.end() && fog->answer(code, data.mid(1), result, payload);
}

} // namespace corvalde::sim
