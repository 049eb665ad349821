/*
 * Drives the two settings windows, the main form and the external-loop form, through their real
 * controls and checks that boxes, lists and record bytes agree. Steps such as "1:F 2:D" put
 * modules at bus addresses, which locks loops among 9-32, sets bits in the mode and module bytes
 * and enables relay boxes; the tests read those effects back. The window's live state is in
 * LoopOptionsRecord, ModuleOptionsRecord, ModeByte and DeviceConfig of the main form, so a test
 * may also write there first and then open the window. init() builds new windows for each test and
 * data row, and cleanup() takes them down in reverse order. Message boxes and file dialogs are
 * answered by ScriptedDialogs, so a test must queue a file name before it triggers the action.
 */
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

#include "common/core/clock.h"
#include "common/vcl/radiogroup.h"
#include "sentrel/exchange/loopcodec.h"
#include "sentrel/exchange/settingsimagefile.h"
#include "testing/sim/adapter/adaptersim.h"
#include "sentrel/ui/sentrelforms.h"
#include "sentrel/ui/tmainform.h"
#include "sentrel/ui/tzentorform.h"
#include "testing/support/clippedtexts.h"
#include "testing/support/scripteddialogs.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"
#include "testing/support/windowfit.h"

using corvalde::testing::ScriptedDialogs;
using corvalde::testing::TempFolder;
namespace lo = sentrel::loopoptions;
namespace mo = sentrel::moduleoptions;

namespace {

// Stands in for the real clock so that a pause asked of it returns at once and does not slow the
// tests.
class NoWaits : public corvalde::Clock
{
public:
    void sleep(int) override {}
};

// Reads four bytes as a little-endian number, going from the highest byte down, so that loop 1 is
// bit 0 and loop 32 is bit 31. Bytes 01 00 40 00 give 0x00400001, which names loops 1 and 23. The
// quint8 cast stops a byte of 0x80 or more from being sign-extended over the higher bits.
quint32 mask(const QByteArray &record, int offset)
{
    quint32 v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | quint8(record.at(offset + i));
    return v;
}

// Loops are numbered from 1 here, so loop 9 is tested at bit 8, the lowest bit of the second byte.
// A loop outside 1-32 would give an invalid shift.
bool bit(const QByteArray &record, int offset, int loop)
{
    return (mask(record, offset) >> (loop - 1)) & 1u;
}

// "9-16,21" to the loop numbers it names.
QList<int> loops(const QString &ranges)
{
    // An empty text gives an empty list, because the split skips empty parts. The data rows rely
    // on this to say that no loop is affected.
    QList<int> out;
    for (const QString &part : ranges.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // A single number has no dash, so first() and last() are the same element: "21" runs the
        // loop below once, and "9-16" runs it eight times.
        const QStringList ends = part.split(QLatin1Char('-'));
        const int first = ends.first().toInt();
        const int last = ends.last().toInt();
        for (int n = first; n <= last; ++n)
            out.append(n);
    }
    return out;
}

// Turns the letter of a step into the text shown in the address lists. F is the expansion module
// and D the output module; U, like whatever other letter, falls through to the reader.
QString moduleText(QChar c)
{
    if (c == QLatin1Char('F'))
        return QStringLiteral("ФЛНГ-8");
    if (c == QLatin1Char('D'))
        return QStringLiteral("ДГФ-6");
    return QStringLiteral("Zez-УД");
}

} // namespace

