// The device operation engine: requests go to the current link one at a time,
// answers come back dispatched by their request type, with the repeats of a
// failed one; a sequence holds the device actions while it runs.

#include <QAction>
#include <QMenu>

#include "relvane/data/device_outputs_model.h"
#include "relvane/link/protocol_dnlz_rk_r.h"
#include "relvane/link/transmitter.h"
#include "relvane/ui/central_main_widget.h"
#include "relvane/ui/mainwindow.h"
#include "relvane/ui/mainwindow_form.h"

// The request is a copy, so stamping the port's speed on it in standalone mode leaves the caller's
// message alone. Without a link nothing is sent and no answer will follow.
void MainWindow::Send_Request(message request)
{
    if (!Transmitter_Link)
        return;
    // qMax keeps a negative speed from wrapping round to a huge unsigned value.
    if (Mode == Mode_Standalone)
        request.Set_Baudrate(quint32(qMax(0, Transmitter_Link->Port_Baudrate())));
    emit sig_Send_Message_In_Port(Transmitter_Link.data(), request);
}

// The request is taken off the list only when a link exists; without one the list stays whole. An
// empty list is no error, so callers need no check of their own.
void MainWindow::Send_Front(QList<message> &list)
{
    if (!Transmitter_Link || list.isEmpty())
        return;
    Send_Request(list.takeFirst());
}

void MainWindow::Send_Next_Request()
{
    Send_Front(List_Operations);
}

void MainWindow::Send_Next_Name_Request()
{
    Send_Front(List_Operations_Names);
}

bool MainWindow::Is_Request_Failed(const message &answer)
{
    // The status is looked at last, once the answer is known to have arrived and parsed.
    return answer.Is_No_Answer() || answer.Is_Port_Error() || !answer.Is_Parsed() || answer.Get_Status() != 0;
}

// The failed answer itself goes out again as the request, past Send_Request and the lists, so the
// queue does not move. Callers check first that repeats are left.
void MainWindow::Resend(message answer)
{
    answer.Prepare_Repeat();
    emit sig_Send_Message_In_Port(Transmitter_Link.data(), answer);
}

void MainWindow::Begin_Sequence()
{
    // Set before the call below, which reads it to grey out the device actions.
    Sequence_Running = true;
    Count_Errors = 0;
    sl_Set_Enable_Operation(Operations_Enabled);
}

void MainWindow::End_Sequence()
{
    // The flag falls first, so that the actions can come back and a pending read is not put off
    // again. With address 255 the call below also stores Operations_Enabled as false.
    Sequence_Running = false;
    sl_Set_Enable_Operation(Address_Device != 255 && Operations_Enabled);
    emit sig_Sequence_Finished();
    if (Read_Pending) {
        Read_Pending = false;
        Trigger_Read();
    }
}

// Reads asked for during a sequence collapse into a single one, which End_Sequence starts.
void MainWindow::Trigger_Read()
{
    if (Sequence_Running) {
        Read_Pending = true;
        return;
    }
    emit ui->actionRead->triggered(false);
}

void MainWindow::sl_Receive_Answer(Transmitter *sender, message answer)
{
    // Answers still arriving from a link that is no longer the current one are dropped here.
    if (!Transmitter_Link || sender != Transmitter_Link.data())
        return;
    const quint32 type = answer.Get_Type();
    switch (type) {
    case Periodic_Coordinator:
    case Periodic_Relay:
    case Check_Port_Coordinator:
    case First_Periodic_Relay:
        Periodic_Answer_Step(answer);
        return;
    case ID_Coordinator:
        Identification_Step(answer);
        return;
    case Read_DeviceTime:
        Read_Device_Time_Step(answer);
        return;
    case Write_DeviceTime:
        // Only transport failures are repeated; a refusal by status is not, and no sequence step
        // follows either way.
        if ((answer.Is_No_Answer() || answer.Is_Port_Error() || !answer.Is_Parsed()) && answer.Get_Count_Repeat() > 0)
            Resend(answer);
        return;
    default:
        break;
    }
    // The search's answers, a request type per class asked.
    const quint32 lastBusyChannels = Busy_Channels_Class_0 + Search_Classes - 1;
    const quint32 lastInfoDevices = Info_Devices_Class_0 + Search_Classes - 1;
    const bool search = (type >= Busy_Channels_Class_0 && type <= lastBusyChannels)
                        || (type >= Info_Devices_Class_0 && type <= lastInfoDevices);
    if (search && !Sequence_Running)
        return; // a late answer of a search that has ended
    const bool transfer = type >= Write_Config && type <= Write_Name;
    if (transfer && Transfer == Transfer_None)
        return; // a late answer of a transfer that has ended
    const bool failed = Is_Request_Failed(answer);
    // A step sees a failure only when the repeats are used up, so each request moves its sequence
    // on once.
    if (failed && answer.Get_Count_Repeat() > 0) {
        Resend(answer);
        return;
    }
    if (type >= Busy_Channels_Class_0 && type <= lastBusyChannels)
        Busy_Channels_Step(answer, failed);
    else if (type >= Info_Devices_Class_0 && type <= lastInfoDevices)
        Terminal_Info_Step(answer, failed);
    else if (type == Read_Config || type == Read_Script)
        Read_Config_Step(answer, failed);
    else if (type >= Read_Name_Script && type <= Read_Part_Comment)
        Read_Names_Step(answer, failed);
    else if (type == Write_Config || type == Write_Script)
        Write_Config_Step(answer, failed);
    else if (type == Write_Name)
        Write_Names_Step(answer, failed);
    else if (type == Read_Info_LogEvents)
        Read_Log_Info_Step(answer, failed);
    else if (type == Read_LogEvents)
        Read_Log_Part_Step(answer, failed);
}

void MainWindow::sl_Set_Enable_Operation(bool enabled)
{
    // Stored even while a sequence runs, so End_Sequence can restore the wanted state.
    Operations_Enabled = enabled;
    // No second sequence while one runs: it would drop the running one's requests.
    const bool actions = enabled && !Sequence_Running;
    for (QAction *a : {ui->actionRead, ui->actionWrite, ui->actionFirmware, ui->actionFactorySetting,
                       ui->actionReadLog})
        a->setEnabled(actions);
    const bool log = Model_Devices->Get_Variant_Device() != 1;
    ui->menu_2->setEnabled(log);
    Central->Set_Log_Tab_Enabled(log);
}

void MainWindow::Fail_Running_Sequence()
{
    if (Log_Step != Log_Idle) {
        Fail_Log_Read();
        return;
    }
    if (Transfer != Transfer_None) {
        Fail_Running_Transfer();
        return;
    }
    // One more than what is still queued: 2 classes and 3 channels left add 6.
    Count_Errors += ushort(1 + Classes_To_Query.size() + Channels_To_Query.size());
    Classes_To_Query.clear();
    Channels_To_Query.clear();
    Finish_Search();
}
