/*
 * Binds a protocol to the reader and writer it creates, and derives from them how long to wait for
 * an answer.
 */
#include "schemix/engine/messageprotocol.h"

namespace cc {

MessageProtocol::MessageProtocol(const std::shared_ptr<Protocol> &protocol) : m_protocol(protocol)
{
    // Without a protocol, reader and writer stay null and the default rate stands.
    if (!m_protocol)
        return;
    m_reader = m_protocol->createPacketReader();
    m_writer = m_protocol->createPacketWriter();
    m_baudRate = m_protocol->baudRate();
}

int MessageProtocol::answerTimeout() const
{
    if (m_reader && m_reader->answerTimeout() != 0)
        return m_reader->answerTimeout();
    return m_baudRate == Protocol::kDefaultBaudRate ? kFastTimeoutMs : kSlowTimeoutMs;
}

int MessageProtocol::byteTimeout() const
{
    return answerTimeout();
}

} // namespace cc
