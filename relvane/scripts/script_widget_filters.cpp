// What the calendar, terminal-address and terminal-type pages of Script_Widget do.

#include "relvane/scripts/script_widget.h"

#include <QCheckBox>
#include <QDate>
#include <QSpinBox>
#include <QTime>

#include "relvane/data/device_outputs_model.h"
#include "relvane/scripts/full_info_about_script.h"
#include "relvane/scripts/script_widget_form.h"
#include "relvane/ui/relvane_services.h"
#include "relvane/ui/widget_updates.h"

namespace {

// Packed BCD: tens in the high nibble.
int To_Bcd(int value)
{
    value %= 100;
    return (value / 10) * 16 + value % 10;
}

// A low nibble above 9 reads as 100, so such a byte is always out of range.
int From_Bcd(int byte)
{
    const int low = byte & 0x0F;
    return ((byte >> 4) & 0x0F) * 10 + (low > 9 ? 100 : low);
}

// The address button of bit j of Filter_Address_Value entry k for a script format
// version; -1 where the bit has no button (version 6 bytes 4 to 7, unknown versions).
int Address_Button(int version, int k, int j)
{
    switch (version) {
    case Full_Info_About_Script::Version_10:
    case Full_Info_About_Script::Version_98:
    case Full_Info_About_Script::Version_101:
        return 8 * k + j;
    case Full_Info_About_Script::Version_9: {
        // Addresses 1 to 64; 64 is the relay block itself.
        const int address = 8 * k + j + 1;
        return address == 64 ? 0 : address;
    }
    case Full_Info_About_Script::Version_6: {
        // Addresses 1 to 32 in bytes 0 to 3; 32 is the relay block itself.
        if (k > 3)
            return -1;
        const int address = 8 * k + j + 1;
        return address == 32 ? 0 : address;
    }
    default:
        return -1;
    }
}

// The byte that holds the bit of an address button; -1 when none does.
int Address_Byte(int version, int button)
{
    for (int k = 0; k < 8; ++k) {
        for (int j = 0; j < 8; ++j) {
            if (Address_Button(version, k, j) == button)
                return k;
        }
    }
    return -1;
}

// A terminal passes the type pattern t0 t1 t2: class 15, version 0, type 0 and
// characteristic 0 stand for any.
bool Type_Matches(const Description_Of_Device &terminal, int t0, int t1, int t2)
{
    if (t0 < 0xF0 && t0 / 16 != terminal.Class)
        return false;
    if ((t0 & 0x0F) != 0 && (t0 & 0x0F) != terminal.Version)
        return false;
    if (t1 != 0 && t1 != terminal.Type)
        return false;
    return t2 == 0 || t2 == terminal.Characteristic;
}

const QString Border_Green = QStringLiteral("QPushButton:!disabled { border-width:3px; border-color: green; }");
const QString Border_Red = QStringLiteral("QPushButton:!disabled { border-width:3px; border-color: red; }");
const QString Border_None = QStringLiteral("QPushButton:!disabled { border-width:0px; }");

void Check_And_Click(QCheckBox *box, bool checked)
{
    box->setChecked(checked);
    emit box->clicked(checked);
}

} // namespace

// ---------------------------------------------------------------- calendar

