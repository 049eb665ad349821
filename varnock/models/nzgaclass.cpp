#include "varnock/models/nzgaclass.h"

NzgAclass::NzgAclass(QObject *parent) : ModelClass(parent)
{
}

int NzgAclass::modelCode() const
{
    return 9;
}

QString NzgAclass::modelName(uchar) const
{
    return QStringLiteral("НЗГ-А(9)");
}

bool NzgAclass::supportsFireReset() const
{
    return true;
}
