/*
 * Keeps the settings menu, dialog and commands of the base and overrides the texts, so that
 * neither tilt nor the angle setting is offered.
 */
#pragma once

#include "varnock/models/greltaclass.h"

// Vibration detector ПДВ Murmex-5(16): Grelt-А without tilt.
class DvMurmex5class : public GreltAclass
{
    Q_OBJECT
public:
    explicit DvMurmex5class(QObject *parent = nullptr);

    int modelCode() const override;
    QString modelName(uchar address) const override;
    QString stateText(logReleEvent_t record) const override;
    QString channelStateText(uchar index, deviceStatus_t status) override;
    bool hasAngleSetting() const override;
};
