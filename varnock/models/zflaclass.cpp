#include "varnock/models/zflaclass.h"

ZFLAclass::ZFLAclass(QObject *parent) : ModelClass(parent)
{
}

int ZFLAclass::modelCode() const
{
    return 19;
}

QString ZFLAclass::modelName(uchar) const
{
    return QStringLiteral("ЗФЛ-А(19)");
}
