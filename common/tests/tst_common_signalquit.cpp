#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include "common/core/childprocess.h"
#include "common/core/logoutput.h"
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
    int supervisorGrace = 0; // seconds; 0: installed as a program is

    bool start(const QByteArray &mode, const QStringList &more = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.remove(QStringLiteral("QT_MESSAGE_PATTERN")); // debug lines in the suite's own pattern
        if (supervisorGrace > 0)
            env.insert(QStringLiteral("CORVALDE_PROBE_SUPERVISOR"), QString::number(supervisorGrace));
        setProcessEnvironment(env);
        setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QProcess::start(QStringLiteral(CORVALDE_SIGNAL_QUIT_PROBE), QStringList{QString::fromLatin1(mode)} + more);
        return waitForStarted(5000) && !waitForLine(*this, "ready", 10000).isEmpty();
    }
    // Never to pid 0 (the test's own group) once the probe has gone.
    void send(int signal)
    {
        if (processId() > 0)
            ::kill(pid_t(processId()), signal);
    }
    // From a process that is not the probe's parent, as a kill typed
    // elsewhere or a terminal's own signal.
    void sendFromAnother(int signal) { corvalde::testing::sendFromAnother(processId(), signal); }
    // Started with a quit that never ends, and sent SIGTERM, which it has
    // begun once this returns true; sent counts from the signal.
    bool hangsOnTerm(QElapsedTimer *sent)
    {
        if (!start("hang"))
            return false;
        send(SIGTERM);
        sent->start();
        return !waitForLine(*this, "hanging", 5000).isEmpty();
    }
    // Waits until a further signal no longer counts as a copy of the first.
    static void outlastCopies(const QElapsedTimer &sent)
    {
        corvalde::testing::settle(int(qMax<qint64>(0, SignalQuit::kRepeatMs + 200 - sent.elapsed())));
    }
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

// The probe's standard error as its reader gets it: a pipe of 16 KiB, or a
// terminal (the master of a pseudo-terminal whose slave has IXON on, as a
// user's terminal, read in packet mode, so that the reader sees its output
// stopped and started).
class LateOutput
{
public:
    static constexpr int kPipeSize = 16384;

    explicit LateOutput(bool terminal)
        : m_terminal(terminal)
    {
        if (terminal) {
            m_read = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
            char slave[128] = {};
            if (m_read < 0 || ::grantpt(m_read) != 0 || ::unlockpt(m_read) != 0
                || ::ptsname_r(m_read, slave, sizeof slave) != 0)
                return;
            m_write = ::open(slave, O_RDWR | O_NOCTTY | O_CLOEXEC);
            termios modes = {};
            if (m_write < 0 || ::tcgetattr(m_write, &modes) != 0)
                return;
            modes.c_iflag |= IXON;
            modes.c_cc[VSTOP] = kStop;
            modes.c_cc[VSTART] = kStart;
            int packet = 1;
            m_valid = ::tcsetattr(m_write, TCSANOW, &modes) == 0 && ::ioctl(m_read, TIOCPKT, &packet) == 0;
        } else {
            int ends[2] = {-1, -1};
            if (::pipe2(ends, O_CLOEXEC) != 0)
                return;
            m_read = ends[0];
            m_write = ends[1];
            m_valid = ::fcntl(m_write, F_SETPIPE_SZ, kPipeSize) >= 0 && ::fcntl(m_write, F_GETPIPE_SZ) == kPipeSize;
        }
        m_valid = m_valid && ::fcntl(m_read, F_SETFL, ::fcntl(m_read, F_GETFL) | O_NONBLOCK) == 0;
    }
    ~LateOutput()
    {
        for (int fd : {m_read, m_write}) {
            if (fd >= 0)
                ::close(fd);
        }
    }
    LateOutput(const LateOutput &) = delete;
    LateOutput &operator=(const LateOutput &) = delete;

    bool isValid() const { return m_valid; }
    int writeEnd() const { return m_write; }
    void keepOnlyReadEnd()
    {
        ::close(m_write);
        m_write = -1;
    }
    // Bytes the output holds for its reader.
    int waiting() const
    {
        int count = 0;
        return ::ioctl(m_read, FIONREAD, &count) == 0 ? count : 0;
    }

    // The user's Ctrl+S or Ctrl+Q on the terminal; true once its output has
    // stopped or started.
    bool stop() { return type(kStop, TIOCPKT_STOP); }
    bool start() { return type(kStart, TIOCPKT_START); }

