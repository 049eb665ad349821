/*
 * Drives a Transmitter against simulated devices on pseudo-terminals and checks its port states,
 * answers, log copies and port lists. Before each test init starts a fog generator simulator,
 * opens its port through the link and waits for state 0, so a test begins with an open port and
 * one recorded state, and the counts in the tests build on that. Requests go in through
 * link.queue; the outcome is read from two sides, sim->requests() for what reached the device and
 * link.rec for what was signalled. Signals come from another thread, so a test waits for a
 * condition before it compares, and uses settle to show that nothing more comes. The link has to
 * stop before the simulator whose port it holds is destroyed.
 */
#include <QFile>
#include <QtEndian>

#include <cstdio>

#include "common/serial/serialports.h"
#include "nebrix/link/protocol_boot.h"
#include "nebrix/link/protocol_grelt_t.h"
#include "nebrix/tests/transmitter_fixture.h"
#include "testing/sim/boot/bootloadersim.h"
#include "testing/sim/fog/foggeneratorsim.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"

using corvalde::sim::BootLoaderSim;
using corvalde::sim::FogGeneratorSim;
using corvalde::sim::SimDevice;
using corvalde::testing::settle;
using corvalde::testing::waitUntil;
using P = protocol_Grelt_T;

// The transmitter in its thread on a pseudo-terminal, the fog generator on the master.
class TestNebrixTransmitter : public QObject
{
    Q_OBJECT

    std::unique_ptr<FogGeneratorSim> sim;
    // Declared after sim, so it is destroyed before it: members go in reverse order, and the link
    // must let go of the port first.
    LinkFixture link;
    P protocol;

    // Replaces whatever s held. The error is printed here because the caller's QVERIFY would show
    // just the failed expression; s stays set even when the start fails.
    bool startSim(std::unique_ptr<FogGeneratorSim> &s)
    {
        s = std::make_unique<FogGeneratorSim>();
        QString error;
        if (!s->start(&error)) {
            qWarning() << error;
            return false;
        }
        return true;
    }
    // A record in flight for about ms, so that what is queued meanwhile waits.
    void holdLink(int ms)
    {
        // The delay goes back to zero once the simulator has the status request, so the records
        // queued behind it are answered without it. Call this before any other request of the
        // test, since the wait is for exactly one request. A QVERIFY that fails in here leaves
        // this helper, not the test that called it.
        sim->setAnswerDelay(ms);
        link.queue(protocol.getRequestReadStatus());
        QVERIFY(waitUntil([&] { return sim->requests().size() == 1; }));
        sim->setAnswerDelay(0);
    }
    static quint8 commandOf(const QByteArray &frame) { return frame.size() > 3 ? quint8(frame.at(3)) : 0; }

private slots:
    // The 7200 s checked in clockRequestReturnsTheDeviceTime come from this zone. In UTC both
    // clocks would agree, and a stamp taken from the wrong one would pass.
    void initTestCase() { QVERIFY(useZoneTwoHoursEast()); }

    void init()
    {
        QVERIFY(startSim(sim));
        link.start(false);
        link.choose(sim->portPath());
        // Waiting here puts exactly one state on record before the test body runs; tests that look
        // for a second state, or for no further one, count from it.
        QVERIFY(link.waitState(0));
    }
    void cleanup()
    {
        link.stop();
        sim.reset();
    }

    void choosingThePortReportsItChecked()
    {
        QCOMPARE(link.rec->states.size(), 1);
        QCOMPARE(link.rec->states.first().first, QStringLiteral("Порт проверен"));
        QCOMPARE(link.rec->states.first().second, QStringLiteral("background-color: rgb(100, 200, 100);"));
    }

