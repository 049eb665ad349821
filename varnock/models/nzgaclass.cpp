/*
 * Implements the model object with code 9, adding channel and fault texts to what ModelClass
 * gives. The FireChannel member builds the channel's state text from a log byte or the device's
 * status, and faultEventText words logged faults, falling back to the base for other events.
 */
#include "varnock/models/nzgaclass.h"

namespace {
constexpr int kLogChannelByte = 11;
constexpr int kLogEventCode = 9;
constexpr int kLogEventParam = 10;
constexpr quint8 kEventFault = 2;
constexpr quint8 kFault = 0x40;
} // namespace

NzgAclass::NzgAclass(QObject *parent) : ModelClass(parent)
{
    channel.hasFault = true;
}

int NzgAclass::modelCode() const
{
    return 9;
}

QString NzgAclass::modelName(uchar) const
{
    return QStringLiteral("НЗГ-А(9)");
}

bool NzgAclass::supportsFireReset() const
{
    return true;
}

QString NzgAclass::stateText(logReleEvent_t record) const
{
    return ModelClass::stateText(record) + channel.stateText(logByte(record, kLogChannelByte));
}

// Parameter bit 0x40 set means a fault, clear means it is over. The empty result for other codes
// is what makes unknownEventText ask the base.
QString NzgAclass::faultEventText(const logReleEvent_t &record)
{
    if (logByte(record, kLogEventCode) != kEventFault)
        return QString();
    QString text;
    appendPiece(text, (logByte(record, kLogEventParam) & kFault) ? QStringLiteral("Неисправность")
                                                                 : QStringLiteral("Восстановление неисправности"));
    return text;
}

QString NzgAclass::unknownEventText(logReleEvent_t record) const
{
    const QString own = faultEventText(record);
    return own.isEmpty() ? ModelClass::unknownEventText(record) : own;
}

QString NzgAclass::channelStateText(uchar index, deviceStatus_t status)
{
    return index < devices.size() ? channel.show(*this, *devices[index], status) : QString();
}
