/*
 * Declares the model object that adds a class choice to the settings menu and to the command and
 * event texts. The menu override offers the actions, and the private slot turns the chosen one
 * into a command.
 */
#pragma once

#include "varnock/models/nzvaclass.h"

// Heat detector НЗУ-А(10): its class set from the settings menu by command 80.
class NzuAclass : public ModelClass
{
    Q_OBJECT
public:
    explicit NzuAclass(QObject *parent = nullptr);

    enum : quint8 { kCommandClass = 80 };

    int modelCode() const override;
    QString modelName(uchar address) const override;
    QString commandName(uchar code) const override;
    QString commandShortName(uchar code) const override;
    bool supportsFireReset() const override;
    QString stateText(logReleEvent_t record) const override;
    QString unknownEventText(logReleEvent_t record) const override;

public slots:
    void settingsMenuRequested(uchar address) override;

public:
    QString channelStateText(uchar index, deviceStatus_t status) override;

private slots:
    void prepareSetClass(QAction *action);

private:
    FireChannel channel;
    QPointer<QActionGroup> classGroup;
    // Indexed by class number, 0..3. The actions are children of this object; the pointers do not
    // own them.
    QPointer<QAction> classActions[4];
};
