#pragma once

#include "varnock/models/modelclass.h"

// Four-input zone expander ЗОФ-4(13).
class ZoneExp4class : public ModelClass
{
    Q_OBJECT
public:
    explicit ZoneExp4class(QObject *parent = nullptr);

    int modelCode() const override;
    QString modelName(uchar address) const override;
};
