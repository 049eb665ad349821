// The core library's smaller pieces: CRCs, hex text, ini files, and file
// names under the locale.
#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QTextCodec>

#include "common/core/crc16.h"
#include "common/core/crc32.h"
#include "common/core/hextext.h"
#include "common/core/inifile.h"
#include "common/core/localecodec.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
#include <fcntl.h>
#include <locale.h>
#include <unistd.h>
#endif

using namespace corvalde;

// Pins exact results, mostly byte for byte, so that a change in stored or transmitted formats
// shows up as a failed comparison. Qt Test runs each private slot as a case; a slot with a partner
// ending in _data runs once per row and fetches that row's columns by name. The cases share no
// members, and those that touch the disk make their own temporary folder. The file name case also
// changes process-wide state, the environment and Qt's locale codec, and puts both back through a
// scope guard so that later cases see them unchanged.
class TestCommonCore : public QObject
{
    Q_OBJECT
private slots:
    void crc16_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("crc");
        QTest::newRow("check value") << QByteArray("123456789") << 0x6F91;
        // With no bytes to feed in, the result is the register's starting value, 0xFFFF; nothing
        // is inverted at the end.
        QTest::newRow("empty") << QByteArray() << 0xFFFF;
        QTest::newRow("relay search") << QByteArray::fromHex("c18600000161") << 0xD1B2;
        QTest::newRow("boot command 2 from LEN") << QByteArray::fromHex("0302") << 0xF9C2;
    }
    void crc16()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, crc);
        QCOMPARE(int(corvalde::crc16(bytes)), crc);
    }
    // The two numbers are a start and an end that is not included, not a start and a length: 2 to
    // 11 covers exactly the nine digits between the "xx" and the "yy". An empty range (5, 5) and a
    // reversed one (8, 3) both give the value for no bytes.
    void crc16Range()
    {
        const QByteArray b("xx123456789yy");
        QCOMPARE(int(corvalde::crc16(b, 2, 11)), 0x6F91);
        QCOMPARE(int(corvalde::crc16(b, 5, 5)), 0xFFFF);
        QCOMPARE(int(corvalde::crc16(b, 8, 3)), 0xFFFF);
        QByteArray f;
        // The checksum goes in low byte first, so 0x6F91 is appended as 91 6f; storedCrc16 must
        // read it in the same order from the given offset.
        appendCrc16(f, 0x6F91);
        QCOMPARE(f, QByteArray::fromHex("916f"));
        QCOMPARE(int(storedCrc16(f, 0)), 0x6F91);
    }
    void crc32()
    {
        QCOMPARE(corvalde::crc32(QByteArray("123456789")), quint32(0xCBF43926));
        QCOMPARE(corvalde::crc32(QByteArray()), quint32(0));
    }

    void hexText()
    {
        QCOMPARE(toHexText(QByteArray::fromHex("c186000a")), QStringLiteral("c1 86 00 0a"));
        QCOMPARE(toHexText(QByteArray()), QString());
        // The second argument is the separator: one blank when left out, nothing for a null
        // string.
        QCOMPARE(toHexText(QByteArray::fromHex("0aff"), QString()), QStringLiteral("0aff"));
        QCOMPARE(hexByte(5), QStringLiteral("05"));
    }
    void hexPieces_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("lower") << "c1 86 00" << QByteArray::fromHex("c18600");
        QTest::newRow("upper, runs of blanks") << "  C1   0A " << QByteArray::fromHex("c10a");
        // Runs of blanks, also at either end, separate pieces without making empty ones, so two
        // bytes come out and not more.
        QTest::newRow("not hex gives 0") << "No_Answer zz 1" << QByteArray::fromHex("000001");
        // A piece gives one byte however many digits it has: 0x1ff is 511, and its low eight bits
        // are 0xff.
        QTest::newRow("low eight bits") << "1ff" << QByteArray::fromHex("ff");
        QTest::newRow("empty") << "" << QByteArray();
    }
    void hexPieces()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(hexPiecesToBytes(text), bytes);
    }
    // The strict counterpart of hexPiecesToBytes: text that is not hex, or a piece too long for a
    // byte, fails the whole call instead of becoming 0 or being cut.
    void hexStrict()
    {
        QByteArray b;
        QVERIFY(hexTextToBytes(QStringLiteral("01 02 ff"), &b));
        QCOMPARE(b, QByteArray::fromHex("0102ff"));
        QVERIFY(!hexTextToBytes(QStringLiteral("01 xy"), &b));
        QVERIFY(!hexTextToBytes(QStringLiteral("123"), &b));
        // Both refused texts left the result of the first call in place, although "01 xy" starts
        // with a valid byte; callers may rely on their buffer surviving a failure.
        QCOMPARE(b, QByteArray::fromHex("0102ff"));
    }

    void iniFile()
    {
        testing::TempFolder folder;
        QTextCodec *cp1251 = QTextCodec::codecForName("Windows-1251");
        const QString path = folder.writeFile(
            QStringLiteral("a.ini"), cp1251->fromUnicode(QStringLiteral("; кто-то правил руками\r\n[program]\r\n"
                                                                         "device = УСБ-ППК\r\n\r\n[Other]\r\nX=1\r\n")));
        IniFile ini(path);
        // The file spells it "[program]": section and key names match whatever their case, and the
        // blanks around "=" do not belong to the value read next.
        QVERIFY(ini.sectionExists(QStringLiteral("Program")));
        QCOMPARE(ini.readString(QStringLiteral("Program"), QStringLiteral("Device"), QString()), QStringLiteral("УСБ-ППК"));
        QCOMPARE(ini.readInteger(QStringLiteral("Other"), QStringLiteral("X"), 7), 1);
        // The value is there but is not a number, so the caller's default comes back, as it would
        // for a missing key.
        QCOMPARE(ini.readInteger(QStringLiteral("Program"), QStringLiteral("Device"), 7), 7);
        QVERIFY(!ini.valueExists(QStringLiteral("ComPort"), QStringLiteral("Port")));
        QVERIFY(ini.writeString(QStringLiteral("Program"), QStringLiteral("Device"), QStringLiteral("УС-ППК")));
        // A line break inside a value would split it into two lines of the file; it is written as
        // a blank, giving "Extra=a b".
        QVERIFY(ini.writeString(QStringLiteral("Program"), QStringLiteral("Extra"), QStringLiteral("a\nb")));
        QVERIFY(ini.writeString(QStringLiteral("ComPort"), QStringLiteral("Port"), QStringLiteral("/dev/pts/3")));
        // The replaced line takes the caller's spelling of the key, while the section header keeps
        // its own. The added key lands after the section's last filled line, before the blank one,
        // and the new section is set off by a blank line.
        QCOMPARE(cp1251->toUnicode(folder.readFile(QStringLiteral("a.ini"))),
                 QStringLiteral("; кто-то правил руками\r\n[program]\r\nDevice=УС-ППК\r\nExtra=a b\r\n\r\n"
                                "[Other]\r\nX=1\r\n\r\n[ComPort]\r\nPort=/dev/pts/3\r\n"));
        IniFile again(path);
        QCOMPARE(again.readString(QStringLiteral("comport"), QStringLiteral("PORT"), QString()), QStringLiteral("/dev/pts/3"));

        // A file that cannot be written keeps nothing half-written and says why.
        IniFile broken(folder.filePath(QStringLiteral("missing/b.ini")));
        QVERIFY(!broken.writeString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v")));
        QVERIFY(!broken.errorString().isEmpty());
        // A trailing ".exe" is dropped before ".ini" is added, so both platforms' program names
        // lead to the same settings name.
        QCOMPARE(IniFile::besideProgram(QStringLiteral("/opt/c/Sentrel")), QStringLiteral("/opt/c/Sentrel.ini"));
        QCOMPARE(IniFile::besideProgram(QStringLiteral("/opt/c/Sentrel.exe")), QStringLiteral("/opt/c/Sentrel.ini"));
    }

    // A write changes its own line alone: every other keeps its bytes, its
    // line end (LF, CR LF or none) and bytes Windows-1251 does not map.
    void iniFileKeepsOtherLines_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("LF lines") << QByteArray("[A]\nx=1\n[B]\ny=2\n") << QByteArray("[A]\nx=1\n[B]\ny=2\nK=v\r\n");
        QTest::newRow("key replaced, blank lines at the end kept")
            << QByteArray("[B]\r\nk = old\r\n\r\n\r\n") << QByteArray("[B]\r\nK=v\r\n\r\n\r\n");
        // The unfinished last line has to gain a line end here, or the new key would run on from
        // "z=1".
        QTest::newRow("last line without its end") << QByteArray("; x\r\n[B]\r\nz=1") << QByteArray("; x\r\n[B]\r\nz=1\r\nK=v\r\n");
        // Byte 0x98 has no character in Windows-1251, so decoding the whole file and encoding it
        // again could lose it.
        QTest::newRow("unmapped byte") << QByteArray("; \x98\n[B]\nK=old\n") << QByteArray("; \x98\n[B]\nK=v\r\n");
        // The text already ends in a blank line, so no second one is put before the new section.
        QTest::newRow("section added after blank lines") << QByteArray("[A]\nx=1\n\n") << QByteArray("[A]\nx=1\n\n[B]\r\nK=v\r\n");
    }
    void iniFileKeepsOtherLines()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        testing::TempFolder folder;
        IniFile ini(folder.writeFile(QStringLiteral("a.ini"), before));
        QVERIFY(ini.writeString(QStringLiteral("B"), QStringLiteral("K"), QStringLiteral("v")));
        QCOMPARE(folder.readFile(QStringLiteral("a.ini")), after);
    }

    // A program names its files in UTF-8 under the POSIX locale (LANG and
    // LC_ALL unset, LC_ALL=C) as under a UTF-8 one, also where Qt's own
    // choice would be ASCII (a Qt without ICU: "Журнал.csv" written as
    // "??????.csv"); under a locale with another character set Qt's choice stays.
    void fileNamesUnderTheLocale_data()
    {
        QTest::addColumn<QStringList>("variables"); // NAME=value; every other locale variable unset
        QTest::addColumn<bool>("ascii"); // the locale's character set: names in UTF-8 then
        QTest::newRow("no locale variables") << QStringList() << true;
        // LC_ALL outranks LANG, so the UTF-8 named in LANG does not count.
        QTest::newRow("LC_ALL=C") << QStringList{"LC_ALL=C", "LANG=C.UTF-8"} << true;
        QTest::newRow("LANG=POSIX") << QStringList{"LANG=POSIX", "LANGUAGE=ru"} << true;
        // A locale that cannot be loaded leaves the process in the C locale, whose character set
        // is ASCII.
        QTest::newRow("a locale that is not installed") << QStringList{"LANG=xx_XX.UTF-8"} << true;
        QTest::newRow("LANG=C.UTF-8") << QStringList{"LANG=C.UTF-8"} << false;
        QTest::newRow("LC_CTYPE=C.UTF-8 over LANG=C") << QStringList{"LANG=C", "LC_CTYPE=C.UTF-8"} << false;
    }

    void fileNamesUnderTheLocale()
    {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
        QFETCH(QStringList, variables);
        QFETCH(bool, ascii);
        // Rows that expect a UTF-8 locale need C.UTF-8 installed; without it they would fall back
        // to the C locale and fail for the machine's sake.
        const locale_t utf8Locale = newlocale(LC_ALL_MASK, "C.UTF-8", locale_t(nullptr));
        if (utf8Locale == locale_t(nullptr))
            QSKIP("no C.UTF-8 locale on this machine");
        freelocale(utf8Locale);
        QTextCodec *const asciiCodec = QTextCodec::codecForName("US-ASCII");
        QVERIFY(asciiCodec);
        QTextCodec *const before = QTextCodec::codecForLocale();
        const QProcessEnvironment saved = QProcessEnvironment::systemEnvironment();
        const auto localeVariable = [](const QString &name) {
            return name == QLatin1String("LANG") || name == QLatin1String("LANGUAGE") || name.startsWith(QLatin1String("LC_"));
        };
        // A failed QCOMPARE or QVERIFY returns from the function at once, so the restoring hangs
        // on scope exit. Every locale variable is cleared first because a row may have set one
        // that the saved environment lacks, and putting back the saved ones alone would leave it
        // behind.
        const auto restore = qScopeGuard([&] {
            for (const QString &name : QProcessEnvironment::systemEnvironment().keys()) {
                if (localeVariable(name))
                    qunsetenv(qPrintable(name));
            }
            for (const QString &name : saved.keys()) {
                if (localeVariable(name))
                    qputenv(qPrintable(name), saved.value(name).toLocal8Bit());
            }
            QTextCodec::setCodecForLocale(before);
        });
        for (const QString &name : saved.keys()) {
            if (localeVariable(name))
                qunsetenv(qPrintable(name));
        }
        for (const QString &variable : qAsConst(variables))
            qputenv(qPrintable(variable.section(QLatin1Char('='), 0, 0)), variable.section(QLatin1Char('='), 1).toLatin1());
        // Stands for a Qt that chose ASCII by itself, so the outcome does not depend on how the Qt
        // in use was built.
        QTextCodec::setCodecForLocale(asciiCodec);

        useUtf8WhereLocaleIsAscii();
        QCOMPARE(localeCharsetIsAscii(), ascii);
        if (!ascii) {
            // The ASCII codec set above is still in place, which shows that the call left the
            // existing choice alone, even one that does not fit the locale.
            QCOMPARE(QTextCodec::codecForLocale(), asciiCodec);
            return;
        }
        // 106 is the registered number of UTF-8.
        QCOMPARE(QTextCodec::codecForLocale()->mibEnum(), 106);
        testing::TempFolder folder;
        const QString name = QStringLiteral("Журнал событий.csv");
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write("1;2\n"), qint64(4));
        file.close();
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{name});
        // On disk under its UTF-8 bytes, as other programs and a UTF-8 session name it.
        const int fd = ::open((folder.path().toUtf8() + '/' + name.toUtf8()).constData(), O_RDONLY);
        // The raw UTF-8 bytes went to the system past Qt's codec; a name written with question
        // marks would not be found and would give -1.
        QVERIFY(fd >= 0);
        ::close(fd);
        QFile again(folder.filePath(name));
        QVERIFY(again.open(QIODevice::ReadOnly));
        QCOMPARE(again.readAll(), QByteArray("1;2\n"));
#else
        QSKIP("Windows and macOS name files in UTF-16 and UTF-8 whatever the locale");
#endif
    }
};

CORVALDE_TEST_MAIN(TestCommonCore)
#include "tst_common_core.moc"
