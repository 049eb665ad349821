// Radio and boot-loader frames: built, parsed, cut short, and the longest
// answers they allow on the line.
#include "common/core/answerlimit.h"
#include "common/core/bootframe.h"
#include "common/core/crc16.h"
#include "common/core/radioframe.h"
#include "testing/support/testmain.h"

using namespace corvalde;

// Qt Test runs each private slot as a test, and one with a partner ending in _data runs once per
// row of that table. The error columns hold the parsers' enums as plain ints, so renumbering
// RadioParseResult or BootParseError breaks rows even if parsing still works. In the hex strings
// c1 opens a radio request, c2 a radio answer, and fa a boot-loader frame in both directions.
class TestCommonCoreFrames : public QObject
{
    Q_OBJECT
private slots:
    // The longest answers a protocol can send, on the line.
    void answerLimits()
    {
        // A plain radio frame is a five-byte header, the body and two CRC bytes. The start byte
        // stays single and every other byte may double, so a 127-byte body gives 1 + 2 * 133 = 267
        // bytes on the line.
        QCOMPARE(kRadioAnswerLimit.bytes(), 1 + 2 * (kRadioHeaderSize + 127 + 2 - 1));
        // The boot-loader length counts everything behind itself, so the start and length bytes
        // come on top: 129 bytes read signed, 257 read unsigned.
        QCOMPARE(bootAnswerLimit(BootLenReading::Signed).bytes(), 2 + 127);
        QCOMPARE(bootAnswerLimit(BootLenReading::Unsigned).bytes(), 2 + 255);
        QVERIFY(!kRadioAnswerLimit.passedBy(kRadioAnswerLimit.bytes()));
        QVERIFY(kRadioAnswerLimit.passedBy(kRadioAnswerLimit.bytes() + 1));
        // 3 + 65535 would be 65538, so within() caps it at 65536.
        QCOMPARE(AnswerLimit::frame(3, 0xFFFF).within(1 << 16).bytes(), 1 << 16);
        // The parts add up to 9 bytes. stuffed(3) leaves 3 of them single and doubles the other 6,
        // which gives 15.
        QCOMPARE(AnswerLimit::frame(2, 5, 2).stuffed(3).bytes(), 3 + 2 * 6);
        // An answer of the longest body, every byte of it escaped, fits and parses.
        QByteArray frame = QByteArray::fromHex("c2860500") + char(kRadioMaxBody) + QByteArray(kRadioMaxBody, char(0xC1));
        // The CRC is taken over the plain frame, start byte included, and appended before
        // stuffing, since its own bytes may need an escape too.
        appendCrc16(frame, corvalde::crc16(frame));
        const QByteArray wire = stuffRadioFrame(frame);
        QVERIFY(wire.size() <= kRadioAnswerLimit.bytes());
        const RadioFrame f = parseRadioAnswer(wire, 6);
        QCOMPARE(int(f.result), 0);
        QCOMPARE(f.body, QByteArray(kRadioMaxBody, char(0xC1)));
        // The longest boot-loader answers of both readings fill their limits.
        for (const BootLenReading reading : {BootLenReading::Signed, BootLenReading::Unsigned}) {
            const int len = reading == BootLenReading::Signed ? 127 : 255;
            // The length covers code, payload and the two CRC bytes, hence len - 2 filler bytes,
            // the first of them read as the code. For 127 the frame has 2 + 125 + 2 = 129 bytes.
            QByteArray boot = QByteArray::fromHex("fa") + char(len) + QByteArray(len - 2, '\x07');
            // The boot-loader CRC starts at index 1, so the fa start byte is left out, unlike in
            // the radio frame.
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
        // The CRC of this frame ends in c1 and travels as c0 01, so one of the prefixes stops
        // right between an escape and its second byte.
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
        for (int n = 0; n <= frame.size(); ++n) {
            const QByteArray part = frame.left(n);
            const QString where = QStringLiteral("%1 of %2 bytes").arg(n).arg(frame.size());
            if (radio) {
                // 6 is the level the answer must carry; 86 and 06 in the second byte both match
                // it, 87 does not.
                const RadioFrame f = parseRadioAnswer(part, 6);
                // For a cut frame the flag alone is checked, since the result varies with the
                // place of the cut: no bytes give 2, a lone c2 gives 3, and a cut behind an escape
                // gives the stuffing error 1.
                if (n < frame.size())
                    QVERIFY2(f.incomplete, qPrintable(where + QStringLiteral(": %1").arg(int(f.result))));
                else
                    QVERIFY2(f.result == RadioParseResult::Ok && !f.incomplete, qPrintable(where));
            } else {
                for (const BootLenReading reading : {BootLenReading::Signed, BootLenReading::Unsigned}) {
                    const BootParseError e = parseBootFrame(part, reading).error;
                    if (n < frame.size())
                        QVERIFY2(e == BootParseError::Empty || e == BootParseError::Truncated, qPrintable(where));
                    else
                        QVERIFY2(e == BootParseError::None, qPrintable(where));
                }
            }
        }
    }
    // The flag says something apart from the error: code 1 comes with true when the bytes stop at
    // an escape inside an unfinished frame, and with false when a wrong pair has already arrived.
    void radioFrameParse_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("error");
        QTest::addColumn<bool>("incomplete");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("ok") << QByteArray::fromHex("c28605000500393002016cc5") << 0 << false
                            << QByteArray::fromHex("0039300201");
        // The echoed request starts with c1, so the parser goes on to the c2 behind it and reads
        // the answer from there.
        QTest::newRow("echo before") << QByteArray::fromHex("c1860000c28605000500393002016cc5") << 0 << false
                                     << QByteArray::fromHex("0039300201");
        // The length byte counts plain bytes: 02 stands for 00 c1, although the body takes three
        // bytes on the line.
        QTest::newRow("escape pair in the body") << QByteArray::fromHex("c20601000200c001ac74") << 0 << false
                                                 << QByteArray::fromHex("00c1");
        QTest::newRow("empty") << QByteArray() << 2 << true << QByteArray();
        QTest::newRow("only c2") << QByteArray::fromHex("c2") << 3 << true << QByteArray();
        QTest::newRow("no start") << QByteArray::fromHex("0102") << 4 << false << QByteArray();
        QTest::newRow("escape then 03") << QByteArray::fromHex("c28605c003") << 1 << false << QByteArray();
        QTest::newRow("bare c1") << QByteArray::fromHex("c286c1") << 1 << false << QByteArray();
        // A bare escape last is a stuffing error, whatever the frame before it.
        QTest::newRow("c2 c0") << QByteArray::fromHex("c2c0") << 1 << true << QByteArray();
        QTest::newRow("short frame, c0 last") << QByteArray::fromHex("c28600000500000" "0c0") << 1 << true << QByteArray();
        // The frame was already whole, so waiting for a byte behind the escape would not mend it
        // and the flag is false.
        QTest::newRow("whole frame, c0 last") << QByteArray::fromHex("c28605000500393002016cc5c0") << 1 << false
                                              << QByteArray();
        // The level in the header changed but the CRC did not, so error 5 instead of 8 shows that
        // the level is judged before the CRC.
        QTest::newRow("other level") << QByteArray::fromHex("c28705000500393002016cc5") << 5 << false << QByteArray();
        // Seven bytes are fewer than the smallest frame, 5 + 1 + 2 = 8, hence 3. The next row has
        // eight and gets past that, then fails with 6 because a body of 5 needs 12.
        QTest::newRow("cut body") << QByteArray::fromHex("c2860500050039") << 3 << true << QByteArray();
        QTest::newRow("announced more") << QByteArray::fromHex("c286050005003930") << 6 << true << QByteArray();
        QTest::newRow("len 0") << QByteArray::fromHex("c286050000003930") << 7 << false << QByteArray();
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
        QCOMPARE(f.body, body);
    }
    void radioRequestBuild()
    {
        // Relay search, and a body that needs stuffing.
        QCOMPARE(buildRadioRequest(0x86, 0, 0, QByteArray(1, 0x61)).toHex(), QByteArray("c18600000161b2d1"));
        const QByteArray stuffed = buildRadioRequest(0x06, 1, 0, QByteArray::fromHex("00c1"));
        QByteArray plain;
        QVERIFY(unstuffRadioFrame(stuffed, &plain));
        QCOMPARE(plain.left(7).toHex(), QByteArray("c1060100020" "0c1"));
        // Five header bytes and two body bytes put the stored CRC at index 7.
        QCOMPARE(storedCrc16(plain, 7), corvalde::crc16(plain.left(7)));
        QVERIFY(stuffed.contains(QByteArray::fromHex("c001")));
    }

