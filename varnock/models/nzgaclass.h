#pragma once

#include "varnock/models/nzvaclass.h"

// Smoke detector НЗГ-А(9).
class NzgAclass : public ModelClass
{
    Q_OBJECT
public:
    explicit NzgAclass(QObject *parent = nullptr);

    int modelCode() const override;
    QString modelName(uchar address) const override;
    bool supportsFireReset() const override;
    QString stateText(logReleEvent_t record) const override;
    QString unknownEventText(logReleEvent_t record) const override;
    QString channelStateText(uchar index, deviceStatus_t status) override;

    // The text of a logged fault event (code 2), empty for other codes.
    static QString faultEventText(const logReleEvent_t &record);

private:
    FireChannel channel;
};