void Script_Widget::Connect_Calendar_Page()
{
    Connect_Fold_Button(Ui->pushButton_ShowMoreDateTime, Ui->F_SettingDateTime,
                        &Script_Widget::sl_Click_ShowHide_More_DateTime);

    connect(Ui->checkBox_ActivateTimeFilter, &QCheckBox::clicked, this,
            &Script_Widget::sl_ClickCheckBox_ActivateTimeFilter);
    Check_And_Click(Ui->checkBox_ActivateTimeFilter, false);
    connect(Ui->checkBox_ActivateDateFilter, &QCheckBox::clicked, this,
            &Script_Widget::sl_ClickCheckBox_ActivateDateFilter);
    Check_And_Click(Ui->checkBox_ActivateDateFilter, false);

    connect(Ui->timeEdit_Begin, &QTimeEdit::userTimeChanged, this, &Script_Widget::sl_UserChange_TimeFilter);
    connect(Ui->timeEdit_End, &QTimeEdit::userTimeChanged, this, &Script_Widget::sl_UserChange_TimeFilter);
    connect(Ui->dateEdit_End, &QDateEdit::userDateChanged, this, &Script_Widget::sl_UserChange_DateFilter);
    connect(Ui->dateEdit_Begin, &QDateEdit::userDateChanged, this, &Script_Widget::sl_UserChange_DateFilter);

    for (QCheckBox *day : {Ui->checkBox_Sun, Ui->checkBox_Mon, Ui->checkBox_Tue, Ui->checkBox_Wed, Ui->checkBox_Thu,
                           Ui->checkBox_Fri, Ui->checkBox_Sat})
        connect(day, &QCheckBox::clicked, this, &Script_Widget::sl_ClickCheckBox_DayOfWeek);

    const struct
    {
        QSpinBox *spin;
        int value;
    } initial[] = {
        {Ui->spinBox_BYTE_MINUTE_START_INTERVAL, 0}, {Ui->spinBox_BYTE_HOUR_START_INTERVAL, 0},
        {Ui->spinBox_BYTE_MONTH_START_INTERVAL, 1},  {Ui->spinBox_BYTE_DAY_START_INTERVAL, 1},
        {Ui->spinBox_BYTE_MINUTE_END_INTERVAL, 0},   {Ui->spinBox_BYTE_HOUR_END_INTERVAL, 0},
        {Ui->spinBox_BYTE_MONTH_END_INTERVAL, 1},    {Ui->spinBox_BYTE_DAY_END_INTERVAL, 1},
        {Ui->spinBox_BYTE_DAYOFWEEK, 0},
    };
    for (const auto &field : initial)
        connect(field.spin, QOverload<int>::of(&QSpinBox::valueChanged), this,
                &Script_Widget::sl_ChangeSpinBox_BYTE_DATE_TIME);
    for (const auto &field : initial) {
        field.spin->setValue(field.value);
        emit field.spin->valueChanged(field.value);
    }

    Ui->label_MainActivateDateTime->installEventFilter(this);
    for (QWidget *edit : std::initializer_list<QWidget *>{Ui->dateEdit_End, Ui->dateEdit_Begin, Ui->timeEdit_Begin,
                                                          Ui->timeEdit_End})
        edit->installEventFilter(this);
}

void Script_Widget::sl_Click_ShowHide_More_DateTime()
{
    Fold(Ui->pushButton_ShowMoreDateTime, Ui->F_SettingDateTime);
}

void Script_Widget::sl_ClickCheckBox_ActivateTimeFilter()
{
    const bool on = Ui->checkBox_ActivateTimeFilter->isChecked();
    Ui->F_SettingTimeFilter->setEnabled(on);
    if (Current_Script)
        Current_Script->Filter_By_Time = on;
    Refresh_Calendar_Header();
}

void Script_Widget::sl_ClickCheckBox_ActivateDateFilter()
{
    const bool on = Ui->checkBox_ActivateDateFilter->isChecked();
    Ui->F_SettingDateFilter->setEnabled(on);
    if (Current_Script)
        Current_Script->Filter_By_Date = on;
    Refresh_Calendar_Header();
}

void Script_Widget::sl_ClickCheckBox_DayOfWeek()
{
    const QCheckBox *days[] = {Ui->checkBox_Sun, Ui->checkBox_Mon, Ui->checkBox_Tue, Ui->checkBox_Wed,
                               Ui->checkBox_Thu, Ui->checkBox_Fri, Ui->checkBox_Sat};
    int value = 0;
    for (int bit = 0; bit < 7; ++bit) {
        if (days[bit]->isChecked())
            value |= 1 << bit;
    }
    Ui->spinBox_BYTE_DAYOFWEEK->setValue(value);
}

