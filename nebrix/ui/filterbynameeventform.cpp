/*
 * Builds the widgets of the event filter dialog and leaves them in the form's members for the
 * dialog to use. Constant tables give the cells of the 59 event boxes, the small grids some of
 * them share and the dashed separators; loops create each widget and store it through a pointer to
 * member. setupUi runs the build steps from the outside in, as each one puts its widgets into
 * frames and layouts made earlier. Fonts, tab order, texts and slot connections follow once the
 * widgets exist.
 */
#include "nebrix/ui/filterbynameeventform.h"

#include <QCoreApplication>

#include "common/ui/screenfit.h"

namespace {

// Both box tables are declared with this size. Too many entries fail to compile, but a missing one
// compiles and leaves a zeroed entry, which in kBoxMembers is a null member pointer.
constexpr int kEventBoxes = 59;

// Where each event box sits: a cell of gridLayout, or a cell of one of the
// small grids that share a cell of gridLayout.
enum SubGrid { Direct = -1, Grid3, Grid4, Grid5, Grid6, Grid7, Grid8, Grid9 };

// Column comes before row here, while QGridLayout's calls take the row first.
struct BoxPlace {
    int column;
    int row;
    // Either Direct or an index into kSubGrids, so the enumerators and that table must keep the
    // same order.
    SubGrid grid;
    // The cell inside the small grid; not used for a Direct box.
    int subRow;
    int subColumn;
};

// The entry at index i describes box number i + 1. Boxes use columns 1, 3 and 5, with the vertical
// lines in columns 2 and 4 between them. For a box in a small grid, column and row merely repeat
// where that grid sits: the code places the box by subRow and subColumn, so moving the whole grid
// means changing kSubGrids.
const BoxPlace kBoxPlaces[kEventBoxes] = {
    {1, 2, Direct, 0, 0},  {1, 3, Direct, 0, 0},  {1, 7, Direct, 0, 0},  {1, 10, Direct, 0, 0},
    {1, 12, Direct, 0, 0}, {1, 15, Direct, 0, 0}, {1, 17, Direct, 0, 0}, {1, 19, Direct, 0, 0},
    {1, 22, Direct, 0, 0}, {1, 24, Direct, 0, 0}, {1, 26, Direct, 0, 0}, {1, 28, Direct, 0, 0},
    {1, 30, Direct, 0, 0}, {1, 32, Direct, 0, 0}, {1, 34, Direct, 0, 0}, {1, 36, Direct, 0, 0},
    {1, 38, Direct, 0, 0}, {1, 39, Direct, 0, 0}, {1, 41, Direct, 0, 0}, {1, 43, Direct, 0, 0},
    // 21-26
    {3, 2, Grid6, 0, 0}, {3, 2, Grid6, 0, 1}, {3, 2, Grid6, 0, 2},
    {3, 2, Grid6, 1, 0}, {3, 2, Grid6, 1, 1}, {3, 2, Grid6, 1, 2},
    // 27-35
    {3, 7, Grid3, 0, 0}, {3, 7, Grid3, 0, 1}, {3, 10, Direct, 0, 0},
    {3, 12, Grid4, 0, 0}, {3, 12, Grid4, 0, 1},
    {3, 15, Grid5, 0, 0}, {3, 15, Grid5, 1, 0},
    {3, 19, Direct, 0, 0}, {3, 22, Direct, 0, 0},
    // 36-47
    {3, 24, Grid7, 0, 0}, {3, 24, Grid7, 1, 0},
    {3, 28, Grid8, 0, 0}, {3, 28, Grid8, 1, 0},
    {3, 32, Direct, 0, 0}, {3, 34, Direct, 0, 0}, {3, 36, Direct, 0, 0}, {3, 38, Direct, 0, 0},
    {3, 39, Direct, 0, 0},
    {3, 41, Grid9, 0, 0}, {3, 41, Grid9, 0, 1}, {3, 41, Grid9, 0, 2},
    // 48-59
    {5, 2, Direct, 0, 0},  {5, 3, Direct, 0, 0},  {5, 7, Direct, 0, 0},  {5, 10, Direct, 0, 0},
    {5, 12, Direct, 0, 0}, {5, 15, Direct, 0, 0}, {5, 17, Direct, 0, 0}, {5, 19, Direct, 0, 0},
    {5, 22, Direct, 0, 0}, {5, 24, Direct, 0, 0}, {5, 26, Direct, 0, 0}, {5, 28, Direct, 0, 0},
};

using FilterForm = Ui_FilterByNameEvent;

// The members of the boxes, in kBoxPlaces' order: checkFilter, checkFilter_2, ... checkFilter_59.
QCheckBox *FilterForm::*const kBoxMembers[kEventBoxes] = {
    &FilterForm::checkFilter, &FilterForm::checkFilter_2, &FilterForm::checkFilter_3, &FilterForm::checkFilter_4,
    &FilterForm::checkFilter_5, &FilterForm::checkFilter_6, &FilterForm::checkFilter_7, &FilterForm::checkFilter_8,
    &FilterForm::checkFilter_9, &FilterForm::checkFilter_10, &FilterForm::checkFilter_11, &FilterForm::checkFilter_12,
    &FilterForm::checkFilter_13, &FilterForm::checkFilter_14, &FilterForm::checkFilter_15, &FilterForm::checkFilter_16,
    &FilterForm::checkFilter_17, &FilterForm::checkFilter_18, &FilterForm::checkFilter_19, &FilterForm::checkFilter_20,
    &FilterForm::checkFilter_21, &FilterForm::checkFilter_22, &FilterForm::checkFilter_23, &FilterForm::checkFilter_24,
    &FilterForm::checkFilter_25, &FilterForm::checkFilter_26, &FilterForm::checkFilter_27, &FilterForm::checkFilter_28,
    &FilterForm::checkFilter_29, &FilterForm::checkFilter_30, &FilterForm::checkFilter_31, &FilterForm::checkFilter_32,
    &FilterForm::checkFilter_33, &FilterForm::checkFilter_34, &FilterForm::checkFilter_35, &FilterForm::checkFilter_36,
    &FilterForm::checkFilter_37, &FilterForm::checkFilter_38, &FilterForm::checkFilter_39, &FilterForm::checkFilter_40,
    &FilterForm::checkFilter_41, &FilterForm::checkFilter_42, &FilterForm::checkFilter_43, &FilterForm::checkFilter_44,
    &FilterForm::checkFilter_45, &FilterForm::checkFilter_46, &FilterForm::checkFilter_47, &FilterForm::checkFilter_48,
    &FilterForm::checkFilter_49, &FilterForm::checkFilter_50, &FilterForm::checkFilter_51, &FilterForm::checkFilter_52,
    &FilterForm::checkFilter_53, &FilterForm::checkFilter_54, &FilterForm::checkFilter_55, &FilterForm::checkFilter_56,
    &FilterForm::checkFilter_57, &FilterForm::checkFilter_58, &FilterForm::checkFilter_59,
};

struct SubGridPlace {
    const char *name;
    // The form member that receives the new layout; the box loop later finds the grid through it.
    QGridLayout *FilterForm::*member;
    int row;
    // Rows of gridLayout the small grid covers: gridLayout_5 starts at row 15 with a span of 3 and
    // takes rows 15 to 17, beside boxes of the outer columns.
    int rowSpan;
    // Sets the top or bottom margin to zero; a side not asked for keeps what the new layout
    // reports.
    bool zeroTop;
    bool zeroBottom;
};

// In SubGrid order; all in column 3.
const SubGridPlace kSubGrids[] = {
    {"gridLayout_3", &FilterForm::gridLayout_3, 7, 1, true, false},
    {"gridLayout_4", &FilterForm::gridLayout_4, 12, 1, true, false},
    {"gridLayout_5", &FilterForm::gridLayout_5, 15, 3, true, false},
    {"gridLayout_6", &FilterForm::gridLayout_6, 2, 2, true, true},
    {"gridLayout_7", &FilterForm::gridLayout_7, 24, 3, false, false},
    {"gridLayout_8", &FilterForm::gridLayout_8, 28, 3, false, false},
    {"gridLayout_9", &FilterForm::gridLayout_9, 41, 1, false, false},
};
constexpr int kSubGridColumn = 3;

// The number only makes the object name, while the member pointer decides where the frame is
// stored, so the two have to be changed together.
struct SeparatorPlace {
    int number; // line_<number>
    QFrame *FilterForm::*member;
    int column;
    int row;
};

// In the order they are made.
const SeparatorPlace kSeparators[] = {
    {3, &FilterForm::line_3, 1, 8},
    {4, &FilterForm::line_4, 1, 11},
    {5, &FilterForm::line_5, 1, 25},
    {6, &FilterForm::line_6, 1, 44},
    {7, &FilterForm::line_7, 3, 5},
    {8, &FilterForm::line_8, 3, 8},
    {10, &FilterForm::line_10, 3, 11},
    {9, &FilterForm::line_9, 3, 13},
    {16, &FilterForm::line_16, 3, 18},
    {11, &FilterForm::line_11, 3, 23},
    {12, &FilterForm::line_12, 3, 27},
    {13, &FilterForm::line_13, 3, 31},
    {14, &FilterForm::line_14, 3, 40},
    {15, &FilterForm::line_15, 3, 42},
    {17, &FilterForm::line_17, 5, 16},
    {18, &FilterForm::line_18, 5, 20},
    {19, &FilterForm::line_19, 5, 25},
    {20, &FilterForm::line_20, 5, 29},
};

// %1 takes the frame's object name. The ID selector keeps the border on that one frame; a plain
// QFrame rule would also outline the panels and labels inside it.
const char kBorderedFrameStyle[] = "QFrame#%1{border: 1px solid black; border-radius: 4px; padding: 2px;}";
// The dashed line is the frame's top border alone, which is why buildSeparators gives these frames
// no shape of their own.
const char kSeparatorStyle[] = "QFrame{border: 0px; border-top: 1px dashed black;}";

QFrame *styledPanel(QWidget *parent, const QString &name)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    return frame;
}

