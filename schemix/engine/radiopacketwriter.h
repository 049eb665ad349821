#pragma once

#include "schemix/engine/packetwriter.h"

namespace cc {

// Requests to coordinators and terminals:
//   C1 level address flags L command [channel] data CRC-low CRC-high
// level 0x86 for the relay check, else 0x06; L counts from the command byte
// to the last data byte, at most 127 (a longer request is refused: an empty
// frame). Kind 21 is its data bytes and their CRC. Stuffed after the first byte.
class TessivaRkPacketWriter : public PacketWriter
{
public:
    static constexpr quint8 kCoordinatorLevel = 0x06;
    static constexpr quint8 kRelayLevel = 0x86;

    QByteArray createPacket(const Message &message) const override;
    QByteArray encodePacket(const QByteArray &frame) const override;
};

// Requests of the second family: C1 39 01 00 L command data CRC, stuffed
// alike; L at most 255 (a longer request is refused: an empty frame).
class Halvex_packet_writer : public PacketWriter
{
public:
    QByteArray createPacket(const Message &message) const override;
    QByteArray encodePacket(const QByteArray &frame) const override;
};

// Boot-loader requests: the stored frame (FA N command arguments) and the CRC
// over all but its first byte; not stuffed.
class TessivaRkBootloadWriter : public PacketWriter
{
public:
    QByteArray createPacket(const Message &message) const override;
    QByteArray encodePacket(const QByteArray &frame) const override;
};

} // namespace cc
