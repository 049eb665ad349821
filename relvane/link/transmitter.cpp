/*
 * Sends queued requests one at a time, over a serial port or a shared-memory mailbox, and emits
 * each with its outcome. A request moves from the queue into current, is written, and collects its
 * answer there until a parser accepts it or it is given up. Finish_Request then empties current,
 * emits the result and starts the next one, so a filled current holds back the rest of the queue
 * in both modes. Either sl_initialization or sl_InitPortAsMemory must set up the link first, and
 * once one has done so the other does nothing. Requests added earlier wait in the queue.
 */
#include "relvane/link/transmitter.h"

#include <QLoggingCategory>
#include <QMetaMethod>
#include <QTime>
#include <QTimer>
#include <algorithm>

#include "common/core/bootframe.h"
#include "common/core/hextext.h"
#include "common/core/radioframe.h"
#include "relvane/link/protocol_boot.h"
#include "relvane/link/protocol_dnlz_rk_r.h"

Q_LOGGING_CATEGORY(lcTransmitter, "Transmitter")

namespace {
// The queue is a heap in which the lower priority compares less, so the
// highest priority is served first; equal ones come out in heap order.
bool lowerPriority(const message &a, const message &b)
{
    // A strict less, as the standard heap functions require. Priorities 50, 10 and 80 leave the
    // queue as 80, 50, 10.
    return a.Get_Priority() < b.Get_Priority();
}

// The packet log's signals, looked up once: their time stamps are only taken
// when someone listens, and in UTC (the local time is worked out, with the
// time zone, only for the rows the logger shows).
const QMetaMethod &requestInFormSignal()
{
    // A local static is initialised once even when transmitters in several threads get here
    // together.
    static const QMetaMethod method = QMetaMethod::fromSignal(&Transmitter::sig_SendRequestInForm);
    return method;
}

const QMetaMethod &answerInFormSignal()
{
    static const QMetaMethod method = QMetaMethod::fromSignal(&Transmitter::sig_SendAnswerInForm);
    return method;
}

// Head of the packet-log lines that follow an answer line of the mailbox.
QString arrowsText()
{
    // Gives 35 characters: 17 arrows, the 16 spaces between them and two at the end.
    QString text;
    for (int i = 0; i < 17; ++i) {
        if (i)
            text += QLatin1Char(' ');
        text += QChar(0x2193);
    }
    return text + QStringLiteral("  ");
}
} // namespace

namespace {
// Atomic because a transmitter may be constructed in another thread than the one that sets the
// defaults.
std::atomic<quint16> defaultAnswerInterval{Transmitter::kAnswerInterval};
std::atomic<quint16> defaultSendInterval{Transmitter::kSendInterval};
} // namespace

void Transmitter::Set_Default_Intervals(quint16 answer, quint16 send)
{
    // Transmitters that already exist keep their intervals. The two values are stored one after
    // the other, so one constructed in between gets the new answer interval with the old send
    // interval.
    defaultAnswerInterval.store(answer);
    defaultSendInterval.store(send);
}

Transmitter::Transmitter(QObject *parent)
    : QObject(parent), answerInterval(defaultAnswerInterval.load()), sendInterval(defaultSendInterval.load())
{
    // Queued connections copy their arguments by registered type, so this has to happen before the
    // first signal crosses threads.
    qRegisterMetaType<message>("message");
    qRegisterMetaType<StatePort>("StatePort");
    qRegisterMetaType<Transmitter *>("Transmitter*");
}

// The port, the timers and the mailbox's segment are the transmitter's own and
// go with it, in the link thread.
Transmitter::~Transmitter() = default;

void Transmitter::Set_Intervals(quint16 answer, quint16 send)
{
    // The fields are set as well because the timers may not exist yet; the code that creates them
    // reads the interval from here.
    answerInterval = answer;
    sendInterval = send;
    if (answerTimer)
        answerTimer->setInterval(answer);
    if (sendTimer)
        sendTimer->setInterval(send);
}

