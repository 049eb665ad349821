/*
 * Builds the configurator's main window and carries settings between its controls and the two
 * stores behind them, DeviceConfig and Side. The constructor creates the controls, wires their
 * signals and then lets FormCreate reset the records and load the port settings. A device read
 * brings in an image, adapts the pages to the model and fills the controls from the decoded
 * records; EncodeLoopsFromForm takes the loop pages back the other way. The loop codec finds its
 * controls by object name, so the names given while building the pages and the patterns in
 * BuildLoopControlTables have to agree. The indication-unit boxes skip that codec on the way back,
 * because each toggle writes its bit into Side at once.
 */
#include "celvaro/tmainform.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "celvaro/celvaroforms.h"
#include "celvaro/communicatorvariants.h"
#include "celvaro/taboutform.h"
#include "celvaro/tselectppkoform.h"
#include "common/ui/screenfit.h"
#include "common/core/inifile.h"
#include "common/core/processstart.h"
#include "common/core/suitefolder.h"
#include "common/vcl/clicklabel.h"
#include "common/vcl/radiogroup.h"
#include "common/vcl/stringgrid.h"
#include "common/vcl/vcl.h"
#include "sentrel/exchange/adapterexchange.h"
#include "sentrel/exchange/comport.h"
#include "sentrel/exchange/comportstore.h"
#include "sentrel/exchange/loopcodec.h"
#include "sentrel/forms/paneldevicesettings.h"
#include "sentrel/forms/panelkeypanel.h"
#include "sentrel/forms/panelmodes.h"
#include "sentrel/forms/panelnetworkpages.h"
#include "sentrel/forms/panelport.h"

Q_LOGGING_CATEGORY(lcMainForm, "TMainForm")

using namespace corvalde;
using corvalde::vcl::named;
using corvalde::vcl::showEnabled;

namespace {

const QStringList kTypeItems{QStringLiteral("Охранный"), QStringLiteral("Тревожный снимаемый"),
                             QStringLiteral("Тревожный круглосуточный")};
constexpr int kRelay2Long = 255;

// A loop control's name: the loop number in place of "%1". A digit may follow
// it ("cbShlf%1300ms"), which arg() would read as part of a placeholder %13.
QString controlName(const char *pattern, int n)
{
    // For n = 2 the pattern "cbShlf%1300ms" becomes "cbShlf2300ms". Page building and the later
    // lookup both come through here, which keeps the two spellings identical.
    return QString::fromLatin1(pattern).replace(QLatin1String("%1"), QString::number(n));
}

QStringList timeItems(bool withLong)
{
    // The texts come from LoopTimeOfItem, the same function comboSeconds uses to turn a chosen
    // index back into seconds. An item's position therefore stands for its time, and the list must
    // not be sorted or filtered.
    QStringList items;
    const int count = withLong ? sentrel::kLongTimeItems : sentrel::kShortTimeItems;
    for (int i = 0; i < count; ++i)
        items.append(QString::number(sentrel::LoopTimeOfItem(i)));
    return items;
}

// A time the relay-1 list cannot show (the device's 255) is kept in the
// combo's Tag and written back until an item is chosen.
quint8 comboSeconds(const QComboBox *combo)
{
    // With no item chosen the byte comes from the tag: 255 if showSeconds parked it there, 0 once
    // a change of index has cleared it.
    if (combo->currentIndex() < 0)
        return quint8(vcl::tag(combo));
    return quint8(sentrel::LoopTimeOfItem(combo->currentIndex()));
}

// holdsLong: the relay-1 list, which has no "255" for the device's 255.
void showSeconds(QComboBox *combo, quint8 seconds, bool holdsLong = false)
{
    // The item count tells which of the two lists this combo was filled with, so callers need not
    // say whether the long one is in use.
    const int item = sentrel::LoopTimeItem(seconds, combo->count() > sentrel::kShortTimeItems);
    if (seconds == 0) {
        combo->setCurrentIndex(-1);
    } else if (item >= 0) {
        combo->setCurrentIndex(item);
    } else if (seconds == kRelay2Long && holdsLong) {
        // The index has to be dropped before the tag is set. Going from item 4 to -1 fires the
        // handler from timeCombo, which zeroes the tag; in the reverse order the 255 would be lost
        // and comboSeconds would return 0.
        combo->setCurrentIndex(-1);
        vcl::setTag(combo, seconds);
    }
    // Any other value leaves the choice as it was.
}

QComboBox *timeCombo(QWidget *parent, const QString &name, bool withLong)
{
    auto *combo = named(new QComboBox(parent), name);
    combo->addItems(timeItems(withLong));
    // Adding items to an empty QComboBox selects the first one, so the choice is removed again;
    // otherwise an untouched page would encode the first time instead of none.
    combo->setCurrentIndex(-1);
    combo->setEnabled(false);
    // Runs for a change made by code as well as by the user. It is what makes a newly chosen item
    // replace a kept 255.
    QObject::connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged), combo,
                     [combo](int) { vcl::setTag(combo, 0); });
    return combo;
}

} // namespace

