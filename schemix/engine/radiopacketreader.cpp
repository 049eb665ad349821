/*
 * Collects received bytes and searches them for one complete answer frame. appendData adds a chunk
 * and tries the start bytes of the whole buffer again, so a frame may arrive in pieces or behind
 * other bytes; false means that more data is needed. An accepted frame is kept unstuffed in
 * m_packet, and its address, status and payload go into the message. The message is not owned and
 * reset drops it, so setMessage must follow a reset before new data is looked at.
 */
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
    // 0xC2 can also occur inside other data, so a failed candidate only moves the search on to the
    // next start byte.
    for (int start = m_receive.indexOf(corvalde::kRadioAnswerStart); start >= 0;
         start = m_receive.indexOf(corvalde::kRadioAnswerStart, start + 1)) {
        if (tryCandidate(start))
            return true;
    }
    return false;
}

corvalde::AnswerLimit RadioPacketReader::answerLimit() const
{
    const int longest = m_rules.signedLength ? corvalde::kRadioMaxBody : 0xFF;
    return corvalde::AnswerLimit::frame(corvalde::kRadioHeaderSize, longest, corvalde::kRadioCrcSize).stuffed();
}

bool RadioPacketReader::tryCandidate(int start)
{
    QByteArray frame;
    if (!corvalde::unstuffRadioFrame(m_receive.mid(start), &frame, 1, m_rules.stuffing))
        return false;
    if (frame.size() < 3)
        return false;
    if (m_rules.checkAddress && m_message->coordinatorNumber() != 0
        && quint8(frame.at(2)) != m_message->coordinatorNumber())
        return false;
    if (frame.size() < 5)
        return false;
    const int length = m_rules.signedLength ? int(qint8(frame.at(4))) : int(quint8(frame.at(4)));
    // With a signed length 0 is refused, because byte 5, the status, would then be a CRC byte;
    // 0x80 reads as -128 and fails too. L = 2 needs 9 bytes: 5 header, 2 body and 2 CRC.
    if (length < (m_rules.signedLength ? 1 : 0) || frame.size() < length + 7)
        return false;
    frame.truncate(length + 7);
    if (corvalde::crc16(frame, 0, length + 5) != corvalde::storedCrc16(frame, length + 5))
        return false;
    m_state = Complete;
    m_packet = frame;
    m_message->setAnswerCoordinator(quint8(frame.at(2)));
    m_message->setAnswerCode(m_rules.resultByte < 0 ? 0xFF : quint8(frame.at(m_rules.resultByte)));
    // The payload is appended, so answerData must be empty beforehand. For L = 2 the radio family
    // copies byte 6 alone, the second family bytes 5 and 6.
    Bytes &answer = m_message->answerData();
    for (int i = m_rules.payloadFrom; i < length + 5; ++i)
        answer.push_back(quint8(frame.at(i)));
    return true;
}

namespace radiopacketreader_stuffing {
using S = corvalde::RadioStuffingRules;
// Any byte after an escape is taken; the families part only at an escape last.
constexpr S kRadioFamily{S::WideEscape::Added, S::LastEscape::Rejected, false};
constexpr S kSecondFamily{S::WideEscape::Added, S::LastEscape::Kept, false};
} // namespace radiopacketreader_stuffing

TessivaRkPacketReader::TessivaRkPacketReader()
    : RadioPacketReader(Rules{true, radiopacketreader_stuffing::kRadioFamily, true, 6, 5})
{
}

Halvex_packet_reader::Halvex_packet_reader()
    : RadioPacketReader(Rules{false, radiopacketreader_stuffing::kSecondFamily, false, 5, -1})
{
}

} // namespace cc
