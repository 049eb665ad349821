#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QStringList>
#include <array>
#include <atomic>
#include <functional>
#include <memory>

#include "schemix/engine/basenode.h"
#include "schemix/scheme/devicescheme.h"

class QTimer;

namespace corvalde {
class Clock;
class WorkerThread;
} // namespace corvalde

namespace cc {

class CheckPorts;
class Hub;
class MessageCodec;
class NodeBuilder;
class Transmitter;
class SpecialTimer;

constexpr int kHandshakeCount = 7;

struct DeviceSystemSettings
{
    // Confirmations each handshake waits for: one per window that confirms.
    std::array<quint8, kHandshakeCount> expectedCounts{{1, 1, 1, 1, 1, 1, 1}};
    int waitTime = 5000;           // ms, for the engine timer and the wait's own polls
    int portCheckInterval = 10000; // ms
    int unnamedHubInterval = 500;  // ms
    // Coordinator numbers a hub's refresh asks in turn, and how often numbers 1 to 8 come again.
    quint8 firstProbeNumber = 1;
    quint8 lastProbeNumber = 8;
    quint8 extraPeriod = 0;
    bool extraPeriodEnabled = false;
    // Bound of the wait for a new hub's transmitter to report its port.
    int hubCreateWait = 5000; // ms
    // The port names the port check starts from: the system's ports and
    // CORVALDE_EXTRA_PORTS when empty. Called in the port-check thread.
    std::function<QStringList()> portNames;
    // Called with each new hub's transmitter before it goes to its thread.
    std::function<void(Transmitter *)> prepareTransmitter;
};

// The root of the engine's tree and its only contact with the windows: every
// change of the tree becomes a signal, and for the changes the windows must
// digest first (a node created or removed, a router move, all terminals
// removed) the engine thread waits until they confirm or the engine timer
// fires: the handshake.
class DeviceSystem : public GeneralNode<INode>
{
    Q_OBJECT
public:
    // The seven handshakes, in the order of their counters.
    enum Handshake : int {
        NewNode = 0,
        NodeDataChanged,
        NodeStatusChanged,
        NodeRemoved,
        TerminalTransferredToRouter,
        TerminalRemovedFromRouter,
        RemoveAllTerminals,
    };
    using Settings = DeviceSystemSettings;

    explicit DeviceSystem(std::shared_ptr<DeviceScheme> scheme = nullptr, const Settings &settings = Settings());
    ~DeviceSystem() override;

    DeviceSystem *deviceSystem() const override { return const_cast<DeviceSystem *>(this); }
    void setDeviceSystem(DeviceSystem *) override {}
    NodeType::Type type() const override { return NodeType::System; }
    // Outside manual mode: a port check now and every portCheckInterval from then on.
    void refresh() override;

    // The sleeps of the handshake's polls.
    void setClock(corvalde::Clock *clock);
    const Settings &settings() const { return m_settings; }

    // The handshakes; run in the engine thread.
    void announceNewNode(const std::shared_ptr<INode> &node);
    void announceNodeRemoved(INode *parentNode, INode *childNode, size_t index);
    void announceTerminalTransferredToRouter(const INode *terminal, const INode *router, bool request);
    void announceTerminalRemovedFromRouter(const INode *terminal, const INode *router, bool request);
    void announceRemoveAllTerminals(INode *coordinator, bool restart);
    // These two emit and do not wait.
    void announceNodeDataChanged(INode *node, const PropertyPtr &property, bool requested);
    void announceNodeStatusChanged(INode *node, NodeStatus status, bool noSignal);

    // Coordinators whose firmware is being loaded: label "|" number.
    void addFirmwareLoading(const QString &entry);
    void removeFirmwareLoading(const QString &entry);
    bool isFirmwareLoading(const QString &text) const;
    bool firmwareLoadingEmpty() const { return m_firmwareLoading.isEmpty(); }
    QStringList firmwareLoadingList() const { return m_firmwareLoading; }
    void stopFirmwareLoadingOnPort(INode *hub, const QString &portName);

    // Hubs whose refresh runs; the last one out emits probingFinished.
    void hubProbingFinished(Hub *hub);
    bool isProbing(Hub *hub) const { return m_probing.contains(hub); }
    // In manual mode: the first hub has no coordinator that answers, so it probes again.
    void checkEmptyManualHub();
    // The hubs leave through the handshake, last to first.
    void removeChild(unsigned index) override;
    Hub *findHub(const QString &portName) const;
    // A hub whose port name is not known yet: adopted by sl_CheckUnknownHub once it is.
    void addUnnamedHub(std::shared_ptr<Hub> hub);
    int unnamedHubCount() const { return m_unnamedHubs.size(); }
    // Made by initialization; none before.
    const QTimer *portCheckTimer() const { return m_portCheckTimer.get(); }
    const QTimer *unnamedHubTimer() const { return m_unnamedHubTimer.get(); }

    std::shared_ptr<DeviceScheme> scheme() const { return m_scheme; }
    // None without a scheme.
    NodeBuilder *nodeBuilder() const { return m_nodeBuilder.get(); }
    // One codec, two faces: answers, and setters with their pending values. None without a scheme.
    MessageCodec *answerDecoder() const { return m_codec.get(); }
    MessageCodec *messageCodec() const { return m_codec.get(); }
    bool manualMode() const { return m_manualMode; }
    QList<qint32> baudRates() const { return m_baudRates; }

