/*
 * Drives the program's real forms against a simulated adapter that holds an 8192-byte communicator
 * image. The fixture is started before each test and stopped after it, and the tests look at what
 * it gathers: the simulator's commands and image, the message boxes, the pauses and the number of
 * terminations. Most device tests set an image or a fault, read through the form's button, and
 * then compare the controls and the raw record; those that write go on to compare the simulator's
 * image. Tests of start-up and of the type dialog build the complete CelvaroForms, while others
 * need a main form alone.
 */
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>

#include <memory>

#include "celvaro/celvaroforms.h"
#include "celvaro/taboutform.h"
#include "celvaro/tformgrzone.h"
#include "celvaro/tformzones.h"
#include "celvaro/tmainform.h"
#include "celvaro/tselectppkoform.h"
#include "celvaro/tstartform.h"
#include "celvaro/ttstbviform.h"
#include "celvaro/tzentorform.h"
#include "common/core/suitefolder.h"
#include "common/serial/serialports.h"
#include "common/vcl/clicklabel.h"
#include "common/vcl/radiogroup.h"
#include "common/vcl/statusbar.h"
#include "common/vcl/stringgrid.h"
#include "sentrel/exchange/comport.h"
#include "sentrel/forms/paneldevicesettings.h"
#include "sentrel/forms/panelkeypanel.h"
#include "sentrel/forms/panelmodes.h"
#include "sentrel/forms/panelnetworkpages.h"
#include "sentrel/forms/panelphonepanel.h"
#include "sentrel/forms/panelport.h"
#include "sentrel/forms/tfrmextunit.h"
#include "sentrel/forms/tfrmwarning.h"
#include "sentrel/tests/adaptertestkit.h"
#include "sentrel/tests/lostportkit.h"
#include "sentrel/tests/panelwindowfixture.h"
#include "testing/sim/adapter/adaptersim.h"
#include "testing/support/clippedtexts.h"
#include "testing/support/scripteddialogs.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"
#include "testing/support/windowfit.h"

using corvalde::sim::AdapterSim;

namespace {

// Length in bytes of the form's DeviceConfig, offsets 0 to 4536. It is shorter than the 8192-byte
// memory, and a write fills the rest with zeros.
constexpr int kRecord = 4537;

// Differs from the next constant only in its first letter, Latin here and Cyrillic there. The two
// look alike but do not compare equal, and autonomousReadTwice depends on that, so neither may be
// retyped to match the other.
const QString kAutonomousLatin = QStringLiteral("Aвтономный режим");
const QString kAutonomous = QStringLiteral("Автономный режим");
const QString kWrongType = QStringLiteral("Не верный тип ППКО");
// One word where kWrongType has two. An unsuitable device type gives both spellings as two
// messages, so they must stay distinct.
const QString kWrongTypeLayout = QStringLiteral("Неверный тип ППКО");
// The line breaks and the leading spaces belong to the message and are compared exactly.
const QString kGroupZonesWarning = QStringLiteral("Функция групповых зон недоступна для текущего ПО VOD4\n"
                                                  "     Необходимо ПО версии 2 модификации 1 и выше\n"
                                                  "                  Обновите ПО VOD4");

// Byte 56 of the image is the operating mode, which a read puts into the form's ModeByte. Bit 7
// (0x80) stands for autonomous mode and bit 6 (0x40) for no SIM: 0x81 ticks the first box, 0xC1
// both.
QByteArray communicatorWithMode(quint8 mode)
{
    QByteArray image = AdapterSim::sampleCommunicatorImage();
    image[56] = char(mode);
    return image;
}

// What the communicator receives: the record, then zeros.
QByteArray writtenImage(const QByteArray &read)
{
    // 4537 bytes as read and 3655 zeros make up the full 8192.
    return read.left(kRecord) + QByteArray(8192 - kRecord, '\0');
}

// Empty lines are dropped, so last() gives the last line with text even when the memo ends in a
// line break.
QStringList memoLines(const TMainForm &form)
{
    return form.MemoDescription->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Keeps the order of the pauses and drops the zero ones, so a test can compare the sequence of
// real delays by position.
QVector<int> nonZero(const QVector<int> &waits)
{
    QVector<int> out;
    for (int w : waits) {
        if (w != 0)
            out.append(w);
    }
    return out;
}

} // namespace

// host, clock, dialogs, folder, sync and terminated, as well as setup(), makeForm() and iniText(),
// are inherited from PanelWindowFixture. QObject has to stay the first base, since moc requires
// it.
class TestCelvaroWindow : public QObject, public PanelWindowFixture<TMainForm>
{
    Q_OBJECT

public:
    TestCelvaroWindow() : PanelWindowFixture(QStringLiteral("Celvaro.ini")) {}

private:
    // Sets what the next read will find. Image and identification answer are captured by value, so
    // the callback does not depend on the caller's arguments, and both change in one configure
    // call.
    void useImage(const QByteArray &image, const QByteArray &ident = AdapterSim::sampleCommunicatorIdentAnswer())
    {
        host->configure([image, ident](AdapterSim *s) {
            s->setImage(image);
            s->setIdentAnswer(ident);
        });
    }
    // Performs one complete read through the form's button and returns when the simulator's log
    // shows its end. The fixture's clock has to follow this form's port first, or the pauses of
    // the exchange would not be under the test's control.
    void read(TMainForm &form)
    {
        // A form of a CelvaroForms comes without the clock following its port.
        if (!sync || !sync->follows(form.Port->ComPort))
            follow(form);
        host->configure([](AdapterSim *s) { s->clearRequests(); });
        // Counted after the clearing and before the click, so it does not matter what the log
        // still holds. A '.' closes a read's commands, as in "HHHIR.", and exactly one more is
        // awaited.
        const int dots = host->commands().count('.');
        form.ButtonRead->click();
        QTRY_COMPARE(host->commands().count('.'), dots + 1);
    }

private slots:
    // A failure here keeps the test functions from running; unlike the screen tests, this class
    // does not skip when the size cannot be set.
    void initTestCase() { QVERIFY(corvalde::testing::setScreenSize(corvalde::testing::kSmallScreen)); }

