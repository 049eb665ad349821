/*
 * Checks the link's message record and the two protocols built on it, one for the device and one
 * for its boot loader, using bytes in memory and no port. A record starts as a request, collects
 * answer bytes, and is then parsed into an error code, a state and data. Both protocols frame
 * alike, but LEN takes two bytes for the device and one for the loader. Request frames and short
 * answers are compared with literal bytes, while longer answers are built by a helper here. The
 * transmitter's part is to choose the parser for a record and to limit how many bytes are awaited.
 */
#include <QMetaType>

#include "common/core/bootframe.h"
#include "common/core/crc16.h"
#include "nebrix/link/message.h"
#include "nebrix/link/protocol_boot.h"
#include "nebrix/link/protocol_grelt_t.h"
#include "nebrix/link/transmitter.h"
#include "testing/support/testmain.h"

namespace {

// fromHex skips characters that are not hex digits, so a typing error in a table gives shorter
// bytes rather than a failure.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// A correct frame around data: 0xFA, LEN lengthBytes wide, status, data, CRC.
QByteArray answerFrame(int lengthBytes, quint8 status, const QByteArray &data)
{
    // LEN counts the status, the data and the two CRC bytes, but neither 0xFA nor itself. With one
    // data byte and a 2-byte LEN the frame is FA 04 00, status, data, CRC. A 1-byte LEN has room
    // for at most 252 data bytes, as 252 + 3 = 255.
    const int len = data.size() + 3;
    QByteArray f(1, char(0xFA));
    f.append(char(len & 0xFF));
    if (lengthBytes == 2)
        f.append(char(len >> 8));
    f.append(char(status));
    f.append(data);
    // The CRC runs from index 1 to the end, so it covers LEN, status and data but not the start
    // byte.
    corvalde::appendCrc16(f, corvalde::crc16(f, 1, f.size()));
    return f;
}

// Bytes 00 .. F9 over and over: no start byte anywhere.
QByteArray noise(int size)
{
    QByteArray n(size, '\0');
    for (int i = 0; i < size; ++i)
        n[i] = char(i % 0xFA);
    return n;
}

} // namespace

// The class has no members. Tests build their own protocol objects, because nextLogRequest and
// takeNext change the object they are called on and a shared one would make results depend on the
// test order.
class TestNebrixProtocol : public QObject
{
    Q_OBJECT

private slots:
    void defaultRecord()
    {
        const message m;
        // Error 6 is the value of a record that has not been parsed; state 4 is also what the
        // parsers leave when no usable frame was found.
        QCOMPARE(m.getError(), 6);
        QCOMPARE(m.getState(), 4);
        QCOMPARE(int(m.getTryCount()), 1);
        QCOMPARE(int(m.getTimeout()), 1000);
        QCOMPARE(int(m.getPriority()), 100);
        QVERIFY(m.isRequestEmpty());
        QVERIFY(!m.isAnswerOk());
        QVERIFY(!m.isNoAnswer());
        QVERIFY(!m.isPortError());
        QCOMPARE(m.getBootCommand(), 0);
        QCOMPARE(m.getType(), 0);
        QCOMPARE(m.getSendTime(), 0u);
        QCOMPARE(m.getAnswerTime(), 0u);
    }

    void registeredForQueuedSignals()
    {
        registerLinkTypes();
        // The lookup is by name, as Qt does it for the argument types of queued signals.
        // Registration must also lead to the same id as the compile-time type.
        const int id = QMetaType::type("message");
        QVERIFY(id != QMetaType::UnknownType);
        QCOMPARE(id, qMetaTypeId<message>());
    }

    void equality_data()
    {
        // The number picks the case in equality() that changes the copy. Time-out, priority and
        // the two times do not take part in the comparison; the other rows must make the records
        // unequal.
        QTest::addColumn<int>("field");
        QTest::addColumn<bool>("equal");
        QTest::newRow("time-out") << 0 << true;
        QTest::newRow("priority") << 1 << true;
        QTest::newRow("send time") << 2 << true;
        QTest::newRow("answer time") << 3 << true;
        QTest::newRow("try count") << 4 << false;
        QTest::newRow("request") << 5 << false;
        QTest::newRow("answer") << 6 << false;
        QTest::newRow("boot command") << 7 << false;
        QTest::newRow("type") << 8 << false;
        QTest::newRow("state") << 9 << false;
        QTest::newRow("data") << 10 << false;
        QTest::newRow("no answer") << 11 << false;
        QTest::newRow("port error") << 12 << false;
        QTest::newRow("error code") << 13 << false;
    }

