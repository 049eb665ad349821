#pragma once

#include "varnock/models/modelclass.h"

// Four-channel output block ЗФЛ-А(19).
class ZFLAclass : public ModelClass
{
    Q_OBJECT
public:
    explicit ZFLAclass(QObject *parent = nullptr);

    int modelCode() const override;
    QString modelName(uchar address) const override;
};
