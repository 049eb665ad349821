/*
 * Checks the two wire protocols of the relay link against literal frames, with no port involved:
 * the C1/C2 frames of P and the FA frames of protocol_boot. Builders return a message holding the
 * request bytes and the fields that go with it. An answer is appended to such a message, and a
 * static Parse_Answer returns one with parse error, status and data filled in. protocol_boot also
 * keeps a queue: Set_Image fills it with the opening frames, Make_Image_Frames replaces them with
 * the image, and Take_Next_Frame empties it. Larger sets of cases sit in tables whose hex is the
 * exact wire form.
 */
#include <QThread>

#include "relvane/link/message.h"
#include "relvane/link/protocol_boot.h"
#include "relvane/link/protocol_dnlz_rk_r.h"
#include "testing/support/testmain.h"

using P = protocol_DNLZ_RK_R;

namespace {
// hex is hex text, decoded here; an empty one leaves the answer empty for a test that appends raw
// bytes itself. The request is the frame that Request_Read_DeviceTime(5) builds, so a test can
// check that parsing keeps it.
message withAnswer(const QByteArray &hex, quint32 type = Read_DeviceTime)
{
    message m;
    m.Set_Request(QByteArray::fromHex("c18605000105c79a"));
    m.Set_Type(type);
    m.Append_Answer(QByteArray::fromHex(hex));
    return m;
}
} // namespace

// QTest runs the private slots in the order they are declared; a slot ending in _data fills the
// table for the slot of the same name without the suffix, which then runs once for each row.
class TestRelvaneProtocol : public QObject
{
    Q_OBJECT
private slots:
    void messageDefaults()
    {
        const message m;
        QVERIFY(m.Is_Empty());
        // Status 14 and parse error 9 are the values before any parsing; later tests recognise an
        // unparsed or reset message by them.
        QCOMPARE(m.Get_Status(), 14);
        QCOMPARE(m.Get_Parse_Error(), 9);
        QCOMPARE(int(m.Get_Count_Repeat()), 3);
        QCOMPARE(int(m.Get_Priority()), 100);
        QCOMPARE(m.Get_Baudrate(), 57600u);
        QVERIFY(!m.Is_No_Answer() && !m.Is_Port_Error() && !m.Get_Check_Data());
        QVERIFY(m == message());
    }
    // Equality passes over priority, baud rate, both parameters and the check flag, but takes in
    // the type, the repeat count and the no-answer flag.
    void messageEquality()
    {
        message a = P::Request_Periodic_Relay();
        message b = a;
        b.Set_Priority(10);
        b.Set_Baudrate(9600);
        b.Set_Param_1(7);
        b.Set_Param_2(8);
        b.Set_Check_Data();
        QVERIFY(a == b);
        message c = a;
        c.Prepare_Repeat();
        QVERIFY(a != c); // countRepeat differs
        message d = a;
        d.Set_Type(17);
        QVERIFY(a != d);
        message e = a;
        e.Set_No_Answer();
        QVERIFY(a != e);
    }
    void prepareRepeat()
    {
        message m = withAnswer("c2860500010017c001");
        // Parsing this accepted answer sets status and parse error to 0, so their return to 14 and
        // 9 below is the work of Prepare_Repeat.
        m = P::Parse_Answer(m);
        m.Set_No_Answer();
        m.Set_Port_Error();
        m.Set_Param_1(4);
        // Four calls on a count of 3 give 2, 1, 0 and 0: the count has to stop at 0 and not wrap
        // round.
        for (int i = 0; i < 4; ++i)
            m.Prepare_Repeat();
        QCOMPARE(int(m.Get_Count_Repeat()), 0);
        QVERIFY(!m.Has_Repeats());
        QVERIFY(m.Get_Answer().isEmpty());
        QVERIFY(m.Get_Data().isEmpty());
        QCOMPARE(m.Get_Status(), 14);
        QCOMPARE(m.Get_Parse_Error(), 9);
        QVERIFY(!m.Is_No_Answer() && !m.Is_Port_Error());
        // A repeat sends the same bytes again, so the request and the parameters outlive the reset
        // of everything the answer brought.
        QCOMPARE(m.Get_Request(), QByteArray::fromHex("c18605000105c79a"));
        QCOMPARE(int(m.Get_Param_1()), 4);
    }
    void messageIsAValueAcrossThreads()
    {
        const message original = P::Request_Read_Config(5, 2, 1);
        message changed;
        QThread *t = QThread::create([&] {
            message copy = original;
            copy.Append_Answer("xyz");
            copy.Set_Param_1(9);
            changed = copy;
        });
        t->start();
        // Once wait() returns true the thread has ended, so changed, written there without a lock,
        // can be read here and t can be deleted.
        QVERIFY(t->wait(5000));
        delete t;
        QVERIFY(original.Get_Answer().isEmpty());
        QCOMPARE(int(original.Get_Param_1()), 2);
        QCOMPARE(changed.Get_Answer(), QByteArray("xyz"));
    }

