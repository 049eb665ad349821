#pragma once

#include <QByteArray>
#include <QWidget>

#include <array>

class QCheckBox;
class QGroupBox;
class TMainForm;

// The external loops and RS485 modules window; created after the main
// window, whose loop and module side records it starts from cleared.
class TZentorForm : public QWidget
{
    Q_OBJECT
public:
    explicit TZentorForm(TMainForm *mainForm, QWidget *parent = nullptr);

    // The side records as the window starts them: cleared, but for the bits
    // other windows keep, and every external loop "Охранный".
    static void ClearSideRecords(QByteArray &loopOptions, QByteArray &moduleOptions);

    // "Используемые шлейфы": loop in use, loops 9-32; CheckBox[0] is CheckBox9.
    QGroupBox *GroupBox1 = nullptr;
    std::array<QCheckBox *, 24> CheckBox{};
};
