/*
 * Drives the combo box, the date and time editors and the list delegate through synthetic events
 * and checks values, signals and rendered pixels. The free functions at the top supply the stimuli
 * and the pixel probes that the tests share. Widgets and models are locals of each test, so no
 * editor state carries over from one case to the next. Tests that use buttons, wheel positions or
 * the red mark call Paint_Once first, since the size and the paint decide where things lie. The
 * step tests compare whole dates and times, so a carry into the neighbouring section would show.
 */
#include <QElapsedTimer>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTimer>
#include <QWheelEvent>

#include "relvane/resources/relvane_resources.h"
#include "relvane/scripts/delegate_for_listscript.h"
#include "relvane/scripts/special_combobox.h"
#include "relvane/scripts/special_dateedit.h"
#include "relvane/scripts/special_timeedit.h"
#include "testing/support/testmain.h"
#include "relvane/ui/relvane_services.h"

namespace {

// Item k gets value k * 10, so a count of 4 gives the values 0, 10, 20 and 30. The fallback goes
// in after them. Tests rely on the gaps: 7 or 11 match no ordinary item.
void Fill(Special_ComboBox &box, int count)
{
    for (int k = 0; k < count; ++k)
        box.addItemWithValue(QStringLiteral("item %1").arg(k), k * 10, QString(), QColor(255, 255, 255), QColor(Qt::black));
    box.addFallbackItem(QString(), QColor(255, 120, 0), QColor(Qt::black));
}

// The event is sent, not posted, so its effect is complete on return. A delta of 120 is one notch
// of a usual wheel, positive away from the user. pos is in the widget's own coordinates, and the
// global position is derived from it.
void Wheel(QWidget *widget, QPoint pos, int delta)
{
    QWheelEvent wheel(QPointF(pos), QPointF(widget->mapToGlobal(pos)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &wheel);
}

// The name must belong to a descendant of the editor at whatever depth; the callers use the
// pointer without checking it.
QPushButton *Button(QWidget *editor, const char *name)
{
    auto *button = editor->findChild<QPushButton *>(QLatin1String(name));
    Q_ASSERT(button);
    return button;
}

// The editors place their buttons when they paint.
void Paint_Once(QWidget *widget)
{
    // The size comes before the grab, as the paint works with it. A width of 160 puts the middle
    // at x = 80, so the tests use x = 10 for the left half and x = 150 for the right. grab()
    // renders even when the widget was never shown.
    widget->resize(160, 30);
    widget->grab();
}

// Each call renders the widget anew, so the pixel shows the state at this moment without waiting
// for a paint event.
bool Red_Corner(QWidget *widget)
{
    return widget->grab().toImage().pixelColor(0, 0) == QColor(Qt::red);
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot ending in _data fills the
// table for its namesake, which then runs once for each row.
class TestRelvaneSpecialWidgets : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Init_Relvane_Resources(); }

    void comboIgnoresWheelAndKeys()
    {
        Special_ComboBox box;
        Fill(box, 4);
        // Index 1 leaves an item on either side, so a step up or down would have somewhere to go
        // and could not pass unnoticed.
        box.setCurrentIndex(1);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        box.setFocus();
        // Connected after setCurrentIndex(1), which itself changes the index, so the count starts
        // from zero.
        QSignalSpy changed(&box, QOverload<int>::of(&QComboBox::currentIndexChanged));
        Wheel(&box, QPoint(5, 5), 120);
        Wheel(&box, QPoint(5, 5), -120);
        for (int key : {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End,
                        Qt::Key_Space, Qt::Key_F4, Qt::Key_I, Qt::Key_Return})
            QTest::keyClick(&box, Qt::Key(key));
        QTest::keyClick(&box, Qt::Key_Down, Qt::AltModifier);
        QCOMPARE(box.currentIndex(), 1);
        QCOMPARE(changed.count(), 0);
        // Opening the list alone changes no index, so the two checks above would miss it.
        QVERIFY(!box.view()->isVisible());
    }

    void comboValues()
    {
        Special_ComboBox empty;
        // An empty box answers the largest int, which stays distinct from 0, a value that real
        // items carry.
        QCOMPARE(empty.currentValue(), 2147483647);

        Special_ComboBox box;
        Fill(box, 3);
        QVERIFY(box.setCurrentValue(20));
        QCOMPARE(box.currentIndex(), 2);
        QCOMPARE(box.currentValue(), 20);
        QVERIFY(box.containsValue(10));
        QVERIFY(!box.containsValue(11));
        // The first item in order that holds the value wins.
        box.addItemWithValue(QStringLiteral("again"), 10, QString(), QColor(Qt::white), QColor(Qt::black));
        QVERIFY(box.setCurrentValue(10));
        QCOMPARE(box.currentIndex(), 1);
    }

    // The text is lower-case hexadecimal padded to at least two digits: 5 gives 0x05, while 300 =
    // 1 * 256 + 2 * 16 + 12 gives 0x12c uncut.
    void comboFallbackText_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("10") << 10 << "0x0a";
        QTest::newRow("300") << 300 << "0x12c";
        QTest::newRow("5") << 5 << "0x05";
    }
    void comboFallbackText()
    {
        QFETCH(int, value);
        QFETCH(QString, shown);
        Special_ComboBox box;
        box.addItemWithValue(QStringLiteral("zero"), 0, QString(), QColor(Qt::white), QColor(Qt::black));
        box.addItemWithValue(QStringLiteral("no number"), 0, QString(), QColor(Qt::white), QColor(Qt::black));
        // The value becomes text that is no number, so selecting this item below makes
        // currentValue() answer the same as an empty box.
        box.setItemData(1, QStringLiteral("x"), Special_ComboBox::Value_Role);
        box.addFallbackItem(QString(), QColor(255, 120, 0), QColor(Qt::black));
        // A false result does not mean that nothing happened: the box has moved to the fallback
        // and shows the unknown value there.
        QVERIFY(!box.setCurrentValue(value));
        QCOMPARE(box.currentIndex(), box.fallbackIndex());
        QCOMPARE(box.currentText(), shown);
        // The fallback keeps its own value; the record keeps the unknown code.
        QCOMPARE(box.currentValue(), 0xFFFF);
        box.setCurrentIndex(1);
        QCOMPARE(box.currentValue(), 2147483647);
        QVERIFY(box.setCurrentValue(0));
        QCOMPARE(box.currentIndex(), 0);
    }

