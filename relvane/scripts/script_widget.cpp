/*
 * Edits one output script at a time: controls are filled from a shared st_Script_Info record and
 * changes go straight back to it, followed by a refresh of colours, title, list rows or tooltips.
 * Show_Script(true) is the way in; the slots are the way out and call at most Show_Script(false),
 * which leaves the controls alone. The channel state and the two terminal bytes travel through
 * spin boxes: the other controls only set the spin box, whose slot writes the record. Choosing a
 * channel-state group can also set the type filter, except while a stored script is being shown.
 */
#include "relvane/scripts/script_widget.h"

#include <QCheckBox>
#include <QEvent>
#include <QGuiApplication>
#include <QListWidgetItem>
#include <QScopedValueRollback>

#include <algorithm>

#include "relvane/data/device_outputs_model.h"
#include "relvane/resources/relvane_resources.h"
#include "relvane/scripts/full_info_about_script.h"
#include "relvane/scripts/script_widget_form.h"
#include "relvane/ui/relvane_services.h"
#include "relvane/ui/widget_updates.h"

namespace {

// Colours of a script: its style texts for the panel and the dock title, and the
// background and text of its two list rows.
struct Script_Colors
{
    // The two style texts are references, so they must be bound to strings that outlive the
    // struct, never to temporaries.
    const QString &Background;
    const QString &Text;
    QColor Row_Background;
    QColor Row_Text;
};

// A script counts as used once something can trigger it: a channel state other than 255, a
// terminal event bit, or a time, date or weekday filter. The type, address and channel number
// filters do not count, so a script with only Filter_By_Type set stays grey.
bool In_Use(const st_Script_Info &s)
{
    return s.State_Channel_Value != 255 || s.State_Terminal_Value_1 != 0 || s.State_Terminal_Value_2 != 0
           || s.Filter_By_Time || s.Filter_By_Date || s.Filter_By_DayOfWeek != 0;
}

Script_Colors Colors_Of(const st_Script_Info &s)
{
    const QColor black(Qt::black);
    // Tested before the mode, so an unused script is grey even with mode 7. Mode bytes without a
    // case, such as 4 or 5, end in solid magenta.
    if (!In_Use(s))
        return {Style_Script_Empty, Style_Text_Black, QColor(220, 220, 220, 150), black};
    switch (s.Mode_Value) {
    case 0:
        return {Style_Script_Mode0, Style_Text_Black, QColor(255, 255, 255, 150), black};
    case 1:
        return {Style_Script_Mode1, Style_Text_Black, QColor(0, 255, 17, 150), black};
    case 2:
    case 3:
        return {Style_Script_Mode2, Style_Text_Black, QColor(255, 255, 0, 150), black};
    case 6:
        return {Style_Script_Mode6, Style_Text_Black, QColor(255, 100, 0, 150), black};
    case 7:
        return {Style_Script_Mode7, Style_Text_White, QColor(255, 0, 0, 150), QColor(Qt::white)};
    default:
        return {Style_Script_Other, Style_Text_Black, QColor(Qt::magenta), black};
    }
}

QString List_Text(const st_Script_Info &s)
{
    // The row number is Index + 1 padded to two places, so 4 gives "  5. " and the dots line up
    // with those of 10 and above. The name goes in last, so a "%1" typed into it is not replaced.
    return QStringLiteral(" %1. %2").arg(int(s.Index) + 1, 2).arg(s.Name);
}

// Box 0 is bit 7 and box 7 is bit 0: boxes 0 and 6 checked give 0x80 | 0x02 = 0x82. A list may
// hold at most eight boxes, since a ninth would shift by a negative count.
quint8 Byte_Of_Boxes(const QList<QCheckBox *> &boxes)
{
    int value = 0;
    for (int k = 0; k < boxes.size(); ++k) {
        // isHidden, not isVisible: the panel may itself be hidden in its dock.
        if (!boxes.at(k)->isHidden() && boxes.at(k)->isChecked())
            value |= 1 << (7 - k);
    }
    return quint8(value);
}

// The inverse of Byte_Of_Boxes, except that hidden boxes are set too. setChecked does not emit
// clicked, so the slot that rebuilds the bytes from the boxes is not run from here.
void Check_Boxes(const QList<QCheckBox *> &boxes, int value)
{
    for (int k = 0; k < boxes.size(); ++k)
        boxes.at(k)->setChecked(value & (1 << (7 - k)));
}

bool Any_Checked(const QList<QCheckBox *> &boxes)
{
    for (const QCheckBox *box : boxes) {
        if (box->isChecked())
            return true;
    }
    return false;
}

// Goes by the widget's own hidden flag, so it also works while a parent is folded away.
void Toggle(QWidget *widget)
{
    widget->setVisible(widget->isHidden());
}

// Which sub-controls of the channel-state page show for a group.
enum Sub_Control
{
    // Powers of two, so that a group can show several at once: the counter passes 2 | 4 = 6.
    Sub_None = 0,
    Sub_Option_Box = 1,
    Sub_Counter = 2,
    Sub_Counter_2 = 4,
    Sub_Buttons = 8,
    Sub_Other = 16,
};

// Sets all five controls on each call, so nothing of the group shown before stays behind.
void Show_Sub_Controls(Ui_Script_Widget *ui, int shown)
{
    ui->comboBox_Dop_ActivateStateChannel->setVisible(shown & Sub_Option_Box);
    ui->F_StateChannelCounter->setVisible(shown & Sub_Counter);
    ui->F_StateChannelCounter_2->setVisible(shown & Sub_Counter_2);
    ui->F_StateChannelGZF->setVisible(shown & Sub_Buttons);
    ui->F_Other_ChannelState->setVisible(shown & Sub_Other);
}

// Heights of the channel-state page by what it shows.
constexpr int Height_State_Plain = 119;
constexpr int Height_State_Option_Box = 149;
constexpr int Height_State_Two_States = 144;
constexpr int Height_State_Four_States = 171;
constexpr int Height_State_Buttons = 240;

// The group of a value of comboBox_ActivateStateChannel (Code + Group_Code); "Not
// active" (255) lies in group 0.
int Group_Of(int value)
{
    // The high byte is the group and the low byte the code: 0x2FF gives 2, 0xFFF gives 15 and a
    // bare code such as 255 gives 0.
    return (value >> 8) & 0xFF;
}

// The type pattern of the panic button GZF-RK in any of its versions.
bool Is_GZF_Type(quint8 t0, quint8 t1, quint8 t2)
{
    // Only bits 4 and 5 of the first byte are tested, so 0x30, 0x31 and 0x70 pass while 0x20 does
    // not.
    return (t0 & 0x30) == 0x30 && t1 == 0x30 && t2 == 0x10;
}

// Number text on a state control, or the text and colour of its option entry.
void Label_State_Control(QAbstractButton *control, const QString &number, const script_option *entry,
                         const QString &style)
{
    control->setText(entry ? entry->Text : number);
    Update_Style_Sheet(control, entry ? style : QString());
}

// The order matters: button k stands for bit k of Filter_Number_Channel.
QList<QPushButton *> Channel_Buttons(const Ui_Script_Widget *ui)
{
    return {ui->pushButton_1Ch, ui->pushButton_2Ch, ui->pushButton_3Ch, ui->pushButton_4Ch};
}

} // namespace

