/*
 * Keeps the last known state of one coordinator and fans it out as signals. The state slots store
 * each new value and emit an update if isCurrent() holds; several also emit a self signal
 * unconditionally. Because everything is cached, changeCurrentAddres can replay the whole state to
 * a window that has just switched to this coordinator. The two status slots compare new bits with
 * cached ones to produce event texts, so the old value has to be read before it is overwritten,
 * and coordinatorInfo decides which of the two slots writes them. The remaining slots are mostly
 * stateless relays generated by one macro.
 */
#include "varnock/link/connectionclass.h"

#include <QDateTime>

namespace {
// Takes the first byte of the record's raw form, so that two statuses can be compared bit by bit
// instead of field by field.
quint8 byteOf(const coordStatus_t &status)
{
    return quint8(recordBytes(status).at(0));
}

// Inverse of byteOf: rebuilds the record from the cached byte, since the signals carry the record
// while the class stores just the byte.
coordStatus_t statusOf(quint8 byte)
{
    return recordFromBytes<coordStatus_t>(QByteArray(1, char(byte)));
}

// Joins the first two record bytes with the low byte first: bytes 0x02, 0x01 give 0x0102. The
// quint8 casts keep a byte of 0x80 or more from being sign-extended and spoiling the other half of
// the word.
quint16 wordOf(const fullStatusDevice_t &status)
{
    const QByteArray b = recordBytes(status);
    return quint16(quint8(b.at(0)) | quint8(b.at(1)) << 8);
}

// One row of an event table: a bit and the texts for its change to 1 and to 0. The bit must be 0
// to 7, because the mask built from it is eight bits wide and a larger number would give an empty
// mask that matches nothing.
struct BitText
{
    int bit;
    const char *set;
    const char *cleared;
};

// Bits of the status byte, in the order their changes are written.
const BitText kStatusBits[] = {
    {6, "Короткое замыкание в линии 1", "Восстановление после короткого замыкания в линии 1"},
    {7, "Короткое замыкание в линии 2", "Восстановление после короткого замыкания в линии 2"},
    {5, "Разрыв кольцевого адресного шлейфа", "Восстановление кольцевого адресного шлейфа"},
    {1, "Координатор вскрыт", "Координатор закрыт"},
    {4, "Неисправность питания АШ", "Восстановление напряжения питания АШ"},
    {2, "Инициализация: старт", "Инициализация: завершена"},
};

// Bits of the full status's high byte, in the same sense.
const BitText kFullStatusBits[] = {
    {1, "Неисправность основного питания", "Основное питание в норме"},
    {0, "Неисправность резервного питания", "Резервное питание в норме"},
    {2, "Критическая неисправность", "Вост. после критической неисправности"},
    {3, "Неисправность батарейки часов", "Батарейка часов в норме"},
    {4, "Неисправность часов", "Часы в норме"},
    {5, "Неисправность журнала", "Журнал в норме"},
    {6, "Некорректное время", "Установлено корректное время"},
};

// The texts of the bits of the table that changed from before to now, in table order.
template <size_t N>
QStringList bitChanges(quint8 before, quint8 now, const BitText (&table)[N])
{
    QStringList texts;
    for (const BitText &b : table) {
        // The XOR picks the bits that differ, then the new value selects the text. With
        // kStatusBits, going from 0x02 to 0x40 changes bits 6 and 1: bit 6 is now set and comes
        // first in the table, so its short-circuit text is written before the cover-closed text of
        // bit 1. Bits absent from the table, such as 0 and 3 there, change without an event.
        const quint8 mask = quint8(1 << b.bit);
        if ((before ^ now) & mask)
            texts.append(QString::fromUtf8((now & mask) ? b.set : b.cleared));
    }
    return texts;
}

// Link status field of the flags.
enum ConnectionField : quint8 { kFieldNormal = 0, kFieldError = 1, kFieldChecking = 2 };
// Status numbers as they arrive in changeConnectionStatus. They are numbered differently from
// ConnectionField: status 0 maps to field 2, status 1 to field 0, and any other status to field 1,
// so the two must not be assigned to each other directly.
constexpr quint8 kStatusChecking = 0;
constexpr quint8 kStatusNormal = 1;
// The command parameter for which startCommandToSend raises commandParam3 in the flags.
constexpr quint8 kParamOfFlag5 = 3;
} // namespace

