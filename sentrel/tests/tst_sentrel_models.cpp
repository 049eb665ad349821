/*
 * Checks how a panel model reshapes the main window when it comes from the type dialog, from an
 * opened settings file or from a read of a simulated panel. Before every test row init() builds a
 * new temporary folder, scripted file dialogs and a set of forms, and m, d and z point into that
 * set. Small helpers open files and work the dialog, while the free functions boil tab and enabled
 * states down to one answer. Many tests open a file first, because what the previous model leaves
 * behind is part of the result. The dialog and file routes have separate tables, since one code
 * can give different labels and radio items on each.
 */
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <memory>

#include "common/serial/serialports.h"
#include "common/vcl/radiogroup.h"
#include "sentrel/exchange/settingsimagefile.h"
#include "sentrel/forms/paneldevicesettings.h"
#include "sentrel/forms/panelmodes.h"
#include "sentrel/forms/panelnetworkpages.h"
#include "sentrel/forms/panelport.h"
#include "sentrel/tests/adaptertestkit.h"
#include "sentrel/ui/sentrelforms.h"
#include "sentrel/ui/tmainform.h"
#include "sentrel/ui/tselectppkoform.h"
#include "sentrel/ui/tzentorform.h"
#include "testing/sim/adapter/adaptersim.h"
#include "testing/support/clippedtexts.h"
#include "testing/support/scripteddialogs.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"
#include "testing/support/windowfit.h"

using corvalde::sim::AdapterSim;
using corvalde::testing::ScriptedDialogs;
using corvalde::testing::TempFolder;

namespace {

// Bit of ModeByte that goes with item 1 of RadioGroupRadioExt: 0x01 becomes 0x21 when it is set.
constexpr int kModeRadioExpander = 0x20;

// Collects the six single fields and the four address rows; the test that uses the list expects 22
// edits, so the rows must bring 16 together.
QList<QLineEdit *> gsmEdits(const TMainForm &m)
{
    const PanelNetworkPages &n = *m.Network;
    QList<QLineEdit *> edits = {n.EditAPN, n.EditAPN2, n.EditUSER, n.EditUSER2, n.EditPASS, n.EditPASS2};
    for (const auto *row : {&n.Edit2PCN2IP, &n.Edit2PCN1IP, &n.EditPCN2IP, &n.EditPCN1IP}) {
        for (QLineEdit *e : *row)
            edits.append(e);
    }
    return edits;
}

// Asks for the visibility of the tab, not of the page: a page behind another tab is not visible
// itself though its tab is shown. A page that is not in the widget has index -1 and counts as not
// shown.
bool tabShown(QTabWidget *pages, QWidget *page)
{
    return pages->isTabVisible(pages->indexOf(page));
}

// The loop pages shown: 8, 6 or 4 (and -1 for any other pattern).
int loopPages(const TMainForm &m)
{
    // True only for a page whose tab is shown and which is enabled; a mismatch of the two gives
    // false. isEnabledTo(&m) leaves out the main window's own state, which matters because that
    // window is disabled while the type dialog is open.
    const auto shown = [&](int n) {
        QWidget *page = m.TabSheet[size_t(n - 1)];
        const bool on = tabShown(m.PageControl2, page);
        return on == page->isEnabledTo(&m) ? on : false;
    };
    if (shown(5) && shown(6) && shown(7) && shown(8))
        return 8;
    // A false from shown() may also mean a hidden page that is still enabled, so page 7 (index 6)
    // is tested for being disabled as well. The four-loop case does the same with page 5 (index
    // 4).
    if (shown(5) && shown(6) && !shown(7) && !shown(8) && !m.TabSheet[6]->isEnabledTo(&m))
        return 6;
    if (!shown(5) && !shown(6) && !shown(7) && !shown(8) && !m.TabSheet[4]->isEnabledTo(&m))
        return 4;
    return -1;
}

bool gsmShown(const TMainForm &m)
{
    const PanelNetworkPages &n = *m.Network;
    return tabShown(n.PageControl1, n.GSM1) && tabShown(n.PageControl1, n.GSM2) && n.GSM1->isEnabledTo(&m)
           && n.GSM2->isEnabledTo(&m);
}

// Not the opposite of gsmShown(): both tabs must be hidden and both pages disabled. With one tab
// left over, or a hidden page still enabled, both functions return false, so a half-done change
// fails whichever one a test expects.
bool gsmRemoved(const TMainForm &m)
{
    const PanelNetworkPages &n = *m.Network;
    return !tabShown(n.PageControl1, n.GSM1) && !tabShown(n.PageControl1, n.GSM2) && !n.GSM1->isEnabledTo(&m)
           && !n.GSM2->isEnabledTo(&m);
}

} // namespace

