#include "varnock/models/nzuaclass.h"

NzuAclass::NzuAclass(QObject *parent) : ModelClass(parent)
{
}

int NzuAclass::modelCode() const
{
    return 10;
}

QString NzuAclass::modelName(uchar) const
{
    return QStringLiteral("НЗУ-А(10)");
}

bool NzuAclass::supportsFireReset() const
{
    return true;
}
