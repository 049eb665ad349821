/*
 * Keeps a fixed set of script records, converts them to and from binary layouts that differ by
 * version, and renders them as rich text and as a labelled hex dump. The constructor fills the
 * option tables first and then the records with their list items, because descriptions look up
 * their texts in those tables. Import resets the records and decodes bytes into the matching ones;
 * export encodes a record and walks the same bytes to label them. Encoder, decoder, dump and
 * length table describe the same layouts, so a changed offset must be changed in all four.
 */
#include "relvane/scripts/full_info_about_script.h"

#include <QListWidgetItem>

#include "common/core/hextext.h"
#include "relvane/data/device_outputs_model.h"
#include "relvane/ui/relvane_services.h"

namespace {

// A row of the main view's script lists. A list widget that takes it deletes it
// with itself; the record then must not keep pointing at it.
class Script_List_Item : public QListWidgetItem
{
public:
    // The slot tells which of the record's two item fields points to this item, so one class
    // serves both lists.
    Script_List_Item(const QSharedPointer<st_Script_Info> &script, QListWidgetItem *st_Script_Info::*slot)
        : Script(script), Slot(slot)
    {
    }
    // Clears the field only while it still points to this item, so a field that has since been
    // given another item is left alone. Once the record itself is being destroyed, toStrongRef()
    // gives null and nothing is touched.
    ~Script_List_Item() override
    {
        const QSharedPointer<st_Script_Info> script = Script.toStrongRef();
        if (script && (*script).*Slot == this)
            (*script).*Slot = nullptr;
    }

private:
    // Weak, because a strong reference would keep the record alive for as long as a list widget
    // holds the item.
    QWeakPointer<st_Script_Info> Script;
    QListWidgetItem *st_Script_Info::*Slot;
};

const QColor Colour_White(255, 255, 255, 255);
const QColor Colour_Black(0, 0, 0, 255);
const QColor Colour_Green_Translucent(0, 255, 17, 150);
const QColor Colour_Yellow_Translucent(255, 255, 0, 150);
const QColor Colour_Orange_Translucent(255, 100, 0, 150);
const QColor Colour_Red_Translucent(255, 0, 0, 150);
const QColor Colour_Grey(150, 150, 150, 255);
const QColor Colour_Rose(239, 96, 104, 255);
const QColor Colour_Light_Green(89, 246, 114, 255);
const QColor Colour_Light_Yellow(255, 255, 105, 255);
const QColor Colour_Dark_Green(0, 100, 0, 255);
const QColor Colour_Red(255, 0, 0, 255);

// Builds one table entry. The code is the value or bit that a record byte is compared with, the
// text is what the user reads. Sub_List and Group_Code keep the struct's own defaults;
// Fill_Option_Lists sets them for the group entries of List_State_Channel.
script_option Option(quint8 code, const QString &text, const QColor &background = Colour_White,
                     const QColor &foreground = Colour_Black)
{
    script_option option;
    option.Code = code;
    option.Text = text;
    option.Background = background;
    option.Foreground = foreground;
    return option;
}

// Returns the first entry with this code, or nullptr if there is none, so callers must test the
// result. The pointer leads into the list itself and stays valid only while that list is not
// changed. Tables whose entries share code 255 can't be searched this way beyond their first
// entry.
const script_option *Find_Option(const Script_Option_List &list, quint8 code)
{
    for (const script_option &option : qAsConst(*list)) {
        if (option.Code == code)
            return &option;
    }
    return nullptr;
}

// Building blocks of the description.
const QString Top_Rule = QStringLiteral("<p align=\"center\" style=\"margin-bottom:0px; margin-top:0px\">--------------------------------------------------------------------------------------</p>");
// These strings are built during static initialisation, whose order between source files is not
// fixed, so a Full_Info_About_Script must not be created before main() starts.
const QString Title = QStringLiteral("<p align=\"center\" style=\"margin-bottom:0px; margin-top:0px\"><b>%1 №%2: '%3'</b></p>");
const QString Middle_Rule = QStringLiteral("<p align=\"center\" style=\"margin-bottom:7px; margin-top:0px\">--------------------------------------------------------------------------------------</p>");
const QString Separator_Row = QStringLiteral("<tr><td colspan=2 align=\"center\" style=\"margin-bottom:7px; margin-top:0px\">--------------------------------------------------------------------------------------</td></tr>");
const QString Row_Head = QStringLiteral("<tr><td><u>%1</u> : </td>");
const QString Channel_Row_Head = QStringLiteral("<tr><td><nobr><u>%1</u> : </nobr></td>");
const QString Channel_Number_Row_Head = QStringLiteral("<tr><td align=left><u>%1</u> :</td>");
// Ends the current row and opens another with an empty first cell, so that the next cell lands in
// the value column under the previous one.
const QString Continuation = QStringLiteral("</tr><tr><td></td>");
const QString Coloured_Cell = QStringLiteral("<td style=\"background-color:%1; color:%2; padding-left:5px; padding-right:5px;\"><b>%3</b></td>");
const QString Plain_Cell_1 = QStringLiteral("<td style=\"padding-left:5px; padding-right:5px;\"><b>%1</b></td>");
// Used with a single argument, this gives the same result as Plain_Cell_1, because arg() replaces
// the lowest-numbered marker present, whatever its number.
const QString Plain_Cell_2 = QStringLiteral("<td style=\"padding-left:5px; padding-right:5px;\"><b>%2</b></td>");
const QString Left_Cell = QStringLiteral("<td align=left><b>%1</b></td>");
const QString Grey_Cell = QStringLiteral("<td style=\"background-color:rgb(170,170,170); color:white; padding-left:5px; padding-right:5px;\"><b>%1</b></td>");
// Fallback for a byte that no option table names: the raw value is shown instead of being hidden.
const QString Raw_Cell = QStringLiteral("<td style=\"background-color:rgb(255,100,0); color:white; padding-left:5px; padding-right:5px;\"><b>0x%1</b></td>");
const QString Counter_Cell = QStringLiteral("<td style=\"color:%1;\"><b>%2</b></td>");

// The three-argument arg() fills all markers in one pass, so a percent sign inside the option's
// text can't be taken for a marker.
QString Coloured(const script_option &option)
{
    return Coloured_Cell.arg(Get_Rgba_Text(option.Background), Get_Rgba_Text(option.Foreground), option.Text);
}

// Counter texts contain comparison signs, and a bare "<" would be read as the start of a tag in
// rich text. The replacement works on a copy, so the table keeps the plain text.
QString Counter(const script_option &option)
{
    QString text = option.Text;
    text.replace(QLatin1String("<"), QLatin1String("&#60;"));
    text.replace(QLatin1String(">="), QLatin1String("&#8805;"));
    return Counter_Cell.arg(Get_Rgba_Text(option.Foreground), text);
}

enum class Terminal_Kind { Sensor, Counter, Pinvel, GF6_Switcher, GF6_Button, GZF, Kalvor, Kalvor_1, Ambiro };

// Decides which state table gives meaning to the channel state byte. Without the type filter the
// script isn't bound to one device type, so the sensor table applies; the same happens for type
// bytes that match no case below. Missing bytes read as 0 through value().
Terminal_Kind Kind_Of(const st_Script_Info &s)
{
    if (!s.Filter_By_Type)
        return Terminal_Kind::Sensor;
    const quint8 t0 = s.Filter_Type_Value.value(0);
    const quint8 t1 = s.Filter_Type_Value.value(1);
    const quint8 t2 = s.Filter_Type_Value.value(2);
    if (t0 == 0x41 && t1 == 0x20)
        return Terminal_Kind::Counter;
    if (t0 == 0x26 && t1 == 0x1A && t2 == 0x4E)
        return Terminal_Kind::Pinvel;
    if (t0 == 0x19 && t1 == 0x20)
        return Terminal_Kind::GF6_Switcher;
    if (t0 == 0x31 && t1 == 0x10 && t2 == 0x10)
        return Terminal_Kind::GF6_Button;
    // Only bits 4 and 5 of the first byte are tested here, so 0x30 to 0x3F match, and so does
    // 0x71, unlike the exact comparisons around it.
    if ((t0 & 0x30) == 0x30 && t1 == 0x30 && t2 == 0x10)
        return Terminal_Kind::GZF;
    if (t0 == 0x41 && t1 == 0x15)
        return Terminal_Kind::Kalvor;
    if (t0 == 0x41 && t1 == 0x30 && t2 == 0x11)
        return Terminal_Kind::Kalvor_1;
    if (t0 == 0x41 && t1 == 0x30 && t2 == 0x23)
        return Terminal_Kind::Ambiro;
    return Terminal_Kind::Sensor;
}

// Byte of the filter switches of versions 6, 9, 10 and 98.
quint8 Filter_Control(const st_Script_Info &s)
{
    // The channel mask takes the upper four bits and the switches the lower four. Channels 1 and 3
    // (mask 5) with the type and address filters on give 5 * 16 + 8 + 4 = 92, which is 0x5C.
    // Decode_Record takes the byte apart the same way.
    int value = s.Filter_Number_Channel * 16;
    if (s.Filter_By_Type)
        value += 8;
    if (s.Filter_By_Address)
        value += 4;
    if (s.Filter_By_Date)
        value += 2;
    if (s.Filter_By_Time)
        value += 1;
    return quint8(value);
}

// Writes exactly count bytes, whatever the length of the list: value() gives 0 past the end, so a
// short list is padded with zeros and the fields behind it keep their offsets.
void Append_List(QByteArray &out, const QList<quint8> &list, int count)
{
    for (int i = 0; i < count; ++i)
        out.append(char(list.value(i)));
}

} // namespace