TMainForm::TMainForm(const CelvaroSetup &setup, QWidget *parent)
    : PanelMainForm(setup, sentrel::ExchangeProfile::celvaro(),
                    {sentrel::KeyTableEdition::celvaro(), sentrel::PhoneTableEdition::celvaro()}, parent)
{
    setWindowTitle(QStringLiteral("Конфигуратор Brivon-VOD4 v2 (версия 2.1.1)"));
    Modes->NoSimUntickKeepsOnlyAutonomous = true;
    Modes->NormalModeHidesPingBox = true;
    // The build has to come before connectHandlers, which dereferences the controls and menu
    // actions it creates, and FormCreate comes last because it writes into finished labels and
    // grids.
    buildForm(QSize(799, 630));
    connectHandlers();
    FormCreate();
}

TMainForm::~TMainForm() = default;

// ---------------------------------------------------------------- the form

QLayout *TMainForm::buildTop(QWidget *central)
{
    QWidget *network = buildNetworkArea(QStringLiteral("Зоны"));
    QGroupBox *device = Device->buildGroup();
    gbxOperMode = Modes->buildGroup(QStringLiteral("- режим передачи данных только СМС на сотовый телефон"));
    gbxOperMode->setObjectName(QStringLiteral("gbxOperMode"));
    Modes->buildNoPingBox(central);
    Modes->chbNoPing->setToolTip(QStringLiteral("При установленной галочке прибор не будет отвечать на команду Ping"));
    showEnabled(Modes->chbNoPing, false);
    Device->buildReaderChoice(QStringLiteral("Выбор интерфейса УД"), central);

    auto *left = new QVBoxLayout;
    left->addWidget(gbxOperMode);
    left->addWidget(Modes->chbNoPing);
    left->addWidget(network, 1);
    auto *settings = new QHBoxLayout;
    settings->addWidget(device, 1);
    auto *choices = new QVBoxLayout;
    choices->addWidget(Device->rgTchWgd);
    choices->addWidget(buildAddressGroup());
    choices->addStretch(1);
    settings->addLayout(choices);
    left->addLayout(settings);

    auto *top = new QHBoxLayout;
    // The stretch factors 3 and 2 share the spare width, so the settings column gets three fifths
    // of it and the information area two fifths.
    top->addLayout(left, 3);
    top->addWidget(buildInfoArea(CommunicatorVariants::VariantName(CommunicatorVariants::kNbIotPk)), 2);
    return top;
}

void TMainForm::buildMenu()
{
    addFileMenu();
    addMemoryMenu();
    addSettingsMenu();
    QMenu *tools = menuBar()->addMenu(QStringLiteral("Инструменты"));
    tools->setObjectName(QStringLiteral("MenuTools"));
    // The actions are kept in members because connectHandlers attaches their slots later; an
    // action created here does nothing until it is connected there.
    submnuTestBVI = tools->addAction(QStringLiteral("Тест БВИ-УД"));
    submnuTestBVI->setObjectName(QStringLiteral("submnuTestBVI"));
    mnuKeyGZ = tools->addMenu(QStringLiteral("Ключи ГЗ и Монтер"));
    mnuKeyGZ->setObjectName(QStringLiteral("mnuKeyGZ"));
    MenuExportKeys = mnuKeyGZ->addAction(QStringLiteral("Выгрузить ключи"));
    MenuExportKeys->setObjectName(QStringLiteral("MenuExportKeys"));
    MenuImportKeys = mnuKeyGZ->addAction(QStringLiteral("Загрузить ключи"));
    MenuImportKeys->setObjectName(QStringLiteral("MenuImportKeys"));
    submnuComTerminal = tools->addAction(QStringLiteral("COM Терминал"));
    submnuComTerminal->setObjectName(QStringLiteral("submnuComTerminal"));
    addHelpMenu();
    addAboutItem();
}

