/*
 * Runs the transmitter in its own worker thread against a simulated radio device and checks what
 * goes over the line, what comes back and in which order. Tests queue calls into that thread; the
 * transmitter's signals come back queued to a Recorder in the test's thread, whose lists the tests
 * wait on and compare. A recording clock replaces the long waits, so the polls of a restart can be
 * counted without being sat through. init() builds the simulator, recorder, clock and protocol
 * binding afresh, the test starts the transmitter itself, and cleanup() ends the thread before the
 * objects it uses.
 */
#include <QElapsedTimer>
#include <QMutex>
#include <QSignalSpy>
#include <atomic>

#include "common/core/clock.h"
#include "common/core/crc16.h"
#include "common/core/radioframe.h"
#include "common/core/workerthread.h"
#include "common/serial/serialports.h"
#include "schemix/engine/message.h"
#include "schemix/engine/messageprotocol.h"
#include "schemix/engine/protocol.h"
#include "schemix/engine/transmitter.h"
#include "testing/sim/boot/bootloadersim.h"
#include "testing/sim/radio/radiosystemsim.h"
#include "testing/support/logcapture.h"
#include "testing/support/signalwait.h"
#include "testing/support/testmain.h"

using cc::Message;
using cc::MessagePtr;
using cc::MessageProtocol;
using corvalde::sim::BootLoaderSim;
using corvalde::sim::RadioSystemSim;
using corvalde::sim::SimDevice;
using corvalde::testing::settle;
using corvalde::testing::waitUntil;

namespace {

// Every debug line of the run, for the texts the transmitter logs.
corvalde::testing::LogCapture *logCapture = nullptr;

// Valid only between initTestCase() and cleanupTestCase(), while logCapture exists. init() clears
// the capture, so a match comes from the running test.
bool logged(const QString &part) { return logCapture->contains(part); }

// Records the waits; sleeps for real only for the short write pause.
class RecordingClock : public corvalde::Clock
{
public:
    // Waits longer than 1 ms are noted and return at once, so code that sleeps between polls runs
    // through them without delay.
    void sleep(int ms) override
    {
        {
            // The inner block frees the lock before the real sleep, so that count() in the test's
            // thread is not held up by it.
            QMutexLocker lock(&m_lock);
            m_sleeps.append(ms);
        }
        if (ms <= 1)
            Clock::sleep(ms);
    }
    // Counts the waits of exactly this length, so tests pass the transmitter's own constants.
    int count(int ms)
    {
        QMutexLocker lock(&m_lock);
        return m_sleeps.count(ms);
    }

private:
    QMutex m_lock;
    QList<int> m_sleeps;
};

// The stuffing of the radio frames, written apart from the code under test.
QByteArray stuffed(const QByteArray &plain)
{
    // The first byte is the frame's start mark and stays as it is; only later bytes are stuffed.
    // The input must hold at least one byte.
    QByteArray out(1, plain.at(0));
    for (int i = 1; i < plain.size(); ++i) {
        const quint8 b = quint8(plain.at(i));
        // The three values C0 to C2 become two bytes, C0 and the distance from C0: C0 gives C0 00,
        // C1 gives C0 01 and C2 gives C0 02. So after the first byte no C1 or C2 is left in the
        // result.
        if (b >= 0xC0 && b <= 0xC2) {
            out.append(char(0xC0));
            out.append(char(b - 0xC0));
        } else {
            out.append(char(b));
        }
    }
    return out;
}

// A reader that claims every chunk decided without taking an answer.
class DecidingReader : public cc::PacketReader
{
public:
    // Returning true reports a decision on the first chunk, whatever it holds, while packet()
    // stays empty. This is the contradiction the transmitter has to survive.
    bool appendData(const QByteArray &chunk) override
    {
        m_receive += chunk;
        return true;
    }
    QByteArray packet() const override { return QByteArray(); }
    QByteArray &packetBuffer() override { return m_packet; }
    QByteArray &receiveBuffer() override { return m_receive; }
    void setMessage(Message *message) override { m_message = message; }
    Message *message() const override { return m_message; }
    int state() const override { return Idle; }
    void reset() override
    {
        m_receive.clear();
        m_message = nullptr;
    }
    // The same limit as for radio answers, so the byte limit is not what ends the message in this
    // test.
    corvalde::AnswerLimit answerLimit() const override { return corvalde::kRadioAnswerLimit; }

private:
    QByteArray m_packet;
    QByteArray m_receive;
    Message *m_message = nullptr;
};

// Differs from its base only in the reader, so requests are still built and sent as for the radio
// family.
class DecidingProtocol : public cc::TessivaRkProtocol
{
public:
    std::unique_ptr<cc::PacketReader> createPacketReader() const override
    {
        return std::make_unique<DecidingReader>();
    }
};

} // namespace

