/*
 * Sits between the user interface and the link to a loop coordinator: turns user actions into
 * command records and turns the answers into table updates, log lines and dialog signals. Outgoing
 * commands leave through commandToDevice, come back queued to haveCommandToDevice, get a rolling
 * parameter there and go on to the link through startCommandToSend. Incoming records enter
 * checkMessage, which offers them to the device's model object first and handles the rest itself,
 * using doneText for successful results. A sorted list ties loop addresses to shared model
 * objects, with object 0 as the fallback. Coordinator status reports drive the rest: they retire
 * the pending command, trigger one state refresh after a list reset and recalculate the
 * configuration checksum.
 */
#include "varnock/link/modelwork.h"

#include <QDateTime>

#include "common/core/crc32.h"

#include "varnock/models/chimvaraclass.h"
#include "varnock/models/chimvaraisp1class.h"
#include "varnock/models/dvmurmex5class.h"
#include "varnock/models/feaclass.h"
#include "varnock/models/feashtoraclass.h"
#include "varnock/models/greltaclass.h"
#include "varnock/models/greltkbmclass.h"
#include "varnock/models/greltt2class.h"
#include "varnock/models/greltvaclass.h"
#include "varnock/models/idvmurmex5class.h"
#include "varnock/models/lv1aclass.h"
#include "varnock/models/lv2aclass.h"
#include "varnock/models/lvaclass.h"
#include "varnock/models/modelclass.h"
#include "varnock/models/nzgaclass.h"
#include "varnock/models/nzuaclass.h"
#include "varnock/models/nzvaclass.h"
#include "varnock/models/scrindelaclass.h"
#include "varnock/models/sonvethaclass.h"
#include "varnock/models/zflaclass.h"
#include "varnock/models/zoneexp2class.h"
#include "varnock/models/zoneexp4class.h"

namespace {
const QString &separator()
{
    return ModelClass::separator();
}

// One item after another, each followed by the separator.
struct Line
{
    QString text;
    void add(const QString &item) { ModelClass::appendPiece(text, item); }
};

QString unknownEvent()
{
    return QStringLiteral("Неизвестное событие");
}

// Two bytes as two lower-case hex digits each, high first.
QString byteVersionText(quint8 high, quint8 low)
{
    // The bytes are promoted to int before the shift, so no high bits are lost: 0x01 and 0x2A give
    // 0x012A.
    return versionText(quint16(high << 8 | low)).toLower();
}

// Coordinator status fault bits, in the order they are written.
struct FaultBit
{
    int byte;
    int bit;
    const char *text;
};
// The byte numbers are offsets into the whole log record, as logByte counts them, and the bits
// count from the lowest. The table order is the output order, so moving a row changes the text of
// decoded log lines.
const FaultBit kFaultBits[] = {
    {11, 1, "Координатор вскрыт"},
    {11, 4, "Неисправность питания АШ"},
    {11, 6, "Короткое замыкание в линии 1"},
    {11, 7, "Короткое замыкание в линии 2"},
    {11, 2, "Инициализация: старт"},
    {11, 5, "Разрыв кольцевого адресного шлейфа"},
    {12, 1, "Неисправность основного питания"},
    {12, 0, "Неисправность резервного питания"},
    {12, 2, "Критическая неисправность"},
    {12, 3, "Неисправность батарейки часов"},
    {12, 4, "Неисправность часов"},
    {12, 5, "Неисправность журнала"},
    {12, 6, "Некорректное время"},
};

// Lies beyond the 31-entry event table, so coordinatorEventsBody tests for it separately and never
// uses it as an index.
constexpr quint8 kTimeSetEvent = 70;

// decodeLogEvent relies on these values being contiguous: 1 and 15 are the limits of the known
// types, and 8 to 12 are handled as one range of device records. A new type needs a place in its
// switch too, or it is decoded as a coordinator status record.
enum LogType : quint8 {
    kLogPowerOn = 1, kLogInit = 2, kLogRestart = 3, kLogState = 4, kLogCoordEvents = 5, kLogRegistered = 6,
    kLogDeleted = 7, kLogDeviceOn = 8, kLogDeviceStateLast = 12, kLogDeviceEvents = 13, kLogDeviceEvent = 14,
    kLogLoopFirmware = 15
};

// decodeLogEvent has already rejected types outside 1 to 15, so the empty default text does not
// reach a log line from there.
QString logTypeText(quint8 type)
{
    switch (type) {
    case 1: return QStringLiteral("Включение прибора");
    case 2: return QStringLiteral("Инициализация прибора");
    case 3: return QStringLiteral("Рестарт");
    case 4: return QStringLiteral("Cостояние прибора"); // Latin "C", as the coordinator's list has it
    case 5: return QStringLiteral("События координатора");
    case 6: return QStringLiteral("Регистрация ОУ");
    case 7: return QStringLiteral("Удаление ОУ");
    case 8: return QStringLiteral("Включение ОУ");
    case 9: return QStringLiteral("Инициализация ОУ");
    case 10: return QStringLiteral("Потеря связи c ОУ"); // Latin "c"
    case 11: return QStringLiteral("Подключение ОУ");
    case 12: return QStringLiteral("Cостояние ОУ"); // Latin "C"
    case 13:
    case 14: return QStringLiteral("События ОУ");
    case 15: return QStringLiteral("Загрузка ПО АШ");
    default: return QString();
    }
}
} // namespace

