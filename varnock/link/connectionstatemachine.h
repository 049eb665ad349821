#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include "varnock/link/coordinatorframe.h"
#include "varnock/link/firmwareloader.h"
#include "varnock/link/linkrecords.h"

class QTimer;

// Every delay and time-out of the coordinator link, in milliseconds. They are
// event-loop timers: no thread sleeps.
struct LinkTimings
{
    int startMs = 300;            // first poll after startWork
    int answerTimeoutMs = 100;    // coordinator frames
    int bootAnswerTimeoutMs = 1000;
    int keepTurnMs = 10;          // back-to-back requests keep the port
    int pollPauseMs = 300;        // the turn goes back, the next poll follows
    int probeAnsweredMs = 3000;   // after a link probe was answered
    int searchMs = 1000;          // searching, after a port error, a port change or a scan end
    int bootFrameMs = 4;          // next boot frame, or the same one again
};

// Link status values (changeConnectionStatus).
enum ConnectionStatus_Value : quint8 { StatusCheck = 0, StatusNormal = 1, StatusError = 2 };

// The link to one loop coordinator: the poll cycle (coordinator information,
// device list, monitoring), commands slipped in between, the link status with
// the 57600 / 9600 search, the coordinator address scan and firmware updates.
// Lives in the serial worker thread beside ComPortWork, which it reaches only
// by appToWaitList / sendMessage / stopWaitAnswer / removeFromWaitList and
// hears through nowTurnID / answerMessage.
//
// Poll states: 0 o (after restartCoord), 1 r / o before a firmware transfer,
// 2 a, 3 b, 4 c per listed device, 5 i, 6 q, 7 s, 8 the pending command.
class ConnectionStateMachine : public QObject
{
    Q_OBJECT
public:
    enum PollState : quint8 {
        StateProbe = 0,
        StateFirmwareRestart = 1,
        StateInfo = 2,
        StateDeviceList = 3,
        StateDeviceInfo = 4,
        StateMonitoring = 5,
        StatePower = 6,
        StateClock = 7,
        StateCommand = 8,
    };
    // Parse results: what follows a good answer.
    enum ParseResult : int { GiveBack = 0, KeepTurn = 1, ProbeAnswered = 2 };

    static constexpr qint32 kBaudRate = 57600;
    static constexpr qint32 kAlternateBaudRate = 9600;
    static constexpr quint8 kCodeNoKeepTurn = 110; // a command after which the turn goes back
    static constexpr quint8 kLastScanAddress = 255;

    explicit ConnectionStateMachine(quint8 address, QObject *parent = nullptr);

    // Set before startWork; tests shorten them.
    LinkTimings timings;

    quint8 linkAddress() const { return address; }
    qint32 currentBaudRate() const { return baudRate; }
    ConnectionStatus_Value status() const { return connectionStatus; }
    quint8 pollState() const { return state; }
    quint8 cursor() const { return deviceCursor; }

signals:
    void appToWaitList(uint ID);
    void stopWaitAnswer(uint ID);
    void removeFromWaitList(uint ID);
    void sendMessage(uint ID, sendMessageInfo_t sendMessageInfo);
    void setNewEvent(QString newEvent);
    void setNewSetting(QString newSettings);
    void transmitPacket(QString packet);
    void receivePacket(QString packet);
    void transmitManualPacket(QString packet);
    void receiveManualPacket(QString packet);
    void updateCoordinatorInfo(coordinatorInfo_t coordinatorInfo);
    void changeConnectionStatus(uchar connectionStatus);
    void changeCoordStatus(coordStatus_t coordStatus);
    void updateDeviceInfo(deviceInformation_t deviceInformation);
    void transmitCommand(uchar errorTransmit);
    void haveNewMessage(structSendMessageASH_t structSendMessage);
    void resetDeviceList();
    void resetCoord();
    void resultUpdateFirmware(uchar result, uchar parametr);
    void resultUpdateAddressList(uchar result, QList<quint8> addressList);

public slots:
    void finishedWork();
    void startWork();
    void setPortName(QString name);
    void nowTurnID(uint ID);
    void answerMessage(uint ID, answerMessageInfo_t answerMessageInfo);
    void startCommandToSend(commandToSend_t command);
    void restartCoord();
    void restartWork();
    void registrationDevice(uchar address);
    void deleteDevice(uchar address);
    void startUpdateFirmware(startUdateFirmware_t data);
    void stopUpdateFirmware();
    void startUpdateAddressList();
    void stopUpdateAddressList();
    void startFastWorkConnection();

private slots:
    void timeOut();
    void prepareRestartWork();
    void setConnectionStatus(ConnectionStatus_Value status);

private:
    // prepareRestartWork, with or without reporting the command it drops.
    void prepareRestart(bool reportCommand);
    void applyStatus(ConnectionStatus_Value status);
    void schedule(int ms);
    void swapBaudRate();
    CoordinatorRequest requestForState() const;
    void sendRequest(sendMessageInfo_t info);

    void handleData(const QByteArray &chunk);
    void handleLoaderData(const QByteArray &chunk);
    void handleTimeout();
    void handlePortError();
    // The table's 0 / 1 / 2 for a good answer, with its emissions and next state.
    int decideAnswer(const ParsedAnswer &parsed);
    void monitoringAnswer(const ParsedAnswer &parsed);
    void emitRecords(const ParsedAnswer &parsed);
    void commandFailed();
    // Reports pendingCommand with a link result (0xFD, 0xFE, 0xFF, or 0 for a
    // kind-4 command without registered devices).
    void reportCommand(quint8 result);
    void reportCommand(const commandToSend_t &command, quint8 result);
    void emitCoordStatus();
    void scanFound();
    void scanUnanswered();
    // Lowest registered / listed address above `after`, up to 250; 0 when none.
    int nextFlagged(int after, quint8 flag) const;

    QTimer *pollTimer;
    FirmwareLoader firmwareLoader;
    QString portName;
    qint32 baudRate = kBaudRate;
    quint8 address;
    bool started = false;
    bool turnRequested = false;
    bool exchangeActive = false;
    bool commandPending = false;
    bool sweeping = false;
    bool reopenNext = false;
    bool restartCoordRequested = false;
    bool restartWorkRequested = false;
    bool scanActive = false;
    bool scanRetried = false;
    QList<quint8> scanList;
    bool restartRetried = false;
    bool restartTargetCoordinator = false;
    bool fastWork = false;
    quint8 fastCount = 0;
    quint16 timeoutCount = 0;
    ConnectionStatus_Value connectionStatus = StatusCheck;
    quint8 coordStatus = 0;
    commandToSend_t pendingCommand;
    quint8 statusPollCounter = 0;
    quint8 state = StateInfo;
    quint8 savedState = StateInfo;
    quint8 deviceCursor = 0;
    quint8 sequence = 0;
    // record, coordinatorInfo and deviceFlags of the link.
    AnswerDecodeState decode;
    AnswerReceiveState receive;
    CoordinatorRequest request; // the request in flight
};