// What the transmitter reports, collected in the test's thread.
class Recorder : public QObject
{
    Q_OBJECT
public:
    QList<MessagePtr> returned;
    // Filled together with returned, so equal indexes belong to one message. The times are
    // milliseconds on the clock that init() starts.
    QList<qint64> returnedAt;
    QStringList sentCommands;
    QList<QByteArray> sentPackets;
    QStringList receivedCommands;
    QList<QByteArray> receivedPackets;
    QList<QPair<int, QString>> manualStates;
    QList<bool> isPort;
    QStringList portErrors;
    QElapsedTimer clock;

public slots:
    // Runs in the test's thread through a queued connection, so the lists need no lock. They grow
    // only while that thread handles events, so a test has to wait and not just look.
    void onReturned(MessagePtr &m)
    {
        returned.append(m);
        returnedAt.append(clock.elapsed());
    }
    void onSent(QString, QString command, QByteArray packet, QDateTime, bool)
    {
        sentCommands.append(command);
        sentPackets.append(packet);
    }
    void onReceived(QString, QString command, QByteArray packet, QDateTime, bool)
    {
        receivedCommands.append(command);
        receivedPackets.append(packet);
    }
    // The state is kept as an int, so that the tests compare it with int(cc::Error_Create).
    void onManual(cc::StatePort state, QString text) { manualStates.append({int(state), text}); }
    void onIsPort(bool assigned, int) { isPort.append(assigned); }
    void onPortError(QString, QString info, QDateTime) { portErrors.append(info); }
};

// A test prepares the simulator and listMissingFor first and then calls startTransmitter(), as
// some settings must be in place before the thread runs.
class TestSchemixTransmitter : public QObject
{
    Q_OBJECT

    RadioSystemSim *sim = nullptr;
    cc::Transmitter *tx = nullptr;
    corvalde::WorkerThread *thread = nullptr;
    Recorder *rec = nullptr;
    RecordingClock *clock = nullptr;
    // Shared by the messages that message() makes; a test that needs another protocol replaces it
    // on its own message.
    std::shared_ptr<MessageProtocol> binding;
    // Atomic because the port list source counts up from the transmitter's side while init()
    // resets it in the test's thread.
    std::atomic<int> listCalls{0};
    int listMissingFor = 0; // the restart wait's first polls do not see the port

