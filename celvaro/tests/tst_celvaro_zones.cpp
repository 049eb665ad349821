/*
 * Drives the loop, zone and group-zone forms through their widgets and checks what they leave in
 * the byte records of main->Side, in the grids and in the scripted dialogs. A test usually seeds
 * the records with setInUse() or setZone(), activates a form so that it reads them, clicks or
 * chooses, and then compares masks, cell texts and messages. The three forms work on the same
 * records, so a change made in one shows up in another once that one is activated. Two tests go a
 * step further and call EncodeLoopsFromForm() to see the records arrive in DeviceConfig. The
 * fixture is rebuilt for each test, so no test depends on the data of another.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <memory>

#include "celvaro/celvaroforms.h"
#include "celvaro/communicatorrecord.h"
#include "celvaro/tformgrzone.h"
#include "celvaro/tformzones.h"
#include "celvaro/tmainform.h"
#include "celvaro/tzentorform.h"
#include "celvaro/zonetable.h"
#include "common/vcl/radiogroup.h"
#include "common/vcl/stringgrid.h"
#include "testing/support/clippedtexts.h"
#include "testing/support/scripteddialogs.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"
#include "testing/support/windowfit.h"

using corvalde::testing::ScriptedDialogs;
using corvalde::testing::TempFolder;
namespace zones = celvaro::zones;

namespace {

// Distance in bytes between the blocks of neighbouring extender groups. Group 2 starts at 0, group
// 4 at 169 * 2 = 338 and group 5 at 507.
constexpr int kBlock = 169;
// These texts are compared exactly with what the dialogs received, so the line breaks and the
// space after the first one count.
const QString kTooFew = QStringLiteral("В групповой зоне не может быть\n меньше 2-х зон");
const QString kNoFree = QStringLiteral("Нет свободных зон");
const QString kTaken = QStringLiteral("Зона занята\nВыберите другую зону");
const QString kEditNotice = QStringLiteral("Для редактирования будет доступна\nтолько выделенная групповая зона");

// Reads the 32-bit mask that starts at a byte offset. Bit 0 stands for loop or zone 1, so loop 7
// is 0x40.
quint32 word(const QByteArray &bytes, int offset)
{
    return celvaro::mask(bytes, offset);
}

// Collects one grid row as a list, so that a single comparison covers all its columns and a
// failure shows which cell differs.
QStringList row(const corvalde::vcl::StringGrid *grid, int r)
{
    QStringList cells;
    for (int c = 0; c < grid->columnCount(); ++c)
        cells.append(grid->cells(c, r));
    return cells;
}

// setCurrentIndex() alone does not emit activated(), which Qt keeps for a choice by the user. The
// signal is therefore sent by hand, after the index is set, so that a slot reading the combo sees
// the new choice. Index -1 clears the choice.
void choose(QComboBox *combo, int index)
{
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

} // namespace

// Fixture and tests in one: Qt Test runs the private slots as tests, while the helpers above them
// stay ordinary methods because they are not slots.
class TestCelvaroZones : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempFolder> folder;
    // Created before the forms and released after them, so the scripted answers are in place for
    // as long as a form exists.
    std::unique_ptr<ScriptedDialogs> dialogs;
    std::unique_ptr<CelvaroForms> forms;
    // Shortcuts into forms, set afresh by init(). They dangle once cleanup() has reset forms, so
    // nothing may keep them from one test to the next.
    TMainForm *main = nullptr;
    TZentorForm *zentor = nullptr;
    TFormZones *zonesForm = nullptr;
    TFormGrZone *grZone = nullptr;

    // Group 1 has a record of its own, while groups 2 to 8 share one record and need at() to find
    // their block. The reference lets a helper write straight into the record.
    QByteArray &side(int group)
    {
        return group == 1 ? main->Side.LoopOptionsRecord : main->Side.ExtenderLoops;
    }
    // Offset of an extender-record field of group 2..8 within the extender block.
    static int at(int group, int offset) { return kBlock * (group - 2) + offset; }
    // Loops count from 1 and list rows from 0, so loop 5 is row 4.
    QListWidgetItem *loopItem(int k) { return zentor->ChListBoxRadioSH->item(k - 1); }
    // Changes the item itself, so the form learns of it through the list's change signal, as it
    // does after a click on the box.
    void tick(int k, bool on) { loopItem(k)->setCheckState(on ? Qt::Checked : Qt::Unchecked); }
    // Groups and tree nodes share their numbers: node 3 shows group 3.
    void showGroup(int group) { zentor->selectNode(group); }
    // For a loop zone, kind is the group number and members is a mask of loops. For a group zone,
    // kind is 0x80 and members is a mask of zones.
    void setZone(int zone, quint8 kind, quint32 members) { zones::setEntry(main->Side.ZoneTable, zone, kind, members); }
    // Writes the in-use mask, the first field of a group's data, without going through the form.
    // No loop type is set along with it.
    void setInUse(int group, quint32 m)
    {
        celvaro::setMask(side(group), group == 1 ? 0 : at(group, 0), m);
    }
    // Right click on cell (column, row) of the zones grid.
    void contextAt(int column, int r)
    {
        corvalde::vcl::StringGrid *grid = zonesForm->StringGridZones;
        // A row below 0 stands for a click in the bottom right corner of the viewport instead of
        // on a cell. Otherwise the centre of the cell is used, which depends on the grid's layout,
        // so tests show the form before calling this.
        const QPoint pos = r < 0 ? QPoint(grid->viewport()->width() - 2, grid->viewport()->height() - 2)
                                 : grid->visualRect(grid->model()->index(r, column)).center();
        zonesForm->StringGridZonesContextPopup(pos);
        // Closes the popup again. The enabled states set while it was opened stay readable, and
        // its actions can still be triggered by the test.
        zonesForm->PopMenuZone->hide();
    }
    // Joins the enabled commands with "|" and gives an empty string when there are none. The three
    // group-zone commands count only while their parent menu is enabled, since a disabled parent
    // keeps them out of reach.
    QString menuState() const
    {
        QStringList on;
        if (zonesForm->MnuZone->menuAction()->isEnabled())
            on << QStringLiteral("Удалить зону");
        if (zonesForm->MnuGrpZone->menuAction()->isEnabled()) {
            for (QAction *a : {zonesForm->SubMnuCrtGrZone, zonesForm->SubMnuEdtGrZone, zonesForm->SubMnuDelGrZone}) {
                if (a->isEnabled())
                    on << a->text();
            }
        }
        return on.join(QLatin1Char('|'));
    }
    QString boxes() const
    {
        // Per zone box: "x" ticked and enabled, "X" ticked and disabled, "o" / "-" unticked enabled / disabled.
        QString s;
        // Characters follow the zone numbers, so the first one is zone 1. "xoxX" means zones 1 and
        // 3 are picked, 2 can be picked and 4 is ticked but locked.
        for (QCheckBox *b : grZone->CheckBoxes)
            s += b->isChecked() ? (b->isEnabled() ? 'x' : 'X') : (b->isEnabled() ? 'o' : '-');
        return s;
    }
    // Calls the menu slot and then FormActivate() directly, so the caller does not have to wait
    // for the window system to activate the window.
    void openCreate()
    {
        zonesForm->SubMnuCrtGrZoneClick();
        grZone->FormActivate();
    }

private slots:
    // Runs once before the first test and makes textsFitTheirControls() measure the windows on the
    // small screen.
    void initTestCase() { QVERIFY(corvalde::testing::setScreenSize(corvalde::testing::kSmallScreen)); }

    // Qt Test calls this before each test and also before each data row, so every row starts with
    // new forms and records.
    void init()
    {
        folder = std::make_unique<TempFolder>();
        dialogs = std::make_unique<ScriptedDialogs>();
        CelvaroSetup s;
        s.IniFileName = folder->filePath(QStringLiteral("Celvaro.ini"));
        // Stubs for the outside world: the port list is empty whatever the machine has, and a
        // request to terminate does not end the test program.
        s.SystemPorts = [] { return QStringList(); };
        s.Terminate = [] {};
        forms = std::make_unique<CelvaroForms>(s);
        main = forms->MainForm;
        zentor = forms->ZentorForm;
        zonesForm = forms->FormZones;
        grZone = forms->FormGrZone;
        // With 49 all eight groups can be worked on. variantsWithoutRadio() puts in 51 and 52,
        // which lock group 1.
        main->DeviceIdent.values[1] = 49;
    }
    // Runs after a failed test too. The forms go first, while the dialogs and the folder with
    // their ini file still exist.
    void cleanup()
    {
        forms.reset();
        dialogs.reset();
        folder.reset();
    }

    void textsFitTheirControls()
    {
        // Each bit marks a unit at one address, so 0xFF marks addresses 1 to 8. A marked address
        // has the longer title, "УД Zez.3" instead of "Zez.3", which is the harder case for the
        // layout.
        main->Side.ExtraSettingsRecord[0] = char(0xFF);
        setZone(1, 1, 0x01);
        main->Button1->click();
        showGroup(8);
        tick(32, true);
        main->Button2->click();
        zonesForm->FormActivate();
        openCreate();
        QStringList clipped;
        // All three windows are open by now. Each must be exposed before it is measured, and the
        // findings are gathered so that one failure names every clipped text.
        for (QWidget *w : {static_cast<QWidget *>(zentor), static_cast<QWidget *>(zonesForm), static_cast<QWidget *>(grZone)}) {
            QVERIFY(QTest::qWaitForWindowExposed(w));
            clipped += corvalde::testing::clippedTexts(w);
        }
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QStringLiteral(" | "))));
    }

    // ------------------------------------------------------------ radio loops

    void groupChoice()
    {
        QCOMPARE(zentor->TrVwGroupSHS->topLevelItem(0)->childCount(), 8);
        showGroup(3);
        QCOMPARE(zentor->ShownLoopGroup, 3);
        QCOMPARE(zentor->ChListBoxRadioSH->currentRow(), 0);
        QCOMPARE(zentor->LabelRadioSH->text(), QStringLiteral("ШС1 , группа ШС № 3"));
        showGroup(1);
        QCOMPARE(zentor->ShownLoopGroup, 1);
        // Group 1 opens on loop 5, the first row that can be used, because loops 1 to 4 are locked
        // in it. Other groups open on row 0.
        QCOMPARE(zentor->ChListBoxRadioSH->currentRow(), 4);
        QCOMPARE(zentor->LabelRadioSH->text(), QStringLiteral("ШС5 , группа ШС № 1"));
        for (int k = 1; k <= 4; ++k) {
            QCOMPARE(loopItem(k)->checkState(), Qt::Unchecked);
            QVERIFY(!(loopItem(k)->flags() & Qt::ItemIsEnabled));
        }
        // The own loops stay in use and out of reach.
        tick(2, true);
        // 0x0F is loops 1 to 4. Ticking the locked loop 2 changes neither the mask nor the current
        // row.
        QCOMPARE(word(side(1), 0), 0x0Fu);
        QCOMPARE(zentor->ChListBoxRadioSH->currentRow(), 4);
        // Node 0 is not a loop group, so choosing it leaves group 1 on show.
        zentor->selectNode(0);
        QCOMPARE(zentor->ShownLoopGroup, 1);
        showGroup(2);
        // The same list serves all groups, so the lock on the first four rows has to be lifted
        // when group 1 is left.
        QVERIFY(loopItem(1)->flags() & Qt::ItemIsEnabled);
    }

    void tickAndUntickLoop_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("loop");
        QTest::newRow("group 1, ШС7") << 1 << 7;
        QTest::newRow("group 4, ШС3") << 4 << 3;
    }
    void tickAndUntickLoop()
    {
        QFETCH(int, group);
        QFETCH(int, loop);
        // Loop 7 gives 0x40 and loop 3 gives 0x04.
        const quint32 bit = 1u << (loop - 1);
        const int base = group == 1 ? 0 : at(group, 0);
        // Zones holding the loop: one of its group, one of another group, with the same bit.
        setZone(1, quint8(group), bit | 0x100);
        // The same bit under another group's number means a different loop, so this zone must
        // survive the untick below.
        setZone(2, quint8(group == 1 ? 2 : 1), bit);
        showGroup(group);
        tick(loop, true);
        QCOMPARE(zentor->ChListBoxRadioSH->currentRow(), loop - 1);
        // Group 1 starts from its four fixed loops, so loop 7 gives 0x0F | 0x40 = 0x4F. Group 4
        // starts from 0 and gets 0x04.
        QCOMPARE(word(side(group), base), (group == 1 ? 0x0Fu : 0u) | bit);
        QCOMPARE(word(side(group), base + 4), bit); // "Охранный"
        QCOMPARE(zentor->RadioGroupRadioSH->itemIndex(), 0);
        QVERIFY(zentor->RadioGroupRadioSH->isEnabled());
        QVERIFY(zentor->GroupBoxRadioSH->isVisibleTo(zentor));

        zentor->RadioGroupRadioSH->button(1)->click();
        // The type is kept as three masks at offsets 4, 8 and 12, and a loop has its bit in one of
        // them. Choosing type 1 must therefore set the bit at 8 and clear it at 4.
        QCOMPARE(word(side(group), base + 8), bit);
        QCOMPARE(word(side(group), base + 4), 0u);
        tick(loop, false);
        QCOMPARE(word(side(group), base), group == 1 ? 0x0Fu : 0u);
        // Checks offsets 4, 8 and 12: a loop out of use may not keep a type.
        for (int type = 0; type < 3; ++type)
            QCOMPARE(word(side(group), base + 4 + 4 * type), 0u);
        QVERIFY(!zentor->RadioGroupRadioSH->isEnabled());
        QVERIFY(!zentor->GroupBoxRadioSH->isVisibleTo(zentor));
        QVERIFY(!zentor->GroupBoxRadio2->isVisibleTo(zentor));
        // Unticking also takes the loop out of the zones of its own group. For group 1, zone 1
        // goes from 0x140 to 0x100 and keeps its kind, while zone 2 belongs to another group and
        // is left alone.
        QCOMPARE(zones::members(main->Side.ZoneTable, 1), 0x100u);
        QCOMPARE(zones::kind(main->Side.ZoneTable, 1), quint8(group));
        QCOMPARE(zones::members(main->Side.ZoneTable, 2), bit);
    }

    void reactionTimeOnlyForTheFirstEightExtenderLoops()
    {
        showGroup(2);
        tick(9, true);
        zentor->cbRadio300ms->click();
        // An extender group has a single byte here, one bit for each of loops 1 to 8. Loop 9 has
        // no bit in it, and the byte after it already belongs to the mask at offset 17.
        QCOMPARE(side(2).at(at(2, 16)), '\0');
        zentor->ChListBoxRadioSH->setCurrentRow(0);
        // Leaving the loop and coming back makes the form show the stored state, so a tick that
        // was not stored is gone.
        zentor->ChListBoxRadioSH->setCurrentRow(8);
        QVERIFY(!zentor->cbRadio300ms->isChecked());
        tick(1, true);
        zentor->cbRadio300ms->click();
        QCOMPARE(side(2).at(at(2, 16)), '\x01');
        // Group 1 keeps a whole mask for it.
        showGroup(1);
        tick(20, true);
        zentor->cbRadio300ms->click();
        // Loop 20 is bit 19, which fits because group 1 has 32 bits at this offset.
        QCOMPARE(word(side(1), 16), 1u << 19);
    }

    void roundTheClockLeavesRelayTwo()
    {
        showGroup(5);
        tick(2, true);
        const int b = at(5, 0);
        // Everything is switched on first. Otherwise the checks after the type change would also
        // pass on boxes that had been off from the start.
        for (QCheckBox *box : {zentor->cbRadioD, zentor->cbRadioPSound, zentor->cbRadioSound, zentor->cbRadio300ms,
                               zentor->cbRadioPS, zentor->cbRadioPPS, zentor->cbRadioRele2})
            box->click();
        QCOMPARE(word(side(5), b + 17), 0x2u);
        QCOMPARE(word(side(5), b + 133), 0x2u);
        // Choosing type 2 has to clear and lock six of the options and leave the relay 2 option
        // with its time.
        zentor->RadioGroupRadioSH->button(2)->click();
        for (QCheckBox *box : {zentor->cbRadioD, zentor->cbRadioPSound, zentor->cbRadioSound, zentor->cbRadio300ms,
                               zentor->cbRadioPS, zentor->cbRadioPPS}) {
            QVERIFY2(!box->isChecked(), qPrintable(box->objectName()));
            QVERIFY2(!box->isEnabled(), qPrintable(box->objectName()));
        }
        for (int offset : {17, 53, 89, 125, 129})
            QCOMPARE(word(side(5), b + offset), 0u);
        // Compared as one byte because the field is one byte long: a 32-bit read at 16 would run
        // into the mask at 17.
        QCOMPARE(quint8(side(5).at(b + 16)), quint8(0));
        QVERIFY(zentor->cbRadioRele2->isChecked());
        QVERIFY(zentor->cbRadioRele2->isEnabled());
        QVERIFY(zentor->cbShlfRele2Time->isEnabled());
        QCOMPARE(word(side(5), b + 133), 0x2u);
        // The third type mask, at offset 12, now holds loop 2.
        QCOMPARE(word(side(5), b + 12), 0x2u);
        // Type 1 keeps the confirmation.
        zentor->RadioGroupRadioSH->button(1)->click();
        QVERIFY(zentor->cbRadioPS->isEnabled());
        QVERIFY(!zentor->cbRadioD->isEnabled());
    }

    void timesOfTheLoop_data()
    {
        QTest::addColumn<int>("group");
        QTest::addColumn<int>("relay2Times"); // offset in the record of the relay-2 times
        QTest::addColumn<int>("relay1Times");
        // Group 1 keeps its two time tables in different records: relay 2 in ExtraSettingsRecord,
        // relay 1 in its own loop record. An extender group has both in its block, for group 6 at
        // 676 + 137 = 813 and 676 + 93 = 769.
        QTest::newRow("group 1") << 1 << celvaro::extrasettings::kRelay2Times << 104;
        QTest::newRow("group 6") << 6 << at(6, 137) << at(6, 93);
    }
    void timesOfTheLoop()
    {
        QFETCH(int, group);
        QFETCH(int, relay2Times);
        QFETCH(int, relay1Times);
        const int loop = 6;
        // A reference, not a copy, so later checks see what the form writes.
        const QByteArray &relay2Bytes = group == 1 ? main->Side.ExtraSettingsRecord : main->Side.ExtenderLoops;
        showGroup(group);
        tick(loop, true);
        zentor->cbRadioRele2->click();
        QVERIFY(zentor->cbShlfRele2Time->isEnabled());
        // The record holds the value shown, not the index: entry 8 is stored as 255, entry 1 as
        // 60, and an empty choice as 0. There is one byte per loop, and the cast to quint8 keeps
        // 255 from being read as a negative char.
        choose(zentor->cbShlfRele2Time, 8);
        QCOMPARE(zentor->cbShlfRele2Time->currentText(), QStringLiteral("255"));
        QCOMPARE(quint8(relay2Bytes.at(relay2Times + loop - 1)), quint8(255));
        choose(zentor->cbShlfRele2Time, -1);
        QCOMPARE(quint8(relay2Bytes.at(relay2Times + loop - 1)), quint8(0));
        choose(zentor->cbShlfRele2Time, 1);
        QCOMPARE(quint8(relay2Bytes.at(relay2Times + loop - 1)), quint8(60));

        zentor->cbRadioSound->click();
        choose(zentor->cbShlfZTime, 3);
        QCOMPARE(quint8(side(group).at(relay1Times + loop - 1)), quint8(120));
        // Shown again, the loop offers its stored times.
        tick(loop + 1, true);
        // Ticking loop 7 made it the current loop, so returning to row 5 makes the form fetch the
        // times of loop 6 again.
        zentor->ChListBoxRadioSH->setCurrentRow(loop - 1);
        QCOMPARE(zentor->cbShlfZTime->currentText(), QStringLiteral("120"));
        QCOMPARE(zentor->cbShlfRele2Time->currentText(), QStringLiteral("60"));
        // The second click switches the option off, which must also erase the stored time and
        // empty and lock its combo.
        zentor->cbRadioSound->click();
        QCOMPARE(quint8(side(group).at(relay1Times + loop - 1)), quint8(0));
        QVERIFY(!zentor->cbShlfZTime->isEnabled());
        QCOMPARE(zentor->cbShlfZTime->currentIndex(), -1);
    }

    void variantsWithoutRadio_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("node");
        QTest::newRow("49") << 49 << 1;
        QTest::newRow("51") << 51 << 2;
        QTest::newRow("52") << 52 << 2;
    }
    void variantsWithoutRadio()
    {
        QFETCH(int, code);
        QFETCH(int, node);
        main->DeviceIdent.values[1] = code;
        // Opening the form must clear 0x20 and keep 0x01, so both bits are set beforehand.
        main->ModeByte = 0x21;
        // Starts from a group that no row expects, so the node checked below must have been
        // selected by opening the form.
        showGroup(7);
        main->Button1->click();
        QVERIFY(zentor->isVisible());
        QCOMPARE(main->ModeByte, quint8(0x01));
        QCOMPARE(main->LaunchRavelin, quint8(1));
        QVERIFY(zentor->TrVwGroupSHS->topLevelItem(0)->isExpanded());
        QCOMPARE(zentor->TrVwGroupSHS->currentItem(), zentor->node(node));
        QCOMPARE(zentor->ShownLoopGroup, node);
        zentor->FormActivate();
        QCOMPARE(zentor->TrVwGroupSHS->currentItem(), zentor->node(node));
        // With code 49 group 1 stays open for editing, so the locking checks below apply to 51 and
        // 52 only.
        if (node == 1)
            return;
        QVERIFY(zentor->ChListBoxRadioSH->isEnabled());
        // Taken before group 1 is shown, so the comparison covers both showing the locked group
        // and trying to tick a loop in it.
        const QByteArray before = main->Side.LoopOptionsRecord;
        showGroup(1);
        QVERIFY(!zentor->ChListBoxRadioSH->isEnabled());
        QVERIFY(!zentor->RadioGroupRadioSH->isEnabled());
        QVERIFY(!zentor->GroupBoxRadioSH->isVisibleTo(zentor));
        tick(6, true);
        QCOMPARE(main->Side.LoopOptionsRecord, before);
    }

    void closeKeepsTheRecords()
    {
        showGroup(2);
        tick(4, true);
        // Closing empties the view, and that must not reach the records as if the loops had been
        // unticked.
        const QByteArray loops = main->Side.ExtenderLoops;
        zentor->show();
        zentor->close();
        QVERIFY(!zentor->isVisible());
        QCOMPARE(zentor->ChListBoxRadioSH->currentRow(), -1);
        QVERIFY(zentor->LabelRadioSH->text().isEmpty());
        QCOMPARE(main->Side.ExtenderLoops, loops);
        // Loop 4 is bit 3, 0x08, and it sits in the first byte because masks are stored lowest
        // byte first.
        QCOMPARE(main->Side.ExtenderLoops.at(0), '\x08');
    }

    // ------------------------------------------------------------ zones

    void loopZoneRows()
    {
        setInUse(2, 0xFF);
        zonesForm->TrVwZonesSHS->setCurrentItem(zonesForm->TrVwZonesSHS->topLevelItem(0)->child(1));
        QCOMPARE(zonesForm->CurrentLoopGroup, 2);
        // Index 2 is zone 3, as the combo counts from 0. The loops clicked below go into that
        // zone.
        choose(zonesForm->ZoneNmbComboBox, 2);
        zonesForm->FormActivate();
        for (int k : {1, 2, 5})
            zonesForm->CheckBoxes[size_t(k - 1)]->click();
        const corvalde::vcl::StringGrid *grid = zonesForm->StringGridZones;
        // The header, one zone and an empty last row.
        QCOMPARE(grid->rowCount(), 3);
        // A click writes "Гр.ШС", while a rebuild by FormActivate() writes "Гр. ШС" with a space.
        // The comparison is exact, so the two must not be mixed up.
        QCOMPARE(row(grid, 1), (QStringList{"3", "Гр.ШС № 2", "ШС 1|2|5|"}));
        zonesForm->FormActivate();
        QCOMPARE(row(grid, 0), (QStringList{"Зона", "№ группы ШС или\nТип Зоны", "Шлейфы в зоне или\nЗоны в групповой зоне"}));
        QCOMPARE(row(grid, 1), (QStringList{"3", "Гр. ШС № 2", "ШС 1|2|5|"}));
        QCOMPARE(row(grid, 2), (QStringList{"", "", ""}));
        QCOMPARE(row(zonesForm->StringGridIndZones, 0), (QStringList{"Адрес", "Инд1", "Инд2", "Инд3", "Инд4"}));
        main->EncodeLoopsFromForm();
        // A zone takes 5 bytes, the kind and then the mask, so zone 3 lies 2 * 5 = 10 bytes in.
        // Kind 02 is group 2, and loops 1, 2 and 5 give 0x01 + 0x02 + 0x10 = 0x13.
        QCOMPARE(main->DeviceConfig.mid(4377 + 10, 5).toHex(), QByteArray("0213000000"));
        QCOMPARE(main->DeviceConfig.mid(4377, 10), QByteArray(10, '\0'));

        // A later zone goes to the end until a rebuild sorts it.
        choose(zonesForm->ZoneNmbComboBox, 0);
        zonesForm->CheckBoxes[7]->click();
        QCOMPARE(row(grid, 2), (QStringList{"1", "Гр.ШС № 2", "ШС 8|"}));
        zonesForm->FormActivate();
        QCOMPARE(row(grid, 1).first(), QStringLiteral("1"));

        // The last loop unticked leaves an empty zone listed until it is deleted.
        zonesForm->CheckBoxes[7]->click();
        QCOMPARE(row(grid, 1), (QStringList{"1", "Гр.ШС № 2", "ШС "}));
        zonesForm->FormActivate();
        QCOMPARE(row(grid, 1), (QStringList{"1", "Гр. ШС № 2", "ШС "}));
        zonesForm->show();
        contextAt(1, 1);
        QCOMPARE(zonesForm->ContextZone, 1);
        zonesForm->SubMnuDelZone->trigger();
        QCOMPARE(grid->rowCount(), 3);
        QCOMPARE(row(grid, 1).first(), QStringLiteral("3"));
        // Only the delete command sets the kind back to 0, which marks the number as free.
        QCOMPARE(zones::kind(main->Side.ZoneTable, 1), quint8(0));
    }

    void loopsTakenByAnotherZone()
    {
        // Loops 1 to 4 and loop 9 are in use, so loop 10 serves as the unused one.
        setInUse(1, 0x0F | 0x100);
        setZone(1, 1, 0x04);
        setZone(3, 2, 0x02); // another group's zone does not lock group 1's loop 2
        zonesForm->FormActivate();
        // Switches to zone 2. Loop 3 is held by zone 1 of the same group, so its box must be
        // locked and unticked here.
        choose(zonesForm->ZoneNmbComboBox, 1);
        QVERIFY(!zonesForm->CheckBoxes[2]->isEnabled());
        QVERIFY(!zonesForm->CheckBoxes[2]->isChecked());
        QVERIFY(zonesForm->CheckBoxes[1]->isEnabled());
        QVERIFY(zonesForm->CheckBoxes[8]->isEnabled());
        QVERIFY(!zonesForm->CheckBoxes[9]->isEnabled()); // not in use
        // Back in zone 1 the loop is its own member, so the box is ticked and open again. Moving
        // between zones must not change the table.
        choose(zonesForm->ZoneNmbComboBox, 0);
        QVERIFY(zonesForm->CheckBoxes[2]->isEnabled());
        QVERIFY(zonesForm->CheckBoxes[2]->isChecked());
        QCOMPARE(zones::members(main->Side.ZoneTable, 1), 0x04u);
    }

    void staleLoopsTrimmedOnlyInTheirOwnGroup()
    {
        setInUse(1, 0x0F);
        setInUse(2, 0x01);
        setZone(1, 1, 0x10 | 0x02); // loop 5 of group 1 is not in use
        setZone(2, 2, 0x10 | 0x01); // loop 5 of group 2 neither, but group 2 is not on show
        zonesForm->FormActivate();
        // Activation drops the unused loops from the zones of the group on show: 0x12 & 0x0F =
        // 0x02. Zone 2 keeps 0x11 although its loop 5 is out of use as well.
        QCOMPARE(zones::members(main->Side.ZoneTable, 1), 0x02u);
        QCOMPARE(zones::members(main->Side.ZoneTable, 2), 0x11u);
    }

    void resetKeepsTheIndicators()
    {
        setZone(1, 1, 0x01);
        setZone(2, 0x80, 0x01);
        main->Side.ExtraSettingsRecord[0] = char(0x04);
        // Indicators start at byte 37 with four bytes per address: 37 + 4 * (3 - 1) + (2 - 1) = 46
        // for address 3, indicator 2.
        main->Side.ExtraSettingsRecord[37 + 8 + 1] = 7;
        main->Button2Click();
        zonesForm->FormActivate();
        QCOMPARE(zonesForm->StringGridZones->rowCount(), 4);
        zonesForm->Button1->click();
        // Only the header and the empty last row remain of the four rows.
        QCOMPARE(zonesForm->StringGridZones->rowCount(), 2);
        // 32 zones of 5 bytes each, all cleared.
        QCOMPARE(main->Side.ZoneTable, QByteArray(160, '\0'));
        QCOMPARE(zonesForm->StringGridIndZones->cells(2, 3), QStringLiteral("7"));
        QCOMPARE(main->Side.ExtraSettingsRecord.at(46), '\x07');
    }

    void indicatorZones()
    {
        main->Side.ExtraSettingsRecord[0] = char(0x04); // a unit at address 3
        main->Side.ExtraSettingsRecord[37 + 8 + 1] = 7;  // address 3, indicator 2
        main->Side.ExtraSettingsRecord[37 + 0] = 9;      // address 1, no unit
        // Index 4 is zone 5, the number that the indicator ticks below will store.
        choose(zonesForm->ZoneNmbComboBox, 4);
        main->Button2->click();
        QVERIFY(zonesForm->isVisible());
        // FormActivate() is not called by hand here, so the test waits for the real activation
        // before it looks at the contents.
        QTRY_VERIFY(zonesForm->isActiveWindow());
        QCOMPARE(zonesForm->gbIndAdr[2]->title(), QStringLiteral("УД Zez.3"));
        QCOMPARE(zonesForm->gbIndAdr[0]->title(), QStringLiteral("Zez.1"));
        QCOMPARE(zonesForm->StringGridIndZones->cells(0, 3), QStringLiteral("УД Zez.3"));
        QCheckBox *stored = zonesForm->chbAdrInd[2][1];
        QVERIFY(stored->isChecked());
        QVERIFY(stored->isEnabled());
        QCOMPARE(zonesForm->StringGridIndZones->cells(2, 3), QStringLiteral("7"));
        // Opening the form with zone 5 chosen must not replace the stored 7.
        QCOMPARE(main->Side.ExtraSettingsRecord.at(46), '\x07');
        // Address 1 has no unit: its stored tick stays, out of reach.
        QVERIFY(zonesForm->chbAdrInd[0][0]->isChecked());
        QVERIFY(!zonesForm->chbAdrInd[0][0]->isEnabled());

        zonesForm->chbAdrInd[2][0]->click();
        QCOMPARE(main->Side.ExtraSettingsRecord.at(45), '\x05');
        QCOMPARE(zonesForm->StringGridIndZones->cells(1, 3), QStringLiteral("5"));
        // Unticking stores 0 and blanks the cell. Ticking again takes the zone now chosen, 5, and
        // not the earlier 7.
        stored->click();
        QCOMPARE(main->Side.ExtraSettingsRecord.at(46), '\0');
        QVERIFY(zonesForm->StringGridIndZones->cells(2, 3).isEmpty());
        stored->click();
        QCOMPARE(main->Side.ExtraSettingsRecord.at(46), '\x05');
        main->EncodeLoopsFromForm();
        // Four bytes per address put address 3 at an offset of 8. Its indicators 1 and 2 both hold
        // zone 5 by now.
        QCOMPARE(main->DeviceConfig.mid(3161 + 8, 4).toHex(), QByteArray("05050000"));
    }

    void contextMenu()
    {
        setZone(1, 1, 0x01);
        setZone(2, 0x80, 0x05);
        setZone(3, 2, 0x01);
        zonesForm->show();
        zonesForm->FormActivate();
        struct Case
        {
            int column, row;
            QString enabled;
        };
        // Rows 1 to 3 are the three zones and row 4 is the empty last row, the place for creating
        // a group zone. The zone number column and the header offer no command.
        const Case cases[] = {
            {1, 4, QStringLiteral("Создать групповую зону")},
            {2, 2, QStringLiteral("Редактировать групповую зону|Удалить групповую зону")},
            {1, 1, QStringLiteral("Удалить зону")},
            {2, 3, QStringLiteral("Удалить зону")},
            {0, 1, QString()},
            {1, 0, QString()},
        };
        for (const Case &c : cases) {
            contextAt(c.column, c.row);
            QCOMPARE(menuState(), c.enabled);
        }
        contextAt(2, 2);
        QCOMPARE(zonesForm->ContextZone, 2);
        QCOMPARE(zonesForm->StringGridZones->currentRow(), 2);
        // A click on the empty row must clear the zone remembered from the click before, or a
        // later command could act on zone 2.
        contextAt(1, 4);
        QCOMPARE(zonesForm->ContextZone, 0);
    }

    void unknownZoneKind()
    {
        setZone(1, 1, 0x01);
        setZone(2, 1, 0x02);
        setZone(5, 0x33, 0xFFFFFFFF);
        zonesForm->show();
        zonesForm->FormActivate();
        // 0x33 is neither a group number nor 0x80, so the grid shows it as the decimal 51 and
        // lists no members despite the full mask.
        QCOMPARE(row(zonesForm->StringGridZones, 3), (QStringList{"5", "51", ""}));
        contextAt(2, 3);
        QCOMPARE(menuState(), QStringLiteral("Удалить зону"));
        openCreate();
        QVERIFY(dialogs->messageTexts().isEmpty());
        // Zones 1 and 2 can still be picked, so the full mask of zone 5 does not claim them. Zone
        // 5 itself is locked, and undefined numbers are disabled and unticked.
        QCOMPARE(boxes().left(6), QStringLiteral("oo--X-"));
        contextAt(2, 3);
        zonesForm->SubMnuDelZone->trigger();
        QCOMPARE(zones::kind(main->Side.ZoneTable, 5), quint8(0));
        QCOMPARE(zonesForm->StringGridZones->rowCount(), 4);
    }

    // ------------------------------------------------------------ group zones

    void createGroupZone()
    {
        for (int z = 1; z <= 3; ++z)
            setZone(z, 1, 1u << z);
        openCreate();
        QVERIFY(grZone->isVisible());
        QVERIFY(dialogs->messageTexts().isEmpty());
        // The lowest free number is proposed. The combo shows 4 while GroupZoneIndex counts from 0
        // and holds 3.
        QCOMPARE(grZone->cbxGrZone->currentText(), QStringLiteral("4"));
        QCOMPARE(grZone->GroupZoneIndex, 3);
        QCOMPARE(boxes(), QStringLiteral("ooo") + QString(29, '-'));
        grZone->CheckBoxes[0]->click();
        grZone->CheckBoxes[2]->click();
        grZone->btnSave->click();
        QVERIFY(!grZone->isVisible());
        QCOMPARE(zones::kind(main->Side.ZoneTable, 4), quint8(0x80));
        // Members are zones here, not loops: zones 1 and 3 are bits 0 and 2, which makes 5.
        QCOMPARE(zones::members(main->Side.ZoneTable, 4), 5u);
        zonesForm->FormActivate();
        QCOMPARE(row(zonesForm->StringGridZones, 4), (QStringList{"4", "Гр. Зона ", "Зоны 1|3|"}));
        // A further save with one member stores nothing.
        openCreate();
        // Zones 1 and 3 now belong to group zone 4, which leaves only zone 2, too few for another
        // group zone.
        QCOMPARE(dialogs->messageTexts(), QStringList{kNoFree});
        dialogs->clear();
        // The slot is called directly because click() does nothing on a disabled button.
        grZone->btnSaveClick();
        QCOMPARE(dialogs->messageTexts(), QStringList{kTooFew});
        QCOMPARE(zones::kind(main->Side.ZoneTable, 5), quint8(0));
    }

    void noFreeZones_data()
    {
        QTest::addColumn<int>("loopZones");
        QTest::newRow("one loop zone") << 1;
        // Here there are plenty of loop zones, but no number is left for the group zone itself. In
        // the first row a number is free but there are not two zones to join.
        QTest::newRow("every zone defined") << 32;
    }
    void noFreeZones()
    {
        QFETCH(int, loopZones);
        for (int z = 1; z <= loopZones; ++z)
            setZone(z, 1, 1u << (z - 1));
        const QByteArray table = main->Side.ZoneTable;
        openCreate();
        QCOMPARE(dialogs->messageTexts(), QStringList{kNoFree});
        QVERIFY(!grZone->cbxGrZone->isEnabled());
        QVERIFY(!grZone->btnSave->isEnabled());
        // Even with two boxes clicked and the save slot called directly, nothing may be written,
        // since every number is taken.
        if (loopZones == 32) {
            grZone->CheckBoxes[0]->click();
            grZone->CheckBoxes[1]->click();
            grZone->btnSaveClick();
            QCOMPARE(main->Side.ZoneTable, table);
        }
        grZone->btnCancel->click();
        QVERIFY(!grZone->isVisible());
        QCOMPARE(grZone->MemberSet, 0u);
        QCOMPARE(main->Side.ZoneTable, table);
    }

    void untickBelowTwoMembers()
    {
        for (int z = 1; z <= 3; ++z)
            setZone(z, 1, 1u << z);
        openCreate();
        grZone->CheckBoxes[0]->click();
        grZone->CheckBoxes[2]->click();
        // Ticks set by the program are not the installer's.
        grZone->CheckBoxes[1]->setChecked(true);
        // setChecked() does not emit clicked(), so MemberSet still holds only the clicked zones 1
        // and 3, which is 5.
        QCOMPARE(grZone->MemberSet, 5u);
        grZone->CheckBoxes[1]->setChecked(false);
        // This would leave one member. The form refuses it with a message, keeps the member set at
        // 5 and locks the save button.
        grZone->CheckBoxes[2]->click();
        QCOMPARE(dialogs->messageTexts(), QStringList{kTooFew});
        QVERIFY(!grZone->btnSave->isEnabled());
        QCOMPARE(grZone->MemberSet, 5u);
    }

    void numberOfADefinedZone()
    {
        for (int z = 1; z <= 3; ++z)
            setZone(z, 1, 1u << z);
        openCreate();
        // Index 1 is zone 2, which is defined, so the choice is turned down and the combo goes
        // back to the proposed 4.
        choose(grZone->cbxGrZone, 1);
        QCOMPARE(dialogs->messageTexts(), QStringList{kTaken});
        QCOMPARE(grZone->GroupZoneIndex, 3);
        QCOMPARE(grZone->cbxGrZone->currentText(), QStringLiteral("4"));
        choose(grZone->cbxGrZone, 9);
        QCOMPARE(grZone->GroupZoneIndex, 9);
        grZone->CheckBoxes[0]->click();
        grZone->CheckBoxes[1]->click();
        grZone->btnSave->click();
        QCOMPARE(zones::kind(main->Side.ZoneTable, 10), quint8(0x80));
        // The number proposed at first must stay free once another has been chosen.
        QCOMPARE(zones::kind(main->Side.ZoneTable, 4), quint8(0));
    }

    void editGroupZone()
    {
        setZone(1, 1, 0x01);
        setZone(2, 1, 0x02);
        setZone(3, 1, 0x04);
        setZone(4, 0x80, 0x05);
        zonesForm->show();
        zonesForm->FormActivate();
        contextAt(1, 4);
        zonesForm->SubMnuEdtGrZone->trigger();
        QCOMPARE(dialogs->asked().size(), 1);
        QCOMPARE(dialogs->asked().first().title, QStringLiteral("ВНИМАНИЕ"));
        QCOMPARE(dialogs->asked().first().text, kEditNotice);
        QVERIFY(grZone->isVisible());
        grZone->FormActivate();
        // The notice belongs to opening the editor, so a second activation may not ask again.
        QCOMPARE(dialogs->asked().size(), 1);
        QCOMPARE(grZone->cbxGrZone->currentText(), QStringLiteral("4"));
        QVERIFY(!grZone->cbxGrZone->isEnabled());
        // Zones 1 and 3 belong to the group zone being edited and stay open, while zone 4 is that
        // group zone and cannot be its own member.
        QCOMPARE(boxes(), QStringLiteral("xoxX") + QString(28, '-'));
        // The order matters: adding zone 2 first gives three members, so zone 1 can go and two
        // remain. The set runs 5, 7, 6. Removing first would be refused for leaving only one.
        grZone->CheckBoxes[1]->click();
        grZone->CheckBoxes[0]->click();
        grZone->btnSave->click();
        QCOMPARE(zones::members(main->Side.ZoneTable, 4), 6u);
    }

    void deletingZonesAndGroupZones()
    {
        for (int z : {1, 2, 3, 5})
            setZone(z, 1, 1u << z);
        setZone(4, 0x80, 0x05);
        zonesForm->show();
        zonesForm->FormActivate();
        // Loop zone 1 leaves the group zone with it.
        contextAt(1, 1);
        zonesForm->SubMnuDelZone->trigger();
        QCOMPARE(zones::kind(main->Side.ZoneTable, 1), quint8(0));
        // Bit 0 is gone from 0x05. The group zone stays with a single member, and because zone 1
        // has left the grid it moves up to row 3.
        QCOMPARE(zones::members(main->Side.ZoneTable, 4), 0x04u);
        QCOMPARE(row(zonesForm->StringGridZones, 3), (QStringList{"4", "Гр. Зона ", "Зоны 3|"}));
        contextAt(1, 3);
        QCOMPARE(menuState(), QStringLiteral("Редактировать групповую зону|Удалить групповую зону"));
        // A freed number is no member to offer.
        openCreate();
        QVERIFY(dialogs->messageTexts().isEmpty());
        QCOMPARE(grZone->cbxGrZone->currentText(), QStringLiteral("1"));
        // Zone 1 is undefined again, 2 and 5 can be picked, 3 is locked as a member of group zone
        // 4, and 4 is that group zone.
        QCOMPARE(boxes().left(6), QStringLiteral("-oXXo-"));
        grZone->btnCancel->click();

        // Left ticked on purpose: deleting the group zone has to untick its members in the other
        // form too.
        grZone->CheckBoxes[2]->setChecked(true);
        contextAt(2, 3);
        zonesForm->SubMnuDelGrZone->trigger();
        QCOMPARE(zones::kind(main->Side.ZoneTable, 4), quint8(0));
        QVERIFY(!grZone->CheckBoxes[2]->isChecked());
        // Deleting a group zone must not touch its members, so zone 3 keeps its kind and its loop
        // mask of 1 << 3 = 0x08.
        QCOMPARE(zones::kind(main->Side.ZoneTable, 3), quint8(1));
        QCOMPARE(zones::members(main->Side.ZoneTable, 3), 0x08u);
        // The header, zones 2, 3 and 5, and the empty last row.
        QCOMPARE(zonesForm->StringGridZones->rowCount(), 5);
    }
};

CORVALDE_PROGRAM_TEST_MAIN(TestCelvaroZones, ApplyCelvaroFont)
#include "tst_celvaro_zones.moc"
