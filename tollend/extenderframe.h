#pragma once

#include <QByteArray>
#include <QtGlobal>

// Frames of the radio extender. Request: FF 55, address (LE 16), n, sequence
// (LE 16), command, n data bytes, CRC (LE). Answer: AA, then the same layout
// from the address on. CRC-16/ARC (reflected 0xA001, init 0) runs over every
// byte after the sync bytes as it travels; the command and data bytes travel
// XORed with the high byte of the CRC accumulated before them.
class ExtenderFrame
{
public:
    static constexpr quint8 kRequestSync0 = 0xFF;
    static constexpr quint8 kRequestSync1 = 0x55;
    static constexpr quint8 kAnswerSync = 0xAA;
    static constexpr int kTransmitBufferSize = 16;
    static constexpr int kReceiveBufferSize = 256;
    static constexpr int kRequestOverhead = 10; // n + 10 bytes
    // The most data a request carries: what the transmit buffer holds (its
    // length byte would hold more).
    static constexpr int kMaxRequestData = kTransmitBufferSize - kRequestOverhead;
    static constexpr int kAnswerOverhead = 9;   // n + 9 bytes
    // Offsets in an answer.
    static constexpr int kAnswerLength = 3;
    static constexpr int kAnswerCommand = 6;
    static constexpr int kAnswerData = 7;

    // Commands.
    static constexpr quint8 kPoll = 0x03;
    static constexpr quint8 kRegisterController = 0x07;
    static constexpr quint8 kDeleteController = 0x08;
    static constexpr quint8 kAddDevice = 0x98;
    static constexpr quint8 kDeleteDevice = 0x99;
    static constexpr quint8 kDeleteAllDevices = 0x9A;
    static constexpr quint8 kTest = 0xB0;
    static constexpr quint8 kAcknowledge = 0x00;
    // dop of the operation commands.
    static constexpr quint8 kStartOperation = 1;
    static constexpr quint8 kOperationProgress = 2;

    // What the receive buffer holds.
    enum class AnswerCheck {
        Ok,
        Incomplete, // shorter than its length field says or than a frame can be: more may come
        NoSync,     // the first byte is no 0xAA
        TooLong,    // longer than the receive buffer
        BadCrc,
    };

    static bool isOperation(quint8 comm);

    // One CRC step.
    static quint16 updateCrc(quint16 crc, quint8 val);
    // The data bytes a request for comm carries.
    static QByteArray requestData(quint8 comm, quint8 dat, quint8 dop);
    // Lays a request out in buf (kTransmitBufferSize bytes) and protects it;
    // returns its length, or 0 with buf untouched for data of more than
    // kMaxRequestData bytes.
    static int buildRequest(quint8 *buf, quint8 adr, quint16 sequence, quint8 comm, const QByteArray &data);
    // Whitens the command and data of the request laid out in buf and stores its CRC;
    // returns the CRC.
    static quint16 protect(quint8 *buf);
    // Checks the answer of length bytes at buf (0xAA first) and un-whitens its
    // command and data in place. False when it is shorter than its length
    // field says or than a frame can be, or when the CRC is wrong.
    static bool checkAnswer(quint8 *buf, int length);
    // As checkAnswer, with the reason; the command and data are un-whitened
    // in place once the length is complete.
    static AnswerCheck inspectAnswer(quint8 *buf, int length);
};
