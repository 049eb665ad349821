/*
 * Runs ComPortWork on its own thread against a simulated coordinator and checks how it shares one
 * serial port between requesters. Two Requester objects stay in the test thread and talk to the
 * worker by signals alone: ask for a turn, send a frame when the turn comes, gather chunks, then
 * give the turn up or keep it. Both write what happens to them into one shared list, so a test can
 * compare the exact interleaving with an expected list. Calls cross threads as queued events, so
 * results are waited for, and settle() gives unwanted events time to show up.
 */
#include <QElapsedTimer>
#include <QSerialPort>
#include <QThread>

#include <atomic>
#include <ctime>

#include "testing/sim/loop/loopcoordinatorsim.h"
#include "testing/support/signalwait.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"
#include "varnock/link/comportwork.h"

using corvalde::sim::LoopCoordinatorSim;
using corvalde::sim::SimDevice;
using corvalde::testing::settle;
using corvalde::testing::waitUntil;

namespace {
const QByteArray kInfoRequest = QByteArray::fromHex("c1 11 01 00 02 61 04 be ca c1");
// 25 bytes. Its size tells a Requester when the answer is whole, and turnsInOrder also compares
// the content.
const QByteArray kInfoAnswer =
    QByteArray::fromHex("c2 11 01 00 11 00 40 e2 01 00 40 01 05 17 00 78 56 34 12 01 02 01 1b e6 c1");
const QByteArray kMonitorRequest = QByteArray::fromHex("c1 11 01 00 02 69 04 7e 04 c1");
// Only the length matters here: B counts bytes and never looks at the content of this answer.
constexpr int kMonitorAnswerSize = 10; // status 0, no events

// The tag 3 is there to be recognised: tests check that it comes back in the answer records, on
// success and on a port error alike. A timeout of 0 asks for no answer at all, as noAnswerAwaited
// does.
sendMessageInfo_t request(const QString &port, const QByteArray &frame, quint16 timeout = 1000)
{
    sendMessageInfo_t r;
    r.portName = port;
    r.baudRate = 57600;
    r.answerTimeout = timeout;
    r.frame = frame;
    r.tag = 3;
    return r;
}
} // namespace

// Stands in for a coordinator link: asks for turns, sends what it is given
// and collects the answer.
class Requester : public QObject
{
    Q_OBJECT
public:
    Requester(uint id, const QString &name, QStringList *order) : id(id), name(name), order(order) {}

    const uint id;
    const QString name;
    // Shared by both requesters. It needs no lock because their slots run in the test thread.
    QStringList *order;
    int turns = 0;
    QList<answerMessageInfo_t> answers;
    QByteArray collected;
    // Sent at the next turn, when set.
    bool sendOnTurn = false;
    sendMessageInfo_t next;
    // Bytes still expected as a whole answer; 0 means none is awaited, so neither stopWaitAnswer
    // nor removeFromWaitList is emitted from here.
    int answerSize = 0;
    bool keepTurn = false; // on a whole answer: stopWaitAnswer instead of removeFromWaitList
    // Called before the first chunk is added to collected, so the exchange is still running on
    // this side when the hook acts.
    std::function<void()> onFirstChunk;

    int count(quint8 status) const
    {
        return int(std::count_if(answers.begin(), answers.end(),
                                 [status](const answerMessageInfo_t &a) { return a.status == status; }));
    }
    // Arms one send and does not ask for a turn; the caller emits appToWaitList itself. Call it
    // only when no earlier turn is still on its way, or that turn would already send the frame.
    // Old entries in answers stay, so counts run over the whole test.
    void sendAt(const sendMessageInfo_t &r, int size)
    {
        next = r;
        answerSize = size;
        sendOnTurn = true;
        collected.clear();
    }

signals:
    void appToWaitList(uint ID);
    void sendMessage(uint ID, sendMessageInfo_t sendMessageInfo);
    void stopWaitAnswer(uint ID);
    void removeFromWaitList(uint ID);

public slots:
    void nowTurnID(uint ID)
    {
        // The worker's signals reach both requesters, so each one picks out its own by ID.
        if (ID != id)
            return;
        ++turns;
        order->append(name + QStringLiteral(":turn"));
        if (sendOnTurn) {
            // Cleared before the emit, so a further turn is only counted and does not send the
            // same frame again.
            sendOnTurn = false;
            emit sendMessage(id, next);
        }
    }
    void answerMessage(uint ID, answerMessageInfo_t a)
    {
        if (ID != id)
            return;
        answers.append(a);
        // Everything but a data chunk is logged by its number, as in "A:status2", and leaves the
        // collected bytes alone.
        if (a.status != answerMessageInfo_t::DataChunk) {
            order->append(name + QStringLiteral(":status%1").arg(a.status));
            return;
        }
        if (collected.isEmpty() && onFirstChunk)
            onFirstChunk();
        collected += a.data;
        if (answerSize > 0 && collected.size() >= answerSize) {
            // Zeroed so that a late extra chunk can't log a second answer or give up the turn
            // twice.
            answerSize = 0;
            order->append(name + QStringLiteral(":answer"));
            if (keepTurn)
                emit stopWaitAnswer(id);
            else
                emit removeFromWaitList(id);
        }
    }
};