Script_Widget::Script_Widget(QWidget *parent, QSharedPointer<Full_Info_About_Script> scripts,
                             QSharedPointer<Device_Outputs_Model> devices)
    : QWidget(parent)
    , Scripts(std::move(scripts))
    , Devices(std::move(devices))
{
    Init_Relvane_Resources();
    Ui = new Script_Widget_Form;
    Ui->setupUi(this, *Scripts, Devices.data());

    // These calls need the form built above. Several emit signals to put their controls into a
    // first state; with no current script yet, the slots change the controls but no record.
    Connect_Main_Page();
    Connect_State_Channel_Page();
    Connect_State_Terminal_Page();
    Connect_Advanced_Page();
    Connect_Calendar_Page();
    Connect_Address_Page();
    Connect_Type_Page();
}

Script_Widget::~Script_Widget()
{
    delete Ui;
    Current_Script.reset();
    Scripts.reset();
    Devices.reset();
}

// Hiding the settings first and then emitting clicked lets the fold slot open them, so the page
// starts unfolded with the matching icon. The connection has to be made before the emit.
void Script_Widget::Connect_Fold_Button(QPushButton *button, QFrame *settings, void (Script_Widget::*fold)())
{
    connect(button, &QPushButton::clicked, this, fold);
    settings->hide();
    emit button->clicked();
}

void Script_Widget::Fold(QPushButton *button, QFrame *settings)
{
    // isHidden rather than isVisible, because during construction the panel itself is not on
    // screen and isVisible would be false for an open page too. The icon shows what the next click
    // will do.
    if (settings->isHidden()) {
        settings->show();
        button->setIcon(QIcon(QStringLiteral(":/icons/Hide.png")));
    } else {
        settings->hide();
        button->setIcon(QIcon(QStringLiteral(":/icons/Show.png")));
    }
}

void Script_Widget::Connect_Main_Page()
{
    Ui->title_Name->installEventFilter(this);
    connect(Ui->lineEdit_Name, &QLineEdit::textChanged, this, &Script_Widget::sl_Change_Name);
    connect(Ui->comboBox_Mode, &QComboBox::currentTextChanged, this, &Script_Widget::sl_Change_Mode);
    // clicked comes only from the user or an explicit emit, so Show_Script can check a radio
    // button without writing to the record. currentTextChanged and textChanged also come from
    // code, which is why Show_Script blocks those controls.
    connect(Ui->radioButton_TacticByState, &QRadioButton::clicked, this, &Script_Widget::sl_Click_Tactic);
    connect(Ui->radioButton_TacticByEvent, &QRadioButton::clicked, this, &Script_Widget::sl_Click_Tactic);
    connect(Ui->comboBox_Duration, &QComboBox::currentTextChanged, this, &Script_Widget::sl_Change_Duration);
    connect(Ui->comboBox_Delay, &QComboBox::currentTextChanged, this, &Script_Widget::sl_Change_Delay);
}

void Script_Widget::Narrow_Terminal_States()
{
    Ui->Narrow_Terminal_States(this);
}

void Script_Widget::Connect_State_Terminal_Page()
{
    Connect_Fold_Button(Ui->pushButton_ShowMoreStateTerminal, Ui->F_SettingStateTerminal,
                        &Script_Widget::sl_Click_ShowHide_More_StateTerminal);
    for (const QList<QCheckBox *> *column : {&Ui->List_State_Terminal_1, &Ui->List_State_Terminal_2}) {
        for (QCheckBox *box : *column)
            connect(box, &QCheckBox::clicked, this, &Script_Widget::sl_ClickCheckBox_StateTerminal);
    }

    for (QSpinBox *spin : {Ui->spinBox_BYTE_STATE_TERMINAL_1, Ui->spinBox_BYTE_STATE_TERMINAL_2}) {
        connect(spin, QOverload<int>::of(&QSpinBox::valueChanged), this,
                &Script_Widget::sl_ChangeSpinBox_BYTE_STATE_TERMINAL);
        // setValue emits nothing when the box already holds 0, so the explicit emit makes sure the
        // slot runs once, clearing the check boxes and giving the group its "off" style.
        spin->setValue(0);
        emit spin->valueChanged(spin->value());
    }
    Ui->label_MainActivateStateTerminal->installEventFilter(this);
}

