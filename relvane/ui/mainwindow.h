#pragma once

#include <QByteArrayList>
#include <QList>
#include <QMainWindow>
#include <QPair>
#include <QPointer>
#include <QSharedPointer>
#include <QStringList>
#include <QThread>
#include <QTranslator>

#include "relvane/data/errordatabase.h"
#include "relvane/data/eventoftable.h"
#include "relvane/link/message.h"
#include "relvane/link/stateport.h"

class QDockWidget;
class QLabel;
class QListWidget;
class QScrollArea;
class QTimer;
class QMessageBox;
class Central_Main_Widget;
class DataBase;
class Device_Outputs_Model;
class EventLogParser;
class FormChoiceCoordinator;
class FormWaiting;
class Full_Info_About_Script;
class Script_Widget;
class SqlModel;
class Transmitter;
class Tree_Devices_Widget;
struct Ui_MainWindow;

// The styled question of the window: the caller's button texts after a hidden
// "Cancel"; returns 0 for cancel, 1.. for the texts, through the dialogs seam.
int Show_Styled_Question(const QString &title, const QString &text, const QStringList &buttons);

// Relvane's one window. The command line picks stand-alone (a coordinator chosen on
// a serial port), child of the radio-system engine (the shared-memory mailbox) or
// the offline script editor. Every device exchange is a message sent to the current
// link; multi-step operations keep their requests in a list and send one at a time.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    enum Start_Mode { Mode_Standalone = 0, Mode_Child = 1, Mode_Script_Editor = 2 };
    static constexpr int Interval_DeviceTime = 1000; // ms, child mode only
    // ms, child mode: the pace at which a block not found is asked again (the
    // coordinator choice's periodic check sets it in stand-alone mode).
    static constexpr int Interval_Find_Block = 1000;
    static constexpr int Delay_Close_Action = 20;    // ms before the close prompt's save or write

    MainWindow(int argc, char *argv[], QWidget *parent = nullptr);
    // The same with the settings folder given (tests use a temporary one).
    MainWindow(const QString &settingsFolder, int argc, char *argv[], QWidget *parent = nullptr);
    ~MainWindow() override;

    int Get_Mode() const { return Mode; }
    bool Is_Language_Russian() const { return Language_Russian; }
    quint8 Get_Address_Device() const { return Address_Device; }
    quint16 Get_Version_Firmware() const { return Version_Firmware; }
    bool Is_Sequence_Running() const { return Sequence_Running; }
    QSharedPointer<Device_Outputs_Model> Get_Model_Devices() const { return Model_Devices; }
    QSharedPointer<Transmitter> Get_Transmitter() const { return Transmitter_Link; }
    FormChoiceCoordinator *Get_Coordinator_Choice() const { return Coordinator_Choice; }
    FormWaiting *Get_Waiting() const { return Waiting; }
    QListWidget *Get_List_Status() const { return List_Status; }
    Tree_Devices_Widget *Get_Tree_Devices() const { return Tree_Devices; }
    Central_Main_Widget *Get_Central() const { return Central; }
    int Get_Version_Scripts() const { return Version_Scripts; }
    QSharedPointer<Full_Info_About_Script> Get_Model_Scripts() const { return Model_Scripts; }
    // True when the outputs, scripts or names differ from the remembered configuration.
    bool Is_Configuration_Changed() const;

signals:
    void sig_insertDataToTable(QList<EventOfTable> data);
    void sig_refreshTable();
    void sig_deleteDataFromTable();
    void sig_LoadOtherDB(QString fileName);
    void sig_SaveOtherDB(QString fileName);
    void sig_Send_Message_In_Port(Transmitter *target, message request);
    void sig_Init_Transmitter_For_SharedMemory(QString key);
    void sig_LoadingFirmwareCurrentPort(bool running);
    // The program is to end with this exit code; main hands it to the application.
    void sig_Exit_Program(int exitCode);
    // A sequence ended (its list empty after an answer, or aborted).
    void sig_Sequence_Finished();

