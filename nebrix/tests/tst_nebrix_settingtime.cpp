/*
 * Drives the clock-setting dialog through its real widgets and checks what it shows, what it emits
 * and what reaches the device. In linked tests a request goes from the dialog's signal into the
 * transmitter and on to the simulator, and the answer returns through Dispatcher into
 * receiveAnswer; in unlinked ones the test calls receiveAnswer itself. A stand-alone dialog starts
 * three reads when shown, each sent after the previous answer, while child mode sends nothing on
 * its own. Tests that look at a write therefore wait for the measurement to end and clear what was
 * recorded first.
 */
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QtEndian>

#include <functional>

#include "nebrix/link/protocol_grelt_t.h"
#include "nebrix/tests/transmitter_fixture.h"
#include "nebrix/ui/settingtime.h"
#include "nebrix/ui/widgets/circletimeedit.h"
#include "testing/sim/fog/foggeneratorsim.h"
#include "testing/support/clippedtexts.h"
#include "testing/support/logcapture.h"
#include "testing/support/scripteddialogs.h"
#include "testing/support/windowfit.h"
#include "testing/support/testmain.h"
#include "nebrix/ui/mainwindow.h"

using corvalde::Dialogs;
using corvalde::sim::FogGeneratorSim;
using corvalde::testing::LogCapture;
using corvalde::testing::ScriptedDialogs;
using corvalde::testing::settle;
using corvalde::testing::waitUntil;
using P = protocol_Grelt_T;

namespace {

// The three reads go out in the order 0x1A, 0x1B, 0x1C. shortPayload relies on the numbers rising
// in that order when it works out which commands the device must have seen.
constexpr quint8 kLastSetting = 0x1A;
constexpr quint8 kCorrection = 0x1B;
constexpr quint8 kTimeSync = 0x1C;
constexpr quint8 kSetCorrection = 0x1D;
constexpr quint8 kSetTime = 0x13;
constexpr quint8 kRefused = 0x01;
constexpr quint32 kDay = 86400;
constexpr quint32 kT = 1796119200; // 01.12.2026 10:00:00 in device seconds

const QString kTitle = QStringLiteral("Коррекция часов");
const QString kNone = QStringLiteral("-----");
const QString kUnavailable = QStringLiteral("Недоступно");

// Builds a payload of exactly four bytes, low byte first: 100 becomes 64 00 00 00. Signed
// corrections are cast to quint32 before the call, which keeps their bits, so -1 becomes ff ff ff
// ff.
QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// A good answer of the type, as the transmitter hands it back.
message answer(qint32 type, const QByteArray &payload, quint32 answerTime = 0)
{
    message m;
    m.setType(type);
    m.appendAnswer(payload);
    m.extractData(0, quint16(payload.size()));
    m.setError(0);
    m.setState(0);
    m.setAnswerTime(answerTime);
    return m;
}

} // namespace

// The main window's part: it forwards the dialog's requests to the
// transmitter and hands the answers of types 7, 9, 10 and 11 back.
class Dispatcher : public QObject
{
public:
    SettingTime *dialog = nullptr;
    // Runs after the answer is recorded and before the dialog sees it, which lets a test change
    // the dialog in between, for example close it. Empty means no hook.
    std::function<void(const message &)> before;
    QList<message> answers;

    void onAnswer(message m)
    {
        answers << m;
        if (before)
            before(m);
        const int t = m.getType();
        if (t == 7 || t == 9 || t == 10 || t == 11)
            dialog->receiveAnswer(m);
    }
};

// init builds a fresh simulator, link and stand-alone linked dialog for every test and data row. A
// test that needs child mode or wants to answer by hand calls makeDialog again, which replaces the
// dialog and its dispatcher and empties the records, while the link and the simulator stay.
class TestNebrixSettingTime : public QObject
{
    Q_OBJECT

    std::unique_ptr<FogGeneratorSim> sim;
    LinkFixture link;
    P protocol;
    std::unique_ptr<ScriptedDialogs> dialogs;
    std::unique_ptr<SettingTime> dlg;
    std::unique_ptr<Dispatcher> dispatcher;
    QList<message> sent; // everything the dialog emitted
    int updateClicks = 0;
    int correctionClicks = 0;
    corvalde::testing::TimeZoneScope zones;

