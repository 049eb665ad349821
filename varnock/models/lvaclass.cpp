/*
 * Reports model 2 and extends the base's state text with a contact piece, which Lv1Aclass also
 * uses through contactStateText.
 */
#include "varnock/models/lvaclass.h"

LvAclass::LvAclass(QObject *parent) : ModelClass(parent)
{
}

int LvAclass::modelCode() const
{
    return 2;
}

QString LvAclass::modelName(uchar) const
{
    return QStringLiteral("ЛВ-А(2)");
}

QString LvAclass::stateText(logReleEvent_t record) const
{
    return ModelClass::stateText(record) + contactStateText(record);
}

// The returned text ends in the separator, so callers join it with a plain +.
QString contactStateText(const logReleEvent_t &record)
{
    QString text;
    ModelClass::appendPiece(text, (ModelClass::logByte(record, 11) & 0x01) ? QStringLiteral("Тревога в канале")
                                                                          : QStringLiteral("Норма в канале"));
    return text;
}
