#pragma once

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QStringList>

namespace corvalde::testing {

// Keeps every message the process logs while it lives (from any thread), so a
// test can look for a line; messages of categories starting with quietPrefix
// are kept from the console. One at a time.
class LogCapture
{
public:
    explicit LogCapture(const QByteArray &quietPrefix);
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    void clear();
    // Lines that contain part.
    int count(const QString &part) const;
    bool contains(const QString &part) const { return count(part) > 0; }
    // Every line kept, in the order logged.
    QStringList lines() const;

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text);

    QByteArray m_quietPrefix;
    QtMessageHandler m_previous = nullptr;
    mutable QMutex m_lock;
    QStringList m_lines;
};

} // namespace corvalde::testing
