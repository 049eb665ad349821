// The port list with the ports the environment adds, the default port, and
// a port whose device is gone.
#include <QSerialPort>

#include "common/serial/serialports.h"
#include "testing/support/testmain.h"

using namespace corvalde;

// Checks how the port list and the default port come out when an environment variable adds
// colon-separated paths to the system's own ports. The list tests set the variable, take their
// results and unset it before comparing anything, since a failed check returns from the test at
// once and would leave the variable to the tests after it. The default port's rule is checked
// twice, on lists passed in and through the environment. The last test asks whether a port's
// device is gone, without opening the port.
class TestCommonSerialPorts : public QObject
{
    Q_OBJECT
private slots:
    void extraPorts()
    {
        // The two colons in a row enclose an empty entry, which must not turn into a port with an
        // empty name.
        qputenv(kExtraPortsVariable, "/dev/pts/91::/tmp/vport");
        const QStringList names = availablePortNames();
        qunsetenv(kExtraPortsVariable);
        QVERIFY(names.contains(QStringLiteral("/dev/pts/91")));
        QVERIFY(names.contains(QStringLiteral("/tmp/vport")));
        QCOMPARE(names.count(QString()), 0);
        QCOMPARE(names.count(QStringLiteral("/dev/pts/91")), 1);
    }
    void extraPortsWithIdentifiers()
    {
        const QList<PortEntry> system = systemPorts();
        QStringList systemNames;
        for (const PortEntry &e : system)
            systemNames.append(e.name);
        QCOMPARE(systemNames, systemPortNames());
        // A system port named again among the extra paths keeps its place and identifiers.
        QByteArray extra = "/tmp/vport-b:/tmp/vport-a:/tmp/vport-b";
        // A machine without serial ports has no first name to repeat; the test then runs with the
        // three extra paths alone.
        if (!systemNames.isEmpty())
            extra += ':' + systemNames.first().toLocal8Bit();
        qputenv(kExtraPortsVariable, extra);
        const QList<PortEntry> ports = availablePorts();
        const QStringList names = availablePortNames();
        qunsetenv(kExtraPortsVariable);
        // Repeats add nothing: with ttyS0 as first system port the variable holds vport-b,
        // vport-a, vport-b and ttyS0, four entries of which two are new.
        QCOMPARE(ports.size(), system.size() + 2);
        QCOMPARE(names.size(), ports.size());
        for (int i = 0; i < system.size(); ++i) {
            QCOMPARE(ports.at(i).name, system.at(i).name);
            QCOMPARE(ports.at(i).productId, system.at(i).productId);
            QCOMPARE(ports.at(i).vendorId, system.at(i).vendorId);
        }
        // Extra paths follow the system ports in the order given, not sorted, so b stays before a.
        QCOMPARE(ports.at(system.size()).name, QStringLiteral("/tmp/vport-b"));
        QCOMPARE(ports.at(system.size() + 1).name, QStringLiteral("/tmp/vport-a"));
        for (int i = system.size(); i < ports.size(); ++i) {
            QCOMPARE(ports.at(i).productId, quint16(0));
            QCOMPARE(ports.at(i).vendorId, quint16(0));
            QCOMPARE(names.at(i), ports.at(i).name);
        }
    }
    void defaultPort_data()
    {
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<QStringList>("system");
        QTest::addColumn<bool>("windows");
        QTest::addColumn<QString>("chosen");
        const QStringList pty{QStringLiteral("/dev/pts/7"), QStringLiteral("/tmp/vport")};
        const QStringList ttys{QStringLiteral("ttyS0"), QStringLiteral("ttyUSB0")};
        const QStringList coms{QStringLiteral("COM3"), QStringLiteral("COM1")};
        QTest::newRow("extra first") << pty << ttys << false << "/dev/pts/7";
        QTest::newRow("system port") << QStringList() << ttys << false << "ttyS0";
        QTest::newRow("nothing listed") << QStringList() << QStringList() << false << "COM1";
        // On Windows neither the extra paths nor the first listed port, COM3, counts.
        QTest::newRow("windows, extra") << pty << coms << true << "COM1";
        QTest::newRow("windows, COM3 only") << QStringList() << QStringList{QStringLiteral("COM3")} << true << "COM1";
        QTest::newRow("windows, nothing") << QStringList() << QStringList() << true << "COM1";
    }
    void defaultPort()
    {
        QFETCH(QStringList, extra);
        QFETCH(QStringList, system);
        QFETCH(bool, windows);
        QFETCH(QString, chosen);
        // Lists and platform are arguments here, so the Windows rows run on every platform.
        QCOMPARE(defaultPortName(extra, system, windows ? PortPlatform::Windows : PortPlatform::Other), chosen);
    }
    void defaultPortFromEnvironment()
    {
        // The leading colon makes the first entry empty; the default must be the first real path
        // after it.
        qputenv(kExtraPortsVariable, ":/dev/pts/93:/dev/pts/94");
        const QString chosen = defaultPortName();
        qunsetenv(kExtraPortsVariable);
        QCOMPARE(chosen, kThisPortPlatform == PortPlatform::Windows ? QStringLiteral("COM1")
                                                                     : QStringLiteral("/dev/pts/93"));
    }
    void deviceGone()
    {
        QSerialPort port;
        port.setPortName(QStringLiteral("/dev/corvalde-no-such-port"));
        QVERIFY(serialDeviceGone(port));
        // An existing node that is no serial port still counts as present.
        port.setPortName(QStringLiteral("/dev/null"));
        QVERIFY(!serialDeviceGone(port));
    }
};

CORVALDE_TEST_MAIN(TestCommonSerialPorts)
#include "tst_common_serial_ports.moc"
