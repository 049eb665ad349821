/*
 * Measures the program's windows on a small screen and gathers whatever does not fit. The screen
 * size and the style are set once, before the first test, and hold for them all. One test goes
 * through the windows row by row as they are after start-up, including the zone window filled with
 * modules; another reads a simulated panel and turns the pages of the main window's tab controls.
 * Faults are collected as texts and judged at the end, so one run names them together instead of
 * stopping at the first.
 */
#include <QGroupBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QWidget>

#include <QScopeGuard>

#include <memory>

#include "sentrel/forms/panelport.h"
#include "sentrel/tests/adaptertestkit.h"
#include "sentrel/tests/windowtestkit.h"
#include "common/serial/serialports.h"
#include "common/vcl/portsettingsdialog.h"
#include "common/vcl/stringgrid.h"
#include "sentrel/exchange/loopcodec.h"
#include "sentrel/ui/sentrelforms.h"
#include "sentrel/ui/taboutform.h"
#include "sentrel/ui/tformzones.h"
#include "sentrel/forms/tfrmextunit.h"
#include "sentrel/forms/tfrmwarning.h"
#include "sentrel/ui/tmainform.h"
#include "sentrel/ui/tselectppkoform.h"
#include "sentrel/ui/tstartform.h"
#include "sentrel/ui/tzentorform.h"
#include "testing/sim/adapter/adaptersim.h"
#include "testing/support/designfont.h"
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
    // A skip or a failure here keeps the other tests from running, since their measurements mean
    // nothing on another screen size or without the style.
    void initTestCase()
    {
        if (!corvalde::testing::setScreenSize(corvalde::testing::kSmallScreen))
            QSKIP("the platform keeps its own screen size");
        QVERIFY(ApplySentrelStyle());
    }

    // After the program's start, its default font is the VCL forms' font, drawn in its twin.
    void defaultFontIsTheDesignFont()
    {
        const QStringList faults = corvalde::testing::defaultFontFaults(QStringLiteral("Tahoma"), 8, QStringLiteral("Tahoma"));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));
    }

    // The first eight rows carry a key of the window map in everyWindowFits(); the two added below
    // name cases that the map does not hold and that are picked out separately.
    void everyWindowFits_data()
    {
        QTest::addColumn<QString>("form");
        for (const char *name : {"StartForm", "MainForm", "FormZones", "ZentorForm", "AboutForm", "frmWarning",
                                 "FrmExtUnit", "SelectPPKOForm"})
            QTest::newRow(name) << QString::fromLatin1(name);
        QTest::newRow("FormZones, every unit") << QStringLiteral("FormZones units");
        QTest::newRow("port settings") << QStringLiteral("PortSettingsDialog");
    }

    void everyWindowFits()
    {
        QFETCH(QString, form);
        TempFolder folder;
        ScriptedDialogs dialogs;
        SentrelForms forms(windowTestSetup(folder, &clock));
        // The pointers belong to forms; the map only looks them up by name.
        const QMap<QString, QWidget *> windows = {
            {QStringLiteral("StartForm"), forms.StartForm},   {QStringLiteral("MainForm"), forms.MainForm},
            {QStringLiteral("FormZones"), forms.FormZones},   {QStringLiteral("ZentorForm"), forms.ZentorForm},
            {QStringLiteral("AboutForm"), forms.AboutForm},   {QStringLiteral("frmWarning"), forms.frmWarning},
            {QStringLiteral("FrmExtUnit"), forms.FrmExtUnit}, {QStringLiteral("SelectPPKOForm"), forms.SelectPPKOForm},
        };
        const bool units = form == QLatin1String("FormZones units");
        // Declared after forms, so it is destroyed first and leaves its parent's child list before
        // the main form deletes its children.
        corvalde::vcl::PortSettingsDialog portSettings(forms.MainForm);
        portSettings.setLine(corvalde::SerialLine(), {QStringLiteral("/dev/ttyUSB0"), QStringLiteral("/dev/pts/12")});
        // An unknown name gives a null pointer from value(), which the check below turns into a
        // failure.
        QWidget *window = units ? forms.FormZones
                                : form == QLatin1String("PortSettingsDialog") ? &portSettings : windows.value(form);
        QVERIFY(window);
        if (units) {
            // Output modules at addresses 1-4, reader units at 5-8: the longest captions.
            forms.MainForm->ModuleOptionsRecord[sentrel::moduleoptions::kOutputModules] = char(0x0F);
            // One bit per address: 0x0F has bits 0 to 3 for addresses 1 to 4, 0xF0 has bits 4 to 7
            // for 5 to 8, so no address is taken twice.
            forms.MainForm->ModuleOptionsRecord[sentrel::moduleoptions::kZezAddresses] = char(0xF0);
            // Called once both bytes are in place, so that the zone window takes up the two kinds
            // of unit.
            forms.FormZones->EnableIndicatorBoxes();
        }
        if (form != QLatin1String("StartForm"))
            forms.StartForm->hide();
        QStringList faults = corvalde::testing::shownTabsFaults(window);
        if (units) {
            // The grid's captions fit their column, and every column can be scrolled to.
            const corvalde::vcl::StringGrid *grid = forms.FormZones->StringGridIndZones;
            for (int row = 0; row < grid->rowCount(); ++row) {
                const QString caption = grid->cells(0, row);
                // Six pixels are kept for the cell's margins: a caption 100 wide passes in a
                // column of 106 and fails in one of 105.
                if (grid->fontMetrics().horizontalAdvance(caption) > grid->columnWidth(0) - 6)
                    faults << QStringLiteral("StringGridIndZones: \"%1\" wider than %2").arg(caption).arg(grid->columnWidth(0));
            }
            int columns = 0;
            for (int c = 0; c < grid->columnCount(); ++c)
                columns += grid->columnWidth(c);
            // Columns wider than the view are a fault only when the scroll bar is switched off for
            // good; otherwise the user can still reach them.
            if (columns > grid->viewport()->width() && grid->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff)
                faults << QStringLiteral("StringGridIndZones: columns cut, no scroll bar");
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));
    }

    // After a read of the sample panel, at every page of its tab controls, the
    // main window shows its form whole: no page scroll bar, every group within
    // the view, nothing clipped.
    void mainFormAfterAReadShowsWhole()
    {
        TempFolder folder;
        ScriptedDialogs dialogs;
        SimHost host;
        QString error;
        QVERIFY2(host.start(&error), qPrintable(error));
        host.configure([](corvalde::sim::AdapterSim *s) { s->loadSamplePanel(); });
        qputenv(corvalde::kExtraPortsVariable, host.sim->portPath().toLocal8Bit());
        // A failing QVERIFY returns from the function at once; the guard clears the variable on
        // that way out too, so the next test does not meet a dead port.
        const auto unset = qScopeGuard([] { qunsetenv(corvalde::kExtraPortsVariable); });
        SentrelForms forms(windowTestSetup(folder, &clock));
        TMainForm *main = forms.MainForm;
        forms.StartForm->hide();
        LineSync sync(&host, main->Port->ComPort, clock);
        main->show();
        // Sizes and visibility are measured below, so the window has to be really on the screen
        // first.
        QVERIFY(QTest::qWaitForWindowExposed(main));
        main->ButtonRead->click();
        QTRY_VERIFY(host.commands().endsWith('.'));
        QVERIFY(main->ButtonRead->isEnabled());

        // The cast gives null if the central widget is no scroll area, and the check tests area
        // before it uses it.
        const auto *area = qobject_cast<QScrollArea *>(main->centralWidget());
        QVERIFY(area && area->widget());
        QStringList faults = corvalde::testing::shownWindowFaults(main);
        for (QTabWidget *tabs : area->widget()->findChildren<QTabWidget *>()) {
            // isVisible() is also false for a tab control whose own page or parent is hidden; such
            // a control is passed over.
            if (!tabs->isVisible())
                continue;
            for (int i = 0; i < tabs->count(); ++i) {
                if (!tabs->isTabEnabled(i))
                    continue;
                // The chosen page stays open afterwards, so the next tab control is measured with
                // this one on its last enabled page.
                tabs->setCurrentIndex(i);
                // Put before each fault of this page, as the same control may fail on one page and
                // fit on another.
                const QString page = tabs->objectName() + QLatin1Char(' ') + tabs->tabText(i) + QLatin1String(": ");
                for (const QString &fault : corvalde::testing::shownWindowFaults(main))
                    faults += page + fault;
                if (area->widget()->height() > area->viewport()->height() || area->verticalScrollBar()->isVisible())
                    faults += page + QStringLiteral("page %1 high in a view of %2")
                                         .arg(area->widget()->height())
                                         .arg(area->viewport()->height());
                for (const QGroupBox *group : area->widget()->findChildren<QGroupBox *>()) {
                    if (!group->isVisible())
                        continue;
                    // The group's rectangle in the viewport's coordinates; contains() wants it
                    // whole, so a group cut by a single pixel is reported.
                    const QRect shown(group->mapTo(area->viewport(), QPoint(0, 0)), group->size());
                    if (!area->viewport()->rect().contains(shown))
                        faults += page + QStringLiteral("%1 \"%2\" at %3,%4 %5x%6 outside the view")
                                             .arg(group->objectName(), group->title())
                                             .arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height());
                }
            }
        }
        // The same text can come up more than once for a page; it is reported once.
        faults.removeDuplicates();
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));
    }
};

CORVALDE_PROGRAM_TEST_MAIN(TestSentrelScreen, ApplySentrelFont)
#include "tst_sentrel_screen.moc"
