#pragma once

#include <QWidget>

class TMainForm;

// The external loops and RS485 modules window; created after the main
// window, whose loop and module side records it starts from cleared.
class TZentorForm : public QWidget
{
    Q_OBJECT
public:
    explicit TZentorForm(TMainForm *mainForm, QWidget *parent = nullptr);
};
