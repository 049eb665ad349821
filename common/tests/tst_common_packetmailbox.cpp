/*
 * Exercises a shared memory mailbox against a peer in another process, with both sides passing
 * hex-headed texts through one segment. In the tests that use a pair, the peer creates the
 * segment, the mailbox attaches to it, and only then does the mailbox's thread start polling.
 * Texts go out as calls posted to that thread, and received ones come back by signal to the test's
 * thread. Peer commands such as "hold", "take", "send" and "lock" set up the moment under test,
 * and "dump" shows the raw segment, so both timing and header digits can be checked.
 */
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>

#include "common/ipc/sharedmemory.h"
#include "testing/support/lineprocess.h"
#include "testing/support/signalwait.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"

using corvalde::SharedMemory;
using corvalde::testing::settle;
using corvalde::testing::uniqueName;
using corvalde::testing::waitUntil;

namespace {
// Milliseconds no other run uses, for the generated "Memory_<ms>_<n>" keys.
qint64 uniqueMilliseconds()
{
    static int counter = 0;
    // The process id adds a multiple of 10 up to 990 and the counter adds the last digit, so id
    // 4321 and a first call give milliseconds * 1000 + 210. Up to ten calls in one process stay
    // clear of the next id's range.
    return QDateTime::currentMSecsSinceEpoch() * 1000 + (QCoreApplication::applicationPid() % 100) * 10 + counter++;
}
} // namespace

// The other side of the mailbox in a process of its own.
class PeerProcess : public corvalde::testing::LineProcess
{
    Q_OBJECT
public:
    bool create(const QString &key, int size = 1200)
    {
        return start(QStringLiteral("corvalde-packet-mailbox-peer"),
                     {QStringLiteral("create"), key, QString::number(size)}, "ready ");
    }
    // The segment's text as the peer sees it now: ": <text>", or "-unterminated".
    QByteArray dump() { return ask("dump", "segment").mid(7); }
};

// A mailbox in a thread of its own, wired as both programs wire it.
class Mailbox : public QObject
{
    Q_OBJECT
public:
    // Without a parent, because moveToThread() refuses an object that has one; the destructor
    // deletes it instead.
    SharedMemory *box = new SharedMemory;
    QThread thread;
    QList<QByteArray> received;

    Mailbox()
    {
        // With this object as context, a signal emitted in the mailbox's thread is queued to the
        // test's thread. The list is then touched by one thread and needs no lock, but it fills
        // only while the test runs its event loop.
        connect(box, &SharedMemory::receivedData, this, [this](const QByteArray &d) { received.append(d); });
    }
    ~Mailbox() override
    {
        // The thread has to end first: the box must not be deleted while its slots may still run,
        // and destroying a running QThread aborts the program. If start() was never reached, both
        // calls in stop() return at once.
        stop();
        delete box;
    }
    void start()
    {
        box->moveToThread(&thread);
        connect(&thread, &QThread::started, box, &SharedMemory::startReceive);
        // finished is emitted from the ending thread itself, so the segment is released there,
        // before wait() in stop() returns.
        connect(&thread, &QThread::finished, box, &SharedMemory::deleteSharedMemory);
        thread.start();
    }
    void stop()
    {
        thread.quit();
        thread.wait(5000);
    }
    void transmit(const QByteArray &text)
    {
        SharedMemory *b = box;
        // Posted calls run in the order they were made, which the ordering tests rely on. The text
        // is captured by value because the caller's array may be gone by the time the call runs.
        QMetaObject::invokeMethod(box, [b, text] { b->transmitData(text); }, Qt::QueuedConnection);
    }
    // Runs f in the mailbox's thread and waits for it.
    void inThread(const std::function<void()> &f)
    {
        // Calls posted earlier by transmit() have run before f does. Calling this from the
        // mailbox's own thread, or while that thread is not running, would block forever.
        QMetaObject::invokeMethod(box, f, Qt::BlockingQueuedConnection);
    }
};

// A peer that made the segment and a mailbox attached to it, polling.
bool connectPair(PeerProcess &peer, Mailbox &m, int size = 1200)
{
    const QString key = uniqueName(QStringLiteral("pm"));
    // The peer must have made the segment before attach(), which gives 0 on success and 5 for an
    // empty or unknown key. Attaching also comes before start(), while the box still belongs to
    // the calling thread.
    if (!peer.create(key, size) || m.box->attach(key) != 0)
        return false;
    m.start();
    return true;
}

