/*
 * Runs the binding of new devices for a coordinator, which it reaches only through its host
 * interface. A start request sets the active flag and state byte 2, and the answer handler either
 * queues the command again, reports an error or passes on the new device. Both flag and byte are
 * cleared when binding ends, by a final answer or a confirmed stop.
 */
#include "schemix/engine/coordinatorbinding.h"

#include "schemix/engine/channel.h"
#include "schemix/engine/coordinatorbindinghost.h"

namespace cc {

CoordinatorBinding::CoordinatorBinding(CoordinatorBindingHost &coordinator)
    : m_coordinator(coordinator)
{
}

// An entry is the code byte, three zero bytes and then the tail: code 2 with two address bytes
// makes six bytes.
void CoordinatorBinding::journal(quint8 code, const QByteArray &tail)
{
    QByteArray bytes(1, char(code));
    bytes.append(3, '\0');
    m_coordinator.journal(QStringLiteral("User_Binding"), bytes + tail);
}

void CoordinatorBinding::startBinding()
{
    m_active = true;
    m_coordinator.setNodeStateBytes({{2, 1}});
    journal(1, QByteArray());
    MessagePtr m = m_coordinator.makeRequest(10);
    m_coordinator.sendMessage(m);
}

void CoordinatorBinding::startBindingToAddress(const QVariant &value)
{
    m_active = true;
    m_coordinator.setNodeStateBytes({{2, 1}});
    const QByteArray bytes = value.toByteArray();
    if (bytes.size() < 2)
        return;
    MessagePtr m = m_coordinator.makeRequest(11);
    // The first byte is an index that is converted to a channel class; the second travels as
    // request data.
    m->setChannelAddress(channelClassOfIndex(quint8(bytes.at(0))), 0);
    m->setRequestData({quint8(bytes.at(1))});
    journal(2, bytes);
    m_coordinator.sendMessage(m);
}

void CoordinatorBinding::stopBinding(const QVariant &value)
{
    // A value of true leaves out the journal entry; the stop request is sent either way.
    if (!value.isValid() || !value.toBool())
        journal(3, QByteArray());
    MessagePtr m = m_coordinator.makeRequest(12);
    m_coordinator.sendMessage(m);
}

void CoordinatorBinding::onStartBinding(MessagePtr &message)
{
    CoordinatorBindingHost &c = m_coordinator;
    if (!c.hasBindingProperty()) {
        c.log(QStringLiteral("No binding property description"));
        return;
    }
    const quint8 result = message->answerCode();
    const QByteArray answer = toByteArray(message->answerData());
    // Read now because the success branch below changes the message's kind to 9.
    const bool toAddress = message->kind() == 11;
    // Code 7 keeps binding on by queueing the command again. An addressed binding that is no
    // longer active falls through to the cleanup instead.
    if (result == 7) {
        if (!toAddress || m_active) {
            c.updateIsBinding(true);
            c.enqueueCommand(message);
            return;
        }
    } else if (m_active) {
        if (result != 0 && result != 6) {
            c.updateIsBinding(true);
            QList<Byte> shown{result};
            for (Byte b : message->answerData())
                shown.append(b);
            c.showMessage(QStringLiteral("BINDING"), shown);
            journal(6, QByteArray(1, char(result)) + answer);
            c.refresh();
            return;
        }
        if (result == 6) {
            c.showMessage(QStringLiteral("BINDING"), QList<Byte>{6});
            c.updateIsBinding(false);
            journal(toAddress ? 5 : 4, toAddress ? answer : QByteArray());
        } else {
            journal(0, answer);
            // The answer carries the new device's characteristic.
            message->setKind(9);
            message->setPreviousAnswer(message->answerData());
            c.onTerminalCharacteristic(message);
            if (toAddress) {
                c.announceBindingStopped();
                c.updateIsBinding(false);
            }
        }
    }
    if (!toAddress) {
        c.announceBindingStopped();
        c.updateIsBinding(false);
    }
    c.setNodeStateBytes({{2, 0}});
    m_active = false;
}

void CoordinatorBinding::onStopBinding(MessagePtr &message)
{
    if (!m_coordinator.hasBindingProperty() || message->answerCode() != 0)
        return;
    m_coordinator.updateIsBinding(false);
    m_coordinator.setNodeStateBytes({{2, 0}});
    m_active = false;
    // Code 7 may have put a start command back in the queue, and leaving it there would start
    // binding again after the stop.
    m_coordinator.dropQueuedCommands(10);
}

} // namespace cc
