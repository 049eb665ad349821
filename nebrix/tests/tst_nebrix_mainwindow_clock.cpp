/*
 * Tests how the main window feeds its time-setting dialog and passes on the dialog's requests.
 * Tests that need a device start a simulated fog generator and wait until the window has read it;
 * the others hand answers straight to the window's slots. The dialog is modal, so whileOpen() runs
 * a test's actions from a timer inside the dialog's loop, and the results are checked after it has
 * closed. The checks compare the labels, the messages the window sent, the requests the simulator
 * recorded and the scripted message boxes. The window is released before the simulator it talks
 * to.
 */
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QtEndian>
#include <QtTest>

#include <functional>
#include <memory>

#include "nebrix/link/protocol_grelt_t.h"
#include "nebrix/link/transmitter.h"
#include "nebrix/ui/mainwindow.h"
#include "nebrix/ui/settingtime.h"
#include "nebrix/ui/waiting.h"
#include "nebrix/ui/widgets/circletimeedit.h"
#include "testing/sim/fog/foggeneratorsim.h"
#include "testing/support/scripteddialogs.h"
#include "testing/support/signalwait.h"
#include "testing/support/tempfolder.h"
#include "testing/support/timezone.h"
#include "testing/support/testmain.h"
#include "window_fixture.h"

using corvalde::Dialogs;
using corvalde::sim::FogGeneratorSim;
using corvalde::testing::ScriptedDialogs;
using corvalde::testing::TempFolder;
using corvalde::testing::settle;
using corvalde::testing::waitUntil;
using window_fixture::child;
using P = protocol_Grelt_T;

namespace {

// Command bytes under which the simulator counts requests. The command stands at offset 3 of a
// frame, as the 13 in fa 07 00 13.
constexpr quint8 kSetTime = 0x13;
constexpr quint8 kLastSetting = 0x1A;
constexpr quint8 kCorrection = 0x1B;
constexpr quint8 kTimeSync = 0x1C;
constexpr quint8 kSetCorrection = 0x1D;
constexpr quint32 kDay = 86400;
// Shown in place of a device value while nothing is connected; connectToSim() waits for the device
// name to differ from it.
const QString kNoDevice = QStringLiteral("----------");
const QString kCorrectionTitle = QStringLiteral("Коррекция часов");

// Makes an answer as if the device had replied without error: state and error are 0, and the
// extracted range covers the whole payload. The length is cast to 16 bits, so the data must stay
// below 65536 bytes.
message answerOf(int type, const QByteArray &data)
{
    message m;
    m.setType(type);
    m.setState(0);
    m.setError(0);
    m.appendAnswer(data);
    m.extractData(0, quint16(data.size()));
    return m;
}

// The state of a button each time a widget is shown: the dialog's show runs
// inside the click, before its loop has handled any answer of the device.
class StateAtShow : public QObject
{
public:
    StateAtShow(QWidget *watched, const QWidget *button) : button(button) { watched->installEventFilter(this); }
    // One entry per Show event, so a dialog shown twice would make the list longer than the single
    // false a test expects.
    QList<bool> enabled;

protected:
    // Only looks on: returning false lets the event go on to the widget, which is shown as usual.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            enabled.append(button->isEnabled());
        return false;
    }

private:
    const QWidget *button;
};

} // namespace

class TestNebrixMainWindowClock : public QObject, private window_fixture::TestPlace
{
    Q_OBJECT

    std::unique_ptr<FogGeneratorSim> sim;
    // Declared after sim and so destroyed before it, the same order cleanup() uses.
    std::unique_ptr<MainWindow> window;
    corvalde::testing::TimeZoneScope zones;

    // The settings file and the port variable are written before the window is constructed. The
    // returned pointer is borrowed: the member owns the window until cleanup().
    MainWindow *makeWindow(const QString &port, const char *filter)
    {
        folder->writeFile(QStringLiteral("Setting.cfg"), window_fixture::settingFile(port, filter, filter));
        qputenv("CORVALDE_EXTRA_PORTS", port.toUtf8());
        window = std::make_unique<MainWindow>(StartArguments(), 1); // the stand-alone window
        return window.get();
    }

