// The search for the terminals connected to the relay block: the busy channels
// of each terminal class, then the record of every terminal on them.

#include <QAction>
#include <QPair>

#include "relvane/data/device_outputs_model.h"
#include "relvane/link/protocol_dnlz_rk_r.h"
#include "relvane/scripts/script_widget.h"
#include "relvane/ui/formwaiting.h"
#include "relvane/ui/mainwindow.h"
#include "relvane/ui/mainwindow_form.h"
#include "relvane/ui/tree_devices_widget.h"

namespace {

// Request_Info_Devices gets the channel as a quint8. Bit 7 of byte 31 would be channel 256, which
// wraps to 0 in that type.
constexpr int kHighestChannel = 255;

} // namespace

// Queues every class and sends the first request. From there each answer step sends the next one,
// so the search keeps a single request of its own out at a time.
void MainWindow::Start_Search_Terminals()
{
    if (!Transmitter_Link)
        return;
    Classes_To_Query.clear();
    Channels_To_Query.clear();
    Found_Terminals.clear();
    for (int c = 0; c < Search_Classes; ++c)
        Classes_To_Query << c;
    Waiting->Set_Operation(tr("Search for connected terminals is in progress..."), 0, 4, true);
    Waiting->show();
    // Begun before the first request, because the answer steps ignore whatever arrives while no
    // sequence is running.
    Begin_Sequence();
    Send_Next_Search_Request();
}

// Classes go before channels. An entry leaves its queue when it is sent, so a failed request is
// not repeated.
void MainWindow::Send_Next_Search_Request()
{
    if (!Transmitter_Link)
        return;
    if (!Classes_To_Query.isEmpty()) {
        Send_Request(protocol_DNLZ_RK_R::Request_Busy_Channels(Address_Device, quint8(Classes_To_Query.takeFirst())));
    } else if (!Channels_To_Query.isEmpty()) {
        const QPair<int, int> pair = Channels_To_Query.takeFirst();
        Send_Request(protocol_DNLZ_RK_R::Request_Info_Devices(Address_Device, quint8(pair.first), quint8(pair.second)));
    }
}

// Checked when an answer arrives, so an abort takes effect at the next one. The terminals found so
// far are discarded and the model keeps its old list.
bool MainWindow::Search_Aborted()
{
    if (!Waiting->Is_Aborted())
        return false;
    Waiting->hide();
    sl_Show_Info_In_StatusBar(tr("User ABORTED the searching for connected devices"), 1);
    Classes_To_Query.clear();
    Channels_To_Query.clear();
    Found_Terminals.clear();
    End_Sequence();
    return true;
}

void MainWindow::Busy_Channels_Step(const message &answer, bool failed)
{
    if (!Sequence_Running || Search_Aborted())
        return;
    Waiting->Step();
    if (failed) {
        ++Count_Errors;
    } else {
        // The class is the answer type's offset from the first one, so these types must stay
        // consecutive and in class order.
        const int deviceClass = int(answer.Get_Type() - Busy_Channels_Class_0);
        const QByteArray data = answer.Get_Data();
        for (int i = 0; i < data.size(); ++i) {
            for (int j = 0; j < 8; ++j) {
                if (!(quint8(data.at(i)) & (1 << j)))
                    continue;
                // Channels count from 1, starting at the lowest bit of the first byte: bit 3 of
                // byte 2 is channel 8 * 2 + 3 + 1 = 20.
                const int number = 8 * i + j + 1;
                if (number > kHighestChannel)
                    ++Count_Errors;
                else
                    Channels_To_Query.append(qMakePair(deviceClass, number));
            }
        }
    }
    if (!Classes_To_Query.isEmpty()) {
        Send_Next_Search_Request();
    } else if (!Channels_To_Query.isEmpty()) {
        // The number of channels is known only after the last class has answered, so the progress
        // range is set here.
        Waiting->Set_Maximum(Channels_To_Query.size() + 5);
        Send_Next_Search_Request();
    } else {
        Finish_Search();
    }
}

void MainWindow::Terminal_Info_Step(const message &answer, bool failed)
{
    if (!Sequence_Running || Search_Aborted())
        return;
    Waiting->Step();
    // A failure is only counted and the search goes on. A record equal to one already found is not
    // added again.
    if (failed)
        ++Count_Errors;
    else if (!Found_Terminals.contains(answer.Get_Data()))
        Found_Terminals.append(answer.Get_Data());
    if (!Classes_To_Query.isEmpty() || !Channels_To_Query.isEmpty())
        Send_Next_Search_Request();
    else
        Finish_Search();
}

void MainWindow::Finish_Search()
{
    Waiting->hide();
    // The list and the error count are copied first, as the read started below may use these
    // members for itself.
    const QByteArrayList found = Found_Terminals;
    Found_Terminals.clear();
    const ushort errors = Count_Errors;
    // The read that the found terminals start must not be refused as a second sequence.
    Sequence_Running = false;
    sl_Set_Enable_Operation(Address_Device != 255 && Operations_Enabled);
    Apply_Found_Terminals(found);
    if (errors != 0)
        sl_Show_Info_In_StatusBar(tr("Searching for connected devices completed WITH ERRORS")
                                      + Error_Count_Text(errors),
                                  1);
    // If the read has started, Sequence_Running is up again and the read ends its own sequence;
    // otherwise the search closes it here.
    if (!Sequence_Running)
        End_Sequence();
}

void MainWindow::Apply_Found_Terminals(const QByteArrayList &list)
{
    Model_Devices->Set_List_Connect_Terminals(list);
    Tree_Devices->Update_Tree();
    Script_Panel->Update_Display();
    // Emitting the signal directly works even while the action is disabled, when trigger() would
    // do nothing. Directly connected slots run before this returns, so Finish_Search can then see
    // whether a read began.
    emit ui->actionRead->triggered(false);
}
