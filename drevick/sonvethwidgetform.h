#pragma once

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QWidget>

// The window's form, laid out in code: four alike channel frames above a row
// of two buttons.
class Ui_SonvethWidget
{
public:
    QFrame *soundFrame = nullptr;
    QLabel *modeLabel_1 = nullptr;
    QComboBox *soundModeComboBox = nullptr;
    QLabel *timeLabel_1 = nullptr;
    QFrame *soundTimeFrame = nullptr;
    QSpinBox *soundTimeSpinBox = nullptr;
    QLabel *label_3 = nullptr;
    QComboBox *soundTimeModeBox = nullptr;
    QLabel *soundResultLabel = nullptr;

    QFrame *ledFrame = nullptr;
    QLabel *modeLabel_2 = nullptr;
    QComboBox *ledModeComboBox = nullptr;
    QLabel *timeLabel_2 = nullptr;
    QFrame *ledTimeFrame = nullptr;
    QSpinBox *ledTimeSpinBox = nullptr;
    QLabel *label_6 = nullptr;
    QComboBox *ledTimeModeBox = nullptr;
    QLabel *ledResultLabel = nullptr;

    QFrame *chFrame_3 = nullptr;
    QLabel *modeLabel_3 = nullptr;
    QComboBox *ModeComboBox_3 = nullptr;
    QLabel *timeLabel_3 = nullptr;
    QFrame *TimeFrame_3 = nullptr;
    QSpinBox *timeSpinBox_3 = nullptr;
    QLabel *label_9 = nullptr;
    QComboBox *timeModeBox_3 = nullptr;
    QLabel *ResultLabel_3 = nullptr;

    QFrame *chFrame_4 = nullptr;
    QLabel *modeLabel_4 = nullptr;
    QComboBox *ModeComboBox_4 = nullptr;
    QLabel *timeLabel_4 = nullptr;
    QFrame *TimeFrame_4 = nullptr;
    QSpinBox *timeSpinBox_4 = nullptr;
    QLabel *label_12 = nullptr;
    QComboBox *timeModeBox_4 = nullptr;
    QLabel *ResultLabel_4 = nullptr;

    QFrame *frame = nullptr;
    QPushButton *cancelButton = nullptr;
    QPushButton *setButton = nullptr;

    void setupUi(QWidget *SonvethWidget);

    // Fixes the window at its design size, grown to what its layout needs
    // where the font is wider than the one the design was drawn with.
    static void setDesignSize(QWidget *SonvethWidget, const QSize &design);
};
