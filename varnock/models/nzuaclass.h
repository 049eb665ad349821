#pragma once

#include "varnock/models/modelclass.h"

// Heat detector НЗУ-А(10).
class NzuAclass : public ModelClass
{
    Q_OBJECT
public:
    explicit NzuAclass(QObject *parent = nullptr);

    int modelCode() const override;
    QString modelName(uchar address) const override;
    bool supportsFireReset() const override;
};
