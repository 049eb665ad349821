/*
 * Drives a simulated fog generator purely through byte arrays and checks its answers with the same
 * request builders and answer parser that Nebrix uses. In most tests a builder makes a request,
 * ask() hands it to the device, and the parser turns the answer into an error, a state and data.
 * The remaining tests feed raw bytes to takeFrame() and answer(), so framing, CRC handling and
 * malformed packets can be reached too. Each test creates its own device, so settings and injected
 * faults do not carry over.
 */
#include <QDateTime>
#include <QtEndian>

#include "common/core/crc16.h"
#include "nebrix/link/protocol_boot.h"
#include "nebrix/link/protocol_grelt_t.h"
#include "testing/sim/fog/foggeneratorsim.h"
#include "testing/support/testmain.h"

using corvalde::sim::FogGeneratorLogic;

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// Reads four bytes, low byte first, starting at pos. There is no length check here, so b must hold
// at least pos + 4 bytes.
quint32 u32(const QByteArray &b, int pos = 0)
{
    return qFromLittleEndian<quint32>(b.constData() + pos);
}

// Takes the local wall clock and relabels it as UTC without converting. At 14:00 in a UTC+2 zone
// the result is the stamp of 14:00 UTC, 7200 more than the true epoch seconds. The clock test
// expects the device to count in this form.
quint32 localAsUtcNow()
{
    const QDateTime now = QDateTime::currentDateTime();
    return quint32(QDateTime(now.date(), now.time(), Qt::UTC).toSecsSinceEpoch());
}

bool blockSealed(const QByteArray &block)
{
    // The CRC covers bytes 0 to 1021 and is stored in the last two. The size test comes first so
    // that a short block fails before its CRC is looked up.
    return block.size() == 1024 && corvalde::crc16(block, 0, 1022) == corvalde::storedCrc16(block, 1022);
}

} // namespace

// The fog generator's tables and faults, without a port.
class TestNebrixFogLogic : public QObject
{
    Q_OBJECT

    protocol_Grelt_T protocol;