    void stateTexts_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("style");
        const QString green = QStringLiteral("background-color: rgb(100, 200, 100);");
        const QString yellow = QStringLiteral("background-color: rgb(225, 200, 0);");
        const QString red = QStringLiteral("background-color: rgb(220, 100, 100);");
        QTest::newRow("0") << 0 << "Порт проверен" << green;
        QTest::newRow("1") << 1 << "Не установлен!!!" << yellow;
        QTest::newRow("2") << 2 << "Ошибка создания порта" << red;
        QTest::newRow("3") << 3 << "Ошибка открытия порта" << red;
        QTest::newRow("4") << 4 << "Порт не найден" << red;
        QTest::newRow("5") << 5 << "???" << yellow;
        QTest::newRow("-1") << -1 << "???" << yellow;
    }
    void stateTexts()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        QFETCH(QString, style);
        QCOMPARE(Transmitter::statePortText(code), text);
        QCOMPARE(Transmitter::statePortStyle(code), style);
    }

    void choosingTheOpenPortAgainReportsItAgain()
    {
        link.choose(sim->portPath());
        // One state from init and one from this choice: a port that is already open must still be
        // reported, and the read that follows shows it still works.
        QVERIFY(waitUntil([&] { return link.rec->states.size() == 2; }));
        QVERIFY(link.rec->lastStateIs(0));
        link.queue(protocol.getRequestReadTime());
        QVERIFY(link.waitAnswers(1));
        QCOMPARE(link.rec->answers.first().getError(), 0);
    }

    // Another owner holds the port: state 3 and a reopen every 500 ms until it lets go.
    void busyPortIsRetriedUntilFree()
    {
        // The link opened in init holds the port, so it has to go before the other owner can take
        // it. The counts below rely on an empty record after this stop and the next start.
        link.stop();
        corvalde::SerialLink holder;
        corvalde::SerialLine line;
        line.port = sim->portPath();
        QCOMPARE(holder.open(line), corvalde::SerialError::None);
        link.start(false);
        QElapsedTimer sinceChoice;
        sinceChoice.start();
        link.choose(sim->portPath());
        // Three refusals: the choice and two reopens.
        QVERIFY(waitUntil([&] { return link.rec->stateCount(3) >= 3; }, 15000));
        // Each reopen waits its interval (a coarse timer may end 5 % early);
        // a loaded machine only spreads them further.
        const int refusals = link.rec->stateCount(3);
        // The first refusal comes with the choice itself, so n refusals span n - 1 intervals: 3
        // refusals need at least 2 * 500 * 95 / 100 = 950 ms. The count is read before the elapsed
        // time, so a refusal arriving between the two can't make the check fail.
        QVERIFY2(sinceChoice.elapsed() >= (refusals - 1) * Transmitter::kCheckPortInterval * 95 / 100,
                 qPrintable(QStringLiteral("%1 refusals in %2 ms").arg(refusals).arg(sinceChoice.elapsed())));
        QVERIFY(link.rec->lastStateIs(3));
        holder.close();
        QVERIFY(link.waitState(0));
        link.queue(protocol.getRequestReadTime());
        QVERIFY(link.waitAnswers(1));
        QCOMPARE(link.rec->answers.first().getError(), 0);
    }

    void clockRequestReturnsTheDeviceTime()
    {
        link.queue(protocol.getRequestReadTime());
        QVERIFY(link.waitAnswers(1));
        const message m = link.rec->answers.first();
        QCOMPARE(m.getType(), int(P::Type_ReadTime));
        QCOMPARE(m.getError(), 0);
        QCOMPARE(m.getState(), 0);
        QVERIFY(!m.isNoAnswer() && !m.isPortError());
        QCOMPARE(m.getData().size(), 4);
        // Read after the answer has arrived, while the device took its time earlier; the 2 s
        // tolerance covers that gap and the cut to whole seconds.
        const qint64 local = Transmitter::localUnixMs() / 1000;
        const qint64 utc = QDateTime::currentSecsSinceEpoch();
        QVERIFY(qAbs(qint64(qFromLittleEndian<quint32>(m.getData().constData())) - local) <= 2);
        // Both stamps on the local clock counted as UTC, two hours ahead of the true instant.
        QVERIFY(qAbs(qint64(m.getSendTime()) - local) <= 2);
        QVERIFY(qAbs(qint64(m.getAnswerTime()) - local) <= 2);
        QVERIFY(qAbs(qint64(m.getAnswerTime()) - utc - 7200) <= 2);
        QVERIFY(m.getAnswerTime() >= m.getSendTime());
        QCOMPARE(sim->requests().first(), QByteArray::fromHex("fa030012c4e5"));
        QCOMPARE(link.rec->requestLog, QList<QByteArray>{QByteArray::fromHex("fa030012c4e5")});
        // The logger's copies are raw bytes: the request as the device received it, and the same
        // answer bytes that the message carries.
        QCOMPARE(link.rec->answerLog, QList<QByteArray>{m.getAnswer()});
    }

    // Behind a record in flight; the commands name the records.
    void queueOrder_data()
    {
        QTest::addColumn<QList<int>>("priorities");
        QTest::addColumn<QList<int>>("order"); // positions in the order queued
        QTest::newRow("100 before 99") << QList<int>{99, 100} << QList<int>{1, 0};
        QTest::newRow("three levels") << QList<int>{90, 99, 100} << QList<int>{2, 1, 0};
        // Equal priorities do not leave in the order queued: four records at 100 go out as 0, 2,
        // 1, 3. A queue changed to plain first in, first out fails this row.
        QTest::newRow("equal: A, C, B, D") << QList<int>{100, 100, 100, 100} << QList<int>{0, 2, 1, 3};
    }
    void queueOrder()
    {
        QFETCH(QList<int>, priorities);
        QFETCH(QList<int>, order);
        // A record is known by its index here. The four requests differ in their bytes, which lets
        // the loop below turn what the simulator received back into indices.
        const QList<message> records{protocol.getRequestReadTime(), protocol.getRequestReadDip(),
                                     protocol.getRequestReadControlBoard(), protocol.getRequestReadConsumable()};
        holdLink(300);
        for (int i = 0; i < priorities.size(); ++i) {
            message m = records.at(i);
            m.setPriority(quint8(priorities.at(i)));
            link.queue(m);
        }
        // The extra answer belongs to the status request that held the link.
        QVERIFY(link.waitAnswers(1 + priorities.size()));
        QList<int> sent;
        // Starts at 1 to pass over the holding request. With priorities 90, 99, 100 the simulator
        // then sees records 2, 1, 0, which is the order expected.
        for (int i = 1; i < sim->requests().size(); ++i) {
            for (int k = 0; k < records.size(); ++k) {
                if (sim->requests().at(i) == records.at(k).getRequest())
                    sent.append(k);
            }
        }
        QCOMPARE(sent, order);
    }

    void duplicateOfAWaitingRecordLeavesOnce()
    {
        holdLink(300);
        link.queue(protocol.getRequestReadTime());
        link.queue(protocol.getRequestReadTime());
        QVERIFY(link.waitAnswers(2));
        // Both answers expected, the holding record's and one clock read, are in by now; the pause
        // gives a second clock read time to show itself.
        settle(300);
        QCOMPARE(sim->requests().size(), 2);
        QCOMPARE(link.rec->answers.size(), 2);
        QCOMPARE(link.rec->answers.at(1).getType(), int(P::Type_ReadTime));
    }

    void recordEqualToTheOneInFlightLeavesAgain()
    {
        // The delay keeps the first request unanswered while its twin is queued. Duplicates are
        // dropped against records that wait, not against the one already sent, so both reach the
        // device.
        sim->setAnswerDelay(200);
        link.queue(protocol.getRequestReadTime());
        QVERIFY(waitUntil([&] { return sim->requests().size() == 1; }));
        link.queue(protocol.getRequestReadTime());
        QVERIFY(link.waitAnswers(2));
        QCOMPARE(sim->requests().size(), 2);
    }

    void emptyRequestGivesNoSignal()
    {
        link.queue(message());
        // There is no signal to wait for, so the test lets time pass and then finds every list
        // empty, on the link's side and on the device's.
        settle(300);
        QVERIFY(link.rec->answers.isEmpty());
        QVERIFY(link.rec->requestLog.isEmpty());
        QVERIFY(link.rec->answerLog.isEmpty());
        QVERIFY(sim->requests().isEmpty());
    }

    // Each piece comes later than the record's time-out after the request,
    // but within it after the piece before.
    void answerInThreeChunksCompletesOnTheThird()
    {
        sim->setFault(SimDevice::Fault::Split);
        // Three pieces with 150 ms between them put the last about 300 ms after the first, past
        // the 250 ms time-out set below. The record completes only if each piece restarts the
        // time-out; one counted from the request alone would end it after the second piece.
        sim->setSplit(3, 150);
        message m = protocol.getRequestReadControlBoard();
        m.setTimeout(250);
        link.queue(m);
        QVERIFY(link.waitAnswers(1));
        const message a = link.rec->answers.first();
        QCOMPARE(a.getError(), 0);
        QVERIFY(!a.isNoAnswer());
        // The expected data comes from the simulator's own logic for the same request: 12 bytes
        // that start at offset 4 of the frame.
        QCOMPARE(a.getData(), sim->logic().answer(m.getRequest()).mid(4, 12));
        QVERIFY(link.rec->answerAt.first() >= 290);
    }

    void unusableAnswers_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("bytes");
        // A frame with a wrong checksum still counts as no answer, but its bytes stay in the
        // message; silence gives another code and no bytes.
        QTest::newRow("bad crc") << int(SimDevice::Fault::BadCrc) << 5 << true;
        QTest::newRow("silence") << int(SimDevice::Fault::Silence) << 6 << false;
    }
    void unusableAnswers()
    {
        QFETCH(int, fault);
        QFETCH(int, code);
        QFETCH(bool, bytes);
        QByteArray sent;
        // Collects what the device really wrote, so the damaged frame can be compared byte for
        // byte with the one the message kept. Under silence both sides are empty.
        connect(sim.get(), &SimDevice::answerSent, this, [&](const QByteArray &b) { sent += b; });
        sim->setFault(SimDevice::Fault(fault));
        message m = protocol.getRequestReadTime();
        m.setTimeout(400);
        const qint64 queued = link.rec->clock.elapsed();
        link.queue(m);
        QVERIFY(link.waitAnswers(1));
        const message a = link.rec->answers.first();
        QVERIFY(a.isNoAnswer());
        QVERIFY(!a.isPortError());
        QCOMPARE(a.getError(), code);
        QCOMPARE(a.getAnswer(), sent);
        QCOMPARE(!a.getAnswer().isEmpty(), bytes);
        // One time-out: the bad frame restarted it once, nothing after it.
        const qint64 took = link.rec->answerAt.first() - queued;
        QVERIFY2(took >= 390 && took < 1000, qPrintable(QString::number(took)));
    }

    // A line that never falls silent (a byte that makes no frame every 40 ms
    // for 30 s) holds the record until more bytes have come than the longest
    // answer to its request and the few the parser skips before one: it ends
    // as one whose time-out ran out, and the next goes. The time-outs are
    // long, so that only that bound can end it.
    void noiseEndsTheRecordAtItsBound_data()
    {
        QTest::addColumn<int>("request");
        QTest::addColumn<int>("bound");
        // 16 bytes before the frame, FA, LEN, status and CRC, then the data.
        QTest::newRow("clock read") << 0 << 16 + 6 + 4;
        QTest::newRow("status read") << 1 << 16 + 6 + 15;
        // The same before the loader's frame, whose LEN is one byte; a status alone.
        QTest::newRow("boot-loader start") << 2 << 16 + 5;
    }
    void noiseEndsTheRecordAtItsBound()
    {
        QFETCH(int, request);
        QFETCH(int, bound);
        const bool boot = request == 2;
        std::unique_ptr<BootLoaderSim> loader;
        SimDevice *device = sim.get();
        // The boot-loader row needs another device: the loader's simulator takes the place of the
        // one from init, and the link is restarted on its port. The checks after this block use
        // device and serve both cases.
        if (boot) {
            loader = std::make_unique<BootLoaderSim>();
            QString error;
            QVERIFY2(loader->start(&error), qPrintable(error));
            device = loader.get();
            link.stop();
            link.start(false);
            link.choose(device->portPath());
            QVERIFY(link.waitState(0));
        }
        message first = request == 0 ? protocol.getRequestReadTime() : protocol.getRequestReadStatus();
        message next = protocol.getRequestReadControlBoard();
        protocol_boot frames;
        if (boot) {
            // The image has to be set before frames are taken. takeNext hands them out in
            // sequence, so the two calls must keep this order for first to be command 2.
            frames.setImage(QByteArray(300, '\x11'));
            first = frames.takeNext(); // command 2
            next = frames.takeNext();  // command 4
        }
        // For the clock read the bound is 16 + 6 + 4 = 26 bytes. At one byte every 40 ms it is
        // passed after a little over a second, while each byte comes long before a 3 s time-out
        // could run out.
        QCOMPARE(Transmitter::answerLimit(first).bytes(), bound);
        first.setTimeout(3000);
        next.setTimeout(3000);
        device->setFault(SimDevice::Fault::Noise);
        link.queue(first);
        // Waits as long as the noise lasts, so a record that ends too late still gives an answer
        // here and fails on the checks below, which say more than a missed wait.
        QVERIFY(link.waitAnswers(1, SimDevice::kNoiseDurationMs));
        const message a = link.rec->answers.first();
        QVERIFY(a.isNoAnswer());
        QVERIFY(!a.isPortError());
        QCOMPARE(a.getError(), int(AnswerError::NoStart));
        // Ended at the bound, not when the noise stopped: it goes on.
        const QString cut = SimDevice::noiseGivenUpPast(a.getAnswer(), bound);
        QVERIFY2(cut.isEmpty(), qPrintable(cut));
        QVERIFY(device->noiseRunning());
        // The next request goes, and its answer is taken amid the noise.
        device->setFault(SimDevice::Fault::None);
        link.queue(next);
        QVERIFY(link.waitAnswers(2));
        const message b = link.rec->answers.at(1);
        QVERIFY(b.isAnswerOk());
        QCOMPARE(b.getType(), next.getType());
        QCOMPARE(b.getBootCommand(), next.getBootCommand());
        QVERIFY(device->noiseRunning());
        link.stop(); // before its simulator
    }

    void resetClosesThePortForASecond()
    {
        link.queue(protocol.getRequestReset());
        QVERIFY(link.waitAnswers(1));
        const message reset = link.rec->answers.first();
        QCOMPARE(reset.getType(), int(P::Type_Reset));
        QVERIFY(!reset.isNoAnswer() && !reset.isPortError());
        // A reset is finished without an answer from the device: it carries error 6 and no answer
        // time, yet counts neither as a missing answer nor as a port failure. Code that looks at
        // getError alone would take it for a time-out.
        QCOMPARE(reset.getError(), 6);
        QCOMPARE(reset.getAnswerTime(), 0u);
        QVERIFY(reset.getSendTime() != 0);
        QVERIFY(link.rec->answerLog.isEmpty()); // no logger answer for it
        QVERIFY(link.waitState(4, 500));
        QCOMPARE(link.rec->states.last().second, QStringLiteral("background-color: rgb(220, 100, 100);"));
        const qint64 resetAt = link.rec->answerAt.first();

        // Within that second: nothing written, a port failure at once.
        link.queue(protocol.getRequestReadTime());
        QVERIFY(link.waitAnswers(2, 500));
        QVERIFY(link.rec->answers.at(1).isPortError());
        // Still just the reset: the refused read reached neither the device nor the request log.
        QCOMPARE(sim->requests().size(), 1);
        QCOMPARE(link.rec->requestLog.size(), 1);

        QVERIFY(link.waitState(0, 3000));
        const qint64 reopened = link.rec->stateAt.last() - resetAt;
        // Measured from the reset's own answer to the report of the open port. About a second is
        // expected, with 100 ms allowed below and more above for a loaded machine.
        QVERIFY2(reopened >= 900 && reopened < 1800, qPrintable(QString::number(reopened)));
        QCOMPARE(link.rec->stateCount(4), 1); // the first attempt opened it
    }

    void searchClosesThePortAndTheNextRequestReopensIt()
    {
        link.search(0, 0);
        QVERIFY(waitUntil([&] { return !link.rec->lists.isEmpty(); }));
        link.queue(protocol.getRequestReadTime());
        QVERIFY(link.waitAnswers(1));
        QCOMPARE(link.rec->answers.first().getError(), 0);
        // The one state is that of init, so neither the search nor the request after it may report
        // a state.
        QCOMPARE(link.rec->states.size(), 1); // nothing reported by the search
    }

    void searchListsTheExtraPorts_data()
    {
        QTest::addColumn<int>("pid");
        QTest::addColumn<int>("vid");
        QTest::addColumn<bool>("listed");
        // Zero switches a filter off. The extra ports are listed when both are off; a single id
        // that they don't match is enough to drop them.
        QTest::newRow("no filter") << 0 << 0 << true;
        QTest::newRow("product only") << 0xFFFF << 0 << false;
        QTest::newRow("vendor only") << 0 << 0xFFFF << false;
        QTest::newRow("both") << 0xFFFF << 0xFFFF << false;
    }
    void searchListsTheExtraPorts()
    {
        QFETCH(int, pid);
        QFETCH(int, vid);
        QFETCH(bool, listed);
        // Given as b before a on purpose of the comparison below: the two must close the list in
        // the order of the variable, which sorting would turn round.
        const QStringList extra{QStringLiteral("/tmp/nebrix-extra-b"), QStringLiteral("/tmp/nebrix-extra-a")};
        qputenv(corvalde::kExtraPortsVariable, extra.join(QLatin1Char(':')).toLocal8Bit());
        link.search(pid, vid);
        // The result is kept rather than verified at once. A failing QVERIFY would return before
        // qunsetenv and leave the variable set for the tests that follow.
        const bool got = waitUntil([&] { return !link.rec->lists.isEmpty(); });
        qunsetenv(corvalde::kExtraPortsVariable);
        QVERIFY(got);
        const QStringList list = link.rec->lists.first();
        if (listed) {
            QVERIFY(list.size() >= 2);
            QCOMPARE(list.mid(list.size() - 2), extra);
        } else {
            QVERIFY(!list.contains(extra.at(0)) && !list.contains(extra.at(1)));
        }
        if (pid == 0xFFFF && vid == 0xFFFF)
            QVERIFY(list.isEmpty()); // and still sent
    }

    void vanishingDeviceAndAReplacementOnTheSamePath()
    {
        link.stop();
        corvalde::testing::TempFolder folder;
        const QString path = folder.filePath(corvalde::testing::uniqueName(QStringLiteral("fogport")));
        // The link chooses a symbolic link instead of the simulator's port, so the same path can
        // later lead to another device.
        QVERIFY(QFile::link(sim->portPath(), path));
        link.start(false);
        link.choose(path);
        QVERIFY(link.waitState(0));

        // A record in flight when the device goes.
        sim->setFault(SimDevice::Fault::Disconnect);
        message m = protocol.getRequestReadTime();
        m.setTimeout(600);
        QElapsedTimer sinceLoss;
        // Started before the loss, so the time measured is never shorter than the reopen intervals
        // it is held against.
        sinceLoss.start();
        link.queue(m);
        QVERIFY(link.waitState(4, 3000));
        // The path goes with the device: a freed pseudo-terminal number is soon
        // another program's.
        QVERIFY(QFile::remove(path));
        QVERIFY(link.waitAnswers(1, 3000));
        QVERIFY(link.rec->answers.first().isPortError());
        // Reopen attempts, each after its interval (a coarse timer may end 5 % early).
        const int firstReports = link.rec->stateCount(4);
        // Two more reports than at first prove a repeating loop and not a single retry. With 3
        // reports the check below asks for 2 * 500 * 95 / 100 = 950 ms.
        QVERIFY(waitUntil([&] { return link.rec->stateCount(4) >= firstReports + 2; }, 15000));
        const int reports = link.rec->stateCount(4);
        QVERIFY2(sinceLoss.elapsed() >= (reports - 1) * Transmitter::kCheckPortInterval * 95 / 100,
                 qPrintable(QStringLiteral("%1 reports in %2 ms").arg(reports).arg(sinceLoss.elapsed())));

        std::unique_ptr<FogGeneratorSim> second;
        QVERIFY(startSim(second));
        const QString fresh = path + QStringLiteral(".new");
        QVERIFY(QFile::link(second->portPath(), fresh));
        // The new link is made under another name and renamed into place, so a reopen attempt
        // finds either no path or the finished link to the second simulator.
        QCOMPARE(std::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(path).constData()), 0);
        QVERIFY(link.waitState(0));
        const int states = link.rec->states.size();
        link.queue(protocol.getRequestReadTime());
        QVERIFY(link.waitAnswers(2));
        QCOMPARE(link.rec->answers.at(1).getError(), 0);
        QCOMPARE(second->requests().size(), 1);
        // Longer than the 500 ms between reopen attempts, so a loop still running would add at
        // least one state.
        settle(600);
        QCOMPARE(link.rec->states.size(), states); // the loop has stopped
        // The second simulator and the folder are locals, gone before cleanup runs, so the link
        // lets go of them here. cleanup stops it once more, which must do no harm.
        link.stop();
    }
};

CORVALDE_TEST_MAIN(TestNebrixTransmitter)
#include "tst_nebrix_transmitter.moc"
