#pragma once

#include "varnock/models/modelclass.h"

// KBM device Grelt-КБМ(11).
class GreltKBMclass : public ModelClass
{
    Q_OBJECT
public:
    explicit GreltKBMclass(QObject *parent = nullptr);

    int modelCode() const override;
    QString modelName(uchar address) const override;
};
