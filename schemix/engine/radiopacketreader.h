#pragma once

#include <QByteArray>

#include "common/core/radioframe.h"
#include "schemix/engine/packetreader.h"

namespace cc {

// What the radio family and the second family share of reading an answer:
// every 0xC2 in the buffer is tried in turn as the start of a frame
//   C2 level address flags L ... CRC-low CRC-high
// unstuffed after its first byte with 0xC0, b standing for (b + 0xC0) modulo
// 256, with the CRC over all bytes before it. The families differ in the
// rules below.
class RadioPacketReader : public PacketReader
{
public:
    struct Rules
    {
        bool checkAddress;                      // byte 2 must be the message's address unless that is 0
        corvalde::RadioStuffingRules stuffing;  // a 0xC0 at the end rejects the candidate or stays
        bool signedLength;                      // L read signed and at least 1; else unsigned, 0 allowed
        int payloadFrom;                        // first byte copied into the answer
        int resultByte;                         // index of the status byte; -1: status 0xFF
    };

    explicit RadioPacketReader(const Rules &rules) : m_rules(rules) {}

    bool appendData(const QByteArray &chunk) override;
    QByteArray packet() const override { return m_packet; }
    QByteArray &packetBuffer() override { return m_packet; }
    QByteArray &receiveBuffer() override { return m_receive; }
    void setMessage(Message *message) override { m_message = message; }
    Message *message() const override { return m_message; }
    int state() const override { return m_state; }
    void reset() override;
    corvalde::AnswerLimit answerLimit() const override;

private:
    bool tryCandidate(int start);

    Rules m_rules;
    QByteArray m_packet;
    QByteArray m_receive;
    Message *m_message = nullptr;
    int m_state = Idle;
};

// Answers of coordinators and terminals: address checked, signed length,
// status in byte 5 and the payload after it.
class TessivaRkPacketReader : public RadioPacketReader
{
public:
    TessivaRkPacketReader();
};

// Answers of the second family: any address, a length of 0 allowed, the
// result 0xFF and the payload from byte 5.
class Halvex_packet_reader : public RadioPacketReader
{
public:
    Halvex_packet_reader();
};

} // namespace cc
