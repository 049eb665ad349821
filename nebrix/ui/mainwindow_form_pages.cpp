// The main window's timetable, event-log and packet-logger pages.
#include "nebrix/ui/mainwindow_form.h"

// Builds three tab pages from widgets and nested grids and keeps the pointers in members of the
// form. The methods for the timetable, event-log and logger pages each make a parentless page,
// fill its grid and hand it to tabWidget, so tabWidget must exist first and the call order sets
// the tab order. The helper methods work through those same members: the page or frame a helper
// uses as parent must already exist, and the helper must have run before its frame is placed in
// the grid above it.
void Ui_MainWindow::buildTimetablePage()
{
    tab_2 = new QWidget();
    tab_2->setObjectName(QStringLiteral("tab_2"));
    gridLayout_16 = grid(tab_2, "gridLayout_16");
    gridLayout_16->setSpacing(6);
    // A margin of -1 leaves that side to the style's default; only the bottom is forced to 0.
    gridLayout_16->setContentsMargins(-1, -1, -1, 0);
    buildTimetablePanel();
    buildTimetableButtons();
    gridLayout_16->addWidget(F_TimeTable, 0, 0);
    gridLayout_16->addWidget(F_READ_BUTTON_2, 1, 0);
    tabWidget->addTab(tab_2, QString());
}

// Stacks the title over Frame_TimeTable, whose own grid holds the captions and the add button in
// row 0, the scrolling area in row 2 and the clear button in row 3.
void Ui_MainWindow::buildTimetablePanel()
{
    F_TimeTable = makeFrame(tab_2, "F_TimeTable");
    F_TimeTable->setMinimumWidth(736);
    F_TimeTable->setMaximumWidth(978);
    gridLayout_29 = grid(F_TimeTable, "gridLayout_29");
    gridLayout_29->setSpacing(6);
    gridLayout_29->setContentsMargins(-1, -1, -1, 0);
    label_24 = sectionTitle(F_TimeTable, "label_24");
    Frame_TimeTable = makeFrame(F_TimeTable, "Frame_TimeTable");
    gridLayout_24 = grid(Frame_TimeTable, "gridLayout_24");
    gridLayout_24->setSpacing(1);
    gridLayout_24->setContentsMargins(11, 11, 11, 11);
    struct Caption { QLabel **label; const char *name; int width; };
    // Pairs the address of a member pointer with an object name and a width, so the loop can
    // create the label and store it in the member. The widths add up to 790 pixels; with the add
    // button's 123 that makes 913 before gaps and margins, within the panel's maximum of 978.
    const Caption captions[] = {{&label_34, "label_34", 30},  {&label_2, "label_2", 200},
                                {&label, "label", 90},        {&label_15, "label_15", 91},
                                {&label_23, "label_23", 166}, {&label_25, "label_25", 106},
                                {&label_27, "label_27", 107}};
    // The index doubles as the grid column, 0 to 6. Another caption means changing this bound, the
    // columns of the spacer (7) and the button (8), and the span of 9 used by the rows below.
    for (int i = 0; i < 7; ++i) {
        *captions[i].label = makeLabel(Frame_TimeTable, captions[i].name, Qt::AlignCenter);
        (*captions[i].label)->setFixedWidth(captions[i].width);
        (*captions[i].label)->setWordWrap(true);
        gridLayout_24->addWidget(*captions[i].label, 0, i);
    }
    // Takes up the spare width, which would otherwise open gaps between the fixed-width captions.
    gridLayout_24->addItem(hSpacer(), 0, 7);
    pushButtonAddBlockTime = makeButton(Frame_TimeTable, "pushButtonAddBlockTime");
    pushButtonAddBlockTime->setFixedWidth(123);
    gridLayout_24->addWidget(pushButtonAddBlockTime, 0, 8);
    scrollArea_TimeTable = new QScrollArea(Frame_TimeTable);
    scrollArea_TimeTable->setObjectName(QStringLiteral("scrollArea_TimeTable"));
    // A permanent scroll bar keeps the viewport width the same however long the contents are, so
    // they do not shift sideways against the captions once scrolling starts.
    scrollArea_TimeTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scrollArea_TimeTable->setWidgetResizable(true);
    scrollArea_TimeTableContents = new QWidget();
    scrollArea_TimeTableContents->setObjectName(QStringLiteral("scrollArea_TimeTableContents"));
    verticalLayout_13 = new QVBoxLayout(scrollArea_TimeTableContents);
    verticalLayout_13->setObjectName(QStringLiteral("verticalLayout_13"));
    verticalLayout_13->setSpacing(0);
    verticalLayout_13->setContentsMargins(0, -1, 0, -1);
    // Made without a parent because scrollArea_TimeTableContents already has verticalLayout_13 as
    // its layout; addLayout then takes ownership of this grid.
    gridLayout_6 = new QGridLayout();
    gridLayout_6->setObjectName(QStringLiteral("gridLayout_6"));
    gridLayout_6->setHorizontalSpacing(0);
    gridLayout_6->setVerticalSpacing(5);
    verticalLayout_13->addLayout(gridLayout_6);
    // The stretch under the grid keeps a short list at the top instead of spreading it over the
    // height of the area.
    verticalLayout_13->addItem(vSpacer());
    // The contents get their layout before this call, since QScrollArea does not show a widget
    // whose layout is added afterwards.
    scrollArea_TimeTable->setWidget(scrollArea_TimeTableContents);
    gridLayout_24->addWidget(scrollArea_TimeTable, 2, 0, 1, 9);
    frame_7 = makeFrame(Frame_TimeTable, "frame_7");
    gridLayout_32 = grid(frame_7, "gridLayout_32");
    gridLayout_32->setSpacing(0);
    gridLayout_32->setContentsMargins(0, 0, 0, 0);
    pushButtonClearTT = makeButton(frame_7, "pushButtonClearTT");
    pushButtonClearTT->setFixedWidth(200);
    pushButtonClearTT->setIconSize(QSize(22, 22));
    gridLayout_32->addWidget(pushButtonClearTT, 0, 0);
    gridLayout_24->addWidget(frame_7, 3, 0, 1, 9);
    gridLayout_29->addWidget(label_24, 0, 0);
    gridLayout_29->addWidget(Frame_TimeTable, 1, 0, 3, 1);
}

