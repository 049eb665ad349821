/*
 * Puts one simulated panel through a complete session, where each stage relies on the one before.
 * init() starts the simulator and publishes its port before any form exists; the test then edits
 * the data through the main, zone and module windows. The saved file is first checked byte by byte
 * at fixed offsets and afterwards serves as the reference for the image written back at the end.
 * The list of shown messages grows through the whole session, so its size at the end also proves
 * that the later steps raised none.
 */
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <memory>

#include "common/serial/serialports.h"
#include "common/vcl/radiogroup.h"
#include "common/vcl/stringgrid.h"
#include "sentrel/forms/panelkeypanel.h"
#include "sentrel/forms/panelphonepanel.h"
#include "sentrel/forms/panelport.h"
#include "sentrel/tests/adaptertestkit.h"
#include "sentrel/tests/windowtestkit.h"
#include "sentrel/ui/sentrelforms.h"
#include "sentrel/ui/tformzones.h"
#include "sentrel/ui/tmainform.h"
#include "sentrel/ui/tzentorform.h"
#include "testing/sim/adapter/adaptersim.h"
#include "testing/support/scripteddialogs.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"

using corvalde::sim::AdapterSim;
using corvalde::testing::ScriptedDialogs;
using corvalde::testing::TempFolder;

// A whole working session with one panel: read it, edit a loop, a zone, an
// indicator, a key and a phone, save the settings, clear the panel, open the
// file again and write it back.
class TestSentrelRound : public QObject
{
    Q_OBJECT

    std::unique_ptr<TempFolder> folder;
    std::unique_ptr<SimHost> host;
    std::unique_ptr<ScriptedDialogs> dialogs;
    RecordingClock clock;

    // Dereferences folder, so it may be called only between init() and cleanup(); the clock is
    // handed out by address and outlives the forms.
    SentrelSetup setup() { return windowTestSetup(*folder, &clock); }
    // A write's last line when the panel has taken the whole image.
    const QString kWritten = QStringLiteral("Запись данных в память завершена");
    static QString lastLine(const TMainForm &form)
    {
        // Empty parts are skipped, so a line break at the end of the memo does not become the last
        // line.
        const QStringList lines = form.MemoDescription->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        return lines.isEmpty() ? QString() : lines.last().trimmed();
    }
    // Qt emits activated() only for a user's choice, not for setCurrentIndex(), so the helper
    // emits it by hand to reach handlers connected to that signal.
    static void choose(QComboBox *combo, int index)
    {
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }

private slots:
    void init()
    {
        folder = std::make_unique<TempFolder>();
        host = std::make_unique<SimHost>();
        QString error;
        QVERIFY2(host->start(&error), qPrintable(error));
        QByteArray image = AdapterSim::samplePanelImage();
        image[56] = char(0x80); // autonomous: the phone list is in use
        host->configure([image](AdapterSim *s) {
            s->loadSamplePanel();
            s->setImage(image);
            s->setKeyDelay(300);
        });
        dialogs = std::make_unique<ScriptedDialogs>();
        // The port path is known only once the simulator has started, and the forms built later in
        // the test must already find it here.
        qputenv(corvalde::kExtraPortsVariable, host->sim->portPath().toLocal8Bit());
    }
    void cleanup()
    {
        // Released in the reverse order of their making in init().
        dialogs.reset();
        host.reset();
        folder.reset();
        qunsetenv(corvalde::kExtraPortsVariable);
    }

