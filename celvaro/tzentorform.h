#pragma once

#include <QWidget>

class TMainForm;

// The radio loops window of loop groups 1-8. Created after the main window,
// it starts the group-1 record and the extender records cleared, with the
// communicator's own loops 1-4 in use.
class TZentorForm : public QWidget
{
    Q_OBJECT
public:
    explicit TZentorForm(TMainForm *mainForm, QWidget *parent = nullptr);

    void FormCreate();

private:
    TMainForm *m_mainForm;
};