// Centres the two buttons between equal spacers in columns 0 and 3. The width limit of 978 equals
// that of F_TimeTable, so change the two together to keep the bar in line with the panel.
void Ui_MainWindow::buildTimetableButtons()
{
    F_READ_BUTTON_2 = makeFrame(tab_2, "F_READ_BUTTON_2");
    F_READ_BUTTON_2->setMaximumSize(978, 55);
    gridLayout_7 = grid(F_READ_BUTTON_2, "gridLayout_7");
    gridLayout_7->setHorizontalSpacing(5);
    gridLayout_7->setVerticalSpacing(0);
    gridLayout_7->setContentsMargins(0, 0, 0, 0);
    pushButtonReadTimeTable = pageButton(F_READ_BUTTON_2, "pushButtonReadTimeTable", 45);
    pushButtonWriteTimeTable = pageButton(F_READ_BUTTON_2, "pushButtonWriteTimeTable", 45);
    gridLayout_7->addItem(hSpacer(), 0, 0);
    gridLayout_7->addWidget(pushButtonReadTimeTable, 0, 1);
    gridLayout_7->addWidget(pushButtonWriteTimeTable, 0, 2);
    gridLayout_7->addItem(hSpacer(), 0, 3);
    // Absorbs the height left under the buttons: of at most 55 pixels they take 45, so up to 10 go
    // here and the buttons stay at the top. The height hint of 0 means it asks for nothing when
    // there is none to spare.
    gridLayout_7->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 1);
}

