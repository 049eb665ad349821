// The serial line every port owner sits on, against pseudo-terminals and the
// radio-system simulator, through the real QSerialPort code path; and the
// texts of a line's settings.
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QScopeGuard>
#include <QScopedPointer>
#include <QSerialPort>
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <thread>
#include <poll.h>
#include <unistd.h>
#include <vector>

#include "common/serial/serialline.h"
#include "common/serial/seriallink.h"
#include "common/serial/serialports.h"
#include "testing/sim/ptypair.h"
#include "testing/sim/radio/radiosystemsim.h"
#include "testing/support/signalwait.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"

using corvalde::SerialError;
using corvalde::SerialLink;
using corvalde::SerialLine;
using corvalde::sim::PtyPair;
using corvalde::sim::RadioSystemSim;
using corvalde::sim::SimDevice;
using corvalde::testing::settle;
using corvalde::testing::waitUntil;
namespace serialtext = corvalde::serialtext;

Q_DECLARE_METATYPE(QList<corvalde::SerialError>)

namespace {

// The radio system's relay search, as the simulator expects it.
QByteArray relaySearch()
{
    return QByteArray::fromHex("c18600000161b2d1");
}

SerialLine on(const QString &path)
{
    SerialLine s;
    s.port = path;
    return s;
}

// Runs f on a thread of its own after delayMs; joined at the end of the scope.
class Later
{
public:
    template <class F> Later(int delayMs, F f) : m_thread([delayMs, f] {
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        f();
    })
    {
    }
    ~Later() { m_thread.join(); }

private:
    std::thread m_thread;
};

} // namespace

class TestCommonSerial : public QObject
{
    Q_OBJECT

    // Errors the line reported, in order.
    QList<SerialError> errorsOf(const QSignalSpy &spy)
    {
        QList<SerialError> errors;
        for (const QList<QVariant> &args : spy)
            errors.append(args.first().value<SerialError>());
        return errors;
    }

private slots:
    void initTestCase() { qRegisterMetaType<corvalde::SerialError>("corvalde::SerialError"); }

