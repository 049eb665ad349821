#include "schemix/engine/radiopacketreader.h"

#include "common/core/crc16.h"
#include "common/core/radioframe.h"
#include "schemix/engine/message.h"

namespace cc {

PacketReader::~PacketReader() = default;

int PacketReader::answerTimeout() const
{
    return 100;
}

void RadioPacketReader::reset()
{
    m_packet.clear();
    m_receive.clear();
    m_message = nullptr;
    m_state = Idle;
}

bool RadioPacketReader::appendData(const QByteArray &chunk)
{
    if (chunk.isEmpty() || !m_message)
        return true;
    m_receive.append(chunk);
    if (!m_receive.contains(corvalde::kRadioAnswerStart))
        return false;
    m_state = Receiving;
    for (int start = m_receive.indexOf(corvalde::kRadioAnswerStart); start >= 0;
         start = m_receive.indexOf(corvalde::kRadioAnswerStart, start + 1)) {
        if (tryCandidate(start))
            return true;
    }
    return false;
}

bool RadioPacketReader::tryCandidate(int start)
{
    QByteArray frame;
    frame.reserve(m_receive.size() - start);
    frame.append(m_receive.at(start));
    for (int i = start + 1; i < m_receive.size(); ++i) {
        const char b = m_receive.at(i);
        if (b != corvalde::kRadioEscape) {
            frame.append(b);
            continue;
        }
        if (i + 1 >= m_receive.size()) {
            if (!m_rules.trailingEscapeKept)
                return false;
            frame.append(b);
            break;
        }
        frame.append(char(quint8(m_receive.at(i + 1)) + 0xC0));
        ++i;
    }
    if (frame.size() < 3)
        return false;
    if (m_rules.checkAddress && m_message->coordinatorNumber() != 0
        && quint8(frame.at(2)) != m_message->coordinatorNumber())
        return false;
    if (frame.size() < 5)
        return false;
    const int length = m_rules.signedLength ? int(qint8(frame.at(4))) : int(quint8(frame.at(4)));
    if (length < (m_rules.signedLength ? 1 : 0) || frame.size() < length + 7)
        return false;
    frame.truncate(length + 7);
    if (corvalde::crc16(frame, 0, length + 5) != corvalde::storedCrc16(frame, length + 5))
        return false;
    m_state = Complete;
    m_packet = frame;
    m_message->setAnswerCoordinator(quint8(frame.at(2)));
    m_message->setAnswerCode(m_rules.resultByte < 0 ? 0xFF : quint8(frame.at(m_rules.resultByte)));
    Bytes &answer = m_message->answerData();
    for (int i = m_rules.payloadFrom; i < length + 5; ++i)
        answer.push_back(quint8(frame.at(i)));
    return true;
}

TessivaRkPacketReader::TessivaRkPacketReader() : RadioPacketReader(Rules{true, false, true, 6, 5}) {}

Halvex_packet_reader::Halvex_packet_reader() : RadioPacketReader(Rules{false, true, false, 5, -1}) {}

} // namespace cc
