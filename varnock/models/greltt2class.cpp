/*
 * Shows the status bits of a fog generator and bridges one device at a time to a configurator. For
 * the bridge, prepareConfigurator sets the address and step 1, request emits a queued signal, and
 * prepareCommandASH builds and sends the command. The answer returns through processDeviceData,
 * where a take function stores the data and moves to the next step until the last one updates the
 * configurator. Step 0 means that no read sequence is running, and a bridged address of 0 means
 * that no device is served. Device loss, a malformed answer, a connection change and shutdown all
 * go through stopBridge.
 */
#include "varnock/models/greltt2class.h"

#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QFont>
#include <QMessageBox>
#include <QTimer>

#include <algorithm>

#include "common/core/crc16.h"
#include "common/core/workerthread.h"
#include "common/ipc/sharedmemory.h"
#include "common/ui/dialogs.h"

namespace {
// Status bytes 4..8 (in a log record at byte n + 7).
constexpr int kLogOffset = 7;
constexpr quint8 kS0Failure = 0x10;
constexpr quint8 kS0LinkLost = 0x80;
constexpr quint8 kRemoteReady = 0x40; // status byte 7: remote start not ready
constexpr quint8 kRemoteOnBit = 0x80; // status byte 7: remote start on

// The fog generator's status bits in the order of its texts; the Latin "c"
// in "воcст. связи" is the device's.
struct StatusBit
{
    int byte;
    // Bit number counted from the lowest bit, not a mask as in the constants above.
    int bit;
    const char *set;
    const char *cleared;
};
// Row order is the order of the texts in messages and log lines. refreshAdditionalStatus also
// finds its texts here by byte and bit, so removing a row it uses would leave that line without an
// update.
const StatusBit kStatusBits[] = {
    {4, 0, "ШС Block: неиспр.", "ШС Block: восст."},
    {4, 1, "ШС Block: вкл.", "ШС Block: выкл."},
    {4, 2, "ШС In2: неиспр.", "ШС In2: восст."},
    {4, 3, "ШС In2: вкл.", "ШС In2: выкл."},
    {4, 4, "ШС In1: неиспр.", "ШС In1: восст."},
    {4, 5, "ШС In1: вкл.", "ШС In1: выкл."},
    {4, 6, "ШС Start: неиспр.", "ШС Start: восст."},
    {4, 7, "ШС Start: вкл.", "ШС Start: выкл."},
    {5, 0, "Выход 12В: неиспр.", "Выход 12В: восст."},
    {5, 1, "Питание часов: неиспр.", "Питание часов: восст."},
    {5, 4, "ШС Fire: неиспр.", "ШС Fire: восст."},
    {5, 5, "ШС Fire: вкл.", "ШС Fire: выкл."},
    {5, 6, "ШС Pause: неиспр.", "ШС Pause: восст."},
    {5, 7, "ШС Pause: вкл.", "ШС Pause: выкл."},
    {6, 0, "Жидкость (датчик): недост.", "Жидкость (датчик): восст."},
    {6, 1, "Жидкость (рассч.): недост.", "Жидкость (рассч.): восст."},
    {6, 2, "Контейнер: нет связи", "Контейнер: воcст. связи"},
    {6, 4, "Нагрев: неиспр.", "Нагрев: восст."},
    {6, 5, "Нагрев: вкл.", "Нагрев: выкл."},
    {6, 6, "Насос: неиспр.", "Насос: восст."},
    {6, 7, "Насос: вкл.", "Насос: выкл."},
    {7, 0, "Усл. пуск: забл. по расп.", "Усл. пуск: разбл. по расп."},
    {7, 1, "Усл. пуск: забл. по ШС Block", "Усл. пуск: разбл. по ШС Block"},
    {7, 2, "Усл. пуск: не готов", "Усл. пуск: готов"},
    {7, 3, "Усл. пуск: вкл.", "Усл. пуск: выкл."},
    {7, 4, "Безусл. пуск: не готов", "Безусл. пуск: готов"},
    {7, 5, "Безусл. пуск: вкл.", "Безусл. пуск: выкл."},
    {7, 6, "Дист. пуск: не готов", "Дист. пуск: готов"},
    {7, 7, "Дист. пуск: вкл.", "Дист. пуск: выкл."},
    {8, 0, "Включение прибора", "Прибор включен."},
    {8, 2, "DIP изменены", "DIP норма"},
    {8, 3, "Часы: неиспр.", "Часы: восст."},
    {8, 4, "Журнал: неиспр.", "Журнал: восст."},
    {8, 5, "Конфигурация: неиспр.", "Конфигурация: восст."},
};

// A monitor cell: fault bit, else on bit, else off.
struct MonitorCell
{
    int byte;
    int faultBit;
    int onBit;
    const char *name;
};
// Rows go to consecutive columns from MonitorChannel1, so their number has to match the eight
// cells that registrationDevice blanks.
const MonitorCell kMonitorCells[] = {
    {6, 6, 7, "Насос"}, {6, 4, 5, "Нагрев"}, {4, 6, 7, "ШС Start"}, {4, 4, 5, "ШС In1"},
    {4, 2, 3, "ШС In2"}, {4, 0, 1, "ШС Block"}, {5, 6, 7, "ШС Pause"}, {5, 4, 5, "ШС Fire"},
};

const QColor kRed(255, 0, 0, 150);
const QColor kYellow(255, 255, 0, 150);
const QColor kGreen(0, 255, 0, 100);

// Example: byte 0x40 with bit 6 gives true, with bit 7 false.
bool bitOf(quint8 byte, int bit)
{
    return byte & (1 << bit);
}

// Codes of the read sequence, by step.
constexpr quint8 kStepCodes[] = {0, 85, 94, 89, 91, 87, 84, 86, 92, 83};
// Has to stay the index of the last entry in kStepCodes. Index 0 there is a filler, because step 0
// means idle.
constexpr int kLastStep = 9;

constexpr quint8 kResultDone = 0;
constexpr quint8 kResultStarted = 7;
// Treated as a refusal: for codes listed in bridgeTakes the sequence goes on without that data.
constexpr quint8 kResultNotDone = 9;
constexpr quint8 kResultBadParameters = 1;
// Answers whose recordParam lies outside 10 to 19 are not taken by the bridge.
constexpr quint8 kFirstParam = 10;
constexpr quint8 kLastParam = 19;
} // namespace

