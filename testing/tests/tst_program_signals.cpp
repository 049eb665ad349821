#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QSharedMemory>
#include <QtTest>

#include <csignal>

#include "common/serial/serialports.h"
#include "testing/support/childprocess.h"
#include "testing/support/processes.h"
#include "testing/support/signalwait.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"
#include "testing/support/windowdriver.h"

using corvalde::testing::builtProgram;
using corvalde::testing::TempFolder;
using corvalde::testing::waitUntil;
using corvalde::testing::WindowDriver;

namespace {

// The engine's mailbox, which Relvane attaches to in child mode.
constexpr int kRelayMailbox = 1024;
constexpr int kEndMs = 10000;

// How many processes are attached to the segment of that size that creator made.
int attachedTo(qint64 creator, int size)
{
    for (const corvalde::testing::Segment &segment : corvalde::testing::segmentsMadeBy(creator)) {
        if (segment.size == size)
            return segment.attached;
    }
    return 0;
}

} // namespace

// Each built program, its first window shown, sent a signal: it ends through
// its event loop with its own quit's code, asking nothing.
class TestProgramSignals : public QObject
{
    Q_OBJECT

private slots:
    void endsAsItsQuit_data()
    {
        QTest::addColumn<QString>("program"); // as the suite starts it, from the build's folder
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("copied"); // run from a copy: it keeps files beside itself
        QTest::addColumn<QByteArray>("click"); // a button clicked first, if any
        QTest::addColumn<QByteArray>("window"); // the window shown when the signal comes
        QTest::addColumn<int>("signal");
        QTest::addColumn<QString>("stored"); // the file its close writes in its folder, if any
        const QStringList none;
        const QStringList child{QStringLiteral("ENG"), QStringLiteral("<key>"), QStringLiteral("COM7"),
                                QStringLiteral("57600")};
        const QStringList modes{QStringLiteral("ASH"), QStringLiteral("17"), QStringLiteral("5")};
        const QString relvane = QStringLiteral("Relvane");
        const QString drevick = QStringLiteral("Drevick");
        const QString sentrel = QStringLiteral("Sentrel");
        const QString celvaro = QStringLiteral("Celvaro");
        const QString tollend = QStringLiteral("Tollend");
        const QByteArray first = "shown ";
        const QByteArray main = "shown TMainForm ";
        const QByteArray ok = "btmOkStartForm";
        const QString tollendIni = QStringLiteral("configurator.ini");
        QTest::newRow("Relvane on its mailbox, SIGTERM")
            << relvane << child << true << QByteArray() << first << int(SIGTERM) << QString();
        QTest::newRow("Relvane on its mailbox, SIGHUP")
            << relvane << child << true << QByteArray() << first << int(SIGHUP) << QString();
        QTest::newRow("Schemix, SIGTERM") << QStringLiteral("Schemix") << none << false << QByteArray() << first
                                          << int(SIGTERM)
                                          << QStringLiteral("config/Morvane/Vuvudizuvava Schemix.ini");
        QTest::newRow("Varnock, SIGTERM") << QStringLiteral("Varnock") << none << false << QByteArray() << first
                                          << int(SIGTERM) << QStringLiteral("MonitorSettings.ini");
        QTest::newRow("Nebrix, SIGTERM") << QStringLiteral("Vuvudizuvava Grelt-T2/Nebrix") << none << false
                                         << QByteArray() << first << int(SIGTERM) << QStringLiteral("Setting.cfg");
        QTest::newRow("Drevick, SIGTERM") << drevick << modes << false << QByteArray() << first << int(SIGTERM)
                                          << QString();
        QTest::newRow("Drevick, SIGINT") << drevick << modes << false << QByteArray() << first << int(SIGINT)
                                         << QString();
        // In the start window, before the main window's close could store anything.
        QTest::newRow("Sentrel starting, SIGTERM") << sentrel << none << true << QByteArray() << first
                                                   << int(SIGTERM) << QString();
        QTest::newRow("Sentrel, SIGTERM") << sentrel << none << true << QByteArray() << main << int(SIGTERM)
                                          << QStringLiteral("Sentrel.ini");
        QTest::newRow("Celvaro starting, SIGTERM") << celvaro << none << true << QByteArray() << first
                                                   << int(SIGTERM) << QString();
        QTest::newRow("Celvaro, SIGTERM") << celvaro << none << true << ok << main << int(SIGTERM)
                                          << QStringLiteral("Celvaro.ini");
        QTest::newRow("Tollend, SIGTERM") << tollend << none << false << QByteArray() << first << int(SIGTERM)
                                          << tollendIni;
        QTest::newRow("Tollend, SIGHUP") << tollend << none << false << QByteArray() << first << int(SIGHUP)
                                         << tollendIni;
    }
    void endsAsItsQuit()
    {
        QFETCH(QString, program);
        QFETCH(QStringList, args);
        QFETCH(bool, copied);
        QFETCH(QByteArray, click);
        QFETCH(QByteArray, window);
        QFETCH(int, signal);
        QFETCH(QString, stored);
        TempFolder folder;
        QVERIFY(folder.isValid());
        QString path = builtProgram(program);
        if (copied) {
            const QString copy = folder.filePath(QFileInfo(path).fileName());
            QVERIFY(QFile::copy(path, copy));
            path = copy;
        }
        QSharedMemory mailbox(corvalde::testing::uniqueName(QStringLiteral("tst_program_signals")));
        const int key = args.indexOf(QStringLiteral("<key>"));
        if (key >= 0) {
            QVERIFY2(mailbox.create(kRelayMailbox), qPrintable(mailbox.errorString()));
            args[key] = mailbox.key();
        }
        const qint64 self = QCoreApplication::applicationPid();

        corvalde::testing::ChildProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QString::fromLatin1(corvalde::kExtraPortsVariable),
                   corvalde::testing::missingPort(QStringLiteral("signals")));
        env.insert(QStringLiteral("HOME"), folder.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder.filePath(QStringLiteral("config")));
        WindowDriver::load(&env, folder.path());
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(folder.path());
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(path, args);
        QVERIFY2(process.waitForStarted(5000), qPrintable(process.errorString()));
        WindowDriver driver(folder.path(), QFileInfo(path).fileName());
        const auto shown = [&](const QByteArray &start) {
            return waitUntil([&] { return driver.noted(start) || process.state() != QProcess::Running; }, 30000)
                && process.state() == QProcess::Running;
        };
        QVERIFY2(shown("shown "), "no window shown");
        if (!click.isEmpty())
            QCOMPARE(driver.order("click " + click, {"clicked ", "cannot-click "}, 10000), "clicked " + click);
        QVERIFY2(shown(window), driver.notes().join('\n').constData());
        if (!stored.isEmpty())
            QFile::remove(folder.filePath(stored)); // written at start by some
        if (key >= 0)
            QVERIFY(waitUntil([&] { return attachedTo(self, kRelayMailbox) == 2; }, 10000));

        const int before = driver.notes().size();
        ::kill(pid_t(process.processId()), signal);
        QVERIFY2(process.waitForFinished(kEndMs), "still running");
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        if (key >= 0)
            QCOMPARE(attachedTo(self, kRelayMailbox), 1);
        if (!stored.isEmpty())
            QVERIFY2(QFile::exists(folder.filePath(stored)), qPrintable(stored));
        // Nothing asked or told on the way out.
        const QList<QByteArray> after = driver.notes().mid(before);
        for (const QByteArray &note : after)
            QVERIFY2(!note.startsWith("shown "), note.constData());
    }
};

CORVALDE_TEST_MAIN(TestProgramSignals)
#include "tst_program_signals.moc"
