/*
 * Checks the coordinator protocol as plain bytes, with no link or device: requests are built and
 * compared with frames written out by hand, and answers are cut into chunks and parsed. The feed()
 * helpers pass each chunk through takeAnswerChunk() and then parseAnswer(), so a verdict is formed
 * after every chunk and the last one is returned. AnswerReceiveState lives for one answer, while
 * AnswerDecodeState holds what was decoded and can outlast several. Tests about values kept
 * between answers therefore share one decode object, and their steps depend on the order they
 * stand in.
 */
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QtEndian>

#include <cstddef>

#include "common/core/radioframe.h"
#include "testing/sim/loop/loopcoordinatorsim.h"
#include "testing/support/testmain.h"
#include "varnock/link/coordinatorframe.h"

// Lets the type be a column of the test tables. It must stand at global scope and before the first
// addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(CoordinatorRequest)

using corvalde::sim::LoopCoordinatorSim;

namespace {
using F = CoordinatorFrame;

// fromHex skips characters that are not hex digits, so the frames can be written with spaces
// between their fields.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// An answer as the simulated coordinator puts it on the wire (its own framing).
QByteArray answerWire(quint8 result, const QByteArray &payload, quint8 type = 0x11, quint8 address = 1,
                      quint8 sequence = 0, bool badCrc = false)
{
    // The argument order differs from the helper's: type, address and sequence go first here. The
    // helper's defaults, address 1 and sequence 0, match the requests made by poll(), so a plain
    // call gives an answer that fits.
    return LoopCoordinatorSim::answerFrame(type, address, sequence, result, payload, badCrc);
}

commandToSend_t command(quint8 kind, quint8 code, quint8 param, const QByteArray &data, quint8 address = 0,
                        quint32 value = 0)
{
    commandToSend_t c;
    c.kind = kind;
    c.code = code;
    c.param = param;
    c.address = address;
    c.value = value;
    c.length = quint8(data.size());
    // Copies no more than the record holds, while length keeps the size of data. Tests that need
    // the two to disagree set length themselves.
    std::memcpy(c.data, data.constData(), size_t(qMin(data.size(), kCommandDataSize)));
    return c;
}

// A 16-bit field of the packed record, read from its byte image (a reference
// into the record itself would be misaligned).
quint16 infoWord(const coordinatorInfo_t &info, size_t offset)
{
    return qFromLittleEndian<quint16>(recordBytes(info).constData() + offset);
}

// Address 1 and sequence 0 are fixed here; deviceAddress matters to polls that ask about one
// device, such as 'c'.
CoordinatorRequest poll(char letter, quint8 deviceAddress = 0)
{
    return CoordinatorRequest::poll(quint8(letter), 1, 0, deviceAddress);
}

// Starts with a cleared receive state but uses the caller's decode state, so decoded values carry
// over from call to call. Only the result after the last chunk is returned; with no chunks it is a
// default ParsedAnswer.
ParsedAnswer feed(const CoordinatorRequest &request, const QList<QByteArray> &chunks, AnswerDecodeState &decode)
{
    AnswerReceiveState state;
    state.clear();
    ParsedAnswer parsed;
    for (const QByteArray &c : chunks) {
        takeAnswerChunk(state, c);
        parsed = parseAnswer(state, request, decode);
    }
    return parsed;
}

// For a complete answer whose decoded state is of no further interest: the decode object ends with
// the call.
ParsedAnswer feed(const CoordinatorRequest &request, const QByteArray &wire)
{
    AnswerDecodeState decode;
    return feed(request, {wire}, decode);
}
} // namespace

