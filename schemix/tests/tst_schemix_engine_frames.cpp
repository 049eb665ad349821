/*
 * Qt Test suite for the packet engine: it builds request frames, parses answer frames, and checks
 * the number helpers, the Message life cycle and the texts made from messages. Requests go from a
 * Message through the writer's createPacket(), which gives the plain frame with its CRC, and then
 * encodePacket(), which gives the bytes for the line. Answers go the other way: a reader is reset,
 * given a Message, and fed chunks until it fills in the answer fields. Three protocol bindings
 * share this path but differ in framing, length limits and escapes, so many tests run the same
 * steps with another binding.
 */
#include "schemix/engine/commandcodes.h"
#include "schemix/engine/message.h"
#include "schemix/engine/messageprotocol.h"
#include "schemix/engine/nametables.h"
#include "schemix/engine/protocol.h"
#include "testing/support/testmain.h"

using cc::Bytes;
using cc::Message;
using cc::MessagePtr;
using cc::MessageProtocol;

namespace {
// Test data is kept as hex text, so a zero byte in a payload cannot end the C string early; an
// empty string gives empty bytes.
Bytes hexBytes(const char *hex)
{
    return cc::toBytes(QByteArray::fromHex(hex));
}

// Each call builds a new binding with a new protocol object. Tests that feed a reader therefore
// keep the binding in a local variable, and messageOperations() uses a second call to get a
// binding that is alike but not identical.
std::shared_ptr<MessageProtocol> radio()
{
    return std::make_shared<MessageProtocol>(std::make_shared<cc::TessivaRkProtocol>());
}

// The second family of the tests: its frames have 39 where the radio frames have 06, and its
// length byte is read unsigned.
std::shared_ptr<MessageProtocol> halvex()
{
    return std::make_shared<MessageProtocol>(std::make_shared<cc::Halvex_Protocol>());
}

// Boot loader frames start with FA instead of C1 or C2 and are not escaped.
std::shared_ptr<MessageProtocol> boot()
{
    return std::make_shared<MessageProtocol>(std::make_shared<cc::TessivaRkBootloadProtocol>());
}

// Builds a message without attaching a binding, so the protocol byte is set by hand. In the radio
// frames 0x80 then shows up as the fourth byte; the second family's frame in halvexRequest() has
// 00 there in spite of it.
MessagePtr request(quint8 kind, quint8 address, quint8 channelClass = 0, quint8 number = 0,
                   const char *data = "")
{
    auto m = std::make_shared<Message>();
    m->setKind(kind);
    m->setCoordinatorNumber(address);
    m->setChannelAddress(channelClass, number);
    m->setRequestData(hexBytes(data));
    m->setProtocolByte(0x80);
    return m;
}

// The order matters: createPacket() puts the CRC over the plain bytes, and encodePacket() then
// escapes the finished frame, CRC included. Tests that look at lengths or at the CRC call
// createPacket() alone, since escaping can lengthen the frame.
QByteArray wire(const std::shared_ptr<MessageProtocol> &binding, const Message &m)
{
    return binding->writer()->encodePacket(binding->writer()->createPacket(m));
}

// Feeds the chunks one by one; the results of each call.
QList<bool> feed(cc::PacketReader &reader, const QList<QByteArray> &chunks)
{
    // One result per chunk is kept, so a test can tell in which call the reader accepted, not just
    // that it did in the end.
    QList<bool> results;
    for (const QByteArray &chunk : chunks)
        results.append(reader.appendData(chunk));
    return results;
}
} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data only fills the table
// for its namesake, which then runs once per row, and QFETCH reads a column by name and type, so
// both must match addColumn().
class TestSchemixEngineFrames : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this once before the other tests. The meta type lookups at the end of
    // messageOperations() depend on this registration.
    void initTestCase() { cc::registerEngineMetaTypes(); }

    void radioRequest_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("address");
        QTest::addColumn<int>("channelClass");
        QTest::addColumn<int>("number");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QByteArray>("expected");
        // Layout of a radio request: C1, 06, address 05, protocol byte 80, length 01, command 60,
        // then the CRC, low byte first. The length counts what stands between itself and the CRC.
        QTest::newRow("coordinator id") << 4 << 5 << 0 << 0 << QByteArray() << QByteArray("c10605800160d528");
        // With channel class 0 the command 15 is preceded by 7F, which makes the length 4: 7F 15
        // FF FF. The FF bytes go out unescaped.
        QTest::newRow("busy channels, class 0") << 7 << 1 << 0x00 << 0 << QByteArray("ffff")
                                                << QByteArray("c1060180047f15ffffab2f");
        // With class 0x20 the class is merged into the command byte, 0x15 | 0x20 = 0x35, and no 7F
        // is sent, so the length drops to 3.
        QTest::newRow("busy channels, class 0x20") << 7 << 1 << 0x20 << 0 << QByteArray("ffff")
                                                   << QByteArray("c10601800335fffff5ef");
        QTest::newRow("CRC byte C1 is stuffed") << 4 << 14 << 0 << 0 << QByteArray()
                                                << QByteArray("c1060e800160c000e8");
        // The channel number is put between the first data byte and the rest: data 69 01 with
        // number 2 becomes 69 02 01.
        QTest::newRow("getter of a sensor channel") << 0 << 3 << 0x10 << 2 << QByteArray("6901")
                                                    << QByteArray("c1060380036902016213");
    }
    void radioRequest()
    {
        QFETCH(int, kind);
        QFETCH(int, address);
        QFETCH(int, channelClass);
        QFETCH(int, number);
        QFETCH(QByteArray, data);
        QFETCH(QByteArray, expected);
        const MessagePtr m = request(quint8(kind), quint8(address), quint8(channelClass), quint8(number),
                                     data.constData());
        // Decoding and encoding the expected text again makes the comparison independent of the
        // letter case in the table; on failure both sides print as readable hex.
        QCOMPARE(wire(radio(), *m).toHex(), QByteArray::fromHex(expected).toHex());
    }

    void radioRequestBodies_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QByteArray>("body"); // the frame without its CRC
        // The trailing 00 is counted in the length, 7F 0A 00 being 3 bytes, although the request
        // has no data of its own.
        QTest::newRow("power query carries 00") << 17 << QByteArray() << QByteArray("c1060180037f0a00");
        // This kind gets no start byte, address or length: the data is the frame, and just the CRC
        // is added. The C1 in it is plain here because the test stops before encodePacket().
        QTest::newRow("user package: raw bytes") << 21 << QByteArray("0102c1") << QByteArray("0102c1");
        // The second byte is 86 instead of the usual 06; the rest of the head stays the same.
        QTest::newRow("relay check on level 86") << 3 << QByteArray() << QByteArray("c18601800161");
        // An unknown kind still gives a well-formed frame, with command code 0 after the 7F,
        // rather than an empty one. An empty frame is the sign of a refused request.
        QTest::newRow("unknown kind: code 0") << 30 << QByteArray() << QByteArray("c1060180027f00");
        QTest::newRow("empty setter: code 0") << 1 << QByteArray() << QByteArray("c1060180037f0000");
    }
    void radioRequestBodies()
    {
        QFETCH(int, kind);
        QFETCH(QByteArray, data);
        QFETCH(QByteArray, body);
        const MessagePtr m = request(quint8(kind), 1, 0, 0, data.constData());
        const QByteArray frame = radio()->writer()->createPacket(*m);
        const QByteArray plain = QByteArray::fromHex(body);
        // The last two bytes are the CRC; it is checked separately below, so the table can list
        // bodies without it.
        QCOMPARE(frame.left(frame.size() - 2).toHex(), plain.toHex());
        // Low byte first. The quint8 casts keep bytes from 0x80 up from being sign-extended, and
        // the shift binds tighter than the OR, so only the last byte is moved up.
        const quint16 crc = quint16(quint8(frame.at(frame.size() - 2)) | quint8(frame.at(frame.size() - 1)) << 8);
        QCOMPARE(crc, corvaldeCrc(plain));
    }

    // A request whose length byte would pass what its family reads is
    // refused (no frame); the longest one is built.
    void requestsWithinTheirLengthByte_data()
    {
        QTest::addColumn<bool>("second"); // the second family, else the radio family
        QTest::addColumn<int>("dataBytes");
        QTest::addColumn<bool>("built");
        // Kind 4 carries its command byte, kind 29 its command: L is one more than the data.
        QTest::newRow("radio, L 127") << false << 126 << true;
        QTest::newRow("radio, L 128") << false << 127 << false;
        // Here the length byte is unsigned, so the limit is 255: 254 data bytes and the command
        // byte. One more would wrap to 0 in a single byte.
        QTest::newRow("second family, L 255") << true << 254 << true;
        QTest::newRow("second family, L 256") << true << 255 << false;
    }
    void requestsWithinTheirLengthByte()
    {
        QFETCH(bool, second);
        QFETCH(int, dataBytes);
        QFETCH(bool, built);
        // The temporary hex text lives until the end of the full expression, and request() has
        // converted it to bytes by then, so passing its raw pointer is valid.
        const MessagePtr m = request(second ? 29 : 4, 1, 0x20, 0, QByteArray(dataBytes, '\x5a').toHex().constData());
        const auto binding = second ? halvex() : radio();
        const QByteArray frame = binding->writer()->createPacket(*m);
        // An empty array is how the writer reports a refusal, so a caller has to test for it
        // before sending.
        QCOMPARE(frame.isEmpty(), !built);
        if (built) {
            // Five head bytes, the command byte, the data and two CRC bytes: 126 data bytes give a
            // frame of 134. This holds for the plain frame only, not for the escaped one.
            QCOMPARE(frame.size(), 5 + dataBytes + 1 + 2);
            // The cast to quint8 is needed for the second family: a length of 255 would otherwise
            // read as -1 where char is signed.
            QCOMPARE(int(quint8(frame.at(4))), dataBytes + 1);
        }
    }

    // The address 7 given to the message does not reach the wire: the third byte is 01. The length
    // 04 covers the command 13 and the three data bytes.
    void halvexRequest()
    {
        const MessagePtr m = request(29, 7, 0x20, 3, "010101");
        QCOMPARE(wire(halvex(), *m).toHex(), QByteArray("c13901000413010101fe66"));
    }

    void bootRequest_data()
    {
        // The frame column already holds the start byte, the length and the command; the writer
        // adds just the CRC. The length counts what follows it, CRC included: in FA 03 02 C2 F9 it
        // is 3, for 02 C2 F9.
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QByteArray>("expected");
        // The CRC of this frame contains C2, a start byte of the other families, and it goes out
        // as it is.
        QTest::newRow("command 2") << QByteArray("fa0302") << QByteArray("fa0302c2f9");
        QTest::newRow("command 3") << QByteArray("fa0303") << QByteArray("fa03034be8");
        QTest::newRow("command 1") << QByteArray("fa0301") << QByteArray("fa030159cb");
        // An argument raises the length by one: 04 covers 05, 02 and the two CRC bytes.
        QTest::newRow("command 5 with an argument") << QByteArray("fa040502") << QByteArray("fa040502f807");
    }
    void bootRequest()
    {
        QFETCH(QByteArray, frame);
        QFETCH(QByteArray, expected);
        const MessagePtr m = request(20, 0, 0, 0, frame.constData());
        QCOMPARE(wire(boot(), *m).toHex(), expected);
    }

    void bcd_data()
    {
        QTest::addColumn<int>("value");
        // The mask is the sign bit in the first byte, and minimum is the least number of bytes to
        // produce. So -5 becomes 80 05: the sign, filled up to two bytes.
        QTest::addColumn<int>("mask");
        QTest::addColumn<int>("minimum");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("-5") << -5 << 0x80 << 2 << QByteArray("8005");
        QTest::newRow("123") << 123 << 0x80 << 2 << QByteArray("0123");
        // 1234 packs to 12 34, whose first high nibble is a digit and would collide with the sign.
        // An extra 00 byte therefore goes in front, while 123 fits as 01 23 without one.
        QTest::newRow("high nibble in use: a sign byte in front") << 1234 << 0x80 << 2 << QByteArray("001234");
        QTest::newRow("no mask, no sign byte") << 1234 << 0 << 0 << QByteArray("1234");
        QTest::newRow("0: only the fill") << 0 << 0x80 << 2 << QByteArray("0000");
    }
    void bcd()
    {
        QFETCH(int, value);
        QFETCH(int, mask);
        QFETCH(int, minimum);
        QFETCH(QByteArray, bytes);
        const Bytes packed = cc::intToBcd(value, quint8(mask), minimum);
        QCOMPARE(cc::toByteArray(packed).toHex(), bytes);
        if (mask) // without a sign byte the first byte's high nibble is lost again
            QCOMPARE(cc::bcdToInt(packed, quint8(mask)), value);
    }

    void bcdToIntRules()
    {
        QCOMPARE(cc::bcdToInt({}, 0x80), 0);
        // 81 gives the sign and the digit 1, 25 gives two more digits: 125, then negated.
        QCOMPARE(cc::bcdToInt(hexBytes("8125"), 0x80), -125); // the high nibble of byte 0 is the sign only
        // Decoding does not validate digits: 0A is 0 * 10 + 10. Code that needs strict BCD has to
        // check the nibbles before calling.
        QCOMPARE(cc::bcdToInt(hexBytes("0a"), 0x80), 10);     // nibbles above 9 as they are
    }

    void bits()
    {
        // Both limits are bit numbers and both are included: 0x5A is 01011010, and its bits 6 to 4
        // are 101, which is 5.
        QCOMPARE(cc::extractBits(0x5A, 4, 6), quint8(5));
        QCOMPARE(cc::extractBits(0xFF, 0, 7), quint8(0xFF));
        // A span past bit 7 gives 0 instead of being cut to the byte, so 0 here does not have to
        // mean that the bits were clear.
        QCOMPARE(cc::extractBits(0xFF, 0, 8), quint8(0));
        QCOMPARE(cc::extractBits(0xFF, 3, 2), quint8(0)); // the span taken unsigned
        // The class is not simply copied into the command byte: 0x40 maps to bit 7 and 0x50 to bit
        // 0.
        QCOMPARE(cc::classCommandBits(0x40), quint8(0x80));
        QCOMPARE(cc::classCommandBits(0x50), quint8(0x01));
        QCOMPARE(cc::commandCode(27), quint8(0x1E));
        // A kind without a code of its own yields 0, the same code that the unknown kind carries
        // in radioRequestBodies().
        QCOMPARE(cc::commandCode(20), quint8(0));
    }

    void radioAnswer_data()
    {
        QTest::addColumn<int>("address");
        QTest::addColumn<QList<QByteArray>>("chunks");
        QTest::addColumn<QList<bool>>("results");
        // Reader states as these rows show them: 0 when no candidate frame was found, 1 when a
        // frame was accepted, 2 when a candidate was found but not taken, be it cut, damaged or
        // for another address.
        QTest::addColumn<int>("state");
        QTest::addColumn<QByteArray>("payload");
        // C2, 06, address 05, 80, length 03, status 00, payload 12 34, then the CRC. The length
        // counts the status byte with the payload.
        const QByteArray frame = QByteArray::fromHex("c206058003001234a4eb");
        QTest::newRow("whole") << 5 << QList<QByteArray>{frame} << QList<bool>{true} << 1 << QByteArray("1234");
        // The first C2 opens a candidate that cannot hold. The reader has to go on to a later C2
        // instead of giving up, or noise before an answer would lose the answer.
        QTest::newRow("after garbage holding C2")
            << 5 << QList<QByteArray>{QByteArray::fromHex("17c20699") + frame} << QList<bool>{true} << 1
            << QByteArray("1234");
        // Bytes are collected across calls. The cuts fall inside the head and right after the
        // first payload byte, so no chunk is a frame by itself.
        QTest::newRow("in chunks: only the last accepts")
            << 5 << QList<QByteArray>{frame.left(3), frame.mid(3, 4), frame.mid(7)}
            << QList<bool>{false, false, true} << 1 << QByteArray("1234");
        QTest::newRow("another address is ignored") << 6 << QList<QByteArray>{frame} << QList<bool>{false} << 2
                                                    << QByteArray();
        // A message with coordinator number 0 accepts an answer from another address; the sender
        // is then read from answerCoordinator(), which is 5 here.
        QTest::newRow("address 0 takes any") << 0 << QList<QByteArray>{frame} << QList<bool>{true} << 1
                                             << QByteArray("1234");
        QTest::newRow("no C2: nothing") << 5 << QList<QByteArray>{QByteArray::fromHex("0102")} << QList<bool>{false}
                                        << 0 << QByteArray();
        QTest::newRow("wrong CRC") << 5 << QList<QByteArray>{QByteArray::fromHex("c206058003001234a4ec")}
                                   << QList<bool>{false} << 2 << QByteArray();
        QTest::newRow("cut frame") << 5 << QList<QByteArray>{frame.left(8)} << QList<bool>{false} << 2
                                   << QByteArray();
        QTest::newRow("trailing C0") << 5 << QList<QByteArray>{QByteArray::fromHex("c2060580030012c0")}
                                     << QList<bool>{false} << 2 << QByteArray();
        // A length of 0 leaves no room for the status byte, so the radio family refuses it. The
        // second family accepts such a frame, see halvexAnswer().
        QTest::newRow("length 0") << 5 << QList<QByteArray>{QByteArray::fromHex("c2060580000000000000")}
                                  << QList<bool>{false} << 2 << QByteArray();
        // 0x90 read as a signed byte is -112. It must be refused before it is used as a size or an
        // offset.
        QTest::newRow("negative length") << 5 << QList<QByteArray>{QByteArray::fromHex("c20605809000")}
                                         << QList<bool>{false} << 2 << QByteArray();
        QTest::newRow("length past the bytes") << 5 << QList<QByteArray>{QByteArray::fromHex("c20605807f0012")}
                                               << QList<bool>{false} << 2 << QByteArray();
    }
    void radioAnswer()
    {
        QFETCH(int, address);
        QFETCH(QList<QByteArray>, chunks);
        QFETCH(QList<bool>, results);
        QFETCH(int, state);
        QFETCH(QByteArray, payload);
        // The local keeps the binding alive for as long as the reference to its reader is in use.
        const auto binding = radio();
        Message m;
        m.setCoordinatorNumber(quint8(address));
        cc::PacketReader &reader = *binding->reader();
        // The reader tests reset first and set the message second; without a message the reader
        // takes no bytes, as emptyChunkChangesNothing() shows.
        reader.reset();
        reader.setMessage(&m);
        QCOMPARE(feed(reader, chunks), results);
        QCOMPARE(reader.state(), state);
        QCOMPARE(cc::toByteArray(m.answerData()).toHex(), payload);
        if (state == 1) {
            QCOMPARE(m.answerCode(), quint8(0));
            QCOMPARE(m.answerCoordinator(), quint8(5));
            QCOMPARE(reader.packetBuffer().toHex(), QByteArray("c206058003001234a4eb"));
        } else {
            // 13 is the answer code of a fresh Message, so a candidate that is not accepted leaves
            // no status behind in it.
            QCOMPARE(m.answerCode(), quint8(13));
        }
    }

    void radioAnswerUnstuffs()
    {
        // Status 0B and payload C1, which travels as C0 01; the CRC is over the plain frame.
        QByteArray full = QByteArray::fromHex("c2060580020bc1");
        const quint16 crc = corvaldeCrc(full);
        // The CRC is appended low byte first, before escaping, because the writer escapes the CRC
        // bytes as well.
        full.append(char(crc & 0xFF));
        full.append(char(crc >> 8));
        const auto binding = radio();
        const QByteArray stuffed = binding->writer()->encodePacket(full);
        // Makes sure that the input really contains an escape; without it the test could pass on a
        // frame that never exercises the unescaping.
        QVERIFY(stuffed.contains(QByteArray::fromHex("0bc001")));
        Message m;
        m.setCoordinatorNumber(5);
        cc::PacketReader &reader = *binding->reader();
        reader.reset();
        reader.setMessage(&m);
        QVERIFY(reader.appendData(stuffed));
        QCOMPARE(m.answerCode(), quint8(0x0B));
        QCOMPARE(cc::toByteArray(m.answerData()).toHex(), QByteArray("c1"));
        // The two buffers hold different forms: packetBuffer() the unescaped frame with its CRC,
        // receiveBuffer() the bytes as they came in.
        QCOMPARE(reader.packetBuffer(), full);
        QCOMPARE(reader.receiveBuffer(), stuffed);
    }

    // The escapes no sender writes, as each family's reader takes them: 0xC0 b
    // stands for (b + 0xC0) modulo 256; an escape last refuses the radio
    // family's candidate and stays in the second family's.
    void answerEscapes_data()
    {
        QTest::addColumn<bool>("second");
        QTest::addColumn<QByteArray>("frame"); // plain, its CRC appended below
        QTest::addColumn<QByteArray>("tail");  // stuffed as it is, after the frame's wire form
        QTest::addColumn<QByteArray>("replace"); // the payload's wire bytes, stuffed by hand
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QByteArray>("payload");
        QTest::newRow("radio, C0 05 is C5") << false << QByteArray("c2060580020bc5") << QByteArray() << QByteArray("c005")
                                            << true << QByteArray("c5");
        // 0xC0 + 0xC0 is 0x180, of which the low byte 0x80 remains. The sum has to be cut to 8
        // bits.
        QTest::newRow("radio, C0 C0 is 80") << false << QByteArray("c2060580020b80") << QByteArray() << QByteArray("c0c0")
                                            << true << QByteArray("80");
        QTest::newRow("radio, escape last") << false << QByteArray("c2060580020b11") << QByteArray("c0") << QByteArray()
                                            << false << QByteArray();
        QTest::newRow("second family, C0 05 is C5") << true << QByteArray("c239010001c5") << QByteArray()
                                                    << QByteArray("c005") << true << QByteArray("c5");
        QTest::newRow("second family, escape last") << true << QByteArray("c239010001aa") << QByteArray("c0")
                                                    << QByteArray() << true << QByteArray("aa");
    }
    void answerEscapes()
    {
        QFETCH(bool, second);
        QFETCH(QByteArray, frame);
        QFETCH(QByteArray, tail);
        QFETCH(QByteArray, replace);
        QFETCH(bool, accepted);
        QFETCH(QByteArray, payload);
        QByteArray plain = QByteArray::fromHex(frame);
        const quint16 crc = corvaldeCrc(plain);
        plain.append(char(crc & 0xFF));
        plain.append(char(crc >> 8));
        const auto binding = second ? halvex() : radio();
        // This local hides the helper function of the same name for the rest of the method.
        QByteArray wire = binding->writer()->encodePacket(plain);
        if (!replace.isEmpty()) {
            // The last payload byte, written as a pair no sender makes of it.
            const int at = plain.size() - 3;
            // The index was counted in the plain frame but is used in the escaped one. An escape
            // earlier in the frame would shift the positions, so this fails the row instead of
            // replacing the wrong byte.
            QVERIFY(quint8(wire.at(at)) == quint8(plain.at(at)) && !plain.left(at + 1).mid(1).contains(char(0xC0)));
            // Only the wire form changes. The CRC still matches, since it was computed over the
            // plain byte that the pair stands for.
            wire = wire.left(at) + QByteArray::fromHex(replace) + wire.mid(at + 1);
        }
        wire += QByteArray::fromHex(tail);
        Message m;
        m.setCoordinatorNumber(5);
        cc::PacketReader &reader = *binding->reader();
        reader.reset();
        reader.setMessage(&m);
        QCOMPARE(reader.appendData(wire), accepted);
        QCOMPARE(reader.state(), accepted ? 1 : 2);
        QCOMPARE(cc::toByteArray(m.answerData()).toHex(), payload);
        if (accepted)
            QCOMPARE(reader.packetBuffer().toHex(), plain.toHex());
    }

    // The longest answer each reader takes, on the line: LEN read signed
    // (the radio family) or unsigned, the frame after its start in escape
    // pairs; the boot loader's N bytes unstuffed.
    void answerLimits()
    {
        // The start byte is not escaped and counts once; the other 133 bytes of the longest frame
        // may each take two, so the limit is 1 + 266 = 267.
        QCOMPARE(radio()->reader()->answerLimit().bytes(), 1 + 2 * (5 + 127 + 2 - 1));
        // The same sum with a length of 255: 261 bytes after the start, at most two each, plus the
        // start byte, gives 523.
        QCOMPARE(halvex()->reader()->answerLimit().bytes(), 1 + 2 * (5 + 255 + 2 - 1));
        // The start byte and the length byte, then up to 255 bytes counted by the length, CRC
        // included: 257.
        QCOMPARE(boot()->reader()->answerLimit().bytes(), 2 + 255);
    }

    void emptyChunkChangesNothing()
    {
        const auto binding = radio();
        Message m;
        cc::PacketReader &reader = *binding->reader();
        reader.reset();
        // True with state 0: the return value alone does not prove that an answer has arrived, so
        // a caller has to look at state() too.
        QVERIFY(reader.appendData(QByteArray::fromHex("c2"))); // no message: nothing taken
        QCOMPARE(reader.state(), 0);
        reader.setMessage(&m);
        // An empty chunk also returns true and leaves the state at 0, even with a message set.
        QVERIFY(reader.appendData(QByteArray()));
        QCOMPARE(reader.state(), 0);
        QVERIFY(reader.receiveBuffer().isEmpty());
    }

    void halvexAnswer()
    {
        const auto binding = halvex();
        Message m;
        m.setCoordinatorNumber(9); // not checked
        QByteArray frame = QByteArray::fromHex("c2390100");
        // The length byte is 0: this frame has no payload at all and is still a valid answer in
        // this family.
        frame.append(char(0));
        const quint16 crc = corvaldeCrc(frame);
        frame.append(char(crc & 0xFF));
        frame.append(char(crc >> 8));
        cc::PacketReader &reader = *binding->reader();
        reader.reset();
        reader.setMessage(&m);
        QVERIFY(reader.appendData(binding->writer()->encodePacket(frame)));
        QCOMPARE(reader.state(), 1);
        // The frame has no status byte to take a code from; an accepted answer reports 0xFF, which
        // messageResultText() shows as Halvex_OK.
        QCOMPARE(m.answerCode(), quint8(0xFF));
        QVERIFY(m.answerData().empty());
        // The number comes from the third byte of the frame, not from the 9 set in the message.
        QCOMPARE(m.answerCoordinator(), quint8(1));
    }

    void halvexAnswerPayload()
    {
        const auto binding = halvex();
        Message m;
        QByteArray frame = QByteArray::fromHex("c2390100021301");
        const quint16 crc = corvaldeCrc(frame);
        frame.append(char(crc & 0xFF));
        frame.append(char(crc >> 8));
        cc::PacketReader &reader = *binding->reader();
        reader.reset();
        reader.setMessage(&m);
        // The frame is fed without encodePacket(), which works only while no byte after the start
        // is C0. If the payload is changed and its CRC comes to contain one, the frame has to be
        // encoded first.
        QVERIFY(!reader.appendData(frame.left(4)));
        QVERIFY(reader.appendData(frame.mid(4)));
        // Both bytes counted by the length are payload. The radio family would have split off the
        // first one as the status.
        QCOMPARE(cc::toByteArray(m.answerData()).toHex(), QByteArray("1301"));
    }

    void bootAnswer_data()
    {
        QTest::addColumn<QList<QByteArray>>("chunks");
        QTest::addColumn<QList<bool>>("results");
        QTest::addColumn<int>("state");
        // In rows with result 13 and bootStatus 16 both columns equal the values of a fresh
        // Message, so the reader has reported nothing for them.
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("bootStatus");
        QTest::addColumn<QByteArray>("answer");
        // FA, the length 05, then five bytes: three zeros and the CRC. The answer handed on is the
        // whole frame with start and CRC, unlike the radio family, which hands on the payload
        // alone.
        QTest::newRow("good") << QList<QByteArray>{QByteArray::fromHex("fa05000000766d")} << QList<bool>{true} << 1
                              << 0 << 0 << QByteArray("fa05000000766d");
        QTest::newRow("good in chunks")
            << QList<QByteArray>{QByteArray::fromHex("fa"), QByteArray::fromHex("050000"), QByteArray::fromHex("00766d")}
            << QList<bool>{false, false, true} << 1 << 0 << 0 << QByteArray("fa05000000766d");
        // A length of 2 would cover the CRC alone. Further bytes do not help, so the second chunk
        // is refused as well.
        QTest::newRow("length 2 never completes")
            << QList<QByteArray>{QByteArray::fromHex("fa02000000766d"), QByteArray::fromHex("0000")}
            << QList<bool>{false, false} << 2 << 13 << 16 << QByteArray();
        // Unlike the incomplete rows, a CRC error does change the message: the result becomes 1
        // and the status 0.
        QTest::newRow("bad CRC") << QList<QByteArray>{QByteArray::fromHex("fa05000000766e")} << QList<bool>{false}
                                 << 2 << 1 << 0 << QByteArray();
        // The length is known and promises seven bytes in all, but three have come. The state
        // stays 0 and the result is 7, the code that messageResultText() shows as in progress.
        QTest::newRow("short") << QList<QByteArray>{QByteArray::fromHex("fa0502")} << QList<bool>{false} << 0 << 7
                               << 15 << QByteArray();
        QTest::newRow("one byte") << QList<QByteArray>{QByteArray::fromHex("fa")} << QList<bool>{false} << 2 << 13
                                  << 16 << QByteArray();
    }
    void bootAnswer()
    {
        QFETCH(QList<QByteArray>, chunks);
        QFETCH(QList<bool>, results);
        QFETCH(int, state);
        QFETCH(int, result);
        QFETCH(int, bootStatus);
        QFETCH(QByteArray, answer);
        const auto binding = boot();
        Message m;
        m.setCoordinatorNumber(3);
        cc::PacketReader &reader = *binding->reader();
        reader.reset();
        reader.setMessage(&m);
        // Checked before anything is fed: the answer's coordinator already equals the message's
        // own number, and the boot frames here show no address that could supply it.
        QCOMPARE(m.answerCoordinator(), quint8(3));
        QCOMPARE(feed(reader, chunks), results);
        QCOMPARE(reader.state(), state);
        QCOMPARE(int(m.answerCode()), result);
        QCOMPARE(int(m.handledAnswerCode()), bootStatus);
        QCOMPARE(cc::toByteArray(m.answerData()).toHex(), answer);
    }

    void bindings()
    {
        const auto binding = radio();
        QCOMPARE(binding->baudRate(), 57600);
        QCOMPARE(binding->answerTimeout(), 100); // the reader's own
        QCOMPARE(binding->byteTimeout(), 100);
        // The protocol's name is not its class name; code that compares names has to use this
        // text.
        QCOMPARE(binding->protocol()->name(), QStringLiteral("MorvaneRk"));
        QCOMPARE(binding->protocol()->protocolByte(), quint8(0x80));
        QCOMPARE(halvex()->protocol()->name(), QStringLiteral("Halvex"));
        QVERIFY(boot()->protocol()->name().isEmpty());
        // A binding may be made without a protocol. Its answer timeout is 20 at first and becomes
        // 100 once the baud rate is set to 9600.
        MessageProtocol none(nullptr);
        QCOMPARE(none.answerTimeout(), 20);
        none.setBaudRate(9600);
        QCOMPARE(none.answerTimeout(), 100);
    }

    void messageOperations()
    {
        auto binding = radio();
        Message a;
        QCOMPARE(a.kind(), quint8(34));
        QCOMPARE(a.coordinatorNumber(), quint8(0xFF));
        QCOMPARE(a.answerCode(), quint8(13));
        QCOMPARE(a.handledAnswerCode(), quint8(16));
        QCOMPARE(a.waitTime(), quint8(100));
        QCOMPARE(a.repeatsLeft(), qint8(3));
        // A fresh message counts as awaiting and as failed at once, so isFailed() alone does not
        // tell a refused request from one that has not been answered yet.
        QVERIFY(a.awaitingAnswer());
        QVERIFY(a.isFailed());
        a.setProtocolBinding(binding);
        a.setKind(4);
        a.setRequestData(hexBytes("01"));
        a.setAnswerData(hexBytes("0203"));
        a.setAnswerCode(7);
        // Code 7 means in progress, which is not a failure.
        QVERIFY(!a.isFailed());

        Message b;
        b.assign(a);
        QCOMPARE(a.handledAnswerCode(), quint8(7));
        QCOMPARE(b.handledAnswerCode(), quint8(7));
        QVERIFY(b == a);
        b.setWaitTime(200);
        b.setTimestamp(QDateTime::currentDateTime().addDays(1));
        QVERIFY(b == a); // priority and time take no part
        // radio() makes a new binding with the same settings. The messages still differ, so
        // comparing them works only when both hold the same binding object.
        b.setProtocolBinding(radio());
        QVERIFY(b != a); // the binding is compared by identity

        // The answer moves to previousAnswer(), and the binding and the protocol byte are dropped.
        // Code that still needs the binding has to keep its own pointer, as the local does here.
        a.prepareResend();
        QCOMPARE(cc::toByteArray(a.previousAnswer()).toHex(), QByteArray("0203"));
        QVERIFY(a.answerData().empty());
        QVERIFY(!a.protocolBinding());
        QCOMPARE(a.protocolByte(), quint8(0));
        QVERIFY(a.hasPreviousAnswer());
        // A repeat uses up one attempt, 3 to 2, whereas prepareSend() below starts over with 3.
        a.prepareRepeat();
        QCOMPARE(a.repeatsLeft(), qint8(2));
        // The binding has to be put back first, because prepareResend() removed it; afterwards the
        // protocol byte is 0x80 again, as the binding's protocol gives it.
        a.setProtocolBinding(binding);
        a.prepareSend();
        QCOMPARE(a.protocolByte(), quint8(0x80));
        QCOMPARE(a.repeatsLeft(), qint8(3));
        QCOMPARE(a.answerCode(), quint8(13));
        a.setRepeatsLeft(0);
        QVERIFY(!a.hasRepeatsLeft());

        QVERIFY(QMetaType::type("MessagePtr") != QMetaType::UnknownType);
        // The reference form is looked up under a name of its own, so it is checked apart from the
        // plain type.
        QVERIFY(QMetaType::type("MessagePtr&") != QMetaType::UnknownType);
    }

    void resultText_data()
    {
        QTest::addColumn<bool>("awaiting");
        QTest::addColumn<int>("result");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("text");
        // The time is two bytes, low byte first: 2C 01 is 0x012C, or 300 seconds.
        QTest::newRow("in progress") << false << 7 << QByteArray("2c01") << QStringLiteral("In progress (time=300s)");
        // One byte is not enough for the time, so a question mark takes its place.
        QTest::newRow("in progress, one byte") << false << 7 << QByteArray("2c")
                                               << QStringLiteral("In progress (time=?s)");
        // Code 0 alone would read OK, as in the row below; the awaiting flag is looked at first
        // and wins.
        QTest::newRow("before any byte") << true << 0 << QByteArray() << QStringLiteral("<no answer>");
        QTest::newRow("fresh with bytes") << false << 13 << QByteArray() << QStringLiteral("Unknown");
        QTest::newRow("ok") << false << 0 << QByteArray() << QStringLiteral("OK");
        QTest::newRow("timed out") << false << 12 << QByteArray() << QStringLiteral("<no answer>");
        QTest::newRow("second family") << false << 255 << QByteArray() << QStringLiteral("Halvex_OK");
    }
    void resultText()
    {
        QFETCH(bool, awaiting);
        QFETCH(int, result);
        QFETCH(QByteArray, answer);
        QFETCH(QString, text);
        auto m = std::make_shared<Message>();
        m->setAwaitingAnswer(awaiting);
        m->setAnswerCode(quint8(result));
        m->setAnswerData(cc::toBytes(QByteArray::fromHex(answer)));
        QCOMPARE(cc::messageResultText(m), text);
    }

    void commandText_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("address");
        QTest::addColumn<int>("channelClass");
        QTest::addColumn<int>("number");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("text");
        // The text starts with the binding's baud rate and the coordinator number, then the
        // command, the channel class and the channel number.
        QTest::newRow("getter") << 0 << 3 << 0x10 << 5 << QByteArray("01")
                                << QStringLiteral("(57600).3.Get Device Status (Sensor) by 5");
        QTest::newRow("clear memory") << 14 << 1 << 0 << 0 << QByteArray()
                                      << QStringLiteral("(57600).1.Clear Memory(Remove All)");
        QTest::newRow("clear memory with data") << 14 << 1 << 0 << 0 << QByteArray("0a01")
                                                << QStringLiteral("(57600).1.Clear Memory (0x0a 0x01)");
        // A setter is named after its first data byte only when more bytes follow; with one byte
        // the general name is shown.
        QTest::newRow("one-byte setter") << 1 << 2 << 0x20 << 4 << QByteArray("09")
                                         << QStringLiteral("(57600).2.PropertySetter (Executive) by 4");
        // The first byte picks the name Set Work Mode, so just the remaining bytes are listed as
        // hex.
        QTest::newRow("setter") << 1 << 2 << 0x20 << 4 << QByteArray("0901ff")
                                << QStringLiteral("(57600).2.Set Work Mode (Executive) by 4(0x01 0xff)");
        QTest::newRow("unknown setter") << 1 << 2 << 0x40 << 4 << QByteArray("3301")
                                        << QStringLiteral("(57600).2.PropertySetter (Analog)");
        // Class 0x50 has no name of its own here, so it reads Unknown, while the command is still
        // named.
        QTest::newRow("busy channels") << 7 << 1 << 0x50 << 0 << QByteArray("ffff")
                                       << QStringLiteral("(57600).1.Get Busy Channel (Unknown)(0xff 0xff)");
        // The space at the end belongs to the expected text; it remains when no class follows.
        QTest::newRow("coordinator id") << 4 << 1 << 0 << 0 << QByteArray()
                                        << QStringLiteral("(57600).1.Get Coordinator ID ");
        QTest::newRow("binding to address") << 11 << 1 << 0x10 << 0 << QByteArray("05")
                                            << QStringLiteral("(57600).1.Start Binding to address (0x05)(Sensor)");
        QTest::newRow("second family group") << 30 << 1 << 0 << 0 << QByteArray("07")
                                             << QStringLiteral("(57600).1.Busy ??? (7) (Halvex)");
        // A kind past the table gives this one word, without the baud rate and address in front. A
        // fresh Message has this kind.
        QTest::newRow("above 33") << 34 << 1 << 0 << 0 << QByteArray() << QStringLiteral("Unknown");
    }
    void commandText()
    {
        QFETCH(int, kind);
        QFETCH(int, address);
        QFETCH(int, channelClass);
        QFETCH(int, number);
        QFETCH(QByteArray, data);
        QFETCH(QString, text);
        auto m = std::make_shared<Message>();
        m->setProtocolBinding(radio());
        m->setKind(quint8(kind));
        m->setCoordinatorNumber(quint8(address));
        m->setChannelAddress(quint8(channelClass), quint8(number));
        m->setRequestData(cc::toBytes(QByteArray::fromHex(data)));
        QCOMPARE(cc::messageCommandText(m), text);
    }

    // Without a binding the baud rate shows as 0. The marks stand between the address and the
    // command name, in this fixed order; the rows of commandText() set no previous answer or
    // lowered repeat count and show none of them.
    void commandTextPrefix()
    {
        auto m = std::make_shared<Message>();
        m->setKind(25);
        m->setCoordinatorNumber(7);
        m->setProtocolByte(0x80);
        m->setRepeatsLeft(1);
        m->setPreviousAnswer(hexBytes("00"));
        QCOMPARE(cc::messageCommandText(m), QStringLiteral("(0).7.(inProgress)(Repeat)(Checking)Search Coordinator"));
    }

    void modelName_data()
    {
        // The first two columns choose the name, and the three flags change the family or add a
        // prefix. The number is always 4 in these calls, which gives the #4 at the end.
        QTest::addColumn<int>("integrator");
        QTest::addColumn<int>("form");
        QTest::addColumn<bool>("repeater");
        QTest::addColumn<bool>("relay");
        QTest::addColumn<bool>("band868");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain family") << 1 << 2 << false << false << false << QStringLiteral("Pellan-RADIO #4");
        QTest::newRow("special edition") << 42 << 7 << false << false << false
                                         << QStringLiteral("Calibrator(F:07h) #4");
        QTest::newRow("K-7T Tessiva edition") << 46 << 7 << false << false << false
                                              << QStringLiteral("TESSIVA-K-7T #4");
        QTest::newRow("coordinator family") << 3 << 4 << false << false << false
                                            << QStringLiteral("Gorvik-Coordinator(F:04h) #4");
        // 0xFF as the form means that no form is shown; 0xFF as the edition in the next row
        // likewise drops the ID.
        QTest::newRow("coordinator family, form FF") << 3 << 0xFF << false << false << false
                                                     << QStringLiteral("Gorvik-Coordinator #4");
        QTest::newRow("coordinator family, edition FF") << 0xFF << 0xFF << false << false << false
                                                        << QStringLiteral("Coordinator #4");
        // An edition without a name of its own is shown as two hex digits, 0x20 as 20h, after the
        // family's general name.
        QTest::newRow("coordinator family, other edition") << 0x20 << 3 << false << false << false
                                                           << QStringLiteral("Coordinator(ID:20h)(F:03h) #4");
        QTest::newRow("plain family, other edition") << 0x20 << 0 << false << false << false
                                                     << QStringLiteral("DNLZ-RK-485 ver.1(ID:20h) #4");
        QTest::newRow("repeater of form 0, other edition") << 0x20 << 0 << true << false << false
                                                           << QStringLiteral("DNLZ-RK-485 ver.1-RTR(ID:20h) #4");
        QTest::newRow("repeater of form 0") << 0 << 0 << true << false << false << QStringLiteral("DNLZ-RK-RTR #4");
        QTest::newRow("repeater special") << 48 << 1 << true << false << false
                                          << QStringLiteral("Sniffer-RTR(F:01h) #4");
        QTest::newRow("retranslator") << 44 << 3 << true << false << false
                                      << QStringLiteral("Debug-Retranslator(F:03h) #4");
        // Here the ID and the form share one pair of brackets, while the coordinator family writes
        // two.
        QTest::newRow("retranslator, other edition") << 0x20 << 2 << true << false << false
                                                     << QStringLiteral("Retranslator(ID:20h, F:02h) #4");
        // Form 5 and the relay flag are checked against each other: the form without the flag, or
        // the flag with another form such as 2 below, adds a remark to the name.
        QTest::newRow("form 5 without relay") << 0 << 5 << false << false << false
                                              << QStringLiteral("DNLZ-RK-R(not RK-R!) #4");
        QTest::newRow("form 2 with relay") << 0 << 2 << false << true << false << QStringLiteral("ZVE(is RK-R!) #4");
        QTest::newRow("868") << 6 << 6 << true << false << true << QStringLiteral("(868) DNLZ-RK-RTR ver.2-MAX #4");
        QTest::newRow("Vestorn") << 54 << 9 << false << false << false << QStringLiteral("(Vestorn)ZVE-K-7DT #4");
    }
    void modelName()
    {
        QFETCH(int, integrator);
        QFETCH(int, form);
        QFETCH(bool, repeater);
        QFETCH(bool, relay);
        QFETCH(bool, band868);
        QFETCH(QString, name);
        QCOMPARE(cc::coordinatorModelName(quint8(integrator), quint8(form), repeater, relay, band868, 4), name);
    }

private:
    // CRC-16/MCRF4XX written out bit by bit, apart from the code under test.
    static quint16 corvaldeCrc(const QByteArray &bytes)
    {
        // Starts from all ones and returns the register without a final XOR. As it does not call
        // the engine's CRC code, an error there cannot cancel itself out in the tests.
        quint16 crc = 0xFFFF;
        for (const char c : bytes) {
            // The cast matters where char is signed: C1 would otherwise widen to FFC1 and disturb
            // the high byte too.
            crc ^= quint8(c);
            for (int i = 0; i < 8; ++i)
                crc = (crc & 1) ? quint16((crc >> 1) ^ 0x8408) : quint16(crc >> 1);
        }
        return crc;
    }
};

// The moc include below is needed because the Q_OBJECT class is defined in a .cpp file; without it
// the class's meta-object code would be missing at link time.
CORVALDE_TEST_MAIN(TestSchemixEngineFrames)
#include "tst_schemix_engine_frames.moc"