void Script_Widget::Connect_Advanced_Page()
{
    Connect_Fold_Button(Ui->pushButton_ShowMoreDopParameter, Ui->F_SettingDopParameter,
                        &Script_Widget::sl_Click_ShowHide_More_DopParameter);
}

// Until a label is set, Show_Script leaves the title, the panel style and the row texts alone. The
// label itself is filled at the next Show_Script, not here.
void Script_Widget::Set_Title_Label(QLabel *label)
{
    Title_Label = label;
}

// Only stores the version. Controls and tooltips follow it after Update_Display.
void Script_Widget::Set_Version_Scripts(int version)
{
    Version_Scripts = version;
}

void Script_Widget::sl_Set_Current_Script(QSharedPointer<st_Script_Info> script)
{
    // The record must be current before Show_Script, since filling the controls writes through it.
    // A null script detaches the panel: the controls keep what they show, and later edits reach no
    // record.
    Current_Script = std::move(script);
    // The type filter of the new script comes from its record, not from a group chosen here, so a
    // later switch to the sensor group must not untick it.
    Auto_Type_Filter = false;
    Show_Script(true);
}

void Script_Widget::Update_Display()
{
    // Colours go first because Show_Script puts the style texts stored in the record on the title
    // and the panel.
    Update_Script_Colors(true);
    Update_Script_List_Texts();
    Show_Script(true);
    Update_Script_Tooltips(true);
}

// With full false only the title, the panel style and the rows of the current script are
// refreshed. The slots use that form, so a control being edited is not refilled under the user's
// hands and filling the controls cannot call itself in a loop.
void Script_Widget::Show_Script(bool full)
{
    if (!Current_Script)
        return;
    st_Script_Info &s = *Current_Script;

    if (Title_Label) {
        Title_Label->setText(QStringLiteral("%1 №%2. %3").arg(tr("Parameters of script")).arg(int(s.Index) + 1).arg(s.Name));
        const QString style = s.Style_Text + s.Style_Background;
        Update_Style_Sheet(Title_Label, style);
        // The selector limits the style to the scroll area's contents widget; a bare colour rule
        // would spread to the controls inside it.
        const QString panel = QStringLiteral("QWidget#scrollAreaWidgetContents {") + s.Style_Text + s.Style_Background
                              + QStringLiteral("}");
        Update_Style_Sheet(Ui->scrollAreaWidgetContents, panel);
        if (s.Item_All_Scripts) {
            s.Item_All_Scripts->setData(Qt::DisplayRole, List_Text(s));
            if (s.Item_Activated_Scripts)
                s.Item_Activated_Scripts->setData(Qt::DisplayRole, s.Item_All_Scripts->data(Qt::DisplayRole));
        }
    }
    if (!full)
        return;

    // Versions 6 and 9 lack the "Trigger" mode, the tactic and the second terminal byte, so their
    // controls are hidden below; the stored values are not cleared.
    const bool old_format = Version_Scripts == Full_Info_About_Script::Version_6
                            || Version_Scripts == Full_Info_About_Script::Version_9;
    {
        const QSignalBlocker block(Ui->lineEdit_Name);
        Ui->lineEdit_Name->setText(s.Name);
    }
    {
        // Without the blocker, selecting the entry would run sl_Change_Mode, which writes whatever
        // the box then shows back to the record. The duration and delay boxes are blocked for the
        // same reason.
        const QSignalBlocker block(Ui->comboBox_Mode);
        Ui->comboBox_Mode->setCurrentValue(s.Mode_Value);
        // Item 4 is "Trigger", which the old formats lack.
        Ui->comboBox_Mode->setItemHidden(4, old_format);
    }
    Ui->title_Tactic->setHidden(old_format);
    Ui->F_Tactic->setHidden(old_format);
    Ui->label_V_Spacer->setHidden(old_format);
    // Only bit 0 decides. A stored 3 shows as "by event" and stays 3 until the user clicks a
    // tactic, which writes 0 or 1.
    if (s.Tactic_Value & 1)
        Ui->radioButton_TacticByEvent->setChecked(true);
    else
        Ui->radioButton_TacticByState->setChecked(true);
    {
        const QSignalBlocker block_duration(Ui->comboBox_Duration);
        const QSignalBlocker block_delay(Ui->comboBox_Delay);
        Ui->comboBox_Duration->setCurrentValue(s.Duration_Value);
        Ui->comboBox_Delay->setCurrentValue(s.Delay_Value);
    }

    Show_State_Channel();

    const QList<QPushButton *> channels = Channel_Buttons(Ui);
    // Buttons are inverted against the bits: a checked button leaves its channel out. The default
    // value 1 shows button 1 unchecked and the other three checked.
    for (int k = 0; k < channels.size(); ++k)
        channels.at(k)->setChecked(!(s.Filter_Number_Channel & (1 << k)));

    // Boxes 5 and 6 are bits 2 and 1: the events of the relay block's inputs S2 and S1.
    if (old_format) {
        // Hiding a box affects data as well as looks: Byte_Of_Boxes skips it, so bits 2 and 1 go
        // out of the byte at the next click on a terminal box.
        Ui->F_StatesTerminal_2->hide();
        Ui->List_State_Terminal_1.at(5)->hide();
        Ui->List_State_Terminal_1.at(6)->hide();
    } else {
        Ui->F_StatesTerminal_2->show();
        const bool inputs = Version_Scripts != Full_Info_About_Script::Version_101;
        Ui->List_State_Terminal_1.at(5)->setVisible(inputs);
        Ui->List_State_Terminal_1.at(6)->setVisible(inputs);
        if (!inputs) {
            Ui->List_State_Terminal_2.at(5)->hide();
            Ui->List_State_Terminal_2.at(6)->hide();
        }
    }
    // No blocker here on purpose: the spin box slot is what ticks the check boxes and styles the
    // group. It writes the same byte back to the record.
    Ui->spinBox_BYTE_STATE_TERMINAL_1->setValue(Current_Script->State_Terminal_Value_1);
    Ui->spinBox_BYTE_STATE_TERMINAL_2->setValue(Current_Script->State_Terminal_Value_2);

    Show_Filters();
}