    // Runs before each data row as well, so a test that wants another image, identification or
    // fault has to set it in its own body.
    void init() { startFixture([](AdapterSim *s) { s->loadSampleCommunicator(); }); }
    void cleanup() { stopFixture(); }

    // ------------------------------------------------------------ start-up

    void firstStartInEmptyFolder()
    {
        // Unset before the forms are built, so that a port named in the environment has no part in
        // the start; the checks below expect COM1.
        qunsetenv(corvalde::kExtraPortsVariable);
        CelvaroForms forms(setup());
        QCOMPARE(forms.StartForm->windowTitle(), QStringLiteral("Конфигуратор Brivon-VOD4 V2  Версия 2.1.1"));
        QVERIFY(forms.StartForm->isVisible());
        QVERIFY(!forms.MainForm->isVisible());
        QCOMPARE(forms.StartForm->memTipPKO->toPlainText().split('\n').value(1),
                 QStringLiteral("      \"Brivon-VOD4\" всех исп. V2  "));
        // The start writes the port alone. The other five settings appear in the file only after
        // the main window has closed, as the last check shows.
        QCOMPARE(iniText(), QStringLiteral("[ComPort]\r\nPort=COM1\r\n"));
        const QStringList panels{QStringLiteral("COM: COM1"), QStringLiteral("Скорость обмена: 57600"),
                                 QStringLiteral("Бит: 8"),    QStringLiteral("Четность: None"),
                                 QStringLiteral("Стоп бит: 1"), QStringLiteral("Упр. потоком: None")};
        for (int i = 0; i < panels.size(); ++i)
            QCOMPARE(forms.MainForm->StsBarMain->panelText(i), panels.at(i));
        QCOMPARE(forms.MainForm->LabelInfoCOM->text(), QStringLiteral("COM1"));
        QCOMPARE(forms.MainForm->Keys->StringGridKeys->cells(1, 0), QStringLiteral("Тип ключа"));
        QCOMPARE(forms.MainForm->Phones->StringGrid2->cells(0, 0), QStringLiteral("Номер"));
        // A new record is 0x0f followed by 4536 zeros, 4537 bytes together. The decoded loop
        // options start with the same byte.
        QCOMPARE(forms.MainForm->DeviceConfig, QByteArray(1, '\x0f') + QByteArray(kRecord - 1, '\0'));
        QCOMPARE(forms.MainForm->Side.LoopOptionsRecord.left(4), QByteArray::fromHex("0f000000"));

        // Leaving the start window by its OK button opens the main window and must not end the
        // program. From then on closing the main window does, exactly once.
        forms.StartForm->btmOkStartForm->click();
        QVERIFY(!forms.StartForm->isVisible());
        QVERIFY(forms.MainForm->isVisible());
        QVERIFY(forms.MainForm->isEnabled());
        QCOMPARE(terminated, 0);
        forms.MainForm->close();
        QCOMPARE(terminated, 1);
        QCOMPARE(iniText(), QStringLiteral("[ComPort]\r\nPort=COM1\r\nBaudRate=57600\r\nStopBits=1\r\nDataBits=8\r\n"
                                           "Parity=None\r\nFlowControl=None\r\n"));
    }

    // Closed by its close box instead of OK, the start window terminates the program without
    // showing the main window.
    void startWindowCloseEndsTheProgram()
    {
        CelvaroForms forms(setup());
        forms.StartForm->close();
        QCOMPARE(terminated, 1);
        QVERIFY(!forms.MainForm->isVisible());
    }