void Script_Widget::sl_UserChange_TimeFilter(const QTime &time)
{
    // Only the user moves an editor: the spin boxes set it with its signals blocked.
    if (sender() == Ui->timeEdit_Begin) {
        Ui->spinBox_BYTE_MINUTE_START_INTERVAL->setValue(To_Bcd(time.minute()));
        Ui->spinBox_BYTE_HOUR_START_INTERVAL->setValue(To_Bcd(time.hour()));
    } else if (sender() == Ui->timeEdit_End) {
        Ui->spinBox_BYTE_MINUTE_END_INTERVAL->setValue(To_Bcd(time.minute()));
        Ui->spinBox_BYTE_HOUR_END_INTERVAL->setValue(To_Bcd(time.hour()));
    }
}

void Script_Widget::sl_UserChange_DateFilter(const QDate &date)
{
    // The year never reaches the record.
    if (sender() == Ui->dateEdit_Begin) {
        Ui->spinBox_BYTE_DAY_START_INTERVAL->setValue(To_Bcd(date.day()));
        Ui->spinBox_BYTE_MONTH_START_INTERVAL->setValue(To_Bcd(date.month()));
    } else if (sender() == Ui->dateEdit_End) {
        Ui->spinBox_BYTE_DAY_END_INTERVAL->setValue(To_Bcd(date.day()));
        Ui->spinBox_BYTE_MONTH_END_INTERVAL->setValue(To_Bcd(date.month()));
    }
}

void Script_Widget::sl_ChangeSpinBox_BYTE_DATE_TIME(int)
{
    auto *spin = qobject_cast<QSpinBox *>(sender());
    if (!spin)
        return;
    const int value = spin->value();

    if (spin == Ui->spinBox_BYTE_DAYOFWEEK) {
        QCheckBox *days[] = {Ui->checkBox_Sun, Ui->checkBox_Mon, Ui->checkBox_Tue, Ui->checkBox_Wed,
                             Ui->checkBox_Thu, Ui->checkBox_Fri, Ui->checkBox_Sat};
        for (int bit = 0; bit < 7; ++bit)
            days[bit]->setChecked(value & (1 << bit));
        if (Current_Script)
            Current_Script->Filter_By_DayOfWeek = quint8(value);
        Refresh_Calendar_Header();
        Update_Script_Tooltips(false);
        return;
    }

    // Entries 0 to 3 of the start and end lists: minute, hour, day, month.
    const struct
    {
        QSpinBox *spin;
        bool start;
        int entry;
    } fields[] = {
        {Ui->spinBox_BYTE_MINUTE_START_INTERVAL, true, 0}, {Ui->spinBox_BYTE_HOUR_START_INTERVAL, true, 1},
        {Ui->spinBox_BYTE_DAY_START_INTERVAL, true, 2},    {Ui->spinBox_BYTE_MONTH_START_INTERVAL, true, 3},
        {Ui->spinBox_BYTE_MINUTE_END_INTERVAL, false, 0},  {Ui->spinBox_BYTE_HOUR_END_INTERVAL, false, 1},
        {Ui->spinBox_BYTE_DAY_END_INTERVAL, false, 2},     {Ui->spinBox_BYTE_MONTH_END_INTERVAL, false, 3},
    };
    for (const auto &field : fields) {
        if (field.spin != spin)
            continue;
        // The editor shows what it can and marks the rest; the record keeps the byte.
        const int reading = From_Bcd(value);
        Special_TimeEdit *time = field.start ? Ui->timeEdit_Begin : Ui->timeEdit_End;
        Special_DateEdit *date = field.start ? Ui->dateEdit_Begin : Ui->dateEdit_End;
        const QSignalBlocker block_time(time);
        const QSignalBlocker block_date(date);
        switch (field.entry) {
        case 0:
            time->setMinute(reading);
            break;
        case 1:
            time->setHour(reading);
            break;
        case 2:
            date->setDay(reading);
            break;
        default:
            date->setMonth(reading);
            // The day is judged again against the month it now stands in.
            date->setDay(From_Bcd((field.start ? Ui->spinBox_BYTE_DAY_START_INTERVAL : Ui->spinBox_BYTE_DAY_END_INTERVAL)
                                      ->value()));
            break;
        }
        if (Current_Script)
            (field.start ? Current_Script->Filter_DateTime_Start_Value
                         : Current_Script->Filter_DateTime_End_Value)[field.entry] = quint8(value);
    }
    Update_Script_Tooltips(false);
}

