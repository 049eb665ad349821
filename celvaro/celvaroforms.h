#pragma once

#include "celvaro/celvarosetup.h"

class TAboutForm;
class TFormGrZone;
class TFormZones;
class TFrmExtUnit;
class TMainForm;
class TSelectPPKOForm;
class TStartForm;
class TTstBviForm;
class TZentorForm;
class TfrmWarning;

// The program's ten forms, created once in a fixed order and kept for the
// whole run. The start window comes first, is the only one shown at start,
// and hands over to the main window with its "OK".
class CelvaroForms
{
public:
    explicit CelvaroForms(const CelvaroSetup &setup = CelvaroSetup());
    ~CelvaroForms();
    CelvaroForms(const CelvaroForms &) = delete;
    CelvaroForms &operator=(const CelvaroForms &) = delete;

    TStartForm *StartForm = nullptr;
    TMainForm *MainForm = nullptr;
    TFormZones *FormZones = nullptr;
    TZentorForm *ZentorForm = nullptr;
    TAboutForm *AboutForm = nullptr;
    TfrmWarning *frmWarning = nullptr;
    TFrmExtUnit *FrmExtUnit = nullptr;
    TSelectPPKOForm *SelectPPKOForm = nullptr;
    TFormGrZone *FormGrZone = nullptr;
    TTstBviForm *TstBviForm = nullptr;
};

// Program start: the forms, the message loop.
int RunCelvaro();
// The program's default font: Tahoma 8, the VCL forms' font, through its twin
// where it is missing. After the application exists; RunCelvaro calls it.
void ApplyCelvaroFont();