    void faults_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("openResult");            // SerialError of open()
        QTest::addColumn<QList<SerialError>>("reports"); // errorOccurred, in order
        QTest::addColumn<bool>("openAfter");
        const QList<SerialError> none;
        const QList<SerialError> lost{SerialError::Lost};
        QTest::newRow("device vanishes mid-read, event loop") << "read event" << int(SerialError::None) << lost << false;
        QTest::newRow("device vanishes mid-read, blocking") << "read blocking" << int(SerialError::None) << lost << false;
        QTest::newRow("device vanishes mid-write") << "write" << int(SerialError::None) << lost << false;
        QTest::newRow("refused modem lines on a pty") << "modem" << int(SerialError::None) << none << true;
        QTest::newRow("unopenable path") << "missing" << int(SerialError::NotFound) << none << false;
        QTest::newRow("port held by another owner") << "busy" << int(SerialError::AccessDenied) << none << false;
        QTest::newRow("input keeps arriving during a drain") << "flood" << int(SerialError::None) << none << true;
        // Writes the driver cannot take yet wait for room: the line is not lost.
        QTest::newRow("far end slow to read, event loop") << "full" << int(SerialError::None) << none << true;
        QTest::newRow("far end slow to read, writeNow") << "full now" << int(SerialError::None) << none << true;
        // The port's read then finds nothing: no fault, and the line reads on.
        QTest::newRow("input dropped between its notice and the read") << "cleared" << int(SerialError::None) << none
                                                                         << true;
        // The same, with an earlier call's "would block" left in errno: read as a port fault.
        QTest::newRow("input dropped, errno says would block") << "cleared again" << int(SerialError::None) << none
                                                                 << true;
    }
    void faults()
    {
        QFETCH(QString, fault);
        QFETCH(int, openResult);
        QFETCH(QList<SerialError>, reports);
        QFETCH(bool, openAfter);

        PtyPair pty;
        RadioSystemSim sim;
        QString error;
        QVERIFY2(pty.open(&error), qPrintable(error));
        QVERIFY2(sim.start(&error), qPrintable(error));
        SerialLink line;
        QSignalSpy spy(&line, &SerialLink::errorOccurred);
        SerialLink holder; // for "busy"
        QString path = fault == "read event" ? sim.portPath() : pty.portPath();
        if (fault == "missing")
            path = corvalde::testing::missingPort(QStringLiteral("corvalde-no-such-port"));
        if (fault == "busy")
            QCOMPARE(holder.open(on(path)), SerialError::None);
        // For "cleared": a notifier the event loop serves before the port's
        // own, which drops the port's input as an owner's clear() does.
        int wake[2] = {-1, -1};
        QScopedPointer<QSocketNotifier> before;
        bool dropped = false;
        if (fault.startsWith("cleared")) {
            QCOMPARE(::pipe(wake), 0);
            before.reset(new QSocketNotifier(wake[0], QSocketNotifier::Read));
            connect(before.data(), &QSocketNotifier::activated, this, [&] {
                char c;
                (void)::read(wake[0], &c, 1);
                dropped = line.clear(QSerialPort::Input);
                if (fault == "cleared again")
                    errno = EAGAIN;
            });
        }
        auto closeWake = qScopeGuard([&] {
            before.reset();
            for (int fd : wake)
                if (fd >= 0)
                    ::close(fd);
        });

        QCOMPARE(int(line.open(on(path))), openResult);
        QElapsedTimer timer;
        timer.start();
        if (fault == "read event") {
            // The device goes away instead of answering, while the line waits in the event loop.
            sim.setFault(SimDevice::Fault::Disconnect);
            QVERIFY(line.write(relaySearch()) > 0);
            QVERIFY(line.flush());
            QVERIFY(waitUntil([&] { return !spy.isEmpty(); }, 3000));
        } else if (fault == "read blocking") {
            Later gone(150, [&] { pty.close(); });
            QVERIFY(!line.waitForInput(5000));
            QVERIFY(timer.elapsed() < 4000);
        } else if (fault == "write") {
            // Far more than the pty buffers: the write blocks until the device goes.
            const QByteArray big(8 << 20, 'w');
            qint64 written = 0;
            {
                Later gone(200, [&] { pty.close(); });
                written = line.writeAll(big, 10000);
            }
            QVERIFY(written < big.size());
            QVERIFY(timer.elapsed() < 8000);
        } else if (fault == "modem") {
            QVERIFY(line.setDataTerminalReady(true));
            QVERIFY(line.setRequestToSend(true));
            QVERIFY(line.setDataTerminalReady(false));
            QCOMPARE(line.writeAll("x", 2000), qint64(1));
            char got = 0;
            QVERIFY(waitUntil([&] { return ::read(pty.masterFd(), &got, 1) == 1; }, 2000));
            QCOMPARE(got, 'x');
        } else if (fault == "missing" || fault == "busy") {
            QVERIFY(!line.errorString().isEmpty());
            QCOMPARE(line.writeAll("x", 100), qint64(0));
            line.drain();
            QVERIFY(!line.waitForInput(10));
        } else if (fault == "flood") {
            // Several writers that the kernel wakes as soon as there is room:
            // the line always has more to read.
            std::atomic<bool> stop{false};
            std::atomic<int> flooding{0};
            std::vector<std::thread> writers;
            for (int w = 0; w < 4; ++w) {
                writers.emplace_back([&] {
                    ++flooding;
                    const QByteArray chunk(256, 'f');
                    QElapsedTimer t;
                    t.start();
                    while (!stop && t.elapsed() < 6000) {
                        pollfd room{pty.masterFd(), POLLOUT, 0};
                        if (::poll(&room, 1, 10) > 0)
                            (void)::write(pty.masterFd(), chunk.constData(), size_t(chunk.size()));
                    }
                    --flooding;
                });
            }
            QVERIFY(waitUntil([&] { return line.waitForInput(10); }, 2000));
            timer.restart();
            line.drain();
            const qint64 drainMs = timer.elapsed();
            const bool stillFlooding = flooding > 0;
            stop = true;
            for (std::thread &w : writers)
                w.join();
            QVERIFY(stillFlooding); // drain() came back while the line was still sending
            QVERIFY2(drainMs < 3000, qPrintable(QString::number(drainMs)));
            QVERIFY(line.bytesAvailable() > 0);
        } else if (fault == "full" || fault == "full now") {
            // Far more than the driver holds, in requests, while nobody reads the far end.
            const QByteArray request(64, 'r');
            QByteArray sent;
            pollfd room{int(line.nativeHandle()), POLLOUT, 0};
            for (int i = 0; i < 4096 && line.bytesToWrite() == 0; ++i) {
                const qint64 n = fault == "full" ? line.write(request) : line.writeNow(request);
                QCOMPARE(n, qint64(request.size()));
                if (fault == "full")
                    line.flush();
                sent += request;
            }
            QVERIFY2(line.bytesToWrite() > 0 && ::poll(&room, 1, 0) == 0, "the driver filled up");
            for (int i = 0; i < 3; ++i) {
                line.write(request);
                line.flush();
                sent += request;
            }
            settle(50);
            QVERIFY(line.isOpen());
            // The far end reads again: everything arrives, in order.
            QByteArray got;
            char buf[4096];
            QVERIFY(waitUntil([&] {
                ssize_t r;
                while ((r = ::read(pty.masterFd(), buf, sizeof buf)) > 0)
                    got.append(buf, int(r));
                return got.size() >= sent.size();
            }, 5000));
            QCOMPARE(got.size(), sent.size());
            QVERIFY(got == sent);
        } else if (fault.startsWith("cleared")) {
            QSignalSpy arrived(&line, &SerialLink::readyRead);
            QCOMPARE(::write(pty.masterFd(), "abc", 3), ssize_t(3));
            QCOMPARE(::write(wake[1], "w", 1), ssize_t(1));
            // Both are due before the event loop looks at either.
            pollfd due[2] = {{wake[0], POLLIN, 0}, {int(line.nativeHandle()), POLLIN, 0}};
            QVERIFY(waitUntil([&] { return ::poll(due, 2, 0) == 2; }, 2000));
            QVERIFY(waitUntil([&] { return dropped; }, 2000));
            settle(100);
            QCOMPARE(line.bytesAvailable(), qint64(0));
            QCOMPARE(::write(pty.masterFd(), "more", 4), ssize_t(4));
            QVERIFY(waitUntil([&] { return line.bytesAvailable() >= 4; }, 2000));
            QCOMPARE(line.readAll(), QByteArray("more"));
            QVERIFY(!arrived.isEmpty());
        }
        // Nothing further is reported for the same fault.
        line.drain();
        line.writeAll("y", 100);
        settle(100);
        QCOMPARE(errorsOf(spy), reports);
        QCOMPARE(line.isOpen(), openAfter);
    }

    void writeNow_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<qint64>("result");
        QTest::addColumn<QByteArray>("onWire");
        QTest::addColumn<QList<corvalde::SerialError>>("reports");
        QTest::addColumn<qint64>("straight");
        const QList<SerialError> none;
        QTest::newRow("idle line: straight to the driver") << "" << qint64(8) << relaySearch() << none << qint64(8);
        QTest::newRow("bytes still queued go first")
            << "queued" << qint64(8) << QByteArray("q" + relaySearch()) << none << qint64(0);
        QTest::newRow("port closed") << "closed" << qint64(-1) << QByteArray() << none << qint64(0);
        // Taken into the port's buffer as write() takes them; the loss is the report.
        QTest::newRow("device gone") << "gone" << qint64(8) << QByteArray() << QList<SerialError>{SerialError::Lost}
                                     << qint64(0);
    }
    // The caller's thread sends without a turn of the event loop; faults and
    // order are those of write() + flush().
    void writeNow()
    {
        QFETCH(QString, before);
        QFETCH(qint64, result);
        QFETCH(QByteArray, onWire);
        QFETCH(QList<corvalde::SerialError>, reports);
        QFETCH(qint64, straight);
        PtyPair pty;
        QString error;
        QVERIFY2(pty.open(&error), qPrintable(error));
        SerialLink line;
        QSignalSpy errors(&line, &SerialLink::errorOccurred);
        QSignalSpy written(&line, &SerialLink::bytesWritten);
        QCOMPARE(line.open(on(pty.portPath())), SerialError::None);
        if (before == "queued")
            QCOMPARE(line.write("q"), qint64(1)); // not flushed: QSerialPort holds it
        else if (before == "closed")
            line.close();
        else if (before == "gone")
            pty.close();
        qint64 wentStraight = -2;
        QCOMPARE(line.writeNow(relaySearch(), &wentStraight), result);
        QCOMPARE(wentStraight, straight);
        if (!onWire.isEmpty()) {
            // Read without the event loop: the bytes are on their way already.
            QByteArray got;
            char buf[64];
            pollfd p{pty.masterFd(), POLLIN, 0};
            while (got.size() < onWire.size() && ::poll(&p, 1, 2000) > 0) {
                const ssize_t r = ::read(pty.masterFd(), buf, sizeof buf);
                if (r <= 0)
                    break;
                got.append(buf, int(r));
            }
            QCOMPARE(got.toHex(), onWire.toHex());
        }
        settle(100);
        QCOMPARE(errorsOf(errors), reports);
        if (before.isEmpty())
            QCOMPARE(written.count(), 0); // the result said it
        else if (before == "queued")
            QVERIFY(waitUntil([&] { return written.count() > 0; }, 3000)); // what did not go straight is reported
        QCOMPARE(line.isOpen(), before.isEmpty() || before == "queued");
    }

    // A port lost and opened again works, and reports a second loss once more.
    // A simulator's port, a link outside /dev, is listed and opened by the
    // name it has, is the default port, and counts as gone once its
    // simulator has gone.
    void linkedPortListedAndGone()
    {
        RadioSystemSim sim;
        QString error;
        QVERIFY2(sim.start(&error), qPrintable(error));
        const QByteArray before = qgetenv(corvalde::kExtraPortsVariable);
        const auto restore = qScopeGuard([&] { qputenv(corvalde::kExtraPortsVariable, before); });
        qputenv(corvalde::kExtraPortsVariable, QFile::encodeName(sim.portPath()));
        QVERIFY(corvalde::availablePortNames().contains(sim.portPath()));
        QVERIFY(!corvalde::availablePortNames().contains(sim.devicePath()));
        if (corvalde::kThisPortPlatform == corvalde::PortPlatform::Other)
            QCOMPARE(corvalde::defaultPortName(), sim.portPath());
        QSerialPort port(sim.portPath());
        QVERIFY2(port.open(QIODevice::ReadWrite), qPrintable(port.errorString()));
        QCOMPARE(port.portName(), sim.portPath());
        QVERIFY(!corvalde::serialDeviceGone(port));
        port.close();
        sim.disconnect();
        QVERIFY(corvalde::serialDeviceGone(port));
        QVERIFY(!port.open(QIODevice::ReadWrite));
        QCOMPARE(port.error(), QSerialPort::DeviceNotFoundError);
    }

    void reopenAfterLoss()
    {
        RadioSystemSim sim;
        QString error;
        QVERIFY2(sim.start(&error), qPrintable(error));
        SerialLink line;
        QSignalSpy spy(&line, &SerialLink::errorOccurred);
        QCOMPARE(line.open(on(sim.portPath())), SerialError::None);
        sim.setFault(SimDevice::Fault::Disconnect);
        line.write(relaySearch());
        line.flush();
        QVERIFY(waitUntil([&] { return !spy.isEmpty(); }, 3000));
        QVERIFY(!line.isOpen());
        // The node is gone for good: the reopen fails and is no error report.
        QCOMPARE(line.reopen(), SerialError::NotFound);
        QCOMPARE(spy.count(), 1);

        RadioSystemSim second;
        QVERIFY2(second.start(&error), qPrintable(error));
        QCOMPARE(line.open(on(second.portPath())), SerialError::None);
        line.write(relaySearch());
        line.flush();
        QVERIFY(waitUntil([&] { return line.bytesAvailable() >= 9; }, 3000));
        second.setFault(SimDevice::Fault::Disconnect);
        line.readAll();
        line.write(relaySearch());
        line.flush();
        QVERIFY(waitUntil([&] { return spy.count() == 2; }, 3000));
        settle(100);
        QCOMPARE(errorsOf(spy), (QList<SerialError>{SerialError::Lost, SerialError::Lost}));
    }

    void serialTexts()
    {
        using namespace serialtext;
        QCOMPARE(baudRateValue(57600), 57600);
        QCOMPARE(baudRateValue(12345), 0);
        QCOMPARE(stopBitsValue(QSerialPort::OneAndHalfStop), 1.5);
        QCOMPARE(parityName(QSerialPort::MarkParity), QStringLiteral("Mark"));
        QCOMPARE(flowControlName(QSerialPort::HardwareControl), QStringLiteral("Hardware"));
        QSerialPort::StopBits stop = QSerialPort::OneStop;
        QVERIFY(parseStopBits(QStringLiteral("1.5"), &stop));
        QCOMPARE(stop, QSerialPort::OneAndHalfStop);
        QSerialPort::Parity parity = QSerialPort::NoParity;
        QVERIFY(!parseParity(QStringLiteral("Often"), &parity));
        QCOMPARE(parity, QSerialPort::NoParity);
        QSerialPort::DataBits bits = QSerialPort::Data8;
        QVERIFY(!parseDataBits(QStringLiteral("9"), &bits));
        QVERIFY(parseDataBits(QStringLiteral("7"), &bits));
        QCOMPARE(bits, QSerialPort::Data7);
        QSerialPort::FlowControl flow = QSerialPort::NoFlowControl;
        QVERIFY(parseFlowControl(QStringLiteral("software"), &flow));
        QCOMPARE(flow, QSerialPort::SoftwareControl);
    }
};

CORVALDE_TEST_MAIN(TestCommonSerial)
#include "tst_common_serial.moc"
