/*
 * Runs the coordinator link and the port owner in a thread of their own against a simulated
 * coordinator, and checks what goes over the wire, when it goes, and what the link reports. init()
 * builds and wires a fresh set for each test, start() moves both objects to the serial thread and
 * starts them, and call() posts further work there. The link's signals come back to the test's
 * thread and fill lists that the tests wait on. Send times are instead stamped in the link's
 * thread, under a mutex. cleanup() ends the thread before it deletes the objects.
 */
#include <QElapsedTimer>
#include <QMutex>
#include <QThread>

#include <functional>

#include "testing/sim/loop/loopcoordinatorsim.h"
#include "testing/support/signalwait.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"
#include "varnock/link/comportwork.h"
#include "varnock/link/connectionstatemachine.h"

using corvalde::sim::LoopCoordinatorSim;
using corvalde::sim::SimDevice;
using corvalde::testing::settle;
using corvalde::testing::TempFolder;
using corvalde::testing::waitUntil;

namespace {
using Result = QPair<int, int>;
using ScanStep = QPair<int, QList<quint8>>;

const QByteArray kLoopBoardHeader = [] {
    QByteArray h("RELE-ASH-BOOT v.1.01");
    // The text has 20 characters, so 12 spaces bring it to the header's fixed 32 bytes.
    h.append(32 - h.size(), ' ');
    return h;
}();

QByteArray imageData(int size)
{
    QByteArray d(size, '\0');
    // Gives 5, 12, 19 and so on, wrapping at 256: i = 36 gives 257, stored as 1. The pattern
    // repeats only after 256 bytes, so neighbouring parts of an image differ.
    for (int i = 0; i < size; ++i)
        d[i] = char(i * 7 + 5);
    return d;
}

commandToSend_t command(quint8 kind, quint8 code, quint8 param = 10)
{
    commandToSend_t c;
    c.kind = kind;
    c.code = code;
    c.param = param;
    c.length = 1;
    c.data[0] = 0x42;
    return c;
}

// The coordinator record with another version and loop board.
QByteArray coordinatorRecord(quint16 version, quint8 loopBoard)
{
    // The base record has version 0x0140 at offsets 4 and 5, low byte first, and 1 for the loop
    // board at offset 13. Version 0xFF19 is thus written as 19 FF.
    QByteArray r = QByteArray::fromHex("40e20100400105170078563412010201");
    r[4] = char(version & 0xFF);
    r[5] = char(version >> 8);
    r[13] = char(loopBoard);
    return r;
}
} // namespace

class TestVarnockLink : public QObject
{
    Q_OBJECT

    LoopCoordinatorSim *sim = nullptr;
    // work and link live in this thread from start() on. After that the test reaches them through
    // queued calls, and deletes them only once the thread has ended.
    QThread *serial = nullptr;
    ComPortWork *work = nullptr;
    ConnectionStateMachine *link = nullptr;
    // Receiver for the link's signals. It stays in the test's thread, so its lambdas run there
    // from the event queue and can fill the lists without a lock.
    QObject *context = nullptr;
    QElapsedTimer clock;

    // What the link told, in the test's thread.
    QList<uchar> statuses;
    QList<structSendMessageASH_t> messages;
    QList<deviceInformation_t> devices;
    QList<uchar> transmitted;
    QList<Result> firmware;
    QList<ScanStep> scans;
    QStringList sent;
    QStringList manualSent;
    QStringList manualReceived;
    int coordinatorInfos = 0;
    // Every request the simulator saw, with the time it came.
    QList<qint64> requestTimes;
    // Called in the test's thread for each raw request, after its time is recorded, so a test can
    // act at an exact point of the exchange. Handlers capture locals of their test, so init()
    // clears it.
    std::function<void(const QByteArray &)> onRequest;
    // What the link sent and when its scans ended, stamped in the link's
    // thread: the simulator takes a request in the test's thread, late when
    // that thread is held up, and a pause measured there comes out short.
    struct Sent
    {
        qint64 at;
        QByteArray frame;
    };
    // Guards sends, scanEndAt and sendsAtScanEnd, which the link's thread writes and the test's
    // thread reads. It is not recursive, so sentAt() must not be called with it held.
    QMutex stampsLock;
    QList<Sent> sends;
    qint64 scanEndAt = -1;
    // Also the index in sends of the first frame after the scan; -1 until a scan has ended.
    int sendsAtScanEnd = -1;

    // When the link sent the simulator's i-th request; -1 when it has no such
    // send. Each request is matched to the link's next send of that frame: a
    // message the link gave up before its turn never reached the wire.
    qint64 sentAt(int i)
    {
        // i counts raw requests. Boot frames are in requests() but not in decodedRequests(), so a
        // decoded index fits here only while no boot frame has been sent.
        const QList<QByteArray> &taken = sim->requests();
        QMutexLocker lock(&stampsLock);
        if (i < 0 || i >= taken.size())
            return -1;
        int j = -1;
        // j only moves forward, so equal frames are paired in order. If the link sent A, B, C and
        // the simulator took A and C, request 1 skips B and gets the stamp of C.
        for (int k = 0; k <= i; ++k) {
            do {
                ++j;
            } while (j < sends.size() && sends.at(j).frame != taken.at(k));
            if (j >= sends.size())
                return -1;
        }
        return sends.at(j).at;
    }

