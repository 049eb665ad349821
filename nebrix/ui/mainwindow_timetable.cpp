// The timetable page: building, numbering, sorting, loading and collecting
// its rows, each row's reactions, and the page's scrolling while rows are edited.

#include <QApplication>
#include <QComboBox>
#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpacerItem>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>

#include "common/ui/dialogs.h"
#include "nebrix/data/datainformation.h"
#include "nebrix/ui/mainwindow.h"
#include "nebrix/ui/mainwindow_form.h"
#include "nebrix/ui/timetablerow.h"
#include "nebrix/ui/widgets/circledateedit.h"
#include "nebrix/ui/widgets/circletimeedit.h"

namespace {

// The %1 takes the background colour of the chosen status, filled in by
// sl_statusTimeBlock_changed().
const QString kComboStyle = QStringLiteral("QComboBox{combobox-popup: 0; selection-color: black; "
                                           "selection-background-color: rgba(0,0,0,20); background-color: %1;}");
const QString kDateErrorStyle = QStringLiteral("QDateTimeEdit{background-color: red; color: yellow}");
const QString kDaySelected = QStringLiteral("background-color: rgb(220, 100, 100); color: black;");
const QString kDayNotSelected =
    QStringLiteral("background-color: rgb(187, 187, 187); color: rgb(120,120,120); color: black;");
// Shared by the date editors and by the parsing of the production date label, so the label's text
// must keep this form.
const QString kDateFormat = QStringLiteral("dd.MM.yyyy");

// Makes an empty label that holds a grid cell open. A negative height fixes the width alone.
QLabel *filler(QWidget *parent, int width, int height = -1)
{
    auto *l = new QLabel(parent);
    if (height < 0)
        l->setFixedWidth(width);
    else
        l->setFixedSize(width, height);
    return l;
}

void styleDays(TimeTableRow *row)
{
    // value() yields false past the end of the list, so a row whose days are not filled in is
    // drawn with no day selected.
    for (int d = 0; d < row->dayButtons.size(); ++d)
        row->dayButtons.at(d)->setStyleSheet(row->days.value(d) ? kDaySelected : kDayNotSelected);
}

// A time editor takes a time as a date-time of an invalid date.
QDateTime timeOnly(const QTime &t)
{
    return QDateTime(QDate(), t);
}

} // namespace

// Finds the row that owns a widget by comparing pointers with its status box, delete button, four
// editors and day buttons. Other widgets, such as the labels, give null, and so does a widget
// whose row has already left the list.
TimeTableRow *MainWindow::rowOf(const QObject *widget) const
{
    if (!widget)
        return nullptr;
    for (TimeTableRow *row : timeTableRows) {
        if (row->statusCombo == widget || row->deleteButton == widget || row->editorIndex(widget) >= 0)
            return row;
        for (const QPushButton *b : row->dayButtons) {
            if (b == widget)
                return row;
        }
    }
    return nullptr;
}

// Gives the date in the label plus ten years: "15.03.2020" becomes 15.03.2030. A label holding
// "---" sets known to false and returns a null date. Text that does not parse still counts as
// known but also gives a null date, so callers have to check validity as well.
QDate MainWindow::productionDatePlus10Years(bool *known) const
{
    const QString text = ui->labelControlProductDate->text();
    *known = !text.contains(QLatin1String("---"));
    return *known ? QDate::fromString(text, kDateFormat).addYears(10) : QDate();
}

// ---- One row ----

