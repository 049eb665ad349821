// The program tst_common_signalquit sends its signals to: an application with
// SignalQuit installed, whose quit its first argument chooses:
//   quit   none of its own: QCoreApplication::quit()
//   ask    a question and two message boxes, then the quit; prints
//          "answered <choice> <button> <button>"
//   idle   prints "quitting" and leaves the event loop running
//   hang   prints "hanging" and never returns, as a quit stuck in a wait
//   sleep  once ready, a 30 s sleep of the clock on the window's thread, as a
//          blocking exchange waits; prints "sleeping", then
//          "slept <whole 0|1> <interrupted 0|1>"
//   wait PROGRAM  once ready, runs PROGRAM and waits for it, as a panel
//          configurator hands its line over; prints "waiting", then
//          "waited <outcome> <exit code>"
//   flood  once ready, writes lines to its standard error without end
//   slow MS  a quit busy for MS ms; prints "quitting" as it begins
//   logflood FILE  once ready, debug lines without end; its quit writes FILE
//          first thing, as a close stores its settings
//   cutline  debug lines in the suite's pattern, each time its standard
//          input is read: the first time "long xxx" of 70,000 bytes, then
//          "short-0" to "short-2", and prints "written"; then the line
//          "after", and prints "done"; once its standard input is closed, its
//          own quit
// Prints "ready" once its event loop runs and, when it leaves it,
// "ended <code> <signal>"; then it ends by that signal, if one came.
// CORVALDE_PROBE_SUPERVISOR=<seconds>: installed as a supervisor of another
// program is, with that grace time and every later signal the same request.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

#include "common/core/clock.h"
#include "common/core/logpattern.h"
#include "common/core/processstart.h"
#include "common/core/signalquit.h"
#include "common/ui/dialogs.h"

namespace {
Q_LOGGING_CATEGORY(lcProbe, "Probe")

void say(const QByteArray &line)
{
    std::printf("%s\n", line.constData());
    std::fflush(stdout);
}
} // namespace

int main(int argc, char *argv[])
{
    int code = 0;
    {
        QApplication app(argc, argv);
        bool supervisor = false;
        const int grace = qEnvironmentVariableIntValue("CORVALDE_PROBE_SUPERVISOR", &supervisor);
        if (supervisor)
            corvalde::SignalQuit::install(unsigned(grace), corvalde::SignalQuit::Later::SameRequest);
        else
            corvalde::SignalQuit::install();
        const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray("quit");
        if (mode == "ask") {
            corvalde::SignalQuit::setQuit(&app, [] {
                corvalde::Dialogs &dialogs = corvalde::Dialogs::instance();
                const int choice = dialogs.choice(nullptr, QStringLiteral("Probe"), QStringLiteral("Save the changes?"),
                                                  {QStringLiteral("Save"), QStringLiteral("Discard"),
                                                   QStringLiteral("Cancel")},
                                                  3);
                const int button = dialogs.message(nullptr, corvalde::Dialogs::Icon::Critical, QStringLiteral("Probe"),
                                                   QStringLiteral("The settings file cannot be written."));
                const int yesNo = dialogs.message(nullptr, corvalde::Dialogs::Icon::Question, QStringLiteral("Probe"),
                                                  QStringLiteral("Write to the device?"),
                                                  QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
                say("answered " + QByteArray::number(choice) + ' ' + QByteArray::number(button) + ' '
                    + QByteArray::number(yesNo));
                QCoreApplication::quit();
            });
        } else if (mode == "idle") {
            corvalde::SignalQuit::setQuit(&app, [] { say("quitting"); });
        } else if (mode == "hang") {
            corvalde::SignalQuit::setQuit(&app, [] {
                say("hanging");
                for (;;)
                    ::pause();
            });
        }
        const QString program = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
        if (mode == "slow") {
            const int ms = program.toInt();
            // Busy on the window's thread all that time, as a close that stores.
            corvalde::SignalQuit::setQuit(&app, [ms] {
                say("quitting");
                QThread::msleep(static_cast<unsigned long>(ms));
                QCoreApplication::quit();
            });
        } else if (mode == "logflood") {
            corvalde::SignalQuit::setQuit(&app, [program] {
                qCInfo(lcProbe) << "storing" << program;
                QFile stored(program);
                if (stored.open(QIODevice::WriteOnly))
                    stored.write("stored\n");
                stored.close();
                QCoreApplication::quit();
            });
        }
        QTimer::singleShot(0, &app, [] { say("ready"); });
        QTimer::singleShot(0, &app, [mode, program] {
            if (mode == "sleep") {
                say("sleeping");
                corvalde::Clock *clock = corvalde::Clock::system();
                QElapsedTimer slept;
                slept.start();
                clock->sleep(30000);
                say("slept " + QByteArray::number(int(slept.elapsed() >= 30000)) + ' '
                    + QByteArray::number(int(clock->interrupted())));
            } else if (mode == "wait") {
                say("waiting");
                const corvalde::ProcessStart::Result result = corvalde::ProcessStart::run(program, {}, true);
                say("waited " + QByteArray::number(int(result.outcome)) + ' ' + QByteArray::number(result.exitCode));
            } else if (mode == "flood") {
                auto *flood = new QTimer(QCoreApplication::instance());
                QObject::connect(flood, &QTimer::timeout, [] {
                    std::fprintf(stderr, "%s\n", QByteArray(500, 'x').constData());
                    std::fflush(stderr);
                });
                flood->start(0);
            } else if (mode == "cutline") {
                corvalde::installLogPattern();
                auto *input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, QCoreApplication::instance());
                QObject::connect(input, &QSocketNotifier::activated, input, [input] {
                    static bool first = true;
                    char buffer[256];
                    if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
                        input->setEnabled(false);
                        QCoreApplication::quit();
                    } else if (first) {
                        first = false;
                        const QByteArray longText = "long " + QByteArray(70000 - 5, 'x');
                        qCInfo(lcProbe, "%s", longText.constData());
                        for (int i = 0; i < 3; ++i)
                            qCInfo(lcProbe, "short-%d", i);
                        say("written");
                    } else {
                        qCInfo(lcProbe, "after");
                        say("done");
                    }
                });
            } else if (mode == "logflood") {
                auto *flood = new QTimer(QCoreApplication::instance());
                QObject::connect(flood, &QTimer::timeout, [] { qCInfo(lcProbe) << QByteArray(500, 'x'); });
                flood->start(0);
            }
        });
        code = app.exec();
        say("ended " + QByteArray::number(code) + ' ' + QByteArray::number(corvalde::SignalQuit::signalNumber()));
    }
    return corvalde::SignalQuit::finish(code);
}
