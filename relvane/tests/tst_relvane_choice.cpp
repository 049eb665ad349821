/*
 * Drives the coordinator selection window and its firmware dialog against simulated serial
 * devices, checking both the texts on screen and the bytes that reach the wire. A test starts its
 * simulators, publishes their port paths through an environment variable and then opens the
 * window, whose signals are gathered in lists for later comparison. Simulators and window share
 * the test's thread, so progress depends on waits that keep the event loop running. A separate
 * watcher polls the modal firmware dialog from a timer, since the test's own code is held up while
 * that dialog is open. Cleanup after each test restores the link timing, the port list and the
 * lists, so that tests do not depend on their order.
 */
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QPointer>
#include <QProcess>
#include <QRandomGenerator>
#include <QProgressBar>
#include <QPushButton>
#include <QSerialPort>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>

#include "common/core/childprocess.h"
#include "common/serial/serialports.h"
#include "relvane/link/protocol_dnlz_rk_r.h"
#include "relvane/link/transmitter.h"
#include "relvane/tests/relay_window_fixture.h"
#include "relvane/ui/formchoicecoordinator.h"
#include "relvane/ui/loading.h"
#include "relvane/ui/running_process.h"
#include "testing/sim/radio/radiosystemsim.h"
#include "testing/support/scripteddialogs.h"
#include "testing/support/signalwait.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"
#include "relvane/ui/relvane_services.h"

using corvalde::sim::RadioSystemSim;
using corvalde::sim::SimDevice;
using corvalde::testing::ScriptedDialogs;
using corvalde::testing::settle;
using corvalde::testing::TempFolder;
using corvalde::testing::waitUntil;

namespace {
// The state texts are compared whole, so a changed wording in the window has to be changed here as
// well.
const QString kConnected = QStringLiteral("Coordinator connected");
// Two lines: a search that fails also closes the port. After a disconnection by the user the cell
// holds the second line alone, which is how the tests tell the two apart.
const QString kNotFound = QStringLiteral("Coordinator not found\nPort disabled");
// Shown when a coordinator that was found stops answering. The link stays open in this state, so
// the row can return to connected without a click.
const QString kLost = QStringLiteral("Coordinator was disabled (!)");
// The complete start request to address 0, with its two closing bytes. Tests that script an answer
// to it use the first six bytes as the key.
const QByteArray kStartAtZero = QByteArray::fromHex("c1060000016f99b2");

// Must follow the order of the window's table columns, because cells are read by these numbers.
enum Column { PortColumn = 0, BaudColumn, NameColumn, SerialColumn, VersionColumn, StateColumn, ControlsColumn };

// Makes a repeatable image: bytes 5, 18, 31 and so on. As 13 is odd, the pattern repeats only
// after 256 bytes, so neighbouring blocks of 64 or 128 bytes differ and a swapped or repeated
// block shows up in the comparison.
QByteArray firmware(int n)
{
    QByteArray bytes;
    for (int i = 0; i < n; ++i)
        bytes.append(char((i * 13 + 5) & 0xFF));
    return bytes;
}

// Unstuffed request fields: level, address, command.
bool isRequest(const QByteArray &plain, quint8 level, quint8 address, quint8 command)
{
    // The size test comes first because the fields are read by position; a shorter frame gives
    // false. The casts matter where char is signed: 0x86 would otherwise read as a negative number
    // and never match. In c1 86 00 00 01 61 b2 d1 the level is 0x86, the address 0 and the command
    // 0x61.
    return plain.size() >= 8 && quint8(plain.at(1)) == level && quint8(plain.at(2)) == address
           && quint8(plain.at(5)) == command;
}
} // namespace

// Follows the firmware dialog while it runs modally: records the texts of its
// progress bar, can press its buttons, and closes it after a deadline so that
// a stuck transfer fails the test instead of hanging it.
class LoadingWatcher : public QObject
{
    Q_OBJECT
public:
    // Holds the bar's texts in order of appearance. Polling drops a text equal to the previous
    // one, but closing adds the text once more, so the last entry is what the bar read as the
    // dialog finished.
    QStringList formats;
    // Stays true after the dialog has gone, so "seen and not open" means that it was opened and
    // has closed again.
    bool seen = false;
    QString closeOn; // a bar text on which "Close" is pressed

    // The deadline runs from construction, not from the dialog's appearance, so create the watcher
    // just before the click that starts the transfer. Its 20 seconds lie below the 25 the tests
    // wait, so a stuck dialog is closed before that wait runs out.
    explicit LoadingWatcher(int deadlineMs = 20000)
    {
        connect(&m_timer, &QTimer::timeout, this, &LoadingWatcher::poll);
        m_timer.start(10);
        m_clock.start();
        m_deadline = deadlineMs;
    }
    bool open() const { return dialog() != nullptr; }
    // Searches the top-level widgets anew at each call instead of keeping a pointer, as the dialog
    // is created and destroyed by the window. A hidden dialog counts as absent.
    Loading *dialog() const
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *l = qobject_cast<Loading *>(w); l && l->isVisible())
                return l;
        }
        return nullptr;
    }

