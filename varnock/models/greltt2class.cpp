#include "varnock/models/greltt2class.h"

GreltT2class::GreltT2class(QObject *parent) : ModelClass(parent)
{
}

int GreltT2class::modelCode() const
{
    return 6;
}

QString GreltT2class::modelName(uchar) const
{
    return QStringLiteral("Grelt-Т-2(6)");
}
