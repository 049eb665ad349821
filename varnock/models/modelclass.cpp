/*
 * Keeps one record per registered address, turns status answers and log records into table cells
 * and text, and turns menu choices into commands. An answer enters through processDeviceData, is
 * completed from the stored status and goes to updateDeviceStatus, which compares old with new,
 * calls channelStateText and only then stores the new bytes. A menu request or double click leaves
 * its address in menuAddress; the triggered action reaches prepareSettingsCommand, which sends the
 * command to that address and clears it. Derived models override the text and channel methods and
 * fall back on the ones here.
 */
#include "varnock/models/modelclass.h"

#include <QAction>
#include <QActionGroup>
#include <QAbstractButton>
#include <QFont>
#include <QMessageBox>
#include <QPushButton>

#include "common/ui/dialogs.h"

namespace {
// These four are named because settingsMenuRequested rebuilds the action texts from them with the
// address added.
const char *const kRegisterText = "Регистрация адреса";
const char *const kDeleteText = "Удаление адреса";
const char *const kControlOnText = "Включить контроль адреса";
const char *const kControlOffText = "Выключить контроль адреса";

// Status bits the base reads.
constexpr quint8 kS0LinkLost = 0x80;
constexpr quint8 kS0ControlOff = 0x40;
constexpr quint8 kS0ShortCircuit = 0x20;
constexpr quint8 kS0Failure = 0x10;
constexpr quint8 kS1Housing = 0x80;
constexpr quint8 kS1LoopPower = 0x20;
constexpr quint8 kS1MainPower = 0x10;
constexpr quint8 kS1ReservePower = 0x08;
constexpr quint8 kS2StateLight = 0x80;
constexpr quint8 kS2Ident = 0x40;
constexpr quint8 kS2Sound = 0x20;

// Options byte of the registration.
constexpr quint8 kOptionIsolator = 0x80;
constexpr quint8 kOptionLight = 0x40;
constexpr quint8 kOptionSound = 0x20;

constexpr int kChannels = 8;
constexpr int kChannelBytes = 11;
constexpr int kFirstChannelByte = 4;
// Data byte that switches an indication on; 0x00 switches it off.
constexpr quint8 kIndicationOn = 0x80;

// One text after another, each followed by the separator.
struct Line
{
    QString text;
    void add(const QString &piece) { ModelClass::appendPiece(text, piece); }
};
} // namespace

ModelClass::ModelClass(QObject *parent) : QObject(parent)
{
    // Non-exclusive: the group only gathers the triggered signals of its actions for one slot.
    actionGroup = new QActionGroup(this);
    actionGroup->setExclusive(false);
    // Pairs each action member with its text, through a pointer to the member so that the loop can
    // fill it in.
    const struct
    {
        QPointer<QAction> *action;
        const char *text;
    } actions[] = {
        {&registerAction, kRegisterText},
        {&deleteAction, kDeleteText},
        {&voltageAction, "Обновить напряжение"},
        {&controlOnAction, kControlOnText},
        {&controlOffAction, kControlOffText},
        {&stateLightOnAction, "Включить световую индикацию состояния"},
        {&stateLightOffAction, "Выключить световую индикацию состояния"},
        {&identOnAction, "Включить индикацию опознавания"},
        {&identOffAction, "Выключить индикацию опознавания"},
        {&soundOnAction, "Включить звуковую индикацию состояния"},
        {&soundOffAction, "Выключить звуковую индикацию состояния"},
        {&fireResetAction, "Разрешить сброс пожара"},
    };
    for (const auto &a : actions) {
        *a.action = new QAction(QString::fromUtf8(a.text), this);
        actionGroup->addAction(*a.action);
    }
    // One connection covers every action above, including those that fire() triggers without a
    // menu.
    connect(actionGroup.data(), &QActionGroup::triggered, this, &ModelClass::prepareSettingsCommand);
}

// The group and the actions are children of this object, so QObject deletes them.
ModelClass::~ModelClass() = default;

// No model has this code; the derived classes return their own.
int ModelClass::modelCode() const
{
    return -1;
}

// Adds the raw model number when the address has a record, so model 42 reads "Неизвестное(42)";
// without a record the plain word is returned.
QString ModelClass::modelName(uchar address) const
{
    const QString name = QStringLiteral("Неизвестное");
    const deviceRecord_t *record = recordOf(address);
    if (!record)
        return name;
    return QStringLiteral("%1(%2)").arg(name).arg(record->information.model);
}