// Starts as not current: currentAddress is set one above the own address, and for address 255 it
// wraps to 0, which still differs. Nothing gated by isCurrent() is emitted until
// changeCurrentAddres names this coordinator.
ConnectionClass::ConnectionClass(QString portName, quint8 address, QObject *parent)
    : QObject(parent), address(address), currentAddress(quint8(address + 1)), portName(portName)
{
    settingsHeaders = {"Имя", "ID", "Версия", "Дата", "Каналы", "Изолятор", "Св.Инд.", "Инд.Оп.", "Зв.Инд.",
                       "Дополнительно"};
    settingsTooltips = {"Имя",
                        "Серийный номер",
                        "Версия ПО",
                        "Дата выпуска",
                        "Задействованные каналы",
                        "Наличие изолятора КЗ",
                        "Световая индикация состояния",
                        "Индикация опознавания",
                        "Звуковая индикация состояния",
                        "Дополнительно"};
    settingsWidths = {120, 70, 60, 60, 60, 60, 60, 60, 60, 300};

    // Only the first nine entries are listed; the assignment leaves the other ten empty, and the
    // lines below fill them.
    monitorHeaders = {"Имя", "Потеря", "Авария", "Вскрытие", "КЗ", "Питание", "U, В", "Осн", "Рез"};
    monitorTooltips = {"Имя",          "Потеря связи",         "Авария",
                       "Вскрытие",     "Короткое замыкание",   "Неисправность питания",
                       "Напряжение линии, В", "Неисправность основного питания",
                       "Неисправность резервного питания"};
    // Channels 1 to 8 land in columns 9 to 16, right after the nine fixed columns, and leave 17
    // and 18 for the last two.
    for (int channel = 1; channel <= 8; ++channel) {
        monitorHeaders[size_t(8 + channel)] = QString::number(channel);
        monitorTooltips[size_t(8 + channel)] = QStringLiteral("Состояния каналов");
    }
    monitorHeaders[17] = monitorTooltips[17] = QStringLiteral("Не готов");
    monitorHeaders[18] = monitorTooltips[18] = QStringLiteral("Дополнительно");
    // The common width goes in first, since fill would overwrite the two wider columns set after
    // it.
    monitorWidths.fill(70);
    monitorWidths[0] = 120;
    monitorWidths[18] = 300;

    // Agrees with the initial connectionStatus of 0, which also means checking.
    flagsDisable.connection = kFieldChecking;

    // Both models are children of this object and are deleted with it. Windows receive them as
    // QPointer, which turns null at that moment.
    settingsModel = new QStandardItemModel(0, kSettingsColumns, this);
    monitorModel = new QStandardItemModel(0, kMonitorColumns, this);
    // Generic because the settings and monitor arrays have different sizes and are therefore
    // different types.
    const auto list = [](const auto &texts) {
        QStringList out;
        for (const QString &t : texts)
            out.append(t);
        return out;
    };
    dressHeader(settingsModel, list(settingsHeaders), list(settingsTooltips));
    dressHeader(monitorModel, list(monitorHeaders), list(monitorTooltips));
}

void ConnectionClass::dressHeader(QStandardItemModel *model, const QStringList &headers, const QStringList &tooltips)
{
    // clear() drops the columns along with rows and headers, and setting the labels creates them
    // again, one per label. The tooltips have to follow, as they attach to columns that must
    // already exist. The resulting column count is also the limit that putCell checks against.
    model->clear();
    model->setHorizontalHeaderLabels(headers);
    for (int column = 0; column < tooltips.size(); ++column)
        model->setHeaderData(column, Qt::Horizontal, tooltips.at(column), Qt::ToolTipRole);
}

// ---- Control

void ConnectionClass::setPortName(QString name)
{
    // Affects only packet-log lines written from now on; no signal is emitted.
    portName = name;
}

// Tells this coordinator which address is now chosen. Every other address simply makes it fall
// silent towards the shared windows; its own address replays the full cache, even if it was
// current already.
void ConnectionClass::changeCurrentAddres(quint8 chosen)
{
    currentAddress = chosen;
    if (!isCurrent())
        return;
    emit updateCoordinatorInfo(coordinatorInfo, configCRC32);
    emit updateConnectionStatus(connectionStatus);
    emit updateFlagsDisable(flagsDisable);
    emit updateCoordStatus(statusText, statusOf(coordStatus));
    emit updateCoordFullStatus(fullStatus);
    // The windows get the live model, not a copy of the cells, so later putCell changes reach them
    // through the model's own signals. That is why the table slots need no isCurrent() check.
    emit setModelSettingsTable(settingsModel);
    emit setModelMonitorTable(monitorModel);
}

