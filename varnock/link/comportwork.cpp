#include "varnock/link/comportwork.h"

#include <QLoggingCategory>
#include <QTimer>

#include "common/serial/seriallink.h"
#include "common/serial/serialports.h"

Q_LOGGING_CATEGORY(lcComPortWork, "ComPortWork")

ComPortWork::ComPortWork(QObject *parent)
    : QObject(parent), port(new corvalde::SerialLink(this)), turnTimer(new QTimer(this))
{
    // Repeating: it measures the turn window and the answer time-out alike.
    turnTimer->setSingleShot(false);
    // Direct: the window is armed before any requester learns of its turn.
    connect(this, &ComPortWork::nowTurnID, this, &ComPortWork::startWaitMessage, Qt::DirectConnection);
    connect(port, &corvalde::SerialLink::readyRead, this, &ComPortWork::readyRead);
    connect(turnTimer, &QTimer::timeout, this, &ComPortWork::timeOut);
    // A vanished device is closed by the line on its first failing read, so the
    // exchange in progress ends by its time-out and the next request finds
    // the port unopenable (status 2) instead of spinning on read errors.
    connect(port, &corvalde::SerialLink::errorOccurred, this, [this](corvalde::SerialError error) {
        if (error == corvalde::SerialError::Lost)
            qCDebug(lcComPortWork) << "port" << portName << "lost";
    });
}

ComPortWork::~ComPortWork()
{
    finishedWork();
}

void ComPortWork::finishedWork()
{
    turnTimer->stop();
    port->close();
}

void ComPortWork::updatePorts()
{
    setPorts(corvalde::availablePortNames());
}

void ComPortWork::setPorts(QStringList list)
{
    if (list == ports)
        return;
    ports = list;
    emit portsChanged(ports);
}

void ComPortWork::appToWaitList(uint ID)
{
    if (waitList.isEmpty()) {
        waitList.append(ID);
        emit nowTurnID(ID);
        return;
    }
    const int at = waitList.indexOf(ID);
    if (at < 0) {
        waitList.append(ID);
        return;
    }
    // Only the head in its turn window hears of its turn again: a fresh turn
    // for anyone else would re-arm the head's timer and drop its answer.
    if (at == 0 && !awaitingAnswer)
        emit nowTurnID(ID);
}

void ComPortWork::removeFromWaitList(uint ID)
{
    const int at = waitList.indexOf(ID);
    if (at < 0)
        return;
    waitList.removeAt(at);
    if (at > 0)
        return;
    turnTimer->stop();
    awaitingAnswer = false;
    if (!waitList.isEmpty())
        emit nowTurnID(waitList.first());
}

void ComPortWork::startWaitMessage()
{
    awaitingAnswer = false;
    turnTimer->start(kTurnWindowMs);
}

bool ComPortWork::preparePort(const sendMessageInfo_t &request)
{
    // The line's own name, as it was opened: QSerialPort shortens "/dev/pts/0" to "pts/0".
    const bool reuse = port->isOpen() && request.portName == portName && port->line().port == portName
                       && request.reopenPort == 0;
    if (reuse) {
        if (request.baudRate != baudRate || port->baudRate() != baudRate) {
            baudRate = request.baudRate;
            if (!port->setBaudRate(baudRate))
                return false;
        }
        return port->isOpen();
    }
    port->close();
    portName = request.portName;
    baudRate = request.baudRate;
    corvalde::SerialLine line;
    line.port = portName;
    line.baudRate = baudRate;
    line.dataBits = QSerialPort::Data8;
    line.parity = QSerialPort::NoParity;
    line.stopBits = QSerialPort::OneStop;
    line.flowControl = QSerialPort::NoFlowControl;
    const corvalde::SerialError error = port->open(line);
    if (error != corvalde::SerialError::None)
        qCDebug(lcComPortWork) << "cannot open" << portName << "at" << baudRate << port->errorString();
    return error == corvalde::SerialError::None;
}

void ComPortWork::sendMessage(uint ID, sendMessageInfo_t sendMessageInfo)
{
    if (waitList.isEmpty() || waitList.first() != ID) {
        report(ID, sendMessageInfo.tag, answerMessageInfo_t::NotSent);
        return;
    }
    turnTimer->stop();
    if (!preparePort(sendMessageInfo)) {
        port->close();
        report(ID, sendMessageInfo.tag, answerMessageInfo_t::PortError);
        removeFromWaitList(waitList.first());
        return;
    }
    port->clear(QSerialPort::AllDirections);
    port->readAll();
    port->write(sendMessageInfo.frame);
    port->flush();
    currentRequest = sendMessageInfo;
    awaitingAnswer = true;
    if (sendMessageInfo.answerTimeout != 0)
        turnTimer->start(sendMessageInfo.answerTimeout);
    else
        timeOut();
}

void ComPortWork::readyRead()
{
    if (waitList.isEmpty() || !awaitingAnswer) {
        // Bytes nobody waits for are dropped.
        port->readAll();
        port->clear(QSerialPort::AllDirections);
        return;
    }
    if (!turnTimer->isActive()) {
        timeOut();
        return;
    }
    // The answer time-out counts from the write, not from the last byte.
    const QByteArray data = port->readAll();
    if (!data.isEmpty())
        report(waitList.first(), currentRequest.tag, answerMessageInfo_t::DataChunk, data);
}

void ComPortWork::timeOut()
{
    turnTimer->stop();
    if (waitList.isEmpty())
        return;
    const uint head = waitList.first();
    if (!awaitingAnswer) {
        removeFromWaitList(head);
        return;
    }
    report(head, currentRequest.tag, answerMessageInfo_t::TimedOut);
    emit nowTurnID(head);
}

void ComPortWork::stopWaitAnswer(uint ID)
{
    if (!waitList.isEmpty() && waitList.first() == ID)
        timeOut();
}

void ComPortWork::report(uint ID, quint32 tag, quint8 status, const QByteArray &data)
{
    answerMessageInfo_t a;
    a.tag = tag;
    a.status = status;
    a.data = data;
    emit answerMessage(ID, a);
}
