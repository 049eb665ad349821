#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextCodec>
#include <QTimer>

#include <memory>

#include "common/serial/serialports.h"
#include "common/core/suitefolder.h"
#include "common/vcl/clicklabel.h"
#include "common/vcl/radiogroup.h"
#include "common/vcl/statusbar.h"
#include "common/vcl/stringgrid.h"
#include "sentrel/exchange/comport.h"
#include "sentrel/exchange/settingsimagefile.h"
#include "sentrel/forms/paneldevicesettings.h"
#include "sentrel/forms/panelkeypanel.h"
#include "sentrel/forms/panelmodes.h"
#include "sentrel/forms/panelnetworkpages.h"
#include "sentrel/forms/panelphonepanel.h"
#include "sentrel/forms/panelport.h"
#include "sentrel/tests/adaptertestkit.h"
#include "sentrel/tests/lostportkit.h"
#include "sentrel/tests/panelwindowfixture.h"
#include "sentrel/ui/sentrelforms.h"
#include "sentrel/ui/taboutform.h"
#include "sentrel/ui/tformzones.h"
#include "sentrel/forms/tfrmextunit.h"
#include "sentrel/forms/tfrmwarning.h"
#include "sentrel/ui/tmainform.h"
#include "sentrel/ui/tselectppkoform.h"
#include "sentrel/ui/tstartform.h"
#include "sentrel/ui/tzentorform.h"
#include "testing/sim/adapter/adaptersim.h"
#include "testing/support/scripteddialogs.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"

using corvalde::sim::AdapterSim;

