/*
 * Serves a priority queue of requests over one serial port, one exchange at a time. sendMessage
 * queues a request, sendNextRequest frames and writes it, and the bytes that come back go to the
 * protocol's reader until the exchange is decided or given up; then the message goes back by
 * sig_receiveMessageInHub and the next one starts. m_current marks the line as busy, and while it
 * is set no other request is sent. setPort must come first, since it creates the timers and the
 * link and opens the gate for sending.
 */
#include "schemix/engine/transmitter.h"

#include <QLoggingCategory>
#include <QMetaMethod>
#include <QTime>
#include <QTimer>
#include <algorithm>

#include "common/core/clock.h"
#include "common/core/hextext.h"
#include "common/serial/serialports.h"
#include "schemix/engine/commandcodes.h"
#include "schemix/engine/messageprotocol.h"
#include "schemix/engine/nametables.h"

Q_LOGGING_CATEGORY(lcEngineTransmitter, "cc.Transmitter")

namespace cc {

namespace {
// The heap serves the highest priority first; equal ones in heap order.
bool lowerPriority(const MessagePtr &a, const MessagePtr &b)
{
    return a->waitTime() < b->waitTime();
}

QString timeText()
{
    return QTime::currentTime().toString(QStringLiteral("HH:mm:ss:zzz"));
}

// QSerialPort's error numbers for what SerialLink reports.
int openErrorNumber(corvalde::SerialError error)
{
    switch (error) {
    case corvalde::SerialError::None: return 0;
    case corvalde::SerialError::NotFound: return 1;
    case corvalde::SerialError::AccessDenied: return 2;
    default: return 3;
    }
}

// Text for numbers 1 to 13; empty for the rest, which onPortError takes as nothing to report.
QString portErrorText(int err)
{
    static const char *const kNames[] = {
        nullptr,         "DeviceNotFoundError",         "PermissionError", "OpenError",
        "ParityError",   "FramingError",                "BreakConditionError", "WriteError",
        "ReadError",     "ResourceError",               "UnsupportedOperationError", "UnknownError",
        "TimeoutError",  "NotOpenError",
    };
    if (err <= 0 || err > 13)
        return QString();
    // The name goes in before the tail is joined, so the tail's %1 to %3 stay open for
    // onPortError: 2 gives "Port 'PermissionError': (%1) %2 %3".
    return QStringLiteral("Port '%1': ").arg(QLatin1String(kNames[err])) + QStringLiteral("(%1) %2 %3");
}
} // namespace

Transmitter::Transmitter(QObject *parent)
    : QObject(parent),
      m_transmitterId(QTime::currentTime().msec()),
      m_clock(corvalde::Clock::system()),
      m_portList(&corvalde::availablePortNames)
{
    registerEngineMetaTypes();
}

Transmitter::~Transmitter()
{
    if (m_port && m_port->isOpen()) {
        m_port->close();
        emit sig_changeIsOpen(false, m_transmitterId);
        emit sig_changeStatus(Inaccessible, m_transmitterId);
    }
}

// Takes effect at the next setPort, which starts with the first rate; an open port keeps its own.
// An empty list is ignored.
void Transmitter::setBaudRates(const QList<qint32> &rates)
{
    if (!rates.isEmpty() && rates != m_baudRates)
        m_baudRates = rates;
}

void Transmitter::setClock(corvalde::Clock *clock)
{
    m_clock = clock ? clock : corvalde::Clock::system();
}

// An empty function restores the system's port list, so restartWait can call m_portList unchecked.
void Transmitter::setPortListSource(std::function<QStringList()> source)
{
    m_portList = source ? std::move(source) : std::function<QStringList()>(&corvalde::availablePortNames);
}

// "/dev/ttyUSB0" gives "ttyUSB0"; a name without the prefix, such as "COM3", comes back unchanged.
QString Transmitter::portNameOf(const QString &path)
{
    const QString dev = QStringLiteral("/dev/");
    return path.startsWith(dev) ? path.mid(dev.size()) : path;
}

QString Transmitter::portName() const
{
    return m_port ? m_port->portName() : QString();
}

qint32 Transmitter::portBaudRate() const
{
    return m_port ? m_port->baudRate() : 0;
}

// An open port still counts as inaccessible while an error is recorded. The record is cleared by a
// successful openPort, by setPort and by refreshNode.
NodeStatus Transmitter::portStatus() const
{
    return m_port && m_port->isOpen() && m_portError == 0 ? Active : Inaccessible;
}

// The size test must come before the look at the third byte, which tells a reset from other
// firmware requests.
bool Transmitter::isBootReset(const Message &m) const
{
    return m.kind() == kind::Firmware && m.requestData().size() >= 3 && m.requestData()[2] == 1;
}

void Transmitter::log(const QString &text) const
{
    if (!lcEngineTransmitter().isDebugEnabled())
        return;
    qCDebug(lcEngineTransmitter).noquote()
        << timeText() + QStringLiteral(" : (%1) %2(%3)").arg(m_transmitterId).arg(portName()).arg(portBaudRate())
               + text;
}

// Tests the category itself, so the hex text of a packet is not built when debug output is off.
void Transmitter::log(const QString &text, const QByteArray &bytes) const
{
    if (!lcEngineTransmitter().isDebugEnabled())
        return;
    log(text + corvalde::toHexText(bytes));
}

void Transmitter::logTime(const QString &text) const
{
    qCDebug(lcEngineTransmitter).noquote() << timeText() + text;
}

// Reports a failure through onPortError, but leaves sig_changeIsOpen to the callers that need it.
bool Transmitter::openPort()
{
    if (!m_port)
        return false;
    const corvalde::SerialError error = m_port->reopen();
    if (error != corvalde::SerialError::None) {
        onPortError(openErrorNumber(error));
        return false;
    }
    m_portError = 0;
    return true;
}

// Lets the normal send and receive paths skip the texts and time stamps when nobody listens. The
// console signal carries both directions, so a listener there counts for either.
bool Transmitter::packetsHeard(bool sent) const
{
    static const QMetaMethod sentSignal = QMetaMethod::fromSignal(&Transmitter::packetSentTransmitter);
    static const QMetaMethod receivedSignal = QMetaMethod::fromSignal(&Transmitter::packetReceivedTransmitter);
    static const QMetaMethod consoleSignal = QMetaMethod::fromSignal(&Transmitter::sendPackageConsoleTransmitter);
    return isSignalConnected(sent ? sentSignal : receivedSignal) || isSignalConnected(consoleSignal);
}

// False means the message was not queued: it was null or the port would not open. With checkPort
// set, no opening is tried here; sendNextRequest does it when the message's turn comes.
bool Transmitter::sendMessage(MessagePtr message, bool checkPort)
{
    if (!message)
        return false;
    if (!checkPort && m_port && !m_port->isOpen()) {
        if (!openPort()) {
            emit sig_changeIsOpen(false, m_transmitterId);
            emit sig_changeStatus(portStatus(), m_transmitterId);
            return false;
        }
        emit sig_setNodeStatus(Active);
        emit sig_changeIsOpen(true, m_transmitterId);
        emit sig_changeStatus(portStatus(), m_transmitterId);
    }
    // Must be set before the push: the heap is ordered by waitTime(), and a change to a queued
    // message would break that order.
    if (message->kind() == kind::SearchCoordinator || message->kind() == kind::SearchCoordinatorByZero)
        message->setWaitTime(kSearchPriority);
    // The message in flight takes no part in the duplicate check.
    const bool duplicate = std::any_of(m_queue.begin(), m_queue.end(),
                                       [&](const MessagePtr &queued) { return *queued == *message; });
    // Messages are compared by value. A duplicate is dropped and the call still returns true; the
    // equal request already queued stands for it.
    if (!duplicate) {
        m_queue.push_back(message);
        std::push_heap(m_queue.begin(), m_queue.end(), lowerPriority);
    }
    sendNextRequest();
    return true;
}

// Safe to call at any moment, as it returns at once while a request is in flight, the queue is
// empty or setPort has not opened the gate. Requests that fail here go through finishRequest,
// which calls this again, so a run of them empties the queue by recursion.
void Transmitter::sendNextRequest()
{
    if (m_current || m_queue.empty() || !m_portAssigned)
        return;
    // pop_heap moves the top element to the back of the vector, where it can be taken off.
    std::pop_heap(m_queue.begin(), m_queue.end(), lowerPriority);
    m_current = m_queue.back();
    m_queue.pop_back();
    // Kept for the whole exchange: the answer, finish and port error steps ask these copies, not
    // the message.
    m_flightKind = m_current->kind();
    m_flightBootReset = isBootReset(*m_current);

    // Without a usable binding or a port nothing can be sent. The message still goes back, with
    // answer code 13 and failure code 4.
    const std::shared_ptr<MessageProtocol> binding = m_current->protocolBinding();
    if (!binding || !binding->reader() || !binding->writer() || !m_port) {
        m_current->setAnswerCode(13);
        m_current->setFailureCode(4);
        finishRequest();
        return;
    }
    m_currentProtocol = binding;
    PacketReader &reader = *m_currentProtocol->reader();
    // The order matters: a reader's reset may drop its message, as the boot loader's does, so the
    // message is set afterwards.
    reader.reset();
    reader.setMessage(m_current.get());

    // Protocols on the same port may use different rates, so the rate is matched before each
    // exchange.
    if (portBaudRate() != m_currentProtocol->baudRate()) {
        m_port->setBaudRate(m_currentProtocol->baudRate());
        emit sig_changeBaudrate(portBaudRate(), m_transmitterId);
    }
    // A relay command carries its bytes ready to send; they bypass the writer, and answerComplete
    // hands the answer back just as raw.
    if (m_flightKind == kind::RelayCommand) {
        m_sentPacket = toByteArray(m_current->requestData());
    } else {
        const PacketWriter &writer = *m_currentProtocol->writer();
        const QByteArray frame = writer.createPacket(*m_current);
        if (frame.isEmpty()) {
            // A request its frame cannot carry: nothing goes out, as without a binding.
            log(QStringLiteral("): request refused by its writer"));
            m_current->setAnswerCode(13);
            m_current->setFailureCode(4);
            finishRequest();
            return;
        }
        m_sentPacket = writer.encodePacket(frame);
    }
    if (!m_port->isOpen()) {
        openPort();
        emit sig_changeIsOpen(m_port->isOpen(), m_transmitterId);
        emit sig_changeStatus(portStatus(), m_transmitterId);
    }
    // The answer time-out covers the wait after the write, the byte time-out the silence after a
    // chunk. The minimum is applied last, so it also holds for the memory clearing value: a
    // protocol's 300 with a minimum of 500 waits 500.
    m_answerTimeout = m_currentProtocol->answerTimeout();
    m_byteTimeout = m_currentProtocol->byteTimeout();
    if (m_flightKind == kind::ClearMemory)
        m_answerTimeout = m_byteTimeout = kClearMemoryTimeout;
    m_answerTimeout = qMax(m_answerTimeout, m_minimumTimeout);
    m_byteTimeout = qMax(m_byteTimeout, m_minimumTimeout);
    // openPort has already reported the error. Nothing is written, and the message goes back with
    // its codes untouched here.
    if (!m_port->isOpen()) {
        finishRequest();
        return;
    }
    m_answerTimer->setInterval(m_answerTimeout);
    // Drops bytes left from an earlier exchange, which the reader would otherwise take as the
    // start of this answer.
    m_port->clear(QSerialPort::AllDirections);
    m_clock->sleep(kWritePause);
    m_port->writeNow(m_sentPacket); // straight to the driver, not on the next turn of the event loop
    onPacketWritten(m_sentPacket.size());
    log(QStringLiteral("): request: "), m_sentPacket);
}

// Starts the wait for the answer, so it must run after each write even when nobody listens to the
// packet signals; without it a silent device would hold the queue.
void Transmitter::onPacketWritten(int)
{
    if (!m_current)
        return;
    if (packetsHeard(true)) {
        const QDateTime now = QDateTime::currentDateTime();
        const bool user = m_current->userMessage();
        emit packetSentTransmitter(portName(), messageCommandText(m_current), m_sentPacket, now, user);
        emit sendPackageConsoleTransmitter(portName(), m_sentPacket, now, user);
    }
    m_answerTimer->start();
}

// Feeds arriving bytes to the reader. The timer stops first and is started again only if the
// answer is still open, so the time-out measures silence and not the length of the whole answer.
void Transmitter::onDataReceived()
{
    m_answerTimer->stop();
    if (!m_port)
        return;
    // Late bytes belong to no request; they are read and thrown away so that they cannot reach the
    // next one's reader.
    if (!m_current || !m_currentProtocol) {
        const QByteArray dropped = m_port->readAll();
        if (!dropped.isEmpty())
            log(QStringLiteral("): Answer without request: "), dropped);
        m_port->clear(QSerialPort::AllDirections);
        return;
    }
    const QByteArray bytes = m_port->readAll();
    log(QStringLiteral("): answer1: "), bytes);
    PacketReader &reader = *m_currentProtocol->reader();
    // An empty chunk decides nothing, whatever a reader answers for it.
    const bool decided = !bytes.isEmpty() && reader.appendData(bytes) && reader.state() != PacketReader::Receiving;
    // The signals go out before answerComplete, which releases m_current and resets the reader
    // whose buffers they carry.
    if (decided) {
        m_current->setAwaitingAnswer(false);
        if (packetsHeard(false)) {
            const QDateTime now = QDateTime::currentDateTime();
            const bool user = m_current->userMessage();
            emit packetReceivedTransmitter(portName(), messageResultText(m_current), reader.receiveBuffer(), now,
                                           user);
            emit sendPackageConsoleTransmitter(portName(), reader.packetBuffer(), now, user);
        }
        answerComplete();
        return;
    }
    if (!bytes.isEmpty())
        m_current->setAwaitingAnswer(false);
    // Each chunk restarts the timer, so a line that keeps talking would never time out; the limit
    // ends that. For the boot loader it is 2 + 255 = 257 bytes.
    if (reader.answerLimit().passedBy(reader.receiveBuffer().size())) {
        answerGivenUp();
        return;
    }
    // From here the shorter or longer byte time-out applies instead of the answer time-out;
    // sendNextRequest sets the interval anew for the next request.
    m_answerTimer->setInterval(m_byteTimeout);
    m_answerTimer->start();
}

// Looks into the port once more before giving up, since bytes may have arrived that onDataReceived
// has not seen. If there are some, the exchange goes on as it does there; if not, the silence is
// final.
void Transmitter::onTimeout()
{
    m_answerTimer->stop();
    if (!m_current || !m_currentProtocol) {
        if (m_port) {
            const QByteArray dropped = m_port->readAll();
            log(QStringLiteral("): Answer without request: "), dropped);
            m_port->clear(QSerialPort::AllDirections);
        }
        return;
    }
    const QByteArray bytes = m_port ? m_port->readAll() : QByteArray();
    log(QStringLiteral("): answer2: "), bytes);
    PacketReader &reader = *m_currentProtocol->reader();
    if (!bytes.isEmpty()) {
        m_current->setAwaitingAnswer(false);
        if (reader.appendData(bytes)) {
            const QDateTime now = QDateTime::currentDateTime();
            const bool user = m_current->userMessage();
            emit packetReceivedTransmitter(portName(), messageResultText(m_current), reader.packetBuffer(), now, user);
            emit sendPackageConsoleTransmitter(portName(), reader.packetBuffer(), now, user);
            answerComplete();
        } else if (reader.answerLimit().passedBy(reader.receiveBuffer().size())) {
            answerGivenUp();
        } else {
            m_answerTimer->setInterval(m_byteTimeout);
            m_answerTimer->start();
        }
        return;
    }
    answerGivenUp();
}

void Transmitter::answerGivenUp()
{
    m_answerTimer->stop();
    PacketReader &reader = *m_currentProtocol->reader();
    const bool user = m_current->userMessage();
    // Silence for a whole time-out, or more bytes than an answer can hold.
    // The status text is taken before the result is set: "<no answer>" when
    // nothing came at all.
    QByteArray shown = reader.state() == PacketReader::Receiving ? reader.receiveBuffer() : reader.packetBuffer();
    if (shown.isEmpty())
        shown = reader.receiveBuffer();
    const QDateTime now = QDateTime::currentDateTime();
    emit packetReceivedTransmitter(portName(), messageResultText(m_current), shown, now, user);
    emit sendPackageConsoleTransmitter(portName(), shown, now, user);
    // Overwrites what the reader left. The boot loader's 7 for a short answer or 1 for a wrong CRC
    // can show in the status text above, but the message goes back with 12.
    m_current->setAnswerCode(12);
    m_current->setFailureCode(3);
    finishRequest();
}

// Ends an exchange whose reader has decided. A complete answer goes to the hub from here; the
// other outcomes take finishRequest.
void Transmitter::answerComplete()
{
    m_answerTimer->stop();
    PacketReader &reader = *m_currentProtocol->reader();
    if (m_flightKind == kind::RelayCommand)
        m_current->setAnswerData(toBytes(reader.receiveBuffer()));
    const int state = reader.state();
    // Reached from onTimeout, which does not test the state; onDataReceived filters this case out.
    // The message goes back with the codes the reader gave it.
    if (state == PacketReader::Receiving) {
        finishRequest();
        return;
    }
    if (state != PacketReader::Complete) {
        // A reader that decided without taking an answer: the exchange failed,
        // and the message still goes back.
        if (m_current->answerCode() == 13)
            m_current->setAnswerCode(12);
        m_current->setFailureCode(3);
        finishRequest();
        return;
    }
    // m_current stays set during the signal, so a request sent from a directly connected slot is
    // queued and waits until the line is released below.
    MessagePtr done = m_current;
    emit sig_receiveMessageInHub(done);
    log(QStringLiteral("): request-answer is complete!"));
    // Must run before m_current is released: onPortError ignores the errors of a vanishing port
    // only while the restart request is in flight.
    if (m_flightKind == kind::RestartCoordinator)
        restartWait();
    reader.reset();
    m_current.reset();
    sendNextRequest();
}

// Blocks the calling thread while the device drops off the port list and returns, then reopens the
// port however the polling ended.
void Transmitter::restartWait()
{
    if (!m_port)
        return;
    qCDebug(lcEngineTransmitter).noquote() << "";
    log(QStringLiteral("): ____ CLOSE PORT AFTER RESTART..."));
    // Taken before the close, as the polls below look for this name.
    const QString name = portName();
    m_port->close();
    bool gone = false;
    int remaining = kRestartWait;
    for (int poll = 0; poll < kRestartPolls; ++poll) {
        m_clock->sleep(kRestartPollInterval);
        remaining -= kRestartPollInterval;
        const QStringList ports = m_portList();
        const bool present = std::any_of(ports.begin(), ports.end(),
                                         [&](const QString &p) { return portNameOf(p) == name; });
        // Three outcomes: the port disappears, and the polling goes on until it returns; it
        // returns, and the wait ends; or it is still listed once the remaining time falls below
        // kRestartStillThere, and it is taken as a port that does not disconnect.
        if (!gone && !present) {
            logTime(QStringLiteral(" : After Restart port disconnect"));
            gone = true;
        } else if (!gone && present && remaining < kRestartStillThere) {
            logTime(QStringLiteral(" : PORT Not disconnected. Restore working"));
            break;
        } else if (gone && present) {
            logTime(QStringLiteral(" : After disconnected port restore"));
            break;
        }
    }
    openPort();
    log(QStringLiteral("): ____ PORT REOPEN AFTER RESTART (Err : ") + m_port->errorString() + QLatin1Char(')'));
}

// Common end of exchanges that brought no complete answer, including requests that were not sent.
// Codes must be set before the call, because the message leaves here.
void Transmitter::finishRequest()
{
    // The timer does not exist before the first setPort.
    if (m_answerTimer)
        m_answerTimer->stop();
    if (!m_current) {
        sendNextRequest();
        return;
    }
    // The port is closed and reopened around the device's reset. m_current is still set, so
    // onPortError ignores the errors this causes.
    if (m_flightBootReset && m_port) {
        qCDebug(lcEngineTransmitter).noquote() << "";
        log(QStringLiteral("): ____ CLOSE PORT AFTER BOOT_RESET..."));
        m_port->close();
        m_clock->sleep(kBootResetPause);
        openPort();
        log(QStringLiteral("): ____ PORT REOPEN AFTER BOOT_RESET (Err : ") + m_port->errorString()
            + QLatin1Char(')'));
    }
    // The reader holds a plain pointer to the message, so it lets go before the receivers get it.
    if (m_currentProtocol)
        m_currentProtocol->reader()->reset();
    MessagePtr done = m_current;
    if (m_port)
        log(QStringLiteral("): request-answer is complete!"));
    // Released before the signal, unlike in answerComplete: a directly connected slot that sends a
    // request can start it at once, and the call below then finds the line busy and returns.
    m_current.reset();
    emit sig_receiveMessageInHub(done);
    sendNextRequest();
}

// Turns the link's running errors into QSerialPort's numbers. Open failures are not taken from
// here; openPort passes them on from its return value.
void Transmitter::onLinkError(corvalde::SerialError error)
{
    switch (error) {
    case corvalde::SerialError::WriteFailed: onPortError(7); break;
    case corvalde::SerialError::ReadFailed: onPortError(8); break;
    case corvalde::SerialError::Lost: onPortError(9); break;
    default: break;
    }
}

// Records and announces a port error. During a coordinator restart or boot reset it returns early,
// so neither m_portError nor the status changes.
void Transmitter::onPortError(int err)
{
    // Read before the close below, so the message describes the error itself.
    const QString errorString = m_port ? m_port->errorString() : QString();
    if (m_current && m_flightKind == kind::RestartCoordinator) {
        qCDebug(lcEngineTransmitter).noquote()
            << QStringLiteral("IGNORE PORT ERROR, WAS REQUEST RESTART(!!!). Port error = ") + errorString;
        return;
    }
    if (m_current && m_flightBootReset) {
        qCDebug(lcEngineTransmitter).noquote()
            << QStringLiteral("IGNORE PORT ERROR, WAS REQUEST BOOT_RESET(!!!). Port error = ") + errorString;
        return;
    }
    if (err == 1 || err == 2) {
        qCDebug(lcEngineTransmitter).noquote()
            << "Error: portError == QSerialPort::DeviceNotFoundError || portError == QSerialPort::PermissionError";
        if (m_port && m_port->isOpen()) {
            m_port->close();
            emit sig_changeIsOpen(false, m_transmitterId);
        }
    }
    // A vanished port is closed by the link itself: the hub must learn it too.
    if (err == 9 && m_port && !m_port->isOpen())
        emit sig_changeIsOpen(false, m_transmitterId);
    const QString text = portErrorText(err);
    if (!text.isEmpty()) {
        // Name and error text go in with one two-argument call, so a "%" sequence inside the name
        // is not taken for a placeholder.
        const QString info = text.arg(m_transmitterId).arg(portName(), errorString);
        // Makes portStatus inaccessible even if the port is still open, as after a write error 7,
        // until it is reopened.
        m_portError = err;
        qCDebug(lcEngineTransmitter).noquote() << info;
        emit sig_PortErrorOccured(portName(), info, QDateTime::currentDateTime());
        if (m_manualPortMode) {
            const StatePort state = err == 1 || err == 9 ? Error_Create : Error_Open;
            emit sig_changeStateManualPort(state, portName() + QStringLiteral(" (%1)").arg(portBaudRate()));
        }
    }
    emit sig_changeStatus(portStatus(), m_transmitterId);
}

// Replaces the link with a new one on the given port. The timers are made on the first call and
// kept for later ones.
void Transmitter::setPort(QString name)
{
    if (!m_answerTimer) {
        m_answerTimer = new QTimer(this);
        m_answerTimer->setSingleShot(true); // started explicitly by every step that waits
        m_answerTimer->setTimerType(Qt::PreciseTimer); // a coarse one fires up to 5% early
        connect(m_answerTimer, &QTimer::timeout, this, &Transmitter::onTimeout);
        m_kickTimer = new QTimer(this);
        m_kickTimer->setInterval(kKickInterval);
        connect(m_kickTimer, &QTimer::timeout, this, &Transmitter::sendNextRequest);
    }
    if (m_port) {
        // Disconnected first so that closing the old link cannot call back into this object;
        // deleteLater allows for the link still being inside one of its own signals.
        disconnect(m_port, nullptr, this, nullptr);
        m_port->close();
        m_port->deleteLater();
        m_port = nullptr;
        emit sig_changeIsOpen(false, m_transmitterId);
        emit sig_changeIsPort(false, m_transmitterId);
        emit sig_changeStatus(Inaccessible, m_transmitterId);
    }
    m_port = new corvalde::SerialLink(this);
    corvalde::SerialLine line;
    line.port = name;
    // 9600 stands in when no rates were set; sendNextRequest later changes to the rate of the
    // protocol in use.
    line.baudRate = m_baudRates.value(0, 9600);
    m_port->setLine(line);
    m_portError = 0;
    emit sig_changePortName(portName(), m_transmitterId);
    emit sig_changeBaudrate(portBaudRate(), m_transmitterId);
    connect(m_port, &corvalde::SerialLink::readyRead, this, &Transmitter::onDataReceived);
    connect(m_port, &corvalde::SerialLink::errorOccurred, this, &Transmitter::onLinkError);
    if (!m_port->isOpen()) {
        openPort();
        emit sig_changeIsOpen(m_port->isOpen(), m_transmitterId);
    }
    emit sig_changeStatus(portStatus(), m_transmitterId);
    m_port->clear(QSerialPort::AllDirections);
    // While the gate is shut, requests sent by slots of sig_changeIsPort are queued; they start
    // once it opens again.
    m_portAssigned = false;
    emit sig_changeIsPort(true, m_transmitterId);
    m_portAssigned = true;
    sendNextRequest();
    // Periodic retry of sendNextRequest, so a queued request does not depend on another event to
    // start it.
    m_kickTimer->start();
}

// Reopens a port that is closed or has a recorded error; a healthy one is left alone.
// refreshComplete is emitted only when the port ends up usable.
void Transmitter::refreshNode()
{
    if (!m_port) {
        emit sig_changeIsOpen(false, m_transmitterId);
        emit sig_changeStatus(Inaccessible, m_transmitterId);
        return;
    }
    if (!m_port->isOpen() || m_portError != 0) {
        m_portError = 0;
        // A port with a recorded error may still be open, so it is closed before the reopening.
        m_port->close();
        openPort();
        emit sig_changeIsOpen(m_port->isOpen(), m_transmitterId);
        emit sig_changeStatus(portStatus(), m_transmitterId);
        if (portStatus() != Active)
            return;
    }
    emit refreshComplete();
}

// Drops the queue and the request in flight without handing them back. The link and the gate stay,
// so a later sendMessage opens the port again.
void Transmitter::closePort()
{
    clearQueue();
    if (m_port && m_port->isOpen())
        m_port->close();
    emit sig_changeIsOpen(false, m_transmitterId);
    emit sig_changeStatus(Inaccessible, m_transmitterId);
}

// Gives up the parent, so ownership passes to the caller, and deletes the link at once. The gate
// is not shut: once setPort has run, requests sent after this come back with code 13 instead of
// waiting.
void Transmitter::detach()
{
    clearQueue();
    setParent(nullptr);
    if (m_port) {
        m_port->close();
        delete m_port;
        m_port = nullptr;
    }
    emit sig_changeIsOpen(false, m_transmitterId);
    emit sig_changeStatus(Inaccessible, m_transmitterId);
}

// The dropped messages are not reported to the hub. A running answer timer is left alone, as
// onTimeout copes with having no request.
void Transmitter::clearQueue()
{
    m_queue.clear();
    // The reader must not keep a message nobody may hold any more.
    if (m_current && m_currentProtocol)
        m_currentProtocol->reader()->reset();
    m_current.reset();
}

} // namespace cc
