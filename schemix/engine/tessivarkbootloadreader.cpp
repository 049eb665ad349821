/*
 * Collects a boot loader answer from however many chunks it arrives in, takes its length from the
 * second byte and decides it by CRC. Progress is written straight into the request message, so the
 * handled code and a provisional answer code are there before the answer is complete. setMessage
 * must follow reset, which drops the message.
 */
#include "schemix/engine/tessivarkbootloadreader.h"

#include "common/core/crc16.h"
#include "schemix/engine/message.h"

namespace cc {

namespace {
// The boot loader's status byte as the message's handled code.
quint8 bootStatusCode(quint8 status)
{
    switch (status) {
    case 0: return 0;
    case 1: return 13;
    case 2: return 15;
    case 3: return 14;
    default: return 16;
    }
}
} // namespace

void TessivaRkBootloadReader::setMessage(Message *message)
{
    m_message = message;
    if (m_message)
        m_message->setAnswerCoordinator(m_message->coordinatorNumber());
}

void TessivaRkBootloadReader::reset()
{
    m_receive.clear();
    m_expectedLength = -1;
    m_state = Idle;
    m_message = nullptr;
}

bool TessivaRkBootloadReader::appendData(const QByteArray &chunk)
{
    if (chunk.isEmpty())
        return false;
    m_receive.append(chunk);
    if (m_expectedLength < 0) {
        if (m_receive.size() < 2) {
            m_state = Receiving;
            return false;
        }
        m_expectedLength = quint8(m_receive.at(1));
    }
    // A length below 3 cannot hold a status and a CRC: this answer never completes.
    if (m_expectedLength < 3) {
        m_state = Receiving;
        return false;
    }
    if (m_receive.size() > 2 && m_message)
        m_message->setHandledAnswerCode(bootStatusCode(quint8(m_receive.at(2))));
    if (m_receive.size() < m_expectedLength + 2) {
        if (m_message)
            m_message->setAnswerCode(7);
        return false;
    }
    // With N = 5 the frame is 7 bytes: the CRC covers bytes 1 to 4 and is stored in bytes 5 and 6.
    const int n = m_expectedLength;
    if (corvalde::crc16(m_receive, 1, n) != corvalde::storedCrc16(m_receive, n)) {
        // Not a decision: the bytes stay, and false leaves the transmitter waiting until a
        // time-out or the length limit ends the exchange.
        m_state = Receiving;
        if (m_message)
            m_message->setAnswerCode(1);
        return false;
    }
    if (m_message) {
        Bytes &answer = m_message->answerData();
        answer.insert(answer.end(), m_receive.constBegin(), m_receive.constEnd());
        m_message->setAnswerCode(0);
    }
    m_state = Complete;
    return true;
}

} // namespace cc