bool Transmitter::Is_Periodic(const message &m)
{
    // The result only fills the last argument of the packet-log signals. The sending order depends
    // on the priority alone.
    return m.Get_Type() == Check_Port_Coordinator || m.Get_Type() == Read_DeviceTime;
}

void Transmitter::Debug_Line(const char *text, const QByteArray &bytes, bool withBytes) const
{
    // Checked first so that no text or hex dump is built while debug output is off.
    if (!lcTransmitter().isDebugEnabled())
        return;
    const QString name = line ? line->portName() : QString();
    const qint32 baud = line ? line->baudRate() : 0;
    // This local hides the member of the same name, so the port's name and rate have to be read
    // before it. The bracket is left open here; the callers' texts begin with the closing one.
    QString line = QTime::currentTime().toString(QStringLiteral("HH:mm:ss:zzz")) + QLatin1Char(' ')
                   + QStringLiteral("Transmitter(0x%1) (%2, %3").arg(quintptr(this), 0, 16).arg(name).arg(baud)
                   + QLatin1String(text);
    if (withBytes)
        line += corvalde::toHexText(bytes);
    qCDebug(lcTransmitter).noquote() << line;
}

void Transmitter::Set_State(StatePort s, bool report)
{
    // The old state is not compared: with report set, the signal goes out even when nothing has
    // changed.
    state = s;
    if (report)
        emit sig_SendStatePort(this, state);
}

QString Transmitter::Port_Name() const
{
    // Held until the returned copy is made, since the link thread may assign the string at the
    // same moment.
    QMutexLocker lock(&publishedLock);
    return publishedName;
}

// Has to follow a change of the line's name or rate, or other threads go on reading the old
// values. Name and rate are stored separately, so a reader may briefly pair a new name with the
// old rate.
void Transmitter::Publish_Port()
{
    {
        QMutexLocker lock(&publishedLock);
        publishedName = line ? line->portName() : QString();
    }
    publishedBaudrate.store(line ? line->baudRate() : 0);
}

void Transmitter::sl_initialization(Transmitter *receiver, QString namePort)
{
    // A signal may be connected to several transmitters, so each one acts only on calls that name
    // it.
    if (receiver != this || Is_Memory_Mode())
        return;
    // Done on the first call only. A repeated call goes straight to opening the port and does not
    // connect the signals twice.
    if (!line) {
        line = new corvalde::SerialLink(this);
        // Both timers repeat by default, so the slots they call have to stop or restart them.
        answerTimer = new QTimer(this);
        answerTimer->setInterval(answerInterval);
        sendTimer = new QTimer(this);
        sendTimer->setInterval(sendInterval);
        connect(answerTimer, &QTimer::timeout, this, &Transmitter::sl_onTimeout);
        connect(sendTimer, &QTimer::timeout, this, &Transmitter::sl_SendNextRequest);
        connect(line, &corvalde::SerialLink::bytesWritten, this, &Transmitter::sl_onPacketWritten);
        connect(line, &corvalde::SerialLink::readyRead, this, &Transmitter::sl_onDataReceived);
        connect(line, &corvalde::SerialLink::errorOccurred, this, &Transmitter::sl_onPortError);
    }
    sl_CheckPort(this, namePort);
}

void Transmitter::Set_Open_Error(corvalde::SerialError error, bool report)
{
    switch (error) {
    case corvalde::SerialError::None:
        break;
    case corvalde::SerialError::NotFound:
        // A port that stays away is reported once. The first failed reopening changes the state
        // and emits it; the second finds Port_Not_Found already set and, with report false, emits
        // nothing. The other errors are emitted at each failure.
        if (state != Port_Not_Found) {
            Debug_Line("): PORT NOT FOUND!");
            Set_State(Port_Not_Found, true);
            return;
        }
        break;
    case corvalde::SerialError::SettingsRefused:
        Debug_Line("): ERROR CREATE!");
        Set_State(Error_Create, true);
        return;
    default:
        Debug_Line("): ERROR OPEN!");
        Set_State(Error_Open, true);
        return;
    }
    if (report)
        emit sig_SendStatePort(this, state);
}

