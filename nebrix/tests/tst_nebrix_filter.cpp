/*
 * Drives the event filter dialog by its widgets and checks what it hands out: event codes, time
 * intervals as pairs of numbers, and a description. A test gets a fresh dialog with the event
 * list, describes the user's settings in a Choice, lets choose() enter them, and reads the getters
 * or the red marks, tips and button states. The date-time filter and the daily filter affect each
 * other: with both on, the times of the first are locked and only its dates count. Other tests
 * cover what is kept or dropped on closing, resetting, placing on the screen, and the order of
 * keyboard focus.
 */
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolTip>

#include <cstdlib>
#include <ctime>

#include "nebrix/data/loglistdata.h"
#include "nebrix/ui/filterbynameevent.h"
#include "nebrix/ui/widgets/circledateedit.h"
#include "nebrix/ui/widgets/circletimeedit.h"
#include "testing/support/clippedtexts.h"
#include "testing/support/signalwait.h"
#include "testing/support/testmain.h"
#include "testing/support/windowfit.h"
#include "nebrix/ui/mainwindow.h"

using corvalde::testing::settle;

namespace {

using Pair = QPair<int, int>;

// The list the main window hands over: codes 0 to 1999 with a name, without
// the service codes 100 to 107.
QList<EventNameEntry> mainWindowList()
{
    LogListData names;
    QList<EventNameEntry> list;
    for (int code = 0; code < 2000; ++code) {
        const QString name = names.getEventName(quint16(code));
        if (name.contains(QLatin1String("???")) || (code >= 100 && code <= 107))
            continue;
        list.append({code, name});
    }
    return list;
}

QString eventName(int code)
{
    return LogListData().getEventName(quint16(code));
}

// The text must match the pattern exactly. Otherwise the result is invalid, and choose() would
// silently leave the editor as it was.
QDateTime at(const char *text)
{
    return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("dd.MM.yyyy hh:mm:ss"));
}

QTime t(const char *text)
{
    return QTime::fromString(QString::fromLatin1(text), QStringLiteral("hh:mm:ss"));
}

// Searched for as a part of the style sheet, so the editors may carry other styles besides the
// mark.
const QString kRed = QStringLiteral("background-color: red");
const QString kApplyTip = QStringLiteral(
    "При установке фильтра по времени допущена ошибка.<br><b>Применение фильтра невозможно</b>");
// Used while the daily filter is off, when date and time are compared together.
const QString kBeginDateTimeTip = QStringLiteral("<b>Допущена ошибка:</b><br>Начальная дата/время позже конечной");
const QString kEndDateTimeTip = QStringLiteral("<b>Допущена ошибка:</b><br>Конечная дата/время раньше начальной");
// Used while both filters are on: the times of the interval are locked then, so the tip speaks of
// dates alone.
const QString kBeginDateTip = QStringLiteral("<b>Допущена ошибка:</b><br>Начальная дата позже конечной");
const QString kEndDateTip = QStringLiteral("<b>Допущена ошибка:</b><br>Конечная дата раньше начальной");

// What the user set in the dialog.
struct Choice {
    QList<int> checked; // box numbers, checkFilter = 1
    bool dateTimeOn = false;
    bool dailyOn = false;
    // A default QDateTime or QTime is invalid, which tells choose() to leave that editor alone.
    QDateTime begin;
    QDateTime end;
    QTime dailyBegin;
    QTime dailyEnd;
};

} // namespace

// Lets a Choice be a column of a test table. It has to stand outside the namespaces and before the
// first use of the type there.
Q_DECLARE_METATYPE(Choice)

class TestNebrixFilter : public QObject
{
    Q_OBJECT

    std::unique_ptr<FilterByNameEvent> dlg;

