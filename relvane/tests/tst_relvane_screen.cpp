#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QFile>
#include <QFileInfo>
#include <QHelpEvent>
#include <QTemporaryDir>
#include <QToolTip>
#include <QPointer>
#include <QScopeGuard>
#include <QScopedPointer>
#include <QSignalSpy>

#include "common/ui/screenfit.h"
#include "common/serial/serialports.h"
#include "relvane/ui/central_main_widget.h"
#include "relvane/ui/formchoicecoordinator.h"
#include "relvane/ui/formwaiting.h"
#include "relvane/ui/loading.h"
#include "relvane/ui/mainwindow.h"
#include "relvane/ui/relvane_services.h"
#include "relvane/link/link_thread.h"
#include "relvane/tests/relay_window_fixture.h"
#include "testing/sim/radio/radiosystemsim.h"
#include "testing/support/designfont.h"
#include "testing/support/arguments.h"
#include "testing/support/scripteddialogs.h"
#include "testing/support/tempfolder.h"
#include "testing/support/testmain.h"
#include "relvane/tests/russian_folder.h"
#include "testing/support/windowfit.h"

using corvalde::sim::RadioSystemSim;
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
    // Restored from maximized, it takes back its start geometry, which the
    // platform applies a moment after it is asked to.
    const QSize start = main->normalGeometry().size();
    main->showNormal();
    if (!QTest::qWaitForWindowExposed(main)
        || !QTest::qWaitFor([main, start] { return main->size() == start; }, 10000)) {
        qWarning() << "restored to" << main->size() << "not" << start;
        delete main;
        return nullptr;
    }
    return main;
}

// Relvane started in language from a folder of its own, its dialogs
// answered, shown at its start geometry; main is null where it failed.
struct Started
{
    TempFolder folder;
    ScriptedDialogs dialogs;
    QScopedPointer<MainWindow> main;

    explicit Started(const QString &language) : main(startShown(folder, language)) {}
};

// The clipping check's findings in window, less two it makes of what reads
// whole: a header title that its header wraps onto lines it has the room for
// (the event log's "Signal, dB", designed to wrap in its 60-pixel header), and
// the row numbers that the packet log's row header draws in no colour.
QStringList seenFaults(QWidget *window)
{
    QStringList faults = corvalde::testing::shownWindowFaults(window);
    for (const QHeaderView *h : window->findChildren<QHeaderView *>()) {
        const QWidget *view = h->parentWidget();
        if (!view || !h->model() || !h->isVisible())
            continue;
        const bool blank = h->styleSheet().contains(QLatin1String("color: transparent"));
        const bool wraps = h->orientation() == Qt::Horizontal && (h->defaultAlignment() & Qt::TextWordWrap);
        const int margin = h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        for (int section = 0; section < h->count(); ++section) {
            const QString text = h->model()->headerData(section, h->orientation()).toString();
            bool whole = blank;
            if (wraps) {
                const QRect room(0, 0, h->sectionSize(section) - 2 * margin, h->height() - 2 * margin);
                whole = room.contains(h->fontMetrics().boundingRect(room, Qt::AlignCenter | Qt::TextWordWrap, text));
            }
            const QString finding = QStringLiteral("QHeaderView in %1 section %2: \"%3\" (")
                                        .arg(view->objectName()).arg(section).arg(text);
            if (whole) {
                faults.erase(std::remove_if(faults.begin(), faults.end(),
                                            [&](const QString &f) { return f.startsWith(finding); }),
                             faults.end());
            }
        }
    }
    return faults;
}

// The port panel as the window shows a simulator's link: its long port path and rate.
void showSimulatorPort(MainWindow *main)
{
    main->findChild<QLabel *>(QStringLiteral("Label_Port"))
        ->setText(QStringLiteral("<b>/tmp/corvalde-ports/radio-f22fad</b>"));
    main->findChild<QLabel *>(QStringLiteral("Label_Baudrate"))->setText(QStringLiteral("<b>57600</b>"));
}

