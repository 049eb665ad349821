#include "schemix/engine/coordinatorbinding.h"

#include "schemix/engine/channel.h"
#include "schemix/engine/coordinator.h"
#include "schemix/engine/devicesystem.h"

namespace cc {

CoordinatorBinding::CoordinatorBinding(Coordinator &coordinator)
    : m_coordinator(coordinator)
{
}

void CoordinatorBinding::journal(quint8 code, const QByteArray &tail)
{
    QByteArray bytes(1, char(code));
    bytes.append(3, '\0');
    m_coordinator.journal(&m_coordinator, QStringLiteral("User_Binding"), bytes + tail);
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
    m->setChannelAddress(channelClassOfIndex(quint8(bytes.at(0))), 0);
    m->setRequestData({quint8(bytes.at(1))});
    journal(2, bytes);
    m_coordinator.sendMessage(m);
}

void CoordinatorBinding::stopBinding(const QVariant &value)
{
    if (!value.isValid() || !value.toBool())
        journal(3, QByteArray());
    MessagePtr m = m_coordinator.makeRequest(12);
    m_coordinator.sendMessage(m);
}

void CoordinatorBinding::onStartBinding(MessagePtr &message)
{
    Coordinator &c = m_coordinator;
    const PropertyPtr &isBinding = c.isBindingProperty;
    if (!isBinding) {
        c.log(QStringLiteral("No binding property description"));
        return;
    }
    const quint8 result = message->answerCode();
    const QByteArray answer = toByteArray(message->answerData());
    const bool toAddress = message->kind() == 11;
    if (result == 7) {
        if (!toAddress || m_active) {
            c.updateProperty(isBinding, true);
            c.enqueueCommand(message);
            return;
        }
    } else if (m_active) {
        if (result != 0 && result != 6) {
            c.updateProperty(isBinding, true);
            if (DeviceSystem *system = c.deviceSystem()) {
                QList<Byte> shown{result};
                for (Byte b : message->answerData())
                    shown.append(b);
                emit system->sig_ShowMessageFromCore(QStringLiteral("BINDING"), shown);
            }
            journal(6, QByteArray(1, char(result)) + answer);
            c.refresh();
            return;
        }
        if (result == 6) {
            if (DeviceSystem *system = c.deviceSystem())
                emit system->sig_ShowMessageFromCore(QStringLiteral("BINDING"), QList<Byte>{6});
            c.updateProperty(isBinding, false);
            journal(toAddress ? 5 : 4, toAddress ? answer : QByteArray());
        } else {
            journal(0, answer);
            // The answer carries the new device's characteristic.
            message->setKind(9);
            message->setPreviousAnswer(message->answerData());
            c.onTerminalCharacteristic(message);
            if (toAddress) {
                if (DeviceSystem *system = c.deviceSystem())
                    emit system->sig_StopBinding();
                c.updateProperty(isBinding, false);
            }
        }
    }
    if (!toAddress) {
        if (DeviceSystem *system = c.deviceSystem())
            emit system->sig_StopBinding();
        c.updateProperty(isBinding, false);
    }
    c.setNodeStateBytes({{2, 0}});
    m_active = false;
}

void CoordinatorBinding::onStopBinding(MessagePtr &message)
{
    if (!m_coordinator.isBindingProperty || message->answerCode() != 0)
        return;
    m_coordinator.updateProperty(m_coordinator.isBindingProperty, false);
    m_coordinator.setNodeStateBytes({{2, 0}});
    m_active = false;
    m_coordinator.dropQueuedCommands(10);
}

} // namespace cc
