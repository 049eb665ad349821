/*
 * Implements the model object with code 10, whose class is chosen from the settings menu.
 * settingsMenuRequested offers the classes that differ from the one in the device's status; a
 * chosen action reaches prepareSetClass, which sends the class number and reports the setting. The
 * class number is the index shared by the text list, the actions and the command data, so their
 * order must stay the same. Logged faults are worded by NzgAclass::faultEventText.
 */
#include "varnock/models/nzuaclass.h"

#include <QAction>
#include <QActionGroup>

#include "varnock/models/nzgaclass.h"

namespace {
constexpr int kChannelByte = 4;
constexpr int kLogChannelByte = 11;
constexpr int kLogEventCode = 9;
constexpr int kLogEventParam = 10;
constexpr quint8 kEventClass = 1;
constexpr int kClasses = 4;
constexpr quint8 kClassMask = 0x06;
constexpr int kClassShift = 1;
} // namespace

NzuAclass::NzuAclass(QObject *parent) : ModelClass(parent)
{
    channel.hasFault = true;
    channel.classTexts = QStringList{QStringLiteral("Класс A1"), QStringLiteral("Класс A2"), QStringLiteral("Класс A3"),
                          QStringLiteral("Класс B")};
    classGroup = new QActionGroup(this);
    classGroup->setExclusive(false);
    for (int i = 0; i < kClasses; ++i) {
        classActions[i] = new QAction(channel.classTexts.at(i), this);
        classGroup->addAction(classActions[i]);
    }
    connect(classGroup.data(), &QActionGroup::triggered, this, &NzuAclass::prepareSetClass);
}

int NzuAclass::modelCode() const
{
    return 10;
}

QString NzuAclass::modelName(uchar) const
{
    return QStringLiteral("НЗУ-А(10)");
}

QString NzuAclass::commandName(uchar code) const
{
    return code == kCommandClass ? QStringLiteral("Установить класс") : ModelClass::commandName(code);
}

QString NzuAclass::commandShortName(uchar code) const
{
    return code == kCommandClass ? QStringLiteral("Уст.класс") : ModelClass::commandShortName(code);
}

bool NzuAclass::supportsFireReset() const
{
    return true;
}

QString NzuAclass::stateText(logReleEvent_t record) const
{
    return ModelClass::stateText(record) + channel.stateText(logByte(record, kLogChannelByte));
}

QString NzuAclass::unknownEventText(logReleEvent_t record) const
{
    if (logByte(record, kLogEventCode) == kEventClass) {
        QString text;
        appendPiece(text, channel.classText(logByte(record, kLogEventParam)));
        return text;
    }
    const QString fault = NzgAclass::faultEventText(record);
    return fault.isEmpty() ? ModelClass::unknownEventText(record) : fault;
}

void NzuAclass::settingsMenuRequested(uchar address)
{
    if (const deviceRecord_t *record = recordOf(address)) {
        // Bits 1 and 2 hold the class, so current stays within 0..3: status 0x05 gives 0x04 >> 1 =
        // 2, and "Класс A3" is left out of the menu.
        const int current = (record->status[kChannelByte] & kClassMask) >> kClassShift;
        addMenuRequested_t menu;
        addMenuRequested_t::Submenu submenu;
        submenu.title = QStringLiteral("Установить класс");
        submenu.number = 1;
        submenu.parent = 0;
        menu.submenus.append(submenu);
        for (int i = 0; i < kClasses; ++i) {
            if (i != current)
                addEntry(menu, classActions[i], 1);
        }
        emit addActionsSettingsMenu(menu);
    }
    ModelClass::settingsMenuRequested(address);
}

void NzuAclass::prepareSetClass(QAction *action)
{
    const uchar address = menuAddress;
    if (address == 0)
        return;
    // Used up by one choice: another trigger does nothing until menuAddress is set again.
    menuAddress = 0;
    for (int i = 0; i < kClasses; ++i) {
        // The null test comes first because a QPointer whose action is gone would compare equal to
        // a null action.
        if (!action || action != classActions[i])
            continue;
        // The single data byte is the class index, so "Класс B" sends 3.
        sendDeviceCommand(2, kCommandClass, address, QByteArray(1, char(i)));
        emit setNewSetting(QStringLiteral("Адрес %1. %2: %3").arg(address).arg(commandName(kCommandClass), action->text()));
        return;
    }
}

QString NzuAclass::channelStateText(uchar index, deviceStatus_t status)
{
    return index < devices.size() ? channel.show(*this, *devices[index], status) : QString();
}
