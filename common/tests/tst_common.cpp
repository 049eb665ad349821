/*
 * Exercises the shared helpers through Qt Test: checksums, hex text, the radio and boot-loader
 * framings, port lists, dialogs, INI files, VCL-like widgets, program language, file names and
 * program starts. Many tests come in pairs: a slot ending in _data fills a table, and the slot it
 * is named after runs once per row and fetches its values by column name. The class has no fields,
 * so what the tests share is the process: environment variables, default locale, locale codec and
 * the dialogs instance. Tests that set variables or the locale clear or restore them, because
 * later slots run in the same process.
 */
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QProcessEnvironment>
#include <QScopeGuard>
#include <QElapsedTimer>
#include <QTimer>
#include <QFile>
#include <QFileInfo>
#include <QRadioButton>
#include <QSerialPort>
#include <QSignalSpy>
#include <QTextCodec>

#include "common/core/bootframe.h"
#include "common/core/crc16.h"
#include "common/core/crc32.h"
#include "common/core/hextext.h"
#include "common/core/radioframe.h"
#include "common/core/inifile.h"
#include "common/core/localecodec.h"
#include "common/core/processstart.h"
#include "common/ui/qttranslation.h"
#include "common/serial/serialline.h"
#include "common/serial/serialports.h"
#include "common/vcl/portsettingsdialog.h"
#include "common/vcl/radiogroup.h"
#include "common/vcl/stringgrid.h"
#include "common/vcl/vcl.h"
#include "testing/support/processrunner.h"
#include "testing/support/clippedtexts.h"
#include "testing/support/savedialog.h"
#include "testing/support/tempfolder.h"
#include "testing/support/scripteddialogs.h"
#include "testing/support/testmain.h"

#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
#include <fcntl.h>
#include <locale.h>
#include <unistd.h>
#endif

using namespace corvalde;

