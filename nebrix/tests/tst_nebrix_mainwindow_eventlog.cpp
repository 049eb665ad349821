/*
 * Checks the event log page of a MainWindow: filtering through its dialog, reading from a
 * simulated device, detaching the table and saving to a file. The window starts with a provisional
 * model and gets the one of its database later, so the tests wait for that change before they
 * touch the page. The model lives in another thread and the worker object Waiting passes requests
 * on by signals; results are therefore polled for, and the model is asked in its own thread. The
 * saving tests fill the database with a known log, put a filter in force and compare the written
 * file with a stored one.
 */
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

#include <functional>
#include <memory>

#include "nebrix/data/database.h"
#include "nebrix/data/loglistdata.h"
#include "nebrix/data/modelfortableview.h"
#include "nebrix/tests/csv_fixture.h"
#include "nebrix/tests/db_fixture.h"
#include "nebrix/ui/filterbynameevent.h"
#include "nebrix/ui/mainwindow.h"
#include "nebrix/ui/waiting.h"
#include "nebrix/ui/widgets/circledateedit.h"
#include "nebrix/ui/widgets/circletimeedit.h"
#include "testing/sim/fog/foggeneratorsim.h"
#include "testing/support/diskfaults.h"
#include "testing/support/scripteddialogs.h"
#include "testing/support/signalwait.h"
#include "testing/support/tempfolder.h"
#include "testing/support/timezone.h"
#include "testing/support/testmain.h"
#include "window_fixture.h"

using namespace csv_fixture;
using corvalde::Dialogs;
using corvalde::sim::FogGeneratorLogic;
using corvalde::sim::FogGeneratorSim;
using corvalde::testing::ReadOnlyFolder;
using corvalde::testing::ScriptedDialogs;
using corvalde::testing::TempFolder;
using corvalde::testing::readFixture;
using corvalde::testing::settle;
using corvalde::testing::waitUntil;
using window_fixture::child;

namespace {

// The command byte by which the simulator counts log readings.
constexpr quint8 kLogRead = 0x15;
const QString kNoFilter = QStringLiteral("Фильтры данных не установлены");
const QString kFiltered = QStringLiteral("Применяются фильтры данных");
const QString kLogTitle = QStringLiteral("Журнал событий");
// The user's filter as the model holds it, with its own hiding of codes 96 to 107.
const QString kInForce = QStringLiteral("((Code_Event < 96) OR (Code_Event > 107)) AND ") + kFilter;

// What the user sets in the filter dialog.
struct Choice
{
    // An empty list leaves the check boxes alone. Each time filter is switched on by its begin
    // value alone, so its end value has to be set along with it; a default Choice touches nothing
    // in the dialog.
    QList<int> codes;
    QDateTime begin; // date-time filter when valid
    QDateTime end;
    QTime dailyBegin; // daily filter when valid
    QTime dailyEnd;
};

} // namespace

// Lets QtTest carry a Choice through addColumn and QFETCH. The macro has to stand at global scope,
// outside the unnamed namespace that holds the type.
Q_DECLARE_METATYPE(Choice)

class TestNebrixMainWindowEventLog : public QObject, private window_fixture::TestPlace
{
    Q_OBJECT

    std::unique_ptr<FogGeneratorSim> sim;
    // Owns the window, and with it the worker and the filter dialog that the helpers below look
    // up. Their pointers end with it in cleanup.
    std::unique_ptr<MainWindow> window;
    // The model the window had when its constructor returned, kept just for comparison: once
    // getLogModel() gives another pointer, the database's model has arrived. It may be gone by
    // then and must not be dereferenced.
    ModelForTableView *firstModel = nullptr;
    // Holds the time zone set by a test until cleanup restores the former one.
    corvalde::testing::TimeZoneScope zones;

