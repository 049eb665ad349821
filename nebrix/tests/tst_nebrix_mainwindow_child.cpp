/*
 * Runs the window in its child mode, attached to a shared memory segment that the test itself
 * creates. init writes the settings, makes a segment under a fresh key and keeps the peer that
 * serves it; makeChild then starts the window with that key. Device data reaches the window by two
 * paths: some tests hand finished answers straight to sl_ReceiveMessage, others let the window
 * poll and have the peer take or answer its texts. cleanup takes the window down before the peer,
 * since the window uses the peer's segment.
 */
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextBrowser>
#include <QtTest>

#include <memory>

#include "common/ipc/sharedmemory.h"
#include "nebrix/link/protocol_grelt_t.h"
#include "nebrix/ui/mainwindow.h"
#include "nebrix/ui/settingtime.h"
#include "nebrix/ui/startarguments.h"
#include "testing/sim/fog/foggeneratorsim.h"
#include "testing/sim/packetmailbox/packetmailboxpeer.h"
#include "testing/support/scripteddialogs.h"
#include "testing/support/clippedtexts.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"
#include "testing/support/windowfit.h"
#include "window_fixture.h"

using corvalde::sim::FogGeneratorLogic;
using corvalde::sim::PacketMailboxPeer;
using corvalde::testing::ScriptedDialogs;
using corvalde::testing::TempFolder;
using window_fixture::child;

namespace {

// Builds an answer as if the exchange had already succeeded: error 0, and the whole answer
// extracted as data from offset 0. The bytes passed in are thus the bare data, with no frame
// around them.
message answerOf(int type, const QByteArray &data, int state = 0)
{
    message m;
    m.setType(type);
    m.setState(state);
    m.setError(0);
    m.appendAnswer(data);
    m.extractData(0, quint16(data.size()));
    return m;
}

// Gives size bytes, the first holding the flags and the rest zero: status(0x02, 3) is 02 00 00.
// Size 0 gives an empty array, which is why the first byte is written conditionally.
QByteArray status(quint8 flags, int size)
{
    QByteArray s(size, '\0');
    if (size > 0)
        s[0] = char(flags);
    return s;
}

// Fifteen bytes: flags, correction, operating time, pump time, launches.
QByteArray fullStatus(quint8 flags, quint32 device, quint32 pump, quint32 runs)
{
    // One flag byte, two correction bytes and three counters of four bytes make 15. The counters
    // go lowest byte first, so 3600, which is 0x0E10, becomes 10 0e 00 00.
    QByteArray s(1, char(flags));
    s.append(QByteArray::fromHex("0000"));
    for (const quint32 v : {device, pump, runs}) {
        for (int i = 0; i < 4; ++i)
            s.append(char((v >> (8 * i)) & 0xFF));
    }
    return s;
}

// Reads the command from the fourth byte of a request, as in fa 03 00 12, where it is 0x12. A
// request of three bytes or fewer gives 0. The unsigned cast keeps values from 0x80 up from
// turning negative in comparisons.
quint8 commandOf(const message &m)
{
    const QByteArray r = m.getRequest();
    return r.size() > 3 ? quint8(r.at(3)) : 0;
}

} // namespace

// The child mode in process: the window attached to a segment the test made,
// its layout, and the device status it shows.
class TestNebrixMainWindowChild : public QObject, private window_fixture::TestPlace
{
    Q_OBJECT

    std::unique_ptr<PacketMailboxPeer> peer;
    // Owned here, while tests work with the plain pointer that makeWindow returns. That pointer is
    // good until cleanup resets this one.
    std::unique_ptr<MainWindow> window;
    // Renewed by init for each test; makeChild passes it on as the second argument.
    QByteArray key;

    // What main reads from the command line "Nebrix ARGS...".
    static StartArguments commandLine(const QList<QByteArray> &args)
    {
        // Owns the bytes while fromCommandLine reads them; the pointers below are worthless after
        // the return. The program name comes first because real arguments start at index 1.
        QList<QByteArray> kept = QList<QByteArray>{QByteArrayLiteral("Nebrix")} + args;
        std::vector<char *> argv;
        for (QByteArray &a : kept)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        return StartArguments::fromCommandLine(int(kept.size()), argv.data());
    }

