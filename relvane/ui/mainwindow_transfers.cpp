// Reading and writing the configuration of the outputs, the scripts and the names.
#include "relvane/ui/mainwindow.h"

#include <QAction>
#include <QListWidget>

#include "relvane/data/device_outputs_model.h"
#include "relvane/data/executive_device_info.h"
#include "relvane/data/name_field.h"
#include "relvane/link/protocol_dnlz_rk_r.h"
#include "relvane/link/transmitter.h"
#include "relvane/scripts/full_info_about_script.h"
#include "relvane/scripts/script_widget.h"
#include "relvane/ui/central_main_widget.h"
#include "relvane/ui/formwaiting.h"
#include "relvane/ui/mainwindow_form.h"
#include "relvane/ui/tree_devices_widget.h"

namespace {

// Address 0 is read in this many parts, or in a single one for device variant 1.
constexpr int kBlockParts = 8;
constexpr int kLastTerminal = 63;
constexpr int kLastTerminalVersion6 = 31;
constexpr int kScripts = 32;
constexpr int kCommentParts = 26;
// Comment parts take the name-table indexes from here on: 166 to 191 for 26 parts, which still
// fits a byte.
constexpr quint8 kCommentIndex = 166;

} // namespace

// Decides whether a names phase follows the configuration phase, for reading and writing alike. Of
// the values Select_Version_Scripts can give, 10 and 101 have the table.
bool MainWindow::Has_Name_Table(int version)
{
    return version != 6 && version != 9 && version != 98;
}

// The high byte of the firmware version is the major number, the low byte the minor. The device
// variant outranks both, and the tests run from oldest to newest: 0x0805 gives 6, 0x0907 gives 9,
// 0x0908 gives 98 and 0x0A00 gives 10.
void MainWindow::Select_Version_Scripts()
{
    const int major = Version_Firmware >> 8;
    const int minor = Version_Firmware & 0xFF;
    int version = 10;
    if (Model_Devices->Get_Variant_Device() == 1)
        version = 101;
    else if (Version_Firmware < 0x0900)
        version = 6;
    else if (Version_Firmware < 0x0A00 && minor <= 7)
        version = 9;
    else if (major == 9)
        version = 98;
    Version_Scripts = version;
    Script_Panel->Set_Version_Scripts(version);
}

// Saving and comparing both go through here, so the two sides are built in the same order. The
// names form one flat list of scripts, outputs and comment parts; another order on one side alone
// would show up as a change.
void MainWindow::Current_Configuration(QByteArrayList &outputs, QByteArrayList &scripts, QStringList &names) const
{
    outputs = Model_Devices->Get_Data_Outputs(false);
    scripts.clear();
    for (const auto &record : Model_Scripts->Get_Data_Scripts(Version_Scripts))
        scripts.append(record.first);
    names = Model_Scripts->Get_Names_Scripts() + Model_Devices->Get_Names_Outputs() + Model_Scripts->Get_Parts_Comment();
}

void MainWindow::Remember_Configuration()
{
    Current_Configuration(Saved_Outputs, Saved_Scripts, Saved_Names);
}

// Compares a fresh picture of the models with the one kept by Remember_Configuration. Nothing is
// tracked per edit, so a value changed and then put back counts as unchanged.
bool MainWindow::Is_Configuration_Changed() const
{
    QByteArrayList outputs;
    QByteArrayList scripts;
    QStringList names;
    Current_Configuration(outputs, scripts, names);
    return outputs != Saved_Outputs || scripts != Saved_Scripts || names != Saved_Names;
}

void MainWindow::Refresh_Views()
{
    Tree_Devices->Update_Tree();
    Central->sl_Update_Current_Output();
    Script_Panel->Update_Display();
    Central->Update_Comment();
}

void MainWindow::Show_Error_Count(const QString &text)
{
    // Silent without errors, so the end of a phase can call this unconditionally.
    if (Count_Errors != 0)
        sl_Show_Info_In_StatusBar(text + Error_Count_Text(Count_Errors), 1);
}

QString MainWindow::Error_Count_Text(int count) const
{
    return QLatin1Char(' ') + tr("(Number of error = %1)").arg(count);
}

