/*
 * Builds the main window's widget tree, joins it up and gives it its texts. setupUi prepares the
 * window, makes the strip along the top, lets the page builders fill the shared tabWidget, then
 * adds the menu, focus chain, texts and slot connections. The steps pass results to each other
 * through the class's member pointers, which stay null until the builder that sets them has run,
 * so the order of calls matters. retranslateUi follows the same pointers and is therefore valid
 * only once the builders have run; after that it can be called again to apply another language.
 */
#include "nebrix/ui/mainwindow_form.h"

#include <QCoreApplication>
#include <QMainWindow>
#include <QPixmap>

#include "nebrix/resources/nebrix_resources.h"

void Ui_MainWindow::setupUi(QMainWindow *MainWindow)
{
    // Comes before the builders because buildLogo and buildDipPanel load ":/icons" pictures while
    // they run, and a QPixmap whose path is not found is just null, with no error raised.
    initNebrixResources();
    // A name the caller has already given the window is kept; the default is only for an unnamed
    // one.
    if (MainWindow->objectName().isEmpty())
        MainWindow->setObjectName(QStringLiteral("MainWindow"));
    MainWindow->resize(1262, 799);
    MainWindow->setMinimumSize(1024, 600);
    // Set before any child exists and before MainWindow->font() is handed to
    // buildConfigurationPage, which derives the bold switch captions from it. Children without a
    // font of their own inherit this one.
    MainWindow->setFont(QFont(QStringLiteral("Calibri"), 12));

    centralWidget = new QWidget(MainWindow);
    centralWidget->setObjectName(QStringLiteral("centralWidget"));
    gridLayout_11 = grid(centralWidget, "gridLayout_11");
    gridLayout_11->setSpacing(6);
    // A value of -1 leaves that side to the style's default margin; only the left and bottom are
    // fixed here.
    gridLayout_11->setContentsMargins(9, -1, -1, 0);

    // These three make frame_PortInfo, label_20 and F_Time as children of centralWidget but leave
    // them unplaced. They must run before the addWidget calls below, which read those pointers.
    buildPortPanel();
    buildLogo();
    buildClocks();

    // Made before the page builders, because a page is added to this widget by its own builder.
    tabWidget = new QTabWidget(centralWidget);
    tabWidget->setObjectName(QStringLiteral("tabWidget"));
    tabWidget->setMinimumWidth(1010);
    // QWidget passes the policy on to a focus proxy, which for a QTabWidget is its tab bar, so the
    // tabs do not take keyboard focus either.
    tabWidget->setFocusPolicy(Qt::NoFocus);

    // Row 0 alternates fillers in columns 0, 2, 4 and 6 with the port panel, logo and clocks in 1,
    // 3 and 5. The tab widget starts at column 1 and spans five, ending at column 5, so it runs
    // from the port panel's left edge to the clocks' right edge, with the outer fillers on either
    // side.
    gridLayout_11->addItem(hSpacer(), 0, 0);
    gridLayout_11->addWidget(frame_PortInfo, 0, 1);
    gridLayout_11->addItem(hSpacer(), 0, 2);
    gridLayout_11->addWidget(label_20, 0, 3);
    gridLayout_11->addItem(hSpacer(), 0, 4);
    gridLayout_11->addWidget(F_Time, 0, 5);
    gridLayout_11->addItem(hSpacer(), 0, 6);
    gridLayout_11->addWidget(tabWidget, 1, 1, 1, 5);

    // The configuration page goes in first, so it takes tab index 0, the one selected further
    // down.
    buildConfigurationPage(MainWindow->font());
    buildTimetablePage();
    buildEventLogPage();
    buildLoggerPage();

    MainWindow->setCentralWidget(centralWidget);
    buildMenuAndStatusBar(MainWindow);

    tabWidget->setCurrentIndex(0);
    // Has to follow the page builders: setTabOrder links only widgets of the same window, and a
    // page made without a parent joins this window when it is added to tabWidget.
    setTabChain();

    // Needs the pages in tabWidget already, since the tab titles are found through indexOf, and
    // needs the labels and buttons made, since it uses their pointers unchecked.
    retranslateUi(MainWindow);
    // Matches slots named on_<object name>_<signal> in the window against the children that exist
    // now, so renaming a control breaks its slot and a widget made later is not connected. Being
    // last also means that the values set while building, such as the spin boxes' defaults, do not
    // trigger those slots.
    QMetaObject::connectSlotsByName(MainWindow);
}