    MainWindow *makeWindow(const QList<QByteArray> &args)
    {
        window = std::make_unique<MainWindow>(commandLine(args), 1);
        return window.get();
    }

    // With the default the window gets ASH, the key and address 7. Without the address the
    // argument is left out altogether, which differs from passing an empty one.
    MainWindow *makeChild(bool withAddress = true)
    {
        QList<QByteArray> args{QByteArrayLiteral("ASH"), key};
        if (withAddress)
            args << QByteArrayLiteral("7");
        return makeWindow(args);
    }

    QString label(const char *name) const { return child<QLabel>(window.get(), name)->text(); }

private slots:
    void init()
    {
        QVERIFY(enterPlace());
        folder->writeFile(QStringLiteral("Setting.cfg"), window_fixture::settingFile(QString(), "ffff", "ffff"));
        qputenv("CORVALDE_EXTRA_PORTS", QByteArray());
        // Process id and current time make the name unique, so parallel runs or a segment left by
        // an earlier run do not collide with this one.
        key = QStringLiteral("tst_nebrix_child_%1_%2")
                  .arg(QCoreApplication::applicationPid())
                  .arg(QDateTime::currentMSecsSinceEpoch())
                  .toLatin1();
        peer = std::make_unique<PacketMailboxPeer>();
        QString error;
        // The segment turns out 16 bytes larger than the size asked for: 2077 here gives the 2093
        // that childLayout reads from the mailbox.
        QVERIFY2(peer->create(QString::fromLatin1(key), 2077, &error), qPrintable(error));
    }

    void cleanup()
    {
        // The window goes first because it is attached to the segment that the peer created.
        window.reset();
        peer.reset();
        leavePlace();
    }

    void childLayout()
    {
        MainWindow *w = makeChild();
        w->show();
        // The device answers its first DIP read: the clock button is enabled.
        w->sl_ReceiveMessage(answerOf(protocol_Grelt_T::Type_ReadDip, QByteArray(1, '\0')));
        QVERIFY(w->isAshMode());
        QCOMPARE(w->windowTitle(), QStringLiteral("Адресный конфигуратор Grelt-Т2(v.2.0.3). Адрес 7"));
        QCOMPARE(label("label_Utility_On"), QStringLiteral("АШС №7"));
        QVERIFY(w->mailbox());
        QCOMPARE(w->mailbox()->size(), 2093);
        auto *tabs = child<QTabWidget>(w, "tabWidget");
        QCOMPARE(tabs->count(), 2);
        QCOMPARE(tabs->widget(0), child<QWidget>(w, "tab"));
        for (const char *name : {"frame", "frame_2"}) {
            QVERIFY(child<QFrame>(w, name)->minimumSizeHint().width() >= MainWindow::kPanelWidth);
            // The two panels are 200 high in child mode, against 130 in the stand-alone window.
            QCOMPARE(child<QFrame>(w, name)->height(), 200);
        }
        for (const char *name : {"comboBoxRelay1", "comboBoxRelay2", "spinMinTimeAlarm", "label_Utility_On",
                                 "deviceErrorBrowser", "labelWorkingDevice", "labelCountRun"})
            QVERIFY2(child<QWidget>(w, name)->isVisibleTo(w), name);
        for (const char *name : {"comboBoxOutput", "F_SettingPort", "frame_8", "label_Dip_change"})
            QVERIFY2(!child<QWidget>(w, name)->isVisibleTo(w), name);
        QVERIFY(!w->menuBar()->isVisibleTo(w));
        // A disabled widget cannot hold the focus, so this depends on the DIP answer given above.
        // The check is retried because the focus may settle from the event loop.
        QTRY_COMPARE(w->focusWidget(), child<QWidget>(w, "pushButtonSetDeviceTime"));
    }

