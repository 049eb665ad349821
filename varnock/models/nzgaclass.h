#pragma once

#include "varnock/models/modelclass.h"

// Smoke detector НЗГ-А(9).
class NzgAclass : public ModelClass
{
    Q_OBJECT
public:
    explicit NzgAclass(QObject *parent = nullptr);

    int modelCode() const override;
    QString modelName(uchar address) const override;
    bool supportsFireReset() const override;
};
