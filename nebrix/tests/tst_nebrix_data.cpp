/*
 * Tests the binary formats of a device's data: short answers with serial number and date, the
 * 1024-byte configuration block, and the 16-byte event log records. Configuration tests put values
 * into a DataInformation, pack a block, then compare it with stored fixtures or parse it again.
 * Log tests build records whose CRC depends on their position, pass them to LogListData and take
 * the finished rows out in batches. The helpers at the top supply a fixed clock, one common set of
 * values and the CRC handling. Each test builds its own objects, so the tests do not depend on one
 * another's order.
 */
#include <QMetaType>
#include <QRegularExpression>
#include <QtEndian>

#include "common/core/crc16.h"
#include "nebrix/data/blockoftimetable.h"
#include "nebrix/data/database.h"
#include "nebrix/data/datainformation.h"
#include "nebrix/data/eventoftable.h"
#include "nebrix/data/loglistdata.h"
#include "nebrix/data/modelfortableview.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"

using corvalde::testing::readFixture;

namespace {

// Spaces in the text are allowed, since fromHex skips characters that are not hex digits. The
// tests use them to separate the fields.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// The text shown for a field whose bytes are absent or whose code is unknown. It differs from an
// empty text, which is what the configuration getters give when no block was read.
const QString kNone = QStringLiteral("----------");
// Monday comes first. In a packed slot the first entry is bit 0, so this list becomes 0x1F, and
// Sunday alone becomes 0x40.
const QList<bool> kWeekdays{true, true, true, true, true, false, false};
const QList<bool> kNoDays{false, false, false, false, false, false, false};
const QList<bool> kAllDays{true, true, true, true, true, true, true};

// 17.05.2024 13:45:30 on the PC's clock.
QDateTime fixedNow()
{
    // The time has no zone given, so it is local time. packingAfterConstruction expects the digits
    // 13:45:30 stored as if they were UTC, which keeps the packed bytes equal on PCs in different
    // zones.
    return QDateTime(QDate(2024, 5, 17), QTime(13, 45, 30));
}

// Must be called before packing, because the block carries the time of packing. Without it a
// comparison with a golden block would fail on the time and on the CRC.
DataInformation *fixedClock(DataInformation *info)
{
    info->setTimeSource(fixedNow);
    return info;
}

// The values the golden blocks were packed from (make_fixtures.py).
void setFixedValues(DataInformation &info)
{
    // The output mode and relay 1 get different texts on purpose: both are stored at 0x014, the
    // first in serial mode and the second in ASH mode, so a mix-up shows in roundTrip.
    info.setConfigurationToWrite(QStringLiteral("100-150м³ / 200-300м³"), 45, QStringLiteral("Прерывистый (0.5 Гц)"),
                                 QStringLiteral("Включено"), QStringLiteral("Прерывистый (0.5 Гц)"), 7, true, true,
                                 false, true);
    // The three rows use the states 0, 2 and 1, in that order. Only state 0 keeps its own list of
    // days; the empty list and the weekend list of the other two show that packing replaces them
    // with all seven days.
    info.setTimeTableToWrite(true, 0, QDate(2021, 3, 1), QDate(2021, 3, 31), QTime(8, 30), QTime(17, 45), kWeekdays);
    info.setTimeTableToWrite(false, 2, QDate(2021, 3, 1), QDate(2021, 3, 1), QTime(0, 0), QTime(23, 59), kNoDays);
    info.setTimeTableToWrite(false, 1, QDate(2024, 1, 1), QDate(2024, 12, 31), QTime(22, 0), QTime(23, 15),
                             {false, false, false, false, false, true, true});
}

// The CRC covers the first 0x3FE = 1022 bytes and is stored in the last two. The block must
// therefore have its full 1024 bytes.
bool sealed(const QByteArray &block)
{
    return corvalde::crc16(block, 0, 0x3FE) == corvalde::storedCrc16(block, 0x3FE);
}

// Needed after a change to a packed block if its CRC is to fit again. The low byte goes first, as
// in the stored form that sealed() reads.
void reseal(QByteArray &block)
{
    const quint16 crc = corvalde::crc16(block, 0, 0x3FE);
    block[0x3FE] = char(crc & 0xFF);
    block[0x3FF] = char(crc >> 8);
}

// Builds one log record: counter, time, parameter and code, all little-endian, 4 + 4 + 4 + 2 = 14
// bytes, then two bytes of CRC. The integer types of the arguments set the field widths, so
// changing one would overwrite or leave a gap before its neighbour.
QByteArray record(quint32 counter, quint32 time, quint32 parameter, quint16 code, quint32 offset)
{
    QByteArray r(14, '\0');
    qToLittleEndian(counter, r.data());
    qToLittleEndian(time, r.data() + 4);
    qToLittleEndian(parameter, r.data() + 8);
    qToLittleEndian(code, r.data() + 12);
    // The record's offset in the log enters the CRC ahead of the 14 bytes but is not stored. An
    // intact record read at another position thus fails the check. The offset takes 4 bytes here,
    // and a narrower one would give another CRC.
    QByteArray seeded(4, '\0');
    qToLittleEndian(offset, seeded.data());
    corvalde::appendCrc16(r, corvalde::crc16(seeded + r));
    return r;
}

} // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name with _data first to
// fill its table. The names and types in QFETCH must match those in addColumn, or the test stops
// at run time.
class TestNebrixData : public QObject
{
    Q_OBJECT

private slots:
    void lists()
    {
        DataInformation info(false);
        // The order matters as well as the wording, because the stored duration code is the
        // position in this list counted from 1.
        QCOMPARE(info.getDurationTexts(),
                 QStringList({QStringLiteral("50м³ / 100м³"), QStringLiteral("50-100м³ / 100-200м³"),
                              QStringLiteral("100-150м³ / 200-300м³"), QStringLiteral("150-200м³ / 300-400м³"),
                              QStringLiteral("200-250м³ / 400-500м³"), QStringLiteral("250-300м³ / 500-600м³"),
                              QStringLiteral("300м³ / 600м³"), QStringLiteral("Пользовательский")}));
        QCOMPARE(info.getOutputModeTexts(),
                 QStringList({QStringLiteral("Постоянный"), QStringLiteral("Прерывистый (0.5 Гц)")}));
        QCOMPARE(info.getRelayModeTexts(), QStringList({QStringLiteral("Выключено"), QStringLiteral("Включено"),
                                                        QStringLiteral("Прерывистый (0.5 Гц)")}));
        QCOMPARE(info.getLaunchStateTexts(),
                 QStringList({QStringLiteral("        ПУСК ЗАПРЕЩЕН"),
                              QStringLiteral("        ПУСК ЗАПРЕЩЕН\n(Корректировка запрета)"),
                              QStringLiteral("        ПУСК РАЗРЕШЕН")}));
        QCOMPARE(DataInformation(true).getDurationTexts(), info.getDurationTexts());
        // Code 8 is the last of the eight entries and code 1 the first. Code 0 lies below the list
        // and gives question marks instead of an entry.
        QCOMPARE(info.getVolumeText(8), QStringLiteral("Пользовательский"));
        QCOMPARE(info.getVolumeText(1), QStringLiteral("50м³ / 100м³"));
        QCOMPARE(info.getVolumeText(0), QStringLiteral("???"));
        // Т is the Cyrillic letter.
        const QString grelt = QStringLiteral("Grelt-") + QChar(0x0422) + QStringLiteral("2");
        for (quint16 code : {457, 512, 531})
            QCOMPARE(info.getDeviceName(code), grelt);
        QCOMPARE(info.getDeviceName(456), QStringLiteral("???"));
    }

