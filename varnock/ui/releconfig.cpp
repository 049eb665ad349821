/*
 * Edits the relays' event scripts in memory and exchanges them one record at a time. A read or
 * write run starts at relay 0, event 0; requestCurrent emits a signal for the record and starts
 * the timer, the answer arrives in recReleConfig or doneWriteReleConfig, and advance moves on
 * until the last record, a timeout or stopReleConfig ends the run. The editor shows one relay in
 * pairs of lists, available and chosen, and the ReInit methods both redraw the lists and write
 * them back into eventScripts. currentRele and currentEvent serve the run and the editor alike.
 */
#include "varnock/ui/releconfig.h"

#include "ui_releconfig.h"

#include <QAction>
#include <QMenuBar>
#include <QTimer>
#include <algorithm>
#include <cstring>

#include "common/ui/dialogs.h"
#include "common/ui/screenfit.h"
#include "varnock/ui/varnockresources.h"

namespace {
// Sizes for the memset calls on a script's masks. They must equal the arrays in eventScriptInfo_t,
// or old bits stay set or memory beyond the mask is wiped.
constexpr int kAddressMaskBytes = 32;
constexpr int kModelMaskBytes = 8;
constexpr int kRecords = ReleConfig::kReles * ReleConfig::kEvents;
} // namespace

ReleConfig::ReleConfig(QWidget *parent) : QDialog(parent), ui(new Ui_ReleConfig)
{
    initVarnockResources();
    menuBar = new QMenuBar(this);
    QFont menuFont = menuBar->font();
    menuFont.setPointSize(16);
    menuBar->setFont(menuFont);
    readAction = new QAction(QStringLiteral("Считать"), this);
    writeAction = new QAction(QStringLiteral("Записать"), this);
    defaultAction = new QAction(QStringLiteral("Заводские настройки"), this);
    readAction->setObjectName(QStringLiteral("readAction"));
    writeAction->setObjectName(QStringLiteral("writeAction"));
    defaultAction->setObjectName(QStringLiteral("defaultAction"));
    menuBar->setObjectName(QStringLiteral("menuBar"));
    menuBar->addAction(readAction);
    menuBar->addAction(writeAction);
    menuBar->addAction(defaultAction);
    answerTimer = new QTimer(this);
    answerTimer->setObjectName(QStringLiteral("answerTimer"));
    answerTimer->setSingleShot(true);

    const QString alarm = QStringLiteral("Тревога");
    const QString fire = QStringLiteral("Пожар");
    const QString fault = QStringLiteral("Неисправность");
    const QString memory = QStringLiteral("(ПАМ)");
    const QString inChannel = QStringLiteral("%1 в канале %2");
    // The position decides the code: names[i] belongs to code i + 1. The three kinds take 18 names
    // each after these four, so code 5 is the plain fault, 6 to 13 its channels 1 to 8, and 14 the
    // fault kept in memory. A name inserted in the middle would shift the codes of those after it.
    QStringList names{QStringLiteral("Доступ"), memory + QStringLiteral("Доступ"), QStringLiteral("Потеря связи"),
                      memory + QStringLiteral("Потеря связи")};
    // Each kind: the kind, its 8 channels, then the same kept in memory.
    for (const QString &kind : {fault, fire, alarm}) {
        for (const QString &prefix : {QString(), memory}) {
            names << prefix + kind;
            for (int channel = 1; channel <= 8; ++channel)
                names << prefix + inChannel.arg(kind).arg(channel);
        }
    }
    for (int i = 0; i < kEventCodes; ++i) {
        // Codes past the end of the list get an empty name, which the lists below treat as
        // unknown.
        eventNames[i] = names.value(i);
        eventCodes[i] = uchar(i + 1);
    }
    // Indexed by the model code itself, starting at 0, unlike the event names.
    const QStringList models{
        QStringLiteral("Координатор"),    QStringLiteral("ФЕ-А(1)"),       QStringLiteral("ЛВ-А(2)"),
        QStringLiteral("Grelt-А(3)"),     QStringLiteral("НЗВ-А(4)"),      QStringLiteral("Grelt-ВА(5)"),
        QStringLiteral("Grelt-Т-2(6)"),   QStringLiteral("ЛВ-1-А(7)"),     QStringLiteral("ЛВ-2-А(8)"),
        QStringLiteral("НЗГ-А(9)"),       QStringLiteral("НЗУ-А(10)"),     QStringLiteral("Grelt-КБМ(11)"),
        QStringLiteral("ФТН-2(12)"),      QStringLiteral("ЗОФ-4(13)"),     QStringLiteral("Chimvar-А исп1(14)"),
        QStringLiteral("Chimvar-А(15)"),  QStringLiteral("ПДВ Murmex-5(16)"), QStringLiteral("Sonveth-А(17)"),
        QStringLiteral("Scrindel-А(18)"), QStringLiteral("ЗФЛ-А(19)"),     QStringLiteral("ФЕ-А-Штора(20)"),
        QStringLiteral("ИДВ Murmex-5(21)")};
    for (int i = 0; i < kModelCodes; ++i)
        modelNames[i] = models.value(i);

    ui->setupUi(this);
    ui->menuBarLayout->addWidget(menuBar);
    for (int i = 1; i <= kReles; ++i)
        ui->selectReleBox->addItem(QStringLiteral("RELAY %1").arg(i));

    // activated fires for the user's choice only, so code that calls setCurrentIndex has to call
    // showRele itself.
    connect(ui->selectReleBox, QOverload<int>::of(&QComboBox::activated), this, &ReleConfig::selectReleBox_activated);
    connect(ui->inversionCheckBox, &QCheckBox::stateChanged, this, &ReleConfig::inversionCheckBoxChanged);
    connect(ui->addEventButton, &QPushButton::clicked, this, &ReleConfig::AddingEvent);
    connect(ui->delEventButton, &QPushButton::clicked, this, &ReleConfig::DeleteEvent);
    connect(ui->addAddressButton, &QPushButton::clicked, this, &ReleConfig::AddSelectAddress);
    connect(ui->delAddressButton, &QPushButton::clicked, this, &ReleConfig::DelSelectAddress);
    connect(ui->addModelButton, &QPushButton::clicked, this, &ReleConfig::AddSelectModel);
    connect(ui->delModelButton, &QPushButton::clicked, this, &ReleConfig::DelSelectModel);
    connect(ui->selectEventListWidget, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem *current, QListWidgetItem *) { SelectEventSlot(current); });
    connect(readAction, &QAction::triggered, this, &ReleConfig::initReadReleConfig);
    connect(writeAction, &QAction::triggered, this, &ReleConfig::initWriteConfig);
    connect(defaultAction, &QAction::triggered, this, &ReleConfig::setDefaultConfig);
    connect(answerTimer, &QTimer::timeout, this, &ReleConfig::answerTimedOut);
    // The form's height is more than a laptop's screen; the rest scrolls.
    corvalde::fitToScreen(this, size());
}