    // The settings and the extra port are written before the window is built, as its constructor
    // starts with them. firstModel is taken straight afterwards, before the event loop can deliver
    // the database's model.
    MainWindow *makeWindow(const QString &port = QString(), const char *filter = "ffff")
    {
        folder->writeFile(QStringLiteral("Setting.cfg"), window_fixture::settingFile(port, filter, filter));
        qputenv("CORVALDE_EXTRA_PORTS", port.toUtf8());
        window = std::make_unique<MainWindow>(StartArguments(), 1); // the stand-alone window
        firstModel = window->getLogModel();
        return window.get();
    }
    // The window with the table model of its database in the view.
    MainWindow *windowWithModel()
    {
        MainWindow *w = makeWindow();
        // Running the event loop here is what lets the model arrive. Without it qFatal ends the
        // program, since none of the later checks would mean anything on the provisional model.
        if (!waitUntil([w, this] { return w->getLogModel() != firstModel; }, 10000))
            qFatal("no log model");
        return w;
    }
    // Returns a window that has finished its first exchange with the device. The events are put
    // into the simulator before it starts, so the log is complete whenever the first reading
    // comes.
    MainWindow *connectToSim(const QList<FogGeneratorLogic::Event> &events)
    {
        sim = std::make_unique<FogGeneratorSim>();
        sim->logic().setEvents(events);
        QString error;
        if (!sim->start(&error))
            qFatal("%s", qPrintable(error));
        MainWindow *w = makeWindow(sim->portPath(), "0");
        w->show();
        Waiting *busy = waiting();
        // Four things have to hold together: the database's model is in place, the worker is idle,
        // and the device's name and time have been read. The time matters because the tab does not
        // start a reading while its label still shows dashes.
        const bool ready = waitUntil(
            [w, busy, this] {
                return w->getLogModel() != firstModel && !busy->isBusy()
                    && child<QLabel>(w, "labelNameDevice")->text() != QStringLiteral("----------")
                    && !child<QLabel>(w, "labelDeviceTime")->text().contains(QLatin1String("---"));
            },
            10000);
        if (!ready)
            qFatal("the window did not connect to the simulator");
        return w;
    }