    void builders_data()
    {
        QTest::addColumn<message>("m");
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("priority");
        QTest::addColumn<int>("param1");
        QTest::addColumn<int>("param2");
        QTest::addColumn<bool>("check");
        const QDateTime t(QDate(2026, 12, 15), QTime(12, 15, 30));
        // The defaults are those of a plain request: priority 100, parameters 0, no check flag.
        // Rows with other values spell them out.
        auto row = [](const char *name, const message &m, const char *hex, int type, int prio = 100, int p1 = 0,
                      int p2 = 0, bool check = false) {
            QTest::newRow(name) << m << QByteArray::fromHex(hex) << type << prio << p1 << p2 << check;
        };
        // After C1 86 and address 05 come a two-byte length, 0008, and the eight bytes it counts:
        // command 05, then second 30, minute 15, hour 12, day 15, weekday 02 (a Tuesday), month
        // 12, year 26. The CRC c602 is outside the count.
        row("1 write time", P::Request_Write_DeviceTime(5, t), "c1860500080530151215021226c602", 1);
        row("2 read time", P::Request_Read_DeviceTime(5), "c18605000105c79a", 2, 50);
        row("3 log first", P::Request_Read_LogEvents(5, true), "c186050001065ca8", 3);
        // Asking for the next record differs from asking for the first only in the top bit of the
        // length field: 0001 becomes 8001.
        row("3 log next", P::Request_Read_LogEvents(5, false), "c18605800106b0a4", 3);
        row("4 log info", P::Request_Read_Info_LogEvents(5), "c18605000206002577", 4);
        row("5 write config", P::Request_Write_Config(5, QByteArray::fromHex("0003aa")), "c186050004010003aa3216", 5);
        row("6 write script", P::Request_Write_Script(5, QByteArray::fromHex("0410")), "c186050003020410e37e", 6);
        row("7 read config", P::Request_Read_Config(5, 2, 1), "c1860500030102015fc4", 7, 100, 2, 1);
        row("8 read script", P::Request_Read_Script(5, 31), "c186050002021f33f8", 8, 100, 0, 31);
        row("9 name script", P::Request_Read_Name_Script(5, 3), "c1860500020703665c", 9, 100, 0, 3);
        // The name index is one byte. With a first argument of 0 it is 32 plus the output, so 7
        // gives 39 (27). From 1 on the rows fit 40 + 2 * (n - 1) + output, so 63/1 gives 40 + 124
        // + 1 = 165 (a5). Comment parts follow from 166: part 25 is 191 (bf).
        row("10 name output 0/7", P::Request_Read_Name_Output(5, 0, 7), "c1860500020727403b", 10, 100, 0, 7);
        row("10 name output 1/0", P::Request_Read_Name_Output(5, 1, 0), "c1860500020728b7c3", 10, 100, 1, 0);
        row("10 name output 63/1", P::Request_Read_Name_Output(5, 63, 1), "c18605000207a55a9c", 10, 100, 63, 1);
        row("11 comment part", P::Request_Read_Part_Comment(5, 25), "c18605000207bf8123", 11, 100, 0, 25);
        row("12 write name", P::Request_Write_Name(5, QByteArray::fromHex("0141")), "c186050003070141ea7a", 12);
        row("13 id", P::Request_ID_Coordinator(1), "c10601000160d556", 13);
        row("14 periodic coordinator", P::Request_Periodic_Coordinator(1), "c106010001615c47", 14, 50);
        row("15 relay search", P::Request_Periodic_Relay(), "c18600000161b2d1", 15, 50);
        // The type depends on the class: 18 + class for busy channels and 23 + class for device
        // info, so class 2 gives 20 and class 4 gives 27.
        row("18 busy class 0", P::Request_Busy_Channels(1, 0), "c1060100047f15ffff092a", 18, 100, 0, 0, true);
        row("20 busy class 2", P::Request_Busy_Channels(1, 2), "c10601000335ffffa065", 20, 100, 0, 0, true);
        row("23 info class 0", P::Request_Info_Devices(1, 0, 9), "c1060100037f1409248f", 23, 100, 0, 0, true);
        row("27 info class 4", P::Request_Info_Devices(1, 4, 9), "c1060100029409bbe8", 27, 100, 0, 0, true);
        row("28 start boot", P::Request_Start_Boot(1), "c1060100016f22ae", 28);
        // C1 starts a frame, so an address of C1 goes out as C0 01. The length still reads 0001,
        // as stuffing comes after it is counted.
        row("stuffed address", P::Request_Read_DeviceTime(0xC1), "c186c001000105f2d3", 2, 50);
    }
    void builders()
    {
        QFETCH(message, m);
        QFETCH(QByteArray, frame);
        QFETCH(int, type);
        QFETCH(int, priority);
        QFETCH(int, param1);
        QFETCH(int, param2);
        QFETCH(bool, check);
        QCOMPARE(m.Get_Request().toHex(), frame.toHex());
        QCOMPARE(int(m.Get_Type()), type);
        QCOMPARE(int(m.Get_Priority()), priority);
        QCOMPARE(int(m.Get_Param_1()), param1);
        QCOMPARE(int(m.Get_Param_2()), param2);
        QCOMPARE(m.Get_Check_Data(), check);
        QCOMPARE(m.Get_Baudrate(), 57600u);
        QCOMPARE(int(m.Get_Count_Repeat()), 3);
        QCOMPARE(m.Get_Boot_Command(), 0);
    }
    // A class out of range gets type 0. Counting on would give busy class 5 the type 18 + 5 = 23,
    // which belongs to device info of class 0.
    void unknownClassIsRefusedByType()
    {
        QCOMPARE(P::Request_Busy_Channels(1, 5).Get_Type(), 0u);
        QCOMPARE(P::Request_Info_Devices(1, 9, 1).Get_Type(), 0u);
    }
    void timeBytes()
    {
        // Sunday is 0, Saturday 6; the rest is BCD.
        QCOMPARE(P::Encode_Time(QDateTime(QDate(2026, 12, 20), QTime(23, 59, 58))).toHex(),
                 QByteArray("58592320001226"));
        QCOMPARE(P::Encode_Time(QDateTime(QDate(2030, 1, 5), QTime(0, 0, 7))).toHex(),
                 QByteArray("07000005060130"));
    }
    // The rates are tried from 57600 to 9600, and 0 then says there is none left. Any other value
    // given here, 0 included, starts again at 57600.
    void nextBaudrate()
    {
        QCOMPARE(P::Next_Baudrate(57600), 9600u);
        QCOMPARE(P::Next_Baudrate(9600), 0u);
        QCOMPARE(P::Next_Baudrate(1200), 57600u);
        QCOMPARE(P::Next_Baudrate(0), 57600u);
    }
    void checkCrc()
    {
        const QByteArray b("123456789");
        QVERIFY(P::Check_Crc(b, 0, 9, 0x6F91));
        QVERIFY(!P::Check_Crc(b, 0, 8, 0x6F91));
        // The second number is an end index, not a length: from 4 to 4 is an empty range, whose
        // CRC is the starting value 0xFFFF.
        QVERIFY(P::Check_Crc(b, 4, 4, 0xFFFF));
        QCOMPARE(int(P::Crc16(QByteArray())), 0xFFFF);
    }

