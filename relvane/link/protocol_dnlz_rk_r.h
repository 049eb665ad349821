/*
 * Declares the request numbers and the static functions that build, check and parse the frames
 * exchanged with the coordinator. The Request_ functions return a message that can be put into a
 * transmitter's queue. The transmitter writes its bytes, appends what comes back to the same
 * message and passes it through Parse_Answer until it counts as parsed. No state is kept between
 * these steps except in the message itself.
 */
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QObject>

#include "relvane/link/message.h"

// Request types; windows dispatch finished records on them.
enum TypeRequest : quint32 {
    // Numbering starts at 1 because the transmitter drops a message whose type and boot command
    // are both 0.
    Write_DeviceTime = 1,
    Read_DeviceTime = 2,
    Read_LogEvents = 3,
    Read_Info_LogEvents = 4,
    Write_Config = 5,
    Write_Script = 6,
    Read_Config = 7,
    Read_Script = 8,
    Read_Name_Script = 9,
    Read_Name_Output = 10,
    Read_Part_Comment = 11,
    Write_Name = 12,
    ID_Coordinator = 13,
    Periodic_Coordinator = 14,
    Periodic_Relay = 15,
    // The one type that makes the transmitter try to reopen a port in states 0 to 3; it is also
    // flagged as periodic in the packet log.
    Check_Port_Coordinator = 16,
    First_Periodic_Relay = 17,
    Busy_Channels_Class_0 = 18,
    Info_Devices_Class_0 = 23,
    // Makes the transmitter reopen a closed port before it sends the request.
    Start_Boot = 28,
};

// Frames that Relvane speaks with the coordinator and, through it, with the
// relay block. Stateless: every operation is static.
class protocol_DNLZ_RK_R : public QObject
{
    Q_OBJECT
public:
    static constexpr quint8 kDeviceLevel = 0x86;
    static constexpr quint8 kCoordinatorLevel = 0x06;
    static constexpr quint8 kNextPartFlag = 0x80;
    static constexpr quint8 kPeriodicPriority = 50;
    static constexpr int kNameFieldSize = 32;
    // Length of the Encode_Time layout. A Wednesday the 5th at 14:30:09 begins, in hex, 09 30 14
    // 05 03.
    static constexpr int kTimeBytes = 7;

    static message Request_Write_DeviceTime(quint8 address, const QDateTime &time);
    static message Request_Read_DeviceTime(quint8 address);
    static message Request_Read_LogEvents(quint8 address, bool first);
    static message Request_Read_Info_LogEvents(quint8 address);
    static message Request_Write_Config(quint8 address, const QByteArray &data);
    static message Request_Write_Script(quint8 address, const QByteArray &data);
    static message Request_Read_Config(quint8 address, quint8 device, quint8 output);
    static message Request_Read_Script(quint8 address, quint8 script);
    static message Request_Read_Name_Script(quint8 address, quint8 script);
    static message Request_Read_Name_Output(quint8 address, quint8 device, quint8 output);
    static message Request_Read_Part_Comment(quint8 address, quint8 part);
    static message Request_Write_Name(quint8 address, const QByteArray &record);
    static message Request_ID_Coordinator(quint8 address);
    static message Request_Periodic_Coordinator(quint8 address);
    static message Request_Periodic_Relay();
    static message Request_Busy_Channels(quint8 address, quint8 deviceClass);
    static message Request_Info_Devices(quint8 address, quint8 deviceClass, quint8 number);
    static message Request_Start_Boot(quint8 address);

    // Takes the message by value and returns it: the caller moves its own in and must store the
    // result. While Is_Parsed stays false, more bytes may be appended and the message passed in
    // again.
    static message Parse_Answer(message mess);
    static QByteArray Byte_Stuffing(const QByteArray &bytes);
    static quint16 Crc16(const QByteArray &bytes);
    static bool Check_Crc(const QByteArray &bytes, int from, int to, quint16 crc);
    static quint32 Next_Baudrate(quint32 rate);

    // Seven time bytes: s, min, h, day, weekday (Mon 1 .. Sat 6, Sun 0), month, year % 100; BCD but the weekday.
    static QByteArray Encode_Time(const QDateTime &time);
    // Name-table index of output o of device d (0: the block itself).
    static quint8 Name_Index_Output(quint8 device, quint8 output);

private:
    static QByteArray Frame(quint8 level, quint8 address, quint8 flags, const QByteArray &body);
    static message Build(quint32 type, quint8 level, quint8 address, quint8 flags, const QByteArray &body);
};