    // The window on the simulated device, connected and its read-all done.
    MainWindow *connectToSim()
    {
        // The simulator starts first because the window's settings need its port path. Failures
        // here end the whole program by qFatal(), since QVERIFY returns without a value and cannot
        // be used in a function that returns a pointer.
        sim = std::make_unique<FogGeneratorSim>();
        QString error;
        if (!sim->start(&error))
            qFatal("%s", qPrintable(error));
        MainWindow *w = makeWindow(sim->portPath(), "0");
        w->show();
        Waiting *waiting = w->findChild<Waiting *>();
        // The window counts as ready when the port state, the device name, the device time and the
        // end of the read-all are all there. The button must be enabled too, as a click on a
        // disabled one would not open the dialog.
        const bool ready = waitUntil(
            [w, waiting] {
                return child<QLabel>(w, "labelStatePort")->text() == QStringLiteral("Прибор подключен")
                    && child<QLabel>(w, "labelNameDevice")->text() != kNoDevice && !waiting->isBusy()
                    && !child<QLabel>(w, "labelDeviceTime")->text().contains(QLatin1String("---"))
                    && child<QPushButton>(w, "pushButtonSetDeviceTime")->isEnabled();
            },
            10000);
        if (!ready)
            qFatal("the window did not connect to the simulator");
        return w;
    }

    // The dialog exists before it is first shown and after it closes, so tests may read its labels
    // without opening it.
    SettingTime *dialog() const { return window->getSettingTime(); }
    template <class T = QWidget> T *d(const char *name) const { return child<T>(dialog(), name); }
    QPushButton *setTimeButton() const { return child<QPushButton>(window.get(), "pushButtonSetDeviceTime"); }

    // Opens the dialog by the window's button; act runs while it is shown
    // modally. False when the dialog did not show.
    bool whileOpen(const std::function<void()> &act)
    {
        bool shown = false;
        // Queued before the click, because the click does not return until the modal dialog has
        // closed. The timer then fires inside the dialog's own loop.
        QTimer::singleShot(0, this, [&] {
            shown = waitUntil([this] { return dialog()->isVisible(); }, 3000);
            if (shown)
                act();
            // Ends the modal loop when act leaves the dialog open, for instance by returning
            // early; otherwise the click below would not come back.
            if (dialog()->isVisible())
                dialog()->close();
        });
        QTest::mouseClick(setTimeButton(), Qt::LeftButton);
        return shown;
    }
    // The measurement is over once label_7 has been hidden. isHidden() tells an explicit hide from
    // a label that is merely inside a closed dialog, which isVisible() would not.
    bool measurementEnded(int ms = 8000) const
    {
        return waitUntil([this] { return d<QLabel>("label_7")->isHidden(); }, ms);
    }
    // Counts over the whole test, since the record of boxes is not cleared in between.
    int boxesTitled(const QString &title) const
    {
        int n = 0;
        for (const auto &a : dialogs->asked())
            n += a.title == title ? 1 : 0;
        return n;
    }
    // The type of each message the spy recorded, in sending order; the message is the signal's
    // first argument.
    static QList<int> types(const QSignalSpy &spy)
    {
        QList<int> out;
        for (const QList<QVariant> &args : spy)
            out << args.at(0).value<message>().getType();
        return out;
    }

private slots:
    void init()
    {
        QVERIFY(enterPlace());
    }
    void cleanup()
    {
        // The window goes first, while the simulated port it has open still exists.
        window.reset();
        sim.reset();
        leavePlace();
        zones.restore();
    }