ModelWork::ModelWork(QObject *parent) : QObject(parent)
{
    // The position is the coordinator's event code, so entries must not be removed or reordered.
    // Positions 0, 5, 6, 29 and 30 are fillers that keep the others in place;
    // coordinatorEventsBody reads only 1 to 4 and 7 to 28. The copy loop below runs to the size of
    // the member array, which therefore must not exceed 31.
    const char *const eventTexts[31] = {
        "Неизвестное событие",
        "Вскрыт",
        "Закрыт",
        "Инициализация: старт",
        "Инициализация: завершена",
        "Неизвестное событие",
        "Неизвестное событие",
        "Неисправность питания АШ",
        "Питание АШ в норме",
        "Разрыв кольцевого адресного шлейфа",
        "Восстановление кольцевого адресного шлейфа",
        "Короткое замыкание в линии 1",
        "Восстановление после короткого замыкания в линии 1",
        "Короткое замыкание в линии 2",
        "Восстановление после короткого замыкания в линии 2",
        "Неисправность резервного питания",
        "Резервное питание в норме",
        "Неисправность основного питания",
        "Основное питание в норме",
        "Критическая неисправность",
        "Вост. после критической неисправности",
        "Неисправность батарейки часов",
        "Батарейка часов в норме",
        "Неисправность часов",
        "Часы в норме",
        "Неисправность журнала",
        "Журнал в норме",
        "Некорректное время",
        "Установлено корректное время",
        "Неизвестное событие",
        "Неизвестное событие",
    };
    for (size_t i = 0; i < coordinatorEventTexts.size(); ++i)
        coordinatorEventTexts[i] = QString::fromUtf8(eventTexts[i]);

    // Index = model code; 0 stands for every model this program does not know.
    modelObjects = {
        new ModelClass(this),      new FeAclass(this),          new LvAclass(this),       new GreltAclass(this),
        new NzvAclass(this),       new GreltVAclass(this),      new GreltT2class(this),   new Lv1Aclass(this),
        new Lv2Aclass(this),       new NzgAclass(this),         new NzuAclass(this),      new GreltKBMclass(this),
        new ZoneExp2class(this),   new ZoneExp4class(this),     new ChimvarAisp1class(this), new ChimvarAclass(this),
        new DvMurmex5class(this),  new SonvethAclass(this),     new ScrindelAclass(this), new ZFLAclass(this),
        new FeAShtoraclass(this),  new IDVMurmex5class(this),
    };

    // Commands are handed to the link only after the slot that built them has returned.
    connect(this, &ModelWork::sig_DeleteDevice, this, &ModelWork::deleteDevice, Qt::QueuedConnection);
    connect(this, &ModelWork::commandToDevice, this, &ModelWork::haveCommandToDevice, Qt::QueuedConnection);
    // doneText emits this signal while it handles an answer, so the new version and option are
    // stored only once control is back in the event loop.
    connect(this, &ModelWork::updateCoordinatorInfo, this, &ModelWork::haveCoordinatorInfo, Qt::QueuedConnection);
    connect(this, &ModelWork::finishedWork, this, &ModelWork::haveFinishedWork);
    for (const QPointer<ModelClass> &model : qAsConst(modelObjects))
        connectModel(model);
}

ModelWork::~ModelWork()
{
    haveFinishedWork();
}

// Joins one model object to this class in both directions. Most connections go from signal to
// signal, so a model's request reappears as a signal of this class without any code in between.
// Queued delivery lets the emitting model method finish first, and it requires the argument types
// to be known to Qt's meta-type system.
void ModelWork::connectModel(ModelClass *model)
{
    const auto queued = Qt::QueuedConnection;
    // A model's command passes through the event loop twice: once to reach this signal and once
    // more to reach haveCommandToDevice, where it is numbered like the commands built here.
    connect(model, &ModelClass::commandToDevice, this, &ModelWork::commandToDevice, queued);
    connect(model, &ModelClass::setNewSetting, this, &ModelWork::setNewSetting, queued);
    connect(model, &ModelClass::setNewEvent, this, &ModelWork::setNewEvent, queued);
    connect(model, &ModelClass::setSettingsTable, this, &ModelWork::setSettingsTable, queued);
    connect(model, &ModelClass::setMonitorTable, this, &ModelWork::setMonitorTable, queued);
    connect(model, &ModelClass::showAdditionalStatus, this, &ModelWork::showAdditionalStatus, queued);
    connect(model, &ModelClass::setAdditionalStatus, this, &ModelWork::setAdditionalStatus, queued);
    connect(model, &ModelClass::closeAdditionalStatus, this, &ModelWork::closeAdditionalStatus, queued);
    connect(model, &ModelClass::addActionsSettingsMenu, this, &ModelWork::addActionsSettingsMenu, queued);
    connect(model, &ModelClass::addActionsMonitorMenu, this, &ModelWork::addActionsMonitorMenu, queued);
    connect(model, &ModelClass::openGreltASettingsDialog, this, &ModelWork::openGreltASettingsDialog, queued);
    connect(model, &ModelClass::closeGreltASettingsDialog, this, &ModelWork::closeGreltASettingsDialog, queued);
    connect(model, &ModelClass::commandFromDeviceToDialog, this, &ModelWork::commandFromDeviceToDialog, queued);
    // Goes to a slot and not straight to the signal, because the interface may be released only
    // when no other device is still busy.
    connect(model, &ModelClass::disableInterface, this, &ModelWork::haveDisableInterface, queued);
    connect(model, &ModelClass::openRegistrationDialog, this, &ModelWork::prepareOpenRegistrationDialog, queued);

    connect(this, &ModelWork::connectionStatusChanged, model, &ModelClass::connectionStatusChanged, queued);
    // Sends the address shown by one model back to all the models, the one that asked included, so
    // each learns which address the additional status now belongs to.
    connect(this, &ModelWork::showAdditionalStatus, model, &ModelClass::setAdditionalStatusAddress, queued);
    connect(this, &ModelWork::finishedWork, model, &ModelClass::finishedWork);
    connect(this, &ModelWork::rejectGreltASettingsDialog, model, &ModelClass::rejectGreltASettingsDialog, queued);
    connect(this, &ModelWork::commandFromDialogToDevice, model, &ModelClass::commandFromDialogToDevice, queued);
    connect(this, &ModelWork::resultDisableInterface, model, &ModelClass::resultDisableInterface, queued);
    connect(this, &ModelWork::doneGreltASettingsDialog, model, &ModelClass::doneGreltASettingsDialog, queued);
}

// Gives null for an index outside the list, which covers every index once haveFinishedWork has
// emptied it, and for an object that has already been destroyed. Callers therefore check the
// result, even for index 0.
ModelClass *ModelWork::modelObject(int index) const
{
    return index >= 0 && index < modelObjects.size() ? modelObjects.at(index).data() : nullptr;
}

