#include <QWidget>

#include <memory>

#include "sentrel/tests/adaptertestkit.h"
#include "sentrel/tests/windowtestkit.h"
#include "sentrel/ui/sentrelforms.h"
#include "sentrel/ui/taboutform.h"
#include "sentrel/ui/tformzones.h"
#include "sentrel/forms/tfrmextunit.h"
#include "sentrel/forms/tfrmwarning.h"
#include "sentrel/ui/tmainform.h"
#include "sentrel/ui/tselectppkoform.h"
#include "sentrel/ui/tstartform.h"
#include "sentrel/ui/tzentorform.h"
#include "testing/support/scripteddialogs.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"
#include "testing/support/windowfit.h"

using corvalde::testing::ScriptedDialogs;
using corvalde::testing::TempFolder;

// Every window of the program on a laptop's screen, in the program's own look:
// within the screen, centred, every text whole.
class TestSentrelScreen : public QObject
{
    Q_OBJECT

    RecordingClock clock;

private slots:
    void initTestCase()
    {
        if (!corvalde::testing::setScreenSize(corvalde::testing::kSmallScreen))
            QSKIP("the platform keeps its own screen size");
        QVERIFY(ApplySentrelStyle());
    }

    void everyWindowFits_data()
    {
        QTest::addColumn<QString>("form");
        for (const char *name : {"StartForm", "MainForm", "FormZones", "ZentorForm", "AboutForm", "frmWarning",
                                 "FrmExtUnit", "SelectPPKOForm"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void everyWindowFits()
    {
        QFETCH(QString, form);
        TempFolder folder;
        ScriptedDialogs dialogs;
        SentrelForms forms(windowTestSetup(folder, &clock));
        const QMap<QString, QWidget *> windows = {
            {QStringLiteral("StartForm"), forms.StartForm},   {QStringLiteral("MainForm"), forms.MainForm},
            {QStringLiteral("FormZones"), forms.FormZones},   {QStringLiteral("ZentorForm"), forms.ZentorForm},
            {QStringLiteral("AboutForm"), forms.AboutForm},   {QStringLiteral("frmWarning"), forms.frmWarning},
            {QStringLiteral("FrmExtUnit"), forms.FrmExtUnit}, {QStringLiteral("SelectPPKOForm"), forms.SelectPPKOForm},
        };
        QWidget *window = windows.value(form);
        QVERIFY(window);
        if (form != QLatin1String("StartForm"))
            forms.StartForm->hide();
        const QStringList faults = corvalde::testing::shownWindowFaults(window);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));
    }
};

CORVALDE_TEST_MAIN(TestSentrelScreen)
#include "tst_sentrel_screen.moc"
