#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QSharedPointer>
#include <QString>
#include <QWidget>

#include "relvane/data/executive_device_info.h"
#include "relvane/scripts/script_info.h"

class Device_Outputs_Model;
class Full_Info_About_Script;
class QListWidget;
class QListWidgetItem;
class QTimer;
class SqlModel;

namespace Ui {
class Central_Main_Widget;
}

// The main window's central tabs: the activated and available scripts of the output
// the device tree selected, with the configuration comment; the event-log table; the
// packet logger. Only the current output's activated-script list and the comment are
// changed here, in place.
class Central_Main_Widget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int Interval_Select_Script = 300; // ms: hand-over to the script panel
    static constexpr int Interval_Sync = 2;            // ms: shared selection of both lists
    static constexpr int Max_Logger_Rows = 2000;
    static constexpr int Logger_Row_Height = 35;

    Central_Main_Widget(QWidget *parent, QSharedPointer<Full_Info_About_Script> scripts,
                        QSharedPointer<Device_Outputs_Model> model);
    ~Central_Main_Widget() override;

    // Shows the configuration comment again without storing it back.
    void Update_Comment();

    // How wide the tabs' pages are read whole: the logger's controls on one
    // line, the packet table up to its answers and the event table up to its
    // events, at their columns' widths.
    int Wanted_Page_Width() const;

    // Event log.
    void Detach_Log_Model();
    void Set_Log_Tab_Enabled(bool enabled);
    // Packet logger.
    void Show_Extra_Logger();
    void Remove_Logger_Tab();

signals:
    void sig_Select_SCRIPT(QSharedPointer<st_Script_Info> script);
    void sig_Update_Display_Output();
    void sig_TabWidget_CurrentChange(int index);

public slots:
    void sl_Set_Current_Output(QSharedPointer<st_Executive_Device_Info> device,
                               QSharedPointer<st_Executive_Output_Info> output);
    void sl_Update_Current_Output();

    void sl_AddScriptInActivateList();
    void sl_DeleteScriptFromActivateList();
    void sl_MoveActiveScriptsUp();
    void sl_MoveActiveScriptsDown();
    void sl_listWidgetALLScript_itemDoubleClicked(QListWidgetItem *item);
    void sl_listWidgetActivateScript_itemDoubleClicked(QListWidgetItem *item);
    void sl_listWidgetAllScript_currentItemChanged(QListWidgetItem *current, QListWidgetItem *previous);
    void sl_listWidgetActivateScript_currentItemChanged(QListWidgetItem *current, QListWidgetItem *previous);
    void sl_listWidgetAllScript_itemSelectionChanged();
    void sl_listWidgetActivateScript_itemSelectionChanged();
    void sl_Timeout_Select_CurrentScript();
    void sl_SyncSelected_From_All_To_Activate();
    void sl_SyncSelected_From_Activate_To_All();
    void sl_textEditComment_textChanged();

    void sl_SettingTableView(SqlModel *model);
    void sl_setStatusLog(int count, bool filter);
    void sl_RequestInLog(QDateTime time, QByteArray request, bool periodic);
    void sl_AnswerInLog(QDateTime time, QByteArray answer, bool periodic);
    void sl_InfoForLogUtility(QDateTime time, QString info);
    void sl_pushButtonStopLog_clicked(bool checked);
    void sl_pushButtonClearLog_clicked();
    void sl_checkBoxMore_clicked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using Script_List = QList<QSharedPointer<st_Script_Info>>;

    void Setup_Logger();
    void Setup_Script_Lists();
    void Setup_Log_Table();
    void Setup_Texts_And_Fonts();

    void Current_Item_Changed(QListWidget *list, const Script_List &scope, QListWidgetItem *current,
                              QTimer *syncTimer);
    void Selection_Changed(QListWidget *list, const Script_List &scope, QTimer *syncTimer);
    void Sync_Selection(QListWidget *target, const Script_List &targetScope);
    void Update_Move_Buttons();
    void Move_Active_Scripts(bool up);
    bool Logging_Suppressed(bool periodic) const;

    QSharedPointer<st_Script_Info> Script_Of(const QListWidgetItem *item) const;
    static QListWidgetItem *Item_In(const st_Script_Info &script, const QListWidget *list);

    Ui::Central_Main_Widget *ui = nullptr;
    QSharedPointer<Full_Info_About_Script> Scripts;
    QSharedPointer<Device_Outputs_Model> Model;
    QPointer<SqlModel> Log_Model;
    QList<int> Saved_Widths;
    QList<bool> Saved_Hidden;
    // Gone after Remove_Logger_Tab: the logger slots then do nothing.
    QPointer<QWidget> Logger_Page;
    // Characters of the longest answer logged, and the width its column keeps for it.
    int Longest_Answer = 0;
    int Answer_Width = 0;

    QSharedPointer<st_Executive_Device_Info> Current_Device;
    QSharedPointer<st_Executive_Output_Info> Current_Output;
    Script_List Active_Scripts;
    Script_List All_Scripts;
    QSharedPointer<st_Script_Info> Current_Script;
    QTimer *Timer_Select_Script = nullptr;
    QTimer *Timer_Sync_To_All = nullptr;
    QTimer *Timer_Sync_To_Active = nullptr;
    QList<int> Selected_Indexes;
};
