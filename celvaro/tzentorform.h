#pragma once

#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TMainForm;
class TfrmWarning;

namespace corvalde::vcl {
class RadioGroup;
}

// The radio loops window: loop groups 1-8 of 32 loops each (group 1 the
// communicator's radio interface, whose loops 1-4 are its own and set in the
// main window; groups 2-8 the radio extenders). Every change goes straight
// into the main window's side records. Created after the main window, it
// starts the group-1 record and the extender records cleared, with loops 1-4
// in use.
class TZentorForm : public QWidget
{
    Q_OBJECT
public:
    explicit TZentorForm(TMainForm *mainForm, QWidget *parent = nullptr);

    // The restart prompt shown after the hand-over to the radio configurator.
    void setRestartPrompt(TfrmWarning *prompt) { m_restartPrompt = prompt; }

    // The masks and times one loop carries, wherever its group keeps them.
    enum class Field { InUse, Type0, Type1, Type2, ArmSound, Relay1, Relay2, Reaction300ms, Confirm, ConfirmSound, Delay };

    QTreeWidget *TrVwGroupSHS = nullptr;
    QListWidget *ChListBoxRadioSH = nullptr;
    QLabel *LabelRadioSH = nullptr;
    corvalde::vcl::RadioGroup *RadioGroupRadioSH = nullptr;
    QGroupBox *GroupBoxRadioSH = nullptr;
    QGroupBox *GroupBoxRadio2 = nullptr;
    QCheckBox *cbRadioPSound = nullptr;
    QCheckBox *cbRadio300ms = nullptr;
    QCheckBox *cbRadioSound = nullptr;
    QCheckBox *cbRadioRele2 = nullptr;
    QCheckBox *cbRadioPS = nullptr;
    QCheckBox *cbRadioPPS = nullptr;
    QCheckBox *cbRadioD = nullptr;
    QComboBox *cbShlfZTime = nullptr;
    QComboBox *cbShlfPSTime = nullptr;
    QComboBox *cbShlfDELAYTime = nullptr;
    QComboBox *cbShlfRele2Time = nullptr;
    QPushButton *Button1 = nullptr;

    // The group on show (1..8) and the loop the option boxes act on (bit 0..31; -1 before the first).
    int ShownLoopGroup = 1;
    int CurrentLoop = -1;

    void ShowLoopGroup(int index, int group);
    void ShowGroupLoop(int index, int group);
    void ApplyLoopTypeRules();

    void TrVwGroupSHSChange(QTreeWidgetItem *node);
    void ChListBoxRadioSHClickCheck(int index);
    void ChListBoxRadioSHClick(int index);
    void cbRadioPSoundClick();
    void cbRadio300msClick();
    void cbRadioSoundClick();
    void cbRadioRele2Click();
    void cbRadioPSClick();
    void cbRadioPPSClick();
    void cbRadioDClick();
    void RadioGroupRadioSHClick();
    void cbShlfPSTimeChange();
    void cbShlfZTimeChange();
    void cbShlfDELAYTimeChange();
    void cbShlfRele2TimeChange();
    void FormCreate();
    void FormActivate();
    void FormClose();
    void Button1Click();

    // Tree node by its index (0 the root, 1..8 the groups); selecting one runs the change handler.
    QTreeWidgetItem *node(int index) const;
    void selectNode(int index);

    // The side-record bit of loop bit `loop` of a group.
    bool loopBit(Field field, int group, int loop) const;

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    struct Place
    {
        QByteArray *bytes;
        int offset;
    };
    struct Option
    {
        QCheckBox *box;
        Field field;
        QComboBox *times; // null for the boxes without a time
        Field timeField;
    };

    void buildForm();
    void connectHandlers();
    Place maskPlace(Field field, int group) const;
    Place timePlace(Field timeField, int group) const;
    void setLoopBit(Field field, int group, int loop, bool on);
    quint8 loopTime(Field timeField, int group, int loop) const;
    void setLoopTime(Field timeField, int group, int loop, quint8 seconds);
    bool locked(int index, int group) const;
    bool withoutRadio() const;
    void optionClick(const Option &option);
    void timeChange(QComboBox *combo, Field timeField, bool relay2);
    void selectItem(int index);
    int selectedIndex() const;
    bool ticked(int index) const;
    void setTicked(int index, bool on);
    void setItemEnabled(int index, bool on);
    void showLabel(int index, int group);
    void showOptions(bool on);
    const Option &option(QCheckBox *box) const;

    TMainForm *m_mainForm;
    TfrmWarning *m_restartPrompt = nullptr;
    std::array<Option, 7> m_options{};
    bool m_tickDetached = false;
};
