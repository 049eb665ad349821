#pragma once

#include "varnock/models/modelclass.h"

#include <QStringList>

// Vibration and shock detector ИДВ Murmex-5(21): one channel, shock count and
// two sensitivities in one settings byte, written whole by command 80.
class IDVMurmex5class : public ModelClass
{
    Q_OBJECT
public:
    explicit IDVMurmex5class(QObject *parent = nullptr);

    enum : quint8 { kCommandSettings = 80 };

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
    void prepareSetSens(QAction *action);

private:
    QString vibrationText(quint8 b) const;
    QString shockText(quint8 b) const;
    static QString countText(quint8 b);
    // The three settings of b, each followed by the separator.
    QString settingsText(quint8 b) const;

    QPointer<QActionGroup> countGroup;
    QPointer<QAction> oneShockAction;
    QPointer<QAction> threeShocksAction;
    QPointer<QActionGroup> vibrationGroup;
    QPointer<QAction> vibrationActions[4];
    QPointer<QActionGroup> shockGroup;
    QPointer<QAction> shockActions[8];
    QStringList vibrationTexts;
    QStringList shockTexts;
};
