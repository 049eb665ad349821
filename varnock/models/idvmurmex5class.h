#pragma once

#include "varnock/models/modelclass.h"

// Vibration and shock detector ИДВ Murmex-5(21).
class IDVMurmex5class : public ModelClass
{
    Q_OBJECT
public:
    explicit IDVMurmex5class(QObject *parent = nullptr);

    int modelCode() const override;
    QString modelName(uchar address) const override;
};