    void equality()
    {
        QFETCH(int, field);
        QFETCH(bool, equal);
        protocol_Grelt_T protocol;
        message a = protocol.getRequestReadTime();
        // The two answer bytes give the "data" case something to extract.
        a.appendAnswer(hex("0102"));
        message b = a;
        switch (field) {
        case 0: b.setTimeout(5000); break;
        case 1: b.setPriority(7); break;
        case 2: b.setSendTime(12345); break;
        case 3: b.setAnswerTime(12345); break;
        // The try count is raised by way of resetForRetry, which also empties the answer, so this
        // row differs in both.
        case 4: b.resetForRetry(); break;
        // The same clock request with its last byte changed from E5 to E6: one byte is enough to
        // make the records unequal.
        case 5: b.setRequest(hex("fa030012c4e6")); break;
        case 6: b.appendAnswer(hex("00")); break;
        case 7: b.setBootCommand(2); break;
        case 8: b.setType(5); break;
        case 9: b.setState(0); break;
        case 10: b.extractData(0, 2); break;
        case 11: b.setNoAnswer(); break;
        case 12: b.setPortError(); break;
        case 13: b.setError(0); break;
        }
        QCOMPARE(a == b, equal);
        QCOMPARE(a != b, !equal);
    }

    void resetForRetry()
    {
        protocol_Grelt_T protocol;
        message m = protocol.getRequestReadDip();
        // One data byte makes LEN 4, and parsing fills error, state and data. Together with the
        // flags and times set below, the reset then has something to clear in those fields and
        // something to keep.
        m.appendAnswer(answerFrame(2, 0, hex("09")));
        m = protocol_Grelt_T::parseAnswer(m);
        m.setNoAnswer();
        m.setPortError();
        m.setSendTime(10);
        m.setAnswerTime(11);
        // Still true with both flags set: the flags do not enter into it, the parser's error code
        // does.
        QVERIFY(m.isAnswerOk());
        for (int i = 0; i < 3; ++i)
            m.resetForRetry();
        // The count starts at 1 and goes up by one with each reset. Request, type, priority,
        // time-out and the two times survive; what belongs to the last attempt goes back to its
        // default.
        QCOMPARE(int(m.getTryCount()), 4);
        QCOMPARE(m.getRequest(), hex("fa03001769b2"));
        QVERIFY(m.getAnswer().isEmpty());
        QVERIFY(m.getData().isEmpty());
        QCOMPARE(m.getState(), 4);
        QCOMPARE(m.getError(), 6);
        QVERIFY(!m.isNoAnswer());
        QVERIFY(!m.isPortError());
        QCOMPARE(m.getType(), 16);
        QCOMPARE(int(m.getPriority()), 99);
        QCOMPARE(int(m.getTimeout()), 1000);
        QCOMPARE(m.getSendTime(), 10u);
        QCOMPARE(m.getAnswerTime(), 11u);
    }

    void extractData()
    {
        message m;
        m.appendAnswer(hex("0a0b0c"));
        // The range runs from the first index up to but not including the second, so 1 to 1 and
        // the reversed 2 to 1 both give nothing.
        m.extractData(1, 1);
        QVERIFY(m.getData().isEmpty());
        m.extractData(2, 1);
        QVERIFY(m.getData().isEmpty());
        m.extractData(0, 2);
        QCOMPARE(m.getData(), hex("0a0b"));
        // Past the answer nothing is read.
        m.extractData(2, 500);
        // The new bytes are added to the data already there: 0A 0B from the call before, then 0C,
        // the one byte left from index 2 on.
        QCOMPARE(m.getData(), hex("0a0b0c"));
    }

