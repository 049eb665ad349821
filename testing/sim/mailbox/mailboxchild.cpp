/*
 * Plays the child's end of the mailbox on a timer that starts once attach() has succeeded. Each
 * poll locks the segment, takes a waiting engine line and then may write the next scripted one.
 * m_inFlight carries the state between polls: writing a "2: " line sets it, and taking a "1: "
 * line clears it.
 */
#include "testing/sim/mailbox/mailboxchild.h"

#include <QTimer>
#include <cstring>

namespace corvalde::sim {

MailboxChild::MailboxChild(const QString &logPath, QObject *parent) : QObject(parent), m_log(logPath)
{
    m_log.open(QIODevice::WriteOnly | QIODevice::Append);
    m_timer = new QTimer(this);
    m_timer->setInterval(kPollMs);
    connect(m_timer, &QTimer::timeout, this, &MailboxChild::poll);
}

MailboxChild::~MailboxChild()
{
    if (m_memory && m_memory->isAttached())
        m_memory->detach();
}

void MailboxChild::setScript(const QList<QByteArray> &script)
{
    m_script.clear();
    // Empty pieces are dropped, such as the one left after a script file's last newline.
    for (const QByteArray &line : script) {
        if (line == "hold")
            m_hold = true;
        else if (!line.isEmpty())
            m_script.append(line);
    }
}

void MailboxChild::log(const QByteArray &event)
{
    m_log.write(event + '\n');
    // Flushed at once so that another process can read the event while this one still runs.
    m_log.flush();
}

bool MailboxChild::attach(const QString &key)
{
    m_memory = std::make_unique<QSharedMemory>(key);
    if (!m_memory->attach(QSharedMemory::ReadWrite)) {
        log("attach-failed: " + m_memory->errorString().toLocal8Bit());
        return false;
    }
    log("attached");
    m_timer->start();
    return true;
}

void MailboxChild::poll()
{
    if (!m_memory->lock())
        return;
    char *data = static_cast<char *>(m_memory->data());
    const int limit = qMin(int(m_memory->size()), kSegmentSize);
    int n = 0;
    while (n < limit && data[n] != 0)
        ++n;
    const QByteArray line(data, n);
    bool exit = false;
    if (!m_hold && (line.startsWith("0: ") || line.startsWith("1: "))) {
        data[0] = 0;
        log("took: " + line);
        if (line.startsWith("1: "))
            m_inFlight = false;
        exit = line == "0: Exit";
    }
    // An answer taken above has emptied the segment and cleared m_inFlight, so the next request
    // can go in under the same lock.
    if (!exit && data[0] == 0 && !m_inFlight && !m_script.isEmpty()) {
        const QByteArray next = m_script.takeFirst();
        // At most 1023 bytes are copied, which leaves room for the zero.
        const int size = qMin(next.size(), limit - 1);
        std::memcpy(data, next.constData(), size_t(size));
        data[size] = 0;
        m_inFlight = next.startsWith("2: ");
        log("wrote: " + next);
    }
    m_memory->unlock();
    if (exit)
        emit exitRequested();
}

} // namespace corvalde::sim