// The part shared by the read and write phases, run once per final answer. False means that the
// user aborted and the sequence has already ended, so the caller must return at once without
// touching its data. Writes pass readSequence as false and therefore get true every time.
bool MainWindow::Transfer_Step(bool failed, bool readSequence, const QString &abortText, QList<message> &list,
                               bool *more)
{
    *more = false;
    if (readSequence && Waiting->Is_Aborted()) {
        // What was read so far is dropped; the requests left stay in the list.
        Waiting->hide();
        sl_Show_Info_In_StatusBar(abortText, 1);
        // Cleared before End_Sequence, which may start a pending read that sets its own transfer.
        Transfer = Transfer_None;
        End_Sequence();
        return false;
    }
    // The next request leaves before this answer's bookkeeping: the line does
    // not wait for the window.
    *more = !list.isEmpty();
    Send_Front(list);
    Waiting->Step();
    if (failed)
        ++Count_Errors;
    return true;
}

// ---- Read of configuration and scripts ----

void MainWindow::sl_Start_Read_Config_And_Script()
{
    // No block behind the link (lost or not yet found): nothing to ask.
    if (!Transmitter_Link || Address_Device == 255 || Sequence_Running)
        return;
    List_Operations.clear();
    // The usual read comes to 8 + 63 * 2 + 32 = 166 requests; for script version 6 it is 8 + 31 *
    // 2 + 32 = 102.
    const int parts = Model_Devices->Get_Variant_Device() == 1 ? 1 : kBlockParts;
    for (int part = 0; part < parts; ++part)
        List_Operations.append(protocol_DNLZ_RK_R::Request_Read_Config(Address_Device, 0, quint8(part)));
    const int lastBlock = Version_Scripts == 6 ? kLastTerminalVersion6 : kLastTerminal;
    for (int block = 1; block <= lastBlock; ++block) {
        List_Operations.append(protocol_DNLZ_RK_R::Request_Read_Config(Address_Device, quint8(block), 0));
        List_Operations.append(protocol_DNLZ_RK_R::Request_Read_Config(Address_Device, quint8(block), 1));
    }
    for (int index = 0; index < kScripts; ++index)
        List_Operations.append(protocol_DNLZ_RK_R::Request_Read_Script(Address_Device, quint8(index)));
    // Counted before the first request is taken off the list, or the progress total would be one
    // short.
    const int steps = List_Operations.size();
    Read_Outputs_Data.clear();
    Read_Scripts_Data.clear();
    // Set before anything is sent: sl_Receive_Answer throws transfer answers away while this is
    // Transfer_None.
    Transfer = Transfer_Read_Config;
    Begin_Sequence();
    // The first request leaves before the waiting window is laid out and shown;
    // its answer comes in on a later turn.
    Send_Next_Request();
    Waiting->Set_Operation(tr("Reading configuration of outputs and\nscripts of work of executive terminals is in progress..."),
                           0, steps, true);
    Waiting->show();
    sl_Show_Info_In_StatusBar(QStringLiteral("C_L_E_A_R"), 0);
}

// Collects raw records and leaves the models alone until the last answer, so an abort halfway
// changes nothing on screen. A failed request adds no record, but the read goes on.
void MainWindow::Read_Config_Step(const message &answer, bool failed)
{
    bool more = false;
    if (!Transfer_Step(failed, true, tr("User ABORTED the reading of the configuration and scripts"), List_Operations,
                       &more))
        return;
    if (!failed) {
        // The answer's parameters go in front of the data so that a record tells where it belongs:
        // two bytes for an output record, one byte with the index for a script.
        if (answer.Get_Type() == Read_Config)
            Read_Outputs_Data.append(QByteArray(1, char(answer.Get_Param_1())) + char(answer.Get_Param_2())
                                     + answer.Get_Data());
        else
            Read_Scripts_Data.append(QByteArray(1, char(answer.Get_Param_2())) + answer.Get_Data());
    }
    if (more)
        return;
    End_Read_Config();
    // The names phase continues the same sequence: End_Sequence is not called in between, so the
    // device actions stay disabled. The saved picture is then taken after the names, in
    // Read_Names_Step.
    if (Has_Name_Table(Version_Scripts) && Transmitter_Link) {
        Start_Read_Names();
        return;
    }
    Remember_Configuration();
    Transfer = Transfer_None;
    End_Sequence();
}

