#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "common/core/childprocess.h"
#include "common/core/processstart.h"
#include "common/core/signalquit.h"
#include "testing/support/lineprocess.h"
#include "testing/support/processes.h"
#include "testing/support/processrunner.h"
#include "testing/support/signalwait.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"

using corvalde::SignalQuit;
using corvalde::testing::waitForLine;
using corvalde::testing::waitUntil;

namespace {

// The probe, started with SIGHUP ignored when asked, as nohup starts a
// program, and its standard error on a descriptor of the test's when given.
class Probe : public corvalde::ChildProcess
{
public:
    bool ignoreHangUp = false;
    int errorOutput = -1;

    bool start(const QByteArray &mode, const QStringList &more = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        setProcessEnvironment(env);
        setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QProcess::start(QStringLiteral(CORVALDE_SIGNAL_QUIT_PROBE), QStringList{QString::fromLatin1(mode)} + more);
        return waitForStarted(5000) && !waitForLine(*this, "ready", 10000).isEmpty();
    }
    void send(int signal) { ::kill(pid_t(processId()), signal); }
    // Ended by the signal itself, as a shell or a parent sees it.
    bool endedBy(int signal) const { return exitStatus() == QProcess::CrashExit && exitCode() == signal; }

protected:
    void setupChildProcess() override
    {
        corvalde::ChildProcess::setupChildProcess();
        if (ignoreHangUp)
            ::signal(SIGHUP, SIG_IGN);
        if (errorOutput >= 0)
            ::dup2(errorOutput, STDERR_FILENO);
    }
};

// A pipe whose reading end the test holds and never reads.
class UnreadPipe
{
public:
    UnreadPipe()
    {
        if (::pipe2(m_ends, O_CLOEXEC) != 0)
            m_ends[0] = m_ends[1] = -1;
    }
    ~UnreadPipe()
    {
        for (int fd : m_ends) {
            if (fd >= 0)
                ::close(fd);
        }
    }
    UnreadPipe(const UnreadPipe &) = delete;
    UnreadPipe &operator=(const UnreadPipe &) = delete;
    bool isValid() const { return m_ends[0] >= 0; }
    int writeEnd() const { return m_ends[1]; }
    // The writing end closed here, so that only the probe holds it.
    void keepOnlyReadEnd()
    {
        ::close(m_ends[1]);
        m_ends[1] = -1;
    }
    // Within a page of its size: short writes fill each page only in part.
    bool full() const
    {
        int waiting = 0;
        return ::ioctl(m_ends[0], FIONREAD, &waiting) == 0 && waiting >= ::fcntl(m_ends[0], F_GETPIPE_SZ) - 4096;
    }

private:
    int m_ends[2] = {-1, -1};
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
        // Its quit ran, then it ended by that signal.
        QCOMPARE(waitForLine(probe, "ended ", 1000), "ended 0 " + QByteArray::number(signal));
        QCOMPARE(probe.exitStatus(), QProcess::CrashExit);
        QCOMPARE(probe.exitCode(), signal);
    }

    // Its quit asks and tells: nobody answers, no box opens; each gets what
    // Escape gives: the question's Escape answer, a notice's only button, "No".
    void asksNothing()
    {
        Probe probe;
        QVERIFY(probe.start("ask"));
        probe.send(SIGTERM);
        QVERIFY(probe.waitForFinished(5000));
        QVERIFY(probe.endedBy(SIGTERM));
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
        QVERIFY(probe.endedBy(SIGTERM));
    }

    // A parent's death signals once for each of its threads: one quit.
    void repeatsOfTheSignalAreOneQuit()
    {
        Probe probe;
        QVERIFY(probe.start("quit"));
        for (int i = 0; i < 4; ++i)
            probe.send(SIGTERM);
        QVERIFY(probe.waitForFinished(5000));
        QCOMPARE(waitForLine(probe, "ended ", 1000), "ended 0 " + QByteArray::number(SIGTERM));
        QVERIFY(probe.endedBy(SIGTERM));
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
        QCOMPARE(waitForLine(probe, "ended ", 1000), "ended 0 " + QByteArray::number(SIGTERM));
        QVERIFY(probe.endedBy(SIGTERM));
    }

