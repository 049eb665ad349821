#include <QElapsedTimer>
#include <QMessageBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QtTest>

#include <csignal>

#include "common/core/childprocess.h"
#include "common/core/signalquit.h"
#include "testing/support/lineprocess.h"
#include "testing/support/signalwait.h"
#include "testing/support/testmain.h"

using corvalde::SignalQuit;
using corvalde::testing::waitForLine;

namespace {

// The probe, started with SIGHUP ignored when asked, as nohup starts a program.
class Probe : public corvalde::ChildProcess
{
public:
    bool ignoreHangUp = false;

    bool start(const QByteArray &mode)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        setProcessEnvironment(env);
        setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QProcess::start(QStringLiteral(CORVALDE_SIGNAL_QUIT_PROBE), {QString::fromLatin1(mode)});
        return waitForStarted(5000) && !waitForLine(*this, "ready", 10000).isEmpty();
    }
    void send(int signal) { ::kill(pid_t(processId()), signal); }

protected:
    void setupChildProcess() override
    {
        corvalde::ChildProcess::setupChildProcess();
        if (ignoreHangUp)
            ::signal(SIGHUP, SIG_IGN);
    }
};

} // namespace

// A program with SignalQuit installed, as a process of its own, sent signals.
class TestCommonSignalQuit : public QObject
{
    Q_OBJECT

private slots:
    void endsThroughItsEventLoop_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }
    void endsThroughItsEventLoop()
    {
        QFETCH(int, signal);
        Probe probe;
        QVERIFY(probe.start("quit"));
        probe.send(signal);
        QVERIFY(probe.waitForFinished(5000));
        QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
        QCOMPARE(probe.exitCode(), 0);
        QCOMPARE(waitForLine(probe, "ended ", 1000), "ended 0 " + QByteArray::number(signal));
    }

    // Its quit asks and tells: nobody answers, no box opens; each gets what
    // Escape gives: the question's Escape answer, a notice's only button, "No".
    void asksNothing()
    {
        Probe probe;
        QVERIFY(probe.start("ask"));
        probe.send(SIGTERM);
        QVERIFY(probe.waitForFinished(5000));
        QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
        QCOMPARE(waitForLine(probe, "answered ", 1000), "answered 3 " + QByteArray::number(int(QMessageBox::Ok)) + ' '
                                                             + QByteArray::number(int(QMessageBox::No)));
    }

    // A quit that leaves the event loop running (as one that came in a loop
    // before the program's own): the loop is ended all the same.
    void quitThatLeavesTheLoopRunning()
    {
        Probe probe;
        QVERIFY(probe.start("idle"));
        probe.send(SIGTERM);
        QVERIFY(!waitForLine(probe, "quitting", 5000).isEmpty());
        QVERIFY(probe.waitForFinished(SignalQuit::kRequitMs + 5000));
        QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
        QCOMPARE(probe.exitCode(), 0);
    }

    // A parent's death signals once for each of its threads: one quit.
    void repeatsOfTheSignalAreOneQuit()
    {
        Probe probe;
        QVERIFY(probe.start("quit"));
        for (int i = 0; i < 4; ++i)
            probe.send(SIGTERM);
        QVERIFY(probe.waitForFinished(5000));
        QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
        QCOMPARE(probe.exitCode(), 0);
    }

    // A quit that never ends: a second signal takes its default action.
    void secondSignalEndsAHungQuit_data()
    {
        QTest::addColumn<int>("second");
        QTest::addColumn<int>("after"); // ms after the first
        QTest::newRow("another signal") << int(SIGINT) << 0;
        QTest::newRow("the same, later") << int(SIGTERM) << int(SignalQuit::kRepeatMs) + 200;
    }
    void secondSignalEndsAHungQuit()
    {
        QFETCH(int, second);
        QFETCH(int, after);
        Probe probe;
        QVERIFY(probe.start("hang"));
        QElapsedTimer sent;
        probe.send(SIGTERM);
        sent.start();
        QVERIFY(!waitForLine(probe, "hanging", 5000).isEmpty());
        corvalde::testing::settle(int(qMax<qint64>(0, after - sent.elapsed())));
        probe.send(second);
        QVERIFY(probe.waitForFinished(5000));
        QCOMPARE(probe.exitStatus(), QProcess::CrashExit);
        QCOMPARE(probe.exitCode(), second);
    }

    // The same with no second signal, as a child whose parent is gone: the
    // grace time ends it.
    void hungQuitEndsAfterItsGraceTime()
    {
        Probe probe;
        QVERIFY(probe.start("hang"));
        probe.send(SIGTERM);
        QVERIFY(!waitForLine(probe, "hanging", 5000).isEmpty());
        QVERIFY(probe.waitForFinished(int(SignalQuit::kGraceSeconds) * 1000 + 10000));
        QCOMPARE(probe.exitStatus(), QProcess::CrashExit);
        QCOMPARE(probe.exitCode(), int(SIGALRM));
    }

    // Started with SIGHUP ignored (nohup): a hangup passes, SIGTERM still ends it.
    void ignoredSignalStaysIgnored()
    {
        Probe probe;
        probe.ignoreHangUp = true;
        QVERIFY(probe.start("quit"));
        probe.send(SIGHUP);
        probe.send(SIGTERM);
        QVERIFY(probe.waitForFinished(5000));
        QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
        QCOMPARE(waitForLine(probe, "ended ", 1000), "ended 0 " + QByteArray::number(SIGTERM));
    }
};

CORVALDE_TEST_MAIN(TestCommonSignalQuit)
#include "tst_common_signalquit.moc"