    void bootFrameBuild()
    {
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
        // 252 payload bytes, the code and two CRC bytes make 255, the most one byte can count.
        QTest::newRow("boot, 252") << false << kBootMaxPayload << true;
        QTest::newRow("boot, 253") << false << kBootMaxPayload + 1 << false;
        QTest::newRow("boot, 300") << false << 300 << false;
    }
    void buildersRefuseWhatTheirLengthCannotHold()
    {
        QFETCH(bool, radio);
        QFETCH(int, size);
        QFETCH(bool, built);
        QByteArray body(size, '\0');
        // Neighbouring bytes differ, so a shifted body shows. At i = 64 the value is 0xC1, which
        // sends the longest radio body through stuffing as well.
        for (int i = 0; i < size; ++i)
            body[i] = char(i * 3 + 1);
        if (radio) {
            const QByteArray wire = buildRadioRequest(0x06, 1, 0, body);
            // A refusal is an empty array, and the slot ends there because there is no frame to
            // take apart.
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
            // Plain char may be signed, and without the quint8 a length of 255 would then read as
            // -1.
            QCOMPARE(int(quint8(frame.at(1))), size + 3);
            const BootFrame f = parseBootFrame(frame, BootLenReading::Unsigned);
            QCOMPARE(int(f.error), 0);
            QCOMPARE(f.payload, body);
        }
    }
    // In rows with an error the code and payload columns are fillers: bootFrameParse() compares
    // them when the error is 0.
    void bootFrameParse_data()
    {
        QTest::addColumn<bool>("signedLen"); // else LEN is read unsigned
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("payload");
        // Puts the reading in front of the name, because the shared rows are added once per
        // reading and need distinct tags. It fills the first column, and the caller streams the
        // other four in column order.
        const auto row = [](bool signedLen, const char *name) -> QTestData & {
            const QString tag = QStringLiteral("%1, %2").arg(QLatin1String(signedLen ? "signed" : "unsigned"),
                                                            QLatin1String(name));
            return QTest::newRow(qPrintable(tag)) << signedLen;
        };
        // The answers both readings agree on.
        for (const bool s : {true, false}) {
            row(s, "accepted") << QByteArray::fromHex("fa0300d0da") << 0 << 0 << QByteArray();
            row(s, "noise before") << QByteArray::fromHex("1122fa0300d0da") << 0 << 0 << QByteArray();
            row(s, "noise after") << QByteArray::fromHex("fa0300d0da33") << 0 << 0 << QByteArray();
            row(s, "complete") << QByteArray::fromHex("fa0302c2f9") << 0 << 2 << QByteArray();
            // Requests and answers both start with fa, so the first frame is the one returned:
            // with an echo in front, the code is the echoed 2 and not the 0 of the answer.
            row(s, "echo first") << QByteArray::fromHex("fa0302c2f9fa0300d0da") << 0 << 2 << QByteArray();
            row(s, "block size") << QByteArray::fromHex("fa0403403e32") << 0 << 3 << QByteArray::fromHex("40");
            row(s, "bad crc") << QByteArray::fromHex("fa0300d0db") << 8 << 0 << QByteArray();
            // A length of 0 is refused as 7, while a length of 2 with nothing behind it counts as
            // cut, 6.
            row(s, "len 0") << QByteArray::fromHex("fa00") << 7 << 0 << QByteArray();
            row(s, "len 2, cut") << QByteArray::fromHex("fa02") << 6 << 0 << QByteArray();
            row(s, "lone fa") << QByteArray::fromHex("fa") << 6 << 0 << QByteArray();
            row(s, "no start") << QByteArray::fromHex("0102") << 4 << 0 << QByteArray();
            row(s, "empty") << QByteArray() << 2 << 0 << QByteArray();
            row(s, "cut before crc") << QByteArray::fromHex("fa0300d0") << 6 << 0 << QByteArray();
        }
        // LEN 0x80: a negative length, or one the four bytes do not hold.
        row(true, "len 0x80") << QByteArray::fromHex("fa800102") << 7 << 0 << QByteArray();
        // Read unsigned, 0x80 announces 128 bytes behind the length byte and two are there; read
        // signed it is -128.
        row(false, "len 0x80, cut") << QByteArray::fromHex("fa800102") << 6 << 0 << QByteArray();
        // n bytes of a plain pattern, and a frame of head and body sealed with its CRC.
        const auto pattern = [](int n, int step, int first) {
            QByteArray bytes(n, '\0');
            for (int i = 0; i < n; ++i)
                bytes[i] = char(i * step + first);
            return bytes;
        };
        // The head is hex text for start byte, length and code. The length is not computed here,
        // so it has to be the size of the body plus 3.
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
        QByteArray frame = sealed("fa8405", block);
        // 0x84 is 132: the code 05, 129 payload bytes and two CRC bytes. Signed it is -124, hence
        // the 7 in the next row.
        row(false, "len 132") << frame << 0 << 5 << block;
        row(true, "len 132") << frame << 7 << 0 << QByteArray();
        // The rows above hold their own copy, so flipping the lowest bit of the last CRC byte
        // affects the rows from here on. The cut row drops that byte again, so it reports 6 and
        // not 8.
        frame[frame.size() - 1] = char(frame.at(frame.size() - 1) ^ 0x01);
        row(false, "len 132, bad crc") << frame << 8 << 0 << QByteArray();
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
        if (error == 0) {
            QCOMPARE(int(f.code), code);
            QCOMPARE(f.payload, payload);
        }
    }
};

// The class with Q_OBJECT is declared in this .cpp, so the generated .moc has to be included after
// it, or its meta-object is missing at link time.
CORVALDE_TEST_MAIN(TestCommonCoreFrames)
#include "tst_common_core_frames.moc"
