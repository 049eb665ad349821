/*
 * Runs the main window against a simulated relay block and checks both the requests that cross the
 * link and what the window then holds and shows. The usual path is startSim, openLink, make,
 * adoptAndRead and then an action found by its object name. The simulator's list of decoded
 * requests keeps growing through a test, so tests note its size before a step and look at what
 * came after. Folder, scripted dialogs, simulator and link are members renewed around each test.
 * Some tests need no link, one uses a simulator in its own process, and one runs the program
 * itself as a child of a peer process.
 */
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>

#include "common/core/childprocess.h"
#include "common/serial/serialports.h"
#include "relvane/config/file_configuration.h"
#include "relvane/data/device_outputs_model.h"
#include "relvane/data/executive_device_info.h"
#include "relvane/link/link_thread.h"
#include "relvane/link/protocol_dnlz_rk_r.h"
#include "relvane/link/transmitter.h"
#include "relvane/scripts/full_info_about_script.h"
#include "relvane/scripts/script_info.h"
#include "relvane/ui/formwaiting.h"
#include "relvane/ui/mainwindow.h"
#include "relay_window_fixture.h"
#include "testing/sim/mailbox/peerprocess.h"
#include "testing/sim/radio/radiosystemsim.h"
#include "testing/support/arguments.h"
#include "testing/support/processrunner.h"
#include "testing/support/scripteddialogs.h"
#include "testing/support/signalwait.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"
#include "relvane/tests/russian_folder.h"
#include "relvane/ui/relvane_services.h"

using corvalde::sim::PeerProcess;
using corvalde::sim::RadioSystemSim;
using corvalde::sim::SimDevice;
using corvalde::testing::Arguments;
using corvalde::testing::ScriptedDialogs;
using corvalde::testing::settle;
using corvalde::testing::TempFolder;
using corvalde::testing::waitUntil;

namespace {

// Byte 1 of the requests to the relay block. Those to the coordinator carry 0x06 there, with the
// same command codes in part, so a test that means the block must check the level too.
constexpr quint8 kRelayLevel = 0x86;

// Unstuffed request: level, address, flags, length, command.
quint8 command(const QByteArray &plain)
{
    // In c1 86 01 00 02 07 bf the command is 07, at index 5. Requests too short to hold one give
    // 0, a code that no test looks for.
    return plain.size() > 5 ? quint8(plain.at(5)) : 0;
}



// Arguments of an unstuffed request (after the command, before the CRC).
QByteArray arguments(const QByteArray &plain)
{
    // The length at index 4 counts the command too, hence the minus one: in c1 86 01 00 02 07 bf
    // it is 2, which leaves the one argument bf. The CRC behind it is cut off. The request must
    // have at least five bytes.
    return plain.mid(6, quint8(plain.at(4)) - 1);
}

// The requests of a simulator's record ("> " lines, as on the wire), unstuffed.
QList<QByteArray> recordedRequests(const QString &path)
{
    QList<QByteArray> requests;
    QFile file(path);
    // A record that cannot be opened counts as empty, so a caller may poll before the simulator
    // has created it.
    if (!file.open(QIODevice::ReadOnly))
        return requests;
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray &line : lines) {
        if (!line.startsWith("> "))
            continue;
        const QByteArray wire = QByteArray::fromHex(line.mid(2));
        QByteArray plain = wire.left(1);
        // The start byte is copied untouched. After it, 0xC0 announces an escaped byte that is
        // XORed with 0xC0: c0 01 on the wire becomes c1, and c0 00 becomes c0. The ++i consumes
        // the second byte of the pair. A 0xC0 at the very end has no partner and is copied as it
        // is.
        for (int i = 1; i < wire.size(); ++i)
            plain.append(quint8(wire.at(i)) == 0xC0 && i + 1 < wire.size() ? char(wire.at(++i) ^ 0xC0) : wire.at(i));
        requests.append(plain);
    }
    return requests;
}

// The path lies beside the built program, not in the test's folder. The window looks in its own
// folder, so tests that go through it copy the file there first.
QString factoryFile(const QString &name)
{
    return QFileInfo(corvalde::testing::builtProgram(QStringLiteral("Relvane"))).absolutePath()
           + QStringLiteral("/Setting_ZOD/") + name;
}

} // namespace

// init and cleanup run around each test function and each data row, so changes to the simulator's
// tables and overrides last for one row only.
class TestRelvaneTransfers : public QObject
{
    Q_OBJECT

    QScopedPointer<TempFolder> folder;
    // Answers the window's dialogs from a queue that a test fills in advance, and records what was
    // asked. With no file name queued, a file dialog counts as cancelled.
    QScopedPointer<ScriptedDialogs> dialogs;
    QScopedPointer<RadioSystemSim> sim;
    // Holds the thread and the transmitter that adoptAndRead hands to the window.
    Link_Thread link;

    // The window belongs to the calling test as a local, so it is destroyed before cleanup takes
    // the link, the simulator and the folder away. The first argument is the program's name; the
    // language and "editor" follow it.
    QScopedPointer<MainWindow> make(const QStringList &args)
    {
        Arguments a(args);
        return QScopedPointer<MainWindow>(new MainWindow(folder->path(), a.argc(), a.argv()));
    }
    // The version holds the major number in its high byte and the minor in its low one: 0x0A02 is
    // 10.02. The version and model are set after presentRelayBlock, which sets its own, and before
    // the simulator starts.
    void startSim(quint16 version = 0x0A02, quint8 model = 2)
    {
        sim.reset(new RadioSystemSim);
        sim->presentRelayBlock();
        sim->relayVersion = version;
        sim->modelCode = model;
        QString error;
        QVERIFY2(sim->start(&error), qPrintable(error));
    }
    // The simulator must be running already, since the link is opened on its port. Tests in which
    // answers fail to come pass a shorter time than the default.
    void openLink(int answerMs = 1000)
    {
        QVERIFY(openRelayLink(link, sim->portPath(), 20, quint16(answerMs)));
    }
    // Adopts the link and waits until the search and the read that follows it have ended.
    void adoptAndRead(MainWindow &w)
    {
        // The spy exists before the link is handed over, so a sequence that ends quickly is not
        // missed.
        QSignalSpy finished(&w, &MainWindow::sig_Sequence_Finished);
        w.sl_SET_TRANSMITTER(link.thread, link.transmitter);
        // One finished signal is not enough, as the search ends with one too. A configuration read
        // (0x01) must also have been sent, and nothing may still be running.
        QVERIFY(waitUntil([&] { return !finished.isEmpty() && !w.Is_Sequence_Running()
                                       && !relayRequests(0x01).isEmpty(); },
                          60000));
    }
    // For actions whose sequence starts within trigger() itself. An action expected to stop before
    // any transfer has to be triggered directly, or the running check fails.
    void runAction(MainWindow &w, const char *name)
    {
        QSignalSpy finished(&w, &MainWindow::sig_Sequence_Finished);
        w.findChild<QAction *>(QLatin1String(name))->trigger();
        QVERIFY(w.Is_Sequence_Running());
        QVERIFY(finished.wait(60000));
    }
    // Returns all matching requests since the record began, not just the latest, so callers
    // compare sizes or skip the earlier ones with mid().
    QList<QByteArray> relayRequests(quint8 cmd) const
    {
        QList<QByteArray> found;
        for (const QByteArray &plain : sim->decodedRequests())
            if (quint8(plain.at(1)) == kRelayLevel && command(plain) == cmd)
                found << plain;
        return found;
    }
    // Takes the command at any level, for checks where the coordinator's requests count as well as
    // the block's.
    QList<QByteArray> relayOrCoordinatorCommand(quint8 cmd) const
    {
        QList<QByteArray> found;
        for (const QByteArray &plain : sim->decodedRequests())
            if (command(plain) == cmd)
                found << plain;
        return found;
    }
    // Relay-level requests after the relay search and periodic ones: "cc args" in hex.
    QStringList transferOrder() const
    {
        QStringList order;
        for (const QByteArray &plain : sim->decodedRequests()) {
            // The search command 0x61 also comes periodically, at moments that depend on timing,
            // and would break an exact comparison of the order.
            if (quint8(plain.at(1)) != kRelayLevel || command(plain) == 0x61)
                continue;
            // An entry reads like "01 3f01": command 01, then terminal 63 and part 1 without a
            // space.
            order << QString::fromLatin1(plain.mid(5, 1).toHex() + ' ' + arguments(plain).toHex());
        }
        return order;
    }

private slots:
    void init()
    {
        folder.reset(new TempFolder);
        dialogs.reset(new ScriptedDialogs);
    }
    void cleanup()
    {
        // The link goes first, then the simulator whose port it uses, then the dialogs and the
        // folder.
        link = Link_Thread();
        sim.reset();
        dialogs.reset();
        folder.reset();
    }