// Relies on the length table alone, so a new version becomes known as soon as Record_Length has a
// case for it.
bool Full_Info_About_Script::Is_Known_Version(int version)
{
    return Record_Length(version) != 0;
}

// Lengths are the sums of the fields Encode_Record writes. Version 6 has 7 single bytes, 4 + 4 of
// date and time, 3 of type and 4 of addresses, 22 in all; version 9 has 8 address bytes and so 26.
// The others come to 6 + 6 + 2 + 8 + 3 + 8 = 33. Zero marks an unknown version.
int Full_Info_About_Script::Record_Length(int version)
{
    switch (version) {
    case Version_6:
        return 22;
    case Version_9:
        return 26;
    case Version_98:
    case Version_10:
    case Version_101:
        return 33;
    default:
        return 0;
    }
}

Full_Info_About_Script::Full_Info_About_Script(QSharedPointer<Device_Outputs_Model> devices)
    : QObject(nullptr)
    , List_Mode(new QList<script_option>)
    , List_Duration(new QList<script_option>)
    , List_Delay(new QList<script_option>)
    , List_State_Channel(new QList<script_option>)
    , List_State_Sensor(new QList<script_option>)
    , List_State_Kalvor(new QList<script_option>)
    , List_State_Kalvor_1(new QList<script_option>)
    , List_State_Ambiro(new QList<script_option>)
    , List_State_Counter(new QList<script_option>)
    , List_State_Pinvel(new QList<script_option>)
    , List_State_GF6_Switcher(new QList<script_option>)
    , List_State_GF6_Button(new QList<script_option>)
    , List_State_GZF(new QList<script_option>)
    , List_State_Other(new QList<script_option>)
    , List_State_Terminal_1(new QList<script_option>)
    , List_State_Terminal_2(new QList<script_option>)
    , Devices(std::move(devices))
{
    // Must come before Update_List_Scripts, which builds tooltips from these tables; with empty
    // tables the mode, duration and delay would be missing there.
    Fill_Option_Lists();
    for (int k = 0; k < Count_Scripts; ++k) {
        // The record has to be held by its shared pointer before the items are made, since each
        // item takes a weak reference from that pointer.
        QSharedPointer<st_Script_Info> script(new st_Script_Info);
        // Index equals the place in Scripts, which Get_Script depends on when it looks a record up
        // by position.
        script->Index = quint8(k);
        // Placed into the main view's lists later; the list widget then owns them.
        script->Item_All_Scripts = new Script_List_Item(script, &st_Script_Info::Item_All_Scripts);
        script->Item_Activated_Scripts = new Script_List_Item(script, &st_Script_Info::Item_Activated_Scripts);
        Scripts.append(script);
    }
    Update_List_Scripts();
    Comment.clear();
}

Full_Info_About_Script::~Full_Info_About_Script()
{
    // Items a list widget has taken are its own; without a view nobody else frees them.
    for (const auto &script : qAsConst(Scripts)) {
        // The loop runs over copies of the two pointers, so it isn't disturbed when deleting an
        // item sets the record's field to null. An item that a list widget has already deleted
        // left null behind and is skipped.
        for (QListWidgetItem *item : {script->Item_All_Scripts, script->Item_Activated_Scripts}) {
            if (item && !item->listWidget())
                delete item; // clears the record's pointer
        }
    }
}

