/*
 * Passes texts between programs through one shared segment that holds a single zero-terminated
 * text at a time: a header in hex digits, then the payload. create() or attach() must succeed
 * before startReceive() or transmitData() has an effect. The poll timer and transmitData() both
 * end in exchange(), which under the segment's lock first takes a new text and then writes the
 * next queued one. m_lastSequence is the number of the text last taken or written, and tells a new
 * text from one already dealt with.
 */
#include "common/ipc/sharedmemory.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QSharedMemory>
#include <QTimer>

#include <cstring>
#include <limits>

#include "common/ipc/sharedsegment.h"

Q_LOGGING_CATEGORY(lcSharedMemory, "SharedMemory")

namespace corvalde {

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

// Bytes 2 to 5, lowest first: 01 02 00 00 is 513. The quint8 casts keep a negative char from
// spreading its sign into the higher bytes.
quint32 sequenceOf(const QByteArray &header)
{
    return quint32(quint8(header.at(2))) | quint32(quint8(header.at(3))) << 8 | quint32(quint8(header.at(4))) << 16
           | quint32(quint8(header.at(5))) << 24;
}
} // namespace

SharedMemory::SharedMemory(QObject *parent)
    : QObject(parent), m_clock([] { return QDateTime::currentMSecsSinceEpoch(); })
{
}

SharedMemory::~SharedMemory()
{
    deleteSharedMemory();
}

int SharedMemory::size() const
{
    return m_segment ? m_segment->size() : 0;
}

int SharedMemory::tryCreate(const QString &key, int bytes)
{
    auto segment = std::make_unique<SharedSegment>();
    if (!segment->create(key, bytes)) {
        const int error = segment->error();
        qCDebug(lcSharedMemory) << "cannot create" << key << segment->errorString();
        return error;
    }
    // Taken over only after success, so a failed try leaves the object without a segment.
    m_segment = std::move(segment);
    m_key = key;
    return kNoError;
}

int SharedMemory::create(int size, const QString &key)
{
    // The old segment and its queued texts go first, even if the new one then fails.
    deleteSharedMemory();
    const int bytes = size + kHeaderBytes;
    if (!key.isEmpty())
        return tryCreate(key, bytes);
    const QString base = QStringLiteral("Memory_%1").arg(m_clock());
    int error = QSharedMemory::UnknownError;
    // Only a name already in use moves on to the next number; any other result ends the search.
    for (int n = 0; n <= kLastKeyNumber; ++n) {
        error = tryCreate(base + QLatin1Char('_') + QString::number(n), bytes);
        if (error != QSharedMemory::AlreadyExists)
            return error;
    }
    return error;
}

int SharedMemory::attach(const QString &key)
{
    deleteSharedMemory();
    if (key.isEmpty())
        return kNotFound;
    auto segment = std::make_unique<SharedSegment>();
    if (!segment->attach(key, std::numeric_limits<int>::max())) {
        const int error = segment->error();
        qCDebug(lcSharedMemory) << "cannot attach" << key << segment->errorString();
        // A failure without an error code must not look like success to the caller.
        return error != kNoError ? error : int(QSharedMemory::UnknownError);
    }
    m_segment = std::move(segment);
    m_key = key;
    return kNoError;
}

void SharedMemory::startReceive()
{
    // A second call changes nothing while the timer exists.
    if (!m_segment || m_key.isEmpty() || m_checkTimer)
        return;
    m_checkTimer = new QTimer(this);
    connect(m_checkTimer, &QTimer::timeout, this, &SharedMemory::checkMemory);
    m_checkTimer->start(kPollMs);
}

void SharedMemory::checkMemory()
{
    // Stopped during the exchange, so that a receivedData slot running its own event loop is not
    // called again by this timer.
    if (m_checkTimer)
        m_checkTimer->stop();
    if (!m_segment || m_key.isEmpty())
        return;
    exchange();
    // Tested again because a slot may have called deleteSharedMemory(), which deletes the timer.
    if (m_checkTimer)
        m_checkTimer->start(kPollMs);
}

void SharedMemory::transmitData(QByteArray data)
{
    if (m_checkTimer)
        m_checkTimer->stop();
    if (!m_segment || m_key.isEmpty())
        return;
    // Header, text and closing zero must fit together, and a zero inside the text would end it
    // early for the reader.
    if (kHeaderChars + data.size() + 1 > size() || data.contains('\0')) {
        qCDebug(lcSharedMemory) << "a text of" << data.size() << "characters does not fit the segment of"
                                << size() << "bytes; not sent";
    } else {
        // Queued before the attempt, so a text that cannot go out now waits for a later exchange.
        m_outgoing.append(data);
        exchange();
    }
    if (m_checkTimer)
        m_checkTimer->start(kPollMs);
}

