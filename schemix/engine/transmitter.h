#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSerialPort>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>

#include "common/serial/seriallink.h"
#include "schemix/engine/enginetypes.h"
#include "schemix/engine/message.h"

class QTimer;

namespace corvalde {
class Clock;
}

namespace cc {

class MessageProtocol;

// The serial worker of one hub, that is of one port. Keeps the hub's
// messages in a priority queue, sends one at a time, lets the reader of the
// message's protocol decide on the answer and hands the same message back.
// Lives in a thread of its own; the hub reaches it by queued slot calls.
// It never repeats a message: that is the hub's decision.
class Transmitter : public QObject
{
    Q_OBJECT
public:
    // Milliseconds.
    static constexpr int kKickInterval = 1000;
    static constexpr int kClearMemoryTimeout = 1000;
    static constexpr int kWritePause = 1;
    static constexpr int kRestartPolls = 50;
    static constexpr int kRestartPollInterval = 100;
    static constexpr int kRestartWait = 5000;
    // A port still listed with less than this left of the restart wait did not go away.
    static constexpr int kRestartStillThere = 3500;
    static constexpr int kBootResetPause = 2000;
    static constexpr quint8 kSearchPriority = 95;

    explicit Transmitter(QObject *parent = nullptr);
    ~Transmitter() override;

    // Called by the hub before the first setPort.
    void setBaudRates(const QList<qint32> &rates);
    void setManualPortMode(bool on) { m_manualPortMode = on; }
    // The sleeps of the write pause, the restart wait and the boot reset.
    void setClock(corvalde::Clock *clock);
    // The ports the system lists, as the restart wait looks for its own.
    void setPortListSource(std::function<QStringList()> source);
    // The answer and byte time-outs last at least ms (0: as the protocols give them).
    void setMinimumTimeout(int ms) { m_minimumTimeout = ms; }

    int transmitterId() const { return m_transmitterId; }

    // A device path as SerialLink::portName() gives it ("pts/3" for "/dev/pts/3").
    static QString portNameOf(const QString &path);

public slots:
    bool sendMessage(MessagePtr message, bool checkPort);
    void setPort(QString portName);
    void refreshNode();
    void closePort();
    void detach();
    void clearQueue();

signals:
    void sig_PortErrorOccured(QString portName, QString errorInfo, QDateTime time);
    void sig_setNodeStatus(NodeStatus status);
    void sig_changePortName(QString name, int id);
    void sig_changeBaudrate(int rate, int id);
    void sig_changeStatus(NodeStatus status, int id);
    void sig_changeIsOpen(bool open, int id);
    void sig_changeIsPort(bool assigned, int id);
    void sig_receiveMessageInHub(MessagePtr &mess);
    void packetReceivedTransmitter(QString transmitter, QString command, QByteArray packet, QDateTime time,
                                   bool userMessage = false);
    void packetSentTransmitter(QString transmitter, QString command, QByteArray packet, QDateTime time,
                               bool userMessage = false);
    void sendMessageConsoleTransmitter(QString mess);
    void sendPackageConsoleTransmitter(QString transmitter, QByteArray packet, QDateTime time,
                                       bool userMessage = false);
    void refreshComplete();
    void sig_changeStateManualPort(StatePort state, QString text);

private slots:
    void onPacketWritten(int n);
    void onDataReceived();
    void onTimeout();
    void onLinkError(corvalde::SerialError error);
    void sendNextRequest();

private:
    // Runs with QSerialPort's error numbers: 1 not found, 2 permission, 3 open,
    // 7 write, 8 read, 9 resource (the device went away).
    void onPortError(int err);
    void answerComplete();
    // Ends the message in flight without an answer: the line fell silent, or
    // brought more bytes than any answer of its protocol holds.
    void answerGivenUp();
    // The packet reports take the time of day and two texts: built only for
    // a listener. sent: the request's reports, else the answer's.
    bool packetsHeard(bool sent) const;
    void finishRequest();
    void restartWait();
    // Opens the port; a failure runs onPortError. True when open.
    bool openPort();
    NodeStatus portStatus() const;
    QString portName() const;
    qint32 portBaudRate() const;
    bool isBootReset(const Message &m) const;
    // "HH:mm:ss:zzz : (id) port(baud)" and the text; logTime: the time and the text.
    void log(const QString &text) const;
    void log(const QString &text, const QByteArray &bytes) const;
    void logTime(const QString &text) const;

    corvalde::SerialLink *m_port = nullptr;
    QPointer<QTimer> m_answerTimer;
    std::shared_ptr<MessageProtocol> m_currentProtocol;
    std::deque<MessagePtr> m_queue; // max-heap on priority
    MessagePtr m_current;
    bool m_portAssigned = false;
    int m_answerTimeout = 20;
    int m_byteTimeout = 20;
    int m_minimumTimeout = 0;
    QByteArray m_sentPacket;
    int m_transmitterId;
    QTimer *m_kickTimer = nullptr;
    bool m_manualPortMode = false;
    QList<qint32> m_baudRates{9600};
    int m_portError = 0; // QSerialPort's number of the last error since the port opened
    // Of the message in flight, kept apart: once it is handed back only the hub touches it.
    quint8 m_flightKind = Message::kNoKind;
    bool m_flightBootReset = false;
    corvalde::Clock *m_clock;
    std::function<QStringList()> m_portList;
};

} // namespace cc