QLabel *titleLabel(QWidget *parent, const char *name)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumHeight(15);
    return label;
}

QLabel *placedLabel(QWidget *parent, const char *name, const QRect &place)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(place);
    return label;
}

// For the captions inside the time frames: left-aligned and centred vertically, so they line up
// with the field beside them.
QLabel *frameLabel(QWidget *parent, const char *name, const QRect &place)
{
    QLabel *label = placedLabel(parent, name, place);
    label->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignVCenter);
    label->setMinimumHeight(22);
    return label;
}

// Starts unticked. The box is given no caption of its own, so a width of 16 pixels is enough for
// the indicator.
QCheckBox *filterSwitch(QWidget *parent, const char *name, const QRect &place)
{
    auto *box = new QCheckBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(place);
    box->setMinimumHeight(22);
    box->setCheckable(true);
    box->setChecked(false);
    return box;
}

} // namespace

// Has to run once, before any other use of the form. buildPanel comes first because the later
// steps use its frame_2 and gridLayout_10, and setTextFonts, setTabChain and retranslateUi use the
// finished widgets.
void Ui_FilterByNameEvent::setupUi(QDialog *FilterByNameEvent)
{
    // A name set earlier by the caller is kept, but the dialog's style sheet and the bordered
    // frames select by object name, so names matter for the look too.
    if (FilterByNameEvent->objectName().isEmpty())
        FilterByNameEvent->setObjectName(QStringLiteral("FilterByNameEvent"));
    FilterByNameEvent->setWindowModality(Qt::ApplicationModal);
    FilterByNameEvent->resize(1072, 748);
    FilterByNameEvent->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    FilterByNameEvent->setStyleSheet(QStringLiteral("font: 16px \"Calibri\";"));

    // Whole where the screen has the room, scrolled where it has not (a
    // 768-pixel screen less a window manager's frame and task bar), so that
    // the dialog fits its screen with its title bar; the dialog's own
    // background shows through.
    QWidget *body = corvalde::scrolledBody(FilterByNameEvent);
    body->setAutoFillBackground(false);
    body->parentWidget()->setAutoFillBackground(false);
    gridLayout_2 = new QGridLayout(body);
    gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
    gridLayout_2->setSpacing(0);
    const QMargins margins = gridLayout_2->contentsMargins();
    // Only the top and bottom margins are fixed at 9; left and right stay as the style sets them.
    gridLayout_2->setContentsMargins(margins.left(), 9, margins.right(), 9);

    buildPanel(FilterByNameEvent);
    buildEventPanel();
    buildTimeFilters();
    buildApplyButton();
    setTextFonts();
    setTabChain();

    retranslateUi(FilterByNameEvent);

    // Matches slots named on_<object>_<signal> against the children that exist at this moment, so
    // it has to come after the widgets are made and named. Editors the dialog adds later are
    // connected by the dialog itself.
    QMetaObject::connectSlotsByName(FilterByNameEvent);
}

