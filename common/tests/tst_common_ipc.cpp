// The mailbox mechanics between two processes: this test on one side,
// corvalde-mailbox-peer (written apart from the production classes, on plain
// QSharedMemory) on the other.
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSharedMemory>

#include <csignal>

#include "common/core/childprocess.h"
#include "common/ipc/sharedsegment.h"
#include "testing/sim/mailbox/peerprocess.h"
#include "testing/support/lineprocess.h"
#include "testing/support/processes.h"
#include "testing/support/processrunner.h"
#include "testing/support/signalwait.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"

using corvalde::SegmentResult;
using corvalde::SharedSegment;
using corvalde::sim::PeerProcess;
using corvalde::testing::LineProcess;
using corvalde::testing::MailboxIpc;
using corvalde::testing::mailboxIpcOf;
using corvalde::testing::mailboxLeft;
using corvalde::testing::uniqueName;
using corvalde::testing::waitUntil;

class TestCommonIpc : public QObject
{
    Q_OBJECT

    QString key;
    PeerProcess *peer = nullptr;

    bool startPeer()
    {
        peer = new PeerProcess;
        return peer->start(key);
    }

private slots:
    void init() { key = uniqueName(QStringLiteral("common_ipc")); }
    void cleanup()
    {
        if (peer) {
#ifdef Q_OS_UNIX
            ::kill(pid_t(peer->proc.processId()), SIGCONT);
#endif
            peer->stop();
        }
        delete peer;
        peer = nullptr;
    }

    void staleSegmentIsReclaimed()
    {
#ifndef Q_OS_UNIX
        QSKIP("only Unix keeps the segment of a crashed owner");
#else
        QVERIFY(startPeer());
        peer->proc.kill(); // no detach: the segment stays behind
        QVERIFY(peer->proc.waitForFinished(3000));
        {
            QSharedMemory plain(key);
            QVERIFY(!plain.create(1024)); // a plain create fails on the leftover
            QCOMPARE(plain.error(), QSharedMemory::AlreadyExists);
        }
        SharedSegment owner;
        QVERIFY2(owner.create(key, 1024), qPrintable(owner.errorString()));
        QCOMPARE(owner.size(), 1024);
        SharedSegment other;
        QVERIFY(other.attach(key, 1024));
        QCOMPARE(owner.write("0: hello"), SegmentResult::Ok);
        QByteArray message;
        QCOMPARE(other.take(&message), SegmentResult::Ok);
        QCOMPARE(message, QByteArray("0: hello"));
#endif
    }

    // Crashed owners' segments of other keys, their key files gone, under the
    // system keys that the next files of the folder get (16 bits of their
    // inodes): the creator reclaims those in its way instead of failing with
    // "already exists". In an IPC namespace of its own (corvalde-ipc-collision),
    // so that those leftovers meet no other test.
    void staleSegmentOfAnotherKeyIsReclaimed()
    {
#ifndef Q_OS_LINUX
        QSKIP("the System V keys of files and IPC namespaces are those of Linux here");
#else
        corvalde::ChildProcess helper;
        helper.setProcessChannelMode(QProcess::MergedChannels);
        helper.start(QStringLiteral(CORVALDE_IPC_COLLISION), QStringList());
        QVERIFY(helper.waitForFinished(10000));
        const QByteArray said = helper.readAll();
        if (helper.exitCode() == 3)
            QSKIP("no IPC namespace of its own for the helper");
        QVERIFY2(helper.exitCode() == 0, said.constData());
        if (said.startsWith("reclaimed 0"))
            QSKIP("the key files got inodes none of the leftovers stood on");
        QVERIFY2(said.startsWith("reclaimed "), said.constData());
#endif
    }

