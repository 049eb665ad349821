/*
 * Runs the port class against a real pseudo-terminal pair: the port opens one end and the test
 * reads and writes the other through its file descriptor. Each test gets a fresh pair from init,
 * and cleanup closes it. Since bytes need time to cross, the tests poll with a time limit before
 * they compare. They cover opening and closing, byte values, queue handling and the loss of the
 * device.
 */
#include <QElapsedTimer>

#include <unistd.h>

#include "testing/sim/ptypair.h"
#include "testing/support/signalwait.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"
#include "tollend/comport.h"

using corvalde::sim::PtyPair;
using corvalde::testing::waitUntil;

// The port unit on a pseudo-terminal; the test plays the far end on the master.
class TestTollendComPort : public QObject
{
    Q_OBJECT

    PtyPair pty;

    // Collects bytes until the expected number is there or 2 s have passed. It returns what it has
    // either way, so missing bytes show up in the caller's comparison and not as a hang. Surplus
    // bytes that came along are kept and fail the comparison too.
    QByteArray readMaster(int expected)
    {
        QByteArray got;
        waitUntil([&] {
            char buf[64];
            const ssize_t n = ::read(pty.masterFd(), buf, sizeof buf);
            // A read that yields nothing or fails adds nothing, and the polling goes on.
            if (n > 0)
                got.append(buf, int(n));
            return got.size() >= expected;
        }, 2000);
        return got;
    }
    void writeMaster(const QByteArray &bytes)
    {
        // A failed QCOMPARE returns only from this helper; the calling test runs on, already
        // marked as failed.
        QCOMPARE(::write(pty.masterFd(), bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
    }

private slots:
    void init()
    {
        QString error;
        QVERIFY2(pty.open(&error), qPrintable(error));
    }
    void cleanup() { pty.close(); }

    void missingPort()
    {
        TComPort port;
        QVERIFY(!port.Open(corvalde::testing::missingPort(QStringLiteral("no-such-port-here")), 9600));
        QVERIFY(!port.Connected());
        // Close, InQue and the writes must all be harmless on a port that never opened.
        port.Close();
        QVERIFY(!port.Connected());
        QCOMPARE(port.InQue(), 0);
        quint8 b = 0;
        QCOMPARE(port.Write(&b, 1), 0);
        QCOMPARE(port.WriteString(QStringLiteral("H")), 0);
    }

    void openCallsHandlersAndKeepsSettings()
    {
        TComPort port;
        QStringList calls;
        port.OnOpen = [&](TComPort *) { calls << QStringLiteral("open"); };
        port.OnClose = [&](TComPort *) { calls << QStringLiteral("close"); };
        QVERIFY(port.Open(pty.portPath(), 9600));
        QVERIFY(port.Connected());
        QCOMPARE(port.Name(), pty.portPath());
        QCOMPARE(port.BaudRate(), quint32(9600));
        QCOMPARE(pty.slaveSpeed(), 9600);
        // The refused second open must not run OnOpen again; the list of calls below would show
        // it.
        QVERIFY(!port.Open(pty.portPath(), 9600)); // callers close first
        port.Close();
        // The second Close finds the line closed and must not run OnClose again.
        port.Close();
        QCOMPARE(calls, (QStringList{QStringLiteral("open"), QStringLiteral("close")}));
    }

    void secondOpenOfABusyPortFails()
    {
        TComPort first;
        TComPort second;
        QVERIFY(first.Open(pty.portPath(), 9600));
        // The first port still holds the device, so the same path must be refused to the second
        // one.
        QVERIFY(!second.Open(pty.portPath(), 9600));
        QVERIFY(!second.Connected());
    }

    // Qt Test runs this first and then the test of the same name once for each row.
    void writeStringSendsOneBytePerCharacter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("H") << QStringLiteral("H") << QByteArray("H");
        QTest::newRow("X") << QStringLiteral("X") << QByteArray("X");
        // 0x0148 lies outside Latin-1; only its low byte 0x48 may go out.
        QTest::newRow("low 8 bits") << QString(QChar(0x0148)) << QByteArray(1, char(0x48));
    }

    void writeStringSendsOneBytePerCharacter()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        TComPort port;
        QVERIFY(port.Open(pty.portPath(), 9600));
        QCOMPARE(port.WriteString(text), bytes.size());
        QCOMPARE(readMaster(bytes.size()), bytes);
    }

