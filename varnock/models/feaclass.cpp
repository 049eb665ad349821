#include "varnock/models/feaclass.h"

FeAclass::FeAclass(QObject *parent) : ModelClass(parent)
{
}

int FeAclass::modelCode() const
{
    return 1;
}

QString FeAclass::modelName(uchar) const
{
    return QStringLiteral("ФЕ-А(1)");
}
