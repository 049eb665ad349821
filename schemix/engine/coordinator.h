#pragma once

#include <QHash>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>

#include "schemix/engine/basenode.h"
#include "schemix/engine/terminal.h"

class QTimer;

namespace cc {

class Hub;

// One radio coordinator on a hub's port. Its children are the terminals it
// has registered; every answer to its own or its terminals' requests comes
// back through receiveMessage and goes to the handler of its kind.
class Coordinator : public GeneralNode<Terminal>
{
    Q_OBJECT
public:
    // Failed answers without a byte that may come before the coordinator counts as lost.
    static constexpr int kLossBudget = 6;
    static constexpr int kPendingInterval = 1000; // ms
    static constexpr int kSurveyInterval = 1000;  // ms
    static constexpr int kResumeInterval = 5500;  // ms
    static constexpr quint8 kRequestPriority = 200;

    // name: the hub's display name, "<port> (<baud>)".
    explicit Coordinator(const QString &name);
    ~Coordinator() override;

    NodeType::Type type() const override { return NodeType::Coordinator; }
    QVariant address() const override { return QVariant(number); }
    NodeStatus status() const override;
    void receiveMessage(MessagePtr &message) override;
    // Passes only what the coordinator's state lets through; climbs to the hub.
    bool sendMessage(MessagePtr &message) override;
    void setSurveyEnabled(bool on);
    bool isSurveyEnabled() const { return surveyEnabled; }

    int coordinatorNumber() const { return number; }
    void setCoordinatorNumber(int n) { number = n; }
    QString label() const { return name; }
    // [label, "Coordinator #" number].
    QStringList nodePath() const;
    QString logLabel() const;
    MessagePtr makeRequest(quint8 kind) const;

    void setDesignatedProperties(const PropertyPtr &isBinding, const PropertyPtr &signalLevel,
                                 const PropertyPtr &serialNumber, const PropertyPtr &nodeState);
    std::shared_ptr<MessageProtocol> protocol() const { return messageProtocol; }
    void setMessageProtocol(const std::shared_ptr<MessageProtocol> &binding) { messageProtocol = binding; }
    int losses() const { return lossCounter; }
    quint8 integratorByte() const { return integrator; }
    quint8 formatCaseByte() const { return formatCase; }
    quint16 serialNumber() const { return serialNumberValue; }
    quint16 firmwareVersion() const { return firmwareWord; }

signals:
    void sig_RunConfigDNLZ();
    void sig_SpecialCommandForConfigDNLZ(QStringList commands);
    void sig_AnswerForConfigDNLZ(QByteArray answer);

protected:
    using Handler = void (Coordinator::*)(MessagePtr &message);
    void dispatchAnswer(MessagePtr &message);
    // Hook for the survey's next step after an answer.
    virtual void sendNextSurveyMessage(MessagePtr &message) { Q_UNUSED(message) }
    void repeatAnswer(MessagePtr &message);
    Terminal *terminalByAddress(quint8 channelClass, quint8 channelNumber) const;
    void updateNamedProperty(const QString &id, const QVariant &value);
    void log(const QString &text) const;

    void onCoordinatorInfo(MessagePtr &message);
    void onCoordinatorId(MessagePtr &message);
    void onTerminalFirmwareVersion(MessagePtr &message);
    void onRelayAnswer(MessagePtr &message);
    void onNothing(MessagePtr &) {}

    QString name;
    int number = 255;
    bool surveyEnabled = false;
    bool loading = false;
    int lossCounter = kLossBudget;
    QTimer *pendingTimer;
    QTimer *surveyTimer;
    QTimer *resumeTimer;
    std::deque<MessagePtr> pendingCommands;
    QHash<quint16, int> channelMap;
    QHash<quint8, Handler> answerHandlers;
    std::shared_ptr<MessageProtocol> messageProtocol;
    PropertyPtr isBindingProperty;
    PropertyPtr signalLevelProperty;
    PropertyPtr serialNumberProperty;
    PropertyPtr nodeStateProperty;
    quint8 integrator = 255;
    quint8 formatCase = 255;
    quint16 serialNumberValue = 0xFFFF;
    quint16 firmwareWord = 0xFFFF;
    bool newFirmwareLoaded = false;
};

} // namespace cc