    void readThenWriteTheBlock()
    {
        startSim();
        // The key holds the device number in the high byte and the part in the low one: 63 << 8 |
        // 1 is the record that the request "01 3f01" asks for.
        sim->configs.insert(63 << 8 | 1, QByteArray::fromHex("0001")); // terminal 63 in use
        // Names live in one numbered table: 0 to 31 for scripts, from 32 for the block's outputs,
        // 38 + 2 * n + index for terminal n, and 166 to 191 for the comment. Here 38 + 126 + 1 =
        // 165, the last entry before the comment. A record is 32 bytes, filled up with zeros.
        sim->names.insert(38 + 2 * 63 + 1, QByteArray("Last terminal").leftJustified(32, '\0'));
        openLink();
        auto w = make({"Relvane", "ENG"});
        QVERIFY(!w->Is_Configuration_Changed());
        adoptAndRead(*w);

        // 166 reads in order, the clock write between the first two, then the names.
        QStringList expected;
        // The block has eight parts, each of the 63 terminals two, and then come 32 scripts: 8 +
        // 126 + 32 = 166.
        for (int part = 0; part < 8; ++part)
            expected << QStringLiteral("01 00%1").arg(part, 2, 16, QLatin1Char('0'));
        for (int block = 1; block <= 63; ++block)
            for (int part = 0; part < 2; ++part)
                expected << QStringLiteral("01 %1%2").arg(block, 2, 16, QLatin1Char('0')).arg(part, 2, 16, QLatin1Char('0'));
        for (int script = 0; script < 32; ++script)
            expected << QStringLiteral("02 %1").arg(script, 2, 16, QLatin1Char('0'));
        QStringList order = transferOrder();
        // The 166 reads and the clock write make 167. There must be more, because the names follow
        // them.
        QVERIFY2(order.size() > 167, qPrintable(order.join(',')));
        QCOMPARE(order.at(0), expected.at(0));
        // The time varies from run to run, so only its form is checked: "05 " and seven bytes as
        // 14 digits. The entry is then removed, so that the reads line up with the expected list.
        QVERIFY2(order.at(1).startsWith(QLatin1String("05 ")) && order.at(1).size() == 3 + 14, qPrintable(order.at(1)));
        order.removeAt(1);
        QCOMPARE(order.mid(0, 166), expected);
        QStringList names = order.mid(166);
        QStringList expectedNames;
        for (int script = 0; script < 32; ++script)
            expectedNames << QStringLiteral("07 %1").arg(script, 2, 16, QLatin1Char('0'));
        // The block's present outputs (it is in use), and terminal 10's.
        const auto block = w->Get_Model_Devices()->Get_Device(0);
        // A name is asked for only where the output is present, so the expected list is built from
        // the model that the read has just filled.
        for (const auto &output : block->Outputs)
            if (output->Present)
                expectedNames << QStringLiteral("07 %1").arg(32 + output->Index, 2, 16, QLatin1Char('0'));
        int terminalNames = 0;
        for (const auto &output : w->Get_Model_Devices()->Get_Device(10)->Outputs)
            if (output->Present) {
                expectedNames << QStringLiteral("07 %1").arg(38 + 20 + output->Index, 2, 16, QLatin1Char('0'));
                ++terminalNames;
            }
        QVERIFY(terminalNames >= 1);
        // Terminal 63's names have their place in the table like the others.
        for (const auto &output : w->Get_Model_Devices()->Get_Device(63)->Outputs)
            if (output->Present)
                expectedNames << QStringLiteral("07 %1").arg(38 + 126 + output->Index, 2, 16, QLatin1Char('0'));
        // 0xa5 is 165, output 1 of terminal 63. Without this check the loop above could add
        // nothing for that terminal and the comparison would still pass.
        QVERIFY(expectedNames.contains(QStringLiteral("07 a5")));
        // The 26 parts of the comment take entries 166 to 191, so the last request is "07 bf".
        for (int part = 0; part < 26; ++part)
            expectedNames << QStringLiteral("07 %1").arg(166 + part, 2, 16, QLatin1Char('0'));
        QCOMPARE(names.join(','), expectedNames.join(','));

        // What came is in the models.
        QCOMPARE(w->Get_Version_Scripts(), 10);
        QCOMPARE(w->Get_Model_Scripts()->Get_Script(0)->Name, QStringLiteral("Siren"));
        QCOMPARE(w->Get_Model_Scripts()->Get_Script(2)->Name, QStringLiteral("Door lock"));
        QCOMPARE(int(w->Get_Model_Scripts()->Get_Script(1)->Mode_Value), 2);
        QCOMPARE(w->Get_Model_Devices()->Get_Output(0, 0)->Name, QStringLiteral("Hall siren"));
        QCOMPARE(w->Get_Model_Devices()->Get_Output(0, 1)->Activated_Scripts, QList<quint8>({1, 2}));
        QCOMPARE(w->Get_Model_Devices()->Get_Output(10, 0)->Activated_Scripts, QList<quint8>({2}));
        QVERIFY(w->Get_Model_Devices()->Get_Device(10)->In_Use);
        QCOMPARE(w->Get_Model_Scripts()->Get_Comment(), QStringLiteral("Demo block"));
        QCOMPARE(w->Get_Model_Devices()->Get_Output(63, 1)->Name, QStringLiteral("Last terminal"));
        // A completed read becomes the reference for later changes, so the window has nothing
        // unsaved.
        QVERIFY(!w->Is_Configuration_Changed());
        QVERIFY(!w->Get_Waiting()->isVisible());

        // "Save to device": clock, then the same records back, then the names.
        const QMap<int, QByteArray> configsBefore = sim->configs;
        const QMap<int, QByteArray> namesBefore = sim->names;
        sim->clearRequests();
        // Taken after the clear, so the loop below sees just the requests of the write.
        const int before = sim->decodedRequests().size();
        runAction(*w, "actionWrite");
        QStringList written;
        for (int i = before; i < sim->decodedRequests().size(); ++i) {
            const QByteArray &plain = sim->decodedRequests().at(i);
            if (quint8(plain.at(1)) == kRelayLevel && command(plain) != 0x61)
                written << QString::fromLatin1(plain.mid(5, 1).toHex());
        }
        QVERIFY(!written.isEmpty());
        QCOMPARE(written.first(), QStringLiteral("05"));
        written.removeFirst();
        const int configs = written.count(QStringLiteral("01"));
        const int scripts = written.count(QStringLiteral("02"));
        QCOMPARE(scripts, 32);
        // Builds the expected order as three unbroken runs: configurations, 32 scripts, names. The
        // number of configuration writes is taken from the record itself; the names are whatever
        // remains, and must be as many as were read.
        auto repeated = [](int n, const QString &text) {
            QStringList list;
            for (int i = 0; i < n; ++i)
                list << text;
            return list;
        };
        QCOMPARE(written, repeated(configs, QStringLiteral("01")) + repeated(32, QStringLiteral("02"))
                              + repeated(written.size() - configs - 32, QStringLiteral("07")));
        QCOMPARE(written.size() - configs - 32, expectedNames.size());
        QCOMPARE(sim->configs, configsBefore);
        // Goes over the names the simulator held before, so the write may add entries for outputs
        // that had none, but must bring back the old ones byte for byte.
        for (auto it = namesBefore.constBegin(); it != namesBefore.constEnd(); ++it)
            QCOMPARE(sim->names.value(it.key()).toHex(), it.value().toHex());
        QVERIFY(!w->Is_Configuration_Changed());
        QCOMPARE(w->Get_List_Status()->count(), 0);
    }

