#pragma once

#include "varnock/models/greltaclass.h"

// Vibration detector ПДВ Murmex-5(16).
class DvMurmex5class : public GreltAclass
{
    Q_OBJECT
public:
    explicit DvMurmex5class(QObject *parent = nullptr);

    int modelCode() const override;
    QString modelName(uchar address) const override;
};
