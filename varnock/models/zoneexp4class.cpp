#include "varnock/models/zoneexp4class.h"

ZoneExp4class::ZoneExp4class(QObject *parent) : ModelClass(parent)
{
}

int ZoneExp4class::modelCode() const
{
    return 13;
}

QString ZoneExp4class::modelName(uchar) const
{
    return QStringLiteral("ЗОФ-4(13)");
}
