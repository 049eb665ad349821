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
