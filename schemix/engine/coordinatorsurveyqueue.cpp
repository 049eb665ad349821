/*
 * Turns answers into further requests at the end of a first-in, first-out queue: an information
 * answer adds eight requests in the order they are to go out, and a busy-channel answer adds one
 * for each set bit.
 */
#include "schemix/engine/coordinatorsurveyqueue.h"

namespace cc {

namespace {
constexpr quint8 kGetCoordinatorInfo = 2;
constexpr quint8 kCheckRelay = 3;
constexpr quint8 kGetCoordinatorId = 4;
constexpr quint8 kGetConnectionParameters = 5;
constexpr quint8 kGetBusyChannel = 7;
constexpr quint8 kGetTerminalCharacteristic = 9;
constexpr quint8 kBusyClasses[] = {0x10, 0x20, 0x30, 0x00, 0x40};

MessagePtr make(quint8 kind, quint8 channelClass = 0, const Bytes &data = {})
{
    auto m = std::make_shared<Message>();
    m->setKind(kind);
    m->setChannelAddress(channelClass, 0);
    m->setRequestData(data);
    return m;
}
} // namespace

void CoordiantorSurveyQueue::handleMessage(MessagePtr &message)
{
    if (!message)
        return;
    if (message->kind() == kGetCoordinatorInfo) {
        for (quint8 k : {kCheckRelay, kGetCoordinatorId, kGetConnectionParameters})
            m_queue.enqueue(make(k));
        for (quint8 c : kBusyClasses)
            m_queue.enqueue(make(kGetBusyChannel, c, {0xFF, 0xFF, 0xFF, 0xFF}));
    } else if (message->kind() == kGetBusyChannel) {
        const Bytes &answer = message->answerData();
        // Bit b of byte j gives the number 1 + 8 * j + b: bit 2 set in the second byte (j = 1)
        // asks for 1 + 8 + 2 = 11. An empty answer adds nothing.
        for (size_t j = 0; j < answer.size(); ++j)
            for (int b = 0; b < 8; ++b)
                if (answer[j] & (1u << b))
                    m_queue.enqueue(make(kGetTerminalCharacteristic, message->channelClass(),
                                         {quint8(1 + 8 * j + b)}));
    }
}

} // namespace cc
