/*
 * Runs the real TForm1 against a simulated panel and extender and judges it by the requests the
 * simulator took, the form's log and title, its message boxes and the settings file left behind.
 * init prepares a temporary current folder, scripted dialogs and the simulator's port. A test then
 * shapes the simulator, calls runSim and opens the form, which does its handshake while opening
 * and polls from a timer afterwards. From runSim on, the simulator's changing state is reached
 * through onSim. cleanup takes the form down first and the simulator after it.
 */
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QThread>

#include <memory>

#include "common/serial/serialports.h"
#include "testing/sim/extender/extendersim.h"
#include "testing/support/clippedtexts.h"
#include "testing/support/diskfaults.h"
#include "testing/support/scripteddialogs.h"
#include "testing/support/signalwait.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"
#include "testing/support/windowfit.h"
#include "tollend/comport.h"
#include "tollend/tform1.h"

using corvalde::sim::ExtenderSim;
using corvalde::sim::SimDevice;
using corvalde::testing::FullDisk;
using corvalde::testing::ScriptedDialogs;
using corvalde::testing::settle;
using corvalde::testing::TempFolder;
using corvalde::testing::waitUntil;

namespace {

constexpr int kPollMs = 100; // shortened poll interval
// The log's time of day as a regular expression. Hours may have one digit, so 9:05:07 and 12:05:07
// both match.
const QString kTime = QStringLiteral("\\d{1,2}:\\d{2}:\\d{2}");

QString blanks(int n)
{
    return QString(n, QLatin1Char(' '));
}

// Notes every pause and sleeps four times as long for real, so that the
// simulator's whole answer is in before the first look even on a loaded
// machine; the schedule under test is the one noted.
class RecordingSleeper : public corvalde::Clock
{
public:
    void sleep(int ms) override
    {
        pauses.append(ms);
        corvalde::Clock::sleep(4 * ms);
    }
    // The pauses as asked for, not as slept, in order: first those of the handshake, then those of
    // each exchange.
    QList<int> pauses;
};

// Answers like ScriptedDialogs, but keeps events running for a while first, as
// a real message box's own event loop does.
class ModalDialogs : public ScriptedDialogs
{
public:
    QMessageBox::StandardButton message(QWidget *parent, Icon icon, const QString &title, const QString &text,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton) override
    {
        // The text is noted first and the events run afterwards, for 4 * 100 = 400 ms. That leaves
        // room for several poll ticks while the form is still inside its message call.
        const auto answer = ScriptedDialogs::message(parent, icon, title, text, buttons, defaultButton);
        settle(4 * kPollMs);
        return answer;
    }
};

} // namespace

// The tool against a simulated panel and extender. The simulator runs in its
// own thread because the tool blocks its thread for every exchange.
class TestTollendWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempFolder> dir;
    QString oldCurrent;
    QThread simThread;
    // Owned by hand and without a parent, since a QObject with a parent cannot be moved to another
    // thread. cleanup deletes it once it is back in the main thread.
    ExtenderSim *sim = nullptr;
    std::unique_ptr<TForm1> form;
    std::unique_ptr<ScriptedDialogs> dialogs;

    // Runs f in the simulator's thread and waits for it to finish, which is why callers may
    // capture locals by reference. Use it only after runSim: while the simulator still lives in
    // the calling thread, a blocking queued call would deadlock, and before that thread's event
    // loop runs nobody would take the call.
    template <class F>
    void onSim(F f)
    {
        QMetaObject::invokeMethod(sim, f, Qt::BlockingQueuedConnection);
    }
    // The list is copied in the simulator's own thread, so it is not read while a request is being
    // added. Callers get a snapshot that does not grow.
    QList<ExtenderSim::Request> requests()
    {
        QList<ExtenderSim::Request> r;
        onSim([&] { r = sim->decodedRequests; });
        return r;
    }
    QList<ExtenderSim::Request> requestsOf(quint8 command)
    {
        QList<ExtenderSim::Request> r;
        for (const auto &q : requests()) {
            if (q.command == command)
                r.append(q);
        }
        return r;
    }
    int acknowledgements()
    {
        int n = 0;
        onSim([&] { n = sim->acknowledgements(); });
        return n;
    }
    // Waits until the panel has gone over to pass-through, and gives what it
    // took before. The closing 'X' needs no answer: the window is connected
    // before the panel has read it.
    bool panelPassedThrough(QByteArray *panel)
    {
        bool through = false;
        return waitUntil([&] {
            // Bytes and flag are fetched in one call, so the bytes handed back belong to the
            // moment the flag was seen.
            onSim([&] {
                *panel = sim->panelBytes;
                through = sim->passThrough;
            });
            return through;
        });
    }
    // Call it before openForm, because the form reads the file while it opens.
    void writeSettings(const QByteArray &content) { dir->writeFile(QStringLiteral("configurator.ini"), content); }
    // The first look at the answer comes later than on a real line, so that a
    // busy machine cannot make the simulator seem silent.
    void openForm(int handshakeWaitMs = ExchangeTiming().handshakeWaitMs, int answerFirstWaitMs = 100,
                  corvalde::Clock *sleeper = nullptr)
    {
        // The handshake is over when openForm returns, so tests can check title and port at once.
        // Polls need the event loop and come while a test waits. Tests whose handshake is bound to
        // fail pass a short wait, as each of its tries costs that long.
        ExchangeTiming t;
        t.clock = sleeper;
        t.pollIntervalMs = kPollMs;
        t.handshakeWaitMs = handshakeWaitMs;
        t.answerFirstWaitMs = answerFirstWaitMs;
        form = std::make_unique<TForm1>(t);
        form->show();
    }
    // Searches the whole log again on each try until the time is up. The pattern has no multiline
    // option, so ^ is the start of the whole log and not of a line, and a leading ^\\n expects the
    // log to open with a line break.
    bool logMatches(const QString &pattern, int ms = 4000)
    {
        const QRegularExpression re(pattern);
        return waitUntil([&] { return re.match(form->Memo1->toPlainText()).hasMatch(); }, ms);
    }
    QByteArray hexOf(const QByteArray &b) { return b.toHex(' ').toUpper(); }
    // Tests set the simulator up first, then call this.
    void runSim()
    {
        // Only the thread an object lives in may move it elsewhere, so the move is made here, from
        // the main thread. What a test sets directly on the simulator has to be set before this.
        sim->moveToThread(&simThread);
        simThread.start();
    }

