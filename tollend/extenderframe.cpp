/*
 * Builds requests and checks answers for the extender's framing. Both directions run one CRC over
 * the bytes as they travel and use its high byte as a mask for command and data. buildRequest lays
 * out plain bytes and lets protect mask and seal them; inspectAnswer undoes the mask while it
 * checks.
 */
#include "tollend/extenderframe.h"

bool ExtenderFrame::isOperation(quint8 comm)
{
    return comm == kAddDevice || comm == kDeleteDevice || comm == kDeleteAllDevices;
}

quint16 ExtenderFrame::updateCrc(quint16 crc, quint8 val)
{
    crc ^= val;
    for (int i = 0; i < 8; ++i)
        crc = (crc & 1) ? quint16((crc >> 1) ^ 0xA001) : quint16(crc >> 1);
    return crc;
}

QByteArray ExtenderFrame::requestData(quint8 comm, quint8 dat, quint8 dop)
{
    QByteArray d;
    switch (comm) {
    case kRegisterController:
        // Four zero bytes come before dat, so the data is five bytes long.
        d = QByteArray(4, '\0');
        d.append(char(dat));
        break;
    case kAddDevice:
    case kDeleteAllDevices:
        d.append(char(dop));
        d.append('\0');
        d.append('\0');
        break;
    case kDeleteDevice:
        d.append(char(dop));
        d.append(char(dat));
        d.append('\0');
        break;
    default: // poll, delete controller, test
        break;
    }
    return d;
}

int ExtenderFrame::buildRequest(quint8 *buf, quint8 adr, quint16 sequence, quint8 comm, const QByteArray &data)
{
    const int n = data.size();
    // At most 16 - 10 = 6 data bytes fit. The test precedes the first store, so a refused request
    // leaves buf alone.
    if (n > kMaxRequestData)
        return 0;
    buf[0] = kRequestSync0;
    buf[1] = kRequestSync1;
    buf[2] = adr;
    buf[3] = 0;
    buf[4] = quint8(n);
    buf[5] = quint8(sequence & 0xFF);
    buf[6] = quint8(sequence >> 8);
    buf[7] = comm;
    for (int i = 0; i < n; ++i)
        buf[8 + i] = quint8(data.at(i));
    protect(buf);
    return n + kRequestOverhead;
}

quint16 ExtenderFrame::protect(quint8 *buf)
{
    const int n = buf[4];
    quint16 crc = 0;
    for (int i = 2; i <= 6; ++i)
        crc = updateCrc(crc, buf[i]);
    for (int i = 7; i <= 7 + n; ++i) {
        // The mask uses the CRC before this byte, and the CRC then takes in the masked byte.
        // Swapping the two steps would break the match with the receiver.
        buf[i] = quint8(buf[i] ^ (crc >> 8));
        crc = updateCrc(crc, buf[i]);
    }
    buf[8 + n] = quint8(crc & 0xFF);
    buf[9 + n] = quint8(crc >> 8);
    return crc;
}

bool ExtenderFrame::checkAnswer(quint8 *buf, int length)
{
    return inspectAnswer(buf, length) == AnswerCheck::Ok;
}

ExtenderFrame::AnswerCheck ExtenderFrame::inspectAnswer(quint8 *buf, int length)
{
    if (length > kReceiveBufferSize)
        return AnswerCheck::TooLong;
    // Tested before the length, so a wrong first byte is reported at once instead of waiting for
    // more.
    if (length >= 1 && buf[0] != kAnswerSync)
        return AnswerCheck::NoSync;
    if (length < kAnswerOverhead)
        return AnswerCheck::Incomplete;
    const int n = buf[kAnswerLength];
    // Nothing has been changed up to here, so an incomplete answer can be inspected again once
    // more bytes are in.
    if (n + kAnswerOverhead > length)
        return AnswerCheck::Incomplete;
    quint16 crc = 0;
    for (int i = 1; i <= 5; ++i)
        crc = updateCrc(crc, buf[i]);
    for (int i = kAnswerCommand; i <= kAnswerCommand + n; ++i) {
        // The byte is kept as received because the sender's CRC ran over the masked form. From
        // here on buf is altered even if the CRC fails, so a complete answer is to be inspected
        // only once.
        const quint8 received = buf[i];
        buf[i] = quint8(received ^ (crc >> 8));
        crc = updateCrc(crc, received);
    }
    // Running the CRC over its own low and then high byte leaves 0 for an intact frame.
    crc = updateCrc(crc, buf[7 + n]);
    crc = updateCrc(crc, buf[8 + n]);
    return crc == 0 ? AnswerCheck::Ok : AnswerCheck::BadCrc;
}