void Script_Widget::Refresh_Calendar_Header()
{
    if (!Current_Script)
        return;
    const st_Script_Info &s = *Current_Script;
    const bool active = s.Filter_By_DayOfWeek != 0 || s.Filter_By_Time || s.Filter_By_Date;
    Update_Style_Sheet(Ui->F_4, active ? Style_Group_On : Style_Group_Off);
    Update_Script_Colors(false);
    Show_Script(false);
    Update_Script_Tooltips(false);
}

// ---------------------------------------------------------------- terminal addresses

void Script_Widget::Connect_Address_Page()
{
    Connect_Fold_Button(Ui->pushButton_ShowMoreFilterAddress, Ui->F_SettingFilterAddress,
                        &Script_Widget::sl_Click_ShowHide_More_FilterAddress);
    for (QPushButton *button : qAsConst(Ui->List_Address_Buttons))
        connect(button, &QPushButton::clicked, this, &Script_Widget::sl_BtnClick_FilterAddress);

    connect(Ui->checkBox_ActivateFilterAddress, &QCheckBox::clicked, this,
            &Script_Widget::sl_Click_ActivateFilterAddress);
    Check_And_Click(Ui->checkBox_ActivateFilterAddress, false);

    for (QSpinBox *spin : Address_Spin_Boxes())
        connect(spin, QOverload<int>::of(&QSpinBox::valueChanged), this,
                &Script_Widget::sl_ChangeSpinBox_BYTE_FILTER_ADDRESS);
    for (QSpinBox *spin : Address_Spin_Boxes()) {
        spin->setValue(0);
        emit spin->valueChanged(0);
    }

    Ui->label_MainActivateFilterAddress->installEventFilter(this);
}

QList<QSpinBox *> Script_Widget::Address_Spin_Boxes() const
{
    return {Ui->spinBox_BYTE_ADDRESS_1_8,   Ui->spinBox_BYTE_ADDRESS_9_16,  Ui->spinBox_BYTE_ADDRESS_17_24,
            Ui->spinBox_BYTE_ADDRESS_25_32, Ui->spinBox_BYTE_ADDRESS_33_40, Ui->spinBox_BYTE_ADDRESS_41_48,
            Ui->spinBox_BYTE_ADDRESS_49_56, Ui->spinBox_BYTE_ADDRESS_57_64};
}

void Script_Widget::sl_Click_ShowHide_More_FilterAddress()
{
    Fold(Ui->pushButton_ShowMoreFilterAddress, Ui->F_SettingFilterAddress);
}

void Script_Widget::sl_Click_ActivateFilterAddress()
{
    const bool on = Ui->checkBox_ActivateFilterAddress->isChecked();
    Ui->F_SettingAddresses->setEnabled(on);
    Update_Style_Sheet(Ui->F_5, on ? Style_Group_On : Style_Group_Off);
    if (Current_Script)
        Current_Script->Filter_By_Address = on;
    Update_Script_Tooltips(false);
}

void Script_Widget::sl_BtnClick_FilterAddress()
{
    const int button = Ui->List_Address_Buttons.indexOf(qobject_cast<QPushButton *>(sender()));
    if (button < 0)
        return;
    const int k = Address_Byte(Version_Scripts, button);
    if (k < 0)
        return;
    int value = 0;
    for (int j = 0; j < 8; ++j) {
        const int n = Address_Button(Version_Scripts, k, j);
        if (n >= 0 && !Ui->List_Address_Buttons.at(n)->isChecked())
            value |= 1 << j;
    }
    Address_Spin_Boxes().at(k)->setValue(value);
}

void Script_Widget::sl_ChangeSpinBox_BYTE_FILTER_ADDRESS(int value)
{
    auto *spin = qobject_cast<QSpinBox *>(sender());
    const int k = Address_Spin_Boxes().indexOf(spin);
    if (k < 0 || !spin->isEnabled())
        return;
    Check_Address_Buttons(k, value);
    if (Current_Script)
        Current_Script->Filter_Address_Value[k] = quint8(value);
    Update_Script_Tooltips(false);
}

