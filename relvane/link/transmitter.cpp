#include "relvane/link/transmitter.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QThread>
#include <QTime>
#include <QTimer>
#include <algorithm>
#include <cstring>

#include "common/hextext.h"
#include "common/serialports.h"
#include "relvane/link/protocol_boot.h"
#include "relvane/link/protocol_dnlz_rk_r.h"

Q_LOGGING_CATEGORY(lcTransmitter, "Transmitter")

namespace {
// The queue is a heap in which the lower priority compares less, so the
// highest priority is served first; equal ones come out in heap order.
bool lowerPriority(const message &a, const message &b)
{
    return a.Get_Priority() < b.Get_Priority();
}

// Head of the packet-log lines that follow an answer line of the mailbox.
QString arrowsText()
{
    QString text;
    for (int i = 0; i < 17; ++i) {
        if (i)
            text += QLatin1Char(' ');
        text += QChar(0x2193);
    }
    return text + QStringLiteral("  ");
}
} // namespace

Transmitter::Transmitter(QObject *parent) : QObject(parent)
{
    qRegisterMetaType<message>("message");
    qRegisterMetaType<StatePort>("StatePort");
    qRegisterMetaType<Transmitter *>("Transmitter*");
}

Transmitter::~Transmitter()
{
    if (port && port->isOpen())
        port->close();
    // The timers have no parent; they belong to the link thread, in which the
    // transmitter is deleted when that thread ends.
    Release_Memory();
    for (QTimer *t : {answerTimer, sendTimer, pollTimer, retryTimer}) {
        if (!t)
            continue;
        if (t->thread() == QThread::currentThread()) {
            t->stop();
            delete t;
        } else {
            t->deleteLater();
        }
    }
}

bool Transmitter::Is_Periodic(const message &m)
{
    return m.Get_Type() == Check_Port_Coordinator || m.Get_Type() == Read_DeviceTime;
}

void Transmitter::Debug_Line(const char *text, const QByteArray &bytes, bool withBytes) const
{
    if (!lcTransmitter().isDebugEnabled())
        return;
    const QString name = port ? port->portName() : QString();
    const qint32 baud = port ? port->baudRate() : 0;
    QString line = QTime::currentTime().toString(QStringLiteral("HH:mm:ss:zzz")) + QLatin1Char(' ')
                   + QStringLiteral("Transmitter(0x%1) (%2, %3").arg(quintptr(this), 0, 16).arg(name).arg(baud)
                   + QLatin1String(text);
    if (withBytes)
        line += corvalde::toHexText(bytes);
    qCDebug(lcTransmitter).noquote() << line;
}

void Transmitter::Set_State(StatePort s, bool report)
{
    state = s;
    if (report)
        emit sig_SendStatePort(this, state);
}

QString Transmitter::Port_Name() const
{
    QMutexLocker lock(&publishedLock);
    return publishedName;
}

void Transmitter::Publish_Port()
{
    {
        QMutexLocker lock(&publishedLock);
        publishedName = port ? port->portName() : QString();
    }
    publishedBaudrate.store(port ? port->baudRate() : 0);
}

void Transmitter::sl_initialization(Transmitter *receiver, QString namePort)
{
    if (receiver != this || Is_Memory_Mode())
        return;
    if (!port) {
        port = new QSerialPort(this);
        answerTimer = new QTimer;
        answerTimer->setInterval(answerInterval);
        sendTimer = new QTimer;
        sendTimer->setInterval(sendInterval);
        connect(answerTimer, &QTimer::timeout, this, &Transmitter::sl_onTimeout);
        connect(sendTimer, &QTimer::timeout, this, &Transmitter::sl_SendNextRequest);
        connect(port, &QSerialPort::bytesWritten, this, &Transmitter::sl_onPacketWritten);
        connect(port, &QSerialPort::readyRead, this, &Transmitter::sl_onDataReceived);
        connect(port, &QSerialPort::errorOccurred, this, &Transmitter::sl_onPortError);
    }
    sl_CheckPort(this, namePort);
}

