/*
 * Drives real main windows against a simulated relay block, comparing the requests they send with
 * what they then show. The stand-alone tests start a radio simulator, open a link on its port and
 * hand that link to the window, which starts asking at once; so the simulator and the spies have
 * to be ready before the transmitter is handed over. The child-mode tests give the window a
 * mailbox key instead, and the test plays the engine on the other end of the mailbox. Both kinds
 * mostly wait for sig_Sequence_Finished and then check request order, labels, status texts and the
 * device model. The final test runs the built program as a separate process.
 */
#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>

#include "common/core/childprocess.h"
#include "relvane/data/device_outputs_model.h"
#include "relvane/data/executive_device_info.h"
#include "relvane/scripts/full_info_about_script.h"
#include "relvane/link/link_thread.h"
#include "relvane/link/protocol_dnlz_rk_r.h"
#include "relvane/link/transmitter.h"
#include "relvane/ui/formwaiting.h"
#include "relvane/ui/mainwindow.h"
#include "relvane/ui/tree_devices_widget.h"
#include "relay_window_fixture.h"
#include "testing/sim/mailbox/mailboxpeer.h"
#include "testing/sim/radio/radiosystemsim.h"
#include "testing/support/arguments.h"
#include "testing/support/processrunner.h"
#include "testing/support/scripteddialogs.h"
#include "testing/support/signalwait.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"
#include "relvane/ui/relvane_services.h"

using corvalde::sim::MailboxPeer;
using corvalde::sim::RadioSystemSim;
using corvalde::sim::SimDevice;
using corvalde::testing::Arguments;
using corvalde::testing::ScriptedDialogs;
using corvalde::testing::settle;
using corvalde::testing::TempFolder;
using corvalde::testing::waitUntil;

namespace {

// The address also stands as the byte 03 in the hex requests and as Address=3 in the
// CoordinatorInfo lines of the tests, so a change here has to be made there too.
constexpr quint8 kAddress = 3;
const QString kSearchErrors = QStringLiteral("Searching for connected devices completed WITH ERRORS (Number of error = %1)");
// The first byte of a record is the terminal's address: 0a shows up as terminal 10 and the 0b of
// the next record as terminal 11.
const QByteArray kRecordA = QByteArray::fromHex("0a000000211a10");
const QByteArray kRecordB = QByteArray::fromHex("0b000000312010");


// qstrcmp gives 0 on equality, so Label_Led alone is read through its "picture" property and the
// other labels through "text". The name has to belong to an existing label, because the result of
// findChild is used directly.
QString label(MainWindow &w, const char *name)
{
    return w.findChild<QLabel *>(QLatin1String(name))->property(qstrcmp(name, "Label_Led") ? "text" : "picture").toString();
}

// Unstuffed request: level, address, flags, length, command.
quint8 command(const QByteArray &plain)
{
    // In c1 86 00 00 01 61 b2 d1 the command is the sixth byte, 61. A frame too short to hold one
    // gives 0, which none of the callers look for.
    return plain.size() > 5 ? quint8(plain.at(5)) : 0;
}

// The engine's answer line for a request, as the relay block at kAddress
// with no terminals gives it (12:45:30 Tue 12.06.2018 on its clock).
QByteArray blockAnswer(const QByteArray &frame)
{
    // Level and command are judged together, since the same command byte may be used on different
    // levels; a short frame falls through to the default payload below.
    const quint8 level = frame.size() > 5 ? quint8(frame.at(1)) : 0;
    const quint8 cmd = command(frame);
    // Eight zero bytes are the answer to whatever is not singled out below. For the busy-channel
    // requests this means an empty bit map, so a search in child mode finds no terminals and goes
    // on to the read.
    QByteArray payload = QByteArray(8, 0);
    // The values are sent low byte first: 34 12 is 0x1234, shown as serial 4660, and 05 0a is
    // 0x0A05, shown as version 10.05.
    if (level == 0x86 && cmd == 0x61)
        payload = QByteArray::fromHex("3412050a");
    else if (level == 0x86 && cmd == 0x05)
        payload = QByteArray::fromHex("30451212020618");
    else if (level == 0x06 && cmd == 0x60)
        payload = QByteArray::fromHex("0102");
    // Lines of the mailbox start with a number: "1: " marks the engine's answer, "2: " a request
    // from the window and "0: " a command or notice from the engine.
    return "1: " + RadioSystemSim::answerFrame(level, kAddress, 0, payload).toHex(' ');
}

} // namespace

// The members are rebuilt around each test function and each data row by init() and cleanup(), so
// no test sees the simulator, link or folder of the one before. The simulator and link stay unset
// until a test calls setUpSim() and openLink(), in that order, because the link is opened on the
// simulator's port path.
class TestRelvaneMainWindowLink : public QObject
{
    Q_OBJECT

    QScopedPointer<TempFolder> folder;
    QScopedPointer<ScriptedDialogs> dialogs;
    QScopedPointer<RadioSystemSim> sim;
    // Holds the thread and the transmitter that lives in it. Assigning an empty Link_Thread gives
    // up the test's hold on both.
    Link_Thread link;

