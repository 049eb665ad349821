#pragma once

#include "varnock/models/modelclass.h"

// Shock detector with a gas sensor Grelt-ВА(5).
class GreltVAclass : public ModelClass
{
    Q_OBJECT
public:
    explicit GreltVAclass(QObject *parent = nullptr);

    int modelCode() const override;
    QString modelName(uchar address) const override;
};
