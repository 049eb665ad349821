#include "sentrel/exchange/loopcodec.h"
#include "testing/support/testmain.h"

using namespace sentrel;

namespace {

void put(QByteArray &r, int offset, const char *hex)
{
    const QByteArray bytes = QByteArray::fromHex(hex);
    r.replace(offset, bytes.size(), bytes);
}

// The panel record's loop part; bytes outside it must come back untouched.
QByteArray baseRecord()
{
    QByteArray r(3241, '\0');
    put(r, 0, "ff000000");
    put(r, 40, "00000102");
    put(r, 221, "7ca1b2c3d4e5f60123");
    r[3240] = char(0xa1);
    return r;
}

// Loops 1-8: types 0, 1, 2, 3, none, 0, 1, 2.
QByteArray typesRecord()
{
    QByteArray r = baseRecord();
    put(r, 4, "21000000");
    put(r, 8, "42000000");
    put(r, 12, "84000000");
    put(r, 3124, "08000000");
    return r;
}

// Every option mask with its own pattern on loops 1-8, the 300 ms byte, and
// loops 9 and 10 in use with options of their own.
QByteArray optionsRecord()
{
    QByteArray r = typesRecord();
    put(r, 0, "ff030000");
    put(r, 4, "21010000");   // loop 9 "Охранный"
    put(r, 3124, "08020000"); // loop 10 "Технологический"
    put(r, 16, "a5");
    put(r, 17, "01010000");
    put(r, 22, "02020000");
    put(r, 27, "04010000");
    put(r, 32, "08020000");
    put(r, 36, "10030000");
    put(r, 2768, "00020000");
    put(r, 3130, "20010000");
    put(r, 3134, "40000000");
    put(r, 3138, "80020000");
    put(r, 3142, "03000000");
    put(r, 3146, "0c010000");
    put(r, 3150, "30000000");
    put(r, 3154, "c0000000");
    put(r, 3158, "ff000000");
    put(r, 3162, "55020000");
    return r;
}

// Every item of every time list, 255 on both long lists, loops 9-10 too.
QByteArray timesRecord()
{
    QByteArray r = baseRecord();
    put(r, 0, "ff030000");
    put(r, 2672, "1e3c5a7896b4d2f0" "1e3c");
    put(r, 2704, "f0d2b496785a3c1e" "00f0");
    put(r, 2736, "ff1e3c5a7896b4d2" "f0ff");
    put(r, 3208, "f0ff1e3c5a7896b4" "d2ff");
    return r;
}

// RS485 data: Zez addresses, output modules (with the unused high bits), indicators.
QByteArray modulesRecord()
{
    QByteArray r = optionsRecord();
    r[3128] = char(0x41);
    r[3129] = char(0x35);
    for (int i = 0; i < 42; ++i)
        r[3166 + i] = char(i + 1);
    return r;
}

QByteArray fullRecord()
{
    QByteArray r = modulesRecord();
    r.replace(2672, 32 * 3, timesRecord().mid(2672, 32 * 3));
    r.replace(3208, 32, timesRecord().mid(3208, 32));
    return r;
}

// A window that showed something else before: every loop "Технологический",
// every box ticked and every list at its fourth item.
LoopFormValues staleForm()
{
    LoopFormValues form;
    for (MainLoopValues &loop : form.loops) {
        loop.type = 3;
        loop.delay = loop.disarmSound = loop.armSound = loop.panelRelay = true;
        loop.panelBeep = loop.reaction300ms = loop.disarmConfirm = true;
        loop.moduleRelay = {true, true, true, true};
        loop.moduleBeep = {true, true, true, true};
        loop.disarmConfirmTime = loop.relayTime = loop.beepTime = loop.delayTime = 3;
    }
    form.externalInUse.fill(true);
    return form;
}

struct Decoded
{
    LoopFormValues form;
    QByteArray loopOptions = QByteArray(loopoptions::kSize, '\0');
    QByteArray moduleOptions = QByteArray(moduleoptions::kSize, '\0');
};

Decoded decode(const QByteArray &record, const LoopFormValues &start = {})
{
    Decoded d;
    d.form = start;
    DecodeLoopsToForm(record, d.form, d.loopOptions, d.moduleOptions);
    return d;
}

QByteArray encode(QByteArray record, const Decoded &d)
{
    EncodeLoopsFromForm(record, d.form, d.loopOptions, d.moduleOptions);
    return record;
}

quint32 mask(const QByteArray &r, int offset)
{
    return quint32(quint8(r[offset])) | quint32(quint8(r[offset + 1])) << 8 | quint32(quint8(r[offset + 2])) << 16
           | quint32(quint8(r[offset + 3])) << 24;
}

} // namespace