    // QScopedPointer can be neither copied nor moved, so callers use the returned value directly
    // or call take() on it.
    QScopedPointer<MainWindow> make(const QStringList &args)
    {
        // The argument array lives only until this function returns, so the window can read it
        // only while it is being constructed.
        Arguments a(args);
        return QScopedPointer<MainWindow>(new MainWindow(folder->path(), a.argc(), a.argv()));
    }
    // A relay block at address 3 (variant 0), serial 4660, firmware 10.05, with
    // terminals on class 0 channels 1 and 3 (one record twice) and class 2
    // channels 1 and 2 (the second never answers).
    void setUpSim()
    {
        sim.reset(new RadioSystemSim);
        sim->coordinatorAddress = kAddress;
        sim->relayAddress = kAddress;
        sim->modelCode = 2;
        sim->relaySerial = 0x1234;
        sim->relayVersion = 0x0A05;
        // The first byte is a bit map with channel 1 in bit 0: 05 is binary 101, channels 1 and 3.
        // In the same way the 03 of the next line gives channels 1 and 2.
        sim->busyChannels.insert(0x7F, QByteArray::fromHex("0500000000000000"));
        sim->busyChannels.insert(0x35, QByteArray::fromHex("0300000000000000"));
        // The key is the command byte shifted up by eight, joined with the channel. Both class 0
        // channels return the same record, which lets the tests see that one terminal found twice
        // is listed once.
        sim->deviceInfo.insert(0x7F << 8 | 1, kRecordA);
        sim->deviceInfo.insert(0x7F << 8 | 3, kRecordA);
        sim->deviceInfo.insert(0x34 << 8 | 1, kRecordB);
        // The request is spelled out as start byte, level 06, address 03, flags 00, length 02,
        // command 34, channel 02. An empty override makes the simulator stay silent, so the window
        // runs into its repeats and counts an error.
        sim->overrides.insert(QByteArray::fromHex("c10603000234" "02"), QByteArray()); // silent
        // The read that follows the search finds every block and script.
        for (int device = 1; device < 64; ++device)
            for (int output = 0; output < 2; ++output)
                sim->configs.insert(device << 8 | output, QByteArray(1, 0));
        // Configurations and scripts are filled with zeros so that the read gets an answer for
        // each of them and adds no errors or waiting of its own.
        for (int number = 0; number < 32; ++number)
            sim->scripts.insert(number, QByteArray(32, 0));
        QString error;
        QVERIFY2(sim->start(&error), qPrintable(error));
    }
    void openLink() { QVERIFY(openRelayLink(link, sim->portPath(), 20)); }
    // Works on the decoded requests, where stuffing is already undone and the level and command
    // stand at fixed positions. Class 0 searches and class 0 terminal queries both carry command
    // 7F, so they are counted together.
    QList<QByteArray> requestsWith(quint8 level, quint8 cmd) const
    {
        QList<QByteArray> found;
        for (const QByteArray &plain : sim->decodedRequests())
            if (plain.size() > 5 && quint8(plain.at(1)) == level && command(plain) == cmd)
                found << plain;
        return found;
    }

private slots:
    void init()
    {
        folder.reset(new TempFolder);
        dialogs.reset(new ScriptedDialogs);
    }
    void cleanup()
    {
        // The link goes first because it has the simulator's port open; the simulator may end only
        // after that. The folder goes last, after everything that could still use files in it.
        link = Link_Thread();
        sim.reset();
        dialogs.reset();
        folder.reset();
    }

    void adoptAndSearch()
    {
        setUpSim();
        openLink();
        auto w = make({"Relvane", "ENG"});
        // Both spies are made before the transmitter is handed over, since the first message is
        // sent inside that very call and would otherwise be missed.
        QSignalSpy sent(w.data(), &MainWindow::sig_Send_Message_In_Port);
        QSignalSpy finished(w.data(), &MainWindow::sig_Sequence_Finished);
        w->sl_SET_TRANSMITTER(link.thread, link.transmitter);
        // Checked without running the event loop, so it proves that the request is emitted
        // directly by sl_SET_TRANSMITTER and just once.
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().at(1).value<message>().Get_Type(), 17u);
        QVERIFY(finished.wait(20000));

