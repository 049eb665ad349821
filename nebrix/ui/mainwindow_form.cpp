#include "nebrix/ui/mainwindow_form.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QImage>
#include <QMainWindow>
#include <QSpacerItem>

#include "nebrix/resources/nebrix_resources.h"

namespace {

QLabel *makeLabel(QWidget *parent, const char *name, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setAlignment(alignment);
    return l;
}

QLabel *caption(QWidget *parent, const char *name)
{
    return makeLabel(parent, name, Qt::AlignRight | Qt::AlignVCenter);
}

QLabel *sectionTitle(QWidget *parent, const char *name)
{
    QLabel *l = makeLabel(parent, name, Qt::AlignCenter);
    l->setMinimumHeight(28);
    l->setMaximumHeight(28);
    return l;
}

QLabel *picture(QWidget *parent, const char *name, const QString &path, int margin)
{
    QLabel *l = makeLabel(parent, name, Qt::AlignCenter);
    l->setPixmap(QPixmap(path));
    l->setScaledContents(true);
    l->setMargin(margin);
    return l;
}

// The rows of a picture that draw something, without its clear top and bottom.
QPixmap drawnRows(const QPixmap &pixmap)
{
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    int top = image.height();
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) != 0) {
                top = qMin(top, y);
                bottom = y;
                break;
            }
        }
    }
    return bottom < top ? pixmap : pixmap.copy(0, top, pixmap.width(), bottom - top + 1);
}

QFrame *makeFrame(QWidget *parent, const char *name, bool styled = true)
{
    auto *f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    if (styled) {
        f->setFrameShape(QFrame::StyledPanel);
        f->setFrameShadow(QFrame::Raised);
    }
    return f;
}

QPushButton *makeButton(QWidget *parent, const char *name)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// Two-line buttons of the pages: 200 wide as designed, taller where the font needs it.
QPushButton *pageButton(QWidget *parent, const char *name, int height)
{
    QPushButton *b = makeButton(parent, name);
    b->setMinimumSize(200, height);
    b->setMaximumHeight(height);
    return b;
}

QSpacerItem *hSpacer()
{
    return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

QSpacerItem *vSpacer()
{
    return new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding);
}

QGridLayout *grid(QWidget *parent, const char *name)
{
    auto *g = new QGridLayout(parent);
    g->setObjectName(QLatin1String(name));
    return g;
}

QPushButton *switchButton(QWidget *parent, const char *name)
{
    QPushButton *b = makeButton(parent, name);
    b->setCheckable(true);
    b->setChecked(false);
    b->setMinimumSize(100, 27);
    b->setMaximumWidth(100);
    return b;
}

QComboBox *optionBox(QWidget *parent, const char *name)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setFocusPolicy(Qt::NoFocus);
    return c;
}

} // namespace

