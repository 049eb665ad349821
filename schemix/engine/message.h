#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QMetaType>
#include <array>
#include <memory>
#include <vector>

namespace cc {

class MessageProtocol;

using Bytes = std::vector<quint8>;

QByteArray toByteArray(const Bytes &bytes);
Bytes toBytes(const QByteArray &bytes);

// Repeats a message is allowed after its first exchange.
constexpr qint8 kDefaultRepeatCount = 3;

// One request with its answer: what travels between nodes, hub and
// transmitter. Always held as a MessagePtr; while it is queued or in flight
// only the transmitter touches it.
class Message
{
public:
    // Kinds 0 getter, 1 setter, 6 coordinator setter; 34: not set yet.
    static constexpr quint8 kNoKind = 34;

    Message();

    std::shared_ptr<MessageProtocol> protocolBinding() const { return m_protocolBinding; }
    void setProtocolBinding(const std::shared_ptr<MessageProtocol> &binding) { m_protocolBinding = binding; }
    // Passed on to the packet log; no part in the exchange.
    bool userMessage() const { return m_userMessage != 0; }
    void setUserMessage(bool on) { m_userMessage = on ? 1 : 0; }
    quint8 coordinatorNumber() const { return m_coordinatorNumber; }
    void setCoordinatorNumber(quint8 n) { m_coordinatorNumber = n; }
    quint8 answerCoordinator() const { return m_answerCoordinator; }
    void setAnswerCoordinator(quint8 n) { m_answerCoordinator = n; }
    // Channel class code (0x00 .. 0x40) and channel number.
    std::array<quint8, 2> channelAddress() const { return m_channelAddress; }
    void setChannelAddress(quint8 channelClass, quint8 number) { m_channelAddress = {channelClass, number}; }
    quint8 channelClass() const { return m_channelAddress[0]; }
    quint8 channelNumber() const { return m_channelAddress[1]; }
    quint8 kind() const { return m_kind; }
    void setKind(quint8 kind) { m_kind = kind; }
    quint8 protocolByte() const { return m_protocolByte; }
    void setProtocolByte(quint8 b) { m_protocolByte = b; }
    const Bytes &requestData() const { return m_requestData; }
    Bytes &requestData() { return m_requestData; }
    void setRequestData(const Bytes &data) { m_requestData = data; }
    const Bytes &answerData() const { return m_answerData; }
    Bytes &answerData() { return m_answerData; }
    void setAnswerData(const Bytes &data) { m_answerData = data; }
    quint8 handledAnswerCode() const { return m_handledAnswerCode; }
    void setHandledAnswerCode(quint8 code) { m_handledAnswerCode = code; }
    quint8 answerCode() const { return m_answerCode; }
    void setAnswerCode(quint8 code) { m_answerCode = code; }
    // Written by the transmitter: 3 no complete answer in time, 4 no
    // protocol binding or no port.
    quint8 failureCode() const { return m_failureCode; }
    void setFailureCode(quint8 code) { m_failureCode = code; }
    quint8 answerError() const { return m_answerError; }
    void setAnswerError(quint8 error) { m_answerError = error; }
    // The send priority: a larger one goes first.
    quint8 waitTime() const { return m_waitTime; }
    void setWaitTime(quint8 priority) { m_waitTime = priority; }
    QDateTime timestamp() const { return m_timestamp; }
    void setTimestamp(const QDateTime &t) { m_timestamp = t; }
    bool awaitingAnswer() const { return m_awaitingAnswer; }
    void setAwaitingAnswer(bool on) { m_awaitingAnswer = on; }
    qint8 repeatsLeft() const { return m_repeatsLeft; }
    void setRepeatsLeft(qint8 n) { m_repeatsLeft = n; }
    const Bytes &previousAnswer() const { return m_previousAnswer; }
    void setPreviousAnswer(const Bytes &bytes) { m_previousAnswer = bytes; }

    // Takes over another message; the source's handled code catches up with
    // its answer code, and the previous answer is dropped.
    void assign(Message &other);
    // Equal in everything but the priority and the time stamp.
    bool operator==(const Message &o) const;
    bool operator!=(const Message &o) const { return !(*this == o); }

    void prepareRepeat();
    void prepareResend();
    void prepareSend();

    bool isFailed() const { return m_answerError != 0 || (m_answerCode != 0 && m_answerCode != 7); }
    bool hasRepeatsLeft() const { return m_repeatsLeft > 0; }
    bool hasPreviousAnswer() const { return !m_previousAnswer.empty(); }

private:
    void resetAnswer();

    std::shared_ptr<MessageProtocol> m_protocolBinding;
    quint8 m_userMessage = 0;
    quint8 m_coordinatorNumber = 0xFF;
    quint8 m_answerCoordinator = 0xFF;
    std::array<quint8, 2> m_channelAddress{{0, 0}};
    quint8 m_kind = kNoKind;
    quint8 m_protocolByte = 0;
    Bytes m_requestData;
    Bytes m_answerData;
    quint8 m_handledAnswerCode = 16;
    quint8 m_answerCode = 13;
    quint8 m_failureCode = 0;
    quint8 m_answerError = 0;
    quint8 m_waitTime = 100;
    QDateTime m_timestamp;
    bool m_awaitingAnswer = true;
    qint8 m_repeatsLeft = kDefaultRepeatCount;
    Bytes m_previousAnswer;
};

using MessagePtr = std::shared_ptr<Message>;

// Registers MessagePtr (also as "MessagePtr&") and the engine's other
// cross-thread types; safe to call any number of times.
void registerEngineMetaTypes();

} // namespace cc

Q_DECLARE_METATYPE(cc::MessagePtr)
