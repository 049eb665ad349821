// The clock dialog's button. The dialog is built with the window; the tick and
// the answer dispatcher keep it fed (mainwindow_device.cpp).

#include "nebrix/ui/mainwindow.h"
#include "nebrix/ui/mainwindow_form.h"
#include "nebrix/ui/settingtime.h"

void MainWindow::on_pushButtonSetDeviceTime_clicked()
{
    // Enabled again by the next answer of the device, not by the dialog's closing.
    ui->pushButtonSetDeviceTime->setEnabled(false);
    settingTime->exec();
}
