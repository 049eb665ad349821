/*
 * Creates the program's windows, links them and runs the message loop over them. The main window
 * is built before the forms that take it as parent, and it also supplies the port for the
 * indication-unit test. Links such as the restart prompt are set once both ends exist. RunCelvaro
 * sets the application name and font before any window is created.
 */
#include "celvaro/celvaroforms.h"

#include <QApplication>
#include <QLoggingCategory>

#include "celvaro/taboutform.h"
#include "celvaro/tformgrzone.h"
#include "celvaro/tformzones.h"
#include "celvaro/tmainform.h"
#include "celvaro/tselectppkoform.h"
#include "celvaro/tstartform.h"
#include "celvaro/ttstbviform.h"
#include "celvaro/tzentorform.h"
#include "common/ui/designfonts.h"
#include "sentrel/forms/panelport.h"
#include "sentrel/forms/tfrmextunit.h"
#include "sentrel/forms/tfrmwarning.h"

Q_LOGGING_CATEGORY(lcCelvaro, "Celvaro")

CelvaroForms::CelvaroForms(const CelvaroSetup &setup)
{
    const CelvaroSetup s = setup.withDefaults();
    StartForm = new TStartForm(s.Terminate);
    MainForm = new TMainForm(s);
    MainForm->setForms(this);
    StartForm->setMainForm(MainForm);
    FormZones = new TFormZones(MainForm, MainForm);
    ZentorForm = new TZentorForm(MainForm, MainForm);
    AboutForm = new TAboutForm(MainForm);
    frmWarning = new TfrmWarning(MainForm);
    ZentorForm->setRestartPrompt(frmWarning);
    FrmExtUnit = new TFrmExtUnit(MainForm);
    SelectPPKOForm = new TSelectPPKOForm(MainForm, MainForm);
    FormGrZone = new TFormGrZone(MainForm, MainForm);
    FormZones->setGroupZoneDialog(FormGrZone);
    TstBviForm = new TTstBviForm(MainForm->Port->ComPort, nullptr, MainForm);
    StartForm->show();
    MainForm->quitOnSignal();
}

CelvaroForms::~CelvaroForms()
{
    // The start window was built before the main window and needs its own delete. It goes first,
    // while the main window it was given still exists.
    delete StartForm;
    delete MainForm; // the other forms are its children
}

void ApplyCelvaroFont()
{
    corvalde::setDesignFont(QFont(QStringLiteral("Tahoma"), 8));
}

int RunCelvaro()
{
    QApplication::setApplicationName(QStringLiteral("Celvaro"));
    ApplyCelvaroFont();
    // The program ends with 0 after its message loop and after an exception alike.
    return RunPanelForms(
        QStringLiteral("Celvaro"), lcCelvaro(),
        [] {
            // Local to the lambda, so the windows are destroyed as soon as the message loop
            // returns.
            CelvaroForms forms;
            QApplication::exec();
            return 0;
        },
        0);
}