    // Looked up anew at each call as a child of the current window, so no pointer outlives a
    // window.
    Waiting *waiting() const { return window->findChild<Waiting *>(); }
    QTableView *view() const { return child<QTableView>(window.get(), "tableViewLog"); }
    QString rowCountText() const { return child<QLabel>(window.get(), "labelRowCountTable")->text(); }
    QLabel *filterStatus() const { return child<QLabel>(window.get(), "labelFilterStatus"); }
    // The model's filter and row count, read in its thread.
    QPair<QString, int> modelState() const
    {
        QPair<QString, int> out;
        ModelForTableView *m = window->getLogModel();
        // The blocking call returns after the lambda has run, which is why it may write to the
        // local out by reference. It needs the model to live in a thread other than the caller's;
        // within one thread such a call would wait for itself.
        QMetaObject::invokeMethod(m, [&out, m] { out = qMakePair(m->filter(), m->rowCount()); },
                                  Qt::BlockingQueuedConnection);
        return out;
    }
    // Finds the box by the event's display name, taken from LogListData as the dialog's texts are.
    // A code without a box ends the program, because a skipped choice would make a filter test
    // compare the wrong thing.
    QCheckBox *eventBox(int code) const
    {
        const QString name = LogListData().getEventName(quint16(code));
        for (QCheckBox *b : window->getFilterDialog()->findChildren<QCheckBox *>())
            if (b->text() == name)
                return b;
        qFatal("no check box for %d", code);
        return nullptr;
    }
    template <class T> T *inFilter(const char *name) const { return child<T>(window->getFilterDialog(), name); }
    void choose(const Choice &c)
    {
        // The codes are added to whatever is already checked; a fresh window starts with none.
        for (int code : c.codes)
            eventBox(code)->setChecked(true);
        if (c.begin.isValid()) {
            // click() sends the clicked signal as a user's press does, which setChecked() would
            // not. It also toggles, so it switches the filter on just because the box was off
            // before.
            inFilter<QCheckBox>("checkBoxActivateDateTimeFilter")->click();
            inFilter<circleDateEdit>("beginDateEdit")->setDate(c.begin.date());
            // The time field gets the full date and time, not the time alone, so it agrees with
            // the date field set before it.
            inFilter<CircleTimeEdit>("beginTimeEdit")->setDateTime(c.begin);
            inFilter<circleDateEdit>("endDateEdit")->setDate(c.end.date());
            inFilter<CircleTimeEdit>("endTimeEdit")->setDateTime(c.end);
        }
        if (c.dailyBegin.isValid()) {
            inFilter<QCheckBox>("checkBoxActivateTimeFilter")->click();
            // The field takes a date and time, so today's date is added. The daily filter uses the
            // seconds since midnight, and the date does not show up in the expected text.
            inFilter<CircleTimeEdit>("dailyBeginTimeEdit")->setDateTime(QDateTime(QDate::currentDate(), c.dailyBegin));
            inFilter<CircleTimeEdit>("dailyEndTimeEdit")->setDateTime(QDateTime(QDate::currentDate(), c.dailyEnd));
        }
    }
    // The golden log in the window's database, the user's filter of it in force.
    void fillAndFilter()
    {
        // Sends the records the way a finished reading does, through the worker's signal, so no
        // device is needed to fill the table.
        emit waiting()->sig_insertDataToTable(goldenLog());
        const QString file = DataBase(1).filePath();
        // The rows are written outside this call, so the database file itself is polled until all
        // 6 are in. Filtering earlier could count a part of them.
        QVERIFY(waitUntil([&] {
            return readColumn(file, QStringLiteral("SELECT COUNT(*) FROM EventLog")).value(0).toInt() == 6;
        }));
        for (int code : {10, 41})
            eventBox(code)->setChecked(true);
        window->sl_RunFilter();
        // The codes 10 and 41 leave 3 of the 6 rows. The model puts its own condition on codes 96
        // to 107 in front of the user's filter, and this is the text the later checks expect back
        // unchanged.
        QCOMPARE(modelState(), qMakePair(kInForce, 3));
        QCOMPARE(rowCountText(), QStringLiteral("Количество строк в журнале - 3"));
        QCOMPARE(filterStatus()->text(), kFiltered);
    }
    void showGoldenHeader()
    {
        const LogFileHeader h = goldenHeader();
        // The file's header is collected from the window's title and labels, so these are set to
        // the stored file's values by hand. Nothing here passes through a device.
        window->setWindowTitle(h.title);
        // Pairs each label's object name with the header field it shows; a name that does not
        // exist in the window would make the lookup fail.
        const QList<QPair<const char *, QString>> labels = {
            {"labelDeviceTime", h.deviceTime},
            {"labelNameDevice", h.deviceName},
            {"labelVersionHardware", h.hardwareVersion},
            {"labelVersionFirmware", h.firmwareVersion},
            {"labelControlSerNumber", h.controlSerialNumber},
            {"labelControlProductDate", h.controlProductDate},
            {"labelCodeLiquid", h.liquidCode},
            {"labelSizeBottle", h.fullVolume},
            {"labelUsedLiquid", h.remainder},
            {"labelConsumSerNumber", h.consumableSerialNumber},
            {"labelConsumProductDate", h.consumableProductDate},
        };
        for (const auto &l : labels)
            child<QLabel>(window.get(), l.first)->setText(l.second);
    }
    // Saves through the button with name chosen; the outcome message's text.
    QString saveAs(const QString &name)
    {
        // Emptied first, so that a message from an earlier step cannot be taken for the outcome of
        // this saving.
        dialogs->clear();
        dialogs->pushFileName(name);
        window->on_pushButtonSaveLog_clicked();
        // The outcome comes after the slot has returned. The file question is recorded first, so
        // the wait goes on until the last entry is a message; after 10 s an empty text is
        // returned, which fails the caller's comparison.
        if (!waitUntil([this] { return !dialogs->asked().isEmpty() && dialogs->asked().last().kind == "message"; },
                       10000))
            return QString();
        return dialogs->asked().last().text;
    }

private slots:
    void initTestCase()
    {
        registerDataTypes();
    }
    void init()
    {
        QVERIFY(enterPlace());
    }
    void cleanup()
    {
        // Window before simulator before place, as each is in use by the one dropped ahead of it.
        // QtTest also calls this after a failed test, so the time zone is put back in that case
        // too.
        window.reset();
        sim.reset();
        leavePlace();
        zones.restore();
    }

