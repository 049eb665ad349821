#include "celvaro/celvaroforms.h"

#include <QApplication>
#include <QLoggingCategory>

#include <exception>

#include "celvaro/taboutform.h"
#include "celvaro/tformgrzone.h"
#include "celvaro/tformzones.h"
#include "celvaro/tmainform.h"
#include "celvaro/tselectppkoform.h"
#include "celvaro/tstartform.h"
#include "celvaro/ttstbviform.h"
#include "celvaro/tzentorform.h"
#include "common/core/signalquit.h"
#include "common/ui/designfonts.h"
#include "common/vcl/vcl.h"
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
    TstBviForm = new TTstBviForm(MainForm->ComPort, nullptr, MainForm);
    StartForm->show();
    // Ended by a signal: what closing the window shown does, then the end.
    TMainForm *main = MainForm;
    corvalde::SignalQuit::setQuit(MainForm, [main] {
        if (main->isVisible())
            main->FormClose();
        QCoreApplication::quit();
    });
}

CelvaroForms::~CelvaroForms()
{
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
    try {
        CelvaroForms forms;
        QApplication::exec();
    } catch (const std::exception &e) {
        qCCritical(lcCelvaro) << "stopped by" << e.what();
        corvalde::vcl::messageBox(QString::fromLocal8Bit(e.what()), QStringLiteral("Celvaro"),
                                  corvalde::Dialogs::Icon::Critical);
    } catch (...) {
        corvalde::vcl::messageBox(QString(), QStringLiteral("Celvaro"), corvalde::Dialogs::Icon::Critical);
    }
    return 0;
}
