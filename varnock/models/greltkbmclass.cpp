#include "varnock/models/greltkbmclass.h"

GreltKBMclass::GreltKBMclass(QObject *parent) : ModelClass(parent)
{
}

int GreltKBMclass::modelCode() const
{
    return 11;
}

QString GreltKBMclass::modelName(uchar) const
{
    return QStringLiteral("Grelt-КБМ(11)");
}
