/*
 * Decodes the destruction and tilt channels and the settings byte of a detector, and changes its
 * sensitivity and material. Most menu choices send one settings byte at once. Sensitivity entry 0
 * instead takes a longer path: it requests the detailed settings, processDeviceData opens a dialog
 * with the answer, and the confirmed dialog sends all values back. settingsReadAddress marks the
 * device whose answer is awaited and settingsDialogAddress the one the dialog belongs to; 0 means
 * none. The dialog is closed when its device reports a failure, a lost link or a switch to DIP.
 */
#include "varnock/models/greltaclass.h"

#include <QAction>
#include <QActionGroup>

namespace {
constexpr int kChannelByte = 4;
constexpr int kTiltByte = 5;
constexpr int kLogChannelByte = 11;
constexpr int kLogTiltByte = 12;
constexpr int kLogEventCode = 9;
constexpr int kLogEventParam = 10;
constexpr quint8 kEventSettings = 1;
constexpr quint8 kS0Failure = 0x10;
constexpr quint8 kS0LinkLost = 0x80;
constexpr quint8 kDestruction = 0x01;
constexpr quint8 kTilt = 0x01;
constexpr quint8 kStepMask = 0x0E;
constexpr int kStepShift = 1;
constexpr quint8 kMaterialMask = 0x30;
constexpr int kMaterialShift = 4;
constexpr quint8 kPcc = 0x80;
// Compared with "greater than", so 0x0130 is the first version to get the settings menu and, in
// channelStateText, the settings cells.
constexpr quint16 kLastVersionWithoutSettings = 0x012F;
constexpr int kSteps = 8;
constexpr int kMaterials = 4;
constexpr quint8 kReadResultStarted = 7;
constexpr quint8 kFirstParam = 10;
constexpr quint8 kLastParam = 19;
constexpr quint8 kAngleMask = 0x3F;
constexpr quint8 kAngleMin = 5;
constexpr quint8 kAngleMax = 45;
// The command's settings byte: status byte 4 shifted right by one.
constexpr quint8 kCommandStepMask = 0x07;
// Status 0xA6 (PCC, material 2, step 3) shifts to 0x53; this mask leaves 0x10, the step mask
// leaves 0x03, and both drop the PCC bit.
constexpr quint8 kCommandMaterialMask = 0x18;

int step(quint8 b)
{
    return (b & kStepMask) >> kStepShift;
}

int material(quint8 b)
{
    return (b & kMaterialMask) >> kMaterialShift;
}

QString sourceText(quint8 b)
{
    return (b & kPcc) ? QStringLiteral("PCC") : QStringLiteral("DIP");
}
} // namespace

GreltAclass::GreltAclass(QObject *parent) : ModelClass(parent)
{
    // The index is the step value of the status byte. Entry 0 stands for the detailed settings and
    // is handled apart from the fixed steps 1..7.
    sensitivityTexts = QStringList{QStringLiteral("Чувств. ПК"),      QStringLiteral("Чувств. -20дБ(мин)"),
                                   QStringLiteral("Чувств. -17,5дБ"), QStringLiteral("Чувств. -14дБ"),
                                   QStringLiteral("Чувств. -10,5дБ"), QStringLiteral("Чувств. -7дБ"),
                                   QStringLiteral("Чувств. -3,5дБ"),  QStringLiteral("Чувств. 0дБ(макс)")};
    materialTexts = QStringList{QStringLiteral("Сталь"), QStringLiteral("Бетон"), QStringLiteral("Дерево"),
                                QStringLiteral("Сейф")};
    sensitivityGroup = new QActionGroup(this);
    for (int i = 0; i < kSteps; ++i) {
        sensitivityActions[i] = new QAction(sensitivityTexts.at(i), this);
        sensitivityActions[i]->setCheckable(true);
        sensitivityGroup->addAction(sensitivityActions[i]);
    }
    materialGroup = new QActionGroup(this);
    for (int i = 0; i < kMaterials; ++i) {
        materialActions[i] = new QAction(materialTexts.at(i), this);
        materialActions[i]->setCheckable(true);
        materialGroup->addAction(materialActions[i]);
    }
    // Both groups share one slot, which finds out from the action itself whether a step or a
    // material was chosen.
    connect(sensitivityGroup.data(), &QActionGroup::triggered, this, &GreltAclass::prepareSetSens);
    connect(materialGroup.data(), &QActionGroup::triggered, this, &GreltAclass::prepareSetSens);
    connect(this, &ModelClass::doneGreltASettingsDialog, this, &GreltAclass::haveDoneGreltASettingsDialog);
}

