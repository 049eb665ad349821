/*
 * Runs the transmitter in ASH mode, with the test itself in the place of the mailbox. A queued
 * request shows up in link.rec->texts as hex text, the test passes answers back through
 * link.mailboxText, and the finished message lands in link.rec->answers. Tests wait for the
 * request's text before they send an answer, because a text that comes while no record is in
 * flight is dropped. There is no init: each test starts the link itself, mostly through startAsh,
 * since the capacity differs between them, and cleanup stops it.
 */
#include "nebrix/link/protocol_grelt_t.h"
#include "nebrix/tests/transmitter_fixture.h"
#include "testing/sim/fog/foggeneratorsim.h"
#include "testing/support/testmain.h"

using corvalde::sim::FogGeneratorLogic;
using corvalde::sim::FogGeneratorSim;
using corvalde::testing::settle;
using corvalde::testing::waitUntil;
using P = protocol_Grelt_T;

// ASH mode: the transmitter's requests leave as hex text for the mailbox and
// its answers come in as hex text; it never opens a port of its own.
class TestNebrixTransmitterAsh : public QObject
{
    Q_OBJECT

    LinkFixture link;
    P protocol;

    // A capacity of 0 means no limit on the size of a text. State 0 is awaited because even
    // without a port the choice has to be reported before requests are queued.
    void startAsh(int capacity = 0)
    {
        link.stop();
        link.start(true, capacity);
        link.choose(QString());
        QVERIFY(link.waitState(0));
    }

private slots:
    void cleanup() { link.stop(); }

    void choosingAPortOpensNothing_data()
    {
        QTest::addColumn<bool>("simulatorPath");
        QTest::newRow("empty name") << false;
        QTest::newRow("a device's path") << true;
    }
    // The simulator offers a real port that could be opened. The request must appear as text while
    // the simulator receives nothing, and the choice is reported as state 0 for an empty name and
    // for a true path alike.
    void choosingAPortOpensNothing()
    {
        QFETCH(bool, simulatorPath);
        FogGeneratorSim sim;
        QString error;
        QVERIFY2(sim.start(&error), qPrintable(error));
        link.start(true);
        link.choose(simulatorPath ? sim.portPath() : QString());
        QVERIFY(link.waitState(0));
        QCOMPARE(link.rec->states.size(), 1);
        QCOMPARE(link.rec->states.first().second, QStringLiteral("background-color: rgb(100, 200, 100);"));
        link.queue(protocol.getRequestReadTime());
        QVERIFY(waitUntil([&] { return !link.rec->texts.isEmpty(); }));
        // Bytes written to the port by mistake would need a moment to arrive, so the check does
        // not follow the text at once.
        settle(100);
        QVERIFY(sim.requests().isEmpty());
    }

    void clockRequestThroughTheMailbox()
    {
        startAsh();
        link.queue(protocol.getRequestReadTime());
        // The logger's copy is a second queued signal, a moment after the text.
        QVERIFY(waitUntil([&] { return !link.rec->texts.isEmpty() && !link.rec->requestLog.isEmpty(); }));
        QCOMPARE(link.rec->texts, QList<QByteArray>{"fa030012c4e5"});
        QCOMPARE(link.rec->requestLog, QList<QByteArray>{QByteArray::fromHex("fa030012c4e5")});
        link.mailboxText("fa0700007856341261bc");
        QVERIFY(link.waitAnswers(1));
        const message m = link.rec->answers.first();
        QCOMPARE(m.getError(), 0);
        QCOMPARE(m.getState(), 0);
        QCOMPARE(m.getData(), QByteArray::fromHex("78563412"));
        // Unlike a record sent through a port, one sent through the mailbox has no send time,
        // while its answer time is set.
        QCOMPARE(m.getSendTime(), 0u);
        QVERIFY(m.getAnswerTime() != 0);
        QVERIFY(!m.isNoAnswer() && !m.isPortError());
    }

    void answerInTwoTexts()
    {
        startAsh();
        link.queue(protocol.getRequestReadTime());
        QVERIFY(waitUntil([&] { return !link.rec->texts.isEmpty(); }));
        link.mailboxText("fa0700");
        settle(100);
        QVERIFY(link.rec->answers.isEmpty());
        // The 3 bytes sent before and these 7 make the 10-byte frame, so bytes are kept from one
        // text to the next. The capitals in the last byte show that both cases of hex are taken.
        link.mailboxText("007856341261BC");
        QVERIFY(link.waitAnswers(1));
        QCOMPARE(link.rec->answers.first().getAnswer(), QByteArray::fromHex("fa0700007856341261bc"));
    }

