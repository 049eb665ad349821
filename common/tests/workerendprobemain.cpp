// The program tst_common_workerthread runs: a worker whose slot runs past its
// thread's stop bound, ended as a window's destructor ends it just before the
// application goes; the slot ends only once the application is gone. Prints
// "stopped <0|1>" for the bounded stop, "gone" once the application is, then
// "finished" when the thread ends and "destroyed" when the worker's
// destructor runs (in the worker's thread: "destroyed elsewhere" else). Exits
// 0 once the worker is destroyed, 1 when it is not within its wait.
#include <QCoreApplication>
#include <QSemaphore>
#include <QThread>

#include <atomic>
#include <cstdio>

#include "common/core/workerthread.h"

namespace {

constexpr int kStopMs = 300;
constexpr int kSlotBoundMs = 10000; // the slot's wait for the application's end
constexpr int kDestroyedWaitMs = 10000;

std::atomic<bool> g_destroyed{false};
QSemaphore g_applicationGone;

void say(const char *line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

class SlowWorker : public QObject
{
public:
    explicit SlowWorker(QSemaphore *started) : m_started(started) {}
    ~SlowWorker() override
    {
        say(QThread::currentThread() == m_thread ? "destroyed" : "destroyed elsewhere");
        g_destroyed = true;
    }
    void work()
    {
        m_thread = QThread::currentThread();
        m_started->release();
        g_applicationGone.tryAcquire(1, kSlotBoundMs);
    }

private:
    QSemaphore *m_started;
    QThread *m_thread = nullptr;
};

} // namespace

int main(int argc, char *argv[])
{
    {
        QCoreApplication app(argc, argv);
        QSemaphore started;
        auto *worker = new SlowWorker(&started);
        auto *thread = new corvalde::WorkerThread(worker, QStringLiteral("slow worker"), kStopMs);
        QObject::connect(thread->thread(), &QThread::finished, [] { say("finished"); });
        QMetaObject::invokeMethod(worker, [worker] { worker->work(); }, Qt::QueuedConnection);
        started.acquire();
        say(thread->stop() ? "stopped 1" : "stopped 0");
        delete thread;
    }
    say("gone");
    g_applicationGone.release();
    for (int waited = 0; !g_destroyed && waited < kDestroyedWaitMs; waited += 10)
        QThread::msleep(10);
    return g_destroyed ? 0 : 1;
}