    // With systemPortList set, no source is installed and the transmitter keeps its own way of
    // listing ports.
    void startTransmitter(bool manual = false, bool systemPortList = false)
    {
        // Made without a parent, as a QObject with one cannot move to another thread. The setters
        // and connections below come before the WorkerThread, so they can be called directly.
        tx = new cc::Transmitter;
        tx->setClock(clock);
        tx->setManualPortMode(manual);
        // Copied here, so that the lambda does not reach into the simulator from another thread.
        const QString path = sim->portPath();
        if (!systemPortList)
            tx->setPortListSource([this, path] {
                // With listMissingFor at 3, calls 1 to 3 give an empty list and call 4 gives the
                // port. At 0 the port is listed from the first call.
                return ++listCalls <= listMissingFor ? QStringList() : QStringList{path};
            });
        connect(tx, &cc::Transmitter::sig_receiveMessageInHub, rec, &Recorder::onReturned);
        connect(tx, &cc::Transmitter::packetSentTransmitter, rec, &Recorder::onSent);
        connect(tx, &cc::Transmitter::packetReceivedTransmitter, rec, &Recorder::onReceived);
        connect(tx, &cc::Transmitter::sig_changeStateManualPort, rec, &Recorder::onManual);
        connect(tx, &cc::Transmitter::sig_changeIsPort, rec, &Recorder::onIsPort);
        connect(tx, &cc::Transmitter::sig_PortErrorOccured, rec, &Recorder::onPortError);
        thread = new corvalde::WorkerThread(tx, QStringLiteral("transmitter"));
    }
    void setPort(const QString &path)
    {
        cc::Transmitter *t = tx;
        // Queued calls to one object run in the order they were posted. Tests rely on this when
        // they call setPort(), send() and call() one after the other without waiting.
        QMetaObject::invokeMethod(t, [t, path] { t->setPort(path); }, Qt::QueuedConnection);
    }
    void send(const MessagePtr &m, bool checkPort = false)
    {
        cc::Transmitter *t = tx;
        // The lambda holds its own copy of the shared pointer, so the message lives until the call
        // has run.
        QMetaObject::invokeMethod(t, [t, m, checkPort] { t->sendMessage(m, checkPort); }, Qt::QueuedConnection);
    }
    void call(void (cc::Transmitter::*slot)())
    {
        cc::Transmitter *t = tx;
        QMetaObject::invokeMethod(t, [t, slot] { (t->*slot)(); }, Qt::QueuedConnection);
    }
    // The default priority of 100 is what searchGoesBelowDefault() measures against. Tests change
    // other fields before send(), as afterwards the message is also in the transmitter's hands.
    MessagePtr message(quint8 kind, quint8 priority = 100, const QByteArray &data = QByteArray())
    {
        auto m = std::make_shared<Message>();
        m->setProtocolBinding(binding);
        m->setKind(kind);
        m->setCoordinatorNumber(sim->coordinatorAddress);
        m->setWaitTime(priority);
        m->setRequestData(cc::toBytes(data));
        return m;
    }
    // n counts all messages returned since init(), not those since the last wait, so a second
    // message is awaited with 2.
    bool waitReturned(int n, int ms = 3000)
    {
        return waitUntil([&] { return rec->returned.size() >= n; }, ms);
    }
    // The command byte of every request the device saw, in order.
    QByteArray commandsSeen() const
    {
        QByteArray commands;
        // The command stands at index 5 of the decoded request: in c1 06 01 00 01 60 it is 60.
        for (const QByteArray &plain : sim->decodedRequests())
            commands.append(plain.at(5));
        return commands;
    }

private slots:
    void initTestCase()
    {
        // Queued signals carry their arguments between threads only if the types are registered,
        // so this comes before the first transmitter.
        cc::registerEngineMetaTypes();
        logCapture = new corvalde::testing::LogCapture("cc.Transmitter");
    }
    void cleanupTestCase() { delete logCapture; }

    void init()
    {
        logCapture->clear();
        sim = new RadioSystemSim;
        // A simulator that cannot start fails the test here with its own error text, before a
        // recorder or transmitter exists.
        QString error;
        QVERIFY2(sim->start(&error), qPrintable(error));
        rec = new Recorder;
        rec->clock.start();
        clock = new RecordingClock;
        binding = std::make_shared<MessageProtocol>(std::make_shared<cc::TessivaRkProtocol>());
        listCalls = 0;
        listMissingFor = 0;
    }
    void cleanup()
    {
        // Goes first, as the transmitter uses the clock and the simulator's port and reports to
        // the recorder; the objects below may only die once its thread has ended.
        delete thread; // quits and waits; the transmitter dies in its thread
        thread = nullptr;
        tx = nullptr;
        delete rec;
        rec = nullptr;
        delete sim;
        sim = nullptr;
        delete clock;
        clock = nullptr;
        binding.reset();
    }

    void answerReturnsTheMessage()
    {
        startTransmitter();
        setPort(sim->portPath());
        const MessagePtr m = message(4);
        send(m);
        QVERIFY(waitReturned(1));
        QCOMPARE(rec->returned.first(), m); // the same object
        QCOMPARE(m->answerCode(), quint8(0));
        QCOMPARE(m->failureCode(), quint8(0));
        QVERIFY(!m->awaitingAnswer());
        // Only the payload of the answer is handed over here; relayCommandPassesAsStored() shows a
        // kind that gets the bytes as they came.
        QCOMPARE(cc::toByteArray(m->answerData()).toHex(), QByteArray("0107"));
        QCOMPARE(rec->sentCommands, QStringList{QStringLiteral("(57600).1.Get Coordinator ID ")});
        QCOMPARE(rec->receivedCommands, QStringList{QStringLiteral("OK")});
        QCOMPARE(sim->lineSpeed(), 57600); // the binding's rate
        QVERIFY(logged(QStringLiteral("): request: c1 06 01 00 01 60")));
    }

