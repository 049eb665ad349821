/*
 * Declares a read-only view of the detector: texts for log records and statuses, with no slots or
 * stored state beyond those of the base.
 */
#pragma once

#include "varnock/models/modelclass.h"

// Infrared detector ФЕ-А(1): one channel and its sensitivity.
class FeAclass : public ModelClass
{
    Q_OBJECT
public:
    explicit FeAclass(QObject *parent = nullptr);

    int modelCode() const override;
    QString modelName(uchar address) const override;
    QString stateText(logReleEvent_t record) const override;
    QString unknownEventText(logReleEvent_t record) const override;
    QString channelStateText(uchar index, deviceStatus_t status) override;
};
