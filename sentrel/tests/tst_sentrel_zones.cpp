/*
 * Drives the zone window as a user would and checks both what it shows and the bytes it leaves in
 * the main window's two records. Zones lie in DeviceConfig bytes 57 to 184: 32 zones of four
 * bytes, lowest byte first, one bit per loop. Indicator zones lie in ModuleOptionsRecord from byte
 * 42, six bytes per address, each holding a zone number. A test mostly fills the records first,
 * opens the window so that they reach the boxes and grids, then clicks and reads the records back.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>

#include <memory>

#include "common/vcl/stringgrid.h"
#include "common/vcl/vcl.h"
#include "sentrel/tests/adaptertestkit.h"
#include "sentrel/tests/windowtestkit.h"
#include "sentrel/ui/sentrelforms.h"
#include "sentrel/ui/tformzones.h"
#include "sentrel/ui/tmainform.h"
#include "testing/support/scripteddialogs.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"

using corvalde::testing::ScriptedDialogs;
using corvalde::testing::TempFolder;

namespace {

// The zone masks alone, 32 * 4 = 128 bytes. mid() returns fewer bytes if the record is too short,
// so comparing with 128 zero bytes checks the length as well.
QByteArray zoneBytes(const QByteArray &config) { return config.mid(57, 128); }

} // namespace

// QtTest runs init and cleanup around each test function and each data row, so every case starts
// with new forms and records and may change them freely.
class TestSentrelZones : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempFolder> folder;
    std::unique_ptr<ScriptedDialogs> dialogs;
    std::unique_ptr<SentrelForms> forms;
    // Lives in the test object because setup() hands out its address; it has to outlast the forms
    // built on it.
    RecordingClock clock;
    // Both pointers belong to forms and are valid only from init to cleanup.
    TMainForm *main = nullptr;
    TFormZones *zones = nullptr;

    SentrelSetup setup() { return windowTestSetup(*folder, &clock); }
    QCheckBox *loop(int n) const { return zones->LoopBoxes[size_t(n - 1)]; }
    // Finds the box by object name and returns null where there is none, as for address 6,
    // indicator 5; formAsCreated relies on that null.
    QCheckBox *indicator(int a, int k) const
    {
        return zones->findChild<QCheckBox *>(QStringLiteral("chbAdr%1Ind%2").arg(a).arg(k));
    }
    // Writes the record directly, past the window, so call it before openZones. Zone 3 with loops
    // 0x13 puts 0x13 in byte 57 + 4 * 2 = 65 and zeros in 66 to 68.
    void setZoneLoops(int zone, quint32 loops)
    {
        for (int i = 0; i < 4; ++i)
            main->DeviceConfig[57 + 4 * (zone - 1) + i] = char(loops >> (8 * i));
    }
    // The user's choice in the combo.
    void selectZone(int zone)
    {
        // Setting the index from code does not emit activated, which Qt keeps for the user's
        // choice, so the signal is sent by hand.
        zones->ZoneNmbComboBox->setCurrentIndex(zone - 1);
        emit zones->ZoneNmbComboBox->activated(zone - 1);
    }
    // "Програмирование зон" on the main window; the window comes up active.
    void openZones()
    {
        // Hidden first so that a repeated call is a real opening and not just a click behind a
        // window already on screen.
        zones->hide();
        main->activateWindow();
        main->Button2->click();
        QVERIFY(zones->isVisible());
        // Activation arrives through the event loop, hence the waiting check. A failed check
        // leaves only this helper; the calling test is marked failed but runs on.
        QTRY_VERIFY(zones->isActiveWindow());
    }
    // Back to the window from elsewhere: only the activation runs.
    void reactivate()
    {
        main->activateWindow();
        // The zone window must really have lost the activation first, or activating it again would
        // bring no change and no event.
        QTRY_VERIFY(!zones->isActiveWindow());
        zones->activateWindow();
        QTRY_VERIFY(zones->isActiveWindow());
    }
    QStringList gridRow(int row) const
    {
        return {zones->StringGridZones->cells(0, row), zones->StringGridZones->cells(1, row)};
    }

private slots:
    void init()
    {
        // The folder comes before the forms because setup() dereferences it for the ini file path.
        folder = std::make_unique<TempFolder>();
        dialogs = std::make_unique<ScriptedDialogs>();
        forms = std::make_unique<SentrelForms>(setup());
        main = forms->MainForm;
        zones = forms->FormZones;
        main->show();
        QVERIFY(QTest::qWaitForWindowExposed(main));
    }
    void cleanup()
    {
        // Reverse of init: the forms go first, while the folder and the dialogs they were started
        // with still exist.
        forms.reset();
        dialogs.reset();
        folder.reset();
    }

    void formAsCreated()
    {
        QCOMPARE(zones->windowTitle(), QStringLiteral("Програмирование зон"));
        QVERIFY(!zones->isVisible());
        QCOMPARE(zones->ZoneNmbComboBox->count(), 32);
        QCOMPARE(zones->ZoneNmbComboBox->currentText(), QStringLiteral("1"));
        QCOMPARE(zones->ZoneNmbComboBox->itemText(31), QStringLiteral("32"));
        QCOMPARE(loop(32)->text(), QStringLiteral("ШС32"));
        QCOMPARE(gridRow(0), (QStringList{QStringLiteral("Зона"), QStringLiteral("Шлейфы в зоне")}));
        QCOMPARE(zones->Button1->text(), QStringLiteral("Сбросить все зоны"));
        QCOMPARE(main->Button2->toolTip(), QStringLiteral("Группирование ШС"));
        int boxes = 0;
        for (int a = 1; a <= 7; ++a) {
            for (int k = 1; k <= 6; ++k) {
                QCheckBox *box = indicator(a, k);
                // Addresses 1 to 4 have six boxes and 5 to 7 only four, so a box must exist
                // exactly when a <= 4 or k <= 4: 4 * 6 + 3 * 4 = 36.
                QCOMPARE(box != nullptr, a <= 4 || k <= 4);
                if (box) {
                    ++boxes;
                    // No unit is recorded yet, so no indicator can be ticked.
                    QVERIFY(!box->isEnabled());
                    QCOMPARE(box->text(), QStringLiteral("Инд%1").arg(k));
                }
            }
        }
        QCOMPARE(boxes, 36);
    }

    void loopsGoIntoTheSelectedZone()
    {
        openZones();
        selectZone(3);
        for (int n : {1, 2, 5})
            loop(n)->click();
        // Zone 3 starts at 57 + 4 * 2 = 65. Loops 1, 2 and 5 are bits 0, 1 and 4: 1 + 2 + 16 =
        // 0x13 in the lowest byte.
        QCOMPARE(main->DeviceConfig.mid(65, 4), QByteArray::fromHex("13000000"));
        QCOMPARE(gridRow(1), (QStringList{QStringLiteral("3"), QStringLiteral("1|2|5|")}));
        // Heading, one zone and the blank row that the grid keeps at its end.
        QCOMPARE(zones->StringGridZones->rowCount(), 3);

        // A zone that gets its first loop goes to the end; the next activation sorts.
        selectZone(1);
        loop(9)->click();
        QCOMPARE(gridRow(2), (QStringList{QStringLiteral("1"), QStringLiteral("9|")}));
        // The selected zone survives this, so the next click on loop 9 still works on zone 1.
        reactivate();
        QCOMPARE(gridRow(1), (QStringList{QStringLiteral("1"), QStringLiteral("9|")}));
        QCOMPARE(gridRow(2), (QStringList{QStringLiteral("3"), QStringLiteral("1|2|5|")}));
        QCOMPARE(gridRow(3), (QStringList{QString(), QString()}));

        // The last loop of a zone takes its row away; with it the last zone.
        loop(9)->click();
        QCOMPARE(zones->StringGridZones->rowCount(), 3);
        QCOMPARE(gridRow(1), (QStringList{QStringLiteral("3"), QStringLiteral("1|2|5|")}));
        selectZone(3);
        for (int n : {1, 2, 5})
            loop(n)->click();
        // The grid never shrinks below the heading and one blank row, even with no zones left.
        QCOMPARE(zones->StringGridZones->rowCount(), 2);
        QCOMPARE(gridRow(0), (QStringList{QStringLiteral("Зона"), QStringLiteral("Шлейфы в зоне")}));
        QCOMPARE(gridRow(1), (QStringList{QString(), QString()}));
        QVERIFY(zoneBytes(main->DeviceConfig) == QByteArray(128, '\0'));
    }

    void loopsOfOtherZonesAreLocked()
    {
        // Bit 8 falls into the second byte of zone 1, which gives the 00 01 00 00 compared at the
        // end.
        setZoneLoops(1, quint32(1) << 8); // loop 9
        openZones();
        QVERIFY(loop(9)->isChecked());
        QVERIFY(loop(9)->isEnabled());
        // A loop belongs to one zone at a time: held by zone 1, it is neither ticked nor free for
        // zone 2, while loop 10, held by none, stays free.
        selectZone(2);
        QVERIFY(!loop(9)->isChecked());
        QVERIFY(!loop(9)->isEnabled());
        QVERIFY(loop(10)->isEnabled());
        // Choosing a zone changes no record.
        QCOMPARE(main->DeviceConfig.mid(57, 8), QByteArray::fromHex("0001000000000000"));
    }

    void modelLacksLoops_data()
    {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("ownLoops");
        // ownLoops is the highest loop among the first eight that the model has: with 6, loops 7
        // and 8 are lacked. Loops from 9 up are not affected by the model.
        QTest::newRow("19: four") << 19 << 4;
        QTest::newRow("18: six") << 18 << 6;
        QTest::newRow("17: eight") << 17 << 8;
        QTest::newRow("44: four") << 44 << 4;
        QTest::newRow("45 VOD4: four") << 45 << 4;
        QTest::newRow("48 VOD4: four") << 48 << 4;
        QTest::newRow("unknown 0: eight") << 0 << 8;
    }
    void modelLacksLoops()
    {
        QFETCH(int, model);
        QFETCH(int, ownLoops);
        // Value 1 of the identification is the model code; it is set before the opening, which has
        // to show the boxes for that model.
        main->DeviceIdent.values[1] = model;
        // A stored zone with a loop the model lacks shows it as stored, and keeps it.
        setZoneLoops(2, 0xffffffffu);
        const QByteArray before = zoneBytes(main->DeviceConfig);
        openZones();
        // Zone 2 holds all 32 loops, so zones 1 and 7 see every box locked, and only zone 2 shows
        // the difference between loops the model has and lacks.
        for (int zone : {1, 2, 7}) {
            selectZone(zone);
            for (int n = 1; n <= 8; ++n) {
                const bool lacked = n > ownLoops;
                QCOMPARE(loop(n)->isEnabled(), !lacked && zone == 2);
                QCOMPARE(loop(n)->isChecked(), zone == 2);
            }
        }
        // A click in that zone keeps the loops it cannot show enabled.
        selectZone(2);
        // Loop 12 is enabled for every model here. Unticking it may clear bit 11 only; a mask
        // rebuilt from the enabled boxes would also drop the lacked loops.
        loop(12)->click();
        QCOMPARE(zones->ZoneLoops(2), 0xffffffffu & ~(quint32(1) << 11));
        loop(12)->click();
        reactivate();
        QVERIFY(zoneBytes(main->DeviceConfig) == before);
        // Each loop in the grid text ends with a bar, so 32 bars mean 32 loops.
        QCOMPARE(gridRow(1).at(1).count(QLatin1Char('|')), 32);
    }

    void resetClearsZonesOnly()
    {
        setZoneLoops(1, 0x3);
        // Loop 32 of zone 32 is the top bit of byte 184, the last byte the reset has to clear;
        // byte 185 must stay.
        setZoneLoops(32, 0x80000000u);
        main->ModuleOptionsRecord[5] = 0x01;
        // Address 1 starts at byte 42, so 42 and 45 are its indicators 1 and 4.
        main->ModuleOptionsRecord[42] = 1;
        main->ModuleOptionsRecord[45] = 32;
        openZones();
        // Taken after the opening, which can itself clear indicator zones, so that the comparison
        // covers the reset alone.
        const QByteArray options = main->ModuleOptionsRecord;
        const QByteArray outside = main->DeviceConfig.left(57) + main->DeviceConfig.mid(185);
        zones->Button1->click();
        QVERIFY(zoneBytes(main->DeviceConfig) == QByteArray(128, '\0'));
        QVERIFY(main->DeviceConfig.left(57) + main->DeviceConfig.mid(185) == outside);
        QCOMPARE(zones->StringGridZones->rowCount(), 2);
        QCOMPARE(gridRow(1), (QStringList{QString(), QString()}));
        for (int n = 1; n <= 32; ++n) {
            QVERIFY(!loop(n)->isChecked());
            QVERIFY(loop(n)->isEnabled());
        }
        QVERIFY(main->ModuleOptionsRecord == options);
        QVERIFY(indicator(1, 1)->isChecked());
        QVERIFY(indicator(1, 4)->isChecked());
        QCOMPARE(zones->StringGridIndZones->cells(4, 1), QStringLiteral("32"));
    }

    void indicatorTakesTheZoneSelectedWhenTicked()
    {
        main->ModuleOptionsRecord[5] = 0x04; // an output module at address 3
        openZones();
        selectZone(12);
        indicator(3, 2)->click();
        // Address 3, indicator 2: 42 + 6 * 2 + 1 = 55.
        QCOMPARE(int(quint8(main->ModuleOptionsRecord.at(55))), 12);
        QCOMPARE(zones->StringGridIndZones->cells(2, 3), QStringLiteral("12"));
        // Another choice in the combo must not move an indicator that is already ticked.
        selectZone(4);
        QCOMPARE(int(quint8(main->ModuleOptionsRecord.at(55))), 12);
        QCOMPARE(zones->StringGridIndZones->cells(2, 3), QStringLiteral("12"));
        // Moving it takes an untick and a tick.
        indicator(3, 2)->click();
        QCOMPARE(int(main->ModuleOptionsRecord.at(55)), 0);
        QCOMPARE(zones->StringGridIndZones->cells(2, 3), QString());
        indicator(3, 2)->click();
        QCOMPARE(int(main->ModuleOptionsRecord.at(55)), 4);
    }

    void addressGroupsFollowTheUnits()
    {
        // A reference, not a copy: the checks after the opening read what the window wrote into
        // the live record.
        QByteArray &options = main->ModuleOptionsRecord;
        // Bit a - 1 stands for address a: 0x02 is address 2 and 0x40 address 7. Byte 4 marks
        // readers, byte 5 output modules.
        options[4] = 0x02 | 0x01 | 0x40; // readers at 2, 1 and 7
        options[5] = 0x01;               // and an output module at 1
        // Stored zones at a reader's fifth and sixth indicators, and at an empty address.
        options[52] = 5;
        options[53] = 6;
        options[60] = 9;
        options[61] = char(200); // out of range: shown and kept as stored
        openZones();

        const auto caption = [this](int a) { return zones->gbIndAdr[size_t(a - 1)]->title(); };
        const auto cell = [this](int c, int r) { return zones->StringGridIndZones->cells(c, r); };
        // Both bits: the output module's six indicators.
        QCOMPARE(caption(1), QStringLiteral("ДГФ-6 Zez.1"));
        QCOMPARE(cell(0, 1), QStringLiteral("ДГФ-6 Zez.1"));
        for (int k = 1; k <= 6; ++k) {
            QVERIFY(indicator(1, k)->isEnabled());
            // isVisibleTo asks whether the box would show within the window, whatever the state of
            // the window itself.
            QVERIFY(indicator(1, k)->isVisibleTo(zones));
        }
        // A reader: four indicators, the others lose their zones.
        QCOMPARE(caption(2), QStringLiteral("УД Zez.2"));
        QCOMPARE(cell(0, 2), QStringLiteral("УД Zez.2"));
        QCOMPARE(int(options.at(52)), 0);
        QCOMPARE(int(options.at(53)), 0);
        QCOMPARE(cell(5, 2), QString());
        QCOMPARE(cell(6, 2), QString());
        for (int k : {5, 6}) {
            QVERIFY(!indicator(2, k)->isChecked());
            QVERIFY(!indicator(2, k)->isVisibleTo(zones));
            QVERIFY(!indicator(2, k)->isEnabled());
        }
        QVERIFY(indicator(2, 4)->isEnabled());
        // No unit: disabled, but the stored zones, ticks and cells stay.
        QCOMPARE(caption(4), QStringLiteral("Zez.4"));
        QCOMPARE(cell(0, 4), QString());
        QVERIFY(indicator(4, 1)->isChecked());
        QVERIFY(!indicator(4, 1)->isEnabled());
        QVERIFY(indicator(4, 5)->isVisibleTo(zones));
        QCOMPARE(cell(1, 4), QStringLiteral("9"));
        QCOMPARE(cell(2, 4), QStringLiteral("200"));
        QCOMPARE(int(options.at(60)), 9);
        QCOMPARE(int(quint8(options.at(61))), 200);
        QCOMPARE(caption(7), QStringLiteral("УД Zez.7"));
        QVERIFY(indicator(7, 1)->isEnabled());
        QCOMPARE(caption(5), QStringLiteral("Zez.5"));
        QVERIFY(!indicator(5, 1)->isEnabled());
        QCOMPARE(cell(0, 0), QStringLiteral("Адрес"));
        QCOMPARE(cell(6, 0), QStringLiteral("Инд6"));
    }

    void storedZoneOpensTicked()
    {
        main->ModuleOptionsRecord[5] = 0x01;
        main->ModuleOptionsRecord[42] = 7;
        openZones();
        QVERIFY(indicator(1, 1)->isChecked());
        QCOMPARE(zones->StringGridIndZones->cells(1, 1), QStringLiteral("7"));
        QCOMPARE(int(main->ModuleOptionsRecord.at(42)), 7);
        // The tag is back at 0 after a first opening; it differs from the second opening below,
        // which leaves 1.
        QCOMPARE(corvalde::vcl::tag(indicator(1, 1)), 0);

        // Opened again while ticked: no click, the marker waits for the untick.
        openZones();
        QCOMPARE(corvalde::vcl::tag(indicator(1, 1)), 1);
        QCOMPARE(int(main->ModuleOptionsRecord.at(42)), 7);
        indicator(1, 1)->click();
        QCOMPARE(int(main->ModuleOptionsRecord.at(42)), 0);
        QCOMPARE(corvalde::vcl::tag(indicator(1, 1)), 0);
        indicator(1, 1)->click();
        // The combo stands on zone 1, so the new tick stores 1 and not the earlier 7.
        QCOMPARE(int(main->ModuleOptionsRecord.at(42)), 1);

        // A zone cleared in the record meanwhile unticks the box at the next opening.
        main->ModuleOptionsRecord[42] = 0;
        main->ModuleOptionsRecord[43] = 3;
        openZones();
        QVERIFY(!indicator(1, 1)->isChecked());
        QCOMPARE(zones->StringGridIndZones->cells(1, 1), QString());
        QVERIFY(indicator(1, 2)->isChecked());
        QCOMPARE(int(main->ModuleOptionsRecord.at(43)), 3);
    }
};

// ApplySentrelFont is passed by name, not called, since it may run only after the application
// exists.
CORVALDE_PROGRAM_TEST_MAIN(TestSentrelZones, ApplySentrelFont)
#include "tst_sentrel_zones.moc"
