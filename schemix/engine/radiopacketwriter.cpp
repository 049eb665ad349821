/*
 * Builds request frames in two steps: createPacket lays out the logical frame and encodePacket
 * turns it into wire bytes. The two radio writers put the body after a five-byte header whose
 * length byte is still zero, then closeFrame fills in the length and adds the CRC. Stuffing must
 * come last, since length and CRC describe the unstuffed bytes. The boot-loader writer takes the
 * frame as stored in the message and adds the CRC only in encodePacket.
 */
#include "schemix/engine/radiopacketwriter.h"

#include "common/core/crc16.h"
#include "common/core/radioframe.h"
#include "schemix/engine/commandcodes.h"
#include "schemix/engine/message.h"

namespace cc {

namespace {
constexpr int kRequestReserve = 20;
constexpr int kLengthByte = 4;

void appendBytes(QByteArray &frame, Bytes::const_iterator from, Bytes::const_iterator to)
{
    for (auto it = from; it != to; ++it)
        frame.append(char(*it));
}

// Sets the length byte and seals the frame; false for a body longer than
// longest, which the length byte of the family cannot announce.
bool closeFrame(QByteArray &frame, int longest)
{
    // Must be taken before the CRC is appended, or the two CRC bytes would count as body.
    const int length = frame.size() - corvalde::kRadioHeaderSize;
    if (length > longest)
        return false;
    frame[kLengthByte] = char(length);
    corvalde::appendCrc16(frame, corvalde::crc16(frame));
    return true;
}

// Kinds outside the table give command 0xFF, and the frame is still built.
quint8 halvexCommand(quint8 k)
{
    switch (k) {
    case 29: return 0x13;
    case 30: return 0x11;
    case 31: return 0x12;
    case 32: return 0x14;
    case 33: return 0x11;
    default: return 0xFF;
    }
}
} // namespace

PacketWriter::~PacketWriter() = default;

QByteArray TessivaRkPacketWriter::createPacket(const Message &message) const
{
    const Bytes &data = message.requestData();
    QByteArray frame;
    frame.reserve(kRequestReserve);
    if (message.kind() == kind::UserPackage) {
        appendBytes(frame, data.begin(), data.end());
        corvalde::appendCrc16(frame, corvalde::crc16(frame));
        return frame;
    }
    const bool property = message.kind() == kind::Getter || message.kind() == kind::Setter;
    frame.append(corvalde::kRadioRequestStart);
    frame.append(char(message.kind() == kind::CheckRelay ? kRelayLevel : kCoordinatorLevel));
    frame.append(char(message.coordinatorNumber()));
    frame.append(char(message.protocolByte()));
    frame.append(char(0)); // length, below
    const quint8 code = property ? (data.empty() ? 0 : data[0]) : commandCode(message.kind());
    // A code below 0x60 for class 0 takes two bytes, 7F and the code; otherwise the class bits are
    // merged into a single command byte. A Getter for class 0, channel 3, with data {0x0C} has the
    // body 7F 0C 03, so L is 3.
    if (code < 0x60 && message.channelClass() == 0x00) {
        frame.append(char(0x7F));
        frame.append(char(code));
    } else {
        frame.append(char(code | classCommandBits(message.channelClass())));
    }
    if (property)
        frame.append(char(message.channelNumber()));
    else if (message.kind() == kind::GetPower)
        frame.append(char(0x00));
    // For a getter or setter data[0] has already gone out as the command code, so copying starts
    // after it. Empty data used code 0 and must not step past begin().
    appendBytes(frame, property && !data.empty() ? data.begin() + 1 : data.begin(), data.end());
    // The family reads its length byte signed.
    if (!closeFrame(frame, corvalde::kRadioMaxBody))
        return QByteArray();
    return frame;
}

QByteArray TessivaRkPacketWriter::encodePacket(const QByteArray &frame) const
{
    return corvalde::stuffRadioFrame(frame);
}

QByteArray Halvex_packet_writer::createPacket(const Message &message) const
{
    const Bytes &data = message.requestData();
    QByteArray frame = QByteArray::fromHex("c139010000");
    frame.append(char(halvexCommand(message.kind())));
    appendBytes(frame, data.begin(), data.end());
    if (!closeFrame(frame, 0xFF))
        return QByteArray();
    return frame;
}

QByteArray Halvex_packet_writer::encodePacket(const QByteArray &frame) const
{
    return corvalde::stuffRadioFrame(frame);
}

QByteArray TessivaRkBootloadWriter::createPacket(const Message &message) const
{
    return toByteArray(message.requestData());
}

QByteArray TessivaRkBootloadWriter::encodePacket(const QByteArray &frame) const
{
    QByteArray wire = frame;
    corvalde::appendCrc16(wire, corvalde::crc16(frame, 1, frame.size()));
    return wire;
}

} // namespace cc