void Transmitter::sl_CheckPort(Transmitter *receiver, QString namePort)
{
    if (receiver != this || !line)
        return;
    Set_State(Connecting_Port, true);
    corvalde::SerialLine settings = line->line();
    // An empty name keeps the port the link is already set to.
    if (!namePort.isEmpty())
        settings.port = namePort;
    // Opening always goes back to 1200 baud. A request that needs another rate switches the line
    // when it is sent.
    settings.baudRate = qint32(kOpeningBaudrate);
    const corvalde::SerialError error = line->open(settings);
    // Comes before the error test, so the name and rate are published for a failed opening too.
    Publish_Port();
    if (error != corvalde::SerialError::None) {
        Set_Open_Error(error, true);
        return;
    }
    Debug_Line("): CREATE AND OPEN!");
    // This state lies above Port_Not_Found, which is what lets sl_SendNextRequest use the port
    // again.
    Set_State(Search_Coordinator, true);
}

void Transmitter::sl_ClosePort(Transmitter *receiver)
{
    if (receiver != this || Is_Memory_Mode())
        return;
    if (line)
        line->close();
    // Port_Disabled is 8 and so passes the test for states 0 to 3 in sl_SendNextRequest; the
    // isOpen test there ends the request with a port error. Even Check_Port_Coordinator does not
    // reopen a port closed here, only Start_Boot and boot command 2 do. Queued requests are not
    // removed.
    Set_State(Port_Disabled, true);
}

void Transmitter::sl_AddRequestInQueue(Transmitter *receiver, message mess)
{
    // A message with neither a type nor a boot command would match no parser in Parse_Current, so
    // it is not let into the queue.
    if (receiver != this || mess.Is_Empty() || (mess.Get_Type() == 0 && mess.Get_Boot_Command() == 0))
        return;
    // The request in flight takes no part in the duplicate test.
    const bool duplicate = std::find(queue.begin(), queue.end(), mess) != queue.end();
    // A duplicate is dropped without a sig_SendAnswer of its own, so a sender must not count on
    // one answer for each request it adds.
    if (!duplicate) {
        queue.push_back(std::move(mess));
        std::push_heap(queue.begin(), queue.end(), lowerPriority);
    }
    sl_SendNextRequest();
}

// Needs an existing line, so it is for serial mode only. Success changes the state without a
// signal, while a failure goes through Set_Open_Error and may be reported.
bool Transmitter::Reopen_Port()
{
    const corvalde::SerialError error = line->reopen();
    if (error != corvalde::SerialError::None) {
        Set_Open_Error(error, false);
        return false;
    }
    state = Search_Coordinator;
    return true;
}

