#include "common/core/workerthread.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcWorkerThread, "WorkerThread")

namespace corvalde {

WorkerThread::WorkerThread(QObject *worker, const QString &name, int stopWaitMs)
    : m_thread(new QThread), m_worker(worker), m_stopWaitMs(stopWaitMs)
{
    m_thread->setObjectName(name);
    m_worker->moveToThread(m_thread);
    QObject::connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread->start(QThread::InheritPriority);
}

WorkerThread::~WorkerThread()
{
    if (!m_thread)
        return;
    if (stop()) {
        delete m_thread;
    } else {
        // Deleting a running QThread aborts the program: it deletes itself
        // once it has finished (in the thread that owns the QThread object).
        QObject::connect(m_thread, &QThread::finished, m_thread, &QObject::deleteLater);
        if (m_thread->wait(0))
            delete m_thread; // finished meanwhile; the posted deletion goes with it
    }
    m_thread = nullptr;
}

bool WorkerThread::stop()
{
    if (!m_thread || m_thread->isFinished() || !m_thread->isRunning())
        return true;
    m_thread->quit();
    if (m_thread->wait(static_cast<unsigned long>(m_stopWaitMs)))
        return true;
    qCWarning(lcWorkerThread).noquote() << "thread" << m_thread->objectName() << "did not end within"
                                        << m_stopWaitMs << "ms; left to finish on its own";
    return false;
}

} // namespace corvalde