    // ---- the filter ----

    void filterThroughTheDialog_data()
    {
        QTest::addColumn<Choice>("choice");
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QByteArray>("posix");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("filter");
        Choice daily;
        daily.dailyBegin = QTime(8, 0, 0);
        daily.dailyEnd = QTime(9, 30, 0);
        Choice codes = daily;
        codes.codes = {10, 41};
        Choice dates;
        // One pair of dates serves three rows with different zones. The expected text is the same
        // for them: what the user types counts as written and is not shifted by the computer's
        // zone.
        dates.begin = QDateTime(QDate(2020, 1, 1), QTime(0, 0, 0));
        dates.end = QDateTime(QDate(2020, 1, 2), QTime(0, 0, 0));
        // 1577836800 is midnight of 1 January 2020 in UTC, and the end is 86400 seconds later, one
        // day.
        const QString between = QStringLiteral("(UnixDateTime BETWEEN 1577836800 AND 1577923200)");
        // Seconds since midnight: 8:00 is 8 * 3600 = 28800 and 9:30 is 34200.
        QTest::newRow("daily") << daily << QByteArray("UTC") << QByteArray("UTC0") << 0
                               << QStringLiteral("(UnixTime BETWEEN 28800 AND 34200)");
        QTest::newRow("codes and daily")
            << codes << QByteArray("UTC") << QByteArray("UTC0") << 0
            << QStringLiteral("(Code_Event IN (10, 41)) AND (UnixTime BETWEEN 28800 AND 34200)");
        QTest::newRow("dates, UTC") << dates << QByteArray("UTC") << QByteArray("UTC0") << 0 << between;
        // The sign in these zone names is turned round: Etc/GMT-5 lies five hours east, so its
        // offset is +18000 seconds. The POSIX text "<+05>-5" follows the same rule.
        QTest::newRow("dates, five hours east")
            << dates << QByteArray("Etc/GMT-5") << QByteArray("<+05>-5") << 5 * 3600 << between;
        QTest::newRow("dates, five hours west")
            << dates << QByteArray("Etc/GMT+5") << QByteArray("<-05>5") << -5 * 3600 << between;
        // Running the dialog with nothing set still applies a filter, the empty one.
        QTest::newRow("nothing") << Choice() << QByteArray("UTC") << QByteArray("UTC0") << 0 << QString();
    }
    void filterThroughTheDialog()
    {
        QFETCH(Choice, choice);
        QFETCH(QByteArray, zone);
        QFETCH(QByteArray, posix);
        QFETCH(int, offset);
        QFETCH(QString, filter);
        // Set before the window is built, so that no part of it has worked with the former zone.
        QVERIFY(zones.use(zone, posix, offset));
        MainWindow *w = windowWithModel();
        QSignalSpy applied(waiting(), &Waiting::sig_applyFilter);
        bool shown = false;
        // The slot called below stays in the dialog until it closes, so the user's part is queued
        // first and runs inside the dialog's event loop. The flag shown proves afterwards that the
        // dialog was really visible when the choice was made.
        QTimer::singleShot(0, this, [&] {
            FilterByNameEvent *dlg = w->getFilterDialog();
            shown = waitUntil([dlg] { return dlg->isVisible(); }, 3000);
            choose(choice);
            inFilter<QPushButton>("pushButtonRunFilter")->click();
        });
        w->on_pushButtonSettingEventFilter_clicked();
        QVERIFY(shown);
        QCOMPARE(applied.count(), 1);
        QCOMPARE(applied.at(0).at(0).toString(), filter);
        QCOMPARE(filterStatus()->text(), filter.isEmpty() ? kNoFilter : kFiltered);
        QCOMPARE(filterStatus()->styleSheet(), filter.isEmpty() ? QStringLiteral("color: green")
                                                                : QStringLiteral("color: red"));
        // The database is empty in this test, so the count is 0 with any filter; what matters is
        // that the label is filled in again after the filter has run.
        QCOMPARE(rowCountText(), QStringLiteral("Количество строк в журнале - 0"));
        QCOMPARE(view()->model(), w->getLogModel());
        // isHidden() tells whether the label itself was hidden. The window is not shown in this
        // test, so isVisible() would be false for both labels.
        QCOMPARE(child<QLabel>(w, "label_NoSelection")->isHidden(), !filter.isEmpty());
        QCOMPARE(child<QLabel>(w, "label_SelectionEvents")->isHidden(), filter.isEmpty());

        // The reset drops it.
        applied.clear();
        w->on_pushButtonResetFilter_clicked();
        // Waits for the status text, since the answer to the reset may come later than the slot's
        // return.
        QTRY_COMPARE(filterStatus()->text(), kNoFilter);
        QCOMPARE(applied.count(), 1);
        QCOMPARE(applied.at(0).at(0).toString(), QString());
        QVERIFY(!child<QLabel>(w, "label_NoSelection")->isHidden());
        QVERIFY(child<QLabel>(w, "label_SelectionEvents")->isHidden());
        // The reset has to clear the dialog as well, or the next run of it would bring the dropped
        // codes back.
        QVERIFY(w->getFilterDialog()->getSelectedEventCodes().isEmpty());
        QCOMPARE(view()->model(), w->getLogModel());
    }