int GreltAclass::modelCode() const
{
    return 3;
}

QString GreltAclass::modelName(uchar) const
{
    return QStringLiteral("Grelt-А(3)");
}

QString GreltAclass::commandName(uchar code) const
{
    switch (code) {
    case kCommandSetSensitivity: return QStringLiteral("Установить чувствительность");
    case kCommandReadSensitivity: return QStringLiteral("Запрос чувствительности");
    default: return ModelClass::commandName(code);
    }
}

QString GreltAclass::commandShortName(uchar code) const
{
    switch (code) {
    case kCommandSetSensitivity: return QStringLiteral("Уст.чувств.");
    case kCommandReadSensitivity: return QStringLiteral("Запрос чувств.");
    default: return ModelClass::commandShortName(code);
    }
}

bool GreltAclass::hasAngleSetting() const
{
    return true;
}

// The base sees the answer first and may consume it. Otherwise the awaited settings are picked out
// here, and false is returned even when they were used.
bool GreltAclass::processDeviceData(uchar address, structSendMessageASH_t *answer)
{
    if (ModelClass::processDeviceData(address, answer))
        return true;
    if (!answer || settingsReadAddress == 0 || !recordOf(address))
        return false;
    // Result 7 means the command is still running, so the wait goes on; any other result of the
    // matching read ends it, a failure without a dialog.
    if (answer->result == kReadResultStarted || address != settingsReadAddress)
        return false;
    // Only parameters 10..19, the rolling range, are accepted, so the answer to a command typed by
    // the user, which has parameter 2, opens no dialog.
    if (answer->recordCode != kCommandReadSensitivity || answer->recordParam < kFirstParam
        || answer->recordParam > kLastParam)
        return false;
    // Data bytes 1..4 are the detailed settings.
    if (answer->result == 0 && answer->dataCount() > 4) {
        greltASettingsData_t settings;
        settings.mechLimit = answer->data[1];
        settings.electrLimit = answer->data[2];
        settings.hammerLimit = answer->data[3];
        settings.angleLimit = answer->data[4];
        // Only the low six bits are the angle: 0xAD gives 45 and passes, 0x84 gives 4 and opens no
        // dialog. The dialog still receives the whole byte.
        const quint8 angle = settings.angleLimit & kAngleMask;
        if (angle >= kAngleMin && angle <= kAngleMax) {
            // Set before the signal, because a directly connected receiver may finish the dialog
            // at once and haveDoneGreltASettingsDialog compares this address.
            settingsDialogAddress = settingsReadAddress;
            emit openGreltASettingsDialog(settingsReadAddress, settings, hasAngleSetting());
        }
    }
    settingsReadAddress = 0;
    return false;
}

// The step is masked to 0..7 and the material to 0..3, so at() stays in range for any byte. 0xA6
// gives PCC, step 3 and material 2.
QString GreltAclass::settingsText(quint8 b) const
{
    QString text;
    appendPiece(text, sourceText(b));
    appendPiece(text, sensitivityTexts.at(step(b)));
    appendPiece(text, materialTexts.at(material(b)));
    return text;
}

QString GreltAclass::stateText(logReleEvent_t record) const
{
    QString text = ModelClass::stateText(record);
    const quint8 b = logByte(record, kLogChannelByte);
    appendPiece(text, (b & kDestruction) ? QStringLiteral("Разрушение") : QStringLiteral("Норма(разр.)"));
    appendPiece(text, (logByte(record, kLogTiltByte) & kTilt) ? QStringLiteral("Наклон") : QStringLiteral("Норма(наклон)"));
    return text + settingsText(b);
}

