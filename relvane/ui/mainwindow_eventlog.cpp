// The main window's event-log read, the refill of the log table through the
// database thread, the database results and the log files.

#include <QAction>
#include <QDir>
#include <QListWidget>
#include <QLoggingCategory>
#include <QTime>

#include "common/ui/dialogs.h"
#include "relvane/data/eventlogparser.h"
#include "relvane/link/protocol_dnlz_rk_r.h"
#include "relvane/ui/central_main_widget.h"
#include "relvane/ui/formwaiting.h"
#include "relvane/ui/mainwindow.h"
#include "relvane/ui/mainwindow_form.h"

// Reads the device's event log in stages kept in Log_Step: first the log's position, then its
// parts one after another, then the refill of the table. Parser_Events collects the decoded
// records, and the table is filled from it in a chain: delete everything, then insert portion
// after portion, each database result starting the next step. A failed or aborted read goes
// through the same refill, so the sequence begun at the start stays open until Finish_Log_Read
// closes it. Last_Log_Marker remembers the position last read, which lets an unchanged log be
// skipped. The remaining slots show database faults and pass log files to the database by signal.
Q_LOGGING_CATEGORY(lcMainWindowLog, "MainWindow")

namespace {

constexpr int kLogRecordSize = EventLogParser::Record_Size;
// An answer this long may not be the last part: the block sends parts until one is shorter.
constexpr int kLogPartContinues = 2 * kLogRecordSize;
constexpr int kRowsPerInsert = 2000;
constexpr int kLogPage = 1;
constexpr quint8 kWrappedBit = 0x80;

} // namespace

void MainWindow::sl_Start_Read_LogEvent()
{
    if (!Transmitter_Link || Sequence_Running)
        return;
    // The clock write, if it is switched on, goes out before the log is asked for.
    sl_Sync_TimeDevice();
    sl_Show_Info_In_StatusBar(QStringLiteral("C_L_E_A_R"), 0);
    // A position read from the device is never negative, so -1 matches none and forces a full
    // read.
    Last_Log_Marker = -1;
    Start_Read_Log_Info();
}

void MainWindow::sl_TabWidget_CurrentChange(int index)
{
    if (index == kLogPage) {
        // The marker stays: an unchanged log is not read again.
        if (ui->actionReadLog->isEnabled() && Transmitter_Link && !Sequence_Running) {
            sl_Show_Info_In_StatusBar(QStringLiteral("C_L_E_A_R"), 0);
            Start_Read_Log_Info();
        }
        return;
    }
    // Looks for a text within the status lines. Leaving the log page clears them only when one of
    // the two good outcomes below is among them; error lines alone stay for the user to see.
    const auto shows = [this](const QString &text) {
        for (int i = 0; i < List_Status->count(); ++i) {
            if (List_Status->item(i)->text().contains(text))
                return true;
        }
        return false;
    };
    if (shows(tr("Log of events of device has not changed")))
        sl_Show_Info_In_StatusBar(QStringLiteral("C_L_E_A_R"), 0);
    if (shows(tr("The log of events WAS SUCCESSFULLY read from device")))
        sl_Show_Info_In_StatusBar(QStringLiteral("C_L_E_A_R"), 0);
}

void MainWindow::Start_Read_Log_Info()
{
    if (!Transmitter_Link || Sequence_Running)
        return;
    Begin_Sequence();
    Log_Step = Log_Info;
    // A text left here would be shown by Finish_Log_Read as the outcome of this read, even if this
    // read fails.
    Log_Read_Status.clear();
    Send_Request(protocol_DNLZ_RK_R::Request_Read_Info_LogEvents(Address_Device));
}

void MainWindow::Send_Log_Request(bool first)
{
    Send_Request(protocol_DNLZ_RK_R::Request_Read_LogEvents(Address_Device, first));
}

