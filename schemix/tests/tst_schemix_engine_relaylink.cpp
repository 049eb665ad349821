#include <QDir>
#include <QFile>

#include "common/core/processstart.h"
#include "common/core/workerthread.h"
#include "common/ipc/sharedsegment.h"
#include "schemix/engine/work_with_dnlz_rk_r.h"
#include "testing/support/logcapture.h"
#include "testing/support/processes.h"
#include "testing/support/processrunner.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"

#include <chrono>
#include <csignal>
#include <thread>

using corvalde::testing::TempFolder;

namespace {
const QString kDevice = QStringLiteral("Tessiva");
const QString kVersion = QStringLiteral("1.2");
} // namespace

// The engine's link against the child program in Relvane's place
// (corvalde-mailbox-child), through a real shared-memory segment; the test
// also looks at the segment itself, as Relvane's side would.
class TestSchemixEngineRelayLink : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempFolder> folder;
    QString previousFolder;
    QString key;
    Work_With_DNLZ_RK_R *link = nullptr;
    std::unique_ptr<corvalde::WorkerThread> thread;
    corvalde::SharedSegment relvane;
    QList<QByteArray> requests;
    QStringList startFailures;
    std::unique_ptr<corvalde::testing::LogCapture> logCapture;

    // The child as "Relvane" in the test's folder, with its script.
    void placeChild(const QByteArray &script)
    {
        const QString program = folder->filePath(corvalde::ProcessStart::programFileName(QStringLiteral("Relvane.exe")));
        QVERIFY(QFile::copy(corvalde::testing::builtProgram(QStringLiteral("corvalde-mailbox-child")), program));
        QVERIFY(!folder->writeFile(QStringLiteral("mailbox-child.script"), script).isEmpty());
    }
    // A holding child takes no "Exit": by default SIGTERM ends it sooner.
    // withRelvaneSide: the test attaches as Relvane's side as well.
    void startLink(int relvaneQuitMs = 300, bool withRelvaneSide = true)
    {
        link = new Work_With_DNLZ_RK_R(key, kDevice, kVersion);
        link->relvaneQuitMs = relvaneQuitMs; // before its thread, whose stop waits for the link's end
        connect(link, &Work_With_DNLZ_RK_R::sig_SendRequestFromRelay, this,
                [this](const QByteArray &data) { requests.append(data); });
        connect(link, &Work_With_DNLZ_RK_R::sig_RelayStartFailed, this,
                [this](const QString &reason) { startFailures.append(reason); });
        thread = Work_With_DNLZ_RK_R::startInThread(link);
        // Relvane only attaches: the segment must be there. (Attaching while
        // the link creates it would race with its creation.)
        QTRY_VERIFY(link->isSegmentReady());
        if (withRelvaneSide)
            QVERIFY(relvane.attach(key, Work_With_DNLZ_RK_R::kSegmentSize));
    }
    void run()
    {
        QMetaObject::invokeMethod(link, &Work_With_DNLZ_RK_R::sl_RunConfig, Qt::QueuedConnection);
    }
    void answer(const QByteArray &data)
    {
        Work_With_DNLZ_RK_R *l = link;
        QMetaObject::invokeMethod(l, [l, data] { l->sl_ReceiveAnswerForRelay(data); }, Qt::QueuedConnection);
    }
    void command(const QStringList &words)
    {
        Work_With_DNLZ_RK_R *l = link;
        QMetaObject::invokeMethod(l, [l, words] { l->sl_ReceiveSpecialForRelay(words); }, Qt::QueuedConnection);
    }
    // The segment's line, left where it is; "<unterminated>" without a zero.
    // The caller holds the lock.
    QByteArray lineHeld() const
    {
        const char *data = relvane.constData();
        const int n = int(qstrnlen(data, uint(relvane.size())));
        return n < relvane.size() ? QByteArray(data, n) : QByteArray("<unterminated>");
    }
    QByteArray peek()
    {
        if (!relvane.lock(1000))
            return "<lock>";
        const QByteArray line = lineHeld();
        relvane.unlock();
        return line;
    }
    QByteArray takeLine()
    {
        QByteArray line;
        relvane.take(&line, {}, 1000);
        return line;
    }
    QList<QByteArray> childLog() const
    {
        QList<QByteArray> lines = folder->readFile(QStringLiteral("mailbox-child.log")).split('\n');
        lines.removeAll(QByteArray());
        return lines;
    }

    int taken(const QByteArray &start) const
    {
        int n = 0;
        for (const QByteArray &l : childLog())
            n += l.startsWith(start) ? 1 : 0;
        return n;
    }