// Fills the tables that turn record values into texts and colours. Codes are the values found in
// the binary record, so changing one changes the meaning of stored scripts. It appends without
// clearing, so a second call would double the entries.
void Full_Info_About_Script::Fill_Option_Lists()
{
    *List_Mode << Option(0, tr("Deactivation"))
               << Option(1, tr("Activation"), Colour_Green_Translucent)
               << Option(2, tr("Pulsation (period of 2 sec.)"), Colour_Yellow_Translucent)
               << Option(3, tr("Pulsation (period of 1 sec.)"), Colour_Yellow_Translucent)
               << Option(6, tr("Trigger"), Colour_Orange_Translucent)
               << Option(7, tr("Disable relay activation"), Colour_Red_Translucent, Colour_White);

    *List_Duration << Option(0, tr("No limit"));
    // Durations fill the codes 0 to 31 without a gap, which is just what the five duration bits of
    // the record can hold. Code 0 is no limit and 1 is one second.
    List_Duration->append(Option(1, QStringLiteral("1 ") + tr("second")));
    const char *const seconds[] = {"2 ", "3 ", "4 ", "5 ", "6 ", "7 ", "8 ", "9 ", "10 ", "20 ", "30 ", "40 ", "50 ", "60 "};
    // The 14 entries for seconds take codes 2 to 15: "2 " is 2, "10 " is 10, "20 " is 11 and "60 "
    // is 15. A new entry in the middle would shift the codes of all that follow.
    quint8 code = 2;
    for (const char *number : seconds) {
        // The text with a trailing space is a separate translation key. Codes 2 to 4 stand for 2
        // to 4 seconds, so a language such as Russian can use one word form there and another from
        // 5 on.
        List_Duration->append(Option(code, QLatin1String(number) + (code <= 4 ? tr("seconds") : tr("seconds "))));
        ++code;
    }
    const char *const minutes[] = {"2 ", "3 ", "4 ", "5 ", "6 ", "7 ", "8 ", "9 ", "10 ", "20 ", "30 ", "40 ", "50 ", "60 ", "70 ", "80 "};
    // The code runs on from the seconds: 2 minutes is 16, 4 minutes is 18, the last one with the
    // first word form, and 80 minutes is 31.
    for (const char *number : minutes) {
        List_Duration->append(Option(code, QLatin1String(number) + (code <= 18 ? tr("minutes") : tr("minutes "))));
        ++code;
    }

    *List_Delay << Option(0, tr("No delay"))
                << Option(1, QStringLiteral("5 ") + tr("seconds "))
                << Option(2, QStringLiteral("10 ") + tr("seconds "))
                << Option(3, QStringLiteral("30 ") + tr("seconds "))
                << Option(4, QStringLiteral("60 ") + tr("seconds "))
                << Option(5, QStringLiteral("2 ") + tr("minutes"))
                << Option(6, QStringLiteral("5 ") + tr("minutes "))
                << Option(7, QStringLiteral("10 ") + tr("minutes "));

    *List_State_Sensor << Option(0, tr("Norm"), Colour_Green_Translucent)
                       << Option(1, tr("Alarm (fire)"), Colour_Red_Translucent, Colour_White)
                       << Option(2, tr("Short"), Colour_Yellow_Translucent)
                       << Option(3, tr("Break"), Colour_Yellow_Translucent);

    // The braces copy the pointers, not the lists, so the entries reach the member tables. The
    // three tables start out equal but stay separate objects.
    for (const Script_Option_List &list : {List_State_Kalvor, List_State_Kalvor_1, List_State_Ambiro}) {
        *list << Option(0, tr("Norm"), Colour_Green_Translucent)
              << Option(1, tr("Upper alarm"), Colour_Red_Translucent, Colour_White)
              << Option(2, tr("Lower alarm"), Colour_Red_Translucent, Colour_White)
              << Option(3, tr("Detector reset"), Colour_Yellow_Translucent)
              << Option(4, tr("Fault"), Colour_Yellow_Translucent);
    }

    *List_State_Counter << Option(255, tr("Counter < Threshold 1"), Colour_White, Colour_Dark_Green)
                        << Option(255, tr("Counter >= Threshold 1"), Colour_White, Colour_Red)
                        << Option(255, tr("Counter < Threshold 2"), Colour_White, Colour_Dark_Green)
                        << Option(255, tr("Counter >= Threshold 2"), Colour_White, Colour_Red);

    *List_State_Pinvel << Option(0, tr("Norm"), Colour_Green_Translucent)
                       << Option(1, tr("Upper alarm"), Colour_Red_Translucent, Colour_White)
                       << Option(2, tr("Lower alarm"), Colour_Red_Translucent, Colour_White)
                       << Option(3, tr("Fault"), Colour_Red_Translucent, Colour_White);

    *List_State_GF6_Switcher << Option(0, tr("Open")) << Option(1, tr("Closed"));

    *List_State_GF6_Button << Option(1, tr("Button 1")) << Option(2, tr("Button 2")) << Option(4, tr("Button 3"));

    *List_State_GZF << Option(1, tr("Button 1(ALARM)"), Colour_Rose, Colour_White)
                    << Option(2, tr("Button 2(ARM)"), Colour_Light_Green, Colour_Black)
                    << Option(4, tr("Button 3(DISARM)"), Colour_White, Colour_Black);

    *List_State_Terminal_1 << Option(0x40, tr("The case is opened"), Colour_Light_Yellow)
                           << Option(0x20, tr("Main power fault"), Colour_Light_Yellow)
                           << Option(0x10, tr("Backup power fault"), Colour_Light_Yellow)
                           << Option(0x08, tr("Disconnection"), Colour_Light_Yellow)
                           << Option(0x04, tr("In.\"S2\" (DNLZ) is open"), Colour_Light_Yellow)
                           << Option(0x02, tr("In.\"S1\" (DNLZ) is open"), Colour_Light_Yellow);

    // "Сonnection" starts with the Cyrillic Es (U+0421), as the translation file has it.
    *List_State_Terminal_2 << Option(0x40, tr("The case is closed"), Colour_Light_Green)
                           << Option(0x20, tr("Main power is Norm"), Colour_Light_Green)
                           << Option(0x10, tr("Backup power is Norm"), Colour_Light_Green)
                           << Option(0x08, tr("Сonnection"), Colour_Light_Green)
                           << Option(0x04, tr("In.\"S2\" (DNLZ) is close"), Colour_Light_Green)
                           << Option(0x02, tr("In.\"S1\" (DNLZ) is close"), Colour_Light_Green);

    // Code 255 is the record's value for a switched-off channel condition. The group entries added
    // below carry 255 too, so a search by code finds this first entry, and groups have to be told
    // apart by Group_Code.
    List_State_Channel->append(Option(255, tr("Not active"), Colour_Grey, Colour_White));
    const struct
    {
        const char *text;
        int group;
        Script_Option_List list;
    } groups[] = {
        {QT_TR_NOOP("State of the sensor channel"), 0x100, List_State_Sensor},
        {QT_TR_NOOP("State of the Kalvor-RK channel"), 0x200, List_State_Kalvor},
        {QT_TR_NOOP("State of the Ambiro-RK channel"), 0x400, List_State_Ambiro},
        {QT_TR_NOOP("State of the Kalvor-1-RK channel"), 0x300, List_State_Kalvor_1},
        {QT_TR_NOOP("State of the Tallyx-RK channel"), 0x500, List_State_Counter},
        {QT_TR_NOOP("State of the Pinvel-RK vers.1 analog channel"), 0x600, List_State_Pinvel},
        {QT_TR_NOOP("State of the GF6-RK(mode of switcher) channel"), 0x700, List_State_GF6_Switcher},
        {QT_TR_NOOP("State of the GF6-RK(mode of button) channel"), 0x800, List_State_GF6_Button},
        {QT_TR_NOOP("State of the GZF-RK channel"), 0x900, List_State_GZF},
        {QT_TR_NOOP("Other"), 0xF00, List_State_Other},
    };
    // Each group entry refers to a state table filled above through Sub_List, which shares the
    // table instead of copying it. QT_TR_NOOP only marks the text for translation; tr() looks it
    // up here, at run time.
    for (const auto &g : groups) {
        script_option option = Option(255, QStringLiteral("<") + tr(g.text) + QStringLiteral(">"));
        option.Sub_List = g.list;
        option.Group_Code = g.group;
        List_State_Channel->append(option);
    }
}