    void priorityOrderBeforeThePort()
    {
        startTransmitter();
        // Three kinds with priorities 200, 100 and 150 are queued out of order.
        send(message(4, 200));
        send(message(2, 100));
        send(message(5, 150));
        settle(50);
        QCOMPARE(sim->requests().size(), 0); // nothing goes out before setPort
        setPort(sim->portPath());
        QVERIFY(waitReturned(3));
        // Highest priority first: kind 4 (200) sends 60, kind 5 (150) sends 6c and kind 2 (100)
        // sends 61.
        QCOMPARE(commandsSeen().toHex(), QByteArray("606c61"));
    }

    void searchGoesBelowDefault()
    {
        startTransmitter();
        // Kinds 25 and 26 ask for 200 but are set to 95 when sent. That is below the 100 of the
        // kind 2 message queued after them, so kind 2 comes back first.
        const MessagePtr search = message(25, 200);
        const MessagePtr bySero = message(26, 200);
        send(search);
        send(bySero);
        send(message(2, 100));
        setPort(sim->portPath());
        QVERIFY(waitReturned(3));
        QCOMPARE(search->waitTime(), quint8(95));
        QCOMPARE(bySero->waitTime(), quint8(95));
        QCOMPARE(rec->returned.first()->kind(), quint8(2));
    }

    void equalQueuedMessageIsDropped()
    {
        startTransmitter();
        const MessagePtr first = message(4);
        const MessagePtr second = message(4);
        second->setWaitTime(150); // priority takes no part in the comparison
        send(first);
        send(second);
        // Set only after both sends, so that the first message is still queued when the equal one
        // arrives.
        setPort(sim->portPath());
        QVERIFY(waitReturned(1));
        // A second return would come late, so the count is checked only after a pause.
        settle(300);
        QCOMPARE(rec->returned.size(), 1);
        QCOMPARE(rec->returned.first(), first);
        QCOMPARE(sim->requests().size(), 1);
    }

    void equalMessageInFlightIsSentAfterIt()
    {
        startTransmitter();
        setPort(sim->portPath());
        QVERIFY(waitUntil([&] { return rec->isPort.contains(true); }));
        // Keeps the first exchange open long enough for the second message to arrive during it.
        sim->setAnswerDelay(50);
        const MessagePtr first = message(4);
        send(first);
        // Once the simulator has the request, the first message has left the queue, so the equal
        // one is no longer compared with a waiting twin.
        QVERIFY(waitUntil([&] { return sim->requests().size() == 1; }));
        const MessagePtr second = message(4);
        send(second);
        QVERIFY(waitReturned(2));
        QCOMPARE(rec->returned.at(0), first);
        QCOMPARE(rec->returned.at(1), second);
        QCOMPARE(sim->requests().size(), 2);
    }

    void relayCommandPassesAsStored()
    {
        sim->relaySerial = 0x00C1; // the answer carries a byte that travels stuffed
        // The last byte, c2, has to travel as c0 02, so the stored request surely contains a
        // stuffed pair.
        QByteArray plain = QByteArray::fromHex("c18605800261c2");
        // The checksum is taken over the plain bytes, appended low byte first, and only then is
        // the whole frame stuffed. Stuffing first would give another checksum.
        const quint16 crc = corvalde::crc16(plain);
        plain.append(char(crc & 0xFF));
        plain.append(char(crc >> 8));
        const QByteArray request = stuffed(plain);
        QVERIFY(request.contains(QByteArray::fromHex("c002")));
        QByteArray wireAnswer;
        // Collects the raw bytes with +=, as an answer may be sent in more than one piece.
        connect(sim, &SimDevice::answerSent, this, [&](const QByteArray &bytes) { wireAnswer += bytes; });
        startTransmitter();
        setPort(sim->portPath());
        const MessagePtr m = message(28, 150, request);
        m->setCoordinatorNumber(sim->relayAddress);
        send(m);
        QVERIFY(waitReturned(1));
        // The request reaches the line byte for byte as given. If the transmitter framed or
        // stuffed it again, the c0 02 pair would change.
        QCOMPARE(sim->requests().first().toHex(), request.toHex());
        QCOMPARE(rec->sentPackets.first().toHex(), request.toHex());
        QVERIFY(wireAnswer.contains(QByteArray::fromHex("c001")));
        // The answer is handed over as it travelled, with its stuffing still in place.
        QCOMPARE(cc::toByteArray(m->answerData()).toHex(), wireAnswer.toHex());
        QCOMPARE(m->answerCode(), quint8(0));
    }