    // linked: the requests go to the simulator; else the test answers.
    void makeDialog(bool ash, bool linked)
    {
        dlg = std::make_unique<SettingTime>(&protocol, ash);
        sent.clear();
        updateClicks = correctionClicks = 0;
        // Recording is connected before the transmitter, and Qt calls slots in the order of
        // connection, so a request is in sent before it is queued for the port.
        connect(dlg.get(), &SettingTime::sig_SendMessageOnPort, this, [this](message m) { sent << m; });
        connect(dlg.get(), &SettingTime::sig_ClickedUpdateTime, this, [this] { ++updateClicks; });
        connect(dlg.get(), &SettingTime::sig_ClickedSetCorrection, this, [this] { ++correctionClicks; });
        dlg->setAshMode(ash);
        dispatcher = std::make_unique<Dispatcher>();
        dispatcher->dialog = dlg.get();
        if (linked) {
            connect(dlg.get(), &SettingTime::sig_SendMessageOnPort, link.tx, &Transmitter::sl_AddRequestInQueue);
            connect(link.tx, &Transmitter::sig_SendAnswer, dispatcher.get(), &Dispatcher::onAnswer);
        }
    }
    // T defaults to QWidget, which is enough for isHidden and isEnabled; name the concrete class
    // to read a text or value. findChild matches the class as well as the name, so a widget of a
    // different class gives null, and the warning then says which name was asked for.
    template <class T = QWidget> T *w(const char *name) const
    {
        T *found = dlg->findChild<T *>(QLatin1String(name));
        if (!found)
            qWarning("no widget %s", name);
        return found;
    }
    QString text(const char *label) const { return w<QLabel>(label)->text(); }
    int sentOfType(int type) const
    {
        int n = 0;
        for (const message &m : sent)
            n += m.getType() == type ? 1 : 0;
        return n;
    }
    // label_7 carries the notice that the correction is being worked out, so its hiding marks the
    // end of the measurement, whether it succeeded or failed. isHidden reads the label's own
    // state: in a closed dialog isVisible would be false for the label too and would look like an
    // end.
    bool measurementEnded(int ms = 8000) const
    {
        return waitUntil([this] { return w<QLabel>("label_7")->isHidden(); }, ms);
    }
    void open()
    {
        dlg->show();
        QVERIFY(QTest::qWaitForWindowExposed(dlg.get()));
    }
    // Shows the dialog and answers its three reads.
    void measure(quint32 lastSetting, qint32 stored, quint32 device, quint32 answerTime)
    {
        open();
        // The first read is waited for, since it need not go out inside show(). The later ones are
        // not: sent.last() is checked straight after receiveAnswer, so the dialog has to emit the
        // next read within that call.
        QVERIFY(waitUntil([this] { return sentOfType(P::Type_ReadLastTimeSetting) == 1; }));
        dlg->receiveAnswer(answer(P::Type_ReadLastTimeSetting, le32(lastSetting)));
        QCOMPARE(sent.last().getType(), int(P::Type_ReadCorrection));
        dlg->receiveAnswer(answer(P::Type_ReadCorrection, le32(quint32(stored))));
        QCOMPARE(sent.last().getType(), int(P::Type_ReadTimeSync));
        dlg->receiveAnswer(answer(P::Type_ReadTimeSync, le32(device), answerTime));
        QVERIFY(w<QLabel>("label_7")->isHidden());
    }
    // Sends key releases straight to the dialog, not to the focused widget, so only its handling
    // of releases is exercised. Qt::Key values equal the character codes for digits and capital
    // letters, which is why the cast works for these.
    void typeKeys(const QByteArray &keys)
    {
        for (char c : keys)
            QTest::keyRelease(dlg.get(), Qt::Key(c));
    }
    // The state a failed measurement leaves: nothing shown, manual correction chosen and the spin
    // box at 0, even if a value was typed meanwhile. It also holds when earlier reads succeeded,
    // as in the 0x1C row of shortPayload, so a partial result does not stay on screen.
    void verifyResetState()
    {
        QCOMPARE(text("labelCurrentDefference"), kNone);
        QCOMPARE(text("labelLastSetTime"), kNone);
        QCOMPARE(text("labelValueAutoCorrection"), kUnavailable);
        QCOMPARE(text("label_AddAutoCorr"), QString());
        QVERIFY(!w("radioButtonCorrectionAuto")->isEnabled());
        QVERIFY(w<QRadioButton>("radioButtonCorrectionManual")->isChecked());
        QVERIFY(w("spinBoxCorrection")->isEnabled());
        QCOMPARE(w<QSpinBox>("spinBoxCorrection")->value(), 0);
        QVERIFY(w<QLabel>("label_7")->isHidden());
        QVERIFY(!w("radioButtonCorrectionAuto")->isHidden());
    }

private slots:
    void initTestCase()
    {
        registerLinkTypes();
    }
    void init()
    {
        // The order matters: the simulator has to run before its port path is used, the link needs
        // that path, and the linked dialog connects to link.tx.
        sim = std::make_unique<FogGeneratorSim>();
        QString error;
        QVERIFY2(sim->start(&error), qPrintable(error));
        link.start(false);
        link.choose(sim->portPath());
        QVERIFY(link.waitState(0));
        dialogs = std::make_unique<ScriptedDialogs>();
        makeDialog(false, true);
        // Drops any requests recorded while the link came up, so the counts in the tests cover the
        // dialog's own traffic.
        sim->clearRequests();
    }
    void cleanup()
    {
        dlg.reset();
        dispatcher.reset();
        link.stop();
        sim.reset();
        dialogs.reset();
        zones.restore();
    }