    // A sleep of the clock on the window's thread (a blocking exchange's)
    // ends at the signal, and the quit runs at once.
    void aSleepEndsAtTheSignal()
    {
        Probe probe;
        QVERIFY(probe.start("sleep"));
        QVERIFY(!waitForLine(probe, "sleeping", 5000).isEmpty());
        QElapsedTimer sent;
        probe.send(SIGTERM);
        sent.start();
        QVERIFY(probe.waitForFinished(5000));
        QVERIFY2(sent.elapsed() < 5000, QByteArray::number(sent.elapsed()).constData());
        QCOMPARE(waitForLine(probe, "slept ", 1000), QByteArray("slept 0 1"));
        QCOMPARE(waitForLine(probe, "ended ", 1000), "ended 0 " + QByteArray::number(SIGTERM));
        QVERIFY(probe.endedBy(SIGTERM));
    }

    // A program it waits for, as a configurator waits for the one it hands its
    // line to: ended as a child is, counted as one that finished, and the
    // quit runs.
    void aWaitedProgramEndsWithIt()
    {
        corvalde::testing::TempFolder folder;
        QVERIFY(folder.isValid());
        const QString stub = folder.filePath(QStringLiteral("configurator"));
        QVERIFY(QFile::copy(corvalde::testing::builtProgram(QStringLiteral("corvalde-radio-stub")), stub));
        qputenv("CORVALDE_STUB_DELAY_MS", "30000");
        qputenv("CORVALDE_STUB_RECORD", folder.filePath(QStringLiteral("record.txt")).toLocal8Bit());
        Probe probe;
        const bool started = probe.start("wait", {stub});
        qunsetenv("CORVALDE_STUB_DELAY_MS");
        qunsetenv("CORVALDE_STUB_RECORD");
        QVERIFY(started);
        QVERIFY(!waitForLine(probe, "waiting", 5000).isEmpty());
        QVERIFY(waitUntil([&] { return folder.readFile(QStringLiteral("record.txt")).contains("start "); }, 10000));
        const QList<qint64> running = corvalde::testing::processesOf(stub);
        QCOMPARE(running.size(), 1);
        QCOMPARE(corvalde::testing::parentOf(running.first()), probe.processId());
        QElapsedTimer sent;
        probe.send(SIGTERM);
        sent.start();
        QVERIFY(probe.waitForFinished(int(SignalQuit::kGraceSeconds) * 1000 + 1000));
        QVERIFY2(sent.elapsed() < corvalde::ChildProcess::kOwnQuitMs + 2000,
                 QByteArray::number(sent.elapsed()).constData());
        QCOMPARE(waitForLine(probe, "waited ", 1000),
                 "waited " + QByteArray::number(int(corvalde::ProcessStart::Outcome::Finished)) + ' '
                     + QByteArray::number(128 + SIGTERM));
        QCOMPARE(waitForLine(probe, "ended ", 1000), "ended 0 " + QByteArray::number(SIGTERM));
        QVERIFY(probe.endedBy(SIGTERM));
        QVERIFY(corvalde::testing::processesOf(stub).isEmpty());
    }

    // Its standard error a full pipe nobody reads: the quit's own lines would
    // block, the grace time counted from the signal ends it all the same.
    void fullOutputPipeEndsWithinTheGraceTime()
    {
        UnreadPipe pipe;
        QVERIFY(pipe.isValid());
        Probe probe;
        probe.errorOutput = pipe.writeEnd();
        QVERIFY(probe.start("flood"));
        pipe.keepOnlyReadEnd();
        QVERIFY(waitUntil([&] { return pipe.full(); }, 10000));
        QElapsedTimer sent;
        probe.send(SIGTERM);
        sent.start();
        QVERIFY(probe.waitForFinished(int(SignalQuit::kGraceSeconds) * 1000 + 1000));
        QVERIFY2(sent.elapsed() < qint64(SignalQuit::kGraceSeconds) * 1000 + 1000,
                 QByteArray::number(sent.elapsed()).constData());
        QCOMPARE(probe.exitStatus(), QProcess::CrashExit);
    }
};

CORVALDE_TEST_MAIN(TestCommonSignalQuit)
#include "tst_common_signalquit.moc"
