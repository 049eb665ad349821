/*
 * Checks the main window's pages against a simulated communicator: loop types, keys, phones, and
 * the settings and keys files. The fixture base supplies the simulator, scripted dialogs,
 * temporary folder and form maker, started in init() and stopped in cleanup(). Tests act on the
 * widgets and then compare DeviceConfig, the form's copy of the record, with expected bytes, often
 * against a copy taken beforehand to show that nothing else moved. Answers to dialogs have to be
 * queued before the action that asks for them.
 */
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCodec>
#include <QtEndian>
#include <QtTest>

#include <zlib.h>

#include <memory>

#include "celvaro/tmainform.h"
#include "sentrel/exchange/configcodec.h"
#include "common/core/inifile.h"
#include "common/serial/serialports.h"
#include "common/vcl/radiogroup.h"
#include "common/vcl/stringgrid.h"
#include "sentrel/exchange/comport.h"
#include "sentrel/forms/panelkeypanel.h"
#include "sentrel/forms/panelmodes.h"
#include "sentrel/forms/panelnetworkpages.h"
#include "sentrel/forms/panelphonepanel.h"
#include "sentrel/forms/panelport.h"
#include "sentrel/tests/adaptertestkit.h"
#include "sentrel/tests/panelwindowfixture.h"
#include "testing/sim/adapter/adaptersim.h"
#include "testing/support/scripteddialogs.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"
#include "celvaro/celvaroforms.h"

using corvalde::sim::AdapterSim;

namespace {

// Start of the key table, whose entries are 9 bytes long: one byte, seven that decide whether the
// entry is free, and a kind byte.
constexpr int kKeys = 185;
const QByteArray kKeyCode = QByteArray::fromHex("01a1b2c3d4e5f677");

quint32 zlibCrc(const QByteArray &bytes)
{
    return quint32(::crc32(0L, reinterpret_cast<const Bytef *>(bytes.constData()), uInt(bytes.size())));
}

// Owner n is index n - 1, installer n is index 191 + n, group zone key n is index 223 + n.
// Installer 5 is thus index 196, at 185 + 9 * 196 = 1949.
int keyAt(int index) { return kKeys + 9 * index; }

// Makes an entry count as taken by setting one byte of its code. The fill must not be zero, or the
// entry stays free.
void takeKey(QByteArray &record, int index, char fill = 0x11)
{
    record[keyAt(index) + 1] = fill;
}

// Looks at bytes 1 to 7 of the entry; the first byte and the kind byte play no part.
bool keyFree(const QByteArray &record, int index)
{
    return record.mid(keyAt(index) + 1, 7) == QByteArray(7, '\0');
}

// Leaves just these zones in use. Each gets a single bit in the mask after its kind byte, which
// stays 0: zone 3 gets 0x80, zone 7 gets 0x800. Zones above 27 would shift the bit out of the 32
// and stay empty.
void useZones(TMainForm &form, std::initializer_list<int> zones)
{
    form.Side.ZoneTable.fill('\0');
    for (int z : zones)
        qToLittleEndian<quint32>(0x10u << z, form.Side.ZoneTable.data() + 5 * (z - 1) + 1);
}

QStringList comboItems(const QComboBox *combo)
{
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items.append(combo->itemText(i));
    return items;
}

} // namespace