    // The block as the run script presents it: its names come at start and
    // again with "Load from device", not the defaults.
    void loadFromDeviceReadsTheNamesAgain()
    {
        startSim();
        sim->presentRelayBlock(); // firmware and model as the runner has them
        openLink();
        auto w = make({"Relvane", "ENG"});
        adoptAndRead(*w);
        QCOMPARE(w->Get_Model_Scripts()->Get_Script(0)->Name, QStringLiteral("Siren"));
        QCOMPARE(w->Get_Model_Devices()->Get_Output(0, 0)->Name, QStringLiteral("Hall siren"));
        // The models are edited directly and nothing is sent, so the old names can come back only
        // through a new read.
        w->Get_Model_Scripts()->Get_Script(0)->Name = QStringLiteral("Edited");
        w->Get_Model_Devices()->Get_Output(0, 0)->Name = QStringLiteral("Edited output");
        const int namesBefore = relayRequests(0x07).size();
        runAction(*w, "actionRead");
        QVERIFY(relayRequests(0x07).size() > namesBefore);
        QCOMPARE(w->Get_Model_Scripts()->Get_Script(0)->Name, QStringLiteral("Siren"));
        QCOMPARE(w->Get_Model_Devices()->Get_Output(0, 0)->Name, QStringLiteral("Hall siren"));
        QCOMPARE(w->Get_Model_Scripts()->Get_Comment(), QStringLiteral("Demo block"));
    }