class TestSentrelModels : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempFolder> folder;
    // Holds the answers for file dialogs. A name has to be pushed before the action that opens the
    // dialog is triggered.
    std::unique_ptr<ScriptedDialogs> dialogs;
    // Owns all the windows. It uses the address of clock, which is declared later and so would be
    // destroyed earlier; cleanup() therefore resets the forms while clock still exists.
    std::unique_ptr<SentrelForms> forms;
    RecordingClock clock;
    // The three window pointers are borrowed from forms and are valid only until it is reset; a
    // test that rebuilds the forms must fetch the ones it goes on using.
    TMainForm *m = nullptr;
    TSelectPPKOForm *d = nullptr;
    TZentorForm *z = nullptr;

    // Keeps the forms apart from the machine: the ini file lies in the temporary folder, the
    // system port list is empty and Terminate does nothing, so the test process keeps running.
    // Needs folder to exist already.
    SentrelSetup setup()
    {
        SentrelSetup s;
        s.IniFileName = folder->filePath(QStringLiteral("Sentrel.ini"));
        s.SystemPorts = [] { return QStringList(); };
        s.Clock = &clock;
        s.Terminate = [] {};
        return s;
    }
    // A settings file of the sample panel with the given model code, opened.
    void openModel(int code)
    {
        sentrel::DeviceIdent ident;
        // Value 1 is the model code; the other values stay the same for every file, so differences
        // between tests come from the code alone.
        ident.values = {1, code, 3, 30};
        const QString path = folder->filePath(QStringLiteral("model%1.bin").arg(code));
        QVERIFY(sentrel::SettingsImageFile::save(path, AdapterSim::samplePanelImage(), ident, nullptr));
        // The trigger below opens the file before it returns, so the name must be waiting by then.
        // A failed check here leaves only this helper: the calling test is marked as failed but
        // runs on.
        dialogs->pushFileName(path);
        m->MainMenuOpenFile->trigger();
        QCOMPARE(m->DeviceIdent.modelCode(), code);
    }
    // The dialog does not block: trigger() returns with it open, the main window is disabled
    // meanwhile, and the test goes on to click in it.
    void openDialog()
    {
        m->MainMenuTypeDevice->trigger();
        QVERIFY(d->isVisible());
        QVERIFY(d->isEnabled());
        QVERIFY(!m->isEnabled());
    }
    static void choose(QComboBox *list, int item)
    {
        QVERIFY(list->isEnabled());
        list->setCurrentIndex(item);
        // Qt sends activated only for a choice made by the user, not for setCurrentIndex(), so it
        // is emitted by hand. This also lets a test choose the item that is already current, where
        // the index does not change.
        emit list->activated(item);
    }
    // Maps a family number to its execution list, in the same order as the buttons of
    // rdgSelectPPKO; 3 is cbIspol_16, for example. The order must follow the group if families are
    // added.
    QComboBox *list(int family) const
    {
        return std::array<QComboBox *, 5>{d->cbIspol_11, d->cbIspol_14, d->cbIspol_15, d->cbIspol_16,
                                          d->cbIspol_VOD4}[size_t(family)];
    }
    // Saves through the menu and returns what follows the first 8192 bytes of the file, the ident
    // values. Each takes four bytes, low byte first, so code 17 reads 11000000 in hex.
    QByteArray savedIdent()
    {
        const QString path = folder->filePath(QStringLiteral("saved.bin"));
        dialogs->pushFileName(path);
        m->MainMenuSaveFile->trigger();
        return folder->readFile(QStringLiteral("saved.bin")).mid(8192);
    }