    // The child window at its normal size fits a small screen with no text cut.
    void childFitsSmallScreen()
    {
        if (!corvalde::testing::setScreenSize(corvalde::testing::kSmallScreen))
            QSKIP("the platform keeps its screen size");
        MainWindow *w = makeChild();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        auto *tabs = child<QTabWidget>(w, "tabWidget");
        QStringList faults;
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            QTest::qWait(20);
            faults += corvalde::testing::clippedTexts(w);
        }
        faults += corvalde::testing::windowFitFaults(w);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral(" | "))));
    }

    // Without a third argument both the title and the label drop the address part completely, with
    // no empty number left behind.
    void keyAloneGivesNoAddress()
    {
        MainWindow *w = makeChild(false);
        QVERIFY(w->isAshMode());
        QCOMPARE(w->windowTitle(), QStringLiteral("Адресный конфигуратор Grelt-Т2(v.2.0.3)"));
        QCOMPARE(label("label_Utility_On"), QStringLiteral("АШС"));
    }

    // What the command line asks for, read before any window: "ASH KEY
    // [ADDRESS]", the address shown even when it is an empty argument.
    void commandLine_data()
    {
        QTest::addColumn<QList<QByteArray>>("args");
        QTest::addColumn<bool>("child");
        QTest::addColumn<QString>("mailboxKey");
        // A flag of its own is needed because an absent address and an empty one both read as an
        // empty string in the next column.
        QTest::addColumn<bool>("hasAddress");
        QTest::addColumn<QString>("address");
        using Args = QList<QByteArray>;
        QTest::newRow("none") << Args{} << false << QString() << false << QString();
        // The mode word without a key is not enough for child mode.
        QTest::newRow("ASH alone") << Args{"ASH"} << false << QString() << false << QString();
        QTest::newRow("key") << Args{"ASH", "k1"} << true << "k1" << false << QString();
        QTest::newRow("key and address") << Args{"ASH", "k1", "7"} << true << "k1" << true << "7";
        QTest::newRow("empty address") << Args{"ASH", "k1", ""} << true << "k1" << true << QString();
        // Arguments after the address are ignored.
        QTest::newRow("more after the address") << Args{"ASH", "k1", "7", "x"} << true << "k1" << true << "7";
        QTest::newRow("lower case") << Args{"ash", "k1", "7"} << false << QString() << false << QString();
    }
    void commandLine()
    {
        QFETCH(QList<QByteArray>, args);
        QFETCH(bool, child);
        QFETCH(QString, mailboxKey);
        QFETCH(bool, hasAddress);
        QFETCH(QString, address);
        const StartArguments read = commandLine(args);
        QCOMPARE(read.child, child);
        QCOMPARE(read.mailboxKey, mailboxKey);
        QCOMPARE(read.address.has_value(), hasAddress);
        QCOMPARE(read.address.value_or(QString()), address);
    }

    void missingSegmentIsStandAlone_data()
    {
        QTest::addColumn<QByteArray>("word");
        QTest::addColumn<bool>("realKey");
        QTest::newRow("no segment") << QByteArrayLiteral("ASH") << false;
        // With a real key, only the mode word can be the reason for the stand-alone window. The
        // comparison is exact: neither case nor a leading blank is forgiven.
        QTest::newRow("lower case") << QByteArrayLiteral("ash") << true;
        QTest::newRow("leading blank") << QByteArrayLiteral(" ASH") << true;
    }
    void missingSegmentIsStandAlone()
    {
        QFETCH(QByteArray, word);
        QFETCH(bool, realKey);
        // The suffix turns the valid key into one for which no segment was made, so attaching
        // fails and the window falls back to stand-alone.
        MainWindow *w = makeWindow({word, realKey ? key : key + "_gone", QByteArrayLiteral("7")});
        QVERIFY(!w->isAshMode());
        QVERIFY(!w->mailbox());
        QVERIFY(w->windowTitle().startsWith(QStringLiteral("Конфигуратор Grelt-Т2(v.2.0.3 от ")));
        QCOMPARE(child<QTabWidget>(w, "tabWidget")->count(), 3);
        QVERIFY(child<QWidget>(w, "F_SettingPort")->isVisibleTo(w));
    }

    // Bit 0 of a full status disables the window. A two-byte status resets the counters to dashes,
    // but its flags are not applied, so the window stays disabled; three bytes, flags and
    // correction, are enough to enable it again.
    void shortStatusSetsOnlyCounters()
    {
        MainWindow *w = makeChild();
        w->sl_ReceiveMessage(answerOf(protocol_Grelt_T::Type_ReadStatus, fullStatus(0x01, 5, 6, 7)));
        QVERIFY(!w->isEnabled());
        QCOMPARE(label("labelCountRun"), QStringLiteral("7"));
        w->sl_ReceiveMessage(answerOf(protocol_Grelt_T::Type_ReadStatus, status(0x00, 2)));
        QCOMPARE(label("labelWorkingDevice"), QStringLiteral("----------"));
        QCOMPARE(label("labelWorkingPump"), QStringLiteral("----------"));
        QCOMPARE(label("labelCountRun"), QStringLiteral("----------"));
        QVERIFY(!w->isEnabled());
        w->sl_ReceiveMessage(answerOf(protocol_Grelt_T::Type_ReadStatus, status(0x00, 3)));
        QVERIFY(w->isEnabled());
    }

    void fullStatusShowsCounters()
    {
        MainWindow *w = makeChild();
        // 70000 does not fit in 16 bits. A reader that took two bytes of the pump time would show
        // 4464.
        w->sl_ReceiveMessage(answerOf(protocol_Grelt_T::Type_ReadStatus, fullStatus(0x00, 3600, 70000, 12)));
        QCOMPARE(label("labelWorkingDevice"), QStringLiteral("3600 с"));
        QCOMPARE(label("labelWorkingPump"), QStringLiteral("70000 с"));
        QCOMPARE(label("labelCountRun"), QStringLiteral("12"));
        // Bit 3: the counters are not valid.
        w->sl_ReceiveMessage(answerOf(protocol_Grelt_T::Type_ReadStatus, fullStatus(0x08, 3600, 70000, 12)));
        QCOMPARE(label("labelCountRun"), QStringLiteral("----------"));
        // Fourteen bytes are not enough.
        w->sl_ReceiveMessage(
            answerOf(protocol_Grelt_T::Type_ReadStatus, fullStatus(0x00, 1, 2, 3).left(14)));
        QCOMPARE(label("labelWorkingDevice"), QStringLiteral("----------"));
    }

    // Bit 1 shows the note and the update button, and the next status without it hides both again.
    void dipChangeShowsUpdate()
    {
        MainWindow *w = makeChild();
        w->show();
        auto *note = child<QLabel>(w, "label_Dip_change");
        auto *update = child<QPushButton>(w, "pushButtonUpdateDIP");
        w->sl_ReceiveMessage(answerOf(protocol_Grelt_T::Type_ReadStatus, status(0x02, 3)));
        QVERIFY(note->isVisibleTo(w));
        QVERIFY(update->isVisibleTo(w));
        QCOMPARE(note->text(), QStringLiteral("Положение\ndip-переключателей\nизменилось"));
        QCOMPARE(update->text(), QStringLiteral("обновить"));
        w->sl_ReceiveMessage(answerOf(protocol_Grelt_T::Type_ReadStatus, status(0x00, 3)));
        QVERIFY(!note->isVisibleTo(w));
        QVERIFY(!update->isVisibleTo(w));
    }

    void correctionNotSetWarns()
    {
        MainWindow *w = makeChild();
        SettingTime &clock = *w->getSettingTime();
        auto *current = clock.findChild<QLabel *>(QStringLiteral("labelCurrentDefference"));
        QVERIFY(current);
        auto *list = child<QTextBrowser>(w, "deviceErrorBrowser");
        // Bit 2 alone: the correction the device gives.
        QByteArray given = status(0x04, 3);
        // The correction is a signed 16-bit value, low byte first: F6 FF is 0xFFF6, which is -10.
        given[1] = char(0xF6);
        given[2] = char(0xFF);
        w->sl_ReceiveMessage(answerOf(protocol_Grelt_T::Type_ReadStatus, given));
        QCOMPARE(current->text(), QStringLiteral("-10"));
        QVERIFY(list->toPlainText().isEmpty());
        // 0x14 sets bits 2 and 4 together. Bit 4, correction not set, wins over bit 2, and the
        // display shows 32767 in place of the zero bytes sent.
        w->sl_ReceiveMessage(answerOf(protocol_Grelt_T::Type_ReadStatus, status(0x14, 3)));
        QCOMPARE(current->text(), QStringLiteral("32767"));
        // The list shows the flags as they stood before the answer.
        QVERIFY(list->toPlainText().isEmpty());
        // This answer repeats bit 4, and the list now shows the warning left by the previous one.
        // The list thus lags one status behind the flags.
        w->sl_ReceiveMessage(answerOf(protocol_Grelt_T::Type_ReadStatus, status(0x10, 3)));
        QCOMPARE(list->toPlainText(),
                 QStringLiteral("Внимание!!! В устройстве:\n - не установлен коэффициент коррекции часов"));
        // A time answer without a time adds its line from the next answer on.
        w->sl_ReceiveMessage(answerOf(protocol_Grelt_T::Type_ReadTime, QByteArray(3, '\0')));
        w->sl_ReceiveMessage(answerOf(protocol_Grelt_T::Type_ReadStatus, status(0x00, 3)));
        // The status just sent has no flags, yet the correction line still appears, because it
        // comes from the 0x10 before it. The time line comes from the three-byte time answer, too
        // short to hold a time.
        QCOMPARE(list->toPlainText(), QStringLiteral("Внимание!!! В устройстве:\n - не установлено время прибора\n"
                                                     " - не установлен коэффициент коррекции часов"));
        w->sl_ReceiveMessage(answerOf(protocol_Grelt_T::Type_ReadTime, QByteArray(4, '\0')));
        w->sl_ReceiveMessage(answerOf(protocol_Grelt_T::Type_ReadStatus, status(0x00, 3)));
        // Four bytes count as a time, and the last status before this one had bit 4 clear, so both
        // lines are gone.
        QVERIFY(list->toPlainText().isEmpty());
        // A type-0 answer leaves the list alone.
        w->sl_ReceiveMessage(answerOf(protocol_Grelt_T::Type_ReadStatus, status(0x10, 3)));
        w->sl_ReceiveMessage(answerOf(0, status(0x00, 3)));
        // The 0x10 just received is waiting to be shown. If the type-0 answer had rebuilt the
        // list, the correction warning would now be in it.
        QVERIFY(list->toPlainText().isEmpty());
    }

    // Clicks only mark a job as pending, and the next tick sends it after the three polls. The
    // expected run is 0x12, 0x17, 0x22, then the time read 0x20, the DIP read 0x21 and the
    // correction, with two DIP clicks giving one request.
    void tickSendsPendingOnce()
    {
        MainWindow *w = makeChild();
        SettingTime &clock = *w->getSettingTime();
        QSignalSpy sent(w, &MainWindow::sig_SendMessage);
        auto *update = child<QPushButton>(w, "pushButtonUpdateDIP");
        update->click();
        update->click();
        emit clock.sig_ClickedUpdateTime();
        emit clock.sig_ClickedSetCorrection();
        // The value at the tick counts, not the one at the click.
        auto *spin = clock.findChild<QSpinBox *>(QStringLiteral("spinBoxCorrection"));
        QVERIFY(spin);
        // The value is changed after the click on purpose. qMax keeps it within the box's lower
        // limit, and the expected value is read back from the box rather than assumed.
        spin->setValue(qMax(spin->minimum(), -25));
        const qint32 expected = qint32(spin->value());
        // The mailbox is checked at once: the polled seconds begin.
        QTRY_VERIFY_WITH_TIMEOUT(sent.count() >= 7, 4000);
        QList<quint8> order;
        QList<int> types;
        for (const QList<QVariant> &args : qAsConst(sent)) {
            const message m = args.at(0).value<message>();
            order << commandOf(m);
            types << m.getType();
        }
        // The sequence is located by its first poll, so a message sent earlier does not shift the
        // positions checked below.
        const int first = order.indexOf(0x12);
        QVERIFY(first >= 0);
        QCOMPARE(order.mid(first, 3), (QList<quint8>{0x12, 0x17, 0x22}));
        QCOMPARE(order.mid(first + 3, 2), (QList<quint8>{0x20, 0x21}));
        const message correction = sent.at(first + 5).at(0).value<message>();
        QCOMPARE(correction.getType(), 8);
        // The request here is the bare number, four bytes in the machine's own order, with no
        // frame around it. It is therefore recognised by its type, not by commandOf.
        QCOMPARE(correction.getRequest(), QByteArray(reinterpret_cast<const char *>(&expected), 4));
        // The next second sends the three polls alone.
        QTRY_VERIFY_WITH_TIMEOUT(sent.count() >= first + 9, 3000);
        QCOMPARE(order.count(0x21), 1);
        // order was filled before this wait, so the DIP requests are counted anew over everything
        // sent so far.
        int updates = 0;
        for (const QList<QVariant> &args : qAsConst(sent))
            updates += commandOf(args.at(0).value<message>()) == 0x21 ? 1 : 0;
        QCOMPARE(updates, 1);
    }

    // The segment of 2093 bytes takes the longest texts whole: the
    // configuration write and the block read back.
    void longestTextsCross()
    {
        FogGeneratorLogic device;
        // The texts in the segment are hex. The responder decodes one, lets the device pick a
        // frame out of it and returns the answer as hex, or nothing when no frame is found.
        peer->setResponder([&device](const QByteArray &text) {
            QByteArray input = QByteArray::fromHex(text);
            QByteArray frame;
            return device.takeFrame(input, &frame) ? device.answer(frame).toHex() : QByteArray();
        });
        // The device gets back its own configuration, so comparing contents could not show that a
        // write happened. The device's write counter does that.
        QByteArray block = device.configuration();
        MainWindow *w = makeChild();
        // A first received text shows that the window has begun polling, so the write below enters
        // a working exchange.
        QTRY_VERIFY_WITH_TIMEOUT(!peer->received().isEmpty(), 4000);
        emit w->sig_SendMessage(protocol_Grelt_T::buildWriteConfiguration(block));
        QTRY_COMPARE_WITH_TIMEOUT(device.configurationWrites(), 1, 5000);
        QCOMPARE(device.configuration(), block);
        int written = 0;
        // 2093 - 33 is 2060 hex characters, or 1030 bytes: the 1024-byte block and 6 bytes around
        // it. Exactly one such text proves that the write crossed whole and was not repeated.
        for (const QByteArray &text : peer->received())
            written += text.startsWith("fa030419") && text.size() == 2093 - 33 ? 1 : 0;
        QCOMPARE(written, 1);
        // Created after the write, so it records just the texts the peer writes from here on.
        QSignalSpy taken(peer.get(), &PacketMailboxPeer::textWritten);
        emit w->sig_SendMessage(protocol_Grelt_T().getRequestReadConfiguration());
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                // The lambda is called inside the retried expression, so the whole spy is searched
                // again at each attempt. A text of 2060 characters is the configuration block
                // coming back.
                for (const QList<QVariant> &args : qAsConst(taken)) {
                    if (args.at(0).toByteArray().size() == 2093 - 33)
                        return true;
                }
                return false;
            }(),
            5000);
    }

    // A segment of 1216 bytes cannot take the 1030-byte write: it is refused
    // without a box and without writing, and the polls go on.
    void textTooLongIsRefused()
    {
        PacketMailboxPeer small;
        QString error;
        const QByteArray smallKey = key + "_small";
        // 1200 asked for gives a segment of 1216 bytes. Its own key keeps it apart from the
        // segment that init has already made.
        QVERIFY2(small.create(QString::fromLatin1(smallKey), 1200, &error), qPrintable(error));
        MainWindow *w = makeWindow({QByteArrayLiteral("ASH"), smallKey, QByteArrayLiteral("3")});
        QVERIFY(w->isAshMode());
        QCOMPARE(w->mailbox()->size(), 1216);
        QTRY_VERIFY_WITH_TIMEOUT(!small.received().isEmpty(), 4000);
        emit w->sig_SendMessage(protocol_Grelt_T::buildWriteConfiguration(QByteArray(1024, '\x5a')));
        // Counted after the long write was handed over, so three more texts show that the refusal
        // did not stop the polling.
        const int before = small.received().size();
        QTRY_VERIFY_WITH_TIMEOUT(small.received().size() >= before + 3, 8000);
        for (const QByteArray &text : small.received()) {
            // The room for a text is 1183 characters, while the write would need 2060. The prefix
            // check below also rules out that a shortened write was sent.
            QVERIFY(text.size() <= 1216 - 33);
            QVERIFY(!text.startsWith("fa030419"));
        }
        bool terminated = false;
        // The text must end inside the segment. Without its terminator a reader would run on to
        // the end of the memory.
        QVERIFY(small.segmentText(&terminated).size() < 1216);
        QVERIFY(terminated);
        QVERIFY(dialogs->asked().isEmpty());
    }

    // Our texts carry the sender id 256 and a sequence above the last one.
    void textsCarryTheSenderId()
    {
        makeChild();
        QTRY_VERIFY_WITH_TIMEOUT(!peer->received().isEmpty(), 4000);
        const quint32 taken = peer->lastSequence();
        // The peer stops taking texts, so the next one stays in the segment and can be read. The
        // last sequence is noted before this for the comparison below.
        peer->setTake(false);
        bool terminated = false;
        // The header takes 32 hex characters, so a longer text has content behind it.
        QTRY_VERIFY_WITH_TIMEOUT(peer->segmentText(&terminated).size() > 32, 4000);
        const QByteArray text = peer->segmentText(&terminated);
        QVERIFY(terminated);
        // These are the bytes 00 01, read low byte first as 256.
        QVERIFY(text.startsWith("0001"));
        QByteArray header;
        QVERIFY(PacketMailboxPeer::decodeHeader(text, &header));
        // The sequence number is in bytes 2 to 5, lowest first. Each byte goes through quint8,
        // since a plain char from 0x80 up could be sign-extended and spoil the higher bytes.
        const quint32 sequence = quint32(quint8(header.at(2))) | quint32(quint8(header.at(3))) << 8
            | quint32(quint8(header.at(4))) << 16 | quint32(quint8(header.at(5))) << 24;
        QVERIFY(sequence > taken);
        peer->setTake(true);
    }

    void databaseInUseEndsWithoutBox()
    {
        MainWindow *w = makeChild();
        // Must be registered before the call. Qt Test also fails the test when the announced line
        // does not come, so this proves that the window took the path that ends the program.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("another copy runs, ending")));
        w->sl_SettingModel(DB_ERROR_DELETE);
        QVERIFY(dialogs->asked().isEmpty());
    }

    void serviceKeysChangeNothingInChild()
    {
        MainWindow *w = makeChild();
        auto *tabs = child<QTabWidget>(w, "tabWidget");
        // The cast works for characters whose Qt::Key value equals their character code, such as
        // capital Latin letters and digits.
        for (const char c : MainWindow::kShowAllSequence)
            QTest::keyClick(w, Qt::Key(c));
        QVERIFY(!child<QLabel>(w, "labelWarningAllEvents")->isVisibleTo(w));
        QCOMPARE(tabs->count(), 2);
    }

    // A changed relay setting does not make the child window ask at the close, whereas the
    // stand-alone window asks about changed parameters.
    void closeEndsWithZeroAndWritesNothing()
    {
        MainWindow *w = makeChild();
        // Read after the window is built, so the comparison at the end concerns the close alone.
        const QByteArray before = folder->readFile(QStringLiteral("Setting.cfg"));
        w->show();
        child<QComboBox>(w, "comboBoxRelay1")->setCurrentIndex(1);
        QVERIFY(w->close());
        QCOMPARE(w->getExitCode(), 0);
        QVERIFY(dialogs->asked().isEmpty());
        QCOMPARE(folder->readFile(QStringLiteral("Setting.cfg")), before);
    }
};

CORVALDE_PROGRAM_TEST_MAIN(TestNebrixMainWindowChild, setNebrixApplicationFont)
#include "tst_nebrix_mainwindow_child.moc"