// Gives an empty list when only the current script is asked for and there is none, so the refresh
// methods can be called with no script open.
QList<QSharedPointer<st_Script_Info>> Script_Widget::Scripts_To_Refresh(bool all) const
{
    QList<QSharedPointer<st_Script_Info>> scripts;
    if (all) {
        for (int k = 0; k < Full_Info_About_Script::Count_Scripts; ++k) {
            if (const auto script = Scripts->Get_Script(k))
                scripts.append(script);
        }
    } else if (Current_Script) {
        scripts.append(Current_Script);
    }
    return scripts;
}

// Stores the style texts in the record and colours its rows at once. The title and the panel
// change only at the next Show_Script, so callers run this one first.
void Script_Widget::Update_Script_Colors(bool all)
{
    const QList<QSharedPointer<st_Script_Info>> scripts = Scripts_To_Refresh(all);
    for (const auto &script : scripts) {
        const Script_Colors colors = Colors_Of(*script);
        script->Style_Background = colors.Background;
        script->Style_Text = colors.Text;
        if (QListWidgetItem *item = script->Item_All_Scripts) {
            item->setData(Qt::BackgroundRole, colors.Row_Background);
            item->setData(Qt::ForegroundRole, colors.Row_Text);
            if (QListWidgetItem *activated = script->Item_Activated_Scripts) {
                activated->setData(Qt::BackgroundRole, item->data(Qt::BackgroundRole));
                activated->setData(Qt::ForegroundRole, item->data(Qt::ForegroundRole));
            }
        }
    }
}

// Renews the rows of all scripts, whereas Show_Script touches only those of the current one. The
// activated row copies its text from the main row, so it is skipped when the main row is gone.
void Script_Widget::Update_Script_List_Texts()
{
    for (int k = 0; k < Full_Info_About_Script::Count_Scripts; ++k) {
        const auto script = Scripts->Get_Script(k);
        if (!script || !script->Item_All_Scripts)
            continue;
        script->Item_All_Scripts->setData(Qt::DisplayRole, List_Text(*script));
        if (script->Item_Activated_Scripts)
            script->Item_Activated_Scripts->setData(Qt::DisplayRole, script->Item_All_Scripts->data(Qt::DisplayRole));
    }
}

void Script_Widget::Update_Script_Tooltips(bool all)
{
    const QList<QSharedPointer<st_Script_Info>> scripts = Scripts_To_Refresh(all);
    for (const auto &script : scripts) {
        // The description depends on the script format, so a new version makes the tooltips of all
        // scripts stale, not just the current one's.
        const QString tip = Scripts->Get_Description_Script(script->Index, Version_Scripts);
        for (QListWidgetItem *item : {script->Item_All_Scripts, script->Item_Activated_Scripts}) {
            if (item)
                item->setData(Qt::ToolTipRole, tip);
        }
    }
}

void Script_Widget::sl_Change_Name(const QString &text)
{
    if (!Current_Script)
        return;
    Current_Script->Name = text;
    // The short form leaves the line edit alone while the user types. Colours are not renewed,
    // since the name plays no part in them.
    Show_Script(false);
    Update_Script_Tooltips(false);
}

void Script_Widget::sl_Change_Mode(const QString &)
{
    if (!Current_Script)
        return;
    Current_Script->Mode_Value = quint8(Ui->comboBox_Mode->currentValue());
    // The order matters: this stores the new style texts, and Show_Script then copies them to the
    // title and the panel.
    Update_Script_Colors(false);
    Show_Script(false);
    Update_Script_Tooltips(false);
}

void Script_Widget::sl_Click_Tactic()
{
    if (!Current_Script)
        return;
    // The tactic affects neither colour nor title, so only the tooltip is renewed; the same holds
    // for duration and delay below.
    Current_Script->Tactic_Value = Ui->radioButton_TacticByEvent->isChecked() ? 1 : 0;
    Update_Script_Tooltips(false);
}

void Script_Widget::sl_Change_Duration(const QString &)
{
    if (!Current_Script)
        return;
    Current_Script->Duration_Value = quint8(Ui->comboBox_Duration->currentValue());
    Update_Script_Tooltips(false);
}

void Script_Widget::sl_Change_Delay(const QString &)
{
    if (!Current_Script)
        return;
    Current_Script->Delay_Value = quint8(Ui->comboBox_Delay->currentValue());
    Update_Script_Tooltips(false);
}

void Script_Widget::sl_Click_ShowHide_More_StateTerminal()
{
    Fold(Ui->pushButton_ShowMoreStateTerminal, Ui->F_SettingStateTerminal);
}

void Script_Widget::sl_Click_ShowHide_More_DopParameter()
{
    Fold(Ui->pushButton_ShowMoreDopParameter, Ui->F_SettingDopParameter);
}

void Script_Widget::sl_ClickCheckBox_StateTerminal()
{
    // Both bytes are rebuilt from the boxes shown: a bit without a box is dropped here.
    Ui->spinBox_BYTE_STATE_TERMINAL_1->setValue(Byte_Of_Boxes(Ui->List_State_Terminal_1));
    // The first setValue refreshes only its own column, so a tick just made in the second column
    // is still there to be read.
    Ui->spinBox_BYTE_STATE_TERMINAL_2->setValue(Byte_Of_Boxes(Ui->List_State_Terminal_2));
}