    void requests_data()
    {
        QTest::addColumn<message>("request");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("priority");
        QTest::addColumn<int>("timeout");
        // A plain request is FA, LEN low byte first, command, CRC low byte first. For the reset,
        // LEN is 3 for the command and the CRC, and the CRC 0xC6D6 is sent as D6 C6.
        protocol_Grelt_T p;
        QTest::newRow("0x10 reset") << p.getRequestReset() << hex("fa030010d6c6") << 1 << 100 << 1000;
        QTest::newRow("0x11 control board") << p.getRequestReadControlBoard() << hex("fa0300115fd7") << 3 << 100 << 1000;
        // The clock and DIP reads have priority 99, where the other requests in this table have
        // 100.
        QTest::newRow("0x12 clock") << p.getRequestReadTime() << hex("fa030012c4e5") << 4 << 99 << 1000;
        QTest::newRow("0x14 rewind") << protocol_Grelt_T::buildLogRewind() << hex("fa030014f280") << 14 << 100 << 1000;
        QTest::newRow("0x15 part 1") << protocol_Grelt_T::buildLogRead(1) << hex("fa040015016d8b") << 15 << 100 << 1000;
        QTest::newRow("0x16 container") << p.getRequestReadConsumable() << hex("fa030016e0a3") << 2 << 100 << 1000;
        QTest::newRow("0x17 DIP") << p.getRequestReadDip() << hex("fa03001769b2") << 16 << 99 << 1000;
        QTest::newRow("0x18 configuration") << p.getRequestReadConfiguration() << hex("fa0300189e4a") << 12 << 100 << 1000;
        QTest::newRow("0x1A last setting") << p.getRequestReadLastTimeSetting() << hex("fa03001a8c69") << 9 << 100 << 1000;
        QTest::newRow("0x1B correction") << p.getRequestReadCorrection() << hex("fa03001b0578") << 10 << 100 << 1000;
        QTest::newRow("0x1C clock for drift") << p.getRequestReadTimeSync() << hex("fa03001cba0c") << 11 << 100 << 2000;
        QTest::newRow("0x20 time update") << p.getRequestUpdateTime() << hex("fa03002055f7") << 17 << 100 << 1000;
        QTest::newRow("0x21 DIP update") << p.getRequestUpdateDip() << hex("fa030021dce6") << 18 << 100 << 1000;
        QTest::newRow("0x22 status") << p.getRequestReadStatus() << hex("fa03002247d4") << 19 << 100 << 1000;
        // The time is sent low byte first, 0x12345678 as 78 56 34 12, and LEN is 1 + 4 + 2 = 7.
        // Both clock-setting frames wait 5000 ms for their answer instead of 1000.
        QTest::newRow("set clock") << protocol_Grelt_T::buildSetTime(0x12345678)
                                   << hex("fa07001378563412ed15") << 5 << 100 << 5000;
        QTest::newRow("set clock and correction")
            << protocol_Grelt_T::buildSetTimeCorrection(0x12345678, hex("f6ffffff"))
            << hex("fa0b001d78563412f6fffffffdb0") << 7 << 100 << 5000;
        // The correction field is four bytes wide whatever is passed in, so LEN stays 1 + 4 + 4 +
        // 2 = 11. A shorter value is filled up with zero bytes at its end, and a longer one loses
        // what follows the fourth byte.
        QTest::newRow("2-byte correction padded")
            << protocol_Grelt_T::buildSetTimeCorrection(0x12345678, hex("f6ff"))
            << hex("fa0b001d78563412f6ff00004540") << 7 << 100 << 5000;
        QTest::newRow("longer correction cut")
            << protocol_Grelt_T::buildSetTimeCorrection(0x12345678, hex("f6ffffff0102"))
            << hex("fa0b001d78563412f6fffffffdb0") << 7 << 100 << 5000;
        // The placeholders carry no frame: their request is the byte 01, or the correction as a
        // 32-bit number low byte first, -10 being F6 FF FF FF. Their types 6 and 8 keep them apart
        // from the real frames, types 5 and 7.
        QTest::newRow("set clock placeholder") << protocol_Grelt_T::makeSetTime() << hex("01") << 6 << 100 << 1000;
        QTest::newRow("correction placeholder") << protocol_Grelt_T::makeSetTimeCorrection(-10) << hex("f6ffffff")
                                                << 8 << 100 << 1000;
    }

    void requests()
    {
        QFETCH(message, request);
        QFETCH(QByteArray, bytes);
        QFETCH(int, type);
        QFETCH(int, priority);
        QFETCH(int, timeout);
        // Compared as spaced hex text so that a failure prints readable bytes.
        QCOMPARE(request.getRequest().toHex(' '), bytes.toHex(' '));
        QCOMPARE(request.getType(), type);
        QCOMPARE(int(request.getPriority()), priority);
        QCOMPARE(int(request.getTimeout()), timeout);
        QCOMPARE(request.getBootCommand(), 0);
        QCOMPARE(int(request.getTryCount()), 1);
        QCOMPARE(request.getError(), 6);
    }

    void prebuiltCopiesAreFresh()
    {
        protocol_Grelt_T p;
        message first = p.getRequestReadTime();
        // The getter hands out a copy, so a retry and an answer on this one must not show in the
        // records fetched afterwards.
        first.resetForRetry();
        first.appendAnswer(hex("00"));
        QVERIFY(p.getRequestReadTime() == p.getRequestReadTime());
        QCOMPARE(int(p.getRequestReadTime().getTryCount()), 1);
        QVERIFY(p.getRequestReadTime().getAnswer().isEmpty());
    }

    void writeConfiguration_data()
    {
        QTest::addColumn<int>("blockSize");
        QTest::newRow("1000 bytes") << 1000;
        QTest::newRow("1024 bytes") << 1024;
        QTest::newRow("empty") << 0;
        QTest::newRow("1100 bytes, cut") << 1100;
    }

    void writeConfiguration()
    {
        QFETCH(int, blockSize);
        QByteArray block(blockSize, '\0');
        for (int i = 0; i < blockSize; ++i)
            block[i] = char(i * 7);
        const message m = protocol_Grelt_T::buildWriteConfiguration(block);
        const QByteArray f = m.getRequest();
        // 1030 is FA, two LEN bytes, the command, 1024 bytes of block and two CRC bytes. LEN is 1
        // + 1024 + 2 = 1027 or 0x0403, sent as 03 04.
        QCOMPARE(f.size(), 1030);
        QCOMPARE(f.left(4), hex("fa030419"));
        // The block always fills 1024 bytes on the wire. 1000 bytes are followed by 24 bytes of
        // FF, an empty block becomes 1024 of them, and of 1100 bytes the last 76 are dropped.
        const int kept = qMin(blockSize, 1024);
        QCOMPARE(f.mid(4, kept), block.left(kept));
        QCOMPARE(f.mid(4 + kept, 1024 - kept), QByteArray(1024 - kept, char(0xFF)));
        // The CRC covers indexes 1 to 1027 and is stored right behind them, at 1028.
        QCOMPARE(corvalde::storedCrc16(f, 1028), corvalde::crc16(f, 1, 1028));
        QCOMPARE(m.getType(), 13);
        QCOMPARE(int(m.getTimeout()), 1000);
        QCOMPARE(int(m.getPriority()), 100);
    }