class TestCommonPacketMailbox : public QObject
{
    Q_OBJECT

private slots:
    void generatedKeys()
    {
        const qint64 ms = uniqueMilliseconds();
        const QString first = QStringLiteral("Memory_%1_0").arg(ms);
        SharedMemory a;
        a.setKeyClock([ms] { return ms; });
        QCOMPARE(a.create(1200), 0);
        QCOMPARE(a.key(), first);
        // The segment is 16 bytes larger than asked for: 1200 gives 1216, and 20 gives 36 further
        // down.
        QCOMPARE(a.size(), 1216);

        // "_0" held by a live peer process: the next number.
        const qint64 ms2 = uniqueMilliseconds();
        PeerProcess peer;
        QVERIFY(peer.create(QStringLiteral("Memory_%1_0").arg(ms2)));
        SharedMemory b;
        b.setKeyClock([ms2] { return ms2; });
        QCOMPARE(b.create(1200), 0);
        QCOMPARE(b.key(), QStringLiteral("Memory_%1_1").arg(ms2));

        // A given key is taken as it is.
        const QString given = uniqueName(QStringLiteral("pm"));
        SharedMemory c;
        QCOMPARE(c.create(20, given), 0);
        QCOMPARE(c.key(), given);
        QCOMPARE(c.size(), 36);

        SharedMemory d;
        QCOMPARE(d.attach(QString()), 5);
        QCOMPARE(d.attach(uniqueName(QStringLiteral("pm-none"))), 5);
        QCOMPARE(d.size(), 0);
        QVERIFY(d.key().isEmpty());
    }

    void firstHeaderAndDelivery()
    {
        PeerProcess peer;
        Mailbox m;
        QVERIFY(connectPair(peer, m));
        QCOMPARE(m.box->size(), 1216);

        // A holding peer leaves the text in place, so the dump can catch it before it is taken.
        peer.command("hold");
        QVERIFY(peer.waitLine("holding"));
        m.transmit("c1a0");
        QVERIFY(waitUntil([&] { return peer.dump() == ": 00010100000000000000000000000000c1a0"; }));

        // Taken once by the other side, never back to its writer.
        peer.command("take");
        QVERIFY(peer.waitLine("received 1 c1a0"));
        QCOMPARE(peer.dump(), QByteArray(": "));
        // Numbering is shared by both directions: c1a0 was 1, this reply is 2 and the mailbox's
        // next text is 3.
        peer.command("send 0badf00d");
        QVERIFY(peer.waitLine("wrote 2 0badf00d"));
        QVERIFY(waitUntil([&] { return !m.received.isEmpty(); }));
        settle(100);
        QCOMPARE(m.received, QList<QByteArray>{"0badf00d"});
        QCOMPARE(peer.withPrefix("received ").size(), 1);
        m.transmit("ab");
        QVERIFY(peer.waitLine("received 3 ab"));
        settle(50);
        QCOMPARE(m.received.size(), 1);
    }

    void quickWritesArriveInOrder()
    {
        PeerProcess peer;
        Mailbox m;
        QVERIFY(connectPair(peer, m));
        // The segment has room for one message, so "02" and "03" have to wait in the mailbox until
        // the peer has taken the one before.
        for (const QByteArray t : {"01", "02", "03"})
            m.transmit(t);
        QVERIFY(peer.waitLine("received 3 03"));
        QCOMPARE(peer.withPrefix("received "), (QList<QByteArray>{"1 01", "2 02", "3 03"}));

        // And the other way, while this side writes too.
        peer.command("send a1");
        peer.command("send a2");
        m.transmit("04");
        peer.command("send a3");
        QVERIFY(waitUntil([&] { return m.received.size() == 3; }));
        QCOMPARE(m.received, (QList<QByteArray>{"a1", "a2", "a3"}));
        QVERIFY(waitUntil([&] {
            const auto taken = peer.withPrefix("received ");
            // The number given to "04" depends on how the two writers interleave, so only the end
            // of the line is compared.
            return std::any_of(taken.begin(), taken.end(), [](const QByteArray &l) { return l.endsWith(" 04"); });
        }));
    }

