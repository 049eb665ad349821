#pragma once

#include "varnock/models/modelclass.h"

// Security fog generator Grelt-Т-2(6).
class GreltT2class : public ModelClass
{
    Q_OBJECT
public:
    explicit GreltT2class(QObject *parent = nullptr);

    int modelCode() const override;
    QString modelName(uchar address) const override;
};
