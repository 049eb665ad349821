#include "varnock/models/scrindelaclass.h"

ScrindelAclass::ScrindelAclass(QObject *parent) : ModelClass(parent)
{
}

int ScrindelAclass::modelCode() const
{
    return 18;
}

QString ScrindelAclass::modelName(uchar) const
{
    return QStringLiteral("Scrindel-А(18)");
}
