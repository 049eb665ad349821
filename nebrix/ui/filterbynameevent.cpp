/*
 * Runs a modal dialog that collects event types, a date-time interval and a daily window, and
 * gives them to its caller as codes, second counts and a readable description. The constructor
 * adds date and time editors to the form; their change signals and the two switches lead to
 * checkIntervals, which marks contradictions and locks the apply button. showEvent copies the
 * widgets into the saved fields, and done writes them back unless the apply slot has set
 * filterApplied. resetFilter loads defaults through those same fields. The getters read the
 * widgets directly, so while the dialog is open they return values not yet applied.
 */
#include "nebrix/ui/filterbynameevent.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QGraphicsDropShadowEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QToolTip>

#include <functional>

#include "common/ui/screenfit.h"
#include "nebrix/ui/filterbynameeventform.h"
#include "nebrix/ui/widgets/circledateedit.h"
#include "nebrix/ui/widgets/circletimeedit.h"

namespace {

// Tab and Backtab go to the toolkit first; the dialog looks afterwards whether
// the focus has left and where it should be.
constexpr int kFilterFocusDelayMs = 10;
constexpr int kToolTipDelayMs = 100;
constexpr int kSecondsPerDay = 86400;

// The ID selector matches the object name setupUi gives a dialog that has none; under another name
// the background and text colour would not apply.
const char kDialogStyle[] =
    "QWidget{font: 16px \"Calibri\";} "
    "QDialog#FilterByNameEvent{background-color: rgb(215, 233, 253); color: black;}";
const char kRunButtonStyle[] =
    "QPushButton{background-color: rgb(13, 119, 236); color: white;} "
    "QPushButton::!enabled{background-color: rgb(187, 187, 187); color: rgb(120,120,120);}";
const char kNoteLabelStyle[] = "font: 12px \"Calibri\";";
// The interval's frame greys itself through its !enabled state, so no slot has to swap its style
// when the daily switch locks it.
const char kTimeIntervalStyle[] =
    "QFrame{border: 0px} QFrame::!enabled{ background-color: rgb(187, 187, 187); color: rgb(120,120,120); }";
const char kFrameOnStyle[] = "QFrame{ border: 0px; }";
// QLabel is a QFrame, so this grey also reaches the captions inside the frame. The on style names
// no background, so putting it back lets the surrounding colour show again.
const char kFrameOffStyle[] =
    "QFrame{ border: 0px; background-color: rgb(187, 187, 187); color: rgb(120,120,120);;}";
const char kDateNormalStyle[] =
    "QDateTimeEdit{background-color: white; color: black;} "
    "QDateTimeEdit::!enabled{ background-color: rgb(204, 204, 204); color: rgb(120,120,120);}";
// Both date styles carry the same !enabled rule, so a disabled field looks grey whichever of them
// is set.
const char kDateErrorStyle[] =
    "QDateTimeEdit{background-color: red; color: yellow;} "
    "QDateTimeEdit::!enabled{ background-color: rgb(204, 204, 204); color: rgb(120,120,120);}";

const char kDateFormat[] = "dd.MM.yyyy";
const char kTimeFormat[] = "hh:mm:ss";

circleDateEdit *makeDateEdit(QWidget *parent, const char *name, const QPoint &at)
{
    auto *edit = new circleDateEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(QRect(at, QSize(130, 27)));
    edit->setFixedSize(130, 27);
    edit->setDisplayFormat(QString::fromLatin1(kDateFormat));
    edit->setAlignment(Qt::AlignCenter);
    edit->setCalendarPopup(true);
    // calendarWidget() returns null until the calendar popup is switched on, so this has to follow
    // setCalendarPopup(true).
    edit->calendarWidget()->setFixedSize(300, 200);
    edit->setStyleSheet(QString::fromLatin1(kDateNormalStyle));
    return edit;
}

// The place is in the parent frame's own coordinates, and no layout manages these frames;
// keepAfter may still shift the two daily editors afterwards. The parent frame owns the editor.
CircleTimeEdit *makeTimeEdit(QWidget *parent, const char *name, const QPoint &at)
{
    auto *edit = new CircleTimeEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(QRect(at, QSize(100, 57)));
    edit->setEditMode(0);
    return edit;
}

// The fixed places were measured for Calibri; a wider font gets the room its
// text needs, and the frame around it grows to hold it.
void widenToText(QLabel *label)
{
    // Applies the style sheet's font now; before polishing, the size hint could still be that of
    // another font.
    label->ensurePolished();
    // A wrapping label's hint is no line's width: it keeps its text on one line.
    int needed = label->sizeHint().width();
    if (label->wordWrap())
        needed = qMax(needed, label->fontMetrics().horizontalAdvance(label->text()) + 2 * label->margin()
                                  + label->contentsMargins().left() + label->contentsMargins().right()
                                  + 2 * label->frameWidth() + 2);
    // Labels only grow. One that already fits keeps the width the form gave it, so the places
    // measured for Calibri stay as they are.
    if (needed > label->width())
        label->resize(needed, label->height());
    QWidget *frame = label->parentWidget();
    // Repeats the label's left inset on its right side. A label at x 3 that grows to 330 pixels
    // ends at 333 and asks for a frame of 336, so a 321-pixel frame is widened.
    const int right = label->geometry().right() + 1 + label->x();
    if (right > frame->width())
        frame->resize(right, frame->height());
}

// Moves next along its row, with its frame, where what stands before it has
// widened into it: a caption keeps two clear pixels before its field.
void keepAfter(const QWidget *before, QWidget *next)
{
    // right() is the last pixel inside, hence the + 1. For label_20 at x 3 and 20 wide, right() is
    // 22 and the field must start at 25 or later, so an editor placed at 23 moves to 25. Both
    // widgets must share a parent, as their coordinates are compared directly.
    const int x = before->geometry().right() + 1 + 2;
    if (next->x() >= x)
        return;
    next->move(x, next->y());
    QWidget *frame = next->parentWidget();
    const int right = next->geometry().right() + 1;
    if (right > frame->width())
        frame->resize(right, frame->height());
}

// Wall-clock values as entered, read as UTC, in whole seconds cut to 32 bits.
int utcSeconds(const QDate &date, const QTime &time)
{
    // Reading the entry as UTC keeps the machine's time zone and daylight saving out of the
    // number: 01.01.2024 00:00:00 gives 1704067200 everywhere.
    return int(qint32(QDateTime(date, time, Qt::UTC).toMSecsSinceEpoch() / 1000));
}

int secondsOfDay(const QTime &time)
{
    // Milliseconds are dropped: 23:59:59.999 gives 86399, the largest result.
    return (time.msecsSinceStartOfDay() / 1000) % kSecondsPerDay;
}

} // namespace

