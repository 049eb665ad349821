#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include "varnock/link/linkrecords.h"

class QTimer;

namespace corvalde {
class SerialLink;
enum class SerialError;
} // namespace corvalde

// The one owner of Varnock's serial port. Every coordinator link asks for a
// turn, sends one request in it, receives the answer bytes chunk by chunk and
// then keeps the turn for its next request (stopWaitAnswer) or gives it back
// (removeFromWaitList). The port is opened under the name and speed each
// request asks for, so links on different ports share it one after another.
//
// Lives in the serial worker thread; every link reaches it by queued signals.
class ComPortWork : public QObject
{
    Q_OBJECT
public:
    // The turn holder must send within this time or loses the turn.
    static constexpr int kTurnWindowMs = 200;
    static constexpr qint32 kDefaultBaudRate = 57600;

    explicit ComPortWork(QObject *parent = nullptr);
    ~ComPortWork() override;

signals:
    void portsChanged(QStringList ports);
    void nowTurnID(uint ID);
    void answerMessage(uint ID, answerMessageInfo_t answerMessageInfo);

public slots:
    void finishedWork();
    void updatePorts();
    void setPorts(QStringList ports);
    void appToWaitList(uint ID);
    void sendMessage(uint ID, sendMessageInfo_t sendMessageInfo);
    void stopWaitAnswer(uint ID);
    void removeFromWaitList(uint ID);

private slots:
    void readyRead();
    void startWaitMessage();
    void timeOut();

private:
    // Opens, or adapts, the port for the request; false on a port failure.
    bool preparePort(const sendMessageInfo_t &request);
    void report(uint ID, quint32 tag, quint8 status, const QByteArray &data = QByteArray());

    corvalde::SerialLink *port;
    QTimer *turnTimer;
    QStringList ports;
    QString portName;
    qint32 baudRate = kDefaultBaudRate;
    QList<uint> waitList;
    sendMessageInfo_t currentRequest;
    bool awaitingAnswer = false;
};