class TestVarnockFrames : public QObject
{
    Q_OBJECT

private slots:
    // The frames read: C1, type, address, sequence, LEN, code, parameter, data, two CRC bytes, C1.
    // LEN counts code, parameter and data before stuffing. Inside a frame, C0, C1 and C2 are sent
    // as C0 followed by the byte XOR C0.
    void requests_data()
    {
        QTest::addColumn<CoordinatorRequest>("request");
        QTest::addColumn<QByteArray>("wire");

        // The shortest frame: 61 and 04 are the letter and the parameter, so LEN is 02.
        QTest::newRow("a") << poll('a') << hex("c1 11 01 00 02 61 04 be ca c1");
        QTest::newRow("i") << poll('i') << hex("c1 11 01 00 02 69 04 7e 04 c1");
        // The CRC is C1 76, and its first byte goes out as C0 01 so that it cannot be taken for
        // the end of the frame.
        QTest::newRow("a to 0x62, CRC high byte C1") << CoordinatorRequest::poll('a', 0x62, 0)
                                                     << hex("c1 11 62 00 02 61 04 c0 01 76 c1");
        // The device address travels as one data byte, which raises LEN to 3.
        QTest::newRow("c 5") << poll('c', 5) << hex("c1 11 01 00 03 63 04 05 91 a2 c1");
        // 0x0F is cut to its low three bits and sent as 07.
        QTest::newRow("sequence bits 0..2 only") << CoordinatorRequest::poll('a', 1, 0x0F)
                                                 << hex("c1 11 01 07 02 61 04 9f 9d c1");
        // The seven data bytes are second, minute, hour, day, weekday, month and year, with
        // decimal digits written as hex digits; Sunday is 00. With code 0x73 and parameter 0x0A
        // they give LEN 9.
        QTest::newRow("command 115, Sunday 2024-03-31 23:59:58")
            << CoordinatorRequest::fromCommand(command(0, 115, 10, hex("58592331000324")), 1, 1)
            << hex("c1 11 01 01 09 73 0a 58 59 23 31 00 03 24 d2 4d c1");
        // Kind 1 changes the type byte from 11 to 12 and adds nothing to the data.
        QTest::newRow("kind 1: type 12")
            << CoordinatorRequest::fromCommand(command(1, 0x64, 10, hex("abcd")), 1, 0)
            << hex("c1 12 01 00 04 64 0a ab cd 92 50 c1");
        // The device address 05 goes in front of the data, so two data bytes give LEN 5.
        QTest::newRow("kind 2: address first")
            << CoordinatorRequest::fromCommand(command(2, 0x64, 10, hex("abcd"), 5), 1, 0)
            << hex("c1 11 01 00 05 64 0a 05 ab cd 47 56 c1");
        // The ID 0x11223344 is sent as 44 33 22 11 before the data: 2 + 4 + 2 gives LEN 8. The
        // address 9 in the record does not appear in the frame.
        QTest::newRow("kind 3: type 12, ID low byte first")
            << CoordinatorRequest::fromCommand(command(3, 0x64, 10, hex("abcd"), 9, 0x11223344), 1, 0)
            << hex("c1 12 01 00 08 64 0a 44 33 22 11 ab cd 23 6a c1");
        QTest::newRow("kind 4: the address served")
            << CoordinatorRequest::fromCommand(command(4, 0x64, 10, hex("abcd"), 7), 1, 0)
            << hex("c1 11 01 00 05 64 0a 07 ab cd ff e3 c1");
        // LEN stays 3 although the address C1 takes two bytes on the wire. The CRC is 78 C1, so
        // its second byte is stuffed as well, right before the real end byte.
        QTest::newRow("stuffed byte before a stuffed CRC byte")
            << CoordinatorRequest::fromCommand(command(2, 0x5E, 10, QByteArray(), 0xC1), 1, 0)
            << hex("c1 11 01 00 03 5e 0a c0 01 78 c0 01 c1");
    }
    void requests()
    {
        QFETCH(CoordinatorRequest, request);
        QFETCH(QByteArray, wire);
        QVERIFY(request.valid);
        // The speed does not change the frame; it shows up only in the log text, in brackets.
        const RequestFrame f = buildRequest(request, 57600);
        QCOMPARE(f.wire.toHex(' '), wire.toHex(' '));
        // The log shows the frame before stuffing, without the end byte.
        QByteArray plain;
        // The expected plain frame comes from the handwritten wire bytes, with the end byte taken
        // off first because it is not part of what gets unstuffed.
        QVERIFY(corvalde::unstuffRadioFrame(wire.left(wire.size() - 1), &plain));
        QCOMPARE(f.plain, plain);
        QCOMPARE(f.logText, QString::fromLatin1(plain.toHex().toUpper()) + QStringLiteral(" (57600)"));
    }

