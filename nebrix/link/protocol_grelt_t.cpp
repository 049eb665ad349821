/*
 * Builds the request frames for the device and maps its status bytes to answer states. Requests
 * pass through build, which wraps the bytes from frame in a message and sets the type listeners
 * dispatch on. The constructor prepares the fixed requests once; the static builders make the
 * others on demand. The two make functions return placeholders, which Transmitter replaces with
 * real set-time frames just before sending, when the second to send is known.
 */
#include "nebrix/link/protocol_grelt_t.h"

#include <QtEndian>

#include "common/core/crc16.h"
#include "nebrix/link/answer_frame.h"

namespace {

QByteArray u32le(quint32 value)
{
    QByteArray bytes(4, '\0');
    // Gives the wire order whatever the byte order of the host.
    qToLittleEndian(value, bytes.data());
    return bytes;
}

} // namespace

protocol_Grelt_T::protocol_Grelt_T(QObject *parent) : QObject(parent)
{
    requestReset = build(Command::Reset, Type_Reset);
    requestReadControlBoard = build(Command::ReadControlBoard, Type_ReadControlBoard);
    requestReadTime = build(Command::ReadTime, Type_ReadTime);
    // 99 against the default 100 of a message, so waiting operations leave the transmitter's queue
    // first.
    requestReadTime.setPriority(kPollPriority);
    requestReadConsumable = build(Command::ReadConsumable, Type_ReadConsumable);
    requestReadDip = build(Command::ReadDip, Type_ReadDip);
    requestReadDip.setPriority(kPollPriority);
    requestReadConfiguration = build(Command::ReadConfiguration, Type_ReadConfiguration);
    requestReadLastTimeSetting = build(Command::ReadLastTimeSetting, Type_ReadLastTimeSetting);
    requestReadCorrection = build(Command::ReadCorrection, Type_ReadCorrection);
    requestReadTimeSync = build(Command::ReadTimeSync, Type_ReadTimeSync);
    requestReadTimeSync.setTimeout(kTimeSyncTimeout);
    requestUpdateTime = build(Command::UpdateTime, Type_UpdateTime);
    requestUpdateDip = build(Command::UpdateDip, Type_UpdateDip);
    requestReadStatus = build(Command::ReadStatus, Type_ReadStatus);
}

QByteArray protocol_Grelt_T::frame(Command command, const QByteArray &payload)
{
    QByteArray f;
    f.reserve(payload.size() + 6);
    // LEN adds the command and the CRC to the payload: a 4-byte time gives 7, sent as 07 00, in a
    // frame of 10 bytes.
    const quint16 len = quint16(payload.size() + 3);
    f.append(char(0xFA));
    f.append(char(len & 0xFF));
    f.append(char(len >> 8));
    f.append(char(command));
    f.append(payload);
    // The CRC is computed before the call appends it, so it covers LEN to payload only.
    corvalde::appendCrc16(f, crc16(f));
    return f;
}

message protocol_Grelt_T::build(Command command, qint32 type, const QByteArray &payload)
{
    message m;
    m.setRequest(frame(command, payload));
    m.setType(type);
    return m;
}

message protocol_Grelt_T::buildSetTime(quint32 time)
{
    message m = build(Command::SetTime, Type_SetTime, u32le(time));
    m.setTimeout(kSetTimeTimeout);
    return m;
}

message protocol_Grelt_T::buildSetTimeCorrection(quint32 time, const QByteArray &correction)
{
    // Cutting to four bytes first keeps the pad count below from going negative.
    QByteArray four = correction.left(4);
    four.append(QByteArray(4 - four.size(), '\0'));
    message m = build(Command::SetTimeCorrection, Type_SetTimeCorrection, u32le(time) + four);
    m.setTimeout(kSetTimeTimeout);
    return m;
}

message protocol_Grelt_T::buildWriteConfiguration(const QByteArray &block)
{
    // An empty block becomes 1024 bytes of 0xFF.
    QByteArray padded = block.left(kConfigurationSize);
    padded.append(QByteArray(kConfigurationSize - padded.size(), char(0xFF)));
    return build(Command::WriteConfiguration, Type_WriteConfiguration, padded);
}

message protocol_Grelt_T::buildLogRewind()
{
    return build(Command::LogRewind, Type_LogRewind);
}

message protocol_Grelt_T::buildLogRead(quint8 part)
{
    return build(Command::LogRead, Type_LogRead, QByteArray(1, char(part)));
}

message protocol_Grelt_T::nextLogRequest(bool rewind)
{
    if (rewind) {
        logPart = 0;
        return buildLogRewind();
    }
    // The number is used before it is raised, so the first read after a rewind asks for part 0;
    // after 255 it returns to 0.
    return buildLogRead(logPart++);
}

message protocol_Grelt_T::makeSetTime()
{
    message m;
    // The byte only makes the request non-empty: the transmitter drops empty requests and takes an
    // empty current one as idle.
    m.setRequest(QByteArray(1, '\x01'));
    m.setType(Type_SetTimePlaceholder);
    return m;
}

message protocol_Grelt_T::makeSetTimeCorrection(qint32 correction)
{
    message m;
    // The request carries the correction itself, which placeholderWait hands to
    // buildSetTimeCorrection; -2 travels as FE FF FF FF.
    m.setRequest(u32le(quint32(correction)));
    m.setType(Type_SetTimeCorrectionPlaceholder);
    return m;
}

message protocol_Grelt_T::parseAnswer(message mess)
{
    // Another status still counts as a correct answer, so the transmitter finishes the request
    // without waiting for more bytes.
    return AnswerFrame::parseAnswer(mess, {{0x00, AnswerState::Accepted},
                                           {0xE0, AnswerState::Accepted},
                                           {0x01, AnswerState::Refused},
                                           {0xE1, AnswerState::Refused}});
}
