// Link adoption: the window's connections move to the chosen link, the first
// periodic request looks for the relay block, and the port state, the block's
// identity and its terminals follow the link's reports.

#include <QAction>
#include <QLabel>
#include <QTimer>

#include "relvane/data/device_outputs_model.h"
#include "relvane/data/executive_device_info.h"
#include "relvane/link/protocol_dnlz_rk_r.h"
#include "relvane/link/transmitter.h"
#include "relvane/scripts/script_widget.h"
#include "relvane/ui/central_main_widget.h"
#include "relvane/ui/mainwindow.h"
#include "relvane/ui/mainwindow_form.h"
#include "relvane/ui/relvane_services.h"
#include "relvane/ui/tree_devices_widget.h"
#include "relvane/ui/widget_updates.h"

// Removes just the connections whose handles were stored at adoption and leaves the window's other
// connections alone. The list has to end up empty, because Ask_Block_Again reads an empty list as
// having no link to ask.
void MainWindow::Disconnect_Link()
{
    for (const QMetaObject::Connection &c : qAsConst(Link_Connections))
        disconnect(c);
    Link_Connections.clear();
}

// Moves the window to a link, which may be null or the same one again. The old connections go
// first, otherwise a link adopted twice would deliver each signal twice. With a null link the
// method stops once the old state is cleared.
void MainWindow::sl_SET_TRANSMITTER(QSharedPointer<QThread> thread, QSharedPointer<Transmitter> transmitter)
{
    Disconnect_Link();
    // The answer of a request still out on another link never reaches this window.
    if (transmitter != Transmitter_Link)
        First_Periodic_Pending = false;
    Thread_Link = thread;
    Transmitter_Link = transmitter;
    // With both flags down, the next good answer to a first periodic request identifies the block
    // anew and starts a terminal search.
    Block_Identified = false;
    Block_Found = false;
    if (!Transmitter_Link)
        return;
    Transmitter *t = Transmitter_Link.data();
    // Context object of the lambdas below: Qt runs them in this object's thread and drops the
    // connections when it is destroyed.
    QObject *in = Link_Context;
    Link_Connections << connect(t, &Transmitter::sig_SendStatePort, in,
                                [this](Transmitter *sender, StatePort state) { sl_Update_StatePort(sender, state); })
                     << connect(t, &Transmitter::sig_SendBaudrate, in,
                                [this](Transmitter *sender, int baudrate) { sl_Change_Baudrate(sender, baudrate); })
                     << connect(t, &Transmitter::sig_SendAnswer, in,
                                [this](Transmitter *sender, const message &answer) { sl_Receive_Answer(sender, answer); })
                     << connect(t, &Transmitter::sig_SendRequestInForm, Central, &Central_Main_Widget::sl_RequestInLog)
                     << connect(t, &Transmitter::sig_SendAnswerInForm, Central, &Central_Main_Widget::sl_AnswerInLog)
                     << connect(t, &Transmitter::sig_SignalAddTerminal, in,
                                [this](const QByteArray &record) { sl_Add_New_ConnectTerminal(record); })
                     << connect(t, &Transmitter::sig_SignalRemoveTerminal, in,
                                [this](uchar address) { sl_Remove_ConnectTerminal(address); })
                     << connect(t, &Transmitter::sig_SignalRemoveAllTerminals, in,
                                [this] { sl_Remove_All_ConnectTerminal(); })
                     << connect(this, &MainWindow::sig_Send_Message_In_Port, t, &Transmitter::sl_AddRequestInQueue);
    // Sent only now that the connections stand, so the window's messages reach the link and the
    // answer finds its way back.
    Send_First_Periodic_Request();
    Label_Device_Time->setText(Bold(QStringLiteral("-----")));
    Tree_Devices->Select_Output(0, 0);
    if (Timer_Find_Block)
        Timer_Find_Block->start();
}

// Sends an ordinary periodic request under its own type, by which Periodic_Answer_Step tells the
// answer that may start the search from a routine one.
void MainWindow::Send_First_Periodic_Request()
{
    if (!Transmitter_Link)
        return;
    message request = protocol_DNLZ_RK_R::Request_Periodic_Relay();
    request.Set_Type(First_Periodic_Relay);
    Send_Request(request);
    // Stays up until an answer of this type arrives, failed or not, and keeps Ask_Block_Again from
    // sending a second request meanwhile.
    First_Periodic_Pending = true;
}

// Repeats the first request only while the block is unidentified and nothing else occupies the
// link: no first request out, no sequence, no firmware load. Otherwise it does nothing, so calling
// it often does not crowd the link.
void MainWindow::Ask_Block_Again()
{
    if (!Transmitter_Link || Link_Connections.isEmpty() || Block_Identified || First_Periodic_Pending
        || Sequence_Running || Firmware_Loading)
        return;
    Send_First_Periodic_Request();
}

