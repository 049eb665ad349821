#pragma once

#include <QString>

#include <functional>

class QLoggingCategory;
class TFrmExtUnit;
class TfrmWarning;

// The forms a configurator creates once at its start and keeps for the whole
// run, each under the name the program's handlers reach it by.
//  - They are made in the order of the members; each program makes its own
//    windows of these kinds and may add forms after them.
//  - The start form is the one shown at start; it hands over to the main window.
//  - The main window is the parent of the others; the program deletes the
//    start form, any form it made a window of its own, then the main window.
template <class Start, class Main, class Zones, class Zentor, class About, class Select>
class PanelForms
{
public:
    PanelForms(const PanelForms &) = delete;
    PanelForms &operator=(const PanelForms &) = delete;

    Start *StartForm = nullptr;
    Main *MainForm = nullptr;
    Zones *FormZones = nullptr;
    Zentor *ZentorForm = nullptr;
    About *AboutForm = nullptr;
    TfrmWarning *frmWarning = nullptr;
    TFrmExtUnit *FrmExtUnit = nullptr;
    Select *SelectPPKOForm = nullptr;

protected:
    PanelForms() = default;
    ~PanelForms() = default;
};

// Program start: run makes the forms, runs the message loop and gives the
// program's code. An exception that leaves it is logged and shown in one
// error box titled with the program's name (any other thrown object with an
// empty text); the code is then failed.
int RunPanelForms(const QString &program, const QLoggingCategory &category, const std::function<int()> &run,
                  int failed);
