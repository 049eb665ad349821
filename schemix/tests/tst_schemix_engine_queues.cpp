/*
 * Exercises three engine queues without any device: boot loader writing, address probing and the
 * coordinator survey. The test plays the other side, taking a message with next(), filling in an
 * answer where one matters and handing it back to handleMessage(), which decides whether the queue
 * advances, repeats, grows or ends. Expected frames are compared byte by byte as hex text. Each
 * test builds its own queue, so no queue state passes between them.
 */
#include "schemix/engine/bootloaderqueue.h"
#include "schemix/engine/coordinatorsurveyqueue.h"
#include "schemix/engine/messageprotocol.h"
#include "schemix/engine/probingqueue.h"
#include "schemix/engine/protocol.h"
#include "testing/support/testmain.h"

using cc::BootloaderQueue;
using cc::MessagePtr;

namespace {

// Gives two lower-case digits per byte with spaces between, such as "fa 03 02"; no bytes give an
// empty string.
QByteArray hex(const cc::Bytes &bytes)
{
    return cc::toByteArray(bytes).toHex(' ');
}

// Each byte holds its own offset, wrapping to 0 after 255, so the first data byte of a block shows
// which part of the image it was cut from.
QByteArray image(int size)
{
    QByteArray bytes;
    for (int i = 0; i < size; ++i)
        bytes.append(char(i & 0xFF));
    return bytes;
}

// The boot loader's answer: boot status and answer bytes; address 1.
void answer(const MessagePtr &m, quint8 status, const QByteArray &bytes = QByteArray("\xFA", 1), quint8 result = 0)
{
    m->setCoordinatorNumber(1);
    // Status and result are set separately. The failing cases in this file pass a result of 1
    // together with their status, while good answers keep the default 0.
    m->setHandledAnswerCode(status);
    m->setAnswerCode(result);
    m->setAnswerData(cc::toBytes(bytes));
}

// Runs the identification with ordinary answers; the third answer can carry a block size.
void identify(BootloaderQueue &queue, quint8 lastStatus = 0, const QByteArray &lastAnswer = QByteArray("\xFA", 1))
{
    // The queue must be freshly started: exactly three messages are answered in turn, and
    // afterwards it holds the write messages instead.
    for (int i = 0; i < 3; ++i) {
        MessagePtr m = queue.next();
        answer(m, i == 2 ? lastStatus : 0, i == 2 ? lastAnswer : QByteArray("\xFA", 1));
        queue.handleMessage(m);
    }
}

} // namespace