// Takes the next record if none is in flight, then writes it or ends it with a port error.
// Finish_Request calls back into this method, so on an unusable port one call can work through the
// queue: three waiting ordinary requests give three port errors, nested in each other.
void Transmitter::sl_SendNextRequest()
{
    // Without this timer neither mode has been set up, and the records stay queued.
    if (!sendTimer)
        return;
    const bool take = current.Is_Empty() && !queue.empty();
    if (take) {
        // pop_heap only moves the highest record to the back and repairs the heap before it, so
        // the record still has to be moved out and removed.
        std::pop_heap(queue.begin(), queue.end(), lowerPriority);
        current = std::move(queue.back());
        queue.pop_back();
    }
    // The queue is tried again 500 ms after a call that leaves records
    // waiting. One that leaves none arms no retry: until a record comes, which
    // calls here again, the retry would only stop the timer.
    if (queue.empty())
        sendTimer->stop();
    else
        sendTimer->start();
    if (!take)
        return;
    // Must be reset before the mailbox writer runs; a true left from the last request would make
    // it skip this one.
    currentWritten = false;
    ++flightSerial;

    if (Is_Memory_Mode()) {
        sl_SendNextRequestInCommonMemory();
        return;
    }

    // The result is not looked at, because a failed reopening leaves a state from 0 to 3 and the
    // test below then ends the request.
    if (current.Get_Type() == Start_Boot && !line->isOpen())
        Reopen_Port();
    bool reopened = false;
    // Reopens the port even when it is open at the moment.
    if (current.Get_Boot_Command() == 2) {
        reopened = Reopen_Port();
    }
    // In states 0 to 3, Check_Port_Coordinator gets one attempt to reopen the port and other
    // requests fail at once. When the attempt succeeds, the state becomes Search_Coordinator and
    // the requests after it pass again.
    if (!reopened && state <= Port_Not_Found) {
        if (current.Get_Type() != Check_Port_Coordinator || !Reopen_Port()) {
            Finish_Request(1);
            return;
        }
    }
    if (!line->isOpen()) {
        Finish_Request(1);
        return;
    }
    // Each request carries its own rate, and the line keeps it until a request with a different
    // one comes.
    if (quint32(line->baudRate()) != current.Get_Baudrate()) {
        line->setBaudRate(qint32(current.Get_Baudrate()));
        Publish_Port();
        emit sig_SendBaudrate(this, line->baudRate());
    }
    // Drops late bytes of an earlier answer, which would otherwise be taken for the start of this
    // one. It clears the output too, so it has to come before the write.
    line->clear(QSerialPort::AllDirections);
    const QByteArray request = current.Get_Request();
    line->writeNow(request); // straight to the line, not on the next turn of the event loop
    answerTimer->start();
    Debug_Line("): request: ", request, true);
    if (isSignalConnected(requestInFormSignal()))
        emit sig_SendRequestInForm(QDateTime::currentDateTimeUtc(), request, Is_Periodic(current));
}

void Transmitter::sl_onPacketWritten(qint64)
{
    // The wait for an answer counts from the last bytes reported as written, so a long request
    // does not use up its own answer time. A report that comes when no wait is running starts
    // none.
    if (answerTimer && answerTimer->isActive())
        answerTimer->start();
}

void Transmitter::sl_onDataReceived()
{
    answerTimer->stop();
    if (current.Is_Empty()) {
        const QByteArray dropped = line->readAll();
        line->clear(QSerialPort::AllDirections);
        Debug_Line("): answer(by signal) without request: ", dropped, true);
        return;
    }
    const QByteArray bytes = line->readAll();
    // An answer may arrive in several portions; each is added and the whole is parsed again.
    current.Append_Answer(bytes);
    Debug_Line("): answer(by signal): ", bytes, true);
    Parse_Current();
}

void Transmitter::sl_onTimeout()
{
    answerTimer->stop();
    // The port may hold bytes whose readyRead has not been handled yet, so it is read once more
    // before the request is given up.
    const QByteArray bytes = line ? line->readAll() : QByteArray();
    if (current.Is_Empty()) {
        if (line)
            line->clear(QSerialPort::AllDirections);
        Debug_Line("): answer(by timer) without request: ", bytes, true);
        return;
    }
    Debug_Line("): answer(by timer): ", bytes, true);
    // Only this last reading counts. An answer that began and then fell silent before it was
    // complete also ends as no answer.
    if (bytes.isEmpty()) {
        Finish_Request(2);
        return;
    }
    current.Append_Answer(bytes);
    Parse_Current();
}

corvalde::AnswerLimit Transmitter::Answer_Limit(const message &m)
{
    // The boot command decides before the type, as in Parse_Current; the two must agree, or an
    // answer is measured by the limit of the wrong protocol.
    return m.Get_Boot_Command() != 0 ? corvalde::bootAnswerLimit(corvalde::BootLenReading::Signed)
                                     : corvalde::kRadioAnswerLimit;
}

