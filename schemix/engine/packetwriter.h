#pragma once

#include <QByteArray>

namespace cc {

class Message;

// Turns a message into the bytes that go on the wire.
class PacketWriter
{
public:
    virtual ~PacketWriter();
    // The logical frame, CRC included where the family puts it there.
    virtual QByteArray createPacket(const Message &message) const = 0;
    // The wire form of a logical frame.
    virtual QByteArray encodePacket(const QByteArray &frame) const = 0;
};

} // namespace cc