GreltT2class::GreltT2class(QObject *parent)
    : ModelClass(parent), programFolder(QCoreApplication::applicationDirPath()),
      unixTime([] { return QDateTime::currentSecsSinceEpoch(); })
{
    const struct
    {
        // Points at the member itself, so the loop below can both create the action and store it.
        QPointer<QAction> *action;
        const char *text;
        void (GreltT2class::*slot)();
    } actions[] = {
        {&manualOnAction, "Включение дистанционного пуска", &GreltT2class::prepareManualON},
        {&manualOffAction, "Выключение дистанционного пуска", &GreltT2class::prepareManualOFF},
        {&resetAction, "Перезагрузка платы управления", &GreltT2class::prepareResetDevice},
        {&configuratorAction, "Открыть конфигуратор", &GreltT2class::prepareConfigurator},
        {&additionalStatusAction, "Подробное состояние", &GreltT2class::openAdditionalStatus},
    };
    for (const auto &a : actions) {
        *a.action = new QAction(QString::fromUtf8(a.text), this);
        connect(a.action->data(), &QAction::triggered, this, a.slot);
    }
    // Queued, because request is called from inside answer handling: the next command is then
    // built after the current answer has been dealt with. The slot therefore sees step and
    // entryNumber as they are on delivery, not as they were when the signal was emitted.
    connect(this, &GreltT2class::startGreltCommandASH, this, &GreltT2class::prepareCommandASH, Qt::QueuedConnection);
    connect(this, &ModelClass::resultDisableInterface, this, &GreltT2class::setDisableProcces);
}

