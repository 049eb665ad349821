#pragma once

#include <QObject>
#include <QSerialPort>
#include <QString>

#include <functional>

// The tool's own serial port: fixed line settings (8N1, no flow control, DTR
// and RTS off), reads that never block and return what is queued, writes that
// wait (bounded) until the driver has taken the bytes, and queue operations.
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
    bool Connected() const { return m_port.isOpen(); }
    qintptr Handle() const { return m_port.isOpen() ? qintptr(m_port.handle()) : -1; }

    std::function<void(TComPort *)> OnOpen;
    std::function<void(TComPort *)> OnClose;
    // Runs when bytes arrive while the event loop runs.
    std::function<void(TComPort *)> OnRxChar;

private:
    bool applyLineSettings();
    // Moves what the driver holds into the port's own queue without waiting.
    void takeDriverInput();

    QSerialPort m_port;
    QString FComName;
    quint32 FBaudRate = 9600;
};
