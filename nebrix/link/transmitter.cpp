#include "nebrix/link/transmitter.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QMetaMethod>
#include <QTime>
#include <QTimer>
#include <QtEndian>

#include <cstdlib>
#include <limits>

#include "common/core/clock.h"
#include "common/core/hextext.h"
#include "common/core/workerthread.h"
#include "common/serial/serialports.h"
#include "nebrix/link/protocol_boot.h"
#include "nebrix/link/protocol_grelt_t.h"

Q_LOGGING_CATEGORY(lcNebrixTransmitter, "Transmitter")

namespace {

enum Finish { Answered = 0, PortFailed = 1, NotAnswered = 2 };

// The placeholder wait reads the clock for at most this long, whatever the
// wall clock does meanwhile (a clock set back must not hold the thread).
constexpr int kPlaceholderWaitBound = 1100;
// A set-time frame later than this into the second it carries is not sent;
// the wait tries the next second, for at most kPlaceholderRounds seconds.
constexpr int kPlaceholderLate = 20;

bool isHexText(const QByteArray &text)
{
    if (text.isEmpty() || text.size() % 2 != 0)
        return false;
    for (const char c : text) {
        const bool digit = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!digit)
            return false;
    }
    return true;
}

// The zone's offset from UTC at an instant, in ms. Each lookup checks the
// zone file and converts three times, so it is done once per UTC second and
// zone setting of a thread: offsets change only on whole seconds.
qint64 localOffsetMs(qint64 utcMs)
{
    thread_local qint64 second = std::numeric_limits<qint64>::min();
    thread_local bool zoneSet = false;
    thread_local QByteArray zone;
    thread_local qint64 offsetMs = 0;
    const qint64 s = utcMs >= 0 ? utcMs / 1000 : (utcMs - 999) / 1000;
    const char *tz = ::getenv("TZ");
    if (s == second && zoneSet == (tz != nullptr) && (!tz || zone == tz))
        return offsetMs;
    second = s;
    zoneSet = tz != nullptr;
    zone = tz;
    offsetMs = qint64(QDateTime::fromMSecsSinceEpoch(s * 1000, Qt::LocalTime).offsetFromUtc()) * 1000;
    return offsetMs;
}

QString timeOfDay()
{
    return QTime::currentTime().toString(QStringLiteral("HH:mm:ss:zzz"));
}

} // namespace

Transmitter::Transmitter(bool ash, QObject *parent)
    : QObject(parent), port(new corvalde::SerialLink(this)), ashMode(ash), clock(corvalde::Clock::system())
{
    registerLinkTypes();
    // The debug lines name the rate also in ASH mode, where the port never opens.
    corvalde::SerialLine line;
    line.baudRate = kBaudRate;
    port->setLine(line);
}

Transmitter::~Transmitter()
{
    qCDebug(lcNebrixTransmitter).noquote() << timeOfDay() + QStringLiteral(" : DELETING TRANSMITTER");
    if (!finished)
        shutDown();
}

QString Transmitter::statePortText(int code)
{
    switch (code) {
    case 0: return QObject::tr("Порт проверен");
    case 1: return QObject::tr("Не установлен!!!");
    case 2: return QObject::tr("Ошибка создания порта");
    case 3: return QObject::tr("Ошибка открытия порта");
    case 4: return QObject::tr("Порт не найден");
    default: return QStringLiteral("???");
    }
}

QString Transmitter::statePortStyle(int code)
{
    switch (code) {
    case 0: return QStringLiteral("background-color: rgb(100, 200, 100);");
    case 2:
    case 3:
    case 4: return QStringLiteral("background-color: rgb(220, 100, 100);");
    default: return QStringLiteral("background-color: rgb(225, 200, 0);");
    }
}

qint64 Transmitter::nextWholeSecond(qint64 ms)
{
    qint64 part = ms % 1000;
    if (part < 0)
        part += 1000;
    return ms + (1000 - part);
}

qint64 Transmitter::localUnixMs()
{
    const qint64 utcMs = QDateTime::currentMSecsSinceEpoch();
    return utcMs + localOffsetMs(utcMs);
}

bool Transmitter::mailboxTextFits(int requestBytes, int capacity)
{
    return capacity <= 0 || qint64(kMailboxHeaderChars) + 2 * qint64(requestBytes) + 1 <= capacity;
}

