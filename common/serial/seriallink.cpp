#include "common/serial/seriallink.h"

#include <QElapsedTimer>
#include <QLoggingCategory>

#include <limits>

#include "common/serial/serialports.h"

#ifdef Q_OS_UNIX
#include <cerrno>
#include <poll.h>
#include <unistd.h>
#endif

Q_LOGGING_CATEGORY(lcSerialLink, "SerialLink")

namespace corvalde {

namespace {

// What poll() says of the open port at once.
struct LineState
{
    bool known = false;   // false where the system has no such call
    bool failed = false;  // hung up or in error
    bool room = false;    // the driver takes more output
};

LineState lineState(const QSerialPort &port)
{
    LineState state;
#ifdef Q_OS_UNIX
    pollfd p{int(port.handle()), POLLOUT, 0};
    int r;
    do
        r = ::poll(&p, 1, 0);
    while (r < 0 && errno == EINTR);
    if (r < 0)
        return state;
    state.known = true;
    state.failed = (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
    state.room = (p.revents & POLLOUT) != 0;
#else
    Q_UNUSED(port);
#endif
    return state;
}

// QSerialPort reports a read that found nothing as a fault, of the kind
// whatever errno held gives (a read error, or a "resource" error for a
// would-block left by an earlier call). That happens on a live line when its
// input was dropped (clear()) between the event loop's notice and the read.
// A line that hung up or failed says so to poll().
bool readFoundNothing(const QSerialPort &port)
{
    const LineState state = lineState(port);
    return state.known && !state.failed;
}

} // namespace

SerialLink::SerialLink(QObject *parent) : QObject(parent), m_port(new QSerialPort(this))
{
    qRegisterMetaType<corvalde::SerialError>("corvalde::SerialError");
    // Owners may close the port from these signals; settle() waits until
    // QSerialPort is off the stack before it closes a lost port itself.
    connect(m_port, &QSerialPort::readyRead, this, [this] {
        ++m_inPort;
        emit readyRead();
        --m_inPort;
    });
    connect(m_port, &QSerialPort::bytesWritten, this, [this](qint64 n) {
        ++m_inPort;
        emit bytesWritten(n);
        --m_inPort;
    });
    connect(m_port, &QSerialPort::errorOccurred, this, &SerialLink::onPortError);
}

SerialLink::~SerialLink()
{
    close();
}

SerialError SerialLink::open(const SerialLine &line, qint64 readBufferSize)
{
    close();
    m_line = line;
    m_readBufferSize = readBufferSize;
    m_lostPending = false;
    m_lostReported = false;
    m_suspect = false;
    m_pendingWriteFail = false;
    m_pendingReadFail = false;
    m_readFailReported = false;
    m_lastError = SerialError::None;
    m_errorString.clear();

    m_port->setPortName(m_line.port);
    m_port->setReadBufferSize(m_readBufferSize);
    if (!m_port->open(QIODevice::ReadWrite)) {
        SerialError error = SerialError::OpenFailed;
        if (m_port->error() == QSerialPort::DeviceNotFoundError)
            error = SerialError::NotFound;
        else if (m_port->error() == QSerialPort::PermissionError)
            error = SerialError::AccessDenied;
        fail(error, m_port->errorString());
        m_port->clearError();
        qCDebug(lcSerialLink) << "cannot open" << m_line.port << m_errorString;
        return error;
    }
    if (!applySettings()) {
        fail(SerialError::SettingsRefused, m_port->errorString());
        m_port->close();
        m_port->clearError();
        qCDebug(lcSerialLink) << "settings refused on" << m_line.port << m_errorString;
        return SerialError::SettingsRefused;
    }
    m_port->clearError();
    return SerialError::None;
}

SerialError SerialLink::reopen()
{
    return open(m_line, m_readBufferSize);
}

void SerialLink::close()
{
    if (m_port->isOpen())
        m_port->close();
    m_lostPending = false;
    m_pendingWriteFail = false;
    m_pendingReadFail = false;
}

bool SerialLink::isOpen() const
{
    return m_port->isOpen();
}

qintptr SerialLink::nativeHandle() const
{
    return m_port->isOpen() ? qintptr(m_port->handle()) : -1;
}

qint32 SerialLink::baudRate() const
{
    return m_port->isOpen() ? m_port->baudRate() : m_line.baudRate;
}

bool SerialLink::applySettings()
{
    return m_port->setBaudRate(m_line.baudRate) && m_port->setDataBits(m_line.dataBits)
           && m_port->setParity(m_line.parity) && m_port->setStopBits(m_line.stopBits)
           && m_port->setFlowControl(m_line.flowControl);
}

bool SerialLink::setLine(const SerialLine &line)
{
    m_line = line;
    if (!m_port->isOpen()) {
        m_port->setPortName(m_line.port);
        return true;
    }
    const bool ok = applySettings();
    settle();
    return ok;
}

void SerialLink::setReadBufferSize(qint64 bytes)
{
    m_readBufferSize = bytes;
    m_port->setReadBufferSize(bytes);
}

bool SerialLink::setBaudRate(qint32 rate)
{
    m_line.baudRate = rate;
    if (!m_port->isOpen())
        return true;
    const bool ok = m_port->setBaudRate(rate);
    settle();
    return ok;
}

bool SerialLink::modemLine(bool done)
{
    if (!done && m_port->error() == QSerialPort::UnsupportedOperationError) {
        m_port->clearError();
        done = true;
    }
    settle();
    return done;
}

bool SerialLink::setDataTerminalReady(bool on)
{
    if (!m_port->isOpen())
        return false;
    return modemLine(m_port->setDataTerminalReady(on));
}

bool SerialLink::setRequestToSend(bool on)
{
    if (!m_port->isOpen())
        return false;
    return modemLine(m_port->setRequestToSend(on));
}

qint64 SerialLink::write(const QByteArray &bytes)
{
    if (!m_port->isOpen())
        return -1;
    const qint64 n = m_port->write(bytes);
    if (n < 0 && !m_lostPending) {
        fail(SerialError::WriteFailed, m_port->errorString());
        m_pendingWriteFail = true;
    }
    settle();
    return n;
}

bool SerialLink::flush()
{
    if (!m_port->isOpen())
        return false;
    // QSerialPort's flush() writes at once, and takes a driver that is full
    // just now (the far end reads slowly) for a lost device. The port's own
    // write notice hands the bytes over when there is room.
    if (m_port->bytesToWrite() > 0) {
        const LineState state = lineState(*m_port);
        if (state.known && !state.failed && !state.room)
            return false;
    }
    const bool done = m_port->flush();
    settle();
    return done;
}

qint64 SerialLink::writeNow(const QByteArray &bytes, qint64 *straight)
{
    if (straight)
        *straight = 0;
    if (!m_port->isOpen())
        return -1;
    qint64 done = 0;
#ifdef Q_OS_UNIX
    // Mark and space parity take QSerialPort's own writing where the system
    // lacks CMSPAR; bytes it still holds must go first.
    const bool direct = m_port->bytesToWrite() == 0 && !m_lostPending && m_line.parity != QSerialPort::MarkParity
                        && m_line.parity != QSerialPort::SpaceParity;
    if (direct) {
        const int fd = int(m_port->handle());
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
            if (n > 0)
                done += n;
            else if (n < 0 && errno == EINTR)
                continue;
            else
                break; // full (EAGAIN), or failing: QSerialPort meets it below and reports it
        }
        if (straight)
            *straight = done;
        if (done == bytes.size())
            return done;
    }
#endif
    const qint64 queued = write(done ? bytes.mid(int(done)) : bytes);
    if (queued < 0)
        return done ? done : -1;
    flush();
    return done + queued;
}

qint64 SerialLink::writeAll(const QByteArray &bytes, int timeoutMs)
{
    if (!m_port->isOpen() || bytes.isEmpty())
        return 0;
    const qint64 taken = m_port->write(bytes);
    if (taken < 0) {
        if (!m_lostPending) {
            fail(SerialError::WriteFailed, m_port->errorString());
            m_pendingWriteFail = true;
        }
        settle();
        return 0;
    }
    QElapsedTimer timer;
    timer.start();
    while (m_port->isOpen() && !m_lostPending && m_port->bytesToWrite() > 0) {
        const qint64 left = timeoutMs - timer.elapsed();
        if (left <= 0 || !m_port->waitForBytesWritten(int(left)))
            break;
    }
    const qint64 pending = m_port->isOpen() ? m_port->bytesToWrite() : taken;
    const qint64 done = qMax<qint64>(0, taken - pending);
    if (done < bytes.size() && !m_lostPending) {
        fail(SerialError::WriteFailed, m_port->errorString());
        m_pendingWriteFail = true;
    }
    settle();
    return done;
}

void SerialLink::drain()
{
    // Each zero-time wait moves one batch; the bound keeps a flooding line from holding us here.
    for (int i = 0; i < kDrainRounds && m_port->isOpen() && !m_lostPending; ++i) {
        if (!m_port->waitForReadyRead(0))
            break;
    }
    if (m_port->error() == QSerialPort::TimeoutError)
        m_port->clearError();
    settle();
}

bool SerialLink::waitForInput(int ms)
{
    if (!m_port->isOpen() || m_lostPending)
        return false;
    const bool arrived = m_port->waitForReadyRead(qMax(0, ms));
    if (m_port->error() == QSerialPort::TimeoutError)
        m_port->clearError();
    settle();
    return arrived && m_port->isOpen();
}

qint64 SerialLink::bytesAvailable() const
{
    return m_port->isOpen() ? m_port->bytesAvailable() : 0;
}

qint64 SerialLink::bytesToWrite() const
{
    return m_port->isOpen() ? m_port->bytesToWrite() : 0;
}

QByteArray SerialLink::read(qint64 maxSize)
{
    return m_port->isOpen() && maxSize > 0 ? m_port->read(maxSize) : QByteArray();
}

qint64 SerialLink::read(char *data, qint64 maxSize)
{
    if (!m_port->isOpen() || maxSize <= 0)
        return 0;
    return qMax<qint64>(0, m_port->read(data, maxSize));
}

QByteArray SerialLink::readAll()
{
    if (!m_port->isOpen())
        return QByteArray();
    // QIODevice::readAll() grows its result in steps of the read chunk size
    // (32 KiB here) and shrinks it again. With a read limit the port must be
    // asked for more (it stops reading when full), which readAll() does.
    const qint64 buffered = m_port->bytesAvailable();
    if (m_readBufferSize != 0 || buffered <= 0 || buffered > std::numeric_limits<int>::max())
        return m_port->readAll();
    QByteArray bytes(int(buffered), Qt::Uninitialized);
    const qint64 n = m_port->read(bytes.data(), buffered);
    bytes.resize(int(qMax<qint64>(0, n)));
    return bytes;
}

bool SerialLink::clear(QSerialPort::Directions directions)
{
    return m_port->isOpen() && m_port->clear(directions);
}

void SerialLink::onPortError(QSerialPort::SerialPortError code)
{
    switch (code) {
    case QSerialPort::NoError:
    case QSerialPort::UnsupportedOperationError: // modem lines on a pseudo-terminal
    case QSerialPort::TimeoutError:              // a bounded wait ran out
    case QSerialPort::NotOpenError:
    case QSerialPort::OpenError:                 // these three are open()'s own result
    case QSerialPort::DeviceNotFoundError:
    case QSerialPort::PermissionError:
        return;
    default:
        break;
    }
    const QString text = m_port->errorString();
    m_port->clearError();
    if (!m_port->isOpen() || m_lostPending || m_lostReported)
        return; // reported once; the port closes (or has closed) after this call
    if ((code == QSerialPort::ReadError || code == QSerialPort::ResourceError) && readFoundNothing(*m_port)
        && !serialDeviceGone(*m_port)) {
        qCDebug(lcSerialLink) << "empty read on" << m_line.port << text;
        // A "resource" fault stops the port's reading; this starts it again.
        if (code == QSerialPort::ResourceError)
            m_port->setReadBufferSize(m_readBufferSize);
        return;
    }
    // A device that has gone away reads as end-of-file for ever, which the
    // port reports as a read error on every turn of the event loop.
    if (code == QSerialPort::ResourceError || serialDeviceGone(*m_port)) {
        m_lostPending = true;
        fail(SerialError::Lost, text);
    } else {
        // The node can disappear a moment after the first failure: look again later.
        m_suspect = true;
        fail(code == QSerialPort::WriteError ? SerialError::WriteFailed : SerialError::ReadFailed, text);
        if (code == QSerialPort::WriteError)
            m_pendingWriteFail = true;
        else if (!m_readFailReported)
            m_pendingReadFail = true;
    }
    if (!m_settleQueued) {
        m_settleQueued = true;
        QMetaObject::invokeMethod(this, [this] {
            m_settleQueued = false;
            settle();
        }, Qt::QueuedConnection);
    }
}

void SerialLink::settle()
{
    if (m_inPort > 0)
        return; // the queued call comes back for it
    // Looking for the node costs a port enumeration on some systems: only after an error.
    if (!m_lostPending && !m_lostReported && m_suspect && m_port->isOpen() && serialDeviceGone(*m_port)) {
        m_lostPending = true;
        fail(SerialError::Lost, m_errorString);
    }
    if (m_lostPending) {
        m_lostPending = false;
        m_lostReported = true;
        m_pendingWriteFail = false;
        m_pendingReadFail = false;
        if (m_port->isOpen())
            m_port->close();
        qCDebug(lcSerialLink) << "lost" << m_line.port << m_errorString;
        emit errorOccurred(SerialError::Lost);
        return;
    }
    if (m_pendingWriteFail) {
        m_pendingWriteFail = false;
        m_lastError = SerialError::WriteFailed;
        qCDebug(lcSerialLink) << "write failed on" << m_line.port << m_errorString;
        emit errorOccurred(SerialError::WriteFailed);
    }
    if (m_pendingReadFail) {
        m_pendingReadFail = false;
        m_readFailReported = true;
        m_lastError = SerialError::ReadFailed;
        qCDebug(lcSerialLink) << "read failed on" << m_line.port << m_errorString;
        emit errorOccurred(SerialError::ReadFailed);
    }
}

void SerialLink::fail(SerialError error, const QString &text)
{
    m_lastError = error;
    m_errorString = text;
}

} // namespace corvalde