    // A command whose length exceeds its data field is cut to the 75 bytes the record holds, and a
    // kind outside the known ones gives an invalid request.
    void commandLimits()
    {
        const QByteArray data(75, char(0x11));
        commandToSend_t c = command(0, 0x77, 10, data);
        c.length = 80; // asks for more than the record holds
        const RequestFrame f = buildRequest(CoordinatorRequest::fromCommand(c, 1, 0), 9600);
        // Seven bytes stand before the data and two CRC bytes after it, hence 75 + 9. LEN is 75 +
        // 2 = 77.
        QCOMPARE(f.plain.size(), 75 + 9);
        QCOMPARE(quint8(f.plain.at(4)), quint8(77));
        QCOMPARE(f.plain.mid(7, 75), data);
        QVERIFY(f.logText.endsWith(QStringLiteral(" (9600)")));
        QVERIFY(!CoordinatorRequest::fromCommand(command(5, 0x77, 10, QByteArray()), 1, 0).valid);
        // Only the low three bits count, and the upper five are kept: 7 goes to 0, 0xFA (low bits
        // 2) to 0xFB, and 0xFF wraps to 0xF8.
        QCOMPARE(int(F::nextSequence(7)), 0);
        QCOMPARE(int(F::nextSequence(0xFA)), 0xFB);
        QCOMPARE(int(F::nextSequence(0xFF)), 0xF8);
    }

    // Data one byte past what LEN counts is refused: no frame, no text;
    // the most it counts is built.
    void requestWithinItsLength_data()
    {
        QTest::addColumn<int>("dataBytes");
        QTest::addColumn<bool>("built");
        // LEN is one byte and also counts code and parameter, so 253 data bytes bring it to 255.
        QTest::newRow("LEN 255") << F::kMaxRequestData << true;
        QTest::newRow("LEN 256") << F::kMaxRequestData + 1 << false;
    }
    void requestWithinItsLength()
    {
        QFETCH(int, dataBytes);
        QFETCH(bool, built);
        CoordinatorRequest request = CoordinatorRequest::poll(F::kInfo, 1, 0);
        // Set on the request directly, because fromCommand() could not bring in this much: the
        // command record holds fewer bytes.
        request.data = QByteArray(dataBytes, char(0x21));
        const RequestFrame f = buildRequest(request, 57600);
        QCOMPARE(f.wire.isEmpty(), !built);
        QCOMPARE(f.plain.isEmpty(), !built);
        QCOMPARE(f.logText.isEmpty(), !built);
        if (built) {
            QCOMPARE(int(quint8(f.plain.at(4))), 0xFF);
            QCOMPARE(f.plain.size(), 7 + dataBytes + 2);
        }
    }