GreltT2class::~GreltT2class()
{
    // finishedWork also stops the bridge, so stopBridge has to tolerate being called when nothing
    // is bridged.
    stopBridge();
}

int GreltT2class::modelCode() const
{
    return 6;
}

QString GreltT2class::modelName(uchar) const
{
    return QStringLiteral("Grelt-Т-2(6)");
}

QString GreltT2class::commandName(uchar code) const
{
    switch (code) {
    case kRemoteOn: return QStringLiteral("Включение дистанционного пуска");
    case kRemoteOff: return QStringLiteral("Выключение дистанционного пуска");
    case kResetBoard: return QStringLiteral("Перезагрузка платы управления");
    case kReadDip: return QStringLiteral("Чтение DIP");
    case kReadContainer: return QStringLiteral("Чтение информации о контейнере");
    case kReadBoard: return QStringLiteral("Чтение информации о плате управления");
    case kReadRunTime: return QStringLiteral("Чтение информации о наработке прибора");
    case kReadConfig: return QStringLiteral("Чтение конфигурации");
    case kWriteConfig: return QStringLiteral("Запись конфигурации");
    case kReadEntry: return QStringLiteral("Чтение расписания");
    case kWriteEntry: return QStringLiteral("Запись расписания");
    case kCheckTimetable: return QStringLiteral("Проверка расписания");
    case kReadTime: return QStringLiteral("Чтение времени");
    case kWriteTime: return QStringLiteral("Запись времени");
    case kReadCorrection: return QStringLiteral("Чтение корректировки времени");
    case kWriteCorrection: return QStringLiteral("Запись корректировки времени");
    default: return ModelClass::commandName(code);
    }
}

QString GreltT2class::commandShortName(uchar code) const
{
    switch (code) {
    case kRemoteOn: return QStringLiteral("Вкл.пуск");
    case kRemoteOff: return QStringLiteral("Выкл.пуск");
    case kResetBoard: return QStringLiteral("Перез.платы");
    case kReadDip: return QStringLiteral("Чтение DIP");
    case kReadContainer: return QStringLiteral("Инф. о конт.");
    case kReadBoard: return QStringLiteral("Инф. о плате");
    case kReadRunTime: return QStringLiteral("Инф. о нар.");
    case kReadConfig: return QStringLiteral("Чтение конф");
    case kWriteConfig: return QStringLiteral("Запись конф");
    case kReadEntry: return QStringLiteral("Чтение расп");
    case kWriteEntry: return QStringLiteral("Запись расп");
    case kCheckTimetable: return QStringLiteral("Проверка расп");
    case kReadTime: return QStringLiteral("Чтение врем");
    case kWriteTime: return QStringLiteral("Запись врем");
    case kReadCorrection: return QStringLiteral("Чтение корр.");
    case kWriteCorrection: return QStringLiteral("Запись корр.");
    default: return ModelClass::commandShortName(code);
    }
}

QString GreltT2class::addressText(uchar address) const
{
    return QStringLiteral("Адрес %1").arg(address);
}

QString GreltT2class::stateText(logReleEvent_t record) const
{
    QString text = ModelClass::stateText(record);
    for (const StatusBit &b : kStatusBits) {
        // Only set bits are named, since a record holds no earlier state. A row for status byte 6
        // is read from log byte 13.
        if (bitOf(logByte(record, b.byte + kLogOffset), b.bit))
            appendPiece(text, QString::fromUtf8(b.set));
    }
    return text;
}