// QObject has to be the first base, as moc requires.
class TestCelvaroPages : public QObject, public PanelWindowFixture<TMainForm>
{
    Q_OBJECT

public:
    TestCelvaroPages() : PanelWindowFixture(QStringLiteral("Celvaro.ini")) {}

private:
    void read(TMainForm &form)
    {
        // Counted before the click; one more '.' at the simulator marks the end of the read. A
        // failure here returns from this helper and not from the test that called it.
        const int dots = host->commands().count('.');
        form.ButtonRead->click();
        QTRY_COMPARE(host->commands().count('.'), dots + 1);
    }
    // A form showing the sample communicator, with its entry panel open on a read key.
    std::unique_ptr<TMainForm> formWithKey(std::initializer_list<int> zones)
    {
        auto form = makeForm();
        // The zones must be in place before Button3 opens the entry panel, because its zone list
        // is filled from them.
        useZones(*form, zones);
        form->Keys->Button3->click();
        return form;
    }
    // The phone panels take the network pages' place in autonomous mode.
    std::unique_ptr<TMainForm> autonomousForm()
    {
        auto form = makeForm();
        // The mode is kept in the record and in ModeByte. Both are set before ShowPanelMode(), so
        // that the panels and the record agree.
        form->DeviceConfig[sentrel::record::kModeByte] = char(sentrel::record::kModeAutonomous);
        form->ModeByte = sentrel::record::kModeAutonomous;
        form->Modes->ShowPanelMode();
        return form;
    }
    QByteArray fileBytes(const QString &path)
    {
        QFile f(path);
        // A file that cannot be opened gives an empty array, so the size checks fail on it with a
        // clear message.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void init()
    {
        startFixture([](AdapterSim *s) {
            s->loadSampleCommunicator();
            s->setKeyCode(kKeyCode);
            s->setKeyDelay(100);
        });
    }
    void cleanup() { stopFixture(); }

    // ------------------------------------------------------------ loop pages

    void loopTypeReactions()
    {
        // The array index is the page number less one. Item 0 of the type group is "Охранный",
        // item 2 the alarm type.
        auto form = makeForm();
        // Page 2 keeps its second relay under every type; page 1 loses it on an alarm loop.
        for (size_t i : {size_t(1), size_t(0)}) {
            form->cbShlfRele2[i]->setChecked(true);
            QVERIFY(form->cbShlfRele2Time[i]->isEnabled());
            // Ticking the relay box both enables its time list and chooses "30" in it.
            QCOMPARE(form->cbShlfRele2Time[i]->currentText(), QStringLiteral("30"));
            form->cbShlfPS[i]->setChecked(true);
            form->RadioGroupSH[i]->setItemIndex(2);
            QCOMPARE(form->cbShlfRele2[i]->isEnabled(), i == 1);
            QCOMPARE(form->cbShlfRele2[i]->isChecked(), i == 1);
            // The time list is disabled on both pages, even on page 2 where the relay box itself
            // stays ticked and enabled.
            QVERIFY(!form->cbShlfRele2Time[i]->isEnabled());
            QVERIFY(!form->cbShlfPS[i]->isEnabled());
            QVERIFY(!form->cbShlfPS[i]->isChecked());
            QVERIFY(!form->cbShlfPSTime[i]->isEnabled());
            // Index -1 is an empty list choice: unticking through a type change clears the time as
            // a click would.
            QCOMPARE(form->cbShlfPSTime[i]->currentIndex(), -1);
        }
        QCOMPARE(form->cbShlfRele2Time[0]->currentIndex(), -1);

        // Relay 1: ticking chooses "30", unticking empties; back on "Охранный" the times stay disabled.
        form->RadioGroupSH[2]->setItemIndex(0);
        form->cbShlfSound[2]->setChecked(true);
        QVERIFY(form->cbShlfZTime[2]->isEnabled());
        QCOMPARE(form->cbShlfZTime[2]->currentText(), QStringLiteral("30"));
        form->RadioGroupSH[2]->setItemIndex(1);
        QVERIFY(!form->cbShlfSound[2]->isChecked());
        QVERIFY(!form->cbShlfSound[2]->isEnabled());
        QCOMPARE(form->cbShlfZTime[2]->currentIndex(), -1);
        QVERIFY(form->cbShlfPS[2]->isEnabled());
        form->RadioGroupSH[2]->setItemIndex(0);
        QVERIFY(form->cbShlfSound[2]->isEnabled());
        form->cbShlfSound[2]->setChecked(true);
        form->cbShlfRele2[2]->setChecked(true);
        // Relay 2 behaves differently on the same way there and back: its tick and its "30"
        // survive, and the time list alone stays disabled.
        form->RadioGroupSH[2]->setItemIndex(1);
        form->RadioGroupSH[2]->setItemIndex(0);
        QVERIFY(form->cbShlfRele2[2]->isChecked());
        QVERIFY(!form->cbShlfRele2Time[2]->isEnabled());
        QCOMPARE(form->cbShlfRele2Time[2]->currentText(), QStringLiteral("30"));

        form->cbShlfD[3]->setChecked(true);
        QVERIFY(form->cbShlfDELAYTime[3]->isEnabled());
        form->cbShlfDELAYTime[3]->setCurrentIndex(2);
        form->cbShlfD[3]->setChecked(false);
        QVERIFY(!form->cbShlfDELAYTime[3]->isEnabled());
        QCOMPARE(form->cbShlfDELAYTime[3]->currentIndex(), -1);
    }

    // The "300 ms" boxes of the four pages go by their loop's number followed
    // by "300ms", and the loop codec finds them by those names: a box ticked
    // on page 2 reaches the record and comes back to the same box.
    void loopReactionBoxesByName()
    {
        auto form = makeForm();
        for (int n = 1; n <= 4; ++n) {
            // For page 1 this gives "cbShlf1300ms" and for page 2 "cbShlf2300ms"; the page number
            // and "300ms" stand side by side.
            const QString name = QStringLiteral("cbShlf%1").arg(n) + QStringLiteral("300ms");
            auto *box = form->findChild<QCheckBox *>(name);
            QVERIFY2(box, qPrintable(name));
            QCOMPARE(box, form->cbShlf300ms[size_t(n - 1)]);
            QCOMPARE(box->text(), QStringLiteral("Время реакции 300 мс"));
        }
        QVERIFY(!form->findChild<QCheckBox *>(QStringLiteral("cbShlf100ms")));
        // The sample may have boxes ticked, so all are cleared to make the one set below stand
        // out.
        for (QCheckBox *box : form->cbShlf300ms)
            box->setChecked(false);
        form->findChild<QCheckBox *>(QStringLiteral("cbShlf2300ms"))->setChecked(true);
        form->EncodeLoopsFromForm();
        // Unticked after encoding, so that the tick found after decoding can have come from the
        // record alone.
        form->cbShlf300ms[1]->setChecked(false);
        form->DecodeLoopsToForm();
        for (size_t i = 0; i < form->cbShlf300ms.size(); ++i)
            QCOMPARE(form->cbShlf300ms[i]->isChecked(), i == 1);
    }

    // ------------------------------------------------------------ keys

    void keyEntryPanel()
    {
        auto form = formWithKey({3, 7});
        QVERIFY(dialogs->messageTexts().isEmpty());
        QCOMPARE(form->LastKeyCode, kKeyCode);
        // The combo lists the zones in use, in order; this is what formWithKey() prepared.
        QCOMPARE(comboItems(form->Keys->ComboBoxKeyZones), (QStringList{"3", "7"}));
        QCOMPARE(form->Keys->LabelKeyType->text(), QStringLiteral("DS1990A"));
        QCOMPARE(form->Keys->EditKeyNmb->text(), QStringLiteral("1"));
        QVERIFY(form->Keys->RadioButtonNewKeyHost->isChecked());
        QVERIFY(!form->Keys->GroupBox13->isHidden());
        QVERIFY(form->Keys->GroupBox9->isHidden());

        // A protected key; then a family outside the table keeps the label.
        host->configure([](AdapterSim *s) { s->setKeyCode(QByteArray::fromHex("33a1b2c3d4e5f677")); });
        form->Keys->Button3->click();
        QCOMPARE(form->Keys->LabelKeyType->text(), QStringLiteral("Защищенный"));
        host->configure([](AdapterSim *s) { s->setKeyCode(QByteArray::fromHex("02a1b2c3d4e5f677")); });
        form->Keys->Button3->click();
        QCOMPARE(form->Keys->LabelKeyType->text(), QStringLiteral("Защищенный"));

        // Proposals per kind.
        for (int index = 0; index < 190; ++index)
            takeKey(form->DeviceConfig, index);
        form->Keys->RadioButtonNewKeyHost->click();
        QCOMPARE(form->Keys->EditKeyNmb->text(), QStringLiteral("191"));
        takeKey(form->DeviceConfig, 190);
        form->Keys->RadioButtonNewKeyHost->click();
        QCOMPARE(form->Keys->EditKeyNmb->text(), QStringLiteral("Нет свободного места"));
        // The text in the number field is not a number, so adding fails at the format check and
        // cannot overwrite a key.
        form->Keys->KeyButtonAdd->click();
        QCOMPARE(dialogs->messageTexts(), QStringList{QStringLiteral("Некорректный формат номера ключа")});
        // Index 192 is installer 1, so the next installer proposed is 2. The group zone keys have
        // their own range, still empty, and start at 1.
        takeKey(form->DeviceConfig, 192);
        form->Keys->RadioButtonNewKeyMont->click();
        QVERIFY(!form->Keys->ComboBoxKeyZones->isEnabled());
        QCOMPARE(form->Keys->EditKeyNmb->text(), QStringLiteral("2"));
        form->Keys->RadioButtonNewKeyGZ->click();
        QCOMPARE(form->Keys->EditKeyNmb->text(), QStringLiteral("1"));
        form->Keys->KeyButtonClose->click();
        QVERIFY(form->Keys->GroupBox13->isHidden());
        QVERIFY(!form->Keys->GroupBox9->isHidden());
    }

    void keyAddChecks_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("zone");
        // "taken" and "filed" are indexes in the key table, not the numbers a user types; -1 in
        // "filed" also means that the addition must be refused.
        QTest::addColumn<int>("taken");   // index taken beforehand, -1 none
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("filed");   // index filed, -1 none
        QTest::addColumn<int>("kindByte");
        // The limits from both sides: owners run from 1 to 191, installers and group zone keys
        // from 1 to 31.
        QTest::newRow("owner 192") << "host" << "192" << "3" << -1 << "Недопустимый номер ключа Хоз (1-191)" << -1 << 0;
        QTest::newRow("owner 0") << "host" << "0" << "3" << -1 << "Недопустимый номер ключа Хоз (1-191)" << -1 << 0;
        QTest::newRow("installer 32") << "mont" << "32" << "" << -1 << "Недопустимый номер ключа (1-31)" << -1 << 0;
        QTest::newRow("group zone -1") << "gz" << "-1" << "" << -1 << "Недопустимый номер ключа (1-31)" << -1 << 0;
        // Index 196 is installer 5 (191 + 5); in the next row index 11 is owner 12.
        QTest::newRow("installer 5 taken") << "mont" << "5" << "" << 196 << "Данный номер ключа уже занят" << -1 << 0;
        QTest::newRow("owner 12 taken") << "host" << "12" << "7" << 11 << "Данный номер ключа уже занят" << -1 << 0;
        QTest::newRow("number not a number") << "host" << "1a" << "3" << -1 << "Некорректный формат номера ключа" << -1 << 0;
        // An empty number is refused without a message, unlike a malformed one.
        QTest::newRow("empty number") << "host" << "" << "3" << -1 << "" << -1 << 0;
        QTest::newRow("no zone") << "host" << "4" << "" << -1 << "Не выбрана зона для ключа Хоз. органа" << -1 << 0;
        QTest::newRow("zone text") << "host" << "4" << "Зона" << -1 << "Неверный формат номера зоны" << -1 << 0;
        // Zone 5 is a valid number but is not among the zones in use, 3 and 7, and is refused just
        // like text.
        QTest::newRow("zone not listed") << "host" << "4" << "5" << -1 << "Неверный формат номера зоны" << -1 << 0;
        QTest::newRow("zone 33") << "host" << "4" << "33" << -1 << "Неверный формат номера зоны" << -1 << 0;
        QTest::newRow("no purpose") << "none" << "4" << "" << -1 << "Не выбрано назначение ключа" << -1 << 0;
        // The kind byte of an owner key is 32 plus the zone, not the key's number: 32 + 7 = 39.
        // For the other two kinds it is a base plus the key's number: 64 + 5 = 69 and 128 + 31 =
        // 159.
        QTest::newRow("owner 191, zone 7") << "host" << "191" << "7" << -1 << "Ключ хоз. органа добавлен" << 190 << 39;
        QTest::newRow("installer 5") << "mont" << "5" << "" << -1 << "Ключ Монтера добавлен" << 196 << 69;
        QTest::newRow("group zone 31") << "gz" << "31" << "" << -1 << "Ключ ГЗ добавлен" << 254 << 159;
    }
    void keyAddChecks()
    {
        QFETCH(QString, kind);
        QFETCH(QString, number);
        QFETCH(QString, zone);
        QFETCH(int, taken);
        QFETCH(QString, message);
        QFETCH(int, filed);
        QFETCH(int, kindByte);
        auto form = formWithKey({3, 7});
        if (taken >= 0)
            takeKey(form->DeviceConfig, taken);
        if (kind == QLatin1String("mont")) {
            form->Keys->RadioButtonNewKeyMont->click();
        } else if (kind == QLatin1String("gz")) {
            form->Keys->RadioButtonNewKeyGZ->click();
        } else if (kind == QLatin1String("none")) {
            const PanelKeyPanel *keys = form->Keys;
            for (QRadioButton *b : {keys->RadioButtonNewKeyHost, keys->RadioButtonNewKeyMont, keys->RadioButtonNewKeyGZ}) {
                // Qt does not let the checked button of an exclusive set be unchecked, so
                // exclusivity is switched off first. This is the way to reach the state with no
                // purpose chosen.
                b->setAutoExclusive(false);
                b->setChecked(false);
            }
        }
        form->Keys->EditKeyNmb->setText(number);
        form->Keys->ComboBoxKeyZones->setEditText(zone);
        // Taken after the preparations, so any difference found later is the work of KeyButtonAdd.
        const QByteArray before = form->DeviceConfig;
        dialogs->clear();
        form->Keys->KeyButtonAdd->click();
        QCOMPARE(dialogs->messageTexts(), message.isEmpty() ? QStringList() : QStringList{message});
        // A refusal leaves the record as it was and the entry panel open for another try.
        if (filed < 0) {
            QCOMPARE(form->DeviceConfig, before);
            QVERIFY(!form->Keys->GroupBox13->isHidden());
            return;
        }
        const int at = keyAt(filed);
        // The code is filed with its first and last bytes exchanged: 01 a1..f6 77 as read becomes
        // 77 a1..f6 01, and the kind byte follows.
        QCOMPARE(form->DeviceConfig.mid(at, 9).toHex(), (QByteArray::fromHex("77a1b2c3d4e5f601") + char(kindByte)).toHex());
        // Blanks the filed entry on both sides, so that all the remaining bytes must be equal.
        QCOMPARE(form->DeviceConfig.left(at) + QByteArray(9, '\0') + form->DeviceConfig.mid(at + 9),
                 before.left(at) + QByteArray(9, '\0') + before.mid(at + 9));
        QVERIFY(form->Keys->GroupBox13->isHidden());
        QVERIFY(form->Keys->StringGridKeys->rowCount() >= 3);
    }

