#pragma once

#include "varnock/models/modelclass.h"

// Magnetic-contact detector ЛВ-А(2): the base's channels, a channel text in logged states.
class LvAclass : public ModelClass
{
    Q_OBJECT
public:
    explicit LvAclass(QObject *parent = nullptr);

    int modelCode() const override;
    QString modelName(uchar address) const override;
    QString stateText(logReleEvent_t record) const override;
};

// The channel piece of a logged contact state: bit 0 of record byte 11 the alarm.
QString contactStateText(const logReleEvent_t &record);