// The two helpers assign frame_5 and F_READ_BUTTON_3, so they run after tab_3 is made and before
// the addWidget calls. Both frames have fixed heights, 180 and 55, which leaves the spare height
// of the page to the table.
void Ui_MainWindow::buildEventLogPage()
{
    tab_3 = new QWidget();
    tab_3->setObjectName(QStringLiteral("tab_3"));
    gridLayout_15 = grid(tab_3, "gridLayout_15");
    gridLayout_15->setSpacing(6);
    // Has to follow setSpacing, which sets both directions: the result is 6 between columns and 2
    // between rows.
    gridLayout_15->setVerticalSpacing(2);
    gridLayout_15->setContentsMargins(-1, -1, -1, 0);
    tableViewLog = new QTableView(tab_3);
    tableViewLog->setObjectName(QStringLiteral("tableViewLog"));
    buildFilterPanel();
    buildEventLogButtons();
    labelRowCountTable = makeLabel(tab_3, "labelRowCountTable");
    labelWarningAllEvents = makeLabel(tab_3, "labelWarningAllEvents", Qt::AlignCenter);
    gridLayout_15->addWidget(frame_5, 0, 1, 1, 3);
    gridLayout_15->addWidget(tableViewLog, 2, 1, 1, 3);
    gridLayout_15->addWidget(labelRowCountTable, 3, 1);
    // Shares row 3 with the row count, at the opposite end of the three columns the table spans.
    // initPacketLogger hides this label.
    gridLayout_15->addWidget(labelWarningAllEvents, 3, 3);
    gridLayout_15->addWidget(F_READ_BUTTON_3, 4, 1, 1, 3);
    tabWidget->addTab(tab_3, QString());
}

// Sets the filter list beside the reset block. Of the fixed 180 pixels the grid margins take 4 and
// 1, leaving at most 175 for F_Filter_Event, whose minimum is 173; raising either margin or that
// minimum calls for a larger fixed height.
void Ui_MainWindow::buildFilterPanel()
{
    frame_5 = makeFrame(tab_3, "frame_5");
    frame_5->setFixedHeight(180);
    gridLayout_13 = grid(frame_5, "gridLayout_13");
    gridLayout_13->setSpacing(6);
    gridLayout_13->setVerticalSpacing(4);
    gridLayout_13->setContentsMargins(0, 4, 0, 1);
    buildAppliedFilters();
    buildFilterReset();
    gridLayout_13->addWidget(F_Filter_Event, 2, 0, 2, 1);
    gridLayout_13->addWidget(frame_10, 2, 1);
}

void Ui_MainWindow::buildAppliedFilters()
{
    F_Filter_Event = makeFrame(frame_5, "F_Filter_Event");
    F_Filter_Event->setMinimumHeight(173);
    gridLayout_17 = grid(F_Filter_Event, "gridLayout_17");
    gridLayout_17->setSpacing(4);
    gridLayout_17->setContentsMargins(0, 0, 9, 0);
    label_19 = makeLabel(F_Filter_Event, "label_19", Qt::AlignCenter);
    label_19->setMaximumHeight(26);
    pushButtonSettingEventFilter = makeButton(F_Filter_Event, "pushButtonSettingEventFilter");
    pushButtonSettingEventFilter->setFixedWidth(140);
    scrollArea_Filter = new QScrollArea(F_Filter_Event);
    scrollArea_Filter->setObjectName(QStringLiteral("scrollArea_Filter"));
    // Lets the contents follow the viewport width, which is what makes the wrapped label inside
    // break its lines there; longer text then grows downward and scrolls.
    scrollArea_Filter->setWidgetResizable(true);
    scrollArea_FilterContents = new QWidget();
    scrollArea_FilterContents->setObjectName(QStringLiteral("scrollArea_FilterContents"));
    gridLayout_27 = grid(scrollArea_FilterContents, "gridLayout_27");
    gridLayout_27->setSpacing(0);
    gridLayout_27->setContentsMargins(0, 0, 0, 0);
    label_SelectionEvents = makeLabel(scrollArea_FilterContents, "label_SelectionEvents", Qt::AlignLeft | Qt::AlignTop);
    label_SelectionEvents->setWordWrap(true);
    label_NoSelection = makeLabel(scrollArea_FilterContents, "label_NoSelection", Qt::AlignCenter);
    gridLayout_27->addWidget(label_SelectionEvents, 0, 0);
    // Both labels are in the grid at once, in separate rows. Layouts skip hidden widgets, so
    // hiding one leaves the space to the other.
    gridLayout_27->addWidget(label_NoSelection, 1, 0);
    scrollArea_Filter->setWidget(scrollArea_FilterContents);
    gridLayout_17->addWidget(label_19, 0, 1);
    gridLayout_17->addWidget(pushButtonSettingEventFilter, 0, 2);
    gridLayout_17->addWidget(scrollArea_Filter, 1, 0, 2, 3);
}

