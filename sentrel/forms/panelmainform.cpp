/*
 * Assembles a configurator's main window from helper panels and carries settings between its
 * fields, the byte record DeviceConfig and the device's memory image. On a write, FormValues
 * gathers the fields, EncodeWindow checks and packs them into the record, and the record is copied
 * into a fresh image for the port; DecodeCommonRecord goes the other way. The constructor makes
 * the helpers, buildForm their widgets, and connectSharedHandlers needs both. Several helpers
 * share the record by reference. Closing can arrive by menu, window or signal, and flags keep its
 * steps from running twice.
 */
#include "sentrel/forms/panelmainform.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QLoggingCategory>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "common/core/inifile.h"
#include "common/core/signalquit.h"
#include "common/core/suitefolder.h"
#include "common/ui/screenfit.h"
#include "common/vcl/radiogroup.h"
#include "common/vcl/statusbar.h"
#include "common/vcl/stringgrid.h"
#include "common/vcl/vcl.h"
#include "sentrel/exchange/adapterexchange.h"
#include "sentrel/exchange/comport.h"
#include "sentrel/exchange/comportstore.h"
#include "sentrel/forms/paneldevicesettings.h"
#include "sentrel/forms/panelkeypanel.h"
#include "sentrel/forms/panelmodes.h"
#include "sentrel/forms/panelnetworkpages.h"
#include "sentrel/forms/panelphonepanel.h"
#include "sentrel/forms/panelport.h"

Q_LOGGING_CATEGORY(lcPanelForm, "TMainForm")

using namespace corvalde;
using corvalde::vcl::named;
using sentrel::AdapterExchange;
using sentrel::ConfigFormValues;

const QString PanelMainForm::kNotFilled = QStringLiteral("Вы не заполнили поля ввода");
const QString PanelMainForm::kErrorTitle = QStringLiteral("Ошибка");

PanelMainForm::PanelMainForm(const PanelSetup &setup, const sentrel::ExchangeProfile &profile,
                             const Editions &editions, QWidget *parent)
    : QMainWindow(parent), m_setup(setup.withDefaults()), m_profile(profile), m_editions(editions)
{
    setObjectName(QStringLiteral("MainForm"));
    // The record gets its full length, all zero, at once, because later code writes to it by
    // offset without growing it.
    DeviceConfig = QByteArray(m_profile.layout.length, '\0');
    LastKeyCode = QByteArray(sentrel::KeyTable::kKeyCodeSize, '\0');
    // Port comes before Device, which takes it by reference. The helpers have this window as their
    // parent.
    Port = new PanelPort(m_setup, m_profile, this);
    Network = new PanelNetworkPages(this);
    Device = new PanelDeviceSettings(*Port, *this, m_profile.layout.readerInterfaceOffset,
                                     [this](const QString &text) { Memo(text); }, this);
    Modes = new PanelModes(*this, this);
    Keys = new PanelKeyPanel(*this, m_editions.keys, this);
    Phones = new PanelPhonePanel(*this, m_editions.phones, this);
}

PanelMainForm::~PanelMainForm() = default;

// ---------------------------------------------------------------- the form

void PanelMainForm::buildForm(const QSize &least)
{
    // fitForm has to come last: it dereferences the key grid, the reader choice and the PING box,
    // so these must exist by then. Spare width is shared 3 to 2 between the loop pages and the key
    // area.
    buildMenu();
    addStatusBar();

    auto *central = new QWidget(this);
    QLayout *top = buildTop(central);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(buildLoopPages(central), 3);
    bottom->addWidget(Keys->build(), 2);

    auto *form = new QVBoxLayout(central);
    form->addLayout(top);
    form->addLayout(bottom, 1);
    // Keeps the central widget from shrinking below what its controls need, so that a small window
    // scrolls instead of squeezing them.
    form->setSizeConstraint(QLayout::SetMinimumSize);
    fitForm(central, least);
}