QGroupBox *TMainForm::buildAddressGroup()
{
    gbxAdrBvi = named(new QGroupBox(QStringLiteral("Адрес БВИ-УД на шине RS485"), this), QStringLiteral("gbxAdrBvi"));
    auto *grid = new QGridLayout(gbxAdrBvi);
    for (int a = 1; a <= 8; ++a) {
        // The object name is the key by which BuildLoopControlTables finds the box again, so
        // changing it here means changing the pattern there too.
        QCheckBox *box = named(new QCheckBox(QStringLiteral("Zez.%1").arg(a), gbxAdrBvi),
                               QStringLiteral("chbAdr%1Bvi").arg(a));
        chbAdrBvi[size_t(a - 1)] = box;
        // Four boxes to a row: address 6 gives row 5 / 4 = 1 and column 5 % 4 = 1, the second box
        // of the second row.
        grid->addWidget(box, (a - 1) / 4, (a - 1) % 4);
    }
    return gbxAdrBvi;
}

QWidget *TMainForm::buildLoopPages(QWidget *)
{
    // Created before the loop below, since buildLoopPage uses PageControl2 as the parent of each
    // page.
    PageControl2 = named(new QTabWidget(this), QStringLiteral("PageControl2"));
    for (int n = 1; n <= celvaro::kOwnLoops; ++n)
        PageControl2->addTab(buildLoopPage(n), QStringLiteral("ШС%1").arg(n));
    return PageControl2;
}

QWidget *TMainForm::buildLoopPage(int n)
{
    // Loop numbers start at 1 and the arrays at 0. Those arrays hold four elements, so n must stay
    // within 1..4.
    const size_t i = size_t(n - 1);
    const auto name = [n](const char *pattern) { return controlName(pattern, n); };
    QWidget *page = named(new QWidget(PageControl2), name("TabSheet%1"));
    RadioGroupSH[i] = named(new vcl::RadioGroup(QStringLiteral("Тип шлейфа"), kTypeItems, page), name("RadioGroupSH%1"));
    // Starts with no type chosen; until one is picked or decoded, EncodeLoopsFromForm passes -1 as
    // the type.
    RadioGroupSH[i]->setItemIndex(-1);

    auto *options = new QVBoxLayout;
    // Stores the box in the slot of this loop and appends it to the column, so the order of the
    // calls below is the order on the page.
    const auto box = [&](std::array<QCheckBox *, 4> &boxes, const QString &caption, const char *pattern) {
        boxes[i] = named(new QCheckBox(caption, page), name(pattern));
        options->addWidget(boxes[i]);
    };
    box(cbShlfPSound, QStringLiteral("Звук по взятию/снятию"), "cbShlf%1PSound");
    box(cbShlf300ms, QStringLiteral("Время реакции 300 мс"), "cbShlf%1300ms");
    box(cbShlfSound, QStringLiteral("Вкл. реле №1 и ВЗО"), "cbShlf%1Sound");
    box(cbShlfRele2, QStringLiteral("Вкл. реле №2"), "cbShlf%1Rele2");
    box(cbShlfPS, QStringLiteral("Подтверждение снятия"), "cbShlf%1PS");
    box(cbShlfPPS, QStringLiteral("Звук подтв. снятия"), "cbShlf%1PPS");
    box(cbShlfD, QStringLiteral("Задержка на вход/выход "), "cbShlf%1D");
    options->addStretch(1);

    auto *times = new QGridLayout;
    int row = 0;
    // Each time takes two grid rows, one per line of its caption, and the combo spans both. The
    // four calls start at rows 0, 2, 4 and 6, which leaves row at 8 for the stretch that follows.
    const auto time = [&](std::array<QComboBox *, 4> &combos, const QString &first, const QString &second,
                          const char *pattern, bool withLong) {
        times->addWidget(new QLabel(first, page), row, 0);
        times->addWidget(new QLabel(second, page), row + 1, 0);
        combos[i] = timeCombo(page, name(pattern), withLong);
        times->addWidget(combos[i], row, 1, 2, 1);
        row += 2;
    };
    time(cbShlfZTime, QStringLiteral("Время работы реле №1"), QStringLiteral("и ВЗО, сек"), "cbShlf%1ZTime", false);
    // Relay 2 is the one time built with the longer list; the other three get the short one.
    time(cbShlfRele2Time, QStringLiteral("Время работы реле №2,"), QStringLiteral("сек"), "cbShlf%1Rele2Time", true);
    time(cbShlfPSTime, QStringLiteral("Время подтв. снятия,"), QStringLiteral("сек"), "cbShlf%1PSTime", false);
    time(cbShlfDELAYTime, QStringLiteral("Время задержки на"), QStringLiteral("вход/выход, сек"), "cbShlf%1DELAYTime",
         false);
    times->setRowStretch(row, 1);

    auto *l = new QHBoxLayout(page);
    l->addWidget(RadioGroupSH[i]);
    l->addLayout(options);
    l->addLayout(times);
    return page;
}

