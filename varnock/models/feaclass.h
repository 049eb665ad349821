#pragma once

#include "varnock/models/modelclass.h"

// Infrared detector ФЕ-А(1).
class FeAclass : public ModelClass
{
    Q_OBJECT
public:
    explicit FeAclass(QObject *parent = nullptr);

    int modelCode() const override;
    QString modelName(uchar address) const override;
};