// The order matters. setupUi makes the frames the editors are put into, the style sheets decide
// the fonts the labels are measured with, and resetFilter comes last because it writes to the
// editors and checks them. The current times given to the saved fields here last only until
// resetFilter overwrites them.
FilterByNameEvent::FilterByNameEvent(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui_FilterByNameEvent)
    , savedEnd(QDateTime::currentDateTime())
    , savedBegin(QDateTime::currentDateTime())
    , savedDailyEnd(QTime::currentTime())
    , savedDailyBegin(QTime::currentTime())
{
    // setupUi also connects the on_<object>_clicked slots by name, so renaming such a slot or its
    // form object breaks the link without a compile error.
    ui->setupUi(this);
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);

    // The position in this list ties a box to its entry in setEventList and to its flag in
    // savedChecks; position 0 is checkFilter, position 58 is checkFilter_59.
    checkBoxes = ui->eventCheckBoxes();

    beginDateEdit = makeDateEdit(ui->frame_Time1, "beginDateEdit", QPoint(110, 16));
    endDateEdit = makeDateEdit(ui->frame_Time1, "endDateEdit", QPoint(110, 70));
    beginTimeEdit = makeTimeEdit(ui->frame_Time_Interval, "beginTimeEdit", QPoint(5, 1));
    endTimeEdit = makeTimeEdit(ui->frame_Time_Interval, "endTimeEdit", QPoint(5, 55));
    dailyBeginTimeEdit = makeTimeEdit(ui->frame_Time2, "dailyBeginTimeEdit", QPoint(23, 55));
    dailyEndTimeEdit = makeTimeEdit(ui->frame_Time2, "dailyEndTimeEdit", QPoint(165, 55));

    ui->frame_Time_Interval->setStyleSheet(QString::fromLatin1(kTimeIntervalStyle));

    // The time editors are not in this list because they report being left through sig_FocusOut
    // and sig_FocusOutBack.
    const QList<QWidget *> watched{beginDateEdit, endDateEdit, ui->checkBoxActivateTimeFilter,
        ui->checkBoxActivateDateTimeFilter, ui->pushButtonRunFilter, ui->checkFilter};
    for (QWidget *w : watched)
        w->installEventFilter(this);

    const QList<CircleTimeEdit *> timeEdits{beginTimeEdit, endTimeEdit, dailyBeginTimeEdit, dailyEndTimeEdit};
    for (CircleTimeEdit *edit : timeEdits) {
        connect(edit, &CircleTimeEdit::sig_FocusOut, this, &FilterByNameEvent::sl_TimeComponentFocusOut,
                Qt::DirectConnection);
        connect(edit, &CircleTimeEdit::sig_FocusOutBack, this, &FilterByNameEvent::sl_TimeComponentFocusOutBack,
                Qt::DirectConnection);
        connect(edit, &CircleTimeEdit::sig_TimeChanged, this, &FilterByNameEvent::sl_CheckingIntervalValue,
                Qt::DirectConnection);
    }
    for (circleDateEdit *edit : {beginDateEdit, endDateEdit})
        connect(edit, &QDateTimeEdit::dateTimeChanged, this, &FilterByNameEvent::sl_CheckingIntervalValue,
                Qt::DirectConnection);

    auto *shadow = new QGraphicsDropShadowEffect(ui->pushButtonRunFilter);
    shadow->setOffset(3, 3);
    shadow->setBlurRadius(5);
    ui->pushButtonRunFilter->setGraphicsEffect(shadow);
    setStyleSheet(QString::fromLatin1(kDialogStyle));
    ui->pushButtonRunFilter->setStyleSheet(QString::fromLatin1(kRunButtonStyle));
    ui->label->setStyleSheet(QString::fromLatin1(kNoteLabelStyle));
    // Has to follow the style sheets above, since the widths are taken from the fonts they set;
    // keepAfter then needs the final label widths.
    for (QLabel *label : {ui->label_29, ui->label_28, ui->label_33, ui->label, ui->label_20, ui->label_21})
        widenToText(label);
    // The daily filter's row: "С" field "По" field, each after the one before.
    keepAfter(ui->label_20, dailyBeginTimeEdit);
    keepAfter(dailyBeginTimeEdit, ui->label_21);
    keepAfter(ui->label_21, dailyEndTimeEdit);

    resetFilter();
}