void MainWindow::addTimeTableRow(int status, QDate beginDate, QDate endDate, QTime beginTime, QTime endTime,
                                 QList<bool> days)
{
    auto *row = new TimeTableRow;
    // Seven places are reserved so that the buttons can be stored by index further down.
    for (int i = 0; i < 7; ++i)
        row->dayButtons.append(nullptr);
    // The row joins the list before it gets its values, because the slots find their row by
    // searching timeTableRows. Appended at the end, it would miss the reactions that colour it and
    // show or hide its parts.
    timeTableRows.append(row);

    QFont font(QStringLiteral("Calibri"));
    font.setPixelSize(16);
    font.setWeight(QFont::Normal);
    QFont bold = font;
    bold.setWeight(QFont::Bold);

    QWidget *page = ui->scrollArea_TimeTable;
    // Created without a parent: the row gets its place on the page when renumberTimeTableRows()
    // adds this layout to gridLayout_6, so every caller has to run that afterwards.
    row->rowLayout = new QGridLayout();
    row->rowLayout->setSpacing(0);
    row->rowLayout->setContentsMargins(3, 0, 9, 0);

    row->numberLabel = new QLabel(QStringLiteral("???"), page);
    row->numberLabel->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    row->numberLabel->setMinimumSize(22, 0);
    row->numberLabel->setMaximumSize(22, QWIDGETSIZE_MAX);
    row->numberLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->numberLabel->setFont(bold);

    QComboBox *combo = new QComboBox(page);
    row->statusCombo = combo;
    combo->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    combo->setMinimumSize(195, 40);
    combo->setMaximumSize(195, QWIDGETSIZE_MAX);
    combo->setFont(font);
    combo->setEditable(false);
    combo->setMinimumContentsLength(0);
    combo->setModelColumn(0);
    combo->setFocusPolicy(Qt::WheelFocus);
    auto *list = new QListView(combo);
    list->setFixedWidth(200);
    list->setStyleSheet(QStringLiteral("QListView::item{height: 40px;} QListView{background-color: white;}"));
    combo->setView(list);
    combo->clear();
    combo->addItems(dataInformation->getLaunchStateTexts());
    const QList<QColor> colours{QColor(220, 100, 100), QColor(220, 100, 100), QColor(100, 200, 100)};
    const QStringList tips{tr("Имеет <b>Приоритет 3</b><br> (наименьший приоритет)"),
                           tr("<nobr>Имеет <b>Приоритет 2</b></nobr>"),
                           tr("Имеет <b>Приоритет 1</b><br> (наивысший приоритет)")};
    // The list index is the status number that sl_statusTimeBlock_changed() switches on, so
    // colours and tips must follow the order of the texts. Bounding by both sizes copes with a
    // differing number of texts.
    for (int i = 0; i < combo->count() && i < colours.size(); ++i) {
        combo->setItemData(i, colours.at(i), Qt::BackgroundRole);
        combo->setItemData(i, tips.at(i), Qt::ToolTipRole);
    }
    // Connected after addItems(), which selects the first entry and would otherwise already run
    // the slot.
    connect(combo, SIGNAL(currentIndexChanged(int)), this, SLOT(sl_statusTimeBlock_changed(int)));

    for (CircleTimeEdit **edit : {&row->beginTimeEdit, &row->endTimeEdit}) {
        auto *e = new CircleTimeEdit(page);
        *edit = e;
        e->setEditMode(1);
        e->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        e->setFixedSize(85, 40);
        e->setFont(font);
        e->installEventFilterAll(this);
        // timeTableEventFilter() recognises the time editors by this name; the two must be changed
        // together.
        e->setObjectNameAll(QStringLiteral("TimeComponent2"));
        connect(e, &CircleTimeEdit::sig_TimeChanged, this, &MainWindow::sl_dateTimeBlock_changed);
    }

    const auto dash = [&] {
        auto *l = new QLabel(QStringLiteral("-"), page);
        l->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
        l->setFixedWidth(10);
        l->setAlignment(Qt::AlignCenter);
        l->setFont(bold);
        return l;
    };
    row->timeDashLabel = dash();

    for (circleDateEdit **edit : {&row->beginDateEdit, &row->endDateEdit}) {
        auto *e = new circleDateEdit(page);
        *edit = e;
        e->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        e->setMinimumSize(100, 40);
        e->setMaximumSize(100, QWIDGETSIZE_MAX);
        e->setAlignment(Qt::AlignCenter);
        e->setDisplayFormat(kDateFormat);
        e->setCalendarPopup(true);
        e->setFont(font);
        e->installEventFilter(this);
        // The date editors carry a different name, because the filter tests their focus in another
        // way.
        e->setObjectName(QStringLiteral("TimeComponent"));
        connect(e, &QDateTimeEdit::dateTimeChanged, this, &MainWindow::sl_dateTimeBlock_changed);
    }
    row->dateDashLabel = dash();

    row->deleteButton = new QPushButton(tr("Удалить"), page);
    row->deleteButton->setFont(font);
    row->deleteButton->setFixedSize(65, 40);
    row->deleteButton->setStyleSheet(QStringLiteral("background-color: rgb(13, 119, 236); color: white;"));
    row->deleteButton->setGraphicsEffect(makeShadowEffect());
    connect(row->deleteButton, &QPushButton::clicked, this, &MainWindow::sl_ButtonBlockDelete_clicked);

    row->errorIcon = new QLabel(page);
    row->errorIcon->setFixedSize(25, 25);
    row->errorIcon->setPixmap(QPixmap(QStringLiteral(":/icons/error.png")));
    row->errorIcon->setScaledContents(true);
    row->errorIcon->setToolTip(
        tr("В данной строке присутствует <b>ошибка</b><br>(выделена <b>красным цветом</b>)</p>"));
    row->errorIcon->hide();

    row->spacer = new QSpacerItem(13, 10, QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->daysLayout = new QGridLayout();
    row->daysLayout->setSpacing(0);
    row->daysLayout->setContentsMargins(0, 0, 0, 0);

    // A list of any other length is ignored and the row keeps its initial days.
    if (days.size() == 7)
        row->days = days;
    // The static table holds the untranslated keys, merely marked for extraction; the lookup
    // happens in tr() below each time a row is built.
    static const char *const kDayNames[] = {QT_TR_NOOP("ПН"), QT_TR_NOOP("ВТ"), QT_TR_NOOP("СР"), QT_TR_NOOP("ЧТ"),
                                            QT_TR_NOOP("ПТ"), QT_TR_NOOP("СБ"), QT_TR_NOOP("ВС")};
    for (int i = 0; i < 7; ++i) {
        auto *b = new QPushButton(tr(kDayNames[i]), page);
        row->dayButtons[i] = b;
        b->setFixedSize(23, 40);
        b->setFont(font);
        connect(b, &QPushButton::clicked, this, &MainWindow::sl_dayOfWeekBlockTime_Click);
        row->daysLayout->addWidget(b, 0, i);
    }
    styleDays(row);

    // Fillers: two of 85 (times), 161 (days), 25 x 25 (error mark), five of 5.
    QGridLayout *g = row->rowLayout;
    // The numbers are grid columns. Fillers 4, 6, 8 and 16 share a cell with the times, the day
    // buttons and the error mark, so that hiding those does not shift the columns to their right.
    // 161 is seven day buttons of 23. The narrow ones are the gaps between groups.
    const QList<QPair<int, QLabel *>> fillers{
        {4, filler(page, 85)}, {6, filler(page, 85)}, {8, filler(page, 161)}, {16, filler(page, 25, 25)},
        {1, filler(page, 5)},  {3, filler(page, 5)},  {7, filler(page, 5)},   {9, filler(page, 5)},
        {15, filler(page, 5)}};
    for (const auto &f : fillers) {
        g->addWidget(f.second, 0, f.first, 1, 1);
        row->fillers.append(f.second);
    }
    g->addWidget(row->numberLabel, 0, 0, 1, 1);
    g->addWidget(row->statusCombo, 0, 2, 1, 1);
    g->addWidget(row->beginTimeEdit, 0, 4, 1, 1);
    g->addWidget(row->timeDashLabel, 0, 5, 1, 1);
    g->addWidget(row->endTimeEdit, 0, 6, 1, 1);
    g->addLayout(row->daysLayout, 0, 8, 1, 1);
    g->addWidget(row->beginDateEdit, 0, 10, 1, 1);
    g->addWidget(row->dateDashLabel, 0, 11, 1, 1);
    g->addWidget(row->endDateEdit, 0, 12, 1, 1);
    g->addItem(row->spacer, 0, 13, 1, 1);
    g->addWidget(row->deleteButton, 0, 14, 1, 1);
    g->addWidget(row->errorIcon, 0, 16, 1, 1);

    // The connections are live: the values below run the row's reactions.
    combo->setCurrentIndex(-1);
    // The box already stands at 0 after addItems(), so without the step to -1 a status of 0 would
    // be no change and its reaction would not run.
    combo->setCurrentIndex(status);
    // The given values come after the status, whose reaction sets the end date and, for status 2,
    // the times as well. In the other order a loaded row would lose its own end date.
    row->beginDateEdit->setDate(beginDate);
    row->endDateEdit->setDate(endDate);
    row->beginTimeEdit->setDateTime(timeOnly(beginTime));
    row->endTimeEdit->setDateTime(timeOnly(endTime));
    // A fresh row is marked but does not block the write until it is checked again.
    row->dateError = false;
    row->timeError = false;
    fitTimeTableRow(row);
}

// ---- The list ----

void MainWindow::sl_pushButtonAddBlockTime_clicked()
{
    // The button is disabled at the limit by renumberTimeTableRows(); this keeps the limit however
    // the slot is called.
    if (timeTableRows.size() > kMaxTimeTableRows - 1)
        return;
    bool known = false;
    const QDate production = productionDatePlus10Years(&known);
    const QDate today = QDate::currentDate();
    // A new row is of status 0, runs from today to the production date plus ten years (or ends
    // today if that is unknown), lasts the whole day and covers the first five days of the week.
    addTimeTableRow(0, today, known ? production : today, QTime(0, 0, 0), QTime(23, 59, 59),
                    {true, true, true, true, true, false, false});
    renumberTimeTableRows();
    // The scroll bar's maximum grows once the new row has been laid out, so the jump to the bottom
    // has to wait.
    QTimer::singleShot(kTimeTableDelay, this, [this] {
        QScrollBar *bar = ui->scrollArea_TimeTable->verticalScrollBar();
        bar->setValue(bar->maximum());
    });
}

void MainWindow::sl_ButtonBlockDelete_clicked()
{
    TimeTableRow *row = nullptr;
    for (TimeTableRow *r : timeTableRows) {
        if (r->deleteButton == sender())
            row = r;
    }
    if (!row)
        return;
    if (!askYesNo(tr("Предупреждение"), tr("Вы действительно хотите удалить запись из расписания?")))
        return;
    // The layout leaves the grid before anything is destroyed, or the grid would keep a pointer to
    // it. The clicked button belongs to this row and is still emitting its signal, so the widgets
    // go through deleteLaterAll() and are not deleted on the spot.
    ui->gridLayout_6->removeItem(row->rowLayout);
    row->deleteLaterAll();
    timeTableRows.removeOne(row);
    delete row;
    renumberTimeTableRows();
}

void MainWindow::sl_ButtonClearTimeTable_clicked()
{
    if (!askYesNo(tr("Предупреждение"), tr("Вы действительно хотите очистить расписание?")))
        return;
    while (!timeTableRows.isEmpty()) {
        // Taken off the list first, so the list does not hold a row that has been deleted.
        TimeTableRow *row = timeTableRows.takeLast();
        ui->gridLayout_6->removeItem(row->rowLayout);
        row->deleteLaterAll();
        delete row;
    }
    // With no rows left this just enables the add button again.
    renumberTimeTableRows();
}

// Puts the rows on the page in list order: the row at index 0 becomes "1)" in grid row 0. Needed
// after every change to the list's content or order. All layouts are taken out before the first
// goes back in, so no two rows share a grid cell on the way.
void MainWindow::renumberTimeTableRows()
{
    for (TimeTableRow *row : timeTableRows) {
        ui->gridLayout_6->removeItem(row->rowLayout);
        // A layout is taken in again only without a parent.
        row->rowLayout->setParent(nullptr);
    }
    for (int i = 0; i < timeTableRows.size(); ++i) {
        TimeTableRow *row = timeTableRows.at(i);
        row->numberLabel->setText(QStringLiteral("%1)").arg(i + 1));
        ui->gridLayout_6->addLayout(row->rowLayout, i, 1);
    }
    ui->pushButtonAddBlockTime->setEnabled(timeTableRows.size() < kMaxTimeTableRows);
}

// Drops every row without asking. The list holds deleted pointers until clear(), so nothing in the
// loop may search it. The add button is left as it was; the caller renumbers.
void MainWindow::removeAllTimeTableRows()
{
    for (TimeTableRow *row : timeTableRows) {
        ui->gridLayout_6->removeItem(row->rowLayout);
        row->deleteLaterAll();
        delete row;
    }
    timeTableRows.clear();
}

// Orders by begin date, then by end date: 01.03–10.03 comes before 01.03–20.03, and both before
// 02.03–05.03. Rows equal in both may end up in any order. This moves pointers alone; the page
// follows at the next renumberTimeTableRows().
void MainWindow::sortTimeTableRows()
{
    std::sort(timeTableRows.begin(), timeTableRows.end(), [](const TimeTableRow *a, const TimeTableRow *b) {
        const QDate a1 = a->beginDateEdit->date();
        const QDate b1 = b->beginDateEdit->date();
        return a1 != b1 ? a1 < b1 : a->endDateEdit->date() < b->endDateEdit->date();
    });
}

void MainWindow::loadTimeTableRows()
{
    removeAllTimeTableRows();
    for (int i = 0; i < DataInformation::kTimeTableEntries; ++i) {
        const QTime begin = dataInformation->getTimeTableBeginTime(i);
        const QTime end = dataInformation->getTimeTableEndTime(i);
        const QList<bool> days = dataInformation->getTimeTableDays(i);
        // An entry without valid times or without days is treated as empty, so the page can show
        // fewer rows than there are entries.
        if (!begin.isValid() || !end.isValid() || days.isEmpty())
            continue;
        addTimeTableRow(dataInformation->getTimeTableStatus(i), dataInformation->getTimeTableBeginDate(i),
                        dataInformation->getTimeTableEndDate(i), begin, end, days);
    }
    if (!timeTableRows.isEmpty())
        sortTimeTableRows();
    // Run even when nothing was loaded, to bring the add button up to date after the removal.
    renumberTimeTableRows();
}

void MainWindow::collectTimeTableRows()
{
    for (int i = 0; i < timeTableRows.size(); ++i) {
        const TimeTableRow *row = timeTableRows.at(i);
        // The first argument is true for the first row alone. Rows go over in list order, and the
        // error flags are not looked at here, so holding back a faulty timetable is up to the
        // caller. Hidden editors are read too, which is why status 2 sets their times.
        dataInformation->setTimeTableToWrite(i == 0, row->statusCombo->currentIndex(), row->beginDateEdit->date(),
                                             row->endDateEdit->date(), row->beginTimeEdit->time(),
                                             row->endTimeEdit->time(), row->days);
    }
}

// Copies the editors' values in list order, for a later comparison of the kind timeTableDiffers()
// makes with lastTimeTable.
QList<TimeTableSnapshot> MainWindow::timeTableSnapshot() const
{
    QList<TimeTableSnapshot> records;
    for (const TimeTableRow *row : timeTableRows) {
        TimeTableSnapshot s;
        s.beginDate = row->beginDateEdit->dateTime();
        s.endDate = row->endDateEdit->dateTime();
        s.beginTime = row->beginTimeEdit->dateTime();
        s.endTime = row->endTimeEdit->dateTime();
        s.days = row->days;
        records.append(s);
    }
    return records;
}

bool MainWindow::timeTableDiffers() const
{
    // Beyond catching added and deleted rows, this makes the indexing of lastTimeTable below
    // valid. The comparison goes by position, so the same rows in another order also count as a
    // difference.
    if (timeTableRows.size() != lastTimeTable.size())
        return true;
    for (int i = 0; i < timeTableRows.size(); ++i) {
        const TimeTableRow *row = timeTableRows.at(i);
        const TimeTableSnapshot &s = lastTimeTable.at(i);
        if (row->beginDateEdit->dateTime() != s.beginDate || row->endDateEdit->dateTime() != s.endDate
            || row->beginTimeEdit->dateTime() != s.beginTime || row->endTimeEdit->dateTime() != s.endTime
            || row->days != s.days)
            return true;
    }
    return false;
}

// ---- Row reactions ----

void MainWindow::sl_statusTimeBlock_changed(int numStatus)
{
    TimeTableRow *row = nullptr;
    for (TimeTableRow *r : timeTableRows) {
        // Compared with sender(), since the signal carries the new index but not the row.
        if (r->statusCombo == sender())
            row = r;
    }
    if (!row)
        return;
    QComboBox *combo = row->statusCombo;
    // An index of -1 arrives while addTimeTableRow() clears the box; it has no item data, so the
    // colour stays empty.
    const QString colour =
        numStatus >= 0 ? combo->itemData(numStatus, Qt::BackgroundRole).value<QColor>().name() : QString();
    combo->setStyleSheet(kComboStyle.arg(colour));
    combo->setToolTip(combo->currentIndex() >= 0 ? combo->itemData(combo->currentIndex(), Qt::ToolTipRole).toString()
                                                 : QString());
    const auto showDays = [row](bool on) {
        for (QPushButton *b : row->dayButtons)
            b->setVisible(on);
    };
    // The dash loses its text instead of being hidden, so its fixed-width column stays in place.
    const auto showTimes = [row](bool on) {
        row->beginTimeEdit->setVisible(on);
        row->endTimeEdit->setVisible(on);
        row->timeDashLabel->setText(on ? QStringLiteral("-") : QString());
    };
    switch (numStatus) {
    case 1:
        showDays(false);
        // Status 1 is a single day with a time interval, so the end date takes the begin date. If
        // this changes the end date, the editor's signal runs the row's check.
        row->endDateEdit->setDate(row->beginDateEdit->date());
        showTimes(true);
        break;
    case 2:
        showDays(false);
        row->endDateEdit->setDate(row->beginDateEdit->date());
        showTimes(false);
        // Status 2 covers a single whole day. The time editors are hidden but still read by
        // collectTimeTableRows() and the check, so they must hold the full day, not what was typed
        // before.
        row->beginTimeEdit->setDateTime(timeOnly(QTime(0, 0, 0)));
        row->endTimeEdit->setDateTime(timeOnly(QTime(23, 59, 59)));
        break;
    case 0: {
        showDays(true);
        bool known = false;
        const QDate production = productionDatePlus10Years(&known);
        // Status 0 is a period with chosen weekdays. It ends ten years after the production date,
        // or on its own begin date when that is unknown.
        const QDate end = known ? production : row->beginDateEdit->date();
        // A label that does not parse gives a null date even though known is true; the old end
        // date then stays.
        if (end.isValid())
            row->endDateEdit->setDate(end);
        showTimes(true);
        break;
    }
    default:
        break;
    }
}

void MainWindow::sl_dayOfWeekBlockTime_Click()
{
    for (TimeTableRow *row : timeTableRows) {
        // A button's position in the row is also the day's index in row->days. The cast gives null
        // for any other sender, which matches no finished row.
        const int d = row->dayButtons.indexOf(qobject_cast<QPushButton *>(sender()));
        if (d < 0)
            continue;
        row->days[d] = !row->days.at(d);
        styleDays(row);
        return;
    }
}

void MainWindow::sl_dateTimeBlock_changed(QDateTime)
{
    // The page holds still while an editor steps under the wheel.
    ui->scrollArea_TimeTable->verticalScrollBar()->setEnabled(false);
    QTimer::singleShot(kTimeTableDelay, this,
                       [this] { ui->scrollArea_TimeTable->verticalScrollBar()->setEnabled(true); });
    for (TimeTableRow *row : timeTableRows) {
        // The index tells which editor changed: 0 begin date, 1 end date, 2 begin time, 3 end
        // time. Any other sender gives a negative one.
        const int editor = row->editorIndex(sender());
        if (editor >= 0) {
            checkTimeTableRow(row, editor);
            return;
        }
    }
}

void MainWindow::checkTimeTableRow(TimeTableRow *row, int editor)
{
    // Everything is cleared first, since the two checks below are independent and either can bring
    // the mark back. A row with both mistakes has both flags set.
    row->errorIcon->hide();
    row->dateError = false;
    row->timeError = false;
    const QDate d1 = row->beginDateEdit->date();
    const QDate d2 = row->endDateEdit->date();
    const QTime t1 = row->beginTimeEdit->time();
    const QTime t2 = row->endTimeEdit->time();

    // The editor's tooltip pops up once the change has settled.
    const auto popLater = [this](QWidget *w) {
        // The row may be deleted before the timer fires. The guard turns null once the widget is
        // gone, and rowOf() covers the time in which the row has left the list but the widget
        // still awaits deletion.
        QPointer<QWidget> guard(w);
        QTimer::singleShot(kTimeTableDelay, this, [this, guard] {
            if (!guard || !rowOf(guard))
                return;
            QToolTip::showText(guard->mapToGlobal(QPoint(0, 23)), guard->toolTip());
        });
    };

    // Equal times are accepted: 08:00–08:00 passes, 10:00–09:00 is an error.
    if (t2 >= t1) {
        row->endTimeEdit->setNormalStyle();
        row->beginTimeEdit->setNormalStyle();
        row->beginTimeEdit->setToolTip(QString());
        row->endTimeEdit->setToolTip(QString());
    } else {
        row->errorIcon->show();
        row->endTimeEdit->setErrorStyle();
        row->beginTimeEdit->setErrorStyle();
        row->beginTimeEdit->setToolTip(
            tr("<b>Допущена ошибка:</b>\nНачало интервала времени позже конца интервала времени"));
        row->endTimeEdit->setToolTip(
            tr("<b>Допущена ошибка:</b>\nКонец интервала времени раньше начала интервала времени"));
        // Both editors turn red, but the tooltip pops up at the one just changed. A date change in
        // a row with wrong times pops up nothing for the times.
        if (editor == 2)
            popLater(row->beginTimeEdit);
        else if (editor == 3)
            popLater(row->endTimeEdit);
        row->timeError = true;
    }

    // Equal dates pass, as a period of one day; statuses 1 and 2 rely on this.
    if (d2 >= d1) {
        row->endDateEdit->setStyleSheet(QString());
        row->beginDateEdit->setStyleSheet(QString());
        row->endDateEdit->setToolTip(QString());
        row->beginDateEdit->setToolTip(QString());
    } else {
        row->errorIcon->show();
        row->endDateEdit->setStyleSheet(kDateErrorStyle);
        row->beginDateEdit->setStyleSheet(kDateErrorStyle);
        row->beginDateEdit->setToolTip(tr("<b>Допущена ошибка:</b>\nДата начала периода позже даты конца периода"));
        row->endDateEdit->setToolTip(tr("<b>Допущена ошибка:</b>\nДата конца периода раньше даты начала периода"));
        if (editor == 0)
            popLater(row->beginDateEdit);
        else if (editor == 1)
            popLater(row->endDateEdit);
        row->dateError = true;
    }
}

// ---- Scrolling while editing ----

bool MainWindow::timeTableEventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched == ui->scrollArea_TimeTable) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Returning true swallows the Up and Down keys, so they do not scroll the page; other keys
        // go through.
        return key == Qt::Key_Up || key == Qt::Key_Down;
    }
    if (event->type() != QEvent::Wheel)
        return false;
    bool scroll = false;
    if (watched->objectName() == QLatin1String("TimeComponent")) {
        // The wheel over a date editor without the focus moves the page; with the focus it is left
        // to the editor.
        scroll = watched != focusWidget();
    } else if (watched->objectName() == QLatin1String("TimeComponent2")) {
        // Both the time editor itself and widgets inside it can arrive under this name. The editor
        // is asked whether the focus is anywhere inside it, any other widget just about its own
        // focus.
        if (auto *edit = qobject_cast<CircleTimeEdit *>(watched))
            scroll = !edit->hasFocusInside();
        else if (auto *field = qobject_cast<QWidget *>(watched))
            scroll = !field->hasFocus();
    }
    if (scroll) {
        QScrollBar *bar = ui->scrollArea_TimeTable->verticalScrollBar();
        const bool up = static_cast<QWheelEvent *>(event)->angleDelta().y() > 0;
        // A positive delta means the wheel was turned away from the user, which moves the page up,
        // to a smaller value. setValue() keeps the result within the bar's range.
        bar->setValue(bar->value() + (up ? -kWheelStep : kWheelStep));
    }
    // The event goes on: a focused editor steps its value with it.
    return false;
}
