// Texts of the packet logger, over frames written out byte by byte.
#include "common/core/crc16.h"
#include "relvane/ui/packet_description.h"
#include "testing/support/testmain.h"

namespace {
// The frame as the wire carries it: stuffed bytes from the hex text, then its checksum.
// The describer never checks the checksum, so any two bytes would do; a real one
// keeps the cases honest.
QByteArray frame(const char *hex)
{
    // Rows passed through here list payload bytes in their stuffed form, with c0 already written
    // as an escape pair where needed. The sum is taken over those wire bytes before anything is
    // appended, and its two bytes go on as they come, without stuffing. A row that needs a stuffed
    // checksum therefore spells out the whole frame with fromHex instead.
    QByteArray f = QByteArray::fromHex(hex);
    corvalde::appendCrc16(f, corvalde::crc16(f));
    return f;
}
} // namespace

// Qt Test pairs each check with its table by name: unstuff runs once for every row of
// unstuff_data, and likewise request and answer, so a renamed slot needs its partner renamed too.
// anyBytes has no table and builds its own inputs.
class TestRelvanePacketDescription : public QObject
{
    Q_OBJECT
private slots:
    void unstuff_data()
    {
        QTest::addColumn<QByteArray>("wire");
        QTest::addColumn<QByteArray>("shown");
        QTest::newRow("empty") << QByteArray() << QByteArray();
        QTest::newRow("two bytes kept") << QByteArray::fromHex("c1c0") << QByteArray::fromHex("c1c0");
        // The pairs c0 00, c0 01 and c0 02 stand for c0, c1 and c2. The closing 01 02 is the
        // checksum, which is dropped from the shown frame.
        QTest::newRow("pairs joined") << QByteArray::fromHex("c1c000c001c0020102") << QByteArray::fromHex("c1c0c1c2");
        QTest::newRow("first byte kept") << QByteArray::fromHex("c0c0010102") << QByteArray::fromHex("c0c1");
        QTest::newRow("escape before 3 stays") << QByteArray::fromHex("c1c0030102") << QByteArray::fromHex("c1c003");
        // The first c0 is followed by another c0, which forms no pair, so it stays. The second c0
        // then still joins with 01 into c1.
        QTest::newRow("escape before an escape pair stays") << QByteArray::fromHex("c1c0c0010102")
                                                            << QByteArray::fromHex("c1c0c1");
        QTest::newRow("bare c2 stays") << QByteArray::fromHex("c1c2c0ff0102") << QByteArray::fromHex("c1c2c0ff");
        // A c0 with nothing after it is an ordinary byte, so 02 c0 counts as the checksum and c1
        // 01 remains.
        QTest::newRow("escape at the end") << QByteArray::fromHex("c10102c0") << QByteArray::fromHex("c101");
        // The checksum here is c1 55, sent as three bytes. Pairs must be joined before two bytes
        // are cut off; cutting first would leave a stray c0 behind aa.
        QTest::newRow("checksum unstuffed first") << QByteArray::fromHex("c1aac00155") << QByteArray::fromHex("c1aa");
        // Frames starting with fa are not stuffed: c0 01 stays two bytes and only the checksum
        // goes.
        QTest::newRow("boot frame as it is") << QByteArray::fromHex("fa03c0010102") << QByteArray::fromHex("fa03c001");
    }
    void unstuff()
    {
        QFETCH(QByteArray, wire);
        QFETCH(QByteArray, shown);
        QCOMPARE(Unstuff_Frame(wire).toHex(' '), shown.toHex(' '));
    }

