// Radio-frame stuffing: what a sender writes, and what each reader undoes,
// whole, byte by byte and across chunks.
#include <QStringList>

#include "common/core/radioframe.h"
#include "testing/support/testmain.h"

using namespace corvalde;

// The first byte of a frame is its start and stands outside the stuffing. Behind it c0, c1 and c2
// go out as c0 00, c0 01 and c0 02. The readers agree on these three pairs and differ over other
// pairs, an escape at the end and a bare c1 or c2, which is why the rules are a parameter.
class TestCommonCoreStuffing : public QObject
{
    Q_OBJECT
private slots:
    void stuffing_data()
    {
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<QByteArray>("stuffed");
        QTest::newRow("nothing to escape") << QByteArray::fromHex("c186000001") << QByteArray::fromHex("c186000001");
        QTest::newRow("leading c1 kept") << QByteArray::fromHex("c1c0c1c2") << QByteArray::fromHex("c1c000c001c002");
        // c3 lies just above the escaped range and stays a single byte.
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
        // The filler shows that a refusal leaves the caller's buffer as it was, with none of the
        // bytes read before the fault.
        QByteArray out("untouched");
        QVERIFY(!unstuffRadioFrame(stuffed, &out));
        QCOMPARE(out, QByteArray("untouched"));
    }