void Transmitter::debugLine(const QString &text, const QByteArray &bytes, bool withBytes) const
{
    if (!lcNebrixTransmitter().isDebugEnabled())
        return;
    QString line = timeOfDay() + QStringLiteral(" : ") + port->line().port + QLatin1Char('(')
                   + QString::number(port->baudRate()) + text;
    if (withBytes)
        line += corvalde::toHexText(bytes);
    qCDebug(lcNebrixTransmitter).noquote() << line;
}

void Transmitter::reportState(int code)
{
    statePort = code;
    emit sig_SendStatePort(statePortText(code), statePortStyle(code));
}

// ---------------------------------------------------------------------------
// Life cycle and ports

void Transmitter::sl_init()
{
    if (answerTimer)
        return;
    answerTimer = new QTimer(this);
    answerTimer->setObjectName(QStringLiteral("answerTimer"));
    answerTimer->setTimerType(Qt::PreciseTimer); // a time-out is never taken early
    answerTimer->setInterval(kAnswerInterval);
    connect(answerTimer, &QTimer::timeout, this, &Transmitter::sl_onTimeout);
    sendTimer = new QTimer(this);
    sendTimer->setObjectName(QStringLiteral("sendTimer"));
    sendTimer->setInterval(kSendInterval);
    connect(sendTimer, &QTimer::timeout, this, &Transmitter::sl_SendNextRequest);
    checkPortTimer = new QTimer(this);
    checkPortTimer->setObjectName(QStringLiteral("checkPortTimer"));
    checkPortTimer->setInterval(kCheckPortInterval);
    connect(checkPortTimer, &QTimer::timeout, this, &Transmitter::sl_CheckCurrentPort);
    if (ashMode)
        return;
    connect(port, &corvalde::SerialLink::bytesWritten, this, &Transmitter::sl_onPacketWritten);
    connect(port, &corvalde::SerialLink::readyRead, this, [this] { sl_onDataReceived(); });
    connect(port, &corvalde::SerialLink::errorOccurred, this, &Transmitter::sl_onPortError);
}

void Transmitter::sl_finishThread()
{
    if (!finished)
        shutDown();
}

void Transmitter::shutDown()
{
    if (port && port->isOpen())
        port->close();
    for (QTimer **timer : {&answerTimer, &sendTimer, &checkPortTimer}) {
        if (*timer) {
            (*timer)->stop();
            (*timer)->deleteLater();
            *timer = nullptr;
        }
    }
    finished = true;
}

void Transmitter::sl_SetNewPort(QString name)
{
    statePort = 1;
    port->close();
    debugLine(QStringLiteral("): CLOSE(may be)!"));
    if (ashMode) {
        reportState(0);
        debugLine(QStringLiteral("): OPEN!"));
        return;
    }
    corvalde::SerialLine line;
    line.port = name;
    line.baudRate = kBaudRate;
    line.dataBits = QSerialPort::Data8;
    line.parity = QSerialPort::NoParity;
    line.stopBits = QSerialPort::OneStop;
    line.flowControl = QSerialPort::NoFlowControl;
    const corvalde::SerialError error = port->open(line);
    if (error == corvalde::SerialError::SettingsRefused) {
        reportState(2); // no reopen loop: the state stays until the next choice
        return;
    }
    if (error != corvalde::SerialError::None) {
        // The open's result stands for the port's own error report.
        sl_onPortError(error);
        return;
    }
    reportState(0);
    debugLine(QStringLiteral("): OPEN!"));
}

void Transmitter::sl_SearchPorts(int pid, int vid)
{
    port->close();
    debugLine(QStringLiteral("): CLOSE(may be)!"));
    QStringList names;
    const QList<corvalde::PortEntry> ports = corvalde::availablePorts();
    for (const corvalde::PortEntry &entry : ports) {
        qCDebug(lcNebrixTransmitter).noquote() << timeOfDay() + QStringLiteral(" : Check Available port ") + entry.name;
        const bool passes = (pid == 0 || pid == entry.productId) && (vid == 0 || vid == entry.vendorId);
        qCDebug(lcNebrixTransmitter).noquote()
            << timeOfDay() + QStringLiteral(" : ") + entry.name
                   + (passes ? QStringLiteral("  is complete checking") : QStringLiteral("  did not pass the filter"));
        if (passes)
            names.append(entry.name);
    }
    emit sig_SendListPorts(names);
}

void Transmitter::sl_CheckCurrentPort()
{
    if (!checkPortTimer)
        return;
    if (statePort != 3 && statePort != 4) {
        checkPortTimer->stop();
        return;
    }
    debugLine(QStringLiteral("): RECONNECTION!"));
    sl_SetNewPort(port->line().port);
}

