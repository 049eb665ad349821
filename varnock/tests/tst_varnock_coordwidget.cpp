/*
 * Drives the coordinator window from outside: the tests call its slots, type into its fields and
 * trigger its actions, then read the child widgets and the signals it emits. Widgets are reached
 * by object name, so those names are as much under test as the texts, colours and enabled states.
 * QtTest calls init and cleanup around each test function and each data row, so a lock, a lamp or
 * browser text set by one never reaches the next. Where the window asks for link flags, a test can
 * install an answer with answerFlagsWith, and this has to happen before the step that makes the
 * window ask.
 */
#include <QAction>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QDoubleSpinBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QTextBrowser>
#include <QTimer>

#include <cstring>

#include "testing/support/clippedtexts.h"
#include "testing/support/scripteddialogs.h"
#include "testing/support/signalwait.h"
#include "testing/support/testmain.h"
#include "testing/support/windowfit.h"
#include "varnock/link/connectionclass.h"
#include "varnock/ui/additionalstatusdialog.h"
#include "varnock/ui/coordwidget.h"
#include "varnock/ui/greltasettingsdialog.h"
#include "varnock/ui/registrationdialog.h"
#include "varnock/ui/releconfig.h"
#include "varnock/ui/zflsettingsdialog.h"
#include "varnock/ui/varnockresources.h"

using corvalde::testing::ScriptedDialogs;
using corvalde::testing::waitUntil;

namespace {
// The window under test is built with this address, and the address dialog is later expected to
// open with the same value in its spin box.
constexpr uchar kAddress = 3;

// Lays a raw byte over the first byte of the flag record, so that tests can name flag combinations
// as masks such as 0x30 instead of setting fields one by one.
flagsCoordDisable_t flagsOf(quint8 byte)
{
    flagsCoordDisable_t f;
    std::memcpy(&f, &byte, 1);
    return f;
}

// Writes the byte at offset 1 of the record, not at its start. The masks used by the callers, such
// as 0x40 | 0x02, therefore count bits within that second byte; the first byte stays as the type's
// own initialisation leaves it.
fullStatusDevice_t fullStatusOf(quint8 high)
{
    fullStatusDevice_t s;
    std::memcpy(reinterpret_cast<char *>(&s) + 1, &high, 1);
    return s;
}

// Builds a coordinator record whose values sit at the edges of formatting. The id is the largest
// 32-bit unsigned number, which would turn negative if shown as signed, and the checksum has a
// leading zero digit that the label is expected to drop. Month and year are plain numbers, unlike
// the clock records further down, which hold decimal digits in hex.
coordinatorInfo_t info(quint8 loopBoard, quint16 version = 0x0140)
{
    coordinatorInfo_t i;
    i.id = 4294967295u;
    i.version = version;
    i.month = 3;
    i.year = 19;
    i.systemType = 0;
    i.configCRC32 = 0x0abcdef1;
    i.loopBoard = loopBoard;
    i.loopVersion = 0x0205;
    return i;
}
} // namespace

// The coordinator window fed through its slots, as the connection object feeds it.
class TestVarnockCoordWidget : public QObject
{
    Q_OBJECT

    std::unique_ptr<CoordWidget> w;

    // Looks a child up by type and object name, at any depth below the window. The result can be
    // null; the warning is printed before the caller uses the pointer, so the log tells which name
    // was not found.
    template <typename T>
    T *child(const char *name) const
    {
        T *found = w->findChild<T *>(QString::fromLatin1(name));
        if (!found)
            qWarning("no child %s", name);
        return found;
    }
    QString text(const char *label) const { return child<QLabel>(label)->text(); }
    QAction *action(const char *name) const { return child<QAction>(name); }
    // Finds the tab through its page instead of a fixed number, so reordering the tabs does not
    // disturb the checks that use this.
    bool logTabEnabled() const
    {
        auto *tabs = child<QTabWidget>("panelTabWidget");
        return tabs->isTabEnabled(tabs->indexOf(child<QWidget>("deviceLogTab")));
    }
    // The open confirmation dialog, if any.
    QDialog *openDialog() const
    {
        // Visibility is tested as well as the name, because a dismissed dialog may still exist as
        // a child of the window. The dialogs for single devices have other names and are not found
        // here.
        for (QDialog *d : w->findChildren<QDialog *>()) {
            if (d->isVisible() && (d->objectName() == QLatin1String("questionDialog")
                                   || d->objectName() == QLatin1String("addressDialog")))
                return d;
        }
        return nullptr;
    }
    // Answers the connection object's flag request as an idle, healthy link does.
    void answerFlagsWith(quint8 byte)
    {
        // The window is both sender and context, and both live in one thread, so the reply is
        // delivered inside the emit: by the time the window's own code continues, the new flags
        // are already applied. The byte is captured by value because the connection outlives this
        // call, and it ends together with the window.
        connect(w.get(), &CoordWidget::needUpdateFlagsDisable, w.get(),
                [this, byte] { w->updateFlagsDisable(flagsOf(byte)); });
    }

private slots:
    // Runs once, ahead of every init. The screen size has to be set before a window is built,
    // since the later fit checks measure against it; a failure here makes QtTest skip the tests
    // altogether.
    void initTestCase()
    {
        registerLinkRecords();
        QVERIFY(corvalde::testing::setScreenSize(corvalde::testing::kSmallScreen));
    }
    // The pointer owns the window, yet a window without a parent also deletes itself on close, as
    // separateWindow checks. A test must therefore not close it, or it would be deleted a second
    // time in cleanup.
    void init() { w = std::make_unique<CoordWidget>(QStringLiteral("Координатор 3"), kAddress); }
    void cleanup() { w.reset(); }

    // Checks the state before any record has arrived. A window without a parent deletes itself on
    // close, while a panel placed inside a parent leaves its lifetime to that parent.
    void separateWindow()
    {
        QCOMPARE(w->windowTitle(), QStringLiteral("Координатор 3"));
        QVERIFY(w->testAttribute(Qt::WA_DeleteOnClose));
        // The parent is declared first so that the panel, destroyed in reverse order, goes before
        // it. The other way round the parent would try to delete a child that lives on the stack.
        QWidget parent;
        CoordWidget panel(QStringLiteral("x"), 1, &parent);
        QVERIFY(!panel.testAttribute(Qt::WA_DeleteOnClose));
        // Compared for equality, not as a mask: the empty command code has to be the one reason
        // that restricts a fresh window.
        QCOMPARE(w->interfaceFlags(), quint8(CoordWidget::CodeEmpty));
        QCOMPARE(child<QTabWidget>("panelTabWidget")->tabText(0), QStringLiteral("Управление"));
        QVERIFY(!logTabEnabled());
        QVERIFY(!action("firmwareAshAction")->isVisible());
        QVERIFY(!action("releConfigAction")->isVisible());
    }

