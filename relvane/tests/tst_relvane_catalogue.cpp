/*
 * Checks how Device_Outputs_Model creates, reads, sorts and searches the device list kept in
 * List_Device.ini. Each test that needs a model works in a temporary folder or on a simulated full
 * disk of its own, puts a file there or leaves it out, builds the model on it and compares the
 * devices, the lookups or the bytes of the file. With no file the model writes its built-in table;
 * an existing file has to stay byte for byte as it was. The model's first argument chooses Russian
 * names when true and English ones when false.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTextCodec>

#include "relvane/data/device_outputs_model.h"
#include "testing/support/diskfaults.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"

using corvalde::testing::FullDisk;
using corvalde::testing::TempFolder;

namespace {

// One fixture line: the ini group, then its values in the key order that writesBuiltInCatalogue
// lists, so texts 0 and 1 are the Russian and English names.
struct Row
{
    QString group;
    QStringList texts;
};

// The built-in table as written down independently of the program.
QList<Row> expectedRows()
{
    QList<Row> rows;
    const QString text = QString::fromUtf8(corvalde::testing::readFixture("relvane/list_device_builtin.tsv"));
    // Skips the empty piece after the last line end. The split into cells below keeps empty ones,
    // since dropping them would shift the later values to wrong keys.
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        QStringList cells = line.split(QLatin1Char('\t'));
        Row r;
        // Taken off the front, so that the index of a text equals the index of its key.
        r.group = cells.takeFirst();
        r.texts = cells;
        rows.append(r);
    }
    return rows;
}

QString settingsFolder(const TempFolder &tmp)
{
    return QDir(tmp.path()).filePath(QStringLiteral("Setting_ZOD"));
}

// Windows-1251 bytes of a text, computed from the code page directly.
QByteArray cp1251(const QString &s)
{
    return QTextCodec::codecForName("Windows-1251")->fromUnicode(s);
}

// Written in binary mode, so the bytes on disk are those given and can be compared later. A failed
// QVERIFY leaves this helper alone: the test is marked as failed, but its caller runs on.
void writeIni(const QString &folder, const QByteArray &content)
{
    QDir().mkpath(folder);
    QFile f(QDir(folder).filePath(QStringLiteral("List_Device.ini")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// Keeps the model's order, which the callers compare along with the names.
QStringList names(const QList<Description_Of_Device> &list)
{
    QStringList out;
    for (const auto &d : list)
        out << d.Name;
    return out;
}

} // namespace


class TestRelvaneCatalogue : public QObject
{
    Q_OBJECT
private slots:
    void writesBuiltInCatalogue()
    {
        TempFolder tmp;
        const QString folder = settingsFolder(tmp);
        // The folder must be absent at first, or the test would not show that the model makes it.
        QVERIFY(!QFileInfo::exists(folder));
        Device_Outputs_Model model(true, folder);
        const QString file = QDir(folder).filePath(QStringLiteral("List_Device.ini"));
        QVERIFY(QFileInfo::exists(file));
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{QStringLiteral("List_Device.ini")});

        QSettings ini(file, QSettings::IniFormat);
        // Has to be set before the values are read, or the Russian texts would come back garbled.
        ini.setIniCodec("Windows-1251");
        const QList<Row> rows = expectedRows();
        // Fixes the size of the fixture itself, so that a short one cannot let the loop below pass
        // after fewer rows.
        QCOMPARE(rows.size(), 68);
        QStringList groups = ini.childGroups();
        QCOMPARE(groups.size(), 68);
        for (const Row &r : rows) {
            QVERIFY2(groups.contains(r.group), qPrintable(r.group));
            ini.beginGroup(r.group);
            QStringList keys = {QStringLiteral("Name_RUS"), QStringLiteral("Name_ENG"), QStringLiteral("Class"),
                                QStringLiteral("Version"), QStringLiteral("Type"), QStringLiteral("Characteristic")};
            // Output names come in pairs: 6 texts mean no named output, 8 mean one and 10 mean
            // two.
            if (r.texts.size() >= 8)
                keys << QStringLiteral("Name_Output_1_RUS") << QStringLiteral("Name_Output_1_ENG");
            if (r.texts.size() >= 10)
                keys << QStringLiteral("Name_Output_2_RUS") << QStringLiteral("Name_Output_2_ENG");
            // Equal counts rule out extra keys: a device without named outputs must have no
            // Name_Output keys at all, not empty ones.
            QCOMPARE(ini.childKeys().size(), keys.size());
            for (int i = 0; i < keys.size(); ++i)
                QCOMPARE(ini.value(keys.at(i)).toString(), r.texts.at(i));
            ini.endGroup();
        }

        // Russian names are stored in the code page, not as UTF-8.
        const QByteArray raw = tmp.readFile(QStringLiteral("Setting_ZOD/List_Device.ini"));
        // Either line end will do, since QSettings writes the one of the platform it runs on.
        QVERIFY(raw.contains(QByteArray("Name_RUS=\xc3\xcd-\xd0\xca\r\n")) || raw.contains("Name_RUS=\xc3\xcd-\xd0\xca\n"));
        QVERIFY(raw.contains(cp1251(QStringLiteral("Любое аналоговое устройство"))));
        QVERIFY(!raw.contains(QStringLiteral("ГН-РК").toUtf8()));

        QCOMPARE(model.Get_List_Devices().size(), 68);
    }

    void sortedByChosenLanguage_data()
    {
        QTest::addColumn<bool>("russian");
        QTest::newRow("russian") << true;
        QTest::newRow("english") << false;
    }
    void sortedByChosenLanguage()
    {
        QFETCH(bool, russian);
        TempFolder tmp;
        Device_Outputs_Model model(russian, settingsFolder(tmp));
        const QStringList got = names(model.Get_List_Devices());
        QStringList expected;
        for (const Row &r : expectedRows())
            expected << r.texts.at(russian ? 0 : 1);
        // QString's operator< compares character codes, so the model is held to that plain order
        // and not to the sorting rules of a locale.
        std::sort(expected.begin(), expected.end());
        QCOMPARE(got, expected);
    }

    void existingFileNeverRewritten_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("count");
        // A file of no bytes still counts as existing: it gives an empty list and is not replaced
        // by the built-in table.
        QTest::newRow("empty") << QByteArray() << 0;
        // A group with a name but none of the four codes is left out of the list.
        QTest::newRow("no valid group") << QByteArray("[Device_0]\r\nName_ENG=x\r\n") << 0;
        // The codes are read as hexadecimal even without a prefix, which is why 1a is a valid
        // type.
        QTest::newRow("one group") << QByteArray("[Device_4]\nName_RUS=A\nClass=2\nVersion=1\nType=1a\nCharacteristic=0\n")
                                   << 1;
    }
    void existingFileNeverRewritten()
    {
        QFETCH(QByteArray, content);
        QFETCH(int, count);
        TempFolder tmp;
        writeIni(settingsFolder(tmp), content);
        {
            // The inner scope destroys the model before the file is compared, so a write made on
            // destruction would be noticed too.
            Device_Outputs_Model model(true, settingsFolder(tmp));
            QCOMPARE(model.Get_List_Devices().size(), count);
        }
        QCOMPARE(tmp.readFile(QStringLiteral("Setting_ZOD/List_Device.ini")), content);
        QCOMPARE(QDir(settingsFolder(tmp)).entryList(QDir::Files).size(), 1);
    }

    void unwritableFolderGivesEmptyCatalogue()
    {
        TempFolder tmp;
        // The folder is made one level only, so a missing parent defeats it.
        const QString folder = QDir(tmp.path()).filePath(QStringLiteral("missing/Setting_ZOD"));
        Device_Outputs_Model model(false, folder);
        QVERIFY(model.Get_List_Devices().isEmpty());
        QVERIFY(!QFileInfo::exists(folder));
        // These 64 entries do not come from the file: they are there even when the device list is
        // empty.
        QCOMPARE(model.Get_List_Executive_Devices().size(), 64);
    }

    void fullDiskWritesNoCatalogue()
    {
        FullDisk disk;
        QVERIFY(disk.isValid());
        // Armed before the model exists, so that its very first write meets the full disk.
        QVERIFY(disk.arm());
        {
            // The scope ends this model while the disk is still full, so a write put off to its
            // destruction would fail as well.
            Device_Outputs_Model model(true, disk.path());
            QVERIFY(model.Get_List_Devices().isEmpty());
        }
        disk.disarm();
        // An empty or short file would be kept for ever; none is written, so the
        // next start tries again.
        QVERIFY2(disk.entries().isEmpty(), qPrintable(disk.kind() + ": " + disk.entries().join(' ')));
        // Plays the next start on the same folder, now with room: all 68 devices must be there.
        Device_Outputs_Model model(true, disk.path());
        QCOMPARE(model.Get_List_Devices().size(), 68);
        QCOMPARE(disk.entries(), QStringList{QStringLiteral("List_Device.ini")});
    }

    void groupRules_data()
    {
        QTest::addColumn<QString>("classText");
        QTest::addColumn<bool>("loads");
        QTest::addColumn<int>("classValue");
        // The first four rows are spellings of one number: prefix, letter case and surrounding
        // blanks make no difference.
        QTest::newRow("0x1a") << "0x1a" << true << 0x1a;
        QTest::newRow("1a without prefix") << "1a" << true << 0x1a;
        QTest::newRow("upper case") << "0X1A" << true << 0x1a;
        QTest::newRow("blanks") << " 0x1a " << true << 0x1a;
        // Only the low byte is kept: 0x1ff is 511, and 511 - 256 = 255, which is 0xff.
        QTest::newRow("0x1ff low byte") << "0x1ff" << true << 0xff;
        QTest::newRow("32 bits") << "0xffffffff" << true << 0xff;
        // One more than 32 bits can hold. Its low byte would be 0, but the text is refused as a
        // whole instead of being cut down.
        QTest::newRow("above 32 bits") << "0x100000000" << false << 0;
        QTest::newRow("letter beyond f") << "0x1g" << false << 0;
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("negative") << "-1" << false << 0;
    }
    // Only Class varies and the other codes are valid, so a device that fails to load can be put
    // down to its class text.
    void groupRules()
    {
        QFETCH(QString, classText);
        QFETCH(bool, loads);
        QFETCH(int, classValue);
        TempFolder tmp;
        const QString folder = settingsFolder(tmp);
        QDir().mkpath(folder);
        {
            // Going through QSettings gets the blanks quoted, so they survive into the file. The
            // scope matters: QSettings writes its changes out at the latest when destroyed, and
            // the model must find them there.
            QSettings ini(QDir(folder).filePath(QStringLiteral("List_Device.ini")), QSettings::IniFormat);
            ini.setIniCodec("Windows-1251");
            ini.beginGroup(QStringLiteral("Device_3"));
            ini.setValue(QStringLiteral("Name_RUS"), QStringLiteral("Д"));
            ini.setValue(QStringLiteral("Class"), classText);
            ini.setValue(QStringLiteral("Version"), QStringLiteral("0x1"));
            ini.setValue(QStringLiteral("Type"), QStringLiteral("0x2"));
            ini.setValue(QStringLiteral("Characteristic"), QStringLiteral("0x3"));
            ini.endGroup();
        }
        Device_Outputs_Model model(true, folder);
        const auto list = model.Get_List_Devices();
        // One unreadable code drops the whole device; it is not loaded with a zero in that place.
        QCOMPARE(list.size(), loads ? 1 : 0);
        if (loads) {
            QCOMPARE(int(list.first().Class), classValue);
            QCOMPARE(int(list.first().Version), 1);
            QCOMPARE(int(list.first().Type), 2);
            QCOMPARE(int(list.first().Characteristic), 3);
            // No key of the group gives an address, so a device from the list has 0 here.
            QCOMPARE(int(list.first().Address), 0);
            QCOMPARE(list.first().Name, QStringLiteral("Д"));
        }
    }

    void handEditedFile_data()
    {
        QTest::addColumn<bool>("russian");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("russian") << true
                                 << QStringList{QStringLiteral("Без префикса"), QStringLiteral("ГН-РК правленый"),
                                                QStringLiteral("Далёкий №900"), QStringLiteral("Широкий")};
        // The same four devices as in Russian. One has an empty English name, which is shown as it
        // is, not replaced by the Russian one, and so sorts first.
        QTest::newRow("english") << false
                                 << QStringList{QString(), QStringLiteral("GN-RK edited"),
                                                QStringLiteral("No prefix"), QStringLiteral("Wide")};
    }
    void handEditedFile()
    {
        QFETCH(bool, russian);
        QFETCH(QStringList, expected);
        TempFolder tmp;
        const QByteArray content = corvalde::testing::readFixture("relvane/list_device_hand_edited.ini");
        // Guards the test itself: with no content it would only repeat the empty-file case.
        QVERIFY(!content.isEmpty());
        writeIni(settingsFolder(tmp), content);
        Device_Outputs_Model model(russian, settingsFolder(tmp));
        const auto list = model.Get_List_Devices();
        QCOMPARE(names(list), expected);
        QCOMPARE(tmp.readFile(QStringLiteral("Setting_ZOD/List_Device.ini")), content);

        // The arguments are class, version, type and characteristic, in that order.
        const auto edited = model.Find_Device_Type(2, 1, 0x1a, 0x10);
        QVERIFY(edited);
        QCOMPARE(edited->Name_Output_1, russian ? QStringLiteral("Насос") : QStringLiteral("Pump"));
        // An output that the file does not name gives an empty text, not an error.
        QCOMPARE(edited->Name_Output_2, QString());
        const auto noPrefix = model.Find_Device_Type(1, 3, 0x1a, 0x1f);
        QVERIFY(noPrefix);
        const auto wide = model.Find_Device_Type(1, 4, 0xff, 0x20);
        QVERIFY(wide);
        // Version 0 entries never match; group 900 has version 2.
        QVERIFY(model.Find_Device_Type(3, 2, 0x34, 0x77));
    }

    void truncatedFile_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::newRow("cut in a code") << "relvane/list_device_truncated.ini";
        QTest::newRow("cut in a name") << "relvane/list_device_cut_in_name.ini";
    }
    void truncatedFile()
    {
        QFETCH(QString, fixture);
        TempFolder tmp;
        const QByteArray content = corvalde::testing::readFixture(fixture);
        QVERIFY(!content.isEmpty());
        writeIni(settingsFolder(tmp), content);
        Device_Outputs_Model model(false, settingsFolder(tmp));
        // Wherever the file is cut, the same two devices are expected. The built-in table does not
        // fill in for what was lost, and the file is left as cut.
        QCOMPARE(names(model.Get_List_Devices()), (QStringList{QStringLiteral("GN-RK"), QStringLiteral("LV-RK")}));
        QCOMPARE(tmp.readFile(QStringLiteral("Setting_ZOD/List_Device.ini")), content);
    }

    void groupNumbers()
    {
        TempFolder tmp;
        QByteArray content;
        // Numbers on both sides of the limit: 1000 is still read, 1001 and 5000 are not. Gaps
        // between the numbers do no harm.
        for (int n : {5, 900, 1000, 1001, 5000}) {
            content += "[Device_" + QByteArray::number(n) + "]\nName_RUS=N" + QByteArray::number(n)
                + "\nClass=1\nVersion=1\nType=1\nCharacteristic=0\n";
        }
        // A leading zero makes it another group name, so this device is not read as number 7.
        content += "[Device_07]\nName_RUS=lead\nClass=1\nVersion=1\nType=1\nCharacteristic=0\n";
        writeIni(settingsFolder(tmp), content);
        Device_Outputs_Model model(true, settingsFolder(tmp));
        // Sorted as text, not by number: "1" comes before "5" and "5" before "9", so N1000 leads.
        QCOMPARE(names(model.Get_List_Devices()),
                 (QStringList{QStringLiteral("N1000"), QStringLiteral("N5"), QStringLiteral("N900")}));
    }

    void missingEnglishNameSortsFirst()
    {
        TempFolder tmp;
        writeIni(settingsFolder(tmp),
                 "[Device_0]\nName_RUS=B\nName_ENG=Beta\nClass=1\nVersion=1\nType=1\nCharacteristic=0\n"
                 "[Device_1]\nName_RUS=A\nClass=1\nVersion=1\nType=1\nCharacteristic=0\n"
                 "[Device_2]\nName_RUS=C\nName_ENG=Alpha\nClass=1\nVersion=1\nType=1\nCharacteristic=0\n");
        Device_Outputs_Model model(false, settingsFolder(tmp));
        // Device_1 has no English name and shows an empty one, which sorts before every other
        // text; its Russian name "A" is not used instead.
        QCOMPARE(names(model.Get_List_Devices()), (QStringList{QString(), QStringLiteral("Alpha"), QStringLiteral("Beta")}));
    }

    void lookupRules()
    {
        TempFolder tmp;
        // Zeta stands first in the file but Alpha first in the sorted list. They differ only in
        // name and characteristic, so a lookup with their shared codes shows which rule decides.
        writeIni(settingsFolder(tmp),
                 "[Device_0]\nName_RUS=Zeta\nName_ENG=Zeta\nClass=2\nVersion=1\nType=10\nCharacteristic=0\n"
                 "[Device_1]\nName_RUS=Alpha\nName_ENG=Alpha\nClass=2\nVersion=1\nType=10\nCharacteristic=33\n"
                 "[Device_2]\nName_RUS=Gen\nName_ENG=Gen\nClass=2\nVersion=0\nType=11\nCharacteristic=0\n"
                 "[Device_3]\nName_RUS=NoType\nName_ENG=NoType\nClass=2\nVersion=3\nType=0\nCharacteristic=0\n"
                 "[Device_4]\nName_RUS=NoClass\nName_ENG=NoClass\nClass=f\nVersion=3\nType=5\nCharacteristic=0\n");
        Device_Outputs_Model model(false, settingsFolder(tmp));
        // All five are listed, including the three that the lookups below cannot find: those rules
        // limit the search, not the loading.
        QCOMPARE(model.Get_List_Devices().size(), 5);
        // Alpha sorts first and matches exactly; Zeta accepts any characteristic.
        QCOMPARE(model.Find_Device_Type(2, 1, 0x10, 0x33)->Name, QStringLiteral("Alpha"));
        // 0x34 is not Alpha's 0x33, so the search goes on to Zeta, whose characteristic 0 takes
        // any value.
        QCOMPARE(model.Find_Device_Type(2, 1, 0x10, 0x34)->Name, QStringLiteral("Zeta"));
        // Zero is a wildcard in the device's record only: asking for 0 does not match Alpha's
        // 0x33.
        QCOMPARE(model.Find_Device_Type(2, 1, 0x10, 0x00)->Name, QStringLiteral("Zeta"));
        // A version, a type or a class that rules a record out does so even when the caller asks
        // for exactly that value: version 0 here, then type 0 and class 15.
        QVERIFY(!model.Find_Device_Type(2, 0, 0x11, 0x00));
        QVERIFY(!model.Find_Device_Type(2, 3, 0x00, 0x00));
        QVERIFY(!model.Find_Device_Type(15, 3, 0x05, 0x00));
        // The version has to agree too: class, type and characteristic fit Alpha, but its version
        // is 1, not 2.
        QVERIFY(!model.Find_Device_Type(2, 2, 0x10, 0x33));
    }

    void builtInLookup_data()
    {
        // Declared as int because the bare numbers in the rows are int, and Qt Test requires the
        // type of the column; the call below narrows them to bytes.
        QTest::addColumn<int>("cls");
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("characteristic");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("output1");
        QTest::addColumn<QString>("output2");
        QTest::newRow("GN-RK") << 2 << 1 << 0x1a << 0x10 << "GN-RK" << "Output" << "";
        // 0x5a is matched by a record with characteristic 0, by the same rule as Zeta in
        // lookupRules.
        QTest::newRow("Cindral through characteristic 0") << 1 << 1 << 0x10 << 0x5a << "Cindral-RK" << "" << "";
        QTest::newRow("Sonveth two outputs") << 2 << 1 << 0x41 << 0x20 << "Sonveth-RK" << "Sound" << "Light";
        QTest::newRow("Flumo") << 2 << 2 << 0x20 << 0x99 << "Flumo-RK" << "Volve 1 and 2" << "";
        // A null QString as the name means that no device may be found; the output columns are
        // then not looked at.
        QTest::newRow("generic GZF never") << 3 << 0 << 0x30 << 0x10 << QString() << "" << "";
        QTest::newRow("unknown") << 2 << 9 << 0x1a << 0x10 << QString() << "" << "";
    }
    void builtInLookup()
    {
        QFETCH(int, cls);
        QFETCH(int, version);
        QFETCH(int, type);
        QFETCH(int, characteristic);
        QFETCH(QString, name);
        QFETCH(QString, output1);
        QFETCH(QString, output2);
        TempFolder tmp;
        Device_Outputs_Model model(false, settingsFolder(tmp));
        const auto found = model.Find_Device_Type(quint8(cls), quint8(version), quint8(type), quint8(characteristic));
        // Tests for null, not for empty, as only a default-made QString marks the rows without a
        // match.
        if (name.isNull()) {
            QVERIFY(!found);
            return;
        }
        QVERIFY(found);
        QCOMPARE(found->Name, name);
        QCOMPARE(found->Name_Output_1, output1);
        QCOMPARE(found->Name_Output_2, output2);
        QCOMPARE(int(found->Class), cls);
    }

    void builtInRussianLookup()
    {
        TempFolder tmp;
        Device_Outputs_Model model(true, settingsFolder(tmp));
        const auto found = model.Find_Device_Type(2, 1, 0x1a, 0x10);
        QVERIFY(found);
        QCOMPARE(found->Name, QStringLiteral("ГН-РК"));
        QCOMPARE(found->Name_Output_1, QStringLiteral("Выход"));
        const auto gf6 = model.Find_Device_Type(1, 9, 0x20, 0x01);
        QVERIFY(gf6);
        // The brackets and quote marks are part of the name and must come through unchanged.
        QCOMPARE(gf6->Name, QStringLiteral("ГФ6-РК(режим 'Переключатель')"));
    }

    void recordEquality()
    {
        Description_Of_Device a;
        // A new record starts with class 15, which lookupRules shows is not matched, so one left
        // unfilled is not found by its class.
        QCOMPARE(int(a.Class), 15);
        Description_Of_Device b = a;
        QVERIFY(a == b);
        b.Name_Output_2 = QStringLiteral("x");
        QVERIFY(a != b);
        // Made equal again first, so that the address alone decides the next comparison.
        b = a;
        b.Address = 1;
        QVERIFY(a != b);
    }
};

CORVALDE_TEST_MAIN(TestRelvaneCatalogue)
#include "tst_relvane_catalogue.moc"