QString GreltAclass::eventText(uchar code) const
{
    switch (code) {
    case 70: return QStringLiteral("Норма(разр.)");
    case 71: return QStringLiteral("Норма(наклон)");
    case 78: return QStringLiteral("Разрушение");
    case 79: return QStringLiteral("Наклон");
    default: return ModelClass::eventText(code);
    }
}

// The parameter of event 1 has the layout of the channel byte, so settingsText can read it
// unchanged.
QString GreltAclass::unknownEventText(logReleEvent_t record) const
{
    if (logByte(record, kLogEventCode) != kEventSettings)
        return ModelClass::unknownEventText(record);
    return settingsText(logByte(record, kLogEventParam));
}

void GreltAclass::settingsMenuRequested(uchar address)
{
    const deviceRecord_t *record = recordOf(address);
    // The settings can be changed only while the device takes them from PCC; on DIP, or with an
    // older version, just the base's part of the menu is built.
    if (record && record->information.version > kLastVersionWithoutSettings && (record->status[kChannelByte] & kPcc)) {
        const quint8 b = record->status[kChannelByte];
        addMenuRequested_t menu;
        addMenuRequested_t::Submenu submenu;
        submenu.title = QStringLiteral("Установить чувствительность");
        submenu.number = 1;
        menu.submenus.append(submenu);
        for (int i = 0; i < kSteps; ++i) {
            // setChecked does not emit triggered, so marking the current step sends no command.
            if (sensitivityActions[i])
                sensitivityActions[i]->setChecked(i == step(b));
            addEntry(menu, sensitivityActions[i], 1);
        }
        // Step 0 means detailed settings are in force, and then no material choice is offered. The
        // submenu object can be reused because append stored a copy.
        if (step(b) != 0) {
            submenu.title = QStringLiteral("Установить материал");
            submenu.number = 2;
            menu.submenus.append(submenu);
            for (int i = 0; i < kMaterials; ++i) {
                if (materialActions[i])
                    materialActions[i]->setChecked(i == material(b));
                addEntry(menu, materialActions[i], 2);
            }
        }
        emit addActionsSettingsMenu(menu);
    }
    ModelClass::settingsMenuRequested(address);
}

// The settings byte holds step and material together, so a change of one must resend the other
// from the recorded status. With status 0xA6, choosing step 5 sends 0x10 + 5 = 0x15, and choosing
// material 1 sends 3 + 8 = 0x0B.
void GreltAclass::prepareSetSens(QAction *action)
{
    const uchar address = menuAddress;
    if (address == 0)
        return;
    const deviceRecord_t *record = recordOf(address);
    if (!record)
        return;
    const quint8 e = record->status[kChannelByte];
    int m = -1;
    for (int i = 0; action && i < kSteps; ++i) {
        if (action == sensitivityActions[i])
            m = i;
    }
    menuAddress = 0;
    QByteArray data;
    quint8 code = kCommandSetSensitivity;
    // Step 0 changes nothing yet: it sends a read without data and remembers the address, so that
    // processDeviceData recognises the answer.
    if (m == 0) {
        settingsReadAddress = address;
        code = kCommandReadSensitivity;
    } else if (m > 0) {
        data.append(char(((e >> 1) & kCommandMaterialMask) + m));
    } else {
        int k = -1;
        for (int i = 0; action && i < kMaterials; ++i) {
            if (action == materialActions[i])
                k = i;
        }
        if (k < 0)
            return;
        data.append(char(((e >> 1) & kCommandStepMask) + k * 8));
    }
    sendDeviceCommand(2, code, address, data);
    QString line = QStringLiteral("Адрес %1. %2").arg(address).arg(commandName(code));
    // The action is not null here, since a set command needs a match with one of the actions.
    if (code == kCommandSetSensitivity)
        line += QStringLiteral(": ") + action->text();
    emit setNewSetting(line);
}

