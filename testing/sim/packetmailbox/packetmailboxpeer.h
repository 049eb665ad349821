#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSharedMemory>
#include <QString>

#include <functional>
#include <memory>

class QTimer;

namespace corvalde::sim {

// One side of the Varnock / Nebrix packet mailbox, written from the segment
// format. The segment holds one zero-terminated text: a 16-byte header as 32
// hex digits (sender id 256 and a sequence number, both little-endian, then
// ten bytes carried over), then the payload text. A side takes a text whose
// sequence differs from the last one it wrote or took and empties the segment
// (first byte 0); it writes only into a segment that holds no message, or
// right after taking the other side's, under the segment's lock.
class PacketMailboxPeer : public QObject
{
    Q_OBJECT
public:
    static constexpr int kHeaderBytes = 16;
    static constexpr int kHeaderChars = 32;
    static constexpr quint16 kSenderId = 256;
    static constexpr int kPollMs = 2;

    explicit PacketMailboxPeer(QObject *parent = nullptr);
    ~PacketMailboxPeer() override;

    // Creates a segment of payloadSize + 16 bytes (reclaiming a stale one).
    bool create(const QString &key, int payloadSize, QString *error = nullptr);
    bool attach(const QString &key, QString *error = nullptr);
    void close();
    bool isAttached() const { return m_memory && m_memory->isAttached(); }
    QString key() const { return m_memory ? m_memory->key() : QString(); }
    int size() const { return isAttached() ? int(m_memory->size()) : 0; }

    // Queues a payload text; false when it and its header and zero do not fit.
    bool send(const QByteArray &text);
    int pendingTexts() const { return m_outgoing.size(); }
    // Whenever `request` arrives, `answer` is sent back.
    void addAnswer(const QByteArray &request, const QByteArray &answer) { m_answers.insert(request, answer); }
    // Every text without a fixed answer is handed to responder; a non-empty
    // reply is sent back.
    void setResponder(std::function<QByteArray(const QByteArray &)> responder) { m_responder = std::move(responder); }
    // While false, messages of the other side are left in the segment.
    void setTake(bool take) { m_take = take; }

    // Holds the segment's lock for ms milliseconds (a peer busy or stopped
    // inside it); polls wait meanwhile. False when the lock is not free.
    bool holdLock(int ms);
    bool isHoldingLock() const { return m_holding; }

    // Test hooks: put bytes into the segment as they stand (a zero after them
    // when they leave room), or fill it without any zero.
    bool plant(const QByteArray &bytes);
    bool fillWithoutZero(char byte);
    // The text in the segment up to its zero; *terminated false when none.
    QByteArray segmentText(bool *terminated = nullptr);

    const QList<QByteArray> &received() const { return m_received; }
    // The header of the last text taken as it stood in the segment (32 characters).
    QByteArray lastTakenHeader() const { return m_lastTakenHeader; }
    quint32 lastSequence() const { return m_lastSequence; }

    static QByteArray header(quint32 sequence, const QByteArray &carried = QByteArray());
    // Header bytes from the first 32 characters; false when they are no hex digits.
    static bool decodeHeader(const QByteArray &text, QByteArray *header);

signals:
    void lockReleased();
    void textReceived(QByteArray text, quint32 sequence);
    void textWritten(QByteArray text, quint32 sequence);

private slots:
    void poll();

private:
    QByteArray readText(bool *terminated) const;

    std::unique_ptr<QSharedMemory> m_memory;
    QTimer *m_timer = nullptr;
    QList<QByteArray> m_outgoing;
    QHash<QByteArray, QByteArray> m_answers;
    std::function<QByteArray(const QByteArray &)> m_responder;
    QList<QByteArray> m_received;
    QByteArray m_lastTakenHeader;
    quint32 m_lastSequence = 0;
    bool m_take = true;
    bool m_holding = false;
};

} // namespace corvalde::sim