void MainWindow::Periodic_Answer_Step(const message &answer)
{
    const quint32 type = answer.Get_Type();
    const QByteArray raw = answer.Get_Answer();
    // Cleared before the answer is judged, so that a failed first request can be asked again too.
    if (type == First_Periodic_Relay)
        First_Periodic_Pending = false;
    // The address is the third byte of the raw answer, hence the size check. It is stored before
    // sl_Update_StatePort runs, because that method picks its branch by Address_Device.
    if (!Is_Request_Failed(answer) && raw.size() > 2) {
        Address_Device = quint8(raw.at(2));
        // The coordinator answers the choice's checks (14, 16) with its own serial
        // and version; only the block's answers (15, 17) name the block's, which
        // decide the script format.
        const bool fromBlock = type == Periodic_Relay || type == First_Periodic_Relay;
        if (fromBlock) {
            const QByteArray data = answer.Get_Data();
            // Both numbers arrive low byte first. Data 34 12 05 02 (hex) gives serial 4660 and
            // Version_Firmware 0x0205, shown as 2.05. With fewer than two bytes the serial shows
            // 0; with fewer than four the former version stays.
            const int serial = data.size() >= 2 ? quint8(data.at(0)) | (quint8(data.at(1)) << 8) : 0;
            if (data.size() > 3)
                Version_Firmware = quint16(quint8(data.at(3)) << 8 | quint8(data.at(2)));
            Label_Serial->setText(QStringLiteral("<b>%1</b>").arg(serial));
            Label_Version->setText(QStringLiteral("<b>%1.%2</b>")
                                       .arg(Version_Firmware >> 8)
                                       .arg(Version_Firmware & 0xFF, 2, 10, QLatin1Char('0')));
        }
        sl_Update_StatePort(Transmitter_Link.data(), Coordinator_Connected);
        if (fromBlock) {
            // Raised after sl_Update_StatePort, whose branch for a missing device lowers the flag.
            Block_Identified = true;
            Select_Version_Scripts();
        }
        if (type == First_Periodic_Relay && !Block_Found) {
            // Found once per adoption. Asked again after a later loss, the block
            // only gets its labels back: a new read would replace the user's edits.
            Block_Found = true;
            Send_Request(protocol_DNLZ_RK_R::Request_ID_Coordinator(Address_Device));
            Start_Search_Terminals();
        } else if (!fromBlock) {
            // The coordinator answers: a block lost with one answer is asked again.
            Ask_Block_Again();
        }
    } else {
        // Both states reset the address and the labels, but only Coordinator_Not_Found also fails
        // a running sequence. An unanswered first request counts as still connecting.
        sl_Update_StatePort(Transmitter_Link.data(),
                            type == First_Periodic_Relay ? Connecting_Port : Coordinator_Not_Found);
    }
}

// Takes the variant from the second data byte: 7 gives variant 1, any other value variant 0. A
// failed, empty or short answer leaves the variant as it was.
void MainWindow::Identification_Step(const message &answer)
{
    if (Is_Request_Failed(answer) || answer.Get_Answer().isEmpty())
        return;
    const QByteArray data = answer.Get_Data();
    if (data.size() < 2)
        return;
    Model_Devices->Set_Variant_Device(quint8(data.at(1)) == 7 ? 1 : 0);
    // Periodic_Answer_Step makes the same call on a block's answer; it is repeated here because
    // the variant has just been set.
    Select_Version_Scripts();
    if (Model_Devices->Get_Variant_Device() == 1) {
        Label_Device_Time->setText(tr("Not supported"));
        ui->actionSyncTime->setEnabled(false);
    }
}

