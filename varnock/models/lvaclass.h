#pragma once

#include "varnock/models/modelclass.h"

// Magnetic-contact detector ЛВ-А(2).
class LvAclass : public ModelClass
{
    Q_OBJECT
public:
    explicit LvAclass(QObject *parent = nullptr);

    int modelCode() const override;
    QString modelName(uchar address) const override;
};