// An unknown code gives an empty string. Derived models test their own codes first and come here
// for the others.
QString ModelClass::commandName(uchar code) const
{
    switch (code) {
    case kCommandVoltage: return QStringLiteral("Обновить напряжение");
    case kCommandStateLight: return QStringLiteral("Световая индикация состояния");
    case kCommandIdent: return QStringLiteral("Индикация опознавания");
    case kCommandSound: return QStringLiteral("Звуковая индикация состояния");
    case kCommandFireReset: return QStringLiteral("Разрешить сброс пожара");
    case kCommandDelete: return QStringLiteral("Удаление адреса");
    case kCommandControl: return QStringLiteral("Контроль адреса");
    default: return QString();
    }
}

// The short form travels with the command in sendDeviceCommand, while commandName goes into the
// settings line.
QString ModelClass::commandShortName(uchar code) const
{
    switch (code) {
    case kCommandVoltage: return QStringLiteral("Напряжение");
    case kCommandStateLight: return QStringLiteral("Свет.инд.");
    case kCommandIdent: return QStringLiteral("Инд.опозн.");
    case kCommandSound: return QStringLiteral("Звук.инд.");
    case kCommandFireReset: return QStringLiteral("Сброс пожара");
    case kCommandDelete: return QStringLiteral("Удаление");
    case kCommandControl: return QStringLiteral("Контроль ОУ");
    default: return QString();
    }
}

// Returns false, with nothing changed, for an unregistered address, a null answer, another record
// code or an answer with no data.
bool ModelClass::processDeviceData(uchar address, structSendMessageASH_t *answer)
{
    const int index = indexOf(address);
    if (index < 0 || !answer || answer->recordCode != kStatusAnswerCode)
        return false;
    int count = answer->dataCount();
    if (count == 0)
        return false;
    // Cuts an overlong answer to the status size. The count field in the caller's message is
    // rewritten as well, so it agrees with the bytes used here.
    if (count > kDeviceStatusSize) {
        answer->header = quint8((answer->header & ~structSendMessageASH_t::kDataCountMask) | kDeviceStatusSize);
        count = kDeviceStatusSize;
    }
    // A short answer updates only the leading status bytes.
    deviceStatus_t status;
    // With four bytes received, 0 to 3 come from the answer and the rest repeat the stored status,
    // so the comparison finds no change in them.
    const deviceRecord_t &record = *devices[size_t(index)];
    for (int i = 0; i < kDeviceStatusSize; ++i)
        status[size_t(i)] = i < count ? answer->data[i] : record.status[i];
    return updateDeviceStatus(uchar(index), status);
}

// An unregistered address gives 0, which a caller cannot tell from a stored ID of 0.
quint32 ModelClass::deviceIdByAddress(uchar address) const
{
    const deviceRecord_t *record = recordOf(address);
    return record ? record->information.id : 0;
}

// Decides whether settingsMenuRequested offers the fire reset entry.
bool ModelClass::supportsFireReset() const
{
    return false;
}

// Checked together with the light option bit, both in the menu and on a double click; the
// identification light depends on the option bit alone.
bool ModelClass::supportsStateLight() const
{
    return true;
}

// Record bytes 9 and 10 have the bit layout of status bytes 0 and 1. The table order is the text
// order: 0xC0 in byte 9 gives "Не контролируется | Потеря связи | ". With none of these bits set
// the result is empty, and derived models append their channel pieces to it.
QString ModelClass::stateText(logReleEvent_t record) const
{
    const struct
    {
        int byte;
        quint8 bit;
        const char *text;
    } pieces[] = {
        {9, kS0ControlOff, "Не контролируется"},
        {9, kS0LinkLost, "Потеря связи"},
        {9, kS0Failure, "Авария"},
        {9, kS0ShortCircuit, "КЗ в АШ"},
        {10, kS1Housing, "Вскрыт"},
        {10, kS1LoopPower, "Неисправность питания АШ"},
        {10, kS1MainPower, "Неисправность основного питания"},
        {10, kS1ReservePower, "Неисправность резервного питания"},
    };
    Line line;
    for (const auto &p : pieces) {
        if (logByte(record, p.byte) & p.bit)
            line.add(QString::fromUtf8(p.text));
    }
    return line.text;
}

