#pragma once

#include <QObject>
#include <QString>

#include <functional>

#include "common/serial/seriallink.h"

// The tool's own serial port on a corvalde::SerialLink: fixed line settings
// (8N1, no flow control, DTR and RTS off), reads that never block and return
// what is queued, writes that wait (bounded) until the driver has taken the
// bytes, and queue operations. A device that vanishes closes the port and
// fires OnError once.
class TComPort : public QObject
{
    Q_OBJECT
public:
    static constexpr int kWriteTimeoutPerByteMs = 1000;
    static constexpr int kWriteTimeoutConstantMs = 1500;
    static constexpr int kQueueSize = 65534;

    explicit TComPort(QObject *owner = nullptr);
    ~TComPort() override;

    bool Open(const QString &ComString, quint32 speed);
    void Close();
    bool SetSpeed(quint32 speed);

    int Read(quint8 *buffer, int Count);
    int Write(const quint8 *buffer, int Count);
    // One character per byte, the byte's value as its code.
    int ReadString(QString &text, int Count);
    // One byte per character: the low 8 bits of its code.
    int WriteString(const QString &Str);
    bool PurgeIn();
    bool PurgeOut();
    int InQue();
    int OutQue();

    QString Name() const { return FComName; }
    quint32 BaudRate() const { return FBaudRate; }
    bool Connected() const { return m_line->isOpen(); }
    qintptr Handle() const { return m_line->nativeHandle(); }
    // The last error of the line (SerialError::Lost once the device has vanished).
    corvalde::SerialError LastError() const { return m_line->lastError(); }

    std::function<void(TComPort *)> OnOpen;
    std::function<void(TComPort *)> OnClose;
    // Runs when bytes arrive while the event loop runs.
    std::function<void(TComPort *)> OnRxChar;
    // Runs on a port error while open: the device vanished (the port is then
    // closed), or a read or write failed.
    std::function<void(TComPort *, corvalde::SerialError)> OnError;

private:
    void holdModemLinesOff();

    corvalde::SerialLink *m_line;
    QString FComName;
    quint32 FBaudRate = 9600;
};
