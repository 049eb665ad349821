#include "nebrix/ui/settingtime_form.h"

#include <QCoreApplication>
#include <QDialog>
#include <QSpacerItem>

namespace {

const char kLineStyle[] = "background-color: rgb(0, 0, 0);";

QFont calibri(int points, bool bold = false)
{
    QFont font(QStringLiteral("Calibri"), points);
    font.setBold(bold);
    return font;
}

QFrame *hLine(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    f->setGeometry(geometry);
    f->setStyleSheet(QLatin1String(kLineStyle));
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

QFrame *panel(QWidget *parent, const char *name)
{
    auto *f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    f->setFrameShape(QFrame::StyledPanel);
    f->setFrameShadow(QFrame::Raised);
    return f;
}

QLabel *label(QWidget *parent, const char *name, const QRect &geometry, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    if (geometry.isValid())
        l->setGeometry(geometry);
    l->setAlignment(alignment);
    return l;
}

template <class W> W *placed(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *w = new W(parent);
    w->setObjectName(QLatin1String(name));
    w->setGeometry(geometry);
    return w;
}

} // namespace

void Ui_SettingTime::setupUi(QDialog *SettingTime)
{
    if (SettingTime->objectName().isEmpty())
        SettingTime->setObjectName(QStringLiteral("SettingTime"));
    SettingTime->resize(kWidth, kHeight);
    SettingTime->setFont(calibri(12));

    line_2 = hLine(SettingTime, "line_2", QRect(0, 0, 741, 1));
    label = ::label(SettingTime, "label", QRect(0, 13, 591, 21), Qt::AlignCenter);
    label->setFont(calibri(12, true));
    radioButtonSystem = placed<QRadioButton>(SettingTime, "radioButtonSystem", QRect(22, 58, 287, 25));
    radioButtonSystem->setChecked(true);
    labelSystemTime = ::label(SettingTime, "labelSystemTime", QRect(410, 61, 132, 19), Qt::AlignCenter);
    radioButtonManual = placed<QRadioButton>(SettingTime, "radioButtonManual", QRect(22, 109, 238, 25));
    frame_TimeManual = panel(SettingTime, "frame_TimeManual");
    frame_TimeManual->setGeometry(QRect(405, 95, 187, 61));
    frame_TimeManual->setEnabled(false);
    label_8 = ::label(SettingTime, "label_8", QRect(41, 159, 271, 21));
    labelDeviceTime = ::label(SettingTime, "labelDeviceTime", QRect(410, 160, 132, 19), Qt::AlignCenter);
    pushButtonUpdateTimeDev = placed<QPushButton>(SettingTime, "pushButtonUpdateTimeDev", QRect(200, 180, 211, 31));
    pushButtonSet = placed<QPushButton>(SettingTime, "pushButtonSet", QRect(200, 215, 211, 31));
    line = hLine(SettingTime, "line", QRect(0, 250, 741, 1));
    label_2 = ::label(SettingTime, "label_2", QRect(0, 257, 591, 21), Qt::AlignCenter);
    label_2->setFont(calibri(12, true));

    frame_Correction_Info = panel(SettingTime, "frame_Correction_Info");
    frame_Correction_Info->setGeometry(QRect(-4, 278, 601, 231));

    frame = panel(frame_Correction_Info, "frame");
    frame->setGeometry(QRect(4, 3, 591, 143));
    gridLayout = new QGridLayout(frame);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setContentsMargins(-1, -1, 0, -1);
    gridLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 0, 0);

