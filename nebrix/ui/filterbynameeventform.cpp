#include "nebrix/ui/filterbynameeventform.h"

#include <QCoreApplication>

namespace {

constexpr int kEventBoxes = 59;

// Where each event box sits: a cell of gridLayout, or a cell of one of the
// small grids that share a cell of gridLayout.
enum SubGrid { Direct = -1, Grid3, Grid4, Grid5, Grid6, Grid7, Grid8, Grid9 };

struct BoxPlace {
    int column;
    int row;
    SubGrid grid;
    int subRow;
    int subColumn;
};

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

struct SubGridPlace {
    const char *name;
    int row;
    int rowSpan;
    bool zeroTop;
    bool zeroBottom;
};

// In SubGrid order; all in column 3.
const SubGridPlace kSubGrids[] = {
    {"gridLayout_3", 7, 1, true, false},
    {"gridLayout_4", 12, 1, true, false},
    {"gridLayout_5", 15, 3, true, false},
    {"gridLayout_6", 2, 2, true, true},
    {"gridLayout_7", 24, 3, false, false},
    {"gridLayout_8", 28, 3, false, false},
    {"gridLayout_9", 41, 1, false, false},
};
constexpr int kSubGridColumn = 3;

struct SeparatorPlace {
    int number; // line_<number>
    int column;
    int row;
};

const SeparatorPlace kSeparators[] = {
    {3, 1, 8},   {4, 1, 11},  {5, 1, 25},  {6, 1, 44},
    {7, 3, 5},   {8, 3, 8},   {10, 3, 11}, {9, 3, 13},  {16, 3, 18},
    {11, 3, 23}, {12, 3, 27}, {13, 3, 31}, {14, 3, 40}, {15, 3, 42},
    {17, 5, 16}, {18, 5, 20}, {19, 5, 25}, {20, 5, 29},
};

const char kBorderedFrameStyle[] = "QFrame#%1{border: 1px solid black; border-radius: 4px; padding: 2px;}";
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

QLabel *frameLabel(QWidget *parent, const char *name, const QRect &place)
{
    QLabel *label = placedLabel(parent, name, place);
    label->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignVCenter);
    label->setMinimumHeight(22);
    return label;
}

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