void Transmitter::sl_CheckPort(Transmitter *receiver, QString namePort)
{
    if (receiver != this || !port)
        return;
    Set_State(Connecting_Port, true);
    if (port->isOpen())
        port->close();
    if (!namePort.isEmpty())
        port->setPortName(namePort);
    const bool settingsOk = port->setBaudRate(kOpeningBaudrate, QSerialPort::AllDirections)
                            && port->setDataBits(QSerialPort::Data8) && port->setParity(QSerialPort::NoParity)
                            && port->setStopBits(QSerialPort::OneStop)
                            && port->setFlowControl(QSerialPort::NoFlowControl);
    Publish_Port();
    if (!settingsOk) {
        Debug_Line("): ERROR CREATE!");
        Set_State(Error_Create, true);
        return;
    }
    if (!port->open(QIODevice::ReadWrite)) {
        // The port's error notification has already set the state.
        Debug_Line(state == Port_Not_Found ? "): PORT NOT FOUND!" : "): ERROR OPEN!");
        emit sig_SendStatePort(this, state);
        return;
    }
    Debug_Line("): CREATE AND OPEN!");
    Set_State(Search_Coordinator, true);
}

void Transmitter::sl_ClosePort(Transmitter *receiver)
{
    if (receiver != this || Is_Memory_Mode())
        return;
    if (port && port->isOpen())
        port->close();
    Set_State(Port_Disabled, true);
}

void Transmitter::sl_AddRequestInQueue(Transmitter *receiver, message mess)
{
    if (receiver != this || mess.Is_Empty() || (mess.Get_Type() == 0 && mess.Get_Boot_Command() == 0))
        return;
    // The request in flight takes no part in the duplicate test.
    const bool duplicate = std::find(queue.begin(), queue.end(), mess) != queue.end();
    if (!duplicate) {
        queue.push_back(mess);
        std::push_heap(queue.begin(), queue.end(), lowerPriority);
    }
    sl_SendNextRequest();
}

bool Transmitter::Reopen_Port()
{
    if (port->isOpen())
        port->close();
    if (!port->open(QIODevice::ReadWrite))
        return false;
    state = Search_Coordinator;
    return true;
}

void Transmitter::sl_SendNextRequest()
{
    if (!sendTimer)
        return;
    if (queue.empty())
        sendTimer->stop();
    else
        sendTimer->start();
    if (!current.Is_Empty() || queue.empty())
        return;
    std::pop_heap(queue.begin(), queue.end(), lowerPriority);
    current = queue.back();
    queue.pop_back();
    currentWritten = false;
    ++flightSerial;

    if (Is_Memory_Mode()) {
        sl_SendNextRequestInCommonMemory();
        return;
    }

    if (current.Get_Type() == Start_Boot && !port->isOpen()) {
        if (port->open(QIODevice::ReadWrite))
            state = Search_Coordinator;
    }
    bool reopened = false;
    if (current.Get_Boot_Command() == 2) {
        reopened = Reopen_Port();
    }
    if (!reopened && state <= Port_Not_Found) {
        if (current.Get_Type() != Check_Port_Coordinator || !Reopen_Port()) {
            Finish_Request(1);
            return;
        }
    }
    if (!port->isOpen()) {
        Finish_Request(1);
        return;
    }
    if (quint32(port->baudRate()) != current.Get_Baudrate()) {
        port->setBaudRate(qint32(current.Get_Baudrate()), QSerialPort::AllDirections);
        Publish_Port();
        emit sig_SendBaudrate(this, port->baudRate());
    }
    port->clear(QSerialPort::AllDirections);
    const QByteArray request = current.Get_Request();
    port->write(request);
    port->flush(); // straight to the line, not on the next turn of the event loop
    Debug_Line("): request: ", request, true);
    emit sig_SendRequestInForm(QDateTime::currentDateTime(), request, Is_Periodic(current));
    answerTimer->start();
}

void Transmitter::sl_onPacketWritten(qint64)
{
    if (answerTimer && answerTimer->isActive())
        answerTimer->start();
}