void MainWindow::Read_Log_Info_Step(const message &answer, bool failed)
{
    // An answer that arrives in another stage is dropped, so it cannot restart a read that has
    // moved on.
    if (Log_Step != Log_Info)
        return;
    const QByteArray data = answer.Get_Data();
    // Bytes 2 and 3 hold the position; without them nothing says whether the log moved.
    if (failed || data.size() < 4) {
        sl_Show_Info_In_StatusBar(tr("ERROR reading info about log of events"), 1);
        // The stage must not be Log_Idle here, or Finish_Log_Read would return before ending the
        // sequence. The parser has not been cleared yet, so the refill uses the events it held
        // before this read.
        Log_Step = Log_Refill;
        Store_Log_Records(QByteArrayList(), true);
        Waiting->hide();
        return;
    }
    // Both numbers come low byte first, and the top bit of byte 3 is the wrap flag, not part of
    // the position. For 0x10 0x27 0x05 0x80 the count is 10000, the position 5 and the flag is
    // set.
    const int count = quint8(data.at(0)) | quint8(data.at(1)) << 8;
    const int position = quint8(data.at(2)) | (quint8(data.at(3)) & ~kWrappedBit) << 8;
    const bool wrapped = quint8(data.at(3)) & kWrappedBit;
    if (position == Last_Log_Marker) {
        sl_Show_Info_In_StatusBar(tr("Log of events of device has not changed"), 0);
        Waiting->hide();
        Log_Step = Log_Idle;
        // No refill follows on this path, so the sequence has to be closed here.
        End_Sequence();
        return;
    }
    // Until the log wraps, the position equals the number of records; afterwards it only says
    // where the log stands, and the count has to be used.
    const int records = wrapped ? count : position;
    Parser_Events->Clear_Events();
    Central->Detach_Log_Model();
    // Stored before the parts arrive, so an abort or a failure has to set it back to -1.
    Last_Log_Marker = position;
    Waiting->Set_Operation(tr("Reading log of events is in progress..."), 0, qMax(0, records / 4), true);
    Waiting->show();
    Log_Step = Log_Parts;
    Send_Log_Request(true);
}

void MainWindow::Read_Log_Part_Step(const message &answer, bool failed)
{
    if (Log_Step != Log_Parts)
        return;
    const QString adding = tr("Adding the event log to the table is in progress...");
    // Checked before the next request is sent, so nothing more is asked after an abort. The part
    // that has just arrived is discarded, while the parts decoded earlier still go to the table.
    if (Waiting->Is_Aborted()) {
        sl_Show_Info_In_StatusBar(tr("User ABORTED the reading log of events"), 1);
        Log_Step = Log_Refill;
        Store_Log_Records(QByteArrayList(), true);
        Waiting->Set_Text(adding);
        Last_Log_Marker = -1;
        return;
    }
    // A failed answer counts as empty, which also keeps the next request from being sent.
    const QByteArray data = failed ? QByteArray() : answer.Get_Data();
    const bool continues = data.size() >= kLogPartContinues;
    if (continues)
        Send_Log_Request(false); // the next part leaves before this one is decoded
    Waiting->Step();
    if (failed) {
        sl_Show_Info_In_StatusBar(tr("ERROR reading log of events"), 1);
        Log_Step = Log_Refill;
        Store_Log_Records(QByteArrayList(), true);
        Waiting->Set_Text(adding);
        // Only part of the log came: the next look at the page must read it again.
        Last_Log_Marker = -1;
        return;
    }
    QByteArrayList records;
    // Only whole records are decoded. Two records followed by 3 stray bytes give two records and
    // one counted error, and the read goes on.
    const int whole = data.size() - data.size() % kLogRecordSize;
    for (int i = 0; i < whole; i += kLogRecordSize)
        records << data.mid(i, kLogRecordSize);
    if (whole != data.size())
        ++Count_Errors;
    // A middle part is only added to the parser; the table is replaced once, after the last part.
    // That last part may be empty, when the log ended exactly with the part before it.
    if (continues) {
        Store_Log_Records(records, false);
        return;
    }
    Log_Step = Log_Refill;
    if (Count_Errors != 0) {
        // The outcome is only kept here, since the database may still refuse the records.
        Log_Read_Status = tr("The log of events was read from device WITH ERRORS") + Error_Count_Text(Count_Errors);
        Log_Read_Status_Code = 1;
    } else {
        Log_Read_Status = tr("The log of events WAS SUCCESSFULLY read from device");
        Log_Read_Status_Code = 0;
    }
    Waiting->Set_Text(adding);
    Store_Log_Records(records, true);
}