    void comboPopup_data()
    {
        QTest::addColumn<bool>("nearBottom");
        QTest::newRow("top") << false;
        QTest::newRow("bottom") << true;
    }
    void comboPopup()
    {
        QFETCH(bool, nearBottom);
        Special_ComboBox box;
        Fill(box, 40);
        box.setCurrentValue(7); // shows the fallback
        const int screen_height = QGuiApplication::primaryScreen()->geometry().height();
        box.resize(200, 30);
        // The box is 30 high. At screen_height - 60 its lower edge leaves 30 pixels of screen
        // below it, so the list has to open upwards; at y = 40 it opens downwards.
        box.move(50, nearBottom ? screen_height - 60 : 40);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        box.showPopup();
        auto *frame = box.findChild<QFrame *>();
        QVERIFY(frame && frame->isVisible());
        QVERIFY(frame->height() <= Special_ComboBox::Default_Max_Popup_Height);
        // The fallback row stays out of the list even now, while it is the current item.
        QVERIFY(box.popupList()->isRowHidden(box.fallbackIndex()));
        // Screen coordinates, to compare with the popup frame's own. The two must touch exactly:
        // the frame's bottom at box_y when it is above, its top at box_y + 30 when below.
        const int box_y = box.mapToGlobal(QPoint(0, 0)).y();
        if (nearBottom)
            QCOMPARE(frame->y() + frame->height(), box_y);
        else
            QCOMPARE(frame->y(), box_y + box.height());
        box.hidePopup();
    }

