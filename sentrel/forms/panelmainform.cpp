#include "sentrel/forms/panelmainform.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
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
#include "common/serial/serialports.h"
#include "common/ui/screenfit.h"
#include "common/vcl/clicklabel.h"
#include "common/vcl/radiogroup.h"
#include "common/vcl/statusbar.h"
#include "common/vcl/stringgrid.h"
#include "common/vcl/vcl.h"
#include "sentrel/exchange/adapterexchange.h"
#include "sentrel/exchange/comport.h"
#include "sentrel/exchange/comportstore.h"

Q_LOGGING_CATEGORY(lcPanelForm, "TMainForm")

using namespace corvalde;
using corvalde::vcl::digitsEdit;
using corvalde::vcl::named;
using corvalde::vcl::showEnabled;
using sentrel::AdapterExchange;
using sentrel::ConfigFormValues;

const QString PanelMainForm::kNotFilled = QStringLiteral("Вы не заполнили поля ввода");
const QString PanelMainForm::kReadAutonomous = QStringLiteral("Aвтономный режим");
const QString PanelMainForm::kReadAutonomousNoSim = QStringLiteral("Aвтономный режим без SIM");
const QString PanelMainForm::kAutonomous = QStringLiteral("Автономный режим");
const QString PanelMainForm::kAutonomousNoSim = QStringLiteral("Автономный режим без SIM");
const QString PanelMainForm::kErrorTitle = QStringLiteral("Ошибка");

namespace {
const QString kConnectedTo = QStringLiteral("Подключено к");
const QString kDisconnectedFrom = QStringLiteral("Отключено от");
} // namespace

namespace {

std::array<QLineEdit *, 4> octetRow(QWidget *parent, const QString &prefix, QGridLayout *grid, int row,
                                    const QString &caption)
{
    std::array<QLineEdit *, 4> edits{};
    grid->addWidget(new QLabel(caption, parent), row, 0);
    for (int k = 0; k < 4; ++k) {
        edits[size_t(k)] = digitsEdit(parent, prefix + QString::number(k + 1), 3);
        edits[size_t(k)]->setMaximumWidth(edits[size_t(k)]->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 16);
        grid->addWidget(edits[size_t(k)], row, k + 1);
    }
    return edits;
}

void fromArray(std::array<QString, 4> &texts, const std::array<QLineEdit *, 4> &edits)
{
    for (size_t k = 0; k < 4; ++k)
        texts[k] = edits[k]->text();
}

void toArray(const std::array<QLineEdit *, 4> &edits, const std::array<QString, 4> &texts)
{
    for (size_t k = 0; k < 4; ++k)
        edits[k]->setText(texts[k]);
}

} // namespace

PanelMainForm::PanelMainForm(const PanelSetup &setup, const sentrel::ExchangeProfile &profile,
                             const Editions &editions, QWidget *parent)
    : QMainWindow(parent), m_setup(setup.withDefaults()), m_profile(profile), m_editions(editions)
{
    setObjectName(QStringLiteral("MainForm"));
    DeviceConfig = QByteArray(m_profile.layout.length, '\0');
    LastKeyCode = QByteArray(sentrel::KeyTable::kKeyCodeSize, '\0');
    ComPort = new sentrel::ComPort(this);
    ComPort->setObjectName(QStringLiteral("ComPort"));
    sentrel::ComPort::Settings design = m_profile.port;
    design.port = defaultPortName(extraPortNames(), m_setup.SystemPorts());
    ComPort->setSettings(design);
    Exchange = new AdapterExchange(ComPort, m_profile, this);
    Exchange->setClock(m_setup.Clock);
}

PanelMainForm::~PanelMainForm() = default;

QStringList PanelMainForm::PortList() const
{
    QStringList names = m_setup.SystemPorts();
    for (const QString &path : extraPortNames()) {
        if (!names.contains(path))
            names.append(path);
    }
    return names;
}

// ---------------------------------------------------------------- the form

void PanelMainForm::buildForm(const QSize &least)
{
    buildMenu();
    addStatusBar();

    auto *central = new QWidget(this);
    QLayout *top = buildTop(central);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(buildLoopPages(central), 3);
    bottom->addWidget(buildKeyArea(), 2);

    auto *form = new QVBoxLayout(central);
    form->addLayout(top);
    form->addLayout(bottom, 1);
    form->setSizeConstraint(QLayout::SetMinimumSize);
    fitForm(central, least);
}

QMenu *PanelMainForm::addFileMenu()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("Файл"));
    file->setObjectName(QStringLiteral("MenuFile"));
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
    N4 = menuBar()->addAction(QStringLiteral("О программе"));
    N4->setObjectName(QStringLiteral("N4"));
}

void PanelMainForm::addStatusBar()
{
    StsBarMain = named(new vcl::StatusBar(6, this), QStringLiteral("StsBarMain"));
    setStatusBar(StsBarMain);
}

