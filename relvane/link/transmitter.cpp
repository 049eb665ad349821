#include "relvane/link/transmitter.h"

#include <QLoggingCategory>
#include <QThread>
#include <QTime>
#include <QTimer>
#include <algorithm>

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
    for (QTimer *t : {answerTimer, sendTimer}) {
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

void Transmitter::sl_initialization(Transmitter *receiver, QString namePort)
{
    if (receiver != this)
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
    if (receiver != this)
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
