/*
 * Builds the request frames of the coordinator link and takes the answers apart. A request comes
 * from poll or fromCommand, and buildRequest turns it into wire bytes. On the way back
 * takeAnswerChunk unstuffs each chunk into the receive buffer, and parseAnswer judges the buffer
 * against the request until the frame is bad or good, then decodes it as a command or poll answer.
 * The receive state has to be cleared before each request, while the decode state lives on across
 * answers, so its record keeps fields the latest answer did not set.
 */
#include "varnock/link/coordinatorframe.h"

#include <QLoggingCategory>
#include <QtEndian>

#include <cstring>

#include "common/core/crc16.h"
#include "common/core/radioframe.h"

Q_LOGGING_CATEGORY(lcCoordinatorFrame, "CoordinatorFrame")

namespace {
using F = CoordinatorFrame;

// Offsets in an answer.
constexpr int kType = 1;
constexpr int kAddress = 2;
constexpr int kSequence = 3;
constexpr int kLength = 4;
// The length byte counts this byte and the payload: with 4 the payload takes offsets 6 to 8 and
// the CRC follows at 9 and 10.
constexpr int kResult = 5;
constexpr int kPayload = 6;

const char kReceiveError[] = "Ошибка приема";

// Inside an answer only C0 is special: C0 x stands for x ^ C0, whatever x,
// and a C0 that ends a chunk pairs with the next chunk's first byte.
using Stuffing = corvalde::RadioStuffingRules;
constexpr Stuffing kCoordinatorAnswerStuffing{Stuffing::WideEscape::Xored, Stuffing::LastEscape::Held, false};

quint8 at(const QByteArray &bytes, int i)
{
    return quint8(bytes.at(i));
}

void storeByte(AnswerReceiveState &state, quint8 byte, bool *stored = nullptr)
{
    // rxLength, not the size of rxBuffer, tells how much is received; bytes beyond the room are
    // dropped.
    const bool room = state.rxLength < state.rxBuffer.size();
    if (room)
        state.rxBuffer[state.rxLength++] = char(byte);
    if (stored)
        *stored = room;
}


void copyData(structSendMessageASH_t &record, const QByteArray &bytes, int from, int count)
{
    // This limits only the target: the caller has to see that from + count lies inside bytes.
    // Target bytes past count keep their old values.
    count = qMin(count, kRecordDataSize);
    if (count > 0)
        std::memcpy(record.data, bytes.constData() + from, size_t(count));
}

// q and s: the status polls of the command layer.
structSendMessageASH_t statusPollRecord(structSendMessageASH_t &record, quint8 code, const QByteArray &payload,
                                        int count)
{
    record.kind = 0;
    record.code = code;
    record.param = F::kPollParam;
    record.header = quint8(count);
    record.recordAddress = 0;
    record.recordCode = code;
    record.recordParam = F::kPollParam;
    record.result = 0;
    copyData(record, payload, 0, count);
    // Returned as a copy, so the next answer may overwrite the shared record.
    return record;
}

void decodeCommand(const CoordinatorRequest &request, ParsedAnswer &parsed, AnswerDecodeState &decode)
{
    // For the results the state machine ignores, accepted stays false and no record is made.
    if (parsed.result == 4 || parsed.result > 10)
        return;
    parsed.accepted = true;
    structSendMessageASH_t &r = decode.record;
    const int count = qMin(parsed.payload.size(), kRecordDataSize);
    r.kind = request.command.kind;
    r.code = request.command.code;
    r.param = request.command.param;
    r.address = request.command.address;
    r.received = quint8(count);
    r.header = quint8(count & structSendMessageASH_t::kDataCountMask);
    r.recordAddress = 0;
    r.recordCode = request.command.code;
    r.recordParam = request.command.param;
    r.result = parsed.result;
    copyData(r, parsed.payload, 0, count);
    // append copies the record, so the flag travels with the list entry while the shared record is
    // left without it.
    r.flags |= structSendMessageASH_t::kFlagPendingAnswer;
    parsed.records.append(r);
    r.flags &= ~structSendMessageASH_t::kFlagPendingAnswer;
}

void decodePoll(const CoordinatorRequest &request, ParsedAnswer &parsed, AnswerDecodeState &decode)
{
    const QByteArray &payload = parsed.payload;
    const int p = payload.size();
    const bool done = parsed.result == 0;
    switch (request.code) {
    case F::kProbe:
        parsed.accepted = done;
        break;
    case F::kInfo:
        parsed.accepted = done && p >= F::kMinInfoPayload;
        // A scan asks other addresses, and their answers must not replace what is known of this
        // link's coordinator.
        if (parsed.accepted && !request.addressScan) {
            copyIntoRecord(decode.coordinatorInfo, payload.left(F::kInfoRecordSize));
            // Set to 0 for the shortest answer, so that an earlier value does not keep the power
            // and clock polls going.
            if (p == F::kMinInfoPayload)
                decode.coordinatorInfo.loopBoard = 0;
            parsed.coordinatorInfoUpdated = true;
        }
        break;
    case F::kDeviceList:
        parsed.accepted = done;
        if (done) {
            // Cleared first, because a short bitmap says nothing about the addresses after its
            // end.
            for (int a = 1; a <= kLoopAddressMax; ++a)
                decode.deviceFlags[a] &= quint8(~(F::kDeviceListed | F::kDeviceRegistered));
            for (int k = 0; k < p; ++k) {
                for (int j = 0; j < 8; ++j) {
                    // Byte 1, bit 2 gives 8 * 1 + 2 + 1 = 11. The last byte can reach past
                    // kLoopAddressMax, hence the check below.
                    const int address = 8 * k + j + 1;
                    if (address <= kLoopAddressMax && (at(payload, k) & (1 << j)))
                        decode.deviceFlags[address] |= F::kDeviceListed;
                }
            }
            parsed.deviceListUpdated = true;
        }
        break;
    case F::kDeviceInfo:
        // The answer has to echo the device address asked for; the empty test comes first because
        // at(0) needs a byte.
        parsed.accepted = done && p >= F::kMinDeviceInfoPayload && !request.data.isEmpty()
                          && payload.at(0) == request.data.at(0);
        if (parsed.accepted) {
            parsed.deviceInfo = recordFromBytes<deviceInformation_t>(payload);
            parsed.deviceInfoValid = true;
        }
        break;
    case F::kMonitoring:
        parsed.accepted = done && p >= 1;
        if (parsed.accepted) {
            parsed.statusValid = true;
            parsed.coordStatus = at(payload, 0);
            parsed.records = decodeEventRecords(payload, decode.record);
            // A frame gives one manual text, placed before the first record with the manual
            // parameter.
            for (int i = 0; i < parsed.records.size(); ++i) {
                if (parsed.records.at(i).recordParam == F::kManualParam) {
                    parsed.manualText = parsed.receivedText;
                    parsed.manualTextBefore = i;
                    break;
                }
            }
        }
        break;
    case F::kPower:
        // A longer payload passes, but only the fixed length goes into the record.
        parsed.accepted = done && p >= F::kPowerPayload;
        if (parsed.accepted)
            parsed.records.append(statusPollRecord(decode.record, F::kPower, payload, F::kPowerPayload));
        break;
    case F::kClock:
        parsed.accepted = done && p >= F::kClockPayload;
        if (parsed.accepted)
            parsed.records.append(statusPollRecord(decode.record, F::kClock, payload, F::kClockPayload));
        break;
    default:
        break;
    }
}
} // namespace