// Cuts the index to one byte and returns a null pointer when no record has that place, so callers
// must test the result. The cut means that -1 is looked up as 255 and 256 as 0.
QSharedPointer<st_Script_Info> Full_Info_About_Script::Get_Script(int index) const
{
    const int place = index & 0xFF;
    if (place >= Scripts.size())
        return {};
    return Scripts.at(place);
}

// Starts with Count_Scripts empty strings and puts each name at its record's Index, so the result
// has a fixed length and a position in it is a script number.
QStringList Full_Info_About_Script::Get_Names_Scripts() const
{
    QStringList names;
    for (int k = 0; k < Count_Scripts; ++k)
        names.append(QString());
    for (const auto &script : Scripts) {
        // An Index beyond the prepared list would make the write below run out of range.
        if (script->Index < Count_Scripts)
            names[script->Index] = script->Name;
    }
    return names;
}

// Cuts the comment into pieces of 32 characters, the last one shorter: 70 characters give 32, 32
// and 6. An empty comment gives an empty list.
QStringList Full_Info_About_Script::Get_Parts_Comment() const
{
    QStringList parts;
    QString rest = Comment;
    while (!rest.isEmpty()) {
        QString part = rest.left(32);
        // Line breaks are replaced after the cut, so the 32 characters count the comment's own
        // text, and a part with line breaks comes out longer than 32.
        part.replace(QLatin1String("\n"), QLatin1String("<br>"));
        parts.append(part);
        rest.remove(0, 32);
    }
    return parts;
}

// Finds the record that owns a list item, in whichever of the two lists it sits, and returns -1
// for an item that belongs to none.
int Full_Info_About_Script::Get_Index_Script_By_Item(const QListWidgetItem *item) const
{
    // A record whose item was deleted holds nullptr in that field, so without this test a null
    // item would match such a record.
    if (!item)
        return -1;
    for (const auto &script : Scripts) {
        if (script->Item_All_Scripts == item || script->Item_Activated_Scripts == item)
            return script->Index;
    }
    return -1;
}

// Puts every script back to its defaults, values and name alike, and then refreshes the items in
// both lists. Set_Data_Scripts uses it to clear the old state before import.
void Full_Info_About_Script::Update_List_Scripts()
{
    const QColor background(220, 220, 220, 150);
    for (const auto &script : qAsConst(Scripts)) {
        script->Reset_Values();
        script->Name = tr("Script");
        // Numbers are shown from 1 and padded to two characters, so that one-digit and two-digit
        // numbers line up: Index 0 is shown as " 1" and Index 9 as "10", each after a leading
        // space.
        const QString text = QStringLiteral(" %1. %2").arg(int(script->Index) + 1, 2).arg(script->Name);
        // Taken after the reset and the renaming, so the tooltip shows the defaults. Version_10
        // makes it include the tactic and calendar rows.
        const QString tip = Get_Description_Script(script->Index, Version_10);
        for (QListWidgetItem *item : {script->Item_All_Scripts, script->Item_Activated_Scripts}) {
            // The field is null once a list widget has deleted its item.
            if (!item)
                continue;
            item->setData(Qt::DisplayRole, text);
            item->setData(Qt::BackgroundRole, background);
            item->setData(Qt::ForegroundRole, QColor(Qt::black));
            item->setData(Qt::ToolTipRole, tip);
        }
    }
}

// Writes the record field by field in the order of its layout; Decode_Record reads the same
// positions. An unknown version gives an empty array. The layouts of versions 6 and 9 have no
// place for the tactic or the second terminal byte, so these are not written there.
QByteArray Full_Info_About_Script::Encode_Record(const st_Script_Info &s, int version)
{
    QByteArray out;
    const quint8 mode = s.Mode_Value & 7;
    // The tactic shares a byte with the mode, as bit 3 above the three mode bits: mode 1 with
    // tactic 1 gives 9.
    const quint8 mode_tactic = quint8(mode + ((s.Tactic_Value & 1) ? 8 : 0));
    // Delay takes the low three bits and duration the five above. Duration code 4 with delay code
    // 3 gives 4 * 8 + 3 = 35, which is 0x23. A duration above 31 would lose its upper bits in the
    // cast.
    const quint8 duration_delay = quint8((s.Delay_Value & 7) + s.Duration_Value * 8);
    switch (version) {
    case Version_6:
    case Version_9:
        out.append(char(s.Index));
        out.append(char(mode));
        out.append(char(duration_delay));
        out.append(char(s.State_Channel_Value));
        out.append(char(s.State_Terminal_Value_1));
        out.append(char(Filter_Control(s)));
        out.append(char(s.Filter_By_DayOfWeek));
        Append_List(out, s.Filter_DateTime_Start_Value, 4);
        Append_List(out, s.Filter_DateTime_End_Value, 4);
        Append_List(out, s.Filter_Type_Value, 3);
        // The address mask is the only difference between these two layouts: 4 bytes for version
        // 6, 8 for version 9.
        Append_List(out, s.Filter_Address_Value, version == Version_6 ? 4 : 8);
        break;
    case Version_10:
    case Version_98:
    case Version_101:
        out.append(char(s.Index));
        out.append(char(mode_tactic));
        out.append(char(duration_delay));
        out.append(char(s.State_Channel_Value));
        out.append(char(s.State_Terminal_Value_1));
        out.append(char(s.State_Terminal_Value_2));
        // These reserved bytes fill offsets 6 to 11 and put the filter switches at offset 12,
        // where the decoder looks for them.
        out.append(QByteArray(6, '\0'));
        if (version == Version_101) {
            // This block has no calendar: date, time and weekday bytes stay reserved.
            out.append(char(quint8(s.Filter_Number_Channel * 16 + (s.Filter_By_Type ? 8 : 0)
                                   + (s.Filter_By_Address ? 4 : 0))));
            // One weekday byte and twice four bytes of date and time, written as zeros, so the
            // type still starts at offset 22 as in versions 10 and 98.
            out.append(QByteArray(9, '\0'));
        } else {
            out.append(char(Filter_Control(s)));
            out.append(char(s.Filter_By_DayOfWeek));
            Append_List(out, s.Filter_DateTime_Start_Value, 4);
            Append_List(out, s.Filter_DateTime_End_Value, 4);
        }
        Append_List(out, s.Filter_Type_Value, 3);
        Append_List(out, s.Filter_Address_Value, 8);
        break;
    default:
        break;
    }
    return out;
}