void Transmitter::Parse_Current()
{
    if (current.Get_Boot_Command() != 0)
        current = protocol_boot::Parse_Answer(std::move(current));
    else if (current.Get_Type() != 0)
        current = protocol_DNLZ_RK_R::Parse_Answer(std::move(current));
    // Finish_Request empties current and may already load the next request, so nothing after it in
    // this method may rely on the old one.
    if (current.Is_Parsed()) {
        Finish_Request(0);
    } else if (Answer_Limit(current).passedBy(current.Get_Answer().size())) {
        // A line that never falls silent: given up as if it had.
        Debug_Line("): answer longer than any frame, given up");
        Finish_Request(2);
    } else {
        // Each portion gets a full new interval. At 120 ms, portions arriving at 0, 100 and 200 ms
        // belong to one answer, and a longer pause ends it.
        answerTimer->start();
    }
}

// The result is 0 for a parsed answer, 1 for a port error and 2 for no answer. On return current
// may already hold the next request, so callers must save beforehand what they still need.
void Transmitter::Finish_Request(int result)
{
    if (answerTimer)
        answerTimer->stop();
    if (result == 1)
        current.Set_Port_Error();
    else if (result == 2)
        current.Set_No_Answer();
    const message done = std::move(current);
    // A moved-from message has no content to rely on; a fresh one makes current empty. This
    // precedes the signal so that a directly connected slot can add a request and have it sent at
    // once.
    current = message();
    emit sig_SendAnswer(this, done);
    if (isSignalConnected(answerInFormSignal()))
        emit sig_SendAnswerInForm(QDateTime::currentDateTimeUtc(), done.Get_Answer(), Is_Periodic(done));
    // Does nothing if a slot of the signals above has already started another request.
    sl_SendNextRequest();
}

void Transmitter::sl_onPortError(corvalde::SerialError error)
{
    // The request is only marked here and stays in flight; the running answer timer ends it.
    if (!current.Is_Empty())
        current.Set_Port_Error();
    if (error == corvalde::SerialError::Lost) {
        // The line has closed the port: the next request fails at once.
        if (state != Port_Not_Found) {
            Debug_Line("): PORT NOT FOUND!");
            Set_State(Port_Not_Found, true);
        }
        return;
    }
    Debug_Line("): ERROR WRITE / READ !");
}

// ---------------------------------------------------------------------------
// Mailbox mode: one zero-terminated line in a segment the engine owns.

void Transmitter::sl_InitPortAsMemory(QString key)
{
    if (Is_Memory_Mode() || line) {
        qCDebug(lcTransmitter).noquote() << "TRANSMITTER: link already set up, mailbox" << key << "ignored";
        return;
    }
    if (!mailbox.Attach(key)) {
        qCDebug(lcTransmitter).noquote() << QStringLiteral("TRANSMITTER: error shared memory - ") + mailbox.Error_String();
        emit sig_SignalCloseProgram(tr("Error shared memory. Program will be close."));
        return;
    }
    // Created only after a successful attach, because its existence is what Is_Memory_Mode tests.
    // After a failed attach the transmitter can still be set up for a serial port.
    pollTimer = new QTimer(this);
    pollTimer->setInterval(kPollInterval);
    connect(pollTimer, &QTimer::timeout, this, &Transmitter::sl_CheckCommonMemory);
    pollTimer->start();
    if (!sendTimer) {
        sendTimer = new QTimer(this);
        sendTimer->setInterval(sendInterval);
        connect(sendTimer, &QTimer::timeout, this, &Transmitter::sl_SendNextRequest);
    }
    retryTimer = new QTimer(this);
    retryTimer->setInterval(kRetryInterval);
    // The timer would repeat, so it is stopped first: each start gives one attempt, and the writer
    // starts it again if the mailbox is still busy.
    connect(retryTimer, &QTimer::timeout, this, [this] {
        retryTimer->stop();
        sl_SendNextRequestInCommonMemory();
    });
    Set_State_Memory(Search_Coordinator);
    sl_SendNextRequest(); // requests queued before the mailbox was attached
}