void GreltAclass::haveDoneGreltASettingsDialog(uchar address, greltASettingsData_t settings)
{
    // The Murmex-5 model derives from this class and has the same connection, so the address
    // decides whether the dialog was opened by this object.
    if (settingsDialogAddress == 0 || settingsDialogAddress != address)
        return;
    const deviceRecord_t *record = recordOf(address);
    if (!record)
        return;
    emit closeGreltASettingsDialog();
    QByteArray data;
    // The material is kept and the step bits stay 0, which marks detailed settings: status 0xA0
    // gives 0x10. The four limits follow in the order in which they were read, making five bytes
    // instead of the single one of a menu choice.
    data.append(char((record->status[kChannelByte] >> 1) & kCommandMaterialMask));
    data.append(char(settings.mechLimit));
    data.append(char(settings.electrLimit));
    data.append(char(settings.hammerLimit));
    data.append(char(settings.angleLimit));
    sendDeviceCommand(2, kCommandSetSensitivity, address, data);
    emit setNewSetting(QStringLiteral("Адрес %1. %2: %3")
                           .arg(address)
                           .arg(commandName(kCommandSetSensitivity), sensitivityTexts.first()));
}

// The caller must have checked the index. Both states are written and returned on every call,
// changed or not; the returned words name the channel, as a line has no columns to tell
// destruction from tilt.
QString GreltAclass::destructionText(uchar index, const deviceStatus_t &status, bool withTilt)
{
    const int row = rowOf(devices[index]->information.address);
    QString text;
    if (status[kChannelByte] & kDestruction) {
        emit setMonitorTable(row, MonitorChannel1, QStringLiteral("Разрушение"), redBrush());
        appendPiece(text, QStringLiteral("Разрушение"));
    } else {
        emit setMonitorTable(row, MonitorChannel1, QStringLiteral("Норма"), noBrush());
        appendPiece(text, QStringLiteral("Норма(разр.)"));
    }
    if (!withTilt)
        return text;
    if (status[kTiltByte] & kTilt) {
        emit setMonitorTable(row, MonitorChannel1 + 1, QStringLiteral("Наклон"), redBrush());
        appendPiece(text, QStringLiteral("Наклон"));
    } else {
        emit setMonitorTable(row, MonitorChannel1 + 1, QStringLiteral("Норма"), noBrush());
        appendPiece(text, QStringLiteral("Норма(наклон)"));
    }
    return text;
}

// Must run while the record still holds the previous status, since the new byte is compared with
// it. The cell gets all three pieces, the line only the changed ones: from 0x82 to 0x92 the XOR is
// 0x10, so only the material is added. A device not yet known gets all of them.
void GreltAclass::showSettings(uchar index, const deviceStatus_t &status, bool closeOnDip, QString &line)
{
    const deviceRecord_t &record = *devices[index];
    const uchar address = record.information.address;
    const int row = rowOf(address);
    const bool first = !record.known;
    const quint8 now = status[kChannelByte];
    const quint8 old = record.status[kChannelByte];
    QString cell;
    const QString source = sourceText(now);
    // On DIP the settings no longer come from commands, so a dialog open for this device is
    // closed.
    if (closeOnDip && !(now & kPcc) && settingsDialogAddress == address)
        emit closeGreltASettingsDialog();
    const struct
    {
        quint8 mask;
        QString text;
    } pieces[] = {
        {kPcc, source},
        {kStepMask, sensitivityTexts.at(step(now))},
        {kMaterialMask, materialTexts.at(material(now))},
    };
    for (const auto &p : pieces) {
        appendPiece(cell, p.text);
        if (first || ((now ^ old) & p.mask))
            appendPiece(line, p.text);
    }
    emit setSettingsTable(row, SettingsAdditional, cell, noBrush());
    emit setMonitorTable(row, MonitorAdditional, cell, noBrush());
}

QString GreltAclass::channelStateText(uchar index, deviceStatus_t status)
{
    if (index >= devices.size())
        return QString();
    const deviceRecord_t &record = *devices[index];
    // Either bit of status byte 0, failure or lost link, closes the dialog, but only if it belongs
    // to this device.
    if (settingsDialogAddress == record.information.address && (status[0] & (kS0Failure | kS0LinkLost)))
        emit closeGreltASettingsDialog();
    // Called before showSettings, which appends to the same line, so the channel states precede
    // the settings.
    QString line = destructionText(index, status, true);
    if (record.information.version > kLastVersionWithoutSettings)
        showSettings(index, status, true, line);
    return line;
}