void MainWindow::Fail_Log_Read()
{
    // An empty message stands in for the answer that will not come. During the refill there is
    // nothing to fail, because that stage no longer needs the link.
    if (Log_Step == Log_Info)
        Read_Log_Info_Step(message(), true);
    else if (Log_Step == Log_Parts)
        Read_Log_Part_Step(message(), true);
}

void MainWindow::Store_Log_Records(const QByteArrayList &records, bool replace)
{
    // Decoding comes before the delete signal, because the refill that follows takes its rows from
    // the parser.
    Parser_Events->Parse_Record(records);
    if (replace)
        emit sig_deleteDataFromTable();
}

void MainWindow::Finish_Log_Read(bool stored)
{
    Waiting->hide();
    // The table can also be refilled without a read in progress; then only the waiting window is
    // hidden and no sequence is ended.
    if (Log_Step == Log_Idle)
        return;
    Log_Step = Log_Idle;
    // Empty after a failed or aborted read, whose error line was already shown when it happened.
    if (!Log_Read_Status.isEmpty()) {
        if (stored)
            sl_Show_Info_In_StatusBar(Log_Read_Status, Log_Read_Status_Code);
        else
            sl_Show_Info_In_StatusBar(tr("The log of events was read from device, but NOT STORED in the database"), 1);
        Log_Read_Status.clear();
    }
    End_Sequence();
}

void MainWindow::Show_DataBase_Fault(const QString &text)
{
    corvalde::Dialogs::instance().message(this, corvalde::Dialogs::Icon::Critical, tr("Fault database"), text);
}

// ---- Database results ----

void MainWindow::sl_DataIsDeleted(ErrorDataBase error)
{
    qCDebug(lcMainWindowLog).noquote() << QTime::currentTime().toString(QStringLiteral("hh:mm:ss:zzz"))
                                              + QStringLiteral(" (Waiting): all data deleted from table");
    if (error == ErrorDataBase::No_Error) {
        // The events get their final numbers once all parts are in and before the first portion is
        // taken. The direct call below then starts the insert chain.
        Parser_Events->Renumber_Events();
        sl_InsertNextPartEvents(ErrorDataBase::No_Error);
        return;
    }
    // The read is closed first, so the sequence does not stay open while the message is on screen.
    Finish_Log_Read(false);
    Show_DataBase_Fault(error == ErrorDataBase::Error_Query ? tr("Fault of delete in database")
                                                            : tr("Fault working with the database"));
}

void MainWindow::sl_InsertNextPartEvents(ErrorDataBase error)
{
    if (error == ErrorDataBase::No_Error) {
        // Runs once per successful insert until no rows are left: 5000 events go out as 2000, 2000
        // and 1000, and the fourth call finds none, refreshes the table and ends the read.
        const QList<EventOfTable> rows = Parser_Events->Get_Part_Events(kRowsPerInsert);
        if (rows.isEmpty()) {
            emit sig_refreshTable();
            Finish_Log_Read();
        } else {
            emit sig_insertDataToTable(rows);
        }
        return;
    }
    Finish_Log_Read(false);
    Show_DataBase_Fault(error == ErrorDataBase::Error_No_Data || error == ErrorDataBase::Error_Query
                            ? tr("Fault of insert in database")
                            : tr("Fault working with the database"));
}

