/*
 * Exchanges texts with another process through one shared-memory segment that holds a single
 * message at a time. A timer started by create() or attach() drives poll(), which under one hold
 * of the segment's lock may take a waiting message, queue its answer and write the next queued
 * text. Both directions share m_lastSequence, which tells a peer's own unread text from a new one.
 * close() must come before a new segment is opened, so both openers call it first.
 */
#include "testing/sim/packetmailbox/packetmailboxpeer.h"

#include "testing/sim/leftovercreate.h"

#include <QTimer>

#include <cstring>

namespace corvalde::sim {

namespace {
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads bytes 5 down to 2, so byte 2 ends up lowest: 05 01 00 00 gives 0x105, which is 261.
quint32 sequenceOf(const QByteArray &header)
{
    quint32 s = 0;
    for (int i = 5; i >= 2; --i)
        s = s << 8 | quint8(header.at(i));
    return s;
}
} // namespace

PacketMailboxPeer::PacketMailboxPeer(QObject *parent) : QObject(parent)
{
    m_timer = new QTimer(this);
    m_timer->setInterval(kPollMs);
    connect(m_timer, &QTimer::timeout, this, &PacketMailboxPeer::poll);
}

PacketMailboxPeer::~PacketMailboxPeer()
{
    close();
}

bool PacketMailboxPeer::create(const QString &key, int payloadSize, QString *error)
{
    close();
    m_memory = std::make_unique<QSharedMemory>(key);
    QString failure;
    if (!createPastLeftovers(*m_memory, payloadSize + kHeaderBytes, &failure)) {
        if (error)
            *error = failure;
        m_memory.reset();
        return false;
    }
    // An all-zero segment reads as an empty text, so the first poll finds no message and may
    // write.
    if (m_memory->lock()) {
        std::memset(m_memory->data(), 0, size_t(m_memory->size()));
        m_memory->unlock();
    }
    m_timer->start();
    return true;
}

bool PacketMailboxPeer::attach(const QString &key, QString *error)
{
    close();
    m_memory = std::make_unique<QSharedMemory>(key);
    // The contents are left alone: a message already waiting is taken by a later poll.
    if (!m_memory->attach(QSharedMemory::ReadWrite)) {
        if (error)
            *error = m_memory->errorString();
        m_memory.reset();
        return false;
    }
    m_timer->start();
    return true;
}

void PacketMailboxPeer::close()
{
    m_timer->stop();
    // holdLock() keeps the lock after it returns, so it must be given back before detaching.
    // Clearing m_holding also turns its pending timer into a no-op.
    if (m_holding) {
        m_memory->unlock();
        m_holding = false;
    }
    if (isAttached())
        m_memory->detach();
    m_memory.reset();
    m_outgoing.clear();
    // After this reset a message numbered 0 counts as already seen and is not taken.
    m_lastSequence = 0;
    m_lastTakenHeader.clear();
}

bool PacketMailboxPeer::send(const QByteArray &text)
{
    // With size() 116, at most 83 bytes fit: 32 + 83 + 1. An inner zero would cut the text short
    // for the reader.
    if (!isAttached() || kHeaderChars + text.size() + 1 > size() || text.contains('\0'))
        return false;
    m_outgoing.append(text);
    // The text may go out, and signals fire, before send() returns; true only means it was queued.
    poll();
    return true;
}

bool PacketMailboxPeer::holdLock(int ms)
{
    // QSharedMemory lets the same object lock twice, so without the m_holding test another
    // method's unlock() would end the hold early.
    if (!isAttached() || m_holding || !m_memory->lock())
        return false;
    m_holding = true;
    QTimer::singleShot(ms, this, [this] {
        if (!m_holding)
            return; // closed meanwhile
        m_memory->unlock();
        m_holding = false;
        emit lockReleased();
    });
    return true;
}

bool PacketMailboxPeer::plant(const QByteArray &bytes)
{
    if (!isAttached() || m_holding || bytes.size() > size() || !m_memory->lock())
        return false;
    char *data = static_cast<char *>(m_memory->data());
    std::memcpy(data, bytes.constData(), size_t(bytes.size()));
    if (bytes.size() < size())
        data[bytes.size()] = 0;
    m_memory->unlock();
    return true;
}

bool PacketMailboxPeer::fillWithoutZero(char byte)
{
    if (!isAttached() || m_holding || byte == 0 || !m_memory->lock())
        return false;
    std::memset(m_memory->data(), byte, size_t(size()));
    m_memory->unlock();
    return true;
}

QByteArray PacketMailboxPeer::segmentText(bool *terminated)
{
    if (!isAttached() || m_holding || !m_memory->lock()) {
        if (terminated)
            *terminated = false;
        return QByteArray();
    }
    const QByteArray text = readText(terminated);
    m_memory->unlock();
    return text;
}

QByteArray PacketMailboxPeer::readText(bool *terminated) const
{
    const char *data = static_cast<const char *>(m_memory->constData());
    const int limit = size();
    int n = 0;
    // Stops at the segment's end, so a segment without a zero yields all its bytes and *terminated
    // false.
    while (n < limit && data[n] != 0)
        ++n;
    if (terminated)
        *terminated = n < limit;
    return QByteArray(data, n);
}

QByteArray PacketMailboxPeer::header(quint32 sequence, const QByteArray &carried)
{
    QByteArray h(kHeaderBytes, '\0');
    // Id 256 is stored as 00 01, so with sequence 261 the hex text starts 000105010000.
    h[0] = char(kSenderId & 0xFF);
    h[1] = char(kSenderId >> 8);
    for (int i = 0; i < 4; ++i)
        h[2 + i] = char(sequence >> (8 * i));
    for (int i = 6; i < kHeaderBytes && i < carried.size(); ++i)
        h[i] = carried.at(i);
    return h;
}

bool PacketMailboxPeer::decodeHeader(const QByteArray &text, QByteArray *header)
{
    if (text.size() < kHeaderChars)
        return false;
    QByteArray h(kHeaderBytes, '\0');
    for (int k = 0; k < kHeaderBytes; ++k) {
        const int hi = hexValue(text.at(2 * k));
        const int lo = hexValue(text.at(2 * k + 1));
        if (hi < 0 || lo < 0)
            return false;
        h[k] = char(hi << 4 | lo);
    }
    *header = h;
    return true;
}

void PacketMailboxPeer::poll()
{
    if (!isAttached() || m_holding || !m_memory->lock())
        return;
    char *data = static_cast<char *>(m_memory->data());
    bool terminated = false;
    const QByteArray text = readText(&terminated);
    QByteArray found;
    // Unterminated text or a bad header counts as no message, so a queued text may overwrite it.
    bool holdsMessage = terminated && decodeHeader(text, &found);
    QByteArray taken;
    quint32 takenSequence = 0;
    bool took = false;
    // Our own unread text carries m_lastSequence, so it is not taken back and blocks further
    // writes until the other side empties the segment.
    if (holdsMessage && sequenceOf(found) != m_lastSequence && m_take) {
        taken = text.mid(kHeaderChars);
        m_lastTakenHeader = text.left(kHeaderChars);
        takenSequence = sequenceOf(found);
        took = true;
        m_lastSequence = takenSequence;
        data[0] = 0;
        holdsMessage = false;
        m_received.append(taken);
        const auto answer = m_answers.constFind(taken);
        if (answer != m_answers.constEnd()) {
            m_outgoing.append(*answer);
        } else if (m_responder) {
            // Runs with the segment locked, so a slow responder keeps the other side waiting.
            const QByteArray reply = m_responder(taken);
            if (!reply.isEmpty())
                m_outgoing.append(reply);
        }
    }
    QByteArray written;
    quint32 writtenSequence = 0;
    bool wrote = false;
    // Writes at most one text per poll; it loops again only after dropping one.
    while (!holdsMessage && !wrote && !m_outgoing.isEmpty()) {
        written = m_outgoing.takeFirst();
        // After taking 7 the reply goes out as 8, with bytes 6 to 15 of the taken header carried
        // over.
        const QByteArray full = header(m_lastSequence + 1, found).toHex() + written;
        if (full.size() + 1 > size())
            continue; // an answer that cannot fit is dropped
        writtenSequence = ++m_lastSequence;
        std::memcpy(data, full.constData(), size_t(full.size()));
        data[full.size()] = 0;
        wrote = true;
    }
    // Signals follow the unlock so that slots can use the segment again.
    m_memory->unlock();
    if (took)
        emit textReceived(taken, takenSequence);
    if (wrote)
        emit textWritten(written, writtenSequence);
}

} // namespace corvalde::sim
