/*
 * Builds the main window, connects its controls and moves settings between the window, the panel
 * and settings files. Construction runs from the widgets through the connections to FormCreate,
 * which restores the programming adapter and the port from the ini file; StoreAtClose writes them
 * back. Reading the panel and opening a file meet in the same two steps, ApplyModelLayout and then
 * DecodeRecord, while saving goes the other way from EncodeWindow through DeviceConfig to an
 * image. The zones window works directly on the records kept here, so they need their full size
 * before it is opened.
 */
#include "sentrel/ui/tmainform.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "common/ui/screenfit.h"
#include "common/core/inifile.h"
#include "common/vcl/radiogroup.h"
#include "common/vcl/stringgrid.h"
#include "common/vcl/vcl.h"
#include "sentrel/exchange/adapterexchange.h"
#include "sentrel/exchange/comport.h"
#include "sentrel/exchange/comportstore.h"
#include "sentrel/exchange/settingsimagefile.h"
#include "sentrel/forms/paneldevicesettings.h"
#include "sentrel/forms/panelkeypanel.h"
#include "sentrel/forms/panelmodes.h"
#include "sentrel/forms/panelphonepanel.h"
#include "sentrel/forms/panelport.h"
#include "sentrel/ui/panelmodels.h"
#include "sentrel/ui/sentrelforms.h"
#include "sentrel/ui/taboutform.h"
#include "sentrel/ui/tformzones.h"

Q_LOGGING_CATEGORY(lcMainForm, "TMainForm")

using namespace corvalde;
using corvalde::vcl::named;
using corvalde::vcl::showEnabled;
using sentrel::AdapterExchange;

const QString TMainForm::kProgramSection = QStringLiteral("Program");
const QString TMainForm::kDeviceKey = QStringLiteral("Device");

namespace {
constexpr int kLoopOptionsSize = 136;
// The zones window indexes this record without checking its length; its highest indicator byte is
// 42 + 36 + 3 = 81, for indicator 4 at address 7.
constexpr int kModuleOptionsSize = 117;
} // namespace

// connectHandlers needs the actions and buttons to exist, and FormCreate writes to labels and menu
// items, so buildForm has to come first.
TMainForm::TMainForm(const SentrelSetup &setup, QWidget *parent)
    : PanelMainForm(setup, sentrel::ExchangeProfile::sentrel(),
                    {sentrel::KeyTableEdition::sentrel(), sentrel::PhoneTableEdition::sentrel()}, parent)
{
    setWindowTitle(QStringLiteral("Конфигуратор Brivon"));
    buildForm(QSize(754, 603));
    connectHandlers();
    FormCreate();
}

TMainForm::~TMainForm() = default;

// ---------------------------------------------------------------- the form

QLayout *TMainForm::buildTop(QWidget *)
{
    auto *top = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addWidget(buildNetworkArea(QStringLiteral("Шлейфы")));
    left->addWidget(buildDeviceArea());
    auto *right = new QVBoxLayout;
    right->addWidget(buildInfoArea(PanelModels::ModelName(48)), 1);
    top->addLayout(left, 3);
    top->addLayout(right, 2);
    return top;
}

QWidget *TMainForm::buildLoopPages(QWidget *central)
{
    PageControl2 = named(new QTabWidget(central), QStringLiteral("PageControl2"));
    // Page n is kept at TabSheet[n - 1]. Eight pages are made whatever the model, since the window
    // is built before a panel has been read.
    for (int n = 1; n <= 8; ++n) {
        QWidget *page = named(new QWidget(PageControl2), QStringLiteral("TabSheet%1").arg(n));
        PageControl2->addTab(page, QStringLiteral("ШС%1").arg(n));
        TabSheet[size_t(n - 1)] = page;
        buildLoopPage(n, page);
    }
    return PageControl2;
}

