/*
 * Drives a Transmitter in its link thread against a simulated radio system on a pseudo terminal,
 * and checks the answers, port states, baud changes and packet log it reports. A test posts
 * requests to the transmitter's event loop; the transmitter talks to the simulator through the
 * serial port, and its signals come back to a Recorder in the test's thread, where the tests poll
 * for them. A test function or data row starts with a new simulator, link and Recorder, and with
 * the port already open. Teardown runs in the order link, Recorder, simulator.
 */
#include <QSerialPort>
#include <QSignalSpy>

#include "relvane/link/link_thread.h"
#include "relvane/link/protocol_boot.h"
#include "relvane/link/protocol_dnlz_rk_r.h"
#include "testing/sim/radio/radiosystemsim.h"
#include "testing/support/signalwait.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"

using P = protocol_DNLZ_RK_R;
using corvalde::sim::RadioSystemSim;
using corvalde::sim::SimDevice;
using corvalde::testing::settle;
using corvalde::testing::waitUntil;

// Collects what the link reports, in the GUI thread (queued connections).
class Recorder : public QObject
{
    Q_OBJECT
public:
    QList<message> answers;
    QList<StatePort> states;
    // Baud changes, answers and requests share one list, so that their order relative to each
    // other can be checked. The bool of a request prints as 1 or 0.
    QStringList events; // "baud:<rate>", "answer:<type>", "request:<periodic>"

public slots:
    void onState(Transmitter *, StatePort s) { states.append(s); }
    void onBaud(Transmitter *, int rate) { events.append(QStringLiteral("baud:%1").arg(rate)); }
    void onAnswer(Transmitter *, message m)
    {
        answers.append(m);
        events.append(QStringLiteral("answer:%1").arg(m.Get_Type()));
    }
    void onRequest(QDateTime, QByteArray, bool periodic)
    {
        events.append(QStringLiteral("request:%1").arg(periodic));
    }
};

class TestRelvaneTransmitter : public QObject
{
    Q_OBJECT

    RadioSystemSim *sim = nullptr;
    // Assigning an empty Link_Thread ends the current link; tests that need the port for
    // themselves or other intervals do that first.
    Link_Thread link;
    Recorder *rec = nullptr;

    Transmitter *tx() const { return link.transmitter.data(); }

    // Posts the call with the transmitter as context, so the slot runs in its thread and not in
    // the caller's. The lambda keeps its own copy of the message, and a test may change m
    // afterwards.
    void queue(const message &m)
    {
        Transmitter *t = tx();
        QMetaObject::invokeMethod(t, [t, m] { t->sl_AddRequestInQueue(t, m); }, Qt::QueuedConnection);
    }
    // Overwrites rec without deleting it, so a caller that reopens the link must delete the old
    // Recorder first. The signals are connected before the initialization is posted; otherwise the
    // first state, Connecting_Port, could be missed.
    void openLink(const QString &portName, quint16 answerMs = Transmitter::kAnswerInterval)
    {
        link = Make_Link_Thread();
        // Called directly, not posted, and therefore placed before the initialization gives the
        // transmitter work to do in its thread.
        tx()->Set_Intervals(answerMs, Transmitter::kSendInterval);
        rec = new Recorder;
        connect(tx(), &Transmitter::sig_SendStatePort, rec, &Recorder::onState);
        connect(tx(), &Transmitter::sig_SendBaudrate, rec, &Recorder::onBaud);
        connect(tx(), &Transmitter::sig_SendAnswer, rec, &Recorder::onAnswer);
        connect(tx(), &Transmitter::sig_SendRequestInForm, rec, &Recorder::onRequest);
        Transmitter *t = tx();
        QMetaObject::invokeMethod(t, [t, portName] { t->sl_initialization(t, portName); }, Qt::QueuedConnection);
    }
    // n is the total in rec->answers, not the number still to come: after one answer, the wait for
    // the next one is waitAnswers(2).
    bool waitAnswers(int n, int ms = 3000)
    {
        return waitUntil([&] { return rec->answers.size() >= n; }, ms);
    }
    // Starts a request that stays in flight for about delayMs, so that what is
    // queued meanwhile waits in the queue.
    void holdLink(int delayMs)
    {
        // The delay has to be in place before the request goes out, or the answer could come back
        // before the test has queued the rest.
        sim->setAnswerDelay(delayMs);
        queue(P::Request_ID_Coordinator(sim->coordinatorAddress));
        // Expects exactly one request in the simulator, so holdLink() works only as the first
        // request of a test. Its own answer later takes index 0, and what was queued behind it
        // starts at index 1. A failed check here leaves this helper, not the calling test.
        QVERIFY(waitUntil([&] { return sim->requests().size() == 1; }));
    }

private slots:
    // Qt Test runs this before a test function and again for each of its data rows. The wait at
    // the end guarantees an open port, so a test may queue requests at once.
    void init()
    {
        sim = new RadioSystemSim;
        QString error;
        QVERIFY2(sim->start(&error), qPrintable(error));
        openLink(sim->portPath());
        QVERIFY(waitUntil([&] { return rec->states.contains(Search_Coordinator); }));
    }
    // The link goes first because it reports to rec and holds the simulator's port open; the
    // simulator goes last.
    void cleanup()
    {
        link = Link_Thread();
        delete rec;
        rec = nullptr;
        delete sim;
        sim = nullptr;
    }