// The same replay for the coordinator's own window, with no regard to which coordinator is
// current.
void ConnectionClass::selfUpdateData()
{
    emit selfUpdateCoordinatorInfo(coordinatorInfo, configCRC32);
    emit selfUpdateConnectionStatus(connectionStatus);
    emit selfUpdateFlagsDisable(flagsDisable);
    emit selfUpdateCoordStatus(statusText, statusOf(coordStatus));
    emit selfUpdateCoordFullStatus(fullStatus);
    emit selfSetModelSettingsTable(settingsModel);
    emit selfSetModelMonitorTable(monitorModel);
}

// ---- State

bool ConnectionClass::fullStatusReporting() const
{
    // Both conditions are needed. If either fails, changeCoordStatus writes the event texts and
    // changeFullStatusCoord stays quiet; if both hold, the roles swap. A new coordinatorInfo can
    // therefore move event writing from one slot to the other.
    return coordinatorInfo.loopBoard == 1 && coordinatorInfo.version != coordinatorInfo_t::kNoStatusPollsVersion;
}

void ConnectionClass::logEvents(const QStringList &texts)
{
    for (const QString &text : texts)
        prepareNewEvent(text);
}

// Sends the cached flags to both audiences: the shared window while current, the own window in any
// case.
void ConnectionClass::publishFlags()
{
    if (isCurrent())
        emit updateFlagsDisable(flagsDisable);
    emit selfUpdateFlagsDisable(flagsDisable);
}

void ConnectionClass::changeConnectionStatus(quint8 status)
{
    // Forgets the old status bits, so the next status is compared with zero. If the cover was open
    // before and the next byte is 0x02 again, the cover-open event is written once more; a fault
    // that vanished in between produces no recovery text.
    coordStatus = 0;
    fullStatus = fullStatusDevice_t();
    connectionStatus = status;
    if (status == kStatusChecking) {
        flagsDisable.connection = kFieldChecking;
        prepareNewEvent(QStringLiteral("Соединение: проверка"));
    } else if (status == kStatusNormal) {
        flagsDisable.connection = kFieldNormal;
        prepareNewEvent(QStringLiteral("Соединение: норма"));
    } else {
        flagsDisable.connection = kFieldError;
        prepareNewEvent(QStringLiteral("Соединение: ошибка"));
    }
    // Every connection change ends the running-command state, a return to normal included. The
    // initializing, deviceListReset and interfaceDisabled flags keep their values.
    flagsDisable.commandRunning = 0;
    flagsDisable.commandParam3 = 0;
    if (isCurrent()) {
        emit updateConnectionStatus(connectionStatus);
        emit updateFlagsDisable(flagsDisable);
    }
    emit selfUpdateConnectionStatus(connectionStatus);
    emit selfUpdateFlagsDisable(flagsDisable);
}

void ConnectionClass::changeCoordStatus(coordStatus_t status)
{
    const quint8 now = byteOf(status);
    // Must run before coordStatus is overwritten below, or no bit would ever differ. With
    // full-status reporting on, the same bits come in the low byte of the full status, and logging
    // them here too would write each event twice.
    if (!fullStatusReporting())
        logEvents(bitChanges(coordStatus, now, kStatusBits));
    // The coordinator's own report replaces the commandRunning value that startCommandToSend set
    // in advance. Any status byte also ends the deviceListReset state begun by resetDeviceList.
    flagsDisable.initializing = status.initializing;
    flagsDisable.commandRunning = status.commandRunning;
    flagsDisable.deviceListReset = 0;
    coordStatus = now;
    if (isCurrent()) {
        emit updateCoordStatus(statusText, status);
        emit updateFlagsDisable(flagsDisable);
    }
    emit selfUpdateCoordStatus(statusText, status);
    emit selfUpdateFlagsDisable(flagsDisable);
}