// Unpacks a record into s. An unknown version or a short record returns false before s is touched;
// bytes beyond the layout's length are ignored. Byte 0, the script number, is left to the caller.
// Fields that the layout lacks keep their old values, such as the tactic in version 9 or the last
// four address bytes in version 6, so s should hold defaults beforehand.
bool Full_Info_About_Script::Decode_Record(const QByteArray &record, int version, st_Script_Info &s)
{
    const int length = Record_Length(version);
    if (length == 0 || record.size() < length)
        return false;
    const auto b = [&record](int n) { return quint8(record.at(n)); };

    s.Mode_Value = b(1) & 7;
    // Reverses the packing of the encoder: 0x23 is 35, so 35 >> 3 gives duration 4 and 35 & 7
    // gives delay 3.
    s.Duration_Value = b(2) >> 3;
    s.Delay_Value = b(2) & 7;
    s.State_Channel_Value = b(3);
    s.State_Terminal_Value_1 = b(4);

    const bool old_layout = version == Version_6 || version == Version_9;
    if (!old_layout) {
        s.Tactic_Value = (b(1) >> 3) & 1;
        s.State_Terminal_Value_2 = b(5);
    }
    // The switches sit at offset 5 in the short layouts. The longer ones have the second terminal
    // byte and six reserved bytes ahead of them, hence 12.
    const int control = old_layout ? 5 : 12;
    s.Filter_Number_Channel = b(control) >> 4;
    s.Filter_By_Type = b(control) & 0x08;
    s.Filter_By_Address = b(control) & 0x04;
    // Version_101 has zeros in place of a calendar, so its calendar fields are not read and keep
    // what the caller set.
    if (version != Version_101) {
        s.Filter_By_Date = b(control) & 0x02;
        s.Filter_By_Time = b(control) & 0x01;
        s.Filter_By_DayOfWeek = b(control + 1);
        const int start = control + 2;
        // In order minutes, hours, day and month, two decimal digits packed as hex digits. Each
        // mask leaves just enough bits for the largest value: 0x59 fits in 0x7F, 0x23 and 0x31 in
        // 0x3F, and 0x12 in 0x1F.
        const quint8 masks[4] = {0x7F, 0x3F, 0x3F, 0x1F};
        for (int i = 0; i < 4; ++i) {
            // Assigning by index doesn't grow a QList, so both lists must already hold four
            // entries; the same goes for three type bytes and up to eight address bytes below.
            s.Filter_DateTime_Start_Value[i] = b(start + i) & masks[i];
            s.Filter_DateTime_End_Value[i] = b(start + 4 + i) & masks[i];
        }
    }
    const int type = old_layout ? 15 : 22;
    for (int i = 0; i < 3; ++i)
        s.Filter_Type_Value[i] = b(type + i);
    const int address = old_layout ? 18 : 25;
    const int count = version == Version_6 ? 4 : 8;
    for (int i = 0; i < count; ++i)
        s.Filter_Address_Value[i] = b(address + i);
    return true;
}

// Returns the encoded bytes together with a text that labels them field by field. A null script or
// an unknown version gives an empty pair. The labels have to follow the order in which
// Encode_Record writes, because the bytes are taken one after another without any check of the
// field.
QPair<QByteArray, QString> Full_Info_About_Script::Get_Dump_Script(const QSharedPointer<st_Script_Info> &script,
                                                                   int version) const
{
    if (!script || !Is_Known_Version(version))
        return {};
    const QByteArray bytes = Encode_Record(*script, version);
    int next = 0;
    // Each call takes the next n bytes of the record in order.
    const auto take = [&bytes, &next](int n) {
        const QString text = corvalde::toHexText(bytes.mid(next, n), QStringLiteral("-"));
        next += n;
        return QStringLiteral("[") + text + QStringLiteral("]");
    };

    QString dump;
    const bool old_layout = version == Version_6 || version == Version_9;
    if (old_layout) {
        dump += version == Version_6 ? QStringLiteral("Данные Сценария (для v.6 и ниже)\n\n")
                                     : QStringLiteral("Данные Сценария (для v.9)\n\n");
        dump += take(1) + QStringLiteral(" - Индекс сценария\n");
        dump += take(1) + QStringLiteral(" - Режим\n");
        dump += take(1) + QStringLiteral(" - Длительность и задержка\n");
        dump += take(1) + QStringLiteral(" - Активация по состоянию канала\n");
        dump += take(1) + QStringLiteral(" - Активация по состоянию ОУ (1)\n");
        dump += take(1) + QStringLiteral(" - Управление фильтрами\n");
        dump += take(1) + QStringLiteral(" - Фильтр по дням недели\n");
        dump += take(4) + QStringLiteral(" - Фильтр по дате/времени(начало) (mm-hh-dd-MM)\n");
        dump += take(4) + QStringLiteral(" - Фильтр по дате/времени(конец) (mm-hh-dd-MM)\n");
        dump += take(3) + QStringLiteral(" - Фильтр по типу ОУ (тип/класс-версия-характеристика)\n");
        dump += take(version == Version_6 ? 4 : 8) + QStringLiteral(" - Фильтр по адресам ОУ\n");
    } else {
        if (version == Version_98)
            dump += QStringLiteral("Данные Сценария (для v.9.8)\n\n");
        else if (version == Version_10)
            dump += QStringLiteral("Данные Сценария (для v.10)\n\n");
        else
            dump += QStringLiteral("Данные Сценария (для К-7Т v.1)\n\n");
        dump += take(1) + QStringLiteral(" - Индекс сценария\n");
        dump += take(1) + QStringLiteral(" - Режим и тактика\n");
        dump += take(1) + QStringLiteral(" - Длительность и задержка\n");
        dump += take(1) + QStringLiteral(" - Активация по состоянию канала\n");
        dump += take(1) + QStringLiteral(" - Активация по состоянию ОУ (1)\n");
        dump += take(1) + QStringLiteral(" - Активация по состоянию ОУ (2)\n");
        // The reserved bytes are printed as fixed text, so the position has to be moved past them
        // by hand; otherwise each later label would stand beside the wrong bytes.
        next += 6;
        dump += QStringLiteral("[00-00-00-00-00-00] - Резерв\n");
        dump += take(1) + QStringLiteral(" - Управление фильтрами\n");
        if (version == Version_101) {
            // Skips the weekday byte and both date and time blocks, from offset 13 to the type at
            // 22.
            next += 9;
            dump += QStringLiteral("[00] - Резерв\n");
            dump += QStringLiteral("[00-00-00-00] - Резерв\n");
            dump += QStringLiteral("[00-00-00-00] - Резерв\n");
        } else {
            dump += take(1) + QStringLiteral(" - Фильтр по дням недели\n");
            dump += take(4) + QStringLiteral(" - Фильтр по дате/времени(начало) (mm-hh-dd-MM)\n");
            dump += take(4) + QStringLiteral(" - Фильтр по дате/времени(конец) (mm-hh-dd-MM)\n");
        }
        dump += take(3) + QStringLiteral(" - Фильтр по типу ОУ (тип/класс-версия-характеристика)\n");
        dump += take(8) + QStringLiteral(" - Фильтр по адресам ОУ\n");
    }
    // The whole record follows once more in one piece, without labels.
    dump += QStringLiteral("\n") + corvalde::toHexText(bytes, QStringLiteral("-"));
    return qMakePair(bytes, dump);
}

