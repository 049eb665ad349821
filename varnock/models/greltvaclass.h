#pragma once

#include "varnock/models/modelclass.h"

// Shock detector with a gas sensor Grelt-ВА(5): destruction, tilt and gas.
class GreltVAclass : public ModelClass
{
    Q_OBJECT
public:
    explicit GreltVAclass(QObject *parent = nullptr);

    int modelCode() const override;
    QString modelName(uchar address) const override;
    QString stateText(logReleEvent_t record) const override;
    QString eventText(uchar code) const override;
    QString unknownEventText(logReleEvent_t record) const override;
    QString channelStateText(uchar index, deviceStatus_t status) override;
};
