#pragma once

#include <QString>

#include "common/core/processstart.h"

class PanelPort;
class QWidget;
class TfrmWarning;

// Hands the panel's serial line over to the outside radio configurator
// (Ravelin, "configurator.exe") or to Tollend: pass-through, port released,
// the program started from the suite's folder without arguments in our own
// current folder and awaited without a time-out on the GUI thread, then the
// restart prompt. The panel stays in pass-through until it is restarted, so
// the prompt comes after a failed start as well. A signal that asks us to
// quit ends the started program (our child) and the hand-over, with no prompt.
class RadioHandOver
{
public:
    static const QString kRavelinFile; // "configurator.exe"
    static const QString kTollendFile; // "Tollend.exe"

    // The hand-over runs on the main window's port; its messages open over the
    // window. callerFile names the running configurator in the elevation
    // message ("Sentrel.exe").
    RadioHandOver(PanelPort &port, QWidget *window, TfrmWarning *prompt, const QString &callerFile);

    // The button's whole work. A port that will not open shows the port's
    // error and ends it before anything is sent (false).
    bool Run(bool launchRavelin);

    // The started program's path in the suite's folder (".exe" on Windows only).
    static QString ProgramPath(const QString &windowsFile);
    // Empty for a program that started; else the message box's text.
    static QString StartFailureText(const corvalde::ProcessStart::Result &result, const QString &windowsFile,
                                    const QString &callerFile);
    static QString RestartPromptText();

private:
    PanelPort &m_port;
    QWidget *m_window;
    TfrmWarning *m_prompt;
    QString m_callerFile;
};
