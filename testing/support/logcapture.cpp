/*
 * Puts itself in front of Qt's current message handler: while an object lives, a message is stored
 * under its lock, then handed to the earlier handler unless its category is quiet.
 */
#include "testing/support/logcapture.h"

#include <QMutexLocker>

namespace corvalde::testing {

namespace {
LogCapture *active = nullptr;
} // namespace

LogCapture::LogCapture(const QByteArray &quietPrefix) : m_quietPrefix(quietPrefix)
{
    // Set before the handler is installed, so the first message already finds its object.
    active = this;
    m_previous = qInstallMessageHandler(&LogCapture::handle);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(m_previous);
    active = nullptr;
}

void LogCapture::clear()
{
    QMutexLocker lock(&m_lock);
    m_lines.clear();
}

int LogCapture::count(const QString &part) const
{
    QMutexLocker lock(&m_lock);
    int n = 0;
    for (const QString &line : m_lines)
        n += line.contains(part) ? 1 : 0;
    return n;
}

QStringList LogCapture::lines() const
{
    QMutexLocker lock(&m_lock);
    return m_lines;
}

void LogCapture::handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    LogCapture *self = active;
    if (!self)
        return;
    {
        QMutexLocker lock(&self->m_lock);
        self->m_lines.append(text);
    }
    // Called with the lock released, so a slow console holds up no thread that wants to store or
    // read lines.
    if (self->m_previous && !QByteArray(context.category).startsWith(self->m_quietPrefix))
        self->m_previous(type, context, text);
}

} // namespace corvalde::testing
