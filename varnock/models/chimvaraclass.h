#pragma once

#include "varnock/models/modelclass.h"

// Chimvar detector Chimvar-А(15).
class ChimvarAclass : public ModelClass
{
    Q_OBJECT
public:
    explicit ChimvarAclass(QObject *parent = nullptr);

    int modelCode() const override;
    QString modelName(uchar address) const override;
};
