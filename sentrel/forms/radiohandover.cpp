#include "sentrel/forms/radiohandover.h"

#include <QDir>
#include <QLabel>
#include <QLoggingCategory>

#include "common/core/signalquit.h"
#include "common/core/suitefolder.h"
#include "common/vcl/vcl.h"
#include "sentrel/exchange/adapterexchange.h"
#include "sentrel/forms/panelport.h"
#include "sentrel/forms/tfrmwarning.h"

Q_LOGGING_CATEGORY(lcRadioHandOver, "RadioHandOver")

using corvalde::ProcessStart;

const QString RadioHandOver::kRavelinFile = QStringLiteral("configurator.exe");
const QString RadioHandOver::kTollendFile = QStringLiteral("Tollend.exe");

RadioHandOver::RadioHandOver(PanelPort &port, QWidget *window, TfrmWarning *prompt, const QString &callerFile)
    : m_port(port), m_window(window), m_prompt(prompt), m_callerFile(callerFile)
{
}

QString RadioHandOver::ProgramPath(const QString &windowsFile)
{
    return QDir(corvalde::suiteFolder()).filePath(ProcessStart::programFileName(windowsFile));
}

QString RadioHandOver::StartFailureText(const ProcessStart::Result &result, const QString &windowsFile,
                                        const QString &callerFile)
{
    switch (result.outcome) {
    case ProcessStart::Outcome::Started:
    case ProcessStart::Outcome::Finished:
        return QString();
    case ProcessStart::Outcome::NotFound:
        return QStringLiteral("Ошибка - файл %1 не найден").arg(windowsFile);
    case ProcessStart::Outcome::NotExecutable:
        return QStringLiteral("Ошибка - Требуется запуск ПО %1 от имени Администратора").arg(callerFile);
    case ProcessStart::Outcome::Failed:
        break;
    }
    // Qt gives the system's text, not its number.
    return QStringLiteral("Ошибка ") + result.errorText;
}

QString RadioHandOver::RestartPromptText()
{
    return QStringLiteral("\n\n") + QString(15, QLatin1Char(' ')) + QStringLiteral("ПЕРЕЗАПУСТИТЕ ПРИБОР\n")
           + QStringLiteral("(Кнопка Reset находится на плате прибора)");
}

bool RadioHandOver::Run(bool launchRavelin)
{
    // Opened first through the window, so that a refusal shows the port's own message.
    if (!m_port.OpenComPort())
        return false;
    if (!m_port.Exchange->SwitchToPassThrough())
        return false;

    const QString file = launchRavelin ? kRavelinFile : kTollendFile;
    const QString program = ProgramPath(file);
    qCDebug(lcRadioHandOver) << "starting" << program;
    // No arguments, our own current folder, no time-out: the installer works
    // in the started program for as long as it takes.
    // A signal that asks us to quit ends it, as our child.
    const ProcessStart::Result result = ProcessStart::run(program, {}, true);
    const QString failure = StartFailureText(result, file, m_callerFile);
    if (!failure.isEmpty()) {
        qCDebug(lcRadioHandOver) << "not started" << program << result.errorText;
        corvalde::vcl::showMessage(failure, m_window);
    }
    // Nobody is there to answer the prompt: the quit comes next.
    if (corvalde::SignalQuit::received())
        return true;

    m_prompt->lblMessages->setText(RestartPromptText());
    m_prompt->exec();
    return true;
}