// Reads the record from byte 9 as a list of event codes ended by a zero or by the end of the
// record. Bytes 9, 31, 0 give "Авария | Вскрыт | ". Each code goes through the virtual eventText,
// so a derived model's names are used.
QString ModelClass::eventListText(logReleEvent_t record) const
{
    Line line;
    for (int i = 9; i < int(sizeof(logReleEvent_t)); ++i) {
        const quint8 code = logByte(record, i);
        if (code == 0)
            break;
        line.add(eventText(code));
    }
    return line.text;
}

QString ModelClass::eventText(uchar code) const
{
    switch (code) {
    case 9: return QStringLiteral("Авария");
    case 10: return QStringLiteral("Восстановление аварии");
    case 11: return QStringLiteral("КЗ в АШ");
    case 12: return QStringLiteral("Воcст. после КЗ в АШ"); // the "c" is Latin on the device's list
    case 23: return QStringLiteral("Неисправность резервного питания");
    case 24: return QStringLiteral("Резервное питание в норме");
    case 25: return QStringLiteral("Неисправность основного питания");
    case 26: return QStringLiteral("Основное питание в норме");
    case 27: return QStringLiteral("Неисправность питания АШ");
    case 28: return QStringLiteral("Питание АШ в норме");
    case 31: return QStringLiteral("Вскрыт");
    case 32: return QStringLiteral("Закрыт");
    default: break;
    }
    // Eight codes per channel event, channel 1 first.
    static const struct
    {
        uchar first;
        const char *text;
    } ranges[] = {
        {70, "Норма в канале"},
        {78, "Тревога в канале"},
        {86, "Пожар в канале"},
        {94, "КЗ в канале"},
        {102, "Обрыв в канале"},
        {110, "Неисправность в канале"},
        {118, "Восст. после КЗ в канале"},
        {126, "Восст. после обрыва в канале"},
        {134, "Восст. после  неиспр. в канале"},
        {142, "Включен"},
        {150, "Выключен"},
    };
    // Code 81 lies in the range from 78, and 81 - 78 + 1 = 4 gives "Тревога в канале 4". The
    // ranges adjoin without gaps from 70 to 157.
    for (const auto &r : ranges) {
        if (code >= r.first && code < r.first + kChannels)
            return QStringLiteral("%1 %2").arg(QString::fromUtf8(r.text)).arg(code - r.first + 1);
    }
    // Keeps the number visible for a code without a name.
    return QStringLiteral("%1 (%2)").arg(QStringLiteral("Неизвестное событие")).arg(code);
}

// Ends in the separator like the results of the derived versions, which handle the code in byte 9
// that they know and pass the others here.
QString ModelClass::unknownEventText(logReleEvent_t record) const
{
    return QStringLiteral("%1 (%2)%3").arg(QStringLiteral("Неизвестное событие")).arg(logByte(record, 9)).arg(separator());
}

// A function-local static, so the returned reference stays valid after the call.
const QString &ModelClass::separator()
{
    static const QString text = QStringLiteral(" | ");
    return text;
}

// The separator follows each piece, the last one included, which lets finished texts be joined
// with a plain +. Passing an already finished text through here would double the separator.
void ModelClass::appendPiece(QString &line, const QString &piece)
{
    line += piece;
    line += separator();
}

// Bit 0 comes first, on the left, so the string reads in channel order: 0x05 with a count of 8
// gives "10100000".
QString ModelClass::bitsText(quint8 bits, int count)
{
    QString text;
    for (int bit = 0; bit < count; ++bit)
        text += (bits & (1 << bit)) ? QLatin1Char('1') : QLatin1Char('0');
    return text;
}

// Reads a record by byte offset and gives 0 outside it, so callers need no range check. The
// offsets depend on the layout of logReleEvent_t: moving a field there shifts the meaning of the
// indexes used by all the models.
quint8 ModelClass::logByte(const logReleEvent_t &record, int i)
{
    if (i < 0 || i >= int(sizeof(logReleEvent_t)))
        return 0;
    return reinterpret_cast<const quint8 *>(&record)[i];
}

void ModelClass::finishedWork()
{
}