void TMainForm::buildMenu()
{
    addFileMenu();
    addMemoryMenu();
    QMenu *settings = addSettingsMenu();
    UnitProg = settings->addMenu(QStringLiteral("Устройство программирования"));
    UnitProg->setObjectName(QStringLiteral("UnitProg"));
    // Go by the texts, not the pointer names: sbmnuUSB selects the serial adapter and
    // sbmnuBluetooth the USB adapter.
    sbmnuUSB = UnitProg->addAction(AdapterExchange::kSerialAdapter);
    sbmnuUSB->setObjectName(QStringLiteral("sbmnuUSB"));
    sbmnuUSB->setCheckable(true);
    sbmnuBluetooth = UnitProg->addAction(AdapterExchange::kUsbAdapter);
    sbmnuBluetooth->setObjectName(QStringLiteral("sbmnuBluetooth"));
    sbmnuBluetooth->setCheckable(true);
    addHelpMenu();
    addAboutItem();
}

QWidget *TMainForm::buildDeviceArea()
{
    auto *area = new QWidget(this);
    auto *l = new QVBoxLayout(area);
    l->setContentsMargins(0, 0, 0, 0);
    QGroupBox *device = Device->buildGroup();
    Modes->buildNoPingBox(area);
    QGroupBox *mode = Modes->buildGroup(QStringLiteral("- режим передачи СМС на сотовый телефон"));
    Device->buildReaderChoice(QStringLiteral("Интерфейс УД"), area);
    auto *row = new QHBoxLayout;
    row->addWidget(device, 1);
    row->addWidget(Device->rgTchWgd);
    l->addLayout(row);
    l->addWidget(Modes->chbNoPing);
    l->addWidget(mode);
    return area;
}

// Must run once only: a second pass would connect the same signals again and run each handler
// twice per click.
void TMainForm::connectHandlers()
{
    connectSharedHandlers();
    connectLoopHandlers();
    connectKeyHandlers();
    Phones->connectHandlers();
    connect(MainMenuSaveFile, &QAction::triggered, this, &TMainForm::MainMenuSaveFileClick);
    connect(MainMenuOpenFile, &QAction::triggered, this, &TMainForm::MainMenuOpenFileClick);
    connect(sbmnuUSB, &QAction::triggered, this, &TMainForm::sbmnuUSBClick);
    connect(sbmnuBluetooth, &QAction::triggered, this, &TMainForm::sbmnuBluetoothClick);
    connect(submnuInstruction, &QAction::triggered, this, &TMainForm::submnuInstructionClick);
    connect(N4, &QAction::triggered, this, &TMainForm::N4Click);
    connect(ButtonRead, &QPushButton::clicked, this, &TMainForm::ButtonReadClick);
    connect(Button2, &QPushButton::clicked, this, &TMainForm::Button2Click);
    connect(MainMenuTypeDevice, &QAction::triggered, this, &TMainForm::MainMenuTypeDeviceClick);
    connect(Button1, &QPushButton::clicked, this, &TMainForm::Button1Click);
}

// ---------------------------------------------------------- start-up, port

void TMainForm::FormCreate()
{
    // Both records get their full length in zero bytes, so reading by index works before any panel
    // or file has been loaded. A zero zone byte means an indicator without a zone.
    LoopOptionsRecord = QByteArray(kLoopOptionsSize, '\0');
    ModuleOptionsRecord = QByteArray(kModuleOptionsSize, '\0');

    IniFile ini(m_setup.IniFileName);
    bool written = true;
    // On the first start the default adapter is written to the ini file, so the key is there for
    // the next one.
    if (!ini.valueExists(kProgramSection, kDeviceKey))
        written = ini.writeString(kProgramSection, kDeviceKey, AdapterExchange::kSerialAdapter) && written;
    ProgrammingAdapterType = ini.readString(kProgramSection, kDeviceKey, AdapterExchange::kSerialAdapter);
    Port->Exchange->setProgrammingAdapterType(ProgrammingAdapterType);
    // The call stands to the left of && so that the port is loaded even when the write above has
    // failed. Either failure leads to the single report below.
    written = Port->LoadStoredPort(ini) && written;
    if (!written)
        ReportIniNotWritten(ini);

    // Any stored text other than the serial adapter's name ticks the USB item here.
    // ShowProgrammingAdapter recognises only the two exact names; for another text it changes
    // nothing and logs nothing.
    const bool serialAdapter = ProgrammingAdapterType == AdapterExchange::kSerialAdapter;
    sbmnuUSB->setChecked(serialAdapter);
    sbmnuBluetooth->setChecked(!serialAdapter);
    LabelInfoCOM->setText(Port->ComPort->port());
    ShowProgrammingAdapter();
    ShowPortSettings();
    WriteGridHeaders();
}