FilterByNameEvent::~FilterByNameEvent()
{
    delete ui;
}

// Names go to the boxes by position. Entries beyond the last box get no box, and boxes beyond the
// list keep the text they had.
void FilterByNameEvent::setEventList(const QList<EventNameEntry> &list)
{
    eventList = list;
    for (int i = 0; i < list.size() && i < checkBoxes.size(); ++i)
        checkBoxes[i]->setText(list[i].name);
}

QStringList FilterByNameEvent::getCheckedEventTexts() const
{
    QStringList texts;
    for (const QCheckBox *box : checkBoxes) {
        if (box->isChecked())
            texts << box->text();
    }
    return texts;
}

// Goes from ticked box to text to code, so a box whose text matches no entry adds nothing, and
// entries with the same name all resolve to the code of the first.
QStringList FilterByNameEvent::getSelectedEventCodes() const
{
    QStringList codes;
    for (const QString &text : getCheckedEventTexts()) {
        for (const EventNameEntry &entry : eventList) {
            if (entry.name == text) {
                codes << QString::number(entry.code);
                break;
            }
        }
    }
    return codes;
}

// A pair of -1 means the filter is off. With both filters on and 05.03.2024 in both date fields,
// the result is 1709596800 to 1709683199, the whole day whatever the locked time fields show.
QPair<int, int> FilterByNameEvent::getDateTimeInterval() const
{
    if (!ui->checkBoxActivateDateTimeFilter->isChecked())
        return {-1, -1};
    // With the daily window on, the times of the interval are locked: the
    // interval is its dates, the end date counted whole.
    if (ui->checkBoxActivateTimeFilter->isChecked())
        return {utcSeconds(beginDateEdit->date(), QTime(0, 0, 0)),
                utcSeconds(endDateEdit->date(), QTime(23, 59, 59))};
    return {utcSeconds(beginDateEdit->date(), beginTimeEdit->time()),
            utcSeconds(endDateEdit->date(), endTimeEdit->time())};
}