// One slot serves both spin boxes and tells them apart by sender(), so a direct call from
// elsewhere would do nothing.
void Script_Widget::sl_ChangeSpinBox_BYTE_STATE_TERMINAL(int value)
{
    const bool first = sender() == Ui->spinBox_BYTE_STATE_TERMINAL_1;
    if (!first && sender() != Ui->spinBox_BYTE_STATE_TERMINAL_2)
        return;
    // A value of 0x06 ticks boxes 5 and 6. The boxes must be set before the test below, which
    // looks at both columns to decide whether the group is on.
    Check_Boxes(first ? Ui->List_State_Terminal_1 : Ui->List_State_Terminal_2, value);
    const bool active = Any_Checked(Ui->List_State_Terminal_1) || Any_Checked(Ui->List_State_Terminal_2);
    Update_Style_Sheet(Ui->F_2, active ? Style_Group_On : Style_Group_Off);
    if (!Current_Script)
        return;
    if (first)
        Current_Script->State_Terminal_Value_1 = quint8(value);
    else
        Current_Script->State_Terminal_Value_2 = quint8(value);
    // A terminal byte going from or to 0 can change whether the script is in use, and with it the
    // colour.
    Update_Script_Colors(false);
    Show_Script(false);
    Update_Script_Tooltips(false);
}

bool Script_Widget::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // Swallowed here, so that turning the wheel over a date or time field while scrolling does not
    // change the script's filter.
    if (type == QEvent::Wheel
        && (watched == Ui->dateEdit_Begin || watched == Ui->dateEdit_End || watched == Ui->timeEdit_Begin
            || watched == Ui->timeEdit_End))
        return true;
    const Qt::KeyboardModifiers modifiers = QGuiApplication::keyboardModifiers();
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    if (type == QEvent::MouseButtonPress) {
        // A press on a page's label works as a click on its fold button by emitting the button's
        // signal. On the other pages' labels Ctrl shows or hides the extra controls instead; this
        // page has no such variant.
        if (watched == Ui->label_MainActivateStateChannel) {
            emit Ui->pushButton_ShowMoreStateChannel->clicked();
        } else if (watched == Ui->label_MainActivateStateTerminal) {
            if (ctrl) {
                Toggle(Ui->spinBox_BYTE_STATE_TERMINAL_1);
                Toggle(Ui->spinBox_BYTE_STATE_TERMINAL_2);
            } else {
                emit Ui->pushButton_ShowMoreStateTerminal->clicked();
            }
        } else if (watched == Ui->label_MainActivateDateTime) {
            if (ctrl)
                Toggle(Ui->F_Other_DateTime);
            else
                emit Ui->pushButton_ShowMoreDateTime->clicked();
        } else if (watched == Ui->label_MainActivateFilterAddress) {
            if (ctrl)
                Toggle(Ui->F_Other_Address);
            else
                emit Ui->pushButton_ShowMoreFilterAddress->clicked();
        } else if (watched == Ui->label_MainActivateFilterTypeTerminal) {
            if (ctrl)
                Toggle(Ui->F_Other_TypeTerminal);
            else
                emit Ui->pushButton_ShowMoreFilterTypeTerminal->clicked();
        } else if (watched == Ui->title_Name && ctrl && modifiers.testFlag(Qt::AltModifier)) {
            // Ctrl+Alt on the name title switches the byte dump tooltip on or off. Clearing the
            // text keeps the last dump from showing after it is switched off.
            Show_Byte_Dump = !Show_Byte_Dump;
            Ui->title_Name->setToolTip(QString());
        }
    } else if (type == QEvent::ToolTip && watched == Ui->title_Name && Show_Byte_Dump) {
        // Qt shows the tooltip after the filter: set it now.
        Ui->title_Name->setToolTip(Scripts->Get_Dump_Script(Current_Script, Version_Scripts).second);
    }
    // Presses and tooltip events go on to the label as usual; the tooltip depends on that to
    // appear.
    return false;
}

void Script_Widget::Connect_State_Channel_Page()
{
    Connect_Fold_Button(Ui->pushButton_ShowMoreStateChannel, Ui->F_SettingStateChannel,
                        &Script_Widget::sl_Click_ShowHide_More_StateChannel);

    Special_ComboBox *groups = Ui->comboBox_ActivateStateChannel;
    // With no entry selected, the later setCurrentIndex(0) is a real change. If the box already
    // stood at 0, no signal would come and the page would not be built.
    groups->setCurrentIndex(-1);
    connect(groups, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &Script_Widget::sl_ChangeStateChannel);
    // Builds the page once, for "Not active".
    groups->setCurrentIndex(0);

    connect(Ui->comboBox_Dop_ActivateStateChannel, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &Script_Widget::sl_ChangeStateChannel);

    for (QAbstractButton *button : std::initializer_list<QAbstractButton *>{
             Ui->checkBox_Btn1, Ui->checkBox_Btn2, Ui->checkBox_Btn3, Ui->radioButton_Short, Ui->radioButton_Long})
        connect(button, &QAbstractButton::clicked, this, &Script_Widget::sl_CheckBoxClick_ButtonGZF);
    for (QRadioButton *radio : {Ui->radioButton_State_1, Ui->radioButton_State_2, Ui->radioButton_State_3,
                                Ui->radioButton_State_4})
        connect(radio, &QRadioButton::clicked, this, &Script_Widget::sl_RadioButtonClick_Counter);
    for (QPushButton *channel : Channel_Buttons(Ui))
        connect(channel, &QPushButton::clicked, this, &Script_Widget::sl_BtnClick_ChannelNumber);

    QSpinBox *spin = Ui->spinBox_BYTE_STATE_CHANNEL;
    connect(spin, QOverload<int>::of(&QSpinBox::valueChanged), this, &Script_Widget::sl_ChangeSpinBox_BYTE_STATE_CHANNEL);
    spin->setValue(groups->currentValue());
    emit spin->valueChanged(spin->value());

    Ui->label_MainActivateStateChannel->installEventFilter(this);
}

void Script_Widget::sl_Click_ShowHide_More_StateChannel()
{
    Fold(Ui->pushButton_ShowMoreStateChannel, Ui->F_SettingStateChannel);
}