void Ui_FilterByNameEvent::setupUi(QDialog *FilterByNameEvent)
{
    if (FilterByNameEvent->objectName().isEmpty())
        FilterByNameEvent->setObjectName(QStringLiteral("FilterByNameEvent"));
    FilterByNameEvent->setWindowModality(Qt::ApplicationModal);
    FilterByNameEvent->resize(1072, 748);
    FilterByNameEvent->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    FilterByNameEvent->setStyleSheet(QStringLiteral("font: 16px \"Calibri\";"));

    gridLayout_2 = new QGridLayout(FilterByNameEvent);
    gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
    gridLayout_2->setSpacing(0);
    const QMargins margins = gridLayout_2->contentsMargins();
    gridLayout_2->setContentsMargins(margins.left(), 9, margins.right(), 9);

    frame_2 = styledPanel(FilterByNameEvent, QStringLiteral("frame_2"));
    frame_2->setMaximumHeight(730);
    gridLayout_10 = new QGridLayout(frame_2);
    gridLayout_10->setObjectName(QStringLiteral("gridLayout_10"));
    gridLayout_10->setHorizontalSpacing(0);
    gridLayout_10->setVerticalSpacing(9);
    gridLayout_10->setContentsMargins(0, 0, 0, 5);
    gridLayout_2->addWidget(frame_2, 0, 1);

    label_32 = titleLabel(frame_2, "label_32");
    gridLayout_10->addWidget(label_32, 0, 0, 1, 3);

    // The event boxes.
    frame = styledPanel(frame_2, QStringLiteral("frame"));
    frame->setStyleSheet(QString::fromLatin1(kBorderedFrameStyle).arg(QStringLiteral("frame")));
    gridLayout = new QGridLayout(frame);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setHorizontalSpacing(5);
    gridLayout->setVerticalSpacing(0);
    gridLayout->setContentsMargins(5, 0, 5, 0);
    gridLayout_10->addWidget(frame, 1, 0, 1, 3);

    line = new QFrame(frame);
    line->setObjectName(QStringLiteral("line"));
    line_2 = new QFrame(frame);
    line_2->setObjectName(QStringLiteral("line_2"));
    for (QFrame *vertical : {line, line_2}) {
        vertical->setFrameShape(QFrame::VLine);
        vertical->setFrameShadow(QFrame::Sunken);
        vertical->setMaximumWidth(1);
    }
    gridLayout->addWidget(line, 2, 2, 52, 1);
    gridLayout->addWidget(line_2, 2, 4, 52, 1);

    QFrame *separators[21] = {};
    for (const SeparatorPlace &place : kSeparators) {
        auto *separator = new QFrame(frame);
        separator->setObjectName(QStringLiteral("line_%1").arg(place.number));
        separator->setFrameShape(QFrame::NoFrame);
        separator->setFixedHeight(5);
        separator->setStyleSheet(QString::fromLatin1(kSeparatorStyle));
        gridLayout->addWidget(separator, place.row, place.column);
        separators[place.number] = separator;
    }
    line_3 = separators[3];
    line_4 = separators[4];
    line_5 = separators[5];
    line_6 = separators[6];
    line_7 = separators[7];
    line_8 = separators[8];
    line_9 = separators[9];
    line_10 = separators[10];
    line_11 = separators[11];
    line_12 = separators[12];
    line_13 = separators[13];
    line_14 = separators[14];
    line_15 = separators[15];
    line_16 = separators[16];
    line_17 = separators[17];
    line_18 = separators[18];
    line_19 = separators[19];
    line_20 = separators[20];

    QGridLayout *grids[7] = {};
    for (int g = 0; g < 7; ++g) {
        const SubGridPlace &place = kSubGrids[g];
        auto *grid = new QGridLayout();
        grid->setObjectName(QString::fromLatin1(place.name));
        QMargins m = grid->contentsMargins();
        if (place.zeroTop)
            m.setTop(0);
        if (place.zeroBottom)
            m.setBottom(0);
        grid->setContentsMargins(m);
        gridLayout->addLayout(grid, place.row, kSubGridColumn, place.rowSpan, 1);
        grids[g] = grid;
    }
    gridLayout_3 = grids[Grid3];
    gridLayout_4 = grids[Grid4];
    gridLayout_5 = grids[Grid5];
    gridLayout_6 = grids[Grid6];
    gridLayout_7 = grids[Grid7];
    gridLayout_8 = grids[Grid8];
    gridLayout_9 = grids[Grid9];

    QCheckBox *boxes[kEventBoxes] = {};
    for (int i = 0; i < kEventBoxes; ++i) {
        auto *box = new QCheckBox(frame);
        box->setObjectName(i == 0 ? QStringLiteral("checkFilter") : QStringLiteral("checkFilter_%1").arg(i + 1));
        const BoxPlace &place = kBoxPlaces[i];
        if (place.grid == Direct)
            gridLayout->addWidget(box, place.row, place.column);
        else
            grids[place.grid]->addWidget(box, place.subRow, place.subColumn);
        boxes[i] = box;
    }
    checkFilter = boxes[0];
    checkFilter_2 = boxes[1];
    checkFilter_3 = boxes[2];
    checkFilter_4 = boxes[3];
    checkFilter_5 = boxes[4];
    checkFilter_6 = boxes[5];
    checkFilter_7 = boxes[6];
    checkFilter_8 = boxes[7];
    checkFilter_9 = boxes[8];
    checkFilter_10 = boxes[9];
    checkFilter_11 = boxes[10];
    checkFilter_12 = boxes[11];
    checkFilter_13 = boxes[12];
    checkFilter_14 = boxes[13];
    checkFilter_15 = boxes[14];
    checkFilter_16 = boxes[15];
    checkFilter_17 = boxes[16];
    checkFilter_18 = boxes[17];
    checkFilter_19 = boxes[18];
    checkFilter_20 = boxes[19];
    checkFilter_21 = boxes[20];
    checkFilter_22 = boxes[21];
    checkFilter_23 = boxes[22];
    checkFilter_24 = boxes[23];
    checkFilter_25 = boxes[24];
    checkFilter_26 = boxes[25];
    checkFilter_27 = boxes[26];
    checkFilter_28 = boxes[27];
    checkFilter_29 = boxes[28];
    checkFilter_30 = boxes[29];
    checkFilter_31 = boxes[30];
    checkFilter_32 = boxes[31];
    checkFilter_33 = boxes[32];
    checkFilter_34 = boxes[33];
    checkFilter_35 = boxes[34];
    checkFilter_36 = boxes[35];
    checkFilter_37 = boxes[36];
    checkFilter_38 = boxes[37];
    checkFilter_39 = boxes[38];
    checkFilter_40 = boxes[39];
    checkFilter_41 = boxes[40];
    checkFilter_42 = boxes[41];
    checkFilter_43 = boxes[42];
    checkFilter_44 = boxes[43];
    checkFilter_45 = boxes[44];
    checkFilter_46 = boxes[45];
    checkFilter_47 = boxes[46];
    checkFilter_48 = boxes[47];
    checkFilter_49 = boxes[48];
    checkFilter_50 = boxes[49];
    checkFilter_51 = boxes[50];
    checkFilter_52 = boxes[51];
    checkFilter_53 = boxes[52];
    checkFilter_54 = boxes[53];
    checkFilter_55 = boxes[54];
    checkFilter_56 = boxes[55];
    checkFilter_57 = boxes[56];
    checkFilter_58 = boxes[57];
    checkFilter_59 = boxes[58];

    // The time filters, at fixed places.
    label_31 = titleLabel(frame_2, "label_31");
    gridLayout_10->addWidget(label_31, 2, 0, 1, 3);

    frame_6 = styledPanel(frame_2, QStringLiteral("frame_6"));
    frame_6->setMinimumHeight(118);
    frame_6->setStyleSheet(QString::fromLatin1(kBorderedFrameStyle).arg(QStringLiteral("frame_6"))
                           + QStringLiteral(" QLabel{border: 0px;}"));
    gridLayout_10->addWidget(frame_6, 3, 0, 1, 3);

    checkBoxActivateDateTimeFilter = filterSwitch(frame_6, "checkBoxActivateDateTimeFilter", QRect(140, 20, 16, 22));
    checkBoxActivateTimeFilter = filterSwitch(frame_6, "checkBoxActivateTimeFilter", QRect(600, 20, 16, 22));

    frame_Time1 = styledPanel(frame_6, QStringLiteral("frame_Time1"));
    frame_Time1->setGeometry(160, 2, 371, 114);
    label_29 = frameLabel(frame_Time1, "label_29", QRect(2, 17, 100, 23));
    label_28 = frameLabel(frame_Time1, "label_28", QRect(2, 70, 96, 23));
    frame_Time_Interval = styledPanel(frame_Time1, QStringLiteral("frame_Time_Interval"));
    frame_Time_Interval->setGeometry(250, 0, 110, 114);

    frame_Time2 = styledPanel(frame_6, QStringLiteral("frame_Time2"));
    frame_Time2->setGeometry(620, 2, 321, 114);
    label_33 = frameLabel(frame_Time2, "label_33", QRect(3, 17, 301, 23));
    label_33->setWordWrap(true);
    label = placedLabel(frame_Time2, "label", QRect(3, 35, 311, 21));
    label_20 = placedLabel(frame_Time2, "label_20", QRect(3, 70, 20, 23));
    label_21 = placedLabel(frame_Time2, "label_21", QRect(135, 70, 29, 23));

    horizontalSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    gridLayout_10->addItem(horizontalSpacer, 4, 0);
    pushButtonRunFilter = new QPushButton(frame_2);
    pushButtonRunFilter->setObjectName(QStringLiteral("pushButtonRunFilter"));
    pushButtonRunFilter->setMinimumSize(180, 40);
    gridLayout_10->addWidget(pushButtonRunFilter, 4, 1);
    horizontalSpacer_2 = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    gridLayout_10->addItem(horizontalSpacer_2, 4, 2);

    QFont calibri(QStringLiteral("Calibri"));
    calibri.setBold(false);
    calibri.setItalic(false);
    const QList<QWidget *> calibriWidgets{pushButtonRunFilter, checkBoxActivateDateTimeFilter,
        checkBoxActivateTimeFilter, label_32, label_31, label_29, label_28, label_33, label, label_20, label_21};
    for (QWidget *w : calibriWidgets)
        w->setFont(calibri);

    QWidget *previous = boxes[0];
    for (int i = 1; i < kEventBoxes; ++i) {
        QWidget::setTabOrder(previous, boxes[i]);
        previous = boxes[i];
    }
    QWidget::setTabOrder(previous, checkBoxActivateDateTimeFilter);
    QWidget::setTabOrder(checkBoxActivateDateTimeFilter, checkBoxActivateTimeFilter);
    QWidget::setTabOrder(checkBoxActivateTimeFilter, pushButtonRunFilter);

    retranslateUi(FilterByNameEvent);

    QMetaObject::connectSlotsByName(FilterByNameEvent);
}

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

