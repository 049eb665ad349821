/*
 * Passes a log-saving request on through a signal and announces the outcome; if no connected
 * writer sets the result, it stays false.
 */
#include "nebrix/ui/whilewaiting.h"

#include "common/core/workerthread.h"

WhileWaiting::WhileWaiting(QObject *parent)
    : QObject(parent)
{
}

void WhileWaiting::sl_SaveLog(QString fileName)
{
    bool result = false;
    emit sig_directSaveLog(fileName, result);
    emit sig_SaveLogComplete(result);
}

std::unique_ptr<corvalde::WorkerThread> startWhileWaitingThread(WhileWaiting *worker)
{
    return std::make_unique<corvalde::WorkerThread>(worker, QStringLiteral("WhileWaiting"));
}