class TestSentrelLoops : public QObject
{
    Q_OBJECT
private slots:
    void roundTrip_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<bool>("stale");
        const std::pair<const char *, QByteArray> records[] = {
            {"empty", baseRecord()},     {"types", typesRecord()},     {"options", optionsRecord()},
            {"times", timesRecord()},     {"modules", modulesRecord()}, {"full", fullRecord()},
        };
        for (const auto &r : records) {
            QTest::addRow("%s", r.first) << r.second << false;
            QTest::addRow("%s over other types", r.first) << r.second << true;
        }
    }

    // Decoding fills controls and side records; encoding them over the
    // record gives back the same bytes, whatever the window showed before.
    void roundTrip()
    {
        QFETCH(QByteArray, record);
        QFETCH(bool, stale);
        const Decoded d = decode(record, stale ? staleForm() : LoopFormValues{});
        QCOMPARE(encode(record, d).toHex(), record.toHex());
        // Encoding over a record whose loop part was wiped gives the same loop part too.
        QByteArray wiped = record;
        wiped.replace(0, 40, QByteArray(40, '\0'));
        wiped.replace(3124, 4, QByteArray(4, '\0'));
        wiped.replace(3130, 36, QByteArray(36, '\0'));
        wiped[3129] = char(quint8(record[3129]) & 0xF0);
        QCOMPARE(encode(wiped, d).toHex(), record.toHex());
        // Decoding the same record into the other window gives the same controls.
        QCOMPARE(decode(record, stale ? LoopFormValues{} : staleForm()).form, d.form);
    }

    void decodeControls()
    {
        const Decoded d = decode(fullRecord(), staleForm());
        const auto &l = d.form.loops;
        QCOMPARE(l[0].type, 0);
        QCOMPARE(l[1].type, 1);
        QCOMPARE(l[2].type, 2);
        QCOMPARE(l[3].type, 3);
        QCOMPARE(l[4].type, -1);
        QCOMPARE(l[7].type, 2);
        // 300 ms byte a5: loops 1, 3, 6, 8.
        for (int n = 0; n < 8; ++n)
            QCOMPARE(l[size_t(n)].reaction300ms, n == 0 || n == 2 || n == 5 || n == 7);
        QVERIFY(l[0].delay && !l[1].delay);
        QVERIFY(l[1].disarmConfirm && l[2].panelRelay && l[3].disarmSound && l[4].armSound);
        QVERIFY(l[5].moduleRelay[0] && l[6].moduleRelay[1] && l[7].moduleRelay[2] && l[0].moduleRelay[3]);
        QVERIFY(!l[0].moduleRelay[0] && !l[0].panelRelay);
        QVERIFY(l[2].moduleBeep[0] && l[4].moduleBeep[1] && l[6].moduleBeep[2] && l[0].panelBeep && !l[1].panelBeep);
        // Times: 30 first item, 240 eighth, 255 the ninth of the long lists.
        QCOMPARE(l[0].delayTime, 0);
        QCOMPARE(l[7].delayTime, 7);
        QCOMPARE(l[0].disarmConfirmTime, 7);
        QCOMPARE(l[0].relayTime, 8);
        QCOMPARE(l[1].beepTime, 8);
        QCOMPARE(l[0].beepTime, 7);
        QCOMPARE(l[1].relayTime, 0);
        // Loops 9 and 10 in use, the rest not.
        QVERIFY(d.form.externalInUse[0] && d.form.externalInUse[1] && !d.form.externalInUse[2]);
        // Side records: loops 9-32 only for the loop options, module masks whole.
        QCOMPARE(mask(d.loopOptions, loopoptions::kTypeGuard), 0x100u);
        QCOMPARE(mask(d.loopOptions, loopoptions::kReaction300ms), 0x200u);
        QCOMPARE(mask(d.moduleOptions, moduleoptions::kTypeTechnical), 0x200u);
        QCOMPARE(mask(d.moduleOptions, moduleoptions::kModuleRelay1), 0x120u);
        QCOMPARE(mask(d.moduleOptions, moduleoptions::kPanelBeep), 0x255u);
        QCOMPARE(quint8(d.moduleOptions[moduleoptions::kOutputModules]), quint8(0x05));
        QCOMPARE(quint8(d.moduleOptions[moduleoptions::kZezAddresses]), quint8(0x41));
        QCOMPARE(d.moduleOptions.mid(moduleoptions::kIndicators, 42), fullRecord().mid(3166, 42));
        QCOMPARE(quint8(d.loopOptions[loopoptions::kRelayTimes + 9]), quint8(0xff));
        QCOMPARE(quint8(d.moduleOptions[moduleoptions::kBeepTimes + 9]), quint8(0xff));
    }

    // Unticked in the external-loops window: type, options and times go,
    // the 300 ms bit, module relay, ВЗО and ВЗО time stay.
    void untickedExternalLoop()
    {
        QByteArray r = baseRecord();
        put(r, 0, "ff080000"); // loop 12 in use
        for (int offset : {4, 17, 22, 27, 32, 36, 2768, 3124, 3130, 3146, 3162})
            put(r, offset, "00080000");
        r[2672 + 11] = char(30);
        r[2704 + 11] = char(60);
        r[2736 + 11] = char(90);
        r[3208 + 11] = char(120);
        Decoded d = decode(r);
        QVERIFY(d.form.externalInUse[3]);
        d.form.externalInUse[3] = false;
        const QByteArray out = encode(r, d);
        QCOMPARE(mask(out, 0), 0xffu);
        for (int offset : {4, 17, 22, 27, 32, 36, 3124})
            QCOMPARE(mask(out, offset), 0u);
        for (int offset : {2768, 3130, 3146, 3162})
            QCOMPARE(mask(out, offset), 0x800u);
        QCOMPARE(int(out[2672 + 11]), 0);
        QCOMPARE(int(out[2704 + 11]), 0);
        QCOMPARE(int(out[2736 + 11]), 0);
        QCOMPARE(int(out[3208 + 11]), 120);
    }

    // A stored 45 matches no item: the list keeps its choice, and that is written.
    void timeMatchingNoItem_data()
    {
        QTest::addColumn<int>("table");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<int>("written");
        QTest::newRow("relay 45, 120 chosen") << 2736 << 45 << 3 << 120;
        QTest::newRow("relay 45, none chosen") << 2736 << 45 << -1 << 0;
        QTest::newRow("delay 255, 90 chosen") << 2672 << 255 << 2 << 90;
        QTest::newRow("confirmation 250, 240 chosen") << 2704 << 250 << 7 << 240;
        QTest::newRow("ВЗО 31, 255 chosen") << 3208 << 31 << 8 << 255;
        QTest::newRow("relay 0 clears the choice") << 2736 << 0 << 3 << 0;
    }

    void timeMatchingNoItem()
    {
        QFETCH(int, table);
        QFETCH(int, stored);
        QFETCH(int, chosen);
        QFETCH(int, written);
        QByteArray r = baseRecord();
        r[table + 1] = char(stored);
        LoopFormValues start;
        MainLoopValues &loop = start.loops[1];
        loop.delayTime = loop.disarmConfirmTime = loop.relayTime = loop.beepTime = chosen;
        const Decoded d = decode(r, start);
        QCOMPARE(int(quint8(encode(r, d)[table + 1])), written);
    }

    // Unticking a loop 1-8 box takes its module relay or ВЗО bit away at
    // the next write; the bits of loops 9-32 stay.
    void mainLoopModuleBitsFollowBoxes()
    {
        QByteArray r = baseRecord();
        put(r, 0, "ff010000");
        put(r, 3130, "01010000");
        put(r, 3150, "02010000");
        put(r, 3162, "04010000");
        Decoded d = decode(r);
        QVERIFY(d.form.loops[0].moduleRelay[0] && d.form.loops[1].moduleBeep[1] && d.form.loops[2].panelBeep);
        d.form.loops[0].moduleRelay[0] = false;
        d.form.loops[1].moduleBeep[1] = false;
        d.form.loops[2].panelBeep = false;
        d.form.loops[4].moduleRelay[3] = true;
        const QByteArray out = encode(r, d);
        QCOMPARE(mask(out, 3130), 0x100u);
        QCOMPARE(mask(out, 3150), 0x100u);
        QCOMPARE(mask(out, 3162), 0x100u);
        QCOMPARE(mask(out, 3142), 0x10u);
    }

    // Type bits in several masks decode by the order of tests (4, 8, 12,
    // 3124) and write back only the type the group then shows.
    void severalTypeBits()
    {
        QByteArray r = baseRecord();
        put(r, 4, "01000000");
        put(r, 8, "03000000");
        put(r, 12, "06000000");
        put(r, 3124, "0f000000");
        const Decoded d = decode(r);
        QCOMPARE(d.form.loops[0].type, 0);
        QCOMPARE(d.form.loops[1].type, 1);
        QCOMPARE(d.form.loops[2].type, 2);
        QCOMPARE(d.form.loops[3].type, 3);
        const QByteArray out = encode(r, d);
        QCOMPARE(mask(out, 4), 0x1u);
        QCOMPARE(mask(out, 8), 0x2u);
        QCOMPARE(mask(out, 12), 0x4u);
        QCOMPARE(mask(out, 3124), 0x8u);
    }

    // Side records as the external-loops window leaves them at its creation
    // (every loop "Охранный" there) or with stray low bits: loops 1-8 keep
    // the one type and the options their pages show.
    void sideRecordsLeaveMainLoopsAlone()
    {
        QByteArray r = typesRecord();
        Decoded d;
        d.form = decode(r).form;
        put(d.loopOptions, loopoptions::kTypeGuard, "ffffffff");
        for (int side : {loopoptions::kTypeAlarm, loopoptions::kDelay, loopoptions::kDisarmConfirm,
                         loopoptions::kPanelRelay, loopoptions::kDisarmSound, loopoptions::kArmSound})
            put(d.loopOptions, side, "ff000000");
        put(d.moduleOptions, moduleoptions::kTypeTechnical, "ff000000");
        const QByteArray out = encode(r, d);
        QCOMPARE(mask(out, 4), 0x21u);
        QCOMPARE(mask(out, 8), 0x42u);
        QCOMPARE(mask(out, 3124), 0x08u);
        for (int offset : {17, 22, 27, 32, 36})
            QCOMPARE(mask(out, offset), 0u);
        // An external loop in use takes the side record's type.
        d.form.externalInUse[0] = true;
        QCOMPARE(mask(encode(r, d), 4), 0x121u);
    }

    // Side-record output modules are added to byte 3129, never removed.
    void outputModulesAccumulate()
    {
        QByteArray r = baseRecord();
        r[3129] = char(0x21);
        Decoded d = decode(r);
        d.moduleOptions[moduleoptions::kOutputModules] = char(0x84);
        QCOMPARE(quint8(encode(r, d)[3129]), quint8(0x25));
    }
};

CORVALDE_TEST_MAIN(TestSentrelLoops)
#include "tst_sentrel_loops.moc"