ReleConfig::~ReleConfig()
{
    delete ui;
}

relayConfiguration_t ReleConfig::configuration() const
{
    relayConfiguration_t c;
    for (int r = 0; r < kReles; ++r) {
        c.outputConfig[r] = releConfig[r];
        for (int e = 0; e < kEvents; ++e)
            c.scripts[r][e] = eventScripts[r][e];
    }
    return c;
}

// ---- Read and write sequences

void ReleConfig::requestCurrent()
{
    // A write sends the relay's setting byte along with each of its events, so it goes out kEvents
    // times per relay.
    if (running == Sequence::Reading)
        emit getReleConfig(currentRele, currentEvent);
    else
        emit writeReleConfig(currentRele, releConfig[currentRele], currentEvent, eventScripts[currentRele][currentEvent]);
    emit startFastWorkConnection();
    // Restarting the timer gives each record its own answerMs, rather than limiting the run as a
    // whole.
    answerTimer->start(timings.answerMs);
}

// Steps through the events of a relay, then on to the next relay: with 8 events, relay 0 event 7
// is followed by relay 1 event 0. False means currentRele has reached kReles and no longer indexes
// the tables.
bool ReleConfig::advance()
{
    if (++currentEvent >= kEvents) {
        currentEvent = 0;
        ++currentRele;
    }
    return currentRele < kReles;
}

void ReleConfig::initReadReleConfig()
{
    running = Sequence::Reading;
    currentRele = 0;
    currentEvent = 0;
    requestCurrent();
    emit setMeDisable();
}

void ReleConfig::recReleConfig(uchar config, eventScriptInfo_t eventInfo)
{
    // A late answer after the sequence ended (or another one started) is not ours.
    if (running != Sequence::Reading)
        return;
    answerTimer->stop();
    // The relay's byte comes with each of its records, so the last answer for a relay decides.
    releConfig[currentRele] = config;
    eventScripts[currentRele][currentEvent] = eventInfo;
    if (advance()) {
        requestCurrent();
        return;
    }
    running = Sequence::None;
    readOnce = true;
    ui->selectReleBox->setCurrentIndex(0);
    // advance left currentRele at kReles; showRele brings it back into range and fills the lists
    // from the new tables.
    showRele(0);
    emit readyToStart();
    emit setMeEnable();
}

