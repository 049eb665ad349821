/*
 * Plays the engine's end of the mailbox, where a zero in the segment's first byte means it is
 * empty. send() queues a line; poll(), run by the timer and by send() itself, takes a waiting
 * request and writes the oldest queued line. plant() and fillWithoutZero() bypass the queue but
 * still need an empty segment. Until create() has succeeded, polls and direct writes do nothing.
 */
#include "testing/sim/mailbox/mailboxpeer.h"

#include "testing/sim/leftovercreate.h"

#include <QTimer>
#include <cstring>

namespace corvalde::sim {

namespace {
bool hasPrefix(const QByteArray &line, const char *prefix)
{
    return line.startsWith(prefix);
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
} // namespace

MailboxPeer::MailboxPeer(QObject *parent) : QObject(parent)
{
    m_timer = new QTimer(this);
    m_timer->setInterval(kPollMs);
    connect(m_timer, &QTimer::timeout, this, &MailboxPeer::poll);
}

MailboxPeer::~MailboxPeer()
{
    close();
}

bool MailboxPeer::create(const QString &key, QString *error)
{
    close();
    m_memory = std::make_unique<QSharedMemory>(key);
    QString failure;
    if (!createPastLeftovers(*m_memory, kSegmentSize, &failure)) {
        if (error)
            *error = failure;
        return false;
    }
    // A nonzero first byte would make the new segment look occupied and hold back the queued
    // lines.
    if (m_memory->lock()) {
        std::memset(m_memory->data(), 0, size_t(kSegmentSize));
        m_memory->unlock();
    }
    m_timer->start();
    return true;
}

void MailboxPeer::close()
{
    m_timer->stop();
    // The lock has to go before m_memory does, because releaseLock() unlocks through it.
    releaseLock();
    if (isCreated())
        m_memory->detach();
    m_memory.reset();
    m_outgoing.clear();
}

bool MailboxPeer::send(const QByteArray &line)
{
    if (!hasPrefix(line, "0: ") && !hasPrefix(line, "1: "))
        return false;
    // The longest line is 1023 bytes. A zero inside it would end the line early for the reader, so
    // that is refused as well.
    if (line.size() + 1 > kSegmentSize || line.contains('\0'))
        return false;
    m_outgoing.append(line);
    // Polling now spares a line the wait for the timer when the segment is empty; true means
    // queued, not yet written.
    poll();
    return true;
}

bool MailboxPeer::plant(const QByteArray &line)
{
    if (line.size() + 1 > kSegmentSize || line.contains('\0'))
        return false;
    return writeLine(line);
}

bool MailboxPeer::fillWithoutZero(char byte)
{
    if (!isCreated() || byte == 0 || !m_memory->lock())
        return false;
    char *data = static_cast<char *>(m_memory->data());
    const bool empty = data[0] == 0;
    // With all 1024 bytes set, readLine() finds no zero, so poll() neither takes the content nor
    // writes over it.
    if (empty)
        std::memset(data, byte, size_t(kSegmentSize));
    m_memory->unlock();
    return empty;
}

// Without a segment or its lock the result is empty and *terminated keeps the caller's value.
QByteArray MailboxPeer::segmentLine(bool *terminated)
{
    if (!isCreated() || !m_memory->lock())
        return QByteArray();
    const QByteArray line = readLine(terminated);
    m_memory->unlock();
    return line;
}

// The caller holds the lock. The bytes are copied, so the line stays valid after the segment is
// cleared.
QByteArray MailboxPeer::readLine(bool *terminated) const
{
    const char *data = static_cast<const char *>(m_memory->constData());
    const int limit = qMin(int(m_memory->size()), kSegmentSize);
    int n = 0;
    while (n < limit && data[n] != 0)
        ++n;
    if (terminated)
        *terminated = n < limit;
    return QByteArray(data, n);
}

// The caller has checked the length, so the zero lands at index 1023 at the latest.
bool MailboxPeer::writeLine(const QByteArray &line)
{
    if (!isCreated() || !m_memory->lock())
        return false;
    char *data = static_cast<char *>(m_memory->data());
    const bool empty = data[0] == 0;
    if (empty) {
        std::memcpy(data, line.constData(), size_t(line.size()));
        data[line.size()] = 0;
    }
    m_memory->unlock();
    if (empty)
        emit lineWritten(line);
    return empty;
}

bool MailboxPeer::holdLock()
{
    if (m_holding)
        return true;
    if (!isCreated() || !m_memory->lock())
        return false;
    m_holding = true;
    return true;
}

void MailboxPeer::releaseLock()
{
    if (!m_holding)
        return;
    m_holding = false;
    m_memory->unlock();
}

void MailboxPeer::poll()
{
    if (m_holding || !isCreated() || !m_memory->lock())
        return;
    char *data = static_cast<char *>(m_memory->data());
    bool terminated = false;
    const QByteArray line = readLine(&terminated);
    const bool take = terminated && m_takeRequests && hasPrefix(line, "2: ");
    if (take)
        data[0] = 0;
    // A waiting line of our own goes in within the same hold of the lock, so
    // the child cannot slip its next request in between.
    QByteArray written;
    const bool write = data[0] == 0 && !m_outgoing.isEmpty();
    if (write) {
        written = m_outgoing.takeFirst();
        std::memcpy(data, written.constData(), size_t(written.size()));
        data[written.size()] = 0;
    }
    m_memory->unlock();
    // Signals go out after the unlock because a slot may call send(), which polls and takes the
    // lock again.
    if (take)
        emit requestTaken(line, decodeHexPieces(line.mid(3)));
    if (write)
        emit lineWritten(written);
}

// A piece of more than two digits keeps its low byte: "1a 1a2 zz" gives 1A A2 00.
QByteArray MailboxPeer::decodeHexPieces(const QByteArray &text)
{
    QByteArray bytes;
    for (const QByteArray &piece : text.split(' ')) {
        if (piece.isEmpty())
            continue;
        unsigned value = 0;
        bool ok = true;
        for (char c : piece) {
            const int d = hexDigit(c);
            if (d < 0) {
                ok = false;
                break;
            }
            value = (value << 4) | unsigned(d);
        }
        bytes.append(char(ok ? (value & 0xFF) : 0));
    }
    return bytes;
}

QByteArray MailboxPeer::encodeHex(const QByteArray &bytes)
{
    static const char digits[] = "0123456789abcdef";
    QByteArray text;
    for (int i = 0; i < bytes.size(); ++i) {
        // Blanks go between the pairs only: 0A FF becomes "0a ff".
        if (i)
            text += ' ';
        const auto b = quint8(bytes.at(i));
        text += digits[b >> 4];
        text += digits[b & 0x0F];
    }
    return text;
}

} // namespace corvalde::sim
