/*
 * Runs the monitor's main window against simulated coordinators on pseudo-terminals and compares
 * what the window shows with the requests the simulators took and the log files that were written.
 * For each test init enters a fresh folder, starts two simulators and publishes their ports in an
 * environment variable, all before a window exists; cleanup takes this down again, the window
 * first. A test adjusts the simulator, calls startWindow and then waits for conditions, because
 * the simulators answer from the test's own thread and need its event loop to turn. Settings and
 * logs are found relative to the current directory, which is why each test has its own. Tests that
 * send commands first wait for the link's state refresh, which would otherwise replace a command
 * still pending.
 */
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QDialog>
#include <QSpinBox>
#include <QTextBrowser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>

#include <algorithm>

#include <memory>

#include <fcntl.h>
#include <unistd.h>

#include "common/core/inifile.h"
#include "common/core/childprocess.h"
#include "common/serial/serialports.h"
#include "testing/sim/loop/loopcoordinatorsim.h"
#include "testing/support/clippedtexts.h"
#include "testing/support/processrunner.h"
#include "testing/support/scripteddialogs.h"
#include "testing/support/windowfit.h"
#include "testing/support/signalwait.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"
#include "varnock/link/connectionclass.h"
#include "varnock/link/linkrecords.h"
#include "varnock/link/logfile.h"
#include "varnock/link/modelwork.h"
#include "varnock/models/modelclass.h"
#include "varnock/ui/coordwidget.h"
#include "varnock/ui/greltasettingsdialog.h"
#include "varnock/ui/releconfig.h"
#include "varnock/ui/zflsettingsdialog.h"
#include "varnock/ui/monitorwidget.h"
#include "varnock/ui/varnockresources.h"

using corvalde::sim::LoopCoordinatorSim;
using corvalde::testing::ScriptedDialogs;
using corvalde::testing::TempFolder;
using corvalde::testing::waitUntil;

namespace {
constexpr int kWaitMs = 15000; // every wait ends as soon as its condition holds

// Starts from the default timings and changes three of them; what is not set here keeps its
// default. The scan test lowers the answer timeout further on its own copy.
LinkTimings shortTimings()
{
    LinkTimings t;
    t.startMs = 10;
    t.searchMs = 100;
    t.answerTimeoutMs = 1000; // the simulator answers from the test's busy thread: room before a repeat
    return t;
}

// Command code and data of the requests the simulator took with this code
// (the coordinator's polls aside).
QList<QByteArray> requestsWithCode(const LoopCoordinatorSim &sim, quint8 code)
{
    QList<QByteArray> found;
    for (const QByteArray &plain : sim.decodedRequests()) {
        // Byte 4 is a length that counts code and parameter too, byte 5 the code, byte 6 the
        // parameter, and data begins at byte 7. A length of 4 thus yields 4 - 2 = 2 data bytes.
        // The size check comes first so that no index runs past a short request.
        if (plain.size() > 7 && quint8(plain.at(5)) == code && quint8(plain.at(6)) != LoopCoordinatorSim::kPollParam)
            found.append(plain.mid(7, quint8(plain.at(4)) - 2));
    }
    return found;
}

// A relay record as the coordinator keeps it: event code, every address 1..250
// when all is set, and the models.
QByteArray relayRecord(quint8 event, bool allAddresses, const QList<int> &models)
{
    // Layout of the 64 bytes: the event code in byte 0, one bit per address in bytes 1 to 32, one
    // bit per model from byte 33 on. The rest stays zero, and a record of zeros is an unused one.
    QByteArray r(64, '\0');
    r[0] = char(event);
    if (allAddresses) {
        // 31 full bytes cover 31 * 8 = 248 addresses, and the two low bits of byte 32 add the last
        // two, which makes 250.
        for (int i = 1; i <= 31; ++i)
            r[i] = char(0xFF);
        r[32] = char(0x03);
    }
    // Model 21 falls into byte 33 + 21 / 8 = 35 as bit 21 % 8 = 5, and model 16 into the same byte
    // as bit 0, so both together give 0x21. The OR keeps the bits already set, and the cast to
    // quint8 avoids a sign extension.
    for (int m : models)
        r[33 + m / 8] = char(quint8(r.at(33 + m / 8)) | (1 << (m % 8)));
    return r;
}

// Counts the simulator's requests of a code at the moments the dialog is shown and hidden.
class ShowWatch : public QObject
{
public:
    // Must be created before the action that shows or hides the dialog, since counts are taken
    // only at events that arrive while the filter is installed.
    ShowWatch(QWidget *watched, const LoopCoordinatorSim &sim, quint8 code) : sim(sim), code(code)
    {
        watched->installEventFilter(this);
    }
    // Stays at -1 until the event comes, so a dialog that was never shown cannot be mistaken for
    // one shown before the first request.
    int atShow = -1;
    int atHide = -1;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            atShow = requestsWithCode(sim, code).size();
        else if (event->type() == QEvent::Hide)
            atHide = requestsWithCode(sim, code).size();
        // The event is only observed: false passes it on, and the dialog is shown or hidden as
        // usual.
        return false;
    }

private:
    // Held by reference, so the simulator has to outlive the watch. The watches are locals of a
    // test, while the simulator lives until cleanup.
    const LoopCoordinatorSim &sim;
    quint8 code;
};
} // namespace