    void request_data()
    {
        QTest::addColumn<QByteArray>("wire");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QByteArray() << "---";
        QTest::newRow("two bytes") << QByteArray::fromHex("c186") << "---";
        // Five wire bytes join into c1 c1 c2, and taking two off as checksum leaves a single byte,
        // too little to describe.
        QTest::newRow("only escapes") << QByteArray::fromHex("c1c001c002") << "---";
        QTest::newRow("boot loader") << frame("fa0501") << "LOAD FIRMWARE";
        QTest::newRow("no command") << frame("c1860500") << "???";
        QTest::newRow("config 6") << frame("c18605000001") << "CONFIG";
        QTest::newRow("config 7") << frame("c1860500010103") << "CONFIG";
        // The sixth byte is the command and its data follows. The output is shown counted from
        // one, so data 03 01 gives #3 and Output 2. With a third data byte, as in the next row,
        // the same command is a write.
        QTest::newRow("read config") << frame("c186050002010301") << "Read Config\n(#3; Output 2)";
        QTest::newRow("write config") << frame("c18605000301030107") << "Write Config\n(#3; Output 2)";
        // Both numbers are read as signed bytes after unstuffing: c0 02 becomes c2, which is -62,
        // and ff is -1, shown as Output 0.
        QTest::newRow("config signed, stuffed") << frame("c18605000201c002ff") << "Read Config\n(#-62; Output 0)";
        QTest::newRow("read script") << frame("c186050002020" "3") << "Read Script\n(№4)";
        QTest::newRow("read script, stuffed address") << frame("c186c001000202" "03") << "Read Script\n(№4)";
        // The checksum is c1 55 with its first byte stuffed, so it takes three wire bytes. The
        // script number 03 must survive its removal and show as №4.
        QTest::newRow("read script, stuffed checksum")
            << QByteArray::fromHex("c18605000202" "03c00155") << "Read Script\n(№4)";
        QTest::newRow("write script") << frame("c1860500030205" "11") << "Write Script\n(№6)";
        // The signed reading comes before the increment: 80 is -128, shown as -127.
        QTest::newRow("script signed") << frame("c18605000202" "80") << "Read Script\n(№-127)";
        QTest::newRow("script alone") << frame("c18605000002") << "SCRIPT";
        QTest::newRow("read time") << frame("c18605000005") << "Read Device Time";
        QTest::newRow("write time") << frame("c186050007050102030405060" "7") << "Write Device Time";
        QTest::newRow("read log") << frame("c18605000006") << "Read LOG EVENT";
        QTest::newRow("read log info") << frame("c1860500010601") << "Read INFO LOG EVENT";
        QTest::newRow("table name alone") << frame("c18605000007") << "TABLE NAME";
        // Name slots share one numbering. Slots 0 to 31 are scripts, shown from 1, and slots 32 to
        // 39 are the eight outputs of config 0.
        QTest::newRow("name slot 0") << frame("c1860500010700") << "Read TABLE NAME\n(Script №1)";
        QTest::newRow("name slot 31") << frame("c186050001071f") << "Read TABLE NAME\n(Script №32)";
        QTest::newRow("name slot 32") << frame("c1860500010720") << "Read TABLE NAME\n(Config #0; Output 1)";
        QTest::newRow("name slot 39") << frame("c1860500010727") << "Read TABLE NAME\n(Config #0; Output 8)";
        // From slot 40 on, each config has two outputs instead of eight. Slot 165 is 125 past 40,
        // and 125 / 2 gives 62 with remainder 1, hence config 63, output 2.
        QTest::newRow("name slot 40") << frame("c1860500010728") << "Read TABLE NAME\n(Config #1; Output 1)";
        QTest::newRow("write name slot 41") << frame("c186050003072941" "42")
                                            << "Write TABLE NAME\n(Config #1; Output 2)";
        QTest::newRow("name slot 165") << frame("c18605000107a5") << "Read TABLE NAME\n(Config #63; Output 2)";
        // Comment parts are the slot minus 165, so slot 166 is part 1 and slot 191 is part 26.
        QTest::newRow("name slot 166") << frame("c18605000107a6") << "Read TABLE NAME\n(Comment 1/26)";
        QTest::newRow("name slot 191") << frame("c18605000107bf") << "Read TABLE NAME\n(Comment 26/26)";
        // The part number is not capped at 26: stuffed c0 01 is slot 193, and 193 - 165 gives 28.
        QTest::newRow("name slot 193 stuffed") << frame("c186050001" "07c001") << "Read TABLE NAME\n(Comment 28/26)";
        QTest::newRow("coordinator id") << frame("c18600000060") << "ID Coordinator";
        QTest::newRow("periodic") << frame("c18600000061") << "Periodic request";
        // The top three bits of the command select the class: 0, 1, 2 and 4 give classes 1 to 4,
        // as in 15, 35, 55 and 95. The low five bits tell busy channels (15) from device info
        // (14).
        QTest::newRow("busy class 1") << frame("c18600000015") << "Busy channels\n(1 class)";
        QTest::newRow("busy class 2") << frame("c1860000013501") << "Busy channels\n(2 class)";
        QTest::newRow("busy class 3") << frame("c18600000055") << "Busy channels\n(3 class)";
        QTest::newRow("busy class 4") << frame("c18600000095") << "Busy channels\n(4 class)";
        // Class 0 puts 7f in the command place and the real command in the byte after it, which
        // moves any channel one byte further on. A lone 7f names nothing.
        QTest::newRow("busy class 0") << frame("c186000001" "7f15") << "Busy channels\n(0 class)";
        QTest::newRow("extended alone") << frame("c1860000007f") << "???";
        QTest::newRow("info class 1") << frame("c186000001" "1407") << "Device info\n(Ch.7, class 1)";
        QTest::newRow("info class 2") << frame("c186000001" "3407") << "Device info\n(Ch.7, class 2)";
        QTest::newRow("info class 3") << frame("c186000001" "5409") << "Device info\n(Ch.9, class 3)";
        // The channel is a signed byte, so ff shows as -1.
        QTest::newRow("info class 4 signed") << frame("c186000001" "94ff") << "Device info\n(Ch.-1, class 4)";
        QTest::newRow("info without channel") << frame("c18600000014") << "???";
        QTest::newRow("info class 0") << frame("c186000002" "7f14c8") << "Device info\n(Ch.-56, class 0)";
        QTest::newRow("info class 0 cut") << frame("c186000001" "7f14") << "???";
        QTest::newRow("unknown command") << frame("c18605000033") << "???";
    }
    void request()
    {
        QFETCH(QByteArray, wire);
        QFETCH(QString, text);
        QCOMPARE(Describe_Request(wire), text);
    }

