/*
 * Drives the main window's loop, key and phone pages against a simulated panel adapter and checks
 * the bytes that end up in the panel image. A test usually loads an image into the simulator,
 * creates the form, presses the window's own read button, changes controls, and then compares
 * either the form's DeviceConfig or the image the simulator received on a write. The fixture's
 * host holds the simulator and its command log, and dialogs records the message boxes. The
 * simulator must have its image before the read, and host->image() means something only after a
 * successful write. The expected values are raw offsets into the panel record, so a layout change
 * has to be followed here by hand.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>

#include "common/serial/serialports.h"
#include "common/vcl/radiogroup.h"
#include "common/vcl/stringgrid.h"
#include "sentrel/forms/panelkeypanel.h"
#include "sentrel/forms/panelphonepanel.h"
#include "sentrel/forms/panelport.h"
#include "sentrel/tests/adaptertestkit.h"
#include "sentrel/tests/panelwindowfixture.h"
#include "sentrel/ui/sentrelforms.h"
#include "sentrel/ui/tmainform.h"
#include "sentrel/ui/tzentorform.h"
#include "testing/sim/adapter/adaptersim.h"
#include "testing/support/scripteddialogs.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"

using corvalde::sim::AdapterSim;

namespace {

// Only the first 3241 bytes of the 8192-byte image are compared with what was read; writtenImage
// expects zeros in the remaining 4951.
constexpr int kRecordSize = 3241;
// Eight bytes in the order they are read, family byte 01 first. A filed key has its first and last
// bytes exchanged, so this one is stored as 7ca1b2c3d4e5f601.
const QByteArray kReadKey = QByteArray::fromHex("01a1b2c3d4e5f67c");

// Overwrites as many bytes as the hex text encodes, two digits each, so the image keeps its length
// and later offsets stay valid as long as the range lies inside it.
void put(QByteArray &image, int offset, const char *hex)
{
    const QByteArray bytes = QByteArray::fromHex(hex);
    image.replace(offset, bytes.size(), bytes);
}

// Reads four bytes lowest first, so the bytes a0 01 00 00 give 0x1A0. The quint8 casts matter: a
// plain char of 0x80 or more could be sign-extended and fill the upper bits.
quint32 mask(const QByteArray &r, int offset)
{
    return quint32(quint8(r[offset])) | quint32(quint8(r[offset + 1])) << 8 | quint32(quint8(r[offset + 2])) << 16
           | quint32(quint8(r[offset + 3])) << 24;
}

// Bit b stands for loop b + 1, so b runs from 0 to 31; a shift of 32 or more on a quint32 is
// undefined.
bool bit(const QByteArray &r, int offset, int b)
{
    return (mask(r, offset) >> b) & 1u;
}

// What the simulator should hold after a write: the record followed by zero fill up to 8192 bytes.
// Whatever the read image had beyond the record is not expected to survive.
QByteArray writtenImage(const QByteArray &read)
{
    return read.left(kRecordSize) + QByteArray(8192 - kRecordSize, '\0');
}

// Entries count from 1 and take nine bytes: eight of key code, then one for kind and zone or
// number. Entry 193 starts at 185 + 9 * 192 = 1913, the offset keysImage clears.
QByteArray keyEntry(const QByteArray &record, int entry)
{
    return record.mid(185 + 9 * (entry - 1), 9);
}

// Zones 1, 3 and 5 hold loops; entry 193 is free for installer key 1.
QByteArray keysImage()
{
    QByteArray image = AdapterSim::samplePanelImage();
    put(image, 65, "04000000");
    put(image, 73, "00000080");
    // Nine zero bytes empty the whole entry. An entry counts as free by its last byte, so clearing
    // the code alone would leave it taken.
    put(image, 1913, "000000000000000000");
    return image;
}

// Base image for the phone tests, which expect the phone list box GroupBox24 to be visible once it
// has been read.
QByteArray autonomousImage()
{
    QByteArray image = AdapterSim::samplePanelImage();
    image[56] = char(0x80);
    return image;
}

// Searches from row 1 because row 0 is the heading. Returns -1 when no row matches both columns,
// so a caller can treat any result above 0 as a data row.
int findRow(const corvalde::vcl::StringGrid *grid, const QString &column0, const QString &column1)
{
    for (int r = 1; r < grid->rowCount(); ++r) {
        if (grid->cells(0, r) == column0 && grid->cells(1, r) == column1)
            return r;
    }
    return -1;
}

} // namespace

class TestSentrelPages : public QObject, public PanelWindowFixture<TMainForm>
{
    Q_OBJECT

public:
    TestSentrelPages() : PanelWindowFixture(QStringLiteral("Sentrel.ini")) {}

private:
    // Clicks read and waits for the exchange to finish. QTRY_VERIFY returns only from this helper
    // when it times out, so the calling test goes on and fails further at its own checks.
    void read(TMainForm &form)
    {
        // Counted before the click, so that an earlier read in the same test, whose log also ended
        // with a full stop, can't satisfy the wait at once.
        const int reads = host->commands().count('R');
        form.ButtonRead->click();
        QTRY_VERIFY(host->commands().count('R') == reads + 1 && host->commands().endsWith('.'));
    }
    void useImage(const QByteArray &image)
    {
        // The lambda holds its own copy of the image, so it doesn't depend on the caller's
        // variable still existing when the simulator runs it.
        host->configure([image](AdapterSim *s) { s->setImage(image); });
    }
    // Writes the form's record through the window. True when the exchange
    // ended with the panel's "o"; what it logged stays in writeLog. A write
    // that failed leaves the simulator's previous image, so the image is
    // compared only after this.
    QString writeLog;
    // Reads the log as soon as click() returns, with no waiting, so it relies on the exchange
    // finishing inside the click. Callers pass writeLog to QVERIFY2 to show the reason of a
    // failure.
    bool write(TMainForm &form)
    {
        // Only text after this length belongs to the coming write. Without it, the success line of
        // a previous write in the same test could be taken for this one's.
        const int before = form.MemoDescription->toPlainText().size();
        form.ButtonWrite->click();
        writeLog = form.MemoDescription->toPlainText().mid(before).trimmed();
        return writeLog.endsWith(QStringLiteral("Запись данных в память завершена"));
    }
    // Loops are numbered from 1 as on screen, while the array starts at 0; n must be 1 to 8.
    static TMainForm::LoopControls &loop(TMainForm &form, int n) { return form.Loop[size_t(n - 1)]; }
    // The key read answers a little after "K", as a touched key does.
    void readKey(TMainForm &form) { form.Keys->Button3->click(); }

private slots:
    // Qt Test calls this before every test function and every data row, so each row starts with a
    // fresh sample panel and no changes left by the one before.
    void init()
    {
        startFixture([](AdapterSim *s) {
            s->loadSamplePanel();
            // Delays the key's answer, so the key tests cover a window that has to wait for the
            // code instead of finding it ready.
            s->setKeyDelay(300);
        });
    }
    void cleanup() { stopFixture(); }

    // ------------------------------------------------------------ loop pages

    void pagesAtStart()
    {
        auto form = makeForm();
        for (int n = 1; n <= 8; ++n) {
            TMainForm::LoopControls &c = loop(*form, n);
            QCOMPARE(c.RadioGroupSH->objectName(), QStringLiteral("RadioGroupSH%1").arg(n));
            // The type index used throughout: 0 "Охранный", 1 "Тревожный снимаемый", 2 "Тревожный
            // круглосуточный", 3 "Технологический".
            QCOMPARE(c.RadioGroupSH->itemIndex(), 0);
            QCOMPARE(c.D->text(), QStringLiteral("Задержка на вход/выход "));
            QCOMPARE(c.ZTime->objectName(), QStringLiteral("cbShlf%1ZTime").arg(n));
            QCOMPARE(c.ZTime->count(), 9);
            QCOMPARE(c.PSTime->count(), 8);
            QCOMPARE(c.ZTime->itemText(8), QStringLiteral("255"));
            QVERIFY(form->findChild<QCheckBox *>(QStringLiteral("cbShlf%1BeepDGF4").arg(n)));
            // The name is joined from two pieces because arg() accepts two-digit markers: in
            // "cbShlf%1300ms" it would see %13 and swallow the 3 of 300ms.
            QVERIFY(form->findChild<QCheckBox *>(QStringLiteral("cbShlf%1").arg(n) + QStringLiteral("300ms")));
            // A time list starts disabled with nothing selected, since no box that drives it is
            // ticked yet.
            for (QComboBox *list : {c.ZTime, c.TimeBeep, c.PSTime, c.DELAYTime}) {
                QVERIFY(!list->isEnabled());
                QCOMPARE(list->currentIndex(), -1);
            }
            for (int m = 0; m < 4; ++m)
                QVERIFY(!c.SoundDGF[size_t(m)]->isEnabled() && !c.BeepDGF[size_t(m)]->isEnabled());
            QVERIFY(c.D->isEnabled() && c.Sound->isEnabled() && c.BeepPPKO->isEnabled() && c.PS->isEnabled());
        }
    }

    void typeReactions()
    {
        auto form = makeForm();
        // "Технологический" on loop 7: relay ticked and fixed, its time "255".
        TMainForm::LoopControls &l7 = loop(*form, 7);
        // Ticked first so that the type change has something to remove; otherwise the unticked
        // check below would pass without the reaction.
        l7.D->setChecked(true);
        l7.RadioGroupSH->setItemIndex(3);
        QVERIFY(l7.Sound->isChecked() && !l7.Sound->isEnabled());
        QCOMPARE(l7.ZTime->currentText(), QStringLiteral("255"));
        QVERIFY(!l7.ZTime->isEnabled());
        QVERIFY(!l7.D->isChecked() && !l7.D->isEnabled());
        QVERIFY(!l7.DELAYTime->isEnabled() && l7.DELAYTime->currentIndex() == -1);
        QVERIFY(l7.BeepPPKO->isEnabled());

        // Loop 3 keeps its ВЗО tick but may not change it; loop 4 may.
        for (int n : {3, 4}) {
            TMainForm::LoopControls &c = loop(*form, n);
            c.BeepPPKO->setChecked(true);
            c.RadioGroupSH->setItemIndex(3);
            QVERIFY(c.BeepPPKO->isChecked());
            QCOMPARE(c.BeepPPKO->isEnabled(), n == 4);
            // The tick survives the type change on both loops, so its time list stays open even on
            // loop 3, where the box itself is locked.
            QVERIFY(c.TimeBeep->isEnabled());
        }

        // "Тревожный снимаемый" after a ticked confirmation with its time.
        TMainForm::LoopControls &l2 = loop(*form, 2);
        // Sets up a tick, a chosen time and a relay tick, so the change to type 1 must actively
        // clear all three. The confirmation box is cleared yet remains usable, while the relay box
        // is cleared and locked.
        l2.PS->setChecked(true);
        QVERIFY(l2.PSTime->isEnabled());
        l2.PSTime->setCurrentIndex(2);
        l2.Sound->setChecked(true);
        l2.RadioGroupSH->setItemIndex(1);
        QVERIFY(l2.PS->isEnabled() && !l2.PS->isChecked());
        QVERIFY(!l2.PSTime->isEnabled());
        QCOMPARE(l2.PSTime->currentIndex(), -1);
        QVERIFY(l2.PPS->isEnabled());
        QVERIFY(!l2.Sound->isEnabled() && !l2.Sound->isChecked());
        QVERIFY(!l2.ZTime->isEnabled() && l2.ZTime->currentIndex() == -1);
        // "Тревожный круглосуточный" takes the confirmation boxes too; "Охранный" gives all back.
        l2.RadioGroupSH->setItemIndex(2);
        QVERIFY(!l2.PS->isEnabled() && !l2.PPS->isEnabled());
        // Going back to type 0 has to re-enable every box, including those locked by the two types
        // before it; a reaction that only ever disables would fail here.
        l2.RadioGroupSH->setItemIndex(0);
        for (QCheckBox *b : {l2.D, l2.Sound, l2.BeepPPKO, l2.PSound, l2.ms300, l2.PS, l2.PPS})
            QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));
    }

    // Any one box of a loop's relay or ВЗО group holds its time list open.
    void outputBoxesDriveTimeLists()
    {
        auto form = makeForm();
        // The low four bits stand for the four output modules. 0x0F opens the boxes of all of
        // them, but only once EnableOutputModuleOptions has applied the byte to the controls.
        form->ModuleOptionsRecord[5] = char(0x0F);
        form->EnableOutputModuleOptions();
        for (int n = 1; n <= 8; ++n) {
            TMainForm::LoopControls &c = loop(*form, n);
            for (int m = 0; m < 4; ++m) {
                for (bool relay : {true, false}) {
                    QCheckBox *box = relay ? c.SoundDGF[size_t(m)] : c.BeepDGF[size_t(m)];
                    QComboBox *list = relay ? c.ZTime : c.TimeBeep;
                    QCheckBox *other = relay ? c.Sound : c.BeepPPKO;
                    box->setChecked(true);
                    QVERIFY2(list->isEnabled(), qPrintable(box->objectName()));
                    // A chosen entry is needed to tell "kept open" from "closed and reopened": the
                    // handover from box to other must leave index 4 alone, and only unticking the
                    // last box may reset it to -1.
                    list->setCurrentIndex(4);
                    other->setChecked(true);
                    box->setChecked(false);
                    QVERIFY(list->isEnabled());
                    QCOMPARE(list->currentIndex(), 4);
                    other->setChecked(false);
                    QVERIFY(!list->isEnabled());
                    QCOMPARE(list->currentIndex(), -1);
                }
            }
        }
    }

    // A read into a window whose loops showed something else: every box and
    // list takes the record's bit and time, modules 1 and 3 (byte 3129 =
    // 0x05) open their boxes on all eight loops, and the write sends the
    // record back unchanged.
    void readSetsEveryLoopControl()
    {
        auto form = makeForm();
        form->ModuleOptionsRecord[5] = char(0x0F);
        form->EnableOutputModuleOptions();
        for (int n = 1; n <= 8; ++n) {
            TMainForm::LoopControls &c = loop(*form, n);
            // Odd loops get type 3 and even loops type 1, and every box is ticked, so a control
            // the read forgets to set keeps a value that is likely to differ from the record.
            c.RadioGroupSH->setItemIndex(n % 2 ? 3 : 1);
            for (QCheckBox *b : {c.D, c.PPS, c.PSound, c.Sound, c.ms300, c.PS, c.BeepPPKO})
                b->setChecked(true);
            for (int m = 0; m < 4; ++m) {
                c.SoundDGF[size_t(m)]->setChecked(true);
                c.BeepDGF[size_t(m)]->setChecked(true);
            }
            for (QComboBox *list : {c.ZTime, c.TimeBeep, c.PSTime, c.DELAYTime})
                list->setCurrentIndex(3);
        }
        read(*form);
        const QByteArray r = AdapterSim::samplePanelImage();
        // Offsets of the 32-bit masks for types 0 to 3 in radio button order, one bit per loop.
        // The fourth lies far from the others, so the offset can't be computed from the index.
        const int typeMasks[] = {4, 8, 12, 3124};
        for (int n = 1; n <= 8; ++n) {
            const int b = n - 1;
            TMainForm::LoopControls &c = loop(*form, n);
            int type = -1;
            // Runs downwards so that the lowest type wins if a loop has bits in several masks.
            // With no bit at all, type stays -1, meaning no button selected.
            for (int t = 3; t >= 0; --t) {
                if (bit(r, typeMasks[t], b))
                    type = t;
            }
            QCOMPARE(c.RadioGroupSH->itemIndex(), type);
            // Pairs each box with the offset of its 32-bit mask. The 300 ms box is compared
            // separately because its loops share the single byte 16.
            const std::pair<QCheckBox *, int> boxes[] = {{c.D, 17}, {c.PS, 22}, {c.Sound, 27}, {c.PPS, 32},
                                                         {c.PSound, 36}, {c.BeepPPKO, 3162}};
            for (const auto &box : boxes)
                QVERIFY2(box.first->isChecked() == bit(r, box.second, b), qPrintable(box.first->objectName()));
            QCOMPARE(c.ms300->isChecked(), bool((quint8(r[16]) >> b) & 1));
            for (int m = 0; m < 4; ++m) {
                // Each module has its own four-byte mask: relays at 3130, 3134, 3138 and 3142,
                // then the ВЗО outputs from 3146 in the same steps.
                QCOMPARE(c.SoundDGF[size_t(m)]->isChecked(), bit(r, 3130 + 4 * m, b));
                QCOMPARE(c.BeepDGF[size_t(m)]->isChecked(), bit(r, 3146 + 4 * m, b));
                // Byte 3129 is 0x05, binary 0101, so the modules at index 0 and 2 are open and the
                // other two are closed, even though all four were open before the read.
                QCOMPARE(c.SoundDGF[size_t(m)]->isEnabled(), m == 0 || m == 2);
                QCOMPARE(c.BeepDGF[size_t(m)]->isEnabled(), m == 0 || m == 2);
            }
            // Times take one byte per loop, in seconds. The relay time of loop 2 is therefore at
            // 2736 + 1 = 2737, and that of loop 9 at 2744.
            const std::pair<QComboBox *, int> lists[] = {
                {c.DELAYTime, 2672}, {c.PSTime, 2704}, {c.ZTime, 2736}, {c.TimeBeep, 3208}};
            for (const auto &list : lists) {
                const int seconds = quint8(r[list.second + b]);
                // A zero byte means no time is set, which the list shows as empty text and not as
                // "0".
                QCOMPARE(list.first->currentText(), seconds ? QString::number(seconds) : QString());
            }
            QCOMPARE(c.PSTime->isEnabled(), c.PS->isChecked());
            QCOMPARE(c.DELAYTime->isEnabled(), c.D->isChecked());
        }
        // Loop 1 "Охранный" with its relay, loop 3 "Тревожный снимаемый"
        // with its confirmation, loop 7 "Технологический" with its relay:
        // enabled as their types give it.
        TMainForm::LoopControls &l1 = loop(*form, 1);
        QVERIFY(l1.Sound->isChecked() && l1.Sound->isEnabled() && l1.ZTime->isEnabled());
        QVERIFY(l1.TimeBeep->isEnabled() && l1.D->isEnabled());
        TMainForm::LoopControls &l3 = loop(*form, 3);
        QVERIFY(l3.PS->isChecked() && l3.PS->isEnabled() && l3.PSTime->isEnabled() && l3.PPS->isEnabled());
        QVERIFY(!l3.D->isEnabled() && !l3.Sound->isEnabled() && !l3.BeepPPKO->isEnabled());
        QVERIFY(!loop(*form, 6).PS->isEnabled());
        TMainForm::LoopControls &l7 = loop(*form, 7);
        QVERIFY(l7.Sound->isChecked() && !l7.Sound->isEnabled() && l7.BeepPPKO->isEnabled());
        QCOMPARE(l7.ZTime->currentText(), QStringLiteral("255"));
        QVERIFY(!l7.ZTime->isEnabled());
        // Loop 2's relay time is its module 1 relay's.
        QVERIFY(loop(*form, 2).ZTime->isEnabled() && !loop(*form, 2).Sound->isChecked());
        // Index 5 of this record is byte 3129 of the image. The read must replace the 0x0F set at
        // the start, or the write below would send the old module set.
        QCOMPARE(quint8(form->ModuleOptionsRecord[5]), quint8(0x05));
        QVERIFY2(write(*form), qPrintable(writeLog));
        // Compares the entire image, so a control that loses or invents a bit is caught even where
        // no check above looks at it.
        QVERIFY(host->image() == writtenImage(r));
    }

    // Makes two edits with a write after each. The expected image carries the first edit into the
    // second comparison, which also shows that the earlier change is kept.
    void oneLoopChangedOnlyItsBitsMove()
    {
        auto form = makeForm();
        read(*form);
        loop(*form, 4).RadioGroupSH->setItemIndex(2);
        QByteArray expected = AdapterSim::samplePanelImage();
        // Loop 4 is bit 3, or 0x08. Moving it from type 1 to type 2 clears that bit in the mask at
        // 8 and sets it in the one at 12; the loops sharing these bytes must not change.
        expected[8] = char(quint8(expected[8]) & ~0x08);
        expected[12] = char(quint8(expected[12]) | 0x08);
        QVERIFY2(write(*form), qPrintable(writeLog));
        QVERIFY(host->image() == writtenImage(expected));
        // Unticking loop 2's module 1 relay takes its bit and its time away.
        loop(*form, 2).SoundDGF[0]->setChecked(false);
        // Clearing the whole byte means that none of loops 1 to 8 other than loop 2 may have a
        // module 1 relay here. The time at 2737 goes too, because no ticked relay box of loop 2 is
        // left to hold it.
        expected[3130] = 0;
        expected[2737] = 0;
        QVERIFY2(write(*form), qPrintable(writeLog));
        QVERIFY(host->image() == writtenImage(expected));
    }

    // The external-loops window: created after the main window it clears
    // its side records, and its in-use boxes follow the record.
    void externalLoopsInUse()
    {
        // Builds the main and external-loops windows together through SentrelForms, as the side
        // records depend on both existing; the other tests use makeForm() instead.
        SentrelForms forms(setup());
        TMainForm &form = *forms.MainForm;
        follow(form);
        QCOMPARE(mask(form.LoopOptionsRecord, 4), 0xFFFFFFFFu);
        // The four bytes at offset 4 are all ones, so 132 zeros account for the rest of a 136-byte
        // record: every loop starts as type 0 with nothing else set.
        QCOMPARE(form.LoopOptionsRecord.count('\0'), 136 - 4);
        QCOMPARE(form.ModuleOptionsRecord, QByteArray(117, '\0'));
        // The array starts at loop 9, so a box's index is its loop number minus 9, and index 23 is
        // loop 32.
        QCOMPARE(forms.ZentorForm->CheckBox[0]->objectName(), QStringLiteral("CheckBox9"));
        QCOMPARE(forms.ZentorForm->CheckBox[23]->text(), QStringLiteral("ШС32"));

        // Encoded before any read, loops 1-8 keep the one type their pages show.
        loop(form, 3).RadioGroupSH->setItemIndex(3);
        form.EncodeLoopsFromForm();
        // Loop 3 is bit 2, or 0x04. It leaves the type 0 mask, 0xFF becoming 0xFB, and appears in
        // the type 3 mask, while the in-use mask keeps loops 1 to 8 at 0xFF.
        QCOMPARE(mask(form.DeviceConfig, 4), 0xFBu);
        QCOMPARE(mask(form.DeviceConfig, 3124), 0x04u);
        QCOMPARE(mask(form.DeviceConfig, 0), 0xFFu);

        QByteArray image = AdapterSim::samplePanelImage();
        // Lowest byte first this is 0x5FF: bits 0 to 7 for loops 1 to 8, bit 8 for loop 9 and bit
        // 10 for loop 11.
        put(image, 0, "ff050000");    // loops 9 and 11 in use
        // 0x1A0 sets bits 5, 7 and 8, so loops 6 and 8 keep this type along with the added loop 9.
        put(image, 12, "a0010000");   // loop 9 "Тревожный круглосуточный"
        // 0x440 sets bits 6 and 10. Loop 7 keeps its type from the main window, while loop 11 is
        // there to be removed later.
        put(image, 3124, "40040000"); // loop 11 "Технологический"
        put(image, 2744, "78");       // relay time of loop 9
        useImage(image);
        read(form);
        for (int n = 9; n <= 32; ++n)
            QCOMPARE(forms.ZentorForm->CheckBox[size_t(n - 9)]->isChecked(), n == 9 || n == 11);
        QVERIFY2(write(form), qPrintable(writeLog));
        QVERIFY(host->image() == writtenImage(image));
        // Loop 11 out of use: its type goes, loop 9 stays.
        forms.ZentorForm->CheckBox[2]->setChecked(false);
        QVERIFY2(write(form), qPrintable(writeLog));
        const QByteArray written = host->image();
        // Taking loop 11 out drops bit 10 from both masks: 0x5FF becomes 0x1FF and 0x440 becomes
        // 0x40. The mask at 12 stays 0x1A0, showing that loop 9 and loops 1 to 8 were not rebuilt
        // wrongly.
        QCOMPARE(mask(written, 0), 0x1FFu);
        QCOMPARE(mask(written, 3124), 0x40u);
        QCOMPARE(mask(written, 12), 0x1A0u);
    }

    // ------------------------------------------------------------------ keys

    void keyReadOpensEntry()
    {
        useImage(keysImage());
        auto form = makeForm();
        read(*form);
        // The entry box must be hidden beforehand, or finding it open after the key read would
        // prove nothing.
        QVERIFY(form->Keys->GroupBox13->isHidden());
        readKey(*form);
        QVERIFY(host->commands().endsWith("HK"));
        // LastKeyCode keeps the bytes in reading order; the exchange of first and last byte shows
        // only in the filed entry.
        QCOMPARE(form->LastKeyCode, kReadKey);
        QCOMPARE(form->Keys->LabelKeyType->text(), QStringLiteral("DS1990A"));
        QStringList zones;
        for (int i = 0; i < form->Keys->ComboBoxKeyZones->count(); ++i)
            zones << form->Keys->ComboBoxKeyZones->itemText(i);
        QCOMPARE(zones, (QStringList{QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("5")}));
        // "Зона" is a prompt and not a list item, so the index stays -1 until a zone is picked.
        // The line edit is read-only so that typing can neither replace the prompt nor name a zone
        // that isn't in the list.
        QCOMPARE(form->Keys->ComboBoxKeyZones->currentIndex(), -1);
        QCOMPARE(form->Keys->ComboBoxKeyZones->currentText(), QStringLiteral("Зона"));
        QVERIFY(form->Keys->ComboBoxKeyZones->lineEdit()->isReadOnly());
        QTest::keyClicks(form->Keys->ComboBoxKeyZones, QStringLiteral("7"));
        QCOMPARE(form->Keys->ComboBoxKeyZones->currentText(), QStringLiteral("Зона"));
        QCOMPARE(form->Keys->ComboBoxKeyZones->count(), 3);
        QVERIFY(form->Keys->ComboBoxKeyZones->isEnabled());
        // Entry 1 is taken: the first entry with a zero byte 8 is 2.
        QCOMPARE(form->Keys->EditKeyNmb->text(), QStringLiteral("2"));
        QVERIFY(!form->Keys->GroupBox13->isHidden() && form->Keys->GroupBox9->isHidden());
        QVERIFY(form->Keys->RadioButtonNewKeyHost->isChecked());
        // Only an owner key belongs to a zone, so choosing the installer kind locks the zone list
        // and going back to owner frees it.
        form->Keys->RadioButtonNewKeyMont->setChecked(true);
        QVERIFY(!form->Keys->ComboBoxKeyZones->isEnabled());
        form->Keys->RadioButtonNewKeyHost->setChecked(true);
        QVERIFY(form->Keys->ComboBoxKeyZones->isEnabled());
        form->Keys->KeyButtonClose->click();
        QVERIFY(form->Keys->GroupBox13->isHidden() && !form->Keys->GroupBox9->isHidden());
        // Heading, the sample's one key and the empty last row: closing the entry box files
        // nothing.
        QCOMPARE(form->Keys->StringGridKeys->rowCount(), 3);
    }

    void keyFamilies_data()
    {
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("opens");
        // The label follows the first byte of the code. An unknown family still opens the entry
        // box but leaves the label as it was, and a failed read does neither.
        QTest::newRow("protected") << QByteArray::fromHex("33a1b2c3d4e5f67c") << QStringLiteral("Защищенный") << true;
        QTest::newRow("DS1996") << QByteArray::fromHex("0ca1b2c3d4e5f67c") << QStringLiteral("DS1996") << true;
        QTest::newRow("unknown family") << QByteArray::fromHex("02a1b2c3d4e5f67c") << QStringLiteral("before") << true;
        QTest::newRow("no key") << QByteArray() << QStringLiteral("before") << false;
    }
    void keyFamilies()
    {
        QFETCH(QByteArray, code);
        QFETCH(QString, label);
        QFETCH(bool, opens);
        host->configure([code](AdapterSim *s) { s->setKeyCode(code); });
        auto form = makeForm();
        // A marker text, so that a label left alone can be told apart from one set to some
        // default.
        form->Keys->LabelKeyType->setText(QStringLiteral("before"));
        readKey(*form);
        QCOMPARE(form->Keys->LabelKeyType->text(), label);
        QCOMPARE(form->Keys->GroupBox13->isHidden(), !opens);
        if (!opens)
            QVERIFY(form->MemoDescription->toPlainText().contains(QStringLiteral("Ключ не прочитан")));
    }

    void addKey_data()
    {
        QTest::addColumn<QString>("purpose");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("message");
        // The 1-based table entry the key should land in. Rows with empty bytes expect a refusal
        // and return before it is used, so its value has no effect there.
        QTest::addColumn<int>("entry");
        QTest::addColumn<QByteArray>("bytes");
        // The code read from the key with its first and last bytes exchanged; the six bytes
        // between keep their order.
        const QByteArray code = QByteArray::fromHex("7ca1b2c3d4e5f601");
        const QString invalid = QStringLiteral("Недопустимый номер ключа");
        // An owner key goes into the entry of its own number, and its last byte is 0x20 plus the
        // zone: 0x23 for zone 3, 0x25 for zone 5.
        QTest::newRow("owner 5 in zone 3") << "host" << "5" << "3" << QStringLiteral("Ключ хоз. органа добавлен") << 5
                                           << code + '\x23';
        QTest::newRow("owner 191") << "host" << "191" << "5" << QStringLiteral("Ключ хоз. органа добавлен") << 191
                                   << code + '\x25';
        // Installer keys follow at 192 + number with last byte 64 + number, so installer 1 gives
        // entry 193 and 65.
        QTest::newRow("installer 1") << "mont" << "1" << "" << QStringLiteral("Ключ Монтера добавлен") << 193
                                     << code + char(65);
        // ГЗ keys use entry 224 + number and last byte 128 + number: 31 gives entry 255 and 159.
        // Owner numbers end at 191, the other two kinds at 31, which the refused rows probe from
        // both sides.
        QTest::newRow("ГЗ 31") << "gz" << "31" << "" << QStringLiteral("Ключ ГЗ добавлен") << 255 << code + char(159);
        QTest::newRow("owner 192") << "host" << "192" << "1" << invalid << 192 << QByteArray();
        QTest::newRow("owner 0") << "host" << "0" << "1" << invalid << 0 << QByteArray();
        QTest::newRow("owner -1") << "host" << "-1" << "1" << invalid << 0 << QByteArray();
        QTest::newRow("installer 0") << "mont" << "0" << "" << invalid << 0 << QByteArray();
        QTest::newRow("installer 32") << "mont" << "32" << "" << invalid << 224 << QByteArray();
        QTest::newRow("installer -1") << "mont" << "-1" << "" << invalid << 0 << QByteArray();
        QTest::newRow("ГЗ 0") << "gz" << "0" << "" << invalid << 0 << QByteArray();
        QTest::newRow("ГЗ 32") << "gz" << "32" << "" << invalid << 0 << QByteArray();
        QTest::newRow("ГЗ -5") << "gz" << "-5" << "" << invalid << 0 << QByteArray();
        QTest::newRow("owner 1 taken") << "host" << "1" << "1" << QStringLiteral("Данный номер ключа уже занесен в базу")
                                       << 1 << QByteArray();
        QTest::newRow("owner without zone") << "host" << "7" << "" << TMainForm::kNoKeyZone << 7 << QByteArray();
        QTest::newRow("not a number") << "mont" << "1a" << "" << QStringLiteral("\"1a\" не является номером ключа")
                                      << 0 << QByteArray();
        // An empty number is refused silently: no message is expected, but the entry box must stay
        // open and the record unchanged.
        QTest::newRow("empty number") << "host" << "" << "3" << QString() << 0 << QByteArray();
    }
    void addKey()
    {
        QFETCH(QString, purpose);
        QFETCH(QString, number);
        QFETCH(QString, zone);
        QFETCH(QString, message);
        QFETCH(int, entry);
        QFETCH(QByteArray, bytes);
        useImage(keysImage());
        auto form = makeForm();
        read(*form);
        readKey(*form);
        QVERIFY(!form->Keys->GroupBox13->isHidden());
        if (purpose == QLatin1String("mont"))
            form->Keys->RadioButtonNewKeyMont->setChecked(true);
        else if (purpose == QLatin1String("gz"))
            form->Keys->RadioButtonNewKeyGZ->setChecked(true);
        if (!zone.isEmpty())
            form->Keys->ComboBoxKeyZones->setCurrentIndex(form->Keys->ComboBoxKeyZones->findText(zone));
        form->Keys->EditKeyNmb->setText(number);
        // Taken after all the input and just before the click, so any difference found later comes
        // from the add button alone.
        const QByteArray before = form->DeviceConfig;
        form->Keys->KeyButtonAdd->click();
        QCOMPARE(dialogs->messageTexts(), message.isEmpty() ? QStringList() : QStringList{message});
        if (bytes.isEmpty()) {
            QVERIFY(form->DeviceConfig == before);
            QVERIFY(!form->Keys->GroupBox13->isHidden());
            QVERIFY(form->Keys->GroupBox9->isHidden());
            return;
        }
        QCOMPARE(keyEntry(form->DeviceConfig, entry).toHex(), bytes.toHex());
        // Puts the old entry back into a copy and compares the whole record, which proves that no
        // byte outside the nine changed.
        QByteArray others = form->DeviceConfig;
        others.replace(185 + 9 * (entry - 1), 9, keyEntry(before, entry));
        QVERIFY(others == before);
        QVERIFY(form->Keys->GroupBox13->isHidden() && !form->Keys->GroupBox9->isHidden());
        QCOMPARE(form->Keys->StringGridKeys->rowCount(), 4);
        // Filed keys reach the panel with the next write.
        QVERIFY2(write(*form), qPrintable(writeLog));
        QCOMPARE(keyEntry(host->image(), entry).toHex(), bytes.toHex());
    }

    void deleteKeys()
    {
        QByteArray image = keysImage();
        // The three entries share one key code, so deletion must go by the number and kind shown
        // in the row; a search by code could hit the wrong entry. The last bytes follow the addKey
        // rules, 0x9f being 128 + 31.
        put(image, 185 + 9 * 254, "7c112233445566" "01" "9f");  // ГЗ 31 in entry 255
        put(image, 185 + 9 * 193, "7c112233445566" "01" "42");  // installer 2 in entry 194
        put(image, 185 + 9 * 3, "7c112233445566" "01" "23");    // owner 4, zone 3
        useImage(image);
        auto form = makeForm();
        read(*form);
        const struct
        {
            const char *number;
            QString kind;
            int entry;
        } rows[] = {{"31", QStringLiteral("ГЗ"), 255}, {"2", QStringLiteral("Монтер"), 194},
                    {"4", QStringLiteral("Хозяин"), 4}};
        for (const auto &row : rows) {
            // Looked up afresh on each pass because a deletion shifts the rows. Row numbers don't
            // match entry numbers, as the grid lists taken entries only.
            const int r = findRow(form->Keys->StringGridKeys, QString::fromLatin1(row.number), row.kind);
            QVERIFY2(r > 0, row.number);
            const QByteArray before = form->DeviceConfig;
            form->Keys->StringGridKeys->setRow(r);
            form->Keys->Button4->click();
            // All nine bytes are zeroed, the last one included, which makes the entry free for a
            // new key.
            QCOMPARE(keyEntry(form->DeviceConfig, row.entry), QByteArray(9, '\0'));
            QByteArray others = form->DeviceConfig;
            others.replace(185 + 9 * (row.entry - 1), 9, keyEntry(before, row.entry));
            QVERIFY(others == before);
            QCOMPARE(findRow(form->Keys->StringGridKeys, QString::fromLatin1(row.number), row.kind), -1);
        }
        // The empty last row deletes nothing.
        const QByteArray before = form->DeviceConfig;
        form->Keys->StringGridKeys->setRow(form->Keys->StringGridKeys->rowCount() - 1);
        form->Keys->Button4->click();
        QVERIFY(form->DeviceConfig == before);
        QVERIFY(dialogs->messageTexts().isEmpty());
    }

    // ---------------------------------------------------------------- phones

    void addPhoneChecks_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("loop1");
        QTest::addColumn<bool>("security");
        QTest::addColumn<QString>("message");
        // Each refused row breaks a single condition, so its message can come from that check
        // alone. A number must have exactly twelve digits, since it fills six bytes with two
        // digits each; leading zeros are accepted.
        QTest::newRow("no loop") << "791234567891" << false << true << QStringLiteral("Не выбраны шлейфы");
        QTest::newRow("11 digits") << "79123456789" << true << true << QStringLiteral("Неверный номер телефона");
        QTest::newRow("no notice type") << "791234567891" << true << false << QStringLiteral("Не выбран тип извещений");
        QTest::newRow("12 digits") << "791234567891" << true << true << QString();
        QTest::newRow("starting 00") << "001234567890" << true << true << QString();
    }
    void addPhoneChecks()
    {
        QFETCH(QString, number);
        QFETCH(bool, loop1);
        QFETCH(bool, security);
        QFETCH(QString, message);
        useImage(autonomousImage());
        auto form = makeForm();
        read(*form);
        QVERIFY(!form->Phones->GroupBox24->isHidden());
        // Leaves a text and a tick behind before opening the entry box: opening must clear the
        // tick but keep the typed number.
        form->Phones->NewPhoneEdit->setText(QStringLiteral("1"));
        form->Phones->CheckBox2->setChecked(true);
        form->Phones->Button6->click();
        QVERIFY(form->Phones->GroupBox24->isHidden() && !form->Phones->GroupBox21->isHidden());
        QVERIFY(!form->Phones->CheckBox2->isChecked());
        QCOMPARE(form->Phones->NewPhoneEdit->text(), QStringLiteral("1"));
        form->Phones->NewPhoneEdit->setText(number);
        form->Phones->PhoneCheckBox[0]->setChecked(loop1);
        form->Phones->CheckBox4->setChecked(security);
        const QByteArray before = form->DeviceConfig;
        form->Phones->Button7->click();
        QCOMPARE(dialogs->messageTexts(), message.isEmpty() ? QStringList() : QStringList{message});
        if (!message.isEmpty()) {
            QVERIFY(form->DeviceConfig == before);
            QVERIFY(!form->Phones->GroupBox21->isHidden());
            return;
        }
        // Entry 1 holds the sample's phone: the new one goes to entry 2.
        QCOMPARE(form->DeviceConfig.mid(2783, 11).toHex(),
                 (QByteArray::fromHex(number.toLatin1()) + QByteArray::fromHex("02" "01000000")).toHex());
        QCOMPARE(form->Phones->StringGrid2->cells(0, 2), QStringLiteral("+") + number);
        QCOMPARE(form->Phones->StringGrid2->cells(1, 2), QStringLiteral("A"));
        QVERIFY(!form->Phones->GroupBox24->isHidden() && form->Phones->GroupBox21->isHidden());
        QVERIFY(form->Phones->NewPhoneEdit->text().isEmpty());
    }

    void phoneTableFullAndDeletes()
    {
        useImage(autonomousImage());
        auto form = makeForm();
        read(*form);
        // Fills in a complete, acceptable phone each time, so that a refusal can only be due to
        // the full table. The boxes are ticked again on every call because opening the entry box
        // may reset them.
        const auto add = [&](const QString &number) {
            form->Phones->Button6->click();
            form->Phones->NewPhoneEdit->setText(number);
            form->Phones->PhoneCheckBox[4]->setChecked(true);
            form->Phones->CheckBox3->setChecked(true);
            form->Phones->Button7->click();
        };
        // The sample's number once more, then 30 others: all 32 taken.
        add(QStringLiteral("791234567890"));
        // Two zero-padded digits after a ten-digit stem give 790000000000 to 790000000029, all
        // twelve digits long. With the sample's phone and its repeat this makes 1 + 1 + 30 = 32.
        for (int i = 0; i < 30; ++i)
            add(QStringLiteral("7900000000%1").arg(i, 2, 10, QLatin1Char('0')));
        QVERIFY(dialogs->messageTexts().isEmpty());
        add(QStringLiteral("791111111111"));
        QCOMPARE(dialogs->messageTexts(), QStringList{QStringLiteral("Вы не можете добавить больше телефонов")});
        // The heading, 32 phones and the empty last row, which is present even when the table is
        // full.
        QCOMPARE(form->Phones->StringGrid2->rowCount(), 1 + 32 + 1);
        form->Phones->Button8->click();

        // The number stored twice loses its later entry only.
        const QByteArray before = form->DeviceConfig;
        form->Phones->StringGrid2->setRow(1);
        form->Phones->Button9->click();
        // Row 1 shows the number held by entries 1 and 2. Deleting it zeroes entry 2 at 2783 and
        // must leave entry 1 at 2772 as it was.
        QCOMPARE(form->DeviceConfig.mid(2783, 11), QByteArray(11, '\0'));
        QCOMPARE(form->DeviceConfig.mid(2772, 11), before.mid(2772, 11));
        QByteArray others = form->DeviceConfig;
        others.replace(2783, 11, before.mid(2783, 11));
        QVERIFY(others == before);
        QCOMPARE(form->Phones->StringGrid2->rowCount(), 1 + 31 + 1);
        QCOMPARE(form->Phones->StringGrid2->cells(0, 1), QStringLiteral("+791234567890"));
        // Row 2 now shows entry 3, because the grid passes over the freed entry, although the
        // record itself is not moved up.
        QCOMPARE(form->Phones->StringGrid2->cells(0, 2), QStringLiteral("+790000000000"));
        // The freed entry takes the next number.
        add(QStringLiteral("795555555555"));
        QCOMPARE(form->DeviceConfig.mid(2783, 6).toHex(), QByteArray("795555555555"));

        // The empty last row is no phone.
        dialogs->clear();
        // The recorded messages are cleared first, since the one about the full table would
        // otherwise still be in the list and break the exact comparison below.
        form->Phones->StringGrid2->setRow(form->Phones->StringGrid2->rowCount() - 1);
        form->Phones->Button9->click();
        QCOMPARE(dialogs->messageTexts(), QStringList{QStringLiteral("Вы не выбрали телефон")});
    }
};

CORVALDE_PROGRAM_TEST_MAIN(TestSentrelPages, ApplySentrelFont)
#include "tst_sentrel_pages.moc"
