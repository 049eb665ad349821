/*
 * Builds the request records of the radio protocol and parses the answers to them. Each Request_
 * method puts together a body that starts with a command or class code and hands it to Build(),
 * which frames it and notes the type; some then add parameters, a priority or the check mark.
 * Parse_Answer() works on a copy of the record and returns it with the outcome filled in. The
 * class code and the number bytes are single bytes, so the index arithmetic has to stay within
 * 255.
 */
#include "relvane/link/protocol_dnlz_rk_r.h"

#include "common/core/crc16.h"
#include "common/core/radioframe.h"

namespace {
// Packs two decimal digits into one byte, the tens in the high half: 47 becomes 0x47. Hundreds are
// dropped by the % 10.
char bcd(int v)
{
    return char(((v / 10) % 10) << 4 | (v % 10));
}

// Class codes of the busy-channel and device-information queries; empty for a class outside 0..4.
QByteArray classCode(quint8 deviceClass, bool busy)
{
    // Class 0 is the odd one with a two-byte code, so the bodies built from it are one byte longer
    // than those of classes 1 to 4.
    switch (deviceClass) {
    case 0: return busy ? QByteArray::fromHex("7f15") : QByteArray::fromHex("7f14");
    case 1: return QByteArray(1, char(busy ? 0x15 : 0x14));
    case 2: return QByteArray(1, char(busy ? 0x35 : 0x34));
    case 3: return QByteArray(1, char(busy ? 0x55 : 0x54));
    case 4: return QByteArray(1, char(busy ? 0x95 : 0x94));
    default: return QByteArray();
    }
}
} // namespace

QByteArray protocol_DNLZ_RK_R::Frame(quint8 level, quint8 address, quint8 flags, const QByteArray &body)
{
    return corvalde::buildRadioRequest(level, address, flags, body);
}

message protocol_DNLZ_RK_R::Build(quint32 type, quint8 level, quint8 address, quint8 flags, const QByteArray &body)
{
    // What a Request_ method does not set afterwards keeps the defaults of message, such as three
    // repeats and priority 100.
    message m;
    m.Set_Request(Frame(level, address, flags, body));
    m.Set_Type(type);
    return m;
}

// Gives seven bytes, seconds first: a Sunday the 17th at 08:05:09 starts with 09 05 08 17 00,
// followed by month and year.
QByteArray protocol_DNLZ_RK_R::Encode_Time(const QDateTime &time)
{
    const QDate d = time.date();
    const QTime t = time.time();
    QByteArray b;
    b.append(bcd(t.second()));
    b.append(bcd(t.minute()));
    b.append(bcd(t.hour()));
    b.append(bcd(d.day()));
    // The remainder turns Qt's Sunday, 7, into 0 and leaves Monday to Saturday at 1 to 6.
    b.append(char(d.dayOfWeek() % 7)); // Qt: Monday 1 .. Sunday 7
    b.append(bcd(d.month()));
    // Only the last two digits fit, so the century is lost.
    b.append(bcd(d.year() % 100));
    return b;
}

quint8 protocol_DNLZ_RK_R::Name_Index_Output(quint8 device, quint8 output)
{
    // Terminals get two names each, with outputs counted from 0: terminal 1 has 40 and 41,
    // terminal 2 has 42 and 43, terminal 63 has 164 and 165. The relay block's own outputs start
    // at 32 and must stay below 40 to keep clear of terminal 1.
    return device == 0 ? quint8(32 + output) : quint8(38 + 2 * device + output);
}

message protocol_DNLZ_RK_R::Request_Write_DeviceTime(quint8 address, const QDateTime &time)
{
    return Build(Write_DeviceTime, kDeviceLevel, address, 0, QByteArray(1, 0x05) + Encode_Time(time));
}

message protocol_DNLZ_RK_R::Request_Read_DeviceTime(quint8 address)
{
    // The same code 0x05 as for writing the time; here no time bytes follow it.
    message m = Build(Read_DeviceTime, kDeviceLevel, address, 0, QByteArray(1, 0x05));
    m.Set_Priority(kPeriodicPriority);
    return m;
}

message protocol_DNLZ_RK_R::Request_Read_LogEvents(quint8 address, bool first)
{
    // The body is the same for the first part and the following ones; only the flag asks for the
    // next part.
    return Build(Read_LogEvents, kDeviceLevel, address, first ? 0 : kNextPartFlag, QByteArray(1, 0x06));
}

message protocol_DNLZ_RK_R::Request_Read_Info_LogEvents(quint8 address)
{
    return Build(Read_Info_LogEvents, kDeviceLevel, address, 0, QByteArray::fromHex("0600"));
}

message protocol_DNLZ_RK_R::Request_Write_Config(quint8 address, const QByteArray &data)
{
    return Build(Write_Config, kDeviceLevel, address, 0, QByteArray(1, 0x01) + data);
}

message protocol_DNLZ_RK_R::Request_Write_Script(quint8 address, const QByteArray &data)
{
    return Build(Write_Script, kDeviceLevel, address, 0, QByteArray(1, 0x02) + data);
}

message protocol_DNLZ_RK_R::Request_Read_Config(quint8 address, quint8 device, quint8 output)
{
    QByteArray body(1, 0x01);
    body.append(char(device));
    body.append(char(output));
    message m = Build(Read_Config, kDeviceLevel, address, 0, body);
    // Device and output are also kept beside the frame, so that the record can be told apart
    // without taking the request to pieces.
    m.Set_Param_1(device);
    m.Set_Param_2(output);
    return m;
}

