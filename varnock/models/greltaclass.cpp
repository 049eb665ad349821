#include "varnock/models/greltaclass.h"

GreltAclass::GreltAclass(QObject *parent) : ModelClass(parent)
{
}

int GreltAclass::modelCode() const
{
    return 3;
}

QString GreltAclass::modelName(uchar) const
{
    return QStringLiteral("Grelt-А(3)");
}
