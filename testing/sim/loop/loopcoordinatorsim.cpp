#include "testing/sim/loop/loopcoordinatorsim.h"

#include "common/crc16.h"

namespace corvalde::sim {

namespace {
constexpr char kEscape = char(0xC0);
constexpr char kRequestMark = char(0xC1); // start and end of a request, end of an answer
constexpr char kAnswerMark = char(0xC2);
constexpr int kLongestRequest = 2 * (7 + 2 + 81) + 1; // every byte stuffed, the end byte
constexpr int kLongestPayload = 194;                  // LEN 195

quint8 byteAt(const QByteArray &b, int i)
{
    return quint8(b.at(i));
}
} // namespace

LoopCoordinatorSim::LoopCoordinatorSim(QObject *parent) : SimDevice(parent)
{
    // A smoke detector at 5 (ID 1001, version 0205, made 11.22, light
    // indication, channel 1) and a sounder at 17.
    devices.insert(5, QByteArray::fromHex("0503e90300000502 0b16 40 01"));
    devices.insert(17, QByteArray::fromHex("1111d2040000 0101 0116 20 03"));
}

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
    quint16 crc = crc16(f, 1, f.size());
    if (corruptCrc)
        crc ^= 0x0101;
    f.append(char(crc & 0xFF));
    f.append(char(crc >> 8));
    return stuff(f) + kRequestMark;
}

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
        if (input.size() > kLongestRequest) // no end byte will come for this one
            input.remove(0, 1);
        return false;
    }
    QByteArray frame(1, kRequestMark);
    bool broken = false;
    for (int i = 1; i < end && !broken; ++i) {
        const quint8 b = byteAt(input, i);
        if (b == 0xC2) {
            broken = true;
        } else if (b == 0xC0) {
            if (i + 1 >= end || byteAt(input, i + 1) > 2)
                broken = true;
            else
                frame.append(char(0xC0 + byteAt(input, ++i)));
        } else {
            frame.append(char(b));
        }
    }
    if (broken || frame.size() < 9 || frame.size() != byteAt(frame, 4) + 7) {
        // Not a request up to here (a lost start, say): look again from the mark found.
        input.remove(0, end);
        return true;
    }
    *raw = input.left(end + 1);
    input.remove(0, end + 1);
    const int n = frame.size();
    if (crc16(frame, 1, n - 2) == quint16(byteAt(frame, n - 2) | byteAt(frame, n - 1) << 8))
        *plain = frame;
    return true;
}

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

void LoopCoordinatorSim::presentLoopBoardLoader()
{
    firmwareMode = FirmwareMode::LoopBoard;
    QByteArray id("RELE-ASH-BOOT v.1.01");
    id.append(32 - id.size(), ' ');
    m_boot.setIdentification(id);
    m_boot.setCompleteOnShortBlock(true);
}

bool LoopCoordinatorSim::isCoordinator(quint8 address) const
{
    return address == coordinatorAddress || otherCoordinators.contains(address);
}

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
        if (!acceptRequest(frame))
            continue;
        const QByteArray a = m_boot.answer(frame, corruptCrc());
        if (!a.isEmpty())
            sendAnswer(a);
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
        m_decoded.append(plain);
        if (!acceptRequest(raw))
            continue;
        quint8 result = kResultDone;
        QByteArray payload;
        if (!handle(plain, &result, &payload))
            continue;
        sendAnswer(answerFrame(byteAt(plain, 1), byteAt(plain, 2), byteAt(plain, 3), result, payload, corruptCrc()));
        const quint8 code = byteAt(plain, 5);
        if (byteAt(plain, 6) == kPollParam
            && ((code == 'r' && firmwareMode == FirmwareMode::Coordinator)
                || (code == 'o' && firmwareMode == FirmwareMode::LoopBoard))) {
            m_inBoot = true;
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
        case 'i':
            *payload = QByteArray(1, char(status)) + takeEvents();
            return true;
        case 'q':
            *payload = voltages;
            return true;
        case 's':
            *payload = clock;
            return true;
        default:
            break;
        }
    }
    const auto it = commandAnswers.constFind(code);
    if (it != commandAnswers.constEnd() && !it->isEmpty()) {
        *result = byteAt(*it, 0);
        *payload = it->mid(1);
    }
    return true;
}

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
    while (!pendingEvents.isEmpty() && out.size() + pendingEvents.first().size() < kLongestPayload)
        out += pendingEvents.takeFirst();
    return out;
}

} // namespace corvalde::sim
