/*
 * Runs the real link thread against a peer process and checks how the two exchange text lines
 * through one shared memory segment. A queued request is written as "2: " and hex bytes; the peer
 * takes it and puts in "1: " with an answer or "0: " with a command, which the link takes out and
 * turns into signals for the Recorder. The segment holds one line at a time, so a request has to
 * wait until it is empty. Each test begins with a new key, the peer first and the link second, and
 * cleanup ends them in reverse order.
 */
#include <QProcess>
#include <QSharedMemory>
#include <cstring>

#include "common/core/crc16.h"
#include "common/ipc/sharedsegment.h"
#include "relvane/link/link_thread.h"
#include "relvane/link/protocol_dnlz_rk_r.h"
#include "testing/sim/mailbox/peerprocess.h"
#include "testing/support/signalwait.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"

using P = protocol_DNLZ_RK_R;
using corvalde::sim::PeerProcess;
using corvalde::testing::settle;
using corvalde::testing::waitUntil;

namespace {
// Compared character by character with the link's log lines, so the number of arrows and the two
// blanks at the end matter.
const QString kArrows = QString::fromUtf8("↓ ↓ ↓ ↓ ↓ ↓ ↓ ↓ ↓ ↓ ↓ ↓ ↓ ↓ ↓ ↓ ↓  ");
// The prefix, then eight bytes in lower case with single blanks and none at the end: 3 + 23 = 26
// characters. The last two bytes are the CRC.
const QByteArray kRelaySearchLine = "2: c1 86 00 00 01 61 b2 d1";

// Answer of the relay block at address 5 to the relay search: status 0,
// serial number 0x0457, version 1.10.
QByteArray relayAnswer()
{
    // The serial number goes low byte first, so 0x0457 is 57 04, and 01 0a is version 1.10. These
    // four bytes are what Get_Data() returns after parsing.
    QByteArray frame = QByteArray::fromHex("c28605000500570401" "0a");
    corvalde::appendCrc16(frame, corvalde::crc16(frame));
    return frame;
}
} // namespace

// Plain ints, so that QTEST can compare them with the int columns. The order of the members has to
// match the braces in Recorder::attach().
struct CoordinatorInfo
{
    int integrator, formatcase, address;
    QString sn, version;
};

// Collects what the link reports, in the GUI thread (queued connections).
class Recorder : public QObject
{
    Q_OBJECT
public:
    QList<message> answers;
    // Search_Coordinator is the first entry once the segment is open, so the tests look for a
    // second one to see a change.
    QList<StatePort> states;
    QList<CoordinatorInfo> infos;
    QStringList closeTexts;
    QStringList infoLines;
    QList<QByteArray> requestsInForm;
    QList<QByteArray> addedTerminals;
    QList<int> removedTerminals;
    int activations = 0;
    int removeAll = 0;
    // Counts sig_SendStatePort, a different signal from the one that fills states. It has to stay
    // at 0 while the link works on shared memory.
    int serialStates = 0;

    // The Recorder is the context of each connection: the lambdas run in its thread, so the lists
    // need no lock, and deleting it ends the connections.
    void attach(Transmitter *t)
    {
        connect(t, &Transmitter::sig_SendAnswer, this, [this](Transmitter *, message m) { answers.append(m); });
        connect(t, &Transmitter::sig_SendStatePort_modeUtility, this,
                [this](Transmitter *, StatePort s) { states.append(s); });
        connect(t, &Transmitter::sig_SendStatePort, this, [this](Transmitter *, StatePort) { ++serialStates; });
        connect(t, &Transmitter::sig_SendCoordinatorInfo, this,
                [this](uchar i, uchar f, uchar a, QString sn, QString v) { infos.append({i, f, a, sn, v}); });
        connect(t, &Transmitter::sig_SignalCloseProgram, this, [this](QString text) { closeTexts.append(text); });
        connect(t, &Transmitter::sig_Send_Info_In_Form, this, [this](QDateTime, QString text) { infoLines.append(text); });
        connect(t, &Transmitter::sig_SendRequestInForm, this,
                [this](QDateTime, QByteArray r, bool) { requestsInForm.append(r); });
        connect(t, &Transmitter::sig_SignalAddTerminal, this, [this](QByteArray d) { addedTerminals.append(d); });
        connect(t, &Transmitter::sig_SignalRemoveTerminal, this, [this](uchar a) { removedTerminals.append(a); });
        connect(t, &Transmitter::sig_SignalActiveWindow, this, [this] { ++activations; });
        connect(t, &Transmitter::sig_SignalRemoveAllTerminals, this, [this] { ++removeAll; });
    }
};