void Transmitter::Set_State_Memory(StatePort s)
{
    state = s;
    emit sig_SendStatePort_modeUtility(this, state);
}

// Called by the poll timer and by the writer just before it writes. An answer handled here can
// finish the request and start the next, which enters this method again, so current may have
// changed when the switch is left.
void Transmitter::sl_CheckCommonMemory()
{
    if (!pollTimer)
        return;
    pollTimer->stop();
    if (!mailbox.Is_Attached())
        return; // detached on "Exit": polling has ended
    QByteArray text;
    switch (mailbox.Take_Line(&text, kLockStep)) {
    case Line_Mailbox::Line_Kind::None:
        break;
    case Line_Mailbox::Line_Kind::Unterminated:
        qCDebug(lcTransmitter).noquote() << "TRANSMITTER: mailbox holds no terminated line, cleared";
        break;
    case Line_Mailbox::Line_Kind::Unknown:
        qCDebug(lcTransmitter).noquote() << "TRANSMITTER: unknown mailbox line dropped:"
                                         << QString::fromLatin1(text.left(40));
        break;
    case Line_Mailbox::Line_Kind::Answer:
        emit sig_Send_Info_In_Form(QDateTime::currentDateTime(),
                                   QStringLiteral("ANSWER FROM CONFIG: ") + QString::fromLatin1(text));
        // The first three characters are cut off; the log line above still shows them.
        Take_Answer_Line(text.mid(3));
        break;
    case Line_Mailbox::Line_Kind::Command:
        emit sig_Send_Info_In_Form(QDateTime::currentDateTime(),
                                   QStringLiteral("System command from Ravelin: ") + QString::fromLatin1(text));
        Take_Command_Line(text.mid(3));
        break;
    }
    // An Exit command detaches the mailbox inside the switch, and polling then stays stopped.
    if (mailbox.Is_Attached())
        pollTimer->start();
}

void Transmitter::Take_Answer_Line(const QByteArray &text)
{
    // The line has been taken and the lock let go. Finishing the request may
    // write the next one at once.
    if (current.Is_Empty()) {
        emit sig_Send_Info_In_Form(QDateTime::currentDateTime(), arrowsText() + QStringLiteral("ANSWER WITHOUT REQUEST"));
        return;
    }
    if (text == "No_Answer") {
        current.Set_No_Answer();
        state = Coordinator_Lost;
        Finish_Request(2);
        emit sig_Send_Info_In_Form(QDateTime::currentDateTime(), arrowsText() + QStringLiteral("COORDINATOR LOST"));
    } else if (text == "Port_Error") {
        current.Set_Port_Error();
        state = Coordinator_Lost;
        Finish_Request(1);
        emit sig_Send_Info_In_Form(QDateTime::currentDateTime(), arrowsText() + QStringLiteral("COORDINATOR LOST"));
    } else {
        const QByteArray bytes = corvalde::hexPiecesToBytes(QString::fromLatin1(text));
        current.Append_Answer(bytes);
        current = protocol_DNLZ_RK_R::Parse_Answer(std::move(current));
        // Kept in a local because Finish_Request empties current before the log text is built.
        const bool parsed = current.Is_Parsed();
        state = parsed ? Coordinator_Connected : Coordinator_Lost;
        // A mailbox answer has no second chance: the engine sends one line per request.
        Finish_Request(parsed ? 0 : 2);
        QString info = arrowsText() + corvalde::toHexText(bytes);
        if (!bytes.isEmpty())
            info += QLatin1Char(' ');
        info += parsed ? QStringLiteral(" [PARSING OK]") : QStringLiteral(" [PARSING ERROR => COORDINATOR LOST]");
        emit sig_Send_Info_In_Form(QDateTime::currentDateTime(), info);
    }
    // Sends the member as it stands now: Finish_Request may have started the next request and seen
    // it fail, which changes the state set above.
    emit sig_SendStatePort_modeUtility(this, state);
}

