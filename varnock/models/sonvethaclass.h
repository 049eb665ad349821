/*
 * Declares the model of a two-channel sounder, which combines the common device handling with a
 * link to the mode tool.
 */
#pragma once

#include <QPointer>
#include <QProcess>

#include "varnock/models/modelclass.h"

// A forward declaration is enough because the header just holds and returns a pointer.
class ModeToolLink;

// Sounder Sonveth-А(17): a sound and a light channel, whose modes are set
// through the mode tool.
class SonvethAclass : public ModelClass
{
    Q_OBJECT
public:
    explicit SonvethAclass(QObject *parent = nullptr);
    ~SonvethAclass() override;

    int modelCode() const override;
    QString modelName(uchar address) const override;
    QString commandName(uchar code) const override;
    QString commandShortName(uchar code) const override;
    QString stateText(logReleEvent_t record) const override;
    QString unknownEventText(logReleEvent_t record) const override;
    QString channelStateText(uchar index, deviceStatus_t status) override;

    // Set once in the constructor and used without null checks afterwards. Callers get the model's
    // own link, so stopping it ends the running session.
    ModeToolLink *modeTool() const { return link; }

    // "Звук-ВКЛ-Режим: ..." for a channel state byte.
    static QString channelText(const QString &label, quint8 state);

public slots:
    void finishedWork() override;
    void deleteDevice(uchar address) override;
    void connectionStatusChanged() override;
    void settingsMenuRequested(uchar address) override;

private slots:
    void startProcessConfig();

private:
    ModeToolLink *link = nullptr;
    // QPointer turns null by itself if the action is destroyed.
    QPointer<QAction> setModeAction;
};
