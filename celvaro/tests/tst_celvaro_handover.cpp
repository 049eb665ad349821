/*
 * Drives the Celvaro windows against a simulated device and checks the bytes that arrive there.
 * init() starts the simulator with a sample communicator, sets the current folder and the
 * environment, and builds the forms last; cleanup() takes the forms down before the simulator and
 * folders they use. The loop and zone tests read the device, edit through the widgets, write, and
 * compare the simulator's image with offsets worked out from the record's layout. The hand-over
 * tests start a stub program from the radio loops window and compare the commands sent, the waits
 * on the recording clock and the stub's own report.
 */
#include <QCheckBox>
#include <QDir>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <memory>

#include "celvaro/celvaroforms.h"
#include "celvaro/communicatorrecord.h"
#include "celvaro/configfile.h"
#include "celvaro/filekey.h"
#include "celvaro/tformgrzone.h"
#include "celvaro/zonetable.h"
#include "celvaro/tformzones.h"
#include "celvaro/tmainform.h"
#include "celvaro/tzentorform.h"
#include "common/serial/serialports.h"
#include "common/core/suitefolder.h"
#include "common/vcl/radiogroup.h"
#include "common/vcl/stringgrid.h"
#include "sentrel/forms/panelkeypanel.h"
#include "sentrel/forms/panelport.h"
#include "sentrel/forms/tfrmwarning.h"
#include "sentrel/tests/adaptertestkit.h"
#include "sentrel/tests/handovertestkit.h"
#include "testing/sim/adapter/adaptersim.h"
#include "testing/support/scripteddialogs.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"

using corvalde::sim::AdapterSim;
using corvalde::testing::ScriptedDialogs;
using corvalde::testing::TempFolder;

namespace {

// Length of the record. The zone table ends exactly here: 4377 + 32 entries of 5 bytes = 4537.
constexpr int kRecord = 4537;
// Start of the blocks for loop groups 2 to 8; group 1 is checked at offsets outside them. Group g
// starts at kBlocks + kBlock * (g - 2), so group 3 is at 3363 and group 8 at 4208.
constexpr int kBlocks = 3194;
// Seven blocks of this size run from 3194 up to 4377, where the zone table begins.
constexpr int kBlock = 169;

// setCurrentIndex() does not emit activated(), which Qt keeps for a choice by the user, so the
// signal is sent by hand for the handlers that listen to it. It goes out even if the index was
// already current.
void choose(QComboBox *combo, int index)
{
    combo->setCurrentIndex(index);
    emit combo->activated(index);
}

// Reads the 32-bit mask at an offset. Loop n is bit n - 1: loop 6 is 0x20, loop 32 is 0x80000000.
quint32 word(const QByteArray &bytes, int offset)
{
    return celvaro::mask(bytes, offset);
}

} // namespace

// The communicator's radio loops and zones on their way to the device, and
// the hand-over of its line to the radio configurator.
class TestCelvaroHandover : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempFolder> folder;
    std::unique_ptr<StubSuite> stub;
    QString startFolder;
    std::unique_ptr<SimHost> host;
    std::unique_ptr<ScriptedDialogs> dialogs;
    std::unique_ptr<CelvaroForms> forms;
    RecordingClock clock;
    std::unique_ptr<LineSync> sync; // follows the clock

    // The settings file lies in the test's own temporary folder, and the system's port list is
    // empty, so real ports of the machine do not get into the test. The clock is shared with
    // LineSync and outlives the forms.
    CelvaroSetup setup()
    {
        CelvaroSetup s;
        s.IniFileName = folder->filePath(QStringLiteral("Celvaro.ini"));
        s.SystemPorts = [] { return QStringList(); };
        s.Clock = &clock;
        s.Terminate = [] {};
        return s;
    }
    // The forms afresh; the clock's shortened waits last until the simulator has answered their port.
    void makeForms()
    {
        // LineSync was given a pointer to the old forms' port, so it goes first. The old forms are
        // destroyed before the new ones are built; assigning directly would have both sets alive
        // for a moment.
        sync.reset();
        forms.reset();
        forms = std::make_unique<CelvaroForms>(setup());
        sync = std::make_unique<LineSync>(host.get(), forms->MainForm->Port->ComPort, clock);
    }
    void read()
    {
        host->configure([](AdapterSim *s) { s->clearRequests(); });
        // The count is taken before the click, and the read counts as finished once one more '.'
        // has reached the simulator. QTRY_COMPARE keeps the event loop running meanwhile.
        const int dots = host->commands().count('.');
        forms->MainForm->ButtonRead->click();
        QTRY_COMPARE(host->commands().count('.'), dots + 1);
    }
    void write()
    {
        // Filling the image with 'x' first makes any byte the write leaves out visible in later
        // comparisons, instead of leaving the sample's old value there.
        host->configure([](AdapterSim *s) { s->setImage(QByteArray(AdapterSim::kImageSize, 'x')); });
        forms->MainForm->ButtonWrite->click();
        QVERIFY2(forms->MainForm->MemoDescription->toPlainText().contains(QStringLiteral("Запись данных в память завершена")),
                 qPrintable(dialogs->messageTexts().join(QLatin1Char('/'))));
    }
    // Ticks loop k of a group in the radio loops window and shows it.
    void useLoop(int group, int k)
    {
        TZentorForm *z = forms->ZentorForm;
        z->selectNode(group);
        z->ChListBoxRadioSH->setCurrentRow(k - 1);
        // The row is made current before it is ticked. Rows and CurrentLoop count from 0 while
        // loops count from 1, so loop 6 is row 5.
        z->ChListBoxRadioSH->item(k - 1)->setCheckState(Qt::Checked);
        QCOMPARE(z->CurrentLoop, k - 1);
    }

