#pragma once

#include <QDateTime>
#include <QList>
#include <QMutex>
#include <QString>
#include <QTimer>
#include <atomic>
#include <memory>

#include "schemix/engine/basenode.h"
#include "schemix/engine/enginetypes.h"

namespace corvalde {
class Clock;
class WorkerThread;
} // namespace corvalde

namespace cc {

class Coordinator;
class ProbingQueue;
class Transmitter;

// One channel of the radio network's occupancy table, as the second family reads it.
struct ChannelOccupancyEntry
{
    quint8 bitmapFlag = 0;
    quint8 free = 1;
    quint8 channel = 0;
    quint8 occupant2 = 0;
    quint8 occupant1 = 0xFF;
    quint8 occupant3 = 0xFF;
};

// One serial port: the only node that talks to the transport. Everything the
// nodes below send climbs here and leaves through sig_sendMessageTransmitter;
// every answer comes back here and goes down to its coordinator.
class Hub : public GeneralNode<INode>
{
    Q_OBJECT
public:
    static constexpr int kClosePollStep = 10;    // ms
    static constexpr int kClosePortWait = 3000;  // ms, then the wait gives up
    static constexpr quint8 kUnblockedKind = 21; // passes while requests are blocked
    static constexpr quint8 kBootFrameKind = 20;
    static constexpr quint8 kRelayKind = 28;
    static constexpr quint8 kPreProbingKind = 25; // one coordinator number
    static constexpr quint8 kProbingKind = 26;    // a kind-25 request retyped: the rate and the coordinator
    // The channel table of the second family.
    static constexpr quint8 kTableStartKind = 29;
    static constexpr quint8 kTableListKind = 30;
    static constexpr quint8 kTableBitmapKind = 31;
    static constexpr quint8 kTableChangeKind = 32;
    static constexpr quint8 kTableRereadKind = 33;

    Hub();
    ~Hub() override;

    void setDeviceSystem(DeviceSystem *system) override { BaseNode::setDeviceSystem(system); }
    void removeChild(unsigned index) override;
    void refresh() override;
    void detach() override;
    void executeAction(NodeActionType action, const QVariant &value) override;
    NodeType::Type type() const override { return NodeType::Hub; }
    QVariant address() const override;
    NodeStatus status() const override { return NodeStatus(m_hubStatus.load()); }
    void setStatus(NodeStatus status, QStringList path, bool noSignal) override;
    bool sendMessage(MessagePtr &message) override;
    void receiveMessage(MessagePtr &message) override;

    QString portName() const;
    QString displayName() const;
    // Takes the transmitter's thread; its worker must be a Transmitter.
    void setTransmitter(std::unique_ptr<corvalde::WorkerThread> thread);
    Transmitter *transmitter() const { return m_transmitter; }
    void setManualMode(bool on) { m_manualMode = on; }
    void setBaudRates(const QList<qint32> &rates);
    bool isPortCreated() const { return m_portCreated.load(); }
    bool isPortOpen() const { return m_portOpen.load(); }
    bool requestsAreBlocked() const { return m_requestsBlocked; }
    // The user disabled the port: the device system's port check leaves it alone until a refresh.
    bool isDisabledManually() const { return m_disabledManually; }
    void setDisabledManually(bool on) { m_disabledManually = on; }
    Coordinator *findCoordinator(quint8 number) const;
    void createCoordinator(quint8 number);
    void removeInaccessibleCoordinators();
    void closePortAndWait();
    // The sleeps of closePortAndWait.
    void setClock(corvalde::Clock *clock) { m_clock = clock; }