    // The request through the device, its answer through Nebrix's parser.
    static message ask(FogGeneratorLogic &device, message request)
    {
        request.appendAnswer(device.answer(request.getRequest()));
        return protocol_Grelt_T::parseAnswer(request);
    }

private slots:
    // Qt Test runs this before the slot of the same name and then calls that slot once per row.
    // Sizes count payload bytes only. 0x10 does not belong here, because it switches the device to
    // its boot loader and the slot checks that this has not happened.
    void readsAnswerFromTables_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("dataSize");
        QTest::newRow("0x11 control board") << 0x11 << 12;
        QTest::newRow("0x12 clock") << 0x12 << 4;
        QTest::newRow("0x16 container") << 0x16 << 12;
        QTest::newRow("0x17 DIP") << 0x17 << 1;
        QTest::newRow("0x18 configuration") << 0x18 << 1024;
        QTest::newRow("0x1A last setting") << 0x1A << 4;
        QTest::newRow("0x1B correction") << 0x1B << 4;
        QTest::newRow("0x1C clock for drift") << 0x1C << 4;
        QTest::newRow("0x14 rewind") << 0x14 << 0;
        QTest::newRow("0x20 time update") << 0x20 << 0;
        QTest::newRow("0x21 DIP update") << 0x21 << 0;
        QTest::newRow("0x22 status") << 0x22 << 15;
    }

    void readsAnswerFromTables()
    {
        QFETCH(int, command);
        QFETCH(int, dataSize);
        FogGeneratorLogic device;
        QByteArray request = hex("fa0300");
        request.append(char(command));
        // The CRC starts at index 1, so the leading FA is left out. The length 03 00 counts the
        // command and the two CRC bytes.
        corvalde::appendCrc16(request, corvalde::crc16(request, 1, request.size()));
        message m;
        m.setType(1);
        m.appendAnswer(device.answer(request));
        m = protocol_Grelt_T::parseAnswer(m);
        QCOMPARE(m.getError(), 0);
        QCOMPARE(m.getState(), 0);
        QCOMPARE(m.getData().size(), dataSize);
        QVERIFY(!device.inBootLoader());
    }

    void tables()
    {
        FogGeneratorLogic device;
        QCOMPARE(ask(device, protocol.getRequestReadControlBoard()).getData().toHex(' '),
                 QByteArray("d2 04 00 00 80 2e 3c 60 02 13 02 06"));
        QCOMPARE(ask(device, protocol.getRequestReadDip()).getData(), hex("09"));
        // 88 ff ff ff is -120 as a little-endian s32; the status answer carries the same value cut
        // to 16 bits, 88 ff.
        QCOMPARE(ask(device, protocol.getRequestReadCorrection()).getData(), hex("88ffffff"));
        // Status: correction present, -120 as s16, then the run-time counters.
        QCOMPARE(ask(device, protocol.getRequestReadStatus()).getData().left(3), hex("0488ff"));
        const QByteArray block = ask(device, protocol.getRequestReadConfiguration()).getData();
        QVERIFY(blockSealed(block));
        QCOMPARE(block.left(8), QByteArray("GLT2") + hex("01000000"));
        QCOMPARE(block.mid(0x00C, 4), hex("ffffffff"));
    }

    void clock()
    {
        FogGeneratorLogic device;
        device.setClockOffset(-3600);
        const quint32 before = u32(ask(device, protocol.getRequestReadTime()).getData());
        // The subtraction is done in qint64 because an unsigned difference would wrap when the
        // device is slightly behind. Two seconds of slack cover the time that passes between the
        // two clock readings.
        QVERIFY(qAbs(qint64(before) - (qint64(localAsUtcNow()) - 3600)) <= 2);

        QCOMPARE(ask(device, protocol_Grelt_T::buildSetTime(0x60000000)).getState(), 0);
        QVERIFY(qAbs(qint64(u32(ask(device, protocol.getRequestReadTimeSync()).getData())) - 0x60000000) <= 2);
        // Compared exactly, unlike the running clock above: this value is the stamp that was last
        // set and does not advance.
        QCOMPARE(u32(ask(device, protocol.getRequestReadLastTimeSetting()).getData()), 0x60000000u);

        QCOMPARE(ask(device, protocol_Grelt_T::buildSetTimeCorrection(0x61000000, hex("f6ffffff"))).getState(), 0);
        QCOMPARE(device.correction(), -10);
        QCOMPARE(u32(ask(device, protocol.getRequestReadLastTimeSetting()).getData()), 0x61000000u);
        QCOMPARE(ask(device, protocol.getRequestReadStatus()).getData().mid(1, 2), hex("f6ff"));
    }

    void writeThenRead()
    {
        FogGeneratorLogic device;
        QByteArray block(1024, char(0x42));
        QCOMPARE(ask(device, protocol_Grelt_T::buildWriteConfiguration(block)).getState(), 0);
        QCOMPARE(device.configurationWrites(), 1);
        // The block comes back byte for byte, including the 0x42 bytes in the CRC position, so a
        // plain write does not reseal it.
        QCOMPARE(ask(device, protocol.getRequestReadConfiguration()).getData(), block);
    }

    void refusesMalformedRequests_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::newRow("unknown command 0x1E") << hex("fa03001e");
        QTest::newRow("clock with a payload") << hex("fa04001200");
        QTest::newRow("set clock with 2 bytes") << hex("fa0500131234");
        QTest::newRow("part without number") << hex("fa030015");
    }

    void refusesMalformedRequests()
    {
        QFETCH(QByteArray, request);
        // The CRC is made valid on purpose. A wrong CRC gets no answer at all, so only a correct
        // one shows that the command or its payload size is what gets refused.
        corvalde::appendCrc16(request, corvalde::crc16(request, 1, request.size()));
        FogGeneratorLogic device;
        message m;
        m.setType(1);
        m.appendAnswer(device.answer(request));
        m = protocol_Grelt_T::parseAnswer(m);
        // The refusal is itself a well-formed answer, so the parser reports no error and the
        // refusal appears in the state.
        QCOMPARE(m.getError(), 0);
        QCOMPARE(m.getState(), 3);
    }

    void framing()
    {
        FogGeneratorLogic device;
        // Noise, a FA with an impossible LEN, a request with a bad CRC, a good one.
        QByteArray input = hex("0102fa0000faffff") + hex("fa030012c4e6") + hex("fa030012c4e5") + hex("fa03");
        QByteArray frame;
        // takeFrame() skips bytes that cannot start a frame and removes what it takes from input.
        // A frame is LEN + 3 bytes long: 03 00 gives 6. The CRC is not checked here but in
        // answer(), which is why the bad frame is still delivered.
        QVERIFY(device.takeFrame(input, &frame));
        QCOMPARE(frame, hex("fa030012c4e6"));
        QVERIFY(device.answer(frame).isEmpty()); // wrong CRC: no answer
        QVERIFY(device.takeFrame(input, &frame));
        QCOMPARE(frame, hex("fa030012c4e5"));
        QVERIFY(!device.takeFrame(input, &frame));
        QCOMPARE(input, hex("fa03")); // kept until the rest arrives
    }

    // Each row forces one status byte and gives the parsed state and the number of stored writes
    // expected for it. Only E0 lets the write through.
    void statusFault_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("writes");
        QTest::newRow("E1 refused") << 0xE1 << 3 << 0;
        QTest::newRow("01 refused") << 0x01 << 3 << 0;
        QTest::newRow("05 other") << 0x05 << 4 << 0;
        QTest::newRow("E0 accepted") << 0xE0 << 0 << 1;
    }

    void statusFault()
    {
        QFETCH(int, status);
        QFETCH(int, state);
        QFETCH(int, writes);
        FogGeneratorLogic device;
        device.setAnswerStatus(0x19, quint8(status));
        const message m = ask(device, protocol_Grelt_T::buildWriteConfiguration(QByteArray(1024, '\0')));
        QCOMPARE(m.getError(), 0);
        QCOMPARE(m.getState(), state);
        QCOMPARE(device.configurationWrites(), writes);
        // Other commands are not touched.
        QCOMPARE(ask(device, protocol.getRequestReadDip()).getState(), 0);
    }

    void shortPayload()
    {
        FogGeneratorLogic device;
        device.setShortPayload(0x18, 1023);
        device.setShortPayload(0x16, 11);
        // One byte less than the normal 1024, and below 11 instead of 12. The parser passes the
        // short data on, so a caller has to check the size itself.
        QCOMPARE(ask(device, protocol.getRequestReadConfiguration()).getData().size(), 1023);
        QCOMPARE(ask(device, protocol.getRequestReadConsumable()).getData().size(), 11);
        QCOMPARE(ask(device, protocol.getRequestReadControlBoard()).getData().size(), 12);
    }

    void readBackChange()
    {
        FogGeneratorLogic device;
        device.setReadBackChange(0x100);
        QByteArray block(1024, char(0x42));
        block.replace(0, 4, "GLT2");
        // Seals the block the way blockSealed() expects, with the low byte at 1022 and the high
        // byte at 1023.
        const quint16 crc = corvalde::crc16(block, 0, 1022);
        block[1022] = char(crc & 0xFF);
        block[1023] = char(crc >> 8);
        ask(device, protocol_Grelt_T::buildWriteConfiguration(block));
        const QByteArray back = ask(device, protocol.getRequestReadConfiguration()).getData();
        // The changed block still carries a matching CRC, so the change can be found only by
        // comparing the content with what was written.
        QVERIFY(blockSealed(back));
        int differences = 0;
        // Stops before the CRC bytes, which differ as well once a content byte has changed.
        for (int i = 0; i < 1022; ++i)
            differences += back.at(i) != block.at(i);
        QCOMPARE(differences, 1);
        QVERIFY(back.at(0x100) != block.at(0x100));
    }

    void loopDevice()
    {
        FogGeneratorLogic device;
        device.setLoopDevice(true);
        device.setLoopBytes(hex("00050203"));
        QByteArray block(1024, char(0x42));
        ask(device, protocol_Grelt_T::buildWriteConfiguration(block));
        const QByteArray back = ask(device, protocol.getRequestReadConfiguration()).getData();
        QVERIFY(blockSealed(back));
        // Only the four bytes at 0x00C and the CRC are replaced on reading; the two comparisons
        // below cover the rest of the block.
        QCOMPARE(back.mid(0x00C, 4), hex("00050203"));
        QCOMPARE(back.left(0x00C), block.left(0x00C));
        QCOMPARE(back.mid(0x010, 1022 - 0x010), block.mid(0x010, 1022 - 0x010));
    }

    void eventLog()
    {
        FogGeneratorLogic device;
        const QByteArray stream = device.logStream();
        QCOMPARE(stream.size(), 150 * 16);
        QCOMPARE(ask(device, protocol_Grelt_T::buildLogRewind()).getState(), 0);
        QCOMPARE(device.rewinds(), 1);
        QByteArray read;
        for (int part = 0; part < 3; ++part) {
            const QByteArray data = ask(device, protocol_Grelt_T::buildLogRead(quint8(part))).getData();
            // 150 records of 16 bytes make 2400 bytes, read as 1024, 1024 and 352. As 1024 is 64
            // whole records, no record is split between parts.
            QCOMPARE(data.size(), part < 2 ? 1024 : 150 * 16 - 2048);
            read.append(data);
        }
        QCOMPARE(read, stream);
        // A record is valid only at its own offset.
        const FogGeneratorLogic::Event e{7, 0x00015180, 0, 10};
        QCOMPARE(FogGeneratorLogic::encodeRecord({1, 0x00015180, 0, 10}, 0).toHex(' '),
                 QByteArray("01 00 00 00 80 51 01 00 00 00 00 00 0a 00 7b 21"));
        // The last two bytes of a record depend on its offset as well as its content, so the same
        // event encoded for 0 and for 16 ends differently.
        QVERIFY(FogGeneratorLogic::encodeRecord(e, 0).right(2) != FogGeneratorLogic::encodeRecord(e, 16).right(2));
    }

    void bootLoaderAfterReset()
    {
        FogGeneratorLogic device;
        // The reset is still answered in the device protocol; the boot loader takes over after
        // that.
        QCOMPARE(device.answer(hex("fa030010d6c6")), hex("fa03000057d6"));
        QVERIFY(device.inBootLoader());
        // Packets that claim more than they hold get no answer.
        QVERIFY(device.answer(hex("fac802c2f9")).isEmpty());
        QVERIFY(device.answer(hex("fa")).isEmpty());
        QVERIFY(device.answer(QByteArray()).isEmpty());
        QByteArray image(1000, '\0');
        // Since 31 is odd, any 256 consecutive bytes are all different, so a lost or shifted piece
        // shows up in the image comparison.
        for (int i = 0; i < image.size(); ++i)
            image[i] = char(i * 31 + 5);
        protocol_boot boot;
        boot.setImage(image);
        QByteArray wire;
        while (boot.hasBlocks())
            wire.append(boot.takeNext().getRequest());
        QStringList answers;
        QByteArray frame;
        // Frames are taken and answered in turn because answer() can change the device's mode.
        // Boot answers have a one-byte length: in fa 03 00 d0 da, 03 counts the status and two CRC
        // bytes. The first status is 00 and the last is 02.
        while (device.takeFrame(wire, &frame))
            answers.append(QString::fromLatin1(device.answer(frame).toHex()));
        QCOMPARE(answers.size(), 11);
        QCOMPARE(answers.first(), QStringLiteral("fa0300d0da"));
        QCOMPARE(answers.last(), QStringLiteral("fa0302c2f9"));
        QCOMPARE(device.bootLoader().image(), image);
        // The new firmware speaks the device protocol again.
        QVERIFY(!device.inBootLoader());
        QCOMPARE(ask(device, protocol.getRequestReadDip()).getData(), hex("09"));
    }
};

// The class with Q_OBJECT is declared in this .cpp, so its moc output has to be included after it;
// without that the meta-object code would be missing at link time.
CORVALDE_TEST_MAIN(TestNebrixFogLogic)
#include "tst_nebrix_foglogic.moc"