void Transmitter::Take_Command_Line(const QByteArray &text)
{
    const QStringList words = QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // For a line without words, value(0) gives an empty string, where at(0) would be out of range.
    const QString command = words.value(0);
    if (command.isEmpty()) {
        // nothing to do
    } else if (command == QLatin1String("CoordinatorInfo")) {
        Command_Coordinator_Info(words);
    } else if (command == QLatin1String("Exit")) {
        Command_Exit(); // polling ends
    } else if (command == QLatin1String("ActiveWindow")) {
        emit sig_SignalActiveWindow();
    } else if (command == QLatin1String("CoordinatorStatus")) {
        Command_Coordinator_Status(words);
    } else if (command == QLatin1String("AddTerminal")) {
        Command_Add_Terminal(words);
    } else if (command == QLatin1String("RemoveTerminal")) {
        Command_Remove_Terminal(words);
    } else if (command == QLatin1String("RemoveAllTerminals")) {
        emit sig_SignalRemoveAllTerminals();
    } else {
        qCDebug(lcTransmitter).noquote() << "TRANSMITTER: unknown mailbox command ignored:" << command.left(40);
    }
}

void Transmitter::Command_Coordinator_Info(const QStringList &words)
{
    uchar numbers[3] = {255, 255, 255}; // Integrator, FormatCase, Address
    static const char *const numberKeys[3] = {"Integrator", "FormatCase", "Address"};
    QString sn = QStringLiteral("???");
    QString version = QStringLiteral("???");
    for (int i = 1; i < words.size(); ++i) {
        // "Address=5" gives two parts. "SN=" gives only one and is skipped, and of "SN=A=B" only A
        // is kept. If a key comes twice, the later usable value wins.
        const QStringList parts = words.at(i).split(QLatin1Char('='), Qt::SkipEmptyParts);
        if (parts.size() < 2)
            continue;
        const QString &key = parts.at(0);
        const QString &value = parts.at(1);
        if (key == QLatin1String("SN")) {
            sn = value;
            continue;
        }
        if (key == QLatin1String("Version")) {
            version = value;
            continue;
        }
        for (int k = 0; k < 3; ++k) {
            if (key != QLatin1String(numberKeys[k]))
                continue;
            bool ok = false;
            const qulonglong n = value.toULongLong(&ok, 10);
            // A value of 300 is passed on as 44. Text that is not a number leaves the earlier
            // value in place.
            if (ok)
                numbers[k] = uchar(n & 0xFF); // kept to eight bits
            else
                qCDebug(lcTransmitter).noquote() << "TRANSMITTER: CoordinatorInfo: bad number ignored:" << words.at(i);
        }
    }
    emit sig_SendCoordinatorInfo(numbers[0], numbers[1], numbers[2], sn, version);
}

void Transmitter::Command_Coordinator_Status(const QStringList &words)
{
    // A missing second word, or one that is not exactly "Ok", counts as not ready. The flag is set
    // before the request is finished below, because the next request is tested against it at once.
    coordinatorReady = words.size() > 1 && words.at(1) == QLatin1String("Ok");
    publishedReady.store(coordinatorReady);
    Set_State_Memory(coordinatorReady ? Coordinator_Connected : Coordinator_Lost);
    // The request in flight ends with a port error whatever the status says, "Ok" included.
    if (!current.Is_Empty())
        Finish_Request(1);
}

