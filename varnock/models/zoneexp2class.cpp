/*
 * Adds the state of two channels to the base class's log text and supplies the model's code and
 * name.
 */
#include "varnock/models/zoneexp2class.h"

ZoneExp2class::ZoneExp2class(QObject *parent) : ModelClass(parent)
{
}

int ZoneExp2class::modelCode() const
{
    return 12;
}

QString ZoneExp2class::modelName(uchar) const
{
    return QStringLiteral("ФТН-2(12)");
}

QString ZoneExp2class::stateText(logReleEvent_t record) const
{
    QString text = ModelClass::stateText(record);
    // Channels 1 and 2 in record bytes 11 and 12, bit 0 the alarm.
    for (int channel = 1; channel <= 2; ++channel) {
        // Bit 0 alone decides: 0x01 and 0x03 both read as alarm, 0x02 as normal.
        const bool alarm = logByte(record, 10 + channel) & 0x01;
        appendPiece(text, QStringLiteral("%1 %2")
                              .arg(alarm ? QStringLiteral("Тревога в канале") : QStringLiteral("Норма в канале"))
                              .arg(channel));
    }
    return text;
}
