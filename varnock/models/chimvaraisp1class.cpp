/*
 * Reuses the base detector's menu, commands and decoding, changing only code and name.
 */
#include "varnock/models/chimvaraisp1class.h"

ChimvarAisp1class::ChimvarAisp1class(QObject *parent) : ChimvarAclass(parent)
{
}

int ChimvarAisp1class::modelCode() const
{
    return 14;
}

QString ChimvarAisp1class::modelName(uchar) const
{
    return QStringLiteral("Chimvar-А исп1(14)");
}
