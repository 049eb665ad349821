/*
 * Runs the built corvalde-settings program as a child process and checks what a call leaves
 * behind: the exit code, standard error, the file's bytes and the names in its folder. A slot
 * ending in _data fills a table, and the slot of the same name without that ending fetches one row
 * at a time, prepares a file, runs the tool and compares. The expected exit codes are 0 for a
 * value set, 1 for a file that cannot be read or written and 2 for a wrong call. Each test makes
 * its own folder or disk, so no file passes from one row to the next.
 */
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QFileInfo>
#include <QTextCodec>

#include "common/core/childprocess.h"
#include "common/core/settingofprogram.h"
#include "testing/support/diskfaults.h"
#include "testing/support/processrunner.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using corvalde::testing::builtProgram;
using corvalde::testing::ProcessResult;
using corvalde::testing::TempFolder;

namespace {

// Test texts must stay within the characters of Windows-1251, "№" included: the codec puts a
// substitute for others, and the expected bytes would then no longer stand for the text.
QByteArray cp1251(const QString &text)
{
    return QTextCodec::codecForName("Windows-1251")->fromUnicode(text);
}

// corvalde-settings as the run script calls it.
ProcessResult runTool(const QStringList &args)
{
    return corvalde::testing::runProcess(builtProgram(QStringLiteral("corvalde-settings")), args, 10000);
}

// Hidden names are listed too, so a temporary file whose name starts with a dot also breaks a
// comparison with the one expected name. Sorting makes the result independent of the file system's
// order.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

// Keys and values alternate, three pairs for one call. The order counts: keys missing from the
// file are expected at its end in this same order, port first, then PID, then VID.
const QStringList kPortOff{QStringLiteral("Last_Name_Port"), QStringLiteral("/dev/pts/7"), QStringLiteral("Filter_Port_PID"),
                           QStringLiteral("0"), QStringLiteral("Filter_Port_VID"), QStringLiteral("0")};

} // namespace