class TestRelvaneMailbox : public QObject
{
    Q_OBJECT

    PeerProcess *peer = nullptr;
    // openLink() puts a new link in here. A test that reopens first assigns an empty Link_Thread
    // to end the old one.
    Link_Thread link;
    Recorder *rec = nullptr;
    QString key;

    // Belongs to the current link, so it has to be fetched again after openLink().
    Transmitter *tx() const { return link.transmitter.data(); }

    void queue(const message &m)
    {
        Transmitter *t = tx();
        // With t as context the slot runs in the transmitter's own thread. The lambda holds its
        // own message object, and calls made one after another keep their order.
        QMetaObject::invokeMethod(t, [t, m] { t->sl_AddRequestInQueue(t, m); }, Qt::QueuedConnection);
    }
    // The Recorder is attached before the segment is opened; otherwise the first state or the
    // closing text could be missed. An earlier Recorder is not deleted here, so a caller that
    // reopens ends the link and deletes it first.
    void openLink(const QString &memoryKey)
    {
        link = Make_Link_Thread();
        rec = new Recorder;
        rec->attach(tx());
        Transmitter *t = tx();
        QMetaObject::invokeMethod(t, [t, memoryKey] { t->sl_InitPortAsMemory(memoryKey); }, Qt::QueuedConnection);
    }
    // True as soon as at least n answers are in, so a test that expects exactly n has to check the
    // size itself.
    bool waitAnswers(int n, int ms = 3000)
    {
        return waitUntil([&] { return rec->answers.size() >= n; }, ms);
    }
    // Queues the relay search and waits until the peer has taken its line.
    void relaySearchInFlight()
    {
        // Remembering the count lets the helper work after earlier requests too. A failed check
        // leaves only this helper: the calling test goes on, with the failure recorded.
        const int before = peer->requests().size();
        queue(P::Request_Periodic_Relay());
        QVERIFY(waitUntil([&] { return peer->requests().size() > before; }));
        QCOMPARE(peer->requests().last(), kRelaySearchLine);
    }

private slots:
    void init()
    {
        key = corvalde::testing::uniqueName(QStringLiteral("relvane_mailbox"));
        peer = new PeerProcess;
        // The peer has to be running before the link opens the segment, since a link that finds
        // none reports an error and asks for the program to be closed.
        QVERIFY2(peer->start(key), peer->lines.join('|').constData());
        openLink(key);
        QVERIFY(waitUntil([&] { return !rec->states.isEmpty(); }));
        QCOMPARE(rec->states, QList<StatePort>({Search_Coordinator}));
    }
    void cleanup()
    {
        // Ending the link first stops its signals before the Recorder goes and its polling before
        // the peer stops.
        link = Link_Thread();
        delete rec;
        rec = nullptr;
        if (peer)
            peer->stop();
        delete peer;
        peer = nullptr;
    }