void TMainForm::ShowProgrammingAdapter()
{
    if (ProgrammingAdapterType == AdapterExchange::kSerialAdapter) {
        sbmnuUSB->setChecked(true);
        sbmnuBluetooth->setChecked(false);
        Memo(QStringLiteral("Устройство программирования УС-ППК"));
    } else if (ProgrammingAdapterType == AdapterExchange::kUsbAdapter) {
        sbmnuUSB->setChecked(false);
        sbmnuBluetooth->setChecked(true);
        Memo(QStringLiteral("Устройство программирования УСБ-ППК"));
    }
}

// A click on a checkable item flips its tick before this runs, so choosing the adapter already in
// use would leave it unticked. Setting both ticks by hand restores it and keeps exactly one item
// marked. setChecked does not emit triggered, so the two handlers do not call each other.
void TMainForm::sbmnuUSBClick()
{
    sbmnuUSB->setChecked(true);
    sbmnuBluetooth->setChecked(false);
    ProgrammingAdapterType = AdapterExchange::kSerialAdapter;
    // The exchange object is told separately, since it does not read this window's field; the two
    // have to change together.
    Port->Exchange->setProgrammingAdapterType(ProgrammingAdapterType);
    ShowProgrammingAdapter();
}

void TMainForm::sbmnuBluetoothClick()
{
    sbmnuUSB->setChecked(false);
    sbmnuBluetooth->setChecked(true);
    ProgrammingAdapterType = AdapterExchange::kUsbAdapter;
    Port->Exchange->setProgrammingAdapterType(ProgrammingAdapterType);
    ShowProgrammingAdapter();
}

void TMainForm::submnuInstructionClick()
{
    OpenInstruction(QStringLiteral("Инструкция Sentrel/Инструкция Sentrel.pdf"));
}

void TMainForm::N4Click()
{
    // The other windows may not have been attached yet; the menu item then does nothing.
    if (m_forms && m_forms->AboutForm)
        m_forms->AboutForm->show();
}

void TMainForm::Button2Click()
{
    if (!m_forms || !m_forms->FormZones)
        return;
    // Loading comes before showing because it unlocks each indicator box, and the activation that
    // follows locks those without a unit. In the reverse order boxes of absent units would stay
    // clickable. If the window is already open, the same calls refresh it and bring it to the
    // front.
    m_forms->FormZones->LoadIndicatorZones();
    m_forms->FormZones->show();
    m_forms->FormZones->raise();
    m_forms->FormZones->activateWindow();
}

// The second write is attempted only if the first succeeds, and one report covers both. The inner
// block ends the life of the ini object before the log line is written.
void TMainForm::StoreAtClose()
{
    {
        IniFile ini(m_setup.IniFileName);
        const bool ok = ini.writeString(kProgramSection, kDeviceKey, ProgrammingAdapterType)
                        && ini.writeString(QString::fromLatin1(sentrel::comportstore::kSection),
                                           QString::fromLatin1(sentrel::comportstore::kPort), Port->ComPort->port());
        if (!ok)
            ReportIniNotWrittenAtClose(ini);
    }
    // One more log line at every close.
    ShowProgrammingAdapter();
}

bool TMainForm::HidesPingBox() const
{
    return PanelModels::HidesPingBox(DeviceIdent.modelCode());
}