void ConnectionClass::changeFullStatusCoord(fullStatusDevice_t status)
{
    if (fullStatusReporting()) {
        const quint16 before = wordOf(fullStatus);
        const quint16 now = wordOf(status);
        // The low byte uses the same table as the plain status byte, the high byte its own. From
        // 0x0000 to 0x0202, low bit 1 gives the cover-open text first, then high bit 1 gives the
        // main power fault.
        logEvents(bitChanges(quint8(before), quint8(now), kStatusBits)
                  + bitChanges(quint8(before >> 8), quint8(now >> 8), kFullStatusBits));
    }
    // Stored even when no events are written, so the comparison has an up-to-date base if
    // full-status reporting becomes active later.
    fullStatus = status;
    if (isCurrent())
        emit updateCoordFullStatus(fullStatus);
    emit selfUpdateCoordFullStatus(fullStatus);
}

// Raises deviceListReset, which stays up until the next status byte or a wholesale flag
// replacement, and drops the command flags.
void ConnectionClass::resetDeviceList()
{
    flagsDisable.deviceListReset = 1;
    flagsDisable.commandRunning = 0;
    flagsDisable.commandParam3 = 0;
    publishFlags();
}

void ConnectionClass::changeCoordinatorInfo(coordinatorInfo_t info)
{
    coordinatorInfo = info;
    if (isCurrent())
        emit updateCoordinatorInfo(coordinatorInfo, configCRC32);
}

void ConnectionClass::changeConfigCRC32(quint32 newCRC32)
{
    // The signal carries the checksum together with the coordinator info, so a change of either
    // one re-sends both from the cache.
    configCRC32 = newCRC32;
    if (isCurrent())
        emit updateCoordinatorInfo(coordinatorInfo, configCRC32);
}

void ConnectionClass::changeStatusCoord(QString status)
{
    // The text travels with the status record, which is rebuilt here from the last cached byte.
    statusText = status;
    if (isCurrent())
        emit updateCoordStatus(statusText, statusOf(coordStatus));
}

// Replaces the whole flag record, so a caller that wants to change one flag must start from a copy
// of the current one, as startCommandToSend and disableInterface do.
void ConnectionClass::changeFlagsCoordDisable(flagsCoordDisable_t flags)
{
    flagsDisable = flags;
    publishFlags();
}

void ConnectionClass::startCommandToSend(commandToSend_t command)
{
    flagsCoordDisable_t flags = flagsDisable;
    // Written for every command, so parameter 3 gives 1 and any other parameter clears what an
    // earlier command left.
    flags.commandParam3 = command.param == kParamOfFlag5 ? 1 : 0;
    flags.commandRunning = 1;
    changeFlagsCoordDisable(flags);
}

void ConnectionClass::disableInterface(bool disable)
{
    flagsCoordDisable_t flags = flagsDisable;
    flags.interfaceDisabled = disable ? 1 : 0;
    changeFlagsCoordDisable(flags);
}

void ConnectionClass::putCell(QStandardItemModel *model, int row, int column, const QString &text,
                              const QBrush &color)
{
    // The column is checked because setItem would otherwise widen the model past its headers. A
    // row beyond the end is allowed on purpose of growth: setItem adds the missing rows, which is
    // how the initially empty tables fill up.
    if (!model || row < 0 || column < 0 || column >= model->columnCount())
        return;
    // The model takes ownership of the new item and deletes the one it replaces. Everything stored
    // in the old cell goes with it, so colour and alignment are set again on each write.
    model->setItem(row, column, new QStandardItem(text));
    const QModelIndex index = model->index(row, column);
    model->setData(index, color, Qt::BackgroundRole);
    model->setData(index, kCellAlignment, Qt::TextAlignmentRole);
}

void ConnectionClass::setSettingsTable(int row, int column, QString text, QBrush color)
{
    putCell(settingsModel, row, column, text, color);
}

void ConnectionClass::setMonitorTable(int row, int column, QString text, QBrush color)
{
    putCell(monitorModel, row, column, text, color);
}

void ConnectionClass::prepareNewEvent(QString newEvent)
{
    // Not tied to the current coordinator, so events of all connections get through, told apart by
    // the address: for address 5, "Координатор 5: Соединение: норма". The event text is inserted
    // last, so a percent marker inside it is not taken for a placeholder.
    emit setNewEvent(QStringLiteral("%1 %2: %3").arg(QStringLiteral("Координатор")).arg(address).arg(newEvent));
}