CoordinatorRequest CoordinatorRequest::poll(quint8 letter, quint8 address, quint8 sequence, quint8 deviceAddress)
{
    CoordinatorRequest r;
    r.address = address;
    r.sequence = sequence;
    r.code = letter;
    r.param = F::kPollParam;
    if (letter == F::kDeviceInfo)
        r.data = QByteArray(1, char(deviceAddress));
    return r;
}

CoordinatorRequest CoordinatorRequest::fromCommand(const commandToSend_t &command, quint8 address, quint8 sequence)
{
    CoordinatorRequest r;
    r.address = address;
    r.sequence = sequence;
    r.isCommand = true;
    r.command = command;
    r.command.length = quint8(qMin(int(command.length), F::kMaxCommandData));
    r.code = command.code;
    r.param = command.param;
    const QByteArray data(reinterpret_cast<const char *>(r.command.data), r.command.length);
    switch (command.kind) {
    case 0:
        r.data = data;
        break;
    case 1:
        r.type = F::kTypeById;
        r.data = data;
        break;
    // Both go to one device. For kind 4 the state machine sends one such request per registered
    // device and changes the address in between.
    case 2:
    case 4:
        r.data = QByteArray(1, char(command.address)) + data;
        break;
    case 3: {
        r.type = F::kTypeById;
        QByteArray id(4, '\0');
        // Low byte first whatever the host: 0x01020304 goes out as 04 03 02 01.
        qToLittleEndian(command.value, id.data());
        r.data = id + data;
        break;
    }
    default:
        r.valid = false;
        break;
    }
    return r;
}

