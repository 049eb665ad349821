#pragma once

#include <QList>
#include <QQueue>
#include <memory>

#include "schemix/engine/abstractmessagequeue.h"

namespace cc {

class MessageProtocol;

// One way to search a port for coordinators: the family and baud rate (by
// its message protocol) and the addresses to try.
struct ProbingOption
{
    // The address counter is 8 bits: it must never pass 254.
    static constexpr int kHighestAddress = 254;

    std::shared_ptr<MessageProtocol> messageProtocol;
    int firstAddress = 0;
    int lastAddress = 0;
    int probeEvery = 0;   // 0: off; else every probeEvery addresses 1 to 8 again
    int startAddress = 0; // used when above 0

    bool isValid() const { return messageProtocol && lastAddress >= firstAddress; }
    // lastAddress held at kHighestAddress.
    void setLastAddress(int address) { lastAddress = qMin(address, kHighestAddress); }
};

// Searches a port: a kind-25 message for every address of the options in turn.
class ProbingQueue : public AbstractMessageQueue
{
public:
    static constexpr quint8 kNoAddress = 255;

    void setOptions(const QList<ProbingOption> &options);

    void handleMessage(MessagePtr &message) override;
    bool hasNext() const override;
    MessagePtr next() override;
    int size() const override { return 0; }
    quint8 queueState() const override { return 0; }

    quint8 currentAddress() const { return m_address; }
    int optionIndex() const { return m_optionIndex; }

private:
    void select(int index, bool useStart);
    void clearTarget();
    void buildAddressQueue(const ProbingOption &option);

    QList<ProbingOption> m_options;
    quint8 m_address = kNoAddress;
    int m_baudRate = 0;
    std::shared_ptr<MessageProtocol> m_protocol;
    int m_optionIndex = -1;
    QQueue<quint8> m_addresses;
};

} // namespace cc