    void coordinatorInformation()
    {
        // The second argument is the checksum to compare with the one in the record. Here the two
        // are equal, so the label keeps a transparent background; the next call passes 0x1234 and
        // turns it red.
        w->updateCoordinatorInfo(info(0), 0x0abcdef1);
        QCOMPARE(text("coordCurIDlabel"), QStringLiteral("4294967295"));
        QCOMPARE(text("coordCurVerLabel"), QStringLiteral("0140"));
        QCOMPARE(text("coordCurDateLabel"), QStringLiteral("03.19"));
        QCOMPARE(text("coordCurSystemLabel"), QStringLiteral("Morvane"));
        QCOMPARE(text("coordCurCRC32label"), QStringLiteral("abcdef1"));
        QCOMPARE(child<QLabel>("coordCurCRC32label")->styleSheet(), QStringLiteral("background-color: rgba(255,255,255,0)"));

        // Version 0x0005 has to keep its zeros and show four digits, a month of 0 replaces the
        // whole date with XX.XX, and system type 7 stands for a value outside the named ones.
        coordinatorInfo_t other = info(0, 0x0005);
        other.month = 0;
        other.systemType = 7;
        w->updateCoordinatorInfo(other, 0x1234);
        QCOMPARE(text("coordCurVerLabel"), QStringLiteral("0005"));
        QCOMPARE(text("coordCurDateLabel"), QStringLiteral("XX.XX"));
        QCOMPARE(text("coordCurSystemLabel"), QStringLiteral("Неизвестная"));
        QCOMPARE(child<QLabel>("coordCurCRC32label")->styleSheet(), QStringLiteral("background-color: rgba(255,0,0,80)"));
        other.systemType = 1;
        w->updateCoordinatorInfo(other, 0);
        QCOMPARE(text("coordCurSystemLabel"), QStringLiteral("Pellan"));
    }

    // The second row sets the board flag and still expects everything hidden, so the flag alone
    // does not decide: version 0xFF19 rules the board out although it is numerically larger than
    // 0x0140.
    void loopBoard_data()
    {
        QTest::addColumn<quint8>("flag");
        QTest::addColumn<quint16>("version");
        QTest::addColumn<bool>("shown");
        QTest::newRow("loop board") << quint8(1) << quint16(0x0140) << true;
        QTest::newRow("loop board, old firmware") << quint8(1) << quint16(0xFF19) << false;
        QTest::newRow("no loop board") << quint8(0) << quint16(0x0140) << false;
    }
    void loopBoard()
    {
        QFETCH(quint8, flag);
        QFETCH(quint16, version);
        QFETCH(bool, shown);
        // A child widget reports isVisible as false until its window is shown. Without this call
        // the checks on the label and the frame would fail in the row that expects them shown.
        w->show();
        // Shown once, then the information decides.
        w->updateCoordinatorInfo(info(1), 0);
        w->updateCoordinatorInfo(info(flag, version), 0);
        QCOMPARE(action("firmwareAshAction")->isVisible(), shown);
        QCOMPARE(action("releConfigAction")->isVisible(), shown);
        QCOMPARE(child<QLabel>("coordCurVerLabel_2")->isVisible(), shown);
        QCOMPARE(child<QWidget>("releFrame")->isVisible(), shown);
        QCOMPARE(logTabEnabled(), shown);
        // The target kind follows the same combined condition as the widgets, so old firmware
        // gives 0 even with the board flag set.
        QCOMPARE(w->firmwareTargetKind(), quint8(shown ? 1 : 0));
        // This action depends on the board flag alone. In the old firmware row the flag is 1 and
        // the loop board parts are hidden, and this action is expected to be hidden as well, which
        // is why the check uses flag and not shown.
        QCOMPARE(action("clearMemoryRegAllAction")->isVisible(), flag != 1);
        if (shown)
            QCOMPARE(text("coordCurVerLabel_2"), QStringLiteral("0205"));
    }

    // Raises two conditions and also checks three lamps that should stay clear, so a lamp tied to
    // the wrong bit shows up in either direction.
    void statusLamps()
    {
        coordStatus_t s;
        s.shortCircuit1 = 1;
        s.opened = 1;
        w->updateCoordStatus(QStringLiteral("Инициализация"), s);
        QCOMPARE(text("coordStatusLabel"), QStringLiteral("Инициализация"));
        const QString red = QStringLiteral("background-color: rgba(255,0,0,80)");
        const QString clear = QStringLiteral("background-color: rgba(255,255,255,0)");
        QCOMPARE(child<QLabel>("coordKZ1label")->styleSheet(), red);
        QCOMPARE(child<QLabel>("coordOpenLabel")->styleSheet(), red);
        QCOMPARE(child<QLabel>("coordKZ2label")->styleSheet(), clear);
        QCOMPARE(child<QLabel>("coordRingLabel")->styleSheet(), clear);
        QCOMPARE(child<QLabel>("coordPowerLabel")->styleSheet(), clear);
    }

    // Voltages arrive as whole tenths of a volt and are shown with a decimal comma. The rows cover
    // a value below one volt, where the leading zero must appear (9 gives 0,9), the first value
    // with a whole volt (10 gives 1,0) and the largest a byte can hold (255 gives 25,5).
    void power_data()
    {
        QTest::addColumn<quint8>("tenths");
        QTest::addColumn<QString>("shown");
        QTest::newRow("9") << quint8(9) << QStringLiteral("0,9 V");
        QTest::newRow("10") << quint8(10) << QStringLiteral("1,0 V");
        QTest::newRow("255") << quint8(255) << QStringLiteral("25,5 V");
    }
    void power()
    {
        QFETCH(quint8, tenths);
        QFETCH(QString, shown);
        reportPowerRele_t p;
        p.mainVoltage = tenths;
        p.backupVoltage = 120;
        p.clockBatteryVoltage = 0;
        w->updatePowerRele(p);
        QCOMPARE(text("coordCurPower1Label"), shown);
        QCOMPARE(text("coordCurPower2Label"), QStringLiteral("12,0 V"));
        QCOMPARE(text("coordCurPowerBatLabel"), QStringLiteral("0,0 V"));
    }