    void silenceEndsByTimeOut_data()
    {
        // Two kinds with different time-outs, so that a single fixed wait for all messages would
        // fail one of the rows.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("timeoutMs");
        QTest::newRow("coordinator id") << 4 << 100;
        QTest::newRow("clear memory") << 14 << 1000;
    }
    void silenceEndsByTimeOut()
    {
        QFETCH(int, kind);
        QFETCH(int, timeoutMs);
        sim->setFault(SimDevice::Fault::Silence);
        startTransmitter();
        setPort(sim->portPath());
        // The port has to be open before the time is taken, or opening it would count as part of
        // the time-out.
        QVERIFY(waitUntil([&] { return rec->isPort.contains(true); }));
        const MessagePtr m = message(quint8(kind));
        const qint64 sentAt = rec->clock.elapsed();
        send(m);
        QVERIFY(waitReturned(1, timeoutMs + 3000));
        const qint64 took = rec->returnedAt.first() - sentAt;
        // Allows 5 ms of timer inaccuracy. For kind 4 the accepted span is 95 to 899 ms; for kind
        // 14 it starts at 995 ms and is bounded only by the wait above.
        QVERIFY2(took >= timeoutMs - 5, qPrintable(QString::number(took)));
        if (timeoutMs < 1000)
            QVERIFY2(took < 900, qPrintable(QString::number(took))); // not the clear-memory wait
        QCOMPARE(m->answerCode(), quint8(12));
        QCOMPARE(m->failureCode(), quint8(3));
        // Still true, as not one byte came. halfAnswerEndsAfterItsLastByte() ends with the same
        // codes but finds it false.
        QVERIFY(m->awaitingAnswer());
        QCOMPARE(rec->receivedCommands, QStringList{QStringLiteral("<no answer>")});
    }

    void halfAnswerEndsAfterItsLastByte()
    {
        sim->setFault(SimDevice::Fault::Split);
        // The gap of 600 ms is far longer than the wait for kind 4, so the message ends between
        // the two parts.
        sim->setSplit(2, 600);
        QElapsedTimer sinceFirstHalf;
        connect(sim, &SimDevice::answerSent, this, [&] {
            // The signal can come again for the second part; the check keeps the start time of the
            // first.
            if (!sinceFirstHalf.isValid())
                sinceFirstHalf.start();
        });
        startTransmitter();
        setPort(sim->portPath());
        const MessagePtr m = message(4);
        send(m);
        QVERIFY(waitReturned(1));
        const qint64 took = sinceFirstHalf.elapsed();
        // At least about 100 ms after the first part, and before the second part is due at 600 ms.
        QVERIFY2(took >= 95 && took < 600, qPrintable(QString::number(took)));
        QCOMPARE(m->answerCode(), quint8(12));
        QCOMPARE(m->failureCode(), quint8(3));
        QVERIFY(!m->awaitingAnswer());
        // The late half comes while idle: logged and dropped.
        QVERIFY(waitUntil([] { return logged(QStringLiteral("): Answer without request: ")); }, 2000));
        // Back to whole answers, to show that the late bytes did not stay behind and spoil the
        // next exchange.
        sim->setFault(SimDevice::Fault::None);
        const MessagePtr next = message(4);
        send(next);
        QVERIFY(waitReturned(2));
        QCOMPARE(next->answerCode(), quint8(0));
        QCOMPARE(cc::toByteArray(next->answerData()).toHex(), QByteArray("0107"));
    }

