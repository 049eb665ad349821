#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSharedMemory>
#include <QString>

#include <memory>

class QTimer;

namespace corvalde::sim {

// The engine's side of the Relvane mailbox: one 1024-byte segment holding one
// zero-terminated line. The engine creates the segment, writes "0: " commands
// and "1: " answers only into an empty segment, under the segment's lock, and
// takes (reads and clears) the "2: " request lines of the child.
class MailboxPeer : public QObject
{
    Q_OBJECT
public:
    static constexpr int kSegmentSize = 1024;
    static constexpr int kPollMs = 10;

    explicit MailboxPeer(QObject *parent = nullptr);
    ~MailboxPeer() override;

    // Creates the segment under key (reclaiming a stale one that a crashed
    // owner left behind on Unix) and starts polling.
    bool create(const QString &key, QString *error = nullptr);
    void close();
    bool isCreated() const { return m_memory && m_memory->isAttached(); }
    QString key() const { return m_memory ? m_memory->key() : QString(); }

    // Queues a "0: " or "1: " line; it is written once the segment is empty.
    // Refused (false) when the prefix is wrong or the line and its zero would
    // not fit into the segment.
    bool send(const QByteArray &line);
    int pendingLines() const { return m_outgoing.size(); }

    // While false, "2: " lines are left in the segment (a busy engine).
    void setTakeRequests(bool take) { m_takeRequests = take; }

    // Takes the segment's lock and keeps it (polling pauses) until releaseLock().
    bool holdLock();
    void releaseLock();

    // Test hooks: put any line (e.g. a stale "2: " line) into an empty segment,
    // or fill the whole segment with a byte and no terminating zero.
    bool plant(const QByteArray &line);
    bool fillWithoutZero(char byte);
    // The line now in the segment (up to its zero); *terminated is false when
    // the 1024 bytes hold no zero.
    QByteArray segmentLine(bool *terminated = nullptr);

    // Hex text of a request line, blank separated, either letter case; a piece
    // that is no hex number gives 0.
    static QByteArray decodeHexPieces(const QByteArray &text);
    static QByteArray encodeHex(const QByteArray &bytes);

signals:
    void lineWritten(QByteArray line);
    void requestTaken(QByteArray line, QByteArray frame);

private slots:
    void poll();

private:
    QByteArray readLine(bool *terminated) const;
    bool writeLine(const QByteArray &line);

    // Destroying the object also removes the lock's system semaphore, which
    // on Unix would otherwise outlive the process.
    std::unique_ptr<QSharedMemory> m_memory;
    QTimer *m_timer = nullptr;
    QList<QByteArray> m_outgoing;
    bool m_takeRequests = true;
    bool m_holding = false;
};

} // namespace corvalde::sim