    // f runs later, in the link's thread, so locals of the caller must be captured by value. Calls
    // posted one after the other run in that order.
    void call(std::function<void()> f) { QMetaObject::invokeMethod(link, std::move(f), Qt::QueuedConnection); }

    void start(const LinkTimings &timings, const QString &port = QString())
    {
        // Written before the move, while no other thread uses the link. Both objects are created
        // without a parent, because moveToThread() refuses an object that has one.
        link->timings = timings;
        link->moveToThread(serial);
        work->moveToThread(serial);
        serial->start();
        const QString name = port.isEmpty() ? sim->portPath() : port;
        call([this, name] {
            link->setPortName(name);
            link->startWork();
        });
    }

    // Shortens the waits before and during the search. The poll pause keeps its default, which
    // some tests measure.
    static LinkTimings fast()
    {
        LinkTimings t;
        t.startMs = 10;
        t.searchMs = 100;
        t.answerTimeoutMs = 250; // room for a loaded machine; only silent exchanges wait it out
        return t;
    }

    // Letters of the coordinator requests the simulator decoded, from index from.
    QByteArray letters(int from = 0) const
    {
        QByteArray out;
        const QList<QByteArray> &d = sim->decodedRequests();
        for (int i = from; i < d.size(); ++i) {
            // Byte 5 is the request code. A code outside a to z becomes '#', so there is one
            // character per request, and a position here plus from is an index into
            // decodedRequests().
            const quint8 code = quint8(d.at(i).at(5));
            out.append(code >= 'a' && code <= 'z' ? char(code) : '#');
        }
        return out;
    }
    QList<QByteArray> bootFrames() const
    {
        QList<QByteArray> out;
        for (const QByteArray &r : sim->requests())
            if (!r.isEmpty() && quint8(r.at(0)) == 0xFA)
                out.append(r);
        return out;
    }
    int reports(quint8 result) const
    {
        // Device status records have kind 5 and are left out by the limit on the kind.
        return int(std::count_if(messages.begin(), messages.end(), [result](const structSendMessageASH_t &m) {
            return m.result == result && m.header == 0 && m.kind <= 4;
        }));
    }
    // Commands (not polls) with this code the simulator decoded, from index from.
    int commandsSent(quint8 code, int from = 0) const
    {
        const QList<QByteArray> &d = sim->decodedRequests();
        // The start is capped at the list's size, so a from beyond the end gives an empty range.
        // The parameter has to be tested as well, because a command code can equal a poll letter:
        // 0x71 is 'q'.
        return int(std::count_if(d.begin() + qMin(from, d.size()), d.end(), [code](const QByteArray &r) {
            return quint8(r.at(5)) == code && quint8(r.at(6)) != CoordinatorFrame::kPollParam;
        }));
    }
    bool hasMessage(const std::function<bool(const structSendMessageASH_t &)> &pred) const
    {
        return std::any_of(messages.begin(), messages.end(), pred);
    }
    bool normal() { return waitUntil([&] { return !statuses.isEmpty() && statuses.last() == StatusNormal; }); }
    // Waits until the cycle has reached its monitoring polls.
    bool monitoring()
    {
        // letters() starts at index 0, so an old 'i' is enough. This shows that the first cycle
        // got this far and says nothing about a cycle begun later by a restart.
        return normal() && waitUntil([&] { return letters().contains('i'); });
    }
    QString writeImage(const QString &name, const QByteArray &content) { return temp->writeFile(name, content); }
    std::unique_ptr<TempFolder> temp;

private slots:
    void initTestCase() { registerLinkRecords(); }

