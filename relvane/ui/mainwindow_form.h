#pragma once

class QAction;
class QGridLayout;
class QMainWindow;
class QMenu;
class QMenuBar;
class QStatusBar;
class QWidget;

// The window's form: actions, menus, central widget and status bar, built in code
// under the object names the rest of the program (and the tests) look for.
struct Ui_MainWindow
{
    QAction *actionSelectCoordinator = nullptr;
    QAction *actionFirmware = nullptr;
    QAction *actionSyncTime = nullptr;
    QAction *actionRead = nullptr;
    QAction *actionWrite = nullptr;
    QAction *actionLoad = nullptr;
    QAction *actionSave = nullptr;
    QAction *actionFactorySetting = nullptr;
    QAction *actionReadLog = nullptr;
    QAction *actionLoadLog = nullptr;
    QAction *actionSaveLog = nullptr;
    QWidget *centralWidget = nullptr;
    QGridLayout *gridLayout_5 = nullptr;
    QMenuBar *menuBar = nullptr;
    QMenu *menuSetting = nullptr;
    QMenu *menu = nullptr;
    QMenu *menu_2 = nullptr;
    QStatusBar *statusBar = nullptr;

    void setupUi(QMainWindow *window);
    void retranslateUi(QMainWindow *window);
};