QMenu *PanelMainForm::addFileMenu()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("Файл"));
    file->setObjectName(QStringLiteral("MenuFile"));
    // Of this menu's items, connectSharedHandlers connects only the closing one; saving, opening
    // and the choice of type need connections of their own.
    MainMenuSaveFile = file->addAction(QStringLiteral("Сохранить файл настроек"));
    MainMenuSaveFile->setObjectName(QStringLiteral("MainMenuSaveFile"));
    MainMenuSaveFile->setShortcut(QKeySequence(QStringLiteral("Ctrl+S")));
    MainMenuOpenFile = file->addAction(QStringLiteral("Открыть файл настроек"));
    MainMenuOpenFile->setObjectName(QStringLiteral("MainMenuOpenFile"));
    MainMenuOpenFile->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    MainMenuTypeDevice = file->addAction(QStringLiteral("Выбрать тип прибора"));
    MainMenuTypeDevice->setObjectName(QStringLiteral("MainMenuTypeDevice"));
    MainMenuTypeDevice->setShortcut(QKeySequence(QStringLiteral("Ctrl+A")));
    file->addSeparator();
    MainMenuClose = file->addAction(QStringLiteral("Закрыть программу"));
    MainMenuClose->setObjectName(QStringLiteral("MainMenuClose"));
    MainMenuClose->setShortcut(QKeySequence(QStringLiteral("Alt+F4")));
    return file;
}

QMenu *PanelMainForm::addMemoryMenu()
{
    QMenu *memory = menuBar()->addMenu(QStringLiteral("Память"));
    memory->setObjectName(QStringLiteral("MenuMemory"));
    MainMenuClearEEPROM = memory->addAction(QStringLiteral("Очистить память"));
    MainMenuClearEEPROM->setObjectName(QStringLiteral("MainMenuClearEEPROM"));
    return memory;
}

QMenu *PanelMainForm::addSettingsMenu()
{
    QMenu *settings = menuBar()->addMenu(QStringLiteral("Настройки"));
    settings->setObjectName(QStringLiteral("MenuSettings"));
    ComPortMenu = settings->addAction(QStringLiteral("COM Port"));
    ComPortMenu->setObjectName(QStringLiteral("ComPortMenu"));
    mnuClosePort = settings->addAction(QStringLiteral("Закрыть порт"));
    mnuClosePort->setObjectName(QStringLiteral("mnuClosePort"));
    return settings;
}

QMenu *PanelMainForm::addHelpMenu()
{
    QMenu *help = menuBar()->addMenu(QStringLiteral("Помощь"));
    help->setObjectName(QStringLiteral("MenuHelp"));
    submnuInstruction = help->addAction(QStringLiteral("Инструкция по программированию"));
    submnuInstruction->setObjectName(QStringLiteral("submnuInstruction"));
    return help;
}

void PanelMainForm::addAboutItem()
{
    // An action placed straight on the menu bar: a click triggers it without opening a menu.
    N4 = menuBar()->addAction(QStringLiteral("О программе"));
    N4->setObjectName(QStringLiteral("N4"));
}

void PanelMainForm::addStatusBar()
{
    // Six panels, numbered 0 to 5, one for each text that ShowPortSettings writes.
    StsBarMain = named(new vcl::StatusBar(6, this), QStringLiteral("StsBarMain"));
    setStatusBar(StsBarMain);
}

QWidget *PanelMainForm::buildNetworkArea(const QString &loopsCaption)
{
    QWidget *pages = Network->build(this);
    // Has to run before the next line, which reads the group boxes of Phones.
    Phones->build(loopsCaption);
    return vcl::sharedPlace(this, {pages, Phones->GroupBox24, Phones->GroupBox21});
}

