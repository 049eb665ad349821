/*
 * Builds the window's actions, menus, central widget and status bar, and gives them their
 * captions. setupUi creates the actions first because the menus then take them, and it ends with
 * retranslateUi, the one place where visible texts are set. retranslateUi can therefore run again
 * by itself for another language, but not before setupUi. Every object gets a Qt parent below the
 * window, which deletes it, so the struct's raw pointers own nothing and must not be used after
 * the window is gone.
 */
#include "relvane/ui/mainwindow_form.h"

#include <QAction>
#include <QCoreApplication>
#include <QFont>
#include <QGridLayout>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QWidget>

void Ui_MainWindow::setupUi(QMainWindow *window)
{
    window->setObjectName(QStringLiteral("MainWindow"));
    // The font starts as a copy of the window's own, so only the weight changes. Child widgets
    // inherit the bold where nothing nearer overrides it.
    QFont bold = window->font();
    bold.setBold(true);
    window->setFont(bold);
    // The action is left without text here: a new action needs its own line in retranslateUi, or
    // its menu entry stays blank.
    auto action = [window](const char *name, bool checkable = false) {
        auto *a = new QAction(window);
        a->setObjectName(QLatin1String(name));
        a->setCheckable(checkable);
        return a;
    };
    actionSelectCoordinator = action("actionSelectCoordinator");
    actionFirmware = action("actionFirmware");
    // The one checkable action of the form. It is made checkable before it is ticked, as a tick
    // has no meaning on a plain action.
    actionSyncTime = action("actionSyncTime", true);
    actionSyncTime->setChecked(true);
    actionRead = action("actionRead");
    actionWrite = action("actionWrite");
    actionLoad = action("actionLoad");
    actionSave = action("actionSave");
    actionFactorySetting = action("actionFactorySetting");
    actionReadLog = action("actionReadLog");
    actionLoadLog = action("actionLoadLog");
    actionSaveLog = action("actionSaveLog");

    centralWidget = new QWidget(window);
    centralWidget->setObjectName(QStringLiteral("centralWidget"));
    // A type selector also matches subclasses, so the border rule reaches labels and scroll areas
    // placed under this widget unless a nearer style sheet says otherwise.
    centralWidget->setStyleSheet(QStringLiteral("QFrame{border: 0px}\nQToolTip {background-color: #F4F4F4}"));
    // Giving the widget to the constructor installs the grid as its layout. It stays empty here,
    // and Fit_Start_Geometry later reads its margins.
    gridLayout_5 = new QGridLayout(centralWidget);
    gridLayout_5->setObjectName(QStringLiteral("gridLayout_5"));
    window->setCentralWidget(centralWidget);

    menuBar = new QMenuBar(window);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    menuSetting = new QMenu(menuBar);
    menuSetting->setObjectName(QStringLiteral("menuSetting"));
    menu = new QMenu(menuBar);
    menu->setObjectName(QStringLiteral("menu"));
    menu_2 = new QMenu(menuBar);
    menu_2->setObjectName(QStringLiteral("menu_2"));
    window->setMenuBar(menuBar);
    menuBar->addMenu(menuSetting);
    menuBar->addMenu(menu);
    menuBar->addMenu(menu_2);
    menuSetting->addAction(actionSelectCoordinator);
    menuSetting->addAction(actionFirmware);
    menuSetting->addAction(actionSyncTime);
    menu->addAction(actionRead);
    menu->addAction(actionWrite);
    menu->addSeparator();
    menu->addAction(actionLoad);
    menu->addAction(actionSave);
    menu->addSeparator();
    menu->addAction(actionFactorySetting);
    menu_2->addAction(actionReadLog);
    menu_2->addSeparator();
    menu_2->addAction(actionLoadLog);
    menu_2->addAction(actionSaveLog);

    statusBar = new QStatusBar(window);
    statusBar->setObjectName(QStringLiteral("statusBar"));
    window->setStatusBar(statusBar);
    // Has to come last, since it dereferences the actions and menus created above.
    retranslateUi(window);
}

// The context string must match the one in the translation files, or the English source texts
// appear. "Load from file" and "Save to file" are each used twice under this context, so both uses
// share one translation.
void Ui_MainWindow::retranslateUi(QMainWindow *)
{
    actionSelectCoordinator->setText(QCoreApplication::translate("MainWindow", "Coordinator selection"));
    actionFirmware->setText(QCoreApplication::translate("MainWindow", "Load Firmware"));
    actionSyncTime->setText(QCoreApplication::translate("MainWindow", "Device time synchronization"));
    actionRead->setText(QCoreApplication::translate("MainWindow", "Load from device"));
    actionWrite->setText(QCoreApplication::translate("MainWindow", "Save to device"));
    actionLoad->setText(QCoreApplication::translate("MainWindow", "Load from file"));
    actionSave->setText(QCoreApplication::translate("MainWindow", "Save to file"));
    actionFactorySetting->setText(QCoreApplication::translate("MainWindow", "Default settings"));
    actionReadLog->setText(QCoreApplication::translate("MainWindow", "Load log event from device"));
    actionLoadLog->setText(QCoreApplication::translate("MainWindow", "Load from file"));
    actionSaveLog->setText(QCoreApplication::translate("MainWindow", "Save to file"));
    // Only this menu may be null when the texts are set again; the other members are used
    // unchecked.
    if (menuSetting)
        menuSetting->setTitle(QCoreApplication::translate("MainWindow", "Device"));
    menu->setTitle(QCoreApplication::translate("MainWindow", "Configuration"));
    menu_2->setTitle(QCoreApplication::translate("MainWindow", "Log events"));
}
