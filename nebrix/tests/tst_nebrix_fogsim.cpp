/*
 * Checks the simulated fog generator byte by byte. initTestCase starts the corvalde-sim program
 * once and reads its port name from the first output line; the tests from clock to
 * firmwareAfterReset share that process and one port. exchange clears the common input buffer,
 * writes a request and waits until the readyRead slot has gathered a whole answer, so requests go
 * out one at a time. The faults test uses its own simulator object inside the test process and a
 * second port, and hands the received bytes to the Nebrix parser.
 */
#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QSerialPort>
#include <QtEndian>

#include "common/core/childprocess.h"
#include "common/core/crc16.h"
#include "nebrix/link/protocol_boot.h"
#include "nebrix/link/protocol_grelt_t.h"
#include "testing/sim/fog/foggeneratorsim.h"
#include "testing/support/processrunner.h"
#include "testing/support/signalwait.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"

using corvalde::sim::FogGeneratorSim;
using corvalde::sim::SimDevice;
using corvalde::testing::settle;
using corvalde::testing::waitUntil;

namespace {

QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// The third argument of crc16 is an end offset, not a count, so the sum runs from LEN (index 1) to
// the last byte and leaves the leading FA out. The LEN passed in must already count the two CRC
// bytes added here: in fa 04 00 15 plus a part number, LEN 4 is command, part and CRC.
QByteArray withCrc(QByteArray frame)
{
    corvalde::appendCrc16(frame, corvalde::crc16(frame, 1, frame.size()));
    return frame;
}

// A correct answer frame: FA, LEN (lengthBytes wide), status, data, CRC over LEN .. data.
bool frameValid(const QByteArray &f, int lengthBytes)
{
    // The size check comes first, so that at(0) and the stored CRC are not read from an empty or
    // cut answer.
    return f.size() >= 3 + lengthBytes && quint8(f.at(0)) == 0xFA
           && corvalde::storedCrc16(f, f.size() - 2) == corvalde::crc16(f, 1, f.size() - 2);
}

} // namespace

// The runner's fog generator, as tools/run.sh sim fog starts it, spoken to in wire bytes.
class TestNebrixFogSim : public QObject
{
    Q_OBJECT

    corvalde::testing::TempFolder folder;
    corvalde::ChildProcess runner;
    QSerialPort port;
    // Bytes received since the last exchange began; the readyRead slot set up in initTestCase
    // appends to it.
    QByteArray input;

    bool openPort()
    {
        if (!port.open(QIODevice::ReadWrite))
            return false;
        port.setBaudRate(57600);
        return true;
    }

    // Sends the request and waits for one whole answer frame (LEN lengthBytes wide).
    QByteArray exchange(const QByteArray &request, int lengthBytes = 2)
    {
        // Bytes left from an earlier answer would be taken for the start of this one.
        input.clear();
        port.write(request);
        const auto whole = [&] {
            if (input.size() < 1 + lengthBytes)
                return false;
            // LEN counts what follows it, low byte first when it is two bytes wide: fa 07 00 gives
            // 7, so the answer is whole at 1 + 2 + 7 = 10 bytes.
            int len = quint8(input.at(1));
            if (lengthBytes == 2)
                len |= quint8(input.at(2)) << 8;
            return input.size() >= 1 + lengthBytes + len;
        };
        // After 3 s without a whole frame the caller gets whatever has come so far, and its
        // comparisons fail on that.
        waitUntil(whole, 3000);
        return input;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(folder.isValid());
        runner.start(corvalde::testing::builtProgram(QStringLiteral("corvalde-sim")),
                     {QStringLiteral("fog"), QStringLiteral("--image"), folder.filePath(QStringLiteral("image.bin"))});
        QVERIFY(runner.waitForStarted(5000));
        QVERIFY(waitUntil([&] { return runner.canReadLine(); }, 5000));
        const QByteArray line = runner.readLine().trimmed();
        QVERIFY2(line.startsWith("PORT "), line.constData());
        port.setPortName(QString::fromLocal8Bit(line.mid(5)));
        QVERIFY(openPort());
        // The connection belongs to the port object, so it survives the close and reopen in
        // firmwareAfterReset.
        connect(&port, &QSerialPort::readyRead, this, [this] { input += port.readAll(); });
    }