void SharedMemory::deleteSharedMemory()
{
    delete m_checkTimer.data();
    m_segment.reset();
    m_key.clear();
    m_lastSequence = 0;
    m_outgoing.clear();
    m_ownWritten.invalidate();
}

SharedMemory::ReadResult SharedMemory::readSegment(QByteArray *header, QByteArray *payload) const
{
    const char *bytes = m_segment ? m_segment->constData() : nullptr;
    if (!bytes)
        return NotAttached;
    const int limit = m_segment->size();
    // The search stops at the segment's end and then gives limit itself, which the next check
    // takes as no zero found.
    const int length = int(qstrnlen(bytes, uint(limit)));
    if (length >= limit || length < kHeaderChars)
        return NoMessage; // no zero in the segment, or too short for a header
    QByteArray h(kHeaderBytes, '\0');
    for (int k = 0; k < kHeaderBytes; ++k) {
        const int high = hexValue(bytes[2 * k]);
        const int low = hexValue(bytes[2 * k + 1]);
        // A header that is not hex counts as no message, so exchange() may write over it.
        if (high < 0 || low < 0)
            return NoMessage;
        h[k] = char(high << 4 | low);
    }
    *header = h;
    *payload = QByteArray(bytes + kHeaderChars, length - kHeaderChars);
    return Message;
}

bool SharedMemory::exchange()
{
    if (!m_segment->lock(kLockTimeoutMs))
        return false; // the next poll tries again; waiting texts stay queued
    QByteArray header;
    QByteArray payload;
    const ReadResult found = readSegment(&header, &payload);
    bool delivered = false;
    bool holdsOwn = false;
    if (found == Message) {
        // Writing also sets m_lastSequence, so an equal number means that the segment still holds
        // this side's own text.
        if (sequenceOf(header) != m_lastSequence) {
            m_lastSequence = sequenceOf(header);
            // An empty text tells the other side that its message was taken and the segment is
            // free; header and payload are already copies.
            m_segment->data()[0] = 0;
            delivered = true;
        } else {
            holdsOwn = true;
        }
    }
    if (!m_outgoing.isEmpty() && found != NotAttached) {
        bool write = !holdsOwn;
        // An own text that nobody has taken is replaced only after overwriteWaitMs, so a peer that
        // has gone does not block the queue for good.
        if (holdsOwn && m_ownWritten.isValid() && m_ownWritten.elapsed() >= overwriteWaitMs) {
            qCDebug(lcSharedMemory) << "text" << m_lastSequence << "not taken for" << m_ownWritten.elapsed()
                                    << "ms; the next one replaces it";
            write = true;
        }
        if (write) {
            const QByteArray text = m_outgoing.takeFirst();
            // One above the text found, or above the last one known when the segment is empty.
            // After taking text 7 this side writes 8, which the peer, still at 7, sees as new.
            // Wrapping to 0 does no harm, as numbers are only compared for equality.
            const quint32 sequence = (found == Message ? sequenceOf(header) : m_lastSequence) + 1;
            QByteArray next(kHeaderBytes, '\0');
            next[0] = char(m_senderId & 0xFF);
            next[1] = char(m_senderId >> 8);
            for (int i = 0; i < 4; ++i)
                next[2 + i] = char(sequence >> (8 * i));
            // The header bytes from 6 on are carried over from the text found; without one they
            // stay zero.
            if (found == Message)
                std::memcpy(next.data() + 6, header.constData() + 6, size_t(kHeaderBytes - 6));
            const QByteArray full = next.toHex() + text;
            char *bytes = m_segment->data();
            std::memcpy(bytes, full.constData(), size_t(full.size())); // fits: checked when queued
            bytes[full.size()] = 0;
            m_lastSequence = sequence;
            m_ownWritten.start();
        }
    }
    // Released before the signal, so a slow slot does not keep the other side waiting, and a slot
    // that calls transmitData() can start an exchange of its own.
    m_segment->unlock();
    if (delivered)
        emit receivedData(payload);
    // True means that the lock was obtained, even if no text moved.
    return true;
}

} // namespace corvalde