    // Stand-alone against the run script's simulator, as "tools/run.sh Relvane"
    // starts it: the coordinator choice finds the coordinator, selects it and
    // goes on checking it (its answers carry the coordinator's own serial and
    // version). The start's read and a later "Load from device" both read the
    // name table, and the window shows the block's names, its script format
    // (with "Tactics") and the block's serial and version. When the block's
    // answer to the window's first request is lost, the window asks again at
    // the next check of the coordinator, and the identification, the search
    // and the read follow that request only.
    void standAloneShowsTheBlockItReads_data()
    {
        QTest::addColumn<QStringList>("simOptions");
        // Two searches when all is answered: one by the coordinator choice, one by the window. A
        // lost answer adds the repeated one.
        QTest::addColumn<int>("blockSearches");
        QTest::newRow("every answer") << QStringList() << 2;
        // The choice's search is the first of these requests, the window's the second.
        QTest::newRow("the window's first answer lost") << QStringList{QStringLiteral("--drop"), QStringLiteral("86-61:2")}
                                                         << 3;
    }
    // The simulator is a separate process here, so the test sees the traffic only through the
    // record file it writes. The first half checks the read at the start, the second a read the
    // user asks for.
    void standAloneShowsTheBlockItReads()
    {
        QFETCH(QStringList, simOptions);
        QFETCH(int, blockSearches);
        QVERIFY(withRussianTranslation(*folder));
        const QString record = folder->filePath(QStringLiteral("record"));
        corvalde::ChildProcess runner;
        runner.start(corvalde::testing::builtProgram(QStringLiteral("corvalde-sim")),
                     QStringList{QStringLiteral("radio"), QStringLiteral("--record"), record} + simOptions);
        // Runs on every way out, a failed check included. The window is declared later and so goes
        // first; then the simulator is killed and the variable removed, so that later tests do not
        // look for a dead port.
        const auto stop = qScopeGuard([&] {
            runner.kill();
            runner.waitForFinished(3000);
            qunsetenv(corvalde::kExtraPortsVariable);
        });
        QVERIFY(runner.waitForStarted(5000));
        // The simulator reports its port as a line "PORT " and the path, so the path starts at
        // index 5. The variable has to be set before the window is made, because the window finds
        // the port by itself.
        QVERIFY(waitUntil([&] { return runner.canReadLine(); }, 10000));
        const QByteArray line = runner.readLine().trimmed();
        QVERIFY2(line.startsWith("PORT "), line.constData());
        qputenv(corvalde::kExtraPortsVariable, line.mid(5));

        // Reads and unpacks the whole record on each call, as the other process keeps appending to
        // it. A request counts when it begins with head, so a shorter head matches more.
        const auto count = [&](const QByteArray &head) {
            int n = 0;
            for (const QByteArray &plain : recordedRequests(record))
                n += plain.startsWith(head);
            return n;
        };
        // Positions in the record of the requests that begin so.
        const auto positions = [](const QList<QByteArray> &requests, const QByteArray &head) {
            QList<int> at;
            for (int i = 0; i < requests.size(); ++i)
                if (requests.at(i).startsWith(head))
                    at << i;
            return at;
        };
        const QByteArray nameRead = QByteArray::fromHex("c18601000207");
        // 0xBF is 191, the last of the 26 comment parts, and the name table is read in rising
        // order. One such request therefore marks the end of one whole read.
        const QByteArray lastCommentPart = nameRead + char(0xBF);
        // The command is 0x61 in both this and the next head; only the level tells a check of the
        // coordinator (06) from a search of the block (86).
        const QByteArray coordinatorCheck = QByteArray::fromHex("c10601000161");
        const QByteArray blockSearch = QByteArray::fromHex("c18600000161");
        const QByteArray identification = QByteArray::fromHex("c10601000160");
        const QByteArray terminalSearch = QByteArray::fromHex("c106010004" "7f15"); // class 0 first
        const QByteArray firstRead = QByteArray::fromHex("c1860100030100" "00"); // block, part 0
        // The simulator answers from a process of its own on a loaded machine:
        // the links the window makes for itself get the room a test's link
        // has, lest a late answer taken for a lost one ask the block again.
        Transmitter::Set_Default_Intervals(kLoadedAnswerTimeout, Transmitter::kSendInterval);
        // The intervals are static and outlive the window, so they are put back for the tests that
        // follow. They are set before make(), since the window creates its links with the defaults
        // it finds.
        const auto restore = qScopeGuard(
            [] { Transmitter::Set_Default_Intervals(Transmitter::kAnswerInterval, Transmitter::kSendInterval); });
        auto w = make({"Relvane"});
        // Used after both reads. A failed check inside returns from the lambda alone, so the
        // caller has to ask whether the test has failed.
        const auto shows = [&] {
            QLabel *tactic = w->findChild<QLabel *>(QStringLiteral("title_Tactic"));
            QVERIFY(tactic);
            QCOMPARE(tactic->text(), QStringLiteral("Тактика:"));
            QVERIFY(!tactic->isHidden());
            QVERIFY(!w->findChild<QWidget *>(QStringLiteral("F_StatesTerminal_2"))->isHidden());
            QCOMPARE(w->Get_Model_Devices()->Get_Output(0, 0)->Label_Name->text(), QStringLiteral("Hall siren"));
            QVERIFY(w->Get_Model_Scripts()->Get_Script(0)->Item_All_Scripts);
            QCOMPARE(w->Get_Model_Scripts()->Get_Script(0)->Item_All_Scripts->text(), QStringLiteral("  1. Siren"));
            QCOMPARE(w->Get_Model_Scripts()->Get_Comment(), QStringLiteral("Demo block"));
            QCOMPARE(w->findChild<QLabel *>(QStringLiteral("Label_Serial"))->text(), QStringLiteral("<b>1111</b>"));
            QCOMPARE(w->findChild<QLabel *>(QStringLiteral("Label_Version"))->text(), QStringLiteral("<b>10.02</b>"));
        };
        // The start's read, to the last part of the comment.
        QVERIFY2(waitUntil([&] { return count(lastCommentPart) == 1 && !w->Is_Sequence_Running(); }, 60000),
                 qPrintable(QStringLiteral("%1 block searches, %2 name reads")
                                .arg(count(blockSearch))
                                .arg(count(nameRead))));
        // 32 script names and 26 comment parts are the least a read of the names contains; the
        // present outputs come on top.
        QVERIFY(count(nameRead) >= 32 + 26);
        shows();
        // Stops here after a failure inside shows(), which could not end the test itself.
        if (QTest::currentTestFailed())
            return;

        // The choice's search of the block, the window's first request and, after
        // a lost answer, the one it asked again; what the window found the block
        // with follows the last of them: its own identification (the choice's
        // comes beside it), one search of the terminals and one read.
        const QList<QByteArray> start = recordedRequests(record);
        const QList<int> searches = positions(start, blockSearch);
        QCOMPARE(searches.size(), blockSearches);
        // The last search is the one whose answer reached the window, so what the window does with
        // the block must stand after it in the record.
        const int found = searches.last();
        // One identification belongs to the choice and one to the window. The choice's may fall
        // anywhere, so just the later of the two is tied to the search.
        QCOMPARE(positions(start, identification).size(), 2);
        QCOMPARE(positions(start, identification).last() > found, true);
        QCOMPARE(positions(start, terminalSearch).size(), 1);
        QVERIFY(positions(start, terminalSearch).first() > found);
        QCOMPARE(positions(start, firstRead).size(), 1);
        QVERIFY(positions(start, firstRead).first() > found);
        if (blockSearches == 3) {
            // Asked again on the first check of the coordinator after the loss
            // (two where that check and the next came close together).
            int checks = 0;
            // Counts the checks between the lost search at index 1 and the repeated one at index
            // 2; each true comparison adds one.
            for (int at : positions(start, coordinatorCheck))
                checks += at > searches.at(1) && at < found;
            QVERIFY2(checks >= 1 && checks <= 2, qPrintable(QString::number(checks)));
            int identifications = 0;
            for (int at : positions(start, identification))
                identifications += at > found;
            QCOMPARE(identifications, 1);
        }

        // The choice's checks of the coordinator answered since; then the user's read.
        const int checks = count(coordinatorCheck);
        // Two more checks prove that the coordinator is still being watched after the first read
        // has ended, before the second read begins.
        QVERIFY(waitUntil([&] { return count(coordinatorCheck) >= checks + 2; }, 20000));
        w->Get_Model_Scripts()->Get_Script(0)->Name = QStringLiteral("Edited");
        w->Get_Model_Devices()->Get_Output(0, 0)->Name = QStringLiteral("Edited output");
        const int namesBefore = count(nameRead);
        QAction *read = w->findChild<QAction *>(QStringLiteral("actionRead"));
        // The Russian text shows that the translation is loaded and that the window uses it with
        // no language argument.
        QCOMPARE(read->text(), QStringLiteral("Загрузить из устройства"));
        read->trigger();
        QVERIFY(waitUntil([&] { return count(lastCommentPart) == 2 && !w->Is_Sequence_Running(); }, 60000));
        QVERIFY(count(nameRead) >= namesBefore + 32 + 26);
        shows();
        // A block once known is not asked again.
        QCOMPARE(count(blockSearch), blockSearches);
        QCOMPARE(count(identification), 2);
        QCOMPARE(count(terminalSearch), 1);
    }

    // The simulated block's own clock, as the status bar shows it before the
    // window sets it (the clock write is left off here).
    void simulatedBlockClock()
    {
        startSim();
        openLink();
        auto w = make({"Relvane", "ENG"});
        // Must come before the link is adopted: the read that follows would otherwise write the
        // computer's time and overwrite the clock to be shown. The check for command 05 below
        // confirms that nothing touched it.
        w->findChild<QAction *>(QStringLiteral("actionSyncTime"))->setChecked(false);
        adoptAndRead(*w);
        QVERIFY(relayOrCoordinatorCommand(0x05).isEmpty());
        w->sl_Send_Request_Read_DeviceTime();
        QLabel *label = w->findChild<QLabel *>(QStringLiteral("Label_Device_Time"));
        QVERIFY2(waitUntil([&] { return label->text() == QStringLiteral("12:45:30 12.06.2018, TUE"); }, 10000),
                 qPrintable(label->text()));
    }

    void clockRecord_data()
    {
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<QByteArray>("record");
        QTest::newRow("Wednesday") << QDateTime(QDate(2031, 12, 31), QTime(23, 59, 58)) << QByteArray("58592331031231");
        QTest::newRow("Sunday") << QDateTime(QDate(2026, 12, 20), QTime(8, 5, 0)) << QByteArray("00050820001226");
    }
    void clockRecord()
    {
        QFETCH(QDateTime, time);
        QFETCH(QByteArray, record);
        const message m = protocol_DNLZ_RK_R::Request_Write_DeviceTime(1, time);
        QCOMPARE(m.Get_Type(), 1u);
        QCOMPARE(protocol_DNLZ_RK_R::Encode_Time(time).toHex(), record);
    }

