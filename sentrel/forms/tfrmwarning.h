#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// A modal message: the caller sets lblMessages and shows the form; "OK" closes it.
class TfrmWarning : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmWarning(QWidget *parent = nullptr);

    QLabel *lblMessages;
    QPushButton *ButtonOK;
};