void Transmitter::sl_onPortError(corvalde::SerialError error)
{
    debugLine(QStringLiteral("): isError=%1").arg(int(error)));
    // The shared line reports no unknown error, so nothing here uses up
    // unknownErrorCloses; every report restores it.
    unknownErrorCloses = kUnknownErrorCloses;
    switch (error) {
    case corvalde::SerialError::Lost:
        // The node has gone with a record in flight: it ends at its time-out
        // as a port failure.
        if (!currentRequest.isRequestEmpty())
            currentRequest.setPortError();
        Q_FALLTHROUGH();
    case corvalde::SerialError::NotFound:
        reportState(4);
        if (checkPortTimer)
            checkPortTimer->start();
        debugLine(QStringLiteral("): PORT NOT FOUND!"));
        break;
    case corvalde::SerialError::OpenFailed:
    case corvalde::SerialError::AccessDenied:
        reportState(3);
        if (checkPortTimer)
            checkPortTimer->start();
        debugLine(QStringLiteral("): OPEN ERROR!"));
        break;
    case corvalde::SerialError::WriteFailed:
    case corvalde::SerialError::ReadFailed:
        if (!currentRequest.isRequestEmpty())
            currentRequest.setPortError();
        debugLine(QStringLiteral("): ERROR WRITE / READ !"));
        break;
    case corvalde::SerialError::None:
    case corvalde::SerialError::SettingsRefused:
        break;
    }
}

// ---------------------------------------------------------------------------
// The queue: a binary max-heap on priority in a sequence, children of i at
// 2i + 1 and 2i + 2. Equal priorities need not leave in arrival order.

void Transmitter::insertRequest(message &&mess)
{
    requestQueue.push_back(std::move(mess));
    size_t i = requestQueue.size() - 1;
    while (i > 0) {
        const size_t parent = (i - 1) / 2;
        if (!(requestQueue[parent].getPriority() < requestQueue[i].getPriority()))
            break;
        std::swap(requestQueue[parent], requestQueue[i]);
        i = parent;
    }
}

message Transmitter::takeRequest()
{
    message top = std::move(requestQueue.front());
    message last = std::move(requestQueue.back());
    requestQueue.pop_back();
    if (requestQueue.empty())
        return top;
    // The hole at the root sinks to the bottom, filled from the right child
    // unless that one is strictly lower; the former last record fills it and rises.
    const size_t n = requestQueue.size();
    size_t hole = 0;
    for (;;) {
        const size_t left = 2 * hole + 1;
        const size_t right = left + 1;
        if (left >= n)
            break;
        size_t child = left;
        if (right < n && !(requestQueue[right].getPriority() < requestQueue[left].getPriority()))
            child = right;
        requestQueue[hole] = std::move(requestQueue[child]);
        hole = child;
    }
    requestQueue[hole] = std::move(last);
    while (hole > 0) {
        const size_t parent = (hole - 1) / 2;
        if (!(requestQueue[parent].getPriority() < requestQueue[hole].getPriority()))
            break;
        std::swap(requestQueue[parent], requestQueue[hole]);
        hole = parent;
    }
    return top;
}

