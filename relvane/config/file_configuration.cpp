/*
 * Writes the outputs of devices and the scripts to a text of "key=value" lines and reads them
 * back. Build_Lines() makes the text and Save_Configuration() stores it; on the way in, a "cfg"
 * file first passes through Convert_Cfg(), which rewrites the old keys to the present ones, and
 * then Configuration_Parser reads the groups. The parser writes script values straight into the
 * records it is handed, but only collects changes of outputs, which Apply_Actions() carries out
 * afterwards. Load_Configuration() uses this to refuse a file with any message, whereas
 * Parse_Configuration() keeps whatever could be read. Returned lists hold messages for the user;
 * an empty one means success.
 */
#include "relvane/config/file_configuration.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QRegularExpression>

#include <functional>
#include <optional>

#include "common/core/savefile.h"
#include "relvane/data/device_outputs_model.h"
#include "relvane/scripts/full_info_about_script.h"

Q_LOGGING_CATEGORY(lcFileConfiguration, "File_Configuration")

namespace {

// Compared with whole lines, by the parser and by Convert_Cfg() alike: keys stand before it, free
// text after it.
const QString Comment_Header = QStringLiteral("[Comment]");
const QString Line_End = QStringLiteral("\r\n");

// Decimal integer with an optional sign, nothing else (white space at the ends aside).
std::optional<qint64> To_Integer(const QString &text)
{
    const QString t = text.trimmed();
    int start = 0;
    if (!t.isEmpty() && (t.at(0) == QLatin1Char('+') || t.at(0) == QLatin1Char('-')))
        start = 1;
    // Refuses an empty text and a lone sign. Eighteen digits fit a qint64, whose largest value has
    // nineteen, so the conversion below cannot overflow.
    if (t.size() == start || t.size() - start > 18)
        return std::nullopt;
    for (int i = start; i < t.size(); ++i) {
        if (t.at(i) < QLatin1Char('0') || t.at(i) > QLatin1Char('9'))
            return std::nullopt;
    }
    bool ok = false;
    const qint64 value = t.toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

QString Value_Of(const QString &line)
{
    // The first '=' divides the line, so a value may hold more of them: "Name=a=b" gives "a=b".
    const int eq = line.indexOf(QLatin1Char('='));
    return eq < 0 ? QString() : line.mid(eq + 1).trimmed();
}

QString Byte_List(const QList<quint8> &list)
{
    // {1, 20} becomes "1; 20; ". The separator at the end does no harm on reading: Value_Of()
    // trims the blank and the split skips the empty part.
    QString text;
    for (quint8 value : list)
        text += QStringLiteral("%1; ").arg(value);
    return text;
}

// Address bitmap -> terminal numbers of the file, per script format version.
QString Address_List(const QList<quint8> &bitmap, int version)
{
    // The numbering differs by version: bit 2 of byte 1 is 10 where offset is 0 and 11 where it is
    // 1. With offset 1 the last bit would be 64 or 32, and that number is written as 0. An unknown
    // version gives an empty text.
    QString text;
    int bytes = 0;
    int offset = 0;
    int own = -1; // number written as 0
    switch (version) {
    case Full_Info_About_Script::Version_10:
    case Full_Info_About_Script::Version_98:
    case Full_Info_About_Script::Version_101:
        bytes = 8;
        break;
    case Full_Info_About_Script::Version_9:
        bytes = 8, offset = 1, own = 64;
        break;
    case Full_Info_About_Script::Version_6:
        bytes = 4, offset = 1, own = 32;
        break;
    default:
        return text;
    }
    for (int i = 0; i < bytes; ++i) {
        for (int j = 0; j < 8; ++j) {
            // value() gives 0 for a byte that is not there, so a short bitmap reads as clear bits.
            if (!(bitmap.value(i) & (1 << j)))
                continue;
            const int number = i * 8 + j + offset;
            text += QStringLiteral("%1; ").arg(number == own ? 0 : number);
        }
    }
    return text;
}

// Sets the bit of a terminal number read from a file; false when it has no place.
bool Put_Address(QList<quint8> &bitmap, qint64 number, int version)
{
    // Reverses the numbering of Address_List(); -1 stays when no branch finds a place for the
    // number.
    int bit = -1;
    if (version == Full_Info_About_Script::Version_10 || version == Full_Info_About_Script::Version_98
        || version == Full_Info_About_Script::Version_101) {
        if (number >= 0 && number <= 63)
            bit = int(number);
    } else if (number == 0) {
        // 0 is the written form of the highest terminal: 64 for Version_9, else 32, and so bit 63
        // or 31.
        bit = version == Full_Info_About_Script::Version_9 ? 63 : 31;
    } else if (number >= 1 && number <= 64) {
        bit = int(number) - 1;
    }
    if (bit < 0)
        return false;
    // Number 11 of Version_9 is bit 10, hence byte 1, mask 4. The list must already hold that
    // byte, because indexing does not extend it. Bits are only set here, so earlier ones stay.
    bitmap[bit / 8] = quint8(bitmap[bit / 8] | (1 << (bit % 8)));
    return true;
}

// Lines of one group ("Device[3]." or "Script[12].") in file order.
using Group_Index = QHash<QString, QStringList>;

// Sorts the lines by group once, so that looking up a key searches the lines of its own device or
// script and not the whole file.
struct Key_Lines
{
    QStringList lines;   // the lines before "[Comment]": the only ones that give values
    Group_Index devices; // prefix "Device[n]." -> its lines
    Group_Index scripts; // prefix "Script[n]." -> its lines

    explicit Key_Lines(const QStringList &all)
    {
        for (const QString &line : all) {
            // Stops at the comment: a line such as "Device[0].Name=" in the user's text must not
            // be taken for a value.
            if (line == Comment_Header)
                break;
            lines.append(line);
            for (auto *index : {&devices, &scripts}) {
                const QLatin1String head(index == &devices ? "Device[" : "Script[");
                if (!line.startsWith(head))
                    continue;
                // The first "]." closes the group number, so "Device[3].Output[1].Name=x" is filed
                // under "Device[3]." together with the other lines of that device.
                const int close = line.indexOf(QLatin1String("]."), head.size());
                if (close > 0)
                    (*index)[line.left(close + 2)].append(line);
            }
        }
    }
};

// The first line that starts with the key.
std::optional<QString> Find_Key(const QStringList &lines, const QString &key)
{
    for (const QString &line : lines) {
        if (line.startsWith(key))
            return Value_Of(line);
    }
    // A missing key gives none, while a key with nothing after '=' gives an empty string; callers
    // treat the two differently.
    return std::nullopt;
}

// Changes of outputs and devices found while parsing, applied later in this order.
struct Output_Action
{
    // The kind tells which fields count: text for Set_Name, flag for Set_Init_State and
    // Set_Return, number for Append_Script, and the device alone for Set_In_Use. It has no
    // default, so it must be set before an action is added to the list.
    enum Kind { Set_Name, Set_Init_State, Set_Return, Set_In_Use, Append_Script } kind;
    quint8 device = 0;
    quint8 output = 0;
    QString text;
    bool flag = false;
    quint8 number = 0;
};

// What one parse yields besides the script values, which are already in their records. The comment
// is none when the file has no header for it, which differs from an empty comment.
struct Parse_Result
{
    QStringList messages;
    QList<Output_Action> actions;
    std::optional<QString> comment;
};

// The lines of one group ("Device[3]." or "Script[12].") with its prefix: a key's
// value is that of the first of them that starts with prefix + key.
struct Config_Group
{
    // The prefix may reach deeper than the group: Parse_Output() pairs the lines of a whole device
    // with "Device[3].Output[1]." to read one output.
    const QStringList lines;
    const QString prefix;

    std::optional<QString> Value(const char *key) const { return Find_Key(lines, prefix + QLatin1String(key)); }
    // The value as a decimal integer; none when the key is missing or the value is no number.
    std::optional<qint64> Number(const char *key) const
    {
        const auto text = Value(key);
        return text ? To_Integer(*text) : std::nullopt;
    }
};

// Parses the lines group by group, in the order of the file's sections: the devices
// with their outputs, the scripts, the comment; the counts of bad values close the
// messages. Output changes are collected as actions; script values are written
// through script_at (slot -> record, null for no slot). from_reset: the outputs will
// be reset before the actions run, so their script lists start empty.
class Configuration_Parser
{
public:
    Configuration_Parser(const QStringList &all, const Device_Outputs_Model &devices, bool from_reset,
                         const std::function<st_Script_Info *(quint8)> &script_at, int version)
        : All(all), Keys(all), Devices(devices), From_Reset(from_reset), Script_At(script_at), Version(version)
    {
    }

    // The error counts become messages like the others, so a single bad value is enough to make
    // Load_Configuration() refuse the file.
    Parse_Result Parse()
    {
        Parse_Devices();
        Parse_Scripts();
        Parse_Comment();
        if (Configuration_Errors != 0)
            Result.messages << File_Configuration::tr("Count of configuration parameter errors = %1").arg(Configuration_Errors);
        if (Script_Errors > 0)
            Result.messages << File_Configuration::tr("Count of script parameter errors = %1").arg(Script_Errors);
        return Result;
    }

private:
    // A count of groups from its key line; none when missing, zero or above the limit.
    std::optional<qint64> Count_Of(const QString &key) const
    {
        // The key is sought among the lines before the comment. A value that is no number turns
        // into 0 and is refused with it.
        const auto value = Find_Key(Keys.lines, key);
        if (!value)
            return std::nullopt;
        const qint64 count = To_Integer(*value).value_or(0);
        if (count == 0 || count > File_Configuration::Max_Count_Groups)
            return std::nullopt;
        return count;
    }

    // Devices and outputs.
    void Parse_Devices()
    {
        const auto device_count = Count_Of(QStringLiteral("Count_Devices="));
        if (!device_count) {
            Result.messages << File_Configuration::tr("Configuration not found in configuration file");
            return;
        }
        // Groups are numbered from 0 without gaps. One that is absent or bad gives its own message
        // and the loop goes on, so the user sees the faults of all devices at once.
        for (qint64 i = 0; i < *device_count; ++i)
            Parse_Device(QString::number(i));
    }

    // Here n is the place of the group in the file, used for the prefix and the messages; the
    // device it describes is found by the Address value.
    void Parse_Device(const QString &n)
    {
        const QString prefix = QStringLiteral("Device[%1].").arg(n);
        const Config_Group group{Keys.devices.value(prefix), prefix};
        if (group.lines.isEmpty()) {
            Result.messages << File_Configuration::tr("Device №%1 not found in file configuration").arg(n);
            return;
        }
        const auto address_text = group.Value("Address=");
        if (!address_text) {
            Result.messages << File_Configuration::tr("Device address of №%1 not found in file configuration").arg(n);
            return;
        }
        const auto address = To_Integer(*address_text);
        const quint8 position = quint8(address.value_or(0));
        // The 0 put in above only stands in for an unreadable address: the first test refuses it,
        // so it is never taken for device 0.
        if (!address || !Devices.Get_Device(position)) {
            Result.messages << File_Configuration::tr("Device address of №%1 is invalid in file configuration").arg(n);
            return;
        }
        const auto outputs_text = group.Value("Count_Outputs=");
        // A missing count and an unreadable one both become 0 and share the message for an invalid
        // count.
        const qint64 output_count = outputs_text ? To_Integer(*outputs_text).value_or(0) : 0;
        if (output_count == 0 || output_count > File_Configuration::Max_Count_Groups) {
            Result.messages << File_Configuration::tr("Count of outputs of device №%1 is invalid in file configuration").arg(n);
            return;
        }
        for (qint64 j = 0; j < output_count; ++j)
            Parse_Output(group, n, position, QString::number(j));
    }

    // Output m of device n, whose group lies at position.
    void Parse_Output(const Config_Group &device, const QString &n, quint8 position, const QString &m)
    {
        // The output's keys lie among the lines of its device, so the same lines are searched with
        // a longer prefix.
        const Config_Group group{device.lines, device.prefix + QStringLiteral("Output[%1].").arg(m)};
        const auto index_text = group.Value("Index=");
        if (!index_text) {
            Result.messages << File_Configuration::tr("Output #%2 of device №%1 not found in file configuration").arg(n, m);
            return;
        }
        const auto index = To_Integer(*index_text);
        const quint8 output_index = quint8(index.value_or(0));
        // The Index value names the output, not m, which is only its place in the file. The
        // address of the device was checked by the caller.
        const auto output = Devices.Get_Output(position, output_index);
        if (!index || !output) {
            Result.messages << File_Configuration::tr("Index of output of #%2 of device №%1 is invalid in file configuration").arg(n, m);
            return;
        }
        // One action is filled and added again and again. The list takes a copy each time, so a
        // later change of kind or flag does not touch those already added.
        Output_Action action;
        action.device = position;
        action.output = output_index;

        // An empty name counts as given and will clear the present one; only a missing key is an
        // error.
        if (const auto name = group.Value("Name=")) {
            action.kind = Output_Action::Set_Name;
            action.text = *name;
            Result.actions << action;
        } else {
            ++Configuration_Errors;
        }

        // Only 1 switches the state on; another number means off and is no error, while a text
        // that is no number is one.
        if (const auto start_value = group.Number("StartState=")) {
            action.kind = Output_Action::Set_Init_State;
            action.flag = *start_value == 1;
            Result.actions << action;
        } else {
            ++Configuration_Errors;
        }

        if (const auto return_value = group.Number("Return_StartState=")) {
            action.kind = Output_Action::Set_Return;
            action.flag = *return_value == 1;
            Result.actions << action;
        } else {
            ++Configuration_Errors;
        }

        // The key must be there, but its value may be empty, as Build_Lines() writes it for an
        // output without scripts. Then nothing is added, and this output does not mark its device
        // as in use.
        const auto activated = group.Value("Activated_Scripts=");
        if (!activated) {
            ++Configuration_Errors;
            return;
        }
        if (!activated->isEmpty())
            Parse_Activated_Scripts(action, *activated, output->Activated_Scripts);
    }

    // The script numbers of an output ("0; 5; "), after those it already has
    // unless it is reset first.
    void Parse_Activated_Scripts(Output_Action action, const QString &numbers, const QList<quint8> &current)
    {
        // Added before the numbers are checked, so a list that is not empty marks the device as in
        // use even if each of its numbers is refused.
        action.kind = Output_Action::Set_In_Use;
        Result.actions << action;
        // Unique for each pair, as both are bytes: device 2, output 3 gives 515.
        const int slot = int(action.device) * 256 + action.output;
        // Seeded once for each output. If the file describes the same output twice, the second
        // group goes on from the list of the first, and repeated numbers are still found.
        if (!Assigned.contains(slot))
            Assigned.insert(slot, From_Reset ? QList<quint8>() : current);
        QList<quint8> &list = Assigned[slot];
        const QStringList parts = numbers.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (const QString &part : parts) {
            // For an output without scripts, "5; 5; 40" appends 5 once and counts two errors: one
            // for the repeat and one for the number beyond the last slot.
            const auto number = To_Integer(part);
            // Script numbers travel in one frame: 32 at most, each once.
            if (!number || *number < 0 || *number >= Full_Info_About_Script::Count_Scripts
                || list.contains(quint8(*number))) {
                ++Configuration_Errors;
                continue;
            }
            // Kept in step with the action added below, since the duplicate test looks at this
            // list and not at the output, which has not changed yet.
            list.append(quint8(*number));
            action.kind = Output_Action::Append_Script;
            action.number = quint8(*number);
            Result.actions << action;
        }
    }

    // Scripts.
    void Parse_Scripts()
    {
        const auto script_count = Count_Of(QStringLiteral("Count_Scripts="));
        if (!script_count) {
            Result.messages << File_Configuration::tr("Scripts not found in configuration file");
            return;
        }
        // As with devices, a bad script gives its message and the next ones are still read.
        for (qint64 i = 0; i < *script_count; ++i)
            Parse_Script(QString::number(i));
    }

    void Parse_Script(const QString &n)
    {
        const QString prefix = QStringLiteral("Script[%1].").arg(n);
        const Config_Group group{Keys.scripts.value(prefix), prefix};
        if (group.lines.isEmpty()) {
            Result.messages << File_Configuration::tr("Script №%1 not found in file configuration").arg(n);
            return;
        }
        const auto index_text = group.Value("Index=");
        if (!index_text) {
            Result.messages << File_Configuration::tr("Script index of №%1 not found in file configuration").arg(n);
            return;
        }
        const auto index = To_Integer(*index_text);
        // The record belongs to the caller and is written in place. Load_Configuration() hands out
        // fresh ones, Parse_Configuration() those of the live scripts, so a value changes there at
        // once.
        st_Script_Info *script = index ? Script_At(quint8(*index)) : nullptr;
        if (!script) {
            Result.messages << File_Configuration::tr("Script index of №%1 is invalid in file configuration").arg(n);
            return;
        }
        Parse_Script_Values(group, *script);
        Parse_Script_Lists(group, *script);
        Parse_Script_Addresses(group, *script);
    }

    // The name, the bytes, the filter flags and the days of the week.
    void Parse_Script_Values(const Config_Group &group, st_Script_Info &script)
    {
        // Here and below, a key that is missing counts as an error and leaves the member as it
        // was.
        if (const auto name = group.Value("Name="))
            script.Name = *name;
        else
            ++Script_Errors;

        // Pairs each key with the member it fills, so that one loop serves them all. A new byte
        // value needs a row here and a line in Build_Lines(), or files would not keep it.
        const struct
        {
            const char *key;
            quint8 *member;
        } bytes[] = {
            {"Mode_Value=", &script.Mode_Value},
            {"Tactic_Value=", &script.Tactic_Value},
            {"Duration_Value=", &script.Duration_Value},
            {"Delay_Value=", &script.Delay_Value},
            {"State_Channel_Value=", &script.State_Channel_Value},
            {"State_Terminal_Value_1=", &script.State_Terminal_Value_1},
            {"State_Terminal_Value_2=", &script.State_Terminal_Value_2},
            {"Filter_Number_Channel=", &script.Filter_Number_Channel},
        };
        for (const auto &b : bytes) {
            if (const auto value = group.Number(b.key))
                *b.member = quint8(*value);
            else
                ++Script_Errors;
        }

        // Flags are written as 0 or 1; on reading, a number other than 1 means false.
        const struct
        {
            const char *key;
            bool *member;
        } flags[] = {
            {"Filter_By_Type=", &script.Filter_By_Type},
            {"Filter_By_Address=", &script.Filter_By_Address},
            {"Filter_By_Date=", &script.Filter_By_Date},
            {"Filter_By_Time=", &script.Filter_By_Time},
        };
        for (const auto &f : flags) {
            if (const auto value = group.Number(f.key))
                *f.member = *value == 1;
            else
                ++Script_Errors;
        }

        if (const auto value = group.Number("Filter_By_DayOfWeek="))
            script.Filter_By_DayOfWeek = quint8(*value);
        else
            ++Script_Errors;
    }

    // The start and end of the calendar filter and the type pattern: lists of a fixed
    // length, of which a longer list gives its first entries.
    void Parse_Script_Lists(const Config_Group &group, st_Script_Info &script)
    {
        // The count is both the number of entries required and the number written, so each member
        // must already have at least that many: they are set by index.
        const struct
        {
            const char *key;
            QList<quint8> *member;
            int count;
        } lists[] = {
            {"Filter_DateTime_Start_Value=", &script.Filter_DateTime_Start_Value, 4},
            {"Filter_DateTime_End_Value=", &script.Filter_DateTime_End_Value, 4},
            {"Filter_Type_Value=", &script.Filter_Type_Value, 3},
        };
        for (const auto &l : lists) {
            const auto text = group.Value(l.key);
            // Unlike the script list of an output, an empty value is an error here, for these
            // lists have a fixed length.
            if (!text || text->isEmpty()) {
                ++Script_Errors;
                continue;
            }
            const QStringList parts = text->split(QLatin1Char(';'), Qt::SkipEmptyParts);
            // A short list is refused as a whole: three entries for a start time count one error
            // and change nothing.
            if (parts.size() < l.count) {
                ++Script_Errors;
                continue;
            }
            // A bad entry in a list that is long enough spoils only its own place; the others are
            // still stored.
            for (int k = 0; k < l.count; ++k) {
                if (const auto value = To_Integer(parts.at(k)))
                    (*l.member)[k] = quint8(*value);
                else
                    ++Script_Errors;
            }
        }
    }

    // The terminal numbers of the address filter, placed by the format version.
    void Parse_Script_Addresses(const Config_Group &group, st_Script_Info &script)
    {
        const auto addresses = group.Value("Filter_Address_Value=");
        if (!addresses) {
            ++Script_Errors;
            return;
        }
        // No addresses is a valid choice and no error.
        if (addresses->isEmpty())
            return;
        // Gathered before any is placed, so that the version matters only when there is a number
        // to place: a file without addresses can be read under an unknown version.
        QList<qint64> entries;
        const QStringList parts = addresses->split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (const QString &part : parts) {
            if (const auto value = To_Integer(part))
                entries << *value;
            else
                ++Script_Errors;
        }
        if (!entries.isEmpty() && !Full_Info_About_Script::Is_Known_Version(Version)) {
            Result.messages << File_Configuration::tr("Unsupported protocol of file (%1)").arg(Version);
            return;
        }
        // The bits join those the record already holds, since Put_Address() clears none. A number
        // without a place, such as 65, counts as an error.
        for (qint64 entry : qAsConst(entries)) {
            if (!Put_Address(script.Filter_Address_Value, entry, Version))
                ++Script_Errors;
        }
    }

    // Comment: everything after the header line.
    void Parse_Comment()
    {
        // Sought in all lines, because Keys stops before the header. Only a line that equals it
        // exactly will do.
        const int header = All.indexOf(Comment_Header);
        if (header < 0) {
            Result.messages << File_Configuration::tr("Comment not found in configuration file");
            return;
        }
        QString comment;
        // The line breaks removed by the split come back as '\n'. Trimming then drops the last of
        // them, along with blank lines at both ends.
        for (int k = header + 1; k < All.size(); ++k)
            comment += All.at(k) + QLatin1Char('\n');
        Result.comment = comment.trimmed();
    }

    // All, Devices and Script_At are references, so what the caller passes in must outlive the
    // parser. Keys has its own copy of the lines.
    const QStringList &All;
    const Key_Lines Keys;
    const Device_Outputs_Model &Devices;
    const bool From_Reset;
    const std::function<st_Script_Info *(quint8)> &Script_At;
    const int Version;
    Parse_Result Result;
    // Foresees each output's script list, as the output itself stays unchanged while parsing.
    QHash<int, QList<quint8>> Assigned; // device * 256 + output -> scripts after the actions
    int Configuration_Errors = 0;
    int Script_Errors = 0;
};

Parse_Result Parse_Lines(const QStringList &all, const Device_Outputs_Model &devices, bool from_reset,
                         const std::function<st_Script_Info *(quint8)> &script_at, int version)
{
    // The parser lives only for this expression, so its references to the arguments stay valid
    // throughout.
    return Configuration_Parser(all, devices, from_reset, script_at, version).Parse();
}

// Runs in the order of the file, so the scripts of an output are appended in the order in which
// they were listed.
void Apply_Actions(const QList<Output_Action> &actions, Device_Outputs_Model &devices)
{
    for (const Output_Action &action : actions) {
        // Handled ahead of the others because it needs the device only and no output.
        if (action.kind == Output_Action::Set_In_Use) {
            if (const auto device = devices.Get_Device(action.device))
                device->In_Use = true;
            continue;
        }
        const auto output = devices.Get_Output(action.device, action.output);
        if (!output)
            continue;
        switch (action.kind) {
        case Output_Action::Set_Name:
            output->Name = action.text;
            break;
        case Output_Action::Set_Init_State:
            // setChecked() does not emit clicked(), so the signal is raised by hand for the slots
            // connected to it. An output without a button is passed over.
            if (QPushButton *button = output->Button_InitState) {
                button->setChecked(action.flag);
                emit button->clicked(false);
            }
            break;
        case Output_Action::Set_Return:
            if (output->CheckBox_Return)
                output->CheckBox_Return->setChecked(action.flag);
            break;
        case Output_Action::Append_Script:
            output->Activated_Scripts.append(action.number);
            break;
        // Never reached, as the test at the top of the loop takes this kind; it is listed so that
        // the switch names every value.
        case Output_Action::Set_In_Use:
            break;
        }
    }
}

// Old key set, part of a line: 0 when not a number.
int Old_Value(const QString &text)
{
    return int(To_Integer(text).value_or(0));
}

QString Without_Blanks(QString line)
{
    // Old lists may be written "1; 3" or "1;3"; without blanks both split alike.
    line.remove(QLatin1Char(' '));
    line.remove(QLatin1Char('\t'));
    return line;
}

// Bit mask of a list "key=a;b;c"; bit_of gives the bit of a value (-1 for none).
QString Mask_Line(const QString &line, const std::function<int(int)> &bit_of)
{
    // The first part is the key and the rest are values: with bits equal to the values,
    // "key=0;2;3" becomes "key=13", from 1 + 4 + 8. A key without values gives 0.
    const QStringList parts = Without_Blanks(line).split(QRegularExpression(QStringLiteral("[=;]")), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return line;
    quint8 mask = 0;
    for (int k = 1; k < parts.size(); ++k) {
        const int bit = bit_of(Old_Value(parts.at(k)));
        // Only bits 0 to 7 fit the mask; other values are dropped without a message.
        if (bit >= 0 && bit < 8)
            mask = quint8(mask | (1 << bit));
    }
    return parts.first() + QLatin1Char('=') + QString::number(mask);
}

// Value of the second part of "key=value", 0 when there is none.
int Second_Value(const QString &line)
{
    const QStringList parts = line.split(QLatin1Char('='), Qt::SkipEmptyParts);
    // "key=" splits into one part and so gives 0, just like a value that is no number.
    return parts.size() > 1 ? Old_Value(parts.at(1)) : 0;
}

QString Replace_Value(const QString &line, const QString &value)
{
    const int eq = line.indexOf(QLatin1Char('='));
    // A line without '=' has no value to replace and comes back unchanged.
    return eq < 0 ? line : line.left(eq + 1) + value.trimmed();
}

QString Prefix_Of(const QString &line)
{
    // Gives "Script[4]." for "Script[4].Mode_Value=1", so that a line added by Convert_Cfg() falls
    // into the same group.
    const int dot = line.indexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : line.left(dot + 1);
}

} // namespace

QStringList File_Configuration::Build_Lines(const Device_Outputs_Model &devices, const Full_Info_About_Script &scripts,
                                            int version)
{
    QStringList lines;
    lines << QStringLiteral("[Configuration]");
    // The number of devices is known only after the loop, so the place of its line is kept and the
    // number is appended at the end. Lines are only ever added behind it, which keeps the index
    // valid. Outputs and scripts are counted in the same way.
    const int count_devices_line = lines.size();
    lines << QStringLiteral("Count_Devices=");
    int written_devices = 0;
    for (int p = 0; p < Device_Outputs_Model::Count_Devices; ++p) {
        const auto device = devices.Get_Device(quint8(p));
        // Devices that are not in use are left out.
        if (!device || !device->In_Use)
            continue;
        // Numbered by what has been written, not by position, because the parser expects groups 0
        // to count - 1. If only positions 2 and 5 are in use, they become Device[0] and Device[1],
        // and Address keeps the real place.
        const QString d = QString::number(written_devices);
        // The parser does not read this name back; it finds the device by Address.
        lines << QStringLiteral("Device[%1].Name=%2").arg(d, device->Name);
        lines << QStringLiteral("Device[%1].Address=%2").arg(d).arg(device->Address);
        const int count_outputs_line = lines.size();
        lines << QStringLiteral("Device[%1].Count_Outputs=").arg(d);
        int written_outputs = 0;
        for (const auto &output : qAsConst(device->Outputs)) {
            if (!output)
                continue;
            const QString prefix = QStringLiteral("Device[%1].Output[%2].").arg(d).arg(written_outputs);
            lines << prefix + QStringLiteral("Name=") + output->Name;
            // The number in the prefix has no gaps even where an output is null; this value tells
            // which output is meant.
            lines << prefix + QStringLiteral("Index=") + QString::number(output->Index);
            // Both states are taken from the widgets themselves; without a widget the value is 0.
            const bool start = output->Button_InitState && output->Button_InitState->isChecked();
            const bool back = output->CheckBox_Return && output->CheckBox_Return->isChecked();
            lines << prefix + QStringLiteral("StartState=") + (start ? QStringLiteral("1") : QStringLiteral("0"));
            lines << prefix + QStringLiteral("Return_StartState=") + (back ? QStringLiteral("1") : QStringLiteral("0"));
            // An output that is not present still gets the key, with an empty value, because the
            // parser counts a missing key as an error.
            lines << prefix + QStringLiteral("Activated_Scripts=")
                         + (output->Present ? Byte_List(output->Activated_Scripts) : QString());
            ++written_outputs;
        }
        lines[count_outputs_line] += QString::number(written_outputs);
        ++written_devices;
    }
    lines[count_devices_line] += QString::number(written_devices);

    lines << QStringLiteral("[Scripts]");
    const int count_scripts_line = lines.size();
    lines << QStringLiteral("Count_Scripts=");
    int written_scripts = 0;
    const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    for (int slot = 0; slot < Full_Info_About_Script::Count_Scripts; ++slot) {
        const auto s = scripts.Get_Script(slot);
        if (!s)
            continue;
        // Again a running number: with empty slots skipped, Index alone tells the reader which
        // slot the script belongs to.
        const QString prefix = QStringLiteral("Script[%1].").arg(written_scripts);
        lines << prefix + QStringLiteral("Name=") + s->Name;
        lines << prefix + QStringLiteral("Index=") + QString::number(s->Index);
        lines << prefix + QStringLiteral("Mode_Value=") + QString::number(s->Mode_Value);
        lines << prefix + QStringLiteral("Tactic_Value=") + QString::number(s->Tactic_Value);
        lines << prefix + QStringLiteral("Duration_Value=") + QString::number(s->Duration_Value);
        lines << prefix + QStringLiteral("Delay_Value=") + QString::number(s->Delay_Value);
        lines << prefix + QStringLiteral("State_Channel_Value=") + QString::number(s->State_Channel_Value);
        lines << prefix + QStringLiteral("State_Terminal_Value_1=") + QString::number(s->State_Terminal_Value_1);
        lines << prefix + QStringLiteral("State_Terminal_Value_2=") + QString::number(s->State_Terminal_Value_2);
        lines << prefix + QStringLiteral("Filter_Number_Channel=") + QString::number(s->Filter_Number_Channel);
        lines << prefix + QStringLiteral("Filter_By_Type=") + flag(s->Filter_By_Type);
        lines << prefix + QStringLiteral("Filter_By_Address=") + flag(s->Filter_By_Address);
        lines << prefix + QStringLiteral("Filter_By_Date=") + flag(s->Filter_By_Date);
        lines << prefix + QStringLiteral("Filter_By_Time=") + flag(s->Filter_By_Time);
        lines << prefix + QStringLiteral("Filter_By_DayOfWeek=") + QString::number(s->Filter_By_DayOfWeek);
        lines << prefix + QStringLiteral("Filter_DateTime_Start_Value=") + Byte_List(s->Filter_DateTime_Start_Value);
        lines << prefix + QStringLiteral("Filter_DateTime_End_Value=") + Byte_List(s->Filter_DateTime_End_Value);
        lines << prefix + QStringLiteral("Filter_Type_Value=") + Byte_List(s->Filter_Type_Value);
        // The only value whose numbers depend on the version. The file must be read under the same
        // numbering, or the addresses land on other bits.
        lines << prefix + QStringLiteral("Filter_Address_Value=") + Address_List(s->Filter_Address_Value, version);
        ++written_scripts;
    }
    lines[count_scripts_line] += QString::number(written_scripts);

    // The comment must stay last: whatever follows this header is read as its text.
    lines << Comment_Header;
    lines << scripts.Get_Comment();
    return lines;
}

QStringList File_Configuration::Save_Configuration(const QString &path, QSharedPointer<Device_Outputs_Model> devices,
                                                   QSharedPointer<Full_Info_About_Script> scripts, int version)
{
    if (!devices || !scripts)
        return {tr("No data found to save")};
    // Line ends are CR LF on every platform, and none follows the last line.
    QString text = Build_Lines(*devices, *scripts, version).join(QLatin1Char('\n'));
    // Also turns the line breaks inside the comment into CR LF, so its lines are split and joined
    // again on loading.
    text.replace(QLatin1String("\n"), Line_End);

    corvalde::SaveFile file(path);
    if (!file.open()) {
        qCWarning(lcFileConfiguration) << "cannot create" << path << file.errorString();
        return {tr("Error create file of configuration")};
    }
    // commit() is called only after a complete write; the failure of either is logged with its
    // reason, and the user gets the same message as for open().
    if (!file.write(text.toUtf8()) || !file.commit()) {
        qCWarning(lcFileConfiguration) << "cannot write" << path << file.errorString();
        return {tr("Error create file of configuration")};
    }
    return {};
}

QStringList File_Configuration::Load_Configuration(const QString &path, QSharedPointer<Device_Outputs_Model> devices,
                                                   QSharedPointer<Full_Info_About_Script> scripts, int version)
{
    if (!devices || !scripts)
        return {tr("No data found to save")};
    const QFileInfo info(path);
    if (!info.exists())
        return {tr("Configuration file not found")};
    QFile file(path);
    // A directory exists too, so it passes the test above and is turned away here.
    if (info.isDir() || !file.open(QIODevice::ReadOnly))
        return {tr("Error open file of configuration")};
    QString text = QString::fromUtf8(file.readAll());
    file.close();
    // A byte order mark left in place would become part of the first line, which would then no
    // longer equal "[Configuration]" in Convert_Cfg().
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // The text ends at the first NUL; what follows it is not read.
    const int nul = text.indexOf(QChar(0));
    if (nul >= 0)
        text.truncate(nul);
    QStringList lines = text.split(Line_End);

    // The suffix alone decides, in either case of letters; the content is not examined.
    if (info.suffix().compare(QLatin1String("cfg"), Qt::CaseInsensitive) == 0)
        lines = Convert_Cfg(lines);

    // Fresh script records: the ones being edited change only when the whole file is good.
    QList<st_Script_Info> fresh;
    // Starts each record with its own slot number and the default name, which remain if the file
    // does not describe that slot.
    for (int k = 0; k < Full_Info_About_Script::Count_Scripts; ++k) {
        st_Script_Info s;
        s.Index = quint8(k);
        s.Name = QCoreApplication::translate("Full_Info_About_Script", "Script");
        fresh << s;
    }
    // Hands out pointers into the list, so it must not grow or shrink while the parser runs. A
    // slot beyond its end gives null, which the parser reports as an invalid index.
    const auto script_at = [&fresh](quint8 slot) -> st_Script_Info * {
        return slot < fresh.size() ? &fresh[slot] : nullptr;
    };
    const Parse_Result result = Parse_Lines(lines, *devices, true, script_at, version);
    // Up to here neither devices nor scripts have been touched, so a refused file leaves them as
    // they were.
    if (!result.messages.isEmpty()) {
        qCInfo(lcFileConfiguration) << "not applied:" << path << result.messages;
        return result.messages;
    }

    // Must come before the actions: the parser was told that the outputs start from a reset and
    // collected their scripts as if the lists were empty.
    devices->Update_Names_From_Terminals();
    Apply_Actions(result.actions, *devices);
    scripts->Update_List_Scripts();
    // Copies all slots, so a script that the file does not mention gets the default values and
    // keeps nothing from before.
    for (int k = 0; k < Full_Info_About_Script::Count_Scripts; ++k) {
        if (const auto script = scripts->Get_Script(k))
            script->Assign_Values(fresh.at(k));
    }
    // A file without the comment header has already been refused above, so the comment is there at
    // this point.
    scripts->Set_Comment(result.comment.value_or(QString()));
    return {};
}

QStringList File_Configuration::Parse_Configuration(const QStringList &lines,
                                                    QSharedPointer<Device_Outputs_Model> devices,
                                                    QSharedPointer<Full_Info_About_Script> scripts, int version)
{
    if (!devices || !scripts)
        return {tr("No data found to save")};
    // Gives the live records, so script values are in force as soon as they are parsed, even if
    // messages follow.
    const auto script_at = [&scripts](quint8 slot) -> st_Script_Info * { return scripts->Get_Script(slot).data(); };
    // Without a reset the scripts an output already has are kept: new numbers go after them, and
    // one that is already there counts as an error.
    const Parse_Result result = Parse_Lines(lines, *devices, false, script_at, version);
    Apply_Actions(result.actions, *devices);
    // Lines without a comment section leave the present comment alone.
    if (result.comment)
        scripts->Set_Comment(*result.comment);
    return result.messages;
}

QStringList File_Configuration::Convert_Cfg(QStringList lines)
{
    // Moves what stands ahead of "[Configuration]" to the end, in its order. A comment placed
    // first in an old file would otherwise make the parser take all the keys after it for comment
    // text. When the header is first or missing, nothing moves.
    const int head = lines.indexOf(QStringLiteral("[Configuration]"));
    for (int k = 0; k < head; ++k)
        lines.append(lines.takeFirst());

    // The size is read anew on each turn, because some rules insert lines. Those lines already
    // have present keys, so no rule changes them when their turn comes.
    for (int i = 0; i < lines.size(); ++i) {
        // The comment is the user's text: no rule touches it.
        if (lines.at(i) == Comment_Header)
            break;
        // Works on a copy that is stored at the end of the turn. Lines are inserted only behind i,
        // so the index still fits then.
        QString line = lines.at(i);
        line.replace(QLatin1String("NumberOfDevices="), QLatin1String("Count_Devices="));
        line.replace(QLatin1String("ExecutiveTerminal["), QLatin1String("Device["));
        line.replace(QLatin1String(".NumberOfOutputs="), QLatin1String(".Count_Outputs="));
        line.replace(QLatin1String(".Number="), QLatin1String(".Index="));
        line.replace(QLatin1String(".ReturnStartState="), QLatin1String(".Return_StartState="));
        line.replace(QLatin1String(".ActivatedScripts="), QLatin1String(".Activated_Scripts="));
        // "NONE" stood for an empty value; names may contain the word.
        if (line.contains(QLatin1Char('=')) && Value_Of(line) == QLatin1String("NONE"))
            line = line.left(line.indexOf(QLatin1Char('=')) + 1);
        line.replace(QLatin1String("NumberOfScripts="), QLatin1String("Count_Scripts="));
        line.replace(QLatin1String(".StateChannelValue="), QLatin1String(".State_Channel_Value="));

        if (line.contains(QLatin1String(".NumberChannels="))) {
            line.replace(QLatin1String(".NumberChannels="), QLatin1String(".Filter_Number_Channel="));
            // "1; 3" becomes 10, from 2 + 8. The value is first reduced to its low five bits, and
            // Mask_Line() drops what is still above 7.
            line = Mask_Line(line, [](int v) { return v & 31; });
        }
        if (line.contains(QLatin1String(".StateTerminal="))) {
            line.replace(QLatin1String(".StateTerminal="), QLatin1String(".State_Terminal_Value_1="));
            // Keeps bits 3 to 6 only: 25 becomes 24.
            const int v = Second_Value(line);
            line = line.split(QLatin1Char('='), Qt::SkipEmptyParts).value(0) + QLatin1Char('=')
                   + QString::number(v & 0x78);
            // The old keys have no counterpart for this value. It is added as 0 because the parser
            // counts a missing key as an error, which would make the whole file fail; Tactic_Value
            // below is added for the same reason.
            lines.insert(i + 1, Prefix_Of(line) + QStringLiteral("State_Terminal_Value_2=0"));
        }
        if (line.contains(QLatin1String(".Mode="))) {
            line.replace(QLatin1String(".Mode="), QLatin1String(".Mode_Value="));
            lines.insert(i + 1, Prefix_Of(line) + QStringLiteral("Tactic_Value=0"));
        }
        line.replace(QLatin1String(".Delay="), QLatin1String(".Delay_Value="));
        line.replace(QLatin1String(".Duration="), QLatin1String(".Duration_Value="));
        line.replace(QLatin1String(".ActivateFilterType="), QLatin1String(".Filter_By_Type="));
        line.replace(QLatin1String(".ActivateFilterAddress="), QLatin1String(".Filter_By_Address="));
        line.replace(QLatin1String(".ActivateFilterDate="), QLatin1String(".Filter_By_Date="));
        line.replace(QLatin1String(".ActivateFilterTime="), QLatin1String(".Filter_By_Time="));
        if (line.contains(QLatin1String(".Filter.DaysOfWeek="))) {
            line.replace(QLatin1String(".Filter.DaysOfWeek="), QLatin1String(".Filter_By_DayOfWeek="));
            // Older days counted from Monday (0) to Sunday (6); now bit 0 is Sunday.
            line = Mask_Line(line, [](int v) { return v == 6 ? 0 : ((v + 1) & 31); });
        }
        for (const auto &rule : {qMakePair(QStringLiteral(".Filter.MinuteOfBegin="), QStringLiteral(".Filter_DateTime_Start_Value=")),
                                 qMakePair(QStringLiteral(".Filter.MinuteOfEnd="), QStringLiteral(".Filter_DateTime_End_Value="))}) {
            if (!line.contains(rule.first))
                continue;
            line.replace(rule.first, rule.second);
            // Minute, hour, day and month stood on four lines as plain numbers; a missing
            // line counts as 0.
            QString bytes;
            for (int k = 0; k < 4; ++k) {
                // The first value comes from this line and the others from the three lines after
                // it, which have not been converted yet. They must follow directly and in this
                // order, as their keys are not checked.
                const int v = k == 0 ? Second_Value(line) : (i + k < lines.size() ? Second_Value(lines.at(i + k)) : 0);
                const int b = (v & 0xFF) % 100;
                // Packs the two decimal digits into one byte, tens in the high half: 30, 8, 15 and
                // 6 become "48; 8; 21; 6".
                bytes += QStringLiteral("%1; ").arg((b / 10) * 16 + b % 10);
            }
            line = Replace_Value(line, bytes);
        }
        if (line.contains(QLatin1String(".Filter.Class="))) {
            line.replace(QLatin1String(".Filter.Class="), QLatin1String(".Filter_Type_Value="));
            int v[4];
            for (int k = 0; k < 4; ++k)
                v[k] = k == 0 ? Second_Value(line) : (i + k < lines.size() ? Second_Value(lines.at(i + k)) : 0);
            // The first two numbers share one byte, so four lines give the three entries the
            // parser asks for: 1, 3, 7 and 2 become "19; 7; 2".
            line = Replace_Value(line, QStringLiteral("%1; %2; %3; ").arg(((v[0] * 16) | v[1]) & 0xFF).arg(v[2] & 0xFF).arg(v[3] & 0xFF));
        }
        if (line.contains(QLatin1String(".Filter.Address="))) {
            line.replace(QLatin1String(".Filter.Address="), QLatin1String(".Filter_Address_Value="));
            const QStringList parts = Without_Blanks(line).split(QRegularExpression(QStringLiteral("[=;]")), Qt::SkipEmptyParts);
            QString numbers;
            for (int k = 1; k < parts.size(); ++k) {
                // Old numbers count from 0 and new ones from 1, so "0;9;63" becomes "1; 10; 0".
                // Put_Address() with Version_9 then sets bits 0, 9 and 63.
                int w = (Old_Value(parts.at(k)) + 1) & 0xFF;
                if (w >= 64)
                    w = 0; // terminal 64 is written as 0
                numbers += QStringLiteral("%1; ").arg(w);
            }
            // An empty list leaves just the key and '=', which the parser accepts as no addresses.
            line = parts.value(0) + QLatin1Char('=') + numbers.trimmed();
        }
        lines[i] = line;
    }
    return lines;
}

QString File_Configuration::Get_Name_Factory_Settings(qint32 variant, bool russian)
{
    // Variant 1 selects the first name and any other number the second, so (1, true) gives
    // "Default_Setting_K7T_RU.config". As the suffix is not "cfg", such a file is loaded without
    // conversion.
    return QStringLiteral("Default_Setting_%1_%2.config")
        .arg(variant == 1 ? QStringLiteral("K7T") : QStringLiteral("ZOD"),
             russian ? QStringLiteral("RU") : QStringLiteral("EN"));
}

QString File_Configuration::Get_Path_Factory_Settings(const QString &settingsFolder, qint32 variant, bool russian)
{
    // Only joins folder and name; whether the file exists is found out when it is loaded.
    return QDir(settingsFolder).filePath(Get_Name_Factory_Settings(variant, russian));
}