private slots:
    void init()
    {
        // Remembered before the current folder changes, so that cleanup() can go back to it.
        startFolder = QDir::currentPath();
        folder = std::make_unique<TempFolder>();
        stub = std::make_unique<StubSuite>();
        corvalde::setSuiteFolder(stub->suite.path());
        // The started program runs in our current folder.
        QVERIFY(QDir::setCurrent(stub->work.path()));
        host = std::make_unique<SimHost>();
        QString error;
        QVERIFY2(host->start(&error), qPrintable(error));
        host->configure([](AdapterSim *s) { s->loadSampleCommunicator(); });
        dialogs = std::make_unique<ScriptedDialogs>();
        clock.waits.clear();
        // The simulator's port is made known through the environment and to the stub before the
        // forms are built, since the setup offers no system ports.
        qputenv(corvalde::kExtraPortsVariable, host->sim->portPath().toLocal8Bit());
        stub->setPort(host->sim->portPath());
        makeForms();
    }
    void cleanup()
    {
        sync.reset();
        forms.reset();
        dialogs.reset();
        host.reset();
        // Leaves the stub's working folder before stub.reset(); some systems refuse to delete a
        // folder that is a process's current one.
        QDir::setCurrent(startFolder);
        corvalde::setSuiteFolder(QString());
        stub.reset();
        folder.reset();
        qunsetenv(corvalde::kExtraPortsVariable);
    }

    void loopGroupsAndZonesReachTheDevice()
    {
        read();
        TMainForm *main = forms->MainForm;
        TZentorForm *z = forms->ZentorForm;
        main->Button1->click();

        // Group 1, loop 6: relay 2 for "255".
        useLoop(1, 6);
        z->cbRadioRele2->click();
        choose(z->cbShlfRele2Time, 8);
        // Group 3, loop 5: relay 1 for 60 s; group 8, loop 32: "Тревожный снимаемый".
        useLoop(3, 5);
        z->cbRadioSound->click();
        choose(z->cbShlfZTime, 1);
        useLoop(8, 32);
        z->RadioGroupRadioSH->button(1)->click();

        // Zone 2 of group 3 with loop 5; address 8 indicator 4 shows zone 2.
        TFormZones *zones = forms->FormZones;
        main->Button2->click();
        zones->TrVwZonesSHS->setCurrentItem(zones->TrVwZonesSHS->topLevelItem(0)->child(2));
        choose(zones->ZoneNmbComboBox, 1);
        zones->CheckBoxes[4]->click();
        // Unticked first, so that the click is sure to end in the ticked state whatever the sample
        // held for this indicator.
        zones->chbAdrInd[7][3]->setChecked(false);
        zones->chbAdrInd[7][3]->click();

        write();
        QVERIFY(dialogs->messageTexts().isEmpty());
        const QByteArray image = host->image();
        // The write covers the image beyond the record too: the 'x' put there by write() must have
        // become zeros.
        QCOMPARE(image.mid(kRecord), QByteArray(AdapterSim::kImageSize - kRecord, '\0'));
        for (int n = 1; n <= 7; ++n)
            QCOMPARE(image.mid(kBlocks + kBlock * (n - 1), kBlock).toHex(), main->Side.ExtenderLoops.mid(kBlock * (n - 1), kBlock).toHex());
        // Group 1 has its loop mask at 0 and its relay 2 mask at 3125. The relay times follow at
        // 3129, one byte per loop, so loop 6 is at 3129 + 5.
        QVERIFY(word(image, 0) & 0x20);
        QVERIFY(word(image, 3125) & 0x20);
        // The cast matters where char is signed: the byte would otherwise compare as -1 and not as
        // 255.
        QCOMPARE(quint8(image.at(3129 + 5)), quint8(255));
        // Within a block the loop mask is at 0, the relay 1 mask at 89 and the relay 1 times at
        // 93. Loop 5 is bit 0x10 and its time is at 93 + 4.
        const int g3 = kBlocks + kBlock;
        QVERIFY(word(image, g3) & 0x10);
        QVERIFY(word(image, g3 + 4) & 0x10);
        QVERIFY(word(image, g3 + 89) & 0x10);
        QCOMPARE(quint8(image.at(g3 + 93 + 4)), quint8(60));
        const int g8 = kBlocks + kBlock * 6;
        // The type chosen for loop 32 moves its bit to the mask at 8, and the mask at 4 must no
        // longer have it. Loop 5 of group 3, whose type was left alone, has its bit in the mask at
        // 4.
        QVERIFY(word(image, g8) & 0x80000000u);
        QVERIFY(word(image, g8 + 8) & 0x80000000u);
        QVERIFY(!(word(image, g8 + 4) & 0x80000000u));
        // A zone entry is a kind byte and a little-endian loop mask. Zone 2 is the second entry:
        // kind 03 for group 3, then 0x10 for loop 5.
        QCOMPARE(image.mid(4377 + 5, 5).toHex(), QByteArray("0310000000"));
        // Four indicator bytes per address: address 8, indicator 4 is at 3161 + 4 * 7 + 3 = 3161 +
        // 31, and holds the zone's number.
        QCOMPARE(quint8(image.at(3161 + 31)), quint8(2));
    }

    // The installer's whole round: read, edit, save, open, write.
    void readEditSaveOpenWrite()
    {
        host->configure([](AdapterSim *s) {
            s->setKeyCode(QByteArray::fromHex("01a1b2c3d4e5f677"));
            s->setKeyDelay(100);
        });
        read();
        TMainForm *main = forms->MainForm;
        TZentorForm *z = forms->ZentorForm;
        main->Button1->click();
        useLoop(2, 3);
        z->cbRadioRele2->click();
        choose(z->cbShlfRele2Time, 8);
        useLoop(4, 10);
        z->RadioGroupRadioSH->button(2)->click();

        TFormZones *zonesForm = forms->FormZones;
        main->Button2->click();
        const auto loopZone = [zonesForm](int group, int zone, int loop) {
            zonesForm->TrVwZonesSHS->setCurrentItem(zonesForm->TrVwZonesSHS->topLevelItem(0)->child(group - 1));
            choose(zonesForm->ZoneNmbComboBox, zone - 1);
            zonesForm->CheckBoxes[size_t(loop - 1)]->click();
        };
        // Zones 30 and 31 must be free (kind 0) in the sample, or the entries checked in the file
        // below could hold more than what is set here.
        QCOMPARE(celvaro::zones::kind(main->Side.ZoneTable, 30), quint8(0));
        QCOMPARE(celvaro::zones::kind(main->Side.ZoneTable, 31), quint8(0));
        loopZone(2, 30, 3);
        loopZone(4, 31, 10);
        QCheckBox *indicator = zonesForm->chbAdrInd[2][2]; // address 3 carries a unit
        indicator->setChecked(false);
        indicator->click();
        // Address 3, indicator 3 is at 37 + 4 * 2 + 2. It takes zone 31 because loopZone() chose
        // that one last.
        QCOMPARE(quint8(main->Side.ExtraSettingsRecord.at(37 + 8 + 2)), quint8(31));

        // A group zone of zones 30 and 31, under the first free number.
        zonesForm->FormActivate();
        corvalde::vcl::StringGrid *grid = zonesForm->StringGridZones;
        // The handler is called with a point inside the last row, which makes that row the menu's
        // subject. The menu it opens is then hidden and its action triggered directly.
        zonesForm->StringGridZonesContextPopup(grid->visualRect(grid->model()->index(grid->rowCount() - 1, 1)).center());
        zonesForm->PopMenuZone->hide();
        zonesForm->SubMnuCrtGrZone->trigger();
        TFormGrZone *grZone = forms->FormGrZone;
        grZone->FormActivate();
        // GroupZoneIndex counts from 0, zone numbers from 1. The number is noted before saving so
        // that the entry can be found afterwards.
        const int groupZone = grZone->GroupZoneIndex + 1;
        grZone->CheckBoxes[29]->click();
        grZone->CheckBoxes[30]->click();
        grZone->btnSave->click();
        QCOMPARE(celvaro::zones::kind(main->Side.ZoneTable, groupZone), quint8(0x80));
        // Kind 0x80 marks a group zone, whose mask names zones instead of loops: zone 30 is
        // 0x20000000, zone 31 is 0x40000000, together 0x60000000.
        QCOMPARE(celvaro::zones::members(main->Side.ZoneTable, groupZone), 0x60000000u);

        // An owner key for zone 30.
        main->Keys->Button3->click();
        main->Keys->RadioButtonNewKeyHost->click();
        main->Keys->EditKeyNmb->setText(QStringLiteral("9"));
        main->Keys->ComboBoxKeyZones->setEditText(QStringLiteral("30"));
        main->Keys->KeyButtonAdd->click();
        // The list holds every message since init(), so this also shows that the earlier edits
        // raised none.
        QCOMPARE(dialogs->messageTexts(), QStringList{QStringLiteral("Ключ хоз. органа добавлен")});

        const QString path = folder->filePath(QStringLiteral("round"));
        dialogs->pushFileName(path);
        main->MainMenuSaveFile->trigger();
        QFile file(path + QStringLiteral(".cfg"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray record;
        sentrel::DeviceIdent ident;
        QCOMPARE(celvaro::ConfigFile::decode(file.readAll(), celvaro::FileKey::fromText(QString::fromLatin1(celvaro::FileKey::kDefaultText)),
                                             &record, &ident),
                 celvaro::ConfigFile::Done);
        // Group 2 is the first block. Its relay 2 times start at 137, so loop 3 is at 137 + 2.
        QCOMPARE(record.mid(3194 + 169 * 0 + 137 + 2).left(1).toHex(), QByteArray("ff"));
        QCOMPARE(record.mid(4377 + 5 * 29, 5).toHex(), QByteArray("0204000000"));
        // Loop 10 is bit 9, 0x200, which in little-endian order is 00 02 00 00 after the kind byte
        // 04.
        QCOMPARE(record.mid(4377 + 5 * 30, 5).toHex(), QByteArray("0400020000"));

        // Opened into a program that has seen nothing of it.
        makeForms();
        dialogs->clear();
        dialogs->pushFileName(path + QStringLiteral(".cfg"));
        forms->MainForm->MainMenuOpenFile->trigger();
        QCOMPARE(forms->MainForm->Side.ZoneTable, record.mid(4377, 160));
        write();
        QVERIFY(dialogs->messageTexts().isEmpty());
        QCOMPARE(host->image().toHex(), (record + QByteArray(AdapterSim::kImageSize - record.size(), '\0')).toHex());
    }

    void unknownZoneKindFromTheDevice()
    {
        QByteArray image = AdapterSim::sampleCommunicatorImage();
        // Kind byte of zone 5, set to a value that is neither free, one of the groups 1 to 8, nor
        // a group zone.
        image[4377 + 5 * 4] = char(0x33);
        host->configure([image](AdapterSim *s) { s->setImage(image); });
        read();
        TFormZones *zonesForm = forms->FormZones;
        forms->MainForm->Button2->click();
        zonesForm->FormActivate();
        corvalde::vcl::StringGrid *grid = zonesForm->StringGridZones;
        int row = -1;
        for (int r = 1; r < grid->rowCount(); ++r) {
            if (grid->cells(0, r) == QLatin1String("5"))
                row = r;
        }
        QVERIFY(row > 0);
        // An unknown kind is shown as its plain decimal number: 0x33 is 51.
        QCOMPARE(grid->cells(1, row), QStringLiteral("51"));
        zonesForm->StringGridZonesContextPopup(grid->visualRect(grid->model()->index(row, 2)).center());
        zonesForm->PopMenuZone->hide();
        // The menu treats such a zone as an ordinary one: it can be deleted, but is not offered
        // the group zone commands.
        QVERIFY(zonesForm->MnuZone->menuAction()->isEnabled());
        QVERIFY(!zonesForm->MnuGrpZone->menuAction()->isEnabled());
        TFormGrZone *grZone = forms->FormGrZone;
        zonesForm->SubMnuCrtGrZoneClick();
        grZone->FormActivate();
        QVERIFY(!grZone->CheckBoxes[4]->isEnabled());
        // Zone 5 is bit 4, 0x10. It must be missing from the selectable set as well as having its
        // box disabled.
        QVERIFY(!(grZone->SelectableSet & 0x10));
        grZone->btnCancel->click();
        zonesForm->SubMnuDelZone->trigger();
        QCOMPARE(celvaro::zones::kind(forms->MainForm->Side.ZoneTable, 5), quint8(0));
        write();
        // Deleting clears the whole entry, the loop mask included, and not just the kind byte.
        QCOMPARE(host->image().mid(4377 + 5 * 4, 5), QByteArray(5, '\0'));
    }

    void handsTheLineToTheRadioConfigurator()
    {
        QVERIFY(stub->install(QStringLiteral("configurator.exe")));
        QVERIFY(stub->install(QStringLiteral("Tollend.exe")));
        qputenv("CORVALDE_STUB_SEND", "ping");
        TMainForm *main = forms->MainForm;
        main->Button1->click();
        // Whatever the mode byte and the flag say, the communicator's radio goes to Ravelin.
        main->ModeByte = 0x20;
        main->LaunchRavelin = 0;
        // Drops the waits recorded while the forms were built, so the list below belongs to the
        // hand-over alone.
        clock.waits.clear();
        // Must exist before the click: the prompt has been answered by the time click() returns.
        PromptAnswerer answerer(forms->frmWarning);
        forms->ZentorForm->Button1->click();
        QCOMPARE(host->commands(), QByteArray("HHHHHHX"));
        QCOMPARE(clock.waits, (QVector<int>{100, 100, 100, 100, 100, 3000, 1000}));
        // The stub's report shows that configurator.exe was the program started, though
        // Tollend.exe is installed beside it, and that it could open the same port. "sent 4" is
        // the length of "ping".
        QCOMPARE(stub->record(), (QStringList{QStringLiteral("start ") + corvalde::ProcessStart::programFileName(QStringLiteral("configurator.exe")),
                                              QStringLiteral("cwd ") + stub->work.path(), QStringLiteral("args 0"),
                                              QStringLiteral("port ") + host->sim->portPath(), QStringLiteral("opened"),
                                              QStringLiteral("sent 4"), QStringLiteral("end")}));
        // The stub's bytes pass through the simulator on their own time, so this is polled.
        QTRY_COMPARE(host->get<QByteArray>([this] { return host->sim->passThroughBytes(); }), QByteArray("ping"));
        QVERIFY(!main->Port->ComPort->isOpen());
        QCOMPARE(main->MemoDescription->toPlainText().split(QLatin1Char('\n')).count(QStringLiteral("Настройка радиошлейфов")), 1);
        QCOMPARE(answerer.texts, QStringList{QStringLiteral("\n\n               ПЕРЕЗАПУСТИТЕ ПРИБОР\n(Кнопка Reset находится на плате прибора)")});
        QVERIFY(dialogs->asked().isEmpty());
    }

    void startFailuresStillAskForTheRestart_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << false << QStringLiteral("Ошибка - файл configurator.exe не найден");
        QTest::newRow("may not run") << true
                                     << QStringLiteral("Ошибка - Требуется запуск ПО Celvaro.exe от имени Администратора");
    }
    void startFailuresStillAskForTheRestart()
    {
        QFETCH(bool, installed);
        QFETCH(QString, message);
        // The second argument installs the file so that it is found but cannot be started.
        if (installed)
            QVERIFY(stub->install(QStringLiteral("configurator.exe"), false));
        QVERIFY(stub->install(QStringLiteral("Tollend.exe")));
        forms->MainForm->Button1->click();
        PromptAnswerer answerer(forms->frmWarning);
        forms->ZentorForm->Button1->click();
        QCOMPARE(dialogs->messageTexts(), QStringList{message});
        QCOMPARE(answerer.texts.size(), 1);
        // Nothing was started, yet the device has already had the full hand-over sequence, which
        // is why the restart prompt must still appear.
        QVERIFY(stub->record().isEmpty());
        QCOMPARE(host->commands(), QByteArray("HHHHHHX"));
        QVERIFY(!forms->MainForm->Port->ComPort->isOpen());
    }
};

CORVALDE_PROGRAM_TEST_MAIN(TestCelvaroHandover, ApplyCelvaroFont)
#include "tst_celvaro_handover.moc"