private slots:
    // Set before init() creates the first window, so every window is laid out for the small
    // screen.
    void initTestCase() { QVERIFY(corvalde::testing::setScreenSize(corvalde::testing::kSmallScreen)); }

    // The folder comes first because setup() builds the ini path from it.
    void init()
    {
        folder = std::make_unique<TempFolder>();
        dialogs = std::make_unique<ScriptedDialogs>();
        forms = std::make_unique<SentrelForms>(setup());
        m = forms->MainForm;
        d = forms->SelectPPKOForm;
        z = forms->ZentorForm;
    }
    // Runs after failed tests too. The forms go before the dialogs and the folder they work with,
    // and the variable is unset here so that a port set by one test cannot reach the forms of the
    // next.
    void cleanup()
    {
        forms.reset();
        dialogs.reset();
        folder.reset();
        qunsetenv(corvalde::kExtraPortsVariable);
    }

    // ------------------------------------------------------ the dialog

    void dialogStartsEmpty()
    {
        QCOMPARE(d->rdgSelectPPKO->itemIndex(), -1);
        QCOMPARE(d->rdgSelectPPKO->items(), (QStringList{"Brivon-11", "Brivon-14", "Brivon-15", "Brivon-14 GSM, NB",
                                                         "Brivon-VOD4"}));
        for (int f = 0; f < 5; ++f) {
            QVERIFY(!list(f)->isEnabled());
            QCOMPARE(list(f)->currentIndex(), -1);
        }
        QCOMPARE(d->cbIspol_14->itemText(0), QStringLiteral("Brivon-14    "));
        QCOMPARE(d->cbIspol_16->itemText(6), QStringLiteral("Brivon-14  без модема"));
        QVERIFY(d->parentWidget() == nullptr);
        openDialog();
        // Texts are measured only once the window is exposed, when its layout has its final sizes.
        QVERIFY(QTest::qWaitForWindowExposed(d));
        const QStringList clipped = corvalde::testing::clippedTexts(d);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QStringLiteral(" | "))));
    }

    void executions_data()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("loops");
        QTest::addColumn<bool>("leftRight");
        QTest::addColumn<bool>("ethernet");
        QTest::addColumn<bool>("gsm");
        QTest::addColumn<int>("radioItem"); // the file opened before leaves item 0
        QTest::addColumn<bool>("reader");
        struct Row
        {
            int family, item, code;
            const char *label;
            int loops;
            bool leftRight, ethernet, gsm;
            int radio;
            bool reader;
        };
        // Family and item say what is clicked, the rest what must follow. Codes do not run in step
        // with the families: 26 and 27 belong to family 0, while 17 starts family 1. Radio item 1
        // is expected for 16, for 23 to 25 and for 45 to 48, and only the last four show the
        // reader choice.
        const Row rows[] = {
            {0, 0, 15, "Brivon-11 А", 8, false, true, true, 0, false},
            {0, 1, 16, "Brivon-11 Б", 8, false, true, true, 1, false},
            {0, 2, 26, "Brivon-11 GSM", 8, false, true, true, 0, false},
            {0, 3, 27, "Brivon-11 NB-IoT", 8, false, true, true, 0, false},
            {1, 0, 17, "Brivon-14", 8, false, true, true, 0, false},
            {1, 1, 18, "Brivon-14/6", 6, false, true, true, 0, false},
            {1, 2, 19, "Brivon-14/4", 4, false, true, true, 0, false},
            {2, 0, 20, "Brivon-15 А", 8, true, false, true, 0, false},
            {2, 1, 21, "Brivon-15/6 А", 6, true, false, true, 0, false},
            {2, 2, 22, "Brivon-15/4 А", 4, true, false, true, 0, false},
            {2, 3, 23, "Brivon-15 Б", 8, true, false, true, 1, false},
            {2, 4, 24, "Brivon-15/6 Б", 6, true, false, true, 1, false},
            {2, 5, 25, "Brivon-15/4 Б", 4, true, false, true, 1, false},
            {3, 0, 28, "Brivon-14 GSM", 8, false, true, true, 0, false},
            {3, 1, 29, "Brivon-14/6  GSM", 6, false, true, true, 0, false},
            {3, 2, 30, "Brivon-14/4 GSM", 4, false, true, true, 0, false},
            {3, 3, 31, "Brivon-14 NB-IoT", 8, false, true, true, 0, false},
            {3, 4, 32, "Brivon-14/6 NB-IoT", 6, false, true, true, 0, false},
            {3, 5, 33, "Brivon-14/4 NB-IoT", 4, false, true, true, 0, false},
            {3, 6, 34, "Brivon-14 No modem", 8, false, true, false, 0, false},
            {4, 0, 45, "Brivon-VOD4 исп.GSM", 4, false, false, true, 1, true},
            {4, 1, 46, "Brivon-VOD4 исп. NB-IoT", 4, false, false, true, 1, true},
            {4, 2, 47, "Brivon-VOD4 исп. GSM-РК", 4, false, false, true, 1, true},
            {4, 3, 48, "Brivon-VOD4 исп. NB-IoT-РК", 4, false, false, true, 1, true},
        };
        for (const Row &r : rows) {
            // The model code is unique in the table, so it serves as the row's name.
            QTest::addRow("%d", r.code) << r.family << r.item << r.code << QString::fromUtf8(r.label) << r.loops
                                        << r.leftRight << r.ethernet << r.gsm << r.radio << r.reader;
        }
    }
    void executions()
    {
        QFETCH(int, family);
        QFETCH(int, item);
        QFETCH(int, code);
        QFETCH(QString, label);
        QFETCH(int, loops);
        QFETCH(bool, leftRight);
        QFETCH(bool, ethernet);
        QFETCH(bool, gsm);
        QFETCH(int, radioItem);
        QFETCH(bool, reader);
        // Model 17 gives every row the same start: eight loop pages, Ethernet and GSM shown and
        // radio item 0. Rows that expect something else thus prove that the choice changed it.
        openModel(17);
        openDialog();
        d->rdgSelectPPKO->button(family)->click();
        choose(list(family), item);
        d->btmSelectOK->click();
        QVERIFY(m->isEnabled());
        QVERIFY(!d->isVisible());
        QCOMPARE(m->DeviceIdent.modelCode(), code);
        QCOMPARE(m->LabelTipPPKO->text(), label);
        QCOMPARE(loopPages(*m), loops);
        QCOMPARE(m->Network->Label55->text(), leftRight ? QStringLiteral("SIM карта в левый слот")
                                               : QStringLiteral("SIM карта в верхний слот"));
        QCOMPARE(m->Network->Label54->text(), leftRight ? QStringLiteral("SIM карта в правый слот")
                                               : QStringLiteral("SIM карта в нижний слот"));
        QCOMPARE(tabShown(m->Network->PageControl1, m->Network->Ethernet), ethernet);
        // isHidden() reports the box's own setting, while isVisible() would also be false whenever
        // its page is not in front.
        QCOMPARE(!m->Modes->chbNoPing->isHidden(), ethernet);
        if (!ethernet)
            QCOMPARE(m->Network->EditPCN[0]->text(), QStringLiteral("0"));
        QVERIFY(gsm ? gsmShown(*m) : gsmRemoved(*m));
        QCOMPARE(z->RadioGroupRadioExt->itemIndex(), radioItem);
        // The mode bit and LaunchRavelin must both follow the radio item, in opposite senses: item
        // 1 sets the bit and clears the flag.
        QCOMPARE(bool(m->ModeByte & kModeRadioExpander), radioItem == 1);
        QCOMPARE(m->LaunchRavelin, radioItem == 0);
        QCOMPARE(!m->Device->rgTchWgd->isHidden(), reader);
        // Value 0 = 1 and the model code travel with the settings file.
        QCOMPARE(savedIdent().left(8).toHex(), QByteArray::number(1, 16).rightJustified(2, '0') + "000000"
                                                   + QByteArray::number(code, 16).rightJustified(2, '0') + "000000");
    }

    void familyWithoutExecution_data()
    {
        QTest::addColumn<int>("family");
        QTest::addColumn<int>("code");
        // The codes are those of item 0 in each family's list, though no item is chosen.
        QTest::newRow("11") << 0 << 15;
        QTest::newRow("14") << 1 << 17;
        QTest::newRow("15") << 2 << 20;
        QTest::newRow("14 GSM") << 3 << 28;
        QTest::newRow("VOD4") << 4 << 45;
    }
    void familyWithoutExecution()
    {
        QFETCH(int, family);
        QFETCH(int, code);
        // Model 34 has its GSM pages removed, so their return can be seen. Leaving with only a
        // family sets the code but not the rest: the label stays that of model 34, and eight loop
        // pages remain even for family 4, whose code 45 gives four when its execution is chosen.
        openModel(34);
        QVERIFY(gsmRemoved(*m));
        const QString label = m->LabelTipPPKO->text();
        openDialog();
        d->rdgSelectPPKO->button(family)->click();
        for (int f = 0; f < 5; ++f)
            QCOMPARE(list(f)->isEnabled(), f == family);
        d->btmSelectOK->click();
        QCOMPARE(m->DeviceIdent.modelCode(), code);
        QCOMPARE(m->DeviceIdent.values[0], 1);
        QCOMPARE(m->LabelTipPPKO->text(), label);
        QVERIFY(gsmShown(*m));
        QCOMPARE(loopPages(*m), 8);
    }

    // OK and the close box must act alike when no family is chosen: the code becomes 0 and the
    // label says so.
    void leavingWithoutFamily()
    {
        openModel(17);
        openDialog();
        d->btmSelectOK->click();
        QCOMPARE(m->LabelTipPPKO->text(), QStringLiteral("Тип прибора не определен"));
        QCOMPARE(m->DeviceIdent.modelCode(), 0);
        // Opened again so that the code is 17 before the second way out; otherwise the zero left
        // by OK would satisfy the checks.
        openModel(17);
        openDialog();
        d->close();
        QCOMPARE(m->LabelTipPPKO->text(), QStringLiteral("Тип прибора не определен"));
        QCOMPARE(m->DeviceIdent.modelCode(), 0);
        QVERIFY(m->isEnabled());
        QVERIFY(!d->isVisible());
    }

    // Both ways out apply the choice, here family 0 item 1, which is code 16. They differ at the
    // next opening: after the close box the family and item are still there, after OK the dialog
    // is empty.
    void closeBoxKeepsTheChoiceAndOkClearsIt()
    {
        openDialog();
        d->rdgSelectPPKO->button(4)->click();
        choose(d->cbIspol_VOD4, 2);
        d->rdgSelectPPKO->button(0)->click();
        // Another family empties the VOD4 list and leaves only its own enabled.
        QVERIFY(!d->cbIspol_VOD4->isEnabled());
        QCOMPARE(d->cbIspol_VOD4->currentIndex(), -1);
        choose(d->cbIspol_11, 1);
        d->close();
        QVERIFY(m->isEnabled());
        QCOMPARE(m->DeviceIdent.modelCode(), 16);
        openDialog();
        QCOMPARE(d->rdgSelectPPKO->itemIndex(), 0);
        QCOMPARE(d->cbIspol_11->currentIndex(), 1);
        QVERIFY(d->cbIspol_11->isEnabled());
        QVERIFY(!d->cbIspol_14->isEnabled());
        d->btmSelectOK->click();
        QCOMPARE(m->DeviceIdent.modelCode(), 16);
        openDialog();
        QCOMPARE(d->rdgSelectPPKO->itemIndex(), -1);
        for (int f = 0; f < 5; ++f) {
            QVERIFY(!list(f)->isEnabled());
            QCOMPARE(list(f)->currentIndex(), -1);
        }
        // The reader choice of the VOD4 execution stays visible.
        QVERIFY(!m->Device->rgTchWgd->isHidden());
    }

    // A chosen execution takes effect at once, before OK. Item 6 is code 34, without a modem: the
    // GSM pages go and their fields turn to "0". Item 0 brings the pages back, but not the old
    // texts.
    void withoutModemWritesZerosIntoTheGsmFields()
    {
        openModel(17);
        QCOMPARE(m->Network->EditAPN->text(), QStringLiteral("internet"));
        openDialog();
        d->rdgSelectPPKO->button(3)->click();
        choose(d->cbIspol_16, 6);
        QVERIFY(gsmRemoved(*m));
        const QList<QLineEdit *> edits = gsmEdits(*m);
        QCOMPARE(edits.size(), 22);
        for (QLineEdit *e : edits)
            QCOMPARE(e->text(), QStringLiteral("0"));
        choose(d->cbIspol_16, 0);
        QVERIFY(gsmShown(*m));
        for (QLineEdit *e : edits)
            QCOMPARE(e->text(), QStringLiteral("0"));
    }

    // Item 4 of family 2 is code 24. The choice adds its bit to the mode byte and keeps the
    // others, 0x01 becoming 0x21. Choosing it again must leave 0x21, so the bit is set rather than
    // toggled.
    void secondExtenderExecutionSelectsZentor()
    {
        m->ModeByte = 0x01;
        z->RadioGroupRadioExt->button(0)->click();
        openDialog();
        d->rdgSelectPPKO->button(2)->click();
        choose(d->cbIspol_15, 4);
        QCOMPARE(z->RadioGroupRadioExt->itemIndex(), 1);
        QCOMPARE(m->ModeByte, quint8(0x21));
        QVERIFY(!m->LaunchRavelin);
        choose(d->cbIspol_15, 4);
        QCOMPARE(m->ModeByte, quint8(0x21));
        QVERIFY(!m->LaunchRavelin);
    }

    // ------------------------------------------------ layout after an open

    void layoutAfterOpen_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("radioBefore"); // -1: as the first file left it
        QTest::addColumn<int>("ravelinBefore"); // -1: as the first file and the group left it
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("loops");
        QTest::addColumn<bool>("gsm");
        QTest::addColumn<bool>("ethernet");
        QTest::addColumn<int>("radioItem");
        QTest::addColumn<bool>("launchRavelin");
        QTest::addColumn<QString>("label");
        // Labels after an open differ from the dialog's: code 24 reads "Brivon-15/6 исп.Б" here
        // and "Brivon-15/6 Б" there. The unknown codes 0 and 255 keep the layout of the file
        // before, such as six loop pages without Ethernet after 24.
        QTest::newRow("34 after 28") << 28 << -1 << -1 << 34 << 8 << false << true << 0 << true << "Brivon-14 No modem";
        QTest::newRow("12 after 19") << 19 << -1 << -1 << 12 << 4 << true << true << 0 << true << "Brivon-14 PIC4520";
        QTest::newRow("24 on item 0") << 17 << 0 << -1 << 24 << 6 << true << false << 1 << false << "Brivon-15/6 исп.Б";
        // Opening a file with code 45 selects radio item 0, although choosing 45 in the dialog
        // selects item 1. From item 1 the group changes, its reaction runs and LaunchRavelin
        // becomes true. In the next row the group is on item 0 already, no reaction runs and the
        // false set beforehand stays.
        QTest::newRow("45 on item 1") << 17 << 1 << -1 << 45 << 4 << true << false << 0 << true << "Brivon-VOD4 исп. GSM";
        QTest::newRow("45 on item 0") << 17 << 0 << 0 << 45 << 4 << true << false << 0 << false << "Brivon-VOD4 исп. GSM";
        QTest::newRow("0 after 24") << 24 << -1 << -1 << 0 << 6 << true << false << 1 << false << "Не определен";
        QTest::newRow("255 after 34") << 34 << -1 << -1 << 255 << 8 << false << true << 0 << true << "Не определен";
        QTest::newRow("20 after 16") << 16 << -1 << -1 << 20 << 8 << true << false << 0 << true << "Brivon-15 исп.А";
    }
    void layoutAfterOpen()
    {
        QFETCH(int, before);
        QFETCH(int, radioBefore);
        QFETCH(int, ravelinBefore);
        QFETCH(int, code);
        QFETCH(int, loops);
        QFETCH(bool, gsm);
        QFETCH(bool, ethernet);
        QFETCH(int, radioItem);
        QFETCH(bool, launchRavelin);
        QFETCH(QString, label);
        openModel(before);
        if (radioBefore >= 0) {
            // Set from code: the group's reaction runs only when the item changes.
            z->RadioGroupRadioExt->setItemIndex(radioBefore);
        }
        // Set after the radio group, whose reaction to a changed item would otherwise overwrite
        // it.
        if (ravelinBefore >= 0)
            m->LaunchRavelin = ravelinBefore != 0;
        openModel(code);
        QCOMPARE(m->LabelTipPPKO->text(), label);
        QCOMPARE(loopPages(*m), loops);
        QVERIFY(gsm ? gsmShown(*m) : gsmRemoved(*m));
        QCOMPARE(tabShown(m->Network->PageControl1, m->Network->Ethernet), ethernet);
        QCOMPARE(z->RadioGroupRadioExt->itemIndex(), radioItem);
        QCOMPARE(m->LaunchRavelin, launchRavelin);
        // The record's mode byte comes back after the layout.
        QCOMPARE(m->ModeByte, quint8(0x01));
        // Unlike a choice in the dialog, an open keeps the record's texts, even for model 34 with
        // its GSM pages removed and for models without Ethernet.
        QCOMPARE(m->Network->EditAPN->text(), QStringLiteral("internet"));
        QCOMPARE(m->Network->EditPCN[3]->text(), QStringLiteral("100"));
    }

    void readOfModel18ShowsSixLoopPages()
    {
        SimHost host;
        QString error;
        QVERIFY2(host.start(&error), qPrintable(error));
        host.configure([](AdapterSim *s) {
            s->loadSamplePanel();
            // The answer is four hex pairs, 01 12 03 1E, that is 1, 18, 3 and 30: the same values
            // openModel() writes for code 18.
            s->setIdentAnswer(QByteArrayLiteral("0112031E\r"));
        });
        // Must be set before the new forms are built. Those from init() started without the port,
        // so they are dropped, and dropped before the ini file is deleted, so that nothing they
        // leave in it survives.
        qputenv(corvalde::kExtraPortsVariable, host.sim->portPath().toLocal8Bit());
        forms.reset();
        // A fresh start, whose port is the simulator's.
        QFile::remove(folder->filePath(QStringLiteral("Sentrel.ini")));
        forms = std::make_unique<SentrelForms>(setup());
        m = forms->MainForm;
        z = forms->ZentorForm;
        LineSync sync(&host, m->Port->ComPort, clock);
        m->ButtonRead->click();
        // The read goes on after click() returns; this runs the event loop until the last command
        // the simulator received ends in a dot, and only then are the results checked.
        QTRY_VERIFY(host.commands().endsWith('.'));
        QVERIFY(dialogs->messageTexts().isEmpty());
        QCOMPARE(m->LabelTipPPKO->text(), QStringLiteral("Brivon-14/6"));
        QCOMPARE(loopPages(*m), 6);
        QCOMPARE(z->RadioGroupRadioExt->itemIndex(), 0);
        QVERIFY(m->LaunchRavelin);
        // The forms close their port while host still exists; left to cleanup(), they would
        // outlive the simulator.
        forms.reset();
    }
};

CORVALDE_PROGRAM_TEST_MAIN(TestSentrelModels, ApplySentrelFont)
#include "tst_sentrel_models.moc"
