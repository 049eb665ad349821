// The mailbox mechanics between two processes: this test on one side,
// corvalde-mailbox-peer (written apart from the production classes, on plain
// QSharedMemory) on the other.
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSharedMemory>

#include <csignal>
#include <ctime>

#ifdef Q_OS_LINUX
#include <unistd.h>
#include <sys/ipc.h>
#include <sys/sem.h>
#include <sys/shm.h>
#endif

#include "common/core/childprocess.h"
#include "common/ipc/sharedsegment.h"
#include "testing/sim/mailbox/peerprocess.h"
#include "testing/support/foreignentries.h"
#include "testing/support/lineprocess.h"
#include "testing/support/processes.h"
#include "testing/support/processrunner.h"
#include "testing/support/signalwait.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"

using corvalde::SegmentResult;
using corvalde::SharedSegment;
using corvalde::sim::PeerProcess;
using corvalde::testing::ForeignEntries;
using corvalde::testing::LineProcess;
using corvalde::testing::MailboxIpc;
using corvalde::testing::mailboxIpcOf;
using corvalde::testing::mailboxLeft;
using corvalde::testing::TempFolder;
using corvalde::testing::uniqueName;
using corvalde::testing::waitUntil;

namespace {

#ifdef Q_OS_LINUX
// A mailbox whole and waiting or shared: its segment with n attached, its
// semaphore and its two key files, as mailboxLeft() says it.
QByteArray wholeMailbox(const MailboxIpc &ipc, int attached)
{
    return "segment " + QByteArray::number(ipc.segmentId) + " attached " + QByteArray::number(attached)
           + "; semaphore " + QByteArray::number(ipc.semaphoreId) + "; key file "
           + QFile::encodeName(QFileInfo(ipc.segmentFile).fileName()) + "; key file "
           + QFile::encodeName(QFileInfo(ipc.semaphoreFile).fileName());
}

qint64 monotonicNs()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

QByteArray linkOf(const char *path)
{
    char target[256];
    const ssize_t n = ::readlink(path, target, sizeof target);
    return n > 0 ? QByteArray(target, int(n)) : QByteArray();
}

// What the mailbox layer writes into a key file it makes, written here as a
// forger would: the key, a maker whose number a later process has taken
// (start time 1: gone), and this process's IPC and pid namespaces.
QByteArray recordOfAGoneMaker(const QString &key, qint64 pid)
{
    return "corvalde mailbox\n" + key.toUtf8() + '\n' + QByteArray::number(pid) + " 1\n"
           + linkOf("/proc/self/ns/ipc") + ' ' + linkOf("/proc/self/ns/pid") + '\n';
}
#endif

// corvalde-segment-holder serve: one SharedSegment in a process of its own,
// doing what it is told line by line.
struct Holder : LineProcess
{
    bool start() { return LineProcess::start(QStringLiteral("corvalde-segment-holder"), {QStringLiteral("serve")}, "ready"); }
    // The answer to c: the first line after it.
    QByteArray answer(const QByteArray &c)
    {
        const int before = lines.size();
        command(c);
        waitUntil([&] { return lines.size() > before; });
        return lines.value(before);
    }
};

} // namespace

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

    // Row "unfinished": an owner killed between making its semaphore and
    // setting it leaves the semaphore at 0 under its key file; the next
    // create() of the key takes it over and works. One in use (at 0 because
    // it is held) is not taken over: that create() waits for the lock in vain.
    void unfinishedSemaphoreIsTakenOver_data()
    {
        QTest::addColumn<bool>("held"); // taken by a living process, not unfinished
        QTest::newRow("never set") << false;
        QTest::newRow("held by a living process") << true;
    }
    void unfinishedSemaphoreIsTakenOver()
    {
#ifndef Q_OS_LINUX
        QSKIP("System V semaphores are made by hand");
#else
        QFETCH(bool, held);
        const MailboxIpc names = mailboxIpcOf(key);
        QFile file(names.semaphoreFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const key_t semaphoreKey = ::ftok(QFile::encodeName(names.semaphoreFile).constData(), 'Q');
        const int left = ::semget(semaphoreKey, 1, 0600 | IPC_CREAT | IPC_EXCL);
        QVERIFY(left >= 0);
        if (held) {
            union {
                int val;
                semid_ds *buf;
                unsigned short *array;
            } one;
            one.val = 1;
            QCOMPARE(::semctl(left, 0, SETVAL, one), 0);
            sembuf take{0, -1, SEM_UNDO};
            QCOMPARE(::semop(left, &take, 1), 0);
        }
        QCOMPARE(::semctl(left, 0, GETVAL), 0);

        SharedSegment owner;
        if (held) {
            QVERIFY(!owner.create(key, 1024));
            QCOMPARE(owner.error(), QSharedMemory::LockError);
            QCOMPARE(::semctl(left, 0, GETVAL), 0); // still there, still held
            sembuf give{0, 1, SEM_UNDO};
            QCOMPARE(::semop(left, &give, 1), 0);
        }
        QVERIFY2(owner.create(key, 1024), qPrintable(owner.errorString()));
        const MailboxIpc ipc = mailboxIpcOf(key);
        QVERIFY(ipc.semaphoreId >= 0);
        if (!held)
            QVERIFY(::semctl(left, 0, GETVAL) < 0); // taken over: a new one in its place
        SharedSegment peerSide;
        QVERIFY(peerSide.attach(key, 1024));
        QCOMPARE(peerSide.write("2: after"), SegmentResult::Ok);
        QByteArray message;
        QCOMPARE(owner.take(&message), SegmentResult::Ok);
        QCOMPARE(message, QByteArray("2: after"));
        QVERIFY(owner.lock());
        QVERIFY(!peerSide.lock(0));
        owner.unlock();
        QCOMPARE(mailboxLeft(ipc), wholeMailbox(ipc, 2));
        peerSide.detach();
        owner.detach();
        QVERIFY2(mailboxLeft(ipc).isEmpty(), mailboxLeft(ipc).constData());
#endif
    }

    // Row "starting": two owners create one key at the same moment, 300
    // rounds. One wins; the other meets "already exists" and removes nothing
    // of the winner's: its key files and semaphore stay, a peer attaches and
    // talks to it, and the lock keeps the two apart both ways.
    void twoOwnersOfOneKeyAtOnce()
    {
#ifndef Q_OS_LINUX
        QSKIP("System V segments and semaphores are looked at");
#else
        constexpr int kRounds = 300;
        Holder first;
        Holder second;
        QVERIFY(first.start());
        QVERIFY(second.start());
        for (int round = 1; round <= kRounds; ++round) {
            const QByteArray label = "round " + QByteArray::number(round) + ": ";
            const QByteArray roundKey = uniqueName(QStringLiteral("common_ipc_race")).toUtf8();
            const QByteArray at = QByteArray::number(monotonicNs() + 3000000);
            const int firstBefore = first.lines.size();
            const int secondBefore = second.lines.size();
            first.command("create " + roundKey + " 1024 AT " + at);
            second.command("create " + roundKey + " 1024 AT " + at);
            QVERIFY(waitUntil([&] { return first.lines.size() > firstBefore && second.lines.size() > secondBefore; }));
            const QByteArray firstSaid = first.lines.at(firstBefore);
            const QByteArray secondSaid = second.lines.at(secondBefore);
            const bool firstWon = firstSaid == "created";
            Holder &winner = firstWon ? first : second;
            const QByteArray loserSaid = firstWon ? secondSaid : firstSaid;
            QVERIFY2((firstSaid == "created") != (secondSaid == "created"), label + firstSaid + " / " + secondSaid);
            QVERIFY2(loserSaid.startsWith("error " + QByteArray::number(int(QSharedMemory::AlreadyExists)) + ' '),
                     label + loserSaid);

            const MailboxIpc ipc = mailboxIpcOf(QString::fromUtf8(roundKey));
            QVERIFY2(ipc.segmentId >= 0 && ipc.semaphoreId >= 0, label + mailboxLeft(ipc));
            QCOMPARE(mailboxLeft(ipc), wholeMailbox(ipc, 1));
            SharedSegment peerSide;
            QVERIFY2(peerSide.attach(QString::fromUtf8(roundKey), 1024), label + peerSide.errorString().toUtf8());
            QCOMPARE(peerSide.write("2: round"), SegmentResult::Ok);
            QCOMPARE(winner.answer("take"), QByteArray("took 2: round"));
            QCOMPARE(winner.answer("lock 1000"), QByteArray("locked"));
            QVERIFY2(!peerSide.lock(0), label + "both held the lock");
            QCOMPARE(winner.answer("unlock"), QByteArray("unlocked"));
            QVERIFY(peerSide.lock(1000));
            QCOMPARE(winner.answer("lock 0"), QByteArray("lock-timeout"));
            peerSide.unlock();
            QCOMPARE(mailboxLeft(ipc), wholeMailbox(ipc, 2));
            QCOMPARE(winner.answer("detach"), QByteArray("detached"));
            peerSide.detach();
            QVERIFY2(mailboxLeft(ipc).isEmpty(), label + mailboxLeft(ipc));
        }
#endif
    }

    // Row "waiting", a second owner: a key a living owner holds. create()
    // says "already exists" and leaves the owner's segment and its key file
    // where they are, still exchanging.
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

    // Rows "shared" and "alone": the mailbox gone once both sides are,
    // whichever ends first and however.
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

    // Row "shared", its peer killed: the owner's reopen() right after it
    // learns that the peer has gone, so the next peer gets a mailbox that
    // the owner's next polls keep (the engine polls while Relvane starts).
    void reopenRightAfterAKilledPeer()
    {
#ifndef Q_OS_LINUX
        QSKIP("QSharedMemory's segment is found by its key as long as it lives");
#else
        SharedSegment owner;
        QVERIFY2(owner.create(key, 1024), qPrintable(owner.errorString()));
        MailboxIpc last;
        for (int run = 1; run <= 5; ++run) {
            const QByteArray label = "run " + QByteArray::number(run) + ": ";
            QVERIFY(owner.reopen()); // after the run before, whose peer quit
            Holder killed;
            QVERIFY(killed.start());
            QCOMPARE(killed.answer("attach " + key.toUtf8() + " 1024"), QByteArray("attached"));
            const MailboxIpc old = mailboxIpcOf(key);
            QCOMPARE(mailboxLeft(old), wholeMailbox(old, 2));
            QCOMPARE(::kill(pid_t(killed.proc.processId()), SIGKILL), 0);
            QVERIFY(killed.proc.waitForFinished(5000));
            QVERIFY2(owner.reopen(), label + owner.errorString().toUtf8());
            // The owner's polls while the next peer starts.
            for (int poll = 0; poll < 5; ++poll) {
                QVERIFY(owner.lock());
                owner.unlock();
            }
            Holder next;
            QVERIFY(next.start());
            QCOMPARE(next.answer("attach " + key.toUtf8() + " 1024"), QByteArray("attached"));
            QCOMPARE(next.answer("write 1: next " + QByteArray::number(run)), QByteArray("written 0"));
            QByteArray message;
            QCOMPARE(owner.take(&message), SegmentResult::Ok);
            QCOMPARE(message, "1: next " + QByteArray::number(run));
            // The killed peer's segment has gone, with the owner's mapping of it.
            last = mailboxIpcOf(key);
            QVERIFY(last.segmentId != old.segmentId);
            shmid_ds state{};
            QVERIFY2(::shmctl(old.segmentId, IPC_STAT, &state) != 0, label + "the old segment is still there");
            next.command("quit");
            QVERIFY(next.proc.waitForFinished(5000));
        }
        owner.detach();
        QVERIFY2(mailboxLeft(last).isEmpty(), mailboxLeft(last).constData());
#endif
    }

    // Row "alone", a late peer: a new peer for an owner whose peer has gone.
    // The old segment is no longer found by its key; reopen() makes a fresh
    // one that holds what the old one did, and that segment goes with its two
    // sides in turn.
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

    // Row "left over": an owner killed before any peer came leaves its
    // segment with nothing attached, its semaphore and both key files, under
    // a key no later create() uses. The next program that opens a mailbox
    // (an owner of another key, or a peer of another mailbox) removes it
    // before it goes on; nothing else cleans up in between. Ten runs.
    void ownerKilledBeforeAnyPeer_data()
    {
        QTest::addColumn<bool>("nextCreates"); // else the next program attaches
        QTest::newRow("the next program creates a mailbox") << true;
        QTest::newRow("the next program attaches to one") << false;
    }
    void ownerKilledBeforeAnyPeer()
    {
#ifndef Q_OS_LINUX
        QSKIP("System V segments and semaphores are looked at");
#else
        QFETCH(bool, nextCreates);
        for (int run = 1; run <= 10; ++run) {
            const QByteArray label = "run " + QByteArray::number(run) + ": ";
            const QString runKey = uniqueName(QStringLiteral("common_ipc_killed"));
            LineProcess owner;
            QVERIFY2(owner.start(QStringLiteral("corvalde-segment-holder"),
                                 {QStringLiteral("create"), runKey, QStringLiteral("1024")}, "ready"),
                     label + owner.lines.join(' '));
            const MailboxIpc ipc = mailboxIpcOf(runKey);
            QVERIFY(ipc.segmentId >= 0 && ipc.semaphoreId >= 0);
            QCOMPARE(mailboxLeft(ipc), wholeMailbox(ipc, 1));
            QCOMPARE(::kill(pid_t(owner.proc.processId()), SIGKILL), 0);
            QVERIFY(owner.proc.waitForFinished(5000));
            // What the kernel keeps of it.
            QCOMPARE(mailboxLeft(ipc), wholeMailbox(ipc, 0));

            SharedSegment other; // the mailbox the next program attaches to
            QStringList args{QStringLiteral("create"), uniqueName(QStringLiteral("common_ipc_next")), QStringLiteral("1024")};
            if (!nextCreates) {
                QVERIFY2(other.create(uniqueName(QStringLiteral("common_ipc_other")), 1024), qPrintable(other.errorString()));
                args = QStringList{QStringLiteral("attach"), other.key(), QStringLiteral("1024")};
            }
            LineProcess next;
            QVERIFY2(next.start(QStringLiteral("corvalde-segment-holder"), args, "ready"), label + next.lines.join(' '));
            QVERIFY2(mailboxLeft(ipc).isEmpty(), label + "left: " + mailboxLeft(ipc));
            next.stop();
        }
#endif
    }

    // Row "left over", a second owner: a crashed owner's segment (the
    // engine's side on plain QSharedMemory, testing/sim/mailbox) is reclaimed.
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

    // Row "left over", of other keys: crashed owners' segments, their key
    // files gone, under the system keys that the next files of the folder get
    // (16 bits of their inodes): the creator reclaims those in its way instead
    // of failing with "already exists". In an IPC namespace of its own
    // (corvalde-ipc-collision), so that those leftovers meet no other test.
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

    // Row "left over", the sweep's bounds: it takes nothing in use and
    // nothing of another program. A living owner's waiting mailbox, and a
    // killed owner's on plain QSharedMemory (its key file holds nothing of
    // ours), stay.
    void leftoversSweepTakesOnlyItsOwn()
    {
#ifndef Q_OS_LINUX
        QSKIP("System V segments and semaphores are looked at");
#else
        LineProcess living;
        const QString livingKey = uniqueName(QStringLiteral("common_ipc_living"));
        QVERIFY(living.start(QStringLiteral("corvalde-segment-holder"),
                             {QStringLiteral("create"), livingKey, QStringLiteral("1024")}, "ready"));
        QVERIFY(startPeer()); // the plain one, on key
        QCOMPARE(::kill(pid_t(peer->proc.processId()), SIGKILL), 0);
        QVERIFY(peer->proc.waitForFinished(5000));
        const MailboxIpc waiting = mailboxIpcOf(livingKey);
        const MailboxIpc plain = mailboxIpcOf(key);
        QCOMPARE(mailboxLeft(waiting), wholeMailbox(waiting, 1));
        QVERIFY(plain.segmentId >= 0);
        const QByteArray plainLeft = mailboxLeft(plain);
        QVERIFY(plainLeft.startsWith("segment " + QByteArray::number(plain.segmentId) + " attached 0;"));

        LineProcess next;
        QVERIFY(next.start(QStringLiteral("corvalde-segment-holder"),
                           {QStringLiteral("create"), uniqueName(QStringLiteral("common_ipc_next")), QStringLiteral("1024")},
                           "ready"));
        QCOMPARE(mailboxLeft(waiting), wholeMailbox(waiting, 1));
        QCOMPARE(mailboxLeft(plain), plainLeft);
        next.stop();
        living.stop();
        QVERIFY2(mailboxLeft(waiting).isEmpty(), mailboxLeft(waiting).constData());
        // The plain one's, by hand, after the check.
        ::shmctl(plain.segmentId, IPC_RMID, nullptr);
        ::semctl(plain.semaphoreId, 0, IPC_RMID);
        QFile::remove(plain.segmentFile);
        QFile::remove(plain.semaphoreFile);
#endif
    }

    // Row "left over", in a folder that is every user's: an entry named as a
    // key file that this layer could not have made (no regular file of this
    // user, or longer than a record) is passed over without a wait and never
    // removed, nor anything under its system key; the sweep goes on past it.
    // Each row beside a living mailbox of ours and a killed owner's that is
    // left over (which goes): a create() of a new key and an attach() to the
    // living one, each the first of its program, within a second.
    void sweepPassesOverOthersEntries_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::newRow("a FIFO") << QByteArray("fifo");
        QTest::newRow("a socket") << QByteArray("socket");
        QTest::newRow("a symlink to a file outside the folder") << QByteArray("link");
        QTest::newRow("a dangling symlink") << QByteArray("dangling");
        QTest::newRow("another user's files with a forged record of a dead maker, over a left-over segment")
            << QByteArray("other user");
        QTest::newRow("a 1 MB file that begins with a record") << QByteArray("long");
        QTest::newRow("a file of garbage") << QByteArray("garbage");
    }
    void sweepPassesOverOthersEntries()
    {
#ifndef Q_OS_LINUX
        QSKIP("System V segments and semaphores are looked at");
#else
        constexpr int kWithinMs = 1000;
        QFETCH(QByteArray, entry);
        // Ours, before anything is planted: a living mailbox, and a left-over one.
        LineProcess living;
        const QString livingKey = uniqueName(QStringLiteral("common_ipc_living"));
        QVERIFY(living.start(QStringLiteral("corvalde-segment-holder"),
                             {QStringLiteral("create"), livingKey, QStringLiteral("1024")}, "ready"));
        const QString leftKey = uniqueName(QStringLiteral("common_ipc_left"));
        {
            LineProcess killed;
            QVERIFY(killed.start(QStringLiteral("corvalde-segment-holder"),
                                 {QStringLiteral("create"), leftKey, QStringLiteral("1024")}, "ready"));
            QCOMPARE(::kill(pid_t(killed.proc.processId()), SIGKILL), 0);
            QVERIFY(killed.proc.waitForFinished(5000));
        }
        const MailboxIpc waiting = mailboxIpcOf(livingKey);
        const MailboxIpc left = mailboxIpcOf(leftKey);
        QCOMPARE(mailboxLeft(left), wholeMailbox(left, 0));

        const QString plantedKey = uniqueName(QStringLiteral("common_ipc_planted"));
        const QString planted = mailboxIpcOf(plantedKey).segmentFile;
        ForeignEntries entries;
        TempFolder outside; // a folder below the temporary one: the sweep looks at the top only
        MailboxIpc plain;   // the other user's left over: a killed owner on plain QSharedMemory
        const auto removePlain = qScopeGuard([&] {
            if (plain.segmentId >= 0)
                ::shmctl(plain.segmentId, IPC_RMID, nullptr);
            if (plain.semaphoreId >= 0)
                ::semctl(plain.semaphoreId, 0, IPC_RMID);
        });
        bool made = false;
        if (entry == "fifo") {
            made = entries.addFifo(planted);
        } else if (entry == "socket") {
            made = entries.addSocket(planted);
        } else if (entry == "link") {
            const QString target = outside.writeFile(QStringLiteral("record"), recordOfAGoneMaker(plantedKey, ::getpid()));
            made = entries.addExisting(target) && entries.addSymlink(planted, target);
        } else if (entry == "dangling") {
            made = entries.addSymlink(planted, outside.filePath(QStringLiteral("nothing")));
        } else if (entry == "long") {
            QByteArray bytes = recordOfAGoneMaker(plantedKey, ::getpid());
            bytes += QByteArray((1 << 20) - bytes.size(), 'x');
            made = entries.addFile(planted, bytes);
        } else if (entry == "garbage") {
            QByteArray bytes;
            for (int i = 0; i < 1000; ++i)
                bytes += char((i * 7919 + 13) % 256);
            made = entries.addFile(planted, bytes);
        } else if (entry == "other user") {
            PeerProcess owner;
            QVERIFY(owner.start(plantedKey));
            const qint64 pid = owner.proc.processId();
            QCOMPARE(::kill(pid_t(pid), SIGKILL), 0);
            QVERIFY(owner.proc.waitForFinished(5000));
            plain = mailboxIpcOf(plantedKey);
            QVERIFY(plain.segmentId >= 0 && plain.semaphoreId >= 0);
            for (const QString &file : {plain.segmentFile, plain.semaphoreFile}) {
                QFile keyFile(file); // rewritten in place: its inode, and so its system key, stays
                QVERIFY(keyFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
                QVERIFY(keyFile.write(recordOfAGoneMaker(plantedKey, pid)) > 0);
                keyFile.close();
                if (::chown(QFile::encodeName(file).constData(), 65534, 65534) != 0) {
                    QFile::remove(plain.segmentFile);
                    QFile::remove(plain.semaphoreFile);
                    QSKIP("the files of another user are made by root only (chown to 65534 refused)");
                }
            }
            made = entries.addExisting(plain.segmentFile) && entries.addExisting(plain.semaphoreFile);
        }
        QVERIFY2(made, qPrintable(entries.error()));
        const QByteArray plainLeft = mailboxLeft(plain);

        // Each the first create() or attach() of its program: each sweeps.
        QElapsedTimer clock;
        clock.start();
        LineProcess creator;
        QVERIFY2(creator.start(QStringLiteral("corvalde-segment-holder"),
                               {QStringLiteral("create"), uniqueName(QStringLiteral("common_ipc_next")),
                                QStringLiteral("1024")},
                               "ready"),
                 "no create() in 5 s");
        QVERIFY2(clock.elapsed() < kWithinMs, qPrintable(QStringLiteral("create() took %1 ms").arg(clock.elapsed())));
        clock.restart();
        LineProcess attacher;
        QVERIFY2(attacher.start(QStringLiteral("corvalde-segment-holder"),
                                {QStringLiteral("attach"), livingKey, QStringLiteral("1024")}, "ready"),
                 "no attach() in 5 s");
        QVERIFY2(clock.elapsed() < kWithinMs, qPrintable(QStringLiteral("attach() took %1 ms").arg(clock.elapsed())));

        QCOMPARE(entries.changed(), QByteArray());
        QCOMPARE(mailboxLeft(plain), plainLeft);
        QCOMPARE(mailboxLeft(waiting), wholeMailbox(waiting, 2));
        QVERIFY2(mailboxLeft(left).isEmpty(), mailboxLeft(left).constData());
        attacher.stop();
        creator.stop();
        living.stop();
        QVERIFY2(mailboxLeft(waiting).isEmpty(), mailboxLeft(waiting).constData());
#endif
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