private:
    // Runs on the timer, which keeps firing inside the dialog's own event loop. Without a visible
    // dialog it does nothing, so the deadline acts on an open dialog alone.
    void poll()
    {
        Loading *l = dialog();
        if (!l)
            return;
        // Connected at the first sighting only; a connection made at each poll would append the
        // closing text many times over.
        if (!seen) {
            // Completion closes the dialog at once: read the bar as it closes.
            connect(l, &QDialog::finished, this, [this, l] {
                formats.append(l->findChild<QProgressBar *>(QStringLiteral("progressBar"))->format());
            });
        }
        seen = true;
        const QString f = l->findChild<QProgressBar *>(QStringLiteral("progressBar"))->format();
        // At one poll every 10 ms a text that stays would otherwise fill the list with copies.
        if (formats.isEmpty() || formats.last() != f)
            formats.append(f);
        auto *close = l->findChild<QPushButton *>(QStringLiteral("ButtonAbort"));
        // Requires the button to read "Close" as well as the bar text to match, so that the click
        // ends the dialog and does not abort a running transfer.
        if ((!closeOn.isEmpty() && f == closeOn && close->text() == QLatin1String("Close"))
            || m_clock.elapsed() > m_deadline) {
            // One button serves both purposes: while a transfer runs the first click aborts it,
            // and the second closes the dialog.
            if (close->text() != QLatin1String("Close"))
                close->click(); // abort first
            close->click();
        }
    }
    QTimer m_timer;
    QElapsedTimer m_clock;
    int m_deadline = 0;
};

// Each test builds its scene from the helpers below, usually addSim, then setPorts, then
// openWindow. Simulators and window are kept in members and not in locals, so cleanup can remove
// them even when a failed check leaves the test early.
class TestRelvaneChoice : public QObject
{
    Q_OBJECT

    QList<RadioSystemSim *> sims;
    // One window per test; openWindow creates it and cleanup deletes it.
    FormChoiceCoordinator *window = nullptr;
    QString configuratorName; // the process name the window looks for; its own when empty
    // The links handed over by the window, oldest first. Its size shows whether a selection
    // happened once, again or not at all.
    QList<QSharedPointer<Transmitter>> selections;
    // Values of the signal that switches device actions on the main form; the tests expect false
    // when the window closes without handing over a link.
    QList<bool> enables;
    QList<QByteArray> passedRequests;
    QList<QByteArray> passedAnswers;
    // How many requests had been logged when the latest selection arrived, which splits
    // passedRequests into before and after. It is -1 until there is a selection.
    int passedAtSelection = -1;