        // This compares the frame as it went over the port, with its two closing bytes; the
        // comparisons further down use the decoded form.
        QCOMPARE(sim->requests().first(), QByteArray::fromHex("c186000001" "61b2d1"));
        // Identification, busy channels of classes 0 to 4, then each busy channel in bit order.
        QList<QByteArray> plain = sim->decodedRequests();
        QStringList order;
        // Cuts off the five leading bytes and the two closing ones, which leaves the command with
        // its data: c1 86 00 00 01 61 b2 d1 becomes 61.
        for (const QByteArray &p : plain)
            order << QString::fromLatin1(p.mid(5, p.size() - 7).toHex());
        // The four 3402 entries are the silent channel: one request and three repeats. Channels 1
        // and 3 of class 0 are asked for although they hold the same record.
        const QStringList expected{"61", "60", "7f15ffff", "15ffff", "35ffff", "55ffff", "95ffff",
                                   "7f1401", "7f1403", "3401", "3402", "3402", "3402", "3402"};
        // The read of the configuration follows the search.
        QCOMPARE(order.mid(0, expected.size()), expected);
        // value() gives an empty string when the list is too short, so a read that never started
        // fails the comparison instead of reading past the end.
        QCOMPARE(order.value(expected.size()), QStringLiteral("010000"));
        // The silent channel counts as one error, not as four, although it was asked four times.
        QCOMPARE(statusTexts(*w).last(), kSearchErrors.arg(1));
        const auto terminals = w->Get_Model_Devices()->Get_List_Connect_Terminals();
        // Three channels answered, two of them with the same record for address 10, which leaves
        // terminals 10 and 11.
        QCOMPARE(terminals.size(), 2);
        QCOMPARE(int(terminals.at(0).Address), 10);
        QCOMPARE(int(terminals.at(1).Address), 11);
        QCOMPARE(label(*w, "Label_Led"), QStringLiteral(":/icons/green.png"));
        QCOMPARE(label(*w, "Label_Serial"), QStringLiteral("<b>4660</b>"));
        QCOMPARE(label(*w, "Label_Version"), QStringLiteral("<b>10.05</b>"));
        // The port's name as the port gives it: a path outside /dev whole.
        QCOMPARE(label(*w, "Label_Port"), QStringLiteral("<b>%1</b>").arg(sim->portPath()));
        QCOMPARE(label(*w, "Label_Device"), QStringLiteral("<b>DNLZ-RK-R<br>№3</b>"));
        QCOMPARE(int(w->Get_Address_Device()), int(kAddress));
        QAction *read = w->findChild<QAction *>(QStringLiteral("actionRead"));
        QVERIFY(read->isEnabled());
        QVERIFY(!w->Get_Waiting()->isVisible());

        // Another transmitter's answers change nothing.
        Transmitter other;
        // A periodic request without an answer, like the lost state below, would turn the light
        // red if it came from the window's own transmitter. The window has to compare the sender
        // before it acts on either.
        message foreign = protocol_DNLZ_RK_R::Request_Periodic_Relay();
        foreign.Set_No_Answer();
        w->sl_Receive_Answer(&other, foreign);
        w->sl_Update_StatePort(&other, Coordinator_Lost);
        QCOMPARE(label(*w, "Label_Led"), QStringLiteral(":/icons/green.png"));
        QVERIFY(read->isEnabled());

