#pragma once

#include <QByteArray>
#include <QMutex>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <deque>

#include "common/core/answerlimit.h"
#include "common/serial/seriallink.h"
#include "relvane/link/line_mailbox.h"
#include "relvane/link/message.h"
#include "relvane/link/stateport.h"

class QTimer;

// Carries the requests of one link to the coordinator and returns their
// outcomes, over a serial port (a SerialLink) or the engine's mailbox (a
// Line_Mailbox). Lives in a worker thread of its own (Make_Link_Thread);
// windows reach it only through queued signals, naming it as the first
// argument. Its port and timers are its children and die in that thread.
class Transmitter : public QObject
{
    Q_OBJECT
public:
    // Milliseconds. Fields so that tests can shorten them before sl_initialization.
    static constexpr quint16 kAnswerInterval = 120;
    static constexpr quint16 kSendInterval = 500;
    static constexpr quint32 kOpeningBaudrate = 1200;
    // Mailbox mode.
    static constexpr int kMemorySize = Line_Mailbox::Memory_Size;
    static constexpr int kPollInterval = 10;
    static constexpr int kRetryInterval = 10;
    // Both sides hold the segment's lock only to copy one line. The poll waits
    // at most kLockStep ms for it and looks again on its next turn; the writer
    // waits at most kLockGiveUp ms and tries again on the retry timer. A peer
    // that stops while holding the lock thus costs time-outs, never the thread.
    static constexpr int kLockStep = 5;
    static constexpr int kLockGiveUp = 200;

    explicit Transmitter(QObject *parent = nullptr);
    ~Transmitter() override;

    // Before the link starts, or from its own thread: the timers already made
    // take the new intervals too.
    void Set_Intervals(quint16 answer, quint16 send);
    // The intervals every transmitter made from now on starts with (one a
    // window makes for itself included); kAnswerInterval and kSendInterval
    // until set.
    static void Set_Default_Intervals(quint16 answer, quint16 send);

    // The serial port's name and baud rate as last set by the link thread, safe to
    // read from any thread; empty and 0 in mailbox mode and before a port exists.
    QString Port_Name() const;
    qint32 Port_Baudrate() const { return publishedBaudrate.load(); }
    // Mailbox mode: false after the engine reported its coordinator not "Ok";
    // safe to read from any thread.
    bool Coordinator_Ready() const { return publishedReady.load(); }
    // The most bytes the answer to m can take: once more have come without
    // a frame, the request ends as one whose answer gap ran out.
    static corvalde::AnswerLimit Answer_Limit(const message &m);

signals:
    void sig_SendStatePort(Transmitter *, StatePort);
    void sig_SendBaudrate(Transmitter *, int);
    void sig_SendAnswer(Transmitter *, message);
    void sig_SendRequestInForm(QDateTime, QByteArray, bool);
    void sig_SendAnswerInForm(QDateTime, QByteArray, bool);
    void sig_Send_Info_In_Form(QDateTime, QString);
    void sig_SendCoordinatorInfo(uchar integrator, uchar formatcase, uchar address, QString SN, QString Version);
    void sig_SignalCloseProgram(QString message);
    void sig_SignalActiveWindow();
    void sig_SendStatePort_modeUtility(Transmitter *, StatePort);
    void sig_SignalAddTerminal(QByteArray data);
    void sig_SignalRemoveTerminal(uchar address);
    void sig_SignalRemoveAllTerminals();

public slots:
    void sl_initialization(Transmitter *receiver, QString namePort);
    void sl_CheckPort(Transmitter *receiver, QString namePort);
    void sl_AddRequestInQueue(Transmitter *receiver, message mess);
    void sl_ClosePort(Transmitter *receiver);
    void sl_InitPortAsMemory(QString key);

private slots:
    void sl_SendNextRequest();
    void sl_onPacketWritten(qint64 n);
    void sl_onDataReceived();
    void sl_onTimeout();
    void sl_onPortError(corvalde::SerialError error);
    void sl_CheckCommonMemory();
    void sl_SendNextRequestInCommonMemory();

private:
    void Finish_Request(int result);
    void Parse_Current();
    bool Reopen_Port();
    // The state an open that failed leaves, reported when it changes (and always for report).
    void Set_Open_Error(corvalde::SerialError error, bool report);
    void Set_State(StatePort s, bool report);
    void Debug_Line(const char *text, const QByteArray &bytes = QByteArray(), bool withBytes = false) const;
    static bool Is_Periodic(const message &m);

    // Mailbox mode.
    bool Is_Memory_Mode() const { return pollTimer != nullptr; }
    void Set_State_Memory(StatePort s);
    void Take_Answer_Line(const QByteArray &text);
    void Take_Command_Line(const QByteArray &text);
    void Command_Coordinator_Info(const QStringList &words);
    void Command_Coordinator_Status(const QStringList &words);
    void Command_Add_Terminal(const QStringList &words);
    void Command_Remove_Terminal(const QStringList &words);
    void Command_Exit();

    corvalde::SerialLink *line = nullptr;
    StatePort state = Connecting_Port;
    std::deque<message> queue; // max-heap on priority
    message current;
    QTimer *answerTimer = nullptr;
    QTimer *sendTimer = nullptr;
    quint16 answerInterval = kAnswerInterval;
    quint16 sendInterval = kSendInterval;
    Line_Mailbox mailbox;
    QTimer *pollTimer = nullptr;
    QTimer *retryTimer = nullptr;
    bool coordinatorReady = true;
    // The request in flight has been written to the mailbox; a pending retry
    // must not write it a second time.
    bool currentWritten = false;
    // Counts the requests taken into current, so that the writer notices when
    // its own reading of the mailbox has finished the request and started the next.
    quint32 flightSerial = 0;

    void Publish_Port();
    mutable QMutex publishedLock;
    QString publishedName;
    std::atomic<qint32> publishedBaudrate{0};
    std::atomic_bool publishedReady{true};
};

Q_DECLARE_METATYPE(Transmitter *)