    // A line that never falls silent (a byte that makes no frame every 40 ms
    // for 30 s) holds the message until more bytes have come than its answer
    // can hold: it ends as one whose time-out ran out, and the next goes. The
    // time-outs are long, so that only that limit can end it.
    void noiseEndsTheMessageAtItsLimit_data()
    {
        QTest::addColumn<bool>("boot");
        QTest::addColumn<int>("limit");
        QTest::newRow("radio family") << false << 267;
        QTest::newRow("boot loader") << true << 257;
    }
    void noiseEndsTheMessageAtItsLimit()
    {
        QFETCH(bool, boot);
        QFETCH(int, limit);
        std::unique_ptr<BootLoaderSim> loader;
        SimDevice *device = sim;
        if (boot) {
            loader = std::make_unique<BootLoaderSim>();
            QString error;
            QVERIFY2(loader->start(&error), qPrintable(error));
            device = loader.get();
        }
        startTransmitter();
        tx->setMinimumTimeout(2000);
        setPort(device->portPath());
        QVERIFY(waitUntil([&] { return rec->isPort.contains(true); }));
        MessagePtr first = message(4);
        MessagePtr next = message(2);
        if (boot) {
            // Both messages share one boot loader binding, and so the reader whose limit is
            // checked below.
            const auto bootBinding = std::make_shared<MessageProtocol>(std::make_shared<cc::TessivaRkBootloadProtocol>());
            // The third bytes are 02 and 03 and not 01, as fa0301 makes the transmitter close and
            // reopen the port, which bootResetReopensThePort() covers.
            first = message(20, 100, QByteArray::fromHex("fa0302"));
            next = message(20, 100, QByteArray::fromHex("fa0303"));
            first->setProtocolBinding(bootBinding);
            next->setProtocolBinding(bootBinding);
        }
        // Ties the numbers in the data rows to the reader's own limit, so a changed limit shows
        // here first and not as an odd failure further down.
        QCOMPARE(first->protocolBinding()->reader()->answerLimit().bytes(), limit);
        device->setFault(SimDevice::Fault::Noise);
        send(first);
        QVERIFY(waitReturned(1, SimDevice::kNoiseDurationMs));
        QCOMPARE(rec->returned.first(), first);
        QCOMPARE(first->answerCode(), quint8(12));
        QCOMPARE(first->failureCode(), quint8(3));
        // Ended at the limit, not when the noise stopped: it goes on.
        const QString cut = SimDevice::noiseGivenUpPast(rec->receivedPackets.value(0), limit);
        QVERIFY2(cut.isEmpty(), qPrintable(cut));
        QVERIFY(device->noiseRunning());
        device->setFault(SimDevice::Fault::None);
        // The boot loader's answer is read from the first byte that comes.
        if (boot)
            device->stopNoise();
        send(next);
        QVERIFY(waitReturned(2));
        QCOMPARE(rec->returned.at(1), next);
        QCOMPARE(next->answerCode(), quint8(0));
        QCOMPARE(next->failureCode(), quint8(0));
        delete thread; // before its simulator
        // cleanup() deletes the thread again, which does nothing on a null pointer. The local boot
        // loader simulator dies before cleanup() runs, so the thread cannot be left to it.
        thread = nullptr;
        tx = nullptr;
    }

    void readerDecidingWithoutAnswerEndsTheMessage()
    {
        startTransmitter();
        setPort(sim->portPath());
        const MessagePtr m = message(4);
        // Only this message gets the deciding reader; the next one uses the shared binding again.
        m->setProtocolBinding(std::make_shared<MessageProtocol>(std::make_shared<DecidingProtocol>()));
        send(m);
        QVERIFY(waitReturned(1));
        // A decision without a packet ends with the same codes, 3 and 12, as a time-out.
        QCOMPARE(m->failureCode(), quint8(3));
        QCOMPARE(m->answerCode(), quint8(12));
        // The next one still goes out.
        const MessagePtr next = message(4);
        send(next);
        QVERIFY(waitReturned(2));
        QCOMPARE(next->answerCode(), quint8(0));
        // Leaves time for a leftover answer or timer to return a message twice; the count has to
        // stay at 2.
        settle(100);
        QCOMPARE(rec->returned.size(), 2);
    }

    void refreshAndClose()
    {
        startTransmitter();
        QSignalSpy refreshed(tx, &cc::Transmitter::refreshComplete);
        setPort(sim->portPath());
        call(&cc::Transmitter::refreshNode);
        QVERIFY(refreshed.wait(2000));
        // Both calls are queued, so the refresh finds the port already closed.
        call(&cc::Transmitter::closePort);
        call(&cc::Transmitter::refreshNode); // reopens the closed port
        QVERIFY(refreshed.wait(2000));
        // A full exchange shows that the reopened port carries data, beyond the signal having
        // come.
        const MessagePtr m = message(4);
        send(m);
        QVERIFY(waitReturned(1));
        QCOMPARE(m->answerCode(), quint8(0));
    }