void Script_Widget::Check_Address_Buttons(int k, int value)
{
    // A selected address is an unchecked button.
    for (int j = 0; j < 8; ++j) {
        const int n = Address_Button(Version_Scripts, k, j);
        if (n >= 0 && n < Ui->List_Address_Buttons.size())
            Ui->List_Address_Buttons.at(n)->setChecked(!(value & (1 << j)));
    }
}

void Script_Widget::Update_Address_Buttons()
{
    const QList<Description_Of_Device> terminals =
        Devices ? Devices->Get_List_Connect_Terminals() : QList<Description_Of_Device>();
    const bool by_type = Ui->checkBox_ActivateFilterType->isChecked();
    const int t0 = Ui->spinBox_BYTE_FILTER_CLASS_VERSION->value();
    const int t1 = Ui->spinBox_BYTE_FILTER_TYPE->value();
    const int t2 = Ui->spinBox_BYTE_FILTER_CHARACTERISTIC->value();
    // Button 0, the relay block, is marked by Set_Connected_Relay_Block.
    for (int n = 1; n < Ui->List_Address_Buttons.size(); ++n) {
        QPushButton *button = Ui->List_Address_Buttons.at(n);
        // Of two terminals with one address the first in the list counts.
        const auto terminal = std::find_if(terminals.cbegin(), terminals.cend(),
                                           [n](const Description_Of_Device &d) { return d.Address == n; });
        if (terminal == terminals.cend()) {
            button->setToolTip(QString());
            Update_Style_Sheet(button, Border_None);
            continue;
        }
        QString tip = terminal->Name;
        const QString code =
            Device_Outputs_Model::Code_Text(terminal->Class, terminal->Version, terminal->Type, terminal->Characteristic);
        if (!tip.contains(code))
            tip += QStringLiteral("\n(") + code + QStringLiteral(")");
        button->setToolTip(tip);
        const bool matches = !by_type || Type_Matches(*terminal, t0, t1, t2);
        Update_Style_Sheet(button, matches ? Border_Green : Border_Red);
    }
}

void Script_Widget::Set_Connected_Relay_Block(bool connected)
{
    if (Ui->List_Address_Buttons.isEmpty())
        return;
    Update_Style_Sheet(Ui->List_Address_Buttons.first(), connected ? Border_Green : Border_None);
}

// ---------------------------------------------------------------- terminal type

void Script_Widget::Connect_Type_Page()
{
    Connect_Fold_Button(Ui->pushButton_ShowMoreFilterTypeTerminal, Ui->F_SettingFilterTypeTerminal,
                        &Script_Widget::sl_Click_ShowHide_More_FilterTypeTerminal);

    connect(Ui->checkBox_ActivateFilterType, &QCheckBox::clicked, this, &Script_Widget::sl_Click_ActivateFilterType);
    Check_And_Click(Ui->checkBox_ActivateFilterType, false);

    connect(Ui->comboBox_TypeTerminal, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &Script_Widget::sl_ComboBox_FilterDevice_Changed);
    for (QSpinBox *spin : {Ui->spinBox_Class, Ui->spinBox_Version, Ui->spinBox_Type, Ui->spinBox_Characteristic})
        connect(spin, QOverload<int>::of(&QSpinBox::valueChanged), this,
                &Script_Widget::sl_SpinBox_FilterDevice_Changed);
    for (QCheckBox *bit : {Ui->checkBox_Battery, Ui->checkBox_ExtPower, Ui->checkBox_Sound, Ui->checkBox_AlwaysConnect})
        connect(bit, &QCheckBox::clicked, this, &Script_Widget::sl_ClickCheckBox_FilterType);
    for (QSpinBox *spin : {Ui->spinBox_BYTE_FILTER_CLASS_VERSION, Ui->spinBox_BYTE_FILTER_TYPE,
                           Ui->spinBox_BYTE_FILTER_CHARACTERISTIC})
        connect(spin, QOverload<int>::of(&QSpinBox::valueChanged), this,
                &Script_Widget::sl_ChangeSpinBox_BYTE_FILTER_TYPE);

    Ui->label_MainActivateFilterTypeTerminal->installEventFilter(this);
}

