// The program tst_common_signalquit sends its signals to: an application with
// SignalQuit installed, whose quit its first argument chooses:
//   quit   none of its own: QCoreApplication::quit()
//   ask    a question and two message boxes, then the quit; prints
//          "answered <choice> <button> <button>"
//   idle   prints "quitting" and leaves the event loop running
//   hang   prints "hanging" and never returns, as a quit stuck in a wait
// Prints "ready" once its event loop runs and, when it leaves it,
// "ended <code> <signal>".
#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

#include "common/ui/dialogs.h"
#include "common/core/signalquit.h"

namespace {
void say(const QByteArray &line)
{
    std::printf("%s\n", line.constData());
    std::fflush(stdout);
}
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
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
    QTimer::singleShot(0, &app, [] { say("ready"); });
    const int code = app.exec();
    say("ended " + QByteArray::number(code) + ' ' + QByteArray::number(corvalde::SignalQuit::signalNumber()));
    return code;
}
