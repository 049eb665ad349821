#pragma once

#include "varnock/models/modelclass.h"

#include <QStringList>

// Shock detector Grelt-А(3): destruction and tilt channels, the settings
// source, sensitivity step and material, and the detailed settings exchange
// with the shock-detector settings dialog.
class GreltAclass : public ModelClass
{
    Q_OBJECT
public:
    explicit GreltAclass(QObject *parent = nullptr);

    enum : quint8 { kCommandSetSensitivity = 80, kCommandReadSensitivity = 81 };

    int modelCode() const override;
    QString modelName(uchar address) const override;
    QString commandName(uchar code) const override;
    QString commandShortName(uchar code) const override;
    bool processDeviceData(uchar address, structSendMessageASH_t *answer) override;
    QString stateText(logReleEvent_t record) const override;
    QString eventText(uchar code) const override;
    QString unknownEventText(logReleEvent_t record) const override;

public slots:
    void settingsMenuRequested(uchar address) override;

public:
    QString channelStateText(uchar index, deviceStatus_t status) override;
    // Whether the device has a tilt-angle setting.
    virtual bool hasAngleSetting() const;

protected:
    // "Разрушение" or "Норма(разр.)", then the tilt channel when it has one.
    QString destructionText(uchar index, const deviceStatus_t &status, bool withTilt);
    // Source, sensitivity and material cell; on-change pieces go into line.
    void showSettings(uchar index, const deviceStatus_t &status, bool closeOnDip, QString &line);
    // The settings pieces of a logged byte in status byte 4's layout.
    QString settingsText(quint8 b) const;

private slots:
    void haveDoneGreltASettingsDialog(uchar address, greltASettingsData_t settings);
    void prepareSetSens(QAction *action);

private:
    QStringList sensitivityTexts;
    QStringList materialTexts;
    QPointer<QActionGroup> sensitivityGroup;
    QPointer<QAction> sensitivityActions[8];
    QPointer<QActionGroup> materialGroup;
    QPointer<QAction> materialActions[4];
    uchar settingsReadAddress = 0;
};