QWidget *PanelMainForm::buildNetworkArea(const QString &loopsCaption)
{
    PageControl1 = named(new QTabWidget(this), QStringLiteral("PageControl1"));

    const auto gsmPage = [this](const QString &name, const QString &hint, QLabel *&slot, const QString &slotText,
                                QLineEdit *&apn, QLineEdit *&user, QLineEdit *&pass, const QString &suffix,
                                std::array<QLineEdit *, 4> &upper, const QString &upperPrefix,
                                std::array<QLineEdit *, 4> &lower, const QString &lowerPrefix,
                                const QString &slotLabelName) {
        QWidget *page = named(new QWidget(PageControl1), name);
        auto *grid = new QGridLayout(page);
        slot = named(new QLabel(slotText, page), slotLabelName);
        grid->addWidget(slot, 0, 0, 1, 5);
        grid->addWidget(new QLabel(QStringLiteral("Точка доступа (APN)"), page), 1, 0);
        apn = named(new QLineEdit(page), QStringLiteral("EditAPN") + suffix);
        grid->addWidget(apn, 1, 1, 1, 4);
        grid->addWidget(new QLabel(QStringLiteral("Пользователь"), page), 2, 0);
        user = named(new QLineEdit(page), QStringLiteral("EditUSER") + suffix);
        grid->addWidget(user, 2, 1, 1, 4);
        grid->addWidget(new QLabel(QStringLiteral("Пароль"), page), 3, 0);
        pass = named(new QLineEdit(page), QStringLiteral("EditPASS") + suffix);
        grid->addWidget(pass, 3, 1, 1, 4);
        upper = octetRow(page, upperPrefix, grid, 4, QStringLiteral("(1) IP адрес ПЦН"));
        lower = octetRow(page, lowerPrefix, grid, 5, QStringLiteral("(2) IP адрес ПЦН"));
        grid->setRowStretch(6, 1);
        const int index = PageControl1->addTab(page, name);
        PageControl1->setTabToolTip(index, hint);
        return page;
    };
    GSM1 = gsmPage(QStringLiteral("GSM1"), QStringLiteral("Для Brivon-15 модем слева"), Label55,
                   QStringLiteral("SIM карта в верхний слот"), EditAPN2, EditUSER2, EditPASS2, QStringLiteral("2"),
                   Edit2PCN2IP, QStringLiteral("Edit2PCN2IP"), Edit2PCN1IP, QStringLiteral("Edit2PCN1IP"),
                   QStringLiteral("Label55"));
    GSM2 = gsmPage(QStringLiteral("GSM2"), QStringLiteral("Для Brivon-15 модем справа"), Label54,
                   QStringLiteral("SIM карта в нижний слот"), EditAPN, EditUSER, EditPASS, QString(), EditPCN2IP,
                   QStringLiteral("EditPCN2IP"), EditPCN1IP, QStringLiteral("EditPCN1IP"), QStringLiteral("Label54"));

    Ethernet = named(new QWidget(PageControl1), QStringLiteral("Ethernet"));
    auto *grid = new QGridLayout(Ethernet);
    EditPCN = octetRow(Ethernet, QStringLiteral("EditPCN"), grid, 0, QStringLiteral("IP адрес ПЦН"));
    EditGATE = octetRow(Ethernet, QStringLiteral("EditGATE"), grid, 1, QStringLiteral("Шлюз"));
    EditUNIT = octetRow(Ethernet, QStringLiteral("EditUNIT"), grid, 2, QStringLiteral("IP адрес прибора"));
    CheckBoxDHCP = named(new QCheckBox(Ethernet), QStringLiteral("CheckBoxDHCP"));
    auto *dhcp = new QVBoxLayout;
    dhcp->addWidget(new QLabel(QStringLiteral("Получить IP"), Ethernet));
    dhcp->addWidget(new QLabel(QStringLiteral("автоматически"), Ethernet));
    dhcp->addWidget(new QLabel(QStringLiteral("(от DHCP сервера)"), Ethernet));
    grid->addWidget(CheckBoxDHCP, 3, 0, Qt::AlignRight);
    grid->addLayout(dhcp, 3, 1, 1, 4);
    PageControl1->addTab(Ethernet, QStringLiteral("Ethernet"));

    // Phone list and phone entry take the place of the network pages in autonomous mode.
    GroupBox24 = named(new QGroupBox(QStringLiteral("Мобильные телефоны"), this), QStringLiteral("GroupBox24"));
    StringGrid2 = named(new vcl::StringGrid(2, 2, 1, GroupBox24), QStringLiteral("StringGrid2"));
    Button6 = named(new QPushButton(QStringLiteral("Добавить"), GroupBox24), QStringLiteral("Button6"));
    Button9 = named(new QPushButton(QStringLiteral("Удалить"), GroupBox24), QStringLiteral("Button9"));
    {
        auto *legend = new QVBoxLayout;
        legend->addWidget(new QLabel(QStringLiteral("Тип извещений:"), GroupBox24));
        legend->addWidget(new QLabel(QStringLiteral("S - сервисные"), GroupBox24));
        legend->addWidget(new QLabel(QStringLiteral("Т - тревожные"), GroupBox24));
        legend->addWidget(new QLabel(QStringLiteral("A - охранные"), GroupBox24));
        legend->addStretch(1);
        legend->addWidget(Button6);
        legend->addWidget(Button9);
        auto *l = new QHBoxLayout(GroupBox24);
        l->addWidget(StringGrid2, 1);
        l->addLayout(legend);
    }
    showEnabled(GroupBox24, false);

    GroupBox21 = named(new QGroupBox(QStringLiteral("Мобильный телефон"), this), QStringLiteral("GroupBox21"));
    {
        auto *l = new QVBoxLayout(GroupBox21);
        auto *number = new QHBoxLayout;
        number->addWidget(new QLabel(QStringLiteral("+"), GroupBox21));
        NewPhoneEdit = digitsEdit(GroupBox21, QStringLiteral("NewPhoneEdit"), 12);
        number->addWidget(NewPhoneEdit, 1);
        l->addLayout(number);
        auto *loops = new QGroupBox(loopsCaption, GroupBox21);
        auto *loopGrid = new QGridLayout(loops);
        for (int k = 1; k <= 32; ++k) {
            QCheckBox *box = named(new QCheckBox(QString::number(k), loops), QStringLiteral("PhoneCheckBox%1").arg(k));
            PhoneCheckBox[size_t(k - 1)] = box;
            loopGrid->addWidget(box, (k - 1) / 8, (k - 1) % 8);
        }
        l->addWidget(loops);
        auto *notices = new QGroupBox(QStringLiteral("Извещения"), GroupBox21);
        auto *nl = new QHBoxLayout(notices);
        CheckBox2 = named(new QCheckBox(QStringLiteral("Тревожные (Т)"), notices), QStringLiteral("CheckBox2"));
        CheckBox3 = named(new QCheckBox(QStringLiteral("Сервисные (S)"), notices), QStringLiteral("CheckBox3"));
        CheckBox4 = named(new QCheckBox(QStringLiteral("Охранные (A)"), notices), QStringLiteral("CheckBox4"));
        nl->addWidget(CheckBox2);
        nl->addWidget(CheckBox3);
        nl->addWidget(CheckBox4);
        l->addWidget(notices);
        auto *buttons = new QHBoxLayout;
        Button7 = named(new QPushButton(QStringLiteral("Добавить"), GroupBox21), QStringLiteral("Button7"));
        Button8 = named(new QPushButton(QStringLiteral("Закрыть"), GroupBox21), QStringLiteral("Button8"));
        buttons->addWidget(Button7);
        buttons->addWidget(Button8);
        l->addLayout(buttons);
    }
    GroupBox21->hide();

    return vcl::sharedPlace(this, {PageControl1, GroupBox24, GroupBox21});
}

