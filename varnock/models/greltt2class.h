#pragma once

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QProcess>

#include <array>
#include <functional>
#include <memory>

#include "varnock/models/modelclass.h"

namespace corvalde {
class SharedMemory;
class WorkerThread;
} // namespace corvalde

// Security fog generator Grelt-Т-2(6): its status bits, remote start and
// board restart, the commands 80 to 95, and the bridge that reads one device
// over the loop into a cache and serves it to Nebrix through the packet
// mailbox, as the fog generator Nebrix configures.
class GreltT2class : public ModelClass
{
    Q_OBJECT
public:
    // Device commands of this model.
    enum GreltCommand : quint8 {
        kRemoteOn = 80, kRemoteOff = 81, kResetBoard = 82, kReadDip = 83, kReadContainer = 84, kReadBoard = 85,
        kReadRunTime = 86, kReadConfig = 87, kWriteConfig = 88, kReadEntry = 89, kWriteEntry = 90,
        kCheckTimetable = 91, kReadTime = 92, kWriteTime = 93, kReadCorrection = 94, kWriteCorrection = 95
    };
    static constexpr int kEntries = 47;
    static constexpr int kEntrySize = 8;
    static constexpr int kInfoSize = 12;
    static constexpr int kCompactSize = 5;
    static constexpr int kHeaderSize = 22;
    static constexpr int kBlockSize = 1024;
    static constexpr int kTimetableAt = 0x280;
    static constexpr int kPacketSize = 1200;
    // The segment holds the hex text of a whole packet: 32 header characters,
    // two a byte and the zero; SharedMemory::create adds its 16 header bytes.
    static constexpr int kMailboxSize = 32 + 2 * kPacketSize + 1 - 16;

    explicit GreltT2class(QObject *parent = nullptr);
    ~GreltT2class() override;

    int modelCode() const override;
    QString modelName(uchar address) const override;
    QString commandName(uchar code) const override;
    QString commandShortName(uchar code) const override;
    bool processDeviceData(uchar address, structSendMessageASH_t *answer) override;
    QString stateText(logReleEvent_t record) const override;
    QString channelStateText(uchar index, deviceStatus_t status) override;
    void refreshAdditionalStatus(uchar index) override;

    // Folder the child is started from ("Vuvudizuvava Grelt-T2/Nebrix" in
    // it): the running program's folder.
    QString programFolder;
    // Time the child has to start, and to end after a terminate request; the
    // time read that follows a time write.
    int startWaitMs = 30000;
    int stopWaitMs = 30000;
    int readTimeDelayMs = 5000;
    // UNIX seconds of the PC clock.
    std::function<qint64()> unixTime;

    uchar bridgedAddress() const { return bridged; }
    bool isChildRunning() const { return !process.isNull(); }
    QProcess *child() const { return process; }
    QString mailboxKey() const { return key; }

    // The 1024-byte block the child gets for request 0x18 (fills the header).
    QByteArray configurationBlock();
    // The reply frame the child gets: FA, LEN, status, data, CRC.
    static QByteArray replyFrame(quint8 status, const QByteArray &data);

public slots:
    void finishedWork() override;
    void deleteDevice(uchar address) override;
    void registrationDevice(deviceInformation_t deviceInformation) override;
    void connectionStatusChanged() override;
    void settingsMenuRequested(uchar address) override;
    void monitorMenuRequested(uchar address) override;

signals:
    void startGreltCommandASH(uchar address, uchar code);
    void transmitData(QByteArray data);

private slots:
    void openAdditionalStatus();
    void prepareManualON();
    void startManualON();
    void prepareManualOFF();
    void prepareResetDevice();
    void startResetDevice();
    void prepareConfigurator();
    void prepareCommandASH(uchar address, uchar code);
    void prepareReadTimeASH();
    void updateConfigurator();
    void receivedData(QByteArray data);
    void proccesFinished(int exitCode, QProcess::ExitStatus exitStatus);
    void setDisableProcces(bool disable);

private:
    // One step of a bridged exchange for the bridged device.
    void request(uchar code);
    // Goes on with the read sequence: the next step, or the end.
    void advance();
    void expectedAt(int k);
    // Stops the bridge and reports the answer with result 1.
    void answerError(structSendMessageASH_t *answer);

    // An answer the bridge takes: its record (whose result an error sets),
    // its command, whether the device refused it, and its data.
    struct BridgedAnswer
    {
        structSendMessageASH_t *answer;
        quint8 code;
        bool refused;
        QByteArray data;
    };
    // Whether an answer is the bridged device's final one to a command that
    // may end so; a refusal that may not, or another result, stops the bridge.
    bool bridgeTakes(uchar address, const structSendMessageASH_t *answer);
    // A read kept in the cache: unavailable when refused, an error when
    // shorter than size, else stored; then the read sequence, when at step k, goes on.
    void takeRead(const BridgedAnswer &a, int size, bool &unavailable, int k, const std::function<void()> &store);
    void takeDip(const BridgedAnswer &a);
    // A timetable entry: in the sequence each asks for the next, the last
    // for the check; a refused one skips the check.
    void takeEntry(const BridgedAnswer &a);
    // The device's CRC of the timetable against the entries read.
    void takeTimetableCheck(const BridgedAnswer &a);
    // A write done: what it is followed by.
    void takeWritten(quint8 code);
    void stopBridge();
    void childStarted();
    void failStart(const QString &reason);
    void reply(quint8 status, const QByteArray &data = QByteArray());
    void configurationWrite(const QByteArray &payload);
    // The status byte of request 0x22; reports a correction read once.
    quint8 bridgeStatus();
    bool confirm(const QString &title, const QString &text) const;
    QString addressText(uchar address) const;

    QPointer<QAction> manualOnAction;
    QPointer<QAction> manualOffAction;
    QPointer<QAction> resetAction;
    QPointer<QAction> configuratorAction;
    QPointer<QAction> additionalStatusAction;

    // Bridge state.
    uchar bridged = 0;
    uchar lastBridgedCommand = 0;
    bool busy = false;
    bool correctionRead = false;
    int step = 0;
    int entryNumber = 0;
    QList<int> pendingEntries;
    bool runTimeRead = true;

    // Device cache.
    quint8 dip = 0;
    QByteArray container = QByteArray(kInfoSize, '\0');
    QByteArray board = QByteArray(kInfoSize, '\0');
    QByteArray runTime = QByteArray(kInfoSize, '\0');
    QByteArray compact = QByteArray(kCompactSize, '\0');
    QByteArray timetableDevice = QByteArray(kEntries * kEntrySize, '\0');
    QByteArray timetableIncoming = QByteArray(kEntries * kEntrySize, '\0');
    quint32 deviceTime = 0;
    quint32 pcTimeOfRead = 0;
    QByteArray correction = QByteArray(2, '\0');
    QByteArray timeToWrite = QByteArray(4, '\0');
    QByteArray configHeader = QByteArray(kHeaderSize, '\0');
    bool containerUnavailable = true;
    bool boardUnavailable = true;
    bool runTimeUnavailable = true;
    bool configUnavailable = true;
    bool timetableUnavailable = true;
    bool timeUnavailable = true;
    bool correctionUnavailable = true;

    // The child and its mailbox.
    std::array<quint8, kPacketSize> packet{};
    QPointer<QProcess> process;
    QPointer<corvalde::SharedMemory> mailbox;
    std::unique_ptr<corvalde::WorkerThread> mailboxThread;
    QString key;
};