void Transmitter::Command_Add_Terminal(const QStringList &words)
{
    // The description may be spread over several words, so they are joined again before the hex is
    // read.
    const QByteArray bytes = corvalde::hexPiecesToBytes(words.mid(1).join(QLatin1Char(' ')));
    if (bytes.isEmpty()) {
        qCDebug(lcTransmitter).noquote() << "TRANSMITTER: AddTerminal without a description ignored";
        return;
    }
    emit sig_SignalAddTerminal(bytes);
}

void Transmitter::Command_Remove_Terminal(const QStringList &words)
{
    if (words.size() < 2) {
        // Without an address 255 is sent, so receivers cannot tell this from an explicit 255.
        emit sig_SignalRemoveTerminal(255);
        return;
    }
    bool ok = false;
    const uint address = words.at(1).toUInt(&ok, 10);
    // A number above 255 is refused here, not cut to eight bits as in Command_Coordinator_Info.
    if (!ok || address > 255) {
        qCDebug(lcTransmitter).noquote() << "TRANSMITTER: RemoveTerminal: bad address ignored:" << words.at(1).left(40);
        return;
    }
    emit sig_SignalRemoveTerminal(uchar(address));
}

void Transmitter::Command_Exit()
{
    if (retryTimer)
        retryTimer->stop();
    // The poll timer is already stopped while a command is handled and is not restarted once the
    // mailbox is detached. Requests that come later end with a port error.
    mailbox.Detach();
    // The empty text sets a requested exit apart from a failed attach, which gives a reason.
    emit sig_SignalCloseProgram(QString());
}

void Transmitter::sl_SendNextRequestInCommonMemory()
{
    // A retry may fire when there is nothing left to write, because the request has ended or is
    // already in the mailbox.
    if (!pollTimer || current.Is_Empty() || currentWritten) {
        if (retryTimer)
            retryTimer->stop();
        return;
    }
    if (!coordinatorReady) {
        // Finish_Request comes back here for the next waiting record, so while the coordinator is
        // not ready the whole queue ends with port errors, and the state below is emitted once for
        // each record.
        Finish_Request(1);
        Set_State_Memory(Coordinator_Lost);
        return;
    }
    if (!mailbox.Is_Attached()) {
        // Detached on "Exit": the request cannot be carried any more.
        Finish_Request(1);
        return;
    }
    const QByteArray request = current.Get_Request();
    const QByteArray text = Line_Mailbox::Request_Line(request);
    if (text.size() > mailbox.Capacity()) {
        // The line and its zero would not fit into the segment (a frame of
        // more than 340 bytes): refused, never written, as a port error.
        qCDebug(lcTransmitter).noquote() << "TRANSMITTER: request of" << request.size()
                                         << "bytes does not fit into the mailbox";
        Finish_Request(1);
        return;
    }

    const quint32 serial = flightSerial;
    // Takes a waiting line out first, so that it does not keep the segment occupied and delay this
    // request.
    sl_CheckCommonMemory();
    // That reading may have ended this request (and written the next one), or detached.
    if (!mailbox.Is_Attached() || current.Is_Empty() || currentWritten || serial != flightSerial)
        return;
    pollTimer->stop();
    const corvalde::SegmentResult written = mailbox.Write_Line(text, kLockGiveUp);
    if (written != corvalde::SegmentResult::Ok) {
        // Busy, or the lock not obtained: the request stays in flight and is
        // written on a later try.
        if (written == corvalde::SegmentResult::LockTimeout)
            qCDebug(lcTransmitter).noquote() << "TRANSMITTER: mailbox lock not obtained:" << mailbox.Error_String();
        retryTimer->start();
        pollTimer->start();
        return;
    }
    // Set only after a successful write. From here the request ends through an answer line or a
    // CoordinatorStatus command, as the answer timer exists only in serial mode.
    currentWritten = true;
    retryTimer->stop();
    emit sig_SendRequestInForm(QDateTime::currentDateTimeUtc(), request, Is_Periodic(current));
    pollTimer->start();
}