    void coordinatorInfo_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("integrator");
        QTest::addColumn<int>("formatcase");
        QTest::addColumn<int>("address");
        QTest::addColumn<QString>("sn");
        QTest::addColumn<QString>("version");
        QTest::newRow("all") << QByteArray("0: CoordinatorInfo Integrator=1 FormatCase=7 Address=3 SN=12345 Version=1.2")
                             << 1 << 7 << 3 << "12345" << "1.2";
        QTest::newRow("bare") << QByteArray("0: CoordinatorInfo") << 255 << 255 << 255 << "???" << "???";
        // Numbers are cut to eight bits: 300 - 256 = 44.
        QTest::newRow("eight bits") << QByteArray("0: CoordinatorInfo Address=300") << 255 << 255 << 44 << "???"
                                    << "???";
        QTest::newRow("any order, extra blanks")
            << QByteArray("0: CoordinatorInfo   Version=2.0  SN=77 FormatCase=3") << 255 << 3 << 255 << "77" << "2.0";
        // An empty value, an empty key and a word without an equals sign are skipped.
        // Integrator=4=9 gives 4, so what follows the second equals sign does not count.
        QTest::newRow("pieces without value are ignored")
            << QByteArray("0: CoordinatorInfo Address= =5 Integrator=4=9 SN") << 4 << 255 << 255 << "???" << "???";
        // abc and -1 leave the default 255 in place, and reading goes on: FormatCase after them is
        // still taken.
        QTest::newRow("bad numbers are ignored")
            << QByteArray("0: CoordinatorInfo Address=abc Integrator=-1 FormatCase=7") << 255 << 7 << 255 << "???"
            << "???";
        QTest::newRow("keys match exactly") << QByteArray("0: CoordinatorInfo address=3 Sn=1") << 255 << 255 << 255
                                            << "???" << "???";
    }
    void coordinatorInfo()
    {
        QFETCH(QByteArray, line);
        QVERIFY(peer->send(line));
        QVERIFY(waitUntil([&] { return !rec->infos.isEmpty(); }));
        const CoordinatorInfo info = rec->infos.first();
        QTEST(info.integrator, "integrator");
        QTEST(info.formatcase, "formatcase");
        QTEST(info.address, "address");
        QTEST(info.sn, "sn");
        QTEST(info.version, "version");
        // The line is logged as it came, with its prefix and any extra blanks.
        QCOMPARE(rec->infoLines.first(), QStringLiteral("System command from Ravelin: ") + QString::fromLatin1(line));
        // An empty segment shows that the link has taken the line, which makes room for the next
        // one.
        QCOMPARE(peer->show(), QByteArray("segment: ")); // taken
    }

    void requestAndAnswer_data()
    {
        QTest::addColumn<QByteArray>("answerText");
        QTest::addColumn<bool>("parsed");
        QTest::addColumn<bool>("noAnswer");
        QTest::addColumn<bool>("portError");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("lastInfo");
        const QByteArray lower = relayAnswer().toHex(' ');
        // The log prints the decoded bytes anew, in lower case with one blank after each, so the
        // three spellings of the answer below end in the same text.
        const QString bytesText = QString::fromLatin1(lower) + QLatin1Char(' ');
        QTest::newRow("lower case") << lower << true << false << false << int(Coordinator_Connected)
                                    << kArrows + bytesText + QStringLiteral(" [PARSING OK]");
        QTest::newRow("upper case") << lower.toUpper() << true << false << false << int(Coordinator_Connected)
                                    << kArrows + bytesText + QStringLiteral(" [PARSING OK]");
        QTest::newRow("runs of blanks") << QByteArray("  ") + QByteArray(lower).replace(' ', "   ") << true << false << false
                                        << int(Coordinator_Connected)
                                        << kArrows + bytesText + QStringLiteral(" [PARSING OK]");
        // The bare word sets the no-answer flag without any decoding, so the log has neither bytes
        // nor a parsing remark.
        QTest::newRow("No_Answer") << QByteArray("No_Answer") << false << true << false << int(Coordinator_Lost)
                                   << kArrows + QStringLiteral("COORDINATOR LOST");
        QTest::newRow("Port_Error") << QByteArray("Port_Error") << false << false << true << int(Coordinator_Lost)
                                    << kArrows + QStringLiteral("COORDINATOR LOST");
        // With a second word the text is decoded as hex instead. Neither word can be read, each
        // gives 00, and the two zero bytes do not parse.
        QTest::newRow("No_Answer with a word") << QByteArray("No_Answer xyz") << false << true << false
                                               << int(Coordinator_Lost)
                                               << kArrows + QStringLiteral("00 00  [PARSING ERROR => COORDINATOR LOST]");
        // Only the prefix and its blank are sent. No bytes come out, so the log has nothing
        // between the arrows and the error.
        QTest::newRow("empty answer") << QByteArray() << false << true << false << int(Coordinator_Lost)
                                      << kArrows + QStringLiteral(" [PARSING ERROR => COORDINATOR LOST]");
    }
    void requestAndAnswer()
    {
        QFETCH(QByteArray, answerText);
        QFETCH(bool, parsed);
        QFETCH(bool, noAnswer);
        QFETCH(bool, portError);
        QFETCH(int, state);
        QFETCH(QString, lastInfo);

        relaySearchInFlight();
        // The form gets the raw bytes of the request, without the prefix or the hex text.
        QVERIFY(waitUntil([&] { return rec->requestsInForm.size() == 1; }));
        QCOMPARE(rec->requestsInForm.first(), QByteArray::fromHex("c18600000161b2d1"));
        settle(50);
        QVERIFY(rec->answers.isEmpty()); // no time-out: it waits for the engine

        const QByteArray line = "1: " + answerText;
        QVERIFY(peer->send(line));
        QVERIFY(waitAnswers(1));
        const message m = rec->answers.first();
        QCOMPARE(m.Is_Parsed(), parsed);
        QCOMPARE(m.Is_No_Answer(), noAnswer);
        QCOMPARE(m.Is_Port_Error(), portError);
        QCOMPARE(m.Get_Type(), quint32(Periodic_Relay));
        if (parsed) {
            QCOMPARE(m.Get_Status(), 0);
            QCOMPARE(m.Get_Data(), QByteArray::fromHex("5704010a"));
            QCOMPARE(m.Get_Answer(), relayAnswer());
        }
        if (answerText == "No_Answer xyz")
            QCOMPARE(m.Get_Answer(), QByteArray(2, '\0'));
        // Answer, state and log lines arrive as separate queued signals, so each is waited for by
        // itself.
        QVERIFY(waitUntil([&] { return rec->states.size() == 2; }));
        QCOMPARE(int(rec->states.last()), state);
        QVERIFY(waitUntil([&] { return rec->infoLines.size() >= 2; }));
        // Two lines for each answer: first the text as it was taken from the segment, then what
        // became of it.
        QCOMPARE(rec->infoLines.at(0), QStringLiteral("ANSWER FROM CONFIG: ") + QString::fromLatin1(line));
        QCOMPARE(rec->infoLines.at(1), lastInfo);
        QCOMPARE(peer->show(), QByteArray("segment: "));
        QCOMPARE(rec->serialStates, 0);
    }

    void answerWithoutRequestIsDropped()
    {
        // Nothing has been queued, so even a well-formed answer has no request to belong to. It is
        // taken out and logged, but the state stays as it was.
        QVERIFY(peer->send("1: " + relayAnswer().toHex(' ')));
        QVERIFY(waitUntil([&] { return rec->infoLines.size() >= 2; }));
        QCOMPARE(rec->infoLines.at(1), kArrows + QStringLiteral("ANSWER WITHOUT REQUEST"));
        QCOMPARE(peer->show(), QByteArray("segment: "));
        QVERIFY(rec->answers.isEmpty());
        QCOMPARE(rec->states.size(), 1);
    }

    void coordinatorStatus_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("state");
        // Blanks before the word are skipped, but the word itself must be exactly Ok. The other
        // two rows count as a lost coordinator.
        QTest::newRow("Ok with extra blanks") << QByteArray("0: CoordinatorStatus   Ok") << int(Coordinator_Connected);
        QTest::newRow("OK in capitals") << QByteArray("0: CoordinatorStatus OK") << int(Coordinator_Lost);
        QTest::newRow("no parameter") << QByteArray("0: CoordinatorStatus") << int(Coordinator_Lost);
    }
    void coordinatorStatus()
    {
        QFETCH(QByteArray, line);
        QFETCH(int, state);
        // A request has to be in flight, because a status line ends it with a port error even when
        // the status is Ok.
        relaySearchInFlight();
        QVERIFY(peer->send(line));
        QVERIFY(waitAnswers(1));
        QVERIFY(rec->answers.first().Is_Port_Error()); // the request in flight ends
        QVERIFY(!rec->answers.first().Is_No_Answer());
        QVERIFY(waitUntil([&] { return rec->states.size() == 2; }));
        QCOMPARE(int(rec->states.last()), state);

        // Only "Ok" lets the next request through to the engine.
        queue(P::Request_Read_DeviceTime(5));
        if (state == Coordinator_Connected) {
            QVERIFY(waitUntil([&] { return peer->requests().size() == 2; }));
            // The expected line is the six request bytes as text, followed by their CRC, which the
            // lambda computes and prints in the same hex form.
            QCOMPARE(peer->requests().last(), QByteArray("2: c1 86 05 00 01 05 ") + [] {
                QByteArray f = QByteArray::fromHex("c18605000105");
                corvalde::appendCrc16(f, corvalde::crc16(f));
                return f.right(2).toHex(' ');
            }());
            QVERIFY(rec->answers.size() == 1);
        } else {
            QVERIFY(waitAnswers(2));
            QVERIFY(rec->answers.at(1).Is_Port_Error());
            // Still the relay search alone: the refused request did not reach the segment.
            QCOMPARE(peer->requests().size(), 1);
        }
    }

    void notReadyRefusesAllAtOnce()
    {
        QVERIFY(peer->send("0: CoordinatorStatus Lost"));
        QVERIFY(waitUntil([&] { return rec->states.size() == 2; }));
        queue(P::Request_Read_DeviceTime(5));
        queue(P::Request_Read_Config(5, 0, 1));
        queue(P::Request_Periodic_Relay());
        // One second covers all three, as a refused request does not wait for the engine.
        QVERIFY(waitAnswers(3, 1000));
        for (const message &m : qAsConst(rec->answers))
            QVERIFY(m.Is_Port_Error());
        QCOMPARE(rec->states.last(), Coordinator_Lost);
        settle(50);
        QVERIFY(peer->requests().isEmpty());
        // A request is reported here when it has been written, so refused ones leave no trace.
        QVERIFY(rec->requestsInForm.isEmpty());

        // "Ok" again: requests reach the engine.
        QVERIFY(peer->send("0: CoordinatorStatus Ok"));
        QVERIFY(waitUntil([&] { return rec->states.last() == Coordinator_Connected; }));
        relaySearchInFlight();
    }

    void exitClosesAndStopsPolling()
    {
        QVERIFY(peer->send("0: Exit"));
        QVERIFY(waitUntil([&] { return !rec->closeTexts.isEmpty(); }));
        // The text is empty because the engine asked for the end; a missing segment gives an error
        // text instead.
        QCOMPARE(rec->closeTexts, QStringList({QString()}));
        // Nobody reads the mailbox any more.
        QVERIFY(peer->send("0: ActiveWindow"));
        settle(100);
        QCOMPARE(peer->show(), QByteArray("segment: 0: ActiveWindow"));
        QCOMPARE(rec->activations, 0);
        // A request after the end cannot be carried.
        queue(P::Request_Periodic_Relay());
        QVERIFY(waitAnswers(1));
        QVERIFY(rec->answers.first().Is_Port_Error());
    }

    void terminalCommands()
    {
        QVERIFY(peer->send("0: AddTerminal 1 2 ff"));
        QVERIFY(peer->send("0: AddTerminal  0A zz 1ff"));
        QVERIFY(peer->send("0: AddTerminal"));
        QVERIFY(peer->send("0: RemoveTerminal"));
        QVERIFY(peer->send("0: RemoveTerminal 12"));
        QVERIFY(peer->send("0: RemoveTerminal x1"));
        QVERIFY(peer->send("0: RemoveTerminal 300"));
        QVERIFY(peer->send("0: RemoveAllTerminals"));
        QVERIFY(peer->send("0: ActiveWindow"));
        QVERIFY(peer->send("0: activewindow"));
        QVERIFY(peer->send("0: Reboot now"));
        QVERIFY(peer->send("0:    "));
        QVERIFY(peer->send("0: CoordinatorInfo Address=9"));
        // This command was sent last and the signals keep their order, so its arrival means that
        // the lines before it have been handled.
        QVERIFY(waitUntil([&] { return !rec->infos.isEmpty(); }));
        // Terminal bytes are hex. zz cannot be read and gives 00, 1ff keeps its low byte ff, and
        // AddTerminal without bytes sends no signal.
        QCOMPARE(rec->addedTerminals, QList<QByteArray>({QByteArray::fromHex("0102ff"), QByteArray::fromHex("0a00ff")}));
        // Addresses are decimal here. A missing one gives 255, while x1 and 300 send nothing: 300
        // is not cut to eight bits as it is in CoordinatorInfo.
        QCOMPARE(rec->removedTerminals, QList<int>({255, 12}));
        QCOMPARE(rec->removeAll, 1);
        QCOMPARE(rec->activations, 1);
        QCOMPARE(rec->infos.first().address, 9);
        // Thirteen lines were sent. The unknown command, the one in the wrong case and the blank
        // one are logged too, though they send no signal of their own.
        QCOMPARE(rec->infoLines.size(), 13); // each command line reaches the packet log
        QCOMPARE(rec->states.size(), 1);
        QVERIFY(rec->closeTexts.isEmpty());
    }

    void leftRequestLineBlocksWrite()
    {
        // While it holds, the peer leaves lines in the segment, so the planted one keeps it
        // occupied.
        peer->command("hold");
        QVERIFY(peer->waitLine("holding"));
        peer->command("plant 2: 01 02");
        QVERIFY(peer->waitLine("wrote: 2: 01 02"));
        queue(P::Request_Periodic_Relay());
        settle(150);
        // Relvane's reader leaves the engine's line alone and does not write over it.
        QCOMPARE(peer->show(), QByteArray("segment: 2: 01 02"));
        // The request is reported neither as sent nor as failed; it goes on waiting for an empty
        // segment.
        QVERIFY(rec->requestsInForm.isEmpty());
        QVERIFY(rec->answers.isEmpty());
        peer->command("take");
        QVERIFY(waitUntil([&] { return peer->requests().size() == 2; }));
        QCOMPARE(peer->requests(), QList<QByteArray>({"2: 01 02", kRelaySearchLine}));
        QVERIFY(waitUntil([&] { return rec->requestsInForm.size() == 1; }));
        // Written once, though it waited through several retries.
        QVERIFY(peer->send("1: " + relayAnswer().toHex(' ')));
        QVERIFY(waitAnswers(1));
        // Time for a second copy of the request to show up, should a retry still be pending.
        settle(100);
        QCOMPARE(peer->requests().size(), 2);
        QCOMPARE(rec->requestsInForm.size(), 1);
    }

    void endedWhileWaitingIsNotWrittenTwice()
    {
        peer->command("hold");
        QVERIFY(peer->waitLine("holding"));
        peer->command("plant 2: 01 02");
        QVERIFY(peer->waitLine("wrote: 2: 01 02"));
        queue(P::Request_Periodic_Relay());    // in flight, waiting for the segment
        queue(P::Request_Read_DeviceTime(5)); // next in the queue
        settle(50);
        // The engine takes the old line and at once puts its status in: that
        // ends the waiting request, and the next one goes out in its place.
        peer->command("send 0: CoordinatorStatus Ok");
        peer->command("take");
        QVERIFY(waitAnswers(1));
        QVERIFY(rec->answers.first().Is_Port_Error());
        QCOMPARE(rec->answers.first().Get_Type(), quint32(Periodic_Relay));
        // The planted line is the first of the two, so the second must be the device time request.
        // The relay search does not get in.
        QVERIFY(waitUntil([&] { return peer->requests().size() == 2; }));
        QVERIFY(peer->requests().at(1).startsWith("2: c1 86 05 00 01 05"));
        settle(150);
        QCOMPARE(peer->requests().size(), 2);
        // One report for the request that was written, none for the one that ended while waiting.
        QCOMPARE(rec->requestsInForm.size(), 1);
        QCOMPARE(rec->answers.size(), 1);
    }

    void smallSegmentIsNeverOverrun()
    {
        // A segment smaller than the mailbox's 1024 bytes: the link keeps to
        // the size it really has.
        link = Link_Thread();
        // openLink() makes a new Recorder and overwrites this pointer, so the old one is deleted
        // here, once its link has ended.
        delete rec;
        corvalde::SharedSegment small;
        QVERIFY2(small.create(corvalde::testing::uniqueName(QStringLiteral("relvane_small")), 16),
                 qPrintable(small.errorString()));
        QVERIFY(small.lock());
        // A zero in the first byte is how an empty segment looks to the link, so the new one has
        // to start that way.
        memset(small.data(), 0, 16);
        small.unlock();
        openLink(small.key());
        QVERIFY(waitUntil([&] { return !rec->states.isEmpty(); }));
        queue(P::Request_Periodic_Relay()); // 26 characters and a zero
        // The line needs 27 bytes and the segment has 16. It is refused as a whole with a port
        // error, not cut short.
        QVERIFY(waitAnswers(1));
        QVERIFY(rec->answers.first().Is_Port_Error());
        QVERIFY(small.lock());
        QCOMPARE(static_cast<const char *>(small.constData())[0], '\0');
        // Sixteen bytes without a zero are no line; they are dropped.
        memset(small.data(), '1', 16);
        small.unlock();
        // Looks under the lock and releases it in each round, so that the link can get in and
        // clear the segment.
        QVERIFY(waitUntil([&] {
            small.lock();
            const bool cleared = static_cast<const char *>(small.constData())[0] == 0;
            small.unlock();
            return cleared;
        }));
        QCOMPARE(rec->answers.size(), 1);
        // The local segment is destroyed at the end of this function, before cleanup() runs, so
        // the link has to be ended here.
        link = Link_Thread();
    }

    void longestRequest_data()
    {
        QTest::addColumn<int>("frameSize");
        QTest::addColumn<bool>("written");
        // 340 bytes take 3 characters of prefix and 340 * 3 - 1 = 1019 of hex, 1022 in all and
        // 1023 with the zero. One byte more would need 1026 of the 1024 available.
        QTest::newRow("340 bytes fill the segment") << 340 << true;
        QTest::newRow("341 bytes do not fit") << 341 << false;
    }
    void longestRequest()
    {
        QFETCH(int, frameSize);
        QFETCH(bool, written);
        message m;
        // The bytes need not form a valid frame: the link writes a request as it was given.
        m.Set_Request(QByteArray(frameSize, '\x5a'));
        m.Set_Type(Write_Script);
        queue(m);
        if (written) {
            QVERIFY(waitUntil([&] { return peer->requests().size() == 1; }));
            const QByteArray line = peer->requests().first();
            QCOMPARE(line.size(), 3 * frameSize + 2); // and its zero: 1024
            QVERIFY(line.startsWith("2: 5a 5a"));
            QVERIFY(rec->answers.isEmpty());
        } else {
            QVERIFY(waitAnswers(1));
            QVERIFY(rec->answers.first().Is_Port_Error());
            // Time for a line to reach the peer, in case the refused request was written after
            // all.
            settle(50);
            QVERIFY(peer->requests().isEmpty());
            QCOMPARE(rec->states.size(), 1); // the coordinator is not to blame
        }
    }

    void strayLinesAreCleared_data()
    {
        QTest::addColumn<QByteArray>("command");
        // A full segment without a zero has no end of line, so it cannot be read as one and is
        // dropped whole.
        QTest::newRow("no terminating zero") << QByteArray("fill");
        QTest::newRow("unknown prefix") << QByteArray("plant hello");
        // The prefix digit is right but the blank after the colon is missing. Taken as an answer,
        // it would end the request in flight.
        QTest::newRow("answer without blank") << QByteArray("plant 1:c2 86");
        QTest::newRow("command without blank") << QByteArray("plant 0:Exit");
    }
    void strayLinesAreCleared()
    {
        QFETCH(QByteArray, command);
        // With a request in flight, a stray line mistaken for an answer would show up in answers.
        relaySearchInFlight();
        peer->command(command);
        QVERIFY(waitUntil([&] { return peer->show() == "segment: "; }));
        QVERIFY(rec->answers.isEmpty());
        QVERIFY(rec->closeTexts.isEmpty());
        // The mailbox still works.
        QVERIFY(peer->send("1: " + relayAnswer().toHex(' ')));
        QVERIFY(waitAnswers(1));
        // The request from before the stray line is still in flight and gets this answer.
        QVERIFY(rec->answers.first().Is_Parsed());
    }

    void staleSegmentIsReclaimed()
    {
        // An engine that crashed leaves its segment behind on Unix; the next
        // one under the same key takes it over.
        link = Link_Thread();
        delete rec;
        rec = nullptr;
        // Killing the process gives it no chance to remove its segment. The link has been ended
        // before, so it does not hold on to the old one either.
        peer->proc.kill();
        QVERIFY(peer->proc.waitForFinished(3000));
        delete peer;
        peer = new PeerProcess;
        // The same key as before, so the new peer meets whatever the killed one left behind.
        QVERIFY2(peer->start(key), peer->lines.join('|').constData());
        openLink(key);
        QVERIFY(waitUntil([&] { return !rec->states.isEmpty(); }));
        QVERIFY(peer->send("0: CoordinatorInfo Address=4"));
        QVERIFY(waitUntil([&] { return !rec->infos.isEmpty(); }));
        QCOMPARE(rec->infos.first().address, 4);
    }

    void missingSegmentClosesTheProgram()
    {
        link = Link_Thread();
        delete rec;
        // No segment exists under this key. The peer started by init() still runs, but under its
        // own key.
        openLink(corvalde::testing::uniqueName(QStringLiteral("relvane_nomailbox")));
        QVERIFY(waitUntil([&] { return !rec->closeTexts.isEmpty(); }));
        QCOMPARE(rec->closeTexts, QStringList({QStringLiteral("Error shared memory. Program will be close.")}));
        // Not even Search_Coordinator is reported, as the link did not get as far as searching.
        QVERIFY(rec->states.isEmpty());
        // Nothing polls: the request waits in vain, the link still ends.
        queue(P::Request_Periodic_Relay());
        // Unlike after Exit, the queued request does not come back with a port error. cleanup()
        // then ends the link while the request is still unanswered.
        settle(100);
        QVERIFY(rec->answers.isEmpty());
    }
};

// As the Q_OBJECT classes are defined in this .cpp, the moc output is included after the main
// macro.
CORVALDE_TEST_MAIN(TestRelvaneMailbox)
#include "tst_relvane_mailbox.moc"