// Each test gets a fresh simulator, worker, thread and pair of requesters from init(), so turn
// counts, close counts and request counts start from zero.
class TestVarnockComPortWork : public QObject
{
    Q_OBJECT

    LoopCoordinatorSim *sim = nullptr;
    QThread *serial = nullptr;
    ComPortWork *work = nullptr;
    Requester *a = nullptr;
    Requester *b = nullptr;
    QStringList order;
    // Atomic because the serial thread raises it while the test thread reads it.
    std::atomic<int> closes{0};

    // The default connection type turns into queued delivery here, since the requesters and the
    // worker live in different threads.
    void wire(Requester *r)
    {
        connect(r, &Requester::appToWaitList, work, &ComPortWork::appToWaitList);
        connect(r, &Requester::sendMessage, work, &ComPortWork::sendMessage);
        connect(r, &Requester::stopWaitAnswer, work, &ComPortWork::stopWaitAnswer);
        connect(r, &Requester::removeFromWaitList, work, &ComPortWork::removeFromWaitList);
        connect(work, &ComPortWork::nowTurnID, r, &Requester::nowTurnID);
        connect(work, &ComPortWork::answerMessage, r, &Requester::answerMessage);
    }
    QString port() const { return sim->portPath(); }

private slots:
    // Runs once, before the first init(): the records travel in queued signals, which need their
    // types known to Qt's meta-object system.
    void initTestCase() { registerLinkRecords(); }

    void init()
    {
        order.clear();
        closes = 0;
        sim = new LoopCoordinatorSim;
        QVERIFY(sim->start());
        work = new ComPortWork;
        // Every close of the one port object, reopens included.
        auto *qport = work->findChild<QSerialPort *>();
        QVERIFY(qport);
        connect(qport, &QIODevice::aboutToClose, qport, [this] { ++closes; }, Qt::DirectConnection);
        serial = new QThread;
        // Must happen while the worker still belongs to this thread, as an object can only be
        // pushed away from its current one. The port is its child and moves along.
        work->moveToThread(serial);
        // finished is emitted by the ending thread itself, so finishedWork still runs there,
        // before wait() returns in cleanup().
        connect(serial, &QThread::finished, work, &ComPortWork::finishedWork);
        serial->start();
        a = new Requester(1, QStringLiteral("A"), &order);
        b = new Requester(2, QStringLiteral("B"), &order);
        wire(a);
        wire(b);
    }

    void cleanup()
    {
        serial->quit();
        // If the thread doesn't stop, QVERIFY returns here and the objects are left alone;
        // deleting the worker under a running thread could crash. Once it has stopped, deleting
        // from the test thread is fine.
        QVERIFY(serial->wait(5000));
        delete work;
        delete serial;
        delete a;
        delete b;
        delete sim;
    }

    // A trickling answer comes chunk by chunk; a requester asking again
    // behind the head or during its own exchange changes nothing.
    void turnsInOrder()
    {
        sim->setFault(SimDevice::Fault::Split);
        sim->setSplit(3, 60);
        a->sendAt(request(port(), kInfoRequest), kInfoAnswer.size());
        b->sendAt(request(port(), kMonitorRequest), kMonitorAnswerSize);
        a->onFirstChunk = [this] {
            emit a->appToWaitList(a->id);
            emit b->appToWaitList(b->id);
        };
        emit a->appToWaitList(a->id);
        emit b->appToWaitList(b->id);
        emit b->appToWaitList(b->id);
        QVERIFY(waitUntil([&] { return order.contains(QStringLiteral("B:answer")); }));
        QCOMPARE(order, (QStringList{"A:turn", "A:answer", "B:turn", "B:answer"}));
        QCOMPARE(a->collected.toHex(' '), kInfoAnswer.toHex(' '));
        // Chunks are passed on as they arrive; a worker that assembled the answer first would
        // deliver a single one.
        QVERIFY2(a->count(answerMessageInfo_t::DataChunk) >= 2, "the answer came in one piece");
        QCOMPARE(a->answers.first().tag, 3u);
        QCOMPARE(sim->requests().size(), 2);
        // A repeated request that had been queued as a second entry would show up now as an extra
        // turn.
        settle(100);
        QCOMPARE(a->turns, 1);
        QCOMPARE(b->turns, 1);
    }

