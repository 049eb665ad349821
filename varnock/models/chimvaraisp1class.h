/*
 * Gives a second model code the full Chimvar-А behaviour by overriding nothing but its
 * identification.
 */
#pragma once

#include "varnock/models/chimvaraclass.h"

// Chimvar detector, variant 1 Chimvar-А исп1(14).
class ChimvarAisp1class : public ChimvarAclass
{
    Q_OBJECT
public:
    explicit ChimvarAisp1class(QObject *parent = nullptr);

    int modelCode() const override;
    QString modelName(uchar address) const override;
};