void Transmitter::sl_onDataReceived()
{
    answerTimer->stop();
    if (current.Is_Empty()) {
        const QByteArray dropped = port->readAll();
        port->clear(QSerialPort::AllDirections);
        Debug_Line("): answer(by signal) without request: ", dropped, true);
        return;
    }
    const QByteArray bytes = port->readAll();
    current.Append_Answer(bytes);
    Debug_Line("): answer(by signal): ", bytes, true);
    Parse_Current();
}

void Transmitter::sl_onTimeout()
{
    answerTimer->stop();
    const QByteArray bytes = port && port->isOpen() ? port->readAll() : QByteArray();
    if (current.Is_Empty()) {
        if (port && port->isOpen())
            port->clear(QSerialPort::AllDirections);
        Debug_Line("): answer(by timer) without request: ", bytes, true);
        return;
    }
    Debug_Line("): answer(by timer): ", bytes, true);
    if (bytes.isEmpty()) {
        Finish_Request(2);
        return;
    }
    current.Append_Answer(bytes);
    Parse_Current();
}

void Transmitter::Parse_Current()
{
    if (current.Get_Boot_Command() != 0)
        current = protocol_boot::Parse_Answer(current);
    else if (current.Get_Type() != 0)
        current = protocol_DNLZ_RK_R::Parse_Answer(current);
    if (current.Is_Parsed())
        Finish_Request(0);
    else
        answerTimer->start();
}

void Transmitter::Finish_Request(int result)
{
    if (answerTimer)
        answerTimer->stop();
    if (result == 1)
        current.Set_Port_Error();
    else if (result == 2)
        current.Set_No_Answer();
    const message done = current;
    emit sig_SendAnswer(this, done);
    emit sig_SendAnswerInForm(QDateTime::currentDateTime(), done.Get_Answer(), Is_Periodic(done));
    current = message();
    sl_SendNextRequest();
}