void ModelClass::registrationDevice(deviceInformation_t deviceInformation)
{
    const uchar address = deviceInformation.address;
    if (address == additionalStatusAddress) {
        additionalStatusAddress = 0;
        emit closeAdditionalStatus();
    }
    if (address == settingsDialogAddress)
        emit closeGreltASettingsDialog();

    // A second registration of an address replaces its record, so that the
    // lookups see the new ID, options and mask.
    auto record = std::make_unique<deviceRecord_t>();
    // The record is a new object, so the status and the known flag of a replaced one are not
    // carried over.
    record->information = deviceInformation;
    const int index = indexOf(address);
    if (index < 0)
        devices.push_back(std::move(record));
    else
        devices[size_t(index)] = std::move(record);

    // Must come before the cells below, because it empties both table rows. The name is read after
    // the record is stored, since modelName may look the record up.
    paintRow(address, noBrush());
    const int row = rowOf(address);
    const QString name = modelName(address);
    emit setMonitorTable(row, MonitorName, name, noBrush());
    emit setSettingsTable(row, SettingsName, name, noBrush());
    emit setSettingsTable(row, SettingsId, QString::number(deviceInformation.id), noBrush());
    emit setSettingsTable(row, SettingsVersion, versionText(deviceInformation.version).toLower(), noBrush());
    emit setSettingsTable(row, SettingsDate, manufactureDateText(deviceInformation.month, deviceInformation.year),
                          noBrush());

    // A cell whose feature is absent turns gray, and updateDeviceStatus skips the same cells by
    // the same bits. Options 0x60 mean light and sound without an isolator, so the isolator and
    // short circuit cells are grayed.
    const quint8 options = deviceInformation.features;
    if (!(options & kOptionIsolator)) {
        emit setSettingsTable(row, SettingsIsolator, QString(), grayBrush());
        emit setMonitorTable(row, MonitorShortCircuit, QString(), grayBrush());
    }
    if (!(options & kOptionLight)) {
        emit setSettingsTable(row, SettingsStateLight, QString(), grayBrush());
        emit setSettingsTable(row, SettingsIdent, QString(), grayBrush());
    }
    if (!(options & kOptionSound))
        emit setSettingsTable(row, SettingsSound, QString(), grayBrush());

    emit setSettingsTable(row, SettingsChannels, bitsText(deviceInformation.channels, kChannels), noBrush());
    // Grays the cells of channels that are not in the mask; with 0x03 these are channels 3 to 8.
    for (int k = 0; k < kChannels; ++k) {
        if (!(deviceInformation.channels & (1 << k)))
            emit setMonitorTable(row, MonitorChannel1 + k, QString(), grayBrush());
    }
}

void ModelClass::deleteDevice(uchar address)
{
    if (address == additionalStatusAddress) {
        additionalStatusAddress = 0;
        emit closeAdditionalStatus();
    }
    // Drops a pending menu choice, so that an action triggered later is not sent to the deleted
    // address.
    if (address == menuAddress)
        menuAddress = 0;
    const int index = indexOf(address);
    if (index >= 0) {
        if (address == settingsDialogAddress)
            emit closeGreltASettingsDialog();
        // Later records move down by one, so an index obtained before this point is no longer
        // valid.
        devices.erase(devices.begin() + index);
    }
    // The row turns gray even if the address had no record.
    paintRow(address, grayBrush());
}

// For a registered address the refresh follows at once, without waiting for the next status.
void ModelClass::setAdditionalStatusAddress(uchar address)
{
    additionalStatusAddress = address;
    const int index = indexOf(address);
    if (index >= 0)
        refreshAdditionalStatus(uchar(index));
}

// 0 stands for no open dialog, as it does for the additional status window and the pending menu
// address.
void ModelClass::rejectGreltASettingsDialog()
{
    settingsDialogAddress = 0;
}

// Forgets the pending menu address, so an action from a menu opened before the change sends
// nothing.
void ModelClass::connectionStatusChanged()
{
    if (additionalStatusAddress != 0) {
        additionalStatusAddress = 0;
        emit closeAdditionalStatus();
    }
    menuAddress = 0;
}

