/*
 * Shows four output channels with their faults, sets their modes through the mode tool and edits
 * the loss-of-link configuration in a dialog. Configuration runs as a chain in which each device
 * answer triggers the next command: processDeviceData() reads channels 1 to 4, then the common
 * byte, and opens the dialog. A write from the dialog sends just the changed parts, one at a time,
 * through sendNextChange(). readAddress marks a running read and dialogAddress an open dialog; 0
 * means idle, and both are set together only briefly at the handover.
 */
#include "varnock/models/zflaclass.h"

#include <QAction>

#include <algorithm>

#include "varnock/models/modetoolmodel.h"

namespace {

const int kChannels = 4;
const int kFirstStateByte = 4;
const int kFirstLogStateByte = 11;
const quint8 kResultStarted = 7;
const quint8 kParamFirst = 10;
const quint8 kParamLast = 19;
const int kCommonByte = 8; // index of the common byte in the settings data

const quint8 kShortCircuit = 0x02;
const quint8 kBreak = 0x04;
const quint8 kOverload = 0x08;

QStringList channelLabels()
{
    return {QStringLiteral("Канал 1"), QStringLiteral("Канал 2"), QStringLiteral("Канал 3"), QStringLiteral("Канал 4")};
}

} // namespace

ZFLAclass::ZFLAclass(QObject *parent) : ModelClass(parent)
{
    // modelCode() resolves to this class's version during construction, so the link receives 19.
    link = new ModeToolLink(this, modelCode(), QStringLiteral("ZFLAclass"), channelLabels());
    connect(link, &ModeToolLink::answered, this, [this](uchar address, QByteArray data, QString text) {
        sendDeviceCommand(2, modetool::kCommandSetMode, address, data);
        emit setNewSetting(text);
    });
    connect(link, &ModeToolLink::startFailed, this, [this](uchar address, QString reason) {
        emit setNewEvent(QStringLiteral("Адрес %1. Не удалось запустить Drevick: %2").arg(address).arg(reason));
    });
    setModeAction = new QAction(modetool::setModeName(), this);
    connect(setModeAction, &QAction::triggered, this, &ZFLAclass::startProcessConfig);
    configAction = new QAction(QStringLiteral("Конфигурирование"), this);
    connect(configAction, &QAction::triggered, this, &ZFLAclass::startSettingsDialog);
}

ZFLAclass::~ZFLAclass()
{
    link->stop();
}

int ZFLAclass::modelCode() const
{
    return 19;
}

QString ZFLAclass::modelName(uchar) const
{
    return QStringLiteral("ЗФЛ-А(19)");
}

QString ZFLAclass::commandName(uchar code) const
{
    switch (code) {
    case modetool::kCommandSetMode:
        return modetool::setModeName();
    case kCommandWriteChannel:
        return QStringLiteral("Установить конфигурацию при потере связи в канале");
    case kCommandReadChannel:
        return QStringLiteral("Прочитать конфигурацию при потере связи в канале");
    case kCommandWriteCommon:
        return QStringLiteral("Установить конфигурацию устройства");
    case kCommandReadCommon:
        return QStringLiteral("Прочитать конфигурацию устройства");
    default:
        return ModelClass::commandName(code);
    }
}

QString ZFLAclass::commandShortName(uchar code) const
{
    switch (code) {
    case modetool::kCommandSetMode:
        return modetool::setModeShortName();
    case kCommandWriteChannel:
    case kCommandWriteCommon:
        return QStringLiteral("Уст.конф");
    case kCommandReadChannel:
    case kCommandReadCommon:
        return QStringLiteral("Чт.конф");
    default:
        return ModelClass::commandShortName(code);
    }
}

QString ZFLAclass::channelText(quint8 state)
{
    QString text = modetool::stateWithMode(state);
    // The fault bits are independent and may add up: 0x0A appends both "-КЗ" and "-Перегрузка".
    if (state & kShortCircuit)
        text += QStringLiteral("-КЗ");
    if (state & kBreak)
        text += QStringLiteral("-Обрыв");
    if (state & kOverload)
        text += QStringLiteral("-Перегрузка");
    return text;
}

QString ZFLAclass::stateText(logReleEvent_t record) const
{
    QString text = ModelClass::stateText(record);
    // A log record is read at fixed places, bytes 11 to 14 for channels 1 to 4, without looking at
    // the channel mask.
    for (int c = 0; c < kChannels; ++c)
        appendPiece(text, channelText(logByte(record, kFirstLogStateByte + c)));
    return text;
}

QString ZFLAclass::unknownEventText(logReleEvent_t record) const
{
    return ModelClass::unknownEventText(record);
}