QWidget *PanelMainForm::buildInfoArea(const QString &widestModelName)
{
    auto *area = new QWidget(this);
    auto *l = new QVBoxLayout(area);
    l->setContentsMargins(0, 0, 0, 0);

    GroupBox12 = named(new QGroupBox(QStringLiteral("Информация"), area), QStringLiteral("GroupBox12"));
    auto *grid = new QGridLayout(GroupBox12);
    LabelConnected = named(new QLabel(PanelPort::kConnectedTo, GroupBox12), QStringLiteral("LabelConnected"));
    // The label changes between two texts, so room is kept for the other one from the start and
    // the column does not shift when the state changes.
    LabelConnected->setMinimumWidth(LabelConnected->fontMetrics().horizontalAdvance(PanelPort::kDisconnectedFrom) + 4);
    grid->addWidget(LabelConnected, 0, 0);
    LabelInfoCOM = named(new QLabel(GroupBox12), QStringLiteral("LabelInfoCOM"));
    grid->addWidget(LabelInfoCOM, 0, 1);
    Label34 = named(new QLabel(QStringLiteral("Тип прибора:"), GroupBox12), QStringLiteral("Label34"));
    grid->addWidget(Label34, 1, 0, 1, 2);
    LabelTipPPKO = named(new QLabel(GroupBox12), QStringLiteral("LabelTipPPKO"));
    QFont bold = LabelTipPPKO->font();
    bold.setBold(true);
    LabelTipPPKO->setFont(bold);
    // Measured with the bold font the label uses, since the plain one would usually give too small
    // a width. A name 120 pixels wide gives a minimum of 128.
    LabelTipPPKO->setMinimumWidth(QFontMetrics(bold).horizontalAdvance(widestModelName) + 8);
    grid->addWidget(LabelTipPPKO, 2, 0, 1, 2);
    lblTxtVerPO = named(new QLabel(QStringLiteral("Вер. ПО: "), GroupBox12), QStringLiteral("lblTxtVerPO"));
    LabelVerPO = named(new QLabel(GroupBox12), QStringLiteral("LabelVerPO"));
    grid->addWidget(lblTxtVerPO, 3, 0);
    grid->addWidget(LabelVerPO, 3, 1);
    lblTxtModifPO = named(new QLabel(QStringLiteral("Модиф. ПО: "), GroupBox12), QStringLiteral("lblTxtModifPO"));
    LabelModifPO = named(new QLabel(GroupBox12), QStringLiteral("LabelModifPO"));
    grid->addWidget(lblTxtModifPO, 4, 0);
    grid->addWidget(LabelModifPO, 4, 1);
    LabelAuto = named(new QLabel(GroupBox12), QStringLiteral("LabelAuto"));
    // The label starts empty; its width is reserved for the text kAutonomousNoSim, so that showing
    // it does not widen the form.
    LabelAuto->setMinimumWidth(LabelAuto->fontMetrics().horizontalAdvance(PanelModes::kAutonomousNoSim) + 8);
    grid->addWidget(LabelAuto, 5, 0, 1, 2);
    grid->setColumnStretch(1, 1);

    MemoDescription = named(new QPlainTextEdit(area), QStringLiteral("MemoDescription"));
    MemoDescription->setReadOnly(true);
    ProgressBar1 = named(new QProgressBar(area), QStringLiteral("ProgressBar1"));
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);

    ButtonRead = named(new QPushButton(QStringLiteral("Прочитать"), area), QStringLiteral("ButtonRead"));
    ButtonWrite = named(new QPushButton(QStringLiteral("Записать"), area), QStringLiteral("ButtonWrite"));
    Button1 = named(new QPushButton(QStringLiteral("Внешние шлейфы"), area), QStringLiteral("Button1"));
    Button1->setToolTip(QStringLiteral("Настройка ШС с 9 по 32"));
    Button2 = named(new QPushButton(QStringLiteral("Програмирование зон"), area), QStringLiteral("Button2"));
    Button2->setToolTip(QStringLiteral("Группирование ШС"));
    auto *buttons = new QGridLayout;
    buttons->addWidget(ButtonRead, 0, 0);
    buttons->addWidget(ButtonWrite, 0, 1);
    buttons->addWidget(Button1, 1, 0);
    buttons->addWidget(Button2, 1, 1);

    l->addWidget(GroupBox12);
    l->addWidget(MemoDescription, 1);
    l->addWidget(ProgressBar1);
    l->addLayout(buttons);
    return area;
}