    void lostPortInManualMode_data()
    {
        QTest::addColumn<bool>("manual");
        QTest::newRow("manual mode") << true;
        QTest::newRow("no manual mode") << false;
    }
    void lostPortInManualMode()
    {
        QFETCH(bool, manual);
        startTransmitter(manual);
        setPort(sim->portPath());
        QVERIFY(waitUntil([&] { return rec->isPort.contains(true); }));
        sim->disconnect();
        QVERIFY(waitUntil([&] { return !rec->portErrors.isEmpty(); }));
        QVERIFY(rec->portErrors.first().startsWith(QStringLiteral("Port 'ResourceError': (")));
        settle(200);
        QCOMPARE(rec->portErrors.size(), 1); // reported once: the port does not spin
        if (!manual) {
            // The lost port is reported as an error in both rows; the manual state is reported
            // only in manual mode.
            QVERIFY(rec->manualStates.isEmpty());
            return;
        }
        QCOMPARE(rec->manualStates.size(), 1);
        QCOMPARE(rec->manualStates.first().first, int(cc::Error_Create));
        // The text is the port's short name followed by (9600). No message has gone out in this
        // test, so the 57600 seen in other tests does not appear.
        QCOMPARE(rec->manualStates.first().second,
                 cc::Transmitter::portNameOf(sim->portPath()) + QStringLiteral(" (9600)"));
    }

    void portVanishingMidExchange()
    {
        startTransmitter();
        setPort(sim->portPath());
        // Keeps the answer back for 300 ms, so that the port is lost while the message waits for
        // it.
        sim->setAnswerDelay(300);
        const MessagePtr m = message(4);
        send(m);
        QVERIFY(waitUntil([&] { return sim->requests().size() == 1; }));
        sim->disconnect();
        QVERIFY(waitReturned(1));
        // The message is not lost with its port: it comes back with the codes of a time-out.
        QCOMPARE(m->failureCode(), quint8(3));
        QCOMPARE(m->answerCode(), quint8(12));

        RadioSystemSim other;
        QVERIFY(other.start());
        setPort(other.portPath());
        const MessagePtr next = message(4);
        send(next);
        QVERIFY(waitReturned(2));
        QCOMPARE(next->answerCode(), quint8(0));
        // One report for each change: the first port opened, its loss, and the second port opened.
        QCOMPARE(rec->isPort, QList<bool>({true, false, true}));
    }

    void detachedMessageComesBack()
    {
        startTransmitter();
        setPort(sim->portPath());
        // Queued between setPort() and send(), so the port is set but the message meets a detached
        // transmitter.
        call(&cc::Transmitter::detach);
        const MessagePtr m = message(4);
        send(m);
        QVERIFY(waitReturned(1));
        // Codes 4 and 13 mark a message that was never sent, unlike the 3 and 12 of one that got
        // no usable answer.
        QCOMPARE(m->failureCode(), quint8(4));
        QCOMPARE(m->answerCode(), quint8(13));
        QCOMPARE(sim->requests().size(), 0);
    }

    void messageWithoutBindingComesBack()
    {
        startTransmitter();
        setPort(sim->portPath());
        const MessagePtr m = message(4);
        // Without a binding there is no protocol to build the request with; the message has to
        // come back with code 4 and not vanish or crash the thread.
        m->setProtocolBinding(nullptr);
        send(m);
        QVERIFY(waitReturned(1));
        QCOMPARE(m->failureCode(), quint8(4));
    }

    void restartOnAPortThatStaysListed()
    {
        startTransmitter();
        setPort(sim->portPath());
        const MessagePtr restart = message(19);
        send(restart);
        QVERIFY(waitReturned(1));
        QCOMPARE(restart->answerCode(), quint8(0));
        // The answered message is returned before the restart wait is over, so the end of that
        // wait is read from the log.
        QVERIFY(waitUntil([] { return logged(QStringLiteral("): ____ PORT REOPEN AFTER RESTART (Err : )")); }));
        QVERIFY(logged(QStringLiteral(" : PORT Not disconnected. Restore working")));
        QVERIFY(!logged(QStringLiteral(" : After Restart port disconnect")));
        QCOMPARE(clock->count(cc::Transmitter::kRestartPollInterval), 16); // about 1.6 s
        // Has to come before the next message, which expects an ordinary radio answer.
        sim->leaveBootLoader();
        const MessagePtr next = message(4);
        send(next);
        QVERIFY(waitReturned(2));
        QCOMPARE(next->answerCode(), quint8(0));
    }