    // Starts a simulator with the given address and model and registers it for deletion in
    // cleanup. Change faults, speed or serial number before openWindow if the first search is to
    // meet them.
    RadioSystemSim *addSim(quint8 address = 3, quint8 model = 1)
    {
        auto *sim = new RadioSystemSim;
        sim->coordinatorAddress = address;
        sim->modelCode = model;
        sim->bootAfterRestart = true;
        QString error;
        // Without a working port no test can mean anything, so the whole run is aborted here.
        if (!sim->start(&error))
            qFatal("simulator: %s", qPrintable(error));
        sims.append(sim);
        return sim;
    }
    // Replaces the published list rather than adding to it. It may be called again while the
    // window is open: a port left out disappears for the window and a new one gets a row, which
    // the vanished port test relies on.
    static void setPorts(const QList<RadioSystemSim *> &list)
    {
        QStringList paths;
        for (const RadioSystemSim *s : list)
            paths.append(s->portPath());
        qputenv(corvalde::kExtraPortsVariable, paths.join(QLatin1Char(':')).toLocal8Bit());
    }
    // Call it after setPorts and after setting configuratorName. Both the process name and the
    // signal connections are in place before show, so that nothing from the first search is
    // missed.
    void openWindow()
    {
        window = new FormChoiceCoordinator;
        if (!configuratorName.isEmpty())
            window->configuratorProcess = configuratorName;
        connect(window, &FormChoiceCoordinator::sig_Select_Current_Port, this,
                [this](QSharedPointer<QThread> thread, QSharedPointer<Transmitter> t) {
                    // In this lambda a failed check leaves the lambda alone, so a selection
                    // without a thread is not recorded and the later count of selections fails
                    // too.
                    QVERIFY(thread);
                    selections.append(t);
                    passedAtSelection = passedRequests.size();
                });
        connect(window, &FormChoiceCoordinator::sig_sendEnableOperationOnForm, this,
                [this](bool on) { enables.append(on); });
        connect(window, &FormChoiceCoordinator::sig_sendRequestOnForm, this,
                [this](QDateTime, QByteArray bytes, bool) { passedRequests.append(bytes); });
        connect(window, &FormChoiceCoordinator::sig_sendAnswerOnForm, this,
                [this](QDateTime, QByteArray bytes, bool) { passedAnswers.append(bytes); });
        window->show();
    }
    QTableWidget *table() const { return window->findChild<QTableWidget *>(QStringLiteral("tableWidget")); }
    // Finds the row by its port path, the one cell that identifies a simulator. Gives -1 while the
    // window has not listed the port yet.
    int rowOf(const RadioSystemSim *sim) const
    {
        QTableWidget *t = table();
        for (int r = 0; r < t->rowCount(); ++r) {
            if (t->item(r, PortColumn)->text() == sim->portPath())
                return r;
        }
        return -1;
    }
    QString cell(const RadioSystemSim *sim, int column) const
    {
        const int r = rowOf(sim);
        // A missing row reads as an empty text, so a wait may start before the row exists. For the
        // same reason, waiting for an empty text would succeed without a row.
        return r < 0 ? QString() : table()->item(r, column)->text();
    }
    bool waitCell(const RadioSystemSim *sim, int column, const QString &text, int ms = 20000) const
    {
        // Looks the row up again at each try, so the row may still appear during the wait. On a
        // timeout the actual text is logged, which tells a wrong state from a missing row.
        const bool ok = waitUntil([&] { return cell(sim, column) == text; }, ms);
        if (!ok)
            qWarning() << "cell" << column << "reads" << cell(sim, column) << "not" << text;
        return ok;
    }
    // The row must exist: for row -1 the table has no cell widget and the button lookups below
    // would work on a null pointer. Wait for one of the row's cells first.
    QWidget *controls(const RadioSystemSim *sim) const { return table()->cellWidget(rowOf(sim), ControlsColumn); }
    QPushButton *connectButton(const RadioSystemSim *sim) const
    {
        return controls(sim)->findChild<QPushButton *>(QStringLiteral("connectButton"));
    }
    QPushButton *firmwareButton(const RadioSystemSim *sim) const
    {
        return controls(sim)->findChild<QPushButton *>(QStringLiteral("firmwareButton"));
    }
    QCheckBox *checkBox(const RadioSystemSim *sim) const
    {
        return controls(sim)->findChild<QCheckBox *>(QStringLiteral("checkBox"));
    }

    // A row that found its coordinator and was then disconnected by the user.
    void connectThenDisconnect(RadioSystemSim *sim)
    {
        // A failed check in this helper marks the test as failed but returns from the helper, not
        // from the test that called it.
        setPorts({sim});
        openWindow();
        QVERIFY(waitCell(sim, StateColumn, kConnected));
        connectButton(sim)->click();
        QVERIFY(waitCell(sim, StateColumn, QStringLiteral("Port disabled")));
        QCOMPARE(connectButton(sim)->text(), QStringLiteral(" Connect "));
        // Asks for visibility relative to the window, because the window hid itself when it
        // selected the coordinator; isVisible would be false for any child of it.
        QVERIFY(firmwareButton(sim)->isVisibleTo(window));
        QCOMPARE(firmwareButton(sim)->text(), QStringLiteral("Load Firmware"));
        // Disconnecting clears what was learned about the device, so the name is back to a dash.
        QCOMPARE(cell(sim, NameColumn), QStringLiteral("-"));
    }
    // Boot-loader frames the simulator got after the start request, as command codes.
    static QList<int> bootCommands(const QList<QByteArray> &wire)
    {
        QList<int> codes;
        for (const QByteArray &f : wire) {
            // Boot-loader frames begin with 0xFA and carry the command in the third byte; the
            // shortest, such as fa 03 02 c2 f9, has five. The start request begins with 0xC1 and
            // is therefore left out.
            if (f.startsWith(char(0xFA)) && f.size() >= 5)
                codes.append(quint8(f.at(2)));
        }
        return codes;
    }

private slots:
    // The simulators answer from this thread, busy with the window: the
    // choice's links get the room a test's link has on a loaded machine, lest
    // a late answer be taken for none and a coordinator for not found.
    void init() { Transmitter::Set_Default_Intervals(kLoadedAnswerTimeout, Transmitter::kSendInterval); }
    void cleanup()
    {
        Transmitter::Set_Default_Intervals(Transmitter::kAnswerInterval, Transmitter::kSendInterval);
        // The window goes before the simulators, so its links are gone by the time their ports
        // close.
        delete window;
        window = nullptr;
        configuratorName.clear();
        selections.clear();
        enables.clear();
        passedRequests.clear();
        passedAnswers.clear();
        passedAtSelection = -1;
        qDeleteAll(sims);
        sims.clear();
        qunsetenv(corvalde::kExtraPortsVariable);
    }

