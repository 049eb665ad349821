#pragma once

#include <QList>

#include "relvane/scripts/script_info.h"
#include "ui_script_widget.h"

class Device_Outputs_Model;
class Full_Info_About_Script;
class QCheckBox;
class QFrame;
class QGridLayout;
class QPushButton;
class QWidget;
class Special_ComboBox;

// The script panel's form: script_widget.ui completed in code with its looks, its
// texts, the option lists of its boxes and the controls made per option or address.
// - Builds and lays out only: no connection, no slot run. Script_Widget wires the
//   controls and brings them to their first state once setupUi has returned.
// - Texts in the context "Script_Widget", as the .ui's own.
// - The terminal-state boxes are eight a column, bit 7 first, hidden but for those
//   an option names; the address buttons run from 0 (the relay block) to 63.
// - Made once, in the order the focus chain keeps: the boxes of column 1, those of
//   column 2, then the address buttons; none has an object name.
struct Script_Widget_Form : Ui_Script_Widget
{
    QList<QCheckBox *> List_State_Terminal_1;
    QList<QCheckBox *> List_State_Terminal_2;
    QList<QPushButton *> List_Address_Buttons;

    // devices may be null: the type list then holds "<Other type>" alone.
    void setupUi(QWidget *widget, const Full_Info_About_Script &scripts, const Device_Outputs_Model *devices);
    // Where the screen leaves the panel little room: the long terminal-state
    // captions on two lines, which makes widget, the panel, narrower.
    void Narrow_Terminal_States(QWidget *widget);

    // One item per option, valued Code + Group_Code (the value of a channel-state group).
    static void Add_Option_Items(Special_ComboBox *box, const Script_Option_List &options);
    // The value of a terminal-type item: the three type bytes packed into one.
    static int Type_Value(int t0, int t1, int t2);

private:
    // In the order setupUi runs them.
    void Setup_Style_Sheets();
    void Setup_Fonts(QWidget *widget);
    void Setup_Main_Page(const Full_Info_About_Script &scripts);
    void Setup_State_Channel_Page(const Full_Info_About_Script &scripts);
    void Setup_State_Terminal_Page(const Full_Info_About_Script &scripts);
    void Setup_Advanced_Page();
    void Setup_Calendar_Page();
    void Setup_Address_Page();
    void Setup_Type_Page(const Device_Outputs_Model *devices);
    void Setup_Texts();

    static void Setup_Fold_Button(QPushButton *button);
    static void Setup_Terminal_Boxes(QFrame *frame, QGridLayout *grid, const Script_Option_List &options,
                                     QList<QCheckBox *> &boxes);
};
