#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>

#include <csignal>
#include <functional>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "common/core/childprocess.h"
#include "common/serial/serialports.h"
#include "testing/support/processes.h"
#include "testing/support/processrunner.h"
#include "testing/support/signalwait.h"
#include "testing/support/tempfolder.h"
#include "testing/support/windowdriver.h"

// What the run-script tests share: the process table and the tree's state.

// Processes of this user whose command line or working folder match.
inline QList<qint64> processes(const std::function<bool(const QStringList &cmdline, const QString &cwd)> &match)
{
    QList<qint64> found;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        bool isPid = false;
        const qint64 pid = entry.toLongLong(&isPid);
        if (!isPid)
            continue;
        QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QByteArray raw = file.readAll();
        if (raw.endsWith('\0'))
            raw.chop(1);
        QStringList cmdline;
        const QList<QByteArray> parts = raw.split('\0');
        for (const QByteArray &part : parts)
            cmdline.append(QString::fromLocal8Bit(part));
        const QString cwd = QFileInfo(QStringLiteral("/proc/%1/cwd").arg(pid)).symLinkTarget();
        if (!raw.isEmpty() && match(cmdline, cwd))
            found.append(pid);
    }
    return found;
}

// "git status --porcelain" of the tree; empty where the tree is no git work tree.
inline QByteArray gitStatus(const QString &tree)
{
    corvalde::ChildProcess git;
    git.setWorkingDirectory(tree);
    git.start(QStringLiteral("git"), {QStringLiteral("status"), QStringLiteral("--porcelain")});
    if (!git.waitForFinished(10000) || git.exitCode() != 0)
        return QByteArray();
    return git.readAllStandardOutput();
}

// Why the run script cannot be run as a user runs it here; empty when it can.
inline const char *runScriptUnsupported()
{
#ifndef Q_OS_LINUX
    return "the run script and the process table are those of Linux";
#else
    if (QStandardPaths::findExecutable(QStringLiteral("setsid")).isEmpty())
        return "setsid is needed to give the script a process group of its own";
    return nullptr;
#endif
}

// The environment of a script run against an already built tree: nothing is installed or built.
inline QProcessEnvironment scriptEnvironment(const QString &built)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CORVALDE_BUILT"), built);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QLatin1String(corvalde::kExtraPortsVariable));
    env.remove(QStringLiteral("CORVALDE_SIM_RECORD"));
    return env;
}

// env with the locale variables named (NAME=value) and no others: LANG,
// LANGUAGE and every LC_* of env removed first.
inline QProcessEnvironment localeEnvironment(QProcessEnvironment env, const QStringList &variables)
{
    for (const QString &name : env.keys()) {
        if (name == QLatin1String("LANG") || name == QLatin1String("LANGUAGE") || name.startsWith(QLatin1String("LC_")))
            env.remove(name);
    }
    for (const QString &variable : variables)
        env.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));
    return env;
}

// The build folder these tests were built in (bin/'s parent).
inline QString buildFolder()
{
    return QFileInfo(corvalde::testing::binDir()).absolutePath();
}

// One fact of the run-facts.txt the configure writes (what the script starts
// program with, see cmake/CorvaldeProgram.cmake); empty for none.
inline QString runFact(const QString &program, const QString &fact)
{
    QFile file(buildFolder() + QStringLiteral("/run-facts.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() == 3 && fields.at(0) == program.toUtf8() && fields.at(1) == fact.toUtf8())
            return QString::fromUtf8(fields.at(2));
    }
    return QString();
}

// A program's file below bin/.
inline QString programFile(const QString &program)
{
    const QString folder = runFact(program, QStringLiteral("sub-folder"));
    return folder.isEmpty() ? program : folder + QLatin1Char('/') + program;
}

// What the script reads in a built tree of a test's own besides its
// programs: the build's run-facts.txt, copied to the tree's top, and the
// settings tool and the launcher the script hands the run over to, linked
// into bin (the tree's bin/ by default).
inline bool layOutScriptTools(const QString &tree, QString bin = QString())
{
    if (bin.isEmpty())
        bin = tree + QStringLiteral("/bin");
    const auto linked = [&](const QString &tool) {
        return QFile::link(QFileInfo(corvalde::testing::builtProgram(tool)).absoluteFilePath(), bin + QLatin1Char('/') + tool);
    };
    return QDir().mkpath(bin)
           && QFile::copy(buildFolder() + QStringLiteral("/run-facts.txt"), tree + QStringLiteral("/run-facts.txt"))
           && linked(QStringLiteral("corvalde-settings")) && linked(QStringLiteral("corvalde-launch"));
}

// The lines a program writes through the suite's debug line pattern start
// with a time stamp ("20:23:42.777 "); the others of an error output are the script's.
inline QStringList scriptLines(const QByteArray &errors)
{
    static const QRegularExpression stamp(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d "));
    QStringList lines;
    for (const QString &line : QString::fromLocal8Bit(errors).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (!stamp.match(line).hasMatch())
            lines << line;
    }
    return lines;
}

// The requests a simulator's record holds ("> " lines).
inline int requestsIn(const QString &record)
{
    QFile file(record);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = file.readAll();
    return int(text.startsWith("> ")) + text.count("\n> ");
}

#ifdef Q_OS_UNIX
// A named pipe in folder for a program's output, with the test as its reader:
// read while the program starts, then left full, as by a reader that reads
// no more. The reader's end goes with it.
class StalledOutput
{
public:
    explicit StalledOutput(const QString &folder) : m_path(QDir(folder).filePath(QStringLiteral("output")))
    {
        if (::mkfifo(QFile::encodeName(m_path).constData(), 0600) == 0)
            m_reader = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_NONBLOCK);
    }
    ~StalledOutput()
    {
        if (m_reader >= 0)
            ::close(m_reader);
    }
    StalledOutput(const StalledOutput &) = delete;
    StalledOutput &operator=(const StalledOutput &) = delete;

    bool isOpen() const { return m_reader >= 0; }
    QString path() const { return m_path; }
    // What the program has written since the last read, appended to said.
    void read()
    {
        char buffer[4096];
        ssize_t n = 0;
        while ((n = ::read(m_reader, buffer, sizeof buffer)) > 0)
            said.append(buffer, int(n));
    }
    // Fills the pipe to its last byte, through a writer of its own (the
    // reader reads no more from now on); false when it cannot.
    bool fill()
    {
        const int fd = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_NONBLOCK);
        if (fd < 0)
            return false;
        // A write of up to a page goes whole or not at all: smaller ones take what is left.
        const QByteArray block(4096, 'x');
        for (int size = block.size(); size >= 1; size /= 4) {
            while (::write(fd, block.constData(), size_t(size)) == size) {
            }
            if (errno != EAGAIN) {
                ::close(fd);
                return false;
            }
        }
        ::close(fd);
        return true;
    }

    QByteArray said;

private:
    QString m_path;
    int m_reader = -1;
};
#endif