void Ui_MainWindow::setupUi(QMainWindow *MainWindow)
{
    initNebrixResources();
    if (MainWindow->objectName().isEmpty())
        MainWindow->setObjectName(QStringLiteral("MainWindow"));
    MainWindow->resize(1262, 799);
    MainWindow->setMinimumSize(1024, 600);
    MainWindow->setFont(QFont(QStringLiteral("Calibri"), 12));

    centralWidget = new QWidget(MainWindow);
    centralWidget->setObjectName(QStringLiteral("centralWidget"));
    gridLayout_11 = grid(centralWidget, "gridLayout_11");
    gridLayout_11->setSpacing(6);
    gridLayout_11->setContentsMargins(9, -1, -1, 0);

    // Side panel.
    frame_PortInfo = makeFrame(centralWidget, "frame_PortInfo");
    frame_PortInfo->setFixedWidth(252);
    verticalLayout = new QVBoxLayout(frame_PortInfo);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    label_Utility_On = makeLabel(frame_PortInfo, "label_Utility_On", Qt::AlignCenter);
    label_Utility_On->setMinimumSize(250, 20);
    label_Utility_On->setMaximumWidth(250);
    deviceErrorBrowser = new QTextBrowser(frame_PortInfo);
    deviceErrorBrowser->setObjectName(QStringLiteral("deviceErrorBrowser"));
    deviceErrorBrowser->setFixedSize(250, 105);
    F_SettingPort = makeFrame(frame_PortInfo, "F_SettingPort");
    F_SettingPort->setFixedSize(250, 66);
    gridLayout_26 = grid(F_SettingPort, "gridLayout_26");
    title_port = caption(F_SettingPort, "title_port");
    title_port->setMaximumWidth(60);
    comboBoxPorts = optionBox(F_SettingPort, "comboBoxPorts");
    comboBoxPorts->setEditable(true);
    comboBoxPorts->setAcceptDrops(false);
    labelStatePort = makeLabel(F_SettingPort, "labelStatePort", Qt::AlignCenter);
    gridLayout_26->addWidget(title_port, 0, 0);
    gridLayout_26->addWidget(comboBoxPorts, 0, 1);
    gridLayout_26->addWidget(labelStatePort, 1, 0, 1, 2);
    verticalLayout->addItem(vSpacer());
    verticalLayout->addWidget(label_Utility_On);
    verticalLayout->addWidget(deviceErrorBrowser);
    verticalLayout->addWidget(F_SettingPort);
    verticalLayout->addItem(vSpacer());

    label_20 = makeLabel(centralWidget, "label_20", Qt::AlignCenter);
    label_20->setPixmap(QPixmap(QStringLiteral(":/icons/logo.jpg")));
    label_20->setMaximumWidth(272);

    // Clocks.
    F_Time = makeFrame(centralWidget, "F_Time");
    // 443 to 463 wide at the design font; wider where the font needs it.
    F_Time->setMinimumWidth(443);
    F_Time->setMinimumHeight(66);
    horizontalLayout_3 = new QHBoxLayout(F_Time);
    horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
    horizontalLayout_3->setContentsMargins(0, 0, 0, 0);
    gridLayout = new QGridLayout();
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(10);
    gridLayout->setContentsMargins(3, 3, 3, 3);
    label_3 = makeLabel(F_Time, "label_3");
    labelSystemTime = makeLabel(F_Time, "labelSystemTime");
    label_4 = makeLabel(F_Time, "label_4");
    labelDeviceTime = makeLabel(F_Time, "labelDeviceTime");
    pushButtonSetDeviceTime = makeButton(F_Time, "pushButtonSetDeviceTime");
    gridLayout->addWidget(label_3, 0, 0);
    gridLayout->addWidget(labelSystemTime, 0, 1);
    gridLayout->addWidget(label_4, 1, 0);
    gridLayout->addWidget(labelDeviceTime, 1, 1);
    gridLayout->addWidget(pushButtonSetDeviceTime, 0, 2, 2, 1);
    horizontalLayout_3->addLayout(gridLayout);

    tabWidget = new QTabWidget(centralWidget);
    tabWidget->setObjectName(QStringLiteral("tabWidget"));
    tabWidget->setMinimumWidth(1010);
    tabWidget->setFocusPolicy(Qt::NoFocus);

    gridLayout_11->addItem(hSpacer(), 0, 0);
    gridLayout_11->addWidget(frame_PortInfo, 0, 1);
    gridLayout_11->addItem(hSpacer(), 0, 2);
    gridLayout_11->addWidget(label_20, 0, 3);
    gridLayout_11->addItem(hSpacer(), 0, 4);
    gridLayout_11->addWidget(F_Time, 0, 5);
    gridLayout_11->addItem(hSpacer(), 0, 6);
    gridLayout_11->addWidget(tabWidget, 1, 1, 1, 5);

    // ---- Configuration page ----
    tab = new QWidget();
    tab->setObjectName(QStringLiteral("tab"));
    gridLayout_10 = grid(tab, "gridLayout_10");
    gridLayout_10->setSpacing(6);
    gridLayout_10->setContentsMargins(-1, -1, -1, 0);
    scrollArea_Configuration = new QScrollArea(tab);
    scrollArea_Configuration->setObjectName(QStringLiteral("scrollArea_Configuration"));
    scrollArea_Configuration->setWidgetResizable(true);
    scrollArea_ConfigurationContents = new QWidget();
    scrollArea_ConfigurationContents->setObjectName(QStringLiteral("scrollArea_ConfigurationContents"));
    gridLayout_12 = grid(scrollArea_ConfigurationContents, "gridLayout_12");
    gridLayout_12->setSpacing(0);
    gridLayout_12->setContentsMargins(0, 0, 0, 0);

    // Control board panel.
    frame = makeFrame(scrollArea_ConfigurationContents, "frame");
    frame->setFixedSize(484, 200);
    verticalLayout_4 = new QVBoxLayout(frame);
    verticalLayout_4->setObjectName(QStringLiteral("verticalLayout_4"));
    verticalLayout_4->setContentsMargins(-1, -1, -1, 5);
    label_5 = sectionTitle(frame, "label_5");
    Frame_ControlBoard = makeFrame(frame, "Frame_ControlBoard");
    verticalLayout_3 = new QVBoxLayout(Frame_ControlBoard);
    verticalLayout_3->setObjectName(QStringLiteral("verticalLayout_3"));
    gridLayout_2 = new QGridLayout();
    gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
    gridLayout_2->setHorizontalSpacing(10);
    gridLayout_2->setVerticalSpacing(0);
    gridLayout_2->setContentsMargins(10, -1, -1, -1);
    label_26 = caption(Frame_ControlBoard, "label_26");
    labelNameDevice = makeLabel(Frame_ControlBoard, "labelNameDevice");
    label_6 = caption(Frame_ControlBoard, "label_6");
    labelVersionHardware = makeLabel(Frame_ControlBoard, "labelVersionHardware");
    label_32 = caption(Frame_ControlBoard, "label_32");
    labelVersionFirmware = makeLabel(Frame_ControlBoard, "labelVersionFirmware");
    label_7 = caption(Frame_ControlBoard, "label_7");
    labelControlProductDate = makeLabel(Frame_ControlBoard, "labelControlProductDate");
    label_8 = caption(Frame_ControlBoard, "label_8");
    labelControlSerNumber = makeLabel(Frame_ControlBoard, "labelControlSerNumber");
    label_U1 = caption(Frame_ControlBoard, "label_U1");
    labelWorkingDevice = makeLabel(Frame_ControlBoard, "labelWorkingDevice");
    label_U2 = caption(Frame_ControlBoard, "label_U2");
    labelWorkingPump = makeLabel(Frame_ControlBoard, "labelWorkingPump");
    label_U3 = caption(Frame_ControlBoard, "label_U3");
    labelCountRun = makeLabel(Frame_ControlBoard, "labelCountRun");
    gridLayout_2->addWidget(label_26, 1, 0);
    gridLayout_2->addWidget(labelNameDevice, 1, 1, 1, 3);
    gridLayout_2->addWidget(label_6, 2, 0);
    gridLayout_2->addWidget(labelVersionHardware, 2, 1);
    gridLayout_2->addWidget(label_32, 2, 2);
    gridLayout_2->addWidget(labelVersionFirmware, 2, 3);
    gridLayout_2->addWidget(label_7, 3, 0);
    gridLayout_2->addWidget(labelControlProductDate, 3, 1);
    gridLayout_2->addWidget(label_8, 3, 2);
    gridLayout_2->addWidget(labelControlSerNumber, 3, 3);
    gridLayout_2->addWidget(label_U1, 4, 0, 1, 2);
    gridLayout_2->addWidget(labelWorkingDevice, 4, 2, 1, 2);
    gridLayout_2->addWidget(label_U2, 5, 0, 1, 2);
    gridLayout_2->addWidget(labelWorkingPump, 5, 2, 1, 2);
    gridLayout_2->addWidget(label_U3, 6, 0, 1, 2);
    gridLayout_2->addWidget(labelCountRun, 6, 2, 1, 2);
    verticalLayout_3->addLayout(gridLayout_2);
    verticalLayout_4->addWidget(label_5);
    verticalLayout_4->addWidget(Frame_ControlBoard);

    // Container panel.
    frame_2 = makeFrame(scrollArea_ConfigurationContents, "frame_2");
    frame_2->setFixedSize(484, 200);
    verticalLayout_5 = new QVBoxLayout(frame_2);
    verticalLayout_5->setObjectName(QStringLiteral("verticalLayout_5"));
    verticalLayout_5->setSpacing(6);
    verticalLayout_5->setContentsMargins(4, -1, -1, -1);
    label_9 = sectionTitle(frame_2, "label_9");
    Frame_ConsumableMaterial = makeFrame(frame_2, "Frame_ConsumableMaterial");
    verticalLayout_6 = new QVBoxLayout(Frame_ConsumableMaterial);
    verticalLayout_6->setObjectName(QStringLiteral("verticalLayout_6"));
    gridLayout_3 = new QGridLayout();
    gridLayout_3->setObjectName(QStringLiteral("gridLayout_3"));
    gridLayout_3->setHorizontalSpacing(10);
    gridLayout_3->setVerticalSpacing(0);
    gridLayout_3->setContentsMargins(10, -1, -1, -1);
    label_11 = caption(Frame_ConsumableMaterial, "label_11");
    labelCodeLiquid = makeLabel(Frame_ConsumableMaterial, "labelCodeLiquid");
    label_13 = caption(Frame_ConsumableMaterial, "label_13");
    labelSizeBottle = makeLabel(Frame_ConsumableMaterial, "labelSizeBottle");
    label_14 = caption(Frame_ConsumableMaterial, "label_14");
    label_14->setWordWrap(false);
    labelUsedLiquid = makeLabel(Frame_ConsumableMaterial, "labelUsedLiquid");
    label_10 = caption(Frame_ConsumableMaterial, "label_10");
    labelConsumProductDate = makeLabel(Frame_ConsumableMaterial, "labelConsumProductDate");
    label_12 = caption(Frame_ConsumableMaterial, "label_12");
    labelConsumSerNumber = makeLabel(Frame_ConsumableMaterial, "labelConsumSerNumber");
    gridLayout_3->addWidget(label_11, 0, 0, 1, 2);
    gridLayout_3->addWidget(labelCodeLiquid, 0, 2, 1, 2);
    gridLayout_3->addWidget(label_13, 2, 0);
    gridLayout_3->addWidget(labelSizeBottle, 2, 1);
    gridLayout_3->addWidget(label_14, 2, 2);
    gridLayout_3->addWidget(labelUsedLiquid, 2, 3);
    gridLayout_3->addWidget(label_10, 5, 0);
    gridLayout_3->addWidget(labelConsumProductDate, 5, 1);
    gridLayout_3->addWidget(label_12, 5, 2);
    gridLayout_3->addWidget(labelConsumSerNumber, 5, 3);
    verticalLayout_6->addLayout(gridLayout_3);
    verticalLayout_5->addWidget(label_9);
    verticalLayout_5->addWidget(Frame_ConsumableMaterial);

    // DIP switches.
    F_DIPs = makeFrame(scrollArea_ConfigurationContents, "F_DIPs");
    F_DIPs->setMaximumHeight(194);
    gridLayout_22 = grid(F_DIPs, "gridLayout_22");
    title_DIP = sectionTitle(F_DIPs, "title_DIP");
    F_VisualDIP = makeFrame(F_DIPs, "F_VisualDIP", false);
    F_VisualDIP->setFixedSize(300, 82);
    gridLayout_20 = grid(F_VisualDIP, "gridLayout_20");
    gridLayout_20->setContentsMargins(2, 2, 2, 2);
    gridLayout_20->setVerticalSpacing(0);
    label_22 = makeLabel(F_VisualDIP, "label_22", Qt::AlignCenter);
    label_22->setFont(QFont(QStringLiteral("Calibri"), 11));
    gridLayout_20->addWidget(label_22, 0, 1);
    QLabel **switches[] = {&label_DIP_T1, &label_DIP_T2, &label_DIP_T3,
                           &label_DIP_TURBO, &label_DIP_ECO, &label_DIP_MUTE};
    const char *switchNames[] = {"label_DIP_T1", "label_DIP_T2", "label_DIP_T3",
                                 "label_DIP_TURBO", "label_DIP_ECO", "label_DIP_MUTE"};
    QLabel **numbers[] = {&title_1, &title_2, &title_3, &title_4, &title_5, &title_6};
    const char *numberNames[] = {"title_1", "title_2", "title_3", "title_4", "title_5", "title_6"};
    QFont bold = MainWindow->font();
    bold.setBold(true);
    for (int i = 0; i < 6; ++i) {
        *switches[i] = picture(F_VisualDIP, switchNames[i], QStringLiteral(":/icons/ON.png"), 2);
        gridLayout_20->addWidget(*switches[i], 1, i + 1);
        *numbers[i] = makeLabel(F_VisualDIP, numberNames[i], Qt::AlignHCenter | Qt::AlignTop);
        (*numbers[i])->setFont(bold);
        gridLayout_20->addWidget(*numbers[i], 2, i + 1);
    }
    label_Dip_change = makeLabel(F_DIPs, "label_Dip_change", Qt::AlignCenter);
    label_Dip_change->setWordWrap(true);
    frame_4 = makeFrame(F_DIPs, "frame_4", false);
    frame_4->setMinimumHeight(17);
    gridLayout_25 = grid(frame_4, "gridLayout_25");
    gridLayout_25->setContentsMargins(2, 0, 2, 0);
    QLabel **names[] = {&title_T1, &title_T2, &title_T3, &title_TURBO, &title_ECO, &title_MUTE};
    const char *nameNames[] = {"title_T1", "title_T2", "title_T3", "title_TURBO", "title_ECO", "title_MUTE"};
    for (int i = 0; i < 6; ++i) {
        *names[i] = makeLabel(frame_4, nameNames[i], Qt::AlignHCenter | Qt::AlignTop);
        (*names[i])->setFont(bold);
        gridLayout_25->addWidget(*names[i], 0, i);
    }
    pushButtonUpdateDIP = makeButton(F_DIPs, "pushButtonUpdateDIP");
    F_CONVERT_DIP = makeFrame(F_DIPs, "F_CONVERT_DIP", false);
    F_CONVERT_DIP->setMinimumSize(560, 42);
    // The design's (166, -28), 141 x 71, margin -2, hides the brace's tip
    // above the frame: the picture's drawn rows fill the 43 rows the design
    // leaves seen instead, the brace's ends where they were.
    label_brace = picture(F_CONVERT_DIP, "label_brace", QString(), 0);
    label_brace->setPixmap(drawnRows(QPixmap(QStringLiteral(":/icons/Convert.png"))));
    label_brace->setGeometry(QRect(164, 0, 145, 43));
    label_ConvertDIP = makeLabel(F_CONVERT_DIP, "label_ConvertDIP", Qt::AlignCenter);
    label_ConvertDIP->setGeometry(QRect(69, 20, 491, 20));
    label_ConvertDIP->setWordWrap(true);
    gridLayout_22->addWidget(title_DIP, 0, 0, 1, 5);
    gridLayout_22->addItem(vSpacer(), 1, 1);
    gridLayout_22->addWidget(F_VisualDIP, 2, 2);
    gridLayout_22->addWidget(label_Dip_change, 2, 3);
    gridLayout_22->addWidget(frame_4, 3, 2);
    gridLayout_22->addWidget(pushButtonUpdateDIP, 3, 3);
    gridLayout_22->addItem(hSpacer(), 4, 0);
    gridLayout_22->addWidget(F_CONVERT_DIP, 4, 1, 1, 3);
    gridLayout_22->addItem(hSpacer(), 4, 4);

    // Device configuration.
    frame_11 = makeFrame(scrollArea_ConfigurationContents, "frame_11");
    frame_11->setMinimumHeight(250);
    frame_11->setMaximumHeight(250);
    gridLayout_21 = grid(frame_11, "gridLayout_21");
    title_ConfigDevice = sectionTitle(frame_11, "title_ConfigDevice");
    F_ConfigDevice = makeFrame(frame_11, "F_ConfigDevice");
    gridLayout_5 = grid(F_ConfigDevice, "gridLayout_5");
    gridLayout_5->setContentsMargins(4, 2, 4, 2);
    gridLayout_5->setVerticalSpacing(2);
    frame_3 = makeFrame(F_ConfigDevice, "frame_3", false);
    frame_3->setMinimumWidth(720);
    gridLayout_4 = grid(frame_3, "gridLayout_4");
    gridLayout_4->setContentsMargins(2, 2, 2, 2);
    gridLayout_4->setVerticalSpacing(2);
    gridLayout_4->setColumnStretch(0, 1);
    label_16 = caption(frame_3, "label_16");
    label_16->setMinimumWidth(295);
    labelTimeChangedConfig = makeLabel(frame_3, "labelTimeChangedConfig");
    labelTimeChangedConfig->setMinimumHeight(27);
    labelTimeChangedConfig->setWordWrap(true);
    frameDuration = makeFrame(frame_3, "frameDuration", false);
    frameDuration->setFixedHeight(38);
    gridLayout_30 = grid(frameDuration, "gridLayout_30");
    gridLayout_30->setContentsMargins(0, 0, 0, 0);
    label_17 = caption(frameDuration, "label_17");
    label_17->setMinimumWidth(295);
    label_17->setWordWrap(false);
    comboBoxDuration = optionBox(frameDuration, "comboBoxDuration");
    comboBoxDuration->setFixedSize(201, 25);
    comboBoxDuration->setEditable(false);
    spinBoxDuration = new QSpinBox(frameDuration);
    spinBoxDuration->setObjectName(QStringLiteral("spinBoxDuration"));
    spinBoxDuration->setFixedWidth(80);
    spinBoxDuration->setAlignment(Qt::AlignCenter);
    spinBoxDuration->setFocusPolicy(Qt::NoFocus);
    spinBoxDuration->setRange(0, 999999999);
    spinBoxDuration->setValue(10);
    spinBoxDuration->setWrapping(false);
    spinBoxDuration->setAccelerated(false);
    spinBoxDuration->setKeyboardTracking(true);
    spinBoxDuration->setGroupSeparatorShown(false);
    gridLayout_30->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), 0, 5);
    gridLayout_30->addItem(new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), 0, 3);
    gridLayout_30->addWidget(label_17, 1, 0);
    gridLayout_30->addItem(new QSpacerItem(10, 20, QSizePolicy::Fixed, QSizePolicy::Minimum), 1, 1);
    gridLayout_30->addWidget(comboBoxDuration, 1, 2);
    gridLayout_30->addWidget(spinBoxDuration, 1, 5);
    labelSecConvert = makeLabel(frame_3, "labelSecConvert", Qt::AlignCenter);
    labelSecConvert->setFixedWidth(124);
    label_18 = caption(frame_3, "label_18");
    label_18->setMinimumWidth(295);
    comboBoxOutput = optionBox(frame_3, "comboBoxOutput");
    label_U4 = caption(frame_3, "label_U4");
    spinMinTimeAlarm = new QSpinBox(frame_3);
    spinMinTimeAlarm->setObjectName(QStringLiteral("spinMinTimeAlarm"));
    spinMinTimeAlarm->setFixedWidth(80);
    spinMinTimeAlarm->setAlignment(Qt::AlignCenter);
    spinMinTimeAlarm->setRange(1, 15);
    spinMinTimeAlarm->setValue(15);
    label_U7 = makeLabel(frame_3, "label_U7");
    label_U5 = caption(frame_3, "label_U5");
    comboBoxRelay1 = optionBox(frame_3, "comboBoxRelay1");
    label_U6 = caption(frame_3, "label_U6");
    comboBoxRelay2 = optionBox(frame_3, "comboBoxRelay2");
    gridLayout_4->addWidget(label_16, 1, 0);
    gridLayout_4->addWidget(labelTimeChangedConfig, 1, 1, 1, 2);
    gridLayout_4->addWidget(frameDuration, 2, 0, 1, 3);
    gridLayout_4->addWidget(labelSecConvert, 2, 3);
    gridLayout_4->addWidget(label_18, 3, 0);
    gridLayout_4->addWidget(comboBoxOutput, 3, 1, 1, 2);
    gridLayout_4->addWidget(label_U4, 4, 0);
    gridLayout_4->addWidget(spinMinTimeAlarm, 4, 1);
    gridLayout_4->addWidget(label_U7, 4, 2);
    gridLayout_4->addWidget(label_U5, 5, 0);
    gridLayout_4->addWidget(comboBoxRelay1, 5, 1, 1, 2);
    gridLayout_4->addWidget(label_U6, 6, 0);
    gridLayout_4->addWidget(comboBoxRelay2, 6, 1, 1, 2);

    frameManualDIP = makeFrame(F_ConfigDevice, "frameManualDIP", false);
    frameManualDIP->setMaximumWidth(220);
    gridLayout_19 = grid(frameManualDIP, "gridLayout_19");
    gridLayout_19->setContentsMargins(2, 2, 2, 2);
    gridLayout_19->setVerticalSpacing(3);
    label_U8 = caption(frameManualDIP, "label_U8");
    label_U8->setMinimumWidth(90);
    pushButtonEnableTT = switchButton(frameManualDIP, "pushButtonEnableTT");
    label_Turbo = caption(frameManualDIP, "label_Turbo");
    label_Turbo->setMinimumWidth(80);
    pushButtonTurbo = switchButton(frameManualDIP, "pushButtonTurbo");
    label_ECO = caption(frameManualDIP, "label_ECO");
    label_ECO->setMinimumWidth(80);
    pushButtonECO = switchButton(frameManualDIP, "pushButtonECO");
    label_Mute = caption(frameManualDIP, "label_Mute");
    label_Mute->setMinimumWidth(80);
    pushButtonMute = switchButton(frameManualDIP, "pushButtonMute");
    gridLayout_19->addWidget(label_U8, 0, 0);
    gridLayout_19->addWidget(pushButtonEnableTT, 0, 1);
    gridLayout_19->addWidget(label_Turbo, 1, 0);
    gridLayout_19->addWidget(pushButtonTurbo, 1, 1);
    gridLayout_19->addWidget(label_ECO, 2, 0);
    gridLayout_19->addWidget(pushButtonECO, 2, 1);
    gridLayout_19->addWidget(label_Mute, 3, 0);
    gridLayout_19->addWidget(pushButtonMute, 3, 1);

    frame_button = makeFrame(F_ConfigDevice, "frame_button", false);
    frame_button->setFixedHeight(48);
    gridLayout_31 = grid(frame_button, "gridLayout_31");
    gridLayout_31->setContentsMargins(0, 0, 0, 0);
    pushButtonDefault = makeButton(frame_button, "pushButtonDefault");
    pushButtonDefault->setMinimumSize(200, 42);
    pushButtonDefault->setMaximumHeight(46);
    gridLayout_31->addWidget(pushButtonDefault, 0, 0);
    gridLayout_5->addWidget(frame_3, 0, 0);
    gridLayout_5->addWidget(frameManualDIP, 0, 1);
    gridLayout_5->addWidget(frame_button, 1, 0, 1, 2);
    gridLayout_21->addWidget(title_ConfigDevice, 0, 0, 1, 2);
    gridLayout_21->addWidget(F_ConfigDevice, 1, 0, 1, 2);

    // Firmware.
    frame_8 = makeFrame(scrollArea_ConfigurationContents, "frame_8");
    frame_8->setFixedHeight(131);
    verticalLayout_20 = new QVBoxLayout(frame_8);
    verticalLayout_20->setObjectName(QStringLiteral("verticalLayout_20"));
    label_30 = sectionTitle(frame_8, "label_30");
    Frame_Firmware = makeFrame(frame_8, "Frame_Firmware");
    horizontalLayout_5 = new QHBoxLayout(Frame_Firmware);
    horizontalLayout_5->setObjectName(QStringLiteral("horizontalLayout_5"));
    lineEditFirmwareName = new QLineEdit(Frame_Firmware);
    lineEditFirmwareName->setObjectName(QStringLiteral("lineEditFirmwareName"));
    lineEditFirmwareName->setEnabled(false);
    ButtonLoadFirmware = makeButton(Frame_Firmware, "ButtonLoadFirmware");
    ButtonLoadFirmware->setEnabled(false);
    ButtonSelectFirmware = makeButton(Frame_Firmware, "ButtonSelectFirmware");
    ButtonSelectFirmware->setAutoDefault(false);
    ButtonSelectFirmware->setFlat(false);
    horizontalLayout_5->addWidget(lineEditFirmwareName);
    horizontalLayout_5->addWidget(ButtonLoadFirmware);
    horizontalLayout_5->addWidget(ButtonSelectFirmware);
    verticalLayout_20->addWidget(label_30);
    verticalLayout_20->addWidget(Frame_Firmware);

    gridLayout_12->addItem(hSpacer(), 0, 0);
    gridLayout_12->addWidget(frame, 0, 1);
    gridLayout_12->addWidget(frame_2, 0, 2);
    gridLayout_12->addItem(hSpacer(), 0, 3);
    gridLayout_12->addWidget(F_DIPs, 2, 1, 1, 2);
    gridLayout_12->addWidget(frame_11, 3, 1, 1, 2);
    gridLayout_12->addWidget(frame_8, 4, 1, 1, 2);
    scrollArea_Configuration->setWidget(scrollArea_ConfigurationContents);

    F_READ_BUTTON_1 = makeFrame(tab, "F_READ_BUTTON_1", false);
    F_READ_BUTTON_1->setFixedHeight(55);
    gridLayout_9 = grid(F_READ_BUTTON_1, "gridLayout_9");
    gridLayout_9->setHorizontalSpacing(5);
    gridLayout_9->setVerticalSpacing(0);
    gridLayout_9->setContentsMargins(0, 0, 0, 0);
    pushButtonReadConfig = pageButton(F_READ_BUTTON_1, "pushButtonReadConfig", 45);
    pushButtonReadConfig->setFocusPolicy(Qt::StrongFocus);
    pushButtonReadConfig->setAutoDefault(false);
    pushButtonReadConfig->setDefault(false);
    pushButtonWriteConfig = pageButton(F_READ_BUTTON_1, "pushButtonWriteConfig", 45);
    pushButtonWriteConfig->setFocusPolicy(Qt::StrongFocus);
    gridLayout_9->addItem(hSpacer(), 0, 0);
    gridLayout_9->addWidget(pushButtonReadConfig, 0, 1);
    gridLayout_9->addWidget(pushButtonWriteConfig, 0, 2);
    gridLayout_9->addItem(hSpacer(), 0, 3);
    gridLayout_9->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 1);
    gridLayout_10->addWidget(scrollArea_Configuration, 1, 0, 1, 2);
    gridLayout_10->addWidget(F_READ_BUTTON_1, 2, 0, 1, 2);
    tabWidget->addTab(tab, QString());

    // ---- Timetable page ----
    tab_2 = new QWidget();
    tab_2->setObjectName(QStringLiteral("tab_2"));
    gridLayout_16 = grid(tab_2, "gridLayout_16");
    gridLayout_16->setSpacing(6);
    gridLayout_16->setContentsMargins(-1, -1, -1, 0);
    F_TimeTable = makeFrame(tab_2, "F_TimeTable");
    F_TimeTable->setMinimumWidth(736);
    F_TimeTable->setMaximumWidth(978);
    gridLayout_29 = grid(F_TimeTable, "gridLayout_29");
    gridLayout_29->setSpacing(6);
    gridLayout_29->setContentsMargins(-1, -1, -1, 0);
    label_24 = sectionTitle(F_TimeTable, "label_24");
    Frame_TimeTable = makeFrame(F_TimeTable, "Frame_TimeTable");
    gridLayout_24 = grid(Frame_TimeTable, "gridLayout_24");
    gridLayout_24->setSpacing(1);
    gridLayout_24->setContentsMargins(11, 11, 11, 11);
    struct Caption { QLabel **label; const char *name; int width; };
    const Caption captions[] = {{&label_34, "label_34", 30},  {&label_2, "label_2", 200},
                                {&label, "label", 90},        {&label_15, "label_15", 91},
                                {&label_23, "label_23", 166}, {&label_25, "label_25", 106},
                                {&label_27, "label_27", 107}};
    for (int i = 0; i < 7; ++i) {
        *captions[i].label = makeLabel(Frame_TimeTable, captions[i].name, Qt::AlignCenter);
        (*captions[i].label)->setFixedWidth(captions[i].width);
        (*captions[i].label)->setWordWrap(true);
        gridLayout_24->addWidget(*captions[i].label, 0, i);
    }
    gridLayout_24->addItem(hSpacer(), 0, 7);
    pushButtonAddBlockTime = makeButton(Frame_TimeTable, "pushButtonAddBlockTime");
    pushButtonAddBlockTime->setFixedWidth(123);
    gridLayout_24->addWidget(pushButtonAddBlockTime, 0, 8);
    scrollArea_TimeTable = new QScrollArea(Frame_TimeTable);
    scrollArea_TimeTable->setObjectName(QStringLiteral("scrollArea_TimeTable"));
    scrollArea_TimeTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scrollArea_TimeTable->setWidgetResizable(true);
    scrollArea_TimeTableContents = new QWidget();
    scrollArea_TimeTableContents->setObjectName(QStringLiteral("scrollArea_TimeTableContents"));
    verticalLayout_13 = new QVBoxLayout(scrollArea_TimeTableContents);
    verticalLayout_13->setObjectName(QStringLiteral("verticalLayout_13"));
    verticalLayout_13->setSpacing(0);
    verticalLayout_13->setContentsMargins(0, -1, 0, -1);
    gridLayout_6 = new QGridLayout();
    gridLayout_6->setObjectName(QStringLiteral("gridLayout_6"));
    gridLayout_6->setHorizontalSpacing(0);
    gridLayout_6->setVerticalSpacing(5);
    verticalLayout_13->addLayout(gridLayout_6);
    verticalLayout_13->addItem(vSpacer());
    scrollArea_TimeTable->setWidget(scrollArea_TimeTableContents);
    gridLayout_24->addWidget(scrollArea_TimeTable, 2, 0, 1, 9);
    frame_7 = makeFrame(Frame_TimeTable, "frame_7");
    gridLayout_32 = grid(frame_7, "gridLayout_32");
    gridLayout_32->setSpacing(0);
    gridLayout_32->setContentsMargins(0, 0, 0, 0);
    pushButtonClearTT = makeButton(frame_7, "pushButtonClearTT");
    pushButtonClearTT->setFixedWidth(200);
    pushButtonClearTT->setIconSize(QSize(22, 22));
    gridLayout_32->addWidget(pushButtonClearTT, 0, 0);
    gridLayout_24->addWidget(frame_7, 3, 0, 1, 9);
    gridLayout_29->addWidget(label_24, 0, 0);
    gridLayout_29->addWidget(Frame_TimeTable, 1, 0, 3, 1);

    F_READ_BUTTON_2 = makeFrame(tab_2, "F_READ_BUTTON_2");
    F_READ_BUTTON_2->setMaximumSize(978, 55);
    gridLayout_7 = grid(F_READ_BUTTON_2, "gridLayout_7");
    gridLayout_7->setHorizontalSpacing(5);
    gridLayout_7->setVerticalSpacing(0);
    gridLayout_7->setContentsMargins(0, 0, 0, 0);
    pushButtonReadTimeTable = pageButton(F_READ_BUTTON_2, "pushButtonReadTimeTable", 45);
    pushButtonWriteTimeTable = pageButton(F_READ_BUTTON_2, "pushButtonWriteTimeTable", 45);
    gridLayout_7->addItem(hSpacer(), 0, 0);
    gridLayout_7->addWidget(pushButtonReadTimeTable, 0, 1);
    gridLayout_7->addWidget(pushButtonWriteTimeTable, 0, 2);
    gridLayout_7->addItem(hSpacer(), 0, 3);
    gridLayout_7->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 1);
    gridLayout_16->addWidget(F_TimeTable, 0, 0);
    gridLayout_16->addWidget(F_READ_BUTTON_2, 1, 0);
    tabWidget->addTab(tab_2, QString());

    // ---- Event-log page ----
    tab_3 = new QWidget();
    tab_3->setObjectName(QStringLiteral("tab_3"));
    gridLayout_15 = grid(tab_3, "gridLayout_15");
    gridLayout_15->setSpacing(6);
    gridLayout_15->setVerticalSpacing(2);
    gridLayout_15->setContentsMargins(-1, -1, -1, 0);
    tableViewLog = new QTableView(tab_3);
    tableViewLog->setObjectName(QStringLiteral("tableViewLog"));
    frame_5 = makeFrame(tab_3, "frame_5");
    frame_5->setFixedHeight(180);
    gridLayout_13 = grid(frame_5, "gridLayout_13");
    gridLayout_13->setSpacing(6);
    gridLayout_13->setVerticalSpacing(4);
    gridLayout_13->setContentsMargins(0, 4, 0, 1);
    F_Filter_Event = makeFrame(frame_5, "F_Filter_Event");
    F_Filter_Event->setMinimumHeight(173);
    gridLayout_17 = grid(F_Filter_Event, "gridLayout_17");
    gridLayout_17->setSpacing(4);
    gridLayout_17->setContentsMargins(0, 0, 9, 0);
    label_19 = makeLabel(F_Filter_Event, "label_19", Qt::AlignCenter);
    label_19->setMaximumHeight(26);
    pushButtonSettingEventFilter = makeButton(F_Filter_Event, "pushButtonSettingEventFilter");
    pushButtonSettingEventFilter->setFixedWidth(140);
    scrollArea_Filter = new QScrollArea(F_Filter_Event);
    scrollArea_Filter->setObjectName(QStringLiteral("scrollArea_Filter"));
    scrollArea_Filter->setWidgetResizable(true);
    scrollArea_FilterContents = new QWidget();
    scrollArea_FilterContents->setObjectName(QStringLiteral("scrollArea_FilterContents"));
    gridLayout_27 = grid(scrollArea_FilterContents, "gridLayout_27");
    gridLayout_27->setSpacing(0);
    gridLayout_27->setContentsMargins(0, 0, 0, 0);
    label_SelectionEvents = makeLabel(scrollArea_FilterContents, "label_SelectionEvents", Qt::AlignLeft | Qt::AlignTop);
    label_SelectionEvents->setWordWrap(true);
    label_NoSelection = makeLabel(scrollArea_FilterContents, "label_NoSelection", Qt::AlignCenter);
    gridLayout_27->addWidget(label_SelectionEvents, 0, 0);
    gridLayout_27->addWidget(label_NoSelection, 1, 0);
    scrollArea_Filter->setWidget(scrollArea_FilterContents);
    gridLayout_17->addWidget(label_19, 0, 1);
    gridLayout_17->addWidget(pushButtonSettingEventFilter, 0, 2);
    gridLayout_17->addWidget(scrollArea_Filter, 1, 0, 2, 3);
    frame_10 = makeFrame(frame_5, "frame_10");
    frame_10->setFixedWidth(200);
    gridLayout_18 = grid(frame_10, "gridLayout_18");
    gridLayout_18->setSpacing(6);
    gridLayout_18->setContentsMargins(-1, 0, -1, 0);
    gridLayout_18->addItem(vSpacer(), 0, 0);
    pushButtonResetFilter = makeButton(frame_10, "pushButtonResetFilter");
    labelFilterStatus = makeLabel(frame_10, "labelFilterStatus", Qt::AlignCenter);
    labelFilterStatus->setMinimumHeight(40);
    labelFilterStatus->setWordWrap(true);
    gridLayout_18->addWidget(pushButtonResetFilter, 2, 0);
    gridLayout_18->addWidget(labelFilterStatus, 3, 0);
    gridLayout_13->addWidget(F_Filter_Event, 2, 0, 2, 1);
    gridLayout_13->addWidget(frame_10, 2, 1);
    F_READ_BUTTON_3 = makeFrame(tab_3, "F_READ_BUTTON_3");
    F_READ_BUTTON_3->setFixedHeight(55);
    gridLayout_8 = grid(F_READ_BUTTON_3, "gridLayout_8");
    gridLayout_8->setHorizontalSpacing(5);
    gridLayout_8->setVerticalSpacing(0);
    gridLayout_8->setContentsMargins(0, 0, 0, 0);
    pushButtonReadLog = pageButton(F_READ_BUTTON_3, "pushButtonReadLog", 45);
    pushButtonSaveLog = pageButton(F_READ_BUTTON_3, "pushButtonSaveLog", 45);
    gridLayout_8->addItem(hSpacer(), 0, 0);
    gridLayout_8->addWidget(pushButtonReadLog, 0, 1);
    gridLayout_8->addWidget(pushButtonSaveLog, 0, 2);
    gridLayout_8->addItem(hSpacer(), 0, 3);
    gridLayout_8->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 1);
    labelRowCountTable = makeLabel(tab_3, "labelRowCountTable");
    labelWarningAllEvents = makeLabel(tab_3, "labelWarningAllEvents", Qt::AlignCenter);
    gridLayout_15->addWidget(frame_5, 0, 1, 1, 3);
    gridLayout_15->addWidget(tableViewLog, 2, 1, 1, 3);
    gridLayout_15->addWidget(labelRowCountTable, 3, 1);
    gridLayout_15->addWidget(labelWarningAllEvents, 3, 3);
    gridLayout_15->addWidget(F_READ_BUTTON_3, 4, 1, 1, 3);
    tabWidget->addTab(tab_3, QString());

    // ---- Packet-logger page ----
    tab_4 = new QWidget();
    tab_4->setObjectName(QStringLiteral("tab_4"));
    gridLayout_14 = grid(tab_4, "gridLayout_14");
    gridLayout_14->setSpacing(6);
    gridLayout_14->setContentsMargins(11, 11, 11, 11);
    pushButtonStopLogger = makeButton(tab_4, "pushButtonStopLogger");
    pushButtonStopLogger->setCheckable(true);
    pushButtonStopLogger->setChecked(false);
    pushButtonStopLogger->setMinimumWidth(130);
    pushButtonClearLogger = makeButton(tab_4, "pushButtonClearLogger");
    pushButtonClearLogger->setMinimumWidth(130);
    tableLogger = new QTableWidget(tab_4);
    tableLogger->setObjectName(QStringLiteral("tableLogger"));
    gridLayout_14->addItem(hSpacer(), 0, 0);
    gridLayout_14->addWidget(pushButtonStopLogger, 0, 1);
    gridLayout_14->addWidget(pushButtonClearLogger, 0, 2);
    gridLayout_14->addItem(hSpacer(), 0, 3);
    gridLayout_14->addWidget(tableLogger, 1, 0, 1, 4);
    tabWidget->addTab(tab_4, QString());

    MainWindow->setCentralWidget(centralWidget);
    menuBar = new QMenuBar(MainWindow);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    menuSelectLanguage = new QMenu(menuBar);
    menuSelectLanguage->setObjectName(QStringLiteral("menuSelectLanguage"));
    menuBar->addAction(menuSelectLanguage->menuAction());
    MainWindow->setMenuBar(menuBar);
    statusBar = new QStatusBar(MainWindow);
    statusBar->setObjectName(QStringLiteral("statusBar"));
    MainWindow->setStatusBar(statusBar);

    tabWidget->setCurrentIndex(0);

    QWidget *chain[] = {tabWidget, pushButtonSetDeviceTime, scrollArea_Configuration, pushButtonTurbo,
                        pushButtonECO, pushButtonMute, pushButtonDefault, lineEditFirmwareName,
                        ButtonLoadFirmware, ButtonSelectFirmware, pushButtonReadConfig, pushButtonWriteConfig,
                        scrollArea_TimeTable, pushButtonAddBlockTime, pushButtonClearTT, pushButtonReadTimeTable,
                        pushButtonWriteTimeTable, pushButtonSettingEventFilter, scrollArea_Filter,
                        pushButtonResetFilter, tableViewLog, pushButtonReadLog, pushButtonSaveLog,
                        pushButtonStopLogger, pushButtonClearLogger, tableLogger};
    for (size_t i = 1; i < sizeof(chain) / sizeof(chain[0]); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);

    retranslateUi(MainWindow);
    QMetaObject::connectSlotsByName(MainWindow);
}