    void filterDialogLeftChangesNothing()
    {
        MainWindow *w = windowWithModel();
        QSignalSpy applied(waiting(), &Waiting::sig_applyFilter);
        QTimer::singleShot(0, this, [&] {
            waitUntil([w] { return w->getFilterDialog()->isVisible(); }, 3000);
            // A box is checked before the dialog is closed, so there is a change that could
            // wrongly be applied.
            eventBox(10)->setChecked(true);
            w->getFilterDialog()->close();
        });
        w->on_pushButtonSettingEventFilter_clicked();
        settle(100);
        QCOMPARE(applied.count(), 0);
        QVERIFY(!child<QLabel>(w, "label_NoSelection")->isHidden());
        QCOMPARE(view()->model(), w->getLogModel());
    }

    // ---- reading ----

    void firstVisitOfTheTabReads()
    {
        QList<FogGeneratorLogic::Event> events;
        // 192 records numbered from 1, each 60 seconds after the one before: the first at
        // 1700000000, the second at 1700000060. All carry 10 as the last value.
        for (int i = 0; i < 192; ++i)
            events.append({quint32(i + 1), 1700000000u + quint32(i) * 60, 0, 10});
        MainWindow *w = connectToSim(events);
        QVERIFY(waiting()->isLogNeverRead());
        QCOMPARE(sim->requestCount(kLogRead), 0);
        QTabWidget *tabs = child<QTabWidget>(w, "tabWidget");
        tabs->setCurrentIndex(1);
        // The tab at index 1 must not start a reading; the one at index 2 does.
        QCOMPARE(sim->requestCount(kLogRead), 0);
        tabs->setCurrentIndex(2); // runs the reading modally
        QTRY_COMPARE_WITH_TIMEOUT(rowCountText(), QStringLiteral("Количество строк в журнале - 192"), 10000);
        QVERIFY(!waiting()->isLogNeverRead());
        QCOMPARE(filterStatus()->text(), kNoFilter);
        QCOMPARE(filterStatus()->styleSheet(), QStringLiteral("color: green"));
        QCOMPARE(view()->model(), w->getLogModel());
        // The request count is taken once the worker is idle, so that a request still to come
        // cannot spoil the comparison after the second visit.
        QTRY_VERIFY(!waiting()->isBusy());
        const int reads = sim->requestCount(kLogRead);
        QCOMPARE(reads, 4);
        QVERIFY(dialogs->messageTexts().contains(QStringLiteral("Журнал событий успешно считан")));

        // Read once: later visits read nothing.
        tabs->setCurrentIndex(0);
        tabs->setCurrentIndex(2);
        settle(300);
        QCOMPARE(sim->requestCount(kLogRead), reads);
    }