public slots:
    void sl_SettingModel(ErrorDataBase error, SqlModel *model);
    void sl_DataBaseFault(QString fileName, QString reason);
    void sl_InsertNextPartEvents(ErrorDataBase error);
    void sl_DataIsDeleted(ErrorDataBase error);
    void sl_LoadLogFromFile();
    void sl_SaveLogInFile();
    void sl_SettingOtherModel(ErrorDataBase error, SqlModel *model, QString fileName);
    void sl_ClearLogEvent();
    void sl_Set_Enable_Operation(bool enabled);
    void sl_Start_Write_Config();
    void sl_Start_Read_Config_And_Script();
    void sl_Start_Read_LogEvent();
    void sl_Sync_TimeDevice();
    void sl_LoadAllDataFromFile();
    void sl_SaveAllDataInFile();
    void sl_SetFactorySetting();
    void sl_TabWidget_CurrentChange(int index);
    void sl_Forced_CloseProgram(QString text);
    void sl_SET_DNLZ_INFO_from_RAVELIN(uchar integrator, uchar formatcase, uchar address, QString SN,
                                       QString Version);
    void sl_SET_TRANSMITTER(QSharedPointer<QThread> thread, QSharedPointer<Transmitter> transmitter);
    void sl_Update_StatePort(Transmitter *sender, StatePort state);
    void sl_Change_Baudrate(Transmitter *sender, int baudrate);
    void sl_Receive_Answer(Transmitter *sender, message answer);
    void sl_Add_New_ConnectTerminal(QByteArray record);
    void sl_Remove_ConnectTerminal(uchar address);
    void sl_Remove_All_ConnectTerminal();
    void sl_Show_Info_In_StatusBar(QString text, uchar codeErr);
    void sl_Send_Request_Read_DeviceTime();
    void sl_LoadFirmWare();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Start-up, start modes and close (mainwindow.cpp)
    void Construct(const QString &settingsFolder, int argc, char *argv[]);
    void Read_Command_Line(int argc, char *argv[]);
    void Load_Translation();
    void Build_Window();
    void Build_DataBase();
    void Build_Child_Link();
    void Build_Coordinator_Choice();
    void Setup_Script_Editor_Mode();
    void Set_Title();
    void Connect_Actions();
    void Activate_Window();

    // The first size of the window and its columns (mainwindow_fit.cpp)
    void Fit_Start_Geometry();

    // Status bar and status messages (mainwindow_statusbar.cpp)
    void Build_Status_Bar();
    void Fit_Status_Bar();
    void Set_Led(const QString &picture);
    // "<b>text</b>", as the status bar's labels show their values.
    static QString Bold(const QString &text);

    // Transfers of configuration, scripts and names (mainwindow_transfers.cpp)
    void Remember_Configuration();
    void Select_Version_Scripts();
    enum Transfer_Kind { Transfer_None, Transfer_Read_Config, Transfer_Read_Names, Transfer_Write_Config,
                         Transfer_Write_Names };
    void Read_Config_Step(const message &answer, bool failed);
    void Start_Read_Names();
    void Read_Names_Step(const message &answer, bool failed);
    void Start_Write_Config_Sequence();
    void Write_Config_Step(const message &answer, bool failed);
    void Start_Write_Names();
    void Write_Names_Step(const message &answer, bool failed);
    void Finish_Write();
    // The ends of the sequences: apply what was read, or count the write's errors; hide, error line.
    void End_Read_Config();
    void End_Read_Names();
    void End_Write_Part(const QString &errorText);
    // Abort check, then the next request of list (*more: there was one), step and
    // error count; true when the sequence goes on after it.
    bool Transfer_Step(bool failed, bool readSequence, const QString &abortText, QList<message> &list, bool *more);
    // The link failed mid-transfer: the request in flight and the rest count as failed.
    void Fail_Running_Transfer();
    void Show_Error_Count(const QString &text);
    // " (Number of error = N)", translated, for the status lines of a sequence with errors.
    QString Error_Count_Text(int count) const;
    void Apply_Outputs(const QByteArrayList &records);
    void Apply_Scripts(const QByteArrayList &records);
    void Apply_Output_Names(const QList<QPair<int, QString>> &names);
    void Apply_Script_Names(const QList<QPair<int, QString>> &names);
    void Apply_Comment(const QString &comment);
    void Refresh_Views();
    void Current_Configuration(QByteArrayList &outputs, QByteArrayList &scripts, QStringList &names) const;
    static bool Has_Name_Table(int version);

    // Files (mainwindow_files.cpp): the status lines of a result; true on success.
    bool Show_File_Result(const QStringList &errors, const QString &path, const QString &success,
                          const QString &failure);

    // Clock and firmware (mainwindow_device.cpp)
    void Write_Device_Time();
    void Read_Device_Time_Step(const message &answer);

    // Engine (mainwindow_sequence.cpp)
    void Send_Request(message request);
    void Send_Next_Request();
    void Send_Next_Name_Request();
    void Send_Front(QList<message> &list);
    static bool Is_Request_Failed(const message &answer);
    void Resend(message answer);
    void Begin_Sequence();
    void End_Sequence();
    // A read started by the engine while a sequence runs begins once it has ended.
    void Trigger_Read();
    // The link failed: the running sequence ends, what is still to ask counting as failed.
    void Fail_Running_Sequence();

    // Link adoption (mainwindow_link.cpp)
    void Disconnect_Link();
    void Send_First_Periodic_Request();
    // While the coordinator answers and the block is not known: the first periodic
    // request again, one at a time, never during a sequence or a firmware load.
    void Ask_Block_Again();
    void Periodic_Answer_Step(const message &answer);
    void Identification_Step(const message &answer);

    // Terminal search (mainwindow_search.cpp)
    // The terminal classes the search asks, 0 to 4: the busy channels of each
    // (request types 18 to 22), then the terminal on each busy channel (23 to 27).
    static constexpr int Search_Classes = 5;
    void Start_Search_Terminals();
    void Send_Next_Search_Request();
    void Busy_Channels_Step(const message &answer, bool failed);
    void Terminal_Info_Step(const message &answer, bool failed);
    bool Search_Aborted();
    void Finish_Search();
    void Apply_Found_Terminals(const QByteArrayList &list);

    // Event log (mainwindow_eventlog.cpp)
    enum Log_Stage { Log_Idle, Log_Info, Log_Parts, Log_Refill };
    void Start_Read_Log_Info();
    void Read_Log_Info_Step(const message &answer, bool failed);
    void Read_Log_Part_Step(const message &answer, bool failed);
    void Send_Log_Request(bool first);
    void Store_Log_Records(const QByteArrayList &records, bool replace);
    // The table is filled (or a fault ended the filling): the read is over. The
    // outcome of a whole read is shown only once its records are stored.
    void Finish_Log_Read(bool stored = true);
    // The link failed while the log was read: the step in flight counts as failed.
    void Fail_Log_Read();
    void Show_DataBase_Fault(const QString &text);

    Ui_MainWindow *ui = nullptr;
    int Mode = Mode_Standalone;
    QString Settings_Folder;
    FormChoiceCoordinator *Coordinator_Choice = nullptr;
    QSharedPointer<QThread> Thread_Link;
    QSharedPointer<Transmitter> Transmitter_Link;
    QList<QMetaObject::Connection> Link_Connections;
    QObject *Link_Context = nullptr; // receives the link's reports for the window
    quint8 Address_Device = 255;
    FormWaiting *Waiting = nullptr;
    QList<message> List_Operations;
    QList<message> List_Operations_Names;
    QByteArrayList Read_Outputs_Data;
    QByteArrayList Read_Scripts_Data;
    QList<QPair<int, QString>> Read_Script_Names;
    QList<QPair<int, QString>> Read_Output_Names;
    QString Read_Comment;
    ushort Count_Errors = 0;
    QSharedPointer<Device_Outputs_Model> Model_Devices;
    QSharedPointer<Full_Info_About_Script> Model_Scripts;
    QDockWidget *Dock_Devices = nullptr;
    QDockWidget *Dock_Script = nullptr;
    Tree_Devices_Widget *Tree_Devices = nullptr;
    Script_Widget *Script_Panel = nullptr;
    Central_Main_Widget *Central = nullptr;
    QScrollArea *Central_Area = nullptr; // around Central
    QList<int> Classes_To_Query;
    QList<QPair<int, int>> Channels_To_Query;
    QByteArrayList Found_Terminals;
    QByteArrayList Saved_Outputs;
    QByteArrayList Saved_Scripts;
    QStringList Saved_Names;
    Transfer_Kind Transfer = Transfer_None;
    // Errors of the whole write (configuration and names): a write with any keeps
    // the configuration unsaved.
    int Write_Errors = 0;
    QTranslator Translator;
    bool Translator_Installed = false;
    bool Language_Russian = true;
    QLabel *Label_Led = nullptr;
    QLabel *Label_Port = nullptr;
    QLabel *Label_Baudrate = nullptr;
    QLabel *Label_Device = nullptr;
    QLabel *Label_Serial = nullptr;
    QLabel *Label_Version = nullptr;
    QLabel *Label_Device_Time = nullptr;
    QListWidget *List_Status = nullptr;
    int Status_Bar_Least = 0; // two lines of a message
    QString Name_DataBase = QStringLiteral("Log");
    EventLogParser *Parser_Events = nullptr;
    DataBase *DataBase_Log = nullptr;
    QThread *Thread_DataBase = nullptr;
    int Last_Log_Marker = -1;
    int Log_Step = Log_Idle;
    QString Log_Read_Status; // shown when the records read are stored
    uchar Log_Read_Status_Code = 0;
    QString DataBase_Fault_Detail; // the file and the reason of a failed open
    QString Memory_Key;
    QString Device_Name_Arg;
    QString Device_Version_Arg;
    quint16 Version_Firmware = 0x1000;
    int Version_Scripts = 10;
    QTimer *Timer_DeviceTime = nullptr;
    QTimer *Timer_Find_Block = nullptr; // child mode
    // The block's own periodic answer (15, 17) named it since the adoption or
    // since the link last lost it.
    bool Block_Identified = false;
    // A first periodic request found the block on this link, which started the
    // terminal search and the read; an answer to a later one restores what it
    // shows only.
    bool Block_Found = false;
    bool First_Periodic_Pending = false;
    bool Firmware_Loading = false;
    bool Flag_Factory_Write = false;
    bool Close_Confirmed = false;
    bool Close_After_Save = false;
    bool Sequence_Running = false;
    bool Read_Pending = false;
    bool Operations_Enabled = true;
};