QString ZFLAclass::channelStateText(uchar index, deviceStatus_t status)
{
    if (index >= devices.size())
        return QString();
    const deviceRecord_t &record = *devices[index];
    const int row = rowOf(record.information.address);
    QString text;
    // Status bytes are packed: just the channels set in the mask take one, while the columns
    // follow the channel number. With mask 0x05, channel 1 uses byte 4 and channel 3 uses byte 5
    // but is shown at MonitorChannel1 + 4.
    int next = kFirstStateByte;
    for (int j = 0; j < kChannels; ++j) {
        // The second test keeps the read inside the status array.
        if (!(record.information.channels & (1 << j)) || next >= kDeviceStatusSize)
            continue;
        const quint8 state = status[size_t(next++)];
        emit setMonitorTable(row, MonitorChannel1 + 2 * j, modetool::onOffText(state), modetool::onOffBrush(state));
        // The fault cell has room for one fault, so overload goes before short circuit and short
        // circuit before break. The text below still lists them all.
        if (state & kOverload)
            emit setMonitorTable(row, MonitorChannel1 + 1 + 2 * j, QStringLiteral("OVR"), redBrush());
        else if (state & kShortCircuit)
            emit setMonitorTable(row, MonitorChannel1 + 1 + 2 * j, QStringLiteral("КЗ"),
                                 QBrush(QColor(255, 255, 0, 150), Qt::SolidPattern));
        else if (state & kBreak)
            emit setMonitorTable(row, MonitorChannel1 + 1 + 2 * j, QStringLiteral("Обрыв"),
                                 QBrush(QColor(0, 0, 255, 150), Qt::SolidPattern));
        else
            emit setMonitorTable(row, MonitorChannel1 + 1 + 2 * j, QString(), noBrush());
        appendPiece(text, channelText(state));
    }
    emit setSettingsTable(row, SettingsAdditional, text, noBrush());
    emit setMonitorTable(row, MonitorAdditional, text, noBrush());
    return text;
}

void ZFLAclass::finishedWork()
{
    link->stop();
    ModelClass::finishedWork();
}

void ZFLAclass::registrationDevice(deviceInformation_t deviceInformation)
{
    ModelClass::registrationDevice(deviceInformation);
    const int row = rowOf(deviceInformation.address);
    // Clears both columns of each channel, since channelStateText() skips channels absent from the
    // mask and would leave old contents in their cells.
    for (int column = MonitorChannel1; column < MonitorChannel1 + 2 * kChannels; ++column)
        emit setMonitorTable(row, column, QString(), noBrush());
}

void ZFLAclass::deleteDevice(uchar address)
{
    if (address == link->processAddress)
        link->stop();
    // The sequence must end while its address is still marked, so that the dialog closes and the
    // interface is released for this device.
    abortSequence(address);
    ModelClass::deleteDevice(address);
}

void ZFLAclass::connectionStatusChanged()
{
    link->stop();
    // With neither marker set this passes 0, which abortSequence() ignores.
    abortSequence(readAddress ? readAddress : dialogAddress);
    ModelClass::connectionStatusChanged();
}

void ZFLAclass::abortSequence(uchar address)
{
    // Zero needs its own test because idle markers are 0 too and would match it.
    if (address == 0 || (address != readAddress && address != dialogAddress))
        return;
    // closeDialog() addresses the dialog through dialogAddress, so it has to run before the
    // markers are cleared.
    if (address == dialogAddress)
        closeDialog();
    readAddress = 0;
    dialogAddress = 0;
    emit disableInterface(address, false);
}

void ZFLAclass::settingsMenuRequested(uchar address)
{
    if (recordOf(address)) {
        addMenuRequested_t menu;
        addEntry(menu, setModeAction);
        addEntry(menu, configAction);
        emit addActionsSettingsMenu(menu);
    }
    ModelClass::settingsMenuRequested(address);
}

void ZFLAclass::startProcessConfig()
{
    const uchar address = menuAddress;
    menuAddress = 0;
    link->start(address);
}

void ZFLAclass::send(quint8 code, const QByteArray &data)
{
    // During a read dialogAddress is 0 and the read address is used; during a write the dialog's
    // address is.
    const uchar address = dialogAddress ? dialogAddress : readAddress;
    sendDeviceCommand(2, code, address, data);
    QString text = QStringLiteral("Адрес %1. %2").arg(address).arg(commandName(code));
    // Channel commands carry the channel number in their first byte, so their data must not be
    // empty. The common read does send empty data.
    if (code == kCommandWriteChannel || code == kCommandReadChannel)
        text += QStringLiteral(" %1").arg(quint8(data.at(0)));
    emit setNewSetting(text);
}

void ZFLAclass::closeDialog()
{
    deviceSettings.length = 0;
    emit commandFromDeviceToDialog(dialogAddress, 0, kDialogClose, deviceSettings);
}