    void deleteKeyRows()
    {
        auto form = makeForm();
        read(*form); // owners 3 and 40, installer 8, group zone 2
        // A reference to the form's own record: the entry put in below is what the grid and the
        // deletion work on. "before" further down is a copy.
        QByteArray &record = form->DeviceConfig;
        // Installer 12 is index 191 + 12 = 203, and its kind byte 4c is 64 + 12. The grid shows it
        // after FillKeysGrid().
        record.replace(keyAt(203), 9, QByteArray::fromHex("99a1b2c3d4e5f60a4c")); // installer 12
        form->Keys->FillKeysGrid();
        corvalde::vcl::StringGrid *grid = form->Keys->StringGridKeys;
        int row = -1;
        for (int r = 1; r < grid->rowCount(); ++r) {
            // The number alone does not identify a row, since owners, installers and group zone
            // keys each count from 1.
            if (grid->cells(0, r) == QLatin1String("12") && grid->cells(1, r) == QStringLiteral("Монтер"))
                row = r;
        }
        QVERIFY(row > 0);
        const QByteArray before = record;
        grid->setRow(row);
        form->Keys->Button4->click();
        QVERIFY(keyFree(record, 203));
        // Deleting empties the entry in place. The entries before and after must not move, because
        // the position is what gives a key its number.
        QCOMPARE(record.left(keyAt(203)), before.left(keyAt(203)));
        QCOMPARE(record.mid(keyAt(204)), before.mid(keyAt(204)));
        for (int r = 1; r < grid->rowCount(); ++r)
            QVERIFY(grid->cells(0, r) != QLatin1String("12"));
        // Owner 40 goes from index 39.
        for (int r = 1; r < grid->rowCount(); ++r) {
            // Here the number is enough: 40 is beyond the 31 installers and group zone keys, so it
            // can be an owner's alone.
            if (grid->cells(0, r) == QLatin1String("40"))
                row = r;
        }
        grid->setRow(row);
        form->Keys->Button4->click();
        QVERIFY(keyFree(record, 39));
        QVERIFY(!keyFree(record, 2));
    }

