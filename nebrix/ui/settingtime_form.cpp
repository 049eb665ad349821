/*
 * Builds the widgets of the clock dialog, arranges them in nested layouts and gives them their
 * texts. Small helpers create each widget with a parent and an object name, and setupUi stacks the
 * time section above the correction section. It then fills in the texts and lets Qt connect the
 * dialog's slots by those names, so creation, naming and connection have to stay in that order.
 * Values that change at run time are only placeholders here, and the dialog replaces them.
 */
#include "nebrix/ui/settingtime_form.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {

const char kLineStyle[] = "background-color: rgb(0, 0, 0);";

QFont calibri(int points, bool bold = false)
{
    QFont font(QStringLiteral("Calibri"), points);
    font.setBold(bold);
    return font;
}

// The parent owns the widget and deletes it, so callers keep bare pointers. The object name has a
// function: connectSlotsByName matches slots to widgets by it.
template <class W> W *named(QWidget *parent, const char *name)
{
    auto *w = new W(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

QFrame *hLine(QWidget *parent, const char *name)
{
    auto *f = named<QFrame>(parent, name);
    f->setFixedHeight(1);
    f->setStyleSheet(QLatin1String(kLineStyle));
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

QFrame *panel(QWidget *parent, const char *name)
{
    auto *f = named<QFrame>(parent, name);
    f->setFrameShape(QFrame::StyledPanel);
    f->setFrameShadow(QFrame::Raised);
    return f;
}

QLabel *label(QWidget *parent, const char *name, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *l = named<QLabel>(parent, name);
    l->setAlignment(alignment);
    return l;
}

QPushButton *button(QWidget *parent, const char *name)
{
    auto *b = named<QPushButton>(parent, name);
    b->setMinimumSize(211, 31);
    return b;
}

// The returned row has no parent yet; the caller must add it to a layout, which then owns it.
// Equal stretches on both sides share the spare width and keep the widget in the middle.
QHBoxLayout *centred(QWidget *w)
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(w);
    row->addStretch(1);
    return row;
}

} // namespace

// Must run once, before the dialog touches any of the widget fields, since they are assigned here.
// Each widget is created ahead of the layout call or text that uses it.
void Ui_SettingTime::setupUi(QDialog *SettingTime)
{
    if (SettingTime->objectName().isEmpty())
        SettingTime->setObjectName(QStringLiteral("SettingTime"));
    SettingTime->resize(kWidth, kHeight);
    SettingTime->setFont(calibri(12));

    // Laid out in the design's order and rough places; the layouts give every
    // text the room it needs in fonts wider than Calibri (a label's minimum is
    // its text), and the design's sizes are the least a widget gets.
    auto *dialogLayout = new QVBoxLayout(SettingTime);
    dialogLayout->setContentsMargins(0, 0, 0, 0);
    dialogLayout->setSpacing(4);

    line_2 = hLine(SettingTime, "line_2");
    dialogLayout->addWidget(line_2);
    // The leading :: is needed because the member named label hides the helper function of the
    // same name inside this method.
    label = ::label(SettingTime, "label", Qt::AlignCenter);
    label->setFont(calibri(12, true));
    dialogLayout->addWidget(label);

    auto *timeGrid = new QGridLayout;
    timeGrid->setContentsMargins(22, 8, 4, 0);
    timeGrid->setHorizontalSpacing(12);
    // Both time radio buttons have the dialog as parent, which is what makes Qt treat them as one
    // exclusive pair. Moving one into a frame would let both be checked.
    radioButtonSystem = named<QRadioButton>(SettingTime, "radioButtonSystem");
    radioButtonSystem->setChecked(true);
    labelSystemTime = ::label(SettingTime, "labelSystemTime", Qt::AlignCenter);
    radioButtonManual = named<QRadioButton>(SettingTime, "radioButtonManual");
    frame_TimeManual = panel(SettingTime, "frame_TimeManual");
    frame_TimeManual->setMinimumSize(187, 61);
    // Starts disabled to agree with the computer's time being the checked choice;
    // on_radioButtonManual_clicked enables it.
    frame_TimeManual->setEnabled(false);
    label_8 = ::label(SettingTime, "label_8");
    label_8->setIndent(19);
    labelDeviceTime = ::label(SettingTime, "labelDeviceTime", Qt::AlignCenter);
    timeGrid->addWidget(radioButtonSystem, 0, 0, Qt::AlignLeft);
    timeGrid->addWidget(labelSystemTime, 0, 1, Qt::AlignCenter);
    timeGrid->addWidget(radioButtonManual, 1, 0, Qt::AlignLeft);
    timeGrid->addWidget(frame_TimeManual, 1, 1, Qt::AlignCenter);
    timeGrid->addWidget(label_8, 2, 0);
    timeGrid->addWidget(labelDeviceTime, 2, 1, Qt::AlignCenter);
    timeGrid->setColumnStretch(0, 1);
    dialogLayout->addLayout(timeGrid);

    pushButtonUpdateTimeDev = button(SettingTime, "pushButtonUpdateTimeDev");
    dialogLayout->addLayout(centred(pushButtonUpdateTimeDev));
    pushButtonSet = button(SettingTime, "pushButtonSet");
    dialogLayout->addLayout(centred(pushButtonSet));
    line = hLine(SettingTime, "line");
    dialogLayout->addWidget(line);
    label_2 = ::label(SettingTime, "label_2", Qt::AlignCenter);
    label_2->setFont(calibri(12, true));
    dialogLayout->addWidget(label_2);

    frame_Correction_Info = panel(SettingTime, "frame_Correction_Info");
    auto *infoLayout = new QVBoxLayout(frame_Correction_Info);
    infoLayout->setContentsMargins(4, 3, 4, 8);
    // This is the only item with a stretch in the dialog's column, so extra height goes to this
    // panel while the time section keeps its size.
    dialogLayout->addWidget(frame_Correction_Info, 1);

    frame = panel(frame_Correction_Info, "frame");
    gridLayout = new QGridLayout(frame);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setContentsMargins(-1, -1, 0, -1);
    // This expanding spacer and the one in row 2 share the spare height, so the manual block
    // floats between them while rows 3 and 4 stay at the bottom.
    gridLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 0, 0);
    infoLayout->addWidget(frame, 1);

    frame_ManualCorrection = panel(frame, "frame_ManualCorrection");
    frame_ManualCorrection->setMinimumHeight(50);
    auto *manualLayout = new QGridLayout(frame_ManualCorrection);
    manualLayout->setContentsMargins(10, 3, 6, 2);
    manualLayout->setVerticalSpacing(0);
    radioButtonCorrectionManual = named<QRadioButton>(frame_ManualCorrection, "radioButtonCorrectionManual");
    radioButtonCorrectionManual->setChecked(true);
    // Auto-exclusivity works among siblings only, and the automatic counterpart lives in another
    // frame. It is switched off on both, leaving the pair to the two clicked slots, which check
    // one and uncheck the other.
    radioButtonCorrectionManual->setAutoExclusive(false);
    spinBoxCorrection = named<QSpinBox>(frame_ManualCorrection, "spinBoxCorrection");
    spinBoxCorrection->setMinimumWidth(93);
    // Disabled although its radio button is checked: showEvent runs the manual slot, which enables
    // it before use.
    spinBoxCorrection->setEnabled(false);
    spinBoxCorrection->setAlignment(Qt::AlignCenter);
    // isInSpinRange tests against the same two constants, so changing them moves the limit for
    // typed and for computed values together. The range is set ahead of the value because a spin
    // box clamps a value to its current range.
    spinBoxCorrection->setRange(kCorrectionMinimum, kCorrectionMaximum);
    spinBoxCorrection->setValue(0);
    spinBoxCorrection->setSingleStep(1);
    label_6 = ::label(frame_ManualCorrection, "label_6");
    label_4 = ::label(frame_ManualCorrection, "label_4");
    label_4->setFont(calibri(10));
    label_4->setIndent(10);
    manualLayout->addWidget(radioButtonCorrectionManual, 0, 0, Qt::AlignLeft);
    manualLayout->addWidget(spinBoxCorrection, 0, 1);
    manualLayout->addWidget(label_6, 0, 2);
    manualLayout->addWidget(label_4, 1, 0, 1, 3);
    manualLayout->setColumnStretch(0, 1);
    gridLayout->addWidget(frame_ManualCorrection, 1, 0, 1, 3);
    gridLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 0);

    // label_7 stands where the other three stand; one side is hidden at a time.
    frame_AutoCorrection = panel(frame, "frame_AutoCorrection");
    frame_AutoCorrection->setMinimumHeight(31);
    auto *autoLayout = new QHBoxLayout(frame_AutoCorrection);
    autoLayout->setContentsMargins(10, 0, 6, 0);
    label_7 = ::label(frame_AutoCorrection, "label_7", Qt::AlignCenter);
    label_7->setFont(calibri(12, true));
    radioButtonCorrectionAuto = named<QRadioButton>(frame_AutoCorrection, "radioButtonCorrectionAuto");
    radioButtonCorrectionAuto->setAutoExclusive(false);
    labelValueAutoCorrection = ::label(frame_AutoCorrection, "labelValueAutoCorrection", Qt::AlignCenter);
    label_AddAutoCorr = ::label(frame_AutoCorrection, "label_AddAutoCorr");
    // Hidden widgets take no room in a box layout, so label_7 with its stretch fills the row alone
    // during a measurement, and the other three take the row once it is hidden. The stretch after
    // the radio button then pushes the value and its unit to the right edge.
    autoLayout->addWidget(label_7, 1);
    autoLayout->addWidget(radioButtonCorrectionAuto);
    autoLayout->addStretch();
    autoLayout->addWidget(labelValueAutoCorrection);
    autoLayout->addWidget(label_AddAutoCorr);
    gridLayout->addWidget(frame_AutoCorrection, 3, 0, 1, 3);

    label_3 = ::label(frame, "label_3");
    label_3->setMinimumHeight(31);
    gridLayout->addWidget(label_3, 4, 0);
    labelCurrentDefference = ::label(frame, "labelCurrentDefference", Qt::AlignCenter);
    labelCurrentDefference->setMinimumWidth(93);
    labelCurrentDefference->setFont(calibri(12, true));
    gridLayout->addWidget(labelCurrentDefference, 4, 1);
    label_5 = ::label(frame, "label_5");
    gridLayout->addWidget(label_5, 4, 2);

    pushButtonCorrection = button(frame_Correction_Info, "pushButtonCorrection");
    infoLayout->addLayout(centred(pushButtonCorrection));
    auto *lastLayout = new QHBoxLayout;
    labelTitleLastTime = ::label(frame_Correction_Info, "labelTitleLastTime", Qt::AlignCenter);
    labelLastSetTime = ::label(frame_Correction_Info, "labelLastSetTime", Qt::AlignCenter);
    lastLayout->addWidget(labelTitleLastTime, 1);
    lastLayout->addWidget(labelLastSetTime);
    infoLayout->addLayout(lastLayout);

    retranslateUi(SettingTime);
    // Connects by name: a click on pushButtonSet calls on_pushButtonSet_clicked. It has to come
    // after the widgets, as only children already created and named are found, and a renamed
    // widget would lose its slot without a compile error.
    QMetaObject::connectSlotsByName(SettingTime);
}