    void answer_data()
    {
        QTest::addColumn<QByteArray>("wire");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QByteArray() << "---";
        QTest::newRow("two bytes") << QByteArray::fromHex("c286") << "---";
        QTest::newRow("no status") << frame("c2860500") << "???";
        // The status is the sixth byte, after the length. Codes 0 to 0b have texts, and the rows
        // for 0c and ff pin what happens beyond them.
        QTest::newRow("OK") << frame("c28605000100") << "OK";
        QTest::newRow("error CRC") << frame("c28605000101") << "Error CRC";
        QTest::newRow("cannot execute") << frame("c28605000102") << "Command can't be executed";
        QTest::newRow("parameter") << frame("c28605000103") << "Parameter error";
        QTest::newRow("not supported") << frame("c28605000104") << "Command not supported";
        QTest::newRow("binding") << frame("c28605000105") << "Binding error";
        QTest::newRow("busy") << frame("c28605000106") << "Channel is busy";
        // The first letter is the Cyrillic U+0421, which looks like a Latin C. It is written as
        // UTF-8 escapes because a retyped C would no longer match.
        QTest::newRow("running") << frame("c28605000107") << QString::fromUtf8("\xD0\xA1ommand running");
        QTest::newRow("not set") << frame("c28605000108") << "Communication parameters are not set";
        QTest::newRow("address") << frame("c28605000109") << "Address error";
        QTest::newRow("calibration") << frame("c2860500010a") << "Calibration in progress";
        QTest::newRow("fault") << frame("c2860500010b") << "FAULT";
        QTest::newRow("status 12") << frame("c2860500010c") << "???";
        QTest::newRow("status 255") << frame("c286050001ff") << "???";
        QTest::newRow("status stuffed") << frame("c2860500" "01c001") << "???";
        QTest::newRow("boot OK") << frame("fa0300") << "OK (BOOT)";
        QTest::newRow("boot write error") << frame("fa0301") << "WRITE_ERROR (BOOT)";
        QTest::newRow("boot complete") << frame("fa0302") << "FIRMWARE COMPLETE (BOOT)";
        // Boot answers carry their status in the third byte. Status 3 adds a pack size from the
        // fourth, read as signed, so 80 shows as -128.
        QTest::newRow("boot megawin") << frame("fa030380") << "OK (BOOT MEGAWIN) SIZE_PACK=-128";
        QTest::newRow("boot megawin 64") << frame("fa030340") << "OK (BOOT MEGAWIN) SIZE_PACK=64";
        // Without a size byte the text ends after the closing bracket and a space; that trailing
        // space is part of the expected value.
        QTest::newRow("boot megawin, no size") << frame("fa0303") << "OK (BOOT MEGAWIN) ";
        // The size is the raw c0, which is -64. Had c0 01 been joined into c1, it would show -63.
        QTest::newRow("boot size never unstuffed") << frame("fa0303c001") << "OK (BOOT MEGAWIN) SIZE_PACK=-64";
        QTest::newRow("boot other, short") << frame("fa0307") << "???";
        // An unknown boot status does not end the lookup when the frame is long enough: the sixth
        // byte, 03, is then read as an ordinary status.
        QTest::newRow("boot other, long") << frame("fa07070000" "03") << "Parameter error";
    }
    void answer()
    {
        QFETCH(QByteArray, wire);
        QFETCH(QString, text);
        QCOMPARE(Describe_Answer(wire), text);
    }