void Ui_MainWindow::retranslateUi(QMainWindow *MainWindow)
{
    MainWindow->setWindowTitle(QCoreApplication::translate("MainWindow", "MainWindow"));
    label_Utility_On->setText(QCoreApplication::translate("MainWindow", "АШС №"));
    title_port->setText(QCoreApplication::translate("MainWindow", "Порт:"));
    labelStatePort->setText(QCoreApplication::translate("MainWindow", "----------"));
    label_3->setText(QCoreApplication::translate("MainWindow", "Системное время:"));
    labelSystemTime->setText(QCoreApplication::translate("MainWindow", "16.08.2019 11:54:00"));
    label_4->setText(QCoreApplication::translate("MainWindow", "Время прибора:"));
    labelDeviceTime->setText(QCoreApplication::translate("MainWindow", "----------"));
    pushButtonSetDeviceTime->setText(QCoreApplication::translate("MainWindow", "Установить"));

    label_5->setText(QCoreApplication::translate("MainWindow", "Плата управления"));
    label_26->setText(QCoreApplication::translate("MainWindow", "Устройство:"));
    labelNameDevice->setText(QCoreApplication::translate("MainWindow", "----------"));
    label_6->setText(QCoreApplication::translate("MainWindow", "Аппаратная версия:"));
    labelVersionHardware->setText(QCoreApplication::translate("MainWindow", "----------"));
    label_32->setText(QCoreApplication::translate("MainWindow", "Версия ПО:"));
    labelVersionFirmware->setText(QCoreApplication::translate("MainWindow", "----------"));
    label_7->setText(QCoreApplication::translate("MainWindow", "Дата производства:"));
    labelControlProductDate->setText(QCoreApplication::translate("MainWindow", "----------"));
    label_8->setText(QCoreApplication::translate("MainWindow", "Серийный номер:"));
    labelControlSerNumber->setText(QCoreApplication::translate("MainWindow", "----------"));
    label_U1->setText(QCoreApplication::translate("MainWindow", "Время наработки прибора:"));
    labelWorkingDevice->setText(QCoreApplication::translate("MainWindow", "----------"));
    label_U2->setText(QCoreApplication::translate("MainWindow", "Время наработки насоса:"));
    labelWorkingPump->setText(QCoreApplication::translate("MainWindow", "----------"));
    label_U3->setText(QCoreApplication::translate("MainWindow", "Количество пусков:"));
    labelCountRun->setText(QCoreApplication::translate("MainWindow", "----------"));

    label_9->setText(QCoreApplication::translate("MainWindow", "Контейнер с жидкостью"));
    label_11->setText(QCoreApplication::translate("MainWindow", "Код жидкости:"));
    labelCodeLiquid->setText(QCoreApplication::translate("MainWindow", "----------"));
    label_13->setText(QCoreApplication::translate("MainWindow", "Полный объем:"));
    labelSizeBottle->setText(QCoreApplication::translate("MainWindow", "----------"));
    label_14->setText(QCoreApplication::translate("MainWindow", "Расчетный остаток:"));
    labelUsedLiquid->setText(QCoreApplication::translate("MainWindow", "----------"));
    label_10->setText(QCoreApplication::translate("MainWindow", "Дата производства:"));
    labelConsumProductDate->setText(QCoreApplication::translate("MainWindow", "----------"));
    label_12->setText(QCoreApplication::translate("MainWindow", "Серийный номер:"));
    labelConsumSerNumber->setText(QCoreApplication::translate("MainWindow", "----------"));

    title_DIP->setText(QCoreApplication::translate("MainWindow", "Текущее положение DIP-переключателей"));
    label_22->setText(QCoreApplication::translate("MainWindow", "O N"));
    const char *numbers[] = {"1", "2", "3", "4", "5", "6"};
    QLabel *numberLabels[] = {title_1, title_2, title_3, title_4, title_5, title_6};
    for (int i = 0; i < 6; ++i)
        numberLabels[i]->setText(QCoreApplication::translate("MainWindow", numbers[i]));
    label_Dip_change->setText(QCoreApplication::translate("MainWindow", "Положение\ndip-переключателей\nизменилось"));
    title_T1->setText(QCoreApplication::translate("MainWindow", "T1"));
    title_T2->setText(QCoreApplication::translate("MainWindow", "T2"));
    title_T3->setText(QCoreApplication::translate("MainWindow", "T3"));
    title_TURBO->setText(QCoreApplication::translate("MainWindow", "TURBO"));
    title_ECO->setText(QCoreApplication::translate("MainWindow", "ECO"));
    title_MUTE->setText(QCoreApplication::translate("MainWindow", "MUTE"));
    pushButtonUpdateDIP->setText(QCoreApplication::translate("MainWindow", "обновить"));
    label_ConvertDIP->setText(QCoreApplication::translate("MainWindow", "Включен режим конфигурирования с ПК"));

    title_ConfigDevice->setText(QCoreApplication::translate("MainWindow", "Конфигурирование прибора недоступно (Установите dip-переключатели \"T1\", "
                                   "\"T2\" и \"T3\" в положение \"OFF\")"));
    label_16->setText(QCoreApplication::translate("MainWindow", "Последнее изменение конфигурации:"));
    labelTimeChangedConfig->setText(QCoreApplication::translate("MainWindow", "----------"));
    label_17->setText(QCoreApplication::translate("MainWindow", "Объем помещения (1м/3м видимость):"));
    spinBoxDuration->setSuffix(QCoreApplication::translate("MainWindow", " сек."));
    label_18->setText(QCoreApplication::translate("MainWindow", "Режим работы оповещения:"));
    label_U4->setText(QCoreApplication::translate("MainWindow", "Минимальное время тревоги в ШС Start:"));
    spinMinTimeAlarm->setSuffix(QCoreApplication::translate("MainWindow", " сек."));
    label_U5->setText(QCoreApplication::translate("MainWindow", "Режим работы реле 1:"));
    label_U6->setText(QCoreApplication::translate("MainWindow", "Режим работы реле 2:"));
    label_U8->setText(QCoreApplication::translate("MainWindow", "Расписание:"));
    pushButtonEnableTT->setText(QCoreApplication::translate("MainWindow", "Выключено"));
    label_Turbo->setText(QCoreApplication::translate("MainWindow", "Turbo:"));
    pushButtonTurbo->setText(QCoreApplication::translate("MainWindow", "Выключено"));
    label_ECO->setText(QCoreApplication::translate("MainWindow", "ECO:"));
    pushButtonECO->setText(QCoreApplication::translate("MainWindow", "Выключено"));
    label_Mute->setText(QCoreApplication::translate("MainWindow", "Mute:"));
    pushButtonMute->setText(QCoreApplication::translate("MainWindow", "Выключено"));
    pushButtonDefault->setText(QCoreApplication::translate("MainWindow", "Сбросить прибор\nдо заводских настроек"));
    label_30->setText(QCoreApplication::translate("MainWindow", "Обновление ПО"));
    ButtonLoadFirmware->setText(QCoreApplication::translate("MainWindow", "Загрузка"));
    ButtonSelectFirmware->setText(QCoreApplication::translate("MainWindow", "Выбор"));
    pushButtonReadConfig->setText(QCoreApplication::translate("MainWindow", "Перечитать конфигурацию\n из прибора"));
    pushButtonWriteConfig->setText(QCoreApplication::translate("MainWindow", "Записать конфигурацию\n в прибор"));

    label_24->setText(QCoreApplication::translate("MainWindow", "Расписание автоматического пуска"));
    label_34->setText(QCoreApplication::translate("MainWindow", "№"));
    label_2->setText(QCoreApplication::translate("MainWindow", "Состояние"));
    label->setText(QCoreApplication::translate("MainWindow", "Начало интервала"));
    label_15->setText(QCoreApplication::translate("MainWindow", "Конец интервала"));
    label_23->setText(QCoreApplication::translate("MainWindow", "Дни недели"));
    label_25->setText(QCoreApplication::translate("MainWindow", "Начало периода"));
    label_27->setText(QCoreApplication::translate("MainWindow", "Конец\n периода"));
    pushButtonAddBlockTime->setText(QCoreApplication::translate("MainWindow", "Добавить"));
    pushButtonClearTT->setText(QCoreApplication::translate("MainWindow", "Очистить расписание"));
    pushButtonReadTimeTable->setText(QCoreApplication::translate("MainWindow", "Перечитать расписание\n из прибора"));
    pushButtonWriteTimeTable->setText(QCoreApplication::translate("MainWindow", "Записать расписание\n в прибор"));

    label_19->setText(QCoreApplication::translate("MainWindow", "Примененные фильтры"));
    pushButtonSettingEventFilter->setText(QCoreApplication::translate("MainWindow", "Настроить"));
    label_SelectionEvents->setText(QCoreApplication::translate("MainWindow", ",,,,,"));
    label_NoSelection->setText(QCoreApplication::translate("MainWindow", "Не задано"));
    pushButtonResetFilter->setText(QCoreApplication::translate("MainWindow", "Сбросить фильтры"));
    labelFilterStatus->setText(QCoreApplication::translate("MainWindow", "TextLabel"));
    labelRowCountTable->setText(QCoreApplication::translate("MainWindow", "TextLabel"));
    labelWarningAllEvents->setText(QCoreApplication::translate("MainWindow", "Включено отображения всех событий"));
    pushButtonReadLog->setText(QCoreApplication::translate("MainWindow", "Перечитать журнал\n событий из прибора"));
    pushButtonSaveLog->setText(QCoreApplication::translate("MainWindow", "Сохранить журнал\nсобытий в файл"));

    pushButtonStopLogger->setText(QCoreApplication::translate("MainWindow", "Остановить"));
    pushButtonClearLogger->setText(QCoreApplication::translate("MainWindow", "Очистить"));

    tabWidget->setTabText(tabWidget->indexOf(tab), QCoreApplication::translate("MainWindow", "Конфигурация"));
    tabWidget->setTabText(tabWidget->indexOf(tab_2), QCoreApplication::translate("MainWindow", "Расписание автоматического пуска"));
    tabWidget->setTabText(tabWidget->indexOf(tab_3), QCoreApplication::translate("MainWindow", "Журнал событий"));
    tabWidget->setTabText(tabWidget->indexOf(tab_4), QCoreApplication::translate("MainWindow", "Логгер пакетов"));
    menuSelectLanguage->setTitle(QCoreApplication::translate("MainWindow", "Выбор языка"));
}
