#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QObject>
#include <QSharedMemory>
#include <QString>

#include <memory>

class QTimer;

namespace corvalde::sim {

// The child's side of the engine's Relvane mailbox, as Relvane uses it: it
// only attaches to the segment the engine created, takes the engine's "0: "
// and "1: " lines, and writes its scripted "2: " requests one at a time,
// each only into an empty segment and only once the answer to the one before
// has come. Everything it sees goes to a log file, one event a line:
//   args: <arguments joined by |>     attached | attach-failed: <error>
//   took: <line>                      wrote: <line>
class MailboxChild : public QObject
{
    Q_OBJECT
public:
    static constexpr int kSegmentSize = 1024;
    static constexpr int kPollMs = 10;

    MailboxChild(const QString &logPath, QObject *parent = nullptr);
    ~MailboxChild() override;

    // script: lines to write; the word "hold" makes it take nothing at all.
    void setScript(const QList<QByteArray> &script);
    bool attach(const QString &key);
    void log(const QByteArray &event);

signals:
    void exitRequested();

private slots:
    void poll();

private:
    std::unique_ptr<QSharedMemory> m_memory;
    QFile m_log;
    QTimer *m_timer;
    QList<QByteArray> m_script;
    bool m_hold = false;
    bool m_inFlight = false;
};

} // namespace corvalde::sim
