#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include "common/core/childprocess.h"
#include "common/core/signalquit.h"
#include "tools/launcher/launchoptions.h"
#include "tools/launcher/runfolder.h"

namespace corvalde {

class SimulatorProcess;

// The run of a program that tools/run.sh hands over once it is built.
// - On a simulator: the run folder taken (see RunFolder), the simulator
//   runner started with the folder's own port name, its port read from its
//   standard output, offered in CORVALDE_EXTRA_PORTS and stored where the
//   program reads it (SettingsEdit), then the program started in the run
//   folder with the launcher's standard input, output and error, in its
//   process group (Ctrl+C reaches it from the terminal too).
// - SIGTERM, SIGINT or SIGHUP, any number of them, are one request: the
//   program gets the first signal once and kProgramGraceMs for its own quit
//   before it is killed, then the simulator SIGTERM and kSimulatorGraceMs;
//   the launcher exits with 128 + the signal's number.
// - A program that exits by itself ends the run with its exit code, once
//   the simulator has ended; one a signal ended from outside is named with
//   that signal in one line, and the run exits with 128 + its number.
// - Alone (no simulator): the example command line said where asked, the
//   run folder taken and its setting storing the port named, and the program
//   takes the launcher's place (its process and number).
// - Killed itself, it leaves nothing: it writes no file of its own, and
//   the simulator and the program are children that end with it.
// Its lines are those of tools/run.sh, each beginning with "run.sh: ", on
// standard error, never held by a reader that reads no more (LogOutput);
// its debug lines are not written.
class Launcher : public QObject
{
    Q_OBJECT
public:
    // How long the simulator runner has to print its port.
    static constexpr int kPortWaitMs = 10000;
    // The program's own quit is bounded by SignalQuit's grace time: one more second.
    static constexpr int kProgramGraceMs = int(SignalQuit::kGraceSeconds + 1) * 1000;
    static constexpr int kSimulatorGraceMs = 3000;
    // The launcher's own bound once a signal came: both ends, each with a kill's wait, and a margin.
    static constexpr unsigned kOwnGraceSeconds =
        unsigned(kProgramGraceMs + kSimulatorGraceMs + 2 * ChildProcess::kReapMs) / 1000 + 2;

    explicit Launcher(LaunchOptions options, QObject *parent = nullptr);
    ~Launcher() override;

    // Once, in main, after the application exists: SignalQuit with the
    // launcher's grace time, every later signal the same request, and no
    // debug lines.
    static void installSignals();

    // Starts the run; false once it has ended already (exitCode()). A
    // program started alone has taken the launcher's place before, or could not.
    bool start();
    int exitCode() const { return m_exitCode; }

private:
    bool startAlone();
    bool takeRunFolder();
    void readSimulatorOutput();
    void readSimulatorErrors();
    void simulatorGone();
    void noPort();
    void runOn(const QString &port);
    void storePort(const QString &port);
    void startProgram();
    void programEnded(int code, QProcess::ExitStatus status);
    void endOnSignal(int signal);
    void endSimulator();
    bool finish(int code);
    static void say(const QString &text);

    LaunchOptions m_options;
    RunFolder m_folder;
    SimulatorProcess *m_simulator = nullptr;
    ChildProcess *m_program = nullptr;
    QTimer m_portWait;
    QByteArray m_simulatorOutput;
    QByteArray m_simulatorErrors;
    QString m_port;
    bool m_done = false;
    int m_exitCode = 0;
};

} // namespace corvalde