message protocol_DNLZ_RK_R::Request_Read_Script(quint8 address, quint8 script)
{
    message m = Build(Read_Script, kDeviceLevel, address, 0, QByteArray(1, 0x02) + char(script));
    m.Set_Param_2(script);
    return m;
}

message protocol_DNLZ_RK_R::Request_Read_Name_Script(quint8 address, quint8 script)
{
    // The script number is the name index itself, so it has to stay below 32, where the output
    // names begin.
    message m = Build(Read_Name_Script, kDeviceLevel, address, 0, QByteArray(1, 0x07) + char(script));
    m.Set_Param_2(script);
    return m;
}

message protocol_DNLZ_RK_R::Request_Read_Name_Output(quint8 address, quint8 device, quint8 output)
{
    message m = Build(Read_Name_Output, kDeviceLevel, address, 0,
                      QByteArray(1, 0x07) + char(Name_Index_Output(device, output)));
    m.Set_Param_1(device);
    m.Set_Param_2(output);
    return m;
}

message protocol_DNLZ_RK_R::Request_Read_Part_Comment(quint8 address, quint8 part)
{
    // Comment parts follow directly after the last terminal name, 165: part 0 is index 166, and
    // part 89 is the last that fits in a byte.
    message m = Build(Read_Part_Comment, kDeviceLevel, address, 0, QByteArray(1, 0x07) + char(166 + part));
    m.Set_Param_2(part);
    return m;
}

message protocol_DNLZ_RK_R::Request_Write_Name(quint8 address, const QByteArray &record)
{
    return Build(Write_Name, kDeviceLevel, address, 0, QByteArray(1, 0x07) + record);
}

message protocol_DNLZ_RK_R::Request_ID_Coordinator(quint8 address)
{
    return Build(ID_Coordinator, kCoordinatorLevel, address, 0, QByteArray(1, 0x60));
}

message protocol_DNLZ_RK_R::Request_Periodic_Coordinator(quint8 address)
{
    message m = Build(Periodic_Coordinator, kCoordinatorLevel, address, 0, QByteArray(1, 0x61));
    m.Set_Priority(kPeriodicPriority);
    return m;
}

message protocol_DNLZ_RK_R::Request_Periodic_Relay()
{
    // Shares code 0x61 with the coordinator's periodic request; the level differs, and the address
    // is fixed at 0.
    message m = Build(Periodic_Relay, kDeviceLevel, 0, 0, QByteArray(1, 0x61));
    m.Set_Priority(kPeriodicPriority);
    return m;
}

message protocol_DNLZ_RK_R::Request_Busy_Channels(quint8 address, quint8 deviceClass)
{
    const QByteArray code = classCode(deviceClass, true);
    // Class 2 gives the body 35 ff ff and the type two above Busy_Channels_Class_0, so the types
    // of the classes must stay consecutive. A class above 4 gives type 0 and a body of ff ff
    // alone.
    message m = Build(code.isEmpty() ? 0 : Busy_Channels_Class_0 + deviceClass, kCoordinatorLevel, address, 0,
                      code + QByteArray::fromHex("ffff"));
    m.Set_Check_Data();
    return m;
}

message protocol_DNLZ_RK_R::Request_Info_Devices(quint8 address, quint8 deviceClass, quint8 number)
{
    const QByteArray code = classCode(deviceClass, false);
    // Class 0 with number 5 gives the body 7f 14 05. The types must be consecutive here as well.
    message m = Build(code.isEmpty() ? 0 : Info_Devices_Class_0 + deviceClass, kCoordinatorLevel, address, 0,
                      code + char(number));
    m.Set_Check_Data();
    return m;
}

message protocol_DNLZ_RK_R::Request_Start_Boot(quint8 address)
{
    return Build(Start_Boot, kCoordinatorLevel, address, 0, QByteArray(1, 0x6F));
}

QByteArray protocol_DNLZ_RK_R::Byte_Stuffing(const QByteArray &bytes)
{
    return corvalde::stuffRadioFrame(bytes, 1);
}

quint16 protocol_DNLZ_RK_R::Crc16(const QByteArray &bytes)
{
    return corvalde::crc16(bytes);
}

bool protocol_DNLZ_RK_R::Check_Crc(const QByteArray &bytes, int from, int to, quint16 crc)
{
    return corvalde::crc16(bytes, from, to) == crc;
}

quint32 protocol_DNLZ_RK_R::Next_Baudrate(quint32 rate)
{
    // The rates go round as 57600, 9600, 0 and back to 57600; a rate not in this list also leads
    // to 57600.
    if (rate == 57600)
        return 9600;
    if (rate == 9600)
        return 0;
    return 57600;
}

message protocol_DNLZ_RK_R::Parse_Answer(message m)
{
    const corvalde::RadioFrame frame = corvalde::parseRadioAnswer(m.Get_Answer(), kCoordinatorLevel);
    m.Set_Parse_Error(int(frame.result));
    if (frame.result != corvalde::RadioParseResult::Ok)
        return m;
    // The first body byte is the device's result code; it may be read only after the check above
    // has passed.
    const quint8 s = quint8(frame.body.at(0));
    // Code 0 stays 0, 1 to 11 become 3 to 13, and the rest become 14. Status 1 and 2 never come
    // from here: protocol_boot uses them for its own results.
    m.Set_Status(s == 0 ? 0 : (s <= 11 ? s + 2 : 14));
    m.Set_Data(frame.body.mid(1));
    return m;
}