// A path of length characters in base for a file whose name, suffix
// included, is name characters long, one word: the folders between, Russian
// words with blanks and words joined by "-", fill up the rest.
QString pathOfLength(const QString &base, int length, int name, const QString &suffix)
{
    const QStringList folders = {QStringLiteral("Журналы событий"), QStringLiteral("event-logs"),
                                 QStringLiteral("Объект Северный корпус"), QStringLiteral("relay-blocks"),
                                 QStringLiteral("Проверка декабрь")};
    const QString word = QStringLiteral("relay_block_event_log_saved_on_site_by_a_new_user_on_december_17_");
    QString file;
    while (file.size() < name - suffix.size())
        file += word;
    file = file.left(name - suffix.size()) + suffix;
    QString folder = base;
    // No room for a folder of its own: the name takes the one character.
    if (length - name - 1 - folder.size() == 1)
        file.prepend(QLatin1Char('1'));
    for (int k = 0;; ++k) {
        const int left = length - file.size() - 1 - folder.size();
        if (left <= 0)
            break;
        QString segment = folders.at(k % folders.size());
        // The last folder fills what is left exactly.
        if (segment.size() + 2 >= left) {
            segment = segment.left(left - 1);
            while (segment.size() < left - 1)
                segment += QLatin1Char('1');
            if (segment.endsWith(QLatin1Char(' ')))
                segment.back() = QLatin1Char('1');
        }
        folder += QLatin1Char('/') + segment;
    }
    return folder + QLatin1Char('/') + file;
}

