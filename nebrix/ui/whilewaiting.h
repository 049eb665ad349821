#pragma once

#include <QObject>
#include <QString>

#include <memory>

namespace corvalde {
class WorkerThread;
}

// The log-saving worker: in a thread of its own it has the main window write
// the file (sig_directSaveLog, connected blocking-queued to the writer on the
// GUI thread, so the writer reads the widgets and the log model there) and
// reports the writer's result.
class WhileWaiting : public QObject
{
    Q_OBJECT
public:
    explicit WhileWaiting(QObject *parent = nullptr);

signals:
    // result is valid when the emission returns.
    void sig_directSaveLog(QString fileName, bool &result);
    void sig_SaveLogComplete(bool result);

public slots:
    void sl_SaveLog(QString fileName);
};

// Moves worker (without a parent) into a thread of its own and starts it;
// the thread deletes the worker when it ends.
std::unique_ptr<corvalde::WorkerThread> startWhileWaitingThread(WhileWaiting *worker);