    void logRequests()
    {
        protocol_Grelt_T p;
        // True asks for a rewind, false for the next part. Parts are numbered from 0, so the three
        // calls after the rewind give 0, 1 and 2.
        QCOMPARE(p.nextLogRequest(true).getRequest(), hex("fa030014f280"));
        QCOMPARE(p.nextLogRequest(false).getRequest(), hex("fa04001500e49a"));
        QCOMPARE(p.nextLogRequest(false).getRequest(), hex("fa040015016d8b"));
        const message third = p.nextLogRequest(false);
        QCOMPARE(third.getRequest(), protocol_Grelt_T::buildLogRead(2).getRequest());
        QCOMPARE(third.getType(), 15);
        // A rewind starts the count again; after part 255 comes part 0.
        QCOMPARE(p.nextLogRequest(true).getType(), 14);
        // These 255 calls use up parts 0 to 254. The next one is 255, the largest number the
        // single part byte can hold, and then the count is back at 0.
        for (int part = 0; part < 255; ++part)
            p.nextLogRequest(false);
        QCOMPARE(p.nextLogRequest(false).getRequest(), protocol_Grelt_T::buildLogRead(255).getRequest());
        QCOMPARE(p.nextLogRequest(false).getRequest(), hex("fa04001500e49a"));
    }

    void crc()
    {
        const QByteArray reset = hex("fa030010");
        // The one-argument form leaves out the first byte, which is why the start byte alone and
        // an empty array both give the starting value 0xFFFF.
        const quint16 crc = protocol_Grelt_T::crc16(reset);
        QCOMPARE(crc, quint16(0xC6D6));
        // The limits are a first index and one past the last. Starting at 0 takes in the start
        // byte and no longer matches; the empty range 2 to 2 keeps 0xFFFF.
        QVERIFY(protocol_Grelt_T::checkCrc(reset, 1, 4, crc));
        QVERIFY(!protocol_Grelt_T::checkCrc(reset, 0, 4, crc));
        QCOMPARE(protocol_Grelt_T::crc16(hex("fa")), quint16(0xFFFF));
        QCOMPARE(protocol_Grelt_T::crc16(QByteArray()), quint16(0xFFFF));
        QVERIFY(protocol_Grelt_T::checkCrc(reset, 2, 2, 0xFFFF));
        QVERIFY(!protocol_Grelt_T::checkCrc(reset, 3, 2, 0x0000));
        QCOMPARE(protocol_boot::crc16(hex("fa0302")), quint16(0xF9C2));
        QVERIFY(protocol_boot::checkCrc(hex("fa0302c2f9"), 1, 3, 0xF9C2));
    }