QString ConnectionClass::packetLine(const QString &direction, const QString &packet) const
{
    // Each arg call fills the lowest-numbered markers left: time and port take %1 and %2, the
    // address %3, direction and packet %4 and %5. A sent packet on COM3 for address 5 reads, after
    // the time, "COM3 Address: 5 S: " and the packet. Text passed in one call is not searched for
    // markers by that same call, so the packet stays as it is.
    return QStringLiteral("%1 %2 Address: %3 %4: %5")
        .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd hh:mm:ss:zzz")), portName)
        .arg(address)
        .arg(direction, packet);
}

void ConnectionClass::prepareTransmitPacket(QString packet)
{
    if (isCurrent())
        emit transmitPacket(packet);
    // The log line is written whether or not this coordinator is current; only the window display
    // above depends on that.
    emit eventComLog(packetLine(QStringLiteral("S"), packet));
}

void ConnectionClass::prepareReceivePacket(QString packet)
{
    if (isCurrent())
        emit receivePacket(packet);
    emit eventComLog(packetLine(QStringLiteral("R"), packet));
}

// Manual packets go only to the window and add no packet-log line here.
void ConnectionClass::prepareTransmitManualPacket(QString packet)
{
    if (isCurrent())
        emit transmitManualPacket(packet);
}

void ConnectionClass::prepareReceiveManualPacket(QString packet)
{
    if (isCurrent())
        emit receiveManualPacket(packet);
}

void ConnectionClass::checkResultUpdateAddressList(quint8 result, QList<quint8> addressList)
{
    // A result that arrives after the user has moved to another coordinator is dropped, not kept
    // for later.
    if (isCurrent())
        emit resultUpdateAddressList(result, addressList);
}

// ---- Results for the windows, while current

#define CONNECTION_RELAY(slot, signal, params, args) \
    void ConnectionClass::slot params                \
    {                                                \
        if (isCurrent())                             \
            emit signal args;                        \
    }

// Each line defines one slot that emits the named signal while current and otherwise drops the
// call. Parameters and arguments stay in their own parentheses so that their commas do not split
// the macro's arguments, and an empty pair means none. A new relay also needs its slot and signal
// declared in the class. The relays for openCoordWidget and deleteAddressCoord take no parameter
// and pass the object's own address instead.
CONNECTION_RELAY(prepareUpdatePowerRele, updatePowerRele, (reportPowerRele_t r), (r))
CONNECTION_RELAY(prepareUpdateDateTimeRele, updateDateTimeRele, (dateTimeRele_t d), (d))
CONNECTION_RELAY(prepareRecReleConfig, recReleConfig, (quint8 c, eventScriptInfo_t e), (c, e))
CONNECTION_RELAY(prepareDoneWriteReleConfig, doneWriteReleConfig, (), ())
CONNECTION_RELAY(prepareStopReleConfig, stopReleConfig, (QString reason), (reason))
CONNECTION_RELAY(prepareAddActionsSettingsMenu, addActionsSettingsMenu, (addMenuRequested_t m), (m))
CONNECTION_RELAY(prepareAddActionsMonitorMenu, addActionsMonitorMenu, (addMenuRequested_t m), (m))
CONNECTION_RELAY(prepareSetAdditionalStatus, setAdditionalStatus, (quint8 i, QString t, QColor c), (i, t, c))
CONNECTION_RELAY(prepareCloseAdditionalStatus, closeAdditionalStatus, (), ())
CONNECTION_RELAY(prepareOpenGreltASettingsDialog, openGreltASettingsDialog,
                 (quint8 a, greltASettingsData_t s, bool angle), (a, s, angle))
CONNECTION_RELAY(prepareCloseGreltASettingsDialog, closeGreltASettingsDialog, (), ())
CONNECTION_RELAY(prepareOpenRegistrationDialog, openRegistrationDialog, (infoRegistrationDialog_t i), (i))
CONNECTION_RELAY(prepareUpdateRegistrationList, updateRegistrationList, (quint8 m, deviceInformation_t d), (m, d))
CONNECTION_RELAY(prepareStopUpdateRegistrationList, stopUpdateRegistrationList, (), ())
CONNECTION_RELAY(prepareAddLogReleEvent, addLogReleEvent, (QString t), (t))
CONNECTION_RELAY(checkCommandFromDeviceToDialog, commandFromDeviceToDialog,
                 (quint8 a, quint8 n, quint8 c, dataDeviceDialog_t d), (a, n, c, d))