    void openReportsConnectingThenSearch()
    {
        // The whole list is compared, so an extra or repeated state fails too. The parentheses
        // around the braces keep the macro from splitting the list at its comma.
        QCOMPARE(rec->states, QList<StatePort>({Connecting_Port, Search_Coordinator}));
    }

    void requestReturnsParsed()
    {
        queue(P::Request_Periodic_Relay());
        QVERIFY(waitAnswers(1));
        const message m = rec->answers.first();
        QVERIFY(m.Is_Parsed());
        QCOMPARE(m.Get_Status(), 0);
        QVERIFY(!m.Is_No_Answer() && !m.Is_Port_Error());
        QCOMPARE(m.Get_Data(), QByteArray::fromHex("5704010a"));
        // Compared as quint8, since a plain char may be signed and an address from 0x80 up would
        // then come out negative.
        QCOMPARE(quint8(m.Get_Answer().at(2)), sim->relayAddress);
        // Bytes 1 and 5 of this request, 86 and 61, are the level and command by which
        // oneLostAnswer() counts and drops it.
        QCOMPARE(sim->decodedRequests().first().toHex(), QByteArray("c18600000161b2d1"));
    }

    // The block's clock, as the simulator runs it for a user, keeps time from
    // when it was set: seconds carry into the next day, month and year, and
    // the weekday follows.
    void runningClockKeepsTime()
    {
        sim->clockRuns = true;
        // One second before the end of the year, so that a single tick changes all seven fields.
        queue(P::Request_Write_DeviceTime(sim->relayAddress, QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59))));
        QVERIFY(waitAnswers(1));
        QTRY_VERIFY_WITH_TIMEOUT(sim->clock.size() == 7, 3000);
        // The fields are seconds, minutes, hours, day, weekday, month and year, with decimal
        // digits written as hex: 59 59 23 31 04 12 26.
        QCOMPARE(sim->clock.toHex(), QByteArray("59592331041226")); // Thursday
        // Longer than the one second left in the year, so the rollover must have happened when the
        // clock is read.
        QTest::qWait(1200);
        queue(P::Request_Read_DeviceTime(sim->relayAddress));
        QVERIFY(waitAnswers(2));
        const QByteArray read = rec->answers.at(1).Get_Data();
        // Midnight or a few seconds after on Friday 01.01.(20)27.
        QCOMPARE(read.mid(1).toHex(), QByteArray("000001050127"));
        // The seconds depend on how long the machine took; below 0x10 in this digit form means 0
        // to 9 seconds.
        QVERIFY2(quint8(read.at(0)) < 0x10, read.toHex().constData());
    }

    // Margins of several times the gap timer either way, so that a loaded
    // machine cannot turn a row.
    void answerGap_data()
    {
        QTest::addColumn<int>("answerMs");
        QTest::addColumn<int>("gapMs");
        QTest::addColumn<bool>("parsed");
        QTest::newRow("10 ms apart, 120 ms timer: joined") << 120 << 10 << true;
        QTest::newRow("400 ms apart, 40 ms timer: no answer") << 40 << 400 << false;
    }
    void answerGap()
    {
        QFETCH(int, answerMs);
        QFETCH(int, gapMs);
        QFETCH(bool, parsed);
        // init() has already opened a link with the default interval; a row with another value
        // needs a new link, because openLink() is where the interval is set.
        if (answerMs != Transmitter::kAnswerInterval) {
            link = Link_Thread();
            delete rec;
            openLink(sim->portPath(), quint16(answerMs));
            QVERIFY(waitUntil([&] { return rec->states.contains(Search_Coordinator); }));
        }
        sim->setFault(SimDevice::Fault::Split);
        // The pause comes from the row: 10 ms is well inside the 120 ms timer, 400 ms is far
        // beyond the 40 ms one.
        sim->setSplit(2, gapMs);
        queue(P::Request_Read_DeviceTime(sim->relayAddress));
        QVERIFY(waitAnswers(1));
        const message m = rec->answers.first();
        QCOMPARE(m.Is_Parsed(), parsed);
        QCOMPARE(m.Is_No_Answer(), !parsed);
        if (parsed)
            QCOMPARE(m.Get_Data(), sim->clock);
        else
            QCOMPARE(m.Get_Status(), 14);
        // The late half arrives with nothing in flight and is dropped.
        settle(gapMs + 50);
        // Waiting 50 ms longer than the gap gives the late part time to arrive; for the second row
        // that is 450 ms. A second record here would mean it was taken for an answer.
        QCOMPARE(rec->answers.size(), 1);
    }

    void faults_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<bool>("parsed");
        QTest::addColumn<int>("parseError");
        QTest::newRow("garbage before the frame") << int(SimDevice::Fault::Garbage) << true << 0;
        QTest::newRow("bad crc") << int(SimDevice::Fault::BadCrc) << false << 8;
        QTest::newRow("silence") << int(SimDevice::Fault::Silence) << false << 9;
    }
    void faults()
    {
        // The enum travels through the table as an int, which needs no metatype of its own, and is
        // cast back for setFault().
        QFETCH(int, fault);
        QFETCH(bool, parsed);
        QFETCH(int, parseError);
        sim->setFault(SimDevice::Fault(fault));
        queue(P::Request_Read_DeviceTime(sim->relayAddress));
        QVERIFY(waitAnswers(1));
        const message m = rec->answers.first();
        QCOMPARE(m.Is_Parsed(), parsed);
        QCOMPARE(m.Get_Parse_Error(), parseError);
        // A frame with a bad checksum counts as no answer just as silence does; the parse error, 8
        // or 9, tells the two apart.
        QCOMPARE(m.Is_No_Answer(), !parsed);
        QVERIFY(!m.Is_Port_Error());
    }

    // A line that never falls silent (a byte that makes no frame every 40 ms
    // for 30 s) holds the request until more bytes have come than its answer
    // can hold: it ends as an answer whose gap ran out, and the next request
    // goes. The answer gap is long, so that only that limit can end it.
    void noiseEndsTheRequestAtItsLimit_data()
    {
        QTest::addColumn<bool>("boot");
        QTest::newRow("relay-block answer") << false;
        QTest::newRow("boot-loader answer") << true;
    }
    void noiseEndsTheRequestAtItsLimit()
    {
        QFETCH(bool, boot);
        link = Link_Thread();
        delete rec;
        // Noise arrives every 40 ms and the gap timer is 2000 ms, so the timer cannot run out
        // while the noise lasts.
        openLink(sim->portPath(), 2000);
        QVERIFY(waitUntil([&] { return rec->states.contains(Search_Coordinator); }));
        message first = P::Request_Read_DeviceTime(sim->relayAddress);
        message next = P::Request_Periodic_Relay();
        protocol_boot loader;
        // The boot row first restarts the coordinator into its loader, then takes two loader
        // frames as the request under noise and the one after it.
        if (boot) {
            sim->bootAfterRestart = true;
            queue(P::Request_Start_Boot(sim->coordinatorAddress));
            QVERIFY(waitAnswers(1));
            QVERIFY(sim->inBootLoader());
            // Drops the answer to the start request, so that both rows find the noisy answer at
            // index 0.
            rec->answers.clear();
            QVERIFY(loader.Set_Image(QByteArray(300, '\x11')));
            first = loader.Take_Next_Frame(); // 2
            next = loader.Take_Next_Frame();  // 3
        }
        const int limit = Transmitter::Answer_Limit(first).bytes();
        // At one byte every 40 ms the limits are reached after about 5.2 s (129 bytes) and 10.7 s
        // (267 bytes), both well before the noise ends at 30 s.
        QCOMPARE(limit, boot ? 129 : 267);
        sim->setFault(SimDevice::Fault::Noise);
        queue(first);
        // The default wait of 3 s would be too short for either limit, so the wait lasts as long
        // as the noise.
        QVERIFY(waitAnswers(1, SimDevice::kNoiseDurationMs));
        const message m = rec->answers.first();
        QVERIFY(!m.Is_Parsed());
        QVERIFY(m.Is_No_Answer());
        QVERIFY(!m.Is_Port_Error());
        // Ended at the limit, not when the noise stopped: it goes on.
        const QString cut = SimDevice::noiseGivenUpPast(m.Get_Answer(), limit);
        QVERIFY2(cut.isEmpty(), qPrintable(cut));
        QVERIFY(sim->noiseRunning());
        // Cleared so that the next request gets a proper answer; the noise already started keeps
        // running, as the last check shows.
        sim->setFault(SimDevice::Fault::None);
        queue(next);
        QVERIFY(waitAnswers(2));
        QVERIFY(rec->answers.at(1).Is_Parsed());
        QCOMPARE(rec->answers.at(1).Get_Type(), next.Get_Type());
        // Type and boot command together show that the second answer belongs to the second request
        // and not to the first.
        QCOMPARE(rec->answers.at(1).Get_Boot_Command(), next.Get_Boot_Command());
        QVERIFY(sim->noiseRunning());
    }

    // One chosen answer lost: the second relay search of three goes unanswered,
    // the others and the requests of another kind between them are answered.
    void oneLostAnswer()
    {
        quint8 level = 0;
        quint8 cmd = 0;
        int nth = 0;
        // Reads as level 0x86, command 0x61, second occurrence.
        QVERIFY(RadioSystemSim::dropFromText(QStringLiteral("86-61:2"), &level, &cmd, &nth));
        sim->dropAnswer(level, cmd, nth);
        const QList<message> requests{P::Request_Periodic_Relay(), P::Request_Read_DeviceTime(sim->relayAddress),
                                      P::Request_Periodic_Relay(), P::Request_Periodic_Relay()};
        // One request at a time: the last two are equal, and if both were waiting, the second
        // would be dropped as a duplicate.
        for (int i = 0; i < requests.size(); ++i) {
            queue(requests.at(i));
            QVERIFY(waitAnswers(i + 1));
        }
        QList<bool> answered;
        for (const message &m : qAsConst(rec->answers))
            answered << !m.Is_No_Answer();
        // The count runs per command. The clock read in between does not use up a number, so the
        // lost answer is at index 2, not 1.
        QCOMPARE(answered, QList<bool>({true, true, false, true}));
        // A request whose answer is dropped still counts as received, hence three and not two.
        QCOMPARE(sim->requestCount(0x86, 0x61), 3);
        QCOMPARE(sim->requestCount(0x86, 0x05), 1);
        QCOMPARE(sim->requests().size(), 4);
    }

    // Valid text is level and command in hex, joined by a dash, then a colon and a number from 1.
    // The zeros in the invalid rows are placeholders and are not compared.
    void dropText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("nth");
        QTest::newRow("relay search") << "86-61:2" << true << 0x86 << 0x61 << 2;
        QTest::newRow("coordinator identity") << "06-60:1" << true << 0x06 << 0x60 << 1;
        QTest::newRow("no number") << "86-61" << false << 0 << 0 << 0;
        QTest::newRow("no command") << "86:2" << false << 0 << 0 << 0;
        QTest::newRow("not hex") << "86-zz:2" << false << 0 << 0 << 0;
        QTest::newRow("above a byte") << "186-61:2" << false << 0 << 0 << 0;
        QTest::newRow("request 0") << "86-61:0" << false << 0 << 0 << 0;
        QTest::newRow("two numbers") << "86-61:2:3" << false << 0 << 0 << 0;
    }
    void dropText()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(int, level);
        QFETCH(int, command);
        QFETCH(int, nth);
        quint8 l = 0;
        quint8 c = 0;
        int n = 0;
        QCOMPARE(RadioSystemSim::dropFromText(text, &l, &c, &n), valid);
        // After a refused text the three outputs are left unchecked, so callers should look at the
        // result first.
        if (valid) {
            QCOMPARE(int(l), level);
            QCOMPARE(int(c), command);
            QCOMPARE(n, nth);
        }
    }

    // Equal priorities do not leave in arrival order: script 3, queued third, goes out before
    // script 2. A change of the queue's container or comparison shows here.
    void equalPriorityHeapOrder()
    {
        // The 150 ms must cover the queueing of all four requests, or the first would leave before
        // the others are there to be ordered.
        holdLink(150);
        for (quint8 script = 1; script <= 4; ++script) // A, B, C, D
            queue(P::Request_Read_Script(sim->relayAddress, script));
        QVERIFY(waitAnswers(5));
        QList<int> order;
        for (int i = 1; i < 5; ++i)
            order.append(rec->answers.at(i).Get_Param_2());
        QCOMPARE(order, QList<int>({1, 3, 2, 4})); // A, C, B, D
    }

    void higherPriorityFirst()
    {
        // The lower priority is queued first, so arrival order alone would give the opposite
        // result.
        holdLink(150);
        queue(P::Request_Periodic_Relay());             // 50
        queue(P::Request_Read_Config(sim->relayAddress, 0, 1)); // 100
        QVERIFY(waitAnswers(3));
        // The cast matches the type Get_Type() returns; QCOMPARE wants both sides of the same
        // type.
        QCOMPARE(rec->answers.at(1).Get_Type(), quint32(Read_Config));
        QCOMPARE(rec->answers.at(2).Get_Type(), quint32(Periodic_Relay));
    }

    void duplicateWaitingIsDropped()
    {
        // Both copies have to wait behind the held request, because the comparison looks at
        // waiting requests only; duplicateOfInFlightIsQueued() covers the other case.
        holdLink(150);
        message a = P::Request_Periodic_Relay();
        message b = a;
        b.Set_Baudrate(57600);
        b.Set_Priority(100); // differs only in fields outside the comparison
        queue(a);
        queue(b);
        QVERIFY(waitAnswers(2));
        // Time for a third answer to turn up; two are right, one from holdLink() and one from the
        // pair.
        settle(300);
        QCOMPARE(rec->answers.size(), 2);
    }

    void duplicateOfInFlightIsQueued()
    {
        sim->setAnswerDelay(100);
        const message a = P::Request_Periodic_Relay();
        queue(a);
        // Once the simulator has the first request it has left the queue, so the equal second one
        // finds nothing to be compared with and is sent too.
        QVERIFY(waitUntil([&] { return sim->requests().size() == 1; }));
        queue(a);
        QVERIFY(waitAnswers(2));
        QCOMPARE(sim->requests().size(), 2);
    }

    // Refused messages get no answer record at all, not even an error, so the test waits a fixed
    // time instead of for an answer.
    void refusedRecords()
    {
        queue(message());
        message noType;
        // The bytes are those of a proper relay search; the missing type alone makes the queue
        // refuse it.
        noType.Set_Request(QByteArray::fromHex("c18600000161b2d1"));
        queue(noType);
        queue(P::Request_Busy_Channels(1, 7)); // unknown class: type 0
        settle(300);
        QVERIFY(rec->answers.isEmpty());
        QVERIFY(sim->requests().isEmpty());
    }

    void baudrateChangeComesFirst()
    {
        message m = P::Request_Read_DeviceTime(sim->relayAddress);
        m.Set_Baudrate(9600);
        queue(m);
        QVERIFY(waitAnswers(1));
        // The first event of all, so the rate was switched before the request was logged and sent.
        QCOMPARE(rec->events.first(), QStringLiteral("baud:9600"));
        QCOMPARE(sim->lineSpeed(), 9600);
        QVERIFY(rec->answers.first().Is_Parsed());
        // Periodic flag of the packet log: the clock read counts as periodic.
        QVERIFY(rec->events.contains(QStringLiteral("request:1")));
        // The same rate again switches nothing.
        rec->events.clear();
        queue(m);
        QVERIFY(waitAnswers(2));
        QVERIFY(!rec->events.join(QLatin1Char(' ')).contains(QLatin1String("baud")));
    }

    void closedMasterLosesThePort()
    {
        queue(P::Request_Periodic_Relay());
        QVERIFY(waitAnswers(1));
        sim->disconnect();
        // The loss is noticed with no request in flight; the request queued afterwards still gets
        // a record, marked as a port error.
        QVERIFY(waitUntil([&] { return rec->states.contains(Port_Not_Found); }));
        queue(P::Request_Read_DeviceTime(sim->relayAddress));
        QVERIFY(waitAnswers(2));
        QVERIFY(rec->answers.at(1).Is_Port_Error());
    }

    void lostPortIsReportedOnce()
    {
        queue(P::Request_Periodic_Relay());
        QVERIFY(waitAnswers(1));
        sim->disconnect();
        QVERIFY(waitUntil([&] { return rec->states.contains(Port_Not_Found); }));
        message check = P::Request_Periodic_Coordinator(1);
        check.Set_Type(Check_Port_Coordinator); // tries a reopening, which fails
        queue(check);
        queue(P::Request_Read_DeviceTime(sim->relayAddress));
        QVERIFY(waitAnswers(3));
        QVERIFY(rec->answers.at(1).Is_Port_Error());
        QVERIFY(rec->answers.at(2).Is_Port_Error());
        settle(100);
        // Neither the failed reopening nor the failed requests may report the state a second time.
        QCOMPARE(rec->states.count(Port_Not_Found), 1);
        QCOMPARE(rec->states.last(), Port_Not_Found);
    }

    void disconnectDuringRequest()
    {
        // Here the port goes away while a request is waiting, and the request must end as a port
        // error instead of staying open.
        sim->setFault(SimDevice::Fault::Disconnect);
        queue(P::Request_Periodic_Relay());
        QVERIFY(waitAnswers(1));
        QVERIFY(rec->answers.first().Is_Port_Error());
        QVERIFY(waitUntil([&] { return rec->states.contains(Port_Not_Found); }));
    }

    void closedPortFailsAtOnce()
    {
        Transmitter *t = tx();
        QMetaObject::invokeMethod(t, [t] { t->sl_ClosePort(t); }, Qt::QueuedConnection);
        // A deliberate close reports Port_Disabled, unlike a lost port, which reports
        // Port_Not_Found.
        QVERIFY(waitUntil([&] { return rec->states.contains(Port_Disabled); }));
        queue(P::Request_Periodic_Relay());
        QVERIFY(waitAnswers(1));
        QVERIFY(rec->answers.first().Is_Port_Error());
        QVERIFY(sim->requests().isEmpty());
    }

    void missingPort()
    {
        // The link from init() is ended before a new one is opened on a name that does not exist.
        link = Link_Thread();
        delete rec;
        openLink(corvalde::testing::missingPort(QStringLiteral("corvalde-missing")));
        QVERIFY(waitUntil([&] { return rec->states.size() >= 2; }));
        QCOMPARE(rec->states.first(), Connecting_Port);
        QCOMPARE(rec->states.last(), Port_Not_Found);
        queue(P::Request_Periodic_Relay());
        message check = P::Request_Periodic_Coordinator(1);
        check.Set_Type(Check_Port_Coordinator); // tries one reopening, which fails too
        queue(check);
        QVERIFY(waitAnswers(2));
        QVERIFY(rec->answers.at(0).Is_Port_Error());
        QVERIFY(rec->answers.at(1).Is_Port_Error());
    }

    void receiverMustMatch()
    {
        Transmitter other;
        Transmitter *t = tx();
        const message m = P::Request_Periodic_Relay();
        // The slot ignores a call whose first argument is another transmitter. The lambda holds
        // other by reference, so the wait below must outlast the posted call.
        QMetaObject::invokeMethod(t, [t, &other, m] { t->sl_AddRequestInQueue(&other, m); }, Qt::QueuedConnection);
        settle(250);
        QVERIFY(rec->answers.isEmpty());
    }

    void dtrOnPseudoTerminalIsNotAPortError()
    {
        // The link never needs modem lines; a pty refuses them with "unsupported
        // operation", which the link's error handling ignores.
        link = Link_Thread();
        // QSignalSpy can store the error value only if its type is registered.
        qRegisterMetaType<QSerialPort::SerialPortError>();
        QSerialPort port;
        port.setPortName(sim->portPath());
        QVERIFY(port.open(QIODevice::ReadWrite));
        QSignalSpy errors(&port, &QSerialPort::errorOccurred);
        QVERIFY(!port.setDataTerminalReady(true));
        QVERIFY(!errors.isEmpty());
        QCOMPARE(errors.first().first().value<QSerialPort::SerialPortError>(),
                 QSerialPort::UnsupportedOperationError);
        // The refused modem line leaves the port open, and the exchange below shows that it still
        // carries data.
        QVERIFY(port.isOpen());
        port.clearError();
        port.write(P::Request_Periodic_Relay().Get_Request());
        QVERIFY(waitUntil([&] { return port.bytesAvailable() >= 9; }));
    }

    void firmwareThroughTheLink()
    {
        // 211 bytes need four blocks of 64, the last one short.
        QByteArray image(2 + 3 * 64 + 17, 0);
        // Multiples of 13 modulo 256 do not repeat within 211 bytes, so a block lost, doubled or
        // misplaced changes the image.
        for (int i = 0; i < image.size(); ++i)
            image[i] = char(i * 13);
        sim->bootLoader().setReportedBlockSize(64);
        sim->bootAfterRestart = true;
        queue(P::Request_Start_Boot(sim->coordinatorAddress));
        QVERIFY(waitAnswers(1));
        QVERIFY(rec->answers.first().Is_Parsed());
        QVERIFY(sim->inBootLoader());

        protocol_boot boot;
        QVERIFY(boot.Set_Image(image));
        queue(boot.Take_Next_Frame()); // 2: the link reopens its port first
        QVERIFY(waitAnswers(2));
        QCOMPARE(rec->answers.at(1).Get_Status(), 0);
        queue(boot.Take_Next_Frame()); // 3: the loader names its block size
        QVERIFY(waitAnswers(3));
        const int blockSize = protocol_boot::Block_Size_From_Answer(rec->answers.at(2).Get_Answer());
        QCOMPARE(blockSize, 64);
        // Image frames can be made only now, because their size comes from the loader's answer to
        // frame 3.
        QVERIFY(boot.Make_Image_Frames(quint8(blockSize)));
        // Three answers are in already: the start request, frame 2 and frame 3. Sending one frame
        // per answer keeps the blocks in order.
        int expected = 3;
        while (boot.Has_Frames()) {
            queue(boot.Take_Next_Frame());
            QVERIFY(waitAnswers(++expected));
            QVERIFY(rec->answers.last().Is_Parsed());
        }
        QCOMPARE(rec->answers.last().Get_Status(), 1); // firmware complete
        QCOMPARE(sim->bootLoader().image(), image);
        QCOMPARE(sim->bootLoader().blockNumbers(), QList<quint8>({0, 1, 2, 3}));
        // With the last block accepted, the simulated device has left its loader.
        QVERIFY(!sim->inBootLoader());
    }
};

// Both Q_OBJECT classes are defined in this source file, so the moc output has to be included
// after them.
CORVALDE_TEST_MAIN(TestRelvaneTransmitter)
#include "tst_relvane_transmitter.moc"