// A built tree of the test's own holding the programs built here and the
// simulator runner, so that its run folders are the test's: links to them,
// but copies of the programs that keep files beside themselves (Relvane its
// settings folder and event log's lock, laid out with its translation and
// factory settings; Sentrel and Celvaro the ini file naming their port), so
// that they start with none stored.
inline bool layOutBuiltTree(const corvalde::testing::TempFolder &built, const QStringList &programs)
{
    if (!layOutScriptTools(built.path()))
        return false;
    for (const QString &name : programs + QStringList{QStringLiteral("corvalde-sim")}) {
        const QString file = programFile(name);
        const QString target = built.filePath(QStringLiteral("bin/") + file);
        const QString source = QFileInfo(corvalde::testing::builtProgram(file)).absoluteFilePath();
        if (!QDir().mkpath(QFileInfo(target).absolutePath()))
            return false;
        if (name != QLatin1String("Relvane") && name != QLatin1String("Sentrel") && name != QLatin1String("Celvaro")) {
            if (!QFile::link(source, target))
                return false;
            continue;
        }
        if (!QFile::copy(source, target))
            return false;
        if (name != QLatin1String("Relvane"))
            continue;
        // Its settings folder as the build lays it out: the translation and the factory settings.
        const QDir from(QFileInfo(source).dir().filePath(QStringLiteral("Setting_ZOD")));
        const QDir to(built.filePath(QStringLiteral("bin/Setting_ZOD")));
        QStringList files = from.entryList({QStringLiteral("Default_Setting_*.config")}, QDir::Files);
        files << QStringLiteral("Translations/ZOD_RU.qm");
        if (!to.mkpath(QStringLiteral("Translations")))
            return false;
        for (const QString &file : files) {
            if (!QFile::copy(from.filePath(file), to.filePath(file)))
                return false;
        }
    }
    return true;
}

// "tools/run.sh <program> [arguments]" against a built tree of the test's
// own, as from a terminal (a process group of its own), with the programs
// built here; the simulator it starts, if any, keeps its record in the tree.
class LiveRun
{
public:
    LiveRun(const corvalde::testing::TempFolder &built, const QString &program, const QStringList &args = QStringList(),
            const QString &record = QStringLiteral("record"), const QString &driverFolder = QString())
        : m_program(program)
        , m_args(args)
        , m_record(built.filePath(record))
        , m_runFolder(built.filePath(QStringLiteral("run/") + program))
        , m_programFile(QFileInfo(built.filePath(QStringLiteral("bin/") + programFile(program))).canonicalFilePath())
        , m_env(scriptEnvironment(built.path()))
    {
        m_env.insert(QStringLiteral("CORVALDE_SIM_RECORD"), m_record);
        m_env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8")); // what the script says, in UTF-8
        if (!driverFolder.isEmpty())
            corvalde::testing::WindowDriver::load(&m_env, driverFolder);
        m_script.setWorkingDirectory(built.path());
    }
    // Ended as a user ends it, so that its simulator takes its port down;
    // killed only when that fails.
    ~LiveRun()
    {
        if (m_script.state() != QProcess::NotRunning) {
            ::kill(pid_t(m_script.processId()), SIGTERM);
            if (!m_script.waitForFinished(10000))
                ::kill(-pid_t(m_script.processId()), SIGKILL);
        }
        m_script.waitForFinished(5000);
        if (!corvalde::testing::waitUntil([&] { return simulators().isEmpty(); }, 5000)) {
            for (qint64 pid : simulators())
                ::kill(pid_t(pid), SIGKILL);
        }
    }

