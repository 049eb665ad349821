#pragma once

#include "varnock/models/modelclass.h"

// Magnetic-contact detector ЛВ-1-А(7).
class Lv1Aclass : public ModelClass
{
    Q_OBJECT
public:
    explicit Lv1Aclass(QObject *parent = nullptr);

    int modelCode() const override;
    QString modelName(uchar address) const override;
};
