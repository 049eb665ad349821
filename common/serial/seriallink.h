#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QObject>
#include <QSerialPort>
#include <QString>

#include "common/serial/serialline.h"

namespace corvalde {

// What went wrong with a port. The transport knows no user-facing texts: each
// owner turns these into its own states and messages.
enum class SerialError {
    None,
    NotFound,        // open: no such port
    OpenFailed,      // open: the port exists but did not open
    AccessDenied,    // open: the system refused the port (another program holds it)
    SettingsRefused, // open: the port refused the line settings; it has been closed again
    Lost,            // the device went away (adapter pulled, far end of a pty closed); the port is closed
    WriteFailed,     // bytes did not reach the driver, or not within the bound
    ReadFailed,      // a read failed on a device that is still there
};

// The one owner of a QSerialPort under every port owner of the suite (Relvane's
// Transmitter, the configurators' ComPort, Tollend's TComPort, and the ones to
// come). It serves both ways of using a port:
//  - event driven, in a thread with an event loop: write() + flush(), then
//    readyRead() / bytesWritten() and readAll();
//  - blocking, without an event loop: writeAll() waits (bounded) until the
//    driver has taken the bytes, drain() pulls what the driver holds without
//    waiting, waitForInput() waits (bounded) for more.
//
// Faults are uniform:
//  - modem-line calls that the port does not support (a pseudo-terminal has no
//    DTR or RTS) count as done and are no error;
//  - a vanished device is detected on the first failing read or write and
//    reported once as SerialError::Lost, after which the port is closed; no
//    further error is reported until the next open(). The close happens after
//    QSerialPort has returned: at the end of the call of ours that noticed it,
//    or on the next turn of the event loop;
//  - drain() is bounded, so a line that keeps sending cannot hold its caller.
//
// Lives in one thread: create it as a child of the worker that uses it.
class SerialLink : public QObject
{
    Q_OBJECT
public:
    // drain() moves input at most this many times per call.
    static constexpr int kDrainRounds = 64;

    explicit SerialLink(QObject *parent = nullptr);
    ~SerialLink() override;

    // Closes the port if open, then opens line.port and applies the line's
    // settings (a pseudo-terminal accepts and ignores the rate). The port keeps
    // at most readBufferSize bytes of input for us; 0 means unlimited. Not
    // reported through errorOccurred(): the result says it.
    SerialError open(const SerialLine &line, qint64 readBufferSize = 0);
    // open() again with the line in use (the rate may since have changed).
    SerialError reopen();
    void close();
    bool isOpen() const;
    // The system's handle of the open port; -1 when closed.
    qintptr nativeHandle() const;

    const SerialLine &line() const { return m_line; }
    // The port's name as QSerialPort gives it ("pts/0" for "/dev/pts/0").
    QString portName() const { return m_port->portName(); }
    qint32 baudRate() const;
    // Stores the line's settings; an open port takes them at once. False when
    // the open port refused one of them.
    bool setLine(const SerialLine &line);
    bool setBaudRate(qint32 rate);
    void setReadBufferSize(qint64 bytes);

    // Modem lines. True when set, and when the port has no such line.
    bool setDataTerminalReady(bool on);
    bool setRequestToSend(bool on);

    // Event-driven writing: queues the bytes; flush() hands them to the driver
    // now instead of on the next turn of the event loop. -1 when closed.
    qint64 write(const QByteArray &bytes);
    bool flush();
    // write() + flush() in one, for a caller that waits for an answer: what
    // the driver takes at once is written straight to it, without the write
    // notifier, its turn of the event loop and its bytesWritten() (the result
    // says it); a rest the driver does not take, or a write that fails, goes
    // the way of write() + flush(), faults included. -1 when closed. When
    // straight is given it gets how many bytes went straight to the driver:
    // bytesWritten() comes only for the rest.
    qint64 writeNow(const QByteArray &bytes, qint64 *straight = nullptr);
    // Blocking writing: returns how many bytes the driver took within
    // timeoutMs. A shortfall is reported as WriteFailed (unless the device has
    // gone, which is Lost).
    qint64 writeAll(const QByteArray &bytes, int timeoutMs);

    // Blocking reading: moves what the driver holds into our buffer without
    // waiting (at most kDrainRounds moves), and waits up to ms for more input.
    void drain();
    bool waitForInput(int ms);

    qint64 bytesAvailable() const;
    qint64 bytesToWrite() const;
    QByteArray read(qint64 maxSize);
    qint64 read(char *data, qint64 maxSize);
    // All that is buffered, in one allocation of its size.
    QByteArray readAll();
    // Drops what is buffered in the given directions.
    bool clear(QSerialPort::Directions directions = QSerialPort::AllDirections);

    // The last error, and the system's own text for it (for debug lines, or
    // for an owner that shows the system's wording).
    SerialError lastError() const { return m_lastError; }
    QString errorString() const { return m_errorString; }

signals:
    void readyRead();
    void bytesWritten(qint64 bytes);
    // An error while the port is open: Lost (once; the port is closed by
    // then), WriteFailed or ReadFailed.
    void errorOccurred(corvalde::SerialError error);

private:
    void onPortError(QSerialPort::SerialPortError code);
    bool applySettings();
    bool modemLine(bool done);
    // Closes a port whose device has gone and reports it; called when
    // QSerialPort is no longer on the stack.
    void settle();
    void fail(SerialError error, const QString &text);

    QSerialPort *m_port;
    SerialLine m_line;
    qint64 m_readBufferSize = 0;
    SerialError m_lastError = SerialError::None;
    QString m_errorString;
    int m_inPort = 0;           // inside a signal of QSerialPort
    bool m_lostPending = false; // noticed inside QSerialPort, not yet closed and reported
    bool m_lostReported = false;
    bool m_suspect = false;     // a read or write failed while the node was still there
    bool m_pendingWriteFail = false;
    bool m_pendingReadFail = false;
    bool m_readFailReported = false; // once per open: a failing read repeats on every turn
    bool m_settleQueued = false;
};

} // namespace corvalde

Q_DECLARE_METATYPE(corvalde::SerialError)