// Used by checkMessage as the fallback when the model object has no name for the code.
QString ModelWork::commandName(uchar code) const
{
    switch (code) {
    case kCommandResetRegistration: return QStringLiteral("Сброс регистрации");
    case kCommandVoltage: return QStringLiteral("Обновить напряжение");
    case kCommandInfo: return QStringLiteral("Запрос информации о координаторе");
    case kCommandRegistrationList: return QStringLiteral("Список устройств доступных для регистрации");
    case kCommandRegister: return QStringLiteral("Регистрация адреса");
    case kCommandStop: return QStringLiteral("Прекращение выполнения команды");
    case kCommandAddress: return QStringLiteral("Сообщить/установить адрес координатора");
    case kCommandRefreshStates: return QStringLiteral("Обновить состояния всех ОУ");
    case kCommandRegisterAll: return QStringLiteral("Очистить память и зарегистрировать все ОУ");
    case kCommandClearMemory: return QStringLiteral("Очистить память координатора");
    case kCommandDateTime: return QStringLiteral("Установить дату и время");
    case kCommandReadLog: return QStringLiteral("Чтение лога");
    case kCommandClearLog: return QStringLiteral("Очистить журнал");
    case kCommandReadRelay: return QStringLiteral("Чтение конфигурации реле");
    case kCommandWriteRelay: return QStringLiteral("Запись конфигурации реле");
    default: return QStringLiteral("Неизвестная команда");
    }
}

QString ModelWork::commandShortName(uchar code) const
{
    switch (code) {
    case kCommandResetRegistration: return QStringLiteral("Сброс рег.");
    case kCommandVoltage: return QStringLiteral("Напряжение");
    case kCommandInfo: return QStringLiteral("Коорд.Инф.");
    case kCommandRegistrationList: return QStringLiteral("Список ОУ");
    case kCommandRegister: return QStringLiteral("Регистрация");
    case kCommandStop: return QStringLiteral("Ост.команды");
    case kCommandAddress: return QStringLiteral("Адрес коорд.");
    case kCommandRefreshStates: return QStringLiteral("Состояние ОУ");
    case kCommandRegisterAll: return QStringLiteral("Регистр. всех");
    case kCommandClearMemory: return QStringLiteral("Очистка пам.");
    case kCommandDateTime: return QStringLiteral("Дата");
    case kCommandReadLog: return QStringLiteral("Чтение лога");
    case kCommandClearLog: return QStringLiteral("Очистка лога");
    case kCommandReadRelay: return QStringLiteral("Чтение конф");
    case kCommandWriteRelay: return QStringLiteral("Запись конф");
    default: return QStringLiteral("Неизвестная");
    }
}

// Common path for the commands built from a kind, a code and a payload. Data beyond
// kCommandDataSize is cut off without notice, so callers must keep their payload within it. For
// kKindId, value carries the device ID.
void ModelWork::sendCommand(quint8 kind, quint8 code, const QByteArray &data, quint32 value)
{
    commandToSend_t command;
    command.kind = kind;
    command.code = code;
    // Marks the command as one that wants a rolling parameter; haveCommandToDevice replaces it
    // with the next number in the cycle. Without a parameter in that range, checkMessage would
    // write no line for the answer.
    command.param = kFirstRollingParam;
    command.value = value;
    command.length = quint8(qMin(data.size(), kCommandDataSize));
    std::copy(data.constBegin(), data.constBegin() + command.length, command.data);
    emit commandToDevice(command, commandShortName(code));
}

// Uses the same command code as setAddress. The empty payload makes it a question, while one
// payload byte makes it an assignment.
void ModelWork::requestAddress()
{
    sendCommand(kKindCoordinator, kCommandAddress);
    emit setNewSetting(QStringLiteral("Сообщить адрес координатора"));
}

void ModelWork::setAddress(uchar address)
{
    sendCommand(kKindCoordinator, kCommandAddress, QByteArray(1, char(address)));
    emit setNewSetting(QStringLiteral("Установить адрес координатора %1").arg(address));
}

void ModelWork::sendCommandCoordinator(uchar code)
{
    sendCommand(kKindCoordinator, code);
}

void ModelWork::stopIsPressed()
{
    sendCommand(kKindCoordinator, kCommandStop);
}

void ModelWork::updateAllVoltage()
{
    // The link sweeps the registered addresses itself.
    sendCommand(kKindAllAddresses, kCommandVoltage);
}

// Type 1 addresses a device by loop address and type 2 by ID. Other types, and type 1 with an ID
// outside 1 to kLoopAddressMax, go to the coordinator.
void ModelWork::manualCommand(uchar type, uint ID, QString codeCommand, QString command)
{
    // Text that is not a hexadecimal number gives 0, because toUShort returns 0 on failure. Of a
    // value above 0xFF only the low byte is kept.
    const auto hexByte = [](const QString &text) { return quint8(text.toUShort(nullptr, 16)); };
    commandToSend_t c;
    if (type == 1 && ID >= 1 && ID <= uint(kLoopAddressMax)) {
        c.kind = kKindAddress;
        c.address = quint8(ID);
    } else if (type == 2) {
        c.kind = kKindId;
        c.value = ID;
    } else {
        c.kind = kKindCoordinator;
    }
    c.code = hexByte(codeCommand);
    // Set directly, without sendCommand; haveCommandToDevice renumbers a parameter only if it lies
    // within the rolling range.
    c.param = kManualParam;
    // Two characters a byte from the start; an odd last character is a byte of its own.
    const QString data = command.left(kManualDataChars);
    // For example, "0A1F3" becomes the three bytes 0x0A, 0x1F and 0x03, and length ends at 3. The
    // second loop condition keeps the writes inside the data array whatever the length of the
    // text.
    int length = 0;
    for (int at = 0; at < data.size() && length < kCommandDataSize; at += 2)
        c.data[length++] = hexByte(data.mid(at, 2));
    c.length = quint8(length);
    emit commandToDevice(c, QStringLiteral("Ручная"));
}

void ModelWork::setDateTimeRele(dateTimeRele_t dateTimeRele)
{
    sendCommand(kKindCoordinator, kCommandDateTime, recordBytes(dateTimeRele));
}

void ModelWork::startReadLogRele()
{
    sendCommand(kKindCoordinator, kCommandReadLog);
}

void ModelWork::clearLogRele()
{
    sendCommand(kKindCoordinator, kCommandClearLog);
}

// The answer comes back through checkMessage, which reports it with recReleConfig or, if the
// request fails, with stopReleConfig.
void ModelWork::getReleConfig(uchar address, uchar event)
{
    QByteArray data;
    data.append(char(address)).append(char(event));
    sendCommand(kKindCoordinator, kCommandReadRelay, data);
}

// The payload order is address, config, event and then the script record. sendCommand cuts what
// does not fit, so a larger eventScriptInfo_t would lose its tail.
void ModelWork::writeReleConfig(uchar address, uchar config, uchar event, eventScriptInfo_t eventScriptInfo)
{
    QByteArray data;
    data.append(char(address)).append(char(config)).append(char(event)).append(recordBytes(eventScriptInfo));
    sendCommand(kKindCoordinator, kCommandWriteRelay, data);
}