    void init()
    {
        temp = std::make_unique<TempFolder>();
        clock.start();
        statuses.clear();
        messages.clear();
        devices.clear();
        transmitted.clear();
        firmware.clear();
        scans.clear();
        sent.clear();
        manualSent.clear();
        manualReceived.clear();
        coordinatorInfos = 0;
        requestTimes.clear();
        onRequest = nullptr;
        sends.clear();
        scanEndAt = -1;
        sendsAtScanEnd = -1;

        sim = new LoopCoordinatorSim;
        QVERIFY(sim->start());
        connect(sim, &SimDevice::requestReceived, sim, [this](const QByteArray &raw) {
            // One entry per request, so an index into sim->requests() is valid here too.
            requestTimes.append(clock.elapsed());
            if (onRequest)
                onRequest(raw);
        });
        serial = new QThread;
        work = new ComPortWork;
        link = new ConnectionStateMachine(1);
        // Stamped before the port owner writes it (connected first, so called
        // first): a request the simulator has seen always has its stamp.
        connect(link, &ConnectionStateMachine::sendMessage, link, [this](uint, sendMessageInfo_t info) {
            QMutexLocker lock(&stampsLock);
            sends.append({clock.elapsed(), info.frame});
        }, Qt::DirectConnection);
        // finished is emitted in the ending thread, where both objects live, so these slots run
        // there before wait() returns in cleanup().
        connect(serial, &QThread::finished, work, &ComPortWork::finishedWork);
        connect(serial, &QThread::finished, link, &ConnectionStateMachine::finishedWork);
        // Link and port owner share a thread, so these four are direct calls. The turn and the
        // answer are queued instead: the link handles them only after the port owner's own
        // function has returned.
        connect(link, &ConnectionStateMachine::appToWaitList, work, &ComPortWork::appToWaitList);
        connect(link, &ConnectionStateMachine::sendMessage, work, &ComPortWork::sendMessage);
        connect(link, &ConnectionStateMachine::stopWaitAnswer, work, &ComPortWork::stopWaitAnswer);
        connect(link, &ConnectionStateMachine::removeFromWaitList, work, &ComPortWork::removeFromWaitList);
        connect(work, &ComPortWork::nowTurnID, link, &ConnectionStateMachine::nowTurnID, Qt::QueuedConnection);
        connect(work, &ComPortWork::answerMessage, link, &ConnectionStateMachine::answerMessage,
                Qt::QueuedConnection);

        connect(link, &ConnectionStateMachine::resultUpdateAddressList, link, [this](uchar r, QList<quint8>) {
            QMutexLocker lock(&stampsLock);
            if (r == 2) {
                scanEndAt = clock.elapsed();
                // Taken in the thread that also appends to sends, so no frame can slip in between
                // the end of the scan and this count.
                sendsAtScanEnd = sends.size();
            }
        }, Qt::DirectConnection);
        context = new QObject;
        connect(link, &ConnectionStateMachine::changeConnectionStatus, context, [this](uchar s) { statuses << s; });
        connect(link, &ConnectionStateMachine::haveNewMessage, context,
                [this](structSendMessageASH_t m) { messages << m; });
        connect(link, &ConnectionStateMachine::updateDeviceInfo, context,
                [this](deviceInformation_t d) { devices << d; });
        connect(link, &ConnectionStateMachine::updateCoordinatorInfo, context,
                [this](coordinatorInfo_t) { ++coordinatorInfos; });
        connect(link, &ConnectionStateMachine::transmitCommand, context, [this](uchar e) { transmitted << e; });
        connect(link, &ConnectionStateMachine::resultUpdateFirmware, context,
                [this](uchar r, uchar p) { firmware << Result(r, p); });
        connect(link, &ConnectionStateMachine::resultUpdateAddressList, context,
                [this](uchar r, QList<quint8> list) { scans << ScanStep(r, list); });
        connect(link, &ConnectionStateMachine::transmitPacket, context, [this](QString p) { sent << p; });
        connect(link, &ConnectionStateMachine::transmitManualPacket, context,
                [this](QString p) { manualSent << p; });
        connect(link, &ConnectionStateMachine::receiveManualPacket, context,
                [this](QString p) { manualReceived << p; });
    }

    void cleanup()
    {
        // The objects belong to the serial thread, so it must have ended before the deletes. If it
        // does not stop within 5 s, the check returns here and nothing is deleted under a running
        // thread.
        serial->quit();
        QVERIFY(serial->wait(5000));
        delete link;
        delete work;
        delete serial;
        delete context;
        delete sim;
        temp.reset();
    }

    // Only at 9600 Bd: the second request finds it, and it stays polled at 9600.
    void findsCoordinatorAt9600()
    {
        // The request at 57600 gets no answer and the next one, at 9600, does. Hence two a, then
        // b, one c for each of the two devices, and the i polls.
        sim->setRequiredSpeed(9600);
        sim->coordinatorRecord = coordinatorRecord(0xFF19, 1);
        start(fast());
        QVERIFY(normal());
        QCOMPARE(letters().left(2), QByteArray("aa"));
        QVERIFY(sent.at(0).endsWith(QLatin1String(" (57600)")));
        QVERIFY(waitUntil([&] { return letters().count('i') >= 3; }));
        QCOMPARE(sim->lineSpeed(), 9600);
        QCOMPARE(letters().left(8), QByteArray("aabcciii"));
        for (int i = 1; i < sent.size(); ++i)
            QVERIFY2(sent.at(i).endsWith(QLatin1String(" (9600)")), qPrintable(sent.at(i)));
        QCOMPARE(devices.size(), 2);
        QCOMPARE(int(devices.at(0).address), 5);
        QCOMPARE(int(devices.at(1).address), 17);
        QCOMPARE(devices.at(0).id, 1001u);
        QCOMPARE(coordinatorInfos, 1);
        // The monitoring polls give the port back for 300 ms.
        const QList<QByteArray> &d = sim->decodedRequests();
        // Three polls give at least two gaps. The bound of 250 ms leaves 50 ms of tolerance below
        // the pause of 300 ms.
        QList<qint64> polls;
        for (int i = 0; i < d.size(); ++i)
            if (d.at(i).at(5) == 'i')
                polls << sentAt(i);
        QVERIFY(!polls.contains(-1));
        for (int i = 1; i < polls.size(); ++i)
            QVERIFY2(polls.at(i) - polls.at(i - 1) >= 250, qPrintable(QString::number(polls.at(i) - polls.at(i - 1))));
    }