bool Transmitter::queueContains(const message &mess) const
{
    for (const message &waiting : requestQueue) {
        if (waiting == mess)
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// The exchange

void Transmitter::sl_AddRequestInQueue(message mess)
{
    if (mess.isRequestEmpty())
        return;
    // The record in flight takes no part in the duplicate test.
    if (!queueContains(mess))
        insertRequest(std::move(mess));
    sl_SendNextRequest();
}

void Transmitter::sl_SendNextRequest()
{
    if (!sendTimer || sending)
        return;
    sending = true;
    for (;;) {
        const bool take = currentRequest.isRequestEmpty() && !requestQueue.empty();
        if (take)
            currentRequest = takeRequest();
        // The queue is tried again 500 ms after a call that leaves records
        // waiting. One that leaves none arms no retry: until a record comes,
        // which calls here again, the retry would only stop the timer.
        if (requestQueue.empty())
            sendTimer->stop();
        else
            sendTimer->start();
        if (!take || sendCurrent())
            break;
        // Ended at once (a bad link): the next record goes the same way.
    }
    sending = false;
}

bool Transmitter::sendCurrent()
{
    if (statePort != 0) {
        finishRequest(PortFailed);
        return false;
    }
    // A port closed by a search opens again with the settings it had.
    if (!ashMode && !port->isOpen() && port->reopen() != corvalde::SerialError::None) {
        finishRequest(PortFailed);
        return false;
    }
    const qint32 type = currentRequest.getType();
    if (type == protocol_Grelt_T::Type_SetTimePlaceholder || type == protocol_Grelt_T::Type_SetTimeCorrectionPlaceholder)
        placeholderWait();
    const QByteArray request = currentRequest.getRequest();
    qint64 straight = 0;
    if (ashMode) {
        if (!mailboxTextFits(request.size(), mailboxCapacity)) {
            // Never written past the segment or cut: the receivers retry it as
            // any port failure.
            debugLine(QStringLiteral("): request of %1 bytes does not fit into the mailbox of %2 bytes")
                          .arg(request.size())
                          .arg(mailboxCapacity));
            finishRequest(PortFailed);
            return false;
        }
        emit sig_transmitData(request.toHex());
    } else {
        port->clear(QSerialPort::AllDirections);
        // Straight to the driver, not on the next turn of the event loop.
        port->writeNow(request, &straight);
    }
    // Stamped only for a listener: a local date and time costs a zone lookup.
    if (isSignalConnected(QMetaMethod::fromSignal(&Transmitter::sig_SendRequestOnLogger)))
        emit sig_SendRequestOnLogger(QDateTime::currentDateTime(), request);
    debugLine(QStringLiteral("): request: "), request, true);
    if (answerTimer) {
        answerTimer->setInterval(currentRequest.getTimeout());
        answerTimer->start();
    }
    // Bytes that went straight are confirmed here, in this instant, as the
    // port would confirm them: no bytesWritten() comes for them.
    if (!ashMode && answerTimer && straight == request.size())
        packetWritten();
    return true;
}

void Transmitter::placeholderWait()
{
    const bool correction = currentRequest.getType() == protocol_Grelt_T::Type_SetTimeCorrectionPlaceholder;
    const qint64 offset = correction ? deviceClockOffsetMs : 0;
    const QByteArray placeholder = currentRequest.getRequest();
    debugLine(QStringLiteral("): WAITING SWITCHING SECOND (!!!!!!!!!!!!!!!!!!!!!)"));
    for (int round = 0; round < kPlaceholderRounds; ++round) {
        const qint64 target = nextWholeSecond(localUnixMs() + offset);
        const quint32 time = quint32(target / 1000);
        // The built record replaces the placeholder whole, priority and tries included.
        currentRequest = correction ? protocol_Grelt_T::buildSetTimeCorrection(time, placeholder)
                                    : protocol_Grelt_T::buildSetTime(time);
        // Sleep to just before the second, then read the clock for the last
        // milliseconds: the frame leaves 1 ms before the second begins.
        const qint64 end = target - 1;
        const qint64 sleepMs = end - kPlaceholderSpin - (localUnixMs() + offset);
        if (sleepMs > 0)
            clock->sleep(int(qMin<qint64>(sleepMs, kPlaceholderWaitBound)));
        QElapsedTimer bound;
        bound.start();
        qint64 now = localUnixMs() + offset;
        while (now < end && bound.elapsed() < kPlaceholderWaitBound)
            now = localUnixMs() + offset;
        // Woken well into the second (a loaded machine): the frame would set
        // the device to a second already past, so it waits for the next.
        if (now < target + kPlaceholderLate)
            break;
    }
    debugLine(QStringLiteral("): SWITCHING SECOND IS COMPLETE (!!!!!!!!!!!!!!!!!!!!!)"));
}

void Transmitter::sl_onPacketWritten(qint64)
{
    if (ashMode || !answerTimer)
        return;
    // The answer time-out counts from the last bytes written.
    answerTimer->start();
    if (!currentRequest.isRequestEmpty())
        packetWritten();
}

void Transmitter::packetWritten()
{
    currentRequest.setSendTime(quint32(localUnixMs() / 1000));
    if (currentRequest.getType() != protocol_Grelt_T::Type_Reset)
        return;
    // The device restarts: no answer is awaited, the port stays closed meanwhile.
    port->close();
    reportState(4);
    emit sig_SendAnswer(currentRequest);
    currentRequest = message();
    QTimer::singleShot(kResetReopenDelay, this, &Transmitter::sl_CheckCurrentPort);
    debugLine(QStringLiteral("): port was closed after RESET!!!! "));
}

void Transmitter::dropUnrequested()
{
    const QByteArray bytes = port->readAll();
    if (!bytes.isEmpty())
        debugLine(QStringLiteral("): Answer without request: "), bytes, true);
    port->clear(QSerialPort::AllDirections);
}

void Transmitter::sl_onDataReceived(QByteArray dataHex)
{
    if (!answerTimer)
        return;
    QByteArray bytes;
    if (ashMode) {
        if (!isHexText(dataHex)) {
            // The record in flight waits for its time-out.
            debugLine(QStringLiteral("): mailbox text is not hex, dropped: ") + QString::fromLatin1(dataHex.left(40)));
            return;
        }
        bytes = QByteArray::fromHex(dataHex);
    } else if (currentRequest.getType() == protocol_Grelt_T::Type_Reset) {
        // The device answered before the write report came round: the bytes
        // are out, and a reset is never answered but returned when written.
        sl_onPacketWritten(0);
        return;
    }
    answerTimer->stop();
    if (currentRequest.isRequestEmpty()) {
        if (!ashMode)
            dropUnrequested();
        return;
    }
    if (!ashMode)
        bytes = port->readAll();
    currentRequest.appendAnswer(bytes);
    debugLine(QStringLiteral("): answer1: "), bytes, true);
    parseCurrent();
}

void Transmitter::sl_onTimeout()
{
    if (!answerTimer)
        return;
    answerTimer->stop();
    if (currentRequest.isRequestEmpty()) {
        if (!ashMode)
            dropUnrequested();
        return;
    }
    const QByteArray bytes = ashMode ? QByteArray() : port->readAll();
    currentRequest.appendAnswer(bytes);
    debugLine(QStringLiteral("): answer2: "), bytes, true);
    if (bytes.isEmpty()) {
        finishRequest(NotAnswered);
        return;
    }
    parseCurrent();
}

message Transmitter::parseAnswer(message m)
{
    if (m.getType() != 0)
        return protocol_Grelt_T::parseAnswer(std::move(m));
    if (m.getBootCommand() != 0)
        return protocol_boot::parseAnswer(std::move(m));
    return m;
}

void Transmitter::parseCurrent()
{
    currentRequest = parseAnswer(std::move(currentRequest));
    if (currentRequest.isAnswerOk()) {
        finishRequest(Answered);
    } else if (answerLimit(currentRequest).passedBy(currentRequest.getAnswer().size())) {
        // A line that never falls silent: given up as if it had.
        debugLine(QStringLiteral("): answer longer than the request's longest, given up"));
        finishRequest(NotAnswered);
    } else {
        answerTimer->start();
    }
}

corvalde::AnswerLimit Transmitter::answerLimit(const message &m)
{
    // The same choice as parseAnswer's: the type first, then the boot command.
    if (m.getType() == 0 && m.getBootCommand() != 0)
        return protocol_boot::answerLimit();
    return protocol_Grelt_T::answerLimit(m.getType());
}

void Transmitter::finishRequest(int status)
{
    if (answerTimer)
        answerTimer->stop();
    currentRequest.setAnswerTime(quint32(localUnixMs() / 1000));
    if (status == PortFailed)
        currentRequest.setPortError();
    else if (status == NotAnswered)
        currentRequest.setNoAnswer();
    if (isSignalConnected(QMetaMethod::fromSignal(&Transmitter::sig_SendAnswerOnLogger)))
        emit sig_SendAnswerOnLogger(QDateTime::currentDateTime(), currentRequest.getAnswer());
    emit sig_SendAnswer(currentRequest);
    const QByteArray data = currentRequest.getData();
    if (currentRequest.getType() == protocol_Grelt_T::Type_ReadTimeSync && data.size() >= 4) {
        const qint64 deviceTime = qFromLittleEndian<quint32>(data.constData());
        deviceClockOffsetMs = deviceTime * 1000 - localUnixMs();
    }
    currentRequest = message();
    if (!sending)
        sl_SendNextRequest();
}

std::unique_ptr<corvalde::WorkerThread> startTransmitterThread(Transmitter *transmitter)
{
    auto thread = std::make_unique<corvalde::WorkerThread>(transmitter, QStringLiteral("Transmitter"));
    // Direct: finished is emitted in the worker thread, before the deletion it posts.
    QObject::connect(thread->thread(), &QThread::finished, transmitter, &Transmitter::sl_finishThread,
                     Qt::DirectConnection);
    QMetaObject::invokeMethod(transmitter, &Transmitter::sl_init, Qt::QueuedConnection);
    return thread;
}