void ModelWork::startUpdateRegistrationList()
{
    sendCommand(kKindCoordinator, kCommandRegistrationList, QByteArray(1, char(0xFC)));
}

// Addresses the device by its ID, so it does not need a loop address. The record is filled in here
// and not by sendCommand because the short name of this command comes from model object 0, not
// from this class.
void ModelWork::startIDindDetection(uint ID, bool indON)
{
    commandToSend_t command;
    command.kind = kKindId;
    command.code = kCommandIdent;
    command.param = kFirstRollingParam;
    command.value = ID;
    command.length = 1;
    command.data[0] = indON ? 0x80 : 0x00;
    const ModelClass *unknown = modelObject(0);
    emit commandToDevice(command, unknown ? unknown->commandShortName(kCommandIdent) : QString());
}

// Falls back to object 0 both for an unregistered address and for an entry whose model is gone, so
// the result is null only when object 0 itself no longer exists.
ModelClass *ModelWork::modelForAddress(uchar address) const
{
    for (const DeviceEntry &entry : deviceList) {
        if (entry.address == address)
            return entry.model ? entry.model.data() : modelObject(0);
    }
    return modelObject(0);
}

void ModelWork::settingsMenuRequested(uchar address)
{
    if (ModelClass *model = modelForAddress(address))
        model->settingsMenuRequested(address);
}

void ModelWork::monitorMenuRequested(uchar address)
{
    if (ModelClass *model = modelForAddress(address))
        model->monitorMenuRequested(address);
}

void ModelWork::settingDoubleClicked(QModelIndex index)
{
    // An invalid QModelIndex has row -1, which would otherwise turn into address 0.
    if (index.row() < 0)
        return;
    // Row r of the settings table shows address r + 1.
    const uchar address = uchar(index.row() + 1);
    if (ModelClass *model = modelForAddress(address))
        model->settingDoubleClicked(address, uchar(index.column()));
}

// Forgets what was under way on the old connection: busy marks are cleared, so the interface is
// released, and the flags return to their defaults. That includes listReset, so the automatic
// state refresh then depends on the next resetDeviceList.
void ModelWork::changeConnectionStatus(uchar)
{
    for (DeviceEntry &entry : deviceList)
        entry.busy = false;
    emit disableInterface(false);
    stateFlags = StateFlags();
    emit connectionStatusChanged();
    emit changeStatusCoord(QStringLiteral("Мониторинг"));
}

// Tracks the pending command through successive status reports. haveCommandToDevice leaves
// commandPending set and commandSent clear. The first report without a running command then only
// sets commandSent and shows the command's name; the second clears commandPending and shows
// monitoring. If transmitCommand has set commandSent in between, the first such report already
// ends the command.
void ModelWork::changeCoordStatus(coordStatus_t coordStatusCur)
{
    bool idle = true;
    if (coordStatusCur.commandRunning) {
        lastStatusIdle = false;
        // With nothing pending here, the coordinator is busy with something this program did not
        // start, so no name is known.
        emit changeStatusCoord(stateFlags.commandPending ? pendingShortName : QStringLiteral("Неизвестная"));
        idle = false;
    } else if (stateFlags.commandSent) {
        stateFlags.commandPending = false;
    } else {
        // The command may not have reached the coordinator yet, so this report cannot count as its
        // completion. One more report is allowed to pass before the command is dropped.
        stateFlags.commandSent = true;
        if (stateFlags.commandPending) {
            emit changeStatusCoord(pendingShortName);
            lastStatusIdle = true;
            idle = false;
        }
    }
    if (idle) {
        if (coordStatusCur.initializing) {
            emit changeStatusCoord(QStringLiteral("Инициализация"));
        } else {
            emit changeStatusCoord(QStringLiteral("Мониторинг"));
            // One state refresh after each device-list reset, on an idle status
            // that follows another non-busy one, where the coordinator takes it.
            // It waits while a relay request is out: the link would drop that
            // request for it and stop the relay dialog's read or write.
            const bool takesRefresh = coordinatorVersion >= kRefreshStatesVersion || coordinatorOption != 0;
            // lastStatusIdle still holds the result of the previous report at this point, because
            // it is updated only after this block. Moving that assignment up would let the refresh
            // go out on the first idle report.
            if (stateFlags.listReset && lastStatusIdle && takesRefresh && stateRefreshSent == 0
                && relayRequestParam == 0) {
                // Only whether this is zero is tested here. It blocks further refreshes until
                // resetDeviceList puts it back to 0.
                stateRefreshSent = 250;
                sendCommand(kKindCoordinator, kCommandRefreshStates);
            }
        }
        lastStatusIdle = true;
    }
    // Registrations and deletions only mark the configuration as changed. Waiting for a status
    // report means a run of them costs one checksum calculation instead of one per device.
    if (configDirty)
        calcConfigCRC32();
}

// Tells changeCoordStatus that the pending command has gone out, so the next report without a
// running command may retire it.
void ModelWork::transmitCommand(uchar)
{
    stateFlags.commandSent = true;
}

// Both values decide in changeCoordStatus whether the coordinator accepts the refresh command:
// either a recent enough version or a nonzero option will do.
void ModelWork::haveCoordinatorInfo(coordinatorInfo_t coordinatorInfo)
{
    coordinatorVersion = coordinatorInfo.version;
    coordinatorOption = coordinatorInfo.loopBoard;
}

// Deletes the model objects and drops every reference to them. A second call finds empty lists and
// does nothing, so the destructor can call it after finishedWork already has. The destructor does
// so while the members of this class still exist, before QObject would delete its remaining
// children.
void ModelWork::haveFinishedWork()
{
    for (const QPointer<ModelClass> &model : qAsConst(modelObjects))
        delete model.data();
    modelObjects.clear();
    deviceList.clear();
}

