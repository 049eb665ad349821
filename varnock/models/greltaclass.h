#pragma once

#include "varnock/models/modelclass.h"

// Shock detector Grelt-А(3).
class GreltAclass : public ModelClass
{
    Q_OBJECT
public:
    explicit GreltAclass(QObject *parent = nullptr);

    int modelCode() const override;
    QString modelName(uchar address) const override;
};
