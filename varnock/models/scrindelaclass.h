#pragma once

#include "varnock/models/modelclass.h"

#include <QStringList>

// Display board Scrindel-А(18): on/off and an operating mode set by command 81.
class ScrindelAclass : public ModelClass
{
    Q_OBJECT
public:
    explicit ScrindelAclass(QObject *parent = nullptr);

    enum : quint8 { kCommandMode = 81 };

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
    void prepareSetMode(QAction *action);

private:
    // "ВЫКЛ", "ВКЛ" or "ВКЛ-" and the mode, from a channel byte.
    QString boardText(quint8 channelByte) const;

    QStringList modeTexts;
    QPointer<QActionGroup> modeGroup;
    QPointer<QAction> modeActions[4];
};
