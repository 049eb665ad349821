/*
 * Decodes one byte that holds an alarm, a shock count and two sensitivities, and writes the
 * settings back whole. Statuses reach it through channelStateText, log records through stateText
 * and unknownEventText, and they share the same text helpers. For a change, settingsMenuRequested
 * offers the values that differ from the current ones, and the chosen action arrives in
 * prepareSetSens, which edits a copy of the stored byte and sends it. The base's menu call stores
 * the address in menuAddress, without which prepareSetSens does nothing.
 */
#include "varnock/models/idvmurmex5class.h"

#include <QAction>
#include <QActionGroup>

namespace {
constexpr int kChannelByte = 4;
constexpr int kLogChannelByte = 11;
constexpr int kLogEventCode = 9;
constexpr int kLogEventParam = 10;
constexpr quint8 kEventSettings = 1;
constexpr quint8 kAlarm = 0x01;
constexpr quint8 kOneShock = 0x02;
// Worked byte 0x5A: bit 1 is set, so one shock; bits 2-3 give vibration 2; bits 4-6 give shock 5.
constexpr quint8 kVibrationMask = 0x0C;
constexpr int kVibrationShift = 2;
constexpr quint8 kShockMask = 0x70;
constexpr int kShockShift = 4;
constexpr quint8 kUnused = 0x80;
constexpr int kVibrationSteps = 4;
constexpr int kShockSteps = 8;

int vibration(quint8 b)
{
    return (b & kVibrationMask) >> kVibrationShift;
}

int shock(quint8 b)
{
    return (b & kShockMask) >> kShockShift;
}

// Non-exclusive, since the group serves only to gather the triggered signals of its actions.
QActionGroup *group(QObject *owner)
{
    auto *g = new QActionGroup(owner);
    g->setExclusive(false);
    return g;
}
} // namespace

IDVMurmex5class::IDVMurmex5class(QObject *parent) : ModelClass(parent)
{
    vibrationTexts = QStringList{QStringLiteral("Чувств.вибро 0(мин)"), QStringLiteral("Чувств.вибро 1"),
                                 QStringLiteral("Чувств.вибро 2"), QStringLiteral("Чувств.вибро 3(макс)")};
    // The list index is the sensitivity step, and the texts serve both as menu entries and for
    // decoding, so their order must not change.
    for (int i = 0; i < kShockSteps; ++i)
        shockTexts.append(QStringLiteral("Чувств.удар %1").arg(i));
    shockTexts.first() += QStringLiteral("(мин)");
    shockTexts.last() += QStringLiteral("(макс)");

    countGroup = group(this);
    oneShockAction = new QAction(QStringLiteral("Разрешить тревогу по одному удару"), this);
    threeShocksAction = new QAction(QStringLiteral("Разрешить тревогу по трём ударам"), this);
    countGroup->addAction(oneShockAction);
    countGroup->addAction(threeShocksAction);
    vibrationGroup = group(this);
    for (int i = 0; i < kVibrationSteps; ++i) {
        vibrationActions[i] = new QAction(vibrationTexts.at(i), this);
        vibrationGroup->addAction(vibrationActions[i]);
    }
    shockGroup = group(this);
    for (int i = 0; i < kShockSteps; ++i) {
        shockActions[i] = new QAction(shockTexts.at(i), this);
        shockGroup->addAction(shockActions[i]);
    }
    // One slot serves all three groups and tells the actions apart by pointer.
    for (QActionGroup *g : {countGroup.data(), vibrationGroup.data(), shockGroup.data()})
        connect(g, &QActionGroup::triggered, this, &IDVMurmex5class::prepareSetSens);
}

int IDVMurmex5class::modelCode() const
{
    return 21;
}

QString IDVMurmex5class::modelName(uchar) const
{
    return QStringLiteral("ИДВ Murmex-5(21)");
}

QString IDVMurmex5class::commandName(uchar code) const
{
    return code == kCommandSettings ? QStringLiteral("Установить чувствительность") : ModelClass::commandName(code);
}

QString IDVMurmex5class::commandShortName(uchar code) const
{
    return code == kCommandSettings ? QStringLiteral("Уст.чувств.") : ModelClass::commandShortName(code);
}

// The two-bit field yields 0 to 3, so at() stays within the four texts.
QString IDVMurmex5class::vibrationText(quint8 b) const
{
    return vibrationTexts.at(vibration(b));
}

QString IDVMurmex5class::shockText(quint8 b) const
{
    return shockTexts.at(shock(b));
}

QString IDVMurmex5class::countText(quint8 b)
{
    return (b & kOneShock) ? QStringLiteral("Один удар") : QStringLiteral("Три удара");
}