void MainWindow::sl_Update_StatePort(Transmitter *sender, StatePort state)
{
    // A late report from a link that has since been replaced must not change the state shown for
    // the current one.
    if (!Transmitter_Link || sender != Transmitter_Link.data())
        return;
    if (state == Connecting_Port || state == Search_Coordinator) {
        Set_Led(QStringLiteral(":/icons/yellow.png"));
        // 255 means that no device address is known, and the branches below test for it.
        // Coordinator_Connected keeps the stored address, so that report turns the light green but
        // still shows "Not connected" while the address is 255.
        Address_Device = 255;
    } else if (state == Coordinator_Connected) {
        Set_Led(QStringLiteral(":/icons/green.png"));
    } else {
        Set_Led(QStringLiteral(":/icons/red.png"));
        Address_Device = 255;
    }
    // In this mode the two labels show the name and version arguments in place of the port and its
    // rate.
    if (Mode == Mode_Child) {
        Label_Port->setText(Bold(Device_Name_Arg));
        Label_Baudrate->setText(Bold(Device_Version_Arg));
    } else {
        const QString name = Transmitter_Link->Port_Name();
        const qint32 rate = Transmitter_Link->Port_Baudrate();
        Label_Port->setText(Bold(name.isEmpty() ? QStringLiteral("---") : name));
        Label_Baudrate->setText(Bold(name.isEmpty() || rate == 0 ? QStringLiteral("---") : QString::number(rate)));
    }
    if (Address_Device == 255) {
        Label_Device->setText(QStringLiteral("<b>") + tr("Not<br>connected") + QStringLiteral("</b>"));
    } else {
        Label_Device->setText(QStringLiteral("<b>") + Model_Devices->Get_Name_Variant_Device()
                              + QStringLiteral("<br>№%1</b>").arg(Address_Device));
    }
    const auto devices = Model_Devices->Get_List_Executive_Devices();
    if (Address_Device != 255) {
        if (Timer_DeviceTime && Model_Devices->Get_Variant_Device() != 1)
            Timer_DeviceTime->start();
        sl_Set_Enable_Operation(true);
        // Only the first entry is marked connected here, whereas losing the device marks every
        // entry as off.
        if (!devices.isEmpty() && devices.first()) {
            devices.first()->Connected = true;
            Update_Style_Sheet(devices.first()->Frame_Device, Style_Device_On);
        }
        Script_Panel->Set_Connected_Relay_Block(true);
    } else {
        if (Timer_DeviceTime)
            Timer_DeviceTime->stop();
        // Allows Ask_Block_Again to ask once more. Block_Found is left alone, so regaining the
        // block on the same link starts no new search.
        Block_Identified = false;
        Label_Serial->setText(Bold(QStringLiteral("---")));
        Label_Version->setText(Bold(QStringLiteral("---")));
        Label_Device_Time->setText(Bold(QStringLiteral("-----")));
        sl_Set_Enable_Operation(false);
        for (const auto &device : devices) {
            if (!device)
                continue;
            device->Connected = false;
            Update_Style_Sheet(device->Frame_Device, Style_Device_Off);
        }
        Script_Panel->Set_Connected_Relay_Block(false);
        // A link that failed mid-search ends the search with what it has.
        if (Sequence_Running && state != Connecting_Port && state != Search_Coordinator && state != Coordinator_Connected)
            Fail_Running_Sequence();
    }
}

void MainWindow::sl_Change_Baudrate(Transmitter *sender, int baudrate)
{
    if (!Transmitter_Link || sender != Transmitter_Link.data())
        return;
    Label_Baudrate->setText(Bold(baudrate == 0 ? QStringLiteral("---") : QString::number(baudrate)));
}

// Sets the block's identity from the caller's values instead of the link's answers, with the same
// rule for the variant as Identification_Step, and then adopts the current link again.
void MainWindow::sl_SET_DNLZ_INFO_from_RAVELIN(uchar, uchar formatcase, uchar address, QString SN, QString Version)
{
    Model_Devices->Set_Variant_Device(formatcase == 7 ? 1 : 0);
    Label_Serial->setText(QStringLiteral("%1").arg(SN));
    Label_Version->setText(QStringLiteral("%1").arg(Version));
    const QString variant = Model_Devices->Get_Name_Variant_Device();
    if (address == 255)
        Label_Device->setText(tr("Not<br>connected"));
    else
        Label_Device->setText(variant + QStringLiteral("<br>№%1").arg(address));
    QString title = windowTitle();
    // The variant name goes between an empty pair of quotes in the title: in Dev "" the pair is at
    // 4 and the name is inserted at 5. Once filled, that pair is no longer found, so a repeated
    // call does not insert the name twice.
    const int quotes = title.indexOf(QStringLiteral("\"\""));
    if (quotes >= 0) {
        title.insert(quotes + 1, variant);
        setWindowTitle(title);
    }
    // The link is the same, so a first request still out stays pending, but the connections are
    // rebuilt and another first request is sent.
    sl_SET_TRANSMITTER(Thread_Link, Transmitter_Link);
}

void MainWindow::sl_Add_New_ConnectTerminal(QByteArray record)
{
    // A null result leaves nothing to name; the tree and the panel are updated either way.
    if (Description_Of_Device *terminal = Model_Devices->Add_Connect_Terminal(record))
        Model_Devices->Apply_Names_Terminal(*terminal);
    Tree_Devices->Update_Tree();
    Script_Panel->Update_Display();
}

void MainWindow::sl_Remove_ConnectTerminal(uchar address)
{
    // The model is changed in full, names included, before the tree and the panel are updated from
    // it.
    Model_Devices->Remove_Connect_Terminal(address);
    Model_Devices->Reset_Names_Outputs(address);
    Tree_Devices->Update_Tree();
    Script_Panel->Update_Display();
}

void MainWindow::sl_Remove_All_ConnectTerminal()
{
    Model_Devices->Remove_All_Connect_Terminals();
    Tree_Devices->Update_Tree();
    Script_Panel->Update_Display();
    // Unlike the removal of a single terminal, clearing them all also triggers a read, after the
    // views have been updated.
    Trigger_Read();
}

void MainWindow::sl_Send_Request_Read_DeviceTime()
{
    // Without a device address there is nobody to ask, so the call is dropped.
    if (Address_Device != 255)
        Send_Request(protocol_DNLZ_RK_R::Request_Read_DeviceTime(Address_Device));
}
