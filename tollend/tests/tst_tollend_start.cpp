#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>

#include <memory>

#include "common/core/childprocess.h"
#include "common/serial/serialports.h"
#include "testing/support/diskfaults.h"
#include "testing/support/processrunner.h"
#include "testing/support/signalwait.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"

using corvalde::testing::builtProgram;
using corvalde::testing::ReadOnlyFolder;
using corvalde::testing::TempFolder;
using corvalde::testing::waitUntil;

// The built tool started as the configurators start it, in a folder whose
// configurator.ini cannot be read or created. Its debug lines tell what it does:
// the message box blocks the window, and the poll timer ticks inside it.
class TestTollendStart : public QObject
{
    Q_OBJECT

private slots:
    void startsWithoutItsSettingsFile_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        QTest::newRow("configurator.ini is a folder") << "folder" << "Не удалось прочитать файл configurator.ini";
        QTest::newRow("read-only folder, no file") << "read-only" << "Не удалось записать файл configurator.ini";
    }
    void startsWithoutItsSettingsFile()
    {
        QFETCH(QString, fault);
        QFETCH(QString, message);

        TempFolder temp;
        std::unique_ptr<ReadOnlyFolder> locked;
        QString folder = temp.path();
        if (fault == QLatin1String("folder")) {
            QVERIFY(QDir(folder).mkdir(QStringLiteral("configurator.ini")));
        } else {
            locked = std::make_unique<ReadOnlyFolder>();
            if (!locked->isValid())
                QSKIP(qPrintable(QStringLiteral("no read-only folder: ") + locked->skipReason()));
            QVERIFY(locked->seal());
            folder = locked->path();
        }

        corvalde::ChildProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("TComPort.debug=true;TForm1.debug=true"));
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        // The default port off Windows is the first extra port: one with nothing behind it.
        const QString gone = corvalde::testing::missingPort(QStringLiteral("corvalde-gone-port"));
        env.insert(QString::fromLatin1(corvalde::kExtraPortsVariable), gone);
        env.remove(QStringLiteral("QT_MESSAGE_PATTERN"));
        tool.setProcessEnvironment(env);
        tool.setWorkingDirectory(folder);
        tool.setProcessChannelMode(QProcess::SeparateChannels);
        tool.start(builtProgram(QStringLiteral("Tollend")), QStringList());
        QVERIFY2(tool.waitForStarted(5000), qPrintable(tool.errorString()));

        QByteArray err;
        const QByteArray shown = "[TForm1] W " + message.toUtf8();
        qputenv(corvalde::kExtraPortsVariable, gone.toLocal8Bit());
        const QString port = corvalde::defaultPortName();
        qunsetenv(corvalde::kExtraPortsVariable);
        const QByteArray opened = "[TComPort] cannot open \"" + port.toLocal8Bit() + '"';
        // The handshake opens the port once; two more opens are two poll ticks
        // inside the message box, two seconds apart.
        const bool polled = waitUntil(
            [&] {
                err += tool.readAllStandardError();
                const int at = err.indexOf(shown);
                return tool.state() != QProcess::Running || (at >= 0 && err.mid(at).count(opened) >= 2);
            },
            20000);
        const bool alive = tool.state() == QProcess::Running;
        tool.kill();
        tool.waitForFinished(5000);
        err += tool.readAllStandardError();
        QVERIFY2(alive, err.constData());
        QVERIFY2(polled, err.constData());
        QVERIFY(err.indexOf(opened) < err.indexOf(shown)); // the handshake came first
    }
};

CORVALDE_TEST_MAIN(TestTollendStart)
#include "tst_tollend_start.moc"
