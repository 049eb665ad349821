#pragma once

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

class QDialog;

// The firmware dialog's form, laid out in code at its design geometry: the
// animation fills the window behind the file name, the progress bar, the
// TAMPER hint and the two buttons.
class Ui_Loading
{
public:
    static constexpr int kWidth = 402;
    static constexpr int kHeight = 270;

    QProgressBar *progressBar = nullptr;
    QPushButton *ButtonAbort = nullptr;
    QLabel *labelFileName = nullptr;
    QPushButton *ButtonRepeat = nullptr;
    QLabel *label = nullptr;
    QLabel *labelTamper = nullptr;

    void setupUi(QDialog *Loading);
    void retranslateUi(QDialog *Loading);
};
