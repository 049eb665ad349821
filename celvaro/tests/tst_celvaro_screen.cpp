/*
 * Builds the program's whole set of forms afresh for each data row and measures one of its windows
 * on a small screen. The screen size is set before the tests run, and the run is skipped where the
 * platform does not allow that. A row carries only a form's name; the test turns it into a widget
 * through a map and hands that to the layout helper. The helpers return lists of faults, so a
 * failure prints all that they found at once.
 */
#include <QWidget>

#include "celvaro/celvaroforms.h"
#include "celvaro/taboutform.h"
#include "celvaro/tformgrzone.h"
#include "celvaro/tformzones.h"
#include "celvaro/tmainform.h"
#include "celvaro/tselectppkoform.h"
#include "celvaro/tstartform.h"
#include "celvaro/ttstbviform.h"
#include "celvaro/tzentorform.h"
#include "sentrel/forms/tfrmextunit.h"
#include "sentrel/forms/tfrmwarning.h"
#include "testing/support/designfont.h"
#include "testing/support/scripteddialogs.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"
#include "testing/support/windowfit.h"

using corvalde::testing::ScriptedDialogs;
using corvalde::testing::TempFolder;

// Every window of the program on a laptop's screen: within the screen, every
// text whole.
class TestCelvaroScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // QSKIP in initTestCase skips the test functions too, so no window is measured against
        // another screen size.
        if (!corvalde::testing::setScreenSize(corvalde::testing::kSmallScreen))
            QSKIP("the platform keeps its own screen size");
    }

    // After the program's start, its default font is the VCL forms' font, drawn in its twin.
    void defaultFontIsTheDesignFont()
    {
        const QStringList faults = corvalde::testing::defaultFontFaults(QStringLiteral("Tahoma"), 8, QStringLiteral("Tahoma"));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));
    }

    void everyWindowFits_data()
    {
        QTest::addColumn<QString>("form");
        // Each name must also be a key of the map in everyWindowFits; one that is not there gives
        // a null window, and the row fails.
        for (const char *name : {"StartForm", "MainForm", "FormZones", "ZentorForm", "AboutForm", "frmWarning",
                                 "FrmExtUnit", "SelectPPKOForm", "FormGrZone", "TstBviForm"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void everyWindowFits()
    {
        QFETCH(QString, form);
        TempFolder folder;
        ScriptedDialogs dialogs;
        CelvaroSetup setup;
        setup.IniFileName = folder.filePath(QStringLiteral("Celvaro.ini"));
        setup.SystemPorts = [] { return QStringList(); };
        // Does nothing, so a form that asks for the program's end leaves the test process running.
        setup.Terminate = [] {};
        CelvaroForms forms(setup);
        const QMap<QString, QWidget *> windows = {
            {QStringLiteral("StartForm"), forms.StartForm},
            {QStringLiteral("MainForm"), forms.MainForm},
            {QStringLiteral("FormZones"), forms.FormZones},
            {QStringLiteral("ZentorForm"), forms.ZentorForm},
            {QStringLiteral("AboutForm"), forms.AboutForm},
            {QStringLiteral("frmWarning"), forms.frmWarning},
            {QStringLiteral("FrmExtUnit"), forms.FrmExtUnit},
            {QStringLiteral("SelectPPKOForm"), forms.SelectPPKOForm},
            {QStringLiteral("FormGrZone"), forms.FormGrZone},
            {QStringLiteral("TstBviForm"), forms.TstBviForm},
        };
        QWidget *window = windows.value(form);
        QVERIFY(window);
        if (form != QLatin1String("StartForm"))
            forms.StartForm->hide();
        const QStringList faults = corvalde::testing::shownTabsFaults(window);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));
    }
};

// The class is declared in a .cpp file, so moc's output is included below it.
CORVALDE_PROGRAM_TEST_MAIN(TestCelvaroScreen, ApplyCelvaroFont)
#include "tst_celvaro_screen.moc"