    void silentHeadLosesTurn()
    {
        emit a->appToWaitList(a->id); // never sends
        b->sendAt(request(port(), kInfoRequest), kInfoAnswer.size());
        emit b->appToWaitList(b->id);
        QVERIFY(waitUntil([&] { return a->turns == 1; }));
        QElapsedTimer clock;
        // Started once the test has seen A's turn, slightly after the worker gave it, so the 150
        // ms below is a lower bound and not the exact limit.
        clock.start();
        QVERIFY(waitUntil([&] { return b->turns == 1; }, 3000));
        QVERIFY2(clock.elapsed() >= 150, qPrintable(QString::number(clock.elapsed())));
        QVERIFY(waitUntil([&] { return order.contains(QStringLiteral("B:answer")); }));
        // Too late: not A's turn any more.
        emit a->sendMessage(a->id, request(port(), kInfoRequest));
        QVERIFY(waitUntil([&] { return a->count(answerMessageInfo_t::NotSent) == 1; }));
        // B's frame alone reached the line; A's late one was answered with NotSent and never
        // written.
        QCOMPARE(sim->requests().size(), 1);
    }

    void noAnswerAwaited()
    {
        a->sendAt(request(port(), kInfoRequest, 0), 0);
        emit a->appToWaitList(a->id);
        emit b->appToWaitList(b->id);
        // A emits nothing after its send, so the second turn comes from the worker: with no answer
        // to wait for, it reports a status and gives the turn straight back to A.
        QVERIFY(waitUntil([&] { return a->turns == 2; }));
        QCOMPARE(order.mid(0, 3), (QStringList{"A:turn", "A:status1", "A:turn"}));
        QVERIFY(waitUntil([&] { return sim->requests().size() == 1; }));
        settle(50);
        QCOMPARE(b->turns, 0); // A still holds the turn
        emit a->removeFromWaitList(a->id);
        QVERIFY(waitUntil([&] { return b->turns == 1; }));
    }

    void reopenAndSpeed()
    {
        LoopCoordinatorSim other;
        QVERIFY(other.start());
        a->keepTurn = true;
        a->sendAt(request(port(), kInfoRequest), kInfoAnswer.size());
        emit a->appToWaitList(a->id);
        QVERIFY(waitUntil([&] { return order.count(QStringLiteral("A:answer")) == 1; }));
        // Each exchange with keepTurn costs two turns: one to send, one handed back after
        // stopWaitAnswer. So the counts to wait for run 2, 4, 6. Waiting matters, because a
        // returned turn that arrived after the next sendAt would trigger the send too early.
        QVERIFY(waitUntil([&] { return a->turns == 2; }));
        QCOMPARE(closes.load(), 0);

        // Another speed on the open port: set, not reopened.
        sendMessageInfo_t slow = request(port(), kInfoRequest);
        slow.baudRate = 9600;
        a->sendAt(slow, kInfoAnswer.size());
        emit a->appToWaitList(a->id);
        QVERIFY(waitUntil([&] { return order.count(QStringLiteral("A:answer")) == 2; }));
        QCOMPARE(sim->lineSpeed(), 9600);
        QCOMPARE(closes.load(), 0);

        // reopenPort: closed and opened again, though name and speed are the same.
        QVERIFY(waitUntil([&] { return a->turns == 4; }));
        slow.reopenPort = 1;
        a->sendAt(slow, kInfoAnswer.size());
        emit a->appToWaitList(a->id);
        QVERIFY(waitUntil([&] { return order.count(QStringLiteral("A:answer")) == 3; }));
        QCOMPARE(closes.load(), 1);

        // Another port name: closed, opened under that name.
        QVERIFY(waitUntil([&] { return a->turns == 6; }));
        a->sendAt(request(other.portPath(), kInfoRequest), kInfoAnswer.size());
        emit a->appToWaitList(a->id);
        QVERIFY(waitUntil([&] { return order.count(QStringLiteral("A:answer")) == 4; }));
        // One close from reopenPort and one from the change of name; the speed change added none.
        QCOMPARE(closes.load(), 2);
        QCOMPARE(other.requests().size(), 1);
        // The first three exchanges went to this simulator, the fourth to the other one.
        QCOMPARE(sim->requests().size(), 3);
        // The last request was built anew, so it carries 57600 again and not the 9600 of the
        // earlier ones.
        QCOMPARE(other.lineSpeed(), 57600);
    }

