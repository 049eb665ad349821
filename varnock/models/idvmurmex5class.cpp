#include "varnock/models/idvmurmex5class.h"

IDVMurmex5class::IDVMurmex5class(QObject *parent) : ModelClass(parent)
{
}

int IDVMurmex5class::modelCode() const
{
    return 21;
}

QString IDVMurmex5class::modelName(uchar) const
{
    return QStringLiteral("ИДВ Murmex-5(21)");
}