    // The current wait is over; the program is closing.
    bool exitFromInfinity() const { return m_exitFromInfinity.load(); }
    bool quitFromProgram() const { return m_quitFromProgram.load(); }

signals:
    void sig_newNode(std::shared_ptr<cc::INode> node, bool requestFromCore = false);
    void sig_nodeDataChanged(cc::INode *node, cc::PropertyPtr property, bool requested = false);
    void sig_nodeStatusChanged(cc::INode *node, cc::NodeStatus status, bool NoSignal);
    void sig_nodeRemoved(cc::INode *parentNode, cc::INode *childNode, size_t removedIndex);
    void sig_terminalTransferredToRouter(const cc::INode *terminal, const cc::INode *router, bool request = false);
    void sig_terminalRemovedFromRouter(const cc::INode *terminal, const cc::INode *router, bool request = false);
    void sig_RemoveAllTerminals(cc::INode *coordinator, bool restart);
    void sig_nodeDataChangedForJournal(cc::INode *node, QString propertyName, QVariant value);
    void sig_nodeCreatedForJournal(cc::INode *node);
    void sig_nodeRemovedForJournal(cc::INode *node);
    void sendingPacket(cc::INode *transmitter, QByteArray packet);
    void sig_Occured_Port_Error(QString transmitter, QString info, QDateTime time);
    void packetSent(QString transmitter, QString command, QByteArray packet, QDateTime time, bool userMessage = false);
    void packetReceived(QString transmitter, QString command, QByteArray packet, QDateTime time,
                        bool userMessage = false);
    void sendMessageConsole(QString mess);
    void sendPackageConsole(QString transmitter, QByteArray packet, QDateTime time, bool userMessage = false);
    void sig_runTimer(int time);
    void sig_stopTimer();
    void sig_startStatusCommandTimer(cc::INode *node);
    void sig_ChangeTimerValue(cc::INode *channel, QString propertyName, bool activate, uint remaining, uint total);
    void sig_StartBinding(cc::INode *node);
    void sig_StopBinding();
    void sig_ClearMemoryCoordinator(cc::INode *node);
    void sig_ListBusyChannels(cc::DeviceType classDev, QList<cc::Byte> listBusyChannel);
    void sig_ShowMessageFromCore(QString typeError, QList<cc::Byte> data);
    void sig_StartBootLoading(cc::INode *node, ushort numOperations);
    void sig_OperationBootLoading(cc::INode *node, bool code_02, bool warning, ushort numOperations);
    void sig_StopBootLoading(cc::INode *node, uchar error);
    void sig_StopBoolLoadingDeactivePort(cc::INode *hub, QString entry);
    void sig_RunCheckPort(QStringList connected, QStringList disabled, QList<qint32> baudrates);
    void sig_RefreshInActiveHub(QString nameHub);
    void sig_CreateNewHub(QString nameHub, QList<qint32> baudrates);
    void sig_changeStateManualPort(cc::StatePort state, QString text);
    void probingFinished();

public slots:
    void refreshNode() { refresh(); }
    // Once, in the engine thread: the timers, the engine timer and the port
    // check each in a thread of its own. Starts no timer.
    void initialization();
    void sendNodeCommandFromGUI(std::shared_ptr<cc::INode> node, cc::NodeActionType action, QVariant value);
    void setExitFromInfinity() { m_exitFromInfinity = true; }
    void setQuitFromProgram() { m_quitFromProgram = true; }
    // The windows' confirmations; called directly from their thread.
    void NewNodeComplete() { confirm(NewNode); }
    void NodeDataChangedComplete() { confirm(NodeDataChanged); }
    void NodeStatusChangedComplete() { confirm(NodeStatusChanged); }
    void NodeRemovedComplete() { confirm(NodeRemoved); }
    void TerminalTransferredToRouterComplete() { confirm(TerminalTransferredToRouter); }
    void TerminalRemovedFromRouterComplete() { confirm(TerminalRemovedFromRouter); }
    void RemoveAllTerminalsComplete() { confirm(RemoveAllTerminals); }
    void resetListProcessLoading() { m_firmwareLoading.clear(); }
    void sl_SetModeProgram(bool manual, QList<qint32> baudrates);
    void sl_CreateNewHubInManualMode(QString nameHub, bool clear);
    void sl_DeleteAll();
    void sl_CreateNewHub(QString nameHub, QList<qint32> baudrates);
    // The port check: asked for in the engine thread, run in the port-check thread.
    void sl_RunCheckPort();
    void sl_OtherThreadRunCheckPort(QStringList listConnectedHub, QStringList listDisabledHub,
                                    QList<qint32> baudrates);
    void sl_RefreshInActiveHub(QString nameHub);
    void sl_CheckUnknownHub();

private:
    void confirm(Handshake kind) { ++m_confirmations[kind]; }
    void beginWait(Handshake kind);
    void waitForWindows(Handshake kind);
    void logLine(const QString &text) const;

    Settings m_settings;
    std::shared_ptr<DeviceScheme> m_scheme;
    std::unique_ptr<NodeBuilder> m_nodeBuilder;
    std::unique_ptr<MessageCodec> m_codec;
    std::array<std::atomic<quint8>, kHandshakeCount> m_confirmations{};
    std::atomic<bool> m_exitFromInfinity{false};
    std::atomic<bool> m_quitFromProgram{false};
    QStringList m_firmwareLoading;
    bool m_manualMode = false;
    QList<qint32> m_baudRates;
    corvalde::Clock *m_clock;
    SpecialTimer *m_specialTimer = nullptr;
    std::unique_ptr<corvalde::WorkerThread> m_timerThread;
    QSet<Hub *> m_probing;
    std::unique_ptr<QTimer> m_portCheckTimer;
    CheckPorts *m_checkPorts = nullptr;
    std::unique_ptr<corvalde::WorkerThread> m_portCheckThread;
    std::unique_ptr<QTimer> m_unnamedHubTimer;
    QList<std::shared_ptr<Hub>> m_unnamedHubs;
};

} // namespace cc