    // Whatever arrives, every cut of it gets a text: a prefix of a frame, or noise.
    void anyBytes()
    {
        // The seeds hold escape pairs, a boot answer with a size and runs of bare c0 and fa, so
        // cutting them also ends frames in the middle of a pair.
        QList<QByteArray> inputs{frame("c186050003072941" "42"), frame("fa030380"), frame("c2860500" "01c001"),
                                 QByteArray::fromHex("c0c0c0c0c0c0c0"), QByteArray(9, char(0xfa))};
        // A fixed seed makes the noise the same on every run, so a failure can be repeated.
        quint32 seed = 12345;
        for (int k = 0; k < 200; ++k) {
            QByteArray noise;
            // The bound is read again after each step of the seed, so the length is not settled
            // beforehand. It ranges from 0 to 11 bytes.
            for (int i = 0; i < int(seed % 12); ++i) {
                seed = seed * 1103515245u + 12345u;
                // The byte is taken from bits 16 to 23, since the low bits of such a generator
                // repeat after short periods.
                noise.append(char(seed >> 16));
            }
            // This extra step keeps the sequence moving: with a seed divisible by 12 the inner
            // loop does not run, and every later input would be empty too.
            seed = seed * 1103515245u + 12345u;
            inputs << noise;
        }
        for (const QByteArray &input : qAsConst(inputs)) {
            for (int n = 0; n <= input.size(); ++n) {
                const QByteArray cut = input.left(n);
                QVERIFY(!Describe_Request(cut).isEmpty());
                QVERIFY(!Describe_Answer(cut).isEmpty());
                // Joining pairs and dropping the checksum can only shorten a frame, so a longer
                // result would mean bytes were made up.
                QVERIFY(Unstuff_Frame(cut).size() <= cut.size());
            }
        }
    }
};

CORVALDE_TEST_MAIN(TestRelvanePacketDescription)
#include "tst_relvane_packet_description.moc"