void ConnectionClass::prepareShowAdditionalStatus(quint8 device, QString name, quint8 countStatus)
{
    // The parameter is named device so that address still means the coordinator's own member in
    // the title: address 5 gives "Координатор 5. " followed by the name, while the device number
    // goes out separately.
    if (isCurrent())
        emit showAdditionalStatus(device, QStringLiteral("%1 %2. %3").arg(QStringLiteral("Координатор")).arg(address).arg(name),
                                  countStatus);
}

// ---- Requests of the shared windows, while current

CONNECTION_RELAY(checkRestartCoord, restartCoord, (), ())
CONNECTION_RELAY(checkStartFastWorkConnection, startFastWorkConnection, (), ())
CONNECTION_RELAY(checkUpdateAllVoltage, updateAllVoltage, (), ())
CONNECTION_RELAY(checkRequestAddress, requestAddress, (), ())
CONNECTION_RELAY(checkSetAddress, setAddress, (quint8 a), (a))
CONNECTION_RELAY(checkStartUpdateFirmware, startUpdateFirmware, (startUdateFirmware_t d), (d))
CONNECTION_RELAY(checkStopUpdateFirmware, stopUpdateFirmware, (), ())
CONNECTION_RELAY(checkSettingDoubleClicked, settingDoubleClicked, (QModelIndex i), (i))
CONNECTION_RELAY(checkResultDisableInterface, resultDisableInterface, (bool d), (d))
CONNECTION_RELAY(checkManualCommand, manualCommand, (quint8 t, quint32 id, QString code, QString c), (t, id, code, c))
CONNECTION_RELAY(checkSetDateTimeRele, setDateTimeRele, (dateTimeRele_t d), (d))
CONNECTION_RELAY(checkStartReadLogRele, startReadLogRele, (), ())
CONNECTION_RELAY(checkClearLogRele, clearLogRele, (), ())
CONNECTION_RELAY(checkOpenSettingsMenu, openSettingsMenu, (quint8 a), (a))
CONNECTION_RELAY(checkOpenMonitorMenu, openMonitorMenu, (quint8 a), (a))
CONNECTION_RELAY(checkSendCommandCoordinator, sendCommandCoordinator, (quint8 c), (c))
CONNECTION_RELAY(checkCommandFromDialogToDevice, commandFromDialogToDevice,
                 (quint8 a, quint8 n, quint8 c, dataDeviceDialog_t d), (a, n, c, d))
CONNECTION_RELAY(checkStartUpdateAddressList, startUpdateAddressList, (), ())
CONNECTION_RELAY(checkStopUpdateAddressList, stopUpdateAddressList, (), ())
CONNECTION_RELAY(checkOpenCoordWidget, openCoordWidget, (), (address))
CONNECTION_RELAY(checkDeleteAddressCoord, deleteAddressCoord, (), (address))
CONNECTION_RELAY(prepareStartUpdateRegistrationList, startUpdateRegistrationList, (), ())
CONNECTION_RELAY(prepareStopIsPressed, stopIsPressed, (), ())
CONNECTION_RELAY(prepareStartRegistration, startRegistration, (registrationSet_t r), (r))
CONNECTION_RELAY(prepareStartIDindDetection, startIDindDetection, (quint32 id, bool on), (id, on))
CONNECTION_RELAY(prepareDoneGreltASettingsDialog, doneGreltASettingsDialog, (quint8 a, greltASettingsData_t s), (a, s))
CONNECTION_RELAY(prepareRejectGreltASettingsDialog, rejectGreltASettingsDialog, (), ())
CONNECTION_RELAY(prepareGetReleConfig, getReleConfig, (quint8 a, quint8 e), (a, e))
CONNECTION_RELAY(prepareWriteReleConfig, writeReleConfig, (quint8 a, quint8 c, quint8 e, eventScriptInfo_t s),
                 (a, c, e, s))

#undef CONNECTION_RELAY

void ConnectionClass::checkNeedUpdateFlagsDisable()
{
    // Re-sends the flags unchanged, for a window that needs its controls refreshed; unlike the
    // relays above, it also signals the own window when not current.
    publishFlags();
}