    // The firmware and the model together choose the script version. Model 7 gives 101 although
    // its firmware is 10.2; with model 2 the firmware decides, so 0x0805 (8.5) gives 6. The
    // version then sets how many parts of the block are read, how far the terminals go and whether
    // names exist.
    void versionChoice_data()
    {
        QTest::addColumn<int>("firmware");
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("blockReads");
        QTest::addColumn<int>("lastTerminal");
        QTest::addColumn<bool>("names");
        QTest::newRow("variant 1") << 0x0A02 << 7 << 101 << 1 << 63 << true;
        QTest::newRow("8.5") << 0x0805 << 2 << 6 << 8 << 31 << false;
        QTest::newRow("9.5") << 0x0905 << 2 << 9 << 8 << 63 << false;
        QTest::newRow("9.8") << 0x0908 << 2 << 98 << 8 << 63 << false;
        QTest::newRow("10.0") << 0x0A00 << 2 << 10 << 8 << 63 << true;
    }
    void versionChoice()
    {
        QFETCH(int, firmware);
        QFETCH(int, model);
        QFETCH(int, version);
        QFETCH(int, blockReads);
        QFETCH(int, lastTerminal);
        QFETCH(bool, names);
        startSim(quint16(firmware), quint8(model));
        openLink();
        auto w = make({"Relvane", "ENG"});
        adoptAndRead(*w);
        QCOMPARE(w->Get_Version_Scripts(), version);
        int block0 = 0;
        int highest = 0;
        for (const QByteArray &plain : relayRequests(0x01)) {
            const QByteArray args = arguments(plain);
            // Device 0 is the block itself, so these are its parts; a higher number is a terminal.
            if (args.at(0) == 0)
                ++block0;
            highest = qMax(highest, int(quint8(args.at(0))));
        }
        QCOMPARE(block0, blockReads);
        QCOMPARE(highest, lastTerminal);
        QCOMPARE(relayRequests(0x02).size(), 32);
        QCOMPARE(!relayRequests(0x07).isEmpty(), names);
        QVERIFY(!w->Is_Configuration_Changed());

        // The write follows the same version: names only where the version has them.
        const int namesBefore = relayRequests(0x07).size();
        runAction(*w, "actionWrite");
        // The growth must agree with the column: a version without names must not have written
        // one.
        QCOMPARE(relayRequests(0x07).size() > namesBefore, names);
    }

    void deviceTime()
    {
        startSim();
        openLink(400);
        auto w = make({"Relvane", "ENG"});
        adoptAndRead(*w);
        QAction *sync = w->findChild<QAction *>(QStringLiteral("actionSyncTime"));
        QLabel *label = w->findChild<QLabel *>(QStringLiteral("Label_Device_Time"));
        // The length byte 01 marks the read, with no arguments. The clock write uses the same
        // command but carries seven bytes of time.
        const QByteArray request = QByteArray::fromHex("c186010001" "05");
        struct Case
        {
            QByteArray answer; // status, then data
            QString text;
            bool enabled;
        };
        // After status 00 come seconds, minutes, hours, day, weekday, month and year, two decimal
        // digits to a byte: 30 45 12 12 02 06 18 is 12:45:30 on Tuesday 12.06.2018. With the date
        // incomplete the time alone is shown and the action is disabled. Rows with the same text
        // have a full answer between them, because otherwise the wait would succeed on the label
        // left by the earlier row.
        const QList<Case> cases{
            {QByteArray::fromHex("0030451212020618"), QStringLiteral("12:45:30 12.06.2018, TUE"), true},
            {QByteArray::fromHex("00304512"), QStringLiteral("12:45:30 "), false},
            {QByteArray::fromHex("0030451212020618"), QStringLiteral("12:45:30 12.06.2018, TUE"), true},
            {QByteArray::fromHex("00304512120206"), QStringLiteral("12:45:30 "), false},
            {QByteArray::fromHex("00"), QStringLiteral("--:--:-- --.--.----"), false},
            {QByteArray::fromHex("00593b0001090a25"), QStringLiteral("00:130:59 01.100.2025, ???"), true},
            {QByteArray::fromHex("01"), QStringLiteral("Not supported"), false},
            {QByteArray::fromHex("0030451212020618"), QStringLiteral("12:45:30 12.06.2018, TUE"), true},
            {QByteArray::fromHex("03"), QStringLiteral("Not supported"), false},
            {QByteArray::fromHex("06"), QStringLiteral("<b>-----</b>"), false},
        };
        for (const Case &c : cases) {
            // The request is the same each time, so the new answer takes the place of the previous
            // one.
            sim->overrides.insert(request, c.answer);
            w->sl_Send_Request_Read_DeviceTime();
            QVERIFY2(waitUntil([&] { return label->text() == c.text && sync->isEnabled() == c.enabled; }, 5000),
                     qPrintable(label->text() + QStringLiteral(" for ") + QString::fromLatin1(c.answer.toHex())));
        }
        // Disabling the action leaves its check mark alone, so the user's choice survives an
        // answer that cannot be used.
        QVERIFY(sync->isChecked());
    }

    void saveLoadAndMalformedFiles()
    {
        // The script editor: no device, a file opened, edited and saved.
        auto w = make({"Relvane", "ENG", "editor"});
        const QString path = folder->writeFile(QStringLiteral("in.config"),
                                               corvalde::testing::readFixture(QStringLiteral("relvane/config/sample_v9.config")));
        QVERIFY(!path.isEmpty());
        dialogs->pushFileName(path);
        w->findChild<QAction *>(QStringLiteral("actionLoad"))->trigger();
        QCOMPARE(statusTexts(*w), QStringList({QStringLiteral("The configuration WAS SUCCESSFULLY read from the file"),
                                               QStringLiteral("(%1)").arg(path)}));
        QCOMPARE(w->Get_Model_Scripts()->Get_Script(5)->Name, QStringLiteral("Siren"));
        QVERIFY(!w->Is_Configuration_Changed());

        w->Get_Model_Scripts()->Get_Script(5)->Name = QStringLiteral("Bell");
        // Name is a plain field that announces nothing, so the window has to find the change by
        // comparing its data with the last saved state.
        QVERIFY(w->Is_Configuration_Changed());
        const QString out = folder->filePath(QStringLiteral("out.config"));
        dialogs->pushFileName(out);
        w->findChild<QAction *>(QStringLiteral("actionSave"))->trigger();
        QCOMPARE(statusTexts(*w), QStringList({QStringLiteral("The configuration WAS SUCCESSFULLY written to the file"),
                                               QStringLiteral("(%1)").arg(out)}));
        // A successful save makes the present data the new reference.
        QVERIFY(!w->Is_Configuration_Changed());
        QVERIFY(folder->readFile(QStringLiteral("out.config")).contains("Name=Bell"));

        // A malformed file: its messages, and the models as they were.
        const QString bad = folder->writeFile(
            QStringLiteral("bad.config"), corvalde::testing::readFixture(QStringLiteral("relvane/config/malformed_groups.config")));
        dialogs->pushFileName(bad);
        w->findChild<QAction *>(QStringLiteral("actionLoad"))->trigger();
        const QStringList texts = statusTexts(*w);
        QVERIFY(texts.size() > 1);
        QCOMPARE(texts.first(), QStringLiteral("ERROR read configuration from file (%1)").arg(bad));
        // "Bell" is the edit made before the save. The faulty file has replaced nothing, and the
        // window still counts as saved.
        QCOMPARE(w->Get_Model_Scripts()->Get_Script(5)->Name, QStringLiteral("Bell"));
        QVERIFY(!w->Is_Configuration_Changed());

        // A file that cannot be written: the error line and the writer's text; the old file stays.
        dialogs->pushFileName(folder->filePath(QStringLiteral("missing/folder/x.config")));
        w->findChild<QAction *>(QStringLiteral("actionSave"))->trigger();
        QVERIFY(statusTexts(*w).first().startsWith(QStringLiteral("ERROR writting configuration to file (")));
        QVERIFY(statusTexts(*w).size() >= 2);

        // A cancelled dialog does nothing.
        w->findChild<QAction *>(QStringLiteral("actionLoad"))->trigger();
        // No name was queued, so this load was cancelled. The error of the failed save still
        // stands first, which shows that the status list was not touched.
        QCOMPARE(statusTexts(*w).first().left(5), QStringLiteral("ERROR"));

        // Closing after an edit: two buttons in the script editor.
        w->Get_Model_Scripts()->Get_Script(5)->Name = QStringLiteral("Horn");
        // Choices count from 1 in the order of the buttons. The editor has no device to write to,
        // so "Close program" is second here, while the prompt in closePrompt has it third.
        dialogs->pushChoice(2); // "Close\nprogram"
        QVERIFY(w->close());
        QCOMPARE(dialogs->asked().last().buttons, QStringList({"Save\nto file", "Close\nprogram"}));
    }