// Gives one pair for each script in the order of Scripts, so a position in the result is the
// script's number counted from 0. For an unknown version the pairs are still there, but empty.
QList<QPair<QByteArray, QString>> Full_Info_About_Script::Get_Data_Scripts(int version) const
{
    QList<QPair<QByteArray, QString>> data;
    for (const auto &script : Scripts)
        data.append(Get_Dump_Script(script, version));
    return data;
}

// Replaces all scripts with the given records and returns messages for those that could not be
// used. The reset comes before the version check, so scripts without a record end up at their
// defaults, and an unknown version leaves all of them there with no message.
QStringList Full_Info_About_Script::Set_Data_Scripts(const QList<QByteArray> &records, int version)
{
    Update_List_Scripts();
    QStringList messages;
    if (!Is_Known_Version(version))
        return messages;
    quint8 incomplete = 0;
    quint8 unknown = 0;
    const int length = Record_Length(version);
    for (const QByteArray &record : records) {
        // Checked before byte 0 is read, since at() needs that byte to exist. A longer record is
        // accepted.
        if (record.size() < length) {
            ++incomplete;
            continue;
        }
        // Byte 0 chooses the script, so records may come in any order. A number beyond the last
        // script gives null and is counted as unknown.
        const auto script = Get_Script(quint8(record.at(0)));
        if (!script) {
            ++unknown;
            continue;
        }
        // A later record of the same number overwrites an earlier one: start from defaults.
        const QString name = script->Name;
        // A record carries no name, so the name is saved around the reset.
        script->Reset_Values();
        script->Name = name;
        // The result can be ignored here: version and length, the two reasons for a failure, were
        // checked above.
        Decode_Record(record, version, *script);
    }
    if (incomplete != 0)
        messages.append(tr("Error getting script info (Count of incomplete data = ") + QString::number(incomplete)
                        + QStringLiteral(")"));
    if (unknown != 0)
        messages.append(tr("Error getting script info (Count of unknown script indexes = ") + QString::number(unknown)
                        + QStringLiteral(")"));
    return messages;
}

// The month is packed decimal: October is 0x10, not 0x0A. Values that are no such month, 0x0A or 0
// among them, are shown as a marked hex number instead of a name.
QString Full_Info_About_Script::Get_Month_Name(quint8 month)
{
    switch (month) {
    case 0x01: return tr("January");
    case 0x02: return tr("February");
    case 0x03: return tr("March");
    case 0x04: return tr("April");
    case 0x05: return tr("May");
    case 0x06: return tr("June");
    case 0x07: return tr("July");
    case 0x08: return tr("August");
    case 0x09: return tr("September");
    case 0x10: return tr("October");
    case 0x11: return tr("November");
    case 0x12: return tr("December");
    default: return QStringLiteral("?0x%1?").arg(corvalde::hexByte(month));
    }
}

