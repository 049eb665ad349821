/*
 * Turns the signals of a model, or of a command layer that relays them, into lists a test can read
 * back. The constructor sets up two recorders: typed slots for the signals named there, and a spy
 * for each signal the source has beyond QObject's. The driving methods call the model directly and
 * do nothing without one; what it emits comes back through the slots. Signals that cross a queued
 * relay are recorded only once the event loop runs, hence the two wait methods.
 */
#include "varnock/tests/modelharness.h"

#include <QAction>
#include <QMetaMethod>
#include <QMetaObject>
#include <QSignalSpy>

#include "testing/support/signalwait.h"
#include "varnock/models/modelclass.h"

ModelHarness::ModelHarness(QObject *source, ModelClass *driven) : model(driven)
{
    // Comes before the connections and spies, since queued delivery and QSignalSpy both need the
    // argument types known to the meta-object system.
    registerLinkRecords();
    record(source, SIGNAL(setSettingsTable(int,int,QString,QBrush)), SLOT(takeSettingsCell(int,int,QString,QBrush)));
    record(source, SIGNAL(setMonitorTable(int,int,QString,QBrush)), SLOT(takeMonitorCell(int,int,QString,QBrush)));
    record(source, SIGNAL(commandToDevice(commandToSend_t,QString)), SLOT(takeCommand(commandToSend_t,QString)));
    record(source, SIGNAL(setNewEvent(QString)), SLOT(takeEvent(QString)));
    record(source, SIGNAL(setNewSetting(QString)), SLOT(takeSetting(QString)));
    record(source, SIGNAL(openRegistrationDialog(uchar)), SLOT(takeRegistration(uchar)));
    record(source, SIGNAL(addActionsSettingsMenu(addMenuRequested_t)), SLOT(takeSettingsMenu(addMenuRequested_t)));
    record(source, SIGNAL(addActionsMonitorMenu(addMenuRequested_t)), SLOT(takeMonitorMenu(addMenuRequested_t)));
    record(source, SIGNAL(closeAdditionalStatus()), SLOT(takeAdditionalStatusClosed()));
    record(source, SIGNAL(closeGreltASettingsDialog()), SLOT(takeSettingsDialogClosed()));

    const QMetaObject *meta = source->metaObject();
    // Starting at QObject's own method count leaves out destroyed and objectNameChanged.
    for (int i = QObject::staticMetaObject.methodCount(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() != QMetaMethod::Signal)
            continue;
        // QSignalSpy expects the form SIGNAL() produces, a "2" before the signature.
        const QByteArray signal = "2" + method.methodSignature();
        spies.insert(method.name(), new QSignalSpy(source, signal.constData()));
    }
}

ModelHarness::~ModelHarness()
{
    // The spies are created without a parent, so the map owns them.
    qDeleteAll(spies);
}

ModelHarness::ModelHarness(ModelClass *driven) : ModelHarness(driven, driven)
{
}

void ModelHarness::record(QObject *source, const char *signal, const char *slot)
{
    // SIGNAL() and SLOT() put a code digit before the signature.
    const QByteArray signature = QMetaObject::normalizedSignature(signal + 1);
    // A model and a command layer need not have the same signals. Looking first avoids the warning
    // Qt prints when a string connection names a missing signal.
    if (source->metaObject()->indexOfSignal(signature) < 0)
        return;
    connect(source, signal, this, slot);
}

deviceInformation_t ModelHarness::device(quint8 address, quint8 modelCode, quint32 id, quint16 version,
                                         quint8 month, quint8 year, quint8 options, quint8 mask)
{
    deviceInformation_t d;
    d.address = address;
    d.model = modelCode;
    d.id = id;
    d.version = version;
    d.month = month;
    d.year = year;
    d.features = options;
    d.channels = mask;
    return d;
}

structSendMessageASH_t ModelHarness::statusAnswer(const QByteArray &status, int lengthByte)
{
    structSendMessageASH_t answer;
    answer.kind = 5;
    answer.recordCode = ModelClass::kStatusAnswerCode;
    // Without an explicit length byte the count is capped at the mask, so 40 data bytes are
    // announced as 31. An explicit one is used as given and may disagree with the data, which lets
    // a test send a wrong count.
    answer.header = lengthByte < 0 ? quint8(qMin(status.size(), int(structSendMessageASH_t::kDataCountMask)))
                                   : quint8(lengthByte);
    const int count = qMin(status.size(), kRecordDataSize);
    std::copy(status.constBegin(), status.constBegin() + count, answer.data);
    return answer;
}

logReleEvent_t ModelHarness::logRecord(const QByteArray &hex)
{
    return recordFromBytes<logReleEvent_t>(QByteArray::fromHex(hex));
}

void ModelHarness::registerDevice(const deviceInformation_t &information)
{
    if (model)
        model->registrationDevice(information);
}

bool ModelHarness::feedStatus(quint8 address, const QByteArray &status, int lengthByte)
{
    return feedAnswer(address, statusAnswer(status, lengthByte));
}