// The main window against two simulated coordinators on their own ports,
// which are the ports listed (besides any of the machine's own).
class TestVarnockMonitor : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempFolder> temp;
    QString previousDirectory;
    // A null value records that the variable was not set at all, which cleanup tells apart from
    // set but empty.
    QByteArray previousPorts;
    std::unique_ptr<LoopCoordinatorSim> first;
    std::unique_ptr<LoopCoordinatorSim> second;
    std::unique_ptr<ScriptedDialogs> dialogs;
    std::unique_ptr<MonitorWidget> window;
    int heldSlave = -1; // keeps a vanished pty's number from going to another test's simulator

    // A missing widget ends the program with its name in the message, so callers use the result
    // without a null check. The search is by object name below the main window.
    template <class T> T *child(const QString &name) const
    {
        T *w = window->findChild<T *>(name);
        if (!w)
            qFatal("no child %s", qPrintable(name));
        return w;
    }
    QComboBox *ports() const { return child<QComboBox>(QStringLiteral("COMcomboBox")); }
    QComboBox *addresses() const { return child<QComboBox>(QStringLiteral("addressBox")); }
    QStringList addressTexts() const
    {
        QStringList texts;
        for (int i = 0; i < addresses()->count(); ++i)
            texts << addresses()->itemText(i);
        return texts;
    }
    static QByteArray logFile(const QString &name)
    {
        QFile f(QDir::current().filePath(name + QStringLiteral("_log.txt")));
        // No file gives empty content, so a count in it is 0 and a wait for a line simply goes on
        // until the log exists.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Command 6a as the first simulator took it for a coordinator, apart
    // from the link's own state refreshes (6a with parameters 10 to 19).
    int manualCommandsTo(int address) const
    {
        // Byte 2 of a request is the coordinator it is meant for. One simulator plays several
        // coordinators on one port, so this byte is what tells their commands apart.
        int n = 0;
        for (const QByteArray &r : first->decodedRequests()) {
            if (quint8(r.at(5)) == 0x6A && !LoopCoordinatorSim::isStateRefresh(r) && quint8(r.at(2)) == address)
                ++n;
        }
        return n;
    }
    static int countIn(const QByteArray &log, const QString &text)
    {
        // The search text is brought into the encoding of the log first, because the comparison
        // runs on the raw bytes of the file and many of the texts are Cyrillic.
        return log.count(LogFile::encodeText(text));
    }
    QString panelLabel(const char *name) const
    {
        return window->panel()->findChild<QLabel *>(QString::fromLatin1(name))->text();
    }
    // The port the window chooses at first start without settings.
    QString expectedPort() const { return corvalde::availablePortNames().value(0); }
    // Returns once the ports are listed and exactly one address stands in the box, so each test
    // begins from the same state. It cannot serve a test without ports, since the condition would
    // never hold. Everything the window reads at its start has to be prepared before: port
    // variable, settings file, simulated devices.
    void startWindow(const LinkTimings &timings = shortTimings())
    {
        window = std::make_unique<MonitorWidget>(nullptr, timings);
        window->show();
        QVERIFY(waitUntil([&] { return ports()->count() > 0 && addresses()->count() == 1; }, kWaitMs));
    }

private slots:
    void initTestCase() { registerLinkRecords(); }

    void init()
    {
        temp = std::make_unique<TempFolder>();
        previousDirectory = QDir::currentPath();
        // Comes before anything that touches MonitorSettings.ini, since that name is relative and
        // would otherwise refer to the directory the tests were launched from.
        QVERIFY(QDir::setCurrent(temp->path()));
        first = std::make_unique<LoopCoordinatorSim>();
        second = std::make_unique<LoopCoordinatorSim>();
        // The port paths joined below are read from simulators already started.
        QVERIFY(first->start());
        QVERIFY(second->start());
        previousPorts = qgetenv(corvalde::kExtraPortsVariable);
        // The first simulator's port leads the list. On a machine without serial ports it is
        // therefore also the one chosen by a window that finds no settings.
        qputenv(corvalde::kExtraPortsVariable, (first->portPath() + QLatin1Char(':') + second->portPath()).toLocal8Bit());
        if (!corvalde::systemPortNames().isEmpty()) {
            // The machine has ports of its own: the saved port points at the simulator.
            corvalde::IniFile ini(QStringLiteral("MonitorSettings.ini"));
            QVERIFY(ini.writeString(QStringLiteral("Config"), QStringLiteral("Port"), first->portPath()));
        }
        dialogs = std::make_unique<ScriptedDialogs>();
    }
    void cleanup()
    {
        // The window goes first, while its ports, the folder of its logs and the scripted dialogs
        // still exist. It is destroyed and not closed, so the question before quitting is not
        // asked.
        window.reset();
        // Closed only after the window, which may have kept trying the vanished port until then;
        // the number of the pty stays taken that long.
        if (heldSlave >= 0)
            ::close(heldSlave);
        heldSlave = -1;
        dialogs.reset();
        second.reset();
        first.reset();
        if (previousPorts.isNull())
            qunsetenv(corvalde::kExtraPortsVariable);
        else
            qputenv(corvalde::kExtraPortsVariable, previousPorts);
        // The directory is left before the folder is removed; some platforms refuse to remove the
        // current directory.
        QDir::setCurrent(previousDirectory);
        temp.reset();
    }

    void firstStartConnectsToAddressOne()
    {
        const bool ownPorts = !corvalde::systemPortNames().isEmpty();
        startWindow();
        const QString port = ownPorts ? first->portPath() : expectedPort();
        // Holds on either kind of machine: with ports of its own through the settings file written
        // in init, without them because the simulator's port is listed first.
        QCOMPARE(port, first->portPath());
        QCOMPARE(ports()->currentText(), port);
        QCOMPARE(ports()->count(), corvalde::availablePortNames().size());
        QCOMPARE(addressTexts(), QStringList{QStringLiteral("1")});
        QCOMPARE(window->coordConnections().size(), 1);
        QCOMPARE(int(window->coordConnections().first().address), 1);
        // With a single coordinator there is nothing to move into an own window or to delete, so
        // both buttons are off. addingAndDeletingAddresses checks the change at two.
        QVERIFY(!child<QPushButton>(QStringLiteral("openWindowButton"))->isEnabled());
        QVERIFY(!child<QPushButton>(QStringLiteral("deleteAddrButton"))->isEnabled());
        QCOMPARE(window->windowTitle(), QStringLiteral("Конфигуратор Morvane-ZEZ V2.19"));

        // The log is named after the last part of the port path: a port /dev/pts/7 writes to
        // 7_log.txt.
        const QString logName = QFileInfo(port).fileName();
        QVERIFY(waitUntil([&] { return countIn(logFile(logName), QStringLiteral("Старт записи в лог ") + port) == 1; },
                          kWaitMs));
        QVERIFY(waitUntil([&] { return countIn(logFile(logName), QStringLiteral("Координатор 1: Соединение: норма")) == 1; },
                          kWaitMs));
        // The simulated coordinator's information and its devices reach the panel.
        QVERIFY(waitUntil([&] { return panelLabel("coordCurIDlabel").contains(QStringLiteral("123456")); }, kWaitMs));
        QCOMPARE(panelLabel("coordCurSystemLabel"), QStringLiteral("Morvane"));
        auto *table = window->panel()->findChild<QTableView *>(QStringLiteral("settingsTable"));
        QVERIFY(waitUntil([&] { return table->model() && table->model()->rowCount() >= 2; }, kWaitMs));
        QVERIFY(!first->decodedRequests().isEmpty());
        // The second port is listed but not chosen, so not a single request may have gone out on
        // it.
        QVERIFY(second->decodedRequests().isEmpty());
        // Every packet goes to the packet log.
        QVERIFY(waitUntil([&] { return countIn(logFile(QStringLiteral("communication")), QStringLiteral("C1110100026104BECA (57600)")) >= 1; },
                          kWaitMs));

        // The panel's table lays its rows and header out on a later turn of
        // the event loop than the one its model came in: until then its row
        // header has no width.
        QStringList clipped;
        // The result of this wait is left unused on purpose: the check below fails with the
        // clipped texts themselves instead of a bare timeout.
        waitUntil([&] {
            clipped = corvalde::testing::clippedTexts(window.get());
            return clipped.isEmpty();
        }, kWaitMs);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));
    }

    // On a laptop's screen the window and its panel are read whole.
    void fitsSmallScreen()
    {
        if (!corvalde::testing::setScreenSize(corvalde::testing::kSmallScreen))
            QSKIP("the platform's screen size cannot be set");
        startWindow();
        // Judged once the coordinator's devices are in: the panel's table lays
        // its rows and header out on a later turn of the event loop than the
        // one its model came in, and until then its row header has no width.
        auto *table = window->panel()->findChild<QTableView *>(QStringLiteral("settingsTable"));
        // Checked before the wait, whose condition dereferences the table.
        QVERIFY(table);
        QVERIFY(waitUntil([&] { return table->model() && table->model()->rowCount() >= 2; }, kWaitMs));
        waitUntil([&] { return corvalde::testing::clippedTexts(window.get()).isEmpty(); }, kWaitMs);
        // The monitor and a coordinator's own window, as "Открыть" shows it, with each tab opened in turn.
        QStringList faults = corvalde::testing::shownTabsFaults(window.get());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        // Built directly, without a connection behind it: the size of the window is judged here,
        // not its contents.
        CoordWidget own(QStringLiteral("V2.19. port. Координатор 2"), 2);
        faults = corvalde::testing::shownTabsFaults(&own);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        // Its relay dialog, taller as designed than such a screen.
        faults = corvalde::testing::shownWindowFaults(own.releConfigDialog());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        // The monitor's own dialogs: a coordinator's address to add, the question before a new list.
        for (const char *slot : {"addAddressCoord", "on_updateAddrButton_clicked"}) {
            QVERIFY(QMetaObject::invokeMethod(window.get(), slot));
            QDialog *dialog = nullptr;
            for (QDialog *d : window->findChildren<QDialog *>(QString(), Qt::FindDirectChildrenOnly)) {
                if (d->isVisible())
                    dialog = d;
            }
            QVERIFY2(dialog, slot);
            faults = corvalde::testing::shownWindowFaults(dialog);
            QVERIFY2(faults.isEmpty(), qPrintable(QLatin1String(slot) + QLatin1String(": ") + faults.join(QLatin1Char('\n'))));
            dialog->reject();
        }
    }

    // Whichever port is chosen, the box shows it whole, also a long pty name.
    void portBoxShowsTheWholePort()
    {
        if (!corvalde::testing::setScreenSize(corvalde::testing::kSmallScreen))
            QSKIP("the platform's screen size cannot be set");
        const QString longName = QStringLiteral("/dev/pts/17");
        // The second entry is just a name to display. The settings file below selects the
        // simulator's port, so the window starts on that one.
        qputenv(corvalde::kExtraPortsVariable, (first->portPath() + QLatin1Char(':') + longName).toLocal8Bit());
        corvalde::IniFile ini(QStringLiteral("MonitorSettings.ini"));
        QVERIFY(ini.writeString(QStringLiteral("Config"), QStringLiteral("Port"), first->portPath()));
        startWindow();
        QCOMPARE(ports()->currentText(), first->portPath());
        const int at = ports()->findText(longName);
        QVERIFY(at >= 0);
        QStringList faults;
        for (int i = 0; i < ports()->count(); ++i) {
            // As shown, not chosen: no port is opened for it.
            ports()->setCurrentIndex(i);
            faults += corvalde::testing::clippedChoices(window.get());
        }
        // Leaves the long name selected, so the fit of the whole window is judged with it and not
        // with whatever entry the loop ended on.
        ports()->setCurrentIndex(at);
        faults += corvalde::testing::windowFitFaults(window.get());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        QVERIFY(ports()->width() >= ports()->fontMetrics().horizontalAdvance(longName));
    }

    // The answer is the place of the button to press, counted from 1: "Да" is 1 and "Нет" is 2.
    // With 0 the question is dismissed without a button, which has to count as a refusal.
    void quitQuestion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        QTest::newRow("Да") << 1 << true;
        QTest::newRow("Нет") << 2 << false;
        QTest::newRow("closed") << 0 << false;
    }
    void quitQuestion()
    {
        QFETCH(int, answer);
        QFETCH(bool, closes);
        // init may have saved a port already; without the removal, finding one below would not
        // show that quitting wrote it.
        QFile::remove(QStringLiteral("MonitorSettings.ini"));
        qputenv(corvalde::kExtraPortsVariable, second->portPath().toLocal8Bit());
        startWindow();
        // The answer is queued before the close, since the question is asked and answered inside
        // the call to close.
        dialogs->pushChoice(answer);
        window->close();
        QCOMPARE(dialogs->asked().size(), 1);
        QCOMPARE(dialogs->asked().first().text, QStringLiteral("Завершить работу?"));
        QCOMPARE(dialogs->asked().first().title, window->windowTitle());
        QCOMPARE(dialogs->asked().first().buttons, (QStringList{QStringLiteral("Да"), QStringLiteral("Нет")}));
        QCOMPARE(window->isVisible(), !closes);
        const corvalde::IniFile ini(QStringLiteral("MonitorSettings.ini"));
        // The port is saved only when the window really closes: a refused question leaves no entry
        // behind.
        QCOMPARE(ini.valueExists(QStringLiteral("Config"), QStringLiteral("Port")), closes);
        if (closes)
            QCOMPARE(ini.readString(QStringLiteral("Config"), QStringLiteral("Port"), QString()), ports()->currentText());
    }

    void savedPortIsChosen()
    {
        corvalde::IniFile ini(QStringLiteral("MonitorSettings.ini"));
        // Names the second simulator, which is not the first in the list, so the choice can only
        // come from the settings file.
        QVERIFY(ini.writeString(QStringLiteral("Config"), QStringLiteral("Port"), second->portPath()));
        startWindow();
        QCOMPARE(ports()->currentText(), second->portPath());
        QVERIFY(waitUntil([&] { return !second->decodedRequests().isEmpty(); }, kWaitMs));
    }

    // A settings file that names no usable port gives the first port.
    void unusableSettingsGiveTheFirstPort_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty: a folder in the file's place
        QTest::newRow("saved port gone")
            << "[Config]\r\nPort=" + corvalde::testing::missingPort(QStringLiteral("gone-port")).toLocal8Bit() + "\r\n";
        // The length is given explicitly because the literal begins with a zero byte and would
        // otherwise be taken as empty, which is the value reserved for the next row. Its 18 bytes
        // include that zero.
        QTest::newRow("garbage") << QByteArray("\x00\xff[Conf\x01ig\nPort\r\n=", 18);
        QTest::newRow("unreadable") << QByteArray();
    }
    void unusableSettingsGiveTheFirstPort()
    {
        QFETCH(QByteArray, content);
        // Removes the file init may have written. For the empty content this also makes room for a
        // folder of the same name, which cannot be opened as a file.
        QFile::remove(QStringLiteral("MonitorSettings.ini"));
        if (content.isEmpty()) {
            QVERIFY(QDir::current().mkdir(QStringLiteral("MonitorSettings.ini")));
        } else {
            QFile file(QStringLiteral("MonitorSettings.ini"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        startWindow();
        QCOMPARE(ports()->currentText(), corvalde::availablePortNames().value(0));
        QCOMPARE(addressTexts(), QStringList{QStringLiteral("1")});
        // On a machine with serial ports of its own the first port may be a real one, and then no
        // request can be expected at the simulator.
        if (ports()->currentText() == first->portPath())
            QTRY_VERIFY_WITH_TIMEOUT(!first->decodedRequests().isEmpty(), kWaitMs);
    }

    // Adds address through the add-address dialog, as a user does.
    void addAddress(int address)
    {
        child<QPushButton>(QStringLiteral("addAddrButton"))->click();
        QDialog *dialog = nullptr;
        // The dialog is searched for again on each turn until it is visible; its title sets it
        // apart from other dialogs of the window.
        QVERIFY(waitUntil([&] {
            for (QDialog *d : window->findChildren<QDialog *>()) {
                if (d->isVisible() && d->windowTitle() == QStringLiteral("Добавление адреса координатора"))
                    dialog = d;
            }
            return dialog != nullptr;
        }, kWaitMs));
        dialog->findChild<QSpinBox *>()->setValue(address);
        dialog->findChild<QPushButton *>()->click();
    }
    // Gives -1 while no connection is current, as happens during a change from one to another, so
    // callers wait for the address they expect. As this returns a value, Qt Test does not run it
    // as a test although it stands among the slots.
    int currentAddress() const
    {
        int current = -1;
        for (const MonitorWidget::CoordConnection &e : window->coordConnections()) {
            if (e.connection && e.connection->isCurrent())
                current = e.address;
        }
        return current;
    }
    QPushButton *button(const char *name) const { return child<QPushButton>(QString::fromLatin1(name)); }
    // The command layer's own state refresh after the device list was read:
    // a command still pending when it goes out is replaced by it.
    void addingAndDeletingAddresses()
    {
        startWindow();
        addAddress(5);
        QCOMPARE(addressTexts(), (QStringList{QStringLiteral("1"), QStringLiteral("5")}));
        QVERIFY(button("openWindowButton")->isEnabled());
        QVERIFY(button("deleteAddrButton")->isEnabled());
        QVERIFY(waitUntil([&] { return currentAddress() == 1; }, kWaitMs));
        // An address already in the list adds neither an entry nor a second connection.
        addAddress(5);
        QCOMPARE(addressTexts(), (QStringList{QStringLiteral("1"), QStringLiteral("5")}));
        QCOMPARE(window->coordConnections().size(), 2);

        // Address 1 is both current and first in the list, so this is the connection the button
        // deletes. The QPointer shows when the object is really gone.
        QPointer<ConnectionClass> deleted = window->coordConnections().first().connection;
        button("deleteAddrButton")->click();
        QCOMPARE(addressTexts(), QStringList{QStringLiteral("5")});
        QCOMPARE(window->coordConnections().size(), 1);
        QVERIFY(!button("openWindowButton")->isEnabled());
        QVERIFY(!button("deleteAddrButton")->isEnabled());
        // The list shrinks at once, but the connection ends on later turns of the event loop.
        // Address 5 has to become current and the old object has to be freed, in whichever order.
        QTRY_VERIFY_WITH_TIMEOUT(currentAddress() == 5 && deleted.isNull(), kWaitMs);
    }

    void choosingTheSamePortAgain()
    {
        startWindow();
        addAddress(5);
        const QString port = ports()->currentText();
        const QString logName = QFileInfo(port).fileName();
        const QString start = QStringLiteral("Старт записи в лог ") + port;
        QVERIFY(waitUntil([&] { return countIn(logFile(logName), start) == 1; }, kWaitMs));
        // Sends the signal a user's choice in the box would send. The list falls back to address 1
        // as for a new port, yet the log must not be started a second time.
        QVERIFY(QMetaObject::invokeMethod(ports(), "activated", Q_ARG(QString, port)));
        QCOMPARE(addressTexts(), QStringList{QStringLiteral("1")});
        QCOMPARE(window->coordConnections().size(), 1);
        QVERIFY(waitUntil([&] { return currentAddress() == 1; }, kWaitMs));
        // Gives a second start line the time to be written, so the count after it means something.
        QTest::qWait(200);
        QCOMPARE(countIn(logFile(logName), start), 1);
    }

    void twoCoordinators()
    {
        // One simulator answers for both addresses on the same port, address 1 and the ones listed
        // here.
        first->otherCoordinators = {2};
        startWindow();
        addAddress(2);
        QVERIFY(waitUntil([&] { return currentAddress() == 1; }, kWaitMs));
        const QString logName = QFileInfo(ports()->currentText()).fileName();
        // Both lines are counted in a single condition, because the two links come up interleaved
        // and neither has to be first.
        QVERIFY(waitUntil([&] {
            return countIn(logFile(logName), QStringLiteral("Координатор 1: Соединение: норма")) == 1
                   && countIn(logFile(logName), QStringLiteral("Координатор 2: Соединение: норма")) == 1;
        }, kWaitMs));
        // Events of both reach the panel.
        auto *events = window->panel()->findChild<QTextBrowser *>(QStringLiteral("eventBrowser"));
        QVERIFY(waitUntil([&] {
            return events->toPlainText().contains(QStringLiteral("Координатор 2: Соединение: норма"))
                   && events->toPlainText().contains(QStringLiteral("Координатор 1: Соединение: норма"));
        }, kWaitMs));

        // A manual command of the panel reaches the current coordinator alone.
        emit window->panel()->manualCommand(0, 0, QStringLiteral("6a"), QStringLiteral("01"));
        // At least once: an answer late on a loaded machine brings a repeat.
        const bool sent = waitUntil([&] { return manualCommandsTo(1) >= 1; }, kWaitMs);
        QVERIFY(sent);
        QTest::qWait(200);
        // Checked only after a pause, as a command sent to the wrong coordinator could still be
        // under way when the first one arrives.
        QCOMPARE(manualCommandsTo(2), 0);
        // Packets of coordinator 2 reach the packet log, not the panel.
        QVERIFY(waitUntil([&] { return countIn(logFile(QStringLiteral("communication")), QStringLiteral("C1110201")) >= 1; },
                          kWaitMs));
        auto *packets = window->panel()->findChild<QTextBrowser *>(QStringLiteral("connectionBrowser"));
        QVERIFY(!packets->toPlainText().contains(QStringLiteral("C1110201")));
        QVERIFY(packets->toPlainText().contains(QStringLiteral("C11101")));

        // The panel's own event line appears once, with the current coordinator's prefix.
        emit window->panel()->setNewEvent(QStringLiteral("Проверка панели"));
        QVERIFY(waitUntil([&] { return countIn(logFile(logName), QStringLiteral("Координатор 1: Проверка панели")) == 1; },
                          kWaitMs));
        QTest::qWait(200);
        // Counted without the prefix this time, so a copy under the name of coordinator 2 would be
        // found too.
        QCOMPARE(countIn(logFile(logName), QStringLiteral("Проверка панели")), 1);
        QCOMPARE(events->toPlainText().count(QStringLiteral("Проверка панели")), 1);
    }

    // Looks once and does not wait, so it suits dialogs that are open as soon as the click
    // returns. It gives null if no visible dialog has the title.
    QDialog *shownDialog(const QString &title) const
    {
        for (QDialog *d : window->findChildren<QDialog *>()) {
            if (d->isVisible() && d->windowTitle() == title)
                return d;
        }
        return nullptr;
    }
    QPushButton *buttonOf(QDialog *dialog, const QString &text) const
    {
        for (QPushButton *b : dialog->findChildren<QPushButton *>()) {
            if (b->text() == text)
                return b;
        }
        return nullptr;
    }

    // Calls the slot that takes scan results directly, without a scan: first with state 0 and no
    // addresses, then with state 1 and three.
    void scanProgress()
    {
        startWindow();
        const QList<quint8> none;
        QVERIFY(QMetaObject::invokeMethod(window.get(), "resultUpdateAddressList", Q_ARG(uchar, 0),
                                          Q_ARG(QList<quint8>, none)));
        auto *progress = window->findChild<QProgressDialog *>();
        QVERIFY(progress && progress->isVisible());
        QCOMPARE(progress->windowTitle(), QStringLiteral("Обновление списка координаторов"));
        QCOMPARE(progress->labelText(), QStringLiteral("Найдено: 0"));
        const QList<quint8> probing{2, 50, 128};
        QVERIFY(QMetaObject::invokeMethod(window.get(), "resultUpdateAddressList", Q_ARG(uchar, 1),
                                          Q_ARG(QList<quint8>, probing)));
        // Of the three addresses only two count as found; the last entry is the one still being
        // probed.
        QCOMPARE(progress->labelText(), QStringLiteral("Найдено: 2"));
        QCOMPARE(progress->value(), 50);
    }

    // With several coordinators the last one found ends up current, 9 in the first row. A scan
    // that finds none falls back to address 1, the same list a first start gives.
    void scan_data()
    {
        QTest::addColumn<QList<quint8>>("coordinators");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<int>("current");
        QTest::newRow("2 and 9") << QList<quint8>{2, 9} << false << QStringList{"2", "9"} << 9;
        QTest::newRow("none") << QList<quint8>{} << false << QStringList{"1"} << 1;
        QTest::newRow("7, cancelled after it") << QList<quint8>{7} << true << QStringList{"7"} << 7;
    }
    void scan()
    {
        QFETCH(QList<quint8>, coordinators);
        QFETCH(bool, cancel);
        QFETCH(QStringList, listed);
        QFETCH(int, current);
        // Address 0 is never probed: a loop without coordinators.
        first->coordinatorAddress = coordinators.isEmpty() ? 0 : coordinators.first();
        // mid(1) of an empty list is empty again, so the row without coordinators needs no case of
        // its own here, unlike the call of first() above.
        first->otherCoordinators = coordinators.mid(1);
        LinkTimings fast = shortTimings();
        // Every silent address costs two of these; a present one must be
        // answered within one by the simulator, which shares this busy thread.
        fast.answerTimeoutMs = 40;
        fast.keepTurnMs = 1;
        startWindow(fast);
        const QString logName = QFileInfo(ports()->currentText()).fileName();
        button("updateAddrButton")->click();
        // The question is open as soon as the click has returned; the scan itself waits for the
        // "Да" below.
        QDialog *confirm = shownDialog(QStringLiteral("Обновление списка координаторов"));
        QVERIFY(confirm);
        QVERIFY(confirm->findChild<QLabel *>()->text() == QStringLiteral("Вы уверены, что хотите обновить\nсписок координаторов?"));
        buttonOf(confirm, QStringLiteral("Да"))->click();
        QVERIFY(waitUntil([&] { return countIn(logFile(logName), QStringLiteral("Обновление списка координаторов: Старт")) == 1; },
                          kWaitMs));
        QProgressDialog *progress = window->findChild<QProgressDialog *>();
        QVERIFY(progress);
        if (cancel) {
            // Cancels only after one address was counted, so the row shows that a cancelled scan
            // keeps what it has found until then.
            QVERIFY(waitUntil([&] { return progress->labelText() == QStringLiteral("Найдено: 1"); }, kWaitMs));
            progress->cancel();
        }
        // At two timeouts of 40 ms, a hundred silent addresses alone take 8 s, so the end of a
        // scan gets a minute instead of the usual wait.
        QVERIFY(waitUntil([&] { return countIn(logFile(logName), QStringLiteral("Обновление списка координаторов: Завершено")) == 1; },
                          60000));
        QCOMPARE(addressTexts(), listed);
        QCOMPARE(button("openWindowButton")->isEnabled(), listed.size() > 1);
        QCOMPARE(button("deleteAddrButton")->isEnabled(), listed.size() > 1);
        QTRY_COMPARE_WITH_TIMEOUT(currentAddress(), current, kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(window->findChild<QProgressDialog *>() == nullptr, kWaitMs);
    }

    void ownWindow()
    {
        // Address 2 must answer too, because it takes over the panel when coordinator 1 moves into
        // a window of its own.
        first->otherCoordinators = {2};
        startWindow();
        addAddress(2);
        QTRY_COMPARE_WITH_TIMEOUT(currentAddress(), 1, kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(panelLabel("coordCurIDlabel").contains(QStringLiteral("123456")), kWaitMs);
        button("openWindowButton")->click();
        // The entry of coordinator 1 stays first among the connections even though its address
        // leaves the box. The QPointer is needed because the window frees itself when closed.
        QPointer<CoordWidget> own = window->coordConnections().first().coordWidget;
        QVERIFY(own);
        QVERIFY(own->isVisible());
        // Without a parent it is a top-level window, neither placed inside the main window nor
        // owned by it as a child.
        QVERIFY(own->parent() == nullptr);
        QCOMPARE(own->windowTitle(), QStringLiteral("V2.19. %1. Координатор 1").arg(ports()->currentText()));
        QCOMPARE(addressTexts(), QStringList{QStringLiteral("2")});
        QVERIFY(!button("openWindowButton")->isEnabled());
        QVERIFY(!button("deleteAddrButton")->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(currentAddress(), 2, kWaitMs);
        // Filled from what the connection knows.
        QTRY_VERIFY_WITH_TIMEOUT(own->findChild<QLabel *>(QStringLiteral("coordCurIDlabel"))->text().contains(QStringLiteral("123456")),
                                 kWaitMs);

        // Coordinator 2 is current by now, so this shows that a command follows the window it was
        // given in and not the choice in the box.
        emit own->manualCommand(0, 0, QStringLiteral("6a"), QStringLiteral("01"));
        QTRY_VERIFY_WITH_TIMEOUT(manualCommandsTo(1) >= 1, kWaitMs); // as above
        QCOMPARE(manualCommandsTo(2), 0);

        // Its relay dialog reads its own coordinator, which is not current.
        ReleConfig *rele = own->releConfigDialog();
        QCOMPARE(rele->windowTitle(), QStringLiteral("V2.19. %1. Координатор 1. Настройка реле").arg(ports()->currentText()));
        QTRY_VERIFY_WITH_TIMEOUT(releAction(own)->isVisible() && releAction(own)->isEnabled(), kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(first->stateRefreshes(1) >= 1, kWaitMs);
        releAction(own)->trigger();
        QTRY_VERIFY2_WITH_TIMEOUT(rele->isVisible(), qPrintable(dialogs->messageTexts().join(QLatin1Char('\n'))), kWaitMs);
        // Code 118 reads one relay record, and the address in byte 2 keeps reads of other
        // coordinators out of the count. A full read takes 8 relays * 8 records = 64 requests.
        int toFirst = 0;
        for (const QByteArray &r : first->decodedRequests())
            toFirst += quint8(r.at(5)) == 118 && quint8(r.at(2)) == 1 ? 1 : 0;
        QCOMPARE(toFirst, 64);

        // Closing brings the coordinator back into the box in front of 2, and makes it current
        // again.
        own->close();
        QTRY_VERIFY_WITH_TIMEOUT(own.isNull(), kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(addressTexts(), (QStringList{QStringLiteral("1"), QStringLiteral("2")}), kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(currentAddress(), 1, kWaitMs);
        QVERIFY(button("openWindowButton")->isEnabled());
    }

    // A coordinator recolours the link labels while current or while its own
    // window is open, and not once that window has closed.
    void ownWindowLinkLabels()
    {
        first->otherCoordinators = {2};
        startWindow();
        addAddress(2);
        QTRY_COMPARE_WITH_TIMEOUT(currentAddress(), 1, kWaitMs);
        const QString red = QStringLiteral("background-color: rgba(255, 0, 0, 80)");
        const QString green = QStringLiteral("background-color: rgba(0, 255, 0, 80)");
        auto *portLabel = child<QLabel>(QStringLiteral("PortLabel"));
        auto *addressLabel = child<QLabel>(QStringLiteral("addressLabel"));
        // Taken while coordinator 1 is current and used to the end of the test, through the
        // opening and closing of its window: the connection stays the same object.
        QPointer<ConnectionClass> one = window->coordConnections().first().connection;
        QTRY_COMPARE_WITH_TIMEOUT(addressLabel->styleSheet(), green, kWaitMs);
        button("openWindowButton")->click();
        QPointer<CoordWidget> own = window->coordConnections().first().coordWidget;
        QVERIFY(own);
        QTRY_COMPARE_WITH_TIMEOUT(currentAddress(), 2, kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(addressLabel->styleSheet(), green, kWaitMs);
        // Open: its state shows, though 2 is current.
        one->changeConnectionStatus(2);
        QTRY_COMPARE_WITH_TIMEOUT(portLabel->styleSheet(), red, kWaitMs);
        one->changeConnectionStatus(1);
        QTRY_COMPARE_WITH_TIMEOUT(addressLabel->styleSheet(), green, kWaitMs);
        QCOMPARE(portLabel->styleSheet(), QStringLiteral("default"));

        own->close();
        QTRY_VERIFY_WITH_TIMEOUT(own.isNull(), kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(currentAddress(), 1, kWaitMs);
        // The signal makes the choice, as a user's click would; the call after it only moves the
        // box to the same entry, since setCurrentIndex does not send activated. Index 1 is
        // coordinator 2.
        emit addresses()->activated(1);
        addresses()->setCurrentIndex(1);
        QTRY_COMPARE_WITH_TIMEOUT(currentAddress(), 2, kWaitMs);
        // 2, now current, shows its state (checking until its link answers).
        QTRY_COMPARE_WITH_TIMEOUT(addressLabel->styleSheet(), green, kWaitMs);
        // Neither current nor open: the labels keep showing 2.
        one->changeConnectionStatus(2);
        QTest::qWait(200); // a queued recolouring would have come by now
        QCOMPARE(portLabel->styleSheet(), QStringLiteral("default"));
        // 2's own state: answering, or checking where its link took an answer
        // late on a loaded machine.
        const QString yellow = QStringLiteral("background-color: rgba(255, 255, 0, 80)");
        QVERIFY2(addressLabel->styleSheet() == green || addressLabel->styleSheet() == yellow,
                 qPrintable(addressLabel->styleSheet()));
    }

    void anotherPortClosesTheWindows()
    {
        startWindow();
        addAddress(5);
        QTRY_COMPARE_WITH_TIMEOUT(currentAddress(), 1, kWaitMs);
        button("openWindowButton")->click();
        QPointer<CoordWidget> own = window->coordConnections().first().coordWidget;
        QVERIFY(own);
        const int other = ports()->findText(second->portPath());
        QVERIFY(other >= 0);
        // Shows the port in the box and then sends the signal of a user's choice, the same two
        // steps a real click would bring about.
        ports()->setCurrentIndex(other);
        QVERIFY(QMetaObject::invokeMethod(ports(), "activated", Q_ARG(QString, second->portPath())));
        QTRY_VERIFY_WITH_TIMEOUT(own.isNull(), kWaitMs);
        QTest::qWait(100); // a late refill of the list would show here
        QCOMPARE(addressTexts(), QStringList{QStringLiteral("1")});
        QCOMPARE(window->coordConnections().size(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(!second->decodedRequests().isEmpty(), kWaitMs);
    }


    // The relay action of a coordinator window, once the coordinator reported its loop board.
    QAction *releAction(CoordWidget *w) const
    {
        // Searched in the window handed in, so the same helper serves the panel and a
        // coordinator's own window.
        auto *action = w->findChild<QAction *>(QStringLiteral("releConfigAction"));
        if (!action)
            qFatal("no relay action");
        return action;
    }
    static QStringList listTexts(const QListWidget *w)
    {
        QStringList t;
        for (int i = 0; i < w->count(); ++i)
            t << w->item(i)->text();
        return t;
    }
    static void chooseRele(ReleConfig *dialog, int index)
    {
        auto *box = dialog->findChild<QComboBox *>(QStringLiteral("selectReleBox"));
        // The index alone sends no activated signal, so it is sent by hand; otherwise the dialog
        // would keep showing the relay chosen before.
        box->setCurrentIndex(index);
        emit box->activated(index);
    }
    static void addFirstAvailableEvent(ReleConfig *dialog)
    {
        auto *available = dialog->findChild<QListWidget *>(QStringLiteral("eventListWidget"));
        // Clears the selection first, so exactly one event is added, whatever was selected by an
        // earlier call.
        available->clearSelection();
        available->item(0)->setSelected(true);
        dialog->findChild<QPushButton *>(QStringLiteral("addEventButton"))->click();
    }

    void relayDialog()
    {
        // Each relay sets up one case: relay 1 has a gap between two used records, relay 3 has one
        // free record left, relay 4 holds event 77 and a configuration byte of 1.
        first->relayScripts[1][0] = relayRecord(5, false, {1});
        first->relayScripts[1][2] = relayRecord(23, false, {2});
        for (int e = 0; e < 7; ++e)
            first->relayScripts[3][e] = relayRecord(quint8(10 + e), false, {});
        first->relayScripts[4][0] = relayRecord(77, true, {3});
        first->relayConfig[4] = 0x01;
        startWindow();
        CoordWidget *panel = window->panel();
        ReleConfig *dialog = panel->releConfigDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Конфигуратор Morvane-ZEZ V2.19. Настройка реле"));
        QTRY_VERIFY_WITH_TIMEOUT(releAction(panel)->isVisible() && releAction(panel)->isEnabled(), kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(first->stateRefreshes(1) >= 1, kWaitMs);
        // Installed before the action is triggered, so the count at the moment of showing is not
        // missed.
        ShowWatch reads(dialog, *first, 118);
        releAction(panel)->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(dialog->isVisible(), kWaitMs);
        // The order is part of the check: relay by relay, and within each the records 0 to 7,
        // every request carrying relay and record as its two data bytes.
        QList<QByteArray> expected;
        for (int r = 0; r < 8; ++r)
            for (int e = 0; e < 8; ++e)
                expected.append(QByteArray(1, char(r)) + QByteArray(1, char(e)));
        QCOMPARE(requestsWithCode(*first, 118), expected);
        // All 64 answers are in before the dialog appears, so a user does not see a table read by
        // halves.
        QCOMPARE(reads.atShow, 64);

        const QStringList clipped = corvalde::testing::clippedTexts(dialog);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));

        // Records 0 and 2 in use: the added event lands in record 1.
        chooseRele(dialog, 1);
        addFirstAvailableEvent(dialog);
        QCOMPARE(int(dialog->configuration().scripts[1][1].event), 1);
        // Eight events: no more can be added.
        chooseRele(dialog, 3);
        auto *add = dialog->findChild<QPushButton *>(QStringLiteral("addEventButton"));
        // Seven records are used, so one more event fits; after it the eight are full and the
        // button has to go off by itself.
        QVERIFY(add->isEnabled());
        addFirstAvailableEvent(dialog);
        QVERIFY(!add->isEnabled());
        chooseRele(dialog, 4);
        // Event 77 has no name in the dialog. It is listed with its number and not dropped, so the
        // record remains visible to the user.
        QCOMPARE(listTexts(dialog->findChild<QListWidget *>(QStringLiteral("selectEventListWidget"))),
                 QStringList{QStringLiteral("Неизвестное (77)")});
        QVERIFY(dialog->findChild<QCheckBox *>(QStringLiteral("inversionCheckBox"))->isChecked());

        // Factory settings, then "Записать": the coordinator holds the factory table.
        ShowWatch writes(dialog, *first, 119);
        dialog->findChild<QAction *>(QStringLiteral("defaultAction"))->trigger();
        dialog->findChild<QAction *>(QStringLiteral("writeAction"))->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->isVisible(), kWaitMs);
        // The dialog stays open until the last record is written; hiding any earlier would give a
        // smaller count.
        QCOMPARE(writes.atHide, 64);
        QCOMPARE(requestsWithCode(*first, 119).size(), 64);
        const QList<int> alarm{3, 16, 21};
        const QList<int> alarmAndCoordinator{0, 3, 16, 21};
        // Holds the used records alone, keyed by relay and record: relay 6, record 1 has the key 6
        // * 8 + 1 = 49.
        QHash<int, QByteArray> table; // relay * 8 + record
        table.insert(0 * 8 + 0, relayRecord(42, true, alarm));
        table.insert(1 * 8 + 0, relayRecord(43, true, {3}));
        table.insert(2 * 8 + 0, relayRecord(3, true, alarm));
        table.insert(2 * 8 + 1, relayRecord(5, true, alarmAndCoordinator));
        table.insert(3 * 8 + 0, relayRecord(1, true, alarmAndCoordinator));
        table.insert(4 * 8 + 0, relayRecord(51, true, alarm));
        table.insert(5 * 8 + 0, relayRecord(52, true, {3}));
        table.insert(6 * 8 + 0, relayRecord(4, true, alarm));
        table.insert(6 * 8 + 1, relayRecord(14, true, alarmAndCoordinator));
        for (int r = 0; r < 8; ++r) {
            // Relay 7 alone ends with a configuration byte of 1. Relay 4 was started with 1, so
            // its 0 shows that the old value is overwritten as well.
            QCOMPARE(int(first->relayConfig[r]), r == 7 ? 1 : 0);
            // A key absent from the table stands for 64 zero bytes, so records that held events
            // before, such as relay 1, record 2, have to be cleared in the coordinator.
            for (int e = 0; e < 8; ++e)
                QCOMPARE(first->relayScripts[r][e].toHex(), table.value(r * 8 + e, QByteArray(64, '\0')).toHex());
        }
        QVERIFY(dialog->isEnabled());
    }

    // The two ways a read can fail: an error answer to the first request, or a coordinator that
    // falls silent in the middle.
    void relayDialogStops_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("refused") << true;
        QTest::newRow("unanswered") << false;
    }
    void relayDialogStops()
    {
        QFETCH(bool, refused);
        first->relayScripts[6][0] = relayRecord(41, true, {0});
        if (refused)
            first->commandAnswers.insert(118, QByteArray::fromHex("01"));
        else
            connect(first.get(), &LoopCoordinatorSim::answerSent, this, [this] {
                // Silence sets in once the eleventh read is answered, so the twelfth stays open
                // and the message has to report 11 records. The refused read stops at the first
                // request and reports 0.
                if (requestsWithCode(*first, 118).size() == 11)
                    first->setFault(LoopCoordinatorSim::Fault::Silence);
            });
        startWindow();
        CoordWidget *panel = window->panel();
        ReleConfig *dialog = panel->releConfigDialog();
        QTRY_VERIFY_WITH_TIMEOUT(releAction(panel)->isVisible() && releAction(panel)->isEnabled(), kWaitMs);
        const QString logName = QFileInfo(ports()->currentText()).fileName();
        QTRY_COMPARE_WITH_TIMEOUT(countIn(logFile(logName), QStringLiteral("Координатор 1: Соединение: норма")), 1, kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(first->stateRefreshes(1) >= 1, kWaitMs);
        releAction(panel)->trigger();
        // A longer wait than usual, as an unanswered request is first repeated before the link
        // gives up.
        QTRY_VERIFY_WITH_TIMEOUT(!dialogs->messageTexts().isEmpty(), 30000);
        const QString text = dialogs->messageTexts().first();
        QVERIFY2(text.startsWith(QStringLiteral("Чтение конфигурации реле остановлено: ")), qPrintable(text));
        if (refused)
            QCOMPARE(text, QStringLiteral("Чтение конфигурации реле остановлено: Ошибка: недопустимые параметры.\n"
                                          "Считано записей: 0 из 64."));
        else
            QVERIFY2(text.endsWith(QStringLiteral("Считано записей: 11 из 64.")), qPrintable(text));
        QCOMPARE(dialog->sequence(), ReleConfig::Sequence::None);
        QVERIFY(dialog->isEnabled());
        QVERIFY(!dialog->isVisible()); // never read whole, so never shown

        // Usable again: a new read completes once the coordinator answers.
        disconnect(first.get(), &LoopCoordinatorSim::answerSent, this, nullptr);
        first->commandAnswers.remove(118);
        first->setFault(LoopCoordinatorSim::Fault::None);
        // After the silence the link has to recover before a new read makes sense; the second line
        // about a normal connection marks that. A refusal does not break the link, so nothing is
        // awaited there.
        if (!refused)
            QTRY_COMPARE_WITH_TIMEOUT(countIn(logFile(logName), QStringLiteral("Координатор 1: Соединение: норма")), 2,
                                      30000);
        QTRY_VERIFY_WITH_TIMEOUT(releAction(panel)->isEnabled(), kWaitMs);
        // The link came back and read the device list again: its state refresh goes out first.
        QTRY_VERIFY_WITH_TIMEOUT(first->stateRefreshes(1) >= (refused ? 1 : 2), 30000);
        releAction(panel)->trigger();
        QTRY_VERIFY2_WITH_TIMEOUT(dialog->isVisible(), qPrintable(dialogs->messageTexts().join(QLatin1Char('\n'))), 30000);
        // Record 0 of relay 6 had not been reached by either failed read, so its event shows that
        // the second read went through the table.
        QCOMPARE(int(dialog->configuration().scripts[6][0].event), 41);
        // Still the one message of the first failure: the repeated read reported nothing.
        QCOMPARE(dialogs->messageTexts().size(), 1);
    }

    // Another coordinator made current ends the panel's relay read: nothing
    // of it reaches the coordinator now current.
    void relayReadEndsWhenAnotherIsChosen()
    {
        first->otherCoordinators = {2};
        startWindow();
        addAddress(2);
        QTRY_COMPARE_WITH_TIMEOUT(currentAddress(), 1, kWaitMs);
        CoordWidget *panel = window->panel();
        ReleConfig *dialog = panel->releConfigDialog();
        QTRY_VERIFY_WITH_TIMEOUT(releAction(panel)->isVisible() && releAction(panel)->isEnabled(), kWaitMs);
        // Both coordinators must have had their refresh, so that a request seen at coordinator 2
        // later on could only come from the relay read.
        QTRY_VERIFY_WITH_TIMEOUT(first->stateRefreshes(1) >= 1 && first->stateRefreshes(2) >= 1, kWaitMs);
        const auto relayReads = [&](int coordinator) {
            int n = 0;
            for (const QByteArray &r : first->decodedRequests())
                n += quint8(r.at(5)) == 118 && quint8(r.at(2)) == coordinator ? 1 : 0;
            return n;
        };
        connect(first.get(), &LoopCoordinatorSim::answerSent, this, [&] {
            // Changes the choice from inside the simulator's signal, in the middle of the read.
            // The test for the current address keeps it from being chosen again while coordinator
            // 1 still stands at five reads.
            if (relayReads(1) == 5 && currentAddress() == 1) {
                emit addresses()->activated(1);
                addresses()->setCurrentIndex(1);
            }
        });
        releAction(panel)->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!dialogs->messageTexts().isEmpty(), kWaitMs);
        QVERIFY2(dialogs->messageTexts().first().startsWith(
                     QStringLiteral("Чтение конфигурации реле остановлено: выбран другой координатор.")),
                 qPrintable(dialogs->messageTexts().first()));
        QCOMPARE(dialog->sequence(), ReleConfig::Sequence::None);
        QVERIFY(dialog->isEnabled());
        QTest::qWait(300); // a request sent on would have reached the simulator by now
        QCOMPARE(relayReads(2), 0);
        // Five reads were answered before the change; a sixth may have been on its way already.
        QVERIFY(relayReads(1) <= 6);
        QCOMPARE(dialogs->messageTexts().size(), 1);
    }

    // Chooses the text among the actions of the model's own settings menu for the address.
    bool chooseModelAction(ModelClass *model, quint8 address, const QString &text)
    {
        // The model hands out its menu through a signal while settingsMenuRequested runs, so the
        // list is filled when that call returns. The connection is cut right after, as it refers
        // to this local list.
        QList<addMenuRequested_t> menus;
        const auto c = connect(model, &ModelClass::addActionsSettingsMenu, this,
                               [&](addMenuRequested_t m) { menus.append(m); });
        model->settingsMenuRequested(address);
        disconnect(c);
        // value(0) gives an empty entry if no menu came, so the loop ends at once and the function
        // reports false.
        for (const auto &entry : menus.value(0).actions) {
            if (entry.action && entry.action->text() == text) {
                entry.action->trigger();
                return true;
            }
        }
        return false;
    }
    // The window that shows coordinator 1: the panel, or its own window
    // ("Открыть" beside coordinator 2, which becomes current).
    CoordWidget *showingWindow(bool ownWindow)
    {
        if (!ownWindow)
            return window->panel();
        // Coordinator 2 is added only so that the first can leave the panel. It need not answer:
        // being current is enough here, and the callers do not simulate it.
        addAddress(2);
        if (!waitUntil([&] { return currentAddress() == 1; }, kWaitMs))
            return nullptr;
        button("openWindowButton")->click();
        if (!waitUntil([&] { return currentAddress() == 2; }, kWaitMs))
            return nullptr;
        return window->coordConnections().first().coordWidget;
    }

    // The shock detector's settings dialog, reached through the main window's own routes.
    void shockDialog_data()
    {
        QTest::addColumn<bool>("ownWindow");
        QTest::newRow("panel") << false;
        QTest::newRow("own window") << true;
    }
    void shockDialog()
    {
        QFETCH(bool, ownWindow);
        constexpr quint8 kShock = 9;
        // fromHex skips the spaces, which merely group the digits. The device has to be known to
        // the simulator before the window starts and reads the list.
        first->devices.insert(kShock, QByteArray::fromHex("0903e90300003001011600 01"));
        first->shockSettings.insert(kShock, QByteArray::fromHex("1f0a045e"));
        // Under the computer's control (PCC): what a state refresh reads and what the event below says.
        const QByteArray underControl = QByteArray::fromHex("00000000a4") + QByteArray(10, '\0');
        first->deviceStates.insert(kShock, underControl);
        startWindow();
        ModelWork *work = window->coordConnections().first().modelWork;
        // The simulator has two devices of its own; the third is the one inserted above.
        QTRY_COMPARE_WITH_TIMEOUT(work->devices().size(), 3, kWaitMs);
        // The link's own state refresh goes out first: a command sent before it would be overwritten by it.
        QTRY_VERIFY_WITH_TIMEOUT(first->stateRefreshes(1) >= 1, kWaitMs);
        // Connected before the status is queued, so the event it leads to cannot be missed.
        QSignalSpy events(work, &ModelWork::setNewEvent);
        first->queueDeviceStatus(kShock, underControl);
        // Looks through all events collected so far, because those of other devices may come
        // before or between.
        QTRY_VERIFY_WITH_TIMEOUT(std::any_of(events.cbegin(), events.cend(), [](const QList<QVariant> &e) {
            return e.at(0).toString().startsWith(QStringLiteral("Адрес 9. Grelt-А(3): "));
        }), kWaitMs);
        CoordWidget *shown = showingWindow(ownWindow);
        QVERIFY(shown);
        QVERIFY(chooseModelAction(work->modelObject(3), kShock, QStringLiteral("Чувств. ПК")));
        GreltASettingsDialog *dialog = shown->greltASettingsDialog();
        QTRY_VERIFY_WITH_TIMEOUT(dialog->isVisible(), kWaitMs);
        // In the panel row this is the very dialog just shown. In the other row it is a second
        // one, which must stay hidden although both windows belong to the same program.
        QCOMPARE(window->panel()->greltASettingsDialog()->isVisible(), !ownWindow);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Адрес 9. Настройка чувствительности"));
        dialog->findChild<QPushButton *>(QStringLiteral("resetButton"))->click();
        dialog->findChild<QPushButton *>(QStringLiteral("saveButton"))->click();
        // The reset changes only the dialog, and saving sends it: the coordinator goes from 1f 0a
        // 04 5e to 00 00 00 05.
        QTRY_COMPARE_WITH_TIMEOUT(first->shockSettings.value(kShock), QByteArray::fromHex("00000005"), kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->isVisible(), kWaitMs);
    }

    // The output block's settings dialog, read and written through the main window's routes.
    void outputDialog_data()
    {
        QTest::addColumn<bool>("ownWindow");
        QTest::newRow("panel") << false;
        QTest::newRow("own window") << true;
    }
    void outputDialog()
    {
        QFETCH(bool, ownWindow);
        constexpr quint8 kBlock = 9;
        first->devices.insert(kBlock, QByteArray::fromHex("0913d3040000 0101 0116 00 0f"));
        first->outputConfig.insert(kBlock, QByteArray::fromHex("191e0105c00001020f"));
        startWindow();
        ModelWork *work = window->coordConnections().first().modelWork;
        QTRY_COMPARE_WITH_TIMEOUT(work->devices().size(), 3, kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(first->stateRefreshes(1) >= 1, kWaitMs); // as above
        CoordWidget *shown = showingWindow(ownWindow);
        QVERIFY(shown);
        QVERIFY(chooseModelAction(work->modelObject(19), kBlock, QStringLiteral("Конфигурирование")));
        ZflSettingsDialog *dialog = shown->zflSettingsDialog();
        QTRY_VERIFY_WITH_TIMEOUT(dialog->isVisible(), kWaitMs);
        QCOMPARE(window->panel()->zflSettingsDialog()->isVisible(), !ownWindow);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Адрес 9. Конфигурирование"));
        auto *time = dialog->findChild<QSpinBox *>(QStringLiteral("timeSpinBox_4"));
        // The fourth time comes from the eighth byte of the stored configuration, 02. After the
        // change to 9 the same byte alone has to differ: 19 1e 01 05 c0 00 01 09 0f.
        QCOMPARE(time->value(), 2);
        time->setValue(9);
        dialog->findChild<QPushButton *>(QStringLiteral("setButton"))->click();
        QTRY_COMPARE_WITH_TIMEOUT(first->outputConfig.value(kBlock).toHex(), QByteArray("191e0105c00001090f"), kWaitMs);
        QVERIFY(!dialog->isVisible());
    }

    void firmwareResultOfCoordinatorTwoAppearsOnce()
    {
        first->otherCoordinators = {2};
        startWindow();
        addAddress(2);
        QTRY_COMPARE_WITH_TIMEOUT(currentAddress(), 1, kWaitMs);
        emit addresses()->activated(1);
        addresses()->setCurrentIndex(1);
        QTRY_COMPARE_WITH_TIMEOUT(currentAddress(), 2, kWaitMs);
        // Entry 1 belongs to coordinator 2, which the address check below confirms before the
        // signal is sent on its behalf.
        ConnectionStateMachine *link = window->coordConnections().at(1).stateMachine;
        QVERIFY(link);
        QCOMPARE(int(window->coordConnections().at(1).address), 2);
        // As the link reports a finished transfer.
        QVERIFY(QMetaObject::invokeMethod(link, "resultUpdateFirmware", Qt::DirectConnection, Q_ARG(uchar, 2),
                                          Q_ARG(uchar, 0)));
        // The address 2 and result 0 of the call above have to appear as one line with the
        // coordinator's prefix, both in the log and in the panel.
        const QString logName = QFileInfo(ports()->currentText()).fileName();
        const QString line = QStringLiteral("Координатор 2: Загрузка ПО: успешно загружено");
        QTRY_COMPARE_WITH_TIMEOUT(countIn(logFile(logName), line), 1, kWaitMs);
        auto *events = window->panel()->findChild<QTextBrowser *>(QStringLiteral("eventBrowser"));
        QTRY_COMPARE_WITH_TIMEOUT(events->toPlainText().count(line), 1, kWaitMs);
        QTest::qWait(200); // a second copy would follow by now
        // Counted without the prefix, so a copy passed on under another coordinator's name would
        // not go unnoticed.
        QCOMPARE(countIn(logFile(logName), QStringLiteral("Загрузка ПО: успешно загружено")), 1);
        QCOMPARE(events->toPlainText().count(QStringLiteral("Загрузка ПО: успешно загружено")), 1);
    }

    // The chosen port disappears: the next refresh chooses the first port and starts over at address 1.
    void chosenPortDisappears()
    {
        startWindow();
        QCOMPARE(ports()->currentText(), first->portPath());
        addAddress(5);
        QCOMPARE(window->coordConnections().size(), 2);
        const QString gone = first->portPath();
        // The port goes away, but its number stays taken while the window keeps trying it.
        heldSlave = ::open(gone.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        QVERIFY(heldSlave >= 0);
        // Done after the open above, because the port can only be opened while its simulator
        // exists. From here on the first simulator is null and must not be used.
        first.reset();
        qputenv(corvalde::kExtraPortsVariable, second->portPath().toLocal8Bit());
        // Asked after the variable has changed, so this is the first port of the new list: the
        // second simulator's, or one of the machine's own.
        const QString expected = corvalde::availablePortNames().value(0);
        child<QPushButton>(QStringLiteral("UpdateBut"))->click();
        QTRY_COMPARE_WITH_TIMEOUT(ports()->currentText(), expected, kWaitMs);
        QCOMPARE(ports()->findText(gone), -1);
        QCOMPARE(addressTexts(), QStringList{QStringLiteral("1")});
        QCOMPARE(window->coordConnections().size(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(currentAddress(), 1, kWaitMs);
        // Unlike choosing the same port again, a different port starts its own log, named after
        // the new port.
        QTRY_COMPARE_WITH_TIMEOUT(
            countIn(logFile(QFileInfo(expected).fileName()), QStringLiteral("Старт записи в лог ") + expected), 1,
            kWaitMs);
        if (expected == second->portPath())
            QTRY_VERIFY_WITH_TIMEOUT(!second->decodedRequests().isEmpty(), kWaitMs);
    }

    // A refresh that finds no port clears the box and leaves the connections running.
    void portsGoneWhileRunning()
    {
        startWindow();
        const QString port = ports()->currentText();
        const QString logName = QFileInfo(port).fileName();
        QTRY_COMPARE_WITH_TIMEOUT(countIn(logFile(logName), QStringLiteral("Старт записи в лог ") + port), 1, kWaitMs);
        // Hands the slot an empty list, as a refresh without ports would, while the simulator's
        // port in fact goes on working.
        QVERIFY(QMetaObject::invokeMethod(window.get(), "portsChanged", Q_ARG(QStringList, QStringList())));
        QCOMPARE(ports()->count(), 0);
        QCOMPARE(window->coordConnections().size(), 1);
        QCOMPARE(addressTexts(), QStringList{QStringLiteral("1")});
        // Requests that keep coming after the list was emptied show that the link still runs on
        // its port.
        const int before = first->decodedRequests().size();
        QTRY_VERIFY_WITH_TIMEOUT(first->decodedRequests().size() > before, kWaitMs);
        // The ports come back: the saved or first port is chosen again, at address 1.
        const QStringList back{port, second->portPath()};
        // Watches the connection object itself: the new list holds the same port, so neither the
        // box nor the address list would show a restart.
        QPointer<ConnectionClass> old = window->coordConnections().first().connection;
        QVERIFY(QMetaObject::invokeMethod(window.get(), "portsChanged", Q_ARG(QStringList, back)));
        QCOMPARE(ports()->currentText(), port);
        QCOMPARE(ports()->count(), 2);
        QCOMPARE(window->coordConnections().size(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(old.isNull(), kWaitMs); // started over
        const int restart = first->decodedRequests().size();
        QTRY_VERIFY_WITH_TIMEOUT(first->decodedRequests().size() > restart, kWaitMs);
    }

    void noPortAtAll()
    {
        if (!corvalde::systemPortNames().isEmpty())
            QSKIP("the machine has serial ports of its own");
        qputenv(corvalde::kExtraPortsVariable, QByteArray());
        // Built by hand because startWindow waits for a port to be listed, which does not happen
        // here.
        window = std::make_unique<MonitorWidget>(nullptr, shortTimings());
        window->show();
        QTest::qWait(300); // the first refresh has long come back by now
        QCOMPARE(ports()->count(), 0);
        QCOMPARE(addresses()->count(), 0);
        QVERIFY(window->coordConnections().isEmpty());
        QVERIFY(!button("openWindowButton")->isEnabled());
        QStringList logs = QDir::current().entryList({QStringLiteral("*_log.txt")}, QDir::Files);
        // The packet log is left out as it belongs to no port; any other log would mean that a
        // port was started.
        logs.removeAll(QStringLiteral("communication_log.txt"));
        QCOMPARE(logs, QStringList());
        QVERIFY(first->decodedRequests().isEmpty() && second->decodedRequests().isEmpty());
        // Quitting writes an empty port.
        dialogs->pushChoice(1);
        window->close();
        const corvalde::IniFile ini(QStringLiteral("MonitorSettings.ini"));
        // Tells an empty entry from a missing one: the key has to exist, and the default "x" would
        // come back if its value were not read.
        QVERIFY(ini.valueExists(QStringLiteral("Config"), QStringLiteral("Port")));
        QCOMPARE(ini.readString(QStringLiteral("Config"), QStringLiteral("Port"), QStringLiteral("x")), QString());
    }

    void builtProgramConnects()
    {
        // The program runs in its own folder with its own settings and logs, apart from the
        // directory this test process works in.
        TempFolder folder;
        if (!corvalde::systemPortNames().isEmpty()) {
            corvalde::IniFile ini(folder.filePath(QStringLiteral("MonitorSettings.ini")));
            QVERIFY(ini.writeString(QStringLiteral("Config"), QStringLiteral("Port"), first->portPath()));
        }
        corvalde::ChildProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Set for the child alone and offering just the first simulator's port; the variable of
        // the test process stays as init left it.
        env.insert(QLatin1String(corvalde::kExtraPortsVariable), first->portPath());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(folder.path());
        program.start(corvalde::testing::builtProgram(QStringLiteral("Varnock")), QStringList());
        QVERIFY(program.waitForStarted(kWaitMs));
        // A reader of its own, since logFile looks in the current directory and not in the folder
        // the program runs in.
        auto read = [&](const QString &name) {
            QFile f(folder.filePath(name + QStringLiteral("_log.txt")));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const QString logName = QFileInfo(first->portPath()).fileName();
        // The simulator lives in this process, so the wait must keep its event loop turning; a
        // plain sleep would leave the program without answers.
        const bool connected = waitUntil(
            [&] {
                const QByteArray events = read(logName);
                return countIn(events, QStringLiteral("Старт записи в лог ") + first->portPath()) == 1
                       && countIn(events, QStringLiteral("Координатор 1: Соединение: норма")) == 1
                       && countIn(read(QStringLiteral("communication")), QStringLiteral("C1110100026104BECA (57600)")) >= 1;
            },
            kWaitMs);
        // Ended before the result is judged, so a failed check leaves no program running, and its
        // error output is complete when it is printed.
        program.kill();
        program.waitForFinished(kWaitMs);
        QVERIFY2(connected, program.readAllStandardError().constData());
    }
};

// Also passes the function that sets the application's font, as the checks for clipped texts
// depend on the font in use.
CORVALDE_PROGRAM_TEST_MAIN(TestVarnockMonitor, setVarnockApplicationFont)
#include "tst_varnock_monitor.moc"