void ModelClass::settingsMenuRequested(uchar address)
{
    addMenuRequested_t menu;
    const deviceRecord_t *record = recordOf(address);
    const QString suffix = QStringLiteral(" %1").arg(address);
    // An unregistered address can only be registered. The text is rebuilt from its constant each
    // time because one action object serves all addresses, and extending the current text would
    // pile up numbers.
    if (!record) {
        if (registerAction)
            registerAction->setText(QString::fromUtf8(kRegisterText) + suffix);
        addEntry(menu, registerAction);
    } else {
        const quint8 options = record->information.features;
        const quint8 s0 = record->status[0];
        const quint8 s2 = record->status[2];
        if (supportsFireReset())
            addEntry(menu, fireResetAction);
        addEntry(menu, voltageAction);
        // Each toggle offers the opposite of the last status: with 0x80 set in status byte 2 the
        // entry switches the state light off.
        if (options & kOptionLight) {
            if (supportsStateLight())
                addEntry(menu, (s2 & kS2StateLight) ? stateLightOffAction : stateLightOnAction);
            addEntry(menu, (s2 & kS2Ident) ? identOffAction : identOnAction);
        }
        if (options & kOptionSound)
            addEntry(menu, (s2 & kS2Sound) ? soundOffAction : soundOnAction);
        // Control works the other way round from the indications: the status bit 0x40 means that
        // it is off, so a set bit offers switching on.
        QPointer<QAction> control = (s0 & kS0ControlOff) ? controlOnAction : controlOffAction;
        if (control)
            control->setText(QString::fromUtf8((s0 & kS0ControlOff) ? kControlOnText : kControlOffText) + suffix);
        addEntry(menu, control);
        if (deleteAction)
            deleteAction->setText(QString::fromUtf8(kDeleteText) + suffix);
        addEntry(menu, deleteAction);
    }
    emit addActionsSettingsMenu(menu);
    // Also set for an unregistered address, unlike in monitorMenuRequested, because the
    // registration action needs it.
    menuAddress = address;
}

// An unregistered address clears the target, so a later action does nothing.
void ModelClass::monitorMenuRequested(uchar address)
{
    menuAddress = indexOf(address) >= 0 ? address : 0;
}

void ModelClass::settingDoubleClicked(uchar address, uchar column)
{
    const deviceRecord_t *record = recordOf(address);
    if (!record) {
        menuAddress = 0;
        return;
    }
    // Must be set before fire(), whose action ends in prepareSettingsCommand, where the address is
    // read.
    menuAddress = address;
    const quint8 options = record->information.features;
    const quint8 s2 = record->status[2];
    // A double click fires the same action that the menu would offer, so both ways send the same
    // command. Other columns send nothing.
    switch (column) {
    case SettingsStateLight:
        if ((options & kOptionLight) && supportsStateLight())
            fire((s2 & kS2StateLight) ? stateLightOffAction : stateLightOnAction);
        break;
    case SettingsIdent:
        if (options & kOptionLight)
            fire((s2 & kS2Ident) ? identOffAction : identOnAction);
        break;
    case SettingsSound:
        if (options & kOptionSound)
            fire((s2 & kS2Sound) ? soundOffAction : soundOnAction);
        break;
    default:
        break;
    }
}

void ModelClass::commandFromDialogToDevice(uchar, uchar, uchar, dataDeviceDialog_t)
{
}