QList<QCheckBox *> Ui_FilterByNameEvent::eventCheckBoxes() const
{
    return {
        checkFilter,
        checkFilter_2,
        checkFilter_3,
        checkFilter_4,
        checkFilter_5,
        checkFilter_6,
        checkFilter_7,
        checkFilter_8,
        checkFilter_9,
        checkFilter_10,
        checkFilter_11,
        checkFilter_12,
        checkFilter_13,
        checkFilter_14,
        checkFilter_15,
        checkFilter_16,
        checkFilter_17,
        checkFilter_18,
        checkFilter_19,
        checkFilter_20,
        checkFilter_21,
        checkFilter_22,
        checkFilter_23,
        checkFilter_24,
        checkFilter_25,
        checkFilter_26,
        checkFilter_27,
        checkFilter_28,
        checkFilter_29,
        checkFilter_30,
        checkFilter_31,
        checkFilter_32,
        checkFilter_33,
        checkFilter_34,
        checkFilter_35,
        checkFilter_36,
        checkFilter_37,
        checkFilter_38,
        checkFilter_39,
        checkFilter_40,
        checkFilter_41,
        checkFilter_42,
        checkFilter_43,
        checkFilter_44,
        checkFilter_45,
        checkFilter_46,
        checkFilter_47,
        checkFilter_48,
        checkFilter_49,
        checkFilter_50,
        checkFilter_51,
        checkFilter_52,
        checkFilter_53,
        checkFilter_54,
        checkFilter_55,
        checkFilter_56,
        checkFilter_57,
        checkFilter_58,
        checkFilter_59,
    };
}
