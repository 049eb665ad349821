/*
 * Declares the clock dialog's widgets as a plain set of pointers together with its design size.
 * Every pointer starts as null, so a widget may be used only once something has assigned it. The
 * class has no destructor and frees nothing itself, and a copy of it would point at the same
 * widgets.
 */
#pragma once

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

// A forward declaration is enough because the dialog appears here just as a pointer parameter;
// code that touches its members needs the full QDialog header.
class QDialog;

// The clock dialog's form at its design geometry: the time-setting group
// above line, the correction group in frame_Correction_Info below it.
class Ui_SettingTime
{
public:
    static constexpr int kWidth = 596;
    static constexpr int kHeight = 509;
    // The spin box's range, not symmetric.
    static constexpr int kCorrectionMinimum = -5275;
    // Counting zero, the range holds 10469 values. Negating a value can leave it: -5200 is
    // allowed, 5200 is not.
    static constexpr int kCorrectionMaximum = 5193;

    QFrame *line_2 = nullptr;
    QLabel *label = nullptr;
    QRadioButton *radioButtonSystem = nullptr;
    QLabel *labelSystemTime = nullptr;
    QRadioButton *radioButtonManual = nullptr;
    QFrame *frame_TimeManual = nullptr;
    QLabel *label_8 = nullptr;
    QLabel *labelDeviceTime = nullptr;
    QPushButton *pushButtonUpdateTimeDev = nullptr;
    QPushButton *pushButtonSet = nullptr;
    QFrame *line = nullptr;
    QLabel *label_2 = nullptr;
    QFrame *frame_Correction_Info = nullptr;
    QFrame *frame = nullptr;
    QGridLayout *gridLayout = nullptr;
    QFrame *frame_ManualCorrection = nullptr;
    QRadioButton *radioButtonCorrectionManual = nullptr;
    QSpinBox *spinBoxCorrection = nullptr;
    QLabel *label_6 = nullptr;
    QLabel *label_4 = nullptr;
    QFrame *frame_AutoCorrection = nullptr;
    QLabel *label_7 = nullptr;
    QRadioButton *radioButtonCorrectionAuto = nullptr;
    QLabel *labelValueAutoCorrection = nullptr;
    QLabel *label_AddAutoCorr = nullptr;
    QLabel *label_3 = nullptr;
    QLabel *labelCurrentDefference = nullptr;
    QLabel *label_5 = nullptr;
    QPushButton *pushButtonCorrection = nullptr;
    QLabel *labelTitleLastTime = nullptr;
    QLabel *labelLastSetTime = nullptr;

    void setupUi(QDialog *SettingTime);
    void retranslateUi(QDialog *SettingTime);
};