void TMainForm::connectHandlers()
{
    connectSharedHandlers();
    connect(MainMenuTypeDevice, &QAction::triggered, this, &TMainForm::MainMenuTypeDeviceClick);
    connect(submnuInstruction, &QAction::triggered, this, &TMainForm::submnuInstructionClick);
    connect(submnuComTerminal, &QAction::triggered, this, &TMainForm::submnuComTerminalClick);
    connect(N4, &QAction::triggered, this, &TMainForm::N4Click);
    connect(ButtonRead, &QPushButton::clicked, this, &TMainForm::ButtonReadClick);
    connect(Button1, &QPushButton::clicked, this, &TMainForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TMainForm::Button2Click);
    connect(MainMenuSaveFile, &QAction::triggered, this, &TMainForm::MainMenuSaveFileClick);
    connect(MainMenuOpenFile, &QAction::triggered, this, &TMainForm::MainMenuOpenFileClick);
    connect(MenuExportKeys, &QAction::triggered, this, &TMainForm::MenuExportKeysClick);
    connect(MenuImportKeys, &QAction::triggered, this, &TMainForm::MenuImportKeysClick);
    connect(submnuTestBVI, &QAction::triggered, this, &TMainForm::submnuTestBVIClick);
    connectPageHandlers();
    // The address is captured by value, so each box reports its own number. The signal is toggled
    // rather than clicked, which means setChecked in DecodeLoopsToForm also reaches
    // chbAdrBviClick.
    for (int a = 1; a <= 8; ++a)
        connect(chbAdrBvi[size_t(a - 1)], &QCheckBox::toggled, this, [this, a](bool) { chbAdrBviClick(a); });
}

// ---------------------------------------------------------- start-up, port

void TMainForm::FormCreate()
{
    sentrel::ClearDeviceConfig(DeviceConfig, layout());
    Side.reset();
    // Comes after the clear so that the mask lands in the fresh record: the panel's own loops
    // count as in use from the start, before anything is read from a device.
    celvaro::setMask(DeviceConfig, celvaro::record::kLoopsInUse, celvaro::kOwnLoopBits);

    // The program's own key is ComPort/Port alone; the component keeps the rest of the section.
    IniFile ini(m_setup.IniFileName);
    // A false result is reported and start-up goes on with the port settings the component then
    // holds.
    if (!Port->LoadStoredPort(ini))
        ReportIniNotWritten(ini);
    // The caption is taken from the component and not from the ini, so it has to follow the
    // loading above.
    LabelInfoCOM->setText(Port->ComPort->port());
    ShowPortSettings();
    WriteGridHeaders();
}

