#pragma once

#include <QWidget>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QPanel;
class QPushButton;
class TMainForm;

// The group-zone dialog: a zone of its own number made of two or more loop
// zones. Opened without waiting from the zones window, in create mode (Tag 0)
// or edit mode (Tag 1, GroupZoneIndex set by the window). Its state lasts
// until "Сохранить" or "Отмена".
class TFormGrZone : public QWidget
{
    Q_OBJECT
public:
    explicit TFormGrZone(TMainForm *mainForm, QWidget *parent = nullptr);

    QComboBox *cbxGrZone = nullptr;
    QWidget *PnlGrZone = nullptr;
    std::array<QCheckBox *, 32> CheckBoxes{}; // CheckBoxes[k] is CheckBox<k+1> ("Зона k+1")
    QPushButton *btnSave = nullptr;
    QPushButton *btnCancel = nullptr;

    int GroupZoneIndex = 0; // zone number - 1; -1 while create mode finds no free number
    quint32 MemberSet = 0;
    quint32 DefinedSet = 0;
    quint32 GroupedSet = 0;
    quint32 SelectableSet = 0;
    int SelectableCount = 0;

    static int CountBits(quint32 word);

    void FormCreate();
    void FormActivate();
    void PickFreeGroupZoneNumber();
    void FillGroupZoneBoxes();
    void FillGroupZoneEdit();
    void UncheckMemberBoxes();
    void CheckBoxClick(QCheckBox *box);
    void cbxGrZoneChange();
    void btnSaveClick();
    void btnCancelClick();

protected:
    void changeEvent(QEvent *event) override;

private:
    bool createMode() const;
    void inform(const QString &text);
    void resetState();

    TMainForm *m_mainForm;
    // A box of our own deactivates the dialog; its return is no new activation.
    bool m_skipActivation = false;
};