    frame_ManualCorrection = panel(frame, "frame_ManualCorrection");
    frame_ManualCorrection->setFixedHeight(50);
    radioButtonCorrectionManual =
        placed<QRadioButton>(frame_ManualCorrection, "radioButtonCorrectionManual", QRect(10, 3, 287, 25));
    radioButtonCorrectionManual->setChecked(true);
    radioButtonCorrectionManual->setAutoExclusive(false);
    spinBoxCorrection = placed<QSpinBox>(frame_ManualCorrection, "spinBoxCorrection", QRect(415, 4, 93, 22));
    spinBoxCorrection->setEnabled(false);
    spinBoxCorrection->setAlignment(Qt::AlignCenter);
    spinBoxCorrection->setRange(kCorrectionMinimum, kCorrectionMaximum);
    spinBoxCorrection->setValue(0);
    spinBoxCorrection->setSingleStep(1);
    label_6 = ::label(frame_ManualCorrection, "label_6", QRect(514, 7, 61, 16));
    label_4 = ::label(frame_ManualCorrection, "label_4", QRect(20, 28, 531, 20));
    label_4->setFont(calibri(10));
    gridLayout->addWidget(frame_ManualCorrection, 1, 0, 1, 3);
    gridLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 0);

    frame_AutoCorrection = panel(frame, "frame_AutoCorrection");
    frame_AutoCorrection->setFixedHeight(31);
    label_7 = ::label(frame_AutoCorrection, "label_7", QRect(0, 0, 151, 31), Qt::AlignCenter);
    label_7->setFont(calibri(12, true));
    radioButtonCorrectionAuto =
        placed<QRadioButton>(frame_AutoCorrection, "radioButtonCorrectionAuto", QRect(10, 3, 301, 25));
    radioButtonCorrectionAuto->setAutoExclusive(false);
    labelValueAutoCorrection =
        ::label(frame_AutoCorrection, "labelValueAutoCorrection", QRect(415, 5, 93, 21), Qt::AlignCenter);
    label_AddAutoCorr = ::label(frame_AutoCorrection, "label_AddAutoCorr", QRect(514, 5, 66, 21));
    gridLayout->addWidget(frame_AutoCorrection, 3, 0, 1, 3);

    label_3 = ::label(frame, "label_3", QRect());
    label_3->setFixedSize(409, 31);
    gridLayout->addWidget(label_3, 4, 0);
    labelCurrentDefference = ::label(frame, "labelCurrentDefference", QRect(), Qt::AlignCenter);
    labelCurrentDefference->setMinimumWidth(93);
    labelCurrentDefference->setFont(calibri(12, true));
    gridLayout->addWidget(labelCurrentDefference, 4, 1);
    label_5 = ::label(frame, "label_5", QRect());
    gridLayout->addWidget(label_5, 4, 2);

    pushButtonCorrection =
        placed<QPushButton>(frame_Correction_Info, "pushButtonCorrection", QRect(200, 145, 211, 31));
    labelTitleLastTime =
        ::label(frame_Correction_Info, "labelTitleLastTime", QRect(10, 200, 381, 21), Qt::AlignCenter);
    labelLastSetTime = ::label(frame_Correction_Info, "labelLastSetTime", QRect(440, 200, 140, 21), Qt::AlignCenter);

    retranslateUi(SettingTime);
    QMetaObject::connectSlotsByName(SettingTime);
}

void Ui_SettingTime::retranslateUi(QDialog *SettingTime)
{
    const auto tr = [](const char *text) { return QCoreApplication::translate("SettingTime", text); };
    SettingTime->setWindowTitle(tr("Form"));
    label->setText(tr("Установка времени в прибор"));
    radioButtonSystem->setText(tr("Установить дату и время компьютера:"));
    labelSystemTime->setText(tr("01.01.2000 12:12:12"));
    radioButtonManual->setText(tr("Установить свою дату и время:"));
    label_8->setText(tr("Время прибора:"));
    labelDeviceTime->setText(tr("01.01.2000 12:12:12"));
    pushButtonUpdateTimeDev->setText(tr("Обновить время прибора"));
    pushButtonSet->setText(tr("Установить"));
    label_2->setText(tr("Коррекция часов"));
    radioButtonCorrectionManual->setText(tr("Коэффициент коррекции:"));
    label_6->setText(tr("мс/день"));
    label_4->setText(tr("(При применении раз в сутки происходит коррекция времени прибора на заданное значение)"));
    label_7->setText(tr("__________________________________"));
    radioButtonCorrectionAuto->setText(tr("Откорректировать часы автоматически:"));
    labelValueAutoCorrection->setText(tr("-77777"));
    label_AddAutoCorr->setText(tr("мс/день"));
    label_3->setText(tr("Последний записанный в прибор коэффициент коррекции:"));
    labelCurrentDefference->setText(tr("-----"));
    label_5->setText(tr("мс/день"));
    pushButtonCorrection->setText(tr("Откорректировать"));
    labelTitleLastTime->setText(tr("Последняя запись коэффициента коррекции в прибор:"));
    labelLastSetTime->setText(tr("-----"));
}
