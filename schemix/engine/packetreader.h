#pragma once

#include <QByteArray>

#include "common/core/answerlimit.h"

namespace cc {

class Message;

// Collects the bytes that come back for one message and takes its answer out
// of them. The transmitter resets it before every message.
class PacketReader
{
public:
    // state(): nothing yet, answer taken, receiving (or failed).
    enum State : int { Idle = 0, Complete = 1, Receiving = 2 };

    virtual ~PacketReader();
    // Adds received bytes and tries to take the answer.
    virtual bool appendData(const QByteArray &chunk) = 0;
    // The accepted frame.
    virtual QByteArray packet() const = 0;
    virtual QByteArray &packetBuffer() = 0;
    // Every byte since the last reset.
    virtual QByteArray &receiveBuffer() = 0;
    // The message being answered; not owned.
    virtual void setMessage(Message *message) = 0;
    virtual Message *message() const = 0;
    virtual int state() const = 0;
    virtual void reset() = 0;
    // Milliseconds to wait for the first byte and between bytes; 0: the
    // binding decides by its baud rate.
    virtual int answerTimeout() const;
    // The most bytes its answer frame can take on the line: a receive buffer
    // past that holds no answer to come.
    virtual corvalde::AnswerLimit answerLimit() const = 0;
};

} // namespace cc
