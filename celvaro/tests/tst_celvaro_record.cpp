/*
 * Checks how the communicator's 4537-byte record is taken apart, edited and put back, on byte
 * arrays built in memory. DecodeLoops returns the four own loops as values and copies the rest of
 * the tail into SideRecords; EncodeLoops merges both back into the record, so the tests compare
 * exact bytes at fixed offsets. The key and phone tests add entries to the same kind of record, or
 * plant raw ones, and read them back as grid rows under the celvaro edition. Each test slot starts
 * from its own fresh record and shares no state with the others. Qt Test runs the private slots by
 * itself, and a slot named with the suffix _data feeds rows to its namesake.
 */
#include <QtTest>

#include "celvaro/communicatorrecord.h"
#include "celvaro/communicatorvariants.h"
#include "sentrel/exchange/keytable.h"
#include "sentrel/exchange/phonetable.h"
#include "testing/support/testmain.h"

using namespace celvaro;
using sentrel::KeyTable;
using sentrel::KeyTableEdition;
using sentrel::PhoneTable;
using sentrel::PhoneTableEdition;

namespace {

// The length fits the last block exactly: the zone table starts at 4377 and takes 160 bytes, 4377
// + 160 = 4537.
constexpr int kRecord = 4537;

// Overwrites as many bytes as it is given, so the record keeps its length and later offsets stay
// valid as long as the data fits before the end.
void put(QByteArray &bytes, int offset, const QByteArray &data)
{
    bytes.replace(offset, data.size(), data);
}

// The separator makes the result "02 00 00 00" and not "02000000"; expected strings must carry the
// same single spaces and lower-case digits.
QByteArray hexAt(const QByteArray &bytes, int offset, int count)
{
    return bytes.mid(offset, count).toHex(' ');
}

// Builds an eight-byte key, seven fixed bytes plus the given last one. Calls with the same
// argument give equal keys, which the colour test relies on.
QByteArray key(char last)
{
    return QByteArray::fromHex("01a1b2c3d4e5f6") + last;
}

} // namespace

// The communicator's record tail, and its editions of the key and phone
// tables, without windows.
class TestCelvaroRecord : public QObject
{
    Q_OBJECT

private slots:
    void decodeOwnLoops()
    {
        QByteArray r(kRecord, '\0');
        // Loop masks are four bytes, lowest byte first, with loop n at bit n - 1: 02 is bit 1, so
        // loop 2, and 0c further down is bits 2 and 3, so loops 3 and 4.
        put(r, 3125, QByteArray::fromHex("02000000")); // relay 2 of loop 2
        // Times take one byte per loop. Relay 2 times start at 3129, so 3130 belongs to loop 2;
        // relay 1 times start at 2736, which makes 2737 loop 2 as well.
        put(r, 3130, QByteArray::fromHex("ff"));
        put(r, 8, QByteArray::fromHex("02000000"));  // loop 2 "Тревожный снимаемый"
        put(r, 4, QByteArray::fromHex("0c000000"));  // loops 3, 4 "Охранный"...
        put(r, 12, QByteArray::fromHex("08000000")); // ...and loop 4 also 24 h: the first type wins
        put(r, 16, QByteArray::fromHex("f8"));        // 300 ms of loop 4 and bits no loop has
        put(r, 2737, QByteArray::fromHex("3c"));
        SideRecords side;
        const OwnLoopsValues loops = DecodeLoops(r, side);
        QVERIFY(loops[1].relay2);
        QVERIFY(!loops[0].relay2 && !loops[2].relay2 && !loops[3].relay2);
        QCOMPARE(loops[1].relay2Time, quint8(255));
        QCOMPARE(loops[1].relay1Time, quint8(60));
        // A loop with no bit in the type masks at 4, 8 and 12 decodes as -1. Otherwise the type is
        // the number of the mask, 0 to 2, and the lowest one wins: loop 4 is set at both 4 and 12
        // and gives 0.
        QCOMPARE(loops[0].type, -1);
        QCOMPARE(loops[1].type, 1);
        QCOMPARE(loops[2].type, 0);
        QCOMPARE(loops[3].type, 0);
        QVERIFY(loops[3].reaction300ms);
        QVERIFY(!loops[2].reaction300ms);
        // Relay 2 is kept whole beside the record, the own loops' bits included.
        QCOMPARE(hexAt(side.ExtraSettingsRecord, 1, 4), QByteArray("02 00 00 00"));
        QCOMPARE(quint8(side.ExtraSettingsRecord.at(6)), quint8(255));
    }