    // The tick, the time answers and the device connection keep the dialog's texts.
    void windowFeedsTheDialog()
    {
        MainWindow *w = makeWindow(QString(), "ffff");
        QCOMPARE(child<QLabel>(dialog(), "labelDeviceTime")->text(), kNoDevice);
        // Calls the tick by hand. The two labels are compared with each other, not with the clock,
        // so the result does not depend on when the test runs.
        w->sl_1SecTimeOut();
        QCOMPARE(d<QLabel>("labelSystemTime")->text(), child<QLabel>(w, "labelSystemTime")->text());
        // Little-endian 7f 99 cf 61 is 0x61cf997f = 1640995199 seconds, the last second of 2021.
        // The next answer has three bytes, too few for such a count, and gives question marks.
        w->sl_ReceiveMessage(answerOf(P::Type_ReadTime, QByteArray::fromHex("7f99cf61")));
        QCOMPARE(d<QLabel>("labelDeviceTime")->text(), QStringLiteral("31.12.2021 23:59:59"));
        w->sl_ReceiveMessage(answerOf(P::Type_ReadTime, QByteArray(3, '\0')));
        QCOMPARE(d<QLabel>("labelDeviceTime")->text(), QStringLiteral("??????????"));
        w->setDeviceControlsEnabled(true);
        QVERIFY(d("pushButtonUpdateTimeDev")->isEnabled());
        QVERIFY(d("pushButtonUpdateTimeDev")->isHidden()); // stand-alone
        w->setDeviceControlsEnabled(false);
        QCOMPARE(d<QLabel>("labelDeviceTime")->text(), kNoDevice);
        QVERIFY(!d("pushButtonUpdateTimeDev")->isEnabled());
    }