void Ui_MainWindow::buildPortPanel()
{
    frame_PortInfo = makeFrame(centralWidget, "frame_PortInfo");
    // With zero margins in the layout below, 252 is the children's 250 plus two pixels.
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
    // Editable, so a port name that is not among the list's items can be typed in.
    comboBoxPorts->setEditable(true);
    comboBoxPorts->setAcceptDrops(false);
    labelStatePort = makeLabel(F_SettingPort, "labelStatePort", Qt::AlignCenter);
    gridLayout_26->addWidget(title_port, 0, 0);
    gridLayout_26->addWidget(comboBoxPorts, 0, 1);
    gridLayout_26->addWidget(labelStatePort, 1, 0, 1, 2);
    // One filler above and one below keep the three controls together in the middle when the strip
    // is taller than they are. With no spacing they need 20 + 105 + 66 = 191 pixels at least.
    verticalLayout->addItem(vSpacer());
    verticalLayout->addWidget(label_Utility_On);
    verticalLayout->addWidget(deviceErrorBrowser);
    verticalLayout->addWidget(F_SettingPort);
    verticalLayout->addItem(vSpacer());
}

void Ui_MainWindow::buildLogo()
{
    label_20 = makeLabel(centralWidget, "label_20", Qt::AlignCenter);
    // If the picture cannot be loaded the label stays empty and the rest of the form is
    // unaffected.
    label_20->setPixmap(QPixmap(QStringLiteral(":/icons/logo.jpg")));
    label_20->setMaximumWidth(272);
}

void Ui_MainWindow::buildClocks()
{
    F_Time = makeFrame(centralWidget, "F_Time");
    // 443 to 463 wide at the design font; wider where the font needs it.
    F_Time->setMinimumWidth(443);
    F_Time->setMinimumHeight(66);
    horizontalLayout_3 = new QHBoxLayout(F_Time);
    horizontalLayout_3->setObjectName(QStringLiteral("horizontalLayout_3"));
    horizontalLayout_3->setContentsMargins(0, 0, 0, 0);
    // Made without a parent because F_Time already has horizontalLayout_3, and a widget can hold
    // only one top-level layout. addLayout at the end of the method adopts it.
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
    // Starts at row 0 and spans two rows, so the one button stands beside both clock lines.
    gridLayout->addWidget(pushButtonSetDeviceTime, 0, 2, 2, 1);
    horizontalLayout_3->addLayout(gridLayout);
}

void Ui_MainWindow::buildMenuAndStatusBar(QMainWindow *MainWindow)
{
    menuBar = new QMenuBar(MainWindow);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    // The menu starts without entries here; its title comes from retranslateUi. Adding its
    // menuAction to the bar is what makes it appear there.
    menuSelectLanguage = new QMenu(menuBar);
    menuSelectLanguage->setObjectName(QStringLiteral("menuSelectLanguage"));
    menuBar->addAction(menuSelectLanguage->menuAction());
    // The window takes ownership of the bar and deletes any menu bar it had before; setStatusBar
    // below does the same for the status bar.
    MainWindow->setMenuBar(menuBar);
    statusBar = new QStatusBar(MainWindow);
    statusBar->setObjectName(QStringLiteral("statusBar"));
    MainWindow->setStatusBar(statusBar);
}