void ReleConfig::initWriteConfig()
{
    // ReInitEventList frees a record by zeroing its event code only, so the masks left in free
    // records are wiped here before they would be sent.
    for (auto &rele : eventScripts) {
        for (eventScriptInfo_t &script : rele) {
            if (script.event == 0)
                script = eventScriptInfo_t();
        }
    }
    running = Sequence::Writing;
    currentRele = 0;
    currentEvent = 0;
    requestCurrent();
    emit setMeDisable();
}

void ReleConfig::doneWriteReleConfig()
{
    if (running != Sequence::Writing)
        return;
    answerTimer->stop();
    if (advance()) {
        requestCurrent();
        return;
    }
    running = Sequence::None;
    emit finishReleConfig();
    emit setMeEnable();
}

void ReleConfig::stopReleConfig(QString reason)
{
    if (running == Sequence::None)
        return;
    const bool reading = running == Sequence::Reading;
    // The cursor stands on the record still unanswered, so its index is the number finished: with
    // 8 events per relay, relay 2 event 3 gives 19. It has to be taken before showRele moves the
    // cursor.
    const int exchanged = currentRele * kEvents + currentEvent;
    answerTimer->stop();
    running = Sequence::None;
    // What was read so far is kept; the lists show the tables again.
    if (reading && readOnce)
        showRele(uchar(qBound(0, ui->selectReleBox->currentIndex(), kReles - 1)));
    emit setMeEnable();
    const QString text = reading ? QStringLiteral("Чтение конфигурации реле остановлено: %1.\nСчитано записей: %2 из %3.")
                                 : QStringLiteral("Запись конфигурации реле остановлена: %1.\nЗаписано записей: %2 из %3.");
    QWidget *owner = isVisible() ? this : parentWidget();
    corvalde::Dialogs::instance().message(owner, corvalde::Dialogs::Icon::Warning, windowTitle(),
                                          text.arg(reason).arg(exchanged).arg(kRecords));
}

void ReleConfig::answerTimedOut()
{
    stopReleConfig(QStringLiteral("нет ответа"));
}

// Changes only the tables and the view; nothing is sent until a write run is started.
void ReleConfig::setDefaultConfig()
{
    const relayConfiguration_t defaults = relayConfiguration_t::factoryDefaults();
    for (int r = 0; r < kReles; ++r) {
        releConfig[r] = defaults.outputConfig[r];
        for (int e = 0; e < kEvents; ++e)
            eventScripts[r][e] = defaults.scripts[r][e];
    }
    ui->selectReleBox->setCurrentIndex(0);
    showRele(0);
}

// ---- Showing a relay

QString ReleConfig::eventName(uchar code) const
{
    if (code >= 1 && code <= kEventCodes)
        return eventNames[code - 1];
    return QString();
}

void ReleConfig::showRele(uchar rele)
{
    if (rele >= kReles)
        return;
    // Set first, because the calls below read and write the tables through it. The address and
    // model lists are emptied before their ReInit calls so that these clear the widgets but leave
    // the masks alone.
    currentRele = rele;
    addressList.clear();
    selectAddressList.clear();
    ReInitAddressList();
    modelList.clear();
    selectModelList.clear();
    ReInitModelList();

    ui->inversionCheckBox->setChecked(releConfig[rele] & 0x01);

    // The two selectEvent lists run in parallel, one entry per row of the chosen list: records
    // holding codes 5, 0, 9 give indexes 0, 2 and codes 5, 9. eventCodeList starts with all codes
    // and loses those in use.
    selectEventIndexes.clear();
    selectEventCodes.clear();
    eventCodeList.clear();
    for (uchar code : eventCodes)
        eventCodeList.append(code);
    for (int i = 0; i < kEvents; ++i) {
        const uchar code = eventScripts[rele][i].event;
        if (code == 0)
            continue;
        selectEventIndexes.append(uchar(i));
        selectEventCodes.append(code);
        eventCodeList.removeOne(code);
    }
    ReInitEventList();
    if (!selectEventCodes.isEmpty()) {
        ui->selectEventListWidget->setCurrentRow(0);
        SelectEventSlot(ui->selectEventListWidget->item(0));
    }
}

