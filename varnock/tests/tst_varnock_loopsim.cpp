#include <QProcess>
#include <QSerialPort>

#include "testing/support/childprocess.h"
#include "testing/support/signalwait.h"
#include "testing/support/testmain.h"

using corvalde::testing::settle;
using corvalde::testing::waitUntil;

// The runner's loop coordinator, as tools/run.sh starts it, spoken to in wire bytes.
class TestVarnockLoopSim : public QObject
{
    Q_OBJECT

    QProcess runner;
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
};

CORVALDE_TEST_MAIN(TestVarnockLoopSim)
#include "tst_varnock_loopsim.moc"