    void textWhileIdleChangesNothing()
    {
        startAsh();
        // A complete answer that other tests accept. Were it kept, the clock read below would
        // finish with it instead of running into its time-out with no bytes.
        link.mailboxText("fa0700007856341261bc");
        settle(200);
        QVERIFY(link.rec->answers.isEmpty());
        QVERIFY(link.rec->answerLog.isEmpty());
        // The next request is not completed by the stray text.
        message m = protocol.getRequestReadTime();
        m.setTimeout(200);
        link.queue(m);
        QVERIFY(link.waitAnswers(1));
        QVERIFY(link.rec->answers.first().isNoAnswer());
        QVERIFY(link.rec->answers.first().getAnswer().isEmpty());
    }

    // A text that is not hex is dropped; the record waits for its time-out.
    void textThatIsNotHex_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("letters") << QByteArray("fa07zz007856341261bc");
        QTest::newRow("odd length") << QByteArray("fa0700007856341261b");
        // QByteArray::fromHex skips characters that are not hex, so decoding alone would turn this
        // row into a complete answer. The text has to be checked before it is decoded.
        QTest::newRow("blanks") << QByteArray("fa 07 00 00 78 56 34 12 61 bc");
        QTest::newRow("empty") << QByteArray();
    }
    void textThatIsNotHex()
    {
        QFETCH(QByteArray, text);
        startAsh();
        message m = protocol.getRequestReadTime();
        m.setTimeout(400);
        const qint64 queued = link.rec->clock.elapsed();
        link.queue(m);
        QVERIFY(waitUntil([&] { return !link.rec->texts.isEmpty(); }));
        // The text goes in 250 ms after the request. If it restarted the 400 ms time-out, the
        // record would end at about 650 ms, beyond the 620 allowed below.
        settle(250);
        link.mailboxText(text);
        QVERIFY(link.waitAnswers(1));
        const message a = link.rec->answers.first();
        QVERIFY(a.isNoAnswer());
        QCOMPARE(a.getError(), 6);
        QVERIFY(a.getAnswer().isEmpty());
        // Counted from the sending, not from the dropped text.
        const qint64 took = link.rec->answerAt.first() - queued;
        QVERIFY2(took >= 390 && took < 620, qPrintable(QString::number(took)));
    }

    // Texts whose bytes never make a frame: every one restarts the time-out,
    // so the record ends only once more bytes have come than the longest
    // answer to its request and the few the parser skips before one.
    void noiseEndsTheRecordAtItsBound_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("bound");
        // 16 bytes before the frame, FA, LEN, status and CRC, then the data.
        QTest::newRow("clock read") << int(P::Type_ReadTime) << 16 + 6 + 4;
        QTest::newRow("DIP read") << int(P::Type_ReadDip) << 16 + 6 + 1;
    }
    void noiseEndsTheRecordAtItsBound()
    {
        QFETCH(int, type);
        QFETCH(int, bound);
        startAsh();
        message m = type == P::Type_ReadTime ? protocol.getRequestReadTime() : protocol.getRequestReadDip();
        // Far longer than the 1000 ms allowed after the last byte, so an end within that wait
        // can't come from the time-out.
        m.setTimeout(5000);
        link.queue(m);
        QVERIFY(waitUntil([&] { return link.rec->texts.size() == 1; }));
        // One byte per text, exactly up to the bound, must leave the record open. For the clock
        // read 16 + 6 + 4 = 26 bytes are still accepted and the 27th, sent below, ends it.
        for (int i = 0; i < bound; ++i)
            link.mailboxText("55");
        settle(150);
        QVERIFY(link.rec->answers.isEmpty());
        link.mailboxText("55");
        QVERIFY(link.waitAnswers(1, 1000));
        const message a = link.rec->answers.first();
        QCOMPARE(a.getType(), type);
        QVERIFY(a.isNoAnswer());
        QVERIFY(!a.isPortError());
        QCOMPARE(a.getError(), int(AnswerError::NoStart));
        // All the noise is kept in the answer, including the byte that went over the bound.
        QCOMPARE(a.getAnswer(), QByteArray(bound + 1, '\x55'));
        QCOMPARE(link.rec->answerLog, QList<QByteArray>{a.getAnswer()});
        // The next goes, and takes its answer.
        link.queue(protocol.getRequestReadTime());
        QVERIFY(waitUntil([&] { return link.rec->texts.size() == 2; }));
        link.mailboxText("fa0700007856341261bc");
        QVERIFY(link.waitAnswers(2));
        QVERIFY(link.rec->answers.at(1).isAnswerOk());
        QCOMPARE(link.rec->answers.at(1).getData(), QByteArray::fromHex("78563412"));
    }

    // The longest answer, after as many bytes as the link waits through
    // before a frame and in texts of a few bytes, is taken whole.
    void longestAnswerAfterNoiseInTexts_data()
    {
        QTest::addColumn<int>("type");
        QTest::newRow("configuration read") << int(P::Type_ReadConfiguration);
        QTest::newRow("status read") << int(P::Type_ReadStatus);
    }
    void longestAnswerAfterNoiseInTexts()
    {
        QFETCH(int, type);
        startAsh();
        const message m = type == P::Type_ReadConfiguration ? protocol.getRequestReadConfiguration()
                                                            : protocol.getRequestReadStatus();
        // The device's logic is used without a port, just to build the answer frame to this
        // request.
        FogGeneratorLogic device;
        const QByteArray frame = device.answer(m.getRequest());
        // The data sizes plus 6 bytes around them: 1024 + 6 for the configuration and 15 + 6 for
        // the status.
        QCOMPARE(frame.size(), type == P::Type_ReadConfiguration ? 1030 : 21);
        const QByteArray bytes = QByteArray(16, '\x55') + frame;
        link.queue(m);
        QVERIFY(waitUntil([&] { return link.rec->texts.size() == 1; }));
        // With the noise the configuration answer has 16 + 1030 = 1046 bytes, exactly its bound,
        // and goes out in 150 texts. The frame starts at byte 16, inside the third text (bytes 14
        // to 20), so one text holds both noise and frame.
        for (int i = 0; i < bytes.size(); i += 7)
            link.mailboxText(bytes.mid(i, 7).toHex());
        QVERIFY(link.waitAnswers(1));
        const message a = link.rec->answers.first();
        QVERIFY(a.isAnswerOk());
        QVERIFY(!a.isNoAnswer());
        QCOMPARE(a.getAnswer(), bytes);
        // Data starts after 4 bytes and ends before the last 2, so 1030 bytes give 1024. getAnswer
        // above keeps the noise, getData does not.
        QCOMPARE(a.getData(), frame.mid(4, frame.size() - 6));
    }

    void mailboxCapacity_data()
    {
        QTest::addColumn<int>("capacity");
        QTest::addColumn<bool>("writeLeaves");
        QTest::newRow("1216 bytes") << 1216 << false;
        QTest::newRow("2092 bytes") << 2092 << false;
        // The 1030-byte write becomes 2060 characters of hex, and the rows show that 33 bytes more
        // are needed: 2093 is just enough, 2092 is not.
        QTest::newRow("2093 bytes") << 2093 << true;
        QTest::newRow("no limit") << 0 << true;
    }
    void mailboxCapacity()
    {
        QFETCH(int, capacity);
        QFETCH(bool, writeLeaves);
        startAsh(capacity);
        const message write = P::buildWriteConfiguration(QByteArray(1024, '\x5a'));
        link.queue(write);
        if (writeLeaves) {
            QVERIFY(waitUntil([&] { return !link.rec->texts.isEmpty(); }));
            QCOMPARE(link.rec->texts.first(), write.getRequest().toHex());
            QCOMPARE(link.rec->texts.first().size(), 2060);
            return;
        }
        // A write that doesn't fit is refused within this short wait as a port failure, and leaves
        // neither a text nor a log entry. The small read queued after it shows that the refusal
        // doesn't block the queue.
        QVERIFY(link.waitAnswers(1, 500));
        QVERIFY(link.rec->answers.first().isPortError());
        QCOMPARE(link.rec->answers.first().getType(), int(P::Type_WriteConfiguration));
        QVERIFY(link.rec->texts.isEmpty());
        QVERIFY(link.rec->requestLog.isEmpty());
        link.queue(protocol.getRequestReadTime());
        QVERIFY(waitUntil([&] { return !link.rec->texts.isEmpty(); }));
        QCOMPARE(link.rec->texts.first(), QByteArray("fa030012c4e5"));
    }

    void mailboxTextSize_data()
    {
        QTest::addColumn<int>("bytes");
        QTest::addColumn<int>("capacity");
        QTest::addColumn<bool>("fits");
        QTest::newRow("591 in 1216") << 591 << 1216 << true;
        QTest::newRow("592 in 1216") << 592 << 1216 << false;
        QTest::newRow("1030 in 2093") << 1030 << 2093 << true;
        QTest::newRow("anything without a limit") << 100000 << 0 << true;
    }
    // Checks the rule by itself: twice the bytes plus 33 must not exceed the capacity. 591 bytes
    // need 1215 of 1216 and fit, 592 need 1217 and don't; a capacity of 0 lets any of them
    // through.
    void mailboxTextSize()
    {
        QFETCH(int, bytes);
        QFETCH(int, capacity);
        QFETCH(bool, fits);
        QCOMPARE(Transmitter::mailboxTextFits(bytes, capacity), fits);
    }
};

CORVALDE_TEST_MAIN(TestNebrixTransmitterAsh)
#include "tst_nebrix_transmitter_ash.moc"
