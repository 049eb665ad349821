/*
 * Translates a detector's channel byte between the device and the operator: bit 0x01 is the alarm,
 * 0x08 test mode and 0x30 the sensitivity step. The byte arrives as status byte 4 or as log byte
 * 11 and becomes lines of text and table cells. In the other direction the settings menu is built
 * from the recorded status, and a triggered action becomes a command to the address held in
 * menuAddress. That address is used up by the first trigger; later ones do nothing until it is set
 * again.
 */
#include "varnock/models/chimvaraclass.h"

#include <QAction>
#include <QActionGroup>

namespace {
constexpr int kChannelByte = 4;
constexpr int kLogChannelByte = 11;
constexpr int kLogEventCode = 9;
constexpr int kLogEventParam = 10;
constexpr quint8 kAlarm = 0x01;
constexpr quint8 kTest = 0x08;
constexpr int kSensitivityShift = 4;
constexpr quint8 kSensitivityMask = 0x30;
// Test mode has two encodings: the command carries 0x80 or 0x00, while received bytes report it as
// bit 0x08, so these two values must not be used to check a status.
constexpr quint8 kTestOn = 0x80;
constexpr quint8 kTestOff = 0x00;
constexpr quint8 kEventSensitivity = 1;
constexpr quint8 kEventTest = 5;

// The mask limits the result to 0..3, a valid index into the four texts and actions: 0x28 & 0x30
// is 0x20, shifted by 4 gives 2.
int step(quint8 b)
{
    return (b & kSensitivityMask) >> kSensitivityShift;
}
} // namespace

ChimvarAclass::ChimvarAclass(QObject *parent) : ModelClass(parent)
{
    sensitivityTexts = QStringList{QStringLiteral("Чувств. 0(мин)"), QStringLiteral("Чувств. 1"), QStringLiteral("Чувств. 2"),
                        QStringLiteral("Чувств. 3(макс)")};
    testGroup = new QActionGroup(this);
    // The actions are plain one-shot entries without a check mark; the group only gathers their
    // triggers into one slot.
    testGroup->setExclusive(false);
    testOnAction = new QAction(QStringLiteral("Включить режим тест"), this);
    testOffAction = new QAction(QStringLiteral("Выключить режим тест"), this);
    testGroup->addAction(testOnAction);
    testGroup->addAction(testOffAction);
    sensitivityGroup = new QActionGroup(this);
    sensitivityGroup->setExclusive(false);
    for (int i = 0; i < 4; ++i) {
        sensitivityActions[i] = new QAction(sensitivityTexts.at(i), this);
        sensitivityGroup->addAction(sensitivityActions[i]);
    }
    connect(testGroup.data(), &QActionGroup::triggered, this, &ChimvarAclass::prepareSetTest);
    connect(sensitivityGroup.data(), &QActionGroup::triggered, this, &ChimvarAclass::prepareSetSens);
}

int ChimvarAclass::modelCode() const
{
    return 15;
}

QString ChimvarAclass::modelName(uchar) const
{
    return QStringLiteral("Chimvar-А(15)");
}

QString ChimvarAclass::commandName(uchar code) const
{
    switch (code) {
    case kCommandTest: return QStringLiteral("Режим тест");
    case kCommandSensitivity: return QStringLiteral("Установить чувствительность");
    default: return ModelClass::commandName(code);
    }
}

QString ChimvarAclass::commandShortName(uchar code) const
{
    switch (code) {
    case kCommandTest: return QStringLiteral("Режим тест");
    case kCommandSensitivity: return QStringLiteral("Уст.чувств.");
    default: return ModelClass::commandShortName(code);
    }
}

QString ChimvarAclass::sensitivityText(quint8 channelByte) const
{
    return sensitivityTexts.at(step(channelByte));
}

QString ChimvarAclass::stateText(logReleEvent_t record) const
{
    QString text = ModelClass::stateText(record);
    const quint8 b = logByte(record, kLogChannelByte);
    appendPiece(text, (b & kAlarm) ? QStringLiteral("Тревога в канале") : QStringLiteral("Норма в канале"));
    appendPiece(text, sensitivityText(b));
    if (b & kTest)
        appendPiece(text, QStringLiteral("Тест включен"));
    return text;
}

