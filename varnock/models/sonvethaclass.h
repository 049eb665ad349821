#pragma once

#include "varnock/models/modelclass.h"

// Sounder Sonveth-А(17).
class SonvethAclass : public ModelClass
{
    Q_OBJECT
public:
    explicit SonvethAclass(QObject *parent = nullptr);

    int modelCode() const override;
    QString modelName(uchar address) const override;
};
