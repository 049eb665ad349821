#include <QDateEdit>
#include <QDir>
#include <QGuiApplication>
#include <QHeaderView>
#include <QListWidget>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QFile>
#include <QScopeGuard>
#include <QScopedPointer>

#include "common/serialports.h"
#include "relvane/ui/central_main_widget.h"
#include "relvane/ui/formchoicecoordinator.h"
#include "relvane/ui/formwaiting.h"
#include "relvane/ui/loading.h"
#include "relvane/ui/mainwindow.h"
#include "relvane/ui/relvane_services.h"
#include "testing/support/designfont.h"
#include "testing/support/arguments.h"
#include "testing/support/scripteddialogs.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"
#include "relvane/tests/russian_folder.h"
#include "testing/support/windowfit.h"

using corvalde::testing::Arguments;
using corvalde::testing::ScriptedDialogs;
using corvalde::testing::TempFolder;

namespace {

// Relvane in language from such a folder, shown at its start geometry.
MainWindow *startShown(const TempFolder &folder, const QString &language)
{
    if (!withRussianTranslation(folder))
        return nullptr;
    Arguments args({QStringLiteral("Relvane"), language});
    auto *main = new MainWindow(folder.path(), args.argc(), args.argv());
    main->showNormal();
    return main;
}

} // namespace

