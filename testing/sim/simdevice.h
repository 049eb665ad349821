#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>

#include "testing/sim/ptypair.h"

class QSocketNotifier;
class QTimer;

namespace corvalde::sim {

// A simulated device on the master side of a pseudo-terminal. Subclasses cut
// requests out of the input and answer them from their own tables; this base
// carries the bytes and the faults that can be injected by name.
class SimDevice : public QObject
{
    Q_OBJECT
public:
    enum class Fault {
        None,
        Silence,    // requests are read and never answered
        Split,      // answers go out in chunks with a delay between them
        Garbage,    // noise bytes go out before every answer
        BadCrc,     // answers carry a wrong CRC
        Disconnect, // the next request closes the master instead of being answered
        Noise,      // requests go unanswered; the first starts a byte that makes no frame every
                    // kNoiseIntervalMs for kNoiseDurationMs, as another talker on the line
    };
    Q_ENUM(Fault)

    static constexpr int kNoiseIntervalMs = 40;
    static constexpr int kNoiseDurationMs = 30000;
    // No device family starts a frame with it, nor does the adapter answer with it.
    static constexpr char kNoiseByte = 0x55;

    explicit SimDevice(QObject *parent = nullptr);
    ~SimDevice() override;

    // Names: "none", "silence", "split", "garbage", "badcrc", "disconnect", "noise".
    static bool faultFromName(const QString &name, Fault *fault);

    bool start(QString *error = nullptr);
    // The port's own name (a link that goes with the simulator), and the pty behind it.
    QString portPath() const { return m_pty.portPath(); }
    QString devicePath() const { return m_pty.devicePath(); }
    // First part of the port's name; the device's kind ("radio", "loop", ...) when not set.
    void setPortStem(const QString &stem) { m_portStem = stem; }
    // The port's whole name, kept while no other living simulator has it (PtyPair::setKeptName).
    void setKeptPortName(const QString &name) { m_pty.setKeptName(name); }
    int lineSpeed() const { return m_pty.slaveSpeed(); }
    bool isConnected() const { return m_pty.isOpen(); }

    void setFault(Fault fault) { m_fault = fault; }
    Fault fault() const { return m_fault; }
    void setSplit(int chunks, int delayMs);
    void setAnswerDelay(int ms) { m_answerDelayMs = ms; }
    // Answer only while the program's line runs at this rate (0: any rate).
    void setRequiredSpeed(int baud) { m_requiredSpeed = baud; }
    void disconnect();

    // Bytes taken off the line (each counted once it has been answered), and
    // bytes written to it.
    qint64 bytesTaken() const { return m_taken; }
    qint64 bytesSent() const { return m_sent; }
    // Noise bytes written so far; true while the noise goes on.
    qint64 noiseSent() const { return m_noiseSent; }
    bool noiseRunning() const;
    // Ends the noise before its time, for a reader that noise before its answer would mislead.
    void stopNoise();
    // Empty when answer is what a link that gives up past limit bytes takes
    // of the noise: noise bytes only, more than limit and not many more (a
    // loaded machine may bring a few at once); else what is wrong with it.
    static QString noiseGivenUpPast(const QByteArray &answer, int limit);

    // Every complete request as it came off the wire.
    const QList<QByteArray> &requests() const { return m_requests; }
    void clearRequests() { m_requests.clear(); }

signals:
    void requestReceived(const QByteArray &raw);
    void answerSent(const QByteArray &bytes);

protected:
    // Removes complete requests from the front of input and answers each with
    // sendAnswer(); leaves an incomplete request in place.
    virtual void processInput(QByteArray &input) = 0;

    // Call for each request found; returns false when the request must not be answered.
    bool acceptRequest(const QByteArray &raw);
    void sendAnswer(const QByteArray &frame);
    bool corruptCrc() const { return m_fault == Fault::BadCrc; }

private:
    void onReadable();
    void writeNow(const QByteArray &bytes);
    void startNoise();
    void sendNoise();

    PtyPair m_pty;
    QString m_portStem;
    QSocketNotifier *m_notifier = nullptr;
    QByteArray m_input;
    qint64 m_taken = 0;
    qint64 m_sent = 0;
    QList<QByteArray> m_requests;
    Fault m_fault = Fault::None;
    int m_chunks = 2;
    int m_chunkDelayMs = 50;
    int m_answerDelayMs = 0;
    int m_requiredSpeed = 0;
    QTimer *m_noiseTimer = nullptr;
    QElapsedTimer m_noiseAge;
    qint64 m_noiseSent = 0;
};

} // namespace corvalde::sim