// Builds the value cells for the channel state; the caller adds the closing row tag. The same byte
// reads differently by device type: 1 is "Alarm (fire)" for a sensor, "Upper alarm" for Kalvor and
// "Closed" for the GF6 switcher. A value that the table doesn't name is shown raw.
QString Full_Info_About_Script::Channel_State_Cells(const st_Script_Info &s) const
{
    const quint8 value = s.State_Channel_Value;
    const Terminal_Kind kind = Kind_Of(s);
    if (kind == Terminal_Kind::Sensor) {
        const script_option *option = Find_Option(List_State_Sensor, value);
        return option ? Coloured(*option) : Raw_Cell.arg(corvalde::hexByte(value));
    }

    QString label;
    Script_Option_List list;
    switch (kind) {
    case Terminal_Kind::Counter: label = tr("&#60; State of Tallyx-RK &#62;"); list = List_State_Counter; break;
    case Terminal_Kind::Pinvel: label = tr("&#60; State of Pinvel-RK vers.1 &#62;"); list = List_State_Pinvel; break;
    case Terminal_Kind::GF6_Switcher: label = tr("&#60; State of GF6-RK(Switcher) &#62;"); list = List_State_GF6_Switcher; break;
    case Terminal_Kind::GF6_Button: label = tr("&#60; State of GF6-RK(Button) &#62;"); list = List_State_GF6_Button; break;
    case Terminal_Kind::GZF: label = tr("&#60; State of GZF-RK &#62;"); list = List_State_GZF; break;
    case Terminal_Kind::Kalvor: label = tr("&#60; State of Kalvor-RK &#62;"); list = List_State_Kalvor; break;
    case Terminal_Kind::Kalvor_1: label = tr("&#60; State of Kalvor-1-RK &#62;"); list = List_State_Kalvor_1; break;
    case Terminal_Kind::Ambiro: label = tr("&#60; State of Ambiro-RK &#62;"); list = List_State_Ambiro; break;
    case Terminal_Kind::Sensor: break;
    }

    // The group label stands in the first value cell, and the states follow in rows of their own
    // beneath it.
    QString html = Left_Cell.arg(label) + Continuation;
    switch (kind) {
    case Terminal_Kind::GF6_Button:
    case Terminal_Kind::GZF:
        // For buttons, bits 0 to 2 are the three buttons and bit 7 is a long press. The four bits
        // between have no meaning here, so a value using them, such as 0x09, is shown raw as a
        // whole.
        if (value & 0x78)
            return html + Raw_Cell.arg(corvalde::hexByte(value));
        html += Plain_Cell_1.arg((value & 0x80) ? tr("Long press") : tr("Short press"));
        // The codes are bits, so several buttons can be listed: 0x83 gives a long press with
        // buttons 1 and 2.
        for (const script_option &option : qAsConst(*list)) {
            if (value & option.Code)
                html += Continuation + Coloured(option);
        }
        return html;
    case Terminal_Kind::Counter:
        // Four states: 0 to 4 are read by their two low bits, anything above is raw.
        if (value > list->size())
            return html + Raw_Cell.arg(corvalde::hexByte(value));
        // Chosen by position, because all four entries share code 255: places 0 and 1 belong to
        // threshold 1, places 2 and 3 to threshold 2. Value 1 therefore reads as at or above
        // threshold 1 and below threshold 2.
        html += Counter(list->at((value & 1) ? 1 : 0));
        html += Continuation;
        html += Counter(list->at((value & 2) ? 3 : 2));
        return html;
    default: {
        const script_option *option = Find_Option(list, value);
        return html + (option ? Coloured(*option) : Raw_Cell.arg(corvalde::hexByte(value)));
    }
    }
}

// Lists a coloured cell for each named bit of the two terminal bytes, first the fault states, then
// the normal ones. Named bits win over unnamed ones: 0x41 in the first byte shows just "The case
// is opened", and bit 0 is not mentioned.
QString Full_Info_About_Script::Terminal_Cells(const st_Script_Info &s) const
{
    QString html;
    bool first = true;
    // Both calls share html and first, so the row break is placed between cells even where the
    // second list follows the first, and never ahead of the first cell.
    const auto add = [&](const Script_Option_List &list, quint8 bits) {
        for (const script_option &option : qAsConst(*list)) {
            if (!(bits & option.Code))
                continue;
            if (!first)
                html += Continuation;
            first = false;
            html += Coloured(option);
        }
    };
    add(List_State_Terminal_1, s.State_Terminal_Value_1);
    add(List_State_Terminal_2, s.State_Terminal_Value_2);
    if (!first)
        return html;
    // Reached when no named bit is set. Bytes that are still not zero, for example 0x01, hold only
    // unnamed bits, and both are shown raw rather than as disabled.
    if (s.State_Terminal_Value_1 != 0 || s.State_Terminal_Value_2 != 0)
        return QStringLiteral("<td style=\"background-color:rgb(255,100,0); color:white; padding-left:5px; padding-right:5px;\"><b>0x%1 0x%2</b></td>")
            .arg(corvalde::hexByte(s.State_Terminal_Value_1), corvalde::hexByte(s.State_Terminal_Value_2));
    return Grey_Cell.arg(tr("Disabled"));
}

// Describes weekday, date and time limits in one table row that may go on over several lines. The
// caller closes it.
QString Full_Info_About_Script::Calendar_Row(const st_Script_Info &s) const
{
    // If neither a channel nor a terminal state starts the script, the calendar is itself the
    // trigger, and the heading says so; otherwise it only narrows the other conditions.
    const bool by_state = s.State_Channel_Value != 255 || s.State_Terminal_Value_1 != 0 || s.State_Terminal_Value_2 != 0;
    QString html = Row_Head.arg(by_state ? tr("Filter by calendar") : tr("Activation by calendar"));
    if (!s.Filter_By_Time && !s.Filter_By_Date && s.Filter_By_DayOfWeek == 0)
        return html + Grey_Cell.arg(tr("Disabled "));

    QString days;
    // An empty weekday mask together with a date or time limit means no limit on the day, hence
    // "Daily" and not an empty list.
    if (s.Filter_By_DayOfWeek == 0) {
        days = tr("Daily");
    } else {
        // Sunday is bit 0 but stands last, so the text runs from Monday to Sunday: mask 0x41 gives
        // "SAT, SUN".
        const struct
        {
            int bit;
            const char *name;
        } names[] = {{1, QT_TR_NOOP("MON")}, {2, QT_TR_NOOP("TUE")}, {3, QT_TR_NOOP("WED")}, {4, QT_TR_NOOP("THU")},
                     {5, QT_TR_NOOP("FRI")}, {6, QT_TR_NOOP("SAT")}, {0, QT_TR_NOOP("SUN")}};
        QStringList set;
        for (const auto &n : names) {
            if (s.Filter_By_DayOfWeek & (1 << n.bit))
                set << tr(n.name);
        }
        // Bit 7 belongs to no weekday. It's made visible, so a mask of 0x80 alone doesn't leave
        // the cell empty.
        if (s.Filter_By_DayOfWeek & 0x80)
            set << QStringLiteral("???");
        days = set.join(QStringLiteral(", "));
    }
    html += Left_Cell.arg(days);

    const QList<quint8> &start = s.Filter_DateTime_Start_Value;
    const QList<quint8> &end = s.Filter_DateTime_End_Value;
    if (s.Filter_By_Date) {
        html += Continuation;
        // Packed decimal read as hex gives the decimal digits: 0x15 prints as 15 and 0x05 as 5.
        // Day and month are entries 2 and 3.
        html += QStringLiteral("<td align=left><b>%1 %2 %3 %4 %5 %6</b></td>")
                    .arg(tr("from"), QString::number(start.value(2), 16), Get_Month_Name(start.value(3)), tr("to"),
                         QString::number(end.value(2), 16), Get_Month_Name(end.value(3)));
    }
    if (s.Filter_By_Time) {
        html += Continuation;
        // Entry 0 holds the minutes and entry 1 the hours, so they are taken in reverse to print
        // hours first.
        html += QStringLiteral("<td align=left><b>%1 %2:%3 %4 %5:%6</b></td>")
                    .arg(tr("from"), corvalde::hexByte(start.value(1)), corvalde::hexByte(start.value(0)), tr("to"), corvalde::hexByte(end.value(1)),
                         corvalde::hexByte(end.value(0)));
    }
    return html;
}

