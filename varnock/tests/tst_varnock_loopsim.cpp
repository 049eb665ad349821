#include <QProcess>
#include <QSerialPort>

#include "common/core/childprocess.h"
#include "common/core/crc16.h"
#include "testing/support/processrunner.h"
#include "testing/support/signalwait.h"
#include "testing/support/testmain.h"

using corvalde::testing::settle;
using corvalde::testing::waitUntil;

namespace {
// A frame on the wire: CRC from byte 1, every later C0..C2 as C0 and the byte
// less C0, the end byte C1.
QByteArray onWire(QByteArray frame)
{
    corvalde::appendCrc16(frame, corvalde::crc16(frame, 1, frame.size()));
    QByteArray wire(1, frame.at(0));
    for (int i = 1; i < frame.size(); ++i) {
        const quint8 b = quint8(frame.at(i));
        if (b >= 0xC0 && b <= 0xC2)
            wire.append(char(0xC0)).append(char(b - 0xC0));
        else
            wire.append(char(b));
    }
    return wire + char(0xC1);
}

// A command of kind 2 to coordinator 1: type 11, the loop address before its data.
QByteArray deviceCommand(quint8 sequence, quint8 code, const QByteArray &data)
{
    QByteArray f = QByteArray::fromHex("c11101");
    f.append(char(sequence)).append(char(data.size() + 2)).append(char(code)).append(char(10)).append(data);
    return onWire(f);
}

QByteArray answer(quint8 sequence, quint8 result, const QByteArray &payload)
{
    QByteArray f = QByteArray::fromHex("c21101");
    f.append(char(sequence)).append(char(payload.size() + 1)).append(char(result)).append(payload);
    return onWire(f);
}
} // namespace

// The runner's loop coordinator, as tools/run.sh starts it, spoken to in wire bytes.
class TestVarnockLoopSim : public QObject
{
    Q_OBJECT

    corvalde::ChildProcess runner;
    QSerialPort port;
    QByteArray input;

    // answerSize 0: silence expected; a wrong answer would come well within 300 ms.
    QByteArray exchange(const QByteArray &request, int answerSize)
    {
        input.clear();
        port.write(request);
        if (answerSize > 0)
            waitUntil([&] { return input.size() >= answerSize; }, 3000);
        settle(answerSize > 0 ? 50 : 300); // anything more would show up too
        return input;
    }

private slots:
    void initTestCase()
    {
        runner.start(corvalde::testing::builtProgram(QStringLiteral("corvalde-sim")), {QStringLiteral("loop")});
        QVERIFY(runner.waitForStarted(5000));
        QVERIFY(waitUntil([&] { return runner.canReadLine(); }, 5000));
        const QByteArray line = runner.readLine().trimmed();
        QVERIFY2(line.startsWith("PORT "), line.constData());
        port.setPortName(QString::fromLocal8Bit(line.mid(5)));
        port.setBaudRate(57600);
        QVERIFY(port.open(QIODevice::ReadWrite));
        connect(&port, &QSerialPort::readyRead, this, [this] { input += port.readAll(); });
    }

    void cleanupTestCase()
    {
        port.close();
        runner.kill();
        runner.waitForFinished(3000);
    }

    void answersAndSilence()
    {
        // A wrong CRC: the coordinator keeps quiet.
        QCOMPARE(exchange(QByteArray::fromHex("c1 11 01 00 02 61 04 be cb c1"), 0).toHex(' '), QByteArray());
        // 'a': its coordinator record, CRC from byte 1, end byte C1.
        QCOMPARE(exchange(QByteArray::fromHex("c1 11 01 00 02 61 04 be ca c1"), 25).toHex(' '),
                 QByteArray("c2 11 01 00 11 00 40 e2 01 00 40 01 05 17 00 78 56 34 12 01 02 01 1b e6 c1"));
        // 'i' with sequence 3: status 0, no events, the sequence echoed.
        QCOMPARE(exchange(QByteArray::fromHex("c1 11 01 03 02 69 04 b3 21 c1"), 10).toHex(' '),
                 QByteArray("c2 11 01 03 02 00 00 da d5 c1"));
        // Another coordinator's address: not for this one.
        QCOMPARE(exchange(QByteArray::fromHex("c1 11 62 00 02 61 04 c0 01 76 c1"), 0).toHex(' '), QByteArray());
    }

    // The output block at 9 checks each command's length as the device does:
    // one short of its bytes is refused with result 1 (invalid parameters).
    void outputBlockLengths_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("data"); // after the loop address
        QTest::addColumn<int>("result");
        QTest::addColumn<QByteArray>("payload");
        QTest::newRow("84, one byte") << 84 << QByteArray() << 1 << QByteArray();
        QTest::newRow("85, one byte") << 85 << QByteArray() << 0 << QByteArray::fromHex("60");
        QTest::newRow("84 with the common byte") << 84 << QByteArray::fromHex("60") << 0 << QByteArray();
        QTest::newRow("83, one byte") << 83 << QByteArray() << 1 << QByteArray();
        QTest::newRow("83, channel 2") << 83 << QByteArray::fromHex("02") << 0 << QByteArray::fromHex("02c505");
        QTest::newRow("83, channel 5") << 83 << QByteArray::fromHex("05") << 1 << QByteArray();
        QTest::newRow("82 without the time byte") << 82 << QByteArray::fromHex("02c5") << 1 << QByteArray();
        QTest::newRow("82, one byte") << 82 << QByteArray() << 1 << QByteArray();
    }
    void outputBlockLengths()
    {
        QFETCH(int, code);
        QFETCH(QByteArray, data);
        QFETCH(int, result);
        QFETCH(QByteArray, payload);
        const quint8 sequence = 5;
        const QByteArray expected = answer(sequence, quint8(result), payload);
        QCOMPARE(exchange(deviceCommand(sequence, quint8(code), char(9) + data), expected.size()).toHex(' '),
                 expected.toHex(' '));
    }
};

CORVALDE_TEST_MAIN(TestVarnockLoopSim)
#include "tst_varnock_loopsim.moc"