    void formsInOrder()
    {
        CelvaroForms forms(setup());
        QCOMPARE(forms.MainForm->windowTitle(), QStringLiteral("Конфигуратор Brivon-VOD4 v2 (версия 2.1.1)"));
        QCOMPARE(forms.FormZones->windowTitle(), QStringLiteral("Програмирование зон"));
        QCOMPARE(forms.ZentorForm->windowTitle(), QStringLiteral("Настройка параметров внешних шлейфов"));
        QCOMPARE(forms.AboutForm->windowTitle(), QStringLiteral("О программе Celvaro"));
        QCOMPARE(forms.frmWarning->windowTitle(), QStringLiteral("ВНИМАНИЕ!"));
        QCOMPARE(forms.FrmExtUnit->windowTitle(), QStringLiteral("Подключение внешних устройств"));
        QCOMPARE(forms.SelectPPKOForm->windowTitle(), QStringLiteral("Выбор типа ППКО"));
        QCOMPARE(forms.FormGrZone->windowTitle(), QStringLiteral("Настройка групповых зон"));
        // The trailing space is part of the title.
        QCOMPARE(forms.TstBviForm->windowTitle(), QStringLiteral("Тест БВИ-УД "));
        QCOMPARE(forms.AboutForm->lblVerPO->text(), QStringLiteral("2.1.1"));
        forms.MainForm->N4->trigger();
        QVERIFY(forms.AboutForm->isVisible());
        QVERIFY(!forms.AboutForm->isModal());
    }

    // What a read fills in scrolls inside the window; the window keeps its size.
    void windowKeepsItsSizeAfterARead()
    {
        CelvaroForms forms(setup());
        forms.StartForm->btmOkStartForm->click();
        // The size is taken only after the window is on the screen, because showing it can still
        // change the layout. A size taken earlier could differ without any read.
        QVERIFY(QTest::qWaitForWindowExposed(forms.MainForm));
        const QSize before = forms.MainForm->size();
        read(*forms.MainForm);
        QTest::qWait(50); // the layouts' posted requests
        QCOMPARE(forms.MainForm->size(), before);
    }