    // A key a living owner holds: create() says "already exists" and leaves
    // the owner's segment and its key file where they are, still exchanging.
    void livingOwnersSegmentIsLeftAlone()
    {
        QVERIFY(startPeer());
        const QString file = QSharedMemory(key).nativeKey();
        QVERIFY(QFile::exists(file));
        {
            SharedSegment second;
            QVERIFY(!second.create(key, 1024));
            QCOMPARE(second.error(), QSharedMemory::AlreadyExists);
        }
        QVERIFY(QFile::exists(file));
        SharedSegment other;
        QVERIFY(other.attach(key, 1024));
        QCOMPARE(other.write("2: 05"), SegmentResult::Ok);
        QVERIFY(waitUntil([&] { return peer->requests() == QList<QByteArray>{"2: 05"}; }, 3000));
    }

    // The mailbox gone once both sides are, whichever ends first and however.
    // The first to end is a process of its own: the engine's side or
    // Relvane's on plain QSharedMemory (testing/sim/mailbox), or an owner or
    // peer on SharedSegment (corvalde-segment-holder). This test's
    // SharedSegment is the other side: at its next lock after the first has
    // gone it is alone, its segment marked to go with it and the key files
    // and semaphore gone already (so that nothing stays whatever ends it
    // then), and its detach takes the segment.
    void mailboxGoesWithBothSides_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<int>("signal"); // 0: its own quit
        const QStringList sides{QStringLiteral("simulated owner"), QStringLiteral("simulated peer"),
                                QStringLiteral("owner"), QStringLiteral("peer")};
        for (const QString &side : sides) {
            QTest::newRow(qPrintable(side + QStringLiteral(", own quit"))) << side << 0;
            QTest::newRow(qPrintable(side + QStringLiteral(", SIGTERM"))) << side << int(SIGTERM);
            QTest::newRow(qPrintable(side + QStringLiteral(", SIGKILL"))) << side << int(SIGKILL);
        }
    }
    void mailboxGoesWithBothSides()
    {
#ifndef Q_OS_LINUX
        QSKIP("System V segments and semaphores are looked at");
#else
        QFETCH(QString, first);
        QFETCH(int, signal);
        const bool firstOwns = first.endsWith(QLatin1String("owner"));
        const bool simulated = first.startsWith(QLatin1String("simulated"));
        corvalde::testing::TempFolder folder;
        SharedSegment ours;
        LineProcess holder;
        corvalde::ChildProcess child; // Relvane's side, started as the engine starts Relvane
        QProcess *process = nullptr;
        if (firstOwns) {
            if (simulated) {
                QVERIFY(startPeer());
                process = &peer->proc;
            } else {
                QVERIFY(holder.start(QStringLiteral("corvalde-segment-holder"),
                                     {QStringLiteral("create"), key, QStringLiteral("1024")}, "ready"));
                process = &holder.proc;
            }
            QVERIFY(ours.attach(key, 1024));
        } else {
            QVERIFY2(ours.create(key, 1024), qPrintable(ours.errorString()));
            if (simulated) {
                const QString program = folder.filePath(QStringLiteral("Relvane"));
                QVERIFY(QFile::copy(corvalde::testing::builtProgram(QStringLiteral("corvalde-mailbox-child")), program));
                child.start(program, {QStringLiteral("ENG"), key, QStringLiteral("Tessiva"), QStringLiteral("1.2")});
                QVERIFY(waitUntil([&] { return folder.readFile(QStringLiteral("mailbox-child.log")).contains("attached\n"); },
                                  5000));
                process = &child;
            } else {
                QVERIFY(holder.start(QStringLiteral("corvalde-segment-holder"),
                                     {QStringLiteral("attach"), key, QStringLiteral("1024")}, "ready"));
                process = &holder.proc;
            }
        }
        // Both sides on it: found by its key, its files and semaphore there.
        const MailboxIpc ipc = mailboxIpcOf(key);
        QVERIFY(ipc.segmentId >= 0);
        QVERIFY(ipc.semaphoreId >= 0);
        QCOMPARE(mailboxLeft(ipc), "segment " + QByteArray::number(ipc.segmentId) + " attached 2; semaphore "
                                       + QByteArray::number(ipc.semaphoreId) + "; key file "
                                       + QFile::encodeName(QFileInfo(ipc.segmentFile).fileName()) + "; key file "
                                       + QFile::encodeName(QFileInfo(ipc.semaphoreFile).fileName()));
        // A simulated peer quits on the engine's "Exit"; the others are told to.
        if (signal != 0)
            QCOMPARE(::kill(pid_t(process->processId()), signal), 0);
        else if (simulated && !firstOwns)
            QCOMPARE(ours.write("0: Exit"), SegmentResult::Ok);
        else
            process->write("quit\n");
        QVERIFY(process->waitForFinished(5000));

        QVERIFY(ours.lock(1000));
        ours.unlock();
        QCOMPARE(mailboxLeft(ipc), "segment " + QByteArray::number(ipc.segmentId) + " attached 1 marked");
        // Alone, it goes on as a mailbox.
        QCOMPARE(ours.write("0: alone"), SegmentResult::Ok);
        QByteArray message;
        QCOMPARE(ours.take(&message), SegmentResult::Ok);
        QCOMPARE(message, QByteArray("0: alone"));
        ours.detach();
        QVERIFY2(mailboxLeft(ipc).isEmpty(), mailboxLeft(ipc).constData());
#endif
    }

    // A new peer for an owner whose peer has gone: the old segment is no
    // longer found by its key; reopen() makes a fresh one that holds what the
    // old one did, and that segment goes with its two sides in turn.
    void reopenedForTheNextPeer()
    {
#ifndef Q_OS_LINUX
        QSKIP("QSharedMemory's segment is found by its key as long as it lives");
#endif
        SharedSegment owner;
        QVERIFY2(owner.create(key, 1024), qPrintable(owner.errorString()));
        QVERIFY(owner.reopen()); // still waiting for its peer: nothing to do
        {
            SharedSegment peer;
            QVERIFY(peer.attach(key, 1024));
            QCOMPARE(peer.write("2: 01"), SegmentResult::Ok);
        }
        const MailboxIpc old = mailboxIpcOf(key);
        QCOMPARE(old.segmentId, -1); // its key files went with the peer
        SharedSegment late;
        QVERIFY(!late.attach(key, 1024));
        QCOMPARE(late.error(), QSharedMemory::NotFound);

        QVERIFY2(owner.reopen(), qPrintable(owner.errorString()));
        const MailboxIpc fresh = mailboxIpcOf(key);
        QVERIFY(fresh.segmentId >= 0);
        QVERIFY(fresh.semaphoreId >= 0);
        SharedSegment next;
        QVERIFY(next.attach(key, 1024));
        QByteArray message;
        QCOMPARE(owner.take(&message), SegmentResult::Ok);
        QCOMPARE(message, QByteArray("2: 01"));
        QCOMPARE(next.write("2: 02"), SegmentResult::Ok);
        QCOMPARE(owner.take(&message), SegmentResult::Ok);
        QCOMPARE(message, QByteArray("2: 02"));
        next.detach();
        owner.detach();
        QVERIFY2(mailboxLeft(fresh).isEmpty(), mailboxLeft(fresh).constData());
    }

    void lockOfAStoppedPeerTimesOut()
    {
#ifndef Q_OS_UNIX
        QSKIP("needs SIGSTOP");
#else
        QVERIFY(startPeer());
        SharedSegment segment;
        QVERIFY(segment.attach(key, 1024));
        peer->command("lock");
        QVERIFY(peer->waitLine("locked"));
        const pid_t pid = pid_t(peer->proc.processId());
        QCOMPARE(::kill(pid, SIGSTOP), 0);

        QElapsedTimer timer;
        timer.start();
        QVERIFY(!segment.lock(150));
        const qint64 waited = timer.elapsed();
        QVERIFY2(waited >= 140 && waited < 2000, qPrintable(QString::number(waited)));
        QCOMPARE(segment.write("2: 01", 50), SegmentResult::LockTimeout);
        QByteArray message;
        QCOMPARE(segment.take(&message, {}, 50), SegmentResult::LockTimeout);

        // Woken and let go: the next try gets the lock, and the write goes through.
        QCOMPARE(::kill(pid, SIGCONT), 0);
        peer->command("unlock");
        QVERIFY(peer->waitLine("unlocked"));
        QVERIFY(waitUntil([&] { return segment.write("2: 01", 50) == SegmentResult::Ok; }, 3000));
        QVERIFY(waitUntil([&] { return peer->requests() == QList<QByteArray>{"2: 01"}; }, 3000));
        QVERIFY(segment.lock(1000));
        segment.unlock();
#endif
    }

    void messageLargerThanTheSegmentIsRefused_data()
    {
        QTest::addColumn<int>("segmentSize"); // the segment as the owner made it
        QTest::addColumn<int>("maxSize");     // what this side uses of it
        QTest::newRow("1024-byte mailbox") << 1024 << 1024;
        QTest::newRow("a smaller segment than the mailbox") << 16 << 1024;
        QTest::newRow("a larger segment than the mailbox") << 4096 << 1024;
    }
    void messageLargerThanTheSegmentIsRefused()
    {
        QFETCH(int, segmentSize);
        QFETCH(int, maxSize);
        SharedSegment owner;
        QVERIFY2(owner.create(key, segmentSize), qPrintable(owner.errorString()));
        QVERIFY(owner.lock());
        memset(owner.data(), 0, size_t(segmentSize));
        owner.data()[segmentSize - 1] = 'z'; // a guard past what fits
        owner.unlock();

        SharedSegment segment;
        QVERIFY(segment.attach(key, maxSize));
        const int room = qMin(segmentSize, maxSize) - 1;
        QCOMPARE(segment.capacity(), room);
        QCOMPARE(segment.write(QByteArray(room + 1, 'x')), SegmentResult::TooLarge);
        QVERIFY(owner.lock());
        QCOMPARE(static_cast<const char *>(owner.constData())[0], '\0');
        owner.unlock();
        QCOMPARE(segment.write(QByteArray(room, 'x')), SegmentResult::Ok);
        QVERIFY(owner.lock());
        const char *bytes = static_cast<const char *>(owner.constData());
        QCOMPARE(QByteArray(bytes, room), QByteArray(room, 'x'));
        QCOMPARE(bytes[room], '\0');
        if (segmentSize > maxSize)
            QCOMPARE(bytes[segmentSize - 1], 'z');
        owner.unlock();
        QCOMPARE(segment.write("more"), SegmentResult::Busy);
        // A segment without a zero is cleared, never read past its end.
        QVERIFY(owner.lock());
        memset(owner.data(), 'q', size_t(segmentSize));
        owner.unlock();
        QByteArray message;
        QCOMPARE(segment.take(&message), SegmentResult::Unterminated);
        QCOMPARE(segment.take(&message), SegmentResult::Empty);
    }

    // The peer sends "1: " lines and takes "2: " lines; this side takes the
    // "1: " lines and writes "2: " lines, both only into an empty segment.
    void burstInBothDirections()
    {
        QVERIFY(startPeer());
        SharedSegment segment;
        QVERIFY(segment.attach(key, 1024));
        constexpr int kCount = 60;
        QList<QByteArray> sent, received;
        for (int i = 0; i < kCount; ++i)
            peer->command("send 1: answer " + QByteArray::number(i));
        int next = 0;
        QElapsedTimer timer;
        timer.start();
        const auto ours = [](const QByteArray &l) { return l.startsWith("1: "); };
        while ((received.size() < kCount || peer->requests().size() < kCount) && timer.elapsed() < 20000) {
            QByteArray message;
            if (segment.take(&message, ours) == SegmentResult::Ok)
                received.append(message);
            if (next < kCount) {
                const QByteArray line = "2: request " + QByteArray::number(next);
                if (segment.write(line) == SegmentResult::Ok) {
                    sent.append(line);
                    ++next;
                }
            }
            QTest::qWait(1);
        }
        QList<QByteArray> expectedAnswers;
        for (int i = 0; i < kCount; ++i)
            expectedAnswers.append("1: answer " + QByteArray::number(i));
        QCOMPARE(received, expectedAnswers);
        QCOMPARE(peer->requests(), sent);
        QCOMPARE(sent.size(), kCount);
    }
};

CORVALDE_TEST_MAIN(TestCommonIpc)
#include "tst_common_ipc.moc"