void Transmitter::sl_onPortError(QSerialPort::SerialPortError error)
{
    switch (error) {
    case QSerialPort::PermissionError:
    case QSerialPort::OpenError:
    case QSerialPort::UnknownError:
        Set_State(Error_Open, true);
        break;
    case QSerialPort::DeviceNotFoundError:
    case QSerialPort::ResourceError:
        if (state != Port_Not_Found) {
            Debug_Line("): PORT NOT FOUND!");
            Set_State(Port_Not_Found, true);
        }
        break;
    case QSerialPort::WriteError:
    case QSerialPort::ReadError:
        if (!current.Is_Empty())
            current.Set_Port_Error();
        // A device that has gone away reads as end-of-file for ever, which the
        // port reports as a read error on every turn of the event loop: treat it
        // as lost and close the port, so that the next request fails at once.
        if (port && port->isOpen() && corvalde::serialDeviceGone(*port)) {
            if (state != Port_Not_Found) {
                Debug_Line("): PORT NOT FOUND!");
                Set_State(Port_Not_Found, true);
            }
            QMetaObject::invokeMethod(this, [this] {
                if (port->isOpen())
                    port->close();
            }, Qt::QueuedConnection);
        } else {
            Debug_Line("): ERROR WRITE / READ !");
        }
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// Mailbox mode: one zero-terminated line in a segment the engine owns.

void Transmitter::sl_InitPortAsMemory(QString key)
{
    if (Is_Memory_Mode() || port) {
        qCDebug(lcTransmitter).noquote() << "TRANSMITTER: link already set up, mailbox" << key << "ignored";
        return;
    }
    memoryKey = key;
    memory.setKey(memoryKey);
    // Attach only: the engine creates the segment and removes it at the end.
    if (memoryKey.isEmpty() || !memory.attach(QSharedMemory::ReadWrite)) {
        qCDebug(lcTransmitter).noquote() << QStringLiteral("TRANSMITTER: error shared memory - ") + memory.errorString();
        emit sig_SignalCloseProgram(tr("Error shared memory. Program will be close."));
        return;
    }
    memoryData = static_cast<char *>(memory.data());
    // Never touch more than the mailbox's 1024 bytes, nor more than the
    // segment really has.
    memorySize = qMin(memory.size(), kMemorySize);

    pollTimer = new QTimer;
    pollTimer->setInterval(kPollInterval);
    connect(pollTimer, &QTimer::timeout, this, &Transmitter::sl_CheckCommonMemory);
    pollTimer->start();
    if (!sendTimer) {
        sendTimer = new QTimer;
        sendTimer->setInterval(sendInterval);
        connect(sendTimer, &QTimer::timeout, this, &Transmitter::sl_SendNextRequest);
    }
    retryTimer = new QTimer;
    retryTimer->setInterval(kRetryInterval);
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

void Transmitter::Release_Memory()
{
    if (!memory.isAttached())
        return;
    Unlock_Memory();
    memory.detach();
    memoryData = nullptr;
    memorySize = 0;
}

// The lock may be asked for again while it is held (the writer of the next
// request runs inside the reading that finished the last one): that succeeds
// at once, and one release frees it.
bool Transmitter::Lock_Memory()
{
    if (!memoryLocked)
        memoryLocked = memory.lock();
    return memoryLocked;
}

void Transmitter::Unlock_Memory()
{
    if (!memoryLocked)
        return;
    memoryLocked = false;
    memory.unlock();
}

void Transmitter::sl_CheckCommonMemory()
{
    if (!pollTimer)
        return;
    pollTimer->stop();
    if (!memoryData)
        return; // detached on "Exit": polling has ended
    if (!Lock_Memory()) {
        pollTimer->start();
        return;
    }
    const int length = int(qstrnlen(memoryData, uint(memorySize)));
    if (length >= memorySize) {
        // No zero in the whole segment: no valid line. Clearing it keeps the
        // mailbox usable; nothing is read past its end.
        qCDebug(lcTransmitter).noquote() << "TRANSMITTER: mailbox holds no terminated line, cleared";
        if (memorySize > 0)
            memoryData[0] = 0;
        Unlock_Memory();
        pollTimer->start();
        return;
    }
    const QByteArray line(memoryData, length);
    // Empty, or our own request line that the engine has not taken yet.
    if (line.isEmpty() || line.startsWith("2: ")) {
        Unlock_Memory();
        pollTimer->start();
        return;
    }
    if (line.startsWith("1: ")) {
        emit sig_Send_Info_In_Form(QDateTime::currentDateTime(),
                                   QStringLiteral("ANSWER FROM CONFIG: ") + QString::fromLatin1(line));
        memoryData[0] = 0;
        Take_Answer_Line(line.mid(3));
        return;
    }
    if (line.startsWith("0: ")) {
        emit sig_Send_Info_In_Form(QDateTime::currentDateTime(),
                                   QStringLiteral("System command from Ravelin: ") + QString::fromLatin1(line));
        memoryData[0] = 0;
        Take_Command_Line(line.mid(3));
        return;
    }
    // Nobody writes such a line; left in place it would block both sides.
    qCDebug(lcTransmitter).noquote() << "TRANSMITTER: unknown mailbox line dropped:" << QString::fromLatin1(line.left(40));
    memoryData[0] = 0;
    Unlock_Memory();
    pollTimer->start();
}

void Transmitter::Take_Answer_Line(const QByteArray &text)
{
    // The lock is still held; the line has been taken. Finishing the request
    // may write the next one at once, which takes the lock again itself and
    // finds the segment empty. The segment is not touched after that here.
    if (current.Is_Empty()) {
        Unlock_Memory();
        pollTimer->start();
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
        current = protocol_DNLZ_RK_R::Parse_Answer(current);
        const bool parsed = current.Is_Parsed();
        state = parsed ? Coordinator_Connected : Coordinator_Lost;
        // A mailbox answer has no second chance: the engine sends one line per request.
        Finish_Request(parsed ? 0 : 2);
        QString info = arrowsText();
        for (const char b : bytes)
            info += corvalde::hexByte(quint8(b)) + QLatin1Char(' ');
        info += parsed ? QStringLiteral(" [PARSING OK]") : QStringLiteral(" [PARSING ERROR => COORDINATOR LOST]");
        emit sig_Send_Info_In_Form(QDateTime::currentDateTime(), info);
    }
    emit sig_SendStatePort_modeUtility(this, state);
    Unlock_Memory();
    pollTimer->start();
}

void Transmitter::Take_Command_Line(const QByteArray &text)
{
    const QStringList words = QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString command = words.value(0);
    if (command.isEmpty()) {
        // nothing to do
    } else if (command == QLatin1String("CoordinatorInfo")) {
        Command_Coordinator_Info(words);
    } else if (command == QLatin1String("Exit")) {
        Command_Exit();
        return; // polling ends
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
    Unlock_Memory();
    if (pollTimer)
        pollTimer->start();
}

void Transmitter::Command_Coordinator_Info(const QStringList &words)
{
    uchar numbers[3] = {255, 255, 255}; // Integrator, FormatCase, Address
    static const char *const numberKeys[3] = {"Integrator", "FormatCase", "Address"};
    QString sn = QStringLiteral("???");
    QString version = QStringLiteral("???");
    for (int i = 1; i < words.size(); ++i) {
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
    coordinatorReady = words.size() > 1 && words.at(1) == QLatin1String("Ok");
    Set_State_Memory(coordinatorReady ? Coordinator_Connected : Coordinator_Lost);
    if (!current.Is_Empty())
        Finish_Request(1);
}

void Transmitter::Command_Add_Terminal(const QStringList &words)
{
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
        emit sig_SignalRemoveTerminal(255);
        return;
    }
    bool ok = false;
    const uint address = words.at(1).toUInt(&ok, 10);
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
    Release_Memory();
    emit sig_SignalCloseProgram(QString());
}

void Transmitter::sl_SendNextRequestInCommonMemory()
{
    if (!pollTimer || current.Is_Empty() || currentWritten) {
        if (retryTimer)
            retryTimer->stop();
        return;
    }
    if (!coordinatorReady) {
        Finish_Request(1);
        Set_State_Memory(Coordinator_Lost);
        return;
    }
    if (!memoryData) {
        // Detached on "Exit": the request cannot be carried any more.
        Finish_Request(1);
        return;
    }
    const QByteArray request = current.Get_Request();
    const QByteArray line = "2: " + corvalde::toHexText(request).toLatin1();
    if (line.size() + 1 > memorySize) {
        // The line and its zero would not fit into the segment (a frame of
        // more than 340 bytes): refused, never written, as a port error.
        qCDebug(lcTransmitter).noquote() << "TRANSMITTER: request of" << request.size()
                                         << "bytes does not fit into the mailbox";
        Finish_Request(1);
        return;
    }

    const quint32 serial = flightSerial;
    sl_CheckCommonMemory();
    // That reading may have ended this request (and written the next one), or detached.
    if (!memoryData || current.Is_Empty() || currentWritten || serial != flightSerial)
        return;
    pollTimer->stop();

    QElapsedTimer waited;
    waited.start();
    while (!Lock_Memory()) {
        if (waited.elapsed() >= kLockGiveUp) {
            qCDebug(lcTransmitter).noquote() << "TRANSMITTER: mailbox lock not obtained:" << memory.errorString();
            retryTimer->start();
            pollTimer->start();
            return;
        }
        QThread::msleep(kLockStep);
    }
    if (memoryData[0] != 0) {
        // Busy: the request stays in flight and is written on a later try.
        retryTimer->start();
        Unlock_Memory();
        pollTimer->start();
        return;
    }
    memcpy(memoryData, line.constData(), size_t(line.size()));
    memoryData[line.size()] = 0;
    Unlock_Memory();
    currentWritten = true;
    retryTimer->stop();
    emit sig_SendRequestInForm(QDateTime::currentDateTime(), request, Is_Periodic(current));
    pollTimer->start();
}