// Applies what did arrive even when some requests failed, and then reports the count. It has to
// run before Start_Read_Names, which picks its requests from the scripts and outputs applied here.
void MainWindow::End_Read_Config()
{
    Apply_Outputs(Read_Outputs_Data);
    Read_Outputs_Data.clear();
    Apply_Scripts(Read_Scripts_Data);
    Read_Scripts_Data.clear();
    Waiting->hide();
    Show_Error_Count(tr("The configuration and scripts was read from device WITH ERRORS"));
}

void MainWindow::Apply_Outputs(const QByteArrayList &records)
{
    // The model returns its complaints as texts; each is shown as an error line.
    for (const QString &text : Model_Devices->Set_Data_Outputs_From_Terminals(records))
        sl_Show_Info_In_StatusBar(text, 1);
    Tree_Devices->Update_Tree();
    Central->sl_Update_Current_Output();
}

void MainWindow::Apply_Scripts(const QByteArrayList &records)
{
    for (const QString &text : Model_Scripts->Set_Data_Scripts(records, Version_Scripts))
        sl_Show_Info_In_StatusBar(text, 1);
    Script_Panel->Update_Display();
}

// ---- Read of names ----

void MainWindow::Start_Read_Names()
{
    if (!Transmitter_Link)
        return;
    List_Operations_Names.clear();
    for (int index = 0; index < kScripts; ++index) {
        // Names are asked only for scripts that exist in the model after the configuration was
        // applied.
        if (Model_Scripts->Get_Script(index))
            List_Operations_Names.append(protocol_DNLZ_RK_R::Request_Read_Name_Script(Address_Device, quint8(index)));
    }
    // Terminal 63 has its place in the name table like the others.
    for (const auto &device : Model_Devices->Get_List_Executive_Devices()) {
        if (!device || !device->In_Use || device->Address < 0 || device->Address > kLastTerminal)
            continue;
        for (const auto &output : qAsConst(device->Outputs)) {
            if (output && output->Present)
                List_Operations_Names.append(protocol_DNLZ_RK_R::Request_Read_Name_Output(
                    Address_Device, quint8(device->Address), output->Index));
        }
    }
    // Asked for whatever the configuration holds, so the list is never empty and there is an
    // answer to end the sequence.
    for (int part = 0; part < kCommentParts; ++part)
        List_Operations_Names.append(protocol_DNLZ_RK_R::Request_Read_Part_Comment(Address_Device, quint8(part)));
    Waiting->Set_Operation(tr("Reading names outputs and scripts of work of\nexecutive terminals is in progress..."), 0,
                           List_Operations_Names.size(), true);
    Waiting->show();
    Read_Output_Names.clear();
    Read_Script_Names.clear();
    Read_Comment.clear();
    // Counts the names phase on its own; the errors of the configuration phase have been shown by
    // now.
    Count_Errors = 0;
    Transfer = Transfer_Read_Names;
    Send_Next_Name_Request();
}

// Works as Read_Config_Step does: names are gathered first and applied together after the last
// answer.
void MainWindow::Read_Names_Step(const message &answer, bool failed)
{
    bool more = false;
    if (!Transfer_Step(failed, true, tr("User ABORTED the reading of the names outputs and scripts"),
                       List_Operations_Names, &more))
        return;
    if (!failed) {
        const QString name = Device_Bytes_To_Text(answer.Get_Data().left(Name_Field_Size));
        if (answer.Get_Type() == Read_Name_Script)
            Read_Script_Names.append(qMakePair(int(answer.Get_Param_2()), name));
        else if (answer.Get_Type() == Read_Name_Output)
            Read_Output_Names.append(qMakePair(answer.Get_Param_1() * 256 + answer.Get_Param_2(), name));
        else
            Read_Comment += name;
    }
    if (more)
        return;
    End_Read_Names();
    // Taken once the names are applied, so that they do not count as the user's changes.
    Remember_Configuration();
    Transfer = Transfer_None;
    End_Sequence();
}

void MainWindow::End_Read_Names()
{
    Apply_Output_Names(Read_Output_Names);
    Apply_Script_Names(Read_Script_Names);
    Apply_Comment(Read_Comment);
    Read_Output_Names.clear();
    Read_Script_Names.clear();
    Read_Comment.clear();
    Waiting->hide();
    Show_Error_Count(tr("The names outputs and scripts was read from device WITH ERRORS"));
}