void MainWindow::sl_SettingModel(ErrorDataBase error, SqlModel *model)
{
    QString text;
    switch (error) {
    case ErrorDataBase::No_Error:
        Central->sl_SettingTableView(model);
        return;
    // A failed delete at this point is taken as a sign that another running instance holds the
    // log.
    case ErrorDataBase::Error_Delete:
        corvalde::Dialogs::instance().message(
            this, corvalde::Dialogs::Icon::Critical, tr("Error running the program"),
            tr("Vuvudizuvava of the relay operation may have already been run. The program will be closed"));
        // The other instance owns the log: this one ends as a failed start.
        emit sig_Exit_Program(1);
        return;
    case ErrorDataBase::Error_Open:
        text = tr("Error opening the database!");
        break;
    case ErrorDataBase::Error_Create:
        text = tr("Error creating the database!");
        break;
    default:
        text = tr("Unknown error of database!");
        break;
    }
    sl_Show_Info_In_StatusBar(text, 1);
    // The detail comes from sl_DataBaseFault, which must have run earlier. It is added after the
    // status line was written, so only the dialog shows the file and the reason.
    if (!DataBase_Fault_Detail.isEmpty())
        text += QLatin1Char('\n') + DataBase_Fault_Detail;
    corvalde::Dialogs::instance().message(this, corvalde::Dialogs::Icon::Critical, tr("DataBase error"), text);
}

void MainWindow::sl_DataBaseFault(QString fileName, QString reason)
{
    DataBase_Fault_Detail = QDir::toNativeSeparators(fileName) + QStringLiteral(": ") + reason;
}

// ---- Log files ----

void MainWindow::sl_ClearLogEvent()
{
    // Drops the events in memory and the view's model; nothing is deleted from the database here.
    Parser_Events->Clear_Events();
    Central->Detach_Log_Model();
}

void MainWindow::sl_LoadLogFromFile()
{
    const QString path = corvalde::Dialogs::instance().openFileName(this, tr("Load log of events"),
                                                                    QDir::currentPath(), QStringLiteral("*.db"));
    if (path.isEmpty())
        return;
    sl_Show_Info_In_StatusBar(QStringLiteral("C_L_E_A_R"), 0);
    // The view will show the file's events, so the next look at the log page must read the device
    // again even if its log has not moved.
    if (Mode == Mode_Standalone)
        Last_Log_Marker = -1;
    emit sig_LoadOtherDB(path);
}

void MainWindow::sl_SettingOtherModel(ErrorDataBase error, SqlModel *model, QString fileName)
{
    if (error == ErrorDataBase::No_Error) {
        Central->sl_SettingTableView(model);
        Central->Detach_Log_Model();
        emit sig_refreshTable();
        sl_Show_Info_In_StatusBar(tr("The log of events WAS SUCCESSFULLY read from the file") + QStringLiteral(" : ")
                                      + fileName,
                                  0);
        return;
    }
    const QString text = error == ErrorDataBase::Error_Open
                             ? tr("Error opening the database!") + QStringLiteral(" (") + fileName + QStringLiteral(")")
                             : tr("Unknown error of database!");
    corvalde::Dialogs::instance().message(this, corvalde::Dialogs::Icon::Critical, tr("DataBase error"), text);
    sl_Show_Info_In_StatusBar(tr("ERROR reading log of events from file") + QStringLiteral(" : ") + fileName, 1);
}

void MainWindow::sl_SaveLogInFile()
{
    const QString path = corvalde::Dialogs::instance().saveFileName(this, tr("Save log of events"),
                                                                    QDir::currentPath(), QStringLiteral("*.db"));
    if (path.isEmpty())
        return;
    sl_Show_Info_In_StatusBar(QStringLiteral("C_L_E_A_R"), 0);
    // The slot only passes the path on and does not learn whether the save succeeded.
    emit sig_SaveOtherDB(path);
}