    // An answer reads: C2, type, address, sequence, LEN, result, payload, two CRC bytes, C1. LEN
    // counts result and payload. In the check column, 0 is a good answer, 3 means wait for more
    // and 4 a bad one; the debug line is the message expected with a bad one.
    void answers_data()
    {
        QTest::addColumn<CoordinatorRequest>("request");
        QTest::addColumn<QList<QByteArray>>("chunks");
        QTest::addColumn<int>("check");
        QTest::addColumn<QString>("debugLine");
        QTest::addColumn<QByteArray>("payload");

        using Chunks = QList<QByteArray>;
        const CoordinatorRequest i = poll('i');
        // LEN 2 covers the result 00 and the payload byte 05; BA A7 is the CRC.
        QTest::newRow("status 5") << i << Chunks{hex("c2 11 01 00 02 00 05 ba a7 c1")} << 0 << QString()
                                  << hex("05");
        const QByteArray escaped = answerWire(0, hex("05 c2 07"));
        // The payload byte C2 goes out as C0 02. The cut falls right behind that C0, so the first
        // chunk ends with half of a stuffed pair.
        const int cut = escaped.indexOf(char(0xC0)) + 1;
        QTest::newRow("C0 | 02 across chunks") << i << Chunks{escaped.left(cut), escaped.mid(cut)} << 0
                                              << QString() << hex("05 c2 07");
        QTest::newRow("C0 at a chunk end waits") << i << Chunks{escaped.left(cut)} << 3 << QString()
                                                << QByteArray();
        // Parsing runs after every byte here, so each partial state has to leave the receive
        // buffer fit for the next byte.
        QTest::newRow("one byte a chunk") << i << [&] {
            Chunks c;
            for (char b : escaped)
                c.append(QByteArray(1, b));
            return c;
        }() << 0 << QString() << hex("05 c2 07");
        // Only C0 is special inside an answer: C0 x stands for x ^ C0 whatever x, and C1 is a byte.
        QByteArray wide = answerWire(0, hex("c5 07"));
        // Makes sure the frame holds the byte to be replaced and has no stuffed pair yet, so that
        // the C0 put in next is the only kind present.
        QVERIFY(wide.contains(char(0xC5)) && !wide.mid(1).contains(char(0xC0)));
        // The simulator does not stuff C5 itself. 05 XOR C0 gives C5 back, and as the CRC covers
        // unstuffed bytes it still fits.
        wide.replace(char(0xC5), hex("c0 05"));
        QTest::newRow("C0 05 stands for C5") << i << Chunks{wide} << 0 << QString() << hex("c5 07");
        QByteArray bare = answerWire(0, hex("c1 07"));
        // Confirms that the simulator stuffed C1 as C0 01, since otherwise the replacement below
        // would change nothing and the row would test an ordinary answer.
        QVERIFY(bare.contains(hex("c0 01")));
        bare.replace(hex("c0 01"), hex("c1"));
        QTest::newRow("bare C1 is a byte") << i << Chunks{bare} << 0 << QString() << hex("c1 07");
        // C0 XOR C0 is 00. The pattern 00 07 matches the payload rather than the result byte,
        // because the result is followed by another 00.
        QTest::newRow("C0 C0 stands for 00") << i << Chunks{answerWire(0, hex("00 07")).replace(hex("00 07"), hex("c0 c0 07"))}
                                             << 0 << QString() << hex("00 07");
        // The bytes before C2 include a C1 and a C0 at the chunk's end. Neither may end an answer
        // or affect the one that starts in the second chunk.
        QTest::newRow("garbage before C2") << i << Chunks{hex("05 17 aa 33 c1 c0"), hex("55") + answerWire(0, hex("01"))}
                                           << 0 << QString() << hex("01");
        // 0xF8 has its low three bits at zero, which match the request's sequence 0; the upper
        // five are not compared.
        QTest::newRow("sequence bits 3..7 set") << i << Chunks{answerWire(0, hex("00"), 0x11, 1, 0xF8)} << 0
                                                << QString() << hex("00");
        // Everything but the final C1 has arrived, so the parser still has to wait.
        QTest::newRow("no end byte yet") << i << Chunks{answerWire(0, hex("00")).chopped(1)} << 3 << QString()
                                         << QByteArray();
        QTest::newRow("no C2 at all") << i << Chunks{hex("11 01 00 02 00 05 ba a7 c1")} << 3 << QString()
                                      << QByteArray();
        QTest::newRow("wrong type") << i << Chunks{answerWire(0, hex("00"), 0x12)} << 4 << "Error stack"
                                    << QByteArray();
        QTest::newRow("wrong address") << i << Chunks{answerWire(0, hex("00"), 0x11, 2)} << 4 << "Error stack"
                                       << QByteArray();
        QTest::newRow("wrong sequence") << i << Chunks{answerWire(0, hex("00"), 0x11, 1, 1)} << 4
                                        << "Error stack" << QByteArray();
        // An answer always has a result byte, so the smallest valid LEN is 1.
        QTest::newRow("LEN 0") << i << Chunks{hex("c2 11 01 00 00 00 00 00 c1")} << 4 << "Error stack"
                               << QByteArray();
        // C4 is 196, one above the longest answer accepted. It is refused from the header,
        // although far fewer bytes have come.
        QTest::newRow("LEN 196") << i << Chunks{hex("c2 11 01 00 c4 00 00 00 c1")} << 4 << "Error stack"
                                 << QByteArray();
        QTest::newRow("wrong CRC") << i << Chunks{answerWire(0, hex("05"), 0x11, 1, 0, true)} << 4 << "Error CRC"
                                   << QByteArray();
        // The result byte and 194 payload bytes give LEN 195, the upper limit. It belongs to a
        // command, so the payload is not read as event records as it would be for an 'i' poll.
        const QByteArray longest(194, char(0x5A));
        QTest::newRow("LEN 195 completes")
            << CoordinatorRequest::fromCommand(command(0, 0x74, 10, QByteArray()), 1, 0)
            << Chunks{answerWire(0, longest).left(100), answerWire(0, longest).mid(100)} << 0 << QString()
            << longest;
    }
    // Runs one row through feed() and compares the verdict. The payload is compared only for a
    // good answer, and a bad one must carry a text for the user that begins with the frame's first
    // byte.
    void answers()
    {
        QFETCH(CoordinatorRequest, request);
        QFETCH(QList<QByteArray>, chunks);
        QFETCH(int, check);
        QFETCH(QString, debugLine);
        QFETCH(QByteArray, payload);
        // QtTest also fails a test when an announced message does not come, so this checks that
        // the debug line is really written.
        if (!debugLine.isEmpty())
            QTest::ignoreMessage(QtDebugMsg, qPrintable(debugLine));
        AnswerDecodeState decode;
        const ParsedAnswer a = feed(request, chunks, decode);
        QCOMPARE(int(a.check), check);
        if (a.check == AnswerCheck::Good) {
            QCOMPARE(a.payload.toHex(' '), payload.toHex(' '));
            QVERIFY(a.errorText.isEmpty());
        }
        if (a.check == AnswerCheck::Bad)
            QVERIFY(a.errorText.startsWith(QStringLiteral("Ошибка приема: C2")));
    }

