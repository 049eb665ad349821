#pragma once

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

class QDialog;

// The operations dialog's form at its design geometry: the animation fills
// the window behind the texts, the progress bar and the abort button; the
// status rows sit in frameStatus, which the layouts in use keep hidden.
class Ui_Waiting
{
public:
    static constexpr int kWidth = 502;
    static constexpr int kHeight = 263;
    static constexpr int kProgressMaximum = 1729;

    QLabel *label = nullptr;
    QLabel *labelMainText = nullptr;
    QLabel *labelTime = nullptr;
    QFrame *frameStatus = nullptr;
    QGridLayout *gridLayout = nullptr;
    QLabel *labelStatus = nullptr;
    QLabel *labelStatusRead1 = nullptr;
    QLabel *labelStatus_2 = nullptr;
    QLabel *labelStatusRead2 = nullptr;
    QLabel *labelStatus_3 = nullptr;
    QLabel *labelStatusRead3 = nullptr;
    QLabel *labelStatus_4 = nullptr;
    QLabel *labelStatusRead4 = nullptr;
    QPushButton *pushButtonClose = nullptr;
    QProgressBar *progressBar = nullptr;
    QPushButton *pushButtonAbort = nullptr;

    void setupUi(QDialog *Waiting);
    void retranslateUi(QDialog *Waiting);
};
