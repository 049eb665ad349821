/*
 * Decodes two-bit channel states into log text, a status line and coloured monitor cells. The log
 * gives four channels at fixed bytes, while the live status covers up to eight, chosen by the
 * device's channel mask.
 */
#include "varnock/models/zoneexp4class.h"

namespace {
constexpr int kChannels = 8;
constexpr int kFirstChannelByte = 4;
constexpr int kLogChannels = 4;
constexpr quint8 kStateMask = 0x03;
} // namespace

ZoneExp4class::ZoneExp4class(QObject *parent) : ModelClass(parent)
{
    // The state value is the index in both lists, and kStateMask limits it to 0 to 3, so at()
    // stays in range.
    shortTexts = QStringList{QStringLiteral("Норма"), QStringLiteral("Тревога"), QStringLiteral("КЗ"), QStringLiteral("Обрыв")};
    longTexts = QStringList{QStringLiteral("Норма в канале"), QStringLiteral("Тревога в канале"), QStringLiteral("КЗ в канале"),
                 QStringLiteral("Обрыв в канале")};
}

int ZoneExp4class::modelCode() const
{
    return 13;
}

QString ZoneExp4class::modelName(uchar) const
{
    return QStringLiteral("ЗОФ-4(13)");
}

QString ZoneExp4class::stateText(logReleEvent_t record) const
{
    QString text = ModelClass::stateText(record);
    for (int channel = 1; channel <= kLogChannels; ++channel) {
        const int state = logByte(record, 10 + channel) & kStateMask;
        appendPiece(text, QStringLiteral("%1 %2").arg(longTexts.at(state)).arg(channel));
    }
    return text;
}

QString ZoneExp4class::channelStateText(uchar index, deviceStatus_t status)
{
    if (index >= devices.size())
        return QString();
    const deviceRecord_t &record = *devices[index];
    const int row = rowOf(record.information.address);
    QString text;
    // Counts the status bytes used so far. With mask 0x0A, channel 2 reads byte 4 and channel 4
    // reads byte 5, yet each keeps its own column.
    int k = 0;
    for (int m = 0; m < kChannels && kFirstChannelByte + k < kDeviceStatusSize; ++m) {
        if (!(record.information.channels & (1 << m)))
            continue;
        const int state = status[size_t(kFirstChannelByte + k)] & kStateMask;
        appendPiece(text, QStringLiteral("%1 %2").arg(longTexts.at(state)).arg(m + 1));
        // Short circuit and break share blue; the cell text tells them apart.
        const QBrush brush = state == 0 ? noBrush() : state == 1 ? redBrush() : blueBrush();
        emit setMonitorTable(row, MonitorChannel1 + m, shortTexts.at(state), brush);
        ++k;
    }
    return text;
}
