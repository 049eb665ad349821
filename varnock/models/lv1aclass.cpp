/*
 * Reports model 7 and puts the shared contact channel piece after the base's state text of a log
 * record.
 */
#include "varnock/models/lv1aclass.h"

Lv1Aclass::Lv1Aclass(QObject *parent) : ModelClass(parent)
{
}

int Lv1Aclass::modelCode() const
{
    return 7;
}

QString Lv1Aclass::modelName(uchar) const
{
    return QStringLiteral("ЛВ-1-А(7)");
}

QString Lv1Aclass::stateText(logReleEvent_t record) const
{
    return ModelClass::stateText(record) + contactStateText(record);
}
