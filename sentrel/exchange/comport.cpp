#include "sentrel/exchange/comport.h"

#include <QElapsedTimer>
#include <QLoggingCategory>

#include "common/serial/serialports.h"
#include "sentrel/exchange/comportstore.h"
#include "sentrel/exchange/adaptertimings.h"

Q_LOGGING_CATEGORY(lcComPort, "ComPort")

namespace sentrel {

ComPort::ComPort(QObject *parent) : QObject(parent), m_line(new corvalde::SerialLink(this))
{
    connect(m_line, &corvalde::SerialLink::errorOccurred, this, &ComPort::onLineError);
    // readyRead also fires inside the blocking waits of read(); the
    // notification goes out on the next turn of the event loop instead.
    connect(m_line, &corvalde::SerialLink::readyRead, this, [this] {
        if (m_rxQueued)
            return;
        m_rxQueued = true;
        QMetaObject::invokeMethod(this, &ComPort::notifyReceived, Qt::QueuedConnection);
    });
}

void ComPort::notifyReceived()
{
    m_rxQueued = false;
    const int count = inputCount();
    if (count > 0)
        emit rxChar(count);
}

ComPort::~ComPort()
{
    close();
}

void ComPort::setSettings(const Settings &settings)
{
    m_settings = settings;
    if (m_line->isOpen()) {
        m_line->setReadBufferSize(m_settings.bufferSize);
        m_line->setLine(LineOf(m_settings));
    }
}

bool ComPort::open()
{
    if (m_line->isOpen())
        return true;
    m_lost = false;
    const corvalde::SerialError error = m_line->open(LineOf(m_settings), m_settings.bufferSize);
    if (error != corvalde::SerialError::None) {
        // The system's text alone ("No such file or directory") does not say which port.
        report(QStringLiteral("Не удалось открыть порт %1: %2").arg(m_settings.port, m_line->errorString()),
               error == corvalde::SerialError::AccessDenied);
        return false;
    }
    // DTR and RTS are not driven by the component; only the restart pulse raises DTR.
    m_line->setDataTerminalReady(false);
    m_line->setRequestToSend(false);
    qCDebug(lcComPort) << "opened" << m_settings.port << m_settings.baudRate;
    emit opened();
    return true;
}

void ComPort::close()
{
    if (m_line->isOpen()) {
        m_line->close();
        qCDebug(lcComPort) << "closed" << m_settings.port;
    }
}

bool ComPort::isOpen() const
{
    return m_line->isOpen();
}

int ComPort::write(const QByteArray &bytes)
{
    if (!m_line->isOpen() || bytes.isEmpty())
        return 0;
    return int(m_line->writeAll(bytes, timing::kPortWriteMs));
}

int ComPort::inputCount()
{
    if (!m_line->isOpen())
        return 0;
    m_line->drain();
    return int(m_line->bytesAvailable());
}

QByteArray ComPort::read(int count)
{
    if (!m_line->isOpen() || count <= 0)
        return QByteArray();
    m_line->drain();
    if (m_settings.readIntervalTimeoutMs > 0 || m_settings.readTotalTimeoutMs > 0) {
        QElapsedTimer total;
        total.start();
        while (m_line->isOpen() && m_line->bytesAvailable() < count) {
            int wait = m_settings.readIntervalTimeoutMs > 0 ? m_settings.readIntervalTimeoutMs : m_settings.readTotalTimeoutMs;
            if (m_settings.readTotalTimeoutMs > 0) {
                const qint64 left = m_settings.readTotalTimeoutMs - total.elapsed();
                if (left <= 0)
                    break;
                wait = int(qMin<qint64>(wait, left));
            }
            if (!m_line->waitForInput(wait))
                break;
        }
    }
    return m_line->read(count);
}

void ComPort::clearBuffers(bool input, bool output)
{
    if (!m_line->isOpen())
        return;
    if (input)
        m_line->clear(QSerialPort::Input);
    // write() has already handed its bytes to the driver; flushing the
    // driver's queue as well would drop a letter still on its way (the "."
    // that ends a read goes right before a clear and a close). Only what the
    // driver never took is dropped.
    if (output && m_line->bytesToWrite() > 0)
        m_line->clear(QSerialPort::Output);
}

bool ComPort::setDtr(bool on)
{
    return m_line->setDataTerminalReady(on);
}

QStringList ComPort::portList()
{
    return corvalde::availablePortNames();
}

void ComPort::onLineError(corvalde::SerialError error)
{
    if (error == corvalde::SerialError::Lost) {
        qCDebug(lcComPort) << "lost" << m_settings.port << m_line->errorString();
        m_lost = true;
        report(QStringLiteral("Порт %1 отключен").arg(m_settings.port));
        return;
    }
    report(m_line->errorString());
}

void ComPort::report(const QString &text, bool accessDenied)
{
    m_lastError = text;
    qCDebug(lcComPort) << "error" << m_settings.port << text;
    emit error(text, accessDenied);
}

} // namespace sentrel