// The one place where commands from this class and from the models meet before the link. It copies
// the record with its length limited to the data array, numbers it, and notes it as pending for
// changeCoordStatus.
void ModelWork::haveCommandToDevice(commandToSend_t command, QString shortName)
{
    pendingCommand = commandToSend_t();
    pendingCommand.kind = command.kind;
    pendingCommand.code = command.code;
    pendingCommand.address = command.address;
    pendingCommand.value = command.value;
    pendingCommand.length = quint8(qMin(int(command.length), kCommandDataSize));
    std::copy(command.data, command.data + pendingCommand.length, pendingCommand.data);
    pendingCommand.param = command.param;
    // A parameter inside the rolling range is only a request for a number, so its exact value is
    // discarded; one outside the range passes unchanged. After kLastRollingParam the count starts
    // again at kFirstRollingParam, so numbers repeat after a full cycle.
    if (command.param >= kFirstRollingParam && command.param <= kLastRollingParam) {
        pendingCommand.param = nextParam;
        nextParam = nextParam == kLastRollingParam ? kFirstRollingParam : quint8(nextParam + 1);
    }
    pendingShortName = shortName;
    // Must follow the numbering above, since checkMessage compares this value with the parameter
    // returned in the answer. A newer relay request replaces the older one here, and the older
    // answer then no longer counts as outstanding.
    if (command.code == kCommandReadRelay || command.code == kCommandWriteRelay)
        relayRequestParam = pendingCommand.param;
    emit startCommandToSend(pendingCommand);
    stateFlags.commandPending = true;
    stateFlags.commandSent = false;
}

// Searches by modelCode() from index 1, leaving object 0 as the result for codes that no model
// claims. The result can be null after the model list has been emptied.
ModelClass *ModelWork::modelForCode(quint8 code) const
{
    for (int i = 1; i < modelObjects.size(); ++i) {
        const ModelClass *model = modelObjects.at(i);
        if (model && quint8(model->modelCode()) == code)
            return modelObjects.at(i);
    }
    return modelObject(0);
}

// Builds one text line from a log record: time, type text and a body that depends on the type.
// Coordinator events and device records have their own decoders; the remaining types, 1 to 4 and
// 15, share the coordinator status layout.
QString ModelWork::decodeLogEvent(logReleEvent_t record) const
{
    dateTimeRele_t stamp;
    stamp.second = record.second;
    stamp.minute = record.minute;
    stamp.hour = record.hour;
    stamp.day = record.day;
    stamp.month = record.month;
    stamp.year = record.year;
    const QDateTime time = stamp.toDateTime();
    // A stamp that is not a real date leaves the time empty, but the rest of the record is still
    // decoded. The line then starts with the space added next.
    QString line = time.isValid() ? time.toString(QStringLiteral("yyyy/MM/dd hh:mm:ss:zzz")) : QString();
    line += QLatin1Char(' ');

    const quint8 type = record.type;
    // An unknown type is shown as a number with the record's bytes from offset 7 on in
    // hexadecimal, so nothing in the body is lost. Type 20 gives "Неизвестное событие (20)", and a
    // byte of 10 follows as 0x0A.
    if (type < kLogPowerOn || type > kLogLoopFirmware) {
        Line unknown;
        unknown.add(QStringLiteral("%1 (%2)").arg(unknownEvent()).arg(type));
        for (int i = 7; i < int(sizeof(logReleEvent_t)); ++i)
            unknown.text += QStringLiteral(" 0x%1 ").arg(
                QString::number(ModelClass::logByte(record, i), 16).rightJustified(2, QLatin1Char('0')).toUpper());
        unknown.text += separator();
        return line + unknown.text;
    }

    line += logTypeText(type) + separator();
    switch (type) {
    case kLogCoordEvents:
        return line + coordinatorEventsBody(record);
    case kLogRegistered:
    case kLogDeleted:
    case kLogDeviceEvents:
    case kLogDeviceEvent:
        return line + deviceBody(record);
    default:
        if (type >= kLogDeviceOn && type <= kLogDeviceStateLast)
            return line + deviceBody(record);
        return line + coordinatorStatusBody(record);
    }
}

QString ModelWork::coordinatorStatusBody(const logReleEvent_t &record) const
{
    const auto at = [&record](int i) { return ModelClass::logByte(record, i); };
    Line body;
    // Versions are stored low byte first, so the higher offset is passed as the high byte: 0x05 at
    // offset 7 and 0x01 at offset 8 make 0x0105.
    body.add(QStringLiteral("Версия ПО ") + byteVersionText(at(8), at(7)));
    body.add(QStringLiteral("Версия ПО АШ ") + byteVersionText(at(10), at(9)));
    for (const FaultBit &fault : kFaultBits) {
        // If byte 11 holds 0x12, bits 1 and 4 are set, and the lines for the opened coordinator
        // and the АШ power fault are added, in table order.
        if (at(fault.byte) & (1 << fault.bit))
            body.add(QString::fromUtf8(fault.text));
    }
    body.add(QStringLiteral("%1: %2").arg(QStringLiteral("Осн. питание"), voltageText(at(13))));
    body.add(QStringLiteral("%1: %2").arg(QStringLiteral("Рез. питание"), voltageText(at(14))));
    body.add(QStringLiteral("%1: %2").arg(QStringLiteral("Бат. часов"), voltageText(at(15))));
    return body.text;
}

// The record body is a list of one-byte event codes starting at offset 7. The codes 1, 70, 0 give
// "Вскрыт" and then the text for a clock setting, and the zero ends the list.
QString ModelWork::coordinatorEventsBody(const logReleEvent_t &record) const
{
    Line body;
    for (int i = 7; i < int(sizeof(logReleEvent_t)); ++i) {
        const quint8 code = ModelClass::logByte(record, i);
        if (code == 0)
            break;
        // These two ranges are the table positions with real texts. They also keep the index
        // within the table, since a code read from the record can be as high as 255.
        if ((code >= 1 && code <= 4) || (code >= 7 && code <= 28))
            body.add(coordinatorEventTexts[code]);
        else if (code == kTimeSetEvent)
            body.add(QStringLiteral("Выполнена установка времени"));
        else
            body.add(unknownEvent());
    }
    return body.text;
}

