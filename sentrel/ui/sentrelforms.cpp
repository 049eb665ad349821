/*
 * Builds and destroys the program's forms and starts the program. RunSentrel applies font and
 * style before any form exists, then creates the forms and runs the message loop until it ends.
 * The main window comes first, because every other form takes it as an argument.
 */
#include "sentrel/ui/sentrelforms.h"

#include <QApplication>
#include <QFile>
#include <QLoggingCategory>

#include "common/ui/designfonts.h"
#include "common/vcl/vcl.h"
#include "sentrel/ui/taboutform.h"
#include "sentrel/ui/tformzones.h"
#include "sentrel/forms/tfrmextunit.h"
#include "sentrel/forms/tfrmwarning.h"
#include "sentrel/ui/tmainform.h"
#include "sentrel/ui/tselectppkoform.h"
#include "sentrel/ui/tstartform.h"
#include "sentrel/ui/tzentorform.h"

Q_LOGGING_CATEGORY(lcSentrel, "Sentrel")

SentrelForms::SentrelForms(const SentrelSetup &setup)
{
    // Missing settings are filled in once here, so the main window and the splash work from the
    // same completed copy.
    const SentrelSetup s = setup.withDefaults();
    MainForm = new TMainForm(s);
    MainForm->setForms(this);
    StartForm = new TStartForm(MainForm, s.Clock);
    FormZones = new TFormZones(MainForm);
    ZentorForm = new TZentorForm(MainForm, MainForm);
    AboutForm = new TAboutForm(MainForm);
    frmWarning = new TfrmWarning(MainForm);
    FrmExtUnit = new TFrmExtUnit(MainForm);
    // A window of its own: it stays enabled while the main window is disabled.
    SelectPPKOForm = new TSelectPPKOForm(MainForm);
    StartForm->show();
    MainForm->quitOnSignal();
}

// The splash and the panel type window are deleted while the main window they were given still
// exists.
SentrelForms::~SentrelForms()
{
    delete StartForm;
    delete SelectPPKOForm;
    delete MainForm; // the other forms are its children
}

static void initSentrelResources()
{
    // The style sheet lives in the program's static library.
    Q_INIT_RESOURCE(sentrel);
}

// Registers the resources before opening the file; without that the path under ":/" would not be
// found.
bool ApplySentrelStyle()
{
    initSentrelResources();
    QFile file(QStringLiteral(":/sentrel/lavenderclassico.qss"));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    qApp->setStyleSheet(QString::fromUtf8(file.readAll()));
    return true;
}

void ApplySentrelFont()
{
    corvalde::setDesignFont(QFont(QStringLiteral("Tahoma"), 8));
}

int RunSentrel()
{
    QApplication::setApplicationName(QStringLiteral("Sentrel"));
    ApplySentrelFont();
    // A missing style is reported but does not stop the start.
    if (!ApplySentrelStyle())
        corvalde::vcl::messageBox(QStringLiteral("Не удалось применить стиль оформления \"Lavender Classico\""),
                                  QStringLiteral("Sentrel"), corvalde::Dialogs::Icon::Warning);
    return RunPanelForms(
        QStringLiteral("Sentrel"), lcSentrel(),
        [] {
            // Local to the callback, so the forms are destroyed as soon as the loop returns, while
            // the application still exists.
            SentrelForms forms;
            return QApplication::exec();
        },
        1);
}
