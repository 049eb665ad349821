/*
 * Tests that the editor's windows and their texts fit a small laptop screen, using a throwaway
 * copy of the fixture profile. The tests that open a window first call prepareProfile(), which
 * points QSettings at a temporary folder, copies the profile there and stores its path, so it has
 * to run before the window is built. Helpers then show the window and give back a list of faults:
 * an empty list passes, and a filled one is joined into the failure text. The screen size is set
 * once for the whole class.
 */
#include <QDir>
#include <QFile>
#include <QScreen>
#include <QSettings>
#include <QHeaderView>
#include <QTabWidget>
#include <QTableView>

#include <functional>
#include <memory>

#include "common/ui/screenfit.h"
#include "schemix/editor/mainwindow.h"
#include "schemix/scheme/gui/terminalzoneseditor.h"
#include "testing/support/designfont.h"
#include "testing/support/scripteddialogs.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"
#include "testing/support/windowfit.h"

using namespace cc::gui;
using namespace cc::gui::kvo;
using corvalde::testing::ScriptedDialogs;
using corvalde::testing::TempFolder;

// Settings of the test's own folder that open a copy of the fixture profile.
bool prepareProfile(const TempFolder &temp, const std::function<void(QSettings &)> &more = {})
{
    // Both formats are redirected, so user settings land in the temporary folder whichever one the
    // program opens. setPath() has no effect on QSettings objects that already exist, so this
    // comes before any is made.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, temp.filePath(QStringLiteral("ini")));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, temp.filePath(QStringLiteral("native")));
    const QString profile = temp.filePath(QStringLiteral("profiles/work"));
    if (!QDir().mkpath(profile))
        return false;
    const QDir fixture(corvalde::testing::fixturePath(QStringLiteral("schemix/profile")));
    // Only plain files at the top of the fixture are copied; subfolders are left out.
    // QFile::copy() never overwrites, so a second call with the same folder would return false
    // here.
    for (const QFileInfo &entry : fixture.entryInfoList(QDir::Files)) {
        if (!QFile::copy(entry.absoluteFilePath(), QDir(profile).filePath(entry.fileName())))
            return false;
    }
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Morvane"),
                       QStringLiteral("Vuvudizuvava Schemix"));
    settings.setValue(QStringLiteral("last_profile"), profile);
    // Runs after last_profile is stored, so a caller can add keys or replace that one.
    if (more)
        more(settings);
    // Writes the values to disk now, so that a window built next reads them and status() also
    // reports a failed write.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