    void statusPolls_data()
    {
        QTest::addColumn<quint16>("version");
        QTest::addColumn<int>("loopBoard");
        QTest::addColumn<QByteArray>("cycle");
        // q and s come before each i only with a loop board and a version other than FF19. Each of
        // the other two rows takes away one of these conditions.
        QTest::newRow("loop board") << quint16(0x0140) << 1 << QByteArray("abccqsiqsiqsi");
        QTest::newRow("version FF19") << quint16(0xFF19) << 1 << QByteArray("abcciii");
        QTest::newRow("no loop board") << quint16(0x0140) << 0 << QByteArray("abcciii");
    }
    void statusPolls()
    {
        QFETCH(quint16, version);
        QFETCH(int, loopBoard);
        QFETCH(QByteArray, cycle);
        sim->coordinatorRecord = coordinatorRecord(version, quint8(loopBoard));
        sim->queueDeviceStatus(5, QByteArray::fromHex("0301"));
        LinkTimings t = fast();
        // Every request is answered: a late answer must not time out and repeat a letter.
        t.answerTimeoutMs = 2000;
        start(t);
        QVERIFY(waitUntil([&] { return letters().size() >= cycle.size(); }));
        QCOMPARE(letters().left(cycle.size()), cycle);
        const auto has = [this](quint8 code) {
            return std::any_of(messages.begin(), messages.end(), [code](const structSendMessageASH_t &m) {
                return m.kind == 0 && m.recordCode == code;
            });
        };
        // With q and s polled, three messages are due: theirs and the device status. Otherwise
        // only the status is. Waiting for the number keeps the checks for q and s from running too
        // early.
        QVERIFY(waitUntil([&] { return messages.size() >= (loopBoard && version != 0xFF19 ? 3 : 1); }));
        QCOMPARE(has('q'), cycle.contains('q'));
        QCOMPARE(has('s'), cycle.contains('s'));
        // The device status record of the first 'i'.
        const auto status = std::find_if(messages.begin(), messages.end(),
                                         [](const structSendMessageASH_t &m) { return m.kind == 5; });
        QVERIFY(status != messages.end());
        QCOMPARE(int(status->recordAddress), 5);
        QCOMPARE(int(status->recordCode), 1);
        QCOMPARE(status->dataCount(), 2);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(status->data), 2).toHex(), QByteArray("0301"));
    }

    // A command queued during the c polls goes next; the polls resume where they were.
    void commandDuringDevicePolls()
    {
        sim->coordinatorRecord = coordinatorRecord(0xFF19, 1);
        // With a third device the command falls in the middle of the c polls: it goes after device
        // 5, and 17 and 30 must still follow.
        sim->devices.insert(30, QByteArray::fromHex("1e03e90300000502 0b16 40 01"));
        bool queued = false;
        onRequest = [&](const QByteArray &) {
            // The request is already decoded when the hook runs, so the last letter is the current
            // one. The flag keeps the later c polls from queuing the command again.
            if (!queued && letters().endsWith('c')) {
                queued = true;
                call([this] { link->startCommandToSend(command(0, 0x50)); });
            }
        };
        start(fast());
        QVERIFY(waitUntil([&] { return letters().contains('i'); }));
        QCOMPARE(letters().left(7), QByteArray("abc#cci"));
        const QList<QByteArray> &d = sim->decodedRequests();
        // Byte 7 holds the device address: 5, 17 and 30 around the command at index 3 show that no
        // device was skipped or asked twice.
        QCOMPARE(int(d.at(2).at(7)), 5);
        QCOMPARE(quint8(d.at(3).at(5)), quint8(0x50));
        QCOMPARE(int(d.at(4).at(7)), 17);
        QCOMPARE(int(d.at(5).at(7)), 30);
        QCOMPARE(devices.size(), 3);
        QCOMPARE(transmitted, QList<uchar>{0});
        QCOMPARE(messages.size(), 1);
        QCOMPARE(int(messages.first().code), 0x50);
        QCOMPARE(int(messages.first().result), 0);
        QCOMPARE(int(messages.first().flags & 1), 1);
    }

    // The first of two commands queued before a turn is reported 0xFD; only the second goes.
    void secondCommandReplacesFirst()
    {
        sim->coordinatorRecord = coordinatorRecord(0xFF19, 1);
        // The answer starts with 00, then come the data bytes aa bb; the message checked below
        // holds just those two.
        sim->commandAnswers.insert(0x52, QByteArray::fromHex("00aabb"));
        start(fast());
        QVERIFY(monitoring());
        const int from = sim->decodedRequests().size();
        // Both commands go in one posted call. The link's turn reaches it through the same event
        // queue, so it cannot fall between them and send the first.
        call([this] {
            link->startCommandToSend(command(0, 0x51));
            link->startCommandToSend(command(0, 0x52, 2));
        });
        QVERIFY(waitUntil([&] { return hasMessage([](const structSendMessageASH_t &m) { return m.code == 0x52; }); }));
        // Gives a surplus report or frame time to show up before the counts are checked.
        settle(100);
        QCOMPARE(reports(kResultReplaced), 1);
        const auto replaced = std::find_if(messages.begin(), messages.end(),
                                           [](const structSendMessageASH_t &m) { return m.result == kResultReplaced; });
        QCOMPARE(int(replaced->code), 0x51);
        QCOMPARE(commandsSent(0x51, from), 0);
        QCOMPARE(commandsSent(0x52, from), 1);
        const auto answered = std::find_if(messages.begin(), messages.end(),
                                           [](const structSendMessageASH_t &m) { return m.code == 0x52; });
        QVERIFY(answered != messages.end());
        QCOMPARE(int(answered->received), 2);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(answered->data), 2).toHex(), QByteArray("aabb"));
        // Parameter 2: a manual command, its frames logged as manual packets too.
        QCOMPARE(manualSent.size(), 1);
        QVERIFY(manualSent.first().startsWith(QLatin1String("C11101")));
        QCOMPARE(manualReceived.size(), 1);
        QVERIFY(manualReceived.first().startsWith(QLatin1String("C21101")));
    }

    void unansweredCommand()
    {
        sim->coordinatorRecord = coordinatorRecord(0xFF19, 1);
        LinkTimings t = fast();
        t.pollPauseMs = 60;
        start(t);
        QVERIFY(monitoring());
        // Silenced only after monitoring has begun, so that the search for the coordinator is not
        // affected.
        sim->setFault(SimDevice::Fault::Silence);
        call([this] { link->startCommandToSend(command(2, 0x60)); });
        QVERIFY(waitUntil([&] { return reports(kResultNoAnswer) == 1; }));
        // One send and five repeats, then a single failure report.
        QCOMPARE(commandsSent(0x60), 6);
        QCOMPARE(int(statuses.last()), int(StatusCheck));
        const auto failed = std::find_if(messages.begin(), messages.end(),
                                         [](const structSendMessageASH_t &m) { return m.result == kResultNoAnswer; });
        QCOMPARE(int(failed->code), 0x60);
        QCOMPARE(int(failed->kind), 2);
        settle(200);
        QCOMPARE(reports(kResultNoAnswer), 1);
    }

    void unknownKindAndEmptySweep()
    {
        sim->coordinatorRecord = coordinatorRecord(0xFF19, 1);
        start(fast());
        QVERIFY(monitoring());
        // Kind 5 is refused with a result of its own. Kind 4 goes to the registered devices, of
        // which there are none, so it ends with result 0 and address 250. Neither puts a frame on
        // the wire.
        call([this] {
            link->startCommandToSend(command(5, 0x70));
            link->startCommandToSend(command(4, 0x71));
        });
        QVERIFY(waitUntil([&] { return messages.size() >= 2; }));
        QCOMPARE(int(messages.at(0).result), int(kResultUnknownKind));
        QCOMPARE(int(messages.at(0).code), 0x70);
        QCOMPARE(int(messages.at(1).result), 0);
        QCOMPARE(int(messages.at(1).kind), 4);
        QCOMPARE(int(messages.at(1).address), 250);
        QCOMPARE(transmitted, QList<uchar>{0});
        settle(400);
        QCOMPARE(commandsSent(0x70), 0);
        QCOMPARE(commandsSent(0x71), 0);
        QCOMPARE(messages.size(), 2);
    }

    // A kind-4 command visits the registered devices, one per idle status.
    void sweep()
    {
        sim->coordinatorRecord = coordinatorRecord(0xFF19, 1);
        start(fast());
        QVERIFY(monitoring());
        call([this] {
            link->registrationDevice(5);
            link->registrationDevice(17);
            // Registered and removed again before the command is queued, so the sweep must visit
            // just 5 and 17.
            link->registrationDevice(40);
            link->deleteDevice(40);
            link->startCommandToSend(command(4, 0x33));
        });
        QVERIFY(waitUntil([&] {
            // Device status records also have kind 5, so the command's code is needed to recognise
            // the end of the sweep.
            return std::any_of(messages.begin(), messages.end(),
                               [](const structSendMessageASH_t &m) { return m.kind == 5 && m.code == 0x33; });
        }));
        QByteArray visits;
        const QList<QByteArray> &d = sim->decodedRequests();
        // Builds a trail such as "5 i 17 i ": an address for each command frame and an i for each
        // status poll, beginning at the first visit. The i between two addresses shows that
        // monitoring goes on during the sweep.
        for (const QByteArray &r : d) {
            if (quint8(r.at(5)) == 0x33)
                visits += QByteArray::number(int(r.at(7))) + ' ';
            else if (!visits.isEmpty() && r.at(5) == 'i')
                visits += "i ";
        }
        QVERIFY2(visits.startsWith("5 i 17 i"), visits.constData());
        QCOMPARE(visits.count("17"), 1);
        const structSendMessageASH_t end = messages.last();
        QCOMPARE(int(end.kind), 5);
        QCOMPARE(int(end.result), 0);
        QCOMPARE(int(end.address), 250);
        QCOMPARE(transmitted, (QList<uchar>{0, 0}));
    }

    void unopenablePort()
    {
        const QString missing = temp->filePath(QStringLiteral("no-such-port"));
        start(fast(), missing);
        QVERIFY(waitUntil([&] { return statuses.contains(StatusError); }));
        call([this] { link->startCommandToSend(command(0, 0x44)); });
        QVERIFY(waitUntil([&] { return reports(kResultAborted) == 1; }));
        QCOMPARE(int(messages.last().code), 0x44);
        QCOMPARE(int(statuses.last()), int(StatusError));
        // Setting the same name again must bring no new status. count is then the index of the
        // next one, which the check after the change of port uses.
        const int count = statuses.size();
        call([this, missing] { link->setPortName(missing); });
        settle(300);
        QCOMPARE(statuses.size(), count);
        QCOMPARE(reports(kResultAborted), 1);
        // Another name: status check, then the search goes on there.
        call([this] { link->setPortName(sim->portPath()); });
        QVERIFY(normal());
        QCOMPARE(int(statuses.at(count)), int(StatusCheck));
    }

    // restartWork reads the coordinator again; restartCoord probes it first
    // and waits before the information request.
    void restarts()
    {
        sim->coordinatorRecord = coordinatorRecord(0xFF19, 1);
        LinkTimings t = fast();
        t.probeAnsweredMs = 500;
        start(t);
        QVERIFY(monitoring());
        int resets = 0;
        connect(link, &ConnectionStateMachine::resetCoord, context, [&] { ++resets; });
        // Only requests from here on are looked at. An i poll may still come before the new cycle,
        // so the letters are searched and not compared from the start.
        int from = sim->decodedRequests().size();
        call([this] { link->restartWork(); });
        QVERIFY(waitUntil([&] { return letters(from).contains("abcci"); }));
        QCOMPARE(coordinatorInfos, 2);
        from = sim->decodedRequests().size();
        const int statusCount = statuses.size();
        call([this] { link->restartCoord(); });
        QVERIFY(waitUntil([&] { return letters(from).contains("oa"); }));
        QCOMPARE(resets, 1);
        QCOMPARE(int(statuses.at(statusCount)), int(StatusCheck));
        // Adding from turns the position of 'o' into an index for sentAt(), and the 'a' follows
        // directly. The bound of 450 ms is a little below the 500 ms set for an answered probe.
        const int probe = from + letters(from).indexOf('o');
        QVERIFY(sentAt(probe) >= 0 && sentAt(probe + 1) >= 0);
        QVERIFY2(sentAt(probe + 1) - sentAt(probe) >= 450, qPrintable(QString::number(sentAt(probe + 1) - sentAt(probe))));
        QVERIFY(normal());
    }

    // Two coordinators on one loop, each with its own link, share the port owner.
    void twoLinksShareThePort()
    {
        // Address 7 answers as a second coordinator. Its link is wired to the same port owner as
        // the first, so both links receive every turn and answer signal.
        sim->otherCoordinators = {7};
        sim->coordinatorRecord = coordinatorRecord(0xFF19, 1);
        auto *second = new ConnectionStateMachine(7);
        connect(second, &ConnectionStateMachine::appToWaitList, work, &ComPortWork::appToWaitList);
        connect(second, &ConnectionStateMachine::sendMessage, work, &ComPortWork::sendMessage);
        connect(second, &ConnectionStateMachine::stopWaitAnswer, work, &ComPortWork::stopWaitAnswer);
        connect(second, &ConnectionStateMachine::removeFromWaitList, work, &ComPortWork::removeFromWaitList);
        connect(work, &ComPortWork::nowTurnID, second, &ConnectionStateMachine::nowTurnID, Qt::QueuedConnection);
        connect(work, &ComPortWork::answerMessage, second, &ConnectionStateMachine::answerMessage,
                Qt::QueuedConnection);
        QList<uchar> secondStatuses;
        int secondDevices = 0;
        connect(second, &ConnectionStateMachine::changeConnectionStatus, context,
                [&](uchar s) { secondStatuses << s; });
        connect(second, &ConnectionStateMachine::updateDeviceInfo, context, [&](deviceInformation_t) { ++secondDevices; });
        second->timings = fast();
        second->moveToThread(serial);
        start(fast());
        const QString port = sim->portPath();
        QMetaObject::invokeMethod(second, [second, port] {
            second->setPortName(port);
            second->startWork();
        }, Qt::QueuedConnection);
        QVERIFY(normal());
        QVERIFY(waitUntil([&] { return secondStatuses.contains(StatusNormal) && secondDevices == 2; }));
        QVERIFY(waitUntil([&] {
            QSet<int> polled;
            // Byte 2 is the coordinator's address. The wait ends when i polls have gone to both 1
            // and 7 and to no other address.
            for (const QByteArray &r : sim->decodedRequests())
                if (r.at(5) == 'i')
                    polled.insert(quint8(r.at(2)));
            return polled == QSet<int>{1, 7};
        }));
        QCOMPARE(devices.size(), 2);
        // second lives in the serial thread and is unknown to cleanup(), so the thread is ended
        // here before the delete. The quit and wait in cleanup() then find it finished.
        serial->quit();
        QVERIFY(serial->wait(5000));
        delete second;
    }

    void scan_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<QList<quint8>>("others");
        QTest::addColumn<QList<quint8>>("found");
        QTest::newRow("3 and 7") << 3 << QList<quint8>{7} << QList<quint8>{3, 7};
        // Address 0 is outside the scanned range of 1 to 255, so nobody answers in this row.
        QTest::newRow("none") << 0 << QList<quint8>{} << QList<quint8>{};
    }
    void scan()
    {
        QFETCH(int, first);
        QFETCH(QList<quint8>, others);
        QFETCH(QList<quint8>, found);
        sim->coordinatorAddress = quint8(first);
        sim->otherCoordinators = others;
        LinkTimings t;
        t.startMs = 10;
        // A silent address costs two timeouts, so a whole scan without answers takes about 255 * 2
        // * 20 ms = 10 s, well within the 60 s allowed below.
        t.answerTimeoutMs = 20;
        t.keepTurnMs = 1;
        t.pollPauseMs = 50;
        t.searchMs = 400;
        start(t);
        call([this] { link->startUpdateAddressList(); });
        QVERIFY(waitUntil([&] { return !scans.isEmpty() && scans.last().first == 2; }, 60000));
        QCOMPARE(scans.first(), ScanStep(0, {}));
        QCOMPARE(scans.last().second, found);
        QVERIFY(std::none_of(scans.begin(), scans.end(), [](const ScanStep &s) { return s.first == 3; }));
        // A progress step lists the addresses found so far and then the one the scan is at: {3, 4}
        // means that 3 answered and the scan is at 4.
        if (!found.isEmpty())
            QVERIFY(scans.contains(ScanStep(1, {3, 4})));
        // Every address was asked, the silent ones twice.
        QSet<int> probed;
        for (const QByteArray &r : sim->decodedRequests())
            probed.insert(quint8(r.at(2)));
        for (int a = 1; a <= 255; ++a)
            QVERIFY2(probed.contains(a), qPrintable(QString::number(a)));
        // The next poll after a scan without an answer at 255 waits for the search delay.
        QVERIFY(waitUntil([&] {
            QMutexLocker lock(&stampsLock);
            return sendsAtScanEnd >= 0 && sends.size() > sendsAtScanEnd;
        }, 3000));
        // Locked only after the wait, because its predicate takes the same mutex. searchMs is 400,
        // and the bound of 350 leaves some tolerance.
        QMutexLocker lock(&stampsLock);
        const qint64 pause = sends.at(sendsAtScanEnd).at - scanEndAt;
        QVERIFY2(pause >= 350, qPrintable(QString::number(pause)));
    }

    void scanStopped()
    {
        sim->coordinatorAddress = 3;
        sim->otherCoordinators = {7, 200};
        LinkTimings t = fast();
        t.answerTimeoutMs = 20;
        t.keepTurnMs = 1;
        start(t);
        call([this] { link->startUpdateAddressList(); });
        // With 3 and 7 found, a progress list is {3, 7, current}, so value(2) is the current
        // address; it is 0 while the list is shorter. Stopping at about 10 leaves 200 unasked, and
        // the final list has no trailing current address.
        QVERIFY(waitUntil([&] { return !scans.isEmpty() && scans.last().second.value(2) >= 10; }, 20000));
        call([this] { link->stopUpdateAddressList(); });
        QVERIFY(waitUntil([&] { return scans.last().first == 2; }));
        QCOMPARE(scans.last().second, (QList<quint8>{3, 7}));
    }

    void firmwareUpdate_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<Result>("last");
        QTest::addColumn<int>("frames");
        // In a result, 0 opens the update, 1 is progress, 2 is success and 3 is failure with a
        // reason. The six frames are the opening one, three blocks and two closing ones. One bad
        // CRC adds a repeat and makes seven.
        QTest::newRow("whole") << "fw.cryptX" << 2 << "" << Result(2, 0) << 6;
        QTest::newRow("bad crc once") << "fw.cryptX" << 2 << "badcrc" << Result(2, 0) << 7;
        QTest::newRow("write error") << "fw.cryptX" << 2 << "fail block 1" << Result(3, 4) << 4;
        QTest::newRow("silence") << "fw.cryptX" << 2 << "silence" << Result(3, 1) << 4;
        QTest::newRow("plain image refused by the loop board") << "fw.crypt" << 0 << "" << Result(3, 5) << 1;
    }
    void firmwareUpdate()
    {
        QFETCH(QString, name);
        QFETCH(int, kind);
        QFETCH(QString, fault);
        QFETCH(Result, last);
        QFETCH(int, frames);
        sim->presentLoopBoardLoader();
        sim->coordinatorRecord = coordinatorRecord(0xFF19, 1);
        const QByteArray data = imageData(258);
        const bool header = name.endsWith(QLatin1String("X"));
        // The header goes only in front of images whose name ends in X. The loader must end up
        // with the data alone, which the comparison with data checks.
        const QString path = writeImage(name, header ? kLoopBoardHeader + data : data);
        int bootSeen = 0;
        if (fault == QLatin1String("fail block 1"))
            sim->bootLoader().setFailBlock(1);
        onRequest = [&](const QByteArray &raw) {
            if (quint8(raw.at(0)) != 0xFA)
                return;
            ++bootSeen;
            // The fault already holds for the answer to this request, so the first boot frame
            // fails and its repeat goes through. Coordinator requests returned above and change no
            // fault.
            if (fault == QLatin1String("badcrc"))
                sim->setFault(bootSeen == 1 ? SimDevice::Fault::BadCrc : SimDevice::Fault::None);
            if (fault == QLatin1String("silence"))
                sim->setFault(SimDevice::Fault::Silence);
        };
        LinkTimings t = fast();
        t.bootAnswerTimeoutMs = 150;
        start(t);
        QVERIFY(monitoring());
        startUdateFirmware_t update;
        update.toCoordinator = 0;
        update.imageKind = quint8(kind);
        update.fileName = path;
        call([this, update] { link->startUpdateFirmware(update); });
        QVERIFY(waitUntil([&] { return !firmware.isEmpty() && firmware.last().first >= 2; }, 10000));
        QCOMPARE(firmware.last(), last);
        QCOMPARE(firmware.first(), Result(0, 1));
        for (int i = 1; i < firmware.size() - 1; ++i)
            QCOMPARE(firmware.at(i).first, 1);
        const QList<QByteArray> boot = bootFrames();
        QCOMPARE(boot.size(), frames);
        QCOMPARE(boot.first().toHex(), QByteArray("fa0302c2f9"));
        if (fault == QLatin1String("badcrc"))
            QCOMPARE(boot.at(1), boot.at(0)); // the same frame again
        if (fault == QLatin1String("silence")) {
            for (const QByteArray &f : boot)
                QCOMPARE(f, boot.first()); // sent, then three repeats
        }
        if (last == Result(2, 0)) {
            QCOMPARE(boot.at(frames - 2).toHex(), QByteArray("fa040502f807"));
            QCOMPARE(boot.last().toHex(), QByteArray("fa030159cb"));
            QCOMPARE(sim->bootLoader().image().toHex(), data.toHex());
            QCOMPARE(sim->bootLoader().blockNumbers(), (QList<quint8>{0, 1, 2}));
            QVERIFY(firmware.contains(Result(1, 75)));
        }
        // Afterwards the cycle starts again with 'a'.
        sim->setFault(SimDevice::Fault::None);
        const int before = sim->decodedRequests().size();
        QVERIFY(waitUntil([&] { return letters(before).contains('a'); }, 5000));
    }

    void firmwareRefusedBeforeSending_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("kind");
        QTest::addColumn<Result>("result");
        // The short images lie just under their limits: 20 bytes against 32, and header plus one
        // byte, 33, against 34. The empty name selects a path where no file is written.
        QTest::newRow("plain image for the coordinator") << "a.crypt" << imageData(300) << 1 << Result(3, 5);
        QTest::newRow("missing") << "" << QByteArray() << 0 << Result(3, 2);
        QTest::newRow("shorter than 32") << "b.crypt" << imageData(20) << 0 << Result(3, 2);
        QTest::newRow("header, shorter than 34") << "c.cryptX" << kLoopBoardHeader + "x" << 2 << Result(3, 2);
    }
    void firmwareRefusedBeforeSending()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(int, kind);
        QFETCH(Result, result);
        // In this mode the simulator takes part in a coordinator update, as firmwareStopped()
        // shows, so the absence of 'r', boot frames and restarts is the link's doing.
        sim->firmwareMode = LoopCoordinatorSim::FirmwareMode::Coordinator;
        sim->coordinatorRecord = coordinatorRecord(0xFF19, 1);
        start(fast());
        QVERIFY(monitoring());
        startUdateFirmware_t update;
        update.toCoordinator = 1;
        update.imageKind = quint8(kind);
        update.fileName = name.isEmpty() ? temp->filePath(QStringLiteral("none.crypt")) : writeImage(name, content);
        call([this, update] { link->startUpdateFirmware(update); });
        QVERIFY(waitUntil([&] { return !firmware.isEmpty(); }));
        settle(400);
        // The refusal is the only result; the opening (0, 1) of an update that got under way must
        // not appear.
        QCOMPARE(firmware, QList<Result>{result});
        QVERIFY(!letters().contains('r'));
        QVERIFY(bootFrames().isEmpty());
        QCOMPARE(sim->restarts(), 0);
    }

    // The coordinator's own update: 'r', then the boot frames; a stop ends it
    // and the cycle goes on with 'a' after the pause.
    void firmwareStopped()
    {
        sim->firmwareMode = LoopCoordinatorSim::FirmwareMode::Coordinator;
        sim->coordinatorRecord = coordinatorRecord(0xFF19, 1);
        QByteArray id("ZOKU-BOOT v.1.00");
        id.append(32 - id.size(), ' ');
        // The loader is given the same 32 bytes that the image file starts with.
        sim->bootLoader().setIdentification(id);
        qint64 stoppedAt = -1;
        int stopIndex = 0;
        onRequest = [&](const QByteArray &raw) {
            // Stops once, at the first boot frame with 5 in byte 2. The time is taken in the
            // test's thread, like requestTimes, so the two can be subtracted.
            if (quint8(raw.at(0)) == 0xFA && quint8(raw.at(2)) == 5 && stoppedAt < 0) {
                stoppedAt = clock.elapsed();
                stopIndex = sim->requests().size();
                call([this] { link->stopUpdateFirmware(); });
            }
        };
        start(fast());
        QVERIFY(monitoring());
        startUdateFirmware_t update;
        update.toCoordinator = 1;
        update.imageKind = 1;
        update.fileName = writeImage(QStringLiteral("c.cryptX"), id + imageData(600));
        const int before = sim->decodedRequests().size();
        call([this, update] { link->startUpdateFirmware(update); });
        QVERIFY(waitUntil([&] { return firmware.contains(Result(3, 3)); }));
        QCOMPARE(sim->restarts(), 1);
        const QByteArray after = letters(before);
        QVERIFY2(after.count('r') == 1 && after.indexOf('r') <= 1, after.constData()); // at most an 'i' in flight
        QCOMPARE(firmware.first(), Result(0, 1));
        // The first coordinator request after the stop: an 'a', a pause later.
        const auto firstPoll = [&] {
            const QList<QByteArray> &r = sim->requests();
            // Any further boot frames begin with 0xFA and are passed over; 0xC1 marks a
            // coordinator request.
            for (int i = stopIndex; i < r.size(); ++i)
                if (quint8(r.at(i).at(0)) == 0xC1)
                    return i;
            return -1;
        };
        QVERIFY(waitUntil([&] { return firstPoll() >= 0; }));
        const int poll = firstPoll();
        QVERIFY2(requestTimes.at(poll) - stoppedAt >= 250, qPrintable(QString::number(requestTimes.at(poll) - stoppedAt)));
        const QByteArray polls = letters(before);
        // Boot frames do not appear in letters(), so the character after 'r' is the next
        // coordinator request even though loader traffic lay between them.
        QCOMPARE(polls.mid(polls.indexOf('r') + 1, 1), QByteArray("a"));
        QVERIFY(!firmware.contains(Result(2, 0)));
    }
};

CORVALDE_TEST_MAIN(TestVarnockLink)
#include "tst_varnock_link.moc"