void Ui_MainWindow::setTabChain()
{
    // The order is the device-time button, then the pages in tab order, each mostly from its
    // content to its read and write buttons. A new control that should be reached by Tab belongs
    // at its place in this list, and every pointer in it must already be set.
    QWidget *chain[] = {tabWidget, pushButtonSetDeviceTime, scrollArea_Configuration, pushButtonTurbo,
                        pushButtonECO, pushButtonMute, pushButtonDefault, lineEditFirmwareName,
                        ButtonLoadFirmware, ButtonSelectFirmware, pushButtonReadConfig, pushButtonWriteConfig,
                        scrollArea_TimeTable, pushButtonAddBlockTime, pushButtonClearTT, pushButtonReadTimeTable,
                        pushButtonWriteTimeTable, pushButtonSettingEventFilter, scrollArea_Filter,
                        pushButtonResetFilter, tableViewLog, pushButtonReadLog, pushButtonSaveLog,
                        pushButtonStopLogger, pushButtonClearLogger, tableLogger};
    // Each call puts the second widget right after the first, so the pairs have to be handled from
    // front to back. The 26 entries give 25 calls, from i = 1 to i = 25, the last one putting
    // tableLogger after pushButtonClearLogger. The sizeof quotient keeps the count right when the
    // list changes.
    for (size_t i = 1; i < sizeof(chain) / sizeof(chain[0]); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

// Looks up each text under the context "MainWindow" in the installed translators and falls back to
// the source text when there is no entry. Changing a source string or the context therefore cuts
// it off from its translation. A repeated call also puts the placeholders and initial button texts
// back, so the live values have to be shown again afterwards.
void Ui_MainWindow::retranslateUi(QMainWindow *MainWindow)
{
    MainWindow->setWindowTitle(QCoreApplication::translate("MainWindow", "MainWindow"));
    label_Utility_On->setText(QCoreApplication::translate("MainWindow", "АШС №"));
    title_port->setText(QCoreApplication::translate("MainWindow", "Порт:"));
    // The dashes stand in until a value is known. Equal source strings in one context share one
    // translation entry, so this entry serves all the dashed labels below.
    labelStatePort->setText(QCoreApplication::translate("MainWindow", "----------"));
    label_3->setText(QCoreApplication::translate("MainWindow", "Системное время:"));
    // Sample text only; the clock is not read here.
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
    // Matched to numbers by index, so numberLabels[0], title_1, gets "1"; both arrays must keep
    // the same length and order.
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

    // The two literals are joined by the compiler, so the translation entry has to hold the whole
    // sentence, not its halves.
    title_ConfigDevice->setText(QCoreApplication::translate("MainWindow", "Конфигурирование прибора недоступно (Установите dip-переключатели \"T1\", "
                                   "\"T2\" и \"T3\" в положение \"OFF\")"));
    label_16->setText(QCoreApplication::translate("MainWindow", "Последнее изменение конфигурации:"));
    labelTimeChangedConfig->setText(QCoreApplication::translate("MainWindow", "----------"));
    label_17->setText(QCoreApplication::translate("MainWindow", "Объем помещения (1м/3м видимость):"));
    // The suffix is display only: a value of 10 reads "10 сек." while value() still returns 10.
    // The leading space separates the unit from the number.
    spinBoxDuration->setSuffix(QCoreApplication::translate("MainWindow", " сек."));
    label_18->setText(QCoreApplication::translate("MainWindow", "Режим работы оповещения:"));
    label_U4->setText(QCoreApplication::translate("MainWindow", "Минимальное время тревоги в ШС Start:"));
    spinMinTimeAlarm->setSuffix(QCoreApplication::translate("MainWindow", " сек."));
    label_U5->setText(QCoreApplication::translate("MainWindow", "Режим работы реле 1:"));
    label_U6->setText(QCoreApplication::translate("MainWindow", "Режим работы реле 2:"));
    label_U8->setText(QCoreApplication::translate("MainWindow", "Расписание:"));
    // This sets just the caption of the four switch buttons to "off"; it does not touch any
    // checked state, so code that changes a switch must update its text too.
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

    // Looking a page up by pointer keeps each title with its page even if the tab order changes. A
    // page that is not in tabWidget gives index -1, which setTabText ignores.
    tabWidget->setTabText(tabWidget->indexOf(tab), QCoreApplication::translate("MainWindow", "Конфигурация"));
    tabWidget->setTabText(tabWidget->indexOf(tab_2), QCoreApplication::translate("MainWindow", "Расписание автоматического пуска"));
    tabWidget->setTabText(tabWidget->indexOf(tab_3), QCoreApplication::translate("MainWindow", "Журнал событий"));
    tabWidget->setTabText(tabWidget->indexOf(tab_4), QCoreApplication::translate("MainWindow", "Логгер пакетов"));
    menuSelectLanguage->setTitle(QCoreApplication::translate("MainWindow", "Выбор языка"));
}