    void form()
    {
        QCOMPARE(dlg->objectName(), QStringLiteral("SettingTime"));
        QCOMPARE(dlg->windowTitle(), QStringLiteral("Настройка часов"));
        QVERIFY(dlg->windowFlags() & Qt::WindowCloseButtonHint);
        QVERIFY(dlg->windowFlags() & Qt::MSWindowsFixedSizeDialogHint);
        QCOMPARE(dlg->styleSheet(),
                 QStringLiteral("QWidget, QFrame, QPushButton, QLabel, QComboBox{ font: 16px \"Calibri\";; } "
                                "QWidget[objectName=\"SettingTime\"] { background-color: rgb(215, 233, 253); color: "
                                "black;; } QDateTimeEdit, QSpinBox { background-color: white; color: black;; } "
                                "QPushButton { background-color: rgb(13, 119, 236); color: white;; } "
                                "QPushButton:!enabled { background-color: rgb(187, 187, 187); color: "
                                "rgb(120,120,120);; }"));
        auto *spin = w<QSpinBox>("spinBoxCorrection");
        // The same limits decide whether a computed correction is offered; the rows around 5193
        // and -5275 in computation test both edges.
        QCOMPARE(spin->minimum(), -5275);
        QCOMPARE(spin->maximum(), 5193);
        QVERIFY(w<QRadioButton>("radioButtonSystem")->isChecked());
        QVERIFY(!w<QRadioButton>("radioButtonManual")->isChecked());
        // With autoExclusive off Qt does not uncheck the partner button, so the dialog has to keep
        // exactly one of the two correction buttons checked itself; write() checks this after a
        // click.
        QVERIFY(!w<QRadioButton>("radioButtonCorrectionAuto")->autoExclusive());
        QVERIFY(!w("frame_TimeManual")->isEnabled());
        QCOMPARE(text("label_7"), QStringLiteral("Идет процесс вычисления коррекции часов. Подождите..."));
        QCOMPARE(w<QDateEdit>("dateEdit")->displayFormat(), QStringLiteral("dd.MM.yyyy"));
        QVERIFY(w<CircleTimeEdit>("timeEdit"));
        for (const char *button : {"pushButtonSet", "pushButtonCorrection", "pushButtonUpdateTimeDev"})
            QVERIFY(w(button)->graphicsEffect());
        // Stand-alone: no update button, the last-setting labels shown.
        QVERIFY(w("pushButtonUpdateTimeDev")->isHidden());
        QVERIFY(!w("labelTitleLastTime")->isHidden());
        QVERIFY(!w("labelLastSetTime")->isHidden());
    }