QString GreltT2class::channelStateText(uchar index, deviceStatus_t status)
{
    if (index >= devices.size())
        return QString();
    const deviceRecord_t &record = *devices[index];
    const uchar address = record.information.address;
    // Either bit in status byte 0 ends the bridge to this device. The test for 0 comes first
    // because 0 stands for no bridge, not for an address.
    if (bridged != 0 && address == bridged && (status[0] & (kS0Failure | kS0LinkLost)))
        stopBridge();
    QString text;
    for (const StatusBit &b : kStatusBits) {
        const bool now = bitOf(status[size_t(b.byte)], b.bit);
        // Compares with the stored status, so only flips are reported: byte 6 going from 0x20 to
        // 0xA0 adds "Насос: вкл." and says nothing about the heating.
        if (now != bitOf(record.status[b.byte], b.bit))
            appendPiece(text, QString::fromUtf8(now ? b.set : b.cleared));
    }
    const int row = rowOf(address);
    int column = MonitorChannel1;
    for (const MonitorCell &c : kMonitorCells) {
        const quint8 byte = status[size_t(c.byte)];
        const QString name = QString::fromUtf8(c.name);
        // A fault hides the on bit: byte 6 equal to 0xC0 shows the pump as faulty, 0x80 as on and
        // 0x00 as off. Cells are sent on each call, changed or not.
        if (bitOf(byte, c.faultBit))
            emit setMonitorTable(row, column, name + QStringLiteral(": неиспр."), blueBrush());
        else if (bitOf(byte, c.onBit))
            emit setMonitorTable(row, column, name + QStringLiteral(": вкл."), redBrush());
        else
            emit setMonitorTable(row, column, name + QStringLiteral(": выкл."), greenBrush());
        ++column;
    }
    return text;
}

void GreltT2class::refreshAdditionalStatus(uchar index)
{
    if (index >= devices.size() || additionalStatusAddress == 0)
        return;
    const deviceRecord_t &record = *devices[index];
    if (record.information.address != additionalStatusAddress)
        return;
    // Reads the stored record, so the new status must already be in it when this is called.
    const quint8 *s = record.status;
    // Lines 0..2: not ready, else on, else off.
    const struct
    {
        int notReadyBit;
        int onBit;
        const char *name;
    } starts[] = {{6, 7, "Дист. пуск"}, {4, 5, "Безусл. пуск"}, {2, 3, "Усл. пуск"}};
    uchar line = 0;
    for (const auto &start : starts) {
        const QString name = QString::fromUtf8(start.name);
        // Not ready takes precedence over on: byte 7 equal to 0xC0 gives "Дист. пуск: не готов".
        if (bitOf(s[7], start.notReadyBit))
            emit setAdditionalStatus(line, name + QStringLiteral(": не готов"), kYellow);
        else if (bitOf(s[7], start.onBit))
            emit setAdditionalStatus(line, name + QStringLiteral(": вкл."), kRed);
        else
            emit setAdditionalStatus(line, name + QStringLiteral(": выкл."), kGreen);
        ++line;
    }
    // Lines 3..14: yellow when set, green when clear, with the status texts.
    const struct
    {
        int byte;
        int bit;
    } flags[] = {{7, 1}, {7, 0}, {5, 0}, {6, 2}, {6, 1}, {6, 0}, {8, 0}, {5, 1}, {8, 3}, {8, 2}, {8, 4}, {8, 5}};
    for (const auto &flag : flags) {
        for (const StatusBit &b : kStatusBits) {
            if (b.byte != flag.byte || b.bit != flag.bit)
                continue;
            const bool set = bitOf(s[flag.byte], flag.bit);
            emit setAdditionalStatus(line, QString::fromUtf8(set ? b.set : b.cleared), set ? kYellow : kGreen);
        }
        // Advanced once per flag, outside the search, so later lines keep their places even if a
        // flag finds no text.
        ++line;
    }
}

void GreltT2class::registrationDevice(deviceInformation_t deviceInformation)
{
    ModelClass::registrationDevice(deviceInformation);
    const int row = rowOf(deviceInformation.address);
    for (int column = MonitorChannel1; column < MonitorChannel1 + 8; ++column)
        emit setMonitorTable(row, column, QString(), noBrush());
}