void Ui_FilterByNameEvent::buildPanel(QDialog *FilterByNameEvent)
{
    // Created under the dialog, but adding it to gridLayout_2 moves it under the scrolled body, so
    // it scrolls with the rest.
    frame_2 = styledPanel(FilterByNameEvent, QStringLiteral("frame_2"));
    frame_2->setMaximumHeight(730);
    gridLayout_10 = new QGridLayout(frame_2);
    gridLayout_10->setObjectName(QStringLiteral("gridLayout_10"));
    gridLayout_10->setHorizontalSpacing(0);
    gridLayout_10->setVerticalSpacing(9);
    gridLayout_10->setContentsMargins(0, 0, 0, 5);
    gridLayout_2->addWidget(frame_2, 0, 1);
}

// Title and box area span all three columns of gridLayout_10, because its last row is divided into
// spacer, button and spacer.
void Ui_FilterByNameEvent::buildEventPanel()
{
    label_32 = titleLabel(frame_2, "label_32");
    gridLayout_10->addWidget(label_32, 0, 0, 1, 3);

    frame = styledPanel(frame_2, QStringLiteral("frame"));
    frame->setStyleSheet(QString::fromLatin1(kBorderedFrameStyle).arg(QStringLiteral("frame")));
    gridLayout = new QGridLayout(frame);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setHorizontalSpacing(5);
    gridLayout->setVerticalSpacing(0);
    gridLayout->setContentsMargins(5, 0, 5, 0);
    gridLayout_10->addWidget(frame, 1, 0, 1, 3);

    buildColumnLines();
    buildSeparators();
    buildEventCheckBoxes();
}