        // A later periodic request that fails: red light, device actions off.
        sim->setFault(SimDevice::Fault::Silence);
        // The transmitter lives in the link's thread, so the request is posted to it as a queued
        // call and runs there. The message is copied into the lambda, because the call happens
        // after this statement has returned.
        Transmitter *t = link.transmitter.data();
        const message periodic = protocol_DNLZ_RK_R::Request_Periodic_Relay();
        QMetaObject::invokeMethod(t, [t, periodic] { t->sl_AddRequestInQueue(t, periodic); }, Qt::QueuedConnection);
        QTRY_COMPARE_WITH_TIMEOUT(label(*w, "Label_Led"), QStringLiteral(":/icons/red.png"), 5000);
        QVERIFY(!read->isEnabled());
        QCOMPARE(label(*w, "Label_Serial"), QStringLiteral("<b>---</b>"));
        // 255 is the address the window reports while it has no block.
        QCOMPARE(int(w->Get_Address_Device()), 255);
    }

    void badAnswers_data()
    {
        QTest::addColumn<QByteArray>("periodicPayload");
        QTest::addColumn<QByteArray>("busyClass1");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("errors");
        // The first byte of the payload comes before the data proper. Here one data byte follows,
        // too few for a serial number, so 0 is shown. The next row has 34 12 01: enough for serial
        // 4660, but not for a version, which again shows as 16.00.
        QTest::newRow("short periodic answer") << QByteArray::fromHex("0005") << QByteArray()
                                               << "<b>0</b>" << "<b>16.00</b>" << 0;
        QTest::newRow("three bytes") << QByteArray::fromHex("00341201") << QByteArray()
                                     << "<b>4660</b>" << "<b>16.00</b>" << 0;
        // The map has 32 bytes, thus 256 bits with channel 1 in the lowest. Bit 7 of byte 31 is 31
        // * 8 + 7 + 1 = channel 256, which no longer fits the one-byte channel number of a
        // terminal query; the search counts it as one error.
        QByteArray above(32, 0);
        above[31] = char(0x80); // channel 256
        QTest::newRow("channel above 255") << QByteArray() << QByteArray(above) << "<b>4660</b>" << "<b>10.05</b>" << 1;
    }
    void badAnswers()
    {
        QFETCH(QByteArray, periodicPayload);
        QFETCH(QByteArray, busyClass1);
        QFETCH(QString, serial);
        QFETCH(QString, version);
        QFETCH(int, errors);
        setUpSim();
        // The usual terminals are taken out, so that an error or a terminal found can come only
        // from the row under test. An empty column leaves the simulator's normal answer in place.
        sim->busyChannels.clear();
        if (!periodicPayload.isEmpty())
            sim->overrides.insert(QByteArray::fromHex("c18600000161"), periodicPayload);
        if (!busyClass1.isEmpty())
            sim->busyChannels.insert(0x15, busyClass1);
        openLink();
        auto w = make({"Relvane", "ENG"});
        QSignalSpy finished(w.data(), &MainWindow::sig_Sequence_Finished);
        w->sl_SET_TRANSMITTER(link.thread, link.transmitter);
        QVERIFY(finished.wait(20000));
        QCOMPARE(label(*w, "Label_Serial"), serial);
        QCOMPARE(label(*w, "Label_Version"), version);
        const QStringList texts = statusTexts(*w);
        // The column works as yes or no: with 0 the test asks only that the text with exactly one
        // error is absent.
        QCOMPARE(texts.contains(kSearchErrors.arg(1)), errors == 1);
        QVERIFY(w->Get_Model_Devices()->Get_List_Connect_Terminals().isEmpty());
    }

    void abortStopsAtNextAnswer()
    {
        setUpSim();
        openLink();
        auto w = make({"Relvane", "ENG"});
        QSignalSpy finished(w.data(), &MainWindow::sig_Sequence_Finished);
        w->sl_SET_TRANSMITTER(link.thread, link.transmitter);
        // The waiting window shows that the search has really begun; aborting earlier would test
        // nothing.
        QVERIFY(waitUntil([&] { return w->Get_Waiting()->isVisible(); }, 5000));
        // With 150 ms for each answer the search is still running while the checks below are made
        // and the button is clicked.
        sim->setAnswerDelay(150);
        // One sequence at a time: no device action while the search runs, and a
        // read the engine asks for meanwhile starts only once it has ended.
        QAction *read = w->findChild<QAction *>(QStringLiteral("actionRead"));
        QVERIFY(!read->isEnabled());
        QSignalSpy reads(read, &QAction::triggered);
        // Removing the terminals makes the window ask for a read. It is held back now, which the
        // count of 0 shows, and is triggered once after the search has ended.
        w->sl_Remove_All_ConnectTerminal();
        QCOMPARE(reads.size(), 0);
        // The pending read clears the status list as it starts: take the list as the search ends.
        QStringList atEnd;
        // The sequence signal comes once for the search and again for the read. The isEmpty() test
        // keeps the texts of the first, and the connection is dropped before the second.
        QMetaObject::Connection taken = connect(w.data(), &MainWindow::sig_Sequence_Finished, this, [&] {
            if (atEnd.isEmpty())
                atEnd = statusTexts(*w);
        });
        w->Get_Waiting()->findChild<QPushButton *>(QStringLiteral("pushButton_Abort"))->click();
        QVERIFY(finished.wait(10000));
        disconnect(taken);
        QCOMPARE(reads.size(), 1);
        QVERIFY(!atEnd.isEmpty());
        QCOMPARE(atEnd.last(), QStringLiteral("User ABORTED the searching for connected devices"));
        // The pending read runs now; the search asks nothing more.
        const int searchAtAbort = requestsWith(0x06, 0x7F).size() + requestsWith(0x06, 0x15).size()
                                  + requestsWith(0x06, 0x35).size() + requestsWith(0x06, 0x55).size()
                                  + requestsWith(0x06, 0x95).size();
        QVERIFY(w->Is_Sequence_Running());
        // The delay has done its work, and the read sends many requests, so the answers come at
        // once from here on.
        sim->setAnswerDelay(0);
        // The same spy now waits for the next emission, the one that ends the pending read.
        QVERIFY(finished.wait(60000));
        QVERIFY(read->isEnabled());
        QCOMPARE(requestsWith(0x06, 0x7F).size() + requestsWith(0x06, 0x15).size() + requestsWith(0x06, 0x35).size()
                     + requestsWith(0x06, 0x55).size() + requestsWith(0x06, 0x95).size(),
                 searchAtAbort);
        QVERIFY(requestsWith(0x06, 0x34).isEmpty());
        QVERIFY(w->Get_Model_Devices()->Get_List_Connect_Terminals().isEmpty());
        QVERIFY(!w->Get_Waiting()->isVisible());
    }

    void portVanishesMidSearch()
    {
        setUpSim();
        openLink();
        auto w = make({"Relvane", "ENG"});
        QSignalSpy finished(w.data(), &MainWindow::sig_Sequence_Finished);
        w->sl_SET_TRANSMITTER(link.thread, link.transmitter);
        // The class 1 request follows the one for class 0, so the port is lost with the search
        // under way and several classes still to come.
        QVERIFY(waitUntil([&] { return !requestsWith(0x06, 0x15).isEmpty(); }, 10000));
        sim->disconnect();
        QVERIFY(finished.wait(15000));
        QTRY_COMPARE(label(*w, "Label_Led"), QStringLiteral(":/icons/red.png"));
        // Only the beginning of the text is compared; the number of errors after it is left open.
        const QString last = statusTexts(*w).last();
        QVERIFY2(last.startsWith(QStringLiteral("Searching for connected devices completed WITH ERRORS")), qPrintable(last));
        QVERIFY(!w->findChild<QAction *>(QStringLiteral("actionRead"))->isEnabled());
    }

    // ------------------------------------------------------------ child mode

    void childMode()
    {
        // A key of its own for each run keeps the mailbox apart from those of other tests or
        // programs running at the same time.
        const QString key = corvalde::testing::uniqueName(QStringLiteral("relvane_mw"));
        MailboxPeer peer;
        QString error;
        QVERIFY2(peer.create(key, &error), qPrintable(error));
        QList<QByteArray> lines;
        QList<qint64> times;
        QElapsedTimer clock;
        clock.start();
        // The engine's side answers as the relay block.
        connect(&peer, &MailboxPeer::requestTaken, this, [&](const QByteArray &line, const QByteArray &frame) {
            lines << line;
            times << clock.elapsed();
            peer.send(blockAnswer(frame));
        });
        auto w = make({"Relvane", "ENG", key, "Block", "1.7"});
        // The window must ask nothing by itself until the engine has described its coordinator.
        settle(400);
        QVERIFY(lines.isEmpty());

        QSignalSpy finished(w.data(), &MainWindow::sig_Sequence_Finished);
        QVERIFY(peer.send("0: CoordinatorInfo Integrator=1 FormatCase=2 Address=3 SN=12345 Version=1.2"));
        QVERIFY(waitUntil([&] { return !lines.isEmpty(); }));
        QCOMPARE(lines.first(), QByteArray("2: c1 86 00 00 01 61 b2 d1"));
        QVERIFY(finished.wait(60000));
        QCOMPARE(w->windowTitle(), QStringLiteral("Setting relay operation scripts for \"DNLZ-RK-R\" (v.3.3) "));
        QCOMPARE(label(*w, "Label_Led"), QStringLiteral(":/icons/green.png"));
        // In child mode the port and speed labels show the two arguments after the key, not a real
        // port.
        QCOMPARE(label(*w, "Label_Port"), QStringLiteral("<b>Block</b>"));
        QCOMPARE(label(*w, "Label_Baudrate"), QStringLiteral("<b>1.7</b>"));

        // Device time every 1000 ms while the block is known.
        auto timeRequests = [&] {
            QList<qint64> at;
            for (int i = 0; i < lines.size(); ++i)
                if (lines.at(i).startsWith("2: c1 86 03 00 01 05"))
                    at << times.at(i);
            return at;
        };
        QVERIFY(waitUntil([&] { return timeRequests().size() >= 2; }, 5000));
        const QList<qint64> at = timeRequests();
        // The timer runs at 1000 ms; the limit of 800 leaves room for the second request being
        // taken a little early relative to the first.
        QVERIFY2(at.at(1) - at.at(0) >= 800, qPrintable(QString::number(at.at(1) - at.at(0))));

        // A second CoordinatorInfo rewires the same link once: one identification, one search.
        const int before = lines.size();
        QVERIFY(peer.send("0: CoordinatorInfo Integrator=1 FormatCase=2 Address=3 SN=12345 Version=1.2"));
        QVERIFY(finished.wait(60000));
        settle(300);
        int periodic = 0, identification = 0, busy = 0;
        // Only lines from the second CoordinatorInfo on are counted. If the window had connected
        // its link twice, each request would appear double here. The five busy requests are the
        // channel classes 0 to 4, known by their ff ff.
        for (int i = before; i < lines.size(); ++i) {
            const QByteArray &l = lines.at(i);
            periodic += l == "2: c1 86 00 00 01 61 b2 d1";
            identification += l.startsWith("2: c1 06 03 00 01 60");
            busy += l.startsWith("2: c1 06 03 00") && l.contains(" ff ff");
        }
        QCOMPARE(periodic, 1);
        QCOMPARE(identification, 1);
        QCOMPARE(busy, 5);
        QCOMPARE(w->windowTitle().count(QStringLiteral("DNLZ-RK-R")), 1);

        // Terminals added and removed by the engine.
        Tree_Devices_Widget *tree = w->Get_Tree_Devices();
        // The record is given in hex and begins with address 0a, while RemoveTerminal further down
        // takes the address in decimal, 10. Both mean the same terminal.
        QVERIFY(peer.send("0: AddTerminal 0a 00 00 00 21 1a 10"));
        QTRY_COMPARE(w->Get_Model_Devices()->Get_List_Connect_Terminals().size(), 1);
        QTRY_VERIFY(w->Get_Model_Devices()->Get_Device(10)->Main_Frame_Device->isVisibleTo(tree));
        QVERIFY(peer.send("0: AddTerminal 0a 00"));  // too short: refused
        // A refusal gives no signal to wait for, so the test lets some time pass and checks that
        // the list has not changed.
        settle(200);
        QCOMPARE(w->Get_Model_Devices()->Get_List_Connect_Terminals().size(), 1);
        QVERIFY(peer.send("0: RemoveTerminal 10"));
        QTRY_VERIFY(w->Get_Model_Devices()->Get_List_Connect_Terminals().isEmpty());
        QTRY_VERIFY(!w->Get_Model_Devices()->Get_Device(10)->Main_Frame_Device->isVisibleTo(tree));

        // The coordinator lost: red light, no more device-time requests.
        QVERIFY(peer.send("0: CoordinatorStatus Lost"));
        QTRY_COMPARE(label(*w, "Label_Led"), QStringLiteral(":/icons/red.png"));
        const int timesAtLoss = timeRequests().size();
        settle(1500);
        QVERIFY(timeRequests().size() <= timesAtLoss + 1); // one may have been on its way
        const int afterSettle = timeRequests().size();
        const int linesAfterSettle = lines.size();
        // The wait is longer than one period of the device-time timer, so a timer still running
        // would add at least one request.
        settle(1200);
        QCOMPARE(timeRequests().size(), afterSettle);
        QCOMPARE(lines.size(), linesAfterSettle); // nothing else is asked either

        // The coordinator back: the block is searched for and its time polled
        // again, without identification, terminal search or read.
        const QByteArray search = "2: c1 86 00 00 01 61 b2 d1";
        QVERIFY(peer.send("0: CoordinatorStatus Ok"));
        QVERIFY(waitUntil([&] { return lines.mid(linesAfterSettle).contains(search); }, 5000));
        QVERIFY(waitUntil([&] { return timeRequests().size() >= afterSettle + 2; }, 5000));
        QCOMPARE(label(*w, "Label_Led"), QStringLiteral(":/icons/green.png"));
        QCOMPARE(label(*w, "Label_Serial"), QStringLiteral("<b>4660</b>"));
        // The position of the repeated search splits the new lines: nothing may come before it,
        // and after it only device-time requests are allowed. A terminal search or read would fail
        // in the loop below.
        const int searchAt = lines.indexOf(search, linesAfterSettle);
        for (int i = linesAfterSettle; i < lines.size(); ++i) {
            if (i != searchAt)
                QVERIFY2(i > searchAt && lines.at(i).startsWith("2: c1 86 03 00 01 05"), lines.at(i).constData());
        }
        QVERIFY(!w->Is_Sequence_Running());
    }

    // The engine answers the window's first request "No_Answer": the window asks
    // the block again once a second while the engine's coordinator is ready,
    // and finds it as after an answered first request. While the engine reports
    // its coordinator inaccessible nothing is asked.
    void childModeAsksTheBlockAgain_data()
    {
        QTest::addColumn<bool>("inaccessible");
        QTest::newRow("coordinator ready") << false;
        QTest::newRow("coordinator inaccessible for a while") << true;
    }
    void childModeAsksTheBlockAgain()
    {
        QFETCH(bool, inaccessible);
        const QString key = corvalde::testing::uniqueName(QStringLiteral("relvane_again"));
        MailboxPeer peer;
        QString error;
        QVERIFY2(peer.create(key, &error), qPrintable(error));
        const QByteArray search = "2: c1 86 00 00 01 61 b2 d1";
        QList<QByteArray> lines;
        connect(&peer, &MailboxPeer::requestTaken, this, [&](const QByteArray &line, const QByteArray &frame) {
            lines << line;
            // The line is already in the list at this point, so a count of 1 means the first
            // search request. That one is refused; later ones get the normal answer.
            if (line == search && lines.count(search) == 1) {
                peer.send("1: No_Answer");
                if (inaccessible)
                    peer.send("0: CoordinatorStatus Inaccessible");
                return;
            }
            peer.send(blockAnswer(frame));
        });
        const auto count = [&](const QByteArray &head) {
            int n = 0;
            for (const QByteArray &l : qAsConst(lines))
                n += l.startsWith(head);
            return n;
        };
        auto w = make({"Relvane", "ENG", key, "Block", "1.7"});
        QSignalSpy finished(w.data(), &MainWindow::sig_Sequence_Finished);
        QVERIFY(peer.send("0: CoordinatorInfo Integrator=1 FormatCase=2 Address=3 SN=12345 Version=1.2"));
        QVERIFY(waitUntil([&] { return count(search) == 1; }, 10000));
        if (inaccessible) {
            QTRY_COMPARE(label(*w, "Label_Device"), QStringLiteral("<b>Not<br>connected</b>"));
            QTRY_COMPARE(label(*w, "Label_Led"), QStringLiteral(":/icons/red.png"));
            settle(2200); // two turns of the timer
            // The single line is the refused request. The timer goes on running while the
            // coordinator is inaccessible, but its turns send nothing.
            QCOMPARE(lines.size(), 1);
            QVERIFY(peer.send("0: CoordinatorStatus Ok"));
        }
        // Asked again on the timer's next turn.
        QVERIFY(waitUntil([&] { return count(search) == 2; }, 5000));
        QVERIFY(finished.wait(60000));
        QCOMPARE(label(*w, "Label_Led"), QStringLiteral(":/icons/green.png"));
        QCOMPARE(label(*w, "Label_Device"), QStringLiteral("<b>DNLZ-RK-R<br>№3</b>"));
        QCOMPARE(label(*w, "Label_Serial"), QStringLiteral("<b>4660</b>"));
        QCOMPARE(label(*w, "Label_Version"), QStringLiteral("<b>10.05</b>"));
        QVERIFY(w->findChild<QAction *>(QStringLiteral("actionRead"))->isEnabled());
        // One identification and one search, after the request asked again; then the read.
        const int asked = lines.indexOf(search, 1);
        int identification = 0, busy = 0;
        for (int i = 0; i < lines.size(); ++i) {
            const bool id = lines.at(i).startsWith("2: c1 06 03 00 01 60");
            const bool b = lines.at(i).startsWith("2: c1 06 03 00") && lines.at(i).contains(" ff ff");
            // Reads as: a line that is an identification or a busy-channel request must come after
            // the repeated search.
            QVERIFY(!(id || b) || i > asked);
            identification += id;
            busy += b;
        }
        QCOMPARE(identification, 1);
        QCOMPARE(busy, 5);
        // This is the first request of the read, the 010000 that also follows the search in the
        // stand-alone test.
        QVERIFY(count("2: c1 86 03 00 03 01 00 00") >= 1);
        // More than one turn of the timer: once the block is found, the window must stop asking
        // for it.
        settle(1500);
        QCOMPARE(count(search), 2);
    }

    // A block found once and lost with one answer later gets its labels back
    // from the request asked again, without a second search or read.
    void childModeGetsTheBlockBackAfterALaterLoss()
    {
        const QString key = corvalde::testing::uniqueName(QStringLiteral("relvane_later"));
        MailboxPeer peer;
        QString error;
        QVERIFY2(peer.create(key, &error), qPrintable(error));
        const QByteArray search = "2: c1 86 00 00 01 61 b2 d1";
        const QByteArray timeRead = "2: c1 86 03 00 01 05";
        QList<QByteArray> lines;
        // Works for one shot. The handler clears it before refusing, so exactly one device-time
        // answer is lost and the following ones arrive as usual.
        bool loseTime = false;
        connect(&peer, &MailboxPeer::requestTaken, this, [&](const QByteArray &line, const QByteArray &frame) {
            lines << line;
            if (loseTime && line.startsWith(timeRead)) {
                loseTime = false;
                peer.send("1: No_Answer");
                return;
            }
            peer.send(blockAnswer(frame));
        });
        auto w = make({"Relvane", "ENG", key, "Block", "1.7"});
        QSignalSpy finished(w.data(), &MainWindow::sig_Sequence_Finished);
        QVERIFY(peer.send("0: CoordinatorInfo Integrator=1 FormatCase=2 Address=3 SN=12345 Version=1.2"));
        QVERIFY(finished.wait(60000));
        QCOMPARE(label(*w, "Label_Serial"), QStringLiteral("<b>4660</b>"));
        // The edited name is a marker in the model. Finding it unchanged at the end shows that the
        // scripts were not read again over the user's work.
        w->Get_Model_Scripts()->Get_Script(0)->Name = QStringLiteral("Edited");

        bool lost = false;
        // The transmitter lives in another thread, so with the test object as context the lambda
        // runs in the test's own thread when events are processed, and the flag needs no lock.
        connect(w->Get_Transmitter().data(), &Transmitter::sig_SendStatePort_modeUtility, this,
                [&](Transmitter *, StatePort state) { lost = lost || state == Coordinator_Lost; });
        const int before = lines.size();
        loseTime = true;
        // The lost answer loses the block; the request asked again brings it back.
        QVERIFY(waitUntil([&] { return lines.mid(before).contains(search); }, 5000));
        // The first check proves that a device-time request was really refused, the second that
        // the transmitter reported the loss. Without them the labels could be right simply because
        // nothing had happened.
        QVERIFY(!loseTime);
        QVERIFY(lost);
        QTRY_COMPARE_WITH_TIMEOUT(label(*w, "Label_Serial"), QStringLiteral("<b>4660</b>"), 5000);
        QCOMPARE(label(*w, "Label_Version"), QStringLiteral("<b>10.05</b>"));
        QCOMPARE(label(*w, "Label_Device"), QStringLiteral("<b>DNLZ-RK-R<br>№3</b>"));
        QCOMPARE(label(*w, "Label_Led"), QStringLiteral(":/icons/green.png"));
        QVERIFY(w->findChild<QAction *>(QStringLiteral("actionRead"))->isEnabled());
        settle(1500);
        int searches = 0, others = 0;
        for (int i = before; i < lines.size(); ++i) {
            // Each new line is either the search, a device-time request or something else; the
            // last group must stay empty, which rules out an identification, a terminal search and
            // a read.
            searches += lines.at(i) == search;
            others += !lines.at(i).startsWith(timeRead) && lines.at(i) != search;
        }
        QCOMPARE(searches, 1);
        QCOMPARE(others, 0);
        QVERIFY(!w->Is_Sequence_Running());
        QCOMPARE(w->Get_Model_Scripts()->Get_Script(0)->Name, QStringLiteral("Edited"));
    }

    // The window's link (its transmitter, timers, segment and thread) goes with the window.
    void linkEndsWithTheWindow_data()
    {
        QTest::addColumn<bool>("child");
        QTest::newRow("child") << true;
        QTest::newRow("stand-alone") << false;
    }
    void linkEndsWithTheWindow()
    {
        QFETCH(bool, child);
        const QString key = corvalde::testing::uniqueName(QStringLiteral("relvane_close"));
        MailboxPeer peer;
        QString error;
        QVERIFY2(peer.create(key, &error), qPrintable(error));
        QSignalSpy taken(&peer, &MailboxPeer::requestTaken);
        QScopedPointer<MainWindow> w;
        if (child) {
            // take() moves ownership into the pointer declared above, which is needed in both
            // branches. The peer is declared before it and so outlives the window.
            w.reset(make({"Relvane", "ENG", key, "Block"}).take());
            QVERIFY(peer.send("0: CoordinatorInfo Integrator=1 FormatCase=2 Address=3 SN=12345 Version=1.2"));
            QVERIFY(taken.wait(10000)); // attached and carrying requests
        } else {
            setUpSim();
            openLink();
            w.reset(make({"Relvane", "ENG"}).take());
            w->sl_SET_TRANSMITTER(link.thread, link.transmitter);
            QVERIFY(waitUntil([&] { return !sim->requests().isEmpty(); }, 10000));
            // While the test still held the link, the transmitter would survive the window and the
            // checks below could not succeed.
            link = Link_Thread(); // the window holds the only one
        }
        // A QPointer owns nothing and turns null when its object is destroyed, so it can watch the
        // end of the link without delaying it. The thread has to be looked up now, while the
        // transmitter still exists.
        QPointer<Transmitter> transmitter = w->Get_Transmitter().data();
        QVERIFY(transmitter);
        QPointer<QThread> thread = transmitter->thread();
        QVERIFY(thread && thread != QThread::currentThread());
        QVERIFY(w->close());
        w.reset();
        // The link may end a little after the window, as its objects belong to another thread; the
        // checks therefore wait up to five seconds each.
        QTRY_VERIFY_WITH_TIMEOUT(transmitter.isNull(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(thread.isNull(), 5000);
    }

    void exitCommandEndsTheProgram()
    {
        // The program in a folder of its own, so that its settings stay there.
        const QString program = folder->filePath(QStringLiteral("Relvane"));
        QVERIFY(QFile::copy(corvalde::testing::builtProgram(QStringLiteral("Relvane")), program));
        const QString key = corvalde::testing::uniqueName(QStringLiteral("relvane_exit"));
        MailboxPeer peer;
        QString error;
        QVERIFY2(peer.create(key, &error), qPrintable(error));
        corvalde::ChildProcess relvane;
        // The system environment is kept and only the platform plugin is set, so the program runs
        // without a display.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        relvane.setProcessEnvironment(env);
        relvane.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        relvane.start(program, {"ENG", key, "Block"});
        QVERIFY(relvane.waitForStarted(5000));
        // Attached and polling once it asks for the block after the
        // coordinator's information; that goes again until it asks, as a
        // started program can take its time to attach.
        QSignalSpy asked(&peer, &MailboxPeer::requestTaken);
        QVERIFY(waitUntil([&] {
            // A new line is sent only after the last one has been taken, so lines do not pile up
            // while the program is still starting. The loop also ends when the program has
            // stopped, instead of waiting out the full minute.
            if (peer.pendingLines() == 0)
                peer.send("0: CoordinatorInfo Integrator=1 FormatCase=2 Address=3 SN=12345 Version=1.2");
            return !asked.isEmpty() || relvane.state() == QProcess::NotRunning;
        }, 60000));
        QVERIFY(peer.send("0: Exit"));
        QVERIFY(waitUntil([&] { return relvane.state() == QProcess::NotRunning; }, 30000));
        // The exit status tells a normal end from a crash; the exit code is checked separately
        // because a normal end can still report an error.
        QCOMPARE(relvane.exitStatus(), QProcess::NormalExit);
        QCOMPARE(relvane.exitCode(), 0);
    }
};

// The test class with Q_OBJECT is defined in a .cpp, so the code generated by moc is included
// below, after the class is complete.
CORVALDE_PROGRAM_TEST_MAIN(TestRelvaneMainWindowLink, Set_Application_Font)
#include "tst_relvane_mainwindow_link.moc"