void GreltT2class::settingsMenuRequested(uchar address)
{
    if (const deviceRecord_t *record = recordOf(address)) {
        addMenuRequested_t menu;
        const quint8 s7 = record->status[7];
        // Switching off is offered whenever the start is on, even if the not-ready bit is also
        // set. Switching on needs both bits clear, so 0x40 offers neither.
        if (s7 & kRemoteOnBit)
            addEntry(menu, manualOffAction);
        else if (!(s7 & kRemoteReady))
            addEntry(menu, manualOnAction);
        addEntry(menu, configuratorAction);
        addEntry(menu, resetAction);
        emit addActionsSettingsMenu(menu);
    }
    // Called for unknown addresses too, so the base class can add its own entries in either case.
    ModelClass::settingsMenuRequested(address);
}

void GreltT2class::monitorMenuRequested(uchar address)
{
    if (indexOf(address) >= 0) {
        addMenuRequested_t menu;
        addEntry(menu, additionalStatusAction);
        emit addActionsMonitorMenu(menu);
    }
    ModelClass::monitorMenuRequested(address);
}

void GreltT2class::openAdditionalStatus()
{
    if (menuAddress == 0)
        return;
    emit showAdditionalStatus(menuAddress, addressText(menuAddress), 0);
    // Spent after use, as in the other menu handlers, so a later trigger cannot act on an old
    // choice.
    menuAddress = 0;
}

bool GreltT2class::confirm(const QString &title, const QString &text) const
{
    const auto style = [](QMessageBox &box) {
        QFont font = box.font();
        font.setPointSize(10);
        box.setFont(font);
    };
    // Only the result 1 counts as consent; whatever else the dialog returns is taken as a no.
    return corvalde::Dialogs::instance().choice(nullptr, title, text, {QStringLiteral("Да"), QStringLiteral("Нет")},
                                                2, style)
           == 1;
}

void GreltT2class::prepareManualON()
{
    if (menuAddress == 0)
        return;
    if (confirm(addressText(menuAddress) + QStringLiteral(". ") + commandName(kRemoteOn),
                QStringLiteral("Вы уверены, что хотите включить дистанционный пуск?")))
        startManualON();
}

// Sends without asking, since the question belongs to prepareManualON. It checks menuAddress
// itself and so can be called on its own.
void GreltT2class::startManualON()
{
    if (menuAddress == 0)
        return;
    emit startGreltCommandASH(menuAddress, kRemoteOn);
    menuAddress = 0;
}

// Unlike switching on and resetting, switching off is sent without a confirmation.
void GreltT2class::prepareManualOFF()
{
    if (menuAddress == 0)
        return;
    emit startGreltCommandASH(menuAddress, kRemoteOff);
    menuAddress = 0;
}

void GreltT2class::prepareResetDevice()
{
    if (menuAddress == 0)
        return;
    if (confirm(addressText(menuAddress) + QStringLiteral(". ") + commandName(kResetBoard),
                QStringLiteral("Вы уверены, что хотите перезагрузить плату управления?")))
        startResetDevice();
}

void GreltT2class::startResetDevice()
{
    if (menuAddress == 0)
        return;
    emit startGreltCommandASH(menuAddress, kResetBoard);
    menuAddress = 0;
}

void GreltT2class::prepareConfigurator()
{
    if (menuAddress == 0)
        return;
    // Choosing the device that is already bridged must not restart the sequence, so only the menu
    // address is cleared.
    if (menuAddress == bridged) {
        menuAddress = 0; // the child already serves it
        return;
    }
    // The old bridge is ended while bridged still holds its address; the new address and the
    // sequence counters are set only afterwards.
    stopBridge();
    bridged = menuAddress;
    menuAddress = 0;
    entryNumber = 0;
    lastBridgedCommand = 0;
    step = 1;
    // Code 0 is not a command: it asks prepareCommandASH to look up the code for the current step.
    request(0);
}

// Returns before anything is sent. The address is fixed at this moment, but step and entryNumber
// are read later, when the queued slot runs.
void GreltT2class::request(uchar code)
{
    emit startGreltCommandASH(bridged, code);
}