    void restartWaitReadsTheExtraPorts()
    {
        qputenv(corvalde::kExtraPortsVariable, sim->portPath().toLocal8Bit());
        // The second argument keeps the transmitter's own port list, which has to find the
        // simulator through the variable set above.
        startTransmitter(false, true);
        setPort(sim->portPath());
        send(message(19));
        QVERIFY(waitReturned(1));
        QVERIFY(waitUntil([] { return logged(QStringLiteral("): ____ PORT REOPEN AFTER RESTART")); }));
        qunsetenv(corvalde::kExtraPortsVariable);
        QVERIFY(logged(QStringLiteral(" : PORT Not disconnected. Restore working")));
        // The same 16 polls as with a listed port in the test above. A port missing from the list
        // would have logged a disconnect instead.
        QCOMPARE(clock->count(cc::Transmitter::kRestartPollInterval), 16);
    }

    void restartOnAPortThatGoesAndComesBack()
    {
        // Set before the thread starts, as the lambda in startTransmitter() reads it without a
        // lock.
        listMissingFor = 3;
        startTransmitter();
        setPort(sim->portPath());
        send(message(19));
        QVERIFY(waitReturned(1));
        QVERIFY(waitUntil([] { return logged(QStringLiteral("): ____ PORT REOPEN AFTER RESTART")); }));
        QVERIFY(logged(QStringLiteral(" : After Restart port disconnect")));
        QVERIFY(logged(QStringLiteral(" : After disconnected port restore")));
        // Three polls find the list empty and the fourth finds the port again, so the wait ends
        // there and not after 16.
        QCOMPARE(clock->count(cc::Transmitter::kRestartPollInterval), 4);
    }

    void bootResetReopensThePort_data()
    {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<bool>("reset");
        QTest::newRow("command 1") << QByteArray::fromHex("fa0301") << true;
        // With two bytes there is no third one to hold a command, so the port has to stay open.
        QTest::newRow("fewer than three bytes") << QByteArray::fromHex("fa03") << false;
    }
    void bootResetReopensThePort()
    {
        QFETCH(QByteArray, frame);
        QFETCH(bool, reset);
        startTransmitter();
        setPort(sim->portPath());
        const MessagePtr m = message(20, 100, frame);
        m->setProtocolBinding(
            std::make_shared<MessageProtocol>(std::make_shared<cc::TessivaRkBootloadProtocol>()));
        send(m);
        QVERIFY(waitReturned(1));
        // The simulator gives no usable answer in either row, so the message fails both times. The
        // reopening depends on the frame sent and not on success.
        QCOMPARE(m->failureCode(), quint8(3));
        QCOMPARE(logged(QStringLiteral("): ____ CLOSE PORT AFTER BOOT_RESET...")), reset);
        QCOMPARE(logged(QStringLiteral("): ____ PORT REOPEN AFTER BOOT_RESET (Err : )")), reset);
        // One pause belongs to each reset. The recording clock notes it without waiting.
        QCOMPARE(clock->count(cc::Transmitter::kBootResetPause), reset ? 1 : 0);
        // An ordinary exchange has to work on the reopened port as well as on the one left alone.
        const MessagePtr next = message(4);
        send(next);
        QVERIFY(waitReturned(2));
        QCOMPARE(next->answerCode(), quint8(0));
    }

    void emptyPointerIsRefused()
    {
        startTransmitter();
        setPort(sim->portPath());
        // Starts as true, so the test also fails if the call never runs and leaves the value
        // untouched.
        bool result = true;
        cc::Transmitter *t = tx;
        // The blocking call waits for the transmitter's thread and brings back its return value.
        // It works only because that is another thread; within one thread it would deadlock.
        QMetaObject::invokeMethod(t, [t] { return t->sendMessage(MessagePtr(), false); },
                                  Qt::BlockingQueuedConnection, &result);
        QVERIFY(!result);
    }
};

// Recorder and the test class both carry Q_OBJECT in this source file, so the moc output is
// included below them.
CORVALDE_TEST_MAIN(TestSchemixTransmitter)
#include "tst_schemix_transmitter.moc"