QString frameHexText(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex().toUpper());
}

QString receiveErrorText(const QByteArray &bytes)
{
    return QString::fromUtf8(kReceiveError) + QStringLiteral(": ") + frameHexText(bytes);
}

RequestFrame buildRequest(const CoordinatorRequest &request, qint32 baudRate)
{
    RequestFrame out;
    // An oversized request gives an empty frame, not a shortened one.
    if (request.data.size() > F::kMaxRequestData)
        return out;
    QByteArray &f = out.plain;
    // Seven bytes stand before the data and two CRC bytes after it.
    f.reserve(request.data.size() + 9);
    f.append(char(F::kRequestStart));
    f.append(char(request.type));
    f.append(char(request.address));
    f.append(char(request.sequence & F::kSequenceMask));
    // Counts code, param and data but not the CRC: three data bytes give 5.
    f.append(char(request.data.size() + 2));
    f.append(char(request.code));
    f.append(char(request.param));
    f.append(request.data);
    corvalde::appendCrc16(f, corvalde::crc16(f, 1, f.size()));
    // Stuffing follows the CRC so that the CRC bytes are covered too. The start byte is skipped
    // and the end byte added afterwards, so both stay unescaped.
    out.wire = corvalde::stuffRadioFrame(f, 1);
    out.wire.append(char(F::kEndByte));
    out.logText = frameHexText(f) + QStringLiteral(" (%1)").arg(baudRate);
    return out;
}

void takeAnswerChunk(AnswerReceiveState &state, const QByteArray &chunk)
{
    int i = 0;
    if (!state.frameStarted) {
        // Bytes ahead of the start byte are dropped. The start byte itself is stored, which makes
        // the answer offsets fit the buffer.
        const int start = chunk.indexOf(char(F::kAnswerStart));
        if (start < 0)
            return;
        state.rxLength = 0;
        storeByte(state, F::kAnswerStart);
        state.frameStarted = true;
        state.escapePending = false;
        i = start + 1;
    }
    // The C0 stored last time pairs with this chunk's first byte.
    bool held = false;
    if (state.escapePending && i < chunk.size()) {
        // The stored C0 is taken out and handed to the unstuffer as held: C0 at the end of one
        // chunk and 01 at the start of the next give C1.
        --state.rxLength;
        state.escapePending = false;
        held = true;
    }
    corvalde::RadioUnstuffer unstuffer(kCoordinatorAnswerStuffing, held);
    QByteArray plain;
    for (; i < chunk.size(); ++i) {
        plain.clear();
        unstuffer.take(at(chunk, i), plain); // these rules refuse nothing
        for (const char b : qAsConst(plain))
            storeByte(state, quint8(b));
    }
    // A C0 last waits in the buffer for the next chunk's first byte.
    if (unstuffer.escapeHeld()) {
        bool stored = false;
        storeByte(state, F::kEscape, &stored);
        // If the buffer was full the C0 is not in it, and a pending mark would make the next chunk
        // remove a real byte.
        state.escapePending = stored;
    }
}

