#include "varnock/models/sonvethaclass.h"

SonvethAclass::SonvethAclass(QObject *parent) : ModelClass(parent)
{
}

int SonvethAclass::modelCode() const
{
    return 17;
}

QString SonvethAclass::modelName(uchar) const
{
    return QStringLiteral("Sonveth-А(17)");
}
