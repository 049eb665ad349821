#pragma once

#include <QObject>
#include <QString>
#include <QThread>

namespace corvalde {

// A worker object and the thread it runs in, owned together: the worker is
// made in the caller's thread and handed over.
//  - It is moved into the thread and deleted there when the thread ends,
//    together with its children (make its timers and ports its children, so
//    that they die in its thread too), after the slots connected to the
//    thread's finished signal have run.
//  - It is deleted as the thread's last act whether or not the application
//    still runs: no event loop is needed for it.
//  - stop() (and the destructor) ask the thread to quit and wait a bounded
//    time.
//  - A thread is never terminate()d: a killed thread can die holding a lock
//    (a mailbox's, a port's).
//  - A thread that does not end in time is logged and left to finish on its
//    own; it then deletes its worker, and its QThread object is freed once it
//    has finished (at the latest when the program ends).
class WorkerThread
{
public:
    static constexpr int kStopWaitMs = 3000;

    // Takes worker (which must have no parent) and starts the thread.
    WorkerThread(QObject *worker, const QString &name, int stopWaitMs = kStopWaitMs);
    ~WorkerThread();
    WorkerThread(const WorkerThread &) = delete;
    WorkerThread &operator=(const WorkerThread &) = delete;

    QObject *worker() const { return m_worker; }
    template <class T> T *worker() const { return static_cast<T *>(m_worker); }
    QThread *thread() const { return m_thread; }
    bool isRunning() const { return m_thread && m_thread->isRunning(); }

    // Quit and a bounded wait. False when the thread did not end in time.
    bool stop();

private:
    QThread *m_thread;
    QObject *m_worker;
    int m_stopWaitMs;
};

} // namespace corvalde