// Offsets 7 and 8 hold the address and the model code in each device record. The meaning of the
// rest depends on the model, so apart from registration and deletion records it is left to the
// model object.
QString ModelWork::deviceBody(const logReleEvent_t &record) const
{
    const auto at = [&record](int i) { return ModelClass::logByte(record, i); };
    const ModelClass *model = modelForCode(at(8));
    Line body;
    body.add(QStringLiteral("%1 %2").arg(QStringLiteral("Адрес")).arg(at(7)));
    body.add(model ? model->modelName(0) : QString());
    if (!model)
        return body.text;
    switch (record.type) {
    case kLogRegistered:
    case kLogDeleted: {
        // The ID is stored low byte first, so the bytes 39 05 00 00 (hexadecimal) give 0x539,
        // shown as 1337. Each byte is widened to quint32 before the shift; as a signed int, a
        // large top byte moved by 24 bits would overflow.
        const quint32 id = quint32(at(9)) | quint32(at(10)) << 8 | quint32(at(11)) << 16 | quint32(at(12)) << 24;
        body.add(QStringLiteral("%1 %2").arg(QStringLiteral("ID")).arg(id));
        body.add(QStringLiteral("Версия ПО ") + byteVersionText(at(14), at(13)));
        body.add(ModelClass::bitsText(at(15)));
        return body.text;
    }
    case kLogDeviceEvents:
        return body.text + model->eventListText(record);
    case kLogDeviceEvent:
        return body.text + model->unknownEventText(record);
    default:
        return body.text + model->stateText(record);
    }
}

// ---- Device list, registration, relay configuration

int ModelWork::entryOf(uchar address) const
{
    for (int i = 0; i < deviceList.size(); ++i) {
        if (deviceList.at(i).address == address)
            return i;
    }
    return -1;
}

// Records a device in the address list and then passes it to its model object. The final signal
// carries mode 0, which registrationListMode never returns, so receivers can tell a completed
// registration from a list entry.
void ModelWork::registrationDevice(deviceInformation_t deviceInformation)
{
    configDirty = true;
    ModelClass *model = modelForCode(deviceInformation.model);
    const uchar address = deviceInformation.address;
    // A second registration of an address replaces its entry: a duplicate would
    // count twice in the checksum and paint one row from two models.
    const int existing = entryOf(address);
    if (existing >= 0) {
        DeviceEntry &entry = deviceList[existing];
        // When the address changes to another model, the old model must drop its data for it. If
        // the model is the same, registrationDevice below is simply called again on that object.
        if (entry.model && entry.model != model)
            entry.model->deleteDevice(address);
        entry.busy = false;
        entry.model = model;
    } else {
        DeviceEntry entry;
        entry.address = address;
        entry.model = model;
        int at = 0;
        // Inserts in ascending address order. calcConfigCRC32 reads the list front to back, so
        // this order makes the checksum independent of the order in which devices registered.
        while (at < deviceList.size() && deviceList.at(at).address <= address)
            ++at;
        deviceList.insert(at, entry);
    }
    if (model)
        model->registrationDevice(deviceInformation);
    emit sig_RegistrationDevice(address);
    emit updateRegistrationList(0, deviceInformation);
}

void ModelWork::deleteDevice(uchar address)
{
    configDirty = true;
    const int index = entryOf(address);
    if (index >= 0) {
        // Taken as a copy because removeAt destroys the entry, and the model still has to be told
        // afterwards.
        const QPointer<ModelClass> model = deviceList.at(index).model;
        deviceList.removeAt(index);
        if (model)
            model->deleteDevice(address);
    } else if (ModelClass *unknown = modelObject(0)) {
        unknown->deleteDevice(address);
    }
    // The removed device may have been the one keeping the interface blocked. Its entry is gone by
    // now, so this call only works out the state again from the remaining ones.
    haveDisableInterface(address, false);
}

// Goes through the whole address range, not just the list, so for unregistered addresses
// deleteDevice reaches object 0. Setting listReset and clearing stateRefreshSent prepares
// changeCoordStatus to send one refresh when the coordinator is idle again.
void ModelWork::resetDeviceList()
{
    emit changeStatusCoord(QStringLiteral("Перезагрузка"));
    for (int address = 1; address <= kLoopAddressMax; ++address)
        deleteDevice(uchar(address));
    stateRefreshSent = 0;
    nextParam = kFirstRollingParam;
    stateFlags.listReset = true;
    stateFlags.commandPending = false;
    stateFlags.commandSent = false;
}

// Keeps one busy mark per device and reports the combined result, so releasing one device does not
// unlock the interface while another is still working. An address without an entry changes no
// mark.
void ModelWork::haveDisableInterface(uchar address, bool disable)
{
    bool anyBusy = false;
    for (DeviceEntry &entry : deviceList) {
        if (entry.address == address)
            entry.busy = disable;
        anyBusy = anyBusy || entry.busy;
    }
    emit disableInterface(anyBusy);
}

// Adds five bytes for each device: the address and then the ID, low byte first. Address 3 with ID
// 0x01020304 gives 03 04 03 02 01. An entry whose model is gone counts with ID 0, and an empty
// list gives a checksum of 0 without a calculation.
void ModelWork::calcConfigCRC32()
{
    QByteArray bytes;
    for (const DeviceEntry &entry : qAsConst(deviceList)) {
        const quint32 id = entry.model ? entry.model->deviceIdByAddress(entry.address) : 0;
        bytes.append(char(entry.address));
        for (int shift = 0; shift < 32; shift += 8)
            bytes.append(char(id >> shift));
    }
    const quint32 crc = bytes.isEmpty() ? 0 : corvalde::crc32(bytes);
    configDirty = false;
    emit updateConfigCRC32(crc);
}

void ModelWork::prepareOpenRegistrationDialog(uchar address)
{
    infoRegistrationDialog_t info;
    info.address = address;
    // Starts at 1 because object 0 stands for unknown models and cannot be chosen. Codes and names
    // are appended together, so the same position in both lists belongs to the same model.
    for (int i = 1; i < modelObjects.size(); ++i) {
        const ModelClass *model = modelObjects.at(i);
        if (!model)
            continue;
        info.modelCodes.append(quint8(model->modelCode()));
        info.modelNames.append(model->modelName(address));
    }
    emit openRegistrationDialog(info);
}

