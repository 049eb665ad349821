#pragma once

#include "varnock/models/lvaclass.h"

// Magnetic-contact detector ЛВ-1-А(7): the base's channels, a channel text in logged states.
class Lv1Aclass : public ModelClass
{
    Q_OBJECT
public:
    explicit Lv1Aclass(QObject *parent = nullptr);

    int modelCode() const override;
    QString modelName(uchar address) const override;
    QString stateText(logReleEvent_t record) const override;
};