void TMainForm::StoreAtClose()
{
    IniFile ini(m_setup.IniFileName);
    if (!sentrel::StoreComPortSettings(*Port->ComPort, ini))
        ReportIniNotWrittenAtClose(ini);
}

bool TMainForm::HidesPingBox() const
{
    const int code = DeviceIdent.modelCode();
    // Both ranges include their ends: 25 and 41 give true, 26 and 40 give false.
    return (code >= 20 && code <= 25) || (code >= 41 && code <= 44);
}

void TMainForm::N4Click()
{
    // The forms arrive through setForms after construction, so the pointer can still be null, and
    // so can the single form inside it.
    if (m_forms && m_forms->AboutForm)
        m_forms->AboutForm->show();
}

void TMainForm::submnuInstructionClick()
{
    OpenInstruction(QStringLiteral("Инструкция Celvaro/Инструкция Celvaro.pdf"));
}

void TMainForm::submnuComTerminalClick()
{
    const QString program =
        QDir(suiteFolder()).filePath(QStringLiteral("Pyxa/") + ProcessStart::programFileName(QStringLiteral("Pyxa_V1.6.exe")));
    const ProcessStart::Result result = ProcessStart::run(program, {}, false);
    // Started and Finished need no message, while the other outcomes each tell the user why the
    // terminal did not open. There is no default branch, so an outcome added to the enum stays
    // silent here until it gets a case.
    switch (result.outcome) {
    case ProcessStart::Outcome::Started:
    case ProcessStart::Outcome::Finished:
        break;
    case ProcessStart::Outcome::NotFound:
        vcl::showMessage(QStringLiteral("Ошибка - файл Pyxa_V1.6.exe не найден"), this);
        break;
    case ProcessStart::Outcome::NotExecutable:
        vcl::showMessage(QStringLiteral("Ошибка - Требуется запуск ПО Celvaro.exe от имени Администратора"), this);
        break;
    case ProcessStart::Outcome::Failed:
        vcl::showMessage(QStringLiteral("Ошибка ") + result.errorText, this);
        break;
    }
}

// ------------------------------------------------ device memory, variants

void TMainForm::ButtonReadClick()
{
    QByteArray image;
    // When the read fails, nothing below runs, so this handler leaves the pages and grids as they
    // were.
    if (!Port->ReadImage(image))
        return;
    // The layout goes first because it writes "0" into the PCN, GATE and UNIT fields; run after
    // the decoding, it would overwrite whatever had been put there.
    ApplyModelLayout();
    DecodeCommonRecord(image);
    DecodeLoopsToForm();
    Keys->FillKeysGrid();
    repaint();
    // The exchange is closed only after the pages and the key grid have been filled from the
    // record.
    Port->Exchange->EndReadExchange();
    Modes->ShowPanelMode();
    repaint();
}

void TMainForm::ShowDeviceModel()
{
    const int code = DeviceIdent.modelCode();
    LabelTipPPKO->setText(CommunicatorVariants::VariantName(code));
    // An unknown code still gets its text into the label, and the same text is then shown as a
    // message. Version and modification are filled in either way.
    if (!CommunicatorVariants::IsVariant(code))
        vcl::showMessage(LabelTipPPKO->text(), this);
    LabelVerPO->setText(QString::number(quint32(DeviceIdent.values[3])));
    LabelModifPO->setText(QString::number(quint32(DeviceIdent.values[2])));
    repaint();
}

void TMainForm::ApplyCommunicatorLayout()
{
    for (QWidget *page : {Network->GSM1, Network->GSM2}) {
        // Tabs are addressed through indexOf rather than by fixed numbers, so the code does not
        // depend on the order in which the pages were added.
        Network->PageControl1->setTabVisible(Network->PageControl1->indexOf(page), true);
        page->setEnabled(true);
    }
    Network->Label55->setText(QStringLiteral("SIM карта в верхний слот"));
    Network->Label54->setText(QStringLiteral("SIM карта в нижний слот"));
    Network->PageControl1->setTabVisible(Network->PageControl1->indexOf(Network->Ethernet), false);
    Modes->chbNoPing->setVisible(false);
    // Overwrites these fields without asking. A caller that wants record values in them has to
    // fill them after this method, as ButtonReadClick and ShowOpenedRecord do by decoding later.
    for (const auto *row : {&Network->EditPCN, &Network->EditGATE, &Network->EditUNIT}) {
        for (QLineEdit *e : *row)
            e->setText(QStringLiteral("0"));
    }
    Device->rgTchWgd->setVisible(true);
}