// Takes a complete status, writes its cells each time and builds one event line, in which most
// pieces appear only on the first status or on a change. Returns false only when the index is out
// of range.
bool ModelClass::updateDeviceStatus(uchar index, deviceStatus_t s)
{
    if (index >= devices.size())
        return false;
    deviceRecord_t &record = *devices[index];
    // Points into the stored record, so it shows the previous status until the copy near the end.
    // The record must stay in place until then.
    const quint8 *o = record.status;
    const bool first = !record.known;
    const uchar address = record.information.address;
    const quint8 options = record.information.features;
    const int row = rowOf(address);
    const QString name = modelName(address);
    Line line;
    line.text = QStringLiteral("Адрес %1. %2: ").arg(address).arg(name);

    // Address control.
    const QBrush nameBrush = (s[0] & kS0ControlOff) ? blueBrush() : noBrush();
    emit setSettingsTable(row, SettingsName, name, nameBrush);
    emit setMonitorTable(row, MonitorName, name, nameBrush);
    // Repeated with each status while control is off; switching it back on adds no text, only the
    // uncoloured name.
    if (s[0] & kS0ControlOff)
        line.add(QStringLiteral("Не контролируется"));

    // Link: repeated while it lasts.
    if (s[0] & kS0LinkLost) {
        emit setMonitorTable(row, MonitorLinkLoss, QStringLiteral("Потеря"), redBrush());
        line.add(QStringLiteral("Потеря связи"));
    } else {
        emit setMonitorTable(row, MonitorLinkLoss, QString(), noBrush());
        if (o[0] & kS0LinkLost)
            line.add(QStringLiteral("Восстановление связи"));
    }

    // A fault: its cell, its text on the first status and on a change to set,
    // its restoration text on a change to clear.
    const auto fault = [&](bool now, bool before, int column, const QString &cell, const QString &setText,
                           const QString &clearText) {
        emit setMonitorTable(row, column, now ? cell : QString(), now ? redBrush() : noBrush());
        if (now && (first || !before))
            line.add(setText);
        else if (!now && before)
            line.add(clearText);
    };
    fault(s[0] & kS0Failure, o[0] & kS0Failure, MonitorFailure, QStringLiteral("Авария"), QStringLiteral("Авария"),
          QStringLiteral("Восстановление аварии"));
    // Without an isolator the cell keeps the gray that registrationDevice gave it.
    if (options & kOptionIsolator)
        fault(s[0] & kS0ShortCircuit, o[0] & kS0ShortCircuit, MonitorShortCircuit, QStringLiteral("КЗ"),
              QStringLiteral("КЗ в АШ"), QStringLiteral("Воcст. после КЗ в АШ")); // Latin "c" as on the device

    // Housing: "Закрыт" also on the first status.
    if (s[1] & kS1Housing) {
        emit setMonitorTable(row, MonitorHousing, QStringLiteral("Вскрыт"), redBrush());
        if (first || !(o[1] & kS1Housing))
            line.add(QStringLiteral("Вскрыт"));
    } else {
        emit setMonitorTable(row, MonitorHousing, QString(), noBrush());
        if (first || (o[1] & kS1Housing))
            line.add(QStringLiteral("Закрыт"));
    }

    // The cell text is empty, so only the red background marks this fault.
    fault(s[1] & kS1LoopPower, o[1] & kS1LoopPower, MonitorLoopPower, QString(),
          QStringLiteral("Неисправность питания АШ"), QStringLiteral("Питание АШ в норме"));
    fault(s[1] & kS1MainPower, o[1] & kS1MainPower, MonitorMainPower, QStringLiteral("Неисп"),
          QStringLiteral("Неисправность основного питания"), QStringLiteral("Основное питание в норме"));
    fault(s[1] & kS1ReservePower, o[1] & kS1ReservePower, MonitorReservePower, QStringLiteral("Неисп"),
          QStringLiteral("Неисправность резервного питания"), QStringLiteral("Резервное питание в норме"));

    // An indication: both texts on the first status and on every change.
    const auto indication = [&](quint8 bit, int column, const QString &onText, const QString &offText) {
        const bool now = s[2] & bit;
        const bool before = o[2] & bit;
        emit setSettingsTable(row, column, now ? QStringLiteral("ВКЛ") : QStringLiteral("ВЫКЛ"),
                              now ? greenBrush() : noBrush());
        if (first || now != before)
            line.add(now ? onText : offText);
    };
    // Without the option the cells stay gray from the registration and the bits are ignored.
    if (options & kOptionLight) {
        indication(kS2StateLight, SettingsStateLight, QStringLiteral("Св. инд. сост. ВКЛ"),
                   QStringLiteral("Св. инд. сост. ВЫКЛ"));
        indication(kS2Ident, SettingsIdent, QStringLiteral("Инд. опозн. ВКЛ"), QStringLiteral("Инд. опозн. ВЫКЛ"));
    }
    if (options & kOptionSound)
        indication(kS2Sound, SettingsSound, QStringLiteral("Зв. инд. сост. ВКЛ"), QStringLiteral("Зв. инд. сост. ВЫКЛ"));

    // Seven bits of status byte 3 are shown and the eighth place is a fixed 0: 0x81 gives
    // "10000000".
    emit setMonitorTable(row, MonitorNotReady, bitsText(s[3], 7) + QLatin1Char('0'), noBrush());

    // The piece list already ends in the separator, so it is added directly. The call must precede
    // the copy below, as singleChannel still reads the old status from the record.
    line.text += channelStateText(index, s);

    std::copy(s.begin(), s.end(), record.status);
    // From here on the device has a status, so the next one is compared instead of being reported
    // as the first.
    record.known = 1;
    refreshAdditionalStatus(index);
    // Sent for each status, even an unchanged one, which carries at least the address and the
    // name.
    emit setNewEvent(line.text);
    return true;
}

