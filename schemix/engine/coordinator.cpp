#include "schemix/engine/coordinator.h"

#include <QLoggingCategory>
#include <QTimer>

#include "schemix/engine/channel.h"
#include "schemix/engine/devicesystem.h"
#include "schemix/engine/messageprotocol.h"
#include "schemix/engine/nametables.h"
#include "schemix/engine/protocol.h"

Q_LOGGING_CATEGORY(lcCoordinator, "cc.Coordinator")

namespace cc {

namespace {
const QString kRefused = QStringLiteral("__________ERROR(!)__________: Coordinator: ");
const QString kLost = QStringLiteral("__________ERROR__________: Coordinator: ");
const QString kNote = QStringLiteral("__________MESSAGE__________: Coordinator: ");

quint16 channelKey(quint8 channelClass, quint8 number)
{
    return quint16(channelClass << 8 | number);
}
} // namespace

Coordinator::Coordinator(const QString &label)
    : name(label),
      pendingTimer(new QTimer(this)),
      surveyTimer(new QTimer(this)),
      resumeTimer(new QTimer(this)),
      messageProtocol(std::make_shared<MessageProtocol>(std::make_shared<TessivaRkProtocol>()))
{
    pendingTimer->setInterval(kPendingInterval);
    surveyTimer->setInterval(kSurveyInterval);
    resumeTimer->setInterval(kResumeInterval);
    answerHandlers.insert(2, &Coordinator::onCoordinatorInfo);
    answerHandlers.insert(4, &Coordinator::onCoordinatorId);
    answerHandlers.insert(13, &Coordinator::onNothing);
    answerHandlers.insert(27, &Coordinator::onTerminalFirmwareVersion);
    answerHandlers.insert(28, &Coordinator::onRelayAnswer);
}

Coordinator::~Coordinator() = default;

void Coordinator::setDesignatedProperties(const PropertyPtr &isBinding, const PropertyPtr &signalLevel,
                                          const PropertyPtr &serialNumber, const PropertyPtr &nodeState)
{
    isBindingProperty = isBinding;
    signalLevelProperty = signalLevel;
    serialNumberProperty = serialNumber;
    nodeStateProperty = nodeState;
}

void Coordinator::log(const QString &text) const
{
    qCDebug(lcCoordinator).noquote() << text;
}

QStringList Coordinator::nodePath() const
{
    return {name, QStringLiteral("Coordinator #") + QString::number(number)};
}

QString Coordinator::logLabel() const
{
    return name + QStringLiteral("->Coordinator") + QString::number(number);
}

MessagePtr Coordinator::makeRequest(quint8 kind) const
{
    auto m = std::make_shared<Message>();
    m->setKind(kind);
    m->setWaitTime(kRequestPriority);
    return m;
}

NodeStatus Coordinator::status() const
{
    if (loading || BaseNode::status() != Active)
        return Inaccessible;
    if (auto *hub = qobject_cast<INode *>(parent()))
        if (hub->status() != Active)
            return Inaccessible;
    return Active;
}

Terminal *Coordinator::terminalByAddress(quint8 channelClass, quint8 channelNumber) const
{
    const auto it = channelMap.constFind(channelKey(channelClass, channelNumber));
    if (it == channelMap.constEnd() || size_t(*it) >= m_children.size())
        return nullptr;
    return static_cast<Terminal *>(m_children[size_t(*it)].get());
}

void Coordinator::updateNamedProperty(const QString &id, const QVariant &value)
{
    DeviceSystem *system = deviceSystem();
    if (!system || !system->scheme())
        return;
    if (const PropertyPtr property = system->scheme()->property(id))
        updateProperty(property, value);
}

void Coordinator::receiveMessage(MessagePtr &message)
{
    const quint8 kind = message->kind();
    if (kind == 19 || kind == 20 || kind == 28) {
        dispatchAnswer(message);
        return;
    }
    const quint8 result = message->answerCode();
    const bool failed = message->failureCode() != 0 || result == 1 || result == 2 || result == 12;
    if (failed) {
        if (kind == 3) {
            if (message->repeatsLeft() > 0) {
                message->prepareRepeat();
                sendMessage(message);
            } else if (surveyEnabled) {
                sendNextSurveyMessage(message);
            }
            return;
        }
        if (result == 12) { // not one answer byte came
            if (lossCounter == 0) {
                setStatus(Inaccessible, QStringList(), false);
                return;
            }
            --lossCounter;
        }
        if (message->repeatsLeft() > 0) {
            message->prepareRepeat();
            sendMessage(message);
        } else {
            log(kLost + logLabel() + QStringLiteral(": NOT Answer on command ") + messageCommandText(message));
        }
        return;
    }
    lossCounter = kLossBudget;
    if (BaseNode::status() != Active)
        setStatus(Active, QStringList(), false);
    if (Terminal *terminal = terminalByAddress(message->channelClass(), message->channelNumber()))
        terminal->receiveMessage(message);
    dispatchAnswer(message);
    if (surveyEnabled)
        sendNextSurveyMessage(message);
}

bool Coordinator::sendMessage(MessagePtr &message)
{
    const quint8 kind = message->kind();
    if (loading && kind != 19 && kind != 20)
        return false;
    if (!surveyEnabled && !loading && kind != 16)
        return false;
    if (!message->protocolBinding())
        message->setProtocolBinding(messageProtocol);
    message->setCoordinatorNumber(quint8(number));
    return BaseNode::sendMessage(message);
}

void Coordinator::setSurveyEnabled(bool on)
{
    surveyEnabled = on;
}

void Coordinator::dispatchAnswer(MessagePtr &message)
{
    const auto it = answerHandlers.constFind(message->kind());
    if (it == answerHandlers.constEnd()) {
        log(kRefused + logLabel() + QStringLiteral(": Unknown command - ") + QString::number(message->kind()));
        return;
    }
    (this->*(*it))(message);
}

void Coordinator::repeatAnswer(MessagePtr &message)
{
    message->prepareRepeat();
    for (const MessagePtr &queued : pendingCommands)
        if (*queued == *message)
            return;
    pendingCommands.push_back(message);
}

void Coordinator::onCoordinatorInfo(MessagePtr &message)
{
    if (message->answerCode() != 0) {
        log(kRefused + logLabel() + QStringLiteral(": code error on command GetСoordinatorInfo =")
            + QString::number(message->answerCode()));
        return;
    }
    const Bytes &a = message->answerData();
    QString serial = QStringLiteral("XXX");
    QString version = QStringLiteral("X.XX");
    quint16 serialValue = 0xFFFF;
    quint16 word = 0xFFFF;
    if (a.size() >= 2) {
        serialValue = quint16(a[1] * 256 + a[0]);
        serial = QString::number(serialValue);
    }
    if (a.size() > 2) {
        word = quint16(0xFF00 | a[2]);
        if (a.size() > 3)
            word = quint16(a[3] << 8 | a[2]);
        version = QStringLiteral("%1.%2").arg(word >> 8).arg(word & 0xFF, 2, 10, QLatin1Char('0'));
    }
    serialNumberValue = serialValue;
    firmwareWord = word;
    if (newFirmwareLoaded) {
        if (DeviceSystem *system = deviceSystem()) {
            QByteArray bytes;
            bytes.append(char(word >> 8)).append(char(word & 0xFF)).append(char(0xFF)).append(char(0xFF));
            emit system->sig_nodeDataChangedForJournal(this, QStringLiteral("New_Firmware"), bytes);
        }
        newFirmwareLoaded = false;
    }
    updateNamedProperty(QStringLiteral("Firmware"), version);
    updateNamedProperty(QStringLiteral("SerialNumber"), serial);
    log(kNote + logLabel() + QStringLiteral(": Firmware = ") + version + QStringLiteral("; SerialNumber = ") + serial);
}

void Coordinator::onCoordinatorId(MessagePtr &message)
{
    if (message->answerCode() != 0) {
        log(kRefused + logLabel() + QStringLiteral(": code error on command GetСoordinatorID =")
            + QString::number(message->answerCode()));
        integrator = 255;
        formatCase = 255;
    } else {
        const Bytes &a = message->answerData();
        if (!a.empty())
            integrator = a[0];
        if (a.size() >= 2)
            formatCase = a[1];
        log(kNote + logLabel() + QStringLiteral(": ID = ") + QString::number(integrator) + QStringLiteral("; Name = ")
            + QString::number(formatCase));
    }
    DeviceSystem *system = deviceSystem();
    if (!system)
        return;
    if (number != 0) {
        emit system->sig_nodeCreatedForJournal(this);
        for (const auto &child : m_children)
            emit system->sig_nodeCreatedForJournal(child.get());
    }
    if (system->scheme())
        if (const PropertyPtr firmware = system->scheme()->property(QStringLiteral("Firmware")))
            system->announceNodeDataChanged(this, firmware, false);
}

void Coordinator::onTerminalFirmwareVersion(MessagePtr &message)
{
    Terminal *terminal = terminalByAddress(message->channelClass(), message->channelNumber());
    const quint8 result = message->answerCode();
    if (result != 0 && result != 7) {
        log(kRefused + logLabel() + QStringLiteral(": code error on command GetVersionTerminal =")
            + QString::number(result));
        return;
    }
    if (!terminal) {
        log(kLost + logLabel() + QStringLiteral(": Unable to determine terminal when receiving version of firmware"));
        return;
    }
    QString text;
    if (result == 7) {
        if (terminal->status() != Active) {
            log(QStringLiteral("__________WARNING__________: Coordinator: ") + logLabel() + QStringLiteral("->")
                + terminal->displayNames().value(2) + QStringLiteral(": Terminal was disabled when receiving version of firmware"));
            return;
        }
        repeatAnswer(message);
        text = QStringLiteral(".....");
    } else {
        const Bytes &a = message->answerData();
        if (a.empty())
            text = QStringLiteral("X.XX");
        else if (a.size() == 1)
            text = QString::number(a[0], 16) + QStringLiteral(".XX");
        else
            text = QStringLiteral("%1.%2").arg(a[0], 0, 16).arg(a[1], 2, 16, QLatin1Char('0'));
    }
    DeviceSystem *system = deviceSystem();
    const PropertyPtr firmware = system && system->scheme() ? system->scheme()->property(QStringLiteral("Firmware"))
                                                            : PropertyPtr();
    if (firmware) {
        terminal->addProperty(firmware);
        terminal->updateProperty(firmware, text);
        for (unsigned i = 0; i < terminal->childCount(); ++i) {
            const auto channel = terminal->child(i);
            channel->addProperty(firmware);
            channel->updateProperty(firmware, text);
        }
    }
    if (result == 0)
        log(kNote + terminal->displayNames().join(QStringLiteral(", ")) + QStringLiteral(": Firmware = ") + text);
}

void Coordinator::onRelayAnswer(MessagePtr &message)
{
    if (message->failureCode() != 0) {
        emit sig_AnswerForConfigDNLZ(QByteArrayLiteral("Port_Error"));
        return;
    }
    const QByteArray bytes = toByteArray(message->answerData());
    emit sig_AnswerForConfigDNLZ(bytes.isEmpty() ? QByteArrayLiteral("No_Answer") : bytes);
}

} // namespace cc
