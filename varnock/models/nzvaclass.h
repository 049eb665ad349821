#pragma once

#include "varnock/models/modelclass.h"

// Manual call point НЗВ-А(4).
class NzvAclass : public ModelClass
{
    Q_OBJECT
public:
    explicit NzvAclass(QObject *parent = nullptr);

    int modelCode() const override;
    QString modelName(uchar address) const override;
    bool supportsFireReset() const override;
};
