/*
 * Describes a detector whose whole state fits one channel byte. Status and log decoding share the
 * sensitivity texts with the menu, and each of the two private slots serves one action group and
 * sends one command. A derived model can change code and name alone.
 */
#pragma once

#include "varnock/models/modelclass.h"

#include <QStringList>

// Chimvar detector Chimvar-А(15): one channel, four sensitivity steps, test mode.
class ChimvarAclass : public ModelClass
{
    Q_OBJECT
public:
    explicit ChimvarAclass(QObject *parent = nullptr);

    // Device commands of the model.
    enum : quint8 { kCommandTest = 81, kCommandSensitivity = 82 };

    int modelCode() const override;
    QString modelName(uchar address) const override;
    QString commandName(uchar code) const override;
    QString commandShortName(uchar code) const override;
    QString stateText(logReleEvent_t record) const override;
    QString unknownEventText(logReleEvent_t record) const override;

public slots:
    void settingsMenuRequested(uchar address) override;

public:
    QString channelStateText(uchar index, deviceStatus_t status) override;

private slots:
    void prepareSetTest(QAction *action);
    void prepareSetSens(QAction *action);

private:
    QString sensitivityText(quint8 channelByte) const;

    QPointer<QActionGroup> testGroup;
    QPointer<QAction> testOnAction;
    QPointer<QAction> testOffAction;
    QPointer<QActionGroup> sensitivityGroup;
    QPointer<QAction> sensitivityActions[4];
    // The index is the sensitivity step, so the order must match the device's values 0..3 and
    // sensitivityActions.
    QStringList sensitivityTexts;
};