class TestSchemixEngineQueues : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { cc::registerEngineMetaTypes(); }

    // --- boot queue

    void identifyThenWrite()
    {
        BootloaderQueue queue;
        // The first two bytes go into the header message and the other 256 fill two blocks of 128
        // exactly, which leaves an empty third block.
        queue.start(image(2 + 256));
        QStringList identification;
        for (const MessagePtr &m : queue.messages()) {
            QCOMPARE(m->kind(), quint8(20));
            identification.append(QString::fromLatin1(hex(m->requestData())));
        }
        QCOMPARE(identification, (QStringList{"fa 03 02", "fa 03 03", "fa 03 03"}));
        identify(queue);
        QVERIFY(!queue.identifying());
        // Taken after the identification, since only then does the queue hold the write messages.
        const QList<MessagePtr> &w = queue.messages();
        QCOMPARE(w.size(), 5); // header, blocks 0, 1 and an empty 2, close
        // The last two bytes, 00 01, are the first two of the image.
        QCOMPARE(hex(w.at(0)->requestData()), QByteArray("fa 05 04 00 01"));
        QCOMPARE(int(w.at(1)->requestData().size()), 4 + 128);
        // The length byte 0x84 is 132, that is 128 data bytes and four more. Then come 05, block
        // number 0 and the data, which starts at image offset 2.
        QCOMPARE(hex(cc::Bytes(w.at(1)->requestData().begin(), w.at(1)->requestData().begin() + 6)),
                 QByteArray("fa 84 05 00 02 03"));
        QCOMPARE(w.at(2)->requestData()[3], quint8(1));
        // Block 1 starts at offset 2 + 128 = 130, and the image holds that same value there.
        QCOMPARE(w.at(2)->requestData()[4], quint8(130));
        // Without data the length byte is 4 and the frame ends after block number 2.
        QCOMPARE(hex(w.at(3)->requestData()), QByteArray("fa 04 05 02"));
        QCOMPARE(hex(w.at(4)->requestData()), QByteArray("fa 03 01"));
        // Good answers run through to the end.
        while (queue.hasNext()) {
            MessagePtr m = queue.next();
            // Status 15 must count as good here, just as 0 does in the other tests.
            answer(m, 15);
            queue.handleMessage(m);
            QCOMPARE(queue.queueState(), quint8(BootloaderQueue::Continue));
        }
        QVERIFY(!queue.next());
    }

    void blockSizeFromTheBootLoader_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("blockSize");
        // The size is the fourth byte of the answer: 0x40 is 64. An answer too short to hold it
        // leaves the default of 128.
        QTest::newRow("64") << QByteArray::fromHex("fa050340") << 64;
        QTest::newRow("0 keeps 128") << QByteArray::fromHex("fa050300") << 128;
        QTest::newRow("short answer") << QByteArray::fromHex("fa05") << 128;
        // The block frame's length byte counts four more bytes than the data.
        QTest::newRow("251, the most a block frame holds") << QByteArray::fromHex("fa0503fb") << 251;
        // 252 + 4 = 256 no longer fits the one-byte length, while 251 + 4 = 255 still does.
        QTest::newRow("252 keeps 128") << QByteArray::fromHex("fa0503fc") << 128;
        QTest::newRow("255 keeps 128") << QByteArray::fromHex("fa0503ff") << 128;
    }
    void blockSizeFromTheBootLoader()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, blockSize);
        BootloaderQueue queue;
        // With 300 data bytes the first block is full even at the largest size, 251, so its length
        // shows the block size.
        queue.start(image(2 + 300));
        identify(queue, 14, reply);
        QCOMPARE(int(queue.blockSize()), blockSize);
        QCOMPARE(int(queue.messages().at(1)->requestData().size()), 4 + blockSize);
        QCOMPARE(int(queue.messages().at(1)->requestData()[1]), blockSize + 4);
    }

    void failingBlock_data()
    {
        QTest::addColumn<int>("status");
        // The queue state after the last failed try, as a number; it depends on the status that
        // kept coming back.
        QTest::addColumn<int>("finalVerdict");
        QTest::newRow("error") << 3 << 3;
        QTest::newRow("busy boot loader") << 13 << 2;
    }
    void failingBlock()
    {
        QFETCH(int, status);
        QFETCH(int, finalVerdict);
        BootloaderQueue queue;
        // Ten data bytes make a single short block, which is the message that keeps failing.
        queue.start(image(2 + 10));
        identify(queue);
        MessagePtr header = queue.next();
        answer(header, 0);
        queue.handleMessage(header);
        // Ten failures in a row each ask for a repeat, and next() must hand out a block frame
        // again, shown by the 5 in its third byte.
        for (int i = 0; i < 10; ++i) {
            MessagePtr m = queue.next();
            QCOMPARE(m->requestData()[2], quint8(5));
            answer(m, quint8(status), QByteArray("\xFA", 1), 1);
            queue.handleMessage(m);
            QCOMPARE(queue.queueState(), quint8(BootloaderQueue::Repeat));
        }
        // The eleventh failure uses up the repeats and ends the queue with the final verdict.
        MessagePtr m = queue.next();
        answer(m, quint8(status), QByteArray("\xFA", 1), 1);
        queue.handleMessage(m);
        QCOMPARE(int(queue.queueState()), finalVerdict);
        QVERIFY(!queue.hasNext());
    }

    void failedClosingCountsAsDone()
    {
        BootloaderQueue queue;
        // One data byte gives the shortest write: header, one block, close. The loop below answers
        // the first two, so the closing message is next.
        queue.start(image(2 + 1));
        identify(queue);
        for (int i = 0; i < 2; ++i) {
            MessagePtr m = queue.next();
            answer(m, 0);
            queue.handleMessage(m);
        }
        // Ten repeats and a last try, as for a block. Here the eleventh failure leaves the state
        // at Continue with nothing more to send, because the data is already written.
        for (int i = 0; i < 11; ++i) {
            MessagePtr m = queue.next();
            QCOMPARE(hex(m->requestData()), QByteArray("fa 03 01"));
            answer(m, 3, QByteArray("\xFA", 1), 1);
            queue.handleMessage(m);
        }
        QCOMPARE(queue.queueState(), quint8(BootloaderQueue::Continue));
        QVERIFY(!queue.hasNext());
    }

    void wrongKind()
    {
        BootloaderQueue queue;
        queue.start(image(4));
        MessagePtr other = std::make_shared<cc::Message>();
        // The boot queue's own messages are of kind 20, so this one cannot be an answer to them.
        other->setKind(2);
        queue.handleMessage(other);
        QCOMPARE(queue.queueState(), quint8(BootloaderQueue::Finished));
        QCOMPARE(hex(queue.next()->requestData()), QByteArray("fa 03 02")); // still the same message
    }

    // --- search queue

    void probingAddresses()
    {
        cc::ProbingOption option;
        option.messageProtocol = std::make_shared<cc::MessageProtocol>(std::make_shared<cc::TessivaRkProtocol>());
        option.firstAddress = 1;
        option.lastAddress = 20;
        // After every ten addresses the low ones, 1 to 8, are tried again before the search goes
        // on.
        option.probeEvery = 10;
        cc::ProbingQueue queue;
        queue.setOptions({option});
        QList<int> tried;
        // The limit keeps a queue that never ends from hanging the test; the expected run takes 36
        // tries.
        while (queue.hasNext() && tried.size() < 100) {
            MessagePtr m = queue.next();
            QCOMPARE(m->kind(), quint8(25));
            QCOMPARE(m->protocolBinding(), option.messageProtocol);
            tried.append(m->coordinatorNumber());
            // Handed back without an answer, which moves the queue on to the next address.
            queue.handleMessage(m);
        }
        // 1 to 10, then 1 to 8 again, then 11 to 20 and a final 1 to 8.
        QList<int> expected{1};
        for (int a = 2; a <= 10; ++a)
            expected.append(a);
        for (int a = 1; a <= 8; ++a)
            expected.append(a);
        for (int a = 11; a <= 20; ++a)
            expected.append(a);
        for (int a = 1; a <= 8; ++a)
            expected.append(a);
        QCOMPARE(tried, expected);
    }

    void lastAddressHeldBelowTheCounterLimit()
    {
        cc::ProbingOption option;
        option.messageProtocol = std::make_shared<cc::MessageProtocol>(std::make_shared<cc::TessivaRkProtocol>());
        option.firstAddress = 250;
        // Beyond what the search may reach: it must stop after 254, so only five addresses are
        // tried from 250 on.
        option.lastAddress = 400;
        cc::ProbingQueue queue;
        queue.setOptions({option});
        QList<int> tried;
        while (queue.hasNext() && tried.size() < 300) {
            MessagePtr m = queue.next();
            tried.append(m->coordinatorNumber());
            queue.handleMessage(m);
        }
        QCOMPARE(tried, (QList<int>{250, 251, 252, 253, 254}));
    }

    void searchByZeroMovesToTheNextOption()
    {
        cc::ProbingOption first;
        first.messageProtocol = std::make_shared<cc::MessageProtocol>(std::make_shared<cc::TessivaRkProtocol>());
        first.firstAddress = 1;
        first.lastAddress = 5;
        // The search begins here instead of at firstAddress, so addresses 1 and 2 are not the
        // first to be tried.
        first.startAddress = 3;
        cc::ProbingOption invalid; // no protocol
        // The copy also takes over startAddress 3. That lies outside the range 7 to 9, so this
        // option begins at its first address, 7.
        cc::ProbingOption second = first;
        second.firstAddress = 7;
        second.lastAddress = 9;
        cc::ProbingQueue queue;
        queue.setOptions({first, invalid, second});
        QCOMPARE(queue.currentAddress(), quint8(3));
        MessagePtr byZero = std::make_shared<cc::Message>();
        byZero->setKind(26);
        // A message of kind 26 ends the current option at once, whatever addresses are left. The
        // option without a protocol is passed over, hence index 2 and not 1.
        queue.handleMessage(byZero);
        QCOMPARE(queue.optionIndex(), 2);
        QCOMPARE(queue.currentAddress(), quint8(7));
        // No option follows the last one, so the search is over.
        queue.handleMessage(byZero);
        QVERIFY(!queue.hasNext());
    }

    // --- survey queue

    void informationAnswer()
    {
        cc::CoordiantorSurveyQueue queue;
        MessagePtr info = std::make_shared<cc::Message>();
        info->setKind(2);
        // The queue starts empty; handling a message of kind 2 fills it with the follow-up
        // requests.
        queue.handleMessage(info);
        QStringList queued;
        while (queue.hasNext()) {
            MessagePtr m = queue.next();
            // Written as kind/channel class in hex/request bytes, so a request without data ends
            // in a slash.
            queued.append(QStringLiteral("%1/%2/%3").arg(m->kind()).arg(m->channelClass(), 2, 16, QLatin1Char('0'))
                              .arg(QString::fromLatin1(hex(m->requestData()))));
        }
        QCOMPARE(queued, (QStringList{"3/00/", "4/00/", "5/00/", "7/10/ff ff ff ff", "7/20/ff ff ff ff",
                                      "7/30/ff ff ff ff", "7/00/ff ff ff ff", "7/40/ff ff ff ff"}));
        QCOMPARE(queue.queueState(), quint8(10));
    }

    void busyChannels()
    {
        cc::CoordiantorSurveyQueue queue;
        MessagePtr busy = std::make_shared<cc::Message>();
        busy->setKind(7);
        busy->setChannelAddress(0x20, 0);
        // Each set bit stands for a channel, counted from 1 and lowest bit first: 0x05 sets bits 0
        // and 2, giving channels 1 and 3, and 0x80 in the third byte is bit 23, giving 24.
        busy->setAnswerData({0x05, 0x00, 0x80});
        queue.handleMessage(busy);
        QCOMPARE(queue.size(), 3);
        QList<int> channels;
        while (queue.hasNext()) {
            MessagePtr m = queue.next();
            QCOMPARE(m->kind(), quint8(9));
            // The follow-up keeps the channel class of the answer and carries one channel number
            // as its only data byte.
            QCOMPARE(m->channelClass(), quint8(0x20));
            QCOMPARE(m->requestData().size(), size_t(1));
            channels.append(m->requestData()[0]);
        }
        QCOMPARE(channels, (QList<int>{1, 3, 24}));
    }
};

CORVALDE_TEST_MAIN(TestSchemixEngineQueues)
#include "tst_schemix_engine_queues.moc"