    // Each row holds an answer and the five texts expected from it. For the board these are serial
    // number, date, firmware, hardware code and device name; for the container, serial number,
    // date, millilitres left, capacity and type of liquid.
    void deviceInformation_data()
    {
        QTest::addColumn<bool>("ash");
        QTest::addColumn<bool>("controlBoard");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QStringList>("texts");
        const QString grelt = QStringLiteral("Grelt-Т2");
        const auto texts = [](std::initializer_list<QString> list) { return QStringList(list); };
        QTest::newRow("board: empty") << false << true << QByteArray() << texts({kNone, kNone, kNone, kNone, kNone});
        QTest::newRow("board: 3 bytes") << false << true << hex("050000") << texts({kNone, kNone, kNone, kNone, kNone});
        // The board's serial numbers 0 to 3 count as not set, and 4 is the first real one. The
        // container has no such range: its serial number 0 is shown as 0.
        for (int serial = 0; serial < 4; ++serial) {
            QByteArray a(4, '\0');
            a[0] = char(serial);
            QTest::addRow("board: serial %d", serial)
                << false << true << a << texts({QStringLiteral("Не задан"), kNone, kNone, kNone, kNone});
        }
        QTest::newRow("board: serial 4") << false << true << hex("04000000") << texts({"4", kNone, kNone, kNone, kNone});
        // Fields are filled as far as the answer reaches. Eleven bytes hold the serial number and
        // the date, but the version needs the twelfth byte, so everything after the date stays at
        // dashes.
        QTest::newRow("board: 11 bytes") << false << true << hex("0500000080510100010203")
                                         << texts({"5", "02.01.1970", kNone, kNone, kNone});
        // In serial mode the firmware version is split around the hardware code: byte 8 is 01,
        // bytes 9 and 10 are 0x0213 = 531, byte 11 is 05, which gives 0105. The date bytes are
        // 0x00015180 = 86400 seconds, one day after 01.01.1970.
        QTest::newRow("board, serial mode: 0105, 531")
            << false << true << hex("d2040000 80510100 01 1302 05")
            << texts({"1234", "02.01.1970", "0105", "531", grelt});
        // The first version byte is read as signed, so FF becomes -1 and, followed by 06, the text
        // -106. The hardware code 0x01C8 = 456 has no name.
        QTest::newRow("board, serial mode: firmware FF")
            << false << true << hex("d2040000 80510100 ff c801 06") << texts({"1234", "02.01.1970", "-106", "456", "???"});
        // In ASH mode both numbers are 16 bits wide and the hardware code comes first: 0x01C9 =
        // 457, then 0x00CE = 206. The texts still list the firmware before the hardware.
        QTest::newRow("board, ASH mode")
            << true << true << hex("d2040000 80510100 c901 ce00") << texts({"1234", "02.01.1970", "206", "457", grelt});
        QTest::newRow("container: empty") << false << false << QByteArray() << texts({kNone, kNone, kNone, kNone, kNone});
        QTest::newRow("container: serial 0") << false << false << hex("00000000") << texts({"0", kNone, kNone, kNone, kNone});
        // The capacity byte counts units of 50 ml: 0x1E = 30 gives 1500 ml. Bytes 8 and 9 hold the
        // amount used, 0x01F4 = 500 ml, so 1000 ml are left. The type of liquid would be the
        // twelfth byte.
        QTest::newRow("container: 11 bytes")
            << false << false << hex("2e160000 80510100 f401 1e")
            << texts({"5678", "02.01.1970", QStringLiteral("1000 мл."), QStringLiteral("1500 мл."), kNone});
        QTest::newRow("container: liquid FF")
            << true << false << hex("2e160000 80510100 f401 1e ff")
            << texts({"5678", "02.01.1970", QStringLiteral("1000 мл."), QStringLiteral("1500 мл."), "-1"});
        // More used than the container holds: nothing left, not a 16-bit wrap.
        QTest::newRow("container: empty one that used 1 ml")
            << false << false << hex("2e160000 80510100 0100 00 03")
            << texts({"5678", "02.01.1970", QStringLiteral("0 мл."), QStringLiteral("0 мл."), "3"});
    }

    void deviceInformation()
    {
        QFETCH(bool, ash);
        QFETCH(bool, controlBoard);
        QFETCH(QByteArray, answer);
        QFETCH(QStringList, texts);
        DataInformation info(ash);
        QCOMPARE(controlBoard ? info.parseControlBoard(answer) : info.parseConsumable(answer), texts);
    }