    // Reads all the output holds; a terminal's line discipline hands on what
    // it holds in steps of its own, so it is read until nothing more comes
    // (within a bound).
    void readAll()
    {
        readAvailable();
        const QDeadlineTimer bound(5000);
        while (m_terminal && !bound.hasExpired() && waitReadable(POLLIN, 300))
            readAvailable();
    }
    // Reads until what was read ends with end.
    bool readUntil(const QByteArray &end, int ms)
    {
        return waitUntil([&] {
            readAvailable();
            return text().endsWith(end);
        }, ms);
    }
    // What was read, each "\r\n" of a terminal's output processing as "\n".
    QByteArray text() const
    {
        QByteArray lines = m_text;
        return m_terminal ? lines.replace("\r\n", "\n") : lines;
    }

private:
    static constexpr char kStop = 0x13;
    static constexpr char kStart = 0x11;

    bool type(char key, int status)
    {
        m_status = 0;
        if (::write(m_read, &key, 1) != 1)
            return false;
        // Nothing but the status read, so that nothing is taken from the
        // output before it has stopped: a read of one byte in packet mode is
        // the status, or only the 0 that comes before data.
        return waitUntil([&] {
            unsigned char first = 0;
            if (waitReadable(POLLPRI, 0) && ::read(m_read, &first, 1) == 1)
                m_status |= first;
            return (m_status & status) != 0;
        }, 5000);
    }
    bool waitReadable(short events, int ms) const
    {
        pollfd wait = {m_read, events, 0};
        return ::poll(&wait, 1, ms) > 0 && (wait.revents & events) != 0;
    }
    // In packet mode each read is a status byte alone, or data after a 0.
    void readAvailable()
    {
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(m_read, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return;
            if (!m_terminal)
                m_text.append(buffer, int(n));
            else if (buffer[0] == TIOCPKT_DATA)
                m_text.append(buffer + 1, int(n - 1));
            else
                m_status |= static_cast<unsigned char>(buffer[0]);
        }
    }

    const bool m_terminal;
    bool m_valid = false;
    int m_read = -1;
    int m_write = -1;
    int m_status = 0;
    QByteArray m_text;
};

QByteArray shortened(const QByteArray &line)
{
    if (line.size() <= 120)
        return line;
    return line.left(60) + "<" + QByteArray::number(line.size() - 120) + " bytes>" + line.right(60);
}

