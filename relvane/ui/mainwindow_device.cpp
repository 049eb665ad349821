// The device clock and the firmware of the coordinator.
#include "relvane/ui/mainwindow.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>

#include "common/ui/dialogs.h"
#include "common/ui/screenfit.h"
#include "relvane/link/protocol_dnlz_rk_r.h"
#include "relvane/link/transmitter.h"
#include "relvane/ui/formchoicecoordinator.h"
#include "relvane/ui/loading.h"
#include "relvane/ui/mainwindow_form.h"

namespace {

// Device status codes (after the shift of the parser) meaning the block has no clock command.
bool Is_Clock_Unsupported(qint32 status)
{
    // Read_Device_Time_Step asks this only for a parsed answer, so a lost link never counts as a
    // missing clock.
    return status == 3 || status == 4 || status == 5;
}

QString Time_Number(quint8 bcd)
{
    // Each half of the byte is one decimal digit: 0x59 gives 5 * 10 + 9 = 59. A low digit above 9
    // counts as 100, so 0x1B gives 110; a broken byte shows as three digits instead of passing for
    // a plausible time.
    const int low = bcd & 0x0F;
    const int value = ((bcd >> 4) * 10 + (low > 9 ? 100 : low)) % 256;
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

void MainWindow::sl_Sync_TimeDevice()
{
    // The action is both the user's choice and the sign that the clock is usable:
    // Read_Device_Time_Step enables it only after a complete time was read. A checked but disabled
    // action therefore writes nothing.
    if (ui->actionSyncTime->isChecked() && ui->actionSyncTime->isEnabled())
        Write_Device_Time();
}

void MainWindow::Write_Device_Time()
{
    if (!Transmitter_Link)
        return;
    Send_Request(protocol_DNLZ_RK_R::Request_Write_DeviceTime(Address_Device, QDateTime::currentDateTime()));
}

void MainWindow::Read_Device_Time_Step(const message &answer)
{
    // All three conditions must hold before the status means anything; otherwise the answer is
    // handled as having no data.
    const bool answered = !answer.Is_No_Answer() && !answer.Is_Port_Error() && answer.Is_Parsed();
    if (answered && Is_Clock_Unsupported(answer.Get_Status())) {
        Label_Device_Time->setText(tr("Not supported"));
        ui->actionSyncTime->setEnabled(false);
        return;
    }
    const QByteArray data = answered ? answer.Get_Data() : QByteArray();
    // Placeholder for an answer with too few bytes: dashes in the shape of a time when the status
    // is 0, a bold dash line for a failure or another status.
    QString text = answered && answer.Get_Status() == 0 ? QStringLiteral("--:--:-- --.--.----")
                                                        : QStringLiteral("<b>-----</b>");
    // The bytes run seconds, minutes, hours, so they are read backwards: 0x30 0x45 0x12 becomes
    // "12:45:30 ".
    if (data.size() > 2)
        text = QStringLiteral("%1:%2:%3 ")
                   .arg(Time_Number(quint8(data.at(2))), Time_Number(quint8(data.at(1))),
                        Time_Number(quint8(data.at(0))));
    // Date in byte 3, weekday in 4, month in 5, year in 6: 0x09 0x01 0x06 0x25 adds "09.06.2025,
    // MON". The weekday counts from 0 for Sunday and indexes the list, hence the range check. A
    // shorter answer keeps the time alone.
    if (data.size() >= protocol_DNLZ_RK_R::kTimeBytes) {
        const QStringList days{tr("SUN"), tr("MON"), tr("TUE"), tr("WED"), tr("THU"), tr("FRI"), tr("SAT")};
        const int day = quint8(data.at(4));
        text += QStringLiteral("%1.%2.20%3, ")
                    .arg(Time_Number(quint8(data.at(3))), Time_Number(quint8(data.at(5))),
                         Time_Number(quint8(data.at(6))))
                + (day < days.size() ? days.at(day) : QStringLiteral("???"));
    }
    Label_Device_Time->setText(text);
    // One missed or short answer disables the action, and the next complete one enables it again.
    ui->actionSyncTime->setEnabled(data.size() >= protocol_DNLZ_RK_R::kTimeBytes);
}

void MainWindow::sl_LoadFirmWare()
{
    if (!Transmitter_Link)
        return;
    corvalde::Dialogs &dialogs = corvalde::Dialogs::instance();
    const QString path = dialogs.openFileName(this, tr("Selection file of firmware"), QDir::currentPath(),
                                              QStringLiteral("*.crypt"));
    if (path.isEmpty())
        return;
    sl_Show_Info_In_StatusBar(QStringLiteral("C_L_E_A_R"), 0);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        dialogs.message(this, corvalde::Dialogs::Icon::Critical, tr("Firmware file error"),
                        tr("File opening error ") + path);
        sl_Show_Info_In_StatusBar(tr("Firmware file error"), 1);
        return;
    }
    const QByteArray image = file.readAll();
    file.close();
    // This also catches a failed read, for which readAll returns an empty array.
    if (image.size() <= 2) {
        dialogs.message(this, corvalde::Dialogs::Icon::Critical, tr("Firmware file error"),
                        tr("The firmware file %1 contains an not enought data").arg(path));
        sl_Show_Info_In_StatusBar(tr("Firmware file error"), 1);
        return;
    }
    // The dialog deletes itself when it closes.
    QPointer<Loading> dialog = new Loading;
    // Without a parent, as the design makes it, but over this window.
    corvalde::centreOver(dialog, this);
    dialog->setObjectName(QStringLiteral("Loading"));
    dialog->Set_Parameters(Address_Device, qMax(0, Transmitter_Link->Port_Baudrate()), path, image);
    if (Mode == Mode_Standalone && Coordinator_Choice)
        connect(Coordinator_Choice, &FormChoiceCoordinator::sig_sendAnswerFirmWare, dialog.data(),
                &Loading::sl_receiveMessage);
    connect(dialog.data(), &Loading::sig_SendResultOperation, this, &MainWindow::sl_Show_Info_In_StatusBar);
    // Boot frames carry their own rate: forwarded as they are.
    connect(dialog.data(), &Loading::sig_SendMessage, this, [this](message request) {
        // The link is looked up for each frame, because it can be dropped or replaced while the
        // dialog is open.
        if (Transmitter_Link)
            emit sig_Send_Message_In_Port(Transmitter_Link.data(), request);
    });
    // exec runs its own event loop, so timers and answers still reach this window. The signal and
    // the flag must be set before it for other traffic to be held back, and both are reset however
    // the dialog ends.
    emit sig_LoadingFirmwareCurrentPort(true);
    Firmware_Loading = true;
    dialog->exec();
    Firmware_Loading = false;
    emit sig_LoadingFirmwareCurrentPort(false);
}