    void texts()
    {
        const ParsedAnswer good = feed(poll('i'), hex("c2 11 01 00 02 00 05 ba a7 c1"));
        // The text holds the unstuffed frame with its CRC but without the end byte.
        QCOMPARE(good.receivedText, QStringLiteral("C21101000200" "05BAA7"));
        QVERIFY(good.manualText.isEmpty());
        // After a CRC error the text shows bytes 0 .. 4 + LEN.
        QTest::ignoreMessage(QtDebugMsg, "Error CRC");
        const ParsedAnswer bad = feed(poll('i'), hex("c2 11 01 00 02 00 05 ba a8 c1"));
        // With LEN 2 the text runs from byte 0 to byte 6, that is C2 11 01 00 02 00 05, and stops
        // before the CRC.
        QCOMPARE(bad.errorText, QStringLiteral("Ошибка приема: C211010002" "0005"));
        // A manual command's answer goes out as a manual packet too.
        const ParsedAnswer manual = feed(CoordinatorRequest::fromCommand(command(0, 0x70, 2, QByteArray()), 1, 0),
                                         answerWire(0, hex("0102")));
        // The command's parameter 2 makes it a manual one; the position 0 checked next places the
        // text before the first record.
        QCOMPARE(manual.manualText, manual.receivedText);
        QCOMPARE(manual.manualTextBefore, 0);
    }

    void coordinatorInfo()
    {
        // One decode object serves the whole test, because the later steps check what a short or
        // refused answer leaves standing.
        AnswerDecodeState decode;
        ParsedAnswer a = feed(poll('a'), {answerWire(0, hex("40e20100 4001 05 17 00 78563412 01 0201 ffff"))}, decode);
        QVERIFY(a.coordinatorInfoUpdated);
        // 40 e2 01 00, low byte first, is 0x0001E240 = 123456. The answer is 18 bytes long; the
        // loop version is in bytes 14 and 15, and the last two are ignored.
        QCOMPARE(decode.coordinatorInfo.id, 123456u);
        QCOMPARE(decode.coordinatorInfo.loopBoard, quint8(1));
        QCOMPARE(infoWord(decode.coordinatorInfo, offsetof(coordinatorInfo_t, loopVersion)), quint16(0x0102));

        // 13 bytes: no loop board, bytes 14..15 as before.
        a = feed(poll('a'), {answerWire(0, hex("01000000 0501 01 18 01 00000000"))}, decode);
        QVERIFY(a.coordinatorInfoUpdated);
        QCOMPARE(decode.coordinatorInfo.id, 1u);
        QCOMPARE(infoWord(decode.coordinatorInfo, offsetof(coordinatorInfo_t, version)), quint16(0x0105));
        QCOMPARE(decode.coordinatorInfo.systemType, quint8(1));
        // The loop board is byte 13, which a 13-byte answer does not reach. It is set to 0 here,
        // while the loop version keeps its earlier value.
        QCOMPARE(decode.coordinatorInfo.loopBoard, quint8(0));
        QCOMPARE(infoWord(decode.coordinatorInfo, offsetof(coordinatorInfo_t, loopVersion)), quint16(0x0102));

        // 12 bytes, or a result other than 0: nothing decoded.
        a = feed(poll('a'), {answerWire(0, hex("02000000 0501 01 18 01 000000"))}, decode);
        QVERIFY(!a.accepted && !a.coordinatorInfoUpdated);
        a = feed(poll('a'), {answerWire(1, hex("02000000 0501 01 18 01 00000000"))}, decode);
        QVERIFY(!a.accepted && !a.coordinatorInfoUpdated);
        // Still the ID of the 13-byte answer: the two refused answers both carried 2.
        QCOMPARE(decode.coordinatorInfo.id, 1u);

        // While probing addresses any good answer only says "found".
        CoordinatorRequest probe = CoordinatorRequest::poll('a', 9, 0);
        // Set on the request itself. The answer below has result 3 and no payload, and it counts
        // as found all the same.
        probe.addressScan = true;
        a = feed(probe, {answerWire(3, QByteArray(), 0x11, 9)}, decode);
        QCOMPARE(a.check, AnswerCheck::Good);
        QVERIFY(!a.coordinatorInfoUpdated);
        QCOMPARE(decode.coordinatorInfo.id, 1u);
    }