    void noDeviceTimeNoReading()
    {
        MainWindow *w = windowWithModel();
        // Without a device the time label keeps its dashes, which is what holds the reading back.
        // The log also stays marked as never read, so a later visit with a device can still read
        // it.
        QCOMPARE(child<QLabel>(w, "labelDeviceTime")->text(), QStringLiteral("----------"));
        QSignalSpy deleted(waiting(), &Waiting::sig_deleteDataFromTable);
        child<QTabWidget>(w, "tabWidget")->setCurrentIndex(2);
        settle(100);
        QCOMPARE(deleted.count(), 0);
        QVERIFY(waiting()->isLogNeverRead());
        QCOMPARE(view()->model(), w->getLogModel());
    }

    // ---- the view and the labels ----

    void detachAndAttachKeepTheColumns()
    {
        MainWindow *w = windowWithModel();
        w->show();
        // Two widths unlike the defaults, so that a view that merely builds its columns anew would
        // be noticed.
        view()->setColumnWidth(6, 133);
        view()->setColumnWidth(4, 87);
        QList<int> widths;
        QList<bool> hidden;
        for (int c = 0; c < 9; ++c) {
            widths << view()->columnWidth(c);
            hidden << view()->isColumnHidden(c);
        }
        w->sl_setStatusLog(5, true);
        w->detachLogModel();
        QCOMPARE(view()->model(), nullptr);
        QCOMPARE(rowCountText(), QString());
        QCOMPARE(filterStatus()->text(), QString());
        // Attaches the model again and takes the number for the label from its argument: 7 is
        // shown although the database is empty. The 5 before the detaching must not reappear.
        w->sl_setStatusLog(7, true);
        QCOMPARE(view()->model(), w->getLogModel());
        for (int c = 0; c < 9; ++c) {
            QCOMPARE(view()->isColumnHidden(c), hidden.at(c));
            // The width of column 7 is not compared, but whether it is hidden is.
            if (c != 7)
                QCOMPARE(view()->columnWidth(c), widths.at(c));
        }
        QCOMPARE(view()->columnWidth(6), 133);
        QCOMPARE(rowCountText(), QStringLiteral("Количество строк в журнале - 7"));
        QCOMPARE(filterStatus()->text(), kFiltered);
        QCOMPARE(filterStatus()->styleSheet(), QStringLiteral("color: red"));
    }

    void messages_data()
    {
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<int>("boxes");
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("closeAfter");
        // The list is read as kind, title, text and an optional fourth item. The kind is matched
        // with its exact case, so "critical" falls back to the information icon.
        const int info = int(Dialogs::Icon::Information);
        QTest::newRow("critical") << QStringList{"Critical", "T", "X"} << 1 << int(Dialogs::Icon::Critical) << 0;
        QTest::newRow("warning") << QStringList{"Warning", "T", "X"} << 1 << int(Dialogs::Icon::Warning) << 0;
        QTest::newRow("lower case") << QStringList{"critical", "T", "X"} << 1 << info << 0;
        QTest::newRow("fourth item") << QStringList{"Information", "T", "X", "repeat"} << 1 << info << 2000;
        // The fourth item counts by being there, not by its content: even an empty one makes the
        // box close after 2000 ms.
        QTest::newRow("fourth item, any text") << QStringList{"Critical", "T", "X", ""} << 1
                                               << int(Dialogs::Icon::Critical) << 2000;
        // Fewer than three items give no box; the test returns before it looks at the icon and the
        // time of this row.
        QTest::newRow("two items") << QStringList{"Critical", "T"} << 0 << 0 << 0;
    }
    void messages()
    {
        QFETCH(QStringList, list);
        QFETCH(int, boxes);
        QFETCH(int, icon);
        QFETCH(int, closeAfter);
        MainWindow *w = makeWindow();
        dialogs->clear();
        w->sl_ShowMessageForLogEvents(list);
        QCOMPARE(dialogs->asked().size(), boxes);
        if (!boxes)
            return;
        const ScriptedDialogs::Asked a = dialogs->asked().first();
        QCOMPARE(int(a.icon), icon);
        QCOMPARE(a.title, QStringLiteral("T"));
        QCOMPARE(a.text, QStringLiteral("X"));
        QCOMPARE(a.closeAfterMs, closeAfter);
    }

