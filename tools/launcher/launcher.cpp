#include "tools/launcher/launcher.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <utility>
#include <vector>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

#include "common/core/logoutput.h"
#include "common/serial/serialports.h"
#include "tools/launcher/simulatorprocess.h"
#include "tools/settings/settingsedit.h"

namespace corvalde {

namespace {

// A signal's name as the shell's "kill -l" gives it: "KILL", "ABRT", "RTMIN+3".
QString signalName(int number)
{
#ifdef Q_OS_UNIX
    static const struct
    {
        int number;
        const char *name;
    } kNames[] = {
        {SIGHUP, "HUP"},     {SIGINT, "INT"},     {SIGQUIT, "QUIT"},     {SIGILL, "ILL"},   {SIGTRAP, "TRAP"},
        {SIGABRT, "ABRT"},   {SIGBUS, "BUS"},     {SIGFPE, "FPE"},       {SIGKILL, "KILL"}, {SIGUSR1, "USR1"},
        {SIGSEGV, "SEGV"},   {SIGUSR2, "USR2"},   {SIGPIPE, "PIPE"},     {SIGALRM, "ALRM"}, {SIGTERM, "TERM"},
        {SIGCHLD, "CHLD"},   {SIGCONT, "CONT"},   {SIGSTOP, "STOP"},     {SIGTSTP, "TSTP"}, {SIGTTIN, "TTIN"},
        {SIGTTOU, "TTOU"},   {SIGURG, "URG"},     {SIGXCPU, "XCPU"},     {SIGXFSZ, "XFSZ"}, {SIGVTALRM, "VTALRM"},
        {SIGPROF, "PROF"},   {SIGWINCH, "WINCH"}, {SIGIO, "IO"},         {SIGSYS, "SYS"},
#ifdef SIGSTKFLT
        {SIGSTKFLT, "STKFLT"},
#endif
#ifdef SIGPWR
        {SIGPWR, "PWR"},
#endif
    };
    for (const auto &known : kNames) {
        if (known.number == number)
            return QString::fromLatin1(known.name);
    }
#ifdef SIGRTMIN
    if (number == SIGRTMIN)
        return QStringLiteral("RTMIN");
    if (number == SIGRTMAX)
        return QStringLiteral("RTMAX");
    if (number > SIGRTMIN && number < SIGRTMAX) {
        if (number <= (SIGRTMIN + SIGRTMAX) / 2)
            return QStringLiteral("RTMIN+%1").arg(number - SIGRTMIN);
        return QStringLiteral("RTMAX-%1").arg(SIGRTMAX - number);
    }
#endif
#endif
    return QString::number(number);
}

// The port's name for a run folder: the device and six hexadecimal digits of
// a hash of the folder's path, the same from run to run.
QString portName(const QString &device, const QString &folder)
{
    const QByteArray hash = QCryptographicHash::hash(QFile::encodeName(folder), QCryptographicHash::Sha1).toHex();
    return device + QLatin1Char('-') + QString::fromLatin1(hash.left(6));
}

// What a run folder's "Setting.cfg" names: the port, with the USB filter off.
SettingsEdit::Values settingOf(const QString &port)
{
    return {{QStringLiteral("Last_Name_Port"), port},
            {QStringLiteral("Filter_Port_PID"), QStringLiteral("0")},
            {QStringLiteral("Filter_Port_VID"), QStringLiteral("0")}};
}

// Qt's and our own debug lines would mix with the script's: none is written.
void dropLine(QtMsgType, const QMessageLogContext &, const QString &) {}

} // namespace

Launcher::Launcher(LaunchOptions options, QObject *parent) : QObject(parent), m_options(std::move(options))
{
    m_portWait.setSingleShot(true);
    connect(&m_portWait, &QTimer::timeout, this, &Launcher::noPort);
    SignalQuit::setQuit(this, [this] { endOnSignal(SignalQuit::signalNumber()); });
}

Launcher::~Launcher() = default;

void Launcher::installSignals()
{
    SignalQuit::install(kOwnGraceSeconds, SignalQuit::Later::SameRequest);
    qInstallMessageHandler(dropLine);
    // Its lines are the run script's: one it cannot write is lost, as the script's were.
    LogOutput::setDropNotices(false);
}

void Launcher::say(const QString &text)
{
    const QByteArray line = "run.sh: " + text.toLocal8Bit() + '\n';
    LogOutput::write(line.constData(), std::size_t(line.size()));
}

bool Launcher::takeRunFolder()
{
    if (!m_folder.take(m_options.runFolder, {m_options.runIni, m_options.runSetting, m_options.portFile})) {
        say(QStringLiteral("Cannot make the run folder %1; %2 not started.").arg(m_options.runFolder, m_options.name));
        return false;
    }
    if (m_folder.isAnother())
        say(QStringLiteral("%1 is in use by another run; this one runs in %2").arg(m_options.runFolder, m_folder.path()));
    return true;
}

bool Launcher::finish(int code)
{
    m_exitCode = code;
    m_done = true;
    QCoreApplication::exit(code);
    return false;
}

bool Launcher::start()
{
    const QString &name = m_options.name;
    if (m_options.simulator.isEmpty())
        return startAlone();
    const QStringList device = m_options.simulator.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString runner = m_options.bin + QStringLiteral("/corvalde-sim");
    if (!QFileInfo(runner).isExecutable()) {
        say(QStringLiteral("Cannot start the %1: no simulator runner %2; %3 not started.")
                .arg(m_options.simulatorText, runner, name));
        return finish(1);
    }
    if (!takeRunFolder())
        return finish(1);

    // The port is named after the run folder, so that what the program names
    // after its port (Varnock's event log) keeps its name from run to run; a
    // second run of the folder at the same time gets a fresh name.
    QStringList arguments = device;
    arguments << QStringLiteral("--port-name") << portName(device.value(0), m_folder.path());
    const QString record = qEnvironmentVariable("CORVALDE_SIM_RECORD");
    if (!record.isEmpty())
        arguments << QStringLiteral("--record") << record;
    m_simulator = new SimulatorProcess(this);
    m_simulator->setProgram(runner);
    m_simulator->setArguments(arguments);
    m_simulator->setStandardInputFile(QProcess::nullDevice());
    connect(m_simulator, &QProcess::readyReadStandardOutput, this, &Launcher::readSimulatorOutput);
    connect(m_simulator, &QProcess::readyReadStandardError, this, &Launcher::readSimulatorErrors);
    connect(m_simulator, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this, &Launcher::simulatorGone);
    connect(m_simulator, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart || !m_port.isEmpty())
            return;
        m_simulatorErrors += (m_simulator->program() + QStringLiteral(": ") + m_simulator->errorString()).toLocal8Bit() + '\n';
        noPort();
    });
    m_simulator->start();
    if (!m_done)
        m_portWait.start(kPortWaitMs);
    return !m_done;
}