private slots:
    void initTestCase() { QVERIFY(corvalde::testing::setScreenSize(corvalde::testing::kSmallScreen)); }

    // The form takes its settings file from the current folder and its default port from the
    // environment, so both are set before any form exists. Tests that need another default port
    // overwrite the variable before openForm.
    void init()
    {
        dir = std::make_unique<TempFolder>();
        QVERIFY(dir->isValid());
        oldCurrent = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir->path()));
        dialogs = std::make_unique<ScriptedDialogs>();
        sim = new ExtenderSim;
        QString error;
        QVERIFY2(sim->start(&error), qPrintable(error));
        qputenv(corvalde::kExtraPortsVariable, sim->portPath().toLocal8Bit());
    }
    // The form goes first, while its port and dialogs still exist, since closing can show a
    // message. The simulator is deleted only after its thread has ended, and the current folder is
    // restored before the temporary one is removed.
    void cleanup()
    {
        if (form)
            form->close();
        form.reset();
        if (simThread.isRunning()) {
            // The simulator has to be moved back by the thread it lives in, so the move is sent
            // there. Afterwards it belongs to the main thread again and can be deleted from here.
            onSim([this] { sim->moveToThread(QCoreApplication::instance()->thread()); });
            simThread.quit();
            QVERIFY(simThread.wait(5000));
        }
        delete sim;
        sim = nullptr;
        dialogs.reset();
        QDir::setCurrent(oldCurrent);
        dir.reset();
        qunsetenv(corvalde::kExtraPortsVariable);
    }

    // A port with nothing behind it, at first start (the default port) or
    // stored by an earlier run: every exchange reports the port, and the port
    // menu offers the simulator's port; choosing it runs the handshake at once
    // and the polls that follow are answered.
    void portWithoutDeviceAndTheChosenPort_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::newRow("first start") << false;
        QTest::newRow("stale stored port") << true;
    }

    void portWithoutDeviceAndTheChosenPort()
    {
        QFETCH(bool, stored);
        const QString gone = corvalde::testing::missingPort(QStringLiteral("corvalde-gone-port"));
        // A stored name takes precedence over the default, so this row leaves the variable at the
        // simulator's port and the form must still open the missing one.
        if (stored)
            writeSettings(gone.toLocal8Bit());
        else // the first extra port is the default off Windows
            qputenv(corvalde::kExtraPortsVariable, (gone + QLatin1Char(':') + sim->portPath()).toLocal8Bit());
        runSim();
        openForm(10);
        const QString expected = stored ? gone : corvalde::defaultPortName();
        // On Windows the default is COM1 whatever the variable says, so only there does the first
        // start not use the missing port.
        if (!stored && corvalde::kThisPortPlatform == corvalde::PortPlatform::Windows)
            QCOMPARE(expected, QStringLiteral("COM1"));
        else
            QCOMPARE(expected, gone);
        QCOMPARE(form->PortName, expected);
        QCOMPARE(dir->readFile(QStringLiteral("configurator.ini")), expected.toLocal8Bit());
        QCOMPARE(form->ComPortName->title(), expected);
        QCOMPARE(form->windowTitle(), QStringLiteral("not connected"));
        // The message appears twice because polling goes on after a failed exchange; each attempt
        // reports the port again.
        QVERIFY(logMatches(QStringLiteral("^\\nпроблема с портом\\nпроблема с портом")));
        QVERIFY(requests().isEmpty());
        QVERIFY(form->Button2->isHidden() && !form->Button2->isEnabled());
        QVERIFY(form->Button4->isHidden() && !form->Button4->isEnabled());

        QAction *pty = nullptr;
        for (QAction *a : form->ExtraPorts) {
            if (a->text() == sim->portPath())
                pty = a;
        }
        QVERIFY2(pty, "the extra port is offered in the port menu");
        pty->trigger();
        QCOMPARE(form->ComPortName->title(), sim->portPath());
        // The handshake runs inside trigger(), so the flag is checked without waiting. The panel
        // may not have read the closing byte yet, so its bytes are waited for below.
        QVERIFY(form->ConnectedFlag);
        QCOMPARE(form->windowTitle(), QStringLiteral("connected"));
        QByteArray panel;
        QVERIFY(panelPassedThrough(&panel));
        QVERIFY(panel.startsWith('H'));
        QVERIFY(panel.endsWith('X'));
        QVERIFY(waitUntil([&] { return acknowledgements() >= 1; }));
        QCOMPARE(requests().at(0).command, quint8(3)); // the poll
        form->close();
        QCOMPARE(dir->readFile(QStringLiteral("configurator.ini")), sim->portPath().toLocal8Bit());
    }

    // Off Windows the menu lists the ports this system has, not COM1..COM7.
    void portMenuListsThisSystemsPorts()
    {
        runSim();
        writeSettings(sim->portPath().toLocal8Bit());
        openForm();
        QStringList listed;
        for (QAction *a : form->ComPortName->actions()) {
            if (a->isVisible() && !a->isSeparator())
                listed.append(a->text());
        }
        QStringList expected = corvalde::availablePortNames();
        // On Windows COM1 to COM7 are listed whether present or not, and other ports follow
        // without repeats. With COM3 and COM9 available the list is COM1 to COM7, then COM9;
        // elsewhere it is just what the system reports.
        if (corvalde::kThisPortPlatform == corvalde::PortPlatform::Windows) {
            const QStringList fixed = {QStringLiteral("COM1"), QStringLiteral("COM2"), QStringLiteral("COM3"),
                                       QStringLiteral("COM4"), QStringLiteral("COM5"), QStringLiteral("COM6"),
                                       QStringLiteral("COM7")};
            for (const QString &name : fixed)
                expected.removeAll(name);
            expected = fixed + expected;
        }
        QCOMPARE(listed, expected);
        QVERIFY(listed.contains(sim->portPath()));
    }

    void unreadableSettingsFileAtStart()
    {
        // The default port off Windows: the first extra port, with nothing behind it.
        qputenv(corvalde::kExtraPortsVariable,
                (corvalde::testing::missingPort(QStringLiteral("corvalde-gone-port")) + QLatin1Char(':') + sim->portPath()).toLocal8Bit());
        runSim();
        // A folder under the file's name makes reading fail at the start and writing fail at the
        // close, which gives the two messages counted below.
        QVERIFY(QDir(dir->path()).mkdir(QStringLiteral("configurator.ini")));
        // Assigning straight away would build the new dialogs before the old ones are destroyed.
        // The reset keeps the two from existing side by side.
        dialogs.reset();
        dialogs = std::make_unique<ModalDialogs>();
        openForm(10);
        // The poll timer ticked inside the message box: the port existed by then.
        QCOMPARE(dialogs->messageTexts().size(), 1);
        QVERIFY2(dialogs->messageTexts().at(0).startsWith(QStringLiteral("Не удалось прочитать файл configurator.ini")),
                 qPrintable(dialogs->messageTexts().at(0)));
        QCOMPARE(form->PortName, corvalde::defaultPortName());
        QCOMPARE(form->ComPortName->title(), corvalde::defaultPortName());
        QCOMPARE(form->windowTitle(), QStringLiteral("not connected"));
        QVERIFY(logMatches(QStringLiteral("^\\nпроблема с портом\\nпроблема с портом")));
        form->close();
        QCOMPARE(dialogs->messageTexts().size(), 2);
        QVERIFY(dialogs->messageTexts().at(1).startsWith(QStringLiteral("Не удалось записать файл configurator.ini")));
        QVERIFY(QFileInfo(dir->filePath(QStringLiteral("configurator.ini"))).isDir());
    }

    void settingsOnFullDisk_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::newRow("stored at close") << true;
        QTest::newRow("created at first start") << false;
    }
    void settingsOnFullDisk()
    {
        QFETCH(bool, existing);
        FullDisk disk;
        QVERIFY(disk.isValid());
        qDebug() << "full disk:" << disk.kind();
        qputenv(corvalde::kExtraPortsVariable,
                (corvalde::testing::missingPort(QStringLiteral("corvalde-gone-port")) + QLatin1Char(':') + sim->portPath()).toLocal8Bit());
        runSim();
        // The file is written while the disk still has room. writeFile gives an empty string on
        // failure, so a result that is not empty means it is there.
        if (existing)
            QVERIFY(!disk.writeFile(QStringLiteral("configurator.ini"), "COM5").isEmpty());
        QVERIFY(QDir::setCurrent(disk.path()));
        if (existing) {
            openForm(10);
            QCOMPARE(form->PortName, QStringLiteral("COM5"));
            // The disk fills up only once the form has read COM5, so the store at close is the one
            // step that fails.
            QVERIFY(disk.arm());
            form->close();
            disk.disarm();
            // A failed store must leave the old content whole, and the list of entries shows that
            // no half-written or temporary file stays beside it.
            QCOMPARE(disk.readFile(QStringLiteral("configurator.ini")), QByteArray("COM5"));
            QCOMPARE(disk.entries(), QStringList{QStringLiteral("configurator.ini")});
        } else {
            QVERIFY(disk.arm());
            openForm(10);
            disk.disarm();
            QCOMPARE(form->PortName, corvalde::defaultPortName());
            QVERIFY(disk.entries().isEmpty()); // no empty file that would name no port next time
            QVERIFY(logMatches(QStringLiteral("^\\nпроблема с портом")));
        }
        QCOMPARE(dialogs->messageTexts().size(), 1);
        QVERIFY2(dialogs->messageTexts().at(0).startsWith(QStringLiteral("Не удалось записать файл configurator.ini: ")),
                 qPrintable(dialogs->messageTexts().at(0)));
        // disk is a local and would be gone before cleanup runs, so the form is destroyed here
        // while the disk's folder still exists.
        form.reset();
    }

    void everyTextReadable()
    {
        runSim();
        writeSettings(sim->portPath().toLocal8Bit());
        openForm();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QStringList clipped = corvalde::testing::clippedTexts(form.get());
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1String("; "))));
        QVERIFY(form->ButtonAdd->width() >= 91 && form->Button1->width() >= 97);
        QVERIFY(form->Memo1->width() > form->GroupBox1->width());
        // The smallest the window can be made still shows every text whole.
        form->resize(1, 1);
        // The layout does not let the window shrink to one pixel, and the real size may arrive
        // later. Waiting for a width above 1 makes sure the texts are measured at the true
        // minimum.
        QTRY_VERIFY(form->width() > 1);
        clipped = corvalde::testing::clippedTexts(form.get());
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1String("; "))));
    }

    // item is the action's object name, by which findChild looks it up, and port is its text. The
    // two do not match: COM31 is the entry for COM2 and COM32 the one for COM3.
    void portMenu_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("port");
        QTest::newRow("COM1") << "COM11" << "COM1";
        QTest::newRow("COM2") << "COM31" << "COM2";
        QTest::newRow("COM3") << "COM32" << "COM3";
        QTest::newRow("COM4") << "COM41" << "COM4";
        QTest::newRow("COM5") << "COM51" << "COM5";
        QTest::newRow("COM6") << "COM61" << "COM6";
        QTest::newRow("COM7") << "COM71" << "COM7";
    }

    void portMenu()
    {
        QFETCH(QString, item);
        QFETCH(QString, port);
        runSim();
        writeSettings(sim->portPath().toLocal8Bit());
        openForm(10); // the handshake on the chosen port finds nothing there
        QCOMPARE(form->ComPortName->title(), sim->portPath());
        auto *action = form->findChild<QAction *>(item);
        QVERIFY(action);
        QCOMPARE(action->text(), port);
        QCOMPARE(action->isVisible(), corvalde::kThisPortPlatform == corvalde::PortPlatform::Windows);
        // Off Windows the entry is hidden, but triggering it must still choose and store the port,
        // so these rows check the same thing on each platform.
        action->trigger();
        QCOMPARE(form->PortName, port);
        QCOMPARE(form->ComPortName->title(), port);
        form->close();
        QCOMPARE(dir->readFile(QStringLiteral("configurator.ini")), port.toLatin1());
    }

    void handshakePollAndAcknowledgement()
    {
        sim->events.append(ExtenderSim::stateRecord(16, 5, 0xF0, 0xC3));
        runSim();
        // Only the first line names the port.
        writeSettings(sim->portPath().toLocal8Bit() + "\r\nCOM5\r\n");
        openForm();
        QCOMPARE(form->PortName, sim->portPath());
        QCOMPARE(form->windowTitle(), QStringLiteral("connected"));
        QVERIFY(form->ConnectedFlag);
        QByteArray panel;
        QVERIFY(panelPassedThrough(&panel));
        QVERIFY(panel.startsWith('H'));
        QVERIFY(panel.endsWith('X'));
        // FF is the first byte of a request frame, so its absence shows that no request went out
        // before the panel passed the line through.
        QVERIFY(!panel.contains(char(0xFF))); // nothing but the handshake before pass-through

        // Two acknowledgements mean at least four requests: poll 0, acknowledgement 0, poll 1,
        // acknowledgement 1. An acknowledgement repeats the sequence of its poll, and the number
        // goes up only after that.
        QVERIFY(waitUntil([&] { return acknowledgements() >= 2; }));
        const auto r = requests();
        QVERIFY(r.size() >= 4);
        QCOMPARE(hexOf(r.at(0).raw), QByteArray("FF 55 01 00 00 00 00 C3 41 80"));    // poll, sequence 0
        QCOMPARE(hexOf(r.at(1).raw), QByteArray("FF 55 01 00 01 00 00 00 2D ED 1D")); // its acknowledgement
        QCOMPARE(r.at(2).command, quint8(3));
        QCOMPARE(r.at(2).sequence, quint16(1));
        QCOMPARE(r.at(3).command, quint8(0));
        QCOMPARE(r.at(3).sequence, quint16(1));

        QVERIFY(logMatches(QStringLiteral("^\\n%1   Датчик 05 ГУФ ИКА%2 тампер PSU1:разряд шлейф 1 PSU2:разряд$")
                               .arg(kTime, blanks(5))));
        // The acknowledged record is not sent again: one line only.
        QCOMPARE(form->Memo1->toPlainText().count(QStringLiteral("Датчик 05")), 1);
        // The raw line shows the last answer, command and data un-whitened.
        const QByteArray last = ExtenderSim::answerFrame(1, 1, 3, QByteArray(1, '\0'));
        const QString rawTail = QStringLiteral("%1 %2 ").arg(quint8(last.at(last.size() - 2))).arg(quint8(last.at(last.size() - 1)));
        QVERIFY(waitUntil([&] { return form->Label1->text() == QStringLiteral("170 1 0 1 1 0 3 0 ") + rawTail; }));

        // The button empties the log only; the raw line keeps its text.
        QTest::mouseClick(form->Button1, Qt::LeftButton);
        QCOMPARE(form->Memo1->toPlainText(), QString());
        QVERIFY(!form->Label1->text().isEmpty());
    }

    void panelWithoutEcho()
    {
        sim->panelEchoes = false;
        runSim();
        writeSettings(sim->portPath().toLocal8Bit());
        openForm(10);
        QCOMPARE(form->windowTitle(), QStringLiteral("not connected"));
        QVERIFY(!form->ConnectedFlag);
        // Polling goes on all the same; the panel swallows it.
        QByteArray panel;
        QVERIFY(waitUntil([&] {
            onSim([&] { panel = sim->panelBytes; });
            return panel.contains(char(0xFF));
        }));
        // Without an echo the handshake gives up after ten tries and sends no closing X, so
        // exactly ten H stand before the first FF of a poll.
        QCOMPARE(panel.left(panel.indexOf(char(0xFF))), QByteArray(10, 'H'));
    }

    void sequenceWrapsAndNoiseIsDropped()
    {
        // Neither noise byte is AA, so the tool can skip to the real start. Noise that contains AA
        // is refused instead, as a later test shows.
        sim->answerNoise = QByteArray::fromHex("0102"); // two noise bytes before the AA
        sim->events.append(ExtenderSim::stateRecord(3, 8, 0x30, 0));
        runSim();
        writeSettings(sim->portPath().toLocal8Bit());
        openForm();
        // Set before the event loop runs again, so the first poll carries it. Its acknowledgement
        // uses 65535 too, and adding one to the 16-bit number gives 0 for the next poll.
        form->Sequence = 65535;
        QVERIFY(waitUntil([&] { return acknowledgements() >= 2; }));
        const auto polls = requestsOf(3);
        const auto acks = requestsOf(0);
        QCOMPARE(polls.at(0).sequence, quint16(65535));
        QCOMPARE(acks.at(0).sequence, quint16(65535));
        QCOMPARE(polls.at(1).sequence, quint16(0));
        QCOMPARE(acks.at(1).sequence, quint16(0));
        QVERIFY(logMatches(QStringLiteral("Датчик 08 АК%1 тампер").arg(blanks(10))));
        QVERIFY(form->Label1->text().startsWith(QStringLiteral("170 ")));
    }

    void registerControllerListsTheDevices()
    {
        sim->devices.insert(3, ExtenderSim::Device{2, 0x30, 0x00});
        sim->devices.insert(4, ExtenderSim::Device{20, 0x00, 0x02});
        runSim();
        writeSettings(sim->portPath().toLocal8Bit());
        openForm();
        QTest::mouseClick(form->Button6, Qt::LeftButton);
        QVERIFY(waitUntil([&] { return !requestsOf(7).isEmpty(); }));
        const auto reg = requestsOf(7);
        QCOMPARE(reg.size(), 1);
        // Address FF goes with registering, while polls use address 1. The last data byte is the 1
        // that requestData puts in fifth place. The state lines follow once the extender reports
        // its devices: status 30 hex prints the tamper, and 2 in the low bits of type 20 prints
        // button 1.
        QCOMPARE(reg.at(0).address, quint16(0xFF));
        QCOMPARE(reg.at(0).data, QByteArray::fromHex("0000000001"));
        QVERIFY(logMatches(QStringLiteral("\\n%1    контроллер зарегистрирован").arg(kTime)));
        QVERIFY(logMatches(QStringLiteral("\\n%1   Датчик 03 ИК%2 тампер").arg(kTime, blanks(10))));
        QVERIFY(logMatches(QStringLiteral("\\n%1   Датчик 04 ГУФ КТСУ%2 Кн.1").arg(kTime, blanks(4))));
    }

    void silentExtender()
    {
        sim->setFault(SimDevice::Fault::Silence);
        runSim();
        writeSettings(sim->portPath().toLocal8Bit());
        openForm();
        QCOMPARE(form->windowTitle(), QStringLiteral("connected")); // the panel still answers
        QVERIFY(logMatches(QStringLiteral("^\\nнет приема \\nнет приема ")));
        QCOMPARE(acknowledgements(), 0);
        const auto polls = requestsOf(3);
        QVERIFY(polls.size() >= 2);
        // An unanswered poll does not use up its sequence number, so the second one carries 0
        // again.
        QCOMPARE(polls.at(1).sequence, quint16(0));
    }

    void answerWaitSchedule_data()
    {
        QTest::addColumn<bool>("silent");
        QTest::addColumn<int>("firstWait");
        QTest::addColumn<QList<int>>("pauses");
        // The silent extender is looked at once, after 50 + 30 = 80 ms, and given up. With an
        // answer the first look comes after 100 + 30 ms, and another 30 ms later the count is
        // unchanged, which ends the wait.
        QTest::newRow("silent: one look at 80 ms") << true << 50 << QList<int>{50, 30};
        QTest::newRow("answer: looks until the count stands still") << false << 100 << QList<int>{100, 30, 30};
    }

    void answerWaitSchedule()
    {
        QFETCH(bool, silent);
        QFETCH(int, firstWait);
        QFETCH(QList<int>, pauses);
        if (silent)
            sim->setFault(SimDevice::Fault::Silence);
        else
            sim->setAnswerDelay(20); // the answer must not be in before the first count
        runSim();
        writeSettings(sim->portPath().toLocal8Bit());
        RecordingSleeper sleeper;
        openForm(ExchangeTiming().handshakeWaitMs, firstWait, &sleeper);
        QCOMPARE(form->windowTitle(), QStringLiteral("connected"));
        // Only the handshake has paused so far, so this count marks where the first exchange
        // begins in the list.
        const int handshake = sleeper.pauses.size();
        QVERIFY(handshake >= 1);
        for (int p : sleeper.pauses)
            QCOMPARE(p, 100); // one pause per "H"
        // The first exchange has ended once it logged silence or acknowledged.
        QVERIFY(waitUntil([&] { return !form->Memo1->toPlainText().isEmpty() || acknowledgements() > 0; }));
        // Later polls may already have added pauses, so just the first exchange's share is
        // compared.
        QCOMPARE(sleeper.pauses.mid(handshake, pauses.size()), pauses);
    }

    void lateAnswerCountsAsSilence()
    {
        runSim();
        writeSettings(sim->portPath().toLocal8Bit());
        openForm(ExchangeTiming().handshakeWaitMs, ExchangeTiming().answerFirstWaitMs);
        QCOMPARE(form->windowTitle(), QStringLiteral("connected"));
        // The simulator is in its own thread by now, so the delay is set there and not directly.
        onSim([this] { sim->setAnswerDelay(300); }); // the first look comes 80 ms after the request
        QVERIFY(logMatches(QStringLiteral("^\\nнет приема ")));
        QCOMPARE(acknowledgements(), 0);
    }

    void refusedAnswersAreNotAcknowledged_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("bad CRC") << "badcrc";
        // The tool takes the first AA as the start of the answer. With a false one in front, the
        // bytes from there on fail the check, so this row logs the same message as a damaged CRC.
        QTest::newRow("noise with AA before the answer") << "garbage";
    }

    void refusedAnswersAreNotAcknowledged()
    {
        QFETCH(QString, fault);
        SimDevice::Fault f;
        QVERIFY(SimDevice::faultFromName(fault, &f));
        sim->setFault(f);
        sim->events.append(ExtenderSim::stateRecord(1, 2, 0x30, 0));
        runSim();
        writeSettings(sim->portPath().toLocal8Bit());
        openForm();
        QVERIFY(logMatches(QStringLiteral("^\\nbad CRC\\nbad CRC")));
        QCOMPARE(acknowledgements(), 0);
        QVERIFY(!form->Memo1->toPlainText().contains(QStringLiteral("Датчик")));
        const auto polls = requestsOf(3);
        QCOMPARE(polls.at(1).sequence, quint16(0));
        // The raw line is filled from accepted answers only, so it is still empty after two
        // refusals.
        QCOMPARE(form->Label1->text(), QString());
    }

    void vanishingPort()
    {
        sim->setFault(SimDevice::Fault::Disconnect); // the next request pulls the line
        runSim();
        writeSettings(sim->portPath().toLocal8Bit());
        openForm();
        // The outcome is kept and checked later, so that the form gets closed even when the line
        // never appeared.
        const bool logged = logMatches(QStringLiteral("^\\nнет приема $"));
        // Closed before the next poll: the freed pty number may soon belong to another test.
        form->close();
        QVERIFY(logged);
        QCOMPARE(acknowledgements(), 0);
        QVERIFY(!form->ComPort->Connected());
    }

    void splitAnswerIsCollected()
    {
        sim->setFault(SimDevice::Fault::Split);
        sim->setSplit(3, 20);
        sim->events.append(ExtenderSim::stateRecord(32, 6, 0x30, 0));
        runSim();
        writeSettings(sim->portPath().toLocal8Bit());
        openForm();
        // The wait goes on until the byte count stands still, so an answer in pieces is read whole
        // and no bad CRC is logged.
        QVERIFY(logMatches(QStringLiteral("Датчик 06 ИП%1 тампер").arg(blanks(10))));
        QVERIFY(waitUntil([&] { return acknowledgements() >= 1; }));
    }

    void operations_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("command");
        QTest::addColumn<QByteArray>("startData");
        QTest::addColumn<QByteArray>("progressData");
        QTest::addColumn<QString>("kindText");
        QTest::addColumn<QString>("completion");
        QTest::newRow("add") << "ButtonAdd" << QString() << 0x98 << QByteArray::fromHex("010000")
                             << QByteArray::fromHex("020000") << QStringLiteral("добавить датчик - ")
                             << QStringLiteral(" Датчик 07 ИП") + blanks(10);
        QTest::newRow("delete one") << "ButtonDelete" << "5" << 0x99 << QByteArray::fromHex("010500")
                                    << QByteArray::fromHex("020100") << QStringLiteral("удалить датчик - ")
                                    << QStringLiteral(" Датчик 05 ");
        QTest::newRow("delete all") << "ButtonDeleteAll" << QString() << 0x9A << QByteArray::fromHex("010000")
                                    << QByteArray::fromHex("020000") << QStringLiteral("удалить все датчики - ")
                                    << QStringLiteral(" удалены все датчики");
    }

    void operations()
    {
        QFETCH(QString, button);
        QFETCH(QString, number);
        QFETCH(int, command);
        QFETCH(QByteArray, startData);
        QFETCH(QByteArray, progressData);
        QFETCH(QString, kindText);
        QFETCH(QString, completion);
        sim->devices.insert(5, ExtenderSim::Device{32, 0, 0});
        // Two answers of "in progress" come between start and completion, which makes the four
        // requests counted below.
        sim->progressAnswers = 2;
        runSim();
        writeSettings(sim->portPath().toLocal8Bit());
        openForm();
        QVERIFY(waitUntil([&] { return acknowledgements() >= 1; }));
        QSignalSpy captions(form.get(), &QWidget::windowTitleChanged);
        if (!number.isEmpty())
            form->Edit2->setText(number);
        QTest::mouseClick(form->findChild<QPushButton *>(button), Qt::LeftButton);
        // The first exchange runs inside the click, so its caption is there without waiting. The
        // progress requests follow with the poll timer.
        QCOMPARE(form->windowTitle(), kindText + QStringLiteral("новая операция"));
        QCOMPARE(int(form->Decoder.PendingOperation), command);
        QVERIFY(logMatches(QStringLiteral("\\n%1   %2$").arg(kTime, QRegularExpression::escape(completion)), 5000));
        QCOMPARE(form->windowTitle(), kindText + QStringLiteral("операция выполнена"));
        QStringList seen;
        for (const auto &args : captions)
            seen << args.at(0).toString();
        // windowTitleChanged fires only when the title really changes. The two progress answers
        // give the same title, so four requests leave three captions.
        QCOMPARE(seen, (QStringList{kindText + QStringLiteral("новая операция"),
                                    kindText + QStringLiteral("операция в процессе выполнения"),
                                    kindText + QStringLiteral("операция выполнена")}));
        QCOMPARE(int(form->Decoder.PendingOperation), 0);
        QCOMPARE(int(form->Decoder.OperationKind), 0);

        const auto ops = requestsOf(quint8(command));
        QCOMPARE(ops.size(), 4); // start, two in progress, done
        QCOMPARE(ops.at(0).data.toHex(), startData.toHex());
        for (int i = 1; i < ops.size(); ++i)
            QCOMPARE(ops.at(i).data.toHex(), progressData.toHex());
        // Polling for events goes on once the operation has ended.
        const int polls = requestsOf(3).size();
        // While an operation is pending its command takes the place of the poll. New polls
        // together with an unchanged count of four show that the tool has gone back to normal.
        QVERIFY(waitUntil([&] { return requestsOf(3).size() > polls; }));
        QCOMPARE(requestsOf(quint8(command)).size(), 4);
    }

    void deviceNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("sent"); // -1: refused
        // Numbers from 0 to 32 are accepted and a leading blank is ignored. A blank alone, which
        // is what the field starts with, is no number and is refused like letters or 33.
        QTest::newRow("initial blank") << " " << -1;
        QTest::newRow("33") << "33" << -1;
        QTest::newRow("256") << "256" << -1;
        QTest::newRow("-1") << "-1" << -1;
        QTest::newRow("letters") << "a1" << -1;
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("0") << "0" << 0;
        QTest::newRow("32") << "32" << 32;
        QTest::newRow("leading blank") << " 7" << 7;
    }

    void deviceNumber()
    {
        QFETCH(QString, text);
        QFETCH(int, sent);
        runSim();
        writeSettings(sim->portPath().toLocal8Bit());
        openForm();
        form->Edit2->setText(text);
        QTest::mouseClick(form->ButtonDelete, Qt::LeftButton);
        if (sent >= 0)
            QVERIFY(waitUntil([&] { return !requestsOf(0x99).isEmpty(); }));
        else
            settle(kPollMs); // the refused click sends nothing, now or later
        const auto deletes = requestsOf(0x99);
        if (sent < 0) {
            QCOMPARE(dialogs->messageTexts(), QStringList{QStringLiteral("некорректный номер датчика, операция не запущена")});
            QVERIFY(deletes.isEmpty());
            QCOMPARE(int(form->Decoder.PendingOperation), 0);
            QCOMPARE(int(form->Decoder.OperationKind), 0);
        } else {
            QVERIFY(dialogs->messageTexts().isEmpty());
            QCOMPARE(deletes.size(), 1);
            // The number goes out as one byte between 01 and 00: 32 becomes "20" and gives 01 20
            // 00, and 7 is padded to "07" and gives 01 07 00. Without the padding fromHex would
            // pair the digits wrongly.
            QCOMPARE(deletes.at(0).data.toHex(), QByteArray::fromHex("01" + QByteArray::number(sent, 16).rightJustified(2, '0') + "00").toHex());
            QCOMPARE(int(form->Decoder.DeviceNumber), sent);
        }
    }
};

CORVALDE_PROGRAM_TEST_MAIN(TestTollendWindow, ApplyTollendFont)
#include "tst_tollend_window.moc"
