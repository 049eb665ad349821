/*
 * Wraps a serial link with open, close, read, write and queue calls, and passes its events on
 * through optional callbacks. Reads drain the link first and then take what is there, while writes
 * wait up to a limit that grows with the byte count. Apart from the purges and OutQue, the data
 * calls return 0 on a closed port instead of touching the line. Open and SetSpeed both put the
 * modem lines back to off.
 */
#include "tollend/comport.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcComPort, "TComPort")

TComPort::TComPort(QObject *owner) : QObject(owner), m_line(new corvalde::SerialLink(this))
{
    connect(m_line, &corvalde::SerialLink::readyRead, this, [this] {
        // Calling an empty std::function throws, so each handler is tested before use.
        if (OnRxChar)
            OnRxChar(this);
    });
    connect(m_line, &corvalde::SerialLink::errorOccurred, this, [this](corvalde::SerialError error) {
        qCDebug(lcComPort) << "port error on" << FComName << int(error) << m_line->errorString();
        if (OnError)
            OnError(this, error);
    });
}

TComPort::~TComPort()
{
    // The link is a child object, deleted only in the QObject destructor, so it still exists here.
    // An open port therefore still runs OnClose.
    Close();
}

bool TComPort::Open(const QString &ComString, quint32 speed)
{
    // Stored before the link is opened, so that an error signalled during the open is logged under
    // the new port name.
    FComName = ComString;
    FBaudRate = speed;
    if (m_line->isOpen())
        return false; // callers close first
    corvalde::SerialLine settings;
    settings.port = ComString;
    settings.baudRate = qint32(speed);
    const corvalde::SerialError error = m_line->open(settings, kQueueSize);
    if (error == corvalde::SerialError::SettingsRefused) {
        qCDebug(lcComPort) << "settings refused on" << ComString << m_line->errorString();
        return false;
    }
    if (error != corvalde::SerialError::None) {
        qCDebug(lcComPort) << "cannot open" << ComString << m_line->errorString();
        return false;
    }
    holdModemLinesOff();
    if (OnOpen)
        OnOpen(this);
    // Bytes left over from before the open must not be taken for answers to the first request.
    PurgeIn();
    PurgeOut();
    return true;
}

void TComPort::holdModemLinesOff()
{
    // Pseudo-terminals have no modem lines; the line counts their refusal as done.
    m_line->setDataTerminalReady(false);
    m_line->setRequestToSend(false);
}

void TComPort::Close()
{
    // This return also keeps OnClose from running twice, and from running at all when the link is
    // already closed.
    if (!m_line->isOpen())
        return;
    // Only the input is dropped: the last write (an acknowledgement) must still reach the line.
    m_line->clear(QSerialPort::Input);
    m_line->close();
    if (OnClose)
        OnClose(this);
}

bool TComPort::SetSpeed(quint32 speed)
{
    // On a closed port the speed is only remembered; the next Open replaces it with its own
    // argument.
    FBaudRate = speed;
    if (!m_line->isOpen())
        return true;
    const bool ok = m_line->setBaudRate(qint32(speed));
    holdModemLinesOff();
    return ok;
}

int TComPort::Read(quint8 *buffer, int Count)
{
    if (!m_line->isOpen() || Count <= 0)
        return 0;
    m_line->drain();
    return int(m_line->read(reinterpret_cast<char *>(buffer), Count));
}

int TComPort::Write(const quint8 *buffer, int Count)
{
    if (!m_line->isOpen() || Count <= 0)
        return 0;
    // One byte may take 1000 + 1500 = 2500 ms, ten bytes 11500 ms.
    const int timeout = kWriteTimeoutPerByteMs * Count + kWriteTimeoutConstantMs;
    const QByteArray bytes(reinterpret_cast<const char *>(buffer), Count);
    // All or nothing: a write that got only part of the bytes out reports 0.
    return m_line->writeAll(bytes, timeout) == Count ? Count : 0;
}

int TComPort::ReadString(QString &text, int Count)
{
    // A negative Count must not become an array size; Read then returns 0 and text ends up empty.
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
    return m_line->clear(QSerialPort::Input);
}

bool TComPort::PurgeOut()
{
    return m_line->clear(QSerialPort::Output);
}

int TComPort::InQue()
{
    if (!m_line->isOpen())
        return 0;
    m_line->drain();
    return int(m_line->bytesAvailable());
}

int TComPort::OutQue()
{
    return int(m_line->bytesToWrite());
}
