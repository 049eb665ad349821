/*
 * Renders a three-part detector's bytes as text: destruction and tilt from bit 0 of their own
 * bytes, gas from bit 0 plus a fault bit. Live statuses come through channelStateText, which also
 * fills the monitor cells, while stateText and unknownEventText read log records at other offsets.
 * The small helpers give both paths the same wording, and event codes this model does not name go
 * on to ModelClass.
 */
#include "varnock/models/greltvaclass.h"

namespace {
constexpr int kChannelByte = 4;
constexpr int kTiltByte = 5;
constexpr int kGasByte = 6;
// The three log offsets are the status offsets plus 7: 4, 5 and 6 become 11, 12 and 13.
constexpr int kLogChannelByte = 11;
constexpr int kLogTiltByte = 12;
constexpr int kLogGasByte = 13;
constexpr int kLogEventCode = 9;
constexpr int kLogEventParam = 10;
constexpr quint8 kEventGasSensor = 2;
constexpr quint8 kSet = 0x01;
constexpr quint8 kGasFault = 0x80;

QString destruction(quint8 b)
{
    return (b & kSet) ? QStringLiteral("Разрушение") : QStringLiteral("Норма(разр.)");
}

QString tilt(quint8 b)
{
    return (b & kSet) ? QStringLiteral("Наклон") : QStringLiteral("Норма(наклон)");
}

// The gas pieces of a gas byte.
QString gas(quint8 g)
{
    QString text;
    // A fault does not hide an alarm: 0x81 gives both pieces, while 0x80 gives the fault alone,
    // with no normal piece.
    if (g & kGasFault) {
        if (g & kSet)
            ModelClass::appendPiece(text, QStringLiteral("Газ"));
        ModelClass::appendPiece(text, QStringLiteral("Неисп(газ)"));
    } else {
        ModelClass::appendPiece(text, (g & kSet) ? QStringLiteral("Газ") : QStringLiteral("Норма(газ)"));
    }
    return text;
}
} // namespace

GreltVAclass::GreltVAclass(QObject *parent) : ModelClass(parent)
{
}

int GreltVAclass::modelCode() const
{
    return 5;
}

QString GreltVAclass::modelName(uchar) const
{
    return QStringLiteral("Grelt-ВА(5)");
}

QString GreltVAclass::stateText(logReleEvent_t record) const
{
    QString text = ModelClass::stateText(record);
    appendPiece(text, destruction(logByte(record, kLogChannelByte)));
    appendPiece(text, tilt(logByte(record, kLogTiltByte)));
    // gas returns text that already ends in the separator, so it is joined with a plain + instead
    // of appendPiece.
    return text + gas(logByte(record, kLogGasByte));
}

QString GreltVAclass::eventText(uchar code) const
{
    switch (code) {
    // These codes take precedence over the base's numbered channel ranges; 73, for example, still
    // falls through and reads there as channel 4 normal.
    case 70: return QStringLiteral("Норма(разр.)");
    case 71: return QStringLiteral("Норма(наклон)");
    case 72: return QStringLiteral("Норма(газ)");
    case 78: return QStringLiteral("Разрушение");
    case 79: return QStringLiteral("Наклон");
    case 80: return QStringLiteral("Газ");
    default: return ModelClass::eventText(code);
    }
}

QString GreltVAclass::unknownEventText(logReleEvent_t record) const
{
    if (logByte(record, kLogEventCode) != kEventGasSensor)
        return ModelClass::unknownEventText(record);
    QString text;
    appendPiece(text, (logByte(record, kLogEventParam) & kGasFault) ? QStringLiteral("Неисправность газового датчика")
                                                                    : QStringLiteral("Восстановление газового датчика"));
    return text;
}

QString GreltVAclass::channelStateText(uchar index, deviceStatus_t status)
{
    if (index >= devices.size())
        return QString();
    const int row = rowOf(devices[index]->information.address);
    const quint8 b = status[kChannelByte];
    const quint8 t = status[kTiltByte];
    const quint8 g = status[kGasByte];
    emit setMonitorTable(row, MonitorChannel1, (b & kSet) ? QStringLiteral("Разрушение") : QStringLiteral("Норма"),
                         (b & kSet) ? redBrush() : noBrush());
    emit setMonitorTable(row, MonitorChannel1 + 1, (t & kSet) ? QStringLiteral("Наклон") : QStringLiteral("Норма"),
                         (t & kSet) ? redBrush() : noBrush());
    QString text;
    appendPiece(text, destruction(b));
    appendPiece(text, tilt(t));
    // With a fault the cell shows just the blue fault mark, even for 0x81, while the returned text
    // keeps the gas piece too.
    if (g & kGasFault) {
        emit setMonitorTable(row, MonitorAdditional, QStringLiteral("Неисправность газового датчика"), noBrush());
        emit setMonitorTable(row, MonitorChannel1 + 2, QStringLiteral("Неисп"), blueBrush());
    } else {
        // Empties the fault text that an earlier status may have left.
        emit setMonitorTable(row, MonitorAdditional, QString(), noBrush());
        emit setMonitorTable(row, MonitorChannel1 + 2, (g & kSet) ? QStringLiteral("Газ") : QStringLiteral("Норма"),
                             (g & kSet) ? redBrush() : noBrush());
    }
    return text + gas(g);
}