    void textsFitTheirControls()
    {
        CelvaroForms forms(setup());
        // Read before the texts are measured, so that the values from the device are measured
        // along with the fixed labels.
        read(*forms.MainForm);
        forms.StartForm->btmOkStartForm->click();
        QVERIFY(QTest::qWaitForWindowExposed(forms.MainForm));
        // Results from the three windows are collected in one list, and a failure names all the
        // clipped texts together.
        QStringList clipped = corvalde::testing::clippedTexts(forms.MainForm);
        forms.MainForm->MainMenuTypeDevice->trigger();
        clipped += corvalde::testing::clippedTexts(forms.SelectPPKOForm);
        forms.AboutForm->show();
        clipped += corvalde::testing::clippedTexts(forms.AboutForm);
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QStringLiteral(" | "))));
    }

    // After a read the form shows whole on a laptop's screen, without its
    // page scroll bar, and the key fields hold the six and eight digits they
    // take.
    void afterAReadTheFormShowsWhole()
    {
        CelvaroForms forms(setup());
        forms.StartForm->btmOkStartForm->click();
        QVERIFY(QTest::qWaitForWindowExposed(forms.MainForm));
        read(*forms.MainForm);
        // Set after the read, which fills the form itself, and before the faults are collected, so
        // that both fields are measured at full length.
        forms.MainForm->Device->EditKEY->setText(QString(6, QLatin1Char('8')));
        forms.MainForm->Device->codeKEY->setText(QString(8, QLatin1Char('8')));
        const QStringList faults = corvalde::testing::shownWindowFaults(forms.MainForm);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral(" | "))));
        const auto *area = qobject_cast<QScrollArea *>(forms.MainForm->centralWidget());
        QVERIFY(area && area->widget());
        // A page exactly as high as the view passes, since it needs no scrolling. On failure the
        // message gives both heights.
        QVERIFY2(area->widget()->height() <= area->viewport()->height(),
                 qPrintable(QStringLiteral("page %1 high in a view of %2")
                                .arg(area->widget()->height())
                                .arg(area->viewport()->height())));
        QVERIFY(!area->verticalScrollBar()->isVisible());
    }

    // ----------------------------------------------------- read and write

    void readShowsTheCommunicatorAndWriteSendsItBack()
    {
        auto form = makeForm();
        read(*form);
        // Three "H", the identification request, the read request and the closing '.'. These six
        // characters are skipped further down to get at the commands of the write.
        QCOMPARE(host->commands(), QByteArray("HHHIR."));
        // Three "H" 100 ms apart, "I" straight after the purge, 300 ms for its answer.
        QCOMPARE(nonZero(clock.waits).mid(0, 5), (QVector<int>{100, 100, 100, 300, 500}));
        QVERIFY(dialogs->messageTexts().isEmpty());
        // The port is open only for the length of an exchange: it is closed again after the read
        // here and after the write at the end.
        QVERIFY(!form->Port->ComPort->isOpen());
        QCOMPARE(form->LabelTipPPKO->text(), QStringLiteral("Brivon-VOD4 исп.GSM-PK V2"));
        QCOMPARE(form->LabelVerPO->text(), QStringLiteral("2"));
        QCOMPARE(form->LabelModifPO->text(), QStringLiteral("1"));
        QCOMPARE(form->Device->EditSerial->text(), QStringLiteral("123457"));
        QCOMPARE(form->Network->EditAPN2->text(), QStringLiteral("inet.mts"));
        QCOMPARE(form->LaunchRavelin, quint8(1));
        // isVisibleTo leaves the form's own visibility out of account, so the check does not
        // depend on the form being on the screen.
        QVERIFY(form->Device->rgTchWgd->isVisibleTo(form.get()));
        const PanelNetworkPages *network = form->Network;
        // Pages are found by indexOf, not by number, so the check survives a change in the order
        // of the tabs.
        QVERIFY(!network->PageControl1->isTabVisible(network->PageControl1->indexOf(network->Ethernet)));
        QVERIFY(network->PageControl1->isTabVisible(network->PageControl1->indexOf(network->GSM1)));

        // Loop pages.
        QVERIFY(form->cbShlfRele2[0]->isChecked());
        QVERIFY(form->cbShlfRele2[1]->isChecked());
        QVERIFY(!form->cbShlfRele2[2]->isChecked());
        // A time list is enabled only with its check box: loop 2 (index 1) is ticked, loop 3
        // (index 2) is not.
        QVERIFY(form->cbShlfRele2Time[1]->isEnabled());
        QVERIFY(!form->cbShlfRele2Time[2]->isEnabled());
        QCOMPARE(form->cbShlfRele2Time[0]->currentText(), QStringLiteral("90"));
        QCOMPARE(form->cbShlfRele2Time[1]->currentText(), QStringLiteral("255"));
        QCOMPARE(form->RadioGroupSH[1]->itemIndex(), 1);
        QCOMPARE(form->RadioGroupSH[3]->itemIndex(), 2);
        QVERIFY(form->cbShlfD[0]->isChecked());
        QCOMPARE(form->cbShlfDELAYTime[0]->currentText(), QStringLiteral("30"));
        QVERIFY(form->cbShlfDELAYTime[0]->isEnabled());
        QCOMPARE(form->cbShlfPSTime[1]->currentText(), QStringLiteral("60"));
        QVERIFY(form->cbShlf300ms[0]->isChecked());
        // Relay 1 of loop 1 runs 255 s, which its list cannot show.
        QVERIFY(form->cbShlfSound[0]->isChecked());
        QCOMPARE(form->cbShlfZTime[0]->currentIndex(), -1);
        // Indication units at addresses 3 and 8 (byte 3124).
        for (int a = 1; a <= 8; ++a)
            QCOMPARE(form->chbAdrBvi[size_t(a - 1)]->isChecked(), a == 3 || a == 8);
        // Address a is bit a - 1, so addresses 3 and 8 give 0x04 + 0x80 = 0x84.
        QCOMPARE(quint8(form->Side.ExtraSettingsRecord.at(0)), quint8(0x84));
        const QByteArray image = AdapterSim::sampleCommunicatorImage();
        // Seven blocks of 169 bytes, 1183 in all, run from 3194 to 4376. The 160-byte zone table
        // follows directly and ends at 4536, the last byte of the record.
        QCOMPARE(form->Side.ExtenderLoops, image.mid(3194, 7 * 169));
        QCOMPARE(form->Side.ZoneTable, image.mid(4377, 160));
        // This part begins at byte 3124 of the image, so its offset 37 is byte 3161. The 32 bytes
        // end at 3192, just before the reader interface byte at 3193.
        QCOMPARE(form->Side.ExtraSettingsRecord.mid(37, 32), image.mid(3161, 32));

        // Keys: owner 3 and 40 and installer 8 are one key, painted alike.
        const corvalde::vcl::StringGrid *keys = form->Keys->StringGridKeys;
        // Row 0 holds the headings and rows 1 to 4 the keys compared below; the contents of the
        // sixth row are not looked at.
        QCOMPARE(keys->rowCount(), 6);
        const QStringList rows{"3|Хозяин|3", "40|Хозяин|1", "8|Монтер|-", "2|ГЗ|-"};
        for (int r = 1; r <= rows.size(); ++r)
            QCOMPARE(QStringList({keys->cells(0, r), keys->cells(1, r), keys->cells(2, r)}).join('|'), rows.at(r - 1));
        const QColor first(204, 255, 187);
        QCOMPARE(keys->rowColour(1), first);
        QCOMPARE(keys->rowColour(2), first);
        QCOMPARE(keys->rowColour(3), first);
        // The fourth key has no double in the table and gets no colour, which shows as an invalid
        // QColor.
        QVERIFY(!keys->rowColour(4).isValid());

        // Memory is filled with 'x' before the write, so a byte that the write left out would stay
        // 'x' and show in the comparison of the whole image.
        host->configure([](AdapterSim *s) { s->setImage(QByteArray(8192, 'x')); });
        // Drops the pauses of the read, so that the list below starts with those of the write.
        clock.waits.clear();
        form->ButtonWrite->click();
        QVERIFY(dialogs->messageTexts().isEmpty());
        // The first six characters are the "HHHIR." of the read before.
        QCOMPARE(host->commands().mid(6), QByteArray("HHHW"));
        QCOMPARE(nonZero(clock.waits).mid(0, 4), (QVector<int>{100, 100, 100, 1000}));
        QVERIFY(memoLines(*form).contains(QStringLiteral("Запрос на запись настроек")));
        QVERIFY(memoLines(*form).contains(QStringLiteral("Запись данных в память завершена")));
        // Bytes 0-4536 as read (the relay-1 time 255 among them), zeros after.
        QCOMPARE(host->image().toHex(), writtenImage(image).toHex());
        QVERIFY(!form->Port->ComPort->isOpen());
    }

    // Relay 1's time for loop 1 is byte 2736 of the record, read as 255. Choosing entry 1 of the
    // list makes it 60. Going back to no choice makes it 0 and does not bring back the 255.
    void relayOneTimeKeptUntilChosen()
    {
        auto form = makeForm();
        read(*form);
        form->cbShlfZTime[0]->setCurrentIndex(1);
        // Carries the state of the loop controls into DeviceConfig; the byte is looked at only
        // after this call.
        form->EncodeLoopsFromForm();
        QCOMPARE(quint8(form->DeviceConfig.at(2736)), quint8(60));
        form->cbShlfZTime[0]->setCurrentIndex(-1);
        form->EncodeLoopsFromForm();
        QCOMPARE(quint8(form->DeviceConfig.at(2736)), quint8(0));
    }

    void writeOnAPortThatWillNotOpen()
    {
        // Set before the form is made, so that the form starts with a port path that cannot be
        // opened.
        qputenv(corvalde::kExtraPortsVariable, "/nonexistent/port");
        auto form = makeForm();
        form->Modes->CheckBox1->setChecked(true); // nothing to fill in
        // The test sets the range itself. Finding the same maximum after the click shows that a
        // failed opening left the progress bar alone.
        form->ProgressBar1->setRange(0, 8192);
        form->ButtonWrite->click();
        QCOMPARE(memoLines(*form).last(), QStringLiteral("Не удалось открыть порт!"));
        QCOMPARE(form->ProgressBar1->maximum(), 8192);
        // Lets the event loop run for a moment, so that a late message or command would arrive
        // before the checks that there were none.
        QTest::qWait(50);
        QVERIFY(dialogs->messageTexts().isEmpty());
        QVERIFY(host->commands().isEmpty());
    }

    // Clearing zeroes all 8192 bytes in the device, while the controls go on showing what was read
    // before.
    void clearMemoryKeepsTheControls()
    {
        auto form = makeForm();
        read(*form);
        // Ticks the autonomous box first, so that the check for a cleared AutonomousMode proves
        // that the clearing did it.
        form->Modes->CheckBox1->setChecked(true);
        form->MainMenuClearEEPROM->trigger();
        QCOMPARE(host->image(), QByteArray(8192, '\0'));
        QVERIFY(!form->AutonomousMode);
        QCOMPARE(form->Device->EditSerial->text(), QStringLiteral("123457"));
        QVERIFY(form->cbShlfRele2[1]->isChecked());
        QVERIFY(!form->Port->ComPort->isOpen());
    }

    // ------------------------------------------------------------ variants

    void variantAfterRead_data()
    {
        // The answer is pairs of hexadecimal digits closed by a carriage return. In "01310102" the
        // second pair, 0x31, is the variant 49, the third is modification 1 and the last is
        // version 2. The other variants are 0x32 = 50, 0x33 = 51, 0x34 = 52 and 0x2D = 45.
        QTest::addColumn<QByteArray>("ident");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QStringList>("messages");
        const QStringList none;
        QTest::newRow("49 modification 1") << QByteArray("01310102\r") << "Brivon-VOD4 исп.GSM-PK V2" << none;
        QTest::newRow("50") << QByteArray("01320002\r") << "Brivon-VOD4 исп.NB-IoT-PK V2" << none;
        QTest::newRow("51") << QByteArray("01330002\r") << "Brivon-VOD4 исп.GSM V2" << none;
        QTest::newRow("52") << QByteArray("01340002\r") << "Brivon-VOD4 исп.NB-IoT v2" << none;
        // The same variant as in the first row, but with modification 0, brings the group zones
        // warning. Rows 50 to 52 carry modification 0 as well and expect no message.
        QTest::newRow("49 modification 0") << QByteArray("01310002\r") << "Brivon-VOD4 исп.GSM-PK V2"
                                           << QStringList{kGroupZonesWarning};
        // The messages are compared as a list, so their order counts: first the spelling that the
        // label shows too, then the other.
        QTest::newRow("45, a panel's VOD4") << QByteArray("012D0002\r") << kWrongType
                                            << QStringList{kWrongType, kWrongTypeLayout};
    }
    void variantAfterRead()
    {
        QFETCH(QByteArray, ident);
        QFETCH(QString, label);
        QFETCH(QStringList, messages);
        useImage(AdapterSim::sampleCommunicatorImage(), ident);
        auto form = makeForm();
        read(*form);
        QCOMPARE(form->LabelTipPPKO->text(), label);
        QCOMPARE(dialogs->messageTexts(), messages);
        // value(0) is harmless on an empty list, where first() is not, so rows without messages
        // skip the title check.
        if (messages.value(0) == kGroupZonesWarning)
            QCOMPARE(dialogs->asked().first().title, QStringLiteral("ВНИМАНИЕ"));
        // The rest of the record is shown whatever the variant.
        QCOMPARE(form->Device->EditSerial->text(), QStringLiteral("123457"));
        QVERIFY(form->cbShlfRele2[1]->isChecked());
        QCOMPARE(form->LabelVerPO->text(), QStringLiteral("2"));
    }

    void variantDialog_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("label");
        // The codes do not follow the order of the list: item 1 is 51 and item 2 is 50, so a code
        // cannot be worked out as 49 plus the item. The labels also differ in spacing and letters
        // from those that a read sets, as "исп. GSM v2" does from "исп.GSM V2".
        QTest::newRow("GSM-РК") << 0 << 49 << "Brivon-VOD4 исп. GSM-РК v2";
        QTest::newRow("GSM") << 1 << 51 << "Brivon-VOD4 исп. GSM v2";
        QTest::newRow("NB-IoT-PK") << 2 << 50 << "Brivon-VOD4 исп. NB-IoT-PK v2";
        QTest::newRow("NB-IoT") << 3 << 52 << "Brivon-VOD4 исп. NB-IoT v2";
        // With nothing chosen, OK still goes through and leaves code 0 and an empty label.
        QTest::newRow("no execution") << -1 << 0 << "";
    }
    void variantDialog()
    {
        QFETCH(int, item);
        QFETCH(int, code);
        QFETCH(QString, label);
        CelvaroForms forms(setup());
        TMainForm *m = forms.MainForm;
        TSelectPPKOForm *dialog = forms.SelectPPKOForm;
        forms.StartForm->btmOkStartForm->click();
        // A value other than the default, so that its return to "0" after OK shows that the choice
        // of a type resets the fields.
        m->Network->EditPCN[0]->setText(QStringLiteral("192"));
        m->MainMenuTypeDevice->trigger();
        // The main window is disabled while the dialog is open. Both ways out, OK and the close
        // box, have to enable it again, or the program could not be used further.
        QVERIFY(!m->isEnabled());
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->rdgSelectPPKO->itemIndex(), 0);
        dialog->cbIspol_VOD4->setCurrentIndex(item);
        dialog->btmSelectOK->click();
        QVERIFY(!dialog->isVisible());
        QVERIFY(m->isEnabled());
        // The first value is 1 in all the rows, the one without a choice included; only the second
        // carries the variant.
        QCOMPARE(m->DeviceIdent.values[0], 1);
        QCOMPARE(m->DeviceIdent.values[1], code);
        QCOMPARE(m->LabelTipPPKO->text(), label);
        QVERIFY(!m->Device->LabelMAC->isVisibleTo(m) && !m->Device->LabelMAC->isEnabled());
        QVERIFY(!m->Device->Label5->isVisibleTo(m));
        QVERIFY(m->Device->rgTchWgd->isVisibleTo(m));
        QCOMPARE(m->Network->Label55->text(), QStringLiteral("SIM карта в верхний слот"));
        QVERIFY(!m->Network->PageControl1->isTabVisible(m->Network->PageControl1->indexOf(m->Network->Ethernet)));
        QCOMPARE(m->Network->EditPCN[0]->text(), QStringLiteral("0"));
        // Left by its close box, the dialog keeps its choice and the variant stays.
        m->MainMenuTypeDevice->trigger();
        dialog->close();
        QVERIFY(m->isEnabled());
        QCOMPARE(m->DeviceIdent.values[1], code);
        QCOMPARE(dialog->cbIspol_VOD4->currentIndex(), item);
    }

    // -------------------------------------------------------- operating mode

    void autonomousReadTwice()
    {
        // 0x81 is autonomous mode with a SIM card: the phone table takes the place of the network
        // pages.
        useImage(communicatorWithMode(0x81));
        auto form = makeForm();
        read(*form);
        QVERIFY(form->Phones->GroupBox24->isVisibleTo(form.get()));
        QVERIFY(!form->Network->PageControl1->isVisibleTo(form.get()));
        // cells takes the column first and then the row. Row 0 is the heading, so the first phone
        // stands in row 1.
        QCOMPARE(form->Phones->StringGrid2->cells(0, 1), QStringLiteral("+12345"));
        QCOMPARE(form->Phones->StringGrid2->cells(1, 1), QStringLiteral("TS"));
        QCOMPARE(form->Phones->StringGrid2->cells(0, 2), QStringLiteral("+79123456789"));
        QCOMPARE(form->Phones->StringGrid2->cells(1, 2), QStringLiteral("A"));
        QCOMPARE(form->ModeByte, quint8(0x81));
        QVERIFY(form->AutonomousMode);
        QCOMPARE(form->LabelAuto->text(), kAutonomous); // written by the box's reaction
        read(*form);
        // The box is already ticked at the second read, so Qt reports no change and the box's
        // reaction does not rewrite the label. The text with the Latin letter remains.
        QCOMPARE(form->LabelAuto->text(), kAutonomousLatin);
        QCOMPARE(form->ModeByte, quint8(0x81));

        // The write leaves the hidden network edits as they are.
        form->ButtonWrite->click();
        QVERIFY(dialogs->messageTexts().isEmpty());
        QCOMPARE(form->Network->EditAPN->text(), QStringLiteral("internet"));
        QCOMPARE(form->Network->EditPCN1IP[0]->text(), QStringLiteral("10"));
        QCOMPARE(quint8(host->image().at(56)), quint8(0x81));
    }

    void noSimRead()
    {
        // 0xC1 is 0x81 with 0x40 added: still autonomous, but without a SIM card, so the phone
        // table is hidden as well.
        useImage(communicatorWithMode(0xC1));
        auto form = makeForm();
        read(*form);
        QVERIFY(!form->Phones->GroupBox24->isVisibleTo(form.get()));
        QVERIFY(form->Modes->CheckBox1->isChecked());
        QVERIFY(form->Modes->chbNoSIM->isChecked());
        QVERIFY(form->AutonomousMode);
        QCOMPARE(form->ModeByte, quint8(0xC1));
    }

    void untickingModes_data()
    {
        QTest::addColumn<bool>("autonomousBox"); // else the no-SIM box
        QTest::addColumn<quint8>("mode");
        // Both rows start from 0xFD, and unticking does more than clear one bit. Without bit 7
        // alone the mode would be 0x7D, yet 0x01 is expected; without bit 6 alone it would be
        // 0xBD, yet 0x80 is expected.
        QTest::newRow("autonomous, no SIM ticked") << true << quint8(0x01);
        QTest::newRow("no SIM") << false << quint8(0x80);
    }
    void untickingModes()
    {
        QFETCH(bool, autonomousBox);
        QFETCH(quint8, mode);
        useImage(communicatorWithMode(0xFD));
        auto form = makeForm();
        read(*form);
        QCOMPARE(form->ModeByte, quint8(0xFD));
        (autonomousBox ? form->Modes->CheckBox1 : form->Modes->chbNoSIM)->setChecked(false);
        QCOMPARE(form->ModeByte, mode);
        form->ButtonWrite->click();
        QVERIFY(dialogs->messageTexts().isEmpty());
        // The changed mode also has to reach byte 56 of the device, not just the form's ModeByte.
        QCOMPARE(quint8(host->image().at(56)), mode);
        if (autonomousBox) {
            // Variants 49-52 show the PING box in normal mode; the next read hides it again.
            QVERIFY(form->Modes->chbNoPing->isVisibleTo(form.get()) && form->Modes->chbNoPing->isEnabled());
            useImage(AdapterSim::sampleCommunicatorImage());
            read(*form);
            QVERIFY(!form->Modes->chbNoPing->isVisibleTo(form.get()));
        }
    }

    // The reader interface goes straight into byte 3193 of DeviceConfig. The indication units go
    // into Side.ExtraSettingsRecord first and are checked in DeviceConfig, at byte 3124, after
    // EncodeLoopsFromForm.
    void readerInterfaceAndIndicationUnits()
    {
        auto form = makeForm();
        form->Device->rgTchWgd->setItemIndex(1);
        QCOMPARE(quint8(form->DeviceConfig.at(3193)), quint8(0x01));
        form->Device->rgTchWgd->setItemIndex(0);
        QCOMPARE(quint8(form->DeviceConfig.at(3193)), quint8(0x00));
        form->chbAdrBvi[2]->setChecked(true);
        form->chbAdrBvi[7]->setChecked(true);
        QCOMPARE(quint8(form->Side.ExtraSettingsRecord.at(0)), quint8(0x84));
        form->EncodeLoopsFromForm();
        QCOMPARE(quint8(form->DeviceConfig.at(3124)), quint8(0x84));
        // Unticking address 8 takes 0x80 away and leaves the 0x04 of address 3.
        form->chbAdrBvi[7]->setChecked(false);
        QCOMPARE(quint8(form->Side.ExtraSettingsRecord.at(0)), quint8(0x04));
    }

    // ------------------------------------------------------ outside programs

    void comTerminal_data()
    {
        QTest::addColumn<QByteArray>("stub"); // empty: no file
        QTest::addColumn<bool>("runnable");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << QByteArray() << false << "Ошибка - файл Pyxa_V1.6.exe не найден";
        // The file exists but may not be executed, which must give another message than a file
        // that is not found.
        QTest::newRow("not runnable") << QByteArray("#!/bin/sh\n") << false
                                      << "Ошибка - Требуется запуск ПО Celvaro.exe от имени Администратора";
    }
    void comTerminal()
    {
        QFETCH(QByteArray, stub);
        QFETCH(bool, runnable);
        QFETCH(QString, message);
        // Points the search for the outside program at the temporary folder, so a copy installed
        // on the machine has no influence.
        corvalde::setSuiteFolder(folder->path());
        if (!stub.isEmpty()) {
            const QString path = folder->writeFile(QStringLiteral("Pyxa/Pyxa_V1.6"), stub);
            QVERIFY(QFile::setPermissions(path, runnable ? QFile::ReadOwner | QFile::ExeOwner : QFile::ReadOwner));
        }
        auto form = makeForm();
        form->submnuComTerminal->trigger();
        QCOMPARE(dialogs->messageTexts(), QStringList{message});
    }

    void comTerminalStartsWithoutWaiting()
    {
        corvalde::setSuiteFolder(folder->path());
        // The stub runs until the test lets it go: a start that waited would never return.
        const QString release = folder->filePath(QStringLiteral("release"));
        // The script writes its argument count to 'starting' and only then renames it to
        // 'started', so whoever sees 'started' finds it complete. It then polls for the release
        // file and creates 'ended' as its last step.
        const QString path = folder->writeFile(
            QStringLiteral("Pyxa/Pyxa_V1.6"),
            QStringLiteral("#!/bin/sh\necho \"$#\" > '%1/starting'\nmv '%1/starting' '%1/started'\nwhile [ ! -e '%2' ]; do sleep 0.05; done\n"
                           "touch '%1/ended'\n")
                .arg(folder->path(), release)
                .toLocal8Bit());
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ExeOwner));
        auto form = makeForm();
        form->submnuComTerminal->trigger();
        QVERIFY(dialogs->messageTexts().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(folder->filePath(QStringLiteral("started"))), 10000);
        QCOMPARE(folder->readFile(QStringLiteral("started")).trimmed(), QByteArray("0")); // no arguments
        // 'ended' is still absent, so the program was running when the menu action had already
        // returned.
        QVERIFY(!QFile::exists(folder->filePath(QStringLiteral("ended"))));
        folder->writeFile(QStringLiteral("release"), QByteArray());
        // Waits until the script has passed its loop, so that it is not left polling after the
        // test.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(folder->filePath(QStringLiteral("ended"))), 10000);
    }

    void instructionPath()
    {
        corvalde::setSuiteFolder(folder->path());
        QStringList opened;
        CelvaroSetup s = setup();
        // Stands in for the system's document viewer: it records the path and reports the file as
        // not found, which brings up the message checked below. The list is captured by reference
        // and is declared before the form, so it outlives it.
        s.OpenDocument = [&opened](const QString &p) {
            opened.append(p);
            return corvalde::DocumentOpenResult::NotFound;
        };
        // Built directly, because the form needs this changed setup.
        TMainForm form(s);
        form.submnuInstruction->trigger();
        QCOMPARE(opened, QStringList{QDir(folder->path()).filePath(QStringLiteral("Инструкция Celvaro/Инструкция Celvaro.pdf"))});
        QCOMPARE(dialogs->messageTexts(), QStringList{QStringLiteral("Ошибка: файл не найден")});
    }

    // ------------------------------------------------------------ bad input

    void settingsNotWrittenAtClose_data() { addSettingsCloseRows(); }
    // Rows and checks come from the fixture, but the slots have to be declared here. Qt Test finds
    // its functions through moc, which does not process class templates, and it pairs a test with
    // its rows by the _data suffix.
    void settingsNotWrittenAtClose() { checkSettingsNotWrittenAtClose(); }
    void portLostDuringRead_data() { addLostReadRows(); }
    void portLostDuringRead() { checkPortLostDuringRead(); }

    void badReadsChangeNothing_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        QTest::newRow("lower-case digit") << "lower" << "Ошибка";
        QTest::newRow("silent adapter") << "silence" << "Ошибка";
        // The message column is only the beginning of the expected text, compared with startsWith.
        QTest::newRow("line lost") << "lost" << "Порт ";
    }
    // Makes one good read, then one that fails, and requires the record, the mode and the controls
    // to be those of the good one. A read may therefore take over its data only after it has
    // succeeded as a whole.
    void badReadsChangeNothing()
    {
        QFETCH(QString, fault);
        QFETCH(QString, message);
        auto form = makeForm();
        read(*form);
        const QByteArray record = form->DeviceConfig;
        const QByteArray extenders = form->Side.ExtenderLoops;
        if (fault == QLatin1String("lower")) {
            // The image changes to mode 0x81 along with the bad answer, so a read accepted by
            // mistake would show in ModeByte, which must stay 0x01. The fault in the answer is the
            // lower-case 'a'.
            useImage(communicatorWithMode(0x81), "0131010a\r");
        } else if (fault == QLatin1String("silence")) {
            host->configure([](AdapterSim *s) { s->setFault(corvalde::sim::SimDevice::Fault::Silence); });
        } else {
            host->configure([](AdapterSim *s) {
                s->setImage(communicatorWithMode(0x81));
                // 3000 is less than the 4537 bytes of the record, and the line drops 30 ms after
                // the "R" request, so the read cannot be completed.
                s->setReadLength(3000);
                // The simulator is the context object of both the connection and the timer, so
                // neither can fire after it has been destroyed.
                QObject::connect(s, &AdapterSim::requestReceived, s, [s](const QByteArray &raw) {
                    if (raw == "R")
                        QTimer::singleShot(30, s, [s] { s->disconnect(); });
                });
            });
        }
        // Clicked directly, because read() waits for the '.' of a finished read, which a failed
        // one need not give. The message box is the sign that the attempt is over.
        form->ButtonRead->click();
        QTRY_VERIFY(!dialogs->messageTexts().isEmpty());
        QVERIFY2(dialogs->messageTexts().first().startsWith(message), qPrintable(dialogs->messageTexts().first()));
        QVERIFY(!form->Port->ComPort->isOpen());
        QCOMPARE(form->DeviceConfig, record);
        QCOMPARE(form->Side.ExtenderLoops, extenders);
        QCOMPARE(form->ModeByte, quint8(0x01));
        QVERIFY(!form->Modes->CheckBox1->isChecked());
        QCOMPARE(form->Device->EditSerial->text(), QStringLiteral("123457"));
    }
};

CORVALDE_PROGRAM_TEST_MAIN(TestCelvaroWindow, ApplyCelvaroFont)
#include "tst_celvaro_window.moc"
