/*
 * Creates the packet reader and writer that belong to each framing family. Every create call
 * returns a new object owned by the caller, and a pair should come from the same protocol because
 * framing differs between families. None of these families overrides baudRate or protocolByte, so
 * they share the defaults of Protocol.
 */
#include "schemix/engine/protocol.h"

#include "schemix/engine/radiopacketreader.h"
#include "schemix/engine/radiopacketwriter.h"
#include "schemix/engine/tessivarkbootloadreader.h"

namespace cc {

// The destructor is pure virtual but still needs a body, because every derived destructor calls
// it.
Protocol::~Protocol() = default;

TessivaRkProtocol::TessivaRkProtocol()
{
    setName(QStringLiteral("MorvaneRk"));
}

TessivaRkProtocol::~TessivaRkProtocol() = default;

std::unique_ptr<PacketReader> TessivaRkProtocol::createPacketReader() const
{
    return std::make_unique<TessivaRkPacketReader>();
}

std::unique_ptr<PacketWriter> TessivaRkProtocol::createPacketWriter() const
{
    return std::make_unique<TessivaRkPacketWriter>();
}

Halvex_Protocol::Halvex_Protocol()
{
    setName(QStringLiteral("Halvex"));
}

Halvex_Protocol::~Halvex_Protocol() = default;

std::unique_ptr<PacketReader> Halvex_Protocol::createPacketReader() const
{
    return std::make_unique<Halvex_packet_reader>();
}

std::unique_ptr<PacketWriter> Halvex_Protocol::createPacketWriter() const
{
    return std::make_unique<Halvex_packet_writer>();
}

// Sets no name, so name() stays empty until setName is called.
TessivaRkBootloadProtocol::TessivaRkBootloadProtocol() = default;

TessivaRkBootloadProtocol::~TessivaRkBootloadProtocol() = default;

std::unique_ptr<PacketReader> TessivaRkBootloadProtocol::createPacketReader() const
{
    return std::make_unique<TessivaRkBootloadReader>();
}

std::unique_ptr<PacketWriter> TessivaRkBootloadProtocol::createPacketWriter() const
{
    return std::make_unique<TessivaRkBootloadWriter>();
}

} // namespace cc
