/*
 * Starts a main window for each test from a new temporary folder holding the Russian translation,
 * and compares texts of its dialogs and lists with literals. init builds folder, scripted dialogs
 * and window in that order, and cleanup takes them down in reverse.
 */
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QScopedPointer>

#include "relvane/ui/loading.h"
#include "relvane/ui/mainwindow.h"
#include "testing/support/arguments.h"
#include "testing/support/scripteddialogs.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"
#include "relvane/tests/russian_folder.h"

using corvalde::testing::Arguments;
using corvalde::testing::ScriptedDialogs;
using corvalde::testing::TempFolder;

// Relvane as it starts by default, in Russian with the translation built
// beside it: the texts a translation once lacked read Russian.
class TestRelvaneRussian : public QObject
{
    Q_OBJECT

    QScopedPointer<TempFolder> folder;
    QScopedPointer<ScriptedDialogs> dialogs;
    QScopedPointer<MainWindow> window;

private slots:
    void init()
    {
        folder.reset(new TempFolder);
        dialogs.reset(new ScriptedDialogs);
        // The translation has to be in the folder before the window is made with that path.
        QVERIFY(withRussianTranslation(*folder));
        // Only the program name is passed, no language, so Russian has to come from the default.
        Arguments args({QStringLiteral("Relvane")});
        window.reset(new MainWindow(folder->path(), args.argc(), args.argv()));
        QVERIFY(window->Is_Language_Russian());
    }

    void cleanup()
    {
        // The window goes first, while the scripted dialogs and the folder it was started with
        // still exist.
        window.reset();
        dialogs.reset();
        folder.reset();
    }

    void saveLogDialogTitle()
    {
        // An empty file name is what a cancelled file dialog returns, so the title can be checked
        // without a log being written.
        dialogs->pushFileName(QString());
        window->findChild<QAction *>(QStringLiteral("actionSaveLog"))->trigger();
        QCOMPARE(dialogs->asked().size(), 1);
        QCOMPARE(dialogs->asked().at(0).kind, QStringLiteral("save"));
        QCOMPARE(dialogs->asked().at(0).title, QStringLiteral("Сохранение журнала событий"));
    }

    void terminalTypeListFirstEntry()
    {
        auto *types = window->findChild<QComboBox *>(QStringLiteral("comboBox_TypeTerminal"));
        QVERIFY(types);
        QVERIFY(types->count() > 1);
        QCOMPARE(types->itemText(0), QStringLiteral("<Другой тип>"));
        // The entry for another type carries the value 0.
        QCOMPARE(types->itemData(0).toInt(), 0);
    }

    void firmwareDialog()
    {
        Loading loading(window.data());
        QCOMPARE(loading.windowTitle(), QStringLiteral("Загрузка прошивки"));
        QCOMPARE(loading.findChild<QPushButton *>(QStringLiteral("ButtonRepeat"))->text(), QStringLiteral("Повторить"));
        QCOMPARE(loading.findChild<QPushButton *>(QStringLiteral("ButtonAbort"))->text(), QStringLiteral("Прервать"));
    }
};

CORVALDE_TEST_MAIN(TestRelvaneRussian)
#include "tst_relvane_russian.moc"