    void textsReadable_data()
    {
        QTest::addColumn<bool>("ash");
        QTest::newRow("stand-alone") << false;
        QTest::newRow("child") << true;
    }
    void textsReadable()
    {
        QFETCH(bool, ash);
        makeDialog(ash, true);
        QVERIFY(corvalde::testing::setScreenSize(corvalde::testing::kSmallScreen));
        open();
        if (ash) {
            const QStringList clipped = corvalde::testing::shownWindowFaults(dlg.get());
            QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join('\n')));
            return;
        }
        typeKeys(SettingTime::kUnlockSequence);
        QVERIFY(w("frame_AutoCorrection")->isVisible());
        QStringList clipped = corvalde::testing::shownWindowFaults(dlg.get());
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join('\n')));
        // The end of the measurement changes the contents: label_7 disappears and the results come
        // in. The layout is therefore checked a second time.
        QVERIFY(measurementEnded());
        clipped = corvalde::testing::windowFitFaults(dlg.get());
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join('\n')));
    }

    void ownTimeOnTheWire_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QByteArray>("posix");
        QTest::addColumn<int>("offset");
        QTest::newRow("UTC") << QByteArray("UTC") << QByteArray("UTC0") << 0;
        // The sign is reversed in both notations: Etc/GMT-5 and the POSIX string <+05>-5 mean five
        // hours ahead of UTC, hence the positive offset of 18000 seconds.
        QTest::newRow("five hours east") << QByteArray("Etc/GMT-5") << QByteArray("<+05>-5") << 5 * 3600;
    }
    // Both zones expect the same bytes, so the date and time entered by the user must be sent as
    // they stand, with no shift to UTC.
    void ownTimeOnTheWire()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QByteArray, posix);
        QFETCH(int, offset);
        QVERIFY(zones.use(zone, posix, offset));
        open();
        QVERIFY(measurementEnded());
        sim->clearRequests();
        sent.clear();
        QTest::mouseClick(w<QRadioButton>("radioButtonManual"), Qt::LeftButton);
        QVERIFY(w("frame_TimeManual")->isEnabled());
        QVERIFY(!w("labelSystemTime")->isEnabled());
        w<QDateEdit>("dateEdit")->setDate(QDate(2021, 12, 31));
        // The date in the year 2000 must have no effect: only the time counts here, and the day
        // has to come from dateEdit.
        w<CircleTimeEdit>("timeEdit")->setDateTime(QDateTime(QDate(2000, 1, 1), QTime(23, 59, 59)));
        QTest::mouseClick(w<QPushButton>("pushButtonSet"), Qt::LeftButton);
        QVERIFY(!dlg->isVisible());
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().getType(), int(P::Type_SetTime));
        QCOMPARE(sent.first().getTimeout(), quint16(5000));
        QVERIFY(waitUntil([this] { return sim->requestCount(kSetTime) == 1; }));
        QCOMPARE(sim->requests().size(), 1);
        // 31.12.2021 23:59:59 taken as UTC is 1640995199 seconds, hex 61cf997f, so low byte first
        // gives 7f 99 cf 61 after the command byte 13. The length 07 00 counts the command, these
        // four bytes and the two at the end.
        QCOMPARE(sim->requests().first().toHex(' '), QByteArray("fa 07 00 13 7f 99 cf 61 2d db"));
    }

    // With the computer's time chosen the dialog passes on no time of its own, only a one-byte
    // request. The time is filled in when the frame is made, so waiting in the queue does not make
    // it stale.
    void computerTimeQueuesThePlaceholder()
    {
        open();
        QVERIFY(measurementEnded());
        sim->clearRequests();
        sent.clear();
        QTest::mouseClick(w<QPushButton>("pushButtonSet"), Qt::LeftButton);
        QVERIFY(!dlg->isVisible());
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().getType(), int(P::Type_SetTimePlaceholder));
        QCOMPARE(sent.first().getRequest(), QByteArray(1, '\x01'));
        // The transmitter turns it into the 0x13 frame of the next whole second.
        QVERIFY(waitUntil([this] { return sim->requestCount(kSetTime) == 1; }, 3000));
        const QByteArray frame = sim->lastRequest(kSetTime);
        const qint64 carried = qint64(qFromLittleEndian<quint32>(frame.constData() + 4)) * 1000;
        // The frame holds whole seconds, so it can differ from the clock by up to a second even
        // when all is well; the other 500 ms cover transfer and polling.
        QVERIFY(qAbs(carried - Transmitter::localUnixMs()) < 1500);
    }

    void titleBarCloseSendsNothing_data()
    {
        QTest::addColumn<bool>("ash");
        QTest::newRow("stand-alone") << false;
        QTest::newRow("child") << true;
    }
    void titleBarCloseSendsNothing()
    {
        QFETCH(bool, ash);
        makeDialog(ash, true);
        open();
        if (!ash)
            QVERIFY(measurementEnded());
        else
            settle(200);
        QCOMPARE(sent.size(), ash ? 0 : 3);
        sim->clearRequests();
        sent.clear();
        QVERIFY(dlg->close());
        QVERIFY(!dlg->isVisible());
        settle(300);
        QVERIFY(sent.isEmpty());
        QVERIFY(sim->requests().isEmpty());
        QCOMPARE(updateClicks + correctionClicks, 0);
    }

    // The rule behind the rows is stored + (device - answerTime) * 1000 / days, with days =
    // (answerTime - lastSetting) / 86400. For two days, -3 s and 100 stored: 100 - 3000 / 2 =
    // -1400. computed says whether there is a result, offered whether it also lies within the spin
    // box range.
    void computation_data()
    {
        QTest::addColumn<quint32>("lastSetting");
        QTest::addColumn<qint32>("stored");
        QTest::addColumn<quint32>("device");
        QTest::addColumn<quint32>("answerTime");
        QTest::addColumn<bool>("computed");
        QTest::addColumn<qint32>("value");
        QTest::addColumn<bool>("offered");
        QTest::newRow("1 day, +2 s, 0") << kT << 0 << kT + kDay + 2 << kT + kDay << true << 2000 << true;
        QTest::newRow("2 days, -3 s, 100") << kT << 100 << kT + 2 * kDay - 3 << kT + 2 * kDay << true << -1400 << true;
        // 1000 / 7 is 142.86, and this row and the next expect 142 and -142: the fraction is cut
        // off towards zero, not rounded.
        QTest::newRow("7 days, +1 s") << kT << 0 << kT + 7 * kDay + 1 << kT + 7 * kDay << true << 142 << true;
        QTest::newRow("7 days, -1 s") << kT << 0 << kT + 7 * kDay - 1 << kT + 7 * kDay << true << -142 << true;
        QTest::newRow("1 day, +6 s") << kT << 0 << kT + kDay + 6 << kT + kDay << true << 6000 << false;
        QTest::newRow("5193") << kT << 193 << kT + kDay + 5 << kT + kDay << true << 5193 << true;
        QTest::newRow("5194") << kT << 194 << kT + kDay + 5 << kT + kDay << true << 5194 << false;
        QTest::newRow("-5275") << kT << -275 << kT + kDay - 5 << kT + kDay << true << -5275 << true;
        QTest::newRow("-5276") << kT << -276 << kT + kDay - 5 << kT + kDay << true << -5276 << false;
        // The elapsed time runs from lastSetting to answerTime, not to the device time: the device
        // is at kT + 1 here and the result must still be refused, which also keeps a zero out of
        // the division.
        QTest::newRow("elapsed 0") << kT << 0 << kT + 1 << kT << false << 0 << false;
        QTest::newRow("elapsed below 0") << kT << 0 << kT - 10 << kT - 10 << false << 0 << false;
        // 100000 s of drift in one elapsed second would be 100000 * 1000 * 86400 = 8640000000000
        // ms a day, far beyond qint32, so no value may be returned.
        QTest::newRow("past 32 bits") << kT << 0 << kT + 1 + 100000 << kT + 1 << false << 0 << false;
        // 0xFFFFFFFF as the last setting and 0x7FFFFFFF as the stored correction mean that there
        // is no value; either makes the computation fail and shows as dashes.
        QTest::newRow("no last setting") << 0xFFFFFFFFu << 0 << kT << kT << false << 0 << false;
        QTest::newRow("no stored correction") << kT << 0x7FFFFFFF << kT + kDay << kT + kDay << false << 0 << false;
    }
    void computation()
    {
        QFETCH(quint32, lastSetting);
        QFETCH(qint32, stored);
        QFETCH(quint32, device);
        QFETCH(quint32, answerTime);
        QFETCH(bool, computed);
        QFETCH(qint32, value);
        QFETCH(bool, offered);
        // A marker that no row expects as its value: on failure computeCorrection must leave the
        // output untouched.
        qint32 result = 12345;
        QCOMPARE(SettingTime::computeCorrection(lastSetting, stored, device, answerTime, &result), computed);
        QCOMPARE(result, computed ? value : 12345);

        // The same measurement through the dialog, answered by the test.
        makeDialog(false, false);
        measure(lastSetting, stored, device, answerTime);
        QCOMPARE(text("labelValueAutoCorrection"), offered ? QString::number(value) : kUnavailable);
        QCOMPARE(text("label_AddAutoCorr"), offered ? QStringLiteral("мс/день") : QString());
        QCOMPARE(w("radioButtonCorrectionAuto")->isEnabled(), offered);
        QVERIFY(!w<QRadioButton>("radioButtonCorrectionAuto")->isChecked());
        QVERIFY(w<QRadioButton>("radioButtonCorrectionManual")->isChecked());
        QCOMPARE(text("labelCurrentDefference"), stored == 0x7FFFFFFF ? kNone : QString::number(stored));
        QCOMPARE(text("labelLastSetTime"),
                 lastSetting == 0xFFFFFFFFu ? kNone : QStringLiteral("01.12.2026 10:00:00"));
        // All three reads are made even when the first or second answer says there is no value;
        // only the result is withheld.
        QCOMPARE(sent.size(), 3);
    }

    void runThroughTheSimulator()
    {
        const quint32 lastSetting = sim->logic().deviceTime() - 3 * kDay;
        sim->logic().setLastTimeSetting(lastSetting);
        open();
        QVERIFY(measurementEnded());
        QCOMPARE(sim->requestCount(kLastSetting), 1);
        QCOMPARE(sim->requestCount(kCorrection), 1);
        QCOMPARE(sim->requestCount(kTimeSync), 1);
        QCOMPARE(text("labelCurrentDefference"), QStringLiteral("-120"));
        QCOMPARE(text("labelLastSetTime"),
                 QDateTime::fromTime_t(lastSetting, Qt::UTC).toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")));
        // Three days and a drift of at most a second either way.
        bool number = false;
        const int offered = text("labelValueAutoCorrection").toInt(&number);
        // 1000 ms over 3 days is 333.3 a day, rounded up to 334. Around the stored -120 that
        // allows -454 to 214. toInt fails on the unavailable text, so number also proves that a
        // value is shown.
        QVERIFY2(number && offered >= -120 - 334 && offered <= -120 + 334, qPrintable(text("labelValueAutoCorrection")));
        QVERIFY(w("radioButtonCorrectionAuto")->isEnabled());
        QCOMPARE(text("label_AddAutoCorr"), QStringLiteral("мс/день"));
        QVERIFY(dialogs->asked().isEmpty());
    }

    void missingLastSettingAnswers_data()
    {
        QTest::addColumn<bool>("errorsShown");
        QTest::addColumn<bool>("timeAnswered");
        QTest::addColumn<int>("boxes");
        QTest::newRow("both flags") << true << true << 1;
        QTest::newRow("device time not answered") << true << false << 0;
        QTest::newRow("errors not shown") << false << true << 0;
    }
    // A read that stays unanswered is tried three times and then ends the measurement, with no
    // request for the correction. The box needs both flags, but the reset and the log line are
    // expected in every row.
    void missingLastSettingAnswers()
    {
        QFETCH(bool, errorsShown);
        QFETCH(bool, timeAnswered);
        QFETCH(int, boxes);
        LogCapture log("SettingTime");
        sim->logic().setSilentCommand(kLastSetting);
        dlg->setCorrectionReadErrorsShown(errorsShown);
        dlg->setDeviceTimeAnswered(timeAnswered);
        open();
        w<QSpinBox>("spinBoxCorrection")->setValue(77); // typed during the measurement
        QVERIFY(measurementEnded(10000));
        QCOMPARE(sim->requestCount(kLastSetting), 3);
        QCOMPARE(sim->requestCount(kCorrection), 0);
        QCOMPARE(dialogs->asked().size(), boxes);
        if (boxes) {
            const ScriptedDialogs::Asked box = dialogs->asked().first();
            QCOMPARE(box.icon, Dialogs::Icon::Critical);
            QCOMPARE(box.title, kTitle);
            QCOMPARE(box.text, QStringLiteral("Ошибка чтения даты последней установки часов.\nПараметры коррекции часов "
                                              "не определены"));
        }
        verifyResetState();
        QCOMPARE(dispatcher->answers.last().getTryCount(), quint8(3));
        QCOMPARE(log.count(QStringLiteral(" (MainWindow): Error Read Last Setting Clock (or empty answer)!")), 1);
    }

    void shortPayload_data()
    {
        QTest::addColumn<quint8>("command");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("debugLine");
        QTest::newRow("0x1A, 3 bytes") << kLastSetting << 3
                                       << QStringLiteral(" (MainWindow): Error Read Last Setting Clock (not enought data)!");
        QTest::newRow("0x1B, 2 bytes") << kCorrection << 2
                                       << QStringLiteral(" (MainWindow): Error Read Correction (not enought data)!");
        QTest::newRow("0x1C, none") << kTimeSync << 0
                                    << QStringLiteral(" (MainWindow): Error Read Time Sync (not enought data)!");
    }
    // A short answer is treated differently from a missing one: it ends the measurement at once,
    // without a box. With 0x1B cut short, for example, the counts for 0x1A, 0x1B and 0x1C must be
    // 1, 1 and 0.
    void shortPayload()
    {
        QFETCH(quint8, command);
        QFETCH(int, size);
        QFETCH(QString, debugLine);
        LogCapture log("SettingTime");
        sim->logic().setShortPayload(command, size);
        open();
        QVERIFY(measurementEnded());
        settle(100);
        // No retry, and no later step.
        for (quint8 c : {kLastSetting, kCorrection, kTimeSync})
            QCOMPARE(sim->requestCount(c), c <= command ? 1 : 0);
        QVERIFY(dialogs->asked().isEmpty());
        verifyResetState();
        QCOMPARE(log.count(debugLine), 1);
    }

    void failedReadIsSentAgain()
    {
        makeDialog(false, false);
        open();
        QVERIFY(waitUntil([this] { return sent.size() == 1; }));
        message failed = sent.last();
        failed.setNoAnswer();
        dlg->receiveAnswer(failed);
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent.last().getType(), int(P::Type_ReadLastTimeSetting));
        QCOMPARE(sent.last().getTryCount(), quint8(2));
        QCOMPARE(sent.last().getRequest(), protocol.getRequestReadLastTimeSetting().getRequest());
        QVERIFY(!sent.last().isNoAnswer());
        // A refusal counts as a failure too.
        message refused = answer(P::Type_ReadLastTimeSetting, le32(kT));
        refused.setState(3);
        dlg->receiveAnswer(refused);
        QCOMPARE(sent.size(), 3);
        dlg->receiveAnswer(answer(P::Type_ReadLastTimeSetting, le32(kT)));
        QCOMPARE(sent.last().getType(), int(P::Type_ReadCorrection));
        QVERIFY(!w<QLabel>("label_7")->isHidden());
        QVERIFY(dialogs->asked().isEmpty());
    }

    void answersAfterClosingChangeNothing()
    {
        // The dialog closes just before the device time arrives.
        dispatcher->before = [this](const message &m) {
            if (m.getType() == P::Type_ReadTimeSync)
                dlg->close();
        };
        open();
        QVERIFY(waitUntil([this] { return !dispatcher->answers.isEmpty()
                                          && dispatcher->answers.last().getType() == P::Type_ReadTimeSync; }));
        settle(100);
        QVERIFY(!dlg->isVisible());
        // The notice remains because the dialog did not take the last answer. The first two reads
        // were answered while it was still open, yet the labels hold no values.
        QVERIFY(!w<QLabel>("label_7")->isHidden());
        QCOMPARE(text("labelCurrentDefference"), kNone);
        QCOMPARE(text("labelLastSetTime"), kNone);
        QCOMPARE(text("labelValueAutoCorrection"), kUnavailable);
        QVERIFY(!w("radioButtonCorrectionAuto")->isEnabled());
        QCOMPARE(sent.size(), 3);

        // A failed answer after closing is not sent again either.
        dispatcher->before = nullptr;
        message failed = protocol.getRequestReadLastTimeSetting();
        failed.setNoAnswer();
        dlg->receiveAnswer(failed);
        QCOMPARE(sent.size(), 3);
        QVERIFY(dialogs->asked().isEmpty());
    }

    void sixKeys_data()
    {
        QTest::addColumn<QByteArray>("keys");
        QTest::addColumn<bool>("revealed");
        const QByteArray seq(SettingTime::kUnlockSequence);
        QTest::newRow("the sequence") << seq << true;
        QTest::newRow("five of six") << seq.left(5) << false;
        QTest::newRow("a wrong key, then the rest") << seq.left(3) + "5" + seq.mid(3) << false;
        QTest::newRow("a wrong key, then the whole") << seq.left(3) + "5" + seq << true;
        // The key that broke the sequence does not count as its first.
        QTest::newRow("broken by the first key") << seq.left(1) + seq.left(1) + seq.mid(1) << false;
    }
    // A wrong key sets the progress back to nothing. In the last row the repeated first key does
    // that, so the five keys left cannot complete the six.
    void sixKeys()
    {
        QFETCH(QByteArray, keys);
        QFETCH(bool, revealed);
        open();
        QVERIFY(w("frame_AutoCorrection")->isHidden());
        typeKeys(keys);
        QCOMPARE(!w("frame_AutoCorrection")->isHidden(), revealed);
        // Hidden again at the next opening.
        dlg->close();
        open();
        QVERIFY(w("frame_AutoCorrection")->isHidden());
    }

    void keysDoNothingInChildMode()
    {
        makeDialog(true, true);
        open();
        typeKeys(SettingTime::kUnlockSequence);
        QVERIFY(w("frame_AutoCorrection")->isHidden());
    }

    void write_data()
    {
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<bool>("refused");
        QTest::newRow("spin box, accepted") << false << false;
        QTest::newRow("spin box, refused") << false << true;
        QTest::newRow("computed, accepted") << true << false;
    }
    void write()
    {
        QFETCH(bool, automatic);
        QFETCH(bool, refused);
        if (refused)
            sim->logic().setAnswerStatus(kSetCorrection, kRefused);
        // Ten days back keeps the computed value well inside the offered range: a second of drift
        // adds only 100 ms a day, so the automatic button is enabled.
        sim->logic().setLastTimeSetting(sim->logic().deviceTime() - 10 * kDay);
        open();
        QVERIFY(measurementEnded());
        qint32 value = 321;
        if (automatic) {
            typeKeys(SettingTime::kUnlockSequence);
            QVERIFY(w("frame_AutoCorrection")->isVisible());
            QTest::mouseClick(w<QRadioButton>("radioButtonCorrectionAuto"), Qt::LeftButton);
            QVERIFY(w<QRadioButton>("radioButtonCorrectionAuto")->isChecked());
            QVERIFY(!w<QRadioButton>("radioButtonCorrectionManual")->isChecked());
            QVERIFY(!w("spinBoxCorrection")->isEnabled());
            value = text("labelValueAutoCorrection").toInt();
        } else {
            w<QSpinBox>("spinBoxCorrection")->setValue(value);
        }
        sent.clear();
        QTest::mouseClick(w<QPushButton>("pushButtonCorrection"), Qt::LeftButton);
        QVERIFY(!dlg->isVisible());
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().getType(), int(P::Type_SetTimeCorrectionPlaceholder));
        QVERIFY(waitUntil([this] { return !dialogs->asked().isEmpty(); }, 5000));
        const QByteArray frame = sim->lastRequest(kSetCorrection);
        QCOMPARE(frame.size(), 14);
        // 0b is 11, the number of bytes after the length field: 14 in total less the three up to
        // it. The correction starts at offset 8, four bytes after the command.
        QCOMPARE(frame.left(4).toHex(' '), QByteArray("fa 0b 00 1d"));
        QCOMPARE(qFromLittleEndian<qint32>(frame.constData() + 8), value);
        const ScriptedDialogs::Asked box = dialogs->asked().first();
        QCOMPARE(box.title, kTitle);
        if (refused) {
            QCOMPARE(box.icon, Dialogs::Icon::Critical);
            QCOMPARE(box.text, QStringLiteral("Ошибка коррекции часов.\nКоррекция часов не произведена"));
        } else {
            QCOMPARE(box.icon, Dialogs::Icon::Information);
            QCOMPARE(box.text, QStringLiteral("Коррекция часов успешно произведена"));
            QCOMPARE(box.closeAfterMs, 2000);
            QCOMPARE(sim->logic().correction(), value);
        }
        // Gives a repeat the time to show up: unlike a read, a refused write is final.
        settle(200);
        QCOMPARE(sim->requestCount(kSetCorrection), 1); // not retried
        QCOMPARE(dialogs->asked().size(), 1);
    }

    // In child mode the dialog only reports clicks and leaves reading and writing to its owner,
    // which can fetch the typed value through correctionSpinValue().
    void childMode()
    {
        makeDialog(true, true);
        open();
        settle(200);
        QVERIFY(sent.isEmpty());
        QVERIFY(sim->requests().isEmpty());
        QVERIFY(!w("pushButtonUpdateTimeDev")->isHidden());
        QVERIFY(w("labelTitleLastTime")->isHidden());
        QVERIFY(w("labelLastSetTime")->isHidden());
        // The main window's correction from the device status stays at showing.
        dlg->setCurrentCorrection(-35);
        dlg->close();
        open();
        QCOMPARE(text("labelCurrentDefference"), QStringLiteral("-35"));
        dlg->setCorrectionEnabled(false);
        QVERIFY(!w("pushButtonCorrection")->isEnabled());
        dlg->setCorrectionEnabled(true);
        w<QSpinBox>("spinBoxCorrection")->setValue(-44);
        QCOMPARE(dlg->correctionSpinValue(), -44);

        QTest::mouseClick(w<QPushButton>("pushButtonUpdateTimeDev"), Qt::LeftButton);
        QCOMPARE(updateClicks, 1);
        QTest::mouseClick(w<QPushButton>("pushButtonCorrection"), Qt::LeftButton);
        QCOMPARE(correctionClicks, 1);
        QVERIFY(!dlg->isVisible());
        QVERIFY(sent.isEmpty());
        // The write's answer belongs to the main window's tick there.
        dlg->receiveAnswer(answer(P::Type_SetTimeCorrection, QByteArray()));
        QVERIFY(dialogs->asked().isEmpty());
    }

    // A successful measurement leaves the spin box alone, unlike a failed one, which resets it to
    // 0. The date is the exception among the inputs: it goes back to today at the next opening.
    void secondOpeningKeepsTheChoices()
    {
        open();
        QVERIFY(measurementEnded());
        QTest::mouseClick(w<QRadioButton>("radioButtonManual"), Qt::LeftButton);
        w<QDateEdit>("dateEdit")->setDate(QDate(2021, 12, 31));
        w<QSpinBox>("spinBoxCorrection")->setValue(55);
        dlg->close();
        open();
        QVERIFY(w<QRadioButton>("radioButtonManual")->isChecked());
        QVERIFY(w("frame_TimeManual")->isEnabled());
        QCOMPARE(w<QDateEdit>("dateEdit")->date(), QDate::currentDate());
        QCOMPARE(w<QSpinBox>("spinBoxCorrection")->value(), 55);
        // The 55 is checked right after opening and again once the second measurement is over,
        // because either step could overwrite it.
        QVERIFY(measurementEnded());
        QCOMPARE(w<QSpinBox>("spinBoxCorrection")->value(), 55);
        QCOMPARE(sim->requestCount(kLastSetting), 2);
    }

    void mainWindowTexts()
    {
        dlg->setSystemTimeText(QStringLiteral("15.12.2026 10:00:00"));
        dlg->setDeviceTimeText(QStringLiteral("15.12.2026 10:00:02"));
        dlg->setUpdateTimeEnabled(false);
        QCOMPARE(text("labelSystemTime"), QStringLiteral("15.12.2026 10:00:00"));
        QCOMPARE(text("labelDeviceTime"), QStringLiteral("15.12.2026 10:00:02"));
        QVERIFY(!w("pushButtonUpdateTimeDev")->isEnabled());
    }
};

CORVALDE_PROGRAM_TEST_MAIN(TestNebrixSettingTime, setNebrixApplicationFont)
#include "tst_nebrix_settingtime.moc"