    // 2024 is a leap year, hence the 29s. A day step wraps inside its month: 30 April goes up to 1
    // April. A month step limits the day instead: 31 March goes down to 29 February. Month 12 goes
    // up to 1 with the year unchanged.
    void dateSteps_data()
    {
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("month");
        QTest::addColumn<bool>("daySection");
        QTest::addColumn<bool>("up");
        QTest::addColumn<int>("newDay");
        QTest::addColumn<int>("newMonth");
        QTest::newRow("30 April, day up") << 30 << 4 << true << true << 1 << 4;
        QTest::newRow("1 March, day down") << 1 << 3 << true << false << 31 << 3;
        QTest::newRow("28 February, day up") << 28 << 2 << true << true << 29 << 2;
        QTest::newRow("31 March, month down") << 31 << 3 << false << false << 29 << 2;
        QTest::newRow("31 January, month up") << 31 << 1 << false << true << 29 << 2;
        QTest::newRow("month 12 up") << 5 << 12 << false << true << 5 << 1;
        QTest::newRow("month 1 down") << 5 << 1 << false << false << 5 << 12;
    }
    void dateSteps()
    {
        QFETCH(int, day);
        QFETCH(int, month);
        QFETCH(bool, daySection);
        QFETCH(bool, up);
        Special_DateEdit edit;
        edit.setDate(QDate(2024, month, day));
        edit.stepSection(daySection, up);
        QTEST(edit.date().day(), "newDay");
        QTEST(edit.date().month(), "newMonth");
        QCOMPARE(edit.date().year(), 2024);
        // stepSection also makes the stepped section current, and the arrow keys act on that
        // section.
        QCOMPARE(edit.currentSection(), daySection ? QDateTimeEdit::DaySection : QDateTimeEdit::MonthSection);
    }