ParsedAnswer parseAnswer(AnswerReceiveState &state, const CoordinatorRequest &request, AnswerDecodeState &decode)
{
    ParsedAnswer parsed;
    const QByteArray &buf = state.rxBuffer;
    // The length is the fifth byte, and a waiting C0 at the end is not data yet.
    if (state.rxLength < 5 || state.escapePending)
        return parsed;
    const int len = at(buf, kLength);
    // A wrong header is refused at once, without waiting for the rest. Length 0 must not pass: mid
    // would get -1 and take everything up to the buffer's end.
    if (at(buf, kType) != request.type || at(buf, kAddress) != request.address
        || (at(buf, kSequence) & F::kSequenceMask) != (request.sequence & F::kSequenceMask) || len == 0
        || len > F::kMaxAnswerLength) {
        qCDebug(lcCoordinatorFrame) << "Error stack";
        parsed.check = AnswerCheck::Bad;
        parsed.errorText = receiveErrorText(state.bytes());
        return parsed;
    }
    if (state.rxLength < len + F::kAnswerOverhead)
        return parsed;
    // From here on the CRC and the end byte are no longer part of the answer.
    state.rxLength = len + 5;
    // Only rxLength was cut; the bytes stay in rxBuffer, so the stored CRC can still be read
    // behind the answer.
    if (corvalde::crc16(buf, 1, len + 5) != corvalde::storedCrc16(buf, len + 5)) {
        qCDebug(lcCoordinatorFrame) << "Error CRC";
        parsed.check = AnswerCheck::Bad;
        parsed.errorText = receiveErrorText(state.bytes());
        return parsed;
    }
    parsed.check = AnswerCheck::Good;
    // len + 7 takes in the CRC but not the end byte.
    parsed.receivedText = frameHexText(buf.left(len + 7));
    parsed.result = at(buf, kResult);
    parsed.payload = buf.mid(kPayload, len - 1);
    if (request.firmwareMode) {
        parsed.accepted = true;
    } else if (request.isCommand) {
        // Set apart from decodeCommand, so the text is passed on even when the result code is
        // ignored.
        if (request.param == F::kManualParam) {
            parsed.manualText = parsed.receivedText;
            parsed.manualTextBefore = 0;
        }
        decodeCommand(request, parsed, decode);
    } else {
        decodePoll(request, parsed, decode);
    }
    return parsed;
}

QList<structSendMessageASH_t> decodeEventRecords(const QByteArray &payload, structSendMessageASH_t &record)
{
    QList<structSendMessageASH_t> records;
    // Byte 0 is the coordinator status, which decodePoll reads.
    int pos = 1;
    while (pos < payload.size()) {
        const quint8 h = at(payload, pos++);
        const int n = h & structSendMessageASH_t::kDataCountMask;
        if (payload.size() - pos < n)
            break; // cut short: the rest is ignored
        const int body = pos;
        // Moved on before the length checks, so that continue lands on the next record.
        pos += n;
        if (h & structSendMessageASH_t::kLongForm) {
            // Four id bytes, code, parameter and result make 7; a body of 9 leaves 2 data bytes.
            if (n < 7)
                continue;
            record.header = quint8((h & 0xE0) | (n - 7));
            record.setRecordId(qFromLittleEndian<quint32>(payload.constData() + body));
            record.recordCode = at(payload, body + 4);
            record.recordParam = at(payload, body + 5);
            record.result = at(payload, body + 6);
            copyData(record, payload, body + 7, n - 7);
        } else {
            // The short form has one address byte in place of the id, so 4 is enough.
            if (n < 4)
                continue;
            // The upper three bits are kept and the rest becomes the data count: a body of 6 gives
            // 2.
            record.header = quint8((h & 0xE0) | (n - 4));
            record.recordAddress = at(payload, body);
            record.recordCode = at(payload, body + 1);
            record.recordParam = at(payload, body + 2);
            record.result = at(payload, body + 3);
            copyData(record, payload, body + 4, n - 4);
        }
        record.kind = 5;
        // The list gets a copy; the same record is filled again for the next entry, so bytes past
        // its data count can be older ones.
        records.append(record);
    }
    return records;
}