void TMainForm::ApplyModelLayout()
{
    const int code = DeviceIdent.modelCode();
    // With an unknown code the current layout stays. The method returns nothing, so callers are
    // not told and carry on with their decoding.
    if (!CommunicatorVariants::IsVariant(code)) {
        vcl::showMessage(QStringLiteral("Неверный тип ППКО"), this);
        return;
    }
    // The communicator's radio-loops window has no radio-expander choice to set.
    LaunchRavelin = 1;
    ApplyCommunicatorLayout();
    // Modification 0 of this variant brings up the notice, modification 1 does not. It informs and
    // nothing more: the layout has already been applied and no control is switched off here.
    if (code == CommunicatorVariants::kGsmPk && DeviceIdent.values[2] == 0) {
        vcl::messageBox(QStringLiteral("Функция групповых зон недоступна для текущего ПО VOD4\n"
                                       "     Необходимо ПО версии 2 модификации 1 и выше\n"
                                       "                  Обновите ПО VOD4"),
                        QStringLiteral("ВНИМАНИЕ"), Dialogs::Icon::Information, this);
    }
}

void TMainForm::MainMenuTypeDeviceClick()
{
    // Checked before the main window is disabled; with no dialog to show, the window would
    // otherwise be left locked.
    if (!m_forms || !m_forms->SelectPPKOForm)
        return;
    repaint();
    setEnabled(false);
    m_forms->SelectPPKOForm->setEnabled(true);
    // show() returns at once, so the main window is still disabled when this handler ends. Whoever
    // closes the dialog has to enable it again.
    m_forms->SelectPPKOForm->show();
}

// ------------------------------------------------ indication units

void TMainForm::chbAdrBviClick(int address)
{
    // A reference into the record's own bytes, so the assignments below change Side directly and
    // no later encode step is needed for the units.
    char &units = Side.ExtraSettingsRecord.data()[celvaro::extrasettings::kIndicationUnits];
    // Address 1..8 maps to bit 0..7. Address 3 gives mask 0x04: ticking it turns 0x01 into 0x05,
    // unticking it turns 0x05 back into 0x01. The quint8 casts keep the arithmetic unsigned where
    // char is signed.
    const quint8 bit = quint8(1u << (address - 1));
    if (chbAdrBvi[size_t(address - 1)]->isChecked())
        units = char(quint8(units) | bit);
    else
        units = char(quint8(units) & ~bit);
}

// ------------------------------------------------ loop codec

void TMainForm::BuildLoopControlTables()
{
    // Takes the widget type from the table's element type and the count from its size, so one
    // lambda serves four-loop tables and the eight address boxes. findChild compares whole names,
    // so "cbShlf1D" does not pick up "cbShlf1DELAYTime". A name without a match yields null, which
    // the codec methods would then dereference.
    const auto find = [this](auto &table, const char *pattern) {
        using Control = std::remove_pointer_t<typename std::remove_reference_t<decltype(table)>::value_type>;
        for (size_t n = 1; n <= table.size(); ++n)
            table[n - 1] = findChild<Control *>(controlName(pattern, int(n)));
    };
    find(m_tables.types, "RadioGroupSH%1");
    find(m_tables.D, "cbShlf%1D");
    find(m_tables.PPS, "cbShlf%1PPS");
    find(m_tables.PSound, "cbShlf%1PSound");
    find(m_tables.Sound, "cbShlf%1Sound");
    find(m_tables.Rele2, "cbShlf%1Rele2");
    find(m_tables.ms300, "cbShlf%1300ms");
    find(m_tables.PS, "cbShlf%1PS");
    find(m_tables.PSTime, "cbShlf%1PSTime");
    find(m_tables.ZTime, "cbShlf%1ZTime");
    find(m_tables.Rele2Time, "cbShlf%1Rele2Time");
    find(m_tables.DELAYTime, "cbShlf%1DELAYTime");
    find(m_tables.Bvi, "chbAdr%1Bvi");
}