    void factorySettingsOfVariant1WithoutALink()
    {
        // Only the file of variant 1 in English is there.
        QVERIFY(QFile::copy(factoryFile(QStringLiteral("Default_Setting_K7T_EN.config")),
                            folder->filePath(QStringLiteral("Default_Setting_K7T_EN.config"))));
        auto w = make({"Relvane", "ENG"});
        // Variant 1 takes the K7T file and variant 0 the ZOD one; the language of the window picks
        // the ending EN.
        w->Get_Model_Devices()->Set_Variant_Device(1);
        w->Get_Model_Scripts()->Set_Comment(QStringLiteral("before"));
        w->sl_SetFactorySetting();
        QCOMPARE(statusTexts(*w), QStringList());
        QCOMPARE(w->Get_Model_Scripts()->Get_Comment(), QStringLiteral("Factory settings"));
        // The settings are loaded into the models even without a link; just the transfer is left
        // out.
        QVERIFY(!w->Is_Sequence_Running());
        // Nothing was written, so nothing counts as saved.
        QVERIFY(w->Is_Configuration_Changed());
        // The other variant's file is missing.
        w->Get_Model_Devices()->Set_Variant_Device(0);
        w->sl_SetFactorySetting();
        QCOMPARE(statusTexts(*w).first(), QStringLiteral("ERROR read factory file (%1)")
                                              .arg(folder->filePath(QStringLiteral("Default_Setting_ZOD_EN.config"))));
    }

    void firmwareOfThreeBytesStartsTheDialog()
    {
        startSim();
        openLink(400);
        auto w = make({"Relvane", "ENG"});
        adoptAndRead(*w);
        // Three bytes are enough to get past the check of the file, while two are refused in
        // firmwareFileErrors.
        dialogs->pushFileName(folder->writeFile(QStringLiteral("fw.crypt"), "abc"));
        QSignalSpy loading(w.data(), &MainWindow::sig_LoadingFirmwareCurrentPort);
        bool seen = false;
        // Queued before the action is triggered, because trigger() does not return while the modal
        // dialog is open. The lambda runs in the dialog's own event loop.
        QTimer::singleShot(0, this, [&] {
            // The dialog runs modally: look at it, then close it.
            QVERIFY(waitUntil([&] { return QApplication::activeModalWidget() != nullptr; }, 5000));
            QWidget *dialog = QApplication::activeModalWidget();
            seen = dialog->objectName() == QLatin1String("Loading");
            QCOMPARE(loading.size(), 1);
            // Waits until the first firmware command has gone out, so the dialog is closed during
            // a transfer that has really begun.
            QVERIFY(waitUntil([&] { return !relayOrCoordinatorCommand(0x6F).isEmpty(); }, 5000));
            // Ends the dialog's loop, which lets trigger() below return.
            static_cast<QDialog *>(dialog)->reject();
        });
        w->findChild<QAction *>(QStringLiteral("actionFirmware"))->trigger();
        // Fails when no dialog of this name was found, a case in which the checks inside the
        // lambda may have been passed over.
        QVERIFY(seen);
        // The signal comes in a pair: true when the loading starts and false once the dialog has
        // been closed.
        QCOMPARE(loading.size(), 2);
        QCOMPARE(loading.at(0).at(0).toBool(), true);
        QCOMPARE(loading.at(1).at(0).toBool(), false);
    }

    void closePrompt()
    {
        startSim();
        openLink();
        auto w = make({"Relvane", "ENG"});
        QSignalSpy exits(w.data(), &MainWindow::sig_Exit_Program);
        adoptAndRead(*w);
        runAction(*w, "actionWrite");
        QVERIFY(!w->Is_Configuration_Changed());

        // After an edit: three buttons; "Save to file", then a cancelled dialog keeps the window.
        w->Get_Model_Scripts()->Get_Script(1)->Name = QStringLiteral("Edited");
        // The second button is "Save to file". No file name is queued for the dialog that it
        // opens, so that dialog counts as cancelled.
        dialogs->pushChoice(2);
        QVERIFY(!w->close());
        QCOMPARE(dialogs->asked().last().kind, QStringLiteral("choice"));
        QCOMPARE(dialogs->asked().last().buttons,
                 QStringList({"Write\nto device", "Save\nto file", "Close\nprogram"}));
        // close() has returned already and the save dialog comes later, so it has to be waited
        // for. The 100 ms after it give a wrongly accepted close time to show.
        QVERIFY(waitUntil([&] { return dialogs->asked().last().kind == QLatin1String("save"); }));
        settle(100);
        QVERIFY(w->isVisible());
        QVERIFY(exits.isEmpty());

        // The next successful save closes it.
        dialogs->pushFileName(folder->filePath(QStringLiteral("closing.config")));
        // The wish to close outlives the cancelled dialog, so a save started from the menu
        // completes it and the program ends with code 0.
        w->findChild<QAction *>(QStringLiteral("actionSave"))->trigger();
        QVERIFY(!w->isVisible());
        QCOMPARE(exits.size(), 1);
        QCOMPARE(exits.first().at(0).toInt(), 0);
    }

    void failedWriteKeepsTheWindow()
    {
        startSim();
        openLink();
        auto w = make({"Relvane", "ENG"});
        QSignalSpy exits(w.data(), &MainWindow::sig_Exit_Program);
        adoptAndRead(*w);
        // Script 3 is refused by the block ("parameter error").
        QByteArray script3;
        // Takes the bytes of script 3 from the model in the format of version 10, whose first byte
        // is the script's number. The edit made afterwards is to script 1, so these bytes are
        // still the ones that get written.
        for (const auto &record : w->Get_Model_Scripts()->Get_Data_Scripts(10))
            if (quint8(record.first.at(0)) == 3)
                script3 = record.first;
        QVERIFY(!script3.isEmpty());
        w->Get_Model_Scripts()->Get_Script(1)->Name = QStringLiteral("Edited");
        // Rebuilds the exact write request: level 86, a length that counts the command as well as
        // the data, command 02 and the script. Just this one request is refused, hence the single
        // error in the status text.
        QByteArray key = QByteArray::fromHex("c1860100") + char(script3.size() + 1) + char(0x02) + script3;
        sim->overrides.insert(key, QByteArray::fromHex("03"));
        QSignalSpy finished(w.data(), &MainWindow::sig_Sequence_Finished);
        dialogs->pushChoice(1); // "Write\nto device"
        // The close is refused for now because the write has to finish first.
        QVERIFY(!w->close());
        QVERIFY(finished.wait(60000));
        settle(100);
        QVERIFY(w->isVisible());
        QVERIFY(exits.isEmpty());
        QVERIFY(statusTexts(*w).contains(
            QStringLiteral("The configuration and scripts was written to device WITH ERRORS (Number of error = 1)")));
        // One refused record is enough to keep the whole configuration unsaved.
        QVERIFY(w->Is_Configuration_Changed());
        // The pending close was called off: a later good save does not close.
        dialogs->pushFileName(folder->filePath(QStringLiteral("later.config")));
        // In contrast to a cancelled save dialog, a failed write ends the wish to close.
        w->findChild<QAction *>(QStringLiteral("actionSave"))->trigger();
        QVERIFY(w->isVisible());
        QVERIFY(!w->Is_Configuration_Changed());
    }

