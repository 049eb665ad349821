/*
 * Walks through the addresses of a port search, one request at a time. setOptions loads the
 * options, makes the first one the current target and queues the addresses to try after it. next
 * builds a request for the current target without moving on, so repeated calls give the same
 * address until handleMessage is called. There a SearchCoordinator message takes the next queued
 * address, while SearchCoordinatorByZero switches to the next valid option; when nothing is left
 * the target is cleared and hasNext turns false.
 */
#include "schemix/engine/probingqueue.h"

#include <QLoggingCategory>

#include "schemix/engine/commandcodes.h"
#include "schemix/engine/messageprotocol.h"

Q_LOGGING_CATEGORY(lcProbingQueue, "cc.ProbingQueue")

namespace cc {

namespace {
constexpr quint8 kRepeatedAddresses = 8;

ProbingOption held(ProbingOption option)
{
    // The option's fields are public, so lastAddress may arrive without its limit; 300 becomes 254
    // here, which keeps 255 free for kNoAddress.
    option.setLastAddress(option.lastAddress);
    return option;
}
} // namespace

void ProbingQueue::setOptions(const QList<ProbingOption> &options)
{
    m_options.clear();
    for (const ProbingOption &o : options)
        m_options.append(held(o));
    m_addresses.clear();
    if (m_options.isEmpty()) {
        clearTarget();
        return;
    }
    select(0, true);
    buildAddressQueue(m_options.first());
}

void ProbingQueue::clearTarget()
{
    m_address = kNoAddress;
    m_optionIndex = -1;
    m_baudRate = 0;
    m_protocol.reset();
}

void ProbingQueue::select(int index, bool useStart)
{
    const ProbingOption &o = m_options.at(index);
    if (!o.isValid()) {
        clearTarget();
        return;
    }
    m_address = quint8(useStart && o.startAddress > 0 ? o.startAddress : o.firstAddress);
    m_protocol = o.messageProtocol;
    m_baudRate = m_protocol ? m_protocol->baudRate() : 0;
    m_optionIndex = index;
}

// The first address is left out when select has already made it the target, but it still counts
// for probeEvery. With addresses 1 to 20, probeEvery 10 and no start address the queue is 2 to 10,
// 1 to 8, 11 to 20, 1 to 8.
void ProbingQueue::buildAddressQueue(const ProbingOption &o)
{
    m_addresses.clear();
    int c = 1;
    for (int a = o.firstAddress; a <= o.lastAddress; ++a, ++c) {
        if (!(a == o.firstAddress && o.startAddress <= 0))
            m_addresses.enqueue(quint8(a));
        if (o.probeEvery != 0 && c % o.probeEvery == 0)
            for (quint8 r = 1; r <= kRepeatedAddresses; ++r)
                m_addresses.enqueue(r);
    }
}

bool ProbingQueue::hasNext() const
{
    return m_address != kNoAddress && m_baudRate != 0 && m_protocol && m_optionIndex >= 0;
}

MessagePtr ProbingQueue::next()
{
    if (!hasNext())
        return {};
    auto m = std::make_shared<Message>();
    m->setKind(kind::SearchCoordinator);
    m->setCoordinatorNumber(m_address);
    m->setProtocolBinding(m_protocol);
    return m;
}

void ProbingQueue::handleMessage(MessagePtr &message)
{
    const quint8 k = message ? message->kind() : Message::kNoKind;
    if (k == kind::SearchCoordinatorByZero) {
        if (m_optionIndex < 0) {
            qCDebug(lcProbingQueue).noquote() << "             ____________ InValid current options";
            clearTarget();
            return;
        }
        for (int i = m_optionIndex + 1; i < m_options.size(); ++i) {
            if (m_options.at(i).isValid()) {
                select(i, false);
                return;
            }
        }
        clearTarget();
    } else if (k == kind::SearchCoordinator) {
        if (m_optionIndex < 0 || m_addresses.isEmpty()) {
            clearTarget();
            return;
        }
        m_address = m_addresses.dequeue();
    } else {
        qCDebug(lcProbingQueue).noquote()
            << "__________ERROR__________: Probing_queue::handleMessage(answer): Wrong command type = " + QString::number(k);
    }
}

} // namespace cc