    void untakenTextReplacedAfterWait()
    {
        PeerProcess peer;
        Mailbox m;
        // Set before connectPair() starts the thread that reads it.
        m.box->overwriteWaitMs = 400;
        QVERIFY(connectPair(peer, m));
        peer.command("hold");
        QVERIFY(peer.waitLine("holding"));
        QElapsedTimer clock;
        clock.start();
        m.transmit("f1");
        m.transmit("f2");
        QVERIFY(waitUntil([&] { return peer.dump().endsWith("f1"); }));
        QVERIFY(waitUntil([&] { return peer.dump().endsWith("f2"); }, 3000));
        // The clock started before either text was posted, so a replacement that waited its 400 ms
        // cannot measure less. The header then shows 02, although the first text was never taken.
        QVERIFY(clock.elapsed() >= 400);
        QCOMPARE(peer.dump(), QByteArray(": 00010200000000000000000000000000f2"));
    }

    void textThatDoesNotFitIsRefused()
    {
        PeerProcess peer;
        Mailbox m;
        QVERIFY(connectPair(peer, m, 20)); // 36 bytes: 32 header digits, 3 characters, the zero
        // Has to be registered before the text is posted; the test also fails if the message never
        // comes. "abcd" would need 32 + 4 + 1 = 37 bytes of the 36, while "abc" fits exactly and
        // gets number 1, so a refused text uses up no number.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression("does not fit"));
        m.transmit("abcd");
        m.transmit("abc");
        QVERIFY(peer.waitLine("received 1 abc"));
        settle(50);
        QCOMPARE(peer.withPrefix("received ").size(), 1);
    }

    void segmentWithoutMessage_data()
    {
        QTest::addColumn<QByteArray>("command");
        QTest::newRow("non-hex header") << QByteArray("plant 0001zz00000000000000000000000000feed");
        QTest::newRow("short text") << QByteArray("plant 000102000000");
        QTest::newRow("no zero byte") << QByteArray("fill");
    }
    void segmentWithoutMessage()
    {
        QFETCH(QByteArray, command);
        PeerProcess peer;
        Mailbox m;
        QVERIFY(connectPair(peer, m, 40));
        peer.command("hold");
        peer.command(command);
        QVERIFY(peer.waitPrefix(command == "fill" ? "filled" : "planted"));
        settle(100);
        QVERIFY(m.received.isEmpty());
        // It holds no message, so a writer may use it.
        m.transmit("5a");
        // The number is 01 even after the planted "000102000000", so digits from an invalid header
        // are not carried on.
        QVERIFY(waitUntil([&] { return peer.dump() == ": 000101000000000000000000000000005a"; }));
    }

    void lockHeldByPeer()
    {
        PeerProcess peer;
        Mailbox m;
        QVERIFY(connectPair(peer, m));
        peer.command("lock 800");
        QVERIFY(peer.waitLine("locked"));
        QElapsedTimer clock;
        clock.start();
        m.transmit("late");
        // The mailbox thread is not stuck behind the lock.
        bool ran = false;
        int pending = -1;
        // Runs behind the posted transmit, so a pending count of 1 means that call returned with
        // its text kept for later. Finishing within 600 ms of an 800 ms lock shows that it did not
        // wait for the lock.
        m.inThread([&] {
            ran = true;
            pending = m.box->pendingTexts();
        });
        QVERIFY(ran);
        QVERIFY2(clock.elapsed() < 600, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(pending, 1);
        QVERIFY(peer.waitLine("unlocked"));
        QVERIFY(peer.waitLine("received 1 late"));
    }

    void nothingAfterDelete()
    {
        PeerProcess peer;
        Mailbox m;
        QVERIFY(connectPair(peer, m));
        // Runs in the polling thread, as the release at thread end does. Stopping the thread later
        // calls deleteSharedMemory() again, so a repeated call has to be harmless.
        m.inThread([&m] { m.box->deleteSharedMemory(); });
        QVERIFY(m.box->key().isEmpty());
        QCOMPARE(m.box->size(), 0);
        peer.command("send 77");
        QVERIFY(peer.waitLine("wrote 1 77"));
        m.transmit("88");
        settle(150);
        QVERIFY(m.received.isEmpty());
        // The peer still holds the segment, so it can show that 77 was neither taken nor
        // overwritten by 88.
        QCOMPARE(peer.dump(), QByteArray(": 0001010000000000000000000000000077"));
        QVERIFY(peer.withPrefix("received ").isEmpty());
    }
};

CORVALDE_TEST_MAIN(TestCommonPacketMailbox)
#include "tst_common_packetmailbox.moc"