void TMainForm::EncodeLoopsFromForm()
{
    // The pointers are looked up again at each run, so the tables cannot be used before this call
    // has filled them.
    BuildLoopControlTables();
    const LoopTables &t = m_tables;
    celvaro::OwnLoopsValues loops;
    for (size_t i = 0; i < loops.size(); ++i) {
        celvaro::OwnLoopValues &loop = loops[i];
        loop.type = t.types[i]->itemIndex();
        loop.delay = t.D[i]->isChecked();
        loop.confirmSound = t.PPS[i]->isChecked();
        loop.armSound = t.PSound[i]->isChecked();
        loop.relay1 = t.Sound[i]->isChecked();
        loop.relay2 = t.Rele2[i]->isChecked();
        loop.reaction300ms = t.ms300[i]->isChecked();
        loop.disarmConfirm = t.PS[i]->isChecked();
        // Times are collected whether or not their option is ticked: a disabled combo still
        // delivers its chosen or kept value.
        loop.confirmTime = comboSeconds(t.PSTime[i]);
        loop.relay1Time = comboSeconds(t.ZTime[i]);
        loop.relay2Time = comboSeconds(t.Rele2Time[i]);
        loop.delayTime = comboSeconds(t.DELAYTime[i]);
    }
    // All loops are handed over together, after the last control has been read. The codec receives
    // Side as well as DeviceConfig because loop data is spread over both.
    celvaro::EncodeLoops(DeviceConfig, loops, Side);
}

void TMainForm::DecodeLoopsToForm()
{
    BuildLoopControlTables();
    const LoopTables &t = m_tables;
    // Decoded into a local copy before a control is touched, so handlers fired by the setters
    // below cannot alter the values still to be shown.
    const celvaro::OwnLoopsValues loops = celvaro::DecodeLoops(DeviceConfig, Side);
    for (size_t i = 0; i < loops.size(); ++i) {
        const celvaro::OwnLoopValues &loop = loops[i];
        // The type first: its reaction unticks options, and what the record
        // holds must stay as read.
        t.types[i]->setItemIndex(loop.type);
        t.D[i]->setChecked(loop.delay);
        t.PPS[i]->setChecked(loop.confirmSound);
        t.PSound[i]->setChecked(loop.armSound);
        t.Sound[i]->setChecked(loop.relay1);
        t.Rele2[i]->setChecked(loop.relay2);
        if (loop.relay2)
            t.Rele2Time[i]->setEnabled(true);
        t.ms300[i]->setChecked(loop.reaction300ms);
        t.PS[i]->setChecked(loop.disarmConfirm);
        showSeconds(t.PSTime[i], loop.confirmTime);
        // Relay 1 passes true because its list has no entry for 255; the value goes into the tag
        // and survives a read followed by a write.
        showSeconds(t.ZTime[i], loop.relay1Time, true);
        showSeconds(t.Rele2Time[i], loop.relay2Time);
        showSeconds(t.DELAYTime[i], loop.delayTime);
    }
    // Copied by value, since each setChecked that changes a box calls chbAdrBviClick, which writes
    // to this same byte. With 0x05 boxes 1 and 3 end up ticked, and the byte is 0x05 again when
    // the loop is done.
    const quint8 units = quint8(Side.ExtraSettingsRecord.at(celvaro::extrasettings::kIndicationUnits));
    for (size_t a = 0; a < t.Bvi.size(); ++a)
        t.Bvi[a]->setChecked(units & (1u << a));
    // A second pass, after all boxes have their final state: each time combo is enabled exactly
    // when its option is ticked, whatever the click reactions did in between.
    for (size_t i = 0; i < loops.size(); ++i) {
        t.PSTime[i]->setEnabled(t.PS[i]->isChecked());
        t.DELAYTime[i]->setEnabled(t.D[i]->isChecked());
        t.ZTime[i]->setEnabled(t.Sound[i]->isChecked());
        t.Rele2Time[i]->setEnabled(t.Rele2[i]->isChecked());
    }
}