QString ChimvarAclass::unknownEventText(logReleEvent_t record) const
{
    // The base text is replaced only for the two events decoded here. Their parameter has the
    // channel byte's layout: event 1 with 0x30 gives step 3, event 5 with 0x08 gives test on.
    QString text = ModelClass::unknownEventText(record);
    const quint8 param = logByte(record, kLogEventParam);
    switch (logByte(record, kLogEventCode)) {
    case kEventSensitivity:
        text.clear();
        appendPiece(text, sensitivityText(param));
        break;
    case kEventTest:
        text.clear();
        appendPiece(text, (param & kTest) ? QStringLiteral("Тест включен") : QStringLiteral("Тест выключен"));
        break;
    default: break;
    }
    return text;
}

void ChimvarAclass::settingsMenuRequested(uchar address)
{
    if (const deviceRecord_t *record = recordOf(address)) {
        const quint8 b = record->status[kChannelByte];
        addMenuRequested_t menu;
        // Only changes are offered: the opposite test state here, and below the three steps other
        // than the current one.
        addEntry(menu, (b & kTest) ? testOffAction : testOnAction);
        addMenuRequested_t::Submenu submenu;
        submenu.title = QStringLiteral("Установить чувствительность");
        submenu.number = 1;
        menu.submenus.append(submenu);
        for (int i = 0; i < 4; ++i) {
            if (i != step(b))
                addEntry(menu, sensitivityActions[i], 1);
        }
        emit addActionsSettingsMenu(menu);
    }
    ModelClass::settingsMenuRequested(address);
}

void ChimvarAclass::prepareSetTest(QAction *action)
{
    const uchar address = menuAddress;
    if (address == 0)
        return;
    // Cleared before the action is examined, so even an unknown action uses up the address and one
    // menu request cannot send two commands.
    menuAddress = 0;
    quint8 data;
    // The actions are held by QPointer, which turns null when its object is deleted; without the
    // null check a null action would then match.
    if (action && action == testOnAction)
        data = kTestOn;
    else if (action && action == testOffAction)
        data = kTestOff;
    else
        return;
    sendDeviceCommand(2, kCommandTest, address, QByteArray(1, char(data)));
    emit setNewSetting(QStringLiteral("Адрес %1. %2: %3").arg(address).arg(commandName(kCommandTest), action->text()));
}

void ChimvarAclass::prepareSetSens(QAction *action)
{
    const uchar address = menuAddress;
    if (address == 0)
        return;
    menuAddress = 0;
    int found = -1;
    // The index found is itself the data byte: step 2 is sent as 0x02, not shifted to bits 4 and 5
    // as in the status.
    for (int i = 0; i < 4; ++i) {
        if (action && action == sensitivityActions[i])
            found = i;
    }
    if (found < 0)
        return;
    sendDeviceCommand(2, kCommandSensitivity, address, QByteArray(1, char(found)));
    emit setNewSetting(
        QStringLiteral("Адрес %1. %2: %3").arg(address).arg(commandName(kCommandSensitivity), action->text()));
}

// The cell shows the whole state each time, while the returned line gets only what differs from
// the recorded byte, or everything on the first status. From 0x10 to 0x28 the line gains step 2
// and test on; from 0x10 to 0x11 neither piece is added.
QString ChimvarAclass::channelStateText(uchar index, deviceStatus_t status)
{
    const std::optional<SingleChannel> channel = singleChannel(index, status, kChannelByte);
    if (!channel)
        return QString();
    const auto &[row, first, now, old, begun] = *channel;
    QString text = begun;
    QString cell;
    appendPiece(cell, sensitivityText(now));
    if (first || step(old) != step(now))
        appendPiece(text, sensitivityText(now));
    if (now & kTest) {
        appendPiece(cell, QStringLiteral("Тест включен"));
        if (first || !(old & kTest))
            appendPiece(text, QStringLiteral("Тест включен"));
    } else {
        appendPiece(cell, QStringLiteral("Тест выключен"));
        if (first || (old & kTest))
            appendPiece(text, QStringLiteral("Тест выключен"));
    }
    emit setSettingsTable(row, SettingsAdditional, sensitivityText(now), noBrush());
    emit setMonitorTable(row, MonitorAdditional, cell, noBrush());
    return text;
}