    void decodeMovesTheTailIntoTheSideRecords()
    {
        QByteArray r(kRecord, '\0');
        // The step of 13 gives 256 different bytes before the pattern repeats, so a block copied
        // from a slightly wrong offset would not compare equal.
        for (int i = 3194; i < 4537; ++i)
            r[i] = char(i * 13);
        put(r, 0, QByteArray::fromHex("0f0000f0"));
        put(r, 17, QByteArray::fromHex("ff000001"));   // delay: loops 1-8 and 32
        put(r, 2768, QByteArray::fromHex("1f000000")); // 300 ms: loops 1-5
        put(r, 2672 + 31, QByteArray::fromHex("5a"));
        put(r, 3124, QByteArray::fromHex("84"));
        put(r, 3161, QByteArray::fromHex("0102030405"));
        SideRecords side;
        DecodeLoops(r, side);
        // Seven extender blocks of 169 bytes run from 3194 to 4376, and the zone table follows at
        // once at 4377.
        QCOMPARE(side.ExtenderLoops, r.mid(3194, 7 * 169));
        QCOMPARE(side.ZoneTable, r.mid(4377, 160));
        // ExtraSettingsRecord mirrors the record from 3124 on, so a side index is the record
        // offset minus 3124: 3125 becomes 1, 3130 becomes 6 and 3161 becomes 37.
        QCOMPARE(quint8(side.ExtraSettingsRecord.at(0)), quint8(0x84));
        QCOMPARE(hexAt(side.ExtraSettingsRecord, 37, 5), QByteArray("01 02 03 04 05"));
        // Group 1 keeps loops 5-32 only; the in-use mask whole.
        QCOMPARE(hexAt(side.LoopOptionsRecord, 0, 4), QByteArray("0f 00 00 f0"));
        // The low four bits belong to the own loops and are dropped from the side copy: ff becomes
        // f0 here, and 1f becomes 10 in the 300 ms mask. The other three bytes pass through.
        QCOMPARE(hexAt(side.LoopOptionsRecord, 20, 4), QByteArray("f0 00 00 01"));
        QCOMPARE(hexAt(side.LoopOptionsRecord, 16, 4), QByteArray("10 00 00 00"));
        QCOMPARE(quint8(side.LoopOptionsRecord.at(40 + 31)), quint8(0x5a));
    }

    void encodeOwnLoopsAndTimes()
    {
        QByteArray r(kRecord, '\0');
        put(r, 4, QByteArray::fromHex("0f000000")); // stale types are cleared
        SideRecords side;
        side.reset();
        OwnLoopsValues loops;
        loops[0].type = 2;
        loops[0].relay1 = true;
        loops[0].relay1Time = 240;
        loops[1].type = 0;
        loops[1].delay = true;
        loops[1].delayTime = 30;
        loops[1].reaction300ms = true;
        loops[2].relay2 = true;
        loops[2].relay2Time = 255;
        loops[3].disarmConfirm = true;
        loops[3].confirmSound = true;
        loops[3].armSound = true;
        loops[3].confirmTime = 90;
        side.ExtraSettingsRecord[0] = char(0x84);
        EncodeLoops(r, loops, side);
        // All four own loops come out as in use, including loops 3 and 4, which were given no
        // type.
        QCOMPARE(hexAt(r, 0, 4), QByteArray("0f 00 00 00"));
        // Three type masks in a row. Loop 2 has type 0, bit 1 of the first; loop 1 has type 2, bit
        // 0 of the third. The stale 0f is replaced, not merged, or loops 1, 3 and 4 would keep a
        // type nobody chose.
        QCOMPARE(hexAt(r, 4, 12), QByteArray("02 00 00 00 00 00 00 00 01 00 00 00"));
        QCOMPARE(quint8(r.at(16)), quint8(0x02));
        QCOMPARE(hexAt(r, 17, 4), QByteArray("02 00 00 00"));
        QCOMPARE(hexAt(r, 22, 4), QByteArray("08 00 00 00"));
        QCOMPARE(hexAt(r, 27, 4), QByteArray("01 00 00 00"));
        QCOMPARE(hexAt(r, 32, 4), QByteArray("08 00 00 00"));
        QCOMPARE(hexAt(r, 36, 4), QByteArray("08 00 00 00"));
        QCOMPARE(hexAt(r, 3125, 4), QByteArray("04 00 00 00"));
        // Each time sits at its table's start plus the loop index: 30 s index 1 gives 1e at 2673,
        // 90 at index 3 gives 5a at 2707, and 240 at index 0 gives f0 at 2736.
        QCOMPARE(hexAt(r, 2672, 4), QByteArray("00 1e 00 00"));
        QCOMPARE(hexAt(r, 2704, 4), QByteArray("00 00 00 5a"));
        QCOMPARE(hexAt(r, 2736, 4), QByteArray("f0 00 00 00"));
        QCOMPARE(hexAt(r, 3129, 4), QByteArray("00 00 ff 00"));
        QCOMPARE(quint8(r.at(3124)), quint8(0x84));
    }