// Shared by reading and opening; both call ApplyModelLayout beforehand, so the form already suits
// the model when the values arrive.
void TMainForm::DecodeRecord(const QByteArray &image)
{
    DecodeCommonRecord(image);
    DecodeLoopsToForm();
    EnableOutputModuleOptions();
    Keys->FillKeysGrid();
}

// ------------------------------------------------ read, write, clear, files

void TMainForm::ButtonReadClick()
{
    // Locked for the length of the read so that a second click cannot start another one. Every way
    // out has to unlock it again, including the failure below, which leaves the window's settings
    // undecoded.
    ButtonRead->setEnabled(false);
    QByteArray image;
    if (!Port->ReadImage(image)) {
        ButtonRead->setEnabled(true);
        return;
    }
    ApplyModelLayout();
    DecodeRecord(image);
    ButtonRead->setEnabled(true);
    repaint();
    Port->Exchange->EndReadExchange();
    Modes->ShowPanelMode();
    repaint();
}

void TMainForm::MainMenuSaveFileClick()
{
    using sentrel::SettingsImageFile;
    // Starts from a fresh image, so whatever CopyConfigToImage does not fill keeps the value of a
    // new device.
    QByteArray image = sentrel::NewDeviceImage();
    // Must succeed before DeviceConfig is copied; if the window cannot be encoded, no file name is
    // asked for and nothing is written.
    if (!EncodeWindow())
        return;
    sentrel::CopyConfigToImage(DeviceConfig, image, layout());
    QString path = Dialogs::instance().saveFileName(
        this, QStringLiteral("Сохранить файл настроек"),
        QDir::current().filePath(SettingsImageFile::kDefaultName + SettingsImageFile::kDefaultSuffix),
        vcl::qtFileFilter(SettingsImageFile::kSaveFilter));
    if (path.isEmpty())
        return;
    // Only a name with no suffix at all is extended: "hall" gets the default one, while "hall.old"
    // is kept as typed.
    if (QFileInfo(path).suffix().isEmpty())
        path += SettingsImageFile::kDefaultSuffix;
    QString error;
    if (!SettingsImageFile::save(path, image, DeviceIdent, &error)) {
        vcl::messageBox(error, kErrorTitle, Dialogs::Icon::Critical, this);
        return;
    }
    Memo(QStringLiteral("Файл настроек сохранен успешно"));
}

void TMainForm::MainMenuOpenFileClick()
{
    using sentrel::SettingsImageFile;
    QByteArray image = sentrel::NewDeviceImage();
    const QString path = Dialogs::instance().openFileName(this, QStringLiteral("Открыть файл настроек"),
                                                          QDir::currentPath(),
                                                          vcl::qtFileFilter(SettingsImageFile::kOpenFilter));
    if (path.isEmpty()) {
        repaint();
        return;
    }
    // A file that is not a whole settings file changes nothing: not the
    // record, not the identification, not the window.
    sentrel::DeviceIdent ident = DeviceIdent;
    QString error;
    if (!SettingsImageFile::load(path, &image, &ident, &error)) {
        vcl::messageBox(error, kErrorTitle, Dialogs::Icon::Critical, this);
        return;
    }
    // The identification is taken over before the steps below, because ShowDeviceModel looks up
    // the model name from it and HidesPingBox answers by its model code.
    DeviceIdent = ident;
    Memo(QStringLiteral("Файл настроек загружен успешно"));
    ApplyModelLayout();
    DecodeRecord(image);
    ShowDeviceModel();
    Modes->ShowPanelMode();
    repaint();
}

// Shows what DeviceIdent holds at the moment of the call, so the caller has to set it first, as
// MainMenuOpenFileClick does.
void TMainForm::ShowDeviceModel()
{
    LabelTipPPKO->setText(PanelModels::ModelName(DeviceIdent.modelCode()));
    LabelVerPO->setText(QString::number(quint32(DeviceIdent.values[3])));
    LabelModifPO->setText(QString::number(quint32(DeviceIdent.values[2])));
    repaint();
}