    void unopenablePort()
    {
        a->sendAt(request(QStringLiteral("/nonexistent/ttyV0"), kInfoRequest), kInfoAnswer.size());
        b->sendAt(request(port(), kInfoRequest), kInfoAnswer.size());
        emit a->appToWaitList(a->id);
        emit b->appToWaitList(b->id);
        QVERIFY(waitUntil([&] { return order.contains(QStringLiteral("B:answer")); }));
        // A never takes itself off the list, yet B's turn comes right after the error, with no
        // second turn for A in between. Compare noAnswerAwaited, where A keeps the turn until it
        // leaves.
        QCOMPARE(order, (QStringList{"A:turn", "A:status2", "B:turn", "B:answer"}));
        QCOMPARE(a->answers.first().tag, 3u);
        QVERIFY(a->answers.first().data.isEmpty());
    }

    void portList()
    {
        const QByteArray saved = qgetenv("CORVALDE_EXTRA_PORTS");
        QList<QStringList> changed;
        // The receiver goes with this function, and with it every list still on its way.
        QObject scope;
        connect(work, &ComPortWork::portsChanged, &scope, [&changed](const QStringList &l) { changed.append(l); });
        const QString missing = corvalde::testing::missingPort(QStringLiteral("corvalde-no-such-port"));
        qputenv("CORVALDE_EXTRA_PORTS", (port() + QLatin1Char(':') + missing).toLocal8Bit());
        // Queued so that it runs in the worker's thread. The variable is set before the call is
        // posted, so the new value is in place when it runs.
        QMetaObject::invokeMethod(work, &ComPortWork::updatePorts, Qt::QueuedConnection);
        QVERIFY(waitUntil([&] { return changed.size() == 1; }));
        const QStringList listed = changed.first();
        QVERIFY(listed.contains(port()));
        QVERIFY(listed.contains(missing));
        // Unchanged: nothing.
        QMetaObject::invokeMethod(work, &ComPortWork::updatePorts, Qt::QueuedConnection);
        settle(300);
        QCOMPARE(changed.size(), 1);
        qputenv("CORVALDE_EXTRA_PORTS", port().toLocal8Bit());
        QMetaObject::invokeMethod(work, &ComPortWork::updatePorts, Qt::QueuedConnection);
        QVERIFY(waitUntil([&] { return changed.size() == 2; }));
        QVERIFY(!changed.last().contains(missing));
        // A null array means the variable was not set at all, which differs from set but empty, so
        // it is removed again instead of being set to nothing.
        if (saved.isNull())
            qunsetenv("CORVALDE_EXTRA_PORTS");
        else
            qputenv("CORVALDE_EXTRA_PORTS", saved);
    }

    // The device goes away mid-exchange: time-out, then a port error, and no
    // loop spinning on read errors in between.
    void deviceGone()
    {
        sim->setFault(SimDevice::Fault::Disconnect);
        a->keepTurn = true;
        a->sendAt(request(port(), kInfoRequest, 100), kInfoAnswer.size());
        emit a->appToWaitList(a->id);
        QVERIFY(waitUntil([&] { return a->count(answerMessageInfo_t::TimedOut) == 1; }));
        // No whole answer arrived, so A never emitted stopWaitAnswer; the worker hands the turn
        // back after the time-out by itself.
        QVERIFY(waitUntil([&] { return a->turns == 2; }));
        QVERIFY(!sim->isConnected());

        // On POSIX systems clock() counts CPU time of the whole process, the serial thread
        // included. A loop spinning there through the 500 ms would add about 500 ms, well above
        // the limit of 250, while an idle wait adds next to nothing.
        const std::clock_t before = std::clock();
        settle(500);
        const double cpuMs = 1000.0 * double(std::clock() - before) / CLOCKS_PER_SEC;
        QVERIFY2(cpuMs < 250, qPrintable(QStringLiteral("%1 ms of CPU in 500 ms").arg(cpuMs)));

        a->sendAt(request(port(), kInfoRequest, 100), kInfoAnswer.size());
        emit a->appToWaitList(a->id);
        // The loss of the device surfaces at the next send: the first exchange ended as a
        // time-out, this one ends as a port error.
        QVERIFY(waitUntil([&] { return a->count(answerMessageInfo_t::PortError) == 1; }));
        QCOMPARE(order.last(), QStringLiteral("A:status2"));
    }
};

CORVALDE_TEST_MAIN(TestVarnockComPortWork)
#include "tst_varnock_comportwork.moc"