namespace {

// The first letter here is a Latin A, in kAutonomous and kAutonomousNoSim a Cyrillic one. They
// look the same but do not compare equal, and panelModeAfterRead() tells the two spellings apart,
// so do not retype or merge them.
const QString kAutonomousLatin = QStringLiteral("Aвтономный режим");
const QString kAutonomousNoSimLatin = QStringLiteral("Aвтономный режим без SIM");
const QString kAutonomous = QStringLiteral("Автономный режим");
const QString kAutonomousNoSim = QStringLiteral("Автономный режим без SIM");

// NoSim is autonomous mode with one more box ticked, not a mode beside it; see setMode().
enum class Mode { Normal, Autonomous, NoSim };

// Byte 56 of the record is the mode byte: both top bits set mean no SIM, one of them autonomous,
// neither normal.
QByteArray sampleWithMode(quint8 mode)
{
    QByteArray image = AdapterSim::samplePanelImage();
    image[56] = char(mode);
    return image;
}

// What the panel receives for the sample record: the record, then zeros.
QByteArray writtenImage(const QByteArray &read)
{
    // The record takes 3241 bytes and the memory 8192, so 4951 zeros follow. What the panel held
    // beyond the record is overwritten.
    return read.left(3241) + QByteArray(8192 - 3241, '\0');
}

// The decoder leaves digits only in the four station-address fields (their
// dots become "0"); in autonomous mode the record goes back that way.
QByteArray withDecodedAddresses(QByteArray image)
{
    // Each field is 15 characters long. Whatever is no digit becomes '0', filler bytes as well as
    // dots: "10.1" turns into "1001". The image is taken by value, so the caller's copy keeps its
    // dots.
    for (int field : {2480, 2496, 2576, 2592}) {
        for (int i = field; i < field + 15; ++i) {
            if (image.at(i) < '0' || image.at(i) > '9')
                image[i] = '0';
        }
    }
    return image;
}

// Empty lines are dropped, so an index into the result counts lines with text.
QStringList memoLines(const TMainForm &form)
{
    return form.MemoDescription->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

// The two types travel through QTest columns, which need them known to the meta-type system; the
// macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Mode)
Q_DECLARE_METATYPE(corvalde::DocumentOpenResult)

class TestSentrelWindow : public QObject, public PanelWindowFixture<TMainForm>
{
    Q_OBJECT

public:
    // The base gets the name of the ini file that writeIni() below fills as well.
    TestSentrelWindow() : PanelWindowFixture(QStringLiteral("Sentrel.ini")) {}

private:
    QStringList openedDocuments;
    // Read when the document is opened, not when the form is made, so a test may change it at any
    // time before the click.
    corvalde::DocumentOpenResult documentResult = corvalde::DocumentOpenResult::Opened;
    qint32 dialogBaudRate = 0; // the port dialog's answer; 0 cancels

    // Takes the fixture's setup and replaces two of its hooks. Both lambdas capture this, so the
    // fields they read may still be changed after the form is made, as closeRoads() does with the
    // baud rate.
    SentrelSetup setup() override
    {
        SentrelSetup s = PanelWindowFixture::setup();
        s.OpenDocument = [this](const QString &path) {
            openedDocuments.append(path);
            return documentResult;
        };
        s.PortSettingsDialog = [this](QWidget *, corvalde::SerialLine *line, const QStringList &) {
            // A cancelled dialog returns false and leaves the line as it was; otherwise only the
            // baud rate is changed.
            if (dialogBaudRate == 0)
                return false;
            line->baudRate = dialogBaudRate;
            return true;
        };
        return s;
    }
    // Encodes the text as Windows-1251, the encoding the program itself writes. It has to run
    // before makeForm() to have an effect on start-up.
    void writeIni(const QString &text)
    {
        folder->writeFile(QStringLiteral("Sentrel.ini"), QTextCodec::codecForName("Windows-1251")->fromUnicode(text));
    }
    // Clicks and waits for the '.' that ends a complete read. A timeout returns only from this
    // helper: the failure is recorded, but the calling test goes on. It does not suit reads that
    // are meant to break off, which click the button themselves.
    void read(TMainForm &form)
    {
        form.ButtonRead->click();
        QTRY_VERIFY(host->commands().endsWith('.'));
    }
    // Normal leaves both boxes clear, Autonomous ticks the first, NoSim ticks both. CheckBox1 goes
    // first because chbNoSIM refines the mode it sets and is enabled only with it.
    void setMode(TMainForm &form, Mode mode)
    {
        form.Modes->CheckBox1->setChecked(mode != Mode::Normal);
        form.Modes->chbNoSIM->setChecked(mode == Mode::NoSim);
    }

private slots:
    void init()
    {
        startFixture([](AdapterSim *s) { s->loadSamplePanel(); });
        openedDocuments.clear();
        documentResult = corvalde::DocumentOpenResult::Opened;
        dialogBaudRate = 0;
    }
    void cleanup() { stopFixture(); }

    // ------------------------------------------------------------ start-up

    void firstStartInEmptyFolder()
    {
        // Without the variable the simulator's port is not offered, and the form falls back on
        // COM1.
        qunsetenv(corvalde::kExtraPortsVariable);
        auto form = makeForm();
        const QString ini = iniText();
        QVERIFY2(ini.contains(QStringLiteral("[Program]\r\nDevice=УС-ППК\r\n")), qPrintable(ini));
        QVERIFY2(ini.contains(QStringLiteral("[ComPort]\r\nPort=COM1\r\n")), qPrintable(ini));
        // The file is Windows-1251, as the VCL programs read it.
        QVERIFY(folder->readFile(QStringLiteral("Sentrel.ini")).contains("Device=\xd3\xd1-\xcf\xcf\xca"));
        QCOMPARE(memoLines(*form), QStringList{QStringLiteral("Устройство программирования УС-ППК")});
        QVERIFY(form->sbmnuUSB->isChecked());
        QVERIFY(!form->sbmnuBluetooth->isChecked());
        QCOMPARE(form->LabelInfoCOM->text(), QStringLiteral("COM1"));
        const QStringList panels{QStringLiteral("COM: COM1"),       QStringLiteral("Скорость обмена: 9600"),
                                 QStringLiteral("Бит: 8"),          QStringLiteral("Четность: None"),
                                 QStringLiteral("Стоп бит: 1"),     QStringLiteral("Упр. потоком: None")};
        // The position in the list is the number of the status bar panel.
        for (int i = 0; i < panels.size(); ++i)
            QCOMPARE(form->StsBarMain->panelText(i), panels.at(i));
        QCOMPARE(form->Keys->StringGridKeys->cells(0, 0), QStringLiteral("Номер"));
        QCOMPARE(form->Keys->StringGridKeys->cells(2, 0), QStringLiteral("Зона"));
        QCOMPARE(form->Phones->StringGrid2->cells(1, 0), QStringLiteral("Тип"));
        QVERIFY(!form->Port->ComPort->isOpen());
        // Before any read the record already has its full length of 3241 bytes, all zero.
        QVERIFY(form->DeviceConfig == QByteArray(3241, '\0'));
        // The simulator is running, so an empty log shows that start-up sends nothing to the
        // panel.
        QVERIFY(host->commands().isEmpty());

        // The close box writes the adapter and the port, nothing of the component's line.
        form->close();
        // The fixture counts requests to end the program; closing the window has to make exactly
        // one.
        QCOMPARE(terminated, 1);
        QVERIFY(!iniText().contains(QStringLiteral("BaudRate")));
        QVERIFY(iniText().contains(QStringLiteral("Port=COM1")));
    }

    void storedThirdAdapterText()
    {
        // The stored text is neither of the two adapter names the program writes itself. It
        // selects the second menu entry, logs no adapter line, and goes back to the file unchanged
        // at close.
        writeIni(QStringLiteral("[Program]\r\nDevice=USB\r\n[ComPort]\r\nPort=%1\r\n").arg(simPort()));
        auto form = makeForm();
        QVERIFY(form->sbmnuBluetooth->isChecked());
        QVERIFY(!form->sbmnuUSB->isChecked());
        QVERIFY(memoLines(*form).isEmpty());
        QCOMPARE(form->Port->ComPort->port(), simPort());
        read(*form);
        // This adapter gets two H before the identification, where the default one gets six.
        QVERIFY(host->commands().startsWith("HHIR"));
        // The clock records the pauses asked for, which lets the test check their lengths.
        QCOMPARE(clock.waits.mid(0, 2), (QVector<int>{500, 500}));
        form->close();
        QVERIFY(iniText().contains(QStringLiteral("Device=USB\r\n")));
        QVERIFY(iniText().contains(QStringLiteral("Port=%1\r\n").arg(simPort())));
    }

    void adapterMenuIsLogged()
    {
        auto form = makeForm();
        form->sbmnuBluetooth->trigger();
        QVERIFY(form->sbmnuBluetooth->isChecked());
        QVERIFY(!form->sbmnuUSB->isChecked());
        // Picking the adapter from the menu logs its name, unlike the stored text in
        // storedThirdAdapterText(), and stores that name at close.
        QCOMPARE(memoLines(*form).last(), QStringLiteral("Устройство программирования УСБ-ППК"));
        read(*form);
        QVERIFY(host->commands().startsWith("HHIR"));
        form->close();
        QVERIFY(iniText().contains(QStringLiteral("Device=УСБ-ППК\r\n")));
    }

    void closeRoads_data()
    {
        QTest::addColumn<bool>("throughMenu");
        QTest::newRow("close box") << false;
        QTest::newRow("Закрыть программу") << true;
    }
    // Compares the two ways to leave the program. Both end it once and close the port, but only
    // the menu command stores the line settings. A second form made from the same ini file shows
    // what the next start makes of it.
    void closeRoads()
    {
        QFETCH(bool, throughMenu);
        {
            auto form = makeForm();
            dialogBaudRate = 19200;
            form->ComPortMenu->trigger();
            QVERIFY(form->Port->ComPort->isOpen());
            QCOMPARE(form->StsBarMain->panelText(1), QStringLiteral("Скорость обмена: 19200"));
            // The first pass through the menu opened the port at 19200; this one is cancelled and
            // closes it, and the rate chosen before stays.
            dialogBaudRate = 0; // cancelled: the port still toggles
            form->ComPortMenu->trigger();
            QVERIFY(!form->Port->ComPort->isOpen());
            if (throughMenu)
                form->MainMenuClose->trigger();
            else
                form->close();
            QCOMPARE(terminated, 1);
            QVERIFY(!form->Port->ComPort->isOpen());
        }
        // Read after the inner block, so the first form is already destroyed and has written
        // whatever it writes.
        const QString ini = iniText();
        QCOMPARE(ini.contains(QStringLiteral("BaudRate=19200\r\n")), throughMenu);
        QCOMPARE(ini.contains(QStringLiteral("Parity=None\r\n")), throughMenu);
        // Saving replaces the stored port instead of adding a second entry.
        QCOMPARE(ini.count(QStringLiteral("Port=")), 1);
        auto again = makeForm();
        // After the close box nothing was stored for the rate, so the default of 9600 is back.
        QCOMPARE(again->StsBarMain->panelText(1),
                 throughMenu ? QStringLiteral("Скорость обмена: 19200") : QStringLiteral("Скорость обмена: 9600"));
    }

    // Makes all the forms as the program does. The start window is shown first and gives way to
    // the main window without any action from the test, after which its timer has to be stopped.
    void formsInOrderAndHandOver()
    {
        SentrelForms forms(setup());
        QCOMPARE(forms.StartForm->objectName(), QStringLiteral("StartForm"));
        QCOMPARE(forms.MainForm->windowTitle(), QStringLiteral("Конфигуратор Brivon"));
        QCOMPARE(forms.FormZones->windowTitle(), QStringLiteral("Програмирование зон"));
        QCOMPARE(forms.ZentorForm->windowTitle(), QStringLiteral("Настройка параметров внешних шлейфов"));
        QCOMPARE(forms.AboutForm->windowTitle(), QStringLiteral("О программе Sentrel"));
        QCOMPARE(forms.frmWarning->windowTitle(), QStringLiteral("ВНИМАНИЕ!"));
        QCOMPARE(forms.FrmExtUnit->windowTitle(), QStringLiteral("Подключение внешних устройств"));
        QCOMPARE(forms.SelectPPKOForm->windowTitle(), QStringLiteral("Выбор типа ППКО"));
        QCOMPARE(forms.MainForm->LoopOptionsRecord.size(), 136);
        QCOMPARE(forms.MainForm->ModuleOptionsRecord.size(), 117);
        QVERIFY(forms.StartForm->isVisible());
        QVERIFY(!forms.MainForm->isVisible());
        // The hand-over runs on a timer, so it is awaited, with a limit of ten seconds.
        QTRY_VERIFY_WITH_TIMEOUT(forms.MainForm->isVisible(), 10000);
        QVERIFY(!forms.StartForm->isVisible());
        QVERIFY(!forms.StartForm->Timer1->isActive());
        // The start window asks for 400 waits of 1; they are recorded by the clock, and a change
        // in their number or length fails here.
        QCOMPARE(clock.waits, QVector<int>(400, 1));
        forms.MainForm->N4->trigger();
        QVERIFY(forms.AboutForm->isVisible());
        QVERIFY(!forms.AboutForm->isModal());
    }

    void textsFitTheirControls()
    {
        // The style belongs to the whole application, so it is taken off again below.
        QVERIFY(ApplySentrelStyle());
        auto form = makeForm();
        read(*form);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        QStringList clipped;
        const auto widgets = form->findChildren<QWidget *>();
        for (QWidget *w : widgets) {
            QString text;
            // Labels that wrap are left out, since their text may be longer than one line is wide.
            // Buttons, check boxes and radio buttons come in through QAbstractButton.
            if (auto *label = qobject_cast<QLabel *>(w); label && !label->wordWrap())
                text = label->text();
            else if (auto *button = qobject_cast<QAbstractButton *>(w))
                text = button->text();
            if (text.isEmpty() || !w->isVisibleTo(form.get()))
                continue;
            // Compares the text alone with the full width of the control, without frame or tick
            // mark, so this catches only texts that cannot fit at all.
            if (w->fontMetrics().horizontalAdvance(text) > w->width())
                clipped.append(text);
        }
        // Reset before the verdict, because a failing QVERIFY2 leaves the function at once and the
        // style would stay for the later tests.
        qApp->setStyleSheet(QString());
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QStringLiteral(" | "))));
    }

    // One row for each result of the opener; an empty message stands for no message box.
    void instruction_data()
    {
        QTest::addColumn<corvalde::DocumentOpenResult>("result");
        QTest::addColumn<QString>("message");
        QTest::newRow("opened") << corvalde::DocumentOpenResult::Opened << QString();
        QTest::newRow("missing") << corvalde::DocumentOpenResult::NotFound << QStringLiteral("Ошибка: файл не найден");
        QTest::newRow("no reader") << corvalde::DocumentOpenResult::NoApplication
                                   << QStringLiteral("Ошибка: в системе не установлена программа для чтения PDF");
        QTest::newRow("other") << corvalde::DocumentOpenResult::Failed << QStringLiteral("Ошибка запуска: 5");
    }
    void instruction()
    {
        QFETCH(corvalde::DocumentOpenResult, result);
        QFETCH(QString, message);
        // The program looks for its manual below the suite folder, which is pointed at the
        // temporary one. No such document is put there: documentResult alone decides the outcome.
        corvalde::setSuiteFolder(folder->path());
        documentResult = result;
        auto form = makeForm();
        form->submnuInstruction->trigger();
        // Reset before the comparisons, so a failing one does not leave the changed folder to
        // other tests.
        corvalde::setSuiteFolder(QString());
        QCOMPARE(openedDocuments,
                 QStringList{QDir(folder->path()).filePath(QStringLiteral("Инструкция Sentrel/Инструкция Sentrel.pdf"))});
        QCOMPARE(dialogs->messageTexts(), message.isEmpty() ? QStringList() : QStringList{message});
    }

    // ----------------------------------------------------- read and write

    void readShowsPanelAndWriteSendsItBack()
    {
        auto form = makeForm();
        read(*form);
        QCOMPARE(host->commands(), QByteArray("HHHHHHIR."));
        QVERIFY(!form->Port->ComPort->isOpen());
        QVERIFY(form->ButtonRead->isEnabled());
        QVERIFY(dialogs->messageTexts().isEmpty());
        QCOMPARE(form->Device->EditSerial->text(), QStringLiteral("123456"));
        QCOMPARE(form->Network->EditAPN->text(), QStringLiteral("internet"));
        QCOMPARE(form->Network->EditUSER->text(), QStringLiteral("gdata"));
        QCOMPARE(form->Network->EditAPN2->text(), QStringLiteral("inet.mts"));
        QCOMPARE(form->Network->EditPASS2->text(), QStringLiteral("mts"));
        QCOMPARE(form->Network->EditPCN1IP[0]->text(), QStringLiteral("10"));
        QCOMPARE(form->Network->EditPCN2IP[3]->text(), QStringLiteral("2"));
        QCOMPARE(form->Network->Edit2PCN1IP[0]->text(), QStringLiteral("192"));
        QCOMPARE(form->Network->Edit2PCN2IP[3]->text(), QStringLiteral("11"));
        QCOMPARE(form->Network->EditPCN[3]->text(), QStringLiteral("100"));
        QVERIFY(form->Network->CheckBoxDHCP->isChecked());
        // With DHCP ticked the gateway and unit address fields are locked, while the station
        // address stays open for editing.
        QVERIFY(!form->Network->EditGATE[0]->isEnabled());
        QVERIFY(!form->Network->EditUNIT[3]->isEnabled());
        QVERIFY(form->Network->EditPCN[0]->isEnabled());
        QCOMPARE(form->LabelTipPPKO->text(), QStringLiteral("Brivon-14"));
        QCOMPARE(form->LabelVerPO->text(), QStringLiteral("30"));
        QCOMPARE(form->LabelModifPO->text(), QStringLiteral("3"));
        // The four values are the hex pairs of the identification, "0111031E": 01, 11, 03 and 1E
        // give 1, 17, 3 and 30. The second chooses the model name, the third and fourth appear as
        // modification and version.
        QCOMPARE(form->DeviceIdent.values, (std::array<qint32, 4>{1, 17, 3, 30}));
        QCOMPARE(form->ModeByte, quint8(0x01));
        // The box is the inverse of bit 0 of the mode byte: 0x01 has the bit set, so the box is
        // clear.
        QVERIFY(!form->Modes->chbNoPing->isChecked());
        QVERIFY(!form->Modes->chbNoPing->isHidden());
        QVERIFY(!form->AutonomousMode);
        // A heading, two keys and an empty row at the end.
        QCOMPARE(form->Keys->StringGridKeys->rowCount(), 4);
        QCOMPARE(form->Keys->StringGridKeys->cells(0, 1), QStringLiteral("1"));
        QCOMPARE(form->Keys->StringGridKeys->cells(1, 1), QStringLiteral("Хозяин"));
        QCOMPARE(form->Keys->StringGridKeys->cells(2, 1), QStringLiteral("1"));
        QCOMPARE(form->Keys->StringGridKeys->cells(1, 2), QStringLiteral("Монтер"));
        QVERIFY(form->Keys->StringGridKeys->cells(0, 3).isEmpty());
        QVERIFY(memoLines(*form).contains(QStringLiteral("Данные прочитаны успешно")));

        // Fills the panel's memory with 'x', so the comparison below can hold only if the write
        // has replaced every byte.
        host->configure([](AdapterSim *s) { s->setImage(QByteArray(8192, 'x')); });
        form->ButtonWrite->click();
        QVERIFY(dialogs->messageTexts().isEmpty());
        QCOMPARE(host->commands().mid(9), QByteArray("HHHHHHW"));
        QVERIFY(host->image() == writtenImage(AdapterSim::samplePanelImage()));
        QVERIFY(!form->Port->ComPort->isOpen());
        QVERIFY(memoLines(*form).contains(QStringLiteral("Запись данных в память завершена")));
    }

    void writeRefusesIncompleteFields()
    {
        auto form = makeForm();
        read(*form);
        // The log is taken after this call, so the comparison below shows whether the refused
        // write sent anything.
        host->configure([](AdapterSim *s) { s->clearRequests(); });
        const QByteArray before = host->commands();
        form->Device->EditSerial->clear();
        form->ButtonWrite->click();
        QCOMPARE(dialogs->messageTexts(), QStringList{TMainForm::kNotFilled});
        QCOMPARE(host->commands(), before);
        QVERIFY(!form->Port->ComPort->isOpen());
        // The save refuses the same way and asks for no file.
        form->MainMenuSaveFile->trigger();
        QCOMPARE(dialogs->messageTexts().size(), 2);
        // The last thing asked was the second message, so the refused save did not get as far as
        // the file dialog.
        QVERIFY(dialogs->asked().last().kind == QLatin1String("message"));
    }

    // Clearing acts on the panel and on the stored record, not on the controls. The serial number
    // and the ticked box stay in the window, while AutonomousMode follows the zeroed record and
    // drops to false although the box is still ticked.
    void clearMemorySendsZerosAndKeepsControls()
    {
        auto form = makeForm();
        read(*form);
        form->Modes->CheckBox1->setChecked(true);
        QVERIFY(form->AutonomousMode);
        form->MainMenuClearEEPROM->trigger();
        QVERIFY(host->image() == QByteArray(8192, '\0'));
        QCOMPARE(form->Device->EditSerial->text(), QStringLiteral("123456"));
        QVERIFY(form->Modes->CheckBox1->isChecked());
        QVERIFY(!form->AutonomousMode);
        QVERIFY(form->DeviceConfig == QByteArray(3241, '\0'));
        QVERIFY(!form->Port->ComPort->isOpen());
    }

    // The length alone decides: the six-character key with a letter is sent as it stands.
    void encryptionKeyLength_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("sent");
        QTest::newRow("five") << QStringLiteral("12345") << false;
        QTest::newRow("six with a letter") << QStringLiteral("12a456") << true;
    }
    void encryptionKeyLength()
    {
        QFETCH(QString, key);
        QFETCH(bool, sent);
        auto form = makeForm();
        form->Device->EditKEY->setText(key);
        form->Device->ButtonKEY->click();
        if (!sent) {
            QCOMPARE(dialogs->messageTexts(), QStringList{QStringLiteral("Длинна ключа шифрования - 6 символов")});
            // The refusal comes before any exchange, so not even the opening H is sent.
            QVERIFY(host->commands().isEmpty());
            return;
        }
        QVERIFY(dialogs->messageTexts().isEmpty());
        // What the simulator took in under code 'B' is the key's characters, unchanged.
        QCOMPARE(host->get<QByteArray>([this] { return host->sim->codeReceived('B'); }), key.toLatin1());
        QVERIFY(memoLines(*form).contains(QStringLiteral("Ключ шифрования записан в прибор")));
    }

    void macAddressLabel()
    {
        auto form = makeForm();
        // Calls the handler directly instead of clicking the label.
        form->Device->LabelMACClick();
        QCOMPARE(form->Device->LabelMAC->text(), QStringLiteral("00 12 AB 34 CD 56"));
        QCOMPARE(memoLines(*form).at(1), QStringLiteral("Получение MAC адреса"));
    }

    // ----------------------------------------------------- panel mode

    void panelModeAfterRead_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<Mode>("before");
        const QList<QPair<const char *, Mode>> befores{
            {"normal", Mode::Normal}, {"autonomous", Mode::Autonomous}, {"no SIM", Mode::NoSim}};
        // 0xC0 has both top bits, 0x40 and 0x81 one each, 0x05 neither. With three modes before
        // the read this gives twelve rows, among them reads that change nothing.
        for (int mode : {0xC0, 0x40, 0x81, 0x05}) {
            for (const auto &b : befores)
                QTest::addRow("0x%02X into %s", mode, b.first) << mode << b.second;
        }
    }
    // Checks that a read brings the window into the panel's mode from whatever mode it was in, and
    // that a write then sends the same mode byte back.
    void panelModeAfterRead()
    {
        QFETCH(int, mode);
        QFETCH(Mode, before);
        // Works out the expected mode from the two top bits: 0x81 & 0xC0 is 0x80, so autonomous;
        // 0x05 & 0xC0 is 0, so normal.
        const Mode target = (mode & 0xC0) == 0xC0 ? Mode::NoSim : ((mode & 0xC0) ? Mode::Autonomous : Mode::Normal);
        host->configure([mode](AdapterSim *s) { s->setImage(sampleWithMode(quint8(mode))); });
        auto form = makeForm();
        setMode(*form, before);
        read(*form);

        QCOMPARE(form->ModeByte, quint8(mode));
        QCOMPARE(form->AutonomousMode, target != Mode::Normal);
        QCOMPARE(form->Modes->CheckBox1->isChecked(), target != Mode::Normal);
        QCOMPARE(form->Modes->chbNoSIM->isChecked(), target == Mode::NoSim);
        QCOMPARE(form->Modes->chbNoSIM->isEnabled(), target != Mode::Normal);
        QCOMPARE(form->Network->PageControl1->isHidden(), target != Mode::Normal);
        // The phone list belongs to plain autonomous mode; it is hidden both in normal mode and
        // without a SIM.
        QCOMPARE(form->Phones->GroupBox24->isHidden(), target != Mode::Autonomous);
        QCOMPARE(form->Phones->GroupBox24->isEnabled(), target == Mode::Autonomous);
        QCOMPARE(form->Modes->chbNoPing->isHidden(), target != Mode::Normal);
        // Outside normal mode the box is hidden and its state is not compared.
        if (target == Mode::Normal)
            QCOMPARE(form->Modes->chbNoPing->isChecked(), !(mode & 0x01));
        QString label;
        if (target != Mode::Normal) {
            // The label's spelling depends on the way into the mode: the Cyrillic one when the
            // read had to change the boxes, the Latin one when they already stood right. Going
            // from autonomous to no SIM counts as a change.
            const bool changed = before != target;
            if (target == Mode::NoSim)
                label = changed ? kAutonomousNoSim : kAutonomousNoSimLatin;
            else
                label = changed ? kAutonomous : kAutonomousLatin;
        }
        QCOMPARE(form->LabelAuto->text(), label);
        if (target == Mode::Autonomous) {
            QCOMPARE(form->Phones->StringGrid2->cells(0, 1), QStringLiteral("+791234567890"));
            QCOMPARE(form->Phones->StringGrid2->cells(1, 1), QStringLiteral("TA"));
        }

        form->ButtonWrite->click();
        QVERIFY(dialogs->messageTexts().isEmpty());
        // From here on the name read means this array and hides the helper method.
        const QByteArray read = sampleWithMode(quint8(mode));
        // In normal mode the addresses go back with their dots, in the other two modes as digits
        // only.
        QVERIFY(host->image() == writtenImage(target == Mode::Normal ? read : withDecodedAddresses(read)));
    }

    // Switches to autonomous mode and back with a write in each. The network fields keep their
    // contents while hidden, so the second write restores the sample image exactly, dots in the
    // addresses included.
    void autonomousKeepsNetworkFields()
    {
        auto form = makeForm();
        read(*form);
        form->Modes->CheckBox1->setChecked(true);
        form->ButtonWrite->click();
        // Only byte 56 follows the window; the panel keeps its network settings.
        QVERIFY(host->image() == writtenImage(withDecodedAddresses(sampleWithMode(0x80))));
        QCOMPARE(form->Network->EditAPN->text(), QStringLiteral("internet"));
        QCOMPARE(form->Network->EditPCN1IP[0]->text(), QStringLiteral("10"));
        form->Modes->CheckBox1->setChecked(false);
        QVERIFY(!form->Network->PageControl1->isHidden());
        form->ButtonWrite->click();
        QVERIFY(host->image() == writtenImage(AdapterSim::samplePanelImage()));
    }

    void untickAutonomousPingBox_data()
    {
        QTest::addColumn<QByteArray>("ident");
        QTest::addColumn<bool>("pingShown");
        // The second hex pair is the model: 2D is 45, 0A is 10. The ping box is offered for the
        // second of them only.
        QTest::newRow("model 45") << QByteArray("012D031E\r") << false;
        QTest::newRow("model 10") << QByteArray("010A031E\r") << true;
    }
    void untickAutonomousPingBox()
    {
        QFETCH(QByteArray, ident);
        QFETCH(bool, pingShown);
        host->configure([ident](AdapterSim *s) { s->setIdentAnswer(ident); });
        auto form = makeForm();
        read(*form);
        QCOMPARE(form->Modes->chbNoPing->isHidden(), !pingShown);
        // Ticked where it is shown, so that the trip through autonomous mode has something to
        // clear.
        form->Modes->chbNoPing->setChecked(pingShown);
        form->Modes->CheckBox1->setChecked(true);
        QVERIFY(form->Modes->chbNoPing->isHidden());
        form->Modes->CheckBox1->setChecked(false);
        QCOMPARE(form->Modes->chbNoPing->isHidden(), !pingShown);
        QVERIFY(!form->Modes->chbNoPing->isChecked());
        // The box came back clear, which means bit 0 set, so the mode byte is 0x01 again for both
        // models.
        QCOMPARE(form->ModeByte, quint8(0x01));
        form->ButtonWrite->click();
        QCOMPARE(quint8(host->image().at(56)), quint8(0x01));
    }

    void noSimKeepsModuleBits()
    {
        auto form = makeForm();
        // Gives the middle bits a pattern that has to survive. Ticking autonomous sets bit 7 and
        // clears bit 0, so 0x3D becomes 0xBC; no SIM adds 0x40 for 0xFC. On the way back each step
        // undoes its own bits, and the last one sets bit 0 again.
        form->ModeByte = 0x3D;
        form->Modes->CheckBox1->setChecked(true);
        QCOMPARE(form->ModeByte, quint8(0xBC));
        form->Modes->chbNoSIM->setChecked(true);
        QCOMPARE(form->ModeByte, quint8(0xFC));
        QVERIFY(form->Phones->GroupBox24->isHidden());
        QCOMPARE(form->LabelAuto->text(), kAutonomousNoSim);
        form->Modes->chbNoSIM->setChecked(false);
        QCOMPARE(form->ModeByte, quint8(0xBC));
        QVERIFY(!form->Phones->GroupBox24->isHidden());
        form->Modes->CheckBox1->setChecked(false);
        QCOMPARE(form->ModeByte, quint8(0x3D));
        QVERIFY(!form->Modes->chbNoSIM->isEnabled());
    }

    void dhcpAndReaderInterface()
    {
        auto form = makeForm();
        // A value other than zero, to show that ticking DHCP overwrites the field and does not
        // merely lock it.
        form->Network->EditGATE[1]->setText(QStringLiteral("7"));
        form->Network->CheckBoxDHCP->setChecked(true);
        QCOMPARE(form->Network->EditGATE[1]->text(), QStringLiteral("0"));
        QVERIFY(!form->Network->EditUNIT[0]->isEnabled());
        form->Network->CheckBoxDHCP->setChecked(false);
        QVERIFY(form->Network->EditUNIT[0]->isEnabled());
        QCOMPARE(form->Network->EditUNIT[0]->text(), QStringLiteral("0"));
        // The reader interface is bit 0 of the record's last byte. The upper bits are set
        // beforehand to show that the choice leaves them alone: 0xF0 becomes 0xF1 and returns to
        // 0xF0.
        form->DeviceConfig[3240] = char(0xF0);
        form->Device->rgTchWgd->setItemIndex(1);
        QCOMPARE(quint8(form->DeviceConfig.at(3240)), quint8(0xF1));
        form->Device->rgTchWgd->setItemIndex(0);
        QCOMPARE(quint8(form->DeviceConfig.at(3240)), quint8(0xF0));
    }

    // ----------------------------------------------------- settings files

    void settingsFileRoundTrip()
    {
        auto form = makeForm();
        read(*form);
        // Given without an extension; the save adds ".bin", as the next read of the file shows.
        const QString first = folder->filePath(QStringLiteral("first"));
        dialogs->pushFileName(first);
        form->MainMenuSaveFile->trigger();
        QCOMPARE(memoLines(*form).last(), QStringLiteral("Файл настроек сохранен успешно"));
        const QByteArray saved = folder->readFile(QStringLiteral("first.bin"));
        // The memory of 8192 bytes and four values of four bytes each.
        QCOMPARE(saved.size(), 8208);
        QVERIFY(saved.left(8192) == writtenImage(AdapterSim::samplePanelImage()));
        // The identification as low-byte-first numbers: 1, 17, 3 and 30.
        QCOMPARE(saved.mid(8192).toHex(), QByteArray("0100000011000000030000001e000000").left(32));

        // A second form that has never read a panel, so whatever it shows comes from the file.
        auto other = makeForm();
        dialogs->pushFileName(first + QStringLiteral(".bin"));
        other->MainMenuOpenFile->trigger();
        QCOMPARE(memoLines(*other).last(), QStringLiteral("Файл настроек загружен успешно"));
        QVERIFY(other->FormValues() == form->FormValues());
        QVERIFY(other->DeviceIdent == form->DeviceIdent);
        QCOMPARE(other->LabelTipPPKO->text(), QStringLiteral("Brivon-14"));
        QCOMPARE(other->Keys->StringGridKeys->cells(1, 2), QStringLiteral("Монтер"));
        QCOMPARE(other->ModeByte, quint8(0x01));
        dialogs->pushFileName(folder->filePath(QStringLiteral("second.bin")));
        other->MainMenuSaveFile->trigger();
        // Loading and saving again gives the same file byte for byte, so nothing is lost on the
        // way through the controls.
        QVERIFY(folder->readFile(QStringLiteral("second.bin")) == saved);
        // The log still holds just the first read: opening and saving files sends nothing to the
        // panel.
        QVERIFY(host->commands() == "HHHHHHIR.");
    }

    // The codes just inside and just outside the range of named models, 10 to 48.
    void settingsFileModelCodes_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("9") << 9 << QStringLiteral("Не определен");
        QTest::newRow("10") << 10 << QStringLiteral("Brivon-11 UC15 исп.А");
        QTest::newRow("48") << 48 << QStringLiteral("Brivon-VOD4 исп. NB-IoT-РК");
        QTest::newRow("49") << 49 << QStringLiteral("Не определен");
    }
    void settingsFileModelCodes()
    {
        QFETCH(int, code);
        QFETCH(QString, name);
        sentrel::DeviceIdent ident;
        // The version of 255 and the modification of 0 have to be shown as plain numbers, not
        // taken for missing values.
        ident.values = {1, code, 0, 255};
        const QString path = folder->filePath(QStringLiteral("m.bin"));
        QVERIFY(sentrel::SettingsImageFile::save(path, QByteArray(8192, '\0'), ident, nullptr));
        auto form = makeForm();
        dialogs->pushFileName(path);
        form->MainMenuOpenFile->trigger();
        QCOMPARE(form->LabelTipPPKO->text(), name);
        QCOMPARE(form->LabelVerPO->text(), QStringLiteral("255"));
        QCOMPARE(form->LabelModifPO->text(), QStringLiteral("0"));
    }

    // A settings file has exactly 8208 bytes, so the sizes tried are one byte below and one above.
    // Empty content means that no file is written and the path leads into a folder that does not
    // exist.
    void settingsFileRefusals_data()
    {
        QTest::addColumn<bool>("save");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("open short file") << false << QByteArray(8207, '\x11');
        QTest::newRow("open long file") << false << QByteArray(8209, '\x11');
        QTest::newRow("open missing file") << false << QByteArray();
        QTest::newRow("save into missing folder") << true << QByteArray();
    }
    void settingsFileRefusals()
    {
        QFETCH(bool, save);
        QFETCH(QByteArray, content);
        auto form = makeForm();
        read(*form);
        // The state before the refused action, compared afterwards: a failed open may not leave
        // half a file in the form.
        const QByteArray record = form->DeviceConfig;
        const sentrel::DeviceIdent ident = form->DeviceIdent;
        const ConfigFormValuesHolder values{form->FormValues()};
        const int lines = memoLines(*form).size();
        QString path = folder->filePath(QStringLiteral("no-such-folder/x.bin"));
        if (!content.isEmpty())
            path = folder->writeFile(QStringLiteral("bad.bin"), content);
        dialogs->pushFileName(path);
        if (save)
            form->MainMenuSaveFile->trigger();
        else
            form->MainMenuOpenFile->trigger();
        // One message for the user and no new line in the memo, in contrast to the success lines
        // of settingsFileRoundTrip().
        QCOMPARE(dialogs->messageTexts().size(), 1);
        QCOMPARE(memoLines(*form).size(), lines);
        QVERIFY(form->DeviceIdent == ident);
        QVERIFY(form->FormValues() == values.v);
        if (!save)
            QVERIFY(form->DeviceConfig == record);
        // A failed save does not create the folder either.
        QVERIFY(!QFile::exists(folder->filePath(QStringLiteral("no-such-folder"))));
    }

    void cancelledFileDialogs()
    {
        auto form = makeForm();
        read(*form);
        const int lines = memoLines(*form).size();
        // No file name has been queued, so both dialogs end as cancelled; that is neither an error
        // nor worth a memo line.
        form->MainMenuOpenFile->trigger();
        form->MainMenuSaveFile->trigger();
        QVERIFY(dialogs->messageTexts().isEmpty());
        QCOMPARE(memoLines(*form).size(), lines);
        QCOMPARE(form->Device->EditSerial->text(), QStringLiteral("123456"));
    }

    // ----------------------------------------------------- bad input

    void portThatWillNotOpen()
    {
        const QString missing = folder->filePath(QStringLiteral("no-such-port"));
        // Replaces the simulator's port set by the fixture, and has to come before makeForm(),
        // which picks the port up.
        qputenv(corvalde::kExtraPortsVariable, missing.toLocal8Bit());
        auto form = makeForm();
        QCOMPARE(form->Port->ComPort->port(), missing);
        form->ButtonRead->click();
        QCOMPARE(dialogs->messageTexts().size(), 1);
        const QString text = dialogs->messageTexts().first();
        QVERIFY(!text.isEmpty());
        // The user sees the port's own error text, not a general one.
        QCOMPARE(text, form->Port->ComPort->lastError());
        QVERIFY(form->ButtonRead->isEnabled());
        QVERIFY(form->Device->EditSerial->text().isEmpty());
        // Lets the event loop run, so that a second report still waiting there would show up.
        QTest::qWait(50);
        QCOMPARE(dialogs->messageTexts().size(), 1); // no second report through the error event
    }

    // QTest finds its tests among the slots of the test class itself, so the fixture's shared
    // checks each need a slot here, with the rows in the partner ending in _data.
    void settingsNotWrittenAtClose_data() { addSettingsCloseRows(); }
    void settingsNotWrittenAtClose() { checkSettingsNotWrittenAtClose(); }
    void portLostDuringRead_data() { addLostReadRows(); }
    void portLostDuringRead() { checkPortLostDuringRead(); }

    void portHeldByAnotherProgram()
    {
        // Holds the port for the whole test; it is declared before the form and so outlives it.
        sentrel::ComPort holder;
        sentrel::ComPort::Settings s = holder.settings();
        s.port = simPort();
        holder.setSettings(s);
        QVERIFY(holder.open());
        auto form = makeForm();
        form->ButtonRead->click();
        // A port in use gives this fixed message, whereas a port that does not exist gives the
        // port's own error text in portThatWillNotOpen().
        QCOMPARE(dialogs->messageTexts(), QStringList{QStringLiteral("Ошибка COM-порта. Порт будет закрыт")});
        QCOMPARE(dialogs->asked().first().title, QStringLiteral("Ошибка"));
        QVERIFY(form->ButtonRead->isEnabled());
        QVERIFY(!form->Port->ComPort->isOpen());
    }

    void lowerCaseIdentification()
    {
        // Differs from the usual answer only in the small 'e'. The identification is refused and
        // the exchange stops after I, so no memory is asked for and the model label stays empty.
        host->configure([](AdapterSim *s) { s->setIdentAnswer("0111031e\r"); });
        auto form = makeForm();
        form->ButtonRead->click();
        QCOMPARE(dialogs->messageTexts().size(), 1);
        QVERIFY(dialogs->messageTexts().first().startsWith(QStringLiteral("Ошибка")));
        QCOMPARE(host->commands(), QByteArray("HHHHHHI"));
        QVERIFY(form->ButtonRead->isEnabled());
        QVERIFY(!form->Port->ComPort->isOpen());
        QVERIFY(form->Device->EditSerial->text().isEmpty());
        QCOMPARE(form->LabelTipPPKO->text(), QString());
    }

    void panelVanishesDuringRead()
    {
        host->configure([](AdapterSim *s) {
            // Shorter than the 3241 bytes of the record, so the read cannot have been completed
            // when the line goes.
            s->setReadLength(3000);
            QObject::connect(s, &AdapterSim::requestReceived, s, [s](const QByteArray &raw) {
                // The simulator is the timer's context object, so the call runs in its thread and
                // is dropped if the simulator is destroyed first.
                if (raw == "R")
                    QTimer::singleShot(30, s, [s] { s->disconnect(); });
            });
        });
        auto form = makeForm();
        form->ButtonRead->click();
        // The loss is noticed a little after the click, so the message is awaited.
        QTRY_VERIFY(!dialogs->messageTexts().isEmpty());
        QCOMPARE(dialogs->messageTexts().first(), QStringLiteral("Порт %1 отключен").arg(form->Port->ComPort->port()));
        QVERIFY(!form->Port->ComPort->isOpen());
        QVERIFY(form->ButtonRead->isEnabled());
        QVERIFY(form->Device->EditSerial->text().isEmpty());
        // What had arrived before the loss is thrown away: the record stays all zero and no
        // control is filled.
        QVERIFY(form->DeviceConfig == QByteArray(3241, '\0'));
        QVERIFY(!memoLines(*form).contains(QStringLiteral("Данные прочитаны успешно")));
    }

private:
    // Keeps a copy of the form's values from before an action, for settingsFileRefusals() to
    // compare with.
    struct ConfigFormValuesHolder
    {
        sentrel::ConfigFormValues v;
    };
};

// The moc output is included below because a Q_OBJECT class declared in a source file needs it in
// the same unit.
CORVALDE_PROGRAM_TEST_MAIN(TestSentrelWindow, ApplySentrelFont)
#include "tst_sentrel_window.moc"
