#pragma once

#include <QByteArray>
#include <QObject>

#include "common/core/answerlimit.h"
#include "nebrix/link/answer_frame.h"
#include "nebrix/link/message.h"

// The requests Nebrix sends to the fog generator and the parser of its answers.
// Request frame: 0xFA, LEN (u16 little-endian: command + payload + CRC), command,
// payload, CRC-16 low byte first over LEN .. payload. Answers carry a status
// byte in the command's place (answer_frame.h).
class protocol_Grelt_T : public QObject, public AnswerFrame<2>
{
    Q_OBJECT
public:
    // Command bytes on the wire.
    enum class Command : quint8 {
        Reset = 0x10,
        ReadControlBoard = 0x11,
        ReadTime = 0x12,
        SetTime = 0x13,
        LogRewind = 0x14,
        LogRead = 0x15,
        ReadConsumable = 0x16,
        ReadDip = 0x17,
        ReadConfiguration = 0x18,
        WriteConfiguration = 0x19,
        ReadLastTimeSetting = 0x1A,
        ReadCorrection = 0x1B,
        ReadTimeSync = 0x1C,
        SetTimeCorrection = 0x1D,
        UpdateTime = 0x20,
        UpdateDip = 0x21,
        ReadStatus = 0x22,
    };

    // message::type of every request; listeners dispatch on it. Boot-loader
    // frames keep 0.
    enum RequestType : qint32 {
        Type_Reset = 1,
        Type_ReadConsumable = 2,
        Type_ReadControlBoard = 3,
        Type_ReadTime = 4,
        Type_SetTime = 5,
        Type_SetTimePlaceholder = 6,
        Type_SetTimeCorrection = 7,
        Type_SetTimeCorrectionPlaceholder = 8,
        Type_ReadLastTimeSetting = 9,
        Type_ReadCorrection = 10,
        Type_ReadTimeSync = 11,
        Type_ReadConfiguration = 12,
        Type_WriteConfiguration = 13,
        Type_LogRewind = 14,
        Type_LogRead = 15,
        Type_ReadDip = 16,
        Type_UpdateTime = 17,
        Type_UpdateDip = 18,
        Type_ReadStatus = 19,
    };

    static constexpr int kConfigurationSize = 1024;

    // The data of the longest answer the device gives to each request (the
    // bytes between its status byte and its CRC). The others answer with
    // their status byte alone.
    static constexpr int kControlBoardData = 12; // serial number, production date, firmware, hardware version
    static constexpr int kConsumableData = 12;   // serial number, production date, used amount, volume, liquid
    static constexpr int kClockData = 4;         // device seconds, or the clock correction
    static constexpr int kDipData = 1;
    static constexpr int kStatusData = 15;       // flags, clock correction, three counters
    static constexpr int kLogPartData = 1024;    // a full part of the event log; the last is shorter

    // The data bytes of the longest answer to a request of that type; -1 for
    // a type this protocol does not know.
    static constexpr int longestAnswerData(qint32 type)
    {
        switch (type) {
        case Type_ReadControlBoard: return kControlBoardData;
        case Type_ReadConsumable: return kConsumableData;
        case Type_ReadTime:
        case Type_ReadLastTimeSetting:
        case Type_ReadCorrection:
        case Type_ReadTimeSync: return kClockData;
        case Type_ReadDip: return kDipData;
        case Type_ReadStatus: return kStatusData;
        case Type_ReadConfiguration: return kConfigurationSize;
        case Type_LogRead: return kLogPartData;
        case Type_Reset:
        case Type_SetTime:
        case Type_SetTimePlaceholder:
        case Type_SetTimeCorrection:
        case Type_SetTimeCorrectionPlaceholder:
        case Type_WriteConfiguration:
        case Type_LogRewind:
        case Type_UpdateTime:
        case Type_UpdateDip: return 0;
        default: return -1;
        }
    }
    // The most bytes that can come for the answer to a request of that type:
    // a few bytes before it and its longest frame. For a type not known here
    // any frame LEN can announce.
    static constexpr corvalde::AnswerLimit answerLimit(qint32 type)
    {
        return longestAnswerData(type) < 0 ? answerFrameLimit(kLengthBytes)
                                           : answerFrameLimit(kLengthBytes, longestAnswerData(type));
    }

    static constexpr quint8 kPollPriority = 99;      // the once-a-second reads yield to operations
    static constexpr quint16 kSetTimeTimeout = 5000; // ms
    static constexpr quint16 kTimeSyncTimeout = 2000;

    explicit protocol_Grelt_T(QObject *parent = nullptr);

    // Copies of the requests built once by the constructor.
    message getRequestReset() const { return requestReset; }
    message getRequestReadControlBoard() const { return requestReadControlBoard; }
    message getRequestReadTime() const { return requestReadTime; }
    message getRequestReadConsumable() const { return requestReadConsumable; }
    message getRequestReadDip() const { return requestReadDip; }
    message getRequestReadConfiguration() const { return requestReadConfiguration; }
    message getRequestReadLastTimeSetting() const { return requestReadLastTimeSetting; }
    message getRequestReadCorrection() const { return requestReadCorrection; }
    message getRequestReadTimeSync() const { return requestReadTimeSync; }
    message getRequestUpdateTime() const { return requestUpdateTime; }
    message getRequestUpdateDip() const { return requestUpdateDip; }
    message getRequestReadStatus() const { return requestReadStatus; }

    // time: local date and time counted as UTC, seconds.
    static message buildSetTime(quint32 time);
    // The first four bytes of correction, padded with 0x00 when shorter.
    static message buildSetTimeCorrection(quint32 time, const QByteArray &correction);
    // The block padded with 0xFF to 1024 bytes; LEN is fixed, so a longer block
    // is cut to 1024 bytes rather than sent in a frame that lies about its length.
    static message buildWriteConfiguration(const QByteArray &block);
    static message buildLogRewind();
    static message buildLogRead(quint8 part);
    // rewind: the rewind request, parts counted from 0 again; else the next part.
    message nextLogRequest(bool rewind);

    // Placeholders the transmitter turns into 0x13 and 0x1D frames when they are sent.
    static message makeSetTime();
    static message makeSetTimeCorrection(qint32 correction);

    // The device's status bytes: 0x00 and 0xE0 accepted, 0x01 and 0xE1 refused.
    static message parseAnswer(message mess);

private:
    static QByteArray frame(Command command, const QByteArray &payload = QByteArray());
    static message build(Command command, qint32 type, const QByteArray &payload = QByteArray());

    message requestReset;
    message requestReadControlBoard;
    message requestReadTime;
    message requestReadConsumable;
    message requestReadDip;
    message requestReadConfiguration;
    message requestReadLastTimeSetting;
    message requestReadCorrection;
    message requestReadTimeSync;
    message requestUpdateTime;
    message requestUpdateDip;
    message requestReadStatus;
    quint8 logPart = 0;
};
