// The firmware frame: the image path, its choice and the start of the upload
// dialog, which runs the boot-loader exchange itself.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include "common/ui/dialogs.h"
#include "nebrix/link/transmitter.h"
#include "nebrix/ui/loading.h"
#include "nebrix/ui/mainwindow.h"
#include "nebrix/ui/mainwindow_form.h"

namespace {

constexpr int kShortestImage = 3;

} // namespace

void MainWindow::on_lineEditFirmwareName_textChanged(const QString &)
{
    ui->ButtonLoadFirmware->setEnabled(!ui->lineEditFirmwareName->text().isEmpty());
}

void MainWindow::on_ButtonSelectFirmware_clicked()
{
    const QString shown = ui->lineEditFirmwareName->text();
    const QString folder = shown.isEmpty() ? QDir::currentPath() : QFileInfo(shown).absolutePath();
    const QString chosen =
        corvalde::Dialogs::instance().openFileName(this, tr("Выбор ПО"), folder, QStringLiteral("*.crypt"));
    if (chosen.isEmpty())
        return;
    ui->lineEditFirmwareName->setText(chosen);
    ui->lineEditFirmwareName->setToolTip(chosen);
    on_ButtonLoadFirmware_clicked();
}

void MainWindow::on_ButtonLoadFirmware_clicked()
{
    const QString path = ui->lineEditFirmwareName->text();
    const auto refuse = [this](const QString &text) {
        corvalde::Dialogs::instance().message(this, corvalde::Dialogs::Icon::Critical, tr("Ошибка файла прошивки"),
                                              text);
    };
    if (!QFileInfo(path).isFile()) {
        refuse(tr("Файл ") + path + tr(" не найден!"));
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        refuse(tr("Ошибка открытия файла ") + path);
        return;
    }
    const QByteArray image = file.readAll();
    file.close();
    if (image.size() < kShortestImage) {
        // An absolute path as it stands; a relative one below the current folder.
        const QString named = QDir::isAbsolutePath(path) ? path : QDir::currentPath() + QLatin1Char('/') + path;
        refuse(tr("Файл ") + named + tr(" содержит недостаточное количество данных!"));
        return;
    }

    QPointer<Loading> dialog = new Loading(this, image, path);
    connect(dialog.data(), &Loading::sig_SendMessage, transmitter.data(), &Transmitter::sl_AddRequestInQueue);
    connect(transmitter.data(), &Transmitter::sig_SendAnswer, dialog.data(), &Loading::sl_receiveMessage);
    isBusy = true;
    dialog->exec();
    settingOfProgram.firmware = path;
    isBusy = false;
    // It deletes itself on closing; one that did not close is not left behind.
    delete dialog.data();
}
