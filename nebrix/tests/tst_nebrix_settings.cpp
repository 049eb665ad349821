/*
 * Checks how SettingOfProgram turns a settings file into fields and back. The table rows go
 * through reader(), which writes the row's bytes to a temporary file, reads them into a fresh
 * object and compares one field as text. The remaining tests cover the default text, files that
 * are missing or cannot be read, a write followed by a read, and a write that fails. Each test
 * makes its own objects and folders, so they can run in any order.
 */
#include <QDir>
#include <QtTest>

#include "nebrix/ui/settingofprogram.h"
#include "testing/support/diskfaults.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"
#include "window_fixture.h"

using corvalde::testing::FullDisk;
using corvalde::testing::TempFolder;

namespace {

// Made by the same helper that supplies the window tests' settings, so the comparison with it also
// ties that fixture to what the program writes.
const QByteArray kDefaultFile = window_fixture::settingFile();

// Flattens the list to one comparable string, in list order: codes a and b with names A and B give
// "a:A|b:B", and an empty list gives an empty string.
QString languagesText(const QList<LanguageOfList> &languages)
{
    QStringList parts;
    for (const LanguageOfList &l : languages)
        parts << l.code + QLatin1Char(':') + l.name;
    return parts.join(QLatin1Char('|'));
}

// Lets a table row pick a field by name. Numbers come out in decimal, so a row that feeds hex must
// expect decimal text.
QString field(const SettingOfProgram &s, const QString &name)
{
    if (name == QLatin1String("language"))
        return s.currentLanguage;
    if (name == QLatin1String("languages"))
        return languagesText(s.allLanguages);
    if (name == QLatin1String("format"))
        return s.formatDateLog;
    if (name == QLatin1String("firmware"))
        return s.firmware;
    if (name == QLatin1String("port"))
        return s.lastNamePort;
    if (name == QLatin1String("pid"))
        return QString::number(s.filterPortPid);
    if (name == QLatin1String("vid"))
        return QString::number(s.filterPortVid);
    // No row expects this text, so a misspelled field name fails its row instead of passing by
    // chance.
    return QStringLiteral("<unknown field>");
}

} // namespace

class TestNebrixSettings : public QObject
{
    Q_OBJECT

private slots:
    void defaultsWrittenByteForByte()
    {
        // The whole text is compared as bytes, so the order of keys, the quotes and the line ends
        // count as well as the values.
        SettingOfProgram s;
        s.setDefaults();
        QCOMPARE(s.toFileText(), kDefaultFile);
    }

    void reader_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("expected");

