#include "varnock/models/dvmurmex5class.h"

DvMurmex5class::DvMurmex5class(QObject *parent) : GreltAclass(parent)
{
}

int DvMurmex5class::modelCode() const
{
    return 16;
}

QString DvMurmex5class::modelName(uchar) const
{
    return QStringLiteral("ПДВ Murmex-5(16)");
}
