/*
 * Reports model code 8 and a fixed display name, whatever the address; status handling is
 * inherited from ModelClass.
 */
#include "varnock/models/lv2aclass.h"

Lv2Aclass::Lv2Aclass(QObject *parent) : ModelClass(parent)
{
}

int Lv2Aclass::modelCode() const
{
    return 8;
}

QString Lv2Aclass::modelName(uchar) const
{
    return QStringLiteral("ЛВ-2-А(8)");
}

QString Lv2Aclass::stateText(logReleEvent_t record) const
{
    return ModelClass::stateText(record) + contactStateText(record);
}
