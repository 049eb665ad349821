#pragma once

#include <QHash>
#include <QStringList>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <unordered_map>
#include <utility>

#include "schemix/engine/basenode.h"
#include "schemix/engine/coordinatorbindinghost.h"
#include "schemix/engine/coordinatorfirmwarehost.h"
#include "schemix/engine/coordinatorrelayhost.h"
#include "schemix/engine/coordinatorsurveyhost.h"
#include "schemix/engine/coordinatortimings.h"
#include "schemix/engine/terminal.h"

class Work_With_DNLZ_RK_R;

namespace cc {

class AbstractMessageQueue;
class CoordinatorBinding;
class CoordinatorFirmwareLoader;
class CoordinatorRelay;
class CoordinatorSurvey;
class Hub;
struct RouterActionParameters;

// One radio coordinator on a hub's port, the parent of the terminals it has
// registered: it sends its own and its terminals' requests and routes every answer.
// - Every answer comes back through receiveMessage and goes, by its kind, to the
//   handler of answerHandlers: one of the coordinator's own or one of its helpers'.
// - Every request, its own and its terminals', passes sendMessage, the gate:
//   while loading only kinds 19 and 20; with the survey off only kind 16; while
//   inaccessible none but 19 and 20. A user's write of a coordinator property
//   goes past it to the hub.
// - It owns a helper for each long procedure, with that procedure's state. A
//   helper holds only its own small interface, which the coordinator
//   implements privately: no friend, none of the coordinator's data. The
//   survey and the loader reach each other's state through theirs too; their
//   timers and delayed calls live on the coordinator, for its thread and lifetime.
//   | helper                    | what it does                                        | kinds          | through                 |
//   |---------------------------|-----------------------------------------------------|----------------|-------------------------|
//   | CoordinatorSurvey         | the start-up chain, the events every second, timers | 2, 4-7, 15, 17 | CoordinatorSurveyHost   |
//   | CoordinatorBinding        | user-started binding of a new device                | 10, 11, 12     | CoordinatorBindingHost  |
//   | CoordinatorRelay          | the relay block and its link to the configurator    | 3, 28          | CoordinatorRelayHost    |
//   | CoordinatorFirmwareLoader | firmware through the boot loader                    | 20             | CoordinatorFirmwareHost |
// - It keeps its number and label, its tree (terminals made from their
//   characteristics, channelMap), the terminals' data answers, the pending
//   commands, its actions, its user values, the routers and the queue of the
//   survey or the boot loader.
class Coordinator : public GeneralNode<Terminal>,
                    private CoordinatorSurveyHost,
                    private CoordinatorBindingHost,
                    private CoordinatorRelayHost,
                    private CoordinatorFirmwareHost
{
    Q_OBJECT
public:
    // Failed answers without a byte that may come before the coordinator counts as lost.
    static constexpr int kLossBudget = 6;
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
    void setSurveyEnabled(bool on) override;
    void refresh() override;
    void detach() override;
    void setStatus(NodeStatus status, QStringList path, bool noSignal) override;
    void executeAction(NodeActionType action, const QVariant &value) override;
    MessageProtocol *messageProtocol() const override { return m_messageProtocol.get(); }
    void addChild(const std::shared_ptr<Terminal> &terminal) override;
    // Asks the coordinator to forget the terminal at that index; the tree
    // changes with the answer.
    void removeChild(unsigned index) override;
    bool hasNewData(const PropertyPtr &property) const override;
    QVariant newDataValue(const PropertyPtr &property) const override;
    bool setPropertyFromUser(const PropertyPtr &property, const QVariant &value) override;
    void setNewData(const PropertyPtr &property, const QVariant &value) override;

    void setTimings(const CoordinatorTimings &timings);
    const CoordinatorTimings &timings() const override { return m_timings; }
    void startBinding();
    void startBindingToAddress(const QVariant &value);
    bool isBindingActive() const;
    void sendRestart() override;
    void openRelayConfigurator();
    void removeAllTerminals(const MessagePtr &cause);
    void transferToRouter(Terminal *router, Terminal *terminal);
    void removeFromRouter(Terminal *router, Terminal *terminal);
    // The terminal becomes a member of the router.
    void addRouterChild(Terminal *router, Terminal *terminal);
    void startFirmwareLoading(const QByteArray &image, bool restartFirst);
    void enterLoadingMode(bool quiet);
    void beginBootTransfer();
    void finishFirmwareLoading();
    bool isLoading() const;
    bool isLoaderRunning() const;
    bool isSoleLoader() const;
    bool isRestarting() const;
    void setFirmwareFileName(const QString &fileName);
    AbstractMessageQueue *queue() const override { return surveyQueue.get(); }
    // The device system's entry of a running load: port name "|" number.
    QString firmwareLoadingEntry() const;

    // The hub found the coordinator: the survey runs from now on.
    void resumeSurveyTimers();
    void stopSurvey();
    void enqueueCommand(const MessagePtr &message) override;
    const std::deque<MessagePtr> &queuedCommands() const { return pendingCommands; }
    // One entry of queuedCommands for both: the same kind, channel, answer
    // address, address and request data, whatever their protocol, flags,
    // answers and repeats.
    static bool sameQueuedCommand(const Message &a, const Message &b);
    void requestBusyChannels();
    Terminal *terminalByAddress(quint8 channelClass, quint8 channelNumber) const override;
    void removeTerminalFromTree(Terminal *terminal) override;
    // From the model-name table: integrator and format bytes of the ID answer.
    QString modelName() const;
    Work_With_DNLZ_RK_R *relay() const;
    QString relayKey() const;
    // The extended sensor format of the 868 MHz coordinators.
    bool isExtendedFormat() const;
    bool isRelayPresent() const override;
    void setBaudRates(const QList<qint32> &rates) { baudRates = rates; }
    // Event answers kept for terminals not created yet, by channel key.
    int unknownTerminalCount() const;
    QString powerText(int which) const;
    bool isSurveyEnabled() const;

    int coordinatorNumber() const override { return number; }
    void setCoordinatorNumber(int n) { number = n; }
    QString label() const override { return name; }
    // [label, "Coordinator #" number].
    QStringList nodePath() const;
    QString logLabel() const override;
    MessagePtr makeRequest(quint8 kind) const override;

    void setDesignatedProperties(const PropertyPtr &isBinding, const PropertyPtr &signalLevel,
                                 const PropertyPtr &serialNumber, const PropertyPtr &nodeState);
    std::shared_ptr<MessageProtocol> protocol() const override { return m_messageProtocol; }
    void setMessageProtocol(const std::shared_ptr<MessageProtocol> &binding) override { m_messageProtocol = binding; }
    int losses() const { return lossCounter; }
    quint8 integratorByte() const override;
    quint8 formatCaseByte() const override;
    quint16 serialNumber() const;
    quint16 firmwareVersion() const;

signals:
    void sig_RunConfigDNLZ();
    void sig_SpecialCommandForConfigDNLZ(QStringList commands);
    void sig_AnswerForConfigDNLZ(QByteArray answer);

public slots:
    void sendPendingCommands();

private slots:
    void sl_TimeoutSurveyTimer();
    void sl_SendMessageOnPort(QByteArray data);

protected:
    using Handler = std::function<void(MessagePtr &message)>;
    template <class Owner>
    void addHandler(quint8 kind, Owner *owner, void (Owner::*handler)(MessagePtr &message));
    void dispatchAnswer(MessagePtr &message);
    void repeatAnswer(MessagePtr &message);
    // Appends a prepared message to pendingCommands unless it is queued already.
    void queueCommand(const MessagePtr &message);
    // Every queued command of that kind leaves pendingCommands.
    void dropQueuedCommands(quint8 kind) override;
    void setQueue(std::unique_ptr<AbstractMessageQueue> queue) override;
    void rebuildChannelMap();
    void sendTerminalStartRequests(Terminal *terminal);
    void journal(INode *node, const QString &id, const QVariant &value);
    PropertyPtr schemeProperty(const QString &id) const override;
    // The relay link gets the coordinator's three signals; its requests come to sl_SendMessageOnPort.
    void wireRelayLink(Work_With_DNLZ_RK_R *link) override;
    void updateNamedProperty(const QString &id, const QVariant &value) override;
    void log(const QString &text) const override;
    // A line of information.
    void logNote(const QString &text) const override;
    // A refused answer: the line names the command (its text leads with ": ") and the code.
    void logRefused(const QString &command, int code) const override;

    void onTerminalFirmwareVersion(MessagePtr &message);
    void onNothing(MessagePtr &) {}
    void onPropertyGetter(MessagePtr &message);
    void onPropertySetter(MessagePtr &message);
    void onBusyChannels(MessagePtr &message);
    void onTerminalCharacteristic(MessagePtr &message) override;
    void onRemoveTerminal(MessagePtr &message);
    void onRestart(MessagePtr &message);
    void onClearMemory(MessagePtr &message);
    void onClearNewData(MessagePtr &message);
    void onRouterChildChannels(MessagePtr &message);
    void onTransferToRouter(MessagePtr &message);
    void onRemoveFromRouter(MessagePtr &message);

    void routerAction(const RouterActionParameters &parameters, int action);
    void requestRouterChange(Terminal *router, Terminal *terminal, bool transfer);
    void answerRouterChange(MessagePtr &message, bool transfer);
    void announceRouterChange(Terminal *router, Terminal *terminal, bool transfer, bool request);
    void confirmNewData(const PropertyPtr &property, bool reportOnly) override;
    // Sets the bytes (index, value) of the NodeState value; nothing without it.
    void setNodeStateBytes(std::initializer_list<std::pair<int, quint8>> bytes) override;
    Hub *hub() const;

    QString name;
    int number = 255;
    int lossCounter = kLossBudget;
    std::deque<MessagePtr> pendingCommands;
    QHash<quint16, int> channelMap;
    QHash<quint8, Handler> answerHandlers;
    std::shared_ptr<MessageProtocol> m_messageProtocol;
    // The survey's queue, a boot loader's while loading.
    std::unique_ptr<AbstractMessageQueue> surveyQueue;
    QList<qint32> baudRates;
    std::unordered_map<PropertyPtr, QVariant> newData;
    PropertyPtr m_isBindingProperty;
    PropertyPtr m_signalLevelProperty;
    PropertyPtr m_serialNumberProperty;
    PropertyPtr m_nodeStateProperty;
    CoordinatorTimings m_timings;
    std::unique_ptr<CoordinatorSurvey> m_survey;
    std::unique_ptr<CoordinatorBinding> m_binding;
    std::unique_ptr<CoordinatorRelay> m_relay;
    std::unique_ptr<CoordinatorFirmwareLoader> m_firmware;

private:
    // Only the helpers reach these, through their interfaces.
    void journal(const QString &id, const QVariant &value) override;
    void journalNodesCreated() override;
    void announceDataChanged(const PropertyPtr &property) override;
    QVariant namedPropertyValue(const QString &id) const override;
    PropertyPtr serialNumberProperty() const override { return m_serialNumberProperty; }
    PropertyPtr signalLevelProperty() const override { return m_signalLevelProperty; }
    bool hasBindingProperty() const override { return bool(m_isBindingProperty); }
    void updateIsBinding(bool on) override;
    unsigned terminalCount() const override { return childCount(); }
    Terminal *terminalAt(unsigned index) const override;
    void showMessage(const QString &type, const QList<Byte> &data) override;
    void announceBindingStopped() override;
    void sendRelaySpecialCommand(const QStringList &command) override;
    void runRelayConfigurator() override;
    void sendRelayAnswer(const QByteArray &answer) override;
    void reportNewFirmware(quint16 version) override;
    void stopSurveyTimers() override;
    void scheduleSurveyResume() override;
    void cancelSurveyResume() override;
    void addFirmwareLoading() override;
    void removeFirmwareLoading() override;
    void announceBootLoadingStarted(ushort operations) override;
    void announceBootLoadingStep(bool done, bool warning, ushort operations) override;
    void announceBootLoadingStopped(uchar error) override;
    void refreshHub() override;
    bool isOtherCoordinatorLoading() const override;
    void finishOtherLoads() override;
};

} // namespace cc
