/*
 * Declares a ModelClass variant with a model code and display name of its own.
 */
#pragma once

#include "varnock/models/modelclass.h"

// Magnetic-contact detector ЛВ-2-А(8).
class Lv2Aclass : public ModelClass
{
    Q_OBJECT
public:
    explicit Lv2Aclass(QObject *parent = nullptr);

    int modelCode() const override;
    QString modelName(uchar address) const override;
};
