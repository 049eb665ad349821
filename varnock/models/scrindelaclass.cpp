/*
 * Shows the on/off state and mode of a display board and lets the user choose another mode.
 * settingsMenuRequested() offers the modes, the action group passes the chosen entry to
 * prepareSetMode(), and that sends the mode number to the address kept in menuAddress. boardText()
 * decodes the channel byte for both the live status and the log.
 */
#include "varnock/models/scrindelaclass.h"

#include <QAction>
#include <QActionGroup>

namespace {
constexpr int kChannelByte = 4;
constexpr int kLogChannelByte = 11;
constexpr quint8 kOn = 0x01;
constexpr int kModeShift = 4;
constexpr int kModes = 4;
} // namespace

ScrindelAclass::ScrindelAclass(QObject *parent) : ModelClass(parent)
{
    // The position in this list is the mode number, both in the upper four bits of the channel
    // byte and in the command data, so the order must not change.
    modeTexts = QStringList{QStringLiteral("Режим: выключен"), QStringLiteral("Режим: включен непрерывно"),
                 QStringLiteral("Режим: включен 0,5Гц"), QStringLiteral("Режим: включен 1Гц")};
    modeGroup = new QActionGroup(this);
    modeGroup->setExclusive(false);
    for (int i = 0; i < kModes; ++i) {
        modeActions[i] = new QAction(modeTexts.at(i), this);
        modeGroup->addAction(modeActions[i]);
    }
    // One connection serves all four actions; the slot finds the mode by comparing pointers.
    connect(modeGroup.data(), &QActionGroup::triggered, this, &ScrindelAclass::prepareSetMode);
}

int ScrindelAclass::modelCode() const
{
    return 18;
}

QString ScrindelAclass::modelName(uchar) const
{
    return QStringLiteral("Scrindel-А(18)");
}

QString ScrindelAclass::commandName(uchar code) const
{
    return code == kCommandMode ? QStringLiteral("Установить режим работы") : ModelClass::commandName(code);
}

QString ScrindelAclass::commandShortName(uchar code) const
{
    return code == kCommandMode ? QStringLiteral("Уст.режим") : ModelClass::commandShortName(code);
}

QString ScrindelAclass::boardText(quint8 b) const
{
    // A clear bit 0 hides the mode: 0x20 gives plain "ВЫКЛ".
    if (!(b & kOn))
        return QStringLiteral("ВЫКЛ");
    QString text = QStringLiteral("ВКЛ");
    // The shift yields 0 to 15. Mode 0 adds no suffix, 1 to 3 add their text and higher values
    // read as unknown; 0x21 gives mode 2, the 0,5Гц text.
    const int mode = b >> kModeShift;
    if (mode != 0)
        text += QLatin1Char('-') + (mode < kModes ? modeTexts.at(mode) : QStringLiteral("Режим: неизвестный"));
    return text;
}

QString ScrindelAclass::stateText(logReleEvent_t record) const
{
    QString text = ModelClass::stateText(record);
    appendPiece(text, boardText(logByte(record, kLogChannelByte)));
    return text;
}

QString ScrindelAclass::unknownEventText(logReleEvent_t record) const
{
    return ModelClass::unknownEventText(record);
}

void ScrindelAclass::settingsMenuRequested(uchar address)
{
    if (const deviceRecord_t *record = recordOf(address)) {
        const int mode = record->status[kChannelByte] >> kModeShift;
        addMenuRequested_t menu;
        addMenuRequested_t::Submenu submenu;
        submenu.title = QStringLiteral("Установить режим работы");
        submenu.number = 1;
        submenu.parent = 0;
        menu.submenus.append(submenu);
        for (int i = 0; i < kModes; ++i) {
            // The current mode is left out. A stored mode above 3 matches no entry, so all four
            // are offered.
            if (i != mode)
                addEntry(menu, modeActions[i], 1);
        }
        emit addActionsSettingsMenu(menu);
    }
    ModelClass::settingsMenuRequested(address);
}

void ScrindelAclass::prepareSetMode(QAction *action)
{
    const uchar address = menuAddress;
    if (address == 0)
        return;
    // Cleared before sending, so a second trigger without a new menu address finds 0 and sends
    // nothing.
    menuAddress = 0;
    for (int mode = 0; mode < kModes; ++mode) {
        if (!action || action != modeActions[mode])
            continue;
        // The command data is a single byte holding the mode number.
        sendDeviceCommand(2, kCommandMode, address, QByteArray(1, char(mode)));
        emit setNewSetting(QStringLiteral("Адрес %1. %2: %3").arg(address).arg(commandName(kCommandMode), action->text()));
        return;
    }
}

QString ScrindelAclass::channelStateText(uchar index, deviceStatus_t status)
{
    if (index >= devices.size())
        return QString();
    const int row = rowOf(devices[index]->information.address);
    const quint8 b = status[kChannelByte];
    if (b & kOn)
        emit setMonitorTable(row, MonitorChannel1, QStringLiteral("ВКЛ"), greenBrush());
    else
        emit setMonitorTable(row, MonitorChannel1, QStringLiteral("ВЫКЛ"), noBrush());
    QString text;
    // The state cell shows on or off alone; this fuller text with the mode goes to both additional
    // columns and to the caller.
    appendPiece(text, boardText(b));
    emit setSettingsTable(row, SettingsAdditional, text, noBrush());
    emit setMonitorTable(row, MonitorAdditional, text, noBrush());
    return text;
}
