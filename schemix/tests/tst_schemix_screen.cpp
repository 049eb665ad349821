#include <QDir>
#include <QFile>
#include <QSettings>
#include <QHeaderView>
#include <QTabWidget>
#include <QTableView>

#include <memory>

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

// The editor's window with each of its tabs, and its dialog, on a laptop's
// screen: within the screen, every text whole.
class TestSchemixScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        setSchemixApplicationNames();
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
        TempFolder temp;
        ScriptedDialogs dialogs;
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, temp.filePath(QStringLiteral("ini")));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, temp.filePath(QStringLiteral("native")));
        const QString profile = temp.filePath(QStringLiteral("profiles/work"));
        QVERIFY(QDir().mkpath(profile));
        const QDir fixture(corvalde::testing::fixturePath(QStringLiteral("schemix/profile")));
        for (const QFileInfo &entry : fixture.entryInfoList(QDir::Files))
            QVERIFY(QFile::copy(entry.absoluteFilePath(), QDir(profile).filePath(entry.fileName())));
        {
            QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Morvane"),
                               QStringLiteral("Vuvudizuvava Schemix"));
            settings.setValue(QStringLiteral("last_profile"), profile);
        }
        if (tab < 0) {
            TerminalZonesEditor editor;
            const QStringList faults = corvalde::testing::shownWindowFaults(&editor);
            QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));
            return;
        }
        MainWindow window;
        auto *tabs = window.findChild<QTabWidget *>(QStringLiteral("editorsTabWidget"));
        QVERIFY(tabs);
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
};

CORVALDE_PROGRAM_TEST_MAIN(TestSchemixScreen, setSchemixApplicationFont)
#include "tst_schemix_screen.moc"