    void readEditSaveClearOpenWrite()
    {
        SentrelForms forms(setup());
        TMainForm *main = forms.MainForm;
        TFormZones *zones = forms.FormZones;
        TZentorForm *zentor = forms.ZentorForm;
        LineSync sync(host.get(), main->Port->ComPort, clock);
        main->show();

        main->ButtonRead->click();
        // A full read ends with '.', so this waits in the event loop until the whole exchange is
        // over.
        QTRY_VERIFY(host->commands().endsWith('.'));
        QVERIFY(main->AutonomousMode);
        QCOMPARE(main->DeviceIdent.modelCode(), 17);

        // Loop 1 becomes "Тревожный снимаемый".
        main->Loop[0].RadioGroupSH->setItemIndex(1);

        // The panel has an output module at RS485 address 1, whose indicators 1 and 2 show zones 1 and 2.
        main->Button1->click();
        QVERIFY(zentor->chboxAdr[0]->isChecked());
        QCOMPARE(zentor->cmbAdr[0]->currentText(), QStringLiteral("ДГФ-6"));

        // Zone 2 takes loop 3; indicator 3 of address 1 shows zone 2.
        main->Button2->click();
        zones->activateWindow();
        // Activation arrives through the event loop, so it is awaited rather than checked at once.
        QTRY_VERIFY(zones->isActiveWindow());
        choose(zones->ZoneNmbComboBox, 1);
        zones->LoopBoxes[2]->click();
        QCheckBox *indicator = zones->findChild<QCheckBox *>(QStringLiteral("chbAdr1Ind3"));
        // Checked first because click() does nothing on a disabled box.
        QVERIFY(indicator->isEnabled());
        indicator->click();
        // The same byte is found in the saved file at 3168, the third of the six compared from
        // 3166.
        QCOMPARE(int(main->ModuleOptionsRecord.at(44)), 2);

        // An owner key for zone 2 in entry 5.
        main->Keys->Button3->click();
        QVERIFY(!main->Keys->GroupBox13->isHidden());
        // The entry is found by its text, so the test does not depend on its position in the list.
        main->Keys->ComboBoxKeyZones->setCurrentIndex(main->Keys->ComboBoxKeyZones->findText(QStringLiteral("2")));
        main->Keys->EditKeyNmb->setText(QStringLiteral("5"));
        main->Keys->KeyButtonAdd->click();
        QCOMPARE(dialogs->messageTexts(), QStringList{QStringLiteral("Ключ хоз. органа добавлен")});

        // A phone for the security notices of loop 1.
        main->Phones->Button6->click();
        main->Phones->NewPhoneEdit->setText(QStringLiteral("791234567891"));
        main->Phones->PhoneCheckBox[0]->setChecked(true);
        main->Phones->CheckBox4->setChecked(true);
        main->Phones->Button7->click();
        // Still the one message about the key: the phone was taken without any.
        QCOMPARE(dialogs->messageTexts().size(), 1);

        const QString path = folder->filePath(QStringLiteral("round.bin"));
        // The name is queued before the menu is triggered, as the dialog is answered from the
        // queue while the command runs.
        dialogs->pushFileName(path);
        main->MainMenuSaveFile->trigger();
        QFile saved(path);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray file = saved.readAll();
        saved.close();
        QCOMPARE(file.size(), 8192 + 16);
        // The edits, at their places in the record.
        QVERIFY(file.at(8) & 0x01);                                        // loop 1 alarm type
        // Each zone is a four-byte set of loops, low byte first: 03 is loops 1 and 2, 04 is bit 2,
        // loop 3.
        QCOMPARE(file.mid(57, 8).toHex(), QByteArray("0300000004000000"));  // zones 1 and 2
        QCOMPARE(int(file.at(3129) & 0x01), 1);                            // output module 1
        QCOMPARE(file.mid(3166, 6).toHex(), QByteArray("010202000000"));    // indicator 3 of address 1 added
        // Key entries take nine bytes, so entry 5 starts at 185 + 9 * 4 = 221.
        QCOMPARE(file.mid(185 + 9 * 4, 9).toHex(), QByteArray("7ca1b2c3d4e5f60122"));
        // The twelve digits are packed two to a byte, 79 12 34 56 78 91; the last four bytes are
        // the loop set with bit 0 for loop 1.
        QCOMPARE(file.mid(2783, 11).toHex(), QByteArray("79123456789102" "01000000"));
        QVERIFY(file.mid(3241, 8192 - 3241) == QByteArray(8192 - 3241, '\0'));
        // "0111031E": the identification read from the panel.
        QCOMPARE(file.right(16).toHex(), QByteArray("01000000" "11000000" "03000000" "1e000000"));

        main->MainMenuClearEEPROM->trigger();
        QVERIFY2(lastLine(*main) == kWritten, qPrintable(main->MemoDescription->toPlainText()));
        QVERIFY(host->image() == QByteArray(8192, '\0'));
        // The mode byte at 56 is now zero like the rest, so the autonomous mode set by the read is
        // gone.
        QVERIFY(!main->AutonomousMode);

        dialogs->pushFileName(path);
        main->MainMenuOpenFile->trigger();
        QVERIFY(main->AutonomousMode);
        QCOMPARE(main->Phones->StringGrid2->cells(0, 2), QStringLiteral("+791234567891"));

        main->ButtonWrite->click();
        QVERIFY2(lastLine(*main) == kWritten, qPrintable(main->MemoDescription->toPlainText()));
        // The last 16 bytes of the file are the identification, which is no part of the panel's
        // memory.
        QVERIFY(host->image() == file.left(8192));
        QCOMPARE(dialogs->messageTexts().size(), 1);
        QVERIFY(!main->Port->ComPort->isOpen());
    }
};

CORVALDE_PROGRAM_TEST_MAIN(TestSentrelRound, ApplySentrelFont)
#include "tst_sentrel_round.moc"