    void deviceAnswers_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("state");
        QTest::addColumn<QByteArray>("data");
        // Error codes in these rows: 1 no bytes, 2 no start byte, 3 frame incomplete, 4 LEN below
        // 3, 5 wrong CRC, 0 a good frame. With a good frame the state follows the status byte: 00
        // and E0 give 0, 01 and E1 give 3, another one gives 4.
        QTest::newRow("nothing") << QByteArray() << 1 << 4 << QByteArray();
        QTest::newRow("no FA") << hex("0003000057d6") << 2 << 4 << QByteArray();
        QTest::newRow("FA alone") << hex("fa") << 3 << 4 << QByteArray();
        QTest::newRow("half a LEN") << hex("fa03") << 3 << 4 << QByteArray();
        QTest::newRow("last CRC byte missing") << hex("fa03000057") << 3 << 4 << QByteArray();
        QTest::newRow("complete") << hex("fa03000057d6") << 0 << 0 << QByteArray();
        QTest::newRow("LEN 2") << hex("fa0200000000") << 4 << 4 << QByteArray();
        QTest::newRow("LEN 0") << hex("fa000000") << 4 << 4 << QByteArray();
        QTest::newRow("wrong CRC") << hex("fa03000057d7") << 5 << 4 << QByteArray();
        QTest::newRow("status E0") << hex("fa0300e05931") << 0 << 0 << QByteArray();
        QTest::newRow("status 01") << hex("fa030001dec7") << 0 << 3 << QByteArray();
        QTest::newRow("status E1") << hex("fa0300e1d020") << 0 << 3 << QByteArray();
        QTest::newRow("status 05") << hex("fa030005fa81") << 0 << 4 << QByteArray();
        QTest::newRow("noise before FA") << hex("0011fe03fa03000057d6") << 0 << 0 << QByteArray();
        QTest::newRow("bytes after the CRC") << hex("fa03000057d6fa0300") << 0 << 0 << QByteArray();
        // LEN FA00 from the stray FA's neighbour: incomplete, the real frame is not tried.
        QTest::newRow("stray first FA") << hex("fa00fa03000057d6") << 3 << 4 << QByteArray();
        // LEN is read as 1 here, too small for a status and a CRC, and the parser stops with that
        // error although a good frame follows.
        QTest::newRow("stray FA, short LEN") << hex("fa0100fa03000057d6") << 4 << 4 << QByteArray();
        QTest::newRow("clock") << hex("fa0700007856341261bc") << 0 << 0 << hex("78563412");
        // 128 data bytes make LEN 131 or 0x83, which would turn negative if its low byte were read
        // as a signed char. The data runs from 80 to FF, so it also holds an FA that must not be
        // taken for a new start.
        QByteArray area(128, '\0');
        for (int i = 0; i < 128; ++i)
            area[i] = char(0x80 + i);
        QTest::newRow("LEN 0x0083 unsigned") << answerFrame(2, 0, area) << 0 << 0 << area;
        QByteArray block(1024, char(0x5A));
        QTest::newRow("1024-byte block") << answerFrame(2, 0, block) << 0 << 0 << block;
        QTest::newRow("frame longer than the bytes") << hex("faffff00010203") << 3 << 4 << QByteArray();
        // Positions in a device answer are limited to 16 bits. A start byte at 65534 is found but
        // its LEN is out of reach, giving error 3; one at 65535 is not found at all, giving error
        // 2, though good bytes follow in both rows.
        QTest::newRow("64 KiB of noise") << noise(65536) << 2 << 4 << QByteArray();
        QTest::newRow("start only at 65535") << noise(65535) + hex("fa03000057d6") << 2 << 4 << QByteArray();
        QTest::newRow("start at 65534, LEN cut off") << noise(65534) + hex("fa03000057d6") << 3 << 4 << QByteArray();
        // With LEN 65535 the frame would need 65538 bytes. They are present, but the frame ends
        // beyond the limit and counts as incomplete.
        QTest::newRow("LEN FFFF over 70000 bytes") << hex("faffff00") + noise(70000) << 3 << 4 << QByteArray();
    }

    void deviceAnswers()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, error);
        QFETCH(int, state);
        QFETCH(QByteArray, data);
        protocol_Grelt_T p;
        // The clock read is used for its values that differ from the defaults, type 4 and priority
        // 99, so that a parser that lost them would be noticed.
        message request = p.getRequestReadTime();
        request.appendAnswer(answer);
        request.setSendTime(3);
        const message m = protocol_Grelt_T::parseAnswer(request);
        QCOMPARE(m.getError(), error);
        QCOMPARE(m.getState(), state);
        QCOMPARE(m.getData(), data);
        // This speaks of the frame, not of the device's consent: a valid frame with status 01
        // counts as ok while its state is 3.
        QCOMPARE(m.isAnswerOk(), error == 0);
        // Every other field passes through.
        QCOMPARE(m.getRequest(), request.getRequest());
        QCOMPARE(m.getAnswer(), answer);
        QCOMPARE(m.getType(), 4);
        QCOMPARE(m.getSendTime(), 3u);
        QCOMPARE(int(m.getPriority()), 99);
    }

    void answerGrowingByteByByte()
    {
        // What the transmitter sees while an answer arrives: 1, then 3, then 0.
        const QByteArray frame = hex("fa0700007856341261bc");
        message m;
        QCOMPARE(protocol_Grelt_T::parseAnswer(m).getError(), 1);
        for (int i = 0; i < frame.size(); ++i) {
            // The parsed copy is thrown away and m keeps its raw bytes, so every round parses the
            // whole answer received so far from its beginning.
            m.appendAnswer(frame.mid(i, 1));
            QCOMPARE(protocol_Grelt_T::parseAnswer(m).getError(), i + 1 < frame.size() ? 3 : 0);
        }
    }

    // The bytes the link waits for before giving an answer up, by request:
    // the longest answer its device gives and 16 bytes before it.
    void answerBounds_data()
    {
        QTest::addColumn<message>("request");
        QTest::addColumn<int>("longest"); // data bytes between status and CRC
        QTest::addColumn<int>("bound");
        using P = protocol_Grelt_T;
        // For the device the bound is the longest data plus 22: 16 bytes of leading noise and 6 of
        // framing. A clock answer has 4 data bytes and gives 26, a log part has 1024 and gives
        // 1046.
        P p;
        // A status alone: 16 + FA, LEN (2), status, CRC (2).
        QTest::newRow("0x10 reset") << p.getRequestReset() << 0 << 22;
        QTest::newRow("0x11 control board") << p.getRequestReadControlBoard() << 12 << 34;
        QTest::newRow("0x12 clock") << p.getRequestReadTime() << 4 << 26;
        QTest::newRow("0x13 set time") << P::buildSetTime(0x12345678) << 0 << 22;
        QTest::newRow("0x14 log rewind") << P::buildLogRewind() << 0 << 22;
        QTest::newRow("0x15 log part") << P::buildLogRead(3) << 1024 << 1046;
        QTest::newRow("0x16 container") << p.getRequestReadConsumable() << 12 << 34;
        QTest::newRow("0x17 DIP") << p.getRequestReadDip() << 1 << 23;
        QTest::newRow("0x18 configuration read") << p.getRequestReadConfiguration() << 1024 << 1046;
        QTest::newRow("0x19 configuration write") << P::buildWriteConfiguration(QByteArray(1024, 'x')) << 0 << 22;
        QTest::newRow("0x1A last clock setting") << p.getRequestReadLastTimeSetting() << 4 << 26;
        QTest::newRow("0x1B clock correction") << p.getRequestReadCorrection() << 4 << 26;
        QTest::newRow("0x1C clock for the drift") << p.getRequestReadTimeSync() << 4 << 26;
        QTest::newRow("0x1D set time and correction") << P::buildSetTimeCorrection(1, hex("0102")) << 0 << 22;
        QTest::newRow("0x20 update time") << p.getRequestUpdateTime() << 0 << 22;
        QTest::newRow("0x21 update DIP") << p.getRequestUpdateDip() << 0 << 22;
        QTest::newRow("0x22 status") << p.getRequestReadStatus() << 15 << 37;
        QTest::newRow("set-time placeholder") << P::makeSetTime() << 0 << 22;
        QTest::newRow("correction placeholder") << P::makeSetTimeCorrection(-5) << 0 << 22;
        // The loader's status frame, LEN one byte: 16 + FA, LEN, status, CRC (2).
        protocol_boot boot;
        // Of 300 bytes, two go into the first-bytes frame and 298 remain, which make blocks of
        // 128, 128 and 42. With start and finish that is six frames, one for each name, and the
        // queue must then be empty.
        boot.setImage(QByteArray(300, '\x33'));
        const char *names[] = {"boot start", "boot first bytes", "boot block", "boot block 1", "boot last block",
                               "boot finish"};
        for (const char *name : names) {
            const message frame = boot.takeNext();
            QTest::newRow(name) << frame << 0 << 21;
        }
        QVERIFY(!boot.hasBlocks());
    }
    void answerBounds()
    {
        QFETCH(message, request);
        QFETCH(int, longest);
        QFETCH(int, bound);
        QCOMPARE(Transmitter::answerLimit(request).bytes(), bound);
        // Type 0 marks the loader's frames, which have a LEN of one byte.
        const int lengthBytes = request.getType() == 0 ? 1 : 2;
        QByteArray data(longest, '\0');
        for (int i = 0; i < longest; ++i)
            data[i] = char(0xF0 + i % 16); // 0xFA inside the data too
        const QByteArray frame = answerFrame(lengthBytes, 0, data);
        // The worst case that must still be accepted: 16 bytes of noise and then the longest
        // answer, together exactly as long as the bound.
        const QByteArray stream = noise(16) + frame;
        QCOMPARE(stream.size(), bound);
        // However it arrives, the link waits on while the frame is not whole.
        for (const int chunk : {1, 2, 7, 64, int(stream.size())}) {
            message m = request;
            message parsed;
            for (int at = 0; at < stream.size(); at += chunk) {
                m.appendAnswer(stream.mid(at, chunk));
                parsed = Transmitter::parseAnswer(m);
                // The condition for giving up: no good frame yet and more bytes than the bound. It
                // is tested after every chunk, for pieces of 1 byte up to the whole stream at
                // once.
                const bool givenUp = !parsed.isAnswerOk() && Transmitter::answerLimit(parsed).passedBy(m.getAnswer().size());
                QVERIFY2(!givenUp, qPrintable(QStringLiteral("chunks of %1, given up at %2").arg(chunk).arg(at)));
            }
            QVERIFY(parsed.isAnswerOk());
            QCOMPARE(parsed.getState(), 0);
            QCOMPARE(parsed.getData(), data);
        }
        // Noise alone is given up once it passes the bound.
        message m = request;
        // Exactly as many bytes as the bound do not pass it; one more does.
        m.appendAnswer(noise(bound));
        message parsed = Transmitter::parseAnswer(m);
        QVERIFY(!parsed.isAnswerOk());
        QVERIFY(!Transmitter::answerLimit(parsed).passedBy(parsed.getAnswer().size()));
        m.appendAnswer(noise(1));
        parsed = Transmitter::parseAnswer(m);
        QVERIFY(!parsed.isAnswerOk());
        QVERIFY(Transmitter::answerLimit(parsed).passedBy(parsed.getAnswer().size()));
        // A longer frame that comes whole is taken as the parser takes it.
        const QByteArray longer = data + hex("0102030405060708");
        m = request;
        m.appendAnswer(noise(40) + answerFrame(lengthBytes, 0, longer));
        parsed = Transmitter::parseAnswer(m);
        QVERIFY(parsed.isAnswerOk());
        QCOMPARE(parsed.getData(), longer);
    }

    // A record of neither protocol is not parsed, and waits as long as any
    // frame could take.
    void answerBoundOfAnUnknownRecord()
    {
        // Type 0 with boot command 0 belongs to neither protocol, so the error stays at 6 even
        // though the answer is a good frame.
        message m;
        m.setRequest(hex("fa030099"));
        m.appendAnswer(hex("fa03000057d6"));
        const message parsed = Transmitter::parseAnswer(m);
        QCOMPARE(parsed.getError(), 6);
        QCOMPARE(Transmitter::answerLimit(parsed).bytes(), 65536);
        // A type other than 0 is enough for the device's parser to be used. The number itself is
        // unknown, so the bound remains 65536.
        m.setType(77);
        QCOMPARE(Transmitter::answerLimit(m).bytes(), 65536);
        QVERIFY(Transmitter::parseAnswer(m).isAnswerOk());
    }

    void bootQueue_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("frames");
        // The number of frames is start, first two bytes, blocks and finish, with (size - 2) / 128
        // + 1 blocks. For 1000 bytes that is 998 / 128 + 1 = 8 blocks and 11 frames. For 130 bytes
        // the 128 left fill one block exactly, and an empty block still follows, giving 5.
        QTest::newRow("3 bytes") << 3 << 4;
        QTest::newRow("130 bytes") << 130 << 5;
        QTest::newRow("131 bytes") << 131 << 5;
        QTest::newRow("258 bytes") << 258 << 6;
        QTest::newRow("1000 bytes") << 1000 << 11;
    }

    void bootQueue()
    {
        QFETCH(int, size);
        QFETCH(int, frames);
        QByteArray image(size, '\0');
        for (int i = 0; i < size; ++i)
            image[i] = char(0xAA + i * 17);
        protocol_boot boot;
        QVERIFY(!boot.hasBlocks());
        boot.setImage(image);
        QCOMPARE(boot.blockCount(), frames);
        QList<message> queue;
        while (boot.hasBlocks())
            queue.append(boot.takeNext());
        QCOMPARE(queue.size(), frames);
        QCOMPARE(boot.blockCount(), 0);

        QCOMPARE(queue.first().getRequest().toHex(' '), QByteArray("fa 03 02 c2 f9"));
        QCOMPARE(queue.last().getRequest().toHex(' '), QByteArray("fa 03 01 59 cb"));
        // The first two bytes of the image travel alone, with command 4, ahead of the numbered
        // blocks.
        QCOMPARE(queue.at(1).getRequest(), corvalde::buildBootFrame(4, image.left(2)));
        QCOMPARE(queue.first().getBootCommand(), 2);
        QCOMPARE(queue.at(1).getBootCommand(), 4);
        QCOMPARE(queue.last().getBootCommand(), 1);

        // The blocks carry the rest of the image in order, numbered from 0; only the last is short.
        QByteArray rest;
        for (int k = 2; k < frames - 1; ++k) {
            const QByteArray f = queue.at(k).getRequest();
            const bool last = k == frames - 2;
            // The last block is marked in the record alone, by boot command 6. On the wire it has
            // command 5 like the blocks before it.
            QCOMPARE(queue.at(k).getBootCommand(), last ? 6 : 5);
            QCOMPARE(quint8(f.at(2)), quint8(5));
            QCOMPARE(int(quint8(f.at(3))), k - 2);
            // LEN leaves out the start byte and itself, hence the 2. The 6 below is the whole
            // frame around the data: FA, LEN, command, block number and two CRC bytes.
            QCOMPARE(int(quint8(f.at(1))), f.size() - 2);
            QVERIFY(last ? f.size() - 6 < 128 : f.size() - 6 == 128);
            QCOMPARE(corvalde::storedCrc16(f, f.size() - 2), corvalde::crc16(f, 1, f.size() - 2));
            rest.append(f.mid(4, f.size() - 6));
        }
        QCOMPARE(rest, image.mid(2));
        for (const message &m : queue) {
            QCOMPARE(m.getType(), 0);
            QCOMPARE(int(m.getTimeout()), 1500);
            QCOMPARE(int(m.getPriority()), 90);
        }
        // Taking from an empty queue is allowed and gives a record without a request.
        QVERIFY(boot.takeNext().isRequestEmpty());
    }

    void bootFrames()
    {
        protocol_boot boot;
        boot.setImage(hex("aabbcc"));
        boot.takeNext();
        // LEN 5 is the command, two image bytes and the CRC. In the block after it, LEN is again
        // 5: command, block number 00, the one byte CC and the CRC.
        QCOMPARE(boot.takeNext().getRequest().toHex(' '), QByteArray("fa 05 04 aa bb c0 57"));
        const message last = boot.takeNext();
        QCOMPARE(last.getRequest().toHex(' '), QByteArray("fa 05 05 00 cc ab 58"));
        QCOMPARE(last.getBootCommand(), 6);

        // 130 bytes leave exactly 128 after the first two. That full block has LEN 1 + 1 + 128 + 2
        // = 132 or 0x84, and it is not the last one: an empty block with number 1 and LEN 4 closes
        // the image.
        QByteArray image(130, char(0x11));
        boot.setImage(image);
        boot.takeNext();
        boot.takeNext();
        const message full = boot.takeNext();
        QCOMPARE(full.getRequest().left(4), hex("fa840500"));
        QCOMPARE(full.getBootCommand(), 5);
        const message empty = boot.takeNext();
        QCOMPARE(empty.getRequest().toHex(' '), QByteArray("fa 04 05 01 63 35"));
        QCOMPARE(empty.getBootCommand(), 6);
    }

    void bootImageTooShort()
    {
        protocol_boot boot;
        // Three bytes are the least that is accepted: two for the first frame and at least one for
        // a block. With two, nothing is queued.
        boot.setImage(hex("aabb"));
        QVERIFY(!boot.hasBlocks());
        QVERIFY(boot.takeNext().isRequestEmpty());
        // A usable image, then a short one: the queue stays as it was.
        boot.setImage(hex("aabbcc"));
        boot.takeNext();
        boot.setImage(hex("01"));
        // Three of the four frames for AA BB CC remain, since one was taken and the refused image
        // neither cleared nor replaced the queue.
        QCOMPARE(boot.blockCount(), 3);
        // A repeated upload starts again with command 2.
        boot.setImage(hex("aabbcc"));
        QCOMPARE(boot.blockCount(), 4);
        QCOMPARE(boot.takeNext().getBootCommand(), 2);
    }

    void bootBlockNumberWraps()
    {
        // 256 full blocks and one of 5 bytes. With start, first bytes and finish this makes 260
        // frames.
        QByteArray image(2 + 256 * 128 + 5, char(0x33));
        protocol_boot boot;
        boot.setImage(image);
        QCOMPARE(boot.blockCount(), 4 + 256);
        for (int k = 0; k < 2 + 256; ++k)
            boot.takeNext();
        const message block256 = boot.takeNext();
        QCOMPARE(block256.getBootCommand(), 6);
        // The block number is a single byte, so block 256 goes out with number 0 again, as the
        // very first block did.
        QCOMPARE(int(quint8(block256.getRequest().at(3))), 0);
    }

    void bootAnswers_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("state");
        QTest::addColumn<QByteArray>("data");
        // The error codes are those of the device's parser, but the status means something else
        // here: 00 and E0 give state 0, 02 gives 1, 01 and E3 give 2, another one gives 4.
        QTest::newRow("accepted") << hex("fa0300d0da") << 0 << 0 << QByteArray();
        QTest::newRow("E0") << hex("fa03e0de3d") << 0 << 0 << QByteArray();
        QTest::newRow("complete") << hex("fa0302c2f9") << 0 << 1 << QByteArray();
        QTest::newRow("write error 01") << hex("fa030159cb") << 0 << 2 << QByteArray();
        QTest::newRow("write error E3") << hex("fa03e3450f") << 0 << 2 << QByteArray();
        QTest::newRow("other") << hex("fa03076fae") << 0 << 4 << QByteArray();
        QTest::newRow("nothing") << QByteArray() << 1 << 4 << QByteArray();
        QTest::newRow("no FA") << hex("0003e3450f") << 2 << 4 << QByteArray();
        QTest::newRow("FA alone") << hex("fa") << 3 << 4 << QByteArray();
        QTest::newRow("CRC cut") << hex("fa0300d0") << 3 << 4 << QByteArray();
        QTest::newRow("LEN 2") << hex("fa02000000") << 4 << 4 << QByteArray();
        QTest::newRow("wrong CRC") << hex("fa0300d0db") << 5 << 4 << QByteArray();
        QTest::newRow("noise before FA") << hex("0102fa0302c2f9") << 0 << 1 << QByteArray();
        QByteArray area(128, '\0');
        for (int i = 0; i < 128; ++i)
            area[i] = char(0xFF - i);
        // 128 data bytes give LEN 0x83, here in its single byte, which must not be read as
        // negative.
        QTest::newRow("LEN 0x83 unsigned") << answerFrame(1, 0, area) << 0 << 0 << area;
        QTest::newRow("frame longer than the bytes") << hex("faff00010203") << 3 << 4 << QByteArray();
        QTest::newRow("start only at 255") << noise(255) + hex("fa0300d0da") << 2 << 4 << QByteArray();
        QTest::newRow("start at 254") << noise(254) + hex("fa0300d0da") << 3 << 4 << QByteArray();
        // The 5-byte frame occupies positions 251 to 255 and just fits. From 254 its LEN can be
        // read but its end cannot be reached.
        QTest::newRow("start at 251, ends at 255") << noise(251) + hex("fa0300d0da") << 0 << 0 << QByteArray();
        // Positions are 8-bit: a frame must end within the first 256 bytes.
        QTest::newRow("frame past byte 255") << noise(200) + answerFrame(1, 0, area) << 3 << 4 << QByteArray();
        QTest::newRow("64 KiB of noise") << noise(65536) << 2 << 4 << QByteArray();
    }

    void bootAnswers()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, error);
        QFETCH(int, state);
        QFETCH(QByteArray, data);
        protocol_boot boot;
        boot.setImage(hex("aabbcc"));
        // The first frame taken is the start command, so boot command 2 and its request must come
        // through parsing unchanged.
        message frame = boot.takeNext();
        frame.appendAnswer(answer);
        const message m = protocol_boot::parseAnswer(frame);
        QCOMPARE(m.getError(), error);
        QCOMPARE(m.getState(), state);
        QCOMPARE(m.getData(), data);
        QCOMPARE(m.getBootCommand(), 2);
        QCOMPARE(m.getRequest(), frame.getRequest());
    }
};

// The macro supplies the program's main function. The generated .moc follows because the Q_OBJECT
// class is defined in this .cpp.
CORVALDE_TEST_MAIN(TestNebrixProtocol)
#include "tst_nebrix_protocol.moc"