// Seconds since midnight, or a pair of -1 when off: 08:30:00 to 17:00:00 gives 30600 and 61200.
QPair<int, int> FilterByNameEvent::getDailyTimeInterval() const
{
    if (!ui->checkBoxActivateTimeFilter->isChecked())
        return {-1, -1};
    return {secondsOfDay(dailyBeginTimeEdit->time()), secondsOfDay(dailyEndTimeEdit->time())};
}

// Returns text fragments in reading order, with their blanks and line break included, so they are
// meant to be joined without a separator. The list is empty when no filter is on and no box is
// ticked.
QStringList FilterByNameEvent::getFilterDescription() const
{
    const QString dateFormat = QString::fromLatin1(kDateFormat);
    const QString timeFormat = QString::fromLatin1(kTimeFormat);
    const bool dateTimeOn = ui->checkBoxActivateDateTimeFilter->isChecked();
    const bool dailyOn = ui->checkBoxActivateTimeFilter->isChecked();

    QStringList description;
    if (dateTimeOn && dailyOn) {
        description << QObject::tr(" Фильтр по времени: с ") + dailyBeginTimeEdit->time().toString(timeFormat)
                           + QObject::tr(" по ") + dailyEndTimeEdit->time().toString(timeFormat)
                           + QObject::tr(" ежедневно с ") + beginDateEdit->date().toString(dateFormat)
                           + QObject::tr(" по ") + endDateEdit->date().toString(dateFormat);
    } else if (dateTimeOn) {
        // The trailing blank is part of the format, so the date appended next does not touch the
        // time.
        const QString timeBlank = timeFormat + QLatin1Char(' ');
        description << QObject::tr(" Фильтр по времени: с ") + beginTimeEdit->time().toString(timeBlank)
                           + beginDateEdit->date().toString(dateFormat) + QObject::tr(" по ")
                           + endTimeEdit->time().toString(timeBlank) + endDateEdit->date().toString(dateFormat);
    } else if (dailyOn) {
        description << QObject::tr(" Фильтр по времени: ежедневно с ")
                           + dailyBeginTimeEdit->time().toString(timeFormat) + QObject::tr(" по ")
                           + dailyEndTimeEdit->time().toString(timeFormat);
    }

    const QStringList checked = getCheckedEventTexts();
    if (checked.isEmpty())
        return description;
    if (!description.isEmpty())
        description << QStringLiteral("\n");
    description << QObject::tr("Фильтр по событиям: ");
    // The name is inserted last, so a percent sequence inside it is not taken for a placeholder.
    // Two ticked boxes A and B give "1) A; " and "2) B; ".
    for (int i = 0; i < checked.size(); ++i)
        description << QStringLiteral("%1) %2; ").arg(i + 1).arg(checked[i]);
    return description;
}

// Fills the snapshot with defaults and lets restoreFilterState show them: on 05.03 the interval
// becomes 05.03 00:00:00 to 06.03 00:00:00, and the empty savedChecks unticks every box. Called
// while the dialog is open, it also replaces the values a cancel would return to.
void FilterByNameEvent::resetFilter()
{
    const QDate today = QDate::currentDate();
    savedChecks.clear();
    savedDateTimeFilterOn = false;
    savedDailyFilterOn = false;
    savedBegin = QDateTime(today, QTime(0, 0, 0));
    savedEnd = QDateTime(today.addDays(1), QTime(0, 0, 0));
    savedDailyBegin = QTime(0, 0, 0);
    savedDailyEnd = QTime(0, 0, 0);
    restoreFilterState();
}

void FilterByNameEvent::saveFilterState()
{
    savedChecks.clear();
    for (const QCheckBox *box : checkBoxes)
        savedChecks << box->isChecked();
    savedDateTimeFilterOn = ui->checkBoxActivateDateTimeFilter->isChecked();
    savedDailyFilterOn = ui->checkBoxActivateTimeFilter->isChecked();
    savedEnd = QDateTime(endDateEdit->date(), endTimeEdit->time());
    savedBegin = QDateTime(beginDateEdit->date(), beginTimeEdit->time());
    savedDailyEnd = dailyEndTimeEdit->time();
    savedDailyBegin = dailyBeginTimeEdit->time();
}