    // Stops the whole run on an unknown name instead of returning null, since the callers use the
    // result at once.
    template <typename T = QWidget>
    T *w(const QString &name) const
    {
        T *found = dlg->findChild<T *>(name);
        if (!found)
            qFatal("no widget %s", qPrintable(name));
        return found;
    }
    // Boxes count from 1, and the first has no number in its name: 1 gives "checkFilter", 2 gives
    // "checkFilter_2".
    QCheckBox *box(int number) const
    {
        return w<QCheckBox>(number == 1 ? QStringLiteral("checkFilter") : QStringLiteral("checkFilter_%1").arg(number));
    }
    circleDateEdit *date(const char *name) const { return w<circleDateEdit>(QString::fromLatin1(name)); }
    CircleTimeEdit *time(const char *name) const { return w<CircleTimeEdit>(QString::fromLatin1(name)); }
    // The time editor is made of separate line edits, and keys and focus go to these and not to
    // the editor itself.
    QLineEdit *field(const char *editor, const char *fieldName) const
    {
        return time(editor)->findChild<QLineEdit *>(QString::fromLatin1(fieldName));
    }
    QCheckBox *dateTimeSwitch() const { return w<QCheckBox>(QStringLiteral("checkBoxActivateDateTimeFilter")); }
    QCheckBox *dailySwitch() const { return w<QCheckBox>(QStringLiteral("checkBoxActivateTimeFilter")); }
    QPushButton *apply() const { return w<QPushButton>(QStringLiteral("pushButtonRunFilter")); }
    // On a time editor the mark sits on its inner fields, here read from the hour; a date editor
    // carries it itself.
    bool marked(const char *timeEditor) const { return field(timeEditor, "lineEditHour")->styleSheet().contains(kRed); }
    bool dateMarked(const char *name) const { return date(name)->styleSheet().contains(kRed); }

    // The switches by a click, as the user turns them; the rest as typed.
    void choose(const Choice &c)
    {
        // Ticks boxes but never clears one, so a test that calls this starts from a dialog without
        // ticks.
        for (int n : c.checked)
            box(n)->setChecked(true);
        // A click toggles, so it is made only where the state differs from the wanted one.
        if (dateTimeSwitch()->isChecked() != c.dateTimeOn)
            dateTimeSwitch()->click();
        if (dailySwitch()->isChecked() != c.dailyOn)
            dailySwitch()->click();
        // Setting a value from code also works on a locked editor. That lets the tests put times
        // into the interval while the daily filter keeps the user out of them.
        if (c.begin.isValid()) {
            date("beginDateEdit")->setDate(c.begin.date());
            time("beginTimeEdit")->setDateTime(c.begin);
        }
        if (c.end.isValid()) {
            date("endDateEdit")->setDate(c.end.date());
            time("endTimeEdit")->setDateTime(c.end);
        }
        // The editor takes a date with the time; today's date is mere filling here.
        if (c.dailyBegin.isValid())
            time("dailyBeginTimeEdit")->setDateTime(QDateTime(QDate::currentDate(), c.dailyBegin));
        if (c.dailyEnd.isValid())
            time("dailyEndTimeEdit")->setDateTime(QDateTime(QDate::currentDate(), c.dailyEnd));
    }

    // Keys reach the fields only in an active window, so tests that type or check focus call this
    // first.
    void showActive()
    {
        dlg->show();
        QApplication::setActiveWindow(dlg.get());
        QVERIFY(QTest::qWaitForWindowActive(dlg.get()));
    }

private slots:
    // Done once, before the first dialog exists, as the dialog places itself by the screen size.
    void initTestCase() { QVERIFY(corvalde::testing::setScreenSize(corvalde::testing::kSmallScreen)); }

    void init()
    {
        dlg = std::make_unique<FilterByNameEvent>();
        // The boxes get their texts from this list; without it they would show their placeholder.
        dlg->setEventList(mainWindowList());
    }
    void cleanup() { dlg.reset(); }

    void eventBoxes()
    {
        const QList<EventNameEntry> list = mainWindowList();
        // One entry for each of the boxes 1 to 59. A new event name changes this number and shifts
        // the boxes behind it, and with them the box numbers used in other tests.
        QCOMPARE(list.size(), 59);
        QCOMPARE(box(1)->text(), eventName(10));
        QCOMPARE(box(1)->text(), QStringLiteral("Включение. Часы = ОК. "));
        QCOMPARE(box(59)->text(), eventName(205));
        // List index 0 belongs to box 1, so the box number is one ahead of the index.
        for (int i = 0; i < list.size(); ++i)
            QCOMPARE(box(i + 1)->text(), list[i].name);
        QCOMPARE(dlg->windowTitle(), QStringLiteral("Изменение фильтра по событиям"));
        QCOMPARE(apply()->text(), QStringLiteral("Применить фильтр"));
    }