    // Feeds a series of status bytes to one window, so each step also proves that the state left
    // by the previous one is withdrawn. The board is reported first because the device log tab is
    // enabled only with it.
    void fullStatusClock()
    {
        answerFlagsWith(0);
        w->updateCoordinatorInfo(info(1), 0);
        // With 0x10 and 0x40 both set, 0x10 wins: the label is red and not yellow, and the clock
        // cannot be edited or set.
        w->updateCoordFullStatus(fullStatusOf(0x10 | 0x40));
        QVERIFY(!child<QDateTimeEdit>("coordDateTime")->isEnabled());
        QVERIFY(!child<QPushButton>("coordSetDateTimeButton")->isEnabled());
        QCOMPARE(child<QLabel>("coordDateTimeLabel")->styleSheet(), QStringLiteral("background-color: rgba(255,0,0,80)"));

        // Dropping 0x10 gives the clock back, and 0x40 alone now shows yellow. Bit 0x02 marks the
        // first power label and must leave the second one clear.
        w->updateCoordFullStatus(fullStatusOf(0x40 | 0x02));
        QVERIFY(child<QDateTimeEdit>("coordDateTime")->isEnabled());
        QVERIFY(child<QPushButton>("coordSetDateTimeButton")->isEnabled());
        QCOMPARE(child<QLabel>("coordDateTimeLabel")->styleSheet(), QStringLiteral("background-color: rgba(255,255,0,80)"));
        QCOMPARE(child<QLabel>("coordPower1Label")->styleSheet(), QStringLiteral("background-color: rgba(255,0,0,80)"));
        QCOMPARE(child<QLabel>("coordPower2Label")->styleSheet(), QStringLiteral("background-color: rgba(255,255,255,0)"));

        // Bit 0x20 takes away both log buttons, reading as well as clearing. The zero byte after
        // it has to bring reading back and clear the yellow left on the clock label.
        w->updateCoordFullStatus(fullStatusOf(0x20));
        QVERIFY(!child<QPushButton>("readDeviceLogButton")->isEnabled());
        QVERIFY(!child<QPushButton>("clearDeviceLogButton")->isEnabled());
        w->updateCoordFullStatus(fullStatusOf(0));
        QVERIFY(child<QPushButton>("readDeviceLogButton")->isEnabled());
        QCOMPARE(child<QLabel>("coordDateTimeLabel")->styleSheet(), QStringLiteral("background-color: rgba(255,255,255,0)"));
    }

    // Each field holds two decimal digits as hex nibbles, so 0x59 means 59 minutes and not 89, and
    // 0x24 means the year 2024. The editor is also expected to be read-only in the state reached
    // here.
    void coordinatorClock()
    {
        dateTimeRele_t t;
        t.second = 0x05;
        t.minute = 0x59;
        t.hour = 0x23;
        t.day = 0x31;
        t.month = 0x12;
        t.year = 0x24;
        w->updateDateTimeRele(t);
        QCOMPARE(child<QDateTimeEdit>("coordDateTime")->dateTime(), QDateTime(QDate(2024, 12, 31), QTime(23, 59, 5)));
        QVERIFY(child<QDateTimeEdit>("coordDateTime")->isReadOnly());
    }