void MainWindow::Apply_Output_Names(const QList<QPair<int, QString>> &names)
{
    for (const auto &pair : names) {
        // An empty name from the device leaves the name in the model as it is.
        if (pair.second.isEmpty())
            continue;
        if (const auto output = Model_Devices->Get_Output(quint8(pair.first / 256), quint8(pair.first % 256)))
            output->Name = pair.second;
    }
    Tree_Devices->Update_Tree();
    Central->sl_Update_Current_Output();
}

void MainWindow::Apply_Script_Names(const QList<QPair<int, QString>> &names)
{
    for (const auto &pair : names) {
        if (pair.second.isEmpty())
            continue;
        if (const auto script = Model_Scripts->Get_Script(pair.first))
            script->Name = pair.second;
    }
    Script_Panel->Update_Display();
}

// Unlike the names, an empty comment is applied too and replaces the one in the model.
void MainWindow::Apply_Comment(const QString &comment)
{
    Model_Scripts->Set_Comment(comment);
    Central->Update_Comment();
}

// ---- Write ----

void MainWindow::sl_Start_Write_Config()
{
    // Tested ahead of the clock as well, so a refused write sends nothing at all.
    if (Sequence_Running)
        return;
    // The clock goes ahead of the write on the same link.
    if (ui->actionSyncTime->isChecked() && ui->actionSyncTime->isEnabled())
        Write_Device_Time();
    Start_Write_Config_Sequence();
}

void MainWindow::Start_Write_Config_Sequence()
{
    if (!Transmitter_Link || Address_Device == 255)
        return;
    List_Operations.clear();
    // A factory write asks the model for a different set of output records through this flag.
    for (const QByteArray &record : Model_Devices->Get_Data_Outputs(Flag_Factory_Write))
        List_Operations.append(protocol_DNLZ_RK_R::Request_Write_Config(Address_Device, record));
    for (const auto &record : Model_Scripts->Get_Data_Scripts(Version_Scripts))
        List_Operations.append(protocol_DNLZ_RK_R::Request_Write_Script(Address_Device, record.first));
    Waiting->Set_Operation(tr("Writing configuration of outputs and\nscripts of work of executive terminals is in progress..."),
                           0, List_Operations.size(), false);
    Waiting->show();
    sl_Show_Info_In_StatusBar(QStringLiteral("C_L_E_A_R"), 0);
    // Adds up the errors of both phases, while Count_Errors starts again at zero for the names.
    Write_Errors = 0;
    Transfer = Transfer_Write_Config;
    Begin_Sequence();
    // With nothing to send no answer would ever come to end the sequence, so it is ended here.
    if (List_Operations.isEmpty()) {
        Waiting->hide();
        Finish_Write();
        return;
    }
    Send_Next_Request();
}

void MainWindow::Write_Config_Step(const message &, bool failed)
{
    bool more = false;
    // The result can be ignored: a write is not abortable, so this returns true.
    Transfer_Step(failed, false, QString(), List_Operations, &more);
    if (more)
        return;
    // Has to come before Start_Write_Names, which clears the count that is added up here.
    End_Write_Part(tr("The configuration and scripts was written to device WITH ERRORS"));
    if (Has_Name_Table(Version_Scripts) && Transmitter_Link)
        Start_Write_Names();
    else
        Finish_Write();
}

