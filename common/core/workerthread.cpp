#include "common/core/workerthread.h"

#include <QList>
#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QThreadStorage>

#include <atomic>

Q_LOGGING_CATEGORY(lcWorkerThread, "WorkerThread")

namespace corvalde {

namespace {

// A worker's end, in its thread's storage: Qt deletes it in the thread once
// the slots of the finished signal have run and before a wait() for the
// thread returns, with or without an application. (A deleteLater() needs
// the application: without one the deletion is never delivered.)
class WorkerEnd
{
public:
    explicit WorkerEnd(QObject *worker) : m_worker(worker) {}
    ~WorkerEnd() { delete m_worker.data(); }
    WorkerEnd(const WorkerEnd &) = delete;
    WorkerEnd &operator=(const WorkerEnd &) = delete;

private:
    QPointer<QObject> m_worker;
};

QThreadStorage<WorkerEnd *> &workerEnds()
{
    static QThreadStorage<WorkerEnd *> ends;
    return ends;
}

class WorkerRun : public QThread
{
public:
    explicit WorkerRun(QObject *worker) : m_worker(worker) {}
    bool began() const { return m_began.load(); }

protected:
    void run() override
    {
        m_began = true;
        workerEnds().setLocalData(new WorkerEnd(m_worker));
        QThread::run();
    }

private:
    QObject *m_worker;
    std::atomic<bool> m_began{false};
};

// The QThread objects of threads that outlived their WorkerThread. Each is
// freed once it has finished, in the thread that made it, when a WorkerThread
// comes or goes there, and what is left at the program's end then. Never
// freed itself: a thread still running at the end stays reachable.
class LeftThreads
{
public:
    void add(QThread *thread)
    {
        QMutexLocker lock(&m_mutex);
        m_threads.append(thread);
    }
    // Those of the calling thread, or all when anyThread.
    void freeFinished(bool anyThread)
    {
        QList<QThread *> finished;
        {
            QMutexLocker lock(&m_mutex);
            for (auto it = m_threads.begin(); it != m_threads.end();) {
                QThread *thread = *it;
                if ((anyThread || thread->thread() == QThread::currentThread()) && thread->isFinished()) {
                    finished.append(thread);
                    it = m_threads.erase(it);
                } else {
                    ++it;
                }
            }
        }
        for (QThread *thread : qAsConst(finished)) {
            thread->wait();
            delete thread;
        }
    }

private:
    QMutex m_mutex;
    QList<QThread *> m_threads;
};

LeftThreads &leftThreads()
{
    static LeftThreads *left = new LeftThreads;
    return *left;
}

struct LeftThreadsAtEnd
{
    ~LeftThreadsAtEnd() { leftThreads().freeFinished(true); }
} g_leftThreadsAtEnd;

} // namespace

WorkerThread::WorkerThread(QObject *worker, const QString &name, int stopWaitMs)
    : m_thread(new WorkerRun(worker)), m_worker(worker), m_stopWaitMs(stopWaitMs)
{
    leftThreads().freeFinished(false);
    m_thread->setObjectName(name);
    m_worker->moveToThread(m_thread);
    m_thread->start(QThread::InheritPriority);
}

WorkerThread::~WorkerThread()
{
    if (!m_thread)
        return;
    if (stop()) {
        // One that never ran has not deleted its worker.
        if (!static_cast<WorkerRun *>(m_thread)->began())
            delete m_worker;
        delete m_thread;
    } else {
        // Deleting a running QThread aborts the program: it is freed once it
        // has finished.
        leftThreads().add(m_thread);
    }
    m_thread = nullptr;
    m_worker = nullptr;
    leftThreads().freeFinished(false);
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