void GreltT2class::prepareCommandASH(uchar address, uchar code)
{
    if (code == 0) {
        // A queued request can arrive after the sequence has been dropped; the interface is then
        // released and nothing is sent.
        if (step < 1 || step > kLastStep) {
            step = 0;
            emit disableInterface(address, false);
            return;
        }
        code = kStepCodes[step];
        emit disableInterface(address, true);
    }
    QString text = addressText(address) + QStringLiteral(". ") + commandName(code);
    if (code == kReadEntry || code == kWriteEntry)
        text += QStringLiteral(". %1").arg(entryNumber);
    // Relies on kRemoteOn being the lowest and kWriteCorrection the highest code of this model.
    if (code < kRemoteOn || code > kWriteCorrection)
        return;
    // Keeps the slice taken from timetableDevice below inside the table.
    if (code == kWriteEntry && entryNumber >= kEntries)
        return;
    QByteArray data;
    switch (code) {
    case kWriteConfig: {
        // quint8 avoids sign extension of char. The header must reach at least offset 0x15,
        // because at() does not accept an index past the end.
        const auto h = [this](int at) { return quint8(configHeader.at(at)); };
        data.append(compact.at(0));
        // Packs the low four bits of 0x10 and one bit each from 0x11, 0x12 and 0x13, and keeps the
        // top bit of the configuration already read. Example: 3, 1, 0, 1 with an old byte of 0x80
        // give 0x03 | 0x10 | 0x40 | 0x80 = 0xD3.
        data.append(char((h(0x10) & 0x0F) | (h(0x11) & 1) << 4 | (h(0x12) & 1) << 5 | (h(0x13) & 1) << 6
                         | (quint8(compact.at(1)) & 0x80)));
        data.append(char(h(0x15)));
        data.append(compact.mid(3, 2));
        break;
    }
    case kReadEntry:
        data.append(char(entryNumber));
        break;
    case kWriteEntry:
        data.append(char(entryNumber));
        // The payload is the entry number followed by that entry's bytes; entry 2 starts at 2 *
        // kEntrySize.
        data.append(timetableDevice.mid(entryNumber * kEntrySize, kEntrySize));
        break;
    case kWriteTime:
        data = timeToWrite;
        break;
    case kWriteCorrection:
        data = correction;
        break;
    default:
        break;
    }
    if (bridged != 0 && address == bridged) {
        // Remembered so that processDeviceData can release the interface when the answer to this
        // very command arrives.
        lastBridgedCommand = code;
        emit disableInterface(address, true);
    }
    sendDeviceCommand(2, code, address, data);
    emit setNewSetting(text);
}

void GreltT2class::prepareReadTimeASH()
{
    // The timer started after a time write may fire when the bridge is already gone.
    if (bridged == 0)
        return;
    // Re-enters the sequence at the time step, so the DIP read of step 9 follows and the
    // configurator is then updated.
    step = 8;
    request(0);
}

void GreltT2class::advance()
{
    // Answers to commands sent outside a sequence end up here too and must not start one.
    if (step == 0)
        return;
    if (step >= kLastStep) {
        step = 0;
        // Copied first, so the interface is released for the right device even if
        // updateConfigurator changes bridged.
        const uchar address = bridged;
        updateConfigurator();
        emit disableInterface(address, false);
        return;
    }
    ++step;
    request(0);
}

void GreltT2class::expectedAt(int k)
{
    // Only the answer awaited by the current step moves the sequence. A late board answer (step 1)
    // arriving during step 5 is stored but does not skip the configuration read.
    if (step != 0 && step == k)
        advance();
}

void GreltT2class::answerError(structSendMessageASH_t *answer)
{
    stopBridge();
    // Overwrites the result in the caller's structure, so whoever handles the answer next sees it
    // as failed.
    answer->result = kResultBadParameters;
}