void Ui_FilterByNameEvent::buildColumnLines()
{
    line = new QFrame(frame);
    line->setObjectName(QStringLiteral("line"));
    line_2 = new QFrame(frame);
    line_2->setObjectName(QStringLiteral("line_2"));
    for (QFrame *vertical : {line, line_2}) {
        vertical->setFrameShape(QFrame::VLine);
        vertical->setFrameShadow(QFrame::Sunken);
        vertical->setMaximumWidth(1);
    }
    // 52 rows from row 2 reach row 53, past the last box in row 43 and the last separator in row
    // 44. Rows with nothing in them take no height, as the vertical spacing is 0.
    gridLayout->addWidget(line, 2, 2, 52, 1);
    gridLayout->addWidget(line_2, 2, 4, 52, 1);
}

void Ui_FilterByNameEvent::buildSeparators()
{
    for (const SeparatorPlace &place : kSeparators) {
        auto *separator = new QFrame(frame);
        separator->setObjectName(QStringLiteral("line_%1").arg(place.number));
        separator->setFrameShape(QFrame::NoFrame);
        separator->setFixedHeight(5);
        separator->setStyleSheet(QString::fromLatin1(kSeparatorStyle));
        gridLayout->addWidget(separator, place.row, place.column);
        // Stores the frame in the form's named member, as line_3 for the first entry.
        this->*place.member = separator;
    }
}

// The small grids are made before the boxes, because the second loop reaches them through the
// members the first one fills.
void Ui_FilterByNameEvent::buildEventCheckBoxes()
{
    for (const SubGridPlace &place : kSubGrids) {
        // Made without a parent; addLayout hands it to gridLayout. The boxes inside are children
        // of frame, not of the layout.
        auto *grid = new QGridLayout();
        grid->setObjectName(QString::fromLatin1(place.name));
        QMargins m = grid->contentsMargins();
        if (place.zeroTop)
            m.setTop(0);
        if (place.zeroBottom)
            m.setBottom(0);
        grid->setContentsMargins(m);
        gridLayout->addLayout(grid, place.row, kSubGridColumn, place.rowSpan, 1);
        this->*place.member = grid;
    }

    for (int i = 0; i < kEventBoxes; ++i) {
        auto *box = new QCheckBox(frame);
        // The first box has no number: index 0 is checkFilter, index 1 is checkFilter_2, and so on
        // to checkFilter_59.
        box->setObjectName(i == 0 ? QStringLiteral("checkFilter") : QStringLiteral("checkFilter_%1").arg(i + 1));
        const BoxPlace &place = kBoxPlaces[i];
        // Index 20, box 21, has Grid6, whose value is 3; kSubGrids[3] is gridLayout_6, and the box
        // goes into its cell 0, 0. Direct is -1 and must not be used as an index, so it is handled
        // first.
        if (place.grid == Direct)
            gridLayout->addWidget(box, place.row, place.column);
        else
            (this->*kSubGrids[place.grid].member)->addWidget(box, place.subRow, place.subColumn);
        this->*kBoxMembers[i] = box;
    }
}