    // The answer is a bit list: bit 0 of the first byte stands for address 1, so 32 bytes reach
    // past the 250 addresses in use.
    void deviceList()
    {
        AnswerDecodeState decode;
        decode.deviceFlags[3] = F::kDeviceRegistered;
        // 251 lies just outside the range the list may change, so its flag must survive, while
        // that of address 3 is replaced.
        decode.deviceFlags[251] = F::kDeviceRegistered;
        const ParsedAnswer a = feed(poll('b'), {answerWire(0, QByteArray(32, char(0xFF)))}, decode);
        QVERIFY(a.deviceListUpdated);
        for (int address = 1; address <= 250; ++address)
            QCOMPARE(int(decode.deviceFlags[address]), int(F::kDeviceListed));
        // Their bits are set in the answer, yet the flags stay 0 because addresses above 250 are
        // not taken from the list.
        for (int address = 252; address < 256; ++address)
            QCOMPARE(int(decode.deviceFlags[address]), 0);
        QCOMPARE(int(decode.deviceFlags[251]), int(F::kDeviceRegistered));
        QCOMPARE(int(decode.deviceFlags[0]), 0);

        feed(poll('b'), {answerWire(0, hex("0500"))}, decode); // 1 and 3
        // 05 has bits 0 and 2 set, which gives addresses 1 and 3. The answer ends after two bytes,
        // and addresses it does not reach are cleared like those with a zero bit.
        QCOMPARE(int(decode.deviceFlags[1]), int(F::kDeviceListed));
        QCOMPARE(int(decode.deviceFlags[2]), 0);
        QCOMPARE(int(decode.deviceFlags[3]), int(F::kDeviceListed));
        QCOMPARE(int(decode.deviceFlags[250]), 0);
    }

    void deviceInfo()
    {
        // Twelve bytes, the first being the device's address. It must equal the address asked for,
        // so the same record is good for 'c' 5 and refused for 'c' 6.
        const QByteArray record = hex("05 03 e9030000 0502 0b 16 40 01");
        ParsedAnswer a = feed(poll('c', 5), answerWire(0, record));
        QVERIFY(a.deviceInfoValid);
        QCOMPARE(recordBytes(a.deviceInfo), record);
        a = feed(poll('c', 6), answerWire(0, record));
        QVERIFY(!a.deviceInfoValid);
        // One byte short of a full record.
        a = feed(poll('c', 5), answerWire(0, record.left(11)));
        QVERIFY(!a.deviceInfoValid);
    }

