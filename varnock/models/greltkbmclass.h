/*
 * Declares the ModelClass overrides that give a KBM device its names, log text, monitor cells and
 * detailed status; the only member it adds is a menu action, so device data comes from the
 * inherited records.
 */
#pragma once

#include "varnock/models/modelclass.h"

// KBM device Grelt-КБМ(11): start state, ДГ/МК/ХЛ inputs, device faults and a
// seven-line detailed status.
class GreltKBMclass : public ModelClass
{
    Q_OBJECT
public:
    explicit GreltKBMclass(QObject *parent = nullptr);

    int modelCode() const override;
    QString modelName(uchar address) const override;
    QString stateText(logReleEvent_t record) const override;

public slots:
    void registrationDevice(deviceInformation_t deviceInformation) override;
    void monitorMenuRequested(uchar address) override;

public:
    QString channelStateText(uchar index, deviceStatus_t status) override;
    void refreshAdditionalStatus(uchar index) override;

private slots:
    void openAdditionalStatus();

private:
    // Owned by this object as its parent; the pointer turns null if the action is destroyed.
    QPointer<QAction> additionalStatusAction;
};
