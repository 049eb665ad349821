#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QTimer;

namespace corvalde {

class SharedSegment;

// The packet mailbox between Varnock and its child Nebrix: one named segment
// holding one zero-terminated text, which both programs poll every 2 ms.
//  - The text is the 16-byte header as 32 lower-case hex digits (sender id
//    256 and the sequence number, little-endian, then ten bytes carried
//    over) followed by the payload text. A side takes a text whose sequence
//    number is not the last one it wrote or took.
//  - No message is lost: the reader empties the segment (first byte 0) when
//    it takes a message, and a writer writes only into a segment that holds
//    no message, or right after taking the other side's; later texts wait in
//    order.
//  - A text of our own that the other side leaves untaken is overwritten only
//    after overwriteWaitMs.
//  - The lock is tried for a bounded time; a poll or write that misses it is
//    retried on the next poll.
//  - Nothing is read or written past the segment: a text that does not fit is
//    refused.
//  - Lives in a thread of its own: startReceive on the thread's start,
//    deleteSharedMemory on its end.
class SharedMemory : public QObject
{
    Q_OBJECT
public:
    static constexpr int kHeaderBytes = 16;
    static constexpr int kHeaderChars = 2 * kHeaderBytes;
    static constexpr int kPollMs = 2;
    static constexpr quint16 kSenderId = 256;
    static constexpr int kLockTimeoutMs = 50;
    static constexpr int kOverwriteWaitMs = 1000;
    static constexpr int kLastKeyNumber = 65535;
    // Error codes of create() and attach() (those of QSharedMemory).
    static constexpr int kNoError = 0;
    static constexpr int kNotFound = 5;

    explicit SharedMemory(QObject *parent = nullptr);
    ~SharedMemory() override;

    // A segment of size + 16 bytes under key, or under a fresh
    // "Memory_<ms since 1970 UTC>_<n>" when key is empty. 0 or the error code.
    int create(int size, const QString &key = QString());
    // 0 or the error code; an empty key is "not found" (5).
    int attach(const QString &key);
    QString key() const { return m_key; }
    // Bytes of the segment; 0 without one.
    int size() const;
    int pendingTexts() const { return m_outgoing.size(); }

    // How long an untaken text of our own stays before a later one replaces it.
    int overwriteWaitMs = kOverwriteWaitMs;
    // Milliseconds since the epoch, for the generated keys.
    void setKeyClock(std::function<qint64()> clock) { m_clock = std::move(clock); }

signals:
    void receivedData(QByteArray data);

public slots:
    void startReceive();
    void transmitData(QByteArray data);
    void deleteSharedMemory();
    void checkMemory();

private:
    enum ReadResult { NotAttached = 0, NoMessage = 1, Message = 2 };
    // Under the lock.
    ReadResult readSegment(QByteArray *header, QByteArray *payload) const;
    // Takes the other side's message and writes the next waiting text, under
    // one hold of the lock; false when the lock was not obtained.
    bool exchange();
    int tryCreate(const QString &key, int bytes);

    std::unique_ptr<SharedSegment> m_segment;
    QString m_key;
    QPointer<QTimer> m_checkTimer;
    quint16 m_senderId = kSenderId;
    quint32 m_lastSequence = 0;
    QList<QByteArray> m_outgoing;
    QElapsedTimer m_ownWritten; // since our last text went in
    std::function<qint64()> m_clock;
};

} // namespace corvalde