    // ---- saving ----

    void savingWithAFilterInForce()
    {
        MainWindow *w = windowWithModel();
        w->show();
        fillAndFilter();
        showGoldenHeader();
        // A width of its own, checked again at the end, as saving must not disturb the table's
        // layout.
        view()->setColumnWidth(6, 121);
        const QString rows = rowCountText();
        const QString file = folder->filePath(QStringLiteral("Журнал.csv"));
        // The file holds whole seconds, so a saving at 12:00:00.900 is written as 12:00:00. The
        // second taken off here keeps such a time from looking earlier than the start.
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        QCOMPARE(saveAs(file), QStringLiteral("Журнал успешно сохранен в файл:\n") + file);
        QCOMPARE(dialogs->asked().last().closeAfterMs, 2000);

        const QByteArray written = folder->readFile(QStringLiteral("Журнал.csv"));
        QList<QByteArray> lines = written.split('\n');
        const QList<QByteArray> golden = readFixture(QStringLiteral("nebrix/eventlog.csv")).split('\n');
        QCOMPARE(lines.size(), golden.size());
        // The computer's time is that of the saving; every other byte is the golden file's.
        const QByteArray prefix = cp1251(QStringLiteral("Дата/время компьютера:;;=\""));
        QVERIFY(lines.at(4).startsWith(prefix));
        // Cuts off the label in front and the closing quote behind, leaving the bare date and
        // time.
        const QDateTime at = QDateTime::fromString(QString::fromLatin1(lines.at(4).mid(prefix.size()).chopped(1)),
                                                   QStringLiteral("dd.MM.yyyy hh:mm:ss"));
        QVERIFY2(at >= before && at <= QDateTime::currentDateTime().addSecs(1), lines.at(4).constData());
        // Once checked, the line is replaced by the stored one, so that the remaining lines can be
        // compared as a whole.
        lines[4] = golden.at(4);
        // The device time is the panel's: the one set above, or the window's
        // own "----------" that its port check (every 500 ms with no port)
        // puts back before a slow save reads the panel.
        if (lines.at(5) == cp1251(QStringLiteral("Дата/время прибора:;;=\"----------\"")))
            lines[5] = golden.at(5);
        QCOMPARE(lines, golden);

        // The page as before.
        QCOMPARE(modelState(), qMakePair(kInForce, 3));
        QCOMPARE(view()->model(), w->getLogModel());
        QCOMPARE(rowCountText(), rows);
        QCOMPARE(filterStatus()->text(), kFiltered);
        QCOMPARE(filterStatus()->styleSheet(), QStringLiteral("color: red"));
        QCOMPARE(view()->columnWidth(6), 121);
    }