private slots:
    void initTestCase() { logCapture = std::make_unique<corvalde::testing::LogCapture>("cc."); }
    void cleanupTestCase() { logCapture.reset(); }
    void init()
    {
        folder = std::make_unique<TempFolder>();
        QVERIFY(folder->isValid());
        previousFolder = QDir::currentPath();
        QVERIFY(QDir::setCurrent(folder->path()));
        key = corvalde::testing::uniqueName(QStringLiteral("RelayLink"));
        requests.clear();
        startFailures.clear();
    }
    void cleanup()
    {
        relvane.detach();
        thread.reset(); // ends the child and removes the segment
        link = nullptr;
        QDir::setCurrent(previousFolder);
        folder.reset();
    }

    void childStartsOnTheSegment()
    {
        placeChild("hold\n");
        startLink();
        run();
        QTRY_VERIFY(childLog().contains("attached"));
        QCOMPARE(childLog().first(), "args: ENG|" + key.toLatin1() + "|Tessiva|1.2");
    }

    void answerLines_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("bytes") << QByteArray::fromHex("c206018002 0015") << QByteArray("1: c2 06 01 80 02 00 15");
        QTest::newRow("no answer") << QByteArray("No_Answer") << QByteArray("1: No_Answer");
        QTest::newRow("port error") << QByteArray("Port_Error") << QByteArray("1: Port_Error");
        QTest::newRow("too long for the segment") << QByteArray(400, '\x11') << QByteArray("1: Port_Error");
    }
    void answerLines()
    {
        QFETCH(QByteArray, data);
        QFETCH(QByteArray, line);
        startLink();
        answer(data);
        QTRY_COMPARE(peek(), line);
    }

    void commandLine()
    {
        startLink();
        command({QStringLiteral("CoordinatorStatus"), QStringLiteral("Ok")});
        QTRY_COMPARE(peek(), QByteArray("0: CoordinatorStatus Ok"));
    }

    void terminalCommandsWaitForTheChild()
    {
        startLink();
        command({QStringLiteral("AddTerminal"), QStringLiteral("01 02")});
        command({QStringLiteral("ActiveWindow")});
        QTRY_COMPARE(peek(), QByteArray("0: ActiveWindow"));
        QCOMPARE(takeLine(), QByteArray("0: ActiveWindow"));
        QTest::qWait(50); // several retry ticks: the dropped command does not come after it
        QCOMPARE(peek(), QByteArray());
    }

    void requestIsTaken()
    {
        placeChild("hold\n");
        startLink();
        run();
        QCOMPARE(relvane.write("2: c1 86 01 00 02 01 aa bb"), corvalde::SegmentResult::Ok);
        QTRY_COMPARE(requests.size(), 1);
        QCOMPARE(requests.first(), QByteArray::fromHex("c186010002 01aabb"));
        QTRY_COMPARE(peek(), QByteArray());
    }

    void ownLineStays()
    {
        placeChild("hold\n");
        startLink();
        run();
        QTRY_VERIFY(childLog().contains("attached"));
        answer(QByteArray::fromHex("c20601800200 15"));
        QTRY_COMPARE(peek(), QByteArray("1: c2 06 01 80 02 00 15"));
        QTest::qWait(60); // several polls
        QCOMPARE(peek(), QByteArray("1: c2 06 01 80 02 00 15"));
        QVERIFY(requests.isEmpty());
    }

    void waitingAnswersKeepTheirOrder()
    {
        startLink();
        QCOMPARE(relvane.write("0: Occupied"), corvalde::SegmentResult::Ok);
        answer(QByteArray("\x01", 1));
        answer(QByteArray("\x02", 1));
        command({QStringLiteral("CoordinatorStatus"), QStringLiteral("Inaccessible")});
        command({QStringLiteral("CoordinatorStatus"), QStringLiteral("Ok")});
        QTest::qWait(30); // the retries find the segment busy
        QCOMPARE(takeLine(), QByteArray("0: Occupied"));
        QList<QByteArray> seen;
        for (int i = 0; i < 4; ++i) {
            QTRY_VERIFY(!peek().isEmpty());
            seen.append(takeLine());
        }
        // Answers and commands wait apart; each kind in the order given.
        QList<QByteArray> answers, commands;
        for (const QByteArray &l : qAsConst(seen))
            (l.startsWith("1: ") ? answers : commands).append(l);
        QCOMPARE(answers, (QList<QByteArray>{"1: 01", "1: 02"}));
        QCOMPARE(commands, (QList<QByteArray>{"0: CoordinatorStatus Inaccessible", "0: CoordinatorStatus Ok"}));
    }

    void everyRequestGetsOneAnswer()
    {
        placeChild("2: c1 01\n2: c1 02\n2: c1 03\n");
        startLink();
        connect(link, &Work_With_DNLZ_RK_R::sig_SendRequestFromRelay, this,
                [this](const QByteArray &data) { answer("\xa0" + data.right(1)); });
        run();
        QTRY_COMPARE(requests.size(), 3);
        QTRY_COMPARE(taken("took: 1: "), 3);
        QList<QByteArray> exchange;
        for (const QByteArray &l : childLog())
            if (l.startsWith("wrote: ") || l.startsWith("took: "))
                exchange.append(l);
        QCOMPARE(exchange, (QList<QByteArray>{"wrote: 2: c1 01", "took: 1: a0 01", "wrote: 2: c1 02", "took: 1: a0 02",
                                              "wrote: 2: c1 03", "took: 1: a0 03"}));
        QCOMPARE(requests, (QList<QByteArray>{"\xc1\x01", "\xc1\x02", "\xc1\x03"}));
    }

    void requestThatIsNoHexIsAnswered()
    {
        placeChild("hold\n");
        startLink();
        run();
        QCOMPARE(relvane.write("2: zz 01"), corvalde::SegmentResult::Ok);
        QTRY_COMPARE(peek(), QByteArray("1: No_Answer"));
        QVERIFY(requests.isEmpty());
    }

    void segmentWithoutZeroIsCleared()
    {
        placeChild("hold\n");
        startLink();
        run();
        QVERIFY(relvane.lock(1000));
        memset(relvane.data(), 'x', size_t(relvane.size()));
        // Looked at before the lock goes: the link's next poll may clear it at once.
        const QByteArray written = lineHeld();
        relvane.unlock();
        QCOMPARE(written, QByteArray("<unterminated>"));
        QTRY_COMPARE(peek(), QByteArray());
        QVERIFY(requests.isEmpty());
    }

    // The link's end: "Exit" first, a bounded wait for the child's own quit
    // (its "Relvane" takes "Exit" and ends), SIGTERM only for one that does
    // not (it holds whatever comes), a kill for one deaf to SIGTERM too. Its
    // two waits together are longer than a worker thread's default stop: the
    // link's thread still waits for its whole end, the child gone with it.
    void endAsksForTheChildsOwnQuit_data()
    {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QString>("end");
        QTest::newRow("takes Exit") << QByteArray() << QStringLiteral("the relay configurator ended by its own quit");
        QTest::newRow("holds") << QByteArray("hold\n") << QStringLiteral("the relay configurator ended on SIGTERM");
        QTest::newRow("deaf") << QByteArray("hold\ndeaf\n") << QStringLiteral("the relay configurator was killed");
    }
    void endAsksForTheChildsOwnQuit()
    {
        QFETCH(QByteArray, script);
        QFETCH(QString, end);
        placeChild(script);
        startLink(2000);
        run();
        QTRY_VERIFY(childLog().contains("attached"));
        relvane.detach();
        logCapture->clear();
        thread.reset();
        link = nullptr;
        QVERIFY2(logCapture->contains(end), qPrintable(logCapture->lines().join(QLatin1Char('\n'))));
        QVERIFY(!logCapture->contains(QStringLiteral("crashed")));
        QCOMPARE(childLog().contains("took: 0: Exit"), script.isEmpty());
        QVERIFY(corvalde::testing::processesOf(folder->filePath(QStringLiteral("Relvane"))).isEmpty());
    }

    // A request in the segment as the link ends, which nobody will answer:
    // taken and dropped, so that "Exit" goes in and the child quits by itself.
    void requestAtTheEndMakesRoomForExit()
    {
        placeChild("");
        startLink();
        run();
        QTRY_VERIFY(childLog().contains("attached"));
        // Held until the link is ending, so that its poll cannot take the line first.
        QVERIFY(relvane.lock(1000));
        QVERIFY(relvane.constData()[0] == 0);
        qstrcpy(relvane.data(), "2: ee");
        std::thread release([this] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            relvane.unlock();
        });
        logCapture->clear();
        thread.reset();
        link = nullptr;
        release.join();
        QVERIFY(logCapture->contains(QStringLiteral("SHARED MEMORY: a request at the end is dropped - 2: ee")));
        QVERIFY(logCapture->contains(QStringLiteral("the relay configurator ended by its own quit")));
        QVERIFY(childLog().contains("took: 0: Exit"));
    }

    // The child ended from outside: by the signal it is asked or killed with
    // it has not crashed; by any other it has.
    void childEndedBySignal_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<bool>("crashed");
        QTest::newRow("SIGTERM") << int(SIGTERM) << false;
        QTest::newRow("SIGKILL") << int(SIGKILL) << false;
        QTest::newRow("SIGUSR1") << int(SIGUSR1) << true;
    }
    void childEndedBySignal()
    {
        QFETCH(int, signal);
        QFETCH(bool, crashed);
        placeChild("hold\n");
        startLink();
        run();
        QTRY_VERIFY(childLog().contains("attached"));
        const QList<qint64> child = corvalde::testing::processesOf(folder->filePath(QStringLiteral("Relvane")));
        QCOMPARE(child.size(), 1);
        logCapture->clear();
        QCOMPARE(::kill(pid_t(child.first()), signal), 0);
        QTRY_VERIFY(!link->isRunning());
        QCOMPARE(logCapture->contains(QStringLiteral("WORK_WITH_DNLZ_RK_R: the relay configurator crashed")), crashed);
    }

    // Relvane killed and started again at once, as a request to run it that
    // comes with its end does: the link learns first that the killed one has
    // gone, so the next one attaches to a segment that the link's polls keep
    // while it starts.
    void childStartedAgainRightAfterItWasKilled()
    {
        constexpr int kStarts = 10;
        placeChild("hold\n");
        startLink(300, false); // the child alone on the link's segment
        auto *process = link->findChild<QProcess *>();
        QVERIFY(process);
        Work_With_DNLZ_RK_R *l = link;
        int restarts = 0;
        // In the link's thread, right after its own handler of the end.
        connect(process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), l,
                [l, &restarts] {
                    if (restarts < kStarts - 1) {
                        ++restarts;
                        l->sl_RunConfig();
                    }
                },
                Qt::DirectConnection);
        run();
        const QString program = folder->filePath(QStringLiteral("Relvane"));
        for (int start = 1; start <= kStarts; ++start) {
            QTRY_VERIFY(taken("attached") + taken("attach-failed") >= start);
            QCOMPARE(taken("attach-failed"), 0);
            QCOMPARE(taken("attached"), start);
            QTRY_COMPARE(corvalde::testing::processesOf(program).size(), 1);
            if (start < kStarts)
                QCOMPARE(::kill(pid_t(corvalde::testing::processesOf(program).first()), SIGKILL), 0);
        }
        QVERIFY(!logCapture->contains(QStringLiteral("error shared memory")));
    }

    void missingChildIsReported()
    {
        startLink(); // no program in the folder
        run();
        QTRY_COMPARE(startFailures.size(), 1);
        QVERIFY(startFailures.first().contains(corvalde::ProcessStart::programFileName(QStringLiteral("Relvane.exe"))));
        QVERIFY(!link->isRunning());
        // Terminal commands are dropped again, as before the start.
        command({QStringLiteral("RemoveAllTerminals")});
        command({QStringLiteral("ActiveWindow")});
        QTRY_COMPARE(peek(), QByteArray("0: ActiveWindow"));
    }
};

CORVALDE_TEST_MAIN(TestSchemixEngineRelayLink)
#include "tst_schemix_engine_relaylink.moc"
