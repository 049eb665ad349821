#include <QPointer>
#include <QThread>
#include <QtTest>

#include <atomic>

#include "common/core/workerthread.h"
#include "testing/support/processrunner.h"
#include "testing/support/testmain.h"

namespace {

// Notes where and in which order its end came.
class NotingWorker : public QObject
{
public:
    explicit NotingWorker(QStringList *notes, QThread **diedIn) : m_notes(notes), m_diedIn(diedIn) {}
    ~NotingWorker() override
    {
        *m_diedIn = QThread::currentThread();
        m_notes->append(QStringLiteral("destroyed"));
    }
    void threadFinished() { m_notes->append(QStringLiteral("finished")); }

private:
    QStringList *m_notes;
    QThread **m_diedIn;
};

} // namespace

class TestCommonWorkerThread : public QObject
{
    Q_OBJECT

private slots:
    // The worker dies in its own thread, after what the thread's finished
    // signal runs on it, and before stop() returns.
    void workerEndsInItsThreadBeforeTheStopReturns()
    {
        QStringList notes;
        QThread *diedIn = nullptr;
        auto *worker = new NotingWorker(&notes, &diedIn);
        QPointer<QObject> watched(worker);
        corvalde::WorkerThread thread(worker, QStringLiteral("noting"));
        QThread *own = thread.thread();
        QObject::connect(own, &QThread::finished, worker, &NotingWorker::threadFinished, Qt::DirectConnection);
        QVERIFY(thread.stop());
        QCOMPARE(notes, (QStringList{QStringLiteral("finished"), QStringLiteral("destroyed")}));
        QCOMPARE(diedIn, own);
        QVERIFY(watched.isNull());
    }

    // A worker whose slot runs past the stop bound when the application goes
    // next: destroyed in its thread once the slot is over.
    void workerOutlivingTheApplicationIsDestroyed()
    {
        const corvalde::testing::ProcessResult run =
            corvalde::testing::runProcess(QStringLiteral(CORVALDE_WORKER_END_PROBE), {}, 30000);
        QVERIFY(run.finished);
        QCOMPARE(run.exitStatus, QProcess::NormalExit);
        QCOMPARE(QString::fromLatin1(run.out),
                 QStringLiteral("stopped 0\ngone\nfinished\ndestroyed\n"));
        QCOMPARE(run.exitCode, 0);
    }
};

CORVALDE_TEST_MAIN(TestCommonWorkerThread)
#include "tst_common_workerthread.moc"