        // Rows that expect "ru_RU" rely on it being the value of a fresh object: the line is
        // passed over and the field stays as it was. Here the blank makes the key a different one.
        QTest::newRow("blank before = ignored") << QByteArray("Current_Language =\"en_EN\"\n") << "language"
                                                << "ru_RU";
        // Blanks and bars around the quoted value are dropped along with the quotes.
        QTest::newRow("language trimmed") << QByteArray("Current_Language=| \"en_EN\" |\n") << "language"
                                          << "en_EN";
        QTest::newRow("key is case-sensitive") << QByteArray("current_language=\"en_EN\"\n") << "language"
                                               << "ru_RU";
        // Entries are split at the semicolon; one without a bracketed name is kept and named
        // Unknown.
        QTest::newRow("de_DE alone is Unknown")
            << QByteArray("All_Language=\"de_DE\";\"en_EN\"(English);\n") << "languages"
            << "de_DE:Unknown|en_EN:English";
        // The first piece, "((", has neither code nor name and adds no entry, while the second
        // still reads as English although a blank and a bar sit inside its brackets.
        QTest::newRow("piece of brackets only gives nothing")
            << QByteArray("All_Language=((;\"en_EN\"( English |);\n") << "languages" << "en_EN:English";
        QTest::newRow("empty list keeps the fresh one") << QByteArray("All_Language=;;\n") << "languages" << "";
        // A later list replaces the earlier one and is not added to it: A is read, the empty list
        // leaves it alone, then b takes its place, so "a:A" is absent from the result.
        QTest::newRow("later non-empty list wins")
            << QByteArray("All_Language=\"a\"(A);\nAll_Language=;\nAll_Language=\"b\"(B);\n") << "languages"
            << "b:B";
        // The file holds hex without a prefix, in either case: 1a2B is 6699 and the quoted 483
        // below is 1155.
        QTest::newRow("hex pid") << QByteArray("Filter_Port_PID=1a2B\n") << "pid" << QString::number(0x1a2b);
        QTest::newRow("hex vid quoted") << QByteArray("Filter_Port_VID=\"483\"\n") << "vid"
                                        << QString::number(0x483);
        // One bad digit spoils the whole number: the result is 0, not the leading 12.
        QTest::newRow("bad hex is 0") << QByteArray("Filter_Port_VID=12zz\n") << "vid" << "0";
        // A sign is accepted: -1a is -(16 + 10) = -26.
        QTest::newRow("negative hex") << QByteArray("Filter_Port_PID=-1a\n") << "pid" << "-26";
        // The path must not exist on the machine running the test, since a firmware path is kept
        // only if its file is there.
        QTest::newRow("firmware to no file emptied")
            << QByteArray("Firmware=\"/no/such/folder/image.crypt\"\n") << "firmware" << "";
        QTest::newRow("date format yyyy-MM-dd") << QByteArray("Format_Date_Log=\"yyyy-MM-dd\"\n") << "format"
                                                << "yyyy-MM-dd";
        // An unaccepted format falls back to dd.MM.yyyy, while the next row shows that text after
        // an accepted yyyy-MM-dd is kept, not cut off.
        QTest::newRow("date format other") << QByteArray("Format_Date_Log=\"MM/dd/yyyy\"\n") << "format"
                                           << "dd.MM.yyyy";
        QTest::newRow("date format kept whole") << QByteArray("Format_Date_Log=\"yyyy-MM-dd hh\"\n") << "format"
                                                << "yyyy-MM-dd hh";
        // The last line wins even with a code that no language list offers, so the reader does not
        // check it.
        QTest::newRow("later duplicate wins")
            << QByteArray("Current_Language=\"en_EN\"\nCurrent_Language=\"ru_RU\"\nCurrent_Language=\"xx\"\n")
            << "language" << "xx";
        // Only the first = separates key from value; later ones belong to the value.
        QTest::newRow("port holding = survives") << QByteArray("Last_Name_Port=\"/dev/pts/a=b\"\n") << "port"
                                                 << "/dev/pts/a=b";
        // The length is given because a QByteArray built from a plain literal would end at the NUL
        // and the junk would never reach the file: 21 characters up to the closing quote, the NUL,
        // "junk" and the newline make 27.
        QTest::newRow("line cut at NUL") << QByteArray("Last_Name_Port=\"COM3\"\0junk\n", 27) << "port" << "COM3";
        QTest::newRow("unknown keys ignored") << QByteArray("Colour=red\nLast_Name_Port=COM7\n") << "port"
                                              << "COM7";
        QTest::newRow("empty value skipped") << QByteArray("Current_Language=\n") << "language" << "ru_RU";
        QTest::newRow("crlf line") << QByteArray("Last_Name_Port=\"COM4\"\r\n") << "port" << "COM4";
    }

    void reader()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, field);
        QFETCH(QString, expected);
        TempFolder folder;
        const QString path = folder.writeFile(QStringLiteral("Setting.cfg"), content);
        SettingOfProgram s;
        QCOMPARE(s.read(path), SettingOfProgram::ReadResult::Read);
        // The leading :: is needed, as the local string fetched above hides the function of the
        // same name.
        QCOMPARE(::field(s, field), expected);
    }

    void firmwareThatExistsIsKept()
    {
        TempFolder folder;
        // The image is really written, or the reader would empty the field; its name holds an = so
        // the path also tests the split at the first one.
        const QString image = folder.writeFile(QStringLiteral("fw/a=b.crypt"), QByteArray("xyz"));
        const QString path =
            folder.writeFile(QStringLiteral("Setting.cfg"), QByteArray("Firmware=\"") + image.toUtf8() + "\"\n");
        SettingOfProgram s;
        s.read(path);
        QCOMPARE(s.firmware, image);
    }

    void oneLineFile()
    {
        TempFolder folder;
        const QString path = folder.writeFile(QStringLiteral("Setting.cfg"), QByteArray("Current_Language=\"en_EN\"\n"));
        SettingOfProgram s;
        s.read(path);
        QCOMPARE(s.currentLanguage, QStringLiteral("en_EN"));
        // Keys absent from the file leave a fresh object's values, here an empty language list,
        // since setDefaults() was not called.
        QVERIFY(s.allLanguages.isEmpty());
        QCOMPARE(s.formatDateLog, QStringLiteral("dd.MM.yyyy"));
        QCOMPARE(s.filterPortPid, 0);
        QCOMPARE(s.filterPortVid, 0);
    }

    void missingAndUnreadable()
    {
        TempFolder folder;
        SettingOfProgram s;
        // A marker set beforehand: it is checked after both failed reads, so a reader that cleared
        // its fields before opening the file would be caught.
        s.lastNamePort = QStringLiteral("kept");
        QCOMPARE(s.read(folder.filePath(QStringLiteral("Setting.cfg"))), SettingOfProgram::ReadResult::Missing);
        // A folder by the file's name cannot be read as a file.
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("Setting.cfg")));
        QCOMPARE(s.read(folder.filePath(QStringLiteral("Setting.cfg"))), SettingOfProgram::ReadResult::Unreadable);
        QCOMPARE(s.lastNamePort, QStringLiteral("kept"));
    }

    void writtenFileReadsBack()
    {
        TempFolder folder;
        SettingOfProgram s;
        s.setDefaults();
        s.currentLanguage = QStringLiteral("en_EN");
        s.lastNamePort = QStringLiteral("/dev/pts/=7");
        s.filterPortPid = -26;
        s.formatDateLog = QStringLiteral("yyyy-MM-dd");
        const QString path = folder.filePath(QStringLiteral("Setting.cfg"));
        QVERIFY(s.write(path));
        // Looks at the raw file as well, since a matching mistake in writer and reader would
        // cancel out below: -26 must stand as a sign and lower-case hex digits.
        QVERIFY(folder.readFile(QStringLiteral("Setting.cfg")).contains("Filter_Port_PID=-1a\n"));
        SettingOfProgram back;
        QCOMPARE(back.read(path), SettingOfProgram::ReadResult::Read);
        // Comparing the full texts covers every field that gets written, not just those changed
        // above.
        QCOMPARE(back.toFileText(), s.toFileText());
    }

    void failedWriteKeepsOldFile()
    {
        FullDisk disk;
        QVERIFY(disk.isValid());
        // The old file is written before the disk is armed, because it has to be there whole for
        // the failed write to leave it untouched.
        const QByteArray old("Current_Language=\"en_EN\"\n");
        const QString path = disk.writeFile(QStringLiteral("Setting.cfg"), old);
        SettingOfProgram s;
        s.setDefaults();
        QVERIFY(disk.arm());
        // The result is kept and checked after disarm(): a failing QVERIFY returns at once and
        // would skip that call.
        const bool written = s.write(path);
        disk.disarm();
        QVERIFY(!written);
        QCOMPARE(disk.readFile(QStringLiteral("Setting.cfg")), old);
        // A single entry shows that the failed write left no temporary file beside the old one.
        QCOMPARE(disk.entries(), QStringList{QStringLiteral("Setting.cfg")});
    }
};

// The .moc file comes last because the class it completes, with its Q_OBJECT, is defined in this
// .cpp and must be seen first.
CORVALDE_TEST_MAIN(TestNebrixSettings)
#include "tst_nebrix_settings.moc"