    // The rules each reader of the system undoes the stuffing by, and the
    // pairs no sender writes that its description names.
    static RadioStuffingRules stuffingRules(const QString &name)
    {
        using R = RadioStuffingRules;
        if (name == QLatin1String("strict"))
            return kStrictRadioStuffing;
        if (name == QLatin1String("added, last refused"))
            return {R::WideEscape::Added, R::LastEscape::Rejected, false};
        if (name == QLatin1String("added, last kept"))
            return {R::WideEscape::Added, R::LastEscape::Kept, false};
        if (name == QLatin1String("xored, last held"))
            return {R::WideEscape::Xored, R::LastEscape::Held, false};
        // A name that matches none of the above also ends here, so a new rule set needs a branch
        // of its own as well as an entry in the list of unstuffingRules_data().
        return {R::WideEscape::Kept, R::LastEscape::Kept, false}; // "escape kept"
    }
    void unstuffingRules_data()
    {
        QTest::addColumn<QString>("rules");
        QTest::addColumn<QByteArray>("stuffed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QByteArray>("plain");
        const QStringList all{"strict", "added, last refused", "added, last kept", "xored, last held", "escape kept"};
        const auto row = [](const QString &rules, const char *name, const char *stuffed) -> QTestData & {
            return QTest::newRow(qPrintable(rules + QStringLiteral(": ") + QLatin1String(name)))
                   << rules << QByteArray::fromHex(stuffed);
        };
        for (const QString &r : all) {
            // Adding c0 and xoring with c0 give the same for 00, 01 and 02, so this row holds
            // under each rule set.
            row(r, "the three pairs a sender writes", "c201c000c001c00205") << true << QByteArray::fromHex("c201c0c1c205");
            row(r, "the start byte is never read as an escape", "c0c001") << true << QByteArray::fromHex("c0c1");
        }
        // The relay block's answers as the relay configurator reads them.
        row("strict", "escape then 03", "c2c003") << false << QByteArray();
        row("strict", "escape then c1", "c2c0c1") << false << QByteArray();
        row("strict", "escape then escape", "c2c0c0") << false << QByteArray();
        row("strict", "escape last", "c201c0") << false << QByteArray();
        row("strict", "bare c1", "c201c1") << false << QByteArray();
        row("strict", "bare c2", "c201c2") << false << QByteArray();
        // The engine's radio family: 0xC0 b is (b + 0xC0) modulo 256, an escape last refuses.
        row("added, last refused", "escape then 03", "c2c003") << true << QByteArray::fromHex("c2c3");
        // ff + c0 is 0x1BF, of which bf stays; in the next row c0 + c0 is 0x180 and gives 80.
        row("added, last refused", "escape then ff", "c2c0ff") << true << QByteArray::fromHex("c2bf");
        row("added, last refused", "escape then escape", "c2c0c0") << true << QByteArray::fromHex("c280");
        row("added, last refused", "escape last", "c201c0") << false << QByteArray();
        // The first two c0 form a pair, so the third is an escape with nothing behind it.
        row("added, last refused", "escape last after a pair", "c2c0c0c0") << false << QByteArray();
        row("added, last refused", "bare c1 and c2", "c201c1c2") << true << QByteArray::fromHex("c201c1c2");
        // The engine's second family: the same, an escape last stays.
        row("added, last kept", "escape then 03", "c2c003") << true << QByteArray::fromHex("c2c3");
        row("added, last kept", "escape last", "c201c0") << true << QByteArray::fromHex("c201c0");
        row("added, last kept", "escape last after a pair", "c2c0c0c0") << true << QByteArray::fromHex("c280c0");
        row("added, last kept", "bare c1 and c2", "c201c1c2") << true << QByteArray::fromHex("c201c1c2");
        // The loop coordinator's answers: 0xC0 x is x ^ 0xC0; an escape last waits for the next chunk.
        row("xored, last held", "escape then 03", "c2c003") << true << QByteArray::fromHex("c2c3");
        // Here the xor parts from the addition: ff gives 3f, where the engine's first family gets
        // bf.
        row("xored, last held", "escape then ff", "c2c0ff") << true << QByteArray::fromHex("c23f");
        row("xored, last held", "escape then escape", "c2c0c0") << true << QByteArray::fromHex("c200");
        // Accepted, yet the c0 is not in the output: it is held, and the caller has to take
        // escapeHeld() over to the reader of the next chunk.
        row("xored, last held", "escape last, left out", "c201c0") << true << QByteArray::fromHex("c201");
        row("xored, last held", "bare c1 and c2", "c201c1c2") << true << QByteArray::fromHex("c201c1c2");
        // The packet log's display: a pair other than the three stays as it came.
        row("escape kept", "escape then 03", "c2c003") << true << QByteArray::fromHex("c2c003");
        row("escape kept", "escape then ff", "c2c0ff") << true << QByteArray::fromHex("c2c0ff");
        // The first c0 has no valid partner and stays; the second is then read afresh as an escape
        // and makes c1 with the 01.
        row("escape kept", "escape, then a pair", "c2c0c001") << true << QByteArray::fromHex("c2c0c1");
        row("escape kept", "escape last", "c201c0") << true << QByteArray::fromHex("c201c0");
        row("escape kept", "bare c1 and c2", "c201c1c2") << true << QByteArray::fromHex("c201c1c2");
    }
    void unstuffingRules()
    {
        QFETCH(QString, rules);
        QFETCH(QByteArray, stuffed);
        QFETCH(bool, accepted);
        QFETCH(QByteArray, plain);
        QByteArray out("untouched");
        QCOMPARE(unstuffRadioFrame(stuffed, &out, 1, stuffingRules(rules)), accepted);
        QCOMPARE(out.toHex(), accepted ? plain.toHex() : QByteArray("untouched").toHex());
        // Byte by byte the same, and cut anywhere into two chunks as well,
        // the escape held across the cut.
        for (int cut = 1; cut <= stuffed.size(); ++cut) {
            // The start byte is copied and not given to take(), which would treat a leading c0 as
            // an escape.
            QByteArray pieces = stuffed.left(1);
            RadioUnstuffer first(stuffingRules(rules));
            bool ok = true;
            for (int i = 1; i < cut && ok; ++i)
                ok = first.take(quint8(stuffed.at(i)), pieces);
            // The first reader is not finished, because under the rules that keep a last escape
            // finish() would write the held c0 at the cut. Its state is handed over instead: with
            // c2 c0 cut from 03, the second reader gets c3 because it knows of the c0.
            RadioUnstuffer second(stuffingRules(rules), first.escapeHeld());
            for (int i = cut; i < stuffed.size() && ok; ++i)
                ok = second.take(quint8(stuffed.at(i)), pieces);
            // An escape at the end is refused here and not in take(), which cannot know that no
            // byte follows.
            ok = ok && second.finish(pieces);
            QVERIFY2(ok == accepted, qPrintable(QStringLiteral("cut at %1").arg(cut)));
            if (accepted)
                QCOMPARE(pieces.toHex(), plain.toHex());
        }
    }
    // The loop coordinator's answer cut between an escape and its byte: one 0xC2.
    void unstuffingHeldAcrossChunks()
    {
        const RadioStuffingRules rules = stuffingRules(QStringLiteral("xored, last held"));
        QByteArray out;
        RadioUnstuffer first(rules);
        QVERIFY(first.take(0x05, out));
        QVERIFY(first.take(0xC0, out));
        // Under the held rule finish() succeeds, writes nothing and leaves the escape set, so it
        // can still be carried over.
        QVERIFY(first.finish(out));
        QVERIFY(first.escapeHeld());
        QCOMPARE(out.toHex(), QByteArray("05"));
        RadioUnstuffer next(rules, true);
        // 02 xor c0 is c2; without the held state passed in, 02 would be taken as a plain byte.
        QVERIFY(next.take(0x02, out));
        QVERIFY(!next.escapeHeld());
        QCOMPARE(out.toHex(), QByteArray("05c2"));
    }
};

CORVALDE_TEST_MAIN(TestCommonCoreStuffing)
#include "tst_common_core_stuffing.moc"
