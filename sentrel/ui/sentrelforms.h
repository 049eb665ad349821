#pragma once

#include "sentrel/ui/sentrelsetup.h"

class TAboutForm;
class TFormZones;
class TFrmExtUnit;
class TMainForm;
class TSelectPPKOForm;
class TStartForm;
class TZentorForm;
class TfrmWarning;

// The program's eight forms, created once in a fixed order and kept for the
// whole run. The splash comes first and is the one shown at start; it hands
// over to the main window.
class SentrelForms
{
public:
    explicit SentrelForms(const SentrelSetup &setup = SentrelSetup());
    ~SentrelForms();
    SentrelForms(const SentrelForms &) = delete;
    SentrelForms &operator=(const SentrelForms &) = delete;

    TStartForm *StartForm = nullptr;
    TMainForm *MainForm = nullptr;
    TFormZones *FormZones = nullptr;
    TZentorForm *ZentorForm = nullptr;
    TAboutForm *AboutForm = nullptr;
    TfrmWarning *frmWarning = nullptr;
    TFrmExtUnit *FrmExtUnit = nullptr;
    TSelectPPKOForm *SelectPPKOForm = nullptr;
};

// Program start: the bundled look, the forms, the message loop.
int RunSentrel();
// The program's own style sheet ("Lavender Classico"); false when it could not be applied.
bool ApplySentrelStyle();
// The program's default font: Tahoma 8, the VCL forms' font, through its twin
// where it is missing. After the application exists; RunSentrel calls it.
void ApplySentrelFont();