    void factorySettings()
    {
        startSim();
        openLink();
        auto w = make({"Relvane", "ENG"});
        adoptAndRead(*w);
        QVERIFY(QFile::copy(factoryFile(QStringLiteral("Default_Setting_ZOD_EN.config")),
                            folder->filePath(QStringLiteral("Default_Setting_ZOD_EN.config"))));
        // The read at the start used the same command, so its requests are skipped by this count
        // below.
        const int configsBefore = relayRequests(0x01).size();
        runAction(*w, "actionFactorySetting");
        QCOMPARE(w->Get_Model_Scripts()->Get_Comment(), QStringLiteral("Factory settings"));
        QCOMPARE(w->Get_Model_Scripts()->Get_Script(0)->Name, QStringLiteral("Script"));
        // Every device is written (the block's outputs and 63 terminals' two).
        int writes = 0;
        // A read has two arguments, device and part. More than two means that data follows and the
        // request is a write. The sum is 8 + 126 = 134.
        for (const QByteArray &plain : relayRequests(0x01).mid(configsBefore))
            writes += arguments(plain).size() > 2;
        QCOMPARE(writes, 8 + 63 * 2);
        QVERIFY(!w->Is_Configuration_Changed());
        // Entry 166 is the first part of the comment, and "Factory settings" is exactly 16
        // characters long.
        QCOMPARE(sim->names.value(166).left(16), QByteArray("Factory settings"));

        // A failed factory write keeps the settings unsaved, under the factory error text.
        sim->overrides.insert(QByteArray::fromHex("c18601000401000000"), QByteArray::fromHex("03"));
        // The comment is changed and then saved to a file, so the window starts with nothing
        // unsaved. The unsaved state found after the action then comes from the failed write.
        w->Get_Model_Scripts()->Set_Comment(QStringLiteral("x"));
        dialogs->pushFileName(folder->filePath(QStringLiteral("edited.config")));
        w->findChild<QAction *>(QStringLiteral("actionSave"))->trigger();
        QVERIFY(!w->Is_Configuration_Changed());
        runAction(*w, "actionFactorySetting");
        QVERIFY(statusTexts(*w).contains(QStringLiteral("ERROR default settings")));
        QVERIFY(w->Is_Configuration_Changed());

        // A faulty factory file: its messages, nothing written.
        folder->writeFile(QStringLiteral("Default_Setting_ZOD_EN.config"), "[Configuration]\r\nCount_Devices=x");
        const int before = sim->decodedRequests().size();
        // Triggered directly, because runAction expects a running sequence and here the file is
        // rejected before one starts.
        w->findChild<QAction *>(QStringLiteral("actionFactorySetting"))->trigger();
        QVERIFY(!w->Is_Sequence_Running());
        QCOMPARE(statusTexts(*w).first(), QStringLiteral("ERROR read factory file (%1)")
                                              .arg(folder->filePath(QStringLiteral("Default_Setting_ZOD_EN.config"))));
        // Leaves time for a wrong write to go out. Other requests may still come in this while, so
        // the loop looks for command 01 alone.
        settle(300);
        for (int i = before; i < sim->decodedRequests().size(); ++i)
            QVERIFY(command(sim->decodedRequests().at(i)) != 0x01);
    }