    // Equal keys are painted in their colour, the selected row in the selection's.
    void duplicateRowColours()
    {
        auto form = makeForm();
        read(*form); // rows 1-3 hold one key
        corvalde::vcl::StringGrid *grid = form->Keys->StringGridKeys;
        form->show();
        // The colours are read from a grab of the painted grid, so the window has to be on screen
        // first.
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        const QColor first(204, 255, 187);
        const auto cellColour = [grid](int row) {
            const QRect cell = grid->visualRect(grid->model()->index(row, 2));
            const QImage image = grid->viewport()->grab().toImage();
            // Samples a point three pixels in from the cell's right edge, at half its height.
            return QColor(image.pixel(cell.right() - 3, cell.center().y()));
        };
        grid->clearSelection();
        // Without a selected or current row, no cell is painted in the selection's colour and the
        // rows show their own.
        grid->setCurrentCell(-1, -1);
        QCOMPARE(cellColour(1), first);
        QCOMPARE(cellColour(2), first);
        QVERIFY(cellColour(4) != first);
        grid->setRow(2);
        grid->selectRow(2);
        QCOMPARE(cellColour(1), first);
        // Row 2 still holds a duplicate key, but once selected it must lose that colour, while row
        // 1 keeps it.
        QVERIFY(cellColour(2) != first);
    }

