/*
 * Drives the main window in process, mostly in its stand-alone form, and checks what its widgets,
 * files and dialogs show. A test usually prepares Setting.cfg in the test folder, builds the
 * window from an argument vector, then finds widgets by object name or calls the window's slots
 * directly. The order matters: settings, program folder, log capture and scripted answers have to
 * be in place before the step that uses them. The log model and the database file come some time
 * after construction, so code that touches the table first runs the event loop until the model is
 * there.
 */
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QThread>
#include <QtTest>

#include <memory>
#include <vector>

#include "nebrix/data/modelfortableview.h"
#include "nebrix/ui/mainwindow.h"
#include "nebrix/ui/widgets/circlespinbox.h"
#include "testing/support/designfont.h"
#include "testing/support/clippedtexts.h"
#include "testing/support/logcapture.h"
#include "testing/support/scripteddialogs.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"
#include "testing/support/windowfit.h"
#include "window_fixture.h"

using corvalde::Dialogs;
using corvalde::testing::LogCapture;
using corvalde::testing::ScriptedDialogs;
using corvalde::testing::TempFolder;
using window_fixture::child;

namespace {

// The escape is the Cyrillic letter that looks like a Latin T. The English title below has the
// Latin one, so the two cannot be swapped or retyped by eye without breaking the comparisons.
const QString kTitle = QStringLiteral("Конфигуратор Grelt-\u0422" "2(v.2.0.3 от 19.05.2021)");
const QString kEnglishTitle = QStringLiteral("Configurator Grelt-T2(v.2.0.3 from 19.05.2021)");
// Serves both as the content expected in a fresh folder and as the base for edits. The edits use
// replace, which changes nothing when the searched text is not found, so those strings must match
// this content byte for byte.
const QByteArray kDefaultFile = window_fixture::settingFile();

// An argument vector that outlives the window.
struct Arguments
{
    // Builds the vector in two passes: first the owned strings, then the pointers into them. For
    // {"ASH"} argc is 2 and the pointers are Nebrix, ASH and null.
    explicit Arguments(const QStringList &args)
    {
        storage.push_back(QByteArray("Nebrix"));
        // Latin-1 cannot hold Cyrillic, so an argument with such letters would arrive changed.
        for (const QString &a : args)
            storage.push_back(a.toLatin1());
        // The pointers are taken once storage has its final size, so no later growth can move the
        // strings. The reference must not be const: data() then gives the array's own writable
        // bytes, as argv needs.
        for (QByteArray &s : storage)
            pointers.push_back(s.data());
        // argv[argc] is null, as for a real main. argc counts storage and so leaves this entry
        // out.
        pointers.push_back(nullptr);
    }
    int argc() const { return int(storage.size()); }
    char **argv() { return pointers.data(); }

    // Owns the bytes that the pointers refer to, so it must not change after the constructor.
    std::vector<QByteArray> storage;
    std::vector<char *> pointers;
};

// Finds a language by its visible text and returns null when the menu has no such entry. A
// settings file without the language list leaves the menu empty, so callers that use the result
// unchecked depend on the default file's two languages.
QAction *languageAction(QWidget *w, const QString &text)
{
    for (QAction *a : child<QMenu>(w, "menuSelectLanguage")->actions()) {
        if (a->text() == text)
            return a;
    }
    return nullptr;
}

} // namespace

// Qt Test runs the private slots in the order they stand, each between init and cleanup, and once
// per row where a _data slot of the same name exists. The folder, the scripted dialogs and
// startFolder are inherited from TestPlace.
class TestNebrixMainWindow : public QObject, private window_fixture::TestPlace
{
    Q_OBJECT


    std::unique_ptr<MainWindow> makeWindow(Arguments &args, int run = 1)
    {
        // The run number ends up in the name of the database file: run 1 works with LastLog1.db
        // and a window restarted as run 2 with LastLog2.db. Two windows with the same run in one
        // folder therefore compete for one file.
        return std::make_unique<MainWindow>(StartArguments::fromCommandLine(args.argc(), args.argv()), run);
    }

    // Waits for the log model the database start brings.
    static bool waitForModel(MainWindow *w)
    {
        // The model is set from the event loop, so a plain check after construction would come too
        // early. The wait gives up after five seconds and returns false, which is why callers wrap
        // it in QVERIFY.
        QTableView *view = child<QTableView>(w, "tableViewLog");
        return QTest::qWaitFor([view] { return view->model() != nullptr; }, 5000);
    }

private slots:
    // Runs once, ahead of the first init, so startFolder records the folder that was current
    // before the tests began.
    void initTestCase()
    {
        startFolder = QDir::currentPath();
        corvalde::testing::setScreenSize(corvalde::testing::kSmallScreen);
    }