    void encodeRebuildsExtendersAndZonesFromTheSideRecords()
    {
        QByteArray r(kRecord, char(0xAA)); // whatever the last read left there
        SideRecords side;
        // reset() has to give ExtenderLoops its full 1183 bytes, because the fill below runs over
        // its size and the comparison expects that length.
        side.reset();
        for (int i = 0; i < side.ExtenderLoops.size(); ++i)
            side.ExtenderLoops[i] = char(i * 7);
        // The two writes touch both ends of the 160-byte table, bytes 0 to 4 and 155 to 159, so a
        // copy that is cut short or shifted shows up.
        put(side.ZoneTable, 0, QByteArray::fromHex("01" "03000000"));
        put(side.ZoneTable, 155, QByteArray::fromHex("80" "00000080"));
        EncodeLoops(r, {}, side);
        QCOMPARE(r.mid(3194, 7 * 169), side.ExtenderLoops);
        QCOMPARE(r.mid(4377, 160), side.ZoneTable);
        // Untouched: the common part.
        QCOMPARE(quint8(r.at(56)), quint8(0xAA));
        // 3193 is the last byte before the extender blocks, so it catches a write that begins one
        // byte early.
        QCOMPARE(quint8(r.at(3193)), quint8(0xAA));
    }

    // Options taken off for loops the record's side keeps must leave the device too.
    void encodeLetsOptionsBeTakenOff()
    {
        QByteArray r(kRecord, '\0');
        put(r, 3125, QByteArray::fromHex("03000100")); // relay 2: loops 1, 2 and 17
        put(r, 2768, QByteArray::fromHex("0f000100")); // 300 ms bits 0-3 as read, and loop 17
        SideRecords side;
        OwnLoopsValues loops = DecodeLoops(r, side);
        // The side record still holds relay 2 of loop 1, since decoding keeps that mask whole. The
        // own loop's value must win for loops 1-4, while loop 17 still comes from the side: 03 00
        // 01 00 becomes 02 00 01 00.
        loops[0].relay2 = false; // the installer unticks relay 2 of loop 1
        setMask(side.LoopOptionsRecord, loopoptions::kReaction300ms, 0); // and 300 ms of loop 17
        EncodeLoops(r, loops, side);
        QCOMPARE(hexAt(r, 3125, 4), QByteArray("02 00 01 00"));
        // Bits 0-3 never reach the side record, so clearing its mask must not clear them here.
        // EncodeLoops keeps them from the record and takes only the higher bits from the side.
        QCOMPARE(hexAt(r, 2768, 4), QByteArray("0f 00 00 00"));
        // Decoded and encoded again unchanged, the record stays as it is.
        const QByteArray once = r;
        // The inner DecodeLoops finishes before EncodeLoops starts, so the side records are
        // already refreshed from r when they are written back.
        EncodeLoops(r, DecodeLoops(r, side), side);
        QCOMPARE(r, once);
    }

