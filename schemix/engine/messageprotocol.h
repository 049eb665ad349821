#pragma once

#include <memory>

#include "schemix/engine/protocol.h"

namespace cc {

// One protocol family bound with its reader, writer and baud rate; what a
// message carries as its protocol binding. Shared read-only between the
// engine and the transmitter threads.
class MessageProtocol
{
public:
    // Time-outs when the reader names none.
    static constexpr int kFastTimeoutMs = 20; // at 57600 baud
    static constexpr int kSlowTimeoutMs = 100;

    explicit MessageProtocol(const std::shared_ptr<Protocol> &protocol);

    std::shared_ptr<Protocol> protocol() const { return m_protocol; }
    std::shared_ptr<PacketReader> reader() const { return m_reader; }
    std::shared_ptr<PacketWriter> writer() const { return m_writer; }
    int baudRate() const { return m_baudRate; }
    void setBaudRate(int rate) { m_baudRate = rate; }

    // Wait for the first answer byte, and after a partial answer.
    int answerTimeout() const;
    int byteTimeout() const;

private:
    std::shared_ptr<Protocol> m_protocol;
    std::shared_ptr<PacketReader> m_reader;
    std::shared_ptr<PacketWriter> m_writer;
    int m_baudRate = Protocol::kDefaultBaudRate;
};

} // namespace cc
