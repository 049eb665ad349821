#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>

#include <deque>
#include <memory>

#include "common/core/answerlimit.h"
#include "common/serial/seriallink.h"
#include "nebrix/link/message.h"

class QTimer;

namespace corvalde {
class Clock;
class WorkerThread;
}

// Nebrix's only link to the fog generator: a priority queue of requests sent
// one at a time over its own serial port or, in ASH mode, as hex text through
// Varnock's mailbox (sig_transmitData out, sl_onDataReceived in). Lives in a
// worker thread of its own: sl_init on the thread's start, sl_finishThread on
// its end; everyone else speaks to it through queued signals.
class Transmitter : public QObject
{
    Q_OBJECT
public:
    // Milliseconds.
    static constexpr int kAnswerInterval = 1000;  // answerTimer at creation; each record sets its own
    static constexpr int kSendInterval = 500;
    static constexpr int kCheckPortInterval = 500;
    static constexpr int kResetReopenDelay = 1000; // the device restarts after a reset
    // The placeholder wait sleeps to this much before its end and reads the clock for the rest.
    static constexpr int kPlaceholderSpin = 2;
    // Seconds the placeholder wait tries at most when it wakes too late for one.
    static constexpr int kPlaceholderRounds = 3;
    static constexpr qint32 kBaudRate = 57600;
    static constexpr quint8 kUnknownErrorCloses = 5;
    // The mailbox text: the header, two characters a byte, the terminating zero.
    static constexpr int kMailboxHeaderChars = 32;

    explicit Transmitter(bool ashMode = false, QObject *parent = nullptr);
    ~Transmitter() override;

    // Port-state codes and what the window shows for them.
    static QString statePortText(int code);
    static QString statePortStyle(int code);

    // Next whole second after a time in ms (a full second later on a whole second).
    static qint64 nextWholeSecond(qint64 ms);
    // The PC's local date and time counted as UTC, in ms since 1970.
    static qint64 localUnixMs();
    static bool mailboxTextFits(int requestBytes, int capacity);

    // Set before the thread starts. The size of the attached mailbox segment;
    // 0 means no limit.
    void setMailboxCapacity(int segmentBytes) { mailboxCapacity = segmentBytes; }
    // The placeholder wait sleeps through this clock (not owned).
    void setClock(corvalde::Clock *c) { clock = c; }
    // What has come for m so far, parsed by the protocol of its request: the
    // device's for a type, else the boot loader's for a boot command; a
    // record with neither is not parsed.
    static message parseAnswer(message m);
    // The most bytes that can come for the answer to m, by its request: once
    // more have come without a frame, the record ends as one whose time-out
    // ran out.
    static corvalde::AnswerLimit answerLimit(const message &m);

signals:
    void sig_SendStatePort(QString text, QString style);
    void sig_SendListPorts(QStringList ports);
    void sig_SendAnswer(message mess);
    void sig_SendRequestOnLogger(QDateTime time, QByteArray bytes);
    void sig_SendAnswerOnLogger(QDateTime time, QByteArray bytes);
    void sig_transmitData(QByteArray data);

public slots:
    void sl_init();
    void sl_SetNewPort(QString name);
    void sl_SearchPorts(int pid, int vid);
    void sl_AddRequestInQueue(message mess);
    void sl_onDataReceived(QByteArray dataHex = QByteArray());
    void sl_finishThread();

private slots:
    void sl_SendNextRequest();
    void sl_onPacketWritten(qint64 n);
    void sl_onTimeout();
    void sl_onPortError(corvalde::SerialError error);
    void sl_CheckCurrentPort();

private:
    void shutDown();
    void reportState(int code);
    // Takes the next record off the queue and sends it; false when it ended at once.
    bool sendCurrent();
    void placeholderWait();
    // The write confirmation after the answer timer's start: the send time and the reset's end.
    void packetWritten();
    void parseCurrent();
    void finishRequest(int status);
    void insertRequest(message &&mess);
    message takeRequest();
    bool queueContains(const message &mess) const;
    void debugLine(const QString &text, const QByteArray &bytes = QByteArray(), bool withBytes = false) const;
    void dropUnrequested();

    corvalde::SerialLink *port = nullptr;
    int statePort = 1;
    quint8 unknownErrorCloses = kUnknownErrorCloses;
    std::deque<message> requestQueue; // binary max-heap on priority
    message currentRequest;
    QTimer *answerTimer = nullptr;
    QTimer *sendTimer = nullptr;
    QTimer *checkPortTimer = nullptr;
    qint64 deviceClockOffsetMs = 0;
    bool ashMode = false;
    bool finished = false;

    int mailboxCapacity = 0;
    corvalde::Clock *clock = nullptr;
    // Inside the sending loop: records that end at once are followed by the
    // next one there, not by a nested call.
    bool sending = false;
};

// Moves transmitter (without a parent) into a worker thread of its own and
// starts it: sl_init runs first there, sl_finishThread when the thread ends,
// after which the thread deletes the transmitter.
std::unique_ptr<corvalde::WorkerThread> startTransmitterThread(Transmitter *transmitter);
