/*
 * Declares a model that changes just the code, name and log text of the base class.
 */
#pragma once

#include "varnock/models/modelclass.h"

// Two-input zone expander ФТН-2(12).
class ZoneExp2class : public ModelClass
{
    Q_OBJECT
public:
    explicit ZoneExp2class(QObject *parent = nullptr);

    int modelCode() const override;
    QString modelName(uchar address) const override;
    QString stateText(logReleEvent_t record) const override;
};
