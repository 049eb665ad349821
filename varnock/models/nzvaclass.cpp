#include "varnock/models/nzvaclass.h"

NzvAclass::NzvAclass(QObject *parent) : ModelClass(parent)
{
}

int NzvAclass::modelCode() const
{
    return 4;
}

QString NzvAclass::modelName(uchar) const
{
    return QStringLiteral("НЗВ-А(4)");
}

bool NzvAclass::supportsFireReset() const
{
    return true;
}