    void savedName_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("used");
        // The ending is added when ".csv" does not occur in the name in lower case: "log" becomes
        // "log.csv" and "Журнал.CSV" gets a second ending. In "report.csv.txt" it occurs in the
        // middle, and the name stays as it is.
        QTest::newRow("no extension") << QStringLiteral("log") << QStringLiteral("log.csv");
        QTest::newRow("upper case") << QStringLiteral("Журнал.CSV") << QStringLiteral("Журнал.CSV.csv");
        QTest::newRow("inside the name") << QStringLiteral("report.csv.txt") << QStringLiteral("report.csv.txt");
    }
    void savedName()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, used);
        windowWithModel();
        const QString file = folder->filePath(used);
        QCOMPARE(saveAs(folder->filePath(chosen)), QStringLiteral("Журнал успешно сохранен в файл:\n") + file);
        // Proves that one file was written and under the expected name. QDir matches these
        // patterns without regard to case, so a file left behind as "Журнал.CSV" would be listed
        // too.
        QCOMPARE(QDir(folder->path()).entryList({QStringLiteral("*.csv"), QStringLiteral("*.txt")}, QDir::Files),
                 QStringList{used});
        // An empty log: lines 1 to 21.
        QList<QByteArray> lines;
        // Empty lines are dropped, so the positions below count lines with text: index 18 is the
        // nineteenth of them.
        for (const QByteArray &line : folder->readFile(used).split('\n'))
            if (!line.isEmpty())
                lines << line;
        QCOMPARE(lines.size(), 21);
        QCOMPARE(lines.at(18), cp1251(QStringLiteral("Число записей в журнале:;;0")));
        QCOMPARE(lines.at(19), QByteArray(78, '='));
        QCOMPARE(lines.at(20), cp1251(QStringLiteral("\" \";\"Счетчик\";\"Дата\";\"Время\";\"Событие\"")));
    }

    void cancelledChoiceSavesNothing()
    {
        MainWindow *w = windowWithModel();
        QSignalSpy toWorker(waiting(), &Waiting::sig_saveLogToFile);
        // An empty file name is how the scripted dialog answers for a user who cancels.
        dialogs->pushFileName(QString());
        w->on_pushButtonSaveLog_clicked();
        settle(200);
        QCOMPARE(toWorker.count(), 0);
        // The file question is the one box asked: a cancelled choice brings no message, neither of
        // success nor of failure.
        QCOMPARE(dialogs->asked().size(), 1);
        QCOMPARE(dialogs->asked().first().kind, QStringLiteral("save"));
        QCOMPARE(dialogs->asked().first().title, QStringLiteral("Сохранение журнала событий"));
    }

    void unwritableFolder()
    {
        MainWindow *w = windowWithModel();
        fillAndFilter();
        // Sealed before the saving starts. Where the folder cannot be made read-only the test is
        // skipped, since the saving would then succeed.
        ReadOnlyFolder readOnly;
        if (!readOnly.isValid() || !readOnly.seal())
            QSKIP(qPrintable(readOnly.skipReason()));
        const QString file = readOnly.filePath(QStringLiteral("log.csv"));
        QCOMPARE(saveAs(file), QStringLiteral("Не удалось сохранить журнал в файл:\n") + file);
        QCOMPARE(dialogs->asked().last().icon, Dialogs::Icon::Critical);
        // The failure message stays until it is closed, whereas the success message goes away
        // after 2000 ms.
        QCOMPARE(dialogs->asked().last().closeAfterMs, 0);
        QCOMPARE(dialogs->asked().last().title, kLogTitle);
        QVERIFY(!QFileInfo::exists(file));
        // Hidden files are listed as well, so a temporary file left by the failed saving would be
        // found.
        QCOMPARE(QDir(readOnly.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        QCOMPARE(view()->model(), w->getLogModel());
        QCOMPARE(rowCountText(), QStringLiteral("Количество строк в журнале - 3"));
        QCOMPARE(modelState(), qMakePair(kInForce, 3));
    }
};

// As in the other window test, this makes the program's main(), and the moc code of the class
// follows below it.
CORVALDE_PROGRAM_TEST_MAIN(TestNebrixMainWindowEventLog, setNebrixApplicationFont)
#include "tst_nebrix_mainwindow_eventlog.moc"
