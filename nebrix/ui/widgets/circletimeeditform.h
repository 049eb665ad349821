#pragma once

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The time editor's form, laid out in code: three fields between a top row of
// increment and a bottom row of decrement arrows, and side arrows beside the
// fields for the two-field modes.
//
//            col 0     col 1      col 2 (frames)             col 3      col 4
//   row 1                         frame: H+ M+ S+
//   row 3-4  Hour+_2   Minute+_2  frameTime: HH : MM : SS     Minute+_3  Second+_2
//   row 5-6  Hour-_2   Minute-_2                              Minute-_3  Second-_2
//   row 7                         frame_2: H- M- S-
class Ui_CircleTimeEdit
{
public:
    QGridLayout *gridLayout_2 = nullptr;
    QFrame *frame = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;
    QPushButton *ButtonHourIncrement = nullptr;
    QPushButton *ButtonMinuteIncrement = nullptr;
    QPushButton *ButtonSecondIncrement = nullptr;
    QFrame *frameTime = nullptr;
    QGridLayout *gridLayout = nullptr;
    QLineEdit *lineEditHour = nullptr;
    QLabel *labelSeparator_1 = nullptr;
    QLineEdit *lineEditMinute = nullptr;
    QLabel *labelSeparator_2 = nullptr;
    QLineEdit *lineEditSecond = nullptr;
    QFrame *frame_2 = nullptr;
    QHBoxLayout *horizontalLayout_2 = nullptr;
    QPushButton *ButtonHourDecrement = nullptr;
    QPushButton *ButtonMinuteDecrement = nullptr;
    QPushButton *ButtonSecondDecrement = nullptr;
    QPushButton *ButtonHourIncrement_2 = nullptr;
    QPushButton *ButtonHourDecrement_2 = nullptr;
    QPushButton *ButtonMinuteIncrement_2 = nullptr;
    QPushButton *ButtonMinuteDecrement_2 = nullptr;
    QPushButton *ButtonMinuteIncrement_3 = nullptr;
    QPushButton *ButtonMinuteDecrement_3 = nullptr;
    QPushButton *ButtonSecondIncrement_2 = nullptr;
    QPushButton *ButtonSecondDecrement_2 = nullptr;

    void setupUi(QFrame *CircleTimeEdit);
    void retranslateUi(QFrame *CircleTimeEdit);
};