void ReleConfig::selectReleBox_activated(int index)
{
    if (index < 0 || index >= kReles)
        return;
    showRele(uchar(index));
}

// Only bit 0 belongs to the check box; the relay's other bits keep their value.
void ReleConfig::inversionCheckBoxChanged(int state)
{
    if (state != 0)
        releConfig[currentRele] |= 0x01;
    else
        releConfig[currentRele] &= uchar(~0x01);
}

void ReleConfig::SelectEventSlot(QListWidgetItem *item)
{
    const int row = item ? ui->selectEventListWidget->row(item) : -1;
    if (row < 0 || row >= selectEventIndexes.size())
        return;
    currentEvent = selectEventIndexes.at(row);
    const eventScriptInfo_t &script = eventScripts[currentRele][currentEvent];
    selectAddressList.clear();
    addressList.clear();
    // Each address from 1 to kLoopAddressMax goes into exactly one of the two lists, so at least
    // one of them has entries while an event is selected; ReInitAddressList relies on that. It
    // touches only the address mask, so the model mask can still be read below.
    for (int a = 1; a <= kLoopAddressMax; ++a)
        (script.hasAddress(a) ? selectAddressList : addressList).append(uchar(a));
    ReInitAddressList();
    selectModelList.clear();
    modelList.clear();
    for (int m = 0; m < kModelCodes; ++m)
        (script.hasModel(m) ? selectModelList : modelList).append(uchar(m));
    ReInitModelList();
}

// selectEventCodes is the source here and the records are the target: the relay's event codes are
// all zeroed and then set again through selectEventIndexes, so a record dropped from the lists
// becomes free. Both lists must be up to date before the call.
void ReleConfig::ReInitEventList()
{
    ui->eventListWidget->clear();
    for (uchar code : qAsConst(eventCodeList)) {
        const QString name = eventName(code);
        if (!name.isEmpty())
            ui->eventListWidget->addItem(name);
    }
    for (eventScriptInfo_t &script : eventScripts[currentRele])
        script.event = 0;
    ui->selectEventListWidget->clear();
    for (int k = 0; k < selectEventCodes.size(); ++k) {
        const uchar code = selectEventCodes.at(k);
        const QString name = eventName(code);
        ui->selectEventListWidget->addItem(
            name.isEmpty() ? QStringLiteral("%1 (%2)").arg(QStringLiteral("Неизвестное")).arg(code) : name);
        eventScripts[currentRele][selectEventIndexes.at(k)].event = code;
    }
    ui->addEventButton->setEnabled(selectEventCodes.size() <= kEvents - 1);
}

void ReleConfig::ReInitAddressList()
{
    ui->addressListWidget->clear();
    for (uchar a : qAsConst(addressList))
        ui->addressListWidget->addItem(QStringLiteral("%1 %2").arg(QStringLiteral("Адрес")).arg(a));
    eventScriptInfo_t &script = eventScripts[currentRele][currentEvent];
    // Both lists empty means no event is selected, and then the mask of the record under the
    // cursor must survive. Otherwise the mask is rebuilt from selectAddressList alone.
    if (!addressList.isEmpty() || !selectAddressList.isEmpty())
        std::memset(script.addressMask, 0, kAddressMaskBytes);
    ui->selectAddressListWidget->clear();
    for (uchar a : qAsConst(selectAddressList)) {
        ui->selectAddressListWidget->addItem(QStringLiteral("%1 %2").arg(QStringLiteral("Адрес")).arg(a));
        script.setAddress(a);
    }
}

void ReleConfig::ReInitModelList()
{
    ui->modelListWidget->clear();
    for (uchar m : qAsConst(modelList))
        ui->modelListWidget->addItem(modelNames[m]);
    eventScriptInfo_t &script = eventScripts[currentRele][currentEvent];
    // Same rule as for the addresses: two empty lists leave the mask as it is.
    if (!modelList.isEmpty() || !selectModelList.isEmpty())
        std::memset(script.modelMask, 0, kModelMaskBytes);
    ui->selectModelListWidget->clear();
    for (uchar m : qAsConst(selectModelList)) {
        ui->selectModelListWidget->addItem(modelNames[m]);
        script.setModel(m);
    }
}

// ---- Moving entries between the lists

void ReleConfig::insertAscending(QList<uchar> &list, uchar value)
{
    // The value lands before the first larger one: 5 put into 1, 4, 9 gives 1, 4, 5, 9. With none
    // larger it goes to the end.
    const auto at = std::find_if(list.begin(), list.end(), [value](uchar v) { return v > value; });
    list.insert(at, value);
}