    // After the program's start, its default font is the main window's form font, drawn in its twin.
    void defaultFontIsTheDesignFont()
    {
        const QStringList faults = corvalde::testing::defaultFontFaults(QStringLiteral("Calibri"), 12, QStringLiteral("Carlito"));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));
    }

    // A failed QVERIFY here makes Qt Test skip the test function, so no test goes on without its
    // folder.
    void init()
    {
        QVERIFY(enterPlace());
        // The program folder is static and outlives a window. Setting it before each test undoes
        // the change made by missingTranslationGivesRussian.
        MainWindow::setProgramFolder(QStringLiteral(NEBRIX_PROGRAM_DIR));
    }

    void cleanup()
    {
        leavePlace();
    }

    // These argument lists must all lead to the same stand-alone window: too few arguments, a key
    // under which no segment exists, and the mode word in the wrong case. The generated key keeps
    // the third row from meeting a segment that is really there.
    void standAloneWindow_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no arguments") << QStringList();
        QTest::newRow("one argument") << QStringList{QStringLiteral("ASH")};
        QTest::newRow("ASH, a key with no segment, 7")
            << QStringList{QStringLiteral("ASH"), corvalde::testing::uniqueName(QStringLiteral("Memory_")),
                           QStringLiteral("7")};
        QTest::newRow("lower-case ash") << QStringList{QStringLiteral("ash"), QStringLiteral("key"),
                                                       QStringLiteral("7")};
    }

    // Checks the window before it is shown. isVisibleTo tells whether a widget would appear if the
    // window did, so show() is not needed for these checks.
    void standAloneWindow()
    {
        QFETCH(QStringList, args);
        Arguments a(args);
        auto w = makeWindow(a);
        QVERIFY(!w->isAshMode());
        QCOMPARE(w->windowTitle(), kTitle);
        QCOMPARE(child<QMenu>(w.get(), "menuSelectLanguage")->title(), QStringLiteral("Выбор языка"));
        QVERIFY(child<QMenuBar>(w.get(), "menuBar")->isVisibleTo(w.get()));
        QVERIFY(child<QFrame>(w.get(), "F_SettingPort")->isVisibleTo(w.get()));
        QVERIFY(child<QFrame>(w.get(), "frame_8")->isVisibleTo(w.get()));
        QVERIFY(!child<QLabel>(w.get(), "label_Utility_On")->isVisibleTo(w.get()));
        QVERIFY(!child<QLabel>(w.get(), "label_11")->isVisibleTo(w.get()));
        QVERIFY(!child<QLabel>(w.get(), "label_Dip_change")->isVisibleTo(w.get()));
        // 484 wide at the design font, wider only where this font needs it.
        for (const char *panel : {"frame", "frame_2"}) {
            // The width has a lower bound, because a wider font may need more room, while the
            // equal minimum and maximum below pin the height at 130.
            QVERIFY(child<QFrame>(w.get(), panel)->minimumSizeHint().width() >= MainWindow::kPanelWidth);
            QCOMPARE(child<QFrame>(w.get(), panel)->minimumHeight(), 130);
            QCOMPARE(child<QFrame>(w.get(), panel)->maximumHeight(), 130);
        }
        QCOMPARE(child<QFrame>(w.get(), "frame_11")->minimumHeight(), 213);
        QCOMPARE(child<QFrame>(w.get(), "frame_11")->maximumHeight(), 213);
        QTabWidget *tabs = child<QTabWidget>(w.get(), "tabWidget");
        QCOMPARE(tabs->count(), 3);
        QCOMPARE(tabs->currentIndex(), 0);
        // The page still exists as a child widget but has been taken out of the tab bar, so
        // indexOf gives -1 and three tabs remain.
        QCOMPARE(tabs->indexOf(child<QWidget>(w.get(), "tab_4")), -1);
        QCOMPARE(child<QLabel>(w.get(), "labelDeviceTime")->text(), QStringLiteral("----------"));
        QVERIFY(!child<QPushButton>(w.get(), "pushButtonSetDeviceTime")->isEnabled());
        QCOMPARE(child<QComboBox>(w.get(), "comboBoxPorts")->currentText(), QStringLiteral("Нет COM-портов"));
        QCOMPARE(w->getDurationSpinBox()->circleMinimum(), 1);
        QCOMPARE(w->getDurationSpinBox()->circleMaximum(), 160);
        QCOMPARE(child<QComboBox>(w.get(), "comboBoxDuration")->count(), 8);
        // Passes in either case: the plain spin box is gone, or it is still there but hidden. The
        // duration is edited in the circular box, whose range of 1 to 160 is checked above.
        QVERIFY(w->findChild<QWidget *>(QStringLiteral("spinBoxDuration")) == nullptr
                || !w->findChild<QWidget *>(QStringLiteral("spinBoxDuration"))->isVisibleTo(w.get()));
        // Pages behind the current one are hidden as a whole: their own flags count.
        QVERIFY(!child<QLabel>(w.get(), "label_NoSelection")->isHidden());
        QVERIFY(child<QLabel>(w.get(), "label_SelectionEvents")->isHidden());
        QCOMPARE(child<QLabel>(w.get(), "labelRowCountTable")->text(), QString());
        QCOMPARE(child<QLabel>(w.get(), "labelFilterStatus")->text(), QString());
        QVERIFY(child<QLabel>(w.get(), "labelWarningAllEvents")->isHidden());
        QVERIFY(waitForModel(w.get()));
    }

    // Collects the faults of the pages in one list and fails at the end, so a single run reports
    // every page with cut text rather than the first one.
    void noTextCutOnAnyPage()
    {
        Arguments a({});
        auto w = makeWindow(a);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        window_fixture::maximizeByHand(w.get());
        QVERIFY(waitForModel(w.get()));
        QTabWidget *tabs = child<QTabWidget>(w.get(), "tabWidget");
        QStringList clipped;
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            // A page gets its layout when it becomes current, so the event loop runs briefly
            // before the texts are measured.
            QTest::qWait(20);
            clipped += corvalde::testing::clippedTexts(w.get());
        }
        // The fit to the screen concerns the whole window, so it is checked once, after the loop,
        // with the last page still current.
        clipped += corvalde::testing::windowFitFaults(w.get());
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QStringLiteral(" | "))));
    }

    void emptyFolderGetsDefaults()
    {
        Arguments a({});
        auto w = makeWindow(a);
        // Compared with no wait: the constructor itself writes the default settings. The database
        // file is made later, hence the retrying check that follows.
        QCOMPARE(folder->readFile(QStringLiteral("Setting.cfg")), kDefaultFile);
        QTRY_VERIFY(QFile::exists(folder->filePath(QStringLiteral("LastLog1.db"))));
        QVERIFY(waitForModel(w.get()));
        QStringList names;
        // A star marks the checked entry, so one list comparison covers the names, their order and
        // the current choice.
        for (QAction *action : child<QMenu>(w.get(), "menuSelectLanguage")->actions())
            names << action->text() + (action->isChecked() ? QStringLiteral("*") : QString());
        QCOMPARE(names, (QStringList{QStringLiteral("Русский*"), QStringLiteral("English")}));
    }

    // A file that has the language line and nothing else is accepted as it is. What it lacks takes
    // plain values, an empty language menu and a port filter of 0, and the start does not add the
    // default lines to it.
    void oneLineFileNotRewrittenAtStart()
    {
        const QByteArray content("Current_Language=\"ru_RU\"\n");
        folder->writeFile(QStringLiteral("Setting.cfg"), content);
        Arguments a({});
        auto w = makeWindow(a);
        QCOMPARE(folder->readFile(QStringLiteral("Setting.cfg")), content);
        QVERIFY(child<QMenu>(w.get(), "menuSelectLanguage")->actions().isEmpty());
        QCOMPARE(w->settings().filterPortPid, 0);
    }

    // Because a folder holds the name, both the read at the start and the write at the close fail.
    // The window must still open in Russian and close without a dialog.
    void unreadableSettingsGiveFreshValues()
    {
        // A folder by the file's name: present, and not readable as a file.
        QVERIFY(QDir(folder->path()).mkdir(QStringLiteral("Setting.cfg")));
        Arguments a({});
        auto w = makeWindow(a);
        w->show();
        QVERIFY(child<QMenu>(w.get(), "menuSelectLanguage")->actions().isEmpty());
        QCOMPARE(w->settings().filterPortPid, 0);
        QCOMPARE(w->windowTitle(), kTitle);
        QVERIFY(w->close()); // the write fails silently
        QVERIFY(dialogs->asked().isEmpty());
        // The folder is still there, so the close did not replace it with a file.
        QVERIFY(QFileInfo(folder->filePath(QStringLiteral("Setting.cfg"))).isDir());
    }

    void englishLoads()
    {
        QByteArray content = kDefaultFile;
        content.replace("Current_Language=\"ru_RU\"", "Current_Language=\"en_EN\"");
        // Written before the window is built, since the language is read and the translation
        // loaded during construction. The log capture has to be in place by then for the same
        // reason.
        folder->writeFile(QStringLiteral("Setting.cfg"), content);
        LogCapture log("MainWindow");
        Arguments a({});
        auto w = makeWindow(a);
        // The fragment starts with the file name inside the quoted path, so the check does not
        // depend on the folder in front of it.
        QVERIFY(log.contains(QStringLiteral("en_EN.qm\" SUCCESSFULLY LOADED _________")));
        QCOMPARE(w->windowTitle(), kEnglishTitle);
        QCOMPARE(child<QMenu>(w.get(), "menuSelectLanguage")->title(), QStringLiteral("Language"));
        QCOMPARE(child<QComboBox>(w.get(), "comboBoxPorts")->currentText(), QStringLiteral("No COM ports"));
        QCOMPARE(child<QPushButton>(w.get(), "pushButtonSetDeviceTime")->text(), QStringLiteral("Set"));
        // Index 7 is the last of the eight durations, the entry for a value of the user's own.
        QCOMPARE(child<QComboBox>(w.get(), "comboBoxDuration")->itemText(7), QStringLiteral("Custom"));
        QVERIFY(languageAction(w.get(), QStringLiteral("English"))->isChecked());
    }

    // The calendars the window opens speak its language: month and weekday
    // names follow the chosen one.
    void localeFollowsLanguage_data()
    {
        QTest::addColumn<QByteArray>("language");
        QTest::addColumn<int>("locale");
        // The language enum is passed as int because the column was declared with that type, and
        // QFETCH needs the same type on both sides.
        QTest::newRow("ru_RU") << QByteArray("ru_RU") << int(QLocale::Russian);
        QTest::newRow("en_EN") << QByteArray("en_EN") << int(QLocale::English);
    }

    void localeFollowsLanguage()
    {
        QFETCH(QByteArray, language);
        QFETCH(int, locale);
        QByteArray content = kDefaultFile;
        content.replace("Current_Language=\"ru_RU\"", "Current_Language=\"" + language + "\"");
        folder->writeFile(QStringLiteral("Setting.cfg"), content);
        Arguments a({});
        auto w = makeWindow(a);
        // QLocale() without arguments gives the process-wide default, while the window's own
        // locale is what its child widgets inherit. Both have to follow the setting; a change to
        // one alone would leave some date texts in the other language.
        QCOMPARE(int(QLocale().language()), locale);
        QCOMPARE(int(w->locale().language()), locale);
    }

    void missingTranslationGivesRussian_data()
    {
        QTest::addColumn<bool>("folderExists");
        QTest::addColumn<QString>("notFound");
        // The two rows stop the search at different steps: without the Translations folder the
        // folder is reported, and with an empty one the file is.
        QTest::newRow("no folder") << false << QStringLiteral("______ Directory : \"");
        QTest::newRow("no file") << true << QStringLiteral("______ File : \"");
    }

    void missingTranslationGivesRussian()
    {
        QFETCH(bool, folderExists);
        QFETCH(QString, notFound);
        QByteArray content = kDefaultFile;
        content.replace("Current_Language=\"ru_RU\"", "Current_Language=\"en_EN\"");
        folder->writeFile(QStringLiteral("Setting.cfg"), content);
        const QString program = folder->filePath(QStringLiteral("program"));
        // Makes either an empty program folder or one holding an empty Translations folder. mkpath
        // creates the parent folders as well.
        QDir().mkpath(program + (folderExists ? QStringLiteral("/Translations") : QString()));
        MainWindow::setProgramFolder(program);
        LogCapture log("MainWindow");
        Arguments a({});
        auto w = makeWindow(a);
        QVERIFY(log.contains(notFound));
        QVERIFY(log.contains(QStringLiteral("NOT FOUND _________")));
        QVERIFY(log.contains(QStringLiteral("\"\" ERROR LOADING _________")));
        // The settings ask for English, yet the texts stay Russian: a failed load leaves the
        // window usable in its source language.
        QCOMPARE(w->windowTitle(), kTitle);
        QCOMPARE(child<QMenu>(w.get(), "menuSelectLanguage")->title(), QStringLiteral("Выбор языка"));
    }

    // runMainWindows does not return until the last window has closed, so a timer inside its event
    // loop plays the user. In run 1 it records the Russian title and triggers English, which the
    // queued answer confirms. In run 2 it records the English title, waits for LastLog2.db and
    // closes, which ends the call with 0.
    void languageChangeRestartsInEnglish()
    {
        dialogs->pushChoice(1); // "Да"
        int windows = 0;
        QStringList titles;
        bool secondDatabase = false;
        QTimer driver;
        driver.setInterval(20);
        connect(&driver, &QTimer::timeout, this, [&] {
            MainWindow *w = nullptr;
            // The window is looked up again at every tick, since a restart destroys the first one
            // and a kept pointer would dangle.
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (auto *m = qobject_cast<MainWindow *>(top); m && m->isVisible())
                    w = m;
            }
            // Lets each run be handled once. After run 1 is taken, windows is 1 and further ticks
            // stop here until a window with run number 2 is visible.
            if (!w || w->getRunNumber() <= windows)
                return;
            // Set before the action and the wait below. Both can run an event loop in which this
            // timer fires again, and the check above then turns that nested call away.
            windows = w->getRunNumber();
            titles << w->windowTitle();
            if (windows == 1) {
                QAction *english = languageAction(w, QStringLiteral("English"));
                QVERIFY(english);
                english->trigger();
            } else {
                // The window is closed only after its database file has appeared, so the removal
                // checked at the end concerns a file that really existed.
                secondDatabase = QTest::qWaitFor(
                    [&] { return QFile::exists(folder->filePath(QStringLiteral("LastLog2.db"))); }, 5000);
                w->close();
            }
        });
        driver.start();
        Arguments a({});
        const int result = runMainWindows(StartArguments::fromCommandLine(a.argc(), a.argv()));
        driver.stop();
        QCOMPARE(result, 0);
        QCOMPARE(windows, 2);
        QCOMPARE(titles, (QStringList{kTitle, kEnglishTitle}));
        QVERIFY(secondDatabase);
        QCOMPARE(dialogs->asked().size(), 1);
        QCOMPARE(dialogs->asked().at(0).title, QStringLiteral("Смена языка программы"));
        QCOMPARE(dialogs->asked().at(0).text,
                 QStringLiteral("Для смены языка требуется перезапустить программу.\nПерезапустить программу?"));
        QCOMPARE(dialogs->asked().at(0).buttons, (QStringList{QStringLiteral("Да"), QStringLiteral("Нет")}));
        // The confirmed language has reached the file, and both runs have removed their own
        // database files.
        QVERIFY(folder->readFile(QStringLiteral("Setting.cfg")).startsWith("Current_Language=\"en_EN\"\n"));
        QVERIFY(!QFile::exists(folder->filePath(QStringLiteral("LastLog1.db"))));
        QVERIFY(!QFile::exists(folder->filePath(QStringLiteral("LastLog2.db"))));
    }

    void languageQuestion_data()
    {
        // Answers count the buttons from 1 in the order they are listed, so here 1 is Да and 2 is
        // Нет. 0 stands for a dialog dismissed with Escape.
        QTest::addColumn<int>("answer");
        QTest::newRow("Нет") << 2;
        QTest::newRow("Escape") << 0;
    }

    // Triggering a checkable action moves the check mark before the user has answered. A refusal
    // must therefore put the mark back on Russian, and the exit code must stay 0 so that no
    // restart follows.
    void languageQuestion()
    {
        QFETCH(int, answer);
        Arguments a({});
        auto w = makeWindow(a);
        w->show();
        dialogs->pushChoice(answer);
        languageAction(w.get(), QStringLiteral("English"))->trigger();
        QCOMPARE(dialogs->asked().size(), 1);
        QVERIFY(languageAction(w.get(), QStringLiteral("Русский"))->isChecked());
        QVERIFY(!languageAction(w.get(), QStringLiteral("English"))->isChecked());
        QCOMPARE(w->getExitCode(), 0);
        QVERIFY(w->isVisible());
        // The language already chosen asks nothing.
        languageAction(w.get(), QStringLiteral("Русский"))->trigger();
        // The count is still one, so choosing the current language opened no second dialog. The
        // mark has to stay as well, although triggering a checked action can clear it.
        QCOMPARE(dialogs->asked().size(), 1);
        QVERIFY(languageAction(w.get(), QStringLiteral("Русский"))->isChecked());
    }

    // With no parameter changed, the close asks nothing.
    void closeUnchanged()
    {
        Arguments a({});
        auto w = makeWindow(a);
        w->show();
        QVERIFY(waitForModel(w.get()));
        // Removing the file shows that the close writes it afresh from the values in memory, even
        // when nothing was changed.
        QFile::remove(folder->filePath(QStringLiteral("Setting.cfg")));
        QVERIFY(w->close());
        QVERIFY(dialogs->asked().isEmpty());
        QCOMPARE(folder->readFile(QStringLiteral("Setting.cfg")), kDefaultFile);
        QCOMPARE(w->getExitCode(), 0);
    }

    void closeQuestion()
    {
        Arguments a({});
        auto w = makeWindow(a);
        w->show();
        QVERIFY(waitForModel(w.get()));
        QVERIFY(QFile::exists(folder->filePath(QStringLiteral("LastLog1.db"))));
        // A QPointer turns null when its object is destroyed, so these can still be asked about
        // the threads after the window is gone. Plain pointers could not.
        QList<QPointer<QThread>> threads;
        for (QThread *t : w->workerThreads())
            threads << QPointer<QThread>(t);
        QCOMPARE(threads.size(), 4);

        // A language change confirmed, then the close question cancelled: the restart is dropped.
        w->getDurationSpinBox()->setValue(w->getDurationSpinBox()->value() + 5);
        // Both answers are queued up front because one trigger leads to two dialogs: the language
        // question, and then the close question raised by the restart.
        dialogs->pushChoice(1); // "Да" to the language
        dialogs->pushChoice(3); // "Отмена"
        languageAction(w.get(), QStringLiteral("English"))->trigger();
        QCOMPARE(dialogs->asked().size(), 2);
        const auto &question = dialogs->asked().at(1);
        QCOMPARE(question.title, QStringLiteral("Закрытие программы"));
        QCOMPARE(question.text, QStringLiteral("При закрытии программы измененные параметры конфигурации будут "
                                               "потеряны.\nВы хотите записать их в прибор?"));
        QCOMPARE(question.buttons,
                 (QStringList{QStringLiteral("Записать и закрыть программу"),
                              QStringLiteral("Закрыть программу без записи"), QStringLiteral("Отмена")}));
        QVERIFY(w->isVisible());
        // The confirmed restart had to be withdrawn. With its exit code left in place, a later
        // ordinary close would start the program again.
        QCOMPARE(w->getExitCode(), 0);

        // Escape keeps it open as well.
        dialogs->pushChoice(0);
        QVERIFY(!w->close());
        QVERIFY(w->isVisible());

        dialogs->pushChoice(2); // "Закрыть программу без записи"
        QVERIFY(w->close());
        QVERIFY(!w->isVisible());
        QCOMPARE(w->getExitCode(), 0);
        // The new language stays in the record and is written at the close.
        QVERIFY(folder->readFile(QStringLiteral("Setting.cfg")).startsWith("Current_Language=\"en_EN\"\n"));
        // The database file goes away some time after close() returns, so the check is retried.
        QTRY_VERIFY(!QFile::exists(folder->filePath(QStringLiteral("LastLog1.db"))));
        // The worker threads are checked only after the window is destroyed, when all four must be
        // deleted.
        w.reset();
        for (const QPointer<QThread> &t : threads)
            QVERIFY(t.isNull());
    }

    void closeWithWriteStaysOpenWhileWriteRefused()
    {
        Arguments a({});
        auto w = makeWindow(a);
        w->show();
        // One changed switch is enough to make the close ask.
        child<QPushButton>(w.get(), "pushButtonTurbo")->setChecked(true);
        dialogs->pushChoice(1); // "Записать и закрыть программу"
        // No device: the DIP box holds the write until "Закрыть".
        bool held = false;
        // Started before close(), which does not return while the box is open. The timer fires
        // once, so the box must be up within 200 ms for its button to be pressed.
        QTimer::singleShot(200, this, [&held] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                held = true;
                box->button(QMessageBox::Cancel)->click();
            }
        });
        QVERIFY(!w->close());
        QTRY_VERIFY(held);
        QVERIFY(w->isVisible());
        // The DIP box is a real QMessageBox and is not counted among the scripted dialogs, so the
        // one entry is the close question.
        QCOMPARE(dialogs->asked().size(), 1);
    }

    // The model keeps the date twice: column 4 shows it as dd.MM.yyyy and column 5 as yyyy-MM-dd.
    // Choosing a format shows one column, hides the other and carries the width across.
    void dateFormat()
    {
        QByteArray content = kDefaultFile;
        content.replace("Format_Date_Log=\"dd.MM.yyyy\"", "Format_Date_Log=\"yyyy-MM-dd\"");
        folder->writeFile(QStringLiteral("Setting.cfg"), content);
        Arguments a({});
        auto w = makeWindow(a);
        w->show();
        QVERIFY(waitForModel(w.get()));
        const QList<QAction *> actions = w->getDateFormatMenu()->actions();
        QCOMPARE(actions.size(), 2);
        QCOMPARE(actions.at(0)->text(), QStringLiteral("Формат даты : \"ДД.ММ.ГГГГ\""));
        QCOMPARE(actions.at(1)->text(), QStringLiteral("Формат даты : \"ГГГГ-ММ-ДД\""));
        QVERIFY(!actions.at(0)->isChecked());
        QVERIFY(actions.at(1)->isChecked());
        QTableView *view = child<QTableView>(w.get(), "tableViewLog");
        for (int column : {0, 1, 2, 3, 4, 8})
            QVERIFY2(view->isColumnHidden(column), qPrintable(QString::number(column)));
        for (int column : {5, 6, 7})
            QVERIFY2(!view->isColumnHidden(column), qPrintable(QString::number(column)));

        // The menu opens over the date column only.
        QHeaderView *header = view->horizontalHeader();
        QTabWidget *tabs = child<QTabWidget>(w.get(), "tabWidget");
        tabs->setCurrentIndex(2);
        // Gives a point 5 pixels inside the column's header section, at half its height. It is
        // used for columns shown at that moment, since a hidden section has no position to click
        // on.
        const auto at = [header](int column) {
            return QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2);
        };
        w->sl_CustomMenuRequested(at(6));
        QVERIFY(!w->getDateFormatMenu()->isVisible());
        w->sl_CustomMenuRequested(at(7));
        QVERIFY(!w->getDateFormatMenu()->isVisible());
        w->sl_CustomMenuRequested(at(5));
        QTRY_VERIFY(w->getDateFormatMenu()->isVisible());
        // Hidden again so that the next visibility check speaks of a new request and not of a menu
        // left open.
        w->getDateFormatMenu()->hide();

        // An unusual width, set on the column about to be hidden. Finding 130 on column 4 and
        // later again on column 5 shows that the width moves in both directions.
        view->setColumnWidth(5, 130);
        actions.at(0)->trigger();
        QVERIFY(actions.at(0)->isChecked());
        QVERIFY(!actions.at(1)->isChecked());
        QVERIFY(!view->isColumnHidden(4));
        QVERIFY(view->isColumnHidden(5));
        QCOMPARE(view->columnWidth(4), 130);
        w->sl_CustomMenuRequested(at(4));
        QTRY_VERIFY(w->getDateFormatMenu()->isVisible());
        w->getDateFormatMenu()->hide();

        actions.at(1)->trigger();
        QVERIFY(view->isColumnHidden(4));
        QVERIFY(!view->isColumnHidden(5));
        QCOMPARE(view->columnWidth(5), 130);
        QCOMPARE(w->settings().formatDateLog, QStringLiteral("yyyy-MM-dd"));
    }

    void databaseResults_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("2") << 2 << QStringLiteral("Ошибка открытия БД!");
        QTest::newRow("3") << 3 << QStringLiteral("Ошибка создания таблицы БД!");
        // From 4 on, the tested codes share one general text; 2 and 3 have texts of their own.
        QTest::newRow("4") << 4 << QStringLiteral("Непредвиденная ошибка БД!");
        QTest::newRow("5") << 5 << QStringLiteral("Непредвиденная ошибка БД!");
        QTest::newRow("6") << 6 << QStringLiteral("Непредвиденная ошибка БД!");
    }

    void databaseResults()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        Arguments a({});
        auto w = makeWindow(a);
        QVERIFY(waitForModel(w.get()));
        // Drops whatever the real database start may have asked, so that the single dialog counted
        // below comes from the code under test.
        dialogs->clear();
        // Delivered from inside the event loop, because a request to quit has no effect before
        // exec() runs and would go unnoticed.
        QTimer::singleShot(0, w.get(), [&] { w->sl_SettingModel(ErrorDataBase(code)); });
        // 7 is this test's own exit code. If the error had ended the program, exec() would have
        // returned earlier with another value.
        QTimer::singleShot(200, qApp, [] { QCoreApplication::exit(7); });
        QCOMPARE(QCoreApplication::exec(), 7); // the program goes on
        QCOMPARE(dialogs->asked().size(), 1);
        QCOMPARE(dialogs->asked().at(0).icon, Dialogs::Icon::Critical);
        QCOMPARE(dialogs->asked().at(0).title, QStringLiteral("Ошибка БД"));
        QCOMPARE(dialogs->asked().at(0).text, text);
    }

    void anotherInstanceEndsTheProgram()
    {
        Arguments a({});
        auto first = makeWindow(a);
        // The first window must hold the database file before the second starts; otherwise it is
        // open which of them is refused.
        QVERIFY(waitForModel(first.get()));
        // A second window of the same run in the same folder finds the file held.
        QTimer fallback;
        fallback.setSingleShot(true);
        // 7 marks a timeout. The expected 0 can then come only from the second window ending the
        // program.
        connect(&fallback, &QTimer::timeout, qApp, [] { QCoreApplication::exit(7); });
        fallback.start(30000); // a bound only: the loop ends as soon as the second window quits
        auto second = makeWindow(a);
        QCOMPARE(QCoreApplication::exec(), 0);
        QCOMPARE(dialogs->asked().size(), 1);
        QCOMPARE(dialogs->asked().at(0).title, QStringLiteral("Ошибка запуска программы"));
        QCOMPARE(dialogs->asked().at(0).text,
                 QStringLiteral("Конфигуратор Grelt-\u0422" "2, возможно, был уже запущен ранее. Программа будет закрыта"));
        // The refused window gets no model, and the file stays in place because the first window
        // still uses it.
        QVERIFY(child<QTableView>(second.get(), "tableViewLog")->model() == nullptr);
        QVERIFY(QFile::exists(folder->filePath(QStringLiteral("LastLog1.db"))));
    }

    void modelColumnsHidden()
    {
        Arguments a({});
        auto w = makeWindow(a);
        QVERIFY(waitForModel(w.get()));
        QTableView *view = child<QTableView>(w.get(), "tableViewLog");
        // QCOMPARE wants the same type on both sides, so the log model pointer is cast up to its
        // base class.
        QCOMPARE(view->model(), static_cast<QAbstractItemModel *>(w->getLogModel()));
        QCOMPARE(view->model()->columnCount(), 9);
        for (int column = 0; column < 9; ++column) {
            // Leaves columns 4, 6 and 7 visible. Column 5 is hidden because the default file
            // chooses dd.MM.yyyy; with the other format 4 and 5 change places, as dateFormat
            // shows.
            const bool hidden = column < 4 || column == 5 || column == 8;
            QCOMPARE(view->isColumnHidden(column), hidden);
        }
        QCOMPARE(view->columnWidth(4), 100);
        QCOMPARE(view->columnWidth(6), 100);
        QCOMPARE(view->selectionMode(), QAbstractItemView::NoSelection);
        QCOMPARE(view->editTriggers(), QAbstractItemView::NoEditTriggers);
        QVERIFY(!view->verticalHeader()->isVisibleTo(w.get()));
        QCOMPARE(view->horizontalHeader()->contextMenuPolicy(), Qt::CustomContextMenu);
    }

    // The request and answer slots only collect packets; sl_AddReadyPackageToTable moves them into
    // the table, newest on top. Its calls are the ticks of this test.
    void packetLogger()
    {
        Arguments a({});
        auto w = makeWindow(a);
        QTableWidget *table = child<QTableWidget>(w.get(), "tableLogger");
        QCOMPARE(table->columnCount(), 4);
        QCOMPARE(table->horizontalHeaderItem(0)->text(), QStringLiteral("Время запроса"));
        QCOMPARE(table->horizontalHeaderItem(3)->text(), QStringLiteral("Ответ"));
        // The milliseconds 45 and 145 show the padding to three digits: the first must read 045.
        const QDateTime t1(QDate(2021, 5, 19), QTime(10, 2, 3, 45));
        const QDateTime t2(QDate(2021, 5, 19), QTime(10, 2, 3, 145));

        // A request and its answer in one tick: one row.
        w->sl_RequestInLog(t1, QByteArray::fromHex("fa030012c4e5"));
        w->sl_AnswerInLog(t2, QByteArray::fromHex("fa050012000a0b"));
        w->sl_AddReadyPackageToTable();
        QCOMPARE(table->rowCount(), 1);
        QCOMPARE(table->item(0, 0)->text(), QStringLiteral("19/05/2021 10:02:03:045"));
        QCOMPARE(table->item(0, 1)->text(), QStringLiteral("fa 03 00 12 c4 e5 "));
        QCOMPARE(table->item(0, 2)->text(), QStringLiteral("19/05/2021 10:02:03:145"));
        QCOMPARE(table->item(0, 3)->text(), QStringLiteral("fa 05 00 12 00 0a 0b "));
        QCOMPARE(table->rowHeight(0), 40);

        // A late answer fills the top row; an empty one has its own text.
        w->sl_RequestInLog(t1, QByteArray::fromHex("fa0300170000"));
        w->sl_AddReadyPackageToTable();
        QCOMPARE(table->rowCount(), 2);
        // A dash holds the place until the answer comes. The answer then fills this row, and the
        // row count stays at 2.
        QCOMPARE(table->item(0, 2)->text(), QStringLiteral("-"));
        w->sl_AnswerInLog(t2, QByteArray());
        w->sl_AddReadyPackageToTable();
        QCOMPARE(table->rowCount(), 2);
        QCOMPARE(table->item(0, 2)->text(), QStringLiteral("19/05/2021 10:02:03:145"));
        QCOMPARE(table->item(0, 3)->text(), QStringLiteral("-----<Нет ответа>-----"));

        // Two answers in a row: the second overwrites.
        w->sl_RequestInLog(t1, QByteArray::fromHex("01"));
        w->sl_AnswerInLog(t1, QByteArray::fromHex("02"));
        w->sl_AnswerInLog(t2, QByteArray::fromHex("03"));
        w->sl_AddReadyPackageToTable();
        QCOMPARE(table->item(0, 3)->text(), QStringLiteral("03 "));

        // Paused: nothing is taken.
        QPushButton *stop = child<QPushButton>(w.get(), "pushButtonStopLogger");
        stop->click();
        QCOMPARE(stop->text(), QStringLiteral("Запустить"));
        w->sl_RequestInLog(t1, QByteArray::fromHex("04"));
        w->sl_AddReadyPackageToTable();
        // Still the three rows from before the pause. The request sent while paused is dropped and
        // not kept for later.
        QCOMPARE(table->rowCount(), 3);
        stop->click();
        QCOMPARE(stop->text(), QStringLiteral("Остановить"));

        // At most 2000 rows: the bottom one goes.
        for (int i = table->rowCount(); i < MainWindow::kLoggerRows; ++i)
            w->sl_RequestInLog(t1, QByteArray(1, char(0x10)));
        w->sl_AddReadyPackageToTable();
        QCOMPARE(table->rowCount(), MainWindow::kLoggerRows);
        QCOMPARE(table->item(MainWindow::kLoggerRows - 1, 1)->text(), QStringLiteral("fa 03 00 12 c4 e5 "));
        w->sl_RequestInLog(t2, QByteArray::fromHex("aa"));
        w->sl_AddReadyPackageToTable();
        QCOMPARE(table->rowCount(), MainWindow::kLoggerRows);
        QCOMPARE(table->item(0, 1)->text(), QStringLiteral("aa "));
        // One row more removes the oldest, so the second request of the test is now the bottom
        // row.
        QCOMPARE(table->item(MainWindow::kLoggerRows - 1, 1)->text(), QStringLiteral("fa 03 00 17 00 00 "));

        // "Очистить" empties the cells and keeps the rows.
        child<QPushButton>(w.get(), "pushButtonClearLogger")->click();
        QCOMPARE(table->rowCount(), MainWindow::kLoggerRows);
        // item() returns null for a cell that was never filled or has been emptied, so code
        // reading the table after a clear must expect null.
        QVERIFY(table->item(0, 1) == nullptr);
    }
};

// The Q_OBJECT class is declared in a .cpp file, so the moc output has to be included after it.
CORVALDE_PROGRAM_TEST_MAIN(TestNebrixMainWindow, setNebrixApplicationFont)
#include "tst_nebrix_mainwindow.moc"