bool GreltT2class::bridgeTakes(uchar address, const structSendMessageASH_t *answer)
{
    if (!answer || bridged == 0 || address != bridged || indexOf(address) < 0)
        return false;
    // A "started" result is ignored without ending the bridge, and so is a parameter outside the
    // range.
    if (answer->result == kResultStarted || answer->recordParam < kFirstParam || answer->recordParam > kLastParam)
        return false;
    const bool refused = answer->result == kResultNotDone;
    // Commands whose refusal the bridge survives. Code 83, sent at step 9, is not among them, so a
    // refused DIP read ends the bridge.
    static const quint8 refusable[] = {80, 84, 85, 86, 87, 89, 91, 92, 93, 94, 95};
    // Result 9 with code 84 passes as a refusal; result 9 with code 83, or result 1 with any code,
    // ends the bridge.
    if ((refused && std::find(std::begin(refusable), std::end(refusable), answer->recordCode) == std::end(refusable))
        || (answer->result != kResultDone && !refused)) {
        stopBridge();
        return false;
    }
    return true;
}

bool GreltT2class::processDeviceData(uchar address, structSendMessageASH_t *answer)
{
    if (ModelClass::processDeviceData(address, answer))
        return true;
    if (!bridgeTakes(address, answer))
        return false;
    // Released before the data is handled, because the handlers below may request another command
    // and lock the interface again.
    if (answer->recordCode == lastBridgedCommand)
        emit disableInterface(bridged, false);
    // QByteArray copies the bytes, so what the handlers store does not depend on the answer's
    // buffer.
    const BridgedAnswer a{answer, answer->recordCode, answer->result == kResultNotDone,
                          QByteArray(reinterpret_cast<const char *>(answer->data), answer->dataCount())};
    switch (a.code) {
    case kReadDip:
        takeDip(a);
        break;
    case kReadContainer:
        takeRead(a, kInfoSize, containerUnavailable, 6, [&] { container = a.data.left(kInfoSize); });
        break;
    case kReadBoard:
        takeRead(a, kInfoSize, boardUnavailable, 1, [&] { board = a.data.left(kInfoSize); });
        break;
    case kReadRunTime:
        // Set for any answer that gets this far, including a refusal; runTimeUnavailable tells
        // whether there is data.
        runTimeRead = true;
        takeRead(a, kInfoSize, runTimeUnavailable, 7, [&] { runTime = a.data.left(kInfoSize); });
        break;
    case kReadConfig:
        takeRead(a, kCompactSize, configUnavailable, 5, [&] { compact = a.data.left(kCompactSize); });
        break;
    case kReadEntry:
        takeEntry(a);
        break;
    case kCheckTimetable:
        takeTimetableCheck(a);
        break;
    case kReadTime:
        takeRead(a, 6, timeUnavailable, 8, [&] {
            const auto byte = [&a](int i) { return quint32(quint8(a.data.at(i))); };
            // Lowest byte first: 10 0E 00 00 in hex gives 0x0E10, or 3600. Six bytes are required
            // although four are used here. The computer's clock is sampled together with it, so
            // the two values belong to the same moment.
            deviceTime = byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
            pcTimeOfRead = quint32(unixTime());
        });
        break;
    case kReadCorrection:
        takeRead(a, 2, correctionUnavailable, 2, [&] {
            correction = a.data.left(2);
            correctionRead = true;
        });
        break;
    case kWriteConfig:
    case kWriteEntry:
    case kWriteTime:
    case kWriteCorrection:
        takeWritten(a.code);
        break;
    default:
        break;
    }
    // Also false for answers the bridge has used, so the caller cannot tell from the result that
    // they were taken.
    return false;
}

void GreltT2class::takeRead(const BridgedAnswer &a, int size, bool &unavailable, int k,
                            const std::function<void()> &store)
{
    // A refusal marks the data as missing and the sequence goes on, while a short answer ends the
    // bridge. The store callback runs only after the size check, so it may index up to size
    // without checks of its own.
    if (a.refused) {
        unavailable = true;
    } else if (a.data.size() < size) {
        answerError(a.answer);
        return;
    } else {
        store();
        unavailable = false;
    }
    expectedAt(k);
}