void Script_Widget::sl_Click_ShowHide_More_FilterTypeTerminal()
{
    Fold(Ui->pushButton_ShowMoreFilterTypeTerminal, Ui->F_SettingFilterTypeTerminal);
}

void Script_Widget::sl_Click_ActivateFilterType()
{
    const bool on = Ui->checkBox_ActivateFilterType->isChecked();
    Ui->F_SettingTypeTerminal->setEnabled(on);
    Update_Style_Sheet(Ui->F_6, on ? Style_Group_On : Style_Group_Off);
    if (Current_Script)
        Current_Script->Filter_By_Type = on;
    Update_Address_Buttons();
    Update_Script_Tooltips(false);
}

void Script_Widget::sl_ComboBox_FilterDevice_Changed(int)
{
    const int value = Ui->comboBox_TypeTerminal->currentValue();
    if (value == Special_ComboBox::No_Value)
        return;
    // "<Other type>" (0) stands for any class.
    Ui->spinBox_BYTE_FILTER_CLASS_VERSION->setValue(value != 0 ? (value / 65536) & 255 : 0xF0);
    Ui->spinBox_BYTE_FILTER_TYPE->setValue((value / 256) & 255);
    Ui->spinBox_BYTE_FILTER_CHARACTERISTIC->setValue(value & 255);
}

void Script_Widget::sl_SpinBox_FilterDevice_Changed(int)
{
    // Classes run 0 to 4 and 15 (any): stepping jumps over 5 to 14; the move runs
    // this slot again.
    if (sender() == Ui->spinBox_Class) {
        const int cls = Ui->spinBox_Class->value();
        if (cls >= 5 && cls <= 14) {
            Ui->spinBox_Class->setValue(cls == 14 ? 4 : 15);
            return;
        }
    }
    Ui->spinBox_BYTE_FILTER_CLASS_VERSION->setValue((Ui->spinBox_Class->value() * 16 + (Ui->spinBox_Version->value() & 15))
                                                    & 255);
    Ui->spinBox_BYTE_FILTER_TYPE->setValue(Ui->spinBox_Type->value());
    Ui->spinBox_BYTE_FILTER_CHARACTERISTIC->setValue(Ui->spinBox_Characteristic->value());
}

void Script_Widget::sl_ClickCheckBox_FilterType()
{
    int value = Ui->spinBox_BYTE_FILTER_TYPE->value() & 0xF0;
    if (Ui->checkBox_Battery->isChecked())
        value += 1;
    if (Ui->checkBox_ExtPower->isChecked())
        value += 2;
    if (Ui->checkBox_Sound->isChecked())
        value += 4;
    if (Ui->checkBox_AlwaysConnect->isChecked())
        value += 8;
    Ui->spinBox_BYTE_FILTER_TYPE->setValue(value);
}

void Script_Widget::sl_ChangeSpinBox_BYTE_FILTER_TYPE(int)
{
    const int t0 = Ui->spinBox_BYTE_FILTER_CLASS_VERSION->value();
    const int t1 = Ui->spinBox_BYTE_FILTER_TYPE->value();
    const int t2 = Ui->spinBox_BYTE_FILTER_CHARACTERISTIC->value();
    {
        const QSignalBlocker block(Ui->comboBox_TypeTerminal);
        if (!Ui->comboBox_TypeTerminal->setCurrentValue(Script_Widget_Form::Type_Value(t0, t1, t2)))
            Ui->comboBox_TypeTerminal->setCurrentValue(0);
    }
    {
        const QSignalBlocker block_class(Ui->spinBox_Class);
        const QSignalBlocker block_version(Ui->spinBox_Version);
        const QSignalBlocker block_type(Ui->spinBox_Type);
        const QSignalBlocker block_characteristic(Ui->spinBox_Characteristic);
        Ui->spinBox_Class->setValue(t0 / 16);
        Ui->spinBox_Version->setValue(t0 & 15);
        Ui->spinBox_Type->setValue(t1);
        Ui->spinBox_Characteristic->setValue(t2);
    }
    Ui->checkBox_AlwaysConnect->setChecked(t1 & 0x08);
    Ui->checkBox_Sound->setChecked(t1 & 0x04);
    Ui->checkBox_ExtPower->setChecked(t1 & 0x02);
    Ui->checkBox_Battery->setChecked(t1 & 0x01);

    if (Current_Script) {
        const QSpinBox *bytes[] = {Ui->spinBox_BYTE_FILTER_CLASS_VERSION, Ui->spinBox_BYTE_FILTER_TYPE,
                                   Ui->spinBox_BYTE_FILTER_CHARACTERISTIC};
        for (int k = 0; k < 3; ++k) {
            if (sender() == bytes[k])
                Current_Script->Filter_Type_Value[k] = quint8(bytes[k]->value());
        }
    }
    Update_Address_Buttons();
    Update_Script_Tooltips(false);
}

