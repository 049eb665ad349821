#pragma once

#include <QDialog>

class QLabel;
class QWidget;

// "О программе Celvaro": what the program is for, its version and date.
class TAboutForm : public QDialog
{
    Q_OBJECT
public:
    explicit TAboutForm(QWidget *parent = nullptr);

    QLabel *Label3;
    QLabel *Label4;
    QLabel *imgVod4Dnlz;
    QLabel *Image1;
    QWidget *Panel1;
    QLabel *Label1;
    QLabel *lblVerPO;
    QLabel *lblDatePO;
    QLabel *Label5;
};
