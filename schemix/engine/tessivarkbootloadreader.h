#pragma once

#include <QByteArray>

#include "schemix/engine/packetreader.h"

namespace cc {

// Answers of the boot loader: FA N status ... CRC-low CRC-high, N + 2 bytes,
// the CRC over bytes 1 to N - 1. Not stuffed; byte 0 is not checked.
class TessivaRkBootloadReader : public PacketReader
{
public:
    bool appendData(const QByteArray &chunk) override;
    QByteArray packet() const override { return m_receive; }
    QByteArray &packetBuffer() override { return m_receive; }
    QByteArray &receiveBuffer() override { return m_receive; }
    // The answer carries no address: the request's stands for it.
    void setMessage(Message *message) override;
    Message *message() const override { return m_message; }
    int state() const override { return m_state; }
    void reset() override;
    // FA, N and the N bytes after it, N at most 255.
    corvalde::AnswerLimit answerLimit() const override { return corvalde::AnswerLimit::frame(2, 0xFF); }

private:
    QByteArray m_receive;
    int m_expectedLength = -1;
    int m_state = Idle;
    Message *m_message = nullptr;
};

} // namespace cc
