#pragma once

#include "varnock/models/modelclass.h"

// Display board Scrindel-А(18).
class ScrindelAclass : public ModelClass
{
    Q_OBJECT
public:
    explicit ScrindelAclass(QObject *parent = nullptr);

    int modelCode() const override;
    QString modelName(uchar address) const override;
};