    // Exactly four bytes are accepted, little-endian, and the result is in UTC. With three or five
    // bytes it is a null time, so callers can tell a missing date from 1970.
    void timeFromBytes()
    {
        QCOMPARE(DataInformation::timeFromBytes(hex("80510100")), QDateTime(QDate(1970, 1, 2), QTime(0, 0), Qt::UTC));
        QVERIFY(DataInformation::timeFromBytes(hex("805101")).isNull());
        QVERIFY(DataInformation::timeFromBytes(hex("8051010000")).isNull());
    }

    void goldenBlocks_data()
    {
        QTest::addColumn<bool>("ash");
        QTest::addColumn<bool>("factory");
        QTest::addColumn<QString>("fixture");
        QTest::newRow("serial mode") << false << false << "nebrix/config_serial.bin";
        QTest::newRow("ASH mode") << true << false << "nebrix/config_ash.bin";
        QTest::newRow("factory, serial mode") << false << true << "nebrix/factory_serial.bin";
        QTest::newRow("factory, ASH mode") << true << true << "nebrix/factory_ash.bin";
    }

    // Compares the whole block with the stored bytes, so a change of layout, default or CRC shows
    // up here. The hex form makes the differing bytes readable in the failure message.
    void goldenBlocks()
    {
        QFETCH(bool, ash);
        QFETCH(bool, factory);
        QFETCH(QString, fixture);
        DataInformation info(ash);
        fixedClock(&info);
        setFixedValues(info);
        const QByteArray block = factory ? info.packDefaultConfiguration() : info.packConfiguration();
        const QByteArray golden = readFixture(fixture);
        QCOMPARE(golden.size(), 1024);
        QCOMPARE(block.toHex(), golden.toHex());
        QCOMPARE(quint8(block.at(0x00F)), quint8(0xFF));
        QVERIFY(sealed(block));
    }

    // Packing must not use up or alter the values set: the second block may differ from the first
    // only in the time at 0x008 to 0x00B and in the CRC that covers it.
    void packingsDifferInTimeAndCrc()
    {
        DataInformation info(true);
        setFixedValues(info);
        int tick = 0;
        // Each call moves the clock on by 3671 seconds, that is 1 h 1 min 11 s, so a time
        // remembered from the first packing would leave the blocks equal. The lambda keeps a
        // reference to tick, which must live until the last packing.
        info.setTimeSource([&tick] { return fixedNow().addSecs(tick++ * 3671); });
        const QByteArray first = info.packConfiguration();
        const QByteArray second = info.packConfiguration();
        QVERIFY(first != second);
        for (int i = 0; i < 1024; ++i) {
            if ((i >= 0x008 && i < 0x00C) || i >= 0x3FE)
                continue;
            QCOMPARE(second.at(i), first.at(i));
        }
    }

    void packingAfterConstruction_data()
    {
        QTest::addColumn<bool>("ash");
        QTest::newRow("serial mode") << false;
        QTest::newRow("ASH mode") << true;
    }

    // Packs an object in which nothing was set. Codes chosen by text come out as FF, plain numbers
    // and switches as 0, and the timetable stays all FF.
    void packingAfterConstruction()
    {
        QFETCH(bool, ash);
        DataInformation info(ash);
        fixedClock(&info);
        const QByteArray block = info.packConfiguration();
        QCOMPARE(block.left(8), QByteArray("GLT2") + hex("01000000"));
        // Little-endian 0x66475F7A, which is 13:45:30 on 17.05.2024 counted as UTC.
        QCOMPARE(block.mid(0x008, 4), hex("7a5f4766"));
        // The first three of these bytes are used in ASH mode only; 0x00E is the relay 2 code and
        // is FF because no text was chosen. Serial mode leaves them all at FF. The flags at 0x00F
        // are FF in both modes.
        QCOMPARE(block.mid(0x00C, 4), ash ? hex("0000ffff") : hex("ffffffff"));
        QCOMPARE(block.mid(0x010, 6), hex("ff000000ff00"));
        QCOMPARE(block.mid(0x016, 0x3FE - 0x016), QByteArray(0x3FE - 0x016, char(0xFF)));
        QVERIFY(sealed(block));
    }

    // The timetable starts at 0x280 and has 47 slots of 8 bytes: 0x280 + 47 * 8 = 0x3F8. The six
    // bytes from there to the CRC at 0x3FE belong to no slot and stay FF.
    void fullTimetable()
    {
        DataInformation info(false);
        info.setConfigurationToWrite(QString(), 0, QString(), QString(), QString(), 0, false, false, false, false);
        // From i = 32 on, the begin date lies after the end date of 1 February. The row is still
        // expected in its slot, so packing does not drop rows by comparing their dates.
        for (int i = 0; i < 47; ++i)
            info.setTimeTableToWrite(i == 0, 0, QDate(2021, 1, 1).addDays(i), QDate(2021, 2, 1), QTime(1, 0),
                                     QTime(2, 0), kWeekdays);
        const QByteArray block = info.packConfiguration();
        for (int i = 0; i < 47; ++i)
            QVERIFY(block.mid(0x280 + 8 * i, 8) != QByteArray(8, char(0xFF)));
        QCOMPARE(block.mid(0x3F8, 6), QByteArray(6, char(0xFF)));
        info.parseConfiguration(block);
        QCOMPARE(info.getTimeTableBeginDate(46), QDate(2021, 1, 1).addDays(46));
        // Index 46 is the last entry. An index outside the entries gives status -1, not a failure.
        QCOMPARE(info.getTimeTableStatus(47), -1);
        // Three entries fill slots 0 to 2, the rest stays empty.
        info.setConfigurationToWrite(QString(), 0, QString(), QString(), QString(), 0, false, false, false, false);
        // The 47 rows from above must be gone by now, or these three would not be the only
        // entries. Packing is not what removes them, as packingsDifferInTimeAndCrc packs the same
        // rows twice.
        for (int i = 0; i < 3; ++i)
            info.setTimeTableToWrite(false, 2, QDate(2021, 1, 1), QDate(2021, 1, 1), QTime(1, 0), QTime(2, 0), kNoDays);
        const QByteArray three = info.packConfiguration();
        QVERIFY(three.mid(0x290, 8) != QByteArray(8, char(0xFF)));
        QCOMPARE(three.mid(0x298, 0x3F8 - 0x298), QByteArray(0x3F8 - 0x298, char(0xFF)));
    }