// Serves two boxes. The state box just passes its code to the spin box; the group box rebuilds the
// page, puts the group's first state into the spin box and then adjusts the type filter. Either
// way the record is written by the spin box slot.
void Script_Widget::sl_ChangeStateChannel(int)
{
    QSpinBox *spin = Ui->spinBox_BYTE_STATE_CHANNEL;
    Special_ComboBox *states = Ui->comboBox_Dop_ActivateStateChannel;
    if (sender() == states) {
        // A cleared box has no state to offer.
        if (states->currentValue() != Special_ComboBox::No_Value)
            spin->setValue(states->currentValue());
        return;
    }
    if (sender() != Ui->comboBox_ActivateStateChannel)
        return;

    const int value = Ui->comboBox_ActivateStateChannel->currentValue();
    QFrame *page = Ui->F_MainActiveStateChannel;
    // "Not active" shares group 0 with plain codes, so it has to be caught before the group is
    // looked at. Its 255 in the spin box is what marks the channel state as unused in the record.
    if (value == 255) {
        Update_Style_Sheet(Ui->F_1, Style_Group_Off);
        Ui->F_NumChannel->setEnabled(false);
        Show_Sub_Controls(Ui, Sub_None);
        spin->setValue(255);
        page->setMaximumHeight(Height_State_Plain);
        Apply_Group_Type_Filter();
        return;
    }
    Update_Style_Sheet(Ui->F_1, Style_Group_On);
    Ui->F_NumChannel->setEnabled(true);

    // For example, 0x2FF gives group 2: the state box gets the Kalvor list, its first code goes to
    // the spin box and the record, and the type filter becomes 41 15 00 when the user made the
    // choice.
    const int group = Group_Of(value);
    Script_Option_List options;
    switch (group) {
    case 1:
        options = Scripts->Get_List_State_Sensor();
        break;
    case 2:
        options = Scripts->Get_List_State_Kalvor();
        break;
    case 3:
        options = Scripts->Get_List_State_Kalvor_1();
        break;
    case 4:
        options = Scripts->Get_List_State_Ambiro();
        break;
    case 6:
        options = Scripts->Get_List_State_Pinvel();
        break;
    default:
        break;
    }

    if (group == 0) {
        Show_Sub_Controls(Ui, Sub_None);
        spin->setValue(value);
        page->setMaximumHeight(Height_State_Plain);
    } else if (options) {
        {
            // Clearing and refilling the box would emit index changes, and each of them would push
            // a passing state into the record.
            const QSignalBlocker block(states);
            states->clear();
            Script_Widget_Form::Add_Option_Items(states, options);
        }
        states->setCurrentIndex(0);
        // Set explicitly, because the box may already stand at 0 after filling, and
        // setCurrentIndex then emits nothing.
        spin->setValue(states->currentValue());
        Show_Sub_Controls(Ui, Sub_Option_Box);
        page->setMaximumHeight(Height_State_Option_Box);
    } else if (group == 5 || group == 7) {
        const bool counter = group == 5;
        Show_Sub_Controls(Ui, counter ? Sub_Counter | Sub_Counter_2 : Sub_Counter);
        const Script_Option_List list = counter ? Scripts->Get_List_State_Counter() : Scripts->Get_List_State_GF6_Switcher();
        const QList<QRadioButton *> radios{Ui->radioButton_State_1, Ui->radioButton_State_2, Ui->radioButton_State_3,
                                           Ui->radioButton_State_4};
        const int count = counter ? 4 : 2;
        // Checked before any entry is read: a list that is too short gives plain numbers on the
        // controls instead of an access past its end.
        const bool named = list->size() >= count;
        for (int k = 0; k < count; ++k) {
            const script_option *entry = named ? &list->at(k) : nullptr;
            Label_State_Control(radios.at(k), QString::number(k + 1), entry,
                                entry ? QStringLiteral("color:") + entry->Foreground.name() + QStringLiteral(";")
                                      : QString());
        }
        Ui->radioButton_State_1->setChecked(true);
        // Needed for the switcher too, although it uses only the first pair: the slot adds 2
        // whenever State_4 is checked, so a choice left over from a counter would leak into the
        // byte.
        Ui->radioButton_State_3->setChecked(true);
        // setChecked does not emit clicked, so the slot is started by hand; the byte becomes 0.
        emit Ui->radioButton_State_1->clicked(true);
        page->setMaximumHeight(counter ? Height_State_Four_States : Height_State_Two_States);
    } else if (group == 8 || group == 9) {
        const bool gzf = group == 9;
        const Script_Option_List list = gzf ? Scripts->Get_List_State_GZF() : Scripts->Get_List_State_GF6_Button();
        const QList<QCheckBox *> boxes{Ui->checkBox_Btn1, Ui->checkBox_Btn2, Ui->checkBox_Btn3};
        const bool named = list->size() > 2;
        for (int k = 0; k < boxes.size(); ++k) {
            const script_option *entry = named ? &list->at(k) : nullptr;
            QString style;
            if (entry) {
                const QString background = gzf ? entry->Background.name() : QStringLiteral(" transparent");
                style = QStringLiteral("QCheckBox {background-color:") + background + QStringLiteral(";color:")
                        + entry->Foreground.name() + QStringLiteral(";}");
            }
            Label_State_Control(boxes.at(k), QString::number(k + 1), entry, style);
        }
        // Button 1 with a short press is the starting state, so the call below puts 0x01 into the
        // spin box.
        Ui->checkBox_Btn1->setChecked(true);
        Ui->checkBox_Btn2->setChecked(false);
        Ui->checkBox_Btn3->setChecked(false);
        Ui->radioButton_Short->setChecked(true);
        Show_Sub_Controls(Ui, Sub_Buttons);
        sl_CheckBoxClick_ButtonGZF();
        page->setMaximumHeight(Height_State_Buttons);
    } else if (group == 15) {
        // "Other": the raw byte as it stands.
        Show_Sub_Controls(Ui, Sub_Other);
        page->setMaximumHeight(Height_State_Option_Box);
    } else {
        Show_Sub_Controls(Ui, Sub_None);
        // A group without controls is treated as not active, so no stale state stays in the
        // record.
        spin->setValue(255);
        page->setMaximumHeight(Height_State_Plain);
    }
    Apply_Group_Type_Filter();
}

