#include <QByteArrayList>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QtTest>

#include <csignal>
#include <memory>
#include <vector>

#ifdef Q_OS_LINUX
#include <cerrno>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#endif

#include "testing/support/processes.h"
#include "testing/support/signalwait.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"
#include "testing/support/windowdriver.h"
#include "tools/tests/runscriptsupport.h"

using corvalde::testing::TempFolder;
using corvalde::testing::waitUntil;
using corvalde::testing::WindowDriver;

namespace {

#ifdef Q_OS_LINUX
// How a user ends the run at the terminal.
enum class End { Interrupt, HangUp };

// "tools/run.sh <program>" in a terminal as a user's: a pseudo-terminal whose
// slave is the controlling terminal of the session the script leads, the
// script its foreground process group, with a terminal's usual line settings
// (ISIG: the byte 0x03 typed is SIGINT to that whole group). What the script
// and its program write to the terminal is read as it comes, as a terminal
// shows it.
class TerminalRun
{
public:
    TerminalRun(const QString &program, const QString &driverFolder)
        : m_program(program)
    {
        m_ready = m_built.isValid() && layOutBuiltTree(m_built, {program});
        m_record = m_built.filePath(QStringLiteral("record"));
        m_env = scriptEnvironment(m_built.path());
        m_env.insert(QStringLiteral("CORVALDE_SIM_RECORD"), m_record);
        m_env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
        m_env.insert(QStringLiteral("TERM"), QStringLiteral("xterm"));
        WindowDriver::load(&m_env, driverFolder);
    }
    ~TerminalRun()
    {
        if (m_pid > 0 && !m_ended) {
            ::kill(-m_pid, SIGTERM);
            if (!waitUntil([&] { return reap(); }, 15000)) {
                ::kill(-m_pid, SIGKILL);
                waitUntil([&] { return reap(); }, 5000);
            }
        }
        closeTerminal();
        if (!waitUntil([&] { return simulators().isEmpty(); }, 5000)) {
            for (qint64 pid : simulators())
                ::kill(pid_t(pid), SIGKILL);
        }
    }

    const TempFolder &built() const { return m_built; }

    bool start()
    {
        if (!m_ready)
            return false;
        m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0)
            return false;
        char slave[128] = {};
        if (::ptsname_r(m_master, slave, sizeof slave) != 0)
            return false;
        ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
        termios line = {};
        line.c_iflag = ICRNL | IXON;
        line.c_oflag = OPOST | ONLCR;
        line.c_cflag = CS8 | CREAD;
        line.c_lflag = ISIG | ICANON | ECHO | ECHOE | ECHOK | IEXTEN;
        line.c_cc[VINTR] = 0x03;
        line.c_cc[VQUIT] = 0x1c;
        line.c_cc[VERASE] = 0x7f;
        line.c_cc[VKILL] = 0x15;
        line.c_cc[VEOF] = 0x04;
        line.c_cc[VSUSP] = 0x1a;
        line.c_cc[VMIN] = 1;
        cfsetispeed(&line, B38400);
        cfsetospeed(&line, B38400);
        const winsize size = {24, 80, 0, 0};

        // Everything the child needs, made before the fork: it runs only
        // async-signal-safe calls until exec.
        const QByteArray script = QByteArrayLiteral(CORVALDE_SOURCE_DIR "/tools/run.sh");
        const QByteArray program = m_program.toLocal8Bit();
        const QByteArray folder = QFile::encodeName(m_built.path());
        char *const argv[] = {const_cast<char *>(script.constData()), const_cast<char *>(program.constData()), nullptr};
        QByteArrayList variables;
        for (const QString &entry : m_env.toStringList())
            variables << entry.toLocal8Bit();
        std::vector<char *> envp;
        for (const QByteArray &entry : qAsConst(variables))
            envp.push_back(const_cast<char *>(entry.constData()));
        envp.push_back(nullptr);
        const pid_t parent = ::getpid();