// Inside frame_6 the widgets have fixed places and no layout, so the two frames are set out by
// pixel beside their switches.
void Ui_FilterByNameEvent::buildTimeFilters()
{
    label_31 = titleLabel(frame_2, "label_31");
    gridLayout_10->addWidget(label_31, 2, 0, 1, 3);

    frame_6 = styledPanel(frame_2, QStringLiteral("frame_6"));
    // Without a layout the children do not make the frame any taller, so room is reserved here:
    // the inner frames start at 2 and are 114 high, ending at 116 of 118.
    frame_6->setMinimumHeight(118);
    frame_6->setStyleSheet(QString::fromLatin1(kBorderedFrameStyle).arg(QStringLiteral("frame_6"))
                           + QStringLiteral(" QLabel{border: 0px;}"));
    gridLayout_10->addWidget(frame_6, 3, 0, 1, 3);

    // Both switches belong to frame_6 and stand just left of the frames they control. Inside those
    // frames they would be disabled along with them and could not be ticked again.
    checkBoxActivateDateTimeFilter = filterSwitch(frame_6, "checkBoxActivateDateTimeFilter", QRect(140, 20, 16, 22));
    checkBoxActivateTimeFilter = filterSwitch(frame_6, "checkBoxActivateTimeFilter", QRect(600, 20, 16, 22));

    buildDateTimeInterval();
    buildDailyWindow();
}

void Ui_FilterByNameEvent::buildDateTimeInterval()
{
    frame_Time1 = styledPanel(frame_6, QStringLiteral("frame_Time1"));
    frame_Time1->setGeometry(160, 2, 371, 114);
    label_29 = frameLabel(frame_Time1, "label_29", QRect(2, 17, 100, 23));
    label_28 = frameLabel(frame_Time1, "label_28", QRect(2, 70, 96, 23));
    // A child of frame_Time1, so disabling that frame also locks the interval's times, while this
    // frame can be locked alone when the daily window takes over. It starts at 250, clear of the
    // date fields the dialog adds from 110 to 240.
    frame_Time_Interval = styledPanel(frame_Time1, QStringLiteral("frame_Time_Interval"));
    frame_Time_Interval->setGeometry(250, 0, 110, 114);
}

void Ui_FilterByNameEvent::buildDailyWindow()
{
    frame_Time2 = styledPanel(frame_6, QStringLiteral("frame_Time2"));
    frame_Time2->setGeometry(620, 2, 321, 114);
    label_33 = frameLabel(frame_Time2, "label_33", QRect(3, 17, 301, 23));
    // The caption may wrap when it does not fit, so its size hint is not the width of one line;
    // the dialog's widenToText measures the text itself for such a label.
    label_33->setWordWrap(true);
    label = placedLabel(frame_Time2, "label", QRect(3, 35, 311, 21));
    // The gaps here are left for the two daily time editors the dialog adds: the first begins at
    // 23, where this label ends, and the second at 165, just after label_21.
    label_20 = placedLabel(frame_Time2, "label_20", QRect(3, 70, 20, 23));
    label_21 = placedLabel(frame_Time2, "label_21", QRect(135, 70, 29, 23));
}

// Two equal expanding spacers, in columns 0 and 2, share the spare width and keep the button
// centred.
void Ui_FilterByNameEvent::buildApplyButton()
{
    horizontalSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    gridLayout_10->addItem(horizontalSpacer, 4, 0);
    pushButtonRunFilter = new QPushButton(frame_2);
    pushButtonRunFilter->setObjectName(QStringLiteral("pushButtonRunFilter"));
    pushButtonRunFilter->setMinimumSize(180, 40);
    gridLayout_10->addWidget(pushButtonRunFilter, 4, 1);
    horizontalSpacer_2 = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    gridLayout_10->addItem(horizontalSpacer_2, 4, 2);
}