    // The environment the script starts with (before start()).
    QProcessEnvironment &environment() { return m_env; }

    // What start() waits for against a simulator: its first request from the
    // program, or the program running (one that asks its device nothing
    // before its user does).
    enum class Until { FirstRequest, ProgramRuns };

    // Starts the script and waits until the program runs: against its
    // simulator once the script said where the simulator's port is and, as
    // asked, the simulator took the program's first request; started alone
    // (no simulator) once the script became the program.
    bool start(Until until = Until::FirstRequest)
    {
        m_script.setProcessEnvironment(m_env);
        m_script.start(QStringLiteral("setsid"), QStringList{scriptFile(), m_program} + m_args);
        if (!m_script.waitForStarted(5000))
            return false;
        const QRegularExpression said(QStringLiteral("^run\\.sh: simulated .* on (\\S+)$"), QRegularExpression::MultilineOption);
        // A run folder in use by another call gives way to one of this call's own.
        const QRegularExpression own(QStringLiteral("^run\\.sh: .* is in use by another run; this one runs in (.+)$"),
                                     QRegularExpression::MultilineOption);
        bool alone = false;
        const bool started = corvalde::testing::waitUntil([&] {
            read();
            m_port = said.match(QString::fromLocal8Bit(m_errors)).captured(1);
            const QString folder = own.match(QString::fromLocal8Bit(m_errors)).captured(1);
            if (!folder.isEmpty())
                m_runFolder = folder;
            alone = m_port.isEmpty() && runsProgram(m_script.processId());
            if (m_script.state() == QProcess::NotRunning || alone)
                return true;
            return !m_port.isEmpty() && (until == Until::FirstRequest ? requested() : !childPrograms().isEmpty());
        }, 60000) && m_script.state() == QProcess::Running;
        // This run's program: the script itself, or the script's child (another run may share the run folder).
        m_programPids = alone ? QList<qint64>{m_script.processId()} : childPrograms();
        return started;
    }
    // The signal to the script's own process, not its group; true once the
    // script has ended within ms, its program and simulator gone before it.
    bool end(int sig, int ms = 10000)
    {
        ::kill(pid_t(m_script.processId()), sig);
        return ended(ms);
    }
    // True once the script has ended within ms (its program closed by its
    // user, or a signal sent), its program and simulator gone.
    bool ended(int ms = 10000)
    {
        // waitForFinished() says false for a script that has ended already.
        const bool finished = m_script.state() == QProcess::NotRunning || m_script.waitForFinished(ms);
        read();
        return finished && programs().isEmpty() && simulators().isEmpty();
    }
    // Takes what the script and its program wrote; true.
    bool read()
    {
        m_output += m_script.readAllStandardOutput();
        m_errors += m_script.readAllStandardError();
        return true;
    }
    bool requested() const
    {
        QFile file(m_record);
        return file.open(QIODevice::ReadOnly) && (file.peek(2) == "> " || file.readAll().contains("\n> "));
    }
    QList<qint64> simulators() const
    {
        return processes([&](const QStringList &c, const QString &) { return c.contains(m_record); });
    }
    // This run's program while it runs.
    QList<qint64> programs() const
    {
        QList<qint64> running;
        for (qint64 pid : m_programPids) {
            if (runsProgram(pid))
                running << pid;
        }
        return running;
    }
    QString port() const { return m_port; }
    QString runFolder() const { return m_runFolder; }
    QByteArray errors() const { return m_errors; }
    QByteArray standardOutput() const { return m_output; }
    // What the script said: its lines on its error output.
    QString said() const { return scriptLines(m_errors).join(QLatin1Char('\n')); }
    QString output() const { return QString::fromLocal8Bit(m_output + m_errors.right(3000)); }
    QProcess &script() { return m_script; }

private:
    // The script's children in the run folder running the program.
    QList<qint64> childPrograms() const
    {
        const QString runHere = QFileInfo(m_runFolder).canonicalFilePath();
        QList<qint64> found;
        for (qint64 pid : processes([&](const QStringList &c, const QString &cwd) {
                 return cwd == runHere && QFileInfo(c.value(0)).canonicalFilePath() == m_programFile;
             })) {
            if (corvalde::testing::parentOf(pid) == m_script.processId())
                found << pid;
        }
        return found;
    }
    static QString scriptFile() { return QStringLiteral(CORVALDE_SOURCE_DIR "/tools/run.sh"); }
    bool runsProgram(qint64 pid) const
    {
        return QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).canonicalFilePath() == m_programFile;
    }

    QList<qint64> m_programPids;
    QString m_program;
    QStringList m_args;
    QString m_record;
    QString m_runFolder;
    QString m_programFile;
    QProcessEnvironment m_env;
    corvalde::ChildProcess m_script;
    QByteArray m_output;
    QByteArray m_errors;
    QString m_port;
};