    // Refresh, probing and the channel occupancy table.
    static constexpr int kChannelClasses = 4;
    static constexpr int kChannelsPerClass = 64;
    static constexpr int kManualProbingRetry = 1000; // ms
    static constexpr quint8 kNoChannel = 255;
    void startProbing();
    bool channelTableValid() const { return m_channelTableValid; }
    // The channel of the first occupied entry of the class with these occupant bytes, else 255.
    quint8 findOccupiedChannel(quint8 classIndex, quint8 a, quint8 b, quint8 c) const;
    const QList<QList<ChannelOccupancyEntry>> &channelTable() const { return m_channelTable; }
    bool isPreProbingActive() const { return m_preProbingActive; }
    bool isProbingActive() const { return m_probingActive; }
    int foundBaudRate() const { return m_foundBaudRate; }
    quint8 foundCoordinator() const { return m_foundCoordinator; }
    bool isManualMode() const { return m_manualMode; }
    // Manual mode: a probing run that found nothing starts again after kManualProbingRetry.
    bool isProbingRetryPending() const { return m_probingRetry.isActive(); }
    QList<qint32> baudRates() const { return m_baudRates; }

signals:
    void sig_sendMessageTransmitter(MessagePtr message, bool checkPort);
    void sig_SetPort(QString portName);
    void sig_Refresh();
    void sig_ClosePort();
    void sig_Detach();
    void sig_ClearQueue();

public slots:
    void changeIsPort(bool created, int id);
    void changeIsOpenPort(bool open, int id);
    void changeStatusPort(NodeStatus status, int id);
    void changePortName(QString name, int id);
    void changeBaudRate(int rate, int id);
    void receiveMessageFromTransmitter(MessagePtr &message);
    void packetReceivedOnSystem(QString transmitter, QString command, QByteArray packet, QDateTime time,
                                bool userMessage = false);
    void packetSentOnSystem(QString transmitter, QString command, QByteArray packet, QDateTime time,
                            bool userMessage = false);
    void sendMessageConsoleOnSystem(QString mess);
    void sendPackageConsoleOnSystem(QString transmitter, QByteArray packet, QDateTime time,
                                    bool userMessage = false);
    void refreshNodeNext();
    void changeNodeStatus(NodeStatus status);
    void sl_SendStatePortOnForm(StatePort state, QString portName);

private slots:
    void onPortError(QString portName, QString error_Info, QDateTime time);

private:
    void dispatchToCoordinator(quint8 number, MessagePtr &message);
    // Action 10: coordinator 0 (the device in its boot loader) loads the image.
    void startFirmware(const QVariant &value);
    void updateNodeState();
    void portLine(int id, const QString &suffix) const;
    void log(const QString &text) const;
    void wire(bool connectThem);

    // Refresh steps.
    void sendNextProbing();
    void startChannelTableRead();
    void sendNextPreProbing();
    void endRefresh();
    void endChannelTableRead();
    void onProbingAnswer(MessagePtr &message);
    void onPreProbingAnswer(MessagePtr &message);
    void onChannelTableAnswer(MessagePtr &message);
    void sendTableRequest(quint8 kind, const Bytes &data);
    int tableBaudRate() const;
    void initRefresh();
    void buildChannelTable();
    void resetChannelTable();
    void readOccupants(int classNumber, const Bytes &answer);
    void updateChannelOccupancy();
    void sendProbe(MessagePtr &message);

    bool m_disabledManually = false;
    bool m_preProbingActive = false;
    bool m_probingActive = false;
    std::unique_ptr<corvalde::WorkerThread> m_thread;
    Transmitter *m_transmitter = nullptr;
    std::atomic<bool> m_portCreated{false};
    std::atomic<bool> m_portOpen{false};
    std::atomic<int> m_hubStatus{Inaccessible};
    mutable QMutex m_nameLock;
    QString m_portNameText = QStringLiteral("UnKnOwN");
    std::atomic<int> m_currentBaudRate{0};
    bool m_manualMode = false;
    QList<qint32> m_baudRates{9600};
    bool m_requestsBlocked = false;
    corvalde::Clock *m_clock;
    QList<QMetaObject::Connection> m_connections;

    std::unique_ptr<ProbingQueue> m_probingQueue;
    int m_foundBaudRate = 0;
    quint8 m_foundCoordinator = 0;
    bool m_channelTableValid = false;
    QList<QList<ChannelOccupancyEntry>> m_channelTable;
    // Only the answer to the last probe or table request sent goes on: an
    // earlier run's answer would drive a second run through the same queue.
    std::weak_ptr<Message> m_probeInFlight;
    std::weak_ptr<Message> m_tableInFlight;
    QTimer m_probingRetry; // no child: the hub's children are its coordinators
    QString m_firmwareNote; // nothing assigns it: the journal's note stays empty
};

} // namespace cc