// Bit 0x02 of the mode means the ID is given; both low bits together mean re-registration. That
// takes two commands: this method only sends the reset, addressed by ID, and doneText sends the
// registration once the reset has succeeded.
void ModelWork::startRegistration(registrationSet_t registrationSet)
{
    // Must be stored before anything is sent, because doneText builds the second command from it.
    registrationRequest = registrationSet;
    const bool withId = registrationSet.mode & 0x02;
    QByteArray data;
    quint8 kind = kKindCoordinator;
    quint8 code = kCommandRegister;
    quint32 value = 0;
    if ((registrationSet.mode & 0x03) == 0x03) {
        // Re-registration: the device's old registration goes first.
        kind = kKindId;
        code = kCommandResetRegistration;
        value = registrationSet.id;
    } else {
        // The length of the payload tells the variants apart: address alone for any model, address
        // and model, or address, model and four ID bytes. Address 5, model 2 and ID 0x539 give 05
        // 02 39 05 00 00.
        data.append(char(registrationSet.address));
        if (withId) {
            data.append(char(registrationSet.model));
            for (int shift = 0; shift < 32; shift += 8)
                data.append(char(registrationSet.id >> shift));
        } else if (registrationSet.model != kAnyModel) {
            data.append(char(registrationSet.model));
        }
    }
    QString text = QStringLiteral("Старт регистрации адреса %1").arg(registrationSet.address);
    if (registrationSet.model != kAnyModel) {
        const ModelClass *model = modelForCode(registrationSet.model);
        if (model && model != modelObject(0))
            text += QStringLiteral(". ") + model->modelName(registrationSet.address);
    }
    if (withId)
        text += QStringLiteral(". ID %1").arg(registrationSet.id);
    sendCommand(kind, code, data, value);
    emit setNewSetting(text);
}

// Returns 3 if the ID is already in the device list, otherwise 1 for a device without an address
// and 2 for one that has an address. The ID is checked first, so a registered device gives 3
// whatever address it reports.
quint8 ModelWork::registrationListMode(const deviceInformation_t &information) const
{
    for (const DeviceEntry &entry : deviceList) {
        if (entry.model && entry.model->deviceIdByAddress(entry.address) == information.id)
            return 3;
    }
    return information.address == kNoAddress ? 1 : 2;
}

// ---- Answer checking

QString ModelWork::resultText(quint8 result)
{
    switch (result) {
    case 0: return QStringLiteral("Выполнено");
    case 1: return QStringLiteral("Ошибка: недопустимые параметры");
    case 2: return QStringLiteral("Ошибка: команда не поддерживается");
    case 3: return QStringLiteral("Ошибка: потеря связи");
    case 4: return QStringLiteral("Ошибка: CRC");
    case 5: return QStringLiteral("Ошибка регистрации");
    case 6: return QStringLiteral("Ошибка: прервана");
    case 7: return QStringLiteral("Начато выполнение");
    case 8: return QStringLiteral("Ошибка: неверный адрес");
    case 9: return QStringLiteral("Ошибка: команда не выполнена");
    case 10: return QStringLiteral("Ошибка: инициализация");
    case kResultReplaced: return QStringLiteral("Ошибка: команда перезаписана");
    case kResultAborted: return QStringLiteral("Ошибка COM-порта");
    case kResultNoAnswer: return QStringLiteral("Нет ответа от координатора");
    default: return QStringLiteral("Неизвестный результат");
    }
}

QString ModelWork::registrationErrorText(quint8 detail)
{
    switch (detail) {
    case 1: return QStringLiteral("истекло время ожидания");
    case 2: return QStringLiteral("недопустимые параметры");
    case 3: return QStringLiteral("с данным ID обнаружена другая модель устройства");
    case 4: return QStringLiteral("устройство уже зарегистрировано в системе");
    case 5: return QStringLiteral("адрес занят");
    default: return QString();
    }
}

// Handles one incoming record in stages: the device's model may take it over completely, then
// coordinator data is published whatever caused it, and only then is the rolling parameter
// checked. What remains ends as one line made of source, command name and result. Early returns
// mark the cases where the data itself is the output.
void ModelWork::checkMessage(structSendMessageASH_t structSendMessage)
{
    // A working copy, because the result may be changed below and the model receives a pointer to
    // it.
    structSendMessageASH_t m = structSendMessage;
    const bool longForm = m.header & structSendMessageASH_t::kLongForm;
    const uchar address = (m.kind == kKindAddress || m.kind == kKindAllAddresses) ? m.address : m.recordAddress;

    // The device's model object, for short-form records of a registered address.
    QPointer<ModelClass> found;
    // Kept apart from found because an address can be in the list while its model object no longer
    // exists.
    bool isFound = false;
    if (!longForm && address >= 1 && address <= kLoopAddressMax) {
        const int index = entryOf(address);
        if (index >= 0) {
            isFound = true;
            found = deviceList.at(index).model;
        }
    }
    QString voltage;
    if (isFound) {
        if (m.recordCode == kCommandVoltage && m.result == 0) {
            if (m.dataCount() != 0) {
                voltage = voltageText(m.data[0]);
                emit setMonitorTable(address - 1, ModelClass::MonitorVoltage, voltage, QBrush(Qt::NoBrush));
            } else {
                // A voltage answer that claims success but has no data is turned into the
                // invalid-parameters result, so the model and the final line both see an error.
                m.result = 1;
            }
        }
        // A return of true means the model has dealt with the record completely, so none of the
        // steps below run for it.
        if (found && found->processDeviceData(address, &m))
            return;
    }
    const int n = m.dataCount();
    const QByteArray data(reinterpret_cast<const char *>(m.data), n);

    // Coordinator data, whatever caused it.
    if (m.result == 0) {
        // The size is checked before each conversion, so a short answer is passed over instead of
        // being read as a partly filled record.
        if (m.recordCode == kCodeFullStatus && n >= int(sizeof(fullStatusDevice_t)))
            emit changeFullStatusCoord(recordFromBytes<fullStatusDevice_t>(data));
        else if (m.recordCode == kCodePower && n >= int(sizeof(reportPowerRele_t)))
            emit updatePowerRele(recordFromBytes<reportPowerRele_t>(data));
        else if (m.recordCode == kCommandDateTime && n >= int(sizeof(dateTimeRele_t)))
            emit updateDateTimeRele(recordFromBytes<dateTimeRele_t>(data));
    }

    // Only what this layer sent with a rolling parameter gets a line.
    if (m.recordParam < kFirstRollingParam || m.recordParam > kLastRollingParam)
        return;

    switch (m.recordCode) {
    case kCommandReadRelay:
    case kCommandWriteRelay: {
        const bool answered = m.result == 0 && (m.flags & structSendMessageASH_t::kFlagPendingAnswer);
        // Zero means that no relay request is out. An answer to an older request still delivers
        // its data below, but it neither clears the newer request nor stops its dialog.
        const bool outstanding = relayRequestParam != 0 && m.recordParam == relayRequestParam;
        QString stopped;
        bool done = false;
        if (m.recordCode == kCommandWriteRelay && m.result == 0) {
            done = true;
            emit doneWriteReleConfig();
        } else if (answered && m.received >= 1 + int(sizeof(eventScriptInfo_t))) {
            done = true;
            const QByteArray all(reinterpret_cast<const char *>(m.data), m.received);
            emit recReleConfig(m.data[0], recordFromBytes<eventScriptInfo_t>(all, 1));
        } else if (answered) {
            stopped = QStringLiteral("неполный ответ");
        } else if (m.result != 0 && m.result != kResultStarted) {
            // A started result is no failure, so the request stays outstanding and the dialog
            // keeps waiting for a later answer.
            stopped = resultText(m.result);
        }
        if (outstanding && (done || !stopped.isEmpty())) {
            relayRequestParam = 0;
            if (!stopped.isEmpty())
                emit stopReleConfig(stopped);
        }
        break;
    }
    case kCommandReadLog:
        // Log records arrive one at a time with the started result. They go to the log and not to
        // the settings lines, so only the closing answer or an error gets a line there.
        if (m.result == kResultStarted && n >= int(sizeof(logReleEvent_t))) {
            emit addLogReleEvent(decodeLogEvent(recordFromBytes<logReleEvent_t>(data)));
            return;
        }
        break;
    case kCommandRegistrationList:
        // Any result other than started ends the listing, errors included, so the dialog does not
        // wait for entries that will not come.
        if (m.result != kResultStarted)
            emit stopUpdateRegistrationList();
        break;
    default:
        break;
    }

    // The device's own model names the command first, then object 0, and this class only if that
    // name is empty, since models can have names for codes unknown here.
    const ModelClass *named = found ? found.data() : modelObject(0);
    QString name = named ? named->commandName(m.recordCode) : QString();
    if (name.isEmpty())
        name = commandName(m.recordCode);

    QString prefix;
    if (m.result >= kResultReplaced)
        prefix = QStringLiteral("ПК");
    else if (longForm)
        prefix = QStringLiteral("ID %1").arg(m.recordId());
    else if (address != 0)
        prefix = QStringLiteral("Адрес %1").arg(address);
    else
        prefix = QStringLiteral("Координатор");

    QString outcome;
    switch (m.result) {
    case 0:
        outcome = doneText(m, address, found.data(), voltage);
        // An empty text means that the answer has been handled silently, as with coordinator
        // information.
        if (outcome.isEmpty())
            return;
        break;
    case 5:
        outcome = resultText(5);
        if (n != 0)
            outcome += QStringLiteral(": ") + registrationErrorText(m.data[0]);
        break;
    case kResultStarted:
        // Entries of the device list also arrive as started results, and a complete one goes to
        // the dialog without a line. A started result without such a record is reported as an
        // ordinary start.
        if (m.recordCode == kCommandRegistrationList && n >= int(sizeof(deviceInformation_t))) {
            const deviceInformation_t information = recordFromBytes<deviceInformation_t>(data);
            emit updateRegistrationList(registrationListMode(information), information);
            return;
        }
        outcome = resultText(kResultStarted);
        break;
    default:
        outcome = resultText(m.result);
        break;
    }
    // For a completed stop command, if object 0 has no name for it, this gives "Координатор.
    // Прекращение выполнения команды. Выполнено".
    emit setNewSetting(prefix + QStringLiteral(". ") + name + QStringLiteral(". ") + outcome);
}