    void cleanupTestCase()
    {
        port.close();
        runner.kill();
        runner.waitForFinished(3000);
    }

    void clock()
    {
        const QByteArray a = exchange(hex("fa030012c4e5"));
        QCOMPARE(a.size(), 10);
        QCOMPARE(a.left(4), hex("fa070000"));
        QVERIFY(frameValid(a, 2));
        const QDateTime now = QDateTime::currentDateTime();
        // The device sends local wall-clock time counted as if it were UTC, so the PC's local date
        // and time are relabelled as UTC before the seconds are compared. Two seconds of tolerance
        // cover the exchange itself.
        const qint64 pc = QDateTime(now.date(), now.time(), Qt::UTC).toSecsSinceEpoch();
        QVERIFY(qAbs(qint64(qFromLittleEndian<quint32>(a.constData() + 4)) - pc) <= 2);
    }

    void configurationStored()
    {
        QByteArray block(1024, '\0');
        // char() wraps modulo 256. As 13 is odd, the pattern runs through all 256 byte values, FA
        // among them, four times.
        for (int i = 0; i < block.size(); ++i)
            block[i] = char(i * 13 + 1);
        // LEN 0x0403 is 1027: the command, 1024 data bytes and two CRC bytes. With FA and LEN
        // itself the frame has 1030 bytes.
        const QByteArray write = withCrc(hex("fa030419") + block);
        QCOMPARE(write.size(), 1030);
        QCOMPARE(exchange(write).toHex(' '), QByteArray("fa 03 00 00 57 d6"));
        const QByteArray a = exchange(hex("fa0300189e4a"));
        QCOMPARE(a.size(), 1030);
        QCOMPARE(a.left(4), hex("fa030400"));
        QVERIFY(frameValid(a, 2));
        QCOMPARE(a.mid(4, 1024), block);
    }

    void eventLogInParts()
    {
        QCOMPARE(exchange(hex("fa030014f280")).toHex(' '), QByteArray("fa 03 00 00 57 d6"));
        QByteArray records;
        for (int part = 0;; ++part) {
            // Ends the loop if no short part ever comes.
            QVERIFY(part < 10);
            const QByteArray a = exchange(withCrc(hex("fa040015") + QByteArray(1, char(part))));
            QVERIFY(frameValid(a, 2));
            QCOMPARE(quint8(a.at(3)), quint8(0));
            // Drops FA, LEN and status (4 bytes) in front and the CRC (2 bytes) behind.
            const QByteArray data = a.mid(4, a.size() - 6);
            QCOMPARE(data.size() % 16, 0);
            records.append(data);
            if (data.size() < 1024) {
                QCOMPARE(part, 2); // two full parts, then the short one
                QVERIFY(!data.isEmpty());
                break;
            }
        }
        // Each record's CRC covers its offset in the log (u32 little-endian) and its first 14 bytes.
        quint32 counter = 0;
        for (int offset = 0; offset < records.size(); offset += 16) {
            // For the second record the seed is 10 00 00 00, so a correct record placed at another
            // offset fails the check.
            QByteArray seeded(4, '\0');
            qToLittleEndian(quint32(offset), seeded.data());
            seeded.append(records.mid(offset, 14));
            QCOMPARE(corvalde::storedCrc16(records, offset + 14), corvalde::crc16(seeded));
            const quint32 c = qFromLittleEndian<quint32>(records.constData() + offset);
            QCOMPARE(c, counter + 1);
            counter = c;
        }
    }