    void roundTrip_data()
    {
        QTest::addColumn<bool>("ash");
        QTest::newRow("serial mode") << false;
        QTest::newRow("ASH mode") << true;
    }

    // Reads with a second object, so that a value can only come from the block and not from what
    // was set on the writing side.
    void roundTrip()
    {
        QFETCH(bool, ash);
        DataInformation info(ash);
        fixedClock(&info);
        setFixedValues(info);
        QByteArray block = info.packConfiguration();
        if (ash)
            block[0x00F] = 0; // the loop device has both written
        DataInformation reader(ash);
        reader.parseConfiguration(block);
        QVERIFY(reader.isSignatureValid());
        QCOMPARE(reader.getBlockVersion(), QStringLiteral("1"));
        QCOMPARE(reader.getWriteTimeText(), QStringLiteral("17.05.2024 13:45:30"));
        QCOMPARE(reader.getDurationText(), QStringLiteral("100-150м³ / 200-300м³"));
        QCOMPARE(int(reader.getDurationValue()), 45);
        QVERIFY(reader.isTurbo());
        QVERIFY(!reader.isEco());
        QVERIFY(reader.isMute());
        if (ash) {
            QCOMPARE(reader.getOutputModeText(), QStringLiteral("Постоянный")); // code 1 at 0x014: relay 1
            QVERIFY(reader.isTimeTableEnabled());
            QCOMPARE(reader.getRelay1ModeText(), QStringLiteral("Включено"));
            QCOMPARE(reader.getRelay2ModeText(), QStringLiteral("Прерывистый (0.5 Гц)"));
            QCOMPARE(int(reader.getMinAlarmTime()), 7);
        } else {
            // Relay modes, alarm time and timetable switch are not part of a serial mode block.
            // The reader gives empty texts, 0 and false for them, although the writer was given
            // values.
            QCOMPARE(reader.getOutputModeText(), QStringLiteral("Прерывистый (0.5 Гц)"));
            QVERIFY(!reader.isTimeTableEnabled());
            QVERIFY(reader.getRelay1ModeText().isEmpty());
            QVERIFY(reader.getRelay2ModeText().isEmpty());
            QCOMPARE(int(reader.getMinAlarmTime()), 0);
        }
        QCOMPARE(reader.getNotWrittenFlags(), qMakePair(false, false));
        QCOMPARE(reader.getTimeTableBeginDate(0), QDate(2021, 3, 1));
        QCOMPARE(reader.getTimeTableEndDate(0), QDate(2021, 3, 31));
        QCOMPARE(reader.getTimeTableBeginTime(0), QTime(8, 30));
        QCOMPARE(reader.getTimeTableEndTime(0), QTime(17, 45));
        QCOMPARE(reader.getTimeTableDays(0), kWeekdays);
        QCOMPARE(reader.getTimeTableStatus(0), 0);
        // States 1 and 2 hold on every day, whatever the row said.
        QCOMPARE(reader.getTimeTableStatus(1), 2);
        QCOMPARE(reader.getTimeTableDays(1), kAllDays);
        QCOMPARE(reader.getTimeTableStatus(2), 1);
        QCOMPARE(reader.getTimeTableDays(2), kAllDays);
        QCOMPARE(reader.getTimeTableEndTime(2), QTime(23, 15));
        // Three entries were written, so index 3 is past the end. It and -1 give status -1, and
        // the other getters give null or empty values.
        QCOMPARE(reader.getTimeTableStatus(3), -1);
        QCOMPARE(reader.getTimeTableStatus(-1), -1);
        QVERIFY(reader.getTimeTableBeginDate(3).isNull());
        QVERIFY(!reader.getTimeTableBeginTime(3).isValid());
        QVERIFY(reader.getTimeTableDays(3).isEmpty());
    }

    // A wrong signature is only reported. The rest of the block is still read, so the caller has
    // to ask isSignatureValid() before relying on the values.
    void withoutSignature()
    {
        QByteArray block = readFixture(QStringLiteral("nebrix/config_serial.bin"));
        block.replace(0, 4, "GLT3");
        reseal(block);
        DataInformation info(false);
        info.parseConfiguration(block);
        QVERIFY(!info.isSignatureValid());
        QCOMPARE(info.getBlockVersion(), QStringLiteral("1"));
        QCOMPARE(info.getDurationText(), QStringLiteral("100-150м³ / 200-300м³"));
        QCOMPARE(info.getTimeTableStatus(2), 1);
    }

    void unknownCodes_data()
    {
        QTest::addColumn<int>("duration");
        QTest::newRow("duration 0") << 0;
        QTest::newRow("duration 9") << 9;
        QTest::newRow("duration FF") << 0xFF;
    }

