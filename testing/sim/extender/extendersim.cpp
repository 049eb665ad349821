/*
 * Simulates a panel and the radio extender behind it on one line. Input first feeds the panel byte
 * by byte; once an X has switched passThrough on, takeRequest decodes extender frames and answerTo
 * replies to them. Events wait in a queue, move to m_unacknowledged when polled and leave it on an
 * acknowledgement. Adding and removing devices runs as an operation that the requester starts and
 * then polls until it ends. Both directions share the same whitening and CRC, done by protect when
 * sending and undone by takeRequest.
 */
#include "testing/sim/extender/extendersim.h"

#include <QTimer>

namespace corvalde::sim {

namespace {

// CRC-16/ARC, table driven (reflected 0xA001).
const quint16 *arcTable()
{
    // Filled on the first call and kept. Entry i is the CRC of the single byte i from a start
    // value of 0, so entry 1 is 0xC0C1.
    static quint16 table[256];
    static bool built = false;
    if (!built) {
        for (int i = 0; i < 256; ++i) {
            quint16 c = quint16(i);
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? quint16((c >> 1) ^ 0xA001) : quint16(c >> 1);
            table[i] = c;
        }
        built = true;
    }
    return table;
}

quint16 arcStep(quint16 crc, quint8 b)
{
    return quint16((crc >> 8) ^ arcTable()[(crc ^ b) & 0xFF]);
}

// Appends header and whitened body to f, CRC'd from f's byte `from`.
QByteArray protect(QByteArray f, int from, quint8 command, const QByteArray &data, bool corruptCrc)
{
    // The start bytes before from stay outside the CRC: two for a request (FF 55), one for an
    // answer (AA).
    quint16 crc = 0;
    for (int i = from; i < f.size(); ++i)
        crc = arcStep(crc, quint8(f.at(i)));
    QByteArray body(1, char(command));
    body.append(data);
    for (char c : body) {
        // Each byte is whitened with the CRC as it stands before that byte, and the CRC then takes
        // in the byte as sent. The receiver can so rebuild the same masks from what it has read;
        // feeding the plain byte instead would break decoding from the next byte on.
        const quint8 sent = quint8(quint8(c) ^ (crc >> 8));
        f.append(char(sent));
        crc = arcStep(crc, sent);
    }
    if (corruptCrc)
        crc = quint16((crc >> 8) | (crc << 8)) ^ 0x0101;
    f.append(char(crc & 0xFF));
    f.append(char(crc >> 8));
    return f;
}

} // namespace

quint16 ExtenderSim::crcArc(const QByteArray &bytes, quint16 crc)
{
    for (char c : bytes)
        crc = arcStep(crc, quint8(c));
    return crc;
}

QByteArray ExtenderSim::requestFrame(quint16 address, quint16 sequence, quint8 command, const QByteArray &data)
{
    QByteArray f;
    f.append(char(0xFF));
    f.append(char(0x55));
    f.append(char(address & 0xFF));
    f.append(char(address >> 8));
    // The count leaves out the command byte and is one byte wide, so data may hold at most 255
    // bytes.
    f.append(char(data.size()));
    f.append(char(sequence & 0xFF));
    f.append(char(sequence >> 8));
    return protect(f, 2, command, data, false);
}

QByteArray ExtenderSim::answerFrame(quint16 address, quint16 sequence, quint8 command, const QByteArray &data,
                                    bool corruptCrc)
{
    QByteArray f;
    f.append(char(0xAA));
    f.append(char(address & 0xFF));
    f.append(char(address >> 8));
    f.append(char(data.size()));
    f.append(char(sequence & 0xFF));
    f.append(char(sequence >> 8));
    return protect(f, 1, command, data, corruptCrc);
}

QByteArray ExtenderSim::stateRecord(quint8 type, quint8 number, quint8 state5, quint8 state6)
{
    // Bytes not set below stay zero; listDevices and the poll answer rely on no more than the
    // record being ready to send.
    QByteArray r(10, '\0');
    r[0] = char(0x31);
    r[1] = char(type);
    r[2] = char(number);
    r[5] = char(state5);
    r[6] = char(state6);
    return r;
}

bool ExtenderSim::takeRequest(QByteArray &input, Request *request)
{
    for (;;) {
        const int start = input.indexOf(QByteArray::fromHex("ff55"));
        if (start < 0) {
            // Keep a trailing FF: it may begin the next frame.
            input = input.endsWith(char(0xFF)) ? QByteArray(1, char(0xFF)) : QByteArray();
            return false;
        }
        input.remove(0, start);
        // The count is the fifth byte, so the length is unknown until then.
        if (input.size() < 5)
            return false;
        const int n = quint8(input.at(4));
        // Ten bytes are fixed: two start bytes, address (2), count, sequence (2), command and CRC
        // (2). A request with n = 3 is 13 bytes long.
        const int total = n + 10;
        if (input.size() < total)
            return false;
        Request r;
        r.raw = input.left(total);
        input.remove(0, total);
        r.address = quint16(quint8(r.raw.at(2)) | (quint8(r.raw.at(3)) << 8));
        r.sequence = quint16(quint8(r.raw.at(5)) | (quint8(r.raw.at(6)) << 8));
        // Starts with the five header bytes after FF 55, then repeats the steps of protect in
        // reverse. The loop runs n + 1 times because the command is whitened too, so body holds at
        // least one byte even when n is 0.
        quint16 crc = crcArc(r.raw.mid(2, 5));
        QByteArray body;
        for (int i = 7; i < 8 + n; ++i) {
            const quint8 sent = quint8(r.raw.at(i));
            body.append(char(sent ^ (crc >> 8)));
            crc = arcStep(crc, sent);
        }
        const quint16 stored = quint16(quint8(r.raw.at(8 + n)) | (quint8(r.raw.at(9 + n)) << 8));
        // A frame with a wrong CRC is still taken off and returned; the caller must look at crcOk
        // before using the command or data.
        r.crcOk = crc == stored;
        r.command = quint8(body.at(0));
        r.data = body.mid(1);
        *request = r;
        return true;
    }
}

int ExtenderSim::acknowledgements() const
{
    int n = 0;
    for (const Request &r : decodedRequests)
        n += (r.crcOk && r.command == 0) ? 1 : 0;
    return n;
}

void ExtenderSim::listDevices()
{
    // Appends in ascending order of number and does not look for records already queued, so a
    // second call before a poll queues each device twice.
    for (auto it = devices.cbegin(); it != devices.cend(); ++it)
        events.append(stateRecord(it->type, quint8(it.key()), it->state5, it->state6));
}

void ExtenderSim::processInput(QByteArray &input)
{
    // Stops right after the X, so bytes that came in the same chunk behind it go on to the
    // extender below.
    while (!passThrough && !input.isEmpty()) {
        const char c = input.at(0);
        input.remove(0, 1);
        panelBytes.append(c);
        if (c == 'H' && panelEchoes) {
            QTimer::singleShot(echoDelayMs, this, [this] { sendAnswer(QByteArrayLiteral("H")); });
        } else if (c == 'X') {
            passThrough = true;
        }
    }
    Request r;
    while (takeRequest(input, &r)) {
        // Logged before any check, so acknowledgements() also counts those that acceptRequest
        // turns down.
        decodedRequests.append(r);
        if (!acceptRequest(r.raw) || !r.crcOk)
            continue;
        const QByteArray a = answerTo(r);
        if (!a.isEmpty())
            sendAnswer(answerNoise + a);
    }
}

QByteArray ExtenderSim::answerTo(const Request &r)
{
    switch (r.command) {
    case 0x00: // acknowledgement: the records it confirms are gone
        m_unacknowledged.clear();
        return QByteArray();
    case 0x03: {
        // New records are taken only when the last ones are confirmed. With 13 events waiting,
        // polls repeat the first 11 until an acknowledgement, and the next poll then brings the
        // other 2.
        if (m_unacknowledged.isEmpty()) {
            while (!events.isEmpty() && m_unacknowledged.size() < kMaxRecordsPerAnswer)
                m_unacknowledged.append(events.takeFirst());
        }
        QByteArray data(1, '\0');
        for (const QByteArray &rec : qAsConst(m_unacknowledged))
            data.append(rec);
        return answerFrame(r.address, r.sequence, r.command, data, corruptCrc());
    }
    case 0x07:
        // The records are only queued here; later polls deliver them.
        listDevices();
        return answerFrame(r.address, r.sequence, r.command, QByteArray(1, '\0'), corruptCrc());
    case 0x08:
    case 0xB0:
        return answerFrame(r.address, r.sequence, r.command, QByteArray(1, '\0'), corruptCrc());
    case 0x98:
    case 0x99:
    case 0x9A:
        return operationAnswer(r);
    default:
        return QByteArray();
    }
}

QByteArray ExtenderSim::operationAnswer(const Request &r)
{
    const quint8 dop = quint8(r.data.size() > 0 ? r.data.at(0) : 0);
    QByteArray data(4, '\0'); // status, device number, 0, device type
    // A first data byte of 1 starts an operation and replaces one still running; another value, or
    // no data, asks for its progress. With progressAnswers at 1 the statuses run new, in progress,
    // then finalStatus.
    if (dop == 1) {
        m_operation = r.command;
        m_operationDevice = quint8(r.data.size() > 1 ? r.data.at(1) : 0);
        m_progress = 0;
        data[0] = char(kNewOperation);
    } else if (m_operation == 0 || m_operation != r.command) {
        data[0] = char(kNoOperation);
    } else if (m_progress < progressAnswers) {
        ++m_progress;
        data[0] = char(kInProgress);
    } else {
        data[0] = char(finalStatus);
        // The device list changes only now, not at the start. Any other final status leaves the
        // list alone and the operation open, so further polls get that status again.
        if (finalStatus == kDone) {
            switch (m_operation) {
            case 0x98:
                devices.insert(addedNumber, Device{addedType, 0, 0});
                data[1] = char(addedNumber);
                data[3] = char(addedType);
                break;
            case 0x99:
                devices.remove(m_operationDevice);
                data[1] = char(m_operationDevice);
                break;
            default:
                devices.clear();
                break;
            }
            // After the done answer, the next poll gets kNoOperation.
            m_operation = 0;
        }
    }
    return answerFrame(r.address, r.sequence, r.command, data, corruptCrc());
}

} // namespace corvalde::sim
