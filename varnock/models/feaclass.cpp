/*
 * Decodes a detector with one channel byte, in which 0x01 is the alarm and 0x80 high sensitivity.
 * Status byte 4 and log byte 11 share this layout, so the same two helpers serve both. It adds no
 * commands or menu of its own.
 */
#include "varnock/models/feaclass.h"

namespace {
constexpr int kChannelByte = 4;
constexpr int kLogChannelByte = 11;
constexpr int kLogEventCode = 9;
constexpr int kLogEventParam = 10;
constexpr quint8 kEventSensitivity = 1;
constexpr quint8 kAlarm = 0x01;
constexpr quint8 kHighSensitivity = 0x80;

QString sensitivityText(quint8 b)
{
    return (b & kHighSensitivity) ? QStringLiteral("Чувств.: высокая") : QStringLiteral("Чувств.: нормальная");
}

QString alarmText(quint8 b)
{
    return (b & kAlarm) ? QStringLiteral("Тревога в канале") : QStringLiteral("Норма в канале");
}
} // namespace

FeAclass::FeAclass(QObject *parent) : ModelClass(parent)
{
}

int FeAclass::modelCode() const
{
    return 1;
}

QString FeAclass::modelName(uchar) const
{
    return QStringLiteral("ФЕ-А(1)");
}

QString FeAclass::stateText(logReleEvent_t record) const
{
    QString text = ModelClass::stateText(record);
    const quint8 b = logByte(record, kLogChannelByte);
    appendPiece(text, alarmText(b));
    appendPiece(text, sensitivityText(b));
    return text;
}

// Event 1 carries the new sensitivity in its parameter, laid out like the channel byte: 0x80 reads
// as high, 0x00 as normal. Other codes go to the base.
QString FeAclass::unknownEventText(logReleEvent_t record) const
{
    if (logByte(record, kLogEventCode) != kEventSensitivity)
        return ModelClass::unknownEventText(record);
    QString text;
    appendPiece(text, sensitivityText(logByte(record, kLogEventParam)));
    return text;
}

QString FeAclass::channelStateText(uchar index, deviceStatus_t status)
{
    const std::optional<SingleChannel> channel = singleChannel(index, status, kChannelByte);
    if (!channel)
        return QString();
    const auto &[row, first, now, old, begun] = *channel;
    QString text = begun;
    const QString s = sensitivityText(now);
    emit setMonitorTable(row, MonitorAdditional, s, noBrush());
    // The XOR leaves only changed bits: from 0x00 to 0x81 the sensitivity is added to the line,
    // from 0x80 to 0x81 it is not. The monitor cell is written either way.
    if (first || ((now ^ old) & kHighSensitivity))
        appendPiece(text, s);
    return text;
}