// Several texts are only placeholders: the dialog's constructor replaces the title and the text of
// label_7, and showEvent replaces the automatic value and clears its unit. Running this again on a
// dialog in use would overwrite the values shown at that moment.
void Ui_SettingTime::retranslateUi(QDialog *SettingTime)
{
    SettingTime->setWindowTitle(QCoreApplication::translate("SettingTime", "Form"));
    label->setText(QCoreApplication::translate("SettingTime", "Установка времени в прибор"));
    radioButtonSystem->setText(QCoreApplication::translate("SettingTime", "Установить дату и время компьютера:"));
    labelSystemTime->setText(QCoreApplication::translate("SettingTime", "01.01.2000 12:12:12"));
    radioButtonManual->setText(QCoreApplication::translate("SettingTime", "Установить свою дату и время:"));
    label_8->setText(QCoreApplication::translate("SettingTime", "Время прибора:"));
    labelDeviceTime->setText(QCoreApplication::translate("SettingTime", "01.01.2000 12:12:12"));
    pushButtonUpdateTimeDev->setText(QCoreApplication::translate("SettingTime", "Обновить время прибора"));
    pushButtonSet->setText(QCoreApplication::translate("SettingTime", "Установить"));
    label_2->setText(QCoreApplication::translate("SettingTime", "Коррекция часов"));
    radioButtonCorrectionManual->setText(QCoreApplication::translate("SettingTime", "Коэффициент коррекции:"));
    label_6->setText(QCoreApplication::translate("SettingTime", "мс/день"));
    label_4->setText(QCoreApplication::translate(
        "SettingTime", "(При применении раз в сутки происходит коррекция времени прибора на заданное значение)"));
    label_7->setText(QCoreApplication::translate("SettingTime", "__________________________________"));
    radioButtonCorrectionAuto->setText(
        QCoreApplication::translate("SettingTime", "Откорректировать часы автоматически:"));
    labelValueAutoCorrection->setText(QCoreApplication::translate("SettingTime", "-77777"));
    label_AddAutoCorr->setText(QCoreApplication::translate("SettingTime", "мс/день"));
    label_3->setText(
        QCoreApplication::translate("SettingTime", "Последний записанный в прибор коэффициент коррекции:"));
    labelCurrentDefference->setText(QCoreApplication::translate("SettingTime", "-----"));
    label_5->setText(QCoreApplication::translate("SettingTime", "мс/день"));
    pushButtonCorrection->setText(QCoreApplication::translate("SettingTime", "Откорректировать"));
    labelTitleLastTime->setText(
        QCoreApplication::translate("SettingTime", "Последняя запись коэффициента коррекции в прибор:"));
    labelLastSetTime->setText(QCoreApplication::translate("SettingTime", "-----"));
}
