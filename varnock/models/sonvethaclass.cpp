/*
 * Shows the sound and light channels of a sounder and has their modes set through an external mode
 * tool. The menu action leads to startProcessConfig(), which starts the link for the chosen
 * address; the link's answered signal then brings back the data that is sent to the device as the
 * set-mode command. The link is stopped when its device is deleted, the connection status changes,
 * work finishes or the model is destroyed.
 */
#include "varnock/models/sonvethaclass.h"

#include <QAction>

#include "varnock/models/modetoolmodel.h"

namespace {

const int kSoundByte = 4;
const int kLightByte = 5;
const int kLogSoundByte = 11;
const int kLogLightByte = 12;

QString soundLabel() { return QStringLiteral("Звук"); }
QString lightLabel() { return QStringLiteral("Свет"); }

} // namespace

SonvethAclass::SonvethAclass(QObject *parent) : ModelClass(parent)
{
    // During construction the virtual modelCode() resolves to this class's own version, so the
    // link receives 17 even if a subclass overrides it.
    link = new ModeToolLink(this, modelCode(), QStringLiteral("SonvethAclass"), {soundLabel(), lightLabel()});
    // The tool's data goes to the device unchanged, and its text is reported as the new setting.
    connect(link, &ModeToolLink::answered, this, [this](uchar address, QByteArray data, QString text) {
        sendDeviceCommand(2, modetool::kCommandSetMode, address, data);
        emit setNewSetting(text);
    });
    // A failed start sends nothing to the device; it is reported as an event with the reason.
    connect(link, &ModeToolLink::startFailed, this, [this](uchar address, QString reason) {
        emit setNewEvent(QStringLiteral("Адрес %1. Не удалось запустить Drevick: %2").arg(address).arg(reason));
    });
    setModeAction = new QAction(modetool::setModeName(), this);
    connect(setModeAction, &QAction::triggered, this, &SonvethAclass::startProcessConfig);
}

SonvethAclass::~SonvethAclass()
{
    link->stop();
}

int SonvethAclass::modelCode() const
{
    return 17;
}

QString SonvethAclass::modelName(uchar) const
{
    return QStringLiteral("Sonveth-А(17)");
}

QString SonvethAclass::commandName(uchar code) const
{
    return code == modetool::kCommandSetMode ? modetool::setModeName() : ModelClass::commandName(code);
}

QString SonvethAclass::commandShortName(uchar code) const
{
    return code == modetool::kCommandSetMode ? modetool::setModeShortName() : ModelClass::commandShortName(code);
}

QString SonvethAclass::channelText(const QString &label, quint8 state)
{
    return label + QLatin1Char('-') + modetool::stateWithMode(state);
}

QString SonvethAclass::stateText(logReleEvent_t record) const
{
    QString text = ModelClass::stateText(record);
    // Sound comes from record byte 11 and light from byte 12, in the same order as in the live
    // text.
    appendPiece(text, channelText(soundLabel(), logByte(record, kLogSoundByte)));
    appendPiece(text, channelText(lightLabel(), logByte(record, kLogLightByte)));
    return text;
}

QString SonvethAclass::unknownEventText(logReleEvent_t record) const
{
    return ModelClass::unknownEventText(record);
}

QString SonvethAclass::channelStateText(uchar index, deviceStatus_t status)
{
    if (index >= devices.size())
        return QString();
    const int row = rowOf(devices[index]->information.address);
    QString text;
    // Each entry ties a status byte to its monitor column and label: byte 4 goes to the first
    // channel column, byte 5 to the one beside it. Another channel would need just another entry.
    const struct
    {
        int byte;
        int column;
        QString label;
    } channels[] = {{kSoundByte, MonitorChannel1, soundLabel()}, {kLightByte, MonitorChannel1 + 1, lightLabel()}};
    for (const auto &channel : channels) {
        const quint8 state = status[size_t(channel.byte)];
        emit setMonitorTable(row, channel.column, modetool::onOffText(state), modetool::onOffBrush(state));
        appendPiece(text, channelText(channel.label, state));
    }
    emit setSettingsTable(row, SettingsAdditional, text, noBrush());
    emit setMonitorTable(row, MonitorAdditional, text, noBrush());
    return text;
}

void SonvethAclass::finishedWork()
{
    link->stop();
    ModelClass::finishedWork();
}

void SonvethAclass::deleteDevice(uchar address)
{
    // The link is stopped only if it works on this very address; a session for another device goes
    // on.
    if (address == link->processAddress)
        link->stop();
    ModelClass::deleteDevice(address);
}

void SonvethAclass::connectionStatusChanged()
{
    link->stop();
    ModelClass::connectionStatusChanged();
}

void SonvethAclass::settingsMenuRequested(uchar address)
{
    // The entry is offered only for a device that has a record, but the base class gets the
    // request in either case.
    if (recordOf(address)) {
        addMenuRequested_t menu;
        addEntry(menu, setModeAction);
        emit addActionsSettingsMenu(menu);
    }
    ModelClass::settingsMenuRequested(address);
}

void SonvethAclass::startProcessConfig()
{
    const uchar address = menuAddress;
    // The address is taken once and cleared, so a later trigger cannot reuse a stale menu target.
    menuAddress = 0;
    link->start(address);
}