// Reports the state of every enabled channel on each status, changed or not. Models with another
// byte layout override it.
QString ModelClass::channelStateText(uchar index, deviceStatus_t s)
{
    if (index >= devices.size())
        return QString();
    const deviceRecord_t &record = *devices[index];
    const int row = rowOf(record.information.address);
    Line line;
    int k = 0;
    // The status bytes are packed: only enabled channels take one, and k counts them. With mask
    // 0x05 channel 1 reads byte 4 and channel 3 reads byte 5, but the column still follows the
    // channel number.
    for (int c = 1; c <= kChannels && k < kChannelBytes; ++c) {
        if (!(record.information.channels & (1 << (c - 1))))
            continue;
        const int column = MonitorChannel1 + c - 1;
        if (s[size_t(kFirstChannelByte + k)] & 0x01) {
            emit setMonitorTable(row, column, QStringLiteral("Тревога"), redBrush());
            line.add(QStringLiteral("Тревога в канале %1").arg(c));
        } else {
            emit setMonitorTable(row, column, QStringLiteral("Норма"), noBrush());
            line.add(QStringLiteral("Норма в канале %1").arg(c));
        }
        ++k;
    }
    return line.text;
}

// Common start for models with one channel: writes the alarm cell from bit 0, begins the text and
// hands back the new and previous bytes, so the caller can compare its own bits. An index out of
// range gives nullopt, with no cell written. channelByte must lie within the status.
std::optional<ModelClass::SingleChannel> ModelClass::singleChannel(uchar index, const deviceStatus_t &status,
                                                                   int channelByte)
{
    if (index >= devices.size())
        return std::nullopt;
    const deviceRecord_t &record = *devices[index];
    SingleChannel channel;
    channel.row = rowOf(record.information.address);
    channel.first = !record.known;
    channel.now = status[size_t(channelByte)];
    channel.old = record.status[channelByte];
    if (channel.now & 0x01) {
        emit setMonitorTable(channel.row, MonitorChannel1, QStringLiteral("Тревога"), redBrush());
        appendPiece(channel.text, QStringLiteral("Тревога в канале"));
    } else {
        emit setMonitorTable(channel.row, MonitorChannel1, QStringLiteral("Норма"), noBrush());
        appendPiece(channel.text, QStringLiteral("Норма в канале"));
    }
    return channel;
}

// Closes the additional status window if it belongs to this device. The address is cleared before
// the signal, so a slot that runs at once already sees no open window.
void ModelClass::refreshAdditionalStatus(uchar index)
{
    if (index >= devices.size() || additionalStatusAddress == 0)
        return;
    if (devices[index]->information.address != additionalStatusAddress)
        return;
    additionalStatusAddress = 0;
    emit closeAdditionalStatus();
}

// Receives every action of the group. Each path that had an address ends with menuAddress at 0, so
// one request leads to at most one command and a second trigger is ignored.
void ModelClass::prepareSettingsCommand(QAction *action)
{
    const uchar address = menuAddress;
    if (address == 0)
        return;
    if (!action) {
        menuAddress = 0;
        return;
    }
    // Registration opens a dialog for the address and sends no command from here.
    if (action == registerAction) {
        emit openRegistrationDialog(address);
        menuAddress = 0;
        return;
    }
    // Refusal drops the request. After consent only the command goes out; the local record stays
    // until deleteDevice is called.
    if (action == deleteAction && !confirmDeletion()) {
        menuAddress = 0;
        return;
    }

    // Maps an action to its command. Control takes 0 for on and 1 for off, the reverse of the
    // indications with 0x80 and 0x00, and deletion uses kind 0 with the address itself as data.
    const struct
    {
        QAction *action;
        quint8 kind;
        quint8 code;
        int data; // -1: none
    } table[] = {
        {voltageAction, 2, kCommandVoltage, -1},
        {fireResetAction, 2, kCommandFireReset, -1},
        {stateLightOnAction, 2, kCommandStateLight, kIndicationOn},
        {stateLightOffAction, 2, kCommandStateLight, 0x00},
        {identOnAction, 2, kCommandIdent, kIndicationOn},
        {identOffAction, 2, kCommandIdent, 0x00},
        {soundOnAction, 2, kCommandSound, kIndicationOn},
        {soundOffAction, 2, kCommandSound, 0x00},
        {controlOnAction, 2, kCommandControl, 0},
        {controlOffAction, 2, kCommandControl, 1},
        {deleteAction, 0, kCommandDelete, address},
    };
    for (const auto &entry : table) {
        // The actions are held in QPointers, which turn null if an action is destroyed; such rows
        // are skipped.
        if (!entry.action || entry.action != action)
            continue;
        // A negative value means a command with no data, which differs from one data byte of 0.
        const QByteArray data = entry.data < 0 ? QByteArray() : QByteArray(1, char(entry.data));
        sendDeviceCommand(entry.kind, entry.code, address, data);
        // The two-argument arg fills both places in one pass, so a percent sign in the name is not
        // taken for a placeholder.
        emit setNewSetting(QStringLiteral("Адрес %1. %2: %3").arg(address).arg(commandName(entry.code), action->text()));
        break;
    }
    menuAddress = 0;
}