// Writing to an editor can emit its change signal and run checkIntervals on a mix of old and new
// values. Those passing results do not matter, because the two slot calls at the end check again
// once everything is in place.
void FilterByNameEvent::restoreFilterState()
{
    for (int i = 0; i < checkBoxes.size(); ++i)
        checkBoxes[i]->setChecked(i < savedChecks.size() && savedChecks[i]);
    ui->checkBoxActivateDateTimeFilter->setChecked(savedDateTimeFilterOn);
    ui->checkBoxActivateTimeFilter->setChecked(savedDailyFilterOn);
    beginDateEdit->setDate(savedBegin.date());
    endDateEdit->setDate(savedEnd.date());
    const QDate today = QDate::currentDate();
    // The time editors are given today's date only because setDateTime wants one; their date is
    // not read back here.
    beginTimeEdit->setDateTime(QDateTime(today, savedBegin.time()));
    endTimeEdit->setDateTime(QDateTime(today, savedEnd.time()));
    dailyBeginTimeEdit->setDateTime(QDateTime(today, savedDailyBegin));
    dailyEndTimeEdit->setDateTime(QDateTime(today, savedDailyEnd));
    // setChecked does not emit clicked, so the slots are called by hand to bring the frames'
    // enabled state and styles in line with the switches.
    on_checkBoxActivateTimeFilter_clicked();
    on_checkBoxActivateDateTimeFilter_clicked();
}

// frame_Time_Interval is a child of frame_Time1, so this switch governs the interval's times as
// well as its dates. Qt keeps a child that was disabled explicitly disabled when its parent is
// enabled, so the times stay locked if the daily window is on.
void FilterByNameEvent::on_checkBoxActivateDateTimeFilter_clicked()
{
    const bool on = ui->checkBoxActivateDateTimeFilter->isChecked();
    ui->frame_Time1->setEnabled(on);
    ui->frame_Time1->setStyleSheet(QString::fromLatin1(on ? kFrameOnStyle : kFrameOffStyle));
    checkIntervals(nullptr);
}

void FilterByNameEvent::on_checkBoxActivateTimeFilter_clicked()
{
    const bool on = ui->checkBoxActivateTimeFilter->isChecked();
    ui->frame_Time2->setEnabled(on);
    ui->frame_Time2->setStyleSheet(QString::fromLatin1(on ? kFrameOnStyle : kFrameOffStyle));
    // The daily window replaces the interval's times, so only one pair of time fields can be
    // edited at once. getDateTimeInterval and checkIntervals follow the same rule.
    ui->frame_Time_Interval->setEnabled(!on);
    checkIntervals(nullptr);
}

void FilterByNameEvent::on_pushButtonRunFilter_clicked()
{
    // Must be set before close(), which reaches done() through the dialog's close handling; done()
    // would otherwise restore the snapshot and lose the changes.
    filterApplied = true;
    close();
}

// The value passed is not needed, because checkIntervals rereads all the editors. sender() tells
// which one changed, so that the tip can appear beside it.
void FilterByNameEvent::sl_CheckingIntervalValue(QDateTime dateTime)
{
    Q_UNUSED(dateTime)
    checkIntervals(qobject_cast<QWidget *>(sender()));
}

void FilterByNameEvent::setDateEditError(circleDateEdit *edit, bool error)
{
    edit->setStyleSheet(QString::fromLatin1(error ? kDateErrorStyle : kDateNormalStyle));
}