    void findsAndSelectsTheFirstCoordinator()
    {
        RadioSystemSim *a = addSim(3, 1);
        // A rate other than the first one tried, so that the search has to go on to its second.
        a->setRequiredSpeed(9600);
        a->coordinatorSerial = 4660;
        // Shown as "3.05": the high byte is the major part, the low byte the minor part in two
        // digits.
        a->coordinatorVersion = 0x0305;
        RadioSystemSim *b = addSim();
        // The second port stays silent, which shows that a failed search leaves the first row's
        // selection alone.
        b->setFault(SimDevice::Fault::Silence);
        setPorts({a, b});
        openWindow();
        QCOMPARE(window->windowTitle(), QStringLiteral("Coordinator selection"));

        QVERIFY(waitCell(a, StateColumn, kConnected));
        QVERIFY(waitCell(a, NameColumn, QStringLiteral("DNLZ-RK-R #3")));
        QCOMPARE(cell(a, BaudColumn), QStringLiteral("9600"));
        QCOMPARE(cell(a, SerialColumn), QStringLiteral("4660"));
        QCOMPARE(cell(a, VersionColumn), QStringLiteral("3.05"));
        QVERIFY(checkBox(a)->isChecked());
        QCOMPARE(connectButton(a)->text(), QStringLiteral(" Disconnect "));
        // Finding the first coordinator selects it without a click, and the selection hides the
        // window.
        QVERIFY(!window->isVisible());
        QCOMPARE(selections.size(), 1);
        QCOMPARE(selections.first(), window->Port_Transmitter(a->portPath()));

        // Relay search at 57600, then 9600; coordinator probe from address 1 on.
        const QList<QByteArray> &wire = a->decodedRequests();
        QCOMPARE(wire.at(0).toHex(), QByteArray("c18600000161b2d1"));
        QCOMPARE(wire.at(1).toHex(), QByteArray("c18600000161b2d1"));
        QList<int> probed;
        // Collects the probed addresses up to the identification request (command 0x60) that
        // follows a hit. Stopping there keeps out the later periodic checks, which use the same
        // command 0x61 and would add more 3s to the list.
        for (const QByteArray &f : wire) {
            if (isRequest(f, 0x06, 3, 0x60))
                break;
            if (f.size() >= 8 && quint8(f.at(1)) == 0x06 && quint8(f.at(5)) == 0x61)
                probed.append(quint8(f.at(2)));
        }
        QCOMPARE(probed, (QList<int>{1, 2, 3}));

        QVERIFY(waitCell(b, StateColumn, kNotFound));
        QVERIFY(waitUntil([&] { return connectButton(b)->text() == QLatin1String(" Connect "); }));
        // Counted after the button is back to " Connect ", when the search is over. An equal count
        // 2.5 seconds later shows that the silent port is neither probed nor checked any further.
        const int bRequests = b->requests().size();
        settle(2500);
        QCOMPARE(b->requests().size(), bRequests);
        QCOMPARE(selections.size(), 1);

        // The packet log hears every link but the selected one, which the main
        // window connects itself.
        QVERIFY(passedAtSelection > 0);
        // The prefix c1 06 03 00 01 marks requests to coordinator 3. They may be logged up to the
        // selection; after it the window must not pass them on, or the main window's own
        // connection would log them twice.
        QVERIFY(passedRequests.mid(0, passedAtSelection).contains(QByteArray::fromHex("c18600000161b2d1")));
        QVERIFY(std::any_of(a->decodedRequests().begin(), a->decodedRequests().end(),
                            [](const QByteArray &f) { return isRequest(f, 0x06, 3, 0x61); }));
        for (const QByteArray &f : passedRequests.mid(passedAtSelection))
            QVERIFY2(!f.startsWith(QByteArray::fromHex("c106030001")), f.toHex().constData());
        // A's relay answer came before the selection; its coordinator answered
        // only from the selecting answer on.
        QVERIFY(passedAnswers.contains(QByteArray()));
        QVERIFY(std::any_of(passedAnswers.begin(), passedAnswers.end(),
                            [](const QByteArray &f) { return f.startsWith(QByteArray::fromHex("c28605")); }));
        QVERIFY(std::none_of(passedAnswers.begin(), passedAnswers.end(),
                             [](const QByteArray &f) { return f.startsWith(QByteArray::fromHex("c20603")); }));
    }