QString IDVMurmex5class::settingsText(quint8 b) const
{
    QString text;
    appendPiece(text, vibrationText(b));
    appendPiece(text, shockText(b));
    appendPiece(text, countText(b));
    return text;
}

QString IDVMurmex5class::stateText(logReleEvent_t record) const
{
    QString text = ModelClass::stateText(record);
    const quint8 b = logByte(record, kLogChannelByte);
    appendPiece(text, (b & kAlarm) ? QStringLiteral("Тревога в канале") : QStringLiteral("Норма в канале"));
    return text + settingsText(b);
}

QString IDVMurmex5class::unknownEventText(logReleEvent_t record) const
{
    // Event code 1 carries the settings in byte 10; the alarm bit there is not reported.
    if (logByte(record, kLogEventCode) != kEventSettings)
        return ModelClass::unknownEventText(record);
    return settingsText(logByte(record, kLogEventParam));
}

void IDVMurmex5class::settingsMenuRequested(uchar address)
{
    if (const deviceRecord_t *record = recordOf(address)) {
        const quint8 b = record->status[kChannelByte];
        addMenuRequested_t menu;
        // Offers the shock count that is not in force.
        addEntry(menu, (b & kOneShock) ? threeShocksAction : oneShockAction);
        addMenuRequested_t::Submenu submenu;
        submenu.title = QStringLiteral("Установить чувствительность к вибрации");
        submenu.number = 1;
        menu.submenus.append(submenu);
        for (int i = 0; i < kVibrationSteps; ++i) {
            // The current step is left out, which leaves three entries here and seven for shock.
            if (i != vibration(b))
                addEntry(menu, vibrationActions[i], 1);
        }
        submenu.title = QStringLiteral("Установить чувствительность к удару");
        submenu.number = 2;
        menu.submenus.append(submenu);
        for (int i = 0; i < kShockSteps; ++i) {
            if (i != shock(b))
                addEntry(menu, shockActions[i], 2);
        }
        emit addActionsSettingsMenu(menu);
    }
    // Runs for an unregistered address too; besides requesting the base's own menu, it sets
    // menuAddress for the action that follows.
    ModelClass::settingsMenuRequested(address);
}

void IDVMurmex5class::prepareSetSens(QAction *action)
{
    const uchar address = menuAddress;
    if (address == 0)
        return;
    const deviceRecord_t *record = recordOf(address);
    if (!record)
        return;
    // Cleared before the action is examined, so one menu request yields at most one command.
    menuAddress = 0;
    if (!action)
        return;
    // The command carries every setting, so the untouched ones are taken from the last status; the
    // alarm and the unused bit are sent as 0.
    quint8 v = record->status[kChannelByte] & quint8(~(kAlarm | kUnused));
    bool found = false;
    if (action == oneShockAction) {
        v |= kOneShock;
        found = true;
    } else if (action == threeShocksAction) {
        v &= quint8(~kOneShock);
        found = true;
    }
    for (int i = 0; !found && i < kVibrationSteps; ++i) {
        if (action == vibrationActions[i]) {
            // From 0x5A, vibration step 3 gives 0x52 | 0x0C = 0x5E, leaving count and shock as
            // they were.
            v = quint8((v & ~kVibrationMask) | (i << kVibrationShift));
            found = true;
        }
    }
    for (int i = 0; !found && i < kShockSteps; ++i) {
        if (action == shockActions[i]) {
            v = quint8((v & ~kShockMask) | (i << kShockShift));
            found = true;
        }
    }
    if (!found)
        return;
    sendDeviceCommand(2, kCommandSettings, address, QByteArray(1, char(v)));
    emit setNewSetting(QStringLiteral("Адрес %1. %2: %3").arg(address).arg(commandName(kCommandSettings), action->text()));
}

QString IDVMurmex5class::channelStateText(uchar index, deviceStatus_t status)
{
    // Writes the alarm cell and starts the text; the old byte is still the previous status, as the
    // base stores the new one after this call.
    const std::optional<SingleChannel> channel = singleChannel(index, status, kChannelByte);
    if (!channel)
        return QString();
    const auto &[row, first, now, old, begun] = *channel;
    QString text = begun;
    const QString cell = settingsText(now);
    // XOR leaves the bits that changed: 0x5A to 0x56 gives 0x0C, so just the vibration piece is
    // added. The cells below get all three settings each time.
    if (first || ((now ^ old) & kVibrationMask))
        appendPiece(text, vibrationText(now));
    if (first || ((now ^ old) & kShockMask))
        appendPiece(text, shockText(now));
    if (first || ((now ^ old) & kOneShock))
        appendPiece(text, countText(now));
    emit setSettingsTable(row, SettingsAdditional, cell, noBrush());
    emit setMonitorTable(row, MonitorAdditional, cell, noBrush());
    return text;
}