        m_pid = ::fork();
        if (m_pid < 0)
            return false;
        if (m_pid == 0) {
            // A new session led by the script, the terminal its controlling one.
            ::setsid();
            const int tty = ::open(slave, O_RDWR);
            if (tty < 0 || ::ioctl(tty, TIOCSCTTY, 0) != 0)
                ::_exit(126);
            ::tcsetattr(tty, TCSANOW, &line);
            ::ioctl(tty, TIOCSWINSZ, &size);
            ::dup2(tty, 0);
            ::dup2(tty, 1);
            ::dup2(tty, 2);
            if (tty > 2)
                ::close(tty);
            sigset_t none;
            sigemptyset(&none);
            ::sigprocmask(SIG_SETMASK, &none, nullptr);
            for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGQUIT, SIGCHLD})
                ::signal(sig, SIG_DFL);
            // Gone with the test, however it ends (the run guard takes what is left).
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (::getppid() != parent)
                ::_exit(125);
            if (::chdir(folder.constData()) != 0)
                ::_exit(124);
            ::execve(argv[0], argv, envp.data());
            ::_exit(127);
        }
        return true;
    }

    // What the terminal showed so far.
    QByteArray screen()
    {
        read();
        return m_screen;
    }
    // The simulator took the program's first request.
    bool requested() const
    {
        QFile file(m_record);
        return file.open(QIODevice::ReadOnly) && (file.peek(2) == "> " || file.readAll().contains("\n> "));
    }
    QList<qint64> simulators() const
    {
        return processes([&](const QStringList &c, const QString &) { return c.contains(m_record); });
    }
    // The script's run folder, as the laid-out tree has it.
    QString runFolder() const { return m_built.filePath(QStringLiteral("run/") + m_program); }

    // Types Ctrl+C, or closes the terminal (the master's last descriptor).
    void end(End how)
    {
        read();
        if (how == End::Interrupt) {
            const char interrupt = 0x03;
            (void)!::write(m_master, &interrupt, 1);
        } else {
            closeTerminal();
        }
    }
    // True once the script has ended; its wait status in status().
    bool reap()
    {
        read();
        if (m_ended)
            return true;
        int status = 0;
        const pid_t done = ::waitpid(m_pid, &status, WNOHANG);
        if (done == m_pid) {
            m_ended = true;
            m_status = status;
        } else if (done < 0 && errno == ECHILD) {
            m_ended = true;
        }
        return m_ended;
    }
    int status() const { return m_status; }
    qint64 pid() const { return m_pid; }

private:
    void read()
    {
        if (m_master < 0)
            return;
        char buffer[4096];
        ssize_t n = 0;
        while ((n = ::read(m_master, buffer, sizeof buffer)) > 0)
            m_screen.append(buffer, int(n));
    }
    void closeTerminal()
    {
        if (m_master >= 0)
            ::close(m_master);
        m_master = -1;
    }

    QString m_program;
    TempFolder m_built;
    bool m_ready = false;
    QString m_record;
    QProcessEnvironment m_env;
    int m_master = -1;
    pid_t m_pid = -1;
    bool m_ended = false;
    int m_status = -1;
    QByteArray m_screen;
};

// The file a program's close writes, where the script's laid-out tree keeps
// it (its run folder, or beside the program); empty for none.
QString storedFile(const TerminalRun &run, const QString &stored, bool besideProgram)
{
    if (stored.isEmpty())
        return QString();
    return besideProgram ? run.built().filePath(QStringLiteral("bin/") + stored)
                         : run.runFolder() + QLatin1Char('/') + stored;
}
#endif

} // namespace

// tools/run.sh as a user runs it in a terminal, ended at that terminal.
class TestRunScriptTerminal : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
#ifndef Q_OS_LINUX
        QSKIP("a pseudo-terminal of Linux");
#else
        if (const char *why = runScriptUnsupported())
            QSKIP(why);
