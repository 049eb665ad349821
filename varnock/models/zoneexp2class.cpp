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