// The text of the tooltip the status list shows over item, as its user
// points at it, without the invisible marks it may break its lines at; a
// tooltip larger than the screen, or whose label cuts its text, is told as
// such.
QString shownToolTip(QListWidget *list, QListWidgetItem *item)
{
    const QPoint at = list->visualItemRect(item).center();
    QHelpEvent help(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(list->viewport(), &help);
    QLabel *tip = nullptr;
    (void)QTest::qWaitFor([&tip] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->inherits("QTipLabel") && w->isVisible())
                tip = static_cast<QLabel *>(w);
        }
        return tip != nullptr;
    }, 2000);
    if (!tip)
        return QStringLiteral("(none)");
    QString text = tip->text();
    text.remove(QChar(0x200B));
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    // The plain text as the label sets it in its room, wrapped where it wraps.
    const QRect room = tip->contentsRect().adjusted(tip->margin(), tip->margin(), -tip->margin(), -tip->margin());
    const QRect needs = tip->fontMetrics().boundingRect(
        room, int(tip->alignment()) | (tip->wordWrap() ? Qt::TextWordWrap : 0), tip->text());
    // Qt places a tip within the screen where its size allows (the offscreen
    // platform gives it a frame no real one has): its size tells.
    if (tip->width() > available.width() || tip->height() > available.height())
        text = QStringLiteral("%1, %2x%3 in a screen of %4x%5")
                   .arg(text).arg(tip->width()).arg(tip->height()).arg(available.width()).arg(available.height());
    else if (!room.contains(needs))
        text += QStringLiteral(", needs %1x%2 in a tip of %3x%4")
                    .arg(needs.width()).arg(needs.height()).arg(room.width()).arg(room.height());
    QToolTip::hideText();
    // Hidden a moment later, and then deleted: the next message's tooltip is a new showing.
    const QPointer<QLabel> shown(tip);
    if (!QTest::qWaitFor([shown] { return !shown || !shown->isVisible(); }, 2000))
        text += QStringLiteral(", not hidden");
    return text;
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
            // The middle column's other pages, as the maximized window shows them.
            for (const char *page : {"tabLogEvents", "tabLogger"})
                QTest::addRow("MainWindow %s %s", page, language)
                    << QStringLiteral("MainWindow %1").arg(QLatin1String(page)) << QString::fromLatin1(language);
            QTest::addRow("FormChoiceCoordinator with a port %s", language) << QStringLiteral("port row")
                                                                      << QString::fromLatin1(language);
            QTest::addRow("FormChoiceCoordinator with two ports %s", language) << QStringLiteral("two ports")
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
        const bool twoPorts = window == QLatin1String("two ports");
        // Two ports as a user has them: the coordinator's, and one without it.
        QScopedPointer<RadioSystemSim> sim;
        // The simulator answers from this thread, busy with the windows: the
        // choice's own links get the room a test's link has on a loaded
        // machine, lest a late answer leave the coordinator not found.
        const auto restore = qScopeGuard(
            [] { Transmitter::Set_Default_Intervals(Transmitter::kAnswerInterval, Transmitter::kSendInterval); });
        if (twoPorts) {
            Transmitter::Set_Default_Intervals(kLoadedAnswerTimeout, Transmitter::kSendInterval);
            sim.reset(new RadioSystemSim);
            QString error;
            QVERIFY2(sim->start(&error), qPrintable(error));
        }
        if (portRow || twoPorts) {
            QStringList ports{folder.filePath(QStringLiteral("no-such-port"))};
            if (sim)
                ports.prepend(sim->portPath());
            qputenv(corvalde::kExtraPortsVariable, ports.join(QLatin1Char(':')).toLocal8Bit());
        }
        const auto unset = qScopeGuard([] { qunsetenv(corvalde::kExtraPortsVariable); });
        Arguments args({QStringLiteral("Relvane"), language});
        QScopedPointer<MainWindow> main(new MainWindow(folder.path(), args.argc(), args.argv()));
        const QString className = portRow || twoPorts ? QStringLiteral("FormChoiceCoordinator")
                                                      : window.section(QLatin1Char(' '), 0, 0);
        QWidget *shown = nullptr;
        if (className == QLatin1String("MainWindow")) {
            // Maximized as on the laptop: the offscreen platform would take its own screen.
            main->showNormal();
            QVERIFY(QTest::qWaitForWindowExposed(main.data()));
            const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
            const QRect inner = main->geometry();
            const QRect outer = main->frameGeometry();
            main->setGeometry(available.adjusted(inner.left() - outer.left(), inner.top() - outer.top(),
                                                 inner.right() - outer.right(), inner.bottom() - outer.bottom()));
            shown = main.data();
            const QString page = window.section(QLatin1Char(' '), 1);
            if (!page.isEmpty()) {
                auto *tabs = main->Get_Central()->findChild<QTabWidget *>(QStringLiteral("tabWidget"));
                QVERIFY(tabs);
                tabs->setCurrentWidget(tabs->findChild<QWidget *>(page));
                QCOMPARE(tabs->currentWidget()->objectName(), page);
            }
        }
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (!shown && w->metaObject()->className() == className)
                shown = w;
        }
        if (portRow) {
            // A row in each of its looks: connected, its check box beside the
            // connect button; and not, the connect button beside the firmware
            // button; the connect button at either text.
            QVERIFY(shown);
            QTRY_VERIFY(shown->findChild<QWidget *>(QStringLiteral("cellWidget")));
            QVERIFY(QTest::qWaitForWindowExposed(shown));
            const auto text = [](const char *source) {
                return QCoreApplication::translate("FormChoiceCoordinator", source);
            };
            for (const char *connect : {" Connect ", " Disconnect "}) {
                for (const bool connected : {true, false}) {
                    for (QWidget *cell : shown->findChildren<QWidget *>(QStringLiteral("cellWidget"))) {
                        cell->show();
                        cell->findChild<QPushButton *>(QStringLiteral("connectButton"))->setText(text(connect));
                        cell->findChild<QWidget *>(QStringLiteral("checkBox"))->setVisible(connected);
                        cell->findChild<QWidget *>(QStringLiteral("firmwareButton"))->setVisible(!connected);
                    }
                    const QStringList faults = seenFaults(shown);
                    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));
                }
            }
            return;
        }
        if (twoPorts) {
            // Found, the coordinator's row is selected and the window hides;
            // the menu shows it again, each row with the controls of its state.
            QVERIFY(shown);
            auto *table = shown->findChild<QTableWidget *>(QStringLiteral("tableWidget"));
            QVERIFY(table);
            QTRY_VERIFY_WITH_TIMEOUT(table->rowCount() >= 2 && !shown->isVisible(), 60000);
            const auto settled = [table] {
                for (int r = 0; r < table->rowCount(); ++r) {
                    const QWidget *controls = table->cellWidget(r, 6);
                    if (!controls || controls->isHidden())
                        return false;
                }
                return true;
            };
            QTRY_VERIFY_WITH_TIMEOUT(settled(), 30000);
            shown->show();
        }
        QScopedPointer<Loading> loading;
        if (!shown && window == QLatin1String("Loading")) {
            loading.reset(new Loading(main.data()));
            shown = loading.data();
        }
        QVERIFY2(shown, qPrintable(window));
        const QStringList faults = seenFaults(shown);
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
        const Started started(language);
        MainWindow *main = started.main.data();
        QVERIFY(main);
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        // The designed width at least, wider where the pages want it.
        QVERIFY(main->width() >= qMin(1024, available.width() - corvalde::kFrameAllowanceWidth));
        QVERIFY(main->height() < 807);
        QStringList faults = corvalde::testing::shownWindowFaults(main);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));
        QVERIFY(available.contains(main->frameGeometry()));

        // At the least width the layout gives, each page in turn: every tab title whole.
        main->resize(main->minimumSizeHint().width(), main->height());
        auto *tabs = main->Get_Central()->findChild<QTabWidget *>(QStringLiteral("tabWidget"));
        QVERIFY(tabs);
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            for (const QString &fault : corvalde::testing::shownWindowFaults(main)) {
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

    // At the start geometry each page reads whole, as a user first sees it:
    // the packet log with the traffic of a start (its controls, the times,
    // requests and answers), the event log with the event column in view,
    // and wholly in view where the screen left the window room.
    void everyPageAtStartGeometry_data() { startGeometryFits_data(); }

    void everyPageAtStartGeometry()
    {
        QFETCH(QString, language);
        const Started started(language);
        MainWindow *main = started.main.data();
        QVERIFY(main);
        Central_Main_Widget *central = main->Get_Central();
        auto *events = central->findChild<QTableView *>(QStringLiteral("tableViewLogEvents"));
        QVERIFY(events);
        QTRY_VERIFY(events->model() && events->model()->columnCount() > 15);
        const QDateTime now = QDateTime::currentDateTime();
        const QByteArray periodic = QByteArray::fromHex("c18601000105 2be8");
        central->sl_RequestInLog(now, periodic, true);
        central->sl_AnswerInLog(now, QByteArray::fromHex("c28601000800501421160301 0a1b"), true);
        central->sl_RequestInLog(now, QByteArray::fromHex("c18601000207 2a91f3"), false);
        central->sl_AnswerInLog(now, QByteArray::fromHex("c2860100070020") + QByteArray(32, '\xc8') + QByteArray(2, '\x5d'), false);
        central->sl_RequestInLog(now, periodic, true);
        central->sl_AnswerInLog(now, QByteArray(), true);

        auto *tabs = central->findChild<QTabWidget *>(QStringLiteral("tabWidget"));
        QVERIFY(tabs);
        QStringList faults;
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            for (const QString &fault : seenFaults(main))
                faults += tabs->tabText(i) + QLatin1String(": ") + fault;
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));

        tabs->setCurrentWidget(central->findChild<QWidget *>(QStringLiteral("tabLogEvents")));
        QCoreApplication::processEvents();
        const QHeaderView *header = events->horizontalHeader();
        const int eventColumn = 15;
        const int begins = header->sectionViewportPosition(eventColumn);
        const int ends = begins + header->sectionSize(eventColumn);
        const int view = events->viewport()->width();
        QVERIFY2(begins >= 0 && begins < view, qPrintable(QStringLiteral("begins at %1 of %2").arg(begins).arg(view)));
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        if (main->frameGeometry().width() + corvalde::kFrameAllowanceWidth < available.width())
            QVERIFY2(ends <= view, qPrintable(QStringLiteral("ends at %1 of %2").arg(ends).arg(view)));
    }

    // The port panel reads the port of a simulator, a long path, whole, its
    // text clear of the panel's edges.
    void portPanelFits_data() { startGeometryFits_data(); }

    void portPanelFits()
    {
        QFETCH(QString, language);
        const Started started(language);
        MainWindow *main = started.main.data();
        QVERIFY(main);
        showSimulatorPort(main);
        const QStringList faults = seenFaults(main);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));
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
        const Started started(language);
        MainWindow *main = started.main.data();
        QVERIFY(main);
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
        const Started started(language);
        MainWindow *main = started.main.data();
        QVERIFY(main);
        main->sl_Show_Info_In_StatusBar(QStringLiteral("C_L_E_A_R"), 0);
        if (before)
            main->sl_Show_Info_In_StatusBar(QCoreApplication::translate("MainWindow", "Reading log of events is in progress..."), 2);
        const QString text = QCoreApplication::translate("MainWindow", message.toLatin1().constData());
        QVERIFY(language == QLatin1String("ENG") || text != message);
        main->sl_Show_Info_In_StatusBar(text, 0);
        QListWidget *list = main->Get_List_Status();
        QCOMPARE(list->count(), before + 1);
        list->scrollToItem(list->item(before));
        const QStringList faults = corvalde::testing::shownWindowFaults(main);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));
    }

    // At the start geometry, after a read of the event log, the columns up to
    // the event's text read whole in the table's view, at their own widths:
    // their header titles and their cells.
    void eventColumnsAfterARead_data() { startGeometryFits_data(); }

    void eventColumnsAfterARead()
    {
        QFETCH(QString, language);
        RadioSystemSim sim;
        sim.presentRelayBlock();
        QString error;
        QVERIFY2(sim.start(&error), qPrintable(error));
        Link_Thread link;
        const auto unlink = qScopeGuard([&link] { link = Link_Thread(); });
        const Started started(language);
        MainWindow *main = started.main.data();
        QVERIFY(main);
        QVERIFY(openRelayLink(link, sim.portPath(), 5));
        {
            QSignalSpy adopted(main, &MainWindow::sig_Sequence_Finished);
            main->sl_SET_TRANSMITTER(link.thread, link.transmitter);
            QVERIFY(adopted.wait(60000));
        }
        auto *readLog = main->findChild<QAction *>(QStringLiteral("actionReadLog"));
        QVERIFY(readLog);
        QTRY_VERIFY_WITH_TIMEOUT(!main->Is_Sequence_Running() && readLog->isEnabled(), 60000);
        Central_Main_Widget *central = main->Get_Central();
        auto *tabs = central->findChild<QTabWidget *>(QStringLiteral("tabWidget"));
        auto *events = central->findChild<QTableView *>(QStringLiteral("tableViewLogEvents"));
        QVERIFY(tabs && events);
        {
            // Opening the page reads the log.
            QSignalSpy read(main, &MainWindow::sig_Sequence_Finished);
            tabs->setCurrentWidget(central->findChild<QWidget *>(QStringLiteral("tabLogEvents")));
            QVERIFY(read.wait(60000));
        }
        QTRY_VERIFY_WITH_TIMEOUT(events->model() && events->model()->rowCount() > 0, 10000);
        QCOMPARE(main->size(), main->normalGeometry().size());

        // The clipping check takes a cell's text on one line; at these widths
        // the longer texts wrap, their rows as high as they need: the cells
        // are measured wrapped below.
        QStringList faults;
        for (const QString &fault : seenFaults(main)) {
            if (fault.contains(QLatin1String("tableViewLogEvents"))
                && !fault.startsWith(QLatin1String("tableViewLogEvents cell ")))
                faults += fault;
        }
        const QHeaderView *header = events->horizontalHeader();
        const int view = events->viewport()->width();
        const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        const int widths[] = {106, 102, 63, 63, 160};
        const QFontMetrics cellMetrics(events->font());
        const int cellMargin = events->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, events) + 1;
        for (int k = 0; k < 5; ++k) {
            const int column = 11 + k;
            const QString title = events->model()->headerData(column, Qt::Horizontal).toString();
            const int begins = header->sectionViewportPosition(column);
            const int size = header->sectionSize(column);
            if (events->isColumnHidden(column) || size != widths[k])
                faults += QStringLiteral("\"%1\" %2 wide, not %3").arg(title).arg(size).arg(widths[k]);
            if (begins < 0 || begins + size > view)
                faults += QStringLiteral("\"%1\" from %2 to %3 in a view of %4").arg(title).arg(begins).arg(begins + size).arg(view);
            const QRect room(0, 0, size - 2 * margin, header->height() - 2 * margin);
            if (!room.contains(header->fontMetrics().boundingRect(room, Qt::AlignCenter | Qt::TextWordWrap, title)))
                faults += QStringLiteral("title \"%1\" larger than its section").arg(title);
            for (int row = 0; row < events->model()->rowCount(); ++row) {
                const QModelIndex index = events->model()->index(row, column);
                const QString text = index.data().toString();
                const QRect cell = events->visualRect(index);
                const int room = cell.width() - 2 * cellMargin;
                const QRect needs =
                    cellMetrics.boundingRect(QRect(0, 0, room, 1 << 20), Qt::AlignCenter | Qt::TextWordWrap, text);
                if (needs.width() > room || needs.height() > cell.height())
                    faults += QStringLiteral("row %1 \"%2\" needs %3x%4 in a cell of %5x%6")
                                  .arg(row).arg(text).arg(needs.width()).arg(needs.height())
                                  .arg(cell.width()).arg(cell.height());
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));
    }

    // At the start geometry, the messages of the file commands read whole in
    // the status panel with their long paths, the panel growing to the lines
    // they need, each message also whole in its tooltip; the window keeps its
    // size within the screen. Paths of 60 to 200 characters, folders of
    // Russian words and a file name of one word up to twice the panel's width.
    void pathMessagesReadWhole_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("name");
        struct Case
        {
            const char *command;
            int length;
            int name;
        };
        const Case cases[] = {
            {"save log", 60, 14},
            {"save log", 120, 60},
            {"save log", 200, 60},
            {"save log", 200, 120},
            {"load log", 200, 60},
            {"save configuration", 200, 60},
            {"firmware", 200, 60},
        };
        for (const char *language : {"RU", "ENG"}) {
            for (const Case &c : cases)
                QTest::addRow("%s, %s, %d characters, a name of %d", language, c.command, c.length, c.name)
                    << QString::fromLatin1(language) << QString::fromLatin1(c.command) << c.length << c.name;
        }
    }

    void pathMessagesReadWhole()
    {
        QFETCH(QString, language);
        QFETCH(QString, command);
        QFETCH(int, length);
        QFETCH(int, name);
        Started started(language);
        MainWindow *main = started.main.data();
        QVERIFY(main);
        showSimulatorPort(main);
        const QSize size = main->size();
        QTemporaryDir documents(QDir::tempPath() + QStringLiteral("/l-XXXXXX"));
        QVERIFY(documents.isValid());
        const QString suffix = command == QLatin1String("save configuration") ? QStringLiteral(".config")
                               : command == QLatin1String("firmware")         ? QStringLiteral(".crypt")
                                                                              : QStringLiteral(".db");
        if (documents.path().size() + 1 + name > length)
            QSKIP(qPrintable(QStringLiteral("the temporary folder %1 is too deep for the path").arg(documents.path())));
        const QString path = pathOfLength(documents.path(), length, name, suffix);
        QCOMPARE(path.size(), length);
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));

        // Every message's own text in the window's language: in Russian, none left in English.
        bool untranslated = false;
        const auto translated = [&](const char *context, const char *text) {
            const QString shown = QCoreApplication::translate(context, text);
            untranslated |= language != QLatin1String("ENG") && shown == QLatin1String(text);
            return shown;
        };
        QStringList expected;
        if (command == QLatin1String("save log") || command == QLatin1String("load log")) {
            started.dialogs.pushFileName(path);
            main->sl_SaveLogInFile();
            expected = QStringList{translated("DataBase", "The log of events WAS SUCCESSFULLY written to the file")
                                   + QStringLiteral(" : ") + path};
            QTRY_COMPARE_WITH_TIMEOUT(statusTexts(*main), expected, 10000);
            QVERIFY(QFile::exists(path));
        }
        if (command == QLatin1String("load log")) {
            started.dialogs.pushFileName(path);
            main->sl_LoadLogFromFile();
            expected = QStringList{translated("MainWindow", "The log of events WAS SUCCESSFULLY read from the file")
                                   + QStringLiteral(" : ") + path};
        } else if (command == QLatin1String("save configuration")) {
            started.dialogs.pushFileName(path);
            main->sl_SaveAllDataInFile();
            expected = QStringList{translated("MainWindow", "The configuration WAS SUCCESSFULLY written to the file"),
                                   QStringLiteral("(") + path + QStringLiteral(")")};
        } else if (command == QLatin1String("firmware")) {
            // As the firmware dialog reports a failed image, on a line of its own.
            expected = QStringList{translated("Loading", "ERROR PROGRAMMING firmware") + QLatin1Char('\n') + path};
            main->sl_Show_Info_In_StatusBar(QStringLiteral("C_L_E_A_R"), 0);
            main->sl_Show_Info_In_StatusBar(expected.first(), 1);
        }
        QTRY_COMPARE_WITH_TIMEOUT(statusTexts(*main), expected, 10000);
        QVERIFY(!untranslated);

        QStringList faults = corvalde::testing::shownWindowFaults(main);
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        if (main->size() != size || !available.contains(main->frameGeometry()))
            faults += QStringLiteral("window %1x%2 at %3,%4, was %5x%6, in a screen of %7x%8")
                          .arg(main->frameGeometry().width()).arg(main->frameGeometry().height())
                          .arg(main->frameGeometry().x()).arg(main->frameGeometry().y())
                          .arg(size.width()).arg(size.height())
                          .arg(available.width()).arg(available.height());
        QListWidget *list = main->Get_List_Status();
        QCoreApplication::processEvents();
        if (list->count() == 1 && list->verticalScrollBar()->maximum() > 0)
            faults += QStringLiteral("scroll arrows shown, %1 pixels to scroll").arg(list->verticalScrollBar()->maximum());
        for (int i = 0; i < list->count(); ++i) {
            QListWidgetItem *item = list->item(i);
            list->scrollToItem(item);
            const QRect shown = list->visualItemRect(item);
            if (!list->viewport()->rect().contains(shown))
                faults += QStringLiteral("message %1 at %2,%3 %4x%5 in a view of %6x%7")
                              .arg(i).arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height())
                              .arg(list->viewport()->width()).arg(list->viewport()->height());
            const QString tip = shownToolTip(list, item);
            if (tip != item->text())
                faults += QStringLiteral("message %1 has the tooltip \"%2\"").arg(i).arg(tip);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1String("; "))));
    }
};

CORVALDE_PROGRAM_TEST_MAIN(TestRelvaneScreen, Set_Application_Font)
#include "tst_relvane_screen.moc"