#endif
    }

    // Every program the script runs on a simulator, five runs at once (a
    // built tree each): once it runs, the file its close stores is removed;
    // Ctrl+C typed at the terminal (SIGINT to the whole foreground group:
    // the program gets it from the terminal and again from the script) or
    // the terminal closed (SIGHUP to the script, which passes it on) ends
    // the program by its own quit, which writes that file again, then its
    // simulator, then the script with 130 or 129.
    void endedAtTheTerminal_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QByteArray>("click");  // a button clicked before the main window, if any
        QTest::addColumn<QByteArray>("window"); // the window shown before the end; empty: a request taken
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("besideProgram");
        QTest::addColumn<int>("how");
        const struct
        {
            const char *program;
            const char *click;
            const char *window;
            const char *stored;
            bool beside;
        } programs[] = {
            {"Tollend", "", "", "configurator.ini", false},
            {"Varnock", "", "", "MonitorSettings.ini", false},
            {"Nebrix", "", "", "Setting.cfg", false},
            {"Relvane", "", "", "", false},
            {"Sentrel", "", "shown TMainForm ", "Sentrel.ini", true},
            {"Celvaro", "btmOkStartForm", "shown TMainForm ", "Celvaro.ini", true},
        };
        for (const auto &p : programs) {
            for (const End how : {End::Interrupt, End::HangUp}) {
                QTest::addRow("%s, %s", p.program, how == End::Interrupt ? "Ctrl+C" : "terminal closed")
                    << QString::fromLatin1(p.program) << QByteArray(p.click) << QByteArray(p.window)
                    << QString::fromLatin1(p.stored) << p.beside << int(how);
            }
        }
    }
    void endedAtTheTerminal()
    {
#ifdef Q_OS_LINUX
        QFETCH(QString, program);
        QFETCH(QByteArray, click);
        QFETCH(QByteArray, window);
        QFETCH(QString, stored);
        QFETCH(bool, besideProgram);
        QFETCH(int, how);
        constexpr int kRuns = 5;
        std::vector<std::unique_ptr<TempFolder>> notes;
        std::vector<std::unique_ptr<TerminalRun>> runs;
        std::vector<std::unique_ptr<WindowDriver>> drivers;
        for (int i = 0; i < kRuns; ++i) {
            notes.push_back(std::make_unique<TempFolder>());
            runs.push_back(std::make_unique<TerminalRun>(program, notes.back()->path()));
            drivers.push_back(std::make_unique<WindowDriver>(notes.back()->path(), program));
            QVERIFY2(runs.back()->start(), qPrintable(program));
        }
        const auto screens = [&] {
            QByteArray all;
            for (int i = 0; i < kRuns; ++i)
                all += "--- run " + QByteArray::number(i + 1) + ":\n" + runs[size_t(i)]->screen().right(1500) + '\n';
            return all;
        };
        const auto anyEnded = [&] {
            for (const auto &run : runs) {
                if (run->reap())
                    return true;
            }
            return false;
        };
        // Each running as its user sees it.
        for (int i = 0; i < kRuns; ++i) {
            TerminalRun &run = *runs[size_t(i)];
            WindowDriver &driver = *drivers[size_t(i)];
            const auto shown = [&] { return window.isEmpty() ? run.requested() : driver.noted(window); };
            if (!click.isEmpty()) {
                QVERIFY2(waitUntil([&] { return anyEnded() || driver.noted("shown "); }, 120000), screens().constData());
                QCOMPARE(driver.order("click " + click, {"clicked ", "cannot-click "}, 10000), "clicked " + click);
            }
            QVERIFY2(waitUntil([&] { return anyEnded() || shown(); }, 120000), screens().constData());
            QVERIFY2(!anyEnded(), screens().constData());
        }
        QStringList files;
        for (const auto &run : runs) {
            files << storedFile(*run, stored, besideProgram);
            if (!stored.isEmpty()) {
                QVERIFY2(QFile::exists(files.last()), qPrintable(files.last()));
                QFile::remove(files.last());
            }
        }

        for (const auto &run : runs)
            run->end(End(how));
        const auto allEnded = [&] {
            bool all = true;
            for (const auto &run : runs)
                all = run->reap() && all;
            return all;
        };
        // Each program's own bound for its quit, then its simulator's end.
        QVERIFY2(waitUntil(allEnded, 30000), screens().constData());
        const int expected = 128 + (End(how) == End::Interrupt ? SIGINT : SIGHUP);
        for (int i = 0; i < kRuns; ++i) {
            TerminalRun &run = *runs[size_t(i)];
            const QByteArray label = "run " + QByteArray::number(i + 1) + ": ";
            QVERIFY2(WIFEXITED(run.status()), (label + "wait status " + QByteArray::number(run.status())).constData());
            QVERIFY2(WEXITSTATUS(run.status()) == expected,
                     (label + "exit " + QByteArray::number(WEXITSTATUS(run.status())) + '\n' + run.screen().right(3000))
                         .constData());
            if (!stored.isEmpty())
                QVERIFY2(QFile::exists(files.at(i)), (label + files.at(i).toUtf8() + " not written again").constData());
            QVERIFY2(waitUntil([&] { return run.simulators().isEmpty(); }, 5000), label.constData());
        }
#endif
    }
};

CORVALDE_TEST_MAIN(TestRunScriptTerminal)
#include "tst_run_script_terminal.moc"
