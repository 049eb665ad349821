#pragma once

#include "varnock/models/feaclass.h"

// Curtain variant of the infrared detector ФЕ-А-Штора(20).
class FeAShtoraclass : public FeAclass
{
    Q_OBJECT
public:
    explicit FeAShtoraclass(QObject *parent = nullptr);

    int modelCode() const override;
    QString modelName(uchar address) const override;
};