    void parseAnswer_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("parseError");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("data");
        // A refused answer keeps status 14 and has no data, so its row needs only the error.
        auto row = [](const char *name, const char *hex, int err, int status = 14, const char *data = "") {
            QTest::newRow(name) << QByteArray::fromHex(hex) << err << status << QByteArray::fromHex(data);
        };
        // The CRC is 17 C1; its second byte arrives stuffed as C0 01 and has to be restored before
        // the comparison.
        row("accepted, stuffed crc", "c2860500010017c001", 0, 0);
        // Length 5 covers the status byte 00 and the four data bytes; only the latter end up in
        // Get_Data().
        row("payload", "c28605000500393002016cc5", 0, 0, "39300201");
        // Code 0 stays 0, while the other codes shown move up by two: 1 becomes 3 and 11 becomes
        // 13. Code 12 thus lands on 14, the same as the default, and only parse error 0 tells the
        // two apart.
        row("status 1 -> 3", "c286050001019ed0", 0, 3);
        row("status 11 -> 13", "c2860500010bc47f", 0, 13);
        row("status 12 -> 14", "c2860500010c7b0b", 0, 14);
        row("trailing byte", "c286050001019ed077", 0, 3);
        // The echoed request starts with C1, so the search for C2 passes over it as it does over
        // noise.
        row("echo before", "c18605000105c79ac286050001019ed0", 0, 3);
        row("noise before", "0102c286050001019ed0", 0, 3);
        row("c0 01 carries c1", "c20601000200c001ac74", 0, 0, "c1");
        row("empty", "", 2);
        row("no c2", "0102030405", 4);
        row("only c2", "c2", 3);
        // The frame itself is complete, yet a dangling C0 after it fails the whole answer:
        // stuffing is undone over all the bytes before the frame is cut out. An ordinary trailing
        // byte, as above, does no harm.
        row("ends in c0", "c286050001019ed0c0", 1);
        row("c0 03", "c28605c003019ed0", 1);
        row("short", "c28605000101", 3);
        row("level 05", "c205010001006224", 5);
        row("shorter than announced", "c2860500050000000000", 6);
        row("length 0", "c286050000009ed0", 7);
        row("negative length", "c286050080009ed0", 7);
        row("bad crc", "c286050001019ed1", 8);
    }
    void parseAnswer()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, parseError);
        QFETCH(int, status);
        QFETCH(QByteArray, data);
        message m = withAnswer(QByteArray());
        // The row holds decoded bytes already, so they are appended directly and not through
        // withAnswer, which would decode them as hex text.
        m.Append_Answer(answer);
        const message r = P::Parse_Answer(m);
        QCOMPARE(r.Get_Parse_Error(), parseError);
        QCOMPARE(r.Get_Status(), status);
        QCOMPARE(r.Get_Data().toHex(), data.toHex());
        // Parsing leaves the raw answer as received, stuffing and noise included.
        QCOMPARE(r.Get_Answer(), answer);
        QCOMPARE(r.Get_Request(), m.Get_Request());
        QVERIFY(!r.Is_No_Answer() && !r.Is_Port_Error());
    }
    void parseNeverReadsPastTheBytes()
    {
        // Every prefix of a valid answer, and of one with noise inside, parses or fails cleanly.
        const QByteArray full = QByteArray::fromHex("33c2c0028605000500393002016cc5c0");
        for (int n = 0; n <= full.size(); ++n) {
            message m = withAnswer(QByteArray());
            m.Append_Answer(full.left(n));
            const message r = P::Parse_Answer(m);
            // Error 9 means not parsed yet, so any other value shows that Parse_Answer came to a
            // verdict, also for no bytes at all and for a prefix cut right after C0.
            QVERIFY(r.Get_Parse_Error() != 9);
        }
    }

    void bootOpeningFrames()
    {
        protocol_boot boot;
        QVERIFY(!boot.Has_Frames());
        QVERIFY(boot.Take_Next_Frame().Is_Empty());
        // Two bytes are too few: the header frame takes the first two bytes of an image, and at
        // least one has to remain for the blocks.
        QVERIFY(!boot.Set_Image(QByteArray("ab")));
        QVERIFY(!boot.Has_Frames());
        QVERIFY(boot.Set_Image(QByteArray("abc")));
        QCOMPARE(boot.Frames_Left(), 2);
        const message c2 = boot.Take_Next_Frame();
        // LEN 03 counts what follows it: the command and the two CRC bytes. Boot frames have type
        // 0 and are told apart by their boot command.
        QCOMPARE(c2.Get_Request(), QByteArray::fromHex("fa0302c2f9"));
        QCOMPARE(c2.Get_Boot_Command(), 2);
        QCOMPARE(c2.Get_Type(), 0u);
        QCOMPARE(c2.Get_Baudrate(), 57600u);
        QCOMPARE(int(c2.Get_Priority()), 100);
        const message c3 = boot.Take_Next_Frame();
        QCOMPARE(c3.Get_Request(), QByteArray::fromHex("fa03034be8"));
        QCOMPARE(c3.Get_Boot_Command(), 3);
        QVERIFY(!boot.Has_Frames());
    }
    void bootImageFrames_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("blockSize");
        QTest::addColumn<int>("frames");
        QTest::addColumn<int>("lastBlockBytes");
        QTest::newRow("3 bytes") << 3 << 128 << 3 << 1;
        // Two bytes go into the header and 998 remain: seven blocks of 128 and one of 102. With
        // header and closing frame that makes 10.
        QTest::newRow("1000 bytes") << 1000 << 128 << 10 << 102;
        // 256 bytes fill two blocks exactly, and an empty third one still follows, because only a
        // block shorter than the block size marks the end.
        QTest::newRow("exact multiple") << 2 + 256 << 128 << 5 << 0;
        QTest::newRow("block size 1") << 5 << 1 << 6 << 0;
        QTest::newRow("block size 251") << 2 + 251 + 10 << 251 << 4 << 10;
    }
    void bootImageFrames()
    {
        QFETCH(int, length);
        QFETCH(int, blockSize);
        QFETCH(int, frames);
        QFETCH(int, lastBlockBytes);
        QByteArray image(length, 0);
        for (int i = 0; i < length; ++i)
            image[i] = char(i * 7 + 3);
        protocol_boot boot;
        QVERIFY(boot.Set_Image(image));
        QVERIFY(boot.Make_Image_Frames(quint8(blockSize)));
        // The two opening frames queued by Set_Image were not taken, so this count also shows that
        // Make_Image_Frames replaces the queue.
        QCOMPARE(boot.Frames_Left(), frames);
        const message header = boot.Take_Next_Frame();
        QCOMPARE(header.Get_Boot_Command(), 4);
        QCOMPARE(header.Get_Request().left(5), QByteArray::fromHex("fa0504") + image.left(2));
        QByteArray sent = image.left(2);
        int expectedBlock = 0;
        message last;
        // The closing frame carries no image bytes, so it stays in the queue and is checked after
        // the loop.
        while (boot.Frames_Left() > 1) {
            const message f = boot.Take_Next_Frame();
            const QByteArray r = f.Get_Request();
            QCOMPARE(quint8(r.at(0)), quint8(0xFA));
            QCOMPARE(int(quint8(r.at(1))), r.size() - 2);
            QCOMPARE(quint8(r.at(2)), quint8(5));
            QCOMPARE(int(quint8(r.at(3))), expectedBlock++ & 0xFF);
            // Six bytes are not data: FA, LEN, command and block number in front, the CRC behind.
            sent += r.mid(4, r.size() - 6);
            // On the wire full and short blocks both carry command 5; the message's own boot
            // command is 6 for the short one, which marks the last block.
            QCOMPARE(f.Get_Boot_Command(), r.size() - 6 == blockSize ? 5 : 6);
            last = f;
        }
        QCOMPARE(last.Get_Boot_Command(), 6);
        QCOMPARE(last.Get_Request().size() - 6, lastBlockBytes);
        QCOMPARE(sent, image);
        QCOMPARE(boot.Take_Next_Frame().Get_Request(), QByteArray::fromHex("fa030159cb"));
        QVERIFY(!boot.Has_Frames());
    }
    void bootEmptyLastBlock()
    {
        protocol_boot boot;
        QVERIFY(boot.Set_Image(QByteArray(2 + 128, 'x')));
        QVERIFY(boot.Make_Image_Frames(128));
        boot.Take_Next_Frame();
        boot.Take_Next_Frame();
        const message last = boot.Take_Next_Frame();
        // FA 04 05 01 CRC: an empty block numbered 1.
        QCOMPARE(last.Get_Request().left(4), QByteArray::fromHex("fa040501"));
        QCOMPARE(last.Get_Request().size(), 6);
        QCOMPARE(last.Get_Boot_Command(), 6);
    }
    // The block number is one byte: block 256 is sent as 0, block 299 as 43, and the empty closing
    // block 300 as 44.
    void bootBlockNumbersWrap()
    {
        protocol_boot boot;
        QVERIFY(boot.Set_Image(QByteArray(2 + 300 * 128, 'y')));
        QVERIFY(boot.Make_Image_Frames(128));
        QCOMPARE(boot.Frames_Left(), 1 + 300 + 1 + 1);
        boot.Take_Next_Frame();
        QList<int> numbers;
        while (boot.Frames_Left() > 1)
            numbers.append(quint8(boot.Take_Next_Frame().Get_Request().at(3)));
        QCOMPARE(numbers.at(255), 255);
        QCOMPARE(numbers.at(256), 0);
        QCOMPARE(numbers.at(299), 43);
        QCOMPARE(numbers.last(), 44);
    }
    void bootRefusesBadBlockSize_data()
    {
        QTest::addColumn<int>("blockSize");
        QTest::newRow("0") << 0;
        // LEN covers command, block number, data and CRC. A block of 251 makes 1 + 1 + 251 + 2 =
        // 255, the most one byte holds; 252 would need 256.
        QTest::newRow("252") << 252;
        QTest::newRow("255") << 255;
    }
    void bootRefusesBadBlockSize()
    {
        QFETCH(int, blockSize);
        protocol_boot boot;
        QVERIFY(boot.Set_Image(QByteArray(1000, 'z')));
        QVERIFY(!boot.Make_Image_Frames(quint8(blockSize)));
        // A refusal also drops the opening frames that Set_Image had queued.
        QVERIFY(!boot.Has_Frames());
        QVERIFY(boot.Take_Next_Frame().Is_Empty());
    }
    void bootRefusesWithoutImage()
    {
        protocol_boot boot;
        QVERIFY(!boot.Make_Image_Frames(128));
        QVERIFY(!boot.Has_Frames());
    }
    void bootParse_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("parseError");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("accepted") << QByteArray::fromHex("fa0300d0da") << 0 << 0 << QByteArray();
        // Requests and answers both start with FA, so an echo cannot be skipped as in P: the first
        // frame decides, and its command 2 reads as status 1.
        QTest::newRow("echo first") << QByteArray::fromHex("fa0302c2f9fa0300d0da") << 0 << 1 << QByteArray();
        QTest::newRow("complete") << QByteArray::fromHex("fa0302c2f9") << 0 << 1 << QByteArray();
        QTest::newRow("write error") << QByteArray::fromHex("fa030159cb") << 0 << 2 << QByteArray();
        // This answer brings a value instead of an outcome: the data is 40 and the status stays
        // 14, though parsing succeeded.
        QTest::newRow("block size") << QByteArray::fromHex("fa0403403e32") << 0 << 14 << QByteArray::fromHex("40");
        QTest::newRow("bad crc") << QByteArray::fromHex("fa0300d0db") << 8 << 14 << QByteArray();
        QTest::newRow("len 0") << QByteArray::fromHex("fa00") << 7 << 14 << QByteArray();
        // LEN 2 announces bytes that are not there, which is checked before the minimum of 3,
        // hence 6. LEN 0 above passes that first check and fails the minimum with 7.
        QTest::newRow("cut") << QByteArray::fromHex("fa02") << 6 << 14 << QByteArray();
        QTest::newRow("bytes around") << QByteArray::fromHex("1122fa0300d0da33") << 0 << 0 << QByteArray();
        // LEN is a signed byte here: 0x80 is below 3.
        QTest::newRow("len 0x80") << QByteArray::fromHex("fa800102") << 7 << 14 << QByteArray();
        QTest::newRow("lone fa") << QByteArray::fromHex("fa") << 6 << 14 << QByteArray();
        QTest::newRow("no start") << QByteArray::fromHex("0102") << 4 << 14 << QByteArray();
        QTest::newRow("empty") << QByteArray() << 2 << 14 << QByteArray();
    }
    void bootParse()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, parseError);
        QFETCH(int, status);
        QFETCH(QByteArray, data);
        message m;
        m.Set_Boot_Command(2);
        m.Append_Answer(answer);
        const message r = protocol_boot::Parse_Answer(m);
        QCOMPARE(r.Get_Parse_Error(), parseError);
        QCOMPARE(r.Get_Status(), status);
        QCOMPARE(r.Get_Data(), data);
        QVERIFY(!r.Is_No_Answer() && !r.Is_Port_Error());
    }
    // The block size is the data byte of the answer, 0x40 = 64; an answer without one, or no
    // answer, gives 128.
    void blockSizeFromAnswer()
    {
        QCOMPARE(protocol_boot::Block_Size_From_Answer(QByteArray::fromHex("fa0403403e32")), 64);
        QCOMPARE(protocol_boot::Block_Size_From_Answer(QByteArray::fromHex("fa0300d0da")), 128);
        QCOMPARE(protocol_boot::Block_Size_From_Answer(QByteArray()), 128);
    }
};

// The Q_OBJECT class is defined in a .cpp file, so its moc output has to be included after it.
CORVALDE_TEST_MAIN(TestRelvaneProtocol)
#include "tst_relvane_protocol.moc"