// Qt Test runs the private slots in the order of their declaration, and a QVERIFY or QCOMPARE that
// fails returns from its slot at once. Cleanup therefore has to come before the first check or sit
// in a scope guard; a plain statement at the end would be skipped by a failure.
class TestCommon : public QObject
{
    Q_OBJECT
private slots:
    void crc16_data()
    {
        // Columns are matched by name and type: QFETCH(int, crc) needs a column added as int under
        // exactly that name. The tables here keep sums and error codes as int, and the tests cast
        // the results to match.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("crc");
        QTest::newRow("check value") << QByteArray("123456789") << 0x6F91;
        // No bytes leave the sum at its starting value 0xFFFF, which also shows that nothing is
        // inverted at the end.
        QTest::newRow("empty") << QByteArray() << 0xFFFF;
        QTest::newRow("relay search") << QByteArray::fromHex("c18600000161") << 0xD1B2;
        // The boot-loader sum starts at LEN and leaves out the fa before it: 03 02 gives 0xF9C2,
        // which bootFrameBuild expects on the line as c2 f9.
        QTest::newRow("boot command 2 from LEN") << QByteArray::fromHex("0302") << 0xF9C2;
    }
    void crc16()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, crc);
        // Qualified because inside this class the plain name crc16 finds the slot, which hides the
        // free function.
        QCOMPARE(int(corvalde::crc16(bytes)), crc);
    }
    void crc16Range()
    {
        const QByteArray b("xx123456789yy");
        // The bounds are a start index and an end index that is not itself included: 2 to 11
        // covers the nine digits between xx and yy. An empty range, and one whose end lies before
        // its start, both give the starting value 0xFFFF instead of reading anything.
        QCOMPARE(int(corvalde::crc16(b, 2, 11)), 0x6F91);
        QCOMPARE(int(corvalde::crc16(b, 5, 5)), 0xFFFF);
        QCOMPARE(int(corvalde::crc16(b, 8, 3)), 0xFFFF);
        QByteArray f;
        // The sum is stored low byte first, so 0x6F91 is appended as 91 6f, and storedCrc16 puts
        // it together again from the given offset.
        appendCrc16(f, 0x6F91);
        QCOMPARE(f, QByteArray::fromHex("916f"));
        QCOMPARE(int(storedCrc16(f, 0)), 0x6F91);
    }
    void crc32()
    {
        // The two fixed points of the common CRC-32: 0xCBF43926 over the nine digits, and 0 over
        // no bytes, unlike crc16, whose empty sum is 0xFFFF.
        QCOMPARE(corvalde::crc32(QByteArray("123456789")), quint32(0xCBF43926));
        QCOMPARE(corvalde::crc32(QByteArray()), quint32(0));
    }

    void hexText()
    {
        // Bytes become two lower-case digits each, with a blank between them unless another
        // separator is passed; the empty separator runs them together. A value below 16 keeps its
        // leading zero.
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
        // The lenient reader makes one byte of each piece between blanks and refuses nothing:
        // No_Answer and zz each give 00, and the single digit 1 gives 01.
        QTest::newRow("not hex gives 0") << "No_Answer zz 1" << QByteArray::fromHex("000001");
        // A piece too large for a byte keeps its low eight bits: 0x1ff becomes 0xff.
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
        // The strict counterpart of hexPiecesToBytes: it reports text it cannot read instead of
        // putting zeros in its place. The piece 123 is refused here, where the lenient reader
        // would keep 0x23.
        QVERIFY(hexTextToBytes(QStringLiteral("01 02 ff"), &b));
        QCOMPARE(b, QByteArray::fromHex("0102ff"));
        QVERIFY(!hexTextToBytes(QStringLiteral("01 xy"), &b));
        QVERIFY(!hexTextToBytes(QStringLiteral("123"), &b));
        // Still the bytes of the first call: the two refused texts must leave the caller's array
        // alone, so a caller can keep its old value on failure.
        QCOMPARE(b, QByteArray::fromHex("0102ff"));
    }

    void stuffing_data()
    {
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<QByteArray>("stuffed");
        QTest::newRow("nothing to escape") << QByteArray::fromHex("c186000001") << QByteArray::fromHex("c186000001");
        // Within a frame c0, c1 and c2 are each written as c0 followed by their low bits, so c0 c1
        // c2 become c0 00, c0 01 and c0 02. The first byte is the frame's start mark and stays
        // single, or a receiver could not find the frame.
        QTest::newRow("leading c1 kept") << QByteArray::fromHex("c1c0c1c2") << QByteArray::fromHex("c1c000c001c002");
        // Only c0, c1 and c2 are escaped; c3, the next value up, goes out unchanged.
        QTest::newRow("answer start") << QByteArray::fromHex("c2c3") << QByteArray::fromHex("c2c3");
    }
    void stuffing()
    {
        QFETCH(QByteArray, plain);
        QFETCH(QByteArray, stuffed);
        QCOMPARE(stuffRadioFrame(plain), stuffed);
        QByteArray back;
        // Called without rules, as here and in unstuffRefuses, the function must undo exactly what
        // stuffRadioFrame did.
        QVERIFY(unstuffRadioFrame(stuffed, &back));
        QCOMPARE(back, plain);
    }
    void unstuffRefuses_data()
    {
        QTest::addColumn<QByteArray>("stuffed");
        // Every stuffed text here starts with a valid c2, so the refusal comes from what follows:
        // a mark byte without its escape, an escape with nothing after it, or an escape followed
        // by something other than 00, 01 or 02.
        QTest::newRow("bare c1") << QByteArray::fromHex("c201c1");
        QTest::newRow("bare c2") << QByteArray::fromHex("c201c2");
        QTest::newRow("escape at end") << QByteArray::fromHex("c201c0");
        QTest::newRow("escape then 03") << QByteArray::fromHex("c2c003");
    }
    void unstuffRefuses()
    {
        QFETCH(QByteArray, stuffed);
        // The text put in beforehand shows whether a refused frame wrote to the output, which an
        // array that starts empty could hide.
        QByteArray out("untouched");
        QVERIFY(!unstuffRadioFrame(stuffed, &out));
        QCOMPARE(out, QByteArray("untouched"));
    }

    // The rules each reader of the system undoes the stuffing by, and the
    // pairs no sender writes that its description names.
    static RadioStuffingRules stuffingRules(const QString &name)
    {
        using R = RadioStuffingRules;
        // The names are the ones the rows of unstuffingRules_data carry in their first column. A
        // name not listed here falls through to the last return, so a misspelt one would silently
        // test the rules of "escape kept".
        if (name == QLatin1String("strict"))
            return kStrictRadioStuffing;
        // The four sets built here differ in what an unusual byte after an escape becomes and in
        // what happens to an escape at the end. According to the rows below, all four let bare c1
        // and c2 bytes through, which the strict set refuses.
        if (name == QLatin1String("added, last refused"))
            return {R::WideEscape::Added, R::LastEscape::Rejected, false};
        if (name == QLatin1String("added, last kept"))
            return {R::WideEscape::Added, R::LastEscape::Kept, false};
        if (name == QLatin1String("xored, last held"))
            return {R::WideEscape::Xored, R::LastEscape::Held, false};
        return {R::WideEscape::Kept, R::LastEscape::Kept, false}; // "escape kept"
    }
    void unstuffingRules_data()
    {
        QTest::addColumn<QString>("rules");
        QTest::addColumn<QByteArray>("stuffed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QByteArray>("plain");
        const QStringList all{"strict", "added, last refused", "added, last kept", "xored, last held", "escape kept"};
        // Fills the first two columns and hands the row back, so that each caller streams the
        // other two, accepted and plain. The rules' name starts the tag, which keeps rows apart
        // that test the same case under different rules.
        const auto row = [](const QString &rules, const char *name, const char *stuffed) -> QTestData & {
            return QTest::newRow(qPrintable(rules + QStringLiteral(": ") + QLatin1String(name)))
                   << rules << QByteArray::fromHex(stuffed);
        };
        for (const QString &r : all) {
            // Whatever a rule set does with odd pairs, the three regular ones must read alike: c0
            // 00, c0 01 and c0 02 give c0, c1 and c2. Adding 0xC0 and xoring with it agree on
            // these values, for 01 gives c1 either way.
            row(r, "the three pairs a sender writes", "c201c000c001c00205") << true << QByteArray::fromHex("c201c0c1c205");
            // The first byte is c0 itself and is followed by another c0: if it were taken as an
            // escape, the pair after it would be split wrongly. It is copied as it is, and c0 01
            // then gives c1.
            row(r, "the start byte is never read as an escape", "c0c001") << true << QByteArray::fromHex("c0c1");
        }
        // The relay block's answers as the relay configurator reads them.
        row("strict", "escape then 03", "c2c003") << false << QByteArray();
        // None of these has a regular pair after the escape, so the strict rules refuse them all,
        // the trailing escape included.
        row("strict", "escape then c1", "c2c0c1") << false << QByteArray();
        row("strict", "escape then escape", "c2c0c0") << false << QByteArray();
        row("strict", "escape last", "c201c0") << false << QByteArray();
        row("strict", "bare c1", "c201c1") << false << QByteArray();
        row("strict", "bare c2", "c201c2") << false << QByteArray();
        // The engine's radio family: 0xC0 b is (b + 0xC0) modulo 256, an escape last refuses.
        row("added, last refused", "escape then 03", "c2c003") << true << QByteArray::fromHex("c2c3");
        // 0xff + 0xc0 is 0x1bf, of which the low byte bf stays; two escapes in a row give 0x180
        // and so 80.
        row("added, last refused", "escape then ff", "c2c0ff") << true << QByteArray::fromHex("c2bf");
        row("added, last refused", "escape then escape", "c2c0c0") << true << QByteArray::fromHex("c280");
        row("added, last refused", "escape last", "c201c0") << false << QByteArray();
        // The first two c0 after the start byte form a pair and give 80, so the third is an escape
        // without its byte. Counting c0 bytes from the end would not tell these cases apart; pairs
        // have to be read from the front.
        row("added, last refused", "escape last after a pair", "c2c0c0c0") << false << QByteArray();
        row("added, last refused", "bare c1 and c2", "c201c1c2") << true << QByteArray::fromHex("c201c1c2");
        // The engine's second family: the same, an escape last stays.
        row("added, last kept", "escape then 03", "c2c003") << true << QByteArray::fromHex("c2c3");
        row("added, last kept", "escape last", "c201c0") << true << QByteArray::fromHex("c201c0");
        // The same bytes as in the refused row above: the first pair gives 80, and the escape left
        // over is put out as c0.
        row("added, last kept", "escape last after a pair", "c2c0c0c0") << true << QByteArray::fromHex("c280c0");
        row("added, last kept", "bare c1 and c2", "c201c1c2") << true << QByteArray::fromHex("c201c1c2");
        // The loop coordinator's answers: 0xC0 x is x ^ 0xC0; an escape last waits for the next chunk.
        row("xored, last held", "escape then 03", "c2c003") << true << QByteArray::fromHex("c2c3");
        // This is where xoring and adding part: ff ^ c0 is 3f, whereas the adding rules make bf of
        // the same pair. Likewise c0 c0 gives 00 here and 80 there.
        row("xored, last held", "escape then ff", "c2c0ff") << true << QByteArray::fromHex("c23f");
        row("xored, last held", "escape then escape", "c2c0c0") << true << QByteArray::fromHex("c200");
        // Accepted although a byte is missing: the escape is left out of the output and remembered
        // by the reader, so the caller has to pass it on to the next chunk or lose it.
        row("xored, last held", "escape last, left out", "c201c0") << true << QByteArray::fromHex("c201");
        row("xored, last held", "bare c1 and c2", "c201c1c2") << true << QByteArray::fromHex("c201c1c2");
        // The packet log's display: a pair other than the three stays as it came.
        row("escape kept", "escape then 03", "c2c003") << true << QByteArray::fromHex("c2c003");
        row("escape kept", "escape then ff", "c2c0ff") << true << QByteArray::fromHex("c2c0ff");
        // The first c0 is followed by another c0, which makes no regular pair, so it stays and the
        // second c0 is looked at afresh. That one does form a pair with 01, hence c2 c0 c1 and not
        // c2 c0 c0 01.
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
        // On refusal the output has to keep this text, whichever rules are in force; the next
        // comparison expects it whenever the row says not accepted.
        QCOMPARE(unstuffRadioFrame(stuffed, &out, 1, stuffingRules(rules)), accepted);
        QCOMPARE(out.toHex(), accepted ? plain.toHex() : QByteArray("untouched").toHex());
        // Byte by byte the same, and cut anywhere into two chunks as well,
        // the escape held across the cut.
        for (int cut = 1; cut <= stuffed.size(); ++cut) {
            // The start byte goes straight into the result without passing through RadioUnstuffer,
            // which would treat a leading c0 as an escape. Both loops therefore begin after it.
            QByteArray pieces = stuffed.left(1);
            // A cut at 1 gives the first reader nothing, and a cut at the full size gives the
            // second nothing, so empty chunks are covered as well. In c2 01 c0 00 the cut at 3
            // falls between the escape and its byte.
            RadioUnstuffer first(stuffingRules(rules));
            bool ok = true;
            for (int i = 1; i < cut && ok; ++i)
                ok = first.take(quint8(stuffed.at(i)), pieces);
            // The held escape is the only state that crosses the cut. Without it the second reader
            // would take the 00 of a split c0 00 for an ordinary byte.
            RadioUnstuffer second(stuffingRules(rules), first.escapeHeld());
            for (int i = cut; i < stuffed.size() && ok; ++i)
                ok = second.take(quint8(stuffed.at(i)), pieces);
            // Only the end of the last chunk can decide about a trailing escape: finish refuses
            // it, puts it out or leaves it held, depending on the rules. It has to do so even when
            // the second reader took no byte and got the escape from the first.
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
        // The reader is fed bytes from behind the start byte, so 05 is plain data, and the c0
        // after it puts nothing out yet.
        QVERIFY(first.take(0x05, out));
        QVERIFY(first.take(0xC0, out));
        // Under these rules the end of a chunk with an open escape is no error: finish accepts it,
        // adds nothing to the output and leaves escapeHeld set for the next reader.
        QVERIFY(first.finish(out));
        QVERIFY(first.escapeHeld());
        QCOMPARE(out.toHex(), QByteArray("05"));
        RadioUnstuffer next(rules, true);
        // 02 ^ c0 is c2, so the split pair yields one byte, and the escape is used up by it.
        QVERIFY(next.take(0x02, out));
        QVERIFY(!next.escapeHeld());
        QCOMPARE(out.toHex(), QByteArray("05c2"));
    }

    // The longest answers a protocol can send, on the line.
    void answerLimits()
    {
        // With a header of 5 bytes this is 1 + 2 * 133 = 267: the start byte goes out single, and
        // each of the other 133 bytes may be doubled by stuffing.
        QCOMPARE(kRadioAnswerLimit.bytes(), 1 + 2 * (kRadioHeaderSize + 127 + 2 - 1));
        // Two bytes, fa and LEN, stand before what LEN counts, and boot frames are not stuffed:
        // 129 bytes at most when LEN is read as signed, 257 when it is read as unsigned.
        QCOMPARE(bootAnswerLimit(BootLenReading::Signed).bytes(), 2 + 127);
        QCOMPARE(bootAnswerLimit(BootLenReading::Unsigned).bytes(), 2 + 255);
        // The limit itself still belongs to a legal answer; only the byte after it proves that the
        // line carries something else.
        QVERIFY(!kRadioAnswerLimit.passedBy(kRadioAnswerLimit.bytes()));
        QVERIFY(kRadioAnswerLimit.passedBy(kRadioAnswerLimit.bytes() + 1));
        // 3 + 65535 would be 65538 bytes, so the cap of 65536 applies.
        QCOMPARE(AnswerLimit::frame(3, 0xFFFF).within(1 << 16).bytes(), 1 << 16);
        // The frame has 2 + 5 + 2 = 9 bytes, of which the first 3 stay single and the other 6 may
        // double, which makes 15.
        QCOMPARE(AnswerLimit::frame(2, 5, 2).stuffed(3).bytes(), 3 + 2 * 6);
        // An answer of the longest body, every byte of it escaped, fits and parses.
        QByteArray frame = QByteArray::fromHex("c2860500") + char(kRadioMaxBody) + QByteArray(kRadioMaxBody, char(0xC1));
        // The sum is taken over the plain frame, start byte included, and added before stuffing,
        // so that its own two bytes are escaped too where they need it.
        appendCrc16(frame, corvalde::crc16(frame));
        const QByteArray wire = stuffRadioFrame(frame);
        QVERIFY(wire.size() <= kRadioAnswerLimit.bytes());
        const RadioFrame f = parseRadioAnswer(wire, 6);
        QCOMPARE(int(f.result), 0);
        QCOMPARE(f.body, QByteArray(kRadioMaxBody, char(0xC1)));
        // The longest boot-loader answers of both readings fill their limits.
        for (const BootLenReading reading : {BootLenReading::Signed, BootLenReading::Unsigned}) {
            const int len = reading == BootLenReading::Signed ? 127 : 255;
            // LEN counts what follows it: the command byte, the payload and the two bytes of the
            // sum. So len - 2 bytes are filled in here; for 127 that is 125 bytes, and with fa,
            // LEN and the sum the frame has 129.
            QByteArray boot = QByteArray::fromHex("fa") + char(len) + QByteArray(len - 2, '\x07');
            // Starts at index 1 because the boot-loader sum leaves out the fa.
            appendCrc16(boot, corvalde::crc16(boot, 1, boot.size()));
            QCOMPARE(boot.size(), bootAnswerLimit(reading).bytes());
            QCOMPARE(int(parseBootFrame(boot, reading).error), 0);
        }
    }

    // Every prefix of a valid frame is "not yet complete"; the whole frame parses.
    void framePrefixes_data()
    {
        QTest::addColumn<bool>("radio"); // else a boot-loader frame
        QTest::addColumn<QByteArray>("frame");
        // The sum of this frame is 17 c1, and its c1 travels as c0 01. The prefix of eight bytes
        // therefore ends in a lone escape, which must count as waiting for more although it is
        // also a stuffing error.
        QTest::newRow("radio, escape last") << true << QByteArray::fromHex("c2860500010017c001");
        QTest::newRow("radio, payload") << true << QByteArray::fromHex("c28605000500393002016cc5");
        QTest::newRow("radio, escape in the body") << true << QByteArray::fromHex("c20601000200c001ac74");
        QTest::newRow("boot, no payload") << false << QByteArray::fromHex("fa0300d0da");
        QTest::newRow("boot, block size") << false << QByteArray::fromHex("fa0403403e32");
    }
    void framePrefixes()
    {
        QFETCH(bool, radio);
        QFETCH(QByteArray, frame);
        // Starts at no bytes and ends at the whole frame. A reader that collects bytes as they
        // arrive depends on this: if one prefix were called final, it would give up on a good
        // answer half-way.
        for (int n = 0; n <= frame.size(); ++n) {
            const QByteArray part = frame.left(n);
            const QString where = QStringLiteral("%1 of %2 bytes").arg(n).arg(frame.size());
            if (radio) {
                // The 6 is matched against the second byte: 86 and 06 both pass for it in these
                // rows, while radioFrameParse has 87 refused.
                const RadioFrame f = parseRadioAnswer(part, 6);
                if (n < frame.size())
                    QVERIFY2(f.incomplete, qPrintable(where + QStringLiteral(": %1").arg(int(f.result))));
                else
                    QVERIFY2(f.result == RadioParseResult::Ok && !f.incomplete, qPrintable(where));
            } else {
                // LEN is small in these frames, so signed and unsigned reading must agree at each
                // length.
                for (const BootLenReading reading : {BootLenReading::Signed, BootLenReading::Unsigned}) {
                    // Boot frames have no separate flag for being incomplete; the two errors Empty
                    // and Truncated together say it.
                    const BootParseError e = parseBootFrame(part, reading).error;
                    if (n < frame.size())
                        QVERIFY2(e == BootParseError::Empty || e == BootParseError::Truncated, qPrintable(where));
                    else
                        QVERIFY2(e == BootParseError::None, qPrintable(where));
                }
            }
        }
    }
    void radioFrameParse_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("incomplete");
        QTest::addColumn<QByteArray>("body");
        // Read byte by byte: c2, then 86 05 00, LEN 05, the five body bytes 00 39 30 02 01 and the
        // sum 6c c5, low byte first.
        QTest::newRow("ok") << QByteArray::fromHex("c28605000500393002016cc5") << 0 << false
                            << QByteArray::fromHex("0039300201");
        // A request starts with c1 and an answer with c2, so the parser passes over the four bytes
        // of echo and begins at the c2.
        QTest::newRow("echo before") << QByteArray::fromHex("c1860000c28605000500393002016cc5") << 0 << false
                                     << QByteArray::fromHex("0039300201");
        // LEN counts plain bytes: it says 2 although the body takes three bytes on the line, 00 c0
        // 01.
        QTest::newRow("escape pair in the body") << QByteArray::fromHex("c20601000200c001ac74") << 0 << false
                                                 << QByteArray::fromHex("00c1");
        QTest::newRow("empty") << QByteArray() << 2 << true << QByteArray();
        QTest::newRow("only c2") << QByteArray::fromHex("c2") << 3 << true << QByteArray();
        QTest::newRow("no start") << QByteArray::fromHex("0102") << 4 << false << QByteArray();
        // This row and the next are final, unlike the two with a trailing c0 below: bytes still to
        // come could not make a wrong pair or a bare c1 right.
        QTest::newRow("escape then 03") << QByteArray::fromHex("c28605c003") << 1 << false << QByteArray();
        QTest::newRow("bare c1") << QByteArray::fromHex("c286c1") << 1 << false << QByteArray();
        // A bare escape last is a stuffing error, whatever the frame before it.
        QTest::newRow("c2 c0") << QByteArray::fromHex("c2c0") << 1 << true << QByteArray();
        // The error is the same with or without a whole frame in front, but the flag differs: here
        // LEN asks for five body bytes and not all have come, so waiting makes sense; in the next
        // row the frame is already complete.
        QTest::newRow("short frame, c0 last") << QByteArray::fromHex("c28600000500000" "0c0") << 1 << true << QByteArray();
        QTest::newRow("whole frame, c0 last") << QByteArray::fromHex("c28605000500393002016cc5c0") << 1 << false
                                              << QByteArray();
        QTest::newRow("other level") << QByteArray::fromHex("c28705000500393002016cc5") << 5 << false << QByteArray();
        // This row and the next have the same LEN of 5, which needs 12 bytes in all. The seven
        // bytes here are fewer than even the smallest frame of header, one body byte and sum, so
        // the error is 3; the eight of the next row reach that size but not the announced one,
        // which is 6.
        QTest::newRow("cut body") << QByteArray::fromHex("c2860500050039") << 3 << true << QByteArray();
        QTest::newRow("announced more") << QByteArray::fromHex("c286050005003930") << 6 << true << QByteArray();
        // A body has at least one byte, so a LEN of 0 is refused at once and no further bytes are
        // awaited.
        QTest::newRow("len 0") << QByteArray::fromHex("c286050000003930") << 7 << false << QByteArray();
        // The last byte is c6 where the valid frame has c5; everything else matches, so the sum
        // alone decides.
        QTest::newRow("bad crc") << QByteArray::fromHex("c28605000500393002016cc6") << 8 << false << QByteArray();
    }
    void radioFrameParse()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, error);
        QFETCH(bool, incomplete);
        QFETCH(QByteArray, body);
        const RadioFrame f = parseRadioAnswer(bytes, 6);
        QCOMPARE(int(f.result), error);
        QCOMPARE(f.incomplete, incomplete);
        // For the rows with an error the expected body is empty, so a frame that fails must not
        // hand out the part it had read.
        QCOMPARE(f.body, body);
    }
    void radioRequestBuild()
    {
        // Relay search, and a body that needs stuffing.
        QCOMPARE(buildRadioRequest(0x86, 0, 0, QByteArray(1, 0x61)).toHex(), QByteArray("c18600000161b2d1"));
        // The body 00 c1 contains a byte that must be escaped, so the result is undone first and
        // then checked in its plain form.
        const QByteArray stuffed = buildRadioRequest(0x06, 1, 0, QByteArray::fromHex("00c1"));
        QByteArray plain;
        QVERIFY(unstuffRadioFrame(stuffed, &plain));
        QCOMPARE(plain.left(7).toHex(), QByteArray("c1060100020" "0c1"));
        // Header and body make seven bytes, so the sum stands at index 7. It is calculated over
        // the plain bytes; a sum over the stuffed ones would not match at the receiver.
        QCOMPARE(storedCrc16(plain, 7), corvalde::crc16(plain.left(7)));
        // Unstuffing alone would not show that the c1 really went out as a pair, so the bytes on
        // the line are looked at as well.
        QVERIFY(stuffed.contains(QByteArray::fromHex("c001")));
    }

    void bootFrameBuild()
    {
        // LEN is 3 without a payload: the command byte and the two bytes of the sum. The sum over
        // 03 02 is 0xF9C2 and follows as c2 f9.
        QCOMPARE(buildBootFrame(2), QByteArray::fromHex("fa0302c2f9"));
        QCOMPARE(buildBootFrame(3), QByteArray::fromHex("fa03034be8"));
        QCOMPARE(buildBootFrame(1), QByteArray::fromHex("fa030159cb"));
    }

    // A body one byte longer than the length byte can count is refused; the
    // longest it can count is built and reads back.
    void buildersRefuseWhatTheirLengthCannotHold_data()
    {
        QTest::addColumn<bool>("radio"); // else a boot-loader frame
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("built");
        QTest::newRow("radio, 127") << true << kRadioMaxBody << true;
        QTest::newRow("radio, 128") << true << kRadioMaxBody + 1 << false;
        QTest::newRow("radio, 200") << true << 200 << false;
        // 252 payload bytes, the command and the two bytes of the sum make 255, the most one byte
        // can count; with 253 LEN would wrap to 0. The radio LEN counts the body alone and stops
        // at 127.
        QTest::newRow("boot, 252") << false << kBootMaxPayload << true;
        QTest::newRow("boot, 253") << false << kBootMaxPayload + 1 << false;
        QTest::newRow("boot, 300") << false << 300 << false;
    }
    void buildersRefuseWhatTheirLengthCannotHold()
    {
        QFETCH(bool, radio);
        QFETCH(int, size);
        QFETCH(bool, built);
        // A pattern that changes from byte to byte shows shifted or lost bytes, which a constant
        // filling would hide. At index 64 it gives 64 * 3 + 1 = 193, which is c1, so the longest
        // radio body also needs stuffing.
        QByteArray body(size, '\0');
        for (int i = 0; i < size; ++i)
            body[i] = char(i * 3 + 1);
        if (radio) {
            const QByteArray wire = buildRadioRequest(0x06, 1, 0, body);
            // A refusal shows as an empty array, not as an error value, so a caller has to test
            // for it before sending.
            QCOMPARE(wire.isEmpty(), !built);
            if (!built)
                return;
            QByteArray plain;
            QVERIFY(unstuffRadioFrame(wire, &plain));
            QCOMPARE(int(quint8(plain.at(4))), size);
            QCOMPARE(plain.mid(kRadioHeaderSize, size), body);
            QCOMPARE(storedCrc16(plain, kRadioHeaderSize + size), corvalde::crc16(plain.left(kRadioHeaderSize + size)));
        } else {
            const QByteArray frame = buildBootFrame(5, body);
            QCOMPARE(frame.isEmpty(), !built);
            if (!built)
                return;
            QCOMPARE(int(quint8(frame.at(1))), size + 3);
            // Read as unsigned because the longest frame has LEN 255, which is negative as a
            // signed byte and would be refused.
            const BootFrame f = parseBootFrame(frame, BootLenReading::Unsigned);
            QCOMPARE(int(f.error), 0);
            QCOMPARE(f.payload, body);
        }
    }
    void bootFrameParse_data()
    {
        QTest::addColumn<bool>("signedLen"); // else LEN is read unsigned
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("payload");
        // Fills the first column and puts the reading into the tag, since the same case name is
        // used for both readings. The caller streams the other four columns.
        const auto row = [](bool signedLen, const char *name) -> QTestData & {
            const QString tag = QStringLiteral("%1, %2").arg(QLatin1String(signedLen ? "signed" : "unsigned"),
                                                            QLatin1String(name));
            return QTest::newRow(qPrintable(tag)) << signedLen;
        };
        // The answers both readings agree on.
        for (const bool s : {true, false}) {
            row(s, "accepted") << QByteArray::fromHex("fa0300d0da") << 0 << 0 << QByteArray();
            row(s, "noise before") << QByteArray::fromHex("1122fa0300d0da") << 0 << 0 << QByteArray();
            // LEN fixes where the frame ends, so the 33 behind it does not disturb the result.
            row(s, "noise after") << QByteArray::fromHex("fa0300d0da33") << 0 << 0 << QByteArray();
            row(s, "complete") << QByteArray::fromHex("fa0302c2f9") << 0 << 2 << QByteArray();
            // The first complete frame wins: the parser returns the echoed command 2 and leaves
            // the answer behind it alone. Whoever expects an echo has to take it off before
            // parsing.
            row(s, "echo first") << QByteArray::fromHex("fa0302c2f9fa0300d0da") << 0 << 2 << QByteArray();
            // LEN 4 is one more than in a bare command, so exactly one payload byte, 40, lies
            // between the command 03 and the sum.
            row(s, "block size") << QByteArray::fromHex("fa0403403e32") << 0 << 3 << QByteArray::fromHex("40");
            row(s, "bad crc") << QByteArray::fromHex("fa0300d0db") << 8 << 0 << QByteArray();
            // A LEN of 0 is an error of its own, 7, and is reported although only two bytes are
            // there.
            row(s, "len 0") << QByteArray::fromHex("fa00") << 7 << 0 << QByteArray();
            // LEN 2 has no room for a command and a sum either, yet with nothing after it the
            // frame is reported as cut, 6, and not as a bad length.
            row(s, "len 2, cut") << QByteArray::fromHex("fa02") << 6 << 0 << QByteArray();
            row(s, "lone fa") << QByteArray::fromHex("fa") << 6 << 0 << QByteArray();
            row(s, "no start") << QByteArray::fromHex("0102") << 4 << 0 << QByteArray();
            row(s, "empty") << QByteArray() << 2 << 0 << QByteArray();
            row(s, "cut before crc") << QByteArray::fromHex("fa0300d0") << 6 << 0 << QByteArray();
        }
        // LEN 0x80: a negative length, or one the four bytes do not hold.
        row(true, "len 0x80") << QByteArray::fromHex("fa800102") << 7 << 0 << QByteArray();
        row(false, "len 0x80, cut") << QByteArray::fromHex("fa800102") << 6 << 0 << QByteArray();
        // n bytes of a plain pattern, and a frame of head and body sealed with its CRC.
        const auto pattern = [](int n, int step, int first) {
            QByteArray bytes(n, '\0');
            for (int i = 0; i < n; ++i)
                bytes[i] = char(i * step + first);
            return bytes;
        };
        // Takes the head as hex digits and the body as raw bytes. The LEN in the head is not
        // calculated here, so it must fit the body: for fa 83 00 and 128 bytes, 1 + 128 + 2 = 131
        // = 0x83.
        const auto sealed = [](const QByteArray &head, const QByteArray &body) {
            QByteArray frame = QByteArray::fromHex(head) + body;
            appendCrc16(frame, corvalde::crc16(frame, 1, frame.size()));
            return frame;
        };
        // A status and 128 data bytes: LEN 0x83.
        const QByteArray data = pattern(128, 5, 1);
        row(false, "len 0x83") << sealed("fa8300", data) << 0 << 0 << data;
        row(true, "len 0x83") << sealed("fa8300", data) << 7 << 0 << QByteArray();
        // A data block of 128 bytes: LEN 132, above what a signed byte holds.
        const QByteArray block = pattern(129, 7, 3);
        // 1 command byte, 129 payload bytes and 2 bytes of sum make 132, written 84. As a signed
        // byte that is -124, so the same frame is good in one reading and a bad length in the
        // other.
        QByteArray frame = sealed("fa8405", block);
        row(false, "len 132") << frame << 0 << 5 << block;
        row(true, "len 132") << frame << 7 << 0 << QByteArray();
        // Flips one bit in the high byte of the sum and leaves the length right, so that only the
        // sum can fail.
        frame[frame.size() - 1] = char(frame.at(frame.size() - 1) ^ 0x01);
        row(false, "len 132, bad crc") << frame << 8 << 0 << QByteArray();
        // Removes the very byte that was changed above, so what remains is the start of a valid
        // frame and the error is a cut, not a bad sum.
        row(false, "len 132, cut") << frame.left(frame.size() - 1) << 6 << 0 << QByteArray();
    }
    void bootFrameParse()
    {
        QFETCH(bool, signedLen);
        QFETCH(QByteArray, bytes);
        QFETCH(int, error);
        QFETCH(int, code);
        QFETCH(QByteArray, payload);
        const BootFrame f = parseBootFrame(bytes, signedLen ? BootLenReading::Signed : BootLenReading::Unsigned);
        QCOMPARE(int(f.error), error);
        // Command and payload are compared only for accepted frames; in the rows with an error
        // these two columns are fillers.
        if (error == 0) {
            QCOMPARE(int(f.code), code);
            QCOMPARE(f.payload, payload);
        }
    }

    void extraPorts()
    {
        // The doubled colon leaves an empty entry in the middle, which must not turn up as a port
        // without a name.
        qputenv(kExtraPortsVariable, "/dev/pts/91::/tmp/vport");
        const QStringList names = availablePortNames();
        // Unset before the checks, because a failing check leaves the slot and the variable would
        // then reach the later port tests.
        qunsetenv(kExtraPortsVariable);
        QVERIFY(names.contains(QStringLiteral("/dev/pts/91")));
        QVERIFY(names.contains(QStringLiteral("/tmp/vport")));
        QCOMPARE(names.count(QString()), 0);
        QCOMPARE(names.count(QStringLiteral("/dev/pts/91")), 1);
    }
    void extraPortsWithIdentifiers()
    {
        const QList<PortEntry> system = systemPorts();
        QStringList systemNames;
        for (const PortEntry &e : system)
            systemNames.append(e.name);
        // Both functions must list the same ports in the same order, so that an index into one
        // list is good for the other.
        QCOMPARE(systemNames, systemPortNames());
        // A system port named again among the extra paths keeps its place and identifiers.
        QByteArray extra = "/tmp/vport-b:/tmp/vport-a:/tmp/vport-b";
        // A machine without serial ports has no name to repeat; the rest of the test still holds
        // there, with a system part of length 0.
        if (!systemNames.isEmpty())
            extra += ':' + systemNames.first().toLocal8Bit();
        qputenv(kExtraPortsVariable, extra);
        const QList<PortEntry> ports = availablePorts();
        const QStringList names = availablePortNames();
        qunsetenv(kExtraPortsVariable);
        // Four entries may be named in the variable, but only two are new; the repeated path and
        // the system's own port add nothing.
        QCOMPARE(ports.size(), system.size() + 2);
        QCOMPARE(names.size(), ports.size());
        for (int i = 0; i < system.size(); ++i) {
            QCOMPARE(ports.at(i).name, system.at(i).name);
            QCOMPARE(ports.at(i).productId, system.at(i).productId);
            QCOMPARE(ports.at(i).vendorId, system.at(i).vendorId);
        }
        QCOMPARE(ports.at(system.size()).name, QStringLiteral("/tmp/vport-b"));
        QCOMPARE(ports.at(system.size() + 1).name, QStringLiteral("/tmp/vport-a"));
        // The extra paths start right behind the system's ports. No USB identifiers are known for
        // them, so both must stay 0, and the plain name list must agree at each index.
        for (int i = system.size(); i < ports.size(); ++i) {
            QCOMPARE(ports.at(i).productId, quint16(0));
            QCOMPARE(ports.at(i).vendorId, quint16(0));
            QCOMPARE(names.at(i), ports.at(i).name);
        }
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
        // Outside Windows the extra ports go before the system's, so a simulator's port wins over
        // a real ttyS0.
        QTest::newRow("extra first") << pty << ttys << false << "/dev/pts/7";
        QTest::newRow("system port") << QStringList() << ttys << false << "ttyS0";
        QTest::newRow("nothing listed") << QStringList() << QStringList() << false << "COM1";
        // On Windows neither list has a say: COM1 is the answer even when an extra port is named
        // or only COM3 is present.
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
        // The platform is passed in, so the Windows rows are checked on other systems too and the
        // others on Windows.
        QCOMPARE(defaultPortName(extra, system, windows ? PortPlatform::Windows : PortPlatform::Other), chosen);
    }
    void defaultPortFromEnvironment()
    {
        // The leading colon makes the first entry empty. It has to be dropped before the first
        // port is taken, or the default would be an empty name.
        qputenv(kExtraPortsVariable, ":/dev/pts/93:/dev/pts/94");
        const QString chosen = defaultPortName();
        qunsetenv(kExtraPortsVariable);
        QCOMPARE(chosen, kThisPortPlatform == PortPlatform::Windows ? QStringLiteral("COM1")
                                                                     : QStringLiteral("/dev/pts/93"));
    }
    void deviceGone()
    {
        // The port is given a name but not opened: the answer comes from the name alone. /dev/null
        // serves as a device node that exists without any hardware.
        QSerialPort port;
        port.setPortName(QStringLiteral("/dev/corvalde-no-such-port"));
        QVERIFY(serialDeviceGone(port));
        port.setPortName(QStringLiteral("/dev/null"));
        QVERIFY(!serialDeviceGone(port));
    }

    void scriptedDialogs()
    {
        // While this object lives, Dialogs::instance() answers from the script instead of opening
        // windows. The answers are queued by kind: the button pushed here goes to a message box
        // and the name to a file dialog.
        testing::ScriptedDialogs scripted;
        scripted.pushButton(QMessageBox::Yes);
        scripted.pushFileName(QStringLiteral("/tmp/x.db"));
        QCOMPARE(Dialogs::instance().message(nullptr, Dialogs::Icon::Question, QStringLiteral("T"),
                                             QStringLiteral("Sure?"), QMessageBox::Yes | QMessageBox::No),
                 QMessageBox::Yes);
        QCOMPARE(Dialogs::instance().openFileName(nullptr, QStringLiteral("Open"), QString(), QString()),
                 QStringLiteral("/tmp/x.db"));
        // The only scripted button was used up by the first question, so this one gets No, the
        // answer that changes nothing.
        QCOMPARE(Dialogs::instance().message(nullptr, Dialogs::Icon::Question, QStringLiteral("T"),
                                             QStringLiteral("Again?"), QMessageBox::Yes | QMessageBox::No),
                 QMessageBox::No);
        // The recorded texts hold the two questions in their order; the file dialog between them
        // leaves no entry.
        QCOMPARE(scripted.messageTexts(), QStringList({QStringLiteral("Sure?"), QStringLiteral("Again?")}));
    }

    void filterSuffix_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("filters");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QString>("named");
        const QString textOrAll = QStringLiteral("Text (*.txt);;All (*)");
        const QString config = QStringLiteral("Config-Files (*.config *.cfg)");
        // Without a selected filter the first one counts, and its first pattern supplies the
        // suffix.
        QTest::newRow("no suffix") << "/d/newcomerlog" << "*.db" << "" << "/d/newcomerlog.db";
        QTest::newRow("its suffix") << "/d/log.db" << "*.db" << "" << "/d/log.db";
        QTest::newRow("its suffix in capitals") << "/d/LOG.DB" << "*.db" << "" << "/d/LOG.DB";
        // A suffix the filter does not list is taken as part of the name, so .db is added behind
        // .txt and does not replace it.
        QTest::newRow("another suffix") << "/d/log.txt" << "*.db" << "" << "/d/log.txt.db";
        // Only the last part of the path is searched for a suffix; the dot in the folder name must
        // not make log look complete.
        QTest::newRow("a dotted folder") << "/d.old/log" << "*.db" << "" << "/d.old/log.db";
        QTest::newRow("named filter: its first suffix") << "/d/x" << config << "" << "/d/x.config";
        // Any suffix of the filter is accepted as typed; the first is added only when none of them
        // is there.
        QTest::newRow("named filter: its second suffix") << "/d/x.cfg" << config << "" << "/d/x.cfg";
        QTest::newRow("any name") << "/d/x" << "*" << "" << "/d/x";
        QTest::newRow("any name with a dot") << "/d/x" << "*.*" << "" << "/d/x";
        QTest::newRow("no filter") << "/d/x" << "" << "" << "/d/x";
        // A pattern with a wildcard in its suffix gives no text that could be added, so the name
        // stays as typed.
        QTest::newRow("no plain suffix") << "/d/x" << "Text (*.tx?)" << "" << "/d/x";
        QTest::newRow("first filter, none selected") << "/d/x" << textOrAll << "" << "/d/x.txt";
        QTest::newRow("first filter selected") << "/d/x" << textOrAll << "Text (*.txt)" << "/d/x.txt";
        // The user's choice of a filter that admits any name must be respected, although the first
        // filter in the list would have added .txt.
        QTest::newRow("any-name filter selected") << "/d/x" << textOrAll << "All (*)" << "/d/x";
        QTest::newRow("unknown selection: the first") << "/d/x" << textOrAll << "Pictures (*.png)" << "/d/x.txt";
        QTest::newRow("second filter selected")
            << "/d/x" << "Text (*.txt);;Logs (*.log *.old)" << "Logs (*.log *.old)" << "/d/x.log";
        QTest::newRow("filters on lines") << "/d/x" << "Logs (*.log)\nAll (*)" << "" << "/d/x.log";
        // A bare * among the patterns admits any name, so not even the .png before it is added.
        QTest::newRow("any-name pattern in the filter") << "/d/x" << "Images (*.png *)" << "" << "/d/x";
        QTest::newRow("filter of a VCL form")
            << "/d/keys" << vcl::qtFileFilter(QStringLiteral("Configuration files (*.cfg)|*.cfg|All files (*.*)|*.*"))
            << "" << "/d/keys.cfg";
    }
    void filterSuffix()
    {
        QFETCH(QString, typed);
        QFETCH(QString, filters);
        QFETCH(QString, selected);
        QFETCH(QString, named);
        QCOMPARE(withFilterSuffix(typed, filters, selected), named);
    }

    // The widget dialogs' save dialog, typed into and accepted as a user does.
    void saveDialogAddsTheFilterSuffix_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("there"); // a file in the folder before
        QTest::addColumn<QString>("saved");
        QTest::newRow("no suffix") << "newcomerlog" << "*.db" << "" << "newcomerlog.db";
        // The name typed is not the file written, so nothing is asked.
        QTest::newRow("no suffix, that name there") << "newcomerlog" << "*.db" << "newcomerlog" << "newcomerlog.db";
        QTest::newRow("its suffix") << "fresh.db" << "*.db" << "" << "fresh.db";
        QTest::newRow("first of two filters") << "notes" << "Text (*.txt);;All (*)" << "" << "notes.txt";
        QTest::newRow("any name") << "notes" << "*" << "" << "notes";
    }
    void saveDialogAddsTheFilterSuffix()
    {
        QFETCH(QString, typed);
        QFETCH(QString, filter);
        QFETCH(QString, there);
        QFETCH(QString, saved);
        // The watcher works on Qt's own widget dialog, which a native one would replace on some
        // systems.
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        testing::TempFolder folder;
        if (!there.isEmpty())
            QVERIFY(!folder.writeFile(there, "other").isEmpty());
        // Set up before saveFileName, because that call blocks until the dialog closes; the typing
        // has to happen while it runs its event loop.
        testing::SaveDialogWatcher watcher(typed);
        const QString path = Dialogs::instance().saveFileName(nullptr, QStringLiteral("Save log of events"),
                                                              folder.path(), filter);
        // Shows that a dialog was really met and typed into; without it a path made up elsewhere
        // could pass.
        QVERIFY(watcher.typed());
        // Compared in canonical form since the temporary folder may be reached through a symbolic
        // link.
        QCOMPARE(QFileInfo(watcher.folder()).canonicalFilePath(), QFileInfo(folder.path()).canonicalFilePath());
        QCOMPARE(path, folder.filePath(saved));
        // No file of the final name exists in any row, so a question would mean that the dialog
        // checked the name as typed and not the one it returns.
        QCOMPARE(watcher.questions(), QStringList());
    }

    // A file of the name with the suffix added is replaced only when the user says so.
    void saveDialogAsksBeforeReplacing_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("no") << int(QMessageBox::No) << false;
        QTest::newRow("yes") << int(QMessageBox::Yes) << true;
    }
    void saveDialogAsksBeforeReplacing()
    {
        QFETCH(int, answer);
        QFETCH(bool, replaced);
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        testing::TempFolder folder;
        const QString existing = folder.writeFile(QStringLiteral("newcomerlog.db"), "kept");
        testing::SaveDialogWatcher watcher(QStringLiteral("newcomerlog"), QMessageBox::StandardButton(answer));
        const QString path = Dialogs::instance().saveFileName(nullptr, QStringLiteral("Save log of events"),
                                                              folder.path(), QStringLiteral("*.db"));
        // The user typed newcomerlog, but the question must name newcomerlog.db, the file that
        // would be overwritten.
        QCOMPARE(watcher.questions(),
                 QStringList{QStringLiteral("newcomerlog.db already exists.\nDo you want to replace it?")});
        // Not replaced: the dialog stays open for another name (the user then cancels).
        QCOMPARE(path, replaced ? existing : QString());
        // The dialog only chooses a name: even after Yes the old content is still there, and
        // replacing it is left to the caller.
        QCOMPARE(folder.readFile(QStringLiteral("newcomerlog.db")), QByteArray("kept"));
    }

    void timedMessageClosesItself()
    {
        {
            // The inner block ends the scripted dialogs before the second half, which needs a real
            // box on the screen.
            testing::ScriptedDialogs scripted;
            QCOMPARE(Dialogs::instance().timedMessage(nullptr, Dialogs::Icon::Information, QStringLiteral("T"),
                                                      QStringLiteral("Done"), 2000),
                     QMessageBox::Ok);
            QCOMPARE(scripted.messageTexts(), QStringList{QStringLiteral("Done")});
            // The scripted call returns at once, so the time to close and the icon are checked
            // from what was recorded.
            QCOMPARE(scripted.asked().first().closeAfterMs, 2000);
            QCOMPARE(scripted.asked().first().icon, Dialogs::Icon::Information);
        }
        // The widget box: open, and gone by itself after its time.
        bool seen = false;
        // timedMessage blocks, so the box can only be seen from its own event loop. This timer
        // fires there after 50 ms, well before the box closes at 300 ms.
        QTimer::singleShot(50, [&seen] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *box = qobject_cast<QMessageBox *>(w);
                if (box && box->isVisible() && box->text() == QLatin1String("Closes"))
                    seen = true;
            }
        });
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(Dialogs::instance().timedMessage(nullptr, Dialogs::Icon::Information, QStringLiteral("T"),
                                                  QStringLiteral("Closes"), 300),
                 QMessageBox::Ok);
        QVERIFY(seen);
        // The lower bound lies under 300 ms because Qt's timers may fire a little early; the upper
        // one is wide so that a busy machine does not fail the test.
        QVERIFY(clock.elapsed() >= 250);
        QVERIFY(clock.elapsed() < 5000);
    }

    void iniFile()
    {
        testing::TempFolder folder;
        QTextCodec *cp1251 = QTextCodec::codecForName("Windows-1251");
        // The file is written in Windows-1251 with a section in small letters and blanks around
        // the equals sign, as someone editing by hand leaves it; the reads below must still find
        // section and key.
        const QString path = folder.writeFile(
            QStringLiteral("a.ini"), cp1251->fromUnicode(QStringLiteral("; кто-то правил руками\r\n[program]\r\n"
                                                                         "device = УСБ-ППК\r\n\r\n[Other]\r\nX=1\r\n")));
        IniFile ini(path);
        QVERIFY(ini.sectionExists(QStringLiteral("Program")));
        QCOMPARE(ini.readString(QStringLiteral("Program"), QStringLiteral("Device"), QString()), QStringLiteral("УСБ-ППК"));
        QCOMPARE(ini.readInteger(QStringLiteral("Other"), QStringLiteral("X"), 7), 1);
        // The value is text, so reading it as a number gives the fallback 7 and not 0.
        QCOMPARE(ini.readInteger(QStringLiteral("Program"), QStringLiteral("Device"), 7), 7);
        QVERIFY(!ini.valueExists(QStringLiteral("ComPort"), QStringLiteral("Port")));
        QVERIFY(ini.writeString(QStringLiteral("Program"), QStringLiteral("Device"), QStringLiteral("УС-ППК")));
        // A line end inside a value would start a new line in the file and could be read as
        // another key, so it is stored as a blank.
        QVERIFY(ini.writeString(QStringLiteral("Program"), QStringLiteral("Extra"), QStringLiteral("a\nb")));
        QVERIFY(ini.writeString(QStringLiteral("ComPort"), QStringLiteral("Port"), QStringLiteral("/dev/pts/3")));
        // The comment and the section's own spelling [program] survive, while the key takes the
        // spelling of the write. Extra goes in before the blank line that ends its section, and
        // the new section gets a blank line in front of it.
        QCOMPARE(cp1251->toUnicode(folder.readFile(QStringLiteral("a.ini"))),
                 QStringLiteral("; кто-то правил руками\r\n[program]\r\nDevice=УС-ППК\r\nExtra=a b\r\n\r\n"
                                "[Other]\r\nX=1\r\n\r\n[ComPort]\r\nPort=/dev/pts/3\r\n"));
        // A fresh object reads the file again, so the value must have reached the disk; section
        // and key are found whatever their capitals.
        IniFile again(path);
        QCOMPARE(again.readString(QStringLiteral("comport"), QStringLiteral("PORT"), QString()), QStringLiteral("/dev/pts/3"));

        // A file that cannot be written keeps nothing half-written and says why.
        IniFile broken(folder.filePath(QStringLiteral("missing/b.ini")));
        QVERIFY(!broken.writeString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v")));
        QVERIFY(!broken.errorString().isEmpty());
        QCOMPARE(IniFile::besideProgram(QStringLiteral("/opt/c/Sentrel")), QStringLiteral("/opt/c/Sentrel.ini"));
        // An .exe ending is replaced by .ini; a name without it has .ini added, as in the line
        // before.
        QCOMPARE(IniFile::besideProgram(QStringLiteral("/opt/c/Sentrel.exe")), QStringLiteral("/opt/c/Sentrel.ini"));
    }

    // A write changes its own line alone: every other keeps its bytes, its
    // line end (LF, CR LF or none) and bytes Windows-1251 does not map.
    void iniFileKeepsOtherLines_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        // The lines already there keep their LF, and only the line that is added ends in CR LF.
        // The file may therefore hold both kinds afterwards.
        QTest::newRow("LF lines") << QByteArray("[A]\nx=1\n[B]\ny=2\n") << QByteArray("[A]\nx=1\n[B]\ny=2\nK=v\r\n");
        QTest::newRow("key replaced, blank lines at the end kept")
            << QByteArray("[B]\r\nk = old\r\n\r\n\r\n") << QByteArray("[B]\r\nK=v\r\n\r\n\r\n");
        // z=1 has no line end, so one has to be put in before the new line; otherwise the two
        // would run together as z=1K=v.
        QTest::newRow("last line without its end") << QByteArray("; x\r\n[B]\r\nz=1") << QByteArray("; x\r\n[B]\r\nz=1\r\nK=v\r\n");
        // Windows-1251 has no character for 0x98. Decoding the whole file and encoding it again
        // would not bring the byte back, so untouched lines must be kept as bytes.
        QTest::newRow("unmapped byte") << QByteArray("; \x98\n[B]\nK=old\n") << QByteArray("; \x98\n[B]\nK=v\r\n");
        // A blank line already closes the file, so no second one is put before the new section,
        // unlike in iniFile, where one had to be added.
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

    void serialTexts()
    {
        using namespace serialtext;
        QCOMPARE(baudRateValue(57600), 57600);
        // A rate outside the known ones gives 0, which a caller can tell from any real rate.
        QCOMPARE(baudRateValue(12345), 0);
        QCOMPARE(stopBitsValue(QSerialPort::OneAndHalfStop), 1.5);
        QCOMPARE(parityName(QSerialPort::MarkParity), QStringLiteral("Mark"));
        QCOMPARE(flowControlName(QSerialPort::HardwareControl), QStringLiteral("Hardware"));
        QSerialPort::StopBits stop = QSerialPort::OneStop;
        QVERIFY(parseStopBits(QStringLiteral("1.5"), &stop));
        QCOMPARE(stop, QSerialPort::OneAndHalfStop);
        QSerialPort::Parity parity = QSerialPort::NoParity;
        // A text that is not known returns false and leaves the variable as it was, so the
        // caller's preset serves as the default.
        QVERIFY(!parseParity(QStringLiteral("Often"), &parity));
        QCOMPARE(parity, QSerialPort::NoParity);
        QSerialPort::DataBits bits = QSerialPort::Data8;
        QVERIFY(!parseDataBits(QStringLiteral("9"), &bits));
        QVERIFY(parseDataBits(QStringLiteral("7"), &bits));
        QCOMPARE(bits, QSerialPort::Data7);
        QSerialPort::FlowControl flow = QSerialPort::NoFlowControl;
        // Names are read whatever their capitals, although flowControlName writes them with a
        // capital first letter.
        QVERIFY(parseFlowControl(QStringLiteral("software"), &flow));
        QCOMPARE(flow, QSerialPort::SoftwareControl);
    }

    void vclRadioGroup()
    {
        vcl::RadioGroup group(QStringLiteral("Интерфейс УД"), {QStringLiteral("Touch Memory"), QStringLiteral("Wiegand")});
        QSignalSpy clicks(&group, &vcl::RadioGroup::click);
        // A new group has nothing chosen, which is -1.
        QCOMPARE(group.itemIndex(), -1);
        group.setItemIndex(1); // by code: runs the reaction
        QCOMPARE(clicks.count(), 1);
        group.setItemIndex(1); // unchanged: nothing
        QCOMPARE(clicks.count(), 1);
        // The click changes the index from 1 to 0 and must run the reaction once; a connection to
        // both buttons' toggles would count it twice.
        group.button(0)->click(); // by the user
        QCOMPARE(group.itemIndex(), 0);
        QCOMPARE(clicks.count(), 2);
        // Clearing the choice does change the index, but no button becomes chosen, so the count
        // stays at 2.
        group.setItemIndex(-1);
        QCOMPARE(group.itemIndex(), -1);
        QCOMPARE(clicks.count(), 2);
    }

    void vclControls()
    {
        vcl::StringGrid grid(3, 1);
        QCOMPARE(grid.rowCount(), 2); // the header and one row
        // Cells are addressed by column and then row, the reverse of Qt's item(row, column):
        // column 2 of row 0 is item(0, 2).
        grid.setCells(2, 0, QStringLiteral("Зона"));
        // Writing below the last row makes the grid grow: row 4 needs five rows, counted from 0.
        grid.setCells(1, 4, QStringLiteral("ГЗ"));
        QCOMPARE(grid.item(0, 2)->text(), QStringLiteral("Зона"));
        QCOMPARE(grid.cells(1, 4), QStringLiteral("ГЗ"));
        QCOMPARE(grid.rowCount(), 5);
        // Row 0 is the header, so the user must not be able to select it like a data row.
        QVERIFY(!(grid.item(0, 2)->flags() & Qt::ItemIsSelectable));
        // Zero rows are raised to two, the header and one empty row, the size the grid also
        // started with.
        grid.setRowCountVcl(0);
        QCOMPARE(grid.rowCount(), 2);

        QCheckBox box;
        QComboBox combo;
        combo.addItems({QStringLiteral("a"), QStringLiteral("b")});
        // A class local to a function cannot carry Q_OBJECT. It does not need to, because
        // connecting by member pointer works with plain methods of a QObject.
        struct Counter : QObject
        {
            int clicks = 0;
            int changes = 0;
            void click() { ++clicks; }
            void change() { ++changes; }
        } counter;
        vcl::onClick(&box, &counter, &Counter::click);
        vcl::onChange(&combo, &counter, &Counter::change);
        box.setChecked(true);      // by code: runs OnClick
        box.setChecked(true);      // unchanged: nothing
        // The check box and the combo box differ on purpose: a change by code runs the reaction of
        // the first but not of the second, so filling a form does not set off its OnChange.
        combo.setCurrentIndex(1);  // by code: no OnChange
        QCOMPARE(counter.changes, 0);
        // Qt emits activated only when the user picks an entry, so the test emits it itself to
        // stand for that.
        emit combo.activated(0);   // as the user would
        QCOMPARE(counter.changes, 1);
        QCOMPARE(counter.clicks, 1);

        vcl::setTag(&box, 3);
        QCOMPARE(vcl::tag(&box), 3);
        // A control that was given no tag reads as 0.
        QCOMPARE(vcl::tag(&combo), 0);
        // The VCL form alternates caption and pattern between bars. Each pair becomes caption
        // (pattern), and the (.bin) that belongs to the caption stays part of it.
        QCOMPARE(vcl::qtFileFilter(QStringLiteral("Firmware file (.bin)|*.bin|All files|*")),
                 QStringLiteral("Firmware file (.bin) (*.bin);;All files (*)"));
    }

    void portSettingsDialog()
    {
        vcl::PortSettingsDialog dialog;
        SerialLine line;
        line.port = QStringLiteral("/dev/pts/61");
        // Not one of the usual rates: it must survive the way into the dialog and out again, as
        // must the port that is missing from the list.
        line.baudRate = 12345;
        line.parity = QSerialPort::EvenParity;
        line.stopBits = QSerialPort::TwoStop;
        dialog.setLine(line, {QStringLiteral("/dev/ttyS0"), QStringLiteral("/dev/pts/60")});
        // The line's own port is not among the two offered, so it is put in front of them and the
        // list has three entries. Without it the dialog would switch the line to another port on
        // its own.
        QCOMPARE(dialog.ComboBoxPort->count(), 3);
        QCOMPARE(dialog.ComboBoxPort->itemText(0), QStringLiteral("/dev/pts/61"));
        QVERIFY(dialog.line() == line);
        // Index 2 is /dev/pts/60, the second of the offered ports, moved down one place by the
        // added one.
        dialog.ComboBoxPort->setCurrentIndex(2);
        dialog.ComboBoxBaudRate->setCurrentIndex(dialog.ComboBoxBaudRate->findText(QStringLiteral("57600")));
        dialog.ComboBoxFlowControl->setCurrentIndex(dialog.ComboBoxFlowControl->findText(QStringLiteral("Hardware")));
        const SerialLine chosen = dialog.line();
        QCOMPARE(chosen.port, QStringLiteral("/dev/pts/60"));
        QCOMPARE(chosen.baudRate, 57600);
        QCOMPARE(chosen.flowControl, QSerialPort::HardwareControl);
        // Parity was not touched in the dialog, so it must come back as it was set.
        QCOMPARE(chosen.parity, QSerialPort::EvenParity);
    }

    // A simulator's port is a long path: the dialog shows it whole.
    void portSettingsDialogShowsALongPort()
    {
        vcl::PortSettingsDialog dialog;
        SerialLine line;
        line.port = QStringLiteral("/tmp/corvalde-ports/adapter-3f9a2c");
        dialog.setLine(line, {QStringLiteral("/dev/ttyS0"), QStringLiteral("/tmp/corvalde-ports/extender-0b1c2d")});
        dialog.show();
        // Widget sizes are settled only once the window is shown, and the search for cut-off text
        // depends on them.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Each entry is chosen in turn, since the closed box shows one at a time and the longest
        // need not be the first.
        for (int i = 0; i < dialog.ComboBoxPort->count(); ++i) {
            dialog.ComboBoxPort->setCurrentIndex(i);
            const QStringList faults = testing::clippedChoices(&dialog);
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        }
    }

    // A program's language is its locale's: month names, also in a window
    // made before, follow it.
    void programLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("locale");
        QTest::addColumn<QString>("date");
        QTest::newRow("ru") << QStringLiteral("ru") << int(QLocale::Russian) << QStringLiteral("01 янв.");
        QTest::newRow("ru_RU") << QStringLiteral("ru_RU") << int(QLocale::Russian) << QStringLiteral("01 янв.");
        QTest::newRow("en") << QStringLiteral("en") << int(QLocale::English) << QStringLiteral("01 Jan");
        // en_EN is not a usual locale name; the language part alone must be enough to give
        // English.
        QTest::newRow("en_EN") << QStringLiteral("en_EN") << int(QLocale::English) << QStringLiteral("01 Jan");
    }

    void programLanguage()
    {
        QFETCH(QString, language);
        QFETCH(int, locale);
        QFETCH(QString, date);
        const QLocale before;
        // A guard, because a failed check leaves the slot early: the later tests must not run with
        // Russian dates or translations.
        const auto restore = qScopeGuard([before] {
            installQtTranslation(QStringLiteral("en"));
            QLocale::setDefault(before);
        });
        // Made in the other language first.
        QLocale::setDefault(QLocale(locale == QLocale::English ? QLocale::Russian : QLocale::English));
        QDateEdit edit(QDate(2021, 1, 1));
        edit.setDisplayFormat(QStringLiteral("dd MMM"));
        // A new default locale reaches only QLocale objects made afterwards; a widget that already
        // exists keeps its own. The two checks on edit show that such widgets are updated as well.
        setProgramLanguage(language);
        QCOMPARE(int(QLocale().language()), locale);
        QCOMPARE(QLocale().toString(QDate(2021, 1, 1), QStringLiteral("dd MMM")), date);
        QCOMPARE(int(edit.locale().language()), locale);
        QCOMPARE(edit.text(), date);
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
        // LC_ALL overrides LANG, so the character set is ASCII in spite of the UTF-8 in LANG.
        QTest::newRow("LC_ALL=C") << QStringList{"LC_ALL=C", "LANG=C.UTF-8"} << true;
        QTest::newRow("LANG=POSIX") << QStringList{"LANG=POSIX", "LANGUAGE=ru"} << true;
        // A name the system cannot load leaves the program in the C locale, whatever character set
        // the name promises.
        QTest::newRow("a locale that is not installed") << QStringList{"LANG=xx_XX.UTF-8"} << true;
        QTest::newRow("LANG=C.UTF-8") << QStringList{"LANG=C.UTF-8"} << false;
        // LC_CTYPE decides about characters and goes before LANG, so here the locale is a UTF-8
        // one.
        QTest::newRow("LC_CTYPE=C.UTF-8 over LANG=C") << QStringList{"LANG=C", "LC_CTYPE=C.UTF-8"} << false;
    }

    void fileNamesUnderTheLocale()
    {
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
        QFETCH(QStringList, variables);
        QFETCH(bool, ascii);
        // Two rows expect C.UTF-8 to load, so the test is skipped where the system lacks it; the
        // locale is made only to find that out and freed again.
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
        // First removes every locale variable now set, then puts the saved ones back. Restoring
        // alone would leave behind those a row added, such as an LC_ALL that was not set before.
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
        // Clears the tester's own settings, since a remaining LC_ALL would override whatever the
        // row sets.
        for (const QString &name : saved.keys()) {
            if (localeVariable(name))
                qunsetenv(qPrintable(name));
        }
        for (const QString &variable : qAsConst(variables))
            qputenv(qPrintable(variable.section(QLatin1Char('='), 0, 0)), variable.section(QLatin1Char('='), 1).toLatin1());
        // Puts in the codec that a Qt without ICU would have chosen, so the poor case is tested
        // with any build of Qt.
        QTextCodec::setCodecForLocale(asciiCodec);

        useUtf8WhereLocaleIsAscii();
        QCOMPARE(localeCharsetIsAscii(), ascii);
        if (!ascii) {
            // Under a UTF-8 locale the codec in place must be left alone, even though it is the
            // ASCII one the test put there.
            QCOMPARE(QTextCodec::codecForLocale(), asciiCodec);
            return;
        }
        // 106 is the registered number of UTF-8, so the test does not depend on how the codec
        // spells its name.
        QCOMPARE(QTextCodec::codecForLocale()->mibEnum(), 106);
        testing::TempFolder folder;
        const QString name = QStringLiteral("Журнал событий.csv");
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write("1;2\n"), qint64(4));
        file.close();
        // With the ASCII codec the Cyrillic letters would be lost on the way to the file system,
        // and the folder would list question marks.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{name});
        // On disk under its UTF-8 bytes, as other programs and a UTF-8 session name it.
        const int fd = ::open((folder.path().toUtf8() + '/' + name.toUtf8()).constData(), O_RDONLY);
        // Opened through the system call with bytes encoded here, because Qt reading back its own
        // name could be wrong both ways and still agree.
        QVERIFY(fd >= 0);
        ::close(fd);
        QFile again(folder.filePath(name));
        QVERIFY(again.open(QIODevice::ReadOnly));
        QCOMPARE(again.readAll(), QByteArray("1;2\n"));