    void shortListAndEqualNames()
    {
        FilterByNameEvent fresh;
        // Two entries for many boxes, and with the same name. This shows how boxes beyond the list
        // behave and that a code is found by the text of the box.
        fresh.setEventList({{10, QStringLiteral("A")}, {11, QStringLiteral("A")}});
        auto *first = fresh.findChild<QCheckBox *>(QStringLiteral("checkFilter"));
        auto *second = fresh.findChild<QCheckBox *>(QStringLiteral("checkFilter_2"));
        auto *third = fresh.findChild<QCheckBox *>(QStringLiteral("checkFilter_3"));
        QCOMPARE(third->text(), QStringLiteral("CheckBox"));
        first->setChecked(true);
        second->setChecked(true);
        third->setChecked(true);
        // Both named "A" give the first code; the placeholder gives none but is described.
        QCOMPARE(fresh.getSelectedEventCodes(), (QStringList{"10", "10"}));
        QCOMPARE(fresh.getFilterDescription(),
                 (QStringList{"Фильтр по событиям: ", "1) A; ", "2) A; ", "3) CheckBox; "}));
    }

    void getters_data()
    {
        QTest::addColumn<Choice>("choice");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<Pair>("dateTime");
        QTest::addColumn<Pair>("daily");
        QTest::addColumn<QStringList>("description");

        Choice events;
        // Box 22 stands for code 41: boxes follow the order of the list, not the code numbers.
        events.checked = {1, 22};
        QTest::newRow("events 10 and 41")
            << events << QStringList{"10", "41"} << Pair(-1, -1) << Pair(-1, -1)
            << QStringList{"Фильтр по событиям: ", "1) Включение. Часы = ОК. ; ", "2) ШС IN1 ; "};

        Choice dateTime;
        dateTime.dateTimeOn = true;
        dateTime.begin = at("01.01.2020 00:00:00");
        dateTime.end = at("02.01.2020 00:00:00");
        // Both ends are seconds since 1970 with the entered time taken as UTC. One day lies
        // between them: 1577923200 - 1577836800 = 86400. A filter that is off gives -1 for both
        // ends.
        QTest::newRow("date-time") << dateTime << QStringList() << Pair(1577836800, 1577923200) << Pair(-1, -1)
                                   << QStringList{" Фильтр по времени: с 00:00:00 01.01.2020 по 00:00:00 02.01.2020"};

        Choice dateTimeAndEvent = dateTime;
        dateTimeAndEvent.checked = {59};
        // 10:20:30 is 37230 seconds, which added to 1577836800 gives the expected 1577874030.
        dateTimeAndEvent.begin = at("01.01.2020 10:20:30");
        QTest::newRow("date-time and an event")
            << dateTimeAndEvent << QStringList{"205"} << Pair(1577874030, 1577923200) << Pair(-1, -1)
            << QStringList{" Фильтр по времени: с 10:20:30 01.01.2020 по 00:00:00 02.01.2020", "\n",
                           "Фильтр по событиям: ", "1) Ошибка изменения конфигурации ; "};

        Choice daily;
        daily.dailyOn = true;
        daily.dailyBegin = t("08:00:00");
        daily.dailyEnd = t("09:30:00");
        // Daily times are seconds since midnight: 8 x 3600 = 28800 and 9.5 x 3600 = 34200.
        QTest::newRow("daily") << daily << QStringList() << Pair(-1, -1) << Pair(28800, 34200)
                               << QStringList{" Фильтр по времени: ежедневно с 08:00:00 по 09:30:00"};

        // With the daily window on, the interval runs over whole days, the end date included.
        Choice both = dateTime;
        both.dailyOn = true;
        // The 12:00 and 06:00 entered here must not show in the result. The interval starts at
        // midnight of the first day and ends at 1577836800 + 2 x 86400 - 1 = 1578009599, the last
        // second of the second day.
        both.begin = at("01.01.2020 12:00:00");
        both.end = at("02.01.2020 06:00:00");
        both.dailyBegin = t("08:00:00");
        both.dailyEnd = t("09:30:00");
        QTest::newRow("both") << both << QStringList() << Pair(1577836800, 1578009599) << Pair(28800, 34200)
                              << QStringList{" Фильтр по времени: с 08:00:00 по 09:30:00 ежедневно с 01.01.2020 по 02.01.2020"};

        QTest::newRow("nothing") << Choice() << QStringList() << Pair(-1, -1) << Pair(-1, -1) << QStringList();
    }
    void getters()
    {
        QFETCH(Choice, choice);
        QFETCH(QStringList, codes);
        QFETCH(Pair, dateTime);
        QFETCH(Pair, daily);
        QFETCH(QStringList, description);
        choose(choice);
        QCOMPARE(dlg->getSelectedEventCodes(), codes);
        QCOMPARE(dlg->getDateTimeInterval(), dateTime);
        QCOMPARE(dlg->getDailyTimeInterval(), daily);
        QCOMPARE(dlg->getFilterDescription(), description);
        // None of these settings is an error, not even the one with no filter at all.
        QVERIFY(apply()->isEnabled());
    }

