#pragma once

#include <QList>
#include <QSharedPointer>
#include <QWidget>

#include "relvane/scripts/script_info.h"

class Device_Outputs_Model;
class Full_Info_About_Script;
class QDate;
class QFrame;
class QLabel;
class QPushButton;
class QSpinBox;
class QTime;
struct Script_Widget_Form;

// The panel in which the user edits one output script: the form Script_Widget_Form
// builds, wired here to the shared script record it shows.
// - Every change lands at once in the shared script record: no apply step, no undo.
// - The panel keeps the record's style texts, both list rows of the script and the
//   dock title in step with it.
// - Where a byte has friendly controls and a raw hexadecimal spin box, the spin box
//   is its only writer.
// - No signals of its own: the main window tells it about the current script, the
//   format version, a refreshed script set and the link state.
// - GUI thread only.
class Script_Widget : public QWidget
{
    Q_OBJECT

public:
    Script_Widget(QWidget *parent, QSharedPointer<Full_Info_About_Script> scripts,
                  QSharedPointer<Device_Outputs_Model> devices);
    ~Script_Widget() override;

    // The dock's title label; not owned. Nothing is redrawn.
    void Set_Title_Label(QLabel *label);
    // 6, 9, 98, 10 or 101; applied by the next Update_Display.
    void Set_Version_Scripts(int version);
    // Full refresh after the script set changed.
    void Update_Display();
    // Marks address button 0, the relay block itself.
    void Set_Connected_Relay_Block(bool connected);
    // Where the screen leaves the panel little room: the long terminal-state
    // captions on two lines, which makes the panel narrower.
    void Narrow_Terminal_States();

    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    void sl_Set_Current_Script(QSharedPointer<st_Script_Info> script);

private slots:
    void sl_Change_Name(const QString &text);
    void sl_Change_Mode(const QString &text);
    void sl_Click_Tactic();
    void sl_Change_Duration(const QString &text);
    void sl_Change_Delay(const QString &text);
    void sl_Click_ShowHide_More_StateChannel();
    void sl_ChangeStateChannel(int index);
    void sl_BtnClick_ChannelNumber();
    void sl_CheckBoxClick_ButtonGZF();
    void sl_RadioButtonClick_Counter();
    void sl_ChangeSpinBox_BYTE_STATE_CHANNEL(int value);
    void sl_Click_ShowHide_More_StateTerminal();
    void sl_ClickCheckBox_StateTerminal();
    void sl_ChangeSpinBox_BYTE_STATE_TERMINAL(int value);
    void sl_Click_ShowHide_More_DopParameter();

    // Calendar page.
    void sl_Click_ShowHide_More_DateTime();
    void sl_ClickCheckBox_ActivateTimeFilter();
    void sl_ClickCheckBox_ActivateDateFilter();
    void sl_ClickCheckBox_DayOfWeek();
    void sl_UserChange_TimeFilter(const QTime &time);
    void sl_UserChange_DateFilter(const QDate &date);
    void sl_ChangeSpinBox_BYTE_DATE_TIME(int value);
    // Terminal-address page.
    void sl_Click_ShowHide_More_FilterAddress();
    void sl_Click_ActivateFilterAddress();
    void sl_BtnClick_FilterAddress();
    void sl_ChangeSpinBox_BYTE_FILTER_ADDRESS(int value);
    // Terminal-type page.
    void sl_Click_ShowHide_More_FilterTypeTerminal();
    void sl_Click_ActivateFilterType();
    void sl_ComboBox_FilterDevice_Changed(int index);
    void sl_SpinBox_FilterDevice_Changed(int value);
    void sl_ClickCheckBox_FilterType();
    void sl_ChangeSpinBox_BYTE_FILTER_TYPE(int value);

private:
    void Show_Script(bool full);
    void Update_Script_Colors(bool all);
    void Update_Script_List_Texts();
    void Update_Script_Tooltips(bool all);
    // All 32 scripts, or the current one (none while no script is current).
    QList<QSharedPointer<st_Script_Info>> Scripts_To_Refresh(bool all) const;

    // Each connects the controls of its page and brings them to their first state;
    // the constructor runs them in this order, once the form is built.
    void Connect_Main_Page();
    void Connect_State_Channel_Page();
    void Connect_State_Terminal_Page();
    void Connect_Advanced_Page();
    void Connect_Calendar_Page();
    void Connect_Address_Page();
    void Connect_Type_Page();

    // Parts of the full Show_Script that belong to the channel-state and filter pages.
    void Show_State_Channel();
    void Show_State_Channel_Page(const Script_Option_List &options, int group_value, quint8 state);
    void Apply_Group_Type_Filter();
    void Show_Filters();
    void Refresh_Calendar_Header();
    void Update_Address_Buttons();
    // The raw bytes of the address bitmap, entry 0 first.
    QList<QSpinBox *> Address_Spin_Boxes() const;
    // Sets the buttons of the bits of address byte k for the current version.
    void Check_Address_Buttons(int k, int value);

    // Connects the button's fold slot and unfolds the page once.
    void Connect_Fold_Button(QPushButton *button, QFrame *settings, void (Script_Widget::*fold)());
    void Fold(QPushButton *button, QFrame *settings);

    Script_Widget_Form *Ui = nullptr;
    QSharedPointer<Full_Info_About_Script> Scripts;
    QSharedPointer<Device_Outputs_Model> Devices;
    QLabel *Title_Label = nullptr;
    int Version_Scripts = 10;
    QSharedPointer<st_Script_Info> Current_Script;
    bool Auto_Type_Filter = false;
    bool Show_Byte_Dump = false;
    // True while Show_State_Channel builds the page from a stored script: the group was
    // chosen from the type filter, which must then stay as stored.
    bool Showing_State_Channel = false;
};