// Recomputes all three error flags from the widgets, then updates styles, tips and the apply
// button to match. A null editor, as the switch slots pass, updates the marks without popping up a
// tip.
void FilterByNameEvent::checkIntervals(QWidget *editor)
{
    const bool dateTimeOn = ui->checkBoxActivateDateTimeFilter->isChecked();
    const bool dailyOn = ui->checkBoxActivateTimeFilter->isChecked();
    const QDateTime begin(beginDateEdit->date(), beginTimeEdit->time());
    const QDateTime end(endDateEdit->date(), endTimeEdit->time());
    const bool dailyInverted = dailyBeginTimeEdit->time() > dailyEndTimeEdit->time();

    // Equal ends are accepted. On one day, 10:00 to 09:00 sets the first two flags while the daily
    // window is off; with it on only the dates are compared, and the same entries pass.
    intervalErrors[0] = dateTimeOn && !dailyOn && end < begin;
    intervalErrors[1] = dateTimeOn && (dailyOn ? beginDateEdit->date() > endDateEdit->date() : end < begin);
    // The daily window cannot run over midnight: 22:00 to 06:00 counts as inverted, while 00:00 to
    // 00:00 passes.
    intervalErrors[2] = dailyOn && dailyInverted;

    const QString beginDateTimeTip = QObject::tr("<b>Допущена ошибка:</b><br>Начальная дата/время позже конечной");
    const QString endDateTimeTip = QObject::tr("<b>Допущена ошибка:</b><br>Конечная дата/время раньше начальной");

    if (intervalErrors[0]) {
        beginTimeEdit->setErrorStyle();
        endTimeEdit->setErrorStyle();
        beginTimeEdit->setToolTip(beginDateTimeTip);
        endTimeEdit->setToolTip(endDateTimeTip);
    } else {
        beginTimeEdit->setNormalStyle();
        endTimeEdit->setNormalStyle();
        beginTimeEdit->setToolTip(QString());
        endTimeEdit->setToolTip(QString());
    }

    setDateEditError(beginDateEdit, intervalErrors[1]);
    setDateEditError(endDateEdit, intervalErrors[1]);
    // A date error without a time error can only occur with the daily window on, so the last
    // branch speaks of dates alone.
    if (!intervalErrors[1]) {
        beginDateEdit->setToolTip(QString());
        endDateEdit->setToolTip(QString());
    } else if (intervalErrors[0]) {
        beginDateEdit->setToolTip(beginDateTimeTip);
        endDateEdit->setToolTip(endDateTimeTip);
    } else {
        beginDateEdit->setToolTip(QObject::tr("<b>Допущена ошибка:</b><br>Начальная дата позже конечной"));
        endDateEdit->setToolTip(QObject::tr("<b>Допущена ошибка:</b><br>Конечная дата раньше начальной"));
    }

    if (intervalErrors[2]) {
        dailyBeginTimeEdit->setErrorStyle();
        dailyEndTimeEdit->setErrorStyle();
        dailyBeginTimeEdit->setToolTip(QObject::tr("<b>Допущена ошибка:</b><br>Начальное время позже конечного"));
        dailyEndTimeEdit->setToolTip(QObject::tr("<b>Допущена ошибка:</b><br>Конечное время раньше начального"));
    } else {
        dailyBeginTimeEdit->setNormalStyle();
        dailyEndTimeEdit->setNormalStyle();
        dailyBeginTimeEdit->setToolTip(QString());
        dailyEndTimeEdit->setToolTip(QString());
    }

    const QList<QWidget *> editors{beginTimeEdit, endTimeEdit, dailyBeginTimeEdit, dailyEndTimeEdit,
                                   beginDateEdit, endDateEdit};
    if (editor && editors.contains(editor) && !editor->toolTip().isEmpty()) {
        QTimer::singleShot(kToolTipDelayMs, this, [editor] {
            // A restore on the way out must not leave a tip over the window below.
            if (editor->isVisible())
                QToolTip::showText(editor->mapToGlobal(QPoint(0, 23)), editor->toolTip(), editor);
        });
    }

    const bool anyError = intervalErrors[0] || intervalErrors[1] || intervalErrors[2];
    ui->pushButtonRunFilter->setEnabled(!anyError);
    ui->pushButtonRunFilter->setToolTip(
        anyError ? QObject::tr("При установке фильтра по времени допущена ошибка.<br><b>Применение фильтра невозможно</b>")
                 : QString());
}