    // A code outside its list gives dashes, and a text outside its list is packed as FF. Duration
    // 0 and 9 are the neighbours of the valid range 1 to 8.
    void unknownCodes()
    {
        QFETCH(int, duration);
        QByteArray block = readFixture(QStringLiteral("nebrix/config_ash.bin"));
        block[0x010] = char(duration);
        block[0x014] = char(7);
        block[0x00E] = char(3);
        // Clears the flags. With FF here, an ASH reader would return its defaults and the codes
        // changed above would not be looked at. The CRC is not renewed, as parseConfiguration
        // reads the values without it.
        block[0x00F] = 0;
        DataInformation info(true);
        info.parseConfiguration(block);
        QCOMPARE(info.getDurationText(), kNone);
        QCOMPARE(info.getOutputModeText(), kNone);
        QCOMPARE(info.getRelay1ModeText(), kNone);
        QCOMPARE(info.getRelay2ModeText(), kNone);
        // Packing a text no option has leaves 0xFF.
        info.setConfigurationToWrite(kNone, 1, kNone, kNone, QStringLiteral("Включено"), 1, true, false, false, false);
        const QByteArray packed = info.packConfiguration();
        QCOMPARE(quint8(packed.at(0x010)), quint8(0xFF));
        QCOMPARE(quint8(packed.at(0x014)), quint8(0xFF));
        // Relay 2 was given the second text of its list and is stored as 1: relay codes count from
        // 0, while duration codes count from 1.
        QCOMPARE(quint8(packed.at(0x00E)), quint8(1));
    }

    // In ASH mode the byte at 0x00F tells which parts of the block the device has not yet written.
    // For those parts the reader gives defaults in place of the block's contents. Serial mode
    // ignores the byte.
    void notWrittenFlags()
    {
        // Every packed block carries FF at 0x00F.
        const QByteArray block = readFixture(QStringLiteral("nebrix/config_ash.bin"));
        DataInformation ash(true);
        ash.parseConfiguration(block);
        QCOMPARE(ash.getNotWrittenFlags(), qMakePair(true, true));
        // These are defaults: the block itself holds 45 as the duration value, 7 as the alarm time
        // and three timetable entries.
        QCOMPARE(ash.getDurationText(), QStringLiteral("50м³ / 100м³"));
        QCOMPARE(int(ash.getDurationValue()), 1);
        QCOMPARE(int(ash.getMinAlarmTime()), 1);
        QVERIFY(ash.isTimeTableEnabled());
        QVERIFY(!ash.isTurbo());
        QVERIFY(!ash.isMute());
        QCOMPARE(ash.getOutputModeText(), QStringLiteral("Постоянный"));
        QCOMPARE(ash.getRelay1ModeText(), QStringLiteral("Выключено"));
        QCOMPARE(ash.getRelay2ModeText(), QStringLiteral("Выключено"));
        QCOMPARE(ash.getTimeTableStatus(0), -1);
        // Only the timetable flag: the block's own values, no timetable.
        QByteArray timetableOnly = block;
        timetableOnly[0x00F] = 0x02;
        ash.parseConfiguration(timetableOnly);
        QCOMPARE(ash.getNotWrittenFlags(), qMakePair(false, true));
        // The 7 comes from the block, so the settings are kept while the timetable is treated as
        // empty.
        QCOMPARE(int(ash.getMinAlarmTime()), 7);
        QCOMPARE(ash.getTimeTableStatus(0), -1);

        DataInformation serial(false);
        serial.parseConfiguration(block);
        QCOMPARE(serial.getNotWrittenFlags(), qMakePair(false, false));
        QCOMPARE(serial.getDurationText(), QStringLiteral("100-150м³ / 200-300м³"));
        QCOMPARE(int(serial.getDurationValue()), 45);
        QVERIFY(serial.isTurbo());
        QCOMPARE(serial.getTimeTableStatus(0), 0);
    }