void MainWindow::Start_Write_Names()
{
    if (!Transmitter_Link)
        return;
    List_Operations_Names.clear();
    // A name record is the index byte followed by the text in the device's encoding. Scripts use
    // their own index, 0 to 31.
    auto append = [this](quint8 index, const QString &text) {
        List_Operations_Names.append(
            protocol_DNLZ_RK_R::Request_Write_Name(Address_Device, QByteArray(1, char(index)) + Text_To_Device_Bytes(text)));
    };
    for (int index = 0; index < kScripts; ++index) {
        if (const auto script = Model_Scripts->Get_Script(index))
            append(quint8(index), script->Name);
    }
    for (const auto &device : Model_Devices->Get_List_Executive_Devices()) {
        if (!device || !device->In_Use || device->Address < 0 || device->Address > kLastTerminal)
            continue;
        for (const auto &output : qAsConst(device->Outputs)) {
            if (output && output->Present)
                append(protocol_DNLZ_RK_R::Name_Index_Output(quint8(device->Address), output->Index), output->Name);
        }
    }
    // The comment is cut into pieces of Name_Field_Size characters. All 26 parts are sent, those
    // past the end of the text with an empty string.
    QString rest = Model_Scripts->Get_Comment();
    for (int part = 0; part < kCommentParts; ++part) {
        append(quint8(kCommentIndex + part), rest.left(Name_Field_Size));
        rest.remove(0, Name_Field_Size);
    }
    Count_Errors = 0;
    Waiting->Set_Operation(tr("Writing names of outputs and scripts of\nexecutive terminals is in progress..."), 0,
                           List_Operations_Names.size(), false);
    Waiting->show();
    Transfer = Transfer_Write_Names;
    Send_Next_Name_Request();
}

// The last answer here ends the whole write; there is no phase after the names.
void MainWindow::Write_Names_Step(const message &, bool failed)
{
    bool more = false;
    Transfer_Step(failed, false, QString(), List_Operations_Names, &more);
    if (more)
        return;
    End_Write_Part(tr("The names outputs and scripts was written from device WITH ERRORS"));
    Finish_Write();
}

// Runs while Flag_Factory_Write is still set, so in a factory write the status bar replaces this
// error text with its own.
void MainWindow::End_Write_Part(const QString &errorText)
{
    Waiting->hide();
    Show_Error_Count(errorText);
    Write_Errors += Count_Errors;
}

void MainWindow::Finish_Write()
{
    // Only a write without errors makes the device hold what the window shows; after
    // errors the changes stay unsaved and a pending close is called off.
    const bool written = Write_Errors == 0;
    Flag_Factory_Write = false;
    Transfer = Transfer_None;
    // The picture is saved before End_Sequence, since that may start a pending read at once.
    if (written)
        Remember_Configuration();
    else
        Close_After_Save = false;
    End_Sequence();
    // Closing waits until the sequence has ended, and Close_Confirmed is set before close() is
    // called.
    if (written && Close_After_Save) {
        Close_Confirmed = true;
        close();
    }
}

// Ends a transfer from outside, without waiting for further answers. Whatever the phase, the list
// is emptied and the sequence is closed through the same steps as a normal end.
void MainWindow::Fail_Running_Transfer()
{
    // Each phase has its own list; only the one in use holds requests that will not go out.
    QList<message> &list = (Transfer == Transfer_Read_Names || Transfer == Transfer_Write_Names)
                               ? List_Operations_Names
                               : List_Operations;
    // The request already sent is counted along with those waiting: 10 left in the list make 11
    // errors.
    Count_Errors += ushort(1 + list.size());
    list.clear();
    // A read cut off by the link is not applied: the window keeps what it showed
    // (the user may read again), and the follow-up (names) does not start on a
    // dead link. A names read comes after a whole configuration read.
    switch (Transfer) {
    case Transfer_Read_Config:
    case Transfer_Read_Names: {
        const bool names = Transfer == Transfer_Read_Names;
        Read_Outputs_Data.clear();
        Read_Scripts_Data.clear();
        Read_Output_Names.clear();
        Read_Script_Names.clear();
        Read_Comment.clear();
        Waiting->hide();
        Show_Error_Count(names ? tr("The names outputs and scripts was read from device WITH ERRORS")
                               : tr("The configuration and scripts was read from device WITH ERRORS"));
        // The configuration was applied before the names phase began, so it becomes the saved
        // picture even though the names are missing.
        if (names)
            Remember_Configuration();
        Transfer = Transfer_None;
        End_Sequence();
        return;
    }
    // Goes straight to Finish_Write, past the names. The errors counted above make Write_Errors
    // nonzero, so the changes stay unsaved and a pending close is dropped.
    case Transfer_Write_Config:
        End_Write_Part(tr("The configuration and scripts was written to device WITH ERRORS"));
        Finish_Write();
        return;
    case Transfer_Write_Names:
        End_Write_Part(tr("The names outputs and scripts was written from device WITH ERRORS"));
        Finish_Write();
        return;
    case Transfer_None:
        return;
    }
}
