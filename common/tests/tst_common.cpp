#include <QSerialPort>

#include "common/bootframe.h"
#include "common/crc16.h"
#include "common/crc32.h"
#include "common/hextext.h"
#include "common/radioframe.h"
#include "common/serialports.h"
#include "testing/support/scripteddialogs.h"
#include "testing/support/testmain.h"

using namespace corvalde;

class TestCommon : public QObject
{
    Q_OBJECT
private slots:
    void crc16_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("crc");
        QTest::newRow("check value") << QByteArray("123456789") << 0x6F91;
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
    void crc16Range()
    {
        const QByteArray b("xx123456789yy");
        QCOMPARE(int(corvalde::crc16(b, 2, 11)), 0x6F91);
        QCOMPARE(int(corvalde::crc16(b, 5, 5)), 0xFFFF);
        QCOMPARE(int(corvalde::crc16(b, 8, 3)), 0xFFFF);
        QByteArray f;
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
        QCOMPARE(toHexText(QByteArray::fromHex("0aff"), QString()), QStringLiteral("0aff"));
        QCOMPARE(hexByte(5), QStringLiteral("05"));
    }
    void hexPieces_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("lower") << "c1 86 00" << QByteArray::fromHex("c18600");
        QTest::newRow("upper, runs of blanks") << "  C1   0A " << QByteArray::fromHex("c10a");
        QTest::newRow("not hex gives 0") << "No_Answer zz 1" << QByteArray::fromHex("000001");
        QTest::newRow("low eight bits") << "1ff" << QByteArray::fromHex("ff");
        QTest::newRow("empty") << "" << QByteArray();
    }
    void hexPieces()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(hexPiecesToBytes(text), bytes);
    }
    void hexStrict()
    {
        QByteArray b;
        QVERIFY(hexTextToBytes(QStringLiteral("01 02 ff"), &b));
        QCOMPARE(b, QByteArray::fromHex("0102ff"));
        QVERIFY(!hexTextToBytes(QStringLiteral("01 xy"), &b));
        QVERIFY(!hexTextToBytes(QStringLiteral("123"), &b));
        QCOMPARE(b, QByteArray::fromHex("0102ff"));
    }

    void stuffing_data()
    {
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<QByteArray>("stuffed");
        QTest::newRow("nothing to escape") << QByteArray::fromHex("c186000001") << QByteArray::fromHex("c186000001");
        QTest::newRow("leading c1 kept") << QByteArray::fromHex("c1c0c1c2") << QByteArray::fromHex("c1c000c001c002");
        QTest::newRow("answer start") << QByteArray::fromHex("c2c3") << QByteArray::fromHex("c2c3");
    }
    void stuffing()
    {
        QFETCH(QByteArray, plain);
        QFETCH(QByteArray, stuffed);
        QCOMPARE(stuffRadioFrame(plain), stuffed);
        QByteArray back;
        QVERIFY(unstuffRadioFrame(stuffed, &back));
        QCOMPARE(back, plain);
    }
    void unstuffRefuses_data()
    {
        QTest::addColumn<QByteArray>("stuffed");
        QTest::newRow("bare c1") << QByteArray::fromHex("c201c1");
        QTest::newRow("bare c2") << QByteArray::fromHex("c201c2");
        QTest::newRow("escape at end") << QByteArray::fromHex("c201c0");
        QTest::newRow("escape then 03") << QByteArray::fromHex("c2c003");
    }
    void unstuffRefuses()
    {
        QFETCH(QByteArray, stuffed);
        QByteArray out("untouched");
        QVERIFY(!unstuffRadioFrame(stuffed, &out));
        QCOMPARE(out, QByteArray("untouched"));
    }

    void bootFrameBuild()
    {
        QCOMPARE(buildBootFrame(2), QByteArray::fromHex("fa0302c2f9"));
        QCOMPARE(buildBootFrame(3), QByteArray::fromHex("fa03034be8"));
        QCOMPARE(buildBootFrame(1), QByteArray::fromHex("fa030159cb"));
    }
    void bootFrameParse_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("payload");
        QTest::newRow("accepted") << QByteArray::fromHex("fa0300d0da") << 0 << 0 << QByteArray();
        QTest::newRow("noise around") << QByteArray::fromHex("1122fa0300d0da33") << 0 << 0 << QByteArray();
        QTest::newRow("block size") << QByteArray::fromHex("fa0403403e32") << 0 << 3 << QByteArray::fromHex("40");
        QTest::newRow("bad crc") << QByteArray::fromHex("fa0300d0db") << 8 << 0 << QByteArray();
        QTest::newRow("len 0") << QByteArray::fromHex("fa00") << 7 << 0 << QByteArray();
        QTest::newRow("len 2, cut") << QByteArray::fromHex("fa02") << 6 << 0 << QByteArray();
        QTest::newRow("negative len") << QByteArray::fromHex("fa800102") << 7 << 0 << QByteArray();
        QTest::newRow("lone fa") << QByteArray::fromHex("fa") << 6 << 0 << QByteArray();
        QTest::newRow("no start") << QByteArray::fromHex("0102") << 4 << 0 << QByteArray();
        QTest::newRow("empty") << QByteArray() << 2 << 0 << QByteArray();
        QTest::newRow("cut before crc") << QByteArray::fromHex("fa0300d0") << 6 << 0 << QByteArray();
    }
    void bootFrameParse()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, error);
        QFETCH(int, code);
        QFETCH(QByteArray, payload);
        const BootFrame f = parseBootFrame(bytes);
        QCOMPARE(int(f.error), error);
        if (error == 0) {
            QCOMPARE(int(f.code), code);
            QCOMPARE(f.payload, payload);
        }
    }

    void extraPorts()
    {
        qputenv(kExtraPortsVariable, "/dev/pts/91::/tmp/vport");
        const QStringList names = availablePortNames();
        qunsetenv(kExtraPortsVariable);
        QVERIFY(names.contains(QStringLiteral("/dev/pts/91")));
        QVERIFY(names.contains(QStringLiteral("/tmp/vport")));
        QCOMPARE(names.count(QString()), 0);
        QCOMPARE(names.count(QStringLiteral("/dev/pts/91")), 1);
    }
    void defaultPort_data()
    {
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<QStringList>("system");
        QTest::addColumn<bool>("windows");
        QTest::addColumn<QString>("chosen");
        const QStringList pty{QStringLiteral("/dev/pts/7"), QStringLiteral("/tmp/vport")};
        const QStringList ttys{QStringLiteral("ttyS0"), QStringLiteral("ttyUSB0")};
        const QStringList coms{QStringLiteral("COM3"), QStringLiteral("COM1")};
        QTest::newRow("extra first") << pty << ttys << false << "/dev/pts/7";
        QTest::newRow("system port") << QStringList() << ttys << false << "ttyS0";
        QTest::newRow("nothing listed") << QStringList() << QStringList() << false << "COM1";
        QTest::newRow("windows, extra") << pty << coms << true << "COM1";
        QTest::newRow("windows, COM3 only") << QStringList() << QStringList{QStringLiteral("COM3")} << true << "COM1";
        QTest::newRow("windows, nothing") << QStringList() << QStringList() << true << "COM1";
    }
    void defaultPort()
    {
        QFETCH(QStringList, extra);
        QFETCH(QStringList, system);
        QFETCH(bool, windows);
        QFETCH(QString, chosen);
        QCOMPARE(defaultPortName(extra, system, windows ? PortPlatform::Windows : PortPlatform::Other), chosen);
    }
    void defaultPortFromEnvironment()
    {
        qputenv(kExtraPortsVariable, ":/dev/pts/93:/dev/pts/94");
        const QString chosen = defaultPortName();
        qunsetenv(kExtraPortsVariable);
        QCOMPARE(chosen, kThisPortPlatform == PortPlatform::Windows ? QStringLiteral("COM1")
                                                                     : QStringLiteral("/dev/pts/93"));
    }
    void deviceGone()
    {
        QSerialPort port;
        port.setPortName(QStringLiteral("/dev/corvalde-no-such-port"));
        QVERIFY(serialDeviceGone(port));
        port.setPortName(QStringLiteral("/dev/null"));
        QVERIFY(!serialDeviceGone(port));
    }

    void scriptedDialogs()
    {
        testing::ScriptedDialogs scripted;
        scripted.pushButton(QMessageBox::Yes);
        scripted.pushFileName(QStringLiteral("/tmp/x.db"));
        QCOMPARE(Dialogs::instance().message(nullptr, Dialogs::Icon::Question, QStringLiteral("T"),
                                             QStringLiteral("Sure?"), QMessageBox::Yes | QMessageBox::No),
                 QMessageBox::Yes);
        QCOMPARE(Dialogs::instance().openFileName(nullptr, QStringLiteral("Open"), QString(), QString()),
                 QStringLiteral("/tmp/x.db"));
        QCOMPARE(Dialogs::instance().message(nullptr, Dialogs::Icon::Question, QStringLiteral("T"),
                                             QStringLiteral("Again?"), QMessageBox::Yes | QMessageBox::No),
                 QMessageBox::No);
        QCOMPARE(scripted.messageTexts(), QStringList({QStringLiteral("Sure?"), QStringLiteral("Again?")}));
    }
};

CORVALDE_TEST_MAIN(TestCommon)
#include "tst_common.moc"