#else
        QSKIP("Windows and macOS name files in UTF-16 and UTF-8 whatever the locale");
#endif
    }

    void processStart()
    {
        testing::TempFolder folder;
        const QString missing = folder.filePath(QStringLiteral("configurator"));
        // Outcomes are cast to int so that QCOMPARE has a type it can print when they differ.
        QCOMPARE(int(ProcessStart::run(missing, {}, true).outcome), int(ProcessStart::Outcome::NotFound));
        const QString plain = folder.writeFile(QStringLiteral("plain"), "not a program");
        // The file exists but is no program, which has to be told apart from a missing one.
        QCOMPARE(int(ProcessStart::run(plain, {}, true).outcome), int(ProcessStart::Outcome::NotExecutable));
        const QString program = testing::builtProgram(QStringLiteral("corvalde-sim"));
        const ProcessStart::Result finished = ProcessStart::run(program, {QStringLiteral("nosuchdevice")}, true,
                                                                folder.path());
        QCOMPARE(int(finished.outcome), int(ProcessStart::Outcome::Finished));
        // The simulator ends with 2 for a device it does not know, which makes a quick run whose
        // exit code cannot be mistaken for a default of 0.
        QCOMPARE(finished.exitCode, 2);
        // With false the call does not wait: it reports that the program was started, and there is
        // no exit code to look at.
        QCOMPARE(int(ProcessStart::run(program, {QStringLiteral("nosuchdevice")}, false).outcome),
                 int(ProcessStart::Outcome::Started));
#ifdef Q_OS_WIN
        QCOMPARE(ProcessStart::programFileName(QStringLiteral("Tollend.exe")), QStringLiteral("Tollend.exe"));
#else
        // Outside Windows programs carry no .exe, so a name written the Windows way is stripped of
        // it.
        QCOMPARE(ProcessStart::programFileName(QStringLiteral("Tollend.exe")), QStringLiteral("Tollend"));
#endif
    }
};

// The class with Q_OBJECT stands in a .cpp file, so the code moc makes for it has to be included
// here after its definition, or the slots would not link.
CORVALDE_TEST_MAIN(TestCommon)
#include "tst_common.moc"
