/*
 * Sends key, wheel and mouse events to a circular date edit, a circular spin box and a three-field
 * time edit, then compares their values, selected text, focus and signals with expected ones. A
 * test with a twin ending in _data runs once per row of that twin, and QFETCH reads the columns by
 * name. Tests build their own widget, so no state passes from one to the next. The usual order is
 * to set the start value, show and focus the widget, attach a signal spy, send the input and
 * compare. Plain comparisons check what has happened when the input call returns, while the QTRY
 * forms wait for effects that come through the event loop.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QWheelEvent>

#include "nebrix/ui/widgets/circledateedit.h"
#include "nebrix/ui/widgets/circlespinbox.h"
#include "nebrix/ui/widgets/circletimeedit.h"
#include "testing/support/signalwait.h"
#include "testing/support/testmain.h"
#include "nebrix/ui/mainwindow.h"

using corvalde::testing::settle;

namespace {

// Lets one data column choose between keyboard and wheel input. It is a column type, so it needs
// the metatype declaration below.
enum class Step { KeyUp, KeyDown, WheelUp, WheelDown };

// The event goes out through sendEvent, which returns after the target has handled it, so callers
// can compare the value on the next line. A delta of 120 is one notch of an ordinary wheel, and
// its sign gives the direction.
void sendWheel(QWidget *target, int delta)
{
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent wheel(at, target->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(target, &wheel);
}

// Whether the editor's filter consumes a wheel turn over the field.
bool wheelConsumed(CircleTimeEdit *edit, QWidget *field, int delta)
{
    QWheelEvent wheel(QPointF(2, 2), field->mapToGlobal(QPoint(2, 2)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // Calling the filter directly exposes its return value, which sendEvent would mix with the
    // field's own handling. The call still has the filter's side effects: in timeWheel it moves
    // the minutes from 02 to 03.
    return edit->eventFilter(field, &wheel);
}

void doStep(QWidget *target, Step step)
{
    switch (step) {
    case Step::KeyUp:
        QTest::keyClick(target, Qt::Key_Up);
        break;
    case Step::KeyDown:
        QTest::keyClick(target, Qt::Key_Down);
        break;
    case Step::WheelUp:
        sendWheel(target, 120);
        break;
    case Step::WheelDown:
        sendWheel(target, -120);
        break;
    }
}

// Keyboard focus lands in the active window, so tests that wait for hasFocus() need the window
// activated first, not merely shown.
void showActive(QWidget *window)
{
    window->show();
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
}

// Looks the field up by object name and gives null when there is no such child. Callers use the
// result unchecked, so a renamed field has to be renamed here in the tests too.
QLineEdit *field(CircleTimeEdit *edit, const char *name)
{
    return edit->findChild<QLineEdit *>(QString::fromLatin1(name));
}

// Builds the expected text of an announced time. The format must stay the same as the one used for
// the signal argument in timeFormAndValues, as the two are compared as strings.
QString today(const QTime &t)
{
    return QDateTime(QDate::currentDate(), t).toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
}

} // namespace

// Has to stand at global scope and ahead of the first addColumn<Step> or QFETCH of a Step, since
// both store the value in a QVariant.
Q_DECLARE_METATYPE(Step)

class TestNebrixWidgets : public QObject
{
    Q_OBJECT

    QDate d(const char *text) { return QDate::fromString(QString::fromLatin1(text), QStringLiteral("dd.MM.yyyy")); }

    // The display format fixes what the cursor positions in the tests mean: 0 to 2 touch the day,
    // 3 to 5 the month and 6 to 10 the year. Changing it would shift the data rows of dateWrap and
    // dateClickSelects.
    void setupDateEdit(circleDateEdit &edit)
    {
        edit.setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        edit.setCalendarPopup(true);
        edit.setAlignment(Qt::AlignCenter);
        edit.resize(130, 27);
    }

private slots:
    // circleDateEdit

    void dateWrap_data()
    {
        // Values in a row must follow the order and types of these columns.
        QTest::addColumn<QDate>("start");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<Step>("step");
        QTest::addColumn<QDate>("expected");
        // February 2023 has 28 days, so one step up from 28 gives 01 and the month stays at 02
        // instead of moving on to March.
        QTest::newRow("day 28.02.2023 up") << d("28.02.2023") << 1 << Step::KeyUp << d("01.02.2023");
        QTest::newRow("day 01.02.2023 down") << d("01.02.2023") << 1 << Step::KeyDown << d("28.02.2023");
        // In the leap year 2024 the same wrap downwards has to reach 29, so the last day depends
        // on the year as well as the month.
        QTest::newRow("day 01.02.2024 down") << d("01.02.2024") << 0 << Step::KeyDown << d("29.02.2024");
        QTest::newRow("day 30.04.2024 up") << d("30.04.2024") << 2 << Step::KeyUp << d("01.04.2024");
        QTest::newRow("day 30.04.2024 wheel up") << d("30.04.2024") << 1 << Step::WheelUp << d("01.04.2024");
        // The month wraps within its year: December 2024 goes to January 2024, not to January
        // 2025.
        QTest::newRow("month 15.12.2024 up") << d("15.12.2024") << 4 << Step::KeyUp << d("15.01.2024");
        QTest::newRow("month 31.01.2024 down") << d("31.01.2024") << 3 << Step::KeyDown << d("31.12.2024");
        QTest::newRow("month 31.01.2024 wheel down") << d("31.01.2024") << 4 << Step::WheelDown << d("31.12.2024");
        // The year does not wrap. At 9999 the step leaves the date as it was, which is the row
        // where dateWrap expects no signal.
        QTest::newRow("year at the top") << d("15.06.9999") << 8 << Step::KeyUp << d("15.06.9999");
        // Away from the ends a step is the ordinary one of a single day, here 15 to 16 and, in the
        // next row, 15 to 14.
        QTest::newRow("base step 15.06 up") << d("15.06.2024") << 1 << Step::KeyUp << d("16.06.2024");
        QTest::newRow("base step 15.06 wheel down") << d("15.06.2024") << 1 << Step::WheelDown << d("14.06.2024");
    }
    void dateWrap()
    {
        QFETCH(QDate, start);
        QFETCH(int, cursor);
        QFETCH(Step, step);
        QFETCH(QDate, expected);
        circleDateEdit edit;
        setupDateEdit(edit);
        edit.setDate(start);
        showActive(&edit);
        edit.setFocus();
        QTRY_VERIFY(edit.hasFocus());
        // Attached after setDate(), so the start date is not counted as a change.
        QSignalSpy changed(&edit, &QDateEdit::dateChanged);
        // The cursor chooses the section that the step changes, so it is placed last, when the
        // focus has already settled.
        edit.findChild<QLineEdit *>()->setCursorPosition(cursor);
        doStep(&edit, step);
        QCOMPARE(edit.date(), expected);
        // A wrap must reach listeners as one change. Two signals would mean that an intermediate
        // date had been announced on the way.
        QCOMPARE(changed.count(), start == expected ? 0 : 1);
    }

    void dateWheelWithoutFocus()
    {
        QWidget window;
        // A second field is needed to hold the focus, so that the date edit can be visible in an
        // active window and still be unfocused. The window owns both children.
        auto *other = new QLineEdit(&window);
        auto *edit = new circleDateEdit(&window);
        setupDateEdit(*edit);
        edit->move(0, 40);
        edit->setDate(d("15.06.2024"));
        showActive(&window);
        other->setFocus();
        QTRY_VERIFY(other->hasFocus());
        sendWheel(edit, 120);
        sendWheel(edit, -120);
        QCOMPARE(edit->date(), d("15.06.2024"));
        // Tab does not reach it either: it takes the focus by a click only.
        QCOMPARE(edit->focusPolicy(), Qt::ClickFocus);
    }

    void dateClickSelects_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("selected");
        // With the text 15.06.2024, position 4 lies between the digits of the month. Position 2 is
        // the end of the day, just before the dot, and still counts as the day.
        QTest::newRow("position 4: month") << 4 << true << QStringLiteral("06");
        QTest::newRow("position 2: day") << 2 << true << QStringLiteral("15");
        QTest::newRow("position 9: year") << 9 << true << QStringLiteral("2024");
        QTest::newRow("disabled") << 4 << false << QString();
    }
    void dateClickSelects()
    {
        QFETCH(int, position);
        QFETCH(bool, enabled);
        QFETCH(QString, selected);
        circleDateEdit edit;
        setupDateEdit(edit);
        edit.setDate(d("15.06.2024"));
        showActive(&edit);
        QLineEdit *line = edit.findChild<QLineEdit *>();
        QPoint at;
        // Pixel positions depend on the font and style, so the loop tries each x at half height
        // until one maps to the wanted cursor position. The point stays null if none does, and the
        // check after the loop then fails.
        for (int x = 0; x < line->width() && at.isNull(); ++x) {
            if (line->cursorPositionAt(QPoint(x, line->height() / 2)) == position)
                at = QPoint(x, line->height() / 2);
        }
        QVERIFY(!at.isNull());
        // Drops any selection made while the window was being shown, so that what is selected
        // later comes from the click.
        line->deselect();
        edit.setEnabled(enabled);
        QTest::mouseClick(line, Qt::LeftButton, Qt::NoModifier, at);
        if (enabled) {
            QTRY_COMPARE(line->selectedText(), selected);
        } else {
            // There is no event to wait for when nothing should happen, so the test lets some time
            // pass before it checks that the selection is still empty.
            settle(50);
            QCOMPARE(line->selectedText(), QString());
        }
    }

    // CircleSpinBox

    void spinWrap_data()
    {
        // The sentinel is the value just outside the circle that the box holds for a moment, and
        // wrapped is where it ends up. For the circle 1 to 8 the pairs are 9 then 1, and 0 then 8.
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("sentinel");
        QTest::addColumn<int>("wrapped");
        // Runs the four cases with and without a suffix, since the suffix is part of the box's
        // text but must not disturb typing or the selection.
        for (const QString &suffix : {QString(), QStringLiteral(" сек.")}) {
            const QByteArray tag = suffix.isEmpty() ? "plain" : "suffix";
            QTest::newRow(tag + " up at 8") << suffix << 8 << QStringLiteral("up") << 9 << 1;
            QTest::newRow(tag + " down at 1") << suffix << 1 << QStringLiteral("down") << 0 << 8;
            QTest::newRow(tag + " typed 9") << suffix << 5 << QStringLiteral("9") << 9 << 1;
            QTest::newRow(tag + " typed 0") << suffix << 5 << QStringLiteral("0") << 0 << 8;
        }
    }
    void spinWrap()
    {
        QFETCH(QString, suffix);
        QFETCH(int, start);
        QFETCH(QString, action);
        QFETCH(int, sentinel);
        QFETCH(int, wrapped);
        CircleSpinBox box;
        box.setCircleMinimum(1);
        box.setCircleMaximum(8);
        box.setSuffix(suffix);
        // The base range is one wider than the circle at both ends. Without that room the base
        // class would hold the value at 1 or 8 and the sentinels could not be reached.
        QCOMPARE(box.minimum(), 0);
        QCOMPARE(box.maximum(), 9);
        QCOMPARE(box.circleMinimum(), 1);
        QCOMPARE(box.circleMaximum(), 8);
        box.setValue(start);
        showActive(&box);
        settle(10);
        QSignalSpy values(&box, qOverload<int>(&QSpinBox::valueChanged));
        if (action == QLatin1String("up")) {
            QTest::keyClick(&box, Qt::Key_Up);
        } else if (action == QLatin1String("down")) {
            QTest::keyClick(&box, Qt::Key_Down);
        } else {
            // Selecting the old number makes the typed digit replace the 5 instead of being added
            // to it.
            box.selectAll();
            QTest::keyClicks(&box, action);
        }
        // Right after the input the box still holds the sentinel. The wrap follows once the event
        // loop runs, so this comparison must come before the QTRY one.
        QCOMPARE(box.value(), sentinel);
        QTRY_COMPARE(box.value(), wrapped);
        QCOMPARE(box.text(), QString::number(wrapped) + suffix);
        // The wrapped number is left selected without its suffix, so the next typed digit replaces
        // it.
        QCOMPARE(box.findChild<QLineEdit *>()->selectedText(), QString::number(wrapped));
        // A listener is told the sentinel first, the wrapped value right after.
        QVERIFY(values.count() >= 2);
        QCOMPARE(values.first().at(0).toInt(), sentinel);
        QCOMPARE(values.last().at(0).toInt(), wrapped);
    }

    void spinSetUpLeavesValue()
    {
        // The base's 0 is its minimum until the circle range is set.
        CircleSpinBox box;
        box.setCircleMinimum(1);
        box.setCircleMaximum(8);
        box.setValue(3);
        // Gives a wrap queued during the set-up the chance to run. If one were pending, it would
        // replace the 3.
        settle(20);
        QCOMPARE(box.value(), 3);
    }

    void spinSingleValueCircle()
    {
        // The smallest circle, 4 to 4, still gets a sentinel on both sides: a step up goes 4, 5, 4
        // and a step down goes 4, 3, 4.
        CircleSpinBox box;
        box.setCircleMinimum(4);
        box.setCircleMaximum(4);
        box.setValue(4);
        QCOMPARE(box.minimum(), 3);
        QCOMPARE(box.maximum(), 5);
        box.stepUp();
        QTRY_COMPARE(box.value(), 4);
        box.stepDown();
        QCOMPARE(box.value(), 3);
        QTRY_COMPARE(box.value(), 4);
    }

    // CircleTimeEdit

    void timeStep_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("expected");
        // The "how" column holds either the object name of a button to click or the words up and
        // down for the arrow keys.
        QTest::newRow("hours 23 button up") << "lineEditHour" << "23" << "ButtonHourIncrement" << "00";
        QTest::newRow("hours 00 button down") << "lineEditHour" << "00" << "ButtonHourDecrement" << "23";
        QTest::newRow("minutes 59 button up") << "lineEditMinute" << "59" << "ButtonMinuteIncrement" << "00";
        QTest::newRow("seconds 59 button up") << "lineEditSecond" << "59" << "ButtonSecondIncrement" << "00";
        QTest::newRow("seconds 00 button down") << "lineEditSecond" << "00" << "ButtonSecondDecrement" << "59";
        QTest::newRow("hours 23 key up") << "lineEditHour" << "23" << "up" << "00";
        QTest::newRow("hours 00 key down") << "lineEditHour" << "00" << "down" << "23";
        QTest::newRow("minutes 59 key up") << "lineEditMinute" << "59" << "up" << "00";
        // An empty hour field steps as if it held 0, so up gives 01 and down wraps to 23.
        QTest::newRow("hours empty up") << "lineEditHour" << "" << "up" << "01";
        QTest::newRow("hours empty down") << "lineEditHour" << "" << "down" << "23";
    }
    void timeStep()
    {
        QFETCH(QString, name);
        QFETCH(QString, start);
        QFETCH(QString, how);
        QFETCH(QString, expected);
        CircleTimeEdit edit;
        showActive(&edit);
        auto *f = edit.findChild<QLineEdit *>(name);
        // The text is set before the spy exists, because setting it can announce a time of its own
        // and the test expects exactly one signal from the step.
        f->setText(start);
        QSignalSpy changed(&edit, &CircleTimeEdit::sig_TimeChanged);
        if (how == QLatin1String("up") || how == QLatin1String("down")) {
            QTest::keyClick(f, how == QLatin1String("up") ? Qt::Key_Up : Qt::Key_Down);
        } else {
            auto *button = edit.findChild<QPushButton *>(how);
            QTest::mouseClick(button, Qt::LeftButton);
            // The buttons take no focus themselves, so a click has to hand it to the field they
            // belong to.
            QTRY_VERIFY(f->hasFocus());
        }
        QCOMPARE(f->text(), expected);
        QCOMPARE(f->selectedText(), expected);
        QCOMPARE(changed.count(), 1);
        const QDateTime announced = changed.first().at(0).toDateTime();
        QCOMPARE(announced.date(), QDate::currentDate());
        // Listeners receive a full date and time: today's date with the time the editor itself
        // reports.
        QCOMPARE(announced.time(), edit.time());
    }

    void timeTyping_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("start");
        QTest::addColumn<char>("digit");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("announcements");
        // A digit typed after a full field pushes out a leading zero: 05 and 7 give 57. The change
        // is announced twice, whereas a refused digit is not announced at all.
        QTest::newRow("minutes 05 then 7") << "lineEditMinute" << "05" << '7' << "57" << 2;
        QTest::newRow("minutes 57 then 7 refused") << "lineEditMinute" << "57" << '7' << "57" << 0;
        QTest::newRow("hours 01 then 9") << "lineEditHour" << "01" << '9' << "19" << 2;
        // Pushing out the zero would give 53, which is no hour, so the field keeps 05.
        QTest::newRow("hours 05 then 3 refused") << "lineEditHour" << "05" << '3' << "05" << 0;
        // Here there is no leading zero to give up, so the digit is refused even though 23 would
        // be a valid hour.
        QTest::newRow("hours 12 then 3 refused") << "lineEditHour" << "12" << '3' << "12" << 0;
    }
    void timeTyping()
    {
        QFETCH(QString, name);
        QFETCH(QString, start);
        QFETCH(char, digit);
        QFETCH(QString, expected);
        QFETCH(int, announcements);
        CircleTimeEdit edit;
        auto *f = edit.findChild<QLineEdit *>(name);
        f->setText(start);
        f->setCursorPosition(f->text().size());
        QSignalSpy changed(&edit, &CircleTimeEdit::sig_TimeChanged);
        QTest::keyClick(f, digit);
        QCOMPARE(f->text(), expected);
        QCOMPARE(changed.count(), announcements);
        // Both announcements of an accepted digit must already carry the final time, so a listener
        // gets no half-edited value.
        for (const QList<QVariant> &args : changed)
            QCOMPARE(args.at(0).toDateTime().time(), edit.time());
    }

    void timeEnterPads()
    {
        CircleTimeEdit edit;
        QLineEdit *seconds = field(&edit, "lineEditSecond");
        // The seconds start as 03, so the field is emptied to let the 7 stand alone. It stays a
        // single digit until Return pads it.
        seconds->clear();
        QTest::keyClick(seconds, '7');
        QCOMPARE(seconds->text(), QStringLiteral("7"));
        QTest::keyClick(seconds, Qt::Key_Return);
        QCOMPARE(seconds->text(), QStringLiteral("07"));
        // The hours of a new editor are empty and count as 0, and its minutes are 02, which gives
        // 00:02:07.
        QCOMPARE(edit.time(), QTime(0, 2, 7));
    }

    void timeWheel()
    {
        CircleTimeEdit edit;
        showActive(&edit);
        QLineEdit *minutes = field(&edit, "lineEditMinute");
        QLineEdit *hours = field(&edit, "lineEditHour");
        hours->setFocus();
        QTRY_VERIFY(hours->hasFocus());
        sendWheel(minutes, 120);
        QCOMPARE(minutes->text(), QStringLiteral("02"));
        // Over a field without focus the filter swallows the wheel turn, so neither the field nor
        // the editor changes.
        QVERIFY(wheelConsumed(&edit, minutes, 120));
        QCOMPARE(minutes->text(), QStringLiteral("02"));

        minutes->setFocus();
        QTRY_VERIFY(minutes->hasFocus());
        // With focus the filter changes the value itself, 02 to 03, yet reports the event as not
        // consumed. The return value therefore doesn't tell whether a step was made.
        QVERIFY(!wheelConsumed(&edit, minutes, 120));
        QCOMPARE(minutes->text(), QStringLiteral("03"));
        sendWheel(minutes, -120);
        sendWheel(minutes, -120);
        QCOMPARE(minutes->text(), QStringLiteral("01"));
        QCOMPARE(minutes->selectedText(), QStringLiteral("01"));
    }

    void timeClickWithoutFocusConsumed()
    {
        CircleTimeEdit edit;
        showActive(&edit);
        QLineEdit *hours = field(&edit, "lineEditHour");
        QLineEdit *minutes = field(&edit, "lineEditMinute");
        hours->setFocus();
        QTRY_VERIFY(hours->hasFocus());
        // The press below lands near the right edge and would move the cursor behind the last
        // digit. A cursor still at 0 shows that the press did not reach the field.
        minutes->setCursorPosition(0);
        // Not spontaneous: no click focus first, so the editor sees a field without focus.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(minutes->width() - 2, 5), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(minutes, &press);
        QCOMPARE(minutes->cursorPosition(), 0);
        QVERIFY(hours->hasFocus());

        // This click goes through the normal focus handling, so the field gains focus first and
        // then has its text selected.
        QTest::mouseClick(minutes, Qt::LeftButton);
        QTRY_VERIFY(minutes->hasFocus());
        QTRY_COMPARE(minutes->selectedText(), QStringLiteral("02"));
    }

    void timeFocusKeys_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("to");
        QTest::newRow("tab in hours") << "lineEditHour" << 0 << int(Qt::Key_Tab) << "lineEditMinute";
        QTest::newRow("tab in minutes") << "lineEditMinute" << 0 << int(Qt::Key_Tab) << "lineEditSecond";
        QTest::newRow("backtab in seconds") << "lineEditSecond" << 0 << int(Qt::Key_Backtab) << "lineEditMinute";
        // Position 2 is the end of a two-digit text, where Right moves on to the next field. Left
        // does the reverse at position 0.
        QTest::newRow("right at the end of hours") << "lineEditHour" << 2 << int(Qt::Key_Right) << "lineEditMinute";
        QTest::newRow("left at the start of seconds") << "lineEditSecond" << 0 << int(Qt::Key_Left) << "lineEditMinute";
        QTest::newRow("right inside minutes") << "lineEditMinute" << 1 << int(Qt::Key_Right) << "lineEditMinute";
    }
    void timeFocusKeys()
    {
        QFETCH(QString, from);
        QFETCH(int, cursor);
        QFETCH(int, key);
        QFETCH(QString, to);
        CircleTimeEdit edit;
        // Fills all three fields. The hours of a new editor are empty, so cursor position 2 would
        // not exist there.
        edit.setDateTime(QDateTime(QDate::currentDate(), QTime(12, 34, 56)));
        showActive(&edit);
        auto *source = edit.findChild<QLineEdit *>(from);
        auto *target = edit.findChild<QLineEdit *>(to);
        source->setFocus();
        QTRY_VERIFY(source->hasFocus());
        source->setCursorPosition(cursor);
        QTest::keyClick(source, Qt::Key(key));
        if (target != source) {
            QTRY_VERIFY(target->hasFocus());
            QCOMPARE(target->selectedText(), target->text());
        } else {
            // The focus should stay where it is, so the test waits a little to catch a late move.
            settle(30);
            QVERIFY(target->hasFocus());
        }
    }

    void timeFocusOutSignals()
    {
        CircleTimeEdit edit;
        showActive(&edit);
        QSignalSpy out(&edit, &CircleTimeEdit::sig_FocusOut);
        QSignalSpy back(&edit, &CircleTimeEdit::sig_FocusOutBack);
        // Tab in the last field leaves the editor forwards and Backtab in the first leaves it
        // backwards. Both signals carry the editor, so a listener serving several can tell which
        // one was left.
        QTest::keyClick(field(&edit, "lineEditSecond"), Qt::Key_Tab);
        QCOMPARE(out.count(), 1);
        QCOMPARE(out.first().at(0).value<CircleTimeEdit *>(), &edit);
        QCOMPARE(back.count(), 0);
        QTest::keyClick(field(&edit, "lineEditHour"), Qt::Key_Backtab);
        QCOMPARE(back.count(), 1);
        QCOMPARE(back.first().at(0).value<CircleTimeEdit *>(), &edit);
        // Moves between inner fields stay inside the editor, so both counters must remain at 1.
        QTest::keyClick(field(&edit, "lineEditMinute"), Qt::Key_Tab);
        QTest::keyClick(field(&edit, "lineEditMinute"), Qt::Key_Backtab);
        QCOMPARE(out.count(), 1);
        QCOMPARE(back.count(), 1);

        // A disabled editor lets every event through untouched.
        edit.setEnabled(false);
        QTest::keyClick(field(&edit, "lineEditSecond"), Qt::Key_Tab);
        QCOMPARE(out.count(), 1);
    }

    void timeModes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("shown");
        const QStringList fields{"lineEditHour", "labelSeparator_1", "lineEditMinute", "labelSeparator_2",
                                 "lineEditSecond"};
        QTest::newRow("0 hh:mm:ss") << 0 << (QStringList{"frame", "frame_2"} + fields);
        QTest::newRow("1 hh:mm") << 1
                                 << QStringList{"ButtonHourIncrement_2", "ButtonHourDecrement_2",
                                                "ButtonMinuteIncrement_3", "ButtonMinuteDecrement_3",
                                                "lineEditHour", "labelSeparator_1", "lineEditMinute"};
        QTest::newRow("2 mm:ss") << 2
                                 << QStringList{"ButtonMinuteIncrement_2", "ButtonMinuteDecrement_2",
                                                "ButtonSecondIncrement_2", "ButtonSecondDecrement_2",
                                                "lineEditMinute", "labelSeparator_2", "lineEditSecond"};
    }
    void timeModes()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, shown);
        // Lists the widgets checked in all modes, so that the test catches those that should be
        // hidden as well as those that should be shown. A widget missing here is not checked.
        const QStringList all{"frame", "frame_2", "ButtonHourIncrement_2", "ButtonHourDecrement_2",
                              "ButtonMinuteIncrement_2", "ButtonMinuteDecrement_2", "ButtonMinuteIncrement_3",
                              "ButtonMinuteDecrement_3", "ButtonSecondIncrement_2", "ButtonSecondDecrement_2",
                              "lineEditHour", "labelSeparator_1", "lineEditMinute", "labelSeparator_2",
                              "lineEditSecond"};
        CircleTimeEdit edit;
        edit.setEditMode(mode == 0 ? 1 : 0); // start from another mode
        edit.setEditMode(mode);
        // isVisible() is true only when the parents are shown too, so the editor has to be shown
        // before the comparison.
        edit.show();
        for (const QString &name : all) {
            auto *w = edit.findChild<QWidget *>(name);
            QVERIFY2(w, qPrintable(name));
            QVERIFY2(w->isVisible() == shown.contains(name), qPrintable(name));
        }
        // Any other mode leaves the widgets as they are.
        edit.setEditMode(5);
        for (const QString &name : all)
            QVERIFY2(edit.findChild<QWidget *>(name)->isVisible() == shown.contains(name), qPrintable(name));
    }

    void timeFormAndValues()
    {
        CircleTimeEdit edit;
        QCOMPARE(edit.objectName(), QStringLiteral("CircleTimeEdit"));
        QCOMPARE(field(&edit, "lineEditHour")->text(), QString());
        QCOMPARE(field(&edit, "lineEditMinute")->text(), QStringLiteral("02"));
        QCOMPARE(field(&edit, "lineEditSecond")->text(), QStringLiteral("03"));
        QCOMPARE(field(&edit, "lineEditHour")->focusPolicy(), Qt::ClickFocus);
        const auto buttons = edit.findChildren<QPushButton *>();
        // findChildren also returns hidden buttons, so the count covers the sets of all edit
        // modes, not just the visible one.
        QCOMPARE(buttons.size(), 14);
        for (const QPushButton *button : buttons) {
            QCOMPARE(button->focusPolicy(), Qt::NoFocus);
            QVERIFY2(!button->icon().isNull(), qPrintable(button->objectName()));
            // value(0) gives an invalid size when the icon has no pictures, so the comparison
            // fails cleanly instead of reading past the end of the list.
            const QSize picture = button->icon().availableSizes().value(0);
            QCOMPARE(picture, QSize(22, 12));
        }

        field(&edit, "lineEditMinute")->setText(QStringLiteral("30"));
        field(&edit, "lineEditSecond")->setText(QStringLiteral("15"));
        QCOMPARE(edit.time(), QTime(0, 30, 15));
        QCOMPARE(edit.dateTime().date(), QDate::currentDate());
        QCOMPARE(edit.dateTime().time(), QTime(0, 30, 15));

        QSignalSpy changed(&edit, &CircleTimeEdit::sig_TimeChanged);
        // The year 2001 is dropped, since the editor reports today's date. The fields are filled
        // one after another, hours before minutes, and a field whose text stays the same announces
        // nothing.
        edit.setDateTime(QDateTime(QDate(2001, 1, 1), QTime(9, 5, 15)));
        QCOMPARE(changed.count(), 2); // the seconds did not change
        // The first signal comes between the two changes: the new hour 09 with the old minutes 30.
        // A listener has to cope with such a mixed time.
        QCOMPARE(changed.at(0).at(0).toDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")),
                 today(QTime(9, 30, 15)));
        QCOMPARE(changed.at(1).at(0).toDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")),
                 today(QTime(9, 5, 15)));
        QCOMPARE(field(&edit, "lineEditHour")->text(), QStringLiteral("09"));
    }

    void timeFocusField()
    {
        CircleTimeEdit edit;
        showActive(&edit);
        QLineEdit *minutes = field(&edit, "lineEditMinute");
        edit.focusField(1);
        QTRY_VERIFY(minutes->hasFocus());
        QVERIFY(edit.hasFocusInside());
        QCOMPARE(minutes->selectedText(), QStringLiteral("02"));
        // Fields are numbered from 0 for the hours, so 3 is out of range and must leave the focus
        // on the minutes.
        edit.focusField(3);
        QVERIFY(minutes->hasFocus());
        edit.setEnabled(false);
        edit.focusField(0);
        QVERIFY(!field(&edit, "lineEditHour")->hasFocus());
    }

    void timeStyles()
    {
        CircleTimeEdit edit;
        edit.setErrorStyle();
        // Style sheets are compared as whole strings, so spaces count too, including the one at
        // the end.
        const QString frames = QStringLiteral("QFrame[objectName=\"frame\"], QFrame[objectName=\"frame_2\"] { border: 0 px;} ");
        QCOMPARE(frames.size(), 74);
        QCOMPARE(edit.styleSheet(), frames);
        QCOMPARE(field(&edit, "lineEditSecond")->styleSheet(),
                 QStringLiteral("QLineEdit{border: 0px; background-color: red; color: yellow;} "
                                "QLineEdit::!enabled{background-color: rgb(204, 204, 204); color: rgb(120,120,120);}"));
        QCOMPARE(edit.findChild<QLabel *>(QStringLiteral("labelSeparator_2"))->styleSheet(),
                 QStringLiteral("QLabel{border: 0px; background-color: red; color: yellow;} "
                                "QLabel::!enabled{background-color: rgb(204, 204, 204); color: rgb(120,120,120);}"));
        // The normal style replaces the error style in the field instead of being added to it, as
        // the comparison with the full text shows.
        edit.setNormalStyle();
        QCOMPARE(field(&edit, "lineEditHour")->styleSheet(),
                 QStringLiteral("QLineEdit{border: 0px; background-color: white; color: black;} "
                                "QLineEdit::!enabled{background-color: rgb(204, 204, 204); color: rgb(120,120,120);}"));

        // Renames the editor and its three fields alike. Lookups by the old field names stop
        // working from here on, so this step comes last.
        edit.setObjectNameAll(QStringLiteral("TimeComponent"));
        QCOMPARE(edit.findChildren<QLineEdit *>(QStringLiteral("TimeComponent")).size(), 3);
        QCOMPARE(edit.objectName(), QStringLiteral("TimeComponent"));
    }
};

// The test class is declared in this source file rather than in a header, so the moc output
// included below is needed to supply its meta-object, through which Qt Test finds the private
// slots.
CORVALDE_PROGRAM_TEST_MAIN(TestNebrixWidgets, setNebrixApplicationFont)
#include "tst_nebrix_widgets.moc"