// The stretch in row 0 pushes the button and the status text to the bottom of the block. As the
// frame is fixed at 200 pixels wide, a long status wraps, and its minimum height of 40 keeps room
// for it.
void Ui_MainWindow::buildFilterReset()
{
    frame_10 = makeFrame(frame_5, "frame_10");
    frame_10->setFixedWidth(200);
    gridLayout_18 = grid(frame_10, "gridLayout_18");
    gridLayout_18->setSpacing(6);
    gridLayout_18->setContentsMargins(-1, 0, -1, 0);
    gridLayout_18->addItem(vSpacer(), 0, 0);
    pushButtonResetFilter = makeButton(frame_10, "pushButtonResetFilter");
    labelFilterStatus = makeLabel(frame_10, "labelFilterStatus", Qt::AlignCenter);
    labelFilterStatus->setMinimumHeight(40);
    labelFilterStatus->setWordWrap(true);
    gridLayout_18->addWidget(pushButtonResetFilter, 2, 0);
    gridLayout_18->addWidget(labelFilterStatus, 3, 0);
}

// Arranged like buildTimetableButtons, but with a fixed height and no width limit, because this
// bar spans the same columns as the table.
void Ui_MainWindow::buildEventLogButtons()
{
    F_READ_BUTTON_3 = makeFrame(tab_3, "F_READ_BUTTON_3");
    F_READ_BUTTON_3->setFixedHeight(55);
    gridLayout_8 = grid(F_READ_BUTTON_3, "gridLayout_8");
    gridLayout_8->setHorizontalSpacing(5);
    gridLayout_8->setVerticalSpacing(0);
    gridLayout_8->setContentsMargins(0, 0, 0, 0);
    pushButtonReadLog = pageButton(F_READ_BUTTON_3, "pushButtonReadLog", 45);
    pushButtonSaveLog = pageButton(F_READ_BUTTON_3, "pushButtonSaveLog", 45);
    gridLayout_8->addItem(hSpacer(), 0, 0);
    gridLayout_8->addWidget(pushButtonReadLog, 0, 1);
    gridLayout_8->addWidget(pushButtonSaveLog, 0, 2);
    gridLayout_8->addItem(hSpacer(), 0, 3);
    gridLayout_8->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 1);
}

// Creates only an empty table; initPacketLogger gives it columns and headers and later takes the
// page out of tabWidget, so it must run after this method.
void Ui_MainWindow::buildLoggerPage()
{
    tab_4 = new QWidget();
    tab_4->setObjectName(QStringLiteral("tab_4"));
    gridLayout_14 = grid(tab_4, "gridLayout_14");
    gridLayout_14->setSpacing(6);
    gridLayout_14->setContentsMargins(11, 11, 11, 11);
    pushButtonStopLogger = makeButton(tab_4, "pushButtonStopLogger");
    // The checked state is the logger's pause flag: sl_RequestInLog and sl_AnswerInLog read it
    // directly, so starting unchecked means recording from the start.
    pushButtonStopLogger->setCheckable(true);
    pushButtonStopLogger->setChecked(false);
    pushButtonStopLogger->setMinimumWidth(130);
    pushButtonClearLogger = makeButton(tab_4, "pushButtonClearLogger");
    pushButtonClearLogger->setMinimumWidth(130);
    tableLogger = new QTableWidget(tab_4);
    tableLogger->setObjectName(QStringLiteral("tableLogger"));
    gridLayout_14->addItem(hSpacer(), 0, 0);
    gridLayout_14->addWidget(pushButtonStopLogger, 0, 1);
    gridLayout_14->addWidget(pushButtonClearLogger, 0, 2);
    gridLayout_14->addItem(hSpacer(), 0, 3);
    gridLayout_14->addWidget(tableLogger, 1, 0, 1, 4);
    tabWidget->addTab(tab_4, QString());
}