// Carries out what follows from a successful answer and returns the text for its line. Some cases
// send a further command, so this is also where the two steps of a re-registration are joined.
// found is null for long-form records and unregistered addresses.
QString ModelWork::doneText(const structSendMessageASH_t &m, uchar address, ModelClass *found, const QString &voltage)
{
    const int n = m.dataCount();
    const QString done = resultText(0);
    const QString invalid = resultText(1);
    switch (m.recordCode) {
    case kCommandInfo: {
        if (n < kInfoMinimum)
            return invalid;
        // Bytes the coordinator did not send stay 0.
        const QByteArray data(reinterpret_cast<const char *>(m.data), qMin(n, int(sizeof(coordinatorInfo_t))));
        emit updateCoordinatorInfo(recordFromBytes<coordinatorInfo_t>(data));
        return QString();
    }
    case kCommandResetRegistration: {
        // Second step of a re-registration.
        QByteArray data;
        // Repeats the payload order used by startRegistration when an ID is given: address, model,
        // ID low byte first.
        data.append(char(registrationRequest.address)).append(char(registrationRequest.model));
        for (int shift = 0; shift < 32; shift += 8)
            data.append(char(registrationRequest.id >> shift));
        sendCommand(kKindCoordinator, kCommandRegister, data);
        return done;
    }
    case kCommandRegister: {
        if (n < int(sizeof(deviceInformation_t)))
            return QStringLiteral("Ошибка: нет информации");
        const deviceInformation_t information =
            recordFromBytes<deviceInformation_t>(QByteArray(reinterpret_cast<const char *>(m.data), n));
        // Must run before modelForAddress, which finds the new model only through the entry made
        // here. The coordinator information is then requested again, as it is after a deletion.
        registrationDevice(information);
        const ModelClass *model = modelForAddress(information.address);
        sendCommand(kKindCoordinator, kCommandInfo);
        return QStringLiteral("%1. Адрес %2. %3. ID %4")
            .arg(done)
            .arg(information.address)
            .arg(model ? model->modelName(information.address) : QString())
            .arg(information.id);
    }
    case kCommandDelete: {
        if (!found)
            return done;
        const quint32 id = found->deviceIdByAddress(address);
        // The name and ID go into the text while the model still knows the device. The deletion
        // signal below is queued, so deleteDevice runs only after this answer has been dealt with.
        const QString text = QStringLiteral("%1. %2. ID %3")
                                 .arg(done, found->modelName(address),
                                      id != 0 ? QString::number(id) : QStringLiteral("Неизвестное"));
        emit sig_DeleteDevice(address);
        sendCommand(kKindCoordinator, kCommandInfo);
        return text;
    }
    case kCommandVoltage:
        return found ? done + QStringLiteral(". ") + voltage : done;
    case kCommandAddress:
        if (n == 0)
            return invalid;
        return QStringLiteral("%1. Адрес координатора %2").arg(done).arg(m.data[0]);
    case kCommandRegisterAll:
    case kCommandClearMemory:
        // These commands change the whole set of registered devices, so the work starts over
        // instead of the list being corrected entry by entry.
        emit restartWork();
        return done;
    default:
        return done;
    }
}