    void readStringKeepsByteValues()
    {
        TComPort port;
        QVERIFY(port.Open(pty.portPath(), 9600));
        writeMaster(QByteArray::fromHex("48310D"));
        // The bytes arrive some time after the write, so the count is polled before the read,
        // which itself would not wait.
        QVERIFY(waitUntil([&] { return port.InQue() == 3; }, 2000));
        QString text;
        QCOMPARE(port.ReadString(text, 3), 3);
        QCOMPARE(text.size(), 3);
        QCOMPARE(text.at(0).unicode(), ushort(0x48));
        QCOMPARE(text.at(1).unicode(), ushort(0x31));
        QCOMPARE(text.at(2).unicode(), ushort(0x0D));
        QCOMPARE(port.InQue(), 0);
    }

    void readNeverWaits()
    {
        TComPort port;
        QVERIFY(port.Open(pty.portPath(), 9600));
        quint8 buf[16];
        QElapsedTimer t;
        t.start();
        // With nothing queued the read must give 0 at once; the 500 ms leave room for a slow
        // machine.
        QCOMPARE(port.Read(buf, 16), 0);
        QVERIFY(t.elapsed() < 500);
        writeMaster(QByteArray::fromHex("AA0102FF"));
        QVERIFY(waitUntil([&] { return port.InQue() == 4; }, 2000));
        QCOMPARE(port.Read(buf, 2), 2); // at most Count
        QCOMPARE(buf[0], quint8(0xAA));
        QCOMPARE(port.InQue(), 2);
        QCOMPARE(port.Read(buf, 16), 2);
        // The first read took AA 01, so the second puts 02 FF at the start of buf and FF lands in
        // buf[1].
        QCOMPARE(buf[1], quint8(0xFF));
    }

    void purgeInDropsWhatIsQueued()
    {
        TComPort port;
        QVERIFY(port.Open(pty.portPath(), 9600));
        writeMaster("stale");
        // Purging before all five bytes have arrived would let the rest come in afterwards and
        // spoil the count.
        QVERIFY(waitUntil([&] { return port.InQue() == 5; }, 2000));
        QVERIFY(port.PurgeIn());
        QCOMPARE(port.InQue(), 0);
    }

    // What arrived while the port was closed is gone after the next open.
    void openStartsWithEmptyQueues()
    {
        TComPort port;
        // Written before the port is opened, so the bytes are already waiting when Open purges.
        writeMaster("late answer");
        QVERIFY(port.Open(pty.portPath(), 9600));
        QCOMPARE(port.InQue(), 0);
    }

    // A pulled adapter (the far end of the pty closing) closes the port and is reported once.
    void vanishedDeviceClosesThePort_data()
    {
        QTest::addColumn<bool>("whileWriting");
        QTest::newRow("noticed by a read") << false;
        QTest::newRow("noticed by a write") << true;
    }
    void vanishedDeviceClosesThePort()
    {
        QFETCH(bool, whileWriting);
        TComPort port;
        QList<corvalde::SerialError> errors;
        port.OnError = [&](TComPort *, corvalde::SerialError e) { errors << e; };
        QVERIFY(port.Open(pty.portPath(), 9600));
        // Closing the pair takes the far end away while the port is still open. cleanup closes the
        // pair once more afterwards.
        pty.close();
        const quint8 h = 'H';
        // In this row the write comes first and meets the loss; in the other one the InQue call in
        // the wait below does.
        if (whileWriting)
            QCOMPARE(port.Write(&h, 1), 0);
        QVERIFY(waitUntil([&] { return port.InQue() == 0 && !port.Connected(); }, 2000));
        // These calls come after the loss and must return 0 without reporting a second error,
        // which the list of errors below would show.
        QCOMPARE(port.Write(&h, 1), 0);
        quint8 buf[4];
        QCOMPARE(port.Read(buf, 4), 0);
        QCOMPARE(errors, QList<corvalde::SerialError>{corvalde::SerialError::Lost});
        QCOMPARE(port.LastError(), corvalde::SerialError::Lost);
    }

    // Guards the rule that Close drops only the input: the bytes are read at the far end after the
    // port has closed, so clearing the output as well could lose them.
    void closeLetsTheLastWriteOut()
    {
        TComPort port;
        QVERIFY(port.Open(pty.portPath(), 9600));
        const QByteArray ack = QByteArray::fromHex("FF550100010000002DED1D");
        QCOMPARE(port.Write(reinterpret_cast<const quint8 *>(ack.constData()), ack.size()), ack.size());
        port.Close();
        QCOMPARE(readMaster(ack.size()), ack);
    }
};

CORVALDE_TEST_MAIN(TestTollendComPort)
#include "tst_tollend_comport.moc"
