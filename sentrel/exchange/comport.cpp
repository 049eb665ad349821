#include "sentrel/exchange/comport.h"

#include <QElapsedTimer>
#include <QLoggingCategory>

#include "common/serialports.h"
#include "sentrel/exchange/adaptertimings.h"

Q_LOGGING_CATEGORY(lcComPort, "ComPort")

namespace sentrel {

ComPort::ComPort(QObject *parent) : QObject(parent), m_port(new QSerialPort(this))
{
    connect(m_port, &QSerialPort::errorOccurred, this, &ComPort::onPortError);
}

ComPort::~ComPort()
{
    close();
}

void ComPort::setSettings(const Settings &settings)
{
    m_settings = settings;
    if (!m_port->isOpen())
        return;
    m_port->setBaudRate(m_settings.baudRate);
    m_port->setDataBits(m_settings.dataBits);
    m_port->setParity(m_settings.parity);
    m_port->setStopBits(m_settings.stopBits);
    m_port->setFlowControl(m_settings.flowControl);
    m_port->setReadBufferSize(m_settings.bufferSize);
}

bool ComPort::open()
{
    if (m_port->isOpen())
        return true;
    m_lost = false;
    m_suspect = false;
    m_port->setPortName(m_settings.port);
    m_port->setReadBufferSize(m_settings.bufferSize);
    if (!m_port->open(QIODevice::ReadWrite)) {
        report(m_port->errorString(), m_port->error() == QSerialPort::PermissionError);
        return false;
    }
    const bool ok = m_port->setBaudRate(m_settings.baudRate) && m_port->setDataBits(m_settings.dataBits)
                    && m_port->setParity(m_settings.parity) && m_port->setStopBits(m_settings.stopBits)
                    && m_port->setFlowControl(m_settings.flowControl);
    if (!ok) {
        report(m_port->errorString());
        m_port->close();
        return false;
    }
    // DTR and RTS are not driven by the component; only the restart pulse raises DTR.
    setDtr(false);
    if (m_port->setRequestToSend(false) || m_port->error() == QSerialPort::UnsupportedOperationError)
        m_port->clearError();
    qCDebug(lcComPort) << "opened" << m_settings.port << m_settings.baudRate;
    return true;
}

void ComPort::close()
{
    if (m_port->isOpen()) {
        m_port->close();
        qCDebug(lcComPort) << "closed" << m_settings.port;
    }
}

bool ComPort::isOpen() const
{
    return m_port->isOpen();
}

int ComPort::write(const QByteArray &bytes)
{
    if (!dropLostPort() || bytes.isEmpty())
        return 0;
    const qint64 taken = m_port->write(bytes);
    if (taken < 0)
        return 0;
    QElapsedTimer timer;
    timer.start();
    while (m_port->isOpen() && m_port->bytesToWrite() > 0) {
        const qint64 left = timing::kPortWriteMs - timer.elapsed();
        if (left <= 0 || !m_port->waitForBytesWritten(int(left)))
            break;
    }
    const qint64 pending = m_port->isOpen() ? m_port->bytesToWrite() : taken;
    dropLostPort();
    return int(qMax<qint64>(0, taken - pending));
}

void ComPort::pull()
{
    // Zero wait: takes whatever the device holds into our buffer, never blocks.
    while (m_port->isOpen() && !m_lost && m_port->waitForReadyRead(0)) {
    }
    dropLostPort();
}

int ComPort::inputCount()
{
    if (!m_port->isOpen())
        return 0;
    pull();
    return m_port->isOpen() ? int(m_port->bytesAvailable()) : 0;
}

QByteArray ComPort::read(int count)
{
    if (!m_port->isOpen() || count <= 0)
        return QByteArray();
    pull();
    if (m_settings.readIntervalTimeoutMs > 0 || m_settings.readTotalTimeoutMs > 0) {
        QElapsedTimer total;
        total.start();
        while (m_port->isOpen() && m_port->bytesAvailable() < count) {
            int wait = m_settings.readIntervalTimeoutMs > 0 ? m_settings.readIntervalTimeoutMs : m_settings.readTotalTimeoutMs;
            if (m_settings.readTotalTimeoutMs > 0) {
                const qint64 left = m_settings.readTotalTimeoutMs - total.elapsed();
                if (left <= 0)
                    break;
                wait = int(qMin<qint64>(wait, left));
            }
            if (!m_port->waitForReadyRead(wait))
                break;
        }
    }
    return m_port->isOpen() ? m_port->read(count) : QByteArray();
}

void ComPort::clearBuffers(bool input, bool output)
{
    if (!dropLostPort())
        return;
    if (input)
        m_port->clear(QSerialPort::Input);
    // write() has already handed its bytes to the driver; flushing the
    // driver's queue as well would drop a letter still on its way (the "."
    // that ends a read goes right before a clear and a close). Only what the
    // driver never took is dropped.
    if (output && m_port->bytesToWrite() > 0)
        m_port->clear(QSerialPort::Output);
}

bool ComPort::setDtr(bool on)
{
    if (!dropLostPort())
        return false;
    if (m_port->setDataTerminalReady(on))
        return true;
    if (m_port->error() == QSerialPort::UnsupportedOperationError) {
        m_port->clearError();
        return true;
    }
    return false;
}

QStringList ComPort::portList()
{
    return corvalde::availablePortNames();
}

void ComPort::onPortError(QSerialPort::SerialPortError code)
{
    switch (code) {
    case QSerialPort::NoError:
    case QSerialPort::UnsupportedOperationError: // modem lines on a pseudo-terminal
    case QSerialPort::TimeoutError:              // a bounded wait ran out
    case QSerialPort::OpenError:                 // reported by open()
    case QSerialPort::DeviceNotFoundError:
    case QSerialPort::PermissionError:
        return;
    default:
        break;
    }
    const QString text = m_port->errorString();
    m_port->clearError();
    if (m_lost)
        return; // reported once; the port closes at the next call
    // A vanished node fails every further call: dropLostPort() closes the
    // port once QSerialPort has returned from the call that reported it.
    m_suspect = true;
    if (m_port->isOpen() && corvalde::serialDeviceGone(*m_port))
        m_lost = true;
    report(text);
}

bool ComPort::dropLostPort()
{
    // Looking for the node costs a port enumeration on some systems: only after an error.
    if (m_port->isOpen() && (m_lost || (m_suspect && corvalde::serialDeviceGone(*m_port)))) {
        if (!m_lost)
            report(QStringLiteral("Порт %1 отключен").arg(m_settings.port));
        m_lost = true;
        m_port->close();
        qCDebug(lcComPort) << "lost" << m_settings.port;
    }
    return m_port->isOpen();
}

void ComPort::report(const QString &text, bool accessDenied)
{
    m_lastError = text;
    qCDebug(lcComPort) << "error" << m_settings.port << text;
    emit error(text, accessDenied);
}

} // namespace sentrel
