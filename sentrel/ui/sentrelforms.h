#pragma once

#include "sentrel/forms/panelforms.h"
#include "sentrel/ui/sentrelsetup.h"

class TAboutForm;
class TFormZones;
class TMainForm;
class TSelectPPKOForm;
class TStartForm;
class TZentorForm;

// The program's eight forms. The splash comes first and is the one shown at
// start; it hands over to the main window.
class SentrelForms : public PanelForms<TStartForm, TMainForm, TFormZones, TZentorForm, TAboutForm, TSelectPPKOForm>
{
public:
    explicit SentrelForms(const SentrelSetup &setup = SentrelSetup());
    ~SentrelForms();
};

// Program start: the bundled look, the forms, the message loop.
int RunSentrel();
// The program's own style sheet ("Lavender Classico"); false when it could not be applied.
bool ApplySentrelStyle();
// The program's default font: Tahoma 8, the VCL forms' font, through its twin
// where it is missing. After the application exists; RunSentrel calls it.
void ApplySentrelFont();
