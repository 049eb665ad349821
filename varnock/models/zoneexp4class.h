#pragma once

#include "varnock/models/modelclass.h"

#include <QStringList>

// Four-input zone expander ЗОФ-4(13): four states per channel.
class ZoneExp4class : public ModelClass
{
    Q_OBJECT
public:
    explicit ZoneExp4class(QObject *parent = nullptr);

    int modelCode() const override;
    QString modelName(uchar address) const override;
    QString stateText(logReleEvent_t record) const override;
    QString channelStateText(uchar index, deviceStatus_t status) override;

private:
    // By channel state (bits 0..1 of a channel byte).
    QStringList shortTexts;
    QStringList longTexts;
};
