#include "varnock/models/chimvaraclass.h"

ChimvarAclass::ChimvarAclass(QObject *parent) : ModelClass(parent)
{
}

int ChimvarAclass::modelCode() const
{
    return 15;
}

QString ChimvarAclass::modelName(uchar) const
{
    return QStringLiteral("Chimvar-А(15)");
}