// Only notes the key and passes the event on. The later focus check tells a real exit from a step
// between the day, month and year inside a date field, where the widget keeps the focus.
bool FilterByNameEvent::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && (key == Qt::Key_Tab || key == Qt::Key_Backtab)) {
            const bool forward = key == Qt::Key_Tab;
            QTimer::singleShot(kFilterFocusDelayMs, this, [this, widget, forward] {
                if (!widget->hasFocus())
                    moveFocusFrom(widget, forward);
            });
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Sets the order for the widgets the event filter watches: date-time switch, begin date, begin
// time, end date, end time, daily switch, daily begin, daily end, apply button, first event box.
// The form's tab chain does not include the editors, which are added after it is built. Steps out
// of the time editors are handled by the two focus-out slots.
void FilterByNameEvent::moveFocusFrom(QWidget *from, bool forward)
{
    // The hour field of an editor if it is enabled, else the fallback.
    const auto hourOr = [](CircleTimeEdit *edit, QWidget *fallback) {
        if (edit->isEnabled())
            edit->focusField(0);
        else
            fallback->setFocus(Qt::OtherFocusReason);
    };
    // With the filter off the date field is disabled and setFocus does nothing, so the toolkit's
    // own step to the daily switch stands. Backwards, the toolkit's step to the last event box is
    // already right.
    if (from == ui->checkBoxActivateDateTimeFilter) {
        if (forward)
            beginDateEdit->setFocus(Qt::OtherFocusReason);
    } else if (from == beginDateEdit) {
        if (forward)
            hourOr(beginTimeEdit, endDateEdit);
        else
            ui->checkBoxActivateDateTimeFilter->setFocus(Qt::OtherFocusReason);
    } else if (from == endDateEdit) {
        if (forward)
            hourOr(endTimeEdit, ui->checkBoxActivateTimeFilter);
        else
            hourOr(beginTimeEdit, beginDateEdit);
    } else if (from == ui->checkBoxActivateTimeFilter) {
        if (forward)
            dailyBeginTimeEdit->focusField(0);
        else
            hourOr(endTimeEdit, endDateEdit);
    } else if (from == ui->pushButtonRunFilter) {
        if (forward)
            ui->checkFilter->setFocus(Qt::OtherFocusReason);
        else
            dailyEndTimeEdit->focusField(0);
    } else if (from == ui->checkFilter) {
        if (!forward)
            ui->pushButtonRunFilter->setFocus(Qt::OtherFocusReason);
    }
}

void FilterByNameEvent::sl_TimeComponentFocusOut(QWidget *timeComponent)
{
    // Stays empty for a widget that is not one of the four editors, and then no timer is started.
    // The delay lets the editor finish its own key and focus handling before the focus is moved.
    std::function<void()> move;
    if (timeComponent == beginTimeEdit)
        move = [this] { endDateEdit->setFocus(Qt::OtherFocusReason); };
    else if (timeComponent == endTimeEdit)
        move = [this] { ui->checkBoxActivateTimeFilter->setFocus(Qt::OtherFocusReason); };
    else if (timeComponent == dailyBeginTimeEdit)
        move = [this] { dailyEndTimeEdit->focusField(0); };
    else if (timeComponent == dailyEndTimeEdit)
        move = [this] { ui->pushButtonRunFilter->setFocus(Qt::OtherFocusReason); };
    if (move)
        QTimer::singleShot(kFilterFocusDelayMs, this, move);
}

// The mirror of sl_TimeComponentFocusOut, for leaving a time editor backwards.
void FilterByNameEvent::sl_TimeComponentFocusOutBack(QWidget *timeComponent)
{
    std::function<void()> move;
    if (timeComponent == beginTimeEdit)
        move = [this] { beginDateEdit->setFocus(Qt::OtherFocusReason); };
    else if (timeComponent == endTimeEdit)
        move = [this] { endDateEdit->setFocus(Qt::OtherFocusReason); };
    else if (timeComponent == dailyBeginTimeEdit)
        move = [this] { ui->checkBoxActivateTimeFilter->setFocus(Qt::OtherFocusReason); };
    else if (timeComponent == dailyEndTimeEdit)
        move = [this] { dailyBeginTimeEdit->focusField(0); };
    if (move)
        QTimer::singleShot(kFilterFocusDelayMs, this, move);
}

void FilterByNameEvent::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centred on its screen, its frame counted.
    corvalde::centreOver(this, nullptr);
    // The dialog object can be shown again, so the flag of an earlier apply has to be cleared or a
    // later cancel would keep its changes.
    filterApplied = false;
    saveFilterState();
}

// The code passed in is ignored; filterApplied alone decides the outcome. Apply yields 0, which is
// also the value of QDialog::Rejected, so a caller has to test for 0 and not for Accepted.
void FilterByNameEvent::done(int r)
{
    Q_UNUSED(r)
    if (!filterApplied)
        restoreFilterState();
    // Comes after the restore, since discarded wrong times may have disabled the button and a
    // disabled widget does not take the focus.
    ui->pushButtonRunFilter->setFocus(Qt::OtherFocusReason);
    QDialog::done(filterApplied ? 0 : -1);
}
