/*
 * Declares the model of a four-channel output block, which pairs a mode tool link with a settings
 * dialog. Its private fields hold the state of one read or write sequence between device answers,
 * so a single configuration session is tracked per model object.
 */
#pragma once

#include <QPointer>

#include "varnock/models/modelclass.h"

class ModeToolLink;

// Four-channel output block ЗФЛ-А(19): channel modes through the mode tool,
// loss-of-link configuration read into and written from its settings dialog.
class ZFLAclass : public ModelClass
{
    Q_OBJECT
public:
    // processDeviceData() checks answers against the range 82 to 85, so these codes must stay
    // contiguous, with the lowest first and the highest last.
    enum Command : quint8 {
        kCommandWriteChannel = 82, kCommandReadChannel = 83, kCommandWriteCommon = 84, kCommandReadCommon = 85
    };
    // Dialog commands.
    enum DialogCommand : quint8 { kDialogOpen = 1, kDialogClose = 2, kDialogWrite = 3 };
    // Two bytes for each of four channels plus one common byte: 4 * 2 + 1 = 9.
    static constexpr quint8 kSettingsSize = 9;

    explicit ZFLAclass(QObject *parent = nullptr);
    ~ZFLAclass() override;

    int modelCode() const override;
    QString modelName(uchar address) const override;
    QString commandName(uchar code) const override;
    QString commandShortName(uchar code) const override;
    bool processDeviceData(uchar address, structSendMessageASH_t *answer) override;
    QString stateText(logReleEvent_t record) const override;
    QString unknownEventText(logReleEvent_t record) const override;
    QString channelStateText(uchar index, deviceStatus_t status) override;

    ModeToolLink *modeTool() const { return link; }
    uchar readingAddress() const { return readAddress; }
    uchar openDialogAddress() const { return dialogAddress; }

    // "ВКЛ-Режим: ...-КЗ-Обрыв-Перегрузка" for a channel state byte.
    static QString channelText(quint8 state);

public slots:
    void finishedWork() override;
    void registrationDevice(deviceInformation_t deviceInformation) override;
    void deleteDevice(uchar address) override;
    void connectionStatusChanged() override;
    void settingsMenuRequested(uchar address) override;
    void commandFromDialogToDevice(uchar address, uchar numDialog, uchar command, dataDeviceDialog_t data) override;

private slots:
    void startProcessConfig();
    void startSettingsDialog();

private:
    void send(quint8 code, const QByteArray &data);
    // Returns false when no difference is left to write.
    bool sendNextChange();
    void closeDialog();
    void endSequence();
    // Ends a read or write of the device: markers cleared, dialog closed, interface back.
    void abortSequence(uchar address);

    ModeToolLink *link = nullptr;
    QPointer<QAction> setModeAction;
    // Nonzero from the first read command until the read ends or is aborted.
    uchar readAddress = 0;
    uchar dialogAddress = 0;
    QPointer<QAction> configAction;
    // The values last read from the device, which sendNextChange() compares with newSettings.
    dataDeviceDialog_t deviceSettings;
    // Next channel to compare, 1 to 4; 5 means the channels are done.
    uchar writeChannel = 0;
    quint8 newSettings[kSettingsSize] = {};
};