void Script_Widget::sl_CheckBoxClick_ButtonGZF()
{
    const QList<QCheckBox *> boxes{Ui->checkBox_Btn1, Ui->checkBox_Btn2, Ui->checkBox_Btn3};
    // One button always stays selected.
    if (!Any_Checked(boxes)) {
        // The box just unchecked was the last one, so it is checked again; setChecked emits no
        // clicked and the slot does not re-enter itself.
        if (auto *clicked = qobject_cast<QCheckBox *>(sender()); clicked && boxes.contains(clicked))
            clicked->setChecked(true);
    }
    // Button k is bit k and a long press is bit 7: buttons 1 and 3 held long give 0x01 | 0x04 |
    // 0x80 = 0x85.
    int value = 0;
    for (int k = 0; k < boxes.size(); ++k) {
        if (boxes.at(k)->isChecked())
            value |= 1 << k;
    }
    if (Ui->radioButton_Long->isChecked())
        value |= 0x80;
    Ui->spinBox_BYTE_STATE_CHANNEL->setValue(value);
}

void Script_Widget::sl_RadioButtonClick_Counter()
{
    // The first pair gives bit 0 and the second bit 1, so State_2 with State_4 is 3 and the byte
    // stays within 0 to 3.
    const int value = (Ui->radioButton_State_2->isChecked() ? 1 : 0) + (Ui->radioButton_State_4->isChecked() ? 2 : 0);
    Ui->spinBox_BYTE_STATE_CHANNEL->setValue(value);
}

// The page's controls reach the record through this slot, also while a stored script is being
// shown. Show_State_Channel relies on that and puts the original byte back at the end.
void Script_Widget::sl_ChangeSpinBox_BYTE_STATE_CHANNEL(int value)
{
    if (Current_Script)
        Current_Script->State_Channel_Value = quint8(value);
    Update_Script_Colors(false);
    Show_Script(false);
    Update_Script_Tooltips(false);
}

void Script_Widget::sl_BtnClick_ChannelNumber()
{
    // A channel counts while its button is unchecked; one channel always counts.
    const QList<QPushButton *> channels = Channel_Buttons(Ui);
    auto *clicked = qobject_cast<QPushButton *>(sender());
    // If all buttons are checked now, the one just clicked was the last channel that counted, so
    // its click is undone.
    if (clicked && std::all_of(channels.begin(), channels.end(), [](const QPushButton *b) { return b->isChecked(); }))
        clicked->setChecked(false);
    if (Current_Script) {
        // Channels 1 and 3 left unchecked give 1 | 4 = 5, the same inverted reading that
        // Show_Script uses.
        int value = 0;
        for (int k = 0; k < channels.size(); ++k) {
            if (!channels.at(k)->isChecked())
                value |= 1 << k;
        }
        Current_Script->Filter_Number_Channel = quint8(value);
    }
    Update_Script_Tooltips(false);
}

void Script_Widget::Apply_Group_Type_Filter()
{
    // The type filter of a stored script is shown as stored, not rewritten.
    if (Showing_State_Channel)
        return;
    const int group = Group_Of(Ui->comboBox_ActivateStateChannel->currentValue());
    // The sensor group fits no single type, so the filter is unticked, but only if a group choice
    // ticked it. A filter that was stored with the script stays.
    if (group == 1) {
        if (Auto_Type_Filter) {
            Ui->checkBox_ActivateFilterType->setChecked(false);
            // setChecked alone would change the box without running what is connected to clicked,
            // so the signal is emitted as well.
            emit Ui->checkBox_ActivateFilterType->clicked(false);
        }
        Auto_Type_Filter = false;
        return;
    }
    // Each row must pass the matching test in Show_State_Channel, or a saved script would open
    // under another group. Where the last byte is 0x00, that test ignores it.
    static const struct
    {
        int group;
        quint8 t0, t1, t2;
    } types[] = {
        {2, 0x41, 0x15, 0x00}, // Kalvor-RK
        {3, 0x41, 0x30, 0x11}, // Kalvor-1-RK
        {4, 0x41, 0x30, 0x23}, // Ambiro-RK
        {5, 0x41, 0x20, 0x00}, // Tallyx-RK
        {6, 0x26, 0x1A, 0x4E}, // Pinvel-RK vers.1
        {7, 0x19, 0x20, 0x00}, // GF6-RK, switcher
        {8, 0x31, 0x10, 0x10}, // GF6-RK, button
        {9, 0x30, 0x30, 0x10}, // GZF-RK
    };
    const auto row = std::find_if(std::begin(types), std::end(types), [group](const auto &t) { return t.group == group; });
    // Groups 0 and 15 have no row: the type filter stays as it is and no longer counts as set by a
    // group.
    if (row == std::end(types)) {
        Auto_Type_Filter = false;
        return;
    }
    Ui->checkBox_ActivateFilterType->setChecked(true);
    emit Ui->checkBox_ActivateFilterType->clicked(true);
    // Every version of GZF-RK already fits its group.
    const bool keep = group == 9 && Current_Script
                      && Is_GZF_Type(Current_Script->Filter_Type_Value.at(0), Current_Script->Filter_Type_Value.at(1),
                                     Current_Script->Filter_Type_Value.at(2));
    // A stored 31 30 10 is left alone for group 9, for instance, where the row would turn it into
    // 30 30 10.
    if (!keep) {
        Ui->spinBox_BYTE_FILTER_CLASS_VERSION->setValue(row->t0);
        Ui->spinBox_BYTE_FILTER_TYPE->setValue(row->t1);
        Ui->spinBox_BYTE_FILTER_CHARACTERISTIC->setValue(row->t2);
    }
    // Remembered so that a later switch to the sensor group can untick the filter again.
    Auto_Type_Filter = true;
}

