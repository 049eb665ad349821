#include "tollend/comport.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcComPort, "TComPort")

TComPort::TComPort(QObject *owner) : QObject(owner)
{
    connect(&m_port, &QSerialPort::readyRead, this, [this] {
        if (OnRxChar)
            OnRxChar(this);
    });
}

TComPort::~TComPort()
{
    Close();
}

bool TComPort::Open(const QString &ComString, quint32 speed)
{
    FComName = ComString;
    FBaudRate = speed;
    if (m_port.isOpen())
        return false; // callers close first
    m_port.setPortName(ComString);
    if (!m_port.open(QIODevice::ReadWrite)) {
        qCDebug(lcComPort) << "cannot open" << ComString << m_port.errorString();
        return false;
    }
    if (!applyLineSettings()) {
        qCDebug(lcComPort) << "settings refused on" << ComString << m_port.errorString();
        m_port.close();
        return false;
    }
    m_port.setReadBufferSize(kQueueSize);
    if (OnOpen)
        OnOpen(this);
    PurgeIn();
    PurgeOut();
    return true;
}

bool TComPort::applyLineSettings()
{
    const bool ok = m_port.setBaudRate(qint32(FBaudRate)) && m_port.setDataBits(QSerialPort::Data8)
        && m_port.setParity(QSerialPort::NoParity) && m_port.setStopBits(QSerialPort::OneStop)
        && m_port.setFlowControl(QSerialPort::NoFlowControl);
    // Modem lines are held off; pseudo-terminals have none and refuse the call, which is no fault.
    m_port.setDataTerminalReady(false);
    m_port.setRequestToSend(false);
    m_port.clearError();
    return ok;
}

void TComPort::Close()
{
    if (!m_port.isOpen())
        return;
    // Only the input is dropped: the last write (an acknowledgement) must still reach the line.
    m_port.clear(QSerialPort::Input);
    m_port.close();
    if (OnClose)
        OnClose(this);
}

bool TComPort::SetSpeed(quint32 speed)
{
    FBaudRate = speed;
    if (!m_port.isOpen())
        return true;
    return applyLineSettings();
}

void TComPort::takeDriverInput()
{
    // Each zero-time wait moves one batch; the bound keeps a flooding line from holding us here.
    for (int i = 0; i < 64 && m_port.waitForReadyRead(0); ++i) {
    }
    m_port.clearError();
}

int TComPort::Read(quint8 *buffer, int Count)
{
    if (!m_port.isOpen() || Count <= 0)
        return 0;
    takeDriverInput();
    const qint64 n = m_port.read(reinterpret_cast<char *>(buffer), Count);
    return n > 0 ? int(n) : 0;
}

int TComPort::Write(const quint8 *buffer, int Count)
{
    if (!m_port.isOpen() || Count <= 0)
        return 0;
    if (m_port.write(reinterpret_cast<const char *>(buffer), Count) != Count)
        return 0;
    const int timeout = kWriteTimeoutPerByteMs * Count + kWriteTimeoutConstantMs;
    while (m_port.bytesToWrite() > 0) {
        if (!m_port.waitForBytesWritten(timeout))
            return 0;
    }
    return Count;
}

int TComPort::ReadString(QString &text, int Count)
{
    QByteArray bytes(qMax(0, Count), '\0');
    const int n = Read(reinterpret_cast<quint8 *>(bytes.data()), Count);
    bytes.truncate(n);
    text = QString::fromLatin1(bytes);
    return n;
}

int TComPort::WriteString(const QString &Str)
{
    QByteArray bytes;
    bytes.reserve(Str.size());
    for (const QChar c : Str)
        bytes.append(char(c.unicode() & 0xFF));
    return Write(reinterpret_cast<const quint8 *>(bytes.constData()), bytes.size());
}

bool TComPort::PurgeIn()
{
    return m_port.isOpen() && m_port.clear(QSerialPort::Input);
}

bool TComPort::PurgeOut()
{
    return m_port.isOpen() && m_port.clear(QSerialPort::Output);
}

int TComPort::InQue()
{
    if (!m_port.isOpen())
        return 0;
    takeDriverInput();
    return int(m_port.bytesAvailable());
}

int TComPort::OutQue()
{
    return m_port.isOpen() ? int(m_port.bytesToWrite()) : 0;
}