// A linear search for the first match, which is enough because registrationDevice keeps one record
// per address. Callers must test for -1.
int ModelClass::indexOf(uchar address) const
{
    for (size_t i = 0; i < devices.size(); ++i) {
        if (devices[i]->information.address == address)
            return int(i);
    }
    return -1;
}

// The record stays owned by devices; the pointer is void once the address is deleted or registered
// again.
deviceRecord_t *ModelClass::recordOf(uchar address) const
{
    const int index = indexOf(address);
    return index < 0 ? nullptr : devices[size_t(index)].get();
}

QBrush ModelClass::noBrush()
{
    return QBrush(Qt::NoBrush);
}

QBrush ModelClass::grayBrush()
{
    return QBrush(QColor(QStringLiteral("gray")), Qt::SolidPattern);
}

// The last number is the alpha, so the colour is partly transparent.
QBrush ModelClass::blueBrush()
{
    return QBrush(QColor(0, 0, 255, 150), Qt::SolidPattern);
}

QBrush ModelClass::redBrush()
{
    return QBrush(QColor(255, 0, 0, 150), Qt::SolidPattern);
}

QBrush ModelClass::greenBrush()
{
    return QBrush(QColor(0, 255, 0, 100), Qt::SolidPattern);
}

// Data beyond kCommandDataSize is cut off without notice, and length tells how many bytes are
// valid.
void ModelClass::sendDeviceCommand(quint8 kind, quint8 code, uchar address, const QByteArray &data)
{
    commandToSend_t command;
    command.kind = kind;
    command.code = code;
    command.param = kRollingParam;
    command.address = address;
    command.value = 0;
    command.length = quint8(qMin(data.size(), kCommandDataSize));
    std::copy(data.constBegin(), data.constBegin() + command.length, command.data);
    emit commandToDevice(command, commandShortName(code));
}

// The submenu number must equal the number of a Submenu in the same menu, as 1 and 2 do in the
// Murmex-5 menu.
void ModelClass::addEntry(addMenuRequested_t &menu, QAction *action, quint8 submenu)
{
    addMenuRequested_t::Action entry;
    entry.submenu = submenu;
    entry.action = action;
    menu.actions.append(entry);
}

// Emits the signal directly, without trigger(), so the action's enabled state is not consulted.
// The group passes it on as if the user had chosen it.
void ModelClass::fire(QAction *action)
{
    if (action)
        emit action->triggered(false);
}

bool ModelClass::confirmDeletion() const
{
    const auto style = [](QMessageBox &box) {
        QFont font = box.font();
        font.setPointSize(12);
        box.setFont(font);
        // value(0) gives null while the box has no buttons, so the default takes effect only if
        // they were added before this runs.
        box.setDefaultButton(qobject_cast<QPushButton *>(box.buttons().value(0)));
    };
    const int answer = corvalde::Dialogs::instance().choice(
        nullptr, QStringLiteral("Удаление адреса"), QStringLiteral("Вы уверены, что хотите удалить это устройство?"),
        {QStringLiteral("Да"), QStringLiteral("Нет")}, 2, style);
    // Only the answer 1 counts as consent; with every other result nothing is deleted.
    return answer == 1;
}

// Empties the text of each cell as well as colouring it, in both tables, so callers write their
// contents afterwards.
void ModelClass::paintRow(uchar address, const QBrush &brush)
{
    const int row = rowOf(address);
    for (int column = 0; column < MonitorColumnCount; ++column)
        emit setMonitorTable(row, column, QString(), brush);
    for (int column = 0; column < SettingsColumnCount; ++column)
        emit setSettingsTable(row, column, QString(), brush);
}
