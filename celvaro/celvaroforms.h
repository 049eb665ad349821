#pragma once

#include "celvaro/celvarosetup.h"
#include "sentrel/forms/panelforms.h"

class TAboutForm;
class TFormGrZone;
class TFormZones;
class TMainForm;
class TSelectPPKOForm;
class TStartForm;
class TTstBviForm;
class TZentorForm;

// The program's ten forms: the configurators' eight, then the group-zone
// dialog and the indication-unit test. The start window comes first, is the
// only one shown at start, and hands over to the main window with its "OK".
class CelvaroForms
    : public PanelForms<TStartForm, TMainForm, TFormZones, TZentorForm, TAboutForm, TSelectPPKOForm>
{
public:
    explicit CelvaroForms(const CelvaroSetup &setup = CelvaroSetup());
    ~CelvaroForms();

    TFormGrZone *FormGrZone = nullptr;
    TTstBviForm *TstBviForm = nullptr;
};

// Program start: the forms, the message loop.
int RunCelvaro();
// The program's default font: Tahoma 8, the VCL forms' font, through its twin
// where it is missing. After the application exists; RunCelvaro calls it.
void ApplyCelvaroFont();