    // ------------------------------------------------------------ phones

    void phoneEntry_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("zone");
        QTest::addColumn<bool>("notice");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QByteArray>("stored");
        // A number is stored as two digits a byte in six bytes. Eleven digits leave half a byte,
        // filled with f; twelve fill them all. An empty "stored" marks a row that must be refused.
        QTest::newRow("11 digits") << "79001234567" << true << true << "" << QByteArray::fromHex("79001234567f");
        QTest::newRow("12 digits") << "375291234567" << true << true << "" << QByteArray::fromHex("375291234567");
        QTest::newRow("10 digits") << "7900123456" << true << true << "Неверный номер телефона" << QByteArray();
        QTest::newRow("no zone") << "79001234567" << false << true << "Не выбраны зоны" << QByteArray();
        QTest::newRow("no notice") << "79001234567" << true << false << "Не выбран тип извещений" << QByteArray();
    }
    void phoneEntry()
    {
        QFETCH(QString, number);
        QFETCH(bool, zone);
        QFETCH(bool, notice);
        QFETCH(QString, message);
        QFETCH(QByteArray, stored);
        auto form = autonomousForm();
        form->Phones->NewPhoneEdit->setText(number);
        // A leftover tick from before the panel opens: Button6 must clear it, while the number
        // already typed stays.
        form->Phones->PhoneCheckBox[4]->setChecked(true);
        form->Phones->Button6->click();
        QVERIFY(form->Phones->GroupBox24->isHidden());
        QVERIFY(!form->Phones->GroupBox21->isHidden());
        QVERIFY(!form->Phones->PhoneCheckBox[4]->isChecked());
        QCOMPARE(form->Phones->NewPhoneEdit->text(), number);
        form->Phones->PhoneCheckBox[2]->setChecked(zone);
        form->Phones->CheckBox2->setChecked(notice);
        const QByteArray before = form->DeviceConfig;
        form->Phones->Button7->click();
        QCOMPARE(dialogs->messageTexts(), message.isEmpty() ? QStringList() : QStringList{message});
        if (stored.isEmpty()) {
            QCOMPARE(form->DeviceConfig, before);
            QVERIFY(!form->Phones->GroupBox21->isHidden());
            return;
        }
        // After the six number bytes come 01 for the ticked notice and the little-endian zone mask
        // 04000000: PhoneCheckBox[2] is bit 2. The entry is 11 bytes long, and 2772 is the first
        // slot.
        QCOMPARE(form->DeviceConfig.mid(2772, 11).toHex(), (stored + QByteArray::fromHex("0104000000")).toHex());
        QCOMPARE(form->Phones->StringGrid2->cells(0, 1), QStringLiteral("+") + number);
        QCOMPARE(form->Phones->StringGrid2->cells(1, 1), QStringLiteral("T"));
        QVERIFY(!form->Phones->GroupBox24->isHidden());
        QVERIFY(form->Phones->GroupBox21->isHidden());
        QVERIFY(form->Phones->NewPhoneEdit->text().isEmpty());
    }

    void phoneDelete()
    {
        auto form = autonomousForm();
        QByteArray &record = form->DeviceConfig;
        const QByteArray entry = QByteArray::fromHex("79001234567f0101000000");
        record.replace(2772, 11, entry);
        record.replace(2772 + 11, 11, QByteArray::fromHex("11223344556604ff000000"));
        // The first and third slots are equal, so a deletion that searched by number would hit the
        // wrong one. Row 3 must empty the third slot and leave the first.
        record.replace(2772 + 22, 11, entry);
        form->Phones->FillPhonesGrid();
        corvalde::vcl::StringGrid *grid = form->Phones->StringGrid2;
        QCOMPARE(grid->cells(0, 3), QStringLiteral("+79001234567"));
        const int rows = grid->rowCount();
        grid->setRow(3);
        form->Phones->Button9->click();
        QCOMPARE(record.mid(2772 + 22, 11), QByteArray(11, '\0'));
        QCOMPARE(record.mid(2772, 11), entry);
        // The grid loses a row while the record keeps its slots: the third is zeroed in place and
        // the second still shows in row 2.
        QCOMPARE(grid->rowCount(), rows - 1);
        QCOMPARE(grid->cells(0, 2), QStringLiteral("+112233445566"));
        QVERIFY(dialogs->messageTexts().isEmpty());

        // fill() with a size also sets the array to that length, here the record's 4537 bytes.
        // With no phones left, Button9 has nothing to delete and must say so.
        form->DeviceConfig.fill('\0', 4537);
        form->Phones->FillPhonesGrid();
        form->Phones->Button9->click();
        QCOMPARE(dialogs->messageTexts(), QStringList{QStringLiteral("Вы не выбрали телефон")});
    }

    // ------------------------------------------------------------ files

    void settingsFileSaveAndOpen()
    {
        auto form = makeForm();
        read(*form);
        const QString path = folder->filePath(QStringLiteral("one"));
        // The name is given without an extension; saving adds ".cfg".
        dialogs->pushFileName(path);
        form->MainMenuSaveFile->trigger();
        QCOMPARE(dialogs->asked().value(0).title, QStringLiteral("Сохранение файла настроек"));
        const QByteArray file = fileBytes(path + QStringLiteral(".cfg"));
        // The file is 37 bytes longer than the 4537-byte record.
        QCOMPARE(file.size(), 4574);
        QVERIFY(form->MemoDescription->toPlainText().endsWith(QStringLiteral("Файл настроек сохранен успешно")));
        const QByteArray saved = form->DeviceConfig;
        const sentrel::DeviceIdent ident = form->DeviceIdent;

        // Written in capitals; opened into a form that holds something else.
        QFile::rename(path + QStringLiteral(".cfg"), path + QStringLiteral(".CFG"));
        auto other = makeForm();
        dialogs->pushFileName(path + QStringLiteral(".CFG"));
        other->MainMenuOpenFile->trigger();
        // Opening decodes the station addresses as a read does ("." becomes "0").
        QByteArray decoded = saved;
        // The expected record goes through the same decoding, which changes it in place. Comparing
        // with "saved" directly would fail on the station addresses.
        sentrel::DecodeConfigToForm(decoded, sentrel::RecordLayout::celvaro());
        QCOMPARE(other->DeviceConfig, decoded);
        QCOMPARE(other->DeviceIdent, ident);
        QVERIFY(other->MemoDescription->toPlainText().endsWith(QStringLiteral("Зашифрованный файл .cfg загружен успешно")));
        QCOMPARE(other->Keys->StringGridKeys->cells(0, 1), QStringLiteral("3"));
        QCOMPARE(other->LabelVerPO->text(), form->LabelVerPO->text());
    }

    void refusedOpenChangesNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QByteArray changed = corvalde::testing::readFixture(QStringLiteral("celvaro/settings.cfg"));
        // One bit is flipped without renewing the checksum, so the file fails with code -2.
        changed[3000] = char(changed.at(3000) ^ 1);
        QTest::newRow("changed byte") << "a.cfg" << changed << "Ошибка загрузки .cfg (код: -2)";
        QByteArray resigned = corvalde::testing::readFixture(QStringLiteral("celvaro/settings.cfg"));
        resigned[4] = 'X';
        // The first four bytes hold the CRC-32 of all that follows, little-endian. Renewing it
        // after the change at byte 4 gets the file past the checksum, to the next check and code
        // -3.
        qToLittleEndian<quint32>(zlibCrc(resigned.mid(4)), resigned.data());
        QTest::newRow("re-signed") << "b.cfg" << resigned << "Ошибка загрузки .cfg (код: -3)";
        // Cut short, but with a matching checksum, so that the refusal comes from a later check,
        // code -4.
        QByteArray truncated = corvalde::testing::readFixture(QStringLiteral("celvaro/settings.cfg")).left(3000);
        qToLittleEndian<quint32>(zlibCrc(truncated.mid(4)), truncated.data());
        QTest::newRow("truncated") << "c.cfg" << truncated << "Ошибка загрузки .cfg (код: -4)";
        // An empty name means that no file is written and a path that does not exist is opened.
        QTest::newRow("missing") << "" << QByteArray() << "Ошибка загрузки .cfg (код: -1)";
        // With an empty message the test asks for exactly one message but does not compare its
        // text.
        QTest::newRow("short .bin") << "d.bin" << QByteArray(8207, 'x') << "";
        QTest::newRow("other extension") << "e.txt" << QByteArray(4574, 'x') << "Файл не загружен: неизвестный тип файла";
    }
    void refusedOpenChangesNothing()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        auto form = makeForm();
        read(*form);
        // Record, identity, memo, a network field and the key grid are noted here. A refused file
        // must leave them all alone, so it has to be checked before anything in the form is
        // touched.
        const QByteArray record = form->DeviceConfig;
        const sentrel::DeviceIdent ident = form->DeviceIdent;
        const QString memo = form->MemoDescription->toPlainText();
        const QString apn = form->Network->EditAPN->text();
        const int keyRows = form->Keys->StringGridKeys->rowCount();
        const QString path = folder->filePath(name.isEmpty() ? QStringLiteral("none.cfg") : name);
        if (!name.isEmpty()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        dialogs->pushFileName(path);
        form->MainMenuOpenFile->trigger();
        const QStringList messages = dialogs->messageTexts();
        QCOMPARE(messages.size(), 1);
        if (!message.isEmpty())
            QCOMPARE(messages.first(), message);
        QCOMPARE(form->DeviceConfig, record);
        QCOMPARE(form->DeviceIdent, ident);
        QCOMPARE(form->MemoDescription->toPlainText(), memo);
        QCOMPARE(form->Network->EditAPN->text(), apn);
        QCOMPARE(form->Keys->StringGridKeys->rowCount(), keyRows);
    }

    void keysFileExportAndImport()
    {
        auto form = makeForm();
        read(*form);
        const QString path = folder->filePath(QStringLiteral("keys"));
        dialogs->pushFileName(path);
        form->MenuExportKeys->trigger();
        QCOMPARE(dialogs->asked().value(0).title, QStringLiteral("Сохранение ключей ГЗ и Монтер"));
        QCOMPARE(dialogs->messageTexts(), QStringList{QStringLiteral("Экспорт ключей ГЗ и Монтер завершен успешно.")});
        // The 600 bytes are the 576 of the key entries and 24 more.
        QCOMPARE(fileBytes(path + QStringLiteral(".dat")).size(), 600);
        const QByteArray exported = form->DeviceConfig;

        QByteArray &record = form->DeviceConfig;
        // 1904 is 185 + 9 * 191, just after the last owner key, and 576 is 64 entries of 9 bytes,
        // up to index 254. Overwriting them shows that the import really brings them back.
        record.replace(1904, 576, QByteArray(576, char(0x33)));
        record[keyAt(5) + 1] = char(0x42); // an owner key the import must keep
        const QByteArray owners = record.left(1904);
        dialogs->clear();
        // The confirmation is asked before the file dialog; the checks on asked() below hold that
        // order.
        dialogs->pushButton(QMessageBox::Yes);
        dialogs->pushFileName(path + QStringLiteral(".dat"));
        form->MenuImportKeys->trigger();
        QCOMPARE(dialogs->asked().value(0).title, QStringLiteral("Подтвердите"));
        QCOMPARE(dialogs->asked().value(0).icon, corvalde::Dialogs::Icon::Question);
        QCOMPARE(dialogs->asked().value(1).title, QStringLiteral("Загрузка ключей ГЗ и Монт"));
        QCOMPARE(dialogs->messageTexts().last(), QStringLiteral("Импорт ключей ГЗ и Монтер выполнен успешно."));
        QCOMPARE(record.mid(1904, 576), exported.mid(1904, 576));
        // The owner key changed after the export must survive: the import replaces the 576 bytes
        // and nothing on either side of them.
        QCOMPARE(record.left(1904), owners);
        QCOMPARE(record.mid(2480), exported.mid(2480));

        // "No" asks nothing more.
        dialogs->clear();
        dialogs->pushButton(QMessageBox::No);
        form->MenuImportKeys->trigger();
        QCOMPARE(dialogs->asked().size(), 1);

        // Too short: the format message, nothing copied.
        const QString bad = folder->filePath(QStringLiteral("bad.dat"));
        QFile f(bad);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The first 11 bytes of a good file. It is closed before the import so that the bytes are
        // on disk when it is read.
        f.write(fileBytes(path + QStringLiteral(".dat")).left(11));
        f.close();
        const QByteArray before = record;
        dialogs->clear();
        dialogs->pushButton(QMessageBox::Yes);
        dialogs->pushFileName(bad);
        form->MenuImportKeys->trigger();
        QCOMPARE(dialogs->messageTexts().last(), QStringLiteral("Ошибка: Файл поврежден или имеет неверный формат."));
        QCOMPARE(record, before);
    }

    // The key comes from the ini, is never written back, logged or shown, and
    // a text that is no key stops every file command before a file is touched.
    void fileKeySetting()
    {
        corvalde::IniFile(iniPath()).writeString(QStringLiteral("Files"), QStringLiteral("Key"), QStringLiteral("12345678"));
        auto form = makeForm();
        read(*form);
        const QString path = folder->filePath(QStringLiteral("own.cfg"));
        dialogs->pushFileName(path);
        form->MainMenuSaveFile->trigger();
        QCOMPARE(fileBytes(path).size(), 4574);
        // Closing comes before the ini is read, so that anything the form stores on closing is in
        // it. The key may then appear once, as the test itself put it there.
        form->close();
        const QString ini = QTextCodec::codecForName("Windows-1251")->toUnicode(fileBytes(iniPath()));
        QCOMPARE(ini.count(QStringLiteral("12345678")), 1);
        QVERIFY(!form->MemoDescription->toPlainText().contains(QStringLiteral("12345678")));

        // Under the default key the file is refused.
        auto plain = makeForm();
        // The ini changes after "plain" was built, and the file is still refused, so the key is
        // taken from the ini at the time of the command. A wrong key passes the checksum, which
        // covers the bytes as stored, and ends in code -4.
        corvalde::IniFile(iniPath()).writeString(QStringLiteral("Files"), QStringLiteral("Key"), QStringLiteral("53840271"));
        dialogs->clear();
        dialogs->pushFileName(path);
        plain->MainMenuOpenFile->trigger();
        QCOMPARE(dialogs->messageTexts(), QStringList{QStringLiteral("Ошибка загрузки .cfg (код: -4)")});

        corvalde::IniFile(iniPath()).writeString(QStringLiteral("Files"), QStringLiteral("Key"), QStringLiteral("1234x678"));
        const QString badKey = QStringLiteral("Неверный ключ шифрования файлов в настройках программы (нужны 8 цифр)");
        read(*plain);
        const QByteArray record = plain->DeviceConfig;
        dialogs->clear();
        plain->MainMenuSaveFile->trigger();
        plain->MenuExportKeys->trigger();
        // The import still puts its question first and then stops at the key, without a file
        // dialog. The path queued next is therefore left for the open command.
        dialogs->pushButton(QMessageBox::Yes);
        plain->MenuImportKeys->trigger();
        dialogs->pushFileName(path);
        plain->MainMenuOpenFile->trigger();
        const QString question = QStringLiteral("Текущие ключи ГЗ и Монтер будут перезаписаны данными из файла. Продолжить?");
        // In order: save, export, the import's question, the import, the open.
        QCOMPARE(dialogs->messageTexts(), (QStringList{badKey, badKey, question, badKey, badKey}));
        int fileQuestions = 0;
        for (const auto &a : dialogs->asked())
            fileQuestions += a.kind == QLatin1String("save") || a.kind == QLatin1String("open");
        QCOMPARE(fileQuestions, 1); // the open dialog: the extension tells whether the key is needed
        QCOMPARE(plain->DeviceConfig, record);
    }
};

CORVALDE_PROGRAM_TEST_MAIN(TestCelvaroPages, ApplyCelvaroFont)
#include "tst_celvaro_pages.moc"