    // At the limit the browser is emptied instead of losing its oldest line: 300 events give 300
    // blocks, and event 301 leaves a single block holding just that event. The pattern checks the
    // date and time stamp, with the milliseconds after a colon.
    void eventBrowserLimit()
    {
        for (int i = 1; i <= 300; ++i)
            w->addNewEvent(QStringLiteral("event %1").arg(i));
        auto *browser = child<QTextBrowser>("eventBrowser");
        QCOMPARE(browser->document()->blockCount(), 300);
        w->addNewEvent(QStringLiteral("event 301"));
        QCOMPARE(browser->document()->blockCount(), 1);
        QVERIFY(browser->toPlainText().endsWith(QStringLiteral(" event 301")));
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d:\\d{3} event 301$"))
                    .match(browser->toPlainText())
                    .hasMatch());
    }

    // One exchange takes three blocks, for the sent packet, the received packet and the separator,
    // so 500 exchanges fill exactly 1500. The next packet empties the browser first and stands
    // alone in it.
    void packetBrowserLimit()
    {
        auto *browser = child<QTextBrowser>("connectionBrowser");
        for (int i = 1; i <= 500; ++i) {
            w->transmitPacket(QStringLiteral("S%1").arg(i));
            w->receivePacket(QStringLiteral("R%1").arg(i));
        }
        QCOMPARE(browser->document()->blockCount(), 1500); // a separator after each received packet
        QVERIFY(browser->toPlainText().endsWith(QString(45, QLatin1Char('='))));
        w->transmitPacket(QStringLiteral("C111"));
        QCOMPARE(browser->document()->blockCount(), 1);
        // Packet lines carry the time without the date, unlike the lines in the event browser.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d:\\d{3} S: C111$")).match(browser->toPlainText()).hasMatch());

        // The manual browser has no limit.
        for (int i = 0; i < 600; ++i)
            w->receiveManualPacket(QStringLiteral("R"));
        // Each received manual packet adds two blocks, so 600 of them give 1200, and nothing is
        // dropped on the way.
        QCOMPARE(child<QTextBrowser>("manualCommandBrowser")->document()->blockCount(), 1200);
        child<QAction>("clearManualAction")->trigger();
        QVERIFY(child<QTextBrowser>("manualCommandBrowser")->toPlainText().isEmpty());
    }

    // Follows one manual command from typing to the emitted signal. The order matters, because
    // later steps build on text already in the fields: the final parameter still begins with the
    // two characters typed early on.
    void manualCommand()
    {
        answerFlagsWith(0);
        auto *code = child<QLineEdit>("codeCommandLine");
        auto *param = child<QLineEdit>("paramCommadLine");
        auto *send = child<QPushButton>("sendCommandButton");
        // Keys are simulated because QLineEdit applies its validator to typed input but not to
        // setText. The rejected "g" would otherwise end up in the field.
        QTest::keyClicks(code, QStringLiteral("1g"));
        QCOMPARE(code->text(), QStringLiteral("1")); // not a hex digit
        QVERIFY(send->isEnabled());
        // One hex digit is half a byte, so the parameter turns red and sending is blocked until a
        // second digit completes the pair. The code field differs: its single "1" was enough to
        // enable the button.
        QTest::keyClicks(param, QStringLiteral("a"));
        QCOMPARE(param->styleSheet(), QStringLiteral("background-color: rgba(255,0,0,80)"));
        QVERIFY(!send->isEnabled());
        QTest::keyClicks(param, QStringLiteral("B"));
        QCOMPARE(param->styleSheet(), QStringLiteral("background-color: rgba(255,255,255,0)"));
        QVERIFY(send->isEnabled());
        code->clear();
        QVERIFY(!send->isEnabled());
        QCOMPARE(code->styleSheet(), QStringLiteral("background-color: rgba(255,0,0,80)"));
        // The code field holds two digits, so the third key is ignored. The case of the letters is
        // kept as typed.
        QTest::keyClicks(code, QStringLiteral("7Fa"));
        QCOMPARE(code->text(), QStringLiteral("7F"));

        // Every character the field holds is sent, up to its limit.
        QTest::keyClicks(param, QString(200, QLatin1Char('c')));
        // The field already holds "aB", so of the 200 keys only 148 fit. That number returns in
        // the check of the sent parameter, and 2 + 148 makes the limit 150.
        QCOMPARE(param->text().size(), CoordWidget::kParamMaxLength);

        auto *box = child<QComboBox>("typeCommandBox");
        auto *spin = child<QDoubleSpinBox>("idDeviceSpin");
        QCOMPARE(box->count(), 3);
        QCOMPARE(box->itemText(1), QStringLiteral("Адрес"));
        box->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, which Qt reserves for a choice made by the
        // user, so the test emits it to run the window's handler for the new kind.
        emit box->activated(1);
        QCOMPARE(spin->minimum(), 1.0);
        QCOMPARE(spin->maximum(), 250.0);
        QCOMPARE(text("idDeviceLabel"), QStringLiteral("Адрес (DEC)"));
        box->setCurrentIndex(2);
        emit box->activated(2);
        // The id range reaches the top of 32 unsigned bits, beyond what an int-based QSpinBox can
        // hold; a double represents each of these whole numbers exactly.
        QCOMPARE(spin->minimum(), 0.0);
        QCOMPARE(spin->maximum(), 4294967295.0);
        QCOMPARE(text("idDeviceLabel"), QStringLiteral("ID (DEC)"));
        spin->setValue(4294967295.0);

        // The signal carries the index of the chosen kind, the number, the code and the parameter,
        // in that order. Checking the largest id here shows that it survives the way from double
        // to unsigned integer.
        QSignalSpy sent(w.get(), &CoordWidget::manualCommand);
        send->click();
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.at(0).at(0).value<uchar>(), uchar(2));
        QCOMPARE(sent.at(0).at(1).value<uint>(), 4294967295u);
        QCOMPARE(sent.at(0).at(2).toString(), QStringLiteral("7F"));
        QCOMPARE(sent.at(0).at(3).toString(), QStringLiteral("aB") + QString(148, QLatin1Char('c')));

        box->setCurrentIndex(0);
        emit box->activated(0);
        // The window was never shown in this test, so isVisible would be false in any case.
        // isHidden tells whether the spin box itself was hidden.
        QVERIFY(spin->isHidden());
    }

    // A code of -1 marks the row in which the user declines and no command may leave the window.
    void coordinatorMenu_data()
    {
        QTest::addColumn<QString>("actionName");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<int>("code");
        QTest::newRow("register all") << QStringLiteral("clearMemoryRegAllAction")
                                      << QStringLiteral("Очистить память и зарегистрировать все ОУ") << true << 107;
        QTest::newRow("clear memory") << QStringLiteral("clearMemoryAction")
                                      << QStringLiteral("Очистить память координатора") << true << 110;
        QTest::newRow("no") << QStringLiteral("clearMemoryAction") << QStringLiteral("Очистить память координатора")
                            << false << -1;
    }
    // The trigger has to return while the question is still open; a dialog that ran its own event
    // loop would hold the test at that line. The command may go out only after the answer, which
    // is why the spy is read both before and after the click.
    void coordinatorMenu()
    {
        QFETCH(QString, actionName);
        QFETCH(QString, title);
        QFETCH(bool, yes);
        QFETCH(int, code);
        QSignalSpy sent(w.get(), &CoordWidget::sendCommandCoordinator);
        w->findChild<QAction *>(actionName)->trigger();
        QDialog *dialog = openDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), title);
        QCOMPARE(dialog->windowModality(), Qt::ApplicationModal);
        QVERIFY(corvalde::testing::clippedTexts(dialog).isEmpty());
        QCOMPARE(sent.size(), 0); // shown without blocking
        dialog->findChild<QPushButton *>(yes ? QStringLiteral("yesButton") : QStringLiteral("noButton"))->click();
        QVERIFY(!openDialog());
        if (code < 0) {
            QCOMPARE(sent.size(), 0);
        } else {
            QCOMPARE(sent.size(), 1);
            QCOMPARE(int(sent.at(0).at(0).value<uchar>()), code);
        }
    }

    // Three of the actions signal at once, with no question asked. Setting the address goes
    // through a dialog that starts at the current address, and the new one is sent when its button
    // is pressed.
    void coordinatorAddress()
    {
        QSignalSpy voltages(w.get(), &CoordWidget::startUpdateAllVoltage);
        QSignalSpy restart(w.get(), &CoordWidget::startRestart);
        QSignalSpy request(w.get(), &CoordWidget::startRequestAddress);
        QSignalSpy set(w.get(), &CoordWidget::startSetAddress);
        action("updateAllVoltageAction")->trigger();
        action("restartAction")->trigger();
        action("requestAddressAction")->trigger();
        QCOMPARE(voltages.size() + restart.size() + request.size(), 3);
        QCOMPARE(child<QMenu>("coordMenu")->actions().size(), 6);

        action("setAddressAction")->trigger();
        QDialog *dialog = openDialog();
        QVERIFY(dialog);
        auto *spin = dialog->findChild<QSpinBox *>(QStringLiteral("addressSpin"));
        QCOMPARE(spin->value(), int(kAddress));
        // The limit here is 255, whereas the address field for manual commands stops at 250.
        QCOMPARE(spin->maximum(), 255);
        spin->setValue(42);
        dialog->findChild<QPushButton *>(QStringLiteral("setAddressButton"))->click();
        QCOMPARE(set.size(), 1);
        QCOMPARE(set.at(0).at(0).value<uchar>(), uchar(42));
        QVERIFY(!openDialog());
    }

    // Replaces the window's time source, so the result does not depend on the day the test runs.
    // QDate numbers Sunday as 7, but the record expects 0. The other fields are packed as decimal
    // digits in hex, so 21:07:45 becomes 0x21, 0x07 and 0x45.
    void clockOnASunday()
    {
        w->currentTime = [] { return QDateTime(QDate(2024, 3, 3), QTime(21, 7, 45)); };
        QSignalSpy sent(w.get(), &CoordWidget::setDateTimeRele);
        child<QPushButton>("coordSetDateTimeButton")->click();
        QCOMPARE(sent.size(), 1);
        const auto t = sent.at(0).at(0).value<dateTimeRele_t>();
        QCOMPARE(t.weekday, quint8(0));
        QCOMPARE(t.year, quint8(0x24));
        QCOMPARE(t.month, quint8(0x03));
        QCOMPARE(t.day, quint8(0x03));
        QCOMPARE(t.hour, quint8(0x21));
        QCOMPARE(t.minute, quint8(0x07));
        QCOMPARE(t.second, quint8(0x45));
    }

    // Covers the lock that guards the window while the device log is read or cleared. A read locks
    // at once, each arriving event prolongs the lock, and silence ends it; clearing uses a longer
    // lock of its own.
    void deviceLogLock()
    {
        answerFlagsWith(0);
        w->updateCoordinatorInfo(info(1), 0);
        auto *table = child<QTableView>("settingsTable");
        QSignalSpy read(w.get(), &CoordWidget::startReadLogRele);
        QSignalSpy fast(w.get(), &CoordWidget::startFastWorkConnection);
        child<QPushButton>("readDeviceLogButton")->click();
        QCOMPARE(read.size(), 1);
        QCOMPARE(fast.size(), 1);
        QVERIFY(!table->isEnabled());

        // Events 400 ms apart keep the window locked (a loaded machine may
        // wake later than that; then only the unlock time is checked).
        QElapsedTimer sinceLast;
        sinceLast.start();
        for (int i = 0; i < 3; ++i) {
            QTest::qWait(400);
            // The state is checked only if the wait really stayed below 480 ms. After a longer
            // sleep the lock may have run out properly, and the check would fail on timing alone.
            if (sinceLast.elapsed() < 480)
                QVERIFY2(!table->isEnabled(), qPrintable(QString::number(i)));
            w->addLogReleEvent(QStringLiteral("Событие %1").arg(i));
            // The clock is restarted after the event has been handled, so the measured time starts
            // no earlier than the handling of the event. It can come out slightly shorter than the
            // lock itself.
            sinceLast.start();
            QVERIFY(!table->isEnabled());
        }
        // One request for fast work comes from the click and one from each of the three events, 1
        // + 3 = 4.
        QCOMPARE(fast.size(), 4);
        QVERIFY(waitUntil([&] { return table->isEnabled(); }, 3000));
        // Read straight after the wait ends, before the other checks, so that their running time
        // does not count towards the lock.
        const qint64 unlockedAfter = sinceLast.elapsed();
        QVERIFY2(unlockedAfter >= 480, qPrintable(QString::number(unlockedAfter)));
        QCOMPARE(child<QTextBrowser>("deviceLogBrowser")->toPlainText(),
                 QStringLiteral("Событие 0\nСобытие 1\nСобытие 2"));
        QCOMPARE(w->interfaceFlags() & CoordWidget::TimerLocked, 0);

        // Clearing asks first, then locks for the clear.
        QSignalSpy cleared(w.get(), &CoordWidget::clearLogRele);
        child<QPushButton>("clearDeviceLogButton")->click();
        // A click on the button alone must not clear anything; the signal, the emptied browser and
        // the new lock are all expected after the confirmation.
        QCOMPARE(cleared.size(), 0);
        QDialog *dialog = openDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Очистить журнал"));
        dialog->findChild<QPushButton *>(QStringLiteral("yesButton"))->click();
        QCOMPARE(cleared.size(), 1);
        QVERIFY(child<QTextBrowser>("deviceLogBrowser")->toPlainText().isEmpty());
        QVERIFY(!table->isEnabled());
        // The lock for clearing is set to 2000 ms. The interval is read from the timer, which
        // saves the test from waiting it out.
        QCOMPARE(child<QTimer>("lockTimer")->interval(), 2000);
    }

    // The image kind tells three cases apart: 0 for a coordinator without a loop board, 1 for a
    // coordinator that has one, and 2 for the loop board itself. The coordinator flag is 1 in the
    // first two cases and 0 in the last.
    void firmware_data()
    {
        QTest::addColumn<quint8>("loopBoard");
        QTest::addColumn<bool>("ash");
        QTest::addColumn<QString>("name");
        QTest::addColumn<quint8>("toCoordinator");
        QTest::addColumn<quint8>("kind");
        QTest::newRow("coordinator") << quint8(0) << false << QStringLiteral("Загрузка ПО") << quint8(1) << quint8(0);
        QTest::newRow("coordinator with loop board") << quint8(1) << false << QStringLiteral("Загрузка ПО") << quint8(1)
                                                     << quint8(1);
        QTest::newRow("loop board") << quint8(1) << true << QStringLiteral("Загрузка ПО АШ") << quint8(0) << quint8(2);
    }
    void firmware()
    {
        QFETCH(quint8, loopBoard);
        QFETCH(bool, ash);
        QFETCH(QString, name);
        QFETCH(quint8, toCoordinator);
        QFETCH(quint8, kind);
        // Has to exist before the action is triggered, since it answers the file chooser in place
        // of a user. With no file name queued the chooser counts as cancelled.
        ScriptedDialogs dialogs;
        w->updateCoordinatorInfo(info(loopBoard), 0);
        QSignalSpy started(w.get(), &CoordWidget::startUpdateFirmware);
        QSignalSpy events(w.get(), &CoordWidget::setNewEvent);

        // Cancelled chooser: nothing.
        action(ash ? "firmwareAshAction" : "firmwareAction")->trigger();
        QCOMPARE(started.size(), 0);
        QCOMPARE(dialogs.asked().size(), 1);
        QCOMPARE(dialogs.asked().at(0).title, QStringLiteral("Координатор 3. ") + name);

        dialogs.pushFileName(QStringLiteral("/tmp/image.cryptX"));
        action(ash ? "firmwareAshAction" : "firmwareAction")->trigger();
        QCOMPARE(started.size(), 1);
        const auto data = started.at(0).at(0).value<startUdateFirmware_t>();
        QCOMPARE(quint8(data.toCoordinator), toCoordinator);
        QCOMPARE(data.imageKind, kind);
        QCOMPARE(data.fileName, QStringLiteral("/tmp/image.cryptX"));
        // The spy has been listening since before the cancelled attempt, so a count of one also
        // proves that cancelling wrote no event.
        QCOMPARE(events.size(), 1);
        QCOMPARE(events.at(0).at(0).toString(), name + QStringLiteral(": Cтарт загрузки"));
    }

    // Result 2 means success, whatever the parameter. With result 3 the parameter selects the
    // reason, and a number without a text of its own, such as 9, falls back to the unknown error.
    void firmwareResults_data()
    {
        QTest::addColumn<uchar>("result");
        QTest::addColumn<uchar>("parametr");
        QTest::addColumn<QString>("shown");
        QTest::newRow("done") << uchar(2) << uchar(0) << QStringLiteral("Загрузка ПО: успешно загружено");
        QTest::newRow("port") << uchar(3) << uchar(0) << QStringLiteral("Загрузка ПО: ошибка COM-порта");
        QTest::newRow("file") << uchar(3) << uchar(5) << QStringLiteral("Загрузка ПО: недопустимый файл");
        QTest::newRow("other") << uchar(3) << uchar(9) << QStringLiteral("Загрузка ПО: неизвестная ошибка");
    }
    // Plays the reports of a whole download in order: 0 opens the progress dialog, 1 moves it to
    // the percentage given, and 2 or 3 ends it with a message and an event.
    void firmwareResults()
    {
        QFETCH(uchar, result);
        QFETCH(uchar, parametr);
        QFETCH(QString, shown);
        ScriptedDialogs dialogs;
        QSignalSpy events(w.get(), &CoordWidget::setNewEvent);
        w->resultUpdateFirmware(0, 0);
        // A guarded pointer, because the window deletes this dialog itself. The pointer turns null
        // at that moment, and QTRY_VERIFY keeps the event loop running so that a deferred deletion
        // can take place.
        QPointer<QProgressDialog> progress = w->findChild<QProgressDialog *>(QStringLiteral("progressDialog"));
        QVERIFY(progress);
        QVERIFY(progress->isVisible());
        QCOMPARE(progress->windowTitle(), QStringLiteral("Загрузка ПО"));
        w->resultUpdateFirmware(1, 40);
        QCOMPARE(progress->value(), 40);
        w->resultUpdateFirmware(result, parametr);
        QTRY_VERIFY(progress.isNull());
        // The start and progress reports add nothing to the event list, so the final text is the
        // single entry.
        QCOMPARE(events.size(), 1);
        QCOMPARE(events.at(0).at(0).toString(), shown);
        QCOMPARE(dialogs.messageTexts(), QStringList{shown});
        QCOMPARE(dialogs.asked().at(0).title, QStringLiteral("   "));
    }

    // The user's cancel sends the stop request and removes the dialog, but the message waits for
    // the connection's own report (3, 3), which arrives when no progress dialog is left.
    void cancelFirmware()
    {
        ScriptedDialogs dialogs;
        QSignalSpy stopped(w.get(), &CoordWidget::stopUpdateFirmware);
        w->resultUpdateFirmware(0, 0);
        QPointer<QProgressDialog> progress = w->findChild<QProgressDialog *>(QStringLiteral("progressDialog"));
        QVERIFY(progress);
        QPushButton *cancel = progress->findChild<QPushButton *>();
        QVERIFY(cancel);
        QCOMPARE(cancel->text(), QStringLiteral("Отмена"));
        cancel->click();
        QCOMPARE(stopped.size(), 1);
        // Deletion may be immediate or deferred, so the pointer is tested before it is used.
        QVERIFY(!progress || !progress->isVisible());
        QTRY_VERIFY(progress.isNull());
        // Counted again once the dialog is gone: its closing and deletion must not send a second
        // stop request.
        QCOMPARE(stopped.size(), 1);
        w->resultUpdateFirmware(3, 3);
        QCOMPARE(dialogs.messageTexts(), QStringList{QStringLiteral("Загрузка ПО: отмена")});
    }

    // Bit 0x10 marks a running command and locks the tables unless 0x20 is set with it; in both
    // cases it can be cancelled. A link error (0x01) also takes away the firmware download, while
    // a link check (0x02) leaves it available.
    void disableFlags_data()
    {
        QTest::addColumn<quint8>("flags");
        QTest::addColumn<bool>("tables");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<bool>("firmware");
        QTest::addColumn<quint8>("kind");
        QTest::newRow("0x30 command leaves usable") << quint8(0x30) << true << true << true << quint8(1);
        QTest::newRow("0x10 command locks") << quint8(0x10) << false << true << true << quint8(1);
        QTest::newRow("0x01 link error") << quint8(0x01) << false << false << false << quint8(0);
        QTest::newRow("0x02 link check") << quint8(0x02) << false << false << true << quint8(0);
        QTest::newRow("0x00 idle") << quint8(0x00) << true << false << true << quint8(1);
    }
    void disableFlags()
    {
        QFETCH(quint8, flags);
        QFETCH(bool, tables);
        QFETCH(bool, cancel);
        QFETCH(bool, firmware);
        QFETCH(quint8, kind);
        w->updateCoordinatorInfo(info(1), 0);
        // A code has to be present, because an empty one keeps the send button disabled whatever
        // the flags say, and the check on that button would prove nothing.
        QTest::keyClicks(child<QLineEdit>("codeCommandLine"), QStringLiteral("10"));
        QSignalSpy addrBox(w.get(), &CoordWidget::setDisabledAddrBox);
        QSignalSpy disabled(w.get(), &CoordWidget::resultDisableInterface);
        w->updateFlagsDisable(flagsOf(flags));
        QCOMPARE(child<QTableView>("settingsTable")->isEnabled(), tables);
        QCOMPARE(child<QTableView>("monitorTable")->isEnabled(), tables);
        QCOMPARE(child<QMenu>("coordMenu")->isEnabled(), tables);
        QCOMPARE(action("releConfigAction")->isEnabled(), tables);
        QCOMPARE(child<QPushButton>("coordSetDateTimeButton")->isEnabled(), tables);
        QCOMPARE(child<QPushButton>("coordCancelButton")->isEnabled(), cancel);
        QCOMPARE(action("firmwareAction")->isEnabled(), firmware);
        QCOMPARE(action("firmwareAshAction")->isEnabled(), firmware);
        // Sending does not follow the tables: under 0x02 the tables are locked and the button
        // stays enabled. Hence the flags are listed here instead of reusing a column.
        QCOMPARE(child<QPushButton>("sendCommandButton")->isEnabled(), flags == 0x30 || flags == 0x00 || flags == 0x02);
        QCOMPARE(addrBox.size(), 1);
        // The address box is disabled in exactly the row where the firmware download is, the link
        // error, so the expected value is that column negated.
        QCOMPARE(addrBox.at(0).at(0).toBool(), !firmware);
        QCOMPARE(disabled.size(), 1);
        QCOMPARE(disabled.at(0).at(0).toBool(), !tables);
        // The board was reported before the flags, yet both link conditions bring the target kind
        // to 0; a running command leaves it at 1.
        QCOMPARE(w->firmwareTargetKind(), kind);
    }

    void cancelAndDoubleClick()
    {
        QSignalSpy cancelled(w.get(), &CoordWidget::clickedCancelButton);
        QSignalSpy doubleClicked(w.get(), &CoordWidget::settingDoubleClicked);
        // A running command is what enables the cancel button. Without it the click on the
        // disabled button would do nothing.
        w->updateFlagsDisable(flagsOf(0x30));
        child<QPushButton>("coordCancelButton")->click();
        QCOMPARE(cancelled.size(), 1);
        QCOMPARE(child<QPushButton>("coordCancelButton")->toolTip(), QStringLiteral("Отменить выполнение команды"));
        QStandardItemModel model(3, ConnectionClass::kSettingsColumns);
        w->setModelSettingsTable(&model);
        // The index is passed on unchanged, so row 2 stays 2. The menu request in tableMenus sends
        // the row plus one instead.
        emit child<QTableView>("settingsTable")->doubleClicked(model.index(2, 1));
        QCOMPARE(doubleClicked.size(), 1);
        QCOMPARE(doubleClicked.at(0).at(0).value<QModelIndex>().row(), 2);
    }

    // A lost link, a check of it, a new read of the device list or the
    // coordinator's start closes every device dialog of the window.
    void linkFaultClosesDialogs_data()
    {
        // Each row sets a single bit, so each of the four conditions has to close the dialogs by
        // itself.
        QTest::addColumn<quint8>("flags");
        QTest::newRow("bit 0 link error") << quint8(0x01);
        QTest::newRow("bit 1 link check") << quint8(0x02);
        QTest::newRow("bit 2 device list read again") << quint8(0x04);
        QTest::newRow("bit 3 coordinator starting") << quint8(0x08);
    }
    // Opens five dialogs by different routes and checks that they are all visible before the flags
    // change. Without that first check, a dialog that never opened would pass as closed.
    void linkFaultClosesDialogs()
    {
        QFETCH(quint8, flags);
        w->updateCoordinatorInfo(info(1), 0); // the relay configuration offered
        w->showAdditionalStatus(5, QStringLiteral("ИП-А"), 3);
        infoRegistrationDialog_t registration;
        registration.address = 6;
        w->prepareOpenRegistrationDialog(registration);
        w->openGreltASettingsDialog(7, greltASettingsData_t(), false);
        w->releConfigDialog()->show(); // as its read ends
        // Listening starts before the dialog for address 8 opens, so the single command counted at
        // the end shows that opening it sent nothing.
        QSignalSpy toDevice(w.get(), &CoordWidget::commandFromDialogToDevice);
        w->haveCommandFromDeviceToDialog(8, 0, 1, dataDeviceDialog_t());
        const QList<QDialog *> dialogs{w->additionalStatusDialog(), w->registrationDialog(), w->greltASettingsDialog(),
                                       w->releConfigDialog(), w->zflSettingsDialog()};
        for (QDialog *dialog : dialogs)
            QVERIFY2(dialog->isVisible(), qPrintable(dialog->objectName()));

        w->updateFlagsDisable(flagsOf(flags));
        for (QDialog *dialog : dialogs)
            QVERIFY2(!dialog->isVisible(), qPrintable(dialog->objectName()));
        // The output block's dialog tells its model it was closed, as when the user closes it.
        QCOMPARE(toDevice.size(), 1);
        QCOMPARE(toDevice.at(0).at(2).value<uchar>(), uchar(2));
    }

    // The window first opens an empty menu and asks for its contents by signal; the reply then
    // fills the menu that is already on screen.
    void tableMenus()
    {
        QStandardItemModel model(10, ConnectionClass::kSettingsColumns);
        w->setModelSettingsTable(&model);
        auto *table = child<QTableView>("settingsTable");
        QCOMPARE(table->columnWidth(0), 120);
        QCOMPARE(table->columnWidth(9), 300);
        table->setCurrentIndex(model.index(4, 0));
        QSignalSpy opened(w.get(), &CoordWidget::openSettingsMenu);
        w->settingsMenuRequested(QPoint(5, 5));
        QCOMPARE(opened.size(), 1);
        // Rows count from 0 in the model, and the signal carries the row plus one, so row 4 is
        // sent as 5.
        QCOMPARE(opened.at(0).at(0).value<uchar>(), uchar(5));
        auto *menu = child<QMenu>("contextMenu");
        QVERIFY(menu->isVisible());
        QVERIFY(menu->actions().isEmpty());

        // These actions stay owned by the test. A menu merely lists the actions added to it, and a
        // QAction removes itself from its widgets when it is destroyed.
        QAction top(QStringLiteral("Обновить"));
        QAction inOne(QStringLiteral("one"));
        QAction inTwo(QStringLiteral("two"));
        QAction inThree(QStringLiteral("three"));
        QAction orphan(QStringLiteral("orphan"));
        addMenuRequested_t request;
        // A submenu is given as title, id and parent id, where parent 0 is the menu itself; an
        // action is given with the id of its submenu. Submenu 3 hangs below 2, and submenu 4 names
        // itself as parent, which must not lead to endless nesting.
        request.submenus = {{QStringLiteral("Первое"), 1, 0}, {QStringLiteral("Второе"), 2, 0},
                            {QStringLiteral("Третье"), 3, 2}, {QStringLiteral("Своё"), 4, 4}};
        request.actions = {{2, &inTwo}, {0, &top}, {1, &inOne}, {3, &inThree}, {9, &orphan}, {4, &orphan}};
        w->addActionsSettingsMenu(request);
        // The actions decide the order, not the list of submenus. The first action belongs to
        // submenu 2, which therefore comes first, followed by the plain action and then submenu 1.
        // Submenu 3 goes inside 2, after its action. The entries for the unknown id 9 and the
        // self-parented 4 are dropped, which leaves three.
        const QList<QAction *> shown = menu->actions();
        QCOMPARE(shown.size(), 3);
        QVERIFY(shown.at(0)->menu());
        QCOMPARE(shown.at(0)->menu()->title(), QStringLiteral("Второе"));
        QCOMPARE(shown.at(1), &top);
        QCOMPARE(shown.at(2)->menu()->title(), QStringLiteral("Первое"));
        QMenu *second = shown.at(0)->menu();
        QCOMPARE(second->actions().size(), 2);
        QCOMPARE(second->actions().at(0), &inTwo);
        QCOMPARE(second->actions().at(1)->menu()->title(), QStringLiteral("Третье"));
        QCOMPARE(shown.at(2)->menu()->actions(), QList<QAction *>{&inOne});

        // A request outside any row asks nothing; the pool is reused.
        menu->hide();
        // Without a current row the request must send no signal, and the entries of the previous
        // menu have to be gone.
        table->setCurrentIndex(QModelIndex());
        w->monitorMenuRequested(QPoint(1, 1));
        w->settingsMenuRequested(QPoint(1, 1));
        QCOMPARE(opened.size(), 1);
        QVERIFY(menu->actions().isEmpty());
        // The number of menu objects is taken before the same request is repeated. An equal number
        // afterwards shows that submenus are reused and do not pile up with each opening.
        const int menus = w->findChildren<QMenu *>().size();
        w->addActionsSettingsMenu(request);
        QCOMPARE(w->findChildren<QMenu *>().size(), menus);
        // A null model is accepted and leaves the table without any model.
        w->setModelSettingsTable(nullptr);
        QVERIFY(!table->model());
    }

    // Both browsers share one context menu, which must hold just the clearing action of the
    // browser last clicked. Text is added beforehand so that the emptied browser is evidence of
    // the action.
    void browserMenus()
    {
        w->addNewEvent(QStringLiteral("x"));
        w->transmitPacket(QStringLiteral("y"));
        auto *menu = child<QMenu>("contextMenu");
        // The slot is called by name through the meta-object, so renaming it breaks this test when
        // it runs, not when it is compiled.
        QVERIFY(QMetaObject::invokeMethod(w.get(), "eventBrowser_customContextMenuRequested", Q_ARG(QPoint, QPoint(2, 2))));
        QCOMPARE(menu->actions(), QList<QAction *>{action("clearEventAction")});
        menu->actions().at(0)->trigger();
        QVERIFY(child<QTextBrowser>("eventBrowser")->toPlainText().isEmpty());
        QVERIFY(QMetaObject::invokeMethod(w.get(), "connectionBrowser_customContextMenuRequested", Q_ARG(QPoint, QPoint(2, 2))));
        QCOMPARE(menu->actions(), QList<QAction *>{action("clearConnectionAction")});
        menu->actions().at(0)->trigger();
        QVERIFY(child<QTextBrowser>("connectionBrowser")->toPlainText().isEmpty());
        menu->hide();
    }

    // The window's own dialogs, as its menus open them, on a laptop's screen.
    void dialogsFit_data()
    {
        // Slots are kept as names for invokeMethod, next to the object name of the dialog that
        // each should open.
        QTest::addColumn<QByteArray>("slot");
        QTest::addColumn<QString>("dialog");
        QTest::newRow("address") << QByteArray("setAddress") << QStringLiteral("addressDialog");
        QTest::newRow("clear memory") << QByteArray("openClearMemoryDialog") << QStringLiteral("questionDialog");
    }

    void dialogsFit()
    {
        QFETCH(QByteArray, slot);
        QFETCH(QString, dialog);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        // invokeMethod matches the arguments against the slot's signature, so the slot that takes
        // a bool needs its own call; invoked without one it would not be found.
        if (slot == "openClearMemoryDialog")
            QVERIFY(QMetaObject::invokeMethod(w.get(), slot.constData(), Q_ARG(bool, true)));
        else
            QVERIFY(QMetaObject::invokeMethod(w.get(), slot.constData()));
        auto *shown = w->findChild<QDialog *>(dialog);
        QVERIFY(shown);
        const QStringList faults = corvalde::testing::shownWindowFaults(shown);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        // Rejecting closes the dialog without confirming, so neither a command nor an address is
        // accepted by the test.
        shown->reject();
    }

    // Looks for cut-off texts in the fullest state of the window: with a loop board reported, its
    // additional labels and frame take up room too.
    void readable()
    {
        w->updateCoordinatorInfo(info(1), 0);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        const QStringList clipped = corvalde::testing::clippedTexts(w.get());
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));
        // The layout cannot shrink the window below this size, so it has to fit into 1366 by 768
        // whatever the present size is. The present size is checked separately.
        const QSize least = w->minimumSizeHint();
        QVERIFY2(least.width() <= 1366 && least.height() <= 768, qPrintable(QStringLiteral("%1x%2").arg(least.width()).arg(least.height())));
        QVERIFY(w->width() <= 1366 && w->height() <= 768);
        auto *box = child<QComboBox>("typeCommandBox");
        box->setCurrentIndex(2);
        // Choosing the id kind brings up the number field with its widest range, and the handler
        // has to run before the tabs are measured.
        emit box->activated(2);
        // A tab page is visible only while it is current, so each one is selected before its texts
        // are measured.
        for (const int tab : {2, 3}) {
            child<QTabWidget>("panelTabWidget")->setCurrentIndex(tab);
            const QStringList inTab = corvalde::testing::clippedTexts(w.get());
            QVERIFY2(inTab.isEmpty(), qPrintable(inTab.join(QLatin1Char('\n'))));
        }
    }
};

// The font setter is handed to the generated main because the clipping and size checks depend on
// the font in use. The moc include below is needed since the class with Q_OBJECT is defined in a
// source file and not in a header.
CORVALDE_PROGRAM_TEST_MAIN(TestVarnockCoordWidget, setVarnockApplicationFont)
#include "tst_varnock_coordwidget.moc"