    void factoryFilesShipped_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("comment");
        QTest::newRow("ZOD RU") << "Default_Setting_ZOD_RU.config" << QStringLiteral("Заводские настройки");
        QTest::newRow("ZOD EN") << "Default_Setting_ZOD_EN.config" << QStringLiteral("Factory settings");
        QTest::newRow("K7T RU") << "Default_Setting_K7T_RU.config" << QStringLiteral("Заводские настройки");
        QTest::newRow("K7T EN") << "Default_Setting_K7T_EN.config" << QStringLiteral("Factory settings");
    }
    void factoryFilesShipped()
    {
        QFETCH(QString, name);
        QFETCH(QString, comment);
        // The files are loaded straight into fresh models, without a window or a link. An empty
        // list from the loader means that it had nothing to report.
        auto devices = QSharedPointer<Device_Outputs_Model>::create(false, folder->path());
        auto scripts = QSharedPointer<Full_Info_About_Script>::create(devices);
        QCOMPARE(File_Configuration::Load_Configuration(factoryFile(name), devices, scripts, 10), QStringList());
        QCOMPARE(scripts->Get_Comment(), comment);
    }

    void firmwareFileErrors_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty: no such file
        QTest::addColumn<QString>("text");
        QTest::newRow("missing") << QByteArray() << QStringLiteral("File opening error %1");
        QTest::newRow("two bytes") << QByteArray("ab") << QStringLiteral("The firmware file %1 contains an not enought data");
    }
    void firmwareFileErrors()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, text);
        startSim();
        openLink(400);
        auto w = make({"Relvane", "ENG"});
        adoptAndRead(*w);
        // For empty content no file is created, so the path leads nowhere and opening it fails.
        const QString path = content.isEmpty() ? folder->filePath(QStringLiteral("none.crypt"))
                                               : folder->writeFile(QStringLiteral("fw.crypt"), content);
        // Drops what was asked before, so that exactly two entries are expected: the choice of the
        // file and the error message.
        dialogs->clear();
        dialogs->pushFileName(path);
        const int before = sim->decodedRequests().size();
        w->findChild<QAction *>(QStringLiteral("actionFirmware"))->trigger();
        QCOMPARE(dialogs->asked().size(), 2);
        QCOMPARE(dialogs->asked().at(0).title, QStringLiteral("Selection file of firmware"));
        QCOMPARE(dialogs->asked().at(1).title, QStringLiteral("Firmware file error"));
        QCOMPARE(dialogs->asked().at(1).text, text.arg(path));
        QCOMPARE(statusTexts(*w), QStringList(QStringLiteral("Firmware file error")));
        settle(300);
        for (int i = before; i < sim->decodedRequests().size(); ++i)
            QVERIFY(command(sim->decodedRequests().at(i)) != 0x6F);
    }

    void deviceFallsSilentMidRead()
    {
        // Version 6: no names, 102 requests; the block stops answering at the last two scripts.
        startSim(0x0805);
        openLink(300);
        // The request is in the list already when the signal arrives. The silence begins with
        // script 30, so 30 and 31 stay unanswered, which makes the two errors. The total of 102 is
        // 8 + 31 * 2 + 32.
        connect(sim.data(), &SimDevice::requestReceived, this, [this](const QByteArray &) {
            const QList<QByteArray> reads = relayRequests(0x02);
            if (!reads.isEmpty() && quint8(arguments(reads.last()).at(0)) >= 30)
                sim->setFault(SimDevice::Fault::Silence);
        });
        auto w = make({"Relvane", "ENG"});
        adoptAndRead(*w);
        QVERIFY(statusTexts(*w).contains(
            QStringLiteral("The configuration and scripts was read from device WITH ERRORS (Number of error = 2)")));
        // What came is applied; the models name what is missing.
        QCOMPARE(w->Get_Model_Devices()->Get_Output(0, 1)->Activated_Scripts, QList<quint8>({1, 2}));
        // Even a read with errors resets the reference, so the window does not claim changes that
        // the user never made.
        QVERIFY(!w->Is_Configuration_Changed());
        QVERIFY(!w->Get_Waiting()->isVisible());
    }

    // The link is lost at the 60th request of a read: nothing of it is applied, the
    // window keeps what the read before it showed, and the count is in the window's language.
    void linkLostMidRead_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("status");
        QTest::newRow("ENG") << QStringList{"Relvane", "ENG"}
                             << QStringLiteral("The configuration and scripts was read from device WITH ERRORS "
                                               "(Number of error = %1)");
        QTest::newRow("RU") << QStringList{"Relvane", "RU"}
                            << QStringLiteral("Конфигурация и сценарии прочитаны из устройства С ОШИБКАМИ "
                                              "(Количество ошибок = %1)");
    }
    void linkLostMidRead()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, status);
        QVERIFY(withRussianTranslation(*folder));
        startSim();
        openLink(400);
        auto w = make(args);
        adoptAndRead(*w);
        // Takes everything that a read could alter: the outputs' records, the scripts' records and
        // all the names with the comment, so that two calls can be compared part by part.
        const auto records = [&w] {
            QByteArrayList scripts;
            for (const auto &record : w->Get_Model_Scripts()->Get_Data_Scripts(10))
                scripts << record.first;
            return QVariantList{QVariant::fromValue(w->Get_Model_Devices()->Get_Data_Outputs(false)),
                                QVariant::fromValue(scripts),
                                w->Get_Model_Scripts()->Get_Names_Scripts() + w->Get_Model_Devices()->Get_Names_Outputs()
                                    + w->Get_Model_Scripts()->Get_Parts_Comment()};
        };
        const QVariantList before = records();
        QVERIFY(!w->Is_Configuration_Changed());

        // What the block would send now differs from what the window shows.
        sim->configs.insert(1 << 8 | 0, QByteArray::fromHex("0001"));
        // Terminal 1 has just been given a different record in the simulator. It lies among the
        // first requests of a read, so its answer arrives before the link is lost; if partial
        // results were applied, the comparison of the outputs would show it.
        int requests = 0;
        // The count starts here, after the first read. The disconnect is queued with a zero timer,
        // so it runs after the handler has returned and not within the simulator's signal.
        connect(sim.data(), &SimDevice::requestReceived, this, [this, &requests](const QByteArray &) {
            if (++requests == 60)
                QTimer::singleShot(0, sim.data(), [this] { sim->disconnect(); });
        });
        runAction(*w, "actionRead");
        QVERIFY(requests >= 60);
        const QVariantList after = records();
        QCOMPARE(after.at(0).value<QByteArrayList>(), before.at(0).value<QByteArrayList>());
        QCOMPARE(after.at(1).value<QByteArrayList>(), before.at(1).value<QByteArrayList>());
        QCOMPARE(after.at(2).toStringList(), before.at(2).toStringList());
        QVERIFY(!w->Is_Configuration_Changed());
        QVERIFY(!w->Get_Waiting()->isVisible());
        const QStringList texts = statusTexts(*w);
        // The number of errors depends on when the loss is noticed. An empty argument and the
        // removed closing bracket leave the text up to that number, and the status line has to
        // begin with it.
        const QString head = status.arg(QString()).chopped(1);
        QVERIFY2(std::any_of(texts.cbegin(), texts.cend(), [&](const QString &t) { return t.startsWith(head); }),
                 qPrintable(texts.join(QLatin1Char('|'))));
    }

    void childModeWithThePeerProcess()
    {
        // The program runs from a copy in the test's own folder, so that folder is also the
        // program's directory.
        const QString program = folder->filePath(QStringLiteral("Relvane"));
        QVERIFY(QFile::copy(corvalde::testing::builtProgram(QStringLiteral("Relvane")), program));
        const QString key = corvalde::testing::uniqueName(QStringLiteral("relvane_child"));
        PeerProcess peer;
        QVERIFY(peer.start(key));
        QCOMPARE(peer.ask("relay", "relay"), QByteArray("relay"));
        corvalde::ChildProcess relvane;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The child needs no display this way and can run where there is none.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        relvane.setProcessEnvironment(env);
        relvane.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        relvane.start(program, {"ENG", key, "Block"});
        QVERIFY(relvane.waitForStarted(5000));
        // Gives the child a second to send something too early. Until the coordinator's data
        // arrives from the peer, there must be no request.
        settle(1000);
        QVERIFY(peer.requests().isEmpty());

        QVERIFY(peer.send("0: CoordinatorInfo Integrator=1 FormatCase=2 Address=1 SN=12345 Version=1.2"));
        // Counts recorded lines by their beginning, so a longer prefix narrows the match from a
        // command down to a single record.
        auto count = [&](const QByteArray &prefix) {
            int n = 0;
            for (const QByteArray &line : peer.requests())
                n += line.startsWith(prefix);
            return n;
        };
        // Search (busy channels of class 2), the 166 reads, then the last comment part.
        const QByteArray lastComment = "2: c1 86 01 00 02 07 bf";
        // The last comment part ends a read, so its count tells how many whole reads have been
        // made.
        QVERIFY(waitUntil([&] { return count(lastComment) == 1; }, 60000));
        QVERIFY(count("2: c1 06 01 00 03 35 ff ff") >= 1);
        // The window reads over the peer process just as it does over a port: eight parts of the
        // block and two for each of 63 terminals.
        QCOMPARE(count("2: c1 86 01 00 03 01"), 8 + 126);
        QCOMPARE(count("2: c1 86 01 00 02 02"), 32);
        QCOMPARE(count("2: c1 86 01 00 02 07 00"), 1);

        // The engine drops every terminal: everything is read again.
        QVERIFY(peer.send("0: RemoveAllTerminals"));
        QVERIFY(waitUntil([&] { return count(lastComment) == 2; }, 60000));
        // Exactly double, so the second round was complete and nothing was asked for in between.
        QCOMPARE(count("2: c1 86 01 00 03 01"), 2 * (8 + 126));

        // The child has to end by itself on this message, with a normal exit and code 0, and not
        // by being killed.
        QVERIFY(peer.send("0: Exit"));
        QVERIFY(waitUntil([&] { return relvane.state() == QProcess::NotRunning; }, 15000));
        QCOMPARE(relvane.exitStatus(), QProcess::NormalExit);
        QCOMPARE(relvane.exitCode(), 0);
    }
};

CORVALDE_PROGRAM_TEST_MAIN(TestRelvaneTransfers, Set_Application_Font)
#include "tst_relvane_transfers.moc"