// Empty when every line of text holds one of messages, in their order,
// whole or (the first only) its beginning, where it was cut, or is a notice
// "[N lines dropped]"; and the notices before each message read count
// exactly the messages lost or cut since the last one read, those after
// the last one read untold when the program ended first. Else what is
// wrong. cut tells whether the first was cut.
QByteArray linesFault(const QByteArray &text, const QList<QByteArray> &messages, bool ended, bool &cut)
{
    static const QRegularExpression stamped(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d{3} \\[Probe\\] (.*)$"));
    static const QRegularExpression notice(QStringLiteral("^\\[(\\d+) lines dropped\\]$"));
    cut = false;
    if (!text.endsWith('\n'))
        return "the last line is not ended: " + shortened(text.mid(text.lastIndexOf('\n') + 1));
    int next = 0;       // the first message not read yet
    int uncounted = 0;  // lost or cut since the last message read
    qint64 counted = 0; // what the notices since then say
    bool begun = false; // what Qt wrote as the program started comes first
    for (const QByteArray &line : text.chopped(1).split('\n')) {
        const QRegularExpressionMatch told = notice.match(QString::fromLatin1(line));
        const QRegularExpressionMatch message = stamped.match(QString::fromLatin1(line));
        begun = begun || told.hasMatch() || message.hasMatch();
        if (!begun)
            continue;
        if (told.hasMatch()) {
            counted += told.captured(1).toLongLong();
            continue;
        }
        if (!message.hasMatch())
            return "a line that is no message: " + shortened(line);
        const QByteArray body = message.captured(1).toLatin1();
        int at = -1;
        bool atCut = false;
        for (int i = next; i < messages.size() && at < 0; ++i) {
            if (body == messages.at(i)) {
                at = i;
            } else if (i == 0 && body.size() < messages.first().size() && messages.first().startsWith(body)) {
                at = 0;
                atCut = true;
            }
        }
        if (at < 0)
            return "a line that is no message whole nor the first one's beginning: " + shortened(line);
        uncounted += at - next;
        if (counted != uncounted)
            return "before " + shortened(line) + ": told " + QByteArray::number(counted) + " dropped, "
                   + QByteArray::number(uncounted) + " were lost or cut";
        next = at + 1;
        counted = 0;
        uncounted = atCut ? 1 : 0;
        cut = cut || atCut;
    }
    if (counted != 0 || (!ended && (next != messages.size() || uncounted != 0)))
        return "the last message is not the last line";
    return QByteArray();
}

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

    // Copies of one request while its quit runs (Ctrl+C from the terminal and
    // from the script that passes it on, a parent that passes on what it
    // got): the quit runs to its end, and the program ends by the first signal.
    void copiesAreOneRequest_data()
    {
        QTest::addColumn<int>("second");
        QTest::addColumn<bool>("fromParent");
        QTest::addColumn<int>("after"); // ms after the first
        QTest::newRow("another's copy at once") << int(SIGTERM) << false << 0;
        QTest::newRow("another's other signal at once") << int(SIGINT) << false << 0;
        QTest::newRow("the parent's copy, later") << int(SIGTERM) << true << int(SignalQuit::kRepeatMs) + 300;
        QTest::newRow("the parent's other signal, later") << int(SIGHUP) << true << int(SignalQuit::kRepeatMs) + 300;
    }
    void copiesAreOneRequest()
    {
        QFETCH(int, second);
        QFETCH(bool, fromParent);
        QFETCH(int, after);
        Probe probe;
        // Still quitting when the copy comes.
        QVERIFY(probe.start("slow", {QString::number(after + 1500)}));
        QElapsedTimer sent;
        probe.send(SIGTERM);
        sent.start();
        QVERIFY(!waitForLine(probe, "quitting", 5000).isEmpty());
        corvalde::testing::settle(int(qMax<qint64>(0, after - sent.elapsed())));
        if (fromParent)
            probe.send(second);
        else
            probe.sendFromAnother(second);
        QVERIFY(probe.waitForFinished(after + 10000));
        QCOMPARE(waitForLine(probe, "ended ", 1000), "ended 0 " + QByteArray::number(SIGTERM));
        QVERIFY(probe.endedBy(SIGTERM));
    }

    // A quit that never ends: a second request, from elsewhere once the
    // copies' time is over, takes its default action.
    void secondSignalEndsAHungQuit_data()
    {
        QTest::addColumn<int>("second");
        QTest::newRow("another signal, later") << int(SIGINT);
        QTest::newRow("the same, later") << int(SIGTERM);
    }
    void secondSignalEndsAHungQuit()
    {
        QFETCH(int, second);
        Probe probe;
        QElapsedTimer sent;
        QVERIFY(probe.hangsOnTerm(&sent));
        Probe::outlastCopies(sent);
        probe.sendFromAnother(second);
        QVERIFY(probe.waitForFinished(5000));
        QCOMPARE(probe.exitStatus(), QProcess::CrashExit);
        QCOMPARE(probe.exitCode(), second);
    }

    // The same with no second signal, as a child whose parent is gone: the
    // grace time ends it.
    void hungQuitEndsAfterItsGraceTime()
    {
        Probe probe;
        QElapsedTimer sent;
        QVERIFY(probe.hangsOnTerm(&sent));
        QVERIFY(probe.waitForFinished(int(SignalQuit::kGraceSeconds) * 1000 + 10000));
        QCOMPARE(probe.exitStatus(), QProcess::CrashExit);
        QCOMPARE(probe.exitCode(), int(SIGALRM));
    }

    // A supervisor (the run launcher, which bounds its child's quit itself):
    // every later signal, also from elsewhere once the copies' time is over,
    // is the same request, and its own longer grace time ends a quit that
    // hangs, not the program's.
    void supervisorTakesEveryLaterSignalAsTheSameRequest()
    {
        constexpr int kGrace = int(SignalQuit::kGraceSeconds) + 2;
        Probe probe;
        probe.supervisorGrace = kGrace;
        QElapsedTimer sent;
        QVERIFY(probe.hangsOnTerm(&sent));
        Probe::outlastCopies(sent);
        probe.sendFromAnother(SIGINT);
        probe.sendFromAnother(SIGTERM);
        QVERIFY(!probe.waitForFinished(int(SignalQuit::kGraceSeconds) * 1000 + 500 - int(sent.elapsed())));
        QVERIFY(probe.waitForFinished(kGrace * 1000 + 5000 - int(sent.elapsed())));
        QCOMPARE(probe.exitStatus(), QProcess::CrashExit);
        QCOMPARE(probe.exitCode(), int(SIGALRM));
        QVERIFY2(sent.elapsed() >= kGrace * 1000 - 500, QByteArray::number(sent.elapsed()).constData());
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

    // The same with debug lines through the suite's output: they wait for
    // no reader once the signal came, so the quit runs at once, stores what
    // it stores and ends by the signal, not by the grace time's alarm.
    void fullOutputPipeHoldsNoQuit()
    {
        corvalde::testing::TempFolder folder;
        const QString stored = folder.filePath(QStringLiteral("stored"));
        UnreadPipe pipe;
        QVERIFY(pipe.isValid());
        Probe probe;
        probe.errorOutput = pipe.writeEnd();
        QVERIFY(probe.start("logflood", {stored}));
        pipe.keepOnlyReadEnd();
        QVERIFY(waitUntil([&] { return pipe.full(); }, 10000));
        probe.send(SIGTERM);
        QVERIFY(probe.waitForFinished(int(SignalQuit::kGraceSeconds) * 1000 + 1000));
        // By the signal: SIGALRM would be the grace time's end.
        QCOMPARE(probe.exitStatus(), QProcess::CrashExit);
        QCOMPARE(probe.exitCode(), int(SIGTERM));
        QCOMPARE(folder.readFile(QStringLiteral("stored")), QByteArray("stored\n"));
    }

    // A debug line that the output takes only in part within its wait (a
    // pipe whose reader is late, a terminal stopped by Ctrl+S) is ended where
    // it was cut: by the next line, which "[N lines dropped]" comes before, or
    // at the program's end. No line read holds two messages.
    void aCutLineIsEndedAndCounted_data()
    {
        QTest::addColumn<bool>("terminal");
        QTest::addColumn<bool>("ended"); // the program ends instead of writing a line more
        QTest::newRow("a pipe of 16 KiB read late, a line more") << false << false;
        QTest::newRow("a pipe of 16 KiB read late, the end") << false << true;
        QTest::newRow("a terminal stopped and started again, a line more") << true << false;
        QTest::newRow("a terminal stopped and started again, the end") << true << true;
    }
    void aCutLineIsEndedAndCounted()
    {
        QFETCH(bool, terminal);
        QFETCH(bool, ended);
        LateOutput output(terminal);
        QVERIFY(output.isValid());
        Probe probe;
        probe.errorOutput = output.writeEnd();
        QVERIFY(probe.start("cutline"));
        output.keepOnlyReadEnd();
        // What Qt wrote as the probe started read, the lines come.
        output.readAll();
        probe.write("lines\n");
        // The long line has begun: the output holds what it took of it
        // (a pseudo-terminal some 12 KiB).
        QVERIFY(waitUntil([&] { return output.waiting() > 0; }, 10000));
        QElapsedTimer late;
        late.start();
        if (terminal) {
            // Stopped, the terminal still shows what it holds, as a user's does.
            QVERIFY(output.stop());
            output.readAll();
        }
        QVERIFY(!waitForLine(probe, "written", 10000).isEmpty());
        corvalde::testing::settle(int(qMax<qint64>(0, corvalde::LogOutput::kWaitMs + 600 - late.elapsed())));
        if (terminal)
            QVERIFY(output.start());
        output.readAll();
        QList<QByteArray> messages = {"long " + QByteArray(70000 - 5, 'x'), "short-0", "short-1", "short-2"};
        if (ended) {
            probe.closeWriteChannel();
            QVERIFY(probe.waitForFinished(5000));
            QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
            output.readAll();
        } else {
            // One line more, now that the output takes bytes again.
            probe.write("more\n");
            QVERIFY2(output.readUntil("] after\n", 10000), shortened(output.text()).constData());
            QVERIFY(!waitForLine(probe, "done", 5000).isEmpty());
            messages << "after";
        }
        bool cut = false;
        const QByteArray fault = linesFault(output.text(), messages, ended, cut);
        QVERIFY2(fault.isEmpty(), fault.constData());
        QVERIFY2(cut, shortened(output.text()).constData());
        if (!ended) {
            probe.send(SIGTERM);
            QVERIFY(probe.waitForFinished(5000));
        }
    }
};

CORVALDE_TEST_MAIN(TestCommonSignalQuit)
#include "tst_common_signalquit.moc"
