/*
 * Checks that a stand-alone main window, its tab pages and its dialogs show without layout faults
 * in Russian and English. Each data row names a language and a widget; the test writes a settings
 * file for that language, builds the window from it, shows the widget and gathers its faults as
 * text. The program folder and screen size are set once, before any window exists. Each row then
 * gets its own place, which must be entered before the window is built and left only after the
 * window is gone.
 */
#include <QTabWidget>
#include <QtTest>

#include <memory>

#include "nebrix/ui/filterbynameevent.h"
#include "nebrix/ui/loading.h"
#include "nebrix/ui/mainwindow.h"
#include "nebrix/ui/settingtime.h"
#include "nebrix/ui/waiting.h"
#include "testing/support/testmain.h"
#include "testing/support/windowfit.h"
#include "window_fixture.h"

using window_fixture::child;

// The main window with each of its pages and every dialog it opens, in both
// languages, on a laptop's screen at the design font: within the screen,
// everything whole.
class TestNebrixScreen : public QObject, private window_fixture::TestPlace
{
    Q_OBJECT

    std::unique_ptr<MainWindow> window;

    // No device: nothing matches the USB filter and no port is offered.
    MainWindow *makeWindow(const QString &language)
    {
        QByteArray setting = window_fixture::settingFile(QString(), "ffff", "ffff");
        // QByteArray::replace changes nothing when the text is not found, so the fixture must keep
        // exactly this ru_RU line, or the en_EN rows would run in Russian.
        setting.replace("Current_Language=\"ru_RU\"", "Current_Language=\"" + language.toLatin1() + '"');
        folder->writeFile(QStringLiteral("Setting.cfg"), setting);
        window = std::make_unique<MainWindow>(StartArguments(), 1); // the stand-alone window
        return window.get();
    }

private slots:
    void initTestCase()
    {
        MainWindow::setProgramFolder(QStringLiteral(NEBRIX_PROGRAM_DIR));
        // A skip raised in initTestCase skips the test functions too, so no size is judged on a
        // screen of the wrong size.
        if (!corvalde::testing::setScreenSize(corvalde::testing::kSmallScreen))
            QSKIP("the platform keeps its own screen size");
    }

    void init() { QVERIFY(enterPlace()); }

    void cleanup()
    {
        // The window goes first, while the place it was built in still stands; reset() does
        // nothing if the row failed before makeWindow().
        window.reset();
        leavePlace();
    }

    void everyWindowFits_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("shown");
        for (const char *language : {"ru_RU", "en_EN"}) {
            // Two languages by five widgets give ten rows, named like "Waiting en_EN".
            for (const char *shown : {"MainWindow", "SettingTime", "FilterByNameEvent", "Waiting", "Loading"})
                QTest::addRow("%s %s", shown, language) << QString::fromLatin1(language) << QString::fromLatin1(shown);
        }
    }

    void everyWindowFits()
    {
        QFETCH(QString, language);
        QFETCH(QString, shown);
        MainWindow *w = makeWindow(language);
        QStringList faults;
        if (shown == QLatin1String("MainWindow")) {
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w));
            window_fixture::maximizeByHand(w);
            auto *tabs = child<QTabWidget>(w, "tabWidget");
            // A tab widget shows just its current page, so each page is brought forward and
            // measured in turn, its title put before the fault.
            for (int i = 0; i < tabs->count(); ++i) {
                tabs->setCurrentIndex(i);
                for (const QString &fault : corvalde::testing::shownWindowFaults(w))
                    faults << tabs->tabText(i) + QStringLiteral(": ") + fault;
            }
        } else {
            // Declared outside the branches so the dialog outlives the measuring below; it is
            // destroyed at the end of this block, before cleanup() resets the window it was given.
            std::unique_ptr<Loading> loading;
            QWidget *dialog = nullptr;
            if (shown == QLatin1String("SettingTime"))
                dialog = w->getSettingTime();
            else if (shown == QLatin1String("FilterByNameEvent"))
                dialog = w->getFilterDialog();
            else if (shown == QLatin1String("Waiting"))
                dialog = w->findChild<Waiting *>();
            else {
                dialogs->pushChoice(1); // "Continue": the upload waits for its device
                loading = std::make_unique<Loading>(w, QByteArray("\x01\x02\x03", 3), QStringLiteral("image.crypt"));
                // The unique_ptr owns this dialog, so a close must not delete it as well.
                loading->setAttribute(Qt::WA_DeleteOnClose, false);
                dialog = loading.get();
            }
            // findChild() gives null when there is no such child; the row then stops here instead
            // of measuring nothing.
            QVERIFY(dialog);
            faults = corvalde::testing::shownWindowFaults(dialog);
            dialog->hide();
        }
        // Faults are joined into one message, so a failing row reports them together and not just
        // the first.
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));
    }
};

// The font setter is passed along because text widths, and so the faults found, depend on the
// font.
CORVALDE_PROGRAM_TEST_MAIN(TestNebrixScreen, setNebrixApplicationFont)
#include "tst_nebrix_screen.moc"