    void firmwareAfterReset()
    {
        QCOMPARE(exchange(hex("fa030010d6c6")).toHex(' '), QByteArray("fa 03 00 00 57 d6"));
        // The program closes its port around the reset and opens it again.
        port.close();
        QVERIFY(openPort());

        QByteArray image(1000, '\0');
        for (int i = 0; i < image.size(); ++i)
            image[i] = char((i * 7) ^ 0x5C);
        protocol_boot boot;
        boot.setImage(image);
        QCOMPARE(boot.blockCount(), 11);
        int frames = 0;
        while (boot.hasBlocks()) {
            // takeNext runs before hasBlocks is asked again below, so the last of the 11 frames
            // expects status 02 and the earlier ones status 00. The loader's LEN is one byte wide,
            // hence the 1.
            const QByteArray a = exchange(boot.takeNext().getRequest(), 1);
            ++frames;
            QCOMPARE(a.toHex(' '), QByteArray(boot.hasBlocks() ? "fa 03 00 d0 da" : "fa 03 02 c2 f9"));
        }
        QCOMPARE(frames, 11);
        const QString saved = folder.filePath(QStringLiteral("image.bin"));
        // The file is written by another process, so its size is polled before the contents are
        // compared; a missing file counts as size 0.
        QVERIFY(waitUntil([&] { return QFile(saved).size() == image.size(); }, 3000));
        QCOMPARE(folder.readFile(QStringLiteral("image.bin")), image);

        // The new firmware answers the device protocol again.
        QCOMPARE(exchange(hex("fa03001769b2")).left(4), hex("fa040000"));
    }

    // The base's named faults on the fog generator, read by Nebrix's parser.
    void faults_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("error"); // -1: nothing arrives
        QTest::newRow("none") << "none" << 0;
        QTest::newRow("split") << "split" << 0;
        QTest::newRow("garbage") << "garbage" << 0;
        QTest::newRow("badcrc") << "badcrc" << 5;
        QTest::newRow("silence") << "silence" << -1;
        QTest::newRow("disconnect") << "disconnect" << -1;
    }

    void faults()
    {
        QFETCH(QString, fault);
        QFETCH(int, error);
        FogGeneratorSim sim;
        SimDevice::Fault f;
        QVERIFY(SimDevice::faultFromName(fault, &f));
        sim.setFault(f);
        sim.setSplit(3, 20);
        QVERIFY(sim.start());
        QSerialPort line;
        line.setPortName(sim.portPath());
        QVERIFY(line.open(QIODevice::ReadWrite));
        QByteArray got;
        connect(&line, &QSerialPort::readyRead, this, [&] { got += line.readAll(); });
        protocol_Grelt_T protocol;
        message m = protocol.getRequestReadControlBoard();
        line.write(m.getRequest());
        if (error < 0) {
            // The request's arrival shows that the missing answer is the fault's doing; the
            // further 200 ms give a late answer time to appear.
            QVERIFY(waitUntil([&] { return sim.requests().size() == 1; }, 3000));
            settle(200);
            QVERIFY(got.isEmpty());
            QCOMPARE(sim.isConnected(), fault != QLatin1String("disconnect"));
            return;
        }
        QVERIFY(waitUntil([&] {
            // got holds the bytes received so far, so each try parses a fresh copy of m; appending
            // to m itself would add the earlier bytes again.
            message probe = m;
            probe.appendAnswer(got);
            const int e = protocol_Grelt_T::parseAnswer(probe).getError();
            return e == 0 || e > 3; // 1 to 3: still arriving
        }, 3000));
        m.appendAnswer(got);
        m = protocol_Grelt_T::parseAnswer(m);
        QCOMPARE(m.getError(), error);
        if (error == 0)
            QCOMPARE(m.getData().size(), 12);
    }
};

CORVALDE_TEST_MAIN(TestNebrixFogSim)
#include "tst_nebrix_fogsim.moc"