QGroupBox *PanelMainForm::buildDeviceGroup()
{
    auto *device = named(new QGroupBox(QStringLiteral("Настройки прибора"), this), QStringLiteral("GroupBoxDevice"));
    auto *grid = new QGridLayout(device);
    grid->addWidget(new QLabel(QStringLiteral("Серийный номер"), device), 0, 0);
    EditSerial = digitsEdit(device, QStringLiteral("EditSerial"), 10);
    grid->addWidget(EditSerial, 0, 1, 1, 2);
    Label5 = named(new QLabel(QStringLiteral("MAC адрес"), device), QStringLiteral("Label5"));
    grid->addWidget(Label5, 1, 0);
    LabelMAC = named(new vcl::ClickLabel(QStringLiteral("Получить"), device), QStringLiteral("LabelMAC"));
    LabelMAC->setStyleSheet(QStringLiteral("color: #1f3fb0; text-decoration: underline;"));
    grid->addWidget(LabelMAC, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Ключ шифрования"), device), 2, 0);
    EditKEY = named(new QLineEdit(device), QStringLiteral("EditKEY"));
    EditKEY->setMaxLength(6);
    EditKEY->setToolTip(QStringLiteral("Код из 6 цифр"));
    vcl::fitDigits(EditKEY, 6);
    grid->addWidget(EditKEY, 2, 1);
    ButtonKEY = named(new QPushButton(QStringLiteral("ОК"), device), QStringLiteral("ButtonKEY"));
    grid->addWidget(ButtonKEY, 2, 2);
    grid->addWidget(new QLabel(QStringLiteral("Код для ключей"), device), 3, 0);
    codeKEY = named(new QLineEdit(device), QStringLiteral("codeKEY"));
    codeKEY->setMaxLength(8);
    codeKEY->setToolTip(QStringLiteral("Код из 8 цифр"));
    vcl::fitDigits(codeKEY, 8);
    grid->addWidget(codeKEY, 3, 1);
    Button5 = named(new QPushButton(QStringLiteral("ОК"), device), QStringLiteral("Button5"));
    grid->addWidget(Button5, 3, 2);
    return device;
}

void PanelMainForm::buildNoPingBox(QWidget *parent)
{
    chbNoPing = named(new QCheckBox(QStringLiteral("Запретить прибору ответ на запрос PING"), parent),
                      QStringLiteral("chbNoPing"));
}

QGroupBox *PanelMainForm::buildModeGroup(const QString &smsText)
{
    auto *mode = named(new QGroupBox(QStringLiteral("Выбор режима автономной работы прибора"), this),
                       QStringLiteral("GroupBoxMode"));
    auto *ml = new QGridLayout(mode);
    CheckBox1 = named(new QCheckBox(QStringLiteral("Автономный режим"), mode), QStringLiteral("CheckBox1"));
    chbNoSIM = named(new QCheckBox(QStringLiteral("Без SIM карты"), mode), QStringLiteral("chbNoSIM"));
    chbNoSIM->setEnabled(false);
    ml->addWidget(CheckBox1, 0, 0);
    ml->addWidget(new QLabel(smsText, mode), 0, 1);
    ml->addWidget(chbNoSIM, 1, 0);
    ml->addWidget(new QLabel(QStringLiteral("- режим без передачи данных "), mode), 1, 1);
    return mode;
}

void PanelMainForm::buildReaderChoice(const QString &caption, QWidget *parent)
{
    rgTchWgd = named(new vcl::RadioGroup(caption, {QStringLiteral("Touch Memory"), QStringLiteral("Wiegand")}, parent),
                     QStringLiteral("rgTchWgd"));
    rgTchWgd->setItemIndex(0);
    rgTchWgd->hide();
}

QWidget *PanelMainForm::buildInfoArea(const QString &widestModelName)
{
    auto *area = new QWidget(this);
    auto *l = new QVBoxLayout(area);
    l->setContentsMargins(0, 0, 0, 0);

    GroupBox12 = named(new QGroupBox(QStringLiteral("Информация"), area), QStringLiteral("GroupBox12"));
    auto *grid = new QGridLayout(GroupBox12);
    LabelConnected = named(new QLabel(kConnectedTo, GroupBox12), QStringLiteral("LabelConnected"));
    LabelConnected->setMinimumWidth(LabelConnected->fontMetrics().horizontalAdvance(kDisconnectedFrom) + 4);
    grid->addWidget(LabelConnected, 0, 0);
    LabelInfoCOM = named(new QLabel(GroupBox12), QStringLiteral("LabelInfoCOM"));
    grid->addWidget(LabelInfoCOM, 0, 1);
    Label34 = named(new QLabel(QStringLiteral("Тип прибора:"), GroupBox12), QStringLiteral("Label34"));
    grid->addWidget(Label34, 1, 0, 1, 2);
    LabelTipPPKO = named(new QLabel(GroupBox12), QStringLiteral("LabelTipPPKO"));
    QFont bold = LabelTipPPKO->font();
    bold.setBold(true);
    LabelTipPPKO->setFont(bold);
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
    LabelAuto->setMinimumWidth(LabelAuto->fontMetrics().horizontalAdvance(kAutonomousNoSim) + 8);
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
    StringGridKeys->setSizePolicy(StringGridKeys->sizePolicy().horizontalPolicy(), QSizePolicy::Ignored);
    StringGridKeys->setMinimumHeight(StringGridKeys->minimumSizeHint().height());
    // The reader choice shows after a read, the PING box with some models or variants:
    // their places are kept, so that the form never outgrows the window.
    for (QWidget *w : {static_cast<QWidget *>(rgTchWgd), static_cast<QWidget *>(chbNoPing)}) {
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
    }
    // The key entry panel takes the list's place: its kinds side by side keep it as low.
    if (auto *kinds = qobject_cast<QBoxLayout *>(RadioButtonNewKeyHost->parentWidget()->layout()))
        kinds->setDirection(QBoxLayout::LeftToRight);
    // On a small screen the form scrolls; the window never grows with its content.
    setCentralWidget(corvalde::scrollable(central, this));
    corvalde::fitToScreen(this, sizeHint().expandedTo(least));
}

QWidget *PanelMainForm::buildKeyArea()
{
    GroupBox9 = named(new QGroupBox(QStringLiteral("Программирование ключей"), this), QStringLiteral("GroupBox9"));
    StringGridKeys = named(new vcl::StringGrid(3, 2, 1, GroupBox9), QStringLiteral("StringGridKeys"));
    Button3 = named(new QPushButton(QStringLiteral("Добавить ключ"), GroupBox9), QStringLiteral("Button3"));
    Button4 = named(new QPushButton(QStringLiteral("Удалить ключ"), GroupBox9), QStringLiteral("Button4"));
    {
        auto *l = new QVBoxLayout(GroupBox9);
        l->addWidget(StringGridKeys, 1);
        auto *b = new QHBoxLayout;
        b->addWidget(Button3);
        b->addWidget(Button4);
        l->addLayout(b);
    }

    GroupBox13 = named(new QGroupBox(QStringLiteral("Ключ"), this), QStringLiteral("GroupBox13"));
    {
        auto *grid = new QGridLayout(GroupBox13);
        grid->addWidget(new QLabel(QStringLiteral("Номер ключа"), GroupBox13), 0, 0);
        EditKeyNmb = named(new QLineEdit(GroupBox13), QStringLiteral("EditKeyNmb"));
        grid->addWidget(EditKeyNmb, 0, 1);
        grid->addWidget(new QLabel(QStringLiteral("Тип ключа:"), GroupBox13), 1, 0);
        LabelKeyType = named(new QLabel(GroupBox13), QStringLiteral("LabelKeyType"));
        grid->addWidget(LabelKeyType, 1, 1);
        auto *kind = new QGroupBox(QStringLiteral("Тип ключа"), GroupBox13);
        auto *kl = new QVBoxLayout(kind);
        RadioButtonNewKeyHost = named(new QRadioButton(QStringLiteral("Хоз. орган"), kind),
                                      QStringLiteral("RadioButtonNewKeyHost"));
        RadioButtonNewKeyMont = named(new QRadioButton(QStringLiteral("Монтер"), kind),
                                      QStringLiteral("RadioButtonNewKeyMont"));
        RadioButtonNewKeyGZ = named(new QRadioButton(QStringLiteral("ГЗ"), kind), QStringLiteral("RadioButtonNewKeyGZ"));
        RadioButtonNewKeyHost->setChecked(true);
        kl->addWidget(RadioButtonNewKeyHost);
        kl->addWidget(RadioButtonNewKeyMont);
        kl->addWidget(RadioButtonNewKeyGZ);
        grid->addWidget(kind, 2, 0, 1, 2);
        ComboBoxKeyZones = named(new QComboBox(GroupBox13), QStringLiteral("ComboBoxKeyZones"));
        ComboBoxKeyZones->setEditable(true);
        ComboBoxKeyZones->setEditText(QStringLiteral("Зона"));
        grid->addWidget(ComboBoxKeyZones, 3, 0, 1, 2);
        KeyButtonAdd = named(new QPushButton(QStringLiteral("Добавить"), GroupBox13), QStringLiteral("KeyButtonAdd"));
        KeyButtonClose = named(new QPushButton(QStringLiteral("Закрыть"), GroupBox13), QStringLiteral("KeyButtonClose"));
        grid->addWidget(KeyButtonAdd, 4, 0);
        grid->addWidget(KeyButtonClose, 4, 1);
    }
    GroupBox13->hide();
    return vcl::sharedPlace(this, {GroupBox9, GroupBox13});
}

void PanelMainForm::connectSharedHandlers()
{
    connect(MainMenuClose, &QAction::triggered, this, &PanelMainForm::MainMenuCloseClick);
    connect(MainMenuClearEEPROM, &QAction::triggered, this, &PanelMainForm::MainMenuClearEEPROMClick);
    connect(ButtonWrite, &QPushButton::clicked, this, &PanelMainForm::ButtonWriteClick);
    connect(ComPortMenu, &QAction::triggered, this, &PanelMainForm::ComPortMenuClick);
    connect(mnuClosePort, &QAction::triggered, this, &PanelMainForm::mnuClosePortClick);

    connect(ButtonKEY, &QPushButton::clicked, this, &PanelMainForm::ButtonKEYClick);
    connect(Button5, &QPushButton::clicked, this, &PanelMainForm::Button5Click);
    connect(LabelMAC, &vcl::ClickLabel::click, this, &PanelMainForm::LabelMACClick);
    vcl::onClick(CheckBoxDHCP, this, &PanelMainForm::CheckBoxDHCPClick);
    vcl::onClick(chbNoPing, this, &PanelMainForm::chbNoPingClick);
    vcl::onClick(CheckBox1, this, &PanelMainForm::CheckBox1Click);
    vcl::onClick(chbNoSIM, this, &PanelMainForm::chbNoSIMClick);
    connect(rgTchWgd, &vcl::RadioGroup::click, this, &PanelMainForm::rgTchWgdClick);

    connect(Exchange, &AdapterExchange::memoLine, this, &PanelMainForm::Memo);
    connect(Exchange, &AdapterExchange::errorMessage, this, [this](const QString &text) { vcl::showMessage(text, this); });
    connect(Exchange, &AdapterExchange::progressRange, this, [this](int minimum, int maximum) {
        ProgressBar1->setRange(minimum, maximum);
        ProgressBar1->repaint();
    });
    connect(Exchange, &AdapterExchange::progressPosition, this, [this](int position) {
        ProgressBar1->setValue(position);
        ProgressBar1->repaint();
    });
    connect(Exchange, &AdapterExchange::deviceIdentified, this, [this](const sentrel::DeviceIdent &ident) {
        DeviceIdent = ident;
        ShowDeviceModel();
    });
    // The component reports through the window's queue, as its events arrive
    // between handlers; an error of the window's own open is answered at once.
    connect(ComPort, &sentrel::ComPort::opened, this, [this] { LabelConnected->setText(kConnectedTo); });
    connect(ComPort, &sentrel::ComPort::error, this, [this](const QString &text, bool accessDenied) {
        if (ComPort->lost()) {
            ComPortLost(text);
            return;
        }
        if (m_openingPort) {
            m_openError = text;
            m_openDenied = accessDenied;
            return;
        }
        QMetaObject::invokeMethod(this, [this, text, accessDenied] { ComPortError(text, accessDenied); },
                                  Qt::QueuedConnection);
    });
}

void PanelMainForm::Memo(const QString &text)
{
    MemoDescription->appendPlainText(text);
    MemoDescription->repaint();
}

// ---------------------------------------------------------- the port

bool PanelMainForm::LoadStoredPort(IniFile &ini)
{
    const QString designPort = ComPort->port();
    const QString section = QString::fromLatin1(sentrel::comportstore::kSection);
    const QString portKey = QString::fromLatin1(sentrel::comportstore::kPort);
    const QString stored = ini.readString(section, portKey, designPort);
    const bool found = PortList().contains(stored);
    sentrel::LoadComPortSettings(*ComPort, ini);
    if (found)
        return true;
    return ini.writeString(section, portKey, designPort);
}

namespace {
QString iniNotWrittenText(const IniFile &ini)
{
    return QStringLiteral("Не удалось записать файл %1: %2").arg(QDir::toNativeSeparators(ini.fileName()),
                                                                 ini.errorString());
}
} // namespace

void PanelMainForm::ReportIniNotWritten(const IniFile &ini)
{
    qCWarning(lcPanelForm) << "ini not written" << ini.fileName() << ini.errorString();
    Memo(iniNotWrittenText(ini));
}

void PanelMainForm::ReportIniNotWrittenAtClose(const IniFile &ini)
{
    qCWarning(lcPanelForm) << "ini not written at close" << ini.fileName() << ini.errorString();
    if (m_iniCloseReported)
        return;
    m_iniCloseReported = true;
    vcl::messageBox(iniNotWrittenText(ini), kErrorTitle, Dialogs::Icon::Critical, this);
}

void PanelMainForm::WriteGridHeaders()
{
    StringGridKeys->setCells(0, 0, QStringLiteral("Номер"));
    StringGridKeys->setCells(1, 0, QStringLiteral("Тип ключа"));
    StringGridKeys->setCells(2, 0, QStringLiteral("Зона"));
    StringGrid2->setCells(0, 0, QStringLiteral("Номер"));
    StringGrid2->setCells(1, 0, QStringLiteral("Тип"));
}

void PanelMainForm::ShowPortSettings()
{
    namespace text = serialtext;
    const sentrel::ComPort::Settings &s = ComPort->settings();
    StsBarMain->setPanelText(0, QStringLiteral("COM: ") + s.port);
    StsBarMain->setPanelText(1, QStringLiteral("Скорость обмена: ") + QString::number(text::baudRateValue(s.baudRate)));
    StsBarMain->setPanelText(2, QStringLiteral("Бит: ") + QString::number(text::dataBitsValue(s.dataBits)));
    StsBarMain->setPanelText(3, QStringLiteral("Четность: ") + text::parityName(s.parity));
    StsBarMain->setPanelText(4, QStringLiteral("Стоп бит: ") + QLocale().toString(text::stopBitsValue(s.stopBits)));
    StsBarMain->setPanelText(5, QStringLiteral("Упр. потоком: ") + text::flowControlName(s.flowControl));
}

bool PanelMainForm::OpenComPort()
{
    if (ComPort->isOpen())
        return true;
    m_openError.clear();
    m_openDenied = false;
    m_openingPort = true;
    const bool opened = ComPort->open();
    m_openingPort = false;
    if (opened)
        return true;
    const QString text = m_openError.isEmpty() ? ComPort->lastError() : m_openError;
    if (m_openDenied)
        ComPortError(text, true);
    else
        vcl::messageBox(text, QCoreApplication::applicationName(), Dialogs::Icon::Critical, this);
    return false;
}

void PanelMainForm::ComPortMenuClick()
{
    SerialLine line = sentrel::LineOf(ComPort->settings());
    if (m_setup.PortSettingsDialog(this, &line, PortList())) {
        sentrel::ComPort::Settings settings = ComPort->settings();
        sentrel::ApplyLine(settings, line);
        ComPort->setSettings(settings);
    }
    LabelInfoCOM->setText(ComPort->port());
    if (ComPort->isOpen()) {
        ComPort->close();
    } else if (!OpenComPort()) {
        return;
    }
    ShowPortSettings();
}

void PanelMainForm::mnuClosePortClick()
{
    ComPort->clearBuffers();
    ComPort->close();
}

void PanelMainForm::OpenInstruction(const QString &relativePath)
{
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

void PanelMainForm::ComPortError(const QString &text, bool accessDenied)
{
    qCDebug(lcPanelForm) << "port error" << text << accessDenied;
    if (accessDenied) {
        vcl::messageBox(QStringLiteral("Ошибка COM-порта. Порт будет закрыт"), kErrorTitle, Dialogs::Icon::Critical);
        ComPort->close();
    } else {
        vcl::messageBox(QStringLiteral("Неизвестная ошибка."), kErrorTitle, Dialogs::Icon::Critical);
    }
}

void PanelMainForm::ComPortLost(const QString &text)
{
    qCDebug(lcPanelForm) << "port lost" << text;
    LabelConnected->setText(kDisconnectedFrom);
    Memo(text);
    if (m_portLossShownElsewhere)
        return;
    // After the command has given up, as the component's events come between handlers.
    QMetaObject::invokeMethod(
        this, [text] { vcl::messageBox(text, kErrorTitle, Dialogs::Icon::Critical); }, Qt::QueuedConnection);
}

void PanelMainForm::MainMenuCloseClick()
{
    IniFile ini(m_setup.IniFileName);
    if (!sentrel::StoreComPortSettings(*ComPort, ini))
        ReportIniNotWrittenAtClose(ini);
    ComPort->close();
    close();
    Terminate();
}

void PanelMainForm::closeEvent(QCloseEvent *event)
{
    FormClose();
    QMainWindow::closeEvent(event);
}

void PanelMainForm::FormClose()
{
    if (m_closed)
        return;
    m_closed = true;
    StoreAtClose();
    ComPort->close();
    Terminate();
}

void PanelMainForm::quitOnSignal()
{
    corvalde::SignalQuit::setQuit(this, [this] {
        if (isVisible())
            FormClose();
        QCoreApplication::quit();
    });
}

void PanelMainForm::Terminate()
{
    if (m_terminated)
        return;
    m_terminated = true;
    m_setup.Terminate();
}

// ------------------------------------------------- values between window and record

ConfigFormValues PanelMainForm::FormValues() const
{
    ConfigFormValues v;
    v.serial = EditSerial->text();
    v.profileA.apn = EditAPN->text();
    v.profileA.user = EditUSER->text();
    v.profileA.password = EditPASS->text();
    fromArray(v.profileA.station1, EditPCN1IP);
    fromArray(v.profileA.station2, EditPCN2IP);
    v.profileB.apn = EditAPN2->text();
    v.profileB.user = EditUSER2->text();
    v.profileB.password = EditPASS2->text();
    fromArray(v.profileB.station1, Edit2PCN1IP);
    fromArray(v.profileB.station2, Edit2PCN2IP);
    fromArray(v.stationAddress, EditPCN);
    fromArray(v.gateway, EditGATE);
    fromArray(v.panelAddress, EditUNIT);
    v.readerInterface = qMax(0, rgTchWgd->itemIndex());
    v.dhcp = CheckBoxDHCP->isChecked();
    return v;
}

void PanelMainForm::SetFormValues(const ConfigFormValues &v)
{
    EditSerial->setText(v.serial);
    EditAPN->setText(v.profileA.apn);
    EditUSER->setText(v.profileA.user);
    EditPASS->setText(v.profileA.password);
    toArray(EditPCN1IP, v.profileA.station1);
    toArray(EditPCN2IP, v.profileA.station2);
    EditAPN2->setText(v.profileB.apn);
    EditUSER2->setText(v.profileB.user);
    EditPASS2->setText(v.profileB.password);
    toArray(Edit2PCN1IP, v.profileB.station1);
    toArray(Edit2PCN2IP, v.profileB.station2);
    toArray(EditPCN, v.stationAddress);
    toArray(EditGATE, v.gateway);
    toArray(EditUNIT, v.panelAddress);
    rgTchWgd->setItemIndex(v.readerInterface);
    // The tick runs its reaction, which disables (or enables) the eight edits.
    CheckBoxDHCP->setChecked(v.dhcp);
    for (QLineEdit *e : EditGATE)
        e->setEnabled(!v.dhcp);
    for (QLineEdit *e : EditUNIT)
        e->setEnabled(!v.dhcp);
}

bool PanelMainForm::EncodeWindow()
{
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
    EncodeLoopsFromForm();
    return true;
}

bool PanelMainForm::ReadImage(QByteArray &image)
{
    image = sentrel::NewDeviceImage();
    if (!OpenComPort())
        return false;
    ComPort->clearBuffers();
    if (Exchange->ReadDeviceMemory(image))
        return true;
    ComPort->clearBuffers();
    ComPort->close();
    return false;
}

bool PanelMainForm::WriteImage(const QByteArray &image)
{
    if (m_profile.writeOpensOnlyWhenClosed) {
        // The communicator's write opens a closed port itself and reports one
        // that will not open in the log alone.
        if (!ComPort->isOpen()) {
            m_openingPort = true;
            const bool opened = ComPort->open();
            if (!opened)
                Exchange->WriteDeviceMemory(image); // tries once more and logs the failure
            m_openingPort = false;
            if (!opened)
                return false;
        }
        return Exchange->WriteDeviceMemory(image);
    }
    return OpenComPort() && Exchange->WriteDeviceMemory(image);
}

void PanelMainForm::ButtonWriteClick()
{
    QByteArray image = sentrel::NewDeviceImage();
    if (!EncodeWindow())
        return;
    sentrel::CopyConfigToImage(DeviceConfig, image, layout());
    WriteImage(image);
    ComPort->clearBuffers();
    ComPort->close();
}

void PanelMainForm::MainMenuClearEEPROMClick()
{
    QByteArray image = sentrel::NewDeviceImage();
    sentrel::ClearDeviceConfig(DeviceConfig, layout());
    sentrel::CopyConfigToImage(DeviceConfig, image, layout());
    WriteImage(image);
    AutonomousMode = false;
    ComPort->clearBuffers();
    ComPort->close();
}

void PanelMainForm::DecodeCommonRecord(const QByteArray &image)
{
    sentrel::ClearDeviceConfig(DeviceConfig, layout());
    sentrel::CopyConfigFromImage(DeviceConfig, image, layout());
    SetFormValues(sentrel::DecodeConfigToForm(DeviceConfig, layout()));
    ModeByte = quint8(DeviceConfig.at(sentrel::record::kModeByte));
}

// ------------------------------------------------ network, SIM, mode

void PanelMainForm::CheckBoxDHCPClick()
{
    const bool ticked = CheckBoxDHCP->isChecked();
    for (const auto *row : {&EditGATE, &EditUNIT}) {
        for (QLineEdit *e : *row) {
            if (ticked)
                e->setText(QStringLiteral("0"));
            e->setEnabled(!ticked);
        }
    }
}

void PanelMainForm::chbNoPingClick()
{
    if (chbNoPing->isChecked())
        ModeByte &= quint8(~sentrel::record::kModeAnswersPing);
    else
        ModeByte |= sentrel::record::kModeAnswersPing;
}

void PanelMainForm::CheckBox1Click()
{
    using namespace sentrel::record;
    if (CheckBox1->isChecked()) {
        AutonomousMode = true;
        PageControl1->hide();
        chbNoSIM->setEnabled(true);
        showEnabled(GroupBox24, true);
        ModeByte = quint8((ModeByte & ~(kModeAnswersPing | kModeNoSimCard)) | kModeAutonomous);
        showEnabled(chbNoPing, false);
        LabelAuto->setText(kAutonomous);
    } else {
        AutonomousMode = false;
        showEnabled(PageControl1, true);
        chbNoSIM->setEnabled(false);
        chbNoSIM->setChecked(false);
        showEnabled(GroupBox24, false);
        ModeByte = quint8((ModeByte & ~(kModeNoSimCard | kModeAutonomous)) | kModeAnswersPing);
        showEnabled(chbNoPing, true);
        if (HidesPingBox())
            showEnabled(chbNoPing, false);
        chbNoPing->setChecked(false);
        LabelAuto->clear();
    }
    repaint();
}

void PanelMainForm::ShowPanelMode()
{
    using namespace sentrel::record;
    const bool noSim = ModeByte & kModeNoSimCard;
    const bool autonomous = ModeByte & kModeAutonomous;
    // Whatever the boxes' reactions did, the window goes on from the byte read.
    const auto modeByteRead = [this] { ModeByte = quint8(DeviceConfig.at(kModeByte)); };
    if (!noSim && !autonomous) {
        AutonomousMode = false;
        PageControl1->show();
        chbNoSIM->setEnabled(false);
        chbNoSIM->setChecked(false);
        showEnabled(GroupBox24, false);
        CheckBox1->setChecked(false);
        LabelAuto->clear();
        showEnabled(PageControl1, true);
        if (m_normalModeHidesPingBox) {
            showEnabled(chbNoPing, false);
            modeByteRead();
        } else {
            showEnabled(chbNoPing, true);
            if (HidesPingBox())
                showEnabled(chbNoPing, false);
            modeByteRead();
            chbNoPing->setChecked(!(ModeByte & kModeAnswersPing));
        }
    } else if (noSim && autonomous) {
        LabelAuto->setText(kReadAutonomousNoSim);
        showEnabled(GroupBox24, false);
        CheckBox1->setChecked(true);
        chbNoSIM->setChecked(true);
        showEnabled(chbNoPing, false);
        showEnabled(PageControl1, false);
        AutonomousMode = true;
        modeByteRead();
    } else {
        LabelAuto->setText(kReadAutonomous);
        showEnabled(GroupBox24, true);
        CheckBox1->setChecked(true);
        chbNoSIM->setChecked(false);
        showEnabled(chbNoPing, false);
        showEnabled(PageControl1, false);
        AutonomousMode = true;
        FillPhonesGrid();
        modeByteRead();
    }
}

void PanelMainForm::chbNoSIMClick()
{
    using namespace sentrel::record;
    if (chbNoSIM->isChecked()) {
        ModeByte |= kModeAutonomous | kModeNoSimCard;
        showEnabled(GroupBox24, false);
        LabelAuto->setText(kAutonomousNoSim);
    } else {
        ModeByte = m_noSimUntickKeepsOnlyAutonomous ? kModeAutonomous
                                                     : quint8((ModeByte & ~kModeNoSimCard) | kModeAutonomous);
        showEnabled(GroupBox24, true);
        LabelAuto->setText(kAutonomous);
    }
    repaint();
}

void PanelMainForm::rgTchWgdClick()
{
    char &reader = DeviceConfig.data()[layout().readerInterfaceOffset];
    if (rgTchWgd->itemIndex() == 1)
        reader = char(quint8(reader) | 0x01);
    else
        reader = char(quint8(reader) & 0xfe);
}

void PanelMainForm::LabelMACClick()
{
    Memo(QStringLiteral("Получение MAC адреса"));
    if (!OpenComPort())
        return;
    QString text;
    Exchange->ReadMacAddress(text);
    if (text != AdapterExchange::kNoMacAddress)
        LabelMAC->setText(text);
}

void PanelMainForm::ButtonKEYClick()
{
    const QString key = EditKEY->text();
    if (key.size() != 6) {
        vcl::showMessage(QStringLiteral("Длинна ключа шифрования - 6 символов"), this);
        return;
    }
    if (OpenComPort())
        Exchange->WriteEncryptionKey(key);
}

void PanelMainForm::Button5Click()
{
    if (OpenComPort())
        Exchange->WriteProtectedKeysCode(codeKEY->text());
}

// ------------------------------------------------ keys, phones

void PanelMainForm::FillKeysGrid()
{
    StringGridKeys->setUpdatesEnabled(false);
    StringGridKeys->clearRows();
    for (const sentrel::KeyGridRow &row : sentrel::KeyTable::FillKeysGrid(DeviceConfig, m_editions.keys)) {
        StringGridKeys->appendRow({row.number, row.kind, row.zone});
        if (row.colour >= 0) {
            const sentrel::KeyColour &c = sentrel::KeyTable::kDuplicateColours[row.colour];
            StringGridKeys->setRowColour(StringGridKeys->rowCount() - 2, QColor(c.red, c.green, c.blue));
        }
    }
    StringGridKeys->setUpdatesEnabled(true);
}

void PanelMainForm::FillPhonesGrid()
{
    StringGrid2->clearRows();
    for (const sentrel::PhoneGridRow &row : sentrel::PhoneTable::FillPhonesGrid(DeviceConfig, m_editions.phones))
        StringGrid2->appendRow({row.number, row.letters});
}

void PanelMainForm::ShowKeyEntryPanel()
{
    GroupBox9->hide();
    GroupBox13->show();
    ComboBoxKeyZones->setEnabled(true);
    RadioButtonNewKeyHost->setChecked(true);
}

void PanelMainForm::ShowKeyListPanel()
{
    GroupBox9->show();
    GroupBox13->hide();
}

void PanelMainForm::KeyButtonCloseClick()
{
    ShowKeyListPanel();
}

void PanelMainForm::ShowKeyAdded(const QString &message)
{
    vcl::showMessage(message, this);
    FillKeysGrid();
    ShowKeyListPanel();
}

bool PanelMainForm::CurrentKeyRow(QString *number, QString *kind) const
{
    const int row = StringGridKeys->row();
    *number = StringGridKeys->cells(0, row);
    *kind = StringGridKeys->cells(1, row);
    return !number->isEmpty();
}