    // Hours and minutes wrap separately with no carry: from 23:59 a minute up gives 23:00 and an
    // hour up gives 00:59.
    void timeSteps_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<bool>("hourSection");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QTime>("result");
        QTest::newRow("23:59, hour up") << QTime(23, 59) << true << true << QTime(0, 59);
        QTest::newRow("23:59, minute up") << QTime(23, 59) << false << true << QTime(23, 0);
        QTest::newRow("00:00, hour down") << QTime(0, 0) << true << false << QTime(23, 0);
        QTest::newRow("00:00, minute down") << QTime(0, 0) << false << false << QTime(0, 59);
    }
    void timeSteps()
    {
        QFETCH(QTime, time);
        QFETCH(bool, hourSection);
        QFETCH(bool, up);
        Special_TimeEdit edit;
        edit.setTime(time);
        edit.stepSection(hourSection, up);
        QTEST(edit.time(), "result");
    }

    void dateSetters()
    {
        Special_DateEdit edit;
        Paint_Once(&edit);
        edit.setDate(QDate(2024, 3, 15));
        // 0 counts as in range and is taken as 1, so it returns true and leaves no mark.
        QVERIFY(edit.setDay(0));
        QCOMPARE(edit.date(), QDate(2024, 3, 1));
        QVERIFY(!Red_Corner(&edit));

        QVERIFY(!edit.setDay(32));
        QCOMPARE(edit.date(), QDate(2024, 3, 1));
        QVERIFY(edit.dayOutOfRange());
        QVERIFY(Red_Corner(&edit));
        // A step clears only the month mark: the day stays red until a valid setDay.
        edit.stepSection(true, true);
        QVERIFY(edit.dayOutOfRange());
        QVERIFY(edit.setDay(31));
        QVERIFY(!Red_Corner(&edit));

        QVERIFY(!edit.setMonth(13));
        // A refused month does not keep the old one: March becomes January.
        QCOMPARE(edit.date().month(), 1);
        QVERIFY(edit.monthOutOfRange());
        QVERIFY(Red_Corner(&edit));
        // A step of the day is enough to clear the month mark.
        edit.stepSection(true, false);
        QVERIFY(!edit.monthOutOfRange());
        QVERIFY(!edit.setMonth(-1));
        QCOMPARE(edit.date().month(), 1);

        // A day the new month lacks is limited to its last day.
        edit.setDate(QDate(2024, 3, 31));
        QVERIFY(edit.setMonth(4));
        QCOMPARE(edit.date(), QDate(2024, 4, 30));
        QVERIFY(!edit.monthOutOfRange());
        // 0 is taken as January. The day cut to 30 for April stays 30, so the original 31 is not
        // remembered.
        QVERIFY(edit.setMonth(0));
        QCOMPARE(edit.date(), QDate(2024, 1, 30));
    }

    void timeSetters()
    {
        Special_TimeEdit edit;
        Paint_Once(&edit);
        edit.setTime(QTime(10, 20));
        // 24 is refused and the hour falls to 0 while the minutes stay at 20. The minute setter
        // below does likewise: 60 turns 23:20 into 23:00.
        QVERIFY(!edit.setHour(24));
        QCOMPARE(edit.time(), QTime(0, 20));
        QVERIFY(edit.hourOutOfRange());
        QVERIFY(Red_Corner(&edit));
        QVERIFY(!edit.setHour(-1));
        QVERIFY(edit.setHour(23));
        QVERIFY(!Red_Corner(&edit));
        QVERIFY(!edit.setMinute(60));
        QCOMPARE(edit.time(), QTime(23, 0));
        QVERIFY(edit.minuteOutOfRange());
        QVERIFY(Red_Corner(&edit));
        edit.stepSection(true, true); // a step clears the minute mark
        QVERIFY(!edit.minuteOutOfRange());
        QCOMPARE(edit.time(), QTime(0, 0));
    }

    void editorInput_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::newRow("enabled") << true;
        QTest::newRow("disabled") << false;
    }
    void editorInput()
    {
        QFETCH(bool, enabled);
        Special_DateEdit edit;
        Paint_Once(&edit);
        edit.setDate(QDate(2024, 6, 10));
        edit.setEnabled(enabled);

        Wheel(&edit, QPoint(10, 10), 120); // left half: day up
        Wheel(&edit, QPoint(150, 10), -120); // right half: month down
        // 10 June goes to 11 June and then to 11 May; the disabled editor must not move at all.
        QCOMPARE(edit.date(), enabled ? QDate(2024, 5, 11) : QDate(2024, 6, 10));

        // The right button steps like the left one: 11 May becomes 10 May, then 10 April.
        QTest::mouseClick(Button(&edit, "Button_Day_Down"), Qt::RightButton);
        QTest::mouseClick(Button(&edit, "Button_Month_Down"), Qt::RightButton);
        QCOMPARE(edit.date(), enabled ? QDate(2024, 4, 10) : QDate(2024, 6, 10));
        if (enabled)
            QCOMPARE(edit.currentSection(), QDateTimeEdit::MonthSection);

        QTest::keyClick(&edit, Qt::Key_Up); // on the current section, the month
        QCOMPARE(edit.date(), enabled ? QDate(2024, 5, 10) : QDate(2024, 6, 10));

        Special_TimeEdit time;
        Paint_Once(&time);
        time.setTime(QTime(8, 30));
        time.setEnabled(enabled);
        // The hour goes to 9:30, the wheel on the right half gives 9:31, and the Down key acts on
        // the minutes that the wheel made current, back to 9:30. Acting on the hour it would give
        // 8:31.
        QTest::mouseClick(Button(&time, "Button_Hour_Up"), Qt::RightButton);
        Wheel(&time, QPoint(150, 10), 120);
        QTest::keyClick(&time, Qt::Key_Down);
        QCOMPARE(time.time(), enabled ? QTime(9, 30) : QTime(8, 30));
    }

    void autoRepeat()
    {
        Special_DateEdit edit;
        Paint_Once(&edit);
        edit.setDate(QDate(2024, 1, 1));
        auto *timer = edit.findChild<QTimer *>(QStringLiteral("Repeat_Timer"));
        QVERIFY(timer);
        QCOMPARE(timer->interval(), 250);
        QSignalSpy steps(&edit, &QDateEdit::dateChanged);
        QPushButton *day_up = Button(&edit, "Button_Day_Up");

        QElapsedTimer clock;
        clock.start();
        QTest::mousePress(day_up, Qt::LeftButton);
        QCOMPARE(steps.count(), 1);
        QVERIFY(!day_up->isDown());
        // The press gives the first step at once and the ticks the other four, at about 250, 500,
        // 750 and 1000 ms. The bound of 900 below leaves 100 ms for timer inaccuracy.
        QTRY_COMPARE_WITH_TIMEOUT(steps.count(), 5, 10000);
        // Four ticks of 250 ms lie between the first and the fifth step.
        QVERIFY2(clock.elapsed() >= 900, qPrintable(QString::number(clock.elapsed())));
        QTest::mouseRelease(day_up, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!timer->isActive(), 5000);
        // 300 ms is longer than one interval, so a tick still running would add a sixth step.
        QTest::qWait(300);
        QCOMPARE(steps.count(), 5);
        QCOMPARE(edit.date(), QDate(2024, 1, 6));

        // The right button steps once; the next tick stops the timer.
        QTest::mousePress(Button(&edit, "Button_Month_Down"), Qt::RightButton);
        QVERIFY(timer->isActive());
        QTRY_VERIFY_WITH_TIMEOUT(!timer->isActive(), 5000);
        // Released only after the timer has stopped, which shows that the stop did not depend on
        // the release.
        QTest::mouseRelease(Button(&edit, "Button_Month_Down"), Qt::RightButton);
        QCOMPARE(steps.count(), 6);
        QCOMPARE(edit.date(), QDate(2024, 12, 6));
    }

    void delegateSelectedRow()
    {
        QStandardItemModel model;
        auto *item = new QStandardItem;
        item->setData(QColor(255, 0, 0, 255), Qt::BackgroundRole);
        item->setData(QColor(Qt::white), Qt::ForegroundRole);
        item->setData(QStringLiteral(" 1."), Qt::DisplayRole);
        model.appendRow(item);
        Delegate_For_ListScript delegate;
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 120, 19);
        QCOMPARE(delegate.sizeHint(option, model.index(0, 0)).height(), 19);

        for (const bool selected : {true, false}) {
            QImage image(120, 19, QImage::Format_ARGB32);
            // Green is none of the expected colours, so a sampled pixel that the delegate leaves
            // unpainted fails the comparison.
            image.fill(Qt::green);
            option.state = selected ? QStyle::State_Selected | QStyle::State_Enabled : QStyle::State_Enabled;
            {
                // The inner block ends the painter before the pixels are read.
                QPainter painter(&image);
                delegate.paint(&painter, option, model.index(0, 0));
            }
            const QColor light_blue(165, 205, 249);
            // A selected row has light blue at its outermost corners, black one pixel further in
            // and light blue again at x = 2, while x = 110 keeps the item's own red.
            if (selected) {
                QCOMPARE(image.pixelColor(0, 0), light_blue);
                QCOMPARE(image.pixelColor(119, 18), light_blue);
                QCOMPARE(image.pixelColor(1, 1), QColor(Qt::black));
                QCOMPARE(image.pixelColor(118, 17), QColor(Qt::black));
                QCOMPARE(image.pixelColor(2, 9), light_blue);
                QCOMPARE(image.pixelColor(110, 9), QColor(255, 0, 0));
            } else {
                QVERIFY(image.pixelColor(0, 0) != light_blue);
            }
        }
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is defined in a source file
// and not in a header.
CORVALDE_PROGRAM_TEST_MAIN(TestRelvaneSpecialWidgets, Set_Application_Font)
#include "tst_relvane_special_widgets.moc"
