#pragma once

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QString>
#include <QStringList>

#include "common/serial/seriallink.h"

namespace sentrel {

// The configurators' serial component: a blocking port with the calls the
// adapter exchange makes (open, close, write, input count, read, clear
// buffers, DTR, settings, port list, error event), on a corvalde::SerialLink.
// It runs without an event loop: every call pulls from or pushes to the
// device itself, so an exchange that sleeps on the GUI thread still sees the
// bytes that arrived meanwhile. It turns the line's errors into the texts the
// windows show.
class ComPort : public QObject
{
    Q_OBJECT
public:
    // The line itself plus what only this component keeps.
    struct Settings : corvalde::SerialLine
    {
        // Input buffer; 0 means unlimited.
        qint64 bufferSize = 50000;
        // Read time-outs: both 0 makes read() return at once with what has
        // arrived. Otherwise read() waits until the count is there, the line
        // has been quiet for the interval, or the total has passed.
        int readIntervalTimeoutMs = 0;
        int readTotalTimeoutMs = 0;
    };

    explicit ComPort(QObject *parent = nullptr);
    ~ComPort() override;

    void setSettings(const Settings &settings);
    const Settings &settings() const { return m_settings; }
    void setPort(const QString &name) { m_settings.port = name; }
    QString port() const { return m_settings.port; }

    // Opening an open port does nothing. On failure the error event fires and false is returned.
    bool open();
    void close();
    bool isOpen() const;

    // Sends the bytes and waits (bounded) until the port has taken them; returns how many it took.
    int write(const QByteArray &bytes);
    int writeStr(const QString &text) { return write(text.toLatin1()); }
    // Bytes received and not yet read.
    int inputCount();
    // Up to count bytes (see the read time-outs above).
    QByteArray read(int count);
    // Drops received bytes not yet read, and output the driver has not taken.
    void clearBuffers(bool input = true, bool output = true);
    // Sets the DTR line. A port without modem lines (a pseudo-terminal) refuses
    // the call; that is not a port error and still counts as done.
    bool setDtr(bool on);

    QString lastError() const { return m_lastError; }
    // The device went away since the last open attempt (the port has been closed).
    bool lost() const { return m_lost; }

    static QStringList portList();

signals:
    // A port error (not opened, lost, write failure) as a text for the windows;
    // accessDenied when the system refused the port (held by another program).
    // A lost device is reported once per open, with lost() already true.
    void error(const QString &text, bool accessDenied);
    void opened();
    // Bytes have arrived: the number waiting. Delivered through the event
    // loop only, never inside a blocking call that pulled the bytes itself,
    // and only while some are still waiting.
    void rxChar(int count);

private:
    void onLineError(corvalde::SerialError error);
    void report(const QString &text, bool accessDenied = false);
    void notifyReceived();

    corvalde::SerialLink *m_line;
    Settings m_settings;
    QString m_lastError;
    bool m_rxQueued = false;
    bool m_lost = false;
};

} // namespace sentrel