    void dateTimeIgnoresZone_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::newRow("UTC") << QByteArray("UTC0");
        // In this notation the sign is reversed: ABC-10 lies ten hours ahead of UTC, and XYZ5 in
        // the next row five hours behind.
        QTest::newRow("UTC+10") << QByteArray("ABC-10");
        QTest::newRow("UTC-5") << QByteArray("XYZ5");
    }
    void dateTimeIgnoresZone()
    {
        QFETCH(QByteArray, zone);
        const QByteArray saved = qgetenv("TZ");
        // Kept apart from the value, because a variable that is set but empty has to be told from
        // one that is not set when it is put back.
        const bool hadZone = qEnvironmentVariableIsSet("TZ");
        qputenv("TZ", zone);
        // Makes the C library read the changed variable. The date-times below are built after it,
        // so they belong to the zone under test.
        tzset();
        Choice c;
        c.dateTimeOn = true;
        c.begin = at("01.01.2020 00:00:00");
        c.end = at("02.01.2020 00:00:00");
        choose(c);
        // Stored and compared only after the zone is back. A comparison that fails here would
        // leave the function at once and pass the foreign zone on to the tests that follow.
        const Pair got = dlg->getDateTimeInterval();
        if (hadZone)
            qputenv("TZ", saved);
        else
            qunsetenv("TZ");
        tzset();
        QCOMPARE(got, Pair(1577836800, 1577923200));
    }

    void intervalCheck_data()
    {
        QTest::addColumn<Choice>("choice");
        QTest::addColumn<bool>("timesMarked");
        QTest::addColumn<bool>("datesMarked");
        QTest::addColumn<QString>("beginDateTip");
        QTest::addColumn<QString>("endDateTip");
        QTest::addColumn<bool>("dailyMarked");

        // The dates are equal and only the times are in the wrong order, yet the date editors are
        // marked as well: without the daily filter, date and time count as one value.
        Choice secondBefore;
        secondBefore.dateTimeOn = true;
        secondBefore.begin = at("01.01.2020 10:00:00");
        secondBefore.end = at("01.01.2020 09:59:59");
        QTest::newRow("end one second before begin")
            << secondBefore << true << true << kBeginDateTimeTip << kEndDateTimeTip << false;

        // With both filters on, the locked times stay unmarked and the date tips change to the
        // wording about dates.
        Choice invertedDates;
        invertedDates.dateTimeOn = true;
        invertedDates.dailyOn = true;
        invertedDates.begin = at("02.01.2020 00:00:00");
        invertedDates.end = at("01.01.2020 00:00:00");
        invertedDates.dailyBegin = t("08:00:00");
        invertedDates.dailyEnd = t("09:00:00");
        QTest::newRow("both on, dates inverted")
            << invertedDates << false << true << kBeginDateTip << kEndDateTip << false;

        // Begin 18:00 lies after end 06:00, but on one day the locked times are not compared, so
        // this is no error.
        Choice sameDayBoth = invertedDates;
        sameDayBoth.begin = at("01.01.2020 18:00:00");
        sameDayBoth.end = at("01.01.2020 06:00:00");
        QTest::newRow("both on, one day, locked times inverted")
            << sameDayBoth << false << false << QString() << QString() << false;

        // A daily window must not run over midnight: 20:00 to 08:00 counts as an error.
        Choice acrossMidnight;
        acrossMidnight.dailyOn = true;
        acrossMidnight.dailyBegin = t("20:00:00");
        acrossMidnight.dailyEnd = t("08:00:00");
        QTest::newRow("daily 20:00:00 to 08:00:00")
            << acrossMidnight << false << false << QString() << QString() << true;

        // Begin and end may be equal; an end before the begin is what makes the error.
        Choice equal;
        equal.dateTimeOn = true;
        equal.begin = at("01.01.2020 10:00:00");
        equal.end = equal.begin;
        QTest::newRow("equal date-times") << equal << false << false << QString() << QString() << false;

        Choice equalDaily = acrossMidnight;
        equalDaily.dailyEnd = equalDaily.dailyBegin;
        QTest::newRow("equal daily times") << equalDaily << false << false << QString() << QString() << false;
    }
    void intervalCheck()
    {
        QFETCH(Choice, choice);
        QFETCH(bool, timesMarked);
        QFETCH(bool, datesMarked);
        QFETCH(QString, beginDateTip);
        QFETCH(QString, endDateTip);
        QFETCH(bool, dailyMarked);
        choose(choice);

        QCOMPARE(marked("beginTimeEdit"), timesMarked);
        QCOMPARE(marked("endTimeEdit"), timesMarked);
        // Time editors are marked only while the daily filter is off, so one wording is enough
        // here. The date tips have two and come from the table.
        QCOMPARE(time("beginTimeEdit")->toolTip(), timesMarked ? kBeginDateTimeTip : QString());
        QCOMPARE(time("endTimeEdit")->toolTip(), timesMarked ? kEndDateTimeTip : QString());
        QCOMPARE(dateMarked("beginDateEdit"), datesMarked);
        QCOMPARE(dateMarked("endDateEdit"), datesMarked);
        QCOMPARE(date("beginDateEdit")->toolTip(), beginDateTip);
        QCOMPARE(date("endDateEdit")->toolTip(), endDateTip);
        QCOMPARE(marked("dailyBeginTimeEdit"), dailyMarked);
        QCOMPARE(marked("dailyEndTimeEdit"), dailyMarked);
        // Only the presence of a tip is checked for the daily times, not its text.
        QCOMPARE(time("dailyBeginTimeEdit")->toolTip().isEmpty(), !dailyMarked);

        // One error of any kind locks the apply button and gives it the tip.
        const bool error = timesMarked || datesMarked || dailyMarked;
        QCOMPARE(apply()->isEnabled(), !error);
        QCOMPARE(apply()->toolTip(), error ? kApplyTip : QString());

        // Turning the filters off clears every mark.
        if (dateTimeSwitch()->isChecked())
            dateTimeSwitch()->click();
        if (dailySwitch()->isChecked())
            dailySwitch()->click();
        // One editor of each pair stands for both, as the pairs were checked together above.
        QVERIFY(!marked("beginTimeEdit") && !dateMarked("endDateEdit") && !marked("dailyEndTimeEdit"));
        QVERIFY(apply()->isEnabled());
    }

    void errorTipShown()
    {
        Choice c;
        c.dateTimeOn = true;
        // Starts from equal times, which are valid, so that a single step down of the end hour,
        // from 10 to 09, causes the error.
        c.begin = at("01.01.2020 10:00:00");
        c.end = at("01.01.2020 10:00:00");
        choose(c);
        showActive();
        // The editor whose change caused the error shows its tip just below its top-left corner.
        QTest::keyClick(field("endTimeEdit", "lineEditHour"), Qt::Key_Down);
        // The tip may appear a little after the key, so the check is repeated until it does.
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), kEndDateTimeTip);
        QVERIFY(!apply()->isEnabled());
        // The tip belongs to the application and not to the dialog, so it is taken away before the
        // next test.
        QToolTip::hideText();
    }

    void textsReadable()
    {
        // Shown first, so that the texts are measured in the final layout.
        showActive();
        const QStringList clipped = corvalde::testing::clippedTexts(dlg.get());
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));
    }

    void switchesLockFrames()
    {
        auto *frame1 = w(QStringLiteral("frame_Time1"));
        auto *frame2 = w(QStringLiteral("frame_Time2"));
        auto *interval = w(QStringLiteral("frame_Time_Interval"));
        // Both filters are off in a fresh dialog, so both frames are locked.
        QVERIFY(!frame1->isEnabled() && !frame2->isEnabled());
        dateTimeSwitch()->click();
        QVERIFY(frame1->isEnabled() && interval->isEnabled() && time("beginTimeEdit")->isEnabled());
        dailySwitch()->click();
        // The daily filter locks the times of the interval but leaves its dates open, because the
        // dates still limit the days.
        QVERIFY(frame2->isEnabled() && !interval->isEnabled() && !time("endTimeEdit")->isEnabled());
        QVERIFY(date("endDateEdit")->isEnabled());
    }

    void closing_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("result");
        // Both ways of giving up return -1, and apply returns 0 whether or not something was
        // changed.
        QTest::newRow("escape") << "escape" << -1;
        QTest::newRow("close button") << "close" << -1;
        QTest::newRow("apply") << "apply" << 0;
        QTest::newRow("apply unchanged") << "apply unchanged" << 0;
    }
    void closing()
    {
        QFETCH(QString, way);
        QFETCH(int, result);
        // The state before the opening.
        Choice before;
        // Box 2 is code 11, and the daily times are 3723 and 14706 seconds. The edit below
        // replaces all of it, so old and new state cannot be confused.
        before.checked = {2};
        before.dailyOn = true;
        before.dailyBegin = t("01:02:03");
        before.dailyEnd = t("04:05:06");
        choose(before);

        bool ran = false;
        // Runs once exec() has started its event loop, so the edits happen after the opening, at
        // which the dialog has noted the state to go back to.
        QTimer::singleShot(0, dlg.get(), [&] {
            ran = true;
            if (way != QLatin1String("apply unchanged")) {
                box(2)->setChecked(false);
                box(1)->setChecked(true);
                dailySwitch()->click();
                dateTimeSwitch()->click();
                date("beginDateEdit")->setDate(QDate(2020, 1, 1));
                date("endDateEdit")->setDate(QDate(2020, 1, 2));
                time("beginTimeEdit")->setDateTime(at("01.01.2020 00:00:00"));
                time("endTimeEdit")->setDateTime(at("02.01.2020 00:00:00"));
            }
            if (way == QLatin1String("escape"))
                QTest::keyClick(dlg.get(), Qt::Key_Escape);
            else if (way == QLatin1String("close"))
                dlg->close();
            else
                QTest::mouseClick(apply(), Qt::LeftButton);
        });
        QCOMPARE(dlg->exec(), result);
        // Proves that the steps were carried out and the dialog did not close by itself.
        QVERIFY(ran);
        QVERIFY(!dlg->isVisible());

        // Apply keeps the edits: box 1 with code 10 and the date-time interval, with the daily
        // filter off.
        if (way == QLatin1String("apply")) {
            QCOMPARE(dlg->getSelectedEventCodes(), QStringList{"10"});
            QCOMPARE(dlg->getDateTimeInterval(), Pair(1577836800, 1577923200));
            QCOMPARE(dlg->getDailyTimeInterval(), Pair(-1, -1));
        } else {
            // Escape and closing bring back ticks, switches and times. Applying without a change
            // ends in the same state, so it shares these checks.
            QCOMPARE(dlg->getSelectedEventCodes(), QStringList{"11"});
            QCOMPARE(dlg->getDateTimeInterval(), Pair(-1, -1));
            QCOMPARE(dlg->getDailyTimeInterval(), Pair(3723, 14706));
            // The frames must follow the restored switches, not just the values.
            QVERIFY(w(QStringLiteral("frame_Time2"))->isEnabled());
            QVERIFY(!w(QStringLiteral("frame_Time1"))->isEnabled());
        }

        // The next showing starts from what was kept.
        const QStringList kept = dlg->getSelectedEventCodes();
        // Opened again and dismissed without an edit: the state must stay that of the last closing
        // and not fall back to an earlier one.
        QTimer::singleShot(0, dlg.get(), [&] { QTest::keyClick(dlg.get(), Qt::Key_Escape); });
        QCOMPARE(dlg->exec(), -1);
        QCOMPARE(dlg->getSelectedEventCodes(), kept);
    }

    void centredOnShow()
    {
        showActive();
        const QSize screen = QGuiApplication::primaryScreen()->size();
        const QPoint expected((screen.width() - dlg->width()) / 2, (screen.height() - dlg->height()) / 2);
        // Up to the window frame the platform adds.
        const QPoint off = dlg->pos() - expected;
        // Allows 4 pixels in either direction.
        QVERIFY2(qAbs(off.x()) <= 4 && qAbs(off.y()) <= 4, qPrintable(QStringLiteral("%1,%2").arg(off.x()).arg(off.y())));
        // It fits a 1366 x 768 screen.
        QVERIFY(dlg->frameGeometry().width() <= 1366);
        QVERIFY(dlg->frameGeometry().height() <= 768);
    }

    void resetWhileHidden()
    {
        Choice c;
        c.checked = {1, 30, 59};
        c.dateTimeOn = true;
        c.dailyOn = true;
        c.begin = at("01.01.2020 10:00:00");
        c.end = at("05.01.2020 10:00:00");
        c.dailyBegin = t("08:00:00");
        c.dailyEnd = t("09:00:00");
        choose(c);
        // The dialog has not been shown yet, so the reset has to work without opening it.
        dlg->resetFilter();
        QVERIFY(!dlg->isVisible());
        const QDate today = QDate::currentDate();
        QCOMPARE(date("beginDateEdit")->date(), today);
        // The reset leaves an interval of one day, from today's midnight to tomorrow's.
        QCOMPARE(date("endDateEdit")->date(), today.addDays(1));
        for (const char *name : {"beginTimeEdit", "endTimeEdit", "dailyBeginTimeEdit", "dailyEndTimeEdit"})
            QCOMPARE(time(name)->time(), QTime(0, 0, 0));
        // Checks the visible text too, with its leading zero, since the editor could hold the
        // right time and show another.
        QCOMPARE(field("beginTimeEdit", "lineEditHour")->text(), QStringLiteral("00"));
        QVERIFY(!dateTimeSwitch()->isChecked() && !dailySwitch()->isChecked());
        QCOMPARE(dlg->getSelectedEventCodes(), QStringList());
        QCOMPARE(dlg->getFilterDescription(), QStringList());

        // The cleared state is also what the next showing restores to.
        QTimer::singleShot(0, dlg.get(), [&] {
            // A tick set during the showing and dropped by closing. If the reset had not renewed
            // the kept state, the old ticks 1, 30 and 59 would return here.
            box(5)->setChecked(true);
            dlg->close();
        });
        QCOMPARE(dlg->exec(), -1);
        QCOMPARE(dlg->getSelectedEventCodes(), QStringList());
        dateTimeSwitch()->click();
        // Midnight of the local date taken as UTC, the way the dialog counts its interval.
        const int midnight = int(QDateTime(today, QTime(0, 0), Qt::UTC).toSecsSinceEpoch());
        QCOMPARE(dlg->getDateTimeInterval(), Pair(midnight, midnight + 86400));
    }

    void focusTable_data()
    {
        QTest::addColumn<bool>("dateTimeOn");
        QTest::addColumn<bool>("dailyOn");
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("to");
        const int tab = Qt::Key_Tab;
        const int back = Qt::Key_Backtab;
        // A path with a slash names a time editor and the field inside it. Coming from either
        // side, the focus enters a time editor at its hour.
        QTest::newRow("date-time switch, tab") << true << false << "checkBoxActivateDateTimeFilter" << tab << "beginDateEdit";
        QTest::newRow("begin date, tab") << true << false << "beginDateEdit" << tab << "beginTimeEdit/lineEditHour";
        // With both filters on the time editors are locked and must be stepped over, in both
        // directions.
        QTest::newRow("begin date, tab, times locked") << true << true << "beginDateEdit" << tab << "endDateEdit";
        QTest::newRow("begin date, backtab") << true << false << "beginDateEdit" << back << "checkBoxActivateDateTimeFilter";
        QTest::newRow("begin time, tab") << true << false << "beginTimeEdit/lineEditSecond" << tab << "endDateEdit";
        QTest::newRow("begin time, backtab") << true << false << "beginTimeEdit/lineEditHour" << back << "beginDateEdit";
        QTest::newRow("end date, tab") << true << false << "endDateEdit" << tab << "endTimeEdit/lineEditHour";
        QTest::newRow("end date, tab, times locked") << true << true << "endDateEdit" << tab << "checkBoxActivateTimeFilter";
        QTest::newRow("end date, backtab") << true << false << "endDateEdit" << back << "beginTimeEdit/lineEditHour";
        QTest::newRow("end date, backtab, times locked") << true << true << "endDateEdit" << back << "beginDateEdit";
        QTest::newRow("end time, tab") << true << false << "endTimeEdit/lineEditSecond" << tab << "checkBoxActivateTimeFilter";
        QTest::newRow("end time, backtab") << true << false << "endTimeEdit/lineEditHour" << back << "endDateEdit";
        QTest::newRow("daily switch, tab") << false << true << "checkBoxActivateTimeFilter" << tab << "dailyBeginTimeEdit/lineEditHour";
        QTest::newRow("daily switch, backtab") << true << false << "checkBoxActivateTimeFilter" << back << "endTimeEdit/lineEditHour";
        QTest::newRow("daily switch, backtab, times locked") << true << true << "checkBoxActivateTimeFilter" << back << "endDateEdit";
        QTest::newRow("daily begin, tab") << false << true << "dailyBeginTimeEdit/lineEditSecond" << tab << "dailyEndTimeEdit/lineEditHour";
        QTest::newRow("daily begin, backtab") << false << true << "dailyBeginTimeEdit/lineEditHour" << back << "checkBoxActivateTimeFilter";
        QTest::newRow("daily end, tab") << false << true << "dailyEndTimeEdit/lineEditSecond" << tab << "pushButtonRunFilter";
        QTest::newRow("daily end, backtab") << false << true << "dailyEndTimeEdit/lineEditHour" << back << "dailyBeginTimeEdit/lineEditHour";
        // Closes the ring: from the apply button on to the first event box, and back again two
        // rows further down.
        QTest::newRow("apply, tab") << false << false << "pushButtonRunFilter" << tab << "checkFilter";
        QTest::newRow("apply, backtab") << false << true << "pushButtonRunFilter" << back << "dailyEndTimeEdit/lineEditHour";
        QTest::newRow("first event, backtab") << false << false << "checkFilter" << back << "pushButtonRunFilter";
        QTest::newRow("first event, tab: the chain") << false << false << "checkFilter" << tab << "checkFilter_2";
    }
    void focusTable()
    {
        QFETCH(bool, dateTimeOn);
        QFETCH(bool, dailyOn);
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(QString, to);
        // Begin and end stay unset, so only the switches decide which editors the focus can reach.
        Choice c;
        c.dateTimeOn = dateTimeOn;
        c.dailyOn = dailyOn;
        choose(c);
        showActive();
        const auto find = [this](const QString &path) -> QWidget * {
            const QStringList parts = path.split(QLatin1Char('/'));
            QWidget *widget = w(parts[0]);
            return parts.size() > 1 ? widget->findChild<QWidget *>(parts[1]) : widget;
        };
        QWidget *source = find(from);
        QWidget *target = find(to);
        // Set directly, and waited for, so that the single key below starts from a known place.
        source->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(source->hasFocus());
        if (auto *dateEdit = qobject_cast<circleDateEdit *>(source)) {
            // The date editor steps through its own sections first.
            dateEdit->setCurrentSection(key == Qt::Key_Tab ? QDateTimeEdit::YearSection : QDateTimeEdit::DaySection);
        }
        // Backtab is what Qt delivers for Shift+Tab, so the modifier goes with it.
        QTest::keyClick(source, Qt::Key(key), key == Qt::Key_Backtab ? Qt::ShiftModifier : Qt::NoModifier);
        QTRY_COMPARE(QApplication::focusWidget(), target);
        // The focus may be moved on shortly after it arrives, so it must still be in the same
        // place 30 ms later.
        settle(30);
        QCOMPARE(QApplication::focusWidget(), target);
    }
};

CORVALDE_PROGRAM_TEST_MAIN(TestNebrixFilter, setNebrixApplicationFont)
#include "tst_nebrix_filter.moc"