// Works on the lists only and expects row r of the widget to show source[r]. The caller has to run
// the matching ReInit method afterwards to redraw both widgets and store the mask.
void ReleConfig::moveSelected(QListWidget *from, QList<uchar> &source, QList<uchar> &target)
{
    QList<int> rows;
    for (QListWidgetItem *item : from->selectedItems())
        rows.append(from->row(item));
    // From the bottom up, because removing an entry shifts those below it: with rows 1 and 3,
    // taking 1 first would make row 3 point at the former row 4.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (int row : qAsConst(rows)) {
        if (row < 0 || row >= source.size())
            continue;
        insertAscending(target, source.at(row));
        source.removeAt(row);
    }
}

void ReleConfig::AddSelectAddress()
{
    if (ui->addressListWidget->selectedItems().isEmpty())
        return;
    moveSelected(ui->addressListWidget, addressList, selectAddressList);
    ReInitAddressList();
}

void ReleConfig::DelSelectAddress()
{
    if (ui->selectAddressListWidget->selectedItems().isEmpty())
        return;
    moveSelected(ui->selectAddressListWidget, selectAddressList, addressList);
    ReInitAddressList();
}

void ReleConfig::AddSelectModel()
{
    if (ui->modelListWidget->selectedItems().isEmpty())
        return;
    moveSelected(ui->modelListWidget, modelList, selectModelList);
    ReInitModelList();
}

void ReleConfig::DelSelectModel()
{
    if (ui->selectModelListWidget->selectedItems().isEmpty())
        return;
    moveSelected(ui->selectModelListWidget, selectModelList, modelList);
    ReInitModelList();
}

void ReleConfig::AddingEvent()
{
    const QList<QListWidgetItem *> selected = ui->eventListWidget->selectedItems();
    // The button is off at 8 events; a free record always exists below that.
    if (selected.isEmpty() || selectEventCodes.size() >= kEvents)
        return;
    // Rows are the known codes of eventCodeList, in its order.
    int row = ui->eventListWidget->row(selected.first());
    int listIndex = -1;
    // Codes with no name have no row in the widget and are skipped. row counts down on the named
    // ones and turns -1 at the match, which ends the loop.
    for (int i = 0; i < eventCodeList.size() && row >= 0; ++i) {
        if (!eventName(eventCodeList.at(i)).isEmpty() && row-- == 0)
            listIndex = i;
    }
    if (listIndex < 0)
        return;
    const uchar code = eventCodeList.at(listIndex);
    // Takes the lowest record not in use: with records 0 and 2 taken, the new event gets 1.
    uchar index = 0;
    while (selectEventIndexes.contains(index))
        ++index;
    // The place in the list follows the code while the record follows free space, so code and
    // index must be inserted at the same position to stay paired.
    const auto at = std::find_if(selectEventCodes.begin(), selectEventCodes.end(), [code](uchar v) { return v > code; });
    const int position = int(at - selectEventCodes.begin());
    selectEventCodes.insert(position, code);
    selectEventIndexes.insert(position, index);
    eventScriptInfo_t &script = eventScripts[currentRele][index];
    script.event = code;
    // The record may still hold the masks of a deleted event.
    std::memset(script.addressMask, 0, kAddressMaskBytes);
    std::memset(script.modelMask, 0, kModelMaskBytes);
    eventCodeList.removeAt(listIndex);
    ReInitEventList();
    ui->selectEventListWidget->setCurrentRow(position);
    SelectEventSlot(ui->selectEventListWidget->item(position));
}

void ReleConfig::DeleteEvent()
{
    const QList<QListWidgetItem *> selected = ui->selectEventListWidget->selectedItems();
    if (selected.isEmpty())
        return;
    const int row = ui->selectEventListWidget->row(selected.first());
    if (row < 0 || row >= selectEventCodes.size())
        return;
    insertAscending(eventCodeList, selectEventCodes.at(row));
    selectEventCodes.removeAt(row);
    selectEventIndexes.removeAt(row);
    ReInitEventList();
    if (selectEventCodes.isEmpty()) {
        // With nothing selected, empty lists clear the widgets and, by the check in the ReInit
        // methods, leave the records' masks alone.
        addressList.clear();
        selectAddressList.clear();
        ReInitAddressList();
        modelList.clear();
        selectModelList.clear();
        ReInitModelList();
        return;
    }
    ui->selectEventListWidget->setCurrentRow(0);
    SelectEventSlot(ui->selectEventListWidget->item(0));
}