// The run script's settings tool: one value set in an ini file, in Nebrix's
// "Setting.cfg" or in a one-line port file, every other byte of the file kept,
// all or nothing, with one line on standard error where it cannot be written.
class TestSettingsTool : public QObject
{
    Q_OBJECT

private slots:
    // The value is not a column: iniValue passes /dev/pts/3 in every row, so each expected text
    // holds that port.
    void iniValue_data()
    {
        QTest::addColumn<QByteArray>("before"); // null: no file
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("after");
        // The text before the tested section holds a Cyrillic comment and value, the text after it
        // a Cyrillic section name, so a change of encoding or order on either side shows up.
        const QByteArray head = cp1251(QStringLiteral("; Настройки пульта\r\n[Program]\r\nDevice=УСБ-ППК\r\n\r\n"));
        const QByteArray tail = cp1251(QStringLiteral("[Связь]\r\nИмя=Пульт №2\r\n"));
        QTest::newRow("key replaced; other sections, CRLF and Windows-1251 text kept")
            << head + "[ComPort]\r\nPort=/dev/gone\r\nBaudRate=9600\r\n" + tail << "ComPort/Port"
            << head + "[ComPort]\r\nPort=/dev/pts/3\r\nBaudRate=9600\r\n" + tail;
        QTest::newRow("key added after its section's last, before its blank lines")
            << head + "[ComPort]\r\nBaudRate=9600\r\n\r\n" + tail << "ComPort/Port"
            << head + "[ComPort]\r\nBaudRate=9600\r\nPort=/dev/pts/3\r\n\r\n" + tail;
        // The tail already ends its last line, so the extra CRLF expected here is a blank line
        // that sets the new section apart. A file that did not exist gets no such line, as the
        // last row shows.
        QTest::newRow("section added at the end") << head + tail << "ComPort/Port"
                                                  << head + tail + "\r\n[ComPort]\r\nPort=/dev/pts/3\r\n";
        // The whole key line is written anew: its leading space and the spaces round "=" go, and
        // "port" takes the call's spelling "Port". The header is not rewritten and stays
        // "[comport]".
        QTest::newRow("section and key matched without regard to case")
            << QByteArray("[comport]\r\n port = /dev/gone\r\n") << "ComPort/Port" << QByteArray("[comport]\r\nPort=/dev/pts/3\r\n");
        // Lines that end in LF keep it, but what the tool adds is CRLF: "Keep=1" first gets the
        // end it lacked, or the new key would run on from it as "Keep=1Port=".
        QTest::newRow("LF lines, a last line without its end")
            << QByteArray("[Config]\nBaud=9600\n[Logs]\nKeep=1") << "Logs/Port"
            << QByteArray("[Config]\nBaud=9600\n[Logs]\nKeep=1\r\nPort=/dev/pts/3\r\n");
        // Byte 0x98 has no character in Windows-1251, so decoding the whole file and encoding it
        // again could not be relied on to return it. The row holds only if untouched lines are
        // carried over as bytes.
        QTest::newRow("bytes Windows-1251 does not map, blank lines at the end")
            << QByteArray("; \x98\xff\r\n[Config]\r\nPort=/dev/gone\r\n\r\n\r\n") << "Config/Port"
            << QByteArray("; \x98\xff\r\n[Config]\r\nPort=/dev/pts/3\r\n\r\n\r\n");
        // A default-made QByteArray is null, while QByteArray("") is empty but not null. The test
        // goes by isNull, so only the null form means that the file is absent.
        QTest::newRow("no file yet") << QByteArray() << "Config/Port" << QByteArray("[Config]\r\nPort=/dev/pts/3\r\n");
    }
    void iniValue()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, key);
        QFETCH(QByteArray, after);
        TempFolder folder;
        const QString path = folder.filePath(QStringLiteral("Sentrel.ini"));
        // For a null text nothing is written, and the tool gets a path where it has to create the
        // file itself.
        if (!before.isNull())
            QVERIFY(!folder.writeFile(QStringLiteral("Sentrel.ini"), before).isEmpty());
        const ProcessResult r = runTool({QStringLiteral("ini"), path, key, QStringLiteral("/dev/pts/3")});
        QVERIFY2(r.finished && r.exitCode == 0, r.err.constData());
        QCOMPARE(r.err, QByteArray());
        QCOMPARE(r.out, QByteArray());
        QCOMPARE(folder.readFile(QStringLiteral("Sentrel.ini")), after);
        // The list must equal this one name, so a temporary or backup file left after a successful
        // write fails the test too.
        QCOMPARE(entries(folder.path()), QStringList{QStringLiteral("Sentrel.ini")});
    }

    // The port named with the USB filter off, as Nebrix then reads it.
    void settingValues_data()
    {
        QTest::addColumn<QByteArray>("before"); // null: no file
        QTest::addColumn<QByteArray>("after");
        // In a new file the three keys stand between All_Language and Firmware. In a file that
        // exists but lacks them they go to the end, as in the rows below.
        QTest::newRow("no file yet: what Nebrix writes at its first start, with the port and the filter off")
            << QByteArray()
            << QByteArray("Current_Language=\"ru_RU\"\nAll_Language=\"ru_RU\"(Русский);\"en_EN\"(English);\n"
                          "Last_Name_Port=\"/dev/pts/7\"\nFilter_Port_PID=0\nFilter_Port_VID=0\nFirmware=\"\"\n"
                          "Format_Date_Log=\"dd.MM.yyyy\"\n");
        // Text goes in quotes and numbers stand bare: the port becomes "/dev/pts/7" with its
        // marks, while PID 5740 and VID 483 both become a plain 0. Each line keeps its place.
        QTest::newRow("the program's other settings kept byte for byte")
            << QByteArray("Current_Language=\"en_EN\"\nAll_Language=\"en_EN\"(English);\nLast_Name_Port=\"/dev/gone\"\n"
                          "Filter_Port_PID=5740\nFilter_Port_VID=483\nFirmware=\"/home/user/fw.bin\"\n"
                          "Format_Date_Log=\"yyyy-MM-dd\"\n")
            << QByteArray("Current_Language=\"en_EN\"\nAll_Language=\"en_EN\"(English);\nLast_Name_Port=\"/dev/pts/7\"\n"
                          "Filter_Port_PID=0\nFilter_Port_VID=0\nFirmware=\"/home/user/fw.bin\"\n"
                          "Format_Date_Log=\"yyyy-MM-dd\"\n");
        // Three lines become four: the first port line is rewritten, X=1 stays, the second port
        // line is dropped, and the two filter keys, absent before, are appended.
        QTest::newRow("a key twice: its first line set, the later one (which would win) gone")
            << QByteArray("Last_Name_Port=\"/dev/a\"\nX=1\nLast_Name_Port=\"/dev/b\"\n")
            << QByteArray("Last_Name_Port=\"/dev/pts/7\"\nX=1\nFilter_Port_PID=0\nFilter_Port_VID=0\n");
        // Unlike the ini mode, added line ends are LF here even after a CRLF line: the unfinished
        // Firmware line is closed with LF before the first new key.
        QTest::newRow("keys missing appended; CRLF and a last line without its end kept")
            << QByteArray("Current_Language=\"ru_RU\"\r\nFirmware=\"\"")
            << QByteArray("Current_Language=\"ru_RU\"\r\nFirmware=\"\"\nLast_Name_Port=\"/dev/pts/7\"\n"
                          "Filter_Port_PID=0\nFilter_Port_VID=0\n");
        // With its leading space the first line counts as another key, so it stays as it is and a
        // proper port line is appended. The read-back in settingValues must then give /dev/pts/7,
        // not /dev/gone.
        QTest::newRow("a key compared untrimmed, as Nebrix reads it")
            << QByteArray(" Last_Name_Port=\"/dev/gone\"\nFilter_Port_PID=0x0483\nFilter_Port_VID=5740\n")
            << QByteArray(" Last_Name_Port=\"/dev/gone\"\nFilter_Port_PID=0\nFilter_Port_VID=0\nLast_Name_Port=\"/dev/pts/7\"\n");
    }
    void settingValues()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        TempFolder folder;
        const QString path = folder.filePath(QStringLiteral("Setting.cfg"));
        if (!before.isNull())
            QVERIFY(!folder.writeFile(QStringLiteral("Setting.cfg"), before).isEmpty());
        const ProcessResult r = runTool(QStringList{QStringLiteral("setting"), path} + kPortOff);
        QVERIFY2(r.finished && r.exitCode == 0, r.err.constData());
        QCOMPARE(r.err, QByteArray());
        QCOMPARE(folder.readFile(QStringLiteral("Setting.cfg")), after);
        QCOMPARE(entries(folder.path()), QStringList{QStringLiteral("Setting.cfg")});
        // The bytes alone do not show that the file means what it should, so it is also parsed
        // with SettingOfProgram. This holds for every row, the doubled key and the one with a
        // leading space included.
        corvalde::SettingOfProgram read;
        QCOMPARE(read.read(path), corvalde::SettingOfProgram::ReadResult::Read);
        QCOMPARE(read.lastNamePort, QStringLiteral("/dev/pts/7"));
        QCOMPARE(read.filterPortPid, 0);
        QCOMPARE(read.filterPortVid, 0);
    }

    // Tollend's "configurator.ini": the port name alone, no line end.
    void textFile()
    {
        TempFolder folder;
        const QString path = folder.writeFile(QStringLiteral("configurator.ini"), "/dev/gone\r\nmore\r\n");
        // The old content has two lines, so replacing only the first would leave "more" behind and
        // fail the comparison: this mode replaces the whole file.
        const ProcessResult r = runTool({QStringLiteral("text"), path, QStringLiteral("/tmp/corvalde-ports/extender-0a1b2c")});
        QVERIFY2(r.finished && r.exitCode == 0, r.err.constData());
        QCOMPARE(folder.readFile(QStringLiteral("configurator.ini")), QByteArray("/tmp/corvalde-ports/extender-0a1b2c"));
        QCOMPARE(entries(folder.path()), QStringList{QStringLiteral("configurator.ini")});
    }

    // Under the POSIX locale, too, a name outside ASCII reaches the file as
    // the programs read it: UTF-8 in "Setting.cfg", Windows-1251 in an ini file.
    void nonAsciiUnderThePosixLocale()
    {
        TempFolder folder;
        const QString firmware = QStringLiteral("/home/монтажник/прошивка.bin");
        const QString port = QStringLiteral("/dev/ttyUSB-пульт");
        // runTool takes no environment, so the tool is started directly here. The result is false
        // both when it does not finish in time and when it exits with another code than 0.
        const auto run = [&](const QStringList &args) {
            corvalde::ChildProcess tool;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // keys() returns a list of its own, so removing variables inside the loop does not
            // disturb the iteration.
            for (const QString &name : env.keys()) {
                if (name == QLatin1String("LANG") || name == QLatin1String("LANGUAGE") || name.startsWith(QLatin1String("LC_")))
                    env.remove(name);
            }
            // This must follow the loop, which removes every name starting with "LC_" and would
            // take LC_ALL away again.
            env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
            tool.setProcessEnvironment(env);
            tool.start(builtProgram(QStringLiteral("corvalde-settings")), args);
            return tool.waitForFinished(10000) && tool.exitCode() == 0;
        };
        QVERIFY(run({QStringLiteral("setting"), folder.filePath(QStringLiteral("Setting.cfg")), QStringLiteral("Firmware"), firmware}));
        // The line feed in front makes sure that Firmware starts a line. It can be required
        // because a new file gets other settings ahead of this key.
        QVERIFY(folder.readFile(QStringLiteral("Setting.cfg")).contains("\nFirmware=\"" + firmware.toUtf8() + "\"\n"));
        QVERIFY(run({QStringLiteral("ini"), folder.filePath(QStringLiteral("Sentrel.ini")), QStringLiteral("ComPort/Port"), port}));
        // No ini file existed before the call, so its whole content is known and compared, not
        // just searched for the name.
        QCOMPARE(folder.readFile(QStringLiteral("Sentrel.ini")), "[ComPort]\r\nPort=" + cp1251(port) + "\r\n");
    }

    // A file that cannot be written: kept as it was, nothing left beside it,
    // one line that names it and why, and the exit code 1.
    void unwritable_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QStringList>("call"); // the mode; the file goes after it
        const QStringList ini{QStringLiteral("ini"), QStringLiteral("ComPort/Port"), QStringLiteral("/dev/pts/3")};
        const QStringList setting = QStringList{QStringLiteral("setting")} + kPortOff;
        const QStringList text{QStringLiteral("text"), QStringLiteral("/dev/pts/3")};
        // Two places and three modes give six rows. Qt Test stores a streamed const char* as a
        // QString, which is the type of the first column.
        for (const char *where : {"read-only folder", "full disk"}) {
            QTest::addRow("%s, ini", where) << where << ini;
            QTest::addRow("%s, Setting.cfg", where) << where << setting;
            QTest::addRow("%s, port file", where) << where << text;
        }
    }
    void unwritable()
    {
        QFETCH(QString, where);
        QFETCH(QStringList, call);
        // The same text serves all three modes, since none of them may change it. Its Cyrillic
        // comment would show a copy saved in another encoding.
        const QByteArray old = cp1251(QStringLiteral("[ComPort]\r\nPort=/dev/gone\r\n; Пульт\r\n"));
        const QString name = QStringLiteral("settings.ini");
        QStringList args = call;
        ProcessResult r;
        QString path;
        if (where == QLatin1String("read-only folder")) {
            corvalde::testing::ReadOnlyFolder folder;
            if (!folder.isValid())
                QSKIP(qPrintable(folder.skipReason()));
            path = folder.writeFile(name, old);
            QVERIFY(!path.isEmpty());
            // The old file has to be written before the folder is sealed, as the sealed folder is
            // meant to refuse new files.
            QVERIFY(folder.seal());
            // Position 1 is just after the mode: "ini", "ComPort/Port", "/dev/pts/3" becomes
            // "ini", path, "ComPort/Port", "/dev/pts/3".
            args.insert(1, path);
            r = runTool(args);
            QFile kept(path);
            QVERIFY(kept.open(QIODevice::ReadOnly));
            QCOMPARE(kept.readAll(), old);
            QCOMPARE(entries(folder.path()), QStringList{name});
        } else {
            corvalde::testing::FullDisk disk;
            QVERIFY(disk.isValid());
            path = disk.writeFile(name, old);
            QVERIFY(!path.isEmpty());
            args.insert(1, path);
            // The fault is armed only once the old file is in place, and disarmed after the run,
            // before the file and the entries are read back.
            QVERIFY(disk.arm());
            r = runTool(args);
            disk.disarm();
            QCOMPARE(disk.readFile(name), old);
            QCOMPARE(disk.entries(), QStringList{name});
        }
        QVERIFY(r.finished);
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.out, QByteArray());
        const QString said = QString::fromLocal8Bit(r.err);
        const QString head = QStringLiteral("cannot write %1: ").arg(path);
        // The 1 stands for the closing line feed: with a head of 40 characters, 41 would mean an
        // empty reason, so at least 42 are required. Exactly one line feed, at the end, makes it a
        // single line.
        QVERIFY2(said.startsWith(head) && said.size() > head.size() + 1 && said.endsWith(QLatin1Char('\n'))
                     && said.count(QLatin1Char('\n')) == 1,
                 qPrintable(said));
    }

    // A file that is there but cannot be read is not taken for an empty one.
    void unreadableKept()
    {
#ifdef Q_OS_UNIX
        // Permission bits do not stop root from reading, so the tool would succeed and there would
        // be no failure to check.
        if (::geteuid() == 0)
            QSKIP("root reads every file");
#endif
        TempFolder folder;
        const QByteArray old("[ComPort]\r\nPort=/dev/gone\r\nBaudRate=9600\r\n");
        const QString path = folder.writeFile(QStringLiteral("Sentrel.ini"), old);
        // Writing stays allowed and only reading is denied, so a tool that took the failed read
        // for an empty file could go on and replace the old text with one new section.
        QVERIFY(QFile::setPermissions(path, QFile::WriteOwner));
        const ProcessResult r = runTool({QStringLiteral("ini"), path, QStringLiteral("ComPort/Port"), QStringLiteral("/dev/x")});
        // Reading is allowed again before the checks, because a failed check returns from the slot
        // at once and the last comparison has to read the file.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.startsWith("cannot read " + QFile::encodeName(path) + ": "), r.err.constData());
        QCOMPARE(folder.readFile(QStringLiteral("Sentrel.ini")), old);
    }

    // A wrong call changes nothing and says how to call.
    void wrongCall_data()
    {
        // wrongCall replaces "FILE" wherever it occurs inside an argument, so no other argument
        // may contain these letters.
        QTest::addColumn<QStringList>("args"); // "FILE" stands for the file
        // Only the start of standard error is compared, so the rest of the usage text may change
        // freely. "FILE" in this column is literal and is not replaced by the path.
        QTest::addColumn<QByteArray>("said");
        QTest::newRow("nothing") << QStringList() << QByteArray("usage: corvalde-settings ini FILE");
        QTest::newRow("unknown mode") << QStringList{"json", "FILE", "a", "b"} << QByteArray("usage: ");
        QTest::newRow("ini key without its section") << QStringList{"ini", "FILE", "Port", "x"} << QByteArray("usage: ");
        QTest::newRow("ini value missing") << QStringList{"ini", "FILE", "ComPort/Port"} << QByteArray("usage: ");
        QTest::newRow("setting key without its value") << QStringList{"setting", "FILE", "Last_Name_Port", "x", "Firmware"}
                                                       << QByteArray("usage: ");
        QTest::newRow("setting key with \"=\"") << QStringList{"setting", "FILE", "A=B", "x"} << QByteArray("usage: ");
        // The number of arguments is right here, so the message names the line break instead of
        // the usage. Written out, the value would put a second line, "[Other]", into the file.
        QTest::newRow("value with a line break") << QStringList{"text", "FILE", "/dev/x\n[Other]"}
                                                 << QByteArray("corvalde-settings: a key or value holds a line break\n");
    }
    void wrongCall()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, said);
        TempFolder folder;
        const QByteArray old("[ComPort]\r\nPort=/dev/gone\r\n");
        const QString path = folder.writeFile(QStringLiteral("a.ini"), old);
        args.replaceInStrings(QStringLiteral("FILE"), path);
        const ProcessResult r = runTool(args);
        QVERIFY(r.finished);
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.startsWith(said), r.err.constData());
        QCOMPARE(folder.readFile(QStringLiteral("a.ini")), old);
        QCOMPARE(entries(folder.path()), QStringList{QStringLiteral("a.ini")});
    }
};

CORVALDE_TEST_MAIN(TestSettingsTool)
#include "tst_settings_tool.moc"