// Finds the group from the type filter, since the record holds only the state byte and the same
// byte means different things for different devices.
void Script_Widget::Show_State_Channel()
{
    if (!Current_Script)
        return;
    // Selecting a group below runs sl_ChangeStateChannel, which would otherwise overwrite the
    // stored type filter. The flag goes back to its former value on every return.
    const QScopedValueRollback<bool> showing(Showing_State_Channel, true);
    // A copy is essential: building a group's page writes that group's first state into the
    // record, and the stored byte would be lost.
    const quint8 state = Current_Script->State_Channel_Value;
    if (state == 255) {
        Ui->comboBox_ActivateStateChannel->setCurrentValue(255);
        return;
    }
    if (!Current_Script->Filter_By_Type) {
        Show_State_Channel_Page(Scripts->Get_List_State_Sensor(), 0x1FF, state);
        return;
    }
    const quint8 t0 = Current_Script->Filter_Type_Value.at(0);
    const quint8 t1 = Current_Script->Filter_Type_Value.at(1);
    const quint8 t2 = Current_Script->Filter_Type_Value.at(2);
    // No two of these tests accept the same three bytes, so their order is free. A type that
    // matches none is shown with the sensor states.
    if (t0 == 0x41 && t1 == 0x20)
        Show_State_Channel_Page(Scripts->Get_List_State_Counter(), 0x5FF, state);
    else if (t0 == 0x26 && t1 == 0x1A && t2 == 0x4E)
        Show_State_Channel_Page(Scripts->Get_List_State_Pinvel(), 0x6FF, state);
    else if (t0 == 0x19 && t1 == 0x20)
        Show_State_Channel_Page(Scripts->Get_List_State_GF6_Switcher(), 0x7FF, state);
    else if (t0 == 0x31 && t1 == 0x10 && t2 == 0x10)
        Show_State_Channel_Page(Scripts->Get_List_State_GF6_Button(), 0x8FF, state);
    else if (Is_GZF_Type(t0, t1, t2))
        Show_State_Channel_Page(Scripts->Get_List_State_GZF(), 0x9FF, state);
    else if (t0 == 0x41 && t1 == 0x15)
        Show_State_Channel_Page(Scripts->Get_List_State_Kalvor(), 0x2FF, state);
    else if (t0 == 0x41 && t1 == 0x30 && t2 == 0x11)
        Show_State_Channel_Page(Scripts->Get_List_State_Kalvor_1(), 0x3FF, state);
    else if (t0 == 0x41 && t1 == 0x30 && t2 == 0x23)
        Show_State_Channel_Page(Scripts->Get_List_State_Ambiro(), 0x4FF, state);
    else
        Show_State_Channel_Page(Scripts->Get_List_State_Sensor(), 0x1FF, state);
}

// Sets the group's controls from the byte, lets them compute the byte again and compares the two.
// A mismatch moves the script to "Other", so showing a script does not change its state.
void Script_Widget::Show_State_Channel_Page(const Script_Option_List &options, int group_value, quint8 state)
{
    Special_ComboBox *groups = Ui->comboBox_ActivateStateChannel;
    QSpinBox *spin = Ui->spinBox_BYTE_STATE_CHANNEL;
    bool shown = false;
    // Compares the shared pointers, not the contents, so callers must pass the lists held by
    // Scripts and not copies.
    if (options == Scripts->Get_List_State_GZF() || options == Scripts->Get_List_State_GF6_Button()) {
        groups->setCurrentValue(group_value);
        Ui->checkBox_Btn1->setChecked(state & 0x01);
        Ui->checkBox_Btn2->setChecked(state & 0x02);
        Ui->checkBox_Btn3->setChecked(state & 0x04);
        // A checked radio button does not uncheck itself: check its partner.
        (state & 0x80 ? Ui->radioButton_Long : Ui->radioButton_Short)->setChecked(true);
        // Runs the slot that turns the controls back into a byte. A state of 0x00 has no button,
        // so the slot checks button 1 and yields 0x01; the comparison at the end then sends it to
        // "Other".
        emit Ui->checkBox_Btn1->clicked(Ui->checkBox_Btn1->isChecked());
        shown = true;
    } else if (options == Scripts->Get_List_State_Counter() || options == Scripts->Get_List_State_GF6_Switcher()) {
        groups->setCurrentValue(group_value);
        (state & 0x01 ? Ui->radioButton_State_2 : Ui->radioButton_State_1)->setChecked(true);
        (state & 0x02 ? Ui->radioButton_State_4 : Ui->radioButton_State_3)->setChecked(true);
        // Only bits 0 and 1 have controls here: a state of 5 comes back as 1 and so ends up under
        // "Other".
        emit Ui->radioButton_State_1->clicked(Ui->radioButton_State_1->isChecked());
        shown = true;
    } else {
        // Looked up before the group is selected, so an unlisted state does not build a page that
        // would be replaced at once.
        shown = std::any_of(options->cbegin(), options->cend(), [state](const script_option &o) { return o.Code == state; });
        if (shown) {
            groups->setCurrentValue(group_value);
            Ui->comboBox_Dop_ActivateStateChannel->setCurrentValue(state);
        }
    }
    if (shown && (spin->value() & 0xFF) == state)
        return;
    // What the group's controls cannot express shows raw under "Other".
    groups->setCurrentValue(0xFFF);
    // Group 15 leaves the spin box alone, so the stored byte is set here, which also replaces any
    // group default written to the record on the way.
    spin->setValue(state);
}