// ---------------------------------------------------------------- showing a script

void Script_Widget::Show_Filters()
{
    if (!Current_Script)
        return;
    // Each spin box writes its own entry back unchanged; read the record as stored.
    const st_Script_Info s = *Current_Script;

    if (Version_Scripts == Full_Info_About_Script::Version_101) {
        Ui->F_MainActiveDateTime->hide();
    } else {
        Ui->F_MainActiveDateTime->show();
        Check_And_Click(Ui->checkBox_ActivateTimeFilter, s.Filter_By_Time);
        Ui->spinBox_BYTE_MINUTE_START_INTERVAL->setValue(s.Filter_DateTime_Start_Value.at(0));
        Ui->spinBox_BYTE_HOUR_START_INTERVAL->setValue(s.Filter_DateTime_Start_Value.at(1));
        Ui->spinBox_BYTE_MINUTE_END_INTERVAL->setValue(s.Filter_DateTime_End_Value.at(0));
        Ui->spinBox_BYTE_HOUR_END_INTERVAL->setValue(s.Filter_DateTime_End_Value.at(1));
        Check_And_Click(Ui->checkBox_ActivateDateFilter, s.Filter_By_Date);
        Ui->spinBox_BYTE_DAY_START_INTERVAL->setValue(s.Filter_DateTime_Start_Value.at(2));
        Ui->spinBox_BYTE_MONTH_START_INTERVAL->setValue(s.Filter_DateTime_Start_Value.at(3));
        Ui->spinBox_BYTE_DAY_END_INTERVAL->setValue(s.Filter_DateTime_End_Value.at(2));
        Ui->spinBox_BYTE_MONTH_END_INTERVAL->setValue(s.Filter_DateTime_End_Value.at(3));
        Ui->spinBox_BYTE_DAYOFWEEK->setValue(s.Filter_By_DayOfWeek);
    }

    const bool upper = Version_Scripts != Full_Info_About_Script::Version_6;
    for (int n = 32; n < Ui->List_Address_Buttons.size(); ++n)
        Ui->List_Address_Buttons.at(n)->setVisible(upper);

    Check_And_Click(Ui->checkBox_ActivateFilterAddress, s.Filter_By_Address);
    const QList<QSpinBox *> addresses = Address_Spin_Boxes();
    for (int k = 0; k < addresses.size(); ++k) {
        addresses.at(k)->setValue(s.Filter_Address_Value.at(k));
        // A spin box that already held the byte has not set the buttons, which may
        // still stand for another version's numbering; a click would then rebuild
        // the byte from them and lose its bits.
        Check_Address_Buttons(k, addresses.at(k)->value());
    }

    Check_And_Click(Ui->checkBox_ActivateFilterType, s.Filter_By_Type);
    Ui->spinBox_BYTE_FILTER_CLASS_VERSION->setValue(s.Filter_Type_Value.at(0));
    Ui->spinBox_BYTE_FILTER_TYPE->setValue(s.Filter_Type_Value.at(1));
    Ui->spinBox_BYTE_FILTER_CHARACTERISTIC->setValue(s.Filter_Type_Value.at(2));

    Update_Address_Buttons();
}
