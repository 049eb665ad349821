/*
 * Decodes a detector that shares the settings byte of Grelt-А but has destruction as its only
 * channel.
 */
#include "varnock/models/dvmurmex5class.h"

DvMurmex5class::DvMurmex5class(QObject *parent) : GreltAclass(parent)
{
}

int DvMurmex5class::modelCode() const
{
    return 16;
}

QString DvMurmex5class::modelName(uchar) const
{
    return QStringLiteral("ПДВ Murmex-5(16)");
}

QString DvMurmex5class::stateText(logReleEvent_t record) const
{
    // Starts from ModelClass, not GreltAclass, whose text would add a tilt state.
    QString text = ModelClass::stateText(record);
    const quint8 b = logByte(record, 11);
    appendPiece(text, (b & 0x01) ? QStringLiteral("Разрушение") : QStringLiteral("Норма(разр.)"));
    return text + settingsText(b);
}

QString DvMurmex5class::channelStateText(uchar index, deviceStatus_t status)
{
    if (index >= devices.size())
        return QString();
    // The index must be checked before this call, which uses it unchecked; false leaves the tilt
    // byte and its column untouched.
    QString line = destructionText(index, status, false);
    showSettings(index, status, false, line);
    return line;
}

bool DvMurmex5class::hasAngleSetting() const
{
    return false;
}