// Every window of the program on a laptop's screen, in both languages: within
// the screen, every text whole.
class TestRelvaneScreen : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!corvalde::testing::setScreenSize(corvalde::testing::kSmallScreen))
            QSKIP("the platform keeps its own screen size");
    }

    // After the program's start, its default font is the script panel's form font, drawn in its twin.
    void defaultFontIsTheDesignFont()
    {
        const QStringList faults = corvalde::testing::defaultFontFaults(QStringLiteral("Arial"), 11, QStringLiteral("Liberation Sans"));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));
    }

    void everyWindowFits_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("language");
        for (const char *language : {"RU", "ENG"}) {
            for (const char *window : {"MainWindow", "FormChoiceCoordinator", "FormWaiting", "Loading"})
                QTest::addRow("%s %s", window, language) << QString::fromLatin1(window) << QString::fromLatin1(language);
            QTest::addRow("FormChoiceCoordinator with a port %s", language) << QStringLiteral("port row")
                                                                      << QString::fromLatin1(language);
        }
    }

    void everyWindowFits()
    {
        QFETCH(QString, window);
        QFETCH(QString, language);
        TempFolder folder;
        ScriptedDialogs dialogs;
        QVERIFY(withRussianTranslation(folder));
        const bool portRow = window == QLatin1String("port row");
        if (portRow)
            qputenv(corvalde::kExtraPortsVariable, folder.filePath(QStringLiteral("no-such-port")).toLocal8Bit());
        const auto unset = qScopeGuard([] { qunsetenv(corvalde::kExtraPortsVariable); });
        Arguments args({QStringLiteral("Relvane"), language});
        QScopedPointer<MainWindow> main(new MainWindow(folder.path(), args.argc(), args.argv()));
        const QString className = portRow ? QStringLiteral("FormChoiceCoordinator") : window;
        QWidget *shown = nullptr;
        if (window == QLatin1String("MainWindow")) {
            // Maximized as on the laptop: the offscreen platform would take its own screen.
            main->showNormal();
            QVERIFY(QTest::qWaitForWindowExposed(main.data()));
            const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
            const QRect inner = main->geometry();
            const QRect outer = main->frameGeometry();
            main->setGeometry(available.adjusted(inner.left() - outer.left(), inner.top() - outer.top(),
                                                 inner.right() - outer.right(), inner.bottom() - outer.bottom()));
            shown = main.data();
        }
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (!shown && w->metaObject()->className() == className)
                shown = w;
        }
        if (portRow) {
            // A row at its widest: every button of its cell shown.
            QVERIFY(shown);
            QTRY_VERIFY(shown->findChild<QWidget *>(QStringLiteral("cellWidget")));
            for (const char *name : {"cellWidget", "firmwareButton", "connectButton", "checkBox"}) {
                for (QWidget *w : shown->findChildren<QWidget *>(QLatin1String(name)))
                    w->show();
            }
        }
        QScopedPointer<Loading> loading;
        if (!shown && window == QLatin1String("Loading")) {
            loading.reset(new Loading(main.data()));
            shown = loading.data();
        }
        QVERIFY2(shown, qPrintable(window));
        const QStringList faults = corvalde::testing::shownWindowFaults(shown);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));
    }

    // Restored from maximized, the window takes its start geometry: within the
    // screen, every tab title whole at the least width the layout allows, and
    // the event table reaching all of its columns.
    void startGeometryFits_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("RU") << QStringLiteral("RU");
        QTest::newRow("ENG") << QStringLiteral("ENG");
    }

    void startGeometryFits()
    {
        QFETCH(QString, language);
        TempFolder folder;
        ScriptedDialogs dialogs;
        QScopedPointer<MainWindow> main(startShown(folder, language));
        QVERIFY(main);
        QVERIFY(QTest::qWaitForWindowExposed(main.data()));
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY(main->width() <= 1024 || main->width() == main->minimumSizeHint().width());
        QVERIFY(main->height() < 807);
        QStringList faults = corvalde::testing::shownWindowFaults(main.data());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));
        QVERIFY(available.contains(main->frameGeometry()));

        // At the least width the layout gives, each page in turn: every tab title whole.
        main->resize(main->minimumSizeHint().width(), main->height());
        auto *tabs = main->Get_Central()->findChild<QTabWidget *>(QStringLiteral("tabWidget"));
        QVERIFY(tabs);
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            for (const QString &fault : corvalde::testing::shownWindowFaults(main.data())) {
                if (fault.contains(QLatin1String(" tab ")) || fault.contains(QLatin1String(" outside ")))
                    faults += fault;
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));
        auto *table = main->Get_Central()->findChild<QTableView *>(QStringLiteral("tableViewLogEvents"));
        QVERIFY(table);
        tabs->setCurrentWidget(tabs->findChild<QWidget *>(QStringLiteral("tabLogEvents")));
        QTRY_VERIFY(table->model() && table->model()->columnCount() > 1);
        QCoreApplication::processEvents();
        const QHeaderView *header = table->horizontalHeader();
        const bool allShown = header->length() <= table->viewport()->width();
        QVERIFY2(allShown || table->horizontalScrollBar()->maximum() > 0,
                 qPrintable(QStringLiteral("%1 of %2").arg(table->viewport()->width()).arg(header->length())));
    }

    // The script calendar's date boxes name the month in the program's language.
    void calendarMonths_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("shown");
        QTest::newRow("RU") << QStringLiteral("RU") << QStringLiteral("01 янв.");
        QTest::newRow("ENG") << QStringLiteral("ENG") << QStringLiteral("01 Jan");
    }

    void calendarMonths()
    {
        QFETCH(QString, language);
        QFETCH(QString, shown);
        TempFolder folder;
        ScriptedDialogs dialogs;
        QScopedPointer<MainWindow> main(startShown(folder, language));
        QVERIFY(main);
        QVERIFY(QTest::qWaitForWindowExposed(main.data()));
        for (const char *name : {"dateEdit_Begin", "dateEdit_End"}) {
            auto *edit = main->findChild<QDateEdit *>(QLatin1String(name));
            QVERIFY2(edit, name);
            QCOMPARE(edit->date().day(), 1);
            QCOMPARE(edit->date().month(), 1);
            QCOMPARE(edit->text(), shown);
        }
    }

    // At the start geometry, the outcome messages of a read read whole in the
    // status panel, alone (the first, 45 high) and after another (19 high).
    void statusMessagesFit_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("before");
        for (const char *language : {"RU", "ENG"}) {
            for (const char *message : {"Log of events of device has not changed",
                                        "The log of events WAS SUCCESSFULLY read from device"}) {
                for (int before : {0, 1})
                    QTest::addRow("%s, %d before: %s", language, before, message)
                        << QString::fromLatin1(language) << QString::fromLatin1(message) << before;
            }
        }
    }

    void statusMessagesFit()
    {
        QFETCH(QString, language);
        QFETCH(QString, message);
        QFETCH(int, before);
        TempFolder folder;
        ScriptedDialogs dialogs;
        QScopedPointer<MainWindow> main(startShown(folder, language));
        QVERIFY(main);
        QVERIFY(QTest::qWaitForWindowExposed(main.data()));
        main->sl_Show_Info_In_StatusBar(QStringLiteral("C_L_E_A_R"), 0);
        if (before)
            main->sl_Show_Info_In_StatusBar(QCoreApplication::translate("MainWindow", "Reading log of events is in progress..."), 2);
        const QString text = QCoreApplication::translate("MainWindow", message.toLatin1().constData());
        QVERIFY(language == QLatin1String("ENG") || text != message);
        main->sl_Show_Info_In_StatusBar(text, 0);
        QListWidget *list = main->Get_List_Status();
        QCOMPARE(list->count(), before + 1);
        list->scrollToItem(list->item(before));
        const QStringList faults = corvalde::testing::shownWindowFaults(main.data());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));
    }
};

CORVALDE_PROGRAM_TEST_MAIN(TestRelvaneScreen, Set_Application_Font)
#include "tst_relvane_screen.moc"
