#include "varnock/models/greltvaclass.h"

GreltVAclass::GreltVAclass(QObject *parent) : ModelClass(parent)
{
}

int GreltVAclass::modelCode() const
{
    return 5;
}

QString GreltVAclass::modelName(uchar) const
{
    return QStringLiteral("Grelt-ВА(5)");
}
