/*
 * Holds the state of one request and its answer while it is sent, repeated or sent anew.
 * resetAnswer returns the answer side to its waiting state, and the three prepare methods build on
 * it, differing in what they do with the binding and the repeat count. After prepareRepeat or
 * prepareResend the message has no binding, so one must be set before it goes out, as the hub does
 * for its table requests.
 */
#include "schemix/engine/message.h"

#include <QSerialPort>

#include "schemix/engine/enginetypes.h"
#include "schemix/engine/channel.h"
#include "schemix/engine/inode.h"
#include "schemix/engine/nodestate.h"
#include "schemix/engine/messageprotocol.h"
#include "schemix/engine/protocol.h"

namespace cc {

QByteArray toByteArray(const Bytes &bytes)
{
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), int(bytes.size()));
}

Bytes toBytes(const QByteArray &bytes)
{
    return Bytes(bytes.constBegin(), bytes.constEnd());
}

Message::Message() : m_timestamp(QDateTime::currentDateTime()) {}

// Changes the source too: its answer is marked as handled, which is why the parameter is not
// const. The previous answer is cleared, not copied, so the two messages can still compare unequal
// afterwards.
void Message::assign(Message &other)
{
    m_protocolBinding = other.m_protocolBinding;
    m_userMessage = other.m_userMessage;
    m_coordinatorNumber = other.m_coordinatorNumber;
    m_answerCoordinator = other.m_answerCoordinator;
    m_channelAddress = other.m_channelAddress;
    m_kind = other.m_kind;
    m_protocolByte = other.m_protocolByte;
    m_requestData = other.m_requestData;
    m_answerData = other.m_answerData;
    other.m_handledAnswerCode = other.m_answerCode;
    m_handledAnswerCode = other.m_answerCode;
    m_answerCode = other.m_answerCode;
    m_failureCode = other.m_failureCode;
    m_answerError = other.m_answerError;
    m_waitTime = other.m_waitTime;
    m_timestamp = other.m_timestamp;
    m_awaitingAnswer = other.m_awaitingAnswer;
    m_repeatsLeft = other.m_repeatsLeft;
    m_previousAnswer.clear();
}

// Wait time and timestamp are left out. Bindings are compared by identity, so two separate
// bindings with the same rate make messages unequal.
bool Message::operator==(const Message &o) const
{
    return m_protocolBinding == o.m_protocolBinding && m_userMessage == o.m_userMessage
           && m_coordinatorNumber == o.m_coordinatorNumber && m_answerCoordinator == o.m_answerCoordinator
           && m_channelAddress == o.m_channelAddress && m_kind == o.m_kind && m_protocolByte == o.m_protocolByte
           && m_requestData == o.m_requestData && m_answerData == o.m_answerData
           && m_handledAnswerCode == o.m_handledAnswerCode && m_answerCode == o.m_answerCode
           && m_failureCode == o.m_failureCode && m_answerError == o.m_answerError
           && m_awaitingAnswer == o.m_awaitingAnswer && m_repeatsLeft == o.m_repeatsLeft
           && m_previousAnswer == o.m_previousAnswer;
}

void Message::resetAnswer()
{
    m_answerCoordinator = 0xFF;
    m_answerData.clear();
    m_handledAnswerCode = 16;
    // Not zero, so an unanswered message fails the zero check in Hub::onProbingAnswer.
    m_answerCode = 13;
    m_failureCode = 0;
    m_answerError = 0;
    m_timestamp = QDateTime::currentDateTime();
    m_awaitingAnswer = true;
}

void Message::prepareRepeat()
{
    m_protocolBinding.reset();
    resetAnswer();
    // There is no lower limit here, so the caller checks repeatsLeft first.
    --m_repeatsLeft;
}

void Message::prepareResend()
{
    // Must come before resetAnswer, which clears the answer data.
    m_previousAnswer = m_answerData;
    m_protocolBinding.reset();
    resetAnswer();
    m_protocolByte = 0;
    m_repeatsLeft = kDefaultRepeatCount;
}

// Keeps the binding and takes the protocol byte from it; without a binding or protocol the old
// byte stays.
void Message::prepareSend()
{
    resetAnswer();
    if (m_protocolBinding && m_protocolBinding->protocol())
        m_protocolByte = m_protocolBinding->protocol()->protocolByte();
    m_repeatsLeft = kDefaultRepeatCount;
}

void registerEngineMetaTypes()
{
    // The static makes the registration run once, however often this is called. Some types have
    // several names because Qt looks up queued arguments by the name as written in the signal.
    static const bool registered = [] {
        qRegisterMetaType<cc::MessagePtr>("MessagePtr");
        qRegisterMetaType<cc::MessagePtr>("MessagePtr&");
        qRegisterMetaType<cc::NodeStatus>("NodeStatus");
        qRegisterMetaType<cc::NodeStatus>("cc::NodeStatus");
        qRegisterMetaType<cc::StatePort>("StatePort");
        qRegisterMetaType<cc::StatePort>("cc::StatePort");
        qRegisterMetaType<QSerialPort::SerialPortError>("QSerialPort::SerialPortError");
        qRegisterMetaType<cc::NodeState>("cc::NodeState");
        qRegisterMetaType<cc::INode *>("cc::INode*");
        qRegisterMetaType<const cc::INode *>("const cc::INode*");
        qRegisterMetaType<std::shared_ptr<cc::INode>>("std::shared_ptr<cc::INode>");
        qRegisterMetaType<std::shared_ptr<cc::PropertyDescription>>("cc::PropertyPtr");
        qRegisterMetaType<cc::Byte>("cc::Byte");
        qRegisterMetaType<QList<cc::Byte>>("QList<cc::Byte>");
        qRegisterMetaType<cc::NodeActionType>("cc::NodeActionType");
        qRegisterMetaType<size_t>("size_t");
        qRegisterMetaType<cc::ChannelAddress>("cc::ChannelAddress");
        return true;
    }();
    Q_UNUSED(registered)
}

} // namespace cc