void PanelMainForm::fitForm(QWidget *central, const QSize &least)
{
    // Set as close as the VCL form sets them, the controls fit a laptop's
    // screen whole; the key list takes the height its neighbours leave.
    vcl::setCloseLayouts(central, 4, 4);
    vcl::StringGrid *keyList = Keys->StringGridKeys;
    // With the Ignored policy the list's size hint no longer counts, so a long hint cannot make
    // the form taller. The explicit minimum on the next line keeps the list from collapsing to
    // nothing.
    keyList->setSizePolicy(keyList->sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
    keyList->setMinimumHeight(keyList->minimumSizeHint().height());
    // The reader choice shows after a read, the PING box with some models or variants:
    // their places are kept, so that the form never outgrows the window.
    for (QWidget *w : {static_cast<QWidget *>(Device->rgTchWgd), static_cast<QWidget *>(Modes->chbNoPing)}) {
        // sizePolicy() returns a copy, so the changed policy has to be set back on the widget.
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
    }
    // The key entry panel takes the list's place: its kinds side by side keep it as low.
    if (auto *kinds = qobject_cast<QBoxLayout *>(Keys->RadioButtonNewKeyHost->parentWidget()->layout()))
        kinds->setDirection(QBoxLayout::LeftToRight);
    // On a small screen the form scrolls; the window never grows with its content.
    setCentralWidget(corvalde::scrollable(central, this));
    // expandedTo takes the larger width and the larger height separately: a hint of 900x700 with a
    // least size of 1000x600 gives 1000x700. The central widget must be set first, or the hint
    // would not include it.
    corvalde::fitToScreen(this, sizeHint().expandedTo(least));
}

void PanelMainForm::connectSharedHandlers()
{
    // Call this once, after the form is built: a second call would connect the slots and lambdas
    // again, and one click would then run them twice. ButtonRead, Button1 and Button2 are not
    // connected here.
    connect(MainMenuClose, &QAction::triggered, this, &PanelMainForm::MainMenuCloseClick);
    connect(MainMenuClearEEPROM, &QAction::triggered, this, &PanelMainForm::MainMenuClearEEPROMClick);
    connect(ButtonWrite, &QPushButton::clicked, this, &PanelMainForm::ButtonWriteClick);
    connect(ComPortMenu, &QAction::triggered, this, &PanelMainForm::ComPortMenuClick);
    connect(mnuClosePort, &QAction::triggered, Port, &PanelPort::mnuClosePortClick);

    Device->connectHandlers();
    Network->connectHandlers();
    // Modes is given the widgets it works on before its handlers are connected. HidesPingBox is
    // passed as a lambda, so it is asked at the time of use and can follow a change of model.
    Modes->showOn({Network->PageControl1, Phones, LabelAuto, [this] { return HidesPingBox(); }});
    Modes->connectHandlers();

    AdapterExchange *exchange = Port->Exchange;
    connect(exchange, &AdapterExchange::memoLine, this, &PanelMainForm::Memo);
    connect(exchange, &AdapterExchange::errorMessage, this,
            [this](const QString &text) { vcl::showMessage(text, this); });
    connect(exchange, &AdapterExchange::progressRange, this, [this](int minimum, int maximum) {
        ProgressBar1->setRange(minimum, maximum);
        // repaint() draws at once, where update() would wait for the event loop; the bar therefore
        // moves even while a handler is still busy with the exchange.
        ProgressBar1->repaint();
    });
    connect(exchange, &AdapterExchange::progressPosition, this, [this](int position) {
        ProgressBar1->setValue(position);
        ProgressBar1->repaint();
    });
    connect(exchange, &AdapterExchange::deviceIdentified, this, [this](const sentrel::DeviceIdent &ident) {
        // Stored before ShowDeviceModel is called, so that the member already holds the new
        // identification by then.
        DeviceIdent = ident;
        ShowDeviceModel();
    });
    Port->reportOn(LabelConnected, [this](const QString &text) { Memo(text); });
}

void PanelMainForm::Memo(const QString &text)
{
    MemoDescription->appendPlainText(text);
    // Drawn at once for the same reason as the progress bar: a line appears while a long operation
    // is still running.
    MemoDescription->repaint();
}

// ------------------------------------------------------- settings and port

namespace {
QString iniNotWrittenText(const IniFile &ini)
{
    return QStringLiteral("Не удалось записать файл %1: %2").arg(QDir::toNativeSeparators(ini.fileName()),
                                                                 ini.errorString());
}
} // namespace

void PanelMainForm::ReportIniNotWritten(const IniFile &ini)
{
    // Used while the window stays open, so a line in the memo is enough; at close that memo is
    // about to vanish, and the other method uses a box instead.
    qCWarning(lcPanelForm) << "ini not written" << ini.fileName() << ini.errorString();
    Memo(iniNotWrittenText(ini));
}

void PanelMainForm::ReportIniNotWrittenAtClose(const IniFile &ini)
{
    qCWarning(lcPanelForm) << "ini not written at close" << ini.fileName() << ini.errorString();
    // Every failure is logged, but only the first opens a box. Closing by the menu stores the port
    // settings and then runs StoreAtClose as well, so more than one write can fail during a single
    // close.
    if (m_iniCloseReported)
        return;
    m_iniCloseReported = true;
    vcl::messageBox(iniNotWrittenText(ini), kErrorTitle, Dialogs::Icon::Critical, this);
}

void PanelMainForm::WriteGridHeaders()
{
    Keys->writeGridHeaders();
    Phones->writeGridHeaders();
}

void PanelMainForm::ShowPortSettings()
{
    namespace text = serialtext;
    // The settings hold enumerated values, which the serialtext functions turn into numbers and
    // names. Stop bits go through QLocale because they can be fractional: 1.5 reads as 1,5 in a
    // Russian locale.
    const sentrel::ComPort::Settings &s = Port->ComPort->settings();
    StsBarMain->setPanelText(0, QStringLiteral("COM: ") + s.port);
    StsBarMain->setPanelText(1, QStringLiteral("Скорость обмена: ") + QString::number(text::baudRateValue(s.baudRate)));
    StsBarMain->setPanelText(2, QStringLiteral("Бит: ") + QString::number(text::dataBitsValue(s.dataBits)));
    StsBarMain->setPanelText(3, QStringLiteral("Четность: ") + text::parityName(s.parity));
    StsBarMain->setPanelText(4, QStringLiteral("Стоп бит: ") + QLocale().toString(text::stopBitsValue(s.stopBits)));
    StsBarMain->setPanelText(5, QStringLiteral("Упр. потоком: ") + text::flowControlName(s.flowControl));
}

void PanelMainForm::ComPortMenuClick()
{
    sentrel::ComPort *port = Port->ComPort;
    // The dialog edits this separate line, so a cancelled dialog leaves the port's settings alone.
    // On acceptance the line is applied to a copy of the full settings, which keeps the values it
    // does not carry.
    SerialLine line = sentrel::LineOf(port->settings());
    if (m_setup.PortSettingsDialog(this, &line, Port->PortList())) {
        sentrel::ComPort::Settings settings = port->settings();
        sentrel::ApplyLine(settings, line);
        port->setSettings(settings);
    }
    // From here on the steps run for an accepted and a cancelled dialog alike. An open port is
    // closed and a closed one is opened; if opening fails, the label already names the port but
    // the status bar keeps its earlier texts.
    LabelInfoCOM->setText(port->port());
    if (port->isOpen()) {
        port->close();
    } else if (!Port->OpenComPort()) {
        return;
    }
    ShowPortSettings();
}

void PanelMainForm::OpenInstruction(const QString &relativePath)
{
    // filePath joins a relative path to the suite's folder, so the result does not depend on the
    // current directory; an absolute path would come back unchanged.
    const QString path = QDir(suiteFolder()).filePath(relativePath);
    switch (m_setup.OpenDocument(path)) {
    case DocumentOpenResult::Opened:
        break;
    case DocumentOpenResult::NotFound:
        vcl::showMessage(QStringLiteral("Ошибка: файл не найден"), this);
        break;
    case DocumentOpenResult::NoApplication:
        vcl::showMessage(QStringLiteral("Ошибка: в системе не установлена программа для чтения PDF"), this);
        break;
    case DocumentOpenResult::Failed:
        // The shell's code for a file it may not open.
        vcl::showMessage(QStringLiteral("Ошибка запуска: ") + QString::number(5), this);
        break;
    }
}

void PanelMainForm::MainMenuCloseClick()
{
    // The line settings are stored before close(), which leads through closeEvent to FormClose.
    // That already closes the port and calls Terminate, so the Terminate below does nothing when
    // it has run.
    IniFile ini(m_setup.IniFileName);
    if (!sentrel::StoreComPortSettings(*Port->ComPort, ini))
        ReportIniNotWrittenAtClose(ini);
    Port->ComPort->close();
    close();
    Terminate();
}

void PanelMainForm::closeEvent(QCloseEvent *event)
{
    // The closing work is done before the base class handles the event, while the window and its
    // fields are still there to be stored.
    FormClose();
    QMainWindow::closeEvent(event);
}

void PanelMainForm::FormClose()
{
    if (m_closed)
        return;
    // Set before StoreAtClose, not after: a message box opened while storing runs its own event
    // loop, and a second close arriving there must return at once.
    m_closed = true;
    StoreAtClose();
    Port->ComPort->close();
    Terminate();
}

void PanelMainForm::quitOnSignal()
{
    corvalde::SignalQuit::setQuit(this, [this] {
        // The closing work runs only for a visible window. If the signal comes before the main
        // window is shown or after it is closed, there is nothing to store and the program just
        // quits.
        if (isVisible())
            FormClose();
        QCoreApplication::quit();
    });
}

void PanelMainForm::Terminate()
{
    if (m_terminated)
        return;
    // Set before the call, so that m_setup.Terminate runs once even if it leads back here.
    m_terminated = true;
    m_setup.Terminate();
}

// ------------------------------------------------- values between window and record

ConfigFormValues PanelMainForm::FormValues() const
{
    ConfigFormValues v;
    v.serial = Device->EditSerial->text();
    Network->readValues(v);
    // An index of -1, nothing chosen, becomes 0, the first reader interface.
    v.readerInterface = qMax(0, Device->rgTchWgd->itemIndex());
    return v;
}

void PanelMainForm::SetFormValues(const ConfigFormValues &v)
{
    Device->EditSerial->setText(v.serial);
    Network->showAddresses(v);
    // The decoded value serves directly as the item index, the reverse of FormValues: 0 selects
    // Touch Memory and 1 Wiegand.
    Device->rgTchWgd->setItemIndex(v.readerInterface);
    Network->showDhcp(v.dhcp);
}

bool PanelMainForm::EncodeWindow()
{
    // A false result has already been explained to the user, so callers just return.
    // AutonomousMode takes part in both the field check and the encoding, and must be current
    // before the call.
    ConfigFormValues values = FormValues();
    if (!sentrel::CheckInputFields(values, AutonomousMode)) {
        vcl::showMessage(kNotFilled, this);
        return false;
    }
    QString error;
    if (!sentrel::EncodeConfigFromForm(DeviceConfig, values, ModeByte, AutonomousMode, layout(), &error)) {
        vcl::showMessage(error, this);
        return false;
    }
    // The loops are packed only after the common fields were accepted, so a refused form does not
    // reach this step.
    EncodeLoopsFromForm();
    return true;
}

void PanelMainForm::ButtonWriteClick()
{
    // The image starts from NewDeviceImage, and the record is laid over it. If EncodeWindow
    // refuses the fields, the method returns before the port is touched.
    QByteArray image = sentrel::NewDeviceImage();
    if (!EncodeWindow())
        return;
    sentrel::CopyConfigToImage(DeviceConfig, image, layout());
    Port->WriteImage(image);
    // The buffers are cleared while the port is still open, then it is closed, so the next
    // operation has to open it again.
    Port->ComPort->clearBuffers();
    Port->ComPort->close();
}

void PanelMainForm::MainMenuClearEEPROMClick()
{
    QByteArray image = sentrel::NewDeviceImage();
    // Works from the cleared record alone: the fields are neither read nor checked, so unfinished
    // input cannot stop it. Whatever the record held before is lost, and the mode flag is dropped
    // to match.
    sentrel::ClearDeviceConfig(DeviceConfig, layout());
    sentrel::CopyConfigToImage(DeviceConfig, image, layout());
    Port->WriteImage(image);
    AutonomousMode = false;
    Port->ComPort->clearBuffers();
    Port->ComPort->close();
}

void PanelMainForm::DecodeCommonRecord(const QByteArray &image)
{
    // Cleared first, so that bytes the copy does not cover cannot remain from an earlier device.
    sentrel::ClearDeviceConfig(DeviceConfig, layout());
    sentrel::CopyConfigFromImage(DeviceConfig, image, layout());
    SetFormValues(sentrel::DecodeConfigToForm(DeviceConfig, layout()));
    // Kept aside because EncodeWindow passes it back to the encoder on the next write. The cast
    // makes a byte such as 0x80 read as 128 and not -128 where char is signed.
    ModeByte = quint8(DeviceConfig.at(sentrel::record::kModeByte));
}
