/*
 * Behaves as the base infrared detector under another code and name.
 */
#include "varnock/models/feashtoraclass.h"

FeAShtoraclass::FeAShtoraclass(QObject *parent) : FeAclass(parent)
{
}

int FeAShtoraclass::modelCode() const
{
    return 20;
}

QString FeAShtoraclass::modelName(uchar) const
{
    return QStringLiteral("ФЕ-А-Штора(20)");
}