    void settingTheTime_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QByteArray>("posix");
        QTest::addColumn<int>("offset");
        QTest::newRow("own time, UTC") << QStringLiteral("own") << QByteArray("UTC") << QByteArray("UTC0") << 0;
        // The names count the other way round: Etc/GMT-5 and <+05>-5 both lie east of UTC, while
        // the offset is positive, 5 * 3600 = 18000 seconds.
        QTest::newRow("own time, five hours east")
            << QStringLiteral("own") << QByteArray("Etc/GMT-5") << QByteArray("<+05>-5") << 5 * 3600;
        QTest::newRow("computer's time") << QStringLiteral("computer") << QByteArray("UTC") << QByteArray("UTC0") << 0;
        QTest::newRow("title bar close") << QStringLiteral("close") << QByteArray("UTC") << QByteArray("UTC0") << 0;
    }
    void settingTheTime()
    {
        QFETCH(QString, how);
        QFETCH(QByteArray, zone);
        QFETCH(QByteArray, posix);
        QFETCH(int, offset);
        QVERIFY(zones.use(zone, posix, offset));
        MainWindow *w = connectToSim();
        // Attached after the connection, so the messages of the read-all are not in it.
        QSignalSpy sent(w, &MainWindow::sig_SendMessage);
        const StateAtShow atShow(dialog(), setTimeButton());
        // Filled inside the dialog's loop and checked after it: a failing QVERIFY in the lambda
        // would leave just the lambda, not the test.
        bool measured = false;
        QString deviceTimeShown;
        // The tick's answers go on while the dialog is open and enable the
        // button whenever they come; the closing itself leaves it as it is.
        bool enabledBeforeClosing = false;
        bool enabledAfterClosing = false;
        QVERIFY(whileOpen([&] {
            // The dialog's reads go through the window and come back by its dispatcher.
            measured = measurementEnded();
            waitUntil([&] {
                return d<QLabel>("labelDeviceTime")->text() == child<QLabel>(w, "labelDeviceTime")->text();
            });
            deviceTimeShown = d<QLabel>("labelDeviceTime")->text();
            // Both records are emptied right before the action, so what they hold afterwards comes
            // from it or from the running tick.
            sim->clearRequests();
            sent.clear();
            if (how == QLatin1String("own")) {
                QTest::mouseClick(d<QRadioButton>("radioButtonManual"), Qt::LeftButton);
                d<QDateEdit>("dateEdit")->setDate(QDate(2021, 12, 31));
                // Only the time of day matters here: the expected frame carries the date from
                // dateEdit, not 01.01.2000.
                d<CircleTimeEdit>("timeEdit")->setDateTime(QDateTime(QDate(2000, 1, 1), QTime(23, 59, 59)));
            }
            enabledBeforeClosing = setTimeButton()->isEnabled();
            if (how == QLatin1String("close"))
                dialog()->close();
            else
                QTest::mouseClick(d<QPushButton>("pushButtonSet"), Qt::LeftButton);
            enabledAfterClosing = setTimeButton()->isEnabled();
        }));
        QVERIFY(measured);
        QVERIFY(!deviceTimeShown.isEmpty() && !deviceTimeShown.contains(QLatin1String("---")));
        QVERIFY(!dialog()->isVisible());
        // The click disabled the button; the device's next answer enables it.
        QCOMPARE(atShow.enabled, QList<bool>{false});
        QCOMPARE(enabledAfterClosing, enabledBeforeClosing);
        QTRY_VERIFY_WITH_TIMEOUT(setTimeButton()->isEnabled(), 3000);

        if (how == QLatin1String("close")) {
            // Leaves time for a set command sent late to show up. The tick goes on reading
            // meanwhile, so time and DIP reads are allowed.
            settle(1200);
            for (int t : types(sent))
                QVERIFY2(t == P::Type_ReadTime || t == P::Type_ReadDip, qPrintable(QString::number(t)));
            QCOMPARE(sim->requestCount(kSetTime), 0);
            QCOMPARE(boxesTitled(QStringLiteral("Установка времени")), 0);
            return;
        }
        // The window sends a different message type for the computer's time, yet both choices
        // reach the device as command 0x13.
        const int type = how == QLatin1String("own") ? P::Type_SetTime : P::Type_SetTimePlaceholder;
        QCOMPARE(types(sent).count(type), 1);
        QTRY_COMPARE_WITH_TIMEOUT(sim->requestCount(kSetTime), 1, 3000);
        const QByteArray frame = sim->lastRequest(kSetTime);
        if (how == QLatin1String("own")) {
            // The entered 31.12.2021 23:59:59 goes out as 1640995199, counted as if it were UTC.
            // The row five hours east expects the same bytes, so the zone must not shift an
            // entered time.
            QCOMPARE(frame.toHex(' '), QByteArray("fa 07 00 13 7f 99 cf 61 2d db"));
        } else {
            // Widened to 64 bits before the multiplication, as 1640995199 * 1000 does not fit in
            // 32. The 1500 ms allow for the dropped fraction of a second and the way to the
            // device.
            const qint64 carried = qint64(qFromLittleEndian<quint32>(frame.constData() + 4)) * 1000;
            QVERIFY(qAbs(carried - Transmitter::localUnixMs()) < 1500);
        }
        // The window reports the answer.
        QTRY_COMPARE(boxesTitled(QStringLiteral("Установка времени")), 1);
        QCOMPARE(dialogs->messageTexts().last(), QStringLiteral("Время успешно установлено"));
    }

    void correctionThroughTheWindow()
    {
        MainWindow *w = connectToSim();
        // Counted back from the simulator's own clock, so the span is three days whatever the
        // computer's time is.
        const quint32 lastSetting = sim->logic().deviceTime() - 3 * kDay;
        sim->logic().setLastTimeSetting(lastSetting);
        sim->clearRequests();
        QString stored, lastSet, offered;
        bool revealed = false;
        QVERIFY(whileOpen([&] {
            if (!measurementEnded())
                return;
            stored = d<QLabel>("labelCurrentDefference")->text();
            lastSet = d<QLabel>("labelLastSetTime")->text();
            offered = d<QLabel>("labelValueAutoCorrection")->text();
            // Each character is used directly as a key code, which works for characters such as
            // capitals and digits whose code equals their Qt::Key.
            for (char c : QByteArray(SettingTime::kUnlockSequence))
                QTest::keyRelease(dialog(), Qt::Key(c));
            revealed = d("frame_AutoCorrection")->isVisible();
            QTest::mouseClick(d<QRadioButton>("radioButtonCorrectionAuto"), Qt::LeftButton);
            QTest::mouseClick(d<QPushButton>("pushButtonCorrection"), Qt::LeftButton);
        }));
        QVERIFY(!dialog()->isVisible());
        QCOMPARE(sim->requestCount(kLastSetting), 1);
        QCOMPARE(sim->requestCount(kCorrection), 1);
        QCOMPARE(sim->requestCount(kTimeSync), 1);
        QCOMPARE(stored, QStringLiteral("-120"));
        QCOMPARE(lastSet, QDateTime::fromTime_t(lastSetting, Qt::UTC).toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")));
        bool number = false;
        // The offer is the stored -120 changed by the measured drift, so it must lie between -454
        // and 214.
        const int value = offered.toInt(&number);
        // Three days and a drift of at most a second either way.
        QVERIFY2(number && value >= -120 - 334 && value <= -120 + 334, qPrintable(offered));
        QVERIFY(revealed);

        // The write's answer comes back through the window's dispatcher.
        QTRY_COMPARE_WITH_TIMEOUT(boxesTitled(kCorrectionTitle), 1, 5000);
        QCOMPARE(dialogs->messageTexts().last(), QStringLiteral("Коррекция часов успешно произведена"));
        // The value travels as a signed little-endian number at offset 8 and must equal the one
        // the label offered.
        const QByteArray frame = sim->lastRequest(kSetCorrection);
        QCOMPARE(frame.size(), 14);
        QCOMPARE(qFromLittleEndian<qint32>(frame.constData() + 8), value);
        QCOMPARE(sim->logic().correction(), value);
        Q_UNUSED(w)
    }

    // The control board's versions decide whether failed correction reads are reported.
    void readErrorsByBoard_data()
    {
        QTest::addColumn<QByteArray>("board");
        QTest::addColumn<QString>("hardware");
        QTest::addColumn<QString>("firmware");
        QTest::addColumn<int>("boxes");
        // serial, production date, firmware high, type code (16 bits), firmware low
        const QByteArray head = QByteArray::fromHex("40e20100") + QByteArray::fromHex("00e0e35f");
        // In 02 13 02 06 the middle bytes, read little-endian, are 0x0213 = 531; the outer ones
        // join to firmware 0206. Lowering either number brings the error box back.
        QTest::newRow("531 with 206") << head + QByteArray::fromHex("02130206") << "531" << "0206" << 0;
        QTest::newRow("531 with 205") << head + QByteArray::fromHex("02130205") << "531" << "0205" << 1;
        QTest::newRow("530 with 206") << head + QByteArray::fromHex("02120206") << "530" << "0206" << 1;
    }
    void readErrorsByBoard()
    {
        QFETCH(QByteArray, board);
        QFETCH(QString, hardware);
        QFETCH(QString, firmware);
        QFETCH(int, boxes);
        MainWindow *w = connectToSim();
        // Replaces the board data read while connecting, so one simulator serves all three rows.
        w->sl_setControl(board);
        QCOMPARE(child<QLabel>(w, "labelVersionHardware")->text(), hardware);
        QCOMPARE(child<QLabel>(w, "labelVersionFirmware")->text(), firmware);
        // The simulator leaves this command unanswered. The window asks three times, then gives up
        // without requesting the correction, hence the longer wait of 15 seconds.
        sim->logic().setSilentCommand(kLastSetting);
        sim->clearRequests();
        bool ended = false;
        QVERIFY(whileOpen([&] { ended = measurementEnded(15000); }));
        QVERIFY(ended);
        QCOMPARE(sim->requestCount(kLastSetting), 3);
        QCOMPARE(sim->requestCount(kCorrection), 0);
        QCOMPARE(boxesTitled(kCorrectionTitle), boxes);
        QCOMPARE(d<QLabel>("labelValueAutoCorrection")->text(), QStringLiteral("Недоступно"));
    }
};

// The moc output is included below because the Q_OBJECT class is defined in this source and not in
// a header.
CORVALDE_PROGRAM_TEST_MAIN(TestNebrixMainWindowClock, setNebrixApplicationFont)
#include "tst_nebrix_mainwindow_clock.moc"