bool Launcher::startAlone()
{
    const QString &name = m_options.name;
    if (m_options.sayExample) {
        QStringList words;
        for (const QByteArray &argument : qAsConst(m_options.arguments))
            words << QString::fromLocal8Bit(argument);
        say(QStringLiteral("example command line: %1 %2").arg(name, words.join(QLatin1Char(' '))));
    }
    if (!m_options.runFolder.isEmpty()) {
        if (!takeRunFolder())
            return finish(1);
        if (!m_options.runSetting.isEmpty() && !m_options.port.isEmpty()) {
            // In the run folder, whose setting names the port given.
            const QString file = m_folder.path() + QLatin1Char('/') + m_options.runSetting;
            QString error;
            if (SettingsEdit::setSetting(file, settingOf(m_options.port), &error))
                say(QStringLiteral("%1 stored in %2").arg(m_options.port, file));
            else
                say(QStringLiteral("%1; %2 is offered in the port list").arg(error, m_options.port));
        }
        if (!QDir::setCurrent(m_folder.path())) {
            say(QStringLiteral("Cannot make the run folder %1; %2 not started.").arg(m_options.runFolder, name));
            return finish(1);
        }
    }
#ifdef Q_OS_UNIX
    if (SignalQuit::received())
        return finish(128 + SignalQuit::signalNumber());
    // Its place: the same process, its number and what it holds (the run
    // folder's lock), the signals back to their defaults.
    std::vector<char *> argv;
    argv.push_back(m_options.program.data());
    for (QByteArray &argument : m_options.arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    ::execv(m_options.program.constData(), argv.data());
    const int error = errno;
    say(QStringLiteral("%1: %2").arg(QFile::decodeName(m_options.program), QString::fromLocal8Bit(std::strerror(error))));
    return finish(error == ENOENT ? 127 : 126);
#else
    return finish(127);
#endif
}

void Launcher::readSimulatorOutput()
{
    m_simulatorOutput += m_simulator->readAllStandardOutput();
    if (!m_port.isEmpty()) {
        m_simulatorOutput.clear(); // read on, so that the runner never waits for us
        return;
    }
    // The runner prints "PORT <path>" once its port is there: a name of its
    // own, which goes when the simulator ends.
    int from = 0;
    for (int end; (end = m_simulatorOutput.indexOf('\n', from)) >= 0; from = end + 1) {
        const QByteArray line = m_simulatorOutput.mid(from, end - from);
        if (line.startsWith("PORT ") && line.size() > 5) {
            m_simulatorOutput.clear();
            runOn(QString::fromLocal8Bit(line.mid(5)));
            return;
        }
    }
    m_simulatorOutput.remove(0, from);
}

void Launcher::readSimulatorErrors()
{
    const QByteArray errors = m_simulator->readAllStandardError();
    if (m_port.isEmpty())
        m_simulatorErrors += errors;
}

void Launcher::simulatorGone()
{
    // What it printed last, its port perhaps.
    m_simulatorOutput += m_simulator->readAllStandardOutput() + '\n';
    readSimulatorOutput();
    if (m_port.isEmpty() && !m_done)
        noPort();
}

void Launcher::noPort()
{
    if (m_done || !m_port.isEmpty())
        return;
    m_portWait.stop();
    endSimulator();
    m_simulatorErrors += m_simulator->readAllStandardError();
    say(QStringLiteral("Cannot start the %1: the simulator runner printed no port; %2 not started.")
            .arg(m_options.simulatorText, m_options.name));
    // Its complete lines, as the runner wrote them.
    const QList<QByteArray> lines = m_simulatorErrors.split('\n');
    for (int i = 0; i + 1 < lines.size(); ++i)
        say(QString::fromLocal8Bit(lines.at(i)));
    finish(1);
}

void Launcher::runOn(const QString &port)
{
    m_port = port;
    m_portWait.stop();
    m_simulatorErrors.clear();
    // Whatever it does from now on, it is ended with the program's end.
    disconnect(m_simulator, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this, &Launcher::simulatorGone);
    const QByteArray offered = qgetenv(kExtraPortsVariable);
    qputenv(kExtraPortsVariable, port.toLocal8Bit() + (offered.isEmpty() ? QByteArray() : ':' + offered));
    say(QStringLiteral("%1 on %2").arg(m_options.simulatorText, port));
    storePort(port);
    startProgram();
}

void Launcher::storePort(const QString &port)
{
    const QString folder = m_folder.path() + QLatin1Char('/');
    const QString kept = QStringLiteral("; the stored port was left as it is, %1 is offered in the port list").arg(port);
    const QString offered = QStringLiteral("; %1 is offered in the port list").arg(port);
    QString error;
    // The first line of what says why, as the settings tool gives it.
    const auto why = [&error] { return error.section(QLatin1Char('\n'), 0, 0); };
    const auto sectionKey = [](const QString &key) {
        return std::make_pair(key.section(QLatin1Char('/'), 0, 0), key.section(QLatin1Char('/'), 1));
    };
    if (!m_options.iniPortKey.isEmpty()) {
        const QString file = m_options.bin + QLatin1Char('/') + m_options.name + QStringLiteral(".ini");
        const auto key = sectionKey(m_options.iniPortKey);
        if (SettingsEdit::setIni(file, key.first, key.second, port, &error))
            say(QStringLiteral("stored as %1 in %2").arg(m_options.iniPortKey, file));
        else
            say(why() + kept);
    }
    if (!m_options.runSetting.isEmpty()) {
        const QString file = folder + m_options.runSetting;
        if (SettingsEdit::setSetting(file, settingOf(port), &error))
            say(QStringLiteral("stored in %1").arg(file));
        else
            say(why() + offered);
    } else if (!m_options.runIni.isEmpty()) {
        const QString file = folder + m_options.runIni;
        const auto key = sectionKey(m_options.runIniKey);
        if (SettingsEdit::setIni(file, key.first, key.second, port, &error))
            say(QStringLiteral("stored as %1 in %2").arg(m_options.runIniKey, file));
        else
            say(why() + offered);
    }
    if (!m_options.portFile.isEmpty()) {
        // Written whole: the program reads the port name from its first line.
        const QString file = folder + m_options.portFile;
        if (SettingsEdit::setText(file, port, &error))
            say(QStringLiteral("stored in %1").arg(file));
        else
            say(why() + kept);
    }
}

void Launcher::startProgram()
{
    QStringList arguments;
    for (const QByteArray &argument : qAsConst(m_options.arguments))
        arguments << QString::fromLocal8Bit(argument);
    m_program = new ChildProcess(this);
    m_program->setProgram(QFile::decodeName(m_options.program));
    m_program->setArguments(arguments);
    m_program->setWorkingDirectory(m_folder.path());
    m_program->setProcessChannelMode(QProcess::ForwardedChannels);
    m_program->setInputChannelMode(QProcess::ForwardedInputChannel);
    connect(m_program, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this, &Launcher::programEnded);
    m_program->start();
    if (m_program->waitForStarted(kPortWaitMs))
        return;
    disconnect(m_program, nullptr, this, nullptr);
    const bool missing = !QFileInfo::exists(m_program->program());
    endSimulator();
    say(QStringLiteral("%1: %2").arg(m_program->program(), m_program->errorString()));
    finish(missing ? 127 : 126);
}

void Launcher::programEnded(int code, QProcess::ExitStatus status)
{
    if (m_done)
        return;
    // The simulator first: a line that cannot be written keeps nothing running.
    endSimulator();
    if (status == QProcess::CrashExit) {
        say(QStringLiteral("%1 ended by signal %2.").arg(m_options.name, signalName(code)));
        finish(128 + code);
        return;
    }
    finish(code);
}

void Launcher::endOnSignal(int signal)
{
    if (m_done)
        return;
    m_portWait.stop();
    // The program gets the signal once (Ctrl+C reaches it from the terminal
    // as well: one request to a program of ours, which tells a copy from its
    // parent); further signals are the same request.
    if (m_program && m_program->state() != QProcess::NotRunning) {
        disconnect(m_program, nullptr, this, nullptr);
        ChildProcess::endWith(m_program, signal, kProgramGraceMs);
    }
    endSimulator();
    finish(128 + signal);
}

void Launcher::endSimulator()
{
    if (!m_simulator)
        return;
    // What it writes while it ends stays in its buffers; nothing of it is handled any more.
    disconnect(m_simulator, nullptr, this, nullptr);
    ChildProcess::end(m_simulator, kSimulatorGraceMs);
}

} // namespace corvalde