void ZFLAclass::startSettingsDialog()
{
    const uchar address = menuAddress;
    // Asking again for the device whose dialog is open starts no new read. With both addresses 0
    // this branch returns as well.
    if (address == dialogAddress) {
        menuAddress = 0;
        return;
    }
    if (address == 0)
        return;
    if (dialogAddress != 0)
        closeDialog();
    // Must be 0 before send(), which prefers dialogAddress and would otherwise address the read to
    // the former device.
    dialogAddress = 0;
    readAddress = address;
    menuAddress = 0;
    // Starts the chain with channel 1; the answers drive the rest in processDeviceData().
    send(kCommandReadChannel, QByteArray(1, char(1)));
    emit disableInterface(address, true);
}

bool ZFLAclass::sendNextChange()
{
    // Sends at most one command per call and returns true while an answer is awaited. If channel 3
    // and the common byte differ, the first call sends channel 3; its answer moves writeChannel to
    // 4, and the next call finds channel 4 equal and sends the common byte.
    for (int c = writeChannel; c <= kChannels; ++c) {
        // Each channel owns two bytes: channel 1 has indexes 0 and 1, channel 4 has 6 and 7.
        const int at = 2 * c - 2;
        if (newSettings[at] != deviceSettings.data[at] || newSettings[at + 1] != deviceSettings.data[at + 1]) {
            writeChannel = uchar(c);
            QByteArray data;
            data.append(char(c)).append(char(newSettings[at])).append(char(newSettings[at + 1]));
            send(kCommandWriteChannel, data);
            emit disableInterface(dialogAddress, true);
            return true;
        }
    }
    writeChannel = kChannels + 1;
    if (newSettings[kCommonByte] != deviceSettings.data[kCommonByte]) {
        send(kCommandWriteCommon, QByteArray(1, char(newSettings[kCommonByte])));
        emit disableInterface(dialogAddress, true);
        return true;
    }
    return false;
}

void ZFLAclass::commandFromDialogToDevice(uchar, uchar numDialog, uchar command, dataDeviceDialog_t data)
{
    if (numDialog != 0 || dialogAddress == 0)
        return;
    if (command == kDialogClose) {
        // The dialog reports its own closing, so the marker is cleared without sending a close
        // back.
        dialogAddress = 0;
        return;
    }
    if (command != kDialogWrite)
        return;
    // A block shorter than nine bytes is not copied; like one without changes, it just closes the
    // dialog.
    if (data.length >= kSettingsSize) {
        writeChannel = 1;
        std::copy(data.data, data.data + kSettingsSize, newSettings);
        if (sendNextChange())
            return;
    }
    closeDialog();
    dialogAddress = 0;
}

bool ZFLAclass::processDeviceData(uchar address, structSendMessageASH_t *answer)
{
    const bool handled = ModelClass::processDeviceData(address, answer);
    const quint8 code = answer->recordCode;
    // Lets through answers that belong to the running sequence. A result of kResultStarted leaves
    // the sequence waiting for a later answer.
    if (handled || (readAddress == 0 && dialogAddress == 0) || !recordOf(address)
        || answer->result == kResultStarted || (address != readAddress && address != dialogAddress)
        || code < kCommandWriteChannel || code > kCommandReadCommon || answer->recordParam < kParamFirst
        || answer->recordParam > kParamLast)
        return handled;
    const int count = answer->dataCount();
    // The count and channel checks keep the indexes below within 0 to 7. An answer failing them
    // falls through to endSequence().
    if (code == kCommandReadChannel && answer->result == 0 && count >= 3 && answer->data[0] >= 1
        && answer->data[0] <= kChannels) {
        const int c = answer->data[0];
        deviceSettings.data[2 * c - 2] = answer->data[1];
        deviceSettings.data[2 * c - 1] = answer->data[2];
        if (c == kChannels)
            send(kCommandReadCommon, QByteArray());
        else
            send(kCommandReadChannel, QByteArray(1, char(c + 1)));
        return handled;
    }
    if (code == kCommandReadCommon && answer->result == 0 && count >= 1) {
        deviceSettings.data[kCommonByte] = answer->data[0];
        deviceSettings.length = kSettingsSize;
        // Set while readAddress is still set, so endSequence() takes its second branch: it
        // releases the interface and clears readAddress but leaves the new dialog open.
        dialogAddress = readAddress;
        emit commandFromDeviceToDialog(dialogAddress, 0, kDialogOpen, deviceSettings);
    } else if (code == kCommandWriteChannel && answer->result == 0) {
        // deviceSettings still holds the old values, so without this step the channel just written
        // would differ again and be sent once more.
        ++writeChannel;
        if (sendNextChange())
            return handled;
    }
    // Reached after a completed read, after the last write and on an answer that does not continue
    // the chain, such as a failed one.
    endSequence();
    return handled;
}

void ZFLAclass::endSequence()
{
    // dialogAddress alone means a write has ended, so the dialog is closed. Otherwise a read has
    // ended, and its marker is released.
    if (dialogAddress != 0 && readAddress == 0) {
        closeDialog();
        emit disableInterface(dialogAddress, false);
        dialogAddress = 0;
    } else {
        emit disableInterface(readAddress, false);
        readAddress = 0;
    }
}