bool ModelHarness::feedAnswer(quint8 address, structSendMessageASH_t answer)
{
    // Stored even when there is no model to take it; the result is then false.
    lastAnswer = answer;
    return model && model->processDeviceData(address, &lastAnswer);
}

QStringList ModelHarness::entryTexts(const addMenuRequested_t &menu)
{
    QStringList texts;
    // An entry without an action gives an empty text, so the positions in the list match those in
    // the menu.
    for (const addMenuRequested_t::Action &entry : menu.actions)
        texts.append(entry.action ? entry.action->text() : QString());
    return texts;
}

QStringList ModelHarness::settingsMenu(quint8 address)
{
    // One request can bring several menus. With two recorded before and two added by this call,
    // indices 2 and 3 are read. A menu that arrives after the call returns is not in the result.
    lastSettingsRequest = settingsMenus.size();
    if (model)
        model->settingsMenuRequested(address);
    QStringList texts;
    for (int i = lastSettingsRequest; i < settingsMenus.size(); ++i)
        texts += entryTexts(settingsMenus.at(i));
    return texts;
}

QStringList ModelHarness::monitorMenu(quint8 address)
{
    const int before = monitorMenus.size();
    if (model)
        model->monitorMenuRequested(address);
    // An unchanged count means the request brought no menu; an older one must not pass for the
    // answer.
    return monitorMenus.size() == before ? QStringList() : entryTexts(monitorMenus.last());
}

bool ModelHarness::choose(const QString &text, Menu menu)
{
    const QList<addMenuRequested_t> &menus = menu == Menu::Settings ? settingsMenus : monitorMenus;
    if (menus.isEmpty())
        return false;
    // If the last settings request brought nothing, its index equals the list size and the bound
    // moves it back to the last recorded menu: 3 of 3 becomes 2.
    const int first = menu == Menu::Settings ? qBound(0, lastSettingsRequest, menus.size() - 1) : menus.size() - 1;
    for (int i = first; i < menus.size(); ++i) {
        for (const addMenuRequested_t::Action &entry : menus.at(i).actions) {
            if (entry.action && entry.action->text() == text) {
                // The action may run code that appends to the list being walked, so nothing is
                // read from it afterwards.
                entry.action->trigger();
                return true;
            }
        }
    }
    return false;
}

void ModelHarness::doubleClick(quint8 address, int column)
{
    if (model)
        model->settingDoubleClicked(address, uchar(column));
}

QList<QVariantList> ModelHarness::emitted(const QByteArray &signalName) const
{
    // A name the source does not have gives an empty list too, the same as a signal that was not
    // emitted.
    const QSignalSpy *spy = spies.value(signalName);
    return spy ? QList<QVariantList>(*spy) : QList<QVariantList>();
}

bool ModelHarness::waitForEvents(int count, int timeoutMs)
{
    // Events recorded earlier count as well, so call clear() first to wait for new ones.
    return corvalde::testing::waitUntil([&] { return events.size() >= count; }, timeoutMs);
}

bool ModelHarness::waitForCommands(int count, int timeoutMs)
{
    return corvalde::testing::waitUntil([&] { return commands.size() >= count; }, timeoutMs);
}

ModelHarness::Cell ModelHarness::settingsCell(int row, int column) const
{
    return lastCell(settingsCells, row, column);
}

ModelHarness::Cell ModelHarness::monitorCell(int row, int column) const
{
    return lastCell(monitorCells, row, column);
}

ModelHarness::Cell ModelHarness::lastCell(const QList<Cell> &cells, int row, int column)
{
    // Walked from the end, because each write to a cell is kept and the latest one is what the
    // table would show.
    for (int i = cells.size() - 1; i >= 0; --i) {
        if (cells.at(i).row == row && cells.at(i).column == column)
            return cells.at(i);
    }
    return Cell();
}

QBrush ModelHarness::gray()
{
    // The colour named "gray" is #808080, not Qt::gray, and comparing brushes tells the two apart.
    return QBrush(QColor(QStringLiteral("gray")), Qt::SolidPattern);
}

void ModelHarness::clear()
{
    settingsCells.clear();
    monitorCells.clear();
    events.clear();
    settings.clear();
    commands.clear();
    registrationDialogs.clear();
    settingsMenus.clear();
    // Goes back with the list it indexes.
    lastSettingsRequest = 0;
    monitorMenus.clear();
    additionalStatusClosed = 0;
    settingsDialogClosed = 0;
    dialogs.clear();
    // The spies are emptied, not replaced, so they stay connected. lastAnswer keeps its value.
    for (QSignalSpy *spy : qAsConst(spies))
        spy->clear();
}

void ModelHarness::takeSettingsCell(int row, int column, QString text, QBrush color)
{
    settingsCells.append({row, column, text, color});
}

void ModelHarness::takeMonitorCell(int row, int column, QString text, QBrush color)
{
    monitorCells.append({row, column, text, color});
}

void ModelHarness::takeCommand(commandToSend_t command, QString shortName)
{
    commands.append({command, shortName});
}