void Ui_FilterByNameEvent::setTextFonts()
{
    // Names only the family and the plain style; the pixel sizes come from the style sheets.
    QFont calibri(QStringLiteral("Calibri"));
    calibri.setBold(false);
    calibri.setItalic(false);
    const QList<QWidget *> calibriWidgets{pushButtonRunFilter, checkBoxActivateDateTimeFilter,
        checkBoxActivateTimeFilter, label_32, label_31, label_29, label_28, label_33, label, label_20, label_21};
    for (QWidget *w : calibriWidgets)
        w->setFont(calibri);
}

// Each call links one widget to the next, so the pairs have to be set in order from the first box
// to the apply button. The chain follows box numbers, so it runs down one column before the next.
// The dialog's moveFocusFrom fits the date and time editors in between the switches and the
// button.
void Ui_FilterByNameEvent::setTabChain()
{
    const QList<QCheckBox *> boxes = eventCheckBoxes();
    QWidget *previous = boxes.first();
    for (int i = 1; i < boxes.size(); ++i) {
        QWidget::setTabOrder(previous, boxes[i]);
        previous = boxes[i];
    }
    QWidget::setTabOrder(previous, checkBoxActivateDateTimeFilter);
    QWidget::setTabOrder(checkBoxActivateDateTimeFilter, checkBoxActivateTimeFilter);
    QWidget::setTabOrder(checkBoxActivateTimeFilter, pushButtonRunFilter);
}

// The box texts are placeholders until the dialog's setEventList puts event names over them.
// Another call after that would bring the placeholders back, so the names would have to be set
// again.
void Ui_FilterByNameEvent::retranslateUi(QDialog *FilterByNameEvent)
{
    FilterByNameEvent->setWindowTitle(
        QCoreApplication::translate("FilterByNameEvent", "Изменение фильтра по событиям"));
    label_32->setText(QCoreApplication::translate("FilterByNameEvent", "Фильтр по событиям"));
    label_31->setText(QCoreApplication::translate("FilterByNameEvent", "Фильтр по времени"));
    const QList<QCheckBox *> boxes = eventCheckBoxes();
    for (int i = 0; i < boxes.size(); ++i) {
        const int number = i + 1;
        if (number == 1 || number == 41)
            boxes[i]->setText(
                QCoreApplication::translate("FilterByNameEvent", "Проверка емкости АКБ = Недостаточная емкость"));
        else if (number >= 21 && number <= 26)
            boxes[i]->setText(QCoreApplication::translate("FilterByNameEvent", "ШС"));
        else
            boxes[i]->setText(QCoreApplication::translate("FilterByNameEvent", "CheckBox"));
    }
    checkBoxActivateDateTimeFilter->setText(QString());
    checkBoxActivateTimeFilter->setText(QString());
    label_29->setText(QCoreApplication::translate("FilterByNameEvent", "Начиная с"));
    label_28->setText(QCoreApplication::translate("FilterByNameEvent", "Заканчивая "));
    label_33->setText(QCoreApplication::translate("FilterByNameEvent", "Дополнительный фильтр по времени"));
    label->setText(
        QCoreApplication::translate("FilterByNameEvent", "(Отображаются события в данном диапазоне времени)"));
    label_20->setText(QCoreApplication::translate("FilterByNameEvent", "С"));
    label_21->setText(QCoreApplication::translate("FilterByNameEvent", "По"));
    pushButtonRunFilter->setText(QCoreApplication::translate("FilterByNameEvent", "Применить фильтр"));
}

// Returns the boxes by number, whatever their cell in the grid. The tab chain, the event names and
// the dialog's snapshot all rely on that order. Before buildEventCheckBoxes has run, the pointers
// do not yet lead to any box.
QList<QCheckBox *> Ui_FilterByNameEvent::eventCheckBoxes() const
{
    QList<QCheckBox *> boxes;
    boxes.reserve(kEventBoxes);
    for (QCheckBox *FilterForm::*member : kBoxMembers)
        boxes.append(this->*member);
    return boxes;
}
