/*
 * Checks how configuration records, identification answers, settings files, the key and phone
 * tables and stored port settings turn into bytes and back. The helpers below build records at
 * fixed offsets, and the tests either decode them and compare the form values or encode values and
 * compare the bytes. Refusal tests also compare the target buffer before and after, since in these
 * formats a refused call must leave its output as it was. Each test builds its own records,
 * folders and ports, so the tests share no state and need no particular order.
 */
#include <QFile>

#include "common/core/inifile.h"
#include "sentrel/exchange/comportstore.h"
#include "sentrel/exchange/configcodec.h"
#include "sentrel/exchange/keytable.h"
#include "sentrel/exchange/memoryimage.h"
#include "sentrel/exchange/phonetable.h"
#include "sentrel/exchange/settingsimagefile.h"
#include "testing/support/diskfaults.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"

using corvalde::testing::FullDisk;
using corvalde::testing::TempFolder;
using namespace sentrel;

namespace {

// Overwrites bytes in place. The range must lie inside r: a replacement that reaches past the end
// makes the array longer, and the fixed offsets and size comparisons would then no longer hold.
void put(QByteArray &r, int offset, const QByteArray &bytes)
{
    r.replace(offset, bytes.size(), bytes);
}

// Pads text with zero bytes to the width of its field. The text must fit, because nothing is cut:
// a longer one would run on into the field behind it.
QByteArray field(const QByteArray &text, int size)
{
    return text + QByteArray(size - text.size(), '\0');
}

// A panel record written byte by byte: serial 258, profile A with stations
// 10.0.0.1 and 192.168.1.10, profile B with full-length texts, Ethernet
// 192.168.0.100 / 10.0.0.2 / gateway 10.0.0.1, a key and a phone entry that
// the codec must leave alone.
QByteArray typicalRecord(int length = 3241, int readerOffset = 3240)
{
    QByteArray r(length, '\0');
    put(r, 0, QByteArray::fromHex("ff000000"));
    // The serial is stored high byte first: 00 00 01 02 is 1 * 256 + 2 = 258. The three addresses
    // after it hold one byte per octet, so c0 a8 00 64 is 192.168.0.100.
    put(r, 40, QByteArray::fromHex("00000102"));
    put(r, 44, QByteArray::fromHex("c0a80064"));
    put(r, 48, QByteArray::fromHex("0a000002"));
    put(r, 52, QByteArray::fromHex("0a000001"));
    // Bits 6 and 7 are clear. With either one set the encoder writes this byte alone, and a round
    // trip through the record would then test none of the other fields.
    r[56] = char(0x25);
    // Offset 221 is 185 + 9 * 4, the fifth nine-byte entry of the key table, which is the place of
    // owner 5.
    put(r, 221, QByteArray::fromHex("7ca1b2c3d4e5f60123"));
    put(r, 2480, field("010.000.000.001", 16));
    put(r, 2496, field("192.168.001.010", 16));
    put(r, 2512, field("\"internet\"", 32));
    put(r, 2544, field("\"gdata\"", 16));
    put(r, 2560, field("\"pw\"", 16));
    put(r, 2576, field("255.255.255.255", 16));
    put(r, 2592, field("000.000.000.000", 16));
    // 30 characters and two quotes fill the 32 bytes, so no zero byte ends the text. The user
    // below does the same with 14 characters in 16 bytes. A decoder that relied on a terminator
    // would read into the next field.
    put(r, 2608, field("\"abcdefghijklmnopqrstuvwxyz0123\"", 32));
    put(r, 2640, field("\"user-fourteen!\"", 16));
    put(r, 2656, field("\"\"", 16));
    put(r, 2772, QByteArray::fromHex("1234567890120501000080"));
    // Only bit 0 carries the reader interface. The other bits set in a1 show whether encoding
    // keeps what it does not own.
    r[readerOffset] = char(0xa1);
    return r;
}

// The typical record with a serial of fffffffe, which is -2 as a signed 32-bit number, and with
// panel address and gateway zero, which decodes as DHCP. The reader byte 40 has bit 0 clear, so
// the interface must come out as 0 although the byte is not zero. Offset 3240 fits the default
// layout only.
QByteArray negativeSerialRecord()
{
    QByteArray r = typicalRecord();
    put(r, 40, QByteArray::fromHex("fffffffe"));
    put(r, 48, QByteArray(4, '\0'));
    put(r, 52, QByteArray(4, '\0'));
    r[3240] = char(0x40);
    r[56] = char(0x01);
    return r;
}

// Eight bytes as the key table takes them. A stored entry has the first and last byte exchanged
// and the six between them in the same order: 01 a1..f6 7c becomes 7c a1..f6 01, followed by a
// ninth byte for kind and zone.
QByteArray keyCode()
{
    return QByteArray::fromHex("01a1b2c3d4e5f67c");
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data runs before its namesake and
// supplies the rows, which QFETCH reads by column name, so a renamed column or variable must
// change in both places.
class TestSentrelCodec : public QObject
{
    Q_OBJECT

private slots:
    void identAnswer_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QVector<int>>("values");
        QTest::newRow("example") << QByteArray("0A1B2C3D\r") << true << QVector<int>{0x0A, 0x1B, 0x2C, 0x3D};
        QTest::newRow("all F") << QByteArray("FFFFFFFF") << true << QVector<int>{255, 255, 255, 255};
        QTest::newRow("lower case") << QByteArray("0A1B2c3D\r") << false << QVector<int>{};
        QTest::newRow("missing bytes") << QByteArray("0A1") << false << QVector<int>{};
        // The explicit length of 8 keeps the zero byte and what follows it. Without it the array
        // would end after "0A" and the row would only repeat the case of missing bytes.
        QTest::newRow("zero byte") << QByteArray("0A\0" "B2C3D", 8) << false << QVector<int>{};
    }
    void identAnswer()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, ok);
        QFETCH(QVector<int>, values);
        DeviceIdent ident;
        // Values that no successful row produces, so a refused answer that had already stored some
        // of its numbers would show.
        ident.values = {9, 9, 9, 9};
        QString error;
        QCOMPARE(DecodeIdentAnswer(answer, &ident, &error), ok);
        if (ok) {
            for (int k = 0; k < 4; ++k)
                QCOMPARE(ident.values[size_t(k)], values[k]);
        } else {
            QVERIFY(!error.isEmpty());
            QVERIFY(ident.values == (std::array<qint32, 4>{9, 9, 9, 9}));
        }
    }

    // Each record must already be in the form the encoder writes, three-digit octets and quoted
    // texts, because the result is compared byte for byte.
    void recordRoundTrip_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<bool>("communicator");
        QTest::newRow("typical") << typicalRecord() << false;
        QTest::newRow("negative serial, DHCP") << negativeSerialRecord() << false;
        // The longer layout keeps its reader interface byte at 3193 instead of 3240. The other
        // offsets used here are the same in both layouts.
        QTest::newRow("communicator record") << typicalRecord(4537, 3193) << true;
        QByteArray blank(3241, '\0');
        for (int base : {2480, 2496, 2576, 2592})
            put(blank, base, field("000.000.000.000", 16));
        for (int base : {2512, 2544, 2560, 2608, 2640, 2656})
            put(blank, base, "\"\"");
        QTest::newRow("empty texts") << blank << false;
    }
    void recordRoundTrip()
    {
        QFETCH(QByteArray, record);
        QFETCH(bool, communicator);
        const RecordLayout layout = communicator ? RecordLayout::celvaro() : RecordLayout::sentrel();
        // Decoding may rewrite the buffer it is given, so it works on a copy and the fetched
        // record stays as the reference.
        QByteArray r = record;
        const ConfigFormValues values = DecodeConfigToForm(r, layout);
        QByteArray encoded = r;
        QString error;
        // The mode byte is an argument of its own and not part of the form values, so it is taken
        // from the record. The comparison of the whole record then also covers the key entry, the
        // phone entry and the spare bits of the reader byte.
        QVERIFY2(EncodeConfigFromForm(encoded, values, quint8(record.at(56)), false, layout, &error), qPrintable(error));
        QCOMPARE(encoded.toHex(), record.toHex());
        // Into a blank record: the codec's own fields come out the same.
        QByteArray fresh(layout.length, '\0');
        QVERIFY(EncodeConfigFromForm(fresh, values, quint8(record.at(56)), false, layout, &error));
        for (int o : {40, 44, 48, 52, 2480, 2496, 2512, 2544, 2560, 2576, 2592, 2608, 2640, 2656}) {
            // Field widths by offset: 4 bytes for the serial and the binary addresses below 56, 32
            // for the two APN texts, 16 for the dotted addresses, users and passwords.
            const int n = o < 56 ? 4 : (o == 2512 || o == 2608 ? 32 : 16);
            QCOMPARE(fresh.mid(o, n).toHex(), record.mid(o, n).toHex());
        }
        QCOMPARE(quint8(fresh.at(56)), quint8(record.at(56)));
        // Only bit 0 can match here: the blank record had none of the other bits, such as the a0
        // part of a1.
        QCOMPARE(quint8(fresh.at(layout.readerInterfaceOffset)) & 1, quint8(record.at(layout.readerInterfaceOffset)) & 1);
    }

    void decodeTypicalRecord()
    {
        QByteArray r = typicalRecord();
        const ConfigFormValues v = DecodeConfigToForm(r, RecordLayout::sentrel());
        QCOMPARE(v.serial, QStringLiteral("258"));
        QVERIFY(v.profileA.station1 == (std::array<QString, 4>{"10", "0", "0", "1"}));
        QVERIFY(v.profileA.station2 == (std::array<QString, 4>{"192", "168", "1", "10"}));
        QCOMPARE(v.profileA.apn, QStringLiteral("internet"));
        QCOMPARE(v.profileA.user, QStringLiteral("gdata"));
        QCOMPARE(v.profileA.password, QStringLiteral("pw"));
        QCOMPARE(v.profileB.apn, QStringLiteral("abcdefghijklmnopqrstuvwxyz0123"));
        QCOMPARE(v.profileB.user, QStringLiteral("user-fourteen!"));
        QCOMPARE(v.profileB.password, QString());
        QVERIFY(v.stationAddress == (std::array<QString, 4>{"192", "168", "0", "100"}));
        QVERIFY(v.panelAddress == (std::array<QString, 4>{"10", "0", "0", "2"}));
        QVERIFY(v.gateway == (std::array<QString, 4>{"10", "0", "0", "1"}));
        QCOMPARE(v.readerInterface, 1);
        QVERIFY(!v.dhcp);

        QByteArray n = negativeSerialRecord();
        const ConfigFormValues w = DecodeConfigToForm(n, RecordLayout::sentrel());
        QCOMPARE(w.serial, QStringLiteral("-2"));
        QCOMPARE(w.readerInterface, 0);
        QVERIFY(w.dhcp);
    }

    void decodeRewritesAddressNoise()
    {
        QByteArray r = typicalRecord();
        // Every third separator position counts, not the separator itself: characters 0-2, 4-6,
        // 8-10 and 12-14 are the octets, and a non-digit reads as 0, so "1a0" gives 100. The
        // literal is split after \xff because a hex escape would otherwise swallow the zeros that
        // follow.
        put(r, 2480, field("1a0.0x0.\xff" "00.0?1", 16));
        const ConfigFormValues v = DecodeConfigToForm(r, RecordLayout::sentrel());
        QVERIFY(v.profileA.station1 == (std::array<QString, 4>{"100", "0", "0", "1"}));
        // The cleaning is written back into the record, dots included, so all 15 characters are
        // digits afterwards. Callers must not expect their buffer to stay unchanged by decoding.
        QCOMPARE(r.mid(2480, 16), field("100000000000001", 16));
    }

    void encodeExamples()
    {
        QByteArray r(3241, '\0');
        ConfigFormValues v;
        v.serial = QStringLiteral("258");
        v.profileA.station1 = {"10", "0", "0", "1"};
        v.profileA.station2 = {"7", "255", "0", "99"};
        v.profileA.apn = QString(30, QLatin1Char('a'));
        v.profileA.user = QStringLiteral("u");
        v.profileA.password = QStringLiteral("p");
        // The station octets of profile B have to be filled in, because the encoder refuses an
        // empty one.
        v.profileB.station1 = v.profileB.station2 = {"0", "0", "0", "0"};
        v.stationAddress = {"1", "2", "3", "4"};
        // Empty octets are accepted for the panel address and stored as zero bytes, unlike those
        // of the stations.
        v.panelAddress = {"", "", "", ""};
        v.gateway = {"5", "6", "7", "8"};
        v.readerInterface = 0;
        QString error;
        QVERIFY2(EncodeConfigFromForm(r, v, 0x05, false, RecordLayout::sentrel(), &error), qPrintable(error));
        QCOMPARE(r.mid(40, 4).toHex(), QByteArray("00000102"));
        QCOMPARE(r.mid(2480, 16), field("010.000.000.001", 16));
        QCOMPARE(r.mid(2496, 16), field("007.255.000.099", 16));
        // The longest text allowed: 30 characters and two quotes take all 32 bytes, leaving no
        // room for a zero.
        QCOMPARE(r.mid(2512, 32), QByteArray("\"") + QByteArray(30, 'a') + "\"");
        QCOMPARE(r.mid(2608, 32), field("\"\"", 32));
        // Station address, panel address and gateway lie next to each other at 44, 48 and 52, four
        // bytes each.
        QCOMPARE(r.mid(44, 12).toHex(), QByteArray("01020304" "00000000" "05060708"));
        QCOMPARE(quint8(r.at(56)), quint8(0x05));
    }

    // Any one of the three conditions is enough: the flag itself, bit 7 (81) or bit 6 (41) of the
    // mode. The empty serial and octets would be refused in a normal encode, so success shows that
    // the fields were skipped.
    void encodeAutonomousTouchesOnlyModeByte_data()
    {
        QTest::addColumn<bool>("autonomous");
        QTest::addColumn<int>("mode");
        QTest::newRow("autonomous flag") << true << 0x01;
        QTest::newRow("mode bit 7") << false << 0x81;
        QTest::newRow("no SIM bit 6") << false << 0x41;
    }
    void encodeAutonomousTouchesOnlyModeByte()
    {
        QFETCH(bool, autonomous);
        QFETCH(int, mode);
        const QByteArray before = typicalRecord();
        QByteArray r = before;
        ConfigFormValues v; // every field empty: nothing but byte 56 may be looked at
        QString error;
        QVERIFY(EncodeConfigFromForm(r, v, quint8(mode), autonomous, RecordLayout::sentrel(), &error));
        QByteArray expected = before;
        // The mode replaces the whole byte, so the bits of the earlier 25 do not linger.
        expected[56] = char(mode);
        QCOMPARE(r.toHex(), expected.toHex());
    }

    // The limits are one below these rows: 30 characters for an APN and 14 for a user or password,
    // the field width less two quotes. Octets go from 0 to 255, and 4294967296 is 2^32, one more
    // than 32 bits can hold.
    void encodeRefusesBadValues_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("value");
        QTest::newRow("APN of 31") << "apnA" << QString(31, QLatin1Char('x'));
        QTest::newRow("APN2 of 31") << "apnB" << QString(31, QLatin1Char('x'));
        QTest::newRow("user of 15") << "userA" << QString(15, QLatin1Char('x'));
        QTest::newRow("password of 15") << "passB" << QString(15, QLatin1Char('x'));
        QTest::newRow("octet 256") << "stationA" << "256";
        QTest::newRow("octet -1") << "stationB" << "-1";
        QTest::newRow("octet text") << "stationA" << "1a";
        QTest::newRow("empty octet") << "stationA" << "";
        QTest::newRow("ethernet 300") << "ethernet" << "300";
        QTest::newRow("gateway text") << "gateway" << "x";
        QTest::newRow("serial text") << "serial" << "12a";
        QTest::newRow("serial empty") << "serial" << "";
        QTest::newRow("serial too large") << "serial" << "4294967296";
    }
    void encodeRefusesBadValues()
    {
        QFETCH(QString, what);
        QFETCH(QString, value);
        QByteArray r = typicalRecord();
        const ConfigFormValues good = DecodeConfigToForm(r, RecordLayout::sentrel());
        // Taken after decoding, which may itself rewrite the record, so that the comparison at the
        // end sees only what the encoder did.
        const QByteArray before = r;
        // One field of otherwise good values is spoiled per row, so the refusal can have no other
        // cause. A name not listed below falls through to the serial, so a new row with a new name
        // needs its own branch.
        ConfigFormValues v = good;
        if (what == QLatin1String("apnA"))
            v.profileA.apn = value;
        else if (what == QLatin1String("apnB"))
            v.profileB.apn = value;
        else if (what == QLatin1String("userA"))
            v.profileA.user = value;
        else if (what == QLatin1String("passB"))
            v.profileB.password = value;
        else if (what == QLatin1String("stationA"))
            v.profileA.station2[2] = value;
        else if (what == QLatin1String("stationB"))
            v.profileB.station1[0] = value;
        else if (what == QLatin1String("ethernet"))
            v.stationAddress[3] = value;
        else if (what == QLatin1String("gateway"))
            v.gateway[0] = value;
        else
            v.serial = value;
        QString error;
        QVERIFY(!EncodeConfigFromForm(r, v, 0x01, false, RecordLayout::sentrel(), &error));
        QVERIFY(!error.isEmpty());
        // The fields are spread over the record, so a bad one must be found before any good one is
        // written.
        QCOMPARE(r.toHex(), before.toHex());
    }

    void checkInputFields()
    {
        QByteArray r = typicalRecord();
        ConfigFormValues v = DecodeConfigToForm(r, RecordLayout::sentrel());
        QVERIFY(!CheckInputFields(v, false)); // profile B's password is empty
        v.profileB.password = QStringLiteral("x");
        v.profileB.station2[1].clear(); // profile B's addresses are not checked
        QVERIFY(CheckInputFields(v, false));
        // Each further case starts from the copy that just passed and empties one field, which
        // makes that field the reason for the refusal.
        ConfigFormValues noApn2 = v;
        noApn2.profileB.apn.clear();
        QVERIFY(!CheckInputFields(noApn2, false));
        ConfigFormValues noOctet = v;
        noOctet.profileA.station2[3].clear();
        QVERIFY(!CheckInputFields(noOctet, false));
        // Autonomous mode passes with empty fields and leaves every text as it was.
        ConfigFormValues autonomous;
        autonomous.profileA.apn = QStringLiteral("internet");
        const ConfigFormValues before = autonomous;
        QVERIFY(CheckInputFields(autonomous, true));
        QVERIFY(autonomous == before);
        QVERIFY(autonomous.profileB.password.isEmpty());
        QCOMPARE(autonomous.profileA.apn, QStringLiteral("internet"));
    }

    // This parser does not validate. Empty parts are dropped, so the result may have fewer than
    // four values, and each number is cut to one byte: 300 - 256 = 44. A caller that needs four
    // octets has to check the size.
    void parseIpAddress()
    {
        QCOMPARE(ParseIpAddress(QStringLiteral("192.168.0.1")), (QVector<quint8>{192, 168, 0, 1}));
        QCOMPARE(ParseIpAddress(QStringLiteral("10..0.1")), (QVector<quint8>{10, 0, 1}));
        QCOMPARE(ParseIpAddress(QStringLiteral("300.1")), (QVector<quint8>{44, 1}));
    }

    void imageCopies()
    {
        QByteArray record = typicalRecord();
        QByteArray image = NewDeviceImage();
        CopyConfigToImage(record, image, RecordLayout::sentrel());
        QCOMPARE(image.size(), 8192);
        QVERIFY(image.left(3241) == record);
        QVERIFY(image.mid(3241) == QByteArray(8192 - 3241, '\0'));
        QByteArray back;
        // Offset 5000 lies behind the record, so the copy back must stop at the 3241 bytes of the
        // layout and not bring this byte along.
        image[5000] = 'x';
        CopyConfigFromImage(back, image, RecordLayout::sentrel());
        QVERIFY(back == record);
        // Clearing also sets the length to that of the layout given, here from 3241 to 4537 bytes.
        ClearDeviceConfig(back, RecordLayout::celvaro());
        QVERIFY(back == QByteArray(4537, '\0'));
    }

    void settingsFileRoundTrip()
    {
        TempFolder folder;
        QByteArray image = NewDeviceImage();
        CopyConfigToImage(typicalRecord(), image, RecordLayout::sentrel());
        DeviceIdent ident;
        // A negative value shows that the identification is stored as signed 32-bit numbers.
        ident.values = {1, 0x1B, 0x2C, -2};
        const QString path = folder.filePath(QStringLiteral("default.bin"));
        QString error;
        QVERIFY2(SettingsImageFile::save(path, image, ident, &error), qPrintable(error));
        const QByteArray bytes = folder.readFile(QStringLiteral("default.bin"));
        // 8192 bytes of image and four numbers of 4 bytes make 8208. The numbers are stored low
        // byte first, so -2 becomes fe ff ff ff, the opposite order to the serial inside the
        // record.
        QCOMPARE(bytes.size(), 8208);
        QVERIFY(bytes.left(8192) == image);
        QCOMPARE(bytes.mid(8192).toHex(), QByteArray("01000000" "1b000000" "2c000000" "feffffff"));
        QByteArray loaded;
        DeviceIdent loadedIdent;
        QVERIFY(SettingsImageFile::load(path, &loaded, &loadedIdent, &error));
        QVERIFY(loaded == image);
        QVERIFY(loadedIdent == ident);
    }

    // Only 8208 bytes are accepted. The rows take one byte less, one byte more, nothing at all,
    // and an image without its 16 bytes of identification.
    void settingsFileRefusesWrongSize_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("empty") << 0;
        QTest::newRow("8207") << 8207;
        QTest::newRow("8209") << 8209;
        QTest::newRow("image only") << 8192;
    }
    void settingsFileRefusesWrongSize()
    {
        QFETCH(int, size);
        TempFolder folder;
        const QString path = folder.writeFile(QStringLiteral("bad.bin"), QByteArray(size, '\x11'));
        // The image is filled with a different byte from the file, so even a partial load would be
        // noticed.
        QByteArray image(8192, '\x22');
        DeviceIdent ident;
        ident.values = {5, 6, 7, 8};
        QString error;
        QVERIFY(!SettingsImageFile::load(path, &image, &ident, &error));
        QVERIFY(error.contains(QString::number(size)));
        QVERIFY(image == QByteArray(8192, '\x22'));
        QVERIFY(ident.values == (std::array<qint32, 4>{5, 6, 7, 8}));
    }

    void settingsFileFailedSaveKeepsOld()
    {
        TempFolder folder;
        QString error;
        QVERIFY(!SettingsImageFile::save(folder.filePath(QStringLiteral("missing/sub/x.bin")), NewDeviceImage(), DeviceIdent(), &error));
        QVERIFY(!error.isEmpty());
        // With null outputs the load has to fail on the absent file before it stores anything.
        QVERIFY(!SettingsImageFile::load(folder.filePath(QStringLiteral("none.bin")), nullptr, nullptr, &error));
        QVERIFY(!error.isEmpty());
    }

    void settingsFileOnFullDiskKeepsOld()
    {
        FullDisk disk;
        QVERIFY(disk.isValid());
        QByteArray oldImage = NewDeviceImage();
        // Makes the old file differ from the blank image saved later, so an overwritten file could
        // not pass for the old one.
        oldImage[100] = '\x5A';
        const QByteArray old = SettingsImageFile::encode(oldImage, DeviceIdent());
        const QString path = disk.writeFile(QStringLiteral("default.bin"), old);
        QVERIFY(!path.isEmpty());
        QString error;
        QVERIFY(disk.arm());
        const bool saved = SettingsImageFile::save(path, NewDeviceImage(), DeviceIdent(), &error);
        // Disarmed before the first check, because a failing QVERIFY leaves the function at once
        // and would skip it.
        disk.disarm();
        QVERIFY2(!saved, qPrintable(QStringLiteral("reported as saved on a full disk (%1)").arg(disk.kind())));
        QVERIFY2(error.startsWith(QStringLiteral("Не удалось записать файл ")), qPrintable(error));
        QCOMPARE(disk.readFile(QStringLiteral("default.bin")), old);
        // No partly written or temporary file may stay beside the old one after the failed save.
        QCOMPARE(disk.entries(), QStringList{QStringLiteral("default.bin")});
    }

    // Entries are nine bytes from offset 185: owners 1-192 come first, then installers 1-32, then
    // group zones. Installer 32 is entry index 192 + 31 = 223. The last byte combines kind and
    // number: owners store 20 hex plus the zone (zone 3 gives 23), installers 40 plus their
    // number, group zones 80 plus theirs.
    void addKey_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("zone");
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QByteArray>("entry");
        QTest::newRow("owner 5 zone 3") << 0 << 3 << 5 << 221 << QByteArray::fromHex("7ca1b2c3d4e5f60123");
        QTest::newRow("owner 192 zone 32") << 0 << 32 << 192 << 185 + 9 * 191 << QByteArray::fromHex("7ca1b2c3d4e5f60140");
        QTest::newRow("installer 1") << 1 << 0 << 1 << 185 + 9 * 192 << QByteArray::fromHex("7ca1b2c3d4e5f60141");
        QTest::newRow("installer 32") << 1 << 0 << 32 << 185 + 9 * 223 << QByteArray::fromHex("7ca1b2c3d4e5f60160");
        QTest::newRow("group zone 31") << 2 << 0 << 31 << 185 + 9 * 254 << QByteArray::fromHex("7ca1b2c3d4e5f6019f");
    }
    void addKey()
    {
        QFETCH(int, kind);
        QFETCH(int, zone);
        QFETCH(int, number);
        QFETCH(int, offset);
        QFETCH(QByteArray, entry);
        QByteArray r(3241, '\0');
        QVERIFY(KeyTable::AddKeyToTable(r, keyCode(), kind, zone, number));
        QCOMPARE(r.mid(offset, 9).toHex(), entry.toHex());
        QByteArray expected(3241, '\0');
        put(expected, offset, entry);
        // Comparing the whole record shows that no byte outside the nine of the entry was touched.
        QVERIFY(r == expected);
        // The same place again is refused and changes nothing.
        QVERIFY(!KeyTable::AddKeyToTable(r, QByteArray::fromHex("0102030405060708"), kind, zone, number));
        QVERIFY(r == expected);
    }

    // The rows lie just outside the ranges: owners 1-192 with zones 1-32, installers 1-32, group
    // zones 1-31. For a group zone its number is passed as number, and zone stays 0.
    void addKeyRefusesOutOfRange_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("zone");
        QTest::addColumn<int>("number");
        QTest::newRow("kind 3") << 3 << 1 << 1;
        QTest::newRow("owner 0") << 0 << 1 << 0;
        QTest::newRow("owner 193") << 0 << 1 << 193;
        QTest::newRow("owner zone 0") << 0 << 0 << 1;
        QTest::newRow("owner zone 33") << 0 << 33 << 1;
        QTest::newRow("installer 33") << 1 << 0 << 33;
        QTest::newRow("group zone 32") << 2 << 0 << 32;
        QTest::newRow("group zone 0") << 2 << 0 << 0;
    }
    void addKeyRefusesOutOfRange()
    {
        QFETCH(int, kind);
        QFETCH(int, zone);
        QFETCH(int, number);
        QByteArray r(3241, '\0');
        QVERIFY(!KeyTable::AddKeyToTable(r, keyCode(), kind, zone, number));
        QVERIFY(r == QByteArray(3241, '\0'));
    }

    void keysGrid()
    {
        QByteArray r(3241, '\0');
        // Added in mixed order on purpose: the grid follows the position in the table, not the
        // order of adding.
        QVERIFY(KeyTable::AddKeyToTable(r, keyCode(), 2, 0, 4));
        QVERIFY(KeyTable::AddKeyToTable(r, keyCode(), 1, 0, 1));
        QVERIFY(KeyTable::AddKeyToTable(r, keyCode(), 0, 3, 5));
        QVERIFY(KeyTable::AddKeyToTable(r, keyCode(), 0, 7, 2));
        const QVector<KeyGridRow> rows = KeyTable::FillKeysGrid(r);
        QCOMPARE(rows.size(), 4);
        const QStringList expected{"2|Хозяин|7", "5|Хозяин|3", "1|Монтер|", "4|ГЗ|"};
        for (int i = 0; i < rows.size(); ++i)
            QCOMPARE(QStringList({rows[i].number, rows[i].kind, rows[i].zone}).join('|'), expected[i]);
        // Entries count from 1 through the whole table, so installer 1 follows the 192 owners as
        // 193 and group zone 4 is 192 + 32 + 4 = 228.
        QCOMPARE(rows[2].entry, 193);
        QCOMPARE(rows[3].entry, 228);
    }

    void addPhone()
    {
        QByteArray r(3241, '\0');
        PhoneEntryValues p;
        p.number = QStringLiteral("123456789012");
        p.alarm = true;
        p.service = true;
        p.loops = 0x80000001u;
        QString message;
        QCOMPARE(PhoneTable::AddPhoneToTable(r, p, &message), PhoneTable::AddResult::Added);
        // Two digits per byte make six bytes of number, then one byte of type bits and four bytes
        // of loops, low byte first: 80000001 becomes 01 00 00 80.
        QCOMPARE(r.mid(2772, 11).toHex(' '), QByteArray("12 34 56 78 90 12 05 01 00 00 80"));
        const QVector<PhoneGridRow> rows = PhoneTable::FillPhonesGrid(r);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].number, QStringLiteral("+123456789012"));
        QCOMPARE(rows[0].letters, QStringLiteral("TS"));
    }

    void phoneStartingWithZeros()
    {
        QByteArray r(3241, '\0');
        PhoneEntryValues p;
        // A number whose first byte is zero. If a free entry were recognised by that byte, the
        // second number would overwrite this one.
        p.number = QStringLiteral("001234567890");
        p.security = true;
        p.alarm = true;
        p.service = true;
        p.loops = 0x2;
        QString message;
        QCOMPARE(PhoneTable::AddPhoneToTable(r, p, &message), PhoneTable::AddResult::Added);
        // Security adds 02 to the type byte, 07 against the 05 of alarm and service alone.
        QCOMPARE(r.mid(2772, 11).toHex(' '), QByteArray("00 12 34 56 78 90 07 02 00 00 00"));
        p.number = QStringLiteral("111111111111");
        QCOMPARE(PhoneTable::AddPhoneToTable(r, p, &message), PhoneTable::AddResult::Added);
        // The first number is still there; the second went to entry 2.
        QCOMPARE(r.mid(2772, 6).toHex(), QByteArray("001234567890"));
        QCOMPARE(r.mid(2783, 6).toHex(), QByteArray("111111111111"));
        const QVector<PhoneGridRow> rows = PhoneTable::FillPhonesGrid(r);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].number, QStringLiteral("+001234567890"));
        QCOMPARE(rows[0].letters, QStringLiteral("TSA"));
        QCOMPARE(rows[1].entry, 2);
    }

    void phoneTableFull()
    {
        QByteArray r(3241, '\0');
        for (int p = 0; p < 32; ++p)
            put(r, 2772 + 11 * p, QByteArray::fromHex("0000000000010101000000"));
        const QByteArray before = r;
        PhoneEntryValues p;
        p.number = QStringLiteral("123456789012");
        p.alarm = true;
        p.loops = 1;
        QString message;
        QCOMPARE(PhoneTable::AddPhoneToTable(r, p, &message), PhoneTable::AddResult::TableFull);
        QCOMPARE(message, QStringLiteral("Вы не можете добавить больше телефонов"));
        QVERIFY(r == before);
        QCOMPARE(PhoneTable::FillPhonesGrid(r).size(), 32);
    }

    // Each row breaks one rule of an otherwise valid entry: twelve digits, at least one loop, at
    // least one type. The message tells which check refused it.
    void phoneRefused_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("type");
        QTest::addColumn<quint32>("loops");
        QTest::addColumn<QString>("message");
        QTest::newRow("11 digits") << "12345678901" << true << 1u << "Неверный номер телефона";
        QTest::newRow("letter") << "12345678901a" << true << 1u << "Неверный номер телефона";
        QTest::newRow("no loops") << "123456789012" << true << 0u << "Не выбраны шлейфы";
        QTest::newRow("no type") << "123456789012" << false << 1u << "Не выбран тип извещений";
    }
    void phoneRefused()
    {
        QFETCH(QString, number);
        QFETCH(bool, type);
        QFETCH(quint32, loops);
        QFETCH(QString, message);
        QByteArray r(3241, '\0');
        PhoneEntryValues p;
        p.number = number;
        p.alarm = type;
        p.loops = loops;
        QString text;
        QCOMPARE(PhoneTable::AddPhoneToTable(r, p, &text), PhoneTable::AddResult::Refused);
        QCOMPARE(text, message);
        QVERIFY(r == QByteArray(3241, '\0'));
    }

    void comPortStore_data()
    {
        QTest::addColumn<qint32>("rate");
        QTest::addColumn<QString>("rateText");
        QTest::newRow("standard rate") << qint32(19200) << QStringLiteral("BaudRate=19200\r\n");
        // A rate outside the standard ones is stored as the word Custom, with the number in a key
        // of its own.
        QTest::newRow("custom rate") << qint32(12345) << QStringLiteral("BaudRate=Custom\r\nCustomBaudRate=12345\r\n");
    }
    void comPortStore()
    {
        QFETCH(qint32, rate);
        QFETCH(QString, rateText);
        TempFolder folder;
        const QString path = folder.filePath(QStringLiteral("Sentrel.ini"));
        ComPort port;
        ComPort::Settings s = port.settings();
        // The port is never opened in this test, so the device need not exist.
        s.port = QStringLiteral("/dev/pts/42");
        s.baudRate = rate;
        s.stopBits = QSerialPort::OneAndHalfStop;
        s.dataBits = QSerialPort::Data7;
        s.parity = QSerialPort::OddParity;
        s.flowControl = QSerialPort::SoftwareControl;
        s.bufferSize = 1234;
        port.setSettings(s);
        corvalde::IniFile ini(path);
        QVERIFY(StoreComPortSettings(port, ini));
        // Read while ini is still in scope, so storing must have put the text on disk by itself
        // and not left it to the destructor.
        const QString text = QString::fromLatin1(folder.readFile(QStringLiteral("Sentrel.ini")));
        QVERIFY2(text.startsWith(QStringLiteral("[ComPort]\r\nPort=/dev/pts/42\r\n") + rateText
                                 + QStringLiteral("StopBits=1.5\r\nDataBits=7\r\nParity=Odd\r\nFlowControl=Software\r\n")),
                 qPrintable(text));

        ComPort loaded;
        LoadComPortSettings(loaded, corvalde::IniFile(path));
        // Every line setting differs from plain text in the file, such as 1.5 for the stop bits,
        // so equality here proves that the reader understands each text the writer produces.
        QVERIFY(LineOf(loaded.settings()) == LineOf(s));
        QCOMPARE(loaded.settings().bufferSize, ComPort::Settings().bufferSize); // not a stored property

        // Unknown texts and missing keys keep what the component had.
        folder.writeFile(QStringLiteral("bad.ini"), "[ComPort]\r\nBaudRate=fast\r\nParity=Often\r\nDataBits=9\r\n");
        ComPort kept;
        LoadComPortSettings(kept, corvalde::IniFile(folder.filePath(QStringLiteral("bad.ini"))));
        // The file has unusable values for three keys and lacks the others, and a fresh component
        // must still equal the defaults.
        QVERIFY(LineOf(kept.settings()) == LineOf(ComPort::Settings()));
    }
};

// The class with Q_OBJECT is declared in this source file, so its moc file has to be included
// here, after the class; without it the meta-object that Qt Test uses to find the slots would be
// undefined.
CORVALDE_TEST_MAIN(TestSentrelCodec)
#include "tst_sentrel_codec.moc"