void GreltT2class::takeDip(const BridgedAnswer &a)
{
    // No refusal branch is needed, as bridgeTakes does not let a refused DIP read through.
    if (a.data.isEmpty()) {
        answerError(a.answer);
        return;
    }
    dip = quint8(a.data.at(0));
    expectedAt(9);
}

void GreltT2class::takeEntry(const BridgedAnswer &a)
{
    if (a.refused) {
        timetableUnavailable = true;
        if (step == 3) {
            // advance adds one, so the sequence continues at step 5 and skips the checksum step.
            step = 4; // the check has nothing to check
            advance();
        }
        return;
    }
    if (a.data.size() < kEntrySize) {
        answerError(a.answer);
        return;
    }
    // Entries collect in a separate buffer and reach timetableDevice only once the checksum
    // matches. The bound keeps replace from writing past the table.
    if (entryNumber < kEntries)
        timetableIncoming.replace(entryNumber * kEntrySize, kEntrySize, a.data.left(kEntrySize));
    timetableUnavailable = false;
    // Step 3 repeats itself, one entry per answer, until entryNumber reaches kEntries. Outside
    // that step a single entry is stored and nothing more is requested.
    if (step == 3) {
        ++entryNumber;
        if (entryNumber < kEntries)
            request(0);
        else
            advance();
    }
}

void GreltT2class::takeTimetableCheck(const BridgedAnswer &a)
{
    if (a.refused || timetableUnavailable) {
        timetableUnavailable = true;
    } else {
        // entryNumber equals kEntries only after a full pass, so a checksum is not compared with a
        // half-filled table.
        if (entryNumber != kEntries || a.data.size() < 2) {
            answerError(a.answer);
            return;
        }
        entryNumber = 0;
        const quint16 crc = corvalde::crc16(timetableIncoming);
        // The device sends the low byte first: 0x34, 0x12 is compared as 0x1234.
        if (crc != (quint8(a.data.at(0)) | quint8(a.data.at(1)) << 8)) {
            answerError(a.answer);
            return;
        }
        timetableDevice = timetableIncoming;
    }
    expectedAt(4);
}

void GreltT2class::takeWritten(quint8 code)
{
    switch (code) {
    case kWriteConfig:
        // Has an effect only while a sequence is running; at step 0 advance returns at once.
        advance();
        break;
    case kWriteEntry:
        emit disableInterface(bridged, true);
        // Changed entries are written one per answer. When none remain, the counter is set to the
        // full count, which takeTimetableCheck requires, and the configuration is written last.
        if (pendingEntries.isEmpty()) {
            entryNumber = kEntries;
            request(kWriteConfig);
        } else {
            entryNumber = pendingEntries.takeFirst();
            request(kWriteEntry);
        }
        break;
    case kWriteTime:
        // The time is read back after a delay; the interface stays locked meanwhile, because
        // processDeviceData has just released it.
        QTimer::singleShot(readTimeDelayMs, this, &GreltT2class::prepareReadTimeASH);
        emit disableInterface(bridged, true);
        break;
    case kWriteCorrection:
        // Reads the value back, so the stored correction is what the device reports and not what
        // was sent.
        request(kReadCorrection);
        break;
    default:
        break;
    }
}

void GreltT2class::finishedWork()
{
    // data() is null for an action that is already gone, and deleting null does nothing.
    for (QPointer<QAction> *action :
         {&manualOnAction, &manualOffAction, &resetAction, &configuratorAction, &additionalStatusAction})
        delete action->data();
    stopBridge();
    ModelClass::finishedWork();
}

void GreltT2class::deleteDevice(uchar address)
{
    // Stopped before the base class drops the device, while its record can still be found.
    if (bridged != 0 && address == bridged)
        stopBridge();
    ModelClass::deleteDevice(address);
}

void GreltT2class::connectionStatusChanged()
{
    // Runs on a change in either direction, so a bridge never carries over to a new connection.
    stopBridge();
    ModelClass::connectionStatusChanged();
}

void GreltT2class::setDisableProcces(bool disable)
{
    // Mirrors the interface lock reported by the base class signal.
    busy = disable;
}