// Each private slot is a test, and a slot ending in _data supplies the rows for the test of the
// same name. The helpers above the slots act as the user would, and the tests then compare
// controls with record bytes.
class TestSentrelZentor : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempFolder> folder;
    // Must exist while a window can raise a message or file dialog. It records message texts and
    // hands out the queued file names.
    std::unique_ptr<ScriptedDialogs> dialogs;
    std::unique_ptr<SentrelForms> forms;
    // The windows get a pointer to this member through SentrelSetup, so it has to outlive them;
    // cleanup() destroys the windows while the test object still stands.
    NoWaits clock;
    // These two pointers are valid between init() and cleanup() and are set again for the next
    // test, because the windows behind them are rebuilt.
    TMainForm *m = nullptr;
    TZentorForm *z = nullptr;

    // CheckBox holds the external loops alone: loop 9 is element 0 and loop 32 is element 23.
    // Loops 1-8 belong to the main window, and passing one here would index outside the array.
    QCheckBox *loopBox(int n) const { return z->CheckBox[size_t(n - 9)]; }
    // A user's choice: the list's OnChange runs.
    static void choose(QComboBox *combo, const QString &text)
    {
        // The text is looked up because the item order differs between addresses: the output
        // module is item 1 at addresses 1-3 but item 0 at address 4.
        const int index = combo->findText(text);
        QVERIFY2(index >= 0, qPrintable(text));
        combo->setCurrentIndex(index);
        // QComboBox emits activated for a user's choice but not for setCurrentIndex, so it is
        // emitted by hand to make the form's handler run.
        emit combo->activated(index);
    }
    // Takes the position in the list, not the value in it. In the relay time list, for example,
    // index 1 is 60 and index 7 is 240.
    static void chooseIndex(QComboBox *combo, int index)
    {
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    // "1:F 2:U": tick the address, then choose its module.
    void runSteps(const QString &steps)
    {
        for (const QString &step : steps.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            // A step is one digit, a separator and one letter: in "2:D" the address is character 0
            // and the module letter is character 2.
            const int a = step.left(1).toInt();
            QCheckBox *box = z->chboxAdr[size_t(a - 1)];
            QVERIFY2(box->isEnabled(), qPrintable(step));
            box->setChecked(true);
            // Ticking the box is what enables its list, so this is checked after setChecked and
            // before a module is chosen.
            QVERIFY2(z->cmbAdr[size_t(a - 1)]->isEnabled(), qPrintable(step));
            choose(z->cmbAdr[size_t(a - 1)], moduleText(step.at(2)));
        }
    }
    // Used before module steps so that a loop which the modules untick can be told from one that
    // was not ticked to begin with.
    void tickAllLoops()
    {
        for (QCheckBox *b : z->CheckBox)
            b->setChecked(true);
    }
    // The list row counts from loop 9 while currentLoop() counts from loop 1, both starting at
    // zero. For loop 15 the row is 6 and currentLoop() is 14.
    void showLoop(int n)
    {
        z->ListBoxRadioSH->setCurrentRow(n - 9);
        QCOMPARE(z->currentLoop(), n - 1);
    }
    quint8 moduleByte(int i) const { return quint8(m->ModuleOptionsRecord.at(i)); }
    // What the window and the records show of the address rows: the locked and
    // unticked loops, the mode, output-module, reader and record bytes, each
    // address's box (V ticked, o unticked, lower case or "." disabled) with its
    // list's item and whether the list is enabled, and which modules' relay
    // boxes are enabled here and on loop 1 of the main window.
    QString addressRowsShown() const
    {
        // Joins neighbouring loops for which pick holds into ranges, so 9 to 16 and 23 to 28
        // become "9-16,23-28". A function pointer is enough because the two predicates passed
        // below capture nothing.
        const auto ranges = [this](bool (*pick)(const QCheckBox *)) {
            QStringList parts;
            for (int n = 9; n <= 32; ++n) {
                if (!pick(loopBox(n)))
                    continue;
                int last = n;
                // The limit is tested first, so loopBox() is not asked for loop 33 when a range
                // reaches the end.
                while (last < 32 && pick(loopBox(last + 1)))
                    ++last;
                parts.append(last == n ? QString::number(n) : QStringLiteral("%1-%2").arg(n).arg(last));
                // Moves on to the end of the range; the loop's own increment then steps past it,
                // so no loop is reported twice.
                n = last;
            }
            // A dash stands for no loops, which keeps the field visible in the compared text.
            return parts.isEmpty() ? QStringLiteral("-") : parts.join(QLatin1Char(','));
        };
        QString rows;
        // Three characters are added per address after a space. "V1*" is a ticked, enabled box
        // with item 1 and an open list, "V0." the same with item 0 and a closed list, "o-." a box
        // that may be ticked next, and ".-." one that cannot be ticked yet.
        for (int a = 1; a <= 7; ++a) {
            const QCheckBox *box = z->chboxAdr[size_t(a - 1)];
            const QComboBox *list = z->cmbAdr[size_t(a - 1)];
            rows += QLatin1Char(' ');
            rows += box->isChecked() ? (box->isEnabled() ? 'V' : 'v') : (box->isEnabled() ? 'o' : '.');
            rows += list->currentIndex() < 0 ? QStringLiteral("-") : QString::number(list->currentIndex());
            rows += list->isEnabled() ? '*' : '.';
        }
        QString options;
        // Two digits per output module: first the relay box in this window, then the box for loop
        // 1 in the main window. Module 1 enabled in both gives "11000000". They are kept apart
        // because they can differ, as the row "1:D 1:U" shows with "10000000". A main window box
        // that is not found counts as 0.
        for (int mod = 1; mod <= 4; ++mod) {
            const auto *mainBox = m->findChild<QCheckBox *>(QStringLiteral("cbShlf1SoundDGF%1").arg(mod));
            options += z->cbRadioSoundDGF[size_t(mod - 1)]->isEnabled() ? '1' : '0';
            options += mainBox && mainBox->isEnabled() ? '1' : '0';
        }
        // The number fields fill the lowest free place marker in turn, so the order of the arg
        // calls matters. The masks keep the bits that depend on addresses: 0x1C is bits 2-4 of the
        // mode, one for an expansion at each of addresses 1-3, and 0x0F is one bit per output
        // module.
        return QStringLiteral("locked %1 unticked %2 mode %3 out %4 zez %5 rec %6 |%7 | options %8")
            .arg(ranges([](const QCheckBox *b) { return !b->isEnabled(); }),
                 ranges([](const QCheckBox *b) { return !b->isChecked(); }))
            .arg(m->ModeByte & 0x1C, 2, 16, QLatin1Char('0'))
            .arg(moduleByte(mo::kOutputModules) & 0x0F, 1, 16)
            .arg(moduleByte(mo::kZezAddresses), 2, 16, QLatin1Char('0'))
            .arg(quint8(m->DeviceConfig.at(sentrel::looprecord::kOutputModules)) & 0x0F, 1, 16)
            .arg(rows, options);
    }

private slots:
    // Runs once before the first test, so the windows built later by init() meet the small screen.
    void initTestCase() { QVERIFY(corvalde::testing::setScreenSize(corvalde::testing::kSmallScreen)); }

    // Runs before each test and each data row, so a row starts from new windows and an ini file
    // path in a new, temporary folder.
    void init()
    {
        folder = std::make_unique<TempFolder>();
        dialogs = std::make_unique<ScriptedDialogs>();
        SentrelSetup s;
        s.IniFileName = folder->filePath(QStringLiteral("Sentrel.ini"));
        // No serial ports are reported, so the tests do not depend on the machine they run on.
        s.SystemPorts = [] { return QStringList(); };
        s.Clock = &clock;
        // A request to end the program does nothing here, so it cannot stop the test run.
        s.Terminate = [] {};
        forms = std::make_unique<SentrelForms>(s);
        m = forms->MainForm;
        z = forms->ZentorForm;
    }
    void cleanup()
    {
        // The windows go first, while the dialogs object and the folder of their ini file still
        // exist.
        forms.reset();
        dialogs.reset();
        folder.reset();
    }

    void startsEmpty()
    {
        QCOMPARE(z->currentLoop(), 8);
        QCOMPARE(z->LabelRadioSH->text(), QStringLiteral("ШС9"));
        // At the start all 32 loops carry the guard type, loops 9-32 included, even though no
        // module has been chosen.
        QCOMPARE(mask(m->LoopOptionsRecord, lo::kTypeGuard), 0xFFFFFFFFu);
        QVERIFY(z->chboxAdr[0]->isEnabled());
        for (int a = 1; a <= 7; ++a) {
            QVERIFY(!z->chboxAdr[size_t(a - 1)]->isChecked());
            QVERIFY(!z->cmbAdr[size_t(a - 1)]->isEnabled());
            // Address 1 is the one place to start; the other boxes open in turn as modules are
            // chosen.
            QCOMPARE(z->chboxAdr[size_t(a - 1)]->isEnabled(), a == 1);
        }
        // The lists shrink with the address. Address 4 offers the output module and the reader,
        // without the expansion, and item 0 at address 7 is the reader.
        QCOMPARE(z->cmbAdr[3]->count(), 2);
        QCOMPARE(z->cmbAdr[6]->itemText(0), QStringLiteral("Zez-УД"));
        QCOMPARE(z->RadioGroupRadioExt->itemIndex(), -1);
        QVERIFY(!z->cbRadioSoundDGF[0]->isEnabled());
        QVERIFY(!z->cbShlfZTime->isEnabled());
        z->show();
        QVERIFY(QTest::qWaitForWindowExposed(z));
        // The option group is hidden for an unticked loop, so the loops are ticked before the
        // search for cut-off texts; otherwise its texts would not be on show.
        tickAllLoops();
        const QStringList clipped = corvalde::testing::clippedTexts(z);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QStringLiteral(" | "))));
    }

    // ------------------------------------------------------------ modules

    void allotment_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("locked");
        QTest::addColumn<QString>("unticked");
        QTest::addColumn<int>("modeBits"); // bits 2-4
        QTest::addColumn<int>("outputModules");
        QTest::addColumn<int>("readers");
        const QString none;
        const QString needsExpansion = QStringLiteral("В предущем адресе должен быть ФЛНГ-8");
        QTest::newRow("expansion at 1") << "1:F" << none << "9-16" << none << 0x04 << 0 << 0;
        QTest::newRow("output module at 1") << "1:D" << none << "9-14" << "15-16" << 0 << 0x01 << 0;
        // Replacing the output module by an expansion takes 15-16 back in: those loops were
        // unticked by the first choice and must be ticked and locked after the second.
        QTest::newRow("expansion at 1 after output module") << "1:D 1:F" << none << "9-16" << none << 0x04 << 0 << 0;
        QTest::newRow("expansion at 2 behind output module") << "1:D 2:F" << needsExpansion << "9-14" << "15-16"
                                                             << 0 << 0x01 << 0;
        // The module directly in front decides. An expansion at address 1 does not help address 3
        // when a reader sits between them.
        QTest::newRow("expansion at 3 behind reader") << "1:F 2:U 3:F" << needsExpansion << "9-16" << none << 0x04
                                                      << 0 << 0x02;
        QTest::newRow("output module behind expansion") << "1:F 2:D" << none << "9-22" << "23-24" << 0x04 << 0x02 << 0;
        QTest::newRow("two output modules behind expansion")
            << "1:F 2:D 3:D" << none << "9-28" << "29-32" << 0x04 << 0x06 << 0;
        QTest::newRow("three expansions") << "1:F 2:F 3:F" << none << "9-32" << none << 0x1C << 0 << 0;
        QTest::newRow("output module behind two expansions")
            << "1:F 2:F 3:D" << none << "9-30" << "31-32" << 0x0C << 0x04 << 0;
        QTest::newRow("output modules at 1 and 2") << "1:D 2:D" << none << "9-20" << "21-24" << 0 << 0x03 << 0;
        // Readers hold no loops but still take up a place in the count, so the output module at 3
        // starts at 9 + 12 = 21 and leaves 9-20 with the user.
        QTest::newRow("output module behind two readers")
            << "1:U 2:U 3:D" << none << "21-26" << "27-32" << 0 << 0x04 << 0x03;
        // Loops 17-32 are still free here, yet the choice is refused: the position gives 9 + 8 +
        // 12 = 29, and six loops from there would end at 34, past loop 32.
        QTest::newRow("output module at 4 behind expansion")
            << "1:F 2:U 3:U 4:D" << QStringLiteral("Все ШС распределены, ДГФ-6 не может быть выбран") << "9-16"
            << none << 0x04 << 0 << 0x06;
        // Four output modules fit exactly, 4 times 6 loops being the 24 loops from 9 to 32.
        QTest::newRow("output module at 4") << "1:D 2:D 3:D 4:D" << none << "9-32" << none << 0 << 0x0F << 0;
        QTest::newRow("readers at 5 to 7") << "1:U 2:U 3:U 4:U 5:U 6:U 7:U" << none << none << none << 0 << 0 << 0x7F;
        // The reader holds no loops, so those of the expansion are released, and they come back
        // unticked rather than with their earlier ticks.
        QTest::newRow("reader replaces an expansion") << "1:F 1:U" << none << none << "9-16" << 0 << 0 << 0x01;
    }
    void allotment()
    {
        QFETCH(QString, steps);
        QFETCH(QString, message);
        QFETCH(QString, locked);
        QFETCH(QString, unticked);
        QFETCH(int, modeBits);
        QFETCH(int, outputModules);
        QFETCH(int, readers);
        // With the ticks set first, a loop found unticked at the end was unticked by a module
        // choice.
        tickAllLoops();
        runSteps(steps);
        if (QTest::currentTestFailed())
            return;
        const QStringList messages = dialogs->messageTexts();
        // The whole list is compared, so a second message or an unexpected one fails the row as
        // well as a missing one.
        QCOMPARE(messages, message.isEmpty() ? QStringList() : QStringList{message});
        const QList<int> lockedLoops = loops(locked);
        const QList<int> untickedLoops = loops(unticked);
        for (int n = 9; n <= 32; ++n) {
            const QByteArray what = QByteArray::number(n);
            // The box must be enabled exactly when the loop is not in the list, so the two truth
            // values have to differ. The loop number is the failure text.
            QVERIFY2(loopBox(n)->isEnabled() != lockedLoops.contains(n), what.constData());
            QVERIFY2(loopBox(n)->isChecked() != untickedLoops.contains(n), what.constData());
        }
        QCOMPARE(m->ModeByte & 0x1C, modeBits);
        QCOMPARE(moduleByte(mo::kOutputModules) & 0x0F, outputModules);
        QCOMPARE(int(moduleByte(mo::kZezAddresses)), readers);
        if (!message.isEmpty()) {
            // The last step is the refused one. Its text is three characters long, so for "1:F 2:U
            // 3:F" this takes "3:F" and then the address 3.
            const int a = steps.right(3).left(1).toInt();
            // A refused module must not stay on show: the list goes back to no item.
            QCOMPARE(z->cmbAdr[size_t(a - 1)]->currentIndex(), -1);
        }
    }

    // Every module at every address behind every module in front of it, and
    // each first and second address chosen again: all loops ticked and the
    // record holding output modules 1-4 before.
    void everyModuleAtEveryAddress_data()
    {
        QTest::addColumn<QString>("messages"); // N: needs an expansion in front, A: all loops allotted
        QTest::addColumn<QString>("shown");
        QTest::newRow("1:F") << ""
            << "locked 9-16 unticked - mode 04 out 0 zez 00 rec e | V0* o-. .-. .-. .-. .-. .-. | options 00000000";
        // Bit 0 of rec was cleared by the expansion and stays cleared although an output module is
        // now chosen, hence out 1 beside rec e. The two fields come from different records.
        QTest::newRow("1:F 1:D") << ""
            << "locked 9-14 unticked 15-16 mode 00 out 1 zez 00 rec e | V1* o-. .-. .-. .-. .-. .-. | options 11000000";
        QTest::newRow("1:F 1:U") << ""
            << "locked - unticked 9-16 mode 00 out 0 zez 01 rec e | V2* o-. .-. .-. .-. .-. .-. | options 00000000";
        QTest::newRow("1:F 2:F") << ""
            << "locked 9-24 unticked - mode 0c out 0 zez 00 rec c | V0. V0* o-. .-. .-. .-. .-. | options 00000000";
        QTest::newRow("1:F 2:F 2:D") << ""
            << "locked 9-22 unticked 23-24 mode 04 out 2 zez 00 rec c | V0. V1* o-. .-. .-. .-. .-. | options 00110000";
        QTest::newRow("1:F 2:F 2:U") << ""
            << "locked 9-16 unticked 17-24 mode 04 out 0 zez 02 rec c | V0. V2* o-. .-. .-. .-. .-. | options 00000000";
        QTest::newRow("1:F 2:F 3:F") << ""
            << "locked 9-32 unticked - mode 1c out 0 zez 00 rec 8 | V0. V0. V0* o-. .-. .-. .-. | options 00000000";
        // Three expansions use up 9-32, so there is nothing left for an output module. The refused
        // row stays ticked with an open list and no item, shown as "V-*", and address 5 does not
        // open.
        QTest::newRow("1:F 2:F 3:F 4:D") << "A"
            << "locked 9-32 unticked - mode 1c out 0 zez 00 rec 8 | V0. V0. V0. V-* .-. .-. .-. | options 00000000";
        // A reader needs no loops and is accepted even when the loops are used up. Its item is 1,
        // not 2, because the list at address 4 has no expansion.
        QTest::newRow("1:F 2:F 3:F 4:U") << ""
            << "locked 9-32 unticked - mode 1c out 0 zez 08 rec 8 | V0. V0. V0. V1* o-. .-. .-. | options 00000000";
        QTest::newRow("1:F 2:F 3:D") << ""
            << "locked 9-30 unticked 31-32 mode 0c out 4 zez 00 rec c | V0. V0. V1* o-. .-. .-. .-. | options 00001100";
        QTest::newRow("1:F 2:F 3:D 4:D") << "A"
            << "locked 9-30 unticked 31-32 mode 0c out 4 zez 00 rec c | V0. V0. V1. V-* .-. .-. .-. | options 00001100";
        QTest::newRow("1:F 2:F 3:D 4:U") << ""
            << "locked 9-30 unticked 31-32 mode 0c out 4 zez 08 rec c | V0. V0. V1. V1* o-. .-. .-. | options 00001100";
        QTest::newRow("1:F 2:F 3:U") << ""
            << "locked 9-24 unticked - mode 0c out 0 zez 04 rec c | V0. V0. V2* o-. .-. .-. .-. | options 00000000";
        QTest::newRow("1:F 2:F 3:U 4:D") << "A"
            << "locked 9-24 unticked - mode 0c out 0 zez 04 rec c | V0. V0. V2. V-* .-. .-. .-. | options 00000000";
        QTest::newRow("1:F 2:F 3:U 4:U") << ""
            << "locked 9-24 unticked - mode 0c out 0 zez 0c rec c | V0. V0. V2. V1* o-. .-. .-. | options 00000000";
        QTest::newRow("1:F 2:D") << ""
            << "locked 9-22 unticked 23-24 mode 04 out 2 zez 00 rec e | V0. V1* o-. .-. .-. .-. .-. | options 00110000";
        QTest::newRow("1:F 2:D 2:F") << ""
            << "locked 9-24 unticked - mode 0c out 0 zez 00 rec c | V0. V0* o-. .-. .-. .-. .-. | options 00000000";
        QTest::newRow("1:F 2:D 2:U") << ""
            << "locked 9-16 unticked 17-24 mode 04 out 0 zez 02 rec c | V0. V2* o-. .-. .-. .-. .-. | options 00100000";
        // The list at address 2 is closed as soon as address 3 is ticked, although the choice at 3
        // is then refused.
        QTest::newRow("1:F 2:D 3:F") << "N"
            << "locked 9-22 unticked 23-24 mode 04 out 2 zez 00 rec e | V0. V1. V-* .-. .-. .-. .-. | options 00110000";
        QTest::newRow("1:F 2:D 3:D") << ""
            << "locked 9-28 unticked 29-32 mode 04 out 6 zez 00 rec e | V0. V1. V1* o-. .-. .-. .-. | options 00111100";
        QTest::newRow("1:F 2:D 3:D 4:D") << "A"
            << "locked 9-28 unticked 29-32 mode 04 out 6 zez 00 rec e | V0. V1. V1. V-* .-. .-. .-. | options 00111100";
        QTest::newRow("1:F 2:D 3:D 4:U") << ""
            << "locked 9-28 unticked 29-32 mode 04 out 6 zez 08 rec e | V0. V1. V1. V1* o-. .-. .-. | options 00111100";
        QTest::newRow("1:F 2:D 3:U") << ""
            << "locked 9-22 unticked 23-24 mode 04 out 2 zez 04 rec e | V0. V1. V2* o-. .-. .-. .-. | options 00110000";
        QTest::newRow("1:F 2:D 3:U 4:D") << "A"
            << "locked 9-22 unticked 23-24 mode 04 out 2 zez 04 rec e | V0. V1. V2. V-* .-. .-. .-. | options 00110000";
        QTest::newRow("1:F 2:D 3:U 4:U") << ""
            << "locked 9-22 unticked 23-24 mode 04 out 2 zez 0c rec e | V0. V1. V2. V1* o-. .-. .-. | options 00110000";
        QTest::newRow("1:F 2:U") << ""
            << "locked 9-16 unticked - mode 04 out 0 zez 02 rec e | V0. V2* o-. .-. .-. .-. .-. | options 00000000";
        QTest::newRow("1:F 2:U 2:F") << ""
            << "locked 9-24 unticked - mode 0c out 0 zez 00 rec c | V0. V0* o-. .-. .-. .-. .-. | options 00000000";
        QTest::newRow("1:F 2:U 2:D") << ""
            << "locked 9-22 unticked 23-24 mode 04 out 2 zez 00 rec e | V0. V1* o-. .-. .-. .-. .-. | options 00110000";
        QTest::newRow("1:F 2:U 3:F") << "N"
            << "locked 9-16 unticked - mode 04 out 0 zez 02 rec e | V0. V2. V-* .-. .-. .-. .-. | options 00000000";
        // The output module starts at 9 + 8 + 6 = 23. Loops 17-22, the share of the reader at
        // address 2, stay ticked and free for the user.
        QTest::newRow("1:F 2:U 3:D") << ""
            << "locked 9-16,23-28 unticked 29-32 mode 04 out 4 zez 02 rec e | V0. V2. V1* o-. .-. .-. .-. | options 00001100";
        QTest::newRow("1:F 2:U 3:D 4:D") << "A"
            << "locked 9-16,23-28 unticked 29-32 mode 04 out 4 zez 02 rec e | V0. V2. V1. V-* .-. .-. .-. | options 00001100";
        QTest::newRow("1:F 2:U 3:D 4:U") << ""
            << "locked 9-16,23-28 unticked 29-32 mode 04 out 4 zez 0a rec e | V0. V2. V1. V1* o-. .-. .-. | options 00001100";
        QTest::newRow("1:F 2:U 3:U") << ""
            << "locked 9-16 unticked - mode 04 out 0 zez 06 rec e | V0. V2. V2* o-. .-. .-. .-. | options 00000000";
        QTest::newRow("1:F 2:U 3:U 4:D") << "A"
            << "locked 9-16 unticked - mode 04 out 0 zez 06 rec e | V0. V2. V2. V-* .-. .-. .-. | options 00000000";
        QTest::newRow("1:F 2:U 3:U 4:U") << ""
            << "locked 9-16 unticked - mode 04 out 0 zez 0e rec e | V0. V2. V2. V1* o-. .-. .-. | options 00000000";
        QTest::newRow("1:D") << ""
            << "locked 9-14 unticked 15-16 mode 00 out 1 zez 00 rec f | V1* o-. .-. .-. .-. .-. .-. | options 11000000";
        QTest::newRow("1:D 1:F") << ""
            << "locked 9-16 unticked - mode 04 out 0 zez 00 rec e | V0* o-. .-. .-. .-. .-. .-. | options 00000000";
        QTest::newRow("1:D 1:U") << ""
            << "locked - unticked 9-16 mode 00 out 0 zez 01 rec e | V2* o-. .-. .-. .-. .-. .-. | options 10000000";
        QTest::newRow("1:D 2:F") << "N"
            << "locked 9-14 unticked 15-16 mode 00 out 1 zez 00 rec f | V1. V-* .-. .-. .-. .-. .-. | options 11000000";
        QTest::newRow("1:D 2:D") << ""
            << "locked 9-20 unticked 21-24 mode 00 out 3 zez 00 rec f | V1. V1* o-. .-. .-. .-. .-. | options 11110000";
        // Address 3 is already open from the accepted first choice at 2 and remains so after the
        // refusal. The earlier output module's loops and its bit in out also remain; the list
        // alone loses its item.
        QTest::newRow("1:D 2:D 2:F") << "N"
            << "locked 9-20 unticked 21-24 mode 00 out 3 zez 00 rec f | V1. V-* o-. .-. .-. .-. .-. | options 11110000";
        // Loops 15-20 were locked for the second output module and are released unticked. Together
        // with 21-24, unticked before, they make the range 15-24.
        QTest::newRow("1:D 2:D 2:U") << ""
            << "locked 9-14 unticked 15-24 mode 00 out 1 zez 02 rec d | V1. V2* o-. .-. .-. .-. .-. | options 11100000";
        QTest::newRow("1:D 2:D 3:F") << "N"
            << "locked 9-20 unticked 21-24 mode 00 out 3 zez 00 rec f | V1. V1. V-* .-. .-. .-. .-. | options 11110000";
        QTest::newRow("1:D 2:D 3:D") << ""
            << "locked 9-26 unticked 27-32 mode 00 out 7 zez 00 rec f | V1. V1. V1* o-. .-. .-. .-. | options 11111100";
        QTest::newRow("1:D 2:D 3:D 4:D") << ""
            << "locked 9-32 unticked - mode 00 out f zez 00 rec f | V1. V1. V1. V0* o-. .-. .-. | options 11111111";
        QTest::newRow("1:D 2:D 3:D 4:U") << ""
            << "locked 9-26 unticked 27-32 mode 00 out 7 zez 08 rec f | V1. V1. V1. V1* o-. .-. .-. | options 11111100";
        QTest::newRow("1:D 2:D 3:U") << ""
            << "locked 9-20 unticked 21-24 mode 00 out 3 zez 04 rec f | V1. V1. V2* o-. .-. .-. .-. | options 11110000";
        // The value b is 1 + 2 + 8, the output modules at addresses 1, 2 and 4. The reader at 3
        // leaves 21-26 out of the locked loops, but the module at 4 still starts at 27.
        QTest::newRow("1:D 2:D 3:U 4:D") << ""
            << "locked 9-20,27-32 unticked 21-24 mode 00 out b zez 04 rec f | V1. V1. V2. V0* o-. .-. .-. | options 11110011";
        QTest::newRow("1:D 2:D 3:U 4:U") << ""
            << "locked 9-20 unticked 21-24 mode 00 out 3 zez 0c rec f | V1. V1. V2. V1* o-. .-. .-. | options 11110000";
        QTest::newRow("1:D 2:U") << ""
            << "locked 9-14 unticked 15-16 mode 00 out 1 zez 02 rec f | V1. V2* o-. .-. .-. .-. .-. | options 11000000";
        QTest::newRow("1:D 2:U 2:F") << "N"
            << "locked 9-14 unticked 15-16 mode 00 out 1 zez 02 rec f | V1. V-* o-. .-. .-. .-. .-. | options 11000000";
        QTest::newRow("1:D 2:U 2:D") << ""
            << "locked 9-20 unticked 21-24 mode 00 out 3 zez 00 rec f | V1. V1* o-. .-. .-. .-. .-. | options 11110000";
        QTest::newRow("1:D 2:U 3:F") << "N"
            << "locked 9-14 unticked 15-16 mode 00 out 1 zez 02 rec f | V1. V2. V-* .-. .-. .-. .-. | options 11000000";
        // Two separate blocks: 9-14 with its rest 15-16, and 21-26 with its rest 27-32. Loops
        // 17-20 appear in neither list, so they are still ticked and enabled.
        QTest::newRow("1:D 2:U 3:D") << ""
            << "locked 9-14,21-26 unticked 15-16,27-32 mode 00 out 5 zez 02 rec f | V1. V2. V1* o-. .-. .-. .-. | options 11001100";
        QTest::newRow("1:D 2:U 3:D 4:D") << ""
            << "locked 9-14,21-32 unticked 15-16 mode 00 out d zez 02 rec f | V1. V2. V1. V0* o-. .-. .-. | options 11001111";
        QTest::newRow("1:D 2:U 3:D 4:U") << ""
            << "locked 9-14,21-26 unticked 15-16,27-32 mode 00 out 5 zez 0a rec f | V1. V2. V1. V1* o-. .-. .-. | options 11001100";
        QTest::newRow("1:D 2:U 3:U") << ""
            << "locked 9-14 unticked 15-16 mode 00 out 1 zez 06 rec f | V1. V2. V2* o-. .-. .-. .-. | options 11000000";
        QTest::newRow("1:D 2:U 3:U 4:D") << ""
            << "locked 9-14,27-32 unticked 15-16 mode 00 out 9 zez 06 rec f | V1. V2. V2. V0* o-. .-. .-. | options 11000011";
        QTest::newRow("1:D 2:U 3:U 4:U") << ""
            << "locked 9-14 unticked 15-16 mode 00 out 1 zez 0e rec f | V1. V2. V2. V1* o-. .-. .-. | options 11000000";
        QTest::newRow("1:U") << ""
            << "locked - unticked - mode 00 out 0 zez 01 rec f | V2* o-. .-. .-. .-. .-. .-. | options 00000000";
        QTest::newRow("1:U 1:F") << ""
            << "locked 9-16 unticked - mode 04 out 0 zez 00 rec e | V0* o-. .-. .-. .-. .-. .-. | options 00000000";
        QTest::newRow("1:U 1:D") << ""
            << "locked 9-14 unticked 15-16 mode 00 out 1 zez 00 rec f | V1* o-. .-. .-. .-. .-. .-. | options 11000000";
        QTest::newRow("1:U 2:F") << "N"
            << "locked - unticked - mode 00 out 0 zez 01 rec f | V2. V-* .-. .-. .-. .-. .-. | options 00000000";
        QTest::newRow("1:U 2:D") << ""
            << "locked - unticked - mode 00 out 2 zez 01 rec f | V2. V1* o-. .-. .-. .-. .-. | options 00110000";
        QTest::newRow("1:U 2:D 2:F") << "N"
            << "locked - unticked - mode 00 out 2 zez 01 rec f | V2. V-* o-. .-. .-. .-. .-. | options 00110000";
        QTest::newRow("1:U 2:D 2:U") << ""
            << "locked - unticked - mode 00 out 0 zez 03 rec d | V2. V2* o-. .-. .-. .-. .-. | options 00000000";
        QTest::newRow("1:U 2:D 3:F") << "N"
            << "locked - unticked - mode 00 out 2 zez 01 rec f | V2. V1. V-* .-. .-. .-. .-. | options 00110000";
        QTest::newRow("1:U 2:D 3:D") << ""
            << "locked 21-26 unticked 27-32 mode 00 out 6 zez 01 rec f | V2. V1. V1* o-. .-. .-. .-. | options 00111100";
        QTest::newRow("1:U 2:D 3:D 4:D") << ""
            << "locked 21-32 unticked - mode 00 out e zez 01 rec f | V2. V1. V1. V0* o-. .-. .-. | options 00111111";
        QTest::newRow("1:U 2:D 3:D 4:U") << ""
            << "locked 21-26 unticked 27-32 mode 00 out 6 zez 09 rec f | V2. V1. V1. V1* o-. .-. .-. | options 00111100";
        QTest::newRow("1:U 2:D 3:U") << ""
            << "locked - unticked - mode 00 out 2 zez 05 rec f | V2. V1. V2* o-. .-. .-. .-. | options 00110000";
        QTest::newRow("1:U 2:D 3:U 4:D") << ""
            << "locked 27-32 unticked - mode 00 out a zez 05 rec f | V2. V1. V2. V0* o-. .-. .-. | options 00110011";
        QTest::newRow("1:U 2:D 3:U 4:U") << ""
            << "locked - unticked - mode 00 out 2 zez 0d rec f | V2. V1. V2. V1* o-. .-. .-. | options 00110000";
        QTest::newRow("1:U 2:U") << ""
            << "locked - unticked - mode 00 out 0 zez 03 rec f | V2. V2* o-. .-. .-. .-. .-. | options 00000000";
        QTest::newRow("1:U 2:U 2:F") << "N"
            << "locked - unticked - mode 00 out 0 zez 03 rec f | V2. V-* o-. .-. .-. .-. .-. | options 00000000";
        QTest::newRow("1:U 2:U 2:D") << ""
            << "locked - unticked - mode 00 out 2 zez 01 rec f | V2. V1* o-. .-. .-. .-. .-. | options 00110000";
        QTest::newRow("1:U 2:U 3:F") << "N"
            << "locked - unticked - mode 00 out 0 zez 03 rec f | V2. V2. V-* .-. .-. .-. .-. | options 00000000";
        QTest::newRow("1:U 2:U 3:D") << ""
            << "locked 21-26 unticked 27-32 mode 00 out 4 zez 03 rec f | V2. V2. V1* o-. .-. .-. .-. | options 00001100";
        QTest::newRow("1:U 2:U 3:D 4:D") << ""
            << "locked 21-32 unticked - mode 00 out c zez 03 rec f | V2. V2. V1. V0* o-. .-. .-. | options 00001111";
        QTest::newRow("1:U 2:U 3:D 4:U") << ""
            << "locked 21-26 unticked 27-32 mode 00 out 4 zez 0b rec f | V2. V2. V1. V1* o-. .-. .-. | options 00001100";
        QTest::newRow("1:U 2:U 3:U") << ""
            << "locked - unticked - mode 00 out 0 zez 07 rec f | V2. V2. V2* o-. .-. .-. .-. | options 00000000";
        QTest::newRow("1:U 2:U 3:U 4:D") << ""
            << "locked 27-32 unticked - mode 00 out 8 zez 07 rec f | V2. V2. V2. V0* o-. .-. .-. | options 00000011";
        QTest::newRow("1:U 2:U 3:U 4:U") << ""
            << "locked - unticked - mode 00 out 0 zez 0f rec f | V2. V2. V2. V1* o-. .-. .-. | options 00000000";
        // The reader bit of address 4 is gone, zez being 06 and not 0e, although the output module
        // chosen in its place is refused. Address 5 stays open from the first choice.
        QTest::newRow("1:F 2:U 3:U 4:U 4:D") << "A"
            << "locked 9-16 unticked - mode 04 out 0 zez 06 rec e | V0. V2. V2. V-* o-. .-. .-. | options 00000000";
        QTest::newRow("1:D 2:U 3:U 4:U 4:D") << ""
            << "locked 9-14,27-32 unticked 15-16 mode 00 out 9 zez 06 rec f | V1. V2. V2. V0* o-. .-. .-. | options 11000011";
        // Taking the fourth output module away releases 27-32 unticked and clears its bit in both
        // records, so out goes from f to 7 and rec does the same.
        QTest::newRow("1:D 2:D 3:D 4:D 4:U") << ""
            << "locked 9-26 unticked 27-32 mode 00 out 7 zez 08 rec 7 | V1. V1. V1. V1* o-. .-. .-. | options 11111110";
        // The reader is item 2 at addresses 1-3, item 1 at address 4 and item 0 at addresses 5-7,
        // which is why the same module shows three different numbers. One bit per address gives
        // 7f.
        QTest::newRow("1:U 2:U 3:U 4:U 5:U 6:U 7:U") << ""
            << "locked - unticked - mode 00 out 0 zez 7f rec f | V2. V2. V2. V1. V0. V0. V0* | options 00000000";
        QTest::newRow("1:D 2:D 3:D 3:F") << "N"
            << "locked 9-26 unticked 27-32 mode 00 out 7 zez 00 rec f | V1. V1. V-* o-. .-. .-. .-. | options 11111100";
        QTest::newRow("1:F 2:F 3:D 3:F") << ""
            << "locked 9-32 unticked - mode 1c out 0 zez 00 rec 8 | V0. V0. V0* o-. .-. .-. .-. | options 00000000";
        QTest::newRow("1:F 2:F 3:U 3:D") << ""
            << "locked 9-30 unticked 31-32 mode 0c out 4 zez 00 rec c | V0. V0. V1* o-. .-. .-. .-. | options 00001100";
        QTest::newRow("1:U 2:D 3:D 3:U") << ""
            << "locked - unticked 21-32 mode 00 out 2 zez 05 rec b | V2. V1. V2* o-. .-. .-. .-. | options 00111000";
    }
    void everyModuleAtEveryAddress()
    {
        QFETCH(QString, messages);
        QFETCH(QString, shown);
        tickAllLoops();
        // Starting with the four output module bits set makes a cleared bit visible in the field
        // rec; from zero a missing clear could not be noticed.
        m->DeviceConfig[sentrel::looprecord::kOutputModules] = char(0x0F);
        // The steps come from the row's name, which works because the names are plain ASCII.
        runSteps(QString::fromLatin1(QTest::currentDataTag()));
        if (QTest::currentTestFailed())
            return;
        // Shortens each message to a letter, in the order shown. A text that is not the one about
        // a missing expansion counts as A.
        QString said;
        for (const QString &text : dialogs->messageTexts())
            said += text.startsWith(QStringLiteral("В предущем")) ? QLatin1Char('N') : QLatin1Char('A');
        QCOMPARE(said, messages);
        QCOMPARE(addressRowsShown(), shown);
    }

    // The second column names loops outside the span that the modules control. For "1:F 2:D" that
    // span is 9-24, including 23-24, which the output module leaves unticked, so 25-32 keep the
    // user's ticks.
    void untickingAddressOneFreesEveryModule_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("neverAllotted"); // keep their ticks
        QTest::newRow("expansion, two output modules, readers") << "1:F 2:D 3:D 4:U 5:U" << QString();
        QTest::newRow("expansion and output module") << "1:F 2:D" << "25-32";
        QTest::newRow("three output modules") << "1:D 2:D 3:D" << "27-32";
        QTest::newRow("output module behind two readers") << "1:U 2:U 3:D" << "9-20";
        QTest::newRow("two expansions and output module") << "1:F 2:F 3:D 4:U" << QString();
        QTest::newRow("four output modules") << "1:D 2:D 3:D 4:D 5:U 6:U 7:U" << QString();
    }
    void untickingAddressOneFreesEveryModule()
    {
        QFETCH(QString, steps);
        QFETCH(QString, neverAllotted);
        runSteps(steps);
        if (QTest::currentTestFailed())
            return;
        // The record holds the output modules as the last read or write left them.
        m->DeviceConfig[sentrel::looprecord::kOutputModules] = char(moduleByte(mo::kOutputModules) & 0x0F);
        // Loops the modules do not hold are in use as the user left them.
        const QList<int> kept = loops(neverAllotted);
        for (int n : kept)
            loopBox(n)->setChecked(true);
        // One untick must release the later addresses as well, because a module may not stand
        // behind an empty first address that the window itself has emptied.
        z->chboxAdr[0]->setChecked(false);
        QVERIFY(dialogs->messageTexts().isEmpty());
        for (int a = 1; a <= 7; ++a) {
            QVERIFY(!z->chboxAdr[size_t(a - 1)]->isChecked());
            // The rows must end as startsEmpty() finds them: address 1 open, the others closed,
            // without items.
            QCOMPARE(z->chboxAdr[size_t(a - 1)]->isEnabled(), a == 1);
            QCOMPARE(z->cmbAdr[size_t(a - 1)]->currentIndex(), -1);
            QVERIFY(!z->cmbAdr[size_t(a - 1)]->isEnabled());
        }
        for (int n = 9; n <= 32; ++n) {
            const QByteArray what = QByteArray::number(n);
            QVERIFY2(loopBox(n)->isEnabled(), what.constData());
            // Loops that a module held come back unticked, while those ticked by hand above are
            // left alone. This catches a release that clears the whole range 9-32.
            QVERIFY2(loopBox(n)->isChecked() == kept.contains(n), what.constData());
        }
        QCOMPARE(m->ModeByte & 0x1C, 0);
        QCOMPARE(moduleByte(mo::kOutputModules) & 0x0F, 0);
        QCOMPARE(int(moduleByte(mo::kZezAddresses)), 0);
        QCOMPARE(quint8(m->DeviceConfig.at(sentrel::looprecord::kOutputModules)) & 0x0F, 0);
        for (int mod = 0; mod < 4; ++mod) {
            QVERIFY(!z->cbRadioSoundDGF[size_t(mod)]->isEnabled());
            QVERIFY(!z->cbRadioBeepDGF[size_t(mod)]->isEnabled());
        }
    }

    // Module choices in this window also govern boxes for loops 1-8 in the main window. They are
    // found by name, for example cbShlf4SoundDGF2 for loop 4 and output module 2.
    void mainWindowModuleOptions()
    {
        const auto mainBox = [this](int n, const char *kind, int module) {
            return m->findChild<QCheckBox *>(QStringLiteral("cbShlf%1%2DGF%3").arg(n).arg(QLatin1String(kind)).arg(module));
        };
        // Confirms that the name pattern finds a box, since the checks below use the pointers
        // directly.
        QVERIFY(mainBox(1, "Sound", 2));
        runSteps(QStringLiteral("1:F 2:D"));
        for (int n = 1; n <= 8; ++n) {
            QVERIFY(!mainBox(n, "Sound", 1)->isEnabled());
            QVERIFY(mainBox(n, "Sound", 2)->isEnabled() && mainBox(n, "Beep", 2)->isEnabled());
        }
        // Two boxes are ticked, one of each kind, so that removing the module has ticks to clear
        // and not just boxes to disable.
        mainBox(4, "Sound", 2)->setChecked(true);
        mainBox(5, "Beep", 2)->setChecked(true);
        z->chboxAdr[1]->setChecked(false);
        for (int n = 1; n <= 8; ++n) {
            QVERIFY(!mainBox(n, "Sound", 2)->isEnabled() && !mainBox(n, "Sound", 2)->isChecked());
            QVERIFY(!mainBox(n, "Beep", 2)->isEnabled() && !mainBox(n, "Beep", 2)->isChecked());
        }
    }

    // Goes the whole way from an opened file through edits in both windows to a saved file, then
    // reads the bytes of that file rather than the controls.
    void savedFileHoldsTheWindowsState()
    {
        sentrel::DeviceIdent ident;
        ident.values = {1, 17, 3, 30};
        const QString opened = folder->filePath(QStringLiteral("sample.bin"));
        QVERIFY(sentrel::SettingsImageFile::save(opened, corvalde::sim::AdapterSim::samplePanelImage(), ident, nullptr));
        // The name is queued before the trigger, because the file dialog is opened and answered
        // while trigger() runs.
        dialogs->pushFileName(opened);
        m->MainMenuOpenFile->trigger();
        // The sample holds output modules at addresses 1 and 3.
        m->Button1->click();
        QCOMPARE(z->cmbAdr[0]->currentText(), QStringLiteral("ДГФ-6"));
        QCOMPARE(z->cmbAdr[2]->currentText(), QStringLiteral("ДГФ-6"));
        // Loop 21 is the first loop of an output module at address 3 behind two addresses without
        // an expansion: 9 + 6 + 6.
        QVERIFY(!loopBox(21)->isEnabled());
        // Clears the rows that came from the file, so the new steps start from an empty address 1.
        z->chboxAdr[0]->setChecked(false);
        runSteps(QStringLiteral("1:F 2:D"));
        // The expansion and the output module hold 9-22, so 23 is the first loop the user may
        // tick. Its bit in the masks below is 0x00400000.
        loopBox(23)->setChecked(true);
        showLoop(23);
        // This type also ticks the panel relay box and fixes the relay time at 255, which is where
        // the saved relay bit and time come from.
        z->RadioGroupRadioSH->button(3)->click();
        z->cbRadioBeepPPKO->setChecked(true);
        chooseIndex(z->cbRadioShlfTimeBeep, 3);
        z->cbRadioSoundDGF[1]->setChecked(true);
        z->RadioGroupRadioExt->button(1)->click();
        QVERIFY(dialogs->messageTexts().isEmpty());

        dialogs->pushFileName(folder->filePath(QStringLiteral("saved.bin")));
        m->MainMenuSaveFile->trigger();
        QVERIFY(dialogs->messageTexts().isEmpty());
        const QByteArray saved = folder->readFile(QStringLiteral("saved.bin"));
        QCOMPARE(saved.size(), 8208);
        namespace r = sentrel::looprecord;
        // Of 0x25, 0x20 comes from the second radio expander button and 0x04 from the expansion at
        // address 1; the 0x01 belongs to neither.
        QCOMPARE(quint8(saved.at(56)), quint8(0x25));
        QCOMPARE(quint8(saved.at(r::kOutputModules)) & 0x0F, 0x02);
        // The 23 lowest bits are loops 1-23: the eight of the main window, 9-22 held by the
        // modules and 23 ticked by hand. Loops 24-32 are not in use.
        QCOMPARE(mask(saved, r::kInUse), 0x007FFFFFu);
        // Bits 6 and 22 are loops 7 and 23. The test sets loop 23; loop 7 shows that bits of other
        // loops in the same mask survive the edits.
        QCOMPARE(mask(saved, r::kTypeTechnical), 0x00400040u);
        QCOMPARE(mask(saved, r::kPanelRelay), 0x00400041u);
        QCOMPARE(mask(saved, r::kPanelBeep), 0x00400001u);
        // There is one four-byte mask per output module, so 4 bytes on is module 2, the one ticked
        // through cbRadioSoundDGF[1].
        QCOMPARE(mask(saved, r::kModuleRelay1 + 4), 0x00400000u);
        // The time tables have one byte per loop from loop 1 on, so loop 23 is at 22.
        QCOMPARE(quint8(saved.at(r::kRelayTimes + 22)), quint8(255));
        QCOMPARE(quint8(saved.at(r::kBeepTimes + 22)), quint8(120));
    }

    // Unticking address 3 gives back 23-28, while 29-32 were already unticked by that module. The
    // modules in front keep 9-22, and the list at address 2 opens again because it is now the last
    // row in use.
    void laterAddressFreesOnlyItsLoops()
    {
        runSteps(QStringLiteral("1:F 2:D 3:D"));
        z->chboxAdr[2]->setChecked(false);
        for (int n = 9; n <= 22; ++n)
            QVERIFY(!loopBox(n)->isEnabled() && loopBox(n)->isChecked());
        for (int n = 23; n <= 32; ++n)
            QVERIFY(loopBox(n)->isEnabled() && !loopBox(n)->isChecked());
        QVERIFY(z->cmbAdr[1]->isEnabled());
        QCOMPARE(moduleByte(mo::kOutputModules) & 0x0F, 0x02);
        QVERIFY(!z->cbRadioSoundDGF[2]->isEnabled());
        QVERIFY(z->cbRadioSoundDGF[1]->isEnabled());
    }

    // ------------------------------------------------------------ one loop

    void technicalLoop()
    {
        // Loop 9 is the loop shown at the start, so ticking its box brings up its options without
        // a choice in the list.
        loopBox(9)->setChecked(true);
        QVERIFY(!z->GroupBoxRadioSH->isHidden());
        QCOMPARE(z->RadioGroupRadioSH->itemIndex(), 0);
        z->cbRadioD->setChecked(true);
        z->cbRadioPS->setChecked(true);
        z->cbRadioPPS->setChecked(true);
        // This type forces two options on and locks their boxes, and it takes the delay away. The
        // delay must go from the record as well as from the box, hence the check of its bit.
        z->RadioGroupRadioSH->button(2)->click();
        QVERIFY(z->cbRadioPS->isChecked() && !z->cbRadioPS->isEnabled());
        QVERIFY(z->cbRadioPPS->isChecked() && !z->cbRadioPPS->isEnabled());
        QVERIFY(!z->cbRadioD->isChecked());
        QVERIFY(!bit(m->LoopOptionsRecord, lo::kDelay, 9));
        z->RadioGroupRadioSH->button(3)->click();
        QVERIFY(z->cbRadioSound->isChecked());
        QVERIFY(!z->cbShlfZTime->isEnabled());
        // For this type the relay time is fixed: the list shows 255 but is closed, and the byte of
        // loop 9, at index 8, holds the same value.
        QCOMPARE(z->cbShlfZTime->currentText(), QStringLiteral("255"));
        QCOMPARE(quint8(m->LoopOptionsRecord.at(lo::kRelayTimes + 8)), quint8(255));
        QVERIFY(bit(m->LoopOptionsRecord, lo::kPanelRelay, 9));
        // A loop has one type, so choosing this one sets its bit here and clears the others. The
        // technical mask is in the module record while the guard and alarm masks are in the loop
        // record, so both have to be updated.
        QVERIFY(bit(m->ModuleOptionsRecord, mo::kTypeTechnical, 9));
        QVERIFY(!bit(m->LoopOptionsRecord, lo::kTypeGuard, 9));
        QVERIFY(!bit(m->LoopOptionsRecord, lo::kTypeAlarm24h, 9));
        // Loop 10 is left as it was.
        QVERIFY(bit(m->LoopOptionsRecord, lo::kTypeGuard, 10));
    }

    void relayTimeFollowsTheLastRelayBox()
    {
        // An output module at address 1 holds 9-14, which makes 15 the first loop that can be
        // ticked and given the module's relay.
        runSteps(QStringLiteral("1:D"));
        loopBox(15)->setChecked(true);
        showLoop(15);
        QVERIFY(z->cbRadioSoundDGF[0]->isEnabled());
        z->cbRadioSound->setChecked(true);
        z->cbRadioSoundDGF[0]->setChecked(true);
        QVERIFY(z->cbShlfZTime->isEnabled());
        chooseIndex(z->cbShlfZTime, 1);
        QCOMPARE(quint8(m->LoopOptionsRecord.at(lo::kRelayTimes + 14)), quint8(60));
        QVERIFY(bit(m->ModuleOptionsRecord, mo::kModuleRelay1, 15));
        // The panel relay and the module relays share one time per loop. While one of them is
        // still ticked the time must be kept; when the last goes, the byte becomes 0 and the list
        // is emptied and closed.
        z->cbRadioSound->setChecked(false);
        QCOMPARE(quint8(m->LoopOptionsRecord.at(lo::kRelayTimes + 14)), quint8(60));
        QVERIFY(z->cbShlfZTime->isEnabled());
        z->cbRadioSoundDGF[0]->setChecked(false);
        QCOMPARE(quint8(m->LoopOptionsRecord.at(lo::kRelayTimes + 14)), quint8(0));
        QVERIFY(!z->cbShlfZTime->isEnabled());
        QCOMPARE(z->cbShlfZTime->currentIndex(), -1);

        // The beep time follows the same rule but is stored in the module record.
        z->cbRadioBeepPPKO->setChecked(true);
        chooseIndex(z->cbRadioShlfTimeBeep, 8);
        QCOMPARE(quint8(m->ModuleOptionsRecord.at(mo::kBeepTimes + 14)), quint8(255));
        z->cbRadioBeepPPKO->setChecked(false);
        QCOMPARE(quint8(m->ModuleOptionsRecord.at(mo::kBeepTimes + 14)), quint8(0));
    }

    // Showing another loop changes the same boxes and lists that a user changes. Since unticking
    // the last relay box clears a loop's time, filling the controls must not act like a user's
    // edit, or a look at loop 16 would wipe the times of loop 15.
    void showingLoopsKeepsTheirTimes()
    {
        runSteps(QStringLiteral("1:D"));
        loopBox(15)->setChecked(true);
        loopBox(16)->setChecked(true);
        showLoop(15);
        z->cbRadioSoundDGF[0]->setChecked(true);
        chooseIndex(z->cbShlfZTime, 1); // 60
        z->cbRadioBeepDGF[0]->setChecked(true);
        chooseIndex(z->cbRadioShlfTimeBeep, 3); // 120
        z->cbRadioPS->setChecked(true);
        chooseIndex(z->cbShlfPSTime, 2); // 90
        showLoop(16);
        z->cbRadioSound->setChecked(true);
        chooseIndex(z->cbShlfZTime, 7); // 240
        z->cbRadioBeepPPKO->setChecked(true);
        chooseIndex(z->cbRadioShlfTimeBeep, 0); // 30
        // Several rounds are needed, because damage done while leaving a loop shows only when it
        // is shown again.
        for (int round = 0; round < 3; ++round) {
            showLoop(15);
            QVERIFY(z->cbRadioSoundDGF[0]->isChecked() && !z->cbRadioSound->isChecked());
            QCOMPARE(z->cbShlfZTime->currentText(), QStringLiteral("60"));
            QCOMPARE(z->cbRadioShlfTimeBeep->currentText(), QStringLiteral("120"));
            QCOMPARE(z->cbShlfPSTime->currentText(), QStringLiteral("90"));
            QVERIFY(z->cbShlfZTime->isEnabled() && z->cbShlfPSTime->isEnabled());
            showLoop(16);
            QVERIFY(!z->cbRadioSoundDGF[0]->isChecked() && z->cbRadioSound->isChecked());
            QCOMPARE(z->cbShlfZTime->currentText(), QStringLiteral("240"));
            QCOMPARE(z->cbRadioShlfTimeBeep->currentText(), QStringLiteral("30"));
            QCOMPARE(z->cbShlfPSTime->currentIndex(), -1);
            QVERIFY(!z->cbShlfPSTime->isEnabled());
        }
        // The records are compared last, so an overwritten byte is found even if the controls
        // looked right. Loop 15 is at index 14 and loop 16 at index 15.
        QCOMPARE(quint8(m->LoopOptionsRecord.at(lo::kRelayTimes + 14)), quint8(60));
        QCOMPARE(quint8(m->ModuleOptionsRecord.at(mo::kBeepTimes + 14)), quint8(120));
        QCOMPARE(quint8(m->LoopOptionsRecord.at(lo::kDisarmConfirmTimes + 14)), quint8(90));
        QCOMPARE(quint8(m->LoopOptionsRecord.at(lo::kRelayTimes + 15)), quint8(240));
        QCOMPARE(quint8(m->ModuleOptionsRecord.at(mo::kBeepTimes + 15)), quint8(30));
    }

    void untickedLoopShowsNoOptions()
    {
        showLoop(10);
        QVERIFY(z->GroupBoxRadioSH->isHidden());
        QVERIFY(z->GroupBoxRadio2->isHidden());
        QVERIFY(!z->RadioGroupRadioSH->isEnabled());
        QCOMPARE(z->RadioGroupRadioSH->itemIndex(), -1);
        // Showing an unticked loop is enough to remove its guard bit; loop 11, which has not been
        // shown, still has its own.
        QVERIFY(!bit(m->LoopOptionsRecord, lo::kTypeGuard, 10));
        QVERIFY(bit(m->LoopOptionsRecord, lo::kTypeGuard, 11));
        QCOMPARE(z->LabelRadioSH->text(), QStringLiteral("ШС10"));
        // Another loop's box re-shows the loop chosen in the list.
        loopBox(12)->setChecked(true);
        QCOMPARE(z->currentLoop(), 9);
        loopBox(10)->setChecked(true);
        QVERIFY(!z->GroupBoxRadioSH->isHidden());
        QVERIFY(z->RadioGroupRadioSH->isEnabled());
    }

    // The guard mask already has loop 17 set, so with the two bits added here the loop has three
    // types. Ticking and showing it must settle on the first button and clear the other two bits.
    void loopInTwoTypeMasksKeepsTheFirst()
    {
        QByteArray &loopsRecord = m->LoopOptionsRecord;
        // Index 2 is the byte for loops 17-24, and its lowest bit is loop 17.
        loopsRecord[lo::kTypeAlarm + 2] = char(0x01);          // loop 17 also "Тревожный снимаемый"
        m->ModuleOptionsRecord[mo::kTypeTechnical + 2] = char(0x01);
        loopBox(17)->setChecked(true);
        showLoop(17);
        QCOMPARE(z->RadioGroupRadioSH->itemIndex(), 0);
        QVERIFY(bit(loopsRecord, lo::kTypeGuard, 17));
        QVERIFY(!bit(loopsRecord, lo::kTypeAlarm, 17));
        QVERIFY(!bit(m->ModuleOptionsRecord, mo::kTypeTechnical, 17));
    }

    // An accepted text replaces the stored time and a refused one leaves the earlier 90 in place.
    // Zero is a valid time, while a value that does not fit in a byte is refused.
    void typedTimes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<int>("stored");
        QTest::newRow("number") << "45" << false << 45;
        QTest::newRow("zero") << "0" << false << 0;
        QTest::newRow("letters") << "4a" << true << 90;
        QTest::newRow("empty") << "" << true << 90;
        QTest::newRow("above a byte") << "300" << true << 90;
        QTest::newRow("negative") << "-1" << true << 90;
    }
    void typedTimes()
    {
        QFETCH(QString, text);
        QFETCH(bool, refused);
        QFETCH(int, stored);
        loopBox(9)->setChecked(true);
        z->cbRadioD->setChecked(true);
        // Sets a known earlier value, 90, that differs from the accepted texts, so a kept time can
        // be told from a stored one.
        chooseIndex(z->cbShlfDELAYTime, 2);
        QCOMPARE(quint8(m->LoopOptionsRecord.at(lo::kDelayTimes + 8)), quint8(90));
        z->cbShlfDELAYTime->lineEdit()->setText(text);
        // QLineEdit emits textEdited for typing but not for setText, so the signal is sent by hand
        // to run the check of the text.
        emit z->cbShlfDELAYTime->lineEdit()->textEdited(text);
        QCOMPARE(dialogs->messageTexts().size(), refused ? 1 : 0);
        QCOMPARE(int(quint8(m->LoopOptionsRecord.at(lo::kDelayTimes + 8))), stored);
    }

    void radioExpanderType()
    {
        // A neighbouring bit is set first to show that choosing the expander changes 0x20 and
        // nothing else: 0x01 becomes 0x21 and then 0x01 again. LaunchRavelin is true while 0x20 is
        // clear.
        m->ModeByte = 0x01;
        z->RadioGroupRadioExt->button(1)->click();
        QCOMPARE(m->ModeByte, quint8(0x21));
        QVERIFY(!m->LaunchRavelin);
        z->RadioGroupRadioExt->button(0)->click();
        QCOMPARE(m->ModeByte, quint8(0x01));
        QVERIFY(m->LaunchRavelin);
    }

    // -------------------------------------------- "Внешние шлейфы" of the main window

    void addressRowsFromTheRecord_data()
    {
        QTest::addColumn<QString>("session"); // the window's own choices before
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("outputModules");
        QTest::addColumn<int>("readers");
        QTest::addColumn<QString>("choices"); // item per address, "-" unticked
        QTest::addColumn<QString>("disabled");
        const QString kSession = QStringLiteral("1:U 2:U 3:U");
        const QString fresh;
        // With no earlier rows there is nothing to untick at address 1, so a reader at 2 alone is
        // shown. The same record after kSession gives empty rows, because unticking address 1 then
        // takes the others along.
        QTest::newRow("reader at 2") << fresh << 0 << 0 << 0x02 << "-2-----" << QString();
        QTest::newRow("expansion and output module") << kSession << 0x04 << 0x02 << 0 << "01-----" << "9-22";
        QTest::newRow("two output modules behind readers") << kSession << 0 << 0x04 << 0x03 << "221----" << "21-26";
        QTest::newRow("expansions at 1 to 3") << kSession << 0x1C << 0 << 0 << "000----" << "9-32";
        QTest::newRow("output module at 4 and readers") << kSession << 0 << 0x09 << 0x70 << "1--0000" << "9-14,27-32";
        // When both bits are set for address 2 the list shows the reader, but the loops of the
        // output module, 17-22, are locked all the same.
        QTest::newRow("reader over output module at 2") << kSession << 0x04 << 0x02 << 0x02 << "02-----" << "9-22";
        QTest::newRow("radio expander Zentor") << kSession << 0x20 << 0 << 0 << "-------" << QString();
        // Contradicting bits: the rows follow the order of the tests.
        QTest::newRow("expansion and output module at 1") << kSession << 0x04 << 0x01 << 0 << "0------" << "9-16";
        // Unticking address 1 from the record takes the later rows with it,
        // so the window and the next write agree.
        QTest::newRow("reader at 2 after the window's own rows") << kSession << 0 << 0 << 0x02 << "-------" << QString();
        QTest::newRow("expansion at 2 only") << fresh << 0x08 << 0 << 0 << "-0-----" << "17-24";
    }
    void addressRowsFromTheRecord()
    {
        QFETCH(QString, session);
        QFETCH(int, mode);
        QFETCH(int, outputModules);
        QFETCH(int, readers);
        QFETCH(QString, choices);
        QFETCH(QString, disabled);
        // Leaves rows from the user's side in place first, so the test also shows that the record
        // replaces them.
        runSteps(session);
        m->ModeByte = quint8(mode);
        m->ModuleOptionsRecord[mo::kOutputModules] = char(outputModules);
        m->ModuleOptionsRecord[mo::kZezAddresses] = char(readers);
        // Opening the window is what reads the three values set above into the address rows.
        m->Button1->click();
        QVERIFY(z->isVisible());
        QVERIFY(dialogs->messageTexts().isEmpty());
        QCOMPARE(z->RadioGroupRadioExt->itemIndex(), (mode & 0x20) ? 1 : 0);
        QCOMPARE(m->LaunchRavelin, !(mode & 0x20));
        int readersShown = 0;
        for (int a = 1; a <= 7; ++a) {
            const QChar c = choices.at(a - 1);
            const QByteArray what = QByteArray::number(a);
            QVERIFY2(z->chboxAdr[size_t(a - 1)]->isChecked() == (c != QLatin1Char('-')), what.constData());
            if (c != QLatin1Char('-'))
                QVERIFY2(z->cmbAdr[size_t(a - 1)]->currentIndex() == c.digitValue(), what.constData());
            // Rebuilds the reader byte from the texts on show. The comparison below then proves
            // that a reader dropped from the window is also gone from the record, so a later write
            // cannot bring it back.
            if (z->cmbAdr[size_t(a - 1)]->currentText() == QStringLiteral("Zez-УД"))
                readersShown |= 1 << (a - 1);
        }
        QCOMPARE(int(moduleByte(mo::kZezAddresses)), readersShown);
        const QList<int> locked = loops(disabled);
        for (int n = 9; n <= 32; ++n)
            QVERIFY2(loopBox(n)->isEnabled() != locked.contains(n), QByteArray::number(n).constData());
        // The rows of the record in hand release as the window's own choices do.
        if (z->chboxAdr[0]->isChecked()) {
            // Rows filled from the record must free their loops and expansion bits just as rows
            // chosen by hand do. The check is made only where address 1 is in use, since its box
            // starts the release.
            z->chboxAdr[0]->setChecked(false);
            for (int n = 9; n <= 32; ++n)
                QVERIFY2(loopBox(n)->isEnabled(), QByteArray::number(n).constData());
            QCOMPARE(m->ModeByte & 0x1C, 0);
        }
    }
};

// Supplies the program's entry point for the test class. The moc output is included after it
// because a class with Q_OBJECT is defined in this source file and not in a header.
CORVALDE_PROGRAM_TEST_MAIN(TestSentrelZentor, ApplySentrelFont)
#include "tst_sentrel_zentor.moc"