// Turns the address mask into a list of numbers. The versions count differently: in the longer
// layouts bit 0 is the block itself and bit n is address n, while in versions 6 and 9 bit n is
// address n + 1 and the highest bit is the block. A first byte of 0x03 thus reads "DNLZ; 1; " in
// version 10 but "1; 2; " in version 9.
QString Full_Info_About_Script::Address_Cell(const st_Script_Info &s, int version) const
{
    if (!s.Filter_By_Address)
        return Grey_Cell.arg(tr("Any address"));
    QString text;
    const QString block = tr("DNLZ") + QStringLiteral("; ");
    if (version == Version_10 || version == Version_98 || version == Version_101) {
        for (int i = 0; i < 8; ++i) {
            for (int j = 0; j < 8; ++j) {
                if (!(s.Filter_Address_Value.value(i) & (1 << j)))
                    continue;
                const int number = 8 * i + j;
                text += number == 0 ? block : QStringLiteral("%1; ").arg(number);
            }
        }
    } else if (version == Version_9 || version == Version_6) {
        const int bytes = version == Version_9 ? 8 : 4;
        const int own = version == Version_9 ? 64 : 32;
        for (int i = 0; i < bytes; ++i) {
            for (int j = 0; j < 8; ++j) {
                if (!(s.Filter_Address_Value.value(i) & (1 << j)))
                    continue;
                const int number = 8 * i + j + 1;
                // The block's bit is the last one visited, number 64 or 32, so it's put in front
                // to stand first, as in the longer layouts.
                if (number == own)
                    text.prepend(block);
                else
                    text += QStringLiteral("%1; ").arg(number);
            }
        }
    }
    // The filter is switched on, but no bit was set or the version has no known numbering.
    if (text.isEmpty())
        text = tr("Addresses not set");
    return Left_Cell.arg(text);
}

// Shows the device type by its catalogue name with the three bytes behind it, or the bytes alone
// if there is no catalogue, no match or no name.
QString Full_Info_About_Script::Type_Cell(const st_Script_Info &s) const
{
    if (!s.Filter_By_Type)
        return Grey_Cell.arg(tr("Any type "));
    const quint8 t0 = s.Filter_Type_Value.value(0);
    const quint8 t1 = s.Filter_Type_Value.value(1);
    const quint8 t2 = s.Filter_Type_Value.value(2);
    if (Devices) {
        const QList<Description_Of_Device> catalogue = Devices->Get_List_Devices();
        for (const Description_Of_Device &entry : catalogue) {
            // The first byte joins class and version: class 4, version 1 is 0x41. All three bytes
            // must agree.
            if (quint8(entry.Class * 16 + entry.Version) == t0 && entry.Type == t1 && entry.Characteristic == t2) {
                if (entry.Name.isEmpty())
                    break;
                return QStringLiteral("<td align=left><b>%1 (0x%2 0x%3 0x%4)</b></td>")
                    .arg(entry.Name, corvalde::hexByte(t0), corvalde::hexByte(t1), corvalde::hexByte(t2));
            }
        }
    }
    return QStringLiteral("<td align=left><b>0x%1 0x%2 0x%3</b></td>").arg(corvalde::hexByte(t0), corvalde::hexByte(t1), corvalde::hexByte(t2));
}

QString Full_Info_About_Script::Get_Description_Script(int index, int version) const
{
    const auto script = Get_Script(index);
    if (!script)
        return QStringLiteral("???");
    const st_Script_Info &s = *script;

    QString html;
    html += Top_Rule;
    html += Title.arg(tr("Script"), QString::number(int(s.Index) + 1), s.Name);
    html += Top_Rule;
    html += QStringLiteral("<table>");

    html += Row_Head.arg(tr("Mode"));
    // Mode values without a table entry, 4 and 5, leave the heading with no value cell.
    if (const script_option *mode = Find_Option(List_Mode, s.Mode_Value))
        html += Coloured(*mode);
    html += QStringLiteral("</tr>");

    // The layouts of versions 6 and 9 don't store a tactic, so the row is left out for them.
    if (version != Version_6 && version != Version_9) {
        html += Row_Head.arg(tr("Tactic"));
        html += Plain_Cell_1.arg((s.Tactic_Value & 1) ? tr("By event") : tr("By state"));
        html += QStringLiteral("</tr>");
    }

    html += Row_Head.arg(tr("Duration"));
    if (const script_option *duration = Find_Option(List_Duration, s.Duration_Value))
        html += Plain_Cell_2.arg(duration->Text);
    html += QStringLiteral("</tr>");

    html += Row_Head.arg(tr("Delay"));
    if (const script_option *delay = Find_Option(List_Delay, s.Delay_Value))
        html += Plain_Cell_2.arg(delay->Text);
    html += QStringLiteral("</tr></table>");

    html += Middle_Rule;
    html += QStringLiteral("<table>");

    html += Channel_Row_Head.arg(tr("Activation by channel's state"));
    // 255 means that the channel state isn't used. The channel numbers would say nothing then, so
    // their row is left out too.
    if (s.State_Channel_Value == 255) {
        html += Grey_Cell.arg(tr("Disabled"));
    } else {
        html += Channel_State_Cells(s);
        html += QStringLiteral("</tr>");
        html += Channel_Number_Row_Head.arg(tr("Number of channel"));
        QString channels;
        // The channel numbers come from a mask: 5 has bits 0 and 2 set and gives "1; 3; ".
        for (int k = 0; k < 4; ++k) {
            if (s.Filter_Number_Channel & (1 << k))
                channels += QStringLiteral("%1; ").arg(k + 1);
        }
        html += Plain_Cell_2.arg(channels);
    }
    // Closes whichever row is open: the state row if disabled, otherwise the row of channel
    // numbers.
    html += QStringLiteral("</tr>") + Separator_Row;

    html += Row_Head.arg(tr("Activation by terminal's status"));
    html += Terminal_Cells(s);
    html += QStringLiteral("</tr>") + Separator_Row;

    // The Version_101 record carries no calendar, so there is nothing to describe.
    if (version != Version_101) {
        html += Calendar_Row(s);
        html += QStringLiteral("</tr>") + Separator_Row;
    }

    html += Row_Head.arg(tr("Filter by terminal's addresses"));
    html += Address_Cell(s, version);
    html += QStringLiteral("</tr>") + Separator_Row;

    html += Row_Head.arg(tr("Filter by terminal's type"));
    html += Type_Cell(s);
    html += QStringLiteral("</tr>") + Separator_Row;

    html += QStringLiteral("</table>");
    return html;
}