    void variants_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("49") << 49 << "Brivon-VOD4 исп.GSM-PK V2";
        QTest::newRow("50") << 50 << "Brivon-VOD4 исп.NB-IoT-PK V2";
        QTest::newRow("51") << 51 << "Brivon-VOD4 исп.GSM V2";
        QTest::newRow("52") << 52 << "Brivon-VOD4 исп.NB-IoT v2";
        // Codes outside 49 to 52 tried here, 45 and 0, give the same fallback text instead of an
        // empty name.
        QTest::newRow("45, a panel configurator's VOD4") << 45 << "Не верный тип ППКО";
        QTest::newRow("0") << 0 << "Не верный тип ППКО";
    }
    void variants()
    {
        QFETCH(int, code);
        QFETCH(QString, name);
        QCOMPARE(CommunicatorVariants::VariantName(code), name);
        // "PK" after a read is Latin.
        QVERIFY(!name.contains(QChar(0x420)));
    }

    void dialogItems()
    {
        // The extra parentheses around the list keep the macro from splitting it at its commas.
        QCOMPARE(CommunicatorVariants::DialogItems(),
                 (QStringList{"исп. GSM-РК v2", "исп. GSM V2", "исп. NB-IoT-PK V2", "исп. NB-IoT V2"}));
        // The dialog order is not the code order: index 1 is code 51 and index 2 is code 50, so a
        // code cannot be computed as 49 plus the index.
        QCOMPARE(CommunicatorVariants::DialogCode(1), 51);
        QCOMPARE(CommunicatorVariants::DialogCode(2), 50);
        QCOMPARE(CommunicatorVariants::DialogTypeLabel(1), QStringLiteral("Brivon-VOD4 исп. GSM v2"));
        QCOMPARE(CommunicatorVariants::DialogTypeLabel(2), QStringLiteral("Brivon-VOD4 исп. NB-IoT-PK v2"));
        // The GSM execution's "РК" is Cyrillic in the dialog, the NB-IoT one's "PK" Latin.
        QVERIFY(CommunicatorVariants::DialogTypeLabel(0).endsWith(QStringLiteral("GSM-\u0420\u041a v2")));
        QVERIFY(CommunicatorVariants::DialogTypeLabel(2).contains(QLatin1String("NB-IoT-PK")));
    }

    void keyRanges_data()
    {
        // An entry is the number plus a base for its kind: 0 for owners, 192 for installers, 224
        // for group zones. Installer 31 gives 223 and group zone 31 gives 255. Owner 192 and
        // installer 32 would spill into the next kind's range, so they are refused.
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("entry"); // 0: refused
        QTest::newRow("owner 1") << 0 << 1 << 1;
        QTest::newRow("owner 191") << 0 << 191 << 191;
        QTest::newRow("owner 192") << 0 << 192 << 0;
        QTest::newRow("installer 31") << 1 << 31 << 223;
        QTest::newRow("installer 32") << 1 << 32 << 0;
        QTest::newRow("group zone 31") << 2 << 31 << 255;
        QTest::newRow("group zone 0") << 2 << 0 << 0;
    }
    void keyRanges()
    {
        QFETCH(int, kind);
        QFETCH(int, number);
        QFETCH(int, entry);
        QByteArray r(kRecord, '\0');
        const bool added = KeyTable::AddKeyToTable(r, key('\x7c'), kind, 3, number, KeyTableEdition::celvaro());
        QCOMPARE(added, entry != 0);
        if (!added) {
            // A refusal must leave the whole record as it was, not just the entry.
            QCOMPARE(r, QByteArray(kRecord, '\0'));
            return;
        }
        // The key is stored with its first and last bytes exchanged and the six between in place:
        // 01 a1 ... f6 7c becomes 7c a1 ... f6 01.
        QCOMPARE(r.mid(KeyTable::entryOffset(entry), 8), QByteArray::fromHex("7ca1b2c3d4e5f601"));
    }

    void equalKeysShareAColour()
    {
        QByteArray r(kRecord, '\0');
        // By default a failing QVERIFY returns only from the function it stands in, here the
        // lambda, so the test is marked failed but goes on to the next call.
        const auto file = [&r](int kind, int number, const QByteArray &code) {
            QVERIFY(KeyTable::AddKeyToTable(r, code, kind, 1, number, KeyTableEdition::celvaro()));
        };
        file(0, 3, key('\x7c'));
        file(0, 40, key('\x7c'));
        file(1, 8, key('\x7c'));   // entry 200
        file(0, 5, QByteArray::fromHex("01a1b2c3d4e5f77c")); // a key of its own
        const QByteArray other = QByteArray::fromHex("0155667788990033");
        file(0, 7, other);
        file(2, 4, other);
        const QVector<sentrel::KeyGridRow> rows = KeyTable::FillKeysGrid(r, KeyTableEdition::celvaro());
        QStringList listed;
        for (const sentrel::KeyGridRow &row : rows)
            listed.append(QStringLiteral("%1|%2|%3|%4").arg(row.number, row.kind, row.zone).arg(row.colour));
        // Rows follow entry order, not the order of adding, so 40 comes after 7. Colours are
        // indexes shared across kinds: the key in entries 3, 40 and 200 gets 0, the one in 7 and
        // 228 gets 1, and a key without a twin gets -1.
        QCOMPARE(listed, (QStringList{"3|Хозяин|1|0", "5|Хозяин|1|-1", "7|Хозяин|1|1", "40|Хозяин|1|0",
                                      "8|Монтер|-|0", "4|ГЗ|-|1"}));
        const sentrel::KeyColour first = KeyTable::kDuplicateColours[0];
        const sentrel::KeyColour second = KeyTable::kDuplicateColours[1];
        QCOMPARE(QList<int>({first.red, first.green, first.blue}), QList<int>({204, 255, 187}));
        QCOMPARE(QList<int>({second.red, second.green, second.blue}), QList<int>({255, 204, 204}));
    }

    // Entries 192 and 224 belong to no kind of the communicator: never listed, never compared.
    void entriesOfNoKindAreLeftOut()
    {
        QByteArray r(kRecord, '\0');
        put(r, KeyTable::entryOffset(192), QByteArray::fromHex("7ca1b2c3d4e5f60120"));
        put(r, KeyTable::entryOffset(224), QByteArray::fromHex("7ca1b2c3d4e5f60160"));
        put(r, KeyTable::entryOffset(9), QByteArray::fromHex("7ca1b2c3d4e5f60122"));
        const QVector<sentrel::KeyGridRow> rows = KeyTable::FillKeysGrid(r, KeyTableEdition::celvaro());
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].entry, 9);
        // The same eight key bytes sit in 192 and 224, so -1 shows that those entries are left out
        // of the comparison as well as the list.
        QCOMPARE(rows[0].colour, -1);
        // The panel's edition lists both.
        QCOMPARE(KeyTable::FillKeysGrid(r).size(), 3);
    }

    void phoneNumbers_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QString>("listed");
        // Digits are packed two to a byte, the first in the high half, and an f fills the half
        // left over: 11 digits end in 9f, 12 leave no filler. The plus sign is added only for the
        // list.
        QTest::newRow("11 digits") << "79123456789" << QByteArray("79 12 34 56 78 9f") << "+79123456789";
        QTest::newRow("12 digits") << "123456789012" << QByteArray("12 34 56 78 90 12") << "+123456789012";
        // The first stored byte is zero here, and the entry must still count as filled.
        QTest::newRow("starts with 00") << "00123456789" << QByteArray("00 12 34 56 78 9f") << "+00123456789";
    }
    void phoneNumbers()
    {
        QFETCH(QString, number);
        QFETCH(QByteArray, stored);
        QFETCH(QString, listed);
        QByteArray r(kRecord, '\0');
        sentrel::PhoneEntryValues p;
        p.number = number;
        p.alarm = true;
        p.loops = 1;
        QString message;
        QCOMPARE(PhoneTable::AddPhoneToTable(r, p, &message, PhoneTableEdition::celvaro()),
                 PhoneTable::AddResult::Added);
        QCOMPARE(hexAt(r, 2772, 6), stored);
        const QVector<sentrel::PhoneGridRow> rows = PhoneTable::FillPhonesGrid(r, PhoneTableEdition::celvaro());
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].number, listed);
    }

    void shortNumberPackedAndListed()
    {
        QCOMPARE(PhoneTable::PackNumber(QStringLiteral("12345")).toHex(' '), QByteArray("12 34 5f ff ff ff"));
        QByteArray r(kRecord, '\0');
        // Planted directly, because AddPhoneToTable refuses a number this short. The byte after
        // the six number bytes, 05, is what gives the letters TS.
        put(r, 2772, QByteArray::fromHex("12345fffffff" "05"));
        put(r, 2772 + 22, QByteArray::fromHex("ffffffffffff" "01")); // no digit at all
        const QVector<sentrel::PhoneGridRow> rows = PhoneTable::FillPhonesGrid(r, PhoneTableEdition::celvaro());
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].number, QStringLiteral("+12345"));
        QCOMPARE(rows[0].letters, QStringLiteral("TS"));
        // This slot starts 22 bytes after the first and is listed as entry 3, so take the entry
        // from the row and not from its position in the list.
        QCOMPARE(rows[1].entry, 3);
        QVERIFY(rows[1].number.isEmpty());
    }

    void phoneRefused_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<quint32>("loops");
        QTest::addColumn<QString>("message");
        QTest::newRow("10 digits") << "1234567890" << 1u << "Неверный номер телефона";
        QTest::newRow("no zones") << "12345678901" << 0u << "Не выбраны зоны";
    }
    void phoneRefused()
    {
        QFETCH(QString, number);
        QFETCH(quint32, loops);
        QFETCH(QString, message);
        QByteArray r(kRecord, '\0');
        sentrel::PhoneEntryValues p;
        p.number = number;
        p.alarm = true;
        p.loops = loops;
        QString text;
        QCOMPARE(PhoneTable::AddPhoneToTable(r, p, &text, PhoneTableEdition::celvaro()),
                 PhoneTable::AddResult::Refused);
        QCOMPARE(text, message);
        // Both refusals set a message and must leave the record unchanged, whether the number or
        // the zones are at fault.
        QCOMPARE(r, QByteArray(kRecord, '\0'));
    }
};

// The class with Q_OBJECT is defined in this source file, so the moc output is included below,
// where the full class is already known.
CORVALDE_TEST_MAIN(TestCelvaroRecord)
#include "tst_celvaro_record.moc"