    // Answers to 'q' and 's' become records like those of commands, with the poll's letter as
    // their code: 0x71 and 0x73.
    void statusPolls()
    {
        AnswerDecodeState decode;
        // A marker value: finding 33 in the record below shows that these paths leave the address
        // as it was.
        decode.record.address = 0x33; // not set by these paths
        ParsedAnswer a = feed(poll('q'), {answerWire(0, hex("78051f"))}, decode);
        QCOMPARE(a.records.size(), 1);
        structSendMessageASH_t r = a.records.first();
        // The code 71 and parameter 04 appear twice, once for the request and once for the record.
        // The 03 between them is the number of payload bytes.
        QCOMPARE(recordBytes(r).left(14), hex("00 71 04 33 00 00 03 00 000000 71 04 00"));
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(r.data), 3), hex("78051f"));
        a = feed(poll('s'), {answerWire(0, hex("58592331000324"))}, decode);
        QCOMPARE(a.records.size(), 1);
        r = a.records.first();
        QCOMPARE(int(r.code), 0x73);
        QCOMPARE(int(r.header), 7);
        QCOMPARE(int(r.recordCode), 0x73);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(r.data), 7), hex("58592331000324"));
        // Six bytes are one short of a complete time, so no record is made.
        a = feed(poll('s'), {answerWire(0, hex("585923310003"))}, decode);
        QVERIFY(a.records.isEmpty());
    }

    // The rows show which answers to a command become a record. Results 0 and 10 do, even without
    // payload; 4 and 11 do not, though the answer itself is good.
    void commandAnswers_data()
    {
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("payloadSize");
        QTest::addColumn<bool>("record");
        QTest::newRow("100 bytes") << 0 << 100 << true;
        QTest::newRow("result 10") << 10 << 3 << true;
        QTest::newRow("result 4") << 4 << 3 << false;
        QTest::newRow("result 11") << 11 << 3 << false;
        QTest::newRow("no payload") << 0 << 0 << true;
    }
    void commandAnswers()
    {
        QFETCH(int, result);
        QFETCH(int, payloadSize);
        QFETCH(bool, record);
        QByteArray payload;
        // Rising values starting at 1, so data copied from a wrong offset would not match.
        for (int k = 0; k < payloadSize; ++k)
            payload.append(char(k + 1));
        AnswerDecodeState decode;
        const CoordinatorRequest request = CoordinatorRequest::fromCommand(command(2, 0x64, 13, hex("aa"), 9), 1, 0);
        const ParsedAnswer a = feed(request, {answerWire(quint8(result), payload)}, decode);
        QCOMPARE(a.check, AnswerCheck::Good);
        QCOMPARE(a.records.size(), record ? 1 : 0);
        if (!record)
            return;
        const structSendMessageASH_t &r = a.records.first();
        // A record takes at most 85 payload bytes, so the row with 100 is cut.
        const int count = qMin(payloadSize, 85);
        QCOMPARE(int(r.kind), 2);
        QCOMPARE(int(r.code), 0x64);
        QCOMPARE(int(r.param), 13);
        QCOMPARE(int(r.address), 9);
        QCOMPARE(int(r.flags), 1);
        QCOMPARE(int(r.received), count);
        // The header has five bits for the count: 85 is stored as 85 & 0x1F = 21. The full number
        // is in received.
        QCOMPARE(int(r.header), count & 0x1F);
        QCOMPARE(int(r.recordCode), 0x64);
        QCOMPARE(int(r.recordParam), 13);
        QCOMPARE(int(r.result), result);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(r.data), count), payload.left(count));
        // The flag is set in the record handed out but not in the one kept for the next answer.
        QCOMPARE(int(decode.record.flags), 0);
    }

    // One 'i' answer can bring several events behind its status byte. They are decoded one after
    // another into the same kept record, so a field that an event does not carry still shows the
    // value of the one before.
    void eventRecords()
    {
        AnswerDecodeState decode;
        // Status 0x21, a long record (ID 0x0A0B0C0D, code 0x30, param 2, result 0,
        // two data bytes), a short one (address 7, code 0x31, param 12, result 1,
        // one data byte), a long one that is too short, and one cut off.
        const QByteArray payload = hex("21"
                                       "89 0d0c0b0a 30 02 00 eeff"
                                       "05 07 31 0c 01 99"
                                       "83 010203"
                                       "06 08 32 0c");
        const ParsedAnswer a = feed(poll('i'), {answerWire(0, payload)}, decode);
        QVERIFY(a.statusValid);
        QCOMPARE(int(a.coordStatus), 0x21);
        // The third record announces 3 bytes, too few for a 4-byte ID, code, parameter and result.
        // The fourth announces 6 where 3 are left. Neither is handed out.
        QCOMPARE(a.records.size(), 2);
        const structSendMessageASH_t &l = a.records.at(0);
        QCOMPARE(int(l.kind), 5);
        // 0x89 on the wire is the long-record bit with 9 bytes: ID 4, code, parameter, result and
        // 2 of data. The stored header keeps the bit and counts the data alone, hence 0x82.
        QCOMPARE(int(l.header), 0x82);
        QCOMPARE(l.recordId(), 0x0A0B0C0Du);
        QCOMPARE(int(l.recordCode), 0x30);
        QCOMPARE(int(l.recordParam), 2);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(l.data), 2), hex("eeff"));
        const structSendMessageASH_t &s = a.records.at(1);
        // Five bytes on the wire less address, code, parameter and result leave one data byte.
        QCOMPARE(int(s.header), 0x01);
        QCOMPARE(int(s.recordAddress), 7);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(s.recordIdHigh), 3), hex("0c0b0a")); // kept
        QCOMPARE(int(s.recordCode), 0x31);
        QCOMPARE(int(s.result), 1);
        QCOMPARE(int(s.data[0]), 0x99);
        QCOMPARE(int(s.data[1]), 0xFF); // kept from the record before
        // A record with parameter 2 sends the frame as a manual packet before it.
        QCOMPARE(a.manualText, a.receivedText);
        QCOMPARE(a.manualTextBefore, 0);
    }

    // Noise, cut frames and wrong stuffing end as "wait" or "bad", and the
    // receive buffer never grows past its capacity.
    void badInput()
    {
        // The payload holds all three bytes that need stuffing, so some of the cuts below fall
        // inside a stuffed pair.
        const QByteArray good = answerWire(0, hex("05 c0 c1 c2 09"));
        for (int n = 1; n < good.size(); ++n) {
            const ParsedAnswer a = feed(poll('i'), good.left(n));
            QCOMPARE(int(a.check), int(AnswerCheck::Incomplete));
        }
        QCOMPARE(feed(poll('i'), good).check, AnswerCheck::Good);

        // Noise fails the header check often; its debug lines are not the point here.
        QLoggingCategory::setFilterRules(QStringLiteral("CoordinatorFrame.debug=false"));
        // A fixed seed, so a round that fails can be repeated exactly.
        QRandomGenerator random(14);
        for (int round = 0; round < 300; ++round) {
            AnswerReceiveState state;
            AnswerDecodeState decode;
            // Alternates between two polls, so noise that happens to pass as an answer would be
            // decoded in different ways.
            const CoordinatorRequest request = round % 2 ? poll('i') : poll('b');
            for (int c = 0; c < 4; ++c) {
                QByteArray chunk;
                const int size = int(random.bounded(120));
                for (int k = 0; k < size; ++k) {
                    const quint32 pick = random.bounded(8);
                    // Three picks out of eight give C0, C1 or C2, so start bytes, end bytes and
                    // broken stuffing come up far more often than in even noise.
                    chunk.append(pick < 3 ? char(0xC0 + pick) : char(random.bounded(256)));
                }
                // Every third round opens with the right start, type, address and sequence, so the
                // noise reaches the checks behind the header fields.
                if (c == 0 && round % 3 == 0)
                    chunk.prepend(hex("c2 11 01 00"));
                takeAnswerChunk(state, chunk);
                // Four chunks can bring more than 400 bytes. The fill level must stay within the
                // buffer, and the buffer itself must keep its size.
                QVERIFY(state.rxLength <= F::kRxCapacity);
                QCOMPARE(state.rxBuffer.size(), F::kRxCapacity);
                const ParsedAnswer a = parseAnswer(state, request, decode);
                QVERIFY(a.check == AnswerCheck::Incomplete || a.check == AnswerCheck::Bad
                        || a.check == AnswerCheck::Good);
                // A verdict ends the answer, so the next round starts with fresh states; only an
                // incomplete answer is fed further.
                if (a.check != AnswerCheck::Incomplete)
                    break;
            }
        }
        // Drops the filter again, since it applies to the whole process and other tests expect
        // these debug lines.
        QLoggingCategory::setFilterRules(QString());
    }
};

CORVALDE_TEST_MAIN(TestVarnockFrames)
#include "tst_varnock_frames.moc"