    // A slot holds two big-endian day numbers counted from 1970, then 32 bits: begin minute in the
    // top 11, end minute in the next 11, the state in bits 7 and 8, the days in bits 0 to 6. Bit 9
    // is written as 0.
    void timetableEncoding_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QDate>("begin");
        QTest::addColumn<QDate>("end");
        QTest::addColumn<QTime>("from");
        QTest::addColumn<QTime>("to");
        QTest::addColumn<QList<bool>>("days");
        QTest::addColumn<QByteArray>("bytes");
        // 01.03.2021 is day 18687 = 0x48FF and 31.03.2021 is day 0x491D. 08:30 is minute 510 and
        // 17:45 is minute 1065; shifted by 21 and 10 bits and joined with the days 0x1F they give
        // 0x3FD0A41F.
        QTest::newRow("08:30-17:45 Monday to Friday")
            << 0 << QDate(2021, 3, 1) << QDate(2021, 3, 31) << QTime(8, 30) << QTime(17, 45) << kWeekdays
            << hex("48ff491d 3fd0a41f");
        QTest::newRow("March 2021, 08:00-20:00, Monday to Friday")
            << 0 << QDate(2021, 3, 1) << QDate(2021, 3, 31) << QTime(8, 0) << QTime(20, 0) << kWeekdays
            << hex("48ff491d 3c12c01f");
        // Minute 1439 shifted by 10, state 2 shifted by 7 and the seven day bits 0x7F give
        // 0x00167D7F. The end minute 23:59 is the largest that is still a time of day.
        QTest::newRow("state 2, one day, 00:00-23:59")
            << 2 << QDate(2021, 3, 1) << QDate(2021, 3, 1) << QTime(0, 0) << QTime(23, 59) << kNoDays
            << hex("48ff48ff 00167d7f");
        // The last date is day 49710 = 0xC22E, the day on which an unsigned 32-bit count of
        // seconds ends.
        QTest::newRow("state 1 stores seven days")
            << 1 << QDate(1970, 1, 1) << QDate(2106, 2, 7) << QTime(0, 1) << QTime(0, 2) << kNoDays
            << hex("0000c22e 002008ff");
        // Minutes are cut, not rounded: 00:00:59 is stored as minute 0 and 00:01:30 as minute 1.
        QTest::newRow("seconds dropped")
            << 0 << QDate(1970, 1, 2) << QDate(1970, 1, 3) << QTime(0, 0, 59) << QTime(0, 1, 30)
            << QList<bool>{false, false, false, false, false, false, true} << hex("00010002 00000440");
    }

    void timetableEncoding()
    {
        QFETCH(int, status);
        QFETCH(QDate, begin);
        QFETCH(QDate, end);
        QFETCH(QTime, from);
        QFETCH(QTime, to);
        QFETCH(QList<bool>, days);
        QFETCH(QByteArray, bytes);
        DataInformation info(false);
        info.setTimeTableToWrite(true, status, begin, end, from, to, days);
        const QByteArray block = info.packConfiguration();
        QCOMPARE(block.mid(0x280, 8).toHex(' '), bytes.toHex(' '));
        info.parseConfiguration(block);
        QCOMPARE(info.getTimeTableBeginDate(0), begin);
        QCOMPARE(info.getTimeTableEndDate(0), end);
        QCOMPARE(info.getTimeTableBeginTime(0), QTime(from.hour(), from.minute()));
        QCOMPARE(info.getTimeTableEndTime(0), QTime(to.hour(), to.minute()));
        // The days given for states 1 and 2 do not come back; all seven are stored in their place.
        QCOMPARE(info.getTimeTableDays(0), status == 0 ? days : kAllDays);
        QCOMPARE(info.getTimeTableStatus(0), status);
    }

    // Entries are numbered by the slots accepted, not by slot position: slots of eight FF bytes
    // and slots in state 3 take no index. Slots 5, 6 and 8 therefore become entries 0, 1 and 2.
    void timetableDecoding()
    {
        QByteArray block = readFixture(QStringLiteral("nebrix/factory_serial.bin"));
        // Slot 0 empty, slot 5 used; slot 6 with minute 1440; slot 7 in the undefined state 3.
        block.replace(0x280 + 5 * 8, 8, hex("48ff491d 3fd0a41f"));
        // The top 11 bits of B4000000 are 1440, one past the last minute of a day. The time
        // becomes invalid but the entry itself is kept.
        block.replace(0x280 + 6 * 8, 8, hex("00000000 b4000000"));
        // 0x180 has bits 7 and 8 set, which is state 3.
        block.replace(0x280 + 7 * 8, 8, hex("00000000 00000180"));
        // A slot with one byte not FF is an entry like any other.
        block.replace(0x280 + 8 * 8, 8, hex("ffffffff ffffff7f"));
        DataInformation info(false);
        // The expected message has to be announced before the parse that prints it. The test also
        // fails if the message does not appear, so this line checks the warning too.
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral(
                                             "^██████████ Warning : Day not Added on Block TimeTable \\(status = 3\\)$")));
        info.parseConfiguration(block);
        QCOMPARE(info.getTimeTableBeginTime(0), QTime(8, 30));
        QVERIFY(info.getTimeTableBeginTime(1).isNull()); // minute 1440
        QCOMPARE(info.getTimeTableEndTime(1), QTime(0, 0));
        // The last bytes FF 7F of slot 8 have bits 9 and 8 set and bit 7 clear. Only bits 8 and 7
        // count as the state, which gives 2.
        QCOMPARE(info.getTimeTableStatus(2), 2); // slot 8; slot 7 dropped
        QVERIFY(info.getTimeTableBeginTime(2).isNull());
        QCOMPARE(info.getTimeTableBeginDate(2), QDate(1970, 1, 1).addDays(0xFFFF));
        QCOMPARE(info.getTimeTableStatus(3), -1);
    }

    // A block must be complete before anything is taken from it. A full block is parsed first, so
    // values left over from it would be noticed after each short one.
    void shortBlockReadsNothing()
    {
        const QByteArray block = readFixture(QStringLiteral("nebrix/config_serial.bin"));
        DataInformation info(true);
        info.parseConfiguration(block);
        QVERIFY(info.isSignatureValid());
        // 1023 is one byte short of a block, and 0x280 ends just where the timetable would begin.
        for (int size : {0, 1, 4, 0x280, 1023}) {
            info.parseConfiguration(block.left(size));
            QVERIFY(!info.isSignatureValid());
            QVERIFY(info.getBlockVersion().isEmpty());
            QVERIFY(info.getDurationText().isEmpty());
            QCOMPARE(info.getNotWrittenFlags(), qMakePair(false, false));
            QCOMPARE(info.getTimeTableStatus(0), -1);
        }
        // Answers of any length: nothing read past them.
        for (int size = 0; size < 14; ++size) {
            // The lengths 0 to 13 cover each point at which a field can be cut off, and one byte
            // more than the twelve in use. The result has five texts for every length.
            const QByteArray answer(size, char(0x31));
            QCOMPARE(info.parseControlBoard(answer).size(), 5);
            QCOMPARE(info.parseConsumable(answer).size(), 5);
        }
    }

    // Queued connections look up argument types by name at run time. A name that is not registered
    // would stop the delivery, although the code compiles.
    void registered()
    {
        registerDataTypes();
        // By the names the queued connections of the data layer carry: the
        // event rows, the database's results and the table model it makes.
        for (const char *name : {"QList<EventOfTable>", "ErrorDataBase", "ModelForTableView*"})
            QVERIFY2(QMetaType::type(name) != QMetaType::UnknownType, name);
        // Done after the lookup by name, because qMetaTypeId can itself register a declared type
        // on first use and would then hide a registration that registerDataTypes() lacks.
        QCOMPARE(QMetaType::type("QList<EventOfTable>"), qMetaTypeId<QList<EventOfTable>>());
        QCOMPARE(QMetaType::type("ModelForTableView*"), qMetaTypeId<ModelForTableView *>());
    }

    // Follows one record through all columns. Its time 0x00015180 = 86400 is split into day 1 and
    // second 0, and both date formats show 2 January 1970.
    void oneRecord()
    {
        const QByteArray bytes = hex("01000000 80510100 00000000 0a00 7b21");
        LogListData log;
        QByteArray part = bytes;
        // parseEvents takes its argument by reference and removes the records it has used. What is
        // left in it afterwards is the part that was too short for a record.
        log.parseEvents(part);
        QVERIFY(part.isEmpty());
        QCOMPARE(log.errorCount(), 0u);
        const QList<EventOfTable> rows = log.takeRows();
        QCOMPARE(rows.size(), 1);
        const EventOfTable &r = rows.first();
        QCOMPARE(r.Counter, 1u);
        QCOMPARE(r.UnixDateTime, 86400u);
        QCOMPARE(r.UnixDate, 1u);
        QCOMPARE(r.UnixTime, 0u);
        QCOMPARE(r.DateFormat1, QStringLiteral("02.01.1970"));
        QCOMPARE(r.DateFormat2, QStringLiteral("1970-01-02"));
        QCOMPARE(r.Time, QStringLiteral("00:00:00"));
        QCOMPARE(int(r.Code_Event), 10);
        QVERIFY(r.Event.startsWith(QStringLiteral("Включение. Часы = ОК. Устройство: ???; ")));

        // The same bytes at offset 16: one CRC error, no row.
        part = QByteArray(16, char(0xFF)) + bytes;
        log.clear();
        // The record was sealed for offset 0, and the 16 FF bytes in front move it to 16, so its
        // CRC no longer fits. The number in the message is the error count including this record.
        QTest::ignoreMessage(QtDebugMsg,
                             QRegularExpression(QStringLiteral(
                                 "^\\d\\d:\\d\\d:\\d\\d:\\d{3} \\(LogListData\\): error CRC event "
                                 "\\(0100000080510100000000000a007b21\\) num = 1$")));
        log.parseEvents(part);
        QVERIFY(log.isEmpty());
        QCOMPARE(log.errorCount(), 1u);
    }

    // A log arrives in parts, and the offset for the CRC must run on from one call to the next.
    // The first part is one empty slot and 63 records, 64 * 16 = 1024 bytes.
    void offsetsRunOn()
    {
        LogListData log;
        // An empty slot moves the offset without a row; the next part goes on from 1024.
        QByteArray first = QByteArray(16, char(0xFF));
        for (quint32 k = 1; k < 64; ++k)
            first.append(record(k, k * 100, 0, 19, k * 16));
        QByteArray second = record(64, 6400, 0, 19, 1024);
        log.parseEvents(first);
        log.parseEvents(second);
        QCOMPARE(log.errorCount(), 0u);
        const QList<EventOfTable> rows = log.takeRows();
        QCOMPARE(rows.size(), 64);
        QCOMPARE(rows.first().Counter, 1u);
        QCOMPARE(rows.last().Counter, 64u);
        QCOMPARE(rows.last().Event, QStringLiteral("Инициализация системы завершена"));
        // Fifteen FF bytes and one other: checked like any record.
        QByteArray almost(16, char(0xFF));
        // One byte that is not FF is enough to make the slot count as a record. Its CRC does not
        // fit, so it becomes an error and not an empty slot.
        almost[3] = 0;
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral("error CRC event .* num = 1$")));
        log.parseEvents(almost);
        QCOMPARE(log.errorCount(), 1u);
    }

    // Four bytes remain after the first record. They stay in the caller's array and count as an
    // error, while the complete record before them still gives its row.
    void incompleteRecord()
    {
        LogListData log;
        QByteArray part = record(1, 0, 0, 51, 0) + hex("01020304");
        QTest::ignoreMessage(QtDebugMsg, QRegularExpression(QStringLiteral(
                                             "\\(LogListData\\): Incomplete event \\(01020304\\) num = 1$")));
        log.parseEvents(part);
        QCOMPARE(part, hex("01020304"));
        QCOMPARE(log.errorCount(), 1u);
        const QList<EventOfTable> rows = log.takeRows();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().Event, QStringLiteral("Тампер = Закрыт"));
        QCOMPARE(rows.first().DateFormat1, QStringLiteral("01.01.1970"));
        QCOMPARE(rows.first().Time, QStringLiteral("00:00:00"));
    }

    void dayColumns_data()
    {
        QTest::addColumn<quint32>("time");
        QTest::addColumn<quint32>("day");
        QTest::addColumn<quint32>("second");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("clock");
        QTest::newRow("0") << 0u << 0u << 0u << "1970-01-01" << "00:00:00";
        QTest::newRow("86399") << 86399u << 0u << 86399u << "1970-01-01" << "23:59:59";
        QTest::newRow("86400") << 86400u << 1u << 0u << "1970-01-02" << "00:00:00";
        // 49710 * 86400 = 4294944000, which leaves 23295 seconds, or 06:28:15. A signed 32-bit
        // time would turn this value into -1 and a date in 1969.
        QTest::newRow("u32 max") << 0xFFFFFFFFu << 49710u << 23295u << "2106-02-07" << "06:28:15";
    }

    void dayColumns()
    {
        QFETCH(quint32, time);
        QFETCH(quint32, day);
        QFETCH(quint32, second);
        QFETCH(QString, date);
        QFETCH(QString, clock);
        LogListData log;
        QByteArray part = record(9, time, 0, 53, 0);
        log.parseEvents(part);
        const EventOfTable r = log.takeRows().value(0);
        QCOMPARE(r.UnixDate, day);
        QCOMPARE(r.UnixTime, second);
        QCOMPARE(r.DateFormat2, date);
        QCOMPARE(r.Time, clock);
    }

    void eventTexts_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<quint32>("parameter");
        QTest::addColumn<QString>("text");
        // The parameter is laid out like the board's answer in serial mode: low byte 02 and high
        // byte 06 form the version 0206, and the two bytes between them are 0x0213 = 531.
        QTest::newRow("device") << 10 << 0x06021302u
                                << "Включение. Часы = ОК. Устройство: Grelt-Т2; Версия ПО: 0206; Аппаратная версия: 531";
        QTest::newRow("device, version line") << 107 << 0x0001C805u
                                              << "Периодическое состояние версии :Устройство: ???; Версия ПО: 0500; "
                                                 "Аппаратная версия: 456";
        QTest::newRow("volume") << 35 << 250u << "Усл.Пуск = Пуск по входу 1. Объем пуска : 250 мл.";
        QTest::newRow("loop alarm") << 41 << 1u << "ШС IN1 = ТРЕВОГА";
        QTest::newRow("loop open") << 45 << 3u << "ШС FIRE = ОБРЫВ";
        QTest::newRow("loop unknown") << 40 << 7u << "ШС START = ??? (7)";
        // 0x29 is binary 101001. Read from bit 0 upwards it gives T1, T2, T3, Turbo, Eco and Mute,
        // so T1, Turbo and Mute are on.
        QTest::newRow("switches") << 52 << 0x29u << "Установка DIPов : T1=ON T2=OFF T3=OFF Turbo=ON Eco=OFF Mute=ON";
        QTest::newRow("serial") << 70 << 12345u << "Жидкость = Емкость подключена (S/N 12345)";
        // The upper half is the consumption in ml, 100. The next byte is the volume in units of 50
        // ml, so 2 also gives 100, and the low byte is the type.
        QTest::newRow("consumption") << 72 << ((100u << 16) | (2u << 8) | 3u)
                                     << "Жидкость = Низкий расчетный уровень (Расход=100мл; Объем=100мл; Тип=3)";
        // Each half of the parameter holds one temperature, and the upper one is read as unsigned:
        // FFFF is shown as 65535, not as -1.
        QTest::newRow("temperature") << 90 << ((65535u << 16) | 30u) << "Нагрев = Норма (Ktype=65535°C; Ntc=30°C)";
        QTest::newRow("configurator") << 200 << 5u << "Установка времени (Конфигуратор)";
        // Unlike the serial number of code 70, this parameter is shown as a signed 32-bit number.
        QTest::newRow("correction") << 202 << quint32(-10) << "Установка коррекции часов K=-10 мс (Конфигуратор)";
        QTest::newRow("checksum") << 204 << 0x1ABu << "Изменение конфигурации CRC=0x01AB (Конфигуратор)";
        QTest::newRow("checksum, upper half ignored") << 204 << 0xFFFFBEEFu << "Изменение конфигурации CRC=0xBEEF (Конфигуратор)";
        QTest::newRow("name alone") << 19 << 77u << "Инициализация системы завершена";
        // An unknown code must keep both code and parameter visible in hex, so that the record can
        // still be interpreted later.
        QTest::newRow("unknown code") << 240 << 31u << "??? (Code = 0x00f0)(Parameter = 0x0000001f)";
        // The parameter packs all the states into 32 bits. This row sets bit 31 for AC=LOW, and
        // the next one sets bit 30 for BAT=LOW. Together the rows give most fields two different
        // values, and field values without a name are shown as a question mark.
        QTest::newRow("general state")
            << 100 << (0x80000000u | (2u << 27) | (1u << 24) | (1u << 22) | (2u << 20) | (3u << 18) | (1u << 10)
                       | (1u << 8) | 0xC0u | (1u << 5) | (1u << 4) | (1u << 3) | 2u)
            << "Периодическое общее состояние : AC=LOW BAT=NORM BPusk=BLOCK UPusk=ON Start=ALARM In1=SHORT "
               "In2=OPEN Block=NORM Pause=NORM Fire=NORM Fluid=NOLINK Pump=? CrBat2032=LOW Dv=OPEN Out12=SHORT "
               "Heat=TLOWEST";
        QTest::newRow("general state, other half")
            << 100 << ((1u << 30) | (7u << 27) | (3u << 24) | (3u << 16) | (2u << 14) | (1u << 12) | (3u << 10)
                       | (3u << 8) | 3u)
            << "Периодическое общее состояние : AC=NORM BAT=LOW BPusk=? UPusk=? Start=NORM In1=NORM In2=NORM "
               "Block=OPEN Pause=SHORT Fire=ALARM Fluid=SLOW Pump=OPEN CrBat2032=NORM Dv=NORM Out12=NORM Heat=SHORT";
    }

    void eventTexts()
    {
        QFETCH(int, code);
        QFETCH(quint32, parameter);
        QFETCH(QString, text);
        LogListData log;
        QCOMPARE(log.getEventText(quint16(code), parameter), text);
    }

    void eventNames()
    {
        LogListData log;
        int named = 0;
        // Counts the codes whose name lacks the question marks used for unknown ones. Adding or
        // removing an event below 2000 changes the total, and the 67 has to follow.
        for (int code = 0; code < 2000; ++code)
            named += !log.getEventName(quint16(code)).contains(QLatin1String("???"));
        QCOMPARE(named, 67);
        QCOMPARE(log.getEventName(92), QStringLiteral("Нагрев = Очень низкая темпера "));
        QCOMPARE(log.getEventName(107), QStringLiteral("Периодическое состояние версии :"));
        QCOMPARE(log.getEventName(0xABCD), QStringLiteral("??? (Code = 0xabcd)"));
    }

    // takeRows() hands out at most 2000 rows at a time, oldest first, and removes them. 4500 rows
    // come out as 2000, 2000 and 500; a further call gives an empty list, so a caller can repeat
    // until isEmpty().
    void batches()
    {
        LogListData log;
        QByteArray part;
        // Record 4096 lies at offset 65536, so the run also shows that the offset is not cut to 16
        // bits. If it were, the CRC of each record from there on would fail.
        for (quint32 k = 0; k < 4500; ++k)
            part.append(record(k + 1, k, 0, 22, k * 16));
        log.parseEvents(part);
        QCOMPARE(log.errorCount(), 0u);
        const QList<EventOfTable> a = log.takeRows();
        const QList<EventOfTable> b = log.takeRows();
        const QList<EventOfTable> c = log.takeRows();
        QCOMPARE(a.size(), 2000);
        QCOMPARE(b.size(), 2000);
        QCOMPARE(c.size(), 500);
        QCOMPARE(a.first().Counter, 1u);
        QCOMPARE(b.first().Counter, 2001u);
        QCOMPARE(c.last().Counter, 4500u);
        QVERIFY(log.isEmpty());
        QVERIFY(log.takeRows().isEmpty());
    }
};

// The class with Q_OBJECT is defined in this .cpp file, so the moc output has to be included after
// it; without that the meta-object code would be missing when linking.
CORVALDE_TEST_MAIN(TestNebrixData)
#include "tst_nebrix_data.moc"
