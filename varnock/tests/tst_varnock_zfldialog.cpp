/*
 * Drives a settings dialog from both sides: a nine-byte record goes in through
 * commandFromDeviceToDialog and the controls are read, or the record that the dialog sends through
 * commandFromDialogToDevice is compared as hex. Each of the four channels takes two bytes, one for
 * tactics and mode and one for time, and the ninth byte carries the control check boxes. Controls
 * are found by object name, so the names in the form are part of what is tested. One test goes
 * through the signals of the hosting window instead.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QtTest>

#include "testing/support/designfont.h"
#include "testing/support/clippedtexts.h"
#include "testing/support/testmain.h"
#include "testing/support/windowfit.h"
#include "varnock/ui/coordwidget.h"
#include "varnock/ui/zflsettingsdialog.h"
#include "varnock/ui/varnockresources.h"

namespace {

// A settings record: size marker 9, the nine bytes from hex.
dataDeviceDialog_t record(const QByteArray &hex, quint8 size = 9)
{
    dataDeviceDialog_t r;
    // The length comes from the argument and is not counted from the hex, so a test can pass nine
    // bytes marked as 8 and see the record ignored.
    r.length = size;
    // fromHex skips the spaces, which lets the tests write one group per channel.
    const QByteArray bytes = QByteArray::fromHex(hex);
    std::copy(bytes.constBegin(), bytes.constEnd(), r.data);
    return r;
}

} // namespace

class TestZflDialog : public QObject
{
    Q_OBJECT
private:
    // Built anew by init() for every test function and every data row, so no control state passes
    // from one to the next.
    std::unique_ptr<ZflSettingsDialog> dialog;

    // Finds a control by its form name: channel 2 of "timeSpinBox" is "timeSpinBox_2", and channel
    // 0 stands for a control without a suffix. The callers use the pointer unchecked, so the
    // warning is what tells which name was not found.
    template <class T>
    T *control(const QString &name, int channel = 0) const
    {
        auto *w = dialog->findChild<T *>(channel ? QStringLiteral("%1_%2").arg(name).arg(channel) : name);
        if (!w)
            qWarning() << "no control" << name << channel;
        return w;
    }
    // Presses "Установить" and returns the nine bytes written.
    QByteArray written()
    {
        QSignalSpy spy(dialog.get(), &ZflSettingsDialog::commandFromDialogToDevice);
        control<QPushButton>(QStringLiteral("setButton"))->click();
        // Exactly one command must be sent. On this or the next mismatch the result is empty,
        // which fails the caller's comparison with the expected hex.
        if (spy.size() != 1)
            return QByteArray();
        const auto r = spy.at(0).at(3).value<dataDeviceDialog_t>();
        // A write carries 0 as its second argument and 3 as its third, with a full record of
        // length 9.
        if (r.length != 9 || spy.at(0).at(2).toInt() != 3 || spy.at(0).at(1).toInt() != 0)
            return QByteArray();
        return QByteArray(reinterpret_cast<const char *>(r.data), 9).toHex();
    }

private slots:
    void initTestCase()
    {
        // QSignalSpy can store the record argument, and value() can take it out again, only when
        // the type is known to the meta-type system.
        qRegisterMetaType<dataDeviceDialog_t>("dataDeviceDialog_t");
        QVERIFY(corvalde::testing::setScreenSize(corvalde::testing::kSmallScreen));
    }

    // After the program's start, its default font is the Windows dialog font, drawn in its twin.
    void defaultFontIsTheDesignFont()
    {
        const QStringList faults = corvalde::testing::defaultFontFaults(QStringLiteral("MS Shell Dlg 2"), 8, QStringLiteral("Tahoma"));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));
    }
    void init() { dialog = std::make_unique<ZflSettingsDialog>(); }
    void cleanup() { dialog.reset(); }

    // In the time byte, values from c0 up count seconds and lower ones count tens of seconds: 1e
    // is 30, so 300 seconds, while c5 is c0 plus 5, so 5 seconds. Bits 4 and 5 of the first byte
    // hold the tactics counted from zero, so 19 gives "Тактика 2".
    void fillShowsTheRecord()
    {
        dialog->commandFromDeviceToDialog(7, 0, 1, record("191e 00c5 ff00 0b02 93"));
        QCOMPARE(control<QComboBox>("tacticsComboBox", 1)->currentText(), QStringLiteral("Тактика 2"));
        QCOMPARE(control<QComboBox>("ModeComboBox", 1)->currentText(), QStringLiteral("Однократно"));
        QCOMPARE(control<QComboBox>("timeModeBox", 1)->currentText(), QStringLiteral("10сек"));
        QCOMPARE(control<QSpinBox>("timeSpinBox", 1)->value(), 30);
        QCOMPARE(control<QLabel>("ResultLabel", 1)->text(), QStringLiteral("  =  300 сек."));
        // With tactics 2 the mode is shown but can't be changed.
        QVERIFY(!control<QComboBox>("ModeComboBox", 1)->isEnabled());
        QCOMPARE(control<QComboBox>("timeModeBox", 2)->currentText(), QStringLiteral("1сек"));
        QCOMPARE(control<QSpinBox>("timeSpinBox", 2)->value(), 5);
        QCOMPARE(control<QLabel>("ResultLabel", 2)->text(), QStringLiteral("  =  5 сек."));
        // Tactics 3 and time 0 shown as the defaults.
        QCOMPARE(control<QComboBox>("tacticsComboBox", 3)->currentText(), QStringLiteral("Тактика 1"));
        QCOMPARE(control<QLabel>("ResultLabel", 3)->text(), QStringLiteral("  =  без ограничений"));
        // Mode code 11, as the dialog writes it, is read back.
        QCOMPARE(control<QComboBox>("ModeComboBox", 4)->currentText(), QStringLiteral("Трёхкртано"));
        QCOMPARE(control<QComboBox>("powerLimitBox")->currentText(), QStringLiteral("19В"));
        QVERIFY(control<QCheckBox>("commonControlBox")->isChecked());
        // The low bits of the last byte belong to the channels: 93 ends in binary 0011, so boxes 1
        // and 2 are checked and 3 is not.
        QVERIFY(control<QCheckBox>("contolCheckBox", 1)->isChecked());
        QVERIFY(control<QCheckBox>("contolCheckBox", 2)->isChecked());
        QVERIFY(!control<QCheckBox>("contolCheckBox", 3)->isChecked());
        QVERIFY(control<QCheckBox>("contolCheckBox", 3)->isEnabled());
    }

    // The expected hex must be lower case and without spaces, because written() returns the plain
    // output of toHex().
    void writesBack_data()
    {
        QTest::addColumn<QByteArray>("read");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("unchanged") << QByteArray("191e00c5000000000f") << QByteArray("191e00c5000000000f");
        // The first row with extra bits set: d9 is 19 plus the top two bits, and 6f is 0f plus
        // bits 5 and 6. No control shows them, yet they must survive a write.
        QTest::newRow("kept bits") << QByteArray("d91e40c5c00000006f") << QByteArray("d91e40c5c00000006f");
        QTest::newRow("mode 11") << QByteArray("0b0a000000000000ff") << QByteArray("0b0a000000000000ff");
        // Tactics 3 falls back to 0, so 34 comes back as 00 with its time 05 untouched. Time ff
        // comes back as 00, while the top bits of c0 before it stay.
        QTest::newRow("out of range to defaults") << QByteArray("3405c0ff0700000000")
                                                  << QByteArray("0005c00000000000" "00");
    }
    void writesBack()
    {
        QFETCH(QByteArray, read);
        QFETCH(QByteArray, expected);
        // Shown first, so that the last check proves that the write has hidden the window.
        dialog->show();
        dialog->commandFromDeviceToDialog(7, 0, 1, record(read));
        QCOMPARE(written(), expected);
        QVERIFY(!dialog->isVisible());
    }

    // Time ff means no limit, just as 00 does, and is not read as 63 seconds.
    void fullTimeIsUnlimited()
    {
        dialog->commandFromDeviceToDialog(7, 0, 1, record("01ff 0000 0000 0000 00"));
        QCOMPARE(control<QLabel>("ResultLabel", 1)->text(), QStringLiteral("  =  без ограничений"));
    }

    void secondsLimitTheSpin()
    {
        dialog->commandFromDeviceToDialog(7, 0, 1, record("0164 0000 0000 0000 00"));
        QCOMPARE(control<QSpinBox>("timeSpinBox", 1)->value(), 100);
        QCOMPARE(control<QLabel>("ResultLabel", 1)->text(), QStringLiteral("  =  1000 сек."));
        auto *unit = control<QComboBox>("timeModeBox", 1);
        // setCurrentIndex() doesn't emit activated(), which Qt sends only for a user's choice, so
        // the test emits it itself.
        unit->setCurrentIndex(1);
        emit unit->activated(1);
        // Seconds end at 62, since c0 plus 63 would be ff, the code for no limit. The 100 is
        // therefore cut to 62 and written as fe.
        QCOMPARE(control<QSpinBox>("timeSpinBox", 1)->value(), 62);
        QCOMPARE(control<QLabel>("ResultLabel", 1)->text(), QStringLiteral("  =  62 сек."));
        QCOMPARE(written().left(4), QByteArray("01fe"));
    }

    void enablingRules()
    {
        dialog->commandFromDeviceToDialog(7, 0, 1, record("0000 2000 0200 0400 00"));
        // Mode "Не менять": no time; tactics 2 of channel 2: no tactics controls at all.
        QVERIFY(!control<QFrame>("TimeFrame", 1)->isEnabled());
        QVERIFY(!control<QComboBox>("timeModeBox", 1)->isEnabled());
        QVERIFY(!control<QComboBox>("ModeComboBox", 2)->isEnabled());
        QVERIFY(!control<QFrame>("TimeFrame", 2)->isEnabled());
        QVERIFY(control<QFrame>("TimeFrame", 3)->isEnabled());
        QVERIFY(!control<QFrame>("TimeFrame", 4)->isEnabled()); // "Включить 1Гц"
        QVERIFY(!control<QCheckBox>("contolCheckBox", 1)->isEnabled());
        // No extra emit is needed here, unlike for the combo boxes: setChecked() sends toggled()
        // by itself.
        control<QCheckBox>("commonControlBox")->setChecked(true);
        QVERIFY(control<QCheckBox>("contolCheckBox", 1)->isEnabled());
        auto *mode = control<QComboBox>("ModeComboBox", 1);
        mode->setCurrentIndex(2);
        emit mode->activated(2);
        QVERIFY(control<QFrame>("TimeFrame", 1)->isEnabled());
    }

    void defaultsAndIgnoredRecords()
    {
        dialog->commandFromDeviceToDialog(7, 0, 1, record("191e c505 1102 1103 9f"));
        control<QPushButton>("defaultButton")->click();
        // The record had times and control bits in all four channels, so the zeros below can only
        // come from the button.
        for (int c = 1; c <= 4; ++c) {
            QCOMPARE(control<QComboBox>("tacticsComboBox", c)->currentText(), QStringLiteral("Тактика 1"));
            QCOMPARE(control<QComboBox>("ModeComboBox", c)->currentText(), QStringLiteral("Не менять"));
            QCOMPARE(control<QSpinBox>("timeSpinBox", c)->value(), 0);
            QVERIFY(!control<QCheckBox>("contolCheckBox", c)->isChecked());
        }
        QCOMPARE(control<QComboBox>("powerLimitBox")->currentText(), QStringLiteral("9,5В"));
        // "Считать" shows the record again.
        control<QPushButton>("readButton")->click();
        // Nothing answers the dialog here, so the 30 comes from the record it has kept.
        QCOMPARE(control<QSpinBox>("timeSpinBox", 1)->value(), 30);
        // Neither a length of 8 nor a second argument of 1 may be accepted; either record would
        // turn the 30 into 0.
        dialog->commandFromDeviceToDialog(7, 0, 1, record("0000 0000 0000 0000 00", 8));
        dialog->commandFromDeviceToDialog(7, 1, 1, record("0000 0000 0000 0000 00"));
        QCOMPARE(control<QSpinBox>("timeSpinBox", 1)->value(), 30);
    }

    void formAndTexts()
    {
        QCOMPARE(dialog->size(), QSize(720, 450));
        QCOMPARE(dialog->minimumSize(), dialog->maximumSize());
        QCOMPARE(control<QTabWidget>("tabWidget")->currentIndex(), 0);
        // 191 is bf, the last value below c0, where the seconds begin.
        QCOMPARE(control<QSpinBox>("timeSpinBox", 2)->maximum(), 191);
        // As the coordinator window opens it for address 9: "30" in the first
        // channel's spin box, on a laptop's screen.
        dialog->setWindowTitle(QStringLiteral("Адрес 9. Конфигурирование"));
        dialog->commandFromDeviceToDialog(9, 0, 1, record("191e 00c5 ff00 0b02 93"));
        QCOMPARE(control<QSpinBox>("timeSpinBox", 1)->text(), QStringLiteral("30"));
        auto *tabs = control<QTabWidget>("tabWidget");
        // A tab widget shows one page at a time, so each page has to be made current before its
        // texts can be checked.
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            const QStringList clipped = corvalde::testing::shownWindowFaults(dialog.get());
            QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));
        }
    }

    void windowHostsTheDialog()
    {
        CoordWidget window(QStringLiteral("Координатор 1"), 1);
        QPointer<ZflSettingsDialog> hosted = window.zflSettingsDialog();
        QVERIFY(hosted);
        QCOMPARE(hosted->parent(), &window);
        QSignalSpy toDevice(&window, &CoordWidget::commandFromDialogToDevice);
        // The third argument selects the action: 1 fills and shows the dialog, 2 closes it.
        emit window.commandFromDeviceToDialog(12, 0, 1, record("191e 00c5 ff00 0b02 93"));
        QVERIFY(hosted->isVisible());
        QCOMPARE(hosted->windowTitle(), QStringLiteral("Адрес 12. Конфигурирование"));
        QCOMPARE(hosted->findChild<QSpinBox *>("timeSpinBox_1")->value(), 30);
        emit window.commandFromDeviceToDialog(12, 0, 2, dataDeviceDialog_t());
        QVERIFY(!hosted->isVisible());
        // One command in total: opening sent nothing, and closing without a write reported code 2.
        QCOMPARE(toDevice.size(), 1);
        QCOMPARE(toDevice.at(0).at(2).toInt(), 2);

        // A write hides the dialog; closing it afterwards reports nothing more.
        emit window.commandFromDeviceToDialog(12, 0, 1, record("191e 00c5 ff00 0b02 93"));
        hosted->findChild<QPushButton *>("setButton")->click();
        QCOMPARE(toDevice.size(), 2);
        QCOMPARE(toDevice.at(1).at(2).toInt(), 3);
        emit window.commandFromDeviceToDialog(12, 0, 2, dataDeviceDialog_t());
        QCOMPARE(toDevice.size(), 2);
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is defined in this source
// file.
CORVALDE_PROGRAM_TEST_MAIN(TestZflDialog, setVarnockApplicationFont)
#include "tst_varnock_zfldialog.moc"