// The editor's window with each of its tabs, and its dialog, on a laptop's
// screen: within the screen, every text whole.
class TestSchemixScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        setSchemixApplicationNames();
        // A skip in initTestCase() skips all tests of the class, as their results mean nothing on
        // a screen of another size.
        if (!corvalde::testing::setScreenSize(corvalde::testing::kSmallScreen))
            QSKIP("the platform keeps its own screen size");
    }

    // After the program's start, its default font is the Windows dialog font, drawn in its twin.
    void defaultFontIsTheDesignFont()
    {
        const QStringList faults = corvalde::testing::defaultFontFaults(QStringLiteral("MS Shell Dlg 2"), 8, QStringLiteral("Tahoma"));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));
    }

    void everyWindowFits_data()
    {
        QTest::addColumn<int>("tab"); // -1: the terminal zones dialog
        for (int tab = 0; tab < 6; ++tab)
            QTest::addRow("tab %d", tab) << tab;
        QTest::newRow("TerminalZonesEditor") << -1;
        QTest::newRow("Columns tab, each column's values") << -2;
    }

    void everyWindowFits()
    {
        QFETCH(int, tab);
        // Locals die in reverse order: the window declared further down goes first, then the
        // dialogs, and the folder with the settings and profile last.
        TempFolder temp;
        ScriptedDialogs dialogs;
        QVERIFY(prepareProfile(temp));
        if (tab < 0) {
            TerminalZonesEditor editor;
            const QStringList faults = corvalde::testing::shownWindowFaults(&editor);
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));
            return;
        }
        MainWindow window;
        auto *tabs = window.findChild<QTabWidget *>(QStringLiteral("editorsTabWidget"));
        QVERIFY(tabs);
        // The data rows name tabs 0 to 5. A window with fewer tabs fails here, while a seventh tab
        // would need a row of its own.
        QVERIFY(tab < tabs->count());
        tabs->setCurrentIndex(qMax(tab, 0));
        QStringList faults = corvalde::testing::shownWindowFaults(&window);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));
        if (tab != -2)
            return;
        // The lower pane shows the values of the column chosen above.
        auto *columns = window.findChild<QTableView *>(QStringLiteral("columnsTableView"));
        QVERIFY(columns && columns->model());
        QVERIFY(columns->model()->rowCount() > 0);
        int tables = 0;
        for (int row = 0; row < columns->model()->rowCount(); ++row) {
            const QModelIndex index = columns->model()->index(row, 0);
            columns->scrollTo(index);
            QTest::mouseClick(columns->viewport(), Qt::LeftButton, {}, columns->visualRect(index).center());
            faults = corvalde::testing::shownWindowFaults(&window);
            QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("column %1: ").arg(row) + faults.join(QLatin1String("; "))));
            auto *values = window.findChild<QTableView *>(QStringLiteral("tableView"));
            if (!values || !values->isVisible())
                continue;
            ++tables;
            const int fiveRows = values->horizontalHeader()->height() + 5 * values->verticalHeader()->defaultSectionSize();
            QVERIFY2(values->viewport()->height() + values->horizontalHeader()->height() >= fiveRows,
                     qPrintable(QStringLiteral("column %1: values %2 high").arg(row).arg(values->height())));
        }
        QVERIFY(tables > 0);
    }

    // Opened on its first tab, then each tab in turn as its user opens them:
    // no tab widens the window past the screen, also where the channels'
    // columns need more than the screen has.
    void everyTabOpenedInTurnFits()
    {
        TempFolder temp;
        ScriptedDialogs dialogs;
        QVERIFY(prepareProfile(temp));
        const QString longId = QStringLiteral("SecurityChannelOfTheSecondLoopInTheNorthWing");
        // The channel's id is replaced in both files, so that a terminal naming the channel still
        // finds it under the long name.
        for (const char *name : {"channels.json", "terminals.json"}) {
            const QString path = temp.filePath(QStringLiteral("profiles/work/") + QLatin1String(name));
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QByteArray text = file.readAll();
            file.close();
            // The quotes are part of the search, so only the whole id is replaced and not a longer
            // one that begins the same way.
            text.replace("\"SecurityChannel2\"", '"' + longId.toLatin1() + '"');
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // Compares the bytes written with the full length, as a cut file would load as a
            // damaged profile and blur the result.
            QCOMPARE(file.write(text), qint64(text.size()));
            file.close();
        }
        MainWindow window;
        // Called before the window is shown, in the same order as in
        // storedGeometryLargerThanTheScreen().
        window.restoreSettings();
        const QStringList faults = corvalde::testing::shownTabsFaults(&window);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));
        auto *tabs = window.findChild<QTabWidget *>(QStringLiteral("editorsTabWidget"));
        QVERIFY(tabs);
        QCOMPARE(tabs->currentIndex(), 0);
        // The long name is the channels' own, and their table scrolls.
        auto *channels = window.findChild<QTableView *>(QStringLiteral("channelsTableView"));
        QVERIFY(channels && channels->model());
        // Searches the first column from row 0 for the long name. This proves that the edited
        // files were loaded; without it the fit could pass on the unchanged, shorter names.
        QVERIFY(!channels->model()->match(channels->model()->index(0, 0), Qt::DisplayRole, longId).isEmpty());
        // Proves that the test reaches its hard case: the columns together are wider than the
        // screen, yet the window passed the check above.
        QVERIFY(corvalde::columnsWidth(channels) > window.screen()->availableGeometry().width());
    }

    // A geometry stored on a larger screen is brought within this one at the start.
    void storedGeometryLargerThanTheScreen()
    {
        TempFolder temp;
        ScriptedDialogs dialogs;
        // The callback stores the geometry in the same settings file as the profile path. With the
        // corner at 500,400 and a size of 1600 by 900, the window would reach to 2100 across and
        // 1300 down.
        QVERIFY(prepareProfile(temp, [](QSettings &settings) {
            settings.beginGroup(QStringLiteral("main_window"));
            settings.setValue(QStringLiteral("pos"), QPoint(500, 400));
            settings.setValue(QStringLiteral("size"), QSize(1600, 900));
            // A maximized window would take its size from the screen, and the stored position and
            // size would go untested.
            settings.setValue(QStringLiteral("maximized"), false);
            settings.endGroup();
        }));
        // As the program starts: the window built, its settings restored, then shown.
        MainWindow window;
        window.restoreSettings();
        const QStringList faults = corvalde::testing::shownTabsFaults(&window);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));
        const QRect available = window.screen()->availableGeometry();
        // frameGeometry() includes the title bar and borders, so the frame has to fit too, not
        // just the contents. On failure the text gives position and size, such as "500,400
        // 1600x900".
        QVERIFY2(available.contains(window.frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4").arg(window.frameGeometry().x()).arg(window.frameGeometry().y())
                                .arg(window.frameGeometry().width()).arg(window.frameGeometry().height())));
    }
};

// The class with Q_OBJECT is declared in this source file, so the moc output has to be included
// after it.
CORVALDE_PROGRAM_TEST_MAIN(TestSchemixScreen, setSchemixApplicationFont)
#include "tst_schemix_screen.moc"
