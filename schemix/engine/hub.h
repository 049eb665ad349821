#pragma once

#include <QDateTime>
#include <QList>
#include <QMutex>
#include <QString>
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
class Transmitter;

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
    Coordinator *findCoordinator(quint8 number) const;
    void createCoordinator(quint8 number);
    void removeInaccessibleCoordinators();
    void closePortAndWait();
    // The sleeps of closePortAndWait.
    void setClock(corvalde::Clock *clock) { m_clock = clock; }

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
    void refreshNodeNext() {}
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
    QString m_firmwareNote; // nothing assigns it: the journal's note stays empty
};

} // namespace cc