    void periodicCheck_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<QString>("name");
        QTest::newRow("Tessiva K-7T: no device time") << 7 << QStringLiteral("Tessiva K-7T #3");
        QTest::newRow("DNLZ-RK-R: device time too") << 1 << QStringLiteral("DNLZ-RK-R #3");
    }
    void periodicCheck()
    {
        // The two models differ in one thing: with model 1 each check is accompanied by a device
        // time request, with model 7 there is none.
        QFETCH(int, model);
        QFETCH(QString, name);
        RadioSystemSim *a = addSim(3, quint8(model));
        setPorts({a});
        openWindow();
        QVERIFY(waitCell(a, NameColumn, name));
        QVERIFY(waitCell(a, StateColumn, kConnected));
        // Remembers how much traffic the search made, so that the counts below cover the periodic
        // checks alone.
        const int from = a->decodedRequests().size();
        settle(2500);
        const QList<QByteArray> wire = a->decodedRequests().mid(from);
        const int checks = int(std::count_if(wire.begin(), wire.end(),
                                             [](const QByteArray &f) { return isRequest(f, 0x06, 3, 0x61); }));
        const int clocks = int(std::count_if(wire.begin(), wire.end(),
                                             [](const QByteArray &f) { return isRequest(f, 0x86, 3, 0x05); }));
        // Two or three checks in 2.5 seconds fit a period of about one second; the range allows
        // for where in the period the counting began.
        QVERIFY2(checks >= 2 && checks <= 3, qPrintable(QString::number(checks)));
        if (model == 7)
            QCOMPARE(clocks, 0);
        else
            QCOMPARE(clocks, checks);

        // Silence changes the state text but not the connection: the button still offers to
        // disconnect and the check box stays set. The checks therefore go on, and the first good
        // answer brings the row back.
        a->setFault(SimDevice::Fault::Silence);
        QVERIFY(waitCell(a, StateColumn, kLost));
        QCOMPARE(connectButton(a)->text(), QStringLiteral(" Disconnect "));
        QVERIFY(checkBox(a)->isChecked());
        a->setFault(SimDevice::Fault::None);
        QVERIFY(waitCell(a, StateColumn, kConnected));
    }

    void garbledAnswers()
    {
        // Noise before every answer: the frame is found behind it, and so is the address.
        RadioSystemSim *a = addSim(3, 1);
        a->setFault(SimDevice::Fault::Garbage);
        // Answers with a wrong CRC: the rate is fixed by the bytes alone, then
        // addresses 1 to 8 fail once each, and no reconnection follows.
        RadioSystemSim *b = addSim(5, 1);
        b->setFault(SimDevice::Fault::BadCrc);
        setPorts({a, b});
        openWindow();
        QVERIFY(waitCell(a, NameColumn, QStringLiteral("DNLZ-RK-R #3")));
        QVERIFY(waitCell(b, StateColumn, kNotFound));
        QCOMPARE(cell(b, BaudColumn), QStringLiteral("-")); // cleared by the self-disconnection
        QList<int> probed;
        for (const QByteArray &f : b->decodedRequests()) {
            if (quint8(f.at(1)) == 0x06 && quint8(f.at(5)) == 0x61)
                probed.append(quint8(f.at(2)));
        }
        // The coordinator sits at address 5, yet the list runs on to 8: an answer with a wrong CRC
        // does not count as a hit, so the search ends only with its last address.
        QCOMPARE(probed, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8}));
        const int bRequests = b->requests().size();
        settle(1500);
        QCOMPARE(b->requests().size(), bRequests);
    }

    void firmwareThroughADisconnectedRow()
    {
        RadioSystemSim *a = addSim(3, 1);
        connectThenDisconnect(a);
        // The row knows no address any more: the start request goes to 0.
        a->overrides.insert(kStartAtZero.left(6), QByteArray(1, char(0)));
        a->bootLoader().setReportedBlockSize(64);
        TempFolder folder;
        // 278 bytes: 2 for the opening frame, four full blocks of 64 and a rest of 20, so the
        // transfer ends in a partial block.
        const QByteArray image = firmware(2 + 4 * 64 + 20);
        const QString path = folder.writeFile(QStringLiteral("coordinator.crypt"), image);
        ScriptedDialogs dialogs;
        dialogs.pushFileName(path);

        QList<QByteArray> wire;
        QList<qint64> times;
        QElapsedTimer clock;
        clock.start();
        // Records the raw frames and their arrival times in step, so the same index serves both
        // lists.
        connect(a, &SimDevice::requestReceived, this, [&](const QByteArray &raw) {
            wire.append(raw);
            times.append(clock.elapsed());
        });
        LoadingWatcher watcher;
        // The click is posted, not made directly: it opens a modal dialog and would not return
        // until that closes. This way it runs inside the wait below.
        QTimer::singleShot(0, firmwareButton(a), &QPushButton::click);
        QVERIFY(waitUntil([&] { return watcher.seen && !watcher.open(); }, 25000));

        QCOMPARE(dialogs.asked().size(), 1);
        QCOMPARE(dialogs.asked().first().title, QStringLiteral("Selection file of firmware"));
        QVERIFY(watcher.formats.contains(QStringLiteral("Programming completed")));
        QCOMPARE(wire.first(), kStartAtZero);
        QCOMPARE(wire.at(1).toHex(), QByteArray("fa0302c2f9"));
        // The device needs time to restart into its boot loader, so the first boot-loader frame
        // follows the start request after about a second. 900 ms leaves some slack for timers.
        QVERIFY2(times.at(1) - times.at(0) >= 900, qPrintable(QString::number(times.at(1) - times.at(0))));
        for (int i = 2; i < 6; ++i)
            QCOMPARE(wire.at(i).toHex(), QByteArray("fa03034be8"));
        // Traced by index: wire 0 is the start request and is not listed, 1 is command 2, 2 to 5
        // are command 3, 6 is command 4, 7 to 11 are the five blocks and 12 is the closing command
        // 1.
        QCOMPARE(bootCommands(wire), (QList<int>{2, 3, 3, 3, 3, 4, 5, 5, 5, 5, 5, 1}));
        // The first two bytes of the file travel in this frame and not in a block, which is why
        // block data starts at the file's third byte.
        QCOMPARE(wire.at(6).mid(2, 3), QByteArray(1, char(4)) + image.left(2));
        for (int i = 7; i < 11; ++i)
            QCOMPARE(wire.at(i).size(), 64 + 6);
        QCOMPARE(wire.at(11).size(), 20 + 6);
        QCOMPARE(wire.last().toHex(), QByteArray("fa030159cb"));
        QVERIFY(a->bootLoader().finished());
        QCOMPARE(a->bootLoader().image(), image);

        // The port is still the row's: connecting finds the coordinator again.
        connectButton(a)->click();
        QVERIFY(waitCell(a, StateColumn, kConnected));
    }

    void deviceSilentMidTransfer()
    {
        RadioSystemSim *a = addSim(3, 1);
        connectThenDisconnect(a);
        a->overrides.insert(kStartAtZero.left(6), QByteArray(1, char(0)));
        TempFolder folder;
        const QString path = folder.writeFile(QStringLiteral("fw.crypt"), firmware(2 + 3 * 128));
        ScriptedDialogs dialogs;
        dialogs.pushFileName(path);
        int secondBlock = 0;
        connect(a, &SimDevice::requestReceived, this, [&](const QByteArray &raw) {
            // Block numbers count from 0, so 1 is the second block. The device falls silent once
            // that block arrives, after the first one has gone through.
            if (raw.size() > 4 && quint8(raw.at(0)) == 0xFA && quint8(raw.at(2)) == 5 && quint8(raw.at(3)) == 1) {
                ++secondBlock;
                a->setFault(SimDevice::Fault::Silence);
            }
        });
        LoadingWatcher watcher;
        watcher.closeOn = QStringLiteral("Device not responding");
        QTimer::singleShot(0, firmwareButton(a), &QPushButton::click);
        QVERIFY(waitUntil([&] { return watcher.seen && !watcher.open(); }, 25000));
        QCOMPARE(watcher.formats.last(), QStringLiteral("Device not responding"));
        // The same block arrives four times, the first sending and three repeats, before the
        // dialog reports the failure.
        QCOMPARE(secondBlock, 4);

        // The loader gives up and the coordinator comes back: reconnecting finds it.
        a->setFault(SimDevice::Fault::None);
        // The simulated device has to be back in normal operation before connecting, since the
        // search speaks to the coordinator and not to its boot loader.
        a->leaveBootLoader();
        connectButton(a)->click();
        QVERIFY(waitCell(a, StateColumn, kConnected));
    }

    void lateAnswersAfterDisconnect()
    {
        RadioSystemSim *a = addSim(3, 1);
        connectThenDisconnect(a);
        Transmitter *t = window->Port_Transmitter(a->portPath()).data();
        // Hands finished answers straight to the window's slot, as if they had been under way when
        // the user disconnected. The row must ignore them.
        message id = protocol_DNLZ_RK_R::Request_ID_Coordinator(3);
        id.Append_Answer(RadioSystemSim::answerFrame(0x06, 3, 0, QByteArray::fromHex("0107")));
        window->sl_receiveAnswer(t, protocol_DNLZ_RK_R::Parse_Answer(id));
        message check = protocol_DNLZ_RK_R::Request_Periodic_Coordinator(3);
        check.Set_Type(Check_Port_Coordinator);
        // Read low byte first, these bytes would give serial number 4660 and version 3.05, so an
        // accepted answer would show up in the cells.
        check.Append_Answer(RadioSystemSim::answerFrame(0x06, 3, 0, QByteArray::fromHex("34120503")));
        window->sl_receiveAnswer(t, protocol_DNLZ_RK_R::Parse_Answer(check));
        message relay = protocol_DNLZ_RK_R::Request_Periodic_Relay();
        window->sl_receiveAnswer(t, relay); // no bytes: would try the next rate
        // After the injected answers the wire must stay quiet: neither a next rate nor a next
        // check may be sent.
        const int before = a->requests().size();
        settle(1500);
        QCOMPARE(cell(a, NameColumn), QStringLiteral("-"));
        QCOMPARE(cell(a, SerialColumn), QStringLiteral("-"));
        QCOMPARE(cell(a, StateColumn), QStringLiteral("Port disabled"));
        QCOMPARE(a->requests().size(), before);
    }

    void badFirmwareFile_data()
    {
        QTest::addColumn<QString>("name"); // empty: the file dialog is cancelled
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("text"); // %1: the path
        // Two bytes fill the opening frame and leave nothing for a block, so this is the longest
        // file that is still too short.
        QTest::newRow("two bytes") << QStringLiteral("short.crypt") << QByteArray("\x01\x02", 2)
                                   << QStringLiteral("Файл прошивки %1 содержит недостаточное количество данных!");
        QTest::newRow("empty") << QStringLiteral("empty.crypt") << QByteArray()
                               << QStringLiteral("Файл прошивки %1 содержит недостаточное количество данных!");
        // The content "-" is a marker: the test then leaves the file unwritten, while its path is
        // still chosen in the dialog.
        QTest::newRow("missing") << QStringLiteral("missing.crypt") << QByteArray("-")
                                 << QStringLiteral("Ошибка открытия файла %1");
        QTest::newRow("cancelled") << QString() << QByteArray() << QString();
    }
    void badFirmwareFile()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, text);
        RadioSystemSim *a = addSim(3, 1);
        connectThenDisconnect(a);
        TempFolder folder;
        const QString path = name.isEmpty() ? QString() : folder.filePath(name);
        if (!name.isEmpty() && content != "-")
            folder.writeFile(name, content);
        ScriptedDialogs dialogs;
        dialogs.pushFileName(path);
        const int before = a->requests().size();
        // Watching starts before the click. A direct click is enough here because no transfer
        // dialog is expected; should one open, the watcher closes it at its deadline and the click
        // returns.
        LoadingWatcher watcher;
        firmwareButton(a)->click();
        settle(300);
        QVERIFY(!watcher.seen);
        QCOMPARE(a->requests().size(), before);
        // Cancelling is no error, so there must be no message at all.
        if (text.isEmpty()) {
            QCOMPARE(dialogs.messageTexts(), QStringList());
            return;
        }
        QCOMPARE(dialogs.messageTexts(), QStringList{text.arg(path)});
        // The file selection was asked first, so the last dialog asked is the error message.
        QCOMPARE(dialogs.asked().last().title, QStringLiteral("Ошибка файла прошивки"));
        QCOMPARE(int(dialogs.asked().last().icon), int(corvalde::Dialogs::Icon::Critical));
    }

    void portHeldByAnotherProgram_data()
    {
        QTest::addColumn<bool>("configurator");
        QTest::addColumn<QString>("text");
        QTest::newRow("another program")
            << false << QStringLiteral("Error opening the port\nThe port may be occupied by another program");
        QTest::newRow("the radio-channel configurator runs")
            << true << QStringLiteral("Error opening the port\nThe port may be occupied by 'Vuvudizuvava Tessiva-RK'");
    }
    void portHeldByAnotherProgram()
    {
        QFETCH(bool, configurator);
        QFETCH(QString, text);
#ifdef Q_OS_WIN
        QCOMPARE(FormChoiceCoordinator::kConfiguratorProcess, QStringLiteral("Vuvudizuvava.exe"));
#else
        QCOMPARE(FormChoiceCoordinator::kConfiguratorProcess, QStringLiteral("Vuvudizuvava"));
#endif
        // A stand-in of a name of its own (the kernel keeps 15 characters of
        // it), so that another run's stand-in on this machine is none of ours.
        const QString name = QStringLiteral("%1%2").arg(FormChoiceCoordinator::kConfiguratorProcess.left(4))
                                 .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
        configuratorName = name;
        TempFolder folder;
        const QString standinPath = folder.filePath(name);
        QVERIFY(QFile::link(QStringLiteral(RELVANE_CONFIGURATOR_STANDIN), standinPath));
        corvalde::ChildProcess standin;
        if (configurator) {
            standin.start(standinPath, QStringList());
            QVERIFY(standin.waitForStarted(5000));
            // A started process may take a moment to appear under its name. The window must not
            // look for it earlier, or it would show the general text.
            QVERIFY(waitUntil([&] { return Is_Process_Running(name); }));
        }
        RadioSystemSim *a = addSim(3, 1);
        QSerialPort holder(a->portPath());
        // Takes the port before the window opens, so that the window's own attempt to open it
        // fails.
        QVERIFY(holder.open(QIODevice::ReadWrite));
        setPorts({a});
        openWindow();
        QVERIFY(waitCell(a, StateColumn, text));
        QVERIFY(waitUntil([&] { return connectButton(a)->text() == QLatin1String(" Connect "); }));
        settle(200);
        QCOMPARE(cell(a, StateColumn), text); // kept when the port reports itself closed
        QVERIFY(a->requests().isEmpty());
        if (configurator) {
            standin.closeWriteChannel();
            QVERIFY(standin.waitForFinished(5000));
            QVERIFY(waitUntil([&] { return !Is_Process_Running(name); }));
        }
    }

    // A simulator's port, a long path, reads whole in the ports' column.
    void portNameReadsWhole()
    {
        RadioSystemSim *a = addSim(3, 1);
        setPorts({a});
        openWindow();
        QVERIFY(waitUntil([&] { return rowOf(a) >= 0; }));
        // The column has its real width only once the window is laid out and on screen.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QRect cell = table()->visualItemRect(table()->item(rowOf(a), PortColumn));
        // Item views keep this margin on both sides of a text. With a focus margin of 2 it is 3,
        // so the cell must be at least 6 pixels wider than the path.
        const int margin = table()->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table()) + 1;
        const int needs = table()->fontMetrics().horizontalAdvance(a->portPath());
        QVERIFY2(cell.width() - 2 * margin >= needs,
                 qPrintable(QStringLiteral("%1: needs %2, has %3").arg(a->portPath()).arg(needs).arg(cell.width() - 2 * margin)));
    }

    void vanishedPortKeepsItsRow()
    {
        RadioSystemSim *a = addSim(3, 1);
        // Made now, so that it cannot take over the path that a frees.
        RadioSystemSim *b = addSim(4, 7);
        setPorts({a});
        openWindow();
        QVERIFY(waitCell(a, StateColumn, kConnected));
        checkBox(a)->click(); // checking off: the loss shows as such
        QVERIFY(!checkBox(a)->isChecked());
        a->disconnect();
        QVERIFY(waitCell(a, StateColumn, QStringLiteral("Port not found")));
        QVERIFY(waitUntil([&] { return connectButton(a)->text() == QLatin1String(" Connect "); }));
        // Gives a late report of the closed port time to arrive; it must not replace the text that
        // names the cause.
        settle(200);
        QCOMPARE(cell(a, StateColumn), QStringLiteral("Port not found"));

        // The port leaves the list and another one comes: a new row at the end,
        // whose coordinator is shown but not selected.
        setPorts({b});
        // The window is hidden since it selected the first coordinator, but it goes on looking for
        // ports.
        QVERIFY(waitUntil([&] { return rowOf(b) >= 0; }, 3000));
        QVERIFY(rowOf(a) >= 0);
        QCOMPARE(rowOf(b), table()->rowCount() - 1);
        QVERIFY(waitCell(b, NameColumn, QStringLiteral("Tessiva K-7T #4")));
        QCOMPARE(selections.size(), 1);
    }

    void selectAndClose()
    {
        RadioSystemSim *a = addSim();
        a->setFault(SimDevice::Fault::Silence);
        setPorts({a});
        openWindow();
        // Waiting for the failed search makes sure that the selection counted below comes from the
        // button and not from the window itself.
        QVERIFY(waitCell(a, StateColumn, kNotFound));
        // "Select" hands over the current row's link whatever it shows.
        table()->setCurrentCell(rowOf(a), 0);
        window->findChild<QPushButton *>(QStringLiteral("buttonChoicePort"))->click();
        QCOMPARE(selections.size(), 1);
        QCOMPARE(selections.first(), window->Port_Transmitter(a->portPath()));
        QVERIFY(!window->isVisible());
        // Handing over a link sends no enable signal; the window sends false when it goes away
        // without one, by the button or by closing.
        QVERIFY(enables.isEmpty());
        // No current row: nothing handed over, device actions off.
        window->show();
        table()->setCurrentCell(-1, -1);
        window->findChild<QPushButton *>(QStringLiteral("buttonChoicePort"))->click();
        QCOMPARE(selections.size(), 1);
        QCOMPARE(enables, QList<bool>{false});
        QVERIFY(!window->isVisible());
        window->show();
        window->close();
        QCOMPARE(enables, (QList<bool>{false, false}));
        QVERIFY(!window->isVisible());
    }
};

// The Q_OBJECT classes are defined in this source file and not in a header, so their moc code is
// included at the end, after both definitions.
CORVALDE_PROGRAM_TEST_MAIN(TestRelvaneChoice, Set_Application_Font)
#include "tst_relvane_choice.moc"
